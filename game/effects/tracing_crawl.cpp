// The wall crawlers: effects that run along the level's solid surfaces
// (floors, walls, the undersides of ledges), keeping a ring of probe points
// of radius 5 just clear of the surface they follow and turning at outer
// and inner corners.
//   tracing_smoke  the dust puffs of the heroine's hovering downdraft: two
//                  at a time, they slide outward along the ground and
//                  vanish when their animation has played; four probes.
//   tracing_ob     the same crawl with sixteen probes, without an end.
//
//   set_dir        0: the surface lies on the right of the travel direction
//                  (move_dir - 90); 1: on the left (move_dir + 90)
//   move_dir       travel direction, turned in quarters, never wrapped
//   move_speed     pixels a step
//   not_collision  steps in a row the surface was lost
//   kabe_out       tracing_smoke: once found clear of every solid, it no
//                  longer looks for a way out of one
//
// Directions follow sin360/cos360: 0 is down, 90 right, 180 up, 270 left.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

struct FxCrawler {
    int32_t probes;       // angles k x (360 / probes) round the ring
    int32_t spiralPoints; // points of the way-out search
    double spiralTurn;    // degrees between its points
    double spiralGrowth;  // distance added per point (from 5)
    bool smoke;           // tracing_smoke's slow motion, end and turns
};

constexpr FxCrawler kFxTracing{16, 100, 22.5, 1, false};
constexpr FxCrawler kFxTracingSmoke{4, 25, 90, 4, true};
constexpr double kFxProbeRadius = 5;

enum class FxSnap { Lost, Free, Blocked };

void FxCrawlPlace(CInstance* self, double x, double y) {
    FxPut(self, bv_x, x);
    FxPut(self, bv_y, y);
}

// Is any probe of the ring round the instance's position solid?
bool FxCrawlTouching(CInstance* self, CInstance* other, const FxCrawler& c) {
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    for (int32_t k = 0; k < c.probes; ++k) {
        const double a = k * (360.0 / c.probes);
        const double px = x + FxSin360(self, other, a) * kFxProbeRadius;
        const double py = y + FxCos360(self, other, a) * kFxProbeRadius;
        if (Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Real(px), Real(py)))) return true;
    }
    return false;
}

// Out of a solid along an outward spiral: the first free point, or the
// last one tried. Answers whether a free point was found.
bool FxCrawlUnstick(CInstance* self, CInstance* other, const FxCrawler& c) {
    const double x0 = FxGet(self, bv_x), y0 = FxGet(self, bv_y);
    for (int32_t i = 0; i < c.spiralPoints; ++i) {
        const double a = c.spiralTurn * i, r = 5 + c.spiralGrowth * i;
        FxCrawlPlace(self, x0 + FxSin360(self, other, a) * r, y0 + FxCos360(self, other, a) * r);
        if (!FxCrawlTouching(self, other, c)) return true;
    }
    return false;
}

void FxCrawlUnstickStage(CInstance* self, CInstance* other, const FxCrawler& c) {
    if (!c.smoke) {
        if (FxCrawlTouching(self, other, c)) FxCrawlUnstick(self, other, c);
        return;
    }
    if (Truthy(Get(self, fx_kabe_out))) return;
    if (!FxCrawlTouching(self, other, c) || FxCrawlUnstick(self, other, c)) FxPut(self, fx_kabe_out, 1);
}

// From (px, py), towards and away from the surface, the nearest place whose
// ring is clear.
FxSnap FxCrawlSnap(CInstance* self, CInstance* other, const FxCrawler& c, double px, double py) {
    const double dir = FxGet(self, fx_move_dir);
    const double n = Eq(FxGet(self, fx_set_dir), 0) ? dir - 90 : dir + 90;
    const double nx = FxSin360(self, other, n), ny = FxCos360(self, other, n);
    FxCrawlPlace(self, px + nx * 4, py + ny * 4);
    if (!FxCrawlTouching(self, other, c)) {
        FxAdd(self, fx_not_collision, 1);
        FxCrawlPlace(self, px, py);
        return FxSnap::Lost;
    }
    for (int32_t d = 3; d >= -5; --d) {
        FxPut(self, fx_not_collision, 0);
        FxCrawlPlace(self, px + nx * d, py + ny * d);
        if (!FxCrawlTouching(self, other, c)) return FxSnap::Free;
    }
    FxCrawlPlace(self, px, py);
    return FxSnap::Blocked;
}

void FxCrawlStepBack(CInstance* self, CInstance* other, double distance) {
    const double dir = FxGet(self, fx_move_dir);
    FxAdd(self, bv_x, -FxSin360(self, other, dir) * distance);
    FxAdd(self, bv_y, -FxCos360(self, other, dir) * distance);
}

// A wall ahead turns the crawler away from the surface; a lost surface
// (an outer corner) turns it round the corner, for four lost steps at most.
void FxCrawlCorner(CInstance* self, CInstance* other, const FxCrawler& c, FxSnap snap, double speed) {
    if (!Le(FxGet(self, fx_not_collision), 4) || snap == FxSnap::Free) return;
    const bool right = Eq(FxGet(self, fx_set_dir), 0);
    if (snap == FxSnap::Blocked) {
        FxCrawlStepBack(self, other, speed * (c.smoke ? NumGlobal(v_slow_speed) : 1));
        FxAdd(self, fx_move_dir, right ? 90 : -90);
        return;
    }
    FxCrawlStepBack(self, other, speed);
    if (!right) {
        FxAdd(self, fx_move_dir, 90);
    } else if (!c.smoke ||
               !Eq(Num(game::RunScript(vsl_Script_dir360, self, other, Get(self, fx_move_dir))), 0)) {
        FxAdd(self, fx_move_dir, -90);
    }
}

void FxCrawlStep(CInstance* self, CInstance* other, const FxCrawler& c) {
    FxCrawlUnstickStage(self, other, c);
    if (c.smoke) FxSlowMotion(self, other);
    const double speed = FxGet(self, fx_move_speed);
    const double advance = speed * (c.smoke ? NumGlobal(v_slow_speed) : 1);
    const double dir = FxGet(self, fx_move_dir);
    const double px = FxGet(self, bv_x) + FxSin360(self, other, dir) * advance;
    const double py = FxGet(self, bv_y) + FxCos360(self, other, dir) * advance;
    FxCrawlPlace(self, px, py);
    FxCrawlCorner(self, other, c, FxCrawlSnap(self, other, c, px, py), speed);
}

void FxCrawlCreate(CInstance* self, CInstance* other, double side) {
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    FxPut(self, fx_set_dir, side);
    FxPut(self, fx_move_dir, 0);
    FxPut(self, fx_move_speed, 3);
    FxPut(self, fx_not_collision, 0);
}

} // namespace

// Follows the surface on its left, heading down.
void vsl_Object_tracing_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tracing_ob_Create_0");
    FxCrawlCreate(self, other, 1);
}

// Crawls on for as long as its room lasts.
void vsl_Object_tracing_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tracing_ob_Step_0");
    FxCrawlStep(self, other, kFxTracing);
}

void vsl_Object_tracing_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tracing_ob_PreCreate_0");
    FxPreCreate(self, other);
}

// Heading down; the heroine's step says which side it follows.
void vsl_Object_tracing_smoke_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tracing_smoke_Create_0");
    FxCrawlCreate(self, other, 0);
    FxPut(self, fx_kabe_out, 0);
}

// Crawls at the slow-motion factor, at half size, until its animation has
// played.
void vsl_Object_tracing_smoke_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tracing_smoke_Step_0");
    FxCrawlStep(self, other, kFxTracingSmoke);
    FxPut(self, bv_image_xscale, 0.5);
    FxPut(self, bv_image_yscale, 0.5);
    FxEndAtLastFrame(self, other, 0.5);
}

void vsl_Object_tracing_smoke_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tracing_smoke_PreCreate_0");
    FxPreCreate(self, other);
}
