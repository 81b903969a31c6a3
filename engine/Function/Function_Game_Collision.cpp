// The instance and collision built-ins: thin readers of their arguments
// over the collision queries and the instance lifecycle (see
// Function_Game.h).
//
// What must stay true: an instance result that names no instance is -4;
// results are reals unless a built-in says otherwise (position_meeting is a
// bool value; the creators return the instance itself in object mode).
#include <cmath>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Collision/Collision.h"
#include "engine/Function/Function_Game.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Turns script calls about instances and collisions into engine queries: a function reads its
// arguments, calls a collision or instance routine and writes a real, a bool or an object into
// result. Queries for a single hit pass a null hit list and answer an id; their list forms pass a
// CollisionHits and give it to FinishList, which adds the ids to a script list through this shared
// hook table. The hooks are installed through Game_ListHooks, and until both are set the list
// forms return before they query. Function_Game_CollisionInit binds the functions to their script
// names.
GameListHooks g_listHooks;

// Used by the queries that answer a plain id in object mode too; SetInstanceResult is the variant
// that follows the mode.
double IdOrNoone(const CInstance* instance) {
    return instance != nullptr ? instance->id : kTargetNoOne;
}

// In object mode the answer is an object value even when no instance is
// found or made: it then holds none.
void SetInstanceResult(ScriptValue& result, CInstance* instance, double missing) {
    // The mode is tested before the null check, so missing is used in id mode alone. Callers
    // choose missing: instance_create passes -1, instance_find and instance_create_layer pass
    // kTargetNoOne.
    if (GC_IsOn()) {
        ScriptValue_SetObject(&result, instance);
        return;
    }
    ScriptValue_SetReal(&result, instance != nullptr ? instance->id : missing);
}

// The kind test comes first so that the flags are read only from something that really is an
// instance; self and other can be other objects. The iterators in this file are walked with this
// filter because a destroyed or deactivated instance may still turn up in them.
bool IsLive(const CInstance* instance) {
    return Instance_IsInstance(instance) &&
           (instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

// -1 and -2 name self and other by id for the queries that resolve them.
int32_t ResolveSelfOther(int32_t target, CInstance* self, CInstance* other) {
    // A self that is no instance has no id to give, so the target becomes kTargetNoOne and the
    // caller answers that nothing is met. Object indexes, instance ids and the remaining special
    // targets pass through unchanged.
    if (target == kTargetSelf) return Instance_IsInstance(self) ? self->id : kTargetNoOne;
    if (target == kTargetOther) return other != nullptr ? other->id : kTargetNoOne;
    return target;
}

// The list family: the core fills a temporary hit list, its ids go to the
// given list in hit order or by distance from the origin.
void FinishList(ScriptValue& result, const CollisionHits& hits, int32_t list, float ox, float oy,
                bool ordered) {
    // The origin (ox, oy) matters for the order: the point and circle forms pass their point, the
    // rectangle and ellipse forms their middle, the line form its first end. addReal is called
    // without a test, so ListExists must have passed before this runs.
    std::vector<double> ids;
    Results_ToList(hits, ids, ox, oy, ordered);
    for (double id : ids)
        g_listHooks.addReal(list, id);
    // The answer is the number of hits of this call, not the length of the list. A list that held
    // 3 ids and gains 2 gives 2, since nothing here empties it first.
    ScriptValue_SetReal(&result, static_cast<double>(hits.size()));
}

// Both hooks are needed: exists to look the list up, addReal for FinishList to fill it. The null
// tests stand before the call, so with no hooks installed every list number counts as missing.
bool ListExists(int32_t list) {
    return g_listHooks.exists != nullptr && g_listHooks.addReal != nullptr && g_listHooks.exists(list);
}

// Every built-in reads its arguments in their order, one declaration each
// (a declaration's initialisers run first to last): a conversion may report,
// and the first report must be that of the first bad argument whatever order
// a compiler gives the arguments of one call. A list built-in looks its list
// up first.

// The shape of a rectangle, ellipse or line query, then its target, precise
// and not-me arguments.
struct ShapeQueryArgs {
    // Members are initialised in the order they are declared below, not in the order written here.
    // Moving a field therefore changes which bad argument is reported first, so the two orders
    // must be kept alike.
    explicit ShapeQueryArgs(const ScriptValue* args)
        : x1(Arg_GetFloat(args, 0)), y1(Arg_GetFloat(args, 1)), x2(Arg_GetFloat(args, 2)),
          y2(Arg_GetFloat(args, 3)), target(Arg_GetInt32(args, 4)), precise(Arg_GetBool(args, 5)),
          notMe(Arg_GetBool(args, 6)) {}
    float x1, y1, x2, y2;
    int32_t target;
    bool precise, notMe;
};

// collision_point's (x, y, obj, prec, notme), and collision_circle's with
// the radius after the point.
struct PointQueryArgs {
    // With radius true the later arguments move up by one: target, precise and notMe come from 3,
    // 4 and 5 instead of 2, 3 and 4. Without it r is 0 and no argument is read for it.
    PointQueryArgs(const ScriptValue* args, bool radius)
        : x(Arg_GetFloat(args, 0)), y(Arg_GetFloat(args, 1)), r(radius ? Arg_GetFloat(args, 2) : 0.0f),
          target(Arg_GetInt32(args, radius ? 3 : 2)), precise(Arg_GetBool(args, radius ? 4 : 3)),
          notMe(Arg_GetBool(args, radius ? 5 : 4)) {}
    float x, y, r;
    int32_t target;
    bool precise, notMe;
};

// --- collision queries ---------------------------------------------------------------

void F_CollisionPoint(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const PointQueryArgs a(args, false);
    // The null last argument asks for a single hit; the list form of the same query passes a
    // CollisionHits there and ignores the returned instance.
    CInstance* hit = Collision_Point(self, a.x, a.y, a.target, a.precise, a.notMe, nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionRectangle(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const ShapeQueryArgs a(args);
    CInstance* hit = Collision_Rectangle(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionCircle(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const PointQueryArgs a(args, true);
    // A circle is queried as the ellipse in its bounding square. Centre (50, 40) with radius 10
    // becomes the box from (40, 30) to (60, 50).
    CInstance* hit = Collision_Ellipse(self, a.x - a.r, a.y - a.r, a.x + a.r, a.y + a.r, a.target, a.precise,
                                       a.notMe, nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionEllipse(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const ShapeQueryArgs a(args);
    CInstance* hit = Collision_Ellipse(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionLine(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const ShapeQueryArgs a(args);
    CInstance* hit = Collision_Line(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionPointList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // The list number sits after the query's own five arguments but is read first. For a list that
    // does not exist the function returns with result untouched, the other arguments unread and no
    // query run.
    const int32_t list = Arg_GetInt32(args, 5);
    if (!ListExists(list)) return;
    const PointQueryArgs a(args, false);
    CollisionHits hits;
    Collision_Point(self, a.x, a.y, a.target, a.precise, a.notMe, &hits);
    // The ordered flag is read here, after the query has run, so a bad value for it is reported
    // after those of the shape arguments.
    FinishList(result, hits, list, a.x, a.y, Arg_GetBool(args, 6));
}

void F_CollisionRectangleList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 7);
    if (!ListExists(list)) return;
    const ShapeQueryArgs a(args);
    CollisionHits hits;
    Collision_Rectangle(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, &hits);
    // Ordering is by distance from the middle of the rectangle: corners (10, 20) and (30, 60) give
    // the origin (20, 40). The corners may come in either order, as the mean is the same.
    FinishList(result, hits, list, (a.x1 + a.x2) / 2.0f, (a.y1 + a.y2) / 2.0f, Arg_GetBool(args, 8));
}

void F_CollisionCircleList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 6);
    if (!ListExists(list)) return;
    const PointQueryArgs a(args, true);
    CollisionHits hits;
    // The hit test uses the bounding square, while the ordering below uses the circle's centre,
    // which is the middle of that square.
    Collision_Ellipse(self, a.x - a.r, a.y - a.r, a.x + a.r, a.y + a.r, a.target, a.precise, a.notMe, &hits);
    FinishList(result, hits, list, a.x, a.y, Arg_GetBool(args, 7));
}

void F_CollisionEllipseList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 7);
    if (!ListExists(list)) return;
    const ShapeQueryArgs a(args);
    CollisionHits hits;
    Collision_Ellipse(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, &hits);
    FinishList(result, hits, list, (a.x1 + a.x2) / 2.0f, (a.y1 + a.y2) / 2.0f, Arg_GetBool(args, 8));
}

void F_CollisionLineList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 7);
    if (!ListExists(list)) return;
    const ShapeQueryArgs a(args);
    CollisionHits hits;
    Collision_Line(self, a.x1, a.y1, a.x2, a.y2, a.target, a.precise, a.notMe, &hits);
    // A line orders its hits from its first end, not its middle, so an ordered list runs from the
    // start of the line outwards. Swapping the two ends reverses which hits come first.
    FinishList(result, hits, list, a.x1, a.y1, Arg_GetBool(args, 8));
}

// --- instance queries ----------------------------------------------------------------

void F_InstanceFind(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_GetInt32(args, 0);
    int32_t n = Arg_GetInt32(args, 1);
    CInstance* found = nullptr;
    // A local iterator, unlike the one kept in F_InstanceExists; it needs self and other to
    // resolve the targets that name them.
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* at = it.Current(); at != nullptr; it.Advance(), at = it.Current()) {
        if (!IsLive(at)) continue;
        // Only live instances count towards n. With n = 2 and the walk live, dead, live, live, n
        // goes 2, 1, skip, 0 and the fourth entry is found. A negative n never meets 0 on its way
        // down, so nothing is found, just as when n reaches past the last live instance.
        if (n-- == 0) {
            found = at;
            break;
        }
    }
    SetInstanceResult(result, found, kTargetNoOne);
}

void F_InstanceExists(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // Kept from call to call, so its list keeps its room: game code asks
    // this many times a frame, and the look runs no game code that could
    // ask again inside it.
    static thread_local CInstanceIterator it;
    // Begin starts the kept iterator afresh, so nothing of the last call's target carries over.
    // Being thread_local, it is not shared between threads.
    it.Begin(Arg_GetInt32(args, 0), self, other, false);
    bool any = false;
    // The walk ends at the first live instance, so the cost for a common object is small; only a
    // target whose instances are all dead or absent is walked to its end.
    for (CInstance* at = it.Current(); at != nullptr && !any; it.Advance(), at = it.Current())
        any = IsLive(at);
    ScriptValue_SetReal(&result, any ? 1.0 : 0.0);
}

void F_InstanceNumber(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_GetInt32(args, 0);
    // Self and other are answered here because Instance_CountActive receives just the target and
    // could not tell which instances they are. The count is then 1 or 0, by whether that one
    // instance is live.
    if (target == kTargetSelf || target == kTargetOther) {
        ScriptValue_SetReal(&result, IsLive(target == kTargetSelf ? self : other) ? 1.0 : 0.0);
        return;
    }
    ScriptValue_SetReal(&result, Instance_CountActive(target));
}

// The (x, y, obj) of the position, nearest and place queries.
struct PlaceArgs {
    // As with the collision arguments, the field order is the reading order. The creation
    // built-ins reuse this struct, and there target carries an object index to create or change
    // to, not something to search for.
    explicit PlaceArgs(const ScriptValue* args)
        : x(Arg_GetFloat(args, 0)), y(Arg_GetFloat(args, 1)), target(Arg_GetInt32(args, 2)) {}
    float x, y;
    int32_t target;
};

void F_InstancePosition(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const PlaceArgs a(args);
    // Neither self nor other is handed on, so this query rests on the point and the target alone;
    // F_InstancePlace is the one that also passes self.
    ScriptValue_SetReal(&result, IdOrNoone(Instance_Position(a.x, a.y, a.target, nullptr)));
}

void F_InstancePositionList(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 3);
    if (!ListExists(list)) return;
    const PlaceArgs a(args);
    CollisionHits hits;
    Instance_Position(a.x, a.y, a.target, &hits);
    FinishList(result, hits, list, a.x, a.y, Arg_GetBool(args, 4));
}

void F_InstanceNearest(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const PlaceArgs a(args);
    ScriptValue_SetReal(&result, IdOrNoone(Instance_Nearest(a.x, a.y, a.target)));
}

void F_InstanceFurthest(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const PlaceArgs a(args);
    ScriptValue_SetReal(&result, IdOrNoone(Instance_Furthest(a.x, a.y, a.target)));
}

void F_InstancePlace(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const PlaceArgs a(args);
    // Self goes along because the test is made for the calling instance as if it stood at (x, y);
    // the point is a position for that instance, not a point to probe.
    ScriptValue_SetReal(&result, IdOrNoone(Instance_Place(self, a.x, a.y, a.target, nullptr)));
}

void F_InstancePlaceList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 3);
    if (!ListExists(list)) return;
    const PlaceArgs a(args);
    CollisionHits hits;
    // The list is ordered from (x, y), the position being tried, and not from where self stands
    // now.
    Instance_Place(self, a.x, a.y, a.target, &hits);
    FinishList(result, hits, list, a.x, a.y, Arg_GetBool(args, 4));
}

// The built-in variable instance_id[n]: the room's instance list as it
// stands, an instance destroyed or deactivated during the step included.
void F_InstanceIdGet(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t n = Arg_GetInt32(args, 0);
    // The index goes on unchecked and the entry is not filtered through IsLive, so the id read
    // here may belong to an instance for which instance_exists answers 0.
    ScriptValue_SetReal(&result, BuiltinVar_Game()->InstanceIdAt(n));
}

// Bounding boxes are recomputed on demand: a change marks the box stale and the next reader
// refreshes it. Code that reads the bbox fields directly has to call this first or it may measure
// from an old position.
void RefreshInstanceBox(CInstance* instance) {
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->ComputeBoundingBox(true);
}

void F_DistanceToPoint(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    // Without an instance as self there is no box to measure from; result stays as the caller
    // passed it and the arguments are not read.
    if (!Instance_IsInstance(self)) return;
    const double x = Arg_GetReal(args, 0), y = Arg_GetReal(args, 1);
    RefreshInstanceBox(self);
    // Each axis measures how far the point lies beyond the nearer side, and stays 0 between the
    // sides. For a box from 10 to 20 on both axes, the point (23, 24) gives dx = 3, dy = 4 and the
    // answer 5; a point inside or on the edge gives 0.
    double dx = 0.0, dy = 0.0;
    if (x < self->bboxLeft) {
        dx = x - self->bboxLeft;
    } else if (x > self->bboxRight) {
        dx = x - self->bboxRight;
    }
    if (y < self->bboxTop) {
        dy = y - self->bboxTop;
    } else if (y > self->bboxBottom) {
        dy = y - self->bboxBottom;
    }
    ScriptValue_SetReal(&result, std::sqrt(dx * dx + dy * dy));
}

void F_DistanceToObject(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // Doubles as the answer when there is nothing to measure to, and as a ceiling: a real distance
    // above 1000000 is reported as 1000000.
    float best = 1000000.0f;
    if (Instance_IsInstance(self)) {
        CInstanceIterator it;
        it.Begin(Arg_GetInt32(args, 0), self, other, false);
        for (CInstance* a = it.Current(); a != nullptr; it.Advance(), a = it.Current()) {
            if (!IsLive(a)) continue;
            float d = 1000000.0f;
            // Self keeps the ceiling value for d, so it never wins. Asking for self's own object
            // thus gives the distance to the nearest other instance instead of 0.
            if (a != self) {
                RefreshInstanceBox(a);
                RefreshInstanceBox(self);
                // The gap between two boxes on each axis, 0 where they overlap or touch. With self
                // from 0 to 10 on both axes and the other box starting at (13, 14), dx = 3, dy = 4
                // and d = 5. Signs do not matter, as both are squared.
                float dx = 0.0f, dy = 0.0f;
                if (a->bboxRight < self->bboxLeft) {
                    dx = static_cast<float>(a->bboxRight - self->bboxLeft);
                } else if (self->bboxRight < a->bboxLeft) {
                    dx = static_cast<float>(a->bboxLeft - self->bboxRight);
                }
                if (a->bboxBottom < self->bboxTop) {
                    dy = static_cast<float>(a->bboxBottom - self->bboxTop);
                } else if (self->bboxBottom < a->bboxTop) {
                    dy = static_cast<float>(a->bboxTop - self->bboxBottom);
                }
                d = std::sqrt(dx * dx + dy * dy);
            }
            best = std::min(best, d);
        }
    }
    ScriptValue_SetReal(&result, best);
}

// --- free-space tests ----------------------------------------------------------------

void F_PlaceFree(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // Place_Free's bool becomes 1 or 0, since these built-ins answer reals rather than bool
    // values.
    ScriptValue_SetReal(&result, Place_Free(self, x, y) ? 1.0 : 0.0);
}

void F_PlaceEmpty(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // argc is tested before the third argument is touched; with two arguments the test covers all
    // instances.
    const int32_t target = argc > 2 ? Arg_GetInt32(args, 2) : kTargetAll;
    ScriptValue_SetReal(&result, Place_Empty(self, x, y, target) ? 1 : 0);
}

void F_PlaceMeeting(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const PlaceArgs a(args);
    const int32_t target = ResolveSelfOther(a.target, self, other);
    // All arguments have been read by now, so a bad one is reported even if self is no instance.
    // Testing for kTargetNoOne here keeps Place_Meeting from being called for a self or other that
    // could not be resolved.
    if (target == kTargetNoOne || !Instance_IsInstance(self)) {
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    ScriptValue_SetReal(&result, Place_Meeting(self, target, a.x, a.y) ? 1.0 : 0.0);
}

bool Snapped(float v, double snap) {
    // A snap of zero or less means no grid on that axis, which counts as aligned; it also keeps
    // the division below away from zero.
    if (snap <= 0.0) return true;
    const double nearest = snap * std::nearbyint(v / snap);
    return std::fabs(v - nearest) < 0.001;
}

void F_PlaceSnapped(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (!Instance_IsInstance(self)) return;
    // Both snaps are read before either is tested.
    const double hsnap = Arg_GetReal(args, 0);
    const double vsnap = Arg_GetReal(args, 1);
    const bool ok = Snapped(self->x, hsnap) && Snapped(self->y, vsnap);
    ScriptValue_SetReal(&result, ok ? 1.0 : 0.0);
}

void F_PositionEmpty(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // Empty is the reverse of meeting anything: the same test as position_meeting's walk, with all
    // instances as the target.
    ScriptValue_SetReal(&result, Position_Meeting(x, y, kTargetAll) ? 0.0 : 1.0);
}

// The target decides how the point is read: as integers for a search of the
// tree, as reals for a walk of the instances, and not at all when the target
// names nothing.
void F_PositionMeeting(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    // The target is the third argument but is read first, since the kind of search it leads to
    // decides how the other two are converted. A bad target is therefore reported before a bad x
    // or y.
    const int32_t target = ResolveSelfOther(Arg_GetInt32(args, 2), self, other);
    CObjectDef* def = nullptr;
    bool meets = false;
    // 1 stands for the tree search and 2 for the walk; with any other answer meets stays false and
    // the coordinates are never converted.
    switch (Collision_PrepareTarget(target, &def)) {
    case 1: {
        const int32_t x = Arg_GetInt32(args, 0);
        const int32_t y = Arg_GetInt32(args, 1);
        meets = Position_MeetingInTree(x, y, target, nullptr);
        break;
    }
    case 2: {
        const float x = Arg_GetFloat(args, 0);
        const float y = Arg_GetFloat(args, 1);
        meets = Position_Meeting(x, y, target);
        break;
    }
    default:
        break;
    }
    ScriptValue_SetBool(&result, meets);
}

// --- creation, change and destruction -------------------------------------------------

void F_InstanceCreate(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const PlaceArgs a(args);
    // A failed creation answers -1 here, while instance_create_layer answers kTargetNoOne; scripts
    // can tell the two apart, so the values must not be merged.
    SetInstanceResult(result, Instance_Create(a.target, a.x, a.y), -1.0);
}

void F_InstanceCreateLayer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    // The kind of the third argument picks the path: a string is a layer name, anything else is
    // read as a layer number. The kind is looked at before any conversion, so a name is never put
    // through Arg_GetInt32.
    const bool byName = args[2].Kind() == VALUE_STRING;
    const char* name = byName ? Arg_GetString(args, 2) : nullptr;
    // The -1 is a filler for the name path, where layer is not used. Reading name or layer before
    // object keeps bad arguments reported in their order.
    const int32_t layer = byName ? -1 : Arg_GetInt32(args, 2);
    const int32_t object = Arg_GetInt32(args, 3);
    CInstance* made =
        byName ? Instance_CreateLayerByName(object, x, y, name) : Instance_CreateLayer(object, x, y, layer);
    SetInstanceResult(result, made, kTargetNoOne);
}

void F_InstanceCopy(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (!Instance_IsInstance(self)) return;
    // The copy's id is written as a real directly, not through SetInstanceResult, so object mode
    // makes no difference here.
    ScriptValue_SetReal(&result, Instance_Copy(self, Arg_GetBool(args, 0)));
}

void F_InstanceChange(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue* args) {
    // Both arguments are read before self is tested, so a bad one is reported even when there is
    // no instance to change.
    const int32_t object = Arg_GetInt32(args, 0);
    const bool runEvents = Arg_GetBool(args, 1);
    if (Instance_IsInstance(self)) Instance_Change(self, object, runEvents);
}

void F_PositionDestroy(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    Instance_DestroyAt(x, y);
}

void F_PositionChange(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    const PlaceArgs a(args);
    // The fourth argument follows the three of PlaceArgs, so it is read last, in its own
    // declaration.
    const bool runEvents = Arg_GetBool(args, 3);
    Instance_ChangeAt(a.x, a.y, a.target, runEvents);
}

} // namespace

// Hands out the table itself, so the data structures install their functions by assigning to its
// members. Setting just one of the two leaves every list missing.
GameListHooks& Game_ListHooks() {
    return g_listHooks;
}

void Function_Game_CollisionInit(bool version2Runtime) {
    // The last number is the argument count. It must cover the highest index the function reads
    // without testing argc: F_CollisionRectangleList reads index 8, hence 9. A new argument in a
    // function means a new count here.
    Builtin_Register("collision_point", F_CollisionPoint, 5);
    Builtin_Register("collision_rectangle", F_CollisionRectangle, 7);
    Builtin_Register("collision_circle", F_CollisionCircle, 6);
    Builtin_Register("collision_ellipse", F_CollisionEllipse, 7);
    Builtin_Register("collision_line", F_CollisionLine, 7);
    Builtin_Register("collision_point_list", F_CollisionPointList, 7);
    Builtin_Register("collision_rectangle_list", F_CollisionRectangleList, 9);
    Builtin_Register("collision_circle_list", F_CollisionCircleList, 8);
    Builtin_Register("collision_ellipse_list", F_CollisionEllipseList, 9);
    Builtin_Register("collision_line_list", F_CollisionLineList, 9);
    Builtin_Register("instance_find", F_InstanceFind, 2);
    Builtin_Register("instance_exists", F_InstanceExists, 1);
    Builtin_Register("instance_number", F_InstanceNumber, 1);
    Builtin_Register("instance_position", F_InstancePosition, 3);
    Builtin_Register("instance_position_list", F_InstancePositionList, 5);
    Builtin_Register("instance_nearest", F_InstanceNearest, 3);
    Builtin_Register("instance_furthest", F_InstanceFurthest, 3);
    Builtin_Register("instance_place", F_InstancePlace, 3);
    Builtin_Register("instance_place_list", F_InstancePlaceList, 5);
    Builtin_Register("instance_id_get", F_InstanceIdGet, 1);
    Builtin_Register("distance_to_point", F_DistanceToPoint, 2);
    Builtin_Register("distance_to_object", F_DistanceToObject, 1);
    Builtin_Register("place_free", F_PlaceFree, 2);
    Builtin_Register("place_empty", F_PlaceEmpty, 2);
    Builtin_Register("place_meeting", F_PlaceMeeting, 3);
    Builtin_Register("place_snapped", F_PlaceSnapped, 2);
    Builtin_Register("position_empty", F_PositionEmpty, 2);
    Builtin_Register("position_meeting", F_PositionMeeting, 3);
    if (!version2Runtime) Builtin_Register("instance_create", F_InstanceCreate, 3);
    Builtin_Register("instance_create_layer", F_InstanceCreateLayer, 4);
    Builtin_Register("instance_copy", F_InstanceCopy, 1);
    Builtin_Register("instance_change", F_InstanceChange, 2);
    Builtin_Register("position_destroy", F_PositionDestroy, 2);
    Builtin_Register("position_change", F_PositionChange, 4);
}
