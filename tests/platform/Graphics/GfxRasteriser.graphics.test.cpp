// The software pipeline against exact pixels: goldens of a triangle list, a
// line strip and a point list under the fill, diamond-exit and point rules;
// edges on pixel centres (top-left rule, horizontal bottom edges included);
// shared edges covered once; depth ties on the general path; clipping at the near and far planes and the
// scissor; depth testing and writing; the colour write mask; the blend
// operations and factors a blend state can name; and the null device, which
// counts the same draws and clears and keeps no texels.
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxPresenters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSize = 10;

struct Vtx {
    float x, y, z;
    uint32_t colour; // red in bits 0-7
};

struct Raster : ::testing::Test {
    void SetUp() override {
        Gfx_SetDeviceProfile(profile);
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        GfxTexture2DDesc d;
        d.width = d.height = kSize;
        d.format = GfxFormat::R8G8B8A8_UNorm;
        d.bindFlags = GFX_BIND_RENDER_TARGET;
        ASSERT_EQ(device->CreateTexture2D(d, nullptr, &target), GFX_OK);
        ASSERT_EQ(device->CreateRenderTargetView(target, &view), GFX_OK);
        context->OMSetRenderTargets(1, &view, nullptr);
        context->RSSetViewport(GfxViewport{0, 0, kSize, kSize, 0, 1});
        std::shared_ptr<CGfxVertexShader> vs;
        std::shared_ptr<CGfxPixelShader> ps;
        ASSERT_EQ(device->CreateVertexShader(GfxBuiltinShader::ColourC, &vs), GFX_OK);
        ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &ps), GFX_OK);
        const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                          {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12}};
        std::shared_ptr<CGfxInputLayout> il;
        ASSERT_EQ(device->CreateInputLayout(layout, 2, vs->Signature(), &il), GFX_OK);
        context->VSSetShader(vs);
        context->PSSetShader(ps);
        context->IASetInputLayout(il);
        // Pixel coordinates straight onto clip space, y down; z kept.
        float matrices[48] = {};
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < 4; ++i)
                matrices[m * 16 + i * 5] = 1.0f;
        float* wvp = &matrices[32];
        wvp[0] = 2.0f / kSize, wvp[5] = -2.0f / kSize, wvp[12] = -1.0f, wvp[13] = 1.0f;
        Constants(matrices, sizeof matrices, true, 0);
        SetBlend(GfxRenderTargetBlend());
        GfxRasterizerDesc rs;
        rs.cull = GfxCull::None;
        SetRasterizer(rs);
    }
    void Constants(const void* data, uint32_t size, bool vertex, uint32_t slot) {
        GfxBufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = GFX_BIND_CONSTANT_BUFFER;
        GfxSubresourceData init{data, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        if (vertex)
            context->VSSetConstantBuffer(slot, buffer);
        else
            context->PSSetConstantBuffer(slot, buffer);
    }
    void SetBlend(const GfxRenderTargetBlend& target, const float factor[4] = nullptr) {
        GfxBlendDesc desc;
        desc.target[0] = target;
        std::shared_ptr<CGfxBlendState> state;
        ASSERT_EQ(device->CreateBlendState(desc, &state), GFX_OK);
        const float zero[4] = {0, 0, 0, 0};
        context->OMSetBlendState(state, factor ? factor : zero);
    }
    void SetRasterizer(const GfxRasterizerDesc& desc) {
        std::shared_ptr<CGfxRasterizerState> state;
        ASSERT_EQ(device->CreateRasterizerState(desc, &state), GFX_OK);
        context->RSSetState(state);
    }
    void Draw(GfxTopology topology, const std::vector<Vtx>& vs) {
        GfxBufferDesc desc;
        desc.byteWidth = static_cast<uint32_t>(vs.size() * sizeof(Vtx));
        desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
        GfxSubresourceData init{vs.data(), 0};
        std::shared_ptr<CGfxBuffer> buffer;
        ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        context->IASetVertexBuffer(buffer, sizeof(Vtx), 0);
        context->IASetPrimitiveTopology(topology);
        context->Draw(static_cast<uint32_t>(vs.size()), 0);
    }
    void Clear(uint32_t rgba) {
        float c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<float>((rgba >> (8 * i)) & 0xFF) / 255.0f;
        context->ClearRenderTargetView(view.get(), c);
    }
    // Red in bits 0-7, as the colours of the vertices.
    uint32_t Pixel(uint32_t x, uint32_t y) const {
        uint32_t v;
        std::memcpy(&v, &target->Level(0).texels[y * target->Level(0).rowPitch + x * 4], 4);
        return v;
    }
    // One character per pixel: '.' for untouched (zero), else by colour.
    std::string Picture() const {
        std::string out;
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x) {
                uint32_t p = Pixel(x, y);
                out += p == 0 ? '.' : p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? 'B' : '?';
            }
            out += '\n';
        }
        return out;
    }
    static constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;
    GfxDeviceProfile profile;
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    std::shared_ptr<CGfxTexture2D> target;
    std::shared_ptr<CGfxRenderTargetView> view;
};

TEST_F(Raster, TriangleListGoldenFollowsTheTopLeftRule) {
    // Two triangles of one square, split on the diagonal: the diagonal's
    // pixel centres belong to the second (its left edge), none to both.
    Draw(GfxTopology::TriangleList, {{1, 1, 0, kRed},
                                     {9, 1, 0, kRed},
                                     {1, 9, 0, kRed},
                                     {9, 1, 0, kGreen},
                                     {9, 9, 0, kGreen},
                                     {1, 9, 0, kGreen}});
    EXPECT_EQ(Picture(), "..........\n"
                         ".RRRRRRRG.\n"
                         ".RRRRRRGG.\n"
                         ".RRRRRGGG.\n"
                         ".RRRRGGGG.\n"
                         ".RRRGGGGG.\n"
                         ".RRGGGGGG.\n"
                         ".RGGGGGGG.\n"
                         ".GGGGGGGG.\n"
                         "..........\n");
}

TEST_F(Raster, EdgesOnPixelCentresBelongToTheTopAndLeftOnly) {
    // A rectangle whose four edges run through pixel centres: the centres on
    // its top and left edges are inside, those on its horizontal bottom edge
    // and its right edge are not. Both windings, as two triangles each.
    for (bool clockwise : {true, false}) {
        Clear(0);
        const Vtx tl{1.5f, 1.5f, 0, kRed}, tr{6.5f, 1.5f, 0, kRed}, bl{1.5f, 4.5f, 0, kRed},
            br{6.5f, 4.5f, 0, kRed};
        if (clockwise)
            Draw(GfxTopology::TriangleList, {tl, tr, bl, tr, br, bl});
        else
            Draw(GfxTopology::TriangleList, {tl, bl, tr, tr, bl, br});
        EXPECT_EQ(Picture(), "..........\n"
                             ".RRRRR....\n"
                             ".RRRRR....\n"
                             ".RRRRR....\n"
                             "..........\n"
                             "..........\n"
                             "..........\n"
                             "..........\n"
                             "..........\n"
                             "..........\n")
            << (clockwise ? "clockwise" : "counter-clockwise");
    }
    // A lone triangle with a horizontal bottom edge on the centres of row 6.
    Clear(0);
    Draw(GfxTopology::TriangleList, {{4.5f, 2.5f, 0, kGreen}, {8.5f, 6.5f, 0, kGreen}, {0.5f, 6.5f, 0, kGreen}});
    // Row 5 runs from the left edge's centre (in) to the right edge's (out).
    EXPECT_EQ(Picture().substr(5 * 11, 3 * 11), ".GGGGGG...\n"
                                                "..........\n"
                                                "..........\n");
}

TEST_F(Raster, SharedEdgesAreCoveredExactlyOnce) {
    // Additive blending shows a pixel drawn twice. A fan of triangles round
    // an off-grid centre, at sub-pixel corners, both windings.
    GfxRenderTargetBlend add;
    add.enable = true;
    add.src = add.dest = add.srcAlpha = add.destAlpha = GfxBlend::One;
    SetBlend(add);
    const uint32_t c = 0x40404040u;
    const float cx = 4.37f, cy = 5.11f;
    const float ring[][2] = {{0.2f, 0.3f}, {5.5f, 0.0f}, {9.8f, 0.7f}, {9.9f, 6.25f},
                             {8.0f, 9.9f}, {3.0f, 9.5f}, {0.1f, 7.0f}};
    std::vector<Vtx> tris;
    for (size_t i = 0; i < 7; ++i) {
        const float* a = ring[i];
        const float* b = ring[(i + 1) % 7];
        if (i & 1)
            tris.insert(tris.end(), {{cx, cy, 0, c}, {a[0], a[1], 0, c}, {b[0], b[1], 0, c}});
        else
            tris.insert(tris.end(), {{cx, cy, 0, c}, {b[0], b[1], 0, c}, {a[0], a[1], 0, c}});
    }
    Draw(GfxTopology::TriangleList, tris);
    int covered = 0;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            uint32_t p = Pixel(x, y);
            ASSERT_TRUE(p == 0 || p == c) << x << "," << y << " " << std::hex << p;
            covered += p == c;
        }
    EXPECT_GT(covered, 60);
}

TEST_F(Raster, LineStripGoldenFollowsTheDiamondExitRule) {
    // Centre to centre: each segment lights its start and not its end; a
    // line through a diamond's bottom corner lights the pixel above.
    Draw(GfxTopology::LineStrip,
         {{1.5f, 1.5f, 0, kRed}, {7.5f, 1.5f, 0, kRed}, {7.5f, 6.5f, 0, kRed}, {1.5f, 3.5f, 0, kRed}});
    EXPECT_EQ(Picture(), "..........\n"
                         ".RRRRRRR..\n"
                         ".......R..\n"
                         "..R....R..\n"
                         "...RR..R..\n"
                         ".....RRR..\n"
                         ".......R..\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
}

TEST_F(Raster, LinesOnPixelEdgesAndLineLists) {
    // A horizontal line along a pixel edge belongs to the row above it; a
    // line list draws unconnected segments; a zero-length line nothing.
    Draw(GfxTopology::LineList, {{1, 3, 0, kRed},
                                 {5, 3, 0, kRed},
                                 {6.5f, 0.5f, 0, kGreen},
                                 {6.5f, 4.5f, 0, kGreen},
                                 {8.5f, 8.5f, 0, kBlue},
                                 {8.5f, 8.5f, 0, kBlue}});
    EXPECT_EQ(Picture(), "......G...\n"
                         "......G...\n"
                         ".RRRR.G...\n"
                         "......G...\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
}

TEST_F(Raster, PointListGolden) {
    // A point lights the pixel whose centre lies in the unit square around
    // it, top and left sides included; points off the target vanish.
    Draw(GfxTopology::PointList, {{2.5f, 2.5f, 0, kRed},
                                  {5, 5, 0, kGreen},
                                  {7.25f, 1.75f, 0, kBlue},
                                  {0, 0, 0, kRed},
                                  {10.5f, 3, 0, kRed}});
    EXPECT_EQ(Picture(), "..........\n"
                         ".......B..\n"
                         "..R.......\n"
                         "..........\n"
                         "....G.....\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
}

TEST_F(Raster, TriangleStripKeepsOneWindingAndCullingUsesIt) {
    GfxRasterizerDesc rs;
    rs.cull = GfxCull::Back; // clockwise on the screen is the front
    SetRasterizer(rs);
    Draw(GfxTopology::TriangleStrip, {{1, 1, 0, kRed}, {5, 1, 0, kRed}, {1, 5, 0, kRed}, {5, 5, 0, kRed}});
    Draw(GfxTopology::TriangleList, {{6, 6, 0, kGreen}, {6, 9, 0, kGreen}, {9, 6, 0, kGreen}}); // back face
    EXPECT_EQ(Picture(), "..........\n"
                         ".RRRR.....\n"
                         ".RRRR.....\n"
                         ".RRRR.....\n"
                         ".RRRR.....\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n"
                         "..........\n");
}

TEST_F(Raster, NearAndFarPlanesClipAndTheScissorCuts) {
    // z runs from -1 to 1 across the first quad (near plane at x = 5) and
    // from 0 to 2 across the second (far plane at x = 5).
    Draw(GfxTopology::TriangleStrip,
         {{0, 0, -1, kRed}, {10, 0, 1, kRed}, {0, 4, -1, kRed}, {10, 4, 1, kRed}});
    Draw(GfxTopology::TriangleStrip,
         {{0, 4, 0, kGreen}, {10, 4, 2, kGreen}, {0, 7, 0, kGreen}, {10, 7, 2, kGreen}});
    GfxRasterizerDesc rs;
    rs.cull = GfxCull::None;
    rs.scissor = true;
    SetRasterizer(rs);
    context->RSSetScissorRect(GfxRect{2, 7, 4, 20});
    Draw(GfxTopology::TriangleStrip,
         {{0, 7, 0, kBlue}, {10, 7, 0, kBlue}, {0, 10, 0, kBlue}, {10, 10, 0, kBlue}});
    EXPECT_EQ(Picture(), ".....RRRRR\n"
                         ".....RRRRR\n"
                         ".....RRRRR\n"
                         ".....RRRRR\n"
                         "GGGGG.....\n"
                         "GGGGG.....\n"
                         "GGGGG.....\n"
                         "..BB......\n"
                         "..BB......\n"
                         "..BB......\n");
}

TEST_F(Raster, DepthTestAndWrite) {
    GfxTexture2DDesc d;
    d.width = d.height = kSize;
    d.format = GfxFormat::D24_UNorm_S8_UInt;
    d.bindFlags = GFX_BIND_DEPTH_STENCIL;
    std::shared_ptr<CGfxTexture2D> depth;
    std::shared_ptr<CGfxDepthStencilView> dsv;
    ASSERT_EQ(device->CreateTexture2D(d, nullptr, &depth), GFX_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
    context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH, 1.0f, 0);
    context->OMSetRenderTargets(1, &view, dsv);
    auto setDepth = [&](bool write, GfxComparison func) {
        GfxDepthStencilDesc ds;
        ds.depthWrite = write;
        ds.depthFunc = func;
        std::shared_ptr<CGfxDepthStencilState> state;
        ASSERT_EQ(device->CreateDepthStencilState(ds, &state), GFX_OK);
        context->OMSetDepthStencilState(state, 0);
    };
    auto quad = [&](float x0, float x1, float z, uint32_t c) {
        Draw(GfxTopology::TriangleStrip, {{x0, 0, z, c}, {x1, 0, z, c}, {x0, 1, z, c}, {x1, 1, z, c}});
    };
    setDepth(true, GfxComparison::Less);
    quad(0, 6, 0.5f, kRed);
    quad(2, 8, 0.7f, kGreen); // behind red where they overlap
    setDepth(false, GfxComparison::Less);
    quad(4, 10, 0.3f, kBlue); // in front, but leaves the depth as it was
    setDepth(true, GfxComparison::LessEqual);
    quad(0, 10, 0.5f, kRed); // passes everywhere only if blue wrote no depth
    EXPECT_EQ(Picture().substr(0, 11), "RRRRRRRRRR\n");
    setDepth(true, GfxComparison::Greater);
    quad(0, 10, 0.6f, kGreen); // depth now 0.5 everywhere
    EXPECT_EQ(Picture().substr(0, 11), "GGGGGGGGGG\n");
    setDepth(true, GfxComparison::Equal);
    quad(0, 5, 0.5f, kBlue); // depth is 0.6 now: nothing passes
    EXPECT_EQ(Picture().substr(0, 11), "GGGGGGGGGG\n");
}

TEST_F(Raster, DepthTiesOnTheGeneralPath) {
    // Points and lines never take the span kernels: their depth test is the
    // general one. A fragment at exactly the stored depth passes LessEqual
    // and Equal, and fails Less.
    GfxTexture2DDesc d;
    d.width = d.height = kSize;
    d.format = GfxFormat::D24_UNorm_S8_UInt;
    d.bindFlags = GFX_BIND_DEPTH_STENCIL;
    std::shared_ptr<CGfxTexture2D> depth;
    std::shared_ptr<CGfxDepthStencilView> dsv;
    ASSERT_EQ(device->CreateTexture2D(d, nullptr, &depth), GFX_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
    context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH, 1.0f, 0);
    context->OMSetRenderTargets(1, &view, dsv);
    auto setDepth = [&](GfxComparison func) {
        GfxDepthStencilDesc ds;
        ds.depthWrite = true;
        ds.depthFunc = func;
        std::shared_ptr<CGfxDepthStencilState> state;
        ASSERT_EQ(device->CreateDepthStencilState(ds, &state), GFX_OK);
        context->OMSetDepthStencilState(state, 0);
    };
    auto point = [&](uint32_t c) { Draw(GfxTopology::PointList, {{2.5f, 2.5f, 0.5f, c}}); };
    auto line = [&](uint32_t c) { Draw(GfxTopology::LineList, {{0.5f, 5.5f, 0.25f, c}, {9.5f, 5.5f, 0.25f, c}}); };
    setDepth(GfxComparison::Less);
    point(kRed);
    line(kRed);
    point(kGreen); // a tie fails Less
    line(kGreen);
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(4, 5), kRed);
    setDepth(GfxComparison::LessEqual);
    point(kGreen); // and passes LessEqual
    line(kGreen);
    EXPECT_EQ(Pixel(2, 2), kGreen);
    EXPECT_EQ(Pixel(4, 5), kGreen);
    setDepth(GfxComparison::Equal);
    point(kBlue);
    line(kBlue);
    EXPECT_EQ(Pixel(2, 2), kBlue);
    EXPECT_EQ(Pixel(4, 5), kBlue);
}

TEST_F(Raster, ColourWriteMaskKeepsMaskedChannels) {
    Clear(0x80402010u);
    GfxRenderTargetBlend b;
    b.writeMask = 0x1 | 0x8; // red and alpha
    SetBlend(b);
    Draw(GfxTopology::PointList, {{0.5f, 0.5f, 0, 0xFFCCBBAAu}});
    EXPECT_EQ(Pixel(0, 0), 0xFF4020AAu);
    b.writeMask = 0;
    SetBlend(b);
    Draw(GfxTopology::PointList, {{1.5f, 0.5f, 0, 0xFFCCBBAAu}});
    EXPECT_EQ(Pixel(1, 0), 0x80402010u);
}

// Source colour (255, 0, 128, 128) over destination (64, 128, 255, 255),
// 8-bit values; expectations worked by hand on the bytes, the blend factor
// (0.25, 0.5, 0.75, 0.5) taken as the bytes (64, 128, 191, 128), each result
// the nearest byte of the exact value.
TEST_F(Raster, BlendOperationsAndFactors) {
    struct Case {
        const char* name;
        GfxBlend src, dest;
        GfxBlendOp op;
        GfxBlend srcAlpha, destAlpha;
        GfxBlendOp opAlpha;
        uint32_t expect;
    } cases[] = {
        {"src alpha / inv src alpha", GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha, GfxBlendOp::Add,
         GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha, GfxBlendOp::Add, 0xBFBF40A0u},
        {"one / one saturates", GfxBlend::One, GfxBlend::One, GfxBlendOp::Add, GfxBlend::One, GfxBlend::One,
         GfxBlendOp::Add, 0xFFFF80FFu},
        {"subtract", GfxBlend::One, GfxBlend::One, GfxBlendOp::Subtract, GfxBlend::One, GfxBlend::One,
         GfxBlendOp::Subtract, 0x000000BFu},
        {"reverse subtract", GfxBlend::One, GfxBlend::One, GfxBlendOp::RevSubtract, GfxBlend::One,
         GfxBlend::One, GfxBlendOp::RevSubtract, 0x7F7F8000u},
        {"min ignores factors", GfxBlend::Zero, GfxBlend::Zero, GfxBlendOp::Min, GfxBlend::Zero,
         GfxBlend::Zero, GfxBlendOp::Min, 0x80800040u},
        {"max ignores factors", GfxBlend::Zero, GfxBlend::Zero, GfxBlendOp::Max, GfxBlend::Zero,
         GfxBlend::Zero, GfxBlendOp::Max, 0xFFFF80FFu},
        {"dest colour / zero", GfxBlend::DestColour, GfxBlend::Zero, GfxBlendOp::Add, GfxBlend::DestAlpha,
         GfxBlend::Zero, GfxBlendOp::Add, 0x80800040u},
        {"inv dest alpha / dest alpha", GfxBlend::InvDestAlpha, GfxBlend::DestAlpha, GfxBlendOp::Add,
         GfxBlend::InvDestAlpha, GfxBlend::DestAlpha, GfxBlendOp::Add, 0xFFFF8040u},
        {"src colour / inv src colour", GfxBlend::SrcColour, GfxBlend::InvSrcColour, GfxBlendOp::Add,
         GfxBlend::One, GfxBlend::Zero, GfxBlendOp::Add, 0x80BF80FFu},
        {"inv dest colour / src alpha sat", GfxBlend::InvDestColour, GfxBlend::SrcAlphaSat, GfxBlendOp::Add,
         GfxBlend::One, GfxBlend::SrcAlphaSat, GfxBlendOp::Add, 0xFF0000BFu},
        {"blend factor / inv blend factor", GfxBlend::BlendFactor, GfxBlend::InvBlendFactor, GfxBlendOp::Add,
         GfxBlend::BlendFactor, GfxBlend::InvBlendFactor, GfxBlendOp::Add, 0xBFA04070u},
    };
    const float factor[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    for (const Case& c : cases) {
        Clear(0xFFFF8040u);
        GfxRenderTargetBlend b;
        b.enable = true;
        b.src = c.src, b.dest = c.dest, b.op = c.op;
        b.srcAlpha = c.srcAlpha, b.destAlpha = c.destAlpha, b.opAlpha = c.opAlpha;
        SetBlend(b, factor);
        Draw(GfxTopology::PointList, {{0.5f, 0.5f, 0, 0x808000FFu}});
        EXPECT_EQ(Pixel(0, 0), c.expect) << c.name << " got " << std::hex << Pixel(0, 0);
    }
}

TEST_F(Raster, MalformedDrawsDrawNothing) {
    // Vertices past the end of the buffer, no pixel shader, a lost device.
    std::vector<Vtx> quad = {{0, 0, 0, kRed}, {10, 0, 0, kRed}, {0, 10, 0, kRed}};
    GfxBufferDesc desc;
    desc.byteWidth = sizeof(Vtx) * 3;
    desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
    GfxSubresourceData init{quad.data(), 0};
    std::shared_ptr<CGfxBuffer> buffer;
    ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
    context->IASetVertexBuffer(buffer, sizeof(Vtx), 0);
    context->IASetPrimitiveTopology(GfxTopology::TriangleList);
    context->Draw(3, 1);
    context->IASetVertexBuffer(buffer, sizeof(Vtx), 4);
    context->Draw(3, 0);
    context->IASetVertexBuffer(buffer, sizeof(Vtx), 0);
    auto ps = context->Bindings().pixelShader;
    context->PSSetShader(nullptr);
    context->Draw(3, 0);
    context->PSSetShader(ps);
    // Non-finite positions, as a degenerate projection makes them.
    const float nan = std::nanf(""), inf = INFINITY;
    Draw(GfxTopology::TriangleList, {{nan, 0, 0, kRed}, {10, 0, 0, kRed}, {0, 10, 0, kRed}});
    Draw(GfxTopology::LineList, {{0, 0, 0, kRed}, {inf, 5, 0, kRed}});
    Draw(GfxTopology::PointList, {{2, nan, 0, kRed}});
    Draw(GfxTopology::TriangleList, {{-3e38f, 0, 0, kRed}, {3e38f, 0, 0, kRed}, {0, 3e38f, 0, kRed}});
    Draw(GfxTopology::LineList, {{-3e38f, 1, 0, kRed}, {3e38f, 1, 0, kRed}});
    device->Remove(GFX_ERROR_DEVICE_REMOVED);
    context->Draw(3, 0);
    std::string blank;
    for (uint32_t i = 0; i < kSize; ++i)
        blank += "..........\n";
    EXPECT_EQ(Picture(), blank);
}

TEST_F(Raster, InputLayoutMustCoverTheSignature) {
    std::shared_ptr<CGfxVertexShader> vs;
    ASSERT_EQ(device->CreateVertexShader(GfxBuiltinShader::TexturedD, &vs), GFX_OK);
    const GfxInputElement noUv[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                    {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12}};
    std::shared_ptr<CGfxInputLayout> il;
    EXPECT_EQ(device->CreateInputLayout(noUv, 2, vs->Signature(), &il), GFX_E_INVALIDARG);
    EXPECT_EQ(il, nullptr);
}

// The same pipeline on a null device.
struct NullRaster : Raster {
    NullRaster() { profile.drawsTexels = false; }
};

TEST_F(NullRaster, DrawsAndClearsAreCountedAndNoTexelIsKept) {
    ASSERT_TRUE(device->IsNull());
    Clear(kBlue);
    const float far = 1.0f;
    GfxTexture2DDesc d;
    d.width = d.height = kSize;
    d.format = GfxFormat::D24_UNorm_S8_UInt;
    d.bindFlags = GFX_BIND_DEPTH_STENCIL;
    std::shared_ptr<CGfxTexture2D> depth;
    ASSERT_EQ(device->CreateTexture2D(d, nullptr, &depth), GFX_OK);
    std::shared_ptr<CGfxDepthStencilView> dsv;
    ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
    context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH, far, 0);
    Draw(GfxTopology::TriangleList, {{1, 1, 0, kRed}, {9, 1, 0, kRed}, {1, 9, 0, kRed}});
    Draw(GfxTopology::LineList, {{0, 1, 0, kRed}, {9, 1, 0, kRed}});
    context->Draw(3, 100); // outside the buffer: not a draw
    EXPECT_TRUE(target->Level(0).texels.empty()) << "a null device's textures keep no texels";
    EXPECT_TRUE(depth->Level(0).texels.empty());
    const GfxNullRecord& record = device->NullRecord();
    EXPECT_EQ(record.draws, 2u);
    EXPECT_EQ(record.vertices, 5u);
    EXPECT_EQ(record.clears, 2u);

    // What the processor writes is dropped; a texture mapped gets zeroed
    // storage, and reading it back is counted.
    const uint32_t green = kGreen;
    const GfxBox texel{2, 3, 0, 3, 4, 1};
    d.format = GfxFormat::R8G8B8A8_UNorm;
    d.bindFlags = GFX_BIND_SHADER_RESOURCE;
    std::shared_ptr<CGfxTexture2D> page;
    ASSERT_EQ(device->CreateTexture2D(d, nullptr, &page), GFX_OK);
    context->UpdateSubresource(page.get(), 0, &texel, &green, 4);
    context->BlitTexture(target.get(), page.get());
    EXPECT_EQ(record.blits, 1u);
    EXPECT_EQ(page->ReadArgb(2, 3), 0u);
    d.usage = GfxUsage::Staging;
    d.bindFlags = 0;
    d.cpuAccess = GFX_CPU_ACCESS_READ;
    std::shared_ptr<CGfxTexture2D> staging;
    ASSERT_EQ(device->CreateTexture2D(d, nullptr, &staging), GFX_OK);
    context->CopyResource(staging.get(), page.get());
    EXPECT_EQ(record.texelReads, 0u);
    GfxMappedSubresource m;
    ASSERT_EQ(context->Map(staging.get(), 0, GfxMap::Read, &m), GFX_OK);
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(m.data) + 3 * m.rowPitch + 2 * 4, 4);
    EXPECT_EQ(v, 0u);
    context->Unmap(staging.get(), 0);
    EXPECT_EQ(record.texelReads, 1u);
    context->CopySubresourceRegion(staging.get(), 0, 0, 0, page.get(), 0, &texel);

    // A present counts, and hands the window no frame.
    auto window = std::make_shared<CMemoryPresenter>();
    GfxSwapChainDesc desc;
    desc.width = kSize, desc.height = kSize, desc.window = window;
    std::shared_ptr<CGfxSwapChain> chain;
    ASSERT_EQ(CGfxFactory().CreateSwapChain(device, desc, &chain), GFX_OK);
    EXPECT_EQ(chain->Present(0, 0), GFX_OK);
    EXPECT_EQ(chain->PresentCount(), 1u);
    EXPECT_EQ(window->Presents(), 0u);
}

} // namespace
