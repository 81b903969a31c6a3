// Row 33 of the heroine's Step: the jump. A first-step press on the ground
// starts a jump once the button has been up on the ground since the last
// one; the second jump (third extra action) needs the button released and
// pressed again in the air; letting go while rising cuts the jump short;
// the apex turns rising into falling. Only the vertical speed and the jump
// state change here: the vertical move is row 35's.
//
// Must stay true: the air pose reads `ground_D` as it was before the apex
// switch of the same step.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_jump {

void FromGround(Ev& e) {
    if (!Eq(e[jumprelease], 1) || !Eq(e[back_dash], 0) || Eq(e.of(obj_player_vision)[sprite_anim], 132) ||
        !Eq(e[p_button01_count], 1) || !Eq(e[ground_D], 0) || !Eq(e[sliding_box2], 0))
        return;
    e[up_velo_limit] = 0;
    e[time_decrease] += 5;
    e[ground_D] = 1;
    e[gravity_C] = 0 - e[jump_speed_];
    e[jumprelease] = 0;
    e[jumprelease2] = 0;
    e[secondjump] = 0;
}

void Rearm(Ev& e) {
    if (Eq(e[p_button01], 0) && Eq(e[ground_D], 0) && Eq(e[sliding], 0)) e[jumprelease] = 1;
    if (Eq(e[p_button01], 0) && Eq(e[sliding], 1) && Eq(e[sliding_mid], 1)) e[jumprelease] = 1;
}

void Second(Ev& e) {
    if (!Eq(e[ground_D], 0) && Eq(e[p_button01], 0) && Eq(e[jumprelease2], 0) && Eq(e[sliding], 0) &&
        Eq(e[jumprelease], 0) && Eq(e[drill_sliding], 0))
        e[jumprelease2] = 1;
    if (!Eq(e[secondjump], 0) || !Eq(e[p_button01], 1) || !Eq(e[jumprelease2], 1) || !Eq(e[sliding], 0) ||
        !Eq(e[in_water], 0) || !Eq(e[jumprelease], 0) || !Eq(e[drill_sliding], 0))
        return;
    e[secondjump] = 1;
    e[ground_D] = 1;
    e[gravity_C] = 0 - e[jump_speed_];
    e.call(fn_audio_play_sound, 113, 10, 0);
    if (Eq(e[p_button_left], 1)) e[secondjump_slope] = 20;
    if (Eq(e[p_button_right], 1)) e[secondjump_slope] = -20;
}

// The second jump's tilt: steered by the direction held, back to upright by
// a degree a step with none.
void Tilt(Ev& e) {
    if (!Eq(e[secondjump], 1)) {
        e[secondjump_slope] = 0;
        return;
    }
    if (!Eq(e[p_button_left], 1) && !Eq(e[p_button_right], 1)) {
        if (Gt(e[secondjump_slope], 0)) e[secondjump_slope] -= 1;
        if (Lt(e[secondjump_slope], 0)) e[secondjump_slope] += 1;
        return;
    }
    if (Eq(e[p_button_left], 1) && Lt(e[secondjump_slope], 20)) e[secondjump_slope] += 1;
    if (Eq(e[p_button_right], 1) && Gt(e[secondjump_slope], -20)) e[secondjump_slope] -= 1;
}

// While the second jump's first frames play, a spark leaves every third
// step, pointing down and away from the tilt.
void Trail(Ev& e) {
    if (!Eq(e.of(obj_player_vision)[sprite_anim], 23) || !Lt(e.of(obj_player_vision)[bv_image_index], 4))
        return;
    e[secondjump_effect] += 1;
    if (!Ge(e[secondjump_effect], 1)) return;
    e[secondjump_effect] = -2;
    const double depth = e.of(obj_player_vision)[bv_depth] - 1;
    const int32_t spark = e.create(e[bv_x], e[bv_y] - 24, depth, obj_player_bullet_effect2);
    const double angle = e[secondjump_slope] - 90;
    const bool fire = Eq(global[attribute], 1);
    e.of(spark)[dir] = angle;
    e.of(spark)[bv_image_yscale] = fire ? 1 : 2;
    e.of(spark)[bv_sprite_index] = fire ? 444 : 34;
    e.of(spark)[bv_image_angle] = angle;
    e.of(spark)[move_speed] = 5;
}

void AirPose(Ev& e) {
    const CTargetScope vision = e.of(obj_player_vision);
    if (Eq(e[ground_D], 0) || !Eq(e[knock_back], 0) || !Eq(e[arc_mode], 0) || !Eq(e[drill_sliding], 0) ||
        PoseIn(vision[sprite_anim], {45, 69, 49, 37, 212}))
        return;
    const double speed = e[velocity_A];
    if (!Eq(e[ground_D], 1))
        vision[sprite_anim] = 6;
    else if (Eq(e[secondjump], 1))
        vision[sprite_anim] = 23;
    else if (Gt(speed, -1.5) && Lt(speed, 1.5))
        vision[sprite_anim] = 8;
    else
        vision[sprite_anim] = 137;
}

void FallPose(Ev& e) {
    if (!Eq(e[ground_D], 2) || !Eq(e[sliding], 0) || !Eq(e[secondjump], 0) || !Eq(e[attack], 0) ||
        !Eq(e[knock_back], 0) || !Eq(e[arc_mode], 0) || !Eq(e[drill_sliding], 0) ||
        PoseIn(e.of(obj_player_vision)[sprite_anim], {107, 37, 212}))
        return;
    e.of(obj_player_vision)[sprite_anim] = 6;
}

} // namespace game::player::player_step_jump

namespace game::player {

bool StepJump(StepCall& e) {
    using namespace game::player::player_step_jump;
    FromGround(e);
    Rearm(e);
    if (Ge(global[exaction], 3)) Second(e);
    Tilt(e);
    Trail(e);
    AirPose(e);
    // A jump let go of while rising loses 0.75 a step on top of gravity.
    if (Lt(e[gravity_C], -1) && Eq(e[p_button01], 0)) e[gravity_C] += 0.75;
    if (Ge(e[gravity_C], 0) && Eq(e[ground_D], 1)) e[ground_D] = 2;
    FallPose(e);
    return false;
}

} // namespace game::player
