// The cells and helpers of the boss folder (see boss_cells.h).
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses {

// Defines the by-name handles of the variables the bosses share, and the helpers their events are
// built from. The record helpers belong in a Create: each passes a set of combat values to
// EnemyRecord or EnemyRecordReduced, and the shot versions write the shot's own flags afterwards.
// The other helpers act on the instance behind `e` or on objects they create, so counters and
// arena bounds live in instance variables and not in this code. BossMiddle reads the bounds back,
// so they must be set first, as BossArena does.
game::Var speed_clear("speed_clear"), boss_des_count("boss_des_count"), attack_number("attack_number"),
    attack_number00("attack_number00"), x_set_left("x_set_left"), x_set_right("x_set_right"),
    is_xscale("is_xscale"), hed_wake("hed_wake"), first_sibuki("first_sibuki"), shake_span("shake_span"),
    body_rot("body_rot"), atk_on("atk_on");

// Every handle declared `extern` in the header needs exactly one definition here; a missing one
// shows up only at link time, in whichever boss uses it.
game::Var appearance("appearance"), appearance_count("appearance_count"), attack_00a("attack_00a"),
    attack_00b("attack_00b"), attack_00c("attack_00c"), attack_00d("attack_00d"), attack_00e("attack_00e"),
    attack_00f("attack_00f"), attack_01a("attack_01a"), attack_01b("attack_01b"), attack_01c("attack_01c"),
    attack_01d("attack_01d"), attack_01e("attack_01e"), attack_01f("attack_01f"), attack_01g("attack_01g"),
    attack_02a("attack_02a"), attack_02b("attack_02b"), attack_02c("attack_02c"), attack_02d("attack_02d"),
    attack_02e("attack_02e"), attack_03a("attack_03a"), attack_04a("attack_04a"), attack_04b("attack_04b"),
    attack_04c("attack_04c"), attack_04d("attack_04d"), attack_04e("attack_04e"), attack_04f("attack_04f"),
    attack_05a("attack_05a"), attack_05b("attack_05b");
game::Var afterarray_alpha("afterarray_alpha");
game::Var body_array("body_array"), body_length("body_length"), len("len"), water_count("water_count"),
    water_on_x("water_on_x"), water_on_y("water_on_y"), water_sibuki_on("water_sibuki_on"),
    water_rain_count("water_rain_count"), collision_ob("collision_ob"), shot_point_x("shot_point_x"),
    shot_point_y("shot_point_y"), shot_point_dir("shot_point_dir"), back_shot_point_x("back_shot_point_x"),
    back_shot_point_y("back_shot_point_y");
game::Var hed_mode("hed_mode"), boss_des_count2("boss_des_count2");
game::Var ground_mode("ground_mode"), water_cate("water_cate"), water_on_x1("water_on_x1"),
    water_on_y1("water_on_y1"), water_on_x2("water_on_x2"), water_on_y2("water_on_y2"),
    water_count1("water_count1"), water_count2("water_count2"), j("j");
game::Var laser_pos("laser_pos"), laser_gene_effect("laser_gene_effect"), laser_number("laser_number"),
    drain_atk("drain_atk"), fire_atk("fire_atk"), move_pos("move_pos"), afterarray_count("afterarray_count"),
    afterarray_pos("afterarray_pos");

game::Var appearance_wake("appearance_wake"), message_interval("message_interval"),
    hp_herf_message("hp_herf_message"), hp_temp("hp_temp"), damage_count("damage_count"),
    attack_08a("attack_08a"), attack_08b("attack_08b"), attack_08c("attack_08c"), attack_08d("attack_08d"),
    obe_effect_alpha("obe_effect_alpha");
game::Var super_knockback("super_knockback"), stun_atk("stun_atk"), landing_x("landing_x"),
    landing_y("landing_y"), velocity_dir("velocity_dir"), chain_dis("chain_dis"), drop_mode("drop_mode"),
    gia_drop("gia_drop"), gia_velo_x("gia_velo_x"), gia_gravity_C("gia_gravity_C"), gia_rot("gia_rot"),
    gia_bound("gia_bound"), wake_rot("wake_rot"), wake_rot2("wake_rot2"), wake_rot3("wake_rot3"),
    arrow_on("arrow_on"), installation_mode("installation_mode"), wake_on("wake_on");
// A runtime function and not a variable: it is run through `e.call`, never used as an index in
// brackets.
game::Builtin fn_audio_stop_sound("audio_stop_sound");

game::Var attack_03b("attack_03b");
game::Var wing_rot("wing_rot");

game::Var move_on("move_on"), edge_on("edge_on"), attack00("attack00"), attack01("attack01");

game::Var tandem_dir("tandem_dir"), free_dir("free_dir"), body_invisible("body_invisible"),
    body_alpha("body_alpha"), line_mode("line_mode"), huwahuwa2("huwahuwa2"),
    huwahuwa2_span("huwahuwa2_span"), huwahuwa_round2("huwahuwa_round2"), effect_random("effect_random"),
    under_anim("under_anim"), temp_des("temp_des"), par_array("par_array");
game::Var pos_x("pos_x"), pos_y("pos_y"), pos_span("pos_span"), line_x("line_x"), line_y("line_y"),
    line_span("line_span"), line_huwahuwa("line_huwahuwa"), line_huwahuwa_span("line_huwahuwa_span"),
    total_number("total_number"), magic_span("magic_span"), magic_alpha("magic_alpha");
game::Var anim_cate("anim_cate"), big_mode("big_mode"), big_number("big_number"), big_count("big_count"),
    big_rot("big_rot"), big_end("big_end"), big_end_count("big_end_count"), big_end_number("big_end_number"),
    wind_sound("wind_sound"), pos("pos"), pos_rot("pos_rot"), wake_number("wake_number"),
    end_mode("end_mode"), end_number("end_number"), effect_count2("effect_count2"), effect_rot("effect_rot");

game::Var thunder_atk("thunder_atk"), hit_stop_atk("hit_stop_atk"), loop_audio_18("loop_audio_18");

// `boss_hp1` is read on `global`, not on an instance: BossRecord tests it when a boss is created.
game::Var v_button_down("v_button_down"), boss_hp1("boss_hp1"), wind_move("wind_move");
game::Var loop_audio_02("loop_audio_02"), loop_audio_14("loop_audio_14"), volume_508("volume_508"),
    set_span("set_span");
game::Var head_y("head_y"), head_anim("head_anim"), head_anim2("head_anim2"), exit_mode("exit_mode");

// `values` is a copy, so the caller's record stays as it was; the hit points, kind, name and magic
// it came with are overwritten whatever they held. With `fullHp` 500 the answer is 500, or 1 while
// the global is set, so a caller that needs the real starting value should take the result and not
// its own constant.
double BossRecord(Ev& e, double fullHp, EnemyRecordValues values) {
    values.hp = Truthy(global[boss_hp1]) ? 1 : fullHp;
    values.kind = 8;
    values.name = "karuvetta";
    values.mp = EnemyRange{8, 10};
    EnemyRecord(e, values);
    return values.hp;
}

// Fields not named in the braces keep the defaults of the record's struct. `atk_on` is written
// after the record.
void BossSerpentShotRecord(Event& e, double atk, double invincible) {
    EnemyRecordReduced(e, {.hp = 20,
                           .kind = 3,
                           .atk = atk,
                           .experience = 2,
                           .mp = EnemyRange{1, 2},
                           .invincible = invincible,
                           .attri = {0, 5, 5, 5, 5, 5, 5}});
    e.line(1);
    e[atk_on] = 0;
}

// Only the attribute, the terrain flag and the resistances vary between these shots; an attack
// other than 22 has to be written after this call.
void BossFighterShotRecord(Event& e, double attribute, bool terrain, const std::array<double, 7>& attri) {
    EnemyRecordReduced(e, {.hp = 20,
                           .atk = 22,
                           .experience = 2,
                           .invincible = 3,
                           .attri = attri,
                           .attribute = attribute,
                           .terrain = terrain});
    e.line(1);
}

// Passes no resistances, so these shots take the default set from the header. `drain_atk` is not
// written at all for a shot that does not drain, so it keeps whatever it had.
void BossFireShotRecord(Event& e, bool terrain, bool drains) {
    BossFighterShotRecord(e, 1, terrain);
    e[fire_atk] = 1;
    if (drains) e[drain_atk] = 20;
}

// Unlike the other shot records here, this one turns `category` off and ends with the tile
// collision setup.
void BossTwinShotRecord(Event& e, double atk, double invincible, const std::array<double, 7>& attri,
                        double attribute) {
    EnemyRecordReduced(e, {.hp = 20,
                           .atk = atk,
                           .experience = 2,
                           .category = false,
                           .invincible = invincible,
                           .attri = attri,
                           .attribute = attribute});
    e.line(1);
    e[atk_on] = 0;
    EnemyCollisionTiles(e);
}

void BossShotRecord(Event& e, double atk, double invincible, double attribute, bool atkOn,
                    const std::array<double, 7>& attri) {
    EnemyRecordReduced(e, {.hp = 20,
                           .kind = 3,
                           .atk = atk,
                           .experience = 2,
                           .mp = EnemyRange{1, 2},
                           .invincible = invincible,
                           .attri = attri,
                           .attribute = attribute});
    e.line(1);
    // False leaves `atk_on` untouched; it does not store another value.
    if (atkOn) e[atk_on] = 0;
}

void BossThunderSpark(Ev& e) {
    // The counter restarts at or below 0 and climbs by 1 a step. A draw of -4.2 reads 0.8 after
    // five steps and 1.8 after the sixth, which sheds the next spark.
    e[effect_count] += 1;
    // Leaving before the draws means a waiting step uses up no random number.
    if (!Ge(e[effect_count], 1)) return;
    e[effect_count] = random_range(e, -5, 0);
    // Drawn into named values because C++ does not fix the order in which call arguments are
    // evaluated; inside `create` the x and y draws could swap.
    const double dx = random_range(e, -8, 8), dy = random_range(e, -8, 8);
    e.create(e[bv_x] + dx, e[bv_y] + dy, e[bv_depth] + 1, obj_majin_thunder_par);
}

void BossArena(Ev& e, double left, double right, double bottom) {
    e[x_set_left] = left;
    e[x_set_right] = right;
    e[y_set_bottom] = bottom;
}

// Sides at 100 and 740 give 420.
double BossMiddle(Ev& e) {
    return (e[x_set_left] + e[x_set_right]) / 2;
}

BossPoint BossPlaced(Ev& e, double x, double y, double a, double r) {
    // Both trigonometric calls use this context, and the braces below evaluate left to right, so
    // the sine always comes before the cosine.
    const Ev own(e.self, e.self);
    return {x + sin360(own, a) * r, y + cos360(own, a) * r};
}

// With the water at x 200, `wave_scale` 4 and `xscale` 5, px 300 gives (300 - 200) / 4 = 25, while
// px 1000 gives 200 and is held to 5 x 32 = 160. The upper end is itself a possible answer, so an
// array indexed with it needs one entry more than `xscale` x 32. `wave_scale` must not be 0.
int32_t BossSurfacePoint(Ev& e, int32_t water, double px) {
    double n = (px - e.of(water)[bv_x]) / e.of(water)[wave_scale];
    const double end = e.of(water)[xscale] * 32;
    if (Lt(n, 0)) n = 0;
    if (Gt(n, end)) n = end;
    // The cast drops the fraction; with negatives already raised to 0, that is rounding down.
    return static_cast<int32_t>(n);
}

void BossSpray(Ev& e, double px, double py, double driftLow, double driftHigh) {
    // Mirrors the drift: a range of 1 to 3 becomes -1 to -3 when `is_xscale` is -1.
    const double s = e[is_xscale];
    const int32_t drop = e.create(px + random_range(e, -38, 38), py, 110, obj_mizushibuki_ob);
    // Set after `create` has returned, so these values replace what the drop's own Create gave it.
    e.of(drop)[gravity_C] = random_range(e, -6.5, -3);
    e.of(drop)[velocity_X] = random_range(e, driftLow, driftHigh) * s;
    e.of(drop)[bv_image_speed] = random_range(e, 0.5, 1);
    // Each round draws x, then y. With the four draws for the drop, a call uses eight random
    // numbers, and changing their number or order shifts every later draw in the game.
    for (int32_t i = 0; i < 2; ++i) {
        const double mx = px + random_range(e, -38, 38);
        const double my = py + random_range(e, -6, 6);
        e.create(mx, my, 120, obj_mizusibuki_maker);
    }
}

} // namespace game::bosses
