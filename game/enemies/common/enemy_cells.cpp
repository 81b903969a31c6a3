// The cells and helpers of the enemy folder (see enemy_cells.h).
#include "game/enemies/common/enemy_cells.h"

#include <cmath>

using namespace vsl;

namespace game::enemies {

game::Var en_enemy_hp("enemy_hp"), en_enemy_id("enemy_id"), en_enemy_atk("enemy_atk"),
    en_experience("experience"), en_damage_category("damage_category"), en_enemy_name("enemy_name"),
    en_enemy_mp("enemy_mp"), en_invincible("invincible"), en_attri_array("attri_array"),
    en_attri_number("attri_number"), en_enemy_hp_temp("enemy_hp_temp"), en_enemy_hp_red("enemy_hp_red"),
    en_enemy_red_temp("enemy_red_temp"), en_enemy_hp_red_count("enemy_hp_red_count"),
    en_damage_flash("damage_flash"), en_flash_count("flash_count"), en_dmage_shockwave("dmage_shockwave"),
    en_shockwave_count("shockwave_count");

game::Var en_frame_on("frame_on"), en_attack("attack"), en_des_count("des_count"), en_des_loop("des_loop"),
    en_knockback_dir("knockback_dir");
game::Var en_afterarray_index("afterarray_index"), en_afterarray_image("afterarray_image"),
    en_afterarray_x("afterarray_x"), en_afterarray_y("afterarray_y"),
    en_afterarray_xscale("afterarray_xscale"), en_afterarray_yscale("afterarray_yscale"),
    en_afterarray_angle("afterarray_angle");

game::Var eo_ignore_A("ignore_A"), eo_loop_audio_15("loop_audio_15"), eo_loop_audio_16("loop_audio_16"),
    eo_enemy_des_count("enemy_des_count"), eo__y("_y"), eo_extra_array_B("extra_array_B"),
    eo_is_big("is_big");

game::Builtin ef_gpu_set_fog("gpu_set_fog"), ef_event_inherited("event_inherited");

game::Var e000_attack_sin("attack_sin"), e000_attack_count("attack_count"), e000_random_r("random_r"),
    e000_move_dis_x("move_dis_x"), e000_move_dis_y("move_dis_y"), e000_move_x("move_x"),
    e000_move_y("move_y"), e000_temp_x("temp_x"), e000_temp_y("temp_y"),
    e000_huwahuwa_round("huwahuwa_round");

game::Var en_sprite_anim("sprite_anim"), en_anim("anim"), en_animbool("animbool"), en_temp_anim("temp_anim"),
    en_anim_speed("anim_speed"), en_anim_point("anim_point"), en_anim_count("anim_count"),
    en_anim_frame_con("anim_frame_con"), en_animloop("animloop"), en_animchan("animchan");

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
