// The game's code table: its size, the ranges of its three parts, the shape
// of every entry name, and the order of the object events and room codes.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "game/system/code_table.h"
#include "game/system/object_index.h"

namespace {

std::string Entry(int32_t i) {
    return game::CodeTable()[i].name;
}

// Event type order of the data file's event lists.
int32_t EventType(const std::string& kind) {
    static const std::map<std::string, int32_t> kTypes = {{"Create", 0}, {"Destroy", 1}, {"Step", 3},
                                                          {"Other", 7},  {"Draw", 8},    {"PreCreate", 14}};
    const auto found = kTypes.find(kind);
    return found == kTypes.end() ? -1 : found->second;
}

TEST(GameCodeTable, HasItsSizeAndItsThreePartsWhereTheyStart) {
    // Fatal on purpose: the checks below read entries by fixed index, up to 1814, the last one in
    // a table of 1815.
    ASSERT_EQ(game::CodeTableSize(), 1815);
    EXPECT_EQ(Entry(0), "vsl_Script_screen_resolution");
    EXPECT_EQ(Entry(55).rfind("vsl_Script_", 0), 0u);
    EXPECT_EQ(Entry(56), "vsl_Object_on_game_Create_0");
    EXPECT_EQ(Entry(1601).rfind("vsl_Object_", 0), 0u);
    // First and last entry of each stage room, so a shifted boundary shows up. Stage00 runs from
    // 1602 to 1657, which is 56 entries numbered 0 to 55, and stage01 follows at 1658.
    const struct {
        int32_t entry;
        const char* name;
    } kRooms[] = {{1602, "vsl_RoomCC_stage00_0_Create"}, {1657, "vsl_RoomCC_stage00_55_Create"},
                  {1658, "vsl_RoomCC_stage01_0_Create"}, {1719, "vsl_RoomCC_stage01_61_Create"},
                  {1720, "vsl_RoomCC_stage02_0_Create"}, {1772, "vsl_RoomCC_stage02_52_Create"},
                  {1773, "vsl_RoomCC_stage03_0_Create"}, {1814, "vsl_RoomCC_stage03_41_Create"}};
    for (const auto& room : kRooms)
        EXPECT_EQ(Entry(room.entry), room.name) << "entry " << room.entry;
}

TEST(GameCodeTable, EveryNameIsWellFormedUniqueAndInItsPart) {
    const std::regex script("vsl_Script_[A-Za-z0-9_]+");
    const std::regex event("vsl_Object_[A-Za-z0-9_]+_(Create|Destroy|Step|Other|Draw|PreCreate)_[0-9]+");
    const std::regex room("vsl_RoomCC_stage0[0-3]_[0-9]+_Create");
    std::set<std::string> seen;
    for (int32_t i = 0; i < game::CodeTableSize(); ++i) {
        const std::string name = Entry(i);
        // Both constants are exclusive ends: the entry at kFirstObjectEvent is already an event,
        // the one at kFirstRoomCode already a room code.
        const std::regex& shape = i < game::kFirstObjectEvent ? script
                                  : i < game::kFirstRoomCode  ? event
                                                              : room;
        EXPECT_TRUE(std::regex_match(name, shape)) << "entry " << i << " " << name;
        EXPECT_TRUE(seen.insert(name).second) << "entry " << i << " repeats " << name;
    }
}

TEST(GameCodeTable, EachObjectsEventsAreTogetherInObjectAndEventOrder) {
    // Object names may hold underscores themselves. The greedy first group gives back just enough
    // for the kind and number to match: "vsl_Object_on_game_Create_0" splits into "on_game",
    // "Create" and "0".
    const std::regex event("vsl_Object_(.+)_(Create|Destroy|Step|Other|Draw|PreCreate)_([0-9]+)");
    std::map<std::string, int32_t> objects;
    for (int32_t i = 0; i < kGameObjectCount; ++i)
        objects.emplace(game::ObjectNames()[i], i);
    // Lower than any real key, so the first event passes the strict comparison.
    std::tuple<int32_t, int32_t, int32_t> last{-1, -1, -1};
    std::set<int32_t> withEvents;
    for (int32_t i = game::kFirstObjectEvent; i < game::kFirstRoomCode; ++i) {
        std::smatch m;
        const std::string name = Entry(i);
        ASSERT_TRUE(std::regex_match(name, m, event)) << name;
        const auto object = objects.find(m[1].str());
        ASSERT_NE(object, objects.end()) << "entry " << i << " names no object: " << name;
        // Tuples compare by object index, then event type, then number. The number is compared as
        // an integer, so 10 comes after 2, which text order would reverse.
        const std::tuple<int32_t, int32_t, int32_t> now{object->second, EventType(m[2].str()),
                                                        std::stoi(m[3].str())};
        // Strictly less, so a repeated event fails, and so does an object whose events resume
        // after another object's.
        EXPECT_LT(last, now) << "entry " << i << " " << name << " is out of order";
        last = now;
        withEvents.insert(object->second);
    }
    // The set holds one index per object met, so equal sizes mean no object lacks an entry.
    EXPECT_EQ(withEvents.size(), static_cast<size_t>(kGameObjectCount))
        << "every object has its PreCreate at least";
}

TEST(GameCodeTable, RoomCodesRunFromZeroWithoutGapsInEachStageRoom) {
    const std::regex room("vsl_RoomCC_(stage0[0-3])_([0-9]+)_Create");
    std::string current;
    int32_t next = 0;
    for (int32_t i = game::kFirstRoomCode; i < game::CodeTableSize(); ++i) {
        std::smatch m;
        const std::string name = Entry(i);
        ASSERT_TRUE(std::regex_match(name, m, room)) << name;
        // A new room name restarts the numbering. The empty starting name sorts before any room,
        // and a room that comes back later fails the order check.
        if (m[1].str() != current) {
            EXPECT_LT(current, m[1].str()) << "rooms in order";
            current = m[1].str();
            next = 0;
        }
        EXPECT_EQ(std::stoi(m[2].str()), next++) << name;
    }
}

TEST(GameObjectIndex, ConstantsNameTheObjectsAtTheirIndices) {
    ASSERT_EQ(kGameObjectCount, 390);
    const struct {
        int32_t index;
        const char* name;
    } kObjects[] = {{obj_on_game, "on_game"},       {obj_input_task, "input_task"},
                    {obj_scroll, "scroll"},         {obj_stage00_task, "stage00_task"},
                    {obj_stage_task, "stage_task"}, {obj_ending_system, "ending_system"}};
    for (const auto& o : kObjects)
        EXPECT_STREQ(game::ObjectNames()[o.index], o.name);
    // Fixed numbers catch what the loop above can't: constants and name table shifting together.
    EXPECT_EQ(obj_on_game, 0);
    EXPECT_EQ(obj_scroll, 223);
    EXPECT_EQ(obj_stage_task, 385);
}

} // namespace
