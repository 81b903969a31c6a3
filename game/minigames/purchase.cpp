// purchase, the shop screen: its state and its stock. The stock grows with
// the number of shop keepers met so far (the "1" flags of save entry 217);
// the five consumables are always rows 0 to 4, then the swords, then the
// bows. What the heroine can sell is every sword and bow she owns, swords
// first, with her equipped pair marked by position.
#include "game/minigames/purchase.h"

#include <initializer_list>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::minigames {

// Sets up the shop screen when it is created and answers what a chosen row costs. Goods are text
// keys such as "=sword08", whose start gives the kind and whose last two digits give the number.
// ChooseStock fills buy_array and BuildSellList fills sell_array. ConfirmedPrice takes the key at
// the chosen row of one of them, reads it with KindOf and NumberOf, and gets weapon prices through
// WeaponStats. Rows, lists and prices are tied by position alone, so their orders must stay in
// step.
game::Var purchase_cate("purchase_cate"), purchase_select_A("purchase_select_A"),
    purchase_select_B("purchase_select_B"), purchase_select_C("purchase_select_C"),
    purchase_select_D("purchase_select_D"), purchase_select_E("purchase_select_E"),
    purchase_price("purchase_price"), soubi_item00("soubi_item00"), soubi_item01("soubi_item01"),
    reload("reload"), purchase_temp("purchase_temp"), buy_span("buy_span"), sell_span("sell_span"),
    text_len("text_len"), buy_cate("buy_cate"), buy_array("buy_array"), price_array("price_array"),
    sell_array("sell_array"), txt_array("txt_array"), txt_array_kakaku("txt_array_kakaku"),
    txt_array_status("txt_array_status"), txt_cosuu("txt_cosuu"), txt_num0("txt_num0"), txt_num1("txt_num1");
game::Var purchase_exit("purchase_exit");

ScriptValue Element(Ev& e, const VarCell& list, int32_t i) {
    return e[list][i];
}
ScriptValue Left(Ev& e, const ScriptValue& text, double n) {
    return e.script(vsl_Script_string_left, text, n);
}
// The row is an offset from kCountSlot: row 3 reads the slot three further on. A saved text
// without digits counts as 0 owned.
double OwnedCount(Ev& e, double row) {
    return Round(e, global[save_temp][kCountSlot + static_cast<int32_t>(row)]);
}

// Four characters are enough to tell the kinds apart. A key that matches neither prefix, even an
// empty one, counts as a bow.
Kind KindOf(Ev& e, const ScriptValue& key) {
    const ScriptValue kind = Left(e, key, 4);
    if (Equal(kind, Text("=ite"))) return Kind::Item;
    if (Equal(kind, Text("=swo"))) return Kind::Sword;
    return Kind::Bow;
}
// "=bow05" gives 5. Numbers must keep to two digits, since "=bow100" would be read as 0.
double NumberOf(Ev& e, const ScriptValue& key) {
    return Round(e, Right(e, key, 2));
}

// Both tables are flat: a sword takes 5 entries with its price at offset 3, a bow 3 entries with
// its price at offset 2. Sword 8 starts at 40 and has its price at 43; bow 5 starts at 15 and has
// its price at 17. An item must not come here, because it would be looked up among the bows.
Weapon WeaponStats(Ev& e, Kind kind, double number) {
    Weapon w;
    const bool sword = kind == Kind::Sword;
    const VarCell& table = sword ? sword_array : bow_array;
    const int32_t at = static_cast<int32_t>(number) * (sword ? 5 : 3);
    w.speed = e.of(obj_player)[table][at];
    w.attack = e.of(obj_player)[table][at + 1];
    w.price = e.of(obj_player)[table][at + (sword ? 3 : 2)];
    return w;
}

double ConfirmedPrice(Ev& e) {
    // Screens 2 and 4 sell and the others buy. Each side has its own row variable and its own
    // list, so the two must be chosen together.
    const double screen = e[purchase_temp];
    const bool selling = Eq(screen, 2) || Eq(screen, 4);
    const double row = e[selling ? purchase_select_C : purchase_select_B];
    const VarCell& list = selling ? sell_array : buy_array;
    // A row outside the list, which includes every row of an empty list, costs 0 and is never used
    // as an index.
    if (Lt(row, 0) || Ge(row, Length(e, e[list]))) return 0;
    const ScriptValue key = Element(e, list, static_cast<int32_t>(row));
    // price_array describes buying rows only, so a sell key is narrowed to sword or bow and cannot
    // reach the item branch below.
    const Kind kind = selling ? (KindOf(e, key) == Kind::Sword ? Kind::Sword : Kind::Bow) : KindOf(e, key);
    if (kind == Kind::Item)
        return Num(Element(e, price_array, static_cast<int32_t>(row))) * e[purchase_select_E];
    // Weapons ignore the quantity in purchase_select_E; only items are multiplied by it, so three
    // of row 2 at 250 cost 750.
    const double price = WeaponStats(e, kind, NumberOf(e, key)).price;
    // Selling pays a quarter, rounded down: a weapon priced 350 brings 87.
    return selling ? Num(e.call(fn_floor, price / 4)) : price;
}

void BuildSellList(Ev& e) {
    const ScriptValue swords = global[extra_array_B], bows = global[extra_array_C];
    e[soubi_item00] = global[extra_equip_B];
    // Bows follow the swords in the list, so the equipped bow's position is shifted by the number
    // of swords: with 3 swords, bow 1 is row 4.
    e[soubi_item01] = Length(e, swords) + global[extra_equip_C];
    // Starting from an empty list lets this run again after the weapons change without doubling
    // entries.
    e[sell_array] = game::ArrayLiteral({});
    for (const ScriptValue* owned : {&swords, &bows}) {
        const int32_t count = Length(e, *owned);
        for (int32_t i = 0; i < count; ++i) {
            ScriptValue element;
            ScriptValue list = *owned;
            ScriptValue_GetIndexed(&element, &list, i);
            // Writing at the current length appends, so the bows continue directly after the last
            // sword.
            e[sell_array][Length(e, e[sell_array])] = element;
        }
    }
}

} // namespace game::minigames

namespace game::minigames::purchase {

// The order of the arguments becomes the row order of the array.
ScriptValue Keys(std::initializer_list<const char*> keys) {
    std::vector<ScriptValue> values;
    for (const char* key : keys)
        values.push_back(Text(key));
    ScriptValue out = game::ArrayLiteral({});
    for (size_t i = 0; i < values.size(); ++i)
        ScriptValue_SetIndexed(&out, &values[i], static_cast<int32_t>(i));
    return out;
}

// The stock for the number of keepers met: 13 entries to begin with, more
// swords and bows after the second, third and fourth keeper; any other
// count keeps the first list.
void ChooseStock(Ev& e) {
    const CValue visits = e.call(fn_string, global[save_temp][kVisitSlot]);
    // Each "1" in the saved text counts wherever it stands, so "1010" gives 2.
    const double met = Num(e.call(fn_string_count, "1", visits));
    // This is tested anew before each assignment. While buy_cate is not 0, buy_array is left as it
    // is.
    const auto open = [&] { return Eq(e[buy_cate], 0); };
    // Later lists replace this one whole rather than add to it, so each must repeat the five items
    // first, in the order of price_array. Rows need not follow the weapon numbers, as bow 11
    // stands before bow 10, so look a weapon up by its key.
    if (open())
        e[buy_array] = Keys({"=item00", "=item01", "=item02", "=item03", "=item04", "=sword03", "=sword08",
                             "=sword09", "=sword10", "=bow02", "=bow03", "=bow04", "=bow05"});
    if (Eq(met, 2) && open())
        e[buy_array] = Keys({"=item00", "=item01", "=item02", "=item03", "=item04", "=sword03", "=sword08",
                             "=sword09", "=sword10", "=sword14", "=sword16", "=sword18", "=bow02", "=bow03",
                             "=bow04", "=bow05", "=bow07", "=bow11", "=bow10"});
    if (Eq(met, 3) && open())
        e[buy_array] =
            Keys({"=item00",  "=item01",  "=item02",  "=item03",  "=item04",  "=sword03", "=sword08",
                  "=sword09", "=sword10", "=sword14", "=sword16", "=sword18", "=sword21", "=bow02",
                  "=bow03",   "=bow04",   "=bow05",   "=bow07",   "=bow11",   "=bow10",   "=bow14"});
    if (Eq(met, 4) && open())
        e[buy_array] = Keys({"=item00",  "=item01",  "=item02",  "=item03",  "=item04",  "=sword03",
                             "=sword08", "=sword09", "=sword10", "=sword14", "=sword16", "=sword18",
                             "=sword21", "=sword25", "=bow02",   "=bow03",   "=bow04",   "=bow05",
                             "=bow07",   "=bow11",   "=bow10",   "=bow14",   "=bow15"});
}

ScriptValue EmptyTexts() {
    return game::ArrayLiteral({});
}

// The shop opens fading in on its top menu, with the stock of the keepers
// met so far and the heroine's weapons ready to sell; it opens no window
// and plays no sound until its first step.
extern "C" void vsl_Object_purchase_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = -790;
    e[window_off] = 0;
    e[window_alpha] = 0;
    e[window_shift] = 1;
    e[purchase_cate] = 0;
    for (const game::Var* zero :
         {&purchase_select_A, &purchase_select_B, &purchase_select_C, &purchase_select_D})
        e[*zero] = 0;
    // The quantity starts at 1 because ConfirmedPrice multiplies by it; 0 would make an item free.
    e[purchase_select_E] = 1;
    e[purchase_price] = 0;
    e.line(1);
    e[soubi_item00] = global[extra_equip_B];
    e[soubi_item01] = Length(e, global[extra_array_B]) + global[extra_equip_C];
    e[reload] = 0;
    e[purchase_temp] = e[purchase_cate];
    // buy_cate has to be 0 before ChooseStock runs, or no stock would be written.
    for (const game::Var* zero : {&cursor_dis_x, &cursor_dis_y, &cursor_temp_x, &cursor_temp_y, &cursor_alpha,
                                  &move_on, &buy_span, &sell_span, &text_len, &buy_cate})
        e[*zero] = 0;
    e.line(2);
    ChooseStock(e);
    // One price for each of rows 0 to 4, so "=item02" costs 250. Weapon rows have no entry here.
    e[price_array] = game::ArrayLiteral({150, 150, 250, 200, 100});
    e.line(3);
    BuildSellList(e);
    e.line(4);
    e[txt_rensya] = Line(Find(e, Text("+purchase00")) + 4);
    e[txt_kougeki] = Line(Find(e, Text("+purchase00")) + 5);
    for (const game::Var* zero : {&message_number, &message_temp, &message_on, &message_count, &anim})
        e[*zero] = 0;
    // EmptyTexts is called once per variable, giving each list an array of its own.
    for (const game::Var* list : {&txt_array, &txt_array_kakaku, &txt_array_status})
        e[*list] = EmptyTexts();
    e[txt_setsumei] = "";
    e[txt_cosuu] = "";
    e[txt_num0] = Find(e, Text("+purchase00"));
    e[txt_num1] = Find(e, Text("+purchase01"));
}

// Only the inherited pre-create step.
KK_EVENT_OF(purchase, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::minigames::purchase
