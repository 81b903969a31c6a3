// water_sibuki: a white 2 x 2 speck thrown up where the heroine enters or
// leaves the water. It rises, slows and fades, and vanishes at the top of
// its flight. Pause and time stop hold it; slow motion does not slow it.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::water;

void vsl_Object_water_sibuki_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_sibuki_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_water_sibuki_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_sibuki_Create_0");
    FxPut(self, fx_gravity_C, FxRandom(self, other, -2, -4));
    FxPut(self, wa_gravity_X, FxRandom(self, other, -0.5, 0.5));
}

// Slows by 0.1 a step and is gone in the step its speed turns downwards
// (after that last small move).
void vsl_Object_water_sibuki_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_sibuki_Step_0");
    if (FxPaused(self, other)) return;
    if (FxTimeStopped(self, other)) return;
    FxAdd(self, fx_gravity_C, 0.1);
    if (Gt(FxGet(self, fx_gravity_C), 0)) FxDestroy(self, other);
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C));
    FxAdd(self, bv_x, FxGet(self, wa_gravity_X));
}

// Opaque while it rises at 2 pixels a step or faster, fading to nothing.
void vsl_Object_water_sibuki_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_sibuki_Draw_0");
    const double alpha = std::fmin(std::fabs(FxGet(self, fx_gravity_C)) * 0.5, 1);
    Call(self, other, fxf_draw_set_alpha, Real(alpha));
    Call(self, other, fxf_draw_set_colour, Real(16777215));
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    Call(self, other, fxf_draw_rectangle, Real(x), Real(y), Real(x + 1), Real(y + 1), Real(0));
    Call(self, other, fxf_draw_set_alpha, Real(1));
}
