// The sprite-font text engine (see sprite_font_text.h).
#include "game/ui/sprite_font_text.h"

#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::sprite_font_text {

using namespace game::scripts;
using namespace game::effects;

// The text as glyph codes: two digits for each character of the set, in
// order; characters outside the set add nothing.
void Convert(Ev& e) {
    const ScriptValue text = e[display_text];
    const ScriptValue glyphSet = e[font];
    const double length = Num(e.call(fn_string_length, text));
    const double fontLength = Num(e.call(fn_string_length, glyphSet));
    ScriptValue codes = Text("");
    for (double i = 1; Le(i, length); ++i) {
        const CValue c = e.call(fn_string_char_at, text, i);
        for (double j = 0; Le(j, fontLength - 1); ++j) {
            // The scan goes on after a match, so the glyph set must hold each character only once,
            // or one letter would yield two codes.
            if (!Equal(e.call(fn_string_char_at, glyphSet, j + 1), c)) continue;
            // Padding keeps each code two digits wide: index 7 becomes "07", and index 12 goes
            // from "012" to "12". SpriteFontCode relies on that fixed width, which leaves room for
            // at most 100 glyphs.
            const ScriptValue padded = Text("0") + e.call(fn_string, j);
            codes = codes + e.script(vsl_Script_string_right, padded, 2);
        }
    }
    e[display_text] = codes;
    // Stops later End Steps from converting again. The codes are digits, which are themselves in
    // the glyph sets, so a second pass would encode them once more.
    e[wake_on] = 1;
}

// The counters alone decide the phase: `out_count` above 0 means arriving or holding, then
// `des_count` runs out, then `alpha` falls. With the spiral kind's values that is 51 steps of
// arrival (50 down to -1), 60 of hold, 49 of leave before the first fade step, and about 20 of
// fade.
void LifeCycle(Ev& e, const SpriteFontKind& kind) {
    if (Gt(e[out_count], 0)) {
        if (kind.whileShown != nullptr) kind.whileShown(e);
        if (Gt(e[wake_count], -1)) {
            e[wake_count] -= 1;
        } else {
            e[rot_count] -= 6;
            // While `not_end` is set the hold does not run out, yet `rot_count` keeps turning and
            // the shimmer keeps moving. The kind's flag is tested first because Create sets the
            // variable only for kinds that have it.
            if (!(kind.hasNotEnd && e[not_end])) e[out_count] -= 1;
        }
        return;
    }
    if (kind.whileLeaving != nullptr) kind.whileLeaving(e);
    // Falls on below -1, so the spiral's radius of 2 * `wake_count` grows again with the opposite
    // sign and the letters wind outward.
    e[wake_count] -= 1;
    e[des_count] -= 1;
    if (!Le(e[des_count], 0)) return;
    if (kind.beforeFade != nullptr) kind.beforeFade(e);
    e[alpha] -= 0.05;
    if (kind.afterFade != nullptr) kind.afterFade(e);
    // An `endAlpha` below 0 lengthens the fade: at 0.05 a step, -5 takes about 120 steps where 0
    // takes about 20, and the fade hooks run in each of them.
    if (Le(e[alpha], kind.endAlpha)) e.call(fn_instance_destroy);
}

// Holds a letter at its start while its delayed angle is still negative, and at rest once the
// angle passes 90, so one clock can serve letters that start at different times.
double Clamp90(double angle) {
    return std::max(0.0, std::min(90.0, angle));
}

} // namespace game::ui::sprite_font_text

namespace game::ui {

// The four objects, one row each: glyph set, sheet, base-layer offset,
// motion, hold, leave, entry clock, `up_mode` kept, `not_end` kept, the
// fade's end, and the banner's and the mask's hooks.
const SpriteFontKind kSpiralFont = {
    "1234567890abcdefghijklmnopqrstuvwxyz ", 294, 37, SpriteFontMotion::Spiral, 60, 50, 0, false, false, 0};
const SpriteFontKind kBannerFont = {"0123456789abcdefghijklmnopqrstuvwxyz'-+ ",
                                    295,
                                    40,
                                    SpriteFontMotion::FromCentre,
                                    60,
                                    50,
                                    2,
                                    false,
                                    true,
                                    0,
                                    BannerPiecesIn,
                                    BannerPiecesOut};
// The end value of -1 lets the leaving angle in SpriteFontLetters run to 240 degrees, where 0
// would stop it at 120. Letter i needs 90 + 15 * i, so 120 is enough up to letter 2 and 240 up to
// letter 10.
const SpriteFontKind kRowsFont = {
    "0123456789abcdefghijklmnopqrstuvwxyz'-+ ", 295, 40, SpriteFontMotion::Rows, 60, 50, 2, true, true, -1};
const SpriteFontKind kMaskedFont = {"0123456789abcdefghijklmnopqrstuvwxyz'-+ ",
                                    295,
                                    40,
                                    SpriteFontMotion::Masked,
                                    50,
                                    0,
                                    1,
                                    false,
                                    false,
                                    -5,
                                    nullptr,
                                    nullptr,
                                    MaskMeltStart,
                                    MaskMeltOn,
                                    MaskSound};

void SpriteFontCreate(Ev& e, const SpriteFontKind& kind) {
    using namespace game::ui::sprite_font_text;
    e[font] = Text(kind.font);
    e[display_text] = "";
    e[wake_on] = 0;
    e[wake_count] = 50;
    e[rot_count] = 0;
    e[out_count] = kind.outCount;
    e[des_count] = kind.desCount;
    e[alpha] = 1;
    e[start_x] = e[bv_x] - e.of(obj_gauge)[xx];
    e[start_y] = e[bv_y] - e.of(obj_gauge)[yy];
    // Kinds without a clock get none of these three variables here, so SpriteFontEndStep and
    // SpriteFontLetters test the same `wakeSpeed` before they read them.
    if (kind.wakeSpeed > 0) {
        e[color] = GaColour(e, 118, 231, 172);
        e[wake_count2] = 0;
        e[wake_speed] = kind.wakeSpeed;
    }
    if (kind.hasUpMode) e[up_mode] = 0;
    if (kind.hasNotEnd) e[not_end] = 0;
}

void SpriteFontEndStep(Ev& e, const SpriteFontKind& kind) {
    using namespace game::ui::sprite_font_text;
    if (!e[wake_on]) Convert(e);
    LifeCycle(e, kind);
    // Rebuilt from the stored offset, so a direct change to the position lasts only until here.
    // With an offset of 320, a corner moving from 100 to 150 takes x from 420 to 470.
    e[bv_x] = e.of(obj_gauge)[xx] + e[start_x];
    e[bv_y] = e.of(obj_gauge)[yy] + e[start_y];
    if (kind.wakeSpeed > 0) e[wake_count2] += e[wake_speed];
    if (kind.afterClock != nullptr) kind.afterClock(e);
}

double SpriteFontLetterCount(Ev& e) {
    using namespace game::ui::sprite_font_text;
    return Num(e.call(fn_string_length, e[display_text])) / 2;
}

double SpriteFontCode(Ev& e, double i) {
    using namespace game::ui::sprite_font_text;
    const ScriptValue text = e[display_text];
    // Character positions count from 1, so letter 3 is read from characters 7 and 8. The index
    // must be whole and below SpriteFontLetterCount.
    const ScriptValue pair =
        e.call(fn_string_char_at, text, 2 * i + 1) + e.call(fn_string_char_at, text, 2 * i + 2);
    return PuWholeNumber(e, pair);
}

void SpriteFontLetters(Ev& e, const SpriteFontKind& kind) {
    using namespace game::ui::sprite_font_text;
    const double length = Num(e.call(fn_string_length, e[display_text]));
    if (Le(length, 0)) return;
    const double n = length / 2;
    const double wake = e[wake_count], rot = e[rot_count];
    const double textAlpha = e[alpha];
    const bool masked = kind.motion == SpriteFontMotion::Masked;
    const double x = masked ? 128 : double(e[bv_x]);
    const double y = masked ? 128 : double(e[bv_y]);
    const double colour = kind.wakeSpeed > 0 ? e[color] : kPuWhite;
    const double clock = kind.wakeSpeed > 0 ? double(e[wake_count2]) : 0;
    const bool up = kind.hasUpMode && e[up_mode];
    double lastBase = 1;
    for (double i = 0; Lt(i, n); ++i) {
        const double code = SpriteFontCode(e, i);
        double dx = 0, dy = 0, base = 1;
        switch (kind.motion) {
        case SpriteFontMotion::Spiral: {
            // Neighbours sit 45 degrees apart on a circle of radius 2 * wake: 100 pixels at 50,
            // closing to 0, then 2 pixels at the hold's -1, where `rot` alone keeps them circling.
            const double phi = 45 * i + 8 * wake + rot;
            dx = sin360(e, phi) * 2 * wake;
            dy = cos360(e, phi) * 2 * wake;
            base = textAlpha;
            break;
        }
        case SpriteFontMotion::FromCentre: {
            // The delay grows with the distance from the middle, so the row opens outward. With n
            // = 10, letter 2 is 3 places off: it waits until the clock passes 15, starts 30 pixels
            // too far left, and drifts 96 pixels left as alpha falls to 0.
            const double theta = Clamp90(3 * clock - 15 * std::fabs(n / 2 - i));
            dx = -10 * (n / 2 - i) * cos360(e, theta) - 32 * (n / 2 - i) * (1 - textAlpha);
            dy = -32 + 32 * sin360(e, theta);
            base = textAlpha * sin360(e, theta);
            break;
        }
        case SpriteFontMotion::Rows: {
            double r;
            // Alpha stays at 1 until the first fade step, so it tells arrival from leave. Both
            // turn 6 degrees a step: 3 times a clock growing by 2, or 120 times the 0.05 drop.
            if (Ge(textAlpha, 1)) {
                const double theta = Clamp90(3 * clock - 15 * i);
                r = -32 + 32 * sin360(e, theta);
                base = sin360(e, theta);
            } else {
                const double theta = Clamp90(120 * (1 - textAlpha) - 15 * i);
                r = 32 - 32 * cos360(e, theta);
                base = cos360(e, theta);
            }
            dy = up ? -r : r;
            break;
        }
        case SpriteFontMotion::Masked:
            break;
        }
        const double left = kind.motion == SpriteFontMotion::Spiral ? x - 6 : x;
        // `length` counts digits, two per letter, so 12 * length / 4 is half the row's width at 12
        // pixels a letter: ten letters start 60 pixels left of the anchor.
        const double px = left - 12 * length / 4 + 12 * i + dx, py = y - 14 + dy;
        const double shimmer = sin360(e, 45 * i + 8 * wake + rot);
        GaSpriteExt(e, kind.sprite, code + kind.setSize, px, py, 1, 1, kPuWhite, base);
        GaSpriteExt(e, kind.sprite, code, px, py, 1, 1, colour, shimmer * base);
        lastBase = base;
    }
    // The last letter has the longest delay, so once it is gone the whole row is. The alpha test
    // is needed because its base is also 0 at the start of the arrival.
    if (kind.motion == SpriteFontMotion::Rows && Lt(textAlpha, 1) && Le(lastBase, 0))
        e.call(fn_instance_destroy);
}

} // namespace game::ui
