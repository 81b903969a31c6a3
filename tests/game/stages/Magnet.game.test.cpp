// The magnet of stage 1 and the archery game with the bow's bouncing
// arrows in the weapons' test room: what a catch stores and how the held
// arrows are drawn, the fifteen drawn arrows, the pull by distance, the
// pulse and the archery magnet's drift out of the view.
#include <cstdlib>
#include <string>
#include <vector>

#include "../weapons/WeaponFixture.h"

namespace {

using vsl::Real;

class Magnet : public WeaponTest {
protected:
    // The weapons' room, the magnet itself live.
    void PrepareEnemies() override {
        for (const char* name :
             {"NSenemy_0_000", "stage_task", "enemy_status_ob", "arc_test_ob", "arc_test_front_vision", "water_ob"})
            game.Inert(name);
        game.LogCalls({"draw_sprite_ext"});
        game.LogInstances({"set_dir"});
    }
    static constexpr double kMx = 400, kMy = 200;
    CInstance* MakeMagnet() { return Create(obj_magnet_ob, kMx, kMy, 500); }
    // The arrow's heading as it was destroyed this frame, or -1.
    double SwallowedHeading() {
        for (const auto& r : game.instanceLog)
            if (!r.created && r.object == "bounding_arrow")
                for (const std::string& v : r.values)
                    if (v.rfind("set_dir=", 0) == 0) return std::strtod(v.c_str() + 8, nullptr);
        return -1;
    }
    std::vector<GameHarness::BuiltinCall> Sprites(double sprite) {
        std::vector<GameHarness::BuiltinCall> out;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "draw_sprite_ext" && Num(c.args[0]) == sprite) out.push_back(c);
        return out;
    }
};

TEST_F(Magnet, ACatchFromTheRightIsStoredAsMinus90AndDrawnOnTheRimPointingIn) {
    CInstance* m = MakeMagnet();
    EXPECT_EQ(Of(m, "mag_count"), 0);
    Arrow(kMx + 30, kMy, 270); // flying left, 20 px from the centre after its move
    game.Frame();
    ASSERT_NE(SwallowedHeading(), -1) << "caught";
    EXPECT_EQ(Of(m, "mag_count"), 1);
    EXPECT_EQ(Of(m, "mag_array", 0), -90);
    game.calls.clear();
    game.Frame();
    const std::vector<GameHarness::BuiltinCall> held = Sprites(129);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NEAR(Num(held[0].args[2]), kMx + 30, 1e-9);
    EXPECT_NEAR(Num(held[0].args[3]), kMy, 1e-9);
    EXPECT_NEAR(Num(held[0].args[6]), 180, 1e-9);
    EXPECT_EQ(Num(held[0].args[7]), 16777215);
    EXPECT_EQ(Num(held[0].args[8]), 1);
}

TEST_F(Magnet, FifteenArrowsAreDrawnTheNewestFirst) {
    CInstance* m = MakeMagnet();
    for (int i = 0; i < 15; ++i)
        game.Set(m, "mag_array", Real(i), i);
    Put(m, "mag_count", 15);
    Arrow(kMx + 30, kMy, 270);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(m, "mag_count"), 15);
    EXPECT_EQ(Of(m, "mag_array", 0), -90);
    EXPECT_EQ(Of(m, "mag_array", 1), 0);
    EXPECT_EQ(Of(m, "mag_array", 14), 13);
    EXPECT_EQ(Of(m, "mag_array", 15), 14) << "kept, never drawn";
    EXPECT_EQ(Sprites(129).size(), 15u);
}

TEST_F(Magnet, ThePullGrowsAsTheArrowPassesNearer) {
    const struct {
        double distance, turn;
    } cases[] = {{95, 0.1}, {10, 8.6}};
    for (const auto& c : cases) {
        CInstance* m = MakeMagnet();
        game.instanceLog.clear();
        CInstance* a = Arrow(kMx - 10, kMy - c.distance, 90); // flying right, abreast of the centre after its move
        const int32_t id = a->id;
        game.Frame();
        const double heading = game.Find(id) != nullptr ? Of(a, "set_dir") : SwallowedHeading();
        EXPECT_NEAR(90 - heading, c.turn, 1e-6) << c.distance;
        if (game.Find(id) != nullptr) B("instance_destroy", {Real(id)});
        B("instance_destroy", {Real(m->id)});
    }
}

TEST_F(Magnet, ThePulseStartsFullWithTheGlowAtHalf) {
    CInstance* m = MakeMagnet();
    Put(m, "effect_count", -1); // 0 when drawn
    game.calls.clear();
    game.Frame();
    const double tint = 196 + 144 * 256 + 255 * 65536;
    const std::vector<GameHarness::BuiltinCall> halo = Sprites(861), glow = Sprites(860);
    ASSERT_EQ(halo.size(), 1u);
    ASSERT_EQ(glow.size(), 1u);
    for (int k : {4, 5, 8})
        EXPECT_NEAR(Num(halo[0].args[k]), 1, 1e-9) << k;
    EXPECT_EQ(Num(halo[0].args[7]), tint);
    EXPECT_NEAR(Num(glow[0].args[8]), 0.5, 1e-9);
    EXPECT_TRUE(Sprites(129).empty());
    EXPECT_EQ(Of(m, "depth"), 0);
}

TEST_F(Magnet, AnArcheryMagnetDriftsDownAndGoesOnceOutOfView) {
    CInstance* m = Create(obj_magnet_ob, kMx, 350, 670);
    Put(m, "arc_test_mode", 1);
    Put(m, "move_speed", 2);
    const int32_t id = m->id;
    game.Frame();
    EXPECT_EQ(Of(m, "y"), 352);
    EXPECT_EQ(Of(m, "depth"), 670);
    int steps = 1;
    while (game.Find(id) != nullptr && steps < 100) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 18) << "its top passes the view's bottom at y 386";
}

} // namespace
