// NSenemy_0_007, the hovering shooter of stage 0 ("nekomata"): it keeps
// station 160 pixels to the heroine's side and 80 above her, drifting on a
// slow ellipse and swinging like a pendulum, and every few seconds, once
// charged and slow across, it halts, trembles and fires one bullet forwards
// and down at her with a muzzle flash. Ten orbs circle it in a ring that
// lags behind its path, and three fading copies trail it.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e007_attack_count("attack_count"), e007_random_r("random_r"), e007_move_dis_x("move_dis_x"),
    e007_move_dis_y("move_dis_y"), e007_move_x("move_x"), e007_move_y("move_y"), e007_temp_x("temp_x"),
    e007_temp_y("temp_y"), e007_huwahuwa_round("huwahuwa_round"), e007_huwahuwa_round2("huwahuwa_round2"),
    e007_spining("spining"), e007_set_dir("set_dir");

constexpr double k007CruiseSprite = 506, k007AttackSprite = 507, k007OrbSprite = 420, k007FlashSprite = 403;
constexpr double k007ChargeSound = 24, k007ShotSound = 3;
constexpr int32_t k007Orbs = 10;

// Cruising: faces her, steers its anchor towards the spot on its ellipse
// beside and above her, and charges; charged and slow across, it attacks
// from the next step.
void E007Cruise(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    game::RunScript(vsl_Script_enemy_direction, self, other);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    const double r = NumSelf(self, e007_random_r);
    Set(self, e007_move_dis_y, Real(py - 80 + 64 * EnemyCos360(self, other, r)));
    const double side = Eq(NumSelf(self, bv_image_xscale), 1) ? 160 : -160;
    Set(self, e007_move_dis_x, Real(px + side + 16 * EnemySin360(self, other, r)));
    Set(self, e007_move_x, Real(EnemyEase(NumSelf(self, e007_move_x), NumSelf(self, e007_move_dis_x),
                                          NumSelf(self, e007_temp_x), 0.1, s)));
    Set(self, e007_move_y, Real(EnemyEase(NumSelf(self, e007_move_y), NumSelf(self, e007_move_dis_y),
                                          NumSelf(self, e007_temp_y), 0.02, s)));
    Set(self, e007_attack_count, Real(NumSelf(self, e007_attack_count) + s));
    if (Lt(std::fabs(NumSelf(self, e007_move_x)), 4) && Ge(NumSelf(self, e007_attack_count), 150)) {
        Set(self, e007_attack_count, Real(0));
        Set(self, en_attack, Real(1));
    }
    Set(self, e007_huwahuwa_round, Real(NumSelf(self, e007_huwahuwa_round) + s));
    Set(self, bv_sprite_index, Real(k007CruiseSprite));
}

// The shot: two sounds, the bullet 16 in front and 7 below, aimed at a
// point 32 above her and held to the side it faces (facing right 30 to 90,
// facing left 270 to 330), and the muzzle flash turned with it.
void E007Fire(CInstance* self, CInstance* other) {
    Call(self, other, fn_audio_play_sound, Real(k007ChargeSound), Real(10), Real(0));
    Call(self, other, fn_audio_play_sound, Real(k007ShotSound), Real(10), Real(0));
    const double facing = NumSelf(self, bv_image_xscale);
    const double mx = NumSelf(self, bv_x) - 16 * facing, my = NumSelf(self, bv_y) + 7;
    const int32_t shot = IdOf(Call(self, other, fn_instance_create_depth, Real(mx), Real(my),
                                   Real(NumSelf(self, bv_depth) + 5), Real(obj_NSenemy_0_008)));
    const double aim =
        Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), GetOf(self, obj_player, v__x),
                 Real(NumOf(self, obj_player, eo__y) - 32)));
    double a = Num(game::RunScript(vsl_Script_dir360, self, other, Real(aim + 90)));
    if (Eq(facing, -1)) {
        if (Lt(a, 30)) a = 30;
        if (Gt(a, 90)) a = 90;
    } else {
        if (Lt(a, 270)) a = 270;
        if (Gt(a, 330)) a = 330;
    }
    SetOf(shot, e007_set_dir, Real(a));
    const int32_t flash = IdOf(
        Call(self, other, fn_instance_create_depth, Real(mx), Real(my), Real(-10), Real(obj_total_effect_ob)));
    SetOf(flash, bv_sprite_index, Real(k007FlashSprite));
    SetOf(flash, bv_image_angle, Real(a + 90));
}

// The attack: it halts and trembles, fires on its 40th step and cruises
// again after its 90th with a new charge.
void E007Attack(CInstance* self, CInstance* other) {
    Set(self, bv_sprite_index, Real(k007AttackSprite));
    Set(self, e007_move_x, Real(0));
    Set(self, e007_move_y, Real(0));
    const double count = NumSelf(self, e007_attack_count) + 1;
    Set(self, e007_attack_count, Real(count));
    Set(self, e007_huwahuwa_round2, Real(NumSelf(self, e007_huwahuwa_round2) + 30));
    if (Lt(count, 40)) {
        Set(self, bv_image_index, Real(0));
        return;
    }
    if (Eq(count, 40)) E007Fire(self, other);
    if (Ge(count, 90)) {
        Set(self, e007_attack_count, Call(self, other, fn_random_range, Real(-100), Real(0)));
        Set(self, en_attack, Real(0));
    }
    Set(self, bv_image_index, Real(1));
}

// The shooter's own step while awake: cruise or attack, the ellipse, the
// anchor's drift, the pendulum and the tremble, the orbs' spin.
void E007Behaviour(CInstance* self, CInstance* other) {
    if (Eq(NumSelf(self, en_attack), 0)) {
        E007Cruise(self, other);
    } else {
        E007Attack(self, other);
    }
    Set(self, e007_random_r, Real(NumSelf(self, e007_random_r) + 2));
    Set(self, e007_temp_x, Real(NumSelf(self, e007_temp_x) + NumSelf(self, e007_move_x)));
    Set(self, e007_temp_y, Real(NumSelf(self, e007_temp_y) + NumSelf(self, e007_move_y)));
    const double h = NumSelf(self, e007_huwahuwa_round), t = NumSelf(self, e007_huwahuwa_round2);
    Set(self, bv_x, Real(NumSelf(self, e007_temp_x) + 5 * EnemySin360(self, other, h) +
                         EnemySin360(self, other, t) * 2 * EnemyCos360(self, other, 1.5 * t)));
    Set(self, bv_y, Real(NumSelf(self, e007_temp_y) + 10 * EnemyCos360(self, other, 2 * h) +
                         EnemyCos360(self, other, 2 * t) * 2 * EnemySin360(self, other, 1.25 * t)));
    Set(self, en_anim, Real(NumSelf(self, en_anim) + 3));
    Set(self, e007_spining, Real(NumSelf(self, e007_spining) + 1));
}

// The orbs on one side of the body: orb i circles where the shooter was
// 2 i recorded steps ago; those whose swing is at least half out are
// behind, the others in front (without the behind ones' frame offset).
void E007Orbs(CInstance* self, CInstance* other, bool behind) {
    const double spin = NumSelf(self, e007_spining), anim = NumSelf(self, en_anim);
    for (int32_t i = 0; i < k007Orbs; ++i) {
        const double theta = spin + 36 * i;
        const double swing = EnemySin360(self, other, 22.5 + 1.5 * theta);
        const bool out = Lt(swing, -0.5) || Ge(swing, 0.5);
        if (out != behind) continue;
        const double frame = std::trunc(anim * 0.1 + (behind ? 33 * i : 0));
        Call(self, other, fn_draw_sprite, Real(k007OrbSprite), Real(frame),
             Real(Num(Get(self, en_afterarray_x, 2 * i)) + EnemySin360(self, other, theta) * 32 * swing),
             Real(Num(Get(self, en_afterarray_y, 2 * i)) + EnemyCos360(self, other, 45 + 2 * theta) * 32));
    }
}

} // namespace

// The shooter's combat record (40 hit points, fire resistance fixed by
// where it was placed), its charge and ellipse drawn at random, and its
// rings, the positions filled with where it was placed for the orbs.
void vsl_Object_NSenemy_0_007_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_007_Create_0");
    EnemyRecord(self, other,
                {.hp = 40, .kind = 2, .atk = 19, .experience = 2.5, .name = "nekomata", .mp = EnemyRange{5.7, 6.2},
                 .attri = {5, 7 + EnemySeeded(self, other, 3.9), 3, 5, 5, 5, 5}});
    frame.Line(1);
    Set(self, en_frame_on, Real(0));
    Set(self, en_attack, Real(0));
    Set(self, e007_attack_count, Call(self, other, fn_random_range, Real(-200), Real(100)));
    Set(self, e007_random_r, Call(self, other, fn_random_range, Real(0), Real(360)));
    for (const VarCell* zero : {&e007_move_dis_x, &e007_move_dis_y, &e007_move_x, &e007_move_y})
        Set(self, *zero, Real(0));
    Set(self, e007_temp_x, Get(self, bv_x));
    Set(self, e007_temp_y, Get(self, bv_y));
    Set(self, e007_huwahuwa_round, Real(0));
    Set(self, e007_huwahuwa_round2, Real(0));
    Set(self, e007_spining, Real(10000));
    Set(self, en_anim, Real(0));
    for (const VarCell* ring : {&en_afterarray_index, &en_afterarray_image, &en_afterarray_xscale, &en_afterarray_yscale})
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
    for (int32_t k = 0; k <= 20; ++k) {
        Set(self, en_afterarray_x, Get(self, bv_x), k);
        Set(self, en_afterarray_y, Get(self, bv_y), k);
    }
}

// Nothing to release.
void vsl_Object_NSenemy_0_007_Destroy_0(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_NSenemy_0_007_Destroy_0");
}

// The common frame (flier depth 0, the orbs, no hit stop), then, once it
// has been in view, cruise or attack and the trail.
void vsl_Object_NSenemy_0_007_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_007_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 27, 4);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    EnemyActivation(self, other);
    if (Eq(NumSelf(self, en_frame_on), 0)) return;
    frame.Line(4);
    E007Behaviour(self, other);
    frame.Line(5);
    EnemyTrailPush(self, other, 20);
}

// The copies 12, 8 and 4 steps old, the orbs behind, the body with its
// flash, the orbs in front.
void vsl_Object_NSenemy_0_007_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_007_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyTrailDraw(self, other, {.at = {12, 8, 4}, .guard = &en_afterarray_index});
    E007Orbs(self, other, true);
    EnemyDrawBody(self, other);
    E007Orbs(self, other, false);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_007_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_007_PreCreate_0");
    EnemyPreCreate(self, other);
}
