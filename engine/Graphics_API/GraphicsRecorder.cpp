// The graphics recorder: recording, recolouring and replaying nodes.
#include "engine/Graphics_API/GraphicsRecorder.h"

#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "platform/Graphics/GfxDevice.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

namespace {

// Vertices passed to Record are flattened into three CPU-side lists, and these stay the master
// copy: Replay builds a GPU buffer from each list when it needs one, so buffers can be dropped at
// any time. Recolour edits the lists and drops the buffers. Record leaves an existing buffer
// alone, so recording has to be finished before the first Replay. The active node is a plain
// pointer that owns nothing.
RecorderNode* g_recorderActive = nullptr;

void RecorderAppend(std::vector<Vertex3D>& to, const Vertex3D& a, const Vertex3D& b, const Vertex3D& c) {
    to.push_back(a);
    to.push_back(b);
    to.push_back(c);
}

void RecorderReplayClass(RecorderNode::Class& c, int kind, GRTexture* texture) {
    if (c.vertices.empty()) return;
    const uint32_t count = static_cast<uint32_t>(c.vertices.size());
    // A buffer of a device that was since re-created is made again.
    const auto& device = GR_D3D_Device();
    const uint32_t serial = device ? device->GetSerial() : 0;
    if (c.buffer && c.deviceSerial != serial) c.buffer.reset();
    if (!c.buffer) {
        auto record = std::make_unique<GPUVertexBuffer>();
        // A buffer that cannot be made leaves the class undrawn this time;
        // the next replay tries again.
        if (!record->Create(sizeof(Vertex3D), count, 0)) {
            record->Release();
            return;
        }
        record->Update(c.vertices.data(), count * static_cast<uint32_t>(sizeof(Vertex3D)));
        // Stored only once created and filled, so a non-null buffer is one that can be drawn.
        c.buffer = std::move(record);
        c.deviceSerial = serial;
    }
    VertexBuilder_DrawBuffer(kind, static_cast<int>(count), 0, sizeof(Vertex3D), texture, c.buffer.get());
}

} // namespace

RecorderNode::RecorderNode() = default;

RecorderNode::~RecorderNode() {
    ReleaseGPUBuffers();
    // A node destroyed while recording must not stay behind as a dangling active pointer.
    if (g_recorderActive == this) g_recorderActive = nullptr;
}

void RecorderNode::Record(int kind, int n, const Vertex3D* v) {
    if (n <= 0) return;
    const size_t count = static_cast<size_t>(n);
    switch (kind) {
    case pr_linelist: lines.vertices.insert(lines.vertices.end(), v, v + count); break;
    case pr_linestrip:
        // Each inner point is stored twice: 4 points give 3 segments, 6 vertices. Testing i + 1 <
        // count avoids an unsigned subtraction and stores nothing for a single point.
        for (size_t i = 0; i + 1 < count; ++i) {
            lines.vertices.push_back(v[i]);
            lines.vertices.push_back(v[i + 1]);
        }
        break;
    case pr_trianglelist: triangles.vertices.insert(triangles.vertices.end(), v, v + count); break;
    case pr_trianglestrip:
        // Every other triangle is turned round so all keep the first's winding.
        for (size_t i = 0; i + 2 < count; ++i) {
            // A strip of 5 vertices becomes 0 1 2, then 3 2 1, then 2 3 4.
            if (i % 2 == 0)
                RecorderAppend(triangles.vertices, v[i], v[i + 1], v[i + 2]);
            else
                RecorderAppend(triangles.vertices, v[i + 2], v[i + 1], v[i]);
        }
        break;
    case pr_trianglefan:
        // A fan of 5 vertices becomes 0 1 2, 0 2 3 and 0 3 4.
        for (size_t i = 0; i + 2 < count; ++i)
            RecorderAppend(triangles.vertices, v[0], v[i + 1], v[i + 2]);
        break;
    default: points.vertices.insert(points.vertices.end(), v, v + count); break;
    }
}

void RecorderNode::Recolour(uint32_t colour) {
    // An odd mark could match vertices that carry their own colour.
    if (colourMark & 1) return;
    const uint32_t mark = static_cast<uint32_t>(colourMark);
    // Clearing bit 0 keeps the new mark even, so the next call can recolour again: 0xFFFFFFFF is
    // stored as 0xFFFFFFFE.
    const uint32_t c = colour & ~1u;
    for (Class* k : {&triangles, &lines, &points})
        for (Vertex3D& vertex : k->vertices)
            if (vertex.colour == mark) vertex.colour = c;
    ReleaseGPUBuffers();
    // Set after the loop, which finds vertices by the old mark; the next call looks for this
    // colour.
    colourMark = static_cast<int32_t>(c);
}

void RecorderNode::ReleaseGPUBuffers() {
    for (Class* k : {&triangles, &lines, &points}) {
        if (k->buffer) k->buffer->Release();
        k->buffer.reset();
    }
}

void RecorderNode::Replay(float x, float y, float z) {
    Matrix saved, offset, world;
    Matrix_Get(MATRIX_WORLD, saved);
    Matrix_SetIdentity(offset);
    offset.m[12] = x, offset.m[13] = y, offset.m[14] = z;
    // The offset is applied in model space, before the world transform.
    Matrix_Multiply(world, offset, saved);
    Matrix_Set(MATRIX_WORLD, world);
    GR_MarkCullBoundsDirty();
    const bool repeat = GPU_GetTexRepeat();
    GPU_SetTexRepeat(true);
    // Untextured geometry samples the white texel, as the batch does.
    GRTexture* drawWith = texture != nullptr ? texture : Texture_GetTexture(GR_GetWhiteTexture());
    // Classes are drawn in this fixed order, so the order in which triangles, lines and points
    // were recorded relative to each other is not kept.
    RecorderReplayClass(triangles, pr_trianglelist, drawWith);
    RecorderReplayClass(lines, pr_linelist, drawWith);
    RecorderReplayClass(points, pr_pointlist, drawWith);
    GPU_SetTexRepeat(repeat);
    Matrix_Set(MATRIX_WORLD, saved);
    GR_MarkCullBoundsDirty();
}

void Recorder_SetActive(RecorderNode* node) {
    g_recorderActive = node;
}
RecorderNode* Recorder_Active() {
    return g_recorderActive;
}
