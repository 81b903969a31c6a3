// The dragon's picture from a pose laid out by the test while the game is
// paused (the dragon's Step then keeps its hands off; its body's has no
// gate and only follows it): the head's size, grey and flash, the body's
// layers and neck, and the small dragon with its mouth.
#include <cmath>
#include <string>
#include <vector>

#include "DragonFixture.h"

namespace {

using vsl::Real;

constexpr double kNeck = 603, kTrunk = 604, kMiniDragon = 613, kHead = 645;

double Grey(double g) {
    return g + g * 256 + g * 65536;
}

class DragonDraw : public DragonTest {
protected:
    // The dragon on the ground, paused, with the pose set on it.
    CInstance* Posed(std::initializer_list<std::pair<const char*, double>> pose) {
        CInstance* boss = Fighting();
        Put(n.gauge, "boss_mode", 0);
        Hold(n.input, 1, 1, 0);
        game.Frame();
        Put(n.input, "pauseon", 0);
        for (const auto& [name, value] : pose)
            Put(boss, name, value);
        return boss;
    }
    // The draw_sprite_ext calls of one frame.
    std::vector<GameHarness::BuiltinCall> Drawn() {
        game.calls.clear();
        game.Frame();
        std::vector<GameHarness::BuiltinCall> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "draw_sprite_ext") out.push_back(call);
        return out;
    }
    static std::vector<GameHarness::BuiltinCall> Of(const std::vector<GameHarness::BuiltinCall>& calls,
                                                   double sprite) {
        std::vector<GameHarness::BuiltinCall> out;
        for (const GameHarness::BuiltinCall& call : calls)
            if (Num(call.args[0]) == sprite) out.push_back(call);
        return out;
    }
    using DragonTest::Of;
    // The dragon and its body gone.
    void Remove(CInstance* boss) {
        B("instance_destroy", {Real(boss->id), Real(0)});
        for (CInstance* body : game.InstancesOf("red_dragon_body_ob"))
            B("instance_destroy", {Real(body->id), Real(0)});
        Hold(n.input, 0, 0, 0);
        game.Frame();
    }
};

TEST_F(DragonDraw, TheHeadGrowsAndBrightensWithItsSizeAndFlashesAtItsOwnScale) {
    const struct {
        double size, scale, grey;
    } cases[] = {{0, 0.8, 192}, {0.5, 0.9, 223}, {1, 1, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CInstance* boss = Posed({{"head_size", c.size}, {"head_anim", 4.5}, {"dmage_shockwave", 3}, {"damage_flash", 1}});
        const double x = Of(boss, "x"), y = Of(boss, "y");
        const auto heads = Of(Drawn(), kHead);
        ASSERT_EQ(heads.size(), 2u);
        EXPECT_EQ(Num(heads[0].args[1]), 4.5);
        EXPECT_EQ(Num(heads[0].args[2]), x + 3);
        EXPECT_EQ(Num(heads[0].args[3]), y);
        EXPECT_NEAR(Num(heads[0].args[4]), c.scale, 1e-9);
        EXPECT_NEAR(Num(heads[0].args[5]), c.scale, 1e-9);
        EXPECT_EQ(Num(heads[0].args[7]), Grey(c.grey));
        // The white copy: the same place, unscaled and untinted, under fog.
        EXPECT_EQ(Num(heads[1].args[2]), x + 3);
        EXPECT_EQ(Num(heads[1].args[4]), 1);
        EXPECT_EQ(Num(heads[1].args[7]), 16777215);
        EXPECT_EQ(Calls("gpu_set_fog"), (std::vector<std::string>{"gpu_set_fog(1,1.67772e+07,0,1)",
                                                                  "gpu_set_fog(0,1.67772e+07,0,0)"}));
        Remove(boss);
    }
}

TEST_F(DragonDraw, FarOffViewNothingOfTheHeadIsDrawnFlashOrNot) {
    Posed({{"damage_flash", 1}});
    View(kViewX + 2000, kViewY);
    const auto drawn = Drawn();
    EXPECT_TRUE(Of(drawn, kHead).empty());
    EXPECT_TRUE(Calls("gpu_set_fog").empty());
}

TEST_F(DragonDraw, TheNeckLightensTowardsTheHeadAndTheTrunkFrameIsTheTruncatedPose) {
    const struct {
        double size, bodyType, trunkFrame;
        std::vector<double> greys;
    } cases[] = {
        {1, 1.7, 1, {204, 217, 230, 243}},
        {0, 0, 0, {192, 192, 192, 192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CInstance* boss = Posed({{"head_size", c.size}, {"body_type", c.bodyType}});
        const auto drawn = Drawn();
        const auto neck = Of(drawn, kNeck);
        ASSERT_EQ(neck.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Num(neck[i].args[7]), Grey(c.greys[i])) << i;
            EXPECT_NEAR(Num(neck[i].args[4]), 0.8 + 0.2 * c.size, 1e-9);
        }
        // The view centred on the trunk: no parallax, the arch over the
        // straight line to the head.
        const double hx = Of(boss, "x"), hy = Of(boss, "y"), tx = kMiddle, ty = kRest;
        EXPECT_NEAR(Num(neck[0].args[2]), tx + (hx - tx) / 5, 1e-6);
        EXPECT_NEAR(Num(neck[1].args[3]), ty + (hy - ty) / 5 * 2 - 48 * std::sin(72 * M_PI / 180), 1e-3);
        const auto trunk = Of(drawn, kTrunk);
        ASSERT_EQ(trunk.size(), 2u);
        EXPECT_EQ(Num(trunk[0].args[1]), 2) << "the hind layer first";
        EXPECT_EQ(Num(trunk[1].args[1]), c.trunkFrame);
        EXPECT_TRUE(Of(drawn, kMiniDragon).empty());
        Remove(boss);
    }
}

TEST_F(DragonDraw, TheSmallDragonAtItsTopHasItsMouthOverTheMiddleAndPublishesIt) {
    View(kViewX + 100, kViewY); // px = 100 x 0.35
    CInstance* boss = Posed({{"exit_mode", 1}, {"mini_dragon_y", 0}});
    CInstance* body = game.InstancesOf("red_dragon_body_ob")[0];
    Put(body, "huwahuwa_round", -1); // its sway clock at 0 in the drawn frame
    EXPECT_TRUE(Of(Drawn(), kMiniDragon).empty());
    EXPECT_EQ(Of(body, "mini_dragon_mouth_x"), 0);
    EXPECT_EQ(Of(body, "mini_dragon_mouth_y"), 0);
    Put(boss, "mini_dragon_y", 60);
    Put(boss, "mini_dragon_scale", 1);
    Put(body, "huwahuwa_round", -1);
    const auto mini = Of(Drawn(), kMiniDragon);
    ASSERT_EQ(mini.size(), 1u);
    const double sx = 0, sy = 16; // the sway at its clock's 0
    EXPECT_NEAR(Num(mini[0].args[2]), kMiddle + 35 + sx, 1e-6);
    EXPECT_NEAR(Num(mini[0].args[3]), kGround - 158 + sy, 1e-6);
    EXPECT_NEAR(Of(body, "mini_dragon_mouth_x"), kMiddle + 35, 1e-6);
    EXPECT_NEAR(Of(body, "mini_dragon_mouth_y"), kGround - 158 + 16, 1e-6);
}

} // namespace
