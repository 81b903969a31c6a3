// NSenemy_0_037, the swooping flier of stage 1: it drifts towards a point
// beside and above the heroine on its own side and, when she is in reach
// and its timer has run out, winds up for 39 steps turning towards her
// within a cone on its facing side, then dashes 640 pixels out along that
// line, reappears 640 pixels behind its start point and flies back to it.
// Three tinted copies trail it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k037Hover = 167, k037Dash = 168, k037Launch = 172, k037WindUp = 173;
constexpr double k037LaunchSound = 90;
// How far out the dash reaches.
constexpr double k037Reach = 640;

game::Var e037_free_move("free_move"),
    e037_attack_start_x("attack_start_x"), e037_attack_start_y("attack_start_y"), e037_attack_dir("attack_dir"),
    e037_attack_anim("attack_anim"), e037_attack_rot_speed("attack_rot_speed"), e037_dis_dir("dis_dir");

double E037(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void E037Add(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

bool E037FacesRight(CInstance* self) {
    return Eq(E037(self, bv_image_xscale), 1);
}

// Facing her, steering towards a point 128 pixels beside her on its own
// side, and the swoop's trigger once ready and within reach.
void E037Approach(CInstance* self, CInstance* other, double px, double py, double s) {
    Set(self, bv_image_xscale, Real(Lt(E037(self, bv_x), px) ? 1 : -1));
    EnemyFlierSteer(self, other, E037FacesRight(self) ? px - 128 : px + 128, py - 64, s);
    EnemyFlierReady(self, px, py, s);
}

// The aim during the wind-up, at most 5 degrees a step, held to the cone
// 45 to 135 degrees facing right and 225 to 315 facing left.
void E037WindUp(CInstance* self, CInstance* other) {
    if (Lt(E037(self, e037_attack_anim), 3)) E037Add(self, e037_attack_anim, 0.25);
    double dir = Num(game::RunScript(vsl_Script_homing360, self, other, Get(self, e037_attack_dir),
                                     Get(self, e037_dis_dir), Real(5)));
    if (E037FacesRight(self)) {
        if (Lt(dir, 45) || Ge(dir, 270)) dir = 45;
        if (Ge(dir, 135) && Lt(dir, 270)) dir = 135;
        Set(self, bv_image_angle, Real(dir - 90));
    }
    if (Eq(E037(self, bv_image_xscale), -1)) {
        if (Gt(dir, 315) || Le(dir, 90)) dir = 315;
        if (Ge(dir, 90) && Lt(dir, 225)) dir = 225;
        Set(self, bv_image_angle, Real(dir + 90));
    }
    Set(self, e037_attack_dir, Real(dir));
    Set(self, e037_attack_start_x, Get(self, bv_x));
    Set(self, e037_attack_start_y, Get(self, bv_y));
}

void E037Turn(CInstance* self, double degrees) {
    E037Add(self, bv_image_angle, E037FacesRight(self) ? -degrees : degrees);
}

// The dash: the phase climbs by 3 to 180 while the flier runs out along
// its line by 640 x sin(phase) and, from 90 on, comes back from the far
// side; then it folds its wings and the swoop ends.
void E037Dash(CInstance* self, CInstance* other, double count) {
    if (Eq(count, 40)) {
        E037Turn(self, 90);
        Set(self, bv_sprite_index, Real(k037Launch));
        game::CallIfPresent(self, other, fn_audio_play_sound, Real(k037LaunchSound), Real(10), Real(0));
    }
    if (Lt(E037(self, e037_attack_rot_speed), 180)) {
        E037Add(self, e037_attack_rot_speed, 3);
    } else {
        Set(self, bv_image_angle, Real(0));
        Set(self, bv_sprite_index, Real(k037WindUp));
        if (Gt(E037(self, e037_attack_anim), 0)) {
            E037Add(self, e037_attack_anim, -0.25);
        } else {
            Set(self, e037_attack_rot_speed, Real(0));
            Set(self, e000_attack_count, Real(0));
            Set(self, en_attack, Real(0));
            Set(self, e037_free_move, Real(1));
            Set(self, bv_sprite_index, Real(k037Hover));
            Set(self, en_knockback_dir, Real(0));
        }
    }
    const double phase = E037(self, e037_attack_rot_speed), dir = E037(self, e037_attack_dir);
    const double r = k037Reach * EnemySin360(self, other, phase);
    const double dx = r * EnemySin360(self, other, dir), dy = r * EnemyCos360(self, other, dir);
    const double sx = E037(self, e037_attack_start_x), sy = E037(self, e037_attack_start_y);
    if (Lt(phase, 90)) {
        Set(self, bv_x, Real(sx + dx));
        Set(self, bv_y, Real(sy + dy));
        double side = 0;
        if (Le(dx, -0.5)) side = 1;
        if (Ge(dx, 0.5)) side = -1;
        Set(self, en_knockback_dir, Real(side));
    } else {
        Set(self, bv_x, Real(sx - dx));
        Set(self, bv_y, Real(sy - dy));
    }
    if (Eq(phase, 9)) {
        E037Turn(self, 180);
        Set(self, bv_sprite_index, Real(k037Dash));
    }
    if (Eq(phase, 171)) {
        E037Turn(self, 180);
        Set(self, bv_sprite_index, Real(k037Launch));
    }
}

// The swoop in whole steps: the aim taken at its start, the wind-up to 39,
// the dash from 40.
void E037Swoop(CInstance* self, CInstance* other, double px, double py) {
    if (Eq(E037(self, e000_attack_count), 0)) {
        Set(self, bv_sprite_index, Real(k037WindUp));
        Set(self, e037_free_move, Real(0));
        Set(self, e037_attack_dir, Real(E037FacesRight(self) ? 90 : 270));
        const float towards = static_cast<float>(
            Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), Real(px), Real(py - 32))));
        const float aim = towards + 90.0f;
        Set(self, e037_dis_dir, game::RunScript(vsl_Script_dir360, self, other, Real(aim)));
    }
    E037Add(self, e000_attack_count, 1);
    Set(self, bv_image_index, Get(self, e037_attack_anim));
    const double count = E037(self, e000_attack_count);
    if (Gt(count, 0) && Lt(count, 40)) E037WindUp(self, other);
    if (Ge(count, 40)) E037Dash(self, other, count);
}

void E037Behaviour(CInstance* self, CInstance* other) {
    EnemyActivation(self, other, {.heldBy = &en_attack});
    if (Eq(E037(self, en_frame_on), 0)) return;
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    if (Eq(E037(self, en_attack), 1)) {
        E037Swoop(self, other, px, py);
    } else {
        E037Approach(self, other, px, py, s);
    }
    if (Eq(E037(self, e037_free_move), 1)) EnemyFlierDrift(self, 0.5, s);
    EnemyTrailPush(self, other, 20, EnemyTrailSixth::Angle);
}

} // namespace

// The combat record (33 hit points, immune to the first attribute), then
// its approach and swoop state (random timer, phase and offsets, in that
// order) and its rings.
void vsl_Object_NSenemy_0_037_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_037_Create_0");
    EnemyRecord(self, other,
                {.hp = 33, .atk = 24, .experience = 2, .category = false, .attri = {0, 5, 5, 5, 5, 5, 5},
                 .terrain = true});
    frame.Line(1);
    EnemyFlierCreate(self, other);
    Set(self, e037_free_move, Real(1));
    Set(self, e037_attack_start_x, Get(self, bv_x));
    Set(self, e037_attack_start_y, Get(self, bv_y));
    for (const VarCell* v : {&e037_attack_dir, &e037_attack_anim, &e037_attack_rot_speed, &e037_dis_dir})
        Set(self, *v, Real(0));
    frame.Line(2);
    EnemyFlierRings(self, EnemyTrailSixth::Angle);
    Set(self, en_knockback_dir, Real(0));
}

// The common frame (depth 0; at death the orbs only; no hit stop and no
// off-screen gate; awake through a swoop), then the flier's own step.
void vsl_Object_NSenemy_0_037_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_037_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) EnemyOrbs(self, other, 15, 4);
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    frame.Line(4);
    E037Behaviour(self, other);
}

// Three sea-green copies from the ring (entries 12, 8, 4), then the body.
void vsl_Object_NSenemy_0_037_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_037_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    const double tint = Num(Call(self, other, fn_make_colour_rgb, Real(50), Real(204), Real(191)));
    EnemyTrailDraw(self, other,
                   {.at = {12, 8, 4}, .guard = &en_afterarray_index, .sixth = EnemyTrailSixth::Angle, .colour = tint});
    EnemyDrawBody(self, other);
}

// Nothing: the flier's Destroy is empty.
void vsl_Object_NSenemy_0_037_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_037_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_037_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_037_PreCreate_0");
    EnemyPreCreate(self, other);
}
