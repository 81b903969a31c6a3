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
ScriptValue Section(Ev& e, double k) {
    return Line(e[txt_num0] + k);
}
// Row i of one of the Draw event's text lists ("" past its end).
ScriptValue Row(Ev& e, const VarCell& list, int32_t i) {
    if (i >= Length(e, e[list])) return Text("");
    return e[list][i];
}

// The rows, then the description or the quantity, then gold and price; in
// a confirmation the rows sit at position 3.6 and the gold panel 42 px lower.
void Panel(Ev& e, const TextLayer& l, bool buying, bool confirm, double shift) {
    LayerAlpha(e, e[cursor_alpha]);
    const int32_t rows = Length(e, e[txt_array]);
    for (int32_t i = 0; i < rows; ++i) {
        const double y = l.cy - 80 + 15 * (confirm ? 3.6 : i);
        LayerAlign(e, kLeft);
        LayerWrite(e, l.cx - 133, y, Row(e, txt_array, i));
        LayerWrite(e, l.cx - 15, y, Row(e, txt_array_status, i));
        LayerAlign(e, kRight);
        LayerWrite(e, l.cx + 167, y, Row(e, txt_array_kakaku, i));
    }
    LayerAlign(e, kLeft);
    if (!confirm)
        LayerWrite(e, l.cx - 163, l.cy + 49, e[txt_setsumei]);
    else if (buying)
        LayerWrite(e, l.cx - 164, l.cy - 101 + shift, e[txt_cosuu]);
    LayerWrite(e, l.cx + 36, l.cy - 101 + shift, Section(e, 7));
    LayerWrite(e, l.cx + 36, l.cy - 122 + shift, Section(e, 6));
    LayerAlign(e, kRight);
    LayerWrite(e, l.cx + 166, l.cy - 122 + shift, global[gold]);
    LayerWrite(e, l.cx + 166, l.cy - 101 + shift, e[purchase_price]);
}

// The shop's texts: the menu choices, the answers of a confirmation, the
// rows with their stats and prices, the description or the quantity, the
// gold and the price.
extern "C" void vsl_Object_purchase_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_x] = 0;
    e[bv_y] = 0;
    const TextLayer l{e[bv_x] + 320, e[bv_y] + 180};
    const double screen = e[purchase_temp];
    const double fade = e[cursor_alpha];
    e.line(2);
    e.call(fn_draw_set_font, global[font5x]);
    if (Eq(screen, 0)) {
        LayerAlign(e, kCentre);
        LayerAlpha(e, fade);
        LayerWrite(e, l.cx - 86, l.cy - 6, Section(e, 1));
        LayerWrite(e, l.cx + 86, l.cy - 6, Section(e, 2));
        LayerAlpha(e, 1);
    }
    e.line(3);
    e.call(fn_draw_set_font, global[font0x]);
    bool confirm = false;
    double shift = 0;
    if (Ge(screen, 1)) {
        if (Gt(screen, 2)) {
            LayerAlign(e, kCentre);
            LayerAlpha(e, fade);
            LayerWrite(e, l.cx - 86, l.cy + 16, Section(e, screen - 2));
            LayerWrite(e, l.cx + 86, l.cy + 16, Section(e, 3));
            LayerAlpha(e, 1);
            shift = 42;
            confirm = true;
        }
        if (Eq(screen, 1) || Eq(screen, 3)) Panel(e, l, true, confirm, shift);
        if (Eq(screen, 2) || Eq(screen, 4)) Panel(e, l, false, confirm, shift);
    }
}

} // namespace game::minigames::purchase_text
