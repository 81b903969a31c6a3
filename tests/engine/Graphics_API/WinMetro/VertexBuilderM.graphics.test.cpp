// The vertex batch: what joins requests into one draw and what starts a new
// one, how fans and strips are submitted, how the ring of GPU buffers
// grows, aligns batches and is reused in later frames, and quads given as
// rectangles.
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using VertexBatch = BackEndFrame;

// n zeroed vertices of the given kind and layout.
void Request(int kind, GRTexture* texture, uint32_t key, int n) {
    void* v = VertexBuilder_AllocVerts(kind, texture, key, n);
    // The stride is resolved from the key instead of using the key itself, because a key of 0
    // counts as one byte a vertex. The cleared length then matches the request: 6 vertices of key
    // 24 are 144 bytes.
    std::memset(v, 0, static_cast<size_t>(n) * VertexBuilder_ResolveStride(key));
}

TEST_F(VertexBatch, RequestsThatAgreeMakeOneDraw) {
    // No pixel is read in this test, so an empty texture object serves; what counts is whether two
    // requests name the same one.
    GRTexture page;
    Request(pr_trianglelist, &page, 24, 6);
    Request(pr_trianglelist, &page, 24, 6);
    EXPECT_EQ(VertexBuilder_BatchCount(), 12u);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 1u);
    EXPECT_EQ(VertexBuilder_Stats().frameVertices, 12u);
    EXPECT_EQ(VertexBuilder_Stats().allocations, 2u);

    // Any difference of texture, kind or layout starts a new batch.
    GRTexture other;
    // The flush above emptied the batch, so this request opens the second draw. Each of the next
    // three differs from the one before it in one respect only (texture, then kind, then layout),
    // which brings the total to 1 + 4 = 5.
    Request(pr_trianglelist, &page, 24, 6);
    Request(pr_trianglelist, &other, 24, 6);
    Request(pr_linelist, &other, 24, 2);
    Request(pr_linelist, &other, 16, 2);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 5u);
}

// The first rectangle is still waiting in the batch when the mode changes, so it has to be drawn
// before the new mode is applied; otherwise both rectangles would come out additive.
TEST_F(VertexBatch, ABlendChangeEndsTheBatchAndTheFirstKeepsTheOldMode) {
    Clear(0xFFFF8040u);
    const uint32_t colour = 0x808000FFu; // red, half alpha, some blue
    Rect16(0, 0, 4, 4, colour);
    GPU_SetBlendMode(BM_ADD);
    Rect16(8, 0, 12, 4, colour);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 2u);
    EXPECT_EQ(Pixel(2, 2), 0xBFBF40A0u) << "normal blending";
    // Source alpha 128 scales the source before it is added: red 128 + 64 = 192 (C0), green 0 +
    // 128 = 128 (80), blue 64 + 255 stops at 255 (FF).
    EXPECT_EQ(Pixel(10, 2), 0xFFFF80C0u) << "additive blending";

    // Toggling a state back before the next request leaves nothing pending.
    Rect16(0, 8, 4, 12, colour);
    // Additive is the mode already applied, so the detour through normal ends where it began. The
    // next rectangle can join the waiting one, and the count rises by one only, from 2 to 3.
    GPU_SetBlendMode(BM_NORMAL);
    GPU_SetBlendMode(BM_ADD);
    EXPECT_EQ(StateManager::PendingMask(), 0u);
    Rect16(8, 8, 12, 12, colour);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 3u);
}

// A fan of n vertices becomes n - 2 separate triangles, each starting with vertex 0, so 5 vertices
// are submitted as 3 * (5 - 2) = 9.
TEST_F(VertexBatch, AFanIsSubmittedAsATriangleList) {
    auto* v = static_cast<float*>(VertexBuilder_AllocVerts(pr_trianglefan, nullptr, 16, 5));
    for (int i = 0; i < 5; ++i) {
        // Sixteen bytes are four floats, so vertex i begins at float 4 * i.
        v[i * 4] = static_cast<float>(i); // x marks the vertex
        v[i * 4 + 1] = v[i * 4 + 2] = v[i * 4 + 3] = 0.0f;
    }
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().frameVertices, 9u);
    const GPUVertexBuffer* ring = VertexBuilder_RingCurrent();
    ASSERT_NE(ring, nullptr);
    // After the flush writeOffset stands just past the batch, so its 9 vertices of 16 bytes begin
    // 144 bytes earlier. This holds only while the fan is the last batch written.
    const uint8_t* bytes = ring->buffer->Bytes() + ring->writeOffset - 9 * 16;
    std::vector<int> order;
    for (int i = 0; i < 9; ++i) {
        float x;
        std::memcpy(&x, bytes + i * 16, 4);
        order.push_back(static_cast<int>(x));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));

    // A fan of fewer than three vertices draws nothing.
    Request(pr_trianglefan, nullptr, 16, 2);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 1u);
}

// Two strips put end to end would gain primitives bridging the last vertices of one and the first
// of the next, so each request is its own draw even when everything agrees. The vertices are not
// expanded as a fan's are: 4 + 4 + 3 + 3 = 14.
TEST_F(VertexBatch, StripsAreNeverJoined) {
    GRTexture page;
    Request(pr_trianglestrip, &page, 24, 4);
    Request(pr_trianglestrip, &page, 24, 4);
    Request(pr_linestrip, &page, 24, 3);
    Request(pr_linestrip, &page, 24, 3);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 4u);
    EXPECT_EQ(VertexBuilder_Stats().frameVertices, 14u);
}

TEST_F(VertexBatch, AnOversizedBatchGetsARingBufferOfExactlyItsSize) {
    ASSERT_EQ(VertexBuilder_RingHead(), nullptr);
    Request(pr_trianglelist, nullptr, 24, 30000); // 720,000 bytes, beyond 16,384 vertices too
    VertexBuilder_Flush();
    const GPUVertexBuffer* head = VertexBuilder_RingHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->size, 720000u);
    EXPECT_EQ(head->next, nullptr);
    EXPECT_EQ(VertexBuilder_Stats().largestBatch, 30000u);
}

TEST_F(VertexBatch, TheRingGrowsInOneFrameAndIsReusedInTheNext) {
    const int n = 16384; // 393,216 bytes of 24-byte vertices: one per buffer
    // The batch leaves 589,824 - 393,216 = 196,608 bytes in its buffer, too few for a second batch
    // of the same size.
    Request(pr_trianglelist, nullptr, 24, n);
    VertexBuilder_Flush();
    const GPUVertexBuffer* first = VertexBuilder_RingHead();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size, 589824u);
    // Going back to the start of the first buffer would overwrite vertices written in this same
    // frame, so the ring has to gain a record instead.
    Request(pr_pointlist, nullptr, 24, n);
    VertexBuilder_Flush();
    const GPUVertexBuffer* second = VertexBuilder_RingCurrent();
    EXPECT_NE(second, first) << "the first was written in this frame";
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(VertexBuilder_Stats().ringRecords, 2u);

    // Ending the frame is what makes the first buffer reusable: its stamp then belongs to an
    // earlier frame.
    VertexBuilder_EndFrame();
    Request(pr_trianglelist, nullptr, 24, n);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_RingCurrent(), first) << "no room left in the second";
    EXPECT_EQ(first->writeOffset, 393216u) << "rewritten from its start";
    EXPECT_EQ(first->frameStamp, VertexBuilder_FrameNumber());
    EXPECT_EQ(VertexBuilder_Stats().ringRecords, 2u);
}

TEST_F(VertexBatch, BatchesOfAnotherStrideStartOnTheirOwnMultiple) {
    Request(pr_pointlist, nullptr, 16, 1);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_RingCurrent()->writeOffset, 16u);
    // The batch cannot start at byte 16, which is no multiple of 24. It starts at 24, a whole
    // vertex in, and ends at 48.
    Request(pr_pointlist, nullptr, 24, 1);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_RingCurrent()->writeOffset, 48u);
}

TEST_F(VertexBatch, EmptyFlushOnlyCommitsAndUnallocGivesBack) {
    GPU_SetBlendMode(BM_ADD);
    EXPECT_NE(StateManager::PendingMask(), 0u);
    // With no vertices waiting, the flush still hands the pending blend state to the device, whose
    // destination factor for additive blending is one.
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls, 0u);
    EXPECT_EQ(StateManager::PendingMask(), 0u);
    EXPECT_EQ(StateManager::GetAppliedRenderState(RS_DEST_BLEND), static_cast<uint32_t>(BM_ONE));

    Request(pr_trianglelist, nullptr, 16, 6);
    Request(pr_trianglelist, nullptr, 16, 3);
    // Vertices are given back from the end of the batch, across request bounds: 6 + 3 were joined,
    // and 6 remain.
    VertexBuilder_UnallocVerts(3);
    EXPECT_EQ(VertexBuilder_BatchCount(), 6u);
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().frameVertices, 6u);
}

TEST_F(VertexBatch, UnknownVertexFormatCountsAsStrideOne) {
    EXPECT_EQ(VertexBuilder_ResolveStride(kVertexFormatKeyBit | 5), 1u);
    EXPECT_EQ(Printed(), "Invalid vertex format: 0x1000005\n");
    // A zero stride is taken as one, not divided by.
    EXPECT_EQ(VertexBuilder_ResolveStride(0), 1u);
    Request(pr_pointlist, nullptr, 0, 3);
    // No value is checked here; the point is that a batch of stride one, made from key 0, gets
    // through the flush.
    VertexBuilder_Flush();
}

// Quads given as rectangles batch, count and draw as their six vertices
// would: joined with rectangles and with vertices before and after them,
// a rectangle taken back, a blend change and a batch of another layout
// between them, and a run long enough for a batch of rectangles alone.
TEST_F(VertexBatch, RectanglesBatchCountAndDrawAsTheirVertices) {
    uint32_t texels[16];
    // The step's low byte is 0, so the red byte stays FF while alpha climbs from 40 to E6.
    // Differing, translucent texels make a wrong coordinate or drawing order visible in the
    // pixels.
    for (uint32_t i = 0; i < 16; ++i)
        texels[i] = 0x40FFFFFFu + i * 0x0B0D1100u;
    GRTexture* texture = Texture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(texels), 4, 4, nullptr);
    ASSERT_NE(texture, nullptr);
    uint32_t seed = 1;
    // A fixed seed gives repeatable quads. The low 8 bits of the state are dropped, as they repeat
    // after short periods in such a generator; the result lies in 0 to n - 1.
    auto next = [&seed](uint32_t n) { return (((seed = seed * 1103515245u + 12345u) >> 8) & 0xFFFFFFu) % n; };
    std::vector<GfxRectangle> quads;
    // Forty is the sum of the add calls below: 3 + 2 + 1 + 2 + 12 + 3 + 8 + 9. Adding quads there
    // needs more here.
    for (int i = 0; i < 40; ++i) {
        GfxRectangle r;
        r.x0 = static_cast<float>(next(56)) + 0.25f * static_cast<float>(next(4));
        r.y0 = static_cast<float>(next(40)) + 0.25f * static_cast<float>(next(4));
        r.x1 = r.x0 + 1.0f + static_cast<float>(next(12)), r.y1 = r.y0 + 1.0f + static_cast<float>(next(12));
        r.z = 0.0f, r.u0 = 0.0f, r.v0 = 0.0f, r.u1 = 1.0f, r.v1 = 1.0f;
        r.colour = 0x80000000u | next(0x1000000);
        quads.push_back(r);
    }
    struct Outcome {
        std::vector<uint32_t> batchCounts, pixels;
        VertexBuilderStats stats;
    };
    // Draws the same sequence either way; with rects false even the rectangle steps are sent as
    // vertices. Both runs begin from the same clear colour and zeroed counts, and the blend mode
    // is back to normal at the end, so the second is not affected by the first.
    auto run = [&](bool rects) {
        Outcome o;
        Clear(0xFF203040u);
        VertexBuilder_ResetStats();
        size_t at = 0;
        auto add = [&](size_t n, bool asRects) {
            if (asRects && rects) {
                GfxRectangle* r = VertexBuilder_AllocRects(texture, static_cast<int>(n));
                std::copy(quads.begin() + at, quads.begin() + at + n, r);
            } else {
                auto* v = static_cast<uint8_t*>(
                    VertexBuilder_AllocVerts(pr_trianglelist, texture, 24, static_cast<int>(6 * n)));
                for (size_t k = at; k < at + n; ++k) {
                    const GfxRectangle& q = quads[k];
                    const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0},
                                                 {q.x1, q.y1, q.u1, q.v1}, {q.x1, q.y1, q.u1, q.v1},
                                                 {q.x0, q.y1, q.u0, q.v1}, {q.x0, q.y0, q.u0, q.v0}};
                    for (const auto& c : corners) {
                        const float position[3] = {c[0], c[1], q.z};
                        std::memcpy(v, &c[2], 8);
                        std::memcpy(v + 8, &q.colour, 4);
                        std::memcpy(v + 12, position, 12);
                        v += 24;
                    }
                }
            }
            at += n;
            o.batchCounts.push_back(VertexBuilder_BatchCount());
        };
        add(3, true);
        add(2, true);  // joins the rectangles
        add(1, false); // vertices after rectangles in one batch
        add(2, true);  // rectangles after vertices
        Rect16(0, 0, 3, 3, 0xFF00FF00u);
        add(12, true); // a batch of rectangles alone
        add(3, true);
        // The amount is counted in vertices for rectangles too, so 6 is one quad: 72 + 18 - 6 =
        // 84. The position in quads does not move back, so the next step goes on with the
        // following quad.
        VertexBuilder_UnallocVerts(6); // the last rectangle taken back
        o.batchCounts.push_back(VertexBuilder_BatchCount());
        GPU_SetBlendMode(BM_ADD);
        add(8, true);
        GPU_SetBlendMode(BM_NORMAL);
        add(9, true);
        VertexBuilder_Flush();
        o.stats = VertexBuilder_Stats();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                o.pixels.push_back(Pixel(x, y));
        return o;
    };
    const Outcome vertices = run(false), rectangles = run(true);
    EXPECT_EQ(rectangles.batchCounts, vertices.batchCounts);
    EXPECT_EQ(rectangles.stats.allocations, vertices.stats.allocations);
    EXPECT_EQ(rectangles.stats.drawCalls, vertices.stats.drawCalls);
    EXPECT_EQ(rectangles.stats.frameVertices, vertices.stats.frameVertices);
    EXPECT_EQ(rectangles.stats.largestBatch, vertices.stats.largestBatch);
    EXPECT_EQ(rectangles.pixels, vertices.pixels);
    // Two blank frames would also be equal, so this makes sure that something was drawn.
    EXPECT_NE(std::count(vertices.pixels.begin(), vertices.pixels.end(), 0xFF203040u), kWidth * kHeight);
    // The draws are the first 8 quads, the untextured rectangle, the next 14 quads, the 8 additive
    // ones and the last 9.
    EXPECT_EQ(vertices.stats.drawCalls, 5u);
    Texture_Destroy(texture);
}

} // namespace
