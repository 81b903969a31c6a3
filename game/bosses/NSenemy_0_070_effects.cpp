// The dragon's shared cells and the effects its hazards throw (see
// NSenemy_0_070.h).
#include "game/bosses/NSenemy_0_070.h"

using namespace vsl;

namespace game::bosses {

// The patterns advance `attack_05c` and `attack_05d` as seeds for the fireball targets, and the
// mouth position is read from obj_red_dragon_body_ob, not from the boss.
game::Var attack_05c("attack_05c"), attack_05d("attack_05d"), mini_dragon_y("mini_dragon_y"),
    mini_dragon_scale("mini_dragon_scale"), mini_dragon_mouth_x("mini_dragon_mouth_x"),
    mini_dragon_mouth_y("mini_dragon_mouth_y"), body_type("body_type"), head_size("head_size"),
    head_snake_move("head_snake_move"), jump_interval("jump_interval"),
    jump_stance("jump_stance"), jump_stance_rot("jump_stance_rot");
// The hazards that use `end_bottom` start it at 1000000, out of reach, so the bottom line counts
// only once the spawner has set it after the create.
game::Var end_bottom("end_bottom"), move_cate("move_cate"), test_count("test_count"),
    wake_pos_y("wake_pos_y"), wake_shake("wake_shake"), r_angle("r_angle"), koge_alpha("koge_alpha"),
    fire_effect_count("fire_effect_count"), bound_count("bound_count"), top_speed_x("top_speed_x"),
    top_speed_y("top_speed_y"), move_rot("move_rot");
game::Var loop_audio_75("loop_audio_75"), loop_audio_900("loop_audio_900"), volume_1038("volume_1038"),
    set_gravity("set_gravity"), set_gravity_max("set_gravity_max"), depth_move("depth_move");

// Speed comes out between 3.5 and 5, direction within 15 of 180, and gravity between 0.125 and
// 0.375, so splashes thrown together spread apart.
void DragonSplash(Ev& e, double depth) {
    const int32_t s = e.create(e[bv_x], e[bv_y] + 16, depth, obj_total_effect_ob);
    e.of(s)[bv_sprite_index] = 447;
    e.of(s)[set_speed] = random_range(e, 0, 1.5) + 3.5;
    e.of(s)[set_dir] = random_range(e, 165, 195);
    e.of(s)[set_gravity] = random_range(e, 0, 0.25) + 0.125;
    e.of(s)[set_gravity_max] = 16;
    e.of(s)[depth_move] = 1;
    e.of(s)[bv_image_speed] = random_range(e, 0.5, 1);
}

void DragonDebris(Ev& e, double sprite) {
    // The floor of 0 to 2.99 gives 0, 1 or 2, so a draw of 2.5 shows frame 5; an upper bound above
    // 3 could reach frame 6.
    const double offset = std::floor(random_range(e, 0, 2.99));
    const int32_t d = e.create(e[bv_x], e[bv_y], 10, obj_total_effect_ob);
    e.of(d)[set_speed] = random_range(e, 2, 3.5);
    e.of(d)[set_dir] = random_range(e, 135, 225);
    e.of(d)[set_gravity] = 0.1;
    e.of(d)[set_gravity_max] = 8;
    e.of(d)[notdestroy] = 1;
    e.of(d)[bv_sprite_index] = sprite;
    e.of(d)[bv_image_index] = 3 + offset;
    e.of(d)[life] = 50;
    e.of(d)[i_speed] = 0;
    e.of(d)[life_alpha] = 0.05;
    e.of(d)[i_angle] = random_range(e, -3, 3);
}

void DragonBurst(Ev& e) {
    // Two statements fix the order of the draws; C++ leaves the order open between arguments of
    // one call.
    const double dx = random_range(e, -8, 8);
    const double dy = random_range(e, -8, 8);
    const int32_t b = e.create(e[bv_x] + dx, e[bv_y] + dy, 0, obj_total_effect_ob);
    e.of(b)[bv_sprite_index] = 398;
}

void DragonStones(Ev& e, double bottom) {
    const double left = e.of(obj_gauge)[xx];
    // Five stones a call: three of kind 0, two of kind 1.
    for (const double kind : {0, 0, 0, 1, 1}) {
        const int32_t s = e.create(left + random_range(e, 0, 640), bottom - 224, 110, obj_stone_effect_ob);
        e.of(s)[cate] = kind;
    }
}

// Hazards pass 2 for `invincible` to start harmless and 3 to start hurting, then switch it
// themselves. `attribute` is separate from `fire_atk`: NSenemy_0_073 passes -1 yet sets
// `fire_atk`.
void DragonHazardRecord(Ev& e, double invincible, double attribute) {
    EnemyRecordReduced(e, {.hp = 20,
                           .atk = 15,
                           .experience = 2,
                           .category = false,
                           .mp = EnemyRange{1, 2},
                           .invincible = invincible,
                           .attribute = attribute});
    e[atk_on] = 0;
}

} // namespace game::bosses
