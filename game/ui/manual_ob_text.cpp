// The manual window's page text in the GUI layer: the current page and its
// two neighbours, sliding with the pictures and cross-fading during a turn.
// The text is laid out a character at a time at half size, centred on its
// widest line; an action token ("[Jump]" and the others of `global.inst_b`)
// becomes the glyph of the key or pad button bound to that action and
// always takes 26 pixels, so switching between keyboard and pad never moves
// the text. Pictures smaller than full size are drawn here, not in the room.
#include <cmath>
#include <string>
#include <vector>

#include "game/frontend/frontend_cells.h"
#include "game/input/glyphs.h"
#include "game/system/game_values.h"
#include "game/ui/manual_ob.h"
#include "game/system/scripts.h"

namespace game::ui::manual_ob_text {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kTokenAdvance = 26;
constexpr double kTextTop = 252;

std::string TextOf(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// Bytes of the UTF-8 character that starts `text` (1 for a broken byte).
size_t CharBytes(const std::string& text) {
    if (text.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return n > text.size() ? text.size() : n;
}

size_t CharCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Drops the first `chars` characters.
std::string Drop(std::string text, size_t chars) {
    for (size_t k = 0; k < chars && !text.empty(); ++k)
        text.erase(0, CharBytes(text));
    return text;
}

// What the page's layout works with beside the window's context: the input
// manager and the page tokens.
struct Layout {
    CInstance* task;
    std::vector<std::string> tokens;
    double lineHalf = 0; // half the height of one line
};

// One pass over the page text: pass 0 measures the widest line into `w`,
// pass 1 draws from the block's corner.
void Pass(Ev& e, const Layout& layout, const std::string& page, bool draw, double x0, double y0, double& w) {
    std::string text = page;
    std::string once = page;
    const size_t brk = once.find('\n');
    if (brk != std::string::npos) once.erase(brk, 1);
    const size_t iterations = CharCount(once) + 1;
    double px = 0, py = 0;
    for (size_t it = 0; it < iterations; ++it) {
        const std::string c = text.substr(0, CharBytes(text));
        size_t step = 1;
        int32_t token = -1;
        double advance = Num(e.call(fn_string_width, Text(c.c_str()))) / 2;
        for (size_t m = 0; m < layout.tokens.size(); ++m)
            if (!layout.tokens[m].empty() &&
                text.compare(0, layout.tokens[m].size(), layout.tokens[m]) == 0) {
                token = static_cast<int32_t>(m);
                step = layout.tokens[m].size();
                advance = kTokenAdvance;
            }
        if (draw) {
            const double x = x0 + px, y = y0 + py;
            if (token < 0) {
                e.call(fn_draw_text_transformed, x, y, Text(c.c_str()), 0.5, 0.5, 0);
            } else if (layout.task != nullptr && Lt(at(layout.task)[xinput], 0)) {
                glyphs::DrawKeyGlyph(e.self, e.other, layout.task, at(layout.task)[key][token + 4],
                                     at(layout.task)[keychar][token + 4], x, y - 3);
            } else if (layout.task != nullptr) {
                glyphs::DrawPadGlyph(e.self, e.other, layout.task, pnx, at(layout.task)[extra_font],
                                     at(layout.task)[button][token], x, y - 3);
            }
        }
        px += advance;
        if (!draw && w < px) w = px;
        text = Drop(text, step);
        if (!text.empty() && text[0] == '\n') {
            px = 0;
            py += layout.lineHalf;
        }
    }
}

// The three page slots (previous, current, next) with their alphas, texts
// and small pictures.
extern "C" void vsl_Object_manual_ob_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_halign, 0);
    e.call(fn_draw_set_font, global[font5x]);
    Layout layout{game::frontend::InputTask(e), {}, 0};
    const ScriptValue tokens = global[inst_b];
    for (int32_t m = 0; m < game::ArrayLength(tokens); ++m)
        layout.tokens.push_back(TextOf(global[inst_b][m]));
    layout.lineHalf = Num(e.call(fn_string_height, "\n")) / 2;
    const double select = e[select_B], alpha = e[window_alpha];
    const double slide = manual_pages::Slide(e), d = std::fabs(slide);
    const double count = game::ArrayLength(e[set_manual_num]);
    for (int32_t S = 0; S < 3; ++S) {
        bool shown = true;
        if (S == 1) {
            SetAlpha(e, (1 - 0.1 * d) * alpha);
        } else {
            SetAlpha(e, 0.1 * d * alpha);
            shown = S == 0 ? Gt(select, 0) : Gt(count, select + 1);
        }
        if (!shown) continue;
        const manual_pages::Page page = manual_pages::LookUp(e, static_cast<int32_t>(select) - 1 + S);
        const double marker = e[manual][static_cast<int32_t>(page.topic)];
        const std::string text = TextOf(TextLine(marker + 2 + page.page));
        double w = 0;
        Pass(e, layout, text, false, 0, 0, w);
        Pass(e, layout, text, true, 320 - w / 2 + 32 * slide - 640 + 640 * S, kTextTop, w);
        if (Lt(page.scale, 1))
            e.call(game::scripts::fn_draw_sprite_ext, page.sprite, page.frame,
                   320 + 32 * slide - 640 + 640 * S, 180 - 24, page.scale, page.scale, 0, kWhite, alpha);
    }
    SetAlpha(e, 1);
}

} // namespace game::ui::manual_ob_text
