// Vertex buffers: scripts build their own meshes in a vertex format, write
// them element by element, and submit them with a primitive kind and a
// texture. A frozen buffer keeps its vertices in a device buffer of its own
// and is drawn from there; the others are copied into the vertex batch.
//
// The writers come in two variants: checked (arguments, buffer state and
// element order verified; the default) and unchecked (the element goes to
// the write position, for speed), chosen by the release-mode switch.
//
// What must stay true: no writer reads or writes outside a live buffer's
// block, whatever the script hands it; every byte count fits 32 bits; a
// format without elements never makes a buffer of its own and nothing
// divides by its zero stride; a frozen buffer keeps a copy of its vertices, so its device
// buffer can be made again after the device objects were released.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class GPUVertexBuffer;

struct VertexBuffer {
    std::vector<uint8_t> data; // the capacity's bytes; empty once frozen
    uint32_t capacity = 0;
    uint32_t writePosition = 0;
    int32_t elementIndex = 0;      // unchecked writing
    int32_t elementsPerVertex = 0; // of the format being written
    uint32_t writtenBits = 0;      // checked writing
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t formatWriting = -1;
    int32_t finishedFormat = -1;
    std::vector<uint8_t> frozenBytes; // the vertices a frozen buffer's device buffer holds
    std::unique_ptr<GPUVertexBuffer> gpu;

    VertexBuffer();
    ~VertexBuffer();
};

// A new buffer of that many bytes: its index, or -1 when the size does not
// fit a 32-bit byte count.
int32_t VertexBuffer_Create(int64_t bytes);
// The buffer of an index, or null.
VertexBuffer* VertexBuffer_Get(int32_t index);
void VertexBuffer_Delete(int32_t index);
// Every buffer destroyed and the table emptied (game end, tests).
void VertexBuffer_DeleteAll();
// Starts writing in a format; false (and nothing changes) for a missing,
// frozen buffer or an unknown format.
bool VertexBuffer_Begin(int32_t index, int32_t format);
bool VertexBuffer_End(int32_t index);
// Moves the vertices into a device buffer; false (buffer unchanged) when
// none could be made.
bool VertexBuffer_Freeze(VertexBuffer* buffer);
// Draws the buffer: a frozen one from its device buffer (made again when it
// was released), the others through the vertex batch.
void VertexBuffer_Submit(VertexBuffer* buffer, int32_t kind, int64_t texture);
// Graphics shutdown: the frozen buffers' device buffers go.
void VertexBuffer_ReleaseAllGPU();

// The vertex-buffer built-ins in their registration order, with the
// writers, vertex_submit and vertex_freeze in their checked variants, and
// the switch between the variants (checked = not release mode).
void VertexBuffer_RegisterBuiltins();
void VertexBuffer_SelectVariants(bool checked);
// Installs the lookup the buffer built-ins find vertex buffers through.
void VertexBuffer_LendToBuffers();
