// Object definitions: the class of a game instance (default sprite, mask,
// depth, flags, parent, physics shape) and its table of event handlers,
// read from an OBJT entry of the data file.
//
// What must stay true: a handler record (CObjectEvent) is made once, by the
// object whose entry defined it, and only its pointer is copied into other
// objects' maps, so `owner` always names the defining object; after
// preparation every object's `events` map holds its own, inherited and
// collision-linked handlers, so dispatch never walks the parent chain; the
// two instance lists are changed only by AddInstance and RemoveInstance.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Base/DataImage.h"
#include "base/Hash/OpenHashMap.h"
#include "engine/ScriptObjects/CInstance.h"

struct CCode;

// A handler key: event type in the high 32 bits, the subtype (sign-extended)
// in the low 32 bits.
constexpr int64_t Event_Key(int32_t type, int32_t subtype) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
                                static_cast<uint64_t>(static_cast<int64_t>(subtype)));
}
constexpr int32_t Event_KeyType(int64_t key) {
    return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32);
}
constexpr int32_t Event_KeySubtype(int64_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key)));
}

// The event and children maps hash with the 64-bit Fibonacci multiplier:
// the high word of key x 0x9E3779B97F4A7C55, plus 1, kept to 31 bits.
inline int32_t Hash_EventKey(int64_t key) {
    const uint64_t product = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
    return static_cast<int32_t>((static_cast<uint32_t>(product >> 32) + 1u) & 0x7FFFFFFFu);
}
struct OpenHashTraitsEventKey {
    static int32_t Hash(int64_t key) { return Hash_EventKey(key); }
    static bool Match(int32_t entryHash, int64_t entryKey, int32_t hash, int64_t key) {
        return entryHash == hash && entryKey == key;
    }
};
struct OpenHashTraitsChildIndex {
    static int32_t Hash(int32_t key) { return Hash_EventKey(key); }
    static bool Match(int32_t entryHash, int32_t entryKey, int32_t hash, int32_t key) {
        return entryHash == hash && entryKey == key;
    }
};

class CObjectDef;
class CObjectEvent;
using EventMap = OpenHashMap<int64_t, CObjectEvent*, OpenHashTraitsEventKey>;
using ChildMap = OpenHashMap<int32_t, CObjectDef*, OpenHashTraitsChildIndex>;

class CObjectEvent {
public:
    explicit CObjectEvent(int32_t ownerIndex) : owner(ownerIndex) {}
    ~CObjectEvent();
    CObjectEvent(const CObjectEvent&) = delete;
    CObjectEvent& operator=(const CObjectEvent&) = delete;

    // Binds `code` to a new code record for the code entry index (-1 binds
    // nothing).
    void Bind(int32_t codeIndex);
    // The same with the code record made in `storage` (room for one CCode
    // that outlives the handler: the object manager's handler blocks).
    void BindInPlace(int32_t codeIndex, void* storage);
    // Runs the bound code with self and other; argument_relative is clear
    // while it runs and restored afterwards.
    bool Run(CInstance* self, CInstance* other);

    CCode* code = nullptr;
    int32_t owner;

private:
    void ReleaseCode();
    // The code record lives in storage the handler does not own.
    bool m_codeInPlace = false;
};

// Object flags.
constexpr uint32_t OBJECT_SOLID = 0x01;
constexpr uint32_t OBJECT_VISIBLE = 0x02;
constexpr uint32_t OBJECT_PERSISTENT = 0x04;
constexpr uint32_t OBJECT_HAS_COLLISION_EVENTS = 0x08;
constexpr uint32_t OBJECT_COLLISIONS = 0x10;
constexpr uint32_t OBJECT_IN_COLLISION_TREE = 0x20;
constexpr uint32_t OBJECT_COLLISIONS_LINKED = 0x40;
constexpr uint32_t OBJECT_DEFAULT_FLAGS = OBJECT_VISIBLE | OBJECT_COLLISIONS;

// One of an object's two instance lists: separately allocated nodes, so a
// pass that takes each node's successor before dispatching survives
// removals. An index from instance to node makes removal independent of the
// list's length (rooms destroy thousands of instances a step).
struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    ObjectInstanceNode* previous;
    CInstance* instance;
};
struct ObjectInstanceList {
    ObjectInstanceNode* head = nullptr;
    ObjectInstanceNode* tail = nullptr;
    int32_t count = 0;
    std::unordered_map<CInstance*, ObjectInstanceNode*> index;

    void Append(CInstance* instance);
    // False (and nothing changed) when the instance is not in the list.
    bool Remove(CInstance* instance);
    void Clear();
};

struct PhysicsPoint {
    float x;
    float y;
};

// The draw event type and how many of its subtypes HasDrawEvent answers.
constexpr int32_t kObjectDrawEventType = 8;
constexpr int32_t kObjectDrawSubtypes = 128;

class CObjectDef : public IObjectDefinition {
public:
    explicit CObjectDef(int32_t objectIndex);
    ~CObjectDef() override;
    CObjectDef(const CObjectDef&) = delete;
    CObjectDef& operator=(const CObjectDef&) = delete;

    void Reset();
    // Reads the OBJT entry at entryOffset of the image. Every count and
    // offset is checked against the image: a bad entry answers false with
    // the reason in error and leaves the definition reset. New handler
    // records are handed to the object manager's pool.
    bool LoadFromData(uint32_t entryOffset, const DataImage& image, int32_t formatVersion,
                      std::string* error);
    void SetName(const char* text);
    void SetNameOwned(char* buffer);
    // Points the name at a text the definition does not own: the object
    // manager keeps the names of the data file's objects in one block that
    // outlives them.
    void SetNameInBlock(char* text);
    // A number that changes whenever any definition's name is set or
    // dropped (the object manager's name index is made again after it).
    static uint32_t NamesEpoch();

    CObjectEvent* FindEvent(int32_t type, int32_t subtype) const;
    CObjectEvent* FindOwnEvent(int32_t type, int32_t subtype) const;
    bool HasEvent(int32_t type, int32_t subtype) const {
        return (type == kObjectDrawEventType && subtype >= 0 && subtype < kObjectDrawSubtypes)
                   ? HasDrawEvent(subtype)
                   : FindEvent(type, subtype) != nullptr;
    }
    // Whether the object answers the draw-type event of that subtype (0 to
    // 127): the room draw asks it of every instance in every pass of every
    // frame, so it reads a bit instead of the handler map.
    bool HasDrawEvent(int32_t subtype) const;
    bool HasAncestor(int32_t objectIndex) const;
    // Inserts the handler unless the key is taken already.
    bool AddEventIfMissing(int64_t key, CObjectEvent* handler);

    void InheritEvents();
    void LinkCollisionEvents();
    void AddCollisionEventForDescendants(CObjectEvent* handler, CObjectDef* target, int32_t type);
    void RemoveForeignEvents();
    // Forgets what was worked out from the handler map.
    void EventsChanged() {
        m_drawEventsFor = -1;
        m_noCollisionKeysAt = -1;
    }
    // False only while the handler map is known to hold no collision key:
    // it held none when it had as many entries as now, and nothing was
    // changed behind the methods' back since.
    bool MayHoldCollisionKeys() const { return m_noCollisionKeysAt != events->count; }

    void AddInstance(CInstance* instance) override;
    void RemoveInstance(CInstance* instance) override;
    void ClearInstanceLists();

    // IObjectDefinition: what a new instance takes from its object.
    int32_t SpriteIndex() const override { return sprite_index; }
    int32_t MaskIndex() const override { return mask_index; }
    float Depth() const override { return static_cast<float>(depth); }
    uint32_t InstanceFlags() const override;
    // Solid, visible and persistent share their bits with the instance
    // side's definition flags, as do the collision bits.
    uint32_t DefinitionFlags() const override { return flags; }
    const char* Name() const override { return name != nullptr ? name : ""; }
    const ObjectPhysicsSettings* Physics() const override;

    char* name = nullptr;
    CObjectDef* parent = nullptr;
    // The objects naming this one as parent; made with the first of them
    // (null while there is none).
    ChildMap* children = nullptr;
    // Handlers by event key. Change it through the methods above; code that
    // edits it in place otherwise (a handler swapped for another keeps the
    // bits right) must call EventsChanged afterwards.
    EventMap* events = nullptr;
    PhysicsPoint* physics_points = nullptr;
    bool uses_physics = false;
    bool physics_sensor = false;
    bool physics_awake = true;
    bool physics_kinematic = false;
    int32_t physics_shape = 0;
    int32_t physics_group = 0;
    float physics_density = 0.0f;
    float physics_restitution = 0.0f;
    float physics_linear_damping = 0.0f;
    float physics_angular_damping = 0.0f;
    float physics_friction = 0.2f;
    int32_t physics_point_count = 0;
    ObjectInstanceList instances;
    ObjectInstanceList instances_all;
    uint32_t flags = OBJECT_DEFAULT_FLAGS;
    int32_t sprite_index = -1;
    int32_t depth = 0;
    int32_t parent_index = -1;
    int32_t mask_index = -1;
    int32_t index;
    // Made in the object manager's storage for the data file's definitions,
    // side by side with the others: destroyed in place, never deleted.
    bool inDefinitionBlock = false;

private:
    void ResetFields();
    void ReleaseName();
    // Whether `name` came from the memory manager (not the manager's block).
    bool m_nameOwned = false;
    EventMap m_eventMap;
    ObjectPhysicsSettings m_physics;
    // A bit per draw-type subtype that has a handler, worked out from the
    // map when it held m_drawEventsFor entries (-1: not worked out). The
    // count also catches an entry inserted behind the methods' back.
    mutable uint64_t m_drawEvents[2] = {0, 0};
    mutable int32_t m_drawEventsFor = -1;
    // The map's entry count when it was last known to hold no collision key
    // (-1: not known). An insertion it was not told of changes the count.
    int32_t m_noCollisionKeysAt = -1;
    bool ReadEventTable(uint64_t tableOffset, const DataImage& image, std::string* error);
};

// The process-wide sprite marker word (bit 31 taken out of sprite words
// that carry no bits 28 to 30); the version text shows it as a "*".
uint32_t Object_SpriteMarker();
void Object_ResetSpriteMarker();
