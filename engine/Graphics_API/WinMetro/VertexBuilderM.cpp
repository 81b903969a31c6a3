// Vertex batch and GPU buffer ring. A fan is submitted as a triangle list
// (vertex 0, i, i + 1); every other kind is copied as it was written.
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The vertices gathered since the last flush, all of one kind, texture and layout key. Kind -1
// marks the batch as empty. ReserveVerts turns unknown kinds into point lists, so no request ever
// equals -1 and an empty batch is never continued.
struct Batch {
    int kind = -1;
    GRTexture* texture = nullptr;
    // The key as the caller gave it, and the bytes per vertex VertexBuilder_ResolveStride derived
    // from it. ReserveVerts sets the stride before any memory is sized, because EnsureStaging
    // divides by it.
    uint32_t key = 0, stride = 0;
    uint32_t count = 0;
    // When set, the next reservation starts a new batch even if everything else agrees. Strips and
    // fans set it at once, as appending to them would join two separate shapes into one.
    bool breakFlag = false;
    std::unique_ptr<uint8_t[]> memory;
    size_t capacityBytes = 0;
    // Whole vertices that fit, computed with the stride in use when the memory last grew. It
    // decides whether a batch goes on; whether the memory suffices is decided in bytes against
    // capacityBytes.
    uint32_t capacityVerts = 0;
    // Rectangles standing for the vertices [rectFirst, count), six each,
    // whose bytes in `memory` are not written yet.
    std::vector<GfxRectangle> rects;
    // Zero while rectangles are pending means the batch holds nothing but rectangles, which is
    // what lets Submit try SubmitRects.
    uint32_t rectFirst = 0;
};

// Input layouts made for one shader pair, by layout key. The last hit is kept as an index, not a
// pointer, so it stays valid when the vector grows; clearing the entries must also set it back to
// -1.
struct LayoutCache {
    std::vector<std::pair<uint32_t, std::shared_ptr<CGfxInputLayout>>> entries;
    int lastHit = -1;
};

constexpr int kPairs = 4; // A, B, C, D
// Indexed by the Pair values below, so the two orders must stay the same.
constexpr GfxBuiltinShader kPairShader[kPairs] = {GfxBuiltinShader::UnlitA, GfxBuiltinShader::LitB,
                                                  GfxBuiltinShader::ColourC, GfxBuiltinShader::TexturedD};
enum Pair { PAIR_A, PAIR_B, PAIR_C, PAIR_D };

// All state of the builder: the batch being filled, the list of GPU buffers it is copied into, and
// the built-in shaders with their layouts. `head` starts the list and owns its records; `current`
// is the one written last.
struct Builder {
    Batch batch;
    GPUVertexBuffer* head = nullptr;
    GPUVertexBuffer* current = nullptr;
    // Starts at 1 so that a record stamped 0, one no batch was ever copied into, already counts as
    // free in ChooseRingBuffer.
    uint64_t frame = 1;
    VertexBuilderStats stats;
    std::shared_ptr<CGfxVertexShader> vs[kPairs];
    std::shared_ptr<CGfxPixelShader> ps[kPairs];
    std::shared_ptr<CGfxInputLayout> layout36, layout16, layout24;
    LayoutCache caches[kPairs];
};
Builder g_vb;

// Offsets are in bytes and add up to the stride: 12 for position, 12 for normal, 4 for colour and
// 8 for texture coordinate make 36. VertexBuilder_Draw picks this layout by that stride.
const GfxInputElement kLayout36[] = {
    {GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
    {GfxSemantic::Normal, 0, GfxElementFormat::R32G32B32_Float, 12},
    {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 24},
    {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 28},
};
const GfxInputElement kLayout16[] = {
    {GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
    {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
};
// Must match TexturedVertex field by field, since MakeRectVertices copies that struct straight
// into the batch.
const GfxInputElement kLayout24[] = {
    {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 0},
    {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 8},
    {GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 12},
};

// The smallest power of two not below n: 1056 gives 2048, 1024 stays 1024, and 0 gives 1.
size_t NextPowerOfTwo(size_t n) {
    size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Grows the batch memory to at least `bytes` and never shrinks it. Doubling sizes keep the number
// of reallocations low while a scene's batches get larger. Growth moves the memory, so pointers
// handed out earlier end here.
void EnsureStaging(size_t bytes) {
    Batch& b = g_vb.batch;
    if (bytes <= b.capacityBytes) return;
    size_t grown = NextPowerOfTwo(bytes);
    std::unique_ptr<uint8_t[]> memory(new uint8_t[grown]);
    // The old contents are carried over because a batch that goes on may still hold vertices that
    // were not drawn.
    if (b.memory) std::memcpy(memory.get(), b.memory.get(), b.capacityBytes);
    b.memory = std::move(memory);
    b.capacityBytes = grown;
    b.capacityVerts = static_cast<uint32_t>(std::min<size_t>(grown / b.stride, UINT32_MAX));
}

// Forgets the batch without drawing it. The memory and its capacity stay for the next one.
void EmptyBatch() {
    g_vb.batch.kind = -1;
    g_vb.batch.count = 0;
    g_vb.batch.breakFlag = true;
    g_vb.batch.rects.clear();
    g_vb.batch.rectFirst = 0;
}

// The 24-byte textured vertex: texture coordinate, colour, position.
struct TexturedVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(TexturedVertex) == 24, "the textured vertex is 24 bytes");

// Writes the vertices the batch's rectangles stand for into its memory.
void MakeRectVertices() {
    Batch& b = g_vb.batch;
    if (b.rects.empty()) return;
    // ReserveVerts already counted six vertices for each rectangle and made room for them, so the
    // writes stay inside the memory.
    uint8_t* out = b.memory.get() + static_cast<size_t>(b.rectFirst) * b.stride;
    for (const GfxRectangle& r : b.rects) {
        const TexturedVertex tl{r.u0, r.v0, r.colour, r.x0, r.y0, r.z}, tr{r.u1, r.v0, r.colour, r.x1, r.y0, r.z};
        const TexturedVertex br{r.u1, r.v1, r.colour, r.x1, r.y1, r.z}, bl{r.u0, r.v1, r.colour, r.x0, r.y1, r.z};
        // Two triangles sharing the diagonal from top left to bottom right, the shared corners
        // written twice because the batch has no index buffer.
        for (const TexturedVertex* v : {&tl, &tr, &br, &br, &bl, &tl}) {
            std::memcpy(out, v, sizeof *v);
            out += sizeof *v;
        }
    }
    b.rects.clear();
    b.rectFirst = b.count;
}

// The next record of the list, going back to the head after the last one, which makes the plain
// list serve as a ring.
GPUVertexBuffer* FollowingRecord(GPUVertexBuffer* r) {
    return r && r->next ? r->next : g_vb.head;
}

// The ring buffer the next B bytes go into, with its write offset set.
GPUVertexBuffer* ChooseRingBuffer(uint32_t bytes, uint32_t stride, uint32_t key) {
    if (GPUVertexBuffer* c = g_vb.current) {
        // Rounds the write offset up to a whole number of vertices, because batches of different
        // strides share a buffer. With offset 100 and stride 24 this gives (100 + 23) / 24 * 24 =
        // 120. The sum is 64-bit so that the comparison with the size cannot wrap.
        uint64_t offset = (static_cast<uint64_t>(c->writeOffset) + stride - 1) / stride * stride;
        if (offset + bytes <= c->size) {
            c->writeOffset = static_cast<uint32_t>(offset);
            return c;
        }
        uint64_t visited = 0;
        // One lap round the ring, starting after the current record and testing the current one
        // last. If nothing fits, `current` is back where it began and a new record is made.
        for (GPUVertexBuffer* r = FollowingRecord(c);; r = FollowingRecord(r)) {
            ++visited;
            g_vb.current = r;
            // A record stamped with this frame holds vertices of draws already issued in it, so it
            // is not started over until VertexBuilder_EndFrame has moved the frame number on.
            if (r->size >= bytes && r->frameStamp < g_vb.frame) {
                r->writeOffset = 0;
                g_vb.stats.longestSearch = std::max(g_vb.stats.longestSearch, visited);
                return r;
            }
            if (r == c) break;
        }
        g_vb.stats.longestSearch = std::max(g_vb.stats.longestSearch, visited);
    }
    auto* record = new GPUVertexBuffer();
    // The division leaves whole vertices: a minimum of 1000 bytes at stride 24 would give 41
    // vertices, a buffer of 984 bytes. The batch still fits, since `bytes` is itself a multiple of
    // the stride.
    if (!record->Create(key, std::max(VertexBuilder_GpuBufferMinBytes(), bytes) / stride,
                        GPUVertexBuffer::DYNAMIC)) {
        delete record;
        return nullptr;
    }
    if (!g_vb.head) {
        g_vb.head = record;
    } else {
        // New records go to the end, and none is removed before VertexBuilder_Shutdown, so the
        // ring grows to what the busiest frame needed.
        GPUVertexBuffer* last = g_vb.head;
        while (last->next)
            last = last->next;
        last->next = record;
    }
    g_vb.current = record;
    ++g_vb.stats.ringRecords;
    return record;
}

// Writes the batch to mapped memory. A fan of 5 vertices becomes (0,1,2), (0,2,3), (0,3,4), nine
// vertices, so the destination needs the expanded size Submit computes, not count times stride.
void CopyBatch(uint8_t* dest, bool fan) {
    const Batch& b = g_vb.batch;
    if (!fan) {
        std::memcpy(dest, b.memory.get(), static_cast<size_t>(b.count) * b.stride);
        return;
    }
    const uint8_t* src = b.memory.get();
    for (uint32_t i = 1; i + 1 < b.count; ++i) {
        std::memcpy(dest, src, b.stride);
        std::memcpy(dest + b.stride, src + static_cast<size_t>(i) * b.stride, b.stride);
        std::memcpy(dest + 2 * b.stride, src + static_cast<size_t>(i + 1) * b.stride, b.stride);
        dest += 3 * b.stride;
    }
}

ShaderProgram* GameProgram();
bool SubmitRects();

// Draws the batch but does not empty it; VertexBuilder_Flush does that afterwards. On each early
// return without a draw the vertices are therefore dropped, not kept for another try.
void Submit() {
    Batch& b = g_vb.batch;
    // Only a batch made of rectangles from its first vertex can go this way. When SubmitRects
    // answers false, the rectangles are still there and are turned into vertices below.
    if (!b.rects.empty() && b.rectFirst == 0 && SubmitRects()) return;
    MakeRectVertices();
    bool fan = b.kind == pr_trianglefan;
    int kind = fan ? pr_trianglelist : b.kind;
    // A fan of n vertices has n - 2 triangles. Below 3 the unsigned subtraction would wrap, so
    // such a fan counts as nothing to draw.
    uint32_t v = fan ? (b.count >= 3 ? (b.count - 2) * 3 : 0) : b.count;
    uint64_t bytes = static_cast<uint64_t>(v) * b.stride;
    const auto& context = GR_D3D_Context();
    if (v == 0 || !context || !GR_D3D_Device() || bytes > UINT32_MAX) return;
    GPUVertexBuffer* record = ChooseRingBuffer(static_cast<uint32_t>(bytes), b.stride, b.key);
    if (!record) return;
    GfxMappedSubresource mapped;
    // At offset 0 the old contents are given up, so the driver can supply fresh memory instead of
    // waiting for the GPU. Further in, earlier draws may still be reading the buffer, and the
    // no-overwrite mode promises that only bytes past theirs are written.
    GfxMap how = record->writeOffset == 0 ? GfxMap::WriteDiscard : GfxMap::WriteNoOverwrite;
    // A buffer that cannot be mapped (a device lost mid-frame) costs this
    // batch only.
    if (Gfx_Failed(context->Map(record->buffer.get(), 0, how, &mapped))) return;
    // Stamped only once the map succeeded, so a record that took no data this frame stays free for
    // reuse.
    record->frameStamp = g_vb.frame;
    CopyBatch(static_cast<uint8_t*>(mapped.data) + record->writeOffset, fan);
    context->Unmap(record->buffer.get(), 0);
    Texture_BindBase(b.texture);
    VertexBuilder_Draw(kind, static_cast<int>(v), record->writeOffset, b.key, record->buffer);
    // Advanced after the draw, which needs the offset where this batch starts. ChooseRingBuffer
    // checked that the end lies within the buffer.
    record->writeOffset += static_cast<uint32_t>(bytes);
    g_vb.stats.frameVertices += v;
    g_vb.stats.largestBatch = std::max<uint64_t>(g_vb.stats.largestBatch, v);
    ++g_vb.stats.drawCalls;
}

// Fans have no topology here, because Submit turns them into triangle lists first. Any kind
// without a case is drawn as points, in line with how ReserveVerts treats unknown kinds.
GfxTopology Topology(int kind) {
    switch (kind) {
    case pr_linelist:
        return GfxTopology::LineList;
    case pr_linestrip:
        return GfxTopology::LineStrip;
    case pr_trianglelist:
        return GfxTopology::TriangleList;
    case pr_trianglestrip:
        return GfxTopology::TriangleStrip;
    default:
        return GfxTopology::PointList;
    }
}

// Finds or makes the input layout for a vertex format. Layouts are kept per pair because each is
// created against the signature of that pair's vertex shader, which must exist when this is
// called.
std::shared_ptr<CGfxInputLayout> CachedLayout(int pair, uint32_t key, const GRVertexFormatDesc& format) {
    LayoutCache& cache = g_vb.caches[pair];
    // Consecutive draws tend to share a format, so the last hit is tried before the search.
    if (cache.lastHit >= 0 && cache.entries[static_cast<size_t>(cache.lastHit)].first == key)
        return cache.entries[static_cast<size_t>(cache.lastHit)].second;
    for (size_t i = 0; i < cache.entries.size(); ++i)
        if (cache.entries[i].first == key) {
            cache.lastHit = static_cast<int>(i);
            return cache.entries[i].second;
        }
    std::shared_ptr<CGfxInputLayout> layout;
    GfxResult r = GR_D3D_Device()->CreateInputLayout(format.elements.data(),
                                                     static_cast<uint32_t>(format.elements.size()),
                                                     g_vb.vs[pair]->Signature(), &layout);
    GR_REPORT(r, "GR_D3D_Device->CreateInputLayout", 0);
    // A failure is not stored, so the next draw with this key tries again.
    if (!layout) return nullptr;
    cache.entries.emplace_back(key, layout);
    cache.lastHit = static_cast<int>(cache.entries.size() - 1);
    return layout;
}

// The game's shader program when one is set that draws; null when the
// built-in pairs draw (also for a game shader that did not compile or lost
// its device shaders: the default pair's 36-byte layout would read any
// other vertex wrongly, and a built-in pair drawn as a game shader's would
// not be sent the matrices it transforms by, so even 36-byte vertices would
// land where the last built-in draw's matrices put them).
ShaderProgram* GameProgram() {
    ShaderProgram* program =
        Shader_Current() != nullptr ? ShaderProgram_Get(Shader_Current()->program) : nullptr;
    return program != nullptr && program->vertexShader && program->pixelShader ? program : nullptr;
}

// A batch of rectangles alone handed to the device as rectangles, with the
// states and counts drawing their vertices would have; false where the
// built-in textured pair would not draw them (a game shader is set).
bool SubmitRects() {
    Batch& b = g_vb.batch;
    // Key 24 is a plain stride, the one VertexBuilder_AllocRects uses. All of the built-in
    // textured pair must exist, since the bindings below use it directly.
    if (b.kind != pr_trianglelist || b.key != 24 || GameProgram() != nullptr || !g_vb.layout24 ||
        !g_vb.vs[PAIR_D] || !g_vb.ps[PAIR_D])
        return false;
    const auto& context = GR_D3D_Context();
    const auto& device = GR_D3D_Device();
    const uint64_t bytes = static_cast<uint64_t>(b.count) * b.stride;
    // As the vertices would be lost: a lost device maps no buffer for them.
    if (b.count == 0 || !context || !device || bytes > UINT32_MAX || device->GetDeviceRemovedReason() != GFX_OK)
        return true;
    Texture_BindBase(b.texture);
    context->IASetPrimitiveTopology(GfxTopology::TriangleList);
    context->IASetInputLayout(g_vb.layout24);
    context->VSSetShader(g_vb.vs[PAIR_D]);
    context->PSSetShader(g_vb.ps[PAIR_D]);
    StateManager::ApplyDirty(true);
    // The device may refuse rectangles. Nothing has been counted by then, so the vertex path can
    // draw and count the same batch without doubling the statistics.
    if (!context->DrawRectangles(b.rects.data(), static_cast<uint32_t>(b.rects.size()))) return false;
    g_vb.stats.frameVertices += b.count;
    g_vb.stats.largestBatch = std::max<uint64_t>(g_vb.stats.largestBatch, b.count);
    ++g_vb.stats.drawCalls;
    return true;
}

// Room for `count` more vertices of one kind, texture and layout: the batch
// goes on where they agree with it and nothing ended it, else it is drawn
// and a new one begun. Answers the index of the first new vertex.
uint32_t ReserveVerts(int kind, GRTexture* texture, uint32_t layoutKey, uint32_t count) {
    Batch& b = g_vb.batch;
    ++g_vb.stats.allocations;
    // The empty batch is marked with kind -1, so a kind outside the known
    // ones is taken as the point list it is drawn as.
    if (kind < pr_pointlist || kind > pr_trianglefan) kind = pr_pointlist;
    uint64_t c = b.count, total = c + count;
    // Pending state changes end the batch, because the vertices already in it belong to the states
    // before the change.
    bool continues = texture == b.texture && kind == b.kind && layoutKey == b.key &&
                     StateManager::PendingMask() == 0 && !b.breakFlag && total <= b.capacityVerts;
    uint64_t needed;
    if (!continues) {
        // When the batch ended for want of room, the old count is added to the new request so the
        // memory grows. At stride 16 with room for 64, 60 vertices plus 6 more ask for 66 * 16 =
        // 1056 bytes and get 2048, room for 128. Above 16384 vertices in total the extra is left
        // out and the batch is just drawn in parts.
        uint64_t hint = (total > b.capacityVerts && total <= 16384) ? c : 0;
        // Must come before the fields below are changed: the flush still draws with the old kind,
        // texture, key and stride.
        VertexBuilder_Flush();
        b.kind = kind;
        b.texture = texture;
        b.key = layoutKey;
        b.stride = VertexBuilder_ResolveStride(layoutKey);
        b.breakFlag = kind == pr_linestrip || kind == pr_trianglestrip || kind == pr_trianglefan;
        needed = (hint + count) * b.stride;
    } else {
        needed = total * b.stride;
    }
    if (needed > b.capacityBytes) EnsureStaging(needed);
    // Read after the flush, so it is 0 for a new batch.
    const uint32_t first = b.count;
    b.count += count;
    return first;
}

} // namespace

// Bytes per vertex for a layout key. Without the format bit the key is itself the stride; with it,
// the remaining bits name a vertex format to look up. The result is never 0.
uint32_t VertexBuilder_ResolveStride(uint32_t key) {
    // A stride of 0 would divide by zero in every size computation below.
    if (!(key & kVertexFormatKeyBit)) return key ? key : 1;
    GRVertexFormatDesc format;
    if (VertexFormat_Describe(key & ~kVertexFormatKeyBit, &format) && format.stride) return format.stride;
    Graphics_Print("Invalid vertex format: 0x%x\n", key);
    return 1;
}

// ---- GPUVertexBuffer ----

void GPUVertexBuffer::Reset() {
    next = nullptr;
    flags = 0;
    buffer.reset();
    layoutKey = stride = writeOffset = size = 0;
    frameStamp = 0;
}

void GPUVertexBuffer::Release() {
    buffer.reset();
}

// Makes the device buffer for a whole number of vertices. False without a device, for zero bytes,
// for more than 32 bits can count, or when creation fails.
bool GPUVertexBuffer::Create(uint32_t key, uint32_t vertexCount, uint32_t createFlags) {
    layoutKey = key;
    stride = VertexBuilder_ResolveStride(key);
    flags = createFlags;
    uint64_t bytes = static_cast<uint64_t>(vertexCount) * stride;
    const auto& device = GR_D3D_Device();
    if (!device || bytes == 0 || bytes > UINT32_MAX) return false;
    size = static_cast<uint32_t>(bytes);
    GfxBufferDesc desc;
    desc.byteWidth = size;
    desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
    bool dynamic = (createFlags & DYNAMIC) != 0;
    // Submit maps its buffers for writing, which needs dynamic usage together with CPU write
    // access. Buffers made without DYNAMIC are filled through Update.
    desc.usage = dynamic ? GfxUsage::Dynamic : GfxUsage::Default;
    desc.cpuAccess = dynamic ? static_cast<uint32_t>(GFX_CPU_ACCESS_WRITE) : 0u;
    GfxResult r = device->CreateBuffer(desc, nullptr, &buffer);
    GR_REPORT(r, "GR_D3D_Device->CreateBuffer", dynamic ? 282 : 294);
    return Gfx_Succeeded(r);
}

// Replaces the start of the buffer. Data beyond the buffer's size is cut off, and bytes past
// `byteCount` keep their contents.
void GPUVertexBuffer::Update(const void* data, uint32_t byteCount) {
    const auto& context = GR_D3D_Context();
    if (!buffer || !context || !data) return;
    uint32_t count = std::min(byteCount, size);
    if (count == 0) return;
    // For a buffer the box counts bytes along its first axis; the other two must span 1 or the box
    // would be empty.
    GfxBox box{0, 0, 0, count, 1, 1};
    context->UpdateSubresource(buffer.get(), 0, &box, data, 0);
}

// ---- the batch ----

void* VertexBuilder_AllocVerts(int kind, GRTexture* texture, uint32_t layoutKey, int n) {
    const uint32_t first = ReserveVerts(kind, texture, layoutKey, static_cast<uint32_t>(std::max(n, 0)));
    // Vertices written after rectangles need theirs in place before them.
    MakeRectVertices();
    Batch& b = g_vb.batch;
    return b.memory.get() + static_cast<size_t>(b.stride) * first;
}

// Like VertexBuilder_AllocVerts for n rectangles, each counted as six vertices of a triangle list,
// so both calls can feed one batch. The pointer ends with the next call that adds to, shortens or
// flushes the batch.
GfxRectangle* VertexBuilder_AllocRects(GRTexture* texture, int n) {
    const uint32_t quads = static_cast<uint32_t>(std::max(n, 0));
    const uint32_t first = ReserveVerts(pr_trianglelist, texture, 24, 6 * quads);
    Batch& b = g_vb.batch;
    // With none pending, the new rectangles begin at the first vertex just reserved; otherwise
    // they extend the run already there.
    if (b.rects.empty()) b.rectFirst = first;
    const size_t at = b.rects.size();
    b.rects.resize(at + quads);
    return b.rects.data() + at;
}

void VertexBuilder_UnallocVerts(int n) {
    // Vertices are taken back singly, and part of a rectangle cannot be expressed, so pending ones
    // are written out first.
    MakeRectVertices();
    Batch& b = g_vb.batch;
    uint32_t back = static_cast<uint32_t>(std::max(n, 0));
    b.count = back > b.count ? 0 : b.count - back;
}

// Draws what is gathered, then commits the pending states. The order matters: committed earlier,
// they would apply to vertices that were put in before the change.
void VertexBuilder_Flush() {
    if (g_vb.batch.kind != -1) {
        Submit();
        EmptyBatch();
    }
    StateManager::CommitPending();
}

// Binds buffer, layout and shaders and issues the draw. It neither flushes the batch nor binds a
// texture; Submit and VertexBuilder_DrawBuffer see to that first. The game's shader program wins
// where GameProgram gives one, otherwise the key or its stride chooses a built-in pair.
void VertexBuilder_Draw(int kind, int vertexCount, uint32_t byteOffset, uint32_t layoutKey,
                        const std::shared_ptr<CGfxBuffer>& buffer) {
    const auto& context = GR_D3D_Context();
    if (!context || !GR_D3D_Device()) return;
    uint32_t stride = VertexBuilder_ResolveStride(layoutKey);
    std::shared_ptr<CGfxInputLayout> layout = g_vb.layout36;
    std::shared_ptr<CGfxVertexShader> vertexShader;
    std::shared_ptr<CGfxPixelShader> pixelShader;
    int pair = PAIR_C;
    // Chooses between PAIR_B (lit) and PAIR_A for vertices that can take either; the other two
    // pairs do not depend on it.
    bool lit = StateManagerM::LightingEnabled();
    ShaderProgram* program = GameProgram();
    const bool gameShader = program != nullptr;
    if (gameShader) {
        vertexShader = program->vertexShader;
        pixelShader = program->pixelShader;
        ShaderProgram_CommitConstants(*program);
        layout = ShaderProgram_GetInputLayout(*program, layoutKey);
        // The game's buffers took the built-in ones' slots: send those again
        // before the next built-in draw.
        StateManagerM::MarkDirty(StateManagerM::DIRTY_MATRICES | StateManagerM::DIRTY_PIXEL_MATERIAL |
                                 StateManagerM::DIRTY_VERTEX_MATERIAL | StateManagerM::DIRTY_LIGHTS);
    } else if (layoutKey & kVertexFormatKeyBit) {
        GRVertexFormatDesc format;
        if (VertexFormat_Describe(layoutKey & ~kVertexFormatKeyBit, &format)) {
            int chosen = -1;
            if (format.elementMask == 6) chosen = PAIR_C;
            if (format.elementMask == 22) chosen = PAIR_D;
            if (format.elementMask == 30) chosen = lit ? PAIR_B : PAIR_A;
            if (chosen >= 0 && g_vb.vs[chosen]) {
                pair = chosen;
                layout = CachedLayout(pair, layoutKey, format);
            }
        }
    } else if (stride == 16) {
        layout = g_vb.layout16, pair = PAIR_C;
    } else if (stride == 24) {
        layout = g_vb.layout24, pair = PAIR_D;
    } else if (stride == 36) {
        layout = g_vb.layout36, pair = lit ? PAIR_B : PAIR_A;
    }
    // Checked before anything is bound, so a draw without a layout leaves the previous bindings as
    // they were.
    if (!layout) {
        Graphics_DebugPrint("Draw failed due to invalid input layout\n");
        return;
    }
    context->IASetVertexBuffer(buffer, stride, byteOffset);
    context->IASetPrimitiveTopology(Topology(kind));
    context->IASetInputLayout(layout);
    context->VSSetShader(gameShader ? vertexShader : g_vb.vs[pair]);
    context->PSSetShader(gameShader ? pixelShader : g_vb.ps[pair]);
    StateManager::ApplyDirty(!gameShader);
    // Starts at vertex 0 because the byte offset went into the buffer binding: with offset 120 and
    // stride 24, vertex 0 is read at byte 120.
    context->Draw(static_cast<uint32_t>(std::max(vertexCount, 0)), 0);
}

void VertexBuilder_DrawBuffer(int kind, int vertexCount, uint32_t byteOffset, uint32_t layoutKey,
                              GRTexture* texture, GPUVertexBuffer* record) {
    if (!record) return;
    // Vertices batched earlier must be drawn before this buffer to keep the drawing order. The
    // texture is bound after that, since the flush binds the batch's own.
    VertexBuilder_Flush();
    Texture_BindBase(texture);
    VertexBuilder_Draw(kind, vertexCount, byteOffset, layoutKey, record->buffer);
    ++g_vb.stats.drawCalls;
}

// Frees the ring and drops shaders, layouts and caches, which belong to the device. Running it
// twice does no harm. The CPU side of the batch is left alone.
void VertexBuilder_Shutdown() {
    for (GPUVertexBuffer* r = g_vb.head; r;) {
        // Read before the record is deleted.
        GPUVertexBuffer* next = r->next;
        r->Release();
        delete r;
        r = next;
    }
    g_vb.head = g_vb.current = nullptr;
    g_vb.stats.ringRecords = 0;
    g_vb.layout36.reset();
    g_vb.layout16.reset();
    g_vb.layout24.reset();
    for (int i = 0; i < kPairs; ++i) {
        g_vb.vs[i].reset();
        g_vb.ps[i].reset();
        g_vb.caches[i].entries.clear();
        g_vb.caches[i].lastHit = -1;
    }
}

// Starts from nothing each time, so it can be called again for a new device. Without one,
// everything stays empty and VertexBuilder_Draw returns early.
void VertexBuilder_Init() {
    VertexBuilder_Shutdown();
    const auto& device = GR_D3D_Device();
    if (!device) return;
    for (int i = 0; i < kPairs; ++i) {
        GR_REPORT(device->CreateVertexShader(kPairShader[i], &g_vb.vs[i]), "", 399);
        GR_REPORT(device->CreatePixelShader(kPairShader[i], &g_vb.ps[i]), "", 416);
    }
    auto make = [&](const GfxInputElement* elements, uint32_t count, int pair, int line,
                    std::shared_ptr<CGfxInputLayout>* out) {
        // A layout is created against its vertex shader's signature, so the shaders come first and
        // a pair whose shader failed gets no layout.
        if (!g_vb.vs[pair]) return;
        GR_REPORT(device->CreateInputLayout(elements, count, g_vb.vs[pair]->Signature(), out),
                  "GR_D3D_Device->CreateInputLayout", line);
    };
    // Made with PAIR_A's signature but also used with PAIR_B when lighting is on, so the two
    // vertex shaders must take the same inputs.
    make(kLayout36, 4, PAIR_A, 559, &g_vb.layout36);
    make(kLayout16, 2, PAIR_C, 575, &g_vb.layout16);
    make(kLayout24, 3, PAIR_D, 592, &g_vb.layout24);
}

// Raising the frame number frees the whole ring for reuse. Vertices still in the batch are
// discarded, not drawn, so they have to be flushed before this call.
void VertexBuilder_EndFrame() {
    ++g_vb.frame;
    g_vb.batch.kind = -1;
    g_vb.batch.count = 0;
    g_vb.batch.rects.clear();
    g_vb.batch.rectFirst = 0;
    g_vb.stats.maxFrameVertices = std::max(g_vb.stats.maxFrameVertices, g_vb.stats.frameVertices);
    g_vb.stats.frameVertices = 0;
}

const VertexBuilderStats& VertexBuilder_Stats() {
    return g_vb.stats;
}
void VertexBuilder_ResetStats() {
    // Kept across the reset because it counts buffers that still exist, not events.
    uint64_t records = g_vb.stats.ringRecords;
    g_vb.stats = VertexBuilderStats();
    g_vb.stats.ringRecords = records;
}
int VertexBuilder_BatchKind() {
    return g_vb.batch.kind;
}
// Includes six for each pending rectangle, even before its vertices are written.
uint32_t VertexBuilder_BatchCount() {
    return g_vb.batch.count;
}
uint64_t VertexBuilder_FrameNumber() {
    return g_vb.frame;
}
const GPUVertexBuffer* VertexBuilder_RingHead() {
    return g_vb.head;
}
const GPUVertexBuffer* VertexBuilder_RingCurrent() {
    return g_vb.current;
}
