// The spike row (NSenemy_a_00) on a floor of tiles: the straight row's
// segments and mask, the fitted row's placement on flat, rising and
// falling ground with its hitbox copies, and the gates that keep a new
// fitted row unmeasured.
#include <cmath>
#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

namespace {

using vsl::Real;

class SpikeRow : public EffectTest {
protected:
    void PrepareEnemies() override { game.LogCalls({"draw_sprite_ext"}); }
    // A row as a stage controller makes it.
    CInstance* Row(double x, double y, double segments, double fit) {
        CInstance* row = Spawn(obj_NSenemy_a_00, x, y);
        Put(row, "xscale", segments);
        if (fit != 0) Put(row, "fit_mode", fit);
        return row;
    }
    std::vector<CInstance*> Copies(CInstance* row) {
        std::vector<CInstance*> out;
        for (CInstance* i : game.InstancesOf("NSenemy_a_00"))
            if (i != row) out.push_back(i);
        return out;
    }
    std::vector<GameHarness::BuiltinCall> Drawn() {
        game.calls.clear();
        game.Frame();
        return game.calls;
    }
};

TEST_F(SpikeRow, AStraightRowDrawsOneFrameASegmentUnderItsStretchedMask) {
    CInstance* row = Row(64, 200, 16, 0);
    const std::vector<GameHarness::BuiltinCall> drawn = Drawn();
    EXPECT_EQ(Of(row, "image_xscale"), 16);
    ASSERT_EQ(drawn.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(Num(drawn[i].args[0]), 483);
        EXPECT_EQ(Num(drawn[i].args[1]), static_cast<double>(i));
        EXPECT_EQ(Num(drawn[i].args[2]), 64 + 32.0 * static_cast<double>(i));
        EXPECT_EQ(Num(drawn[i].args[3]), 200);
        EXPECT_EQ(Num(drawn[i].args[6]), 0);
    }
    EXPECT_EQ(Of(row, "depth"), Of(n.player, "depth") - 10);
    EXPECT_TRUE(Copies(row).empty());
}

TEST_F(SpikeRow, AFittedRowLiesOnTheGroundAndCopiesItsSegmentsPastTheFirst) {
    // The floor's top at 384, under columns 10 to 14 (x 320 to 479).
    Floor(12, 13, 20);
    const struct {
        const char* ground;
        double segments;
        std::vector<double> ys;
        size_t copies;
        double firstCopyX; // the first copy's place: its segment's left edge, 32 over its ground
    } cases[] = {
        {"flat", 1, {384}, 0, 0},
        {"flat", 3, {384, 384, 384}, 2, 352},
        {"rising a tile", 3, {384, 368, 352}, 2, 352}, // only 16 up a segment
        {"falling a tile", 3, {384, 0, 384}, 1, 384},  // not found; the next searches from 384 again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ground) + " x" + std::to_string(static_cast<int>(c.segments)));
        for (int32_t col = 10; col < 15; ++col)
            for (int32_t r = 10; r <= 13; ++r)
                SetTile(m_tiles, col, r, r >= 12 ? 1 : 0);
        if (std::string(c.ground) == "rising a tile")
            for (int32_t col = 11; col < 15; ++col)
                SetTile(m_tiles, col, 11, 1);
        if (std::string(c.ground) == "falling a tile") SetTile(m_tiles, 11, 12, 0);
        CInstance* row = Row(320, 352, c.segments, 1);
        // The row's segments (its copies draw nothing to see: alpha 0).
        std::vector<GameHarness::BuiltinCall> drawn;
        for (const GameHarness::BuiltinCall& call : Drawn())
            if (Num(call.args[0]) == 484) drawn.push_back(call);
        EXPECT_EQ(Of(row, "fit_on"), 1);
        ASSERT_EQ(drawn.size(), c.ys.size());
        for (size_t i = 0; i < c.ys.size(); ++i) {
            EXPECT_EQ(Of(row, "fit_array_y", static_cast<int32_t>(i)), c.ys[i]) << i;
            EXPECT_EQ(Num(drawn[i].args[0]), 484);
            EXPECT_EQ(Num(drawn[i].args[2]), 320 + 16 + 32.0 * static_cast<double>(i));
            EXPECT_EQ(Num(drawn[i].args[3]), c.ys[i] - 1);
        }
        const std::vector<CInstance*> copies = Copies(row);
        EXPECT_EQ(copies.size(), c.copies);
        for (CInstance* copy : copies) {
            EXPECT_EQ(Of(copy, "image_alpha"), 0);
            EXPECT_EQ(Of(copy, "fit_mode"), 0);
        }
        if (c.copies > 0) {
            EXPECT_EQ(Of(copies[0], "x"), c.firstCopyX);
            EXPECT_EQ(Of(copies[0], "y"), c.ys[static_cast<size_t>((c.firstCopyX - 320) / 32)] - 32);
        }
        B("instance_destroy", {Real(obj_NSenemy_a_00)});
        game.Frame();
    }
}

TEST_F(SpikeRow, TheTiltFollowsTheGroundUnderTheSegmentsEdges) {
    // Column 10 (x 320 to 351) topped at 352, column 11 at 384: a segment
    // from x 336 has its left edge on the higher ground, its centre and
    // right edge on the lower.
    Floor(12, 13, 20);
    SetTile(m_tiles, 10, 11, 1);
    CInstance* row = Row(336, 336, 1, 1);
    game.Frame();
    EXPECT_EQ(Of(row, "fit_array_y", 0), 384);
    EXPECT_NEAR(Of(row, "fit_array_angle", 0), 360 - std::atan2(16, 32) * 180 / M_PI, 1e-3)
        << "a little below 360: the right edge's ground is 16 lower";
}

TEST_F(SpikeRow, ARowMadeWhilePlayIsHeldStaysUnmeasuredUntilItResumes) {
    Floor(12, 13, 20);
    for (const char* held : {"pause", "ignore_A", "time stop"}) {
        SCOPED_TRACE(held);
        CInstance* row = Row(320, 352, 2, 1);
        const std::string what = held;
        if (what == "pause") Hold(n.input, 1, 1, 0);
        if (what == "ignore_A") Put(n.input, "ignore_A", 1);
        if (what == "time stop") Hold(n.player, 1, 1, 0);
        game.Frames(5);
        EXPECT_EQ(Of(row, "fit_on"), 0);
        EXPECT_TRUE(Copies(row).empty());
        if (what == "time stop") {
            EXPECT_EQ(Of(row, "depth"), Of(n.player, "depth") - 10) << "it follows her depth";
        }
        Hold(n.input, 0, 0, what == "pause" ? 1 : 0);
        Put(n.input, "ignore_A", 0);
        Hold(n.player, 0, 0, what == "time stop" ? 1 : 0);
        game.Frame();
        Hold(n.input, 0, 0, 0);
        Hold(n.player, 0, 0, 0);
        game.Frame();
        EXPECT_EQ(Of(row, "fit_on"), 1);
        EXPECT_EQ(Copies(row).size(), 1u);
        B("instance_destroy", {Real(obj_NSenemy_a_00)});
        game.Frame();
    }
}

} // namespace
