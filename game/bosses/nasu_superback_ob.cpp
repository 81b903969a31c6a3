// nasu_superback_ob, the beast's upper back part: a winged creature with a
// long neck that the beast calls into the background during its glide. It
// comes down from above the view, brakes and hovers bobbing, shooting from
// its head every fourth step while the head is in view, until the beast
// stops its shots and sends it away: then it climbs out of the top of the
// view, drifting the way the beast faced, and is gone. It follows part of
// the camera's movement (the body 30 %, the head 10 % more), so it looks
// far away. A picture only: it hurts nobody.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::nasu_superback_ob {

game::Var wing_rot("wing_rot"), bullet_count("bullet_count");

constexpr double kWhite = 16777215;

// Falling in at 8 a step, its head below its body, shooting allowed.
extern "C" void vsl_Object_nasu_superback_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    e[y_velo] = 8;
    e[x_velo] = 0;
    e[wing_rot] = 0;
    e[temp_x] = x;
    e[temp_y] = y;
    e[head_x] = x - 15;
    e[head_y] = y - 63;
    e[head_anim] = 1;
    e[huwahuwa_round] = 0;
    e[afterarray_x] = e.call(fn_array_create, 11, x);
    e[afterarray_y] = e.call(fn_array_create, 11, y);
    e[start_x] = x;
    e[bullet_count] = 0;
    e[exit_mode] = 0;
    e[shot_on] = 1;
}

// Leaving (climbing, gone high above the view) or braking below the view's
// top; the bobbing and the camera's share; the head six steps behind; the
// trail; a shot every fourth step while the head is in view.
extern "C" void vsl_Object_nasu_superback_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    const double top = e.of(obj_gauge)[yy];
    if (e[exit_mode]) {
        e[head_anim] = 0;
        if (Gt(e[y_velo], -8)) e[y_velo] -= 0.25;
        if (Lt(e[bv_y], top - 170)) e.call(fn_instance_destroy);
        e[temp_x] += e[y_velo] * 0.75 * e[x_velo];
    } else if (Ge(e[bv_y], top + 32)) {
        if (Gt(e[y_velo], 0))
            e[y_velo] -= 0.25;
        else
            e[y_velo] = 0;
    }
    e.line(1);
    e[temp_y] += e[y_velo];
    e[wing_rot] += 1;
    e[huwahuwa_round] += 0.5;
    const double r = e[huwahuwa_round], centre = e.of(obj_gauge)[xx] + 320;
    e[bv_x] = e[temp_x] + 32 * sin360(e, 1.5 * r) * cos360(e, 2 * r) - 0.3 * (e[start_x] - centre);
    e[bv_y] = e[temp_y] + 32 * cos360(e, 2.5 * r) * sin360(e, 1.75 * r);
    e[head_x] =
        e[afterarray_x][5] - 15 + 18 * sin360(e, 2.2 * r) * cos360(e, 3 * r) - 0.1 * (e[start_x] - centre);
    e[head_y] = e[afterarray_y][5] - 63 + 12 * cos360(e, 2 * r) * sin360(e, 2.5 * r);
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 10);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 10);
    e[afterarray_y][0] = e[bv_y];
    e.line(2);
    if (!e[shot_on]) return;
    e[bullet_count] += 1;
    if (!Ge(e[head_y], e.of(obj_gauge)[yy]) || !Ge(e[bullet_count], 1)) return;
    e[bullet_count] = -3;
    const int32_t shot = e.create(e[head_x], e[head_y], e[bv_depth] - 1, obj_nasu_superback_bullet_ob);
    e.of(shot)[bv_image_xscale] = 0.5;
    e.of(shot)[bv_image_yscale] = 0.5;
    e.of(shot)[bv_image_angle] = random_range(e, 0, 360);
    PlaySound(e, 3);
}

// The wings beating, the body, the arched neck and the head.
extern "C" void vsl_Object_nasu_superback_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y], beat = sin360(e, e[wing_rot]);
    e.call(fn_draw_sprite_ext, 724, 0, x - 23, y - 18, 1, 1, 15 * beat - 45, kWhite, 1);
    e.call(fn_draw_sprite_ext, 724, 0, x + 23, y - 24, -1, 1, 45 - 15 * beat, kWhite, 1);
    e.call(fn_draw_self);
    e.line(1);
    const double bx = x - 4, by = y - 40, hx = e[head_x], hy = e[head_y];
    for (int32_t i = 0; i < 8; ++i)
        e.call(fn_draw_sprite_ext, 725, 0, bx + (hx - bx) * i / 8,
               by + (hy - by) * i / 8 - 12 * sin360(e, 180.0 * i / 8), 1, 1, 0, kWhite, 1);
    e.call(fn_draw_sprite_ext, 726, e[head_anim], hx, hy, 1, 1, 0, kWhite, 1);
}

// Only the inherited event.
KK_EVENT_OF(nasu_superback_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::nasu_superback_ob
