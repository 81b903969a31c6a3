// The input manager: the one object that turns the keyboard and every pad
// into the button states all other objects read, keeps the bindings in
// "config.ini", runs the game's pause, and carries out the achievement,
// screenshot and rumble requests of the other objects.
#include <string>
#include <vector>

#include "engine/Code/Code_Game.h"
#include "engine/Function/Function_File.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/stored_settings.h"
#include "game/system/system_cells.h"

namespace game::input::input_task {

using namespace game::scripts;
using namespace game::system;

constexpr int32_t kInputCount = 13;

// Each input with its "config.ini" keys, default key, character and pad
// button (directions have no pad binding), and its two labels (the text
// table's "+pause00" lines replace the English ones once it is loaded).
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
    {"kup", "kupc", "", 38, " ", 0, "move up", "向上移动"},
    {"kdo", "kdoc", "", 40, " ", 0, "move down", "向下移动"},
    {"kri", "kric", "", 39, " ", 0, "move right", "向右移动"},
    {"kle", "klec", "", 37, " ", 0, "move left", "向左移动"},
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
// and console names. The default names are words a player reads (face 1,
// left bumper ...), not the runner's names of the button constants.
constexpr int32_t kNamedButtons = 12;
constexpr double kFirstNamedButton = 32769;
constexpr const char* kButtonNames[kNamedButtons][3] = {
    {"face 1", "按键1", "BUTTON B"},         {"face 2", "按键2", "BUTTON A"},
    {"face 3", "按键3", "BUTTON Y"},         {"face 4", "按键4", "BUTTON X"},
    {"left bumper", "左扳机", "BUTTON L"},   {"right bumper", "右扳机", "BUTTON R"},
    {"left trigger", "左2扳机", "BUTTON ZL"}, {"right trigger", "右2扳机", "BUTTON ZR"},
    {"select", "选择", "BUTTON -"},          {"start", "开始", "BUTTON +"},
    {"left stick", "左摇杆", "STICK L"},     {"right stick", "右摇杆", "STICK R"},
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
constexpr const char* kPadDescriptions[3] = {"Xbox 360 Controller (XInput STANDARD GAMEPAD)",
                                             "Sony DualShock 4", "XInput STANDARD GAMEPAD"};

// Which pad code each frame of a kind's button pictures shows (kinds 0, 1,
// 2 and 9). Kind 1's small numbers are raw button indices.
struct FrameMap {
    int32_t frames;
    double codes[16];
};
constexpr FrameMap kFrameMaps[4] = {
    {12, {32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 32777, 32779, 32780}},
    {16,
     {32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 19, 32777, 16, 17, 18, 32779, 32780}},
    {12, {32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 32777, 32779, 32780}},
    {12, {32772, 32771, 32770, 32769, 32773, 32774, 32775, 32776, 32778, 32777, 32779, 32780}},
};

using namespace vsl;
using game::input::input_task::kActions;
using game::input::input_task::kInputCount;

// The thirteen inputs in their fixed order: four directions, nine actions.
struct InputCells {
    game::Var state;
    game::Var count;
    game::Var menu;
    game::Var menuCount;
    game::Var scripted;
};
#define KK_INPUT_CELLS(n)                                                                                    \
    {                                                                                                        \
        game::Var("button" n), game::Var("button" n "_count"), game::Var("systembutton" n),                  \
            game::Var("systembutton" n "_count"), game::Var("v_button" n)                                    \
    }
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
game::Var buttonallay("buttonallay"), press_any_button("press_any_button"),
    change_set_mode("change_set_mode"), save_layout("save_layout"), save_ini("save_ini");
// Pause and blocking.
game::Var pauserelease("pauserelease"), pause_textbox("pause_textbox"), outresume("outresume"),
    pause_off("pause_off");
// Pads.
game::Var total_device("total_device"), pad_name("pad_name"), focus_pad("focus_pad");
// Rumble and achievements.
game::Var ach_count("ach_count");
// Other objects' variables.
game::Var knock_back("knock_back"), config_H("config_H"), config_out("config_out"),
    language_temp("language_temp"), volume_temp("volume_temp"), volume_keypress("volume_keypress"),
    vibrate_temp("vibrate_temp");
game::BuiltinVar bv_keyboard_lastkey("keyboard_lastkey"), bv_keyboard_lastchar("keyboard_lastchar");
// Globals.
game::Var gp("gp");

game::Builtin fn_ini_read_string("ini_read_string"), fn_ini_write_real("ini_write_real"),
    fn_ini_write_string("ini_write_string"), fn_gamepad_get_device_count("gamepad_get_device_count"),
    fn_gamepad_is_connected("gamepad_is_connected"), fn_gamepad_get_description("gamepad_get_description"),
    fn_gamepad_axis_value("gamepad_axis_value"), fn_gamepad_button_check("gamepad_button_check"),
    fn_gamepad_set_vibration("gamepad_set_vibration"), fn_gamepad_button_count("gamepad_button_count"),
    fn_draw_texture_flush("draw_texture_flush"), fn_screen_save("screen_save"),
    fn_steam_get_achievement("steam_get_achievement"),
    fn_steam_is_screenshot_requested("steam_is_screenshot_requested"),
    fn_steam_send_screenshot("steam_send_screenshot"),
    fn_switch_controller_is_at_rest("switch_controller_is_at_rest"),
    fn_switch_controller_vibrate_hd("switch_controller_vibrate_hd");

bool Exists(Ev& e, int32_t object) {
    return Truthy(e.call(fn_instance_exists, object));
}

bool ConsoleMode() {
    return Equal(global[OS], kConsoleOS);
}

void SetAllStates(Ev& e, double value) {
    for (const InputCells& in : g_inputs)
        e[in.state] = value;
}

void ClearStatesAndCounters(Ev& e, bool keepPause) {
    for (int32_t i = 0; i < kInputCount; ++i) {
        if (keepPause && i == kPauseInput) continue;
        e[g_inputs[i].state] = 0;
        e[g_inputs[i].count] = 0;
    }
}

// --- the Create's bindings and tables ---------------------------------------------

// The default pad button of action a (0 to 8): the console pad has confirm
// and cancel the other way round.
double PadDefault(int32_t a) {
    const bool console = ConsoleMode();
    if (console && a == 5) return kActions[10].pad;
    if (console && a == 6) return kActions[9].pad;
    return kActions[a + 4].pad;
}

void ReadBindings(Ev& e) {
    for (int32_t a = 0; a < kInputCount - 4; ++a) {
        const game::input::input_task::Action& act = kActions[a + 4];
        const double fallback = PadDefault(a);
        const ScriptValue pad = e.call(fn_ini_read_real, "keyconfig", Text(act.padKey), fallback);
        if (stored::PadCodeUsable(pad))
            e[button][a] = pad;
        else
            e[button][a] = fallback;
    }
    for (int32_t i = 0; i < kInputCount; ++i)
        e[key][i] = e.call(fn_ini_read_real, "keyconfig", Text(kActions[i].codeKey), kActions[i].key);
    for (int32_t i = 0; i < kInputCount; ++i)
        e[keychar][i] =
            e.call(fn_ini_read_string, "keyconfig", Text(kActions[i].charKey), Text(kActions[i].character));
    // A key and its name are one binding: either unusable, the action
    // takes its default key with its name.
    for (int32_t i = 0; i < kInputCount; ++i) {
        if (stored::KeyCodeUsable(e[key][i]) && stored::KeyNameUsable(e[keychar][i])) continue;
        e[key][i] = kActions[i].key;
        e[keychar][i] = Text(kActions[i].character);
    }
}

// The bindings of the open "config.ini" that ReadBindings does not take as
// written, with what it takes instead (the check reads the file's texts
// directly, as stored::UnheldSettings does).
void UnheldBindings(std::vector<stored::Unheld>& out) {
    for (int32_t a = 0; a < kInputCount - 4; ++a) {
        const char* name = kActions[a + 4].padKey;
        const std::string* text = stored::StoredText("keyconfig", name);
        if (text == nullptr) continue;
        const double read = ini_read_real_direct("keyconfig", name, PadDefault(a));
        const double taken = stored::PadCodeUsable(Real(read)) ? read : PadDefault(a);
        if (!stored::HeldAsNumber(*text, taken)) out.push_back({name, *text, stored::NumberText(taken)});
    }
    for (const game::input::input_task::Action& act : kActions) {
        const std::string* code = stored::StoredText("keyconfig", act.codeKey);
        const std::string* name = stored::StoredText("keyconfig", act.charKey);
        if (code == nullptr && name == nullptr) continue;
        const double read = ini_read_real_direct("keyconfig", act.codeKey, act.key);
        const std::string shown = name != nullptr ? *name : act.character;
        const bool usable = stored::KeyCodeUsable(Real(read)) && stored::KeyNameUsable(Text(shown.c_str()));
        const double takenCode = usable ? read : act.key;
        const std::string takenName = usable ? shown : act.character;
        if (code != nullptr && !stored::HeldAsNumber(*code, takenCode))
            out.push_back({act.codeKey, *code, stored::NumberText(takenCode)});
        if (name != nullptr && *name != takenName) out.push_back({act.charKey, *name, "\"" + takenName + "\""});
    }
}

void FillActionNames(Ev& e) {
    const bool china = Truthy(global[steam_china]);
    for (int32_t i = 0; i < kInputCount; ++i)
        e[actionname][i] = Text(china ? kActions[i].chineseLabel : kActions[i].label);
    if (china) return;
    const double found = Num(e.script(vsl_Script_array_find, global[txt], "+pause00"));
    if (found > 0)
        for (int32_t i = 0; i < kInputCount; ++i)
            e[actionname][i] = global[txt][static_cast<int32_t>(found) + 1 + i];
}

void FillKeyNames(Ev& e) {
    const bool china = Truthy(global[steam_china]);
    int32_t row = 0;
    for (const game::input::input_task::KeyName& k : game::input::input_task::kKeyNames) {
        e[keyname][row * ARRAY_INDEX_ROW_STRIDE] = k.code;
        e[keyname][row * ARRAY_INDEX_ROW_STRIDE + 1] = Text(china ? k.chinese : k.english);
        ++row;
    }
}

void FillButtonNames(Ev& e, int32_t column) {
    for (int32_t i = 0; i < game::input::input_task::kNamedButtons; ++i)
        e[gp_buttonname][i] = Text(game::input::input_task::kButtonNames[i][column]);
}

void WriteBindings(Ev& e) {
    for (int32_t a = 0; a < kInputCount - 4; ++a)
        e.call(fn_ini_write_real, "keyconfig", Text(kActions[a + 4].padKey), e[button][a]);
    for (int32_t i = 0; i < kInputCount; ++i)
        e.call(fn_ini_write_real, "keyconfig", Text(kActions[i].codeKey), e[key][i]);
    for (int32_t i = 0; i < kInputCount; ++i)
        e.call(fn_ini_write_string, "keyconfig", Text(kActions[i].charKey), e[keychar][i]);
}

void FillPadTables(Ev& e) {
    for (int32_t j = 0; j < 3; ++j)
        e[pad_name][j] = Text(game::input::input_task::kPadDescriptions[j]);
    const game::Var* maps[] = {&pad_name0, &pad_name1, &pad_name2, &pad_name9};
    for (int32_t m = 0; m < 4; ++m) {
        const game::input::input_task::FrameMap& map = game::input::input_task::kFrameMaps[m];
        for (int32_t j = 0; j < map.frames; ++j)
            e[*maps[m]][j] = map.codes[j];
    }
}

void RecognisePad(Ev& e) {
    const int32_t slots = static_cast<int32_t>(Num(e.call(fn_gamepad_get_device_count)));
    for (int32_t i = 0; i < slots; ++i) {
        const CValue description = e.call(fn_gamepad_get_description, i);
        for (int32_t j = 0; j < 3; ++j)
            if (Equal(e[pad_name][j], description)) e[xinput] = j;
    }
    if (ConsoleMode()) e[xinput] = 9;
    struct Kind {
        double xinput;
        double sprite;
        const game::Var* map;
    };
    const Kind kinds[] = {
        {0, 797, &pad_name0}, {1, 798, &pad_name1}, {2, 797, &pad_name2}, {9, 799, &pad_name9}};
    for (const Kind& k : kinds) {
        if (!Equal(e[xinput], k.xinput)) continue;
        e[extra_font] = k.sprite;
        e[pnx] = e[*k.map];
    }
}

// --- the Step's phases -----------------------------------------------------------

void DebugKeys(Ev& e) {
    if (!global[debugmode]) return;
    if (e.call(fn_keyboard_check, 49)) global[experience] = global[experience].value() + 100;
    if (e.call(fn_keyboard_check, 50)) global[gold] = global[gold].value() + 100000;
    if (e.call(fn_keyboard_check_pressed, 51) && Exists(e, obj_scroll)) {
        const bool on = Equal(game::ValueOrZero(obj_scroll, scroll_mode), 1);
        e.of(obj_scroll)[scroll_mode] = on ? 0 : 1;
    }
}

void ReadPads(Ev& e) {
    const bool console = ConsoleMode();
    const int32_t total = static_cast<int32_t>(double(e[total_device]));
    for (int32_t k = 0; k < total; ++k) {
        const ScriptValue pad = global[gp][k];
        const CValue v = e.call(fn_gamepad_axis_value, pad, kGpAxisLV);
        if (!Less(v, 0.5)) e[g_inputs[kDown].state] = 1;
        if (!Less(-0.5, v)) e[g_inputs[kUp].state] = 1;
        const CValue h = e.call(fn_gamepad_axis_value, pad, kGpAxisLH);
        if (!Less(h, 0.5)) e[g_inputs[kRight].state] = 1;
        if (!Less(-0.5, h)) e[g_inputs[kLeft].state] = 1;
        const struct {
            double code;
            int32_t input;
        } dpad[] = {{kGpPadD, kDown}, {kGpPadU, kUp}, {kGpPadR, kRight}, {kGpPadL, kLeft}};
        for (const auto& d : dpad)
            if (e.call(fn_gamepad_button_check, pad, d.code)) e[g_inputs[d.input].state] = 1;
        for (int32_t a = 0; a < kInputCount - 4; ++a) {
            if (!e.call(fn_gamepad_button_check, pad, e[button][a])) continue;
            e[g_inputs[a + 4].state] = 1;
            if (!console) e[focus_pad] = pad;
        }
    }
}

void ReadKeyboard(Ev& e) {
    if (!e.call(fn_keyboard_check, kVkAnyKey)) return;
    for (int32_t i = 0; i < kInputCount; ++i)
        if (e.call(fn_keyboard_check, e[key][i])) e[g_inputs[i].state] = 1;
}

void CountHolds(Ev& e) {
    e[press_any_button] = 0;
    for (const InputCells& in : g_inputs)
        if (e[in.state]) {
            e[in.count] = e[in.count].value() + 1;
            e[press_any_button] = 1;
        }
    for (const InputCells& in : g_inputs)
        if (e[in.menu]) e[in.menuCount] = e[in.menuCount].value() + 1;
    for (const InputCells& in : g_inputs)
        if (!e[in.state]) e[in.count] = 0;
    for (const InputCells& in : g_inputs)
        if (!e[in.menu]) e[in.menuCount] = 0;
}

// The pause: the key with its delay and guards, requests from other
// objects, and the first-step markers.
void RunPause(Ev& e) {
    const InputCells& key = g_inputs[kPauseInput];
    if (!e[ignore_A]) {
        if (!e[key.state]) e[pause_off] = e[pause_off].value() + 1;
    } else {
        e[pause_off] = 0;
    }

    if (Exists(e, obj_textbox) && !Equal(game::ValueOrZero(obj_textbox, format_temp), 5))
        e[pause_textbox] = 1;
    if (e[pause_textbox]) e[key.count] = 0;
    if (e[pause_textbox] && !e[key.state]) e[pause_textbox] = 0;

    if (!e[outpause]) {
        const bool asked = (Equal(e[key.count], 1) && Less(5, e[pause_off])) || e[outresume];
        if (asked && Exists(e, obj_gauge) && !Exists(e, obj_config_system) &&
            !Exists(e, obj_game_setting_system) &&
            !(Exists(e, obj_scroll) && Truthy(game::ValueOrZero(obj_scroll, ui_off)))) {
            e[pauserelease] = 1;
            e[pause_] = Truthy(e[pause_]) ? 0 : 1;
            const int32_t sound = Truthy(e[pause_]) ? kSoundPause : kSoundUnpause;
            e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
        }
        e[outresume] = 0;
        e[pauserelease] = 0;
        // A pause the key started belongs to the stage room whose status
        // display and pause screen could end it. Quitting to the title
        // leaves that room while paused, and this object outlives it: the
        // pause ends here, silently, or the title's sparkles would stand
        // still and the next run would start frozen, with no key to free it.
        if (e[pause_] && Equal(e[outpause_count], 0) && !Exists(e, obj_gauge)) e[pause_] = 0;
    }

    const bool requested = Truthy(e[outpause]);
    if (requested && Less(e[outpause_count], 2)) e[outpause_count] = e[outpause_count].value() + 1;
    if (!requested && Less(0, e[outpause_count])) e[outpause_count] = e[outpause_count].value() - 1;
    if (Equal(e[outpause_count], 1)) e[pause_] = requested ? 1 : 0;

    if (e[pause_]) {
        e[pauseon] = e[pauseon].value() + 1;
        e[resume] = 0;
    } else {
        e[resume] = e[resume].value() + 1;
        e[pauseon] = 0;
    }
}

// The knock-back and dialogue blocks; true when a block ended the step.
void RunBlocks(Ev& e) {
    if (!Exists(e, obj_player)) return;
    if (Truthy(game::ValueOrZero(obj_player, knock_back)) || Truthy(game::ValueOrZero(obj_player, destroy))) {
        ClearStatesAndCounters(e, true);
        return;
    }
    if (!Exists(e, obj_textbox)) return;
    const CValue type = e.call(fn_string_char_at, game::ValueOrZero(obj_textbox, stringserial_H), 2);
    if (!Equal(type, Text("r"))) ClearStatesAndCounters(e, false);
}

// --- the End Step's jobs ---------------------------------------------------------

void SendAchievements(Ev& e) {
    const double pending = double(e[ach_len]);
    if (pending < 1) return;
    e[ach_count] = e[ach_count].value() + 1;
    // The oldest waiting id; the queue never holds fewer entries than wait,
    // but a count written by hand past its end must not read past it.
    const int32_t oldest = static_cast<int32_t>(pending) - 1;
    if (oldest < game::ArrayLength(global[steam_ach])) {
        const ScriptValue id = global[steam_ach][oldest];
        if (!e.call(fn_steam_get_achievement, id)) e.call(fn_steam_set_achievement, id);
    }
    if (Less(e[ach_count], kAchievementTurn)) return;
    e[ach_len] = e[ach_len].value() - 1;
    e[ach_count] = 0;
    int32_t held = 0;
    for (int32_t i = 1; i <= 21; ++i) {
        const CValue two = e.script(vsl_Script_string_right, Text("0") + e.call(fn_string, i), 2);
        if (e.call(fn_steam_get_achievement, Text("korimo_") + two)) ++held;
    }
    if (held == 21) e.call(fn_steam_set_achievement, "korimo_22");
}

void AnswerScreenshot(Ev& e) {
    if (!e.call(fn_steam_is_screenshot_requested)) return;
    const ScriptValue name = Text("Tarnwick_") + e.call(fn_string, global[scrn_num]) + Text(".png");
    e.callIfPresent(fn_screen_save, name);
    e.call(fn_steam_send_screenshot, name, e.call(fn_window_get_width), e.call(fn_window_get_height));
    global[scrn_num] = global[scrn_num].value() + 1;
}

void DriveRumble(Ev& e) {
    const bool rumbleOn = Truthy(global[vibrate]);
    if (!ConsoleMode()) {
        if (e[gpd_shake]) e[gpd_shake_count] = e[gpd_shake_count].value() - 1;
        if (!Equal(e[focus_pad], -1) && rumbleOn)
            e.call(fn_gamepad_set_vibration, e[focus_pad], e[gpd_shake_l_size], e[gpd_shake_r_size]);
        if (!Less(kRumbleTail, e[gpd_shake_count]))
            for (const game::Var* v : {&gpd_shake, &gpd_shake_count, &gpd_shake_l_size, &gpd_shake_r_size})
                e[*v] = 0;
        return;
    }
    for (int32_t i = 0; i < kConsolePadSlots; ++i)
        if (!e.call(fn_switch_controller_is_at_rest, i)) e[focus_pad] = i;
    if (e[swc_shake]) {
        if (!Equal(e[focus_pad], -1) && rumbleOn)
            for (double motor : {0.0, 1.0})
                e.call(fn_switch_controller_vibrate_hd, e[focus_pad], motor, e[swc_shake_size],
                       e[swc_shake_min], e[swc_shake_size], e[swc_shake_max]);
        e[swc_shake_count] = e[swc_shake_count].value() - 1;
    }
    if (!Less(kRumbleTail, e[swc_shake_count])) {
        e[swc_shake] = 0;
        e[swc_shake_count] = 0;
    }
}

// --- the key configuration -------------------------------------------------------

// A variable of the cursor object; 0 when there is none, or when the
// cursor has not set it yet.
ScriptValue Cursor(const game::Var& var) {
    return game::ValueOrZero(obj_config_c, var);
}

void EndCatch(Ev& e, bool caught) {
    e.of(obj_config_c)[changebutton] = 0;
    if (caught) e.of(obj_config_c)[config_out] = 1;
}

bool Fresh(Ev& e, int32_t input) {
    return Equal(e[g_inputs[input].menuCount], 1);
}

// Language and vibration step through their choices, wrapping.
void StepSetting(Ev& e, const game::Var& var, double last) {
    double value = Num(Cursor(var));
    if (Fresh(e, kRight)) value += 1;
    if (Fresh(e, kLeft)) value -= 1;
    if (value > last) value = 0;
    if (value < 0) value = last;
    e.of(obj_config_c)[var] = value;
}

// The volume moves once on a press, then, after a pause, every step while
// the direction is held.
void StepVolume(Ev& e) {
    const bool right = Truthy(e[g_inputs[kRight].menu]);
    const bool left = Truthy(e[g_inputs[kLeft].menu]);
    double press = Num(Cursor(volume_keypress));
    double volume = Num(Cursor(volume_temp));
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
    e.of(obj_config_c)[volume_keypress] = press;
    e.of(obj_config_c)[volume_temp] = volume;
}

// The console's settings rows edit the cursor object's copies of the
// language, the volume and the vibration; a fresh confirm ends the edit.
void EditConsoleSetting(Ev& e, int32_t row) {
    if (row == 0) {
        const int32_t languages = game::ArrayLength(global[lang]);
        StepSetting(e, language_temp, languages - 1);
    } else if (row == 1) {
        StepVolume(e);
    } else {
        StepSetting(e, vibrate_temp, 1);
    }
    if (Fresh(e, static_cast<int32_t>(kConfirmInput))) {
        EndCatch(e, true);
        e[change_set_mode] = 0;
    }
}

// The armed row takes the pad button held last; a direction row cannot
// hold a pad button and only stops waiting.
void CatchPadButton(Ev& e) {
    const int32_t total = static_cast<int32_t>(double(e[total_device]));
    for (int32_t k = 0; k < total; ++k) {
        const ScriptValue pad = global[gp][k];
        const int32_t buttons = static_cast<int32_t>(Num(e.call(fn_gamepad_button_count, pad)));
        for (int32_t b = 0; b < buttons; ++b) {
            if (!e.call(fn_gamepad_button_check, pad, b)) continue;
            double code = 0;
            for (int32_t i = 0; i < game::input::input_task::kNamedButtons; ++i)
                if (e.call(fn_gamepad_button_check, pad, e[buttonallay][i])) code = double(e[buttonallay][i]);
            const double row = Num(Cursor(config_V));
            if (row <= 3) {
                // On the console the first three rows are settings; the
                // fourth only waits.
                if (ConsoleMode()) {
                    if (row >= 0 && row <= 2) EditConsoleSetting(e, static_cast<int32_t>(row));
                    continue;
                }
                EndCatch(e, false);
                e[change_set_mode] = 0;
                continue;
            }
            e[temp_button][static_cast<int32_t>(row) - 4] = code != 0 ? code : b;
            EndCatch(e, true);
            e[change_set_mode] = 0;
        }
    }
}

// The armed row takes the key pressed last, shown by its name when it has
// one and by the character it typed otherwise.
void CatchKey(Ev& e) {
    if (!e.call(fn_keyboard_check, kVkAnyKey)) return;
    const int32_t row = static_cast<int32_t>(Num(Cursor(config_V)));
    if (row < 0 || row >= kInputCount) return;
    e[temp_key][row] = e[bv_keyboard_lastkey];
    e[temp_keychar][row] = e[bv_keyboard_lastchar];
    const CValue typed = e.call(fn_string, e[temp_key][row]);
    const int32_t rows = static_cast<int32_t>(sizeof game::input::input_task::kKeyNames /
                                              sizeof game::input::input_task::kKeyNames[0]);
    for (int32_t j = 0; j < rows; ++j)
        if (Equal(e.call(fn_string, e[keyname][j * ARRAY_INDEX_ROW_STRIDE]), typed))
            e[temp_keychar][row] = e[keyname][j * ARRAY_INDEX_ROW_STRIDE + 1];
    EndCatch(e, true);
    e[change_set_mode] = 0;
}

void CopyBindings(Ev& e, const game::Var& buttonFrom, const game::Var& keyFrom, const game::Var& charFrom,
                  const game::Var& buttonTo, const game::Var& keyTo, const game::Var& charTo) {
    for (int32_t a = 0; a < kInputCount - 4; ++a)
        e[buttonTo][a] = e[buttonFrom][a];
    for (int32_t i = 0; i < kInputCount; ++i)
        e[keyTo][i] = e[keyFrom][i];
    for (int32_t i = 0; i < kInputCount; ++i)
        e[charTo][i] = e[charFrom][i];
}

void LoadDefaultLayout(Ev& e) {
    const bool console = ConsoleMode();
    for (int32_t i = 0; i < kInputCount; ++i) {
        e[temp_key][i] = kActions[i].key;
        e[temp_keychar][i] = Text(kActions[i].character);
    }
    for (int32_t a = 0; a < kInputCount - 4; ++a) {
        double pad = kActions[a + 4].pad;
        if (console && a == 5) pad = kActions[10].pad;
        if (console && a == 6) pad = kActions[9].pad;
        e[temp_button][a] = pad;
    }
}

// Console chords over all pads together: face4 (defaults) or face2 (save)
// with both shoulders, without the other face button.
bool PadChord(Ev& e, double with, double without) {
    if (!ConsoleMode()) return false;
    const double needed[] = {with, 32773, 32774};
    bool held[3] = {}, other_held = false;
    const int32_t total = static_cast<int32_t>(double(e[total_device]));
    for (int32_t k = 0; k < total; ++k) {
        const ScriptValue pad = global[gp][k];
        for (int32_t n = 0; n < 3; ++n)
            if (e.call(fn_gamepad_button_check, pad, needed[n])) held[n] = true;
        if (e.call(fn_gamepad_button_check, pad, without)) other_held = true;
    }
    return held[0] && held[1] && held[2] && !other_held;
}

void RunDefaults(Ev& e) {
    const bool defaultsChord = PadChord(e, 32772, 32770);
    const bool saveChord = PadChord(e, 32770, 32772);
    if (Equal(e[default_on], 0) && (Truthy(e.call(fn_keyboard_check_pressed, kVkF2)) || defaultsChord)) {
        e[default_on] = 1;
        LoadDefaultLayout(e);
    }
    if (Equal(e[default_on], 1) && !e.call(fn_keyboard_check, kVkF2) && !defaultsChord && !saveChord)
        e[default_on] = 2;
    if (Equal(e[default_on], 2) && (Truthy(e.call(fn_keyboard_check_pressed, kVkF2)) || saveChord)) {
        e[default_on] = 3;
        e.of(obj_config_c)[config_V] = kExitRow;
        e.of(obj_config_c)[config_H] = 1;
        e[g_inputs[static_cast<int32_t>(kConfirmInput)].menuCount] = 1;
    }
}

void WriteKeyConfig(Ev& e) {
    e.call(fn_ini_open, "config.ini");
    WriteBindings(e);
    e.call(fn_ini_close);
    e[save_ini] = 0;
}

// The screen phase: opening, arming, applying and writing, the F2 defaults,
// and play input held silent while the screen is up.
void RunKeyConfig(Ev& e) {
    if (!global[config]) {
        e[default_on] = 0;
        return;
    }
    e[configcount] = e[configcount].value() + 1;
    if (Exists(e, obj_config_c) && Truthy(Cursor(changebutton)) && !e[change_set_mode] &&
        !e[press_any_button])
        e[change_set_mode] = 1;
    if (Equal(e[configcount], 1)) {
        const ScriptValue camera = e[bv_view_camera][0];
        const CValue vx = e.call(fn_camera_get_view_x, camera);
        const CValue vy = e.call(fn_camera_get_view_y, camera);
        e.call(fn_instance_create_depth, vx + 320, vy + 180, 0, obj_config_system);
        e.call(fn_instance_create_depth, vx + 320, vy + 52, -1, obj_config_c);
        CopyBindings(e, button, key, keychar, temp_button, temp_key, temp_keychar);
    }
    if (e[save_layout]) {
        CopyBindings(e, temp_button, temp_key, temp_keychar, button, key, keychar);
        e[save_layout] = 0;
        e[save_ini] = 1;
    }
    if (e[save_ini]) WriteKeyConfig(e);
    RunDefaults(e);
    ClearStatesAndCounters(e, false);
}

// The input manager starts: game speed, bindings and volume from
// "config.ini" (written straight back), the pads present now and their
// kind, every state at rest and the name tables.
extern "C" void vsl_Object_input_task_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e.call(fn_game_set_speed, 60, 0);
    e.line(2);
    global[config] = 0;
    for (const game::Var* v : {&configcount, &press_any_button, &change_set_mode, &total_device})
        e[*v] = 0;
    e.line(3);
    e.call(fn_ini_open, "config.ini");
    // What the file holds that the reads below do not take as written is
    // told before they write it back.
    std::vector<stored::Unheld> unheld;
    stored::UnheldSettings(e, unheld);
    UnheldBindings(unheld);
    stored::TellUnheld(e, unheld);
    stored::TellStrayLines(e);
    e.line(4);
    global[sound] = stored::Volume(e);
    e.callIfPresent(fn_audio_master_gain, global[sound].value() * 0.01);
    e.line(5);
    global[gp] = game::ArrayLiteral({});
    int32_t k = 0;
    const double slots = Num(e.call(fn_gamepad_get_device_count));
    for (int32_t i = 0; i < slots; ++i) {
        if (!e.call(fn_gamepad_is_connected, i)) continue;
        global[gp][k++] = i;
        e[total_device] = e[total_device].value() + 1;
    }
    e.line(6);
    global[vibrate] = stored::Vibrate(e);
    e.line(7);
    for (int32_t i = 0; i < game::input::input_task::kNamedButtons; ++i)
        e[buttonallay][i] = game::input::input_task::kFirstNamedButton + i;
    e.line(8);
    FillButtonNames(e, Truthy(global[steam_china]) ? 1 : 0);
    e.line(9);
    ReadBindings(e);
    e.line(12);
    for (const InputCells& in : g_inputs) {
        e[in.state] = 0;
        e[in.menu] = 0;
        e[in.scripted] = 0;
    }
    e.line(13);
    FillActionNames(e);
    e.line(14);
    e[config_txt] = e.script(vsl_Script_array_find, global[txt], "+config00");
    e.line(15);
    FillKeyNames(e);
    e.line(16);
    WriteBindings(e);
    e.call(fn_ini_write_real, "sound", "master_gain", global[sound]);
    e.call(fn_ini_close);
    e.line(17);
    for (int32_t a = 0; a < kInputCount - 4; ++a)
        e[temp_button][a] = e[button][a];
    for (int32_t i = 0; i < kInputCount; ++i) {
        e[temp_key][i] = e[key][i];
        e[temp_keychar][i] = e[keychar][i];
    }
    for (const game::Var* v : {&save_layout, &save_ini, &pause_, &pauseon, &resume, &pauserelease, &outpause,
                               &outpause_count, &pause_textbox, &ignore_A})
        e[*v] = 0;
    e.line(18);
    for (const InputCells& in : g_inputs) {
        e[in.count] = 2;
        e[in.menuCount] = 2;
    }
    e.line(19);
    e[outresume] = 0;
    e[bv_depth] = -2200;
    e[default_on] = 0;
    e.line(20);
    FillPadTables(e);
    for (const game::Var* v : {&pnx, &xinput, &extra_font})
        e[*v] = -1;
    e.line(21);
    RecognisePad(e);
    e.line(24);
    e[ach_count] = 0;
    e[ach_len] = 0;
    e.line(25);
    if (!Equal(e[bv_room], kKeyConfigRoom)) e.callIfPresent(fn_draw_texture_flush);
    e.line(26);
    if (ConsoleMode()) FillButtonNames(e, 2);
    e.line(27);
    e[pause_off] = 0;
    e[focus_pad] = -1;
    e[swc_shake] = 0;
    e[swc_shake_count] = 0;
    e[swc_shake_size] = 1;
    e[swc_shake_min] = 160;
    e[swc_shake_max] = 320;
    e[gpd_shake] = 1;
    e[gpd_shake_count] = 0;
    e[gpd_shake_l_size] = 0;
    e[gpd_shake_r_size] = 0;
}

// Each step: keyboard and pads become the thirteen button states with their
// held counters and menu copies; scripted scenes, the key configuration,
// the pause and the knock-back and dialogue blocks then have their say.
extern "C" void vsl_Object_input_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    DebugKeys(e);
    e.line(2);
    SetAllStates(e, 0);
    e.line(3);
    ReadPads(e);
    e.line(4);
    if (e[change_set_mode]) CatchPadButton(e);
    e.line(5);
    ReadKeyboard(e);
    e.line(6);
    if (e[change_set_mode]) CatchKey(e);
    e.line(7);
    for (const InputCells& in : g_inputs)
        e[in.menu] = Truthy(e[in.state]) ? 1 : 0;
    e.line(8);
    if (e[ignore_A]) {
        SetAllStates(e, 0);
        for (const InputCells& in : g_inputs)
            e[in.state] = e[in.scripted];
    }
    e.line(9);
    for (const InputCells& in : g_inputs)
        e[in.scripted] = 0;
    e.line(10);
    CountHolds(e);
    e.line(11);
    RunKeyConfig(e);
    e.line(12);
    RunPause(e);
    e.line(13);
    RunBlocks(e);
}

// After every object's step: queued achievements go to the store client one
// turn at a time, a requested screenshot is saved and handed over, and the
// requested rumble runs its course.
extern "C" void vsl_Object_input_task_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (global[steam_api]) {
        SendAchievements(e);
        e.line(2);
        AnswerScreenshot(e);
    }
    e.line(3);
    DriveRumble(e);
}

// The input manager adds nothing to its parent's pre-creation.
KK_EVENT_OF(input_task, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::input::input_task
