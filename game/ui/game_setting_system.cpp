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

namespace kk_game_setting_system {

using namespace vsl;
using namespace game::menus;
using game::scripts::bv_depth;
using game::scripts::bv_image_alpha;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;

constexpr double kDepth = -2100;
constexpr double kLastRow = 6; // the button pair
constexpr double kCursorRow = 792, kCursorDiscard = 793, kCursorApply = 795;
constexpr double kLargeDisplay = 3840;
constexpr int32_t kRows = 6;
constexpr const char* kLabels[kRows] = {"language", "volume", "vibrate", "screen", "v-sync", "default"};

enum Row { kLanguage = 0, kVolume, kVibrate, kScreen, kVsync, kDefault };

// Wraps a value over 0..count-1.
double Wrap(double v, double count) {
    if (Gt(v, count - 1)) return 0;
    if (Lt(v, 0)) return count - 1;
    return v;
}

void Rumble(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_xinput_pad_shake, self, other, Real(0), Real(1), Real(1));
}

// Step 4 and 5: the cursor over the rows and within the button pair.
void MoveCursor(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, mn_changebutton))) {
        if (Fresh(self, mi_systembutton_down_count)) {
            Add(self, mn_config_V, 1);
            PlaySound(self, other, kSoundMove);
        }
        if (Fresh(self, mi_systembutton_up_count)) {
            Add(self, mn_config_V, -1);
            PlaySound(self, other, kSoundMove);
        }
        if (Lt(N(self, mn_config_V), 0)) Put(self, mn_config_V, kLastRow);
        if (Gt(N(self, mn_config_V), kLastRow)) Put(self, mn_config_V, 0);
    }
    if (Eq(N(self, mn_config_V), kLastRow)) {
        if (Fresh(self, mi_systembutton_right_count)) Add(self, mn_config_H, 1);
        if (Fresh(self, mi_systembutton_left_count)) Add(self, mn_config_H, -1);
    }
    if (Lt(N(self, mn_config_H), 0)) Put(self, mn_config_H, 1);
    if (Gt(N(self, mn_config_H), 1)) Put(self, mn_config_H, 0);
}

// Step 6: the cursor sprite's place and picture.
void PlaceCursor(CInstance* self) {
    const double x = N(self, bv_x), y = N(self, bv_y), row = N(self, mn_config_V),
                 pair = N(self, mn_config_H);
    if (Lt(row, kLastRow)) {
        Put(self, mn_draw_x, x + 320);
        Put(self, mn_draw_y, y + 129 + 22 * row);
        Put(self, mn_draw_sprite_i, kCursorRow);
        return;
    }
    Put(self, mn_draw_x, x + 377 + 129 * pair);
    Put(self, mn_draw_y, y + 337);
    Put(self, mn_draw_sprite_i, Eq(pair, 1) ? kCursorApply : kCursorDiscard);
}

// Step 7: a confirm press on a row starts editing it, once every button has
// been released since the last edit ended.
void EnterEdit(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, mn_changebutton))) return;
    if (!Truthy(GetOf(self, obj_input_task, mi_press_any_button)) && Truthy(Get(self, mn_config_out)))
        Put(self, mn_config_out, 0);
    if (Fresh(self, mi_systembutton05_count) && Lt(N(self, mn_config_V), kLastRow) &&
        !Truthy(Get(self, mn_config_out))) {
        PlaySound(self, other, kSoundConfirm);
        Put(self, mn_changebutton, 1);
        Take(mi_systembutton05_count);
    }
}

void Pulse(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, mn_changebutton))) {
        Put(self, bv_image_alpha, 1);
        return;
    }
    Add(self, mn_config_alpha, 0.2);
    Put(self, bv_image_alpha,
        0.5 + 0.5 * Num(Call(self, other, game::scripts::fn_sin, Get(self, mn_config_alpha))));
}

// Step 9: the button pair. Apply commits the copies, writes "config.ini"
// and re-reads every kept text in the new language; discard puts the
// window back as it was.
void Leave(CInstance* self, CInstance* other) {
    if (!(Fresh(self, mi_systembutton05_count) && Eq(N(self, mn_config_V), kLastRow))) return;
    Take(mi_systembutton05_count);
    TellOpener(self, mo_setting_back);
    if (Eq(N(self, mn_config_H), 1)) {
        SetGlobal(mg_sound, Get(self, mn_volume_temp));
        SetGlobal(mg_language, Get(self, mn_language_temp));
        SetGlobal(mg_vibrate, Get(self, mn_vibrate_temp));
        SetGlobal(mg_txt, game::ArrayLiteral({Real(0)}));
        game::RunScript(vsl_Script_load_text, self, other);
        PlaySound(self, other, kSoundConfirm);
        RereadTexts(self, other);
    } else {
        PlaySound(self, other, kSoundBack);
        SetGlobal(mg_screen_num, Get(self, mn_screen_temp));
        SetGlobal(mg_vsync, Get(self, mn_vsync_temp));
        Put(self, mn_window_change, 1);
    }
    Call(self, other, mf_audio_master_gain, Real(G(mg_sound) * 0.01));
    Put(self, mn_setting_out, 1);
}

// The volume row: a press moves one at once; held, it moves again on the
// 15th step and then every step.
void HoldVolume(CInstance* self) {
    const bool right = Truthy(GetOf(self, obj_input_task, mi_systembutton_right));
    const bool left = Truthy(GetOf(self, obj_input_task, mi_systembutton_left));
    if (right) {
        if (Lt(N(self, mn_volume_keypress), 0)) Put(self, mn_volume_keypress, 0);
        Add(self, mn_volume_keypress, 1);
    }
    if (left) {
        if (Gt(N(self, mn_volume_keypress), 0)) Put(self, mn_volume_keypress, 0);
        Add(self, mn_volume_keypress, -1);
    }
    const double press = N(self, mn_volume_keypress);
    if (Eq(press, 1) || Eq(press, 15)) Add(self, mn_volume_temp, 1);
    if (Ge(N(self, mn_volume_keypress), 15)) Put(self, mn_volume_keypress, 14);
    if (Eq(press, -1) || Eq(press, -15)) Add(self, mn_volume_temp, -1);
    if (Le(N(self, mn_volume_keypress), -15)) Put(self, mn_volume_keypress, -14);
    if (!right && !left) Put(self, mn_volume_keypress, 0);
    if (Ge(N(self, mn_volume_temp), 100)) Put(self, mn_volume_temp, 100);
    if (Le(N(self, mn_volume_temp), 0)) Put(self, mn_volume_temp, 0);
}

// The screen row without a display for the two largest sizes: they are
// stepped over, so 3 (kept from another display) leaves to 2 and 4 to 5.
void ScreenBounds(CInstance* self) {
    double n = G(mg_screen_num);
    if (Eq(N(self, mn_space_4k), 0)) {
        if (Eq(n, 3))
            n = 5;
        else if (Eq(n, 4))
            n = 2;
    }
    PutGlobal(mg_screen_num, Wrap(n, game::ArrayLength(GetGlobal(mg_screen))));
}

// Step 11: the row under the cursor edited.
void Edit(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, mn_changebutton))) return;
    const int32_t row = static_cast<int32_t>(N(self, mn_config_V));
    const bool right = Fresh(self, mi_systembutton_right_count),
               left = Fresh(self, mi_systembutton_left_count);
    const auto step = [&](const VarCell& v, double count, bool global) {
        const auto get = [&] { return global ? G(v) : N(self, v); };
        const auto put = [&](double x) { global ? PutGlobal(v, x) : Put(self, v, x); };
        if (right) put(get() + 1);
        if (left) put(get() - 1);
        put(Wrap(get(), count));
    };
    switch (row) {
    case kLanguage:
        step(mn_language_temp, game::ArrayLength(GetGlobal(mg_lang)), false);
        break;
    case kVolume:
        HoldVolume(self);
        break;
    case kVibrate:
        if (right) {
            Add(self, mn_vibrate_temp, 1);
            if (Eq(N(self, mn_vibrate_temp), 1)) Rumble(self, other);
        }
        if (left) {
            Add(self, mn_vibrate_temp, -1);
            if (Eq(N(self, mn_vibrate_temp), -1)) Rumble(self, other);
        }
        Put(self, mn_vibrate_temp, Wrap(N(self, mn_vibrate_temp), 2));
        break;
    case kScreen:
        if (right) PutGlobal(mg_screen_num, G(mg_screen_num) + 1);
        if (left) PutGlobal(mg_screen_num, G(mg_screen_num) - 1);
        if (right || left) {
            Put(self, mn_window_change, 1);
            ScreenBounds(self);
        }
        break;
    case kVsync:
        step(mg_vsync, 2, true);
        break;
    case kDefault:
        step(mn_default_temp, 2, false);
        break;
    default:
        break;
    }
    if (row != kDefault) Put(self, mn_default_temp, 0);
    if (!Fresh(self, mi_systembutton05_count)) return;
    Put(self, mn_changebutton, 0);
    Put(self, mn_config_out, 1);
    if (row == kVsync) {
        Put(self, mn_window_change, 1);
        if (Eq(G(mg_vsync), 0)) PutGlobal(mg_screen_num, 0);
    }
    if (row == kDefault && Eq(N(self, mn_default_temp), 1)) {
        PutGlobal(mg_screen_num, 2);
        PutGlobal(mg_vsync, 0);
        Put(self, mn_volume_temp, 50);
        Put(self, mn_vibrate_temp, 1);
        Put(self, mn_window_change, 1);
        Set(self, mn_language_temp, game::RunScript(vsl_Script_default_language, self, other, Real(0)));
    }
}

} // namespace kk_game_setting_system

// The copies of the settings, the labels in the language of the moment, and
// whether the display is large enough for the two largest window sizes.
void vsl_Object_game_setting_system_Create_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_game_setting_system_Create_0");
    using namespace kk_game_setting_system;
    for (const game::Var* v : {&mn_config_V, &mn_config_H, &mn_changebutton, &mn_config_alpha, &mn_config_out,
                               &mn_destroy, &mn_setting_out, &mn_volume_keypress, &mn_default_temp,
                               &mn_draw_x, &mn_draw_y, &mn_anim, &mn_window_change})
        Put(self, *v, 0);
    Set(self, mn_language_temp, GetGlobal(mg_language));
    Set(self, mn_volume_temp, GetGlobal(mg_sound));
    Set(self, mn_vibrate_temp, GetGlobal(mg_vibrate));
    Set(self, mn_screen_temp, GetGlobal(mg_screen_num));
    Set(self, mn_vsync_temp, GetGlobal(mg_vsync));
    Put(self, mn_draw_sprite_i, kCursorRow);
    Set(self, mn_window_x_temp, Call(self, other, mf_window_get_width));
    Set(self, mn_window_y_temp, Call(self, other, mf_window_get_height));
    Put(self, mn_space_4k, Ge(Num(Call(self, other, mf_display_get_width)), kLargeDisplay) ? 20 : 0);
    Set(self, mn_settingname,
        game::ArrayLiteral({Text(kLabels[0]), Text(kLabels[1]), Text(kLabels[2]), Text(kLabels[3]),
                            Text(kLabels[4]), Text(kLabels[5])}));
    const double f = FindLine(self, other, "+setting00");
    if (Gt(f, 0))
        for (int32_t i = 0; i < kRows; ++i)
            Set(self, mn_settingname, TextLine(f + 1 + i), i);
    Put(self, mn_config_txt, FindLine(self, other, "+config00"));
    Put(self, bv_depth, kDepth);
}

// The menu's frame: follow the view, hear the edited volume, move, edit,
// leave, and apply a window change.
void vsl_Object_game_setting_system_Step_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_game_setting_system_Step_0");
    using namespace kk_game_setting_system;
    Put(self, bv_x, ViewX(self, other));
    Put(self, bv_y, ViewY(self, other));
    if (Truthy(Get(self, mn_destroy))) Call(self, other, game::scripts::fn_instance_destroy);
    if (Truthy(Get(self, mn_setting_out))) return;
    Call(self, other, mf_audio_master_gain, Real(N(self, mn_volume_temp) * 0.01));
    MoveCursor(self, other);
    PlaceCursor(self);
    EnterEdit(self, other);
    Pulse(self, other);
    Leave(self, other);
    Add(self, mn_anim, 1);
    Edit(self, other);
    game::RunScript(vsl_Script_screen_resolution, self, other);
}

// Only the inherited event.
void vsl_Object_game_setting_system_PreCreate_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_game_setting_system_PreCreate_0");
    using namespace kk_game_setting_system;
    Inherited(self, other);
}
