// View bounds, culling rectangle, view transform, partial clears and screen
// grabs of the frame code.
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "platform/Graphics/GfxDisplay.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace {

struct Frame : ::testing::Test {
    void SetUp() override {
        Graphics_SetOutput([](const char*) {}, [](const char*) {});
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
        Display_ResetSyncState();
        Graphics_SetFramePacing(60, 0);
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
    }
    void TearDown() override {
        GR_Shutdown();
        Graphics_SetOutput(nullptr, nullptr);
    }
};

TEST_F(Frame, ViewBounds) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        float x, y, w, h, angle;
        int l, t, r, b;
    } cases[] = {
        {0, 0, 640, 480, 0, 0, 0, 640, 480},        // the margins truncate away
        {-10.5f, 0, 640, 480, 0, -11, 0, 630, 480}, // left -11.499 truncates towards zero
        {0, 0, 640, 480, 0.0005f, 0, 0, 640, 480},  // below 0.001 counts as unrotated
        {0, 0, 100, 50, 90, 24, -25, 75, 75},       // the rotated box, not enlarged
        // A view a script sized past any pixel (a GUI scale of 0, a huge
        // camera) is held inside the edges' range; NaN gives 0.
        {kNaN, 0, 640, 480, 0, 0, 0, 0, 480},
        {-3e9f, 0, 6e9f, 480, 0, kMin, 0, kMax, 480},
        {0, 0, kInf, 50, 90, 0, kMin, kMax, kMax},
    };
    for (const Case& c : cases) {
        GR_SetViewBounds(c.x, c.y, c.w, c.h, c.angle);
        int l, t, r, b;
        GR_GetViewBounds(&l, &t, &r, &b);
        EXPECT_EQ(l, c.l) << c.x << " " << c.angle;
        EXPECT_EQ(t, c.t) << c.x << " " << c.angle;
        EXPECT_EQ(r, c.r) << c.x << " " << c.angle;
        EXPECT_EQ(b, c.b) << c.x << " " << c.angle;
    }
}

TEST_F(Frame, CullRectangleFollowsTheWorldMatrix) {
    GR_SetViewArea(0, 0, 640, 480, 0);
    GR_UpdateCullBounds();
    int l, t, r, b;
    GR_GetCullBounds(&l, &t, &r, &b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 640);
    EXPECT_EQ(b, 480);
    // A world that moves everything by (100, 50) sees the view 100, 50 back.
    float* world = const_cast<float*>(GR_GetWorldMatrix());
    world[12] = 100.0f;
    world[13] = 50.0f;
    GR_UpdateCullBounds();
    GR_GetCullBounds(&l, &t, &r, &b);
    EXPECT_EQ(l, 0) << "clean until marked dirty";
    GR_MarkCullBoundsDirty();
    GR_UpdateCullBounds();
    GR_GetCullBounds(&l, &t, &r, &b);
    EXPECT_EQ(l, -100);
    EXPECT_EQ(t, -50);
    EXPECT_EQ(r, 540);
    EXPECT_EQ(b, 430);
    GR_SetWorldIdentity();
}

TEST_F(Frame, ViewTransformMapsTheViewOntoClipSpace) {
    GR_SetViewArea(100, 50, 640, 480, 0);
    Matrix view, projection, both;
    std::copy(GR_GetViewMatrix(), GR_GetViewMatrix() + 16, view.m);
    std::copy(GR_GetProjectionMatrix(), GR_GetProjectionMatrix() + 16, projection.m);
    Matrix_Multiply(both, view, projection);
    float p[3];
    // The view's top-left corner is the top-left of clip space (y = +1 is
    // the top of the target): room y grows downwards.
    Matrix_TransformPoint(both, 100, 50, 0, p);
    EXPECT_FLOAT_EQ(p[0], -1.0f);
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    Matrix_TransformPoint(both, 740, 530, 0, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_NEAR(p[1], -1.0f, 1e-6f);
    EXPECT_GT(p[2], 0.0f);
    EXPECT_LT(p[2], 1.0f);
}

// In 3-D mode with perspective on, a view is the perspective projection
// d3d_set_projection_perspective makes of the same rectangle (room y
// upwards); with perspective off it stays the 2-D view (room y downwards).
TEST_F(Frame, ThreeDModeViewsAreThePerspectiveProjectionOfTheRectangle) {
    auto matrices = [] {
        std::vector<float> m(GR_GetViewMatrix(), GR_GetViewMatrix() + 16);
        m.insert(m.end(), GR_GetProjectionMatrix(), GR_GetProjectionMatrix() + 16);
        return m;
    };
    GR_SetViewArea(100, 50, 640, 480, 30);
    const std::vector<float> flat = matrices();
    ASSERT_TRUE(GR_Set3DMode(true));
    GR_SetViewArea(100, 50, 640, 480, 30);
    const std::vector<float> perspective = matrices();
    GR_SetProjectionPerspective(100, 50, 640, 480, 30);
    EXPECT_EQ(perspective, matrices());
    EXPECT_GT(perspective[16 + 5], 0.0f) << "room y grows upwards";
    GR_SetPerspective(false);
    GR_SetViewArea(100, 50, 640, 480, 30);
    EXPECT_EQ(flat, matrices());
    GR_Set3DMode(false);
}

TEST_F(Frame, ClearOfASmallerViewportFillsOnlyTheViewport) {
    ASSERT_TRUE(GR_StartFrame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 7);
    GR_D3D_SetViewportStored(10, 20, 30, 40);
    GR_D3D_Clear(0xFF0000FFu, 0.5f, 7);
    EXPECT_EQ(GR_GetPixel(10, 20), 0xFF0000FFu);
    EXPECT_EQ(GR_GetPixel(39, 59), 0xFF0000FFu);
    EXPECT_EQ(GR_GetPixel(40, 59), 0xFF000000u);
    EXPECT_EQ(GR_GetPixel(9, 20), 0xFF000000u);
    EXPECT_EQ(GR_GetPixel(10, 60), 0xFF000000u);
    GR_D3D_Clear(0xFFFFFFFFu, 1.0f, 0); // flags 0: nothing
    EXPECT_EQ(GR_GetPixel(10, 20), 0xFF0000FFu);
    ASSERT_TRUE(GR_EndFrame(false));
}

TEST_F(Frame, ScreenSizeAndGrabs) {
    GR_D3D_SetViewportStored(1, 2, 3, 4);
    GR_SetScreenSize(640, 480); // the current size: nothing changes
    int x, y, w, h;
    GR_GetViewportStored(&x, &y, &w, &h);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(w, 3);

    ASSERT_TRUE(GR_StartFrame());
    GR_D3D_SetViewportStored(0, 0, 640, 480);
    GR_D3D_Clear(0xFF102030u, 1.0f, 7);
    GR_SetViewArea(0, 0, 640, 480, 0);
    auto grab = GR_GrabScreenBitmap(600, -5, 100, 10);
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->width, 40) << "cut at the view bounds' width";
    EXPECT_EQ(grab->height, 10);
    EXPECT_EQ(grab->pixels[0], 0xFF102030u);
    EXPECT_FALSE(GR_GrabScreenBitmap(0, 0, 0, 10));
    EXPECT_FALSE(GR_GrabScreenBitmap(700, 0, 10, 10));
    ASSERT_TRUE(GR_EndFrame(false));
}

// View bounds that reach past the 640 x 480 back buffer (a view at a
// fractional x takes one column more; a view larger than the window) still
// give the grab their size: what lies beyond the back buffer reads as zero.
TEST_F(Frame, AGrabReachingPastTheBackBufferIsZeroFilledThere) {
    ASSERT_TRUE(GR_StartFrame());
    GR_D3D_Clear(0xFF102030u, 1.0f, 7);
    struct Case {
        float x, width, height;
        int grabWidth, grabHeight;
    };
    for (const Case& c : {Case{0.5f, 640, 480, 641, 480}, Case{0, 1280, 960, 1280, 960}}) {
        GR_SetViewArea(c.x, 0, c.width, c.height, 0);
        auto grab = GR_GrabScreenBitmap(0, 0, INT_MAX, INT_MAX);
        ASSERT_TRUE(grab) << c.width;
        EXPECT_EQ(grab->width, c.grabWidth);
        EXPECT_EQ(grab->height, c.grabHeight);
        const size_t rowLength = static_cast<size_t>(grab->width);
        const auto at = [&](size_t x, size_t y) { return grab->pixels[y * rowLength + x]; };
        EXPECT_EQ(at(639, 479), 0xFF102030u);
        EXPECT_EQ(at(640, 0), 0u);
        if (c.grabHeight > 480) {
            EXPECT_EQ(at(0, 480), 0u);
        }
    }
    ASSERT_TRUE(GR_EndFrame(false));
}

} // namespace
