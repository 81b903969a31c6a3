// The current that carries the heroine and its bubbles, and the rain drops:
// wrapping round the view, their end below it, landing in a pool or on the
// terrain, rising out of it and splashing.
#include "WaterFixture.h"

#include <cmath>
#include <string>

class CurrentsAndRain : public WaterTest {
protected:
    std::vector<int32_t> MadeAt(const char* name, int32_t start) {
        std::vector<int32_t> out;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.object == name && r.created && r.frame >= start) out.push_back(r.frame - start + 1);
        return out;
    }
    // A drop as a room places it, over the test's terrain (an empty one
    // unless the test has laid a floor).
    CInstance* Drop(double x, double y) {
        if (m_tiles < 0) m_tiles = MakeTiles(40, 12);
        CInstance* drop = Make(obj_rain_ob, x, y, 0);
        if (drop != nullptr) Put(drop, "collision_Tiles", m_tiles);
        return drop;
    }
    void Foreground() {
        Put(n.scroll, "map_point_x", 5);
        Put(n.scroll, "map_point_y", 13);
    }
};

// Half the flow at the centre, falling to nothing at set_xsize from it;
// nothing while the game is paused or time is stopped.
TEST_F(CurrentsAndRain, TheCurrentCarriesHerHardestAtItsCentre) {
    struct Case {
        double offset, moved;
        bool timeStop;
    };
    CInstance* current = Make(obj_water_velocity, 300, 200, 0);
    for (const Case c : {Case{0, 2, false}, Case{64, 1, false}, Case{-64, 1, false}, Case{128, 0, false},
                         Case{-128, 0, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.timeStop);
        Heroine(300 + c.offset, 240);
        Put(n.player, "platform_move", 0);
        Hold(n.player, c.timeStop ? 1 : 0, 0, 0);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(n.player, "x"), 300 + c.offset + c.moved);
        EXPECT_EQ(Of(n.player, "platform_move"), c.timeStop ? 0 : 1);
        Hold(n.player, 0, 0, 0);
    }
    B("instance_destroy", {vsl::Real(current->id)});
}

// A bubble every third End Step at normal speed, every twelfth at a
// slow-motion factor of 0.25, at the band's upstream end, none in the time
// stop.
TEST_F(CurrentsAndRain, BubblesComeAtTheSlowMotionFactor) {
    game.LogInstances();
    struct Case {
        double slow;
        bool timeStop;
        std::vector<int32_t> steps;
    };
    for (const Case& c : {Case{1, false, {1, 4, 7, 10, 13, 16, 19, 22}}, Case{0.25, false, {4, 16}},
                          Case{1, true, {}}}) {
        SCOPED_TRACE(testing::Message() << c.slow << " " << c.timeStop);
        game.SetGlobal("slow_speed", vsl::Real(c.slow));
        Hold(n.player, c.timeStop ? 1 : 0, 0, 0);
        CInstance* current = Make(obj_water_velocity, 300, 200, 0);
        const int32_t start = game.FrameCount();
        game.Frames(24);
        EXPECT_EQ(MadeAt("water_bubble_ob", start), c.steps);
        for (CInstance* bubble : game.InstancesOf("water_bubble_ob")) {
            EXPECT_NEAR(Of(bubble, "y"), 200, 28);
            EXPECT_EQ(Of(bubble, "set_alpha_life"), 128);
            B("instance_destroy", {vsl::Real(bubble->id)});
        }
        B("instance_destroy", {vsl::Real(current->id)});
        game.SetGlobal("slow_speed", vsl::Real(1));
        Hold(n.player, 0, 0, 0);
        game.Frame();
    }
}

// A bubble of the default current with the largest speed offset moves 5
// pixels a step, fades in and out, and is gone in its 52nd step.
TEST_F(CurrentsAndRain, ABubbleCrossesTheBandAndGoes) {
    CInstance* bubble = Make(obj_water_bubble_ob, 172, 200, 150);
    Put(bubble, "set_random", 1);
    Put(bubble, "image_alpha", 0);
    const int32_t id = bubble->id;
    game.Frame();
    EXPECT_EQ(Of(bubble, "image_alpha"), 0);
    EXPECT_EQ(Of(bubble, "x"), 177);
    game.Frames(25); // alpha_rot 50.78 at its 26th step: nearly opaque
    EXPECT_NEAR(Of(bubble, "image_alpha"), 1, 1e-3);
    EXPECT_EQ(26 + LifeOf(id, 100), 52);
}

// A drop jumps a view's width once the view has left it behind on either
// side, but not at the view's right edge itself; it goes once it is below
// the view. Foreground drops fall at opacity 0.25, background ones 0.125.
TEST_F(CurrentsAndRain, DropsWrapRoundTheViewAndEndBelowIt) {
    View(1000, 500);
    struct Case {
        double x, y, wrappedX;
        bool gone, foreground;
    };
    for (const Case c : {Case{999, 600, 1639, false, false}, Case{1641, 600, 1001, false, true},
                         Case{1640, 600, 1640, false, false}, Case{1300, 851, 1300, true, false},
                         Case{1300, 850, 1300, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        Put(n.scroll, "map_point_y", c.foreground ? 13 : 0);
        CInstance* drop = Drop(c.x, c.y);
        const int32_t id = drop->id;
        game.Frame();
        EXPECT_EQ(!Alive(id), c.gone);
        if (!Alive(id)) continue;
        EXPECT_EQ(Of(drop, "x"), c.wrappedX);
        EXPECT_EQ(Of(drop, "y"), c.y + 10);
        EXPECT_DOUBLE_EQ(Of(drop, "image_alpha"), c.foreground ? 0.25 : 0.125);
        EXPECT_EQ(Of(drop, "depth"), c.foreground ? 110 : 730);
        B("instance_destroy", {vsl::Real(id)});
    }
}

// A foreground drop falling into a pool kicks the point at twice its
// distance from the pool's left edge: 40 pixels in is point 20; 100 pixels
// in is entry 50, past the last point, and the surface does not move.
TEST_F(CurrentsAndRain, ADropKicksThePoolAtTwiceItsDistance) {
    Foreground();
    struct Case {
        double into;
        int32_t point;
        bool moves;
    };
    for (const Case c : {Case{40, 20, true}, Case{100, 50, false}}) {
        SCOPED_TRACE(c.into);
        CInstance* pool = Pool(100, 300, 2);
        game.Frame();
        CInstance* drop = Drop(100 + c.into, 280);
        game.Frame();
        EXPECT_EQ(Of(drop, "des_anim"), 1);
        EXPECT_EQ(Of(pool, "suimen_power", c.point), 1);
        game.Frame(); // the pool steps before the rain: the kick acts a frame later
        double moved = 0;
        for (int32_t i = 0; i < 32; ++i)
            moved += std::fabs(Of(pool, "suimen_array", i));
        EXPECT_EQ(moved > 0, c.moves);
        if (c.moves) {
            EXPECT_GT(Of(pool, "suimen_array", c.point), 0);
        }
        B("instance_destroy", {vsl::Real(pool->id)});
        B("instance_destroy", {vsl::Real(drop->id)});
        game.Frame();
    }
}

// A foreground drop sunk 25 pixels into the terrain rises 10 pixels a step
// and starts its splash in the third step after landing; a background drop
// falls through.
TEST_F(CurrentsAndRain, ASunkDropRisesAndSplashes) {
    Floor(9, 10); // solid from y 288
    Foreground();
    CInstance* drop = Drop(300, 287);
    std::vector<double> ys, des;
    for (int32_t step = 1; step <= 4; ++step) {
        game.Frame();
        ys.push_back(Of(drop, "y"));
        des.push_back(Of(drop, "des"));
    }
    EXPECT_EQ(ys, (std::vector<double>{297, 287, 277, 272}));
    EXPECT_EQ(des, (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(Of(drop, "sprite_index"), 936);
    EXPECT_EQ(Of(drop, "image_speed"), 1);

    Put(n.scroll, "map_point_y", 0);
    CInstance* through = Drop(340, 287);
    game.Frames(2);
    EXPECT_EQ(Of(through, "des_anim"), 0);
    EXPECT_EQ(Of(through, "y"), 307);
}

// In the time stop a falling drop hangs with its slow frame, which no
// longer advances; the splash hangs at its frame in the slow sprite.
TEST_F(CurrentsAndRain, TheTimeStopHoldsDropsAndSplashes) {
    CInstance* drop = Drop(300, 100);
    game.Frames(2); // anim 0.5
    Hold(n.player, 1, 1, 0);
    game.Frames(3);
    EXPECT_EQ(Of(drop, "y"), 120);
    EXPECT_EQ(Of(drop, "image_index"), 1.5);
    EXPECT_EQ(Of(drop, "image_alpha"), 0.375);
    Put(drop, "des_anim", 1);
    Put(drop, "des", 1);
    Put(drop, "image_index", 2);
    game.Frames(2);
    EXPECT_EQ(Of(drop, "sprite_index"), 937);
    EXPECT_EQ(Of(drop, "image_index"), 2);
    EXPECT_EQ(Of(drop, "image_alpha"), 0.5);
}
