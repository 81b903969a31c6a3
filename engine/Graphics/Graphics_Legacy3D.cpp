// Legacy 3-D drawing: the staging area, the solids and their built-ins.
#include "engine/Graphics/Graphics_Legacy3D.h"

#include <cmath>
#include <cstring>

#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/GraphicsRecorder.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

namespace {

// The one staging area behind all drawing here; a primitive must be finished before the next
// begins. Legacy3DAdd advances count, while the block writer advances cursor. The texture sizes
// have meaning only while entry is set.
struct Legacy3DStaging {
    int32_t kind = 0;
    int32_t textureKey = -1;
    const TPageEntry* entry = nullptr;
    float textureWidth = 1.0f, textureHeight = 1.0f;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t cursor = 0;
    Vertex3D vertices[kGR3DStagingVertices];
};
Legacy3DStaging g_legacy3D;

// The number of staged vertices at which Legacy3DAdd submits the batch and goes on. No value may
// exceed the length of the vertices array, as Legacy3DAdd checks nothing else.
int32_t Legacy3DCapacity(int32_t kind) {
    switch (kind) {
    case pr_pointlist:
    case pr_linelist:
    case pr_linestrip:
    case pr_trianglestrip:
    case pr_trianglefan: return 1000;
    // 999 is 333 triangles. At 1000 a full area would cut a triangle in two, and nothing is
    // carried over for lists.
    case pr_trianglelist: return 999; // whole triangles only
    // With no capacity each new vertex first clears the area, so an unknown kind holds one vertex
    // at most and nothing is drawn.
    default: return 0;
    }
}

// Turns coordinates within a page entry into coordinates within its whole texture. For an entry at
// x 64, 32 wide, on a texture 256 wide, u 0 becomes 64 / 256 = 0.25 and u 1 becomes 96 / 256 =
// 0.375. Without an entry they pass unchanged.
void Legacy3DMapUV(float& u, float& v) {
    const Legacy3DStaging& s = g_legacy3D;
    if (s.entry == nullptr) return;
    u = (static_cast<float>(s.entry->targetWidth) * u + static_cast<float>(s.entry->x)) / s.textureWidth;
    v = (static_cast<float>(s.entry->targetHeight) * v + static_cast<float>(s.entry->y)) / s.textureHeight;
}

// The draw colour with bit 0 clear marks a vertex that follows the draw
// colour; an own colour carries bit 0 set.
uint32_t Legacy3DDrawColour() {
    return Draw_GetPackedColour() & ~1u;
}
// The alpha byte comes from the alpha argument alone; whatever the colour had in its top byte is
// replaced.
uint32_t Legacy3DOwnColour(uint32_t colour, float alpha) {
    return Colour_WithAlphaByte(colour | 1u, Colour_AlphaToByte(alpha));
}

void Legacy3DFlushFull();

// All single-vertex calls end here. The area is emptied only when another vertex arrives, so a
// primitive that fills it exactly is not split. Texture coordinates are mapped once, on entry;
// vertices carried over by a flush are already mapped and must not pass through here again.
void Legacy3DAdd(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v) {
    Legacy3DStaging& s = g_legacy3D;
    if (s.count >= s.capacity) Legacy3DFlushFull();
    Legacy3DMapUV(u, v);
    s.vertices[s.count++] = Vertex3D{x, y, z, nx, ny, nz, colour, u, v};
}

// Submits the full area and restarts it with the vertices the next part needs to join on without a
// gap. Points, separate lines and separate triangles need none, because their capacities hold
// whole primitives.
void Legacy3DFlushFull() {
    Legacy3DStaging& s = g_legacy3D;
    const int32_t n = s.count;
    Vertex3D keep[2] = {};
    // keep[1] is the last vertex; keep[0] is the one before it for a strip, or the centre for a
    // fan.
    if (n >= 1) keep[1] = s.vertices[n - 1];
    if (s.kind == pr_trianglestrip && n >= 2) keep[0] = s.vertices[n - 2];
    if (s.kind == pr_trianglefan && n >= 1) keep[0] = s.vertices[0];
    GR3D_PrimitiveEnd();
    // GR3D_PrimitiveEnd leaves the count alone, so it is cleared here.
    s.count = 0;
    if (n < 1) return;
    switch (s.kind) {
    case pr_linestrip:
        s.vertices[0] = keep[1];
        s.count = 1;
        break;
    case pr_trianglestrip:
        if (n < 2) break;
        // Winding alternates along a strip. After 1000 vertices the next triangle has index 998,
        // which is even, and it becomes triangle 0 of the new part, so the last two vertices are
        // enough.
        if (n % 2 == 0) {
            s.vertices[0] = keep[0], s.vertices[1] = keep[1];
            s.count = 2;
        } else {
            // The repeated vertex keeps the winding of the triangles after it.
            s.vertices[0] = keep[0], s.vertices[1] = keep[0], s.vertices[2] = keep[1];
            s.count = 3;
        }
        break;
    case pr_trianglefan:
        // Every fan triangle needs the centre, and the next one also shares the last rim vertex.
        s.vertices[0] = keep[0], s.vertices[1] = keep[1];
        s.count = 2;
        break;
    default: break;
    }
}

// The block's writer: no capacity test, the block fits a fresh area.
void Legacy3DPut(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Legacy3DStaging& s = g_legacy3D;
    if (s.cursor >= kGR3DStagingVertices) return;
    Legacy3DMapUV(u, v);
    s.vertices[s.cursor++] = Vertex3D{x, y, z, nx, ny, nz, Legacy3DDrawColour(), u, v};
}

// Every solid is drawn between two batch flushes with texture repeat on, so
// that repeats above 1 tile the texture; the flag comes back on every path.
class Legacy3DSolidFrame {
public:
    Legacy3DSolidFrame() : m_repeat(GPU_GetTexRepeat()) {
        // Geometry already batched must go out before the repeat setting changes, or it would be
        // drawn with this solid's setting.
        VertexBuilder_Flush();
        GPU_SetTexRepeat(true);
    }
    ~Legacy3DSolidFrame() {
        // The solid's own vertices may still sit in the batch, so they are flushed while repeat is
        // on and only then is the old setting restored. This also runs on the early returns of the
        // wall and the floor.
        VertexBuilder_Flush();
        GPU_SetTexRepeat(m_repeat);
    }
    // A copy would flush and restore a second time when destroyed.
    Legacy3DSolidFrame(const Legacy3DSolidFrame&) = delete;
    Legacy3DSolidFrame& operator=(const Legacy3DSolidFrame&) = delete;

private:
    bool m_repeat;
};

constexpr int32_t kLegacy3DMaxSteps = 128;

// The points of an ellipse inscribed in the rectangle from (x1, y1) to (x2, y2). For 0 to 10 both
// ways with 4 steps, centre and radii are 5: point 0 is (10, 5) and point 1 is (5, 10), apart from
// rounding. Swapped corners make a radius negative, which mirrors the order of the points.
struct Legacy3DRing {
    int32_t steps = 0;
    // One entry more than there are steps: the last point lies on the first again but carries the
    // far end of the texture, so the seam closes without u jumping back.
    float cosTable[kLegacy3DMaxSteps + 1] = {};
    float sinTable[kLegacy3DMaxSteps + 1] = {};
    float cx = 0, cy = 0, rx = 0, ry = 0;

    Legacy3DRing(int32_t requested, float x1, float y1, float x2, float y2) {
        // At least 3 steps enclose an area, and at most 128 fit the tables.
        steps = requested < 3 ? 3 : requested > kLegacy3DMaxSteps ? kLegacy3DMaxSteps : requested;
        for (int32_t i = 0; i <= steps; ++i) {
            const float angle = static_cast<float>(2 * i) * kPi / static_cast<float>(steps);
            cosTable[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
            sinTable[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
        }
        cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
        rx = (x2 - x1) * 0.5f, ry = (y2 - y1) * 0.5f;
    }
    float X(int32_t i) const { return cosTable[i] * rx + cx; }
    float Y(int32_t i) const { return sinTable[i] * ry + cy; }
    // Runs from 0 at the first point to hrepeat at the last: 4 steps with a repeat of 2 give 0,
    // 0.5, 1, 1.5 and 2.
    float U(int32_t i, float hrepeat) const { return static_cast<float>(i) * hrepeat / static_cast<float>(steps); }
};

// The base shared by the closed cylinder and cone. It walks the rim backwards, opposite to the
// cylinder's top lid, so that the two face opposite ways. All its vertices have the same texture
// coordinates, so the texture is not spread over it.
void Legacy3DBottomFan(const Legacy3DRing& ring, float z1, int64_t texture) {
    GR3D_PrimitiveBegin(pr_trianglefan, texture);
    GR3D_VertexNormalTexture(ring.cx, ring.cy, z1, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    for (int32_t i = ring.steps; i >= 0; --i)
        GR3D_VertexNormalTexture(ring.X(i), ring.Y(i), z1, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    GR3D_PrimitiveEnd();
}

} // namespace

// --- the primitive builder ------------------------------------------------------------------------

void GR3D_PrimitiveBegin(int32_t kind, int64_t texture) {
    Legacy3DStaging& s = g_legacy3D;
    s.count = 0;
    s.cursor = 0;
    s.kind = kind;
    s.textureKey = -1;
    s.entry = nullptr;
    if (Texture_Exists(texture)) {
        s.textureKey = static_cast<int32_t>(texture);
    } else if (texture != -1) {
        // Anything that is not a page entry either draws untextured: no
        // call of this interface reports an error.
        const TPageEntry* e = TPE_FromHandle(texture);
        if (e != nullptr) {
            s.entry = e;
            s.textureKey = e->texture;
            const TextureEntry* t = Texture_GetEntry(e->texture);
            // A missing texture entry or a size of 0 counts as 1, because Legacy3DMapUV divides by
            // these.
            s.textureWidth = t != nullptr && t->width > 0 ? static_cast<float>(t->width) : 1.0f;
            s.textureHeight = t != nullptr && t->height > 0 ? static_cast<float>(t->height) : 1.0f;
        }
    }
    s.capacity = Legacy3DCapacity(kind);
}

// Submits the staged vertices but does not clear them. Does nothing for an unknown kind or when no
// vertex was staged.
void GR3D_PrimitiveEnd() {
    const Legacy3DStaging& s = g_legacy3D;
    if (s.kind < pr_pointlist || s.kind > pr_trianglefan || s.count <= 0) return;
    // While a recorder is active the vertices go to it instead of the batch, so nothing is added
    // to the batch now.
    if (RecorderNode* node = Recorder_Active()) {
        node->Record(s.kind, s.count, s.vertices);
        return;
    }
    // Without a texture (-1) the batch has none; its stage samples white.
    GRTexture* texture = Texture_GetTexture(s.textureKey);
    void* out = VertexBuilder_AllocVerts(s.kind, texture, sizeof(Vertex3D), s.count);
    // When the builder gives no room the primitive is dropped silently.
    if (out != nullptr) std::memcpy(out, s.vertices, sizeof(Vertex3D) * static_cast<size_t>(s.count));
}

// What a vertex call does not take is 0. Texture coordinates of 0 are still mapped, so with a page
// entry they mean that entry's top-left corner.
void GR3D_Vertex(float x, float y, float z) {
    Legacy3DAdd(x, y, z, 0, 0, 0, Legacy3DDrawColour(), 0, 0);
}
void GR3D_VertexColour(float x, float y, float z, uint32_t colour, float alpha) {
    Legacy3DAdd(x, y, z, 0, 0, 0, Legacy3DOwnColour(colour, alpha), 0, 0);
}
void GR3D_VertexTexture(float x, float y, float z, float u, float v) {
    Legacy3DAdd(x, y, z, 0, 0, 0, Legacy3DDrawColour(), u, v);
}
void GR3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha) {
    Legacy3DAdd(x, y, z, 0, 0, 0, Legacy3DOwnColour(colour, alpha), u, v);
}
void GR3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz) {
    Legacy3DAdd(x, y, z, nx, ny, nz, Legacy3DDrawColour(), 0, 0);
}
void GR3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float alpha) {
    Legacy3DAdd(x, y, z, nx, ny, nz, Legacy3DOwnColour(colour, alpha), 0, 0);
}
void GR3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Legacy3DAdd(x, y, z, nx, ny, nz, Legacy3DDrawColour(), u, v);
}
void GR3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                    uint32_t colour, float alpha) {
    Legacy3DAdd(x, y, z, nx, ny, nz, Legacy3DOwnColour(colour, alpha), u, v);
}

// Counts what is in the area now, not since the primitive began: after the 1001st vertex of a line
// strip it is 2, the carried vertex and the new one.
int32_t GR3D_StagedCount() {
    return g_legacy3D.count;
}
const Vertex3D* GR3D_StagedVertices() {
    return g_legacy3D.vertices;
}

int GR3D_GetFogKind() {
    return 1;
}
int GR3D_InitHook() {
    return 0;
}

// --- the solids -----------------------------------------------------------------------------------

void GR3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v) {
    Legacy3DSolidFrame frame;
    GR3D_PrimitiveBegin(pr_trianglelist, texture);
    // z = z1 and z = z2
    Legacy3DPut(x1, y1, z1, 0, 0, -1, 0, 0);
    Legacy3DPut(x1, y2, z1, 0, 0, -1, 0, v);
    Legacy3DPut(x2, y2, z1, 0, 0, -1, h, v);
    Legacy3DPut(x2, y2, z1, 0, 0, -1, h, v);
    Legacy3DPut(x2, y1, z1, 0, 0, -1, h, 0);
    Legacy3DPut(x1, y1, z1, 0, 0, -1, 0, 0);
    // This face goes round in the opposite direction to the one at z1, so its front points the
    // other way.
    Legacy3DPut(x1, y1, z2, 0, 0, 1, 0, 0);
    Legacy3DPut(x2, y1, z2, 0, 0, 1, h, 0);
    Legacy3DPut(x2, y2, z2, 0, 0, 1, h, v);
    Legacy3DPut(x2, y2, z2, 0, 0, 1, h, v);
    Legacy3DPut(x1, y2, z2, 0, 0, 1, 0, v);
    Legacy3DPut(x1, y1, z2, 0, 0, 1, 0, 0);
    // y = y2
    Legacy3DPut(x1, y2, z1, 0, 1, 0, 0, 0);
    // On the four sides v grows from z1 to z2, and u runs from 0 to h along the horizontal edge,
    // starting again at 0 on each face.
    Legacy3DPut(x1, y2, z2, 0, 1, 0, 0, v);
    Legacy3DPut(x2, y2, z2, 0, 1, 0, h, v);
    Legacy3DPut(x2, y2, z2, 0, 1, 0, h, v);
    Legacy3DPut(x2, y2, z1, 0, 1, 0, h, 0);
    Legacy3DPut(x1, y2, z1, 0, 1, 0, 0, 0);
    // x = x2
    Legacy3DPut(x2, y2, z1, 1, 0, 0, 0, 0);
    // The sides continue round the block in one direction: here u starts at y2, where the side
    // before ended, and reaches h at y1.
    Legacy3DPut(x2, y2, z2, 1, 0, 0, 0, v);
    Legacy3DPut(x2, y1, z2, 1, 0, 0, h, v);
    Legacy3DPut(x2, y1, z2, 1, 0, 0, h, v);
    Legacy3DPut(x2, y1, z1, 1, 0, 0, h, 0);
    Legacy3DPut(x2, y2, z1, 1, 0, 0, 0, 0);
    // y = y1
    Legacy3DPut(x2, y1, z1, 0, -1, 0, 0, 0);
    Legacy3DPut(x2, y1, z2, 0, -1, 0, 0, v);
    Legacy3DPut(x1, y1, z2, 0, -1, 0, h, v);
    Legacy3DPut(x1, y1, z2, 0, -1, 0, h, v);
    Legacy3DPut(x1, y1, z1, 0, -1, 0, h, 0);
    Legacy3DPut(x2, y1, z1, 0, -1, 0, 0, 0);
    // x = x1
    Legacy3DPut(x1, y1, z1, -1, 0, 0, 0, 0);
    Legacy3DPut(x1, y1, z2, -1, 0, 0, 0, v);
    Legacy3DPut(x1, y2, z2, -1, 0, 0, h, v);
    Legacy3DPut(x1, y2, z2, -1, 0, 0, h, v);
    Legacy3DPut(x1, y2, z1, -1, 0, 0, h, 0);
    Legacy3DPut(x1, y1, z1, -1, 0, 0, 0, 0);
    // Legacy3DPut does not touch the count, and with a count of 0 the call below would draw
    // nothing.
    g_legacy3D.count += 36;
    GR3D_PrimitiveEnd();
}

// The side is one strip between the two rims, and closed adds a lid at each end. With at most 128
// steps it takes 2 x 129 = 258 vertices and a lid 130, so no part reaches the capacity of the
// staging area.
void GR3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h,
                       float v, bool closed, int32_t steps) {
    Legacy3DSolidFrame frame;
    const Legacy3DRing ring(steps, x1, y1, x2, y2);
    if (closed) {
        GR3D_PrimitiveBegin(pr_trianglefan, texture);
        GR3D_VertexNormalTexture(ring.cx, ring.cy, z2, 0, 0, 1, 0, v);
        // The whole lid has the single texture coordinate (0, v), so the texture is not spread
        // over it.
        for (int32_t i = 0; i <= ring.steps; ++i)
            GR3D_VertexNormalTexture(ring.X(i), ring.Y(i), z2, 0, 0, 1, 0, v);
        GR3D_PrimitiveEnd();
    }
    GR3D_PrimitiveBegin(pr_trianglestrip, texture);
    for (int32_t i = 0; i <= ring.steps; ++i) {
        const float u = ring.U(i, h);
        // Top and bottom vertices alternate and share u, with v at z2 and 0 at z1. The normal is
        // the direction on the unit circle, whatever the two radii are.
        GR3D_VertexNormalTexture(ring.X(i), ring.Y(i), z2, ring.cosTable[i], ring.sinTable[i], 0, u, v);
        GR3D_VertexNormalTexture(ring.X(i), ring.Y(i), z1, ring.cosTable[i], ring.sinTable[i], 0, u, 0);
    }
    GR3D_PrimitiveEnd();
    if (closed) Legacy3DBottomFan(ring, z1, texture);
}

// Built like the cylinder's side, but the upper rim shrinks to the tip at the centre of the
// rectangle. Only the base can be closed.
void GR3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v,
                   bool closed, int32_t steps) {
    Legacy3DSolidFrame frame;
    const Legacy3DRing ring(steps, x1, y1, x2, y2);
    GR3D_PrimitiveBegin(pr_trianglestrip, texture);
    for (int32_t i = 0; i <= ring.steps; ++i) {
        const float u = ring.U(i, h);
        // The tip is repeated at every step because each copy needs its own u for the texture to
        // wrap round. The strip therefore holds triangles without area between two copies of the
        // tip, which draw nothing.
        GR3D_VertexNormalTexture(ring.cx, ring.cy, z2, 0, 0, 1, u, v);
        GR3D_VertexNormalTexture(ring.X(i), ring.Y(i), z1, ring.cosTable[i], ring.sinTable[i], 0, u, 0);
    }
    GR3D_PrimitiveEnd();
    if (closed) Legacy3DBottomFan(ring, z1, texture);
}

// Stacks bands from z2 down to z1, each its own strip, so the longest has 258 vertices and none is
// split. Here v is 0 at z2 and grows towards z1, the reverse of the cylinder and the cone.
void GR3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h,
                        float v, int32_t steps) {
    Legacy3DSolidFrame frame;
    const Legacy3DRing ring(steps, x1, y1, x2, y2);
    const float cz = (z1 + z2) * 0.5f, rz = (z2 - z1) * 0.5f;
    // About half as many bands as steps, since they cover half a turn: 24 steps give 12 bands and
    // the minimum of 3 gives 2.
    const int32_t rings = (ring.steps + 1) / 2;
    const float fr = static_cast<float>(rings);
    for (int32_t j = 0; j < rings; ++j) {
        // The lower angle of one band comes from the same expression as the upper angle of the
        // next, so neighbouring bands meet on identical points and leave no crack.
        const float phi0 = static_cast<float>(j) * kPi / fr, phi1 = static_cast<float>(j + 1) * kPi / fr;
        const float s0 = static_cast<float>(std::sin(static_cast<double>(phi0)));
        const float c0 = static_cast<float>(std::cos(static_cast<double>(phi0)));
        const float s1 = static_cast<float>(std::sin(static_cast<double>(phi1)));
        const float c1 = static_cast<float>(std::cos(static_cast<double>(phi1)));
        const float v0 = static_cast<float>(j) * v / fr, v1 = static_cast<float>(j + 1) * v / fr;
        GR3D_PrimitiveBegin(pr_trianglestrip, texture);
        for (int32_t i = 0; i <= ring.steps; ++i) {
            const float ci = ring.cosTable[i], si = ring.sinTable[i], u = ring.U(i, h);
            // At phi 0 the sine is 0 and the cosine 1, so the first band starts as a single point
            // at height z2. The normal is the direction on a unit sphere, not scaled by the radii.
            GR3D_VertexNormalTexture(ring.cx + ring.rx * s0 * ci, ring.cy + ring.ry * s0 * si, cz + rz * c0, ci * s0,
                                     si * s0, c0, u, v0);
            GR3D_VertexNormalTexture(ring.cx + ring.rx * s1 * ci, ring.cy + ring.ry * s1 * si, cz + rz * c1, ci * s1,
                                     si * s1, c1, u, v1);
        }
        GR3D_PrimitiveEnd();
    }
}

// An upright quad over the line from (x1, y1) to (x2, y2), between the heights z1 and z2. The
// normal is that line turned a quarter: a wall running towards larger x has dx / l = 1 and so the
// normal (0, -1, 0). Swapping the end points turns it round.
void GR3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v) {
    Legacy3DSolidFrame frame;
    const float dx = x2 - x1, dy = y2 - y1;
    const float l = static_cast<float>(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
    // Without length there is no direction to divide by, so nothing is drawn; the frame still
    // restores the repeat setting.
    if (l == 0.0f) return;
    const float nx = dy / l, ny = -dx / l;
    GR3D_PrimitiveBegin(pr_trianglefan, texture);
    GR3D_VertexNormalTexture(x1, y1, z1, nx, ny, 0, 0, 0);
    GR3D_VertexNormalTexture(x2, y2, z1, nx, ny, 0, h, 0);
    GR3D_VertexNormalTexture(x2, y2, z2, nx, ny, 0, h, v);
    GR3D_VertexNormalTexture(x1, y1, z2, nx, ny, 0, 0, v);
    GR3D_PrimitiveEnd();
}

// A quad that is level along y and may slope along x, from z1 at x1 to z2 at x2. Going 3 in x and
// 4 in z, the length is 5 and the normal (-0.8, 0, 0.6). A level floor points up when x2 is
// greater than x1 and down when it is less.
void GR3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float h, float v) {
    Legacy3DSolidFrame frame;
    const float dx = x2 - x1, dz = z2 - z1;
    const float l = static_cast<float>(std::sqrt(static_cast<double>(dz * dz + dx * dx)));
    // The length ignores y: only a floor with neither x extent nor slope is skipped.
    if (l == 0.0f) return;
    const float nx = -dz / l, nz = dx / l;
    GR3D_PrimitiveBegin(pr_trianglefan, texture);
    GR3D_VertexNormalTexture(x1, y1, z1, nx, 0, nz, 0, 0);
    GR3D_VertexNormalTexture(x1, y2, z1, nx, 0, nz, 0, v);
    GR3D_VertexNormalTexture(x2, y2, z2, nx, 0, nz, h, v);
    GR3D_VertexNormalTexture(x2, y1, z2, nx, 0, nz, h, 0);
    GR3D_PrimitiveEnd();
}

// --- built-ins ------------------------------------------------------------------------------------

namespace {

// This and F_D3DEnd are the only functions here that write a result, the number 1; the others
// leave it untouched.
KK_BUILTIN(F_D3DStart) {
    GR_Set3DMode(true);
    ScriptValue_SetReal(&result, 1.0);
}
KK_BUILTIN(F_D3DEnd) {
    GR_Set3DMode(false);
    ScriptValue_SetReal(&result, 1.0);
}
KK_BUILTIN(F_D3DSetHidden) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetHidden(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_D3DSetDepth) {
    BuiltinArgs<1> a(argc, args);
    GR_SetDrawDepth(Arg_GetFloat(a, 0));
}
KK_BUILTIN(F_D3DSetPerspective) {
    BuiltinArgs<1> a(argc, args);
    GR_SetPerspective(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_D3DSetCulling) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetCulling(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_D3DSetZWriteEnable) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetZWrite(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_D3DSetShading) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetShading(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_D3DSetFog) {
    BuiltinArgs<4> a(argc, args);
    const bool enable = Arg_GetBool(a, 0);
    // Read as a real number because a packed colour with a high alpha, such as 4278190335, does
    // not fit a signed 32-bit integer.
    const double colour = std::nearbyint(Arg_GetReal(a, 1));
    // NaN, infinities and sizes of 4294967296 or more become 0, since converting them could be
    // undefined. Negative colours wrap through the 64-bit step: -1 becomes 0xFFFFFFFF.
    const uint32_t packed = std::isfinite(colour) && std::fabs(colour) < 4294967296.0
                                ? static_cast<uint32_t>(static_cast<int64_t>(colour))
                                : 0u;
    const int32_t start = Arg_GetInt32(a, 2);
    const int32_t end = Arg_GetInt32(a, 3);
    GPU_SetFog(enable, packed, start, end);
}
KK_BUILTIN(F_D3DPrimitiveBegin) {
    BuiltinArgs<1> a(argc, args);
    // -1 means no texture, so the coordinates stay unmapped.
    GR3D_PrimitiveBegin(Arg_GetInt32(a, 0), -1);
}
KK_BUILTIN(F_D3DPrimitiveBeginTexture) {
    BuiltinArgs<2> a(argc, args);
    // Read into a local first, so that the kind is converted before the texture.
    const int32_t kind = Arg_GetInt32(a, 0);
    GR3D_PrimitiveBegin(kind, Arg_GetTextureValue(a, 1));
}
KK_BUILTIN(F_D3DPrimitiveEnd) {
    GR3D_PrimitiveEnd();
}

// The arguments of a vertex or a solid, read first to last, one at a time:
// inside one call's argument list the compiler would choose the order, and
// of two arguments holding no number the later could be the one reported.
// Each kind of argument is read with its own converter: 'f' a float, 'c' a
// colour (integer), 't' a texture, 'b' a flag, 'i' an integer.
template <int N> struct Legacy3DArgs {
    // Indexed by the argument's position, not by how many floats came before: with "fffcf" the
    // colour is argument 3, f[3] stays 0 and the alpha is f[4].
    float f[N] = {};
    // There is one slot for each kind that is not a float, so a kind string may name each of these
    // letters once; a second would overwrite the first.
    uint32_t c = 0;
    int64_t t = -1;
    bool b = false;
    int32_t i = 0;
    // The array size N + 1 counts the closing zero, so a kind string whose length differs from N
    // does not compile.
    Legacy3DArgs(int argc, const ScriptValue* args, const char (&kinds)[N + 1]) {
        const BuiltinArgs<N> a(argc, args);
        for (int k = 0; k < N; ++k) {
            switch (kinds[k]) {
            case 'c': c = static_cast<uint32_t>(Arg_GetInt32(a, k)); break;
            case 't': t = Arg_GetTextureValue(a, k); break;
            case 'b': b = Arg_GetBool(a, k); break;
            case 'i': i = Arg_GetInt32(a, k); break;
            default: f[k] = Arg_GetFloat(a, k); break;
            }
        }
    }
};

KK_BUILTIN(F_D3DVertex) {
    const Legacy3DArgs<3> a(argc, args, "fff");
    GR3D_Vertex(a.f[0], a.f[1], a.f[2]);
}
KK_BUILTIN(F_D3DVertexColour) {
    const Legacy3DArgs<5> a(argc, args, "fffcf");
    GR3D_VertexColour(a.f[0], a.f[1], a.f[2], a.c, a.f[4]);
}
KK_BUILTIN(F_D3DVertexTexture) {
    const Legacy3DArgs<5> a(argc, args, "fffff");
    GR3D_VertexTexture(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4]);
}
KK_BUILTIN(F_D3DVertexTextureColour) {
    const Legacy3DArgs<7> a(argc, args, "fffffcf");
    GR3D_VertexTextureColour(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.c, a.f[6]);
}
KK_BUILTIN(F_D3DVertexNormal) {
    const Legacy3DArgs<6> a(argc, args, "ffffff");
    GR3D_VertexNormal(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5]);
}
KK_BUILTIN(F_D3DVertexNormalColour) {
    const Legacy3DArgs<8> a(argc, args, "ffffffcf");
    GR3D_VertexNormalColour(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.c, a.f[7]);
}
KK_BUILTIN(F_D3DVertexNormalTexture) {
    const Legacy3DArgs<8> a(argc, args, "ffffffff");
    GR3D_VertexNormalTexture(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.f[6], a.f[7]);
}
KK_BUILTIN(F_D3DVertexNormalTextureColour) {
    const Legacy3DArgs<10> a(argc, args, "ffffffffcf");
    GR3D_VertexNormalTextureColour(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.f[6], a.f[7], a.c, a.f[9]);
}

KK_BUILTIN(F_D3DDrawBlock) {
    const Legacy3DArgs<9> a(argc, args, "fffffftff");
    // Argument 6 is the texture, so the repeats are f[7] and f[8]; the other solids use the same
    // layout.
    GR3D_DrawBlock(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.t, a.f[7], a.f[8]);
}
KK_BUILTIN(F_D3DDrawCylinder) {
    const Legacy3DArgs<11> a(argc, args, "fffffftffbi");
    // The flag and the step count come from arguments 9 and 10 through their own slots.
    GR3D_DrawCylinder(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.t, a.f[7], a.f[8], a.b, a.i);
}
KK_BUILTIN(F_D3DDrawCone) {
    const Legacy3DArgs<11> a(argc, args, "fffffftffbi");
    GR3D_DrawCone(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.t, a.f[7], a.f[8], a.b, a.i);
}
KK_BUILTIN(F_D3DDrawEllipsoid) {
    const Legacy3DArgs<10> a(argc, args, "fffffftffi");
    GR3D_DrawEllipsoid(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.t, a.f[7], a.f[8], a.i);
}
KK_BUILTIN(F_D3DDrawWall) {
    const Legacy3DArgs<9> a(argc, args, "fffffftff");
    GR3D_DrawWall(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.t, a.f[7], a.f[8]);
}
KK_BUILTIN(F_D3DDrawFloor) {
    const Legacy3DArgs<9> a(argc, args, "fffffftff");
    GR3D_DrawFloor(a.f[0], a.f[1], a.f[2], a.f[3], a.f[4], a.f[5], a.t, a.f[7], a.f[8]);
}

// The number in each row equals the argument count its function reads, so the two must change
// together. Both spellings of colour lead to the same function.
const GraphicsBuiltin kLegacy3DBuiltins[] = {
    {"d3d_start", F_D3DStart, 0},
    {"d3d_end", F_D3DEnd, 0},
    {"d3d_set_hidden", F_D3DSetHidden, 1},
    {"d3d_set_depth", F_D3DSetDepth, 1},
    {"d3d_set_perspective", F_D3DSetPerspective, 1},
    {"d3d_set_culling", F_D3DSetCulling, 1},
    {"d3d_set_zwriteenable", F_D3DSetZWriteEnable, 1},
    {"d3d_set_shading", F_D3DSetShading, 1},
    {"d3d_set_fog", F_D3DSetFog, 4},
    {"d3d_primitive_begin", F_D3DPrimitiveBegin, 1},
    {"d3d_primitive_begin_texture", F_D3DPrimitiveBeginTexture, 2},
    {"d3d_primitive_end", F_D3DPrimitiveEnd, 0},
    {"d3d_vertex", F_D3DVertex, 3},
    {"d3d_vertex_colour", F_D3DVertexColour, 5},
    {"d3d_vertex_color", F_D3DVertexColour, 5},
    {"d3d_vertex_texture", F_D3DVertexTexture, 5},
    {"d3d_vertex_texture_colour", F_D3DVertexTextureColour, 7},
    {"d3d_vertex_texture_color", F_D3DVertexTextureColour, 7},
    {"d3d_vertex_normal", F_D3DVertexNormal, 6},
    {"d3d_vertex_normal_colour", F_D3DVertexNormalColour, 8},
    {"d3d_vertex_normal_color", F_D3DVertexNormalColour, 8},
    {"d3d_vertex_normal_texture", F_D3DVertexNormalTexture, 8},
    {"d3d_vertex_normal_texture_colour", F_D3DVertexNormalTextureColour, 10},
    {"d3d_vertex_normal_texture_color", F_D3DVertexNormalTextureColour, 10},
    {"d3d_draw_block", F_D3DDrawBlock, 9},
    {"d3d_draw_cylinder", F_D3DDrawCylinder, 11},
    {"d3d_draw_cone", F_D3DDrawCone, 11},
    {"d3d_draw_ellipsoid", F_D3DDrawEllipsoid, 10},
    {"d3d_draw_wall", F_D3DDrawWall, 9},
    {"d3d_draw_floor", F_D3DDrawFloor, 9},
};

} // namespace

GraphicsBuiltinList Legacy3D_Builtins() {
    return kLegacy3DBuiltins;
}
