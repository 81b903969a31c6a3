// Stun (row 54) and burning (row 56). Every hit adds to a stun build-up;
// at 100 she stands dazed on the ground for 180 counted steps, fewer when
// left and right are pressed. A burning hit sets her on fire for 180 steps
// with a small flame every 16.
//
// Must stay true: the stun counts down only on the ground; the raw
// direction counters are the input manager's own (her copy is masked while
// she is stunned). Burning takes no health here.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_ailments {

// A fresh press of a direction counts 1.5 steps more and speeds her dazed
// animation up.
void ShakeOff(Ev& e, const game::Var& direction) {
    if (!Eq(e.of(obj_input_task)[direction], 1)) return;
    e.of(obj_player_vision)[ex_image_speed] = 3;
    e[stun_count] += 1.5;
}

// Dazed: the count runs on the ground, in the dazed pose; at 180 she is
// herself again.
void Dazed(Ev& e) {
    if (Eq(e[ground_D], 0)) {
        if (PoseIn(e.of(obj_player_vision)[sprite_anim], {10, 51}))
            e.of(obj_player_vision)[sprite_anim] = 222;
        e[stun_count] += 1;
        ShakeOff(e, systembutton_left_count);
        ShakeOff(e, systembutton_right_count);
        const double speed = e.of(obj_player_vision)[ex_image_speed];
        if (Gt(speed, 1)) e.of(obj_player_vision)[ex_image_speed] = speed - 0.1;
    }
    e[stun_damage] = 0;
    if (Ge(e[stun_count], 180)) {
        e[stun_count] = 0;
        e[stun] = 0;
        e.of(obj_player_vision)[ex_image_speed] = 1;
        if (Eq(e[ground_D], 0) && Eq(e.of(obj_player_vision)[sprite_anim], 222))
            e.of(obj_player_vision)[sprite_anim] = 51;
    }
}

} // namespace game::player::player_step_ailments

namespace game::player {

// Row 54: the threshold, the build-up's decay 180 steps after the last hit,
// and the dazed count.
bool StepStun(StepCall& e) {
    using namespace game::player::player_step_ailments;
    if (Ge(e[stun_damage], 100) && Ge(global[hp], 1)) {
        if (Eq(e[stun], 0)) {
            e[stun] = 1;
            e.call(fn_audio_play_sound, 10, 10, 0);
        }
        e[stun_damage] = 0;
    }
    if (Gt(e[stun_damage], 0)) {
        if (Le(e[stun_interval], 0))
            e[stun_damage] -= 0.1;
        else
            e[stun_interval] -= 1;
    }
    if (Eq(e[stun], 1)) Dazed(e);
    return false;
}

// Row 56: 180 steps of burning, a flame on the first and every 16th after.
bool StepBurning(StepCall& e) {
    if (!Eq(e[fire_damage], 1)) return false;
    e[fire_damage_count] += 1;
    e[fire_damage_effect] += 1;
    if (Ge(e[fire_damage_count], 180)) {
        e[fire_damage_count] = 0;
        e[fire_damage] = 0;
    }
    if (Ge(e[fire_damage_effect], 1)) {
        e[fire_damage_effect] = -15;
        const double x = e[bv_x] + random_range(e, -16, 16);
        const double y = e[bv_y] - 32 + random_range(e, -16, 16);
        const int32_t flame = e.create(x, y, e.of(obj_player_vision)[bv_depth] - 1, obj_total_effect_ob);
        e.of(flame)[bv_sprite_index] = 421;
    }
    return false;
}

} // namespace game::player
