// A run saved at a save point of each stage and continued, in the game as
// its own start-up runs it: a new run in slot 0 through the front end's road
// into the first stage, the room change of an exit into the stage's room,
// and she walks onto the save point nearest its arrival with her own keys;
// the game writes slot 0's file. A new run of the program then continues
// slot 0 from the save-slot screen, and she stands in that room where she
// saved.
// A run saved in the first stage before the spirit joined her, which she
// then takes and loses in a death: RETRY brings the save back as it was
// (no spirit, its pick-up waiting where it was), and a new run continuing
// the slot has the wind spirit. Every kept save of the recorded road from
// the second stage's first save point on holds a spirit.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FrontGolden.h"
#include "StageRoadSegments.h"
#include "StageWalk.h"
#include "engine/Base/Base64.h"
#include "support/FilesTestSupport.h"

namespace {

using namespace fronttest;

struct StageSave {
    int32_t room;
    double saveX, saveY; // the save point nearest the room's arrival
    double from;         // where she is set down, beside it on her way
};

const StageSave kSaves[] = {{5, 2880, 4600, 96}, {6, 1904, 4592, -96}, {7, 13312, 4240, 96}, {8, 3280, 3888, 96}};

class StageSaveTest : public StageWalkTest {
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
            const bool banner = Of(One("gauge"), "item_get") != 0;
            const bool busy = pages || banner || Of(One("input_task"), "ignore_A") != 0;
            free = busy ? 0 : free + 1;
            // A pick-up's banner is confirmed first; the help pages it then
            // opens turn with the right key and close with cancel.
            if (banner && i % 14 < 7) game.HoldKey(kRoadConfirmKey, game.FrameCount(), game.FrameCount());
            if (pages && !banner && i % 30 == 0)
                game.HoldKey(i % 120 < 90 ? kWalkRightKey : kWalkCancelKey, game.FrameCount(), game.FrameCount());
            ASSERT_TRUE(game.Frame());
        }
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        ASSERT_EQ(free, 30) << "something holds her: message "
                            << (boxes.empty() ? std::string("none") : gametest::TextOf(game.Get(boxes[0], "stringserial_H")))
                            << ", help pages " << game.InstancesOf("manual_ob").size() << ", ignore_A "
                            << Of(One("input_task"), "ignore_A");
    }
    // She is set down `from` pixels beside the save point at (x, y) (the
    // cell's help pages read and closed) and walks onto it with her own
    // keys, until it has saved the run; a save point saves once she comes
    // to it from farther than 64 pixels. The save point, or null.
    CInstance* SaveAt(double saveX, double saveY, double from) {
        GameHarness& game = G();
        CInstance* save = nullptr;
        for (CInstance* p : game.InstancesOf("save_object"))
            if (std::fabs(Of(p, "x") - saveX) < 1 && std::fabs(Of(p, "y") - saveY) < 1) save = p;
        EXPECT_NE(save, nullptr) << "no save point at (" << saveX << ", " << saveY << ")";
        if (save == nullptr) return nullptr;
        CInstance* heroine = One("player");
        SetOf(heroine, "x", saveX + from);
        SetOf(heroine, "y", saveY + 16);
        Settle();
        if (HasFatalFailure()) return nullptr;
        bool saved = false;
        double lastX = Of(heroine, "x");
        int32_t still = 0;
        for (int32_t i = 0; i < 600 && !saved; ++i) {
            const double dx = saveX - Of(heroine, "x");
            const int32_t now = game.FrameCount();
            if (std::fabs(dx) > 4) game.HoldKey(dx > 0 ? kWalkRightKey : kWalkLeftKey, now, now);
            // A pick-up's banner or a message that holds her is confirmed; a
            // lesson's, that lets her walk on, stays open.
            still = Of(heroine, "x") == lastX ? still + 1 : 0;
            lastX = Of(heroine, "x");
            const bool held = Of(One("gauge"), "item_get") != 0 || !game.InstancesOf("textbox").empty();
            if (still > 20 && held && i % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
            if (!game.Frame()) return nullptr;
            saved = Of(save, "save_complete") != 0;
        }
        EXPECT_TRUE(saved) << "the save point never saved; she is at (" << Of(heroine, "x") << ", "
                           << Of(heroine, "y") << ")";
        return saved ? save : nullptr;
    }
};

class StageSaves : public StageSaveTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(StageSaves, TheSavePointWritesTheSlotAndANewRunContinuesThereFromTheSlotScreen) {
    const StageSave& s = kSaves[GetParam()];
    SCOPED_TRACE(s.room);
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    if (s.room != kFirstStageRoom) Travel(s.room);
    if (HasFatalFailure()) return;
    ASSERT_NE(SaveAt(s.saveX, s.saveY, s.from), nullptr);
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

class StageSpiritSaves : public StageSaveTest {
protected:
    // She is set down on the spirit's pick-up (the stage boss's gate, which
    // stands before it, taken as passed) and takes it: its banner, its help
    // pages and the spirit's first tip closed.
    void TakeTheSpirit() {
        GameHarness& game = G();
        const std::vector<CInstance*> spirit = game.InstancesOf("NSitem_0_80");
        ASSERT_EQ(spirit.size(), 1u) << "the spirit's pick-up is not in its place";
        game.SetGlobal("save_temp", vsl::Text("1"), 216);
        CInstance* her = One("player");
        SetOf(her, "x", Of(spirit[0], "x"));
        SetOf(her, "y", Of(spirit[0], "y") + 32);
        int32_t free = 0;
        for (int32_t i = 0; i < 1200 && free < 60; ++i) {
            const bool banner = Of(One("gauge"), "item_get") != 0;
            const bool pages = !game.InstancesOf("manual_ob").empty();
            const bool message = !game.InstancesOf("textbox").empty();
            free = banner || pages || message ? 0 : free + 1;
            const int32_t now = game.FrameCount();
            if ((banner || (message && !pages)) && i % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
            if (pages && !banner && i % 30 == 0) game.HoldKey(i % 120 < 90 ? kWalkRightKey : kWalkCancelKey, now, now);
            ASSERT_TRUE(game.Frame());
        }
        ASSERT_EQ(free, 60) << "the pick-up's banner, pages or tip stay open";
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            ASSERT_TRUE(G().Frame());
    }
};

TEST_F(StageSpiritSaves, ARetryFromASaveBeforeTheSpiritBringsItsPickUpBackAndAContinueTheWind) {
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    GameHarness& game = G();
    ASSERT_EQ(Global("attribute"), -1) << "she has a spirit from the opening on";
    ASSERT_NE(SaveAt(2880, 4600, 96), nullptr);
    ASSERT_EQ(Saved(127), -1) << "saved without a spirit";
    const std::vector<CInstance*> placed = game.InstancesOf("NSitem_0_80");
    ASSERT_EQ(placed.size(), 1u);
    const double spiritX = Of(placed[0], "x"), spiritY = Of(placed[0], "y");
    TakeTheSpirit();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Global("attribute"), 0) << "the pick-up gave her no spirit";
    ASSERT_FALSE(game.InstancesOf("fairy").empty());

    // She falls; RETRY on the game-over screen (its menu answers from its
    // 142nd step) brings the save back in room 5.
    game.SetGlobal("hp", vsl::Real(0));
    ASSERT_TRUE(RunUntilRoom(4, 600)) << "she did not fall";
    for (int32_t i = 0; i < 900 && Room_Current() != kFirstStageRoom; ++i) {
        if (i % 14 < 7) game.HoldKey(kKeyConfirm, game.FrameCount(), game.FrameCount());
        ASSERT_TRUE(game.Frame());
    }
    ASSERT_EQ(Room_Current(), kFirstStageRoom) << "RETRY did not bring her back";
    Frames(60);
    EXPECT_EQ(Global("attribute"), -1) << "RETRY gives back the saved element";
    EXPECT_TRUE(game.InstancesOf("fairy").empty());
    const std::vector<CInstance*> again = game.InstancesOf("NSitem_0_80");
    ASSERT_EQ(again.size(), 1u) << "the spirit's pick-up is gone after RETRY";
    EXPECT_EQ(Of(again[0], "x"), spiritX);
    EXPECT_EQ(Of(again[0], "y"), spiritY);
    TakeTheSpirit();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Global("attribute"), 0) << "she cannot take the spirit again";

    // A new run of the program continues the slot with the wind spirit.
    harness.reset();
    harness.emplace();
    Load();
    ASSERT_TRUE(ContinueSlotZero(kFirstStageRoom));
    Frames(30);
    EXPECT_EQ(Global("attribute"), 0) << "a continued run starts with the wind spirit";
    EXPECT_FALSE(G().InstancesOf("fairy").empty());
    EXPECT_TRUE(G().RuntimeErrors().empty()) << G().RuntimeErrors().front();
}

// Every kept save of the recorded road from the second stage's first save
// point on was written with her spirit: entry 127, her element, is 0 or 1.
TEST(StageRoadSaves, EveryKeptSavePastTheFirstStageHoldsASpirit) {
    for (const RoadSegment& segment : kRoadSegments) {
        if (!segment.fromSave) continue;
        const std::string file = BaselineFolder() + "StageRoad/" + segment.name + ".sav";
        const std::string text = filestest::ReadAll(file);
        size_t at = 0;
        for (int32_t line = 0; line < 127 && at != std::string::npos; ++line)
            at = text.find('\n', at) == std::string::npos ? std::string::npos : text.find('\n', at) + 1;
        ASSERT_NE(at, std::string::npos) << file << " is cut short";
        const std::string line = text.substr(at, text.find_first_of("\r\n", at) - at);
        std::string element(Base64_DecodedLength(line.c_str()) + 1, '\0');
        Base64_Decode(line.c_str(), element.data(), element.size(), true);
        element.resize(std::strlen(element.c_str()));
        EXPECT_TRUE(element == "0" || element == "1") << file << ": entry 127 is '" << element << "'";
    }
}

} // namespace
