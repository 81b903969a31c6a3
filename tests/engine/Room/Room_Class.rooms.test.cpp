// Room records: the ROOM entry reader and its checks, the copy a running
// room is made from, the sorted instance list, destroyed-instance removal
// and the legacy tiles.
#include <gtest/gtest.h>

#include <string>

#include "engine/Code/Code_Call.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/RoomsTestSupport.h"

using namespace roomstest;

namespace {

// Writes room entries into a byte image, reads them back through Rooms_LoadChunk, and checks the
// resulting records and the running room copied from them. LoadRoom covers the intact entries,
// while the test for broken ones builds its own images. The tests on sorting, removal and tiles
// work directly on the fixture's running room.
class Rooms : public RoomsTest {
protected:
    // Loads one room as resource 0.
    CRoomData* LoadRoom(const RoomSpec& spec) {
        const ChunkSpan span = WriteRoomChunk(writer, {&spec});
        std::string error;
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(Rooms_LoadChunk(span.payload, span.length, writer.Image(), 17, &error)) << error;
        return Room_Resource(0);
    }
};

TEST_F(Rooms, EntryFieldsFlagsAndPhysics) {
    RoomSpec spec;
    spec.caption = "Hall";
    // The format sits above the low 16 bits: 0x00020004 shifted right by 16 gives 2. Bit 0 is
    // clear, so views are off.
    spec.flags = 0x00020004; // format 2, views off, bit 2
    spec.physics = true;
    spec.gravityX = 9.8f;
    spec.gravityY = -2.5f;
    spec.creationCode = 5;
    CRoomData* r = LoadRoom(spec);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "room0");
    EXPECT_EQ(r->caption, "Hall");
    EXPECT_EQ(r->room_format, 2);
    EXPECT_FALSE(r->views_enabled);
    EXPECT_FALSE(r->clear_display);
    // Gravity is cut toward zero, not rounded or floored: 9.8 becomes 9, and -2.5 becomes -2 where
    // flooring would give -3.
    EXPECT_EQ(r->gravity_x, 9);
    EXPECT_EQ(r->gravity_y, -2);
    EXPECT_TRUE(r->has_physics_world);
    EXPECT_EQ(r->width, 1024);
    EXPECT_EQ(r->speed, 60);
    ASSERT_NE(r->creation_code, nullptr);
    EXPECT_EQ(r->creation_code->index, 5);
    // Background and view entries: integers become floats.
    EXPECT_TRUE(r->backgrounds[0].visible);
    EXPECT_EQ(r->backgrounds[1].x, 10.0f);
    EXPECT_EQ(r->backgrounds[1].hspeed, 2.0f);
    EXPECT_EQ(r->backgrounds[1].blend, 0xFFFFFF);
    EXPECT_EQ(r->views[0].x, 5.0f);
    EXPECT_EQ(r->views[0].width, 320.0f);

    spec.flags = 0x00000001;
    spec.physics = false;
    // The pointer is taken again because resource 0 is now the room from this second load.
    r = LoadRoom(spec);
    EXPECT_EQ(r->room_format, 0);
    EXPECT_TRUE(r->views_enabled);
    EXPECT_TRUE(r->clear_display);
}

TEST_F(Rooms, CopyMakesPlacedInstancesInOrderWithoutEvents) {
    LoadObjects({{.name = "actor", .depth = 4, .events = {{0, 0, 1}}}});
    RoomSpec spec;
    // Each entry after the first differs in one respect that matters: no valid object, a
    // translucent colour, or a scale other than 1. The entry with object -1 is skipped, which
    // leaves ids 100010, 100012 and 100013.
    spec.instances = {
        {.x = 1, .object = 0, .id = 100010, .creationCode = 7},
        {.x = 2, .object = -1, .id = 100011},
        {.x = 3, .object = 0, .id = 100012, .colour = 0x80FFFFFF},
        {.x = 4, .object = 0, .id = 100013, .xscale = 2},
    };
    spec.tiles = {{.x = 8, .depth = 100, .id = 77, .colour = 0x40102030}};
    CRoomData* resource = LoadRoom(spec);
    room->Assign(resource, true, true);
    // The actor does have an event, so an empty call list shows that Assign ran none while
    // creating the instances.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(room->created_ids, (std::vector<int32_t>{100010, 100012, 100013}));
    EXPECT_EQ(room->instances.count, 3);
    CInstance* simple = Instance_FindById(100010);
    CInstance* faded = Instance_FindById(100012);
    CInstance* scaled = Instance_FindById(100013);
    ASSERT_NE(simple, nullptr);
    // The simple-draw flag holds only for the plain instance; partial alpha or a scale of 2 clears
    // it.
    EXPECT_TRUE((simple->instanceFlags & INSTANCE_SIMPLE_DRAW) != 0);
    EXPECT_FALSE((faded->instanceFlags & INSTANCE_SIMPLE_DRAW) != 0);
    // The top byte of the colour is the alpha: 0x80 is 128, giving about 0.502.
    EXPECT_NEAR(faded->alpha, 128.0f / 255.0f, 1e-6);
    EXPECT_FALSE((scaled->instanceFlags & INSTANCE_SIMPLE_DRAW) != 0);
    EXPECT_EQ(simple->depth, 4.0f);
    // There is one record per created instance, including those without creation code, and none
    // for the skipped entry.
    ASSERT_EQ(room->created_code.size(), 3u);
    ASSERT_NE(room->created_code[0].creation, nullptr);
    EXPECT_EQ(room->created_code[0].creation->index, 7);
    EXPECT_EQ(room->created_code[0].preCreate, nullptr);
    // Tables are shared with the resource; runtime tiles are rebuilt.
    EXPECT_EQ(room->instance_table, resource->instance_table);
    ASSERT_EQ(room->tiles.size(), 1u);
    EXPECT_EQ(room->tiles[0].depth, 100.0f);
    // The tile colour 0x40102030 splits into blend 0x102030 and alpha byte 0x40, which is 64 out
    // of 255.
    EXPECT_EQ(room->tiles[0].blend, 0x102030);
    EXPECT_NEAR(room->tiles[0].alpha, 64.0f / 255.0f, 1e-6);
}

TEST_F(Rooms, AddedInstanceEntryHasNoCreationCode) {
    LoadObjects({{.name = "actor"}});
    // Code-table position 0 holds a real code entry.
    ASSERT_EQ(CodeTable_Add(3, 0), 0);
    CRoomData* resource = LoadRoom(RoomSpec{});
    auto before = resource->instance_table;
    const int32_t id = resource->AddInstanceEntry(10.7f, 20.2f, 0);
    // Adding an entry puts a new table in place instead of growing the old one. Running rooms
    // share the resource's table, so growing it in place would change them too.
    EXPECT_NE(resource->instance_table, before);
    room->Assign(resource, true, true);
    ASSERT_EQ(room->created_code.size(), 1u);
    EXPECT_EQ(room->created_code[0].id, id);
    EXPECT_EQ(room->created_code[0].creation, nullptr);
    EXPECT_EQ(room->created_code[0].preCreate, nullptr);
    // The position is stored as a whole number, so 10.7 arrives as 10.
    EXPECT_EQ(Instance_FindById(id)->x, 10.0f);
}

// Each broken entry is refused: the chunk fails with a reason and the rooms
// loaded before stay.
TEST_F(Rooms, BrokenEntriesAreRefused) {
    CRoomData* kept = LoadRoom(RoomSpec{});
    ASSERT_NE(kept, nullptr);
    // An edit changes the spec before the entry is written, and a patch damages the bytes
    // afterwards. Either may be null, and the loop checks before calling.
    struct Variant {
        const char* name;
        std::function<void(RoomSpec&)> edit;
        std::function<void(ImageWriter&, uint32_t entry)> patch;
    };
    const std::vector<Variant> variants = {
        {"nine backgrounds", [](RoomSpec& s) { s.backgroundCount = 9; }, nullptr},
        {"nine views", [](RoomSpec& s) { s.viewCount = 9; }, nullptr},
        {"name outside", nullptr, [](ImageWriter& w, uint32_t at) { w.Patch(at, 0x7FFFFFF0); }},
        {"instance list count", nullptr,
         [](ImageWriter& w, uint32_t at) {
             // The word at entry offset 48 is the image position of the instance list, whose first
             // word is its count. A count of 0x10000000 asks for far more offsets than the image
             // holds.
             uint32_t list = 0;
             std::memcpy(&list, &w.bytes[at + 48], 4);
             w.Patch(list, 0x10000000);
         }},
        {"tile past end", [](RoomSpec& s) { s.tiles = {TileSpec{}}; },
         [](ImageWriter& w, uint32_t at) {
             // The word after the tile list's count is the first tile's offset. It is moved to 20
             // bytes before the end of the image, so the tile starts inside but runs out of bytes.
             uint32_t list = 0;
             std::memcpy(&list, &w.bytes[at + 52], 4);
             w.Patch(list + 4, w.Here() - 20);
         }},
        {"layer list outside", [](RoomSpec& s) { s.flags = 0x00020000; },
         [](ImageWriter& w, uint32_t at) { w.Patch(at + 88, 0xFFFFFFF0); }},
        {"truncated entry", nullptr, [](ImageWriter& w, uint32_t at) { w.bytes.resize(at + 40); }},
    };
    for (const Variant& v : variants) {
        RoomSpec spec;
        if (v.edit) v.edit(spec);
        ImageWriter w;
        const uint32_t at = WriteRoomEntry(w, spec);
        // The list is a count followed by one offset, hence the chunk length of 8 passed below.
        const uint32_t payload = w.List({at});
        if (v.patch) v.patch(w, at);
        std::string error;
        EXPECT_FALSE(Rooms_LoadChunk(payload, 8, w.Image(), 17, &error)) << v.name;
        EXPECT_FALSE(error.empty()) << v.name;
        // Comparing pointers shows that the earlier record itself survives, not an equal
        // replacement.
        EXPECT_EQ(Room_Resource(0), kept) << v.name;
    }
    ImageWriter w;
    const uint32_t payload = w.List({});
    // The count claims five entries although the chunk is only the 4 bytes of the count. This call
    // also leaves out the error argument, which is optional.
    w.Patch(payload, 5);
    EXPECT_FALSE(Rooms_LoadChunk(payload, 4, w.Image(), 17));
    EXPECT_EQ(Rooms_Count(), 1);
}

TEST_F(Rooms, SortedInsertionKeepsArrivalOrderForEqualDepths) {
    LoadObjects({{.name = "actor"}});
    CInstance* a = room->CreateInstanceAtDepth(0, 0, 5, 0);
    CInstance* b = room->CreateInstanceAtDepth(0, 0, -1, 0);
    CInstance* c = room->CreateInstanceAtDepth(0, 0, 5, 0);
    CInstance* d = room->CreateInstanceAtDepth(0, 0, 0, 0);
    std::vector<CInstance*> order;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        order.push_back(at);
    // Depths ascend along the list: -1, 0, 5, 5. Of the two at depth 5, a was created first and
    // stays ahead of c, so c is also the last element.
    EXPECT_EQ(order, (std::vector<CInstance*>{b, d, a, c}));
    EXPECT_EQ(room->instances.last, c);
}

// These counters live at namespace scope so that the hook lambdas can change them without a
// capture.
int g_dropped = 0;
int g_rebuilt = 0;

TEST_F(Rooms, RemovingMoreThan250DestroyedInstancesRebuildsTheCollisionTree) {
    LoadObjects({{.name = "actor"}});
    // Room_Hooks returns a reference to shared state, so the old hooks are saved here and put back
    // at the end; otherwise later tests would run with the counting ones.
    RoomHooks saved = Room_Hooks();
    Room_Hooks().collisionTreeInUse = [] { return true; };
    Room_Hooks().collisionDropTree = [] { ++g_dropped; };
    Room_Hooks().collisionRebuildTree = [](CRoomData*) { ++g_rebuilt; };
    // The two sizes straddle the limit: 250 removals leave the tree alone, and 251 drop and
    // rebuild it once.
    for (int n : {250, 251}) {
        g_dropped = g_rebuilt = 0;
        for (int i = 0; i < n; ++i)
            Instance_DestroyWithEvents(room->CreateInstance(0, 0, 0));
        // One live instance is added so that the final count of 1 shows the removal spares it.
        room->CreateInstance(0, 0, 0);
        room->RemoveDestroyedInstances();
        EXPECT_EQ(room->instances.count, 1) << n;
        EXPECT_EQ(g_rebuilt, n > 250 ? 1 : 0) << n;
        EXPECT_EQ(g_dropped, n > 250 ? 1 : 0) << n;
        // Clears the survivor, since the next round again expects a count of exactly 1.
        room->DestroyAllInstances();
    }
    Room_Hooks() = saved;
}

TEST_F(Rooms, TileLookupsAndEdits) {
    RoomTile t;
    t.x = 10;
    t.y = 10;
    t.width = 16;
    t.height = 16;
    t.depth = 5;
    room->AddRuntimeTile(t);
    t.x = 12;
    const int32_t second = room->AddRuntimeTile(t);
    t.depth = 9;
    room->AddRuntimeTile(t);
    // The right and bottom edges are outside.
    EXPECT_EQ(room->FindTileAt(5, 26, 12), 1);
    EXPECT_EQ(room->FindTileAt(5, 28, 12), -1);
    EXPECT_EQ(room->FindTileAt(5, 20, 26), -1);
    // Nearest centre wins.
    EXPECT_EQ(room->FindTileAt(5, 12, 12), 0);
    const int32_t id = room->tiles[static_cast<size_t>(second)].id;
    EXPECT_EQ(room->FindTileIndex(id), second);
    // The point (11, 11) lies left of the second tile, which starts at x 12, so only the first
    // tile goes and two of the three remain.
    room->DeleteTilesAt(5, 11, 11);
    EXPECT_EQ(room->tiles.size(), 2u);
    room->SortTiles();
    // Tiles sort with the greatest depth first, the reverse of the instance list.
    EXPECT_EQ(room->tiles[0].depth, 9.0f);
    room->DeleteTilesAtDepth(9);
    // DeleteTile takes an index, and the one tile left after the depth 9 deletion is at 0.
    room->DeleteTile(0);
    EXPECT_TRUE(room->tiles.empty());
}

} // namespace
