// The immediate-mode 3-D interface of the older script language: the
// render switches of 3-D mode, a primitive builder for lit vertices
// (position, normal, colour, texture coordinate) and six ready-made solids
// (block, cylinder, cone, ellipsoid, wall, floor).
//
// Vertices gather in one fixed staging area and are handed to the vertex
// batch as 36-byte lit vertices at the primitive's end, or to the active
// recorder node while a 3-D model is being recorded (GraphicsRecorder).
//
// What must stay true: the staging area never overflows (a full area is
// handed over first, keeping the vertices a strip or fan continues from);
// bit 0 of a vertex colour tells an own colour (set) from the draw colour
// (clear), which the recorder's recolouring relies on; every solid leaves
// the texture-repeat flag as it found it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Graphics/Function_Graphics.h"

struct Vertex3D {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex3D) == 36, "the lit vertex layout is 36 bytes");

constexpr int kGR3DStagingVertices = 1001;

// texture: a texture index, -1 for none, or a page-entry handle. Anything
// else draws untextured.
void GR3D_PrimitiveBegin(int32_t kind, int64_t texture);
void GR3D_PrimitiveEnd();
void GR3D_Vertex(float x, float y, float z);
void GR3D_VertexColour(float x, float y, float z, uint32_t colour, float alpha);
void GR3D_VertexTexture(float x, float y, float z, float u, float v);
void GR3D_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha);
void GR3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void GR3D_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float alpha);
void GR3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void GR3D_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                    uint32_t colour, float alpha);

void GR3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                    float vrepeat);
void GR3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                       float vrepeat, bool closed, int32_t steps);
void GR3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                   float vrepeat, bool closed, int32_t steps);
void GR3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                        float vrepeat, int32_t steps);
void GR3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                   float vrepeat);
void GR3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, int64_t texture, float hrepeat,
                    float vrepeat);

// The fog the fog setter asks for: always per-pixel fog here.
int GR3D_GetFogKind();
int GR3D_InitHook();

// The staging area as it stands (tests).
int32_t GR3D_StagedCount();
const Vertex3D* GR3D_StagedVertices();

// d3d_start .. d3d_draw_floor (the version-1 runtime only).
GraphicsBuiltinList Legacy3D_Builtins();
