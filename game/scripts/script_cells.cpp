// The cells and helpers of the script library (see script_cells.h).
#include "game/scripts/script_cells.h"

#include <cstring>

#include "Files/Code/Code_Builtin.h"
#include "Files/Code/Code_Function.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"

namespace game::scripts {

game::BuiltinVar bv_x("x"), bv_y("y"), bv_id("id"), bv_object_index("object_index"), bv_depth("depth");
game::BuiltinVar bv_image_speed("image_speed"), bv_image_index("image_index"),
    bv_image_number("image_number"), bv_image_angle("image_angle");
game::BuiltinVar bv_image_xscale("image_xscale"), bv_image_yscale("image_yscale"),
    bv_image_blend("image_blend"), bv_image_alpha("image_alpha");
game::BuiltinVar bv_sprite_index("sprite_index"), bv_sprite_xoffset("sprite_xoffset"),
    bv_sprite_yoffset("sprite_yoffset"), bv_sprite_width("sprite_width"), bv_sprite_height("sprite_height");
game::BuiltinVar bv_bbox_left("bbox_left"), bv_bbox_top("bbox_top"), bv_bbox_right("bbox_right"),
    bv_bbox_bottom("bbox_bottom"), bv_view_camera("view_camera");

game::Builtin fn_collision_point("collision_point"), fn_collision_rectangle("collision_rectangle"),
    fn_collision_circle("collision_circle"), fn_collision_line("collision_line");
game::Builtin fn_ds_list_create("ds_list_create"), fn_ds_list_add("ds_list_add"),
    fn_ds_list_destroy("ds_list_destroy"), fn_ds_list_size("ds_list_size"),
    fn_ds_list_find_value("ds_list_find_value"), fn_ds_list_insert("ds_list_insert");
game::Builtin fn_instance_exists("instance_exists"), fn_instance_create_depth("instance_create_depth"),
    fn_instance_destroy("instance_destroy"), fn_instance_find("instance_find"),
    fn_instance_number("instance_number");
game::Builtin fn_variable_instance_exists("variable_instance_exists"),
    fn_variable_instance_get("variable_instance_get"), fn_variable_instance_set("variable_instance_set");
game::Builtin fn_object_get_name("object_get_name"), fn_asset_get_index("asset_get_index");
game::Builtin fn_string_copy("string_copy"), fn_string_length("string_length"), fn_string_pos("string_pos"),
    fn_string_digits("string_digits"), fn_string_delete("string_delete"), fn_string_insert("string_insert"),
    fn_real("real"), fn_string("string");
game::Builtin fn_camera_get_view_x("camera_get_view_x"), fn_camera_get_view_y("camera_get_view_y");
game::Builtin fn_point_direction("point_direction"), fn_arctan2("arctan2"), fn_sin("sin"), fn_cos("cos"),
    fn_round("round"), fn_random_range("random_range");
game::Builtin fn_show_debug_message("show_debug_message"), fn_make_colour_rgb("make_colour_rgb"),
    fn_room_goto_next("room_goto_next");
game::Builtin fn_array_length_1d("array_length_1d"), fn_array_height_2d("array_height_2d"),
    fn_array_length_2d("array_length_2d");
game::Builtin fn_tilemap_get_at_pixel("tilemap_get_at_pixel"),
    fn_layer_tilemap_get_id("layer_tilemap_get_id");
game::Builtin fn_draw_sprite("draw_sprite"), fn_draw_sprite_ext("draw_sprite_ext"),
    fn_draw_sprite_part_ext("draw_sprite_part_ext"), fn_sprite_get_width("sprite_get_width"),
    fn_sprite_get_height("sprite_get_height"), fn_audio_play_sound("audio_play_sound");

game::Var collision_Tiles("collision_Tiles"), collision_temp("collision_temp"),
    collision_array("collision_array"), collision_on("collision_on"),
    bounding_arrow_on("bounding_arrow_on");
game::Var down_through("down_through"), platform_move("platform_move"), x_move("x_move"),
    y_move("y_move");
game::Var pause_("pause"), pauseon("pauseon"), resume("resume"), imgsp("imgsp"), imgsp2("imgsp2"),
    slow("slow"), slow_speed("slow_speed");
game::Var vertical_shake("vertical_shake"), _x("_x");
game::Var draw_listx("draw_listx"), draw_listy("draw_listy"), draw_lists("draw_lists"),
    draw_listi("draw_listi"), draw_listc("draw_listc"), draw_listxs("draw_listxs"),
    draw_listys("draw_listys"), draw_listro("draw_listro"), draw_listco("draw_listco"),
    draw_listal("draw_listal");

int32_t IdOf(const ScriptValue& v) {
    if (v.Kind() == VALUE_OBJECT && v.obj != nullptr) return static_cast<CInstance*>(v.obj)->id;
    return ScriptValue_ToInt32(&v);
}

bool HasVariable(CInstance* self, int32_t target, const char* name) {
    return vsl::Truthy(
        vsl::Call(self, nullptr, fn_variable_instance_exists, vsl::Real(target), vsl::Text(name)));
}

bool Exists(CInstance* self, int32_t target) {
    return vsl::Truthy(vsl::Call(self, nullptr, fn_instance_exists, vsl::Real(target)));
}

void DebugLine(Ev& e, const ScriptValue& text) {
    vsl::Call(e.self, nullptr, fn_show_debug_message, text);
}

double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

} // namespace game::scripts

namespace game {

double sin360(const Ev& e, double degrees) {
    return scripts::Num(e.script(vsl_Script_sin360, degrees));
}

double cos360(const Ev& e, double degrees) {
    return scripts::Num(e.script(vsl_Script_cos360, degrees));
}

double random_range(const Ev& e, double a, double b) {
    return scripts::Num(e.call(scripts::fn_random_range, a, b));
}

int32_t Ev::create(double x, double y, double depth, int32_t object) const {
    return scripts::IdOf(vsl::Call(self, other, scripts::fn_instance_create_depth, vsl::Real(x), vsl::Real(y),
                                   vsl::Real(depth), vsl::Real(object)));
}

} // namespace game
