// save_particle, the mote that rises from a save point: it fades in while
// it shoots up and slows to a hover, sways on a looping path around its
// base point, and after 120 steps narrows its sway to nothing, rises again
// faster and fades out. The pause holds it; the time stop does not.
//   huwahuwa_round   phase of the sway in degrees, + 1 a step
//   huwahuwa_span    scale of the sway (1 full, 0 none)
//   temp_x, temp_y   the base point; temp_y moves by move_speed a step
//   count, alpha     age in steps and opacity (copied to image_alpha)
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxMoteSway = 40;
constexpr double kFxMoteArrival = 120;

// After 120 steps: the sway narrows, the rise speeds up to 2, then it
// fades and goes.
void FxMoteLeave(CInstance* self, CInstance* other) {
    if (Gt(FxGet(self, fx_huwahuwa_span), 0)) FxAdd(self, fx_huwahuwa_span, -0.01);
    if (Gt(FxGet(self, fx_move_speed), -2)) {
        FxAdd(self, fx_move_speed, -0.02);
    } else if (Gt(FxGet(self, fx_alpha), 0)) {
        FxAdd(self, fx_alpha, -0.1);
    } else {
        FxDestroy(self, other);
    }
}

} // namespace

void vsl_Object_save_particle_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_save_particle_Create_0");
    FxPut(self, fx_huwahuwa_round, FxRandom(self, other, 0, 360));
    FxPut(self, fx_huwahuwa_span, 1);
    Set(self, fx_temp_x, Get(self, bv_x));
    Set(self, fx_temp_y, Get(self, bv_y));
    FxPut(self, fx_move_speed, -3);
    FxPut(self, fx_count, 0);
    FxPut(self, fx_alpha, 0);
}

// Sways around the moving base point; arrives, hovers, leaves.
void vsl_Object_save_particle_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_save_particle_Step_0");
    if (FxPaused(self, other)) return;
    FxAdd(self, fx_huwahuwa_round, 1);
    const double r = FxGet(self, fx_huwahuwa_round);
    FxAdd(self, fx_temp_y, FxGet(self, fx_move_speed));
    const double span = FxGet(self, fx_huwahuwa_span);
    FxPut(self, bv_x,
          FxGet(self, fx_temp_x) +
              FxSin360(self, other, r * 1.5) * kFxMoteSway * FxCos360(self, other, r * 2) * span);
    FxPut(self, bv_y,
          FxGet(self, fx_temp_y) +
              FxCos360(self, other, r * 0.5) * kFxMoteSway * FxSin360(self, other, r) * span);
    FxAdd(self, fx_count, 1);
    if (Ge(FxGet(self, fx_count), kFxMoteArrival)) {
        FxMoteLeave(self, other);
    } else {
        if (Lt(FxGet(self, fx_alpha), 1)) FxAdd(self, fx_alpha, 0.01);
        if (Lt(FxGet(self, fx_move_speed), 0)) FxAdd(self, fx_move_speed, 0.1);
    }
    Set(self, bv_image_alpha, Get(self, fx_alpha));
}

void vsl_Object_save_particle_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_save_particle_PreCreate_0");
    FxPreCreate(self, other);
}
