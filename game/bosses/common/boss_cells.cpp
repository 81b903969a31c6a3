// The cells and helpers of the boss folder (see boss_cells.h).
#include "game/bosses/common/boss_cells.h"

#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::boss_cells {
using namespace game::scripts;
} // namespace game::bosses::boss_cells

namespace game::bosses {

game::Var bo_speed_clear("speed_clear"), bo_boss_des_count("boss_des_count"),
    bo_attack_number("attack_number"), bo_attack_interval("attack_interval"),
    bo_attack_number00("attack_number00"), bo_x_set_left("x_set_left"), bo_x_set_right("x_set_right"),
    bo_y_set_bottom("y_set_bottom"), bo_camera_vs("camera_vs"), bo_jump_mode("jump_mode"),
    bo_is_xscale("is_xscale"), bo_hed_wake("hed_wake"), bo_first_sibuki("first_sibuki"),
    bo_shake_span("shake_span"), bo_body_rot("body_rot"), bo_attack_hit00("attack_hit00"),
    bo_atk_on("atk_on"), bo_set_dir("set_dir"), bo_set_speed("set_speed");

game::Var bo_appearance("appearance"), bo_appearance_count("appearance_count"), bo_attack_00a("attack_00a"),
    bo_attack_00b("attack_00b"), bo_attack_00c("attack_00c"), bo_attack_00d("attack_00d"),
    bo_attack_00e("attack_00e"), bo_attack_00f("attack_00f"), bo_attack_01a("attack_01a"),
    bo_attack_01b("attack_01b"), bo_attack_01c("attack_01c"), bo_attack_01d("attack_01d"),
    bo_attack_01e("attack_01e"), bo_attack_01f("attack_01f"), bo_attack_01g("attack_01g"),
    bo_attack_02a("attack_02a"), bo_attack_02b("attack_02b"), bo_attack_02c("attack_02c"),
    bo_attack_02d("attack_02d"), bo_attack_02e("attack_02e"), bo_attack_03a("attack_03a"),
    bo_attack_04a("attack_04a"), bo_attack_04b("attack_04b");
game::Var bo_body_array("body_array"), bo_body_length("body_length"), bo_len("len"),
    bo_water_count("water_count"), bo_water_on_x("water_on_x"), bo_water_on_y("water_on_y"),
    bo_water_sibuki_on("water_sibuki_on"), bo_water_rain_count("water_rain_count"),
    bo_collision_ob("collision_ob"), bo_first_on("first_on"), bo_shot_point_x("shot_point_x"),
    bo_shot_point_y("shot_point_y"), bo_shot_point_dir("shot_point_dir"),
    bo_back_shot_point_x("back_shot_point_x"), bo_back_shot_point_y("back_shot_point_y");
game::Var bo_hed_mode("hed_mode"), bo_not_damage_counter("not_damage_counter"),
    bo_boss_des_count2("boss_des_count2");
game::Var bo_move_dir("move_dir"), bo_move_speed("move_speed"), bo_ground_mode("ground_mode"),
    bo_count("count"), bo_shake_count("shake_count"), bo_water_cate("water_cate"),
    bo_water_on_x1("water_on_x1"), bo_water_on_y1("water_on_y1"), bo_water_on_x2("water_on_x2"),
    bo_water_on_y2("water_on_y2"), bo_water_count1("water_count1"), bo_water_count2("water_count2"),
    bo_j("j");
game::Var bo_des("des"), bo_laser_pos("laser_pos"), bo_laser_gene_effect("laser_gene_effect"),
    bo_laser_number("laser_number");
game::Var bo_attribute("attribute"), bo_drain_atk("drain_atk");
game::Var bo_start_x("start_x"), bo_start_y("start_y"), bo_end_x("end_x"), bo_end_y("end_y"),
    bo_move_count("move_count"), bo_move_pos("move_pos"), bo_afterarray_count("afterarray_count"),
    bo_afterarray_pos("afterarray_pos");

game::Var bo_boss_mode("boss_mode"), bo_xx("xx"), bo_yy("yy"), bo_v_button_down("v_button_down"),
    bo_wall_mode("wall_mode"), bo_scroll_mode("scroll_mode"), bo_music_play("music_play"),
    bo_notsave("notsave"), bo_boss_hp1("boss_hp1"), bo_loop_audio_40("loop_audio_40"), bo_drop("drop"),
    bo_gravity_C("gravity_C"), bo_velocity_X("velocity_X"), bo_velocity_C("velocity_C"),
    bo_counter_val("counter_val"), bo_counter_img("counter_img"), bo_x_velo("x_velo"),
    bo_wave_scale("wave_scale"), bo_xscale("xscale"), bo_suimen_power("suimen_power");

game::Builtin bo_draw_sprite_pos("draw_sprite_pos");

double BossSin(CInstance* self, CInstance* other, double degrees) {
    using namespace game::bosses::boss_cells;
    return Num(game::RunScript(vsl_Script_sin360, self, other, Real(degrees)));
}

double BossCos(CInstance* self, CInstance* other, double degrees) {
    using namespace game::bosses::boss_cells;
    return Num(game::RunScript(vsl_Script_cos360, self, other, Real(degrees)));
}

void BossSound(Ev& e, double sound) {
    using namespace game::bosses::boss_cells;
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

void BossShake(Ev& e, double strength) {
    using namespace game::bosses::boss_cells;
    e.script(vsl_Script_window_shake, strength);
}

void BossPadShake(Ev& e, double count, double left, double right) {
    using namespace game::bosses::boss_cells;
    e.script(vsl_Script_xinput_pad_shake, count, left, right);
}

double BossNumOf(Ev& e, int32_t target, const VarCell& var, int32_t index) {
    using namespace game::bosses::boss_cells;
    return e.of(target)[var][index];
}

void BossSetNum(CInstance* self, const VarCell& var, double value) {
    using namespace game::bosses::boss_cells;
    Set(self, var, Real(value));
}

void BossSetOf(int32_t target, const VarCell& var, double value) {
    using namespace game::bosses::boss_cells;
    SetOf(target, var, Real(value));
}

} // namespace game::bosses
