// CSprite's vector kind: loading the block, drawing a timeline frame with
// its clip layers through the stencil buffer, fills and colour transforms,
// the tiler, draw_shape's remembered masks and collision_shape's hit test.
#include "engine/Sprite/Sprite_Vector.h"

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Support/LoadSave.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Stencil values as the state manager takes them.
constexpr uint32_t kCmpEqual = 3, kCmpAlways = 8;
constexpr uint32_t kOpKeep = 1, kOpIncr = 7, kOpDecr = 8;
// Shape coordinates are in twips, twenty to a pixel: 200 twips times 0.05 is 10 pixels.
constexpr float kTwips = 0.05f;

VectorDrawObserver g_vectorObserver = nullptr;
void* g_vectorObserverUser = nullptr;

// The point tables, preallocated and reused for every sub-shape.
struct VectorPointTables {
    // Both tables hold x, y pairs, so point i sits at 2 * i and 2 * i + 1. They never grow: a user
    // must check or cap its point count against kVectorMaxPoints before writing.
    std::vector<float> points = std::vector<float>(kVectorMaxPoints * 2);
    std::vector<float> fringe = std::vector<float>(kVectorMaxPoints * 2);
};
VectorPointTables& VectorPoints() {
    // One set serves both drawing and CollisionShape, so the contents hold only until the next
    // sub-shape is transformed. Nothing may keep a pointer to the values across sub-shapes.
    static VectorPointTables tables;
    return tables;
}

// Copied byte for byte into the batch: three floats and a colour make 16 bytes, the number passed
// as the layout. A change of fields or their order has to go with the layout.
struct VectorVertex16 {
    float x, y, z;
    uint32_t colour;
};
// The 24-byte layout starts with the texture coordinates, while the 16-byte one starts with the
// position, so the two cannot share a prefix.
struct VectorVertex24 {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// The colour transform of one draw: the call's colour, then the object's
// multipliers (8.8) and add terms per byte.
struct VectorColourTransform {
    uint32_t colour = 0xFFFFFFFFu;
    std::array<int32_t, 4> multiply{256, 256, 256, 256};
    std::array<int32_t, 4> add{};
    // Works on the four bytes separately, lowest first. A fill byte of 200 under a call byte of
    // 128 gives 200 * 128 / 255 = 100; a multiplier of 128 (one half) makes it 50, and an add term
    // of 10 makes it 60. The clamp keeps a byte from spilling into its neighbour.
    uint32_t Apply(uint32_t fill) const {
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            // Multipliers and add terms come from the file: keep the sum
            // in 64 bits before clamping.
            const int64_t f = static_cast<int64_t>((fill >> (8 * k)) & 0xFFu);
            const int64_t c = static_cast<int64_t>((colour >> (8 * k)) & 0xFFu);
            const int64_t v =
                ((f * c / 255) * multiply[static_cast<size_t>(k)] >> 8) + add[static_cast<size_t>(k)];
            out |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << (8 * k);
        }
        return out;
    }
};

struct VectorDrawSetup {
    VectorMatrix world;
    // inner colours the shape and the near side of the fringe, outer the far side of the fringe.
    VectorColourTransform inner, outer;
    bool antiAlias = false;
    // Multiplies the fringe offsets stored with the shape; at 0 the fringe collapses onto the edge
    // and shows nothing.
    float fringeScale = 0.0f;
    // Solid fills sample this texel of the first page entry under a user
    // shader (texture -1: untextured vertices).
    int texture = -1;
    float u = 0.0f, v = 0.0f;
};

struct VectorSavedStates {
    // The order matters: DrawVectorFrame and DrawShape take the colour write value from position 4
    // and the depth write value from position 5, and DrawShape stores its own snapshot in the same
    // order.
    static constexpr int kStates[6] = {RS_STENCIL_REF, RS_STENCIL_ENABLE, RS_STENCIL_FUNC, RS_STENCIL_PASS,
                                       RS_COLOUR_WRITE, RS_DEPTH_WRITE};
    uint32_t values[6] = {};
    // Kept as well because textured fills switch these between repeat and clamp while drawing.
    uint32_t clampU = 0, clampV = 0;
    void Save() {
        for (int i = 0; i < 6; ++i)
            values[i] = StateManager::GetRenderState(kStates[i]);
        clampU = StateManager::GetSamplerState(0, SS_CLAMP_U);
        clampV = StateManager::GetSamplerState(0, SS_CLAMP_V);
    }
    void Restore() const {
        for (int i = 0; i < 6; ++i)
            StateManager::SetRenderState(kStates[i], values[i]);
        StateManager::SetSamplerState(0, SS_CLAMP_U, clampU);
        StateManager::SetSamplerState(0, SS_CLAMP_V, clampV);
    }
};

void VectorObserve(VectorDrawStep::Kind kind, int32_t depth, bool antiAlias) {
    if (g_vectorObserver == nullptr) return;
    VectorDrawStep step;
    step.kind = kind;
    step.depth = depth;
    // The states are read back from the state manager rather than passed in, so a step has to be
    // reported after its states are set and before its shape is drawn.
    step.stencilEnable = StateManager::GetRenderState(RS_STENCIL_ENABLE);
    step.stencilFunc = StateManager::GetRenderState(RS_STENCIL_FUNC);
    step.stencilPass = StateManager::GetRenderState(RS_STENCIL_PASS);
    step.stencilRef = StateManager::GetRenderState(RS_STENCIL_REF);
    step.colourWrite = StateManager::GetRenderState(RS_COLOUR_WRITE);
    step.antiAlias = antiAlias;
    g_vectorObserver(step, g_vectorObserverUser);
}

// Stencil steps of a clip layer. `writes` holds the colour and depth write
// values to put back.
struct VectorStencilWrites {
    uint32_t colour = 0xF, depth = 1;
};
// Draws what follows into the stencil buffer alone: each pixel passes and has its count raised or
// lowered by op, while colour and depth stay unwritten. The reference value is left as it was,
// since an always-passing test does not need it.
void VectorBeginMask(uint32_t op) {
    StateManager::SetRenderState(RS_STENCIL_ENABLE, 1);
    StateManager::SetRenderState(RS_STENCIL_FUNC, kCmpAlways);
    StateManager::SetRenderState(RS_STENCIL_PASS, op);
    StateManager::SetRenderState(RS_COLOUR_WRITE, 0);
    StateManager::SetRenderState(RS_DEPTH_WRITE, 0);
}
// Ends a mask pass and lets through only pixels whose stencil count equals the number of open
// masks. Counting from 0 with two masks open, a pixel under both holds 2 and is drawn, while one
// under a single mask holds 1 and is not.
void VectorEndMask(const VectorStencilWrites& w, uint32_t reference) {
    StateManager::SetRenderState(RS_STENCIL_REF, reference);
    StateManager::SetRenderState(RS_STENCIL_FUNC, kCmpEqual);
    StateManager::SetRenderState(RS_STENCIL_PASS, kOpKeep);
    StateManager::SetRenderState(RS_COLOUR_WRITE, w.colour);
    StateManager::SetRenderState(RS_DEPTH_WRITE, w.depth);
}

// A bound read from the file as a whole number: truncated, held to the
// int32 range, 0 for what is not a number.
int32_t VectorTruncate(float v) {
    // Only a NaN differs from itself. It has to go first, since neither the clamp nor the cast
    // below can deal with it.
    if (!(v == v)) return 0;
    // Clamped as a double because a float cannot hold 2147483647 exactly, and before the cast
    // because casting an out-of-range value is undefined. The cast cuts toward zero: -3.7 becomes
    // -3.
    return static_cast<int32_t>(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0));
}

// The longer of the unit x and y axes at the origin in target pixels.
float VectorProjectedAxis() {
    Matrix m;
    Matrix_Get(MATRIX_WVP, m);
    int vx = 0, vy = 0, vw = 0, vh = 0;
    GR_GetViewportStored(&vx, &vy, &vw, &vh);
    auto project = [&](float x, float y, float* px, float* py) {
        // The point is a row vector with z 0, so the third matrix row drops out and elements 12 to
        // 15 are the translation.
        const float cx = x * m.m[0] + y * m.m[4] + m.m[12];
        const float cy = x * m.m[1] + y * m.m[5] + m.m[13];
        const float cw = x * m.m[3] + y * m.m[7] + m.m[15];
        // A point with no finite projection makes the whole function return 0, which
        // DrawVectorObject turns into a fringe of no width.
        if (cw == 0.0f) return false;
        *px = (cx / cw + 1.0f) * 0.5f * static_cast<float>(vw);
        *py = (1.0f - cy / cw) * 0.5f * static_cast<float>(vh);
        return true;
    };
    float ox = 0, oy = 0, xx = 0, xy = 0, yx = 0, yy = 0;
    if (!project(0, 0, &ox, &oy) || !project(1, 0, &xx, &xy) || !project(0, 1, &yx, &yy)) return 0.0f;
    // Lengths are differences from the projected origin, so translation cancels out under a flat
    // projection. If one unit along x moves 2/320 in clip space on a viewport 640 wide, that axis
    // measures 2 pixels.
    return std::max(std::hypot(xx - ox, xy - oy), std::hypot(yx - ox, yy - oy));
}

// Triangles in chunks the batch can take.
template <typename Vertex, typename Fill>
void VectorEmitTriangles(int texture, uint32_t layout, size_t triangles, Fill fill) {
    GRTexture* t = Texture_GetTexture(texture);
    if (t == nullptr) return;
    // Rounded down to whole triangles so that none is split between two batches: room for 1000
    // vertices gives 333 triangles, or 999 vertices.
    const size_t chunk = static_cast<size_t>(VertexBuilder_MaxBatchVerts()) / 3;
    for (size_t first = 0; first < triangles; first += chunk) {
        const size_t n = std::min(chunk, triangles - first);
        auto* out = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, t, layout, static_cast<int>(n * 3)));
        // When the batch gives no room the remaining triangles are dropped; chunks already written
        // stay.
        if (out == nullptr) return;
        for (size_t i = 0; i < n * 3; ++i) {
            // fill gets the vertex's index in the whole list, not in the chunk. The copies are
            // sizeof(Vertex) apart, so Vertex must be the size the layout expects.
            const Vertex v = fill(first * 3 + i);
            std::memcpy(out + i * sizeof(Vertex), &v, sizeof(Vertex));
        }
    }
}

float VectorAffine(float v, float scale, float offset) {
    return v * scale + offset;
}

} // namespace

void Vector_SetDrawObserver(VectorDrawObserver observer, void* user) {
    // A null observer switches reporting off; user is handed back as it came with every step.
    g_vectorObserver = observer;
    g_vectorObserverUser = user;
}

TPageEntry* CSprite::PageEntryAt(int32_t i) {
    return ListEntry(i);
}

// --- loading ------------------------------------------------------------------------------------

bool CSprite::LoadVectorData(const uint8_t* block, size_t size, int32_t xorigin_, int32_t yorigin_) {
    if (block == nullptr) return false;
    // Read into a separate object, so a block that cannot be read leaves the sprite's present
    // contents in place.
    auto data = std::make_unique<CVectorData>();
    std::string error;
    if (!Vector_ReadBlock(block, size, *data, error)) {
        g_ReleaseConsole->Output("Vector sprite %s: %s\n", ShownName(name).c_str(), error.c_str());
        return false;
    }
    // m_vectorFromDataFile splits two uses. A sprite of the data file already has its settings and
    // keeps most of them; otherwise the sprite is cleared, keeping name and index, and given
    // settings derived from the block.
    if (!m_vectorFromDataFile) {
        // A file replaces whatever the sprite held.
        const std::string keepName = name;
        const int32_t keepIndex = index;
        Clear();
        name = keepName;
        index = keepIndex;
    }
    // Also forgets the remembered draw_shape masks, which refer by id to items of the old block.
    FreeVectorData();
    m_vector = std::move(data);
    const CVectorData& v = *m_vector;
    const int32_t masks = static_cast<int32_t>(v.masks.size());
    if (masks > 0) {
        width = v.maskWidth;
        height = v.maskHeight;
        if (!m_vectorFromDataFile) precise = true;
        // The pointers lead into the masks held by m_vector, which has already taken the data
        // over, so they stay good through the call below.
        std::vector<const uint8_t*> runs;
        std::vector<int32_t> counts;
        for (const std::vector<uint8_t>& m : v.masks) {
            runs.push_back(m.data());
            counts.push_back(static_cast<int32_t>(m.size()));
        }
        LoadRLEMasks(runs.data(), counts.data(), masks);
    } else {
        // Without masks the size comes from the right and bottom bounds alone: bounds of -10 to 50
        // give a width of 50, not 60.
        width = VectorTruncate(v.right);
        height = VectorTruncate(v.bottom);
        if (!m_vectorFromDataFile) precise = false;
    }
    // A data-file sprite that is not precise skips this and keeps the box and origin it already
    // has.
    if (!m_vectorFromDataFile || precise) {
        if (!m_vectorFromDataFile) {
            bboxMode = 0;
            preload = true;
        }
        bboxLeft = VectorTruncate(v.left);
        bboxRight = VectorTruncate(v.right);
        bboxTop = VectorTruncate(v.top);
        bboxBottom = VectorTruncate(v.bottom);
        xorigin = xorigin_;
        yorigin = yorigin_;
    }
    frameCount = static_cast<int32_t>(v.frames.size());
    transparent = true;
    // The radius reaches the box corner farthest from the origin. A box from 0,0 to 30,40 gives 50
    // with the origin at 0,0, but 25 with the origin at 15,20. The box and origin must therefore
    // be final by here.
    double radius = 0.0;
    const int32_t xs[2] = {bboxLeft, bboxRight}, ys[2] = {bboxTop, bboxBottom};
    for (int32_t x : xs)
        for (int32_t y : ys)
            radius = std::max(radius, std::hypot(static_cast<double>(x) - xorigin, static_cast<double>(y) - yorigin));
    boundingRadius = static_cast<int32_t>(std::min(radius, 2147483647.0));
    kind = SPRITE_VECTOR;
    return true;
}

bool CSprite::LoadVectorFile(const char* path, int32_t xorigin_, int32_t yorigin_) {
    if (path == nullptr) return false;
    std::string bytes;
    // A save file is tried first and so wins over a bundled file of the same path; failing both
    // leaves the sprite unchanged.
    if (!LoadSave_ReadSaveFile(path, bytes) && !LoadSave_ReadBundleFile(path, bytes)) return false;
    if (!LoadVectorData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), xorigin_, yorigin_))
        return false;
    kind = SPRITE_VECTOR;
    return true;
}

void CSprite::FreeVectorData() {
    m_vector.reset();
    m_shapeMasks.clear();
}

const VectorItem* CSprite::FindItem(int32_t id) const {
    if (m_vector == nullptr) return nullptr;
    // Items of kind 0 are passed over, and the first match wins if an id occurs twice. The result
    // points into m_vector->items, which DrawShape uses to work out its index, so it is good only
    // until the vector data is freed.
    for (const VectorItem& item : m_vector->items)
        if (item.id == id && item.kind != 0) return &item;
    return nullptr;
}

// --- drawing ------------------------------------------------------------------------------------

void CSprite::DrawVectorShape(const VectorItem& item, const void* setup) {
    // setup is a VectorDrawSetup, a type private to this file, hence the void pointer. For each
    // filled sub-shape the points are transformed into the shared table, the triangles emitted
    // from it by index, and the fringe added last.
    const VectorDrawSetup& s = *static_cast<const VectorDrawSetup*>(setup);
    VectorPointTables& tables = VectorPoints();
    const VectorMatrix& m = s.world;
    for (const VectorStyleGroup& g : item.groups)
        for (const VectorSubShape& sub : g.shapes) {
            // A negative fill marks a sub-shape that is not filled. Testing it here also keeps it
            // from being used as an index into the group's fills below.
            if (sub.fill < 0 || sub.triangles.empty()) continue;
            const size_t n = sub.PointCount();
            // Skips the sub-shape whole, since its points would run past the end of the shared
            // table.
            if (n > kVectorMaxPoints) {
                g_ReleaseConsole->Output("SWF subshape has too many verts!!");
                continue;
            }
            const size_t fringeCount = sub.fringe.size() / 2;
            if (s.antiAlias && fringeCount > kVectorMaxPoints) {
                g_ReleaseConsole->Output("SWF subshape has too many aa verts!!");
                continue;
            }
            // Points far outside the target are drawn as any others: the
            // rasteriser clips them (and drops what is not finite).
            float* p = tables.points.data();
            for (size_t i = 0; i < n; ++i) {
                const float x = sub.points[2 * i], y = sub.points[2 * i + 1];
                p[2 * i] = m.X(x, y);
                p[2 * i + 1] = m.Y(x, y);
            }
            const bool fringe = s.antiAlias && fringeCount > 0 && !sub.edges.empty();
            float* q = tables.fringe.data();
            if (fringe)
                for (size_t i = 0; i < std::min(fringeCount, n); ++i) {
                    // A fringe offset is a direction, not a place, so it goes through the matrix
                    // without its translation and is added to the point already transformed. With
                    // m.a at 0.05 and m.b at 0, an offset of 20, 0 and a scale of 2 move the point
                    // 2 to the right.
                    const float ox = sub.fringe[2 * i] * s.fringeScale, oy = sub.fringe[2 * i + 1] * s.fringeScale;
                    q[2 * i] = p[2 * i] + m.a * ox + m.c * oy;
                    q[2 * i + 1] = p[2 * i + 1] + m.b * ox + m.d * oy;
                }
            const VectorFill& fill = g.fills[static_cast<size_t>(sub.fill)];
            // Textured fills start from white, so the colour transform tints the texture instead
            // of a fill colour.
            const uint32_t base = fill.kind == 1 ? fill.colour : 0xFFFFFFFFu;
            // The outer colour loses its alpha byte whatever the caller passed, and it is this
            // that makes the fringe fade to nothing.
            const uint32_t inner = s.inner.Apply(base), outer = s.outer.Apply(base) & 0x00FFFFFFu;
            const float z = GR_GetDrawDepth();
            const uint16_t* tri = sub.triangles.data();
            const size_t triangles = sub.triangles.size() / 3;
            // The fringe: two triangles per edge, fading out.
            auto drawFringe = [&](int texture, auto texel) {
                if (!fringe) return;
                const size_t edges = sub.edges.size() / 2;
                VectorEmitTriangles<VectorVertex24>(texture, 24, edges * 2, [&](size_t k) {
                    // Six vertices make up one edge. Vertex 9 is corner 3 of edge 1, which kWhich
                    // maps to 2: the fringe point belonging to a.
                    const size_t e = k / 6, corner = k % 6;
                    const uint16_t a = sub.edges[2 * e], b = sub.edges[2 * e + 1];
                    static constexpr int kWhich[6] = {0, 1, 2, 2, 1, 3}; // a, b, fa / fa, b, fb
                    const int w = kWhich[corner];
                    const uint16_t idx = (w == 0 || w == 2) ? a : b;
                    // A point that has no fringe offset falls back to its own position and the
                    // inner colour, so the q table is never read past what was filled.
                    const bool out = w >= 2 && static_cast<size_t>(idx) < fringeCount;
                    const float x = out ? q[2 * idx] : p[2 * idx], y = out ? q[2 * idx + 1] : p[2 * idx + 1];
                    const auto [u, v] = texel(x, y, idx);
                    return VectorVertex24{u, v, out ? outer : inner, x, y, z};
                });
            };
            if (fill.kind == 1) {
                if (s.texture >= 0) {
                    VectorEmitTriangles<VectorVertex24>(s.texture, 24, triangles, [&](size_t k) {
                        const uint16_t i = tri[k];
                        return VectorVertex24{s.u, s.v, inner, p[2 * i], p[2 * i + 1], z};
                    });
                    drawFringe(s.texture, [&](float, float, uint16_t) { return std::pair{s.u, s.v}; });
                } else {
                    VectorEmitTriangles<VectorVertex16>(GR_GetWhiteTexture(), 16, triangles, [&](size_t k) {
                        const uint16_t i = tri[k];
                        return VectorVertex16{p[2 * i], p[2 * i + 1], z, inner};
                    });
                    drawFringe(GR_GetWhiteTexture(), [](float, float, uint16_t) { return std::pair{0.0f, 0.0f}; });
                }
                continue;
            }
            // Textured fills map the shape's own (twips) coordinates through
            // the fill matrix.
            int texture = -1;
            float su = 1.0f, sv = 1.0f, ou = 0.0f, ov = 0.0f;
            bool repeat = false;
            // A page entry's rectangle inside its page: coordinates 0..1 of
            // the image become the rectangle's.
            auto intoEntry = [&](const TPageEntry& e) {
                const TextureEntry* te = Texture_GetEntry(e.texture);
                if (te == nullptr || te->width <= 0 || te->height <= 0) return;
                const float fw = static_cast<float>(e.width) / static_cast<float>(te->width);
                const float fh = static_cast<float>(e.height) / static_cast<float>(te->height);
                // The offset is scaled along with the rest before the rectangle's corner is added.
                // An entry at x 256, 128 wide, on a page 1024 wide has fw 0.125 and corner 0.25,
                // so 0..1 of the image becomes 0.25..0.375 of the page.
                su *= fw, ou = ou * fw + static_cast<float>(e.x) / static_cast<float>(te->width);
                sv *= fh, ov = ov * fh + static_cast<float>(e.y) / static_cast<float>(te->height);
            };
            if (fill.kind == 2) {
                texture = fill.texture;
                // Matrix results from -16384 to 16384 span the image: -16384 / 32768 + 0.5 is 0,
                // and 16384 gives 1.
                su = sv = 1.0f / 32768.0f;
                ou = ov = 0.5f;
                if (fill.pageEntry >= 0)
                    if (TPageEntry* e = PageEntryAt(fill.pageEntry); e != nullptr && Texture_GetEntry(e->texture)) {
                        texture = e->texture;
                        intoEntry(*e);
                    }
            } else if (fill.kind == 3 && fill.bitmapIndex >= 0) {
                const VectorItem& bitmap = m_vector->items[static_cast<size_t>(fill.bitmapIndex)];
                texture = bitmap.texture;
                const TPageEntry* entry = nullptr;
                // The item's own texture wins; the page entry is consulted only when there is
                // none, and then intoEntry has to move the coordinates into its rectangle.
                if (texture < 0 && bitmap.pageEntry >= 0) {
                    if (TPageEntry* e = PageEntryAt(bitmap.pageEntry)) {
                        texture = e->texture;
                        entry = e;
                    }
                }
                const TextureEntry* te = Texture_GetEntry(texture);
                if (te == nullptr) continue;
                // The divisor turns the matrix's results into fractions of the image. The
                // texture's recorded size is preferred, with the bitmap's size standing in when
                // none is recorded.
                const int32_t tw = bitmap.textureWidth > 0 ? bitmap.textureWidth : bitmap.bitmapWidth;
                const int32_t th = bitmap.textureHeight > 0 ? bitmap.textureHeight : bitmap.bitmapHeight;
                if (tw <= 0 || th <= 0) continue;
                su = 1.0f / static_cast<float>(tw);
                sv = 1.0f / static_cast<float>(th);
                if (entry != nullptr) intoEntry(*entry);
                repeat = fill.repeat == 0 || fill.repeat == 2;
            }
            // A fill whose texture cannot be found is dropped before the sampler states are
            // touched.
            if (Texture_GetTexture(texture) == nullptr) continue;
            StateManager::SetSamplerState(0, SS_CLAMP_U, repeat ? 0u : 1u);
            StateManager::SetSamplerState(0, SS_CLAMP_V, repeat ? 0u : 1u);
            const VectorMatrix& fm = fill.matrix;
            // Position is ignored and the point's untransformed coordinates are used, so a fringe
            // vertex gets the texture coordinate of its edge point and the edge's texel is drawn
            // outward.
            auto texel = [&](float, float, uint16_t i) {
                const float x = sub.points[2 * i], y = sub.points[2 * i + 1];
                return std::pair{VectorAffine(fm.X(x, y), su, ou), VectorAffine(fm.Y(x, y), sv, ov)};
            };
            VectorEmitTriangles<VectorVertex24>(texture, 24, triangles, [&](size_t k) {
                const uint16_t i = tri[k];
                const auto [u, v] = texel(0.0f, 0.0f, i);
                return VectorVertex24{u, v, inner, p[2 * i], p[2 * i + 1], z};
            });
            drawFringe(texture, texel);
        }
}

void CSprite::DrawVectorObject(const VectorObject& object, const VectorMatrix& frame, uint32_t colour,
                               uint32_t colour2, bool antiAlias) {
    if (m_vector == nullptr || object.item < 0 || static_cast<size_t>(object.item) >= m_vector->items.size()) return;
    const VectorItem& item = m_vector->items[static_cast<size_t>(object.item)];
    // Only items of kind 1 are drawn as shapes; an object that refers to another kind draws
    // nothing.
    if (item.kind != 1) return;
    VectorDrawSetup s;
    s.world = frame.After(object.matrix);
    s.inner.colour = colour;
    s.inner.multiply = object.multiply;
    s.inner.add = object.add;
    // Copied after the multipliers and add terms are in, so both colours share the object's
    // transform and differ only in the colour the caller gave.
    s.outer = s.inner;
    s.outer.colour = colour2;
    s.antiAlias = antiAlias;
    if (antiAlias) {
        // The fringe keeps its size on screen: the level over half the
        // longer of the unit axes as the world, view and projection and the
        // viewport show them.
        const float axis = VectorProjectedAxis();
        // Divides out the zoom: at level 1 an axis of 2 pixels gives a scale of 1, and an axis of
        // 4 pixels gives 0.5, so the fringe is as wide on screen in both.
        s.fringeScale = axis > 0.0f ? Draw_Flags().vectorAntiAliasLevel / (0.5f * axis) : 0.0f;
    }
    if (Shader_Current() != nullptr) {
        // The texel is the top left corner of entry 0. If there is no such entry, texture stays -1
        // and solid fills use the plain white texture even under a shader.
        if (TPageEntry* e = PageEntryAt(0)) {
            const TextureEntry* te = Texture_GetEntry(e->texture);
            if (te != nullptr && te->width > 0 && te->height > 0) {
                s.texture = e->texture;
                s.u = static_cast<float>(e->x) / static_cast<float>(te->width);
                s.v = static_cast<float>(e->y) / static_cast<float>(te->height);
            }
        }
    }
    DrawVectorShape(item, &s);
}

namespace {

VectorMatrix VectorFrameTransform(float xo, float yo, float x, float y, float xscale, float yscale, float angle) {
    // Translate by the origin (in twips), scale into pixels, rotate, place.
    const float radians = angle * 3.1415927f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // The twips factor is folded into the scale. Unrotated, with scale 2, origin 10 and x 100, a
    // is 0.1, ox is -200 and tx is 80, so the point at 200 twips, which is the origin itself,
    // lands on 0.1 * 200 + 80 = 100.
    const float sx = kTwips * xscale, sy = kTwips * yscale;
    VectorMatrix m;
    // rotation (counter-clockwise on screen, y down) of the scaled point
    m.a = c * sx;
    m.c = s * sy;
    m.b = -s * sx;
    m.d = c * sy;
    const float ox = -xo / kTwips, oy = -yo / kTwips;
    m.tx = m.a * ox + m.c * oy + x;
    m.ty = m.b * ox + m.d * oy + y;
    return m;
}

} // namespace

void CSprite::DrawVectorFrame(int32_t frame, float xo, float yo, float x, float y, float xscale, float yscale,
                              float angle, uint32_t colour, float alpha) {
    if (m_vector == nullptr || m_vector->items.empty() || m_vector->frames.empty()) return;
    const int32_t count = static_cast<int32_t>(m_vector->frames.size());
    // Wraps in both directions. The remainder keeps the sign of frame, so with 4 frames -1 stays
    // -1 and the next line makes it 3.
    frame %= count;
    if (frame < 0) frame += count;
    VectorSavedStates saved;
    saved.Save();
    // Positions 4 and 5 of kStates: the caller's colour and depth write values, which return after
    // each mask pass.
    const VectorStencilWrites writes{saved.values[4], saved.values[5]};
    const uint32_t packed = Colour_WithAlphaReal(colour, alpha);
    const VectorMatrix world = VectorFrameTransform(xo, yo, x, y, xscale, yscale, angle);
    const bool antiAlias = Draw_Flags().vectorAntiAlias;
    const VectorFrame& f = m_vector->frames[static_cast<size_t>(frame)];
    std::vector<const VectorObject*> active;
    active.reserve(f.objects.size());
    // Closes a mask by drawing the same shape again with the count going down. Matrix and
    // anti-aliasing must match the opening pass exactly, or marks would stay behind in the stencil
    // buffer.
    auto unmask = [&](const VectorObject& mask) {
        VectorBeginMask(kOpDecr);
        VectorObserve(VectorDrawStep::UNMASK, mask.depth, false);
        DrawVectorObject(mask, world, packed, packed, false);
        StateManager::SetRenderState(RS_STENCIL_REF, StateManager::GetRenderState(RS_STENCIL_REF) - 1);
        VectorEndMask(writes, StateManager::GetRenderState(RS_STENCIL_REF));
    };
    for (const VectorObject& o : f.objects) {
        // A mask covers objects up to and including its clipDepth: with clipDepth 5, an object at
        // depth 5 is still clipped and one at depth 6 closes the mask first. This relies on the
        // objects coming in rising depth. After an erase i stays put, as the next mask has moved
        // into its place.
        for (size_t i = 0; i < active.size();) {
            if (active[i]->clipDepth < o.depth) {
                unmask(*active[i]);
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (o.clipDepth >= 1) {
            VectorBeginMask(kOpIncr);
            VectorObserve(VectorDrawStep::MASK, o.depth, false);
            // Drawn without anti-aliasing because fringe triangles would be counted in the stencil
            // buffer too, widening the mask.
            DrawVectorObject(o, world, packed, packed, false);
            active.push_back(&o);
            // The reference always equals the number of open masks; unmask keeps this true by
            // lowering it by one for each mask closed.
            VectorEndMask(writes, static_cast<uint32_t>(active.size()));
            continue;
        }
        // With no mask open nothing needs clipping, so the test is turned off; VectorBeginMask
        // turns it on again for the next mask.
        if (active.empty()) StateManager::SetRenderState(RS_STENCIL_ENABLE, 0);
        VectorObserve(VectorDrawStep::OBJECT, o.depth, antiAlias);
        DrawVectorObject(o, world, packed, packed, antiAlias);
    }
    // Masks still open at the end are taken back too, before the states are restored, so that
    // their counts do not clip whatever is drawn next.
    for (const VectorObject* mask : active)
        unmask(*mask);
    saved.Restore();
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, float w, float h,
                              uint32_t colour, float alpha) {
    // A zero scale would give a tile of no size, and wrap divides by the size.
    if (xscale == 0.0f || yscale == 0.0f) return;
    const float tw = std::fabs(xscale) * static_cast<float>(width), th = std::fabs(yscale) * static_cast<float>(height);
    if (tw <= 0.0f || th <= 0.0f) return;
    float ox = static_cast<float>(xorigin) * xscale, oy = static_cast<float>(yorigin) * yscale;
    // A negative scale mirrors the sprite about its origin, so the distance from the tile's left
    // edge changes. With width 100, origin 30 and scale -1 it is -30 + 100 = 70.
    if (xscale < 0.0f) ox += tw;
    if (yscale < 0.0f) oy += th;
    auto wrap = [](float t, float size) {
        // Brings the start into the range above -size up to 0, so the first tile begins at or
        // before the area's edge. For size 100, 130 becomes 30 and then -70, while 0 stays 0.
        float v = t - std::floor(t / size) * size;
        if (v > 0.0f) v -= size;
        return v;
    };
    const float bx = wrap(x - ox, tw), by = wrap(y - oy, th);
    // The loops run to columns and rows inclusive, one tile more than the area needs, to make up
    // for the first starting early: an area 250 wide with tiles of 100 gets 4 columns.
    const int32_t columns = static_cast<int32_t>(std::ceil(w / tw)), rows = static_cast<int32_t>(std::ceil(h / th));
    for (int32_t i = 0; i <= rows; ++i)
        for (int32_t j = 0; j <= columns; ++j)
            DrawVectorFrame(frame, static_cast<float>(xorigin), static_cast<float>(yorigin),
                            ox + bx + static_cast<float>(j) * tw, oy + by + static_cast<float>(i) * th, xscale,
                            yscale, 0.0f, colour, alpha);
}

void CSprite::DrawShape(int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour1, uint32_t colour2, float alpha) {
    // Two ids are commands: -1 records the render states and -2 takes back the open masks and
    // restores those states. Shapes are drawn by calls in between, with m_shapeSaved and
    // m_shapeMasks carrying the state from call to call.
    if (id == -1) {
        // The list is first filled with the state numbers, then each number is replaced by that
        // state's current value.
        m_shapeSaved.assign(std::begin(VectorSavedStates::kStates), std::end(VectorSavedStates::kStates));
        for (uint32_t& v : m_shapeSaved)
            v = StateManager::GetRenderState(static_cast<int>(v));
        return;
    }
    // Without a snapshot from -1, the write states in force now are the ones put back after a mask
    // pass.
    const VectorStencilWrites writes{m_shapeSaved.size() == 6 ? m_shapeSaved[4] : StateManager::GetRenderState(RS_COLOUR_WRITE),
                               m_shapeSaved.size() == 6 ? m_shapeSaved[5] : StateManager::GetRenderState(RS_DEPTH_WRITE)};
    // Replays a remembered mask with the placement it was opened with. The item is looked up again
    // by id, and the object's index is its distance from the start of the item list.
    auto undo = [&](const ShapeMask& mask) {
        const VectorItem* item = FindItem(mask.id);
        if (item == nullptr) return;
        VectorObject o;
        o.item = static_cast<int32_t>(item - m_vector->items.data());
        VectorBeginMask(kOpDecr);
        VectorObserve(VectorDrawStep::UNMASK, mask.clipDepth, false);
        DrawVectorObject(o, VectorFrameTransform(0, 0, mask.x, mask.y, mask.xscale, mask.yscale, mask.angle), mask.colour1,
                         mask.colour2, false);
        StateManager::SetRenderState(RS_STENCIL_REF, StateManager::GetRenderState(RS_STENCIL_REF) - 1);
        VectorEndMask(writes, StateManager::GetRenderState(RS_STENCIL_REF));
    };
    if (id == -2) {
        for (const ShapeMask& mask : m_shapeMasks)
            undo(mask);
        m_shapeMasks.clear();
        if (m_shapeSaved.size() == 6)
            for (int i = 0; i < 6; ++i)
                StateManager::SetRenderState(VectorSavedStates::kStates[i], m_shapeSaved[static_cast<size_t>(i)]);
        return;
    }
    // Same closing rule as in DrawVectorFrame, but across calls, so the caller has to pass depths
    // in rising order. It runs before the lookup, so even an unknown id closes the masks it has
    // passed.
    for (size_t i = 0; i < m_shapeMasks.size();) {
        if (m_shapeMasks[i].clipDepth < depth) {
            undo(m_shapeMasks[i]);
            m_shapeMasks.erase(m_shapeMasks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    const VectorItem* item = FindItem(id);
    if (item == nullptr || item->kind != 1) return;
    VectorObject o;
    o.item = static_cast<int32_t>(item - m_vector->items.data());
    o.depth = depth;
    o.clipDepth = clipDepth;
    const uint32_t c1 = Colour_WithAlphaReal(colour1, alpha), c2 = Colour_WithAlphaReal(colour2, alpha);
    const VectorMatrix world = VectorFrameTransform(0, 0, x, y, xscale, yscale, angle);
    if (clipDepth >= 1) {
        VectorBeginMask(kOpIncr);
        VectorObserve(VectorDrawStep::MASK, depth, false);
        DrawVectorObject(o, world, c1, c2, false);
        // The table holds 256 masks: one beyond them is drawn but not
        // remembered, so it is never undone.
        if (m_shapeMasks.size() < kVectorShapeMasks)
            m_shapeMasks.push_back(ShapeMask{id, clipDepth, x, y, xscale, yscale, angle, c1, c2});
        VectorEndMask(writes, static_cast<uint32_t>(m_shapeMasks.size()));
        return;
    }
    if (m_shapeMasks.empty()) StateManager::SetRenderState(RS_STENCIL_ENABLE, 0);
    const bool antiAlias = Draw_Flags().vectorAntiAlias;
    VectorObserve(VectorDrawStep::OBJECT, depth, antiAlias);
    DrawVectorObject(o, world, c1, c2, antiAlias);
}

bool CSprite::CollisionShape(int32_t id, float x, float y, float angle, float xscale, float yscale, float px,
                             float py) const {
    // Tests the shape as DrawShape would place it, with no origin, against its filled triangles.
    // Fringe and clip masks play no part.
    const VectorItem* item = FindItem(id);
    if (item == nullptr || item->kind != 1 || item->groups.empty()) return false;
    const VectorMatrix m = VectorFrameTransform(0, 0, x, y, xscale, yscale, angle);
    VectorPointTables& tables = VectorPoints();
    float* p = tables.points.data();
    for (const VectorStyleGroup& g : item->groups)
        for (const VectorSubShape& sub : g.shapes) {
            if (sub.fill < 0 || sub.triangles.empty()) continue;
            const size_t n = std::min(sub.PointCount(), kVectorMaxPoints);
            for (size_t i = 0; i < n; ++i) {
                // Overwrites the table that drawing uses; that does no harm, as each sub-shape
                // fills in its own points before reading them.
                p[2 * i] = m.X(sub.points[2 * i], sub.points[2 * i + 1]);
                p[2 * i + 1] = m.Y(sub.points[2 * i], sub.points[2 * i + 1]);
            }
            // The runner's one point-in-triangle test, as point_in_triangle
            // makes it.
            for (size_t t = 0; t + 2 < sub.triangles.size(); t += 3) {
                // Triangles hold point numbers, and a point takes two floats: number 7 is found at
                // p[14] and p[15].
                const float* a = p + 2 * sub.triangles[t];
                const float* b = p + 2 * sub.triangles[t + 1];
                const float* c = p + 2 * sub.triangles[t + 2];
                if (Geometry_PointInTriangle(px, py, a[0], a[1], b[0], b[1], c[0], c[1])) return true;
            }
        }
    return false;
}
