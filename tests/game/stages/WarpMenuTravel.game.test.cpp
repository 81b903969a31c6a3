// Fast travel in the game as its own start-up runs it: a run saved on the
// first stage's warp of map cell (16, 17), every point of the warp list
// found, continued from the save-slot screen; up on the warp opens the
// map, right moves the cursor to entry 8 (map cell (25, 22), the same
// room's third warp), confirm departs. Once the white flash is over she
// stands on that warp, free to move.
#include <cmath>
#include <string>

#include "game/frontend/FrontEndFixture.h"
#include "game/frontend/FrontGolden.h"
#include "support/FilesTestSupport.h"

namespace {

using namespace fronttest;

constexpr double kFromX = 2880, kFromY = 2464; // the warp of map cell (16, 17)
constexpr int32_t kToEntry = 8;
constexpr int32_t kWarpPoints = 11;

class WarpMenuTravel : public FrontEndTest {
protected:
    // The road's first save of the second stage, saved in the first
    // stage's room on the warp.
    void Prepare() override {
        WriteConfig(RoadConfig());
        filestest::WriteAll(Save("game0.sav"), SavedAt(filestest::ReadAll(BaselineFolder() + "StageRoad/02.sav"),
                                                       kFirstStageRoom, kFromX, kFromY + 16));
    }
    CInstance* WarpAt(double x, double y) {
        for (CInstance* w : G().InstancesOf("warp"))
            if (std::fabs(Of(w, "x") - x) < 1 && std::fabs(Of(w, "y") - y) < 1) return w;
        return nullptr;
    }
    // A press of 7 frames, then 13 without it.
    void Tap(int32_t key) {
        const int32_t now = G().FrameCount();
        G().HoldKey(key, now, now + 6);
        G().Frames(20);
    }
};

TEST_F(WarpMenuTravel, FromTheWarpMenuToEntry8SheLandsOnItsWarp) {
    Load();
    ASSERT_TRUE(ContinueSlotZero(kFirstStageRoom));
    GameHarness& game = G();
    game.Frames(60);
    CInstance* from = WarpAt(kFromX, kFromY);
    ASSERT_NE(from, nullptr) << "no warp at (" << kFromX << ", " << kFromY << ")";
    for (int32_t i = 0; i < kWarpPoints; ++i)
        game.Set(from, "warp_array", vsl::Real(1), i);
    // The warp's hint, which holds her, read and closed.
    for (int32_t i = 0; i < 20 && !game.InstancesOf("textbox").empty(); ++i) {
        Tap(kKeyConfirm);
    }
    Tap(kKeyUp);
    game.Frames(30);
    ASSERT_EQ(Of(from, "map_on"), 1) << "up on the warp opens no map; she is at (" << Of(One("player"), "x") << ", "
                                      << Of(One("player"), "y") << "), ignore_A " << Of(One("input_task"), "ignore_A");
    for (int32_t i = 0; i < kWarpPoints && Of(from, "select") != kToEntry; ++i)
        Tap(kKeyRight);
    ASSERT_EQ(Of(from, "select"), kToEntry);
    Tap(kKeyConfirm);
    // The white fade out, the room started again (its stage task's warp
    // start set), its white flash.
    bool arrived = false;
    for (int32_t i = 0; i < 600 && !arrived; ++i) {
        ASSERT_TRUE(game.Frame());
        const std::vector<CInstance*> tasks = game.InstancesOf("stage_task");
        arrived = Room_Current() == kFirstStageRoom && tasks.size() == 1 && Of(tasks[0], "warp_start") == 1;
    }
    ASSERT_TRUE(arrived) << "fast travel never arrived in room " << kFirstStageRoom;
    game.Frames(150);
    CInstance* to = nullptr;
    for (CInstance* w : game.InstancesOf("warp"))
        if (Of(w, "x") > 8320 && Of(w, "x") < 8960 && Of(w, "y") > 3960 && Of(w, "y") < 4320) to = w;
    ASSERT_NE(to, nullptr) << "no warp stands in map cell (25, 22)";
    CInstance* her = One("player");
    EXPECT_EQ(Of(her, "x"), Of(to, "x")) << "she lands off the warp";
    EXPECT_NEAR(Of(her, "y"), Of(to, "y") + 32, 2) << "she lands off the warp";
    EXPECT_EQ(Of(her, "ground_D"), 0);
    EXPECT_EQ(Global("mapchange_pos"), 0) << "the arrival's flash never ended";
    EXPECT_EQ(Of(One("input_task"), "ignore_A"), 0);
    EXPECT_TRUE(game.RuntimeErrors().empty()) << game.RuntimeErrors().front();
}

} // namespace
