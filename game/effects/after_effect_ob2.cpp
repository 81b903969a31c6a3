// after_effect_ob2, the plain picture of the heroine left where a back dash
// starts: her snapshot at full strength for thirty steps, then faded out
// over fifty. It goes on through a pause.
//
//   self_surf  the snapshot, made at the first Draw
//   alpha      strength of the picture
//   life       steps left at full strength
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::after_effect_ob2 {

// Full strength for thirty steps; the snapshot still to be taken.
extern "C" void vsl_Object_after_effect_ob2_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{self_surf, -1}, {alpha, 1}, {life, 30}});
}

// Counts its life down, then fades out by 0.02 a step and goes.
extern "C" void vsl_Object_after_effect_ob2_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Gt(e[life], 0))
        e[life] -= 1;
    else if (Gt(e[alpha], 0))
        e[alpha] -= 0.02;
    else
        e.call(fn_instance_destroy);
}

// Takes her snapshot once and draws it where she stood.
extern "C" void vsl_Object_after_effect_ob2_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSnapshot(e, self_surf);
    FxDrawSurfaceExt(e, e[self_surf], e[bv_x] - 128, e[bv_y] - 128, 1, kFxWhite, e[alpha]);
}

// Frees the snapshot.
KK_EVENT_OF(after_effect_ob2, Destroy_0, FxSurfaceRelease(e, self_surf))

KK_EVENT_OF(after_effect_ob2, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::after_effect_ob2
