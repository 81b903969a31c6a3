// Object definitions: defaults, the OBJT entry reader, handler look-up,
// inheritance and collision-handler linking, and the two instance lists.
//
// What must stay true: see Object_Class.h. The reader checks every offset
// and count against the image before it follows it; inheritance never
// replaces a key the object already has, so nearer ancestors and the
// object's own handlers win.
#include "engine/Object/Object_Class.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "base/MemoryManager.h"

namespace {

constexpr const char* kObjectClassTag = "Files/Object/Object_Class";
// Holds the top bit of the sprite words read so far. It is only ever OR-ed into, so one marked
// entry keeps it set for later loads until Object_ResetSpriteMarker clears it.
uint32_t g_spriteMarker = 0;

// The copy includes the terminator. The text must not be null, and the block has to go back
// through MemoryManager::Release, as ReleaseName does for an owned name.
char* CopyText(const char* text) {
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemoryManager::Allocate(n, kObjectClassTag, __LINE__, false));
    std::memcpy(copy, text, n);
    return copy;
}

// Always returns false, so a reader can report and leave in one statement. A null error drops the
// message; a long one is cut to the buffer.
bool Fail(std::string* error, const char* what, uint64_t offset) {
    if (error != nullptr) {
        char text[128];
        std::snprintf(text, sizeof text, "%s at offset %llu lies outside the data file", what,
                      static_cast<unsigned long long>(offset));
        *error = text;
    }
    return false;
}

} // namespace

uint32_t Object_SpriteMarker() {
    return g_spriteMarker;
}
void Object_ResetSpriteMarker() {
    g_spriteMarker = 0;
}

// --- handler records ----------------------------------------------------------------

CObjectEvent::~CObjectEvent() {
    ReleaseCode();
}

// Code made by Bind is deleted, while code built by BindInPlace only has its destructor run,
// because its storage belongs to the caller. Clearing both fields makes a second call do nothing.
void CObjectEvent::ReleaseCode() {
    if (!m_codeInPlace) {
        delete code;
    } else if (code != nullptr) {
        code->~CCode();
    }
    code = nullptr;
    m_codeInPlace = false;
}

// The old code goes first, so a handler can be bound again. A negative index leaves it without
// code.
void CObjectEvent::Bind(int32_t codeIndex) {
    ReleaseCode();
    code = codeIndex >= 0 ? new CCode(codeIndex, 0) : nullptr;
}

// The storage must be large enough and aligned for a CCode, and must outlive this binding. The
// flag is set because deleting code at such an address would be undefined.
void CObjectEvent::BindInPlace(int32_t codeIndex, void* storage) {
    ReleaseCode();
    if (codeIndex < 0) return;
    code = new (storage) CCode(codeIndex, 0);
    m_codeInPlace = true;
}

bool CObjectEvent::Run(CInstance* self, CInstance* other) {
    // A handler always starts with argument_relative clear.
    uint8_t& relative = Action_RelativeFlag();
    // Put back after the dispatch, so a handler run from within another one leaves the outer
    // handler's setting as it was.
    const uint8_t savedRelative = relative;
    relative = 0;
    ScriptValue result;
    const bool ok = Code_Dispatch(self, other, code, &result, nullptr);
    // The handler's return value is not passed on, but it may own storage and so is released
    // whether or not the dispatch succeeded.
    ScriptValue_Release(&result);
    relative = savedRelative;
    return ok;
}

// --- instance lists -------------------------------------------------------------------

void ObjectInstanceList::Append(CInstance* instance) {
    // An instance is in a list at most once.
    if (index.contains(instance)) return;
    // New nodes go to the tail, so a walk from head sees instances in the order they were added.
    auto* node = new ObjectInstanceNode{nullptr, tail, instance};
    index.emplace(instance, node);
    if (tail != nullptr) {
        tail->next = node;
    } else {
        head = node;
    }
    tail = node;
    ++count;
}

// The index gives the node directly, so no walk is needed. The neighbours are then joined, with
// head and tail standing in for a missing one: removing the only node leaves both null. Returns
// false when the instance was not listed.
bool ObjectInstanceList::Remove(CInstance* instance) {
    auto found = index.find(instance);
    if (found == index.end()) return false;
    ObjectInstanceNode* node = found->second;
    index.erase(found);
    (node->previous != nullptr ? node->previous->next : head) = node->next;
    (node->next != nullptr ? node->next->previous : tail) = node->previous;
    delete node;
    --count;
    return true;
}

void ObjectInstanceList::Clear() {
    // Most lists are empty here (every definition is reset as it is read).
    if (head == nullptr && index.empty()) {
        tail = nullptr;
        count = 0;
        return;
    }
    for (ObjectInstanceNode* node = head; node != nullptr;) {
        // Read before the delete, since the node's own link is gone afterwards.
        ObjectInstanceNode* next = node->next;
        delete node;
        node = next;
    }
    head = tail = nullptr;
    count = 0;
    index.clear();
}

// --- definition -----------------------------------------------------------------------

CObjectDef::CObjectDef(int32_t objectIndex) : index(objectIndex) {
    m_eventMap.capacity = 8;
    m_eventMap.Init();
    // The methods reach the map through this pointer into the object itself, so it holds only
    // while the object stays at its address.
    events = &m_eventMap;
}

CObjectDef::~CObjectDef() {
    ReleaseName();
    ChildMap::Destroy(children);
    m_eventMap.FreeBlock();
    delete[] physics_points;
    ClearInstanceLists();
}

namespace {
// Goes up each time a name is released, which every name setter does first. A differing value
// tells a caller that a name pointer it kept may be stale.
uint32_t g_namesEpoch = 0;
} // namespace

uint32_t CObjectDef::NamesEpoch() {
    return g_namesEpoch;
}

// Frees the text only if this definition owns it; a name set by SetNameInBlock is just forgotten.
// The counter rises even when there was no name.
void CObjectDef::ReleaseName() {
    ++g_namesEpoch;
    if (m_nameOwned) MemoryManager::Release(name);
    name = nullptr;
    m_nameOwned = false;
}

// Leaves index, children, the event map and the instance lists alone. The parent pointer is
// dropped too, so the parent link has to be made again after a reset.
void CObjectDef::ResetFields() {
    ReleaseName();
    parent = nullptr;
    delete[] physics_points;
    physics_points = nullptr;
    uses_physics = false;
    physics_sensor = false;
    physics_awake = true;
    physics_kinematic = false;
    physics_shape = 0;
    physics_group = 0;
    physics_density = 0.0f;
    physics_restitution = 0.0f;
    physics_linear_damping = 0.0f;
    physics_angular_damping = 0.0f;
    // This friction, like the awake and kinematic defaults above, stays in force for data below
    // format version 9, which does not carry these fields.
    physics_friction = 0.2f;
    physics_point_count = 0;
    flags = OBJECT_DEFAULT_FLAGS;
    sprite_index = -1;
    depth = 0;
    parent_index = -1;
    mask_index = -1;
}

void CObjectDef::Reset() {
    ResetFields();
    ClearInstanceLists();
    // An empty map is as a fresh one would be (removal leaves no marks).
    if (events->count != 0) events->Init();
    EventsChanged();
}

// Null or empty text leaves the name null. The old name is released before the copy is made, so
// the text must not point into an owned name of this definition.
void CObjectDef::SetName(const char* text) {
    ReleaseName();
    name = (text != nullptr && *text != '\0') ? CopyText(text) : nullptr;
    m_nameOwned = name != nullptr;
}

// Takes the buffer over without copying. It must come from MemoryManager, because ReleaseName
// hands it back there.
void CObjectDef::SetNameOwned(char* buffer) {
    ReleaseName();
    name = buffer;
    m_nameOwned = name != nullptr;
}

// Borrows the text: ownership stays false after ReleaseName, so the block around it must last as
// long as the name is in use.
void CObjectDef::SetNameInBlock(char* text) {
    ReleaseName();
    name = text;
}

uint32_t CObjectDef::InstanceFlags() const {
    uint32_t out = 0;
    if ((flags & OBJECT_SOLID) != 0) out |= INSTANCE_SOLID;
    if ((flags & OBJECT_VISIBLE) != 0) out |= INSTANCE_VISIBLE;
    if ((flags & OBJECT_PERSISTENT) != 0) out |= INSTANCE_PERSISTENT;
    return out;
}

// The settings are refilled from the fields on each call, so a pointer kept from earlier shows
// later changes only after another call. Its points lead into physics_points, which a reset frees.
// Null means the object does not use physics.
const ObjectPhysicsSettings* CObjectDef::Physics() const {
    if (!uses_physics) return nullptr;
    auto& p = const_cast<ObjectPhysicsSettings&>(m_physics);
    p.shape = physics_shape;
    p.pointCount = physics_point_count;
    p.points = physics_points != nullptr ? &physics_points[0].x : nullptr;
    p.density = physics_density;
    p.restitution = physics_restitution;
    p.collisionGroup = physics_group;
    p.linearDamping = physics_linear_damping;
    p.angularDamping = physics_angular_damping;
    p.friction = physics_friction;
    p.sensor = physics_sensor;
    p.kinematic = physics_kinematic;
    p.awake = physics_awake;
    return &m_physics;
}

// Starts from the defaults, so fields that an older format lacks keep them. A failure once fields
// have been assigned resets the definition again, so no half-read object remains.
bool CObjectDef::LoadFromData(uint32_t entryOffset, const DataImage& image, int32_t formatVersion,
                              std::string* error) {
    Reset();
    const uint64_t at = entryOffset;
    int32_t sprite = 0, fieldDepth = 0, parentIndex = 0, mask = 0;
    uint32_t visible = 0, solid = 0, persistent = 0;
    // All the fixed words are read into locals before any member changes, which is why this
    // failure needs no second reset.
    if (!image.I32(at + 4, &sprite) || !image.U32(at + 8, &visible) || !image.U32(at + 12, &solid) ||
        !image.I32(at + 16, &fieldDepth) || !image.U32(at + 20, &persistent) ||
        !image.I32(at + 24, &parentIndex) || !image.I32(at + 28, &mask))
        return Fail(error, "object entry", at);

    // Only when bits 28 to 30 are clear is the top bit a marker to strip: 0x80000005 gives sprite
    // 5 and sets the marker. -1 is 0xFFFFFFFF, has those bits set, and stays -1.
    const auto word = static_cast<uint32_t>(sprite);
    if ((word & 0x70000000u) == 0) {
        g_spriteMarker |= word & 0x80000000u;
        sprite = static_cast<int32_t>(word & 0x7FFFFFFFu);
    }
    sprite_index = sprite;
    // Visible is set or cleared whatever the defaults say, while solid and persistent are only
    // added to them.
    flags = visible != 0 ? (flags | OBJECT_VISIBLE) : (flags & ~OBJECT_VISIBLE);
    if (solid != 0) flags |= OBJECT_SOLID;
    if (persistent != 0) flags |= OBJECT_PERSISTENT;
    depth = fieldDepth;
    parent_index = parentIndex;
    mask_index = mask;

    // The event table follows the last field present: at 32 below version 6, else after the
    // physics points. A version 9 entry with 4 points has it at 80 + 4 * 8 = 112.
    uint64_t tableOffset = at + 32;
    if (formatVersion >= 6) {
        uint32_t physics = 0, sensor = 0, pointCount = 0;
        if (!image.U32(at + 32, &physics) || !image.U32(at + 36, &sensor) ||
            !image.I32(at + 40, &physics_shape) || !image.F32(at + 44, &physics_density) ||
            !image.F32(at + 48, &physics_restitution) || !image.I32(at + 52, &physics_group) ||
            !image.F32(at + 56, &physics_linear_damping) || !image.F32(at + 60, &physics_angular_damping) ||
            !image.U32(at + 64, &pointCount))
            return Reset(), Fail(error, "object physics block", at + 32);
        uses_physics = physics != 0;
        physics_sensor = sensor != 0;
        uint64_t pointsAt = at + 68;
        if (formatVersion >= 9) {
            uint32_t awake = 0, kinematic = 0;
            if (!image.F32(at + 68, &physics_friction) || !image.U32(at + 72, &awake) ||
                !image.U32(at + 76, &kinematic))
                return Reset(), Fail(error, "object physics block", at + 68);
            physics_awake = awake != 0;
            physics_kinematic = kinematic != 0;
            pointsAt = at + 80;
        }
        // The product is taken in 64 bits so a huge count cannot wrap, and the check precedes the
        // allocation, so the count is bounded by the image size.
        if (!image.Has(pointsAt, static_cast<uint64_t>(pointCount) * 8))
            return Reset(), Fail(error, "object physics points", pointsAt);
        if (pointCount > 0) {
            physics_points = new PhysicsPoint[pointCount];
            // Raw copy of 8 bytes a point, so PhysicsPoint must keep the layout of the data.
            std::memcpy(physics_points, image.bytes + pointsAt, static_cast<size_t>(pointCount) * 8);
        }
        physics_point_count = static_cast<int32_t>(pointCount);
        tableOffset = pointsAt + static_cast<uint64_t>(pointCount) * 8;
    }
    if (!ReadEventTable(tableOffset, image, error)) {
        Reset();
        return false;
    }
    return true;
}

// The table holds one list offset per event type, a list holds entry offsets, and an entry holds
// subtype, action count and action offsets. The key joins the type, which is the position in the
// table, with the subtype.
bool CObjectDef::ReadEventTable(uint64_t tableOffset, const DataImage& image, std::string* error) {
    uint32_t typeCount = 0;
    if (!image.U32(tableOffset, &typeCount) ||
        !image.Has(tableOffset + 4, static_cast<uint64_t>(typeCount) * 4))
        return Fail(error, "object event table", tableOffset);
    // One walk over the table checks every entry and notes its key and
    // code; the records are made afterwards, in table order, so a refused
    // table leaves nothing behind in the pool. The notes' storage is kept
    // from one object to the next (the loader runs on one thread).
    struct Noted {
        int64_t key;
        int32_t codeIndex;
    };
    static std::vector<Noted> noted;
    noted.clear();
    // Words are read straight from the image once the check that covers
    // them has passed: the table's list offsets by the check above, a
    // list's entry offsets by the list's, an entry's subtype and action
    // count by one check of both words.
    const uint8_t* const bytes = image.bytes;
    const auto word = [bytes](uint64_t offset) {
        uint32_t value;
        // Copied bytewise because an offset in the data need not be aligned for a 32-bit read.
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    for (uint32_t type = 0; type < typeCount; ++type) {
        const uint32_t listOffset = word(tableOffset + 4 + type * 4ull);
        // A zero offset means no events of this type; the slot still counts, so later types keep
        // their numbers.
        if (listOffset == 0) continue;
        uint32_t count = 0;
        if (!image.List(listOffset, &count)) return Fail(error, "object event list", listOffset);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t entry = word(listOffset + 4ull + k * 4ull);
            if (!image.Has(entry, 8)) return Fail(error, "object event entry", entry);
            const auto subtype = static_cast<int32_t>(word(entry));
            const uint32_t actionCount = word(entry + 4ull);
            if (!image.Has(entry + 8ull, static_cast<uint64_t>(actionCount) * 4))
                return Fail(error, "object event entry", entry);
            // An entry without actions keeps -1 but still gets a record. Its key is then taken,
            // which stops an ancestor's handler from being inherited.
            int32_t codeIndex = -1;
            if (actionCount > 0) {
                // The code index comes from the first action only; offsets of further actions are
                // checked to be present but not followed.
                const uint32_t action = word(entry + 8ull);
                if (!image.Has(action + 32ull, 4)) return Fail(error, "object event action", action);
                codeIndex = static_cast<int32_t>(word(action + 32ull));
            }
            noted.push_back({Event_Key(static_cast<int32_t>(type), subtype), codeIndex});
        }
    }
    bool collisionKeys = false;
    // If a table names the same key twice, the later entry wins.
    for (const Noted& n : noted) {
        CObjectEvent* handler = Objects_NewEvent(index, n.codeIndex);
        const int32_t hash = EventMap::HashOf(n.key);
        // Below the growth threshold an insertion of a key the map holds
        // already puts the new handler in its entry, as the look-up would
        // have found it: one walk instead of two.
        if (events->count <= events->threshold) {
            events->InsertHashed(n.key, handler, hash);
        } else if (EventMap::Entry* e = events->FindEntryHashed(n.key, hash)) {
            e->value = handler;
        } else {
            events->InsertHashed(n.key, handler, hash);
        }
        collisionKeys |= Event_KeyType(n.key) == 4;
    }
    EventsChanged();
    // The map's size is noted as the mark that it holds no collision keys (type 4), which lets
    // LinkCollisionEvents skip the walk.
    if (!collisionKeys) m_noCollisionKeysAt = events->count;
    return true;
}

// Finds inherited and linked handlers as well as the object's own; FindOwnEvent tells them apart.
CObjectEvent* CObjectDef::FindEvent(int32_t type, int32_t subtype) const {
    EventMap::Entry* e = events->FindEntry(Event_Key(type, subtype));
    return e != nullptr ? e->value : nullptr;
}

// Answers from a bit set that is rebuilt when the map's size differs from the one noted. Subtype
// 70, for example, is word 1, bit 6. The subtype asked for must lie from 0 to below
// kObjectDrawSubtypes.
bool CObjectDef::HasDrawEvent(int32_t subtype) const {
    if (m_drawEventsFor != events->count) {
        m_drawEvents[0] = m_drawEvents[1] = 0;
        int32_t cursor = 0;
        int64_t key = 0;
        while (EventMap::Entry* e = events->NextEntry(cursor, &key)) {
            const int32_t s = Event_KeySubtype(key);
            if (Event_KeyType(key) == kObjectDrawEventType && e->value != nullptr && s >= 0 && s < kObjectDrawSubtypes)
                m_drawEvents[s >> 6] |= uint64_t{1} << (s & 63);
        }
        m_drawEventsFor = events->count;
    }
    return ((m_drawEvents[subtype >> 6] >> (subtype & 63)) & 1u) != 0;
}

// Inherited handlers are shared pointers that keep the index of the object they were made for, so
// comparing owner is enough.
CObjectEvent* CObjectDef::FindOwnEvent(int32_t type, int32_t subtype) const {
    CObjectEvent* handler = FindEvent(type, subtype);
    return (handler != nullptr && handler->owner == index) ? handler : nullptr;
}

// Follows parent_index rather than the parent pointer, so it does not depend on the pointers being
// linked. The object itself is not counted unless its chain loops back to it.
bool CObjectDef::HasAncestor(int32_t objectIndex) const {
    // A chain that loops back on itself would never end; no chain is longer
    // than the number of objects.
    int32_t guard = Objects_Count() + 1;
    for (const CObjectDef* at = Object_Find(parent_index); at != nullptr && guard-- > 0;
         at = Object_Find(at->parent_index)) {
        if (at->index == objectIndex) return true;
        if (at->parent_index < 0) break;
    }
    return false;
}

bool CObjectDef::AddEventIfMissing(int64_t key, CObjectEvent* handler) {
    if (events->FindEntry(key) != nullptr) return false;
    // Asked before the insertion, because the mark is tied to the map's size. It is renewed below
    // if the new key is no collision key either.
    const bool noCollisionKeys = !MayHoldCollisionKeys();
    events->Insert(key, handler);
    EventsChanged();
    if (noCollisionKeys && Event_KeyType(key) != 4) m_noCollisionKeysAt = events->count;
    return true;
}

// Nearest ancestor first: if parent and grandparent both handle a key, the parent's is in place
// when the grandparent's turn comes and is kept. Handlers are shared, not copied.
void CObjectDef::InheritEvents() {
    if (parent_index < 0) return;
    int32_t guard = Objects_Count() + 1;
    for (CObjectDef* ancestor = Object_Find(parent_index);
         ancestor != nullptr && ancestor != this && guard-- > 0;
         ancestor = ancestor->parent_index < 0 ? nullptr : Object_Find(ancestor->parent_index)) {
        int32_t cursor = 0;
        int64_t key = 0;
        while (EventMap::Entry* e = ancestor->events->NextEntry(cursor, &key))
            AddEventIfMissing(key, e->value);
    }
}

// A handler for colliding with an object is also entered for that object's descendants. With a
// handler for object 3, whose child is 7, this object gains key (4, 7) with the same handler
// unless it has one already.
void CObjectDef::LinkCollisionEvents() {
    if ((flags & OBJECT_COLLISIONS_LINKED) != 0) return;
    // Set first: a parent chain that loops must not recurse for ever.
    flags |= OBJECT_COLLISIONS_LINKED;
    // The parent is completed first, since the end of this method takes over its collision keys,
    // including those just linked there.
    if (parent != nullptr) parent->LinkCollisionEvents();

    struct Pair {
        CObjectEvent* handler;
        CObjectDef* target;
    };
    // Gathered first, as linking inserts into this object's map; most
    // objects have none.
    std::vector<Pair> pairs;
    int32_t cursor = 0;
    int64_t key = 0;
    // Maps known to hold no collision key (most of them) are not walked.
    if (MayHoldCollisionKeys()) {
        bool collisionKeys = false;
        while (EventMap::Entry* e = events->NextEntry(cursor, &key)) {
            if (Event_KeyType(key) != 4) continue;
            collisionKeys = true;
            CObjectDef* target = Object_Find(Event_KeySubtype(key));
            if (target != nullptr && target->children != nullptr && target->children->count > 0)
                pairs.push_back({e->value, target});
        }
        if (!collisionKeys) m_noCollisionKeysAt = events->count;
    }
    for (const Pair& p : pairs)
        AddCollisionEventForDescendants(p.handler, p.target, 4);

    // Done after the object's own pairs, so that its own handler for a target's descendant wins
    // over the parent's.
    if (parent != nullptr && parent->MayHoldCollisionKeys()) {
        cursor = 0;
        while (EventMap::Entry* e = parent->events->NextEntry(cursor, &key)) {
            // Keys naming an object that does not exist are not passed down.
            if (Event_KeyType(key) != 4 || Object_Find(Event_KeySubtype(key)) == nullptr) continue;
            AddEventIfMissing(key, e->value);
        }
    }
}

void CObjectDef::AddCollisionEventForDescendants(CObjectEvent* handler, CObjectDef* target, int32_t type) {
    if (target->children == nullptr) return;
    int32_t cursor = 0;
    int32_t childIndex = 0;
    while (ChildMap::Entry* e = target->children->NextEntry(cursor, &childIndex)) {
        // A child that already has a handler is skipped with its whole branch, as its descendants
        // belong to that nearer handler. This also ends the recursion if the children form a loop,
        // because every step down needs a key that was not there before.
        if (!AddEventIfMissing(Event_Key(type, childIndex), handler)) continue;
        if (e->value != nullptr && e->value != target)
            AddCollisionEventForDescendants(handler, e->value, type);
    }
}

// Takes out what came from other objects, so inheritance can be worked out anew. Handlers owned by
// this object stay, including those entered for descendants of its targets.
void CObjectDef::RemoveForeignEvents() {
    for (int32_t cursor = 0; cursor < events->capacity;) {
        EventMap::Entry& e = events->entries[cursor];
        if (e.hash > 0 && e.value != nullptr && e.value->owner != index) {
            // The backward shift may move an unvisited entry into this slot.
            events->RemoveAt(cursor);
            continue;
        }
        ++cursor;
    }
    EventsChanged();
    // Without this, LinkCollisionEvents would return at once the next time.
    flags &= ~OBJECT_COLLISIONS_LINKED;
}

// The instance enters instances of its own object only, but instances_all of that object and every
// ancestor. With object 5 under parent 2, it is in both lists of 5 and in instances_all of 2. The
// guard ends a looping chain.
void CObjectDef::AddInstance(CInstance* instance) {
    instances.Append(instance);
    int32_t guard = Objects_Count() + 1;
    for (CObjectDef* at = this; at != nullptr && guard-- > 0; at = at->parent)
        at->instances_all.Append(instance);
}

// Walks the parent chain as it is now, so the instance must be removed before a parent pointer
// changes, or the former ancestors would keep it listed.
void CObjectDef::RemoveInstance(CInstance* instance) {
    instances.Remove(instance);
    int32_t guard = Objects_Count() + 1;
    for (CObjectDef* at = this; at != nullptr && guard-- > 0; at = at->parent)
        at->instances_all.Remove(instance);
}

// Frees the list nodes, not the instances, and leaves the ancestors' instances_all untouched.
void CObjectDef::ClearInstanceLists() {
    instances.Clear();
    instances_all.Clear();
}
