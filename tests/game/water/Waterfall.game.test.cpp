// The waterfall: the frozen wall that pushes the heroine out, the splash at
// its foot (into a pool or onto the ground), the loudness of the nearest
// fall, the bend of its edges round her, and what its Draw paints.
#include "WaterFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

class Waterfall : public WaterTest {
protected:
    // Frames at which the instance log shows objects of `name` made.
    std::vector<int32_t> MadeAt(const char* name, size_t from = 0) {
        std::vector<int32_t> out;
        for (size_t i = from; i < game.instanceLog.size(); ++i) {
            const GameHarness::InstanceRecord& r = game.instanceLog[i];
            if (r.object == name && r.created) out.push_back(r.frame);
        }
        return out;
    }
    double Row(CInstance* fall, const char* side, int32_t row, int32_t column) {
        return Of(fall, side, row * 32000 + column);
    }
};

// A fall placed in the time stop builds its rows in its first step and
// stands still from its second; in slow motion everything runs at a fifth,
// the rows shifting in every fifth step.
TEST_F(Waterfall, TimeStopAndSlowMotion) {
    Hold(n.player, 1, 0, 0);
    CInstance* frozen = Fall(200, 100);
    game.Frames(3);
    EXPECT_EQ(Of(frozen, "begin_on"), 1);
    EXPECT_EQ(Of(frozen, "image_yscale"), 4);
    EXPECT_EQ(Of(frozen, "tex1"), 5);
    Hold(n.player, 0, 0, 0);
    B("instance_destroy", {vsl::Real(frozen->id)});

    game.SetGlobal("slow_speed", vsl::Real(0.5));
    CInstance* fall = Fall(300, 100);
    std::vector<double> shift, tex1;
    for (int32_t step = 1; step <= 6; ++step) {
        game.Frame();
        shift.push_back(std::round(Of(fall, "array_shift_count") * 10) / 10);
        tex1.push_back(Of(fall, "tex1"));
    }
    EXPECT_EQ(shift, (std::vector<double>{0.2, 0.4, 0.6, 0.8, 0, 0.2}));
    for (size_t i = 0; i < tex1.size(); ++i)
        EXPECT_NEAR(tex1[i], static_cast<double>(i + 1), 1e-9);
    game.SetGlobal("slow_speed", vsl::Real(1));
}

// In the time stop she is pushed half a pixel at a time out of the half she
// touches, ten pixels a step at most, until she stands 16 pixels from the
// centre line. Her box is 6 pixels wide here: a box reaching across the
// centre line would touch the right half too and be pushed back.
TEST_F(Waterfall, TheFrozenSheetPushesHerOut) {
    HeroineWidth(6);
    struct Case {
        double from, after;
    };
    for (const Case c : {Case{-10, -16}, Case{-1, -11}, Case{-20, -20}, Case{10, 16}, Case{4, 14}}) {
        SCOPED_TRACE(c.from);
        CInstance* fall = Fall(300, 100);
        game.Frame();
        Heroine(300 + c.from, 200);
        Hold(n.player, 1, 1, 0);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(n.player, "x"), 300 + c.after);
        Hold(n.player, 0, 0, 0);
        B("instance_destroy", {vsl::Real(fall->id)});
        game.Frame();
    }
}

// The foot splashes into a pool every 15 steps (its spray source and a push
// under the fall, no splash object), and every 5 steps onto the fixed
// bottom without one.
TEST_F(Waterfall, TheFootSplashesIntoAPoolOrAtTheBottom) {
    game.LogInstances();
    for (const bool pool : {true, false}) {
        SCOPED_TRACE(pool);
        CInstance* body = pool ? Pool(136, 228, 2) : nullptr;
        CInstance* fall = Fall(200, 100);
        const int32_t start = game.FrameCount();
        const size_t logged = game.instanceLog.size();
        std::vector<int32_t> pushes;
        for (int32_t step = 1; step <= 50; ++step) {
            game.Frame();
            if (Of(fall, "shibuki_count") == -10) pushes.push_back(step);
        }
        std::vector<int32_t> splashes;
        for (const int32_t frame : MadeAt("mizushibuki_ob", logged))
            splashes.push_back(frame - start + 1);
        if (pool) {
            EXPECT_EQ(pushes, (std::vector<int32_t>{5, 20, 35, 50}));
            EXPECT_TRUE(splashes.empty());
            EXPECT_EQ(Of(body, "shibuki_on"), 32);
            B("instance_destroy", {vsl::Real(body->id)});
        } else {
            EXPECT_TRUE(pushes.empty());
            EXPECT_EQ(splashes, (std::vector<int32_t>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
        }
        B("instance_destroy", {vsl::Real(fall->id)});
        game.Frame();
    }
}

// On the ground (move_mode set) the splash is thrown up every 5 steps from
// the first free point above the first solid one under the sheet; with the
// ground too deep for the search there is none.
TEST_F(Waterfall, OnTheGroundTheSplashSitsOnTheFirstFreePoint) {
    game.LogInstances({"gravity_C"});
    struct Case {
        int32_t groundRow; // the first solid tile row (32 pixels each)
        bool splash;
        double y;
    };
    // From the top at 0: the ground at 128 gives i = 4, j = 1 (124 free);
    // ground deeper than 7 x 32 pixels is not searched.
    for (const Case c : {Case{4, true, 124 + 8}, Case{3, true, 92 + 8}, Case{8, false, 0}}) {
        SCOPED_TRACE(c.groundRow);
        game.instanceLog.clear();
        const double tiles = Floor(c.groundRow, 11);
        CInstance* fall = Fall(200, 0);
        Put(fall, "move_mode", 1);
        Put(fall, "collision_Tiles", tiles);
        game.Frames(10);
        std::vector<GameHarness::InstanceRecord> made;
        for (const auto& r : game.instanceLog)
            if (r.object == "mizushibuki_ob" && r.created) made.push_back(r);
        ASSERT_EQ(made.size(), c.splash ? 2u : 0u); // every 5 steps
        if (c.splash) {
            EXPECT_NEAR(made[0].y, c.y, 3);
            EXPECT_NEAR(made[0].x, 200, 5);
            ASSERT_EQ(made[0].values.size(), 1u);
            const double thrown = std::stod(made[0].values[0].substr(made[0].values[0].find('=') + 1));
            EXPECT_TRUE(thrown >= -3 && thrown <= -1.5) << thrown; // thrown up, 1.5 to 3 a step
        }
        B("instance_destroy", {vsl::Real(fall->id)});
        game.Frame();
    }
}

// Each fall raises the waterfall sound to its own loudness only when that
// is higher: 100 within 200 pixels of the view's centre, 0 beyond 400.
TEST_F(Waterfall, TheNearestFallSetsTheLoudness) {
    struct Case {
        std::vector<double> distances; // of each fall's middle from the centre (320, 180)
        double before, after;
    };
    for (const Case& c : {Case{{300}, 0, 50}, Case{{500}, 0, 0}, Case{{300, 100, 500}, 0, 100},
                          Case{{500, 300}, 80, 80}, Case{{250, 300}, 0, 75}}) {
        SCOPED_TRACE(testing::PrintToString(c.distances));
        std::vector<CInstance*> falls;
        for (const double d : c.distances)
            falls.push_back(Fall(320 + d, 180 - 64));
        Put(n.audio, "volume_1018", c.before);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(n.audio, "volume_1018"), c.after);
        for (CInstance* fall : falls)
            B("instance_destroy", {vsl::Real(fall->id)});
        game.Frame();
    }
}

// Standing in the sheet she bends the edge on her side along a quarter
// sine from her head row (0 there) to the bottom row, and the spray over
// her head asks for its sound. With her head row on the bottom row the one
// bent row gets 0.
TEST_F(Waterfall, TheSheetBendsRoundHer) {
    struct Case {
        double px, py;
        int32_t head;
    };
    for (const Case c : {Case{190, 228, 16}, Case{200, 292, 32}, Case{210, 120, 0}}) {
        SCOPED_TRACE(c.py);
        CInstance* fall = Fall(200, 100);
        game.Frame();
        Put(n.audio, "loop_audio_40", 0);
        Heroine(c.px, c.py);
        game.Frame();
        EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
        const double left = c.px < 204 ? (c.px - 204) * 0.8 : 0;
        const double right = c.px > 196 ? (c.px - 196) * 0.8 : 0;
        const int32_t n = 32;
        const double step = c.head == n ? 0 : 90.0 / (n - c.head);
        for (int32_t row = c.head; row <= std::min(n, c.head + n - 1); ++row) {
            const double ramp = std::sin((step * (row - c.head)) * 0.0174532925199433);
            SCOPED_TRACE(row);
            if (left != 0) {
                EXPECT_NEAR(Row(fall, "array_left", row, 2), ramp * left, 1e-5);
            }
            if (right != 0) {
                EXPECT_NEAR(Row(fall, "array_right", row, 2), ramp * right, 1e-5);
            }
        }
        EXPECT_EQ(Row(fall, "array_left", c.head, 2), 0);
        EXPECT_EQ(Row(fall, "array_right", c.head, 2), 0);
        Heroine(-2000, -2000);
        B("instance_destroy", {vsl::Real(fall->id)});
        game.Frame();
    }
}

// The texture layers tile down the sheet (two tiles each up to 4 units,
// four from 9), the part of the surface shown is the sheet's height, and
// at rest every band shows the 16 pixels between surface x 56 and 73.
TEST_F(Waterfall, DrawTilesTheLayersAndMasksTheBands) {
    struct Case {
        double yscale;
        size_t tiles;
        std::string part;
    };
    for (const Case& c : {Case{4, 4, "draw_surface_part(%,0,0,128,128,136,100)"},
                          Case{9, 8, "draw_surface_part(%,0,0,128,288,136,100)"}}) {
        SCOPED_TRACE(c.yscale);
        CInstance* fall = Fall(200, 100, c.yscale);
        // Rows built but at rest: the phases and the shift held still.
        game.Frame();
        const int32_t rows = static_cast<int32_t>(c.yscale * 8);
        for (int32_t row = 0; row <= rows; ++row)
            for (const char* side : {"array_left", "array_right"})
                for (int32_t column = 0; column < 3; ++column)
                    game.Set(fall, side, vsl::Real(0), row * 32000 + column);
        Put(fall, "tex1", 10);
        Put(fall, "tex2", 20);
        Hold(n.input, 1, 1, 0);
        game.calls.clear();
        game.Frame();
        std::vector<std::string> tiles, masks;
        std::string part;
        for (const auto& call : game.calls) {
            if (call.name == "draw_sprite" && (Num(call.args[0]) == 938 || Num(call.args[0]) == 939))
                tiles.push_back(call.Text());
            if (call.name == "draw_rectangle") masks.push_back(call.Text());
            if (call.name == "draw_surface_part") part = call.Text();
        }
        ASSERT_EQ(tiles.size(), c.tiles);
        EXPECT_EQ(tiles[0], "draw_sprite(938,0,64,-118)");
        EXPECT_EQ(tiles[c.tiles / 2], "draw_sprite(939,0,64,-108)");
        ASSERT_EQ(masks.size(), 1 + 2 * static_cast<size_t>(rows));
        EXPECT_EQ(masks[0], "draw_rectangle(0,0,128,128,0)");
        EXPECT_EQ(masks[1], "draw_rectangle(0,0,56,4,0)");
        EXPECT_EQ(masks[2], "draw_rectangle(73,0,128,4,0)");
        const std::string surface = std::to_string(static_cast<int64_t>(Of(fall, "wall_water_surf")));
        std::string want = c.part;
        want.replace(want.find('%'), 1, surface);
        EXPECT_EQ(part, want);
        Hold(n.input, 0, 0, 0);
        B("instance_destroy", {vsl::Real(fall->id)});
        game.Frame();
    }
}
