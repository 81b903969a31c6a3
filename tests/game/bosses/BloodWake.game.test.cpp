// Boss 100's blood wake in the upper arena of stage 2: it lands exactly on
// its floor, splashes, rises and raises a red runner turned as it landed,
// freeing its surface; paused it waits, in the heroine's time stop it goes
// on; its Draw lays the figure's surface red over the floor line, and a
// lost surface comes back. The runner it raises is held inert.
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

class BloodWake : public Stage2ArenaTest {
public:
    BloodWake() { m_upperArena = true; }

protected:
    void PrepareArena() override {
        game.Inert("NSenemy_0_002");
        game.LogCalls({"audio_play_sound", "surface_free", "surface_create", "surface_set_target",
                       "shader_set", "draw_surface_ext", "draw_sprite_part_ext", "draw_sprite_ext",
                       "draw_self"});
    }
    // A wake as the boss leaves it, `above` pixels over the floor.
    CInstance* Wake(double x, double above) {
        CInstance* wake = Make(obj_majin_blood_wake_ob, x, kUpperFloor - above);
        Put(wake, "y_set_bottom", kUpperFloor);
        return wake;
    }
    // Frames until it has landed: the frames run, or -1.
    int32_t Landing(CInstance* wake) { return FramesUntil(wake, "landing", 1, 400); }
};

TEST_F(BloodWake, ItLandsExactlyOnTheFloorTurnedToHerAndRaisesARedRunnerAtStepOneHundredTwentySix) {
    struct Case {
        double x;
        double facing; // -1 when it lies left of her (she stands at middle + 100)
    };
    for (const Case c : {Case{kUpperMiddle, -1}, Case{kUpperMiddle + 300, 1}}) {
        SCOPED_TRACE(c.x);
        // 100.7 above: no whole number of its accelerating falls ends on the floor.
        CInstance* wake = Wake(c.x, 100.7);
        const int32_t id = wake->id;
        const double surface = Of(wake, "blood_surf");
        game.calls.clear();
        ASSERT_GT(Landing(wake), 0);
        EXPECT_EQ(Of(wake, "y"), kUpperFloor);
        EXPECT_EQ(Of(wake, "image_xscale"), c.facing);
        EXPECT_EQ(Of(wake, "sprite_index"), 480);
        EXPECT_EQ(Calls("audio_play_sound"), std::vector<std::string>{"audio_play_sound(152,10,0)"});
        // She walks to the other side: it keeps the way it landed.
        PlayerAt(c.x - 200 * c.facing, kUpperFloor - 32);
        struct Mark {
            int32_t step;
            double xs, ys, rising;
        };
        const Mark marks[] = {{1, 0.25, 0.2, 0}, {5, 0.25, 1, 0},     {6, 0.3, 1, 0}, {20, 1, 1, 0},
                              {25, 1, 1, 0},     {26, 1, 0.99, 0.01}, {125, 1, 0, 1}};
        int32_t step = 0;
        for (const Mark& m : marks) {
            game.calls.clear();
            while (step < m.step) {
                game.Frame();
                ++step;
            }
            SCOPED_TRACE(m.step);
            EXPECT_EQ(Of(wake, "depth"), 490);
            EXPECT_NEAR(Of(wake, "landing_xs"), m.xs, 1e-9);
            EXPECT_NEAR(Of(wake, "landing_ys"), m.ys, 1e-6);
            EXPECT_NEAR(Of(wake, "wake_count"), m.rising, 1e-6);
            if (m.step == 26) {
                EXPECT_EQ(Of(wake, "wake_on"), 1);
                EXPECT_EQ(Calls("audio_play_sound"), std::vector<std::string>{"audio_play_sound(236,10,0)"});
            }
        }
        EXPECT_TRUE(game.InstancesOf("NSenemy_0_002").empty());
        EXPECT_FALSE(game.InstancesOf("black_smoke_effect_ob").empty()) << "red smoke while it rises";
        game.calls.clear();
        game.Frame();
        EXPECT_FALSE(Alive(id)) << "gone at landed step 126";
        std::vector<CInstance*> runners = game.InstancesOf("NSenemy_0_002");
        ASSERT_EQ(runners.size(), 1u);
        EXPECT_EQ(Of(runners[0], "x"), c.x);
        EXPECT_EQ(Of(runners[0], "y"), kUpperFloor - 32);
        EXPECT_EQ(Of(runners[0], "depth"), 490);
        EXPECT_EQ(Of(runners[0], "image_xscale"), c.facing);
        EXPECT_EQ(Of(runners[0], "red_mode"), 1);
        EXPECT_EQ(Calls("surface_free"),
                  std::vector<std::string>{"surface_free(" + std::to_string(int(surface)) + ")"});
        EXPECT_TRUE(Calls("surface_create").empty()) << "not made again after it went";
        for (CInstance* i : game.InstancesOf("NSenemy_0_002"))
            B("instance_destroy", {Real(i->id), Real(0)});
        for (CInstance* i : game.InstancesOf("black_smoke_effect_ob"))
            B("instance_destroy", {Real(i->id), Real(0)});
    }
}

TEST_F(BloodWake, PausedItWaitsAndInHerTimeStopItGoesOn) {
    CInstance* wake = Wake(kUpperMiddle, 40);
    game.Frames(3);
    const double y = Of(wake, "y"), fall = Of(wake, "gravity_C");
    Hold(n.input, 1, 1, 0);
    game.Frame();
    Hold(n.input, 1, 0, 0);
    game.Frames(10);
    EXPECT_EQ(Of(wake, "y"), y);
    EXPECT_EQ(Of(wake, "gravity_C"), fall);
    Hold(n.input, 0, 0, 0);
    Put(n.player, "pause", 1);
    game.Frame();
    EXPECT_GT(Of(wake, "y"), y) << "no part in the time stop";
    Put(n.player, "pause", 0);
}

TEST_F(BloodWake, ItsFigureIsDrawnOnItsSurfaceLaidRedOverTheFloorLineAndALostSurfaceComesBack) {
    CInstance* wake = Wake(kUpperMiddle, 10);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Calls("draw_self").size(), 1u) << "the falling drop";
    EXPECT_EQ(Calls("shader_set"), std::vector<std::string>{"shader_set(1)"});
    ASSERT_GT(Landing(wake), 0);
    game.Frames(75);
    EXPECT_NEAR(Of(wake, "wake_count"), 0.5, 1e-6);
    const double surface = Of(wake, "blood_surf");
    game.calls.clear();
    game.Frame();
    std::vector<GameHarness::BuiltinCall> set, part, laid, pool;
    for (const GameHarness::BuiltinCall& c : game.calls) {
        if (c.name == "surface_set_target") set.push_back(c);
        if (c.name == "draw_sprite_part_ext") part.push_back(c);
        if (c.name == "draw_surface_ext") laid.push_back(c);
        if (c.name == "draw_sprite_ext" && Num(c.args[0]) == 688) pool.push_back(c);
    }
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(Num(set[0].args[0]), surface);
    ASSERT_EQ(part.size(), 1u);
    // The top 0.51 of the 64 rows of the runner, its feet on row 96.
    EXPECT_NEAR(Num(part[0].args[5]), 64 * 0.51, 1e-6);
    EXPECT_NEAR(Num(part[0].args[7]), 96 - 64 * 0.51, 1e-6);
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(Num(laid[0].args[1]), kUpperMiddle - 64);
    EXPECT_EQ(Num(laid[0].args[2]), kUpperFloor - 96);
    EXPECT_EQ(Num(laid[0].args[6]), 255) << "red";
    ASSERT_EQ(pool.size(), 1u) << "the pool over it";
    B("surface_free", {Real(surface)});
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Calls("surface_create").size(), 1u);
    EXPECT_NE(Of(wake, "blood_surf"), surface);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

} // namespace
