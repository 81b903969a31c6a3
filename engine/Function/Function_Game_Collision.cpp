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

namespace {

GameListHooks g_listHooks;

double IdOrNoone(const CInstance* instance) {
    return instance != nullptr ? instance->id : kTargetNoOne;
}

void SetInstanceResult(ScriptValue& result, CInstance* instance, double missing) {
    if (GC_IsOn()) {
        if (instance != nullptr) {
            ScriptValue_SetObject(&result, instance);
        } else {
            ScriptValue_SetReal(&result, missing);
        }
        return;
    }
    ScriptValue_SetReal(&result, instance != nullptr ? instance->id : missing);
}

bool IsLive(const CInstance* instance) {
    return instance != nullptr &&
           (instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

// -1 and -2 name self and other by id for the queries that resolve them.
int32_t ResolveSelfOther(int32_t target, CInstance* self, CInstance* other) {
    if (target == kTargetSelf) return self != nullptr ? self->id : kTargetNoOne;
    if (target == kTargetOther) return other != nullptr ? other->id : kTargetNoOne;
    return target;
}

// The list family: the core fills a temporary hit list, its ids go to the
// given list in hit order or by distance from the origin.
void FinishList(ScriptValue& result, const CollisionHits& hits, int32_t list, float ox, float oy,
                bool ordered) {
    std::vector<double> ids;
    Results_ToList(hits, ids, ox, oy, ordered);
    for (double id : ids)
        g_listHooks.addReal(list, id);
    ScriptValue_SetReal(&result, static_cast<double>(hits.size()));
}

bool ListExists(int32_t list) {
    return g_listHooks.exists != nullptr && g_listHooks.addReal != nullptr && g_listHooks.exists(list);
}

// --- collision queries ---------------------------------------------------------------

void F_CollisionPoint(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CInstance* hit =
        Collision_Point(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2),
                        Arg_GetBool(args, 3), Arg_GetBool(args, 4), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionRectangle(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CInstance* hit = Collision_Rectangle(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                         Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetInt32(args, 4),
                                         Arg_GetBool(args, 5), Arg_GetBool(args, 6), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionCircle(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), r = Arg_GetFloat(args, 2);
    CInstance* hit = Collision_Ellipse(self, x - r, y - r, x + r, y + r, Arg_GetInt32(args, 3),
                                       Arg_GetBool(args, 4), Arg_GetBool(args, 5), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionEllipse(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CInstance* hit = Collision_Ellipse(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                       Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetInt32(args, 4),
                                       Arg_GetBool(args, 5), Arg_GetBool(args, 6), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionLine(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CInstance* hit = Collision_Line(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                    Arg_GetFloat(args, 3), Arg_GetInt32(args, 4), Arg_GetBool(args, 5),
                                    Arg_GetBool(args, 6), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_CollisionPointList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 5);
    if (!ListExists(list)) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    CollisionHits hits;
    Collision_Point(self, x, y, Arg_GetInt32(args, 2), Arg_GetBool(args, 3), Arg_GetBool(args, 4), &hits);
    FinishList(result, hits, list, x, y, Arg_GetBool(args, 6));
}

void F_CollisionRectangleList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 7);
    if (!ListExists(list)) return;
    const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2), y2 = Arg_GetFloat(args, 3);
    CollisionHits hits;
    Collision_Rectangle(self, x1, y1, x2, y2, Arg_GetInt32(args, 4), Arg_GetBool(args, 5),
                        Arg_GetBool(args, 6), &hits);
    FinishList(result, hits, list, (x1 + x2) / 2.0f, (y1 + y2) / 2.0f, Arg_GetBool(args, 8));
}

void F_CollisionCircleList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 6);
    if (!ListExists(list)) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), r = Arg_GetFloat(args, 2);
    CollisionHits hits;
    Collision_Ellipse(self, x - r, y - r, x + r, y + r, Arg_GetInt32(args, 3), Arg_GetBool(args, 4),
                      Arg_GetBool(args, 5), &hits);
    FinishList(result, hits, list, x, y, Arg_GetBool(args, 7));
}

void F_CollisionEllipseList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 7);
    if (!ListExists(list)) return;
    const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2), y2 = Arg_GetFloat(args, 3);
    CollisionHits hits;
    Collision_Ellipse(self, x1, y1, x2, y2, Arg_GetInt32(args, 4), Arg_GetBool(args, 5), Arg_GetBool(args, 6),
                      &hits);
    FinishList(result, hits, list, (x1 + x2) / 2.0f, (y1 + y2) / 2.0f, Arg_GetBool(args, 8));
}

void F_CollisionLineList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 7);
    if (!ListExists(list)) return;
    const float x1 = Arg_GetFloat(args, 0), y1 = Arg_GetFloat(args, 1);
    CollisionHits hits;
    Collision_Line(self, x1, y1, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetInt32(args, 4),
                   Arg_GetBool(args, 5), Arg_GetBool(args, 6), &hits);
    FinishList(result, hits, list, x1, y1, Arg_GetBool(args, 8));
}

// --- instance queries ----------------------------------------------------------------

void F_InstanceFind(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_GetInt32(args, 0);
    int32_t n = Arg_GetInt32(args, 1);
    CInstance* found = nullptr;
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* at = it.Current(); at != nullptr; it.Advance(), at = it.Current()) {
        if (!IsLive(at)) continue;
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
    it.Begin(Arg_GetInt32(args, 0), self, other, false);
    bool any = false;
    for (CInstance* at = it.Current(); at != nullptr && !any; it.Advance(), at = it.Current())
        any = IsLive(at);
    ScriptValue_SetReal(&result, any ? 1.0 : 0.0);
}

void F_InstanceNumber(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = Arg_GetInt32(args, 0);
    if (target == kTargetSelf || target == kTargetOther) {
        ScriptValue_SetReal(&result, IsLive(target == kTargetSelf ? self : other) ? 1.0 : 0.0);
        return;
    }
    ScriptValue_SetReal(&result, Instance_CountActive(target));
}

void F_InstancePosition(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* hit =
        Instance_Position(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_InstancePositionList(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 3);
    if (!ListExists(list)) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    CollisionHits hits;
    Instance_Position(x, y, Arg_GetInt32(args, 2), &hits);
    FinishList(result, hits, list, x, y, Arg_GetBool(args, 4));
}

void F_InstanceNearest(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* hit = Instance_Nearest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_InstanceFurthest(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* hit = Instance_Furthest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2));
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_InstancePlace(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    CInstance* hit =
        Instance_Place(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), nullptr);
    ScriptValue_SetReal(&result, IdOrNoone(hit));
}

void F_InstancePlaceList(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t list = Arg_GetInt32(args, 3);
    if (!ListExists(list)) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    CollisionHits hits;
    Instance_Place(self, x, y, Arg_GetInt32(args, 2), &hits);
    FinishList(result, hits, list, x, y, Arg_GetBool(args, 4));
}

// The room's n-th active instance, the built-in variable instance_id[n].
void F_InstanceIdGet(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    int32_t n = Arg_GetInt32(args, 0);
    double id = kTargetNoOne;
    if (CRoomData* room = Run_Room()) {
        for (CInstance* at = room->instances.first; at != nullptr && n >= 0; at = at->depthNext) {
            if (!IsLive(at)) continue;
            if (n-- == 0) id = at->id;
        }
    }
    ScriptValue_SetReal(&result, id);
}

void RefreshInstanceBox(CInstance* instance) {
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->ComputeBoundingBox(true);
}

void F_DistanceToPoint(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (self == nullptr) return;
    const double x = Arg_GetReal(args, 0), y = Arg_GetReal(args, 1);
    RefreshInstanceBox(self);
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
    float best = 1000000.0f;
    if (self != nullptr) {
        CInstanceIterator it;
        it.Begin(Arg_GetInt32(args, 0), self, other, false);
        for (CInstance* a = it.Current(); a != nullptr; it.Advance(), a = it.Current()) {
            if (!IsLive(a)) continue;
            float d = 1000000.0f;
            if (a != self) {
                RefreshInstanceBox(a);
                RefreshInstanceBox(self);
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
    ScriptValue_SetReal(&result, Place_Free(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)) ? 1.0 : 0.0);
}

void F_PlaceEmpty(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const int32_t target = argc > 2 ? Arg_GetInt32(args, 2) : kTargetAll;
    ScriptValue_SetReal(&result,
                        Place_Empty(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), target) ? 1 : 0);
}

void F_PlaceMeeting(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = ResolveSelfOther(Arg_GetInt32(args, 2), self, other);
    if (target == kTargetNoOne || self == nullptr) {
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    ScriptValue_SetReal(
        &result, Place_Meeting(self, target, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1)) ? 1.0 : 0.0);
}

bool Snapped(float v, double snap) {
    if (snap <= 0.0) return true;
    const double nearest = snap * std::nearbyint(v / snap);
    return std::fabs(v - nearest) < 0.001;
}

void F_PlaceSnapped(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (self == nullptr) return;
    const bool ok = Snapped(self->x, Arg_GetReal(args, 0)) && Snapped(self->y, Arg_GetReal(args, 1));
    ScriptValue_SetReal(&result, ok ? 1.0 : 0.0);
}

void F_PositionEmpty(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const bool meets = Position_Meeting(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), kTargetAll);
    ScriptValue_SetReal(&result, meets ? 0.0 : 1.0);
}

void F_PositionMeeting(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue* args) {
    const int32_t target = ResolveSelfOther(Arg_GetInt32(args, 2), self, other);
    bool usedTree = false;
    bool meets = Position_MeetingInTree(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), target, &usedTree);
    if (!usedTree) {
        CObjectDef* def = nullptr;
        if (Collision_PrepareTarget(target, &def) == 2)
            meets = Position_Meeting(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), target);
    }
    ScriptValue_SetBool(&result, meets);
}

// --- creation, change and destruction -------------------------------------------------

void F_InstanceCreate(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* made = Instance_Create(Arg_GetInt32(args, 2), Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
    SetInstanceResult(result, made, -1.0);
}

void F_InstanceCreateLayer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    const int32_t object = Arg_GetInt32(args, 3);
    CInstance* made = args[2].Kind() == VALUE_STRING
                          ? Instance_CreateLayerByName(object, x, y, Arg_GetString(args, 2))
                          : Instance_CreateLayer(object, x, y, Arg_GetInt32(args, 2));
    SetInstanceResult(result, made, kTargetNoOne);
}

void F_InstanceCopy(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (self == nullptr) return;
    ScriptValue_SetReal(&result, Instance_Copy(self, Arg_GetBool(args, 0)));
}

void F_InstanceChange(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue* args) {
    if (self != nullptr) Instance_Change(self, Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

void F_PositionDestroy(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    Instance_DestroyAt(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

void F_PositionChange(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    Instance_ChangeAt(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2),
                      Arg_GetBool(args, 3));
}

} // namespace

GameListHooks& Game_ListHooks() {
    return g_listHooks;
}

void Function_Game_CollisionInit(bool version2Runtime) {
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
