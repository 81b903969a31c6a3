// after_effect_ob4, the decoy of the heroine's invisibility skill: her
// still picture with a flickering alpha, in short bursts with thin bands of
// rows pushed sideways in half waves. Standing, it drains her magic; called
// back (by the skill used again, magic below 1, or leaving the view), it
// shrinks into a disc that flies back to her, leaving a mark every step,
// and vanishes with a sound. It stands still while the game is paused.
//
//   self_surf                 her snapshot, made at the first Draw
//   yugami_array              sideways offset of each picture row
//   yugami_array_x, _r        centre row and height (= amplitude) of each band
//   yugami_create             the current burst's bands are laid out
//   yugami_interval           the calm before a burst (a burst runs at 0 or more)
//   yugami_count              the burst's phase, 0 to 180 degrees
//   yugami_alpha              the flicker's step counter
//   return_mode, return_count called back, and the steps since
//   start_x, start_y          where it stands
#include <algorithm>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr int32_t kFxDecoyRows = 256, kFxDecoyBands = 10;
constexpr double kFxDecoyVanishSound = 84;

double FxDecoyCell(CInstance* self, const VarCell& array, int32_t index) {
    return Num(Get(self, array, index));
}

void FxDecoyBurst(CInstance* self, CInstance* other) {
    FxAdd(self, fx_yugami_interval, 1);
    if (!Ge(FxGet(self, fx_yugami_interval), 0)) return;
    if (Lt(FxGet(self, fx_yugami_count), 180)) {
        FxAdd(self, fx_yugami_count, 6);
        return;
    }
    FxPut(self, fx_yugami_count, 0);
    FxPut(self, fx_yugami_interval, FxRandom(self, other, -100, -30));
    FxPut(self, fx_yugami_create, 0);
}

void FxDecoyLayBands(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, fx_yugami_create))) return;
    FxPut(self, fx_yugami_create, 1);
    double pos = 0;
    for (int32_t i = 0; i < kFxDecoyBands; ++i) {
        const double r = FxRandom(self, other, 3, 5);
        Set(self, fx_yugami_array_x, Real(pos + r / 2), i);
        Set(self, fx_yugami_array_r, Real(r), i);
        pos += r + FxRandom(self, other, 10, 30);
    }
}

void FxDecoyOffsets(CInstance* self, CInstance* other) {
    double sign = 1;
    const int32_t bands =
        static_cast<int32_t>(Num(Call(self, other, fn_array_length_1d, Get(self, fx_yugami_array_r))));
    for (int32_t i = 0; i < bands; ++i) {
        const double r = FxDecoyCell(self, fx_yugami_array_r, i);
        const double centre = FxDecoyCell(self, fx_yugami_array_x, i);
        for (int32_t j = 0; Lt(j, r); ++j) {
            const double row = Num(Call(self, other, fxf_floor, Real(centre - r / 2 + j)));
            Set(self, fx_yugami_array, Real(FxSin360(self, other, 180 / r * j) * r * sign),
                static_cast<int32_t>(row));
        }
        sign = -sign;
    }
}

// Called back: shrinks for ten steps, flies to her for ten, leaving a mark
// each step, and vanishes in the twentieth.
void FxDecoyReturn(CInstance* self, CInstance* other) {
    const double tx = NumOf(self, obj_player, bv_x);
    const double ty = NumOf(self, obj_player, bv_y) - 48;
    FxAdd(self, fx_return_count, 1);
    const double count = FxGet(self, fx_return_count);
    if (Ge(count, 10)) {
        const double k = (count - 10) * 0.1;
        const double sx = FxGet(self, fx_start_x), sy = FxGet(self, fx_start_y);
        FxPut(self, bv_x, sx + (tx - sx) / 10 * (k * 10));
        FxPut(self, bv_y, sy + (ty - sy) / 10 * (k * 10));
    }
    if (Ge(count, 20)) {
        FxDestroy(self, other);
        Call(self, other, fn_audio_play_sound, Real(kFxDecoyVanishSound), Real(10), Real(0));
    }
    FxCreate(self, other, FxGet(self, bv_x), FxGet(self, bv_y), FxGet(self, bv_depth) + 1,
             obj_invisivirity_effect);
}

} // namespace

void vsl_Object_after_effect_ob4_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob4_Create_0");
    FxPut(self, fx_self_surf, -1);
    Set(self, fx_yugami_array, Call(self, other, fxf_new_array));
    for (int32_t i = 0; i < kFxDecoyRows; ++i)
        Set(self, fx_yugami_array, Real(0), i);
    Set(self, fx_yugami_array_x, Call(self, other, fxf_new_array));
    Set(self, fx_yugami_array_r, Call(self, other, fxf_new_array));
    FxPut(self, fx_yugami_create, 0);
    FxPut(self, fx_yugami_interval, FxRandom(self, other, -60, -30));
    FxPut(self, fx_yugami_count, 0);
    FxPut(self, fx_yugami_alpha, 0);
    FxPut(self, fx_return_mode, 0);
    FxPut(self, fx_return_count, 0);
    FxPut(self, fx_start_x, FxGet(self, bv_x));
    FxPut(self, fx_start_y, FxGet(self, bv_y));
}

void vsl_Object_after_effect_ob4_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob4_Step_0");
    if (FxPaused(self, other)) return;
    FxDecoyBurst(self, other);
    FxDecoyLayBands(self, other);
    FxDecoyOffsets(self, other);
    FxAdd(self, fx_yugami_alpha, 1);
    if (FxFrameOut(self, other, 64, 96)) FxPut(self, fx_return_mode, 1);
    if (Truthy(Get(self, fx_return_mode))) {
        FxDecoyReturn(self, other);
        return;
    }
    SetGlobal(fxo_mp, Real(NumGlobal(fxo_mp) - 0.05));
    if (Lt(NumGlobal(fxo_mp), 1)) FxPut(self, fx_return_mode, 1);
}

// Her snapshot, the disc it shrinks into, and the picture: scaled while it
// shrinks, else row by row with the burst's offsets.
void vsl_Object_after_effect_ob4_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob4_Draw_0");
    FxSnapshot(self, other, fx_self_surf);
    const double sc = std::max(1 - FxGet(self, fx_return_count) * 0.1, 0.0);
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    Call(self, other, fxf_draw_circle, Real(x), Real(y), Real((1 - sc) * 16), Real(0));
    const double al = 0.75 + FxSin360(self, other, FxGet(self, fx_yugami_alpha) * 45) * 0.1;
    const double surface = FxGet(self, fx_self_surf);
    if (!Eq(sc, 1)) {
        Call(self, other, fxf_draw_surface_ext, Real(surface), Real(x - 128 * sc), Real(y - 128 * sc),
             Real(sc), Real(sc), Real(0), Real(kFxWhite), Real(al));
        return;
    }
    const double s = FxSin360(self, other, FxGet(self, fx_yugami_count));
    for (int32_t i = 0; i < kFxDecoyRows; ++i)
        Call(self, other, fxf_draw_surface_part_ext, Real(surface), Real(0), Real(i), Real(256), Real(1),
             Real(x - 128 + FxDecoyCell(self, fx_yugami_array, i) * s), Real(y - 128 + i), Real(1), Real(1),
             Real(kFxWhite), Real(al));
}

void vsl_Object_after_effect_ob4_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob4_Destroy_0");
    FxSurfaceRelease(self, other, fx_self_surf);
}

void vsl_Object_after_effect_ob4_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_after_effect_ob4_PreCreate_0");
    FxPreCreate(self, other);
}
