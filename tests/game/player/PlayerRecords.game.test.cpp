// The late rows of her Step: the records (kills counted once a step, the aim
// point held while a decoy exists), the idle-experience message, poison,
// the full-magic chime, the knife stock, the wind drift, the unstick search
// and the pixel snap.
#include <cmath>
#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

class PlayerRecordsTest : public PlayerTest {
protected:
    // Sound calls are recorded under this name, which is what lets Sounds return them as text with
    // their arguments.
    void Prepare() override { game.LogCalls({"audio_play_sound"}); }
    void SetUp() override {
        PlayerTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it uses a heroine that may not exist.
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("experience", Real(0));
        Step();
        // Throws away the calls logged during the setup and its first step, so a test sees only
        // the sounds it causes.
        game.TakeCalls();
    }
    // Taking the calls also empties the log, so a second call returns just what was played since
    // the first.
    std::vector<std::string> Sounds() { return game.TakeCalls("audio_play_sound"); }
};

TEST_F(PlayerRecordsTest, KillsCountOnceAStepAndADecoyHoldsTheAimPoint) {
    game.SetGlobal("experience", Real(30)); // two kills in one step
    Rows({53});
    // The gain of 30 raises the count by one, however many kills it stands for. The second run
    // sees no new experience and leaves the count alone.
    EXPECT_EQ(Of("enemy_des_count"), 1);
    Rows({53});
    EXPECT_EQ(Of("enemy_des_count"), 1);
    Make(obj_after_effect_ob4, 0, 0);
    // She is moved and turned after the decoy appears. The aim values stay at 200 and 1, while
    // x_temp goes on following her to 250.
    game.Set(heroine, "x", Real(250));
    Put("player_dir", -1);
    Rows({53});
    EXPECT_EQ(Of("_x"), 200);
    EXPECT_EQ(Of("_xscale"), 1);
    EXPECT_EQ(Of("x_temp"), 250);
    Put("sw_pose", 3);
    Rows({53});
    EXPECT_EQ(Of("sw_reach_temp"), 16);
}

TEST_F(PlayerRecordsTest, TheIdleMessageComesAfter3600StillStepsOnTheFirstWith100NewExperience) {
    // The message measures new experience from this value, so with 0 here the global itself is the
    // number of new points.
    Put("auto_level_up_exp", 0);
    auto shown = [&] { return game.InstancesOf("textbox").size(); };
    for (int32_t step = 0; step < 3700; ++step) {
        // By step 3650 the still count is past 3600, so from here on the missing hundredth point
        // is the one thing holding the message back.
        if (step == 3650) game.SetGlobal("experience", Real(99));
        Rows({57});
    }
    EXPECT_EQ(shown(), 0u) << "99 new points are not enough";
    game.SetGlobal("experience", Real(100));
    Rows({57});
    ASSERT_EQ(shown(), 1u);
    const ScriptValue key = game.Get(game.InstancesOf("textbox")[0], "stringserial_H");
    EXPECT_EQ(std::string(key.str->text, key.str->length), "#t33");
    EXPECT_EQ(Of("auto_level_up"), 0);
    // Half a pixel is enough to count as a move.
    game.Set(heroine, "x", Real(200.5));
    Rows({57});
    EXPECT_EQ(Of("auto_level_up"), 1) << "any move restarts the count";
}

TEST_F(PlayerRecordsTest, PoisonShowsItsPopUpAndSoundOnItsFirstStepAndEndsOnIts1200th) {
    game.Set(display, "xx", Real(100));
    game.Set(display, "yy", Real(50));
    Put("player_poison", 1);
    Rows({48});
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(247,10,0)"}));
    const std::vector<CInstance*> texts = game.InstancesOf("ui_sprite_font_ob3");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Num(game.Get(texts[0], "x")), 420);
    EXPECT_EQ(Num(game.Get(texts[0], "y")), 142);
    EXPECT_EQ(Num(game.Get(texts[0], "wake_count")), 30);
    // Steps 2 to 1199. With the one before and the one after the loop this makes 1200, so the
    // poison is checked on both sides of its end.
    for (int32_t step = 2; step < 1200; ++step)
        Rows({48});
    EXPECT_EQ(Of("player_poison"), 1);
    Rows({48});
    EXPECT_EQ(Of("player_poison"), 0);
    EXPECT_EQ(Of("poison_count"), 0);
    // Still one pop-up after the whole course: later steps raise no second one.
    EXPECT_EQ(game.InstancesOf("ui_sprite_font_ob3").size(), 1u);
}

TEST_F(PlayerRecordsTest, TheFullMagicChimeSoundsOncePerFillingAndNotUnderTheBanner) {
    game.SetGlobal("mpup", Real(0));
    struct Case {
        double mp;
        bool banner;
        double mpmax;
        bool chime;
    };
    // The order matters, since mpmax carries over from case to case. 100 sets it and chimes, 120
    // finds it set and stays silent, 99 clears it, and the last 100 sets it again but is silent
    // because of the banner.
    const Case cases[] = {{50, false, 0, false}, {100, false, 1, true}, {120, false, 1, false},
                          {99, false, 0, false}, {100, true, 1, false}};
    for (const Case& c : cases) {
        if (c.banner) Make(obj_status_vision, 0, 0);
        game.SetGlobal("mp", Real(c.mp));
        // Both flags are raised anew for each case, because the same row is expected to clear them
        // whatever the magic is.
        Put("in_water", 1);
        Put("platform_move", 1);
        Rows({50});
        EXPECT_EQ(Of("mpmax"), c.mpmax) << "magic " << c.mp;
        EXPECT_EQ(Sounds().size(), c.chime ? 1u : 0u) << "magic " << c.mp;
        EXPECT_EQ(Of("in_water"), 0);
        EXPECT_EQ(Of("platform_move"), 0);
    }
}

TEST_F(PlayerRecordsTest, TheKnifeStockRefillsWhileTimeRuns) {
    game.SetGlobal("exitem_A", Real(2));
    game.SetGlobal("exitem_B", Real(0));
    Put("knife_total", 3);
    Put("p_button02_count", 4);
    // Her own pause flag holds back the refill but not the clearing of p_button02_count, which
    // drops from 4 to 0 in the same run.
    Put("pause", 1);
    Rows({46});
    EXPECT_EQ(Of("knife_total"), 3) << "not during her time stop";
    EXPECT_EQ(Of("p_button02_count"), 0);
    Put("pause", 0);
    Rows({46});
    EXPECT_EQ(Of("knife_total"), 24);
}

TEST_F(PlayerRecordsTest, AWindPushDiesAwayOnTheGroundAndHoldsInTheAir) {
    Put("wind_move", 2);
    int32_t steps = 0;
    std::vector<double> poses;
    // The limit of 40 ends the loop should the wind never die. A push of 2 is expected to take 20
    // steps, an average of 0.1 a step.
    while (std::fabs(Of("wind_move")) > 1e-5 && steps < 40) {
        Rows({58});
        poses.push_back(Pose());
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(poses.front(), 228) << "pushed the way she faces";
    EXPECT_EQ(poses.back(), 10);
    Put("wind_move", -1);
    Rows({58});
    EXPECT_EQ(Pose(), 226) << "pushed against her facing";
    Put("wind_move", 0.05);
    Rows({58});
    EXPECT_EQ(Of("wind_move"), 0) << "too weak: gone at once";
    EXPECT_EQ(Pose(), 10);
    Put("wind_move", 2);
    // With ground_D at 2 she is in the air, and ten steps leave the wind at exactly 2.
    Put("ground_D", 2);
    for (int32_t step = 0; step < 10; ++step)
        Rows({58});
    EXPECT_EQ(Of("wind_move"), 2);
}

TEST_F(PlayerRecordsTest, InsideAWallSheMovesToTheFirstFreeSpotOfTheSpiral) {
    // A wall whose left edge is 3 pixels inside her box on the right.
    const double x = 200;
    game.Set(heroine, "x", Real(x));
    // The left edge lands at 205 and her right edge is 207, so the columns 205 to 207 overlap. The
    // wall ends at floor height, so it stands beside her and not under her.
    Block(x + 7 - 3 + 1, kFloorY - 200, 64, 200); // her right edge is x + 7
    Rows({52});
    // 3.5355 is 5 divided by the square root of 2, a diagonal move of length 5. It puts her right
    // edge near 203.5, clear of the wall at 205.
    EXPECT_NEAR(Of("x"), x - 3.5355, 1e-3) << "candidate 5, up and to the left";
    EXPECT_NEAR(Of("y"), kFloorY - 3.5355, 1e-3);
}

TEST_F(PlayerRecordsTest, StandingStillInAStandingPoseSheSnapsToWholePixels) {
    struct Case {
        double pose, ground;
        bool still, snaps;
    };
    for (const Case c : {Case{10, 0, true, true}, Case{17, 0, true, true}, Case{55, 0, true, false},
                         Case{10, 2, true, false}, Case{10, 0, false, false}}) {
        game.Set(heroine, "x", Real(100.4));
        // The stored position is read back instead of repeating 100.4, so both sides carry the
        // same rounding and compare equal. 99 stands for a heroine who has moved since the last
        // step.
        Put("x_temp", c.still ? Of("x") : 99);
        Put("y_temp", Of("y"));
        Put("ground_D", c.ground);
        SetPose(c.pose);
        Rows({52});
        EXPECT_EQ(Of("x") == 100, c.snaps) << "pose " << c.pose << " ground " << c.ground << " still " << c.still;
    }
}

} // namespace
