// The cells and helpers of the pop-up panels (see popup_common.h).
#include "game/ui/popup_common.h"

#include "engine/ScriptObjects/CInstance.h"

namespace game::ui {

// Defines the cells the pop-up panels share and a few stateless helpers over the runtime. The
// helpers read the camera corner, the open menus and the text table afresh at each call, so a
// panel can ask every step without caching. Only PuSpritePart draws; the others just return
// values.
game::Var wake_on("wake_on"), wake_count2("wake_count2"), up_mode("up_mode"), not_end("not_end"),
    kazari_count("kazari_count"), font_surf("font_surf"), des_count2("des_count2");
game::Var instance_array("instance_array"), total_instance_count("total_instance_count"),
    instance_span("instance_span");
game::Var sprite_number("sprite_number"), x_temp("x_temp"), y_temp("y_temp"), katamuki("katamuki"),
    story_sprite_A("story_sprite_A"), story_sprite_B("story_sprite_B"), story_sprite_C("story_sprite_C"),
    story_sprite_D("story_sprite_D"), back_alpha("back_alpha");
game::Var enemy("enemy"), enemy_number("enemy_number"), temp_number("temp_number"), txt_num("txt_num"),
    wake("wake"), vision_count("vision_count"), pause_up("pause_up"), text_up("text_up"),
    vison_pluse("vison_pluse");
game::Var raster_array("raster_array"), wake_loop("wake_loop"), sprite_depth("sprite_depth"), span("span"),
    total_alpha("total_alpha"), wave("wave");

game::Var skill_black("skill_black");

// Settings made through these last until they are set again, so whatever draws next inherits them
// unless the panel puts them back.
game::Builtin fn_gpu_set_blendenable("gpu_set_blendenable"),
    fn_gpu_set_colorwriteenable("gpu_set_colorwriteenable"),
    fn_gpu_set_alphatestenable("gpu_set_alphatestenable");

using namespace vsl;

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
    // The existence test must come first: it short-circuits, so quit_mode is never read from an
    // absent pause screen.
    return Exists(e.self, obj_scroll) && e.of(obj_scroll)[quit_mode];
}

double PuWholeNumber(Ev& e, const ScriptValue& text) {
    return Num(e.script(vsl_Script_string_to_round, text));
}

ScriptValue PuTextLine(double index) {
    return global[txt][static_cast<int32_t>(index)];
}

// Left, top, width and height select the part in the sprite's own pixels, before scaling:
// raster_effect passes top i and height 1 to draw row i alone.
void PuSpritePart(Ev& e, double sprite, double frame, double left, double top, double width, double height,
                  double x, double y, double xscale, double yscale, double colour, double alpha) {
    Own(e).call(game::scripts::fn_draw_sprite_part_ext, sprite, GaWhole(frame), left, top, width, height, x,
                y, xscale, yscale, colour, alpha);
}

} // namespace game::ui
