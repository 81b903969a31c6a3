// The common enemy frame on the first enemies of the generated game: the
// hit shake with its hit stop for several kicks, the red bar's wait and
// closing, the flash's six steps, the death's threshold and what it leaves
// behind, which gates freeze what, the sword drop rule, the activation
// latch's two rectangles and the drawing with its flash pass and margin.
#include <cmath>
#include <string>
#include <vector>

#include "../EnemyFixture.h"
#include "game/enemies/common/enemy_frame.h"

namespace {

using vsl::Real;

// The ground the walkers stand on: rows 9 and 10 (y 288 to 351); a walker
// rests with its origin 32 pixels above it.
constexpr double kRestY = 256;

class EnemyFrame : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.LogCalls({"draw_sprite_ext", "gpu_set_fog"});
        game.StandInAudio();
        // The explosion plays on by itself (blasts, sparks, sounds); these
        // tests follow the enemy.
        game.Inert("bomb_maker");
    }
    void SetUp() override {
        EnemyTest::SetUp();
        if (HasFatalFailure()) return;
        Floor(9, 10);
    }
    // An awake walker at rest in the view, the heroine 64 pixels to its
    // left and far above (no walk, no attack).
    CInstance* Walker(double x = 320) {
        CInstance* e = Spawn(obj_NSenemy_0_001, x, kRestY);
        PlayerAt(x - 64, kRestY - 400);
        game.Frames(3);
        EXPECT_EQ(Of(e, "frame_on"), 1);
        EXPECT_EQ(Of(e, "y"), kRestY);
        return e;
    }
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
};

TEST_F(EnemyFrame, TheHitShakeFlipsAndShrinksAndTheHitStopHoldsWhileItIsStrong) {
    struct Check {
        int32_t step;
        double value;
    };
    struct Case {
        double kick;
        int32_t firstZero; // the step from which the offset is 0
        int32_t stopSteps; // steps that end at the hit stop
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {4, 33, 6, {{1, -3.2}, {2, -3.2}, {3, 2.56}, {4, 2.56}, {5, -2.048}, {7, 1.6384}}},
        {6, 37, 10, {{1, -4.8}, {2, -4.8}, {3, 3.84}, {9, -1.96608}}},
        {8, 39, 12, {{1, -6.4}, {12, 2.097152}, {13, -1.6777216}}},
        {10, 41, 14, {{1, -8}, {2, -8}, {3, 6.4}, {14, -2.0971520}, {15, 1.6777216}}},
    };
    CInstance* e = Walker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kick);
        game.Frames(2);
        ASSERT_EQ(Of(e, "dmage_shockwave"), 0);
        ASSERT_GE(Of(e, "shockwave_count"), 0);
        Hit(e, 0, c.kick);
        double count = Of(e, "count");
        for (int32_t step = 1; step <= c.firstZero; ++step) {
            game.Frame();
            const double offset = Of(e, "dmage_shockwave");
            if (step < c.firstZero) {
                EXPECT_NE(offset, 0) << "step " << step;
            }
            if (step == c.firstZero) {
                EXPECT_EQ(offset, 0) << "step " << step;
            }
            for (const Check& check : c.checks)
                if (check.step == step) {
                    EXPECT_NEAR(offset, check.value, 1e-6) << "step " << step;
                }
            const bool stopped = Of(e, "count") == count;
            EXPECT_EQ(stopped, step <= c.stopSteps) << "step " << step;
            if (stopped) {
                EXPECT_EQ(Of(e, "image_speed"), 0) << "animation parked, step " << step;
            }
            count = Of(e, "count");
        }
        EXPECT_EQ(Of(e, "imgsp2"), -1) << "the parked speed came back once";
        EXPECT_EQ(Of(e, "image_speed"), 1);
    }
}

TEST_F(EnemyFrame, TheRedBarWaitsSixtyStepsAfterEachLossThenClosesATenthAStep) {
    CInstance* e = Walker();
    Hit(e, 10, 0);
    EXPECT_EQ(Of(e, "enemy_hp"), 23);
    for (int32_t step = 1; step <= 60; ++step) {
        game.Frame();
        ASSERT_EQ(Of(e, "enemy_hp_red"), 33) << "step " << step;
    }
    for (double expected : {32.0, 31.1, 30.29, 29.561}) {
        game.Frame();
        EXPECT_NEAR(Of(e, "enemy_hp_red"), expected, 1e-9);
    }
    // A second loss during the wait starts it again.
    CInstance* f = Walker(600);
    Hit(f, 10, 0);
    game.Frames(30);
    Hit(f, 5, 0);
    game.Frames(60);
    EXPECT_EQ(Of(f, "enemy_hp_red"), 33);
    game.Frame();
    EXPECT_NEAR(Of(f, "enemy_hp_red"), 33 + (18 - 33) * 0.1, 1e-9);
}

TEST_F(EnemyFrame, TheFlashIsClearedInItsSixthStepAndASecondHitDoesNotProlongIt) {
    CInstance* e = Walker();
    Hit(e, 1, 0);
    for (int32_t step = 1; step <= 6; ++step) {
        if (step == 3) Hit(e, 1, 0);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Of(e, "damage_flash"), step < 6 ? 1 : 0) << "step " << step;
        EXPECT_EQ(Of(e, "flash_count"), step < 6 ? step : 0) << "step " << step;
        EXPECT_EQ(Calls("gpu_set_fog").size(), step < 6 ? 2u : 0u) << "the flash pass after step " << step;
    }
}

TEST_F(EnemyFrame, TheBodyIsDrawnAtTheShakenPlaceAndAgainUnderWhiteFogWhileItFlashes) {
    CInstance* e = Walker();
    Hit(e, 1, 5);
    game.calls.clear();
    game.Frame();
    ASSERT_EQ(game.calls.size(), 4u);
    const std::string body = game.calls[0].Text();
    EXPECT_EQ(game.calls[0].name, "draw_sprite_ext");
    EXPECT_EQ(Num(game.calls[0].args[2]), 320 - 4) << "x + dmage_shockwave";
    EXPECT_EQ(Num(game.calls[0].args[3]), kRestY);
    EXPECT_EQ(Num(game.calls[0].args[7]), 16777215);
    EXPECT_EQ(Num(game.calls[0].args[8]), 1);
    const auto fog = [&](size_t i) {
        std::string text = game.calls[i].name;
        for (const ScriptValue& a : game.calls[i].args)
            text += " " + std::to_string(static_cast<int64_t>(Num(a)));
        return text;
    };
    EXPECT_EQ(fog(1), "gpu_set_fog 1 16777215 0 1");
    EXPECT_EQ(game.calls[2].Text(), body) << "the same body again, fogged";
    EXPECT_EQ(fog(3), "gpu_set_fog 0 16777215 0 0");

    // The Draw culls by the box with a margin of 128: a box whose left edge
    // is 128 beyond the view's right edge is drawn, 129 is not.
    Remove(e);
    game.Frame();
    for (const double beyond : {128.0, 129.0}) {
        CInstance* flier = Spawn(obj_NSenemy_0_000, 2000, 200);
        Put(flier, "x", 2000 + (640 + beyond) - Of(flier, "bbox_left"));
        ASSERT_EQ(Of(flier, "bbox_left"), 640 + beyond);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Calls("draw_sprite_ext").size(), beyond == 128 ? 1u : 0u) << beyond;
        Remove(flier);
    }
}

TEST_F(EnemyFrame, DeathComesAtZeroWithinTheEpsilonAndLeavesItsSequenceBehind) {
    struct Case {
        double hp;
        bool dies;
    };
    game.LogInstances({});
    for (const Case& c : {Case{0, true}, Case{0.000005, true}, Case{0.00002, false}, Case{0.5, false}}) {
        SCOPED_TRACE(c.hp);
        CInstance* e = Walker();
        const int32_t id = e->id;
        // Two steps before the strike's sound: the behaviour's own mark.
        Put(e, "attack_on", 1);
        Put(e, "attack_count", 41);
        Put(e, "enemy_hp", c.hp);
        Put(n.audio, "loop_audio_15", 0);
        Put(n.scroll, "vertical_shake", 0);
        game.SetGlobal("experience", Real(10));
        game.instanceLog.clear();
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, c.dies);
        EXPECT_EQ(Num(game.GetGlobal("experience")), c.dies ? 11.5 : 10);
        EXPECT_EQ(Of(n.audio, "loop_audio_15"), c.dies ? 1 : 0);
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), c.dies ? 3 : 0);
        EXPECT_EQ(Calls("audio_play_sound"), std::vector<std::string>{"audio_play_sound(22,10,0)"})
            << "the behaviour runs in the step of death too";
        size_t bodies = 0; // the orbs of earlier deaths draw themselves too
        for (const std::string& call : Calls("draw_sprite_ext"))
            if (call.rfind("draw_sprite_ext(300,", 0) != 0) ++bodies;
        EXPECT_EQ(bodies, c.dies ? 0u : 1u) << "a dead body is not drawn";
        std::vector<std::string> made;
        for (const auto& record : game.instanceLog)
            if (record.created && record.object != "NSenemy_0_001") made.push_back(record.object);
        const std::vector<std::string> sequence = {"bomb_maker", "mp_get_ob", "mp_get_ob",
                                                   "mp_get_ob",  "mp_get_ob", "mini_status"};
        EXPECT_EQ(made, c.dies ? sequence : std::vector<std::string>{})
            << "the explosion, the orbs, then the status marker";
        if (!c.dies) Remove(e);
    }
}

TEST_F(EnemyFrame, PauseAndScriptedScenesFreezeTheRecordTimeStopAndOffScreenOnlyTheBehaviour) {
    struct Case {
        const char* gate;
        bool recordFrozen, behaviourFrozen;
    };
    const Case cases[] = {{"pause", true, true},
                          {"ignore_A", true, true},
                          {"time stop", false, true},
                          {"off screen", false, true},
                          {"none", false, false}};
    auto setGate = [&](const std::string& gate, double on) {
        if (gate == "pause") Put(n.input, "pause", on);
        if (gate == "ignore_A") Put(n.input, "ignore_A", on);
        if (gate == "time stop") Put(n.player, "pause", on);
        if (gate == "off screen") View(on != 0 ? 3000 : 0, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        CInstance* e = Walker();
        const double count = Of(e, "count");
        setGate(c.gate, 1);
        Hit(e, 10, 1.5); // below the hit stop
        game.Frames(2);
        EXPECT_EQ(Of(e, "flash_count"), c.recordFrozen ? 0 : 2);
        EXPECT_EQ(Of(e, "enemy_hp_red_count"), c.recordFrozen ? 0 : 58);
        EXPECT_NEAR(Of(e, "dmage_shockwave"), c.recordFrozen ? 1.5 : -1.2, 1e-12);
        EXPECT_EQ(Of(e, "count") == count, c.behaviourFrozen);
        // A killing hit: held by the first two gates until they open.
        const int32_t id = e->id;
        Put(e, "enemy_hp", 0);
        game.Frame();
        EXPECT_EQ(game.Find(id) != nullptr, c.recordFrozen) << "alive behind the gate";
        setGate(c.gate, 0);
        game.Frame();
        EXPECT_EQ(game.Find(id), nullptr) << "dead once the gate opens";
    }
}

TEST_F(EnemyFrame, ASwordDropsBelowThreeSwordsOwnedElseOnlyOnTheSelectedKills) {
    struct Case {
        int32_t owned;
        double kills;
        bool drop;
    };
    // The walker's rule: sword 6, one kill in 7.
    const Case cases[] = {{0, 0, true}, {2, 3, true},  {3, 0, false},
                          {3, 6, true}, {3, 13, true}, {4, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " owned, kill " + std::to_string(c.kills));
        for (CInstance* sword : game.InstancesOf("sword_item_ob"))
            Remove(sword);
        OwnSwords(c.owned);
        Put(n.player, "enemy_des_count", c.kills);
        CInstance* e = Walker();
        Put(e, "enemy_hp", 0);
        game.Frame();
        const auto swords = game.InstancesOf("sword_item_ob");
        ASSERT_EQ(swords.size(), c.drop ? 1u : 0u);
        if (c.drop) {
            EXPECT_EQ(Of(swords[0], "item_number"), 6);
        }
    }
}

TEST_F(EnemyFrame, TheLatchWakesStrictlyInsideTheViewAndSleepsOnlyHalfAScreenOutside) {
    struct Case {
        double before, dx, dy, after;
    };
    const Case cases[] = {
        {0, 1, 1, 1},      {0, 639, 359, 1},  {0, 0, 100, 0},    {0, 640, 100, 0}, {0, 100, 0, 0},
        {0, 100, 360, 0},  {1, -320, 100, 1}, {1, -321, 100, 0}, {1, 960, 100, 1}, {1, 961, 100, 0},
        {1, 100, -180, 1}, {1, 100, -181, 0}, {1, 100, 540, 1},  {1, 100, 541, 0}, {0, -320, 100, 0},
    };
    constexpr double vx = 1000, vy = 500;
    View(vx, vy);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        CInstance* flier = Spawn(obj_NSenemy_0_000, vx + c.dx, vy + c.dy);
        Put(flier, "frame_on", c.before);
        game.Frame();
        EXPECT_EQ(Of(flier, "frame_on"), c.after);
        Remove(flier);
    }
}

// The bodies that test terrain (a wall ahead, the floor, a clear mouth)
// keep the collision layer from their Create; the two fliers that never
// look at terrain have none.
TEST_F(EnemyFrame, OnlyTheBodiesThatTestTerrainKeepTheCollisionLayer) {
    struct Case {
        int32_t object;
        bool terrain;
    };
    const Case cases[] = {{obj_NSenemy_0_000, false}, {obj_NSenemy_0_001, true}, {obj_NSenemy_0_002, true},
                          {obj_NSenemy_0_003, true},  {obj_NSenemy_0_004, true}, {obj_NSenemy_0_006, true},
                          {obj_NSenemy_0_007, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const ScriptValue id =
            B("instance_create_depth", {Real(3000), Real(3000), Real(500), Real(c.object)});
        EXPECT_EQ(vsl::Truthy(B("variable_instance_exists", {id, vsl::Text("collision_Tiles")})), c.terrain);
        B("instance_destroy", {id, Real(0)});
    }
}

// The lingering death of the larger enemies, run on the record of a flier
// whose own events are kept out of the way.
TEST_F(EnemyFrame, TheLingeringDeathShakesEveryThirdStepFromItsThirtiethAndEndsAtItsNinetieth) {
    CInstance* e = Spawn(obj_NSenemy_0_000, 3000, 3000);
    game.Inert("NSenemy_0_000");
    Put(e, "enemy_hp", 0);
    Put(e, "des_count", 0);
    Put(e, "des_loop", 0);
    game.SetGlobal("experience", Real(0));
    static int firstSteps = 0;
    firstSteps = 0;
    std::vector<int32_t> shakes;
    for (int32_t step = 1; step <= 90; ++step) {
        Put(n.scroll, "vertical_shake", 0);
        Put(n.audio, "loop_audio_16", 0);
        Ev ev(e, e);
        const bool dying = game::enemies::EnemyLingeringDeath(ev, [](Ev&) { ++firstSteps; });
        ASSERT_TRUE(dying);
        if (step == 90) break; // destroyed: nothing more to read on it
        EXPECT_EQ(Of(e, "invincible"), 2);
        if (Of(n.scroll, "vertical_shake") == 1) shakes.push_back(step);
        EXPECT_EQ(Of(n.audio, "loop_audio_16"), step >= 30 ? 1 : 0) << step;
        if (step < 90) {
            EXPECT_NE(game.Find(e->id), nullptr);
        }
        if (step == 1) {
            EXPECT_EQ(Of(n.scroll, "vertical_shake"), 3);
        }
    }
    EXPECT_EQ(firstSteps, 1);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 1);
    EXPECT_EQ(game.InstancesOf("bomb_maker").size(), 1u);
    EXPECT_EQ(shakes, (std::vector<int32_t>{32, 35, 38, 41, 44, 47, 50, 53, 56, 59,
                                            62, 65, 68, 71, 74, 77, 80, 83, 86, 89}));
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_000").empty()) << "destroyed at its ninetieth step";
}

} // namespace
