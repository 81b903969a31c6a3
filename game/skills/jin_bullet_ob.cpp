// jin_bullet_ob, the wind spirit's storm column: it grows from its base on
// the bottom edge of the view into seven whirling segments, then runs along
// the bottom of the view in its direction, speeding up to 5, until it has
// passed an edge. It strikes every enemy in the strip of the view's height
// above it once every 4 steps (the twin wind bosses' pair for a third),
// shakes the screen every 6 steps and blows its wind sound every 21.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::skills::jin_bullet_ob {

using namespace game::effects;

constexpr double kSound = 24, kWindSound = 113, kBase = 579, kSegment = 580;
constexpr double kWhite = 16777215;

// The share of the damage an enemy of a listed object takes.
double Share(CInstance* self, CInstance* other, int32_t enemy, double damage) {
    Ev e(self, other);
    const ScriptValue table = e[ex_enemy_array];
    const double pairs = Num(e.call(fn_array_length_1d, table)) / 2;
    const double object = e.of(enemy)[bv_object_index];
    for (int32_t j = 0; Lt(j, pairs); ++j)
        if (Eq(object, e[ex_enemy_array][2 * j])) damage *= e[ex_enemy_array][2 * j + 1];
    return damage;
}

// The 64-pixel strip of the view's height above it, by the enemy's wind
// entry, the twin wind bosses taking their share.
void Strike(Ev& e) {
    game::spirit::ShotHitRow row = SkColumnRow(e, 32, 360, attack_hit02, "attack_hit02", 4, 2);
    row.damageScale = Share;
    game::spirit::ShotHit(e, row);
}

// A new segment every 5 steps up to seven; with all seven it runs.
void GrowAndRun(Ev& e) {
    e[big_count] += 1;
    if (Ge(e[big_count], 5)) {
        e[big_count] = 0;
        if (Lt(e[big_number], 6)) e[big_number] += 1;
    }
    if (!Ge(e[big_number], 6)) return;
    e[bv_x] += e[set_speed] * e[set_dir];
    if (Lt(e[set_speed], 5)) e[set_speed] += 0.1;
    const double viewLeft = e.of(obj_gauge)[xx];
    if (Ge(e[bv_x], viewLeft + 640 + 64)) e.call(fn_instance_destroy);
    if (Le(e[bv_x], viewLeft - 64)) e.call(fn_instance_destroy);
}

KK_EVENT_OF(jin_bullet_ob, PreCreate_0, e.call(fn_event_inherited))

// Its base only, running right unless its creator turns it, its first hit
// cycle numbered from the stage's count; its sound, and the twin wind
// bosses' shares (a third each).
extern "C" void vsl_Object_jin_bullet_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_dir] = 1;
    e[set_speed] = 0;
    e[serial_number] = SkStageCount(e);
    for (const game::Var* cell : {&hit, &hit_interval, &hit_count, &anim, &big_number, &big_count, &big_rot,
                                  &shake_count, &wind_sound})
        e[*cell] = 0;
    e.call(fn_audio_play_sound, kSound, 10, 0);
    e[ex_enemy_array] = game::ArrayLiteral({obj_NSenemy_0_130a, 0.33, obj_NSenemy_0_130b, 0.33});
}

// Unless paused: strikes when no cycle runs, grows or runs, whirls, shakes
// the screen every sixth step and blows every 21st.
extern "C" void vsl_Object_jin_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[bv_image_angle] = 180;
    if (Eq(e[hit], 0)) Strike(e);
    SkHitCycle(e, 4);
    GrowAndRun(e);
    e[bv_image_yscale] = 12;
    e[bv_image_xscale] = 2;
    e[big_rot] += 3;
    e[anim] += 0.3;
    if (Ge(e[anim], 8)) e[anim] -= 6;
    e[shake_count] += 1;
    if (Ge(e[shake_count], 1)) {
        e[shake_count] = -5;
        e.script(vsl_Script_window_shake, 1);
    }
    e[wind_sound] += 1;
    if (Ge(e[wind_sound], 1)) {
        e[wind_sound] = -20;
        e.call(fn_audio_play_sound, kWindSound, 10, 0);
    }
}

// The base, then the segments stacked 38 apart with their wobble; the
// newest one fades in while it slides up into place.
extern "C" void vsl_Object_jin_bullet_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y], frame = e[anim];
    e.call(fn_draw_sprite, kBase, frame, x, y);
    const double top = e[big_number], rot = e[big_rot], count = e[big_count];
    const double f = top / 6;
    for (int32_t i = 0; Le(i, top); ++i) {
        const double dx = 16 * f * sin360(e, 2.5 * rot + 60 * i);
        const double dy = 8 * f * cos360(e, 1.5 * rot + 45 * i);
        if (Lt(i, top)) {
            e.call(fn_draw_sprite, kSegment, frame + i, x + dx, y - 38 * (i + 1) + dy);
        } else {
            e.call(fn_draw_sprite_ext, kSegment, frame + i, x + dx, y - 38 * (i + 1) + 10 - count + dy, 1, 1,
                   0, kWhite, 0.1 * count);
        }
    }
}

} // namespace game::skills::jin_bullet_ob
