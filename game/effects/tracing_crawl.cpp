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
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::tracing_crawl {

struct Crawler {
    int32_t probes;       // angles k x (360 / probes) round the ring
    int32_t spiralPoints; // points of the way-out search
    double spiralTurn;    // degrees between its points
    double spiralGrowth;  // distance added per point (from 5)
    bool smoke;           // tracing_smoke's slow motion, end and turns
};

constexpr Crawler kTracing{16, 100, 22.5, 1, false};
constexpr Crawler kTracingSmoke{4, 25, 90, 4, true};
constexpr double kProbeRadius = 5;

enum class Snap { Lost, Free, Blocked };

void Place(Ev& e, double x, double y) {
    e[bv_x] = x;
    e[bv_y] = y;
}

// Is any probe of the ring round the instance's position solid?
bool Touching(Ev& e, const Crawler& c) {
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t k = 0; k < c.probes; ++k) {
        const double a = k * (360.0 / c.probes);
        const double px = x + sin360(e, a) * kProbeRadius;
        const double py = y + cos360(e, a) * kProbeRadius;
        if (Truthy(e.script(vsl_Script_TestCollision, px, py))) return true;
    }
    return false;
}

// Out of a solid along an outward spiral: the first free point, or the
// last one tried. Answers whether a free point was found.
bool Unstick(Ev& e, const Crawler& c) {
    const double x0 = e[bv_x], y0 = e[bv_y];
    for (int32_t i = 0; i < c.spiralPoints; ++i) {
        const double a = c.spiralTurn * i, r = 5 + c.spiralGrowth * i;
        Place(e, x0 + sin360(e, a) * r, y0 + cos360(e, a) * r);
        if (!Touching(e, c)) return true;
    }
    return false;
}

void UnstickStage(Ev& e, const Crawler& c) {
    if (!c.smoke) {
        if (Touching(e, c)) Unstick(e, c);
        return;
    }
    if (e[kabe_out]) return;
    if (!Touching(e, c) || Unstick(e, c)) e[kabe_out] = 1;
}

// From (px, py), towards and away from the surface, the nearest place whose
// ring is clear.
Snap SnapToGrid(Ev& e, const Crawler& c, double px, double py) {
    const double dir = e[move_dir];
    const double n = Eq(e[set_dir], 0) ? dir - 90 : dir + 90;
    const double nx = sin360(e, n), ny = cos360(e, n);
    Place(e, px + nx * 4, py + ny * 4);
    if (!Touching(e, c)) {
        e[not_collision] += 1;
        Place(e, px, py);
        return Snap::Lost;
    }
    for (int32_t d = 3; d >= -5; --d) {
        e[not_collision] = 0;
        Place(e, px + nx * d, py + ny * d);
        if (!Touching(e, c)) return Snap::Free;
    }
    Place(e, px, py);
    return Snap::Blocked;
}

void StepBack(Ev& e, double distance) {
    const double dir = e[move_dir];
    e[bv_x] -= sin360(e, dir) * distance;
    e[bv_y] -= cos360(e, dir) * distance;
}

// A wall ahead turns the crawler away from the surface; a lost surface
// (an outer corner) turns it round the corner, for four lost steps at most.
void Corner(Ev& e, const Crawler& c, Snap snap, double speed) {
    if (!Le(e[not_collision], 4) || snap == Snap::Free) return;
    const bool right = Eq(e[set_dir], 0);
    if (snap == Snap::Blocked) {
        StepBack(e, speed * (c.smoke ? double(global[slow_speed]) : 1));
        e[move_dir] += right ? 90 : -90;
        return;
    }
    StepBack(e, speed);
    if (!right) {
        e[move_dir] += 90;
    } else if (!c.smoke || !Eq(Num(e.script(vsl_Script_dir360, e[move_dir])), 0)) {
        e[move_dir] -= 90;
    }
}

void CrawlOn(Ev& e, const Crawler& c) {
    UnstickStage(e, c);
    if (c.smoke) FxSlowMotion(e);
    const double speed = e[move_speed];
    const double advance = speed * (c.smoke ? double(global[slow_speed]) : 1);
    const double dir = e[move_dir];
    const double px = e[bv_x] + sin360(e, dir) * advance;
    const double py = e[bv_y] + cos360(e, dir) * advance;
    Place(e, px, py);
    Corner(e, c, SnapToGrid(e, c, px, py), speed);
}

void Start(Ev& e, double side) {
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[set_dir] = side;
    e[move_dir] = 0;
    e[move_speed] = 3;
    e[not_collision] = 0;
}

// Follows the surface on its left, heading down.
KK_EVENT_OF(tracing_ob, Create_0, Start(e, 1))

// Crawls on for as long as its room lasts.
KK_EVENT_OF(tracing_ob, Step_0, CrawlOn(e, kTracing))

KK_EVENT_OF(tracing_ob, PreCreate_0, e.call(fn_event_inherited))

// Heading down; the heroine's step says which side it follows.
extern "C" void vsl_Object_tracing_smoke_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Start(e, 0);
    e[kabe_out] = 0;
}

// Crawls at the slow-motion factor, at half size, until its animation has
// played.
extern "C" void vsl_Object_tracing_smoke_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    CrawlOn(e, kTracingSmoke);
    e[bv_image_xscale] = 0.5;
    e[bv_image_yscale] = 0.5;
    FxEndAtLastFrame(e, 0.5);
}

KK_EVENT_OF(tracing_smoke, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::tracing_crawl
