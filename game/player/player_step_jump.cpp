// Row 33 of the heroine's Step: the jump. A first-step press on the ground
// starts a jump once the button has been up on the ground since the last
// one; the second jump (third extra action) needs the button released and
// pressed again in the air; letting go while rising cuts the jump short;
// the apex turns rising into falling. Only the vertical speed and the jump
// state change here: the vertical move is row 35's.
//
// Must stay true: the air pose reads `ground_D` as it was before the apex
// switch of the same step.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

void JumpFromGround(CInstance* self) {
    Ev e(self, nullptr);
    if (!Is(self, pr_jumprelease, 1) || !Is(self, pr_back_dash, 0) || Eq(Pose(self), 132) ||
        !Is(self, pr_p_button01_count, 1) || !Is(self, pr_ground_D, 0) || !Is(self, pr_sliding_box2, 0))
        return;
    e[pr_up_velo_limit] = 0;
    Add(self, pr_time_decrease, 5);
    e[pr_ground_D] = 1;
    e[pr_gravity_C] = 0 - e[pr_jump_speed_];
    e[pr_jumprelease] = 0;
    e[pr_jumprelease2] = 0;
    e[pr_secondjump] = 0;
}

void JumpRearm(CInstance* self) {
    Ev e(self, nullptr);
    if (Is(self, pr_p_button01, 0) && Is(self, pr_ground_D, 0) && Is(self, pr_sliding, 0))
        e[pr_jumprelease] = 1;
    if (Is(self, pr_p_button01, 0) && Is(self, pr_sliding, 1) && Is(self, pr_sliding_mid, 1))
        e[pr_jumprelease] = 1;
}

void JumpSecond(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_ground_D, 0) && Is(self, pr_p_button01, 0) && Is(self, pr_jumprelease2, 0) &&
        Is(self, pr_sliding, 0) && Is(self, pr_jumprelease, 0) && Is(self, pr_drill_sliding, 0))
        Put(self, pr_jumprelease2, 1);
    if (!Is(self, pr_secondjump, 0) || !Is(self, pr_p_button01, 1) || !Is(self, pr_jumprelease2, 1) ||
        !Is(self, pr_sliding, 0) || !Is(self, pr_in_water, 0) || !Is(self, pr_jumprelease, 0) ||
        !Is(self, pr_drill_sliding, 0))
        return;
    Put(self, pr_secondjump, 1);
    Put(self, pr_ground_D, 1);
    Put(self, pr_gravity_C, 0 - Of(self, pr_jump_speed_));
    PlaySound(self, call.other, 113);
    if (Is(self, pr_p_button_left, 1)) Put(self, pr_secondjump_slope, 20);
    if (Is(self, pr_p_button_right, 1)) Put(self, pr_secondjump_slope, -20);
}

// The second jump's tilt: steered by the direction held, back to upright by
// a degree a step with none.
void JumpTilt(CInstance* self) {
    Ev e(self, nullptr);
    if (!Is(self, pr_secondjump, 1)) {
        e[pr_secondjump_slope] = 0;
        return;
    }
    if (!Is(self, pr_p_button_left, 1) && !Is(self, pr_p_button_right, 1)) {
        if (Gt(e[pr_secondjump_slope], 0)) Add(self, pr_secondjump_slope, -1);
        if (Lt(e[pr_secondjump_slope], 0)) Add(self, pr_secondjump_slope, 1);
        return;
    }
    if (Is(self, pr_p_button_left, 1) && Lt(e[pr_secondjump_slope], 20)) Add(self, pr_secondjump_slope, 1);
    if (Is(self, pr_p_button_right, 1) && Gt(e[pr_secondjump_slope], -20)) Add(self, pr_secondjump_slope, -1);
}

// While the second jump's first frames play, a spark leaves every third
// step, pointing down and away from the tilt.
void JumpTrail(StepCall& call) {
    CInstance* self = call.self;
    if (!Eq(Pose(self), 23) || !Lt(Num(GetOf(self, obj_player_vision, bv_image_index)), 4)) return;
    Add(self, pr_secondjump_effect, 1);
    if (!Ge(Of(self, pr_secondjump_effect), 1)) return;
    Put(self, pr_secondjump_effect, -2);
    const double depth = Num(GetOf(self, obj_player_vision, bv_depth)) - 1;
    const int32_t spark =
        Create(self, call.other, Of(self, bv_x), Of(self, bv_y) - 24, depth, obj_player_bullet_effect2);
    const double angle = Of(self, pr_secondjump_slope) - 90;
    const bool fire = Eq(Global(attribute), 1);
    SetOf(spark, dir, Real(angle));
    SetOf(spark, bv_image_yscale, Real(fire ? 1 : 2));
    SetOf(spark, bv_sprite_index, Real(fire ? 444 : 34));
    SetOf(spark, bv_image_angle, Real(angle));
    SetOf(spark, move_speed, Real(5));
}

void JumpAirPose(CInstance* self) {
    Ev e(self, nullptr);
    if (Is(self, pr_ground_D, 0) || !Is(self, pr_knock_back, 0) || !Is(self, pr_arc_mode, 0) ||
        !Is(self, pr_drill_sliding, 0) || PoseIn(Pose(self), {45, 69, 49, 37, 212}))
        return;
    const double speed = e[pr_velocity_A];
    if (!Is(self, pr_ground_D, 1))
        SetPose(6);
    else if (Is(self, pr_secondjump, 1))
        SetPose(23);
    else if (Gt(speed, -1.5) && Lt(speed, 1.5))
        SetPose(8);
    else
        SetPose(137);
}

void JumpFallPose(CInstance* self) {
    if (!Is(self, pr_ground_D, 2) || !Is(self, pr_sliding, 0) || !Is(self, pr_secondjump, 0) ||
        !Is(self, pr_attack, 0) || !Is(self, pr_knock_back, 0) || !Is(self, pr_arc_mode, 0) ||
        !Is(self, pr_drill_sliding, 0) || PoseIn(Pose(self), {107, 37, 212}))
        return;
    SetPose(6);
}

} // namespace

bool StepJump(StepCall& call) {
    CInstance* self = call.self;
    JumpFromGround(self);
    JumpRearm(self);
    if (Ge(Global(exaction), 3)) JumpSecond(call);
    JumpTilt(self);
    JumpTrail(call);
    JumpAirPose(self);
    // A jump let go of while rising loses 0.75 a step on top of gravity.
    if (Lt(Of(self, pr_gravity_C), -1) && Is(self, pr_p_button01, 0)) Add(self, pr_gravity_C, 0.75);
    if (Ge(Of(self, pr_gravity_C), 0) && Is(self, pr_ground_D, 1)) Put(self, pr_ground_D, 2);
    JumpFallPose(self);
    return false;
}

} // namespace game::player
