// The cells and helpers of the pop-up panels (see popup_common.h).
#include "game/ui/popup_common.h"

#include "Platform/ScriptObjects/CInstance.h"

namespace game::ui {

game::Var pu_font("font"), pu_display_text("display_text"), pu_wake_on("wake_on"),
    pu_wake_count("wake_count"), pu_rot_count("rot_count"), pu_out_count("out_count"),
    pu_des_count("des_count"), pu_alpha("alpha"), pu_start_x("start_x"), pu_start_y("start_y"),
    pu_color("color"), pu_wake_count2("wake_count2"), pu_wake_speed("wake_speed"), pu_up_mode("up_mode"),
    pu_not_end("not_end"), pu_kazari_count("kazari_count"), pu_font_surf("font_surf"),
    pu_des_count2("des_count2"), pu_anim("anim");
game::Var pu_cate("cate"), pu_serial_number("serial_number"), pu_count("count"),
    pu_instance_array("instance_array"), pu_total_instance_count("total_instance_count"),
    pu_instance_span("instance_span");
game::Var pu_xx("xx"), pu_yy("yy"), pu_gravity_C("gravity_C"), pu_sprite_number("sprite_number"),
    pu_x_temp("x_temp"), pu_y_temp("y_temp"), pu_katamuki("katamuki"), pu_story_sprite_A("story_sprite_A"),
    pu_story_sprite_B("story_sprite_B"), pu_story_sprite_C("story_sprite_C"),
    pu_story_sprite_D("story_sprite_D"), pu_back_alpha("back_alpha"), pu_des_anim("des_anim"),
    pu_shake_count("shake_count"), pu_sprite_num("sprite_num");
game::Var pu_enemy("enemy"), pu_enemy_number("enemy_number"), pu_temp_number("temp_number"),
    pu_txt_num("txt_num"), pu_wake("wake"), pu_vision_count("vision_count"), pu_enemy_hp("enemy_hp"),
    pu_enemy_hp_red("enemy_hp_red"), pu_enemy_hp_temp("enemy_hp_temp"), pu_attri_array("attri_array"),
    pu_pause_up("pause_up"), pu_text_up("text_up"), pu_vison_pluse("vison_pluse");
game::Var pu_raster_array("raster_array"), pu_first_on("first_on"), pu_wake_loop("wake_loop"),
    pu_sprite_anim("sprite_anim"), pu_sprite_depth("sprite_depth"), pu_span("span"),
    pu_total_alpha("total_alpha"), pu_wave("wave");

game::Var puo_pause_count("pause_count"), puo_quit_mode("quit_mode"), puo_status_span("status_span"),
    puo_ignore_A("ignore_A"), puo_format_temp("format_temp"), puo_skill_stop("skill_stop"),
    puo_skill_black("skill_black"), puo_done("done"), puo_xx("xx"), puo_yy("yy");
game::Var pug_txt("txt"), pug_font0x("font0x");

game::Builtin puf_string_char_at("string_char_at"), puf_gpu_set_blendenable("gpu_set_blendenable"),
    puf_gpu_set_colorwriteenable("gpu_set_colorwriteenable"),
    puf_gpu_set_blendmode_ext("gpu_set_blendmode_ext"), puf_gpu_set_blendmode("gpu_set_blendmode"),
    puf_gpu_set_alphatestenable("gpu_set_alphatestenable"), puf_draw_surface_part("draw_surface_part"),
    puf_draw_surface_part_ext("draw_surface_part_ext"), puf_draw_line("draw_line"),
    puf_draw_self("draw_self"), puf_ceil("ceil"), puf_abs("abs");
game::BuiltinVar pub_room("room");

using namespace vsl;
using game::scripts::Num;

double PuViewX(Ev& e) {
    return Num(e.call(game::scripts::fn_camera_get_view_x, global[game::scripts::bv_view_camera][0]));
}

double PuViewY(Ev& e) {
    return Num(e.call(game::scripts::fn_camera_get_view_y, global[game::scripts::bv_view_camera][0]));
}

bool PuMenuOpen(Ev& e) {
    using game::scripts::Exists;
    if (Exists(e.self, obj_config_system) || Exists(e.self, obj_manual_launcher) ||
        Exists(e.self, obj_manual_ob) || Exists(e.self, obj_game_setting_system))
        return true;
    return Exists(e.self, obj_scroll) && e.of(obj_scroll)[puo_quit_mode];
}

double PuWholeNumber(Ev& e, const ScriptValue& text) {
    return Num(e.script(vsl_Script_string_to_round, text));
}

ScriptValue PuTextLine(double index) {
    return GetGlobal(pug_txt, static_cast<int32_t>(index));
}

void PuSpritePart(Ev& e, double sprite, double frame, double left, double top, double width, double height,
                  double x, double y, double xscale, double yscale, double colour, double alpha) {
    Call(e.self, e.self, game::scripts::fn_draw_sprite_part_ext, Real(sprite), Real(GaWhole(frame)),
         Real(left), Real(top), Real(width), Real(height), Real(x), Real(y), Real(xscale), Real(yscale),
         Real(colour), Real(alpha));
}

} // namespace game::ui
