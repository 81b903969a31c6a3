// warp_effect, one particle of a warp's swirl: it eases from where it was
// made into its warp's centre, fading in and shrinking from three times its
// size to its own, its progress angle rising half a degree a step; at 90
// degrees (180 steps from 0) it is there, and the next step ends it. It
// waits while it is out of the view or the game is paused, and stops where
// it is if its warp goes.
//
//   move_rot          the progress angle (the warp may preset it)
//   start_x, start_y  where it was made
//   master_ob         the warp; -1 (none) ends it on its first advancing step
//   anim_count        its frame counter (0.75 frames a step)
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::warp_effect {

constexpr double kGlint = 255 + 247 * 256 + 227 * 65536;

void Fly(Ev& e, int32_t warp) {
    const double rot = e[move_rot];
    const double share = sin360(e, rot);
    const double sx = e[start_x], sy = e[start_y];
    e[bv_x] = sx + (e.of(warp)[bv_x] - sx) * share;
    e[bv_y] = sy + (e.of(warp)[bv_y] - sy) * share;
    double a = std::fabs(1 - cos360(e, rot * 2));
    if (Ge(a, 1)) a = 1;
    e[bv_image_alpha] = a;
}

// At the start of its way, its start where it was made; no warp yet (its
// creator sets master_ob).
extern "C" void vsl_Object_warp_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[move_rot] = 0;
    e[start_x] = double(e[bv_x]);
    e[start_y] = double(e[bv_y]);
    e[anim_count] = 0;
    e[master_ob] = -1;
}

// In view and unpaused: half a degree further, gone past 90 or without its
// warp; flies towards the warp while it exists, and animates.
extern "C" void vsl_Object_warp_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxFrameOut(e, 0, 0)) return;
    if (FxPaused(e)) return;
    if (Lt(e[move_rot], 90))
        e[move_rot] += 0.5;
    else
        e.call(fn_instance_destroy);
    if (!Eq(e[master_ob], -1)) {
        const int32_t warp = static_cast<int32_t>(e[master_ob]);
        if (Exists(self, warp)) Fly(e, warp);
    } else {
        e.call(fn_instance_destroy);
    }
    e[anim_count] += 1;
}

// Its frame in the warp's glint, three times its size at the start and its
// own at the end.
extern "C" void vsl_Object_warp_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double frameIndex = std::trunc(e[anim_count] * 0.75);
    const double scale = 1 + (2 - sin360(e, e[move_rot]) * 2);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], frameIndex, e[bv_x], e[bv_y], scale, scale, 0, kGlint,
           e[bv_image_alpha]);
}

KK_EVENT_OF(warp_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::warp_effect
