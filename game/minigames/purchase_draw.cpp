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

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/purchase.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::purchase_draw {

// Tints for draw_sprite_ext, which multiplies the sprite's colours: white leaves a sprite as it
// is, grey darkens the tab not chosen and the panels.
constexpr double kGrey = Rgb(128, 128, 128);
constexpr double kSpeedUp = Rgb(88, 199, 157), kSpeedDown = Rgb(231, 105, 75);
constexpr double kAttackUp = Rgb(238, 202, 91), kAttackDown = Rgb(134, 77, 187);
constexpr double kTab = 325, kCursor = 330, kListPanel = 326, kLowerPanel = 329, kBox = 284, kBar = 328,
                 kMarks = 331, kItemIcons = 389, kSwordIcons = 383, kBowIcons = 384, kCompare = 289,
                 kDigits = 290, kArrow = 260;
constexpr double kLeft = 0, kRight = 2;

// What one frame's drawing works with beside the event's context: the
// window's centre, its slide and fade and the contents' fade.
struct Frame {
    // Filled by position in the Draw event, so the order of these five must match the initialiser
    // there. `ws` is 1 while the window is fully out and 0 when it is in place.
    double cx, cy, ws, wa, ca;
    bool confirm = false;
    // Extra downward offset of the boxes: 0 on the lists, 42 on the confirmations. The text layer
    // shifts its gold, price and quantity lines by the same 42, so the two must change together.
    double boxDy = 0;
};

void Ext(Ev& e, double sprite, double image, double x, double y, double xs, double ys, double angle,
         double colour, double alpha) {
    e.call(fn_draw_sprite_ext, sprite, image, x, y, xs, ys, angle, colour, alpha);
}
void Ext(Ev& e, double sprite, double image, double x, double y, double colour, double alpha) {
    Ext(e, sprite, image, x, y, 1, 1, 0, colour, alpha);
}
void Plain(Ev& e, double sprite, double image, double x, double y) {
    e.call(fn_draw_sprite, sprite, image, x, y);
}
void Align(Ev& e, double alignment) {
    e.call(fn_draw_set_halign, alignment);
}
void Alpha(Ev& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}
double Anim(Ev& e) {
    // The step adds 1 to `anim`, so half of it moves the arrows on by one sub-image every second
    // step.
    return e[anim] * 0.5;
}

// Two tabs or buttons, the chosen one white.
void Pair(Ev& e, Frame& f, double y, double chosen) {
    // At `ws` 1 the two tabs stand 32 px further apart on each side, and they close in to -171 and
    // +3 as the window fades in.
    Ext(e, kTab, 0, f.cx - 171 - 32 * f.ws, y, Eq(chosen, 0) ? kWhite : kGrey, 0.8 * f.wa);
    Ext(e, kTab, 0, f.cx + 3 + 32 * f.ws, y, Eq(chosen, 1) ? kWhite : kGrey, 0.8 * f.wa);
}
void Cursor(Ev& e, Frame& f) {
    Ext(e, kCursor, 0, f.cx + e[cursor_temp_x], f.cy + e[cursor_temp_y], kWhite, f.ca);
}

// --- one list pass -----------------------------------------------------------------------------

struct Pass {
    // One walk over the buy or the sell list. The references name the cells that hold the list,
    // the highlighted row and the first row shown; the rows write the fields below. If no row is
    // selected, the description stays empty and the price 0.
    bool buying;
    const VarCell& list;
    const VarCell& select;
    const VarCell& span;
    ScriptValue description = Text("");
    double price = 0;
    // The furthest category whose heading mark is drawn: 0 none, 1 consumables, 2 swords, 3 bows.
    // It only rises, so a mark appears once, on the first visible row of its category, and the
    // list must keep that order. A list scrolled to start at a bow goes straight from 0 to 3.
    double categorySeen = 0;
};

void ItemRow(Ev& e, Frame& f, Pass& p, int32_t i, double base, double number, bool selected) {
    // `i` is the row on the screen, `index` the place in the stock. The same index picks the price
    // and the save entry of the owned count, so the consumables must stay at the head of the stock
    // in save order.
    const int32_t index = i + static_cast<int32_t>(e[buy_span]);
    const double txt1 = e[txt_num1];
    // The buy list sets this back to 1 on the steps it reads input, so its rows show the price of
    // one piece; only the confirmation raises it.
    const double quantity = e[purchase_select_E];
    const double each = Num(Element(e, price_array, index));
    if (Le(p.categorySeen, 0)) {
        p.categorySeen = 1;
        Plain(e, kMarks, 0, f.cx - 190, base - 78);
    }
    e[txt_array][i] = Line(txt1 + 1 + 2 * number);
    Plain(e, kItemIcons, number, f.cx - 154 + 9, base - 83 + 9);
    if (selected) {
        p.description = Line(txt1 + 2 + 2 * number);
        p.price = each * quantity;
    }
    Align(e, kRight);
    const double owned = OwnedCount(e, index);
    // The one-off counts as full once any is owned, the others at ten. A full row gets a mark, and
    // its price text stays the empty string set at the start of the pass.
    const bool full = index == kRestoreRow ? Gt(owned, 0) : Ge(owned, 10);
    if (full)
        Plain(e, kMarks, 3, f.cx + 139, base - 78);
    else
        e[txt_array_kakaku][i] = e.call(fn_string, each * quantity);
    Align(e, kLeft);
    // The one-off is bought singly, so it gets no quantity box, no quantity text and no up and
    // down arrows.
    if (f.confirm && index != kRestoreRow) {
        Ext(e, kBox, 0, f.cx - 171 + 32 * f.ws, f.cy - 103 + f.boxDy, kGrey, 0.8 * f.wa);
        e[txt_cosuu] = Line(e[txt_num0] + 8) + Text(" x") + e.call(fn_string, quantity);
        Ext(e, kArrow, Anim(e), f.cx - 151, f.cy - 67, 1, -1, -90, kWhite, f.ca);
        Ext(e, kArrow, Anim(e), f.cx - 151, f.cy - 39, -1, -1, -90, kWhite, f.ca);
    }
}

// The marks beside a weapon: speed and attack against the equipped weapon
// of its kind, higher, equal or lower, with the difference in digits.
void Compare(Ev& e, Frame& f, bool sword, const Weapon& w, double base) {
    // The equipped weapon's figures come from the player object, so the marks follow a change of
    // equipment on the next frame drawn.
    const double equippedSpeed = e.of(obj_player)[sword ? sw_speed : bw_speed];
    const double equippedAttack = e.of(obj_player)[sword ? sw_atk : bw_atk];
    // The state is also the sub-image of the comparison mark: 0 higher, 1 equal, 2 lower. Speed 3
    // against an equipped 5 gives state 2, the lower colour and the digit 2.
    double speedState = 0, speedColour = kSpeedUp;
    if (Eq(w.speed, equippedSpeed)) speedState = 1, speedColour = kWhite;
    if (Lt(w.speed, equippedSpeed)) speedState = 2, speedColour = kSpeedDown;
    double attackState = 0, attackColour = kAttackUp;
    if (Eq(w.attack, equippedAttack)) attackState = 1, attackColour = kWhite;
    if (Lt(w.attack, equippedAttack)) attackState = 2, attackColour = kAttackDown;
    Ext(e, kCompare, speedState, f.cx + 94, base - 82, speedColour, f.ca);
    if (!Eq(speedState, 1))
        Ext(e, kDigits, double(e.call(fn_abs, w.speed - equippedSpeed)), f.cx + 94, base - 78, speedColour,
            f.ca);
    if (!Eq(attackState, 1)) {
        // The attack difference is split into digits through its text: 12 draws 1 at b + 29 and 2
        // at b + 35, while 7 draws only at b + 35, so the last digit keeps its column. The mark
        // stands over the first digit drawn.
        const CValue digits = e.call(fn_string, e.call(fn_abs, w.attack - equippedAttack));
        const double b = f.cx + (sword ? 80 : 84);
        const double first = Round(e, Left(e, digits, 1));
        if (Ge(double(e.call(fn_string_length, digits)), 2)) {
            Ext(e, kDigits, first, b + 29, base - 78, attackColour, f.ca);
            Ext(e, kDigits, Round(e, Right(e, digits, 1)), b + 35, base - 78, attackColour, f.ca);
            Ext(e, kCompare, attackState, b + 29, base - 82, attackColour, f.ca);
        } else {
            Ext(e, kDigits, first, b + 35, base - 78, attackColour, f.ca);
            Ext(e, kCompare, attackState, b + 35, base - 82, attackColour, f.ca);
        }
    }
    if (Eq(attackState, 1)) Ext(e, kCompare, 1, f.cx + 116, base - 82, attackColour, f.ca);
}

void WeaponRow(Ev& e, Frame& f, Pass& p, int32_t i, double base, const ScriptValue& key, bool sword,
               double number, bool selected) {
    // A key the text table lacks has no name and no description.
    const double line = Find(e, key);
    // Find gives a negative line for a missing key; otherwise the name is one line after the key's
    // own and the description two.
    const bool known = Ge(line, 0);
    e[txt_array][i] = known ? Line(line + 1) : Text("");
    if (selected) p.description = known ? Line(line + 2) : Text("");
    const Weapon w = WeaponStats(e, sword ? Kind::Sword : Kind::Bow, number);
    if (sword && Le(p.categorySeen, 1)) {
        p.categorySeen = 2;
        Plain(e, kMarks, 1, f.cx - 190, base - 78);
    }
    if (!sword && Le(p.categorySeen, 2)) {
        p.categorySeen = 3;
        Plain(e, kMarks, 2, f.cx - 190, base - 78);
    }
    Plain(e, sword ? kSwordIcons : kBowIcons, number, f.cx - 154, base - 83);
    // Speed is printed one higher than the table holds it, so a stored 2 reads as 3; attack is
    // printed as stored.
    e[txt_array_status][i] = e[txt_rensya].value() + Text(" ") + e.call(fn_string, w.speed + 1) + Text(" ") +
                             e[txt_kougeki].value() + Text(" ") + e.call(fn_string, w.attack);
    // A sale brings a quarter, rounded down: 250 gives 62. ConfirmedPrice works out the gold that
    // really changes hands, so both must keep the same rule.
    const double price = p.buying ? w.price : double(e.call(fn_floor, w.price / 4));
    Align(e, kRight);
    bool owned = false;
    if (p.buying) {
        const VarCell& list = sword ? extra_array_B : extra_array_C;
        const int32_t count = Length(e, global[list]);
        for (int32_t k = 0; k < count && !owned; ++k)
            owned = Equal(global[list][k], key);
    }
    if (owned)
        Plain(e, kMarks, 3, f.cx + 139, base - 78);
    else
        e[txt_array_kakaku][i] = e.call(fn_string, price);
    Align(e, kLeft);
    // Set for an owned weapon too, although its row shows no price: the confirm press on the buy
    // list compares gold with this price before it looks at ownership.
    if (selected) p.price = price;
    Compare(e, f, sword, w, base);
}

void ListPass(Ev& e, Frame& f, Pass& p) {
    const double select = e[p.select], span = e[p.span];
    const int32_t length = Length(e, e[p.list]);
    int32_t first = 0;
    int32_t end = static_cast<int32_t>(double(e.call(fn_min, length, 8)));
    // A confirmation walks only the chosen row but keeps its screen index: row 10 with span 5
    // fills text row 5. The text layer then prints all eight rows at one spot, which works because
    // the other seven are empty.
    if (f.confirm) {
        first = static_cast<int32_t>(select - span);
        end = first + 1;
    } else {
        Ext(e, kBar, 0, f.cx - 171, f.cy - 82 + 15 * (select - span), kWhite, f.ca);
    }
    // Eight empty rows in each list, new every frame.
    for (const game::Var* texts : {&txt_array, &txt_array_kakaku, &txt_array_status})
        e[*texts] = game::ArrayLiteral(
            {Text(""), Text(""), Text(""), Text(""), Text(""), Text(""), Text(""), Text("")});
    // Emptied first because the text layer prints it on every purchase confirmation, while only a
    // consumable that can be bought in numbers fills it.
    if (p.buying) e[txt_cosuu] = "";
    for (int32_t i = first; i < end; ++i) {
        const int32_t at = i + static_cast<int32_t>(span);
        // Ends the walk at the end of the list: with 10 entries and span 5, rows 0 to 4 are drawn
        // and row 5 stops. An empty list draws no row.
        if (at < 0 || at >= length) break;
        const ScriptValue key = Element(e, p.list, at);
        const double base = f.cy + 15 * (f.confirm ? 3.6 : i);
        const Kind kind = KindOf(e, key);
        const double number = NumberOf(e, key);
        const bool selected = Eq(select - span, i);
        if (p.buying && kind == Kind::Item)
            ItemRow(e, f, p, i, base, number, selected);
        else
            WeaponRow(e, f, p, i, base, key, kind == Kind::Sword, number, selected);
    }
    // The description types out half a character a frame.
    const double shown = e[text_len];
    // Grows only until the whole description is out, so 20 characters take 40 frames. The step
    // sets it to 0 when the highlight moves, which starts the new text from its beginning.
    if (Gt(double(e.call(fn_string_length, p.description)), shown)) e[text_len] = shown + 0.5;
    if (!f.confirm) e[txt_setsumei] = Left(e, p.description, e[text_len]);
    // The step reads this for its gold check on the buy list, so it works with the price of the
    // row last drawn.
    e[purchase_price] = p.price;
    Align(e, kLeft);
}

void Arrows(Ev& e, Frame& f, double screen) {
    const double a = Anim(e);
    if (Eq(screen, 0)) {
        Ext(e, kArrow, a, f.cx - 188, f.cy, 1, 1, 0, kWhite, f.ca);
        Ext(e, kArrow, a, f.cx + 188, f.cy, -1, 1, 0, kWhite, f.ca);
    } else if (Le(screen, 2)) {
        // The lists get up and down arrows, the same sprite turned by 90 degrees and mirrored; the
        // other screens get left and right ones.
        Ext(e, kArrow, a, f.cx, f.cy - 90, 1, -1, -90, kWhite, f.ca);
        Ext(e, kArrow, a, f.cx, f.cy + 90, -1, -1, -90, kWhite, f.ca);
    } else {
        Ext(e, kArrow, a, f.cx - 188, f.cy + 24, 1, 1, 0, kWhite, f.ca);
        Ext(e, kArrow, a, f.cx + 188, f.cy + 24, -1, 1, 0, kWhite, f.ca);
    }
}

// The shop window over the view, the rows' texts for the text layer and the
// price of the highlighted row.
extern "C" void vsl_Object_purchase_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue camera = e[bv_view_camera][0];
    // The position must follow the camera before the frame is built, because the window's centre
    // is taken from it: half of a 640 by 360 view.
    e[bv_x] = Num(e.call(fn_camera_get_view_x, camera));
    e[bv_y] = Num(e.call(fn_camera_get_view_y, camera));
    Frame f{e[bv_x] + 320, e[bv_y] + 180, e[window_shift], e[window_alpha], e[cursor_alpha]};
    // The screen shown, not the one asked for, so the old screen stays drawn until its fade-out
    // has ended.
    const double screen = e[purchase_temp];
    e.line(2);
    if (Eq(screen, 0)) {
        Pair(e, f, f.cy - 19, e[purchase_select_A]);
        Alpha(e, 1);
        Cursor(e, f);
    }
    e.line(3);
    if (Ge(screen, 1)) {
        if (Le(screen, 2)) {
            Ext(e, kListPanel, 0, f.cx - 171, f.cy - 82 + 32 * f.ws, kGrey, 0.8 * f.wa);
            Ext(e, kLowerPanel, 0, f.cx - 171, f.cy + 44 + 64 * f.ws, kGrey, 0.8 * f.wa);
        } else {
            f.boxDy = 42;
            Pair(e, f, f.cy + 3, e[purchase_select_D]);
            Ext(e, kLowerPanel, 0, f.cx - 171, f.cy - 40 - 32 * f.ws, kGrey, 0.8 * f.wa);
            // Must be set before the list pass, which uses it to choose the single row and its
            // place.
            f.confirm = true;
        }
        Ext(e, kBox, 0, f.cx + 29 - 32 * f.ws, f.cy - 103 + f.boxDy, kGrey, 0.8 * f.wa);
        Ext(e, kBox, 0, f.cx + 29 - 32 * f.ws, f.cy - 124 + f.boxDy, kGrey, 0.8 * f.wa);
        // Plain takes no alpha of its own, so the icons and marks fade through the global drawing
        // alpha. It is put back to 1 after the lists, or later drawing would fade as well.
        Alpha(e, f.ca);
        e.line(4);
        if (Eq(screen, 1) || Eq(screen, 3)) {
            Pass buy{true, buy_array, purchase_select_B, buy_span};
            ListPass(e, f, buy);
        }
        if (Eq(screen, 2) || Eq(screen, 4)) {
            Pass sell{false, sell_array, purchase_select_C, sell_span};
            ListPass(e, f, sell);
        }
        Alpha(e, 1);
        // Drawn after the tabs so that it lies on top of them; the two lists show their choice
        // with the bar instead.
        if (Ge(screen, 3)) Cursor(e, f);
    }
    e.line(5);
    Arrows(e, f, screen);
}

} // namespace game::minigames::purchase_draw
