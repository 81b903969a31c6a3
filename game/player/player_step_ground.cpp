// Ground contact and landing. A probe two pixels under her feet switches
// her from standing to falling when she walks off a ledge and back to
// standing when she lands; a landing after more than ten steps at full
// falling speed is a hard landing (a thud, a rumble and 8 steps crouched
// with her buttons masked); every landing raises a puff of dust.
//
// Must stay true: the probe never moves her (it puts `y` back) and does not
// run while she rises, so she passes up through a ledge's corner.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_ground {

// Two pixels under her feet: off a ledge she falls, on a floor she stands
// (a hard landing after a long fall at full speed).
void Probe(Ev& e) {
    e[bv_y] += 2;
    const double bottom = e[bv_bbox_bottom];
    const bool floor = e.script(vsl_Script_TestCollision, double(e[bv_bbox_right]), bottom) ||
                       e.script(vsl_Script_TestCollision, double(e[bv_bbox_left]), bottom);
    if (!floor) {
        if (Eq(e[ground_D], 0)) {
            e[ground_D] = 2;
            e[jumprelease2] = 0;
            e[secondjump] = 0;
            e[jumprelease] = 0;
        }
    } else {
        if (Eq(e[ground_D], 2) && Ge(e[landing_C], e[gravity_MAX] * e[water_resistance]) &&
            Gt(e[landing_velocity], 10))
            e[landing_stop] = 1;
        Zero(e, {&ground_D, &hovering, &hovering_on, &hovering_span});
    }
    e[bv_y] -= 2;
}

void HardLanding(Ev& e) {
    e[landing_stop_count] += 1;
    if (Eq(e[landing_stop_count], 1)) {
        e.call(fn_audio_play_sound, 17, 10, 0);
        if (Eq(global[OS], 6))
            e.script(vsl_Script_swc_pad_shake, -5, 1, 640, 1280);
        else
            e.script(vsl_Script_xinput_pad_shake, -5, 1, 1);
    }
    if (Gt(e[landing_stop_count], 7)) {
        e[landing_stop_count] = 0;
        e[landing_stop] = 0;
    }
    ApplyLandingStopMask(e);
}

} // namespace game::player::player_step_ground

namespace game::player {

// Row 16: the ground probe, the count of steps at full falling speed (the
// cap out of water, whatever the water does) and the hard landing.
bool StepGroundProbe(StepCall& e) {
    using namespace game::player::player_step_ground;
    if (Ge(e[gravity_C], 0)) Probe(e);
    if (Lt(e[landing_C], e[gravity_MAX]))
        e[landing_velocity] = 0;
    else
        e[landing_velocity] += 1;
    if (Eq(e[landing_stop], 1)) HardLanding(e);
    return false;
}

// Row 19: dust on the step she lands, not while she keeps standing.
bool StepLandingDust(StepCall& e) {
    if (!Eq(e[ground_D2], 0) && Eq(e[ground_D], 0)) {
        e.create(e[bv_x], e[bv_y], 0, obj_smoke);
        e.call(fn_audio_play_sound, 2, 10, 0);
    }
    e[ground_D2] = e[ground_D];
    return false;
}

} // namespace game::player
