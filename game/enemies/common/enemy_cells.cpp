// The cells and helpers of the enemy folder (see enemy_cells.h).
#include "game/enemies/common/enemy_cells.h"

#include <cmath>

using namespace vsl;

namespace game::enemies {

// Binds the shared cells to the game's variable names and adds three small helpers. A cell only
// names a variable, and its value is reached through an event or an instance. Two helpers turn a
// script's answer into a bool; the third works out a new velocity, which its caller has to store.
game::Var enemy_id("enemy_id"), enemy_atk("enemy_atk"), damage_category("damage_category"),
    enemy_name("enemy_name"), enemy_mp("enemy_mp"), attri_number("attri_number"),
    enemy_red_temp("enemy_red_temp"), enemy_hp_red_count("enemy_hp_red_count");

game::Var frame_on("frame_on"), des_loop("des_loop"), knockback_dir("knockback_dir");
game::Var afterarray_index("afterarray_index"), afterarray_image("afterarray_image"),
    afterarray_xscale("afterarray_xscale"), afterarray_yscale("afterarray_yscale"),
    afterarray_angle("afterarray_angle");

game::Var enemy_des_count("enemy_des_count"), _y("_y");
game::Var tail_x("tail_x"), tail_y("tail_y");

game::Var attack_sin("attack_sin"), random_r_("random_r"), move_x("move_x"), free_move("free_move"),
    atk_on("atk_on"), fire_random("fire_random"), ice_count("ice_count"), angle("angle");
game::Var zanzou_count("zanzou_count");
game::Var red_mode("red_mode");

bool EnemySlowRound(Ev& e, double count, double n) {
    return Truthy(e.script(vsl_Script_slow_round, count, n));
}

bool EnemySolid(Ev& e, double x, double y) {
    return Truthy(e.script(vsl_Script_TestCollision, x, y));
}

double EnemyEase(double velocity, double target, double from, double accel, double s) {
    using game::scripts::Gt;
    using game::scripts::Lt;
    const double d = (target - from) * 0.02;
    // Only sizes are compared: with target 100, from 0 and s 1, d is 2, so 0.5 grows by accel
    // while 3 or -3 becomes 2 at once.
    if (Lt(std::fabs(velocity), std::fabs(d))) {
        if (Lt(d, 0)) velocity -= accel * s;
        if (Gt(d, 0)) velocity += accel * s;
        return velocity;
    }
    // On the target d is 0, so the velocity stops dead.
    return d * s;
}

} // namespace game::enemies
