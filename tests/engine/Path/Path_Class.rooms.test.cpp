// Path records: straight and smooth sampling, closed paths, positions, the
// edits, the PATH entry reader, and the path resource built-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Path/Path_Class.h"
#include "engine/Path/Path_Main.h"
#include "support/BuiltinCallSupport.h"

namespace {

CPathData Path(std::initializer_list<PathPoint> points, int kind, bool closed, int precision = 4) {
    CPathData p;
    p.SetKind(static_cast<uint32_t>(kind));
    p.SetClosed(closed);
    p.SetPrecision(precision);
    for (const PathPoint& pt : points)
        p.AddPoint(pt.x, pt.y, pt.speed);
    return p;
}

void ExpectSamples(const CPathData& p, std::vector<std::pair<float, float>> expected) {
    ASSERT_EQ(p.Samples().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(p.Samples()[i].x, expected[i].first) << i;
        EXPECT_FLOAT_EQ(p.Samples()[i].y, expected[i].second) << i;
    }
}

TEST(PathSampling, ClosedStraightPathReturnsToItsStart) {
    CPathData closed = Path({{0, 0, 100}, {100, 0, 100}}, 0, true);
    ExpectSamples(closed, {{0, 0}, {100, 0}, {0, 0}});
    EXPECT_FLOAT_EQ(closed.GetLength(), 200.0f);
    closed.SetClosed(false);
    ExpectSamples(closed, {{0, 0}, {100, 0}});
    EXPECT_FLOAT_EQ(closed.GetLength(), 100.0f);
}

TEST(PathSampling, SmoothOpenPathSubdividesEachCorner) {
    const CPathData p = Path({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 1, false, 1);
    ExpectSamples(p, {{0, 0}, {87.5f, 12.5f}, {100, 100}});
}

TEST(PathSampling, SmoothPathOfPrecisionZeroKeepsItsEnds) {
    const CPathData open = Path({{0, 0, 100}, {50, 80, 100}, {100, 0, 100}, {200, 50, 100}}, 1, false, 0);
    ExpectSamples(open, {{0, 0}, {200, 50}});
    // A closed one has no curve samples to close; it keeps its control
    // polygon rather than vanishing.
    const CPathData closed = Path({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, 1, true, 0);
    ExpectSamples(closed, {{0, 0}, {100, 0}, {100, 100}, {0, 0}});
}

TEST(PathSampling, SmoothSamplesFollowTheCurveInOrder) {
    const CPathData p = Path({{0, 0, 100}, {200, 0, 100}, {200, 200, 100}, {0, 200, 100}}, 1, true, 8);
    const auto& s = p.Samples();
    ASSERT_GT(s.size(), 8u);
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_GE(s[i].length, s[i - 1].length);
    EXPECT_FLOAT_EQ(s.back().x, s.front().x);
    EXPECT_FLOAT_EQ(s.back().y, s.front().y);
}

TEST(PathPosition, InterpolatesPositionAndSpeedByLength) {
    const CPathData p = Path({{0, 0, 100}, {100, 0, 50}}, 0, false);
    const PathSample half = p.GetPosition(0.5f);
    EXPECT_FLOAT_EQ(half.x, 50.0f);
    EXPECT_FLOAT_EQ(half.y, 0.0f);
    EXPECT_FLOAT_EQ(half.speed, 75.0f);
    EXPECT_FLOAT_EQ(p.GetPosition(-3.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(p.GetPosition(7.0f).x, 100.0f);
    // Time weighs each stretch by its mean speed factor.
    EXPECT_FLOAT_EQ(p.GetTime(), 100.0f / 0.75f);
    const CPathData empty;
    EXPECT_FLOAT_EQ(empty.GetPosition(0.5f).speed, 100.0f);
}

TEST(PathEdits, SettersClampAndIndicesOutsideDoNothing) {
    CPathData p = Path({{0, 0, 100}}, 0, false);
    p.SetPrecision(12);
    EXPECT_EQ(p.GetPrecision(), 8);
    p.SetKind(2);
    EXPECT_EQ(p.GetKind(), 0);
    p.InsertPoint(1, 10, 0, 100); // at the count: appends
    p.InsertPoint(3, 20, 0, 100); // past it: nothing
    EXPECT_EQ(p.GetNumber(), 2);
    EXPECT_FLOAT_EQ(p.GetPointPtr(1).x, 10.0f);
    EXPECT_FLOAT_EQ(p.GetPointPtr(9).x, 0.0f);
    EXPECT_FLOAT_EQ(p.GetPointPtr(9).speed, 1.0f);
    p.DeletePoint(-1);
    p.ChangePoint(2, 5, 5, 5);
    EXPECT_EQ(p.GetNumber(), 2);
}

TEST(PathEdits, RotatingAQuarterTurnsRightIntoUp) {
    // Centre (0, 0); the point right of it ends above it (y grows down).
    CPathData p = Path({{-10, 0, 100}, {10, 0, 100}}, 0, false);
    p.Rotate(90.0f);
    EXPECT_NEAR(p.GetPointPtr(1).x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.GetPointPtr(1).y, -10.0f, 1e-5f);
    p = Path({{0, 0, 100}, {10, 20, 100}}, 0, false);
    p.Mirror();
    EXPECT_FLOAT_EQ(p.GetPointPtr(0).x, 10.0f);
    p.Flip();
    EXPECT_FLOAT_EQ(p.GetPointPtr(0).y, 20.0f);
    p.Rescale(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(p.GetPointPtr(0).x, 15.0f);
    p.Reverse();
    EXPECT_FLOAT_EQ(p.GetPointPtr(0).x, -5.0f);
}

TEST(PathDrawing, SegmentsAreAQuarterOfTheLengthRoundedHalfEven) {
    const struct {
        float length;
        int32_t segments;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {6, 2}, {10, 2},
                 // A path longer than 2^33 pixels: as many segments as a count holds.
                 {1e10f, 2147483647}, {3e38f, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(Path({{0, 0, 100}, {c.length, 0, 100}}, 0, false).DrawSegmentCount(), c.segments) << c.length;
}

// A PATH entry in an image: name, kind, closed, precision, count, points
// (by default at x = 0, 100, 200, ...).
std::vector<uint8_t> PathEntryImage(uint32_t count, uint32_t pointsWritten, uint32_t precision = 12,
                                    std::vector<PathPoint> points = {}) {
    std::vector<uint8_t> bytes(8, 0);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto f32 = [&](float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    };
    u32(0);
    u32(1);
    u32(0);
    u32(precision); // stored as given, not clamped
    u32(count);
    for (uint32_t i = 0; i < pointsWritten; ++i) {
        const PathPoint at = i < points.size() ? points[i] : PathPoint{100.0f * static_cast<float>(i), 0.0f, 100.0f};
        f32(at.x);
        f32(at.y);
        f32(at.speed);
    }
    return bytes;
}

TEST(PathEntry, ReadsPointsAndRefusesOnesPastTheImage) {
    std::vector<uint8_t> good = PathEntryImage(3, 3);
    CPathData p;
    ASSERT_TRUE(p.LoadFromChunk(CDataImage{good.data(), static_cast<uint32_t>(good.size())}, 8));
    EXPECT_EQ(p.GetNumber(), 3);
    EXPECT_EQ(p.GetKind(), 1);
    EXPECT_FALSE(p.GetClosed());
    EXPECT_EQ(p.GetPrecision(), 12);
    EXPECT_FLOAT_EQ(p.Samples().back().x, 200.0f);

    for (uint32_t count : {4u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bad = PathEntryImage(count, 3);
        CPathData q;
        EXPECT_FALSE(q.LoadFromChunk(CDataImage{bad.data(), static_cast<uint32_t>(bad.size())}, 8)) << count;
        EXPECT_EQ(q.GetNumber(), 0);
    }
}

// A stored precision above 8 refines a large curve until its pieces are
// within 4 pixels, however deep that is: a control point 500,000 pixels
// from the ends of its curve is refined on 18 levels (500,000 / 2^17 is
// within 4), 2^18 - 1 samples between the two end points. A damaged
// entry whose curve can never be refined that far (coordinates so large
// that halving no longer shortens a piece) stops at a bounded sample count.
TEST(PathEntry, AStoredPrecisionRefinesUntilTheFourPixelRuleOrTheSampleBound) {
    const std::vector<PathPoint> large = {{0, 0, 100}, {1e6f, 0, 100}, {1e6f, 1e6f, 100}};
    std::vector<uint8_t> image = PathEntryImage(3, 3, 20, large);
    CPathData p;
    ASSERT_TRUE(p.LoadFromChunk(CDataImage{image.data(), static_cast<uint32_t>(image.size())}, 8));
    EXPECT_EQ(p.Samples().size(), (size_t{1} << 18) + 1);
    // The two straight ends aside (end point to curve), the pieces are short.
    float widest = 0.0f;
    for (size_t i = 2; i + 1 < p.Samples().size(); ++i)
        widest = std::max(widest, std::hypot(p.Samples()[i].x - p.Samples()[i - 1].x,
                                             p.Samples()[i].y - p.Samples()[i - 1].y));
    EXPECT_LT(widest, 16.0f);

    const std::vector<PathPoint> huge = {{-1e37f, 0, 100}, {1e37f, 1e37f, 100}, {1e37f, -1e37f, 100}};
    image = PathEntryImage(3, 3, 0x7FFFFFFF, huge);
    CPathData q;
    ASSERT_TRUE(q.LoadFromChunk(CDataImage{image.data(), static_cast<uint32_t>(image.size())}, 8));
    EXPECT_LE(q.Samples().size(), (size_t{1} << 22) + 2);
    EXPECT_GT(q.Samples().size(), size_t{1} << 21) << "the bound, not the depth, ended it";
}

class PathBuiltins : public ::testing::Test {
protected:
    void SetUp() override { ResourceFunctions_RegisterPaths(); }
    void TearDown() override {
        Builtin_Clear();
        Paths_Free();
    }
    BuiltinCaller call;
};

TEST_F(PathBuiltins, AssigningAPathToItselfIsRefusedWithBothReports) {
    const double p = call.Real("path_add", {});
    call.Run("path_add_point", {p, 0, 0, 100});
    call.Run("path_assign", {p, p});
    // The manager's report comes first, the built-in's last.
    EXPECT_TRUE(call.Reported("Error assigning a path."));
    EXPECT_EQ(call.Real("path_get_number", {p}), 1.0);
}

TEST_F(PathBuiltins, GettersOfMissingAndExistingPaths) {
    EXPECT_EQ(call.Real("path_duplicate", {7}), 0.0);
    EXPECT_TRUE(call.Reported("Trying to duplicate non-existing path."));
    EXPECT_EQ(call.Real("path_get_length", {7}), -1.0);
    EXPECT_EQ(call.Real("path_get_closed", {7}), 0.0);
    EXPECT_EQ(call.Real("path_get_point_x", {7, 0}), -1.0);

    const double p = call.Real("path_add", {});
    EXPECT_EQ(BuiltinCaller::Text(call.Call("path_get_name", BuiltinCaller::Reals({p}))), "__newpath0");
    call.Run("path_set_closed", {p, 0});
    call.Run("path_add_point", {p, 0, 0, 100});
    call.Run("path_add_point", {p, 3, 0, 100});
    EXPECT_EQ(call.Real("path_get_length", {p}), 3.0);
    EXPECT_EQ(call.Real("path_get_time", {p, 0.5}), 1.5);
    EXPECT_EQ(call.Real("path_get_point_x", {p, 5}), 0.0); // the shared point, not -1
    EXPECT_NEAR(call.Real("path_get_x", {p, 1.0 / 3.0}), 1.0, 1e-6);

    const double copy = call.Real("path_duplicate", {p});
    call.Run("path_append", {copy, p});
    EXPECT_EQ(call.Real("path_get_number", {copy}), 4.0);
    call.Run("path_append", {copy, 99});
    EXPECT_TRUE(call.Reported("Appending a non-existing path."));
    EXPECT_EQ(call.Real("path_delete", {copy}), 1.0);
    EXPECT_EQ(call.Real("path_delete", {copy}), 0.0);
    EXPECT_TRUE(call.Reported("Trying to delete non-existing path."));
}

} // namespace
