// The drawn box of a texture and the draws narrowed by it: clears and draws
// grow the box and every other write forgets it; the pixels a draw can
// sample from the box on the screen; and random scenes drawn through
// surfaces with narrowing on and off, which must give the same bytes.
#include "platform/Graphics/GfxBytecode.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxDrawnBox.h"
#include "tests/platform/Graphics/GfxVertexSetup.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace shaderasm;

namespace {

struct BoxVertex {
    float x, y, z;
    uint32_t colour; // red in bits 0-7
    float u, v;
};

bool SameRect(const GfxRect& a, const GfxRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const GfxRect& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

bool Inside(const GfxRect& inner, const GfxRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

struct DrawnBox : ::testing::Test {
    void SetUp() override {
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
        GfxRasterizerDesc rs;
        rs.cull = GfxCull::None;
        std::shared_ptr<CGfxRasterizerState> raster;
        ASSERT_EQ(device->CreateRasterizerState(rs, &raster), GFX_OK);
        context->RSSetState(raster);
        Gfx_TestUseVertexShader(*device, *context, PassThroughVertexShader());
        colour = Compiled(ColourPixelShader());
    }
    std::shared_ptr<CGfxPixelShader> Compiled(const std::vector<uint8_t>& blob) {
        std::shared_ptr<CGfxPixelShader> ps;
        std::string error;
        EXPECT_EQ(device->CreatePixelShader(blob.data(), blob.size(), &ps, &error), GFX_OK) << error;
        return ps;
    }
    struct Surface {
        std::shared_ptr<CGfxTexture2D> texture;
        std::shared_ptr<CGfxRenderTargetView> target;
        std::shared_ptr<CGfxShaderResourceView> view;
    };
    Surface MakeSurface(uint32_t width, uint32_t height, GfxFormat format) {
        Surface s;
        GfxTexture2DDesc d;
        d.width = width;
        d.height = height;
        d.format = format;
        d.bindFlags = GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE;
        EXPECT_EQ(device->CreateTexture2D(d, nullptr, &s.texture), GFX_OK);
        EXPECT_EQ(device->CreateRenderTargetView(s.texture, &s.target), GFX_OK);
        EXPECT_EQ(device->CreateShaderResourceView(s.texture, &s.view), GFX_OK);
        return s;
    }
    void Target(const Surface& s) {
        context->OMSetRenderTargets(1, &s.target, nullptr);
        const GfxTexture2DDesc& d = s.texture->GetDesc();
        context->RSSetViewport(GfxViewport{0, 0, static_cast<float>(d.width), static_cast<float>(d.height), 0, 1});
    }
    void Blend(const GfxRenderTargetBlend& b) {
        GfxBlendDesc desc;
        desc.target[0] = b;
        std::shared_ptr<CGfxBlendState> state;
        ASSERT_EQ(device->CreateBlendState(desc, &state), GFX_OK);
        context->OMSetBlendState(state, nullptr);
    }
    // Vertices given in pixels of the bound target, as a triangle list.
    void Draw(const Surface& onto, std::vector<BoxVertex> vs) {
        const GfxTexture2DDesc& d = onto.texture->GetDesc();
        for (BoxVertex& v : vs) {
            v.x = 2.0f * v.x / static_cast<float>(d.width) - 1.0f;
            v.y = 1.0f - 2.0f * v.y / static_cast<float>(d.height);
        }
        GfxBufferDesc desc;
        desc.byteWidth = static_cast<uint32_t>(vs.size() * sizeof(BoxVertex));
        desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
        GfxSubresourceData init{vs.data(), 0};
        std::shared_ptr<CGfxBuffer> buffer;
        ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        context->IASetVertexBuffer(buffer, sizeof(BoxVertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleList);
        context->Draw(static_cast<uint32_t>(vs.size()), 0);
    }

    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    std::shared_ptr<CGfxPixelShader> colour;
};

} // namespace

// A whole clear makes the box known and empty; a rectangle clear and a draw
// grow it by what they touch (a draw by its vertices' box and a small
// margin); an update, a copy and a look at writable texels forget
// it until the next whole clear, and a rectangle clear does not bring it
// back.
TEST_F(DrawnBox, ClearsAndDrawsGrowTheBoxAndOtherWritesForgetIt) {
    Surface s = MakeSurface(40, 30, GfxFormat::B8G8R8A8_UNorm);
    EXPECT_FALSE(s.texture->Drawn().known);
    const float clear[4] = {1, 1, 1, 0}, red[4] = {1, 0, 0, 1};
    context->ClearRenderTargetView(s.target.get(), clear);
    ASSERT_TRUE(s.texture->Drawn().known);
    EXPECT_EQ(s.texture->Drawn().clearValue, 0x00FFFFFFu);
    EXPECT_TRUE(Gfx_EmptyBox(s.texture->Drawn().box));
    context->ClearView(s.target.get(), red, GfxRect{-5, 3, 6, 8});
    EXPECT_TRUE(SameRect(s.texture->Drawn().box, GfxRect{0, 3, 6, 8})) << Show(s.texture->Drawn().box);

    Target(s);
    context->PSSetShader(colour);
    Blend(GfxRenderTargetBlend());
    Draw(s, {{20, 10, 0, 0xFF00FF00u, 0, 0}, {30, 12, 0, 0xFF00FF00u, 0, 0}, {24, 21.5f, 0, 0xFF00FF00u, 0, 0}});
    const GfxRect grown = s.texture->Drawn().box;
    EXPECT_TRUE(s.texture->Drawn().known);
    EXPECT_TRUE(Inside(GfxRect{0, 3, 31, 22}, grown)) << Show(grown);
    EXPECT_TRUE(Inside(grown, GfxRect{0, 0, 34, 25})) << Show(grown);
    // Every texel outside the box still holds the clear.
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            const bool outside = static_cast<int32_t>(x) < grown.left || static_cast<int32_t>(x) >= grown.right ||
                                 static_cast<int32_t>(y) < grown.top || static_cast<int32_t>(y) >= grown.bottom;
            if (outside) {
                ASSERT_EQ(s.texture->ReadArgb(x, y), 0x00FFFFFFu) << x << ", " << y;
            }
        }

    const uint32_t texel = 0x12345678u;
    const GfxBox one{1, 1, 0, 2, 2, 1};
    struct Writer {
        const char* name;
        std::function<void()> write;
    };
    const Writer writers[] = {
        {"copy of a region", [&] {
             Surface other = MakeSurface(8, 8, GfxFormat::B8G8R8A8_UNorm);
             context->CopySubresourceRegion(s.texture.get(), 0, 30, 20, other.texture.get(), 0, nullptr);
         }},
        {"update", [&] { context->UpdateSubresource(s.texture.get(), 0, &one, &texel, 4); }},
        {"copy", [&] {
             Surface other = MakeSurface(40, 30, GfxFormat::B8G8R8A8_UNorm);
             context->CopyResource(s.texture.get(), other.texture.get());
         }},
        {"level", [&] { s.texture->Level(0).texels[0] = 1; }},
    };
    for (const Writer& w : writers) {
        context->ClearRenderTargetView(s.target.get(), clear);
        ASSERT_TRUE(s.texture->Drawn().known) << w.name;
        w.write();
        EXPECT_FALSE(s.texture->Drawn().known) << w.name;
        context->ClearView(s.target.get(), red, GfxRect{1, 1, 2, 2});
        EXPECT_FALSE(s.texture->Drawn().known) << w.name;
        Draw(s, {{20, 10, 0, 0xFF00FF00u, 0, 0}, {30, 12, 0, 0xFF00FF00u, 0, 0}, {24, 21, 0, 0xFF00FF00u, 0, 0}});
        EXPECT_FALSE(s.texture->Drawn().known) << w.name;
    }
}

// The screen box of the pixels whose sample can reach the drawn texels:
// the texel box mapped through the triangles with a few pixels' margin,
// out to the clip rectangle on a side where the box meets a clamped edge,
// the whole axis where addressing wraps, nothing for an empty box, and the
// whole clip rectangle for a mapping that is not affine.
TEST(DrawnBoxSampled, TheDrawnTexelsMapToTheirPixelsWithAMargin) {
    GfxRasterState raster;
    raster.viewport = GfxViewport{0, 0, 200, 100, 0, 1};
    raster.clip = GfxRect{0, 0, 200, 100};
    // A 64 x 64 texture drawn at (x, y), `scale` screen pixels a texel.
    auto quad = [](float x, float y, float scale, float w) {
        std::vector<GfxVertexOut> vs(6);
        const float corner[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
        for (int i = 0; i < 6; ++i) {
            const float sx = x + corner[i][0] * 64 * scale, sy = y + corner[i][1] * 64 * scale;
            GfxVertexOut& o = vs[i];
            o.pos[0] = (sx / 100.0f - 1.0f) * w;
            o.pos[1] = (1.0f - sy / 50.0f) * w;
            o.pos[2] = 0;
            o.pos[3] = w;
            for (float& v : o.v)
                v = 0;
            o.v[4] = corner[i][0];
            o.v[5] = corner[i][1];
        }
        return vs;
    };
    struct Case {
        const char* name;
        std::vector<GfxVertexOut> vertices;
        GfxRect drawn;
        bool clamp;
        GfxRect inner, outer; // the box holds inner and lies inside outer
    };
    const Case cases[] = {
        {"one to one", quad(0, 0, 1, 1), {10, 12, 20, 30}, true, {10, 12, 20, 30}, {5, 7, 25, 35}},
        {"moved and doubled", quad(40, 8, 1.5f, 1), {10, 12, 20, 30}, true, {55, 26, 70, 53}, {49, 20, 76, 59}},
        {"at the clamped left edge", quad(30, 0, 1, 1), {0, 12, 20, 30}, true, {30, 12, 50, 30}, {27, 7, 55, 35}},
        {"wrapping", quad(30, 0, 1, 1), {10, 12, 20, 30}, false, {30, 0, 94, 64}, {27, 0, 97, 67}},
        {"empty", quad(0, 0, 1, 1), {}, true, {}, {}},
        {"projected", quad(0, 0, 1, 2), {10, 12, 20, 30}, true, {0, 0, 200, 100}, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        GfxSampledTexels t;
        t.width = t.height = 64;
        t.clampU = t.clampV = c.clamp;
        t.drawn = c.drawn;
        std::vector<GfxVertexOut> vs = c.vertices;
        if (std::string(c.name) == "projected") vs[0].pos[3] = 1.0f; // one vertex with another w
        const GfxRect box = Gfx_SampledBox(GfxTopology::TriangleList, vs.data(), vs.size(), raster, t);
        if (Gfx_EmptyBox(c.outer)) {
            EXPECT_TRUE(Gfx_EmptyBox(box)) << c.name << ": " << Show(box);
            continue;
        }
        EXPECT_TRUE(Inside(c.inner, box)) << c.name << ": " << Show(box);
        EXPECT_TRUE(Inside(box, c.outer)) << c.name << ": " << Show(box);
    }
}

// Surfaces as the game makes them (a transparent clear, then a few things
// drawn into part of them) drawn onto noise through every kind of pixel
// program, blend and sampler, at random places, sizes and turns, with
// narrowing on and off: the same bytes every time.
TEST_F(DrawnBox, NarrowedDrawsMatchWholeDrawsOnRandomScenes) {
    std::mt19937 rng(5454);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::shared_ptr<CGfxPixelShader> textured;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::TexturedD, &textured), GFX_OK);
    const std::shared_ptr<CGfxPixelShader> programs[] = {textured, Compiled(SamplePixelShader()),
                                                         Compiled(TimeStopPixelShader()), Compiled(GlowPixelShader()),
                                                         Compiled(RedPixelShader())};
    GfxRenderTargetBlend normal, add, multiply, replace;
    normal.enable = add.enable = multiply.enable = true;
    normal.src = add.src = normal.srcAlpha = add.srcAlpha = GfxBlend::SrcAlpha;
    normal.dest = GfxBlend::InvSrcAlpha;
    normal.destAlpha = GfxBlend::InvSrcAlpha;
    GfxRenderTargetBlend premultiplied = normal; // keeps the pixel too, but is not known to
    premultiplied.srcAlpha = GfxBlend::One;
    add.dest = add.destAlpha = GfxBlend::One;
    multiply.src = GfxBlend::Zero;
    multiply.dest = GfxBlend::SrcColour;
    const GfxRenderTargetBlend blends[] = {normal, normal, add, multiply, replace, premultiplied};
    const GfxAddress addresses[] = {GfxAddress::Clamp, GfxAddress::Clamp, GfxAddress::Wrap, GfxAddress::Mirror,
                                    GfxAddress::Border};
    Surface onA = MakeSurface(72, 60, GfxFormat::B8G8R8A8_UNorm);
    Surface onB = MakeSurface(72, 60, GfxFormat::B8G8R8A8_UNorm);
    std::vector<uint8_t> noise(72 * 60 * 4);
    for (int scene = 0; scene < 240; ++scene) {
        const GfxFormat format = scene % 3 ? GfxFormat::B8G8R8A8_UNorm : GfxFormat::R8G8B8A8_UNorm;
        Surface source = MakeSurface(40, 36, format);
        const float clear[4] = {uniform(0, 1), uniform(0, 1), uniform(0, 1), scene % 7 == 6 ? uniform(0, 1) : 0.0f};
        context->ClearRenderTargetView(source.target.get(), clear);
        Target(source);
        context->PSSetShader(colour);
        Blend(scene % 2 ? normal : replace);
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) {
            const float x = uniform(-4, 40), y = uniform(-4, 36);
            const uint32_t c = static_cast<uint32_t>(rng());
            Draw(source, {{x, y, 0, c, 0, 0}, {x + uniform(1, 9), y + uniform(-3, 3), 0, c, 0, 0},
                          {x + uniform(-3, 3), y + uniform(1, 9), 0, c, 0, 0}});
        }
        if (scene % 4 == 0) {
            const float c[4] = {uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1)};
            const int32_t x = static_cast<int32_t>(rng() % 40), y = static_cast<int32_t>(rng() % 36);
            context->ClearView(source.target.get(), c, GfxRect{x, y, x + 3, y + 2});
        }

        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(rng());
        context->UpdateSubresource(onA.texture.get(), 0, nullptr, noise.data(), 72 * 4);
        context->UpdateSubresource(onB.texture.get(), 0, nullptr, noise.data(), 72 * 4);
        context->PSSetShader(programs[rng() % 5]);
        Blend(blends[rng() % 6]);
        GfxSamplerDesc sampler;
        sampler.filter = rng() % 2 ? GfxFilter::Linear : GfxFilter::Point;
        sampler.addressU = addresses[rng() % 5];
        sampler.addressV = addresses[rng() % 5];
        sampler.borderColour[3] = uniform(0, 1);
        std::shared_ptr<CGfxSamplerState> state;
        ASSERT_EQ(device->CreateSamplerState(sampler, &state), GFX_OK);
        context->PSSetSampler(0, state);
        context->PSSetShaderResource(0, source.view);
        // The surface's quad: placed, scaled and sometimes turned, its
        // texture coordinates sometimes past its edges.
        const float x = uniform(-20, 50), y = uniform(-20, 40), scale = scene % 5 == 0 ? 1 : uniform(0.4f, 2.5f);
        const float turn = scene % 4 == 3 ? uniform(0, 6.3f) : 0, c = std::cos(turn), s = std::sin(turn);
        const float lo = scene % 6 == 5 ? -0.3f : 0, hi = scene % 6 == 5 ? 1.4f : 1;
        const uint32_t tint = scene % 5 == 4 ? 0x00FFFFFFu : static_cast<uint32_t>(rng()) | 0x40000000u;
        auto corner = [&](float cx, float cy) {
            const float px = cx * 40 * scale, py = cy * 36 * scale;
            return BoxVertex{x + c * px - s * py, y + s * px + c * py, 0, tint, lo + cx * (hi - lo), lo + cy * (hi - lo)};
        };
        const std::vector<BoxVertex> quad = {corner(0, 0), corner(1, 0), corner(0, 1),
                                             corner(0, 1), corner(1, 0), corner(1, 1)};
        Target(onA);
        Draw(onA, quad);
        context->SetDrawnBoxes(false);
        Target(onB);
        Draw(onB, quad);
        context->SetDrawnBoxes(true);
        context->PSSetShaderResource(0, nullptr);
        const std::vector<uint8_t>& a = onA.texture->Level(0).texels;
        const std::vector<uint8_t>& b = onB.texture->Level(0).texels;
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << "scene " << scene;
    }
}

// A whole colour clear is noted and written when its texels are next
// needed; a sprite rectangle replacing every pixel of the target drops it
// unwritten, and one blending a single colour over every pixel notes the
// clear it leaves. Targets full of noise are cleared and drawn into by
// rectangles covering all of them, most of them or a little more, through
// replacing and blending states, plain colours and textures of one texel
// value or many, the pixel pipe and the general path, with a depth test,
// a smaller viewport or scissor, or their own texture as the source, with
// the noted clears on and off and the rectangles drawn as triangles: the
// same bytes every time.
TEST_F(DrawnBox, NotedClearsMatchWrittenClearsOnRandomScenes) {
    std::mt19937 rng(5455);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::shared_ptr<CGfxPixelShader> textured, plain;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::TexturedD, &textured), GFX_OK);
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &plain), GFX_OK);
    GfxRenderTargetBlend normal, add, multiply, replace;
    normal.enable = add.enable = multiply.enable = true;
    normal.src = normal.srcAlpha = add.src = add.srcAlpha = GfxBlend::SrcAlpha;
    normal.dest = normal.destAlpha = GfxBlend::InvSrcAlpha;
    add.dest = add.destAlpha = GfxBlend::One;
    multiply.src = multiply.srcAlpha = GfxBlend::Zero;
    multiply.dest = multiply.destAlpha = GfxBlend::SrcColour;
    GfxRenderTargetBlend masked = replace, none = normal;
    masked.writeMask = 0x7;
    none.writeMask = 0;
    const GfxRenderTargetBlend blends[] = {replace, replace, normal, normal, add, multiply, masked, none};
    // Sources: a picture, one texel, four alike, four not alike.
    std::vector<Surface> sources = {
        MakeSurface(16, 12, GfxFormat::R8G8B8A8_UNorm), MakeSurface(1, 1, GfxFormat::B8G8R8A8_UNorm),
        MakeSurface(2, 2, GfxFormat::R8G8B8A8_UNorm), MakeSurface(2, 2, GfxFormat::B8G8R8A8_UNorm)};
    std::vector<uint8_t> noise(40 * 30 * 4);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(rng());
    const uint32_t alike[4] = {0x80C04020u, 0x80C04020u, 0x80C04020u, 0x80C04020u};
    const uint32_t unlike[4] = {0x80C04020u, 0x80C04020u, 0x80C04021u, 0x80C04020u};
    context->UpdateSubresource(sources[0].texture.get(), 0, nullptr, noise.data(), 16 * 4);
    context->UpdateSubresource(sources[1].texture.get(), 0, nullptr, alike, 4);
    context->UpdateSubresource(sources[2].texture.get(), 0, nullptr, alike, 8);
    context->UpdateSubresource(sources[3].texture.get(), 0, nullptr, unlike, 8);
    GfxTexture2DDesc dd;
    dd.width = 40, dd.height = 30, dd.format = GfxFormat::D24_UNorm_S8_UInt,
    dd.bindFlags = GFX_BIND_DEPTH_STENCIL;
    std::shared_ptr<CGfxTexture2D> depthTexture;
    ASSERT_EQ(device->CreateTexture2D(dd, nullptr, &depthTexture), GFX_OK);
    std::shared_ptr<CGfxDepthStencilView> depthView;
    ASSERT_EQ(device->CreateDepthStencilView(depthTexture, &depthView), GFX_OK);
    GfxDepthStencilDesc testing;
    testing.depthEnable = true;
    testing.depthFunc = GfxComparison::Less;
    std::shared_ptr<CGfxDepthStencilState> depthTest;
    ASSERT_EQ(device->CreateDepthStencilState(testing, &depthTest), GFX_OK);
    const GfxAddress addresses[] = {GfxAddress::Clamp, GfxAddress::Wrap, GfxAddress::Border};
    const uint64_t replacedBefore = Gfx_ReplacedClearCount(), blendedBefore = Gfx_BlendedClearCount();
    for (int scene = 0; scene < 300; ++scene) {
        const uint32_t w = 40 - static_cast<uint32_t>(rng() % 3) * 8,
                       h = 30 - static_cast<uint32_t>(rng() % 2) * 6;
        const GfxFormat format = scene % 3 ? GfxFormat::B8G8R8A8_UNorm : GfxFormat::R8G8B8A8_UNorm;
        Surface on[3] = {MakeSurface(w, h, format), MakeSurface(w, h, format), MakeSurface(w, h, format)};
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(rng());
        const float clear[4] = {uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0, 1)};
        // What each draw is, drawn the same into both targets.
        struct Step {
            int program, source;
            bool ownTexture, depth, smallViewport, scissor, linear;
            GfxAddress address;
            GfxRenderTargetBlend blend;
            float x0, y0, x1, y1;
            uint32_t colour, fog;
        };
        std::vector<Step> steps(1 + rng() % 3);
        for (Step& st : steps) {
            const uint32_t kind = rng() % 4; // whole, less, more, anywhere
            st.x0 = kind == 0   ? 0
                    : kind == 1 ? uniform(0.1f, 2)
                    : kind == 2 ? uniform(-3, 0)
                                : uniform(-5, 20);
            st.y0 = kind == 0 ? 0 : kind == 1 ? uniform(0, 2) : kind == 2 ? uniform(-3, 0) : uniform(-5, 20);
            st.x1 = kind == 0   ? w
                    : kind == 1 ? w - uniform(0, 2)
                    : kind == 2 ? w + uniform(0, 3)
                                : uniform(10, 50);
            st.y1 = kind == 0   ? h
                    : kind == 1 ? h - uniform(0.1f, 2)
                    : kind == 2 ? h + uniform(0, 3)
                                : uniform(10, 40);
            st.program = static_cast<int>(rng() % 3);
            st.source = static_cast<int>(rng() % 4);
            st.ownTexture = st.program == 0 && rng() % 8 == 0;
            st.depth = rng() % 8 == 0;
            st.smallViewport = rng() % 10 == 0;
            st.scissor = rng() % 10 == 0;
            st.linear = rng() % 2 == 0;
            st.address = addresses[rng() % 3];
            st.blend = blends[rng() % 8];
            st.colour = static_cast<uint32_t>(rng()) | (rng() % 2 ? 0xFF000000u : 0);
        }
        // Noted clears, written clears, and written clears with the
        // rectangles drawn as triangles.
        for (int lazy = 0; lazy < 3; ++lazy) {
            Surface& s = on[lazy];
            context->SetLazyClears(lazy == 0);
            context->SetRectanglePath(lazy != 2);
            context->UpdateSubresource(s.texture.get(), 0, nullptr, noise.data(), w * 4);
            context->ClearRenderTargetView(s.target.get(), clear);
            for (const Step& st : steps) {
                context->OMSetRenderTargets(1, &s.target, st.depth ? depthView : nullptr);
                context->ClearDepthStencilView(depthView.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL,
                                               scene % 2 ? 1.0f : 0.25f, 0);
                context->OMSetDepthStencilState(st.depth ? depthTest : nullptr, 0);
                context->RSSetViewport(
                    st.smallViewport
                        ? GfxViewport{1, 0, static_cast<float>(w) - 1, static_cast<float>(h), 0, 1}
                        : GfxViewport{0, 0, static_cast<float>(w), static_cast<float>(h), 0, 1});
                GfxRasterizerDesc rs;
                rs.cull = GfxCull::None;
                rs.scissor = st.scissor;
                std::shared_ptr<CGfxRasterizerState> raster;
                ASSERT_EQ(device->CreateRasterizerState(rs, &raster), GFX_OK);
                context->RSSetState(raster);
                context->RSSetScissorRect(
                    GfxRect{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h) - 1});
                GfxSamplerDesc sd;
                sd.filter = st.linear ? GfxFilter::Linear : GfxFilter::Point;
                sd.addressU = sd.addressV = st.address;
                sd.borderColour[1] = 1;
                std::shared_ptr<CGfxSamplerState> sampler;
                ASSERT_EQ(device->CreateSamplerState(sd, &sampler), GFX_OK);
                context->PSSetSampler(0, sampler);
                context->PSSetShader(st.program == 0 ? textured : st.program == 1 ? plain : colour);
                context->PSSetShaderResource(0, st.ownTexture ? s.view : sources[st.source].view);
                Blend(st.blend);
                const uint32_t c = st.colour;
                Draw(s, {{st.x0, st.y0, 0.5f, c, 0, 0},
                         {st.x1, st.y0, 0.5f, c, 1, 0},
                         {st.x0, st.y1, 0.5f, c, 0, 1},
                         {st.x0, st.y1, 0.5f, c, 0, 1},
                         {st.x1, st.y0, 0.5f, c, 1, 0},
                         {st.x1, st.y1, 0.5f, c, 1, 1}});
                context->PSSetShaderResource(0, nullptr);
            }
        }
        context->SetLazyClears(true);
        context->SetRectanglePath(true);
        const std::vector<uint8_t>& a = on[0].texture->Level(0).texels;
        const std::vector<uint8_t>& b = on[1].texture->Level(0).texels;
        const std::vector<uint8_t>& c = on[2].texture->Level(0).texels;
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0) << "scene " << scene;
        // A draw reading its own target sees what the rows before it
        // wrote, so its pixels follow the order the path draws them in.
        bool feedback = false;
        for (const Step& st : steps)
            feedback |= st.ownTexture;
        if (!feedback) {
            ASSERT_EQ(std::memcmp(b.data(), c.data(), b.size()), 0) << "scene " << scene << " as triangles";
        }
    }
    // The scenes reach both kinds of draw over a noted clear.
    EXPECT_GT(Gfx_ReplacedClearCount() - replacedBefore, 10u);
    EXPECT_GT(Gfx_BlendedClearCount() - blendedBefore, 10u);
}

// A rectangle replacing every pixel of a noted clear (a picture stretched
// to twice its size, nearest and linear) is noted in its turn. Made into
// another buffer in the other byte order it gives the drawn pixels
// swapped, and the target keeps it noted; whatever then changes the
// picture it samples (a clear, a draw, an update, its end) or looks at the
// target, the target shows the pixels of the picture as it was when drawn:
// the same bytes as the same draw made at once. A clear of the target
// forgets it.
TEST_F(DrawnBox, AReplacingRectangleIsNotedAndShowsThePictureAsItWas) {
    std::mt19937 rng(77);
    std::shared_ptr<CGfxPixelShader> textured;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::TexturedD, &textured), GFX_OK);
    enum Then { ClearPicture, DrawOnPicture, UpdatePicture, EndPicture, ClearTarget };
    for (bool linear : {false, true})
        for (Then then : {ClearPicture, DrawOnPicture, UpdatePicture, EndPicture, ClearTarget}) {
            Surface picture = MakeSurface(20, 12, GfxFormat::R8G8B8A8_UNorm);
            std::vector<uint8_t> noise(20 * 12 * 4);
            for (uint8_t& b : noise)
                b = static_cast<uint8_t>(rng());
            context->UpdateSubresource(picture.texture.get(), 0, nullptr, noise.data(), 20 * 4);
            GfxSamplerDesc sd;
            sd.filter = linear ? GfxFilter::Linear : GfxFilter::Point;
            std::shared_ptr<CGfxSamplerState> sampler;
            ASSERT_EQ(device->CreateSamplerState(sd, &sampler), GFX_OK);
            context->PSSetSampler(0, sampler);
            context->PSSetShader(textured);
            Blend(GfxRenderTargetBlend());
            const float black[4] = {0, 0, 0, 1};
            const std::vector<BoxVertex> whole = {{0, 0, 0.5f, ~0u, 0, 0},   {40, 0, 0.5f, ~0u, 1, 0},
                                                  {0, 24, 0.5f, ~0u, 0, 1},  {0, 24, 0.5f, ~0u, 0, 1},
                                                  {40, 0, 0.5f, ~0u, 1, 0},  {40, 24, 0.5f, ~0u, 1, 1}};
            // The same draw made at once (clears written) and noted.
            Surface made = MakeSurface(40, 24, GfxFormat::R8G8B8A8_UNorm);
            Surface noted = MakeSurface(40, 24, GfxFormat::R8G8B8A8_UNorm);
            for (Surface* s : {&made, &noted}) {
                context->SetLazyClears(s == &noted);
                context->ClearRenderTargetView(s->target.get(), black);
                Target(*s);
                context->PSSetShaderResource(0, picture.view);
                Draw(*s, whole);
            }
            context->SetLazyClears(true);
            context->PSSetShaderResource(0, nullptr);
            ASSERT_FALSE(made.texture->DrawPending());
            ASSERT_TRUE(noted.texture->DrawPending()) << linear;
            const std::vector<uint8_t> expect = made.texture->Level(0).texels;

            // Rows wider than the frame, aligned for the stores that bypass
            // the cache and not: the same bytes.
            for (const size_t offset : {size_t{0}, size_t{4}}) {
                std::vector<uint8_t> store(48 * 24 * 4 + 36, 7);
                uint8_t* window = store.data() + (32 - reinterpret_cast<uintptr_t>(store.data()) % 32) % 32 + offset;
                ASSERT_TRUE(noted.texture->DrawNotedInto(window, 48 * 4, true));
                for (uint32_t y = 0; y < 24; ++y)
                    for (uint32_t x = 0; x < 40; ++x) {
                        const uint8_t* p = &window[(y * 48 + x) * 4];
                        const uint8_t* q = &expect[(y * 40 + x) * 4];
                        ASSERT_TRUE(p[0] == q[2] && p[1] == q[1] && p[2] == q[0] && p[3] == q[3])
                            << x << " " << y << " offset " << offset;
                    }
            }
            EXPECT_TRUE(noted.texture->DrawPending());

            const float red[4] = {1, 0, 0, 1};
            switch (then) {
            case ClearPicture:
                context->ClearRenderTargetView(picture.target.get(), red);
                break;
            case DrawOnPicture:
                Target(picture);
                context->PSSetShader(colour);
                Draw(picture, {{0, 0, 0.5f, 0xFF0000FFu, 0, 0}, {9, 0, 0.5f, 0xFF0000FFu, 1, 0},
                               {0, 9, 0.5f, 0xFF0000FFu, 0, 1}});
                break;
            case UpdatePicture:
                std::fill(noise.begin(), noise.end(), uint8_t{9});
                context->UpdateSubresource(picture.texture.get(), 0, nullptr, noise.data(), 20 * 4);
                break;
            case EndPicture:
                context->OMSetRenderTargets(0, nullptr, nullptr);
                picture = Surface();
                break;
            case ClearTarget:
                context->ClearRenderTargetView(noted.target.get(), red);
                EXPECT_FALSE(noted.texture->DrawPending());
                EXPECT_EQ(noted.texture->ReadArgb(5, 5), 0xFFFF0000u);
                continue;
            }
            EXPECT_EQ(noted.texture->Level(0).texels, expect) << "change " << then << ", linear " << linear;
            EXPECT_FALSE(noted.texture->DrawPending());
            // The picture shows its own change all the same.
            if (then == ClearPicture) {
                EXPECT_EQ(picture.texture->ReadArgb(19, 11), 0xFFFF0000u);
            }
            if (then == DrawOnPicture) {
                EXPECT_EQ(picture.texture->ReadArgb(1, 1), 0xFFFF0000u);
            }
        }
}

// A draw over a rectangle noted over the target writes the rectangle only
// where the draw can touch, and the rest stays noted (a line of text over
// the stretched frame); a draw that can change no pixel (every vertex of
// alpha 0 through a built-in pixel program, under a blend that keeps the
// pixel for it: a veil faded out to nothing) writes none of it, and a draw
// over all of it writes it whole. A window's buffer made from the target
// and the target's own texels have the bytes of the same draws made at
// once, whatever the filter of the stretch and wherever the boxes lie.
TEST_F(DrawnBox, ADrawOverPartOfTheNotedRectangleWritesItOnlyThere) {
    std::shared_ptr<CGfxPixelShader> textured, plain;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::TexturedD, &textured), GFX_OK);
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &plain), GFX_OK);
    GfxRenderTargetBlend normal, add, multiply;
    normal.enable = add.enable = multiply.enable = true;
    normal.src = add.src = normal.srcAlpha = add.srcAlpha = GfxBlend::SrcAlpha;
    normal.dest = normal.destAlpha = GfxBlend::InvSrcAlpha;
    add.dest = add.destAlpha = GfxBlend::One;
    multiply.src = GfxBlend::Zero;
    multiply.dest = GfxBlend::SrcColour;
    struct Box {
        float x0, y0, x1, y1;
    };
    enum Written { None, Part, Whole };
    struct Case {
        const char* name;
        std::shared_ptr<CGfxPixelShader> program;
        GfxRenderTargetBlend blend;
        uint32_t colour;
        std::vector<Box> boxes;
        Written written;
    };
    const Box corner{-1, -1, 30, 20}, odd{13.5f, 7, 37, 23}, all{-1, -1, 41, 25};
    const Case cases[] = {
        {"plain colour of alpha 0, normal blend", plain, normal, 0x00FFFFFFu, {corner}, None},
        {"texture times alpha 0, additive blend", textured, add, 0x00FFFFFFu, {corner}, None},
        {"plain colour of alpha 1/255", plain, normal, 0x01FFFFFFu, {corner}, Part},
        {"alpha 0 multiplied onto the target", plain, multiply, 0x00FFFFFFu, {corner}, Part},
        {"alpha 0 through a compiled program", colour, normal, 0x00FFFFFFu, {odd}, Part},
        {"two boxes apart", plain, normal, 0x80FF00FFu, {odd, Box{3.5f, 2, 9, 6}}, Part},
        {"a box over all of it", plain, normal, 0x80FF00FFu, {odd, all}, Whole},
    };
    std::mt19937 rng(78);
    for (bool linear : {false, true})
        for (const Case& c : cases) {
            Surface picture = MakeSurface(20, 12, GfxFormat::R8G8B8A8_UNorm);
            std::vector<uint8_t> noise(20 * 12 * 4);
            for (uint8_t& b : noise)
                b = static_cast<uint8_t>(rng());
            context->UpdateSubresource(picture.texture.get(), 0, nullptr, noise.data(), 20 * 4);
            GfxSamplerDesc sd;
            sd.filter = linear ? GfxFilter::Linear : GfxFilter::Point;
            std::shared_ptr<CGfxSamplerState> sampler;
            ASSERT_EQ(device->CreateSamplerState(sd, &sampler), GFX_OK);
            context->PSSetSampler(0, sampler);
            const float black[4] = {0, 0, 0, 1};
            const std::vector<BoxVertex> whole = {{0, 0, 0.5f, ~0u, 0, 0},  {40, 0, 0.5f, ~0u, 1, 0},
                                                  {0, 24, 0.5f, ~0u, 0, 1}, {0, 24, 0.5f, ~0u, 0, 1},
                                                  {40, 0, 0.5f, ~0u, 1, 0}, {40, 24, 0.5f, ~0u, 1, 1}};
            const uint32_t k = c.colour;
            Surface made = MakeSurface(40, 24, GfxFormat::R8G8B8A8_UNorm);
            Surface noted = MakeSurface(40, 24, GfxFormat::R8G8B8A8_UNorm);
            for (Surface* s : {&made, &noted}) {
                context->SetLazyClears(s == &noted);
                context->SetDrawnBoxes(s == &noted);
                context->ClearRenderTargetView(s->target.get(), black);
                Target(*s);
                context->PSSetShader(textured);
                Blend(GfxRenderTargetBlend());
                context->PSSetShaderResource(0, picture.view);
                Draw(*s, whole);
                context->PSSetShader(c.program);
                Blend(c.blend);
                for (const Box& b : c.boxes)
                    Draw(*s, {{b.x0, b.y0, 0.5f, k, 0, 0},
                              {b.x1, b.y0, 0.5f, k, 1, 0},
                              {b.x0, b.y1, 0.5f, k, 0, 1},
                              {b.x0, b.y1, 0.5f, k, 0, 1},
                              {b.x1, b.y0, 0.5f, k, 1, 0},
                              {b.x1, b.y1, 0.5f, k, 1, 1}});
            }
            context->SetLazyClears(true);
            context->SetDrawnBoxes(true);
            context->PSSetShaderResource(0, nullptr);
            const std::string name = std::string(c.name) + (linear ? ", linear" : ", point");
            const std::vector<uint8_t> expect = made.texture->Level(0).texels;
            ASSERT_EQ(noted.texture->DrawPending(), c.written != Whole) << name;
            if (c.written != Whole) {
                EXPECT_EQ(Gfx_EmptyBox(noted.texture->NotedWritten()), c.written == None) << name;
                std::vector<uint8_t> window(48 * 24 * 4, 7); // rows wider than the frame
                ASSERT_TRUE(noted.texture->DrawNotedInto(window.data(), 48 * 4, true));
                for (uint32_t y = 0; y < 24; ++y)
                    for (uint32_t x = 0; x < 40; ++x) {
                        const uint8_t* p = &window[(y * 48 + x) * 4];
                        const uint8_t* q = &expect[(y * 40 + x) * 4];
                        ASSERT_TRUE(p[0] == q[2] && p[1] == q[1] && p[2] == q[0] && p[3] == q[3])
                            << name << " at " << x << " " << y;
                    }
            }
            EXPECT_EQ(noted.texture->Level(0).texels, expect) << name;
        }
}
