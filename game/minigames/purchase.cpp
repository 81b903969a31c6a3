// purchase, the shop screen: its state and its stock. The stock grows with
// the number of shop keepers met so far (the "1" flags of save entry 217);
// the five consumables are always rows 0 to 4, then the swords, then the
// bows. What the heroine can sell is every sword and bow she owns, swords
// first, with her equipped pair marked by position.
#include "game/minigames/purchase.h"

#include <initializer_list>
#include <vector>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::minigames::purchase {
using namespace game::scripts;
} // namespace game::minigames::purchase

namespace game::minigames {

game::Var pc_window_off("window_off"), pc_window_alpha("window_alpha"), pc_window_shift("window_shift"),
    pc_purchase_cate("purchase_cate"), pc_purchase_select_A("purchase_select_A"),
    pc_purchase_select_B("purchase_select_B"), pc_purchase_select_C("purchase_select_C"),
    pc_purchase_select_D("purchase_select_D"), pc_purchase_select_E("purchase_select_E"),
    pc_purchase_price("purchase_price"), pc_soubi_item00("soubi_item00"), pc_soubi_item01("soubi_item01"),
    pc_reload("reload"), pc_purchase_temp("purchase_temp"), pc_cursor_dis_x("cursor_dis_x"),
    pc_cursor_dis_y("cursor_dis_y"), pc_cursor_temp_x("cursor_temp_x"), pc_cursor_temp_y("cursor_temp_y"),
    pc_cursor_alpha("cursor_alpha"), pc_move_on("move_on"), pc_buy_span("buy_span"),
    pc_sell_span("sell_span"), pc_text_len("text_len"), pc_buy_cate("buy_cate"), pc_buy_array("buy_array"),
    pc_price_array("price_array"), pc_sell_array("sell_array"), pc_txt_rensya("txt_rensya"),
    pc_txt_kougeki("txt_kougeki"), pc_message_number("message_number"), pc_message_temp("message_temp"),
    pc_message_on("message_on"), pc_message_count("message_count"), pc_anim("anim"),
    pc_txt_array("txt_array"), pc_txt_array_kakaku("txt_array_kakaku"),
    pc_txt_array_status("txt_array_status"), pc_txt_setsumei("txt_setsumei"), pc_txt_cosuu("txt_cosuu"),
    pc_txt_num0("txt_num0"), pc_txt_num1("txt_num1");
game::Var pco_xx("xx"), pco_yy("yy"), pco_out_end("out_end"), pco_purchase_exit("purchase_exit"),
    pco_sword_array("sword_array"), pco_bow_array("bow_array"), pco_sw_speed("sw_speed"),
    pco_sw_atk("sw_atk"), pco_bw_speed("bw_speed"), pco_bw_atk("bw_atk"),
    pco_right_count("systembutton_right_count"), pco_left_count("systembutton_left_count"),
    pco_up_count("systembutton_up_count"), pco_down_count("systembutton_down_count"),
    pco_confirm_count("systembutton05_count"), pco_cancel_count("systembutton06_count");
game::Var pcg_gold("gold"), pcg_save_temp("save_temp"), pcg_extra_array_B("extra_array_B"),
    pcg_extra_array_C("extra_array_C"), pcg_extra_equip_B("extra_equip_B"),
    pcg_extra_equip_C("extra_equip_C"), pcg_skill("skill"), pcg_skill_total("skill_total"), pcg_hp("hp"),
    pcg_hpup("hpup"), pcg_font5x("font5x"), pcg_font0x("font0x"), pcg_txt("txt");
game::Builtin pcf_string_count("string_count"), pcf_draw_set_alpha("draw_set_alpha"),
    pcf_draw_set_halign("draw_set_halign"), pcf_draw_set_font("draw_set_font"),
    pcf_draw_text_transformed("draw_text_transformed"), pcf_event_inherited("event_inherited"),
    pcf_floor("floor"), pcf_abs("abs"), pcf_min("min");

double ShopNum(CInstance* self, const VarCell& var) {
    using namespace game::minigames::purchase;
    return Num(Get(self, var));
}
void ShopPut(CInstance* self, const VarCell& var, double value) {
    using namespace game::minigames::purchase;
    Set(self, var, Real(value));
}
ScriptValue ShopElement(CInstance* self, const VarCell& list, int32_t i) {
    using namespace game::minigames::purchase;
    Ev e(self, nullptr);
    return e[list][i];
}
int32_t ShopLength(CInstance* self, CInstance* other, const ScriptValue& array) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    return static_cast<int32_t>(Num(e.call(fn_array_length_1d, array)));
}
void ShopSound(Ev& e, double sound) {
    using namespace game::minigames::purchase;
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

ScriptValue ShopLine(double index) {
    using namespace game::minigames::purchase;
    return game::text::TxtTableLine(static_cast<int32_t>(index));
}
double ShopFind(CInstance* self, CInstance* other, const ScriptValue& key) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    return Num(e.script(vsl_Script_array_find, global[pcg_txt], key));
}
ScriptValue ShopLeft(CInstance* self, CInstance* other, const ScriptValue& text, double n) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    return e.script(vsl_Script_string_left, text, n);
}
ScriptValue ShopRight(CInstance* self, CInstance* other, const ScriptValue& text, double n) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    return e.script(vsl_Script_string_right, text, n);
}
double ShopRound(CInstance* self, CInstance* other, const ScriptValue& text) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    return Num(e.script(vsl_Script_string_to_round, text));
}
double ShopOwnedCount(CInstance* self, CInstance* other, double row) {
    using namespace game::minigames::purchase;
    return ShopRound(self, other, global[pcg_save_temp][kShopCountSlot + static_cast<int32_t>(row)]);
}

ShopKind ShopKindOf(CInstance* self, CInstance* other, const ScriptValue& key) {
    using namespace game::minigames::purchase;
    const ScriptValue kind = ShopLeft(self, other, key, 4);
    if (Equal(kind, Text("=ite"))) return ShopKind::Item;
    if (Equal(kind, Text("=swo"))) return ShopKind::Sword;
    return ShopKind::Bow;
}
double ShopNumberOf(CInstance* self, CInstance* other, const ScriptValue& key) {
    using namespace game::minigames::purchase;
    return ShopRound(self, other, ShopRight(self, other, key, 2));
}

ShopWeapon ShopWeaponStats(CInstance* self, ShopKind kind, double number) {
    using namespace game::minigames::purchase;
    Ev e(self, nullptr);
    ShopWeapon w;
    const bool sword = kind == ShopKind::Sword;
    const VarCell& table = sword ? pco_sword_array : pco_bow_array;
    const int32_t at = static_cast<int32_t>(number) * (sword ? 5 : 3);
    w.speed = e.of(obj_player)[table][at];
    w.attack = e.of(obj_player)[table][at + 1];
    w.price = e.of(obj_player)[table][at + (sword ? 3 : 2)];
    return w;
}

double ShopConfirmedPrice(Ev& e) {
    using namespace game::minigames::purchase;
    const double screen = e[pc_purchase_temp];
    const bool selling = Eq(screen, 2) || Eq(screen, 4);
    const double row = e[selling ? pc_purchase_select_C : pc_purchase_select_B];
    const VarCell& list = selling ? pc_sell_array : pc_buy_array;
    if (Lt(row, 0) || Ge(row, ShopLength(e.self, e.other, e[list]))) return 0;
    const ScriptValue key = ShopElement(e.self, list, static_cast<int32_t>(row));
    const ShopKind kind =
        selling ? (ShopKindOf(e.self, e.other, key) == ShopKind::Sword ? ShopKind::Sword : ShopKind::Bow)
                : ShopKindOf(e.self, e.other, key);
    if (kind == ShopKind::Item)
        return Num(ShopElement(e.self, pc_price_array, static_cast<int32_t>(row))) * e[pc_purchase_select_E];
    const double price = ShopWeaponStats(e.self, kind, ShopNumberOf(e.self, e.other, key)).price;
    return selling ? Num(e.call(pcf_floor, price / 4)) : price;
}

void ShopBuildSellList(Ev& e) {
    using namespace game::minigames::purchase;
    const ScriptValue swords = global[pcg_extra_array_B], bows = global[pcg_extra_array_C];
    e[pc_soubi_item00] = global[pcg_extra_equip_B];
    e[pc_soubi_item01] = ShopLength(e.self, e.other, swords) + global[pcg_extra_equip_C];
    e[pc_sell_array] = game::ArrayLiteral({});
    for (const ScriptValue* owned : {&swords, &bows}) {
        const int32_t count = ShopLength(e.self, e.other, *owned);
        for (int32_t i = 0; i < count; ++i) {
            ScriptValue element;
            ScriptValue list = *owned;
            ScriptValue_GetIndexed(&element, &list, i);
            e[pc_sell_array][ShopLength(e.self, e.other, e[pc_sell_array])] = element;
        }
    }
}

} // namespace game::minigames

namespace game::minigames::purchase {

using namespace game::minigames;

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
    const ScriptValue visits = e.call(fn_string, global[pcg_save_temp][kShopVisitSlot]);
    const double met = Num(e.call(pcf_string_count, "1", visits));
    const auto open = [&] { return Eq(e[pc_buy_cate], 0); };
    if (open())
        e[pc_buy_array] = Keys({"=item00", "=item01", "=item02", "=item03", "=item04", "=sword03", "=sword08",
                                "=sword09", "=sword10", "=bow02", "=bow03", "=bow04", "=bow05"});
    if (Eq(met, 2) && open())
        e[pc_buy_array] = Keys({"=item00", "=item01", "=item02", "=item03", "=item04", "=sword03", "=sword08",
                                "=sword09", "=sword10", "=sword14", "=sword16", "=sword18", "=bow02",
                                "=bow03", "=bow04", "=bow05", "=bow07", "=bow11", "=bow10"});
    if (Eq(met, 3) && open())
        e[pc_buy_array] =
            Keys({"=item00",  "=item01",  "=item02",  "=item03",  "=item04",  "=sword03", "=sword08",
                  "=sword09", "=sword10", "=sword14", "=sword16", "=sword18", "=sword21", "=bow02",
                  "=bow03",   "=bow04",   "=bow05",   "=bow07",   "=bow11",   "=bow10",   "=bow14"});
    if (Eq(met, 4) && open())
        e[pc_buy_array] = Keys({"=item00",  "=item01",  "=item02",  "=item03",  "=item04",  "=sword03",
                                "=sword08", "=sword09", "=sword10", "=sword14", "=sword16", "=sword18",
                                "=sword21", "=sword25", "=bow02",   "=bow03",   "=bow04",   "=bow05",
                                "=bow07",   "=bow11",   "=bow10",   "=bow14",   "=bow15"});
}

ScriptValue EmptyTexts() {
    return game::ArrayLiteral({});
}

} // namespace game::minigames::purchase

// The shop opens fading in on its top menu, with the stock of the keepers
// met so far and the heroine's weapons ready to sell; it opens no window
// and plays no sound until its first step.
void vsl_Object_purchase_Create_0(CInstance* self, CInstance* other) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    using namespace game::minigames;
    using namespace game::minigames::purchase;
    CFrame frame(__func__);
    e[bv_depth] = -790;
    e[pc_window_off] = 0;
    e[pc_window_alpha] = 0;
    e[pc_window_shift] = 1;
    e[pc_purchase_cate] = 0;
    for (const game::Var* zero :
         {&pc_purchase_select_A, &pc_purchase_select_B, &pc_purchase_select_C, &pc_purchase_select_D})
        e[*zero] = 0;
    e[pc_purchase_select_E] = 1;
    e[pc_purchase_price] = 0;
    frame.Line(1);
    e[pc_soubi_item00] = global[pcg_extra_equip_B];
    e[pc_soubi_item01] = ShopLength(self, other, global[pcg_extra_array_B]) + global[pcg_extra_equip_C];
    e[pc_reload] = 0;
    e[pc_purchase_temp] = e[pc_purchase_cate];
    for (const game::Var* zero :
         {&pc_cursor_dis_x, &pc_cursor_dis_y, &pc_cursor_temp_x, &pc_cursor_temp_y, &pc_cursor_alpha,
          &pc_move_on, &pc_buy_span, &pc_sell_span, &pc_text_len, &pc_buy_cate})
        e[*zero] = 0;
    frame.Line(2);
    ChooseStock(e);
    e[pc_price_array] = game::ArrayLiteral({Real(150), Real(150), Real(250), Real(200), Real(100)});
    frame.Line(3);
    ShopBuildSellList(e);
    frame.Line(4);
    e[pc_txt_rensya] = ShopLine(ShopFind(self, other, Text("+purchase00")) + 4);
    e[pc_txt_kougeki] = ShopLine(ShopFind(self, other, Text("+purchase00")) + 5);
    for (const game::Var* zero :
         {&pc_message_number, &pc_message_temp, &pc_message_on, &pc_message_count, &pc_anim})
        e[*zero] = 0;
    for (const game::Var* list : {&pc_txt_array, &pc_txt_array_kakaku, &pc_txt_array_status})
        e[*list] = EmptyTexts();
    e[pc_txt_setsumei] = "";
    e[pc_txt_cosuu] = "";
    e[pc_txt_num0] = ShopFind(self, other, Text("+purchase00"));
    e[pc_txt_num1] = ShopFind(self, other, Text("+purchase01"));
}

// Only the inherited pre-create step.
void vsl_Object_purchase_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::minigames::purchase;
    Ev e(self, other);
    using namespace game::minigames;
    CFrame frame(__func__);
    e.call(pcf_event_inherited);
}
