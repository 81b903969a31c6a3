// NSenemy_0_051, the wind twin's tornado. Running (its creator gives it
// `x_velo`): it rises in place for 26 steps under a blue warning line,
// harmless, then runs along the floor hurting the heroine until it leaves
// the view. Big (`big_mode` 1): after the same rising it grows a swaying
// stack of up to seven segments, creeps after the heroine, pulls at her
// published position, shakes the screen and howls, until the wind twin
// orders it to dissolve (`big_end`); it then fades from the bottom up and
// goes 60 steps later. It keeps moving through the heroine's time stop.
#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_051 {

constexpr double kWhite = 16777215;

// Rising, then running: the animation, and the run along the floor.
void Motion(Ev& e) {
    if (Eq(e[anim_cate], 0)) {
        e[anim] += 0.5;
        if (Ge(e[anim], 13)) {
            e[anim] = 0;
            e[anim_cate] = 1;
            e[invincible] = 3;
            e.script(vsl_Script_window_shake, 2);
        }
    }
    if (Eq(e[anim_cate], 1)) {
        e[anim] += 0.3;
        if (Ge(e[anim], 8)) e[anim] -= 6;
        e[bv_x] += e[x_velo];
    }
}

// Down to the floor 6 pixels a step; out of it by up to 6.
void FollowFloor(Ev& e) {
    for (int32_t i = 0; i < 6; ++i) {
        e[bv_y] += 1;
        if (EnemySolid(e, e[bv_x], e[bv_y])) {
            for (int32_t j = 0; j < 6; ++j) {
                e[bv_y] -= 1;
                if (!EnemySolid(e, e[bv_x], e[bv_y])) break;
            }
            break;
        }
    }
}

// The big tornado: its stack, its creep and pull, its dissolving or its
// shaking, its howl.
void Big(Ev& e) {
    if (Eq(e[anim_cate], 1)) {
        e[big_count] += 1;
        if (Ge(e[big_count], 10)) {
            e[big_count] = 0;
            if (Lt(e[big_number], 6)) e[big_number] += 1;
        }
    }
    e[bv_image_yscale] = 2 + e[big_number];
    e[bv_image_xscale] = 2;
    e[big_rot] += 3;
    const double p = e.of(obj_player)[_x];
    if (Lt(e[bv_x], p))
        e[bv_x] += 1;
    else
        e[bv_x] -= 1;
    e.of(obj_player)[_x] = p + (e[bv_x] - p) * 0.015;
    if (Truthy(e[big_end])) {
        e[invincible] = 2;
        e[big_end_count] += 1;
        if (Ge(e[big_end_count], 10)) {
            e[big_end_count] = 0;
            e[big_end_number] += 1;
            if (Ge(e[big_end_number], 6)) e.call(fn_instance_destroy);
        }
    } else if (Eq(e[anim_cate], 1)) {
        e[shake_count] += 1;
        if (Ge(e[shake_count], 1)) {
            e[shake_count] = -5;
            e.script(vsl_Script_window_shake, 1);
        }
    }
    e[wind_sound] += 1;
    if (Ge(e[wind_sound], 1)) {
        e[wind_sound] = -20;
        PlaySound(e, 113);
    }
}

// The tornado's record; its sound as it appears.
extern "C" void vsl_Object_NSenemy_0_051_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossTwinShotRecord(e, 22, 2, {5, 5, 5, 5, 5, 5, 5}, 0);
    e.line(2);
    SetVars(e, {{x_velo, 0},
                {anim_cate, 0},
                {anim, 0},
                {big_mode, 0},
                {big_number, 0},
                {big_count, 0},
                {big_rot, 0},
                {shake_count, 0},
                {big_end, 0},
                {big_end_count, 0},
                {big_end_number, 0}});
    PlaySound(e, 24);
    e[wind_sound] = 0;
}

// Off view it goes; it rises or runs, keeps to the floor, grows when big,
// and goes once 320 pixels beyond either side of the view.
extern "C" void vsl_Object_NSenemy_0_051_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    Motion(e);
    FollowFloor(e);
    e.line(2);
    if (Truthy(e[big_mode]))
        Big(e);
    else
        e[bv_image_yscale] = 2.5;
    e.line(3);
    const double view = e.of(obj_gauge)[xx];
    if (Gt(e[bv_x], view + 640 + 320)) e.call(fn_instance_destroy);
    if (Lt(e[bv_x], view - 320)) e.call(fn_instance_destroy);
}

// One segment of the big stack.
void Segment(Ev& e, double frame, double x, double y, double alpha) {
    e.call(fn_draw_sprite_ext, 580, frame, x, y, 1, 1, 0, kWhite, alpha);
}

// Rising: the warning line and the rising funnel. Running: the base and,
// when big, the stack from its lowest remaining segment up.
extern "C" void vsl_Object_NSenemy_0_051_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    const double frame = std::trunc(e[anim]);
    if (Eq(e[anim_cate], 0)) {
        e.call(fn_draw_set_colour, e.call(fn_make_colour_rgb, 69, 124, 237));
        e.call(fn_draw_line, x, y - 84, x, y - 256);
        e.call(fn_draw_set_colour, kWhite);
        e.call(fn_draw_sprite, 578, frame, x, y);
    }
    if (!Eq(e[anim_cate], 1)) return;
    e.line(1);
    if (!Truthy(e[big_end])) e.call(fn_draw_sprite, 579, frame, x, y);
    if (!Truthy(e[big_mode])) return;
    const double top = e[big_number], rot = e[big_rot];
    for (double i = e[big_end_number]; Le(i, top); i += 1) {
        const double sx = sin360(e, rot * 2.5 + 60 * i) * (top / 6) * 16;
        const double sy = cos360(e, rot * 1.5 + 45 * i) * (top / 6) * 8;
        const double f = std::trunc(e[anim] + i);
        if (!Eq(i, top))
            e.call(fn_draw_sprite, 580, f, x + sx, y - 38 * (i + 1) + sy);
        else
            Segment(e, f, x + sx, y - 38 * (i + 1) + 10 - e[big_count] + sy, e[big_count] * 0.1);
        if (Truthy(e[big_end]) && Eq(i, e[big_end_number]))
            Segment(e, f, x + sx, y - 38 * i - e[big_end_count] + sy, 1 - 0.1 * e[big_end_count]);
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_051, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_051
