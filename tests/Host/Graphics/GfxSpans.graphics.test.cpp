// The span kernels against the general fragment path: random scenes of
// sprite quads and loose triangles, drawn once each way with the same
// states, must leave the same colour and depth bytes. Scenes vary the
// target and texture byte orders, addressing, fog, alpha test, every blend
// factor and operation, write masks, depth functions and perspective.
#include "Host/Graphics/GfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kWidth = 37, kHeight = 29; // odd, so spans end mid-group and at the row's end

// The input layout in Build names these offsets by number: position at 0, colour at 12, texture
// coordinates at 16. The draw takes sizeof(Vertex) as its stride, so reordering or adding a field
// means changing the layout too.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Every choice for a scene comes from this one generator, in call order. An extra draw, or one
// moved, changes everything chosen after it, so each seed then stands for a different scene.
struct Scene {
    std::mt19937 rng;
    explicit Scene(uint32_t seed) : rng(seed) {}
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Gives 0 to n - 1; n must not be zero, as it is the divisor.
    uint32_t Int(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    // True once in inN on average: Coin() is an even chance, Coin(4) a quarter.
    bool Coin(uint32_t inN = 2) { return Int(inN) == 0; }
    // Bytes with plenty of the values that take shortcuts: 0 and 255.
    uint8_t Byte() { return Coin(4) ? (Coin() ? 0 : 255) : static_cast<uint8_t>(Int(256)); }
    // A third of the colours are opaque white. The top byte is widened to unsigned before its
    // shift, since 255 << 24 does not fit the int that a uint8_t promotes to.
    uint32_t Colour() {
        if (Coin(3)) return 0xFFFFFFFFu;
        return Byte() | Byte() << 8 | Byte() << 16 | static_cast<uint32_t>(Byte()) << 24;
    }
};

struct Spans : ::testing::Test {
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;

    void SetUp() override {
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
    }

    // EXPECT rather than ASSERT here and in the other helpers that return a value: a fatal
    // assertion returns without one, so it compiles only in void functions.
    std::shared_ptr<CGfxBuffer> Buffer(const void* data, uint32_t size, uint32_t bind) {
        GfxBufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = bind;
        GfxSubresourceData init{data, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        return buffer;
    }

    // The row pitch is w * 4 because each format used in this test has four bytes to the pixel.
    // With null texels the texture is created without initial data.
    std::shared_ptr<CGfxTexture2D> Texture(uint32_t w, uint32_t h, GfxFormat format, uint32_t bind,
                                           const std::vector<uint8_t>* texels) {
        GfxTexture2DDesc d;
        d.width = w, d.height = h, d.format = format, d.bindFlags = bind;
        GfxSubresourceData init{texels ? texels->data() : nullptr, w * 4};
        std::shared_ptr<CGfxTexture2D> texture;
        EXPECT_EQ(device->CreateTexture2D(d, texels ? &init : nullptr, &texture), GFX_OK);
        return texture;
    }

    // Binds every state of one random scene; returns its vertices.
    std::vector<Vertex> Build(Scene& s) {
        // Both shaders are created from the same choice below, so the vertex outputs and pixel
        // inputs stay a pair.
        const bool textured = !s.Coin(4);
        std::shared_ptr<CGfxVertexShader> vs;
        std::shared_ptr<CGfxPixelShader> ps;
        const GfxBuiltinShader which = textured ? GfxBuiltinShader::TexturedD : GfxBuiltinShader::ColourC;
        EXPECT_EQ(device->CreateVertexShader(which, &vs), GFX_OK);
        EXPECT_EQ(device->CreatePixelShader(which, &ps), GFX_OK);
        const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                          {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
                                          {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 16}};
        std::shared_ptr<CGfxInputLayout> il;
        EXPECT_EQ(device->CreateInputLayout(layout, 3, vs->Signature(), &il), GFX_OK);
        context->VSSetShader(vs);
        context->PSSetShader(ps);
        context->IASetInputLayout(il);

        // Pixels onto clip space, y down; some scenes divide by a w that
        // grows with z, so attributes interpolate in perspective.
        float m[48] = {};
        // Three 4x4 matrices in a row, each set to identity: i * 5 lands on elements 0, 5, 10 and
        // 15, the diagonal.
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                m[k * 16 + i * 5] = 1.0f;
        float* wvp = &m[32];
        // Maps x = 0 to -1 and x = 37 to 1, y = 0 to 1 and y = 29 to -1. Element 10 stays 1, so z
        // passes through unscaled.
        wvp[0] = 2.0f / kWidth, wvp[5] = -2.0f / kHeight, wvp[12] = -1.0f, wvp[13] = 1.0f;
        // Makes w = 1 + wvp[11] * z. With z no lower than -0.2 and the factor at most 0.9, w stays
        // at about 0.82 or more, so no vertex falls behind the eye.
        if (s.Coin(3)) wvp[11] = s.Real(0.1f, 0.9f);
        context->VSSetConstantBuffer(0, Buffer(m, sizeof m, GFX_BIND_CONSTANT_BUFFER));
        const bool fog = s.Coin(3);
        const float vertexMaterial[4] = {0, 0, 0, 1}; // fog factor = view depth, saturated
        int32_t fogOn = fog ? 1 : 0;
        uint8_t vm[16];
        std::memcpy(vm, vertexMaterial, 16);
        // Overwrites the second of the four floats with an integer flag. The same fogOn goes into
        // the pixel constants below, so both stages agree on whether fog is on.
        std::memcpy(vm + 4, &fogOn, 4);
        context->VSSetConstantBuffer(1, Buffer(vm, 16, GFX_BIND_CONSTANT_BUFFER));
        // Layout by byte: fog flag at 0, fog colour at 4 to 15, alpha test flag at 16, alpha
        // reference at 20; the last eight stay zero.
        uint8_t pm[32] = {};
        const int32_t alphaTest = s.Coin(3) ? 1 : 0;
        const float fogColour[3] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)}, alphaRef = s.Real(0, 1);
        std::memcpy(pm, &fogOn, 4);
        std::memcpy(pm + 4, fogColour, 12);
        std::memcpy(pm + 16, &alphaTest, 4);
        std::memcpy(pm + 20, &alphaRef, 4);
        context->PSSetConstantBuffer(0, Buffer(pm, 32, GFX_BIND_CONSTANT_BUFFER));

        // Texture: power-of-two or not, either byte order, sometimes none.
        const uint32_t tw = s.Coin() ? 8 : 5, th = s.Coin() ? 4 : 3;
        std::vector<uint8_t> texels(tw * th * 4);
        for (uint8_t& b : texels)
            b = s.Byte();
        const GfxFormat texFormat = s.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        std::shared_ptr<CGfxShaderResourceView> srv;
        if (!s.Coin(6)) {
            std::shared_ptr<CGfxTexture2D> texture =
                Texture(tw, th, texFormat, GFX_BIND_SHADER_RESOURCE, &texels);
            EXPECT_EQ(device->CreateShaderResourceView(texture, &srv), GFX_OK);
        }
        // Called even when srv is null: the context is kept from seed to seed, and a skipped call
        // would leave the previous scene's texture bound.
        context->PSSetShaderResource(0, srv);
        GfxSamplerDesc sampler;
        sampler.filter = GfxFilter::Point;
        // The cast relies on the address modes being numbered 1 to 4; the blend operations (1 to
        // 5) and depth functions (1 to 8) below are picked the same way.
        sampler.addressU = static_cast<GfxAddress>(1 + s.Int(4));
        sampler.addressV = static_cast<GfxAddress>(1 + s.Int(4));
        for (float& c : sampler.borderColour)
            c = s.Real(0, 1);
        std::shared_ptr<CGfxSamplerState> ss;
        EXPECT_EQ(device->CreateSamplerState(sampler, &ss), GFX_OK);
        context->PSSetSampler(0, ss);

        // Blending: the usual sprite blend half the time, else anything.
        static const GfxBlend kFactors[] = {
            GfxBlend::Zero,          GfxBlend::One,           GfxBlend::SrcColour,   GfxBlend::InvSrcColour,
            GfxBlend::SrcAlpha,      GfxBlend::InvSrcAlpha,   GfxBlend::DestAlpha,   GfxBlend::InvDestAlpha,
            GfxBlend::DestColour,    GfxBlend::InvDestColour, GfxBlend::SrcAlphaSat, GfxBlend::BlendFactor,
            GfxBlend::InvBlendFactor};
        GfxBlendDesc blend;
        GfxRenderTargetBlend& b = blend.target[0];
        b.enable = !s.Coin(5);
        if (s.Coin()) {
            b.src = b.srcAlpha = GfxBlend::SrcAlpha;
            b.dest = b.destAlpha = GfxBlend::InvSrcAlpha;
        } else {
            // 13 is the length of kFactors and must follow it. Colour and alpha draw their factors
            // and operations separately, so the two often differ.
            b.src = kFactors[s.Int(13)], b.dest = kFactors[s.Int(13)];
            b.srcAlpha = kFactors[s.Int(13)], b.destAlpha = kFactors[s.Int(13)];
            b.op = static_cast<GfxBlendOp>(1 + s.Int(5));
            b.opAlpha = static_cast<GfxBlendOp>(1 + s.Int(5));
        }
        // A quarter of the scenes take any mask from 0 to 15. Mask 0 writes no colour at all, one
        // reason the test cannot expect every scene to change the target.
        b.writeMask = s.Coin(4) ? static_cast<uint8_t>(s.Int(16)) : 0xF;
        std::shared_ptr<CGfxBlendState> bs;
        EXPECT_EQ(device->CreateBlendState(blend, &bs), GFX_OK);
        const float factor[4] = {s.Real(0, 1), s.Real(0, 1), s.Real(0, 1), s.Real(0, 1)};
        context->OMSetBlendState(bs, factor);

        GfxDepthStencilDesc depth;
        depth.depthEnable = s.Coin();
        depth.depthWrite = s.Coin();
        depth.depthFunc = static_cast<GfxComparison>(1 + s.Int(8));
        std::shared_ptr<CGfxDepthStencilState> ds;
        EXPECT_EQ(device->CreateDepthStencilState(depth, &ds), GFX_OK);
        context->OMSetDepthStencilState(ds, 0);
        GfxRasterizerDesc rs;
        // The loose triangles wind either way at random, so culling would drop many of them.
        rs.cull = GfxCull::None;
        // Matters because z is drawn from -0.2 to 1.2, so some geometry lies outside the depth
        // range, where clipping on and off differ.
        rs.depthClip = s.Coin();
        std::shared_ptr<CGfxRasterizerState> rss;
        EXPECT_EQ(device->CreateRasterizerState(rs, &rss), GFX_OK);
        context->RSSetState(rss);
        context->RSSetViewport(GfxViewport{0, 0, kWidth, kHeight, s.Coin(4) ? 0.2f : 0.0f, 1.0f});

        // Sprite quads on whole pixels, partly off the target, and loose
        // triangles anywhere; coordinates run past 0..1 for the addressing.
        std::vector<Vertex> vertices;
        // Six shapes of six or three vertices each, so a scene has 18 to 36 vertices. They go out
        // in one draw, and later shapes blend and depth test over earlier ones.
        for (int i = 0; i < 6; ++i) {
            const uint32_t colour = s.Colour();
            const float z = s.Real(-0.2f, 1.2f);
            if (s.Coin()) {
                // Converted to int before the subtraction, since an unsigned 0 - 5 would wrap. x0
                // runs from -5 to 41 on a target 37 wide, so quads cross either edge or miss it
                // altogether.
                const float x0 = static_cast<float>(static_cast<int>(s.Int(kWidth + 10)) - 5);
                const float y0 = static_cast<float>(static_cast<int>(s.Int(kHeight + 10)) - 5);
                // At least one pixel each way, so no quad is empty before projection.
                const float x1 = x0 + static_cast<float>(1 + s.Int(16)),
                            y1 = y0 + static_cast<float>(1 + s.Int(16));
                const float u1 = s.Coin() ? 1.0f : s.Real(-1.5f, 2.5f),
                            v1 = s.Coin() ? 1.0f : s.Real(-1.5f, 2.5f);
                // One z and one colour for all four corners, so w is constant over the quad too.
                // In the scenes with perspective, the divide by w scales the corners about the
                // centre of the target and off whole pixels.
                const Vertex c[4] = {{x0, y0, z, colour, 0, 0},
                                     {x1, y0, z, colour, u1, 0},
                                     {x1, y1, z, colour, u1, v1},
                                     {x0, y1, z, colour, 0, v1}};
                vertices.insert(vertices.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
            } else {
                // Each corner has its own depth, colour and coordinates, so everything
                // interpolates, unlike in the quads. The shape's shared colour and z go unused
                // here.
                for (int k = 0; k < 3; ++k)
                    vertices.push_back({s.Real(-8.0f, kWidth + 8.0f), s.Real(-8.0f, kHeight + 8.0f),
                                        s.Real(-0.2f, 1.2f), s.Colour(), s.Real(-1.5f, 2.5f),
                                        s.Real(-1.5f, 2.5f)});
            }
        }
        return vertices;
    }
};

TEST_F(Spans, KernelsMatchTheGeneralPathOnRandomScenes) {
    int changed = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // A fresh generator for each seed, and Build sets its states anew, so the seed in a
        // failure message is enough to rebuild the scene.
        Scene scene(seed);
        const GfxFormat format = scene.Coin() ? GfxFormat::R8G8B8A8_UNorm : GfxFormat::B8G8R8A8_UNorm;
        std::vector<uint8_t> background(kWidth * kHeight * 4), depthStart(kWidth * kHeight * 4);
        for (uint8_t& b : background)
            b = scene.Byte();
        // Random starting depth lets the depth functions both pass and fail within one scene. The
        // stencil bytes are filled too and compared with the rest.
        for (size_t i = 0; i < depthStart.size(); ++i)
            depthStart[i] = static_cast<uint8_t>(scene.Int(256));
        const std::vector<Vertex> vertices = Build(scene);
        std::shared_ptr<CGfxBuffer> vb = Buffer(
            vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), GFX_BIND_VERTEX_BUFFER);
        context->IASetVertexBuffer(vb, sizeof(Vertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleList);

        // Each pass gets its own pair of targets filled with the same bytes. Blending and depth
        // testing read what is already there, so a reused target would make the second pass start
        // from the first one's result.
        std::shared_ptr<CGfxTexture2D> colour[2], depth[2];
        for (int pass = 0; pass < 2; ++pass) {
            colour[pass] = Texture(kWidth, kHeight, format, GFX_BIND_RENDER_TARGET, &background);
            depth[pass] =
                Texture(kWidth, kHeight, GfxFormat::D24_UNorm_S8_UInt, GFX_BIND_DEPTH_STENCIL, &depthStart);
            std::shared_ptr<CGfxRenderTargetView> rtv;
            std::shared_ptr<CGfxDepthStencilView> dsv;
            ASSERT_EQ(device->CreateRenderTargetView(colour[pass], &rtv), GFX_OK);
            ASSERT_EQ(device->CreateDepthStencilView(depth[pass], &dsv), GFX_OK);
            context->OMSetRenderTargets(1, &rtv, dsv);
            // The one setting that differs between the passes: index 0 is drawn with the kernels,
            // index 1 without.
            context->SetSpanKernels(pass == 0);
            context->Draw(static_cast<uint32_t>(vertices.size()), 0);
        }
        // Back on before the assertions, which leave the test at the first mismatch.
        context->SetSpanKernels(true);
        const std::vector<uint8_t>& fast = colour[0]->Level(0).texels;
        const std::vector<uint8_t>& general = colour[1]->Level(0).texels;
        ASSERT_EQ(fast, general) << "colour differs, seed " << seed;
        ASSERT_EQ(depth[0]->Level(0).texels, depth[1]->Level(0).texels) << "depth differs, seed " << seed;
        // Counts a scene once if any colour byte moved from the background. Without this, two
        // passes that both drew nothing would match and the test would still succeed.
        changed += fast != background;
    }
    EXPECT_GT(changed, 300); // the scenes do draw
}

} // namespace
