// water_dummy: a rectangle of still water, without a surface: the heroine
// is in it as in a pool, and it shows as a faint cyan (grey in her time
// stop) rectangle.
#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_dummy {

using namespace game::effects;

KK_EVENT_OF(water_dummy, PreCreate_0, e.call(fn_event_inherited))

// One unit each way, behind the heroine.
extern "C" void vsl_Object_water_dummy_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{xscale, 1}, {yscale, 1}, {bv_depth, 110}});
}

// Keeps its box equal to its size and tells her when she is under water.
extern "C" void vsl_Object_water_dummy_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_xscale] = double(e[xscale]);
    e[bv_image_yscale] = double(e[yscale]);
    if (!WaOnScreen(e)) return;
    if (FxPaused(e)) return;
    const bool touches = WaTouchesHeroine(e);
    if (e.of(obj_player)[pause_]) return;
    WaMarkSubmerged(e, touches);
}

// A faint rectangle over its box: cyan, grey in her time stop.
extern "C" void vsl_Object_water_dummy_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_alpha, 0.1);
    e.call(fn_draw_set_colour, Truthy(e.of(obj_player)[pause_]) ? 8421504 : 16776960);
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_draw_rectangle, x, y, x + 64 * e[xscale] - 1, y + 64 * e[yscale] - 1, 0);
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::water::water_dummy
