// `mini_status`: left by defeated enemies; it removes itself at its first
// step and draws nothing.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/ui/status_mark.h"

using namespace vsl;
using namespace game::ui;

// The inherited PreCreate and nothing more.
void vsl_Object_mini_status_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mini_status_PreCreate_0");
    Call(self, other, smf_event_inherited);
}

void vsl_Object_mini_status_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_mini_status_Create_0");
    for (const game::Var* n : {&sm_set_index, &sm_anim, &sm_anim_count, &sm_count, &sm_draw_end})
        Set(self, *n, Real(0));
    Set(self, game::scripts::bv_depth, Real(kStatusMarkDepth));
}

// Gone at its first step; the rest only moves its own counters.
void vsl_Object_mini_status_Step_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_mini_status_Step_0");
    Call(self, self, game::scripts::fn_instance_destroy);
    StatusMark_Blink(self);
    StatusMark_Close(self);
}

// Nothing: the object's own sprite is not drawn either.
void vsl_Object_mini_status_Draw_0(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_mini_status_Draw_0");
}
