// The arena wall, the arrow-driven gear, the gear shutter and the
// gear-driven elevator in the gimmicks' test room (GimmickFixture.h).
#include <cmath>
#include <string>
#include <vector>

#include "GimmickFixture.h"

namespace {

using vsl::Real;

// Spawns each gimmick in the small test room, sets its variables by name, runs the room frame by
// frame and compares positions, sounds, drawn lines and new instances with worked-out numbers. The
// fixtures build on one another: the gear tests' helpers pass to the shutter tests, whose held
// gear passes on to the elevator tests. Reading the sounds or the lines also empties their log, so
// a test often reads once just before the step it measures. This factor is the lift in pixels per
// degree of gear: 30 degrees give 4 px, and 720 degrees give a hair under 96.
constexpr double kLift = 0.133333333333333;

class GimmickGears : public GimmickTest {
protected:
    void PrepareGimmicks() override {
        for (const char* held : {"knife_stop_ob", "knife_drop_ob", "bounding_arrow"})
            game.Inert(held);
        // Lines() finds nothing unless this call is logged, so a derived fixture that overrides
        // PrepareGimmicks must still call this one.
        game.LogCalls({"draw_line_width"});
    }
    // An arrow at (x, y) shot from (sx, sy), flying at `angle`.
    CInstance* Arrow(double x, double y, double sx, double sy, double angle) {
        // The arrow's object is inert here, so it stays at (x, y); its flight exists only as the
        // start point and the angle set below.
        CInstance* a = Spawn(obj_bounding_arrow, x, y);
        Put(a, "start_x", sx);
        Put(a, "start_y", sy);
        Put(a, "image_angle", angle);
        return a;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& call : game.calls)
            if (call.name == "draw_line_width") out.push_back(call.Text());
        // Empties the whole call log, not only the lines, so the next call returns just what was
        // drawn in between.
        game.calls.clear();
        return out;
    }
};

// --- the arena wall ------------------------------------------------------------------------------

TEST_F(GimmickGears, AnOpeningWallRumblesEvery16StepsInViewSlidesOutwardAndGoesAfter48) {
    struct Case {
        double xscale, perStep;
    };
    // The sign of the scale picks the direction, and a full scale moves 2 px a step. At half scale
    // the wall stands still, yet it must rumble and vanish at the same steps.
    for (const Case& c : {Case{1, 2}, Case{-1, -2}, Case{0.5, 0}}) {
        SCOPED_TRACE(c.xscale);
        CInstance* wall = Spawn(obj_boss_brock_ob, 320, 180);
        // The wall is looked up by id because it is destroyed in the last step, after which the
        // pointer must not be read.
        const int32_t id = wall->id;
        Put(wall, "image_xscale", c.xscale);
        Put(wall, "destroy", 1);
        Sounds();
        std::vector<int32_t> rumbles;
        // Ends one step short: at step 47 a wall of scale 1 stands at 320 + 94 = 414 and must
        // still exist.
        for (int32_t step = 1; step <= 47; ++step) {
            game.Frame();
            if (!Sounds().empty()) rumbles.push_back(step);
            ASSERT_NE(game.Find(id), nullptr) << step;
            EXPECT_DOUBLE_EQ(Of(wall, "x"), 320 + c.perStep * step);
            EXPECT_DOUBLE_EQ(Of(wall, "depth"), 101);
        }
        EXPECT_EQ(rumbles, (std::vector<int32_t>{1, 17, 33}));
        game.Frame();
        EXPECT_EQ(game.Find(id), nullptr) << "gone at its 48th step, 96 px out";
    }
}

TEST_F(GimmickGears, AWallOffScreenRumblesOnlyOnceItsOriginIsBackInView) {
    CInstance* wall = Spawn(obj_boss_brock_ob, 1000, 180);
    Put(wall, "destroy", 1);
    game.Frames(20);
    EXPECT_TRUE(Sounds().empty());
    View(400, 0);
    // This is the 21st step, between the regular rumbles at 17 and 33. A sound here shows that the
    // rumble is not tied to those steps but comes as soon as the wall is in view.
    game.Frame();
    EXPECT_EQ(Sounds(), (std::vector<double>{55}));
}

TEST_F(GimmickGears, AStuckKnifeFallsOutInTheStepTheWallsBoxCoversIt) {
    CInstance* wall = Spawn(obj_boss_brock_ob, 320, 180);
    CInstance* knife = Spawn(obj_knife_stop_ob, 372, 180);
    const int32_t knifeId = knife->id;
    // Read before the wall moves, since the knife is gone by the time the last comparison needs
    // its edge.
    const double knifeLeft = Of(knife, "bbox_left");
    Put(wall, "destroy", 1);
    // Logging starts after both spawns, so the only creation it may show is the falling knife, at
    // the stuck knife's own position.
    game.LogInstances();
    for (int32_t step = 1; step <= 20; ++step) {
        game.Frame();
        // Uses the wall's position after the step, so the knife must go in the very step that
        // reaches it, neither earlier nor later. A left edge at 372, for example, would be reached
        // at step 10, with 320 + 20 + 32.
        const bool covered = Of(wall, "x") + 32 >= knifeLeft;
        EXPECT_EQ(game.Find(knifeId) == nullptr, covered) << step;
        if (covered) break;
    }
    std::vector<std::string> made;
    for (const auto& r : game.instanceLog)
        if (r.created) made.push_back(r.object + " " + std::to_string(r.x) + " " + std::to_string(r.y));
    EXPECT_EQ(made, (std::vector<std::string>{"knife_drop_ob 372.000000 180.000000"}));
}

TEST_F(GimmickGears, PauseOrTimeStopHoldsTheOpening) {
    CInstance* wall = Spawn(obj_boss_brock_ob, 320, 180);
    Put(wall, "destroy", 1);
    game.Frames(3);
    // Either flag must hold the wall on its own. Three steps brought it to 320 + 6 = 326, and
    // neither the position nor the step counter may move during the ten held frames.
    for (CInstance* holder : {n.input, n.player}) {
        Put(holder, "pause", 1);
        game.Frames(10);
        EXPECT_DOUBLE_EQ(Of(wall, "x"), 326);
        EXPECT_DOUBLE_EQ(Of(wall, "des_count"), 3);
        Put(holder, "pause", 0);
    }
    // Opening goes on from where it stopped, with one ordinary step of 2 px and no catching up.
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(wall, "x"), 328);
}

// --- the gear ------------------------------------------------------------------------------------

TEST_F(GimmickGears, AnArrowTurnsTheGearByWhichSideOfItsCentreItWasAimed) {
    struct Case {
        // The offset is the arrow's angle measured from the direction towards the gear's centre.
        // Above 0 and up to 180 the gear gets -10; 0 and the negative side get +10, which the
        // spring makes 9.9. An offset of -180 is the same direction as 180 and so gives -10 too.
        double offset, velocity;
    };
    // The spring takes 0.1 off a speed above -5 in the same step.
    for (const Case& c : {Case{10, -10}, Case{-10, 9.9}, Case{0, 9.9}, Case{180, -10}, Case{-180, -10}}) {
        SCOPED_TRACE(c.offset);
        CInstance* gear = Spawn(obj_gimmick_shutter_rot_gia, 320, 180);
        // Shot from 100 px to its left: the centre lies at direction 0.
        CInstance* arrow = Arrow(320, 180, 220, 180, c.offset);
        const int32_t arrowId = arrow->id;
        Sounds();
        game.Frame();
        EXPECT_NEAR(Of(gear, "rot_velo"), c.velocity, 1e-9);
        EXPECT_EQ(game.Find(arrowId), nullptr);
        EXPECT_EQ(Sounds(), (std::vector<double>{70}));
        EXPECT_DOUBLE_EQ(Of(n.scroll, "vertical_shake"), 1);
        B("instance_destroy", {Real(gear->id)});
        // Given an object instead of an instance, this removes all dropped knives, so none is left
        // lying in the next case.
        B("instance_destroy", {Real(obj_knife_drop_ob)});
        // Without the reset, the next case would find the 1 left by this hit and pass even if its
        // own arrow shook nothing.
        Put(n.scroll, "vertical_shake", 0);
    }
}

TEST_F(GimmickGears, AtItsLimitTheGearStandsPastItByItsSpeed) {
    CInstance* gear = Spawn(obj_gimmick_shutter_rot_gia, 320, 180);
    game.Frame();
    Put(gear, "rot_angle", 715);
    Put(gear, "rot_velo", 10);
    // The spring first takes the speed to 9.9, and 715 + 9.9 is already past 720.
    game.Frame();
    EXPECT_NEAR(Of(gear, "rot_angle"), 724.9, 1e-9);
    // The angle is put back to 720 before the speed, now 9.8, is added: 720 + 9.8 = 729.8. Without
    // that it would read 724.9 + 9.8 = 734.7.
    game.Frame();
    EXPECT_NEAR(Of(gear, "rot_angle"), 729.8, 1e-9);
}

TEST_F(GimmickGears, PassingRestClanksFromASpeedOf4AndKeeps40Percent) {
    struct Case {
        double before;
        bool clank;
    };
    // The spring adds 0.1 first: 3.9 becomes 4, 3.89 becomes 3.99.
    for (const Case& c : {Case{3.9, true}, Case{3.89, false}}) {
        SCOPED_TRACE(c.before);
        CInstance* gear = Spawn(obj_gimmick_shutter_rot_gia, 320, 180);
        game.Frame();
        // One degree short of rest, so both speeds carry the gear past 0 within a single step.
        Put(gear, "rot_angle", -1);
        Put(gear, "rot_velo", c.before);
        Sounds();
        game.Frame();
        EXPECT_EQ(Sounds(), c.clank ? std::vector<double>{75} : std::vector<double>{});
        // The 40 percent applies with or without the clank: 4 becomes 1.6 and 3.99 becomes 1.596.
        EXPECT_NEAR(Of(gear, "rot_velo"), (c.before + 0.1) * 0.4, 1e-9);
        B("instance_destroy", {Real(gear->id)});
    }
}

// --- the gear shutter ----------------------------------------------------------------------------

class GimmickGate : public GimmickGears {
protected:
    void PrepareGimmicks() override {
        GimmickGears::PrepareGimmicks();
        // With the gear inert, its spring cannot turn it back, and the angle a test sets stays
        // until the test changes it.
        game.Inert("gimmick_shutter_rot_gia");
    }
    // A gear held at `angle` and a gate on it, as the stage controller makes them.
    CInstance* Gate(double x, double y, double angle) {
        gear = Spawn(obj_gimmick_shutter_rot_gia, x + 100, y - 80);
        Put(gear, "rot_angle", angle);
        CInstance* gate = Spawn(obj_gimmick_shutter_gia_ob, x, y);
        Put(gate, "end_ob", gear->id);
        return gate;
    }
    // The gear made by the latest call. Each call overwrites it, so a test that makes several must
    // destroy the old gear first.
    CInstance* gear = nullptr;
};

TEST_F(GimmickGate, TheGateRisesByTheGearsAngleEitherWayRound) {
    // The lift follows the size of the angle, not its sign, and is not capped at 720: the 729.8 a
    // gear can reach at its limit lifts the gate about 97.3 px.
    for (double angle : {0.0, 720.0, -720.0, 10.0, 200.0, 729.8}) {
        SCOPED_TRACE(angle);
        CInstance* gate = Gate(320, 200, angle);
        game.Frame();
        // Positions are kept in single precision.
        const double lift = std::fabs(angle) * kLift;
        EXPECT_FLOAT_EQ(Of(gate, "y"), static_cast<float>(200 - lift));
        EXPECT_DOUBLE_EQ(Of(gear, "depth"), -10);
        if (std::fabs(angle) == 720) {
            // The factor is cut off after fifteen digits, so a full turn of the gear falls just
            // short of 96. Writing it as 96.0 / 720 would break this check.
            EXPECT_TRUE(lift < 96 && lift > 95.9999999) << lift;
        }
        B("instance_destroy", {Real(gate->id)});
        B("instance_destroy", {Real(gear->id)});
    }
    // Without its gear it drops shut at once.
    CInstance* gate = Gate(320, 200, 300);
    // At 300 degrees the gate stands about 40 px up, at 160, so reading 200 one frame after the
    // gear is gone shows there is no gradual fall.
    game.Frame();
    B("instance_destroy", {Real(gear->id)});
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(gate, "y"), 200);
}

TEST_F(GimmickGate, TheShutGatePushesTheHeroineOutToEitherSide) {
    struct Case {
        double at, after;
    };
    CInstance* gate = Gate(320, 200, 0);
    // She is put 16 px from the gate's centre, on the side she is already on. Dead centre counts
    // as the right side, while 16 px or more away she is left alone.
    for (const Case& c : {Case{-16, -16}, Case{-0.5, -16}, Case{0, 16}, Case{16, 16}, Case{-20, -20}}) {
        SCOPED_TRACE(c.at);
        HeroineAt(320 + c.at, 260);
        game.Frame();
        EXPECT_DOUBLE_EQ(Heroine("x"), 320 + c.after);
    }
    (void)gate;
}

TEST_F(GimmickGate, CrouchingOrSlidingSheFitsUnderARaisedGate) {
    // The gate's bottom edge 10 px below her top: she stands 48 tall.
    CInstance* gate = Gate(320, 200, 0);
    game.Frame();
    const double bottom = 200 + 96;
    struct Case {
        const char* pose;
        double pushedTo;
    };
    // Standing, she is pushed to 320 + 16 = 336; in the two low poses she stays at 325, inside the
    // gate's width.
    for (const Case& c : {Case{"", 336}, Case{"crouchdown", 325}, Case{"sliding", 325}}) {
        SCOPED_TRACE(c.pose);
        // The gate stays shut and she is placed lower instead: her feet at 334 put her standing
        // top at 286, above the edge at 296.
        HeroineAt(325, bottom - 10 + 48);
        if (*c.pose) Put(n.player, c.pose, 1);
        game.Frame();
        EXPECT_DOUBLE_EQ(Heroine("x"), c.pushedTo);
        if (*c.pose) Put(n.player, c.pose, 0);
    }
    (void)gate;
}

TEST_F(GimmickGate, TheChainsFirstSegmentSpacesItsLinksFromTheGateAndCarriesTheRest) {
    CInstance* gate = Spawn(obj_gimmick_shutter_gia_ob, 321, 201);
    // The array holds pairs of x and y offsets, each starting where the previous one ended. The
    // chain itself starts 1 px left of and above the gate's spawn point.
    game.Set(gate, "rope_array", game::ArrayLiteral({Real(0), Real(-12), Real(10), Real(0)}));
    game.Frame();
    game.calls.clear();
    game.Frame();
    // Segment one from (320, 200) up 12: links at 5 and 10 px, 2 px left
    // over; segment two from (320, 188) right 10: links at 3 and 8 px.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "draw_line_width(320,200,320,188,2)",
                           "draw_line_width(320,195,320,193,4)",
                           "draw_line_width(320,195,320,193,2)",
                           "draw_line_width(320,190,320,188,4)",
                           "draw_line_width(320,190,320,188,2)",
                           "draw_line_width(320,188,330,188,2)",
                           "draw_line_width(323,188,325,188,4)",
                           "draw_line_width(323,188,325,188,2)",
                           "draw_line_width(328,188,330,188,4)",
                           "draw_line_width(328,188,330,188,2)",
                       }));
}

// --- the elevator --------------------------------------------------------------------------------

class GimmickElevator : public GimmickGate {
protected:
    CInstance* Elevator(double x, double y, double angle) {
        gear = Spawn(obj_gimmick_shutter_rot_gia, x - 200, y - 100);
        Put(gear, "rot_angle", angle);
        CInstance* cabin = Spawn(obj_gimmick_elevator, x, y);
        Put(cabin, "end_ob", gear->id);
        return cabin;
    }
};

TEST_F(GimmickElevator, TheCabinFollowsTheGearAndHandsItsMoveOnAtOneAndAFifth) {
    CInstance* cabin = Elevator(320, 200, 0);
    HeroineAt(320, 100);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(cabin, "y"), 200);
    EXPECT_DOUBLE_EQ(Of(cabin, "y_move"), 0);
    EXPECT_DOUBLE_EQ(Of(gear, "rot_end"), 720);
    // 4 / kLift is 30 degrees, which raises the cabin 4 px. The move handed on is 1.2 times that,
    // -4.8, and falls back to 0 in the next frame because the gear has not turned again.
    Put(gear, "rot_angle", 4 / kLift);
    game.Frame();
    EXPECT_NEAR(Of(cabin, "y"), 196, 1e-9);
    EXPECT_NEAR(Of(cabin, "y_move"), -4.8, 1e-9);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(cabin, "y_move"), 0);
    for (double angle : {720.0, -720.0}) {
        Put(gear, "rot_angle", angle);
        game.Frame();
        EXPECT_NEAR(Of(cabin, "y"), 200 - 96, 1e-9);
    }
    // The counterweight sinks as far as the cabin rises.
    ASSERT_EQ(game.InstancesOf("gimmick_elevator_back").size(), 1u);
    CInstance* back = game.InstancesOf("gimmick_elevator_back")[0];
    // The counterweight's own base is 104, and the cabin's rise of 96 is added to it, giving 200,
    // while the front piece stands level with the cabin.
    EXPECT_DOUBLE_EQ(Of(back, "y_dis"), 200 - 96);
    EXPECT_NEAR(Of(back, "y"), 200 - 96 + 96, 1e-9);
    ASSERT_EQ(game.InstancesOf("gimmick_elevator_front").size(), 1u);
    EXPECT_NEAR(Of(game.InstancesOf("gimmick_elevator_front")[0], "y"), 104, 1e-9);
}

TEST_F(GimmickElevator, TheFloorIsSolidFromAboveAndOpenFromFarBelow) {
    CInstance* cabin = Elevator(320, 200, 0);
    struct Case {
        // The order of the cases matters, as they share one cabin: at 100 px below, the floor
        // keeps its last state, solid after 96 but open after 105. Only coming closer, here to 50,
        // makes it solid again.
        double below, solid;
    };
    for (const Case& c : {Case{96, 1}, Case{100, 1}, Case{105, 0}, Case{100, 0}, Case{50, 1}}) {
        SCOPED_TRACE(c.below);
        HeroineAt(320, 200 + c.below);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(cabin, "collision_on"), c.solid);
    }
}

TEST_F(GimmickElevator, ARiderIsCarriedByTheFootSensor) {
    CInstance* cabin = Elevator(320, 200, 0);
    // The sensor is placed by hand at the rider's feet, 96 px below the cabin's origin, where she
    // stands on its floor.
    Spawn(obj_player_under, 320, 296);
    HeroineAt(320, 296);
    Put(n.player, "ground_D", 0);
    Put(n.player, "sliding_or_through", 0);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Heroine("y"), 296);
    for (int32_t step = 1; step <= 5; ++step) {
        Put(gear, "rot_angle", step * 3 / kLift);
        game.Frame();
        EXPECT_NEAR(Of(cabin, "y"), 200 - 3 * step, 1e-9);
        // The cabin rises 3 px a step but she is moved 1.2 times as far, so after five steps she
        // has risen 18 px to its 15. The wider tolerance allows for positions kept in single
        // precision.
        EXPECT_NEAR(Heroine("y"), 296 - 3.6 * step, 1e-4) << step;
    }
}

} // namespace
