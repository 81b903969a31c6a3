// stage00_back_fog_ob: a puff of fog that drifts at a quarter-rate
// parallax, rises two pixels and fades by a hundredth each unpaused step,
// and goes once it is clear. A puff that falls 64 pixels outside either
// side of the view is carried back across by shifting its anchor.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_back_fog_ob {
using namespace game::scripts;
using namespace game::stage00;

// The puff adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_back_fog_ob, PreCreate_0, e.call(fn_event_inherited))

// A new puff: behind the scenery (depth 670), anchored where it was made,
// rising two pixels a step.
extern "C" void vsl_Object_stage00_back_fog_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 670;
    e[start_x] = e[bv_x];
    e[gravity_C] = -2;
}

// Each unpaused step: a quarter-rate slide about the anchor (carried 192
// pixels back across when 64 outside the view), the rise and the fade; clear,
// the puff goes.
extern "C" void vsl_Object_stage00_back_fog_ob_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    const double start = e[start_x];
    const double left = ViewX(e);
    e[bv_x] = start - (start - (left + 320)) * 0.25;
    const double x = e[bv_x];
    if (Le(x, left - 64)) e[start_x] += 192;
    if (Ge(x, left + 640 + 64)) e[start_x] -= 192;
    e.line(3);
    e[bv_y] += e[gravity_C];
    e[bv_image_alpha] -= 0.01;
    if (Le(e[bv_image_alpha], 0)) e.call(fn_instance_destroy);
}

// The puff at twice its size, through the time-stop shader while time
// stands still.
extern "C" void vsl_Object_stage00_back_fog_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const bool timeStop = Truthy(e.of(obj_player)[pause_]);
    if (timeStop) e.call(fn_shader_set, 1);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y], 2, 2, 0,
           e[bv_image_blend], e[bv_image_alpha]);
    if (timeStop) e.call(fn_shader_reset);
}

} // namespace game::stages::stage00_back_fog_ob
