// The integer pixel pipe: its kernel forms give the same bytes on random
// scenes; sprite rectangles come out as their two triangles would draw
// them (those that later ones of their draw hide among them), and
// rectangles handed over whole as their vertices would; goldens
// of the top-left rule on edges through pixel centres and of depth ties on
// both paths; the sampler's addressing and linear filter
// against hand-computed texels; mip selection; viewports beyond the
// device's bounds.
#include "platform/Graphics/GfxDevice.h"
#include "tests/platform/Graphics/GfxVertexSetup.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

struct Scene {
    std::mt19937 rng;
    explicit Scene(uint32_t seed) : rng(seed) {}
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    uint32_t Int(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    bool Coin(uint32_t inN = 2) { return Int(inN) == 0; }
    uint8_t Byte() { return Coin(4) ? (Coin() ? 0 : 255) : static_cast<uint8_t>(Int(256)); }
    uint32_t Colour() {
        if (Coin(3)) return 0xFFFFFFFFu;
        return Byte() | Byte() << 8 | Byte() << 16 | static_cast<uint32_t>(Byte()) << 24;
    }
};

struct Pipe : ::testing::Test {
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    uint32_t width = 37, height = 29; // odd, so rows end mid-vector

    void SetUp() override {
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
    }
    void TearDown() override { Gfx_ForceKernelIsa(GfxKernelIsa::Auto); }

    std::shared_ptr<CGfxBuffer> Buffer(const void* data, uint32_t size, uint32_t bind) {
        GfxBufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = bind;
        GfxSubresourceData init{data, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        return buffer;
    }
    std::shared_ptr<CGfxTexture2D> Texture(uint32_t w, uint32_t h, GfxFormat format, uint32_t bind,
                                           const std::vector<uint8_t>* texels, uint32_t levels = 1) {
        GfxTexture2DDesc d;
        d.width = w, d.height = h, d.format = format, d.bindFlags = bind, d.mipLevels = levels;
        std::vector<GfxSubresourceData> init;
        size_t at = 0;
        for (uint32_t l = 0; l < levels && texels; ++l) {
            const uint32_t lw = std::max(1u, w >> l), lh = std::max(1u, h >> l);
            init.push_back({texels->data() + at, lw * 4});
            at += static_cast<size_t>(lw) * lh * 4;
        }
        std::shared_ptr<CGfxTexture2D> texture;
        EXPECT_EQ(device->CreateTexture2D(d, texels ? init.data() : nullptr, &texture), GFX_OK);
        return texture;
    }

    // A fresh colour target holding `background` and depth buffer holding
    // `depthStart`, both of the scene's size, bound for drawing.
    struct Targets {
        std::shared_ptr<CGfxTexture2D> colour, depth;
        std::shared_ptr<CGfxRenderTargetView> rtv;
    };
    Targets BindFreshTargets(GfxFormat format, const std::vector<uint8_t>& background,
                             const std::vector<uint8_t>& depthStart) {
        Targets t;
        t.colour = Texture(width, height, format, GFX_BIND_RENDER_TARGET, &background);
        t.depth = Texture(width, height, GfxFormat::D24_UNorm_S8_UInt, GFX_BIND_DEPTH_STENCIL, &depthStart);
        std::shared_ptr<CGfxDepthStencilView> dsv;
        EXPECT_EQ(device->CreateRenderTargetView(t.colour, &t.rtv), GFX_OK);
        EXPECT_EQ(device->CreateDepthStencilView(t.depth, &dsv), GFX_OK);
        context->OMSetRenderTargets(1, &t.rtv, dsv);
        return t;
    }
    void Shaders(bool textured) {
        std::shared_ptr<CGfxVertexShader> vs;
        std::shared_ptr<CGfxPixelShader> ps;
        const GfxBuiltinShader which = textured ? GfxBuiltinShader::TexturedD : GfxBuiltinShader::ColourC;
        ASSERT_EQ(device->CreateVertexShader(which, &vs), GFX_OK);
        ASSERT_EQ(device->CreatePixelShader(which, &ps), GFX_OK);
        const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                          {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
                                          {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 16}};
        std::shared_ptr<CGfxInputLayout> il;
        ASSERT_EQ(device->CreateInputLayout(layout, 3, vs->Signature(), &il), GFX_OK);
        context->VSSetShader(vs);
        context->PSSetShader(ps);
        context->IASetInputLayout(il);
    }
    // Pixels onto clip space, y down; a w growing with z when `perspective`.
    void Matrices(float perspective = 0.0f) {
        float m[48] = {};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                m[k * 16 + i * 5] = 1.0f;
        float* wvp = &m[32];
        wvp[0] = 2.0f / static_cast<float>(width), wvp[5] = -2.0f / static_cast<float>(height);
        wvp[12] = -1.0f, wvp[13] = 1.0f, wvp[11] = perspective;
        context->VSSetConstantBuffer(0, Buffer(m, sizeof m, GFX_BIND_CONSTANT_BUFFER));
    }
    void Material(bool fog, bool alphaTest, const float fogColour[3], float alphaRef) {
        const float vertexMaterial[4] = {0, 0, 0, 1}; // fog factor = view depth, saturated
        const int32_t fogOn = fog ? 1 : 0, testOn = alphaTest ? 1 : 0;
        uint8_t vm[16];
        std::memcpy(vm, vertexMaterial, 16);
        std::memcpy(vm + 4, &fogOn, 4);
        context->VSSetConstantBuffer(1, Buffer(vm, 16, GFX_BIND_CONSTANT_BUFFER));
        uint8_t pm[32] = {};
        std::memcpy(pm, &fogOn, 4);
        std::memcpy(pm + 4, fogColour, 12);
        std::memcpy(pm + 16, &testOn, 4);
        std::memcpy(pm + 20, &alphaRef, 4);
        context->PSSetConstantBuffer(0, Buffer(pm, 32, GFX_BIND_CONSTANT_BUFFER));
    }
    void Sampler(GfxFilter filter, GfxAddress u, GfxAddress v, const float border[4] = nullptr) {
        GfxSamplerDesc sampler;
        sampler.filter = filter;
        sampler.addressU = u;
        sampler.addressV = v;
        if (border) std::copy(border, border + 4, sampler.borderColour);
        std::shared_ptr<CGfxSamplerState> ss;
        ASSERT_EQ(device->CreateSamplerState(sampler, &ss), GFX_OK);
        context->PSSetSampler(0, ss);
    }
    void Blend(const GfxRenderTargetBlend& b, const float factor[4] = nullptr) {
        GfxBlendDesc blend;
        blend.target[0] = b;
        std::shared_ptr<CGfxBlendState> bs;
        ASSERT_EQ(device->CreateBlendState(blend, &bs), GFX_OK);
        const float zero[4] = {0, 0, 0, 0};
        context->OMSetBlendState(bs, factor ? factor : zero);
    }
    void Depth(bool enable, bool write, GfxComparison func) {
        GfxDepthStencilDesc depth;
        depth.depthEnable = enable;
        depth.depthWrite = write;
        depth.depthFunc = func;
        std::shared_ptr<CGfxDepthStencilState> ds;
        ASSERT_EQ(device->CreateDepthStencilState(depth, &ds), GFX_OK);
        context->OMSetDepthStencilState(ds, 0);
    }
    void Rasterizer(bool depthClip = true, GfxCull cull = GfxCull::None) {
        GfxRasterizerDesc rs;
        rs.cull = cull;
        rs.depthClip = depthClip;
        std::shared_ptr<CGfxRasterizerState> rss;
        ASSERT_EQ(device->CreateRasterizerState(rs, &rss), GFX_OK);
        context->RSSetState(rss);
    }
    void BindTexture(const std::shared_ptr<CGfxTexture2D>& texture) {
        std::shared_ptr<CGfxShaderResourceView> srv;
        if (texture) {
            ASSERT_EQ(device->CreateShaderResourceView(texture, &srv), GFX_OK);
        }
        context->PSSetShaderResource(0, srv);
    }

    // The vertices drawn onto one random background (in a random byte
    // order) through the triangles and through the rectangle path: the same
    // bytes, and (when `changes`) not the background's.
    void ExpectRectanglesAsTriangles(Scene& s, const std::vector<Vertex>& vertices, uint32_t seed, bool changes) {
        const GfxFormat format = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const std::vector<uint8_t> background = RandomBytes(s, width * height * 4);
        const std::vector<uint8_t> depthStart(width * height * 4, 0);
        context->SetRectanglePath(false);
        const std::vector<uint8_t> triangles = DrawOnto(vertices, format, background, depthStart);
        context->SetRectanglePath(true);
        const std::vector<uint8_t> rectangles = DrawOnto(vertices, format, background, depthStart);
        ASSERT_EQ(rectangles, triangles) << "seed " << seed;
        if (changes) {
            ASSERT_NE(triangles, background) << "seed " << seed;
        }
    }
    // The states of untinted sprites over the whole target: the texture
    // bound and sampled with `filter`, clamped; the usual blend towards
    // `dest` (or none), no depth.
    void UntintedSprites(const std::shared_ptr<CGfxTexture2D>& texture, GfxFilter filter, bool blend, GfxBlend dest) {
        Shaders(true);
        Matrices();
        const float none[3] = {0, 0, 0};
        Material(false, false, none, 0.0f);
        BindTexture(texture);
        Sampler(filter, GfxAddress::Clamp, GfxAddress::Clamp);
        GfxRenderTargetBlend b;
        b.enable = blend;
        b.src = b.srcAlpha = GfxBlend::SrcAlpha;
        b.dest = b.destAlpha = dest;
        Blend(b);
        Depth(false, false, GfxComparison::Always);
        Rasterizer();
        context->RSSetViewport(GfxViewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1});
    }

    // A random scene's states; sprites only (no alpha test, quads with one
    // colour, depth and fog factor) when `sprites`.
    std::vector<Vertex> Build(Scene& s, bool sprites) {
        const bool textured = sprites ? !s.Coin(6) : !s.Coin(4);
        Shaders(textured);
        Matrices(!sprites && s.Coin(3) ? s.Real(0.1f, 0.9f) : 0.0f);
        const float fogColour[3] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)};
        Material(s.Coin(3), !sprites && s.Coin(3), fogColour, s.Real(0, 1));
        const uint32_t tw = s.Coin() ? 8 : 5, th = s.Coin() ? 4 : 3;
        std::vector<uint8_t> texels(tw * th * 4);
        for (uint8_t& b : texels)
            b = s.Byte();
        const GfxFormat texFormat = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        BindTexture(s.Coin(6) ? nullptr : Texture(tw, th, texFormat, GFX_BIND_SHADER_RESOURCE, &texels));
        const float border[4] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)};
        Sampler(s.Coin() ? GfxFilter::Point : GfxFilter::Linear, static_cast<GfxAddress>(1 + s.Int(4)),
                static_cast<GfxAddress>(1 + s.Int(4)), border);
        static const GfxBlend kFactors[] = {
            GfxBlend::Zero,          GfxBlend::One,           GfxBlend::SrcColour,   GfxBlend::InvSrcColour,
            GfxBlend::SrcAlpha,      GfxBlend::InvSrcAlpha,   GfxBlend::DestAlpha,   GfxBlend::InvDestAlpha,
            GfxBlend::DestColour,    GfxBlend::InvDestColour, GfxBlend::SrcAlphaSat, GfxBlend::BlendFactor,
            GfxBlend::InvBlendFactor};
        GfxRenderTargetBlend b;
        b.enable = !s.Coin(5);
        const uint32_t mode = s.Int(4);
        if (mode == 0) {
            b.src = b.srcAlpha = GfxBlend::SrcAlpha;
            b.dest = b.destAlpha = GfxBlend::InvSrcAlpha;
        } else if (mode == 1) {
            b.src = b.srcAlpha = GfxBlend::SrcAlpha;
            b.dest = b.destAlpha = GfxBlend::One;
        } else {
            b.src = kFactors[s.Int(13)], b.dest = kFactors[s.Int(13)];
            b.srcAlpha = kFactors[s.Int(13)], b.destAlpha = kFactors[s.Int(13)];
            b.op = static_cast<GfxBlendOp>(1 + s.Int(5));
            b.opAlpha = static_cast<GfxBlendOp>(1 + s.Int(5));
        }
        b.writeMask = s.Coin(4) ? static_cast<uint8_t>(s.Int(16)) : 0xF;
        const float factor[4] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)};
        Blend(b, factor);
        Depth(s.Coin(), s.Coin(), static_cast<GfxComparison>(1 + s.Int(8)));
        Rasterizer(s.Coin());
        context->RSSetViewport(GfxViewport{0, 0, static_cast<float>(width), static_cast<float>(height),
                                           s.Coin(4) ? 0.2f : 0.0f, 1.0f});
        std::vector<Vertex> vertices;
        for (int i = 0; i < 8; ++i) {
            const uint32_t colour = s.Colour();
            const float z = sprites ? s.Real(0.0f, 1.0f) : s.Real(-0.2f, 1.2f);
            if (sprites || s.Coin()) {
                // On whole pixels, on pixel centres, or anywhere.
                const uint32_t grid = s.Int(3);
                auto place = [&](float lo, float hi) {
                    const float p = s.Real(lo, hi);
                    return grid == 0 ? std::floor(p) : grid == 1 ? std::floor(p) + 0.5f : p;
                };
                const float x0 = place(-5.0f, static_cast<float>(width) + 5.0f);
                const float y0 = place(-5.0f, static_cast<float>(height) + 5.0f);
                const float x1 = x0 + (grid < 2 ? std::floor(s.Real(1.0f, 17.0f)) : s.Real(0.3f, 17.0f));
                const float y1 = y0 + (grid < 2 ? std::floor(s.Real(1.0f, 17.0f)) : s.Real(0.3f, 17.0f));
                const float u0 = s.Coin() ? 0.0f : s.Real(-1.5f, 2.5f), v0 = s.Coin() ? 0.0f : s.Real(-1.5f, 2.5f);
                const float u1 = s.Coin() ? 1.0f : s.Real(-1.5f, 2.5f), v1 = s.Coin() ? 1.0f : s.Real(-1.5f, 2.5f);
                const Vertex c[4] = {{x0, y0, z, colour, u0, v0},
                                     {x1, y0, z, colour, u1, v0},
                                     {x1, y1, z, colour, u1, v1},
                                     {x0, y1, z, colour, u0, v1}};
                if (s.Coin())
                    vertices.insert(vertices.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
                else // the other diagonal, the other winding
                    vertices.insert(vertices.end(), {c[0], c[3], c[1], c[1], c[3], c[2]});
            } else {
                for (int k = 0; k < 3; ++k)
                    vertices.push_back({s.Real(-8.0f, width + 8.0f), s.Real(-8.0f, height + 8.0f),
                                        s.Real(-0.2f, 1.2f), s.Colour(), s.Real(-1.5f, 2.5f), s.Real(-1.5f, 2.5f)});
            }
        }
        return vertices;
    }

    // Draws the vertices onto fresh copies of the background and depth;
    // returns colour bytes followed by depth bytes.
    std::vector<uint8_t> DrawOnto(const std::vector<Vertex>& vertices, GfxFormat format,
                                  const std::vector<uint8_t>& background, const std::vector<uint8_t>& depthStart,
                                  GfxTopology topology = GfxTopology::TriangleList) {
        std::shared_ptr<CGfxBuffer> vb = Buffer(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Vertex)),
                                                GFX_BIND_VERTEX_BUFFER);
        context->IASetVertexBuffer(vb, sizeof(Vertex), 0);
        context->IASetPrimitiveTopology(topology);
        const Targets t = BindFreshTargets(format, background, depthStart);
        context->Draw(static_cast<uint32_t>(vertices.size()), 0);
        std::vector<uint8_t> out = t.colour->Level(0).texels;
        out.insert(out.end(), t.depth->Level(0).texels.begin(), t.depth->Level(0).texels.end());
        return out;
    }

    std::vector<uint8_t> RandomBytes(Scene& s, size_t n) {
        std::vector<uint8_t> bytes(n);
        for (uint8_t& b : bytes)
            b = s.Byte();
        return bytes;
    }
};

TEST_F(Pipe, KernelFormsGiveTheSameBytesOnRandomScenes) {
    std::vector<GfxKernelIsa> forms = {GfxKernelIsa::Scalar, GfxKernelIsa::Sse2};
    if (Gfx_CpuHasAvx2()) forms.push_back(GfxKernelIsa::Avx2);
    int changed = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        Scene scene(seed);
        const GfxFormat format = scene.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const std::vector<uint8_t> background = RandomBytes(scene, width * height * 4);
        const std::vector<uint8_t> depthStart = RandomBytes(scene, width * height * 4);
        const std::vector<Vertex> vertices = Build(scene, false);
        std::vector<uint8_t> first;
        for (GfxKernelIsa isa : forms) {
            Gfx_ForceKernelIsa(isa);
            const std::vector<uint8_t> out = DrawOnto(vertices, format, background, depthStart);
            if (first.empty())
                first = out;
            else
                ASSERT_EQ(out, first) << "seed " << seed << " form " << static_cast<int>(isa);
        }
        changed += !std::equal(background.begin(), background.end(), first.begin());
    }
    EXPECT_GT(changed, 100); // the scenes do draw
}

TEST_F(Pipe, SpriteRectanglesMatchTheirTriangles) {
    int changed = 0;
    const uint64_t before = Gfx_SpriteRectangleCount();
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Scene scene(seed);
        const GfxFormat format = scene.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const std::vector<uint8_t> background = RandomBytes(scene, width * height * 4);
        const std::vector<uint8_t> depthStart = RandomBytes(scene, width * height * 4);
        const std::vector<Vertex> vertices = Build(scene, true);
        context->SetRectanglePath(false);
        const std::vector<uint8_t> triangles = DrawOnto(vertices, format, background, depthStart);
        context->SetRectanglePath(true);
        const std::vector<uint8_t> rectangles = DrawOnto(vertices, format, background, depthStart);
        ASSERT_EQ(rectangles, triangles) << "seed " << seed;
        changed += !std::equal(background.begin(), background.end(), triangles.begin());
    }
    EXPECT_GT(changed, 150);
    EXPECT_EQ(Gfx_SpriteRectangleCount() - before, 200u * 8u); // every sprite took the rectangle path
}

// The same sprites as strips.
TEST_F(Pipe, SpriteStripsMatchTheirTriangles) {
    // Every strip is counted on the rectangle path: none is dropped first
    // for changing no pixel.
    context->SetDrawnBoxes(false);
    const uint64_t before = Gfx_SpriteRectangleCount();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Scene scene(seed);
        const std::vector<uint8_t> background = RandomBytes(scene, width * height * 4);
        const std::vector<uint8_t> depthStart = RandomBytes(scene, width * height * 4);
        const std::vector<Vertex> list = Build(scene, true);
        // The first sprite's corners in strip order, whichever diagonal it had.
        const bool sameStart = std::memcmp(&list[5], &list[0], sizeof(Vertex)) == 0;
        const std::vector<Vertex> strip = sameStart ? std::vector<Vertex>{list[0], list[1], list[4], list[2]}
                                                    : std::vector<Vertex>{list[0], list[2], list[1], list[5]};
        context->SetRectanglePath(false);
        const std::vector<uint8_t> triangles =
            DrawOnto(strip, GfxFormat::R8G8B8A8_UNorm, background, depthStart, GfxTopology::TriangleStrip);
        context->SetRectanglePath(true);
        const std::vector<uint8_t> rectangles =
            DrawOnto(strip, GfxFormat::R8G8B8A8_UNorm, background, depthStart, GfxTopology::TriangleStrip);
        ASSERT_EQ(rectangles, triangles) << "seed " << seed;
    }
    EXPECT_EQ(Gfx_SpriteRectangleCount() - before, 40u);
}

// Particles: one draw of many small tinted quads (top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left) shrinking a 64 x 64
// texture, overlapping each other, under the normal or the additive blend
// and in either byte order, come out of the rectangle path as their
// triangles draw them, and every quad takes the rectangle path.
TEST_F(Pipe, ParticleQuadsMatchTheirTriangles) {
    const uint64_t before = Gfx_SpriteRectangleCount();
    uint32_t quads = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Scene s(seed);
        std::vector<uint8_t> texels(64 * 64 * 4);
        for (uint8_t& b : texels)
            b = s.Byte();
        const GfxFormat texFormat = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const auto texture = Texture(64, 64, texFormat, GFX_BIND_SHADER_RESOURCE, &texels);
        const GfxFilter filter = s.Coin() ? GfxFilter::Point : GfxFilter::Linear;
        UntintedSprites(texture, filter, true, s.Coin() ? GfxBlend::InvSrcAlpha : GfxBlend::One);
        std::vector<Vertex> vertices;
        const uint32_t count = 20 + s.Int(60);
        for (uint32_t i = 0; i < count; ++i) {
            // A particle's quad: a whole-pixel centre and a half size of
            // 32 x its scale, as the particle drawing places it.
            const float cx = std::floor(s.Real(-4.0f, static_cast<float>(width) + 4.0f));
            const float cy = std::floor(s.Real(-4.0f, static_cast<float>(height) + 4.0f));
            const float hx = 32.0f * s.Real(0.02f, 0.3f), hy = s.Coin() ? hx : 32.0f * s.Real(0.02f, 0.3f);
            const uint32_t colour = s.Colour() | (s.Coin(4) ? 0xFF000000u : 0);
            const Vertex c[4] = {{cx - hx, cy - hy, 0.5f, colour, 0, 0},
                                 {cx + hx, cy - hy, 0.5f, colour, 1, 0},
                                 {cx + hx, cy + hy, 0.5f, colour, 1, 1},
                                 {cx - hx, cy + hy, 0.5f, colour, 0, 1}};
            vertices.insert(vertices.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
        }
        quads += count;
        ExpectRectanglesAsTriangles(s, vertices, seed, true);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(Gfx_SpriteRectangleCount() - before, quads);
}

// Narrow strips of a texture drawn at their size side by side in one draw
// (a wavy surface's columns, one to nine pixels wide, some off the edges),
// untinted, under the normal or the additive blend and in either byte
// order: the rectangle path, which blends a narrow strip's rows side by
// side, gives the bytes the triangles give, and takes every strip.
TEST_F(Pipe, NarrowStripsMatchTheirTriangles) {
    const uint64_t before = Gfx_SpriteRectangleCount();
    uint32_t strips = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Scene s(seed);
        constexpr uint32_t kSide = 64;
        std::vector<uint8_t> texels(kSide * kSide * 4);
        for (uint8_t& b : texels)
            b = s.Byte();
        const GfxFormat texFormat = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const auto texture = Texture(kSide, kSide, texFormat, GFX_BIND_SHADER_RESOURCE, &texels);
        UntintedSprites(texture, GfxFilter::Point, true, s.Coin() ? GfxBlend::InvSrcAlpha : GfxBlend::One);
        std::vector<Vertex> vertices;
        const uint32_t count = 10 + s.Int(30);
        for (uint32_t i = 0; i < count; ++i) {
            const float w = static_cast<float>(1 + s.Int(9)), h = static_cast<float>(1 + s.Int(height + 4));
            const float x = std::floor(s.Real(-4.0f, static_cast<float>(width) + 2.0f));
            const float y = std::floor(s.Real(-6.0f, static_cast<float>(height) - 2.0f));
            const float u0 = static_cast<float>(s.Int(kSide - 9)) / kSide, v0 = static_cast<float>(s.Int(8)) / kSide;
            const float u1 = u0 + w / kSide, v1 = v0 + h / kSide;
            const Vertex c[4] = {{x, y, 0.5f, 0xFFFFFFFFu, u0, v0},
                                 {x + w, y, 0.5f, 0xFFFFFFFFu, u1, v0},
                                 {x + w, y + h, 0.5f, 0xFFFFFFFFu, u1, v1},
                                 {x, y + h, 0.5f, 0xFFFFFFFFu, u0, v1}};
            vertices.insert(vertices.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
        }
        strips += count;
        ExpectRectanglesAsTriangles(s, vertices, seed, true);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(Gfx_SpriteRectangleCount() - before, strips);
}

// Pictures under tiles of the same draw (a background's picture and the
// layer of tiles over it): the rectangle path leaves out a rectangle that
// later ones of its list cover with opaque pixels, and the bytes stay the
// triangles'. The tiles sometimes leave a pixel's gap, sit on fractions,
// run mirrored, read a texel that is not opaque, are tinted less than
// opaque, filtered or replace instead of blending.
TEST_F(Pipe, RectanglesUnderOpaqueOnesOfTheirListMatchTheirTriangles) {
    const uint64_t before = Gfx_SpriteRectangleCount();
    uint32_t quads = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        Scene s(seed);
        constexpr uint32_t kSide = 16;
        std::vector<uint8_t> texels(kSide * kSide * 4);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = i % 4 == 3 ? 255 : s.Byte();
        if (s.Coin(3)) texels[4 * s.Int(kSide * kSide) + 3] = static_cast<uint8_t>(s.Int(255));
        const GfxFormat texFormat = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const auto texture = Texture(kSide, kSide, texFormat, GFX_BIND_SHADER_RESOURCE, &texels);
        const GfxFilter filter = s.Coin(5) ? GfxFilter::Linear : GfxFilter::Point;
        UntintedSprites(texture, filter, !s.Coin(5), GfxBlend::InvSrcAlpha);
        std::vector<Vertex> vertices;
        auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        uint32_t colour) {
            const Vertex c[4] = {{x0, y0, 0.5f, colour, u0, v0},
                                 {x1, y0, 0.5f, colour, u1, v0},
                                 {x1, y1, 0.5f, colour, u1, v1},
                                 {x0, y1, 0.5f, colour, u0, v1}};
            vertices.insert(vertices.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
            ++quads;
        };
        const float fraction = s.Coin(3) ? s.Real(0.0f, 1.0f) : 0.0f;
        for (uint32_t k = 1 + s.Int(2); k > 0; --k) // the pictures
            quad(s.Real(-3.0f, 12.0f) + fraction, s.Real(-3.0f, 10.0f), s.Real(14.0f, 40.0f), s.Real(12.0f, 32.0f),
                 0.0f, 0.0f, 1.0f, 1.0f, s.Coin(4) ? s.Colour() : 0xFFFFFFFFu);
        // Tiles of a grid over the scene, each reading part of the texture.
        const uint32_t columns = 2 + s.Int(2), rows = 2 + s.Int(2);
        const float tw = static_cast<float>(width + 4) / columns, th = static_cast<float>(height + 4) / rows;
        for (uint32_t j = 0; j < rows; ++j)
            for (uint32_t i = 0; i < columns; ++i) {
                float x0 = -2.0f + tw * i + fraction, y0 = -2.0f + th * j;
                if (s.Coin(8)) x0 += 1.0f; // a gap
                const float u0 = static_cast<float>(s.Int(kSide / 2)) / kSide, v0 = static_cast<float>(s.Int(kSide / 2)) / kSide;
                const float u1 = u0 + 0.5f, v1 = v0 + 0.5f;
                const bool mirrored = s.Coin(4);
                const uint32_t colour = s.Coin(6) ? 0xFEFFFFFFu : 0xFFFFFFFFu;
                quad(x0, y0, -2.0f + tw * (i + 1) + fraction, -2.0f + th * (j + 1), mirrored ? u1 : u0, v0,
                     mirrored ? u0 : u1, v1, colour);
            }
        ExpectRectanglesAsTriangles(s, vertices, seed, false);
        if (HasFatalFailure()) return;
    }
    // Left out or drawn, every rectangle is one of the rectangle path's.
    EXPECT_EQ(Gfx_SpriteRectangleCount() - before, quads);
}

// Rectangles handed over whole (DrawRectangles) against the same
// rectangles drawn as their six vertices each: random scenes of the
// textured program under many states (matrices that mirror, scale, turn
// or add perspective; viewports and scissors with fractions; rectangles
// with fractional, empty, mirrored and far-off corners; both blends and
// others; both byte orders; fog, alpha and depth tests, culling; noted
// clears, some replaced or blended over whole) give the same colour and
// depth bytes and leave the target the same drawn box.
struct RectScene : Pipe {
    struct Result {
        std::vector<uint8_t> bytes;
        CGfxTexture2D::DrawnBox drawn;
    };

    // Clip space from pixels (y down), then mirrored, scaled, turned a
    // quarter, sheared or put in perspective as `kind` says.
    void WorldViewProjection(Scene& s, uint32_t kind) {
        float m[48] = {};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                m[k * 16 + i * 5] = 1.0f;
        float* wvp = &m[32];
        const float sx = 2.0f / static_cast<float>(width), sy = -2.0f / static_cast<float>(height);
        wvp[0] = sx, wvp[5] = sy, wvp[12] = -1.0f, wvp[13] = 1.0f;
        if (kind == 1) { // mirrored on either axis or both
            const uint32_t mirror = 1 + s.Int(3);
            if (mirror & 1) wvp[0] = -sx, wvp[12] = 1.0f;
            if (mirror & 2) wvp[5] = -sy, wvp[13] = -1.0f;
        } else if (kind == 2) { // scaled, moved by fractions
            const float scale = s.Real(0.3f, 1.7f);
            wvp[0] *= scale, wvp[5] *= scale;
            wvp[12] += s.Real(-0.3f, 0.3f), wvp[13] += s.Real(-0.3f, 0.3f);
        } else if (kind == 3) { // a quarter turn: u runs down the screen
            wvp[0] = 0.0f, wvp[5] = 0.0f, wvp[1] = sy, wvp[4] = sx;
        } else if (kind == 4) { // sheared
            wvp[4] = s.Real(-0.01f, 0.01f);
        } else if (kind == 5) { // w grows with z
            wvp[11] = s.Real(0.1f, 0.9f);
        }
        context->VSSetConstantBuffer(0, Buffer(m, sizeof m, GFX_BIND_CONSTANT_BUFFER));
    }

    void States(Scene& s) {
        Shaders(true);
        WorldViewProjection(s, s.Coin(3) ? 0 : s.Int(6));
        const float fogColour[3] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)};
        Material(s.Coin(4), s.Coin(6), fogColour, s.Real(0, 1));
        const uint32_t tw = 1 + s.Int(24), th = 1 + s.Int(24);
        std::vector<uint8_t> texels(tw * th * 4);
        for (uint8_t& b : texels)
            b = s.Byte();
        const GfxFormat texFormat = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        BindTexture(s.Coin(8) ? nullptr : Texture(tw, th, texFormat, GFX_BIND_SHADER_RESOURCE, &texels));
        const float border[4] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)};
        Sampler(s.Coin() ? GfxFilter::Point : GfxFilter::Linear,
                s.Coin() ? GfxAddress::Clamp : static_cast<GfxAddress>(1 + s.Int(4)),
                s.Coin() ? GfxAddress::Clamp : static_cast<GfxAddress>(1 + s.Int(4)), border);
        GfxRenderTargetBlend b;
        const uint32_t mode = s.Int(5);
        b.enable = mode != 4;
        b.src = b.srcAlpha = mode == 2 ? GfxBlend::DestColour : GfxBlend::SrcAlpha;
        b.dest = b.destAlpha = mode == 0 ? GfxBlend::InvSrcAlpha : mode == 1 ? GfxBlend::One : GfxBlend::Zero;
        if (mode == 3) b.dest = b.destAlpha = GfxBlend::InvSrcColour;
        b.writeMask = s.Coin(6) ? static_cast<uint8_t>(s.Int(16)) : 0xF;
        Blend(b);
        Depth(s.Coin(3), s.Coin(), static_cast<GfxComparison>(1 + s.Int(8)));
        GfxRasterizerDesc rs;
        rs.cull = static_cast<GfxCull>(1 + s.Int(3));
        rs.frontCounterClockwise = s.Coin();
        rs.depthClip = !s.Coin(4);
        rs.scissor = s.Coin(3);
        std::shared_ptr<CGfxRasterizerState> rss;
        ASSERT_EQ(device->CreateRasterizerState(rs, &rss), GFX_OK);
        context->RSSetState(rss);
        const int32_t left = static_cast<int32_t>(s.Int(width / 2)), top = static_cast<int32_t>(s.Int(height / 2));
        context->RSSetScissorRect(GfxRect{left, top, left + 1 + static_cast<int32_t>(s.Int(width)),
                                          top + 1 + static_cast<int32_t>(s.Int(height))});
        if (s.Coin()) {
            context->RSSetViewport(GfxViewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1});
        } else {
            const float x = s.Real(-6.0f, 6.0f), y = s.Real(-6.0f, 6.0f);
            context->RSSetViewport(GfxViewport{x, y, s.Real(10.0f, 50.0f), s.Real(10.0f, 40.0f),
                                               s.Coin() ? 0.0f : s.Real(0.0f, 0.5f), s.Real(0.5f, 1.0f)});
        }
    }

    // Rectangles as particles and sprites place them: corners on whole
    // pixels, pixel centres or anywhere, some empty, mirrored, beyond the
    // edges or far beyond the guard band, at depths in and out of range.
    std::vector<GfxRectangle> Rectangles(Scene& s, bool wholeFirst) {
        std::vector<GfxRectangle> rects;
        const uint32_t count = 1 + s.Int(30);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t grid = s.Int(3);
            auto place = [&](float lo, float hi) {
                const float p = s.Real(lo, hi);
                return grid == 0 ? std::floor(p) : grid == 1 ? std::floor(p) + 0.5f : p;
            };
            GfxRectangle r;
            r.x0 = place(-8.0f, static_cast<float>(width) + 8.0f);
            r.y0 = place(-8.0f, static_cast<float>(height) + 8.0f);
            const float w = s.Coin(10) ? 0.0f : grid < 2 ? std::floor(s.Real(1.0f, 17.0f)) : s.Real(0.3f, 17.0f);
            const float h = s.Coin(10) ? 0.0f : grid < 2 ? std::floor(s.Real(1.0f, 17.0f)) : s.Real(0.3f, 17.0f);
            r.x1 = r.x0 + (s.Coin(8) ? -w : w);
            r.y1 = r.y0 + (s.Coin(8) ? -h : h);
            if (s.Coin(25)) r.x1 = 1e5f;
            r.z = s.Coin(8) ? s.Real(-0.3f, 1.3f) : s.Real(0.0f, 1.0f);
            r.u0 = s.Coin() ? 0.0f : s.Real(-1.5f, 2.5f), r.v0 = s.Coin() ? 0.0f : s.Real(-1.5f, 2.5f);
            r.u1 = s.Coin() ? 1.0f : s.Real(-1.5f, 2.5f), r.v1 = s.Coin() ? 1.0f : s.Real(-1.5f, 2.5f);
            r.colour = s.Colour();
            rects.push_back(r);
        }
        if (wholeFirst) { // over all of the target, whatever the matrix
            GfxRectangle& r = rects[0];
            r.x0 = r.y0 = -1000.0f, r.x1 = r.y1 = 1000.0f, r.z = 0.5f;
        }
        return rects;
    }

    static std::vector<Vertex> VerticesOf(const std::vector<GfxRectangle>& rects) {
        std::vector<Vertex> vertices;
        for (const GfxRectangle& r : rects) {
            const Vertex c[4] = {{r.x0, r.y0, r.z, r.colour, r.u0, r.v0},
                                 {r.x1, r.y0, r.z, r.colour, r.u1, r.v0},
                                 {r.x1, r.y1, r.z, r.colour, r.u1, r.v1},
                                 {r.x0, r.y1, r.z, r.colour, r.u0, r.v1}};
            vertices.insert(vertices.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
        }
        return vertices;
    }

    // Draws onto a fresh target holding the background, or a noted clear
    // of `clear` when `cleared`, and a fresh depth buffer: the rectangles
    // whole, or their vertices.
    Result Draw(const std::vector<GfxRectangle>& rects, bool whole, GfxFormat format,
                const std::vector<uint8_t>& background, bool cleared, const float clear[4],
                const std::vector<uint8_t>& depthStart) {
        const Targets t = BindFreshTargets(format, background, depthStart);
        if (cleared) context->ClearRenderTargetView(t.rtv.get(), clear);
        if (whole) {
            // The bound topology and vertices are no part of it.
            context->IASetPrimitiveTopology(GfxTopology::LineList);
            EXPECT_TRUE(context->DrawRectangles(rects.data(), static_cast<uint32_t>(rects.size())));
        } else {
            const std::vector<Vertex> vertices = VerticesOf(rects);
            std::shared_ptr<CGfxBuffer> vb = Buffer(
                vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), GFX_BIND_VERTEX_BUFFER);
            context->IASetVertexBuffer(vb, sizeof(Vertex), 0);
            context->IASetPrimitiveTopology(GfxTopology::TriangleList);
            context->Draw(static_cast<uint32_t>(vertices.size()), 0);
        }
        Result r;
        r.drawn = t.colour->Drawn();
        r.bytes = t.colour->Level(0).texels;
        r.bytes.insert(r.bytes.end(), t.depth->Level(0).texels.begin(), t.depth->Level(0).texels.end());
        return r;
    }
};

TEST_F(RectScene, RectanglesHandedOverWholeMatchTheirVertices) {
    int changed = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Scene s(seed);
        States(s);
        const GfxFormat format = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        const std::vector<uint8_t> background = RandomBytes(s, width * height * 4);
        const std::vector<uint8_t> depthStart = RandomBytes(s, width * height * 4);
        const bool cleared = s.Coin(3);
        const float clear[4] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1), s.Coin() ? 1.0f : s.Real(0, 1)};
        const std::vector<GfxRectangle> rects = Rectangles(s, cleared && s.Coin());
        const Result vertices = Draw(rects, false, format, background, cleared, clear, depthStart);
        const Result whole = Draw(rects, true, format, background, cleared, clear, depthStart);
        ASSERT_EQ(whole.bytes, vertices.bytes) << "seed " << seed;
        EXPECT_EQ(whole.drawn.known, vertices.drawn.known) << "seed " << seed;
        EXPECT_EQ(whole.drawn.clearValue, vertices.drawn.clearValue) << "seed " << seed;
        const GfxRect& a = whole.drawn.box;
        const GfxRect& b = vertices.drawn.box;
        EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
            << "seed " << seed;
        changed += vertices.bytes != Draw({}, true, format, background, cleared, clear, depthStart).bytes;
    }
    EXPECT_GT(changed, 200); // the scenes do draw
}

// A compiled vertex program is not given rectangles; a null device counts
// them as the vertices they stand for.
TEST_F(RectScene, RectanglesAreRefusedUnderACompiledVertexProgramAndCountedOnANullDevice) {
    const GfxRectangle r{1, 1, 5, 5, 0.5f, 0, 0, 1, 1, 0xFFFFFFFFu};
    Gfx_TestUseVertexShader(*device, *context, shaderasm::PassThroughVertexShader());
    EXPECT_FALSE(context->DrawRectangles(&r, 1));

    GfxDeviceProfile profile;
    profile.drawsTexels = false;
    Gfx_SetDeviceProfile(profile);
    const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
    ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
    Gfx_SetDeviceProfile(GfxDeviceProfile());
    Shaders(true);
    std::shared_ptr<CGfxTexture2D> colour =
        Texture(width, height, GfxFormat::R8G8B8A8_UNorm, GFX_BIND_RENDER_TARGET, nullptr);
    std::shared_ptr<CGfxRenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(colour, &rtv), GFX_OK);
    context->OMSetRenderTargets(1, &rtv, nullptr);
    const GfxRectangle two[2] = {r, r};
    EXPECT_TRUE(context->DrawRectangles(two, 2));
    EXPECT_EQ(device->NullRecord().draws, 1u);
    EXPECT_EQ(device->NullRecord().vertices, 12u);
}

// The corners the textured program's shortcut shades are the vertices it
// shades, fog factor included, under random matrices and materials.
TEST(GfxRectangleCorners, ShadedAsTheirVertices) {
    std::mt19937 rng(7);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const GfxVertexProgram program = Gfx_BuiltinVertexProgram(GfxBuiltinShader::TexturedD);
    for (int round = 0; round < 500; ++round) {
        GfxStageConstants k{};
        float m[48];
        for (float& f : m)
            f = real(-3.0f, 3.0f);
        std::memcpy(k.vs0, m, sizeof m);
        const int32_t fog = round % 2;
        const float fogStart = real(-1, 1), rcp = real(0.1f, 4.0f);
        std::memcpy(k.vs1 + 4, &fog, 4);
        std::memcpy(k.vs1 + 8, &fogStart, 4);
        std::memcpy(k.vs1 + 12, &rcp, 4);
        k.Decode();
        const GfxRectangle r{real(-500, 500), real(-500, 500), real(-500, 500), real(-500, 500), real(-2, 2),
                             real(-2, 2), real(-2, 2), real(-2, 2), real(-2, 2),
                             static_cast<uint32_t>(rng())};
        GfxVertexOut corners[4];
        Gfx_ShadeTexturedCorners(r, k, corners);
        for (int c = 0; c < 4; ++c) {
            GfxVertexIn in;
            Gfx_RectangleCorner(r, c, in);
            GfxVertexOut out;
            program(in, k, out);
            ASSERT_EQ(std::memcmp(&out, &corners[c], sizeof out), 0) << "round " << round << " corner " << c;
        }
    }
}

struct PipeGolden : Pipe {
    static constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;
    std::shared_ptr<CGfxTexture2D> colour, depth;

    void SetUp() override {
        Pipe::SetUp();
        width = height = 8;
        Shaders(false);
        Matrices();
        const float none[3] = {0, 0, 0};
        Material(false, false, none, 0.0f);
        Blend(GfxRenderTargetBlend());
        Rasterizer();
        context->RSSetViewport(GfxViewport{0, 0, 8, 8, 0, 1});
        colour = Texture(8, 8, GfxFormat::R8G8B8A8_UNorm, GFX_BIND_RENDER_TARGET, nullptr);
        depth = Texture(8, 8, GfxFormat::D24_UNorm_S8_UInt, GFX_BIND_DEPTH_STENCIL, nullptr);
        std::shared_ptr<CGfxRenderTargetView> rtv;
        std::shared_ptr<CGfxDepthStencilView> dsv;
        ASSERT_EQ(device->CreateRenderTargetView(colour, &rtv), GFX_OK);
        ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
        context->OMSetRenderTargets(1, &rtv, dsv);
        context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH, 1.0f, 0);
    }
    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t c) {
        const std::vector<Vertex> v = {{x0, y0, z, c, 0, 0}, {x1, y0, z, c, 0, 0}, {x1, y1, z, c, 0, 0},
                                       {x1, y1, z, c, 0, 0}, {x0, y1, z, c, 0, 0}, {x0, y0, z, c, 0, 0}};
        std::shared_ptr<CGfxBuffer> vb = Buffer(v.data(), static_cast<uint32_t>(v.size() * sizeof(Vertex)),
                                                GFX_BIND_VERTEX_BUFFER);
        context->IASetVertexBuffer(vb, sizeof(Vertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleList);
        context->Draw(6, 0);
    }
    std::string Picture() const {
        std::string out;
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                uint32_t p;
                std::memcpy(&p, &colour->Level(0).texels[(y * 8 + x) * 4], 4);
                out += p == 0 ? '.' : p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? 'B' : '?';
            }
            out += '\n';
        }
        return out;
    }
};

// Edges through pixel centres: the top and left edges keep their centres,
// the bottom and right edges do not. Equal depths pass under LessEqual and
// fail under Less. Both paths draw the same picture.
TEST_F(PipeGolden, EdgesOnPixelCentresAndDepthTiesOnBothPaths) {
    for (bool rectangles : {true, false}) {
        SCOPED_TRACE(rectangles ? "rectangle path" : "triangle path");
        context->SetRectanglePath(rectangles);
        const uint64_t before = Gfx_SpriteRectangleCount();
        Depth(true, true, GfxComparison::LessEqual);
        Quad(1.5f, 1.5f, 5.5f, 4.5f, 0.5f, kRed);   // rows 1-3, columns 1-4
        Quad(3.5f, 2.5f, 7.0f, 6.5f, 0.5f, kGreen); // ties with red, and passes
        Depth(true, true, GfxComparison::Less);
        Quad(0.0f, 3.5f, 4.5f, 7.5f, 0.5f, kBlue); // ties fail; the rest passes
        EXPECT_EQ(Picture(), "........\n"
                             ".RRRR...\n"
                             ".RRGGGG.\n"
                             "BRRGGGG.\n"
                             "BBBGGGG.\n"
                             "BBBGGGG.\n"
                             "BBBB....\n"
                             "........\n");
        EXPECT_EQ(Gfx_SpriteRectangleCount() - before, rectangles ? 3u : 0u);
        const float zero[4] = {0, 0, 0, 0};
        std::shared_ptr<CGfxRenderTargetView> rtv;
        ASSERT_EQ(device->CreateRenderTargetView(colour, &rtv), GFX_OK);
        context->ClearRenderTargetView(rtv.get(), zero);
        std::shared_ptr<CGfxDepthStencilView> dsv;
        ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
        context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH, 1.0f, 0);
    }
    context->SetRectanglePath(true);
}

// A depth clear waits while only 2-D draws (no depth test) follow it, and
// the first draw that tests depth sees it, on both paths.
TEST_F(PipeGolden, DepthClearsWaitForTheFirstDrawThatTestsDepth) {
    std::shared_ptr<CGfxDepthStencilView> dsv;
    ASSERT_EQ(device->CreateDepthStencilView(depth, &dsv), GFX_OK);
    for (bool rectangles : {true, false}) {
        SCOPED_TRACE(rectangles ? "rectangle path" : "triangle path");
        context->SetRectanglePath(rectangles);
        Depth(true, true, GfxComparison::Always);
        Quad(0.0f, 0.0f, 8.0f, 8.0f, 0.25f, kBlue); // depth 0.25 everywhere
        context->ClearDepthStencilView(dsv.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1.0f, 0);
        Depth(false, false, GfxComparison::Less);
        Quad(0.0f, 0.0f, 8.0f, 2.0f, 0.5f, kRed);
        EXPECT_TRUE(depth->FillPending());
        Depth(true, true, GfxComparison::Less);
        Quad(0.0f, 1.0f, 8.0f, 8.0f, 0.5f, kGreen); // passes against the cleared 1.0, not 0.25
        EXPECT_FALSE(depth->FillPending());
        EXPECT_EQ(Picture(), "RRRRRRRR\n"
                             "GGGGGGGG\n"
                             "GGGGGGGG\n"
                             "GGGGGGGG\n"
                             "GGGGGGGG\n"
                             "GGGGGGGG\n"
                             "GGGGGGGG\n"
                             "GGGGGGGG\n");
    }
    context->SetRectanglePath(true);
}

// ---- the sampler ----

struct SamplerCase : Pipe {
    std::shared_ptr<CGfxTexture2D> texture;
    GfxSamplerSetup setup;
    // Four texels along u with bytes 10, 20, 30, 40 in every channel; one row.
    void Make(GfxFilter filter, GfxAddress mode) {
        std::vector<uint8_t> texels;
        for (uint8_t v : {10, 20, 30, 40})
            texels.insert(texels.end(), {v, v, v, v});
        texture = Texture(4, 1, GfxFormat::R8G8B8A8_UNorm, GFX_BIND_SHADER_RESOURCE, &texels);
        GfxTextureUnit unit;
        unit.texture = texture.get();
        unit.sampler.filter = filter;
        unit.sampler.addressU = mode;
        unit.sampler.addressV = GfxAddress::Clamp;
        const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        std::copy(border, border + 4, unit.sampler.borderColour);
        Gfx_SetupSampler(unit, setup);
    }
    // Red byte at texel-space position u (texels), v at the row's centre.
    uint32_t At(double u) { return Gfx_SampleTexel(setup, 0, static_cast<int64_t>(u * 65536.0), 32768) & 0xFF; }
};

TEST_F(SamplerCase, AddressModesPickTheHandComputedTexel) {
    struct Case {
        GfxAddress mode;
        uint32_t expect[8]; // at u = -4.5, -2.5, -1.5, -0.5, 0.5, 3.5, 4.5, 6.5: texels -5, -3, -2, -1, 0, 3, 4, 6
    } cases[] = {
        {GfxAddress::Wrap, {40, 20, 30, 40, 10, 40, 10, 30}},
        {GfxAddress::Mirror, {40, 30, 20, 10, 10, 40, 40, 20}},
        {GfxAddress::Clamp, {10, 10, 10, 10, 10, 40, 40, 40}},
        {GfxAddress::Border, {255, 255, 255, 255, 10, 40, 255, 255}},
    };
    const double at[8] = {-4.5, -2.5, -1.5, -0.5, 0.5, 3.5, 4.5, 6.5};
    for (const Case& c : cases) {
        Make(GfxFilter::Point, c.mode);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(At(at[i]), c.expect[i]) << "mode " << static_cast<int>(c.mode) << " u " << at[i];
    }
}

// The four-lane sampler the shader interpreter uses gives the one-texel
// sampler's floats for every filter, address mode and byte order, at
// coordinates inside, on and past the edges, far off, and not finite, with
// lanes outside the mask left alone.
TEST_F(SamplerCase, QuadSamplerMatchesTheOneTexelSampler) {
    Scene scene(54);
    std::vector<uint8_t> bytes(5 * 3 * 4);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(scene.Int(256));
    const float special[] = {0.0f, 1.0f, -0.0f, 0.5f / 5, 4.5f / 5, 0.999999f, 1.0f / 3, -1e-7f, 1e6f, -3e9f, 3e12f,
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (GfxFormat format : {GfxFormat::R8G8B8A8_UNorm, GfxFormat::B8G8R8A8_UNorm})
        for (GfxFilter filter : {GfxFilter::Point, GfxFilter::Linear})
            for (GfxAddress mode : {GfxAddress::Wrap, GfxAddress::Mirror, GfxAddress::Clamp, GfxAddress::Border}) {
                texture = Texture(5, 3, format, GFX_BIND_SHADER_RESOURCE, &bytes);
                GfxTextureUnit unit;
                unit.texture = texture.get();
                unit.sampler.filter = filter;
                unit.sampler.addressU = mode;
                unit.sampler.addressV = mode == GfxAddress::Wrap ? GfxAddress::Border : GfxAddress::Wrap;
                const float border[4] = {0.25f, 0.5f, 0.75f, 1.0f};
                std::copy(border, border + 4, unit.sampler.borderColour);
                Gfx_SetupSampler(unit, setup);
                for (int round = 0; round < 400; ++round) {
                    float u[4], v[4];
                    for (int lane = 0; lane < 4; ++lane) {
                        const auto pick = [&] {
                            return scene.Coin(4) ? special[scene.Int(std::size(special))] : scene.Real(-1.5f, 2.5f);
                        };
                        u[lane] = pick();
                        v[lane] = pick();
                    }
                    const unsigned mask = round < 300 ? 0xFu : scene.Int(16);
                    float out[4][4];
                    for (auto& row : out)
                        std::fill(row, row + 4, -7.0f);
                    Gfx_SampleQuad(setup, u, v, mask, out);
                    for (int lane = 0; lane < 4; ++lane) {
                        float expect[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
                        if (mask & (1u << lane)) Gfx_SampleSetup(setup, u[lane], v[lane], expect);
                        for (int c = 0; c < 4; ++c)
                            ASSERT_EQ(std::memcmp(&out[c][lane], &expect[c], 4), 0)
                                << "u " << u[lane] << " v " << v[lane] << " lane " << lane << " component " << c
                                << " filter " << static_cast<int>(filter) << " mode " << static_cast<int>(mode);
                    }
                }
            }
}

TEST_F(SamplerCase, LinearFilterWeighsTheTwoNearestTexels) {
    Make(GfxFilter::Linear, GfxAddress::Clamp);
    EXPECT_EQ(At(0.5), 10u);    // a texel centre: that texel alone
    EXPECT_EQ(At(1.0), 15u);    // half way: (10 + 20) / 2
    EXPECT_EQ(At(1.25), 18u);   // 10 * 0.25 + 20 * 0.75 = 17.5, rounded up
    EXPECT_EQ(At(3.75), 40u);   // past the last centre the clamp repeats 40
    EXPECT_EQ(At(0.0), 10u);    // before the first, 10 and 10
    Make(GfxFilter::Linear, GfxAddress::Wrap);
    EXPECT_EQ(At(0.0), 25u);    // 40 and 10 across the seam
    Make(GfxFilter::Linear, GfxAddress::Mirror);
    EXPECT_EQ(At(4.25), 40u);   // 40 and its mirror image 40
    Make(GfxFilter::Linear, GfxAddress::Border);
    EXPECT_EQ(At(4.0), 148u);   // 40 and the border's 255: 147.5, rounded up
    // Weights are 8-bit: a quarter of a 1/256 step rounds away.
    Make(GfxFilter::Linear, GfxAddress::Clamp);
    EXPECT_EQ(Gfx_SampleTexel(setup, 0, 32768 + 64, 32768) & 0xFF, 10u);
    EXPECT_EQ(Gfx_SampleTexel(setup, 0, 32768 + 256, 32768) & 0xFF, 10u); // 10 + 10/256
    EXPECT_EQ(Gfx_SampleTexel(setup, 0, 32768 + 256 * 13, 32768) & 0xFF, 11u); // 10 + 130/256
}

// A 1:1 sprite under linear filtering reads whole texels, so it is drawn
// exactly as point sampling draws it; stretched twice it mixes them.
TEST_F(Pipe, LinearSpritesAtOneToOneCopyTheirTexels) {
    width = height = 4;
    Shaders(true);
    Matrices();
    const float none[3] = {0, 0, 0};
    Material(false, false, none, 0.0f);
    Blend(GfxRenderTargetBlend());
    Depth(false, false, GfxComparison::Always);
    Rasterizer();
    context->RSSetViewport(GfxViewport{0, 0, 4, 4, 0, 1});
    const std::vector<uint8_t> texels = {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 40, 40, 40, 255};
    BindTexture(Texture(2, 2, GfxFormat::R8G8B8A8_UNorm, GFX_BIND_SHADER_RESOURCE, &texels));
    const std::vector<uint8_t> clear(4 * 4 * 4, 0), depth(4 * 4 * 4, 0);
    auto draw = [&](float size, GfxFilter filter) {
        Sampler(filter, GfxAddress::Clamp, GfxAddress::Clamp);
        const uint32_t white = 0xFFFFFFFFu;
        const std::vector<Vertex> v = {{0, 0, 0, white, 0, 0},       {size, 0, 0, white, 1, 0},
                                       {size, size, 0, white, 1, 1}, {size, size, 0, white, 1, 1},
                                       {0, size, 0, white, 0, 1},    {0, 0, 0, white, 0, 0}};
        std::vector<uint8_t> out = DrawOnto(v, GfxFormat::R8G8B8A8_UNorm, clear, depth);
        out.resize(4 * 4 * 4);
        std::vector<uint8_t> red;
        for (size_t i = 0; i < out.size(); i += 4)
            red.push_back(out[i]);
        return red;
    };
    EXPECT_EQ(draw(2, GfxFilter::Linear), draw(2, GfxFilter::Point));
    EXPECT_EQ(draw(2, GfxFilter::Linear),
              (std::vector<uint8_t>{0, 100, 0, 0, 200, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Pixel centres at texel positions 0.25, 0.75, 1.25 and 1.75, so each
    // mixes two texels a quarter and three quarters (the edges clamped):
    // row 1, column 1 is (0 * 3/4 + 100 / 4) * 3/4 + (200 * 3/4 + 40 / 4) / 4 = 59.
    EXPECT_EQ(draw(4, GfxFilter::Linear), (std::vector<uint8_t>{0,   25,  75, 100, 50,  59,  76, 85,
                                                                150, 126, 79, 55,  200, 160, 80, 40}));
}

TEST_F(Pipe, MipLevelFollowsTheScale) {
    width = height = 8;
    Shaders(true);
    Matrices();
    const float none[3] = {0, 0, 0};
    Material(false, false, none, 0.0f);
    Blend(GfxRenderTargetBlend());
    Depth(false, false, GfxComparison::Always);
    Rasterizer();
    context->RSSetViewport(GfxViewport{0, 0, 8, 8, 0, 1});
    // An 8 x 8 texture whose levels are flat 10, 20, 30 and 40.
    std::vector<uint8_t> texels;
    for (uint32_t level = 0, side = 8; level < 4; ++level, side /= 2)
        for (uint32_t i = 0; i < side * side; ++i)
            texels.insert(texels.end(), 4, static_cast<uint8_t>(10 * (level + 1)));
    BindTexture(Texture(8, 8, GfxFormat::R8G8B8A8_UNorm, GFX_BIND_SHADER_RESOURCE, &texels, 4));
    Sampler(GfxFilter::Point, GfxAddress::Clamp, GfxAddress::Clamp);
    const std::vector<uint8_t> clear(8 * 8 * 4, 0), depth(8 * 8 * 4, 0);
    for (bool rectangles : {true, false}) {
        context->SetRectanglePath(rectangles);
        for (auto [size, expect] : {std::pair<float, uint8_t>{8.0f, 10}, {4.0f, 20}, {2.0f, 30}, {1.0f, 40}}) {
            const uint32_t white = 0xFFFFFFFFu;
            const std::vector<Vertex> v = {{0, 0, 0, white, 0, 0},       {size, 0, 0, white, 1, 0},
                                           {size, size, 0, white, 1, 1}, {size, size, 0, white, 1, 1},
                                           {0, size, 0, white, 0, 1},    {0, 0, 0, white, 0, 0}};
            EXPECT_EQ(DrawOnto(v, GfxFormat::R8G8B8A8_UNorm, clear, depth)[0], expect)
                << "size " << size << (rectangles ? " rectangle" : " triangles");
        }
    }
    context->SetRectanglePath(true);
}

// Without a texture the textured shader samples transparent black, on
// every path, whatever colour multiplies it.
TEST_F(Pipe, TexturedDrawsWithoutATextureAreTransparentBlack) {
    width = height = 4;
    Shaders(true);
    Matrices();
    const float none[3] = {0, 0, 0};
    Material(false, false, none, 0.0f);
    Blend(GfxRenderTargetBlend());
    Depth(false, false, GfxComparison::Always);
    Rasterizer();
    context->RSSetViewport(GfxViewport{0, 0, 4, 4, 0, 1});
    BindTexture(nullptr);
    const std::vector<uint8_t> white(4 * 4 * 4, 0xFF), depth(4 * 4 * 4, 0), black(4 * 4 * 4, 0);
    const uint32_t colour = 0xC0804020u;
    const std::vector<Vertex> v = {{0, 0, 0, colour, 0, 0}, {4, 0, 0, colour, 1, 0}, {4, 4, 0, colour, 1, 1},
                                   {4, 4, 0, colour, 1, 1}, {0, 4, 0, colour, 0, 1}, {0, 0, 0, colour, 0, 0}};
    for (int path = 0; path < 3; ++path) {
        context->SetRectanglePath(path == 0);
        context->SetSpanKernels(path != 2);
        std::vector<uint8_t> out = DrawOnto(v, GfxFormat::R8G8B8A8_UNorm, white, depth);
        out.resize(black.size());
        EXPECT_EQ(out, black) << "path " << path;
    }
    context->SetRectanglePath(true);
    context->SetSpanKernels(true);
}

// Viewports far beyond the device's bounds are clamped to them: the
// geometry lands far off the target and nothing is drawn, with no
// overflow on the way (the sanitizer build checks that).
TEST_F(Pipe, HugeViewportsDrawNothing) {
    width = height = 10;
    Shaders(false);
    Matrices();
    const float none[3] = {0, 0, 0};
    Material(false, false, none, 0.0f);
    Blend(GfxRenderTargetBlend());
    Depth(false, false, GfxComparison::Always);
    Rasterizer();
    const std::vector<uint8_t> clear(10 * 10 * 4, 0), depth(10 * 10 * 4, 0);
    const uint32_t red = 0xFF0000FFu;
    const std::vector<Vertex> v = {{2, 2, 0, red, 0, 0}, {8, 2, 0, red, 0, 0}, {8, 8, 0, red, 0, 0},
                                   {8, 8, 0, red, 0, 0}, {2, 8, 0, red, 0, 0}, {2, 2, 0, red, 0, 0},
                                   {2, 2, 0, red, 0, 0}, {8, 2, 0, red, 0, 0}, {2, 8, 0, red, 0, 0}};
    for (float size : {200000.0f, 1e12f}) {
        for (float x : {0.0f, size / 2}) {
            context->RSSetViewport(GfxViewport{x, x, size, size, 0, 1});
            for (GfxTopology topology : {GfxTopology::TriangleList, GfxTopology::LineStrip, GfxTopology::PointList}) {
                std::vector<uint8_t> out = DrawOnto(v, GfxFormat::R8G8B8A8_UNorm, clear, depth, topology);
                out.resize(clear.size());
                EXPECT_EQ(out, clear) << "viewport " << size << " at " << x;
            }
        }
    }
    // The same draw in an ordinary viewport does draw.
    context->RSSetViewport(GfxViewport{0, 0, 10, 10, 0, 1});
    EXPECT_NE(DrawOnto(v, GfxFormat::R8G8B8A8_UNorm, clear, depth), clear);
}

} // namespace
