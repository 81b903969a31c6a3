// Boss 140's great sword on its chain, its chain gear and the gear's
// pieces, in the boss's test arena: the thrown sword's flight and landing,
// the pull of the turned gear and the release, the swing, the break-off and
// the bounce, the gear's strikes and spring, the pieces' rebounds and fade,
// and the chain and flash the sword draws.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "FighterFixture.h"

namespace {

using vsl::Real;

class GreatSword : public SwordFighterTest {
public:
    GreatSword() { m_shotsInert = false; }

protected:
    void PrepareFighter() override { game.LogCalls({"audio_play_sound", "draw_sprite_ext", "gpu_set_fog"}); }

    // A sword thrown as boss 140 throws it: 128 px above the arena floor,
    // down at 45 degrees to the left.
    CInstance* Thrown(double x = kMiddle) {
        CInstance* sword = Make(obj_NSenemy_0_141, x, kGround - 128, 310);
        Put(sword, "set_dir", -45);
        return sword;
    }
    // The alpha of the sword's last white flash drawn (its own sprite under
    // fog), or -1.
    double Flash() {
        double alpha = -1;
        for (const auto& call : game.calls)
            if (call.name == "draw_sprite_ext" && Num(call.args[0]) == kBlade) alpha = Num(call.args[8]);
        return alpha;
    }
    static constexpr double kBlade = 762;
    CInstance* GearOf(CInstance* sword) { return game.Find(static_cast<int32_t>(Of(sword, "end_ob"))); }
    double TipY(CInstance* sword) {
        return Of(sword, "y") + std::cos(Of(sword, "set_dir") * 3.14159265358979 / 180) * 115;
    }
};

TEST_F(GreatSword, AThrownSwordSpeedsUpMakesItsGearAndSticksOnTheFloorLineOnly) {
    // The line lies over solid ground and over none: only the line counts.
    CInstance* sword = Thrown();
    const int32_t id = sword->id;
    double x = Of(sword, "x");
    for (int32_t step = 1; step <= 40 && Of(sword, "landing") == 0; ++step) {
        game.Frame();
        ASSERT_TRUE(Alive(id));
        if (step == 1) {
            ASSERT_NE(GearOf(sword), nullptr) << "made on the first step";
            EXPECT_EQ(Of(sword, "invincible"), 3);
            EXPECT_EQ(Sounds(111), 1);
        }
        if (Of(sword, "landing") == 1) break;
        const double speed = std::min(5 + 0.5 * step, 15.0);
        EXPECT_NEAR((x - Of(sword, "x")) * std::sqrt(2.0), speed, 0.01) << step;
        x = Of(sword, "x");
    }
    ASSERT_EQ(Of(sword, "landing"), 1);
    EXPECT_LE(TipY(sword), kGround + 32 + 1e-3);
    EXPECT_GT(TipY(sword), kGround + 32 - 2 * std::sqrt(0.5) - 1e-3) << "backed out 2 px at a time";
    EXPECT_EQ(Of(sword, "landing_x"), Of(sword, "x"));
    CInstance* gear = GearOf(sword);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(Of(gear, "arrow_on"), 1);
    EXPECT_GT(Of(gear, "wake_rot2"), 80) << "set to 90 and dying away";
    EXPECT_EQ(Sounds(74), 1);
}

// The sword steps before the gear it makes, so a turn put on the gear
// before a frame is the turn the sword reads in it.
TEST_F(GreatSword, TheTurnedGearDrawsItBackHalfAPixelADegreeAndFreesItAt32) {
    CInstance* sword = Thrown();
    for (int32_t f = 0; f < 40 && Of(sword, "landing") == 0; ++f)
        game.Frame();
    ASSERT_EQ(Of(sword, "landing"), 1);
    CInstance* gear = GearOf(sword);
    ASSERT_NE(gear, nullptr);
    const double lx = Of(sword, "landing_x"), ly = Of(sword, "landing_y");
    struct Case {
        double turn;
        bool free;
    };
    for (const Case& c : {Case{31.9, false}, Case{-31.9, false}, Case{32 - 5e-6, true}}) {
        SCOPED_TRACE(c.turn);
        Put(gear, "rot_angle", c.turn);
        game.Frame();
        if (c.free) break;
        const double back = std::hypot(Of(sword, "x") - lx, Of(sword, "y") - ly);
        EXPECT_NEAR(back, 15.95, 0.01);
        EXPECT_EQ(Of(sword, "drop_mode"), 0);
    }
    EXPECT_EQ(Of(sword, "drop_mode"), 1);
    EXPECT_EQ(Of(sword, "invincible"), 2);
    EXPECT_EQ(Of(gear, "arrow_on"), 0);
    EXPECT_EQ(Made("stone_effect_ob").size(), 3u);
    EXPECT_EQ(Made("total_effect_ob").size(), 1u);
    EXPECT_NE(Of(sword, "chain_dis"), 0) << "fixed by the Draw once it stuck";
}

TEST_F(GreatSword, ReleasedItSwingsTearsTheGearOffOnceBouncesOnceAndGoesByItsOwnHeight) {
    CInstance* sword = Thrown();
    const int32_t id = sword->id;
    for (int32_t f = 0; f < 40 && Of(sword, "landing") == 0; ++f)
        game.Frame();
    CInstance* gear = GearOf(sword);
    ASSERT_NE(gear, nullptr);
    const int32_t gearId = gear->id;
    game.Frame();
    Put(gear, "rot_angle", 40);
    int32_t broke = -1, bounced = -1, frame = 0;
    for (; frame < 600 && Alive(id); ++frame) {
        game.Frame();
        if (!Alive(id)) break;
        if (broke < 0 && Of(sword, "gia_drop") == 1) broke = frame;
        if (bounced < 0 && Of(sword, "gia_bound") == 1) {
            bounced = frame;
            EXPECT_LT(Of(sword, "y"), Of(n.gauge, "yy") + 720) << "not gone in the bounce's step";
        }
    }
    EXPECT_GE(broke, 0);
    EXPECT_GT(bounced, broke);
    EXPECT_FALSE(Alive(id)) << "gone far below the view";
    EXPECT_FALSE(Alive(gearId)) << "with its gear";
    EXPECT_EQ(Made("gia_buhin_ob").size(), 3u) << "the pieces of one break-off";
    EXPECT_EQ(Sounds(68), 1);
    EXPECT_EQ(Sounds(160), 1);
}

TEST_F(GreatSword, TheGearRestsStillTakesAnArrowEitherWayAndKeeps40PercentPastRest) {
    game.Inert("bounding_arrow");
    CInstance* gear = Make(obj_zeva_big_sword_gia, kMiddle, kGround - 100, 300);
    game.Frames(3);
    EXPECT_EQ(Of(gear, "rot_angle"), 0);
    EXPECT_EQ(Of(gear, "rot_velo"), 0) << "at rest exactly";
    // An arrow heading along the line from its flight's start to the centre
    // turns it +10; one heading the opposite way -10.
    Put(gear, "arrow_on", 1);
    for (const auto& [heading, velo] : {std::pair{0.0, 9.9}, {180.0, -10.0}}) {
        SCOPED_TRACE(heading);
        Put(gear, "rot_velo", 0);
        Put(gear, "rot_angle", 0);
        CInstance* arrow = Make(obj_bounding_arrow, kMiddle, kGround - 100, 0);
        Put(arrow, "start_x", kMiddle - 100);
        Put(arrow, "start_y", kGround - 100);
        Put(arrow, "image_angle", heading);
        const int32_t arrowId = arrow->id;
        game.Frame();
        EXPECT_FALSE(Alive(arrowId)) << "used up";
        EXPECT_NEAR(Of(gear, "rot_velo"), velo, 1e-9) << "the spring brakes no more than 5 a step";
    }
    // Past rest after the strike window: 40 % kept, a clank and a shake.
    Put(gear, "arrow_on", 0);
    Put(gear, "rot_on", 0);
    Put(gear, "rot_angle", 3);
    Put(gear, "rot_velo", -6);
    Put(gear, "left_or_right", 1);
    game.calls.clear();
    game.Frames(2);
    EXPECT_NEAR(Of(gear, "rot_velo"), -5.9 * 0.4, 1e-9) << "past rest in the second step";
    EXPECT_EQ(Sounds(75), 1);
    // Paused, nothing changes.
    Put(gear, "wake_count", 0.5);
    const double angle = Of(gear, "rot_angle");
    Put(n.input, "pause", 1);
    game.Frames(3);
    EXPECT_EQ(Of(gear, "rot_angle"), angle);
    EXPECT_EQ(Of(gear, "wake_count"), 0.5);
}

TEST_F(GreatSword, APieceReboundsByItsLandingSpeedMovesHalfAsFarInSlowMotionAndFades) {
    const double floorY = kGround + 32;
    const double tiles = Floor(static_cast<int32_t>(floorY / 32), static_cast<int32_t>(floorY / 32) + 1, 420);
    const auto piece = [&](double y) {
        CInstance* p = Make(obj_gia_buhin_ob, kMiddle, y, 600);
        Put(p, "collision_Tiles", tiles);
        return p;
    };
    // Falling slower than 1 px a step, then at 1.2: the rebound's ranges.
    struct Case {
        double fall, low, high;
    };
    for (const Case& c : {Case{0.5, 0.9, 1.425}, Case{1.2, 0.72, 1.14}}) {
        SCOPED_TRACE(c.fall);
        CInstance* p = piece(floorY - 11 - (c.fall - 0.2) + 0.1);
        Put(p, "set_dir", 0);
        Put(p, "set_speed", 0);
        game.Frame();
        Put(p, "gravity_C", c.fall - 0.2);
        game.Frame();
        const double up = -Of(p, "gravity_C");
        EXPECT_EQ(Of(p, "landing_count"), 1);
        EXPECT_GE(up, c.low - 1e-9);
        EXPECT_LE(up, c.high + 1e-9);
        B("instance_destroy", {Real(p->id), Real(0)});
    }
    // At slow_speed 0.5: half the distance, gravity at full rate.
    game.SetGlobal("slow_speed", Real(0.5));
    CInstance* p = piece(kGround - 200);
    Put(p, "set_dir", 90);
    Put(p, "set_speed", 2);
    const double x0 = Of(p, "x");
    game.Frames(3);
    EXPECT_NEAR(Of(p, "x") - x0, 3 * 2 * 0.5, 1e-6);
    EXPECT_NEAR(Of(p, "gravity_C"), std::cos(90 * 3.14159265358979 / 180) * 2 + 0.6, 1e-6);
    game.SetGlobal("slow_speed", Real(1));
    // Three landings: then 20 steps of fading and gone the step after.
    Put(p, "landing_count", 3);
    Put(p, "alpha", 0.05);
    const int32_t id = p->id;
    game.Frame();
    EXPECT_TRUE(Alive(id));
    EXPECT_NEAR(Of(p, "image_alpha"), 0, 1e-6) << "invisible for one frame";
    game.Frame();
    EXPECT_FALSE(Alive(id));
}

TEST_F(GreatSword, TheChainHasALinkEveryFivePixelsAndTheFlashFadesOverTenSteps) {
    const auto links = [&] {
        int32_t count = 0;
        for (const std::string& c : Calls("draw_sprite_ext"))
            count += c.rfind("draw_sprite_ext(763,", 0) == 0;
        return count;
    };
    CInstance* sword = Thrown();
    game.calls.clear();
    game.Frame();
    CInstance* gear = GearOf(sword);
    ASSERT_NE(gear, nullptr);
    EXPECT_NEAR(Flash(), 0.9, 1e-9) << "after its first step";
    for (const auto& [distance, count] : {std::pair{0.0, 0}, {12.0, 3}}) {
        Put(n.input, "pause", 1);
        Put(gear, "x", Of(sword, "x") + distance);
        Put(gear, "y", Of(sword, "y"));
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(links(), count) << distance;
    }
    Put(n.input, "pause", 0);
    game.Frames(9);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Flash(), 0) << "gone from its tenth step";
}

} // namespace
