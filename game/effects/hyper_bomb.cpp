// hyper_bomb, the white flash of a great explosion with a fading screen
// shake: a thin vertical bar opens to full height, widens to the whole
// view, then fades out over 100 steps, while the screen shakes every sixth
// step with a strength falling from 10. It runs on through a pause and a
// time stop.
//
//   yscale  vertical opening, 0 to 90 degrees: half-height (1 - cos) x 360
//   xscale  horizontal opening, 10 to 90: half-width (1 - cos) x 640
//   alpha   opacity in percent
//   shake_count, shake_size   the shake timer and the next strength
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::hyper_bomb {

constexpr double kFlashWhite = 16777215;

// Closed, opaque, the first shake at strength 10 in its first step.
extern "C" void vsl_Object_hyper_bomb_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{yscale, 0}, {xscale, 10}, {alpha, 100}, {shake_count, 0}, {shake_size, 10}});
}

// Opens, widens, fades and ends; shakes the screen every sixth step.
extern "C" void vsl_Object_hyper_bomb_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Lt(e[yscale], 90)) {
        e[yscale] += 10;
    } else if (Lt(e[xscale], 90)) {
        e[xscale] += 5;
    } else if (Le(e[alpha], 0)) {
        e.call(fn_instance_destroy);
    } else {
        e[alpha] -= 1;
    }
    e[shake_count] += 1;
    if (Ge(e[shake_count], 1)) {
        e[shake_count] = -5;
        e.script(vsl_Script_window_shake, e[shake_size]);
        if (Gt(e[shake_size], 0)) e[shake_size] -= 1;
    }
}

// The white rectangle; once fully open it spans the view's width (and 2
// pixels beyond each side) and stays at the flash's own height.
extern "C" void vsl_Object_hyper_bomb_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_colour, kFlashWhite);
    e.call(fn_draw_set_alpha, e[alpha] * 0.01);
    const double w = (1 - cos360(e, e[xscale])) * 640;
    const double h = (1 - cos360(e, e[yscale])) * 360;
    const double x = e[bv_x], y = e[bv_y];
    if (Lt(e[xscale], 90)) {
        e.call(fn_draw_rectangle, x - w, y - h, x + w, y + h, 0);
    } else {
        const double left = e.of(obj_gauge)[xx];
        e.call(fn_draw_rectangle, left - 2, y - h, left + 642, y + h, 0);
    }
    e.call(fn_draw_set_alpha, 1);
}

KK_EVENT_OF(hyper_bomb, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::hyper_bomb
