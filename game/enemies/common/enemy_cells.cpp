// The cells and helpers of the enemy folder (see enemy_cells.h).
#include "game/enemies/common/enemy_cells.h"

#include <cmath>

using namespace vsl;

namespace game::enemies {

game::Var enemy_hp("enemy_hp"), enemy_id("enemy_id"), enemy_atk("enemy_atk"), experience("experience"),
    damage_category("damage_category"), enemy_name("enemy_name"), enemy_mp("enemy_mp"),
    invincible("invincible"), attri_array("attri_array"), attri_number("attri_number"),
    enemy_hp_temp("enemy_hp_temp"), enemy_hp_red("enemy_hp_red"), enemy_red_temp("enemy_red_temp"),
    enemy_hp_red_count("enemy_hp_red_count"), damage_flash("damage_flash"), flash_count("flash_count"),
    dmage_shockwave("dmage_shockwave"), shockwave_count("shockwave_count");

game::Var frame_on("frame_on"), attack("attack"), des_count("des_count"), des_loop("des_loop"),
    knockback_dir("knockback_dir");
game::Var afterarray_index("afterarray_index"), afterarray_image("afterarray_image"),
    afterarray_x("afterarray_x"), afterarray_y("afterarray_y"), afterarray_xscale("afterarray_xscale"),
    afterarray_yscale("afterarray_yscale"), afterarray_angle("afterarray_angle");

game::Var ignore_A("ignore_A"), loop_audio_15("loop_audio_15"), loop_audio_16("loop_audio_16"),
    enemy_des_count("enemy_des_count"), _y("_y"), extra_array_B("extra_array_B"), is_big("is_big");

game::Builtin fn_gpu_set_fog("gpu_set_fog"), fn_event_inherited("event_inherited");

game::Var attack_sin("attack_sin"), attack_count("attack_count"), random_r_("random_r"),
    move_dis_x("move_dis_x"), move_dis_y("move_dis_y"), move_x("move_x"), move_y("move_y"), temp_x("temp_x"),
    temp_y("temp_y"), huwahuwa_round("huwahuwa_round");

game::Var sprite_anim("sprite_anim"), anim("anim"), animbool("animbool"), temp_anim("temp_anim"),
    anim_speed("anim_speed"), anim_point("anim_point"), anim_count("anim_count"),
    anim_frame_con("anim_frame_con"), animloop("animloop"), animchan("animchan");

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
    if (Lt(std::fabs(velocity), std::fabs(d))) {
        if (Lt(d, 0)) velocity -= accel * s;
        if (Gt(d, 0)) velocity += accel * s;
        return velocity;
    }
    return d * s;
}

} // namespace game::enemies
