// The trail lights, the cyclone and the spirit arrow.
#include "SpiritFixture.h"

namespace {

using vsl::Real;

class TrailLight : public SpiritTest {
protected:
    CInstance* Light(double x, double y) { return Create(obj_fairy_line_effect_ob, x, y, 0); }
};

TEST_F(TrailLight, TargetsTheHeroinesRingAtMostNineBack) {
    PlayerAt(300, 200);
    struct Case {
        size_t entries;
        double x, y;
    };
    // With 0 entries the target is the player's own place raised by 48: 200 - 48 = 152. With 3 it
    // is the last entry, (102, 52), raised to 4. With 12 it stays at index 9, (109, 59), giving
    // 11, and not at index 11.
    for (const Case c : {Case{0, 300, 152}, {3, 102, 4}, {12, 109, 11}}) {
        std::vector<std::pair<double, double>> ring;
        for (size_t i = 0; i < c.entries; ++i) ring.push_back({100.0 + i, 50.0 + i});
        Ring(ring);
        CInstance* l = Light(200, 200);
        game.Frames(1);
        EXPECT_DOUBLE_EQ(Of(l, "move_dis_x"), c.x) << c.entries;
        EXPECT_DOUBLE_EQ(Of(l, "move_dis_y"), c.y) << c.entries;
        B("instance_destroy", {Real(l->id)});
    }
}

TEST_F(TrailLight, AnchorSpeedsUpByATenthAndNeverPastTen) {
    PlayerAt(250, 248);
    CInstance* l = Light(200, 200);
    for (double v : {0.1, 0.2, 0.3}) {
        game.Frames(1);
        EXPECT_NEAR(Of(l, "move_speed"), v, 1e-9);
    }
    // At a gain of 0.1 a frame, going from 0.3 to 10 takes at least 97 frames, so 150 leave room
    // to reach the cap and hold it.
    PlayerAt(5000, 248);
    double last = Of(l, "move_speed");
    for (int i = 0; i < 150; ++i) {
        game.Frames(1);
        const double v = Of(l, "move_speed");
        EXPECT_LE(v, last + 0.1 + 1e-9);
        EXPECT_LE(v, 10);
        last = v;
    }
    EXPECT_DOUBLE_EQ(last, 10);
}

TEST_F(TrailLight, PausedStepsDoNotCountTowardLeaving) {
    CInstance* l = Light(200, 200);
    Put(l, "destroy", 1);
    game.Frames(2);
    Pause(true);
    game.Frames(5);
    // The count stands at 2 through the five paused frames. Two more steps bring it to 4 with the
    // light still there, and the fifth counted step removes it.
    EXPECT_DOUBLE_EQ(Of(l, "destroy_count"), 2);
    Pause(false);
    game.Frames(2);
    EXPECT_TRUE(Alive(l));
    game.Frames(1);
    EXPECT_FALSE(Alive(l));
}

TEST_F(TrailLight, CalledBackWithNoSpiritItLeaves) {
    CInstance* l = Light(200, 200);
    Put(l, "hontai_back", 1);
    game.Frames(4);
    EXPECT_TRUE(Alive(l));
    EXPECT_DOUBLE_EQ(Of(l, "x"), 200);
    game.Frames(1);
    EXPECT_FALSE(Alive(l));
}

TEST_F(TrailLight, CalledBackItEasesOntoTheSpirit) {
    CInstance* f = Present(300, 100);
    CInstance* l = Light(200, 200);
    Put(l, "hontai_back", 1);
    game.Frames(1);
    // One step covers a quarter of the gap. The spirit's x is read after the frame, so the check
    // still holds if the spirit itself moved during it.
    EXPECT_NEAR(Of(l, "x"), 200 + (Of(f, "x") - 200) * 0.25, 1e-9);
}

TEST_F(SpiritTest, CycloneEndsOnItsLastHalfFrameButNotWhilePaused) {
    // 7.499995 must end the cyclone just as 7.5 does, so the comparison has to tolerate a tiny
    // shortfall, while 7.4 below stays alive.
    for (double frame : {7.499995, 7.5}) {
        CInstance* c = Create(obj_cyclone, 100, 100, 0);
        // Zero speed holds the index where the test puts it, so the pause alone decides the
        // outcome.
        Put(c, "image_speed", 0);
        Put(c, "image_index", frame);
        Pause(true);
        game.Frames(2);
        EXPECT_TRUE(Alive(c)) << frame;
        Pause(false);
        game.Frames(1);
        EXPECT_FALSE(Alive(c)) << frame;
    }
    CInstance* c = Create(obj_cyclone, 100, 100, 0);
    Put(c, "image_speed", 0);
    Put(c, "image_index", 7.4);
    game.Frames(1);
    EXPECT_TRUE(Alive(c));
}

class SpiritArrow : public SpiritTest {
protected:
    CInstance* Arrow(double x, double y) { return Create(obj_fairy_arrow, x, y, 0); }
};

TEST_F(SpiritArrow, FliesStraightDownWithNoTarget) {
    CInstance* a = Arrow(320, 50);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(a, "x"), 320);
    // Two steps of 16 from y 50.
    EXPECT_DOUBLE_EQ(Of(a, "y"), 82);
    EXPECT_DOUBLE_EQ(Of(a, "onetime_bool"), 1);
}

TEST_F(SpiritArrow, ThreeEnemiesEachLoseSixTenthsAndOneRingIsMade) {
    PlayerAt(200, 300);
    CInstance* a = Arrow(320, 100);
    // The arrow's 16-pixel step takes it to (320, 116), right on the first foe and within a few
    // pixels of the others, so all three are struck in one frame.
    std::vector<CInstance*> foes = {Foe(320, 116), Foe(330, 126), Foe(316, 120)};
    game.Frames(1);
    for (CInstance* e : foes) EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 97);
    EXPECT_DOUBLE_EQ(Of(n.audio, "audio_03_overlap"), 3);
    // The ring comes once per arrow, the counter and the sound once per foe hit.
    EXPECT_EQ(Count("arrow_ring_big"), 1u);
    EXPECT_EQ(Count("counter_object"), 3u);
    EXPECT_FALSE(Alive(a));
}

TEST_F(SpiritArrow, TimeStopGlidesAndBuildsTheFootholdOnItsFourteenthStep) {
    game.SetGlobal("exaction", Real(3));
    CInstance* a = Arrow(320, 20);
    game.Frames(1);
    Put(n.player, "pause", 1);
    double y = Of(a, "y"), step = 16;
    for (int i = 1; i <= 14; ++i) {
        game.Frames(1);
        // Each glide step is 0.8 of the one before: 12.8, then 10.24, down to about 0.70 on the
        // fourteenth.
        step *= 0.8;
        EXPECT_NEAR(Of(a, "y") - y, step, 1e-4) << i;
        y = Of(a, "y");
        EXPECT_EQ(Count("knife_collision"), i >= 14 ? 1u : 0u) << i;
    }
}

} // namespace
