// Running, the double-tap dash, braking and crouching: the left and right
// buttons become her horizontal speed `velocity_A`, her facing and her
// running poses; a quick double tap (once the fifth extra action is
// unlocked) turns running into a dash that builds up to 6 pixels a step;
// with no direction held she brakes and, at rest, takes a standing pose;
// down on the ground crouches her. The move itself is the horizontal
// motion's (row 28).
//
// Must stay true: `run_start_dir` lags `player_dir` by one step, which is
// what makes the turning pose 57 last exactly the step of a turn.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// Speed change of one step of running or braking.
double RunStepSpeed(CInstance* self) {
    Ev e(self, nullptr);
    return e[pr_velocity_B] / e[pr_velocity_C];
}

void RunDust(StepCall& call) {
    CInstance* self = call.self;
    const double topSpeed = Of(self, pr_velocity_B);
    if (Ge(Of(self, pr_velocity_A), topSpeed / 2)) Add(self, pr_smokecount, 1);
    if (Le(Of(self, pr_velocity_A), -topSpeed / 2)) Add(self, pr_smokecount, 1);
    if (Is(self, pr_sliding, 1) && Is(self, pr_sliding_mid, 0)) Add(self, pr_smokecount, 3);
    if (Ge(Of(self, pr_smokecount), 5) && Is(self, pr_ground_D, 0) && !PoseIn(Pose(self), {14, 120, 121})) {
        const int32_t puff = Create(self, call.other, Of(self, bv_x), Of(self, bv_y), 0, obj_smoke);
        SetOf(puff, bv_image_xscale, Real(0.5));
        SetOf(puff, bv_image_yscale, Real(0.5));
        Put(self, pr_smokecount, 0);
    }
}

// One direction held: facing (not while swinging or aiming), speed, the
// time-stop cost and the running or turning pose on the ground.
void RunToward(CInstance* self, const game::Var& button, double dir) {
    Ev e(self, nullptr);
    if (!Is(self, button, 1) || !Is(self, pr_back_dash, 0) || !Is(self, pr_drill_sliding, 0)) return;
    const bool free = Is(self, pr_attack, 0) && Is(self, pr_arc_mode, 0);
    if (free) e[pr_player_dir] = dir;
    if (!Is(self, pr_crouchdown, 0)) return;
    Add(self, pr_velocity_A, dir * RunStepSpeed(self));
    Add(self, pr_time_decrease, 0.25);
    if (!Is(self, pr_ground_D, 0) || !free) return;
    if (!Eq(e[pr_run_start_dir], e[pr_player_dir]))
        SetPose(57);
    else if (!PoseIn(Pose(self), {14, 55, 57, 99}))
        SetPose(55);
}

// The dash's pose for a running pose.
void DashPose(CInstance* self) {
    if (Eq(Pose(self), 14)) SetPose(99);
    if (Eq(Pose(self), 55)) SetPose(100);
    if (Eq(Pose(self), 57)) SetPose(101);
}

void DashEnd(CInstance* self) {
    Ev e(self, nullptr);
    if (Is(self, pr_dash_mode, 1)) {
        e[pr_velocity_A] = 0;
        e[pr_dash_xvelo] = 0;
        e[pr_dash_count1] = 0;
    }
    e[pr_dash_mode] = 0;
}

void DashAfterImage(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_dash_mode, 1) || !Le(Of(self, pr_slow_red), 0) || !Le(Of(self, pr_after_span), 0))
        return;
    Add(self, pr_dash_after, 1);
    if (!Ge(Of(self, pr_dash_after), 1)) return;
    Add(self, pr_dash_after, -3);
    const int32_t image = Create(self, call.other, Of(self, bv_x), Of(self, bv_y) - 32, Of(self, bv_depth),
                                 obj_after_effect_ob);
    SetOf(image, bv_sprite_index, GetOf(self, obj_player_vision, bv_sprite_index));
    SetOf(image, bv_image_index, GetOf(self, obj_player_vision, bv_image_index));
    SetOf(image, bv_image_xscale, GetOf(self, obj_player_vision, bv_image_xscale));
    SetOf(image, bv_image_alpha, Real(0.5));
}

} // namespace

// Row 20: running dust, running right then left with their caps, and the
// turning bookkeeping with the back-dash button's stops.
bool StepRunning(StepCall& call) {
    CInstance* self = call.self;
    RunDust(call);
    RunToward(self, pr_p_button_right, 1);
    if (Ge(Of(self, pr_velocity_A), Of(self, pr_velocity_B)))
        Set(self, pr_velocity_A, Get(self, pr_velocity_B));
    RunToward(self, pr_p_button_left, -1);
    if (Le(Of(self, pr_velocity_A), -Of(self, pr_velocity_B)))
        Put(self, pr_velocity_A, -Of(self, pr_velocity_B));
    Set(self, pr_run_start_dir, Get(self, pr_player_dir));
    if (Is(self, pr_p_button07, 1) && Is(self, pr_hovering_on, 1)) Put(self, pr_velocity_A, 0);
    if (Is(self, pr_p_button07, 1) && Is(self, pr_arc_mode, 1)) {
        Put(self, pr_velocity_A, 0);
        if (Is(self, pr_p_button_left, 1)) Put(self, pr_player_dir, -1);
        if (Is(self, pr_p_button_right, 1)) Put(self, pr_player_dir, 1);
    }
    return false;
}

// Row 21: the double-tap dash. Taps count only once the ability is there;
// the window lets the second tap come within 10 idle steps of the first.
bool StepDash(StepCall& call) {
    CInstance* self = call.self;
    if (Ge(Global(exaction), 5) || Eq(Global(ex_mode), 1)) {
        for (const game::Var* count : {&pr_p_button_right_count, &pr_p_button_left_count}) {
            if (Is(self, *count, 1)) {
                Add(self, pr_dash_count1, 1);
                Put(self, pr_dash_count2, 0);
            }
        }
    }
    const bool directionHeld = Is(self, pr_p_button_left, 1) || Is(self, pr_p_button_right, 1);
    if (Is(self, pr_dash_count1, 1)) Add(self, pr_dash_count2, 1);
    if (Ge(Of(self, pr_dash_count2), 20)) {
        Put(self, pr_dash_count2, 0);
        Put(self, pr_dash_count1, 0);
    }
    if (!directionHeld) Add(self, pr_dash_count2, 1);
    if (Ge(Of(self, pr_dash_count1), 2) && directionHeld) {
        DashPose(self);
        if (Is(self, pr_crouchdown, 1)) {
            Put(self, pr_velocity_A, 0);
        } else {
            if (Is(self, pr_p_button_right, 1)) {
                if (Lt(Of(self, pr_dash_xvelo), 0)) Put(self, pr_dash_xvelo, 0);
                if (Lt(Of(self, pr_dash_xvelo), 6)) Add(self, pr_dash_xvelo, 0.5);
            }
            if (Is(self, pr_p_button_left, 1)) {
                if (Gt(Of(self, pr_dash_xvelo), 0)) Put(self, pr_dash_xvelo, 0);
                if (Gt(Of(self, pr_dash_xvelo), -6)) Add(self, pr_dash_xvelo, -0.5);
            }
            Set(self, pr_velocity_A, Get(self, pr_dash_xvelo));
        }
        Put(self, pr_dash_mode, 1);
    } else {
        DashEnd(self);
    }
    DashAfterImage(call);
    return false;
}

// Row 22: braking with no direction held (or crouched), and the resting
// pose once she has stopped on the ground.
bool StepBraking(StepCall& call) {
    CInstance* self = call.self;
    if ((Is(self, pr_p_button_right, 1) || Is(self, pr_p_button_left, 1)) && !Is(self, pr_crouchdown, 1))
        return false;
    if (Gt(Of(self, pr_velocity_A), 0)) Add(self, pr_velocity_A, -RunStepSpeed(self));
    if (Lt(Of(self, pr_velocity_A), 0)) Add(self, pr_velocity_A, RunStepSpeed(self));
    const double speed = Of(self, pr_velocity_A);
    if (!Ge(speed, -0.25) || !Le(speed, 0.25)) return false;
    Put(self, pr_velocity_A, 0);
    if (!Is(self, pr_ground_D, 0) || !Is(self, pr_attack, 0) || !Is(self, pr_destroy, 0) ||
        !Is(self, pr_arc_mode, 0))
        return false;
    const double pose = Pose(self);
    if (PoseIn(pose, {51,  87,  88,  12,  149, 151, 153, 155, 163, 206, 208,
                      212, 214, 218, 222, 37,  220, 102, 226, 228, 224}))
        return false;
    if (PoseIn(pose, {14, 25, 27, 176, 55, 57, 73, 75, 182, 99, 100, 101, 130, 187, 189}))
        SetPose(51);
    else if (!PoseIn(pose, {89, 92}))
        SetPose(10);
    return false;
}

// Row 23: down on the ground crouches her; a swing keeps the crouch it
// started with; leaving the ground or drawing the bow stands her up.
bool StepCrouch(StepCall& call) {
    CInstance* self = call.self;
    if (Is(self, pr_p_button_down, 1) && Is(self, pr_ground_D, 0) && Is(self, pr_attack, 0) &&
        Is(self, pr_arc_mode, 0)) {
        if (!Is(self, pr_sliding, 1)) SetPose(17);
        Put(self, pr_crouchdown, 1);
    } else if (!Is(self, pr_attack, 1)) {
        Put(self, pr_crouchdown, 0);
    }
    if (!Is(self, pr_ground_D, 0) || Is(self, pr_arc_mode, 1)) Put(self, pr_crouchdown, 0);
    return false;
}

} // namespace game::player
