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

using namespace game::scripts;
using namespace game::text;

game::Var table_mode("table_mode"), first_wake("first_wake"), first_count("first_count"),
    gambling_wake("gambling_wake"), abayo("abayo"), dice_anim("dice_anim"),
    dice_history_array("dice_history_array"), ozn_temp("ozn_temp"), iksm_num("iksm_num"), ozn_on("ozn_on"),
    ozn_min("ozn_min"), ozn_count("ozn_count"), load_mode("load_mode"), ozn("ozn"), ozn_write("ozn_write"),
    gambling_temp("gambling_temp"), gambling_count_D("gambling_count_D"), wood_anim("wood_anim"),
    save_complete("save_complete");
game::Builtin fn_date_current_datetime("date_current_datetime"), fn_date_get_year("date_get_year"),
    fn_date_get_day_of_year("date_get_day_of_year"), fn_date_get_hour("date_get_hour"),
    fn_date_get_minute("date_get_minute"), fn_floor("floor"), fn_min("min"), fn_max("max");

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
    return Num(Call(e.self, e.self, part, Call(e.self, e.self, fn_date_current_datetime)));
}

// The present moment in minutes, on the scale of the stamps.
double HostNowMinutes(Ev& e) {
    return (HostDate(e, fn_date_get_year) - 2000) * 525600 + HostDate(e, fn_date_get_day_of_year) * 1440 +
           HostDate(e, fn_date_get_hour) * 60 + HostDate(e, fn_date_get_minute);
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
    e[ozn_temp] = Call(e.self, e.self, fn_ini_read_string, Text("ozn"), HostKey(e, "dat"), Text("-1"));
    e[iksm_num] = Call(e.self, e.self, fn_ini_read_real, Text("ozn"), HostKey(e, "num"), Real(0));
    Call(e.self, e.self, fn_ini_close);
    const ScriptValue stamp = e[ozn_temp];
    if (TxtString(stamp) == "-1") return;
    if (!HostIsStamp(TxtString(stamp))) {
        e[ozn_temp] = -1;
        e[iksm_num] = 0;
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
        e[ozn_temp] = -1;
        e[iksm_num] = 0;
        return;
    }
    e[ozn_min] = stamped - (now - 10);
    e[ozn_on] = 1;
    e[load_mode] = 1;
}

ScriptValue HostRoll(Ev& e) {
    std::string roll;
    for (int32_t d = 0; d < 3; ++d) {
        const ScriptValue face =
            Call(e.self, e.self, fn_floor, Call(e.self, e.self, fn_random_range, Real(0), Real(5.999)));
        roll += TxtString(Call(e.self, e.self, fn_string, face));
    }
    return Text(roll.c_str());
}

void HostFirstMeeting(Ev& e) {
    if (Eq(e[table_mode], 0)) {
        e[bv_sprite_index] = kHostWaiting;
        e[table_mode] = 1;
    }
    if (!Lt(e.of(obj_player)[bv_x], e[bv_x] + 128)) return;
    if (Eq(e[first_wake], 0)) {
        e[first_wake] = 1;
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
    e[first_count] += 1;
    if (Eq(e[first_count], 90)) {
        e.script(vsl_Script_message_create, "#s22");
        global[music_play] = "ivent04";
    }
    if (Gt(e[first_count], 90) && Truthy(e.script(vsl_Script_message_end, "#s22"))) {
        global[save_temp][kHostFirstMeetingSeen] = "1";
        e.of(obj_input_task)[ignore_A] = 0;
    }
}

void HostGreeting(Ev& e) {
    if (e[gambling_wake]) {
        for (const char* key : {"#s23", "#s27"})
            if (Truthy(e.script(vsl_Script_message_end, Text(key))) && !Exists(e.self, obj_gambling))
                e.call(fn_instance_create_depth, e[bv_x], e[bv_y], 0, obj_gambling);
        return;
    }
    if (!Lt(e.of(obj_player)[bv_x], e[bv_x] + 112)) return;
    e[gambling_wake] = 1;
    e.of(obj_input_task)[ignore_A] = 1;
    global[music_play] = "ivent04";
    e.of(obj_player)[player_dir] = -1;
    if (e[load_mode]) {
        if (Le(e[iksm_num], 1)) {
            e.script(vsl_Script_message_create, "#s27");
            e[load_mode] = 0;
        }
        if (Ge(e[iksm_num], 2)) e.script(vsl_Script_message_create, "#s28");
    } else {
        e.script(vsl_Script_message_create, "#s23");
    }
}

void HostAfterMessages(Ev& e) {
    if (Exists(e.self, obj_textbox)) return;
    if (e[abayo]) {
        e.script(vsl_Script_message_create, "#s24");
        e[abayo] = 0;
    }
    if (e[gambling_wake] && !Exists(e.self, obj_gambling)) {
        if (Lt(e.of(obj_player)[bv_x], e[bv_x] + 192)) {
            e.of(obj_input_task)[v_button_right] = 1;
            global[music_play] = "1";
        } else {
            e.of(obj_input_task)[ignore_A] = 0;
            e[gambling_wake] = 0;
            global[music_play] = "bgm01";
        }
    }
}

void HostEndRecordInMemory(Ev& e) {
    e[ozn_on] = 0;
    e[ozn_count] = 0;
    e[ozn_min] = 0;
    e[ozn_temp] = -1;
}

// The record window runs in game minutes; a save at a save point in view
// ends it.
void HostRecordWindow(Ev& e) {
    if (Le(e[ozn_min], 0)) {
        e.call(fn_ini_open, "config.ini");
        HostWriteString(e, "dat", "-1");
        if (Ge(e[iksm_num], 2)) HostWriteReal(e, "num", 1);
        e.call(fn_ini_close);
        HostEndRecordInMemory(e);
        e[load_mode] = 0;
        e[ozn] = 0;
        return;
    }
    e[ozn_count] += 1;
    if (Eq(e[ozn_count], 3600)) {
        e[ozn_min] -= 1;
        e[ozn_count] = 0;
    }
    if (e[load_mode]) return;
    double vx = 0, vy = 0;
    TxtViewCorner(e, vx, vy);
    const int32_t point =
        IdOf(e.call(fn_collision_rectangle, vx, vy, vx + 640, vy + 360, obj_save_object, 0, 1));
    if (point < 0 || !e.of(point)[save_complete]) return;
    e.call(fn_ini_open, "config.ini");
    if (e[ozn]) {
        HostWriteString(e, "dat", "-1");
        if (Ge(e[iksm_num], 2)) HostWriteReal(e, "num", 1);
        e[ozn] = 0;
    }
    if (Le(e[iksm_num], 0)) {
        HostWriteString(e, "dat", "-1");
        HostWriteReal(e, "num", 0);
    }
    e.call(fn_ini_close);
    HostEndRecordInMemory(e);
}

// A heavy loss starts a record stamped now (an hour later from the second
// loss on).
void HostRecordStart(Ev& e) {
    const double f = Ge(e[iksm_num], 1) ? 1 : 0;
    const ScriptValue year =
        e.script(vsl_Script_string_right, e.call(fn_string, HostDate(e, fn_date_get_year)), 2);
    const ScriptValue hour = HostPadded(e, "0", HostDate(e, fn_date_get_hour) + f, 2);
    const std::string stamp =
        TxtString(year) + TxtString(HostPadded(e, "00", HostDate(e, fn_date_get_day_of_year), 3)) +
        TxtString(hour) + TxtString(HostPadded(e, "0", HostDate(e, fn_date_get_minute), 2));
    e.call(fn_ini_open, "config.ini");
    HostWriteString(e, "dat", stamp.c_str());
    HostWriteReal(e, "num", e[iksm_num] + 1);
    e.call(fn_ini_close);
    DebugLine(e, hour);
    e[ozn_min] = 10 + 60 * f;
    e[ozn_on] = 1;
    e[ozn_write] = 0;
}

void HostDice(Ev& e) {
    if (!Exists(e.self, obj_gambling) || !Eq(e.of(obj_gambling)[gambling_temp], 3)) return;
    const double count = e.of(obj_gambling)[gambling_count_D];
    if (Lt(count, 90)) {
        const ScriptValue wood = Real(e.of(obj_gambling)[wood_anim] * 0.3);
        e[dice_anim] = e.call(fn_max, e.call(fn_min, wood, 8), 0);
        e[bv_sprite_index] = kHostShaking;
        e[bv_image_index] = e[dice_anim];
    }
    if (Eq(count, 90)) e[bv_sprite_index] = kHostStanding;
}

// Starts idle, reads the slot's heavy-loss record and rolls a history.
extern "C" void vsl_Object_ex_mentor02_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e.line(1);
    for (const game::Var* v : {&table_mode, &first_wake, &first_count, &gambling_wake, &abayo, &dice_anim,
                               &ozn_on, &ozn_min, &ozn_count, &load_mode, &ozn, &ozn_write})
        e[*v] = 0;
    e[ozn_temp] = -1;
    e.line(2);
    HostReadRecord(e);
    e.line(4);
    for (int32_t i = 0; i < kHostHistory; ++i)
        e[dice_history_array][i] = HostRoll(e);
}

// The meeting, the greeting and the walk-away, the record window and the
// dice animation, in this order every step.
extern "C" void vsl_Object_ex_mentor02_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(2);
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
    e.line(3);
    if (!Truthy(e.script(vsl_Script_frameout, 0, 0))) {
        e.line(4);
        if (!Equal(global[save_temp][kHostFirstMeetingSeen], Text("1"))) HostFirstMeeting(e);
        e.line(5);
        HostGreeting(e);
        e.line(6);
        HostAfterMessages(e);
    }
    e.line(7);
    if (e[first_wake] && Ge(e.of(obj_player)[bv_x], e[bv_x] + 384) &&
        Equal(global[music_play], Text("ivent04"))) {
        global[music_play] = "bgm01";
        e[first_wake] = 0;
    }
    e.line(8);
    if (e[ozn_on]) HostRecordWindow(e);
    e.line(9);
    if (e[ozn_write]) HostRecordStart(e);
    e.line(10);
    HostDice(e);
}

extern "C" void vsl_Object_ex_mentor02_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
}

extern "C" void vsl_Object_ex_mentor02_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_event_inherited);
}

} // namespace game::text::ex_mentor02
