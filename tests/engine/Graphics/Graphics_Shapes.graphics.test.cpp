// Shapes as the batch receives them and as they land in pixels: the filled
// rectangle's exact 11 x 11 cover, outlines with their corner points, the
// circle precision and its vertex counts, rounded rectangles, the
// primitive builder's cap and texture rule, clearing with alpha, health
// bar colours and the flags that take any positive real.
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Path/Path_Main.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using valuetest::Real;
using valuetest::Str;

struct Shapes : BackEndFrame {
    void SetUp() override {
        BackEndFrame::SetUp();
        Draw_ResetState();
        Draw_SetColour(0xFFFFFF);
        Draw_SetCirclePrecision(24);
    }
    void TearDown() override {
        Draw_SetCirclePrecision(24);
        Draw_ResetState();
        BackEndFrame::TearDown();
    }

    // The lit pixels of the frame as their bounding box and count.
    struct Cover {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    };
    static Cover Lit() {
        Cover c;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((Pixel(x, y) & 0xFFFFFFu) != 0) {
                    c.left = std::min(c.left, x), c.right = std::max(c.right, x);
                    c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
                    ++c.count;
                }
        return c;
    }

    // The vertices one shape adds to a fresh batch, and its primitive kind.
    template <typename F> static std::pair<uint32_t, int> Added(F draw) {
        VertexBuilder_Flush();
        draw();
        return {VertexBuilder_BatchCount(), VertexBuilder_BatchKind()};
    }
};

TEST_F(Shapes, FilledRectangleCoversExactlyItsElevenByElevenPixels) {
    for (bool swapped : {false, true}) {
        Clear(0);
        if (swapped)
            graphicstest::Call("draw_rectangle", {Real(20), Real(20), Real(10), Real(10), Real(0)});
        else
            Draw_Rectangle(10, 10, 20, 20, false);
        const Cover c = Lit();
        EXPECT_EQ(c.left, 10);
        EXPECT_EQ(c.top, 10);
        EXPECT_EQ(c.right, 20);
        EXPECT_EQ(c.bottom, 20);
        EXPECT_EQ(c.count, 121) << (swapped ? "swapped" : "ordered");
    }
    // The outline: a line strip of five and the four corner points.
    EXPECT_EQ(Added([] { Draw_Rectangle(1, 1, 5, 5, true); }), (std::pair<uint32_t, int>{4, pr_pointlist}));
}

TEST_F(Shapes, CirclePrecisionAndItsVertexCounts) {
    struct Case {
        int32_t asked, stored;
    };
    for (const Case& c : {Case{1, 4}, Case{5, 4}, Case{24, 24}, Case{63, 60}, Case{100, 64}, Case{-3, 4}}) {
        graphicstest::Call("draw_set_circle_precision", {Real(c.asked)});
        EXPECT_EQ(graphicstest::CallReal("draw_get_circle_precision", {}), c.stored) << c.asked;
    }
    for (int32_t n : {4, 24, 64}) {
        Draw_SetCirclePrecision(n);
        EXPECT_EQ(Added([] { Draw_Circle(20, 20, 8, false); }),
                  (std::pair<uint32_t, int>{static_cast<uint32_t>(3 * n), pr_trianglelist}));
        EXPECT_EQ(Added([] { Draw_Circle(20, 20, 8, true); }),
                  (std::pair<uint32_t, int>{static_cast<uint32_t>(n + 1), pr_linestrip}));
        EXPECT_EQ(Added([] { Draw_RoundRect(2, 2, 40, 30, 10, 10, false); }),
                  (std::pair<uint32_t, int>{static_cast<uint32_t>(n + 6), pr_trianglefan}));
        // Entry n closes the circle on entry 0.
        EXPECT_NEAR(Draw_CircleCos(n), 1.0f, 1e-6f);
        EXPECT_NEAR(Draw_CircleSin(n / 4), 1.0f, 1e-6f);
    }
    // A filled circle: its centre lit, outside its radius dark.
    Draw_SetCirclePrecision(24);
    Clear(0);
    Draw_Circle(20, 20, 8, false);
    EXPECT_NE(Pixel(21, 21) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Pixel(21, 31) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Pixel(12, 12) & 0xFFFFFFu, 0u);
}

// A wide line is one triangle fan of its four corners, c1 at the first end
// and c2 at the second; a fan starts a batch of its own, so lines drawn one
// after another (a chain's links) take a draw each.
TEST_F(Shapes, AWideLineIsOneFanOfItsFourCorners) {
    EXPECT_EQ(Added([] { Draw_LineWidth(0, 0, 10, 0, 2); }), (std::pair<uint32_t, int>{4, pr_trianglefan}));
    Clear(0);
    Draw_LineWidthColour(10, 10, 30, 10, 4, 0x0000FFu, 0xFF0000u);
    VertexBuilder_Flush();
    const Cover c = Lit();
    EXPECT_EQ(c.left, 11);
    EXPECT_EQ(c.right, 30);
    EXPECT_EQ(c.top, 9);
    EXPECT_EQ(c.bottom, 12);
    EXPECT_EQ(c.count, 80);
    EXPECT_GT(Pixel(11, 10) & 0xFFu, 0xE0u) << "red at the first end";
    EXPECT_GT((Pixel(30, 10) >> 16) & 0xFFu, 0xE0u) << "blue at the second end";

    const uint64_t before = VertexBuilder_Stats().drawCalls;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.52f;
        Draw_LineWidth(32.0f - 25.0f * std::cos(a), 24.0f - 20.0f * std::sin(a), 32.0f + 25.0f * std::cos(a),
                       24.0f + 20.0f * std::sin(a), 1.5f + static_cast<float>(i % 4));
    }
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_Stats().drawCalls - before, 12u);
}

TEST_F(Shapes, PrimitivesKeepAtMostOneThousandAndOneVertices) {
    Draw_PrimitiveBegin(pr_trianglelist, -1);
    for (int i = 0; i < 1500; ++i)
        Draw_Vertex(static_cast<float>(i % 50), static_cast<float>(i % 30));
    EXPECT_EQ(Draw_PrimitiveVertexCount(), 1001);
    EXPECT_EQ(Added([] { Draw_PrimitiveEnd(); }), (std::pair<uint32_t, int>{1001, pr_trianglelist}));
    // A second end draws the same primitive again.
    EXPECT_EQ(Added([] { Draw_PrimitiveEnd(); }).first, 1001u);
    // Incomplete primitives still submit every vertex; none at all, nothing.
    Draw_PrimitiveBegin(pr_linelist, -1);
    for (int i = 0; i < 5; ++i)
        Draw_Vertex(1, 1);
    EXPECT_EQ(Added([] { Draw_PrimitiveEnd(); }), (std::pair<uint32_t, int>{5, pr_linelist}));
    Draw_PrimitiveBegin(pr_trianglestrip, -1);
    Draw_Vertex(1, 1);
    Draw_Vertex(2, 2);
    EXPECT_EQ(Added([] { Draw_PrimitiveEnd(); }).first, 0u);
    // A handle that is no texture and not a page entry cannot go on.
    const std::string error = valuetest::ErrorMessageOf([] { Draw_PrimitiveBegin(pr_trianglelist, 9999); });
    EXPECT_NE(error.find("Illegal texture supplied."), std::string::npos) << error;
}

TEST_F(Shapes, BuilderVerticesArePlacedAsGivenInTheirColours) {
    Clear(0);
    graphicstest::Call("draw_primitive_begin", {Real(pr_trianglelist)});
    graphicstest::Call("draw_vertex_colour", {Real(2), Real(2), Real(0x0000FF), Real(1)});
    graphicstest::Call("draw_vertex_colour", {Real(12), Real(2), Real(0x0000FF), Real(1)});
    graphicstest::Call("draw_vertex_colour", {Real(2), Real(12), Real(0x0000FF), Real(1)});
    graphicstest::Call("draw_primitive_end", {});
    // No +1 offset: the pixel at (2, 2) is covered, (1, 1) is not.
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFFu, 0u);
}

TEST_F(Shapes, ClearsFlagsAndHealthBarColours) {
    graphicstest::Call("draw_clear_alpha", {Real(255), Real(0.5)});
    EXPECT_EQ(Pixel(3, 3), 0x7F0000FFu);
    graphicstest::Call("draw_clear", {Real(0x00FF00)});
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);

    // 0.3 is an outline for draw_triangle and a fill for draw_rectangle.
    EXPECT_EQ(Added([] { graphicstest::Call("draw_triangle", {Real(1), Real(1), Real(9), Real(1), Real(1), Real(9), Real(0.3)}); }),
              (std::pair<uint32_t, int>{4, pr_linestrip}));
    EXPECT_EQ(Added([] { graphicstest::Call("draw_rectangle", {Real(1), Real(1), Real(9), Real(9), Real(0.3)}); }),
              (std::pair<uint32_t, int>{6, pr_trianglelist}));

    // Amount 75 between red and green: the merge of the middle and green
    // at one half. Amount 0: the back only.
    Clear(0);
    graphicstest::Call("draw_healthbar", {Real(0), Real(0), Real(39), Real(9), Real(75), Real(0x808080),
                                          Real(0x0000FF), Real(0x00FF00), Real(0), Real(0), Real(0)});
    const int32_t mid = Colour_Merge(0x0000FF, 0x00FF00, 0.5f);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, static_cast<uint32_t>(Colour_Merge(mid, 0x00FF00, 0.5f)));
    EXPECT_EQ(Pixel(35, 5) & 0xFFFFFFu, 0u); // past three quarters: no back drawn
    Clear(0);
    graphicstest::Call("draw_healthbar", {Real(0), Real(0), Real(39), Real(9), Real(0), Real(0x808080),
                                          Real(0x0000FF), Real(0x00FF00), Real(0), Real(1), Real(0)});
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0x808080u);

    // Arrows whose head is longer than the line end at the line's start.
    EXPECT_EQ(Added([] { Draw_Arrow(5, 5, 5, 5, 10); }).first, 0u);
}

// Every shape name reads its arguments first to last, each before the
// next: of two arguments that hold no number the error names the earlier.
// The pairs are the first and the last argument, or the two a name once
// read ahead of the others (the health bar's colours, the path's flag).
TEST_F(Shapes, ArgumentsAreReadFirstToLast) {
    const int32_t path = Path_Add();
    const int32_t sprite = Sprite_CreateEmpty();
    struct Case {
        const char* name;
        int argc, first, second; // argument numbers from 1
    };
    const Case cases[] = {
        {"draw_point", 2, 1, 2},
        {"draw_point_colour", 3, 1, 3},
        {"draw_line", 4, 1, 4},
        {"draw_line_colour", 6, 1, 6},
        {"draw_line_width", 5, 1, 5},
        {"draw_line_width_colour", 7, 1, 7},
        {"draw_rectangle", 5, 1, 5},
        {"draw_rectangle_colour", 9, 1, 9},
        {"draw_roundrect", 5, 1, 5},
        {"draw_roundrect_ext", 7, 1, 7},
        {"draw_roundrect_colour", 7, 1, 7},
        {"draw_roundrect_colour_ext", 9, 1, 9},
        {"draw_triangle", 7, 1, 7},
        {"draw_triangle_colour", 10, 1, 10},
        {"draw_circle", 4, 1, 4},
        {"draw_circle_colour", 6, 1, 6},
        {"draw_ellipse", 5, 1, 5},
        {"draw_ellipse_colour", 7, 1, 7},
        {"draw_arrow", 5, 1, 5},
        {"draw_button", 5, 1, 5},
        {"draw_healthbar", 11, 1, 11},
        {"draw_healthbar", 11, 1, 7},
        {"draw_path", 4, 2, 4},
        {"draw_clear_alpha", 2, 1, 2},
        {"draw_primitive_begin_texture", 2, 1, 2},
        {"draw_vertex", 2, 1, 2},
        {"draw_vertex_colour", 4, 1, 4},
        {"draw_vertex_texture", 4, 1, 4},
        {"draw_vertex_texture_colour", 6, 1, 6},
        {"draw_shape", 12, 2, 12},
        {"collision_shape", 9, 2, 9},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args(static_cast<size_t>(c.argc), Real(0));
        if (std::string(c.name) == "draw_path") args[0] = Real(path);
        if (std::string(c.name) == "draw_shape" || std::string(c.name) == "collision_shape") args[0] = Real(sprite);
        args[static_cast<size_t>(c.first - 1)] = Str("x");
        args[static_cast<size_t>(c.second - 1)] = Str("y");
        const std::string error = graphicstest::CallCatching(c.name, args).error;
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << c.second << ": " << error;
    }
    VertexBuilder_Flush();
    Sprite_Delete(sprite);
    Path_Delete(path);
}

} // namespace
