// The manual window's room picture: its black backdrop (the topic list
// brings its own), the page pictures drawn in the room (scale 1 or more)
// sliding in and out, the two frame bars that open with the window, the
// page arrows with their ripple, and the page counter and the title in the
// shimmering sprite font. The page text is the GUI layer's (manual_ob_text).
#include <cmath>
#include <string>

#include "game/system/game_values.h"
#include "game/ui/manual_ob.h"

namespace kk_manual_ob_draw {

using namespace vsl;
using namespace game::menus;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;

constexpr double kArrow = 260;
constexpr double kBar = 263;
constexpr double kGlyphs = 351;
constexpr double kShimmerR = 151, kShimmerG = 127, kShimmerB = 82;

double Sin360(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}
double Cos360(CInstance* self, CInstance* other, double degrees) {
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}

void PagePicture(CInstance* self, CInstance* other, int32_t index, double x, double y) {
    const manual::Page page = manual::LookUp(self, other, index);
    if (!Ge(page.scale, 1)) return;
    Call(self, other, game::scripts::fn_draw_sprite_ext, page.sprite, page.frame, Real(x), Real(y),
         Real(page.scale), Real(page.scale), Real(0), Real(kWhite), Get(self, mn_window_alpha));
}

// A page arrow: a fading triangle growing from its centre every 30 steps,
// then the arrow sprite.
void Arrow(CInstance* self, CInstance* other, double ax, double ay, const double (&angles)[3], double spriteX,
           double xscale) {
    const double anim = N(self, mn_anim), alpha = N(self, mn_window_alpha);
    const double phase = anim - std::floor(anim / 30) * 30;
    const double r = 4 + phase * 0.6;
    SetAlpha(self, other, (1 - phase * 0.0333333333333333) * alpha);
    double p[6];
    for (int32_t k = 0; k < 3; ++k) {
        p[2 * k] = ax + Sin360(self, other, angles[k]) * r;
        p[2 * k + 1] = ay + Cos360(self, other, angles[k]) * r;
    }
    Call(self, other, mf_draw_triangle, Real(p[0]), Real(p[1]), Real(p[2]), Real(p[3]), Real(p[4]),
         Real(p[5]), Real(0));
    SetAlpha(self, other, 1);
    Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kArrow), Real(std::trunc(anim * 0.5)),
         Real(spriteX), Real(ay + 1), Real(xscale), Real(1), Real(0), Real(kWhite), Real(alpha));
}

std::string FontOf(CInstance* self) {
    const ScriptValue v = Get(self, mn_font);
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// One character of the sprite font at (x, y): its base layer, then its
// shimmer. A character outside the font draws nothing.
void Glyph(CInstance* self, CInstance* other, const std::string& font, char c, double x, double y,
           double shimmer) {
    const double alpha = N(self, mn_window_alpha);
    const double size = static_cast<double>(font.size());
    const ScriptValue tint = Call(self, other, game::scripts::fn_make_colour_rgb, Real(kShimmerR),
                                  Real(kShimmerG), Real(kShimmerB));
    for (size_t j = 0; j < font.size(); ++j) {
        if (font[j] != c) continue;
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kGlyphs),
             Real(static_cast<double>(j) + size), Real(x), Real(y), Real(1), Real(1), Real(0), Real(kWhite),
             Real(alpha));
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kGlyphs), Real(static_cast<double>(j)),
             Real(x), Real(y), Real(1), Real(1), Real(0), tint, Real(shimmer * alpha));
    }
}

std::string Plain(CInstance* self, CInstance* other, double x) {
    const ScriptValue v = Call(self, other, game::scripts::fn_string, Real(x));
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// "n/N", right-aligned at cx + 246, its shimmer running right to left.
void Counter(CInstance* self, CInstance* other, double cx, double cy) {
    const std::string font = FontOf(self);
    const double n = N(self, mn_select_B) + 1, total = game::ArrayLength(Get(self, mn_set_manual_num));
    const std::string text = Plain(self, other, n) + "/" + Plain(self, other, total);
    const double anim = N(self, mn_anim);
    for (size_t k = 0; k < text.size(); ++k) {
        const size_t i = text.size() - k; // 1-based position
        const double s = 0.5 + 0.5 * Sin360(self, other, 45.0 * static_cast<double>(i) - 15 * anim);
        Glyph(self, other, font, text[i - 1], cx + 246 - 10.0 * static_cast<double>(k), cy - 122, s);
    }
}

// "how to play", centred, its shimmer running left to right.
void Title(CInstance* self, CInstance* other, double cx, double cy) {
    const std::string font = FontOf(self);
    const std::string text = "how to play";
    const double anim = N(self, mn_anim), L = static_cast<double>(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const double s = 0.5 + 0.5 * Sin360(self, other, 45.0 * static_cast<double>(i) + 15 * anim);
        Glyph(self, other, font, text[i], cx - 5 * L + 10.0 * static_cast<double>(i), cy - 122, s);
    }
}

void Bars(CInstance* self, CInstance* other, double cx, double cy) {
    const double alpha = N(self, mn_window_alpha), w = 128 + 128 * alpha;
    game::RunScript(vsl_Script_draw_nineslice_ext, self, other, Real(kBar), Real(cx - w), Real(cy - 109),
                    Real(cx + w), Real(cy - 95), Real(1), Real(alpha));
    game::RunScript(vsl_Script_draw_nineslice_ext, self, other, Real(kBar), Real(cx - w), Real(cy + 47),
                    Real(cx + w), Real(cy + 61), Real(0), Real(alpha));
}

} // namespace kk_manual_ob_draw

// The window in the room, placed from the view's centre.
void vsl_Object_manual_ob_Draw_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_ob_Draw_0");
    using namespace kk_manual_ob_draw;
    const double cx = ViewX(self, other) + 320, cy = ViewY(self, other) + 180;
    const double slide = manual::Slide(self), select = N(self, mn_select_B);
    const double count = game::ArrayLength(Get(self, mn_set_manual_num));
    if (!game::scripts::Exists(self, obj_manual_launcher)) {
        SetAlpha(self, other, N(self, mn_black_slid_alpha));
        SetColour(self, other, 0);
        FillRect(self, other, cx - 325, cy - 185, cx + 325, cy + 185);
        SetColour(self, other, kWhite);
        SetAlpha(self, other, 1);
    }
    const int32_t b = static_cast<int32_t>(select);
    PagePicture(self, other, b, cx + 32 * slide, cy - 24);
    if (Gt(select, 0)) PagePicture(self, other, b - 1, cx + 32 * slide - 640, cy - 24);
    if (Gt(count, select + 1)) PagePicture(self, other, b + 1, cx + 32 * slide + 640, cy - 24);
    Bars(self, other, cx, cy);
    if (Gt(select, 0)) Arrow(self, other, cx - 254, cy - 25, {-90, 30, 150}, cx - 254, 1);
    if (Lt(select, count - 1)) Arrow(self, other, cx + 252, cy - 25, {90, 210, 330}, cx + 254, -1);
    Counter(self, other, cx, cy);
    Title(self, other, cx, cy);
    SetAlpha(self, other, 1);
}
