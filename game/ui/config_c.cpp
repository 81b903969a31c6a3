// config_c, the key-configuration menu's cursor and state: fourteen rows
// (thirteen bindings, then the exit row with its exit and save-and-exit
// buttons), change mode on a row, and the close. The input manager does
// the rebinding itself while `changebutton` is set and ends change mode;
// on the console build the first three rows edit language, volume and
// vibration instead, and the row of the left key is stepped over.
//
// Must stay true: the cursor ends itself in the step of the close, after
// telling its opener; the panel `config_system` outlives it.
#include <cmath>

#include "game/system/game_values.h"
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::config_c {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kDepth = -2100;
constexpr double kExitRow = 13;
constexpr double kSkippedConsoleRow = 3;
constexpr double kCursorRow = 792;
constexpr double kCursorExit = 793, kCursorSave = 795;
constexpr double kChineseExit = 794, kChineseSave = 796;

bool Console() {
    return Eq(global[OS], kConsoleOS);
}

// Steps 2 to 5: rows up and down (not in change mode), the wrap, and the
// two buttons of the exit row.
void Move(Ev& e) {
    const bool changing = Truthy(e[changebutton]);
    if (Fresh(e, systembutton_down_count) && !changing) {
        e[config_V] += 1;
        if (Console() && Eq(e[config_V], kSkippedConsoleRow)) e[config_V] = 4;
        PlaySound(e, kSoundMove);
    }
    if (Fresh(e, systembutton_up_count) && !changing) {
        e[config_V] -= 1;
        if (Console() && Eq(e[config_V], kSkippedConsoleRow)) e[config_V] = 2;
        PlaySound(e, kSoundMove);
    }
    if (Lt(e[config_V], 0)) e[config_V] = kExitRow;
    if (Gt(e[config_V], kExitRow)) e[config_V] = 0;
    if (Eq(e[config_V], kExitRow) && Fresh(e, systembutton_right_count)) e[config_H] += 1;
    if (Eq(e[config_V], kExitRow) && Fresh(e, systembutton_left_count)) e[config_H] -= 1;
    if (Lt(e[config_H], 0)) e[config_H] = 1;
    if (Gt(e[config_H], 1)) e[config_H] = 0;
}

// Steps 6 and 7: the cursor's offset from the view corner and its picture.
void Place(Ev& e) {
    const double row = e[config_V], pair = e[config_H];
    if (Exists(e.self, obj_config_system) && Lt(row, kExitRow)) {
        e[bv_y] = e.of(obj_config_system)[bv_y] - 180 + 22 * row + 52;
        e[bv_x] = double(e.of(obj_config_system)[bv_x]);
    }
    if (Eq(row, kExitRow)) {
        e[bv_y] = e.of(obj_config_system)[bv_y] + 157;
        e[bv_x] = e.of(obj_config_system)[bv_x] + 129 * pair + 57;
    }
    if (Lt(row, kExitRow)) {
        e[bv_sprite_index] = kCursorRow;
        return;
    }
    const bool china = Truthy(global[steam_china]), save = Eq(pair, 1);
    e[bv_sprite_index] = china ? (save ? kChineseSave : kChineseExit) : (save ? kCursorSave : kCursorExit);
}

// Step 11: the exit row confirmed. Save-and-exit asks the input manager to
// keep the edited bindings (and, on the console, commits the edited
// settings); exit keeps the live ones.
void Close(Ev& e) {
    TellOpener(e, config_back);
    if (Eq(e[config_H], 1)) {
        e.of(obj_input_task)[save_layout] = 1;
        if (Console()) {
            global[sound] = e[volume_temp];
            global[language] = e[language_temp];
            global[vibrate] = e[vibrate_temp];
            global[txt] = game::ArrayLiteral({0});
            e.script(vsl_Script_load_text);
            e.call(fn_switch_save_data_commit);
        }
        PlaySound(e, kSoundConfirm);
    } else {
        PlaySound(e, kSoundBack);
    }
    if (Console()) e.call(fn_audio_master_gain, global[sound] * 0.01);
    e.call(game::scripts::fn_instance_destroy);
}

// The cursor on the first row, the console's settings copied for editing.
extern "C" void vsl_Object_config_c_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v :
         {&config_V, &config_H, &changebutton, &config_alpha, &config_out, &volume_keypress})
        e[*v] = 0;
    e[language_temp] = global[language];
    e[volume_temp] = global[sound];
    e[vibrate_temp] = global[vibrate];
    e[bv_depth] = kDepth;
}

// The cursor's frame: move, place, enter change mode, pulse, close.
extern "C" void vsl_Object_config_c_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Console()) e.call(fn_audio_master_gain, e[volume_temp] * 0.01);
    Move(e);
    Place(e);
    if (!e.of(obj_input_task)[press_any_button] && e[config_out]) e[config_out] = 0;
    const bool confirm = Fresh(e, systembutton05_count);
    if (confirm && Lt(e[config_V], kExitRow) && !e[config_out]) {
        PlaySound(e, kSoundConfirm);
        e[changebutton] = 1;
    }
    if (e[changebutton]) {
        e[config_alpha] += 0.2;
        e[bv_image_alpha] = 0.5 + Num(e.call(game::scripts::fn_sin, e[config_alpha])) * 0.5;
    } else {
        e[bv_image_alpha] = 1;
    }
    if (confirm && Eq(e[config_V], kExitRow)) Close(e);
}

// The cursor at its offset from the view corner.
extern "C" void vsl_Object_config_c_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(game::scripts::fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], ViewX(e) + e[bv_x],
           ViewY(e) + e[bv_y], 1, 1, 0, e[bv_image_blend], e[bv_image_alpha]);
}

// Nothing: the input manager draws the menu's texts.
extern "C" void vsl_Object_config_c_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(config_c, PreCreate_0, Inherited(e))

} // namespace game::ui::config_c
