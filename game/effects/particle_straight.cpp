// particle_straight, a small filled square that moves in a straight line
// and shrinks to nothing in 20 steps, whatever the pause, the time stop or
// slow motion do.
//   size          side in pixels, 4, less 0.2 a step
//   x_velo, y_velo  velocity; the square moves a fifth of it a step
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_particle_straight_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_particle_straight_Create_0");
    FxPut(self, fx_size, 4);
    FxPut(self, fx_x_velo, 0);
    FxPut(self, fx_y_velo, 0);
}

// Shrinks (gone at 0) and moves.
void vsl_Object_particle_straight_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_straight_Step_0");
    if (Gt(FxGet(self, fx_size), 0)) {
        FxAdd(self, fx_size, -0.2);
    } else {
        FxDestroy(self, other);
    }
    FxAdd(self, bv_x, FxGet(self, fx_x_velo) * 0.2);
    FxAdd(self, bv_y, FxGet(self, fx_y_velo) * 0.2);
}

// The square grows right and down from its position, in the current draw
// colour and alpha.
void vsl_Object_particle_straight_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_straight_Draw_0");
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y), size = FxGet(self, fx_size);
    Call(self, other, fxf_draw_rectangle, Real(x), Real(y), Real(x + size), Real(y + size), Real(0));
}

void vsl_Object_particle_straight_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_particle_straight_PreCreate_0");
    FxPreCreate(self, other);
}
