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
//   anim_last       0    the image_index last seen moving
//   view_moved      0    1 once the camera has moved in the effect's life
//
// The runner wraps image_index below image_number before the Step reads it,
// so an index that only takes whole frames (a whole-frame speed, a sprite
// of one frame) never comes within anim_end of the end: such an effect
// lives until it leaves the view, by its own motion or the camera's. One
// that can never leave it, standing still in a view that stands still
// (a camera locked on an arena), would stand there for ever: it ends
// instead in the step that finds its index come round, no further on than
// where it was last seen, since it has played its frames. It is looked at
// again each time its animation comes round, so one that stops moving ends
// then. Its camera must have stood still for the whole of its life: one
// that has moved may move on (a pan halted for a step, a view following
// the heroine), and the effect then lives until it is out of view.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::total_effect_ob {

game::Var anim_last("anim_last"), view_moved("view_moved");

game::BuiltinVar bv_xprevious("xprevious"), bv_yprevious("yprevious");

// The animation has come round since the index was last seen moving: it
// moved forwards in this frame's image step (at `applied`) and stands no
// further on than it was seen (a sprite of one frame comes round onto the
// same index). A pause holds the index, so a step whose image step moved
// nothing neither ends the effect nor is seen. (Played backwards the index
// comes round onto the last frames, which the end test already meets.)
bool PlayedThrough(Ev& e, double applied) {
    return Gt(applied, 0) && double(e[bv_image_index]) <= double(e[anim_last]);
}

// Nothing has moved the effect in this frame, and its own speed and fall
// will not move it in this step.
bool StandsStill(Ev& e) {
    if (Gt(e[set_speed], 0)) return false;
    if (Gt(e[set_gravity_max], 0) && !(Eq(e[gravity_C], 0) && Eq(e[set_gravity], 0))) return false;
    return Eq(e[bv_x], e[bv_xprevious]) && Eq(e[bv_y], e[bv_yprevious]);
}

// The camera stands where the status display last drew the view (its xx,
// yy, taken in its Draw): the stage camera (`scroll`, which steps before
// every effect) has not moved it in this frame. Rooms without the status
// display (the front end's) hold their view still.
bool ViewStandsStill(Ev& e) {
    if (!Truthy(e.call(fn_instance_exists, obj_gauge))) return true;
    const ScriptValue camera = e[bv_view_camera][0];
    return Eq(Num(e.call(fn_camera_get_view_x, camera)), double(e.of(obj_gauge)[xx])) &&
           Eq(Num(e.call(fn_camera_get_view_y, camera)), double(e.of(obj_gauge)[yy]));
}

// The camera watched in every step, paused ones too, until it is seen to
// move: whether it stands still is a matter of the effect's whole life, not
// of one frame. An effect with notdestroy never ends early (and nothing
// clears notdestroy), so its camera is not watched.
void WatchView(Ev& e) {
    if (e[notdestroy] || e[view_moved]) return;
    if (!ViewStandsStill(e)) e[view_moved] = 1;
}

// Played through and unable ever to leave the view.
bool StandsForEver(Ev& e, double applied) {
    return PlayedThrough(e, applied) && StandsStill(e) && !e[view_moved];
}

// With notdestroy: the life counts down, then the alpha fades to nothing;
// otherwise the animation's end ends it, or its coming round where it
// would stand for ever.
void Life(Ev& e, double applied) {
    if (e[notdestroy]) {
        if (Gt(e[life], 0)) {
            e[life] -= 1;
        } else if (Le(e[bv_image_alpha], 0)) {
            e.call(fn_instance_destroy);
        } else {
            e[bv_image_alpha] -= e[life_alpha];
        }
        return;
    }
    if (FxAnimationDone(e, e[anim_end]) || StandsForEver(e, applied)) e.call(fn_instance_destroy);
    if (e[feed_out_mode]) {
        const double frames = e[bv_image_number];
        e[bv_image_alpha] = (frames - e[bv_image_index]) * (1 / frames);
    }
}

void Fall(Ev& e) {
    if (!Gt(e[set_gravity_max], 0)) return;
    if (Lt(e[gravity_C], e[set_gravity_max])) e[gravity_C] += e[set_gravity];
    e[bv_y] += e[gravity_C];
}

void Move(Ev& e) {
    if (Le(e[set_speed], 0)) {
        e[set_speed] = 0;
        return;
    }
    const double dir = e[set_dir];
    e[bv_x] += sin360(e, dir) * e[set_speed];
    e[bv_y] += cos360(e, dir) * e[set_speed];
    e[set_speed] -= e[set_speed_down];
}

// Plays once, in place, unmoving, until a creator says otherwise.
extern "C" void vsl_Object_total_effect_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{anim_end, 0.5}, {not_stop, 0}, {feed_out_mode, 0}});
    SetVars(e, {{set_speed, 0}, {set_dir, 0}, {set_speed_down, 0}});
    SetVars(e, {{set_gravity, 0}, {set_gravity_max, 0}, {gravity_C, 0}, {depth_move, 0}});
    SetVars(e, {{notdestroy, 0}, {life, 0}, {life_alpha, 1}, {i_speed, 1}, {i_angle, 0}});
    e[anim_last] = 0;
    e[view_moved] = 0;
}

// The camera watched; pause (unless not_stop), life or animation end,
// fall, motion, depth, off screen by 64 pixels, animation speed, spin; the
// index seen kept.
extern "C" void vsl_Object_total_effect_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    // The speed this frame's image step has just used, before the pause
    // test holds it or gives it back.
    const double applied = e[bv_image_speed];
    WatchView(e);
    if (!e[not_stop] && FxPaused(e)) return;
    Life(e, applied);
    Fall(e);
    Move(e);
    if (!Eq(e[depth_move], 0)) e[bv_depth] += e[depth_move];
    if (FxFrameOut(e, 64, 64)) e.call(fn_instance_destroy);
    e[bv_image_speed] = e[i_speed];
    e[bv_image_angle] += e[i_angle];
    if (Gt(applied, 0)) e[anim_last] = e[bv_image_index];
}

KK_EVENT_OF(total_effect_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::total_effect_ob
