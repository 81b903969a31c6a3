// The GUI events of `scroll`. Draw GUI Begin: the black cover of an area
// change, and over the fully open pause screen the texts it prints rather
// than draws: the names of the two weapon lists, the chosen weapon's speed,
// attack and description, and the menu words of the player's language.
// Draw GUI: clears `map_on`, which the warp point sets again in each step
// its fast-travel map is open.
//
// Must stay true: positions are pixels of the 640 x 360 screen; nothing is
// printed while the manual hides the pages, the quit question is open, the
// screen is not fully open or the fast-travel map shows. A menu word the
// language file lacks prints as an empty text.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/ui/scroll_draw.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_draw_gui {

constexpr double kTextScale = 0.5;

void GuiText(ScrollDraw& e, double x, double y, const ScriptValue& text) {
    e.call(fn_draw_text_transformed, x, y, text, kTextScale, kTextScale, 0);
}

void GuiList(ScrollDraw& e, const VarCell& names, const VarCell& colours, double top) {
    const int32_t rows = game::ArrayLength(e[names]);
    for (int32_t i = 0; i < rows; ++i) {
        e.call(fn_draw_set_colour, e[colours][i]);
        GuiText(e, 41, top + 15 * i, e[names][i]);
    }
}

// The area cover; the list names, the weapon texts and the menu words.
extern "C" void vsl_Object_scroll_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    ScrollDraw d(self, other);
    const double uiAlpha = e[ui_off_alpha];
    if (Le(uiAlpha, 0)) return;
    const double cover = e[area_move_count];
    if (Gt(cover, 0)) {
        SdColour(d, 0);
        SdAlpha(d, cover);
        e.call(fn_draw_rectangle, -5, -5, 645, 365, 0);
        SdAlpha(d, 1);
        SdColour(d, kSdWhite);
    }
    if (e[quit_mode]) return;
    SdFont(d, global[font0x]);
    SdHalign(d, 0);
    if (Lt(SdPauseCount(d), kSdPauseOpen)) return;
    const double fontAlpha = e[font_alpha];
    SdAlpha(d, uiAlpha * fontAlpha);
    if (e[map_on]) return;
    GuiList(d, txt_array_B, txt_array_B_col, 97);
    GuiList(d, txt_array_C, txt_array_C_col, 223);
    SdColour(d, kSdWhite);
    if (e[equip_B_mode] || e[equip_C_mode]) {
        const double x = e[txt_status_x], y = e[txt_status_y];
        GuiText(d, x, y, e[txt_status0]);
        GuiText(d, x + 68, y, e[txt_status1]);
        GuiText(d, 203, 309, e[txt_setsumei]);
    }
    const double span = e[status_span];
    double rows = 1;
    if (Gt(span, 0)) rows = Num(e.call(fn_sprite_get_number, kSdMenuSprite));
    const double menu = e[txt_menu];
    for (double i = 0; i < rows; ++i) {
        SdColour(d, kSdWhite);
        if (i > 0) SdAlpha(d, span * uiAlpha * fontAlpha);
        GuiText(d, 511, 304 - 26 * i * span + 2 + 17, SdTextLine(menu + 1 + i));
    }
    SdAlpha(d, 1);
}

// The fast-travel map's flag lasts one frame.
KK_EVENT_OF(scroll, Draw_64, e[game::ui::map_on] = 0)

} // namespace game::ui::scroll_draw_gui
