// The graphics recorder: captures what the legacy 3-D drawing calls would
// draw, keeps it as plain triangle, line and point lists, uploads each list
// once into a GPU vertex buffer and draws it again, moved to a position, on
// request. A 3-D model keeps one node per texture it was drawn with.
//
// What must stay true: strips and fans are recorded as lists that keep the
// winding of their first triangle; recolouring changes exactly the vertices
// that carry the colour mark (own colours have bit 0 set and never match)
// and makes the next replay upload again; a replay leaves the world matrix
// and the texture-repeat flag as it found them. Main thread only; one node
// at most is being recorded at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Graphics/Graphics_Legacy3D.h"

class GPUVertexBuffer;
struct GRTexture;

class RecorderNode {
public:
    struct Class {
        std::vector<Vertex3D> vertices;
        std::unique_ptr<GPUVertexBuffer> buffer;
        uint32_t deviceSerial = 0; // the device the buffer was made on
    };

    // 1: never recolour; -2 until the model drawing sets it.
    int32_t colourMark = -2;
    int64_t textureArg = -1;
    GRTexture* texture = nullptr;
    // The texture object's serial (0 for none): what tells a texture made
    // again under the same index apart, whatever address it got.
    uint64_t textureSerial = 0;
    Class triangles, lines, points;

    RecorderNode();
    ~RecorderNode();
    RecorderNode(const RecorderNode&) = delete;
    RecorderNode& operator=(const RecorderNode&) = delete;

    void Record(int kind, int n, const Vertex3D* vertices);
    void Recolour(uint32_t colour);
    void ReleaseGPUBuffers();
    void Replay(float x, float y, float z);
};

// The node the primitive ends go to instead of the batch; null when
// nothing is being recorded.
void Recorder_SetActive(RecorderNode* node);
RecorderNode* Recorder_Active();
