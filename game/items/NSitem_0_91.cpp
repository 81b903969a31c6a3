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

#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::items::NSitem_0_91 {

constexpr double kSpecialPictures = 394, kSpecialFinal = 393, kSpecialDot = 872;
constexpr double kSpecialFirst = 91;
constexpr double kSpecialReach = 128;
constexpr double kSpecialSteps = 40;
constexpr int32_t kSpecialRows = 80, kSpecialRipples = 10, kSpecialTrail = 10;
constexpr double kSpecialWidth = 64;
constexpr double kTrailColour = Colour(118, 231, 172);

double Clamp01(double v) {
    return std::fmin(std::fmax(v, 0), 1);
}

void SpecialTrail(Ev& e, const VarCell& trail, const ScriptValue& now) {
    e[trail] = e.script(vsl_Script_array_shift, e[trail], 0, kSpecialTrail);
    e[trail][0] = now;
}

// The flight: a sway of 16 px each way while rising along an arc to 32 px
// above the start; the trail's strength rises, holds and fades.
void SpecialFlight(Ev& e) {
    const double step = e[count];
    const double k = Clamp01((step - 10) * 0.05);
    e[bv_x] = e[start_x] + sin360(e, k * 360) * 16;
    e[bv_y] = e[start_y] - k * 32 - sin360(e, k * 180) * 48;
    if (Lt(step, 10)) {
        e[alpha] = Clamp01(step * 0.1);
    } else if (Lt(step, 30)) {
        e[alpha] = 1;
    } else {
        e[alpha] = Clamp01((40 - step) * 0.1);
    }
    SpecialTrail(e, afterarray_x, e[bv_x]);
    SpecialTrail(e, afterarray_y, e[bv_y]);
}

// A new wave's ten ripples, each 3 to 5 rows high, 10 to 30 rows apart.
void SpecialRippleList(Ev& e) {
    double pos = 0;
    for (int32_t i = 0; i < kSpecialRipples; ++i) {
        const double r = random_range(e, 3, 5);
        e[yugami_array_x][i] = pos + r / 2;
        e[yugami_array_r][i] = r;
        pos += r + random_range(e, 10, 30);
    }
}

// The row offsets from the ripple list: half-sine bulges, alternately
// right and left.
void SpecialRippleRows(Ev& e) {
    const ScriptValue centres = e[yugami_array_x];
    const ScriptValue heights = e[yugami_array_r];
    double sign = 1;
    for (int32_t i = 0; i < game::ArrayLength(centres); ++i) {
        const double centre = Num(ElementOf(centres, i)), r = Num(ElementOf(heights, i));
        for (double j = 0; Lt(j, r); j += 1) {
            const int32_t row = static_cast<int32_t>(std::floor(centre - r / 2 + j));
            e[yugami_array][row] = sin360(e, 180 / r * j) * r * sign;
        }
        sign = -sign;
    }
}

// A wave of 30 steps every 30 to 100 steps.
void SpecialRipples(Ev& e) {
    e[yugami_interval] += 1;
    if (Ge(e[yugami_interval], 0)) {
        if (Lt(e[yugami_count], 180)) {
            e[yugami_count] += 6;
        } else {
            e[yugami_count] = 0;
            e[yugami_interval] = random_range(e, -100, -30);
            e[yugami_create] = 0;
        }
    }
    if (!e[yugami_create]) {
        e[yugami_create] = 1;
        SpecialRippleList(e);
    }
    SpecialRippleRows(e);
    e[yugami_alpha] += 1;
}

double SpecialFrame(Ev& e) {
    return e[item_number] - kSpecialFirst;
}

// The trail (only the segments recorded so far) and the glowing dot.
void SpecialDrawFlight(Ev& e) {
    e.call(fn_draw_set_colour, kTrailColour);
    const ScriptValue xs = e[afterarray_x], ys = e[afterarray_y];
    const double strength = e[alpha];
    const int32_t recorded = std::min(game::ArrayLength(xs), game::ArrayLength(ys));
    for (int32_t i = 0; i < kSpecialTrail - 1 && i + 1 < recorded; ++i)
        e.call(fn_draw_line_width, ElementOf(xs, i), ElementOf(ys, i), ElementOf(xs, i + 1),
               ElementOf(ys, i + 1), (11 - i) * strength);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_sprite_ext, kSpecialDot, 0, e[bv_x], e[bv_y], strength * 0.0625, strength * 0.0625, 0,
           kTrailColour, 1);
    e.call(fn_draw_set_colour, kWhite);
}

// The rippled picture, row by row, shimmering.
void SpecialDrawRippled(Ev& e) {
    const double shimmer = 0.75 + sin360(e, e[yugami_alpha] * 45) * 0.1;
    const double w = sin360(e, e[yugami_count]);
    const double xscale = e[bv_image_xscale];
    const double x = e[bv_x], y = e[bv_y];
    const ScriptValue rows = e[yugami_array];
    for (int32_t i = 0; i < kSpecialRows; ++i)
        e.call(fn_draw_sprite_part_ext, kSpecialPictures, SpecialFrame(e), 0, i, kSpecialWidth, 1,
               x - 32 * xscale + Num(ElementOf(rows, i)) * w, y - 40 + i, xscale, 1, kWhite, shimmer);
}

// Its picture waits unrippled where it stands (the flight's anchor), with
// empty trails and ripple lists and the first wave 30 to 60 steps away.
extern "C" void vsl_Object_NSitem_0_91_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[item_number] = kSpecialFirst;
    e[count] = 0;
    e[key_on] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[alpha] = 0;
    e[afterarray_x] = game::ArrayLiteral({0});
    e[afterarray_y] = game::ArrayLiteral({0});
    e[anim] = 0;
    e[yugami_array] = game::ArrayLiteral({});
    for (int32_t i = 0; i < kSpecialRows; ++i)
        e[yugami_array][i] = 0;
    e[yugami_array_x] = game::ArrayLiteral({});
    e[yugami_array_r] = game::ArrayLiteral({});
    e[yugami_interval] = random_range(e, -60, -30);
    SetVars(e, {{yugami_count, 0},
                {yugami_create, 0},
                {yugami_alpha, 0},
                {verticalp, 0},
                {particle_count, 0},
                {bv_sprite_index, kSpecialFinal}});
}

// Waits with its ripples until the heroine comes near, then flies its path.
extern "C" void vsl_Object_NSitem_0_91_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    const double heroX = e.of(obj_player)[bv_x];
    if (FarOut(e)) {
        e[bv_image_xscale] = Lt(e[bv_x], heroX) ? -1 : 1;
        return;
    }
    const double distance =
        Num(e.call(fn_point_distance, e[bv_x], e[bv_y], heroX, e.of(obj_player)[bv_y] - 32));
    if (Lt(distance, kSpecialReach)) e[key_on] = 1;
    if (e[key_on] && Lt(e[count], kSpecialSteps)) e[count] += 1;
    SpecialFlight(e);
    e[anim] += 1;
    SpecialRipples(e);
}

// The picture (rippled, then shrinking), the flight and the final sprite.
extern "C" void vsl_Object_NSitem_0_91_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FarOut(e)) return;
    e.script(vsl_Script_item_destroy);
    const double step = e[count];
    if (Gt(step, 0) && Lt(step, kSpecialSteps)) SpecialDrawFlight(e);
    if (Lt(step, 10)) {
        const double a = std::fmax(1 - step * 0.1, 0);
        if (Eq(a, 1)) {
            SpecialDrawRippled(e);
        } else {
            e.call(fn_draw_sprite_ext, kSpecialPictures, SpecialFrame(e), e[bv_x], e[bv_y], a, a, 0, kWhite,
                   1);
        }
    }
    if (Ge(step, 30) && Lt(step, kSpecialSteps)) {
        const double a = std::fmin((step - 30) * 0.1, 1);
        e.call(fn_draw_sprite_ext, kSpecialFinal, std::trunc(e[anim] * 0.5), e[bv_x], e[bv_y], a, a, 0,
               kWhite, 1);
    }
    if (Ge(step, kSpecialSteps)) e.script(vsl_Script_item_effect);
}

KK_EVENT_OF(NSitem_0_91, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::NSitem_0_91
