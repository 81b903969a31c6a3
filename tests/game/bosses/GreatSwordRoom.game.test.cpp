// The great swords of stage 3's room on the generated game: the four that
// the stage sets in the rock of cell "g", made at their points as the
// stage makes them, each stuck in the room's terrain in its first step.
#include <cmath>
#include <string>

#include "../stages/StagesFixture.h"
#include "game/system/scripts.h"

namespace {

using namespace stagetest;
using vsl::Real;

class GreatSwordRoom : public StageTest {
protected:
    // The stage controller runs: its cell walker makes the swords, and the
    // backdrop reads the settled cell off it.
    void Prepare() override {
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge",
                                 "story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage3Room, 235);
        // The inert camera's values that the room's objects read, the level's
        // solid kinds among them.
        for (const char* v :
             {"vertical_shake", "scroll_mode", "wall_mode", "v_scrollx", "map_on", "pause_shift"})
            game.Set(One("scroll"), v, Real(0));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
    }
};

TEST_F(GreatSwordRoom, TheFourSwordsOfCellGStickInTheRock) {
    // The stage makes them as the camera shows cell "g".
    ShowCell("g", 12, 12, 2, 4);
    game.Frames(3);
    struct Sword {
        double x, y, dir;
    };
    for (const Sword& s :
         {Sword{6608, 2984, -10}, Sword{6680, 3136, 185}, Sword{6744, 3000, 15}, Sword{6832, 3112, 170}}) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        CInstance* sword = nullptr;
        for (CInstance* i : game.InstancesOf("NSenemy_0_141"))
            if (Of(i, "start_x") == s.x && Of(i, "start_y") == s.y) sword = i;
        ASSERT_NE(sword, nullptr) << "made at its point";
        EXPECT_EQ(Of(sword, "installation_mode"), 1);
        EXPECT_EQ(Of(sword, "landing"), 1) << "stuck in the rock";
        EXPECT_EQ(Of(sword, "drop_mode"), 0) << "held while the gear rests";
        const double rad = Of(sword, "set_dir") * 3.14159265358979 / 180;
        EXPECT_NEAR(Of(sword, "set_dir"), s.dir, 1e-9);
        const double tipX = X(sword) + std::sin(rad) * 115, tipY = Y(sword) + std::cos(rad) * 115;
        const auto solid = [&](double x, double y) {
            return Num(game::RunScript(vsl_Script_TestCollision, sword, sword, Real(x), Real(y))) != 0;
        };
        EXPECT_FALSE(solid(tipX, tipY)) << "backed out of the rock";
        EXPECT_TRUE(solid(tipX + std::sin(rad) * 2, tipY + std::cos(rad) * 2)) << "within 2 px of it";
        CInstance* gear = game.Find(static_cast<int32_t>(Of(sword, "end_ob")));
        ASSERT_NE(gear, nullptr);
        EXPECT_EQ(Of(gear, "arrow_on"), 1);
        EXPECT_EQ(X(gear), s.x) << "the gear at the sword's start";
    }
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

} // namespace
