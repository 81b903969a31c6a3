// mp_sweep_ob, the flash of the heroine soaking up an attack of her own
// element: a disc in the element's colour swells on the spot for 10 steps,
// flies into her chest for 10 more while it shrinks, dragging a trail of
// ten smaller, darker discs, and is gone after 30 steps. The pause holds
// it; its Draw goes on.
//   count                  steps lived
//   start_x, start_y       where it swells and the flight starts
//   afterarray_x/_y/_scale the trail, newest first, at most 11 entries
//   color_r/_g/_b          the head's colour (white by default)
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::effects::mp_sweep_ob {

constexpr double kRadius = 16;
constexpr double kWhite = 16777215;

// The size of the head this step; on the flight it also moves.
double Head(Ev& e) {
    const double age = e[count];
    if (Le(age, 10)) return sin360(e, 9 * age);
    if (!Le(age, 20)) return 0;
    const double b = (age - 10) * 0.1;
    const double sx = e[start_x], sy = e[start_y];
    e[bv_x] = sx + (e.of(obj_player)[bv_x] - sx) * b;
    e[bv_y] = sy + (e.of(obj_player)[bv_y] - 32 - sy) * b;
    return 1 - b;
}

void Trail(Ev& e, const VarCell& trail, double now) {
    e[trail] = e.script(vsl_Script_array_shift, e[trail], 0, 10);
    e[trail][0] = now;
}

double Shade(Ev& e, const VarCell& channel, int32_t i) {
    const double c = e[channel];
    return std::trunc(c + (0.75 * c - c) * (0.1 * i));
}

// Swells where it was made, its trail empty, white until its creator sets
// the element's colour.
extern "C" void vsl_Object_mp_sweep_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[count] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[afterarray_x] = game::ArrayLiteral({0});
    e[afterarray_y] = game::ArrayLiteral({0});
    e[afterarray_scale] = game::ArrayLiteral({0});
    SetVars(e, {{color_r, 255}, {color_g, 255}, {color_b, 255}});
}

// Swells, flies to her chest while shrinking, and lays its trail.
extern "C" void vsl_Object_mp_sweep_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[count] += 1;
    if (Ge(e[count], 30)) e.call(fn_instance_destroy);
    const double s = Head(e);
    Trail(e, afterarray_x, e[bv_x]);
    Trail(e, afterarray_y, e[bv_y]);
    Trail(e, afterarray_scale, s);
}

// The head first, then each older disc over it, darker and smaller; the
// draw colour is left white.
extern "C" void vsl_Object_mp_sweep_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (int32_t i = 0; i < game::ArrayLength(e[afterarray_x]); ++i) {
        const ScriptValue colour =
            e.call(fn_make_colour_rgb, Shade(e, color_r, i), Shade(e, color_g, i), Shade(e, color_b, i));
        e.call(fn_draw_set_colour, colour);
        const double radius = e[afterarray_scale][i] * kRadius * (1 - 0.1 * i);
        e.call(fn_draw_circle, e[afterarray_x][i], e[afterarray_y][i], radius, 0);
    }
    e.call(fn_draw_set_colour, kWhite);
}

KK_EVENT_OF(mp_sweep_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::mp_sweep_ob
