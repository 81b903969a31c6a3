// Textured quads: every 2-D image ends as two triangles of 24-byte vertices
// {u, v, colour, x, y, z} in the vertex batch. One set draws a whole
// texture-table texture, the other a texture-page entry with its trimming.
//
// What must stay true: a texture index or page entry that names no texture
// in use draws nothing and answers false; clipping that leaves nothing is
// still true. Angles are radians, rotating about the drawing position.
#pragma once

#include <cstdint>

struct GRTexture;
struct TPageEntry;

bool Texture_DrawSimple(int index, float x, float y);
bool Texture_DrawExt(int index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha);
bool Texture_DrawPart(int index, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha);
bool Texture_DrawGeneral(int index, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t c0, uint32_t c1, uint32_t c2,
                         uint32_t c3, float alpha);
bool Texture_DrawTiled(int index, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool across, bool down, float left, float top, float width, float height, uint32_t colour,
                       float alpha);

bool TPE_DrawSimple(TPageEntry* entry, float x, float y);
bool TPE_DrawExt(TPageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                 float angle, uint32_t colour, float alpha);
bool TPE_DrawPart(TPageEntry* entry, float left, float top, float width, float height, float x, float y,
                  float xScale, float yScale, float angle, uint32_t colour, float alpha);
bool TPE_DrawGeneral(TPageEntry* entry, float left, float top, float width, float height, float x, float y,
                     float xScale, float yScale, float angle, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                     float alpha);
bool TPE_DrawPos(TPageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
bool TPE_DrawTiled(TPageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                   bool across, bool down, uint32_t colour, float alpha);

// One quad in the standard order (TL, TR, BR, BR, BL, TL).
void Texture_WriteQuad(GRTexture* texture, const float tl[2], const float tr[2], const float br[2],
                       const float bl[2], float u0, float v0, float u1, float v1, uint32_t c0, uint32_t c1,
                       uint32_t c2, uint32_t c3);
