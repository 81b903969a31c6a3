// The wind spirit: one storm column from its even ages, mirrored facing
// left, held inside the view, the fade and its end; the column: one strike
// every 4 steps, the reduced share of the twin wind bosses' pair, its
// damage without the multiplier, and its life of at least 30 running steps.
#include <vector>

#include "SkillFixture.h"

namespace {

using vsl::Real;

class WindSpirit : public SkillTest {
protected:
    // The cast run until the column stands; answers the spirit and where
    // it stood when it made the column.
    CInstance* CastUntilColumn(double facing, double& x) {
        Put(n.player, "player_dir", facing);
        Cast(kWind);
        Frames(1);
        EXPECT_EQ(All("bullet_jin").size(), 1u);
        CInstance* jin = All("bullet_jin")[0];
        for (int32_t i = 0; i < 200 && All("jin_bullet_ob").empty(); ++i) {
            x = Of(jin, "x");
            Frames(1);
        }
        return jin;
    }
    // A column as the spirit makes it, on the view's bottom edge.
    CInstance* Storm(double x, double dir = 1) {
        CInstance* c = Create(obj_jin_bullet_ob, x, Of(n.gauge, "yy") + 360, 0);
        if (c != nullptr) Put(c, "set_dir", dir);
        return c;
    }
};

TEST_F(WindSpirit, OneColumnFromTheEvenAgesMirroredFacingLeft128ToTheLeft) {
    game.LogInstances();
    for (const double facing : {1.0, -1.0}) {
        SCOPED_TRACE(facing);
        PlayerAt(320, 240);
        double x = 0;
        CInstance* jin = CastUntilColumn(facing, x);
        ASSERT_EQ(All("jin_bullet_ob").size(), 1u);
        CInstance* column = All("jin_bullet_ob")[0];
        EXPECT_EQ(Of(jin, "wake_count"), 140);
        EXPECT_EQ(Of(jin, "image_xscale"), facing);
        EXPECT_EQ(Of(jin, "depth"), 50);
        EXPECT_NEAR(Of(column, "x"), x + 128 * facing, 1e-3);
        EXPECT_NEAR(x, 320 - 64 * facing, 8) << "behind her, floating";
        EXPECT_EQ(Of(column, "y"), 360);
        EXPECT_EQ(Of(column, "set_dir"), facing);
        // The rest of the spirit's life makes no second column.
        while (!All("bullet_jin").empty()) Frames(1);
        size_t made = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == "jin_bullet_ob") ++made;
        EXPECT_EQ(made, facing > 0 ? 1u : 2u);
        for (CInstance* c : All("jin_bullet_ob")) B("instance_destroy", {Real(c->id)});
        game.Frames(1);
    }
}

TEST_F(WindSpirit, HeldInside32FromTheViewsEdges) {
    struct Case {
        double x, held;
    };
    for (const Case c : {Case{5, 32}, {630, 608}}) {
        CInstance* jin = Create(obj_bullet_jin, c.x, 100, 0);
        Put(jin, "image_xscale", 1);
        Frames(1);
        EXPECT_EQ(Of(jin, "x"), c.held) << c.x;
        EXPECT_EQ(Of(jin, "start_x"), c.held) << c.x;
        B("instance_destroy", {Real(jin->id)});
    }
}

TEST_F(WindSpirit, FreezesInAnotherPauseAndIsGoneOnThe21stFadingStep20Higher) {
    CInstance* jin = Create(obj_bullet_jin, 320, 100, 0);
    Put(jin, "image_xscale", 1);
    Put(n.input, "outpause", 1);
    Frames(5);
    EXPECT_EQ(Of(jin, "wake_count"), 0) << "paused with no cast of hers running";
    Put(n.input, "outpause", 0);
    while (Of(jin, "wake_count") < 328) Frames(1);
    const double top = Of(jin, "start_y");
    const int32_t id = jin->id;
    int32_t fading = 0;
    while (game.Find(id) != nullptr && fading < 40) {
        const double start = Of(jin, "start_y");
        Frames(1);
        ++fading;
        if (game.Find(id) == nullptr) {
            EXPECT_EQ(start, top - 20);
        }
    }
    EXPECT_EQ(fading, 21);
}

TEST_F(WindSpirit, TheColumnStrikesOnceEvery4StepsFor35WithoutTheMultiplier) {
    Put(n.gauge, "atk_plus", 3);
    CInstance* e = Foe(320, 300);
    Storm(320);
    std::vector<int32_t> strikes;
    double hp = 100;
    for (int32_t step = 1; step <= 13; ++step) {
        Frames(1);
        if (Of(e, "enemy_hp") < hp) {
            EXPECT_DOUBLE_EQ(hp - Of(e, "enemy_hp"), 35) << "(4 x 5 + 1.5 x 10) x 1";
            strikes.push_back(step);
            hp = Of(e, "enemy_hp");
        }
    }
    EXPECT_EQ(strikes, (std::vector<int32_t>{1, 5, 9, 13}));
}

TEST_F(WindSpirit, TheTwinWindBossesPairTakesA033Share) {
    CInstance* boss = Make(obj_NSenemy_0_130a, 320, 300);
    for (auto [name, value] : std::vector<std::pair<const char*, double>>{{"enemy_hp", 100}, {"invincible", 0}})
        Put(boss, name, value);
    game.Set(boss, "attri_array", B("array_create", {Real(7), Real(5)}));
    game.Set(boss, "mask_index", Real(kEnemySprite));
    Storm(320);
    Frames(1);
    EXPECT_NEAR(Of(boss, "enemy_hp"), 100 - 35 * 0.33, 1e-9);
    ASSERT_EQ(Count("counter_object"), 1u);
    EXPECT_NEAR(Of(All("counter_object")[0], "counter_val"), 35 * 0.33, 1e-9);
}

TEST_F(WindSpirit, TheColumnLivesAtLeast30RunningStepsWhereverItStands) {
    CInstance* c = Storm(720);
    const int32_t id = c->id;
    for (int32_t step = 1; step < 30; ++step) {
        Frames(1);
        ASSERT_NE(game.Find(id), nullptr) << step;
    }
    Frames(1);
    EXPECT_EQ(game.Find(id), nullptr);
}

} // namespace
