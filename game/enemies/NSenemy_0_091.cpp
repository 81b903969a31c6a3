// NSenemy_0_091, the gunner flier of stage 2 ("nekomata"): it hangs beside
// and above the heroine on its side of her, swaying about its station, and
// now and then, moving slowly with the air at its muzzle free, stops,
// trembles, aims twice and fires a fan of five shots (NSenemy_0_005) that
// turns ten degrees a shot the way she went between the aims. It leaves a
// fading copy of itself every eight steps and flies through the terrain.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_091 {

game::Var attack_count3("attack_count3"), attack_count4("attack_count4"), first_dir("first_dir"),
    attack_dir("attack_dir"), attack_dir2("attack_dir2");

constexpr double kApproach = 646, kVolley = 647;
constexpr double kShotSound = 148;

// The approach: facing her, steering for its station; a volley starts once
// ready, moving slowly, with the points below, right of and above the probe
// centre free.
void Approach(Ev& e, double s) {
    e[bv_sprite_index] = kApproach;
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyFlierSteer(e, Eq(e[bv_image_xscale], 1) ? px + 160 : px - 160, py - 96, s);
    e[attack_count] += s;
    if (!Lt(std::fabs(e[move_x]), 4)) return;
    bool clear = true;
    const double cx = e[bv_x] - 26 * e[bv_image_xscale], cy = e[bv_y] + 3;
    for (int32_t i = 0; i < 3; ++i)
        if (EnemySolid(e, cx + sin360(e, 90 * i) * 16, cy + cos360(e, 90 * i) * 16)) clear = false;
    if (clear && Ge(e[attack_count], 150)) {
        e[attack_count] = 0;
        e[attack] = 1;
    }
}

// The aim from the muzzle at 36 above her, held on the facing side.
double Aim(Ev& e) {
    const double f = e[bv_image_xscale];
    const CValue toward = e.call(fn_point_direction, e[bv_x] - 23 * f, e[bv_y] - 4, e.of(obj_player)[_x],
                                 e.of(obj_player)[_y] - 36);
    double a = Num(e.script(vsl_Script_dir360, Num(toward) + 90));
    if (!Eq(f, -1)) {
        if (Lt(a, 270)) a = 270;
        if (Gt(a, 330)) a = 330;
    } else {
        if (Lt(a, 30)) a = 30;
        if (Gt(a, 90)) a = 90;
    }
    return a;
}

// One shot of the fan from the muzzle, the aim turned on.
void Shot(Ev& e) {
    const int32_t shot =
        e.create(e[bv_x] - 23 * e[bv_image_xscale], e[bv_y] - 4, e[bv_depth] - 1, obj_NSenemy_0_005);
    e.of(shot)[set_dir] = e[attack_dir];
    e.of(shot)[fire_random] = random_range(e, -40, 0);
    e.of(shot)[random_r_] = 60;
    e.of(shot)[enemy_atk] = 35;
    e[attack_dir] += e[attack_dir2];
    e.script(vsl_Script_window_shake, 3);
    PlaySound(e, kShotSound);
    e[attack_count3] = 45;
    e[attack_count4] += 1;
}

// The volley: still, then trembling from step 20, the aims at 30 and 50,
// five shots from 69, every five steps; the end at 90 with a new station.
void Volley(Ev& e) {
    e[bv_sprite_index] = kVolley;
    e[move_x] = 0;
    e[move_y] = 0;
    e[attack_count] += 1;
    const double n = e[attack_count];
    if (Ge(n, 20)) {
        e[attack_count3] += 1;
        e[huwahuwa_round] += 30;
        if (Eq(n, 30)) {
            e[first_dir] = Aim(e);
            e[attack_dir] = e[first_dir];
        }
        if (Eq(n, 50)) {
            const double second = Aim(e);
            const double turn =
                Num(e.script(vsl_Script_dir360, e[first_dir])) - Num(e.script(vsl_Script_dir360, second));
            e[attack_dir2] = Gt(turn, 0) ? -10 : 10;
        }
        if (Eq(e[attack_count3], 50) && Lt(e[attack_count4], 5)) Shot(e);
    }
    if (!Ge(n, 90)) return;
    e[attack_count] = random_range(e, -100, 0);
    e[attack] = 0;
    e[y_span] = random_range(e, -32, 32);
    e[x_span] = random_range(e, -96, 96);
    SetVars(e, {{attack_dir, 0}, {attack_dir2, 0}, {attack_count3, 0}, {attack_count4, 0}});
}

// Magic back; while awake the phase and the drift with its tremble; the
// fading copies every eight steps, asleep or not.
void Behaviour(Ev& e) {
    EnemyMagicRecovery(e);
    if (Eq(e[frame_on], 1)) {
        const double s = global[slow_speed];
        if (Truthy(e[attack]))
            Volley(e);
        else
            Approach(e, s);
        EnemyFlierDrift(e, 0.5, s);
        const double h = e[huwahuwa_round];
        e[bv_x] = e[temp_x] + sin360(e, h) * 2 * cos360(e, 1.5 * h);
        e[bv_y] = e[temp_y] + cos360(e, 2 * h) * 2 * sin360(e, 1.25 * h);
    }
    EnemyAfterImage(e, 8);
}

// The gunner's record (its second resistance seeded by where it is placed),
// asleep, its readiness, sway and station offsets drawn.
extern "C" void vsl_Object_NSenemy_0_091_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double seeded = EnemySeeded(e, 2.9);
    EnemyRecord(e, {.hp = 160,
                    .kind = 2,
                    .atk = 21,
                    .experience = 4,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .invincible = 0,
                    .attri = {10, 3 + seeded, 5, 5, 5, 5, 5},
                    .attribute = -1,
                    .terrain = true});
    e.line(1);
    EnemyFlierCreate(e);
    SetVars(e, {{attack_count3, 0},
                {attack_count4, 0},
                {huwahuwa_round, 0},
                {first_dir, 0},
                {attack_dir, 0},
                {attack_dir2, 0},
                {zanzou_count, 0}});
}

// The enemy frame at depth 0 (its death leaves orbs worth 25 and 10 coins),
// awake once it has been in view.
extern "C" void vsl_Object_NSenemy_0_091_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 25, .coins = 10},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The frame's picture with its flash.
KK_EVENT_OF(NSenemy_0_091, Draw_0, EnemyDraw(e))

// Nothing of its own when it goes.
KK_EVENT_OF(NSenemy_0_091, Destroy_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_091, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_091
