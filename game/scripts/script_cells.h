// The cells and small helpers shared by the game's script library and the
// platform objects that live beside it. One set of cells for the whole
// folder: files of one unity batch must not declare the same names twice.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Files/Code/Code_Game.h"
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
// Called through game::CallIfPresent until the runner registers sounds.
extern game::Builtin fn_audio_play_sound;

// --- game variables ------------------------------------------------------------------
extern game::Var collision_Tiles, collision_temp, collision_array, collision_on, bounding_arrow_on;
extern game::Var down_through, platform_move, x_move, y_move;
extern game::Var pause_, pauseon, resume, imgsp, imgsp2, slow, slow_speed;
extern game::Var vertical_shake, _x;
// The effect drawer's ten parallel lists, which onetime_sprite fills.
extern game::Var draw_listx, draw_listy, draw_lists, draw_listi, draw_listc, draw_listxs,
    draw_listys, draw_listro, draw_listco, draw_listal;

// --- helpers -------------------------------------------------------------------------
constexpr int32_t kAll = -3;
constexpr int32_t kNoOne = -4;

// The runtime's comparison of two reals: within the epsilon they are equal.
inline int32_t Cmp(double a, double b) {
    const double d = a - b;
    if (std::fabs(d) <= Math_GetEpsilon()) return 0;
    return d < 0 ? -1 : 1;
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
// The runtime's rounding (half to even) and its sine and cosine.
double RoundHalfEven(double x);

} // namespace game::scripts
