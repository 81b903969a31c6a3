// The per-frame event passes (see Object_Passes.h).
//
// What must stay true: every pass walks its per-event object list with
// Event_ForEachListed (Object_ListWalk.h), so an instance whose creation
// stamp is above the pass's stamp is never visited by that pass, whichever
// list it was put on.
#include "engine/Object/Object_Passes.h"

#include "engine/Async/Async_Queue.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_ListWalk.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

constexpr int32_t kEventAlarm = 2;
constexpr int32_t kEventStep = 3;
constexpr int32_t kEventOther = 7;

// Profiler activity is read once and kept in active, so the destructor pops exactly when the
// constructor pushed. Asking again at the end would unbalance the marker stack if an event handler
// switched the profiler on or off during the pass.
struct MarkerScope {
    explicit MarkerScope(int id) : active(Profiler::IsActive()) {
        if (active) Profiler::Push(Profiler::kRunner, id);
    }
    ~MarkerScope() {
        if (active) Profiler::Pop();
    }
    bool active;
};

// A bounded instance (one whose sprite or mask exists) with its box brought
// up to date; false for one without. A sprite that exists makes the
// instance bounded even when its mask_index names no sprite: its box is
// then the point the box computation gives.
bool Bounded(CInstance* instance) {
    if (!instance->HasSpriteOrMask()) return false;
    // The passes read the bbox fields directly, so each must go through Bounded first; after a
    // move those fields may still hold the old place until the stale flag is acted on here.
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->ComputeBoundingBox(true);
    return true;
}

// Whether the point lies strictly outside the edge from (ax, ay) to (bx, by),
// the interior being on the side of `inside`.
double Side(double ax, double ay, double bx, double by, double px, double py) {
    // The result is a signed cross product whose sign depends on the direction of the edge. For
    // the edge (0,0) to (10,0), the point (5,1) gives 10 and (5,-1) gives -10. Edges::Outer
    // settles which sign means outside.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Keeps a pointer to the shape, not a copy, so the ViewShape must outlive it.
struct Edges {
    const ViewShape* shape;
    double interiorX;
    double interiorY;

    // > 0: strictly outside edge e; 0: on it; < 0: inside.
    double Outer(int e, double px, double py) const {
        // The mask wraps the last edge round to the first corner: edge 3 runs from corner 3 to
        // corner 0.
        const int a = e, b = (e + 1) & 3;
        const double sp = Side(shape->px[a], shape->py[a], shape->px[b], shape->py[b], px, py);
        const double si = Side(shape->px[a], shape->py[a], shape->px[b], shape->py[b], interiorX, interiorY);
        // Comparing with the interior point's side makes the answer independent of the winding,
        // which differs between the branches of Event_ViewShape. For the edge (0,0) to (10,0) with
        // interior (5,5), si is 50; the point (5,-1) has sp -10 and so returns 10, outside.
        return si >= 0.0 ? -sp : sp;
    }
};

Edges EdgesOf(const ViewShape& s) {
    return Edges{&s, (s.px[0] + s.px[1] + s.px[2] + s.px[3]) / 4.0,
                 (s.py[0] + s.py[1] + s.py[2] + s.py[3]) / 4.0};
}

void BoxCorners(const CInstance* in, double* x, double* y) {
    x[0] = in->bboxLeft, y[0] = in->bboxTop;
    x[1] = in->bboxRight, y[1] = in->bboxTop;
    x[2] = in->bboxRight, y[2] = in->bboxBottom;
    x[3] = in->bboxLeft, y[3] = in->bboxBottom;
}

// One edge of the shape has all four box corners on its outer side or on it.
bool SomeEdgeHasAllCornersOut(const Edges& edges, const CInstance* in) {
    // This is the half of a separating-axis test that uses the view's edges; BoxMissesBounds
    // covers the box's own axes. Both are needed for a turned view, since a box near a corner of
    // the bounds can overlap them and still miss the shape. A corner exactly on the edge counts as
    // out here.
    double x[4], y[4];
    BoxCorners(in, x, y);
    for (int e = 0; e < 4; ++e) {
        bool all = true;
        for (int c = 0; c < 4 && all; ++c)
            all = edges.Outer(e, x[c], y[c]) >= 0.0;
        if (all) return true;
    }
    return false;
}

bool SomeCornerStrictlyOut(const Edges& edges, const CInstance* in) {
    double x[4], y[4];
    BoxCorners(in, x, y);
    for (int e = 0; e < 4; ++e)
        for (int c = 0; c < 4; ++c)
            if (edges.Outer(e, x[c], y[c]) > 0.0) return true;
    return false;
}

bool BoxMissesBounds(const CInstance* in, const ViewShape& s) {
    // The comparisons are strict, so a box that only touches the bounds does not miss them:
    // bboxRight 100 against left 100 goes on to the finer tests.
    return in->bboxRight < s.left || s.right < in->bboxLeft || in->bboxBottom < s.top ||
           s.bottom < in->bboxTop;
}

void OutsideRoomPass(const CRoomData* room) {
    const uint64_t stamp = Event_TakeStamp();
    const double w = room->width, h = room->height;
    Event_ForEachListed(kEventOther, 0, stamp, [&](CInstance* in) {
        bool inside;
        if (Bounded(in)) {
            // Touching the room still counts as inside: with a width of 640, a bboxLeft of 640 is
            // inside and 641 is outside.
            inside = in->bboxRight >= 0 && in->bboxLeft <= room->width && in->bboxBottom >= 0 &&
                     in->bboxTop <= room->height;
        } else {
            inside = in->x >= 0.0 && in->x <= w && in->y >= 0.0 && in->y <= h;
        }
        if (inside) {
            in->instanceFlags &= ~INSTANCE_OUTSIDE_ROOM;
            return;
        }
        // The flag makes the event fire on leaving, not on every step spent outside. It is set
        // after the handler even if the handler moved the instance back; the next pass then finds
        // it inside and clears the flag, so a later exit fires again.
        if ((in->instanceFlags & INSTANCE_OUTSIDE_ROOM) == 0) Event_Perform(in, in, kEventOther, 0);
        in->instanceFlags |= INSTANCE_OUTSIDE_ROOM;
    });
}

void IntersectBoundaryPass(const CRoomData* room) {
    const uint64_t stamp = Event_TakeStamp();
    const double w = room->width, h = room->height;
    Event_ForEachListed(kEventOther, 1, stamp, [&](CInstance* in) {
        bool fires;
        if (Bounded(in)) {
            // Fires whenever the box is not wholly inside, so a box entirely beyond the edge
            // qualifies too: in a room 640 wide, left 700 and right 732 fire. Nothing is
            // remembered between passes, so it repeats each step while this holds.
            fires = !(in->bboxLeft >= 0 && in->bboxRight <= room->width && in->bboxTop >= 0 &&
                      in->bboxBottom <= room->height);
        } else {
            fires = in->x < 0.0 || in->x > w || in->y < 0.0 || in->y > h;
        }
        if (fires) Event_Perform(in, in, kEventOther, 1);
    });
}

void OutsideViewPass(int32_t v, const ViewShape& s, uint64_t stamp) {
    const Edges edges = EdgesOf(s);
    Event_ForEachListed(kEventOther, 40 + v, stamp, [&](CInstance* in) {
        bool fires;
        if (Bounded(in)) {
            if (BoxMissesBounds(in, s)) {
                fires = true;
            } else {
                // A marker of zero means an upright view whose bounds are the shape itself, so the
                // edge tests are needed only for a nonzero marker.
                fires = s.marker != 0.0f && SomeEdgeHasAllCornersOut(edges, in);
            }
        } else {
            const double x = in->x, y = in->y;
            if (x < s.left || x > s.right || y < s.top || y > s.bottom) {
                fires = true;
            } else {
                fires = false;
                if (s.marker != 0.0f)
                    for (int e = 0; e < 4 && !fires; ++e)
                        fires = edges.Outer(e, x, y) > 0.0;
            }
        }
        if (fires) Event_Perform(in, in, kEventOther, 40 + v);
    });
}

void BoundaryViewPass(int32_t v, const ViewShape& s, uint64_t stamp) {
    const Edges edges = EdgesOf(s);
    Event_ForEachListed(kEventOther, 50 + v, stamp, [&](CInstance* in) {
        // Instances without a sprite or mask never get this event, and a box clear of the bounds
        // belongs to the outside-view event instead.
        if (!Bounded(in) || BoxMissesBounds(in, s)) return;
        bool fires;
        if (s.marker == 0.0f) {
            // Only a box strictly within all four sides is spared; with s.left at 0, a bboxLeft of
            // 0 already fires.
            fires = !(in->bboxRight < s.right && in->bboxLeft > s.left && in->bboxBottom < s.bottom &&
                      in->bboxTop > s.top);
        } else {
            // The first test drops boxes that lie within the bounds but off the turned shape; the
            // second drops those fully inside. A box that encloses the whole view passes both and
            // fires.
            fires = !SomeEdgeHasAllCornersOut(edges, in) && SomeCornerStrictlyOut(edges, in);
        }
        if (fires) Event_Perform(in, in, kEventOther, 50 + v);
    });
}

// The bounds of a shape: its least and greatest corner coordinates,
// truncated toward zero.
void SetBoundsFromCorners(ViewShape& s) {
    // Truncation moves bounds toward zero, not outward: a least x of -10.7 becomes -10 and a
    // greatest x of 320.9 becomes 320.
    s.left = static_cast<int32_t>(std::trunc(std::min({s.px[0], s.px[1], s.px[2], s.px[3]})));
    s.right = static_cast<int32_t>(std::trunc(std::max({s.px[0], s.px[1], s.px[2], s.px[3]})));
    s.top = static_cast<int32_t>(std::trunc(std::min({s.py[0], s.py[1], s.py[2], s.py[3]})));
    s.bottom = static_cast<int32_t>(std::trunc(std::max({s.py[0], s.py[1], s.py[2], s.py[3]})));
}

// One set of hooks, handed out by reference through Async_Hooks, so a drain function stored there
// is the one the next Async_ProcessQueue runs, ahead of Async_Step.
AsyncHooks g_asyncHooks;

} // namespace

uint64_t Event_TakeStamp() {
    uint64_t& counter = Event_PassCounter();
    // The pass gets the old value and the counter moves on: at 7, this pass holds 7 and the next
    // one taken holds 8.
    return counter++;
}

void Event_PerformStep(int32_t row) {
    MarkerScope marker(Profiler::HandleStep);
    const uint64_t stamp = Event_TakeStamp();
    Event_ForEachListed(kEventStep, row, stamp,
                        [row](CInstance* in) { Event_Perform(in, in, kEventStep, row); });
}

void Event_PerformAlarms() {
    MarkerScope marker(Profiler::HandleAlarm);
    // All twelve alarms share one stamp, so an instance whose creation stamp is above it waits for
    // a later call, whichever alarm's handler made it.
    const uint64_t stamp = Event_TakeStamp();
    for (int32_t n = 0; n < 12; ++n) {
        Event_ForEachListed(kEventAlarm, n, stamp, [n](CInstance* in) {
            if (in->alarms[n] < 0) return;
            // Counting down before the event lets a handler set the same alarm again without
            // losing a step. An alarm at 1 reaches 0 and fires; one left at 0 drops to -1 silently
            // and is then skipped as off. Alarms run in ascending order, so a higher alarm set by
            // a lower one's handler can count down in this same call.
            in->alarms[n] -= 1;
            if (in->alarms[n] == 0) Event_Perform(in, in, kEventAlarm, n);
        });
    }
}

ViewShape Event_ViewShape(int32_t v) {
    ViewShape s{};
    const CRoomData* room = Run_Room();
    // The range check must come before views[v] is read. Every refusal returns the zeroed shape,
    // which looks like a view at the origin, so callers have to check visibility themselves.
    if (room == nullptr || v < 0 || v > 7 || !room->views_enabled || !room->views[v].visible) return s;
    const RoomView& view = room->views[v];
    if (g_GameData.version2Runtime) {
        // The view's camera gives the shape: the room's corners of clip
        // space through its inverse view-projection. A view without a
        // camera has an empty shape.
        CCamera* camera = CameraManager::GetCamera(view.camera);
        if (camera == nullptr) return s;
        if (camera->NeedsUpdate() && !camera->FollowTarget()) return s;
        const float* m = camera->GetInverseViewProjMat().m;
        // These are the images of the clip-space x axis, y axis and origin; the corners are the
        // origin plus or minus both axes, with no divide by w. With u (160,0), v (0,-90) and
        // centre (160,90), corner 0 is (0,0) and corner 2 is (320,180).
        const float ux = m[0], uy = m[1], vx = m[4], vy = m[5], cx = m[12], cy = m[13];
        s.px[0] = cx - ux + vx, s.py[0] = cy - uy + vy;
        s.px[1] = cx + ux + vx, s.py[1] = cy + uy + vy;
        s.px[2] = cx + ux - vx, s.py[2] = cy + uy - vy;
        s.px[3] = cx - ux - vx, s.py[3] = cy - uy - vy;
        SetBoundsFromCorners(s);
        // Any nonzero marker turns the edge tests on, so a camera's shape is tested by its edges
        // even when it is not turned.
        s.marker = -1.0f;
        return s;
    }
    if (view.angle > 0.0001f) {
        const double hw = view.width / 2.0, hh = view.height / 2.0;
        const double cx = view.x + hw, cy = view.y + hh;
        // Converts degrees to radians with the sign reversed; the view turns about its centre. A
        // 200 by 100 view at the origin turned by 90 has centre (100,50) and spans about x 50 to
        // 150 and y -50 to 150.
        const double theta = static_cast<double>(view.angle) * -0.017453292;
        const double c = std::cos(theta), sn = std::sin(theta);
        s.px[0] = cx - hw * c + hh * sn, s.py[0] = cy + hw * sn + hh * c;
        s.px[1] = cx + hw * c + hh * sn, s.py[1] = cy - hw * sn + hh * c;
        s.px[2] = cx + hw * c - hh * sn, s.py[2] = cy - hw * sn - hh * c;
        s.px[3] = cx - hw * c - hh * sn, s.py[3] = cy + hw * sn - hh * c;
        SetBoundsFromCorners(s);
        s.marker = view.angle;
        return s;
    }
    s.left = static_cast<int32_t>(std::nearbyint(view.x));
    s.top = static_cast<int32_t>(std::nearbyint(view.y));
    // The sum is rounded, not the width: x 0.4 with width 320.4 gives 321, where rounding each
    // part would give 320.
    s.right = static_cast<int32_t>(std::nearbyint(view.x + view.width));
    s.bottom = static_cast<int32_t>(std::nearbyint(view.y + view.height));
    s.px[0] = s.left, s.py[0] = s.top;
    s.px[1] = s.right, s.py[1] = s.top;
    s.px[2] = s.right, s.py[2] = s.bottom;
    s.px[3] = s.left, s.py[3] = s.bottom;
    s.marker = 0.0f;
    return s;
}

void Event_PerformOutsideEvents() {
    MarkerScope marker(Profiler::HandleOther);
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    OutsideRoomPass(room);
    IntersectBoundaryPass(room);
    ViewShape shapes[8];
    bool computed[8];
    for (int32_t v = 0; v < 8; ++v) {
        computed[v] = room->views_enabled && room->views[v].visible;
        // All shapes are fixed before any view pass runs, so a handler that moves or hides a view
        // does not affect the later view passes of this step. Changes made by the two room passes
        // above are still seen.
        shapes[v] = Event_ViewShape(v);
    }
    // The eight views share one stamp per kind of event: an instance made
    // by an Outside View 0 handler waits for the next step for Outside
    // View 1, as it does for Outside View 0.
    const uint64_t outsideStamp = Event_TakeStamp();
    for (int32_t v = 0; v < 8; ++v)
        if (computed[v]) OutsideViewPass(v, shapes[v], outsideStamp);
    const uint64_t boundaryStamp = Event_TakeStamp();
    for (int32_t v = 0; v < 8; ++v)
        if (computed[v]) BoundaryViewPass(v, shapes[v], boundaryStamp);
}

AsyncHooks& Async_Hooks() {
    return g_asyncHooks;
}

void Async_ProcessQueue() {
    if (g_asyncHooks.drain != nullptr) g_asyncHooks.drain();
    Async_Step();
}

void Async_PerformEvent(int32_t subtype) {
    // Other subtypes, such as 65, 66 and 68, are dropped without telling the caller.
    const bool accepted =
        (subtype >= 60 && subtype <= 64) || subtype == 67 || (subtype >= 69 && subtype <= 75);
    if (accepted) Event_PerformOther(subtype);
}

void Event_PerformOther(int32_t subtype) {
    // The stamp is taken before the empty-list check, so the pass counter advances even when no
    // object listens for the subtype.
    const uint64_t stamp = Event_TakeStamp();
    if (ObjectLists_Get(kEventOther, subtype).count == 0) return;
    Event_ForEachListed(kEventOther, subtype, stamp, [subtype](CInstance* in) {
        PerformEvent(in, in, in->objectIndex, kEventOther, subtype);
    });
}
