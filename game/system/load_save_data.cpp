// The save slots: one text file per slot ("game0.sav" ... "game2.sav") of
// 2,000 Base64 lines, one per entry of the save array. A save copies the
// player's progress into fixed entries first; a load hands back the entries
// and, when asked, puts the progress back.
#include <algorithm>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::system::load_save_data {

using namespace vsl;
using game::scripts::Num;

constexpr int32_t kSlotLines = 2000;
constexpr int32_t kSkillSlots = 18; // entries 0-17; entry 18 holds the count

game::Var OS("OS");
game::Var save_temp("save_temp");
game::Var skill("skill");
game::Var skilluse("skilluse");
game::Var hpup("hpup");
game::Var mpup("mpup");
game::Var experience("experience");
game::Var exitem_A("exitem_A");
game::Var exitem_B("exitem_B");
game::Var g_juel[7] = {game::Var("juel00"), game::Var("juel01"), game::Var("juel02"), game::Var("juel03"),
                       game::Var("juel04"), game::Var("juel05"), game::Var("juel06")};
game::Var exaction("exaction");
game::Var gold("gold");
game::Var skill_total("skill_total");
game::Var extra_array_A("extra_array_A");
game::Var extra_array_B("extra_array_B");
game::Var extra_array_C("extra_array_C");
game::Var extra_equip_B("extra_equip_B");
game::Var extra_equip_C("extra_equip_C");
game::Var extra_round_D("extra_round_D");
game::Var extra_round_E("extra_round_E");
game::Var attribute("attribute");
game::Var instant_item("instant_item");
game::Var manual("manual");
game::Var ex_mode("ex_mode");
game::Var sword_list_txt("sword_list_txt");
game::Var bow_list_txt("bow_list_txt");
game::Var player_dir("player_dir");
game::BuiltinVar bv_room("room");

game::Builtin fn_string("string");
game::Builtin fn_floor("floor");
game::Builtin fn_string_copy("string_copy");
game::Builtin fn_string_length("string_length");
game::Builtin fn_date_current_datetime("date_current_datetime");
game::Builtin fn_date_get_hour("date_get_hour");
game::Builtin fn_date_get_minute("date_get_minute");
game::Builtin fn_date_get_day("date_get_day");
game::Builtin fn_date_get_month("date_get_month");
game::Builtin fn_date_get_year("date_get_year");
game::Builtin fn_file_exists("file_exists");
game::Builtin fn_file_text_open_write("file_text_open_write");
game::Builtin fn_file_text_open_read("file_text_open_read");
game::Builtin fn_file_text_write_string("file_text_write_string");
game::Builtin fn_file_text_writeln("file_text_writeln");
game::Builtin fn_file_text_read_string("file_text_read_string");
game::Builtin fn_file_text_readln("file_text_readln");
game::Builtin fn_file_text_close("file_text_close");
game::Builtin fn_base64_encode("base64_encode");
game::Builtin fn_base64_decode("base64_decode");
game::Builtin fn_instance_exists("instance_exists");
game::Builtin fn_switch_save_data_commit("switch_save_data_commit");

// "0" followed by the number, last two characters.
ScriptValue TwoDigits(Ev& e, const ScriptValue& number) {
    const ScriptValue padded = Text("0") + e.call(fn_string, number);
    return e.call(fn_string_copy, padded, e.call(fn_string_length, padded) - 1, 2);
}

// HH:MM DD/MO/YYYY of the local time now.
ScriptValue DateStamp(Ev& e) {
    const ScriptValue now = e.call(fn_date_current_datetime);
    return TwoDigits(e, e.call(fn_date_get_hour, now)) + Text(":") +
           TwoDigits(e, e.call(fn_date_get_minute, now)) + Text(" ") +
           TwoDigits(e, e.call(fn_date_get_day, now)) + Text("/") +
           TwoDigits(e, e.call(fn_date_get_month, now)) + Text("/") +
           e.call(fn_string, e.call(fn_date_get_year, now));
}

ScriptValue SlotFile(Ev& e, const ScriptValue& slot) {
    return Text("game") + e.call(fn_string, slot) + Text(".sav");
}

void Store(int32_t entry, const ScriptValue& value) {
    SetGlobal(save_temp, value, entry);
}

ScriptValue ListText(Ev& e, const game::Var& list) {
    return e.script(vsl_Script_one_line_array, 0, global[list]);
}

// Step 3 of a save: the progress into its fixed entries.
void FillEntries(Ev& e, const ScriptValue& x, const ScriptValue& y, const ScriptValue& stamp) {
    // Entry 18 holds the count right after the skills: a longer list keeps
    // its first 18, so the count never overwrites a skill.
    const int32_t skills = std::min(game::ArrayLength(global[skill]), kSkillSlots);
    for (int32_t k = 0; k < skills; ++k)
        Store(k, global[skill][k]);
    Store(18, Real(skills));
    Store(19, global[skilluse]);
    Store(100, x);
    Store(101, y);
    Store(102, global[bv_room]);
    if (e.call(fn_instance_exists, obj_player)) Store(103, e.of(obj_player)[player_dir]);
    Store(104, global[hpup]);
    Store(105, global[mpup]);
    Store(106, e.call(fn_floor, global[experience]));
    Store(107, stamp);
    Store(108, global[exitem_A]);
    Store(109, global[exitem_B]);
    for (int32_t j = 0; j < 7; ++j)
        Store(110 + j, global[g_juel[j]]);
    Store(117, global[exaction]);
    Store(118, global[gold]);
    Store(119, global[skill_total]);
    Store(120, ListText(e, extra_array_A));
    Store(121, ListText(e, extra_array_B));
    Store(122, ListText(e, extra_array_C));
    Store(123, global[extra_equip_B]);
    Store(124, global[extra_equip_C]);
    Store(125, global[extra_round_D]);
    Store(126, global[extra_round_E]);
    Store(127, global[attribute]);
    Store(128, ListText(e, instant_item));
    Store(129, ListText(e, manual));
    Store(241, global[ex_mode]);
    Store(290, global[sword_list_txt]);
    Store(291, global[bow_list_txt]);
}

void Save(Ev& e, const ScriptValue& slot, const ScriptValue& x, const ScriptValue& y,
          const ScriptValue& stamp) {
    FillEntries(e, x, y, stamp);
    // Written whole: the text-file layer writes the new slot beside the old
    // one and puts it in place on close, so a save cut off halfway leaves
    // the last complete save.
    const ScriptValue file = e.call(fn_file_text_open_write, SlotFile(e, slot));
    for (int32_t k = 0; k < kSlotLines; ++k) {
        const ScriptValue text = e.call(fn_string, global[save_temp][k]);
        e.call(fn_file_text_write_string, file, e.callIfPresent(fn_base64_encode, text));
        e.call(fn_file_text_writeln, file);
    }
    e.call(fn_file_text_close, file);
}

// The found-weapon flags from the weapons owned ("=sword03" marks flag 3).
void MarkFound(Ev& e, const game::Var& owned, const game::Var& flags) {
    const ScriptValue list = global[owned];
    const int32_t count = game::ArrayLength(list);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue element;
        ScriptValue cell = list;
        ScriptValue_GetIndexed(&element, &cell, i);
        const ScriptValue number =
            e.script(vsl_Script_string_to_round2, e.script(vsl_Script_string_right, element, 2));
        global[flags] = e.script(vsl_Script_list_line, global[flags], number);
    }
}

// Step 4 of a load: the saved progress back into the globals.
void Restore(Ev& e, ScriptValue& loaded) {
    const auto entry = [&](int32_t k) {
        ScriptValue out;
        ScriptValue_GetIndexed(&out, &loaded, k);
        return out;
    };
    const auto number = [&](int32_t k) { return e.script(vsl_Script_string_to_round2, entry(k)); };
    const auto list = [&](int32_t k) { return e.script(vsl_Script_one_line_array, 1, entry(k)); };
    // A count edited by hand is kept to the skill entries, so no read runs
    // past them.
    const double skills = std::min(std::max(Num(number(18)), 0.0), static_cast<double>(kSkillSlots));
    for (int32_t k = 0; k < skills; ++k)
        global[skill][k] = number(k);
    global[skilluse] = number(19);
    global[hpup] = number(104);
    global[mpup] = number(105);
    global[experience] = number(106);
    global[exitem_A] = number(108);
    global[exitem_B] = number(109);
    for (int32_t j = 0; j < 7; ++j)
        global[g_juel[j]] = number(110 + j);
    global[exaction] = number(117);
    global[gold] = number(118);
    global[skill_total] = number(119);
    global[extra_array_A] = list(120);
    global[extra_array_B] = list(121);
    global[extra_array_C] = list(122);
    global[extra_equip_B] = number(123);
    global[extra_equip_C] = number(124);
    global[extra_round_D] = number(125);
    global[extra_round_E] = number(126);
    global[attribute] = number(127);
    ScriptValue items = list(128);
    const int32_t itemCount = game::ArrayLength(items);
    for (int32_t i = 0; i < itemCount; ++i) {
        ScriptValue item;
        ScriptValue_GetIndexed(&item, &items, i);
        const ScriptValue rounded = e.script(vsl_Script_string_to_round, item);
        ScriptValue_SetIndexed(&items, &rounded, i);
    }
    global[instant_item] = items;
    global[manual] = list(129);
    global[ex_mode] = number(241);
    global[sword_list_txt] = entry(290);
    global[bow_list_txt] = entry(291);
    MarkFound(e, extra_array_B, sword_list_txt);
    MarkFound(e, extra_array_C, bow_list_txt);
}

ScriptValue Load(Ev& e, const ScriptValue& slot, bool restore) {
    ScriptValue loaded = game::ArrayLiteral({});
    const ScriptValue end = Text("#");
    ScriptValue_SetIndexed(&loaded, &end, kSlotLines);
    const ScriptValue name = SlotFile(e, slot);
    if (!e.call(fn_file_exists, name)) return loaded;
    const ScriptValue file = e.call(fn_file_text_open_read, name);
    for (int32_t k = 0; k < kSlotLines; ++k) {
        const ScriptValue line = e.call(fn_file_text_read_string, file);
        const ScriptValue text = e.callIfPresent(fn_base64_decode, line);
        ScriptValue_SetIndexed(&loaded, &text, k);
        e.call(fn_file_text_readln, file);
    }
    e.call(fn_file_text_close, file);
    if (restore) Restore(e, loaded);
    return loaded;
}

} // namespace game::system::load_save_data

// Saves (mode 1) the progress into slot file "game<slot>.sav", or loads
// (mode 0) a slot back as a fresh save array, restoring the progress when
// asked.
ScriptValue& vsl_Script_load_save_data(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::system::load_save_data;
    Script e(self, other, __func__);
    const double mode = Num(Arg(argc, args, 0));
    const ScriptValue& slot = Arg(argc, args, 1);
    e.line(1);
    if (mode == 0) {
        result = Load(e, slot, Truthy(Arg(argc, args, 4)));
        return result;
    }
    e.line(2);
    const ScriptValue stamp = DateStamp(e);
    if (mode == 1) Save(e, slot, Arg(argc, args, 2), Arg(argc, args, 3), stamp);
    e.line(3);
    if (Equal(global[OS], Real(6))) e.callIfPresent(fn_switch_save_data_commit);
    result = Real(0);
    return result;
}
