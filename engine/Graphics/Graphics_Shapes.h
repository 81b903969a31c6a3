// Shapes and the user primitive builder: points, lines, rectangles,
// rounded rectangles, triangles, circles and ellipses, arrows, buttons and
// health bars written straight into the vertex batch with the white
// texture, the circle tables, clearing and the primitive builder.
//
// What must stay true: shape vertices carry the fixed +1 offset where the
// shape's rule says so (the builder's never do); the circle tables hold
// precision + 1 entries of a multiple of 4 between 4 and 64; a primitive
// keeps at most 1,001 vertices and later ones are dropped silently.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/Graphics/Function_Graphics.h"

void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t c);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2);
void Draw_LineWidth(float x1, float y1, float x2, float y2, float w);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float w, uint32_t c1, uint32_t c2);
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                          uint32_t c4, bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float rx, float ry, bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t c1, uint32_t c2,
                          bool outline);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                         uint32_t c3, bool outline);
void Draw_Circle(float x, float y, float r, bool outline);
void Draw_CircleColour(float x, float y, float r, uint32_t c1, uint32_t c2, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, bool outline);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);
// One line strip through the points (x, y pairs), in the draw colour and
// alpha at the drawing depth; fewer than two points draw nothing.
void Draw_LineStrip(const float* xy, int32_t points);
// Flushes the batch and clears every bound target (colour, depth 1, stencil 0).
void Draw_Clear(uint32_t packedColour);

void Draw_InitCircleTables();
void Draw_SetCirclePrecision(int32_t n);
int32_t Draw_GetCirclePrecision();
// Entry i of the unit tables (for tests): cos and sin of 2i pi / n.
float Draw_CircleCos(int32_t i);
float Draw_CircleSin(int32_t i);

// The primitive builder. A handle that is neither -1, an existing texture
// index nor a page-entry handle is refused with a fatal runtime error.
void Draw_PrimitiveBegin(int32_t kind, int64_t textureHandle);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t c, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t c, float alpha);
void Draw_PrimitiveEnd();
int32_t Draw_PrimitiveVertexCount();

// The registration groups of the shape names.
GraphicsBuiltinList Graphics_PixelReadBuiltins();
GraphicsBuiltinList Graphics_ShapeBuiltins();
