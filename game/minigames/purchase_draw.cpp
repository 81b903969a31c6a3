// The shop's Draw: the window pinned to the camera view (tabs or panels,
// boxes, the highlighted row, icons, the marks that compare a weapon with
// the equipped one, cursors and arrows), and what the text layer prints
// later in the frame: the rows' names, prices and stats, the quantity, the
// description typed out one character every second frame, and the price
// of the highlighted row (`purchase_price`).
//
// Window and panels slide in with `window_shift` and fade with
// `window_alpha`; the contents and cursors fade with `cursor_alpha`. The
// confirmation screens show only the chosen row, at row position 3.6.
#include <initializer_list>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/minigames/purchase.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::purchase_draw {

using namespace game::scripts;
using namespace game::minigames;

constexpr double kGrey = ShopRgb(128, 128, 128);
constexpr double kSpeedUp = ShopRgb(88, 199, 157), kSpeedDown = ShopRgb(231, 105, 75);
constexpr double kAttackUp = ShopRgb(238, 202, 91), kAttackDown = ShopRgb(134, 77, 187);
constexpr double kTab = 325, kCursor = 330, kListPanel = 326, kLowerPanel = 329, kBox = 284, kBar = 328,
                 kMarks = 331, kItemIcons = 389, kSwordIcons = 383, kBowIcons = 384, kCompare = 289,
                 kDigits = 290, kArrow = 260;
constexpr double kLeft = 0, kRight = 2;

// What one frame's drawing works with.
struct Frame {
    CInstance* self;
    CInstance* other;
    double cx, cy, ws, wa, ca;
    bool confirm = false;
    double boxDy = 0;
};

void Ext(const Frame& f, double sprite, double image, double x, double y, double xs, double ys, double angle,
         double colour, double alpha) {
    Call(f.self, f.other, fn_draw_sprite_ext, Real(sprite), Real(image), Real(x), Real(y), Real(xs), Real(ys),
         Real(angle), Real(colour), Real(alpha));
}
void Ext(const Frame& f, double sprite, double image, double x, double y, double colour, double alpha) {
    Ext(f, sprite, image, x, y, 1, 1, 0, colour, alpha);
}
void Plain(const Frame& f, double sprite, double image, double x, double y) {
    Call(f.self, f.other, fn_draw_sprite, Real(sprite), Real(image), Real(x), Real(y));
}
void Align(const Frame& f, double alignment) {
    Call(f.self, f.other, fn_draw_set_halign, Real(alignment));
}
void Alpha(const Frame& f, double alpha) {
    Call(f.self, f.other, fn_draw_set_alpha, Real(alpha));
}
double Anim(const Frame& f) {
    return ShopNum(f.self, anim) * 0.5;
}

// Two tabs or buttons, the chosen one white.
void Pair(const Frame& f, double y, double chosen) {
    Ext(f, kTab, 0, f.cx - 171 - 32 * f.ws, y, Eq(chosen, 0) ? kShopWhite : kGrey, 0.8 * f.wa);
    Ext(f, kTab, 0, f.cx + 3 + 32 * f.ws, y, Eq(chosen, 1) ? kShopWhite : kGrey, 0.8 * f.wa);
}
void Cursor(const Frame& f) {
    Ext(f, kCursor, 0, f.cx + ShopNum(f.self, cursor_temp_x), f.cy + ShopNum(f.self, cursor_temp_y),
        kShopWhite, f.ca);
}

// --- one list pass -----------------------------------------------------------------------------

struct Pass {
    bool buying;
    const VarCell& list;
    const VarCell& select;
    const VarCell& span;
    ScriptValue description = Text("");
    double price = 0;
    double categorySeen = 0;
};

void SetRowText(const Frame& f, const VarCell& texts, int32_t row, const ScriptValue& text) {
    Set(f.self, texts, text, row);
}

void ItemRow(const Frame& f, Pass& p, int32_t i, double base, double number, bool selected) {
    CInstance* self = f.self;
    const int32_t index = i + static_cast<int32_t>(ShopNum(self, buy_span));
    const double txt1 = ShopNum(self, txt_num1);
    const double quantity = ShopNum(self, purchase_select_E);
    const double each = Num(ShopElement(self, price_array, index));
    if (Le(p.categorySeen, 0)) {
        p.categorySeen = 1;
        Plain(f, kMarks, 0, f.cx - 190, base - 78);
    }
    SetRowText(f, txt_array, i, ShopLine(txt1 + 1 + 2 * number));
    Plain(f, kItemIcons, number, f.cx - 154 + 9, base - 83 + 9);
    if (selected) {
        p.description = ShopLine(txt1 + 2 + 2 * number);
        p.price = each * quantity;
    }
    Align(f, kRight);
    const double owned = ShopOwnedCount(self, f.other, index);
    const bool full = index == kShopRestoreRow ? Gt(owned, 0) : Ge(owned, 10);
    if (full)
        Plain(f, kMarks, 3, f.cx + 139, base - 78);
    else
        SetRowText(f, txt_array_kakaku, i, Call(self, f.other, fn_string, Real(each * quantity)));
    Align(f, kLeft);
    if (f.confirm && index != kShopRestoreRow) {
        Ext(f, kBox, 0, f.cx - 171 + 32 * f.ws, f.cy - 103 + f.boxDy, kGrey, 0.8 * f.wa);
        Set(self, txt_cosuu,
            ShopLine(ShopNum(self, txt_num0) + 8) + Text(" x") +
                Call(self, f.other, fn_string, Real(quantity)));
        Ext(f, kArrow, Anim(f), f.cx - 151, f.cy - 67, 1, -1, -90, kShopWhite, f.ca);
        Ext(f, kArrow, Anim(f), f.cx - 151, f.cy - 39, -1, -1, -90, kShopWhite, f.ca);
    }
}

// The marks beside a weapon: speed and attack against the equipped weapon
// of its kind, higher, equal or lower, with the difference in digits.
void Compare(const Frame& f, bool sword, const ShopWeapon& w, double base) {
    CInstance* self = f.self;
    const double equippedSpeed = NumOf(self, obj_player, sword ? sw_speed : bw_speed);
    const double equippedAttack = NumOf(self, obj_player, sword ? sw_atk : bw_atk);
    double speedState = 0, speedColour = kSpeedUp;
    if (Eq(w.speed, equippedSpeed)) speedState = 1, speedColour = kShopWhite;
    if (Lt(w.speed, equippedSpeed)) speedState = 2, speedColour = kSpeedDown;
    double attackState = 0, attackColour = kAttackUp;
    if (Eq(w.attack, equippedAttack)) attackState = 1, attackColour = kShopWhite;
    if (Lt(w.attack, equippedAttack)) attackState = 2, attackColour = kAttackDown;
    Ext(f, kCompare, speedState, f.cx + 94, base - 82, speedColour, f.ca);
    if (!Eq(speedState, 1))
        Ext(f, kDigits, Num(Call(self, f.other, fn_abs, Real(w.speed - equippedSpeed))), f.cx + 94, base - 78,
            speedColour, f.ca);
    if (!Eq(attackState, 1)) {
        const ScriptValue digits =
            Call(self, f.other, fn_string, Call(self, f.other, fn_abs, Real(w.attack - equippedAttack)));
        const double b = f.cx + (sword ? 80 : 84);
        const double first = ShopRound(self, f.other, ShopLeft(self, f.other, digits, 1));
        if (Ge(Num(Call(self, f.other, fn_string_length, digits)), 2)) {
            Ext(f, kDigits, first, b + 29, base - 78, attackColour, f.ca);
            Ext(f, kDigits, ShopRound(self, f.other, ShopRight(self, f.other, digits, 1)), b + 35, base - 78,
                attackColour, f.ca);
            Ext(f, kCompare, attackState, b + 29, base - 82, attackColour, f.ca);
        } else {
            Ext(f, kDigits, first, b + 35, base - 78, attackColour, f.ca);
            Ext(f, kCompare, attackState, b + 35, base - 82, attackColour, f.ca);
        }
    }
    if (Eq(attackState, 1)) Ext(f, kCompare, 1, f.cx + 116, base - 82, attackColour, f.ca);
}

void WeaponRow(const Frame& f, Pass& p, int32_t i, double base, const ScriptValue& key, bool sword,
               double number, bool selected) {
    CInstance* self = f.self;
    // A key the text table lacks has no name and no description.
    const double line = ShopFind(self, f.other, key);
    const bool known = Ge(line, 0);
    SetRowText(f, txt_array, i, known ? ShopLine(line + 1) : Text(""));
    if (selected) p.description = known ? ShopLine(line + 2) : Text("");
    const ShopWeapon w = ShopWeaponStats(self, sword ? ShopKind::Sword : ShopKind::Bow, number);
    if (sword && Le(p.categorySeen, 1)) {
        p.categorySeen = 2;
        Plain(f, kMarks, 1, f.cx - 190, base - 78);
    }
    if (!sword && Le(p.categorySeen, 2)) {
        p.categorySeen = 3;
        Plain(f, kMarks, 2, f.cx - 190, base - 78);
    }
    Plain(f, sword ? kSwordIcons : kBowIcons, number, f.cx - 154, base - 83);
    SetRowText(f, txt_array_status, i,
               Get(self, txt_rensya) + Text(" ") + Call(self, f.other, fn_string, Real(w.speed + 1)) +
                   Text(" ") + Get(self, txt_kougeki) + Text(" ") +
                   Call(self, f.other, fn_string, Real(w.attack)));
    const double price = p.buying ? w.price : Num(Call(self, f.other, fn_floor, Real(w.price / 4)));
    Align(f, kRight);
    bool owned = false;
    if (p.buying) {
        const VarCell& list = sword ? extra_array_B : extra_array_C;
        const int32_t count = ShopLength(self, f.other, GetGlobal(list));
        for (int32_t k = 0; k < count && !owned; ++k)
            owned = Equal(GetGlobal(list, k), key);
    }
    if (owned)
        Plain(f, kMarks, 3, f.cx + 139, base - 78);
    else
        SetRowText(f, txt_array_kakaku, i, Call(self, f.other, fn_string, Real(price)));
    Align(f, kLeft);
    if (selected) p.price = price;
    Compare(f, sword, w, base);
}

void ListPass(const Frame& f, Pass& p) {
    CInstance* self = f.self;
    const double select = ShopNum(self, p.select), span = ShopNum(self, p.span);
    const int32_t length = ShopLength(self, f.other, Get(self, p.list));
    int32_t first = 0;
    int32_t end = static_cast<int32_t>(Num(Call(self, f.other, fn_min, Real(length), Real(8))));
    if (f.confirm) {
        first = static_cast<int32_t>(select - span);
        end = first + 1;
    } else {
        Ext(f, kBar, 0, f.cx - 171, f.cy - 82 + 15 * (select - span), kShopWhite, f.ca);
    }
    // Eight empty rows in each list, new every frame.
    for (const game::Var* texts : {&txt_array, &txt_array_kakaku, &txt_array_status})
        Set(self, *texts,
            game::ArrayLiteral(
                {Text(""), Text(""), Text(""), Text(""), Text(""), Text(""), Text(""), Text("")}));
    if (p.buying) Set(self, txt_cosuu, Text(""));
    for (int32_t i = first; i < end; ++i) {
        const int32_t at = i + static_cast<int32_t>(span);
        if (at < 0 || at >= length) break;
        const ScriptValue key = ShopElement(self, p.list, at);
        const double base = f.cy + 15 * (f.confirm ? 3.6 : i);
        const ShopKind kind = ShopKindOf(self, f.other, key);
        const double number = ShopNumberOf(self, f.other, key);
        const bool selected = Eq(select - span, i);
        if (p.buying && kind == ShopKind::Item)
            ItemRow(f, p, i, base, number, selected);
        else
            WeaponRow(f, p, i, base, key, kind == ShopKind::Sword, number, selected);
    }
    // The description types out half a character a frame.
    const double shown = ShopNum(self, text_len);
    if (Gt(Num(Call(self, f.other, fn_string_length, p.description)), shown))
        ShopPut(self, text_len, shown + 0.5);
    if (!f.confirm) Set(self, txt_setsumei, ShopLeft(self, f.other, p.description, ShopNum(self, text_len)));
    ShopPut(self, purchase_price, p.price);
    Align(f, kLeft);
}

void Arrows(const Frame& f, double screen) {
    const double a = Anim(f);
    if (Eq(screen, 0)) {
        Ext(f, kArrow, a, f.cx - 188, f.cy, 1, 1, 0, kShopWhite, f.ca);
        Ext(f, kArrow, a, f.cx + 188, f.cy, -1, 1, 0, kShopWhite, f.ca);
    } else if (Le(screen, 2)) {
        Ext(f, kArrow, a, f.cx, f.cy - 90, 1, -1, -90, kShopWhite, f.ca);
        Ext(f, kArrow, a, f.cx, f.cy + 90, -1, -1, -90, kShopWhite, f.ca);
    } else {
        Ext(f, kArrow, a, f.cx - 188, f.cy + 24, 1, 1, 0, kShopWhite, f.ca);
        Ext(f, kArrow, a, f.cx + 188, f.cy + 24, -1, 1, 0, kShopWhite, f.ca);
    }
}

// The shop window over the view, the rows' texts for the text layer and the
// price of the highlighted row.
extern "C" void vsl_Object_purchase_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue camera = e[bv_view_camera][0];
    e[bv_x] = Num(e.call(fn_camera_get_view_x, camera));
    e[bv_y] = Num(e.call(fn_camera_get_view_y, camera));
    Frame f{self, other, e[bv_x] + 320, e[bv_y] + 180, e[window_shift], e[window_alpha], e[cursor_alpha]};
    const double screen = e[purchase_temp];
    e.line(2);
    if (Eq(screen, 0)) {
        Pair(f, f.cy - 19, e[purchase_select_A]);
        Alpha(f, 1);
        Cursor(f);
    }
    e.line(3);
    if (Ge(screen, 1)) {
        if (Le(screen, 2)) {
            Ext(f, kListPanel, 0, f.cx - 171, f.cy - 82 + 32 * f.ws, kGrey, 0.8 * f.wa);
            Ext(f, kLowerPanel, 0, f.cx - 171, f.cy + 44 + 64 * f.ws, kGrey, 0.8 * f.wa);
        } else {
            f.boxDy = 42;
            Pair(f, f.cy + 3, e[purchase_select_D]);
            Ext(f, kLowerPanel, 0, f.cx - 171, f.cy - 40 - 32 * f.ws, kGrey, 0.8 * f.wa);
            f.confirm = true;
        }
        Ext(f, kBox, 0, f.cx + 29 - 32 * f.ws, f.cy - 103 + f.boxDy, kGrey, 0.8 * f.wa);
        Ext(f, kBox, 0, f.cx + 29 - 32 * f.ws, f.cy - 124 + f.boxDy, kGrey, 0.8 * f.wa);
        Alpha(f, f.ca);
        e.line(4);
        if (Eq(screen, 1) || Eq(screen, 3)) {
            Pass buy{true, buy_array, purchase_select_B, buy_span};
            ListPass(f, buy);
        }
        if (Eq(screen, 2) || Eq(screen, 4)) {
            Pass sell{false, sell_array, purchase_select_C, sell_span};
            ListPass(f, sell);
        }
        Alpha(f, 1);
        if (Ge(screen, 3)) Cursor(f);
    }
    e.line(5);
    Arrows(f, screen);
}

} // namespace game::minigames::purchase_draw
