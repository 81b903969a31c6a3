/*
 * Defines the variable cells that the water objects share, and the tests their steps run in order.
 * A pool or still water first asks whether it is in view, then whether the heroine touches it, and
 * hands that answer on to set her flag.
 */
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_cells {

using namespace game::scripts;
} // namespace game::water::water_cells

namespace game::water {

// suimen_array holds offsets from the rest level, positive downward; firston stays 0 until the
// arrays are sized, and drawing waits for it.
game::Var firston("firston"), on_player("on_player"), side_wave("side_wave"), suimen_array("suimen_array"),
    suimen_velo("suimen_velo"), water_surf("water_surf"), shibuki_array("shibuki_array"),
    shibuki_on("shibuki_on"), notstop_count("notstop_count");

// Rolled once as 0 to 3; a flat block with 2 draws frame 6 + 2 = 8.
game::Var random_anim("random_anim");
game::Var array_left("array_left"), array_right("array_right"), begin_on("begin_on"), left_sin("left_sin"),
    left_power_sin("left_power_sin"), right_sin("right_sin"), right_power_sin("right_power_sin"),
    tex1("tex1"), tex2("tex2"), wall_water_surf("wall_water_surf"), shibuki_count("shibuki_count"),
    shibuki_count2("shibuki_count2"), array_shift_count("array_shift_count"),
    mizutama_count("mizutama_count"), move_mode("move_mode"), self_sibuki("self_sibuki"),
    self_sibuki_count("self_sibuki_count");
game::Var set_xvelo("set_xvelo"), set_xsize("set_xsize"), bubble_count("bubble_count"),
    set_alpha_life("set_alpha_life"), set_random("set_random");

game::Var in_water("in_water"), volume_1018("volume_1018");

bool WaOnScreen(Ev& e) {
    using namespace game::water::water_cells;
    const ScriptValue camera = e[bv_view_camera][0];
    const double cx = Num(e.call(fn_camera_get_view_x, camera));
    const double cy = Num(e.call(fn_camera_get_view_y, camera));
    const double x = e[bv_x], y = e[bv_y];
    // With the camera at 0 and xscale 2, x = -128 still counts, since its right edge is exactly 0.
    return Ge(x + 64 * e[xscale], cx) && Ge(y + 64 * e[yscale], cy) && Le(x, cx + 640) && Le(y, cy + 360);
}

bool WaTouchesHeroine(Ev& e) {
    using namespace game::water::water_cells;
    // The box follows the image scales, so callers copy xscale and yscale into them first.
    return IdOf(e.call(fn_collision_rectangle, e[bv_bbox_left], e[bv_bbox_top], e[bv_bbox_right],
                       e[bv_bbox_bottom], obj_player, 1, 1)) != kNoOne;
}

void WaMarkSubmerged(Ev& e, bool touches) {
    using namespace game::water::water_cells;
    // Only ever sets the flag; water_ob clears it when it lays its blocks.
    if (touches && Gt(e.of(obj_player)[bv_y], e[bv_y] + 32)) e.of(obj_player)[in_water] = 1;
}

int32_t WaTouching(Ev& e, double x1, double y1, double x2, double y2, int32_t object) {
    using namespace game::water::water_cells;
    return IdOf(e.call(fn_collision_rectangle, x1, y1, x2, y2, object, 0, 0));
}

} // namespace game::water
