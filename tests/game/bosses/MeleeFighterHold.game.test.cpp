// The hold of boss 120's grab (NSenemy_0_121) on the heroine in the lower
// arena of stage 2: 120 steps with her actions cleared, her fall to the
// floor with one landing shake and the push out of it, the release, an
// early end by the throw, and the steps in which it writes nothing.
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

class MeleeFighterHold : public Stage2ArenaTest {
protected:
    void SetUp() override {
        Stage2ArenaTest::SetUp();
        if (HasFatalFailure()) return;
        Put(n.player, "image_xscale", -1);
        Put(n.vision, "depth", 200);
        for (const char* action : {"attack", "sliding", "back_dash", "arc_mode", "arrow_shot"})
            Put(n.player, action, 1);
    }
    // The hold as the boss makes it on her, with the arena's tiles.
    CInstance* Hold() {
        CInstance* hold = Make(obj_NSenemy_0_121, Of(n.player, "x"), Of(n.player, "y"), 199);
        Put(hold, "collision_Tiles", m_tiles);
        return hold;
    }
    double ShakeOfFrame() {
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        return Of(n.scroll, "vertical_shake");
    }
};

TEST_F(MeleeFighterHold, ItHoldsHerTheWhile120StepsAndLetsHerGoWithAShake) {
    // Her box's last row (one above her origin) in the floor's top row.
    PlayerAt(kMiddle, kFloor + 1);
    CInstance* hold = Hold();
    const int32_t id = hold->id;
    EXPECT_EQ(Of(n.gauge, "flash_effect"), 1);
    EXPECT_EQ(Of(hold, "invincible"), 2);
    for (int32_t step = 1; step <= 119; ++step) {
        Put(n.player, "stop_count", 5);
        Put(n.player, "attack", 1);
        const double shake = ShakeOfFrame();
        ASSERT_EQ(Of(n.player, "stop"), 1) << step;
        ASSERT_EQ(Of(n.player, "stop_count"), 0) << step;
        for (const char* action : {"attack", "sliding", "back_dash", "arc_mode", "arrow_shot"})
            ASSERT_EQ(Of(n.player, action), 0) << action;
        EXPECT_EQ(Of(n.player, "back_dash_alpha"), 1);
        EXPECT_EQ(shake >= 5, step == 1) << "the landing shake on her first step on the floor";
        EXPECT_EQ(Of(hold, "depth"), 190);
        EXPECT_EQ(Of(n.vision, "y"), Of(n.player, "y") - 32);
    }
    EXPECT_NEAR(Of(n.player, "y"), kFloor, 1.01) << "standing on the floor";
    Put(n.player, "stop_count", 5);
    const double shake = ShakeOfFrame();
    EXPECT_FALSE(Alive(id));
    EXPECT_GE(shake, 2);
    EXPECT_EQ(Of(n.vision, "sprite_anim"), 51);
    EXPECT_EQ(Of(n.player, "stop_count"), 5) << "the release step writes nothing to her";
}

TEST_F(MeleeFighterHold, InTheAirSheFallsFasterEachStepToEightAndIsPushedOutOfTheFloor) {
    PlayerAt(kMiddle, kFloor - 200);
    CInstance* hold = Hold();
    double y = kFloor - 200, speed = 0;
    int32_t landed = -1;
    for (int32_t step = 1; step <= 40 && landed < 0; ++step) {
        const double shake = ShakeOfFrame();
        if (Of(hold, "glavity_C") == 0) {
            landed = step;
            EXPECT_GE(shake, 5);
            break;
        }
        speed = std::min(speed + 0.3, 8.1);
        y += speed;
        ASSERT_NEAR(Of(hold, "glavity_C"), speed, 1e-9) << step;
        ASSERT_NEAR(Of(n.player, "y"), y, 0.01) << step;
    }
    EXPECT_GT(landed, 27) << "at 8.1 by then";
    EXPECT_LT(Of(n.player, "bbox_bottom"), kFloor) << "pushed out";
    // Pushed 30 pixels into the floor: out by 12 a step.
    game.Set(n.player, "y", Real(kFloor + 30));
    game.Frame();
    EXPECT_NEAR(Of(n.player, "y"), kFloor + 30.3 - 12, 0.01);
    game.Frame();
    EXPECT_NEAR(Of(n.player, "y"), kFloor + 30.6 - 24, 0.01);
}

TEST_F(MeleeFighterHold, AThrowEndsItAtOnceAndPausedOrInASceneItWritesNothing) {
    PlayerAt(kMiddle, kFloor);
    CInstance* hold = Hold();
    game.Frames(10);
    Put(n.player, "stop", 0);
    Put(n.input, "ignore_A", 1);
    game.Frames(5);
    EXPECT_EQ(Of(hold, "ice_count"), 10);
    EXPECT_EQ(Of(n.player, "stop"), 0);
    Put(n.input, "ignore_A", 0);
    Paused(4);
    EXPECT_EQ(Of(hold, "ice_count"), 11) << "only the frame of the pause's end";
    // The boss's throw.
    const int32_t id = hold->id;
    B("instance_destroy", {Real(obj_NSenemy_0_121)});
    Put(n.vision, "sprite_anim", 10);
    const double shake = ShakeOfFrame();
    EXPECT_FALSE(Alive(id));
    EXPECT_LT(shake, 2);
    EXPECT_EQ(Of(n.vision, "sprite_anim"), 10);
}

} // namespace
