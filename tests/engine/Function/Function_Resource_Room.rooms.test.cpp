// Room resources replaced or edited while their room runs or waits stored:
// the running room and a stored persistent one keep what they hold, and a
// change shows when the room next starts; the game then steps, draws,
// changes room, saves, loads and ends with the object lists matching the
// room.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ResourceSweep.h"

namespace {

constexpr int32_t kStep = 3;

using sweep::Game;

int32_t Count(int32_t object) {
    return static_cast<int32_t>(Game::Real("instance_number", {object}));
}

std::string Name(int32_t room) {
    ScriptValue v = Game::Call("room_get_name", {room});
    std::string name =
        v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
    ScriptValue_Release(&v);
    return name;
}

const std::vector<sweep::Case> kRoomCases = {
    {"room_assign over the running room's resource, then a restart",
     [](Game& g, sweep::Log&) -> Game::Check {
         const int32_t here = g.Object("oHere");
         const int32_t there = g.Object("oThere");
         const int32_t first = g.Room("rFirst");
         const int32_t source = g.Room("rSource");
         const int32_t h = g.Place(first, here, 10, 10);
         g.Place(source, there, 10, 10);
         g.Place(source, there, 20, 10);
         g.Act([first, source, here, h](CInstance*) {
             Game::Call("room_assign", {first, source});
             // The running room keeps what it holds.
             EXPECT_EQ(Count(here), 1);
             EXPECT_NE(Instance_FindById(h), nullptr);
             Game::Call("room_restart", {});
         });
         return [first, here, there](const char* after) {
             EXPECT_EQ(Name(first), "rFirst");
             if (std::string(after) == "room change") return;
             // Restarted, and after the load of a save of the restarted
             // room, it holds the source's instances.
             EXPECT_EQ(Room_Current(), first);
             EXPECT_EQ(Count(here), 0);
             EXPECT_EQ(Count(there), 2);
         };
     }},
    {"room_assign over a stored persistent room's resource, then back to it",
     [](Game& g, sweep::Log&) -> Game::Check {
         const int32_t kept = g.Object("oKept");
         const int32_t mover = g.Object("oMover");
         const int32_t there = g.Object("oThere");
         // Frame 0: off to the second room, and the first waits stored.
         g.On(mover, kStep, 0, [&g](CInstance*) {
             if (g.harness.FrameCount() == 0) Game::Call("room_goto", {1});
         });
         const int32_t stored = g.Room("rStored", true);
         const int32_t second = g.Room("rSecond");
         const int32_t source = g.Room("rSource");
         const int32_t k = g.Place(stored, kept, 10, 10);
         g.Place(stored, mover, 20, 10);
         g.Place(source, there, 10, 10);
         g.Act([stored, source](CInstance*) {
             ASSERT_NE(RunningRooms_Get(stored), nullptr) << "the first room is not stored";
             Game::Call("room_assign", {stored, source});
             Game::Call("room_goto", {stored});
         });
         (void)second;
         return [stored, kept, there, k](const char* after) {
             if (std::string(after) == "room change") return;
             // The stored room runs on as it was left.
             EXPECT_EQ(Room_Current(), stored);
             EXPECT_NE(Instance_FindById(k), nullptr);
             EXPECT_EQ(Count(kept), 1);
             EXPECT_EQ(Count(there), 0);
         };
     }},
    {"room_instance_add, room_set_width and room_tile_clear of the running room, then a restart",
     [](Game& g, sweep::Log&) -> Game::Check {
         const int32_t added = g.Object("oAdded");
         const int32_t first = g.Room("rFirst");
         kkfixture::Tile tile;
         tile.x = 4;
         g.RoomEntry(first).tiles = {tile};
         static bool restarted = false;
         restarted = false;
         g.Act([first, added](CInstance*) {
             EXPECT_GT(Game::Real("room_instance_add", {first, 30, 30, added}), 100000.0);
             Game::Call("room_set_width", {first, 320});
             Game::Call("room_tile_clear", {first});
             // Until it starts again, the running room is as it was.
             EXPECT_EQ(Run_Room()->width, 640);
             EXPECT_EQ(Count(added), 0);
             EXPECT_EQ(Run_Room()->tiles.size(), 1u);
             Game::Call("room_restart", {});
             restarted = true;
         });
         return [added](const char* after) {
             if (std::string(after) == "room change") return;
             ASSERT_TRUE(restarted);
             EXPECT_EQ(Run_Room()->width, 320);
             EXPECT_EQ(Count(added), 1);
             EXPECT_EQ(Run_Room()->tiles.size(), 0u);
         };
     }},
    {"room_duplicate of the running room, then into the copy",
     [](Game& g, sweep::Log&) -> Game::Check {
         const int32_t here = g.Object("oHere");
         const int32_t first = g.Room("rFirst");
         g.Place(first, here, 10, 10);
         static double copy = -1;
         g.Act([first](CInstance*) {
             copy = Game::Real("room_duplicate", {first});
             Game::Call("room_goto", {copy});
         });
         return [here](const char* after) {
             if (std::string(after) == "room change") return;
             EXPECT_EQ(Room_Current(), static_cast<int32_t>(copy));
             EXPECT_EQ(Count(here), 1);
         };
     }},
};

TEST(RoomInUse, ARunningOrStoredRoomWhoseResourceIsReplacedOrEditedStaysSound) {
    sweep::RunCases(kRoomCases);
}

} // namespace
