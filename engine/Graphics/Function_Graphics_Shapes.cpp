// The shape, pixel-read, circle-precision and primitive-builder built-ins.
// Coordinates, sizes, amounts and alphas convert as reals, colours and
// indices as integers, flags as booleans (more than 0.5 is true); the two
// outline flags that take any positive real are marked where they are read.
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Path/Path_Class.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Sprite/Sprite_Manager.h"

namespace {

// Converts script arguments for the shape, pixel and primitive functions and hands them on. A
// typical built-in fills a local float array, then a colour array through ShapeColours, then reads
// its flags, following the script's argument order so that the earliest bad argument is met first.
// Pixel reads go through ShapePixelAt, which maps a room position to the drawing target. The
// primitive builder spreads over several script calls, begin, vertices and end, and whatever is
// kept between them lives behind the Draw_ functions. Two tables near the end publish the names.
uint32_t ShapeC(const ScriptValue* a, int i) {
    // The cast keeps the bits, so a colour of -1 arrives as 0xFFFFFFFF.
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}
// The two flags that count any real above 0 as true.
bool ShapePositive(const ScriptValue* a, int i) {
    // A flag of 0.3 is true here but false through Arg_GetBool. draw_roundrect_ext and
    // draw_triangle read their outline flag this way.
    return Arg_GetReal(a, i) > 0.0;
}
// Arguments from..from + n - 1 as colours, each read before the next (as
// Arg_GetFloats reads numbers): of two arguments that hold no number the
// earlier is the one reported. (Inside one call's argument list the users'
// compiler reads them last to first.)
void ShapeColours(const ScriptValue* a, int from, int n, uint32_t* out) {
    // With from 4 and n 2 this reads arguments 4 and 5 into out[0] and out[1]; out must have room
    // for n values.
    for (int i = 0; i < n; ++i)
        out[i] = ShapeC(a, from + i);
}

KK_BUILTIN(F_DrawPoint) {
    BuiltinArgs<2> a(argc, args);
    float p[2];
    // The numbers are the first argument and how many to read, so the count must not exceed the
    // size of p. The same pattern returns in the built-ins below.
    Arg_GetFloats(a, 0, 2, p);
    Draw_Point(p[0], p[1]);
}
KK_BUILTIN(F_DrawPointColour) {
    BuiltinArgs<3> a(argc, args);
    float p[2];
    Arg_GetFloats(a, 0, 2, p);
    Draw_PointColour(p[0], p[1], ShapeC(a, 2));
}
KK_BUILTIN(F_DrawLine) {
    BuiltinArgs<4> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    Draw_Line(p[0], p[1], p[2], p[3]);
}
KK_BUILTIN(F_DrawLineColour) {
    BuiltinArgs<6> a(argc, args);
    float p[4];
    uint32_t c[2];
    Arg_GetFloats(a, 0, 4, p);
    // The colours start at 4, where the four floats end. A new coordinate argument would move this
    // index, the BuiltinArgs count and the table entry together.
    ShapeColours(a, 4, 2, c);
    Draw_LineColour(p[0], p[1], p[2], p[3], c[0], c[1]);
}
KK_BUILTIN(F_DrawLineWidth) {
    BuiltinArgs<5> a(argc, args);
    float p[5];
    Arg_GetFloats(a, 0, 5, p);
    Draw_LineWidth(p[0], p[1], p[2], p[3], p[4]);
}
KK_BUILTIN(F_DrawLineWidthColour) {
    BuiltinArgs<7> a(argc, args);
    float p[5];
    uint32_t c[2];
    Arg_GetFloats(a, 0, 5, p);
    ShapeColours(a, 5, 2, c);
    Draw_LineWidthColour(p[0], p[1], p[2], p[3], p[4], c[0], c[1]);
}
KK_BUILTIN(F_DrawRectangle) {
    BuiltinArgs<5> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    Draw_Rectangle(p[0], p[1], p[2], p[3], Arg_GetBool(a, 4));
}
KK_BUILTIN(F_DrawRectangleColour) {
    BuiltinArgs<9> a(argc, args);
    float p[4];
    uint32_t c[4];
    Arg_GetFloats(a, 0, 4, p);
    ShapeColours(a, 4, 4, c);
    // Four floats and four colours fill arguments 0 to 7, which puts the outline flag at 8.
    Draw_RectangleColour(p[0], p[1], p[2], p[3], c[0], c[1], c[2], c[3], Arg_GetBool(a, 8));
}
KK_BUILTIN(F_DrawRoundRect) {
    BuiltinArgs<5> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    // This form has no arguments for the corners and passes 10 and 10 where draw_roundrect_ext
    // passes arguments 4 and 5. F_DrawRoundRectColour uses the same pair, so change both together.
    Draw_RoundRect(p[0], p[1], p[2], p[3], 10.0f, 10.0f, Arg_GetBool(a, 4));
}
KK_BUILTIN(F_DrawRoundRectExt) {
    BuiltinArgs<7> a(argc, args);
    float p[6];
    Arg_GetFloats(a, 0, 6, p);
    // The flag test differs from the coloured variant, which uses Arg_GetBool: 0.3 draws an
    // outline here and a filled shape there.
    Draw_RoundRect(p[0], p[1], p[2], p[3], p[4], p[5], ShapePositive(a, 6));
}
KK_BUILTIN(F_DrawRoundRectColour) {
    BuiltinArgs<7> a(argc, args);
    float p[4];
    uint32_t c[2];
    Arg_GetFloats(a, 0, 4, p);
    ShapeColours(a, 4, 2, c);
    Draw_RoundRectColour(p[0], p[1], p[2], p[3], 10.0f, 10.0f, c[0], c[1], Arg_GetBool(a, 6));
}
KK_BUILTIN(F_DrawRoundRectColourExt) {
    BuiltinArgs<9> a(argc, args);
    float p[6];
    uint32_t c[2];
    Arg_GetFloats(a, 0, 6, p);
    ShapeColours(a, 6, 2, c);
    Draw_RoundRectColour(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], Arg_GetBool(a, 8));
}
KK_BUILTIN(F_DrawTriangle) {
    BuiltinArgs<7> a(argc, args);
    float p[6];
    Arg_GetFloats(a, 0, 6, p);
    // As in draw_roundrect_ext, any positive flag counts; draw_triangle_colour needs more than
    // 0.5.
    Draw_Triangle(p[0], p[1], p[2], p[3], p[4], p[5], ShapePositive(a, 6));
}
KK_BUILTIN(F_DrawTriangleColour) {
    BuiltinArgs<10> a(argc, args);
    float p[6];
    uint32_t c[3];
    Arg_GetFloats(a, 0, 6, p);
    ShapeColours(a, 6, 3, c);
    Draw_TriangleColour(p[0], p[1], p[2], p[3], p[4], p[5], c[0], c[1], c[2], Arg_GetBool(a, 9));
}
KK_BUILTIN(F_DrawCircle) {
    BuiltinArgs<4> a(argc, args);
    float p[3];
    Arg_GetFloats(a, 0, 3, p);
    Draw_Circle(p[0], p[1], p[2], Arg_GetBool(a, 3));
}
KK_BUILTIN(F_DrawCircleColour) {
    BuiltinArgs<6> a(argc, args);
    float p[3];
    uint32_t c[2];
    Arg_GetFloats(a, 0, 3, p);
    ShapeColours(a, 3, 2, c);
    Draw_CircleColour(p[0], p[1], p[2], c[0], c[1], Arg_GetBool(a, 5));
}
KK_BUILTIN(F_DrawEllipse) {
    BuiltinArgs<5> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    Draw_Ellipse(p[0], p[1], p[2], p[3], Arg_GetBool(a, 4));
}
KK_BUILTIN(F_DrawEllipseColour) {
    BuiltinArgs<7> a(argc, args);
    float p[4];
    uint32_t c[2];
    Arg_GetFloats(a, 0, 4, p);
    ShapeColours(a, 4, 2, c);
    Draw_EllipseColour(p[0], p[1], p[2], p[3], c[0], c[1], Arg_GetBool(a, 6));
}
KK_BUILTIN(F_DrawArrow) {
    BuiltinArgs<5> a(argc, args);
    float p[5];
    Arg_GetFloats(a, 0, 5, p);
    Draw_Arrow(p[0], p[1], p[2], p[3], p[4]);
}
KK_BUILTIN(F_DrawButton) {
    BuiltinArgs<5> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    Draw_Button(p[0], p[1], p[2], p[3], Arg_GetBool(a, 4));
}
KK_BUILTIN(F_DrawHealthbar) {
    BuiltinArgs<11> a(argc, args);
    float p[5];
    uint32_t c[3]; // back, min, max
    Arg_GetFloats(a, 0, 5, p);
    ShapeColours(a, 5, 3, c);
    // Read before the two flags to keep to the argument order, although the draw call takes all
    // three last.
    const int32_t direction = Arg_GetInt32(a, 8);
    const bool showBack = Arg_GetBool(a, 9), showBorder = Arg_GetBool(a, 10);
    // The script gives colours for the two ends of the range only; the one between them is an even
    // blend of both, passed between min and max.
    const auto mid = static_cast<uint32_t>(Colour_Merge(static_cast<int32_t>(c[1]), static_cast<int32_t>(c[2]), 0.5f));
    Draw_Healthbar(p[0], p[1], p[2], p[3], p[4], c[0], c[1], mid, c[2], direction, showBack, showBorder);
}
KK_BUILTIN(F_DrawPath) {
    BuiltinArgs<4> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // Checked before the other arguments are read, and before Path_Get's result is dereferenced
    // below. For a missing path the built-in reports and draws nothing.
    if (!Path_Exists(index)) {
        Error_Report("Trying to drawn non-existing path.", false);
        return;
    }
    float at[2];
    // The position is converted even for an absolute path, where it is then replaced by 0, 0;
    // scripts must still pass two numbers.
    Arg_GetFloats(a, 1, 2, at);
    const bool absolute = Arg_GetBool(a, 3);
    const std::vector<float> xy =
        Path_Get(index)->DrawVertices(absolute ? 0.0f : at[0], absolute ? 0.0f : at[1], absolute);
    // The vector holds x and y in turn, so 10 floats make 5 points. It is a named local so that
    // its data outlives the call that reads it.
    Draw_LineStrip(xy.data(), static_cast<int32_t>(xy.size() / 2));
}
KK_BUILTIN(F_DrawClear) {
    BuiltinArgs<1> a(argc, args);
    // Sets the top byte to 255, so this form clears with full alpha whatever the script passed.
    Draw_Clear(ShapeC(a, 0) | 0xFF000000u);
}
KK_BUILTIN(F_DrawClearAlpha) {
    BuiltinArgs<2> a(argc, args);
    const uint32_t colour = ShapeC(a, 0);
    // The alpha becomes a byte and moves to the top of the colour: a byte of 128 adds 0x80000000.
    // The cast to unsigned comes before the shift because 255 shifted by 24 does not fit a signed
    // 32-bit integer.
    Draw_Clear(colour | (static_cast<uint32_t>(Colour_AlphaToByte(Arg_GetFloat(a, 1))) << 24));
}

// The room position is read where the view being drawn shows it on the
// target: scrolled, scaled or turned with that view.
uint32_t ShapePixelAt(const ScriptValue* a) {
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    // Written as a negated range test so that NaN, which fails every comparison, is turned away
    // too. The bounds lie inside the int32_t range, whose upper end is 2147483647. A rejected
    // position reads as 0.
    if (!(x > -2.0e9f && x < 2.0e9f && y > -2.0e9f && y < 2.0e9f)) return 0;
    int32_t px = 0, py = 0;
    // Uses the view current at the time of the call, so the same room position can read a
    // different pixel while another view is drawn.
    Window_MapRoomToView(Room_ViewCurrent(), x, y, &px, &py);
    return GR_GetPixel(px, py);
}
KK_BUILTIN(F_DrawGetPixel) {
    BuiltinArgs<2> a(argc, args);
    // Drops the top byte and leaves the three colour bytes.
    ScriptValue_SetReal(&result, ShapePixelAt(a) & 0xFFFFFFu);
}
KK_BUILTIN(F_DrawGetPixelExt) {
    BuiltinArgs<2> a(argc, args);
    // Keeps all 32 bits. The value is unsigned, so 0xFF000000 reads as 4278190080 and not as a
    // negative number.
    ScriptValue_SetReal(&result, ShapePixelAt(a));
}

KK_BUILTIN(F_DrawSetCirclePrecision) {
    BuiltinArgs<1> a(argc, args);
    Draw_SetCirclePrecision(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_DrawGetCirclePrecision) {
    ScriptValue_SetReal(&result, Draw_GetCirclePrecision());
}
KK_BUILTIN(F_DrawPrimitiveBegin) {
    BuiltinArgs<1> a(argc, args);
    // -1 stands for no texture, the same value Arg_GetTextureValue gives for an argument of an
    // unsuitable kind.
    Draw_PrimitiveBegin(Arg_GetInt32(a, 0), -1);
}
KK_BUILTIN(F_DrawPrimitiveBeginTexture) {
    BuiltinArgs<2> a(argc, args);
    const int32_t kind = Arg_GetInt32(a, 0);
    // The texture stays a 64-bit value because it may be a pointer-sized handle; the integer
    // conversion used for the kind could cut it short.
    Draw_PrimitiveBegin(kind, Arg_GetTextureValue(a, 1));
}
KK_BUILTIN(F_DrawPrimitiveEnd) {
    Draw_PrimitiveEnd();
}
KK_BUILTIN(F_DrawVertex) {
    BuiltinArgs<2> a(argc, args);
    float p[2];
    Arg_GetFloats(a, 0, 2, p);
    Draw_Vertex(p[0], p[1]);
}
KK_BUILTIN(F_DrawVertexColour) {
    BuiltinArgs<4> a(argc, args);
    float p[2];
    Arg_GetFloats(a, 0, 2, p);
    // The colour gets its own statement so that it is converted before the alpha, which is read
    // inside the call.
    const uint32_t colour = ShapeC(a, 2);
    Draw_VertexColour(p[0], p[1], colour, Arg_GetFloat(a, 3));
}
KK_BUILTIN(F_DrawVertexTexture) {
    BuiltinArgs<4> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    Draw_VertexTexture(p[0], p[1], p[2], p[3]);
}
KK_BUILTIN(F_DrawVertexTextureColour) {
    BuiltinArgs<6> a(argc, args);
    float p[4];
    Arg_GetFloats(a, 0, 4, p);
    // Arguments 0 to 3 are already in p, so the colour is at 4 and the alpha at 5.
    const uint32_t colour = ShapeC(a, 4);
    Draw_VertexTextureColour(p[0], p[1], p[2], p[3], colour, Arg_GetFloat(a, 5));
}

// Kept apart from the shapes because the group table registers the pixel reads before the colour
// names and the shapes after them.
const GraphicsBuiltin kPixelReadBuiltins[] = {
    {"draw_getpixel", F_DrawGetPixel, 2},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2},
};

// The counts match the BuiltinArgs sizes above. Names ending in colour and color come in pairs
// with the same callback and count, so a change to one row belongs in its twin as well.
const GraphicsBuiltin kShapeBuiltins[] = {
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},
    {"draw_point", F_DrawPoint, 2},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 7},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_set_circle_precision", F_DrawSetCirclePrecision, 1},
    {"draw_get_circle_precision", F_DrawGetCirclePrecision, 0},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_button", F_DrawButton, 5},
    {"draw_path", F_DrawPath, 4},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_point_colour", F_DrawPointColour, 3},
    {"draw_point_color", F_DrawPointColour, 3},
    {"draw_line_colour", F_DrawLineColour, 6},
    {"draw_line_color", F_DrawLineColour, 6},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7},
    {"draw_line_width_color", F_DrawLineWidthColour, 7},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9},
    {"draw_rectangle_color", F_DrawRectangleColour, 9},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 9},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 9},
    {"draw_triangle_colour", F_DrawTriangleColour, 10},
    {"draw_triangle_color", F_DrawTriangleColour, 10},
    {"draw_circle_colour", F_DrawCircleColour, 6},
    {"draw_circle_color", F_DrawCircleColour, 6},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7},
    {"draw_ellipse_color", F_DrawEllipseColour, 7},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2},
    {"draw_primitive_end", F_DrawPrimitiveEnd, 0},
    {"draw_vertex", F_DrawVertex, 2},
    {"draw_vertex_colour", F_DrawVertexColour, 4},
    {"draw_vertex_color", F_DrawVertexColour, 4},
    {"draw_vertex_texture", F_DrawVertexTexture, 4},
    {"draw_vertex_texture_colour", F_DrawVertexTextureColour, 6},
    {"draw_vertex_texture_color", F_DrawVertexTextureColour, 6},
};

} // namespace

// Like the other list functions, returns a view of a static table, so the caller neither owns nor
// frees it.
GraphicsBuiltinList Graphics_PixelReadBuiltins() {
    return kPixelReadBuiltins;
}
GraphicsBuiltinList Graphics_ShapeBuiltins() {
    return kShapeBuiltins;
}
