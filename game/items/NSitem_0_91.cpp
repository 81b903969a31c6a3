// NSitem_0_91, a special collectible of stage 2; five lie in one room, each
// numbered 91 to 95 by its creation code. While the heroine is away it shows
// its picture (frame number - 91 of sprite 394) with horizontal ripples
// running through it. When she first comes within 128 px, 40 steps play:
// the picture shrinks away, a glowing dot with a fading trail rises in a
// swaying arc and ends 32 px above the start, the final sprite (393) grows
// there, and from then on it is drawn like every pick-up.
//
//   count, key_on       the approach timeline (0 to 40), and its start
//   start_x, start_y    the anchor of the flight
//   alpha               the trail's strength and the dot's size
//   afterarray_x/_y     the latest positions, newest first, at most 11
//   anim                a step counter; the final sprite's frame source
//   yugami_array        each picture row's offset in pixels
//   yugami_array_x/_r   the current wave's ripples: centre row and height
//   yugami_interval, yugami_count, yugami_create   the wave timer and phase
//   yugami_alpha        a step counter behind the shimmer
//
// Must stay true: off screen only the facing changes; the sequence once
// started runs to its end; the pause holds the Step and not the Draw.
#include <algorithm>
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

namespace {

constexpr double kItSpecialPictures = 394, kItSpecialFinal = 393, kItSpecialDot = 872;
constexpr double kItSpecialFirst = 91;
constexpr double kItSpecialReach = 128;
constexpr double kItSpecialSteps = 40;
constexpr int32_t kItSpecialRows = 80, kItSpecialRipples = 10, kItSpecialTrail = 10;
constexpr double kItSpecialWidth = 64;
constexpr double kItTrailColour = ItColour(118, 231, 172);

double ItClamp01(double v) {
    return std::fmin(std::fmax(v, 0), 1);
}

void ItSpecialTrail(CInstance* self, CInstance* other, const VarCell& trail, const ScriptValue& now) {
    Set(self, trail, game::RunScript(vsl_Script_array_shift, self, other, Get(self, trail), Real(0),
                                     Real(kItSpecialTrail)));
    Set(self, trail, now, 0);
}

// The flight: a sway of 16 px each way while rising along an arc to 32 px
// above the start; the trail's strength rises, holds and fades.
void ItSpecialFlight(CInstance* self, CInstance* other) {
    const double count = FxGet(self, it_count);
    const double k = ItClamp01((count - 10) * 0.05);
    FxPut(self, bv_x, FxGet(self, it_start_x) + FxSin360(self, other, k * 360) * 16);
    FxPut(self, bv_y, FxGet(self, it_start_y) - k * 32 - FxSin360(self, other, k * 180) * 48);
    if (Lt(count, 10)) {
        FxPut(self, it_alpha, ItClamp01(count * 0.1));
    } else if (Lt(count, 30)) {
        FxPut(self, it_alpha, 1);
    } else {
        FxPut(self, it_alpha, ItClamp01((40 - count) * 0.1));
    }
    ItSpecialTrail(self, other, it_afterarray_x, Get(self, bv_x));
    ItSpecialTrail(self, other, it_afterarray_y, Get(self, bv_y));
}

// A new wave's ten ripples, each 3 to 5 rows high, 10 to 30 rows apart.
void ItSpecialRippleList(CInstance* self, CInstance* other) {
    double pos = 0;
    for (int32_t i = 0; i < kItSpecialRipples; ++i) {
        const double r = FxRandom(self, other, 3, 5);
        Set(self, it_yugami_array_x, Real(pos + r / 2), i);
        Set(self, it_yugami_array_r, Real(r), i);
        pos += r + FxRandom(self, other, 10, 30);
    }
}

// The row offsets from the ripple list: half-sine bulges, alternately
// right and left.
void ItSpecialRippleRows(CInstance* self, CInstance* other) {
    const ScriptValue centres = Get(self, it_yugami_array_x);
    const ScriptValue heights = Get(self, it_yugami_array_r);
    double sign = 1;
    for (int32_t i = 0; i < ItLength(centres); ++i) {
        const double centre = ItNumAt(centres, i), r = ItNumAt(heights, i);
        for (double j = 0; Lt(j, r); j += 1) {
            const int32_t row = static_cast<int32_t>(std::floor(centre - r / 2 + j));
            Set(self, it_yugami_array, Real(FxSin360(self, other, 180 / r * j) * r * sign), row);
        }
        sign = -sign;
    }
}

// A wave of 30 steps every 30 to 100 steps.
void ItSpecialRipples(CInstance* self, CInstance* other) {
    FxAdd(self, it_yugami_interval, 1);
    if (Ge(FxGet(self, it_yugami_interval), 0)) {
        if (Lt(FxGet(self, it_yugami_count), 180)) {
            FxAdd(self, it_yugami_count, 6);
        } else {
            FxPut(self, it_yugami_count, 0);
            FxPut(self, it_yugami_interval, FxRandom(self, other, -100, -30));
            FxPut(self, it_yugami_create, 0);
        }
    }
    if (!Truthy(Get(self, it_yugami_create))) {
        FxPut(self, it_yugami_create, 1);
        ItSpecialRippleList(self, other);
    }
    ItSpecialRippleRows(self, other);
    FxAdd(self, it_yugami_alpha, 1);
}

double ItSpecialFrame(CInstance* self) {
    return FxGet(self, it_item_number) - kItSpecialFirst;
}

// The trail (only the segments recorded so far) and the glowing dot.
void ItSpecialDrawFlight(CInstance* self, CInstance* other) {
    Call(self, other, fxf_draw_set_colour, Real(kItTrailColour));
    const ScriptValue xs = Get(self, it_afterarray_x), ys = Get(self, it_afterarray_y);
    const double alpha = FxGet(self, it_alpha);
    const int32_t recorded = std::min(ItLength(xs), ItLength(ys));
    for (int32_t i = 0; i < kItSpecialTrail - 1 && i + 1 < recorded; ++i)
        Call(self, other, fxf_draw_line_width, ItAt(xs, i), ItAt(ys, i), ItAt(xs, i + 1), ItAt(ys, i + 1),
             Real((11 - i) * alpha));
    Call(self, other, fxf_draw_set_alpha, Real(1));
    Call(self, other, fn_draw_sprite_ext, Real(kItSpecialDot), Real(0), Get(self, bv_x), Get(self, bv_y),
         Real(alpha * 0.0625), Real(alpha * 0.0625), Real(0), Real(kItTrailColour), Real(1));
    Call(self, other, fxf_draw_set_colour, Real(kItWhite));
}

// The rippled picture, row by row, shimmering.
void ItSpecialDrawRippled(CInstance* self, CInstance* other) {
    const double shimmer = 0.75 + FxSin360(self, other, FxGet(self, it_yugami_alpha) * 45) * 0.1;
    const double w = FxSin360(self, other, FxGet(self, it_yugami_count));
    const double xscale = FxGet(self, bv_image_xscale);
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    const ScriptValue rows = Get(self, it_yugami_array);
    for (int32_t i = 0; i < kItSpecialRows; ++i)
        Call(self, other, fn_draw_sprite_part_ext, Real(kItSpecialPictures), Real(ItSpecialFrame(self)), Real(0),
             Real(i), Real(kItSpecialWidth), Real(1), Real(x - 32 * xscale + ItNumAt(rows, i) * w), Real(y - 40 + i),
             Real(xscale), Real(1), Real(kItWhite), Real(shimmer));
}

} // namespace

void vsl_Object_NSitem_0_91_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_91_Create_0");
    FxPut(self, it_item_number, kItSpecialFirst);
    FxPut(self, it_count, 0);
    FxPut(self, it_key_on, 0);
    Set(self, it_start_x, Get(self, bv_x));
    Set(self, it_start_y, Get(self, bv_y));
    FxPut(self, it_alpha, 0);
    Set(self, it_afterarray_x, game::ArrayLiteral({Real(0)}));
    Set(self, it_afterarray_y, game::ArrayLiteral({Real(0)}));
    FxPut(self, it_anim, 0);
    Set(self, it_yugami_array, game::ArrayLiteral({}));
    for (int32_t i = 0; i < kItSpecialRows; ++i)
        Set(self, it_yugami_array, Real(0), i);
    Set(self, it_yugami_array_x, game::ArrayLiteral({}));
    Set(self, it_yugami_array_r, game::ArrayLiteral({}));
    FxPut(self, it_yugami_interval, FxRandom(self, other, -60, -30));
    FxPut(self, it_yugami_count, 0);
    FxPut(self, it_yugami_create, 0);
    FxPut(self, it_yugami_alpha, 0);
    FxPut(self, it_verticalp, 0);
    FxPut(self, it_particle_count, 0);
    FxPut(self, bv_sprite_index, kItSpecialFinal);
}

// Waits with its ripples until the heroine comes near, then flies its path.
void vsl_Object_NSitem_0_91_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_91_Step_0");
    if (FxPaused(self, other)) return;
    const double heroX = NumOf(self, obj_player, bv_x);
    if (ItFarOut(self, other)) {
        FxPut(self, bv_image_xscale, Lt(FxGet(self, bv_x), heroX) ? -1 : 1);
        return;
    }
    const double distance = Num(Call(self, other, itf_point_distance, Get(self, bv_x), Get(self, bv_y), Real(heroX),
                                     Real(NumOf(self, obj_player, bv_y) - 32)));
    if (Lt(distance, kItSpecialReach)) FxPut(self, it_key_on, 1);
    if (Truthy(Get(self, it_key_on)) && Lt(FxGet(self, it_count), kItSpecialSteps)) FxAdd(self, it_count, 1);
    ItSpecialFlight(self, other);
    FxAdd(self, it_anim, 1);
    ItSpecialRipples(self, other);
}

// The picture (rippled, then shrinking), the flight and the final sprite.
void vsl_Object_NSitem_0_91_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_91_Draw_0");
    if (ItFarOut(self, other)) return;
    ItItemDestroy(self, other);
    const double count = FxGet(self, it_count);
    if (Gt(count, 0) && Lt(count, kItSpecialSteps)) ItSpecialDrawFlight(self, other);
    if (Lt(count, 10)) {
        const double a = std::fmax(1 - count * 0.1, 0);
        if (Eq(a, 1)) {
            ItSpecialDrawRippled(self, other);
        } else {
            Call(self, other, fn_draw_sprite_ext, Real(kItSpecialPictures), Real(ItSpecialFrame(self)),
                 Get(self, bv_x), Get(self, bv_y), Real(a), Real(a), Real(0), Real(kItWhite), Real(1));
        }
    }
    if (Ge(count, 30) && Lt(count, kItSpecialSteps)) {
        const double a = std::fmin((count - 30) * 0.1, 1);
        Call(self, other, fn_draw_sprite_ext, Real(kItSpecialFinal), Real(std::trunc(FxGet(self, it_anim) * 0.5)),
             Get(self, bv_x), Get(self, bv_y), Real(a), Real(a), Real(0), Real(kItWhite), Real(1));
    }
    if (Ge(count, kItSpecialSteps)) ItItemEffect(self, other);
}

void vsl_Object_NSitem_0_91_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_91_PreCreate_0");
    FxPreCreate(self, other);
}
