// NSenemy_0_053, the wind twin's wind wake: a column of wind raised between
// the twins that grows to nine swaying segments over 80 steps, creeps after
// the heroine and pulls at her published position (2 % of the distance, at
// most 4 pixels a step), shakes the screen, throws up sparkles and gusts,
// howls and hurts on contact. Once the wind twin sets `end_mode` it turns
// harmless, fades from the bottom up and goes 90 steps later. It keeps
// acting through the heroine's time stop.
#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_053 {

constexpr double kWhite = 16777215;
constexpr double kSegment = 586;

// Growing one segment every 10 steps, or ending one every 10.
void Grow(Ev& e) {
    if (Truthy(e[end_mode])) {
        e[end_count] += 1;
        if (Ge(e[end_count], 10)) {
            if (Lt(e[end_number], 8))
                e[end_number] += 1;
            else
                e.call(fn_instance_destroy);
            e[end_count] = 0;
        }
        e[invincible] = 2;
    } else {
        e[wake_count] += 1;
        if (Ge(e[wake_count], 10)) {
            if (Lt(e[wake_number], 8)) e[wake_number] += 1;
            e[wake_count] = 0;
        }
        e[bv_image_yscale] = e[wake_number];
    }
}

// Sparkles standing in the column, in front of it.
void Sparkles(Ev& e) {
    e[effect_count] += 1;
    if (!Ge(e[effect_count], 1)) return;
    e[effect_count] = random_range(e, -10, -5);
    for (int32_t i = 0; i < 2; ++i) {
        const double sx = e[bv_x] + random_range(e, -48, 48);
        const double sy = e[bv_y] - random_range(e, 16, 240);
        const int32_t sparkle = e.create(sx, sy, e[bv_depth] - 10 - 20 * i, obj_total_effect_ob);
        e.of(sparkle)[set_speed] = random_range(e, -0.5, -1.5);
        e.of(sparkle)[set_dir] = 180;
        e.of(sparkle)[bv_sprite_index] = i == 0 ? 433 : 416;
    }
}

// A gust blowing out of the foot on either side.
void Gusts(Ev& e) {
    e[effect_count2] += 1;
    if (!Ge(e[effect_count2], 1)) return;
    e[effect_count2] = random_range(e, -25, -15);
    for (const double side : {-1.0, 1.0}) {
        const int32_t gust = e.create(e[bv_x] + 64 * side, e[bv_y], 110, obj_total_effect_ob);
        e.of(gust)[bv_sprite_index] = 411;
        e.of(gust)[set_speed] = 1;
        e.of(gust)[set_dir] = 90 * side;
        e.of(gust)[bv_image_xscale] = -side;
    }
}

// The wake's record; its sound as it rises.
extern "C" void vsl_Object_NSenemy_0_053_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossTwinShotRecord(e, 15, 3, {0, 5, 5, 5, 5, 5, 5}, -1);
    e.line(2);
    SetVars(e, {{wake_count, 0},
                {wake_number, 0},
                {end_mode, 0},
                {end_number, 0},
                {end_count, 0},
                {anim, 0},
                {effect_count, 0},
                {effect_count2, 0},
                {shake_count, 0},
                {effect_rot, 0}});
    PlaySound(e, 18);
    e[wind_sound] = 0;
}

// Growing or ending; sparkles, gusts, shakes; the creep, the pull and the howl.
extern "C" void vsl_Object_NSenemy_0_053_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    Grow(e);
    e[anim] += 0.5;
    Sparkles(e);
    Gusts(e);
    e.line(2);
    e[shake_count] += 1;
    if (Ge(e[shake_count], 1)) {
        e[shake_count] = -12;
        e.script(vsl_Script_window_shake, 5);
    }
    e[effect_rot] += 1;
    const double p = e.of(obj_player)[_x];
    if (Gt(p, e[bv_x]))
        e[bv_x] += 1;
    else
        e[bv_x] -= 1;
    double d = (e[bv_x] - p) * 0.02;
    if (Ge(d, 4)) d = 4;
    if (Le(d, -4)) d = -4;
    e.of(obj_player)[_x] = e.of(obj_player)[_x] + d;
    e[wind_sound] += 1;
    if (Ge(e[wind_sound], 1)) {
        e[wind_sound] = -20;
        PlaySound(e, 113);
    }
}

// The segments from the lowest remaining one up, swaying and pulsing; the
// growing top fading in, the ending foot fading out.
extern "C" void vsl_Object_NSenemy_0_053_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y], rot = e[effect_rot], top = e[wake_number];
    for (double i = e[end_number]; Le(i, top); i += 1) {
        const double sx = sin360(e, rot * 2.5 + 60 * i) * 16;
        const double sy = cos360(e, rot * 1.5 + 45 * i) * 8;
        const double w = 1 + sin360(e, rot * 30) * 0.25;
        const double frame = std::trunc(e[anim] + 2 * i);
        if (!Eq(i, top))
            e.call(fn_draw_sprite_ext, kSegment, frame, x + sx, y - 32 - 32 * i + sy, w, 1, 0, kWhite, 1);
        else
            e.call(fn_draw_sprite_ext, kSegment, frame, x + sx, y - 32 - 32 * i + 10 - e[wake_count] + sy, w,
                   1, 0, kWhite, e[wake_count] * 0.1);
        if (Truthy(e[end_mode]) && Eq(i, e[end_number]))
            e.call(fn_draw_sprite_ext, kSegment, frame, x + sx, y - 32 * i - e[end_count] + sy, w, 1, 0,
                   kWhite, 1 - 0.1 * e[end_count]);
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_053, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_053
