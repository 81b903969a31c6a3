// Bounding boxes and collision tests of an instance: the box edges with
// rounding and mirrored scale, point, rectangle, line and ellipse tests, the
// rotated-box geometry (touching is apart) and instance against instance.
#include <gtest/gtest.h>

#include <limits>

#include "support/InstanceTestSupport.h"

// Puts fake sprites into the fixture's services, makes instances that refer to them by index, and
// checks the stored edges and the answers of the collision calls. Sprite size, position, scale and
// angle go into ComputeBoundingBox, whose integer edges are inclusive: a 16-pixel sprite at 10
// covers 10 to 25. A sprite marked precise leaves the last word to its mask if the caller asks for
// it, and sprites marked as rotated boxes are compared as quads. Options and sprites are shared
// through the services, so changing one affects the instances already made.
static bool operator==(const InstanceBox& a, const InstanceBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Stands outside the unnamed namespace, beside the comparison, so that gtest's templates find both
// through the type InstanceBox and can print the four edges when an expectation fails.
[[maybe_unused]] static std::ostream& operator<<(std::ostream& os, const InstanceBox& b) {
    return os << "{" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "}";
}

namespace {

using InstanceCollision = InstanceTest;

// Copies the edges as they are stored and computes nothing, so a caller must have the box brought
// up to date first.
InstanceBox Box(const CInstance* in) {
    return {in->bboxLeft, in->bboxTop, in->bboxRight, in->bboxBottom};
}

// Fields are written directly here, not through the setters, so the explicit ComputeBoundingBox
// call does the work under test. Positions are rounded unless the tree option is on without the
// rounding option: 10.6 gives 11, but 10 in that one combination.
TEST_F(InstanceCollision, BoundingBoxEdges) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    services.sprites[0] = FakeSprite(16, 16, 1);
    struct Case {
        float x, y, xs, ys, angle;
        bool tree, rounding;
        InstanceBox box;
    };
    for (Case c : {
             // Left is 10 and right is 10 + 16 - 1 = 25. With a scale of -1 the sprite extends to
             // the other side of its position, from 10 - 16 = -6 up to 9, and the edges are still
             // stored with left below right.
             Case{10.0f, 20.0f, 1.0f, 1.0f, 0.0f, false, false, {10, 20, 25, 35}},
             Case{10.0f, 20.0f, -1.0f, 1.0f, 0.0f, false, false, {-6, 20, 9, 35}}, // mirrored
             Case{10.0f, 20.0f, 1.0f, -2.0f, 0.0f, false, false, {10, -12, 25, 19}},
             Case{10.6f, 20.4f, 1.0f, 1.0f, 0.0f, false, false, {11, 20, 26, 35}}, // rounded
             Case{10.6f, 20.4f, 1.0f, 1.0f, 0.0f, true, false, {10, 20, 25, 35}},  // truncated
             Case{10.6f, 20.4f, 1.0f, 1.0f, 0.0f, true, true, {11, 20, 26, 35}},
             Case{0.0f, 0.0f, 1.0f, 1.0f, 90.0f, false, false, {0, -16, 15, -1}},
             // Past the range of the edges: each held at the end, the far
             // edge too (no pixel beyond it to step back to).
             Case{-3e9f, 20.0f, -1.0f, 1.0f, 0.0f, false, false, {kMin, 20, kMin, 35}},
             Case{-3e9f, 0.0f, 1.0f, 1.0f, 90.0f, false, false, {kMin, -16, kMin, -1}},
         }) {
        services.treeOption = c.tree;
        services.roundingOption = c.rounding;
        CInstance* in = Make(c.x, c.y);
        in->spriteIndex = 0;
        in->xScale = c.xs;
        in->yScale = c.ys;
        in->angle = c.angle;
        // The counter runs on across the cases, so each one compares with its own starting value:
        // one computation must report exactly one box update and clear the stale flag.
        int updates = services.boxUpdates;
        in->ComputeBoundingBox(true);
        EXPECT_EQ(Box(in), c.box) << c.x << " " << c.xs << " " << c.ys << " " << c.angle;
        EXPECT_EQ(in->instanceFlags & INSTANCE_BBOX_STALE, 0u);
        EXPECT_EQ(services.boxUpdates, updates + 1);
    }

    // The far edges are measured from the near ones as converted, so a
    // fraction of the position is not carried across a scaled width.
    services.sprites[1] = FakeSprite(15, 15, 1);
    services.treeOption = false;
    services.roundingOption = false;
    CInstance* scaled = Make(10.4f, 20.4f);
    scaled->spriteIndex = 1;
    scaled->xScale = 1.5f;
    scaled->yScale = 1.5f;
    scaled->ComputeBoundingBox(true);
    // The width is 15 * 1.5 = 22.5. From the converted left 10 the far side is 32.5, which gives
    // 31 as the last pixel; carrying the fraction along, 10.4 + 22.5 = 32.9, would round to 33 and
    // give 32.
    EXPECT_EQ(Box(scaled), (InstanceBox{10, 20, 31, 41})) << "from the converted left and top";

    CInstance* bare = Make(3.7f, -2.5f);
    bare->ComputeBoundingBox(false);
    // Truncation goes towards zero, so -2.5 becomes -2 and not -3. With no width to add, the far
    // edges equal the near ones.
    EXPECT_EQ(Box(bare), (InstanceBox{3, -2, 3, -2})) << "no sprite: the truncated position";
}

TEST_F(InstanceCollision, PointTests) {
    services.sprites[0] = FakeSprite(16, 16, 1);
    CInstance* in = Make(10.0f, 20.0f);
    in->SetSpriteIndex(0);
    // The inclusive right edge 25 stands for a whole pixel, so points count from 10 up to but not
    // including 26: 25.9 hits, 26.0 and 9.99 miss.
    EXPECT_FALSE(in->CollisionPoint(26.0f, 20.0f, false));
    EXPECT_TRUE(in->CollisionPoint(25.9f, 35.9f, false));
    EXPECT_TRUE(in->CollisionPoint(10.0f, 20.0f, false));
    EXPECT_FALSE(in->CollisionPoint(9.99f, 20.0f, false));

    in->instanceFlags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(in->CollisionPoint(12.0f, 22.0f, false)) << "a destroyed instance never collides";
    in->instanceFlags &= ~INSTANCE_DESTROYED;

    services.sprites[0].geometry.frameCount = 0;
    EXPECT_FALSE(in->CollisionPoint(12.0f, 22.0f, false)) << "a sprite without frames never collides";
    services.sprites[0].geometry.frameCount = 1;

    // From here the sprite has a mask. The point (12.4, 22.6) is inside the box, so a miss can
    // only come from the mask's answer, and the last call shows that the mask counts only when the
    // caller asks for precision.
    services.sprites[0].geometry.precise = true;
    EXPECT_FALSE(in->CollisionPoint(12.4f, 22.6f, true)) << "the mask decides";
    EXPECT_EQ(services.sprites[0].lastShape, (std::vector<double>{12.0, 23.0})) << "the point goes rounded";
    EXPECT_TRUE(in->CollisionPoint(12.4f, 22.6f, false)) << "not asked to be precise";
}

TEST_F(InstanceCollision, RectangleAndLine) {
    services.sprites[0] = FakeSprite(16, 16, 1);
    CInstance* in = Make(10.0f, 20.0f);
    in->SetSpriteIndex(0);
    struct Case {
        float x1, y1, x2, y2;
        bool rect, line;
    };
    // The first rectangle meets the box just at its corner (10, 20), which counts as a hit here.
    // The second is given with its corners swapped and still misses, as its smaller x of 26 lies
    // past the right edge 25.
    for (Case c : {Case{0.0f, 0.0f, 10.0f, 20.0f, true, true}, Case{30.0f, 40.0f, 26.0f, 36.0f, false, false},
                   Case{0.0f, 0.0f, 9.9f, 100.0f, false, false}, Case{0.0f, 25.0f, 100.0f, 25.0f, true, true},
                   // The segment crosses the box's extent only above it.
                   Case{0.0f, 0.0f, 40.0f, 22.0f, true, false}, Case{40.0f, 22.0f, 0.0f, 0.0f, true, false},
                   Case{40.0f, 0.0f, 0.0f, 60.0f, true, true}}) {
        EXPECT_EQ(in->CollisionRectangle(c.x1, c.y1, c.x2, c.y2, false), c.rect) << c.x1 << "," << c.y1;
        EXPECT_EQ(in->CollisionLine(c.x1, c.y1, c.x2, c.y2, false), c.line) << c.x1 << "," << c.y1;
    }
}

TEST_F(InstanceCollision, Ellipses) {
    services.sprites[0] = FakeSprite(16, 16, 1);
    CInstance* in = Make(10.0f, 20.0f); // box 10..25 x 20..35
    in->SetSpriteIndex(0);
    // Degenerate: tested as the rectangle (a vertical segment through the box).
    EXPECT_TRUE(in->CollisionEllipse(15.0f, 0.0f, 15.0f, 100.0f, false));
    // Centre diagonally outside: only a box corner inside the ellipse counts.
    EXPECT_FALSE(in->CollisionEllipse(0.0f, 0.0f, 12.0f, 22.0f, false))
        << "the ellipse misses the corner (10, 20)";
    // Centre (9, 15), half sizes 9 and 15: (1/9)^2 + (5/15)^2 is about 0.12, well below 1.
    EXPECT_TRUE(in->CollisionEllipse(0.0f, 0.0f, 18.0f, 30.0f, false)) << "the corner (10, 20) lies inside";
    EXPECT_TRUE(in->CollisionEllipse(12.0f, 0.0f, 22.0f, 30.0f, false)) << "centre above the box, x within";

    // A point on the rim counts as inside, since the sum is exactly 1; the quad tests below treat
    // their edges the other way.
    EXPECT_TRUE(Rect_PointInEllipse(0, 0, 10, 10, 5.0, 0.0));
    EXPECT_FALSE(Rect_PointInEllipse(0, 0, 10, 10, 0.0, 0.0));
    EXPECT_TRUE(Rect_PointInEllipse(0, 0, 11, 11, 10.0, 5.0)) << "halving truncates: centre 5, half size 5";
}

TEST_F(InstanceCollision, TouchingQuadsAreApart) {
    // A quad holds its four x values, then its four y values, in order around the shape: this one
    // is the diamond (0, 8), (8, 0), (16, 8), (8, 16).
    InstanceQuad a{{0, 8, 16, 8}, {8, 0, 8, 16}};
    InstanceQuad b{{8, 16, 24, 16}, {16, 8, 16, 24}}; // shares the edge (8, 16)-(16, 8)
    EXPECT_FALSE(Quad_OverlapsQuad(a, b));
    // The same diamond as b, moved half a pixel up and left. Its near edge now lies on x + y = 23
    // while the far edge of a is on x + y = 24, so the two share a strip.
    InstanceQuad c{{7.5, 15.5, 23.5, 15.5}, {15.5, 7.5, 15.5, 23.5}};
    EXPECT_TRUE(Quad_OverlapsQuad(a, c));

    InstanceQuad square{{0, 10, 10, 0}, {0, 0, 10, 10}};
    EXPECT_TRUE(Quad_ContainsPoint(square, 5.0, 5.0));
    EXPECT_FALSE(Quad_ContainsPoint(square, 10.0, 5.0)) << "on the edge is outside";
    EXPECT_FALSE(Quad_OverlapsSegment(square, 10.0, -5.0, 10.0, 15.0));
    EXPECT_TRUE(Quad_OverlapsSegment(square, 9.0, -5.0, 9.0, 15.0));
    // The arguments are the centre and the two half sizes. Squeezing x by 4/8 puts the centre at
    // 9.5 and the square's right side at 5: the distance 4.5 exceeds the radius 4. Centre 18 gives
    // exactly 4, centre 17 gives 3.5.
    EXPECT_FALSE(Quad_OverlapsEllipse(square, 19.0, 5.0, 8.0, 4.0)) << "a circle of radius 4 after squeezing";
    EXPECT_FALSE(Quad_OverlapsEllipse(square, 18.0, 5.0, 8.0, 4.0)) << "touching";
    EXPECT_TRUE(Quad_OverlapsEllipse(square, 17.0, 5.0, 8.0, 4.0));
}

TEST_F(InstanceCollision, InstanceQuadsRotateAboutTheOrigin) {
    services.sprites[0] = FakeSprite(16, 8, 1);
    CInstance* in = Make(100.0f, 50.0f);
    in->spriteIndex = 0;
    InstanceQuad q = CInstance::GetQuad(in);
    // The corners sit half a pixel up and left of the position, and the full size is added to
    // them: 99.5 + 16 = 115.5. No pixel is taken off as it is for the inclusive box edges.
    EXPECT_DOUBLE_EQ(q.x[0], 99.5);
    EXPECT_DOUBLE_EQ(q.y[0], 49.5);
    EXPECT_DOUBLE_EQ(q.x[2], 115.5);
    EXPECT_DOUBLE_EQ(q.y[2], 57.5);
    in->angle = 90.0f;
    q = CInstance::GetQuad(in);
    // The corner offset (16, 0) turns to (0, -16), and the half pixel is taken off after the turn:
    // 50 - 16 - 0.5 = 33.5. Turning the shifted corner instead would give 34.5.
    EXPECT_NEAR(q.x[1], 99.5, 1e-5) << "the top-right corner turns upwards";
    EXPECT_NEAR(q.y[1], 33.5, 1e-5);
}

TEST_F(InstanceCollision, InstanceAgainstInstance) {
    services.sprites[0] = FakeSprite(16, 16, 1);
    CInstance* a = Make(0.0f, 0.0f);
    CInstance* b = Make(15.0f, 15.0f);
    a->SetSpriteIndex(0);
    b->SetSpriteIndex(0);
    // The boxes 0..15 and 15..30 share the pixel at 15, which is an overlap. Moved to 16, b begins
    // one pixel past the right edge of a.
    EXPECT_TRUE(a->CollisionInstance(b, false));
    EXPECT_FALSE(a->CollisionInstance(a, false));
    b->SetPosition(16.0f, 0.0f);
    EXPECT_FALSE(a->CollisionInstance(b, false)) << "boxes that only touch";

    // Rotated boxes whose boxes overlap but whose quads only touch along an
    // edge: two diamonds side by side.
    FakeSprite diamond(16, 16, 1);
    diamond.geometry.originX = 8;
    diamond.geometry.originY = 8;
    diamond.geometry.rotatedBox = true;
    services.sprites[1] = diamond;
    // The position 0.5 cancels the half-pixel shift of the quad, so the diamond is centred on 0
    // and the touching distance carries no extra fraction.
    CInstance* p = Make(0.5f, 0.5f);
    CInstance* q = Make(0.5f, 0.5f);
    p->SetSpriteIndex(1);
    q->SetSpriteIndex(1);
    p->SetImageAngle(45.0f);
    q->SetImageAngle(45.0f);
    EXPECT_TRUE(p->CollisionInstance(q, false)) << "on top of each other";
    // One side (16) along the edge's normal (1, -1) / sqrt 2: q's edge lies
    // on p's. Their boxes overlap; the rotated boxes only touch.
    float d = 11.3137085f; // 16 / sqrt 2, to the nearest single
    q->SetPosition(0.5f + d, 0.5f - d);
    EXPECT_LT(q->bboxLeft, p->bboxRight);
    EXPECT_FALSE(p->CollisionInstance(q, false)) << "rotated boxes that only touch";
    // The next smaller single-precision value is the least possible move inwards, which pins the
    // limit between touching and overlapping.
    float closer = std::nextafter(d, 0.0f);
    q->SetPosition(0.5f + closer, 0.5f - closer);
    EXPECT_TRUE(p->CollisionInstance(q, false)) << "one step closer they overlap";

    services.sprites[0].geometry.precise = true;
    services.sprites[0].preciseAnswer = false;
    b->SetPosition(8.0f, 8.0f);
    EXPECT_TRUE(a->CollisionInstance(b, false));
    EXPECT_FALSE(a->CollisionInstance(b, true)) << "the masks decide";
    // The flag is set on the other instance this time, so the call must look at both sides and not
    // just at the one it is made on.
    b->instanceFlags |= INSTANCE_DESTROYED;
    EXPECT_FALSE(a->CollisionInstance(b, false));
}

} // namespace
