// NSenemy_0_050, the wind twin of stage 1: it floats over the arena beside
// the fire twin (NSenemy_0_060), walks a fixed cycle of six attacks and
// hands each number to its sister, who plays her own at the same time:
// running tornadoes, rings of orbiting shots, a wind pull towards the fire
// twin, a line chase in its line form, a big tornado between the two and,
// once the pair is at half, a wind wake. It runs the twins' frame
// (common/twin_frame.h); its defeat hands the stage back through
// NSdestroy_0_050 and pays the pair's experience.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/twin_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_050 {

constexpr double kIdle = 567;
constexpr double kLineSound = 191;

// The heroine's published x, where every attack aims.
double PlayerX(Ev& e) {
    return e.of(obj_player)[_x];
}
// The steering target, beside the heroine by `dx` times the side.
void Target(Ev& e, double dx, double dy) {
    e[move_dis_x] = PlayerX(e) + dx * e[tandem_dir];
    e[move_dis_y] = e[y_set_bottom] + dy;
}

// The choice: 31 steps of waiting, then the next number of the cycle, handed
// to the fire twin; the cycle takes in 7 only while the pair is at half.
void Choose(Ev& e) {
    e[attack_interval] += 1;
    if (!Gt(e[attack_interval], 30)) return;
    for (int32_t n = 0; n < 6; ++n)
        if (Eq(e[attack_number00], n)) e[attack_number] = n + 2;
    e[attack_number00] += 1;
    if (Exists(e.self, obj_NSenemy_0_060)) {
        e.of(obj_NSenemy_0_060)[attack_number] = e[attack_number];
        const double hp = e[enemy_hp] + e.of(obj_NSenemy_0_060)[enemy_hp];
        const double full = e[enemy_hp_temp] + e.of(obj_NSenemy_0_060)[enemy_hp_temp];
        if (Gt(hp, full / 2) && Ge(e[attack_number00], 5)) e[attack_number00] = 0;
    }
    if (Ge(e[attack_number00], 6)) e[attack_number00] = 0;
    e[attack_interval] = 0;
}

// Attack 2: four running tornadoes from in front of it, one every 120 steps.
void Tornadoes(Ev& e) {
    e[attack_00a] += 1;
    Target(e, -256, -80);
    const double t = e[attack_00a];
    if (Eq(t, 90)) e[sprite_anim] = 569;
    if (Eq(t, 100) || Eq(t, 120) || Eq(t, 340) || Eq(t, 460)) e[huwahuwa2] = 1;
    if (Eq(t, 120) || Eq(t, 240) || Eq(t, 360) || Eq(t, 480)) {
        const double f = e[bv_image_xscale];
        const int32_t tornado =
            e.create(e[bv_x] + 96 * f, e[y_set_bottom], e[bv_depth] - 10, obj_NSenemy_0_051);
        e.of(tornado)[x_velo] = 4 * f;
    }
    if (Eq(t, 540)) e[sprite_anim] = kIdle;
    if (Eq(t, 560)) {
        e[attack_00a] = 0;
        e[attack_number] = 1;
    }
}

// Attack 3: three rings of orbiting shots, 100 steps apart.
void ShotRings(Ev& e) {
    e[attack_01a] += 1;
    Target(e, 288, -128);
    const double t = e[attack_01a];
    // Kept as the game has it: the tornadoes' timer is 0 here.
    if (Eq(e[attack_00a], 280)) e[huwahuwa2] = 1;
    if (Eq(t, 200)) e[sprite_anim] = 571;
    if (Eq(t, 300) || Eq(t, 400) || Eq(t, 500)) TwinRing(e);
    if (Eq(t, 550)) e[sprite_anim] = kIdle;
    if (Eq(t, 575)) {
        e[attack_01a] = 0;
        e[attack_number] = 1;
    }
}

// Attack 4: the heroine pulled towards a point in front of the fire twin,
// streaks of wind blowing at her feet.
void WindPull(Ev& e) {
    Target(e, 32, -192);
    e[attack_02a] += 1;
    const double t = e[attack_02a];
    if (Eq(t, 30)) e[sprite_anim] = 575;
    if (Ge(t, 40)) {
        double anchor = e[bv_x];
        if (Exists(e.self, obj_NSenemy_0_060))
            anchor = e.of(obj_NSenemy_0_060)[bv_x] + 294 * e.of(obj_NSenemy_0_060)[bv_image_xscale];
        double pull = (anchor - PlayerX(e)) * 0.02;
        if (Gt(pull, 4)) pull = 4;
        if (Lt(pull, -4)) pull = -4;
        e.of(obj_player)[wind_move] += pull;
        e[attack_02b] += 1;
        if (Ge(e[attack_02b], 1) && Lt(t, 300)) {
            e[attack_02b] = random_range(e, -25, -15);
            const double side = Le(pull, 0) ? 1 : -1;
            const double sx = PlayerX(e) + random_range(e, 0, -240 * side);
            const int32_t streak = e.create(sx, e[y_set_bottom], 110, obj_total_effect_ob);
            e.of(streak)[bv_sprite_index] = 411;
            e.of(streak)[set_speed] = 1;
            e.of(streak)[set_dir] = -90 * side;
            e.of(streak)[bv_image_xscale] = side;
        }
    }
    if (Eq(t, 330)) e[sprite_anim] = kIdle;
    if (Eq(t, 400)) {
        e[attack_02a] = 0;
        e[attack_02b] = 0;
        e[attack_number] = 1;
    }
}

// Attack 5: hidden in its line form, the boss slides after the heroine.
void LineChase(Ev& e) {
    e[attack_03a] += 1;
    const double t = e[attack_03a];
    if (Eq(t, 1)) Target(e, 256, -192);
    if (Eq(t, 40) && Exists(e.self, obj_boss_kaze_par_ob)) {
        e.of(obj_boss_kaze_par_ob)[line_mode] = 1;
        e[body_invisible] = 1;
        e[line_mode] = 1;
        PlaySound(e, kLineSound);
    }
    if (Ge(t, 90) && Lt(t, 490)) TwinChase(e, false);
    if (Eq(t, 500) && Exists(e.self, obj_boss_kaze_par_ob)) {
        e.of(obj_boss_kaze_par_ob)[line_mode] = 0;
        e[line_mode] = 0;
        PlaySound(e, kLineSound);
    }
    if (Eq(t, 600)) {
        e[attack_03a] = 0;
        e[attack_03b] = 0;
        e[attack_number] = 1;
        if (Exists(e.self, obj_NSenemy_0_060))
            e[tandem_dir] = Lt(e[bv_x], e.of(obj_NSenemy_0_060)[bv_x]) ? 1 : -1;
    }
}

// Attack 6: one big tornado half-way between the twins, dissolved at the end.
void BigTornado(Ev& e) {
    e[attack_04a] += 1;
    Target(e, -256, -128);
    const double t = e[attack_04a];
    if (Eq(t, 60)) e[sprite_anim] = 573;
    if (Eq(t, 100)) e[huwahuwa2] = 1;
    if (Eq(t, 120) && Exists(e.self, obj_NSenemy_0_060)) {
        const double mid = (e[bv_x] + e.of(obj_NSenemy_0_060)[bv_x]) / 2;
        const int32_t tornado = e.create(mid, e[y_set_bottom], e[bv_depth] - 10, obj_NSenemy_0_051);
        e.of(tornado)[big_mode] = 1;
    }
    if (Eq(t, 500)) {
        e[sprite_anim] = kIdle;
        e[attack_04a] = 0;
        e[attack_number] = 1;
        if (Exists(e.self, obj_NSenemy_0_051)) e.of(obj_NSenemy_0_051)[big_end] = 1;
    }
}

// Attack 7: a wind wake half-way between the twins, ended at 450.
void WindWake(Ev& e) {
    e[attack_05a] += 1;
    Target(e, -256, -96);
    const double t = e[attack_05a];
    if (Eq(t, 70)) e[huwahuwa2] = 1;
    if (Eq(t, 90)) e[sprite_anim] = 569;
    if (Eq(t, 120) && Exists(e.self, obj_NSenemy_0_060)) {
        const double mid = (e[bv_x] + e.of(obj_NSenemy_0_060)[bv_x]) / 2;
        e.create(mid, e[y_set_bottom], e[bv_depth] - 10, obj_NSenemy_0_053);
    }
    if (Eq(t, 450) && Exists(e.self, obj_NSenemy_0_053)) e.of(obj_NSenemy_0_053)[end_mode] = 1;
    if (Eq(t, 480)) e[sprite_anim] = kIdle;
    if (Eq(t, 500)) {
        e[attack_05a] = 0;
        e[attack_number] = 1;
    }
}

// The attack machine: the choice, then the attack whose number is set.
void Attacks(Ev& e) {
    if (Eq(e[attack_number], 1)) Choose(e);
    if (Eq(e[attack_number], 2)) Tornadoes(e);
    if (Eq(e[attack_number], 3)) ShotRings(e);
    if (Eq(e[attack_number], 4)) WindPull(e);
    if (Eq(e[attack_number], 5)) LineChase(e);
    if (Eq(e[attack_number], 6)) BigTornado(e);
    if (Eq(e[attack_number], 7)) WindWake(e);
}

const VarCell* const kTimers[] = {&attack_00a, &attack_01a, &attack_02a, &attack_02b,
                                  &attack_03a, &attack_03b, &attack_04a, &attack_05a};
const int32_t kParts[] = {obj_NSenemy_0_051, obj_NSenemy_0_052, obj_NSenemy_0_053};

const TwinBoss kWind{
    .partner = obj_NSenemy_0_060,
    .partnerDefeat = obj_NSdestroy_0_060,
    .defeat = obj_NSdestroy_0_050,
    .pieces = obj_boss_kaze_par_ob,
    .idle = kIdle,
    .underBody = 576,
    .underFrames = 5,
    .experience = 400,
    .attribute = 0,
    .resistances = {5, 7, 0, 5, 5, 5, 5},
    .timers = kTimers,
    .rumble = true,
    .paysExperience = true,
    .sparks = true,
    .fullSway = false,
    .parts = kParts,
    .side = nullptr,
    .attacks = Attacks,
};

// The record with its circle, the twins' frame with the attack machine, the
// picture, nothing of its own when it goes, the inherited PreCreate.
KK_TWIN_EVENTS(NSenemy_0_050, kWind)

} // namespace game::bosses::NSenemy_0_050
