// The cells and small helpers of the game's script library, which every
// other library includes: the cells of the script folder and of the
// platform objects that live beside it, the names several libraries share
// (declared once here, so that the files of one unity batch never declare
// a name twice), and the game-wide helpers (the runtime's comparisons,
// instance ids, the existence tests).
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::scripts {

// --- built-in variables ------------------------------------------------------------
extern game::BuiltinVar bv_x, bv_y, bv_id, bv_object_index, bv_depth;
extern game::BuiltinVar bv_image_speed, bv_image_index, bv_image_number, bv_image_angle;
extern game::BuiltinVar bv_image_xscale, bv_image_yscale, bv_image_blend, bv_image_alpha;
extern game::BuiltinVar bv_sprite_index, bv_sprite_xoffset, bv_sprite_yoffset, bv_sprite_width,
    bv_sprite_height;
extern game::BuiltinVar bv_bbox_left, bv_bbox_top, bv_bbox_right, bv_bbox_bottom, bv_view_camera;

// --- built-ins -----------------------------------------------------------------------
extern game::Builtin fn_collision_point, fn_collision_rectangle, fn_collision_circle, fn_collision_line;
extern game::Builtin fn_ds_list_create, fn_ds_list_add, fn_ds_list_destroy, fn_ds_list_size,
    fn_ds_list_find_value, fn_ds_list_insert;
extern game::Builtin fn_instance_exists, fn_instance_create_depth, fn_instance_destroy, fn_instance_find,
    fn_instance_number;
extern game::Builtin fn_variable_instance_exists, fn_variable_instance_get, fn_variable_instance_set;
extern game::Builtin fn_object_get_name, fn_asset_get_index;
extern game::Builtin fn_string_copy, fn_string_length, fn_string_pos, fn_string_digits, fn_string_delete,
    fn_string_insert, fn_real, fn_string;
extern game::Builtin fn_camera_get_view_x, fn_camera_get_view_y;
extern game::Builtin fn_point_direction, fn_arctan2, fn_sin, fn_cos, fn_round, fn_random_range;
extern game::Builtin fn_show_debug_message, fn_make_colour_rgb, fn_room_goto_next;
extern game::Builtin fn_array_length_1d, fn_array_height_2d, fn_array_length_2d;
extern game::Builtin fn_tilemap_get_at_pixel, fn_layer_tilemap_get_id;

extern game::Builtin fn_draw_sprite, fn_draw_sprite_ext, fn_draw_sprite_part_ext, fn_sprite_get_width,
    fn_sprite_get_height;
// Called through e.callIfPresent until the runner registers sounds.
extern game::Builtin fn_audio_play_sound;

// --- game variables ------------------------------------------------------------------
extern game::Var collision_Tiles, collision_temp, collision_array, collision_on, bounding_arrow_on;
extern game::Var down_through, platform_move, x_move, y_move;
extern game::Var pause_, pauseon, resume, imgsp, imgsp2, slow, slow_speed;
extern game::Var vertical_shake, _x;
// The effect drawer's ten parallel lists, which onetime_sprite fills.
extern game::Var draw_listx, draw_listy, draw_lists, draw_listi, draw_listc, draw_listxs, draw_listys,
    draw_listro, draw_listco, draw_listal;

// --- names several libraries share ----------------------------------------------------
// Built-in variables.
extern game::BuiltinVar bv_instance_count, bv_instance_id, bv_room, bv_view_surface_id;
// Drawing: shapes, text, sprites, blending and shaders.
extern game::Builtin fn_draw_circle, fn_draw_clear_alpha, fn_draw_line, fn_draw_line_width, fn_draw_rectangle,
    fn_draw_self, fn_draw_set_alpha, fn_draw_set_colour, fn_draw_set_font, fn_draw_set_halign,
    fn_draw_sprite_part, fn_draw_sprite_pos, fn_draw_text, fn_draw_text_ext_transformed,
    fn_draw_text_transformed, fn_gpu_set_blendmode, fn_gpu_set_blendmode_ext, fn_gpu_set_fog, fn_shader_reset,
    fn_shader_set, fn_sprite_exists, fn_sprite_get_number;
// Surfaces.
extern game::Builtin fn_draw_surface, fn_draw_surface_ext, fn_draw_surface_part, fn_draw_surface_part_ext,
    fn_surface_create, fn_surface_exists, fn_surface_free, fn_surface_reset_target, fn_surface_set_target;
// Texts.
extern game::Builtin fn_string_char_at, fn_string_count, fn_string_height, fn_string_replace, fn_string_width;
// Numbers and arrays.
extern game::Builtin fn_abs, fn_ceil, fn_floor, fn_min, fn_point_distance, fn_array_create;
// Rooms, layers, the camera and the window.
extern game::Builtin fn_room_goto, fn_layer_get_id, fn_layer_set_visible, fn_layer_x, fn_layer_y,
    fn_camera_set_view_pos, fn_window_get_height, fn_window_get_width;
// Sound, the settings file and events.
extern game::Builtin fn_audio_master_gain, fn_ini_close, fn_ini_open, fn_ini_read_real, fn_event_inherited;
// Game variables, in alphabetical order.
extern game::Var OS, afterarray_x, afterarray_y, alpha, alpha_rot, anim, anim_count, anim_end, anim_frame_con,
    anim_point, anim_speed, animbool, animchan, animloop, arc_point_x, arc_point_y, atk_plus, atk_power,
    attack, attack_anim, attack_count, attack_hit00, attack_interval, attack_on, attri_array, attribute,
    audio_03_overlap, bigattack_mode, blackfade, blacksolid_item, bomb_count, bomb_count2, boss_mode,
    bow_array, bow_atk, button, button05_count, button_down_count, button_up_count, bw_atk, bw_num, bw_speed,
    camera_vs, capture_s, cate, color, config, config_back, configcount, count, counter_img, counter_val,
    crouchdown, damage_flash, damage_type, des, des_anim, des_count, destination_dir, destroy, dice_D, dice_E,
    dir, display_text, dmage_shockwave, done, down_mode, draw_on, drill_ring, drop, effect_count, end_count,
    end_ob, end_x, end_y, enemy_hp, enemy_hp_red, enemy_hp_temp, equip_B_done, equip_C_done, ex_color,
    ex_mode, exaction, exitem_A, exitem_B, exp_list, experience, extra_array_B, extra_array_C, extra_equip_B,
    extra_equip_C, extra_font, extra_round_D, extra_round_E, feed_out_mode, first_color, first_on,
    flash_count, flash_effect, font, font0x, font3, font5x, font7, format_temp, front_mode,
    gauge_color_change, gauge_off, gold, goto_room, graphic_level, gravity_C, gravity_X, ground_D,
    gui_surface, hit_count, hp, hpup, huwahuwa_round, huwahuwa_span, i_angle, i_speed, ignore_A, image_dir,
    inst_b, instant_item, instant_item_get, interval, interval_count, invincible, is_big, item_close,
    item_get, item_get_count, item_number, item_sirial, ivent_action, ivent_bool00a, ivent_bool00b,
    ivent_bool01a, ivent_bool01b, ivent_bool01c, ivent_bool01d, ivent_bool02a, ivent_bool03a, ivent_bool04a,
    ivent_bool14a, ivent_bool14b, ivent_bool14c, ivent_bool17a, ivent_bool17b, ivent_bool17c, ivent_bool24a,
    ivent_bool24b, ivent_gim, jump_mode, key, keychar, keyname, language, life, life_alpha, line_count,
    loop_audio_03, loop_audio_1006, loop_audio_15, loop_audio_16, loop_audio_40, maguma_on, make_colors,
    manual, map_point_x, map_point_y, map_string, map_string_temp, mapchange_pos, master_ob, message_count,
    move_count, move_dir, move_dis_x, move_dis_y, move_speed, move_y, mp, mpup, music_play, noiz_mode,
    not_damage_counter, not_loop, not_stop, notdestroy, notsave, notsave2, oben_wake, out_count, out_end,
    outline, outline_true, outpause, outpause_count, pause_count, pause_ivent_count, pause_shift, player_dir,
    player_level, player_surface, pnx, quit_mode, recovery_hp_color, recovery_mp_color, return_mode,
    room_count, rope_array, rot, rot_angle, rot_count, rot_dir, run, save_temp, savenumber, scale, screen_num,
    scroll_mode, scroll_surf, scroll_surf2, scroll_x, second_color, serial_number, set_dir, set_index,
    set_speed, set_speed_down, setting_back, shake_count, shockwave_count, size, skill, skill_press,
    skill_stop, skill_total, skilluse, skip_on, sliding, sound, sprite_anim, sprite_num, stage_start_x,
    stage_start_y, start_x, start_y, status_span, steam_china, stop, stringserial_H, suimen_power, sw_atk,
    sw_num, sw_pose, sw_reach, sw_speed, sword_array, systembutton02, systembutton05_count,
    systembutton06_count, systembutton_down, systembutton_down_count, systembutton_left,
    systembutton_left_count, systembutton_right, systembutton_right_count, systembutton_up,
    systembutton_up_count, tap_count, temp_anim, temp_x, temp_y, texton, throw_image, throw_mode,
    total_font_alpha, txt, txt_kougeki, txt_menu, txt_rensya, txt_setsumei, ui_off, v_button07, v_button_left,
    v_button_right, v_scrollx, velocity_A, velocity_C, velocity_X, vibrate, vsync, wake_count, wake_interval,
    wake_rot_angle, wake_speed, wall_mode, warp_alpha, watar_in, wave_scale, window_alpha, window_off,
    x_array, x_pos, x_span, x_velo, xinput, xpos, xscale, xx, y_array, y_dis, y_set_bottom, y_span, y_velo,
    ypos, yscale, yugami_alpha, yugami_array, yugami_array_r, yugami_array_x, yugami_count, yugami_create,
    yugami_interval, yy;

// --- helpers -------------------------------------------------------------------------
constexpr int32_t kAll = -3;
constexpr int32_t kNoOne = -4;

// The runtime's comparison of two reals: within the epsilon they are equal,
// and two equal infinities are equal. These take numbers the game holds as
// reals (read through Num); a value of another kind (an int32 a built-in
// gives, a text) is compared as a value, through Compare of the code layer.
inline int32_t Cmp(double a, double b) {
    return Real_Compare(a, b, Math_GetEpsilon());
}
inline bool Ge(double a, double b) {
    return Cmp(a, b) >= 0;
}
inline bool Le(double a, double b) {
    return Cmp(a, b) <= 0;
}
inline bool Lt(double a, double b) {
    return Cmp(a, b) < 0;
}
inline bool Gt(double a, double b) {
    return Cmp(a, b) > 0;
}
inline bool Eq(double a, double b) {
    return Cmp(a, b) == 0;
}

inline double Num(const ScriptValue& v) {
    return ScriptValue_ToReal(&v);
}
// An instance id out of a value that holds one (a number or the instance).
int32_t IdOf(const ScriptValue& v);
// Element i of an array value (read from a copy of the value).
ScriptValue ElementOf(const ScriptValue& array, int32_t i);

// Reads and writes of another instance's variables by id or object index.
inline double NumOf(CInstance* self, int32_t target, const VarCell& var) {
    Ev e(self, nullptr);
    return e.of(target)[var];
}
inline double NumGlobal(const VarCell& var) {
    return Num(vsl::GetGlobal(var));
}
inline double NumSelf(CInstance* self, const VarCell& var) {
    return Num(vsl::Get(self, var));
}
// variable_instance_exists(target, name).
bool HasVariable(CInstance* self, int32_t target, const char* name);
bool Exists(CInstance* self, int32_t target);
void DebugLine(Ev& e, const ScriptValue& text);
template <typename T, std::enable_if_t<vsl::kIsNumber<T>, int> = 0> void DebugLine(Ev& e, T number) {
    Ev(e.self, nullptr).call(fn_show_debug_message, number);
}
// audio_play_sound(sound, 10, false): a sound at the game's one priority,
// through e.callIfPresent until the runner registers sounds.
void PlaySound(const Ev& e, double sound);
// One variable and the number it starts with.
struct VarStart {
    const VarCell& var;
    double value;
};
// Writes each variable of self its number, in the list's order: a run of
// plain starting values, as a Create writes them.
void SetVars(Ev& e, std::initializer_list<VarStart> starts);
// The runtime's rounding (half to even).
double RoundHalfEven(double x);

} // namespace game::scripts
