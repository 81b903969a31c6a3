// An instance's bounding box and its collision tests against a point, a
// rectangle, a line, an ellipse and another instance, with the rotated-box
// (separating-axis) geometry behind them.
//
// What must stay true: the cheap tests run first (box, then rotated box, then
// masks); a destroyed instance, a missing mask sprite or one without frames
// never collides; shapes that only touch are apart; boxes are recomputed only
// when stale; separating-axis projections run in single precision from
// double corners.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Code/Code_Conversions.h"
#include "engine/Debug/Profiler.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Single precision on purpose of the float angle maths below: GetQuad and ComputeBoundingBox both
// turn degrees into radians with it, so their corners and edges come from the same constant.
constexpr float kCollisionPi = 3.1415927f;

// Positions and box edges are rounded to nearest unless the collision tree
// is on without its rounding option, when they are truncated.
bool RoundsCoordinates() {
    // The default services answer false to both options, so coordinates round until a service
    // turns the tree option on.
    IInstanceServices* services = Instance_Services();
    return !services->CollisionTreeOption() || services->CollisionRoundingOption();
}

// Under the default rounding mode nearbyint takes halves to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4. Truncation goes towards zero, so -1.7 gives -1.
int32_t Convert(double v, bool round) {
    return Real_TruncToInt32Clamped(round ? std::nearbyint(v) : std::trunc(v));
}

// The far edge one pixel in, held at the range's end: an edge clamped there
// has no pixel beyond it to step back to.
int32_t OneIn(int32_t edge) {
    return edge > INT32_MIN ? edge - 1 : edge;
}

// Remembers whether the profiler was active at construction, so the destructor pops exactly when a
// push was made, even if profiling is switched in between. Being scoped, it also covers every
// early return.
struct ProfileMark {
    explicit ProfileMark(int id) : active(Profiler::IsActive()) {
        if (active) Profiler::Push(Profiler::kRunner, id);
    }
    ~ProfileMark() {
        if (active) Profiler::Pop();
    }
    bool active;
};

// Once this has passed, callers read Geometry() without a null check of their own.
bool HasFrames(ISprite* sprite) {
    return sprite != nullptr && sprite->Geometry().frameCount > 0;
}

InstanceBox InstanceBoxOf(const CInstance* instance) {
    return InstanceBox{instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

// Carries the box as it stands in the instance, so the box must be refreshed before this is
// called. With round false the position is passed on with its fraction.
ImagePlacement PlacementOf(const CInstance* instance, bool round) {
    float px = round ? static_cast<float>(Convert(instance->x, true)) : instance->x;
    float py = round ? static_cast<float>(Convert(instance->y, true)) : instance->y;
    return ImagePlacement{instance->imageIndex, InstanceBoxOf(instance), px, py, instance->xScale,
                          instance->yScale,     instance->angle};
}

// Projection of a shape's points on an axis, in single precision.
struct ProjectedInterval {
    float low;
    float high;
};

// Starts from an empty interval. The running value must stay the first argument of min and max: a
// NaN projection then leaves the interval empty (low above high), and Apart reports an empty
// interval as apart.
ProjectedInterval Project(const double* xs, const double* ys, int n, float ax, float ay) {
    ProjectedInterval r{INFINITY, -INFINITY};
    for (int i = 0; i < n; ++i) {
        float p = static_cast<float>(xs[i]) * ax + static_cast<float>(ys[i]) * ay;
        r.low = std::min(r.low, p);
        r.high = std::max(r.high, p);
    }
    return r;
}

// Equality counts as apart, so [0, 5] and [5, 9] do not overlap.
bool Apart(const ProjectedInterval& a, const ProjectedInterval& b) {
    return a.high <= b.low || b.high <= a.low;
}

// Stops at the first axis that separates the shapes. Two axes are enough for a quad, because its
// opposite sides are parallel and share a normal.
bool OverlapOnAxes(const double* ax, const double* ay, int an, const double* bx, const double* by, int bn,
                   const QuadAxes& axes) {
    for (int i = 0; i < 2; ++i) {
        if (Apart(Project(ax, ay, an, axes.x[i], axes.y[i]), Project(bx, by, bn, axes.x[i], axes.y[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// --- quads ----------------------------------------------------------------------

QuadAxes Quad_Axes(const InstanceQuad& quad) {
    // Takes the normals of the first two sides, so the corners must run in order around the quad.
    // For (0,0), (10,0), (10,4), (0,4) the sides (10,0) and (0,4) give the axes (0,1) and (-1,0).
    // The normals have unit length, which the ellipse test needs to compare a radius with a
    // projection. A side of length zero gives a NaN axis, on which everything is apart.
    QuadAxes axes{};
    for (int i = 0; i < 2; ++i) {
        double dx = quad.x[i + 1] - quad.x[i];
        double dy = quad.y[i + 1] - quad.y[i];
        double length = std::sqrt(dx * dx + dy * dy);
        axes.x[i] = static_cast<float>(-dy / length);
        axes.y[i] = static_cast<float>(dx / length);
    }
    return axes;
}

// Both sets of axes are needed: a box turned 45 degrees near another's corner may be separated
// only by its own side normals, not by the other's.
bool Quad_OverlapsQuad(const InstanceQuad& a, const InstanceQuad& b) {
    return OverlapOnAxes(a.x, a.y, 4, b.x, b.y, 4, Quad_Axes(a)) &&
           OverlapOnAxes(a.x, a.y, 4, b.x, b.y, 4, Quad_Axes(b));
}

// Tests the quad's two axes and then the segment's normal, which catches a line passing a corner
// diagonally. On that normal both end points project to practically one value, so the quad must
// reach to both sides of the line. A segment of length zero has no normal and never overlaps.
bool Quad_OverlapsSegment(const InstanceQuad& quad, double x1, double y1, double x2, double y2) {
    double sx[2] = {x1, x2};
    double sy[2] = {y1, y2};
    if (!OverlapOnAxes(quad.x, quad.y, 4, sx, sy, 2, Quad_Axes(quad))) return false;
    double dx = x2 - x1;
    double dy = y2 - y1;
    double length = std::sqrt(dx * dx + dy * dy);
    float nx = static_cast<float>(-dy / length);
    float ny = static_cast<float>(dx / length);
    return !Apart(Project(quad.x, quad.y, 4, nx, ny), Project(sx, sy, 2, nx, ny));
}

bool Quad_ContainsPoint(const InstanceQuad& quad, double x, double y) {
    QuadAxes axes = Quad_Axes(quad);
    for (int i = 0; i < 2; ++i) {
        ProjectedInterval q = Project(quad.x, quad.y, 4, axes.x[i], axes.y[i]);
        float p = static_cast<float>(x) * axes.x[i] + static_cast<float>(y) * axes.y[i];
        // Strict on both sides, so a point on the border is outside. The negated form also turns a
        // NaN projection into a miss.
        if (!(p > q.low && p < q.high)) return false;
    }
    return true;
}

// With half sizes 20 and 10, k is 0.5, the radius is 10 and a corner at x = 40 moves to 20.
// halfWidth must not be zero; CollisionEllipse hands ellipses whose rounded edges coincide to the
// rectangle test before it gets here.
bool Quad_OverlapsEllipse(const InstanceQuad& quad, double cx, double cy, double halfWidth,
                          double halfHeight) {
    // Squeezing x by |b / a| turns the ellipse into a circle of radius |b|.
    double k = std::fabs(halfHeight / halfWidth);
    float radius = static_cast<float>(std::fabs(halfHeight));
    InstanceQuad scaled = quad;
    for (double& qx : scaled.x)
        qx *= k;
    double centreX = cx * k;
    // The axes come from the squeezed corners, since squeezing a turned rectangle changes the
    // directions of its sides. Only x was scaled, so cy is used unchanged below.
    QuadAxes axes = Quad_Axes(scaled);
    for (int i = 0; i < 2; ++i) {
        ProjectedInterval q = Project(scaled.x, scaled.y, 4, axes.x[i], axes.y[i]);
        float c = static_cast<float>(centreX) * axes.x[i] + static_cast<float>(cy) * axes.y[i];
        if (Apart(q, ProjectedInterval{c - radius, c + radius})) return false;
    }
    return true;
}

// Sums and differences are taken in 64 bits so that extreme edges cannot overflow, and the halves
// are whole numbers: edges 0 and 5 give centre 2 and half width 2. Points on the outline count as
// inside: for 0..10 by 0..6 the point (10, 3) gives exactly 1. A half size of zero makes the
// quotient infinite or NaN, so no point is inside.
bool Rect_PointInEllipse(int32_t l, int32_t t, int32_t r, int32_t b, double x, double y) {
    int64_t cx = (static_cast<int64_t>(l) + r) / 2;
    int64_t hx = (static_cast<int64_t>(r) - l) / 2;
    int64_t cy = (static_cast<int64_t>(t) + b) / 2;
    int64_t hy = (static_cast<int64_t>(b) - t) / 2;
    double dx = (x - static_cast<double>(cx)) / static_cast<double>(hx);
    double dy = (y - static_cast<double>(cy)) / static_cast<double>(hy);
    return dx * dx + dy * dy <= 1.0;
}

InstanceQuad CInstance::GetQuad(CInstance* instance) {
    InstanceQuad quad{};
    ISprite* sprite = instance->MaskSprite();
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    // Without a mask sprite all four corners fall on one point; its sides have no length, so the
    // quad tests report no overlap.
    if (sprite != nullptr) {
        const SpriteGeometry& g = sprite->Geometry();
        float xs = instance->xScale;
        float ys = instance->yScale;
        // Corner offsets from the origin in scaled pixels; the + 1 takes the far edge to the end
        // of its last pixel. Box columns 0..15 with origin 8 and scale 2 give -16 and 16. A
        // negative scale puts x1 beyond x2, which the projections do not mind.
        x1 = xs * static_cast<float>(std::min(g.bboxLeft, g.bboxRight) - g.originX);
        x2 = xs * static_cast<float>(std::max(g.bboxLeft, g.bboxRight) - g.originX + 1);
        y1 = ys * static_cast<float>(std::min(g.bboxTop, g.bboxBottom) - g.originY);
        y2 = ys * static_cast<float>(std::max(g.bboxTop, g.bboxBottom) - g.originY + 1);
    }
    // The angle is negated because y grows downwards while a positive angle turns
    // counter-clockwise: at 90 degrees a corner 10 to the right of the origin lands 10 above it.
    float a = -instance->angle * kCollisionPi / 180.0f;
    double c = std::cos(static_cast<double>(a));
    double s = std::sin(static_cast<double>(a));
    // The quad is shifted half a pixel up and left of the instance's position; shapes compared
    // with it are not shifted.
    double u = static_cast<double>(instance->x) - 0.5;
    double v = static_cast<double>(instance->y) - 0.5;
    // The corners go around the box, so consecutive ones share a side, as Quad_Axes requires.
    const double px[4] = {x1, x2, x2, x1};
    const double py[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = c * px[i] + u - s * py[i];
        quad.y[i] = c * py[i] + v + s * px[i];
    }
    return quad;
}

bool CInstance::QuadOverlapsInstance(CInstance* other) {
    return Quad_OverlapsQuad(GetQuad(this), GetQuad(other));
}

// The two corners may come in any order: swapping them only mirrors the walk around the rectangle,
// and projection takes the extremes anyway.
bool CInstance::QuadOverlapsRectangle(float x1, float y1, float x2, float y2) {
    InstanceQuad rect{{x1, x2, x2, x1}, {y1, y1, y2, y2}};
    return Quad_OverlapsQuad(GetQuad(this), rect);
}

bool CInstance::QuadOverlapsLine(float x1, float y1, float x2, float y2) {
    return Quad_OverlapsSegment(GetQuad(this), x1, y1, x2, y2);
}

bool CInstance::QuadContainsPoint(float px, float py) {
    return Quad_ContainsPoint(GetQuad(this), px, py);
}

bool CInstance::QuadOverlapsEllipse(float x1, float y1, float x2, float y2) {
    // Centre and half sizes are computed in double from the unrounded corners, and the absolute
    // differences accept corners in either order.
    double cx = (static_cast<double>(x1) + x2) / 2.0;
    double cy = (static_cast<double>(y1) + y2) / 2.0;
    return Quad_OverlapsEllipse(GetQuad(this), cx, cy, std::fabs(static_cast<double>(x1) - x2) / 2.0,
                                std::fabs(static_cast<double>(y2) - y1) / 2.0);
}

// --- bounding box -----------------------------------------------------------------

ISprite* CInstance::MaskSprite() {
    // Only a negative mask index falls back to the instance's own sprite. A mask index of 0 or
    // more that names no sprite gives null, and the shape tests then report no collision.
    return Instance_Services()->GetSprite(maskIndex >= 0 ? maskIndex : spriteIndex);
}

// Asks about both indices separately, unlike MaskSprite: a valid sprite with an unknown mask index
// answers true here while MaskSprite returns null.
bool CInstance::HasSpriteOrMask() {
    IInstanceServices* services = Instance_Services();
    return services->GetSprite(spriteIndex) != nullptr || services->GetSprite(maskIndex) != nullptr;
}

// Recomputes the box from position, scale, angle and mask sprite, whether it is stale or not. With
// updateTree false the collision service is not told of the change.
void CInstance::ComputeBoundingBox(bool updateTree) {
    ProfileMark mark(Profiler::Compute_BoundingBox);
    // Copied before the edges are overwritten, because CollisionUpdateBox is given the box the
    // instance had before.
    InstanceBox old = InstanceBoxOf(this);
    ISprite* sprite = MaskSprite();
    if (sprite == nullptr) {
        // Without a sprite the box is the single pixel at the position. It truncates whatever the
        // rounding options say, so x = -3.7 gives -3.
        bboxLeft = bboxRight = Real_TruncToInt32Clamped(std::trunc(x));
        bboxTop = bboxBottom = Real_TruncToInt32Clamped(std::trunc(y));
        instanceFlags &= ~INSTANCE_PRECISE_MASK;
    } else {
        const SpriteGeometry& g = sprite->Geometry();
        bool round = RoundsCoordinates();
        if (angle == 0.0f) {
            float w = static_cast<float>(g.bboxRight - g.bboxLeft + 1);
            float h = static_cast<float>(g.bboxBottom - g.bboxTop + 1);
            // Columns 0..15 with origin 8, scale 1 and x = 100.4 give 92.4, converted to 92; the
            // far edge is 16 + 92 = 108 and ends as 107. Adding the size to the converted edge
            // keeps the box 16 wide at every fraction of x.
            float left = static_cast<float>(g.bboxLeft - g.originX) * xScale + x;
            float top = static_cast<float>(g.bboxTop - g.originY) * yScale + y;
            // The far edges are measured from the near ones as converted.
            bboxLeft = Convert(left, round);
            bboxTop = Convert(top, round);
            bboxRight = Convert(w * xScale + static_cast<float>(bboxLeft), round);
            bboxBottom = Convert(h * yScale + static_cast<float>(bboxTop), round);
            // A negative scale puts the far edge before the near one. The swap must come before
            // the step inwards, which belongs to whichever edge ends up on the right: scale -1 at
            // x = 100 with 16 columns from the origin gives 100 and 84, then 84..99.
            if (bboxRight < bboxLeft) std::swap(bboxLeft, bboxRight);
            if (bboxBottom < bboxTop) std::swap(bboxTop, bboxBottom);
            bboxRight = OneIn(bboxRight);
            bboxBottom = OneIn(bboxBottom);
        } else {
            float x1 = xScale * static_cast<float>(std::min(g.bboxLeft, g.bboxRight) - g.originX);
            float x2 = static_cast<float>(std::max(g.bboxLeft, g.bboxRight) - g.originX + 1) * xScale;
            float y1 = yScale * static_cast<float>(std::min(g.bboxTop, g.bboxBottom) - g.originY);
            float y2 = static_cast<float>(std::max(g.bboxTop, g.bboxBottom) - g.originY + 1) * yScale;
            float a = angle * kCollisionPi / 180.0f;
            float c = static_cast<float>(std::cos(static_cast<double>(a)));
            float s = static_cast<float>(std::sin(static_cast<double>(a)));
            // A turned corner lies at (x + c * px + s * py, y + c * py - s * px). px and py vary
            // independently, so each extreme of the sum is the sum of the extremes, and the
            // subtracted term swaps min and max. At 90 degrees, offsets 0..16 by 0..4 around (100,
            // 100) give columns 100..103 and rows 84..99 when rounding.
            bboxLeft = Convert(x + std::min(c * x1, c * x2) + std::min(s * y1, s * y2), round);
            bboxRight = OneIn(Convert(x + std::max(c * x1, c * x2) + std::max(s * y1, s * y2), round));
            bboxTop = Convert(y + std::min(c * y1, c * y2) - std::max(s * x1, s * x2), round);
            bboxBottom = OneIn(Convert(y + std::max(c * y1, c * y2) - std::min(s * x1, s * x2), round));
        }
        // Copies the sprite's setting into the instance's flags, where the rectangle, line and
        // ellipse tests read it.
        if (g.precise) {
            instanceFlags |= INSTANCE_PRECISE_MASK;
        } else {
            instanceFlags &= ~INSTANCE_PRECISE_MASK;
        }
    }
    // Cleared before the service is called, so the service sees an instance whose box is finished.
    instanceFlags &= ~INSTANCE_BBOX_STALE;
    if (updateTree) Instance_Services()->CollisionUpdateBox(this, old);
}

namespace {

// A skeleton gives the box of its current pose, posed with the instance as
// the current skeleton owner (so the pose runs the instance's animation
// update and hands it its animation events, at its sprite's own rate); then
// a stale box is recomputed.
void RefreshBox(CInstance* instance) {
    if (ISkeletonInstance* skeleton = instance->GetSkeleton()) {
        InstanceBox box{};
        // Skeleton tests can nest through the events a pose runs, so the owner before this one is
        // put back rather than cleared.
        CInstance* outer = Instance_SkeletonOwner();
        Instance_SetSkeletonOwner(instance);
        const bool posed = skeleton->GetBoundingBox(&box, instance->imageIndex, instance->x, instance->y,
                                                    instance->xScale, instance->yScale, instance->angle);
        Instance_SetSkeletonOwner(outer);
        // A successful pose replaces the box and clears the stale flag, so the sprite's box does
        // not overwrite it below. It also marks the instance precise, whatever its sprite says. A
        // failed pose leaves box and flags as they were.
        if (posed) {
            instance->bboxLeft = box.left;
            instance->bboxTop = box.top;
            instance->bboxRight = box.right;
            instance->bboxBottom = box.bottom;
            instance->instanceFlags =
                (instance->instanceFlags & ~INSTANCE_BBOX_STALE) | INSTANCE_PRECISE_MASK;
        }
    }
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->ComputeBoundingBox(true);
}

bool Destroyed(const CInstance* instance) {
    return (instance->instanceFlags & INSTANCE_DESTROYED) != 0;
}

// Outside the box: [left, right + 1) by [top, bottom + 1) in continuous
// coordinates.
bool MissesBox(const CInstance* in, double minX, double minY, double maxX, double maxY) {
    // For a box with columns 10..19, x = 10 and x = 19.9 hit while 9.9 and 20 miss. The + 1 is
    // done in double, so an edge at the top of the integer range does not overflow.
    return minX >= static_cast<double>(in->bboxRight) + 1.0 || maxX < in->bboxLeft ||
           minY >= static_cast<double>(in->bboxBottom) + 1.0 || maxY < in->bboxTop;
}

} // namespace

// --- shape tests --------------------------------------------------------------------

bool CInstance::CollisionPoint(float px, float py, bool precise) {
    if (Destroyed(this)) return false;
    RefreshBox(this);
    if (MissesBox(this, px, py, px, py)) return false;
    ISprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    // Looks at the sprite's own precise setting, not at INSTANCE_PRECISE_MASK as the other shapes
    // do. A posed skeleton on a sprite without that setting is therefore answered by the box
    // alone.
    const SpriteGeometry& g = sprite->Geometry();
    if (g.rotatedBox && !QuadContainsPoint(px, py)) return false;
    if (!precise || !g.precise) return true;
    // The shape tests round to nearest for the masks regardless of the collision options; only
    // tests between two instances follow RoundsCoordinates.
    ImagePlacement at = PlacementOf(this, true);
    int32_t ix = Convert(px, true);
    int32_t iy = Convert(py, true);
    return skeleton != nullptr ? skeleton->PrecisePoint(at, ix, iy) : sprite->PrecisePoint(at, ix, iy);
}

bool CInstance::CollisionRectangle(float x1, float y1, float x2, float y2, bool precise) {
    if (Destroyed(this)) return false;
    RefreshBox(this);
    // The box and mask tests need sorted edges; the quad test takes the corners as given.
    float minX = std::min(x1, x2), maxX = std::max(x1, x2);
    float minY = std::min(y1, y2), maxY = std::max(y1, y2);
    if (MissesBox(this, minX, minY, maxX, maxY)) return false;
    ISprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    if (sprite->Geometry().rotatedBox && !QuadOverlapsRectangle(x1, y1, x2, y2)) return false;
    if (!precise || (instanceFlags & INSTANCE_PRECISE_MASK) == 0) return true;
    ImagePlacement at = PlacementOf(this, true);
    int32_t l = Convert(minX, true), t = Convert(minY, true), r = Convert(maxX, true),
            b = Convert(maxY, true);
    return skeleton != nullptr ? skeleton->PreciseRectangle(at, l, t, r, b)
                               : sprite->PreciseRectangle(at, l, t, r, b);
}

bool CInstance::CollisionLine(float x1, float y1, float x2, float y2, bool precise) {
    if (Destroyed(this)) return false;
    RefreshBox(this);
    if (MissesBox(this, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return false;
    ISprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    // Puts the left end first, so the clipping below moves only x1 at the left edge and x2 at the
    // right edge. The y values travel with their ends, so the line still runs the same way.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    float left = static_cast<float>(bboxLeft);
    float rightEdge = static_cast<float>(bboxRight) + 1.0f;
    // Clips to the box's columns, with the slope counted over inclusive pixels. A line (0,0) to
    // (9,19) has slope 20 / 10 = 2; with left at 4 it starts at (4, 8).
    if (left > x1) {
        y1 += (y2 - y1 + 1.0f) / (x2 - x1 + 1.0f) * (left - x1);
        x1 = left;
    }
    // Works from the start as already clipped: continuing with (4,8) to (9,19) and a right edge of
    // 7, the slope is 12 / 6 = 2 and the end becomes (7, 15).
    if (rightEdge < x2) {
        y2 += (y2 - y1 + 1.0f) / (x2 - x1 + 1.0f) * (rightEdge - x2);
        x2 = rightEdge;
    }
    float top = static_cast<float>(bboxTop);
    float bottomEdge = static_cast<float>(bboxBottom) + 1.0f;
    // Both ends now lie within the box's columns, so a line with both above or both below cannot
    // cross it. This drops slanted lines whose own bounds overlap the box. The tests after this
    // get the clipped line.
    if ((y1 < top && y2 < top) || (y1 >= bottomEdge && y2 >= bottomEdge)) return false;
    if (sprite->Geometry().rotatedBox && !QuadOverlapsLine(x1, y1, x2, y2)) return false;
    if (!precise || (instanceFlags & INSTANCE_PRECISE_MASK) == 0) return true;
    ImagePlacement at = PlacementOf(this, true);
    return skeleton != nullptr ? skeleton->PreciseLine(at, x1, y1, x2, y2)
                               : sprite->PreciseLine(at, x1, y1, x2, y2);
}

bool CInstance::CollisionEllipse(float x1, float y1, float x2, float y2, bool precise) {
    if (Destroyed(this)) return false;
    RefreshBox(this);
    float minX = std::min(x1, x2), maxX = std::max(x1, x2);
    float minY = std::min(y1, y2), maxY = std::max(y1, y2);
    if (MissesBox(this, minX, minY, maxX, maxY)) return false;
    int32_t l = Convert(minX, true), t = Convert(minY, true), r = Convert(maxX, true),
            b = Convert(maxY, true);
    // An ellipse without width or height after rounding would mean dividing by zero below, so it
    // is tested as a rectangle.
    if (l == r || t == b) return CollisionRectangle(x1, y1, x2, y2, precise);
    double cx = (static_cast<double>(l) + r) / 2.0;
    double cy = (static_cast<double>(t) + b) / 2.0;
    // If the centre shares a column or row range with the box, overlapping bounds are enough.
    // Diagonally off the box, the nearest point is a corner, so one must lie inside. For an
    // ellipse 0..100 both ways and a box from (95, 95), the corner gives 0.81 + 0.81 = 1.62, a
    // miss.
    bool centreOutsideX = cx < bboxLeft || cx > bboxRight;
    bool centreOutsideY = cy < bboxTop || cy > bboxBottom;
    if (centreOutsideX && centreOutsideY && !Rect_PointInEllipse(l, t, r, b, bboxLeft, bboxTop) &&
        !Rect_PointInEllipse(l, t, r, b, bboxLeft, bboxBottom) &&
        !Rect_PointInEllipse(l, t, r, b, bboxRight, bboxTop) &&
        !Rect_PointInEllipse(l, t, r, b, bboxRight, bboxBottom)) {
        return false;
    }
    ISprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    if (sprite->Geometry().rotatedBox && !QuadOverlapsEllipse(x1, y1, x2, y2)) return false;
    if (!precise || (instanceFlags & INSTANCE_PRECISE_MASK) == 0) return true;
    ImagePlacement at = PlacementOf(this, true);
    return skeleton != nullptr ? skeleton->PreciseEllipse(at, l, t, r, b)
                               : sprite->PreciseEllipse(at, l, t, r, b);
}

bool CInstance::CollisionInstance(CInstance* other, bool precise) {
    ProfileMark mark(Profiler::Collision_Instance);
    if (other == this || other == nullptr || Destroyed(this) || Destroyed(other)) return false;
    // A state its sprite no longer has goes first (GetSkeleton).
    bool selfSkeleton = skeleton != nullptr && maskIndex < 0 && GetSkeleton() != nullptr;
    bool otherSkeleton =
        other->skeleton != nullptr && other->maskIndex < 0 && other->GetSkeleton() != nullptr;
    // The instance with the skeleton always goes first, since CollisionSkeleton runs the precise
    // test on self's skeleton.
    if (selfSkeleton) return CollisionSkeleton(this, other, precise);
    if (otherSkeleton) return CollisionSkeleton(other, this, precise);

    // No pose is taken on this path, so only stale boxes are recomputed.
    if ((instanceFlags & INSTANCE_BBOX_STALE) != 0) ComputeBoundingBox(true);
    if ((other->instanceFlags & INSTANCE_BBOX_STALE) != 0) other->ComputeBoundingBox(true);
    // Edges are inclusive: 0..9 and 10..19 are apart, while 0..9 and 9..19 share a column. The
    // 64-bit sum keeps the + 1 from overflowing.
    if (!(other->bboxLeft < static_cast<int64_t>(bboxRight) + 1 && other->bboxRight >= bboxLeft &&
          other->bboxTop < static_cast<int64_t>(bboxBottom) + 1 && other->bboxBottom >= bboxTop)) {
        return false;
    }
    ISprite* mine = MaskSprite();
    ISprite* theirs = other->MaskSprite();
    if (!HasFrames(mine) || !HasFrames(theirs)) return false;
    const SpriteGeometry& a = mine->Geometry();
    const SpriteGeometry& b = theirs->Geometry();
    // One precise sprite is enough to compare masks. The quads are then tested first even if
    // neither box is marked rotated, which spares the mask test when the turned boxes are apart.
    bool anyPrecise = precise && (a.precise || b.precise);
    if ((a.rotatedBox || b.rotatedBox || anyPrecise) && !QuadOverlapsInstance(other)) return false;
    if (!anyPrecise) return true;
    // One rounding choice serves both placements, so the masks are compared on the same grid.
    bool round = RoundsCoordinates();
    return mine->CollisionSprite(PlacementOf(this, round), theirs, PlacementOf(other, round));
}

bool CInstance::CollisionSkeleton(CInstance* self, CInstance* other, bool precise) {
    // Refreshing poses the skeletons and may run their events, so sprites and skeletons are read
    // only after both calls.
    RefreshBox(self);
    RefreshBox(other);
    if (!(other->bboxLeft < static_cast<int64_t>(self->bboxRight) + 1 && other->bboxRight >= self->bboxLeft &&
          other->bboxTop < static_cast<int64_t>(self->bboxBottom) + 1 &&
          other->bboxBottom >= self->bboxTop)) {
        return false;
    }
    ISprite* theirs = other->MaskSprite();
    // Only the other side needs a sprite with frames; self may have none, hence the null check on
    // mine.
    if (!HasFrames(theirs)) return false;
    ISprite* mine = self->MaskSprite();
    bool anyPrecise = theirs->Geometry().precise || (mine != nullptr && mine->Geometry().precise);
    // The skeleton is checked again because it may have gone during the refresh; the overlap of
    // the boxes then decides.
    if (!precise || !anyPrecise || self->skeleton == nullptr) return true;
    bool round = RoundsCoordinates();
    ImagePlacement at = PlacementOf(self, round);
    ImagePlacement otherAt = PlacementOf(other, round);
    if (other->skeleton != nullptr) return self->skeleton->CollisionSkeleton(at, other->skeleton, otherAt);
    return self->skeleton->CollisionSprite(at, theirs, otherAt);
}
