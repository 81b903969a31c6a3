// The archery targets' fragments and the booth's blocks: the fragment's
// terminal speed and fade, the catching block's record of a caught arrow,
// the bouncing block that never catches, and a block's drawing of at most
// its 15 kept arrows.
#include <vector>

#include "ArcheryFixture.h"

namespace {

using namespace archerytest;

class ArcheryPieces : public ArcheryTest {
protected:
    bool PlacedArrows() const override { return true; }
    CInstance* Arrow(double x, double y) {
        CInstance* a = Make("bounding_arrow", x, y, 110);
        for (const char* v : {"bound_end", "hit_count", "ricochet", "combo_temp", "image_angle"})
            SetOf(a, v, 0);
        SetOf(a, "set_dir", 270);
        return a;
    }
    CInstance* Block(double kind, bool catches) {
        CInstance* b = Make("arc_test_block_ob", 900, kBoothY + 100, 670);
        SetOf(b, "image_index", kind);
        SetOf(b, "arrow_stop_on", catches ? 1 : 0);
        SetOf(b, "bounding_arrow_on", catches ? 0 : 1);
        return b;
    }
    // How far an arrow's bounding box reaches left of its x.
    double LeftReach(CInstance* a) { return X(a) - Num(vsl::Get(a, game::scripts::bv_bbox_left)); }
};

TEST_F(ArcheryPieces, AFragmentFallsAtMost8Point05AndFadesOutInTwentySteps) {
    CInstance* f = Make("arc_test_hahen_ob", 900, kBoothY + 60, 500);
    SetOf(f, "gravity_C", 7.95);
    game.Frame();
    EXPECT_NEAR(Of(f, "gravity_C"), 8.05, 1e-9);
    game.Frame();
    EXPECT_NEAR(Of(f, "gravity_C"), 8.05, 1e-9);
    EXPECT_EQ(Of(f, "bound"), 0) << "still flying";
    // Landed, its life over: 20 steps to alpha 0, gone on the 21st.
    SetOf(f, "bound", 1);
    SetOf(f, "life", 1);
    SetOf(f, "gravity_C", 0);
    int32_t steps = 0;
    while (!game.InstancesOf("arc_test_hahen_ob").empty() && steps < 40) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 21);
}

// The pull-out moves a caught arrow back 2 pixels at a time while it still
// touches, at most 12 times; the record lies one more move back.
TEST_F(ArcheryPieces, ACaughtArrowIsRecordedWhereThePullOutLeftItAndOneMoveMore) {
    struct Case {
        double inset;  // how far the arrow's box reaches into the block's body
        double back;   // how far back its record lies from where it was
    } cases[] = {{1, 4}, {40, 26}};
    for (const Case& c : cases) {
        CInstance* b = Block(2, true);
        CInstance* probe = Arrow(0, 0);
        const double reach = LeftReach(probe);
        B("instance_destroy", {vsl::Real(probe->id)});
        // The block's body runs to x + 10; the arrow flies left into it.
        const double ax = X(b) + 10 - c.inset + 1 + reach, ay = Y(b) + 30;
        Arrow(ax, ay);
        Sounds();
        game.Frame();
        EXPECT_TRUE(game.InstancesOf("bounding_arrow").empty()) << "the caught arrow is gone";
        EXPECT_EQ(Of(b, "arrow_count"), 1);
        EXPECT_EQ(Of(b, "arrow_stop_array", 0), ax + c.back - X(b)) << c.inset;
        EXPECT_EQ(Of(b, "arrow_stop_array", 1), ay - (Y(b) - Of(b, "move_speed")));
        EXPECT_EQ(game.InstancesOf("knife_stick_ob").size(), 1u);
        Destroy("arc_test_block_ob");
        Destroy("knife_stick_ob");
    }
}

TEST_F(ArcheryPieces, ABouncingBlockNeverCatches) {
    CInstance* b = Block(0, false);
    CInstance* a = Arrow(X(b), Y(b) + 30);
    game.Frames(3);
    EXPECT_EQ(game.InstancesOf("bounding_arrow").size(), 1u);
    EXPECT_EQ(Of(b, "arrow_count"), 0);
    EXPECT_EQ(X(a), X(b)) << "not moved";
}

// Sixteen catches keep the 15 newest records and draw those 15.
TEST_F(ArcheryPieces, ABlockDrawsAtMostItsFifteenKeptArrows) {
    CInstance* b = Block(3, true);
    for (int32_t k = 0; k < 16; ++k) {
        Arrow(X(b), Y(b) + 10 + 4 * k);
        game.Frame();
    }
    ASSERT_EQ(Of(b, "arrow_count"), 16);
    game.calls.clear();
    game.Frame();
    int32_t stuck = 0;
    for (const GameHarness::BuiltinCall& call : CallsOf("draw_sprite_ext"))
        if (Num(call.args[0]) == 129) ++stuck;
    EXPECT_EQ(stuck, 15);
}

} // namespace
