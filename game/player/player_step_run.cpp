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
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_run {

// Speed change of one step of running or braking.
double StepSpeed(Ev& e) {
    return e[velocity_B] / e[velocity_C];
}

void Dust(Ev& e) {
    const double topSpeed = e[velocity_B];
    if (Ge(e[velocity_A], topSpeed / 2)) e[smokecount] += 1;
    if (Le(e[velocity_A], -topSpeed / 2)) e[smokecount] += 1;
    if (Eq(e[sliding], 1) && Eq(e[sliding_mid], 0)) e[smokecount] += 3;
    if (Ge(e[smokecount], 5) && Eq(e[ground_D], 0) &&
        !PoseIn(e.of(obj_player_vision)[sprite_anim], {14, 120, 121})) {
        const int32_t puff = e.create(e[bv_x], e[bv_y], 0, obj_smoke);
        e.of(puff)[bv_image_xscale] = 0.5;
        e.of(puff)[bv_image_yscale] = 0.5;
        e[smokecount] = 0;
    }
}

// One direction held: facing (not while swinging or aiming), speed, the
// time-stop cost and the running or turning pose on the ground.
void Toward(Ev& e, const game::Var& button, double facing) {
    if (!Eq(e[button], 1) || !Eq(e[back_dash], 0) || !Eq(e[drill_sliding], 0)) return;
    const bool free = Eq(e[attack], 0) && Eq(e[arc_mode], 0);
    if (free) e[player_dir] = facing;
    if (!Eq(e[crouchdown], 0)) return;
    e[velocity_A] += facing * StepSpeed(e);
    e[time_decrease] += 0.25;
    if (!Eq(e[ground_D], 0) || !free) return;
    if (!Eq(e[run_start_dir], e[player_dir]))
        e.of(obj_player_vision)[sprite_anim] = 57;
    else if (!PoseIn(e.of(obj_player_vision)[sprite_anim], {14, 55, 57, 99}))
        e.of(obj_player_vision)[sprite_anim] = 55;
}

// The dash's pose for a running pose.
void DashPose(Ev& e) {
    const CTargetScope vision = e.of(obj_player_vision);
    if (Eq(vision[sprite_anim], 14)) vision[sprite_anim] = 99;
    if (Eq(vision[sprite_anim], 55)) vision[sprite_anim] = 100;
    if (Eq(vision[sprite_anim], 57)) vision[sprite_anim] = 101;
}

void DashEnd(Ev& e) {
    if (Eq(e[dash_mode], 1)) {
        e[velocity_A] = 0;
        e[dash_xvelo] = 0;
        e[dash_count1] = 0;
    }
    e[dash_mode] = 0;
}

void DashAfterImage(Ev& e) {
    if (!Eq(e[dash_mode], 1) || !Le(e[slow_red], 0) || !Le(e[after_span], 0)) return;
    e[dash_after] += 1;
    if (!Ge(e[dash_after], 1)) return;
    e[dash_after] -= 3;
    const int32_t image = e.create(e[bv_x], e[bv_y] - 32, e[bv_depth], obj_after_effect_ob);
    e.of(image)[bv_sprite_index] = e.of(obj_player_vision)[bv_sprite_index];
    e.of(image)[bv_image_index] = e.of(obj_player_vision)[bv_image_index];
    e.of(image)[bv_image_xscale] = e.of(obj_player_vision)[bv_image_xscale];
    e.of(image)[bv_image_alpha] = 0.5;
}

} // namespace game::player::player_step_run

namespace game::player {

// Row 20: running dust, running right then left with their caps, and the
// turning bookkeeping with the back-dash button's stops.
bool StepRunning(StepCall& e) {
    using namespace game::player::player_step_run;
    Dust(e);
    Toward(e, p_button_right, 1);
    if (Ge(e[velocity_A], e[velocity_B])) e[velocity_A] = e[velocity_B];
    Toward(e, p_button_left, -1);
    if (Le(e[velocity_A], -e[velocity_B])) e[velocity_A] = -e[velocity_B];
    e[run_start_dir] = e[player_dir];
    if (Eq(e[p_button07], 1) && Eq(e[hovering_on], 1)) e[velocity_A] = 0;
    if (Eq(e[p_button07], 1) && Eq(e[arc_mode], 1)) {
        e[velocity_A] = 0;
        if (Eq(e[p_button_left], 1)) e[player_dir] = -1;
        if (Eq(e[p_button_right], 1)) e[player_dir] = 1;
    }
    return false;
}

// Row 21: the double-tap dash. Taps count only once the ability is there;
// the window lets the second tap come within 10 idle steps of the first.
bool StepDash(StepCall& e) {
    using namespace game::player::player_step_run;
    if (Ge(global[exaction], 5) || Eq(global[ex_mode], 1)) {
        for (const game::Var* tap : {&p_button_right_count, &p_button_left_count}) {
            if (Eq(e[*tap], 1)) {
                e[dash_count1] += 1;
                e[dash_count2] = 0;
            }
        }
    }
    const bool directionHeld = Eq(e[p_button_left], 1) || Eq(e[p_button_right], 1);
    if (Eq(e[dash_count1], 1)) e[dash_count2] += 1;
    if (Ge(e[dash_count2], 20)) {
        e[dash_count2] = 0;
        e[dash_count1] = 0;
    }
    if (!directionHeld) e[dash_count2] += 1;
    if (Ge(e[dash_count1], 2) && directionHeld) {
        DashPose(e);
        if (Eq(e[crouchdown], 1)) {
            e[velocity_A] = 0;
        } else {
            if (Eq(e[p_button_right], 1)) {
                if (Lt(e[dash_xvelo], 0)) e[dash_xvelo] = 0;
                if (Lt(e[dash_xvelo], 6)) e[dash_xvelo] += 0.5;
            }
            if (Eq(e[p_button_left], 1)) {
                if (Gt(e[dash_xvelo], 0)) e[dash_xvelo] = 0;
                if (Gt(e[dash_xvelo], -6)) e[dash_xvelo] -= 0.5;
            }
            e[velocity_A] = e[dash_xvelo];
        }
        e[dash_mode] = 1;
    } else {
        DashEnd(e);
    }
    DashAfterImage(e);
    return false;
}

// Row 22: braking with no direction held (or crouched), and the resting
// pose once she has stopped on the ground.
bool StepBraking(StepCall& e) {
    using namespace game::player::player_step_run;
    if ((Eq(e[p_button_right], 1) || Eq(e[p_button_left], 1)) && !Eq(e[crouchdown], 1)) return false;
    if (Gt(e[velocity_A], 0)) e[velocity_A] -= StepSpeed(e);
    if (Lt(e[velocity_A], 0)) e[velocity_A] += StepSpeed(e);
    const double speed = e[velocity_A];
    if (!Ge(speed, -0.25) || !Le(speed, 0.25)) return false;
    e[velocity_A] = 0;
    if (!Eq(e[ground_D], 0) || !Eq(e[attack], 0) || !Eq(e[destroy], 0) || !Eq(e[arc_mode], 0)) return false;
    const double pose = e.of(obj_player_vision)[sprite_anim];
    if (PoseIn(pose, {51,  87,  88,  12,  149, 151, 153, 155, 163, 206, 208,
                      212, 214, 218, 222, 37,  220, 102, 226, 228, 224}))
        return false;
    if (PoseIn(pose, {14, 25, 27, 176, 55, 57, 73, 75, 182, 99, 100, 101, 130, 187, 189}))
        e.of(obj_player_vision)[sprite_anim] = 51;
    else if (!PoseIn(pose, {89, 92}))
        e.of(obj_player_vision)[sprite_anim] = 10;
    return false;
}

// Row 23: down on the ground crouches her; a swing keeps the crouch it
// started with; leaving the ground or drawing the bow stands her up.
bool StepCrouch(StepCall& e) {
    if (Eq(e[p_button_down], 1) && Eq(e[ground_D], 0) && Eq(e[attack], 0) && Eq(e[arc_mode], 0)) {
        if (!Eq(e[sliding], 1)) e.of(obj_player_vision)[sprite_anim] = 17;
        e[crouchdown] = 1;
    } else if (!Eq(e[attack], 1)) {
        e[crouchdown] = 0;
    }
    if (!Eq(e[ground_D], 0) || Eq(e[arc_mode], 1)) e[crouchdown] = 0;
    return false;
}

} // namespace game::player
