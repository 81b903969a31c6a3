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

namespace game::text::ex_mentor02 {

using namespace game::text;
using namespace game::scripts;

game::Var hs_table_mode("table_mode"), hs_first_wake("first_wake"), hs_first_count("first_count"),
    hs_gambling_wake("gambling_wake"), hs_abayo("abayo"), hs_dice_anim("dice_anim"),
    hs_dice_history_array("dice_history_array"), hs_ozn_temp("ozn_temp"), hs_iksm_num("iksm_num"),
    hs_ozn_on("ozn_on"), hs_ozn_min("ozn_min"), hs_ozn_count("ozn_count"), hs_load_mode("load_mode"),
    hs_ozn("ozn"), hs_ozn_write("ozn_write"), hs_gambling_temp("gambling_temp"),
    hs_gambling_count_D("gambling_count_D"), hs_wood_anim("wood_anim"), hs_save_complete("save_complete");
game::Builtin hs_date_current_datetime("date_current_datetime"), hs_date_get_year("date_get_year"),
    hs_date_get_day_of_year("date_get_day_of_year"), hs_date_get_hour("date_get_hour"),
    hs_date_get_minute("date_get_minute"), hs_floor("floor"), hs_min("min"), hs_max("max");

constexpr int32_t kHostFirstMeetingSeen = 228;
constexpr int32_t kHostHistory = 23;
constexpr double kHostWaiting = 923;
constexpr double kHostStanding = 921;
constexpr double kHostShaking = 924;

std::string HostSlot(Ev& e) {
    return TxtString(Call(e.self, e.self, fn_string, global[savenumber].value()));
}

ScriptValue HostKey(Ev& e, const char* field) {
    return Text((field + HostSlot(e)).c_str());
}

void HostWriteString(Ev& e, const char* field, const char* text) {
    Call(e.self, e.self, fn_ini_write_string, Text("ozn"), HostKey(e, field), Text(text));
}

void HostWriteReal(Ev& e, const char* field, double value) {
    Call(e.self, e.self, fn_ini_write_real, Text("ozn"), HostKey(e, field), Real(value));
}

double HostDate(Ev& e, const game::Builtin& part) {
    return Num(Call(e.self, e.self, part, Call(e.self, e.self, hs_date_current_datetime)));
}

// The present moment in minutes, on the scale of the stamps.
double HostNowMinutes(Ev& e) {
    return (HostDate(e, hs_date_get_year) - 2000) * 525600 + HostDate(e, hs_date_get_day_of_year) * 1440 +
           HostDate(e, hs_date_get_hour) * 60 + HostDate(e, hs_date_get_minute);
}

ScriptValue HostPadded(Ev& e, const char* zeros, double value, int32_t width) {
    const std::string text = zeros + TxtString(Call(e.self, e.self, fn_string, Real(value)));
    return game::RunScript(vsl_Script_string_right, e.self, e.self, Text(text.c_str()), Real(width));
}

bool HostIsStamp(const std::string& text) {
    if (text.size() != 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

double HostStampField(Ev& e, const ScriptValue& stamp, int32_t from, int32_t count) {
    return Num(Call(e.self, e.self, fn_round, TxtCopy(e, stamp, from, count)));
}

// Reads the slot's record; a record still inside its window makes the next
// greeting a warning or a refusal.
void HostReadRecord(Ev& e) {
    Call(e.self, e.self, fn_ini_open, Text("config.ini"));
    e[hs_ozn_temp] = Call(e.self, e.self, fn_ini_read_string, Text("ozn"), HostKey(e, "dat"), Text("-1"));
    e[hs_iksm_num] = Call(e.self, e.self, fn_ini_read_real, Text("ozn"), HostKey(e, "num"), Real(0));
    Call(e.self, e.self, fn_ini_close);
    const ScriptValue stamp = e[hs_ozn_temp];
    if (TxtString(stamp) == "-1") return;
    if (!HostIsStamp(TxtString(stamp))) {
        e[hs_ozn_temp] = -1;
        e[hs_iksm_num] = 0;
        Call(e.self, e.self, fn_ini_open, Text("config.ini"));
        HostWriteString(e, "dat", "-1");
        HostWriteReal(e, "num", 0);
        Call(e.self, e.self, fn_ini_close);
        return;
    }
    const double stamped = HostStampField(e, stamp, 1, 2) * 525600 + HostStampField(e, stamp, 3, 3) * 1440 +
                           HostStampField(e, stamp, 6, 2) * 60 + HostStampField(e, stamp, 8, 2);
    const double now = HostNowMinutes(e);
    if (stamped < now - 10) {
        e[hs_ozn_temp] = -1;
        e[hs_iksm_num] = 0;
        return;
    }
    e[hs_ozn_min] = stamped - (now - 10);
    e[hs_ozn_on] = 1;
    e[hs_load_mode] = 1;
}

ScriptValue HostRoll(Ev& e) {
    std::string roll;
    for (int32_t d = 0; d < 3; ++d) {
        const ScriptValue face =
            Call(e.self, e.self, hs_floor, Call(e.self, e.self, fn_random_range, Real(0), Real(5.999)));
        roll += TxtString(Call(e.self, e.self, fn_string, face));
    }
    return Text(roll.c_str());
}

void HostFirstMeeting(Ev& e) {
    if (Eq(e[hs_table_mode], 0)) {
        e[bv_sprite_index] = kHostWaiting;
        e[hs_table_mode] = 1;
    }
    if (!Lt(e.of(obj_player)[bv_x], e[bv_x] + 128)) return;
    if (Eq(e[hs_first_wake], 0)) {
        e[hs_first_wake] = 1;
        double vx = 0, vy = 0;
        TxtViewCorner(e, vx, vy);
        e.call(fn_instance_create_depth, vx, vy, -500, obj_surface_noiz_effect);
        e.of(obj_input_task)[ignore_A] = 1;
        global[music_play] = "4";
        e[bv_sprite_index] = kHostStanding;
        return;
    }
    if (Eq(e.of(obj_player)[player_dir], 1)) e.of(obj_input_task)[v_button_left] = 1;
    e.of(obj_player)[player_dir] = -1;
    e[hs_first_count] += 1;
    if (Eq(e[hs_first_count], 90)) {
        e.script(vsl_Script_message_create, "#s22");
        global[music_play] = "ivent04";
    }
    if (Gt(e[hs_first_count], 90) && Truthy(e.script(vsl_Script_message_end, "#s22"))) {
        global[save_temp][kHostFirstMeetingSeen] = "1";
        e.of(obj_input_task)[ignore_A] = 0;
    }
}

void HostGreeting(Ev& e) {
    if (e[hs_gambling_wake]) {
        for (const char* key : {"#s23", "#s27"})
            if (Truthy(e.script(vsl_Script_message_end, Text(key))) && !Exists(e.self, obj_gambling))
                e.call(fn_instance_create_depth, e[bv_x], e[bv_y], 0, obj_gambling);
        return;
    }
    if (!Lt(e.of(obj_player)[bv_x], e[bv_x] + 112)) return;
    e[hs_gambling_wake] = 1;
    e.of(obj_input_task)[ignore_A] = 1;
    global[music_play] = "ivent04";
    e.of(obj_player)[player_dir] = -1;
    if (e[hs_load_mode]) {
        if (Le(e[hs_iksm_num], 1)) {
            e.script(vsl_Script_message_create, "#s27");
            e[hs_load_mode] = 0;
        }
        if (Ge(e[hs_iksm_num], 2)) e.script(vsl_Script_message_create, "#s28");
    } else {
        e.script(vsl_Script_message_create, "#s23");
    }
}

void HostAfterMessages(Ev& e) {
    if (Exists(e.self, obj_textbox)) return;
    if (e[hs_abayo]) {
        e.script(vsl_Script_message_create, "#s24");
        e[hs_abayo] = 0;
    }
    if (e[hs_gambling_wake] && !Exists(e.self, obj_gambling)) {
        if (Lt(e.of(obj_player)[bv_x], e[bv_x] + 192)) {
            e.of(obj_input_task)[v_button_right] = 1;
            global[music_play] = "1";
        } else {
            e.of(obj_input_task)[ignore_A] = 0;
            e[hs_gambling_wake] = 0;
            global[music_play] = "bgm01";
        }
    }
}

void HostEndRecordInMemory(Ev& e) {
    e[hs_ozn_on] = 0;
    e[hs_ozn_count] = 0;
    e[hs_ozn_min] = 0;
    e[hs_ozn_temp] = -1;
}

// The record window runs in game minutes; a save at a save point in view
// ends it.
void HostRecordWindow(Ev& e) {
    if (Le(e[hs_ozn_min], 0)) {
        e.call(fn_ini_open, "config.ini");
        HostWriteString(e, "dat", "-1");
        if (Ge(e[hs_iksm_num], 2)) HostWriteReal(e, "num", 1);
        e.call(fn_ini_close);
        HostEndRecordInMemory(e);
        e[hs_load_mode] = 0;
        e[hs_ozn] = 0;
        return;
    }
    e[hs_ozn_count] += 1;
    if (Eq(e[hs_ozn_count], 3600)) {
        e[hs_ozn_min] -= 1;
        e[hs_ozn_count] = 0;
    }
    if (e[hs_load_mode]) return;
    double vx = 0, vy = 0;
    TxtViewCorner(e, vx, vy);
    const int32_t point =
        IdOf(e.call(fn_collision_rectangle, vx, vy, vx + 640, vy + 360, obj_save_object, 0, 1));
    if (point < 0 || !e.of(point)[hs_save_complete]) return;
    e.call(fn_ini_open, "config.ini");
    if (e[hs_ozn]) {
        HostWriteString(e, "dat", "-1");
        if (Ge(e[hs_iksm_num], 2)) HostWriteReal(e, "num", 1);
        e[hs_ozn] = 0;
    }
    if (Le(e[hs_iksm_num], 0)) {
        HostWriteString(e, "dat", "-1");
        HostWriteReal(e, "num", 0);
    }
    e.call(fn_ini_close);
    HostEndRecordInMemory(e);
}

// A heavy loss starts a record stamped now (an hour later from the second
// loss on).
void HostRecordStart(Ev& e) {
    const double f = Ge(e[hs_iksm_num], 1) ? 1 : 0;
    const ScriptValue year =
        e.script(vsl_Script_string_right, e.call(fn_string, HostDate(e, hs_date_get_year)), 2);
    const ScriptValue hour = HostPadded(e, "0", HostDate(e, hs_date_get_hour) + f, 2);
    const std::string stamp =
        TxtString(year) + TxtString(HostPadded(e, "00", HostDate(e, hs_date_get_day_of_year), 3)) +
        TxtString(hour) + TxtString(HostPadded(e, "0", HostDate(e, hs_date_get_minute), 2));
    e.call(fn_ini_open, "config.ini");
    HostWriteString(e, "dat", stamp.c_str());
    HostWriteReal(e, "num", e[hs_iksm_num] + 1);
    e.call(fn_ini_close);
    DebugLine(e, hour);
    e[hs_ozn_min] = 10 + 60 * f;
    e[hs_ozn_on] = 1;
    e[hs_ozn_write] = 0;
}

void HostDice(Ev& e) {
    if (!Exists(e.self, obj_gambling) || !Eq(e.of(obj_gambling)[hs_gambling_temp], 3)) return;
    const double count = e.of(obj_gambling)[hs_gambling_count_D];
    if (Lt(count, 90)) {
        const ScriptValue wood = Real(e.of(obj_gambling)[hs_wood_anim] * 0.3);
        e[hs_dice_anim] = e.call(hs_max, e.call(hs_min, wood, 8), 0);
        e[bv_sprite_index] = kHostShaking;
        e[bv_image_index] = e[hs_dice_anim];
    }
    if (Eq(count, 90)) e[bv_sprite_index] = kHostStanding;
}

} // namespace game::text::ex_mentor02

// Starts idle, reads the slot's heavy-loss record and rolls a history.
void vsl_Object_ex_mentor02_Create_0(CInstance* self, CInstance*) {
    using namespace game::text::ex_mentor02;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    frame.Line(1);
    for (const game::Var* v :
         {&hs_table_mode, &hs_first_wake, &hs_first_count, &hs_gambling_wake, &hs_abayo, &hs_dice_anim,
          &hs_ozn_on, &hs_ozn_min, &hs_ozn_count, &hs_load_mode, &hs_ozn, &hs_ozn_write})
        e[*v] = 0;
    e[hs_ozn_temp] = -1;
    frame.Line(2);
    HostReadRecord(e);
    frame.Line(4);
    for (int32_t i = 0; i < kHostHistory; ++i)
        e[hs_dice_history_array][i] = HostRoll(e);
}

// The meeting, the greeting and the walk-away, the record window and the
// dice animation, in this order every step.
void vsl_Object_ex_mentor02_Step_0(CInstance* self, CInstance* other) {
    using namespace game::text::ex_mentor02;
    CFrame frame(__func__);
    Ev e(self, other);
    frame.Line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    frame.Line(2);
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
    frame.Line(3);
    if (!Truthy(e.script(vsl_Script_frameout, 0, 0))) {
        frame.Line(4);
        if (!Equal(global[save_temp][kHostFirstMeetingSeen], Text("1"))) HostFirstMeeting(e);
        frame.Line(5);
        HostGreeting(e);
        frame.Line(6);
        HostAfterMessages(e);
    }
    frame.Line(7);
    if (e[hs_first_wake] && Ge(e.of(obj_player)[bv_x], e[bv_x] + 384) &&
        Equal(global[music_play], Text("ivent04"))) {
        global[music_play] = "bgm01";
        e[hs_first_wake] = 0;
    }
    frame.Line(8);
    if (e[hs_ozn_on]) HostRecordWindow(e);
    frame.Line(9);
    if (e[hs_ozn_write]) HostRecordStart(e);
    frame.Line(10);
    HostDice(e);
}

void vsl_Object_ex_mentor02_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::text::ex_mentor02;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(fn_draw_self);
}

void vsl_Object_ex_mentor02_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::text::ex_mentor02;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(fn_event_inherited);
}
