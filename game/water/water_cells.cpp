#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;

namespace game::water {

game::Var wa_xscale("xscale"), wa_yscale("yscale"), wa_firston("firston"), wa_on_player("on_player"),
    wa_side_wave("side_wave"), wa_suimen_array("suimen_array"), wa_suimen_power("suimen_power"),
    wa_suimen_velo("suimen_velo"), wa_water_surf("water_surf"), wa_interval("interval"),
    wa_shibuki_array("shibuki_array"), wa_shibuki_on("shibuki_on"), wa_notstop_count("notstop_count"),
    wa_wave_scale("wave_scale"), wa_front_mode("front_mode");
game::Var wa_gravity_X("gravity_X");
game::Var wao_in_water("in_water"), wao_velocity_A("velocity_A");
game::Builtin waf_array_create("array_create");

bool WaOnScreen(CInstance* self, CInstance* other) {
    const ScriptValue camera = Get(self, bv_view_camera, 0);
    const double cx = Num(Call(self, other, fn_camera_get_view_x, camera));
    const double cy = Num(Call(self, other, fn_camera_get_view_y, camera));
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    return Ge(x + 64 * NumSelf(self, wa_xscale), cx) && Ge(y + 64 * NumSelf(self, wa_yscale), cy) &&
           Le(x, cx + 640) && Le(y, cy + 360);
}

bool WaTouchesHeroine(CInstance* self, CInstance* other) {
    return IdOf(Call(self, other, fn_collision_rectangle, Get(self, bv_bbox_left), Get(self, bv_bbox_top),
                     Get(self, bv_bbox_right), Get(self, bv_bbox_bottom), Real(obj_player), Real(1), Real(1))) !=
           kNoOne;
}

void WaMarkSubmerged(CInstance* self, bool touches) {
    if (touches && Gt(NumOf(self, obj_player, bv_y), NumSelf(self, bv_y) + 32)) SetOf(obj_player, wao_in_water, Real(1));
}

} // namespace game::water
