// The absorb sweep, the puffs, motes and smoke wisps, the pinned
// animation, the save-point mote and the effect drawer's queue.
#include "EffectFixture.h"

namespace {

using vsl::Real;

// Each test makes one effect instance, overrides its fields with Put, steps the game and compares
// the fields or the logged draw calls with numbers worked out by hand. The call log runs on across
// frames, so a test clears it just before the frame it wants to inspect. LifeOf counts the further
// frames until an instance is gone and steps the game as it does so, which is why it comes last.
// The drawer tests go through the game's own queueing script instead of setting fields.
class SweepsAndPuffs : public EffectTest {
protected:
    void PrepareEnemies() override { game.LogCalls({"draw_circle", "draw_set_colour", "draw_sprite_ext"}); }
};

TEST_F(SweepsAndPuffs, TheSweepIsHalfwayToHerChestAtHalfSizeAtCountFifteen) {
    PlayerAt(300, 232); // her chest at (300, 200)
    CInstance* sweep = Make(obj_mp_sweep_ob, 100, 100, -490);
    const int32_t id = sweep->id;
    // The first 14 steps run before the log is cleared, so the log holds the draws of the 15th
    // step alone. Half of 30 steps puts the sweep at ((100 + 300) / 2, (100 + 200) / 2) = (200,
    // 150).
    game.Frames(14);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(sweep, "count"), 15);
    EXPECT_NEAR(Of(sweep, "x"), 200, 1e-4);
    EXPECT_NEAR(Of(sweep, "y"), 150, 1e-4);
    const std::vector<std::string> circles = Calls("draw_circle");
    ASSERT_EQ(circles.size(), 11u) << "the head and ten trail discs";
    EXPECT_EQ(circles[0], "draw_circle(200,150,8,0)");
    // White by default, each older disc darker down to three quarters.
    std::vector<double> colours;
    // Colours are read in call order: one for the head, one for each of the ten discs and one to
    // restore white, 12 in all. Entry 10 is thus the oldest disc, at 255 x 0.75 = 191 in each
    // channel.
    for (const auto& call : game.calls)
        if (call.name == "draw_set_colour") colours.push_back(Num(call.args[0]));
    ASSERT_EQ(colours.size(), 12u);
    EXPECT_EQ(colours[0], 16777215);
    EXPECT_EQ(colours[10], 191 + 191 * 256 + 191 * 65536);
    EXPECT_EQ(colours[11], 16777215) << "left white";
    EXPECT_EQ(LifeOf(id, 30), 15) << "gone in its 30th step";
}

TEST_F(SweepsAndPuffs, ASmokeWispMadeToRiseRisesThirtySevenAndAHalfPixelsOverItsVisibleSteps) {
    CInstance* wisp = Make(obj_black_smoke_effect_ob, 300, 200, 100);
    const int32_t id = wisp->id;
    Put(wisp, "move_y", -0.5);
    game.Frames(10);
    EXPECT_NEAR(Of(wisp, "image_alpha"), 0.25, 1e-6) << "fullest at step 10";
    // With the first 10 this makes 75 steps at -0.5 each, hence the 37.5 pixels. The alpha is then
    // 0.25 x (1 - 0.975) = 0.00625, still just above zero, so the wisp has to survive this step
    // and end in the next.
    game.Frames(65);
    EXPECT_NEAR(Of(wisp, "y"), 200 - 37.5, 1e-4);
    EXPECT_NEAR(Of(wisp, "image_alpha"), 0.25 * (1 - 65 * 0.015), 1e-6);
    EXPECT_NEAR(Of(wisp, "image_xscale"), 0.955, 1e-6);
    EXPECT_EQ(Of(wisp, "image_blend"), 0);
    EXPECT_EQ(LifeOf(id, 5), 1) << "gone in step 76";
}

TEST_F(SweepsAndPuffs, APuffDriftsAlongItsDirectionAndAMoteFadesOutOverFortySteps) {
    CInstance* puff = Make(obj_move_effect_ob, 300, 100);
    Put(puff, "sprite_index", 159);
    Put(puff, "set_dir", 90);
    Put(puff, "set_speed", 3);
    CInstance* mote = Make(obj_dice_levelup_effect_ob, 300, 300);
    const int32_t moteId = mote->id;
    Put(mote, "set_speed", 2);
    game.Frames(2);
    // Paused(2) holds the game for two frames and then runs the one that ends the pause, so each
    // effect has advanced 3 steps, not 4: the puff by 3 x 3 = 9 to the right, the mote by 3 x 2 =
    // 6 upwards.
    Paused(2);
    EXPECT_NEAR(Of(puff, "x"), 309, 1e-4);
    EXPECT_NEAR(Of(puff, "y"), 100, 1e-4);
    EXPECT_NEAR(Of(mote, "image_alpha"), 1 - 3 * 0.025, 1e-6) << "held with the game";
    EXPECT_NEAR(Of(mote, "y"), 294, 1e-4);
    // Forty steps of 0.025 bring the alpha to zero and the 41st removes the mote; three of them
    // are already spent.
    EXPECT_EQ(LifeOf(moteId, 50), 41 - 3);
}

TEST_F(SweepsAndPuffs, APinnedAnimationKeepsItsPlaceOnTheScreen) {
    CInstance* pinned = Make(obj_gauge_down_ob, 100, 50);
    // The view moves after the instance is made, so the expected place is the new view corner plus
    // the old offset: 400 + 100 and 80 + 50.
    View(400, 80);
    game.Frame();
    EXPECT_EQ(Of(pinned, "x"), 500);
    EXPECT_EQ(Of(pinned, "y"), 130);
    const double sprite = Of(pinned, "sprite_index");
    // The + 1 counts the frame already run above. The expected life is worked out from the
    // sprite's own data, so it follows a change to the sprite.
    EXPECT_EQ(LifeOf(pinned->id, 40) + 1, ExpectedLife(SpriteFrames(sprite), SpriteSpeed(sprite), 0.5));
}

TEST_F(SweepsAndPuffs, ASaveMoteFadesInWhileItsBasePointRisesAndSwaysAroundIt) {
    CInstance* mote = Make(obj_save_particle, 300, 200);
    // A fixed starting phase makes the sway repeatable; the offsets of 1.05 and 0.70 below hold
    // for the first step from 0 only.
    Put(mote, "huwahuwa_round", 0);
    Put(mote, "image_alpha", 0);
    game.Frame();
    EXPECT_NEAR(Of(mote, "image_alpha"), 0.01, 1e-6);
    EXPECT_NEAR(Of(mote, "temp_y"), 197, 1e-9);
    EXPECT_NEAR(Of(mote, "x") - 300, 1.05, 0.01);
    EXPECT_NEAR(Of(mote, "y") - 197, 0.70, 0.01);
    TimeStopped(2);
    // Three more steps run here, two in the time stop and the one that ends it. The rise was 3 in
    // the first step and shrinks by 0.1 a step, so the base ends at 188.6.
    EXPECT_NEAR(Of(mote, "temp_y"), 197 - 2.9 - 2.8 - 2.7, 1e-6) << "the time stop does not hold it";
}

TEST_F(SweepsAndPuffs, TheDrawerPlaysAQueuedSpriteOncePerFrameAndDropsIt) {
    CInstance* drawer = Make(obj_effect_draw, 0, 0);
    const double sprite = 400, frames = SpriteFrames(sprite);
    const auto queue = [&](double x, double front) {
        // The second number sets the pace in percent: 100 moves the counter one image a frame,
        // while the 50 of the next test gives 1.5 after three frames.
        game::RunScript(vsl_Script_onetime_sprite, drawer, drawer, Real(sprite), Real(100), Real(x), Real(50),
                        Real(1), Real(1), Real(0), Real(16777215), Real(1), Real(front));
    };
    queue(10, 0);
    queue(20, 1); // beneath the first
    std::vector<std::string> drawn;
    // Images 0 to n take n + 1 frames, so the last two frames of the loop show that nothing more
    // is drawn.
    for (int32_t frame = 0; frame < frames + 3; ++frame) {
        game.calls.clear();
        game.Frame();
        // Each draw is noted as image@x. The x of 10 or 20 tells the two entries apart, and the
        // order within a frame tells which lies beneath.
        for (const auto& call : game.calls)
            if (call.name == "draw_sprite_ext")
                drawn.push_back(std::to_string(static_cast<int>(Num(call.args[1]))) + "@" +
                                std::to_string(static_cast<int>(Num(call.args[2]))));
    }
    std::vector<std::string> want;
    for (int32_t k = 0; k <= frames; ++k) {
        want.push_back(std::to_string(k) + "@20");
        want.push_back(std::to_string(k) + "@10");
    }
    EXPECT_EQ(drawn, want) << "frames 0 to n of an n-frame sprite, the front entry first";
    EXPECT_EQ(Of(drawer, "depth"), 5);
    EXPECT_EQ(Num(B("ds_list_size", {game.Get(drawer, "draw_listx")})), 0);
}

TEST_F(SweepsAndPuffs, ThePauseStopsTheDrawersCountersButNotItsDrawing) {
    CInstance* drawer = Make(obj_effect_draw, 0, 0);
    game::RunScript(vsl_Script_onetime_sprite, drawer, drawer, Real(400), Real(50), Real(10), Real(50),
                    Real(1), Real(1), Real(0), Real(16777215), Real(1), Real(0));
    game.Frames(3);
    // Hold with 1, 1, 0 starts the pause. The counter stands at 3 x 0.5 = 1.5 by then and must
    // read the same after four held frames.
    Hold(n.input, 1, 1, 0);
    game.Frames(4);
    EXPECT_EQ(Num(B("ds_list_find_value", {game.Get(drawer, "draw_listc"), Real(0)})), 1.5);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Calls("draw_sprite_ext").size(), 1u);
}

} // namespace
