// The hanging target (NSenemy_a_003): its chain found under the ceiling,
// the steps it counts to 1,000 damage, its orbs, the push away from her and
// the swing, and what holds it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

namespace {

using vsl::Real;

class HangingTarget : public EffectTest {
protected:
    void PrepareEnemies() override { game.LogCalls({"draw_sprite_ext", "show_debug_message"}); }
    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        game.LogInstances({"is_dice"});
    }
    // Solid rows `from` to `to` that the target's Create finds by the layer's
    // name, as it finds a room's collision map: it looks for its ceiling
    // before anyone could hand it a tile map.
    void Rows(int32_t from, int32_t to) {
        const double tiles = Floor(from, to);
        CLayerElement* element = Layer_FindElement(Layer_GetTargetRoom(), static_cast<int32_t>(tiles), nullptr);
        ASSERT_NE(element, nullptr);
        element->name = "collision_map";
    }
    // The debug lines written since the last clearing of the call log.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "show_debug_message") out.push_back(gametest::TextOf(call.args[0]));
        return out;
    }
    // The orbs made so far, and the magic they carry between them.
    double OrbValue() {
        double value = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.object == "mp_get_ob" && r.created) value += std::stod(r.values[0].substr(r.values[0].find('=') + 1));
        return value;
    }
    // A target with no ceiling over it: it turns in place.
    CInstance* Unhung() {
        Rows(20, 20);
        return Spawn(obj_NSenemy_a_003, 320, 200);
    }
};

TEST_F(HangingTarget, ItsChainRunsFromTheFirstFreePointUnderTheCeiling) {
    Rows(0, 2); // solid down to y 95
    game.calls.clear();
    CInstance* t = Spawn(obj_NSenemy_a_003, 320, 300);
    EXPECT_EQ(Said(), (std::vector<std::string>{"chain=204"}));
    EXPECT_EQ(Of(t, "start_y"), 96);
    EXPECT_EQ(Of(t, "span_y"), 204);
    game.calls.clear();
    game.Frame();
    const auto links = DrawnSprite(612);
    ASSERT_EQ(links.size(), 34u) << "round(204 / 6)";
    EXPECT_EQ(links[0][2], 320);
    EXPECT_EQ(links[0][3], 96);
    EXPECT_EQ(links[33][3], 96 + 6 * 33);
    const auto body = DrawnSprite(992);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0][3], 300);

    // Without a ceiling in 16 rows: no chain.
    game.calls.clear();
    CInstance* u = Spawn(obj_NSenemy_a_003, 320, 900);
    EXPECT_EQ(Said(), (std::vector<std::string>{"chain=0"}));
    EXPECT_EQ(Of(u, "start_y"), 900);
}

TEST_F(HangingTarget, ItCountsTheStepsTo1000DamageAndGivesOrbsOnEveryDamagingStep) {
    PlayerAt(100, 200);
    CInstance* t = Unhung();
    game.calls.clear();
    std::vector<std::string> counts;
    for (int32_t step = 1; step <= 31; ++step) {
        if (step == 1 || step == 11 || step == 21 || step == 31) Hit(t, 400, 6);
        game.Frame();
        EXPECT_EQ(Of(t, "enemy_hp"), 1000000) << step;
    }
    for (const std::string& line : Said())
        if (line.rfind("1000_damage_count=", 0) == 0) counts.push_back(line);
    EXPECT_EQ(counts, (std::vector<std::string>{"1000_damage_count=20", "1000_damage_count=20"}))
        << "steps 1 to 20 counted, the one reaching 1,000 not; a later hit says it again";
    EXPECT_EQ(Of(t, "total_damage"), 1600);
    EXPECT_EQ(Logged("mp_get_ob", true), 16) << "four orbs a damaging step";
    EXPECT_DOUBLE_EQ(OrbValue(), 100);

    // A first hit of 1,000 or more: the count 0; a hit of 1 still gives 25.
    CInstance* u = Spawn(obj_NSenemy_a_003, 400, 200);
    game.calls.clear();
    Hit(u, 1500, 6);
    game.Frame();
    EXPECT_EQ(Said()[0], "1000_damage_count=0");
    Hit(u, 1, 6);
    game.Frame();
    EXPECT_EQ(Logged("mp_get_ob", true), 24);
    EXPECT_DOUBLE_EQ(OrbValue(), 150);
}

TEST_F(HangingTarget, ItIsPushedAwayFromHerAndSwingsBack) {
    const struct {
        double herX, angle, yure, angle2;
        const char* said;
    } cases[] = {
        {100, 0.5, 0.5 * 0.999 - 0.01, 1, "right_attack=0.33"}, // from rest, damped as it crosses at once
        {320, -0.5, -0.5 + 0.01, 0, "left_attack=-0.33"},      // level with the push point: to the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.herX);
        PlayerAt(c.herX, 200);
        CInstance* t = Unhung();
        game.calls.clear();
        Hit(t, 10, 0);
        game.Frame();
        EXPECT_NEAR(Of(t, "angle"), c.angle, 1e-9);
        EXPECT_NEAR(Of(t, "yure"), c.yure, 1e-9);
        EXPECT_EQ(Of(t, "angle2"), c.angle2);
        EXPECT_NEAR(Of(t, "image_angle"), c.angle * 1.15, 1e-6);
        const std::vector<std::string> said = Said();
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), c.said);
        B("instance_destroy", {Real(t->id)});
    }

    // Already 25 degrees out on the side it is pushed to: no push, still logged.
    PlayerAt(100, 200);
    CInstance* t = Unhung();
    Put(t, "angle", 25);
    game.calls.clear();
    Hit(t, 10, 0);
    game.Frame();
    EXPECT_EQ(Said().back(), "right_attack=-0.08");
    EXPECT_NEAR(Of(t, "yure"), -0.01, 1e-9) << "only the pull back";

    // Left alone it swings back through the middle, losing speed.
    double widest = 0;
    for (int32_t i = 0; i < 600; ++i) {
        game.Frame();
        if (i > 300) widest = std::max(widest, std::abs(Of(t, "angle")));
    }
    EXPECT_LT(widest, 25);
}

TEST_F(HangingTarget, PausedOrOutOfViewItKeepsTheDamageUntilItRunsAgain) {
    PlayerAt(100, 200);
    CInstance* t = Unhung();
    Hit(t, 300, 6);
    Paused(5); // five held frames, then the one that ends the pause
    EXPECT_EQ(Of(t, "flash_count"), 1) << "the flash waits too";
    EXPECT_EQ(Of(t, "total_damage"), 300);
    EXPECT_EQ(Of(t, "total_damage_count"), 1) << "the hit counted once, on the frame that ends the pause";

    View(2000, 0);
    Hit(t, 300, 6);
    game.Frames(3);
    EXPECT_EQ(Of(t, "enemy_hp"), 1000000 - 300) << "not reset out of view";
    EXPECT_EQ(Of(t, "flash_count"), 4) << "the flash runs down out of view";
    EXPECT_EQ(Of(t, "total_damage_count"), 1);
    View(0, 0);
    game.Frame();
    EXPECT_EQ(Of(t, "total_damage"), 600) << "counted on its first step back in view";
    EXPECT_EQ(Of(t, "total_damage_count"), 2);
}

} // namespace
