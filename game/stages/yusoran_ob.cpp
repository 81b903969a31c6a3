// yusoran_ob: one distant object that hangs 64 pixels below the top of the
// view and drifts sideways at a fifth of the speed of the room. It follows
// the view while the game is paused too.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::yusoran_ob {
using namespace game::scripts;
using namespace game::stage00;

game::Var pos_x("pos_x");

// It adds nothing to its parent's pre-creation.
KK_EVENT_OF(yusoran_ob, PreCreate_0, e.call(fn_event_inherited))

// Far behind (depth 800), remembering the x it was placed at.
extern "C" void vsl_Object_yusoran_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 800;
    e[pos_x] = e[bv_x];
}

// Four fifths of the way from its spot to the view's left edge, just below
// the view's top.
extern "C" void vsl_Object_yusoran_ob_Step_2(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    const double pos = e[pos_x];
    e[bv_x] = pos + (ViewX(e) - pos) * 0.8;
    e[bv_y] = ViewY(e) + 64;
}

// Itself, through the time-stop shader while time stands still.
extern "C" void vsl_Object_yusoran_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const bool timeStop = Truthy(e.of(obj_player)[pause_]);
    if (timeStop) e.call(fn_shader_set, 1);
    e.call(fn_draw_self);
    if (timeStop) e.call(fn_shader_reset);
}

} // namespace game::stages::yusoran_ob
