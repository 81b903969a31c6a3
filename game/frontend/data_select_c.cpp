// data_select_c, the save-slot screen: three slots, the delete switch and
// the way back to the title, one row each. The instance is the selection
// bar itself: every step it stands on the row under the cursor with that
// row's bar sprite. Confirming a slot fades the screen out and starts the
// run in it (data_select_c_run.cpp); in delete mode it asks first and
// deletes the slot's file. With the extra modes unlocked in "config.ini",
// left and right on an empty slot choose the mode of a new run.
//
// Must stay true: the slots are read only at the start (Create) and at the
// start of the step after `reload` is set; the run is started once, in the
// step in which the fade-out completes, and from then on only the room
// change runs.
#include "game/frontend/data_select_c.h"

#include <string>

#include "engine/Code/Code_Conversions.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/slot_files.h"

using namespace vsl;

namespace game::frontend::slots {

game::Var wakeup("wakeup"), blackcount("blackcount"), verticalpoint("verticalpoint"),
    horizontalpoint("horizontalpoint"),
    horizontal[kSlotCount] = {game::Var("horizontal0"), game::Var("horizontal1"), game::Var("horizontal2")},
    horizontal_span[kSlotCount] = {game::Var("horizontal0_span"), game::Var("horizontal1_span"),
                                   game::Var("horizontal2_span")},
    gotonext("gotonext"), back("back"), goto_("goto"), goto_interval("goto_interval"),
    delete_mode("delete_mode"), delete_con("delete_con"), delete_con_select("delete_con_select"),
    delete_alpha("delete_alpha"), reload("reload"), alpha_round("alpha_round"),
    load_temp[kSlotCount] = {game::Var("load_temp00"), game::Var("load_temp01"), game::Var("load_temp02")},
    next_jump("next_jump"),
    load_level[kSlotCount] = {game::Var("load_level00"), game::Var("load_level01"),
                              game::Var("load_level02")},
    is_all_clear("is_all_clear");

} // namespace game::frontend::slots

namespace game::frontend::data_select_c {

using namespace game::scripts;
using namespace game::frontend::slots;
using namespace game::frontend;

// "config.ini" [unlock] all_clear holds this number when the extra modes of
// a new run are unlocked. Nothing in the game writes it: it is set outside
// the game, so it is a number no stray edit is likely to hit.
constexpr double kAllClearMarker = 73519;

constexpr int32_t kRows = 5; // three slots, the delete switch, back
constexpr double kNewRunRoom = 1;
constexpr int32_t kLevelCap = 99;

// The bar of each row: its y and its sprite, and the sprite in delete mode.
struct BarRow {
    double y, sprite, deleteSprite;
};
constexpr BarRow kBarRows[kRows] = {
    {104, 810, 816}, {160, 810, 816}, {216, 810, 816}, {254, 812, 812}, {274, 814, 814}};

std::string TextOfValue(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// A text the runtime reads as a number (it may go on after the number).
bool ReadsAsNumber(const ScriptValue& v) {
    if (v.Kind() != VALUE_STRING) return v.Kind() == VALUE_REAL;
    double x = 0;
    return String_ParseReal(TextOfValue(v).c_str(), &x);
}

// One or more digits and nothing else.
bool WholeNumberText(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// A saved room as a save writes it: 0 (no run) or the number of a room of
// the game, as a whole number or its digits.
bool NamesRoom(Ev& e, const ScriptValue& v) {
    double room = 0;
    if (v.Kind() == VALUE_REAL) {
        room = v.real;
    } else if (v.Kind() == VALUE_STRING && WholeNumberText(TextOfValue(v))) {
        room = Num(v);
    } else {
        return false;
    }
    if (room != std::floor(room)) return false;
    return room == 0 || e.call(fn_room_exists, room);
}

// A damaged or hand-edited slot must not stop the screen: a saved room
// that names no room reads as no run, and an experience or a mode that is
// no number reads as 0.
void MakeHarmless(Ev& e, int32_t n) {
    const game::Var& slot = load_temp[n];
    if (!NamesRoom(e, e[slot][kEntryRoom])) e[slot][kEntryRoom] = 0;
    if (!ReadsAsNumber(e[slot][kEntryExperience])) e[slot][kEntryExperience] = "0";
    if (!ReadsAsNumber(e[slot][kEntryMode])) e[slot][kEntryMode] = 0;
}

// The run's level as the status display counts it when the run goes on:
// one for every threshold the experience meets, from the first (which any
// experience meets, so at least 1) to the 99th, so that a slot shows the
// level the pause screen will show for it.
double LevelOf(Ev& e, const ScriptValue& experienceText) {
    const double points = Num(e.script(vsl_Script_string_to_round, experienceText));
    int32_t level = 0;
    for (int32_t pass = 0; pass < kLevelCap; ++pass)
        if (Ge(points, global[exp_list][level])) ++level;
    return level;
}

bool Off(Ev& e, const game::Var& v) {
    return Eq(e[v], 0);
}
// No fade-out running and no confirmation open.
bool Choosing(Ev& e) {
    return Off(e, gotonext) && Off(e, delete_con) && Off(e, back);
}

// Step block 2: up and down, wrapping round the five rows.
void Cursor(Ev& e) {
    if (Eq(e.of(obj_input_task)[button_up_count], 1) && Choosing(e)) {
        e[verticalpoint] -= 1;
        PlaySound(e, kSoundMove);
        e[horizontalpoint] = 0;
    }
    if (Eq(e.of(obj_input_task)[button_down_count], 1) && Choosing(e)) {
        e[verticalpoint] += 1;
        PlaySound(e, kSoundMove);
        e[horizontalpoint] = 0;
    }
    if (Lt(e[verticalpoint], 0)) e[verticalpoint] = kRows - 1;
    if (Gt(e[verticalpoint], kRows - 1)) e[verticalpoint] = 0;
}

// Step block 3: the mode of a new run, chosen on an empty slot.
void ModeChoice(Ev& e) {
    const int32_t row = static_cast<int32_t>(e[verticalpoint]);
    if (Eq(Num(e.call(fn_round, SlotEntry(e, row, kEntryRoom))), 0)) {
        if (Eq(e.of(obj_input_task)[button_left_count], 1) && Gt(e[horizontalpoint], -2)) {
            e[horizontalpoint] -= 1;
            PlaySound(e, kSoundMove);
        }
        if (Eq(e.of(obj_input_task)[button_right_count], 1) && Lt(e[horizontalpoint], 0)) {
            e[horizontalpoint] += 1;
            PlaySound(e, kSoundMove);
        }
    } else {
        e[horizontalpoint] = 0;
    }
    const bool open = Lt(e[horizontalpoint], 0);
    for (int32_t n = 0; n < kSlotCount; ++n)
        e[horizontal[n]] = open && n == row ? 1 : 0;
}

// Step block 4: each slot's mode choice slides open or shut over 10 steps.
void Slide(Ev& e) {
    for (int32_t n = 0; n < kSlotCount; ++n) {
        const double span = e[horizontal_span[n]];
        if (e[horizontal[n]] && Gt(span, 0)) e[horizontal_span[n]] = span - 0.1;
        if (Off(e, horizontal[n]) && Lt(span, 1)) e[horizontal_span[n]] = span + 0.1;
    }
}

// Step block 5: the bar on the row under the cursor.
void PlaceBar(Ev& e) {
    const BarRow& row = kBarRows[static_cast<int32_t>(e[verticalpoint])];
    const double china = Truthy(global[steam_china]) ? 1 : 0;
    e[bv_y] = row.y;
    e[bv_sprite_index] = (Truthy(e[delete_mode]) ? row.deleteSprite : row.sprite) + china;
}

// Step block 7: the fade-out into the game, and the run started once it is
// complete. A saved run whose file has gone meanwhile is not started: the
// screen reads the slots again and fades back in to the choice.
void FadeIntoGame(Ev& e) {
    if (e[gotonext] && Lt(e[blackcount], 100)) e[blackcount] += 5;
    if (!(Truthy(e[gotonext]) && Ge(e[blackcount], 100))) return;
    if (!StartRun(e, static_cast<int32_t>(e[verticalpoint]))) {
        e[gotonext] = 0;
        e[reload] = 1;
        e[wakeup] = 1;
        return;
    }
    e[goto_] = 1;
}

// Step block 9: confirm on a slot (start it, or in delete mode ask), on the
// delete switch and on the way back.
void Confirm(Ev& e) {
    const double row = e[verticalpoint];
    if (Le(row, 2) && Eq(e.of(obj_input_task)[systembutton05_count], 1)) {
        if (e[delete_mode]) {
            if (Off(e, delete_con)) {
                e[delete_con] = 1;
                TakeConfirmPress(e);
            }
        } else if (Off(e, gotonext)) {
            e[gotonext] = 1;
            global[savenumber] = row;
        }
        PlaySound(e, kSoundConfirm);
    }
    if (Eq(row, 3) && Eq(e.of(obj_input_task)[button05_count], 1)) {
        e[delete_mode] = 1 - e[delete_mode];
        TakeConfirmPress(e);
        PlaySound(e, kSoundConfirm);
    }
    if (Eq(row, 4) && Eq(e.of(obj_input_task)[button05_count], 1)) {
        e[back] = 1;
        PlaySound(e, kSoundBack);
    }
}

// Step block 10: the delete confirmation's answer.
void DeleteConfirmation(Ev& e) {
    if (Eq(e.of(obj_input_task)[button_right_count], 1)) {
        e[delete_con_select] = 0;
        PlaySound(e, kSoundMove);
    }
    if (Eq(e.of(obj_input_task)[button_left_count], 1)) {
        e[delete_con_select] = 1;
        PlaySound(e, kSoundMove);
    }
    if (!Eq(e.of(obj_input_task)[button05_count], 1)) return;
    if (Eq(e[delete_con_select], 1)) {
        const ScriptValue file = SlotFileName(e, e[verticalpoint]);
        if (e.call(fn_file_exists, file)) e.call(fn_file_delete, file);
        e[reload] = 1;
    }
    e[delete_mode] = 0;
    TakeConfirmPress(e);
    e[delete_con_select] = 0;
    e[delete_con] = 0;
}

// Step block 12: four steps after the fade-out, the game room (the saved
// one, or the opening for a new run) or the title.
void Leave(Ev& e) {
    e[goto_interval] += 1;
    if (!Ge(e[goto_interval], 5)) return;
    const bool black = Ge(e[blackcount], 100);
    if (e[gotonext] && black) {
        const int32_t slot = static_cast<int32_t>(e[verticalpoint]);
        if (ContinuesRun(e, slot)) {
            e.call(fn_room_goto, e[next_jump][slot]);
        } else {
            e.call(fn_room_goto, kNewRunRoom);
        }
    }
    if (e[back] && black) e.call(fn_room_goto_previous);
}

// Create step 7: the extra modes are unlocked by the marker in "config.ini".
double ReadUnlock(Ev& e) {
    e.call(fn_ini_open, "config.ini");
    double v = 0;
    if (e.call(fn_ini_section_exists, "unlock")) v = Num(e.call(fn_ini_read_real, "unlock", "all_clear", 0));
    e.call(fn_ini_close);
    return Eq(v, kAllClearMarker) ? 1 : 0;
}

} // namespace game::frontend::data_select_c

namespace game::frontend::slots {

ScriptValue SlotEntry(Ev& e, int32_t slot, int32_t entry) {
    return e[load_temp[slot]][entry];
}

bool ContinuesRun(Ev& e, int32_t slot) {
    const ScriptValue jump = e[next_jump][slot];
    return !Equal(jump, 0) && !IsText(jump, "#");
}

ScriptValue SlotFileName(Ev& e, double slot) {
    return game::system::slot_files::SlotFileName(e, Real(slot));
}

bool HoldsUnreadableFile(Ev& e, int32_t slot) {
    return !ContinuesRun(e, slot) && game::system::slot_files::Present(e, SlotFileName(e, slot));
}

// Tells in one line which slot file the screen could not read and what
// becomes of it.
void TellUnreadableFile(Ev& e, int32_t slot) {
    const ScriptValue name = SlotFileName(e, slot);
    const ScriptValue trouble =
        e.call(fn_file_exists, name) ? Text(" holds no saved run the game can read") : Text(" cannot be read");
    game::scripts::DebugLine(e, Text("The save file ") + name + Text(" in the save folder") + trouble +
                                    Text(": its slot shows NEW GAME, and a new game there first keeps the old "
                                         "file beside it as ") +
                                    game::system::slot_files::AsideName(name, "unreadable") + Text("."));
}

// Tells in one line that a slot whose run goes on is read from a file
// shorter than a save, and what becomes of it.
void TellShortFile(Ev& e, int32_t slot) {
    const int32_t lines = game::system::slot_files::ShortFileLines(e, Real(slot), e[load_temp[slot]]);
    if (lines < 0) return;
    const ScriptValue name = SlotFileName(e, slot);
    game::scripts::DebugLine(e, Text("The save file ") + name + Text(" in the save folder is shorter than a save (") +
                                    e.call(game::scripts::fn_string, lines) +
                                    Text(" lines of a save's 2000): its run goes on with the entries it lacks left "
                                         "blank, and the first save there keeps the cut file beside it as ") +
                                    game::system::slot_files::AsideName(name, "short") + Text("."));
}

void KeepUnreadableFile(Ev& e, int32_t slot) {
    const ScriptValue name = SlotFileName(e, slot);
    ScriptValue kept;
    std::string why;
    const bool moved = game::system::slot_files::KeepAside(name, "unreadable", kept, why);
    game::scripts::DebugLine(e, moved ? Text("The unreadable save file ") + name + Text(" is kept as ") + kept +
                                            Text(" in the save folder.")
                                      : Text("The unreadable save file ") + name +
                                            Text(" in the save folder could not be kept aside (") +
                                            Text(why.c_str()) + Text(")."));
}

void ReadSlots(Ev& e) {
    using namespace game::frontend::data_select_c;
    for (int32_t n = 0; n < kSlotCount; ++n) {
        e[load_temp[n]] = e.script(vsl_Script_load_save_data, 0, n, 0, 0, 0);
        MakeHarmless(e, n);
    }
    for (int32_t n = 0; n < kSlotCount; ++n)
        e[next_jump][n] = SlotEntry(e, n, kEntryRoom);
    for (int32_t n = 0; n < kSlotCount; ++n)
        if (HoldsUnreadableFile(e, n)) TellUnreadableFile(e, n);
    for (int32_t n = 0; n < kSlotCount; ++n)
        if (ContinuesRun(e, n)) TellShortFile(e, n);
    for (int32_t n = 0; n < kSlotCount; ++n)
        if (IsText(SlotEntry(e, n, kEntryExperience), "#")) e[load_temp[n]][kEntryExperience] = "0";
    for (int32_t n = 0; n < kSlotCount; ++n)
        e[load_level[n]] = LevelOf(e, SlotEntry(e, n, kEntryExperience));
}

} // namespace game::frontend::slots

namespace game::frontend::data_select_c {

// The screen fades in from black with the cursor on slot 0; the three
// slots are read, the unlock of the extra modes looked up, and the mode of
// a new run reset.
extern "C" void vsl_Object_data_select_c_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[wakeup] = 1;
    e[blackcount] = 100;
    for (const game::Var* v :
         {&verticalpoint, &horizontalpoint, &gotonext, &back, &goto_, &goto_interval, &delete_mode,
          &delete_con, &delete_con_select, &delete_alpha, &reload, &alpha_round})
        e[*v] = 0;
    for (int32_t n = 0; n < kSlotCount; ++n) {
        e[horizontal[n]] = 0;
        e[horizontal_span[n]] = 1;
    }
    e[next_jump] = game::ArrayLiteral({0, 0, 0, 0});
    e.line(2);
    ReadSlots(e);
    e.line(6);
    e[goto_] = 0;
    e[goto_interval] = 0;
    e.line(7);
    e[is_all_clear] = ReadUnlock(e);
    e.line(8);
    global[ex_mode] = 0;
    e.line(9);
    if (global[steam_china])
        e.call(fn_layer_background_change, e.call(fn_layer_background_get_id, "Background"), 809);
}

// One step of the screen: reload, cursor, mode choice, slides, bar, fades,
// confirm, delete confirmation and dimming while it stays; then the room
// change once it leaves.
extern "C" void vsl_Object_data_select_c_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Off(e, goto_)) {
        e.line(1);
        if (e[reload]) {
            ReadSlots(e);
            e[reload] = 0;
        }
        e.line(2);
        if (Off(e, wakeup)) Cursor(e);
        e.line(3);
        if (e[is_all_clear] && Le(e[verticalpoint], 2) && Choosing(e)) ModeChoice(e);
        e.line(4);
        Slide(e);
        e.line(5);
        PlaceBar(e);
        e.line(6);
        if (e[wakeup] && Gt(e[blackcount], 0)) {
            e[blackcount] -= 5;
            if (Le(e[blackcount], 0)) e[wakeup] = 0;
        }
        e.line(7);
        FadeIntoGame(e);
        e.line(8);
        if (e[back]) {
            e[blackcount] += 5;
            if (Ge(e[blackcount], 100)) e[goto_] = 1;
        }
        e.line(9);
        if (Off(e, wakeup)) Confirm(e);
        e.line(10);
        if (e[delete_con]) DeleteConfirmation(e);
        e.line(11);
        if (e[delete_con] && Lt(e[delete_alpha], 10)) e[delete_alpha] += 1;
        if (Off(e, delete_con) && Gt(e[delete_alpha], 0)) e[delete_alpha] -= 1;
    }
    e.line(12);
    if (e[goto_]) Leave(e);
}

// The screen adds nothing to its parent's pre-creation.
KK_EVENT_OF(data_select_c, PreCreate_0, Inherited(e))

} // namespace game::frontend::data_select_c
