// NSenemy_0_073, a burning rock the dragon hurls up from the pits at the
// arena's sides: born in a burst of three splashes, it flies up on the
// speed it is given, spins and sheds flames, falls back, bounces once on
// the first ground it meets and breaks into debris on the second. Its
// touch hurts and burns; nothing hits it.
#include <cmath>

#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_073 {

constexpr double kDebris = 606;

// The hazard record; one of three frames, a spin and a flame wait of its
// own; three splashes where it comes up; fire last.
extern "C" void vsl_Object_NSenemy_0_073_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DragonHazardRecord(e, 3, -1);
    e.line(1);
    EnemyCollisionTiles(e);
    SetVars(e, {{velocity_X, 0}, {gravity_C, 0}});
    e[effect_count] = random_range(e, -128, -5);
    e[anim] = std::floor(random_range(e, 0, 2.99));
    e[r_angle] = random_range(e, -3, 3);
    e.line(2);
    for (int32_t i = 0; i < 3; ++i)
        DragonSplash(e, e[bv_depth] + 20);
    e[bound_count] = 0;
    e[fire_atk] = 1;
}

// The first landing: lifted out by up to 16 pixels and sent back up at
// half its speed (kept when it stays stuck).
void Bounce(Ev& e) {
    for (int32_t i = 0; i < 16; ++i) {
        e[bv_y] -= 1;
        if (!EnemySolid(e, e[bv_x], e[bv_y] + 8)) {
            e[gravity_C] = -(e[gravity_C] * 0.5);
            break;
        }
    }
    e.of(obj_audio_task)[loop_audio_75] = 1;
    e[bound_count] = 1;
}

// Paused it hangs (not in the time stop); gone off view; it flies under
// gravity, bounces once and breaks at the second landing, spinning and
// shedding a flame every 6 to 129 steps.
extern "C" void vsl_Object_NSenemy_0_073_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_depth] = 400;
    e[bv_x] += e[velocity_X];
    e[bv_y] += e[gravity_C];
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    e.line(2);
    if (EnemySolid(e, e[bv_x], e[bv_y] + 8)) {
        if (Eq(e[bound_count], 1)) {
            for (int32_t i = 0; i < 3; ++i)
                DragonDebris(e, kDebris);
            DragonBurst(e);
            e.of(obj_audio_task)[loop_audio_15] = 1;
            e.call(fn_instance_destroy);
        } else if (Eq(e[bound_count], 0)) {
            Bounce(e);
        }
    }
    e.line(3);
    e[bv_image_index] = e[anim];
    e[bv_image_speed] = 0;
    e[bv_image_angle] += e[r_angle];
    e[effect_count] += 1;
    if (Ge(e[effect_count], 1)) {
        e[effect_count] = random_range(e, -128, -5);
        const double pick = std::floor(random_range(e, 0, 1.99));
        const double fx = e[bv_x] + random_range(e, -8, 8);
        const double fy = e[bv_y] + random_range(e, -8, 8);
        e.of(e.create(fx, fy, e[bv_depth] - 1, obj_total_effect_ob))[bv_sprite_index] = Eq(pick, 1) ? 416 : 433;
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_073, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_073
