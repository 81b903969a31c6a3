// NSenemy_0_060, the fire twin of stage 1: she never chooses; the wind twin
// (NSenemy_0_050) writes each attack's number into hers, and she plays her
// own of that number on the other side of the heroine: flame pillars under
// her, rings of orbiting fireballs, fire shots from the far side, the line
// chase, a marching row of pillars from the view's edge, and a pose while
// the wind wake blows. She runs the twins' frame (common/twin_frame.h) and
// copies the wind twin's side every step; her defeat (NSdestroy_0_060)
// pays nothing and makes no rumble.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/twin_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_060 {

constexpr double kIdle = 568;
constexpr double kShotSound = 12;

double PlayerX(Ev& e) {
    return e.of(obj_player)[_x];
}
void TargetX(Ev& e, double dx) {
    e[move_dis_x] = PlayerX(e) + dx * e[tandem_dir];
}
void Target(Ev& e, double dx, double dy) {
    TargetX(e, dx);
    e[move_dis_y] = e[y_set_bottom] + dy;
}
// One flame pillar rising from the floor.
void Pillar(Ev& e, double x, double depth) {
    e.create(x, e[y_set_bottom], depth, obj_NSenemy_0_061);
}

// Attack 2: four pillars, each under the heroine where she stands then.
void Pillars(Ev& e) {
    e[attack_00a] += 1;
    TargetX(e, 96);
    const double t = e[attack_00a];
    if (Eq(t, 90)) e[sprite_anim] = 574;
    if (Eq(t, 120) || Eq(t, 240) || Eq(t, 360) || Eq(t, 480))
        Pillar(e, PlayerX(e), e.of(obj_player)[bv_depth] + 10);
    if (Eq(t, 540)) e[sprite_anim] = kIdle;
}

// Attack 3: three rings of orbiting fireballs, each 50 steps before the
// wind twin's.
void FireRings(Ev& e) {
    e[attack_01a] += 1;
    Target(e, -288, -128);
    const double t = e[attack_01a];
    if (Eq(t, 200)) e[sprite_anim] = 572;
    if (Eq(t, 230)) e[huwahuwa2] = 1;
    if (Eq(t, 250) || Eq(t, 350) || Eq(t, 450)) TwinRing(e);
    if (Eq(t, 500)) e[sprite_anim] = kIdle;
}

// Attack 4: 27 fire shots down and forward from the far side, their muzzle
// turning round a small circle; she stops turning to the heroine meanwhile.
void FireShots(Ev& e) {
    Target(e, -480, -128);
    e[attack_02a] += 1;
    const double t = e[attack_02a];
    // Kept as the game has it: the pillars' timer is 0 here.
    if (Eq(e[attack_00a], 40)) e[huwahuwa2] = 1;
    if (Eq(t, 30)) {
        e[sprite_anim] = 570;
        e[free_dir] = 0;
    }
    if (Ge(t, 60) && Lt(t, 300)) {
        e[attack_02b] += 1;
        if (Ge(e[attack_02b], 1)) {
            e.script(vsl_Script_window_shake, 4);
            e[attack_02b] = -8;
            const double f = e[bv_image_xscale], a = e[attack_02c];
            const int32_t shot =
                e.create(e[bv_x] + 60 * f + 32 * sin360(e, a), e[bv_y] - 24 + 32 * cos360(e, a),
                         e[bv_depth] - 10, obj_NSenemy_0_062);
            e.of(shot)[set_dir] = 60 * f;
            e.of(shot)[bv_image_angle] = e.of(shot)[set_dir] - 90;
            e[attack_02c] += 90;
            PlaySound(e, kShotSound);
        }
    }
    if (Eq(t, 330)) e[sprite_anim] = kIdle;
    if (Eq(t, 395)) e[free_dir] = 1;
}

// Attack 5: the line chase beside the wind twin's, silent.
void LineChase(Ev& e) {
    e[attack_03a] += 1;
    const double t = e[attack_03a];
    if (Eq(t, 1)) Target(e, -256, -192);
    if (Eq(t, 40) && Exists(e.self, obj_boss_fire_par_ob)) {
        e.of(obj_boss_fire_par_ob)[line_mode] = 1;
        e[body_invisible] = 1;
        e[line_mode] = 1;
    }
    if (Ge(t, 90) && Lt(t, 490)) TwinChase(e, true);
    if (Eq(t, 500) && Exists(e.self, obj_boss_fire_par_ob)) {
        e.of(obj_boss_fire_par_ob)[line_mode] = 0;
        e[line_mode] = 0;
    }
}

// Attack 6: eleven pillars marching from the view's edge on the heroine's
// side of the big tornado, one every 26 steps, 64 pixels apart.
void PillarRow(Ev& e) {
    e[attack_04a] += 1;
    Target(e, 256, -128);
    const double t = e[attack_04a];
    if (Eq(t, 60)) e[sprite_anim] = 574;
    if (Eq(t, 160)) e[huwahuwa2] = 1;
    if (Eq(t, 180)) {
        if (Exists(e.self, obj_NSenemy_0_051))
            e[attack_04c] = Le(PlayerX(e), e.of(obj_NSenemy_0_051)[bv_x]) ? -1 : 1;
        e[attack_04e] = e.of(obj_gauge)[xx] + 320 + 320 * e[attack_04c];
    }
    if (Ge(t, 180)) {
        e[attack_04b] += 1;
        if (Ge(e[attack_04b], 1)) {
            e[attack_04b] = -25;
            if (Lt(e[attack_04d], 11)) {
                Pillar(e, e[attack_04e] - 64 * e[attack_04d] * e[attack_04c], 101);
                e[attack_04d] += 1;
            }
        }
    }
    if (Eq(t, 470)) e[sprite_anim] = kIdle;
}

// Attack 7: only a place and a pose while the wind wake blows.
void WakePose(Ev& e) {
    e[attack_05a] += 1;
    Target(e, 256, -96);
    const double t = e[attack_05a];
    if (Eq(t, 70)) e[huwahuwa2] = 1;
    if (Eq(t, 90)) e[sprite_anim] = 570;
    if (Eq(t, 480)) e[sprite_anim] = kIdle;
}

// The six blocks: the one of the number set runs, the others start over.
void Attacks(Ev& e) {
    const auto block = [&](double number, void (*attack)(Ev&), std::initializer_list<const VarCell*> fields) {
        if (Eq(e[attack_number], number)) {
            attack(e);
        } else {
            for (const VarCell* field : fields)
                e[*field] = 0;
        }
    };
    block(2, Pillars, {&attack_00a});
    block(3, FireRings, {&attack_01a});
    block(4, FireShots, {&attack_02a, &attack_02b, &attack_02c});
    block(5, LineChase, {&attack_03a, &attack_03b});
    block(6, PillarRow, {&attack_04a, &attack_04b, &attack_04c, &attack_04d, &attack_04e});
    block(7, WakePose, {&attack_05a});
}

// The wind twin's side, every step.
void Side(Ev& e) {
    if (Exists(e.self, obj_NSenemy_0_050)) e[tandem_dir] = e.of(obj_NSenemy_0_050)[tandem_dir];
}

const VarCell* const kTimers[] = {&attack_00a, &attack_01a, &attack_02a, &attack_02b, &attack_02c,
                                  &attack_03a, &attack_03b, &attack_04a, &attack_04b, &attack_04c,
                                  &attack_04d, &attack_04e, &attack_05a};
const int32_t kParts[] = {obj_NSenemy_0_061, obj_NSenemy_0_062};

const TwinBoss kFire{
    .partner = obj_NSenemy_0_050,
    .partnerDefeat = obj_NSdestroy_0_050,
    .defeat = obj_NSdestroy_0_060,
    .pieces = obj_boss_fire_par_ob,
    .idle = kIdle,
    .underBody = 577,
    .underFrames = 6,
    .experience = 250,
    .attribute = 1,
    .resistances = {5, 0, 7, 5, 5, 5, 5},
    .timers = kTimers,
    .rumble = false,
    .paysExperience = false,
    .sparks = false,
    .fullSway = true,
    .parts = kParts,
    .side = Side,
    .attacks = Attacks,
};

// The record with her circle, the twins' frame with her six blocks, the
// picture, nothing of her own when she goes, the inherited PreCreate.
KK_TWIN_EVENTS(NSenemy_0_060, kFire)

} // namespace game::bosses::NSenemy_0_060
