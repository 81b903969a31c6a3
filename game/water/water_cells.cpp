#include "game/water/water_cells.h"

namespace game::water {

game::Var wa_xscale("xscale"), wa_yscale("yscale"), wa_firston("firston"), wa_on_player("on_player"),
    wa_side_wave("side_wave"), wa_suimen_array("suimen_array"), wa_suimen_power("suimen_power"),
    wa_suimen_velo("suimen_velo"), wa_water_surf("water_surf"), wa_interval("interval"),
    wa_shibuki_array("shibuki_array"), wa_shibuki_on("shibuki_on"), wa_notstop_count("notstop_count"),
    wa_wave_scale("wave_scale"), wa_front_mode("front_mode");
game::Var wa_gravity_X("gravity_X");
game::Var wao_in_water("in_water"), wao_velocity_A("velocity_A");
game::Builtin waf_array_create("array_create");

} // namespace game::water
