// The helix-firing flier NSenemy_0_158 on the generated game: a burst of
// exactly 300 steps with 50 volleys of two straight shots and 9 orbiting
// pairs (both held inert), its two sounds once as it braces and a sound
// request with every volley; the first two volleys' heights, depths and
// tints; and its hover steering to the station beside her.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// Drives one flier through its burst and its hover, with both of its shot types held inert so that
// they stay as they were made. Two tests start from Bursting, which sets the attack state by hand,
// and count their steps from there; the hover test spawns its own flier and sets no attack.
// Volleys are read from the instance log, sounds from the call log and from a flag on the audio
// object.
class HelixFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("NSenemy_0_158a");
        game.Inert("NSenemy_0_158b");
    }
    // A flier in the view, its burst starting in the next step.
    CInstance* Bursting() {
        CInstance* e = Spawn(obj_NSenemy_0_158, 320, 150);
        PlayerAt(480, 200);
        // A set attack with a zero count makes the next frame step 1 of the burst, which the step
        // numbers in the tests rest on. She stands at 480, right of the flier at 320, yet its
        // shots are expected on its left: the burst does not turn it to her.
        Put(e, "attack", 1);
        Put(e, "attack_count", 0);
        return e;
    }
};

TEST_F(HelixFlier, ABurstLasts300StepsWithFiftyVolleysAndNineOrbitingPairs) {
    CInstance* e = Bursting();
    game.LogInstances({"rot"});
    const size_t mark = game.instanceLog.size();
    std::vector<std::string> sounds;
    std::vector<int32_t> volleys, requests;
    int32_t length = 0;
    // The cap lies 20 steps past the expected 300; a burst that does not end by then leaves length
    // at 0 and fails the check below.
    for (int32_t step = 1; step <= 320 && length == 0; ++step) {
        // Cleared before each frame, so a 1 read after it belongs to this step alone.
        Put(n.audio, "loop_audio_02", 0);
        game.calls.clear();
        const size_t before = game.instanceLog.size();
        game.Frame();
        for (const std::string& call : Calls("audio_play_sound"))
            sounds.push_back(call);
        if (Of(n.audio, "loop_audio_02") == 1) requests.push_back(step);
        for (size_t k = before; k < game.instanceLog.size(); ++k)
            if (game.instanceLog[k].created && game.instanceLog[k].object == "NSenemy_0_158a") {
                volleys.push_back(step);
                // One shot is enough to mark the step: a volley makes two, and counting both would
                // list the step twice.
                break;
            }
        if (Of(e, "attack") == 0) length = step;
    }
    EXPECT_EQ(length, 300);
    EXPECT_EQ(sounds, (std::vector<std::string>{"audio_play_sound(50,10,0)", "audio_play_sound(105,10,0)"}));
    ASSERT_EQ(volleys.size(), 50u);
    EXPECT_EQ(volleys.front(), 50);
    // One volley every 5 steps from 50 to 295 makes 50, hence the 100 straight shots below.
    EXPECT_EQ(volleys.back(), 295);
    EXPECT_EQ(requests, volleys) << "a sound request with every volley";
    std::map<std::string, int32_t> made;
    std::vector<std::string> rots;
    for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
        if (!r.created) continue;
        ++made[r.object];
        if (r.object == "NSenemy_0_158b") rots.push_back(r.values.empty() ? "" : r.values[0]);
    }
    EXPECT_EQ(made["NSenemy_0_158a"], 100);
    EXPECT_EQ(made["NSenemy_0_158b"], 18);
    ASSERT_EQ(rots.size(), 18u);
    EXPECT_EQ(Of(game.InstancesOf("NSenemy_0_158b")[1], "rot"), 180) << "the second of a pair half a turn on";
    EXPECT_EQ(Of(e, "attack_count3"), 0) << "the helix starts again at the next burst";
}

TEST_F(HelixFlier, TheFirstTwoVolleysWindAboveAndBelowTheMuzzleInFrontOfAndBehindTheBody) {
    CInstance* e = Bursting();
    game.LogInstances({"image_blend", "set_dir"});
    game.Frames(49);
    // Read before the firing frame, since the shots are placed from where the body stood then, not
    // from where that step leaves it.
    const double x = Of(e, "x"), y = Of(e, "y");
    size_t mark = game.instanceLog.size();
    game.Frame();
    std::vector<GameHarness::InstanceRecord> shots = LogSince(mark);
    ASSERT_EQ(shots.size(), 4u) << "two straight shots and the first orbiting pair";
    const std::string white = "image_blend=16777215";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i].object, "NSenemy_0_158a");
        EXPECT_EQ(shots[i].x, x - 31) << "31 ahead, facing left";
        EXPECT_NEAR(shots[i].y, y - 8 + (i == 0 ? 12 : -12), 1e-4) << "12 below, then 12 above the muzzle";
        EXPECT_EQ(shots[i].depth, 0);
        EXPECT_EQ(shots[i].values, (std::vector<std::string>{white, "set_dir=-90"}));
    }
    game.Frames(4);
    const double y2 = Of(e, "y"); // where the shudder left it before the second volley
    mark = game.instanceLog.size();
    game.Frame();
    shots = LogSince(mark);
    ASSERT_EQ(shots.size(), 2u);
    // The second volley is 15 degrees further round: 12 * cos 15 is about 11.6, so its shots sit
    // 11.6 below and above the muzzle instead of 12.
    const double c15 = std::cos(15 * M_PI / 180);
    EXPECT_NEAR(shots[0].y, y2 - 8 + c15 * 12, 1e-3);
    EXPECT_NEAR(shots[1].y, y2 - 8 - c15 * 12, 1e-3);
    EXPECT_GT(shots[0].depth, 0) << "the lower one behind the body";
    EXPECT_LT(shots[1].depth, 0) << "the upper one in front";
    EXPECT_EQ(shots[0].values[0], "image_blend=" + std::to_string(220 + 231 * 256 + 255 * 65536))
        << "(220, 231, 255)";
    EXPECT_EQ(shots[1].values[0], white);
}

TEST_F(HelixFlier, HoversTowardsItsStation160PixelsBesideHer) {
    CInstance* e = Spawn(obj_NSenemy_0_158, 320, 150);
    PlayerAt(320, 200); // straight below: it faces right, its station on her left
    // With these at 0 the station is exact, x 320 - 160 = 160 and y 200 - 32 + 64 = 232; any
    // offset from them would break a comparison to 1e-9.
    for (const char* still : {"x_span", "y_span", "random_r"})
        Put(e, still, 0);
    game.Frame();
    EXPECT_EQ(Of(e, "image_xscale"), -1);
    EXPECT_NEAR(Of(e, "move_dis_x"), 320 - 160, 1e-9);
    EXPECT_NEAR(Of(e, "move_dis_y"), 200 - 32 + 64, 1e-9);
    EXPECT_LT(Of(e, "move_x"), 0) << "heading for it";
    EXPECT_EQ(Of(e, "sprite_index"), 765);
}

} // namespace
