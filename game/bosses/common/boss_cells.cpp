// The cells and helpers of the boss folder (see boss_cells.h).
#include "game/bosses/common/boss_cells.h"

#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::boss_cells {
using namespace game::scripts;
} // namespace game::bosses::boss_cells

namespace game::bosses {

game::Var speed_clear("speed_clear"), boss_des_count("boss_des_count"), attack_number("attack_number"),
    attack_number00("attack_number00"), x_set_left("x_set_left"), x_set_right("x_set_right"),
    is_xscale("is_xscale"), hed_wake("hed_wake"), first_sibuki("first_sibuki"), shake_span("shake_span"),
    body_rot("body_rot"), atk_on("atk_on");

game::Var appearance("appearance"), appearance_count("appearance_count"), attack_00a("attack_00a"),
    attack_00b("attack_00b"), attack_00c("attack_00c"), attack_00d("attack_00d"), attack_00e("attack_00e"),
    attack_00f("attack_00f"), attack_01a("attack_01a"), attack_01b("attack_01b"), attack_01c("attack_01c"),
    attack_01d("attack_01d"), attack_01e("attack_01e"), attack_01f("attack_01f"), attack_01g("attack_01g"),
    attack_02a("attack_02a"), attack_02b("attack_02b"), attack_02c("attack_02c"), attack_02d("attack_02d"),
    attack_02e("attack_02e"), attack_03a("attack_03a"), attack_04a("attack_04a"), attack_04b("attack_04b");
game::Var body_array("body_array"), body_length("body_length"), len("len"), water_count("water_count"),
    water_on_x("water_on_x"), water_on_y("water_on_y"), water_sibuki_on("water_sibuki_on"),
    water_rain_count("water_rain_count"), collision_ob("collision_ob"), shot_point_x("shot_point_x"),
    shot_point_y("shot_point_y"), shot_point_dir("shot_point_dir"), back_shot_point_x("back_shot_point_x"),
    back_shot_point_y("back_shot_point_y");
game::Var hed_mode("hed_mode"), boss_des_count2("boss_des_count2");
game::Var ground_mode("ground_mode"), water_cate("water_cate"), water_on_x1("water_on_x1"),
    water_on_y1("water_on_y1"), water_on_x2("water_on_x2"), water_on_y2("water_on_y2"),
    water_count1("water_count1"), water_count2("water_count2"), j("j");
game::Var laser_pos("laser_pos"), laser_gene_effect("laser_gene_effect"), laser_number("laser_number");
game::Var drain_atk("drain_atk");
game::Var move_pos("move_pos"), afterarray_count("afterarray_count"), afterarray_pos("afterarray_pos");

game::Var v_button_down("v_button_down"), boss_hp1("boss_hp1");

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
