// game_setting_system, the game-setting menu opened from the title and from
// the pause screen: language, volume, vibration, window size, v-sync and the
// defaults. Language, volume and vibration are edited on copies that only
// the apply button commits; window size and v-sync are edited live and the
// discard button puts back what they were when the menu opened. The volume
// is heard as it is edited.
//
// Must stay true: the menu never ends by itself. Once left it only follows
// the view and waits for its opener to set `destroy`; its drawing goes on.
#include <cmath>

#include "game/system/game_values.h"
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::game_setting_system {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kDepth = -2100;
constexpr double kLastRow = 6; // the button pair
constexpr double kCursorRow = 792, kCursorDiscard = 793, kCursorApply = 795;
constexpr double kLargeDisplay = 3840;

enum Row { kLanguage = 0, kVolume, kVibrate, kScreen, kVsync, kDefault };

// Wraps a value over 0..count-1.
double Wrap(double v, double count) {
    if (Gt(v, count - 1)) return 0;
    if (Lt(v, 0)) return count - 1;
    return v;
}

void Rumble(Ev& e) {
    e.script(vsl_Script_xinput_pad_shake, 0, 1, 1);
}

// Step 4 and 5: the cursor over the rows and within the button pair.
void MoveCursor(Ev& e) {
    if (!e[changebutton]) {
        if (Fresh(e, systembutton_down_count)) {
            e[config_V] += 1;
            PlaySound(e, kSoundMove);
        }
        if (Fresh(e, systembutton_up_count)) {
            e[config_V] -= 1;
            PlaySound(e, kSoundMove);
        }
        if (Lt(e[config_V], 0)) e[config_V] = kLastRow;
        if (Gt(e[config_V], kLastRow)) e[config_V] = 0;
    }
    if (Eq(e[config_V], kLastRow)) {
        if (Fresh(e, systembutton_right_count)) e[config_H] += 1;
        if (Fresh(e, systembutton_left_count)) e[config_H] -= 1;
    }
    if (Lt(e[config_H], 0)) e[config_H] = 1;
    if (Gt(e[config_H], 1)) e[config_H] = 0;
}

// Step 6: the cursor sprite's place and picture.
void PlaceCursor(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], row = e[config_V], pair = e[config_H];
    if (Lt(row, kLastRow)) {
        e[draw_x] = x + 320;
        e[draw_y] = y + 129 + 22 * row;
        e[draw_sprite_i] = kCursorRow;
        return;
    }
    e[draw_x] = x + 377 + 129 * pair;
    e[draw_y] = y + 337;
    e[draw_sprite_i] = Eq(pair, 1) ? kCursorApply : kCursorDiscard;
}

// Step 7: a confirm press on a row starts editing it, once every button has
// been released since the last edit ended.
void EnterEdit(Ev& e) {
    if (e[changebutton]) return;
    if (!e.of(obj_input_task)[press_any_button] && e[config_out]) e[config_out] = 0;
    if (Fresh(e, systembutton05_count) && Lt(e[config_V], kLastRow) && !e[config_out]) {
        PlaySound(e, kSoundConfirm);
        e[changebutton] = 1;
        e.of(obj_input_task)[systembutton05_count] = 2;
    }
}

void Pulse(Ev& e) {
    if (!e[changebutton]) {
        e[bv_image_alpha] = 1;
        return;
    }
    e[config_alpha] += 0.2;
    e[bv_image_alpha] = 0.5 + 0.5 * Num(e.call(game::scripts::fn_sin, e[config_alpha]));
}

// Step 9: the button pair. Apply commits the copies, writes "config.ini"
// and re-reads every kept text in the new language; discard puts the
// window back as it was.
void Leave(Ev& e) {
    if (!(Fresh(e, systembutton05_count) && Eq(e[config_V], kLastRow))) return;
    e.of(obj_input_task)[systembutton05_count] = 2;
    TellOpener(e, setting_back);
    if (Eq(e[config_H], 1)) {
        global[sound] = e[volume_temp];
        global[language] = e[language_temp];
        global[vibrate] = e[vibrate_temp];
        global[txt] = game::ArrayLiteral({0});
        e.script(vsl_Script_load_text);
        PlaySound(e, kSoundConfirm);
        RereadTexts(e);
    } else {
        PlaySound(e, kSoundBack);
        global[screen_num] = e[screen_temp];
        global[vsync] = e[vsync_temp];
        e[window_change] = 1;
    }
    e.call(fn_audio_master_gain, global[sound] * 0.01);
    e[setting_out] = 1;
}

// The volume row: a press moves one at once; held, it moves again on the
// 15th step and then every step.
void HoldVolume(Ev& e) {
    const bool right = Truthy(e.of(obj_input_task)[systembutton_right]);
    const bool left = Truthy(e.of(obj_input_task)[systembutton_left]);
    if (right) {
        if (Lt(e[volume_keypress], 0)) e[volume_keypress] = 0;
        e[volume_keypress] += 1;
    }
    if (left) {
        if (Gt(e[volume_keypress], 0)) e[volume_keypress] = 0;
        e[volume_keypress] -= 1;
    }
    const double press = e[volume_keypress];
    if (Eq(press, 1) || Eq(press, 15)) e[volume_temp] += 1;
    if (Ge(e[volume_keypress], 15)) e[volume_keypress] = 14;
    if (Eq(press, -1) || Eq(press, -15)) e[volume_temp] -= 1;
    if (Le(e[volume_keypress], -15)) e[volume_keypress] = -14;
    if (!right && !left) e[volume_keypress] = 0;
    if (Ge(e[volume_temp], 100)) e[volume_temp] = 100;
    if (Le(e[volume_temp], 0)) e[volume_temp] = 0;
}

// The screen row without a display for the two largest sizes: they are
// stepped over, so 3 (kept from another display) leaves to 2 and 4 to 5.
void ScreenBounds(Ev& e) {
    double n = global[screen_num];
    if (Eq(e[space_4k], 0)) {
        if (Eq(n, 3))
            n = 5;
        else if (Eq(n, 4))
            n = 2;
    }
    global[screen_num] = Wrap(n, game::ArrayLength(global[screen]));
}

// Step 11: the row under the cursor edited.
void Edit(Ev& e) {
    if (!e[changebutton]) return;
    const int32_t row = static_cast<int32_t>(e[config_V]);
    const bool right = Fresh(e, systembutton_right_count), left = Fresh(e, systembutton_left_count);
    const auto step = [&](const VarCell& v, double count, bool isGlobal) {
        const auto get = [&]() -> double { return isGlobal ? double(global[v]) : double(e[v]); };
        const auto put = [&](double x) {
            if (isGlobal)
                global[v] = x;
            else
                e[v] = x;
        };
        if (right) put(get() + 1);
        if (left) put(get() - 1);
        put(Wrap(get(), count));
    };
    switch (row) {
    case kLanguage:
        step(language_temp, game::ArrayLength(global[lang]), false);
        break;
    case kVolume:
        HoldVolume(e);
        break;
    case kVibrate:
        if (right) {
            e[vibrate_temp] += 1;
            if (Eq(e[vibrate_temp], 1)) Rumble(e);
        }
        if (left) {
            e[vibrate_temp] -= 1;
            if (Eq(e[vibrate_temp], -1)) Rumble(e);
        }
        e[vibrate_temp] = Wrap(e[vibrate_temp], 2);
        break;
    case kScreen:
        if (right) global[screen_num] += 1;
        if (left) global[screen_num] -= 1;
        if (right || left) {
            e[window_change] = 1;
            ScreenBounds(e);
        }
        break;
    case kVsync:
        step(vsync, 2, true);
        break;
    case kDefault:
        step(default_temp, 2, false);
        break;
    default:
        break;
    }
    if (row != kDefault) e[default_temp] = 0;
    if (!Fresh(e, systembutton05_count)) return;
    e[changebutton] = 0;
    e[config_out] = 1;
    if (row == kVsync) {
        e[window_change] = 1;
        if (Eq(global[vsync], 0)) global[screen_num] = 0;
    }
    if (row == kDefault && Eq(e[default_temp], 1)) {
        global[screen_num] = 2;
        global[vsync] = 0;
        e[volume_temp] = 50;
        e[vibrate_temp] = 1;
        e[window_change] = 1;
        e[language_temp] = e.script(vsl_Script_default_language, 0);
    }
}

// The copies of the settings, the labels in the language of the moment, and
// whether the display is large enough for the two largest window sizes.
extern "C" void vsl_Object_game_setting_system_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v :
         {&config_V, &config_H, &changebutton, &config_alpha, &config_out, &destroy, &setting_out,
          &volume_keypress, &default_temp, &draw_x, &draw_y, &anim, &window_change})
        e[*v] = 0;
    e[language_temp] = global[language];
    e[volume_temp] = global[sound];
    e[vibrate_temp] = global[vibrate];
    e[screen_temp] = global[screen_num];
    e[vsync_temp] = global[vsync];
    e[draw_sprite_i] = kCursorRow;
    e[window_x_temp] = e.call(fn_window_get_width);
    e[window_y_temp] = e.call(fn_window_get_height);
    e[space_4k] = Ge(Num(e.call(fn_display_get_width)), kLargeDisplay) ? 20 : 0;
    e[settingname] = SettingLabels(e);
    e[config_txt] = FindLine(e, "+config00");
    e[bv_depth] = kDepth;
}

// The menu's frame: follow the view, hear the edited volume, move, edit,
// leave, and apply a window change.
extern "C" void vsl_Object_game_setting_system_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_x] = ViewX(e);
    e[bv_y] = ViewY(e);
    if (e[destroy]) e.call(game::scripts::fn_instance_destroy);
    if (e[setting_out]) return;
    e.call(fn_audio_master_gain, e[volume_temp] * 0.01);
    MoveCursor(e);
    PlaceCursor(e);
    EnterEdit(e);
    Pulse(e);
    Leave(e);
    e[anim] += 1;
    Edit(e);
    e.script(vsl_Script_screen_resolution);
}

// Only the inherited event.
KK_EVENT_OF(game_setting_system, PreCreate_0, Inherited(e))

} // namespace game::ui::game_setting_system
