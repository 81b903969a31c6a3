// The manual window's room picture: its black backdrop (the topic list
// brings its own), the page pictures drawn in the room (scale 1 or more)
// sliding in and out, the two frame bars that open with the window, the
// page arrows with their ripple, and the page counter and the title in the
// shimmering sprite font. The page text is the GUI layer's (manual_ob_text).
#include <cmath>
#include <string>

#include "game/system/game_values.h"
#include "game/ui/manual_ob.h"
#include "game/system/scripts.h"

namespace game::ui::manual_ob_draw {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kArrow = 260;
constexpr double kBar = 263;
constexpr double kGlyphs = 351;
constexpr double kShimmerR = 151, kShimmerG = 127, kShimmerB = 82;

void PagePicture(Ev& e, int32_t index, double x, double y) {
    const manual_pages::Page page = manual_pages::LookUp(e, index);
    if (!Ge(page.scale, 1)) return;
    e.call(game::scripts::fn_draw_sprite_ext, page.sprite, page.frame, x, y, page.scale, page.scale, 0,
           kWhite, e[window_alpha]);
}

// A page arrow: a fading triangle growing from its centre every 30 steps,
// then the arrow sprite.
void Arrow(Ev& e, double ax, double ay, const double (&angles)[3], double spriteX, double xscale) {
    const double frames = e[anim], alpha = e[window_alpha];
    const double phase = frames - std::floor(frames / 30) * 30;
    const double r = 4 + phase * 0.6;
    SetAlpha(e, (1 - phase * 0.0333333333333333) * alpha);
    double p[6];
    for (int32_t k = 0; k < 3; ++k) {
        p[2 * k] = ax + sin360(e, angles[k]) * r;
        p[2 * k + 1] = ay + cos360(e, angles[k]) * r;
    }
    e.call(fn_draw_triangle, p[0], p[1], p[2], p[3], p[4], p[5], 0);
    SetAlpha(e, 1);
    e.call(game::scripts::fn_draw_sprite_ext, kArrow, std::trunc(frames * 0.5), spriteX, ay + 1, xscale, 1, 0,
           kWhite, alpha);
}

std::string FontOf(Ev& e) {
    const ScriptValue v = e[font];
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// One character of the sprite font at (x, y): its base layer, then its
// shimmer. A character outside the font draws nothing.
void Glyph(Ev& e, const std::string& font, char c, double x, double y, double shimmer) {
    const double alpha = e[window_alpha];
    const double size = static_cast<double>(font.size());
    const CValue tint = e.call(game::scripts::fn_make_colour_rgb, kShimmerR, kShimmerG, kShimmerB);
    for (size_t j = 0; j < font.size(); ++j) {
        if (font[j] != c) continue;
        e.call(game::scripts::fn_draw_sprite_ext, kGlyphs, static_cast<double>(j) + size, x, y, 1, 1, 0,
               kWhite, alpha);
        e.call(game::scripts::fn_draw_sprite_ext, kGlyphs, static_cast<double>(j), x, y, 1, 1, 0, tint,
               shimmer * alpha);
    }
}

std::string Plain(Ev& e, double x) {
    const CValue v = e.call(game::scripts::fn_string, x);
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// "n/N", right-aligned at cx + 246, its shimmer running right to left.
void Counter(Ev& e, double cx, double cy) {
    const std::string font = FontOf(e);
    const double n = e[select_B] + 1, total = game::ArrayLength(e[set_manual_num]);
    const std::string text = Plain(e, n) + "/" + Plain(e, total);
    const double frames = e[anim];
    for (size_t k = 0; k < text.size(); ++k) {
        const size_t i = text.size() - k; // 1-based position
        const double s = 0.5 + 0.5 * sin360(e, 45.0 * static_cast<double>(i) - 15 * frames);
        Glyph(e, font, text[i - 1], cx + 246 - 10.0 * static_cast<double>(k), cy - 122, s);
    }
}

// "how to play", centred, its shimmer running left to right.
void Title(Ev& e, double cx, double cy) {
    const std::string font = FontOf(e);
    const std::string text = "how to play";
    const double frames = e[anim], L = static_cast<double>(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const double s = 0.5 + 0.5 * sin360(e, 45.0 * static_cast<double>(i) + 15 * frames);
        Glyph(e, font, text[i], cx - 5 * L + 10.0 * static_cast<double>(i), cy - 122, s);
    }
}

void Bars(Ev& e, double cx, double cy) {
    const double alpha = e[window_alpha], w = 128 + 128 * alpha;
    e.script(vsl_Script_draw_nineslice_ext, kBar, cx - w, cy - 109, cx + w, cy - 95, 1, alpha);
    e.script(vsl_Script_draw_nineslice_ext, kBar, cx - w, cy + 47, cx + w, cy + 61, 0, alpha);
}

// The window in the room, placed from the view's centre.
extern "C" void vsl_Object_manual_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double cx = ViewX(e) + 320, cy = ViewY(e) + 180;
    const double slide = manual_pages::Slide(e), select = e[select_B];
    const double count = game::ArrayLength(e[set_manual_num]);
    if (!game::scripts::Exists(self, obj_manual_launcher)) {
        SetAlpha(e, e[black_slid_alpha]);
        SetColour(e, 0);
        FillRect(e, cx - 325, cy - 185, cx + 325, cy + 185);
        SetColour(e, kWhite);
        SetAlpha(e, 1);
    }
    const int32_t b = static_cast<int32_t>(select);
    PagePicture(e, b, cx + 32 * slide, cy - 24);
    if (Gt(select, 0)) PagePicture(e, b - 1, cx + 32 * slide - 640, cy - 24);
    if (Gt(count, select + 1)) PagePicture(e, b + 1, cx + 32 * slide + 640, cy - 24);
    Bars(e, cx, cy);
    if (Gt(select, 0)) Arrow(e, cx - 254, cy - 25, {-90, 30, 150}, cx - 254, 1);
    if (Lt(select, count - 1)) Arrow(e, cx + 252, cy - 25, {90, 210, 330}, cx + 254, -1);
    Counter(e, cx, cy);
    Title(e, cx, cy);
    SetAlpha(e, 1);
}

} // namespace game::ui::manual_ob_draw
