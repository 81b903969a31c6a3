// The heroine's picture, its state and Step: the pose tables at work, the
// chain of the fall pose while she is stunned, the surfaces freed at room
// end, the pause and the skill stop, her place on the player, the hit shake,
// the after-images and the one pose sound.
#include <cmath>

#include "VisionFixture.h"

namespace {

using PlayerVision = VisionTest;

// The values before the first VisionStep() are those she is created with; the step then copies the
// pose asked for in sprite_anim to sprite_index and takes its loop, end point and speed from the
// tables. Two-dimensional tables are read through one index, row * ARRAY_INDEX_ROW_STRIDE +
// column.
TEST_F(PlayerVision, TheFirstStepSwitchesToTheStandingPoseAndLoopsIt) {
    EXPECT_EQ(V("anim"), 51);
    EXPECT_EQ(V("sprite_anim"), 10);
    EXPECT_EQ(V("attack_anim"), 28);
    EXPECT_EQ(V("animloop", 28 * ARRAY_INDEX_ROW_STRIDE), 47) << "the sword block ends at row 28";
    EXPECT_EQ(V("animloop", 42 * ARRAY_INDEX_ROW_STRIDE), 224);
    VisionStep();
    EXPECT_EQ(V("sprite_index"), 10);
    EXPECT_EQ(V("animbool"), 1);
    EXPECT_EQ(V("anim_point"), 17);
    EXPECT_EQ(V("anim_speed"), 15);
    // One step adds the pose's speed of 15 to a count in sixtieths of a frame: 15 / 60 = 0.25.
    EXPECT_DOUBLE_EQ(V("image_index"), 0.25);
    // Three surfaces of their sizes.
    EXPECT_EQ(Num(B("surface_get_width", {game.Get(vision, "outline_surf")})), 128);
    for (const char* surface : {"player_surface", "player_surface1"})
        EXPECT_EQ(Num(B("surface_get_width", {game.Get(vision, surface)})), 256) << surface;
}

TEST_F(PlayerVision, AKeptFrameSurvivesOnePoseChangeOnly) {
    VisionStep();
    PutV("image_index", 5);
    // Has to agree with image_index, since the frame is worked out from this count: 300 / 60 = 5.
    PutV("anim_count", 300);
    PutV("anim_frame_con", 1);
    PutV("sprite_anim", 12);
    VisionStep();
    EXPECT_EQ(V("sprite_index"), 12);
    // The change of pose keeps the 300 and adds 15, giving 5.25. It also uses up the keep flag, so
    // the next change starts from 0 again.
    EXPECT_DOUBLE_EQ(V("image_index"), 315.0 / 60) << "kept, then advanced at the pose's speed";
    EXPECT_EQ(V("anim_frame_con"), 0);
    PutV("sprite_anim", 10);
    VisionStep();
    EXPECT_DOUBLE_EQ(V("image_index"), 0.25) << "without the keep flag the pose restarts";
}

// Row 4, column 1 of animchan names the pose that follows the fall. It is rewritten in both
// directions, so it goes back to 51 in the first step after the stun ends.
TEST_F(PlayerVision, TheFallPoseLeadsToTheStunPoseWhileSheIsStunned) {
    EXPECT_EQ(V("animchan", 4 * ARRAY_INDEX_ROW_STRIDE + 1), 51) << "made before her: her stun reads 0";
    Put("stun", 1);
    VisionStep();
    EXPECT_EQ(V("animchan", 4 * ARRAY_INDEX_ROW_STRIDE + 1), 222);
    EXPECT_EQ(V("stun_count"), 1);
    Put("stun", 0);
    VisionStep();
    EXPECT_EQ(V("animchan", 4 * ARRAY_INDEX_ROW_STRIDE + 1), 51);
}

TEST_F(PlayerVision, RoomEndFreesTheSurfacesThatStillExist) {
    // With one of the three surfaces already gone, the handler must free just the other two. The
    // log is cleared next so that this call is not counted among them.
    B("surface_free", {game.Get(vision, "player_surface")});
    game.calls.clear();
    Guarded([&] {
        vsl_Object_player_vision_Other_5(vision, vision);
        return 0;
    });
    EXPECT_EQ(Drawn("surface_free").size(), 2u);
    for (const char* surface : {"outline_surf", "player_surface", "player_surface1"})
        EXPECT_FALSE(vsl::Truthy(B("surface_exists", {game.Get(vision, surface)}))) << surface;
    // Drawn afterwards, she makes them again.
    VisionDraw();
    for (const char* surface : {"player_surface", "player_surface1"})
        EXPECT_TRUE(vsl::Truthy(B("surface_exists", {game.Get(vision, surface)}))) << surface;
}

// A step that runs raises count and places her on the player, so x is set to -1 before each case
// as a mark that survives only if she is held. Running and animating are separate: with doll 9 she
// is placed, but her picture stands still at speed 0.
TEST_F(PlayerVision, ThePauseHoldsHerUnlessHerHitStopOrSkillStopRuns) {
    struct Case {
        const char* what;
        double hitStop, skillStop, dolls;
        bool runs;
        double speed;
    } cases[] = {
        {"plain pause", 0, 0, 0, false, 0},     {"hit stop", 1, 0, 0, true, 1},
        {"skill stop, doll 9", 0, 1, 9, true, 0}, {"skill stop, doll 10", 0, 1, 10, false, 0},
    };
    game.Set(input, "pause", vsl::Real(1));
    for (const Case& c : cases) {
        Put("damage_hit_stop", c.hitStop);
        Put("skill_stop", c.skillStop);
        Put("scape_doll_count", c.dolls);
        PutV("x", -1);
        const double count = V("count");
        VisionStep();
        EXPECT_EQ(V("count"), c.runs ? count + 1 : count) << c.what;
        EXPECT_EQ(V("x") != -1, c.runs) << c.what;
        EXPECT_EQ(V("image_speed"), c.speed) << c.what;
    }
}

// Both her own stop and the player's are set. The step that finds the player's count at 2 clears
// both flags and the count and restores the speed, but leaves her position to a later step.
TEST_F(PlayerVision, TheFrozenLookHoldsHerUntilThePlayersCountReachesTwo) {
    VisionStep();
    PutV("stop", 1);
    Put("stop", 1);
    Put("stop_count", 1);
    PutV("x", -1);
    VisionStep();
    EXPECT_EQ(V("image_speed"), 0);
    EXPECT_EQ(V("x"), -1);
    Put("stop_count", 2);
    VisionStep();
    EXPECT_EQ(V("stop"), 0);
    EXPECT_EQ(Of("stop"), 0);
    EXPECT_EQ(Of("stop_count"), 0);
    EXPECT_EQ(V("image_speed"), 1);
    EXPECT_EQ(V("x"), -1) << "not placed in the step that ends it";
}

TEST_F(PlayerVision, TheSpeedOverrideRunsUntilThePlayerBringsItBackToOne) {
    PutV("ex_image_speed", 3);
    VisionStep();
    EXPECT_EQ(V("image_speed"), 3);
    EXPECT_EQ(V("ex_image_speed_on"), 1);
    PutV("ex_image_speed", 1);
    VisionStep();
    EXPECT_EQ(V("image_speed"), 1);
    EXPECT_EQ(V("ex_image_speed_on"), 0);
}

TEST_F(PlayerVision, SheHoversOnThePlayerAndFollowsHerFacing) {
    Put("player_dir", -1);
    VisionStep();
    // The offset is rounded to three decimals, hence the wider tolerance than for y.
    EXPECT_NEAR(V("x"), 200 - 2.613, 0.001);
    EXPECT_NEAR(V("y"), kFloorY - 31, 1e-9);
    EXPECT_EQ(V("image_xscale"), -1);
}

TEST_F(PlayerVision, AHitShakeFlipsEverySecondStepAndDiesOut) {
    VisionStep();
    PutV("dmage_shockwave", 4);
    std::vector<double> seen;
    for (int32_t s = 0; s < 34; ++s) {
        VisionStep();
        seen.push_back(V("dmage_shockwave"));
    }
    // Each flip multiplies the shake by -0.8 and holds it for two steps: 4, then -3.2, then 2.56.
    const double expected[] = {-3.2, -3.2, 2.56, 2.56, -2.048, -2.048};
    for (int32_t s = 0; s < 6; ++s)
        EXPECT_NEAR(seen[s], expected[s], 1e-9) << "step " << s;
    // Flip n first shows at index 2(n - 1), so index 30 is the 16th, about 0.113. The 17th would
    // be about 0.090 but is set to 0, so the cut-off lies between the two.
    EXPECT_NEAR(std::fabs(seen[30]), 4 * std::pow(0.8, 16), 1e-9) << "16th flip";
    EXPECT_EQ(seen[32], 0) << "the 17th flip ends it";
    EXPECT_EQ(seen[33], 0);
}

TEST_F(PlayerVision, AnAfterImageEveryFifteenStepsWhileTheSpiritIsThere) {
    for (double element : {0.0, 1.0, -1.0}) {
        game.SetGlobal("attribute", vsl::Real(element));
        const size_t before = game.InstancesOf("after_effect_ob").size();
        // Restarted for each element, so that 30 steps make two full rounds of 15 whatever the
        // round before left.
        PutV("zanzou_count", 0);
        for (int32_t s = 0; s < 30; ++s)
            VisionStep();
        const size_t made = game.InstancesOf("after_effect_ob").size() - before;
        EXPECT_EQ(made, element < 0 ? 0u : 2u) << element;
        if (element < 0) {
            EXPECT_EQ(V("zanzou_count"), 0);
        }
    }
    // Attribute -1 made none, so this one comes from the round with attribute 1. Its depth is 20
    // greater than hers, which puts it behind her.
    CInstance* last = game.InstancesOf("after_effect_ob").back();
    EXPECT_EQ(Num(game.Get(last, "depth")), V("depth") + 20);
    EXPECT_EQ(Num(game.Get(last, "sprite_index")), V("sprite_index"));
}

TEST_F(PlayerVision, TheLandingPoseSoundsOnceAtItsSixteenthFrame) {
    VisionStep();
    PutV("sprite_anim", 39);
    PutV("anim_count", 0);
    int32_t sounds = 0;
    double soundFrame = -1;
    for (int32_t s = 0; s < 80; ++s) {
        // Cleared before each step, so that a recorded call belongs to the step just run and its
        // frame can be read at once.
        game.calls.clear();
        VisionStep();
        for (const std::vector<double>& call : Drawn("audio_play_sound"))
            if (call[0] == 60) {
                ++sounds;
                soundFrame = V("image_index");
            }
    }
    EXPECT_EQ(sounds, 1);
    // The frame index advances by fractions, so the frame that sounds is compared after rounding.
    EXPECT_EQ(std::round(soundFrame), 16);
}

} // namespace
