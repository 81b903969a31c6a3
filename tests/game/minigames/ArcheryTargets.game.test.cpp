// The archery targets' hit test and scoring, with arrows placed by hand
// (inert, so a tip stands where the test puts it): the face's band and
// line, the rings and points, the held non-centre hit, the rotating
// target's gate, and a hit with no front screen.
#include <cmath>
#include <string>
#include <vector>

#include "ArcheryFixture.h"

namespace {

using namespace archerytest;

class ArcheryTargets : public ArcheryTest {
protected:
    bool PlacedArrows() const override { return true; }
    // A still target whose next step sees its post upright: the face line
    // at x + 14, the face's band from y + 25 to y + 77, its centre y + 51.
    CInstance* Target(double rotCount = -1) {
        CInstance* t = Make("arc_test_target_ob", kTargetX, kTargetY, 670);
        if (rotCount >= 0) {
            SetOf(t, "rot_mode", 1);
            SetOf(t, "rot_count", rotCount);
        }
        Upright(t);
        return t;
    }
    void Upright(CInstance* t) {
        SetOf(t, "angle", 0);
        SetOf(t, "count", 179);
    }
    // A fresh arrow flying left whose tip is `past` pixels beyond the face
    // line and `down` pixels below the face's reference point.
    CInstance* Arrow(double past, double down) {
        CInstance* a = Make("bounding_arrow", kFaceX - past + 24, kTargetY + 5 + down, 110);
        for (const char* v : {"bound_end", "hit_count", "ricochet", "combo_temp", "image_angle"})
            SetOf(a, v, 0);
        SetOf(a, "set_dir", 270);
        return a;
    }
    static constexpr double kTargetX = 900, kTargetY = kBoothY + 120, kFaceX = kTargetX + 14;
};

TEST_F(ArcheryTargets, TheTipCountsOnTheBandAndLessThan12PixelsPastTheLine) {
    struct Case {
        double past, down;
        bool hit;
    } cases[] = {{6, 20, true},   {6, 72, true},   {6, 19.9, false}, {6, 72.1, false},
                 {0, 46, false},  {12, 46, false}, {11.9, 46, true}, {0.1, 46, true}};
    for (const Case& c : cases) {
        CInstance* t = Target();
        CInstance* a = Arrow(c.past, c.down);
        game.Frame();
        EXPECT_EQ(Of(t, "hit") != -1000, c.hit) << c.past << " past, " << c.down << " down";
        B("instance_destroy", {vsl::Real(t->id)});
        B("instance_destroy", {vsl::Real(a->id)});
        game.Frame();
    }
}

// The ring of the offset from the centre line, and the points: 100 less
// 1.923 a pixel (rounded down), 50 more for the centre ring.
TEST_F(ArcheryTargets, TheOffsetGivesTheRingAndThePoints) {
    struct Case {
        double offset, ring, rank, points;
    } cases[] = {{0, 3, 0, 150},  {-6, 3, 0, 139}, {-18, 2, 1, 66}, {6, 4, 1, 89}, {18, 5, 2, 66},
                 {13, 4, 1, 76},  {-13, 2, 1, 76}, {26, 5, 2, 51},  {-26, 1, 2, 51}};
    for (const Case& c : cases) {
        CInstance* t = Target();
        CInstance* a = Arrow(6, 46 + c.offset);
        game.Frame();
        EXPECT_EQ(Of(t, "hit"), c.offset);
        EXPECT_EQ(Of(t, "anim"), c.ring) << c.offset;
        const std::vector<CInstance*> rank = game.InstancesOf("arc_test_rank_ob");
        const std::vector<CInstance*> score = game.InstancesOf("arc_test_score_ob");
        ASSERT_EQ(rank.size(), 1u);
        ASSERT_EQ(score.size(), 1u);
        EXPECT_EQ(Of(rank[0], "rank"), c.rank) << c.offset;
        EXPECT_EQ(Of(score[0], "score_temp"), c.points) << c.offset;
        EXPECT_EQ(Of(Front(), "target_array", 7), c.points);
        EXPECT_EQ(Of(a, "hit_count"), 1);
        for (const char* o : {"arc_test_target_ob", "arc_test_rank_ob", "arc_test_score_ob", "bounding_arrow"})
            Destroy(o);
        SetOf(Front(), "target_max", 0);
        game.Set(Front(), "target_array", game::ArrayLiteral({}));
    }
}

// A fresh arrow's non-centre hit is held on the arrow; its next centre hit
// counts both into the combo. The hit list keeps the newest record first.
TEST_F(ArcheryTargets, ANonCentreHitIsHeldUntilTheArrowsNextCountingHit) {
    CInstance* first = Target();
    CInstance* a = Arrow(6, 46 + 13);
    game.Frame();
    EXPECT_EQ(Of(Front(), "combo"), 0);
    EXPECT_EQ(Of(Front(), "combo_count"), 0);
    EXPECT_EQ(Of(a, "combo_temp"), 1);
    EXPECT_EQ(Of(a, "hit_count"), 1);
    B("instance_destroy", {vsl::Real(first->id)});
    // The same arrow in a second target's centre.
    vsl::Set(a, game::scripts::bv_y, vsl::Real(kTargetY + 5 + 46));
    Target();
    game.Frame();
    EXPECT_EQ(Of(Front(), "combo"), 1);
    EXPECT_EQ(Of(Front(), "combo_count"), 2);
    EXPECT_EQ(Of(a, "combo_temp"), 0);
    EXPECT_EQ(Of(Front(), "target_max"), 2);
    EXPECT_EQ(Of(Front(), "target_array", 0), 0) << "the newest record first";
    EXPECT_EQ(Of(Front(), "target_array", 2), 1) << "its arrow's earlier targets";
    EXPECT_EQ(Of(Front(), "target_array", 8), 13);
    const std::vector<CInstance*> scores = game.InstancesOf("arc_test_score_ob");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(Of(scores[1], "score_temp"), 150) << "a centre hit takes no multi-hit bonus";
}

// A rotating target takes hits only while its face is turned sideways
// (45 to 135 and 225 to 315, bounds included), and does not wobble else.
TEST_F(ArcheryTargets, ARotatingTargetOpensAt45AndNotBefore) {
    struct Case {
        double turn;
        bool hit;
    } cases[] = {{45, true}, {44.9, false}, {135, true}, {135.1, false}, {225, true}, {315, true}, {315.1, false}};
    for (const Case& c : cases) {
        CInstance* t = Target(c.turn);
        SetOf(t, "angle", 3);
        CInstance* a = Arrow(6, 46);
        game.Frame();
        EXPECT_EQ(Of(t, "hit") != -1000, c.hit) << c.turn;
        if (!c.hit) {
            EXPECT_EQ(Of(t, "angle"), 3) << "no wobble while closed at " << c.turn;
        }
        B("instance_destroy", {vsl::Real(t->id)});
        B("instance_destroy", {vsl::Real(a->id)});
        game.Frame();
    }
}

// Without a front screen a hit still sounds, shakes and ranks, and counts
// on the arrow, but sends no points.
TEST_F(ArcheryTargets, WithoutAFrontScreenAHitSendsNoPoints) {
    Destroy("arc_test_front_vision");
    game.Frame();
    CInstance* t = Target();
    CInstance* a = Arrow(6, 46);
    Sounds();
    game.Set(One("scroll"), "vertical_shake", vsl::Real(0));
    game.Frame();
    EXPECT_EQ(Of(t, "hit"), 0);
    EXPECT_EQ(Sounds(), (std::vector<double>{212, 232}));
    EXPECT_EQ(Of(One("scroll"), "vertical_shake"), 1);
    EXPECT_EQ(game.InstancesOf("arc_test_rank_ob").size(), 1u);
    EXPECT_TRUE(game.InstancesOf("arc_test_score_ob").empty());
    EXPECT_EQ(Of(a, "hit_count"), 1);
}

} // namespace
