// total_effect_ob, the general-purpose effect: a sprite that animates, may
// move along a direction, fall, spin, sink or rise in depth and fade, and
// ends at the end of its animation, after a life time, or off screen.
// Creators make it with instance_create_depth and then set its sprite and
// whichever of the variables below they need; the runner draws it.
//
//   anim_end        0.5  ends once image_index >= image_number - anim_end
//   not_stop        0    goes on through a pause
//   feed_out_mode   0    alpha follows the animation
//   set_speed/set_dir    motion (0 down, 90 right), less set_speed_down a step
//   set_gravity/set_gravity_max/gravity_C   falling, on while the cap is > 0
//   depth_move      0    added to depth every step
//   notdestroy      0    loops and lives by life, then fades by life_alpha
//   i_speed         1    copied into image_speed every step
//   i_angle         0    added to image_angle every step
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

// With notdestroy: the life counts down, then the alpha fades to nothing;
// otherwise the animation's end ends it.
void FxTotalLife(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, fx_notdestroy))) {
        if (Gt(FxGet(self, fx_life), 0)) {
            FxAdd(self, fx_life, -1);
        } else if (Le(FxGet(self, bv_image_alpha), 0)) {
            FxDestroy(self, other);
        } else {
            FxAdd(self, bv_image_alpha, -FxGet(self, fx_life_alpha));
        }
        return;
    }
    if (FxAnimationDone(self, FxGet(self, fx_anim_end))) FxDestroy(self, other);
    if (Truthy(Get(self, fx_feed_out_mode))) {
        const double frames = FxGet(self, bv_image_number);
        FxPut(self, bv_image_alpha, (frames - FxGet(self, bv_image_index)) * (1 / frames));
    }
}

void FxTotalFall(CInstance* self) {
    if (!Gt(FxGet(self, fx_set_gravity_max), 0)) return;
    if (Lt(FxGet(self, fx_gravity_C), FxGet(self, fx_set_gravity_max)))
        FxAdd(self, fx_gravity_C, FxGet(self, fx_set_gravity));
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C));
}

void FxTotalMove(CInstance* self, CInstance* other) {
    if (Le(FxGet(self, fx_set_speed), 0)) {
        FxPut(self, fx_set_speed, 0);
        return;
    }
    const double dir = FxGet(self, fx_set_dir);
    FxAdd(self, bv_x, FxSin360(self, other, dir) * FxGet(self, fx_set_speed));
    FxAdd(self, bv_y, FxCos360(self, other, dir) * FxGet(self, fx_set_speed));
    FxAdd(self, fx_set_speed, -FxGet(self, fx_set_speed_down));
}

} // namespace

// Plays once, in place, unmoving, until a creator says otherwise.
void vsl_Object_total_effect_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_total_effect_ob_Create_0");
    FxPut(self, fx_anim_end, 0.5);
    FxPut(self, fx_not_stop, 0);
    FxPut(self, fx_feed_out_mode, 0);
    FxPut(self, fx_set_speed, 0);
    FxPut(self, fx_set_dir, 0);
    FxPut(self, fx_set_speed_down, 0);
    FxPut(self, fx_set_gravity, 0);
    FxPut(self, fx_set_gravity_max, 0);
    FxPut(self, fx_gravity_C, 0);
    FxPut(self, fx_depth_move, 0);
    FxPut(self, fx_notdestroy, 0);
    FxPut(self, fx_life, 0);
    FxPut(self, fx_life_alpha, 1);
    FxPut(self, fx_i_speed, 1);
    FxPut(self, fx_i_angle, 0);
}

// Pause (unless not_stop), life or animation end, fall, motion, depth,
// off screen by 64 pixels, animation speed, spin.
void vsl_Object_total_effect_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_total_effect_ob_Step_0");
    if (!Truthy(Get(self, fx_not_stop)) && FxPaused(self, other)) return;
    FxTotalLife(self, other);
    FxTotalFall(self);
    FxTotalMove(self, other);
    if (!Eq(FxGet(self, fx_depth_move), 0)) FxAdd(self, bv_depth, FxGet(self, fx_depth_move));
    if (FxFrameOut(self, other, 64, 64)) FxDestroy(self, other);
    Set(self, bv_image_speed, Get(self, fx_i_speed));
    FxAdd(self, bv_image_angle, FxGet(self, fx_i_angle));
}

void vsl_Object_total_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_total_effect_ob_PreCreate_0");
    FxPreCreate(self, other);
}
