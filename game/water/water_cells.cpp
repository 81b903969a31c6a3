#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_cells {
using namespace game::scripts;
} // namespace game::water::water_cells

namespace game::water {

game::Var wa_xscale("xscale"), wa_yscale("yscale"), wa_firston("firston"), wa_on_player("on_player"),
    wa_side_wave("side_wave"), wa_suimen_array("suimen_array"), wa_suimen_power("suimen_power"),
    wa_suimen_velo("suimen_velo"), wa_water_surf("water_surf"), wa_interval("interval"),
    wa_shibuki_array("shibuki_array"), wa_shibuki_on("shibuki_on"), wa_notstop_count("notstop_count"),
    wa_wave_scale("wave_scale"), wa_front_mode("front_mode");
game::Var wa_gravity_X("gravity_X");
game::Var wa_random_anim("random_anim");
game::Var wa_array_left("array_left"), wa_array_right("array_right"), wa_begin_on("begin_on"),
    wa_left_sin("left_sin"), wa_left_power_sin("left_power_sin"), wa_right_sin("right_sin"),
    wa_right_power_sin("right_power_sin"), wa_tex1("tex1"), wa_tex2("tex2"),
    wa_wall_water_surf("wall_water_surf"), wa_shibuki_count("shibuki_count"),
    wa_shibuki_count2("shibuki_count2"), wa_array_shift_count("array_shift_count"),
    wa_mizutama_count("mizutama_count"), wa_move_mode("move_mode"), wa_self_sibuki("self_sibuki"),
    wa_self_sibuki_count("self_sibuki_count");
game::Var wa_set_xvelo("set_xvelo"), wa_set_xsize("set_xsize"), wa_bubble_count("bubble_count"),
    wa_set_alpha_life("set_alpha_life"), wa_set_random("set_random"), wa_alpha_rot("alpha_rot");
game::Var wa_des_anim("des_anim"), wa_des("des");
game::Var wao_in_water("in_water"), wao_velocity_A("velocity_A");
game::Var wao_volume_1018("volume_1018"), wao_loop_audio_40("loop_audio_40"), wao_map_point_x("map_point_x"),
    wao_map_point_y("map_point_y");
game::Builtin waf_array_create("array_create"), waf_draw_surface_part("draw_surface_part"),
    waf_draw_line("draw_line"), waf_point_distance("point_distance");

bool WaOnScreen(Ev& e) {
    using namespace game::water::water_cells;
    const ScriptValue camera = e[bv_view_camera][0];
    const double cx = Num(e.call(fn_camera_get_view_x, camera));
    const double cy = Num(e.call(fn_camera_get_view_y, camera));
    const double x = e[bv_x], y = e[bv_y];
    return Ge(x + 64 * e[wa_xscale], cx) && Ge(y + 64 * e[wa_yscale], cy) && Le(x, cx + 640) &&
           Le(y, cy + 360);
}

bool WaTouchesHeroine(Ev& e) {
    using namespace game::water::water_cells;
    return IdOf(e.call(fn_collision_rectangle, e[bv_bbox_left], e[bv_bbox_top], e[bv_bbox_right],
                       e[bv_bbox_bottom], obj_player, 1, 1)) != kNoOne;
}

void WaMarkSubmerged(Ev& e, bool touches) {
    using namespace game::water::water_cells;
    if (touches && Gt(e.of(obj_player)[bv_y], e[bv_y] + 32)) e.of(obj_player)[wao_in_water] = 1;
}

void WaPushSurface(int32_t body, double index, double push) {
    using namespace game::water::water_cells;
    SetOf(body, wa_suimen_power, Real(push), static_cast<int32_t>(index));
}

int32_t WaTouching(Ev& e, double x1, double y1, double x2, double y2, int32_t object) {
    using namespace game::water::water_cells;
    return IdOf(e.call(fn_collision_rectangle, x1, y1, x2, y2, object, 0, 0));
}

} // namespace game::water
