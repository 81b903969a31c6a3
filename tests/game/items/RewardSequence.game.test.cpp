// The boss reward sequence: 64 orbs that wander, settle into two rings
// about the spawner and close in, with the spawner's sounds and flash on
// their exact steps.
#include <cmath>

#include "../frontend/FrontGolden.h"
#include "ItemFixture.h"
#include "support/BaselineFile.h"

namespace {

class RewardSequence : public ItemTest {
public:
    CInstance* Spawner(double x, double y) { return Make(obj_boss_item_create, x, y, 0); }
    std::vector<CInstance*> Orbs() { return game.InstancesOf("item_obe_effect_par"); }
    CInstance* Orb(double serial) {
        for (CInstance* orb : Orbs())
            if (Of(orb, "serial_number") == serial) return orb;
        return nullptr;
    }
};

TEST_F(RewardSequence, SixtyFourOrbsInvisibleUntilTheirFirstStep) {
    CInstance* s = Spawner(320, 180);
    const std::vector<CInstance*> orbs = Orbs();
    ASSERT_EQ(orbs.size(), 64u);
    for (CInstance* orb : orbs) {
        EXPECT_EQ(Of(orb, "image_alpha"), 0);
        EXPECT_EQ(Of(orb, "master_ob"), s->id);
        EXPECT_EQ(orb->depth, -10) << "in front of the spawner";
    }
    for (double serial = 0; serial < 64; ++serial)
        EXPECT_NE(Orb(serial), nullptr) << serial;
}

TEST_F(RewardSequence, AnOrbFadesInAfterItsDelayAndSettlesFromStepNinety) {
    Spawner(320, 180);
    CInstance* late = Orb(5);
    CInstance* early = Orb(6);
    Put(late, "alpha_span", 79.3);
    Put(early, "alpha_span", 0);
    game.Frames(80);
    EXPECT_EQ(Of(late, "alpha"), 0);
    EXPECT_NEAR(Of(early, "alpha"), 1, 1e-9) << "ten steps of 0.1, then it stops";
    game.Frame();
    EXPECT_NEAR(Of(late, "alpha"), 0.1, 1e-9) << "from step 81";
    game.Frames(8);
    EXPECT_EQ(Of(late, "count"), 89);
    EXPECT_EQ(Of(late, "set_span"), 0);
    game.Frame();
    EXPECT_EQ(Of(late, "set_span"), 1) << "phase 2 on the step count reaches 90";
    EXPECT_NEAR(Of(late, "image_alpha"), 1, 1e-9);
}

// At the end of the settling (rot still 0) ring 0 is a circle of radius 32
// about the spawner and ring 1 stands on the vertical line through it;
// serial 0 sits straight below.
TEST_F(RewardSequence, AtTheEndOfTheSettlingTheRingsStand) {
    Spawner(320, 180);
    game.Frames(179);
    ASSERT_EQ(Of(Orb(0), "set_span"), 90);
    for (CInstance* orb : Orbs()) {
        const double serial = Of(orb, "serial_number");
        const double dx = Of(orb, "x") - 320, dy = Of(orb, "y") - 180;
        if (serial < 32)
            EXPECT_NEAR(std::hypot(dx, dy), 32, 1e-3) << serial;
        else
            EXPECT_NEAR(dx, 0, 1e-3) << serial;
        EXPECT_NEAR(Of(orb, "image_xscale"), 0.5, 1e-6);
    }
    EXPECT_NEAR(Of(Orb(0), "x"), 320, 1e-6);
    EXPECT_NEAR(Of(Orb(0), "y"), 212, 1e-6);
}

TEST_F(RewardSequence, SoundsAndFlashOnTheirExactStepsAndAPauseStopsItAll) {
    game.LogInstances({});
    CInstance* s = Spawner(320, 180);
    Put(n.gauge, "flash_effect", 0);
    std::vector<std::string> events;
    for (int32_t step = 1; step <= 250; ++step) {
        if (step == 100) {
            // Twenty paused frames, then the frame of the pause's end,
            // which is step 100.
            const double x = Of(Orb(0), "x");
            Paused(20);
            EXPECT_EQ(Of(s, "count"), 100) << "the pause held the count";
            EXPECT_EQ(Of(Orb(0), "count"), 100);
            EXPECT_NE(Of(Orb(0), "x"), x);
        } else {
            game.Frame();
        }
        for (const std::string& sound : Sounds())
            events.push_back(std::to_string(step) + " " + sound);
        if (Of(n.gauge, "flash_effect") == 1) {
            events.push_back(std::to_string(step) + " flash");
            Put(n.gauge, "flash_effect", 0);
        }
        if (step == 243) {
            EXPECT_EQ(Orbs().size(), 64u);
        }
        if (step == 244) {
            EXPECT_EQ(Orbs().size(), 0u) << "the orbs vanish with the flash";
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"90 audio_play_sound(53,10,0)", "244 flash",
                                                "246 audio_play_sound(26,10,0)"}));
    EXPECT_FALSE(Alive(s));
    EXPECT_EQ(Logged("boss_item_create", false), 1);
}

// The rings at count 200, in the 21st step of their closing, drawn as a
// player sees them; kept as a golden frame beside this file
// (reward_rings_200.txt; KK_RECORD_BASELINE=1 writes it anew).
class RewardRings : public RewardSequence {
protected:
    void PrepareItems() override { game.DrawPixels(); }
};

TEST_F(RewardRings, TheRingsAtCountTwoHundredKeepTheirGoldenFrame) {
    Spawner(320, 180);
    game.Frames(200);
    ASSERT_EQ(Of(Orb(0), "count"), 200);
    EXPECT_EQ(Of(Orb(0), "rot"), 63) << "3 a step from count 180";
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/items/reward_rings_200.txt",
                       fronttest::GoldenText(frame), "size, then rectangles x0 y0 x1 y1 RRGGBB");
}

} // namespace
