// stage02_wood_ob: a tree of stage 2's scenery. It stands at its placed x
// when the view is centred on it and slides with the camera by a share its
// picture sets (10, 20 or 5 percent of the view centre's distance), so near
// and far trees part as she runs.
//
// Must stay true: paused, a tree keeps its last x.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage02_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage02_wood_ob {
using namespace game::scripts;
using namespace game::stage02;

// The slide of the tree of picture s towards the view's centre.
void Slide(Ev& e, double share) {
    e[bv_x] = e[start_x] - (e[start_x] - (e.of(obj_gauge)[xx] + 320)) * share;
}

// The tree adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage02_wood_ob, PreCreate_0, e.call(fn_event_inherited))

// Behind the stage's ground, remembering where it was placed.
extern "C" void vsl_Object_stage02_wood_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 670;
    e[start_x] = e[bv_x];
}

// After everyone has moved, the tree takes its place for this view.
extern "C" void vsl_Object_stage02_wood_ob_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e[bv_image_speed] = 0;
    const double s = Num(e.call(fn_floor, e[bv_image_index]));
    if (Eq(s, 0)) Slide(e, 0.1);
    if (Eq(s, 1)) Slide(e, 0.2);
    if (Eq(s, 2)) Slide(e, 0.05);
}

// The tree itself.
KK_EVENT_OF(stage02_wood_ob, Draw_0, e.call(fn_draw_self))

} // namespace game::stages::stage02_wood_ob
