// The sprite-font text engine (see sprite_font_text.h).
#include "game/ui/sprite_font_text.h"

#include <algorithm>
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"

namespace game::ui {

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

// The text as glyph codes: two digits for each character of the set, in
// order; characters outside the set add nothing.
void SfConvert(CInstance* self, CInstance* other) {
    const ScriptValue text = Get(self, pu_display_text);
    const ScriptValue font = Get(self, pu_font);
    const double length = Num(Call(self, other, fn_string_length, text));
    const double fontLength = Num(Call(self, other, fn_string_length, font));
    ScriptValue codes = Text("");
    for (double i = 1; Le(i, length); ++i) {
        const ScriptValue c = Call(self, other, puf_string_char_at, text, Real(i));
        for (double j = 0; Le(j, fontLength - 1); ++j) {
            if (!Equal(Call(self, other, puf_string_char_at, font, Real(j + 1)), c)) continue;
            const ScriptValue padded = Text("0") + Call(self, other, fn_string, Real(j));
            codes = codes + game::RunScript(vsl_Script_string_right, self, other, padded, Real(2));
        }
    }
    Set(self, pu_display_text, codes);
    FxPut(self, pu_wake_on, 1);
}

void SfLifeCycle(CInstance* self, CInstance* other, const SpriteFontKind& kind) {
    if (Gt(FxGet(self, pu_out_count), 0)) {
        if (kind.whileShown != nullptr) kind.whileShown(self, other);
        if (Gt(FxGet(self, pu_wake_count), -1)) {
            FxAdd(self, pu_wake_count, -1);
        } else {
            FxAdd(self, pu_rot_count, -6);
            if (!(kind.hasNotEnd && Truthy(Get(self, pu_not_end)))) FxAdd(self, pu_out_count, -1);
        }
        return;
    }
    if (kind.whileLeaving != nullptr) kind.whileLeaving(self, other);
    FxAdd(self, pu_wake_count, -1);
    FxAdd(self, pu_des_count, -1);
    if (!Le(FxGet(self, pu_des_count), 0)) return;
    if (kind.beforeFade != nullptr) kind.beforeFade(self, other);
    FxAdd(self, pu_alpha, -0.05);
    if (kind.afterFade != nullptr) kind.afterFade(self, other);
    if (Le(FxGet(self, pu_alpha), kind.endAlpha)) FxDestroy(self, other);
}

double SfClamp90(double angle) {
    return std::max(0.0, std::min(90.0, angle));
}

} // namespace

void SpriteFontCreate(CInstance* self, CInstance* other, const SpriteFontKind& kind) {
    Set(self, pu_font, Text(kind.font));
    Set(self, pu_display_text, Text(""));
    FxPut(self, pu_wake_on, 0);
    FxPut(self, pu_wake_count, 50);
    FxPut(self, pu_rot_count, 0);
    FxPut(self, pu_out_count, kind.outCount);
    FxPut(self, pu_des_count, kind.desCount);
    FxPut(self, pu_alpha, 1);
    FxPut(self, pu_start_x, FxGet(self, bv_x) - NumOf(self, obj_gauge, puo_xx));
    FxPut(self, pu_start_y, FxGet(self, bv_y) - NumOf(self, obj_gauge, puo_yy));
    if (kind.wakeSpeed > 0) {
        FxPut(self, pu_color, GaColour(self, 118, 231, 172));
        FxPut(self, pu_wake_count2, 0);
        FxPut(self, pu_wake_speed, kind.wakeSpeed);
    }
    if (kind.hasUpMode) FxPut(self, pu_up_mode, 0);
    if (kind.hasNotEnd) FxPut(self, pu_not_end, 0);
}

void SpriteFontEndStep(CInstance* self, CInstance* other, const SpriteFontKind& kind) {
    if (!Truthy(Get(self, pu_wake_on))) SfConvert(self, other);
    SfLifeCycle(self, other, kind);
    FxPut(self, bv_x, NumOf(self, obj_gauge, puo_xx) + FxGet(self, pu_start_x));
    FxPut(self, bv_y, NumOf(self, obj_gauge, puo_yy) + FxGet(self, pu_start_y));
    if (kind.wakeSpeed > 0) FxAdd(self, pu_wake_count2, FxGet(self, pu_wake_speed));
    if (kind.afterClock != nullptr) kind.afterClock(self, other);
}

double SpriteFontLetterCount(CInstance* self, CInstance* other) {
    return Num(Call(self, other, fn_string_length, Get(self, pu_display_text))) / 2;
}

double SpriteFontCode(CInstance* self, CInstance* other, double i) {
    const ScriptValue text = Get(self, pu_display_text);
    const ScriptValue pair = Call(self, other, puf_string_char_at, text, Real(2 * i + 1)) +
                             Call(self, other, puf_string_char_at, text, Real(2 * i + 2));
    return PuWholeNumber(self, other, pair);
}

void SpriteFontLetters(CInstance* self, CInstance* other, const SpriteFontKind& kind) {
    const double length = Num(Call(self, other, fn_string_length, Get(self, pu_display_text)));
    if (Le(length, 0)) return;
    const double n = length / 2;
    const double wake = FxGet(self, pu_wake_count), rot = FxGet(self, pu_rot_count);
    const double alpha = FxGet(self, pu_alpha);
    const bool masked = kind.motion == SpriteFontMotion::Masked;
    const double x = masked ? 128 : FxGet(self, bv_x);
    const double y = masked ? 128 : FxGet(self, bv_y);
    const double colour = kind.wakeSpeed > 0 ? FxGet(self, pu_color) : kPuWhite;
    const double clock = kind.wakeSpeed > 0 ? FxGet(self, pu_wake_count2) : 0;
    const bool up = kind.hasUpMode && Truthy(Get(self, pu_up_mode));
    double lastBase = 1;
    for (double i = 0; Lt(i, n); ++i) {
        const double code = SpriteFontCode(self, other, i);
        double dx = 0, dy = 0, base = 1;
        switch (kind.motion) {
        case SpriteFontMotion::Spiral: {
            const double phi = 45 * i + 8 * wake + rot;
            dx = FxSin360(self, other, phi) * 2 * wake;
            dy = FxCos360(self, other, phi) * 2 * wake;
            base = alpha;
            break;
        }
        case SpriteFontMotion::FromCentre: {
            const double theta = SfClamp90(3 * clock - 15 * std::fabs(n / 2 - i));
            dx = -10 * (n / 2 - i) * FxCos360(self, other, theta) - 32 * (n / 2 - i) * (1 - alpha);
            dy = -32 + 32 * FxSin360(self, other, theta);
            base = alpha * FxSin360(self, other, theta);
            break;
        }
        case SpriteFontMotion::Rows: {
            double r;
            if (Ge(alpha, 1)) {
                const double theta = SfClamp90(3 * clock - 15 * i);
                r = -32 + 32 * FxSin360(self, other, theta);
                base = FxSin360(self, other, theta);
            } else {
                const double theta = SfClamp90(120 * (1 - alpha) - 15 * i);
                r = 32 - 32 * FxCos360(self, other, theta);
                base = FxCos360(self, other, theta);
            }
            dy = up ? -r : r;
            break;
        }
        case SpriteFontMotion::Masked:
            break;
        }
        const double left = kind.motion == SpriteFontMotion::Spiral ? x - 6 : x;
        const double px = left - 12 * length / 4 + 12 * i + dx, py = y - 14 + dy;
        const double shimmer = FxSin360(self, other, 45 * i + 8 * wake + rot);
        GaSpriteExt(self, kind.sprite, code + kind.setSize, px, py, 1, 1, kPuWhite, base);
        GaSpriteExt(self, kind.sprite, code, px, py, 1, 1, colour, shimmer * base);
        lastBase = base;
    }
    if (kind.motion == SpriteFontMotion::Rows && Lt(alpha, 1) && Le(lastBase, 0)) FxDestroy(self, other);
}

} // namespace game::ui
