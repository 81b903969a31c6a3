// NSenemy_0_037, the swooping flier of stage 1: it drifts towards a point
// beside and above the heroine on its own side and, when she is in reach
// and its timer has run out, winds up for 39 steps turning towards her
// within a cone on its facing side, then dashes 640 pixels out along that
// line, reappears 640 pixels behind its start point and flies back to it.
// Three tinted copies trail it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_037 {

constexpr double kHover = 167, kDash = 168, kLaunch = 172, kWindUp = 173;
constexpr double kLaunchSound = 90;
// How far out the dash reaches.
constexpr double kReach = 640;

game::Var attack_start_x("attack_start_x"), attack_start_y("attack_start_y"), attack_dir("attack_dir"),
    attack_rot_speed("attack_rot_speed"), dis_dir("dis_dir");

// Facing right (image_xscale 1)?
bool FacesRight(Ev& e) {
    return Eq(e[bv_image_xscale], 1);
}

// Facing her, steering towards a point 128 pixels beside her on its own
// side, and the swoop's trigger once ready and within reach.
void Approach(Ev& e, double px, double py, double s) {
    e[bv_image_xscale] = Lt(e[bv_x], px) ? 1 : -1;
    EnemyFlierSteer(e, FacesRight(e) ? px - 128 : px + 128, py - 64, s);
    EnemyFlierReady(e, px, py, s);
}

// The aim during the wind-up, at most 5 degrees a step, held to the cone
// 45 to 135 degrees facing right and 225 to 315 facing left.
void WindUp(Ev& e) {
    if (Lt(e[attack_anim], 3)) e[attack_anim] += 0.25;
    double dir = Num(e.script(vsl_Script_homing360, e[attack_dir], e[dis_dir], 5));
    if (FacesRight(e)) {
        if (Lt(dir, 45) || Ge(dir, 270)) dir = 45;
        if (Ge(dir, 135) && Lt(dir, 270)) dir = 135;
        e[bv_image_angle] = dir - 90;
    }
    if (Eq(e[bv_image_xscale], -1)) {
        if (Gt(dir, 315) || Le(dir, 90)) dir = 315;
        if (Ge(dir, 90) && Lt(dir, 225)) dir = 225;
        e[bv_image_angle] = dir + 90;
    }
    e[attack_dir] = dir;
    e[attack_start_x] = e[bv_x];
    e[attack_start_y] = e[bv_y];
}

// The picture turned by `degrees` against its facing.
void Turn(Ev& e, double degrees) {
    e[bv_image_angle] += FacesRight(e) ? -degrees : degrees;
}

// The dash: the phase climbs by 3 to 180 while the flier runs out along
// its line by 640 x sin(phase) and, from 90 on, comes back from the far
// side; then it folds its wings and the swoop ends.
void Dash(Ev& e, double count) {
    if (Eq(count, 40)) {
        Turn(e, 90);
        e[bv_sprite_index] = kLaunch;
        e.callIfPresent(fn_audio_play_sound, kLaunchSound, 10, 0);
    }
    if (Lt(e[attack_rot_speed], 180)) {
        e[attack_rot_speed] += 3;
    } else {
        e[bv_image_angle] = 0;
        e[bv_sprite_index] = kWindUp;
        if (Gt(e[attack_anim], 0)) {
            e[attack_anim] += -0.25;
        } else {
            e[attack_rot_speed] = 0;
            e[attack_count] = 0;
            e[attack] = 0;
            e[free_move] = 1;
            e[bv_sprite_index] = kHover;
            e[knockback_dir] = 0;
        }
    }
    const double phase = e[attack_rot_speed], dir = e[attack_dir];
    const double r = kReach * sin360(e, phase);
    const double dx = r * sin360(e, dir), dy = r * cos360(e, dir);
    const double sx = e[attack_start_x], sy = e[attack_start_y];
    if (Lt(phase, 90)) {
        e[bv_x] = sx + dx;
        e[bv_y] = sy + dy;
        double side = 0;
        if (Le(dx, -0.5)) side = 1;
        if (Ge(dx, 0.5)) side = -1;
        e[knockback_dir] = side;
    } else {
        e[bv_x] = sx - dx;
        e[bv_y] = sy - dy;
    }
    if (Eq(phase, 9)) {
        Turn(e, 180);
        e[bv_sprite_index] = kDash;
    }
    if (Eq(phase, 171)) {
        Turn(e, 180);
        e[bv_sprite_index] = kLaunch;
    }
}

// The swoop in whole steps: the aim taken at its start, the wind-up to 39,
// the dash from 40.
void Swoop(Ev& e, double px, double py) {
    if (Eq(e[attack_count], 0)) {
        e[bv_sprite_index] = kWindUp;
        e[free_move] = 0;
        e[attack_dir] = FacesRight(e) ? 90 : 270;
        const float towards =
            static_cast<float>(Num(e.call(fn_point_direction, e[bv_x], e[bv_y], px, py - 32)));
        const float aim = towards + 90.0f;
        e[dis_dir] = e.script(vsl_Script_dir360, aim);
    }
    e[attack_count] += 1;
    e[bv_image_index] = e[attack_anim];
    const double count = e[attack_count];
    if (Gt(count, 0) && Lt(count, 40)) WindUp(e);
    if (Ge(count, 40)) Dash(e, count);
}

// The flier's own step: the latch (held through a swoop); awake, swoop or
// approach, the drift while free, and the trail.
void Behaviour(Ev& e) {
    EnemyActivation(e, {.heldBy = &attack});
    if (Eq(e[frame_on], 0)) return;
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    if (Eq(e[attack], 1)) {
        Swoop(e, px, py);
    } else {
        Approach(e, px, py, s);
    }
    if (Eq(e[free_move], 1)) EnemyFlierDrift(e, 0.5, s);
    EnemyTrailPush(e, 20, EnemyTrailSixth::Angle);
}

// The combat record (33 hit points, immune to the first attribute), then
// its approach and swoop state (random timer, phase and offsets, in that
// order) and its rings.
extern "C" void vsl_Object_NSenemy_0_037_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 33,
                    .atk = 24,
                    .experience = 2,
                    .category = false,
                    .attri = {0, 5, 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyFlierCreate(e);
    e[free_move] = 1;
    e[attack_start_x] = e[bv_x];
    e[attack_start_y] = e[bv_y];
    for (const VarCell* v : {&attack_dir, &attack_anim, &attack_rot_speed, &dis_dir})
        e[*v] = 0;
    e.line(2);
    EnemyFlierRings(e, EnemyTrailSixth::Angle);
    e[knockback_dir] = 0;
}

// The common frame (depth 0; at death the orbs only; no hit stop and no
// off-screen gate; awake through a swoop), then the flier's own step.
extern "C" void vsl_Object_NSenemy_0_037_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 15, .coins = 4},
                       .offScreen = false,
                       .behaviour = Behaviour});
}

// Three sea-green copies from the ring (entries 12, 8, 4), then the body.
extern "C" void vsl_Object_NSenemy_0_037_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    const double tint = Num(e.call(fn_make_colour_rgb, 50, 204, 191));
    EnemyTrailDraw(
        e, {.at = {12, 8, 4}, .guard = &afterarray_index, .sixth = EnemyTrailSixth::Angle, .colour = tint});
    EnemyDrawBody(e);
}

// Nothing: the flier's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_037_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_037, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_037
