// The boot object: its Create sets up every global of the game, its Step and
// Draw run the boot and settings screen (window size, v-sync, volume,
// language, the hidden test codes) and hand over to the start-up logos.
#include <algorithm>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/stored_settings.h"
#include "game/system/system_cells.h"

namespace game::system::on_game {
using namespace game::scripts;

using namespace vsl;

// Keys the boot screen reads directly.
constexpr int32_t kVkAnyKey = 1;
constexpr int32_t kVkShift = 16;
constexpr int32_t kVkControl = 17;
constexpr int32_t kVkAlt = 18;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;
constexpr int32_t kVkF1 = 112;
constexpr int32_t kVkF2 = 113;
constexpr double kBlack = 0;
constexpr double kWhite = 16777215;
constexpr int32_t kSpriteBoot = 776;
constexpr int32_t kSpriteWake = 781;
constexpr int32_t kSpriteWakePad = 782;
constexpr int32_t kSoundCodeAccepted = 109;

// Platform and test switches.

game::Var Player_ID("Player_ID");

game::Var muteki("muteki"), boss_hp1("boss_hp1");

// Settings.

game::Var screen("screen");

// Player state.

// Save and progress.

// Audio.

// Texts, fonts and presentation.

game::Var txtsystem("txtsystem");

game::Var font1("font1"), font2("font2"), font2a("font2a");

game::Var font4("font4"), font4a("font4a"), font4b("font4b");

// The boot screen's own variables.

game::Var left_count("left_count"), right_count("right_count");

game::Var goto_("goto"), goto_count("goto_count"), debugging_code("debugging_code"), debug_on("debug_on"),
    debug_count("debug_count"), switch_pad_y("switch_pad_y"), wake_switch_alpha("wake_switch_alpha"),
    wake_switch("wake_switch"), switch_goto("switch_goto");
// The input manager's, read by the boot screen.
game::Var button_left("button_left"), button_right("button_right");
// The nine cells are built in place in this array, so the address each constructor registers is
// that of its array element. They must stay in storage that never moves, since the link table
// keeps pointing at them.
game::Var t_button[9] = {game::Var("button00"), game::Var("button01"), game::Var("button02"),
                         game::Var("button03"), game::Var("button04"), game::Var("button05"),
                         game::Var("button06"), game::Var("button07"), game::Var("button08")};

game::BuiltinVar bv_os_type("os_type");

game::Builtin fn_font_add_sprite_ext("font_add_sprite_ext"), fn_steam_initialised("steam_initialised"),
    fn_steam_stats_ready("steam_stats_ready"), fn_steam_clear_achievement("steam_clear_achievement"),
    fn_switch_accounts_select_account("switch_accounts_select_account"),
    fn_switch_save_data_mount("switch_save_data_mount");

game::Builtin fn_display_get_width("display_get_width");

// Scripts the boot screen calls.

// A variable of the input manager. Its Create sets every one the boot
// screen reads; one it has not set (yet) reads as 0 here rather than
// stopping the boot screen.
ScriptValue InputValue(const game::Var& var) {
    // The 0 covers three cases: no input manager to read from, a variable not set, and one that
    // holds undefined. Callers can therefore compare or convert the answer without checking first.
    return game::ValueOrZero(obj_input_task, var);
}

bool InputTaskExists(Ev& e) {
    return Truthy(e.call(fn_instance_exists, obj_input_task));
}

bool Held(Ev& e, int32_t key) {
    return Truthy(e.call(fn_keyboard_check, key));
}

bool Pressed(Ev& e, int32_t key) {
    return Truthy(e.call(fn_keyboard_check_pressed, key));
}

// Stops at the first button that reads true. With no input manager the buttons all read 0, so the
// answer is false.
bool AnyActionButton() {
    for (const game::Var& button : t_button)
        if (Truthy(InputValue(button))) return true;
    return false;
}

ScriptValue SpriteFont(Ev& e, int32_t sprite, const char* glyphs, int32_t separation) {
    // Until the runner registers the font built-in this gives 0, and the font global that takes
    // the result holds 0. The characters in glyphs stand for the sprite's frames in order, so the
    // text and the sprite must change together.
    return e.callIfPresent(fn_font_add_sprite_ext, sprite, Text(glyphs), 0, separation);
}

// "korimo_" and the last two characters of the zero-padded number.
ScriptValue AchievementId(Ev& e, const char* padding, double number) {
    // String positions count from 1, so starting at length - 1 and taking 2 gives the last two
    // characters. With padding "0", 7 becomes "07" and gives "korimo_07", while 12 becomes "012"
    // and gives "korimo_12".
    const ScriptValue padded = Text(padding) + e.call(fn_string, number);
    const CValue digits = e.call(fn_string_copy, padded, e.call(fn_string_length, padded) - 1, 2);
    return Text("korimo_") + digits;
}

// The two characters of a number in the range code. Letters typed there
// name no number (converting them would stop the game): the code is then
// not taken.
bool CodeNumber(Ev& e, const ScriptValue& text, double& out) {
    // Stripping everything but digits and comparing with the input shows whether a letter was
    // there: "0a" strips to "0", differs and is refused before the conversion. On refusal out
    // keeps its old value.
    const CValue digits = e.call(fn_string_digits, text);
    if (!Equal(digits, text) || Equal(digits, Text(""))) return false;
    out = Num(e.call(fn_real, digits));
    return true;
}

void PlayCodeSound(Ev& e) {
    e.callIfPresent(fn_audio_play_sound, kSoundCodeAccepted, 10, 0);
}

// A test code and the global it sets (none: the code only sounds).
struct SwitchCode {
    const char* code;
    const game::Var* flag;
    double value;
};
// The first matching table entry does not end the search, so each code should appear just once
// over both tables, or it would be accepted twice.
const SwitchCode kSwitchCodesFirst[] = {{"qalvintor", &debugmode, 1}, {"flovar", &muteki, 1}};
const SwitchCode kSwitchCodesLast[] = {
    {"kertzu4", &boss_hp1, 1}, {"blitovaq", nullptr, 0}, {"gramolupix", &OS, 6}, {"tilvremo", &gauge_off, 1}};

// Step 1: code entry while Shift is held; the comparison when it is let go.
void CodeEntry(Ev& e) {
    // Letters gather over as many steps as Shift stays down, and the early return keeps a
    // half-typed code from being compared. The first step with Shift up compares the text and then
    // resets it.
    if (Held(e, kVkShift)) {
        for (int32_t key = 'A'; key <= 'Z'; ++key) {
            if (!Pressed(e, key)) continue;
            // The key codes of letters are their upper-case characters, while the codes in the
            // tables are lower case: 'Q' (81) becomes 81 - 65 + 97 = 113, which is 'q'. Two
            // letters pressed within one step are added in alphabetical order, not in the order
            // typed.
            const char letter[2] = {static_cast<char>(key - 'A' + 'a'), '\0'};
            e[debugging_code] = e[debugging_code].value() + Text(letter);
        }
        for (int32_t key = '0'; key <= '8'; ++key) {
            if (!Pressed(e, key)) continue;
            const char digit[2] = {static_cast<char>(key), '\0'};
            e[debugging_code] = e[debugging_code].value() + Text(digit);
        }
        return;
    }
    const ScriptValue code = e[debugging_code];
    // Starts the feedback shared by the codes: the sound, and debug_on, which the Step event
    // counts down and the Draw event shows as a black screen.
    const auto accept = [&] {
        PlayCodeSound(e);
        e[debug_on] = 1;
    };
    // The codes that set a switch (or only sound): tried in the game's
    // order, two before the achievement codes and four after them.
    const auto switches = [&](const auto& codes) {
        for (const SwitchCode& c : codes) {
            if (!Equal(code, Text(c.code))) continue;
            // A null flag means the code has no global to set, so it must be tested before the
            // pointer is followed; the sound still plays.
            if (c.flag != nullptr) global[*c.flag] = c.value;
            accept();
        }
    };
    switches(kSwitchCodesFirst);
    if (Equal(code, Text("wunbilto"))) {
        // Clears "korimo_01" to "korimo_22", one call for each number. Where the store built-in is
        // not registered the calls do nothing, yet the code is still accepted.
        for (int32_t i = 1; i <= 22; ++i)
            e.callIfPresent(fn_steam_clear_achievement, AchievementId(e, "0", i));
        accept();
    }
    double first = 0, last = 0;
    // The layout is fixed: characters 1-10 are the word, 11-12 the first number, 13-14 "to" and
    // 15-16 the last number. Both numbers need two characters, so 3 is typed as 03. The words are
    // compared first, so the number conversion runs only for text that has this shape.
    if (Equal(e.call(fn_string_copy, code, 1, 10), Text("pomvitrasu")) &&
        Equal(e.call(fn_string_copy, code, 13, 2), Text("to")) &&
        CodeNumber(e, e.call(fn_string_copy, code, 11, 2), first) &&
        CodeNumber(e, e.call(fn_string_copy, code, 15, 2), last)) {
        // Counts offsets from the first number, both ends included: 03to07 gives last - first = 4,
        // so i runs 0 to 4 and the ids end in 03 to 07. A last number below the first sets
        // nothing, though the code still sounds.
        for (double i = 0; i <= last - first; ++i)
            e.callIfPresent(fn_steam_set_achievement, AchievementId(e, "00", first + i));
        accept();
    }
    switches(kSwitchCodesLast);
    // Back to the value Create gave it, so an accepted code is not taken again on the next step
    // and the next entry starts afresh.
    e[debugging_code] = "";
}

// Step 4, first step: the input manager and the stored settings.
void ReadSettings(Ev& e) {
    // The manager is created before the Settings call of the same step, which looks for it. The
    // ini file stays open across the stored:: reads below and must be closed only after the last
    // of them.
    e.call(fn_instance_create_depth, 0, 0, 0, obj_input_task);
    e.call(fn_ini_open, "config.ini");
    global[sound] = stored::Volume(e);
    global[vsync] = stored::Vsync(e);
    global[screen_num] = stored::WindowChoice(e);
    // The cap depends on space_4k, which the Step event works out just before this call. Reading
    // the settings ahead of that would judge the stored choice by the 0 that Create left there.
    global[screen_num] = stored::CapWindowChoice(global[screen_num], double(e[space_4k]) != 0);
    global[language] = e.script(vsl_Script_default_language, stored::Language(e));
    e.call(fn_ini_close);
}

// Step 5: the settings react to input while the screen is shown.
void Settings(Ev& e) {
    if (InputTaskExists(e)) {
        // Only a counter reading of exactly 1 moves the choice; higher readings leave it alone, so
        // one press does not run through the whole list.
        if (Num(InputValue(button_down_count)) == 1) {
            global[screen_num] = global[screen_num].value() + 1;
            e[window_change] = 1;
        }
        if (Num(InputValue(button_up_count)) == 1) {
            global[screen_num] = global[screen_num].value() - 1;
            e[window_change] = 1;
        }
        // The steps up and down above may leave the choice one past either end. It is wrapped
        // here, before the resolution script runs, and by the same 4K test that decides which rows
        // the Draw event lists.
        global[screen_num] = stored::WrapWindowChoice(global[screen_num], double(e[space_4k]) != 0);
    }
    e.script(vsl_Script_screen_resolution);
    // F1 comes after the resolution script, so that script meets the new v-sync value on the next
    // step at the earliest. Turning v-sync off also puts the window choice back to entry 0.
    if (Pressed(e, kVkF1)) {
        global[vsync] = double(global[vsync]) > 0.5 ? 0 : 1;
        e[window_change] = 1;
        if (double(global[vsync]) == 0) global[screen_num] = 0;
    }
    if (Pressed(e, kVkF2)) {
        global[language] = global[language].value() + 1;
        // Wraps past the last language: with the three names Create lists, 2 + 1 = 3 is above 2
        // and becomes 0.
        if (double(global[language]) > game::ArrayLength(global[lang]) - 1) global[language] = 0;
    }
    // Counts the steps each direction has been held; letting go returns the count to 0. Without an
    // input manager both counts keep their last values.
    if (InputTaskExists(e)) {
        if (Truthy(InputValue(button_left))) {
            e[left_count] = e[left_count].value() + 1;
        } else {
            e[left_count] = 0;
        }
        if (Truthy(InputValue(button_right))) {
            e[right_count] = e[right_count].value() + 1;
        } else {
            e[right_count] = 0;
        }
    }
    const double left = e[left_count];
    const double right = e[right_count];
    // The first step of a hold moves the volume by one, steps 2 to 14 do nothing, and from step 15
    // it moves by one on each step. Holding left for 20 steps thus takes off 1 + 6 = 7, so 50
    // becomes 43. At 60 steps a second the pause lasts about a quarter of a second.
    if (left == 1) global[sound] = global[sound].value() - 1;
    if (left >= 15) global[sound] = global[sound].value() - 1;
    if (right == 1) global[sound] = global[sound].value() + 1;
    if (right >= 15) global[sound] = global[sound].value() + 1;
    // Clamped after both directions have been applied, which keeps the volume within 0-100. The
    // Draw event relies on that range when it turns the volume into a bar.
    if (double(global[sound]) <= 0) global[sound] = 0;
    if (double(global[sound]) >= 100) global[sound] = 100;
    // Runs 0 to 40 and starts again, a cycle of 41 steps. The Draw event switches the look of the
    // "PRESS ANY KEY" box at 20.
    e[anim_count] = e[anim_count].value() + 1;
    if (double(e[anim_count]) > 40) e[anim_count] = 0;
    // Nothing leaves the screen while Shift is down, because the letters of a test code would
    // otherwise count as "any key".
    if (!Held(e, kVkShift)) {
        if (Pressed(e, kVkAnyKey)) {
            bool excluded = false;
            // These keys either change a setting or are modifiers. The test is whether one is
            // held, not whether it was the key just pressed, so pressing Space while F1 is down
            // does not leave the screen either.
            for (int32_t key :
                 {kVkLeft, kVkRight, kVkUp, kVkDown, kVkControl, kVkShift, kVkAlt, kVkF1, kVkF2})
                excluded = excluded || Held(e, key);
            if (!excluded) e[goto_] = 1;
        }
        if (InputTaskExists(e) && AnyActionButton()) e[goto_] = 1;
    }
}

// Step 8: the console's wake screen.
void WakeScreen(Ev& e) {
    // Set on every console step, so the settings respond at most on the very first step. The next
    // step then finds goto_ at 1, loads the texts and turns wake_switch on.
    e[goto_] = 1;
    // Fades in by 0.05 a step, about 20 steps in all. The pad movement below waits until the fade
    // is complete, then cycles through 0 to 99.
    if (double(e[wake_switch]) == 1 && double(e[wake_switch_alpha]) < 1)
        e[wake_switch_alpha] = e[wake_switch_alpha].value() + 0.05;
    if (double(e[wake_switch_alpha]) >= 1) {
        e[switch_pad_y] = e[switch_pad_y].value() + 1;
        if (double(e[switch_pad_y]) >= 100) e[switch_pad_y] = 0;
    }
    // switch_goto lets the logo object be created once only; without it, each further step with a
    // button held would create another.
    if (!Held(e, kVkShift) && InputTaskExists(e) && AnyActionButton() && double(e[switch_goto]) == 0) {
        e.call(fn_instance_create_depth, 0, 0, -100, obj_logo_system);
        e[switch_goto] = 1;
    }
}

void DrawText(Ev& e, double x, double y, const ScriptValue& text) {
    e.callIfPresent(fn_draw_text, x, y, text);
}

void DrawBox(Ev& e, double x1, double y1, double x2, double y2, bool outline) {
    e.callIfPresent(fn_draw_rectangle, x1, y1, x2, y2, outline);
}

void Colour(Ev& e, double colour) {
    e.call(fn_draw_set_color, colour);
}

// Draw step 11: the console's wake screen over everything.
void DrawWakeScreen(Ev& e) {
    // The black box hides the settings picture even before the wake texts are ready. wake_switch
    // turns 1 only after the text script has run, so returning here also keeps the lookup in txt
    // from coming too early.
    Colour(e, kBlack);
    DrawBox(e, -1, -1, 641, 361, false);
    Colour(e, kWhite);
    if (double(e[wake_switch]) != 1) return;
    const ScriptValue alpha = e[wake_switch_alpha];
    e.callIfPresent(fn_draw_sprite_ext, kSpriteWake, 0, 0, 0, 1, 1, 0, kWhite, alpha);
    // The marker's own entry is not shown; the two entries after it are the upper and lower lines.
    // If the marker sits at entry 40, entries 41 and 42 are drawn.
    const double line = Num(e.script(vsl_Script_array_find, global[txt], "+switchwake"));
    e.callIfPresent(fn_draw_set_font, global[font5x]);
    e.callIfPresent(fn_draw_set_halign, 1);
    e.call(fn_draw_set_alpha, alpha);
    DrawText(e, 320, 60, global[txt][static_cast<int32_t>(line) + 1]);
    DrawText(e, 320, 300, global[txt][static_cast<int32_t>(line) + 2]);
    // Alpha and alignment are drawing state that outlasts this call, so both are put back or later
    // drawing would be faded and centred.
    e.call(fn_draw_set_alpha, 1);
    e.callIfPresent(fn_draw_set_halign, 0);
    const double padY = e[switch_pad_y];
    // The pads sink by 0.6 a step until 18, reached at 30, and then stay there. They fade in over
    // the first 10 steps and out from 70: at 5 the fade is 0.5, at 85 it is (100 - 85) / 30 = 0.5.
    // Multiplying by alpha makes them follow the screen's own fade as well.
    const double d = std::min(0.6 * padY, 18.0);
    double fade = 1;
    if (padY < 10) fade = padY * 0.1;
    if (padY >= 70) fade = (100 - padY) / 30;
    const ScriptValue padAlpha = fade * alpha;
    const struct { double frame, x; } pads[] = {{1, 89}, {1, 270}, {0, 180}, {0, 531}};
    for (const auto& pad : pads)
        e.callIfPresent(fn_draw_sprite_ext, kSpriteWakePad, pad.frame, pad.x, 97 + d, 1, 1, 0, kWhite,
                        padAlpha);
}

// Boot: game speed, platform number, sprite fonts and every global of the
// game with its starting value, then the boot screen's own counters.
extern "C" void vsl_Object_on_game_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e.call(fn_game_set_speed, 60, 0);
    e.line(2);
    const ScriptValue osType = global[bv_os_type];
    // Only a number is looked up. A platform that is not in the list leaves OS untouched here.
    // Type 21 becomes 6, the value that the console branches of this object test for.
    if (osType.Kind() == VALUE_REAL) {
        const struct {
            double osType, os;
        } platforms[] = {{0, 0}, {4, 1}, {6, 2}, {1, 3}, {3, 4}, {7, 5}, {21, 6}};
        for (const auto& platform : platforms)
            if (Equal(osType, platform.osType)) global[OS] = platform.os;
    }
    e.line(3);
    global[font1] = SpriteFont(e, 230, "0123456789", 1);
    global[font2] = SpriteFont(e, 246, "0123456789", 0);
    global[font2a] = SpriteFont(e, 248, "0123456789", 0);
    global[font3] = SpriteFont(e, 236, "0123456789.", 0);
    global[font4] = SpriteFont(e, 237, "0123456789", 1);
    global[font4a] = SpriteFont(e, 258, "0123456789", 1);
    global[font4b] = SpriteFont(e, 257, "0123456789", 1);
    global[font7] = SpriteFont(
        e, 245, ".''0123456789/= abcdefghijklmnopqrstuvwxyz_|ABCDEFGHIJKLMNOPQRSTUVWXYZ%!#?&[]{}()*~", 0);
    e.line(4);
    global[hp] = 300;
    global[mp] = 300;
    global[gold] = 0;
    global[skill_total] = 0;
    global[skill] = game::ArrayLiteral({});
    global[skilluse] = 0;
    global[txt] = game::ArrayLiteral({});
    global[txtsystem] = 1;
    global[hpup] = 0;
    global[mpup] = 0;
    global[savenumber] = 0;
    global[experience] = 0;
    e.line(5);
    global[save_temp] = game::ArrayLiteral({1000});
    global[save_temp][1000] = "#";
    e.line(6);
    for (const game::Var* zero : {&isload, &exitem_A, &exitem_B, &exaction})
        global[*zero] = 0;
    // The name after the colon is looked up before the loop variable exists, so it means the array
    // of cells, while inside the body the same name means one cell of it.
    for (const game::Var& juel : juel)
        global[juel] = 0;
    global[music_play] = "";
    global[music_temp] = "";
    global[music_volume] = 100;
    global[bgm_v] = -1;
    global[graphic_level] = 0;
    global[slow_speed] = 1;
    global[gauge_off] = 0;
    global[notsave] = 0;
    global[notsave2] = 0;
    e.line(7);
    game::system::StartingEquipment();
    global[instant_item] = game::ArrayLiteral({});
    global[language] = 0;
    global[font0x] = 0;
    global[font5x] = 2;
    global[mapchange_pos] = 0;
    global[debugmode] = 0;
    global[muteki] = 0;
    global[boss_hp1] = 0;
    e.line(8);
    global[steam_api] = 0;
    // The second question is asked only when the first answers true. An unregistered built-in
    // answers 0, so steam_api then stays 0.
    if (e.callIfPresent(fn_steam_initialised) && e.callIfPresent(fn_steam_stats_ready)) global[steam_api] = 1;
    e.line(9);
    global[steam_ach] = game::ArrayLiteral({Text("")});
    global[scrn_num] = 0;
    global[ex_mode] = 0;
    global[steam_china] = 0;
    global[manual] = game::ArrayLiteral({});
    global[vibrate] = 1;
    e.line(10);
    // Relies on OS from step 2. The account request is repeated until it gives a number that is
    // not negative, so Create does not go on without a user, and the save data is mounted for that
    // user only afterwards.
    if (Equal(global[OS], 6)) {
        double user = -1;
        while (user < 0)
            user = Num(e.call(fn_switch_accounts_select_account, 1, 0, 0));
        global[Player_ID] = user;
        e.call(fn_switch_save_data_mount, user);
    }
    e.line(11);
    global[collision_array] = game::ArrayLiteral({12, 19, 190, 25, 56, 58, 59, 254, 255, 62, 61, 267, 272});
    // The values rise from entry to entry, and the position is the index the game reads: entry 5
    // is 284. The size is written out, so dropping a number would still compile and leave a 0 at
    // the end.
    static const double kExpList[101] = {
        0,     7,     39,    96,    178,   284,   420,   550,    700,    870,   1060,  1270,  1500,
        1740,  2000,  2280,  2580,  2900,  3240,  3590,  3960,   4350,   4760,  5190,  5640,  6100,
        6580,  7080,  7600,  8140,  8700,  9270,  9860,  10470,  11100,  11750, 12420, 13100, 13800,
        14520, 15260, 16020, 16800, 17600, 18410, 19240, 20090,  20960,  21850, 22760, 23680, 24620,
        25580, 26560, 27560, 28580, 29610, 30660, 31730, 32820,  33930,  35060, 36200, 37360, 38540,
        39740, 40960, 42200, 43460, 44740, 46040, 47360, 48700,  50060,  51440, 52840, 54270, 55730,
        57220, 58740, 60300, 61900, 63540, 65220, 66940, 68700,  70500,  72350, 74240, 76180, 78210,
        80360, 82720, 85290, 88060, 91040, 94230, 97630, 101240, 105050, 109060};
    ScriptValue expList = game::ArrayLiteral({});
    for (int32_t level = 0; level < 101; ++level) {
        // ScriptValue_SetIndexed takes the address of a value, so the plain number is first
        // wrapped in a named one.
        const game::Value threshold = kExpList[level];
        ScriptValue_SetIndexed(&expList, &threshold, level);
    }
    global[exp_list] = expList;
    e.line(12);
    // Starting at 0 makes the first Step event raise the count to 1, the one value at which the
    // stored settings are read.
    e[count] = 0;
    e[window_change] = 1;
    global[vsync] = 0;
    for (const game::Var* zero : {&left_count, &right_count, &anim_count, &goto_, &goto_count})
        e[*zero] = 0;
    e[debugging_code] = "";
    e[space_4k] = 0;
    e.line(13);
    global[lang] = game::ArrayLiteral({Text("JAPANESE"), Text("ENGLISH"), Text("CHINESE")});
    // screen_num is an index into this list, and the row tables of the Draw event use the same
    // indices, so reordering the names would mislabel the choices.
    global[screen] = game::ArrayLiteral({Text("640  X 360"), Text("960  X 540"), Text("1280 X 720"),
                                         Text("1920 X 1080"), Text("2560 X 1440"), Text("FULL SCREEN")});
    global[screen_num] = 0;
    e.line(14);
    e[debug_on] = 0;
    e[debug_count] = 0;
    // At 40 the pads are already at their lowest point and fully opaque in their own cycle, so
    // they appear together with the wake screen's fade instead of starting from nothing.
    e[switch_pad_y] = 40;
    e[wake_switch_alpha] = 0;
    e[wake_switch] = 0;
    e[switch_goto] = 0;
}

// The boot screen: test codes, the stored settings on the first step, the
// settings while the screen is shown, and the hand-over on any other key.
extern "C" void vsl_Object_on_game_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    CodeEntry(e);
    e.line(2);
    // The step that accepts a code already counts as 1, and the 15th clears the switch before that
    // frame is drawn, so the black flash lasts 14 frames. A second code during the flash does not
    // lengthen it.
    if (double(e[debug_on]) == 1) {
        e[debug_count] = e[debug_count].value() + 1;
        if (double(e[debug_count]) >= 15) {
            e[debug_on] = 0;
            e[debug_count] = 0;
        }
    }
    e.line(3);
    e[space_4k] = 0;
    // The value does two jobs: non-zero unlocks the larger window sizes, and 20 is also how far
    // the Draw event shifts the lower settings down. If the width built-in is not registered it
    // gives 0, and the short list is used.
    if (Num(e.callIfPresent(fn_display_get_width)) >= 3840) e[space_4k] = 20;
    e.line(4);
    e[count] = e[count].value() + 1;
    if (double(e[count]) == 1) ReadSettings(e);
    e.line(5);
    // Settings may set goto_ itself; step 6 comes after it and so starts the hand-over within the
    // same step. From then on the settings no longer react.
    if (double(e[goto_]) == 0) Settings(e);
    e.line(6);
    if (double(e[goto_]) == 1) {
        e[goto_count] = e[goto_count].value() + 1;
        // goto_ stays 1, so this count is what keeps the text loading and the hand-over to a
        // single run. The texts are loaded before the logo object is created or the wake screen is
        // switched on.
        if (double(e[goto_count]) == 1) {
            e.script(vsl_Script_load_text);
            if (!Equal(global[OS], 6)) {
                e.call(fn_instance_create_depth, 0, 0, -100, obj_logo_system);
            } else {
                e[wake_switch] = 1;
            }
        }
    }
    e.line(7);
    // Asked again on each step, so a store client that becomes ready after Create is still
    // noticed. Nothing here sets steam_api back to 0.
    if (e.callIfPresent(fn_steam_initialised)) global[steam_api] = 1;
    e.line(8);
    if (Equal(global[OS], 6)) WakeScreen(e);
}

// The boot screen's picture: the settings with their current values, the
// blinking "PRESS ANY KEY", and on the console the wake screen over it.
extern "C" void vsl_Object_on_game_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    // Either 0 or 20. The long list has two rows more than the short one at 10 pixels a row, so
    // adding s keeps everything below the list clear of it.
    const double s = e[space_4k];
    e.line(1);
    e.callIfPresent(fn_draw_sprite, kSpriteBoot, 0, 0, 0);
    e.line(2);
    if (double(e[debug_on]) == 1) {
        Colour(e, kBlack);
        DrawBox(e, -1, -1, 642, 362, false);
    }
    e.line(3);
    e.callIfPresent(fn_draw_set_font, global[font7]);
    e.callIfPresent(fn_draw_set_halign, 0);
    Colour(e, kBlack);
    DrawText(e, 40, 52, Text("SELECT SCREEN SIZE"));
    DrawText(e, 40, 62, Text("[up][down]"));
    e.line(4);
    const int32_t wide[] = {0, 1, 2, 3, 4, 5};
    // The short list skips entries 3 and 4, so a row number and a window choice are not the same
    // thing. Choice 5 is row 3 here, with its box from 80 + 30 = 110 to 119. A choice missing from
    // the list leaves chosenRow at -1, and no row is highlighted.
    const int32_t narrow[] = {0, 1, 2, 5};
    const int32_t* rows = s != 0 ? wide : narrow;
    const int32_t rowCount = s != 0 ? 6 : 4;
    const double chosen = global[screen_num];
    int32_t chosenRow = -1;
    for (int32_t r = 0; r < rowCount; ++r)
        if (rows[r] == chosen) chosenRow = r;
    if (chosenRow >= 0) DrawBox(e, 40, 80 + 10 * chosenRow, 200, 89 + 10 * chosenRow, false);
    for (int32_t r = 0; r < rowCount; ++r)
        DrawText(e, 42, 82 + 10 * r, global[screen][rows[r]]);
    // The black text of the chosen row vanishes against its black box, so that row is drawn a
    // second time in white.
    if (chosenRow >= 0) {
        Colour(e, kWhite);
        DrawText(e, 42, 82 + 10 * chosenRow, global[screen][rows[chosenRow]]);
        Colour(e, kBlack);
    }
    e.line(5);
    DrawText(e, 40, 132 + s, Text("SET V-SYNC [F1]KEY"));
    DrawBox(e, 40, 140 + s, 200, 149 + s, false);
    Colour(e, kWhite);
    DrawText(e, 42, 142 + s, Text(double(global[vsync]) > 0.5 ? "V-SYNC = ON" : "V-SYNC = OFF"));
    e.line(6);
    Colour(e, kBlack);
    DrawText(e, 40, 172 + s, Text("SOUND VOLUME [left][right]"));
    DrawText(e, 40, 182 + s, Text("VOLUME"));
    DrawBox(e, 80, 180 + s, 200, 189 + s, false);
    Colour(e, kWhite);
    const ScriptValue volume = global[sound];
    DrawText(e, 82, 182 + s, volume);
    // White covers the unfilled part of the black bar: at 50 it starts at 104 + 47 = 151 and runs
    // to 198. At 100 it would start at 198 and have no width, so it is left out.
    if (Num(volume) < 100) DrawBox(e, 104 + 0.94 * Num(volume), 182 + s, 198, 187 + s, false);
    e.line(7);
    Colour(e, kBlack);
    const int32_t languageRow = static_cast<int32_t>(global[language]);
    DrawText(e, 40, 212 + s, Text("LANGUAGE ") + global[lang][languageRow].value());
    DrawText(e, 40, 222 + s, Text("Change [F2]KEY"));
    e.line(8);
    if (double(global[steam_api]) == 1) DrawText(e, 40, 252 + s, Text("STEAM ACCESS TRUE"));
    e.line(9);
    DrawText(e, 40, 262 + s, Text("VER 0.6.2.8"));
    e.line(10);
    // For counts 0 to 19 the box is an outline with black text; for 20 to 40 it is filled and the
    // text turns white. The box itself is black both times, since the colour changes only after it
    // is drawn.
    const bool outline = double(e[anim_count]) < 20;
    DrawBox(e, 440, 292, 600, 305, outline);
    Colour(e, outline ? kBlack : kWhite);
    e.callIfPresent(fn_draw_set_halign, 1);
    DrawText(e, 520, 296, Text("PRESS ANY KEY"));
    e.callIfPresent(fn_draw_set_halign, 0);
    Colour(e, kBlack);
    e.line(11);
    // Must stay last, because the wake screen hides the settings by painting over what was drawn
    // before it.
    if (Equal(global[OS], 6)) DrawWakeScreen(e);
}

// Leaving the boot room needs nothing of the boot object.
extern "C" void vsl_Object_on_game_Other_5(CInstance*, CInstance*) {}

// The boot object adds nothing to its parent's pre-creation.
KK_EVENT_OF(on_game, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::system::on_game
