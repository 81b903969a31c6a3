// The weapons folder's cells (see weapon_cells.h).
#include "game/weapons/weapon_cells.h"

namespace game::weapons {

// Defines the variable handles that the weapon files share through the header's extern
// declarations, one definition for each. The string is the name used at run time, so it has to
// match names tested as text, such as "impact_x" in the hit feedback. Other files' static
// initialisers should not read these handles, since C++ leaves the order between files open.
game::Var impact_x("impact_x"), impact_y("impact_y");

game::Var sw_extra_attri("sw_extra_attri"), sw_reach_temp("sw_reach_temp"), attack_dir("attack_dir"),
    knife_array("knife_array"), bw_extra_attri("bw_extra_attri");

// The hit feedback picks one of the three 03 sounds by level: s for 0, m for 1, b for 2.
game::Var loop_audio_03s("loop_audio_03s"), loop_audio_03m("loop_audio_03m"),
    loop_audio_03b("loop_audio_03b"), loop_audio_1045("loop_audio_1045");

game::Var s_rac("s_rac"), point_x("point_x"), point_y("point_y"), throw_speed("throw_speed"),
    throw_life("throw_life"), throw_back_speed("throw_back_speed"), throw_speed_change("throw_speed_change"),
    throw_angle("throw_angle"), throw_rot_speed("throw_rot_speed"), throw_effect("throw_effect");

game::Var back_mode("back_mode"), rot_random("rot_random"), second_angle("second_angle"),
    second_rot("second_rot");

// The shared hit feedback sets collision_interval to 1 on the weapon when its row asks for that.
game::Var bound("bound"), bound_anim_count("bound_anim_count"), bound_on("bound_on"),
    bound_collision("bound_collision"), bound_count("bound_count"), bound_end("bound_end"),
    bound_end_count("bound_end_count"), collision_Tiles2("collision_Tiles2"),
    collision_interval("collision_interval"), combo_temp("combo_temp"), ricochet("ricochet"),
    arc_test_mode("arc_test_mode"), arc_test_true("arc_test_true"), sword_only("sword_only");
game::Var bow_count("bow_count"), combo("combo"), combo_count("combo_count"), not_hit_count("not_hit_count"),
    double_count("double_count"), triple_count("triple_count"), quadruple_count("quadruple_count"),
    quintuple_count("quintuple_count"), game_over("game_over"), mag_array("mag_array"),
    mag_count("mag_count");

} // namespace game::weapons
