// The shape writers, the circle tables and the primitive builder (see
// Graphics_Shapes.h). Every shape asks the batch for exactly the vertices
// it writes and fills them in place.
#include "engine/Graphics/Graphics_Shapes.h"

#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Position first, then colour, with no texture coordinates. Point, line and circle writers use
// this layout.
struct ShapeVertex16 {
    float x, y, z;
    uint32_t colour;
};
// Here the texture coordinates and the colour come before the position, so the two layouts cannot
// be cast into one another.
struct ShapeVertex24 {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// The sizes 16 and 24 are also passed as plain numbers to VertexBuilder_AllocVerts. A changed or
// padded struct must fail here rather than shift the vertices in the batch.
static_assert(sizeof(ShapeVertex16) == 16 && sizeof(ShapeVertex24) == 24, "vertex layouts");

// The fixed offset that puts a shape's edges on pixel centres.
constexpr float kShapeOffset = 1.0f;
// Sizes the builder's fixed array, and the adding functions compare against it before they write.
constexpr int32_t kPrimitiveMaxVertices = 1001;

// Points of the unit circle, shared by the ellipses and the rounded rectangles. Entry n lies on
// entry 0 again, up to rounding, so loops may read entry i + 1 without wrapping. The largest
// precision, 64, fills 65 of the 66 places.
struct CircleTables {
    int32_t precision = 0;
    float cosTable[66] = {};
    float sinTable[66] = {};

    // Does not check n: a zero would divide by zero and a value above 65 would write past the
    // tables, so callers limit it first.
    void Build(int32_t n) {
        precision = n;
        const float pi = 3.14159265358979f;
        for (int32_t i = 0; i <= n; ++i) {
            // With n = 24 the step is 15 degrees, and entry 6 is 12 pi / 24, a quarter turn.
            const float angle = static_cast<float>(2 * i) * pi / static_cast<float>(n);
            cosTable[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
            sinTable[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
        }
    }
    // Fills the tables during static initialisation, so the precision is not zero even before
    // Draw_InitCircleTables has run.
    CircleTables() { Build(24); }
};
CircleTables g_circle;

// State kept from Draw_PrimitiveBegin to Draw_PrimitiveEnd. The page entry and the texture size
// matter only for textured vertices, and the size is refreshed only when an entry is set.
struct PrimitiveBuilder {
    int32_t kind = 0;
    int64_t handle = -1;
    int32_t texture = -1;
    TPageEntry* entry = nullptr;
    float textureWidth = 1.0f, textureHeight = 1.0f;
    int32_t count = 0;
    ShapeVertex24 vertices[kPrimitiveMaxVertices];
};
// There is one builder for the whole program, so a new begin drops the vertices gathered so far.
// The end leaves the count as it is, and it can still be read afterwards.
PrimitiveBuilder g_primitive;

GRTexture* ShapeWhite() {
    return Texture_GetTexture(GR_GetWhiteTexture());
}

// Reserves n vertices in the batch, and the caller must write every one of them, since the whole
// reservation belongs to the shape.
ShapeVertex16* Alloc16(int kind, int n) {
    return static_cast<ShapeVertex16*>(VertexBuilder_AllocVerts(kind, ShapeWhite(), 16, n));
}
ShapeVertex24* Alloc24(int kind, int n) {
    return static_cast<ShapeVertex24*>(VertexBuilder_AllocVerts(kind, ShapeWhite(), 24, n));
}

// The batch memory may be unaligned for the struct; write through memcpy.
void ShapePut16(ShapeVertex16* at, float x, float y, uint32_t colour) {
    const ShapeVertex16 v{x, y, GR_GetDrawDepth(), colour};
    std::memcpy(static_cast<void*>(at), &v, sizeof v);
}
// Texture coordinates default to 0, which suits the white texture the shapes are drawn with.
void ShapePut24(ShapeVertex24* at, float x, float y, uint32_t colour, float u = 0.0f, float tv = 0.0f) {
    const ShapeVertex24 v{u, tv, colour, x, y, GR_GetDrawDepth()};
    std::memcpy(static_cast<void*>(at), &v, sizeof v);
}

// Puts the current draw alpha into a colour given by the caller, so an alpha byte already in that
// argument does not count.
uint32_t WithDrawAlpha(uint32_t colour) {
    return Colour_WithAlphaByte(colour, Draw_GetAlphaByte());
}

// A right or bottom edge on a whole number moves by a hundredth so that
// the edge pixel is covered.
float NudgeWhole(float v) {
    // For example 20 becomes 20.01, while 20.5 is returned unchanged.
    return v == std::floor(v) ? v + 0.01f : v;
}

// Draws the ellipse inscribed in the box. The corners may come in either order, because the centre
// is their average and the radii use absolute differences. The fixed offset is added here, so
// callers pass plain coordinates.
void EllipseWorker(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline) {
    const float a = x1 + kShapeOffset, b = x2 + kShapeOffset, c = y1 + kShapeOffset, d = y2 + kShapeOffset;
    const float cx = (a + b) / 2.0f, rx = std::fabs(a - b) / 2.0f;
    const float cy = (c + d) / 2.0f, ry = std::fabs(c - d) / 2.0f;
    const int32_t n = g_circle.precision;
    if (outline) {
        // One vertex more than the precision: table entry n brings the strip back to its start. A
        // precision of 24 gives 25 vertices.
        ShapeVertex16* v = Alloc16(pr_linestrip, n + 1);
        for (int32_t i = 0; i <= n; ++i)
            ShapePut16(v + i, g_circle.cosTable[i] * rx + cx, g_circle.sinTable[i] * ry + cy, edge);
        return;
    }
    // The filled form is a list of separate slices, each made of the centre and two neighbouring
    // rim points. A precision of 24 takes 72 vertices.
    ShapeVertex16* v = Alloc16(pr_trianglelist, 3 * n);
    for (int32_t i = 0; i < n; ++i) {
        ShapePut16(v + 3 * i, cx, cy, centre);
        ShapePut16(v + 3 * i + 1, g_circle.cosTable[i] * rx + cx, g_circle.sinTable[i] * ry + cy, edge);
        ShapePut16(v + 3 * i + 2, g_circle.cosTable[i + 1] * rx + cx, g_circle.sinTable[i + 1] * ry + cy, edge);
    }
}

// Joins four quarter arcs into one rim, and the straight sides are simply the gaps between the
// arcs. Callers sort the edges first, so left is not greater than right and top not greater than
// bottom.
void RoundRectWorker(float left, float top, float right, float bottom, float rx, float ry, uint32_t centre,
                     uint32_t edge, bool outline) {
    const float L = left + kShapeOffset, T = top + kShapeOffset, R = right + kShapeOffset, B = bottom + kShapeOffset;
    const float W = std::fabs(R - L), H = std::fabs(B - T);
    // The values rx and ry are full corner diameters, halved further down, and are limited to the
    // size of the rectangle. At width 100 an rx of 20 gives a radius of 10, and an rx of 200 is
    // cut to 100, which leaves no straight part.
    const float ax = std::min(W, rx), ay = std::min(H, ry);
    const float cx = (L + R) / 2.0f, cy = (T + B) / 2.0f;
    // Distance from the middle of the rectangle to the middle of a corner arc: width 100 and ax 20
    // give 50 - 10 = 40.
    const float dx = W / 2.0f - ax / 2.0f, dy = H / 2.0f - ay / 2.0f;
    // The precision is a multiple of 4, so the quarter is exact and the arcs begin on table
    // entries 0, q, 2q and 3q.
    const int32_t n = g_circle.precision, q = n / 4;
    // Four arcs of q + 1 points make n + 4 vertices. One more closes the rim and one sits in front
    // of it, so a precision of 24 needs 30.
    ShapeVertex24* v = Alloc24(outline ? pr_linestrip : pr_trianglefan, n + 6);
    ShapeVertex24* rim = v + 1;
    int32_t k = 0;
    // The counter k runs on from one call to the next, so the order of the four calls is the order
    // of the rim: bottom right, bottom left, top left, top right.
    auto corner = [&](int32_t from, int32_t to, float sx, float sy) {
        for (int32_t i = from; i <= to; ++i)
            ShapePut24(rim + k++, g_circle.cosTable[i] * ax / 2.0f + cx + sx, g_circle.sinTable[i] * ay / 2.0f + cy + sy,
                  edge);
    };
    corner(0, q, dx, dy);
    corner(q, n / 2, -dx, dy);
    corner(n / 2, 3 * q, -dx, -dy);
    corner(3 * q, n, dx, -dy);
    // Repeats the first rim vertex to close the shape after the fourth arc.
    std::memcpy(static_cast<void*>(rim + k), rim, sizeof(ShapeVertex24));
    // Slot 0 is the fan's centre when filled. An outline has no centre, so the slot repeats the
    // first rim point, which adds a segment of no length and keeps the vertex count the same.
    if (outline)
        std::memcpy(static_cast<void*>(v), rim, sizeof(ShapeVertex24));
    else
        ShapePut24(v, cx, cy, centre);
}

} // namespace

// --- points and lines ------------------------------------------------------------------

void Draw_Point(float x, float y) {
    Draw_PointColour(x, y, Draw_GetPackedColour());
}
void Draw_PointColour(float x, float y, uint32_t c) {
    ShapePut16(Alloc16(pr_pointlist, 1), x + kShapeOffset, y + kShapeOffset, WithDrawAlpha(c));
}
void Draw_Line(float x1, float y1, float x2, float y2) {
    const uint32_t c = Draw_GetPackedColour();
    Draw_LineColour(x1, y1, x2, y2, c, c);
}
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2) {
    ShapeVertex16* v = Alloc16(pr_linelist, 2);
    ShapePut16(v, x1 + kShapeOffset, y1 + kShapeOffset, WithDrawAlpha(c1));
    ShapePut16(v + 1, x2 + kShapeOffset, y2 + kShapeOffset, WithDrawAlpha(c2));
}
// Uses the points as given, without the fixed offset that the other line functions add.
void Draw_LineStrip(const float* xy, int32_t points) {
    if (points < 2) return;
    const uint32_t c = WithDrawAlpha(Draw_GetPackedColour());
    ShapeVertex16* v = Alloc16(pr_linestrip, points);
    for (int32_t i = 0; i < points; ++i)
        ShapePut16(v + i, xy[2 * i], xy[2 * i + 1], c);
}
void Draw_LineWidth(float x1, float y1, float x2, float y2, float w) {
    const uint32_t c = Draw_GetPackedColour();
    Draw_LineWidthColour(x1, y1, x2, y2, w, c, c);
}
// Builds a four-cornered band around the line by stepping half the width to both sides, at right
// angles to its direction.
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float w, uint32_t c1, uint32_t c2) {
    const float len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // A line without length has no direction to be perpendicular to and would divide by zero.
    // Written this way, the test also turns away NaN.
    if (!(len > 0.0f)) return;
    // From (0, 0) to (10, 0) with width 4, h is 2, px is 0 and py is 2, so with the offset the
    // band covers x 1 to 11 and y -1 to 3.
    const float h = w / 2.0f, px = (y2 - y1) * h / len, py = (x2 - x1) * h / len;
    const float o = kShapeOffset;
    c1 = WithDrawAlpha(c1), c2 = WithDrawAlpha(c2);
    ShapeVertex16* v = Alloc16(pr_trianglefan, 4);
    // The corners go round the band in order; a crossed order would fold the fan over itself.
    ShapePut16(v, x1 + o - px, y1 + o + py, c1);
    ShapePut16(v + 1, x2 + o - px, y2 + o + py, c2);
    ShapePut16(v + 2, x2 + o + px, y2 + o - py, c2);
    ShapePut16(v + 3, x1 + o + px, y1 + o - py, c1);
}

// --- rectangles ----------------------------------------------------------------------------

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline) {
    // Sorting comes first because the filled form widens the right and bottom edges only.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t c = Draw_GetPackedColour();
    const float o = kShapeOffset;
    if (outline) {
        const float pts[5][2] = {{x1 + o, y1 + o}, {x2 + o, y1 + o}, {x2 + o, y2 + o}, {x1 + o, y2 + o}, {x1 + o, y1 + o}};
        ShapeVertex24* v = Alloc24(pr_linestrip, 5);
        for (int i = 0; i < 5; ++i)
            ShapePut24(v + i, pts[i][0], pts[i][1], c);
        // The strip leaves a corner pixel out depending on the rasteriser's
        // last-pixel rule; points light all four.
        ShapeVertex24* p = Alloc24(pr_pointlist, 4);
        // Takes the first four points; the fifth merely closed the strip.
        for (int i = 0; i < 4; ++i)
            ShapePut24(p + i, pts[i][0], pts[i][1], c);
        return;
    }
    // The left and top edges stay put while the right and bottom move out by one, so 10 to 20
    // covers 10 to 21 and the end pixel is included.
    const float pts[6][2] = {{x1, y1}, {x2 + o, y1}, {x2 + o, y2 + o}, {x2 + o, y2 + o}, {x1, y2 + o}, {x1, y1}};
    ShapeVertex24* v = Alloc24(pr_trianglelist, 6);
    for (int i = 0; i < 6; ++i)
        ShapePut24(v + i, pts[i][0], pts[i][1], c);
}

// The colours run clockwise from the top left and belong to the sorted corners, not to the order
// in which the coordinates were passed.
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                          uint32_t c4, bool outline) {
    const float X2 = x2 + kShapeOffset, Y2 = y2 + kShapeOffset;
    // With x1 = 10 and x2 = 20 the shifted edge is 21, which is whole and becomes 21.01.
    const float left = std::min(x1, X2), right = NudgeWhole(std::max(x1, X2));
    const float top = std::min(y1, Y2), bottom = NudgeWhole(std::max(y1, Y2));
    c1 = WithDrawAlpha(c1), c2 = WithDrawAlpha(c2), c3 = WithDrawAlpha(c3), c4 = WithDrawAlpha(c4);
    // The fifth vertex repeats the first. It closes the outline, and in the fan it adds only a
    // triangle without area.
    ShapeVertex24* v = Alloc24(outline ? pr_linestrip : pr_trianglefan, 5);
    ShapePut24(v, left, top, c1);
    ShapePut24(v + 1, right, top, c2);
    ShapePut24(v + 2, right, bottom, c3);
    ShapePut24(v + 3, left, bottom, c4);
    ShapePut24(v + 4, left, top, c1);
}

void Draw_RoundRect(float x1, float y1, float x2, float y2, float rx, float ry, bool outline) {
    const uint32_t c = Draw_GetPackedColour();
    RoundRectWorker(std::min(x1, x2), std::min(y1, y2), NudgeWhole(std::max(x1, x2)), NudgeWhole(std::max(y1, y2)),
                    rx, ry, c, c, outline);
}
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t c1, uint32_t c2,
                          bool outline) {
    RoundRectWorker(std::min(x1, x2), std::min(y1, y2), NudgeWhole(std::max(x1, x2)), NudgeWhole(std::max(y1, y2)),
                    rx, ry, WithDrawAlpha(c1), WithDrawAlpha(c2), outline);
}

// --- triangles, circles, ellipses --------------------------------------------------------

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    const uint32_t c = Draw_GetPackedColour();
    const float o = kShapeOffset;
    // The outline needs a fourth vertex to return to the first corner.
    ShapeVertex24* v = Alloc24(outline ? pr_linestrip : pr_trianglelist, outline ? 4 : 3);
    ShapePut24(v, x1 + o, y1 + o, c);
    ShapePut24(v + 1, x2 + o, y2 + o, c);
    ShapePut24(v + 2, x3 + o, y3 + o, c);
    if (outline) ShapePut24(v + 3, x1 + o, y1 + o, c);
}
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                         uint32_t c3, bool outline) {
    c1 = WithDrawAlpha(c1), c2 = WithDrawAlpha(c2), c3 = WithDrawAlpha(c3);
    const float o = kShapeOffset;
    ShapeVertex24* v = Alloc24(outline ? pr_linestrip : pr_trianglelist, outline ? 4 : 3);
    ShapePut24(v, x1 + o, y1 + o, c1);
    ShapePut24(v + 1, x2 + o, y2 + o, c2);
    ShapePut24(v + 2, x3 + o, y3 + o, c3);
    if (outline) ShapePut24(v + 3, x1 + o, y1 + o, c1);
}

void Draw_Circle(float x, float y, float r, bool outline) {
    const uint32_t c = Draw_GetPackedColour();
    // Passes the enclosing box on without an offset, since EllipseWorker adds it.
    EllipseWorker(x - r, y - r, x + r, y + r, c, c, outline);
}
// The first colour is for the centre and the second for the rim; an outline uses the second alone.
void Draw_CircleColour(float x, float y, float r, uint32_t c1, uint32_t c2, bool outline) {
    EllipseWorker(x - r, y - r, x + r, y + r, WithDrawAlpha(c1), WithDrawAlpha(c2), outline);
}
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
    const uint32_t c = Draw_GetPackedColour();
    EllipseWorker(x1, y1, x2, y2, c, c, outline);
}
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, bool outline) {
    EllipseWorker(x1, y1, x2, y2, WithDrawAlpha(c1), WithDrawAlpha(c2), outline);
}

// --- arrows, buttons, health bars ----------------------------------------------------------

void Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
    const float len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Without a length there is no direction for the head, so neither shaft nor head is drawn.
    if (!(len > 0.0f)) return;
    const uint32_t c = Draw_GetPackedColour();
    const float o = kShapeOffset;
    ShapeVertex16* shaft = Alloc16(pr_linelist, 2);
    ShapePut16(shaft, x1 + o, y1 + o, c);
    ShapePut16(shaft + 1, x2 + o, y2 + o, c);
    // Keeps the head from being longer than the shaft.
    const float s = std::min(len, size);
    // The vector (a, b) leads from the base of the head to the tip, and a third of it turned
    // sideways gives the half width. From (0, 0) to (30, 0) with size 9, the head has corners (22,
    // 4), (31, 1) and (22, -2), offset included.
    const float a = (x2 - x1) * s / len, b = (y2 - y1) * s / len;
    ShapeVertex24* head = Alloc24(pr_trianglelist, 3);
    ShapePut24(head, x2 - a - b / 3.0f + o, y2 - b + a / 3.0f + o, c);
    ShapePut24(head + 1, x2 + o, y2 + o, c);
    ShapePut24(head + 2, x2 - a + b / 3.0f + o, y2 - b - a / 3.0f + o, c);
}

// Two triangles split the area along the diagonal from bottom left to top right. The face, in the
// draw colour, must come last: it covers their middle and leaves the two-tone rim.
void Draw_Button(float x1, float y1, float x2, float y2, bool up) {
    // A pressed button swaps the two tones, so the rim looks sunk.
    const uint32_t light = up ? 0xFFFFFFu : 0x808080u, dark = up ? 0x808080u : 0xFFFFFFu;
    Draw_TriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
    Draw_TriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    Draw_Rectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder) {
    if (showBack) {
        Draw_RectangleColour(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // A NaN passes through the clamp and is stopped by the next test.
    amount = std::clamp(amount, 0.0f, 100.0f);
    // An empty bar still shows the background and its border, which are already in the batch.
    if (!(amount > 0.0f)) return;
    const float f = amount / 100.0f;
    // The direction picks the edge that stays fixed: right for 1, top for 2, bottom for 3 and left
    // otherwise. For x from 0 to 200 and an amount of 25, the default ends the bar at 50 and
    // direction 1 starts it at 150.
    switch (direction) {
    case 1: x1 = x2 - (x2 - x1) * f; break;
    case 2: y2 = y1 + (y2 - y1) * f; break;
    case 3: y1 = y2 - (y2 - y1) * f; break;
    default: x2 = x1 + (x2 - x1) * f; break;
    }
    // The colour is mixed in two halves that meet at the middle colour. An amount of 25 mixes
    // minimum and middle with factor 0.5, 75 mixes middle and maximum with 0.5, and exactly 50
    // uses the lower half with factor 1.
    const auto mid = static_cast<int32_t>(midColour);
    const uint32_t bar = static_cast<uint32_t>(
        amount > 50.0f ? Colour_Merge(mid, static_cast<int32_t>(maxColour), (amount - 50.0f) / 50.0f)
                       : Colour_Merge(static_cast<int32_t>(minColour), mid, amount / 50.0f));
    Draw_RectangleColour(x1, y1, x2, y2, bar, bar, bar, bar, false);
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

void Draw_Clear(uint32_t packedColour) {
    // Shapes still waiting in the batch must go out first, or they would land on top of the
    // cleared picture.
    VertexBuilder_Flush();
    GR_D3D_Clear(packedColour, 1.0f, 7);
}

// --- circle tables ------------------------------------------------------------------------------

void Draw_InitCircleTables() {
    Draw_SetCirclePrecision(24);
}

void Draw_SetCirclePrecision(int32_t n) {
    // Limits first and rounds down to a multiple of 4 afterwards: 3 becomes 4, 30 becomes 28 and
    // 70 becomes 64. Both limits are multiples of 4, so rounding cannot leave the range.
    n = std::clamp(n, 4, 64);
    g_circle.Build(n - n % 4);
}

int32_t Draw_GetCirclePrecision() {
    return g_circle.precision;
}
float Draw_CircleCos(int32_t i) {
    // Entry n is valid as well. Entries beyond it may be left over from a higher precision, so
    // they read as 0.
    return i >= 0 && i <= g_circle.precision ? g_circle.cosTable[i] : 0.0f;
}
float Draw_CircleSin(int32_t i) {
    return i >= 0 && i <= g_circle.precision ? g_circle.sinTable[i] : 0.0f;
}

// --- the primitive builder -----------------------------------------------------------------------

void Draw_PrimitiveBegin(int32_t kind, int64_t handle) {
    PrimitiveBuilder& p = g_primitive;
    // Everything is reset before the handle is looked at, so a refused handle leaves an empty,
    // untextured builder.
    p.count = 0;
    p.kind = kind;
    p.handle = handle;
    p.entry = nullptr;
    p.texture = -1;
    if (handle == -1) return;
    // An existing texture index is tried first. It leaves the entry null, so texture coordinates
    // then pass through unchanged.
    if (Texture_Exists(handle)) {
        p.texture = static_cast<int32_t>(handle);
        return;
    }
    // A page entry is named by its handle, never by an address: a value
    // that names no entry is refused like one that names no texture.
    TPageEntry* e = handle > 16384 ? TPE_FromHandle(handle) : nullptr;
    if (e == nullptr) {
        VM_Error("Illegal texture supplied.");
        return;
    }
    p.entry = e;
    p.texture = e->texture;
    const TextureEntry* t = Texture_GetEntry(e->texture);
    // A missing or empty texture counts as size 1, which keeps the later division from dividing by
    // zero.
    p.textureWidth = t != nullptr && t->width > 0 ? static_cast<float>(t->width) : 1.0f;
    p.textureHeight = t != nullptr && t->height > 0 ? static_cast<float>(t->height) : 1.0f;
}

namespace {

void PrimitiveAdd(float x, float y, float u, float v, uint32_t colour) {
    PrimitiveBuilder& p = g_primitive;
    if (p.count >= kPrimitiveMaxVertices) return;
    if (p.entry != nullptr) {
        // Maps 0 to 1 across the entry onto its part of the texture page. With x 64, targetWidth
        // 32 and a page 256 wide, u = 0.5 becomes (16 + 64) / 256 = 0.3125.
        u = (static_cast<float>(p.entry->targetWidth) * u + static_cast<float>(p.entry->x)) / p.textureWidth;
        v = (static_cast<float>(p.entry->targetHeight) * v + static_cast<float>(p.entry->y)) / p.textureHeight;
    }
    p.vertices[p.count++] = ShapeVertex24{u, v, colour, x, y, GR_GetDrawDepth()};
}

} // namespace

void Draw_Vertex(float x, float y) {
    PrimitiveBuilder& p = g_primitive;
    if (p.count >= kPrimitiveMaxVertices) return;
    // The drawing depth is taken when the vertex is added, so a depth change between two vertices
    // shows in the primitive.
    p.vertices[p.count++] = ShapeVertex24{0.0f, 0.0f, Draw_GetPackedColour(), x, y, GR_GetDrawDepth()};
}
void Draw_VertexColour(float x, float y, uint32_t c, float alpha) {
    PrimitiveBuilder& p = g_primitive;
    if (p.count >= kPrimitiveMaxVertices) return;
    // The alpha argument takes the place of the draw alpha here.
    p.vertices[p.count++] =
        ShapeVertex24{0.0f, 0.0f, Colour_WithAlphaByte(c, Colour_AlphaToByte(alpha)), x, y, GR_GetDrawDepth()};
}
void Draw_VertexTexture(float x, float y, float u, float v) {
    PrimitiveAdd(x, y, u, v, Draw_GetPackedColour());
}
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t c, float alpha) {
    PrimitiveAdd(x, y, u, v, Colour_WithAlphaByte(c, Colour_AlphaToByte(alpha)));
}

void Draw_PrimitiveEnd() {
    const PrimitiveBuilder& p = g_primitive;
    // Counts the complete primitives, only to decide whether there is anything to draw. A strip of
    // one vertex gives 0 and a triangle list of five gives 1.
    int32_t whole = 0;
    switch (p.kind) {
    case pr_pointlist: whole = p.count; break;
    case pr_linelist: whole = p.count / 2; break;
    case pr_linestrip: whole = p.count - 1; break;
    case pr_trianglelist: whole = p.count / 3; break;
    case pr_trianglestrip:
    case pr_trianglefan: whole = p.count - 2; break;
    default: return;
    }
    if (whole <= 0) return;
    // Without a texture the batch samples the white texel: an unbound
    // texture would read as transparent black on this device.
    GRTexture* texture = Texture_Exists(p.texture) ? Texture_GetTexture(p.texture) : ShapeWhite();
    void* out = VertexBuilder_AllocVerts(p.kind, texture, 24, p.count);
    // One block copy is enough because the builder stores its vertices in the batch's own 24-byte
    // layout.
    std::memcpy(out, p.vertices, sizeof(ShapeVertex24) * static_cast<size_t>(p.count));
}

int32_t Draw_PrimitiveVertexCount() {
    return g_primitive.count;
}
