// The frozen blocks of the time stop: the frame each picks from its
// neighbours' heights, the two-block crest, their drawing, where a frozen
// pool lays them and their end with the time stop.
#include "WaterFixture.h"

#include <string>

class FrozenBlocks : public WaterTest {
protected:
    void SetUp() override {
        WaterTest::SetUp();
        if (HasFatalFailure()) return;
        Hold(n.player, 1, 0, 0); // the time stop holds them
    }
    // Blocks side by side from x = 100, at the given heights.
    std::vector<CInstance*> Row(const std::vector<double>& heights) {
        std::vector<CInstance*> out;
        for (size_t i = 0; i < heights.size(); ++i)
            out.push_back(Make(obj_water_collision, 100 + 8 * static_cast<double>(i), heights[i], 111));
        return out;
    }
    std::vector<double> Frames(const std::vector<CInstance*>& row) {
        std::vector<double> out;
        for (CInstance* block : row)
            out.push_back(Of(block, "image_index"));
        return out;
    }
};

// Lower neighbours on both sides make a crest, on one side a shoulder; a
// left shoulder next to a right one becomes one crest of two blocks.
TEST_F(FrozenBlocks, FramesFollowTheNeighboursHeights) {
    struct Case {
        std::vector<double> heights, first, second;
    };
    for (const Case& c : {Case{{16}, {0}, {0}}, Case{{16, 8, 16}, {0, 1, 0}, {0, 1, 0}},
                          Case{{16, 8, 8, 16}, {0, 2, 3, 0}, {0, 4, 6, 0}},
                          Case{{8, 16, 8}, {3, 0, 2}, {3, 0, 2}}}) {
        SCOPED_TRACE(testing::PrintToString(c.heights));
        std::vector<CInstance*> row = Row(c.heights);
        game.Frame();
        const std::vector<double> first = Frames(row);
        game.Frame();
        // The merge falls in the first step when the right block steps after
        // its left neighbour has chosen, else in the second.
        if (first != c.first) {
            EXPECT_EQ(first, c.second);
        }
        EXPECT_EQ(Frames(row), c.second);
        for (CInstance* block : row)
            B("instance_destroy", {vsl::Real(block->id)});
        game.Frame();
    }
}

// A flat block shows one of its decorated variants, half transparent and
// added onto the picture.
TEST_F(FrozenBlocks, FlatBlocksShowTheirDecoratedVariant) {
    for (const double variant : {0.0, 1.0, 2.0, 3.0}) {
        CInstance* block = Row({16})[0];
        Put(block, "random_anim", variant);
        game.calls.clear();
        game.Frame();
        std::vector<std::string> drawn;
        for (const auto& call : game.calls)
            if (call.name == "draw_sprite" || call.name == "gpu_set_blendmode" ||
                (call.name == "draw_set_alpha" && !drawn.empty()))
                drawn.push_back(call.Text());
        const std::string frame = std::to_string(variant == 0 ? 0 : 6 + static_cast<int32_t>(variant));
        EXPECT_EQ(drawn, (std::vector<std::string>{"gpu_set_blendmode(1)", "draw_set_alpha(0.5)",
                                                   "draw_sprite(946," + frame + ",100,16)", "draw_set_alpha(1)",
                                                   "gpu_set_blendmode(0)"}));
        B("instance_destroy", {vsl::Real(block->id)});
    }
}

// A frozen pool lays its blocks at the mean height of the four points under
// each, rounded down the screen to the 8-pixel grid, drawn just behind it;
// the blocks go in the first step after the time stop.
TEST_F(FrozenBlocks, AFrozenPoolLaysThemAtItsSurfaceAndTheyEndWithTheTimeStop) {
    Hold(n.player, 0, 0, 0);
    CInstance* pool = Pool(0, 200);
    game.Frames(2);
    const double shape[16] = {0, 0, 0, 0, 3, 3, 3, 3, 12, 12, 0, 0, -9, -9, -9, -9};
    for (int32_t i = 0; i < 16; ++i)
        game.Set(pool, "suimen_array", vsl::Real(shape[i]), i);
    Hold(n.player, 1, 1, 0);
    game.Frame();
    std::vector<double> ys, depths;
    for (CInstance* block : game.InstancesOf("water_collision")) {
        ys.push_back(Of(block, "y"));
        depths.push_back(Of(block, "depth"));
    }
    EXPECT_EQ(ys, (std::vector<double>{200, 208, 208, 208, 208, 200, 192}));
    EXPECT_EQ(depths, std::vector<double>(7, 111));
    game.Frames(3);
    EXPECT_EQ(game.InstancesOf("water_collision").size(), 7u);
    Hold(n.player, 0, 0, 0);
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("water_collision").empty());
}
