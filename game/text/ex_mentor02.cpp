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

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::ex_mentor02 {

game::Var table_mode("table_mode"), first_wake("first_wake"), first_count("first_count"),
    gambling_wake("gambling_wake"), abayo("abayo"), dice_anim("dice_anim"),
    dice_history_array("dice_history_array"), ozn_temp("ozn_temp"), iksm_num("iksm_num"), ozn_on("ozn_on"),
    ozn_min("ozn_min"), ozn_count("ozn_count"), load_mode("load_mode"), ozn("ozn"), ozn_write("ozn_write"),
    gambling_temp("gambling_temp"), gambling_count_D("gambling_count_D"), wood_anim("wood_anim"),
    save_complete("save_complete");
game::Builtin fn_date_current_datetime("date_current_datetime"), fn_date_get_year("date_get_year"),
    fn_date_get_day_of_year("date_get_day_of_year"), fn_date_get_hour("date_get_hour"),
    fn_date_get_minute("date_get_minute"), fn_floor("floor"), fn_min("min"), fn_max("max");

constexpr int32_t kFirstMeetingSeen = 228;
constexpr int32_t kHistory = 23;
constexpr double kWaiting = 923;
constexpr double kStanding = 921;
constexpr double kShaking = 924;

std::string Slot(Ev& e) {
    const Ev own(e.self, e.self); // these calls pass self as other
    return TxtString(own.call(fn_string, global[savenumber].value()));
}

ScriptValue Key(Ev& e, const char* field) {
    return Text((field + Slot(e)).c_str());
}

void WriteString(Ev& e, const char* field, const char* text) {
    const Ev own(e.self, e.self);
    own.call(fn_ini_write_string, "ozn", Key(e, field), Text(text));
}

void WriteNumber(Ev& e, const char* field, double value) {
    const Ev own(e.self, e.self);
    own.call(fn_ini_write_real, "ozn", Key(e, field), value);
}

double Date(Ev& e, const game::Builtin& part) {
    const Ev own(e.self, e.self);
    return Num(own.call(part, own.call(fn_date_current_datetime)));
}

// The present moment in minutes, on the scale of the stamps.
double NowMinutes(Ev& e) {
    return (Date(e, fn_date_get_year) - 2000) * 525600 + Date(e, fn_date_get_day_of_year) * 1440 +
           Date(e, fn_date_get_hour) * 60 + Date(e, fn_date_get_minute);
}

ScriptValue Padded(Ev& e, const char* zeros, double value, int32_t width) {
    const Ev own(e.self, e.self);
    const std::string text = zeros + TxtString(own.call(fn_string, value));
    return own.script(vsl_Script_string_right, Text(text.c_str()), width);
}

bool IsStamp(const std::string& text) {
    if (text.size() != 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

double StampField(Ev& e, const ScriptValue& stamp, int32_t from, int32_t count) {
    const Ev own(e.self, e.self);
    return Num(own.call(fn_round, TxtCopy(e, stamp, from, count)));
}

// Reads the slot's record; a record still inside its window makes the next
// greeting a warning or a refusal.
void ReadRecord(Ev& e) {
    const Ev own(e.self, e.self);
    own.call(fn_ini_open, "config.ini");
    e[ozn_temp] = own.call(fn_ini_read_string, "ozn", Key(e, "dat"), "-1");
    e[iksm_num] = own.call(fn_ini_read_real, "ozn", Key(e, "num"), 0);
    own.call(fn_ini_close);
    const ScriptValue stamp = e[ozn_temp];
    if (TxtString(stamp) == "-1") return;
    if (!IsStamp(TxtString(stamp))) {
        e[ozn_temp] = -1;
        e[iksm_num] = 0;
        own.call(fn_ini_open, "config.ini");
        WriteString(e, "dat", "-1");
        WriteNumber(e, "num", 0);
        own.call(fn_ini_close);
        return;
    }
    const double stamped = StampField(e, stamp, 1, 2) * 525600 + StampField(e, stamp, 3, 3) * 1440 +
                           StampField(e, stamp, 6, 2) * 60 + StampField(e, stamp, 8, 2);
    const double now = NowMinutes(e);
    if (stamped < now - 10) {
        e[ozn_temp] = -1;
        e[iksm_num] = 0;
        return;
    }
    e[ozn_min] = stamped - (now - 10);
    e[ozn_on] = 1;
    e[load_mode] = 1;
}

ScriptValue Roll(Ev& e) {
    const Ev own(e.self, e.self);
    std::string roll;
    for (int32_t d = 0; d < 3; ++d) {
        const CValue face = own.call(fn_floor, own.call(fn_random_range, 0, 5.999));
        roll += TxtString(own.call(fn_string, face));
    }
    return Text(roll.c_str());
}

void FirstMeeting(Ev& e) {
    if (Eq(e[table_mode], 0)) {
        e[bv_sprite_index] = kWaiting;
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
        e[bv_sprite_index] = kStanding;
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
        global[save_temp][kFirstMeetingSeen] = "1";
        e.of(obj_input_task)[ignore_A] = 0;
    }
}

void Greeting(Ev& e) {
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

void AfterMessages(Ev& e) {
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

void EndRecordInMemory(Ev& e) {
    e[ozn_on] = 0;
    e[ozn_count] = 0;
    e[ozn_min] = 0;
    e[ozn_temp] = -1;
}

// The record window runs in game minutes; a save at a save point in view
// ends it.
void RecordWindow(Ev& e) {
    if (Le(e[ozn_min], 0)) {
        e.call(fn_ini_open, "config.ini");
        WriteString(e, "dat", "-1");
        if (Ge(e[iksm_num], 2)) WriteNumber(e, "num", 1);
        e.call(fn_ini_close);
        EndRecordInMemory(e);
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
        WriteString(e, "dat", "-1");
        if (Ge(e[iksm_num], 2)) WriteNumber(e, "num", 1);
        e[ozn] = 0;
    }
    if (Le(e[iksm_num], 0)) {
        WriteString(e, "dat", "-1");
        WriteNumber(e, "num", 0);
    }
    e.call(fn_ini_close);
    EndRecordInMemory(e);
}

// A heavy loss starts a record stamped now (an hour later from the second
// loss on).
void RecordStart(Ev& e) {
    const double f = Ge(e[iksm_num], 1) ? 1 : 0;
    const ScriptValue year =
        e.script(vsl_Script_string_right, e.call(fn_string, Date(e, fn_date_get_year)), 2);
    const ScriptValue hour = Padded(e, "0", Date(e, fn_date_get_hour) + f, 2);
    const std::string stamp = TxtString(year) +
                              TxtString(Padded(e, "00", Date(e, fn_date_get_day_of_year), 3)) +
                              TxtString(hour) + TxtString(Padded(e, "0", Date(e, fn_date_get_minute), 2));
    e.call(fn_ini_open, "config.ini");
    WriteString(e, "dat", stamp.c_str());
    WriteNumber(e, "num", e[iksm_num] + 1);
    e.call(fn_ini_close);
    DebugLine(e, hour);
    e[ozn_min] = 10 + 60 * f;
    e[ozn_on] = 1;
    e[ozn_write] = 0;
}

void Dice(Ev& e) {
    if (!Exists(e.self, obj_gambling) || !Eq(e.of(obj_gambling)[gambling_temp], 3)) return;
    const double count = e.of(obj_gambling)[gambling_count_D];
    if (Lt(count, 90)) {
        const double wood = e.of(obj_gambling)[wood_anim] * 0.3;
        e[dice_anim] = e.call(fn_max, e.call(fn_min, wood, 8), 0);
        e[bv_sprite_index] = kShaking;
        e[bv_image_index] = e[dice_anim];
    }
    if (Eq(count, 90)) e[bv_sprite_index] = kStanding;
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
    ReadRecord(e);
    e.line(4);
    for (int32_t i = 0; i < kHistory; ++i)
        e[dice_history_array][i] = Roll(e);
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
        if (!Equal(global[save_temp][kFirstMeetingSeen], Text("1"))) FirstMeeting(e);
        e.line(5);
        Greeting(e);
        e.line(6);
        AfterMessages(e);
    }
    e.line(7);
    if (e[first_wake] && Ge(e.of(obj_player)[bv_x], e[bv_x] + 384) &&
        Equal(global[music_play], Text("ivent04"))) {
        global[music_play] = "bgm01";
        e[first_wake] = 0;
    }
    e.line(8);
    if (e[ozn_on]) RecordWindow(e);
    e.line(9);
    if (e[ozn_write]) RecordStart(e);
    e.line(10);
    Dice(e);
}

// The host as its sprite and frame stand; the frame shakes during a roll.
KK_EVENT_OF(ex_mentor02, Draw_0, e.call(fn_draw_self))

KK_EVENT_OF(ex_mentor02, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::text::ex_mentor02
