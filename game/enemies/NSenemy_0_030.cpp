// NSenemy_0_030, the shell turret ("baketanuki"): it never moves. Shut, it
// blinks now and then; when the heroine comes nearer than 96 pixels it
// opens and sprays one small shot (NSenemy_0_031) a step in a random
// direction for 179 steps, glowing, then closes, rests and shuts again.
// Shut it takes hits all the same (`invincible` 1 still lets them through).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k030Shut = 553, k030Open = 554, k030Glow = 555, k030OpenSound = 215;

game::Var e030_attack_count("attack_count"), e030_attack_life("attack_life"),
    e030_attack_interval("attack_interval"), e030_bullet_alpha("bullet_alpha"), e030_bullet_rot("bullet_rot"),
    e030_player_dis("player_dis"), e030_wink("wink"), e030_wink_count("wink_count"), e030_set_dir("set_dir");
game::Builtin e030_point_distance("point_distance");

double E030(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E030Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

// Shut: frame 0, a blink while she passes the ring 137 to 140 pixels
// away, open when she is nearer than 96.
void E030Shut(CInstance* self) {
    Set(self, bv_sprite_index, Real(k030Shut));
    Set(self, bv_image_index, Real(0));
    const double distance = E030(self, e030_player_dis);
    if (Lt(137, distance) && Lt(distance, 140)) {
        Set(self, e030_wink, Real(1));
    } else if (Eq(E030(self, e030_wink), 0)) {
        Set(self, e030_wink_count, Real(0));
    }
    if (!Eq(E030(self, e030_wink), 0)) {
        E030Add(self, e030_wink_count, 0.5);
        if (Ge(E030(self, e030_wink_count), 6)) Set(self, e030_wink, Real(0));
        Set(self, bv_image_index, Get(self, e030_wink_count));
    }
    if (Lt(distance, 96)) Set(self, en_attack, Real(1));
    Set(self, en_invincible, Real(1));
}

// One shot from the turret's origin, just behind it, half size, in a
// random direction.
void E030Shot(CInstance* self, CInstance* other) {
    const int32_t shot = IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y),
                                   Real(NumSelf(self, bv_depth) + 10), Real(obj_NSenemy_0_031)));
    SetOf(shot, bv_image_xscale, Real(0.5));
    SetOf(shot, bv_image_yscale, Real(0.5));
    SetOf(shot, e030_set_dir, Call(self, other, fn_random_range, Real(0), Real(360)));
}

// The open cycle: opening and spraying for 179 steps, a held step,
// closing, resting, shut again at 360.
void E030Open(CInstance* self, CInstance* other) {
    Set(self, bv_sprite_index, Real(k030Open));
    E030Add(self, e030_attack_life, 1);
    const double life = E030(self, e030_attack_life);
    if (Eq(life, 1)) Call(self, other, fn_audio_play_sound, Real(k030OpenSound), Real(10), Real(0));
    if (Lt(life, 180)) {
        Set(self, en_invincible, Real(0));
        E030Add(self, e030_attack_count, 0.5);
        if (Ge(E030(self, e030_attack_count), 5)) E030Add(self, e030_attack_count, -2);
        Set(self, bv_image_index, Get(self, e030_attack_count));
        if (Lt(E030(self, e030_bullet_alpha), 1)) E030Add(self, e030_bullet_alpha, 0.1);
        E030Add(self, e030_bullet_rot, 1);
        E030Shot(self, other);
    }
    if (Eq(life, 180)) {
        Set(self, e030_attack_count, Real(0));
        Set(self, e030_bullet_rot, Real(0));
    }
    if (Gt(life, 180)) {
        Set(self, en_invincible, Real(1));
        if (Lt(E030(self, e030_attack_count), 5)) E030Add(self, e030_attack_count, 0.5);
        Set(self, bv_image_index, Real(5 - E030(self, e030_attack_count)));
        E030Add(self, e030_attack_interval, 1);
        if (Gt(E030(self, e030_bullet_alpha), 0)) E030Add(self, e030_bullet_alpha, -0.1);
    }
    if (Ge(E030(self, e030_attack_interval), 180)) {
        for (const VarCell* v : {&e030_attack_interval, &en_attack, &e030_attack_count, &e030_attack_life})
            Set(self, *v, Real(0));
    }
}

} // namespace

// The combat record (80 hit points, immune to the last attribute), then
// the turret's cycle at rest.
void vsl_Object_NSenemy_0_030_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_030_Create_0");
    EnemyRecord(self, other,
                {.hp = 80, .kind = 1, .atk = 18, .experience = 1.5, .name = "baketanuki", .mp = EnemyRange{5.5, 6.2},
                 .attri = {5, 5, 5, 5, 5, 5, 0}});
    frame.Line(1);
    Set(self, en_attack, Real(0));
    Set(self, e030_attack_count, Real(0));
    Set(self, e030_attack_life, Real(0));
    Set(self, e030_attack_interval, Real(0));
    Set(self, e030_bullet_alpha, Real(0));
    Set(self, e030_bullet_rot, Real(0));
    Set(self, e030_player_dis, Real(1000));
    Set(self, e030_wink, Real(0));
    Set(self, e030_wink_count, Real(0));
}

// The common frame (depth 560 while the heroine exists; at death the status
// marker before the orbs; no hit stop), where the end of a flash while shut
// starts a blink; then the cycle.
void vsl_Object_NSenemy_0_030_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_030_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::FixedWhilePlayer, 560);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyStatusMarker(self, other);
        EnemyOrbs(self, other, 32, 6);
    }
    frame.Line(3);
    const bool flashing = !Eq(NumSelf(self, en_damage_flash), 0);
    EnemyHitFlash(self);
    if (flashing && Eq(NumSelf(self, en_damage_flash), 0) && Eq(NumSelf(self, en_attack), 0) &&
        Eq(NumSelf(self, e030_wink), 0)) {
        Set(self, e030_wink, Real(1));
        Set(self, e030_wink_count, Real(0));
    }
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(4);
    Set(self, e030_player_dis,
        Call(self, other, e030_point_distance, Get(self, bv_x), Get(self, bv_y), Real(NumOf(self, obj_player, v__x)),
             Real(NumOf(self, obj_player, eo__y))));
    if (Eq(NumSelf(self, en_attack), 0)) E030Shut(self);
    if (!Eq(NumSelf(self, en_attack), 0)) E030Open(self, other);
}

// The glow under the body, pulsing while it sprays, then the body.
void vsl_Object_NSenemy_0_030_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_030_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    const double alpha =
        NumSelf(self, e030_bullet_alpha) * 0.5 + EnemySin360(self, other, NumSelf(self, e030_bullet_rot) * 90) * 0.25;
    Call(self, other, fn_draw_sprite_ext, Real(k030Glow), Get(self, bv_image_index),
         Real(NumSelf(self, bv_x) + NumSelf(self, en_dmage_shockwave)), Get(self, bv_y), Get(self, bv_image_xscale),
         Get(self, bv_image_yscale), Get(self, bv_image_angle), Real(16777215), Real(alpha));
    EnemyDrawBody(self, other);
}

// The trail clean-up (it keeps no trail).
void vsl_Object_NSenemy_0_030_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_030_Destroy_0");
    EnemyTrailClear(self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_030_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_030_PreCreate_0");
    EnemyPreCreate(self, other);
}
