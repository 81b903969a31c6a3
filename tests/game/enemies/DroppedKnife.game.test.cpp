// The spent knife dakueru_knife_drop on the generated game: its random
// upward start and light shake, its drift, spin and fall through the floor,
// its end 32 pixels below the view (within the runtime's epsilon), and
// the pause that holds it while the heroine's time stop does not.
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class DroppedKnife : public EnemyTest {};

TEST_F(DroppedKnife, PopsUpDriftsSpinsAgainstItsDriftAndFallsThroughTheFloor) {
    struct Case {
        double drift;
        double spin;
    };
    View(0, 2000); // far below: it falls on for the whole test
    for (const Case& c : {Case{-1, 9}, Case{1, -9}, Case{0, -9}}) {
        SCOPED_TRACE(c.drift);
        Floor(5, 10);
        Put(n.scroll, "vertical_shake", 0);
        CInstance* k = Spawn(obj_dakueru_knife_drop, 320, 150);
        const double start = Of(k, "gravity_C");
        EXPECT_GE(start, -3);
        EXPECT_LT(start, -2);
        EXPECT_EQ(Of(k, "velocity_X"), 0);
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), 1) << "a light shake";
        Put(k, "velocity_X", c.drift);
        game.Frame();
        EXPECT_EQ(Of(k, "x"), 320 + c.drift);
        EXPECT_NEAR(Of(k, "y"), 150 + start, 1e-4);
        EXPECT_NEAR(Of(k, "gravity_C"), start + 0.2, 1e-9);
        EXPECT_EQ(Of(k, "image_angle"), c.spin);
        std::vector<double> speeds;
        for (int32_t step = 0; step < 80; ++step) {
            game.Frame();
            speeds.push_back(Of(k, "gravity_C"));
        }
        EXPECT_GE(speeds.back(), 8);
        EXPECT_LT(speeds.back(), 8.2) << "no gain once at 8";
        EXPECT_GT(Of(k, "y"), 160 + 32 * 5) << "through the floor";
        B("instance_destroy", {Real(k->id), Real(0)});
    }
}

TEST_F(DroppedKnife, IsGone32PixelsBelowTheViewWithinTheEpsilon) {
    View(0, 100);
    struct Case {
        double y; // after the step
        bool gone;
    };
    for (const Case& c : {Case{100 + 392 - 0.000005, true}, Case{100 + 391.9, false}}) {
        SCOPED_TRACE(c.y);
        CInstance* k = Spawn(obj_dakueru_knife_drop, 320, c.y);
        Put(k, "gravity_C", 0);
        const int32_t id = k->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, c.gone);
        if (!c.gone) B("instance_destroy", {Real(id), Real(0)});
    }
}

TEST_F(DroppedKnife, StandsInAPauseAndFallsOnInATimeStop) {
    CInstance* k = Spawn(obj_dakueru_knife_drop, 320, 150);
    Put(n.input, "pause", 1);
    game.Frames(3);
    EXPECT_EQ(Of(k, "y"), 150);
    Put(n.input, "pause", 0);
    Put(n.player, "pause", 1);
    game.Frames(3);
    EXPECT_NE(Of(k, "y"), 150);
    Put(n.player, "pause", 0);
}

} // namespace
