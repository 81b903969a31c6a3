// The floating sword: hovering and tilting with no enemy in view, the
// rush through a chosen target, the circling that hands over to the rush,
// the blade's hit pause, the frame by angle and the end by magic or by
// the heroine's request.
#include <cmath>

#include "WeaponFixture.h"

namespace {

using vsl::Real;

constexpr double kDeg = 0.017453292519943295;

class FloatingSword : public WeaponTest {
protected:
    void PrepareWeapons() override { game.Inert("karuvetta_bullet_ring_ob"); }
    void SetUp() override {
        WeaponTest::SetUp();
        if (HasFatalFailure()) return;
        Put(n.gauge, "xx", 0);
        Put(n.gauge, "yy", 0);
        Put(n.audio, "audio_03_overlap", 0);
        Put(n.audio, "loop_audio_1033", 0);
        Put(n.input, "ignore_A", 0);
        for (auto [name, value] : std::vector<std::pair<const char*, double>>{
                 {"pause", 0}, {"pause_ivent_count", 0}, {"time_decrease", 0}, {"depth", 100}})
            Put(n.player, name, value);
        game.SetGlobal("hp", Real(10));
        game.SetGlobal("mp", Real(20));
    }
    // A sword as skill item 6 would make it: created, nothing set after.
    CInstance* Sword(double x, double y) { return Create(obj_sord_knife, x, y, 0); }
    static double Wrapped(double a) { return std::fmod(std::fmod(a, 360) + 360, 360); }
};

TEST_F(FloatingSword, WithNoEnemyItHoversBehindHerAndSettlesIntoItsTilt) {
    struct Case {
        double facing, low, high;
    };
    for (const Case& c : {Case{1, 300, 330}, Case{-1, 30, 60}}) {
        Put(n.vision, "image_xscale", c.facing);
        CInstance* s = Sword(320, 180);
        game.Frame();
        // First step: no choice, 5 percent towards the hover point, no tilt
        // yet (one trail sample), pointing up: frame 1.
        const double hx = 320 - 48 * c.facing + std::sin(2 * kDeg) * 16;
        EXPECT_NEAR(Of(s, "x"), 320 + (hx - 320) * 0.05, 1e-4) << c.facing;
        EXPECT_NEAR(Of(s, "y"), 180 + (240 - 48 + std::cos(3 * kDeg) * 24 - 180) * 0.05, 1e-4);
        EXPECT_DOUBLE_EQ(Of(s, "attack"), 0);
        EXPECT_DOUBLE_EQ(Of(s, "set_dir"), 180);
        EXPECT_DOUBLE_EQ(Of(s, "image_angle"), 270);
        EXPECT_DOUBLE_EQ(Of(s, "image_index"), 1);
        EXPECT_DOUBLE_EQ(Of(s, "depth"), 110);
        game.Frames(200);
        for (int32_t step = 0; step < 360; ++step) {
            game.Frame();
            const double d = Of(s, "set_dir");
            ASSERT_GE(d, c.low - 0.5) << c.facing << " step " << step;
            ASSERT_LE(d, c.high + 0.5) << c.facing << " step " << step;
            const double frame = c.facing > 0 ? 0 : (d + 90 < 135 ? 3 : 2);
            ASSERT_DOUBLE_EQ(Of(s, "image_index"), frame) << c.facing << " step " << step;
        }
        EXPECT_DOUBLE_EQ(Of(s, "app"), 1);
        EXPECT_EQ(Num(B("array_length_1d", {game.Get(s, "afterarray_x")})), 17);
        B("instance_destroy", {Real(s->id)});
    }
}

TEST_F(FloatingSword, RushesThroughItsTargetAlongASineEasing) {
    CInstance* e = Enemy(300, 200);
    CInstance* s = Sword(200, 200);
    game.Frame();
    ASSERT_DOUBLE_EQ(Of(s, "attack"), 1);
    EXPECT_DOUBLE_EQ(Of(s, "dir"), 90);
    EXPECT_DOUBLE_EQ(Of(s, "dis"), 100);
    // The target leaves: the rush still goes to the point fixed at the choice.
    Put(e, "y", 2000);
    // Turning 20 degrees a step from 180 to 90, the rush starts in the step
    // that points at it; the sword stands meanwhile.
    for (double heading : {160.0, 140.0, 120.0, 100.0}) {
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(s, "set_dir"), heading);
        EXPECT_DOUBLE_EQ(Of(s, "rush"), 0);
    }
    game.Frame();
    ASSERT_DOUBLE_EQ(Of(s, "rush"), 1);
    EXPECT_DOUBLE_EQ(Of(s, "x"), 200);
    EXPECT_NEAR(Of(s, "end_x"), 364, 1e-9) << "64 beyond the target";
    EXPECT_NEAR(Num(game.GetGlobal("mp")), 18.5, 1e-9);
    for (double along : {0.0, 50.7, 96.4, 132.7, 156.0}) {
        game.Frame();
        EXPECT_NEAR(Of(s, "x") - 200, along, 0.05);
        EXPECT_NEAR(Of(s, "y"), 200, 1e-9);
        EXPECT_DOUBLE_EQ(Of(s, "depth"), 90);
    }
    EXPECT_DOUBLE_EQ(Of(s, "rush"), 0);
    EXPECT_DOUBLE_EQ(Of(s, "count"), 0);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(s, "attack"), 0) << "the next choice finds nothing";
    EXPECT_NEAR(Num(game.GetGlobal("mp")), 18.5, 1e-9);
}

TEST_F(FloatingSword, ACirclingThatTurnsItsHeadingBelowZeroStillEndsInARush) {
    // Facing left it hovers pointing down-right; a near target up-left,
    // 180 degrees off, is circled at once.
    CInstance* e = Enemy(250, 150);
    CInstance* s = Sword(300, 200);
    Put(s, "set_dir", 45);
    game.Frame();
    ASSERT_DOUBLE_EQ(Of(s, "rot_mode"), 1);
    EXPECT_DOUBLE_EQ(Of(s, "dir"), 225);
    EXPECT_DOUBLE_EQ(Of(s, "over_170"), 0);
    const double dis = Of(s, "dis");
    EXPECT_NEAR(dis, std::sqrt(5000.0), 1e-4);
    Put(e, "y", 2000);
    game.Frames(9);
    EXPECT_DOUBLE_EQ(Of(s, "rush"), 0);
    game.Frame();
    // Tenth circling step: 90 degrees on around the target, the heading 90
    // less, and the rush starts.
    const double a = (225 - 90) * kDeg;
    EXPECT_NEAR(Of(s, "x"), 250 + std::sin(a) * dis, 1e-4);
    EXPECT_NEAR(Of(s, "y"), 150 + std::cos(a) * dis, 1e-4);
    EXPECT_NEAR(Wrapped(Of(s, "set_dir")), 315, 1e-9);
    EXPECT_DOUBLE_EQ(Of(s, "rot_mode"), 0);
    EXPECT_DOUBLE_EQ(Of(s, "rush"), 1);
}

TEST_F(FloatingSword, TheBladeHitsThenRestsFiveSteps) {
    const int32_t listsBefore = LiveLists(); // what other tests of this process left
    // Straight above the sword and tall: the blade (47 pixels up) reaches
    // it in the first step, and the rush passes through it.
    game.BoxSprite(kEnemySprite, 32, 200, 16, 100);
    CInstance* e = Enemy(300, 170);
    CInstance* s = Sword(300, 200);
    for (int32_t step = 1; step <= 7; ++step) {
        game.Frame();
        const double hp = step < 7 ? 100 - 3.75 : 100 - 7.5;
        EXPECT_NEAR(Of(e, "enemy_hp"), hp, 1e-9) << "step " << step;
        if (step == 1) {
            EXPECT_DOUBLE_EQ(Of(e, "damage_type"), 7);
            EXPECT_DOUBLE_EQ(Of(e, "dmage_shockwave"), 6);
            EXPECT_DOUBLE_EQ(Of(n.audio, "audio_03_overlap"), 1);
            EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1033"), 1);
            ASSERT_EQ(Count("counter_object"), 1u);
            EXPECT_NEAR(Of(game.InstancesOf("counter_object")[0], "counter_val"), 3.75, 1e-9);
            EXPECT_NEAR(Of(s, "y"), 190, 1e-9) << "pulled 10 towards the enemy";
        }
    }
    EXPECT_EQ(LiveLists(), listsBefore);
}

TEST_F(FloatingSword, ItsFrameFollowsTheDrawnAngle) {
    struct Case {
        double angle, frame;
    };
    for (const Case& c : {Case{300, 1}, Case{314.99, 1}, Case{315, 0}, Case{359, 0}, Case{405, 0}}) {
        CInstance* s = Sword(300, 200);
        // Attacking with its heading already on the target's: the step
        // keeps `set_dir`.
        for (auto [name, value] : std::vector<std::pair<const char*, double>>{{"count", 5},
                                                                              {"attack", 1},
                                                                              {"set_dir", c.angle - 90},
                                                                              {"dir", c.angle - 90},
                                                                              {"image_index", 5}})
            Put(s, name, value);
        game.Frame();
        EXPECT_NEAR(Of(s, "image_angle"), c.angle, 1e-4) << "kept in single precision";
        EXPECT_DOUBLE_EQ(Of(s, "image_index"), c.frame) << c.angle;
        B("instance_destroy", {Real(s->id)});
    }
}

TEST_F(FloatingSword, EndsInARingWhenOutOfMagicOrSentAwayButNotWhenHeld) {
    struct Case {
        double mp, des, hp;
        bool ends;
    };
    for (const Case& c :
         {Case{0.99, 0, 10, true}, Case{5, 1, 10, true}, Case{5, 0, 0.5, false}, Case{0.5, 0, 0.5, true}}) {
        game.SetGlobal("mp", Real(c.mp));
        game.SetGlobal("hp", Real(c.hp));
        CInstance* s = Sword(300, 200);
        Put(s, "des", c.des);
        const int32_t id = s->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, c.ends) << c.mp << " " << c.des << " " << c.hp;
        EXPECT_EQ(Count("karuvetta_bullet_ring_ob"), c.ends ? 1u : 0u);
        for (CInstance* r : game.InstancesOf("karuvetta_bullet_ring_ob")) {
            EXPECT_DOUBLE_EQ(Of(r, "sprite_index"), 405);
            B("instance_destroy", {Real(r->id)});
        }
        if (game.Find(id) != nullptr) {
            EXPECT_DOUBLE_EQ(Of(s, "count"), 0) << "held";
            B("instance_destroy", {Real(id)});
        }
    }
}

} // namespace
