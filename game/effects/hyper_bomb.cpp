// hyper_bomb, the white flash of a great explosion with a fading screen
// shake: a thin vertical bar opens to full height, widens to the whole
// view, then fades out over 100 steps, while the screen shakes every sixth
// step with a strength falling from 10. It runs on through a pause and a
// time stop.
//
//   yscale  vertical opening, 0 to 90 degrees: half-height (1 - cos) x 360
//   xscale  horizontal opening, 10 to 90: half-width (1 - cos) x 640
//   alpha   opacity in percent
//   shake_count, shake_size   the shake timer and the next strength
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxFlashWhite = 16777215;

} // namespace

void vsl_Object_hyper_bomb_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_hyper_bomb_Create_0");
    FxPut(self, fx_yscale, 0);
    FxPut(self, fx_xscale, 10);
    FxPut(self, fx_alpha, 100);
    FxPut(self, fx_shake_count, 0);
    FxPut(self, fx_shake_size, 10);
}

// Opens, widens, fades and ends; shakes the screen every sixth step.
void vsl_Object_hyper_bomb_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hyper_bomb_Step_0");
    if (Lt(FxGet(self, fx_yscale), 90)) {
        FxAdd(self, fx_yscale, 10);
    } else if (Lt(FxGet(self, fx_xscale), 90)) {
        FxAdd(self, fx_xscale, 5);
    } else if (Le(FxGet(self, fx_alpha), 0)) {
        FxDestroy(self, other);
    } else {
        FxAdd(self, fx_alpha, -1);
    }
    FxAdd(self, fx_shake_count, 1);
    if (Ge(FxGet(self, fx_shake_count), 1)) {
        FxPut(self, fx_shake_count, -5);
        game::RunScript(vsl_Script_window_shake, self, other, Get(self, fx_shake_size));
        if (Gt(FxGet(self, fx_shake_size), 0)) FxAdd(self, fx_shake_size, -1);
    }
}

// The white rectangle; once fully open it spans the view's width (and 2
// pixels beyond each side) and stays at the flash's own height.
void vsl_Object_hyper_bomb_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hyper_bomb_Draw_0");
    Call(self, other, fxf_draw_set_colour, Real(kFxFlashWhite));
    Call(self, other, fxf_draw_set_alpha, Real(FxGet(self, fx_alpha) * 0.01));
    const double w = (1 - FxCos360(self, other, FxGet(self, fx_xscale))) * 640;
    const double h = (1 - FxCos360(self, other, FxGet(self, fx_yscale))) * 360;
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    if (Lt(FxGet(self, fx_xscale), 90)) {
        Call(self, other, fxf_draw_rectangle, Real(x - w), Real(y - h), Real(x + w), Real(y + h), Real(0));
    } else {
        const double left = NumOf(self, obj_gauge, fxo_xx);
        Call(self, other, fxf_draw_rectangle, Real(left - 2), Real(y - h), Real(left + 642), Real(y + h),
             Real(0));
    }
    Call(self, other, fxf_draw_set_alpha, Real(1));
}

void vsl_Object_hyper_bomb_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hyper_bomb_PreCreate_0");
    FxPreCreate(self, other);
}
