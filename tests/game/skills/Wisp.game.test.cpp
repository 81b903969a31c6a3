// The wisps: the ring through the cast's pause and the launch, the straight
// flight and silent end out of view, the 5-degree turn, the search from the
// point ahead, the enemies that are targeted but not hit and hit but not
// targeted, and the refused second cast.
#include <cmath>
#include <map>

#include "SkillFixture.h"

namespace {

using vsl::Real;

class Wisp : public SkillTest {
protected:
    // A wisp already in flight at (x, y) in direction `dir`, as it leaves
    // the ring: speed 4, heading for its own direction, searching this step.
    CInstance* Flying(double x, double y, double dir) {
        CInstance* w = Create(obj_wisp_bullet, x, y, 0);
        if (w == nullptr) return nullptr;
        for (auto [name, value] : std::vector<std::pair<const char*, double>>{
                 {"wake_out", 1}, {"move_speed", 4}, {"move_dir", dir}, {"destination_dir", dir}, {"alpha", 1}})
            Put(w, name, value);
        return w;
    }
    static double Turn(double from, double to) {
        double d = std::fmod(to - from, 360.0);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    }
    size_t Bursts() {
        size_t bursts = 0;
        for (CInstance* e : All("total_effect_ob"))
            if (Of(e, "sprite_index") == 162) ++bursts;
        return bursts;
    }
};

TEST_F(Wisp, EightCircleThroughTheCastAndLaunchInOneStep45DegreesApart) {
    PlayerAt(320, 240);
    Cast(kWisp);
    Frames(1);
    std::vector<CInstance*> wisps = All("wisp_bullet");
    ASSERT_EQ(wisps.size(), 8u);
    std::vector<int32_t> ids;
    for (CInstance* w : wisps) ids.push_back(w->id);
    for (int32_t step = 1; step < 60; ++step) {
        EXPECT_EQ(Of(n.input, "pause"), step == 1 ? 0 : 1) << step;
        Frames(1);
    }
    // Her cast has ended this step, but the input manager lifts the pause
    // only in the next: the wisps stand still for that one step.
    EXPECT_EQ(Of(n.player, "skill00"), 0);
    for (CInstance* w : wisps) {
        EXPECT_DOUBLE_EQ(Of(w, "wake_count"), 59);
        EXPECT_EQ(Of(w, "wake_out"), 0);
    }
    Frames(1);
    for (CInstance* w : wisps) {
        EXPECT_DOUBLE_EQ(Of(w, "wake_count"), 60);
        EXPECT_EQ(Of(w, "wake_out"), 1) << "all launch in their 60th step";
        EXPECT_NEAR(Of(w, "image_alpha"), 1, 1e-9);
    }
    // Each leaves along its tangent: the same turn of the ring plus 45 i.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_NEAR(std::remainder(Of(wisps[i], "move_dir") - Of(wisps[0], "move_dir") - 45.0 * i, 360.0), 0, 1e-6)
            << i;
}

TEST_F(Wisp, WithNoEnemyTheyFlyStraightUpTo7AndVanish32OutOfViewWithoutABurst) {
    game.LogInstances();
    CInstance* w = Flying(320, 180, 90);
    const int32_t id = w->id;
    double x = 320, speed = 4;
    while (game.Find(id) != nullptr) {
        Frames(1);
        if (game.Find(id) == nullptr) break;
        EXPECT_DOUBLE_EQ(Of(w, "move_dir"), 90);
        EXPECT_NEAR(Of(w, "x"), x + speed, 1e-3);
        x = Of(w, "x");
        if (speed < 7 - 1e-5) speed += 0.05;
        EXPECT_LE(Of(w, "move_speed"), 7 + 1e-5);
        ASSERT_LT(x, 2000);
    }
    EXPECT_NEAR(speed, 7, 1e-5);
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (!r.created && r.id == id) {
            // Gone at the first step that began with its box wholly past
            // the view's right edge widened by 32: its left edge beyond 672.
            EXPECT_GT(r.x - 16, 672);
            EXPECT_LE(r.x - 16 - 7, 672);
        }
    EXPECT_EQ(Bursts(), 0u);
}

TEST_F(Wisp, AHomingWispTurnsExactly5DegreesAStep) {
    Foe(320, 40);
    CInstance* w = Flying(200, 200, 90);
    const int32_t id = w->id;
    double dir = 90;
    for (int32_t step = 0; step < 40 && game.Find(id) != nullptr; ++step) {
        Frames(1);
        if (game.Find(id) == nullptr) break;
        EXPECT_NEAR(std::fabs(Turn(dir, Of(w, "move_dir"))), 5, 1e-9) << step;
        dir = Of(w, "move_dir");
    }
}

TEST_F(Wisp, TheEnemyNearerThePoint160AheadWinsOverANearerOneBehind) {
    CInstance* behind = Foe(260, 200);
    CInstance* ahead = Foe(420, 260);
    CInstance* w = Flying(300, 200, 90);
    Frames(1);
    const double expected = std::atan2(420 - 300.0, 260 - 200.0) * 57.324840764;
    EXPECT_NEAR(Of(w, "destination_dir"), expected, 1e-4);
    EXPECT_EQ(Of(behind, "enemy_hp"), 100);
    EXPECT_EQ(Of(ahead, "enemy_hp"), 100);
}

TEST_F(Wisp, SwordOnlyIsTargetedButNeverHitAndNotHomingIsHitButNeverChosen) {
    struct Case {
        const char* mark;
        bool chosen, hit;
    };
    for (const Case c : {Case{"sword_only", true, false}, {"not_homing", false, true}}) {
        SCOPED_TRACE(c.mark);
        // Off the line of flight: only a choice turns the wisp to it.
        CInstance* aside = Foe(420, 260);
        Mark(aside, c.mark);
        CInstance* w = Flying(300, 200, 90);
        Frames(1);
        EXPECT_EQ(std::fabs(Of(w, "destination_dir") - 90) > 1, c.chosen);
        B("instance_destroy", {Real(w->id)});
        B("instance_destroy", {Real(aside->id)});
        // On the line of flight: only a hit stops the wisp.
        CInstance* across = Foe(340, 200);
        Mark(across, c.mark);
        w = Flying(300, 200, 90);
        const int32_t id = w->id;
        Frames(12);
        EXPECT_EQ(Of(across, "enemy_hp") < 100, c.hit);
        EXPECT_EQ(game.Find(id) == nullptr, c.hit);
        if (c.hit) {
            EXPECT_DOUBLE_EQ(Of(across, "enemy_hp"), 100 - 17.5) << "(0.5 x 5 + 1.5 x 10) x 1";
        }
        EXPECT_EQ(Bursts(), c.hit ? 1u : 0u);
        for (CInstance* i : All("wisp_bullet")) B("instance_destroy", {Real(i->id)});
        for (CInstance* i : All("total_effect_ob")) B("instance_destroy", {Real(i->id)});
        B("instance_destroy", {Real(across->id)});
        game.Frames(1);
    }
}

TEST_F(Wisp, ANewCastIsRefusedWhileAWispExists) {
    CInstance* w = Flying(300, 200, 90);
    EXPECT_FALSE(Trigger(1));
    EXPECT_EQ(Num(game.GetGlobal("mp")), 100);
    B("instance_destroy", {Real(w->id)});
    game.Frames(1);
    EXPECT_TRUE(Trigger(1));
    EXPECT_EQ(Num(game.GetGlobal("mp")), 85);
}

} // namespace
