// The stun knife: its flight in the five directions and its fall, the hit
// that stops it and calls down one thunder kept within reach of the view,
// the time stop's decaying speed and leaving the view.
#include "WeaponFixture.h"

namespace {

using vsl::Real;

class StunKnife : public WeaponTest {
protected:
    void PrepareWeapons() override {
        for (const char* name : {"vertical_thunder_ob", "thunder_effect"}) game.Inert(name);
    }
    void SetUp() override {
        WeaponTest::SetUp();
        if (HasFatalFailure()) return;
        Put(n.gauge, "xx", 0);
        Put(n.gauge, "yy", 0);
        Put(n.audio, "audio_03_overlap", 0);
    }
    // A knife as its creator throws it: created, then given its direction.
    CInstance* Knife(double x, double y, double dir) {
        CInstance* k = Create(obj_player_bullet_stanknife, x, y, 0);
        if (k != nullptr) Put(k, "dir", dir);
        return k;
    }
};

TEST_F(StunKnife, FliesTenPixelsAStepInItsDirection) {
    struct Case {
        double dir, dx, dy, angleTurn;
    };
    for (const Case& c : {Case{90, 0, -10, 90}, Case{215, -8.1915, 5.7358, 45}, Case{325, 8.1915, 5.7358, -45}}) {
        CInstance* k = Knife(320, 180, c.dir);
        for (int32_t step = 0; step < 3; ++step) {
            const double x = Of(k, "x"), y = Of(k, "y"), rot = Of(k, "rot");
            game.Frame();
            EXPECT_NEAR(Of(k, "x") - x, c.dx, 1e-4) << "dir " << c.dir;
            EXPECT_NEAR(Of(k, "y") - y, c.dy, 1e-4) << "dir " << c.dir;
            EXPECT_NEAR(Of(k, "image_angle"), rot + c.angleTurn, 1e-9) << "dir " << c.dir;
        }
        B("instance_destroy", {Real(k->id)});
    }
    // A level throw rises by 1 first, then falls ever faster until its fall
    // speed settles at 3.05 after 54 steps.
    CInstance* k = Knife(20, 200, 0);
    game.Frame();
    EXPECT_NEAR(Of(k, "x"), 30, 1e-9);
    EXPECT_NEAR(Of(k, "y"), 199, 1e-9);
    game.Frames(52);
    EXPECT_NEAR(Of(k, "gravity_C"), 2.975, 1e-9);
    game.Frame();
    EXPECT_NEAR(Of(k, "gravity_C"), 3.05, 1e-9);
    game.Frame();
    EXPECT_NEAR(Of(k, "gravity_C"), 3.05, 1e-9);
    EXPECT_NEAR(Of(k, "x"), 570, 1e-9);
}

TEST_F(StunKnife, OneThunderPerKnifeHoweverOftenItHits) {
    CInstance* a = Enemy(330, 190);
    CInstance* b = Enemy(320, 210);
    // Going up 10 a step, it reaches them in its first step.
    CInstance* k = Knife(320, 210, 90);
    // A slow strike, so that the knife outlives its hit interval.
    Put(k, "onetime_anim_speed", 5);
    game.Frame();
    EXPECT_NEAR(Of(a, "enemy_hp"), 100 - 7.5, 1e-9);
    EXPECT_NEAR(Of(b, "enemy_hp"), 100 - 7.5, 1e-9);
    EXPECT_DOUBLE_EQ(Of(b, "damage_type"), 3);
    EXPECT_DOUBLE_EQ(Of(n.audio, "audio_03_overlap"), 2);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_18a"), 1);
    EXPECT_DOUBLE_EQ(Of(k, "des_anim"), 1);
    EXPECT_DOUBLE_EQ(Of(k, "sprite_index"), 406);
    ASSERT_EQ(Count("vertical_thunder_ob"), 1u);
    EXPECT_EQ(Count("counter_object"), 2u);
    const double x = Of(k, "x"), y = Of(k, "y");
    game.Frames(5);
    EXPECT_NEAR(Of(a, "enemy_hp"), 92.5, 1e-9) << "no test in the five steps after a hit";
    EXPECT_DOUBLE_EQ(Of(k, "x"), x) << "struck, it stays";
    EXPECT_DOUBLE_EQ(Of(k, "y"), y);
    game.Frame();
    EXPECT_NEAR(Of(a, "enemy_hp"), 85, 1e-9) << "hit again in the sixth";
    EXPECT_EQ(Count("vertical_thunder_ob"), 1u);
}

TEST_F(StunKnife, ThunderIsMovedWithinReachOfTheView) {
    // A tall enemy, so that a knife far above the view still reaches one
    // whose origin is in view.
    game.BoxSprite(kEnemySprite, 32, 600, 16, 300);
    CInstance* e = Enemy(320, 100, 1000);
    struct Case {
        double y, thunderY;
    };
    for (const Case& c : {Case{-190, 180}, Case{-180, 60}, Case{-100, 60}, Case{60, 60}, Case{100, 100}}) {
        const int32_t id = Knife(320, c.y + 10, 90)->id;
        game.Frame();
        ASSERT_EQ(Count("vertical_thunder_ob"), 1u) << "from " << c.y;
        CInstance* t = game.InstancesOf("vertical_thunder_ob")[0];
        EXPECT_NEAR(Of(t, "y"), c.thunderY, 1e-9) << "from " << c.y;
        B("instance_destroy", {Real(t->id)});
        // A knife far above the view is gone by the view test of that step.
        if (game.Find(id) != nullptr) B("instance_destroy", {Real(id)});
    }
    EXPECT_LT(Of(e, "enemy_hp"), 1000);
}

TEST_F(StunKnife, TimeStopDecaysItsSpeedAndHoldsItsHits) {
    CInstance* e = Enemy(500, 200);
    Put(n.player, "pause", 1);
    CInstance* k = Knife(300, 200, 90);
    for (double speed : {8.0, 6.4, 5.12}) {
        game.Frame();
        EXPECT_NEAR(Of(k, "move_speed"), speed, 1e-9);
        EXPECT_DOUBLE_EQ(Of(k, "image_speed"), 0);
    }
    // In the time stop it glides into the enemy but does not hit it.
    Put(k, "x", 500);
    Put(k, "y", 200);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100);
    Put(n.player, "pause", 0);
    game.Frame();
    EXPECT_NEAR(Of(e, "enemy_hp"), 92.5, 1e-9);
}

TEST_F(StunKnife, LeavesMoreThan48PixelsOutsideTheView) {
    for (auto [x, stays] : {std::pair{-38.0, true}, std::pair{-38.5, false}}) {
        // Flying left 10 a step: at -48 or -48.5 after its first step.
        CInstance* k = Knife(x, 200, 180);
        const int32_t id = k->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) != nullptr, stays) << x;
        if (game.Find(id) != nullptr) B("instance_destroy", {Real(id)});
    }
}

TEST_F(StunKnife, InTheTimeStopItKeepsItsSolidFlagForHerFeet) {
    game.SetGlobal("exaction", Real(3));
    Put(n.player, "pause", 1);
    // Hanging still: no speed left to decay.
    CInstance* k = Knife(300, 200, 0);
    Put(k, "move_speed", 0);
    game.Frame();
    const double top = Of(k, "bbox_top");
    struct Case {
        double exaction, pause, aboveTop, flag;
    };
    // Up more than 3 above the top edge; kept between; down at 5 below;
    // left alone below extra-action 3; down outside the time stop.
    for (const Case& c : {Case{3, 1, -3.5, 1}, Case{3, 1, -2, 1}, Case{3, 1, 5, 0}, Case{3, 1, 4, 0},
                          Case{3, 1, -4, 1}, Case{2, 1, 10, 1}, Case{3, 0, -10, 0}}) {
        game.SetGlobal("exaction", Real(c.exaction));
        Put(n.player, "pause", c.pause);
        Put(n.player, "y", top + c.aboveTop);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(k, "collision_on"), c.flag) << c.exaction << " " << c.pause << " " << c.aboveTop;
        if (c.pause == 1) {
            ASSERT_DOUBLE_EQ(Of(k, "bbox_top"), top) << "hanging still";
        }
    }
}

} // namespace
