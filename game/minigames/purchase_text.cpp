// The shop's text layer (Draw GUI Begin): every text of the shop at half
// size over the window that the Draw event painted, placed around the GUI
// layer's centre (320, 180). The top menu's two choices are in the large
// sprite font, everything else in the small one. The rows, the description
// and the quantity are the texts the Draw event made this frame.
#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/purchase.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::purchase_text {

constexpr double kLeft = 0, kCentre = 1, kRight = 2;

// Line k of the shop's text section.
ScriptValue Section(TextLayer& e, double k) {
    return Line(e[txt_num0] + k);
}
// Row i of one of the Draw event's text lists ("" past its end).
ScriptValue Row(TextLayer& e, const VarCell& list, int32_t i) {
    if (i >= Length(e, e[list])) return Text("");
    return e[list][i];
}

// The rows, then the description or the quantity, then gold and price; in
// a confirmation the rows sit at position 3.6 and the gold panel 42 px lower.
void Panel(TextLayer& e, bool buying, bool confirm, double shift) {
    LayerAlpha(e, e[cursor_alpha]);
    const int32_t rows = Length(e, e[txt_array]);
    for (int32_t i = 0; i < rows; ++i) {
        const double y = e.cy - 80 + 15 * (confirm ? 3.6 : i);
        LayerAlign(e, kLeft);
        LayerWrite(e, e.cx - 133, y, Row(e, txt_array, i));
        LayerWrite(e, e.cx - 15, y, Row(e, txt_array_status, i));
        LayerAlign(e, kRight);
        LayerWrite(e, e.cx + 167, y, Row(e, txt_array_kakaku, i));
    }
    LayerAlign(e, kLeft);
    if (!confirm)
        LayerWrite(e, e.cx - 163, e.cy + 49, e[txt_setsumei]);
    else if (buying)
        LayerWrite(e, e.cx - 164, e.cy - 101 + shift, e[txt_cosuu]);
    LayerWrite(e, e.cx + 36, e.cy - 101 + shift, Section(e, 7));
    LayerWrite(e, e.cx + 36, e.cy - 122 + shift, Section(e, 6));
    LayerAlign(e, kRight);
    LayerWrite(e, e.cx + 166, e.cy - 122 + shift, global[gold]);
    LayerWrite(e, e.cx + 166, e.cy - 101 + shift, e[purchase_price]);
}

// The shop's texts: the menu choices, the answers of a confirmation, the
// rows with their stats and prices, the description or the quantity, the
// gold and the price.
extern "C" void vsl_Object_purchase_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_x] = 0;
    e[bv_y] = 0;
    TextLayer l{{self, other}, e[bv_x] + 320, e[bv_y] + 180};
    const double screen = e[purchase_temp];
    const double fade = e[cursor_alpha];
    e.line(2);
    e.call(fn_draw_set_font, global[font5x]);
    if (Eq(screen, 0)) {
        LayerAlign(l, kCentre);
        LayerAlpha(l, fade);
        LayerWrite(l, l.cx - 86, l.cy - 6, Section(l, 1));
        LayerWrite(l, l.cx + 86, l.cy - 6, Section(l, 2));
        LayerAlpha(l, 1);
    }
    e.line(3);
    e.call(fn_draw_set_font, global[font0x]);
    bool confirm = false;
    double shift = 0;
    if (Ge(screen, 1)) {
        if (Gt(screen, 2)) {
            LayerAlign(l, kCentre);
            LayerAlpha(l, fade);
            LayerWrite(l, l.cx - 86, l.cy + 16, Section(l, screen - 2));
            LayerWrite(l, l.cx + 86, l.cy + 16, Section(l, 3));
            LayerAlpha(l, 1);
            shift = 42;
            confirm = true;
        }
        if (Eq(screen, 1) || Eq(screen, 3)) Panel(l, true, confirm, shift);
        if (Eq(screen, 2) || Eq(screen, 4)) Panel(l, false, confirm, shift);
    }
}

} // namespace game::minigames::purchase_text
