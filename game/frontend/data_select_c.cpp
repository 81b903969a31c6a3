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

#include "Files/Code/Code_Conversions.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::slots {

game::Var ds_wakeup("wakeup"), ds_blackcount("blackcount"), ds_verticalpoint("verticalpoint"),
    ds_horizontalpoint("horizontalpoint"),
    ds_horizontal[kSlotCount] = {game::Var("horizontal0"), game::Var("horizontal1"), game::Var("horizontal2")},
    ds_horizontal_span[kSlotCount] = {game::Var("horizontal0_span"), game::Var("horizontal1_span"),
                                      game::Var("horizontal2_span")},
    ds_gotonext("gotonext"), ds_back("back"), ds_goto("goto"), ds_goto_interval("goto_interval"),
    ds_delete_mode("delete_mode"), ds_delete_con("delete_con"), ds_delete_con_select("delete_con_select"),
    ds_delete_alpha("delete_alpha"), ds_reload("reload"), ds_alpha_round("alpha_round"),
    ds_load_temp[kSlotCount] = {game::Var("load_temp00"), game::Var("load_temp01"), game::Var("load_temp02")},
    ds_next_jump("next_jump"),
    ds_load_level[kSlotCount] = {game::Var("load_level00"), game::Var("load_level01"), game::Var("load_level02")},
    ds_is_all_clear("is_all_clear");

} // namespace game::frontend::slots

namespace fe_slots_step {

using namespace game::scripts;
using namespace game::frontend;
using namespace game::frontend::slots;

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
bool NamesRoom(CInstance* self, CInstance* other, const ScriptValue& v) {
    double room = 0;
    if (v.Kind() == VALUE_REAL) {
        room = v.real;
    } else if (v.Kind() == VALUE_STRING && WholeNumberText(TextOfValue(v))) {
        room = Num(v);
    } else {
        return false;
    }
    if (room != std::floor(room)) return false;
    return room == 0 || Truthy(Call(self, other, ff_room_exists, Real(room)));
}

// A damaged or hand-edited slot must not stop the screen: a saved room
// that names no room reads as no run, and an experience or a mode that is
// no number reads as 0.
void MakeHarmless(CInstance* self, CInstance* other, int32_t n) {
    const game::Var& slot = ds_load_temp[n];
    if (!NamesRoom(self, other, Get(self, slot, kEntryRoom))) Set(self, slot, Real(0), kEntryRoom);
    if (!ReadsAsNumber(Get(self, slot, kEntryExperience))) Set(self, slot, Text("0"), kEntryExperience);
    if (!ReadsAsNumber(Get(self, slot, kEntryMode))) Set(self, slot, Real(0), kEntryMode);
}

// The smallest level whose threshold covers the experience; 99 past them.
double LevelOf(CInstance* self, CInstance* other, const ScriptValue& experienceText) {
    const double e = Num(game::RunScript(vsl_Script_string_to_round, self, other, experienceText));
    for (int32_t i = 0; i < kLevelCap; ++i)
        if (Ge(Num(GetGlobal(fg_exp_list, i)), e)) return i;
    return kLevelCap;
}

bool Off(CInstance* self, const game::Var& v) {
    return Eq(N(self, v), 0);
}
bool On(CInstance* self, const game::Var& v) {
    return Truthy(Get(self, v));
}
// No fade-out running and no confirmation open.
bool Choosing(CInstance* self) {
    return Off(self, ds_gotonext) && Off(self, ds_delete_con) && Off(self, ds_back);
}

// Step block 2: up and down, wrapping round the five rows.
void Cursor(CInstance* self, CInstance* other) {
    if (Eq(Input(self, fi_button_up_count), 1) && Choosing(self)) {
        Put(self, ds_verticalpoint, N(self, ds_verticalpoint) - 1);
        PlaySound(self, other, kSoundMove);
        Put(self, ds_horizontalpoint, 0);
    }
    if (Eq(Input(self, fi_button_down_count), 1) && Choosing(self)) {
        Put(self, ds_verticalpoint, N(self, ds_verticalpoint) + 1);
        PlaySound(self, other, kSoundMove);
        Put(self, ds_horizontalpoint, 0);
    }
    if (Lt(N(self, ds_verticalpoint), 0)) Put(self, ds_verticalpoint, kRows - 1);
    if (Gt(N(self, ds_verticalpoint), kRows - 1)) Put(self, ds_verticalpoint, 0);
}

// Step block 3: the mode of a new run, chosen on an empty slot.
void ModeChoice(CInstance* self, CInstance* other) {
    const int32_t row = static_cast<int32_t>(N(self, ds_verticalpoint));
    if (Eq(Num(Call(self, other, fn_round, SlotEntry(self, row, kEntryRoom))), 0)) {
        if (Eq(Input(self, fi_button_left_count), 1) && Gt(N(self, ds_horizontalpoint), -2)) {
            Put(self, ds_horizontalpoint, N(self, ds_horizontalpoint) - 1);
            PlaySound(self, other, kSoundMove);
        }
        if (Eq(Input(self, fi_button_right_count), 1) && Lt(N(self, ds_horizontalpoint), 0)) {
            Put(self, ds_horizontalpoint, N(self, ds_horizontalpoint) + 1);
            PlaySound(self, other, kSoundMove);
        }
    } else {
        Put(self, ds_horizontalpoint, 0);
    }
    const bool open = Lt(N(self, ds_horizontalpoint), 0);
    for (int32_t n = 0; n < kSlotCount; ++n)
        Put(self, ds_horizontal[n], open && n == row ? 1 : 0);
}

// Step block 4: each slot's mode choice slides open or shut over 10 steps.
void Slide(CInstance* self) {
    for (int32_t n = 0; n < kSlotCount; ++n) {
        const double span = N(self, ds_horizontal_span[n]);
        if (On(self, ds_horizontal[n]) && Gt(span, 0)) Put(self, ds_horizontal_span[n], span - 0.1);
        if (Off(self, ds_horizontal[n]) && Lt(span, 1)) Put(self, ds_horizontal_span[n], span + 0.1);
    }
}

// Step block 5: the bar on the row under the cursor.
void PlaceBar(CInstance* self) {
    const BarRow& row = kBarRows[static_cast<int32_t>(N(self, ds_verticalpoint))];
    const double china = Truthy(GetGlobal(fg_steam_china)) ? 1 : 0;
    Put(self, bv_y, row.y);
    Put(self, bv_sprite_index, (On(self, ds_delete_mode) ? row.deleteSprite : row.sprite) + china);
}

// Step block 7: the fade-out into the game, and the run started once it is
// complete. A saved run whose file has gone meanwhile is not started: the
// screen reads the slots again and fades back in to the choice.
void FadeIntoGame(CInstance* self, CInstance* other) {
    if (On(self, ds_gotonext) && Lt(N(self, ds_blackcount), 100)) Put(self, ds_blackcount, N(self, ds_blackcount) + 5);
    if (!(On(self, ds_gotonext) && Ge(N(self, ds_blackcount), 100))) return;
    if (!StartRun(self, other, static_cast<int32_t>(N(self, ds_verticalpoint)))) {
        Put(self, ds_gotonext, 0);
        Put(self, ds_reload, 1);
        Put(self, ds_wakeup, 1);
        return;
    }
    Put(self, ds_goto, 1);
}

// Step block 9: confirm on a slot (start it, or in delete mode ask), on the
// delete switch and on the way back.
void Confirm(CInstance* self, CInstance* other) {
    const double row = N(self, ds_verticalpoint);
    if (Le(row, 2) && Eq(Input(self, fi_systembutton05_count), 1)) {
        if (On(self, ds_delete_mode)) {
            if (Off(self, ds_delete_con)) {
                Put(self, ds_delete_con, 1);
                TakeConfirmPress();
            }
        } else if (Off(self, ds_gotonext)) {
            Put(self, ds_gotonext, 1);
            SetGlobal(fg_savenumber, Real(row));
        }
        PlaySound(self, other, kSoundConfirm);
    }
    if (Eq(row, 3) && Eq(Input(self, fi_button05_count), 1)) {
        Put(self, ds_delete_mode, 1 - N(self, ds_delete_mode));
        TakeConfirmPress();
        PlaySound(self, other, kSoundConfirm);
    }
    if (Eq(row, 4) && Eq(Input(self, fi_button05_count), 1)) {
        Put(self, ds_back, 1);
        PlaySound(self, other, kSoundBack);
    }
}

// Step block 10: the delete confirmation's answer.
void DeleteConfirmation(CInstance* self, CInstance* other) {
    if (Eq(Input(self, fi_button_right_count), 1)) {
        Put(self, ds_delete_con_select, 0);
        PlaySound(self, other, kSoundMove);
    }
    if (Eq(Input(self, fi_button_left_count), 1)) {
        Put(self, ds_delete_con_select, 1);
        PlaySound(self, other, kSoundMove);
    }
    if (!Eq(Input(self, fi_button05_count), 1)) return;
    if (Eq(N(self, ds_delete_con_select), 1)) {
        const ScriptValue file = SlotFileName(self, other, N(self, ds_verticalpoint));
        if (Truthy(Call(self, other, ff_file_exists, file))) Call(self, other, ff_file_delete, file);
        Put(self, ds_reload, 1);
    }
    Put(self, ds_delete_mode, 0);
    TakeConfirmPress();
    Put(self, ds_delete_con_select, 0);
    Put(self, ds_delete_con, 0);
}

// Step block 12: four steps after the fade-out, the game room (the saved
// one, or the opening for a new run) or the title.
void Leave(CInstance* self, CInstance* other) {
    Put(self, ds_goto_interval, N(self, ds_goto_interval) + 1);
    if (!Ge(N(self, ds_goto_interval), 5)) return;
    const bool black = Ge(N(self, ds_blackcount), 100);
    if (On(self, ds_gotonext) && black) {
        const int32_t slot = static_cast<int32_t>(N(self, ds_verticalpoint));
        Call(self, other, ff_room_goto,
             ContinuesRun(self, slot) ? Get(self, ds_next_jump, slot) : Real(kNewRunRoom));
    }
    if (On(self, ds_back) && black) Call(self, other, ff_room_goto_previous);
}

// Create step 7: the extra modes are unlocked by the marker in "config.ini".
double ReadUnlock(CInstance* self, CInstance* other) {
    Call(self, other, ff_ini_open, Text("config.ini"));
    double v = 0;
    if (Truthy(Call(self, other, ff_ini_section_exists, Text("unlock"))))
        v = Num(Call(self, other, ff_ini_read_real, Text("unlock"), Text("all_clear"), Real(0)));
    Call(self, other, ff_ini_close);
    return Eq(v, kAllClearMarker) ? 1 : 0;
}

} // namespace fe_slots_step

namespace game::frontend::slots {

ScriptValue SlotEntry(CInstance* self, int32_t slot, int32_t entry) {
    return Get(self, ds_load_temp[slot], entry);
}

bool ContinuesRun(CInstance* self, int32_t slot) {
    const ScriptValue jump = Get(self, ds_next_jump, slot);
    return !Equal(jump, Real(0)) && !IsText(jump, "#");
}

ScriptValue SlotFileName(CInstance* self, CInstance* other, double slot) {
    return Text("game") + Call(self, other, game::scripts::fn_string, Real(slot)) + Text(".sav");
}

void ReadSlots(CInstance* self, CInstance* other) {
    using namespace fe_slots_step;
    for (int32_t n = 0; n < kSlotCount; ++n) {
        Set(self, ds_load_temp[n],
            game::RunScript(vsl_Script_load_save_data, self, other, Real(0), Real(n), Real(0), Real(0), Real(0)));
        MakeHarmless(self, other, n);
    }
    for (int32_t n = 0; n < kSlotCount; ++n)
        Set(self, ds_next_jump, SlotEntry(self, n, kEntryRoom), n);
    for (int32_t n = 0; n < kSlotCount; ++n)
        if (IsText(SlotEntry(self, n, kEntryExperience), "#")) Set(self, ds_load_temp[n], Text("0"), kEntryExperience);
    for (int32_t n = 0; n < kSlotCount; ++n)
        Put(self, ds_load_level[n], LevelOf(self, other, SlotEntry(self, n, kEntryExperience)));
}

} // namespace game::frontend::slots

// The screen fades in from black with the cursor on slot 0; the three
// slots are read, the unlock of the extra modes looked up, and the mode of
// a new run reset.
void vsl_Object_data_select_c_Create_0(CInstance* self, CInstance* other) {
    using namespace fe_slots_step;
    CFrame frame("vsl_Object_data_select_c_Create_0");
    frame.Line(1);
    Put(self, ds_wakeup, 1);
    Put(self, ds_blackcount, 100);
    for (const game::Var* v : {&ds_verticalpoint, &ds_horizontalpoint, &ds_gotonext, &ds_back, &ds_goto,
                               &ds_goto_interval, &ds_delete_mode, &ds_delete_con, &ds_delete_con_select,
                               &ds_delete_alpha, &ds_reload, &ds_alpha_round})
        Put(self, *v, 0);
    for (int32_t n = 0; n < kSlotCount; ++n) {
        Put(self, ds_horizontal[n], 0);
        Put(self, ds_horizontal_span[n], 1);
    }
    Set(self, ds_next_jump, game::ArrayLiteral({Real(0), Real(0), Real(0), Real(0)}));
    frame.Line(2);
    ReadSlots(self, other);
    frame.Line(6);
    Put(self, ds_goto, 0);
    Put(self, ds_goto_interval, 0);
    frame.Line(7);
    Put(self, ds_is_all_clear, ReadUnlock(self, other));
    frame.Line(8);
    SetGlobal(fg_ex_mode, Real(0));
    frame.Line(9);
    if (Truthy(GetGlobal(fg_steam_china)))
        Call(self, other, ff_layer_background_change,
             Call(self, other, ff_layer_background_get_id, Text("Background")), Real(809));
}

// One step of the screen: reload, cursor, mode choice, slides, bar, fades,
// confirm, delete confirmation and dimming while it stays; then the room
// change once it leaves.
void vsl_Object_data_select_c_Step_0(CInstance* self, CInstance* other) {
    using namespace fe_slots_step;
    CFrame frame("vsl_Object_data_select_c_Step_0");
    if (Off(self, ds_goto)) {
        frame.Line(1);
        if (On(self, ds_reload)) {
            ReadSlots(self, other);
            Put(self, ds_reload, 0);
        }
        frame.Line(2);
        if (Off(self, ds_wakeup)) Cursor(self, other);
        frame.Line(3);
        if (On(self, ds_is_all_clear) && Le(N(self, ds_verticalpoint), 2) && Choosing(self)) ModeChoice(self, other);
        frame.Line(4);
        Slide(self);
        frame.Line(5);
        PlaceBar(self);
        frame.Line(6);
        if (On(self, ds_wakeup) && Gt(N(self, ds_blackcount), 0)) {
            Put(self, ds_blackcount, N(self, ds_blackcount) - 5);
            if (Le(N(self, ds_blackcount), 0)) Put(self, ds_wakeup, 0);
        }
        frame.Line(7);
        FadeIntoGame(self, other);
        frame.Line(8);
        if (On(self, ds_back)) {
            Put(self, ds_blackcount, N(self, ds_blackcount) + 5);
            if (Ge(N(self, ds_blackcount), 100)) Put(self, ds_goto, 1);
        }
        frame.Line(9);
        if (Off(self, ds_wakeup)) Confirm(self, other);
        frame.Line(10);
        if (On(self, ds_delete_con)) DeleteConfirmation(self, other);
        frame.Line(11);
        if (On(self, ds_delete_con) && Lt(N(self, ds_delete_alpha), 10)) Put(self, ds_delete_alpha, N(self, ds_delete_alpha) + 1);
        if (Off(self, ds_delete_con) && Gt(N(self, ds_delete_alpha), 0)) Put(self, ds_delete_alpha, N(self, ds_delete_alpha) - 1);
    }
    frame.Line(12);
    if (On(self, ds_goto)) Leave(self, other);
}

// The screen adds nothing to its parent's pre-creation.
void vsl_Object_data_select_c_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace fe_slots_step;
    CFrame frame("vsl_Object_data_select_c_PreCreate_0");
    Inherited(self, other);
}
