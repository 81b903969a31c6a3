// Stun (row 54) and burning (row 56). Every hit adds to a stun build-up;
// at 100 she stands dazed on the ground for 180 counted steps, fewer when
// left and right are pressed. A burning hit sets her on fire for 180 steps
// with a small flame every 16.
//
// Must stay true: the stun counts down only on the ground; the raw
// direction counters are the input manager's own (her copy is masked while
// she is stunned). Burning takes no health here.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// A fresh press of a direction counts 1.5 steps more and speeds her dazed
// animation up.
void StunShake(Ev& e, const game::Var& direction) {
    if (!Eq(e.of(obj_input_task)[direction], 1)) return;
    e.of(obj_player_vision)[ex_image_speed] = 3;
    Add(e.self, pr_stun_count, 1.5);
}

void StunDazed(CInstance* self) {
    Ev e(self, nullptr);
    if (Is(self, pr_ground_D, 0)) {
        if (PoseIn(Pose(self), {10, 51})) SetPose(222);
        Add(self, pr_stun_count, 1);
        StunShake(e, systembutton_left_count);
        StunShake(e, systembutton_right_count);
        const double speed = e.of(obj_player_vision)[ex_image_speed];
        if (Gt(speed, 1)) e.of(obj_player_vision)[ex_image_speed] = speed - 0.1;
    }
    e[pr_stun_damage] = 0;
    if (Ge(e[pr_stun_count], 180)) {
        e[pr_stun_count] = 0;
        e[pr_stun] = 0;
        e.of(obj_player_vision)[ex_image_speed] = 1;
        if (Is(self, pr_ground_D, 0) && Eq(Pose(self), 222)) SetPose(51);
    }
}

} // namespace

// Row 54: the threshold, the build-up's decay 180 steps after the last hit,
// and the dazed count.
bool StepStun(StepCall& call) {
    CInstance* self = call.self;
    if (Ge(Of(self, pr_stun_damage), 100) && Ge(Global(hp), 1)) {
        if (Is(self, pr_stun, 0)) {
            Put(self, pr_stun, 1);
            PlaySound(self, call.other, 10);
        }
        Put(self, pr_stun_damage, 0);
    }
    if (Gt(Of(self, pr_stun_damage), 0)) {
        if (Le(Of(self, pr_stun_interval), 0))
            Add(self, pr_stun_damage, -0.1);
        else
            Add(self, pr_stun_interval, -1);
    }
    if (Is(self, pr_stun, 1)) StunDazed(self);
    return false;
}

// Row 56: 180 steps of burning, a flame on the first and every 16th after.
bool StepBurning(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_fire_damage, 1)) return false;
    Add(self, pr_fire_damage_count, 1);
    Add(self, pr_fire_damage_effect, 1);
    if (Ge(Of(self, pr_fire_damage_count), 180)) {
        Put(self, pr_fire_damage_count, 0);
        Put(self, pr_fire_damage, 0);
    }
    if (Ge(Of(self, pr_fire_damage_effect), 1)) {
        Put(self, pr_fire_damage_effect, -15);
        const double x = Of(self, bv_x) + Num(Call(self, call.other, fn_random_range, Real(-16), Real(16)));
        const double y =
            Of(self, bv_y) - 32 + Num(Call(self, call.other, fn_random_range, Real(-16), Real(16)));
        const int32_t flame = Create(self, call.other, x, y,
                                     Num(GetOf(self, obj_player_vision, bv_depth)) - 1, obj_total_effect_ob);
        SetOf(flame, bv_sprite_index, Real(421));
    }
    return false;
}

} // namespace game::player
