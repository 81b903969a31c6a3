// The bouncing knife: rebounds off front-tile walls, ceilings and the
// view's edges, the pose that follows, the last rebound that drops it, its
// hops on the floor, the blinking end, the circle and the track that hit,
// and its trail.
#include <cmath>
#include <tuple>

#include "WeaponFixture.h"

namespace {

using vsl::Real;

class BouncingKnife : public WeaponTest {
protected:
    void PrepareWeapons() override {
        game.Inert("mizusibuki_maker");
        game.LogCalls({"draw_set_alpha", "draw_set_colour", "draw_line_width", "draw_self"});
    }
    void SetUp() override {
        WeaponTest::SetUp();
        if (HasFatalFailure()) return;
        Put(n.gauge, "xx", 0);
        Put(n.gauge, "yy", 0);
        Put(n.audio, "audio_03_overlap", 0);
        Put(n.player, "pause", 0);
        Tiles(40, 12);
        FrontTiles(40, 12);
    }
    // Solid collision tiles, with front tiles, over a block of cells.
    void Block(int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t r = r0; r <= r1; ++r) {
                SetTile(m_tiles, c, r, 1);
                SetTile(m_front, c, r, 1);
            }
    }
    // A knife as the launch contract makes it: created, then aimed.
    CInstance* Knife(double x, double y, double setDir, double speed = 1) {
        CInstance* k = Create(obj_bounding_knife, x, y, 0);
        if (k == nullptr) return nullptr;
        Put(k, "set_dir", setDir);
        Put(k, "move_speed", speed);
        Put(k, "collision_Tiles", m_tiles);
        Put(k, "collision_Tiles2", m_front);
        return k;
    }
    // Frames until the knife books a rebound (at most `limit`).
    bool UntilRebound(CInstance* k, int32_t limit) {
        for (int32_t i = 0; i < limit; ++i) {
            game.Frame();
            if (Of(k, "bound") == 1) return true;
        }
        return false;
    }
    static double Wrapped(double a) { return std::fmod(std::fmod(a, 360) + 360, 360); }
};

TEST_F(BouncingKnife, AFrontTileWallTurnsItBackAfterAPose) {
    Block(12, 12, 0, 11);
    CInstance* k = Knife(300, 200, 90);
    ASSERT_TRUE(UntilRebound(k, 20));
    EXPECT_NEAR(Wrapped(Of(k, "set_dir")), 270, 1e-6);
    // Backed out until 5 pixels ahead is free; the knife itself stands where
    // the step began.
    EXPECT_NEAR(Of(k, "temp_x"), 378, 1e-6);
    EXPECT_NEAR(Of(k, "temp_y"), 200, 1e-6);
    EXPECT_NEAR(Of(k, "x"), 380, 1e-6);
    EXPECT_DOUBLE_EQ(Of(k, "bound_count"), 1);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1045"), 1);
    // The pose: frames 1, 2, 3 at counts 1, 3, 5; the leg starts anew at 7.
    for (double frame : {1.0, 1.0, 2.0, 2.0, 3.0, 3.0}) {
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(k, "image_index"), frame);
        EXPECT_NEAR(Of(k, "x"), 380, 1e-6);
    }
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(k, "bound"), 0);
    EXPECT_DOUBLE_EQ(Of(k, "start_x"), 378);
    game.Frame();
    EXPECT_NEAR(Of(k, "x"), 370, 1e-6) << "flying left";
}

TEST_F(BouncingKnife, CeilingsAndViewEdgesMirrorItsCourse) {
    Block(0, 39, 0, 2);
    struct Case {
        double x, y, setDir, leaves;
    };
    // Up-right into a flat ceiling; down past the bottom edge; right past
    // the right edge.
    for (const Case& c : {Case{300, 200, 135, 45}, Case{300, 355, 0, 180}, Case{635, 200, 90, 270}}) {
        CInstance* k = Knife(c.x, c.y, c.setDir);
        ASSERT_TRUE(UntilRebound(k, 30)) << c.setDir;
        // The rails start from the knife's single-precision position.
        EXPECT_NEAR(Wrapped(Of(k, "set_dir")), c.leaves, 1e-3) << c.setDir;
        B("instance_destroy", {Real(k->id)});
    }
    // The edges clamp the rebound point onto the edge.
    CInstance* k = Knife(300, 355, 0);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(k, "set_dir"), -180);
    EXPECT_DOUBLE_EQ(Of(k, "temp_y"), 360);
}

TEST_F(BouncingKnife, TheSeventhReboundOrTheFirstAtNinetyDropsIt) {
    struct Case {
        double bounds, age;
        bool drops;
    };
    for (const Case& c : {Case{6, 0, true}, Case{5, 0, false}, Case{0, 90, true}, Case{0, 89.5, false}}) {
        // Down past the bottom edge: a rebound in its first step.
        CInstance* k = Knife(300, 355, 0);
        Put(k, "bound_count", c.bounds);
        Put(k, "bound_end_count", c.age);
        game.Frame();
        ASSERT_DOUBLE_EQ(Of(k, "bound"), 1);
        EXPECT_DOUBLE_EQ(Of(k, "bound_end"), c.drops ? 1 : 0) << c.bounds << " " << c.age;
        if (c.drops) {
            // Its pose still plays; then it falls at three times its speed
            // along the new course (up).
            EXPECT_NEAR(Of(k, "gravity_C"), -3, 1e-9);
            EXPECT_NEAR(Of(k, "x_velo"), 0, 1e-9);
            game.Frames(7);
            EXPECT_DOUBLE_EQ(Of(k, "bound"), 0);
            EXPECT_DOUBLE_EQ(Of(k, "life"), 0);
            const double y = Of(k, "y");
            game.Frame();
            EXPECT_DOUBLE_EQ(Of(k, "life"), 1);
            EXPECT_NEAR(Of(k, "y"), y - 2.9, 1e-4);
        }
        B("instance_destroy", {Real(k->id)});
    }
}

TEST_F(BouncingKnife, FloorContactsThrowItUpAgain) {
    Block(0, 39, 10, 11);
    struct Case {
        double landing, thrown;
    };
    for (const Case& c : {Case{1, -2}, Case{3, -1.5}, Case{6, -3}}) {
        CInstance* k = Knife(300, 314.5, 0);
        Put(k, "bound_end", 1);
        // Gravity adds 0.1 before the move.
        Put(k, "gravity_C", c.landing - 0.1);
        game.Frame();
        EXPECT_NEAR(Of(k, "gravity_C"), c.thrown, 1e-9) << c.landing;
        B("instance_destroy", {Real(k->id)});
    }
}

TEST_F(BouncingKnife, BlinksFromSixtyHitsNothingThenAndGoesAtOneTwenty) {
    CInstance* e = Enemy(300, 100);
    CInstance* k = Knife(300, 100, 0);
    Put(k, "bound_end", 1);
    Put(k, "gravity_C", -0.1);
    Put(k, "life", 59);
    for (double alpha : {0.5, 1.0, 0.5, 0.0}) {
        game.Frame();
        EXPECT_NEAR(Of(k, "image_alpha"), alpha, 1e-9);
    }
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100);
    Put(k, "life", 118);
    const int32_t id = k->id;
    game.Frame();
    EXPECT_NE(game.Find(id), nullptr);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
}

TEST_F(BouncingKnife, TheCircleAndTheTrackHitWithCooldownsOfTheirOwn) {
    const int32_t listsBefore = LiveLists(); // what other tests of this process left
    struct Case {
        double speed;
        std::vector<double> hp;
    };
    // Right at 10 a step from (200, 200) past an enemy at (215, 200): the
    // circle takes 1.7 and the track 0.5 of atk_power 5, both again four
    // steps later. A track under 10 pixels is not tested: at 9 a step the
    // track first hits in the second step, so its cool-down runs apart.
    for (const Case& c : {Case{1, {89, 89, 89, 89, 78}}, Case{0.9, {91.5, 89, 89, 89, 80.5}}}) {
        CInstance* e = Enemy(215, 200);
        CInstance* k = Knife(200, 200, 90, c.speed);
        for (size_t step = 0; step < c.hp.size(); ++step) {
            game.Frame();
            EXPECT_NEAR(Of(e, "enemy_hp"), c.hp[step], 1e-9) << c.speed << " step " << step + 1;
            if (step == 0) {
                EXPECT_DOUBLE_EQ(Of(e, "damage_type"), 2);
                EXPECT_DOUBLE_EQ(Of(e, "dmage_shockwave"), 6);
                EXPECT_EQ(Count("counter_object"), c.speed == 1 ? 2u : 1u);
            }
        }
        EXPECT_EQ(LiveLists(), listsBefore);
        for (CInstance* i : {e, k})
            B("instance_destroy", {Real(i->id)});
        for (CInstance* i : game.InstancesOf("counter_object"))
            B("instance_destroy", {Real(i->id)});
    }
}

TEST_F(BouncingKnife, AtLengthZeroItsTrailHasSideLinesAboveAndBelow) {
    Knife(300, 200, 90, 0);
    game.calls.clear();
    game.Frame();
    // From the tail to the knife, ten segments of alpha, colour, core and
    // two side lines; then white at full alpha and the knife on top.
    size_t at = 0;
    while (at < game.calls.size() && game.calls[at].name != "draw_line_width")
        ++at;
    ASSERT_GE(at, 2u);
    at -= 2;
    ASSERT_GE(game.calls.size(), at + 53);
    const auto number = [&](size_t i, size_t arg) { return Num(game.calls[at + i].args.at(arg)); };
    for (int32_t i = 0; i < 10; ++i) {
        const size_t base = static_cast<size_t>(i) * 5;
        ASSERT_EQ(game.calls[at + base].name, "draw_set_alpha");
        EXPECT_NEAR(number(base, 0), 0.5 + 0.05 * i, 1e-9);
        ASSERT_EQ(game.calls[at + base + 1].name, "draw_set_colour");
        const double t = 0.1 * i;
        EXPECT_DOUBLE_EQ(number(base + 1, 0), std::trunc(39 + 216 * t) + std::trunc(11 * t) * 256 +
                                                  std::trunc(12 + 80 * t) * 65536)
            << i;
        // Zero length: the core on the knife, the sides 8 above and below.
        for (auto [k, dy, width] : {std::tuple{2, 0.0, 7.0}, {3, -8.0, 2.0}, {4, 8.0, 2.0}}) {
            ASSERT_EQ(game.calls[at + base + k].name, "draw_line_width");
            EXPECT_NEAR(number(base + k, 0), 300, 1e-9);
            EXPECT_NEAR(number(base + k, 1), 200 + dy, 1e-9);
            EXPECT_NEAR(number(base + k, 2), 300, 1e-9);
            EXPECT_NEAR(number(base + k, 3), 200 + dy, 1e-9);
            EXPECT_DOUBLE_EQ(number(base + k, 4), width);
        }
    }
    EXPECT_EQ(game.calls[at + 50].name, "draw_set_alpha");
    EXPECT_DOUBLE_EQ(number(50, 0), 1);
    EXPECT_EQ(game.calls[at + 51].name, "draw_set_colour");
    EXPECT_DOUBLE_EQ(number(51, 0), 16777215);
    EXPECT_EQ(game.calls[at + 52].name, "draw_self");
}

TEST_F(BouncingKnife, InTheTimeStopOverlappingKnivesPushApart) {
    Put(n.player, "pause", 1);
    CInstance* a = Knife(300, 200, 90);
    CInstance* b = Knife(305, 200, 90);
    game.Frame();
    // The first to step tries its square spiral: the last free place of the
    // 20 (18 up) is its drift, of which it moves 0.3; still touching, the
    // drift is pulled back by the other's offset and it moves 0.1 of that;
    // still touching, it is then sent off at 5 from the other's direction.
    EXPECT_NEAR(Of(a, "x"), 300 - 5 * 0.1, 1e-3);
    EXPECT_NEAR(Of(a, "y"), 200 - 18 * 0.3 - (18 + 18 * 0.3) * 0.1, 1e-3);
    const double d = Num(B("point_direction", {Real(Of(a, "x")), Real(Of(a, "y")), Real(305), Real(200)}));
    EXPECT_NEAR(Of(a, "x_velos"), std::sin((d - 180) * 0.017453292519943295) * 5, 1e-4);
    EXPECT_NEAR(Of(a, "y_velos"), std::cos((d - 180) * 0.017453292519943295) * 5, 1e-4);
    EXPECT_NEAR(Of(a, "image_angle"), 270, 1e-4) << "frozen facing its course";
    EXPECT_DOUBLE_EQ(Of(a, "bound_end_count"), 0) << "frozen: no age";
    // They drift until their boxes no longer touch, and then hold still.
    game.Frames(120);
    for (auto [k, o] : {std::pair{a, b}, std::pair{b, a}}) {
        EXPECT_EQ(game::scripts::IdOf(B("collision_rectangle",
                                        {Real(Of(k, "x") - 14), Real(Of(k, "y") - 1.5), Real(Of(k, "x") + 14),
                                         Real(Of(k, "y") + 1.5), Real(o->id), Real(1), Real(0)})),
                  game::scripts::kNoOne);
        EXPECT_DOUBLE_EQ(Of(k, "x_velos"), 0);
        EXPECT_DOUBLE_EQ(Of(k, "y_velos"), 0);
    }
    const double ax = Of(a, "x"), ay = Of(a, "y"), bx = Of(b, "x"), by = Of(b, "y");
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(a, "x"), ax);
    EXPECT_DOUBLE_EQ(Of(a, "y"), ay);
    EXPECT_DOUBLE_EQ(Of(b, "x"), bx);
    EXPECT_DOUBLE_EQ(Of(b, "y"), by);
}

} // namespace
