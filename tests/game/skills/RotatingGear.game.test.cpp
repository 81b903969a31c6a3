// The rotating gear and its knives: the gear's timeline, its cut with the
// hit pause and the view margin, the knives' places on the axis, and one
// enemy cut by the gear and both knives in one step.
#include <cmath>
#include <iterator>

#include "../weapons/WeaponFixture.h"

namespace {

using vsl::Real;

// Shares one set-up among tests that make the gear at the player, run frames and read instance
// variables or logged draw calls. The gear settles 28 above the player: a player at y 228 gives a
// gear at y 200. Hit points fall by a factor times an atk_power of 5, so one cut by the gear takes
// 0.2 x 5 = 1.
class RotatingGear : public WeaponTest {
protected:
    void PrepareWeapons() override { game.LogCalls({"draw_sprite_ext", "draw_sprite"}); }
    void SetUp() override {
        WeaponTest::SetUp();
        // A fatal failure in the base set-up ends just that function, so the test stops here
        // before it writes to instances that may not have been made.
        if (HasFatalFailure()) return;
        Put(n.gauge, "xx", 0);
        Put(n.gauge, "yy", 0);
        Put(n.audio, "audio_03_overlap", 0);
    }
    CInstance* Gear() { return Create(obj_rotgia_weapon, Of(n.player, "x"), Of(n.player, "y"), 50); }
    // Finds a knife by its `number`, not by creation order. A miss adds a failure but returns null
    // without stopping the test, so callers must check the pointer before reading from it.
    CInstance* Knife(double number) {
        for (CInstance* k : game.InstancesOf("rotgia_knife"))
            if (Of(k, "number") == number) return k;
        ADD_FAILURE() << "no knife " << number;
        return nullptr;
    }
};

TEST_F(RotatingGear, LivesThreeHundredTwentyOneUnpausedSteps) {
    CInstance* g = Gear();
    // The id outlives the instance: the end of the gear is checked with Find, never through the
    // old pointer.
    const int32_t id = g->id;
    game.Frames(10);
    EXPECT_EQ(Count("rotgia_knife"), 0u);
    game.Frame();
    EXPECT_EQ(Count("rotgia_knife"), 2u) << "set out in step 11";
    Put(n.input, "pause", 1);
    game.Frames(5);
    EXPECT_DOUBLE_EQ(Of(g, "count"), 11) << "a pause holds the timeline";
    Put(n.input, "pause", 0);
    // The five paused frames don't count: 11 + 298 = 309 running steps, the last one with both
    // knives still out.
    game.Frames(298);
    EXPECT_EQ(Count("rotgia_knife"), 2u);
    game.Frame();
    EXPECT_EQ(Count("rotgia_knife"), 0u) << "the knives are gone in step 310";
    game.Frames(10);
    ASSERT_NE(game.Find(id), nullptr);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr) << "gone in step 321";
}

TEST_F(RotatingGear, CutsEveryEnemyInItsCircleThenPausesFiveSteps) {
    // The gear rides at (320, 212).
    CInstance* e[] = {Enemy(320, 212), Enemy(345, 212), Enemy(300, 230)};
    CInstance* g = Gear();
    game.Frame();
    for (CInstance* x : e) {
        EXPECT_NEAR(Of(x, "enemy_hp"), 99, 1e-9) << "0.2 x atk_power";
        EXPECT_DOUBLE_EQ(Of(x, "damage_type"), 6);
    }
    EXPECT_DOUBLE_EQ(Of(n.audio, "audio_03_overlap"), 3);
    EXPECT_EQ(Count("counter_object"), 3u);
    EXPECT_FALSE(Of(g, "x") == 320 && Of(g, "y") == 212) << "jolted towards them";
    game.Frames(5);
    EXPECT_NEAR(Of(e[0], "enemy_hp"), 99, 1e-9) << "no tests for five steps";
    // Step 1 cuts, steps 2 to 6 are the pause, and step 7 cuts again.
    game.Frame();
    EXPECT_NEAR(Of(e[0], "enemy_hp"), 98, 1e-9);
}

TEST_F(RotatingGear, HitsFivePixelsOutsideTheViewButNotTen) {
    // Puts the gear's centre at x 20, so the two enemies lie 25 and 30 pixels to its left, on
    // either side of the margin's limit.
    PlayerAt(20, 240);
    CInstance* near = Enemy(-5, 200);
    CInstance* far = Enemy(-10, 224);
    Gear();
    game.Frame();
    EXPECT_NEAR(Of(near, "enemy_hp"), 99, 1e-9);
    EXPECT_DOUBLE_EQ(Of(far, "enemy_hp"), 100);
}

TEST_F(RotatingGear, KnivesStandOnTheAxisAndCutWithTheGear) {
    PlayerAt(100, 228);
    CInstance* g = Gear();
    // Held before its turning starts, so the axis stays at 90.
    Put(g, "count", -100);
    game.Frames(21);
    // The places below are worked from a centre at (100, 200), so a gear still on its way there
    // would make them meaningless.
    ASSERT_DOUBLE_EQ(Of(g, "y"), 200);
    CInstance* k1 = Knife(1);
    CInstance* k0 = Knife(0);
    ASSERT_TRUE(k1 && k0);
    // The knives stand 47 from the centre: 100 + 47 x sin 90 = 147 for knife 1 and 100 + 47 x sin
    // 270 = 53 for knife 0, while the cosine is 0 and leaves y at 200.
    EXPECT_NEAR(Of(k1, "x"), 147, 1e-9);
    EXPECT_NEAR(Of(k1, "y"), 200, 1e-9);
    EXPECT_NEAR(Of(k1, "image_angle"), 90, 1e-9);
    EXPECT_NEAR(Of(k0, "x"), 53, 1e-9);
    EXPECT_NEAR(Of(k0, "y"), 200, 1e-9);
    EXPECT_NEAR(Of(k0, "image_angle"), 270, 1e-9);
    // Knife 1 cuts about (160, 200): a small enemy there is not in the
    // gear's circle nor knife 0's.
    CInstance* tip = Enemy(172, 200);
    game.Frame();
    EXPECT_NEAR(Of(tip, "enemy_hp"), 100 - 4.5, 1e-9) << "0.9 x atk_power";
    EXPECT_DOUBLE_EQ(Of(tip, "damage_type"), 7);
    B("instance_destroy", {Real(tip->id)});
    // The gear's cut is followed by five steps without tests; six frames outlast a pause of that
    // length, so the next enemy can meet all three at once.
    game.Frames(6);
    // One wide enemy under the gear and both knives: three cuts in a step.
    game.BoxSprite(kEnemySprite, 160, 32, 80, 16);
    // Its box, 160 wide about x 100, runs from 20 to 180 and so takes in the knives at 53 and 147.
    CInstance* wide = Enemy(100, 200);
    game.Frame();
    EXPECT_NEAR(Of(wide, "enemy_hp"), 100 - 1 - 4.5 - 4.5, 1e-9);
}

TEST_F(RotatingGear, DrawsItsBodyThenTheArmEndsInTheirOrder) {
    CInstance* g = Gear();
    game.Frames(30);
    // Drops the calls of the first 30 frames, so the list holds a single frame's drawing.
    game.calls.clear();
    game.Frame();
    const double x = Of(g, "x"), y = Of(g, "y"), size = Of(g, "size"), rot = Of(g, "rot_dir"), r = 45 * size;
    // At size 0 the radius would be 0 and the arm ends drawn at r would all fall on the centre,
    // hiding a wrong angle.
    ASSERT_GT(size, 0);
    ASSERT_GT(rot, 0) << "turning, so the angles differ";
    // These point into `game.calls`, so nothing may be logged or cleared while they are in use.
    std::vector<const GameHarness::BuiltinCall*> drawn;
    for (const auto& c : game.calls)
        if (Num(c.args.at(0)) == 93 || Num(c.args.at(0)) == 95) drawn.push_back(&c);
    struct Row {
        const char* name;
        double sprite, frame, angleAt, distance, scale, rotation;
    };
    const double d = 0.017453292519943295;
    // Angles are in degrees, with 0 straight down the screen and 90 to the right. At size 1 and
    // rot 30, the first arm end lies 45 x sin 30 = 22.5 right of the centre and 45 x cos 30 =
    // 38.97 below it; its partner at 210 lies opposite.
    const Row rows[] = {{"draw_sprite_ext", 93, 0, 0, 0, size, 90 - 90 * size},
                        {"draw_sprite_ext", 95, 0, rot, r, 1, 22.5 + 4 * rot},
                        {"draw_sprite_ext", 95, 0, rot + 180, r, 1, 22.5 + 4 * rot},
                        {"draw_sprite_ext", 95, 3, rot, r + 11, 1, rot},
                        {"draw_sprite_ext", 95, 3, rot + 180, r + 11, 1, rot - 180},
                        {"draw_sprite", 95, 1, rot, r, 1, 0},
                        {"draw_sprite", 95, 1, rot + 180, r, 1, 0}};
    ASSERT_EQ(drawn.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& w = rows[i];
        const auto& a = drawn[i]->args;
        ASSERT_EQ(drawn[i]->name, w.name) << i;
        EXPECT_DOUBLE_EQ(Num(a[0]), w.sprite) << i;
        EXPECT_DOUBLE_EQ(Num(a[1]), w.frame) << i;
        EXPECT_NEAR(Num(a[2]), x + w.distance * std::sin(w.angleAt * d), 1e-3) << i;
        EXPECT_NEAR(Num(a[3]), y + w.distance * std::cos(w.angleAt * d), 1e-3) << i;
        // "draw_sprite" has 11 characters, so index 11 is its terminating zero, but an underscore
        // in "draw_sprite_ext". The short call has no arguments past the position, and reading
        // a[4] there would run off its end.
        if (w.name[11] == '_') {
            EXPECT_NEAR(Num(a[4]), w.scale, 1e-9) << i;
            EXPECT_NEAR(Num(a[5]), w.scale, 1e-9) << i;
            EXPECT_NEAR(Num(a[6]), w.rotation, 1e-6) << i;
            EXPECT_DOUBLE_EQ(Num(a[7]), 16777215) << i;
            EXPECT_DOUBLE_EQ(Num(a[8]), 1) << i;
        }
    }
}

} // namespace
