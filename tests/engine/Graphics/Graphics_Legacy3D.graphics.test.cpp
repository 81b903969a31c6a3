// Legacy 3-D drawing: the depth test through the d3d_ switches on real
// pixels, the colour marker bit, the staging area handing over long
// primitives in pieces without losing a triangle, the solids' step limits
// and the page-entry texture mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Legacy3D.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/GraphicsRecorder.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

// The legacy names belong to the version-1 runtime only; whatever the
// table was filled for, these tests need them.
void EnsureLegacyNames() {
    graphicstest::EnsureRegistered();
    for (GraphicsBuiltinList list : {Legacy3D_Builtins()})
        for (const GraphicsBuiltin& b : list)
            if (Builtin_FindByName(b.name) < 0) Builtin_Register(b.name, b.callback, b.argc);
}

using graphicstest::Call;
using valuetest::Real;

std::vector<ScriptValue> Reals(std::initializer_list<double> values) {
    std::vector<ScriptValue> out;
    for (double v : values)
        out.push_back(Real(v));
    return out;
}

class Legacy3D : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        EnsureLegacyNames();
        Draw_ResetState();
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        Recorder_SetActive(nullptr);
        Call("d3d_end", {});
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
    static void ClearWithDepth() {
        VertexBuilder_Flush();
        GR_D3D_Clear(0xFF000000u, 1.0f, 3);
    }
    // A block over x 8..40, y 8..40 whose front face is at z = front.
    static void Block(float x1, float front, int32_t colour) {
        Draw_SetColour(colour);
        Call("d3d_draw_block", Reals({x1, 8, front, x1 + 32, 40, front + 10, -1, 1, 1}));
    }
};

// The scene is drawn into a surface of its own, which carries a depth
// buffer (the window's is tested through the program itself).
uint32_t SurfacePixel(int32_t surface, int x, int y) {
    VertexBuilder_Flush();
    const std::vector<uint8_t> p = Surface_ReadPixels(surface, x, y, 1, 1);
    if (p.size() < 4) return 0xDEADBEEFu;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

TEST_F(Legacy3D, TheDepthTestKeepsTheNearerFaceWhateverTheOrder) {
    const int32_t surface = Surface_Create(kWidth, kHeight, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    EXPECT_EQ(graphicstest::CallReal("d3d_start", {}), 1.0);
    GR_SetProjectionOrtho(0, 0, kWidth, kHeight, 0); // the camera looks along +z: small z is near
    ClearWithDepth();
    Block(8, 10, 0x00FF00);  // near, green
    Block(20, 100, 0xFF0000); // far, blue, drawn after
    EXPECT_EQ(SurfacePixel(surface, 24, 24), 0xFF00FF00u) << "the overlap shows the nearer face";
    EXPECT_EQ(SurfacePixel(surface, 50, 24), 0xFFFF0000u) << "the far block shows where nothing hides it";
    EXPECT_EQ(SurfacePixel(surface, 4, 24), 0xFF000000u);

    // Without hidden-surface removal the later block simply covers.
    Call("d3d_set_hidden", {Real(0)});
    EXPECT_EQ(StateManager::GetRenderState(RS_DEPTH_TEST), 0u);
    Block(20, 100, 0xFF0000);
    EXPECT_EQ(SurfacePixel(surface, 24, 24), 0xFFFF0000u);
    Call("d3d_set_hidden", {Real(1)});
    EXPECT_EQ(StateManager::GetRenderState(RS_DEPTH_TEST), 1u);

    EXPECT_EQ(graphicstest::CallReal("d3d_end", {}), 1.0);
    EXPECT_EQ(StateManager::GetRenderState(RS_DEPTH_TEST), 0u) << "d3d_end turns the depth test off";
    Surface_ResetTarget();
    Surface_Free(surface, true);
}

TEST_F(Legacy3D, SwitchesReachTheirRenderStatesAndStartFlushesOnce) {
    Rect16(0, 0, 4, 4, 0xFFFFFFFFu);
    Call("d3d_start", {});
    EXPECT_EQ(VertexBuilder_BatchCount(), 0u) << "entering 3-D mode flushes";
    Rect16(0, 0, 4, 4, 0xFFFFFFFFu);
    Call("d3d_start", {});
    EXPECT_EQ(VertexBuilder_BatchCount(), 6u) << "a second start changes nothing";

    Call("d3d_set_culling", {Real(1)});
    EXPECT_EQ(StateManager::GetRenderState(RS_CULL), 2u);
    Call("d3d_set_culling", {Real(0)});
    EXPECT_EQ(StateManager::GetRenderState(RS_CULL), 0u);
    Call("d3d_set_shading", {Real(0)});
    EXPECT_EQ(StateManager::GetRenderState(RS_SHADING), 1u);
    Call("d3d_set_shading", {Real(1)});
    EXPECT_EQ(StateManager::GetRenderState(RS_SHADING), 2u);
    Call("d3d_set_zwriteenable", {Real(0)});
    EXPECT_EQ(StateManager::GetRenderState(RS_DEPTH_WRITE), 0u);
    Call("d3d_set_zwriteenable", {Real(1)});
    Call("d3d_set_fog", Reals({1, 0x123456, 10, 200}));
    EXPECT_EQ(StateManager::GetRenderState(RS_FOG_ENABLE), 1u);
    Call("d3d_set_fog", Reals({0, 0, 0, 1}));
    EXPECT_EQ(GR3D_GetFogKind(), 1);
}

TEST_F(Legacy3D, OwnColoursSetBitZeroAndTheDrawColourClearsIt) {
    Draw_SetColour(0xFFFFFF);
    Call("d3d_primitive_begin", {Real(pr_pointlist)});
    Call("d3d_vertex_colour", Reals({1, 2, 3, 0, 1}));
    Call("d3d_vertex", Reals({4, 5, 6}));
    Call("d3d_vertex_normal_texture_color", Reals({1, 2, 3, 0, 0, 1, 0.5, 0.25, 0x0000FF, 0.5}));
    ASSERT_EQ(GR3D_StagedCount(), 3);
    const Vertex3D* v = GR3D_StagedVertices();
    EXPECT_EQ(v[0].colour, 0xFF000001u);
    EXPECT_EQ(v[1].colour, 0xFFFFFFFEu);
    EXPECT_EQ(v[2].colour, (static_cast<uint32_t>(Colour_AlphaToByte(0.5f)) << 24) | 0xFFu);
    EXPECT_EQ(v[2].nz, 1.0f);
    EXPECT_EQ(v[2].u, 0.5f);
    EXPECT_EQ(v[2].v, 0.25f);
    Call("d3d_primitive_end", {});
}

// Vertex i of a long primitive carries i in x, so every recorded triangle
// says which vertices it joins.
std::vector<int> RecordedX(const std::vector<Vertex3D>& vertices) {
    std::vector<int> out;
    for (const Vertex3D& v : vertices)
        out.push_back(static_cast<int>(v.x));
    return out;
}

TEST_F(Legacy3D, LongPrimitivesReachTheBatchInWholePieces) {
    // A triangle list of 2,000: 999, 999 and 2.
    const uint64_t before = VertexBuilder_Stats().allocations;
    Call("d3d_primitive_begin", {Real(pr_trianglelist)});
    for (int i = 0; i < 2000; ++i)
        GR3D_Vertex(static_cast<float>(i), 0, 0);
    EXPECT_EQ(VertexBuilder_Stats().allocations - before, 2u);
    EXPECT_EQ(GR3D_StagedCount(), 2);
    Call("d3d_primitive_end", {});
    EXPECT_EQ(VertexBuilder_Stats().allocations - before, 3u);

    // A strip of 1,500 and a fan of 1,200, recorded: the pieces join up to
    // exactly the triangles of the whole, with the strip's winding kept.
    RecorderNode node;
    Recorder_SetActive(&node);
    GR3D_PrimitiveBegin(pr_trianglestrip, -1);
    for (int i = 0; i < 1500; ++i)
        GR3D_Vertex(static_cast<float>(i), 0, 0);
    GR3D_PrimitiveEnd();
    std::vector<int> expected;
    for (int i = 0; i + 2 < 1500; ++i) {
        if (i % 2 == 0)
            expected.insert(expected.end(), {i, i + 1, i + 2});
        else
            expected.insert(expected.end(), {i + 2, i + 1, i});
    }
    EXPECT_EQ(RecordedX(node.triangles.vertices), expected);

    node.triangles.vertices.clear();
    GR3D_PrimitiveBegin(pr_trianglefan, -1);
    for (int i = 0; i < 1200; ++i)
        GR3D_Vertex(static_cast<float>(i), 0, 0);
    GR3D_PrimitiveEnd();
    expected.clear();
    for (int i = 0; i + 2 < 1200; ++i)
        expected.insert(expected.end(), {0, i + 1, i + 2});
    EXPECT_EQ(RecordedX(node.triangles.vertices), expected);

    // A line strip of 1,001 continues from its last vertex.
    GR3D_PrimitiveBegin(pr_linestrip, -1);
    for (int i = 0; i < 1001; ++i)
        GR3D_Vertex(static_cast<float>(i), 0, 0);
    GR3D_PrimitiveEnd();
    EXPECT_EQ(node.lines.vertices.size(), 2000u);
    EXPECT_EQ(node.lines.vertices.back().x, 1000.0f);

    // A kind outside 1..6 never overflows and draws nothing.
    GR3D_PrimitiveBegin(9, -1);
    for (int i = 0; i < 3000; ++i)
        GR3D_Vertex(0, 0, 0);
    GR3D_PrimitiveEnd();
    EXPECT_TRUE(node.points.vertices.empty());
    Recorder_SetActive(nullptr);
}

TEST_F(Legacy3D, SolidsClampTheirStepsAndKeepTheRepeatFlag) {
    struct Case {
        const char* what;
        void (*draw)();
        size_t triangles;
    };
    const Case cases[] = {
        {"cylinder, steps 2 as 3", [] { GR3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, 2); }, 6},
        {"cylinder, steps 500 as 128", [] { GR3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, 500); }, 256},
        {"closed cylinder, 4 steps", [] { GR3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 4); }, 8 + 2 * 4},
        {"closed cone, 4 steps", [] { GR3D_DrawCone(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 4); }, 8 + 4},
        {"ellipsoid, 12 bands of 2 x 25", [] { GR3D_DrawEllipsoid(0, 0, 0, 10, 10, 10, -1, 1, 1, 24); }, 12 * 48},
        {"block", [] { GR3D_DrawBlock(0, 0, 0, 10, 10, 10, -1, 1, 1); }, 12},
        {"wall", [] { GR3D_DrawWall(0, 0, 0, 10, 0, 10, -1, 1, 1); }, 2},
        {"wall of no length", [] { GR3D_DrawWall(5, 5, 0, 5, 5, 10, -1, 1, 1); }, 0},
        {"floor", [] { GR3D_DrawFloor(0, 0, 0, 10, 10, 0, -1, 1, 1); }, 2},
        {"floor of no length", [] { GR3D_DrawFloor(3, 0, 4, 3, 10, 4, -1, 1, 1); }, 0},
    };
    for (const Case& c : cases) {
        for (bool repeat : {false, true}) {
            SCOPED_TRACE(c.what);
            GPU_SetTexRepeat(repeat);
            RecorderNode node;
            Recorder_SetActive(&node);
            c.draw();
            Recorder_SetActive(nullptr);
            EXPECT_EQ(node.triangles.vertices.size(), 3 * c.triangles);
            EXPECT_EQ(GPU_GetTexRepeat(), repeat);
        }
    }
    // The wall faces away from its left side.
    RecorderNode node;
    Recorder_SetActive(&node);
    GR3D_DrawWall(0, 0, 0, 10, 0, 10, -1, 1, 1);
    Recorder_SetActive(nullptr);
    ASSERT_FALSE(node.triangles.vertices.empty());
    EXPECT_EQ(node.triangles.vertices[0].ny, -1.0f);
}

TEST_F(Legacy3D, PageEntriesMapTextureCoordinatesIntoTheirRegion) {
    std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFFu);
    const int texture = Texture_CreateFromPixels(pixels.data(), 64, 32, 64 * 32 * 4);
    ASSERT_GE(texture, 0);
    TPageEntry e;
    e.x = 16, e.y = 8, e.width = e.targetWidth = 32, e.height = e.targetHeight = 16;
    e.texture = texture;
    const int64_t handle = TPE_Handle(TPE_Add(e));
    Call("d3d_primitive_begin_texture", {Real(pr_pointlist), Real(static_cast<double>(handle))});
    Call("d3d_vertex_texture", Reals({0, 0, 0, 1, 1}));
    Call("d3d_vertex_texture", Reals({0, 0, 0, 0, 0}));
    const Vertex3D* v = GR3D_StagedVertices();
    EXPECT_EQ(v[0].u, 48.0f / 64.0f) << "u = 1 is the right edge of the region";
    EXPECT_EQ(v[0].v, 24.0f / 32.0f);
    EXPECT_EQ(v[1].u, 16.0f / 64.0f);
    // A texture index is used as it is; a value that is neither draws
    // untextured, without a report.
    Call("d3d_primitive_begin_texture", {Real(pr_pointlist), Real(texture)});
    Call("d3d_vertex_texture", Reals({0, 0, 0, 1, 1}));
    EXPECT_EQ(GR3D_StagedVertices()[0].u, 1.0f);
    Call("d3d_primitive_begin_texture", {Real(pr_pointlist), Real(777)});
    Call("d3d_vertex_texture", Reals({0, 0, 0, 1, 1}));
    EXPECT_EQ(GR3D_StagedVertices()[0].u, 1.0f);
    Call("d3d_primitive_end", {});
    Texture_Free(texture);
}

// Arguments are read first to last: when two of them hold no number, the
// error names the earlier.
TEST_F(Legacy3D, ArgumentsAreReadFirstToLast) {
    const ScriptValue x = valuetest::Str("x");
    const std::pair<const char*, int> names[] = {
        {"d3d_vertex", 3},        {"d3d_vertex_colour", 5},          {"d3d_vertex_texture", 5},
        {"d3d_vertex_texture_colour", 7}, {"d3d_vertex_normal", 6},  {"d3d_vertex_normal_colour", 8},
        {"d3d_vertex_normal_texture", 8}, {"d3d_vertex_normal_texture_colour", 10},
        {"d3d_draw_block", 9},    {"d3d_draw_cylinder", 11},         {"d3d_draw_cone", 11},
        {"d3d_draw_ellipsoid", 10}, {"d3d_draw_wall", 9},            {"d3d_draw_floor", 9},
        {"d3d_primitive_begin_texture", 2}};
    Call("d3d_primitive_begin", {Real(pr_pointlist)});
    for (const auto& [name, count] : names) {
        const std::string error =
            graphicstest::CallCatching(name, std::vector<ScriptValue>(static_cast<size_t>(count), x)).error;
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
    // The fog's start is read before its end.
    const std::string fog = graphicstest::CallCatching("d3d_set_fog", {Real(0), Real(0), x, x}).error;
    EXPECT_NE(fog.find("d3d_set_fog argument 3 "), std::string::npos) << fog;
}

} // namespace
