// The host of the dice gambling counter (the mentor in another role). It
// runs the first meeting once per saved game, greets the heroine and opens
// the dice game at its own place, walks her away afterwards, shakes its
// dice during a roll, keeps the history of the last 23 rolls, and keeps a
// dated record of heavy losses per save slot in "config.ini": while the
// record is young the host warns ("#s27") or, from the second loss on,
// refuses ("#s28").
//
// Must stay true: a stamp in "config.ini" that is not nine digits (a
// hand-edited file) is no record; it is written anew as "-1" rather than
// read as a number.
#include <cctype>
#include <string>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using namespace game::scripts;

namespace {

game::Var hs_table_mode("table_mode"), hs_first_wake("first_wake"), hs_first_count("first_count"),
    hs_gambling_wake("gambling_wake"), hs_abayo("abayo"), hs_dice_anim("dice_anim"),
    hs_dice_history_array("dice_history_array"), hs_ozn_temp("ozn_temp"), hs_iksm_num("iksm_num"),
    hs_ozn_on("ozn_on"), hs_ozn_min("ozn_min"), hs_ozn_count("ozn_count"), hs_load_mode("load_mode"), hs_ozn("ozn"),
    hs_ozn_write("ozn_write"), hs_gambling_temp("gambling_temp"), hs_gambling_count_D("gambling_count_D"),
    hs_wood_anim("wood_anim"), hs_save_complete("save_complete");
game::Builtin hs_date_current_datetime("date_current_datetime"), hs_date_get_year("date_get_year"),
    hs_date_get_day_of_year("date_get_day_of_year"), hs_date_get_hour("date_get_hour"),
    hs_date_get_minute("date_get_minute"), hs_floor("floor"), hs_min("min"), hs_max("max");

constexpr int32_t kHostFirstMeetingSeen = 228;
constexpr int32_t kHostHistory = 23;
constexpr double kHostWaiting = 923;
constexpr double kHostStanding = 921;
constexpr double kHostShaking = 924;

std::string HostSlot(CInstance* self) {
    return TxtString(Call(self, self, fn_string, GetGlobal(txg_savenumber)));
}

ScriptValue HostKey(CInstance* self, const char* field) {
    return Text((field + HostSlot(self)).c_str());
}

void HostWriteString(CInstance* self, const char* field, const char* text) {
    Call(self, self, tf_ini_write_string, Text("ozn"), HostKey(self, field), Text(text));
}

void HostWriteReal(CInstance* self, const char* field, double value) {
    Call(self, self, tf_ini_write_real, Text("ozn"), HostKey(self, field), Real(value));
}

double HostDate(CInstance* self, const game::Builtin& part) {
    return Num(Call(self, self, part, Call(self, self, hs_date_current_datetime)));
}

// The present moment in minutes, on the scale of the stamps.
double HostNowMinutes(CInstance* self) {
    return (HostDate(self, hs_date_get_year) - 2000) * 525600 + HostDate(self, hs_date_get_day_of_year) * 1440 +
           HostDate(self, hs_date_get_hour) * 60 + HostDate(self, hs_date_get_minute);
}

ScriptValue HostPadded(CInstance* self, const char* zeros, double value, int32_t width) {
    const std::string text = zeros + TxtString(Call(self, self, fn_string, Real(value)));
    return game::RunScript(vsl_Script_string_right, self, self, Text(text.c_str()), Real(width));
}

bool HostIsStamp(const std::string& text) {
    if (text.size() != 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

double HostStampField(CInstance* self, const ScriptValue& stamp, int32_t from, int32_t count) {
    return Num(Call(self, self, fn_round, TxtCopy(self, stamp, from, count)));
}

// Reads the slot's record; a record still inside its window makes the next
// greeting a warning or a refusal.
void HostReadRecord(CInstance* self) {
    Call(self, self, tf_ini_open, Text("config.ini"));
    Set(self, hs_ozn_temp, Call(self, self, tf_ini_read_string, Text("ozn"), HostKey(self, "dat"), Text("-1")));
    Set(self, hs_iksm_num, Call(self, self, tf_ini_read_real, Text("ozn"), HostKey(self, "num"), Real(0)));
    Call(self, self, tf_ini_close);
    const ScriptValue stamp = Get(self, hs_ozn_temp);
    if (TxtString(stamp) == "-1") return;
    if (!HostIsStamp(TxtString(stamp))) {
        Set(self, hs_ozn_temp, Real(-1));
        Set(self, hs_iksm_num, Real(0));
        Call(self, self, tf_ini_open, Text("config.ini"));
        HostWriteString(self, "dat", "-1");
        HostWriteReal(self, "num", 0);
        Call(self, self, tf_ini_close);
        return;
    }
    const double stamped = HostStampField(self, stamp, 1, 2) * 525600 + HostStampField(self, stamp, 3, 3) * 1440 +
                           HostStampField(self, stamp, 6, 2) * 60 + HostStampField(self, stamp, 8, 2);
    const double now = HostNowMinutes(self);
    if (stamped < now - 10) {
        Set(self, hs_ozn_temp, Real(-1));
        Set(self, hs_iksm_num, Real(0));
        return;
    }
    Set(self, hs_ozn_min, Real(stamped - (now - 10)));
    Set(self, hs_ozn_on, Real(1));
    Set(self, hs_load_mode, Real(1));
}

ScriptValue HostRoll(CInstance* self) {
    std::string roll;
    for (int32_t d = 0; d < 3; ++d) {
        const ScriptValue face = Call(self, self, hs_floor, Call(self, self, fn_random_range, Real(0), Real(5.999)));
        roll += TxtString(Call(self, self, fn_string, face));
    }
    return Text(roll.c_str());
}

void HostFirstMeeting(CInstance* self, CInstance* other) {
    if (Eq(NumSelf(self, hs_table_mode), 0)) {
        Set(self, bv_sprite_index, Real(kHostWaiting));
        Set(self, hs_table_mode, Real(1));
    }
    if (!Lt(NumOf(self, obj_player, bv_x), NumSelf(self, bv_x) + 128)) return;
    if (Eq(NumSelf(self, hs_first_wake), 0)) {
        Set(self, hs_first_wake, Real(1));
        double vx = 0, vy = 0;
        TxtViewCorner(self, vx, vy);
        Call(self, other, fn_instance_create_depth, Real(vx), Real(vy), Real(-500), Real(obj_surface_noiz_effect));
        SetOf(obj_input_task, txi_ignore_A, Real(1));
        SetGlobal(txg_music_play, Text("4"));
        Set(self, bv_sprite_index, Real(kHostStanding));
        return;
    }
    if (Eq(NumOf(self, obj_player, txo_player_dir), 1)) SetOf(obj_input_task, txi_v_button_left, Real(1));
    SetOf(obj_player, txo_player_dir, Real(-1));
    Set(self, hs_first_count, Real(NumSelf(self, hs_first_count) + 1));
    if (Eq(NumSelf(self, hs_first_count), 90)) {
        game::RunScript(vsl_Script_message_create, self, other, Text("#s22"));
        SetGlobal(txg_music_play, Text("ivent04"));
    }
    if (Gt(NumSelf(self, hs_first_count), 90) &&
        Truthy(game::RunScript(vsl_Script_message_end, self, other, Text("#s22")))) {
        SetGlobal(txg_save_temp, Text("1"), kHostFirstMeetingSeen);
        SetOf(obj_input_task, txi_ignore_A, Real(0));
    }
}

void HostGreeting(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, hs_gambling_wake))) {
        for (const char* key : {"#s23", "#s27"})
            if (Truthy(game::RunScript(vsl_Script_message_end, self, other, Text(key))) && !Exists(self, obj_gambling))
                Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y), Real(0),
                     Real(obj_gambling));
        return;
    }
    if (!Lt(NumOf(self, obj_player, bv_x), NumSelf(self, bv_x) + 112)) return;
    Set(self, hs_gambling_wake, Real(1));
    SetOf(obj_input_task, txi_ignore_A, Real(1));
    SetGlobal(txg_music_play, Text("ivent04"));
    SetOf(obj_player, txo_player_dir, Real(-1));
    if (Truthy(Get(self, hs_load_mode))) {
        if (Le(NumSelf(self, hs_iksm_num), 1)) {
            game::RunScript(vsl_Script_message_create, self, other, Text("#s27"));
            Set(self, hs_load_mode, Real(0));
        }
        if (Ge(NumSelf(self, hs_iksm_num), 2)) game::RunScript(vsl_Script_message_create, self, other, Text("#s28"));
    } else {
        game::RunScript(vsl_Script_message_create, self, other, Text("#s23"));
    }
}

void HostAfterMessages(CInstance* self, CInstance* other) {
    if (Exists(self, obj_textbox)) return;
    if (Truthy(Get(self, hs_abayo))) {
        game::RunScript(vsl_Script_message_create, self, other, Text("#s24"));
        Set(self, hs_abayo, Real(0));
    }
    if (Truthy(Get(self, hs_gambling_wake)) && !Exists(self, obj_gambling)) {
        if (Lt(NumOf(self, obj_player, bv_x), NumSelf(self, bv_x) + 192)) {
            SetOf(obj_input_task, txi_v_button_right, Real(1));
            SetGlobal(txg_music_play, Text("1"));
        } else {
            SetOf(obj_input_task, txi_ignore_A, Real(0));
            Set(self, hs_gambling_wake, Real(0));
            SetGlobal(txg_music_play, Text("bgm01"));
        }
    }
}

void HostEndRecordInMemory(CInstance* self) {
    Set(self, hs_ozn_on, Real(0));
    Set(self, hs_ozn_count, Real(0));
    Set(self, hs_ozn_min, Real(0));
    Set(self, hs_ozn_temp, Real(-1));
}

// The record window runs in game minutes; a save at a save point in view
// ends it.
void HostRecordWindow(CInstance* self, CInstance* other) {
    if (Le(NumSelf(self, hs_ozn_min), 0)) {
        Call(self, other, tf_ini_open, Text("config.ini"));
        HostWriteString(self, "dat", "-1");
        if (Ge(NumSelf(self, hs_iksm_num), 2)) HostWriteReal(self, "num", 1);
        Call(self, other, tf_ini_close);
        HostEndRecordInMemory(self);
        Set(self, hs_load_mode, Real(0));
        Set(self, hs_ozn, Real(0));
        return;
    }
    Set(self, hs_ozn_count, Real(NumSelf(self, hs_ozn_count) + 1));
    if (Eq(NumSelf(self, hs_ozn_count), 3600)) {
        Set(self, hs_ozn_min, Real(NumSelf(self, hs_ozn_min) - 1));
        Set(self, hs_ozn_count, Real(0));
    }
    if (Truthy(Get(self, hs_load_mode))) return;
    double vx = 0, vy = 0;
    TxtViewCorner(self, vx, vy);
    const int32_t point = IdOf(Call(self, other, fn_collision_rectangle, Real(vx), Real(vy), Real(vx + 640),
                                    Real(vy + 360), Real(obj_save_object), Real(0), Real(1)));
    if (point < 0 || !Truthy(GetOf(self, point, hs_save_complete))) return;
    Call(self, other, tf_ini_open, Text("config.ini"));
    if (Truthy(Get(self, hs_ozn))) {
        HostWriteString(self, "dat", "-1");
        if (Ge(NumSelf(self, hs_iksm_num), 2)) HostWriteReal(self, "num", 1);
        Set(self, hs_ozn, Real(0));
    }
    if (Le(NumSelf(self, hs_iksm_num), 0)) {
        HostWriteString(self, "dat", "-1");
        HostWriteReal(self, "num", 0);
    }
    Call(self, other, tf_ini_close);
    HostEndRecordInMemory(self);
}

// A heavy loss starts a record stamped now (an hour later from the second
// loss on).
void HostRecordStart(CInstance* self, CInstance* other) {
    const double f = Ge(NumSelf(self, hs_iksm_num), 1) ? 1 : 0;
    const ScriptValue year = game::RunScript(vsl_Script_string_right, self, other,
                                             Call(self, other, fn_string, Real(HostDate(self, hs_date_get_year))),
                                             Real(2));
    const ScriptValue hour = HostPadded(self, "0", HostDate(self, hs_date_get_hour) + f, 2);
    const std::string stamp = TxtString(year) + TxtString(HostPadded(self, "00", HostDate(self, hs_date_get_day_of_year), 3)) +
                              TxtString(hour) + TxtString(HostPadded(self, "0", HostDate(self, hs_date_get_minute), 2));
    Call(self, other, tf_ini_open, Text("config.ini"));
    HostWriteString(self, "dat", stamp.c_str());
    HostWriteReal(self, "num", NumSelf(self, hs_iksm_num) + 1);
    Call(self, other, tf_ini_close);
    DebugLine(self, hour);
    Set(self, hs_ozn_min, Real(10 + 60 * f));
    Set(self, hs_ozn_on, Real(1));
    Set(self, hs_ozn_write, Real(0));
}

void HostDice(CInstance* self, CInstance* other) {
    if (!Exists(self, obj_gambling) || !Eq(NumOf(self, obj_gambling, hs_gambling_temp), 3)) return;
    const double count = NumOf(self, obj_gambling, hs_gambling_count_D);
    if (Lt(count, 90)) {
        const ScriptValue wood = Real(NumOf(self, obj_gambling, hs_wood_anim) * 0.3);
        Set(self, hs_dice_anim, Call(self, other, hs_max, Call(self, other, hs_min, wood, Real(8)), Real(0)));
        Set(self, bv_sprite_index, Real(kHostShaking));
        Set(self, bv_image_index, Get(self, hs_dice_anim));
    }
    if (Eq(count, 90)) Set(self, bv_sprite_index, Real(kHostStanding));
}

} // namespace

// Starts idle, reads the slot's heavy-loss record and rolls a history.
void vsl_Object_ex_mentor02_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_ex_mentor02_Create_0");
    frame.Line(1);
    for (const game::Var* v : {&hs_table_mode, &hs_first_wake, &hs_first_count, &hs_gambling_wake, &hs_abayo,
                               &hs_dice_anim, &hs_ozn_on, &hs_ozn_min, &hs_ozn_count, &hs_load_mode, &hs_ozn,
                               &hs_ozn_write})
        Set(self, *v, Real(0));
    Set(self, hs_ozn_temp, Real(-1));
    frame.Line(2);
    HostReadRecord(self);
    frame.Line(4);
    for (int32_t i = 0; i < kHostHistory; ++i)
        Set(self, hs_dice_history_array, HostRoll(self), i);
}

// The meeting, the greeting and the walk-away, the record window and the
// dice animation, in this order every step.
void vsl_Object_ex_mentor02_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor02_Step_0");
    frame.Line(1);
    if (Truthy(game::RunScript(vsl_Script_pause_code, self, other))) return;
    frame.Line(2);
    Set(self, bv_depth, Real(NumOf(self, obj_player_vision, bv_depth) + 10));
    frame.Line(3);
    if (!Truthy(game::RunScript(vsl_Script_frameout, self, other, Real(0), Real(0)))) {
        frame.Line(4);
        if (!Equal(GetGlobal(txg_save_temp, kHostFirstMeetingSeen), Text("1"))) HostFirstMeeting(self, other);
        frame.Line(5);
        HostGreeting(self, other);
        frame.Line(6);
        HostAfterMessages(self, other);
    }
    frame.Line(7);
    if (Truthy(Get(self, hs_first_wake)) && Ge(NumOf(self, obj_player, bv_x), NumSelf(self, bv_x) + 384) &&
        Equal(GetGlobal(txg_music_play), Text("ivent04"))) {
        SetGlobal(txg_music_play, Text("bgm01"));
        Set(self, hs_first_wake, Real(0));
    }
    frame.Line(8);
    if (Truthy(Get(self, hs_ozn_on))) HostRecordWindow(self, other);
    frame.Line(9);
    if (Truthy(Get(self, hs_ozn_write))) HostRecordStart(self, other);
    frame.Line(10);
    HostDice(self, other);
}

void vsl_Object_ex_mentor02_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor02_Draw_0");
    Call(self, other, tf_draw_self);
}

void vsl_Object_ex_mentor02_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_ex_mentor02_PreCreate_0");
    Call(self, other, tf_event_inherited);
}
