// Water and breath: the gauge that lasts 400 steps standing under, the cost
// of moving, the fourth extra action that stops the drain but not the
// health cost of an empty gauge, the mouth lowered by a crouch, one splash
// of ten drops and one sound on entering and on leaving a body, and the
// lava's sink depth.
#include "PlayerFixture.h"

namespace {

using vsl::Real;

class PlayerWaterTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(300, kFloorY);
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("exaction", Real(0));
        Step();
    }
    // A water body over the floor's width whose surface is at `top`.
    CInstance* Water(double top) { return Boxed(obj_water_ob, 0, top, 640, static_cast<int32_t>(kFloorY - top)); }
    // One step in water: the body sets `in_water` after her Step, as
    // water bodies do.
    void WetStep(std::initializer_list<int32_t> held = {}) {
        Put("in_water", 1);
        Step(held);
    }
    size_t Drops() { return game.InstancesOf("water_sibuki").size(); }
    double SplashSound() { return Num(game.Get(game.InstancesOf("audio_task")[0], "loop_audio_40")); }
};

TEST_F(PlayerWaterTest, StandingUnderTheGaugeLasts400StepsThenEachStepCostsAHealthPoint) {
    Water(200);
    for (int32_t step = 1; step <= 400; ++step)
        WetStep();
    EXPECT_EQ(Of("mouth_water"), 1);
    EXPECT_EQ(Of("water_resistance"), 0.5);
    EXPECT_EQ(Of("air_gauge"), 0);
    EXPECT_EQ(Num(game.GetGlobal("hp")), 100) << "not a point lost while there was air";
    WetStep();
    WetStep();
    EXPECT_EQ(Num(game.GetGlobal("hp")), 98);
    // Surfacing fills the gauge at once.
    game.Set(heroine, "y", Real(kFloorY));
    for (CInstance* body : game.InstancesOf("water_ob"))
        B("instance_destroy", {Real(body->id)});
    Step();
    EXPECT_EQ(Of("air_gauge"), 100);
}

TEST_F(PlayerWaterTest, RunningUnderWaterCostsAQuarterOfEachPixelMoved) {
    Water(200);
    for (int32_t step = 0; step < 6; ++step)
        WetStep({kRight});
    const double before = Of("air_gauge"), x = Of("x");
    WetStep({kRight});
    EXPECT_NEAR(Of("x") - x, 1.65, 1e-4) << "half of her top speed";
    EXPECT_NEAR(before - Of("air_gauge"), 0.25 + 1.65 * 0.25, 1e-4) << "about 0.41 more a step";
}

TEST_F(PlayerWaterTest, TheFourthExtraActionStopsTheDrainButAnEmptyGaugeStillCostsHealth) {
    Water(200);
    game.SetGlobal("exaction", Real(4));
    WetStep({kRight});
    EXPECT_EQ(Of("air_gauge"), 100);
    Put("air_gauge", 0);
    WetStep();
    EXPECT_EQ(Num(game.GetGlobal("hp")), 99);
    // Empty in the air at the last point: she is knocked back.
    game.SetGlobal("hp", Real(1));
    Put("ground_D", 2);
    Rows({12});
    EXPECT_EQ(Num(game.GetGlobal("hp")), 0);
    EXPECT_EQ(Of("knock_back"), 1);
}

TEST_F(PlayerWaterTest, CrouchingLowersHerMouth32PixelsUnderAShallowSurface) {
    Water(kFloorY - 20); // her mouth is 50 above her feet standing, 18 crouched
    WetStep();
    EXPECT_EQ(Of("mouth_water"), 0);
    WetStep({kDown});
    WetStep({kDown});
    EXPECT_EQ(Of("crouchdown"), 1);
    EXPECT_EQ(Of("mouth_water"), 1);
    EXPECT_EQ(Of("air_gauge"), 99.75);
}

TEST_F(PlayerWaterTest, EnteringAndLeavingEachSplashTenDropsAndOneSound) {
    ASSERT_EQ(Drops(), 0u);
    CInstance* body = Water(kFloorY - 20);
    game.Set(game.InstancesOf("audio_task")[0], "loop_audio_40", Real(0));
    WetStep();
    EXPECT_EQ(Drops(), 10u);
    EXPECT_EQ(game.InstancesOf("mizusibuki_maker").size(), 1u);
    EXPECT_EQ(SplashSound(), 1);
    EXPECT_EQ(Of("w_ypos"), kFloorY - 20) << "her middle is nearer the top";
    game.Set(game.InstancesOf("audio_task")[0], "loop_audio_40", Real(0));
    for (int32_t step = 0; step < 5; ++step)
        WetStep();
    EXPECT_EQ(Drops(), 10u) << "standing in the water splashes nothing";
    EXPECT_EQ(SplashSound(), 0);
    B("instance_destroy", {Real(body->id)});
    Step();
    EXPECT_EQ(Drops(), 20u);
    EXPECT_EQ(SplashSound(), 1);
    for (CInstance* drop : game.InstancesOf("water_sibuki"))
        EXPECT_EQ(Num(game.Get(drop, "y")), kFloorY - 20) << "on the surface of the last step inside";
    EXPECT_EQ(Of("on_water"), 0);
    // During her time stop the crossings make no splash.
    Water(kFloorY - 20);
    Put("pause", 1);
    Rows({12});
    EXPECT_EQ(Drops(), 20u);
    EXPECT_EQ(Of("on_water"), 1);
}

TEST_F(PlayerWaterTest, SunkFarEnoughIntoRaisedLavaHerMouthIsUnder) {
    CInstance* lava = Make(obj_stage01_maguma, 0, 400);
    game.Set(lava, "maguma_on", Real(1));
    game.Set(vision, "vision_yspan", Real(8));
    struct Case {
        double sunk, crouch, under;
    };
    for (const Case c : {Case{31.9, 0, 0}, Case{32, 0, 1}, Case{0, 1, 1}}) {
        game.Set(lava, "sizumikomi", Real(c.sunk));
        Put("crouchdown", c.crouch);
        Rows({12});
        EXPECT_EQ(Of("mouth_water"), c.under) << "sunk " << c.sunk << " crouched " << c.crouch;
    }
    game.Set(lava, "maguma_on", Real(0));
    Rows({12});
    EXPECT_EQ(Of("mouth_water"), 0) << "lowered lava";
}

} // namespace
