// The generic effect (total_effect_ob) as its creators use it: plays once
// and ends on its last half frame, or once its index has come round when it
// only takes whole frames; motion that slows to a stop; a fading copy; a
// pause that holds it unless not_stop; the view's edge that ends it
// whatever it is.
#include "EffectFixture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using vsl::Real;

// Half a frame a step (an effect sprite) and a whole frame a step (a pose).
constexpr double kHalfFrameSprite = 400, kWholeFrameSprite = 10;

class GenericEffect : public EffectTest {
protected:
    CInstance* Effect(double sprite, double x = 320, double y = 180) {
        CInstance* e = Make(obj_total_effect_ob, x, y, 10);
        Put(e, "sprite_index", sprite);
        return e;
    }
};

TEST_F(GenericEffect, DefaultsPlayOnceToTheLastHalfFrameWithoutMoving) {
    const double frames = SpriteFrames(kHalfFrameSprite);
    ASSERT_EQ(SpriteSpeed(kHalfFrameSprite), 0.5);
    ASSERT_GT(frames, 1);
    CInstance* e = Effect(kHalfFrameSprite);
    const int32_t id = e->id;
    const int32_t life = ExpectedLife(frames, 0.5, 0.5);
    game.Frames(life - 1);
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(Of(e, "image_index"), frames - 1) << "the last frame reached, not yet its second half";
    EXPECT_EQ(Of(e, "x"), 320);
    EXPECT_EQ(Of(e, "y"), 180);
    game.Frame();
    EXPECT_FALSE(Alive(id)) << "gone in the step that finds image_index at image_number - 0.5";
}

// An index that only takes whole frames never comes within half a frame of
// the end, since the runner wraps it first: the effect ends in the step that
// finds it come round, each of its frames shown once, in a view that stands
// still. One that does not play (i_speed 0) holds its frame until it leaves
// the view.
TEST_F(GenericEffect, WholeFramesEndOnceTheyHavePlayedAndAHeldFrameLivesUntilOutOfView) {
    constexpr double kOneFrameSprite = 0;
    ASSERT_EQ(SpriteSpeed(kWholeFrameSprite), 1);
    ASSERT_EQ(SpriteSpeed(kOneFrameSprite), 1);
    ASSERT_EQ(SpriteFrames(kOneFrameSprite), 1);
    const auto whole = static_cast<int32_t>(SpriteFrames(kWholeFrameSprite));
    struct Case {
        double sprite, iSpeed;
        int32_t life;
        bool paused; // held for four frames after its third step
    };
    // At i_speed 2 the index runs 1, 3, 5 ... (its first advance is at the
    // creator's image_speed) and comes round past the last frame. A pause
    // of four frames holds the index for four (from the frame after it
    // begins to the frame that ends it), which is no end.
    for (const Case c : {Case{kWholeFrameSprite, 1, whole, false}, Case{kOneFrameSprite, 1, 1, false},
                         Case{kWholeFrameSprite, 2, (whole + 1) / 2 + 1, false},
                         Case{kWholeFrameSprite, 1, whole + 4, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "sprite " << c.sprite << " at " << c.iSpeed << (c.paused ? ", paused" : ""));
        CInstance* e = Effect(c.sprite);
        Put(e, "i_speed", c.iSpeed);
        std::vector<double> shown;
        const int32_t id = e->id;
        int32_t life = 0;
        while (life < 100 && Alive(id)) {
            if (c.paused && life == 3) {
                Paused(4);
                life += 5;
                continue;
            }
            shown.push_back(Of(e, "image_index"));
            game.Frame();
            ++life;
        }
        EXPECT_EQ(life, c.life);
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(shown[i], shown[i - 1]) << "no frame shown twice";
    }
    CInstance* held = Effect(kWholeFrameSprite);
    const int32_t id = held->id;
    Put(held, "i_speed", 0);
    game.Frames(whole * 3);
    ASSERT_TRUE(Alive(id)) << "a held frame has not played";
    View(1000, 0); // far more than 64 pixels past it
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

// A sprite of one frame comes round in every step. Moving, it lives until
// it is more than 64 pixels out of the view (at 3 pixels a step to the
// right from x 320, once its box's left edge is past 640 + 64); slowed to a
// stop, it ends in the step after its last move; standing in a view that
// stands still it ends in its first step. In a view that has panned in its
// life (the camera moved in a step, the status display drawing where it
// was) it lives until it is out of the view, however long the camera
// stands: one that pans 2 pixels a step, halting for a step, leaves it
// behind once its box's right edge is 64 pixels left of the view; one that
// pans and then stops never does.
TEST_F(GenericEffect, AOneFrameEffectLivesUntilOutOfViewUnlessItCanNeverLeaveIt) {
    constexpr double kOneFrameSprite = 0;
    constexpr int32_t kWatched = 300; // frames played at the most
    ASSERT_EQ(SpriteFrames(kOneFrameSprite), 1);
    CInstance* probe = Effect(kOneFrameSprite);
    const double reach = Of(probe, "x") - Of(probe, "bbox_left");
    const double right = Of(probe, "bbox_right") - Of(probe, "x");
    B("instance_destroy", {Real(probe->id)});
    const auto flying = static_cast<int32_t>(std::floor((640 + 64 - 320 + reach) / 3)) + 1;
    // Halting one step, the camera is at 2 x (step - 1) from then on.
    const auto panned = static_cast<int32_t>(std::floor((320 + right + 64) / 2)) + 2;
    struct Case {
        const char* what;
        double speed, speedDown;
        int32_t panSteps, haltStep, life;
    };
    for (const Case c : {Case{"flying at 3", 3, 0, 0, 0, flying}, Case{"slowed to a stop", 3, 0.5, 0, 0, 7},
                         Case{"standing in a still view", 0, 0, 0, 0, 1},
                         Case{"standing while the view pans, halting a step", 0, 0, kWatched, 5, panned},
                         Case{"standing while the view pans, then stands", 0, 0, 20, 0, kWatched}}) {
        SCOPED_TRACE(c.what);
        View(0, 0);
        CInstance* e = Effect(kOneFrameSprite);
        Put(e, "set_dir", 90);
        Put(e, "set_speed", c.speed);
        Put(e, "set_speed_down", c.speedDown);
        const int32_t id = e->id;
        int32_t life = 0;
        while (life < kWatched && Alive(id)) {
            ++life;
            const int32_t halted = c.haltStep > 0 && life >= c.haltStep ? 1 : 0;
            const double viewX = (std::min(life, c.panSteps) - halted) * 2.0;
            B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(viewX), Real(0)});
            game.Frame();
            Put(n.gauge, "xx", viewX);
        }
        EXPECT_EQ(life, c.life);
        if (c.life == kWatched) {
            EXPECT_TRUE(Alive(id));
        }
        if (Alive(id)) B("instance_destroy", {Real(id)});
    }
}

// The sparks, bursts and dust its makers give it play to their last half
// frame and end, at the image speed each maker sets (the beast's shot
// bursts at 2).
TEST_F(GenericEffect, TheSparksAndBurstsItsMakersGiveItEnd) {
    for (const auto& [sprite, imageSpeed] : {std::pair{416.0, 1.0}, std::pair{430.0, 1.0}, std::pair{455.0, 1.0},
                                             std::pair{455.0, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "sprite " << sprite << " at " << imageSpeed);
        CInstance* e = Effect(sprite);
        Put(e, "i_speed", imageSpeed);
        // Its first advance is at the sprite's own speed, before its step
        // has copied i_speed into image_speed.
        const double speed = SpriteSpeed(sprite);
        EXPECT_EQ(LifeOf(e->id, 100), 1 + ExpectedLife(SpriteFrames(sprite) - speed, speed * imageSpeed, 0.5));
    }
}

TEST_F(GenericEffect, SpeedSlowsBySetSpeedDownToAStopAlongItsDirection) {
    struct Case {
        double dir, dx, dy;
    };
    for (const Case c : {Case{0, 0, 1}, Case{90, 1, 0}}) {
        CInstance* e = Effect(kWholeFrameSprite);
        Put(e, "set_dir", c.dir);
        Put(e, "set_speed", 3);
        Put(e, "set_speed_down", 0.5);
        std::vector<double> moves;
        for (int32_t step = 0; step < 8; ++step) {
            const double x = Of(e, "x"), y = Of(e, "y");
            game.Frame();
            moves.push_back(c.dx != 0 ? Of(e, "x") - x : Of(e, "y") - y);
            EXPECT_NEAR(c.dx != 0 ? Of(e, "y") - y : Of(e, "x") - x, 0, 1e-9) << "dir " << c.dir;
        }
        const std::vector<double> want = {3, 2.5, 2, 1.5, 1, 0.5, 0, 0};
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(moves[i], want[i], 1e-9) << "dir " << c.dir << " step " << i + 1;
        EXPECT_EQ(Of(e, "set_speed"), 0) << "held at 0";
        B("instance_destroy", {Real(e->id)});
    }
}

TEST_F(GenericEffect, AFadingCopyKeepsItsAlphaForItsLifeThenFadesOut) {
    CInstance* e = Effect(kWholeFrameSprite);
    const int32_t id = e->id;
    Put(e, "notdestroy", 1);
    Put(e, "life", 10);
    Put(e, "life_alpha", 0.05);
    Put(e, "image_alpha", 0.5);
    game.Frames(10);
    EXPECT_NEAR(Of(e, "image_alpha"), 0.5, 1e-6);
    // Ten more steps take the alpha to 0; the next one finds it there.
    EXPECT_EQ(LifeOf(id, 30), 11);
}

TEST_F(GenericEffect, APauseHoldsItUnlessNotStop) {
    CInstance* held = Effect(kHalfFrameSprite, 200, 100);
    CInstance* running = Effect(kHalfFrameSprite, 300, 100);
    for (CInstance* e : {held, running}) {
        Put(e, "set_speed", 1);
        Put(e, "set_speed_down", 0);
    }
    Put(running, "not_stop", 1);
    game.Frame();
    Paused(4);
    // Six frames: the first step and the resume step move both; the four
    // paused ones only the one that ignores the pause.
    EXPECT_NEAR(Of(held, "y"), 102, 1e-9);
    EXPECT_NEAR(Of(held, "image_index"), 1, 1e-6) << "its animation held with it";
    EXPECT_NEAR(Of(running, "y"), 106, 1e-9);
    EXPECT_NEAR(Of(running, "image_index"), 3, 1e-6);
}

TEST_F(GenericEffect, MoreThan64PixelsOutOfViewEndsEvenAFadingCopy) {
    CInstance* probe = Effect(kWholeFrameSprite, 0, 180);
    const double reach = Of(probe, "bbox_right") - Of(probe, "x");
    B("instance_destroy", {Real(probe->id)});
    // The view's left edge is at 0: out once bbox_right + 64 < 0.
    struct Case {
        double x;
        bool ends;
    };
    for (const Case c : {Case{-64 - reach, false}, Case{-64 - reach - 1, true}}) {
        CInstance* e = Effect(kWholeFrameSprite, c.x, 180);
        const int32_t id = e->id;
        Put(e, "notdestroy", 1);
        Put(e, "life", 1000);
        game.Frame();
        EXPECT_EQ(Alive(id), !c.ends) << "x " << c.x;
        if (Alive(id)) B("instance_destroy", {Real(id)});
    }
}

} // namespace
