// mp_sweep_ob, the flash of the heroine soaking up an attack of her own
// element: a disc in the element's colour swells on the spot for 10 steps,
// flies into her chest for 10 more while it shrinks, dragging a trail of
// ten smaller, darker discs, and is gone after 30 steps. The pause holds
// it; its Draw goes on.
//   count                  steps lived
//   start_x, start_y       where it swells and the flight starts
//   afterarray_x/_y/_scale the trail, newest first, at most 11 entries
//   color_r/_g/_b          the head's colour (white by default)
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxSweepRadius = 16;
constexpr double kFxSweepWhite = 16777215;

// The size of the head this step; on the flight it also moves.
double FxSweepHead(CInstance* self, CInstance* other) {
    const double count = FxGet(self, fx_count);
    if (Le(count, 10)) return FxSin360(self, other, 9 * count);
    if (!Le(count, 20)) return 0;
    const double b = (count - 10) * 0.1;
    const double sx = FxGet(self, fx_start_x), sy = FxGet(self, fx_start_y);
    FxPut(self, bv_x, sx + (NumOf(self, obj_player, bv_x) - sx) * b);
    FxPut(self, bv_y, sy + (NumOf(self, obj_player, bv_y) - 32 - sy) * b);
    return 1 - b;
}

void FxSweepTrail(CInstance* self, CInstance* other, const VarCell& trail, const ScriptValue& now) {
    Set(self, trail,
        game::RunScript(vsl_Script_array_shift, self, other, Get(self, trail), Real(0), Real(10)));
    Set(self, trail, now, 0);
}

double FxSweepShade(CInstance* self, const VarCell& channel, int32_t i) {
    const double c = FxGet(self, channel);
    return std::trunc(c + (0.75 * c - c) * (0.1 * i));
}

} // namespace

void vsl_Object_mp_sweep_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_mp_sweep_ob_Create_0");
    FxPut(self, fx_count, 0);
    Set(self, fx_start_x, Get(self, bv_x));
    Set(self, fx_start_y, Get(self, bv_y));
    Set(self, fx_afterarray_x, game::ArrayLiteral({Real(0)}));
    Set(self, fx_afterarray_y, game::ArrayLiteral({Real(0)}));
    Set(self, fx_afterarray_scale, game::ArrayLiteral({Real(0)}));
    FxPut(self, fx_color_r, 255);
    FxPut(self, fx_color_g, 255);
    FxPut(self, fx_color_b, 255);
}

// Swells, flies to her chest while shrinking, and lays its trail.
void vsl_Object_mp_sweep_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_sweep_ob_Step_0");
    if (FxPaused(self, other)) return;
    FxAdd(self, fx_count, 1);
    if (Ge(FxGet(self, fx_count), 30)) FxDestroy(self, other);
    const double s = FxSweepHead(self, other);
    FxSweepTrail(self, other, fx_afterarray_x, Get(self, bv_x));
    FxSweepTrail(self, other, fx_afterarray_y, Get(self, bv_y));
    FxSweepTrail(self, other, fx_afterarray_scale, Real(s));
}

// The head first, then each older disc over it, darker and smaller; the
// draw colour is left white.
void vsl_Object_mp_sweep_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_sweep_ob_Draw_0");
    for (int32_t i = 0; i < game::ArrayLength(Get(self, fx_afterarray_x)); ++i) {
        const ScriptValue colour =
            Call(self, other, fn_make_colour_rgb, Real(FxSweepShade(self, fx_color_r, i)),
                 Real(FxSweepShade(self, fx_color_g, i)), Real(FxSweepShade(self, fx_color_b, i)));
        Call(self, other, fxf_draw_set_colour, colour);
        const double radius = Num(Get(self, fx_afterarray_scale, i)) * kFxSweepRadius * (1 - 0.1 * i);
        Call(self, other, fxf_draw_circle, Get(self, fx_afterarray_x, i), Get(self, fx_afterarray_y, i),
             Real(radius), Real(0));
    }
    Call(self, other, fxf_draw_set_colour, Real(kFxSweepWhite));
}

void vsl_Object_mp_sweep_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mp_sweep_ob_PreCreate_0");
    FxPreCreate(self, other);
}
