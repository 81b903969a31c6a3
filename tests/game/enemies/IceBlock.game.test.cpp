// The ice block NSenemy_0_009 on the inert heroine and the ice shards
// nivra_ice_kakera on the generated game: her fall and landing in the ice,
// the hold and its break, the presses that chip it, two blocks at once;
// the shards' drop, bounce and fade.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// Row 9 of the 32-pixel tiles: 9 x 32 = 288.
constexpr double kFloorTop = 288;

class IceBlock : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"audio_play_sound", "draw_sprite_ext"});
    }
    // The press counts start at 0, since a count of 1 is a fresh press and would chip the block; 2
    // stands for a button held down.
    void SetUp() override {
        EnemyTest::SetUp();
        if (HasFatalFailure()) return;
        game.LogInstances();
        for (const char* name : {"systembutton_left_count", "systembutton_right_count"})
            Put(n.input, name, 0);
    }
    // A block as its creators make it: on the heroine, in front of her
    // picture, held for 240 steps.
    CInstance* Freeze() {
        const ScriptValue id = B("instance_create_depth", {game.Get(n.player, "x"), game.Get(n.player, "y"),
                                                           Real(Of(n.vision, "depth") - 1), Real(obj_NSenemy_0_009)});
        CInstance* block = game.Find(game::scripts::IdOf(id));
        // ASSERT_NE can't be used in a function that returns a value, so the check is followed by
        // a return of its own.
        EXPECT_NE(block, nullptr);
        if (block == nullptr) return nullptr;
        // A negative m_tiles means that no terrain was made; the block then keeps the value it was
        // created with.
        if (m_tiles >= 0) Put(block, "collision_Tiles", m_tiles);
        // The count rises by 1 a step and the block breaks at 120, so -120 gives the 240 steps.
        Put(block, "ice_count", -120);
        return block;
    }
    // The objects created in the last frame, in order.
    std::vector<std::string> MadeLastFrame() {
        std::vector<std::string> out;
        // The frame counter has already moved on when a frame returns, so the records of that
        // frame carry the count minus 1.
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.frame == game.FrameCount() - 1) out.push_back(r.object);
        return out;
    }
    CInstance* Shard(double x, double y) {
        CInstance* shard = Spawn(obj_nivra_ice_kakera, x, y);
        if (m_tiles >= 0) Put(shard, "collision_Tiles", m_tiles);
        return shard;
    }
};

TEST_F(IceBlock, InMidAirSheFallsFasterBy03ToLandOnceWithAShakeAndASound) {
    Floor(9, 10);
    PlayerAt(320, 100);
    CInstance* block = Freeze();
    EXPECT_EQ(Of(n.gauge, "flash_effect"), 1) << "the screen flash at once";
    std::vector<int32_t> sounds;
    double y = 100, last = 0;
    int32_t landed = 0;
    for (int32_t step = 1; step <= 60; ++step) {
        // Reset before each frame, so that a 1 read afterwards is a request made in this very
        // step.
        Put(n.audio, "loop_audio_15", 0);
        game.Frame();
        if (Of(n.audio, "loop_audio_15") == 1) sounds.push_back(step);
        const double fall = Of(n.player, "y") - y;
        y = Of(n.player, "y");
        if (landed == 0 && Of(block, "glavity_C") == 0) {
            landed = step;
            EXPECT_EQ(Of(n.scroll, "vertical_shake"), 5);
        }
        // The landing step is left out, because the floor cuts its fall short. Before it the fall
        // grows by 0.3 a step up to 0.3 x 27 = 8.1; the first 27 steps add up to 113.4 of the 188
        // pixels to the floor, so the top speed is reached well above it.
        if (landed == 0) {
            EXPECT_NEAR(fall, 0.3 * std::min(step, 27), 1e-4) << "step " << step;
            last = fall;
        }
        EXPECT_EQ(Of(n.player, "stop"), 1);
        EXPECT_EQ(Of(n.player, "stop_count"), 0);
        EXPECT_EQ(Of(n.vision, "x"), Of(n.player, "x"));
        EXPECT_EQ(Of(n.vision, "y"), Of(n.player, "y") - 32);
        EXPECT_EQ(Of(block, "x"), Of(n.player, "x"));
        EXPECT_EQ(Of(block, "y"), Of(n.player, "y"));
    }
    EXPECT_GT(landed, 27) << "at 8.1 pixels a step before it";
    EXPECT_NEAR(last, 8.1, 1e-4);
    EXPECT_EQ(sounds, std::vector<int32_t>{landed}) << "only the first landing sounds";
    EXPECT_LT(y - 1, kFloorTop) << "her bottom row clear of the floor";
    // Together with the check before it this puts her y from 288 up to, but not including, 289.
    EXPECT_GE(y - 1, kFloorTop - 1);
    EXPECT_EQ(Of(block, "depth"), Of(n.vision, "depth") - 10);
}

TEST_F(IceBlock, BreaksInIts240thStepOrThe81stWithAPressEveryStep) {
    struct Case {
        bool press;
        int32_t breaks;
    };
    // Without presses the count goes from -120 to 120 in 240 steps. A press adds 2 more, so 80
    // steps bring it to -120 + 80 x 3 = 120. The last 2 of these come after the limit was tested
    // at 118, so the break falls in step 81.
    for (const Case& c : {Case{false, 240}, Case{true, 81}}) {
        SCOPED_TRACE(c.press);
        Floor(9, 10);
        PlayerAt(320, kFloorTop);
        CInstance* block = Freeze();
        // The id is kept because the block pointer must not be read once the instance is gone.
        const int32_t id = block->id;
        int32_t broke = 0;
        for (int32_t step = 1; step <= 250 && broke == 0; ++step) {
            Put(n.input, "systembutton_left_count", c.press ? 1 : 0);
            // Values the hold would overwrite with 1 and 0. They are planted before each step, so
            // finding them unchanged after the last one shows that the breaking step no longer
            // held her.
            Put(n.player, "stop", 0);
            Put(n.player, "stop_count", 5);
            game.instanceLog.clear();
            game.Frame();
            if (game.Find(id) == nullptr) broke = step;
        }
        EXPECT_EQ(broke, c.breaks);
        EXPECT_EQ(Of(n.player, "stop"), 0) << "the breaking step holds her no more";
        EXPECT_EQ(Of(n.player, "stop_count"), 5);
        // Shard, debris, shard, debris, shard, debris, debris; a press in
        // the breaking step still chips five more.
        std::vector<std::string> expected = {"nivra_ice_kakera", "stone_effect_ob", "nivra_ice_kakera",
                                             "stone_effect_ob",  "nivra_ice_kakera", "stone_effect_ob",
                                             "stone_effect_ob"};
        if (c.press) expected.insert(expected.end(), 5, "stone_effect_ob");
        EXPECT_EQ(MadeLastFrame(), expected);
        for (CInstance* shard : game.InstancesOf("nivra_ice_kakera")) {
            // Around 180, which is straight up when 0 is down: the shards leave within 20 degrees
            // of vertical.
            EXPECT_GE(Of(shard, "set_dir"), 160);
            EXPECT_LE(Of(shard, "set_dir"), 200);
            EXPECT_GE(Of(shard, "set_speed"), 2);
            EXPECT_LE(Of(shard, "set_speed"), 3);
            B("instance_destroy", {Real(shard->id), Real(0)});
        }
        // The button is let go and a frame run, so the next case doesn't start with this one's
        // press.
        Put(n.input, "systembutton_left_count", 0);
        game.Frame();
    }
}

TEST_F(IceBlock, LeftAndRightInOneStepChipTenPiecesWithTwoSoundsAndAddFour) {
    Floor(9, 10);
    PlayerAt(320, kFloorTop);
    CInstance* block = Freeze();
    game.Frame();
    const double count = Of(block, "ice_count");
    Put(n.input, "systembutton_left_count", 1);
    Put(n.input, "systembutton_right_count", 1);
    game.instanceLog.clear();
    game.calls.clear();
    game.Frame();
    // One for the step itself and 2 for each of the two presses.
    EXPECT_EQ(Of(block, "ice_count"), count + 1 + 4);
    EXPECT_EQ(MadeLastFrame(), std::vector<std::string>(10, "stone_effect_ob"));
    std::vector<double> kinds;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created) kinds.push_back(Of(game.Find(r.id), "cate"));
    // Each press makes three pieces of kind 0 and then two of kind 1, so the row of five appears
    // twice.
    EXPECT_EQ(kinds, (std::vector<double>{0, 0, 0, 1, 1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(55,10,0)",
                                                                   "audio_play_sound(55,10,0)"}));
    EXPECT_EQ(Of(block, "side_span"), 2) << "the right press last";
    const std::vector<std::string> drawn = Calls("draw_sprite_ext");
    ASSERT_EQ(drawn.size(), 1u);
    // The side_span of 2 shifts the picture only: it is drawn at 320 + 2 = 322.
    EXPECT_NE(drawn[0].find(",322,"), std::string::npos) << drawn[0];
    // Held down, neither counts again.
    Put(n.input, "systembutton_left_count", 2);
    Put(n.input, "systembutton_right_count", 2);
    game.instanceLog.clear();
    game.Frame();
    EXPECT_TRUE(MadeLastFrame().empty());
    EXPECT_EQ(Of(block, "side_span"), 0);
}

TEST_F(IceBlock, TwoBlocksRunIndependently) {
    Floor(9, 10);
    PlayerAt(320, 100);
    CInstance* first = Freeze();
    game.Frame();
    CInstance* second = Freeze();
    double y = Of(n.player, "y");
    for (int32_t step = 1; step <= 5; ++step) {
        game.Frame();
        // The first block is one step ahead, so in loop step 1 it adds 0.3 x 2 and the second 0.3
        // x 1, together 0.9 pixels. The loop is short enough to stay below the cap of 27 steps.
        EXPECT_NEAR(Of(n.player, "y") - y, 0.3 * (step + 1) + 0.3 * step, 1e-4) << "each adds its own fall";
        y = Of(n.player, "y");
    }
    // The first block has had the frame before the second was made as well: 1 + 5 steps against 5.
    EXPECT_EQ(Of(first, "ice_count"), -120 + 6);
    EXPECT_EQ(Of(second, "ice_count"), -120 + 5);
}

// A suite of its own for the shards, with the fixture's Floor and Shard helpers unchanged.
class IceShards : public IceBlock {};

TEST_F(IceShards, WithNothingSetOneDropsStraightAndALowLandingBouncesUpAt09To1425) {
    Floor(9, 10);
    CInstance* s = Shard(320, 276.5); // lands at under 1 pixel a step
    int32_t landed = 0;
    for (int32_t step = 1; step <= 20 && landed == 0; ++step) {
        game.Frame();
        EXPECT_EQ(Of(s, "x"), 320) << "no drift";
        if (Of(s, "landing_count") == 1) landed = step;
    }
    ASSERT_GT(landed, 0);
    // Negative is upwards. The bounce has a random part, so only its range can be checked.
    EXPECT_GE(Of(s, "gravity_C"), -1.425);
    EXPECT_LE(Of(s, "gravity_C"), -0.9);
    game.Frame();
    EXPECT_LT(Of(s, "y"), 277) << "on its way up";
}

TEST_F(IceShards, FadeInTwentyStepsAfterTheThirdLandingAndAreGoneInThe21st) {
    Floor(9, 10);
    CInstance* s = Shard(320, 270);
    const int32_t id = s->id;
    // The bound of 300 steps ends the loop if the third landing never comes; the assertion after
    // it then stops the test.
    for (int32_t step = 0; step < 300 && Of(s, "landing_count") < 3; ++step) {
        game.Frame();
        EXPECT_EQ(Of(s, "alpha"), 1);
    }
    ASSERT_EQ(Of(s, "landing_count"), 3);
    // After 20 steps alpha is 1 - 20 x 0.05 = 0, yet the shard still exists; it is removed in the
    // step after that. The drawn image_alpha gets a wider tolerance, enough for single-precision
    // rounding.
    for (int32_t k = 1; k <= 20; ++k) {
        game.Frame();
        EXPECT_NEAR(Of(s, "alpha"), 1 - 0.05 * k, 1e-9) << k;
        EXPECT_NEAR(Of(s, "image_alpha"), 1 - 0.05 * k, 1e-6) << k;
    }
    EXPECT_NE(game.Find(id), nullptr);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
}

TEST_F(IceShards, OneThatNeverLandsNeverFades) {
    CInstance* s = Shard(320, 100); // no terrain anywhere
    Put(s, "set_dir", 170);
    Put(s, "set_speed", 2);
    game.Frame();
    // With 0 pointing down, the vertical step is speed times cosine: 2 x cos 170 is about -1.97,
    // so y becomes about 98.03.
    EXPECT_NEAR(Of(s, "y"), 100 + 2 * std::cos(170 * 3.14159265358979 / 180), 1e-4) << "launched upwards";
    game.Frames(200);
    ASSERT_NE(game.Find(s->id), nullptr);
    EXPECT_EQ(Of(s, "alpha"), 1);
    EXPECT_EQ(Of(s, "landing_count"), 0);
}

} // namespace
