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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxRingSize = 512, kFxRingCentre = 256;
constexpr double kFxRingBlack = 0, kFxRingGrey = 8421504, kFxRingWhite = 16777215;

bool FxRingSurface(CInstance* self, CInstance* other) {
    return Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_boss_ring)));
}

void FxRingColour(CInstance* self, CInstance* other, double colour) {
    Call(self, other, fxf_draw_set_colour, Real(colour));
}

void FxRingCircle(CInstance* self, CInstance* other, double radius, bool outline) {
    Call(self, other, fxf_draw_circle, Real(kFxRingCentre), Real(kFxRingCentre), Real(radius),
         Real(outline ? 1 : 0));
}

// Past 20 the ring is over: it goes, and its surface with it.
void FxRingEnd(CInstance* self, CInstance* other) {
    if (!Gt(FxGet(self, fx_ring), 20)) return;
    FxDestroy(self, other);
    if (FxRingSurface(self, other)) Call(self, other, fxf_surface_free, Get(self, fx_boss_ring));
}

void FxRingPaint(CInstance* self, CInstance* other) {
    const double ring = FxGet(self, fx_ring);
    Call(self, other, fxf_surface_set_target, Get(self, fx_boss_ring));
    FxRingColour(self, other, kFxRingBlack);
    FxRingCircle(self, other, ring * 11, false);
    FxRingColour(self, other, kFxRingGrey);
    FxRingCircle(self, other, ring * 11, true);
    FxRingCircle(self, other, ring * 10, false);
    if (Ge(ring, 10)) {
        FxRingColour(self, other, kFxRingBlack);
        FxRingCircle(self, other, (ring - 10) * 20, false);
    }
    FxRingColour(self, other, kFxRingWhite);
    Call(self, other, fxf_surface_reset_target);
}

} // namespace

void vsl_Object_boss_destroy_ring_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_destroy_ring_Create_0");
    FxPut(self, fx_ring, 0);
    Set(self, fx_boss_ring, Call(self, other, fxf_surface_create, Real(kFxRingSize), Real(kFxRingSize)));
}

// Grows half a unit every step that neither the pause nor the time stop
// holds.
void vsl_Object_boss_destroy_ring_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_destroy_ring_Step_0");
    if (FxPaused(self, other)) return;
    if (FxTimeStopped(self, other)) return;
    FxAdd(self, fx_ring, 0.5);
    FxRingEnd(self, other);
}

// Repaints the discs (making the surface again if it was lost) and adds
// them onto the scene.
void vsl_Object_boss_destroy_ring_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_destroy_ring_Draw_0");
    if (!FxRingSurface(self, other))
        Set(self, fx_boss_ring, Call(self, other, fxf_surface_create, Real(kFxRingSize), Real(kFxRingSize)));
    if (FxRingSurface(self, other)) FxRingPaint(self, other);
    if (FxRingSurface(self, other)) {
        Call(self, other, fxf_gpu_set_blendmode, Real(1));
        Call(self, other, fxf_draw_surface, Get(self, fx_boss_ring), Real(FxGet(self, bv_x) - kFxRingCentre),
             Real(FxGet(self, bv_y) - kFxRingCentre));
        Call(self, other, fxf_gpu_set_blendmode, Real(0));
    }
}

// The same end test after drawing.
void vsl_Object_boss_destroy_ring_Draw_73(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_destroy_ring_Draw_73");
    FxRingEnd(self, other);
}

void vsl_Object_boss_destroy_ring_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_destroy_ring_Destroy_0");
    if (FxRingSurface(self, other)) Call(self, other, fxf_surface_free, Get(self, fx_boss_ring));
}

void vsl_Object_boss_destroy_ring_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_destroy_ring_PreCreate_0");
    FxPreCreate(self, other);
}
