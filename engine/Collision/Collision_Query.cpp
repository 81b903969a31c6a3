// The collision queries: which instances of a target occupy a point, a
// rectangle, an ellipse or a line, or overlap an instance placed elsewhere
// (see Collision.h). Each decides between the tree and a walk of instance
// lists and leaves the precise test of one instance to the instance.
//
// What must stay true: a query never reports a destroyed or deactivated
// instance; an instance moved for a test is put back with its box restored
// bit for bit, so a test never queues a tree update; queries report no
// errors, a missing object simply finds nothing.
#include <algorithm>
#include <cmath>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Collision/Collision.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

bool QueryHas(uint32_t flags, uint32_t bit) {
    return (flags & bit) != 0;
}

bool Gone(const CInstance* instance) {
    return QueryHas(instance->instanceFlags, INSTANCE_DESTROYED | INSTANCE_DEACTIVATED);
}

CObjectDef* QueryObjectOf(const CInstance* instance) {
    return dynamic_cast<CObjectDef*>(instance->objectDef);
}

// Does the candidate belong to the target? Negative targets other than
// "all" cannot be matched here.
bool MatchesTarget(const CInstance* candidate, int32_t target, const char* oddText) {
    if (target == kTargetAll) return true;
    if (target >= kInstanceIdBase) return candidate->id == target;
    if (target < 0) {
        g_ReleaseConsole->Output("%s\n", oddText);
        return false;
    }
    if (candidate->objectIndex == target) return true;
    CObjectDef* def = QueryObjectOf(candidate);
    return def != nullptr && def->HasAncestor(target);
}

// The tree may briefly hold records that are no longer instances of the
// room: those and gone instances are skipped.
bool PassesFilter(const CInstance* candidate, int32_t target,
                  const char* oddText = "not sure if this should happen") {
    if (Gone(candidate)) return false;
    return MatchesTarget(candidate, target, oddText);
}

// Every candidate a target names, for the list walk, in the lists' order,
// until visit returns false. The tests a walk makes move no instance from
// its lists, so the walk reads the lists as it goes: no copy of them per query.
template <typename Visit> void WalkTarget(int32_t target, Visit&& visit) {
    if (target == kTargetAll) {
        if (CRoomData* room = Run_Room())
            for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
                if (!Gone(at) && !visit(at)) return;
    } else if (target >= kInstanceIdBase) {
        CInstance* instance = Instance_FindById(target);
        if (instance != nullptr && !Gone(instance)) visit(instance);
    } else if (target >= 0) {
        if (CObjectDef* def = Object_Find(target))
            for (ObjectInstanceNode* node = def->instances_all.head; node != nullptr; node = node->next)
                if (!Gone(node->instance) && !visit(node->instance)) return;
    }
}

// The first candidate of the walk that hit says is hit, or with a list
// every one (and then none is returned).
template <typename Hit> CInstance* WalkForHits(int32_t target, CollisionHits* hits, Hit&& hit) {
    CInstance* found = nullptr;
    WalkTarget(target, [&](CInstance* candidate) {
        if (!hit(candidate)) return true;
        if (hits == nullptr) {
            found = candidate;
            return false;
        }
        hits->push_back(candidate);
        return true;
    });
    return found;
}

InstanceBox QueryBoxOf(const CInstance* instance) {
    return InstanceBox{instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

RTreeRect QueryNormalised(const InstanceBox& box) {
    return RTreeRect{std::min(box.left, box.right), std::min(box.top, box.bottom),
                     std::max(box.left, box.right), std::max(box.top, box.bottom)};
}

void RefreshIfStale(CInstance* instance) {
    if (QueryHas(instance->instanceFlags, INSTANCE_BBOX_STALE)) {
        InstanceBox previous = QueryBoxOf(instance);
        instance->ComputeBoundingBox(false);
        Collision_UpdateInTree(instance, previous);
    }
}

// Puts an instance into the tree for a query (its object was just marked).
// Kept: an instance of an object whose collisions are off stays out, as the
// upkeep keeps it out; put in here, the upkeep would never move it, and the
// tree would find it where it stood at the query (a plainly wrong result).
void InsertForQuery(CInstance* instance) {
    RefreshIfStale(instance);
    if (!QueryHas(instance->instanceFlags, INSTANCE_IN_COLLISION_TREE))
        Collision_UpdateInTree(instance, QueryBoxOf(instance));
}

void MarkWithDescendants(CObjectDef* def) {
    def->flags |= OBJECT_IN_COLLISION_TREE;
    for (int32_t i = 0; i < Objects_Count(); ++i) {
        CObjectDef* other = Object_Find(i);
        if (other == nullptr || other == def) continue;
        if (!QueryHas(other->flags, OBJECT_HAS_COLLISION_EVENTS | OBJECT_IN_COLLISION_TREE) &&
            other->HasAncestor(def->index))
            other->flags |= OBJECT_IN_COLLISION_TREE;
    }
}

// Self, moved to a place for the duration of a test and put back exactly.
class CPlacedAt {
public:
    CPlacedAt(CInstance* self, float x, float y)
        : m_self(self), m_x(self->x), m_y(self->y), m_box(QueryBoxOf(self)), m_flags(self->instanceFlags) {
        self->x = x;
        self->y = y;
        self->ComputeBoundingBox(false);
    }
    ~CPlacedAt() {
        m_self->x = m_x;
        m_self->y = m_y;
        m_self->bboxLeft = m_box.left;
        m_self->bboxTop = m_box.top;
        m_self->bboxRight = m_box.right;
        m_self->bboxBottom = m_box.bottom;
        const uint32_t kept = INSTANCE_BBOX_STALE | INSTANCE_PRECISE_MASK;
        m_self->instanceFlags = (m_self->instanceFlags & ~kept) | (m_flags & kept);
    }
    CPlacedAt(const CPlacedAt&) = delete;
    CPlacedAt& operator=(const CPlacedAt&) = delete;

private:
    CInstance* m_self;
    float m_x, m_y;
    InstanceBox m_box;
    uint32_t m_flags;
};

struct ShapeSearch {
    CInstance* self;
    int32_t target;
    // The list walk hands on only instances of the target's lists, as they
    // hold them: one changed into another object this step is still there.
    bool walk;
    bool notMe;
    bool precise;
    bool line;
    float x1, y1, x2, y2;
    CollisionHits* hits;
    CInstance* found;
};

bool ShapeVisitor(CInstance* candidate, void* user) {
    ShapeSearch& s = *static_cast<ShapeSearch*>(user);
    if (!s.walk && !PassesFilter(candidate, s.target)) return true;
    if (s.notMe && candidate == s.self) return true;
    bool hit = s.line ? candidate->CollisionLine(s.x1, s.y1, s.x2, s.y2, s.precise)
                      : candidate->CollisionRectangle(s.x1, s.y1, s.x2, s.y2, s.precise);
    if (!hit) return true;
    if (s.hits != nullptr) {
        s.hits->push_back(candidate);
        return true;
    }
    s.found = candidate;
    return false;
}

struct PlaceSearch {
    CInstance* self;
    int32_t target; // kTargetAll with solidOnly
    bool solidOnly;
    bool walk; // as in ShapeSearch
    CollisionHits* hits;
    CInstance* found;
};

bool PlaceVisitor(CInstance* candidate, void* user) {
    PlaceSearch& s = *static_cast<PlaceSearch*>(user);
    if (candidate == s.self) return true;
    if (s.solidOnly) {
        if (Gone(candidate) || !QueryHas(candidate->instanceFlags, INSTANCE_SOLID)) return true;
    } else if (!s.walk && !PassesFilter(candidate, s.target, "Not sure if this should happen")) {
        return true;
    }
    if (!candidate->CollisionInstance(s.self, true)) return true;
    if (s.hits != nullptr) {
        s.hits->push_back(candidate);
        return true;
    }
    s.found = candidate;
    return false;
}

// Self at (x, y) against the target, through the tree or the lists.
CInstance* PlaceQuery(CInstance* self, float x, float y, int32_t target, bool solidOnly,
                      CollisionHits* hits) {
    int32_t mode = 2;
    if (solidOnly) {
        mode = Collision_TreeEnabled() ? 1 : 2;
    } else {
        CObjectDef* def = nullptr;
        mode = Collision_PrepareTarget(target, &def);
        if (mode == -1) return nullptr;
    }
    PlaceSearch search{self, target, solidOnly, mode != 1, hits, nullptr};
    if (mode == 1) {
        Collision_QueryCandidates();
        RefreshIfStale(self);
        CPlacedAt placed(self, x, y);
        if (InstanceTree* tree = Collision_Tree())
            tree->Search(QueryNormalised(QueryBoxOf(self)), PlaceVisitor, &search);
        return search.found;
    }
    CPlacedAt placed(self, x, y);
    WalkTarget(solidOnly ? kTargetAll : target,
               [&](CInstance* candidate) { return PlaceVisitor(candidate, &search); });
    return search.found;
}

} // namespace

int32_t Collision_PrepareTarget(int32_t target, CObjectDef** object) {
    if (object != nullptr) *object = nullptr;
    if (!Collision_TreeEnabled() || target >= kInstanceIdBase) return 2;
    if (target == kTargetAll) {
        if (!Collision_AllInTree()) {
            Collision_AllInTree() = true;
            for (int32_t i = 0; i < Objects_Count(); ++i) {
                CObjectDef* def = Object_Find(i);
                if (def == nullptr ||
                    QueryHas(def->flags, OBJECT_HAS_COLLISION_EVENTS | OBJECT_IN_COLLISION_TREE))
                    continue;
                def->flags |= OBJECT_IN_COLLISION_TREE;
                for (ObjectInstanceNode* node = def->instances.head; node != nullptr; node = node->next) {
                    CInstance* instance = node->instance;
                    if (Gone(instance) || instance->MaskSprite() == nullptr) continue;
                    InsertForQuery(instance);
                }
            }
        }
        return 1;
    }
    CObjectDef* def = target >= 0 ? Object_Find(target) : nullptr;
    if (object != nullptr) *object = def;
    if (def == nullptr || def->instances_all.count == 0) return -1;
    InstanceTree* tree = Collision_Tree();
    if (tree != nullptr && def->instances_all.count < tree->RootLevel()) return 2;
    if (QueryHas(def->flags, OBJECT_HAS_COLLISION_EVENTS | OBJECT_IN_COLLISION_TREE) || Collision_AllInTree())
        return 1;
    MarkWithDescendants(def);
    for (ObjectInstanceNode* node = def->instances_all.head; node != nullptr; node = node->next)
        if (!Gone(node->instance)) InsertForQuery(node->instance);
    return 1;
}

CInstance* Collision_Point(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                           CollisionHits* hits) {
    return WalkForHits(target, hits, [&](CInstance* candidate) {
        return !(notMe && candidate == self) && candidate->CollisionPoint(x, y, precise);
    });
}

CInstance* Collision_Ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                             bool precise, bool notMe, CollisionHits* hits) {
    return WalkForHits(target, hits, [&](CInstance* candidate) {
        return !(notMe && candidate == self) && candidate->CollisionEllipse(x1, y1, x2, y2, precise);
    });
}

CInstance* Collision_Rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                               bool precise, bool notMe, CollisionHits* hits) {
    CObjectDef* def = nullptr;
    int32_t mode = Collision_PrepareTarget(target, &def);
    if (mode == -1) return nullptr;
    ShapeSearch search{self, target, mode != 1, notMe, precise, false, x1, y1, x2, y2, hits, nullptr};
    if (mode == 1) {
        Collision_QueryCandidates();
        if (notMe && self != nullptr && target == self->id) return nullptr;
        RTreeRect rect{Real_TruncToInt32Clamped(std::min(x1, x2)), Real_TruncToInt32Clamped(std::min(y1, y2)),
                       Real_TruncToInt32Clamped(std::max(x1, x2)), Real_TruncToInt32Clamped(std::max(y1, y2))};
        if (InstanceTree* tree = Collision_Tree()) tree->Search(rect, ShapeVisitor, &search);
        return search.found;
    }
    WalkTarget(target, [&](CInstance* candidate) { return ShapeVisitor(candidate, &search); });
    return search.found;
}

CInstance* Collision_Line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                          bool precise, bool notMe, CollisionHits* hits) {
    CObjectDef* def = nullptr;
    int32_t mode = Collision_PrepareTarget(target, &def);
    if (mode == -1) return nullptr;
    ShapeSearch search{self, target, mode != 1, notMe, precise, true, x1, y1, x2, y2, hits, nullptr};
    if (mode == 1) {
        Collision_QueryCandidates();
        const bool firstIsLeft = x1 <= x2;
        const int32_t sx = Real_TruncToInt32Clamped(firstIsLeft ? x1 : x2);
        const int32_t sy = Real_TruncToInt32Clamped(firstIsLeft ? y1 : y2);
        const int32_t ex = Real_TruncToInt32Clamped(firstIsLeft ? x2 : x1);
        const int32_t ey = Real_TruncToInt32Clamped(firstIsLeft ? y2 : y1);
        const int64_t dx = static_cast<int64_t>(ex) - sx;
        const int64_t dy = static_cast<int64_t>(ey) - sy;
        if (InstanceTree* tree = Collision_Tree()) {
            tree->SearchSegment(sx, sy, static_cast<int32_t>(std::clamp<int64_t>(dx, 0, INT32_MAX - 1)),
                                static_cast<int32_t>(std::clamp<int64_t>(dy, INT32_MIN + 1, INT32_MAX - 1)),
                                ShapeVisitor, &search);
        }
        return search.found;
    }
    WalkTarget(target, [&](CInstance* candidate) { return ShapeVisitor(candidate, &search); });
    return search.found;
}

CInstance* Instance_Place(CInstance* self, float x, float y, int32_t target, CollisionHits* hits) {
    if (!Instance_IsInstance(self)) return nullptr;
    return PlaceQuery(self, x, y, target, false, hits);
}

bool Place_Meeting(CInstance* self, int32_t target, float x, float y) {
    return Instance_Place(self, x, y, target, nullptr) != nullptr;
}

bool Place_Empty(CInstance* self, float x, float y, int32_t target) {
    if (!Instance_IsInstance(self)) return true;
    return PlaceQuery(self, x, y, target, false, nullptr) == nullptr;
}

bool Place_Free(CInstance* self, float x, float y) {
    if (!Instance_IsInstance(self)) return true;
    return PlaceQuery(self, x, y, kTargetAll, true, nullptr) == nullptr;
}

CInstance* Instance_Position(float x, float y, int32_t target, CollisionHits* hits) {
    return WalkForHits(target, hits,
                       [&](CInstance* candidate) { return candidate->CollisionPoint(x, y, true); });
}

bool Position_Meeting(float x, float y, int32_t target) {
    return Instance_Position(x, y, target, nullptr) != nullptr;
}

bool Position_MeetingInTree(int32_t x, int32_t y, int32_t target, bool* usedTree) {
    CObjectDef* def = nullptr;
    int32_t mode = Collision_PrepareTarget(target, &def);
    if (usedTree != nullptr) *usedTree = mode == 1;
    if (mode != 1) return false;
    Collision_QueryCandidates();
    struct PointSearch {
        int32_t target, x, y;
        bool found;
    } search{target, x, y, false};
    auto visit = [](CInstance* candidate, void* user) {
        PointSearch& s = *static_cast<PointSearch*>(user);
        if (!PassesFilter(candidate, s.target)) return true;
        if (!candidate->CollisionPoint(static_cast<float>(s.x), static_cast<float>(s.y), true)) return true;
        s.found = true;
        return false;
    };
    if (InstanceTree* tree = Collision_Tree()) tree->Search(RTreeRect{x, y, x, y}, visit, &search);
    return search.found;
}

void Results_ToList(const CollisionHits& hits, std::vector<double>& out, float x, float y, bool ordered) {
    if (!ordered) {
        for (CInstance* hit : hits)
            out.push_back(static_cast<double>(hit->id));
        return;
    }
    std::vector<std::pair<float, CInstance*>> byDistance;
    byDistance.reserve(hits.size());
    for (CInstance* hit : hits) {
        float dx = hit->x - x;
        float dy = hit->y - y;
        byDistance.emplace_back(dx * dx + dy * dy, hit);
    }
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : byDistance)
        out.push_back(static_cast<double>(entry.second->id));
}

void Motion_Wrap(CInstance* self, bool horizontal, bool vertical) {
    if (self == nullptr) return;
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    float marginW = 0.0f, marginH = 0.0f;
    if (ISprite* sprite = Instance_Services()->GetSprite(self->spriteIndex)) {
        marginW = static_cast<float>(sprite->Geometry().width) * self->xScale;
        marginH = static_cast<float>(sprite->Geometry().height) * self->yScale;
    }
    const float width = static_cast<float>(room->width);
    const float height = static_cast<float>(room->height);
    float x = self->x, y = self->y;
    if (horizontal) {
        if (self->hSpeed < 0.0f && x < 0.0f) {
            x += width + marginW;
        } else if (self->hSpeed > 0.0f && x >= width) {
            x -= width + marginW;
        }
    }
    if (vertical) {
        if (self->vSpeed < 0.0f && y < 0.0f) {
            y += height + marginH;
        } else if (self->vSpeed > 0.0f && y >= height) {
            y -= height + marginH;
        }
    }
    if (x != self->x || y != self->y) self->SetPosition(x, y);
}
