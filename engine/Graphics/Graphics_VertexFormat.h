// Vertex formats: scripts describe the layout of their own vertices by
// adding elements one at a time between vertex_format_begin and
// vertex_format_end, and name the finished layout by its id. Vertex buffers
// are written and drawn in a format; the vertex batch takes a format id
// (with kVertexFormatKeyBit set) as its layout key.
//
// What must stay true: ids are never reused (the counter only grows, with
// the key bit set); element i carries element bit 1 << i; offsets follow the
// order of adding with no alignment, so the stride is the sum of the
// element sizes; a call that is refused changes nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Graphics/Function_Graphics.h"

enum VertexElementType : int32_t {
    VERTEX_TYPE_FLOAT1 = 1,
    VERTEX_TYPE_FLOAT2 = 2,
    VERTEX_TYPE_FLOAT3 = 3,
    VERTEX_TYPE_FLOAT4 = 4,
    VERTEX_TYPE_COLOUR = 5,
    VERTEX_TYPE_UBYTE4 = 6,
};

enum VertexUsage : int32_t {
    VERTEX_USAGE_POSITION = 1,
    VERTEX_USAGE_COLOUR = 2,
    VERTEX_USAGE_NORMAL = 3,
    VERTEX_USAGE_TEXCOORD = 4,
};

struct VertexElement {
    int32_t offset = 0;
    int32_t type = 0;
    int32_t usage = 0;
    uint32_t bit = 0;
};

struct VertexFormat {
    int32_t id = -1;
    std::vector<VertexElement> elements;
    uint32_t bitMask = 0;   // the OR of the element bits
    int32_t stride = 0;     // bytes per vertex
    uint32_t usageMask = 0; // the OR of 1 << usage
};

// Bytes of an element type; 0 for an unknown type.
int32_t VertexFormat_TypeSize(int32_t type);
// The format of an id (with its key bit), or null.
VertexFormat* VertexFormat_Find(int32_t id);
// Appends an element after the earlier ones; answers the new usage mask.
uint32_t VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit);
// Flushes the batch and destroys every format (game end, tests). The id
// counter goes on.
void VertexFormat_DeleteAll();

// The vertex_format_* built-ins, in their registration order.
GraphicsBuiltinList VertexFormat_Builtins();
void VertexFormat_RegisterBuiltins();
