// boss_destroy_ring, the flash ring that spreads from a defeated boss. It
// paints concentric discs into a 512 x 512 surface of its own every frame
// and adds the surface onto the scene: a widening grey disc for 20
// advancing steps, then a ring whose black hole eats the disc from the
// centre for 20 more; it ends on its 41st advancing step.
//
//   ring       0 at creation, + 0.5 every advancing step; radii multiples of it
//   boss_ring  the surface; its centre (256, 256) lies on the instance
//
// Must stay true: every free of the surface is guarded by surface_exists,
// so it is freed once however the ring ends (its Destroy event frees it).
// The object has no Room End or Clean Up event: a ring still running when
// its room ends leaves its surface behind.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::boss_destroy_ring {

constexpr double kRingSize = 512, kRingCentre = 256;
constexpr double kRingBlack = 0, kRingGrey = 8421504, kRingWhite = 16777215;

bool HasSurface(Ev& e) {
    return Truthy(e.call(fn_surface_exists, e[boss_ring]));
}

void Disc(Ev& e, double radius, bool outline) {
    e.call(fn_draw_circle, kRingCentre, kRingCentre, radius, outline ? 1 : 0);
}

// Past 20 the ring is over: it goes, and its surface with it.
void Finish(Ev& e) {
    if (!Gt(e[ring], 20)) return;
    e.call(fn_instance_destroy);
    if (HasSurface(e)) e.call(fn_surface_free, e[boss_ring]);
}

void Paint(Ev& e) {
    const double unit = e[ring];
    e.call(fn_surface_set_target, e[boss_ring]);
    e.call(fn_draw_set_colour, kRingBlack);
    Disc(e, unit * 11, false);
    e.call(fn_draw_set_colour, kRingGrey);
    Disc(e, unit * 11, true);
    Disc(e, unit * 10, false);
    if (Ge(unit, 10)) {
        e.call(fn_draw_set_colour, kRingBlack);
        Disc(e, (unit - 10) * 20, false);
    }
    e.call(fn_draw_set_colour, kRingWhite);
    e.call(fn_surface_reset_target);
}

// No ring yet; its 512 x 512 surface made.
extern "C" void vsl_Object_boss_destroy_ring_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[ring] = 0;
    e[boss_ring] = e.call(fn_surface_create, kRingSize, kRingSize);
}

// Grows half a unit every step that neither the pause nor the time stop
// holds.
extern "C" void vsl_Object_boss_destroy_ring_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (FxTimeStopped(e)) return;
    e[ring] += 0.5;
    Finish(e);
}

// Repaints the discs (making the surface again if it was lost) and adds
// them onto the scene.
extern "C" void vsl_Object_boss_destroy_ring_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!HasSurface(e)) e[boss_ring] = e.call(fn_surface_create, kRingSize, kRingSize);
    if (HasSurface(e)) Paint(e);
    if (HasSurface(e)) {
        e.call(fn_gpu_set_blendmode, 1);
        e.call(fn_draw_surface, e[boss_ring], e[bv_x] - kRingCentre, e[bv_y] - kRingCentre);
        e.call(fn_gpu_set_blendmode, 0);
    }
}

// At the end of the draw: gone past 20, with its surface, as in the Step.
KK_EVENT_OF(boss_destroy_ring, Draw_73, Finish(e))

// Frees the surface if it still has one.
KK_EVENT_OF(boss_destroy_ring, Destroy_0, if (HasSurface(e)) e.call(fn_surface_free, e[boss_ring]))

KK_EVENT_OF(boss_destroy_ring, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::boss_destroy_ring
