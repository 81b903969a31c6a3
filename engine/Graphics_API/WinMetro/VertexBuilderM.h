// The vertex batch: drawing code asks for room for n vertices of one
// primitive kind, texture and vertex layout and writes them in place;
// consecutive requests that agree are submitted as one draw, copied into a
// ring of dynamic vertex buffers. Also the built-in shaders and input
// layouts, and drawing of whole frozen vertex buffers.
// What must stay true: strips and fans are never joined with anything; a
// pending render state ends the batch before the next request, and the
// batch is drawn with the states committed before it; a ring buffer is
// rewritten from its start (discarding) only when it was not written in
// the current frame.
#pragma once

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"

#include <cstdint>
#include <memory>

enum PrimitiveKind {
    pr_pointlist = 1,
    pr_linelist = 2,
    pr_linestrip = 3,
    pr_trianglelist = 4,
    pr_trianglestrip = 5,
    pr_trianglefan = 6,
};

// Layout keys: a stride (16, 24 or 36 for the built-in vertices) or a
// vertex-format id with this bit set.
constexpr uint32_t kVertexFormatKeyBit = 0x1000000u;

// One buffer of the ring (or a frozen vertex buffer's own buffer).
class GPUVertexBuffer {
public:
    enum Flags : uint32_t { DYNAMIC = 2 };
    GPUVertexBuffer* next = nullptr;
    uint32_t flags = 0;
    std::shared_ptr<CGfxBuffer> buffer;
    uint32_t layoutKey = 0, stride = 0;
    uint32_t writeOffset = 0, size = 0;
    uint64_t frameStamp = 0;

    void Reset();
    void Release();
    bool Create(uint32_t key, uint32_t vertexCount, uint32_t createFlags);
    void Update(const void* data, uint32_t byteCount);
};

void* VertexBuilder_AllocVerts(int kind, GRTexture* texture, uint32_t layoutKey, int n);
// Room for n textured quads given as rectangles: in the batch they are the
// six 24-byte triangle-list vertices of each (top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left), joined and counted as
// such. A batch of rectangles alone, drawn with the built-in shaders, goes
// to the device as rectangles; otherwise their vertices are made when the
// batch is drawn or continued with vertices.
GfxRectangle* VertexBuilder_AllocRects(GRTexture* texture, int n);
void VertexBuilder_UnallocVerts(int n);
void VertexBuilder_Draw(int kind, int vertexCount, uint32_t byteOffset, uint32_t layoutKey,
                        const std::shared_ptr<CGfxBuffer>& buffer);
void VertexBuilder_DrawBuffer(int kind, int vertexCount, uint32_t byteOffset, uint32_t layoutKey,
                              GRTexture* texture, GPUVertexBuffer* record);
inline int VertexBuilder_MaxBatchVerts() {
    return 0x4000;
}
inline uint32_t VertexBuilder_GpuBufferMinBytes() {
    return 0x90000;
}
inline bool VertexBuilder_CanDrawDirect(int kind) {
    return kind != pr_trianglefan;
}
inline bool VertexBuilder_CanKeepFrozen() {
    return true;
}
inline bool VertexBuilder_FormatHasPositionColour(uint32_t mask) {
    return (mask & 6u) == 6u;
}
// Stride of a layout key; an unknown vertex format prints its message and
// counts as stride 1.
uint32_t VertexBuilder_ResolveStride(uint32_t layoutKey);

// Counters for the debug overlay.
struct VertexBuilderStats {
    uint64_t allocations = 0, drawCalls = 0;
    uint64_t frameVertices = 0, maxFrameVertices = 0;
    uint64_t largestBatch = 0, longestSearch = 0;
    uint64_t ringRecords = 0;
};
const VertexBuilderStats& VertexBuilder_Stats();
void VertexBuilder_ResetStats();

// The batch and ring as they stand (for the overlay and for tests).
int VertexBuilder_BatchKind();
uint32_t VertexBuilder_BatchCount();
uint64_t VertexBuilder_FrameNumber();
const GPUVertexBuffer* VertexBuilder_RingHead();
const GPUVertexBuffer* VertexBuilder_RingCurrent();
