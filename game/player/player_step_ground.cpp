// Ground contact and landing. A probe two pixels under her feet switches
// her from standing to falling when she walks off a ledge and back to
// standing when she lands; a landing after more than ten steps at full
// falling speed is a hard landing (a thud, a rumble and 8 steps crouched
// with her buttons masked); every landing raises a puff of dust.
//
// Must stay true: the probe never moves her (it puts `y` back) and does not
// run while she rises, so she passes up through a ledge's corner.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

void GroundProbe(StepCall& call) {
    CInstance* self = call.self;
    Add(self, bv_y, 2);
    const double bottom = Of(self, bv_bbox_bottom);
    const bool floor = Solid(self, call.other, Of(self, bv_bbox_right), bottom) ||
                       Solid(self, call.other, Of(self, bv_bbox_left), bottom);
    if (!floor) {
        if (Is(self, pr_ground_D, 0)) {
            Put(self, pr_ground_D, 2);
            Put(self, pr_jumprelease2, 0);
            Put(self, pr_secondjump, 0);
            Put(self, pr_jumprelease, 0);
        }
    } else {
        if (Is(self, pr_ground_D, 2) &&
            Ge(Of(self, pr_landing_C), Of(self, pr_gravity_MAX) * Of(self, pr_water_resistance)) &&
            Gt(Of(self, pr_landing_velocity), 10))
            Put(self, pr_landing_stop, 1);
        for (const game::Var* cleared : {&pr_ground_D, &pr_hovering, &pr_hovering_on, &pr_hovering_span})
            Put(self, *cleared, 0);
    }
    Add(self, bv_y, -2);
}

void HardLanding(StepCall& call) {
    CInstance* self = call.self;
    Add(self, pr_landing_stop_count, 1);
    if (Is(self, pr_landing_stop_count, 1)) {
        PlaySound(self, call.other, 17);
        if (Eq(Global(OS), 6))
            game::RunScript(vsl_Script_swc_pad_shake, self, call.other, Real(-5), Real(1), Real(640),
                            Real(1280));
        else
            game::RunScript(vsl_Script_xinput_pad_shake, self, call.other, Real(-5), Real(1), Real(1));
    }
    if (Gt(Of(self, pr_landing_stop_count), 7)) {
        Put(self, pr_landing_stop_count, 0);
        Put(self, pr_landing_stop, 0);
    }
    ApplyLandingStopMask(self);
}

} // namespace

// Row 16: the ground probe, the count of steps at full falling speed (the
// cap out of water, whatever the water does) and the hard landing.
bool StepGroundProbe(StepCall& call) {
    CInstance* self = call.self;
    if (Ge(Of(self, pr_gravity_C), 0)) GroundProbe(call);
    if (Lt(Of(self, pr_landing_C), Of(self, pr_gravity_MAX)))
        Put(self, pr_landing_velocity, 0);
    else
        Add(self, pr_landing_velocity, 1);
    if (Is(self, pr_landing_stop, 1)) HardLanding(call);
    return false;
}

// Row 19: dust on the step she lands, not while she keeps standing.
bool StepLandingDust(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_ground_D2, 0) && Is(self, pr_ground_D, 0)) {
        Create(self, call.other, Of(self, bv_x), Of(self, bv_y), 0, obj_smoke);
        PlaySound(self, call.other, 2);
    }
    Set(self, pr_ground_D2, Get(self, pr_ground_D));
    return false;
}

} // namespace game::player
