// The skills folder's cells (see skill_cells.h).
#include "game/skills/skill_cells.h"

namespace game::skills {

// Defines once the variables that the header declares extern, each built from a string equal to
// its own identifier. A new cell needs both its extern line there and one definition here, or
// files using it fail to link.
game::Var wake_out("wake_out"), hit("hit"), hit_interval("hit_interval");

game::Var wake_rot_span("wake_rot_span"), homing_search("homing_search");

game::Var jimen_mode("jimen_mode"), after_count("after_count"), start_span("start_span"),
    attack_speed("attack_speed");

game::Var jump_interval("jump_interval"), jump("jump"), end_on("end_on"), scale_rot("scale_rot");

game::Var main_sprite("main_sprite"), huwahuwa_round2("huwahuwa_round2"), big_number("big_number"),
    big_count("big_count"), big_rot("big_rot"), wind_sound("wind_sound"), ex_enemy_array("ex_enemy_array"),
    attack_hit01("attack_hit01"), attack_hit02("attack_hit02");

game::Var skill00("skill00"), skill02("skill02"), skill03("skill03");

} // namespace game::skills
