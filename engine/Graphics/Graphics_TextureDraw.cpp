// The textured-quad writers. Each computes its four corners, rotates them
// about the drawing position, and appends six vertices (or a fan of four
// for whole-texture tiles) to the batch with the quad's texture. Texture
// coordinates are texels times the entry's reciprocal size, so a page
// rectangle maps to the same texels whatever size the texture object has.
#include "engine/Graphics/Graphics_TextureDraw.h"

#include "engine/Code/Code_Conversions.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One corner as it lies in batch memory: texture coordinates in the first 8 bytes, colour in the
// next 4, position in the last 12. The member order is the layout itself, so moving a member moves
// what each float means to whatever reads the batch.
struct Vertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// Alloc passes the size as a plain 24, so a member added here would make the writers step past the
// space they reserved.
static_assert(sizeof(Vertex) == 24, "the textured vertex is 24 bytes");

struct Point {
    float x, y;
};

// Corner offsets (px, py) around (x, y), rotated by the angle unless it is
// below the threshold.
struct Rotation {
    // The defaults are the sine and cosine of 0, so an angle below the threshold leaves corners
    // exactly where they were, free of rounding. A NaN angle fails the comparison and also counts
    // as no rotation.
    float x, y, s = 0.0f, c = 1.0f;
    Rotation(float ox, float oy, float angle, float threshold) : x(ox), y(oy) {
        if (std::fabs(angle) >= threshold) {
            s = std::sin(angle);
            c = std::cos(angle);
        }
    }
    // With y growing downwards, a positive angle turns counter-clockwise: at a quarter turn (s =
    // 1, c = 0) the offset (10, 0) lands at (x, y - 10).
    Point operator()(float px, float py) const { return {x + px * c + py * s, y - px * s + py * c}; }
};

// Reserves n vertices in the batch. Callers must write all n of them, since whatever is reserved
// belongs to the primitive.
Vertex* Alloc(int kind, GRTexture* texture, int n) {
    return static_cast<Vertex*>(VertexBuilder_AllocVerts(kind, texture, 24, n));
}

// The arguments come position first, but the stored order is texture coordinates first; the local
// Vertex does the reordering and is then copied whole, so batch memory is only written, never
// read.
void Put(Vertex* v, Point p, float u, float tv, uint32_t colour, float z) {
    Vertex out{u, tv, colour, p.x, p.y, z};
    std::memcpy(v, &out, sizeof out);
}

// TL, TR, BR, BR, BL, TL with c0, c1, c2, c2, c3, c0.
void StandardQuad(Vertex* v, Point tl, Point tr, Point br, Point bl, float u0, float v0, float u1, float v1,
                  const QuadColours& c) {
    // A quad is flat in depth, so the current draw depth is read once for all six. A triangle list
    // cannot share corners, hence TL and BR, the ends of the dividing diagonal, are written twice
    // and must agree in both triangles.
    const float z = GR_GetDrawDepth();
    Put(v + 0, tl, u0, v0, c[0], z);
    Put(v + 1, tr, u1, v0, c[1], z);
    Put(v + 2, br, u1, v1, c[2], z);
    Put(v + 3, br, u1, v1, c[2], z);
    Put(v + 4, bl, u0, v1, c[3], z);
    Put(v + 5, tl, u0, v0, c[0], z);
}

// The alpha byte of the general and tiled variants: rounded, clamped.
int32_t RoundedAlphaByte(float alpha) {
    const float scaled = alpha * 255.0f;
    // Written as a negated test so that NaN gives 0 as well. Past both tests the value is between
    // 0 and 255, so rounding cannot overflow: alpha 0.5 gives 127.5 and becomes 128.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<int32_t>(std::lround(scaled));
}

// While the corner-id flag is on, bits 0 and 16 of each colour carry the corner's number: TL
// neither, TR bit 0, BR bit 16, BL both. Both bits are cleared or set explicitly, so nothing of
// the caller's colour leaks into the number; each affected colour byte shifts by at most 1.
QuadColours StampCornerIds(QuadColours c) {
    if (!Draw_Flags().cornerId) return c;
    c[0] &= ~0x10001u;
    c[1] = (c[1] & ~0x10000u) | 1u;
    c[2] = (c[2] & ~1u) | 0x10000u;
    c[3] |= 0x10001u;
    return c;
}

// The page entry's texture, after giving a zero target size the value 1.
TextureEntry* PageTexture(TPageEntry* e) {
    // The correction is written into the entry itself and stays there. TPE_DrawPart divides by the
    // target size, so it relies on coming through here first.
    if (!e) return nullptr;
    if (e->targetWidth == 0) e->targetWidth = 1;
    if (e->targetHeight == 0) e->targetHeight = 1;
    return Texture_GetEntry(e->texture);
}

struct PageUV {
    float u0, v0, u1, v1;
};
// Texture coordinates of the entry's whole rectangle on its page. With recipWidth 1/256, an entry
// at x 64 and 32 wide runs from u 0.25 to 0.375.
PageUV PageRect(const TPageEntry* e, const TextureEntry* t) {
    return {static_cast<float>(e->x) * t->recipWidth, static_cast<float>(e->y) * t->recipHeight,
            static_cast<float>(e->x + e->width) * t->recipWidth,
            static_cast<float>(e->y + e->height) * t->recipHeight};
}

// Steps 1 and 2 of the part and general variants: a rectangle given in
// untrimmed pixels loses what lies in the trimmed margins, moving the
// drawing position along the rotated axes.
void ClipLeftTop(const TPageEntry* e, float& left, float& top, float& width, float& height, float& x, float& y,
                 float xScale, float yScale, float s, float c) {
    // On return left and top are measured from the trimmed rectangle, not the untrimmed image.
    // With xOffset 5, left 2 and width 20, three pixels fall in the margin: width becomes 17, left
    // 0, and at scale 1 without rotation x moves 3 to the right. With left 8 nothing is cut and
    // left becomes 3. The shift is truncated to whole pixels. A rectangle wholly inside the margin
    // comes back with a width or height of zero or less.
    const float xOffset = e->xOffset, yOffset = e->yOffset;
    if (left < xOffset) {
        const float d = xOffset - left;
        width -= d;
        x += std::trunc(d * c * xScale);
        y -= std::trunc(d * s * yScale);
        left = 0.0f;
    } else {
        left -= xOffset;
    }
    if (top < yOffset) {
        const float d = yOffset - top;
        height -= d;
        x += std::trunc(d * s * xScale);
        y += std::trunc(d * c * yScale);
        top = 0.0f;
    } else {
        top -= yOffset;
    }
}

} // namespace

void Texture_WriteQuad(GRTexture* texture, const float tl[2], const float tr[2], const float br[2],
                       const float bl[2], float u0, float v0, float u1, float v1, uint32_t c0, uint32_t c1,
                       uint32_t c2, uint32_t c3) {
    // The corners arrive already rotated and scaled and the colours already carry their alpha, so
    // nothing is adjusted here. The corners are plain float pairs because Point is private to this
    // file.
    Vertex* v = Alloc(pr_trianglelist, texture, 6);
    StandardQuad(v, {tl[0], tl[1]}, {tr[0], tr[1]}, {br[0], br[1]}, {bl[0], bl[1]}, u0, v0, u1, v1,
                 QuadColours{c0, c1, c2, c3});
}

// --- whole textures ---------------------------------------------------------------------------

bool Texture_DrawSimple(int index, float x, float y) {
    TextureEntry* t = Texture_GetEntry(index);
    if (!t) return false;
    // The far texture coordinates are size times reciprocal rather than a fixed 1, so only the
    // image's own texels are shown if the texture object is larger.
    const float w = t->width, h = t->height;
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, 0.0f, 0.0f,
                 w * t->recipWidth, h * t->recipHeight, Draw_QuadCornerColours(0xFFFFFF, Draw_GetAlpha()));
    return true;
}

bool Texture_DrawExt(int index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha) {
    TextureEntry* t = Texture_GetEntry(index);
    if (!t) return false;
    // An entry without a size is drawn as 8 x 8, and 8 x 0.125 = 1 makes it span the full texture.
    // The sizes are stored in the table, so later users of the entry see them too.
    if (t->width == 0 || t->height == 0) {
        t->width = t->height = 8;
        t->recipWidth = t->recipHeight = 0.125f;
    }
    // Offsets are taken from the origin, which makes the origin land on (x, y) and act as the
    // pivot. A 32-wide texture with xOrigin 16 at scale 2 runs from -32 to 32 around x.
    const float left = -xOrigin * xScale, top = -yOrigin * yScale;
    const float right = left + t->width * xScale, bottom = top + t->height * yScale;
    const Rotation r(x, y, angle, 0.001f);
    const uint32_t c = Colour_WithAlphaReal(colour, alpha);
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), r(left, top), r(right, top), r(right, bottom),
                 r(left, bottom), 0.0f, 0.0f, t->width * t->recipWidth, t->height * t->recipHeight,
                 QuadColours{c, c, c, c});
    return true;
}

bool Texture_DrawPart(int index, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha) {
    const uint32_t c = Colour_WithAlphaReal(colour, alpha);
    TextureEntry* t = Texture_GetEntry(index);
    if (!t) return false;
    // There is no origin here: the part's top left corner is the drawing position and the pivot.
    // left and top choose texels only; with recipWidth 1/64, left 8 and width 16 give u 0.125 to
    // 0.375 whatever the scale.
    const Rotation r(x, y, angle, 0.001f);
    const float w = width * xScale, h = height * yScale;
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), r(0, 0), r(w, 0), r(w, h), r(0, h), left * t->recipWidth,
                 top * t->recipHeight, (left + width) * t->recipWidth, (top + height) * t->recipHeight,
                 QuadColours{c, c, c, c});
    return true;
}

bool Texture_DrawGeneral(int index, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t c0, uint32_t c1, uint32_t c2,
                         uint32_t c3, float alpha) {
    TextureEntry* t = Texture_GetEntry(index);
    if (!t) return false;
    // The threshold is ten times finer than in Texture_DrawPart: an angle of 0.0005 turns the quad
    // here and is ignored there.
    const Rotation r(x, y, angle, 0.0001f);
    const float w = width * xScale, h = height * yScale;
    const QuadColours c{Colour_WithAlphaReal(c0, alpha), Colour_WithAlphaReal(c1, alpha),
                        Colour_WithAlphaReal(c2, alpha), Colour_WithAlphaReal(c3, alpha)};
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), r(0, 0), r(w, 0), r(w, h), r(0, h), left * t->recipWidth,
                 top * t->recipHeight, (left + width) * t->recipWidth, (top + height) * t->recipHeight, c);
    return true;
}

bool Texture_DrawTiled(int index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool across, bool down, float left, float top, float width, float height, uint32_t colour,
                       float alpha) {
    TextureEntry* t = Texture_GetEntry(index);
    if (!t) return false;
    // Tile sizes and places are held inside the range of pixels and counted
    // in 64 bits: a scale or a place a script puts past that range draws at
    // its end (a NaN scale draws nothing).
    const int64_t tileW = Real_TruncToInt32Clamped(t->width * xScale);
    // The step between tiles is a whole number of pixels while each quad keeps its fractional
    // size. A 10-pixel texture at scale 1.25 steps by 12 but is drawn 12.5 wide, so neighbours
    // overlap slightly instead of leaving a gap.
    const int64_t tileH = Real_TruncToInt32Clamped(t->height * yScale);
    // This must come before the start calculation, which takes a remainder by the tile size, and
    // before the loops, which would not advance with a step of 0.
    if (tileW <= 0 || tileH <= 0) return true;
    const uint32_t c = Colour_WithAlphaByte(colour, RoundedAlphaByte(alpha));
    auto start = [](float at, int64_t tile, bool repeat, float edge) {
        int64_t p = Real_TruncToInt32Clamped(std::round(at));
        if (!repeat) return p;
        // Moves the place back by whole tiles to at most 0, then forward if the edge lies further
        // on. For place 70 and tile 32, the remainder 6 becomes -26; with edge 0 that tile already
        // reaches 6 and is kept. With edge 100 the gap is 94, three tiles are added, and the start
        // is 70, whose far side is 102.
        p %= tile;
        if (p >= 1) p -= tile;
        // The first tile whose far side reaches the edge, in one step: tile
        // by tile from the place to a far edge would take billions.
        const double gap = static_cast<double>(edge) - static_cast<double>(p + tile);
        if (gap > 0) p += static_cast<int64_t>(std::ceil(gap / static_cast<double>(tile))) * tile;
        return p;
    };
    const float u1 = t->width * t->recipWidth, v1 = t->height * t->recipHeight;
    const float w = t->width * xScale, h = t->height * yScale, z = GR_GetDrawDepth();
    // An axis that does not repeat leaves its loop after one pass, but the loop condition still
    // applies: a single tile placed at or beyond the far edge is not drawn.
    for (int64_t p = start(x, tileW, across, left); static_cast<float>(p) < left + width; p += tileW) {
        for (int64_t q = start(y, tileH, down, top); static_cast<float>(q) < top + height; q += tileH) {
            const float px = static_cast<float>(p) - xOrigin * xScale, py = static_cast<float>(q) - yOrigin * yScale;
            Vertex* v = Alloc(pr_trianglefan, t->object, 4);
            Put(v + 0, {px, py}, 0.0f, 0.0f, c, z);
            Put(v + 1, {px + w, py}, u1, 0.0f, c, z);
            Put(v + 2, {px + w, py + h}, u1, v1, c, z);
            Put(v + 3, {px, py + h}, 0.0f, v1, c, z);
            if (!down) break;
        }
        if (!across) break;
    }
    return true;
}

// --- page entries -----------------------------------------------------------------------------

bool TPE_DrawSimple(TPageEntry* e, float x, float y) {
    TextureEntry* t = PageTexture(e);
    if (!t) return false;
    // The trimming offset puts the stored picture where it sat in the untrimmed image: at x 100
    // with xOffset 5 and target width 20 it covers 105 to 125. The size on screen is the target
    // size, which may differ from the size stored on the page; the texture then stretches.
    const float l = x + e->xOffset, tp = y + e->yOffset;
    const float r = l + e->targetWidth, b = tp + e->targetHeight;
    const PageUV uv = PageRect(e, t);
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), {l, tp}, {r, tp}, {r, b}, {l, b}, uv.u0, uv.v0, uv.u1, uv.v1,
                 Draw_QuadCornerColours(0xFFFFFF, Draw_GetAlpha()));
    return true;
}

bool TPE_DrawExt(TPageEntry* e, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                 float angle, uint32_t colour, float alpha) {
    TextureEntry* t = PageTexture(e);
    if (!t) return false;
    // The origin is given in untrimmed pixels, so the trimming offset is taken off before scaling.
    // xOrigin 16 with xOffset 4 at scale 2 puts the left side 24 pixels left of the pivot.
    const float left = -(xOrigin - e->xOffset) * xScale, top = -(yOrigin - e->yOffset) * yScale;
    const float right = left + e->targetWidth * xScale, bottom = top + e->targetHeight * yScale;
    const Rotation r(x, y, angle, 0.001f);
    const PageUV uv = PageRect(e, t);
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), r(left, top), r(right, top), r(right, bottom),
                 r(left, bottom), uv.u0, uv.v0, uv.u1, uv.v1, Draw_QuadCornerColours(colour, alpha));
    return true;
}

bool TPE_DrawPart(TPageEntry* e, float left, float top, float width, float height, float x, float y,
                  float xScale, float yScale, float angle, uint32_t colour, float alpha) {
    TextureEntry* t = PageTexture(e);
    if (!t) return false;
    // An angle too small to turn the quad is no angle for the clip either:
    // its sine and cosine are those of 0.
    const Rotation turn(x, y, angle, 0.001f);
    // Changes the rectangle and also x and y, which is why a second Rotation is built below: turn
    // still holds the old position as its pivot.
    ClipLeftTop(e, left, top, width, height, x, y, xScale, yScale, turn.s, turn.c);
    // left now counts from the trimmed rectangle, so this cuts what reaches into the right margin:
    // with target width 20, left 15 and width 10, 5 remain.
    if (left + width > e->targetWidth) width = e->targetWidth - left;
    if (top + height > e->targetHeight) height = e->targetHeight - top;
    if (width <= 0.0f || height <= 0.0f) return true;
    const Rotation at(x, y, angle, 0.001f);
    const float w = width * xScale, h = height * yScale;
    // Texels per target pixel, for pages that store the picture at another size. With 32 texels
    // for a target width of 64 the ratio is 0.5, and left 10 starts 5 texels into the rectangle.
    const float rw = static_cast<float>(e->width) / e->targetWidth, rh = static_cast<float>(e->height) / e->targetHeight;
    const float u0 = (e->x + rw * left) * t->recipWidth, u1 = (e->x + rw * left + rw * width) * t->recipWidth;
    const float v0 = (e->y + rh * top) * t->recipHeight, v1 = (e->y + rh * top + rh * height) * t->recipHeight;
    const QuadColours c = Draw_QuadCornerColours(colour, alpha);
    const Point tl = at(0, 0), tr = at(w, 0), br = at(w, h), bl = at(0, h);
    // The two triangles meet along the TR to BL diagonal, not TL to BR as in StandardQuad, so this
    // quad cannot go through the shared writer.
    Vertex* v = Alloc(pr_trianglelist, t->object, 6);
    const float z = GR_GetDrawDepth();
    // The part variant's own order: TL, TR, BL, TR, BR, BL.
    Put(v + 0, tl, u0, v0, c[0], z);
    Put(v + 1, tr, u1, v0, c[1], z);
    Put(v + 2, bl, u0, v1, c[2], z);
    Put(v + 3, tr, u1, v0, c[2], z);
    Put(v + 4, br, u1, v1, c[3], z);
    Put(v + 5, bl, u0, v1, c[0], z);
    return true;
}

bool TPE_DrawGeneral(TPageEntry* e, float left, float top, float width, float height, float x, float y,
                     float xScale, float yScale, float angle, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                     float alpha) {
    TextureEntry* t = PageTexture(e);
    if (!t) return false;
    const int32_t a = RoundedAlphaByte(alpha);
    const QuadColours c = StampCornerIds({Colour_WithAlphaByte(c0, a), Colour_WithAlphaByte(c1, a),
                                          Colour_WithAlphaByte(c2, a), Colour_WithAlphaByte(c3, a)});
    const Rotation turn(x, y, angle, 0.0001f);
    ClipLeftTop(e, left, top, width, height, x, y, xScale, yScale, turn.s, turn.c);
    width = std::min<float>(e->targetWidth, width);
    height = std::min<float>(e->targetHeight, height);
    // Built after the clip, since that may have moved x and y and the corners must turn about the
    // new position.
    const Rotation r(x, y, angle, 0.0001f);
    const float w = width * xScale, h = height * yScale;
    const float u0 = (e->x + left) * t->recipWidth, v0 = (e->y + top) * t->recipHeight;
    const float u1 = (e->x + left + width) * t->recipWidth, v1 = (e->y + top + height) * t->recipHeight;
    const Point tl = r(0, 0), tr = r(w, 0), br = r(w, h), bl = r(0, h);
    const float tlp[2] = {tl.x, tl.y}, trp[2] = {tr.x, tr.y}, brp[2] = {br.x, br.y}, blp[2] = {bl.x, bl.y};
    Texture_WriteQuad(t->object, tlp, trp, brp, blp, u0, v0, u1, v1, c[0], c[1], c[2], c[3]);
    return true;
}

bool TPE_DrawPos(TPageEntry* e, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha) {
    TextureEntry* t = PageTexture(e);
    if (!t) return false;
    // The four points are free and go round the quad from TL clockwise. The page rectangle fills
    // them entirely, with no allowance for trimmed margins. If they do not form a parallelogram,
    // the texture bends along the line from the first point to the third, because each triangle is
    // mapped by itself.
    const PageUV uv = PageRect(e, t);
    StandardQuad(Alloc(pr_trianglelist, t->object, 6), {x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, uv.u0, uv.v0, uv.u1,
                 uv.v1, Draw_QuadCornerColours(colour, alpha));
    return true;
}

bool TPE_DrawTiled(TPageEntry* e, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                   bool across, bool down, uint32_t colour, float alpha) {
    // Scales near zero would make the tile count explode, and negative ones have no forward step;
    // both are refused before any work.
    if (xScale < 0.0001f || yScale < 0.0001f) return false;
    TextureEntry* t = PageTexture(e);
    if (!t) return false;
    const CCamera* camera = CameraManager::GetActiveCamera();
    // With nothing to repeat, or under a camera that is not 2-D in the version 2 runtime, the view
    // bounds are not used and one unrotated copy is drawn.
    if ((Graphics_Version2Runtime() && camera && !camera->Is2D()) || (!across && !down))
        return TPE_DrawExt(e, xOrigin, yOrigin, x, y, xScale, yScale, 0.0f, colour, alpha);
    int left, top, right, bottom;
    GR_GetViewBounds(&left, &top, &right, &bottom);
    const float stepX = e->untrimmedWidth * xScale, stepY = e->untrimmedHeight * yScale;
    // An untrimmed size of 0 has no step to tile by: one tile.
    const bool tileX = across && stepX > 0.0f, tileY = down && stepY > 0.0f;
    // Starts before the view's left edge, in phase with x: x 70, left 0 and step 32 give 6 - 32 =
    // -26. A negative remainder can put the start almost two steps out, which the 2 added to the
    // tile count makes up for.
    const float firstX = tileX ? std::fmod(x - left, stepX) + left - stepX : x;
    const float firstY = tileY ? std::fmod(y - top, stepY) + top - stepY : y;
    const int64_t cols = tileX ? static_cast<int64_t>((right - left + stepX - 1) / stepX + 2) : 1;
    const int64_t rows = tileY ? static_cast<int64_t>((bottom - top + stepY - 1) / stepY + 2) : 1;
    if (cols <= 0 || rows <= 0) return true;
    const PageUV uv = PageRect(e, t);
    const QuadColours c = Draw_QuadCornerColours(colour, alpha);
    const float w = e->targetWidth * xScale, h = e->targetHeight * yScale, z = GR_GetDrawDepth();
    // Rounded down to a multiple of 6, so no tile is split between two allocations: a limit of
    // 1000 would give 996.
    const int maxVerts = VertexBuilder_MaxBatchVerts() / 6 * 6;
    // Counted in 64 bits, as small tiles over a large view can pass the int range. tile runs on
    // across allocations, so the next one continues where the last stopped.
    int64_t remaining = cols * rows * 6, tile = 0;
    while (remaining > 0) {
        const int n = static_cast<int>(std::min<int64_t>(remaining, maxVerts));
        Vertex* v = Alloc(pr_trianglelist, t->object, n);
        for (int i = 0; i < n; i += 6, ++tile) {
            // Tiles go row by row: with 12 columns, tile 25 is column 1 of row 2. The step is the
            // untrimmed size and the picture sits at its offset inside it, so trimmed margins stay
            // as gaps between tiles.
            const float px = firstX + static_cast<float>(tile % cols) * stepX + e->xOffset * xScale;
            const float py = firstY + static_cast<float>(tile / cols) * stepY + e->yOffset * yScale;
            // BL, TL, TR, TR, BR, BL.
            Put(v + i + 0, {px, py + h}, uv.u0, uv.v1, c[0], z);
            Put(v + i + 1, {px, py}, uv.u0, uv.v0, c[1], z);
            Put(v + i + 2, {px + w, py}, uv.u1, uv.v0, c[2], z);
            Put(v + i + 3, {px + w, py}, uv.u1, uv.v0, c[2], z);
            Put(v + i + 4, {px + w, py + h}, uv.u1, uv.v1, c[3], z);
            Put(v + i + 5, {px, py + h}, uv.u0, uv.v1, c[0], z);
        }
        remaining -= n;
    }
    return true;
}
