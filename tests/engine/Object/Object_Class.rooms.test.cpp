// Object definitions: the OBJT reader, inheritance, collision-handler
// linking, the object manager and the per-event object lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "support/RoomsTestSupport.h"

using namespace roomstest;

namespace {

class Objects : public RoomsTest {};

TEST_F(Objects, InheritedHandlersKeepTheirOwnerAndOwnHandlersWin) {
    LoadObjects({
        {.name = "parent", .events = {{3, 0, 1}, {0, 0, 2}}},
        {.name = "childOwn", .parent = 0, .events = {{3, 0, 3}}},
        {.name = "childBare", .parent = 0},
        {.name = "grandchild", .parent = 2, .events = {{0, 0, 4}}},
    });
    CObjectDef* own = Object_Find(1);
    CObjectDef* bare = Object_Find(2);
    CObjectDef* grand = Object_Find(3);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->FindEvent(3, 0)->owner, 1);
    EXPECT_EQ(bare->FindEvent(3, 0), Object_Find(0)->FindEvent(3, 0));
    EXPECT_EQ(bare->FindOwnEvent(3, 0), nullptr);
    EXPECT_EQ(grand->FindEvent(3, 0)->owner, 0);
    EXPECT_EQ(grand->FindEvent(0, 0)->owner, 3);
    EXPECT_TRUE(grand->HasAncestor(0));
    EXPECT_TRUE(grand->HasAncestor(2));
    EXPECT_FALSE(grand->HasAncestor(3));
    EXPECT_FALSE(grand->HasAncestor(1));

    // The step list sees inherited handlers, in ascending object index.
    ObjectIndexList step = ObjectLists_Get(3, 0);
    EXPECT_EQ(std::vector<int32_t>(step.items, step.items + step.count), (std::vector<int32_t>{0, 1, 2, 3}));
    // Alarm lists exist up to subtype 12; collision kinds have none.
    EXPECT_EQ(ObjectLists_Get(2, 12).count, 0);
    EXPECT_EQ(ObjectLists_Get(4, 0).count, 0);
}

TEST_F(Objects, CollisionHandlersReachDescendantsUnlessOverridden) {
    ObjectListsOptions options;
    options.headerPairsFeature = true;
    ObjectLists_SetOptions(options);
    LoadObjects({
        {.name = "hitter", .events = {{4, 1, 1}, {4, 3, 2}, {4, 5, 6}}},
        {.name = "P"},
        {.name = "C1", .parent = 1},
        {.name = "C2", .parent = 1},
        {.name = "GC", .parent = 2},
        {.name = "mutual", .events = {{4, 0, 7}}},
    });
    CObjectDef* hitter = Object_Find(0);
    CObjectEvent* againstP = hitter->FindEvent(4, 1);
    EXPECT_EQ(hitter->FindEvent(4, 2), againstP);
    EXPECT_EQ(hitter->FindEvent(4, 4), againstP);
    EXPECT_NE(hitter->FindEvent(4, 3), againstP);
    EXPECT_EQ(hitter->FindEvent(4, 3)->owner, 0);
    EXPECT_TRUE((hitter->flags & OBJECT_COLLISIONS_LINKED) != 0);

    CollisionPairList pairs = ObjectLists_CollisionPairs();
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int32_t i = 0; i < pairs.count; ++i)
        got.emplace_back(pairs.items[i].first, pairs.items[i].second);
    // Hitter and mutual handle each other: one pair.
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    for (int32_t i = 0; i <= 5; ++i)
        EXPECT_TRUE((Object_Find(i)->flags & OBJECT_HAS_COLLISION_EVENTS) != 0) << i;
    ObjectLists_SetOptions(ObjectListsOptions{});
}

TEST_F(Objects, ChildrenInheritTheLinkedCollisionKeysOfTheirParent) {
    LoadObjects({
        {.name = "P"},
        {.name = "C", .parent = 0},
        {.name = "hitterParent", .events = {{4, 0, 1}}},
        {.name = "hitterChild", .parent = 2},
    });
    // The child of the hitter gets the parent's handler against C too.
    EXPECT_EQ(Object_Find(3)->FindEvent(4, 1), Object_Find(2)->FindEvent(4, 0));
    EXPECT_EQ(Object_Find(3)->FindEvent(4, 1)->owner, 2);
}

// Every definition's linked and inherited handlers dropped, then the
// table prepared again, as the load prepares it.
void PrepareAgain() {
    for (int32_t i = 0; i < Objects_Count(); ++i)
        if (CObjectDef* def = Object_Find(i)) def->RemoveForeignEvents();
    Objects_Prepare();
}

// Objects read without a collision handler get one after the load; preparing
// the table again links it to the target's descendants and hands it to the
// holder's children, whether it came in through the methods or straight into
// the map.
TEST_F(Objects, CollisionKeysAddedAfterTheLoadAreLinkedWhenPreparedAgain) {
    for (const bool throughMap : {false, true}) {
        LoadObjects({
            {.name = "P"},
            {.name = "C", .parent = 0},
            {.name = "hitter", .events = {{3, 0, 1}}},
            {.name = "hitterChild", .parent = 2},
        });
        CObjectDef* hitter = Object_Find(2);
        ASSERT_EQ(hitter->FindEvent(4, 1), nullptr);
        CObjectEvent* handler = Objects_NewEvent(2, 5);
        if (throughMap) {
            hitter->events->Insert(Event_Key(4, 0), handler);
        } else {
            ASSERT_TRUE(hitter->AddEventIfMissing(Event_Key(4, 0), handler));
        }
        PrepareAgain();
        EXPECT_EQ(hitter->FindEvent(4, 1), handler) << throughMap;
        EXPECT_EQ(Object_Find(3)->FindEvent(4, 0), handler) << throughMap;
        EXPECT_EQ(Object_Find(3)->FindEvent(4, 1), handler) << throughMap;
    }
}

TEST_F(Objects, PhysicsBlockFollowsTheFormatVersion) {
    ObjectSpec spec{.name = "body",
                    .physics = true,
                    .friction = 0.75f,
                    .points = {{1, 2}, {3, 4}},
                    .events = {{0, 0, 9}}};
    struct Case {
        int32_t version;
        bool physics;
        float friction;
        int32_t points;
    };
    for (const Case c : {Case{5, false, 0.2f, 0}, Case{8, true, 0.2f, 2}, Case{9, true, 0.75f, 2}}) {
        ImageWriter w;
        const uint32_t at = WriteObjectEntry(w, spec, c.version);
        CObjectDef def(0);
        std::string error;
        ASSERT_TRUE(def.LoadFromData(at, w.Image(), c.version, &error)) << c.version << error;
        EXPECT_EQ(def.uses_physics, c.physics) << c.version;
        EXPECT_EQ(def.physics_friction, c.friction) << c.version;
        EXPECT_TRUE(def.physics_awake);
        EXPECT_FALSE(def.physics_kinematic);
        EXPECT_EQ(def.physics_point_count, c.points);
        if (c.points == 2) {
            EXPECT_EQ(def.physics_points[1].x, 3.0f);
            EXPECT_EQ(def.physics_points[1].y, 4.0f);
        }
        // The event table follows the points in every version.
        ASSERT_NE(def.FindEvent(0, 0), nullptr) << c.version;
    }
}

TEST_F(Objects, SpriteWordMarkerRule) {
    Object_ResetSpriteMarker();
    LoadObjects(
        {{.name = "plain", .sprite = -1}, {.name = "marked", .sprite = static_cast<int32_t>(0x80000007u)}});
    EXPECT_EQ(Object_Find(0)->sprite_index, -1);
    EXPECT_EQ(Object_Find(1)->sprite_index, 7);
    EXPECT_EQ(Object_SpriteMarker(), 0x80000000u);
    Object_ResetSpriteMarker();
    LoadObjects({{.name = "plain", .sprite = -1}});
    EXPECT_EQ(Object_SpriteMarker(), 0u);
}

TEST_F(Objects, ManagerHolesAddedObjectsAndDeletion) {
    ObjectSpec a{.name = "a", .depth = 5}, b{.name = "b", .solid = true, .parent = 100000};
    const ChunkSpan span = WriteObjectChunk(writer, {&a, nullptr, &b}, 17);
    ASSERT_TRUE(Objects_LoadChunk(span.payload, span.length, writer.Image(), 17));
    EXPECT_EQ(Objects_Count(), 3);
    EXPECT_TRUE(Object_Exists(0));
    EXPECT_FALSE(Object_Exists(1));
    EXPECT_EQ(Object_Find(2)->parent, nullptr);
    EXPECT_EQ(Object_Find(2)->InstanceFlags(), INSTANCE_SOLID | INSTANCE_VISIBLE);
    // Look-ups by name follow every change of the table and of the names,
    // whatever was looked up before it.
    EXPECT_EQ(Object_FindByName("b"), 2);
    EXPECT_EQ(Object_Add(), 3);
    EXPECT_STREQ(Object_GetName(3), "__newobject3");
    EXPECT_EQ(Object_FindByName("__newobject3"), 3);
    EXPECT_EQ(Object_FindByName("b"), 2);
    EXPECT_EQ(Object_FindByName("nobody"), -1);
    EXPECT_EQ(Object_FindByName(""), -1);
    Object_Find(0)->SetName("renamed");
    EXPECT_EQ(Object_FindByName("a"), -1);
    EXPECT_EQ(Object_FindByName("renamed"), 0);
    Object_Find(3)->SetName("renamed");
    EXPECT_EQ(Object_FindByName("renamed"), 0) << "the first of two names in the table's order";
    EXPECT_TRUE(Object_Delete(2));
    EXPECT_EQ(Object_FindByName("b"), -1);
    EXPECT_FALSE(Object_Delete(2));
    EXPECT_TRUE(Object_Delete(0));
    EXPECT_EQ(Object_FindByName("renamed"), 3);
    EXPECT_EQ(Objects_Count(), 4);
    EXPECT_STREQ(Object_GetName(2), "<undefined>");
}

// Each broken variant is refused whole: no object of it stays, the objects
// loaded before are kept, and the reason names the fault.
TEST_F(Objects, BrokenChunksAreRefusedWhole) {
    LoadObjects({{.name = "keeper"}});
    ObjectSpec spec{.name = "victim", .events = {{3, 0, 1}, {7, 10, 2}}};
    struct Variant {
        const char* name;
        std::function<ChunkSpan(ImageWriter&)> make;
    };
    const std::vector<Variant> variants = {
        {"count past chunk",
         [&](ImageWriter& w) {
             ChunkSpan s = WriteObjectChunk(w, {&spec}, 17);
             w.Patch(s.payload, 1000);
             return s;
         }},
        {"entry past end",
         [&](ImageWriter& w) {
             ChunkSpan s = WriteObjectChunk(w, {&spec}, 17);
             w.Patch(s.payload + 4, w.Here() - 8);
             return s;
         }},
        {"name outside",
         [&](ImageWriter& w) {
             const uint32_t at = WriteObjectEntry(w, spec, 17);
             w.Patch(at, 0x7FFFFFF0);
             const uint32_t payload = w.List({at});
             return ChunkSpan{payload, 8};
         }},
        {"event list count",
         [&](ImageWriter& w) {
             const uint32_t at = WriteObjectEntry(w, spec, 17);
             const uint32_t table = at + 32 + 36 + 12; // entry, physics block, v9 fields
             uint32_t list = 0;
             std::memcpy(&list, &w.bytes[table + 4 + 3 * 4], 4);
             w.Patch(list, 0x40000000);
             const uint32_t payload = w.List({at});
             return ChunkSpan{payload, 8};
         }},
        {"point count",
         [&](ImageWriter& w) {
             const uint32_t at = WriteObjectEntry(w, spec, 17);
             w.Patch(at + 64, 0x20000000);
             const uint32_t payload = w.List({at});
             return ChunkSpan{payload, 8};
         }},
    };
    for (const Variant& v : variants) {
        ImageWriter w;
        const ChunkSpan span = v.make(w);
        std::string error;
        EXPECT_FALSE(Objects_LoadChunk(span.payload, span.length, w.Image(), 17, &error)) << v.name;
        EXPECT_FALSE(error.empty()) << v.name;
        EXPECT_STREQ(Object_GetName(0), "keeper") << v.name;
        EXPECT_EQ(Objects_Count(), 1) << v.name;
    }
}

// A broken event table is refused with the part and offset that broke it,
// leaving the definition reset and no code record behind; words that end
// exactly at the end of the image still read.
TEST_F(Objects, EventTableChecksNameThePartAndKeepTheLastWordsOfTheImage) {
    const ObjectSpec spec{.name = "victim", .events = {{3, 0, 1}, {7, 10, 2}, {7, 11, -1}}};
    // Offsets of the written entry's parts (format 17: no physics points).
    struct Parts {
        uint32_t table, list, entry;
    };
    const auto partsOf = [](const ImageWriter& w, uint32_t at) {
        Parts p{at + 32 + 36 + 12, 0, 0};
        std::memcpy(&p.list, &w.bytes[p.table + 4 + 3 * 4], 4);
        std::memcpy(&p.entry, &w.bytes[p.list + 4], 4);
        return p;
    };
    struct Case {
        const char* name;
        // Breaks (or extends) the image; answers the offset the error names.
        std::function<uint32_t(ImageWriter&, const Parts&)> change;
        // The part the error names; null: the entry reads, with a handler
        // of type 3 and this subtype bound to this code (-1: none).
        const char* part;
        int32_t subtype = 0;
        int32_t code = 0;
    };
    const std::vector<Case> cases = {
        {"type count", [](ImageWriter& w, const Parts& p) { return w.Patch(p.table, 0x40000000), p.table; },
         "object event table"},
        {"list count", [](ImageWriter& w, const Parts& p) { return w.Patch(p.list, 0x40000000), p.list; },
         "object event list"},
        {"entry offset past end",
         [](ImageWriter& w, const Parts& p) { return w.Patch(p.list + 4, 0xFFFFFFF0u), 0xFFFFFFF0u; },
         "object event entry"},
        {"entry head cut by the end",
         [](ImageWriter& w, const Parts& p) {
             w.Patch(p.list + 4, w.Here() - 4);
             return w.Here() - 4;
         },
         "object event entry"},
        {"action count", [](ImageWriter& w, const Parts& p) { return w.Patch(p.entry + 4, 0x40000000), p.entry; },
         "object event entry"},
        {"action offset",
         [](ImageWriter& w, const Parts& p) {
             w.Patch(p.entry + 8, w.Here() - 32);
             return w.Here() - 32;
         },
         "object event action"},
        {"entry head ends the image",
         [](ImageWriter& w, const Parts& p) {
             w.Patch(p.list + 4, w.I32(4));
             w.U32(0);
             return 0u;
         },
         nullptr, 4, -1},
        {"action code word ends the image",
         [](ImageWriter& w, const Parts& p) {
             const uint32_t action = w.Here();
             for (int k = 0; k < 8; ++k)
                 w.U32(0);
             w.I32(9);
             w.Patch(p.entry + 8, action);
             return 0u;
         },
         nullptr, 0, 9},
    };
    for (const Case& c : cases) {
        ImageWriter w;
        const uint32_t at = WriteObjectEntry(w, spec, 17);
        const uint32_t offset = c.change(w, partsOf(w, at));
        const int32_t codesBefore = Code_ListCount();
        CObjectDef def(0);
        std::string error;
        const bool ok = def.LoadFromData(at, w.Image(), 17, &error);
        if (c.part == nullptr) {
            ASSERT_TRUE(ok) << c.name << ": " << error;
            EXPECT_EQ(def.events->count, 3) << c.name;
            ASSERT_NE(def.FindEvent(7, 10), nullptr) << c.name;
            const CObjectEvent* changed = def.FindEvent(3, c.subtype);
            ASSERT_NE(changed, nullptr) << c.name;
            EXPECT_EQ(changed->code != nullptr ? changed->code->index : -1, c.code) << c.name;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(error, std::string(c.part) + " at offset " + std::to_string(offset) + " lies outside the data file")
            << c.name;
        EXPECT_EQ(def.events->count, 0) << c.name;
        EXPECT_EQ(Code_ListCount(), codesBefore) << c.name;
    }
}

// A key given twice in one table takes the later handler, and the map's
// slots end as a look-up followed by an insertion of each key in table order
// leaves them, whether the repeat comes below the map's growth threshold,
// where it grows or past it.
TEST_F(Objects, RepeatedKeysTakeTheLaterHandlerAndKeepTheSlotOrder) {
    using CodeMap = OpenHashMap<int64_t, int32_t, OpenHashTraitsEventKey>;
    for (const int32_t distinct : {2, 4, 5, 9, 10, 14}) {
        ObjectSpec spec{.name = "repeats"};
        for (int32_t k = 0; k < distinct; ++k)
            spec.events.push_back({2, k * 7, k});
        spec.events.push_back({2, 0, 100});
        spec.events.push_back({2, 7 * distinct, 101});
        spec.events.push_back({2, 7, -1});
        CodeMap expected;
        expected.capacity = 8;
        expected.Init();
        struct Release {
            CodeMap& map;
            ~Release() { map.FreeBlock(); }
        } release{expected};
        for (const EventSpec& e : spec.events) {
            const int64_t key = Event_Key(e.type, e.subtype);
            if (CodeMap::Entry* found = expected.FindEntry(key)) {
                found->value = e.codeId;
            } else {
                expected.Insert(key, e.codeId);
            }
        }
        ImageWriter w;
        const uint32_t at = WriteObjectEntry(w, spec, 17);
        CObjectDef def(0);
        std::string error;
        ASSERT_TRUE(def.LoadFromData(at, w.Image(), 17, &error)) << error;
        ASSERT_EQ(def.events->capacity, expected.capacity) << distinct;
        EXPECT_EQ(def.events->count, expected.count) << distinct;
        for (int32_t slot = 0; slot < expected.capacity; ++slot) {
            const CodeMap::Entry& want = expected.entries[slot];
            const EventMap::Entry& got = def.events->entries[slot];
            ASSERT_EQ(got.hash, want.hash) << distinct << " slot " << slot;
            if (want.hash <= 0) continue;
            EXPECT_EQ(got.key, want.key) << distinct << " slot " << slot;
            EXPECT_EQ(got.value->code != nullptr ? got.value->code->index : -1, want.value)
                << distinct << " slot " << slot;
        }
    }
}

// Handlers are made in blocks of the object manager; a chunk of more
// handlers than the first block holds binds each to its own code record, and
// a chunk refused at its last object gives back every handler and code
// record it made, in every block, while the objects held before keep theirs.
TEST_F(Objects, HandlerBlocksBindEachCodeAndARefusedChunkGivesThemBack) {
    LoadObjects({{.name = "keeper", .events = {{3, 0, 5}}}});
    const int32_t codesBefore = Code_ListCount();
    std::vector<ObjectSpec> specs(70);
    for (size_t i = 0; i < specs.size(); ++i) {
        specs[i].name = "o" + std::to_string(i);
        for (int32_t k = 0; k < 9; ++k)
            specs[i].events.push_back({2, k, static_cast<int32_t>(i) * 10 + k});
        specs[i].events.push_back({3, 0, -1});
    }
    std::vector<const ObjectSpec*> list;
    for (const ObjectSpec& o : specs)
        list.push_back(&o);
    for (const bool breakLast : {true, false}) {
        ImageWriter w;
        const ChunkSpan span = WriteObjectChunk(w, list, 17);
        if (breakLast) {
            uint32_t last = 0;
            std::memcpy(&last, &w.bytes[span.payload + 4 + 4 * (specs.size() - 1)], 4);
            w.Patch(last + 64, 0x20000000); // physics point count past the image
        }
        std::string error;
        ASSERT_EQ(Objects_LoadChunk(span.payload, span.length, w.Image(), 17, &error), !breakLast) << error;
        if (breakLast) {
            EXPECT_EQ(Code_ListCount(), codesBefore);
            ASSERT_EQ(Objects_Count(), 1);
            CObjectEvent* kept = Object_Find(0)->FindEvent(3, 0);
            ASSERT_TRUE(kept != nullptr && kept->code != nullptr);
            EXPECT_EQ(kept->code->index, 5);
            continue;
        }
        EXPECT_EQ(Code_ListCount(), codesBefore + 70 * 9);
        for (int32_t i = 0; i < 70; ++i) {
            const CObjectDef* def = Object_Find(i);
            ASSERT_NE(def, nullptr) << i;
            for (int32_t k = 0; k < 9; ++k) {
                CObjectEvent* handler = def->FindEvent(2, k);
                ASSERT_TRUE(handler != nullptr && handler->code != nullptr) << i << " " << k;
                EXPECT_EQ(handler->owner, i);
                EXPECT_EQ(handler->code->index, i * 10 + k);
            }
            ASSERT_NE(def->FindEvent(3, 0), nullptr);
            EXPECT_EQ(def->FindEvent(3, 0)->code, nullptr);
        }
    }
    // The names were copied out of the image, which is gone now.
    EXPECT_STREQ(Object_GetName(0), "o0");
    EXPECT_STREQ(Object_GetName(69), "o69");
}

TEST_F(Objects, ReparentingReplacesInheritedHandlers) {
    LoadObjects({
        {.name = "first", .events = {{3, 0, 1}}},
        {.name = "second", .events = {{3, 0, 2}}},
        {.name = "child", .parent = 0},
    });
    EXPECT_EQ(Object_Find(2)->FindEvent(3, 0)->owner, 0);
    Object_SetParentChecked(2, 1);
    EXPECT_EQ(Object_Find(2)->FindEvent(3, 0)->owner, 1);
    ObjectIndexList step = ObjectLists_Get(3, 0);
    EXPECT_EQ(step.count, 3);
}

// The room draw reads draw-event presence from bits kept beside the handler
// map; they must follow every way the map changes.
TEST_F(Objects, DrawEventPresenceFollowsTheHandlerMap) {
    LoadObjects({
        {.name = "drawer", .events = {{8, 0, 1}, {8, 73, 2}}},
        {.name = "plain", .events = {{3, 0, 3}}},
        {.name = "child", .parent = 0},
    });
    const CObjectDef* child = Object_Find(2);
    CObjectDef* plain = Object_Find(1);
    EXPECT_TRUE(child->HasEvent(8, 0));
    EXPECT_TRUE(child->HasEvent(8, 73));
    EXPECT_FALSE(child->HasEvent(8, 72));
    EXPECT_FALSE(plain->HasEvent(8, 0));

    Object_SetParentChecked(2, 1);
    EXPECT_FALSE(child->HasEvent(8, 0));
    EXPECT_FALSE(child->HasEvent(8, 73));
    EXPECT_TRUE(child->HasEvent(3, 0));
    Object_SetParentChecked(2, 0);
    EXPECT_TRUE(child->HasEvent(8, 73));
    EXPECT_FALSE(child->HasEvent(3, 0));

    // A handler put straight into the map, and subtypes past the bits.
    auto* handler = new CObjectEvent(1);
    handler->Bind(-1);
    Objects_AdoptEvent(handler);
    plain->events->Insert(Event_Key(8, 64), handler);
    EXPECT_TRUE(plain->HasEvent(8, 64));
    EXPECT_FALSE(plain->HasEvent(8, 200));
    plain->events->Insert(Event_Key(8, 200), handler);
    EXPECT_TRUE(plain->HasEvent(8, 200));
    EXPECT_FALSE(plain->HasEvent(8, -1));
}

} // namespace
