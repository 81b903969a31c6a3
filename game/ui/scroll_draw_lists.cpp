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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_lists {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
} // namespace game::ui::scroll_draw_lists

namespace game::ui {

namespace {

constexpr double kSdListRows = 8, kSdListRowStep = 15;
constexpr double kSdListSound = 136;
constexpr double kSdListCursorSprite = 287, kSdListOpenCursorSprite = 288, kSdMarkSprite = 289,
                 kSdDigitSprite = 290;

// What differs between the sword list and the bow list.
struct SdList {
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
const SdList kSdSwords = {&extra_array_B,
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
const SdList kSdBows = {&extra_array_C,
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
void SdListCursorMove(const ScrollDraw& d) {
    using namespace game::ui::scroll_draw_lists;
    CInstance* self = d.self;
    const SdList& list = Eq(ScNum(self, equi_select), 0) ? kSdSwords : kSdBows;
    const double press = ScNum(self, equip_press_button);
    for (const double step : {-1.0, 1.0}) {
        if (!Eq(press, step) && !Eq(press, step * 39)) continue;
        ScSet(self, *list.sel, ScNum(self, *list.sel) + step);
        ScSound(self, kSdListSound);
        ScSet(self, equip_text_len, 0);
    }
}

// The cursor row back inside the window: scroll by one, or wrap round.
void SdListWindow(const ScrollDraw& d, const SdList& list) {
    using namespace game::ui::scroll_draw_lists;
    CInstance* self = d.self;
    const double n = game::ArrayLength(GetGlobal(*list.keys));
    double r = ScNum(self, *list.sel), w = ScNum(self, *list.first);
    if (Lt(r, 0)) {
        if (Gt(w, 0)) {
            w -= 1;
            r = 0;
        } else if (Ge(n, kSdListRows)) {
            w = n - kSdListRows;
            r = kSdListRows - 1;
        } else {
            w = 0;
            r = n - 1;
        }
    }
    if (Ge(r, kSdListRows)) {
        if (Lt(w + kSdListRows, n)) {
            w += 1;
            r = kSdListRows - 1;
        } else {
            w = 0;
            r = 0;
        }
    }
    if (Ge(r, n)) {
        w = 0;
        r = 0;
    }
    ScSet(self, *list.sel, r);
    ScSet(self, *list.first, w);
}

void SdListCursors(const ScrollDraw& d, double x, double y) {
    using namespace game::ui::scroll_draw_lists;
    CInstance* self = d.self;
    if (Truthy(Get(self, equip_B_mode)))
        SdSprite(d, kSdListOpenCursorSprite, 0, x + 20, y + 96 + kSdListRowStep * ScNum(self, equip_B_sel));
    if (Truthy(Get(self, equip_C_mode)))
        SdSprite(d, kSdListOpenCursorSprite, 0, x + 20, y + 222 + kSdListRowStep * ScNum(self, equip_C_sel));
    if (Ge(game::scripts::NumGlobal(extra_equip_B), 0))
        SdSprite(d, kSdListCursorSprite, 0, x + 20, y + 95 + kSdListRowStep * ScNum(self, equip_B_sel));
    if (Ge(game::scripts::NumGlobal(extra_equip_C), 0))
        SdSprite(d, kSdListCursorSprite, 0, x + 20, y + 221 + kSdListRowStep * ScNum(self, equip_C_sel));
}

void SdSpeedMark(const ScrollDraw& d, double v, double equipped, double x, double lineY) {
    using namespace game::ui::scroll_draw_lists;
    double frame = 0, colour = SdRgb(d, 88, 199, 157);
    if (Eq(v, equipped)) {
        frame = 1;
        colour = kSdWhite;
    }
    if (Lt(v, equipped)) {
        frame = 2;
        colour = SdRgb(d, 231, 105, 75);
    }
    SdSpriteExt(d, kSdMarkSprite, frame, x + 154, lineY, 1, 1, 0, colour, 1);
    if (!Eq(frame, 1)) {
        const double difference = Num(Call(d.self, d.other, fn_abs, Real(v - equipped)));
        SdSpriteExt(d, kSdDigitSprite, difference, x + 154, lineY + 4, 1, 1, 0, colour, 1);
    }
}

double SdDigit(const ScrollDraw& d, const ScriptValue& text, bool last) {
    using namespace game::ui::scroll_draw_lists;
    const ScriptValue one = game::RunScript(last ? vsl_Script_string_right : vsl_Script_string_left, d.self,
                                            d.other, text, Real(1));
    return Num(game::RunScript(vsl_Script_string_to_round, d.self, d.other, one));
}

void SdAttackMark(const ScrollDraw& d, double a, double equipped, double x, double lineY) {
    using namespace game::ui::scroll_draw_lists;
    double frame = 0, colour = SdRgb(d, 238, 202, 91);
    if (Eq(a, equipped)) {
        frame = 1;
        colour = kSdWhite;
    }
    if (Lt(a, equipped)) {
        frame = 2;
        colour = SdRgb(d, 134, 77, 187);
    }
    if (Eq(frame, 1)) {
        SdSpriteExt(d, kSdMarkSprite, 1, x + 176, lineY, 1, 1, 0, colour, 1);
        return;
    }
    const ScriptValue digits = SdString(d, Call(d.self, d.other, fn_abs, Real(a - equipped)));
    if (Lt(Num(Call(d.self, d.other, game::scripts::fn_string_length, digits)), 2)) {
        SdSpriteExt(d, kSdDigitSprite, SdDigit(d, digits, false), x + 179, lineY + 4, 1, 1, 0, colour, 1);
        SdSpriteExt(d, kSdMarkSprite, frame, x + 179, lineY, 1, 1, 0, colour, 1);
        return;
    }
    SdSpriteExt(d, kSdDigitSprite, SdDigit(d, digits, false), x + 173, lineY + 4, 1, 1, 0, colour, 1);
    SdSpriteExt(d, kSdDigitSprite, SdDigit(d, digits, true), x + 179, lineY + 4, 1, 1, 0, colour, 1);
    SdSpriteExt(d, kSdMarkSprite, frame, x + 173, lineY, 1, 1, 0, colour, 1);
}

// The visible rows of one list: colour, name, marks and icon.
void SdListRows(const ScrollDraw& d, const SdList& list, double x, double y) {
    using namespace game::ui::scroll_draw_lists;
    CInstance* self = d.self;
    const double n = game::ArrayLength(GetGlobal(*list.keys));
    const double w = ScNum(self, *list.first);
    const double top = y + list.top;
    const bool open = Truthy(Get(self, *list.open));
    const double equippedIndex = game::scripts::NumGlobal(*list.equipped);
    const double equippedSpeed = Num(GetOf(self, obj_player, *list.speed));
    const double equippedAttack = Num(GetOf(self, obj_player, *list.attack));
    int32_t k = 0;
    for (double i = w; i < std::min(n, kSdListRows) + w; ++i, ++k) {
        const double row = i - w;
        Set(self, *list.colours, Real(open ? list.openColour : kSdWhite), k);
        if (Eq(i, equippedIndex)) {
            ScSet(self, *list.equippedRow, row);
            Set(self, *list.colours, Real(SdRgb(d, 255, 219, 0)), k);
        }
        const ScriptValue key = GetGlobal(*list.keys, static_cast<int32_t>(i));
        const double line = SdFindLine(d, key);
        Set(self, *list.names, line < 0 ? Text("") : SdTextLine(line + 1), k);
        const double num = SdWeaponNumber(d, line < 0 ? key : SdTextLine(line));
        const auto base = static_cast<int32_t>(num * list.stride);
        const double v = Num(GetOf(self, obj_player, *list.table, base));
        const double a = Num(GetOf(self, obj_player, *list.table, base + 1));
        const double lineY = top + kSdListRowStep * row;
        SdSpeedMark(d, v, equippedSpeed, x, lineY);
        SdAttackMark(d, a, equippedAttack, x, lineY);
        SdSprite(d, list.icon, num, x + 21, top - 1 + kSdListRowStep * row);
    }
}

} // namespace

void ScrollDraw_Lists(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_lists;
    CInstance* self = d.self;
    SdListCursorMove(d);
    for (const game::Var* rows : {&txt_array_B, &txt_array_C, &txt_array_B_col, &txt_array_C_col})
        Set(self, *rows, game::ArrayLiteral({}));
    SdFont(d, GetGlobal(font0x));
    SdHalign(d, 0);
    SdListWindow(d, kSdSwords);
    SdListWindow(d, kSdBows);
    const double x = Num(Get(self, game::scripts::bv_x)), y = Num(Get(self, game::scripts::bv_y));
    SdListCursors(d, x, y);
    SdListRows(d, kSdSwords, x, y);
    SdListRows(d, kSdBows, x, y);
}

} // namespace game::ui
