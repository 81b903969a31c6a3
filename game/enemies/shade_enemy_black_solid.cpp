// shade_enemy_black_solid, the one darkness over the view while shadow
// fliers (NSenemy_0_090) are about: every 16 steps it counts the fliers in
// view less the heroine's light shots in view, a fifth of full darkness
// each, and eases towards that; her picture is drawn again over it at half
// its strength. It goes once faded with no flier left in the room.
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;

namespace game::enemies::shade_enemy_black_solid {

game::Var set_black_level("set_black_level"), black_alpha("black_alpha"), check_loop("check_loop"),
    player_poison("player_poison");

// Instances of `object` inside the counted region: 630 by 360 from the
// view's corner, both edges included.
double InView(Ev& e, int32_t object, double vx, double vy) {
    double count = 0;
    const double n = Num(e.call(fn_instance_number, object));
    for (double i = 0; Lt(i, n); i += 1) {
        const int32_t one = IdOf(e.call(fn_instance_find, object, i));
        const double x = e.of(one)[bv_x], y = e.of(one)[bv_y];
        if (Ge(x, vx) && Le(x, vx + 630) && Ge(y, vy) && Le(y, vy + 360)) count += 1;
    }
    return count;
}

// Full darkness to aim at, at once, drawn after its first count.
extern "C" void vsl_Object_shade_enemy_black_solid_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 90;
    SetVars(e, {{set_black_level, 100}, {black_alpha, 1}, {check_loop, 0}, {draw_on, 0}});
}

// The count every 16 steps, the level, the easing and the end.
extern "C" void vsl_Object_shade_enemy_black_solid_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(1);
    e[check_loop] += 1;
    if (Ge(e[check_loop], 1)) {
        const double vx = e.of(obj_gauge)[xx], vy = e.of(obj_gauge)[yy];
        double count = InView(e, obj_NSenemy_0_090, vx, vy);
        count -= InView(e, obj_wisp_bullet, vx, vy);
        e[check_loop] = -15;
        e[set_black_level] = count * 20;
        if (!Truthy(e[draw_on])) e[black_alpha] = count * 20 * 0.01;
        e[draw_on] = 1;
    }
    e.line(2);
    e.call(fn_show_debug_message, Text("solid_level=") + e.call(fn_string, e[set_black_level]));
    if (Ge(e[set_black_level], 100)) e[set_black_level] = 100;
    if (Lt(e[black_alpha], e[set_black_level] * 0.01))
        e[black_alpha] += 0.01;
    else
        e[black_alpha] -= 0.01;
    if (Le(e[black_alpha], 0) && !Exists(e.self, obj_NSenemy_0_090)) e.call(fn_instance_destroy);
}

// The darkness over the view and 5 beyond, then her picture over it at
// half its strength (a quarter under the effect's fog), pink while poisoned.
extern "C" void vsl_Object_shade_enemy_black_solid_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Truthy(e[draw_on])) return;
    const double vx = e.of(obj_gauge)[xx], vy = e.of(obj_gauge)[yy];
    e.call(fn_draw_set_alpha, e[black_alpha]);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, vx - 5, vy - 5, vx + 645, vy + 365, 0);
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_draw_set_alpha, 1);
    e.line(1);
    double colour = 16777215;
    if (Truthy(e.of(obj_player)[player_poison])) colour = Num(e.call(fn_make_colour_rgb, 255, 194, 231));
    double f = 1;
    const bool fog = Exists(e.self, obj_after_effect_ob4);
    if (fog) {
        const CValue tint = Eq(global[attribute], 1) ? e.call(fn_make_colour_rgb, 255, 238, 179)
                                                     : e.call(fn_make_colour_rgb, 215, 228, 255);
        e.call(fn_gpu_set_fog, 1, tint, 0, 1);
        f = 0.5;
    }
    const ScriptValue surface = e.of(obj_player_vision)[player_surface];
    if (Truthy(e.call(fn_surface_exists, surface)))
        e.call(fn_draw_surface_ext, surface, e.of(obj_player_vision)[bv_x] - 128,
               e.of(obj_player_vision)[bv_y] - 128, 1, 1, 0, colour, e[black_alpha] * 0.5 * f);
    if (fog) e.call(fn_gpu_set_fog, 0, 16777215, 0, 0);
}

// Only the inherited event.
KK_EVENT_OF(shade_enemy_black_solid, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::shade_enemy_black_solid
