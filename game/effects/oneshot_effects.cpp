// The fourteen one-shot sprite effects: blasts, smoke, hit sparks, rings,
// lightning, dust. Each plays its sprite once where it was made and
// destroys itself at the end of its animation; they share one Step and
// differ by the rows of the table below (whether the pause holds them,
// whether they follow slow motion, how close to the last frame they end)
// and by a few extras of their own.
//
// Must stay true: the Step runs pause test, slow motion, end test, extras,
// in that order; an effect destroyed by its end test still runs its extras.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::oneshot_effects {

struct OneShotRule {
    bool pause; // stands still while the game is paused
    bool slow;  // animates at the slow-motion factor
    double end; // ends once image_index >= image_number - end
};

constexpr OneShotRule kItemParticle{false, false, 0.5};
constexpr OneShotRule kSmoke{true, true, 0.5};
constexpr OneShotRule kImpact{true, false, 0.5};
constexpr OneShotRule kBomb{true, false, 1};
constexpr OneShotRule kDamage{false, true, 0.5};
constexpr OneShotRule kArrowRing{true, true, 0.5};
constexpr OneShotRule kThunder{true, true, 0.5};
constexpr OneShotRule kVerticalThunder{true, false, 0.5};
constexpr OneShotRule kKnifeStick{true, false, 0.5};
constexpr OneShotRule kDust{true, true, 1};
constexpr OneShotRule kSwordRing{true, true, 0.5};
constexpr OneShotRule kBigBomb{true, true, 0.5};

constexpr double kBlastA = 421, kBlastB = 422;
constexpr double kDamageSubstitute = 401;
constexpr double kWhite = 16777215, kBlack = 0;
// Impact sparks only while this many or fewer are alive.
constexpr double kImpactSparkLimit = 7;

// The pause test and slow motion; false when the Step ends here.
bool OneShotGuards(Ev& e, const OneShotRule& rule) {
    if (rule.pause && FxPaused(e)) return false;
    if (rule.slow) FxSlowMotion(e);
    return true;
}

// The whole Step of a member without extras.
void OneShotStep(Ev& e, const OneShotRule& rule) {
    if (!OneShotGuards(e, rule)) return;
    FxEndAtLastFrame(e, rule.end);
}

// 0 or 1 with equal chance.
double Coin(Ev& e) {
    return std::floor(random_range(e, 0.1, 1.9));
}

// A mote of an item's glitter: rises 1.5 pixels a step, through a pause.
extern "C" void vsl_Object_item_particle_object_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    OneShotStep(e, kItemParticle);
    e[bv_y] -= 1.5;
}

KK_EVENT_OF(item_particle_object, PreCreate_0, e.call(fn_event_inherited))

// A hit spark; its sparks are still to come.
extern "C" void vsl_Object_impact_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[first_on] = 0;
}

// In its first unpaused step it throws three sparks, unless seven or more
// are about or effects are turned down; it never tries again.
extern "C" void vsl_Object_impact_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!OneShotGuards(e, kImpact)) return;
    if (!e[first_on]) {
        e[first_on] = 1;
        if (Eq(global[graphic_level], 0) && Le(e.call(fn_instance_number, obj_particle), kImpactSparkLimit))
            FxSparks(e, 3, FxSparkKind::Impact);
    }
    FxEndAtLastFrame(e, kImpact.end);
}

KK_EVENT_OF(impact_effect, PreCreate_0, e.call(fn_event_inherited))

// A blast of an explosion: one of two pictures, mirrored or not, played a
// little faster or slower at random.
extern "C" void vsl_Object_bomb_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_sprite_index] = Eq(Coin(e), 0) ? kBlastB : kBlastA;
    e[bv_image_xscale] = Eq(Coin(e), 0) ? -1 : 1;
    e[bv_image_speed] = random_range(e, 0.8, 1.2);
}

// Plays to its last frame while sinking behind later-drawn things.
extern "C" void vsl_Object_bomb_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!OneShotGuards(e, kBomb)) return;
    FxEndAtLastFrame(e, kBomb.end);
    e[bv_depth] += 1;
}

KK_EVENT_OF(bomb, PreCreate_0, e.call(fn_event_inherited))

// The mark of a hit on the heroine; it plays on through a pause, and the
// regional edition shows its own picture.
extern "C" void vsl_Object_damage_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    OneShotStep(e, kDamage);
    if (global[steam_china]) e[bv_sprite_index] = kDamageSubstitute;
}

KK_EVENT_OF(damage, PreCreate_0, e.call(fn_event_inherited))

// A ring that the pause holds, unless the heroine's slow motion is on; then
// it plays on at full speed.
extern "C" void vsl_Object_ring_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) {
        if (!e.of(obj_player)[slow]) return;
        e[bv_image_speed] = 1;
    }
    FxEndAtLastFrame(e, 0.5);
}

// Drawn plain, in black while the heroine's time stop runs.
extern "C" void vsl_Object_ring_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double colour = Truthy(e.of(obj_player)[pause_]) ? kBlack : kWhite;
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y], 1, 1, 0, colour, 1);
}

KK_EVENT_OF(ring_effect, PreCreate_0, e.call(fn_event_inherited))

// The members without extras: each one's Step is the Step of its rule, its
// PreCreate only the parent's. KK_ONE_SHOT(object, rule) defines the two
// events vsl_Object_<object>_Step_0 and vsl_Object_<object>_PreCreate_0.
#define KK_ONE_SHOT(object, rule)                                                                            \
    extern "C" void vsl_Object_##object##_Step_0(CInstance* self, CInstance* other) {                        \
        Event e(self, other, __func__);                                                                      \
        OneShotStep(e, rule);                                                                                \
    }                                                                                                        \
    extern "C" void vsl_Object_##object##_PreCreate_0(CInstance* self, CInstance* other) {                   \
        Event e(self, other, __func__);                                                                      \
        e.call(fn_event_inherited);                                                                          \
    }                                                                                                        \
    static_assert(true, "the one-shot effect " #object)

// A puff of smoke.
KK_ONE_SHOT(smoke, kSmoke);
// The ring an arrow leaves.
KK_ONE_SHOT(arrow_ring, kArrowRing);
// The large ring of the spirit's arrow.
KK_ONE_SHOT(arrow_ring_big, kArrowRing);
// The stun knife's lightning.
KK_ONE_SHOT(thunder_effect, kThunder);
// A bolt of lightning.
KK_ONE_SHOT(vertical_thunder, kVerticalThunder);
// The flash of a knife stopped by a wall or a block.
KK_ONE_SHOT(knife_stick_ob, kKnifeStick);
// Dust kicked up by a heavy enemy.
KK_ONE_SHOT(sunabokori_ob, kDust);
// The ring of the floating sword.
KK_ONE_SHOT(karuvetta_bullet_ring_ob, kSwordRing);
// A large blast of a big explosion.
KK_ONE_SHOT(big_bomb, kBigBomb);

#undef KK_ONE_SHOT

} // namespace game::effects::oneshot_effects
