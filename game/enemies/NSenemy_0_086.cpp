// NSenemy_0_086, the rooted seven-armed creature of stage 2 ("nekomata"):
// three back arms, the neck with its head and three front arms grow from
// one root on the ground. On its first active step it finds the ground
// below it and roots there, with two invisible hit boxes (NSenemy_0_087)
// reaching from the root to the tips of front arms 0 and 1. Then it runs a
// fixed cycle: an aimed shot from a front hand (NSenemy_0_088), taking the
// front arms in turn, and two fans of falling shots (NSenemy_0_089) spat
// from its head. It dies over 60 steps. Its picture, which moves it to its
// head and writes its front hands' tips, is composed on a surface of its
// own, which its Destroy frees.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_086 {

constexpr double kFanSound = 231, kShotSound = 162, kSpark = 421;

game::Var anker_x("anker_x"), anker_y("anker_y"), arm_len("arm_len"), arm_ob("arm_ob"), arm_x("arm_x"),
    arm_y("arm_y"), head_attack("head_attack"), head_count("head_count"), head_anim("head_anim"),
    alien_attack("alien_attack"), attack_alien("attack_alien"), alien_count("alien_count"),
    alien_anim("alien_anim"), alien_dir("alien_dir"), alien_rot("alien_rot"), alien_dir_count("alien_dir_count"),
    alien_bullet_dis("alien_bullet_dis"), shake_span("shake_span"), esna_surf("esna_surf"), set_velo("set_velo");

// A direction turned into the game's convention (0 down), the 90 added in
// single precision.
double Turned(double direction) {
    return static_cast<double>(static_cast<float>(direction) + 90.0f);
}

// A sound of an attack, only while the creature touches the view.
void Heard(Ev& e, double sound) {
    if (!EnemyOffScreen(e, 0, 0)) e.call(fn_audio_play_sound, sound, 10, 0);
}

// The first active step: the ground below the creation point (the first of
// eight probes 32 apart that is solid, then the first free point above it
// in 2-pixel steps), the arms' length to it, and the two hit boxes at the
// root.
void Root(Ev& e) {
    e[first_on] = 1;
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t i = 0; i < 8; ++i) {
        if (!EnemySolid(e, x, y + 32 * i)) continue;
        for (int32_t j = 0; j <= 15; ++j) {
            if (!EnemySolid(e, x, y + 32 * i - 2 * j)) {
                e[anker_y] = y + 32 * i - 2 * j;
                break;
            }
        }
        break;
    }
    e[arm_len] = (e[anker_y] - y) / 16;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t box = e.create(e[anker_x], e[anker_y], 0, obj_NSenemy_0_087);
        e[arm_ob][i] = box;
        e.of(box)[serial_number] = i;
        e.of(box)[master_ob] = e[bv_id];
    }
}

// Each hit box stretched from the root towards the tip of its front arm.
void AlignBoxes(Ev& e) {
    for (int32_t i = 0; i < 2; ++i) {
        const ScriptValue box = e[arm_ob][i];
        if (!Truthy(e.call(fn_instance_exists, box))) continue;
        const double ax = e[anker_x], ay = e[anker_y], tx = e[arm_x][i], ty = e[arm_y][i];
        const double d = Num(e.call(fn_point_distance, ax, ay, tx, ty));
        const double a = Turned(Num(e.call(fn_point_direction, ax, ay, tx, ty)));
        e.of(IdOf(box))[bv_image_yscale] = d / 32;
        e.of(IdOf(box))[bv_image_angle] = a + 180;
    }
}

// The cycle, counted between attacks: a front hand's shot at 100, 300 and
// 400, the head's fans at 200 and 500, over again after 500.
void Schedule(Ev& e) {
    if (Eq(e[head_attack], 0) && Eq(e[alien_attack], 0)) {
        e[attack_count] += 1;
        const double at = std::floor(e[attack_count]);
        if (Eq(at, 100) || Eq(at, 300) || Eq(at, 400)) {
            e[alien_attack] = 1;
            e[attack_alien] += 1;
        }
        if (Eq(at, 200) || Eq(at, 500)) e[head_attack] = 1;
    }
    if (Gt(e[attack_count], 500)) e[attack_count] = 0;
    if (Ge(e[attack_alien], 3)) e[attack_alien] = 0;
}

// One fan of six falling shots from the head towards the side it faces.
void Fan(Ev& e, double p, double q) {
    const double facing = e[bv_image_xscale];
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t shot = e.create(e[bv_x] - 16 * facing, e[bv_y] - 43, e[bv_depth] - 1, obj_NSenemy_0_089);
        const double throw_ = (-2 + sin360(e, i * p)) * facing;
        e.of(shot)[velocity_X] = throw_;
        e.of(shot)[set_velo] = throw_;
        e.of(shot)[gravity_C] = -1.5 + sin360(e, i * q) * 0.5;
    }
    Heard(e, kFanSound);
}

// The head's attack: it trembles up, then calms while its mouth works, and
// spits a fan at 90 and another at 130; done at 180.
void HeadAttack(Ev& e) {
    const double count = e[head_count] + 1;
    e[head_count] = count;
    if (Lt(count, 60)) {
        if (Lt(e[shake_span], 1)) e[shake_span] += 0.1;
    } else {
        if (Gt(e[shake_span], 0)) e[shake_span] -= 0.05;
        e[head_anim] += 1;
    }
    if (Eq(count, 90)) Fan(e, 20, 30);
    if (Eq(count, 130)) Fan(e, 30, 20);
    if (Ge(count, 180)) SetVars(e, {{head_count, 0}, {head_attack, 0}, {shake_span, 0}, {head_anim, 0}});
}

// The aim of a front hand at her body, held within 45 degrees of level on
// the side it faces.
void Aim(Ev& e, int32_t k) {
    const double towards = Num(e.call(fn_point_direction, e[arm_x][k], e[arm_y][k], e.of(obj_player)[_x],
                                      e.of(obj_player)[_y] - 32));
    double d = Num(e.script(vsl_Script_dir360, Turned(towards)));
    const double low = Eq(e[bv_image_xscale], -1) ? 45 : 225, high = low + 90;
    if (Lt(d, low)) d = low;
    if (Gt(d, high)) d = high;
    e[alien_dir] = Ge(d, 180) ? d - 360 : d;
}

// A front hand's attack: the aim at once, the hand turning to it over 40
// steps while it trembles, the charge from 60, the shot from its muzzle at
// 90; done at 180.
void ArmAttack(Ev& e) {
    const int32_t k = static_cast<int32_t>(e[attack_alien]);
    if (Eq(e[alien_count], 0)) Aim(e, k);
    const double count = e[alien_count] + 1;
    e[alien_count] = count;
    const double facing = e[bv_image_xscale];
    if (Lt(count, 60)) {
        const double turn = Eq(facing, -1) ? e[alien_dir] - 90 + 19.4 : e[alien_dir] + 90 - 19.4;
        e[alien_rot] = turn * e[alien_dir_count];
        if (Lt(e[alien_dir_count], 1)) e[alien_dir_count] += 0.025;
        if (Lt(e[shake_span], 1)) e[shake_span] += 0.1;
    } else {
        if (Gt(e[shake_span], 0)) e[shake_span] -= 0.05;
        e[alien_anim] = 1;
        if (Lt(count, 90) && Lt(e[alien_bullet_dis], 1)) e[alien_bullet_dis] += 0.1;
        if (Eq(count, 90)) {
            e[alien_bullet_dis] = 0;
            const double rot = e[alien_rot];
            const double sx = e[arm_x][k] + sin360(e, rot + 180) * 10 + sin360(e, rot - 90 * facing) * 17;
            const double sy = e[arm_y][k] + cos360(e, rot + 180) * 10 + cos360(e, rot - 90 * facing) * 17;
            const int32_t shot = e.create(sx, sy, e[bv_depth] + 1, obj_NSenemy_0_088);
            e.of(shot)[set_dir] = rot - 70.6 * facing;
            Heard(e, kShotSound);
        }
    }
    if (Ge(count, 180))
        SetVars(e, {{alien_count, 0},
                    {alien_attack, 0},
                    {shake_span, 0},
                    {alien_anim, 0},
                    {alien_dir_count, 0},
                    {alien_rot, 0},
                    {alien_dir, 0}});
}

// The death's first step, after the explosion, sound, shake and
// experience: the orbs, then at each front hand its hit box gone (the two
// that have one) and a burst.
void DeathFirstStep(Ev& e) {
    EnemyOrbs(e, 15, 14);
    const int32_t boxes = game::ArrayLength(e[arm_ob]);
    for (int32_t i = 0; i < 3; ++i) {
        if (i <= 1 && i < boxes && Truthy(e.call(fn_instance_exists, e[arm_ob][i].value())))
            e.call(fn_instance_destroy, e[arm_ob][i].value());
        const int32_t burst = e.create(e[arm_x][i], e[arm_y][i], 0, obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = kSpark;
    }
}

// The active step: magic recovery, the rooting once (then the hit boxes'
// stretch), the sway and animation clocks, the cycle and its attacks.
void Behaviour(Ev& e) {
    EnemyMagicRecovery(e);
    if (Eq(e[first_on], 0)) {
        Root(e);
    } else {
        AlignBoxes(e);
    }
    e[huwahuwa_round] += 1;
    e[anim] += 1;
    Schedule(e);
    if (Eq(e[head_attack], 1)) HeadAttack(e);
    if (Eq(e[alien_attack], 1)) ArmAttack(e);
}

// The combat record (300 hit points, wind fixed by where it was placed),
// facing the heroine once, its root at its creation point, its hands there
// too until its picture places them, the attacks at rest, and its picture's
// surface.
extern "C" void vsl_Object_NSenemy_0_086_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 300,
                    .kind = 2,
                    .atk = 24,
                    .experience = 62,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 6 + EnemySeeded(e, 3.9), 5, 5, 5, 0, 10},
                    .terrain = true});
    e.line(1);
    SetVars(e, {{frame_on, 0}, {attack_count, 0}});
    e[random_r_] = random_range(e, 0, 360);
    SetVars(e, {{first_on, 0}, {huwahuwa_round, 0}});
    const double x = e[bv_x], y = e[bv_y];
    e[anker_x] = x;
    e[anker_y] = y;
    e[arm_len] = 0;
    if (Lt(x, e.of(obj_player)[bv_x])) e[bv_image_xscale] = -1;
    SetVars(e, {{anim, 0}, {des_count, 0}, {des_loop, 0}});
    e.line(2);
    e[arm_ob] = game::ArrayLiteral({});
    e[arm_x] = game::ArrayLiteral({x, x, x});
    e[arm_y] = game::ArrayLiteral({y, y, y});
    SetVars(e, {{head_attack, 0},
                {alien_attack, 0},
                {attack_alien, 0},
                {alien_count, 0},
                {alien_anim, 0},
                {alien_dir, 0},
                {alien_rot, 0},
                {alien_dir_count, 0},
                {alien_bullet_dis, 0},
                {head_count, 0},
                {head_anim, 0},
                {shake_span, 0}});
    e[esna_surf] = e.call(fn_surface_create, 256, 256);
}

// The frame (just in front of the heroine's picture, the 60-step death
// that puts out the flash and takes the hit boxes, no off-screen gate),
// then the active step wherever it is.
extern "C" void vsl_Object_NSenemy_0_086_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e)) return;
    e.line(1);
    EnemyDepth(e, EnemyDepthRule::BelowVision);
    EnemyRedBar(e);
    e.line(2);
    if (EnemyLingeringDeath(e, DeathFirstStep, 60, true)) return;
    e.line(3);
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    EnemyActivation(e);
    e.line(4);
    Behaviour(e);
}

// Its picture's surface goes with it (its own events free it nowhere
// else).
KK_EVENT_OF(NSenemy_0_086, Destroy_0, game::effects::FxSurfaceRelease(e, esna_surf))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_086, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_086
