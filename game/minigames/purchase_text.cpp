// The shop's text layer (Draw GUI Begin): every text of the shop at half
// size over the window that the Draw event painted, placed around the GUI
// layer's centre (320, 180). The top menu's two choices are in the large
// sprite font, everything else in the small one. The rows, the description
// and the quantity are the texts the Draw event made this frame.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/minigames/purchase.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::purchase_text {

constexpr double kLeft = 0, kCentre = 1, kRight = 2;

// The event's context and the layer's centre.
struct Layer : Ev {
    double cx, cy;
};

void Write(Layer& e, double x, double y, const ScriptValue& text) {
    e.call(fn_draw_text_transformed, x, y, text, 0.5, 0.5, 0);
}
void Align(Layer& e, double alignment) {
    e.call(fn_draw_set_halign, alignment);
}
void Alpha(Layer& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}
// Line k of the shop's text section.
ScriptValue Section(Layer& e, double k) {
    return Line(e[txt_num0] + k);
}
// Row i of one of the Draw event's text lists ("" past its end).
ScriptValue Row(Layer& e, const VarCell& list, int32_t i) {
    if (i >= Length(e, e[list])) return Text("");
    return e[list][i];
}

// The rows, then the description or the quantity, then gold and price; in
// a confirmation the rows sit at position 3.6 and the gold panel 42 px lower.
void Panel(Layer& e, bool buying, bool confirm, double shift) {
    Alpha(e, e[cursor_alpha]);
    const int32_t rows = Length(e, e[txt_array]);
    for (int32_t i = 0; i < rows; ++i) {
        const double y = e.cy - 80 + 15 * (confirm ? 3.6 : i);
        Align(e, kLeft);
        Write(e, e.cx - 133, y, Row(e, txt_array, i));
        Write(e, e.cx - 15, y, Row(e, txt_array_status, i));
        Align(e, kRight);
        Write(e, e.cx + 167, y, Row(e, txt_array_kakaku, i));
    }
    Align(e, kLeft);
    if (!confirm)
        Write(e, e.cx - 163, e.cy + 49, e[txt_setsumei]);
    else if (buying)
        Write(e, e.cx - 164, e.cy - 101 + shift, e[txt_cosuu]);
    Write(e, e.cx + 36, e.cy - 101 + shift, Section(e, 7));
    Write(e, e.cx + 36, e.cy - 122 + shift, Section(e, 6));
    Align(e, kRight);
    Write(e, e.cx + 166, e.cy - 122 + shift, global[gold]);
    Write(e, e.cx + 166, e.cy - 101 + shift, e[purchase_price]);
}

// The shop's texts: the menu choices, the answers of a confirmation, the
// rows with their stats and prices, the description or the quantity, the
// gold and the price.
extern "C" void vsl_Object_purchase_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_x] = 0;
    e[bv_y] = 0;
    Layer l{{self, other}, e[bv_x] + 320, e[bv_y] + 180};
    const double screen = e[purchase_temp];
    const double fade = e[cursor_alpha];
    e.line(2);
    e.call(fn_draw_set_font, global[font5x]);
    if (Eq(screen, 0)) {
        Align(l, kCentre);
        Alpha(l, fade);
        Write(l, l.cx - 86, l.cy - 6, Section(l, 1));
        Write(l, l.cx + 86, l.cy - 6, Section(l, 2));
        Alpha(l, 1);
    }
    e.line(3);
    e.call(fn_draw_set_font, global[font0x]);
    bool confirm = false;
    double shift = 0;
    if (Ge(screen, 1)) {
        if (Gt(screen, 2)) {
            Align(l, kCentre);
            Alpha(l, fade);
            Write(l, l.cx - 86, l.cy + 16, Section(l, screen - 2));
            Write(l, l.cx + 86, l.cy + 16, Section(l, 3));
            Alpha(l, 1);
            shift = 42;
            confirm = true;
        }
        if (Eq(screen, 1) || Eq(screen, 3)) Panel(l, true, confirm, shift);
        if (Eq(screen, 2) || Eq(screen, 4)) Panel(l, false, confirm, shift);
    }
}

} // namespace game::minigames::purchase_text
