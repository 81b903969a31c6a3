// data_select_cursor_ob, the eased highlight of the save-slot screen: each
// step it glides a fifth of the way to one pixel above the selection bar
// (`data_select_c`), shows frame 0 on the slot rows and frame 1 on the two
// lower rows, and hides while the delete confirmation is open. Its x is
// where the room places it.
#include "game/frontend/data_select_c.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::data_select_cursor_ob {

using namespace game::frontend::slots;

double Bar(Ev& e, const VarCell& v) {
    return e.of(obj_data_select_c)[v];
}

// Glides to the bar, snaps within a pixel, picks its frame and hides behind
// the delete confirmation.
extern "C" void vsl_Object_data_select_cursor_ob_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    e[bv_image_speed] = 0;
    e.line(2);
    const double target = Bar(e, bv_y);
    e[bv_y] += ((target - 1) - e[bv_y]) * 0.2;
    e.line(3);
    if (Ge(e[bv_y], target - 2) && Le(e[bv_y], target)) e[bv_y] = target - 1;
    e.line(4);
    e[bv_image_index] = Lt(Bar(e, verticalpoint), 3) ? 0 : 1;
    e.line(5);
    const bool confirming = Truthy(Bar(e, delete_mode)) && Truthy(Bar(e, delete_con));
    e[bv_image_alpha] = confirming ? 0 : 1;
}

// Nothing in the room: the highlight is drawn on the GUI layer.
extern "C" void vsl_Object_data_select_cursor_ob_Draw_0(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_data_select_cursor_ob_Draw_0");
}

// The highlight with its frame and alpha.
KK_EVENT_OF(data_select_cursor_ob, Draw_74, e.call(fn_draw_self))

// The highlight adds nothing to its parent's pre-creation.
KK_EVENT_OF(data_select_cursor_ob, PreCreate_0, Inherited(e))

} // namespace game::frontend::data_select_cursor_ob
