// Debris and drifting sprites: the debris piece's 100 steps of flight and
// its rewind in the time stop; the ice shard's fall and the mist's fade;
// the shrinking square and the tinted ring; the stone rubble's kinds.
#include "EffectFixture.h"

namespace {

using vsl::Real;

class DebrisAndDrifting : public EffectTest {
protected:
    void PrepareEnemies() override { game.LogCalls({"draw_rectangle", "draw_sprite_ext", "shader_set"}); }
};

TEST_F(DebrisAndDrifting, ADebrisPieceFliesAHundredStepsAndGoesInTheNext) {
    CInstance* piece = Make(obj_hahen_ob, 320, 100);
    const int32_t id = piece->id;
    const double vx = Of(piece, "velocity_X");
    EXPECT_GE(vx, -1.3);
    EXPECT_LT(vx, 1.3);
    game.Frames(100);
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(Of(piece, "count"), 100);
    EXPECT_NEAR(Of(piece, "x"), 320 + 100 * vx, 1e-3);
    EXPECT_TRUE(game.calls.empty()) << "it draws nothing";
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

TEST_F(DebrisAndDrifting, ARecordingPieceWaitsAsLongAsItLayStillThenRewindsToItsStart) {
    CInstance* flag = n.gauge; // any instance can hold the shared flag
    Put(flag, "ivent_end", 0);
    CInstance* piece = Make(obj_hahen_ob, 320, 100);
    const int32_t id = piece->id;
    Put(piece, "reverse", 1);
    Put(piece, "parent_ob", flag->id);
    game.Frames(100 + 12);
    EXPECT_EQ(Of(piece, "end_count"), 12);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(piece, "x_array")})), 100);
    // The time stop: nothing until her counter reaches 40.
    Put(n.player, "pause_ivent_count", 39);
    Hold(n.player, 1, 1, 0);
    game.Frame();
    Hold(n.player, 1, 0, 0);
    game.Frames(5);
    EXPECT_EQ(Of(piece, "end_count"), 12);
    Put(n.player, "pause_ivent_count", 40);
    game.Frames(12);
    EXPECT_EQ(Of(piece, "end_count"), 0);
    EXPECT_EQ(Of(piece, "count"), 100);
    game.Frames(100);
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(Of(piece, "x"), 320);
    EXPECT_EQ(Of(piece, "y"), 100);
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

TEST_F(DebrisAndDrifting, AnIceShardFallsFasterUpToEightAndGoesBelowTheView) {
    CInstance* shard = Make(obj_nivra_ice_hahen_ob, 300, -500);
    const double frame = Of(shard, "image_index");
    EXPECT_TRUE(frame == 0 || frame == 1 || frame == 2 || frame == 3 || frame == 4) << frame;
    std::vector<double> fallen;
    for (int32_t step = 1; step <= 45; ++step) {
        game.Frame();
        fallen.push_back(Of(shard, "y") + 500);
    }
    EXPECT_NEAR(fallen[0], 0.2, 1e-4);
    EXPECT_NEAR(fallen[1], 0.6, 1e-4);
    EXPECT_NEAR(fallen[2], 1.2, 1e-4);
    EXPECT_NEAR(Of(shard, "gravity_C"), 8.0, 1e-6) << "7.8 + 0.2, then no more";
    EXPECT_NEAR(fallen[44] - fallen[43], 8.0, 1e-4);
    EXPECT_EQ(Of(shard, "image_index"), frame);
    // One made below the view's bottom edge goes in its first step.
    CInstance* low = Make(obj_nivra_ice_hahen_ob, 300, 361);
    EXPECT_EQ(LifeOf(low->id, 5), 1);
}

TEST_F(DebrisAndDrifting, TheDriftingSpritesFreezeInAPauseAndInTheTimeStop) {
    CInstance* mist = Make(obj_nivra_mist_effect, 300, 200);
    Put(mist, "image_alpha", 0.5);
    CInstance* puff = Make(obj_kestra_after_mist, 300, 200, 100);
    Put(puff, "x_ran", 1);
    Put(puff, "depth_mode", 1);
    const int32_t mistId = mist->id;
    game.Frames(2);
    Paused(3);      // the resume step advances
    TimeStopped(3); // so does this one
    game.Frames(6);
    EXPECT_NEAR(Of(mist, "image_alpha"), 0.5 - 10 * 0.02, 1e-5);
    EXPECT_EQ(Of(puff, "depth"), 110);
    EXPECT_NEAR(Of(puff, "x"), 310, 1e-4);
    // Fifteen more: the 25th advancing step takes the alpha to 0.
    EXPECT_EQ(LifeOf(mistId, 30), 15);
}

TEST_F(DebrisAndDrifting, TheStarsSinkWhileTheyPlayOnce) {
    struct Case {
        int32_t object;
        double speed, sink;
    };
    for (const Case c : {Case{obj_kestra_after_star, -1, 0.2}, Case{obj_nivra_star_effect, 2, 2}}) {
        CInstance* star = Make(c.object, 300, 100);
        if (c.speed > 0) Put(star, "move_speed", c.speed);
        const double sprite = Of(star, "sprite_index");
        const int32_t life = ExpectedLife(SpriteFrames(sprite), SpriteSpeed(sprite), 0.5);
        game.Frames(life - 1);
        EXPECT_NEAR(Of(star, "y"), 100 + (life - 1) * c.sink, 1e-3);
        EXPECT_EQ(LifeOf(star->id, 5), 1);
    }
}

TEST_F(DebrisAndDrifting, ASquareMovesAFifthOfItsVelocityAndShrinksAwayInTwentyOneSteps) {
    CInstance* square = Make(obj_particle_straight, 100, 200);
    const int32_t id = square->id;
    Put(square, "x_velo", 10);
    Put(square, "y_velo", -5);
    std::string last;
    int32_t life = 0;
    for (int32_t step = 1; step <= 30 && Alive(id); ++step) {
        if (step == 3) Hold(n.input, 1, 1, 0); // it takes no notice of a pause
        game.calls.clear();
        game.Frame();
        life = step;
        const std::vector<std::string> drawn = Calls("draw_rectangle");
        if (!drawn.empty()) last = drawn.back();
    }
    EXPECT_EQ(life, 21);
    EXPECT_EQ(last.rfind("draw_rectangle(140,180,140", 0), 0u) << last;
}

TEST_F(DebrisAndDrifting, TheTintedRingIsDrawnInItsOwnColourFromTheNextDrawOn) {
    CInstance* ring = Make(obj_white_ring, 300, 200);
    Put(ring, "image_alpha", 0.25);
    Put(ring, "color", 255);
    game.calls.clear();
    game.Frame();
    ASSERT_EQ(Calls("draw_sprite_ext").size(), 1u);
    const auto& call = game.calls.back();
    EXPECT_EQ(Num(call.args[7]), 255);
    EXPECT_EQ(Num(call.args[8]), 1);
    EXPECT_EQ(Of(ring, "image_blend"), 16777215);
    const double sprite = Of(ring, "sprite_index");
    EXPECT_EQ(LifeOf(ring->id, 50) + 1, ExpectedLife(SpriteFrames(sprite), SpriteSpeed(sprite), 0.5));
}

TEST_F(DebrisAndDrifting, StoneRubbleByKind) {
    Floor(9, 10); // solid from y 288 down
    // A crumb fades out in 20 steps.
    CInstance* crumb = Spawn(obj_stone_effect_ob, 100, 100);
    EXPECT_EQ(LifeOf(crumb->id, 30), 20);
    // A rock bounces once at half its speed and breaks at its second touch.
    CInstance* rock = Spawn(obj_stone_effect_ob, 200, 285);
    const int32_t id = rock->id;
    Put(rock, "cate", 2);
    Put(rock, "first_on", 1);
    Put(rock, "gravity_C", 4);
    game.Frame();
    EXPECT_NEAR(Of(rock, "gravity_C"), -2.05, 1e-9);
    EXPECT_NEAR(Of(rock, "y"), 285, 1e-4) << "the vertical move undone";
    EXPECT_EQ(Of(rock, "life"), 1);
    EXPECT_EQ(Of(rock, "image_index"), 2);
    EXPECT_GT(LifeOf(id, 100), 0) << "its second touch";
    // A thrown stone passes up through a solid and tests only while falling.
    CInstance* thrown = Spawn(obj_stone_effect_ob, 300, 300);
    Put(thrown, "cate", 3);
    Put(thrown, "gravity_C", -2);
    game.Frame();
    EXPECT_NEAR(Of(thrown, "y"), 298, 1e-4);
    EXPECT_NEAR(Of(thrown, "gravity_C"), -1.9, 1e-9);
    // Its speed is back at 0 in its 20th step; it then falls until the
    // point 8 pixels above it is in the ground (y 296), in its 39th.
    EXPECT_EQ(LifeOf(thrown->id, 60), 38);
}

} // namespace
