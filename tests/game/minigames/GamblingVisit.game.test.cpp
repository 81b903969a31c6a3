// A whole visit to the dice table on the generated game, in stage 1's room
// at the counter's host, from recorded input: the heroine walks up, the
// host's invitation is closed, play is chosen, the heroine is walked to the
// counter and hears the first explanation, 10 is staked on small and 20 on
// big, Shift with 1, 2, 2 forces the throw in debug mode, the result is
// closed after its count and the table left; the host walks her back. The
// creation and destruction log is kept as a baseline (gambling_visit.txt)
// and the result screen as a coarse golden frame (gambling_result.golden).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../stages/StagesFixture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

constexpr int32_t kZ = 'Z', kX = 'X', kLeftKey = 37, kRightKey = 39, kUpKey = 38, kShiftKey = 16;

std::string Beside(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/minigames/" + name;
}


class GamblingVisit : public StageTest {
protected:
    void Prepare() override {
        // The stage's enemies and pick-ups stand still; the camera, the
        // status display and the heroine run as in play.
        for (const char* held : {"story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
        for (const char* kind : kStage1Still)
            game.Inert(kind);
        game.LogInstances();
        game.DrawPixels();
    }
    void SetUp() override {
        StageTest::SetUp();
        // The English texts, as the boot screen loads them.
        game.SetGlobal("language", Real(1));
        for (CInstance* boot : game.InstancesOf("on_game"))
            vsl::CallScript(vsl_Script_load_text, boot, boot);
        game.FollowViews(true);
        EnterStill(kStage1Room, 222);
        Slot(228, Text("1"));
        game.SetGlobal("debugmode", Real(1));
        game.SetGlobal("gold", Real(1000));
        host = One("ex_mentor02");
        At(X(host) + 150, 3584);
        game.Set(One("player_vision"), "x", Real(X(host) + 150));
        game.Set(One("player_vision"), "y", Real(3584));
    }
    CInstance* host = nullptr;
};

// The visit's keys, recorded: {frame from the start, frames held, key}.
struct RecordedKey {
    int32_t frame, frames, key;
};
constexpr RecordedKey kVisitKeys[] = {
    {0, 12, kLeftKey},     // walk up to the host
    {58, 1, kZ},           // the invitation "#s23", to its end
    {74, 1, kZ},
    {97, 1, kRightKey},    // play
    {99, 1, kZ},
    {232, 1, kZ},          // the first explanation "#s25", to its end
    {248, 1, kZ},
    {270, 1, kZ},          // the stake dialog on small
    {282, 1, kZ},          // 10 on small
    {294, 63, kRightKey},  // glide to big
    {358, 1, kZ},
    {370, 1, kUpKey},      // 20
    {372, 1, kZ},          // 20 on big
    {384, 8, kShiftKey},   // Shift with 1, 2, 2
    {385, 1, '1'},
    {387, 1, '2'},
    {389, 1, '2'},
    {394, 16, kRightKey},  // glide to the throw area
    {411, 1, kZ},          // throw
    {923, 1, kZ},          // close the result
    {966, 11, kLeftKey},   // glide to the exit area
    {978, 1, kZ},          // back to the menu
    {1021, 1, kX},         // leave
};
constexpr int32_t kVisitFrames = 1094;

TEST_F(GamblingVisit, AThrowFromTheInvitationToTheWalkAway) {
    game.instanceLog.clear();
    const int32_t start = game.FrameCount();
    for (const RecordedKey& k : kVisitKeys)
        game.HoldKey(k.key, start + k.frame, start + k.frame + k.frames - 1);
    double goldAtThrow = -1;
    std::string picture;
    for (int32_t frame = 0; frame < kVisitFrames; ++frame) {
        game.Frame();
        const std::vector<CInstance*> tables = game.InstancesOf("gambling");
        if (tables.empty()) continue;
        if (Of(tables[0], "gambling_temp") == 3 && Of(tables[0], "gambling_count_D") == 1)
            goldAtThrow = Num(game.GetGlobal("gold"));
        if (Of(tables[0], "gambling_temp") == 3 && Of(tables[0], "result_total_count") == 320 && picture.empty())
            picture = CellPicture(game.CaptureFrame());
    }
    EXPECT_TRUE(game.RuntimeErrors().empty());
    // The input manager's own debug keys add gold while 2 is held; the
    // table's result is what the throw changed.
    ASSERT_GT(goldAtThrow, 0) << "the throw ran";
    EXPECT_EQ(Num(game.GetGlobal("gold")), goldAtThrow - 10) << "10 won on small, 20 lost on big";
    EXPECT_EQ(gametest::TextOf(game.Get(host, "dice_history_array", 0)), "011");
    EXPECT_TRUE(game.InstancesOf("gambling").empty());
    EXPECT_TRUE(game.InstancesOf("gambling_button_ob").empty());
    EXPECT_EQ(Of(Input(), "ignore_A"), 0) << "the host walked her back and gave the control back";
    EXPECT_TRUE(Music("bgm01"));
    std::string log;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        char line[160];
        std::snprintf(line, sizeof line, "%d %s %s %g %g %g\n", r.frame - start, r.created ? "create" : "destroy",
                      r.object.c_str(), r.x, r.y, r.depth);
        log += line;
    }
    ExpectBaselineFile(Beside("gambling_visit.txt"), log,
                       "frame from the visit's first step, created or destroyed, object, x, y, depth");
    ASSERT_FALSE(picture.empty()) << "the result screen was shown";
    ExpectBaselineFile(Beside("gambling_result.golden"), picture,
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

} // namespace
