// A run saved at a save point of each stage and continued, in the game as
// its own start-up runs it: a new run in slot 0 through the front end's road
// into the first stage, the room change of an exit into the stage's room,
// and she walks onto the save point nearest its arrival with her own keys;
// the game writes slot 0's file. A new run of the program then continues
// slot 0 from the save-slot screen, and she stands in that room where she
// saved.
#include <cmath>
#include <string>
#include <vector>

#include "StageWalk.h"

namespace {

using namespace fronttest;

struct StageSave {
    int32_t room;
    double saveX, saveY; // the save point nearest the room's arrival
    double from;         // where she is set down, beside it on her way
};

const StageSave kSaves[] = {{5, 2880, 4600, 96}, {6, 1904, 4592, -96}, {7, 13312, 4240, 96}, {8, 3280, 3888, 96}};

class StageSaves : public StageWalkTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // An entry of the save record as the game reads it back (text or number).
    double Saved(int32_t entry) {
        const ScriptValue v = G().GetGlobal("save_temp", entry);
        return v.Kind() == VALUE_STRING ? std::stod(gametest::TextOf(v)) : gametest::Real(v);
    }
    // Frames until no help page or input lock holds her, the pages turned
    // with the right key and closed with cancel (a lesson's message may stay
    // open: it does not hold her).
    void Settle() {
        GameHarness& game = G();
        int32_t free = 0;
        for (int32_t i = 0; i < 1200 && free < 30; ++i) {
            const bool pages = !game.InstancesOf("manual_ob").empty();
            const bool busy = pages || Of(One("input_task"), "ignore_A") != 0;
            free = busy ? 0 : free + 1;
            if (pages && i % 30 == 0)
                game.HoldKey(i % 120 < 90 ? kWalkRightKey : kWalkCancelKey, game.FrameCount(), game.FrameCount());
            ASSERT_TRUE(game.Frame());
        }
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        ASSERT_EQ(free, 30) << "something holds her beside the save point: message "
                            << (boxes.empty() ? std::string("none") : gametest::TextOf(game.Get(boxes[0], "stringserial_H")))
                            << ", help pages " << game.InstancesOf("manual_ob").size() << ", ignore_A "
                            << Of(One("input_task"), "ignore_A");
    }
};

TEST_P(StageSaves, TheSavePointWritesTheSlotAndANewRunContinuesThereFromTheSlotScreen) {
    const StageSave& s = kSaves[GetParam()];
    SCOPED_TRACE(s.room);
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    if (s.room != kFirstStageRoom) Travel(s.room);
    if (HasFatalFailure()) return;
    GameHarness& game = G();
    CInstance* save = nullptr;
    for (CInstance* p : game.InstancesOf("save_object"))
        if (std::fabs(Of(p, "x") - s.saveX) < 1 && std::fabs(Of(p, "y") - s.saveY) < 1) save = p;
    ASSERT_NE(save, nullptr) << "no save point at (" << s.saveX << ", " << s.saveY << ")";
    // A save point saves once she comes to it from farther than 64 pixels:
    // set down 96 pixels beside it (its cell's help pages read and closed),
    // she walks onto it, whatever message its lesson holds open meanwhile.
    CInstance* heroine = One("player");
    SetOf(heroine, "x", s.saveX + s.from);
    SetOf(heroine, "y", s.saveY + 16);
    Settle();
    bool saved = false;
    double lastX = Of(heroine, "x");
    int32_t still = 0;
    for (int32_t i = 0; i < 600 && !saved; ++i) {
        const double dx = s.saveX - Of(heroine, "x");
        const int32_t now = game.FrameCount();
        if (std::fabs(dx) > 4) game.HoldKey(dx > 0 ? kWalkRightKey : kWalkLeftKey, now, now);
        // A pick-up's banner or a message that holds her is confirmed; a
        // lesson's, that lets her walk on, stays open.
        still = Of(heroine, "x") == lastX ? still + 1 : 0;
        lastX = Of(heroine, "x");
        const bool held = Of(One("gauge"), "item_get") != 0 || !game.InstancesOf("textbox").empty();
        if (still > 20 && held && i % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
        ASSERT_TRUE(game.Frame());
        saved = Of(save, "save_complete") != 0;
    }
    ASSERT_TRUE(saved) << "the save point never saved; she is at (" << Of(heroine, "x") << ", " << Of(heroine, "y")
                       << ")";
    ASSERT_TRUE(SlotExists(0)) << "no slot file written";
    EXPECT_EQ(Saved(102), s.room) << "the room of the save";
    const double savedX = Saved(100), savedY = Saved(101);
    EXPECT_NEAR(savedX, s.saveX, 24) << "saved where she stands";

    // A new run of the program: slot 0, continued from the save-slot screen.
    harness.reset();
    harness.emplace();
    Load();
    ASSERT_TRUE(ContinueSlotZero(s.room)) << "the slot's run did not go on in room " << s.room;
    GameHarness& next = G();
    // Set down where she saved, she comes to stand on the floor under it.
    next.Frames(30);
    CInstance* her = One("player");
    EXPECT_NEAR(Of(her, "x"), savedX, 1);
    EXPECT_EQ(Of(her, "ground_D"), 0) << "she stands";
    EXPECT_GE(Of(her, "y"), savedY);
    EXPECT_LE(Of(her, "y"), savedY + 48);
    EXPECT_TRUE(next.RuntimeErrors().empty()) << next.RuntimeErrors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageSaves, ::testing::Range(0, 4));

} // namespace
