// The archery pop-ups: the rank pop-up's labels and exit, the multi-hit
// label's words and colours (the last word past the table), the score
// pop-up's arrival, and their surfaces freed when they end or when the
// stage controller clears the booth's cell.
#include <string>
#include <vector>

#include "ArcheryFixture.h"

namespace {

using namespace archerytest;

class ArcheryPopups : public ArcheryTest {
protected:
    CInstance* Rank(double ricochet, double hits) {
        CInstance* r = Make("arc_test_rank_ob", 900, kBoothY + 100);
        SetOf(r, "ricochet", ricochet);
        SetOf(r, "hit_count", hits);
        return r;
    }
};

// "ricochet" 16 below at step 5, the multi-hit word at step 5 (or at 10,
// 32 below, after a ricochet), nothing for a plain hit.
TEST_F(ArcheryPopups, TheRankPopUpAddsItsLabelsAtSteps5And10) {
    struct Case {
        double ricochet, hits;
        std::vector<std::string> labels;
    } cases[] = {{0, 0, {}},
                 {1, 0, {"5 0 16"}},
                 {0, 2, {"5 1 16"}},
                 {1, 2, {"5 0 16", "10 1 32"}}};
    for (const Case& c : cases) {
        CInstance* r = Rank(c.ricochet, c.hits);
        std::vector<std::string> labels;
        for (int32_t step = 1; step <= 12; ++step) {
            game.instanceLog.clear();
            game.Frame();
            for (const GameHarness::InstanceRecord& made : game.instanceLog)
                if (made.created && made.object == "arc_test_status_ob") {
                    CInstance* s = game.Find(made.id);
                    labels.push_back(std::to_string(step) + " " + std::to_string(static_cast<int>(Of(s, "mode"))) +
                                     " " + std::to_string(static_cast<int>(made.y - Y(r))));
                    if (Of(s, "mode") == 1) {
                        EXPECT_EQ(Of(s, "hit_count"), c.hits);
                    }
                }
        }
        EXPECT_EQ(labels, c.labels) << c.ricochet << " " << c.hits;
        Destroy("arc_test_rank_ob");
        Destroy("arc_test_status_ob");
    }
}

// The exit: at count 57 the surface squashes to (x - 75.5, y - 6.6); the
// step of count 60 ends it, freeing its surface, before it is drawn.
TEST_F(ArcheryPopups, TheRankPopUpLeavesSquashedAndFreesItsSurface) {
    CInstance* r = Rank(0, 0);
    const double x = X(r), y = Y(r);
    const double surface = Of(r, "rank_surf");
    SetOf(r, "count", 56);
    game.calls.clear();
    game.Frame();
    const std::vector<GameHarness::BuiltinCall> drawn = CallsOf("draw_surface_ext");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(Num(drawn[0].args[1]), x - 75.5, 0.05);
    EXPECT_NEAR(Num(drawn[0].args[2]), y - 6.6, 0.05);
    EXPECT_NEAR(Num(drawn[0].args[4]), 0.412, 0.001);
    EXPECT_NEAR(Num(drawn[0].args[7]), 0.809, 0.001);
    game.Frames(2);
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("arc_test_rank_ob").empty());
    EXPECT_TRUE(CallsOf("draw_surface_ext").empty()) << "nothing drawn at 60";
    EXPECT_FALSE(SurfaceLives(surface));
}

// The multi-hit words and their colours, the first glyph of each drawn
// in its colour; a count past the table shows its last word.
TEST_F(ArcheryPopups, TheMultiHitLabelShowsItsWordInItsColour) {
    struct Case {
        double hits;
        double frame, r, g, b;
    } cases[] = {{1, 13, 167, 0, 7}, {9, 13, 191, 0, 149}, {12, 13, 191, 0, 149}, {2, 29, 255, 91, 0}};
    for (const Case& c : cases) {
        CInstance* s = Make("arc_test_status_ob", 900, kBoothY + 100);
        SetOf(s, "mode", 1);
        SetOf(s, "hit_count", c.hits);
        game.calls.clear();
        game.Frame();
        const double colour = c.r + c.g * 256 + c.b * 65536;
        bool tinted = false;
        for (const GameHarness::BuiltinCall& call : CallsOf("draw_sprite_ext"))
            if (Num(call.args[0]) == 350 && Num(call.args[1]) == c.frame && Num(call.args[7]) == colour)
                tinted = true;
        EXPECT_TRUE(tinted) << c.hits;
        B("instance_destroy", {vsl::Real(s->id)});
    }
}

// A held label stays until let go, then closes and frees its surface.
TEST_F(ArcheryPopups, APinnedLabelHoldsAt50AndEndsTenStepsAfterItIsLetGo) {
    CInstance* s = Make("arc_test_status_ob", 900, kBoothY + 100);
    SetOf(s, "mode", 2);
    SetOf(s, "not_end", 1);
    const double surface = Of(s, "status_surf");
    game.Frames(80);
    EXPECT_EQ(Of(s, "count"), 50);
    SetOf(s, "not_end", 0);
    game.Frames(9);
    EXPECT_EQ(game.InstancesOf("arc_test_status_ob").size(), 1u);
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("arc_test_status_ob").empty());
    EXPECT_FALSE(SurfaceLives(surface));
}

// A score pop-up of 150 flies to the score and adds it in its 60th
// unpaused step; paused steps do not count.
TEST_F(ArcheryPopups, TheScorePopUpAddsItsPointsInItsSixtiethUnpausedStep) {
    CInstance* p = Make("arc_test_score_ob", 900, kBoothY + 100);
    SetOf(p, "score_temp", 150);
    const double y0 = Y(p);
    game.Frames(2);
    EXPECT_EQ(Y(p), y0 - 4);
    Pause(true);
    game.Frames(5);
    Pause(false);
    game.Frames(57);
    EXPECT_EQ(Of(Front(), "total_score"), 0);
    EXPECT_NEAR(X(p), Of(Front(), "score_x"), 32) << "near the score";
    game.Frame();
    EXPECT_EQ(Of(Front(), "total_score"), 150);
    EXPECT_TRUE(game.InstancesOf("arc_test_score_ob").empty());
}

// Leaving the cell clears the booth and frees the live pop-ups' surfaces.
TEST_F(ArcheryPopups, LeavingTheCellFreesTheLivePopUpsSurfaces) {
    CInstance* r = Rank(1, 2);
    game.Frames(12);
    std::vector<double> surfaces = {Of(r, "rank_surf")};
    for (CInstance* s : game.InstancesOf("arc_test_status_ob"))
        surfaces.push_back(Of(s, "status_surf"));
    ASSERT_EQ(surfaces.size(), 3u);
    for (double id : surfaces)
        EXPECT_TRUE(SurfaceLives(id));
    Into("q");
    EXPECT_TRUE(game.InstancesOf("arc_test_rank_ob").empty());
    EXPECT_TRUE(game.InstancesOf("arc_test_ob").empty());
    for (double id : surfaces)
        EXPECT_FALSE(SurfaceLives(id)) << id;
}

} // namespace
