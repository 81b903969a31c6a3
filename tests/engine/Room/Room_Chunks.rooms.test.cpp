// The OBJT and ROOM readers behind the data-file loader, on files the
// fixture builder writes.
#include "engine/IO/DataFileTestSupport.h"

#include "engine/Code/Code_Call.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Chunks.h"
#include "engine/Room/Room_Class.h"

namespace {

// Runs loads with the OBJT and ROOM readers registered and checks the objects, rooms and code
// records they leave behind. Each test starts from the description made by Game(), may damage one
// part of it, and passes it to Load.
class RoomChunks : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        RoomsObjects_RegisterChunkReaders();
    }
    // The readers are unset as well as the data freed, so a later test in the same process does
    // not run with them. The base teardown comes last, mirroring SetUp.
    void TearDown() override {
        Rooms_Free();
        ObjectLists_Free();
        Objects_Free();
        CodeTable_Clear();
        GameData_SetChunkReader("OBJT", nullptr, nullptr);
        GameData_SetChunkReader("ROOM", nullptr, nullptr);
        DataFileTest::TearDown();
    }
    // Object 1 inherits from object 0 and defines no events itself. Event 4 of the parent carries
    // the number 1, which names the child. The placed instance is of object 1 and uses creation
    // code 1, the second name in the code list.
    static kkfixture::Description Game() {
        kkfixture::Description d;
        d.header.roomOrder = {0};
        d.header.lastInstanceId = 100050;
        d.header.lastTileId = 10000070;
        d.code = {"vsl_Object_parent_Step_0", "vsl_RoomCC_room_first_0_Create"};
        kkfixture::Object parent{.name = "parent", .depth = 3};
        parent.events = {{3, 0, 0}, {4, 1, 0}};
        kkfixture::Object child{.name = "child", .parent = 0};
        d.objects = {parent, child};
        kkfixture::Room room{.name = "room_first", .caption = "First", .speed = 60};
        room.instances = {{.x = 32, .y = 48, .object = 1, .id = 100001, .creationCode = 1}};
        room.tiles = {{.x = 16, .depth = 1000}};
        d.rooms = {room};
        return d;
    }
};

TEST_F(RoomChunks, ObjectsAndRoomsLoadThroughTheLoader) {
    ASSERT_TRUE(Load(Game())) << GameData_Error();
    ASSERT_EQ(Objects_Count(), 2);
    EXPECT_STREQ(Object_GetName(1), "child");
    EXPECT_EQ(Object_Find(1)->parent, Object_Find(0));
    // The child has no event of its own, so this record is inherited, and owner 0 shows it still
    // belongs to the parent.
    EXPECT_EQ(Object_Find(1)->FindEvent(3, 0)->owner, 0);
    // The parent's collision handler against the child reaches the child too.
    EXPECT_NE(Object_Find(1)->FindEvent(4, 1), nullptr);
    ASSERT_EQ(Rooms_Count(), 1);
    CRoomData* room = Room_Resource(0);
    EXPECT_EQ(room->name, "room_first");
    EXPECT_EQ(room->caption, "First");
    EXPECT_EQ(room->speed, 60);
    ASSERT_NE(room->instance_table, nullptr);
    ASSERT_EQ(room->instance_table->size(), 1u);
    EXPECT_EQ((*room->instance_table)[0].y, 48);
    EXPECT_EQ(room->tile_count, 1);
    // Ids made at run time follow those the header says the file gave out.
    EXPECT_EQ(Instance_LastId(), 100050);
    EXPECT_EQ(Tile_LastId(), 10000070);
}

// Freeing the game data gives back the placed instances' code records with
// the rooms: a second load (the runner's next start) finds the same table.
TEST_F(RoomChunks, FreedGameDataLeavesNoPlacedInstanceCode) {
    ASSERT_TRUE(Load(Game())) << GameData_Error();
    const int32_t first = CodeTable_Count();
    EXPECT_GT(first, 0);
    GameData_Free();
    EXPECT_EQ(CodeTable_Count(), 0);
    ASSERT_TRUE(Load(Game())) << GameData_Error();
    // An equal count shows that the second load neither adds to leftovers nor loses records.
    EXPECT_EQ(CodeTable_Count(), first);
    const RoomInstanceEntry& placed = (*Room_Resource(0)->instance_table)[0];
    ASSERT_NE(CodeTable_Get(placed.creationCode), nullptr);
}

TEST_F(RoomChunks, BrokenChunksFailTheLoad) {
    kkfixture::Description d = Game();
    d.objects.clear();
    // Read as little-endian words, the payload is a count of 5 and one offset, 8. Five offsets
    // would need 20 bytes after the count, and only 4 are there.
    d.extraChunks = {{"OBJT", {5, 0, 0, 0, 8, 0, 0, 0}}};
    EXPECT_FALSE(Load(d));
    EXPECT_NE(GameData_Error().find("object count"), std::string::npos) << GameData_Error();
    EXPECT_EQ(Objects_Count(), 0);

    // Starts again from an intact description, so the objects are valid and the failure comes from
    // ROOM.
    d = Game();
    d.rooms.clear();
    // One entry is announced at offset 0x0FFFFFF0, far beyond the end of this small file. The
    // error has to name the entry's index, 0.
    d.extraChunks = {{"ROOM", {1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x0F}}};
    EXPECT_FALSE(Load(d));
    EXPECT_NE(GameData_Error().find("ROOM entry 0"), std::string::npos) << GameData_Error();
    EXPECT_EQ(Rooms_Count(), 0);
}

} // namespace
