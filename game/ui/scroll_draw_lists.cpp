// The weapon lists of the equipment page: the sword list above, the bow
// list 126 pixels below, each a window of at most eight rows. The Step
// leaves the held-button counter in `equip_press_button`; here it moves the
// active list's cursor (one row at 1 and 39, and their negatives), the
// window scrolls or wraps to keep the cursor on a row, and each visible
// row gets its icon and two marks comparing it with the equipped weapon:
// speed (the difference as one digit frame) and attack (its first and last
// digits). The names and their colours go to `txt_array_*` for the GUI
// layer to print.
//
// Must stay true: the row arrays hold exactly the visible rows of this
// frame; the equipped row's variable changes only while that row is in
// view. A weapon key the text table lacks shows an empty name and takes
// its number from its own two digits.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_lists {
using namespace game::scripts;

constexpr double kRows = 8, kRowStep = 15;
constexpr double kSound = 136;
constexpr double kCursorSprite = 287, kOpenCursorSprite = 288, kMarkSprite = 289, kSdDigitSprite = 290;

// What differs between the sword list and the bow list.
struct List {
    const game::Var* keys;
    const game::Var* equipped;
    const game::Var* sel;
    const game::Var* first;
    const game::Var* open;
    const game::Var* names;
    const game::Var* colours;
    const game::Var* equippedRow;
    const game::Var* table;
    double stride;
    const game::Var* speed;
    const game::Var* attack;
    double top;
    double icon;
    double openColour;
};
const List kSwords = {&extra_array_B,
                      &extra_equip_B,
                      &equip_B_sel,
                      &s_vp,
                      &equip_B_mode,
                      &txt_array_B,
                      &txt_array_B_col,
                      &B_status_y_dis,
                      &sword_array,
                      5,
                      &sw_speed,
                      &sw_atk,
                      95,
                      383,
                      4210752};
const List kBows = {&extra_array_C,
                    &extra_equip_C,
                    &equip_C_sel,
                    &b_vp,
                    &equip_C_mode,
                    &txt_array_C,
                    &txt_array_C_col,
                    &C_status_y_dis,
                    &bow_array,
                    3,
                    &bw_speed,
                    &bw_atk,
                    221,
                    384,
                    0};

// One row up at -1 and -39, one down at 1 and 39; each move restarts the
// description.
void CursorMove(ScrollDraw& e) {
    const List& list = Eq(e[equi_select], 0) ? kSwords : kBows;
    const double press = e[equip_press_button];
    for (const double step : {-1.0, 1.0}) {
        if (!Eq(press, step) && !Eq(press, step * 39)) continue;
        e[*list.sel] += step;
        ScSound(e, kSound);
        e[equip_text_len] = 0;
    }
}

// The cursor row back inside the window: scroll by one, or wrap round.
void Window(ScrollDraw& e, const List& list) {
    const double n = game::ArrayLength(global[*list.keys]);
    double r = e[*list.sel], w = e[*list.first];
    if (Lt(r, 0)) {
        if (Gt(w, 0)) {
            w -= 1;
            r = 0;
        } else if (Ge(n, kRows)) {
            w = n - kRows;
            r = kRows - 1;
        } else {
            w = 0;
            r = n - 1;
        }
    }
    if (Ge(r, kRows)) {
        if (Lt(w + kRows, n)) {
            w += 1;
            r = kRows - 1;
        } else {
            w = 0;
            r = 0;
        }
    }
    if (Ge(r, n)) {
        w = 0;
        r = 0;
    }
    e[*list.sel] = r;
    e[*list.first] = w;
}

void Cursors(ScrollDraw& e, double x, double y) {
    if (e[equip_B_mode]) SdSprite(e, kOpenCursorSprite, 0, x + 20, y + 96 + kRowStep * e[equip_B_sel]);
    if (e[equip_C_mode]) SdSprite(e, kOpenCursorSprite, 0, x + 20, y + 222 + kRowStep * e[equip_C_sel]);
    if (Ge(global[extra_equip_B], 0))
        SdSprite(e, kCursorSprite, 0, x + 20, y + 95 + kRowStep * e[equip_B_sel]);
    if (Ge(global[extra_equip_C], 0))
        SdSprite(e, kCursorSprite, 0, x + 20, y + 221 + kRowStep * e[equip_C_sel]);
}

// A row's mark against the equipped weapon's figure: frame 0 in the
// colour of a better figure, 1 in white for the same, 2 in the colour of
// a worse one.
struct Mark {
    double frame, colour;
};
Mark Against(ScrollDraw& e, double v, double equipped, const double (&better)[3], const double (&worse)[3]) {
    Mark mark{0, Rgb(e, better[0], better[1], better[2])};
    if (Eq(v, equipped)) mark = {1, kSdWhite};
    if (Lt(v, equipped)) mark = {2, Rgb(e, worse[0], worse[1], worse[2])};
    return mark;
}

void SpeedMark(ScrollDraw& e, double v, double equipped, double x, double lineY) {
    const auto [frame, colour] = Against(e, v, equipped, {88, 199, 157}, {231, 105, 75});
    SdSpriteExt(e, kMarkSprite, frame, x + 154, lineY, 1, 1, 0, colour, 1);
    if (!Eq(frame, 1)) {
        const double difference = Num(e.call(fn_abs, v - equipped));
        SdSpriteExt(e, kSdDigitSprite, difference, x + 154, lineY + 4, 1, 1, 0, colour, 1);
    }
}

double Digit(ScrollDraw& e, const ScriptValue& text, bool last) {
    const CValue one = e.script(last ? vsl_Script_string_right : vsl_Script_string_left, text, 1);
    return Num(e.script(vsl_Script_string_to_round, one));
}

void AttackMark(ScrollDraw& e, double a, double equipped, double x, double lineY) {
    const auto [frame, colour] = Against(e, a, equipped, {238, 202, 91}, {134, 77, 187});
    if (Eq(frame, 1)) {
        SdSpriteExt(e, kMarkSprite, 1, x + 176, lineY, 1, 1, 0, colour, 1);
        return;
    }
    const ScriptValue digits = SdString(e, e.call(fn_abs, a - equipped));
    if (Lt(Num(e.call(game::scripts::fn_string_length, digits)), 2)) {
        SdSpriteExt(e, kSdDigitSprite, Digit(e, digits, false), x + 179, lineY + 4, 1, 1, 0, colour, 1);
        SdSpriteExt(e, kMarkSprite, frame, x + 179, lineY, 1, 1, 0, colour, 1);
        return;
    }
    SdSpriteExt(e, kSdDigitSprite, Digit(e, digits, false), x + 173, lineY + 4, 1, 1, 0, colour, 1);
    SdSpriteExt(e, kSdDigitSprite, Digit(e, digits, true), x + 179, lineY + 4, 1, 1, 0, colour, 1);
    SdSpriteExt(e, kMarkSprite, frame, x + 173, lineY, 1, 1, 0, colour, 1);
}

// The visible rows of one list: colour, name, marks and icon.
void SdListRows(ScrollDraw& e, const List& list, double x, double y) {
    const double n = game::ArrayLength(global[*list.keys]);
    const double w = e[*list.first];
    const double top = y + list.top;
    const bool open = Truthy(e[*list.open]);
    const double equippedIndex = global[*list.equipped];
    const double equippedSpeed = e.of(obj_player)[*list.speed];
    const double equippedAttack = e.of(obj_player)[*list.attack];
    int32_t k = 0;
    for (double i = w; i < std::min(n, kRows) + w; ++i, ++k) {
        const double row = i - w;
        e[*list.colours][k] = open ? list.openColour : kSdWhite;
        if (Eq(i, equippedIndex)) {
            e[*list.equippedRow] = row;
            e[*list.colours][k] = Rgb(e, 255, 219, 0);
        }
        const ScriptValue key = global[*list.keys][static_cast<int32_t>(i)];
        const double line = SdFindLine(e, key);
        e[*list.names][k] = line < 0 ? Text("") : SdTextLine(line + 1);
        const double num = SdWeaponNumber(e, line < 0 ? key : SdTextLine(line));
        const auto base = static_cast<int32_t>(num * list.stride);
        const double v = e.of(obj_player)[*list.table][base];
        const double a = e.of(obj_player)[*list.table][base + 1];
        const double lineY = top + kRowStep * row;
        SpeedMark(e, v, equippedSpeed, x, lineY);
        AttackMark(e, a, equippedAttack, x, lineY);
        SdSprite(e, list.icon, num, x + 21, top - 1 + kRowStep * row);
    }
}

} // namespace game::ui::scroll_draw_lists

namespace game::ui {

void ScrollDraw_Lists(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_lists;
    CursorMove(e);
    for (const game::Var* rows : {&txt_array_B, &txt_array_C, &txt_array_B_col, &txt_array_C_col})
        e[*rows] = game::ArrayLiteral({});
    SdFont(e, global[font0x]);
    SdHalign(e, 0);
    Window(e, kSwords);
    Window(e, kBows);
    const double x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];
    Cursors(e, x, y);
    SdListRows(e, kSwords, x, y);
    SdListRows(e, kBows, x, y);
}

} // namespace game::ui
