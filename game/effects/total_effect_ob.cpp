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

namespace game::effects::total_effect_ob {

using namespace game::scripts;
using namespace game::effects;

// With notdestroy: the life counts down, then the alpha fades to nothing;
// otherwise the animation's end ends it.
void FxTotalLife(Ev& e) {
    if (e[fx_notdestroy]) {
        if (Gt(e[fx_life], 0)) {
            FxAdd(e, fx_life, -1);
        } else if (Le(e[bv_image_alpha], 0)) {
            FxDestroy(e);
        } else {
            FxAdd(e, bv_image_alpha, -e[fx_life_alpha]);
        }
        return;
    }
    if (FxAnimationDone(e, e[fx_anim_end])) FxDestroy(e);
    if (e[fx_feed_out_mode]) {
        const double frames = e[bv_image_number];
        e[bv_image_alpha] = (frames - e[bv_image_index]) * (1 / frames);
    }
}

void FxTotalFall(Ev& e) {
    if (!Gt(e[fx_set_gravity_max], 0)) return;
    if (Lt(e[fx_gravity_C], e[fx_set_gravity_max])) FxAdd(e, fx_gravity_C, e[fx_set_gravity]);
    FxAdd(e, bv_y, e[fx_gravity_C]);
}

void FxTotalMove(Ev& e) {
    if (Le(e[fx_set_speed], 0)) {
        e[fx_set_speed] = 0;
        return;
    }
    const double dir = e[fx_set_dir];
    FxAdd(e, bv_x, sin360(e, dir) * e[fx_set_speed]);
    FxAdd(e, bv_y, cos360(e, dir) * e[fx_set_speed]);
    FxAdd(e, fx_set_speed, -e[fx_set_speed_down]);
}

} // namespace game::effects::total_effect_ob

// Plays once, in place, unmoving, until a creator says otherwise.
void vsl_Object_total_effect_ob_Create_0(CInstance* self, CInstance*) {
    using namespace game::effects::total_effect_ob;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    e[fx_anim_end] = 0.5;
    e[fx_not_stop] = 0;
    e[fx_feed_out_mode] = 0;
    e[fx_set_speed] = 0;
    e[fx_set_dir] = 0;
    e[fx_set_speed_down] = 0;
    e[fx_set_gravity] = 0;
    e[fx_set_gravity_max] = 0;
    e[fx_gravity_C] = 0;
    e[fx_depth_move] = 0;
    e[fx_notdestroy] = 0;
    e[fx_life] = 0;
    e[fx_life_alpha] = 1;
    e[fx_i_speed] = 1;
    e[fx_i_angle] = 0;
}

// Pause (unless not_stop), life or animation end, fall, motion, depth,
// off screen by 64 pixels, animation speed, spin.
void vsl_Object_total_effect_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace game::effects::total_effect_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    if (!e[fx_not_stop] && FxPaused(e)) return;
    FxTotalLife(e);
    FxTotalFall(e);
    FxTotalMove(e);
    if (!Eq(e[fx_depth_move], 0)) FxAdd(e, bv_depth, e[fx_depth_move]);
    if (FxFrameOut(e, 64, 64)) FxDestroy(e);
    e[bv_image_speed] = e[fx_i_speed];
    FxAdd(e, bv_image_angle, e[fx_i_angle]);
}

void vsl_Object_total_effect_ob_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::effects::total_effect_ob;
    CFrame frame(__func__);
    FxPreCreate(self, other);
}
