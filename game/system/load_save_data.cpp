// The save slots: one text file per slot ("game0.sav" ... "game2.sav") of
// 2,000 Base64 lines, one per entry of the save array. A save copies the
// player's progress into fixed entries first; a load hands back the entries
// and, when asked, puts the progress back.
#include <algorithm>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/slot_files.h"
#include "game/system/system_cells.h"

namespace game::system::load_save_data {

using namespace game::scripts;
using namespace game::system;

using namespace vsl;

using slot_files::kSlotLines;
constexpr int32_t kSkillSlots = 18; // entries 0-17; entry 18 holds the count

game::Builtin fn_date_current_datetime("date_current_datetime"), fn_date_get_hour("date_get_hour"),
    fn_date_get_minute("date_get_minute"), fn_date_get_day("date_get_day"),
    fn_date_get_month("date_get_month"), fn_date_get_year("date_get_year"), fn_file_exists("file_exists"),
    fn_file_text_open_write("file_text_open_write"), fn_file_text_open_read("file_text_open_read"),
    fn_file_text_write_string("file_text_write_string"), fn_file_text_writeln("file_text_writeln"),
    fn_file_text_read_string("file_text_read_string"), fn_file_text_readln("file_text_readln"),
    fn_file_text_close("file_text_close"), fn_base64_encode("base64_encode"),
    fn_base64_decode("base64_decode"), fn_switch_save_data_commit("switch_save_data_commit");

// "0" followed by the number, last two characters.
ScriptValue TwoDigits(Ev& e, const ScriptValue& number) {
    const ScriptValue padded = Text("0") + e.call(fn_string, number);
    return e.call(fn_string_copy, padded, e.call(fn_string_length, padded) - 1, 2);
}

// HH:MM DD/MO/YYYY of the local time now.
ScriptValue DateStamp(Ev& e) {
    const CValue now = e.call(fn_date_current_datetime);
    return TwoDigits(e, e.call(fn_date_get_hour, now)) + Text(":") +
           TwoDigits(e, e.call(fn_date_get_minute, now)) + Text(" ") +
           TwoDigits(e, e.call(fn_date_get_day, now)) + Text("/") +
           TwoDigits(e, e.call(fn_date_get_month, now)) + Text("/") +
           e.call(fn_string, e.call(fn_date_get_year, now));
}

ScriptValue SlotFile(Ev& e, const ScriptValue& slot) {
    return slot_files::SlotFileName(e, slot);
}

template <typename T> void Store(int32_t entry, const T& value) {
    global[save_temp][entry] = value;
}

ScriptValue ListText(Ev& e, const game::Var& list) {
    return e.script(vsl_Script_one_line_array, 0, global[list]);
}

// How a global of the progress is kept in its entry: a number, a list as
// its one-line text, or a text as it is.
enum class Kept { Number, List, Text };
struct ProgressEntry {
    int32_t entry;
    const game::Var* global;
    Kept kept;
};
// The entries that a save writes and a load puts back the same way, in the
// order both take them: before the experience, between the experience and
// the items, and after the items.
const ProgressEntry kBeforeExperience[] = {{104, &hpup, Kept::Number}, {105, &mpup, Kept::Number}};
const ProgressEntry kBeforeItems[] = {
    {108, &exitem_A, Kept::Number},      {109, &exitem_B, Kept::Number},
    {110, &juel[0], Kept::Number},       {111, &juel[1], Kept::Number},
    {112, &juel[2], Kept::Number},       {113, &juel[3], Kept::Number},
    {114, &juel[4], Kept::Number},       {115, &juel[5], Kept::Number},
    {116, &juel[6], Kept::Number},       {117, &exaction, Kept::Number},
    {118, &gold, Kept::Number},          {119, &skill_total, Kept::Number},
    {120, &extra_array_A, Kept::List},   {121, &extra_array_B, Kept::List},
    {122, &extra_array_C, Kept::List},   {123, &extra_equip_B, Kept::Number},
    {124, &extra_equip_C, Kept::Number}, {125, &extra_round_D, Kept::Number},
    {126, &extra_round_E, Kept::Number}, {127, &attribute, Kept::Number}};
const ProgressEntry kAfterItems[] = {{129, &manual, Kept::List},
                                     {241, &ex_mode, Kept::Number},
                                     {290, &sword_list_txt, Kept::Text},
                                     {291, &bow_list_txt, Kept::Text}};

template <size_t N> void StoreEntries(Ev& e, const ProgressEntry (&entries)[N]) {
    for (const ProgressEntry& p : entries) {
        if (p.kept == Kept::List)
            Store(p.entry, ListText(e, *p.global));
        else
            Store(p.entry, global[*p.global]);
    }
}

// Step 3 of a save: the progress into its fixed entries.
void FillEntries(Ev& e, const ScriptValue& x, const ScriptValue& y, const ScriptValue& stamp) {
    // Entry 18 holds the count right after the skills: a longer list keeps
    // its first 18, so the count never overwrites a skill.
    const int32_t skills = std::min(game::ArrayLength(global[skill]), kSkillSlots);
    for (int32_t k = 0; k < skills; ++k)
        Store(k, global[skill][k]);
    Store(18, skills);
    Store(19, global[skilluse]);
    Store(100, x);
    Store(101, y);
    Store(102, global[bv_room]);
    if (e.call(fn_instance_exists, obj_player)) Store(103, e.of(obj_player)[player_dir]);
    StoreEntries(e, kBeforeExperience);
    Store(106, e.call(fn_floor, global[experience]));
    Store(107, stamp);
    StoreEntries(e, kBeforeItems);
    Store(128, ListText(e, instant_item));
    StoreEntries(e, kAfterItems);
}

// Whether the slot's file was written.
bool Save(Ev& e, const ScriptValue& slot, const ScriptValue& x, const ScriptValue& y,
          const ScriptValue& stamp) {
    // A run continued from a slot file shorter than a save keeps that file
    // beside it before the first save over it; one that cannot be kept
    // aside is not written over.
    if (!slot_files::KeepShortFile(e, slot, global[save_temp])) return false;
    FillEntries(e, x, y, stamp);
    // Written whole: the text-file layer writes the new slot beside the old
    // one and puts it in place on close, so a save cut off halfway leaves
    // the last complete save; a write that fails (a full disk, a folder
    // that cannot be written) leaves it too, and the close says so.
    const CValue file = e.call(fn_file_text_open_write, SlotFile(e, slot));
    for (int32_t k = 0; k < kSlotLines; ++k) {
        const CValue text = e.call(fn_string, global[save_temp][k]);
        e.call(fn_file_text_write_string, file, e.callIfPresent(fn_base64_encode, text));
        e.call(fn_file_text_writeln, file);
    }
    return Truthy(e.call(fn_file_text_close, file));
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
    const auto restore = [&](const auto& entries) {
        for (const ProgressEntry& p : entries) {
            if (p.kept == Kept::Number)
                global[*p.global] = number(p.entry);
            else if (p.kept == Kept::List)
                global[*p.global] = list(p.entry);
            else
                global[*p.global] = entry(p.entry);
        }
    };
    // A count edited by hand is kept to the skill entries, so no read runs
    // past them.
    const double skills = std::min(std::max(Num(number(18)), 0.0), static_cast<double>(kSkillSlots));
    for (int32_t k = 0; k < skills; ++k)
        global[skill][k] = number(k);
    global[skilluse] = number(19);
    restore(kBeforeExperience);
    global[experience] = number(106);
    restore(kBeforeItems);
    ScriptValue items = list(128);
    const int32_t itemCount = game::ArrayLength(items);
    for (int32_t i = 0; i < itemCount; ++i) {
        ScriptValue item;
        ScriptValue_GetIndexed(&item, &items, i);
        const CValue rounded = e.script(vsl_Script_string_to_round, item);
        ScriptValue_SetIndexed(&items, &rounded, i);
    }
    global[instant_item] = items;
    restore(kAfterItems);
    MarkFound(e, extra_array_B, sword_list_txt);
    MarkFound(e, extra_array_C, bow_list_txt);
}

ScriptValue Load(Ev& e, const ScriptValue& slot, bool restore) {
    ScriptValue loaded = game::ArrayLiteral({});
    const ScriptValue end = Text("#");
    ScriptValue_SetIndexed(&loaded, &end, kSlotLines);
    const ScriptValue name = SlotFile(e, slot);
    if (!e.call(fn_file_exists, name)) return loaded;
    const CValue file = e.call(fn_file_text_open_read, name);
    for (int32_t k = 0; k < kSlotLines; ++k) {
        const CValue line = e.call(fn_file_text_read_string, file);
        const CValue text = e.callIfPresent(fn_base64_decode, line);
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
// asked. A save answers 0, or -1 when the slot's file could not be written
// (the save point then tells the player).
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
    const bool written = mode != 1 || Save(e, slot, Arg(argc, args, 2), Arg(argc, args, 3), stamp);
    e.line(3);
    if (Equal(global[OS], 6)) e.callIfPresent(fn_switch_save_data_commit);
    return Answer(result, written ? 0 : -1);
}
