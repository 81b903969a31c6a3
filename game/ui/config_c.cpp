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

namespace kk_config_c {

using namespace vsl;
using namespace game::menus;
using game::scripts::bv_depth;
using game::scripts::bv_image_alpha;
using game::scripts::bv_image_blend;
using game::scripts::bv_image_index;
using game::scripts::bv_sprite_index;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;

constexpr double kDepth = -2100;
constexpr double kExitRow = 13;
constexpr double kSkippedConsoleRow = 3;
constexpr double kCursorRow = 792;
constexpr double kCursorExit = 793, kCursorSave = 795;
constexpr double kChineseExit = 794, kChineseSave = 796;

bool Console() {
    return Eq(G(mg_OS), kConsoleOS);
}

// Steps 2 to 5: rows up and down (not in change mode), the wrap, and the
// two buttons of the exit row.
void Move(CInstance* self, CInstance* other) {
    const bool changing = Truthy(Get(self, mn_changebutton));
    if (Fresh(self, mi_systembutton_down_count) && !changing) {
        Add(self, mn_config_V, 1);
        if (Console() && Eq(N(self, mn_config_V), kSkippedConsoleRow)) Put(self, mn_config_V, 4);
        PlaySound(self, other, kSoundMove);
    }
    if (Fresh(self, mi_systembutton_up_count) && !changing) {
        Add(self, mn_config_V, -1);
        if (Console() && Eq(N(self, mn_config_V), kSkippedConsoleRow)) Put(self, mn_config_V, 2);
        PlaySound(self, other, kSoundMove);
    }
    if (Lt(N(self, mn_config_V), 0)) Put(self, mn_config_V, kExitRow);
    if (Gt(N(self, mn_config_V), kExitRow)) Put(self, mn_config_V, 0);
    if (Eq(N(self, mn_config_V), kExitRow) && Fresh(self, mi_systembutton_right_count))
        Add(self, mn_config_H, 1);
    if (Eq(N(self, mn_config_V), kExitRow) && Fresh(self, mi_systembutton_left_count))
        Add(self, mn_config_H, -1);
    if (Lt(N(self, mn_config_H), 0)) Put(self, mn_config_H, 1);
    if (Gt(N(self, mn_config_H), 1)) Put(self, mn_config_H, 0);
}

// Steps 6 and 7: the cursor's offset from the view corner and its picture.
void Place(CInstance* self) {
    const double row = N(self, mn_config_V), pair = N(self, mn_config_H);
    if (Exists(self, obj_config_system) && Lt(row, kExitRow)) {
        Put(self, bv_y, game::scripts::NumOf(self, obj_config_system, bv_y) - 180 + 22 * row + 52);
        Put(self, bv_x, game::scripts::NumOf(self, obj_config_system, bv_x));
    }
    if (Eq(row, kExitRow)) {
        Put(self, bv_y, game::scripts::NumOf(self, obj_config_system, bv_y) + 157);
        Put(self, bv_x, game::scripts::NumOf(self, obj_config_system, bv_x) + 129 * pair + 57);
    }
    if (Lt(row, kExitRow)) {
        Put(self, bv_sprite_index, kCursorRow);
        return;
    }
    const bool china = Truthy(GetGlobal(mg_steam_china)), save = Eq(pair, 1);
    Put(self, bv_sprite_index,
        china ? (save ? kChineseSave : kChineseExit) : (save ? kCursorSave : kCursorExit));
}

// Step 11: the exit row confirmed. Save-and-exit asks the input manager to
// keep the edited bindings (and, on the console, commits the edited
// settings); exit keeps the live ones.
void Close(CInstance* self, CInstance* other) {
    TellOpener(self, mo_config_back);
    if (Eq(N(self, mn_config_H), 1)) {
        SetOf(obj_input_task, mi_save_layout, Real(1));
        if (Console()) {
            SetGlobal(mg_sound, Get(self, mn_volume_temp));
            SetGlobal(mg_language, Get(self, mn_language_temp));
            SetGlobal(mg_vibrate, Get(self, mn_vibrate_temp));
            SetGlobal(mg_txt, game::ArrayLiteral({Real(0)}));
            game::RunScript(vsl_Script_load_text, self, other);
            Call(self, other, mf_switch_save_data_commit);
        }
        PlaySound(self, other, kSoundConfirm);
    } else {
        PlaySound(self, other, kSoundBack);
    }
    if (Console()) Call(self, other, mf_audio_master_gain, Real(G(mg_sound) * 0.01));
    Call(self, other, game::scripts::fn_instance_destroy);
}

} // namespace kk_config_c

// The cursor on the first row, the console's settings copied for editing.
void vsl_Object_config_c_Create_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_config_c_Create_0");
    using namespace kk_config_c;
    for (const game::Var* v : {&mn_config_V, &mn_config_H, &mn_changebutton, &mn_config_alpha, &mn_config_out,
                               &mn_volume_keypress})
        Put(self, *v, 0);
    Set(self, mn_language_temp, GetGlobal(mg_language));
    Set(self, mn_volume_temp, GetGlobal(mg_sound));
    Set(self, mn_vibrate_temp, GetGlobal(mg_vibrate));
    Put(self, bv_depth, kDepth);
}

// The cursor's frame: move, place, enter change mode, pulse, close.
void vsl_Object_config_c_Step_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_config_c_Step_0");
    using namespace kk_config_c;
    if (Console()) Call(self, other, mf_audio_master_gain, Real(N(self, mn_volume_temp) * 0.01));
    Move(self, other);
    Place(self);
    if (!Truthy(GetOf(self, obj_input_task, mi_press_any_button)) && Truthy(Get(self, mn_config_out)))
        Put(self, mn_config_out, 0);
    const bool confirm = Fresh(self, mi_systembutton05_count);
    if (confirm && Lt(N(self, mn_config_V), kExitRow) && !Truthy(Get(self, mn_config_out))) {
        PlaySound(self, other, kSoundConfirm);
        Put(self, mn_changebutton, 1);
    }
    if (Truthy(Get(self, mn_changebutton))) {
        Add(self, mn_config_alpha, 0.2);
        Put(self, bv_image_alpha,
            0.5 + Num(Call(self, other, game::scripts::fn_sin, Get(self, mn_config_alpha))) * 0.5);
    } else {
        Put(self, bv_image_alpha, 1);
    }
    if (confirm && Eq(N(self, mn_config_V), kExitRow)) Close(self, other);
}

// The cursor at its offset from the view corner.
void vsl_Object_config_c_Draw_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_config_c_Draw_0");
    using namespace kk_config_c;
    Call(self, other, game::scripts::fn_draw_sprite_ext, Get(self, bv_sprite_index),
         Get(self, bv_image_index), Real(ViewX(self, other) + N(self, bv_x)),
         Real(ViewY(self, other) + N(self, bv_y)), Real(1), Real(1), Real(0), Get(self, bv_image_blend),
         Get(self, bv_image_alpha));
}

// Nothing: the input manager draws the menu's texts.
void vsl_Object_config_c_Draw_74(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_config_c_Draw_74");
}

// Only the inherited event.
void vsl_Object_config_c_PreCreate_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_config_c_PreCreate_0");
    kk_config_c::Inherited(self, other);
}
