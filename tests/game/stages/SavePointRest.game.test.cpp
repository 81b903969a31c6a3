// Every save point of the four stage rooms is safe to go on from: a run
// saved there (every save point the room places, read from the room) is
// continued from the save-slot screen in the game as its own start-up runs
// it, and she stands still, no key held, for ten seconds: nothing hurts her
// and she stays on the point. The run saved is the one a player has when
// first in the room: the recorded road's first save in the room (the first
// stage's room: its first save past that stage), with the point's room and
// place written over those it saved.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/frontend/FrontGolden.h"
#include "support/FilesTestSupport.h"

namespace {

using namespace fronttest;

constexpr int32_t kRestFrames = 600;
// The recorded road's first save in rooms 6, 7 and 8; the first stage's
// room is the way back from the second (fast travel, its exits).
const char* const kRoadSaveOfRoom[] = {"02", "02", "08", "18"};

struct SavePoint {
    int32_t id;
    double x, y;
};

class SavePointRest : public FrontEndTest, public ::testing::WithParamInterface<int32_t> {
protected:
    int32_t room = GetParam();
    std::string slot;
    void Prepare() override {
        WriteConfig(RoadConfig());
        if (!slot.empty()) filestest::WriteAll(Save("game0.sav"), slot);
    }
    std::vector<SavePoint> SavePointsOfTheRoom() {
        std::vector<SavePoint> out;
        const CRoomData* data = Room_Resource(room);
        if (data == nullptr || data->instance_table == nullptr) return out;
        for (const RoomInstanceEntry& p : *data->instance_table) {
            const CObjectDef* def = Object_Find(p.object);
            if (def != nullptr && std::string(def->Name()) == "save_object") out.push_back({p.id, double(p.x), double(p.y)});
        }
        return out;
    }
    // What hurt her: the nearest enemy's object.
    std::string NearestEnemy() {
        CInstance* her = One("player");
        std::string name = "nothing near";
        double best = 1e9;
        for (CInstance* i : G().Instances()) {
            const CObjectDef* def = Object_Find(i->objectIndex);
            if (def == nullptr || std::string(def->Name()).rfind("NSenemy", 0) != 0) continue;
            const double d = std::hypot(i->x - her->x, i->y - her->y);
            if (d < best) {
                best = d;
                name = std::string(def->Name()) + " at (" + std::to_string(std::lround(i->x)) + ", " +
                       std::to_string(std::lround(i->y)) + ")";
            }
        }
        return name;
    }
};

TEST_P(SavePointRest, SheStandsUnharmedOnEverySavePointForTenSecondsAfterGoingOn) {
    harness.reset();
    harness.emplace();
    Load();
    const std::vector<SavePoint> points = SavePointsOfTheRoom();
    ASSERT_FALSE(points.empty()) << "room " << room << " places no save point";
    for (const SavePoint& p : points) {
        const std::string point = "room " + std::to_string(room) + "'s save point " + std::to_string(p.id) + " (" +
                                  std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
        SCOPED_TRACE(point);
        harness.reset();
        slot = SavedAt(filestest::ReadAll(BaselineFolder() + "StageRoad/" + kRoadSaveOfRoom[room - kFirstStageRoom] +
                                          ".sav"),
                       room, p.x, p.y);
        harness.emplace();
        Load();
        ASSERT_TRUE(ContinueSlotZero(room)) << point << ": the saved run did not go on";
        GameHarness& game = G();
        // The room's first step brings her hit points down to her maximum.
        game.Frames(2);
        const double hp = Global("hp");
        bool hurt = false;
        for (int32_t frame = 0; frame < kRestFrames && !hurt; ++frame) {
            ASSERT_TRUE(game.Frame());
            ASSERT_EQ(Room_Current(), room) << point << ": she left the room at frame " << frame;
            CInstance* her = One("player");
            if (Global("hp") < hp) {
                hurt = true;
                ADD_FAILURE() << point << ": she is hurt " << frame << " frames after going on (hp " << hp << " to "
                              << Global("hp") << "), by " << NearestEnemy();
            } else if (std::fabs(Of(her, "x") - p.x) > 16) {
                hurt = true;
                ADD_FAILURE() << point << ": she is moved off it " << frame << " frames after going on, to ("
                              << Of(her, "x") << ", " << Of(her, "y") << "); near her " << NearestEnemy();
            }
        }
        if (hurt) continue;
        CInstance* her = One("player");
        EXPECT_GE(Of(her, "y"), p.y) << point;
        EXPECT_LE(Of(her, "y"), p.y + 48) << point;
        EXPECT_EQ(Of(her, "ground_D"), 0) << point << ": she does not stand";
        EXPECT_TRUE(game.RuntimeErrors().empty()) << point << ": " << game.RuntimeErrors().front();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, SavePointRest, ::testing::Range(5, 9));

} // namespace
