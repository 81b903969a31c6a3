// Enemy 092, the aiming flier of stage 2: asleep until seen, its trail
// growing in, one shot in each firing phase at its 40th step, and its aim
// held on the side it faces (EnemyFixture.h).
#include <cmath>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// Drives the flier by writing its attack flag and counter, so a test reaches a firing step without
// waiting for the whole cycle. Its shots are inert and keep the direction and place they were
// given, which is how the aim is read. The trail is read from the logged sprite draws, told apart
// from the body by their tint. The tests that need it awake run a frame in view before they set up
// an attack.
class AimingFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        for (const char* held : {"NSenemy_0_093", "total_effect_ob"})
            game.Inert(held);
        game.LogCalls({"draw_sprite_ext"});
    }

public:
    // Firing from now on: its 40th firing step comes in `in` frames.
    void Firing(CInstance* f, int32_t in) {
        // With in = 39 the counter starts at 1, stands at 39 after 38 frames and reaches 40 in the
        // 39th.
        Put(f, "attack", 1);
        Put(f, "attack_count", 40 - in);
    }
};

TEST_F(AimingFlier, NeverInViewItNeitherMovesNorCountsNorRecords) {
    PlayerAt(320, 300);
    // x 900 lies beyond the right edge of the 640 pixel view.
    CInstance* f = Spawn(obj_NSenemy_0_092, 900, 100);
    const double count = Of(f, "attack_count");
    game.Frames(60);
    EXPECT_EQ(Of(f, "x"), 900);
    EXPECT_EQ(Of(f, "y"), 100);
    EXPECT_EQ(Of(f, "attack_count"), count);
    // A length of 1 means that no past position was added to the trail.
    EXPECT_EQ(game::ArrayLength(game.Get(f, "afterarray_index")), 1);
    EXPECT_EQ(Of(f, "depth"), 0) << "the frame's depth still holds";
}

TEST_F(AimingFlier, ItsTrailImagesAppearAfter4And8And12ActiveStepsSeenOneStepLater) {
    PlayerAt(320, 300);
    CInstance* f = Spawn(obj_NSenemy_0_092, 300, 150);
    // A count this far below zero keeps the firing phase away for all 14 steps.
    Put(f, "attack_count", -1000);
    for (int32_t step = 1; step <= 14; ++step) {
        // Noting the log's length marks where this frame's calls begin, without clearing the log.
        const size_t calls = game.calls.size();
        game.Frame();
        int32_t tinted = 0, visible = 0;
        for (size_t i = calls; i < game.calls.size(); ++i) {
            const GameHarness::BuiltinCall& c = game.calls[i];
            if (c.name != "draw_sprite_ext" || Num(c.args[7]) != 255 + 11 * 256 + 161 * 65536) continue;
            ++tinted;
            // An image that has just appeared is drawn at scale 0, so it counts as tinted but not
            // yet as visible.
            visible += Num(c.args[4]) != 0 ? 1 : 0;
        }
        // Each comparison adds 0 or 1. At step 8 two images are tinted but one is visible; at step
        // 9 both are.
        EXPECT_EQ(tinted, (step >= 4) + (step >= 8) + (step >= 12)) << step;
        EXPECT_EQ(visible, (step >= 5) + (step >= 9) + (step >= 13)) << step;
    }
}

TEST_F(AimingFlier, OneShotAtThe40thFiringStepWithTheFrameTurningTo1AndTheHoverBackAfter90) {
    PlayerAt(320, 300);
    CInstance* f = Spawn(obj_NSenemy_0_092, 200, 150);
    game.Frame();
    Firing(f, 39);
    game.Frames(38);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_093").empty());
    EXPECT_EQ(Of(f, "image_index"), 0);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("NSenemy_0_093").size(), 1u);
    EXPECT_EQ(Of(f, "image_index"), 1);
    EXPECT_EQ(Of(f, "sprite_index"), 644);
    // 40 + 50 = 90, the step that ends the firing phase, so the count of shots covers the rest of
    // the phase as well.
    game.Frames(50);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_093").size(), 1u) << "one a phase";
    EXPECT_EQ(Of(f, "attack"), 0);
    EXPECT_LE(Of(f, "attack_count"), 0);
}

TEST_F(AimingFlier, TheAimIsHeldBetweenLevelAnd60DegreesBelowOnTheFacingSide) {
    // The flier at (300, 150); the aim point is 32 above the heroine's origin.
    const struct {
        double facing, px, py, aim;
    } kCases[] = {
        {-1, 500, 150 + 32, 90}, {1, 100, 150 + 32, 270}, // level
        {-1, 500, 100, 90},      {1, 100, 100, 270},      // above
        {-1, 310, 400, 30},      {1, 290, 400, 330},      // steep
        {-1, 300, 400, 90},      {1, 300, 400, 330},      // straight below: 360
    };
    // Facing -1 is to the right and allows 30 to 90, facing 1 is to the left and allows 270 to
    // 330. Straight below counts as 360, not 0: that is above both ranges, so it is cut to 90 on
    // the right and 330 on the left.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.px);
        PlayerAt(c.px, c.py);
        CInstance* f = Spawn(obj_NSenemy_0_092, 300, 150);
        game.Frame();
        Put(f, "image_xscale", c.facing);
        Put(f, "attack", 1);
        Put(f, "attack_count", 39);
        // The hover's base and both phases are pinned, or the flier would have drifted and the
        // angles would differ from case to case.
        Put(f, "temp_x", 300);
        Put(f, "temp_y", 150);
        Put(f, "huwahuwa_round", 0);
        Put(f, "huwahuwa_round2", 0);
        game.Frame(); // places it on (300 + 0, 150 + 10)
        // The hover moved it 10 down, so it is put back on the exact point the expected angles are
        // worked out from.
        Put(f, "x", 300);
        Put(f, "y", 150);
        Put(f, "attack_count", 39);
        // A shot fired in the frame above would be counted with the one under test.
        for (CInstance* s : game.InstancesOf("NSenemy_0_093"))
            B("instance_destroy", {Real(s->id)});
        game.Frame();
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_093");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(Of(shots[0], "set_dir"), c.aim, 1e-3);
        // The shot starts 16 pixels ahead on the side faced: 316 when facing right, 284 when
        // facing left.
        EXPECT_EQ(Of(shots[0], "x"), 300 - 16 * c.facing);
        B("instance_destroy", {Real(shots[0]->id)});
        B("instance_destroy", {Real(f->id)});
    }
}

} // namespace
