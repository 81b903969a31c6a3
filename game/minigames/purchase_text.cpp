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

using namespace game::scripts;
using namespace game::minigames;

constexpr double kLeft = 0, kCentre = 1, kRight = 2;

struct Layer {
    CInstance* self;
    CInstance* other;
    double cx, cy;
};

void Write(const Layer& l, double x, double y, const ScriptValue& text) {
    Call(l.self, l.other, fn_draw_text_transformed, Real(x), Real(y), text, Real(0.5), Real(0.5), Real(0));
}
void Align(const Layer& l, double alignment) {
    Call(l.self, l.other, fn_draw_set_halign, Real(alignment));
}
void Alpha(const Layer& l, double alpha) {
    Call(l.self, l.other, fn_draw_set_alpha, Real(alpha));
}
// Line k of the shop's text section.
ScriptValue Section(const Layer& l, double k) {
    return ShopLine(ShopNum(l.self, txt_num0) + k);
}
// Row i of one of the Draw event's text lists ("" past its end).
ScriptValue Row(const Layer& l, const VarCell& list, int32_t i) {
    if (i >= ShopLength(l.self, l.other, Get(l.self, list))) return Text("");
    return Get(l.self, list, i);
}

// The rows, then the description or the quantity, then gold and price; in
// a confirmation the rows sit at position 3.6 and the gold panel 42 px lower.
void Panel(const Layer& l, bool buying, bool confirm, double shift) {
    Alpha(l, ShopNum(l.self, cursor_alpha));
    const int32_t rows = ShopLength(l.self, l.other, Get(l.self, txt_array));
    for (int32_t i = 0; i < rows; ++i) {
        const double y = l.cy - 80 + 15 * (confirm ? 3.6 : i);
        Align(l, kLeft);
        Write(l, l.cx - 133, y, Row(l, txt_array, i));
        Write(l, l.cx - 15, y, Row(l, txt_array_status, i));
        Align(l, kRight);
        Write(l, l.cx + 167, y, Row(l, txt_array_kakaku, i));
    }
    Align(l, kLeft);
    if (!confirm)
        Write(l, l.cx - 163, l.cy + 49, Get(l.self, txt_setsumei));
    else if (buying)
        Write(l, l.cx - 164, l.cy - 101 + shift, Get(l.self, txt_cosuu));
    Write(l, l.cx + 36, l.cy - 101 + shift, Section(l, 7));
    Write(l, l.cx + 36, l.cy - 122 + shift, Section(l, 6));
    Align(l, kRight);
    Write(l, l.cx + 166, l.cy - 122 + shift, GetGlobal(gold));
    Write(l, l.cx + 166, l.cy - 101 + shift, Get(l.self, purchase_price));
}

// The shop's texts: the menu choices, the answers of a confirmation, the
// rows with their stats and prices, the description or the quantity, the
// gold and the price.
extern "C" void vsl_Object_purchase_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_x] = 0;
    e[bv_y] = 0;
    const Layer l{self, other, e[bv_x] + 320, e[bv_y] + 180};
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
