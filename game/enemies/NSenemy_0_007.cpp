// NSenemy_0_007, the hovering shooter of stage 0 ("nekomata"): it keeps
// station 160 pixels to the heroine's side and 80 above her, drifting on a
// slow ellipse and swinging like a pendulum, and every few seconds, once
// charged and slow across, it halts, trembles and fires one bullet forwards
// and down at her with a muzzle flash. Ten orbs circle it in a ring that
// lags behind its path, and three fading copies trail it.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_007 {

game::Var huwahuwa_round2("huwahuwa_round2"), spining("spining");

constexpr double kCruiseSprite = 506, kAttackSprite = 507, kOrbSprite = 420, kFlashSprite = 403;
constexpr double kChargeSound = 24, kShotSound = 3;
constexpr int32_t kOrbs = 10;

// Cruising: faces her, steers its anchor towards the spot on its ellipse
// beside and above her, and charges; charged and slow across, it attacks
// from the next step.
void Cruise(Ev& e) {
    const double s = global[slow_speed];
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double r = e[random_r_];
    e[move_dis_y] = py - 80 + 64 * cos360(e, r);
    const double side = Eq(e[bv_image_xscale], 1) ? 160 : -160;
    e[move_dis_x] = px + side + 16 * sin360(e, r);
    e[move_x] = EnemyEase(e[move_x], e[move_dis_x], e[temp_x], 0.1, s);
    e[move_y] = EnemyEase(e[move_y], e[move_dis_y], e[temp_y], 0.02, s);
    e[attack_count] += s;
    if (Lt(std::fabs(e[move_x]), 4) && Ge(e[attack_count], 150)) {
        e[attack_count] = 0;
        e[attack] = 1;
    }
    e[huwahuwa_round] += s;
    e[bv_sprite_index] = kCruiseSprite;
}

// The shot: two sounds, the bullet 16 in front and 7 below, aimed at a
// point 32 above her and held to the side it faces (facing right 30 to 90,
// facing left 270 to 330), and the muzzle flash turned with it.
void Fire(Ev& e) {
    e.call(fn_audio_play_sound, kChargeSound, 10, 0);
    e.call(fn_audio_play_sound, kShotSound, 10, 0);
    const double facing = e[bv_image_xscale];
    const double mx = e[bv_x] - 16 * facing, my = e[bv_y] + 7;
    const int32_t shot = e.create(mx, my, e[bv_depth] + 5, obj_NSenemy_0_008);
    const double aim =
        Num(e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(obj_player)[_x], e.of(obj_player)[_y] - 32));
    double a = Num(e.script(vsl_Script_dir360, aim + 90));
    if (Eq(facing, -1)) {
        if (Lt(a, 30)) a = 30;
        if (Gt(a, 90)) a = 90;
    } else {
        if (Lt(a, 270)) a = 270;
        if (Gt(a, 330)) a = 330;
    }
    e.of(shot)[set_dir] = a;
    const int32_t flash = e.create(mx, my, -10, obj_total_effect_ob);
    e.of(flash)[bv_sprite_index] = kFlashSprite;
    e.of(flash)[bv_image_angle] = a + 90;
}

// The attack: it halts and trembles, fires on its 40th step and cruises
// again after its 90th with a new charge.
void Attack(Ev& e) {
    e[bv_sprite_index] = kAttackSprite;
    e[move_x] = 0;
    e[move_y] = 0;
    const double count = e[attack_count] + 1;
    e[attack_count] = count;
    e[huwahuwa_round2] += 30;
    if (Lt(count, 40)) {
        e[bv_image_index] = 0;
        return;
    }
    if (Eq(count, 40)) Fire(e);
    if (Ge(count, 90)) {
        e[attack_count] = random_range(e, -100, 0);
        e[attack] = 0;
    }
    e[bv_image_index] = 1;
}

// The shooter's own step while awake: cruise or attack, the ellipse, the
// anchor's drift, the pendulum and the tremble, the orbs' spin.
void Behaviour(Ev& e) {
    if (Eq(e[attack], 0)) {
        Cruise(e);
    } else {
        Attack(e);
    }
    e[random_r_] += 2;
    e[temp_x] += e[move_x];
    e[temp_y] += e[move_y];
    const double h = e[huwahuwa_round], t = e[huwahuwa_round2];
    e[bv_x] = e[temp_x] + 5 * sin360(e, h) + sin360(e, t) * 2 * cos360(e, 1.5 * t);
    e[bv_y] = e[temp_y] + 10 * cos360(e, 2 * h) + cos360(e, 2 * t) * 2 * sin360(e, 1.25 * t);
    e[anim] += 3;
    e[spining] += 1;
}

// Its trail, 20 steps long, once it has been in view.
void Trail(Ev& e) {
    EnemyTrailPush(e, 20);
}

// The orbs on one side of the body: orb i circles where the shooter was
// 2 i recorded steps ago; those whose swing is at least half out are
// behind, the others in front (without the behind ones' frame offset).
void Orbs(Ev& e, bool behind) {
    const double spin = e[spining], pose = e[anim];
    for (int32_t i = 0; i < kOrbs; ++i) {
        const double theta = spin + 36 * i;
        const double swing = sin360(e, 22.5 + 1.5 * theta);
        const bool out = Lt(swing, -0.5) || Ge(swing, 0.5);
        if (out != behind) continue;
        const double frame = std::trunc(pose * 0.1 + (behind ? 33 * i : 0));
        e.call(fn_draw_sprite, kOrbSprite, frame, e[afterarray_x][2 * i] + sin360(e, theta) * 32 * swing,
               e[afterarray_y][2 * i] + cos360(e, 45 + 2 * theta) * 32);
    }
}

// The shooter's combat record (40 hit points, fire resistance fixed by
// where it was placed), its charge and ellipse drawn at random, and its
// rings, the positions filled with where it was placed for the orbs.
extern "C" void vsl_Object_NSenemy_0_007_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 40,
                    .kind = 2,
                    .atk = 19,
                    .experience = 2.5,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {5, 7 + EnemySeeded(e, 3.9), 3, 5, 5, 5, 5}});
    e.line(1);
    e[frame_on] = 0;
    e[attack] = 0;
    e[attack_count] = random_range(e, -200, 100);
    e[random_r_] = random_range(e, 0, 360);
    for (const VarCell* zero : {&move_dis_x, &move_dis_y, &move_x, &move_y})
        e[*zero] = 0;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    e[huwahuwa_round] = 0;
    e[huwahuwa_round2] = 0;
    e[spining] = 10000;
    e[anim] = 0;
    for (const VarCell* ring : {&afterarray_index, &afterarray_image, &afterarray_xscale, &afterarray_yscale})
        e[*ring] = game::ArrayLiteral({0});
    for (int32_t k = 0; k <= 20; ++k) {
        e[afterarray_x][k] = e[bv_x];
        e[afterarray_y][k] = e[bv_y];
    }
}

// Nothing to release.
extern "C" void vsl_Object_NSenemy_0_007_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// The common frame (flier depth 0, the orbs, no hit stop), then, once it
// has been in view, cruise or attack and the trail.
extern "C" void vsl_Object_NSenemy_0_007_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 27, .coins = 4},
                       .latch = true,
                       .sleeps = true,
                       .behaviour = Behaviour,
                       .after = Trail});
}

// The copies 12, 8 and 4 steps old, the orbs behind, the body with its
// flash, the orbs in front.
extern "C" void vsl_Object_NSenemy_0_007_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    EnemyTrailDraw(e, {.at = {12, 8, 4}, .guard = &afterarray_index});
    Orbs(e, true);
    EnemyDrawBody(e);
    Orbs(e, false);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_007, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_007
