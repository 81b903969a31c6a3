// The input manager: the one object that turns the keyboard and every pad
// into the button states all other objects read, keeps the bindings in
// "config.ini", runs the game's pause, and carries out the achievement,
// screenshot and rumble requests of the other objects.
#include "Files/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace kk_input_names {

constexpr int32_t kInputCount = 13;

// Each input with its "config.ini" keys, default key, character and pad
// button (directions have no pad binding), and its two labels.
struct Action {
    const char* codeKey;
    const char* charKey;
    const char* padKey;
    double key;
    const char* character;
    double pad;
    const char* label;
    const char* chineseLabel;
};
constexpr Action kActions[kInputCount] = {
    {"kup", "kupc", "", 38, " ", 0, "up_move", "向上移动"},
    {"kdo", "kdoc", "", 40, " ", 0, "down_move", "向下移动"},
    {"kri", "kric", "", 39, " ", 0, "right_move", "向右移动"},
    {"kle", "klec", "", 37, " ", 0, "left_move", "向左移动"},
    {"k00", "k00c", "b00", 90, "z", 32769, "sword attack", "攻击"},
    {"k01", "k01c", "b01", 88, "x", 32770, "jump", "跳跃"},
    {"k02", "k02c", "b02", 65, "a", 32771, "skill", "时间停止"},
    {"k03", "k03c", "b03", 83, "s", 32772, "bow attack", "技能"},
    {"k04", "k04c", "b04", 27, " ", 32778, "pause", "暂停"},
    {"k05", "k05c", "b05", 90, "z", 32769, "done", "完成"},
    {"k06", "k06c", "b06", 88, "x", 32770, "cancel", "取消"},
    {"k07", "k07c", "b07", 87, "w", 32773, "back dash", "向上更改技能"},
    {"k08", "k08c", "b08", 81, "q", 32774, "fairy change", "向下更改技能"},
};

// The twelve named pad buttons from gp_face1 on: default, Chinese-edition
// and console names.
constexpr int32_t kNamedButtons = 12;
constexpr double kFirstNamedButton = 32769;
constexpr const char* kButtonNames[kNamedButtons][3] = {
    {"gp_face1", "按键1", "BUTTON B"},        {"gp_face2", "按键2", "BUTTON A"},
    {"gp_face3", "按键3", "BUTTON Y"},        {"gp_face4", "按键4", "BUTTON X"},
    {"gp_shoulderl", "左扳机", "BUTTON L"},   {"gp_shoulderr", "右扳机", "BUTTON R"},
    {"gp_shoulderlb", "左2扳机", "BUTTON ZL"}, {"gp_shoulderrb", "右2扳机", "BUTTON ZR"},
    {"gp_select", "选择", "BUTTON -"},        {"gp_start", "开始", "BUTTON +"},
    {"gp_stickl", "左摇杆", "STICK L"},       {"gp_stickr", "右摇杆", "STICK R"},
};

// Keys shown by name rather than by their character.
struct KeyName {
    double code;
    const char* english;
    const char* chinese;
};
constexpr KeyName kKeyNames[] = {
    {112, "F1", "F1"},
    {113, "F2", "F2"},
    {114, "F3", "F3"},
    {115, "F4", "F4"},
    {116, "F5", "F5"},
    {117, "F6", "F6"},
    {118, "F7", "F7"},
    {119, "F8", "F8"},
    {120, "F9", "F9"},
    {121, "F10", "F10"},
    {122, "F11", "F11"},
    {123, "F12", "F12"},
    {9, "Tab", "表格键"},
    {229, "Caps Lock", "大写锁定键"},
    {16, "Shift", "上挡键"},
    {162, "Ctrl_L", "控制键"},
    {164, "Alt_L", "可选键"},
    {32, "Space", "空格键"},
    {165, "Alt_R", "可选键"},
    {163, "Ctrl_R", "控制键"},
    {93, "Menu", "Menu"},
    {13, "Enter", "回车键"},
    {8, "Back Space", "退格键"},
    {45, "Insert", "插入键"},
    {36, "Home", "原位键"},
    {33, "Page Up", "向上翻页键"},
    {46, "Delete", "删除键"},
    {35, "End", "结尾键"},
    {34, "Page Down", "向下翻页键"},
    {38, "Up", "上"},
    {40, "Down", "下"},
    {37, "Left", "左"},
    {39, "Right", "右"},
    {145, "Scroll", "滚动锁定"},
    {19, "Pause", "暂停键"},
    {27, "Esc", "退出键"},
};

// The pads the game knows by their description; the index is the pad kind.
constexpr const char* kPadDescriptions[3] = {"Xbox 360 Controller (XInput STANDARD GAMEPAD)", "Sony DualShock 4",
                                             "XInput STANDARD GAMEPAD"};

// Which pad code each frame of a kind's button pictures shows (kinds 0, 1,
// 2 and 9). Kind 1's small numbers are raw button indices.
struct FrameMap {
    int32_t frames;
    double codes[16];
};
constexpr FrameMap kFrameMaps[4] = {
    {12, {32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 32777, 32779, 32780}},
    {16, {32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 19, 32777, 16, 17, 18, 32779, 32780}},
    {12, {32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 32777, 32779, 32780}},
    {12, {32772, 32771, 32770, 32769, 32773, 32774, 32775, 32776, 32778, 32777, 32779, 32780}},
};

} // namespace kk_input_names

namespace kk_input_task {

using namespace vsl;
using kk_input_names::kActions;
using kk_input_names::kInputCount;

// The thirteen inputs in their fixed order: four directions, nine actions.
struct InputCells {
    game::Var state;
    game::Var count;
    game::Var menu;
    game::Var menuCount;
    game::Var scripted;
};
#define KK_INPUT_CELLS(n)                                                                                    \
    {game::Var("button" n), game::Var("button" n "_count"), game::Var("systembutton" n),                  \
     game::Var("systembutton" n "_count"), game::Var("v_button" n)}
InputCells g_inputs[kInputCount] = {
    KK_INPUT_CELLS("_up"), KK_INPUT_CELLS("_down"), KK_INPUT_CELLS("_right"), KK_INPUT_CELLS("_left"),
    KK_INPUT_CELLS("00"),  KK_INPUT_CELLS("01"),    KK_INPUT_CELLS("02"),     KK_INPUT_CELLS("03"),
    KK_INPUT_CELLS("04"),  KK_INPUT_CELLS("05"),    KK_INPUT_CELLS("06"),     KK_INPUT_CELLS("07"),
    KK_INPUT_CELLS("08"),
};
#undef KK_INPUT_CELLS
constexpr int32_t kUp = 0, kDown = 1, kRight = 2, kLeft = 3;
constexpr int32_t kPauseInput = 8; // action 4

// Runner constants the event compares against.
constexpr double kGpPadU = 32781, kGpPadD = 32782, kGpPadL = 32783, kGpPadR = 32784;
constexpr double kGpAxisLH = 32785, kGpAxisLV = 32786;
constexpr double kVkAnyKey = 1;
constexpr double kConsoleOS = 6;
constexpr int32_t kSoundPause = 0, kSoundUnpause = 1;
constexpr int32_t kConsolePadSlots = 8;
constexpr double kAchievementTurn = 60;
constexpr double kRumbleTail = -10;
constexpr int32_t kKeyConfigRoom = 4;
constexpr double kVkF2 = 113;
constexpr double kExitRow = 13;
constexpr double kConfirmInput = 9;

// Bindings and their working copies.
game::Var i_key("key");
game::Var i_keychar("keychar");
game::Var i_button("button");
game::Var i_temp_key("temp_key");
game::Var i_temp_keychar("temp_keychar");
game::Var i_temp_button("temp_button");
game::Var i_buttonallay("buttonallay");
game::Var i_gp_buttonname("gp_buttonname");
game::Var i_actionname("actionname");
game::Var i_keyname("keyname");
game::Var i_config_txt("config_txt");
game::Var i_configcount("configcount");
game::Var i_press_any_button("press_any_button");
game::Var i_change_set_mode("change_set_mode");
game::Var i_save_layout("save_layout");
game::Var i_save_ini("save_ini");
game::Var i_default_on("default_on");
// Pause and blocking.
game::Var i_pause("pause");
game::Var i_pauseon("pauseon");
game::Var i_resume("resume");
game::Var i_pauserelease("pauserelease");
game::Var i_outpause("outpause");
game::Var i_outpause_count("outpause_count");
game::Var i_pause_textbox("pause_textbox");
game::Var i_outresume("outresume");
game::Var i_pause_off("pause_off");
game::Var i_ignore_A("ignore_A");
// Pads.
game::Var i_total_device("total_device");
game::Var i_pad_name("pad_name");
game::Var i_pad_name0("pad_name0");
game::Var i_pad_name1("pad_name1");
game::Var i_pad_name2("pad_name2");
game::Var i_pad_name9("pad_name9");
game::Var i_xinput("xinput");
game::Var i_extra_font("extra_font");
game::Var i_pnx("pnx");
game::Var i_focus_pad("focus_pad");
// Rumble and achievements.
game::Var i_swc_shake("swc_shake");
game::Var i_swc_shake_count("swc_shake_count");
game::Var i_swc_shake_size("swc_shake_size");
game::Var i_swc_shake_min("swc_shake_min");
game::Var i_swc_shake_max("swc_shake_max");
game::Var i_gpd_shake("gpd_shake");
game::Var i_gpd_shake_count("gpd_shake_count");
game::Var i_gpd_shake_l_size("gpd_shake_l_size");
game::Var i_gpd_shake_r_size("gpd_shake_r_size");
game::Var i_ach_count("ach_count");
game::Var i_ach_len("ach_len");
game::BuiltinVar b_depth("depth");
game::BuiltinVar b_room("room");
// Other objects' variables.
game::Var o_knock_back("knock_back");
game::Var o_destroy("destroy");
game::Var o_stringserial_H("stringserial_H");
game::Var o_format_temp("format_temp");
game::Var o_ui_off("ui_off");
game::Var o_scroll_mode("scroll_mode");
game::Var o_config_V("config_V");
game::Var o_config_H("config_H");
game::Var o_changebutton("changebutton");
game::Var o_config_out("config_out");
game::Var o_language_temp("language_temp");
game::Var o_volume_temp("volume_temp");
game::Var o_volume_keypress("volume_keypress");
game::Var o_vibrate_temp("vibrate_temp");
game::BuiltinVar b_view_camera("view_camera");
game::BuiltinVar b_keyboard_lastkey("keyboard_lastkey");
game::BuiltinVar b_keyboard_lastchar("keyboard_lastchar");
// Globals.
game::Var g_config("config");
game::Var g_sound("sound");
game::Var g_gp("gp");
game::Var g_vibrate("vibrate");
game::Var g_steam_china("steam_china");
game::Var g_OS("OS");
game::Var g_txt("txt");
game::Var g_debugmode("debugmode");
game::Var g_experience("experience");
game::Var g_gold("gold");
game::Var g_steam_api("steam_api");
game::Var g_steam_ach("steam_ach");
game::Var g_scrn_num("scrn_num");
game::Var g_lang("lang");

game::Builtin f_event_inherited("event_inherited");
game::Builtin f_game_set_speed("game_set_speed");
game::Builtin f_ini_open("ini_open");
game::Builtin f_ini_read_real("ini_read_real");
game::Builtin f_ini_read_string("ini_read_string");
game::Builtin f_ini_write_real("ini_write_real");
game::Builtin f_ini_write_string("ini_write_string");
game::Builtin f_ini_close("ini_close");
game::Builtin f_audio_master_gain("audio_master_gain");
game::Builtin f_audio_play_sound("audio_play_sound");
game::Builtin f_gamepad_get_device_count("gamepad_get_device_count");
game::Builtin f_gamepad_is_connected("gamepad_is_connected");
game::Builtin f_gamepad_get_description("gamepad_get_description");
game::Builtin f_gamepad_axis_value("gamepad_axis_value");
game::Builtin f_gamepad_button_check("gamepad_button_check");
game::Builtin f_gamepad_set_vibration("gamepad_set_vibration");
game::Builtin f_keyboard_check("keyboard_check");
game::Builtin f_keyboard_check_pressed("keyboard_check_pressed");
game::Builtin f_instance_exists("instance_exists");
game::Builtin f_instance_create_depth("instance_create_depth");
game::Builtin f_camera_get_view_x("camera_get_view_x");
game::Builtin f_camera_get_view_y("camera_get_view_y");
game::Builtin f_gamepad_button_count("gamepad_button_count");
game::Builtin f_string_char_at("string_char_at");
game::Builtin f_string("string");
game::Builtin f_draw_texture_flush("draw_texture_flush");
game::Builtin f_screen_save("screen_save");
game::Builtin f_window_get_width("window_get_width");
game::Builtin f_window_get_height("window_get_height");
game::Builtin f_steam_get_achievement("steam_get_achievement");
game::Builtin f_steam_set_achievement("steam_set_achievement");
game::Builtin f_steam_is_screenshot_requested("steam_is_screenshot_requested");
game::Builtin f_steam_send_screenshot("steam_send_screenshot");
game::Builtin f_switch_controller_is_at_rest("switch_controller_is_at_rest");
game::Builtin f_switch_controller_vibrate_hd("switch_controller_vibrate_hd");

double InputNumber(const ScriptValue& v) {
    return ScriptValue_ToReal(&v);
}

bool Exists(CInstance* self, CInstance* other, int32_t object) {
    return Truthy(Call(self, other, f_instance_exists, Real(object)));
}

// A variable of another object's instance, read as 0 when no instance has
// set it: those objects' own events set them, and one whose events are not
// written yet must not stop the input manager.
ScriptValue OtherValue(int32_t object, const game::Var& var) {
    ScriptValue out;
    if (!Target_GetVariable(object, var.id, ARRAY_INDEX_NONE, &out) || out.Kind() == VALUE_UNSET ||
        out.Kind() == VALUE_UNDEFINED)
        return Real(0);
    return out;
}

bool ConsoleMode() {
    return Equal(GetGlobal(g_OS), Real(kConsoleOS));
}

void SetAllStates(CInstance* self, double value) {
    for (const InputCells& in : g_inputs)
        Set(self, in.state, Real(value));
}

void ClearStatesAndCounters(CInstance* self, bool keepPause) {
    for (int32_t i = 0; i < kInputCount; ++i) {
        if (keepPause && i == kPauseInput) continue;
        Set(self, g_inputs[i].state, Real(0));
        Set(self, g_inputs[i].count, Real(0));
    }
}

// --- the Create's bindings and tables ---------------------------------------------

void ReadBindings(CInstance* self, CInstance* other) {
    const bool console = ConsoleMode();
    for (int32_t a = 0; a < kInputCount - 4; ++a) {
        const kk_input_names::Action& act = kActions[a + 4];
        double fallback = act.pad;
        // The console pad has confirm and cancel the other way round.
        if (console && a == 5) fallback = kActions[10].pad;
        if (console && a == 6) fallback = kActions[9].pad;
        Set(self, i_button, Call(self, other, f_ini_read_real, Text("keyconfig"), Text(act.padKey), Real(fallback)), a);
    }
    for (int32_t i = 0; i < kInputCount; ++i)
        Set(self, i_key, Call(self, other, f_ini_read_real, Text("keyconfig"), Text(kActions[i].codeKey), Real(kActions[i].key)), i);
    for (int32_t i = 0; i < kInputCount; ++i)
        Set(self, i_keychar,
            Call(self, other, f_ini_read_string, Text("keyconfig"), Text(kActions[i].charKey), Text(kActions[i].character)), i);
}

void FillActionNames(CInstance* self, CInstance* other) {
    const bool china = Truthy(GetGlobal(g_steam_china));
    for (int32_t i = 0; i < kInputCount; ++i)
        Set(self, i_actionname, Text(china ? kActions[i].chineseLabel : kActions[i].label), i);
    if (china) return;
    const double found =
        InputNumber(game::RunScript(vsl_Script_array_find, self, other, GetGlobal(g_txt), Text("+pause00")));
    if (found > 0)
        for (int32_t i = 0; i < kInputCount; ++i)
            Set(self, i_actionname, GetGlobal(g_txt, static_cast<int32_t>(found) + 1 + i), i);
}

void FillKeyNames(CInstance* self) {
    const bool china = Truthy(GetGlobal(g_steam_china));
    int32_t row = 0;
    for (const kk_input_names::KeyName& k : kk_input_names::kKeyNames) {
        Set(self, i_keyname, Real(k.code), row * ARRAY_INDEX_ROW_STRIDE);
        Set(self, i_keyname, Text(china ? k.chinese : k.english), row * ARRAY_INDEX_ROW_STRIDE + 1);
        ++row;
    }
}

void FillButtonNames(CInstance* self, int32_t column) {
    for (int32_t i = 0; i < kk_input_names::kNamedButtons; ++i)
        Set(self, i_gp_buttonname, Text(kk_input_names::kButtonNames[i][column]), i);
}

void WriteBindings(CInstance* self, CInstance* other) {
    for (int32_t a = 0; a < kInputCount - 4; ++a)
        Call(self, other, f_ini_write_real, Text("keyconfig"), Text(kActions[a + 4].padKey), Get(self, i_button, a));
    for (int32_t i = 0; i < kInputCount; ++i)
        Call(self, other, f_ini_write_real, Text("keyconfig"), Text(kActions[i].codeKey), Get(self, i_key, i));
    for (int32_t i = 0; i < kInputCount; ++i)
        Call(self, other, f_ini_write_string, Text("keyconfig"), Text(kActions[i].charKey), Get(self, i_keychar, i));
}

void FillPadTables(CInstance* self) {
    for (int32_t j = 0; j < 3; ++j)
        Set(self, i_pad_name, Text(kk_input_names::kPadDescriptions[j]), j);
    const game::Var* maps[] = {&i_pad_name0, &i_pad_name1, &i_pad_name2, &i_pad_name9};
    for (int32_t m = 0; m < 4; ++m) {
        const kk_input_names::FrameMap& map = kk_input_names::kFrameMaps[m];
        for (int32_t j = 0; j < map.frames; ++j)
            Set(self, *maps[m], Real(map.codes[j]), j);
    }
}

void RecognisePad(CInstance* self, CInstance* other) {
    const int32_t slots = static_cast<int32_t>(InputNumber(Call(self, other, f_gamepad_get_device_count)));
    for (int32_t i = 0; i < slots; ++i) {
        const ScriptValue description = Call(self, other, f_gamepad_get_description, Real(i));
        for (int32_t j = 0; j < 3; ++j)
            if (Equal(Get(self, i_pad_name, j), description)) Set(self, i_xinput, Real(j));
    }
    if (ConsoleMode()) Set(self, i_xinput, Real(9));
    struct Kind {
        double xinput;
        double sprite;
        const game::Var* map;
    };
    const Kind kinds[] = {{0, 797, &i_pad_name0}, {1, 798, &i_pad_name1}, {2, 797, &i_pad_name2}, {9, 799, &i_pad_name9}};
    for (const Kind& k : kinds) {
        if (!Equal(Get(self, i_xinput), Real(k.xinput))) continue;
        Set(self, i_extra_font, Real(k.sprite));
        Set(self, i_pnx, Get(self, *k.map));
    }
}

// --- the Step's phases -----------------------------------------------------------

void DebugKeys(CInstance* self, CInstance* other) {
    if (!Truthy(GetGlobal(g_debugmode))) return;
    if (Truthy(Call(self, other, f_keyboard_check, Real(49)))) SetGlobal(g_experience, GetGlobal(g_experience) + 100);
    if (Truthy(Call(self, other, f_keyboard_check, Real(50)))) SetGlobal(g_gold, GetGlobal(g_gold) + 100000);
    if (Truthy(Call(self, other, f_keyboard_check_pressed, Real(51))) && Exists(self, other, obj_scroll)) {
        const bool on = Equal(OtherValue(obj_scroll, o_scroll_mode), Real(1));
        SetOf(obj_scroll, o_scroll_mode, Real(on ? 0 : 1));
    }
}

void ReadPads(CInstance* self, CInstance* other) {
    const bool console = ConsoleMode();
    const int32_t total = static_cast<int32_t>(InputNumber(Get(self, i_total_device)));
    for (int32_t k = 0; k < total; ++k) {
        const ScriptValue pad = GetGlobal(g_gp, k);
        const ScriptValue v = Call(self, other, f_gamepad_axis_value, pad, Real(kGpAxisLV));
        if (!Less(v, Real(0.5))) Set(self, g_inputs[kDown].state, Real(1));
        if (!Less(Real(-0.5), v)) Set(self, g_inputs[kUp].state, Real(1));
        const ScriptValue h = Call(self, other, f_gamepad_axis_value, pad, Real(kGpAxisLH));
        if (!Less(h, Real(0.5))) Set(self, g_inputs[kRight].state, Real(1));
        if (!Less(Real(-0.5), h)) Set(self, g_inputs[kLeft].state, Real(1));
        const struct {
            double code;
            int32_t input;
        } dpad[] = {{kGpPadD, kDown}, {kGpPadU, kUp}, {kGpPadR, kRight}, {kGpPadL, kLeft}};
        for (const auto& d : dpad)
            if (Truthy(Call(self, other, f_gamepad_button_check, pad, Real(d.code)))) Set(self, g_inputs[d.input].state, Real(1));
        for (int32_t a = 0; a < kInputCount - 4; ++a) {
            if (!Truthy(Call(self, other, f_gamepad_button_check, pad, Get(self, i_button, a)))) continue;
            Set(self, g_inputs[a + 4].state, Real(1));
            if (!console) Set(self, i_focus_pad, pad);
        }
    }
}

void ReadKeyboard(CInstance* self, CInstance* other) {
    if (!Truthy(Call(self, other, f_keyboard_check, Real(kVkAnyKey)))) return;
    for (int32_t i = 0; i < kInputCount; ++i)
        if (Truthy(Call(self, other, f_keyboard_check, Get(self, i_key, i)))) Set(self, g_inputs[i].state, Real(1));
}

void CountHolds(CInstance* self) {
    Set(self, i_press_any_button, Real(0));
    for (const InputCells& in : g_inputs)
        if (Truthy(Get(self, in.state))) {
            Set(self, in.count, Get(self, in.count) + 1);
            Set(self, i_press_any_button, Real(1));
        }
    for (const InputCells& in : g_inputs)
        if (Truthy(Get(self, in.menu))) Set(self, in.menuCount, Get(self, in.menuCount) + 1);
    for (const InputCells& in : g_inputs)
        if (!Truthy(Get(self, in.state))) Set(self, in.count, Real(0));
    for (const InputCells& in : g_inputs)
        if (!Truthy(Get(self, in.menu))) Set(self, in.menuCount, Real(0));
}

// The pause: the key with its delay and guards, requests from other
// objects, and the first-step markers.
void RunPause(CInstance* self, CInstance* other) {
    const InputCells& key = g_inputs[kPauseInput];
    if (!Truthy(Get(self, i_ignore_A))) {
        if (!Truthy(Get(self, key.state))) Set(self, i_pause_off, Get(self, i_pause_off) + 1);
    } else {
        Set(self, i_pause_off, Real(0));
    }

    if (Exists(self, other, obj_textbox) && !Equal(OtherValue(obj_textbox, o_format_temp), Real(5)))
        Set(self, i_pause_textbox, Real(1));
    if (Truthy(Get(self, i_pause_textbox))) Set(self, key.count, Real(0));
    if (Truthy(Get(self, i_pause_textbox)) && !Truthy(Get(self, key.state))) Set(self, i_pause_textbox, Real(0));

    if (!Truthy(Get(self, i_outpause))) {
        const bool asked = (Equal(Get(self, key.count), Real(1)) && Less(Real(5), Get(self, i_pause_off))) ||
                           Truthy(Get(self, i_outresume));
        if (asked && Exists(self, other, obj_gauge) && !Exists(self, other, obj_config_system) &&
            !Exists(self, other, obj_game_setting_system) &&
            !(Exists(self, other, obj_scroll) && Truthy(OtherValue(obj_scroll, o_ui_off)))) {
            Set(self, i_pauserelease, Real(1));
            Set(self, i_pause, Real(Truthy(Get(self, i_pause)) ? 0 : 1));
            const int32_t sound = Truthy(Get(self, i_pause)) ? kSoundPause : kSoundUnpause;
            game::CallIfPresent(self, other, f_audio_play_sound, Real(sound), Real(10), Real(0));
        }
        Set(self, i_outresume, Real(0));
        Set(self, i_pauserelease, Real(0));
    }

    const bool requested = Truthy(Get(self, i_outpause));
    if (requested && Less(Get(self, i_outpause_count), Real(2)))
        Set(self, i_outpause_count, Get(self, i_outpause_count) + 1);
    if (!requested && Less(Real(0), Get(self, i_outpause_count)))
        Set(self, i_outpause_count, Get(self, i_outpause_count) - 1);
    if (Equal(Get(self, i_outpause_count), Real(1))) Set(self, i_pause, Real(requested ? 1 : 0));

    if (Truthy(Get(self, i_pause))) {
        Set(self, i_pauseon, Get(self, i_pauseon) + 1);
        Set(self, i_resume, Real(0));
    } else {
        Set(self, i_resume, Get(self, i_resume) + 1);
        Set(self, i_pauseon, Real(0));
    }
}

// The knock-back and dialogue blocks; true when a block ended the step.
void RunBlocks(CInstance* self, CInstance* other) {
    if (!Exists(self, other, obj_player)) return;
    if (Truthy(OtherValue(obj_player, o_knock_back)) || Truthy(OtherValue(obj_player, o_destroy))) {
        ClearStatesAndCounters(self, true);
        return;
    }
    if (!Exists(self, other, obj_textbox)) return;
    const ScriptValue type = Call(self, other, f_string_char_at, OtherValue(obj_textbox, o_stringserial_H), Real(2));
    if (!Equal(type, Text("r"))) ClearStatesAndCounters(self, false);
}

// --- the End Step's jobs ---------------------------------------------------------

void SendAchievements(CInstance* self, CInstance* other) {
    const double pending = InputNumber(Get(self, i_ach_len));
    if (pending < 1) return;
    Set(self, i_ach_count, Get(self, i_ach_count) + 1);
    // The oldest waiting id; the queue never holds fewer entries than wait,
    // but a count written by hand past its end must not read past it.
    const int32_t oldest = static_cast<int32_t>(pending) - 1;
    if (oldest < game::ArrayLength(GetGlobal(g_steam_ach))) {
        const ScriptValue id = GetGlobal(g_steam_ach, oldest);
        if (!Truthy(Call(self, other, f_steam_get_achievement, id))) Call(self, other, f_steam_set_achievement, id);
    }
    if (Less(Get(self, i_ach_count), Real(kAchievementTurn))) return;
    Set(self, i_ach_len, Get(self, i_ach_len) - 1);
    Set(self, i_ach_count, Real(0));
    int32_t held = 0;
    for (int32_t i = 1; i <= 21; ++i) {
        const ScriptValue two = game::RunScript(vsl_Script_string_right, self, other,
                                                Text("0") + Call(self, other, f_string, Real(i)), Real(2));
        if (Truthy(Call(self, other, f_steam_get_achievement, Text("korimo_") + two))) ++held;
    }
    if (held == 21) Call(self, other, f_steam_set_achievement, Text("korimo_22"));
}

void AnswerScreenshot(CInstance* self, CInstance* other) {
    if (!Truthy(Call(self, other, f_steam_is_screenshot_requested))) return;
    const ScriptValue name = Text("Tarnwick_") + Call(self, other, f_string, GetGlobal(g_scrn_num)) + Text(".png");
    game::CallIfPresent(self, other, f_screen_save, name);
    Call(self, other, f_steam_send_screenshot, name, Call(self, other, f_window_get_width),
         Call(self, other, f_window_get_height));
    SetGlobal(g_scrn_num, GetGlobal(g_scrn_num) + 1);
}

void DriveRumble(CInstance* self, CInstance* other) {
    const bool vibrate = Truthy(GetGlobal(g_vibrate));
    if (!ConsoleMode()) {
        if (Truthy(Get(self, i_gpd_shake))) Set(self, i_gpd_shake_count, Get(self, i_gpd_shake_count) - 1);
        if (!Equal(Get(self, i_focus_pad), Real(-1)) && vibrate)
            Call(self, other, f_gamepad_set_vibration, Get(self, i_focus_pad), Get(self, i_gpd_shake_l_size),
                 Get(self, i_gpd_shake_r_size));
        if (!Less(Real(kRumbleTail), Get(self, i_gpd_shake_count)))
            for (const game::Var* v : {&i_gpd_shake, &i_gpd_shake_count, &i_gpd_shake_l_size, &i_gpd_shake_r_size})
                Set(self, *v, Real(0));
        return;
    }
    for (int32_t i = 0; i < kConsolePadSlots; ++i)
        if (!Truthy(Call(self, other, f_switch_controller_is_at_rest, Real(i)))) Set(self, i_focus_pad, Real(i));
    if (Truthy(Get(self, i_swc_shake))) {
        if (!Equal(Get(self, i_focus_pad), Real(-1)) && vibrate)
            for (double motor : {0.0, 1.0})
                Call(self, other, f_switch_controller_vibrate_hd, Get(self, i_focus_pad), Real(motor),
                     Get(self, i_swc_shake_size), Get(self, i_swc_shake_min), Get(self, i_swc_shake_size),
                     Get(self, i_swc_shake_max));
        Set(self, i_swc_shake_count, Get(self, i_swc_shake_count) - 1);
    }
    if (!Less(Real(kRumbleTail), Get(self, i_swc_shake_count))) {
        Set(self, i_swc_shake, Real(0));
        Set(self, i_swc_shake_count, Real(0));
    }
}

// --- the key configuration -------------------------------------------------------

// A variable of the cursor object; 0 when there is none, or when the
// cursor has not set it yet.
ScriptValue Cursor(CInstance*, CInstance*, const game::Var& var) {
    return OtherValue(obj_config_c, var);
}

void EndCatch(bool caught) {
    SetOf(obj_config_c, o_changebutton, Real(0));
    if (caught) SetOf(obj_config_c, o_config_out, Real(1));
}

bool Fresh(CInstance* self, int32_t input) {
    return Equal(Get(self, g_inputs[input].menuCount), Real(1));
}

// Language and vibration step through their choices, wrapping.
void StepSetting(CInstance* self, const game::Var& var, double last) {
    double value = InputNumber(Cursor(self, nullptr, var));
    if (Fresh(self, kRight)) value += 1;
    if (Fresh(self, kLeft)) value -= 1;
    if (value > last) value = 0;
    if (value < 0) value = last;
    SetOf(obj_config_c, var, Real(value));
}

// The volume moves once on a press, then, after a pause, every step while
// the direction is held.
void StepVolume(CInstance* self) {
    const bool right = Truthy(Get(self, g_inputs[kRight].menu));
    const bool left = Truthy(Get(self, g_inputs[kLeft].menu));
    double press = InputNumber(Cursor(self, nullptr, o_volume_keypress));
    double volume = InputNumber(Cursor(self, nullptr, o_volume_temp));
    if (right) {
        if (press < 0) press = 0;
        press += 1;
    }
    if (left) {
        if (press > 0) press = 0;
        press -= 1;
    }
    if (press == 1 || press == 15) volume += 1;
    if (press >= 15) press = 14;
    if (press == -1 || press == -15) volume -= 1;
    if (press <= -15) press = -14;
    if (!right && !left) press = 0;
    if (volume >= 100) volume = 100;
    if (volume <= 0) volume = 0;
    SetOf(obj_config_c, o_volume_keypress, Real(press));
    SetOf(obj_config_c, o_volume_temp, Real(volume));
}

// The console's settings rows edit the cursor object's copies of the
// language, the volume and the vibration; a fresh confirm ends the edit.
void EditConsoleSetting(CInstance* self, int32_t row) {
    if (row == 0) {
        const int32_t languages = game::ArrayLength(GetGlobal(g_lang));
        StepSetting(self, o_language_temp, languages - 1);
    } else if (row == 1) {
        StepVolume(self);
    } else {
        StepSetting(self, o_vibrate_temp, 1);
    }
    if (Fresh(self, static_cast<int32_t>(kConfirmInput))) {
        EndCatch(true);
        Set(self, i_change_set_mode, Real(0));
    }
}

// The armed row takes the pad button held last; a direction row cannot
// hold a pad button and only stops waiting.
void CatchPadButton(CInstance* self, CInstance* other) {
    const int32_t total = static_cast<int32_t>(InputNumber(Get(self, i_total_device)));
    for (int32_t k = 0; k < total; ++k) {
        const ScriptValue pad = GetGlobal(g_gp, k);
        const int32_t buttons = static_cast<int32_t>(InputNumber(Call(self, other, f_gamepad_button_count, pad)));
        for (int32_t b = 0; b < buttons; ++b) {
            if (!Truthy(Call(self, other, f_gamepad_button_check, pad, Real(b)))) continue;
            double code = 0;
            for (int32_t i = 0; i < kk_input_names::kNamedButtons; ++i)
                if (Truthy(Call(self, other, f_gamepad_button_check, pad, Get(self, i_buttonallay, i))))
                    code = InputNumber(Get(self, i_buttonallay, i));
            const double row = InputNumber(Cursor(self, other, o_config_V));
            if (row <= 3) {
                // On the console the first three rows are settings; the
                // fourth only waits.
                if (ConsoleMode()) {
                    if (row >= 0 && row <= 2) EditConsoleSetting(self, static_cast<int32_t>(row));
                    continue;
                }
                EndCatch(false);
                Set(self, i_change_set_mode, Real(0));
                continue;
            }
            Set(self, i_temp_button, Real(code != 0 ? code : b), static_cast<int32_t>(row) - 4);
            EndCatch(true);
            Set(self, i_change_set_mode, Real(0));
        }
    }
}

// The armed row takes the key pressed last, shown by its name when it has
// one and by the character it typed otherwise.
void CatchKey(CInstance* self, CInstance* other) {
    if (!Truthy(Call(self, other, f_keyboard_check, Real(kVkAnyKey)))) return;
    const int32_t row = static_cast<int32_t>(InputNumber(Cursor(self, other, o_config_V)));
    if (row < 0 || row >= kInputCount) return;
    Set(self, i_temp_key, Get(self, b_keyboard_lastkey), row);
    Set(self, i_temp_keychar, Get(self, b_keyboard_lastchar), row);
    const ScriptValue typed = Call(self, other, f_string, Get(self, i_temp_key, row));
    const int32_t rows = static_cast<int32_t>(sizeof kk_input_names::kKeyNames / sizeof kk_input_names::kKeyNames[0]);
    for (int32_t j = 0; j < rows; ++j)
        if (Equal(Call(self, other, f_string, Get(self, i_keyname, j * ARRAY_INDEX_ROW_STRIDE)), typed))
            Set(self, i_temp_keychar, Get(self, i_keyname, j * ARRAY_INDEX_ROW_STRIDE + 1), row);
    EndCatch(true);
    Set(self, i_change_set_mode, Real(0));
}

void CopyBindings(CInstance* self, const game::Var& buttonFrom, const game::Var& keyFrom, const game::Var& charFrom,
                  const game::Var& buttonTo, const game::Var& keyTo, const game::Var& charTo) {
    for (int32_t a = 0; a < kInputCount - 4; ++a)
        Set(self, buttonTo, Get(self, buttonFrom, a), a);
    for (int32_t i = 0; i < kInputCount; ++i)
        Set(self, keyTo, Get(self, keyFrom, i), i);
    for (int32_t i = 0; i < kInputCount; ++i)
        Set(self, charTo, Get(self, charFrom, i), i);
}

void LoadDefaultLayout(CInstance* self) {
    const bool console = ConsoleMode();
    for (int32_t i = 0; i < kInputCount; ++i) {
        Set(self, i_temp_key, Real(kActions[i].key), i);
        Set(self, i_temp_keychar, Text(kActions[i].character), i);
    }
    for (int32_t a = 0; a < kInputCount - 4; ++a) {
        double pad = kActions[a + 4].pad;
        if (console && a == 5) pad = kActions[10].pad;
        if (console && a == 6) pad = kActions[9].pad;
        Set(self, i_temp_button, Real(pad), a);
    }
}

// Console chords over all pads together: face4 (defaults) or face2 (save)
// with both shoulders, without the other face button.
bool PadChord(CInstance* self, CInstance* other, double with, double without) {
    if (!ConsoleMode()) return false;
    const double needed[] = {with, 32773, 32774};
    bool held[3] = {}, other_held = false;
    const int32_t total = static_cast<int32_t>(InputNumber(Get(self, i_total_device)));
    for (int32_t k = 0; k < total; ++k) {
        const ScriptValue pad = GetGlobal(g_gp, k);
        for (int32_t n = 0; n < 3; ++n)
            if (Truthy(Call(self, other, f_gamepad_button_check, pad, Real(needed[n])))) held[n] = true;
        if (Truthy(Call(self, other, f_gamepad_button_check, pad, Real(without)))) other_held = true;
    }
    return held[0] && held[1] && held[2] && !other_held;
}

void RunDefaults(CInstance* self, CInstance* other) {
    const bool defaultsChord = PadChord(self, other, 32772, 32770);
    const bool saveChord = PadChord(self, other, 32770, 32772);
    if (Equal(Get(self, i_default_on), Real(0)) &&
        (Truthy(Call(self, other, f_keyboard_check_pressed, Real(kVkF2))) || defaultsChord)) {
        Set(self, i_default_on, Real(1));
        LoadDefaultLayout(self);
    }
    if (Equal(Get(self, i_default_on), Real(1)) && !Truthy(Call(self, other, f_keyboard_check, Real(kVkF2))) &&
        !defaultsChord && !saveChord)
        Set(self, i_default_on, Real(2));
    if (Equal(Get(self, i_default_on), Real(2)) &&
        (Truthy(Call(self, other, f_keyboard_check_pressed, Real(kVkF2))) || saveChord)) {
        Set(self, i_default_on, Real(3));
        SetOf(obj_config_c, o_config_V, Real(kExitRow));
        SetOf(obj_config_c, o_config_H, Real(1));
        Set(self, g_inputs[static_cast<int32_t>(kConfirmInput)].menuCount, Real(1));
    }
}

void WriteKeyConfig(CInstance* self, CInstance* other) {
    Call(self, other, f_ini_open, Text("config.ini"));
    WriteBindings(self, other);
    Call(self, other, f_ini_close);
    Set(self, i_save_ini, Real(0));
}

// The screen phase: opening, arming, applying and writing, the F2 defaults,
// and play input held silent while the screen is up.
void RunKeyConfig(CInstance* self, CInstance* other) {
    if (!Truthy(GetGlobal(g_config))) {
        Set(self, i_default_on, Real(0));
        return;
    }
    Set(self, i_configcount, Get(self, i_configcount) + 1);
    if (Exists(self, other, obj_config_c) && Truthy(Cursor(self, other, o_changebutton)) &&
        !Truthy(Get(self, i_change_set_mode)) && !Truthy(Get(self, i_press_any_button)))
        Set(self, i_change_set_mode, Real(1));
    if (Equal(Get(self, i_configcount), Real(1))) {
        const ScriptValue camera = Get(self, b_view_camera, 0);
        const ScriptValue vx = Call(self, other, f_camera_get_view_x, camera);
        const ScriptValue vy = Call(self, other, f_camera_get_view_y, camera);
        Call(self, other, f_instance_create_depth, vx + 320, vy + 180, Real(0), Real(obj_config_system));
        Call(self, other, f_instance_create_depth, vx + 320, vy + 52, Real(-1), Real(obj_config_c));
        CopyBindings(self, i_button, i_key, i_keychar, i_temp_button, i_temp_key, i_temp_keychar);
    }
    if (Truthy(Get(self, i_save_layout))) {
        CopyBindings(self, i_temp_button, i_temp_key, i_temp_keychar, i_button, i_key, i_keychar);
        Set(self, i_save_layout, Real(0));
        Set(self, i_save_ini, Real(1));
    }
    if (Truthy(Get(self, i_save_ini))) WriteKeyConfig(self, other);
    RunDefaults(self, other);
    ClearStatesAndCounters(self, false);
}

} // namespace kk_input_task

// The input manager starts: game speed, bindings and volume from
// "config.ini" (written straight back), the pads present now and their
// kind, every state at rest and the name tables.
void vsl_Object_input_task_Create_0(CInstance* self, CInstance* other) {
    using namespace kk_input_task;
    CFrame frame("vsl_Object_input_task_Create_0");
    frame.Line(1);
    Call(self, other, f_game_set_speed, Real(60), Real(0));
    frame.Line(2);
    SetGlobal(g_config, Real(0));
    for (const game::Var* v : {&i_configcount, &i_press_any_button, &i_change_set_mode, &i_total_device})
        Set(self, *v, Real(0));
    frame.Line(3);
    Call(self, other, f_ini_open, Text("config.ini"));
    frame.Line(4);
    SetGlobal(g_sound, Call(self, other, f_ini_read_real, Text("sound"), Text("master_gain"), Real(50)));
    game::CallIfPresent(self, other, f_audio_master_gain, GetGlobal(g_sound) * 0.01);
    frame.Line(5);
    SetGlobal(g_gp, game::ArrayLiteral({}));
    int32_t k = 0;
    const double slots = InputNumber(Call(self, other, f_gamepad_get_device_count));
    for (int32_t i = 0; i < slots; ++i) {
        if (!Truthy(Call(self, other, f_gamepad_is_connected, Real(i)))) continue;
        SetGlobal(g_gp, Real(i), k++);
        Set(self, i_total_device, Get(self, i_total_device) + 1);
    }
    frame.Line(6);
    SetGlobal(g_vibrate, Call(self, other, f_ini_read_real, Text("gamepad"), Text("vibrate"), Real(1)));
    frame.Line(7);
    for (int32_t i = 0; i < kk_input_names::kNamedButtons; ++i)
        Set(self, i_buttonallay, Real(kk_input_names::kFirstNamedButton + i), i);
    frame.Line(8);
    FillButtonNames(self, Truthy(GetGlobal(g_steam_china)) ? 1 : 0);
    frame.Line(9);
    ReadBindings(self, other);
    frame.Line(12);
    for (const InputCells& in : g_inputs) {
        Set(self, in.state, Real(0));
        Set(self, in.menu, Real(0));
        Set(self, in.scripted, Real(0));
    }
    frame.Line(13);
    FillActionNames(self, other);
    frame.Line(14);
    Set(self, i_config_txt, game::RunScript(vsl_Script_array_find, self, other, GetGlobal(g_txt), Text("+config00")));
    frame.Line(15);
    FillKeyNames(self);
    frame.Line(16);
    WriteBindings(self, other);
    Call(self, other, f_ini_write_real, Text("sound"), Text("master_gain"), GetGlobal(g_sound));
    Call(self, other, f_ini_close);
    frame.Line(17);
    for (int32_t a = 0; a < kInputCount - 4; ++a)
        Set(self, i_temp_button, Get(self, i_button, a), a);
    for (int32_t i = 0; i < kInputCount; ++i) {
        Set(self, i_temp_key, Get(self, i_key, i), i);
        Set(self, i_temp_keychar, Get(self, i_keychar, i), i);
    }
    for (const game::Var* v : {&i_save_layout, &i_save_ini, &i_pause, &i_pauseon, &i_resume, &i_pauserelease,
                               &i_outpause, &i_outpause_count, &i_pause_textbox, &i_ignore_A})
        Set(self, *v, Real(0));
    frame.Line(18);
    for (const InputCells& in : g_inputs) {
        Set(self, in.count, Real(2));
        Set(self, in.menuCount, Real(2));
    }
    frame.Line(19);
    Set(self, i_outresume, Real(0));
    Set(self, b_depth, Real(-2200));
    Set(self, i_default_on, Real(0));
    frame.Line(20);
    FillPadTables(self);
    for (const game::Var* v : {&i_pnx, &i_xinput, &i_extra_font})
        Set(self, *v, Real(-1));
    frame.Line(21);
    RecognisePad(self, other);
    frame.Line(24);
    Set(self, i_ach_count, Real(0));
    Set(self, i_ach_len, Real(0));
    frame.Line(25);
    if (!Equal(Get(self, b_room), Real(kKeyConfigRoom))) game::CallIfPresent(self, other, f_draw_texture_flush);
    frame.Line(26);
    if (ConsoleMode()) FillButtonNames(self, 2);
    frame.Line(27);
    Set(self, i_pause_off, Real(0));
    Set(self, i_focus_pad, Real(-1));
    Set(self, i_swc_shake, Real(0));
    Set(self, i_swc_shake_count, Real(0));
    Set(self, i_swc_shake_size, Real(1));
    Set(self, i_swc_shake_min, Real(160));
    Set(self, i_swc_shake_max, Real(320));
    Set(self, i_gpd_shake, Real(1));
    Set(self, i_gpd_shake_count, Real(0));
    Set(self, i_gpd_shake_l_size, Real(0));
    Set(self, i_gpd_shake_r_size, Real(0));
}

// Each step: keyboard and pads become the thirteen button states with their
// held counters and menu copies; scripted scenes, the key configuration,
// the pause and the knock-back and dialogue blocks then have their say.
void vsl_Object_input_task_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_input_task;
    CFrame frame("vsl_Object_input_task_Step_0");
    frame.Line(1);
    DebugKeys(self, other);
    frame.Line(2);
    SetAllStates(self, 0);
    frame.Line(3);
    ReadPads(self, other);
    frame.Line(4);
    if (Truthy(Get(self, i_change_set_mode))) CatchPadButton(self, other);
    frame.Line(5);
    ReadKeyboard(self, other);
    frame.Line(6);
    if (Truthy(Get(self, i_change_set_mode))) CatchKey(self, other);
    frame.Line(7);
    for (const InputCells& in : g_inputs)
        Set(self, in.menu, Real(Truthy(Get(self, in.state)) ? 1 : 0));
    frame.Line(8);
    if (Truthy(Get(self, i_ignore_A))) {
        SetAllStates(self, 0);
        for (const InputCells& in : g_inputs)
            Set(self, in.state, Get(self, in.scripted));
    }
    frame.Line(9);
    for (const InputCells& in : g_inputs)
        Set(self, in.scripted, Real(0));
    frame.Line(10);
    CountHolds(self);
    frame.Line(11);
    RunKeyConfig(self, other);
    frame.Line(12);
    RunPause(self, other);
    frame.Line(13);
    RunBlocks(self, other);
}

// After every object's step: queued achievements go to the store client one
// turn at a time, a requested screenshot is saved and handed over, and the
// requested rumble runs its course.
void vsl_Object_input_task_Step_2(CInstance* self, CInstance* other) {
    using namespace kk_input_task;
    CFrame frame("vsl_Object_input_task_Step_2");
    frame.Line(1);
    if (Truthy(GetGlobal(g_steam_api))) {
        SendAchievements(self, other);
        frame.Line(2);
        AnswerScreenshot(self, other);
    }
    frame.Line(3);
    DriveRumble(self, other);
}

// The input manager adds nothing to its parent's pre-creation.
void vsl_Object_input_task_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace kk_input_task;
    CFrame frame("vsl_Object_input_task_PreCreate_0");
    Call(self, other, f_event_inherited);
}
