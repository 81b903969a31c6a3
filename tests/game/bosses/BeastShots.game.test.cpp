// Boss 130's picture shots and its upper back part on the generated game:
// the upper-back shot's flight to the view's top edge, the beam's helix
// shots with their trail and their end once closed and out of view, and
// the upper back part's shots, camera share and leaving.
#include <cmath>
#include <string>
#include <vector>

#include "BeastFixture.h"

namespace {

using vsl::Real;

class BeastShots : public BeastTest {
public:
    // The flag has to be set in the constructor, which runs before SetUp, because PrepareBoss
    // reads it while the arena is being prepared.
    BeastShots() { m_addsInert = false; }

protected:
    // PrepareBoss calls this after its own list, so here the upper back part's shots alone are
    // held again while the other adds run.
    void PrepareBeast() override {
        game.LogCalls({"draw_sprite_ext", "draw_self"});
        game.Inert("nasu_superback_bullet_ob");
    }
    // Counts the logged calls since calls was last cleared. A negative sprite matches any; visible
    // asks for an alpha above 0, the ninth argument of draw_sprite_ext. With both at their
    // defaults no argument is read, so draw_self, which has none, can be counted too.
    int32_t Drawn(const char* name, double sprite = -1, bool visible = false) {
        int32_t n = 0;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == name && (sprite < 0 || Num(c.args[0]) == sprite) &&
                (!visible || Num(c.args[8]) > 0))
                ++n;
        return n;
    }
};

// Replaces the override above, so the upper back part's shots run as well and their flight can be
// followed.
class BeastFlyingShots : public BeastShots {
protected:
    void PrepareBeast() override { game.LogCalls({"draw_sprite_ext", "draw_self"}); }
};

// The flight takes 40 steps and the forty-first removes the shot. x_pos is the sideways distance
// covered by the end, here 96.
TEST_F(BeastFlyingShots, AnUpperBackShotEndsOnTheViewsTopEdgeInItsFortyFirstStep) {
    CInstance* shot = Make(obj_nasu_superback_bullet_ob, kMiddle, kViewTop + 200, 1049);
    Put(shot, "x_pos", 96);
    const int32_t id = shot->id;
    game.Frames(20);
    // Half the flight is left, so p = 1 - atan(2) / atan(4), about 0.165. The shot has climbed 33
    // of its 200 pixels, and the sag of 32 puts it back almost at its starting height.
    const double p = 1 - std::atan(4 * 0.5) / std::atan(4);
    EXPECT_NEAR(Of(shot, "y"), kViewTop + 200 - 200 * p + 32, 1e-3) << "sagging 32 below the line midway";
    game.Frames(20);
    EXPECT_NEAR(Of(shot, "x"), kMiddle + 96, 1e-6);
    EXPECT_NEAR(Of(shot, "y"), kViewTop, 1e-6);
    EXPECT_NEAR(Of(shot, "image_xscale"), 0.75, 1e-6);
    EXPECT_TRUE(Alive(id));
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

// Two shots from the same place with rot 0 and 180 swing to opposite sides of one axis, so their
// offsets in x cancel out, and their depths lie evenly around 500, adding up to 1000.
TEST_F(BeastFlyingShots, ThePairOfBeamShotsWindsOppositeAndTrailsItsAfterImages) {
    CInstance* a = Make(obj_nasu_beam_bullet_ob, kMiddle, kViewTop + 100, 500);
    CInstance* b = Make(obj_nasu_beam_bullet_ob, kMiddle, kViewTop + 100, 500);
    for (CInstance* s : {a, b})
        Put(s, "set_dir", 80);
    Put(b, "rot", 180);
    // The calls are cleared before each frame, so each count covers a single frame's drawing.
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Drawn("draw_sprite_ext", 727), 2) << "one after-image each after the first step";
    for (int32_t f = 2; f <= 40; ++f) {
        game.calls.clear();
        game.Frame();
        // The axis runs from start_x at the angle set_dir, where 0 has no part in x; both shots
        // have covered the same x_pos, so the first one's serves for the pair.
        const double axis = Of(a, "start_x") + std::sin(80 * M_PI / 180) * Of(a, "x_pos");
        ASSERT_NEAR((Of(a, "x") - axis) + (Of(b, "x") - axis), 0, 1e-3) << f;
        ASSERT_NEAR(Of(a, "depth") + Of(b, "depth"), 1000, 1) << "whole depths";
        if (f >= 21) {
            // Once the trail is full there are 11 after-images to each shot, 22 for the pair, and
            // 5 of each 11 are drawn with an alpha above 0.
            ASSERT_EQ(Drawn("draw_sprite_ext", 727), 22);
            ASSERT_EQ(Drawn("draw_sprite_ext", 727, true), 10) << "indices 0 to 8 seen";
        }
    }
    EXPECT_GT(Of(a, "x"), kMiddle) << "80: to the right";
}

// The helix closes in step 120. The first shot starts 400 left of the view and flies further left,
// so nothing but the open helix keeps it; the second is still in view after 125 steps and must
// outlive its closing.
TEST_F(BeastFlyingShots, ABeamShotGoesOnceClosedAndOutOfViewNotBefore) {
    CInstance* shot = Make(obj_nasu_beam_bullet_ob, kViewLeft - 400, kViewTop + 100, 500);
    Put(shot, "set_dir", -80);
    const int32_t id = shot->id;
    game.Frames(119);
    EXPECT_TRUE(Alive(id)) << "out of view but its helix still open";
    game.Frame();
    EXPECT_FALSE(Alive(id));
    // One in view lives on past its closing.
    CInstance* seen = Make(obj_nasu_beam_bullet_ob, kViewLeft + 100, kViewTop + 180, 500);
    Put(seen, "set_dir", 90);
    const int32_t seenId = seen->id;
    game.Frames(125);
    EXPECT_TRUE(Alive(seenId));
}

TEST_F(BeastShots, TheUpperBackPartShootsEveryFourthStepWhileItsHeadIsInView) {
    game.LogInstances();
    CInstance* back = Make(obj_nasu_superback_ob, kMiddle, kViewTop + 150, 1050);
    const size_t from = game.instanceLog.size();
    std::vector<int32_t> shots;
    for (int32_t f = 1; f <= 13; ++f) {
        game.Frame();
        // LogSince returns all records since the start each time, so the frame is compared to pick
        // this step's. A record carries the count from before the frame ended, hence the - 1.
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.created && r.object == "nasu_superback_bullet_ob" && r.frame == game.FrameCount() - 1)
                shots.push_back(f);
    }
    EXPECT_EQ(shots, (std::vector<int32_t>{1, 5, 9, 13}));
    const std::vector<CInstance*> made = game.InstancesOf("nasu_superback_bullet_ob");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made[0]->depth, 1049);
    // The shots are held inert here, so they keep the size they were made with, and they stay to
    // be counted.
    EXPECT_EQ(Of(made[0], "image_xscale"), 0.5);
    Put(back, "shot_on", 0);
    // The timer must stand still while shot_on is 0; eight frames are two whole shot intervals.
    const double timer = Of(back, "bullet_count");
    game.Frames(8);
    EXPECT_EQ(game.InstancesOf("nasu_superback_bullet_ob").size(), 4u) << "stopped at once";
    EXPECT_EQ(Of(back, "bullet_count"), timer);
}

TEST_F(BeastShots, ItFollowsAShareOfTheCameraAndLeavesOverTheTop) {
    CInstance* back = Make(obj_nasu_superback_ob, kViewLeft + 320, kViewTop + 150, 1050);
    Put(back, "shot_on", 0);
    game.Frames(40);
    View(kViewLeft + 100, kViewTop);
    game.Frame();
    // The bob is worked out from the round as it is after the frame, the one the part was placed
    // with. With it taken off, the view's move of 100 shows as 30.
    const double r = Of(back, "huwahuwa_round");
    const double bob = 32 * std::sin(1.5 * r * M_PI / 180) * std::cos(2 * r * M_PI / 180);
    EXPECT_NEAR(Of(back, "x") - Of(back, "temp_x") - bob, 30, 1e-3) << "the body: 30 %";
    game.Frames(5);
    const double hr = Of(back, "huwahuwa_round");
    // Entry 6 of the trail is the body's place, 15 is the head's fixed offset, the middle term is
    // the head's own bob, and the last 10 is a tenth of the view's move of 100.
    const double head = Of(back, "afterarray_x", 6) - 15 +
                        18 * std::sin(2.2 * hr * M_PI / 180) * std::cos(3 * hr * M_PI / 180) + 10;
    EXPECT_NEAR(Of(back, "head_x"), head, 1e-3) << "the head: 10 % more on the body six steps before";
    // Leaving: it climbs away and is gone above the view.
    Put(back, "exit_mode", 1);
    Put(back, "x_velo", -1);
    const int32_t id = back->id;
    game.Frame();
    EXPECT_EQ(Of(back, "head_anim"), 0);
    EXPECT_EQ(Of(back, "y_velo"), -0.25) << "climbing from the hover";
    // The frame in which it goes is left open; it has to be within 200.
    EXPECT_GT(LifeOf(id, 200), 0);
}

} // namespace
