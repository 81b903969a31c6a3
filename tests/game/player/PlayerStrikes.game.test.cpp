// The slide kick and the drill strike against enemy stand-ins: damage by
// element and resistance (0 immune with its sign and sound, 10 double), who
// is struck and who is passed over, the kick's recoil, and the drill's
// rhythm of a hit every 5 steps; something under her alone gives the drill
// an empty list, which it neither walks nor frees.
#include <vector>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

class PlayerStrikesTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("exaction", Real(2));
        game.SetGlobal("hp", Real(100));
        game.Set(display, "atk_plus", Real(1));
        game.Set(display, "player_level", Real(0));
        Step();
    }
    // An enemy stand-in, 32 x 32 from (x, y), neutral to every element.
    CInstance* Enemy(double x, double y, int32_t object = obj_NSenemy_0_005) {
        CInstance* enemy = Boxed(object, x, y, 32, 32);
        game.Set(enemy, "invincible", Real(0));
        game.Set(enemy, "enemy_hp", Real(100));
        game.Set(enemy, "attri_array", game::ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)}));
        return enemy;
    }
    // The slide kick alone, her slide in its full-speed phase.
    void Kick() {
        Put("sliding", 1);
        Put("sliding_hit", 0);
        Put("sliding_count", 3);
        Put("sliding_friction2", 0);
        Rows({26});
    }
    size_t Count(const char* object) { return game.InstancesOf(object).size(); }
    double Request(const char* name) {
        const double v = Num(game.Get(game.InstancesOf("audio_task")[0], name));
        game.Set(game.InstancesOf("audio_task")[0], name, Real(0));
        return v;
    }
};

TEST_F(PlayerStrikesTest, TheKickDealsHerPowerByElementAndResistance) {
    struct Case {
        const char* what;
        double attribute;
        int32_t index;
        double resistance, hp;
        bool immune;
    };
    const Case cases[] = {
        {"no spirit ignores resistances", -1, 2, 0, 95, false},
        {"wind, neutral", 0, 2, 5, 95, false},
        {"wind, double", 0, 2, 10, 90, false},
        {"wind, immune", 0, 2, 0, 100, true},
        {"fire, double", 1, 1, 10, 90, false},
        {"fire, immune", 1, 1, 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.SetGlobal("attribute", Real(c.attribute));
        CInstance* enemy = Enemy(216, kFloorY - 32);
        game.Set(enemy, "attri_array", Real(c.resistance), c.index);
        const size_t signs = Count("mini_status_ob"), counters = Count("counter_object"),
                     sparks = Count("impact_effect");
        Request("loop_audio_03");
        Request("loop_audio_1006");
        Kick();
        EXPECT_EQ(Num(game.Get(enemy, "enemy_hp")), c.hp);
        EXPECT_EQ(Num(game.Get(enemy, "damage_flash")), 1) << "flashes, immune or not";
        EXPECT_EQ(Num(game.Get(enemy, "dmage_shockwave")), 6);
        EXPECT_EQ(Num(game.Get(enemy, "damage_type")), 8);
        EXPECT_EQ(Count("mini_status_ob") - signs, c.immune ? 1u : 0u);
        EXPECT_EQ(Count("counter_object") - counters, c.immune ? 0u : 1u);
        EXPECT_EQ(Count("impact_effect") - sparks, c.immune ? 0u : 1u);
        EXPECT_EQ(Request("loop_audio_1006"), c.immune ? 1 : 0);
        EXPECT_EQ(Request("loop_audio_03"), c.immune ? 0 : 1);
        EXPECT_EQ(Of("sliding_hit"), 1);
        EXPECT_EQ(Of("sliding_count"), 21) << "the recoil";
        EXPECT_EQ(Of("sliding_friction2"), 12);
        B("instance_destroy", {Real(enemy->id)});
    }
}

TEST_F(PlayerStrikesTest, OnlyEnemiesNotInvincibleAboveOneNorSwordOnlyAreStruck) {
    game.SetGlobal("attribute", Real(-1));
    struct Case {
        const char* what;
        int32_t object;
        double invincible;
        bool swordOnly, struck;
    };
    const Case cases[] = {
        {"invincible 1", obj_NSenemy_0_005, 1, false, true},
        {"invincible 2", obj_NSenemy_0_005, 2, false, false},
        {"invincible 3", obj_NSenemy_0_005, 3, false, false},
        {"sword only", obj_NSenemy_0_005, 0, true, false},
        {"not an enemy", obj_smoke, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* target = Enemy(216, kFloorY - 32, c.object);
        game.Set(target, "invincible", Real(c.invincible));
        if (c.swordOnly) B("variable_instance_set", {Real(target->id), vsl::Text("sword_only"), Real(0)});
        Kick();
        EXPECT_EQ(Num(game.Get(target, "enemy_hp")), c.struck ? 95 : 100);
        EXPECT_EQ(Of("sliding_hit"), c.struck ? 1 : 0);
        B("instance_destroy", {Real(target->id)});
    }
}

TEST_F(PlayerStrikesTest, TheDrillStrikesAnEnemyInReachOnItsSteps1_6_11And16) {
    game.SetGlobal("attribute", Real(1));
    CInstance* enemy = Enemy(0, 0);
    game.BoxSprite(2100, 16, 16, 0, 0);
    game.Set(enemy, "mask_index", Real(2100));
    game.Get(enemy, "bbox_left");
    std::vector<int32_t> hits;
    Step({kDown});
    for (int32_t step = 1; step <= 20; ++step) {
        // It keeps in reach, about her body.
        game.Set(enemy, "x", Real(Of("x") - 8));
        game.Set(enemy, "y", Real(Of("y") - 24));
        game.Get(enemy, "bbox_left"); // the queries see the box once it is worked out
        const double hp = Num(game.Get(enemy, "enemy_hp"));
        if (step == 1)
            Step({kDown, kB01});
        else
            Step({kDown});
        if (Num(game.Get(enemy, "enemy_hp")) < hp) hits.push_back(step);
    }
    EXPECT_EQ(hits, (std::vector<int32_t>{1, 6, 11, 16}));
    EXPECT_EQ(Num(game.Get(enemy, "enemy_hp")), 100 - 4 * 2.5) << "half her power each";
    EXPECT_EQ(Num(game.Get(enemy, "dmage_shockwave")), 3);
}

TEST_F(PlayerStrikesTest, SomethingAtHerFeetAloneLetsTheDrillLookAndFindNothing) {
    // Inside the drill's lower pre-test area, outside its list's area: the
    // list script answers noone, which is no list to walk or free (asked,
    // the list built-ins report a missing structure).
    game.SetGlobal("attribute", Real(1));
    CInstance* low = Boxed(obj_NSenemy_0_005, 196, kFloorY - 2, 8, 4);
    game.Set(low, "enemy_hp", Real(100));
    Put("drill_sliding", 1);
    Error_Reset();
    Rows({26});
    EXPECT_FALSE(Error_Shown()) << "no error report: " << (Error_Last() != nullptr ? Error_Last() : "");
    EXPECT_EQ(Of("drill_hit"), 0);
    EXPECT_EQ(Num(game.Get(low, "enemy_hp")), 100);
}

} // namespace
