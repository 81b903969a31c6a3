// The integer pixel pipe at the ends of its ranges: triangles and sprite
// rectangles with positions and texture coordinates far beyond any screen
// or texture (up to the largest floats), drawn through every filter and
// addressing mode. Run in the sanitizer build, any overflow of the fixed-
// point walks or read outside a texture stops the test; the draws also
// give the same bytes twice and keep to the target.
#include "platform/Graphics/GfxDevice.h"
#include "tests/platform/Graphics/GfxVertexSetup.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace shaderasm;

namespace {

// The fields follow the 24-byte layout that Gfx_TestUseVertexShader binds: position at byte 0,
// colour at 12, texture coordinate at 16. Draws pass sizeof(LimitVertex) as the stride, so a
// reordered or added field would feed the shader wrong values without a compile error.
struct LimitVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

} // namespace

TEST(SpanLimits, FarPositionsAndTextureCoordinatesDrawWithinTheirRanges) {
    Gfx_SetDeviceProfile(GfxDeviceProfile());
    const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
    GfxTexture2DDesc d;
    d.width = 24;
    d.height = 20;
    d.format = GfxFormat::B8G8R8A8_UNorm;
    d.bindFlags = GFX_BIND_RENDER_TARGET;
    std::shared_ptr<CGfxTexture2D> target;
    std::shared_ptr<CGfxRenderTargetView> view;
    ASSERT_EQ(device->CreateTexture2D(d, nullptr, &target), GFX_OK);
    ASSERT_EQ(device->CreateRenderTargetView(target, &view), GFX_OK);
    context->OMSetRenderTargets(1, &view, nullptr);
    context->RSSetViewport(GfxViewport{0, 0, 24, 20, 0, 1});
    GfxRasterizerDesc rs;
    // Random corners come in either winding, and a far value can swap the sides of a rectangle.
    // Culling would drop some of the draws before any pixel work.
    rs.cull = GfxCull::None;
    std::shared_ptr<CGfxRasterizerState> raster;
    ASSERT_EQ(device->CreateRasterizerState(rs, &raster), GFX_OK);
    context->RSSetState(raster);
    GfxBlendDesc blend;
    // Blending makes a result depend on what the target held before, so a difference in one draw
    // can carry through to the final bytes that the two passes compare.
    blend.target[0].enable = true;
    blend.target[0].src = blend.target[0].srcAlpha = GfxBlend::SrcAlpha;
    blend.target[0].dest = blend.target[0].destAlpha = GfxBlend::InvSrcAlpha;
    std::shared_ptr<CGfxBlendState> blendState;
    ASSERT_EQ(device->CreateBlendState(blend, &blendState), GFX_OK);
    context->OMSetBlendState(blendState, nullptr);
    Gfx_TestUseVertexShader(*device, *context, PassThroughVertexShader());
    std::shared_ptr<CGfxPixelShader> ps;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::TexturedD, &ps), GFX_OK);
    context->PSSetShader(ps);
    // A texture of a power-of-two width (the wrapping fast rows) and an odd one.
    std::shared_ptr<CGfxShaderResourceView> textures[2];
    for (int k = 0; k < 2; ++k) {
        GfxTexture2DDesc t;
        t.width = k ? 7 : 16;
        t.height = k ? 5 : 8;
        t.format = GfxFormat::R8G8B8A8_UNorm;
        t.bindFlags = GFX_BIND_SHADER_RESOURCE;
        std::vector<uint32_t> texels(t.width * t.height);
        // The multiplier is odd, so the products stay distinct modulo 2^32 and no two texels of a
        // texture are equal; a fetch from the wrong texel yields another value.
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u);
        GfxSubresourceData init{texels.data(), t.width * 4};
        std::shared_ptr<CGfxTexture2D> texture;
        ASSERT_EQ(device->CreateTexture2D(t, &init, &texture), GFX_OK);
        ASSERT_EQ(device->CreateShaderResourceView(texture, &textures[k]), GFX_OK);
    }

    // All of these are finite. 3.4e38 lies just under the largest float, about 3.4028e38, so
    // doubling it already gives infinity. The last three are of ordinary size and mix with the far
    // ones.
    const float kFar[] = {1e7f, -1e7f, 3e7f, 1e9f, -1e9f, 1e12f, 3.4e38f, -3.4e38f, 0.5f, -0.25f, 1.5f};
    const GfxAddress kModes[] = {GfxAddress::Wrap, GfxAddress::Mirror, GfxAddress::Clamp, GfxAddress::Border};
    std::mt19937 rng(1054);
    // Returns the given value about two times in three, and otherwise takes a second random number
    // to choose from kFar. A rectangle calls this eight times, so about 96 in 100 rectangles have
    // at least one value from the table.
    auto pick = [&](float near) { return rng() % 3 ? near : kFar[rng() % std::size(kFar)]; };
    std::vector<uint8_t> first;
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes must see the same random sequence and, through the clear below, the same
        // starting pixels; otherwise the byte comparison at the end would set two different
        // pictures against each other.
        rng.seed(1054);
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        context->ClearRenderTargetView(view.get(), grey);
        for (int draw = 0; draw < 400; ++draw) {
            GfxSamplerDesc sampler;
            sampler.filter = rng() % 2 ? GfxFilter::Linear : GfxFilter::Point;
            sampler.addressU = kModes[rng() % 4];
            sampler.addressV = kModes[rng() % 4];
            std::shared_ptr<CGfxSamplerState> state;
            ASSERT_EQ(device->CreateSamplerState(sampler, &state), GFX_OK);
            context->PSSetSampler(0, state);
            context->PSSetShaderResource(0, textures[rng() % 2]);
            std::vector<LimitVertex> quad;
            if (rng() % 2) {
                // A sprite rectangle: u along x, v along y, one colour.
                const float x0 = pick(-0.5f), x1 = pick(0.5f), y0 = pick(0.5f), y1 = pick(-0.5f);
                const float u0 = pick(0), u1 = pick(1), v0 = pick(0), v1 = pick(1);
                const uint32_t c = static_cast<uint32_t>(rng()) | 0xFF000000u;
                quad = {{x0, y0, 0, c, u0, v0}, {x1, y0, 0, c, u1, v0}, {x0, y1, 0, c, u0, v1},
                        {x0, y1, 0, c, u0, v1}, {x1, y0, 0, c, u1, v0}, {x1, y1, 0, c, u1, v1}};
            } else {
                // The positions start from -1, -0.5, 0, 0.5 or 1, so corners may coincide and the
                // triangle may have no area. Braces evaluate their items from left to right, which
                // fixes the order in which random numbers are used up.
                for (int k = 0; k < 3; ++k)
                    quad.push_back({pick(static_cast<float>(rng() % 5) * 0.5f - 1), pick(static_cast<float>(rng() % 5) * 0.5f - 1),
                                    0, static_cast<uint32_t>(rng()), pick(0.3f * static_cast<float>(k)),
                                    pick(0.2f * static_cast<float>(k))});
            }
            GfxBufferDesc bd;
            bd.byteWidth = static_cast<uint32_t>(quad.size() * sizeof(LimitVertex));
            bd.bindFlags = GFX_BIND_VERTEX_BUFFER;
            GfxSubresourceData init{quad.data(), 0};
            std::shared_ptr<CGfxBuffer> buffer;
            ASSERT_EQ(device->CreateBuffer(bd, &init, &buffer), GFX_OK);
            context->IASetVertexBuffer(buffer, sizeof(LimitVertex), 0);
            context->IASetPrimitiveTopology(GfxTopology::TriangleList);
            context->Draw(static_cast<uint32_t>(quad.size()), 0);
        }
        // This refers to the live texels of the target. The assignment to first copies them, so
        // the picture of pass 0 survives the clear and the draws of pass 1.
        const std::vector<uint8_t>& drawn = target->Level(0).texels;
        ASSERT_EQ(drawn.size(), 24u * 20u * 4u);
        if (pass == 0)
            first = drawn;
        else
            EXPECT_EQ(std::memcmp(first.data(), drawn.data(), drawn.size()), 0);
    }
}

// The two entry points called directly with what the rasteriser never
// hands them (it clips to its guard band first): rectangle corners out to
// the ends of 64 bits and triangles with edge steps and values near them.
// Within the limits a rectangle still covers what it should; beyond them
// nothing is drawn and nothing overflows.
TEST(SpanLimits, DirectCallsBeyondTheGuardBandStayWithinTheirRanges) {
    Gfx_SetDeviceProfile(GfxDeviceProfile());
    GfxTexture2DDesc t;
    t.width = 16;
    t.height = 8;
    t.format = GfxFormat::R8G8B8A8_UNorm;
    t.bindFlags = GFX_BIND_SHADER_RESOURCE;
    std::vector<uint32_t> texels(16 * 8, 0x80FF8040u);
    GfxSubresourceData init{texels.data(), 64};
    const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
    std::shared_ptr<CGfxTexture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(t, &init, &texture), GFX_OK);
    // The vector holds exactly 24 * 20 * 4 = 1920 bytes, so a write past either end of the picture
    // leaves the heap block, where the sanitizer can report it.
    std::vector<uint8_t> target(24 * 20 * 4, 0x33);
    // The pipe is given raw pointers to the target's storage, so target may be refilled but not
    // resized while a pipe is in use.
    auto makePipe = [&](bool textured, bool linear) {
        GfxPixelPipe pipe;
        pipe.textured = textured;
        GfxTextureUnit unit;
        unit.texture = texture.get();
        unit.sampler.filter = linear ? GfxFilter::Linear : GfxFilter::Point;
        unit.sampler.addressU = GfxAddress::Wrap;
        Gfx_SetupSampler(unit, pipe.sampler);
        pipe.target = target.data();
        pipe.targetPitch = 24 * 4;
        pipe.targetBgra = true;
        pipe.sourceBgra = true;
        pipe.blend = Gfx_ChooseBlendKernel(GfxRenderTargetBlend(), nullptr, true, GfxKernelIsa::Auto);
        return pipe;
    };
    const GfxRect clip{0, 0, 24, 20};
    struct Far {
        int64_t units;
        bool drawn;
    };
    // Positions count 256 units to a pixel. The first entry is ten million pixels, or 2560000000
    // units, already above the signed 32-bit range. For the last one even the width, from -units
    // to units, no longer fits in int64_t.
    const Far kFar[] = {{int64_t{10000000} * 256, true}, {int64_t{1} << 40, true}, {int64_t{1} << 52, false},
                        {INT64_MAX / 4, false}, {INT64_MAX - 1, false}};
    // For 3.4e38 the pair -coord, coord spans 6.8e38, more than a float holds, so a difference
    // taken in float would be infinite.
    const float kCoords[] = {0.0f, 1.0f, 1e7f, -1e7f, 3.4e38f};
    for (const Far& far : kFar) {
        // One colour over everything: the whole target, or nothing.
        std::fill(target.begin(), target.end(), uint8_t{0x33});
        // The colour 1, 0, 0, 1 is opaque red. With the blue byte first in memory it reads back as
        // 0xFFFF0000 in a little-endian word; an untouched pixel is still four bytes of 0x33.
        const GfxSpriteRect whole{-far.units, -far.units, far.units, far.units, 0, 1, 0, 1, {1, 0, 0, 1}, 0, 0};
        Gfx_SpanRectangle(makePipe(false, false), whole, clip);
        for (size_t i = 0; i < target.size(); i += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, &target[i], 4);
            ASSERT_EQ(pixel, far.drawn ? 0xFFFF0000u : 0x33333333u) << far.units << " pixel " << i / 4;
        }
        // Four pipes, five coordinates and three shapes make sixty rectangles for each distance.
        // Their pixels are not compared; the calls exercise the arithmetic for the sanitizer. The
        // second and third shapes have two sides near the target and two far away.
        for (const bool textured : {false, true})
            for (const bool linear : {false, true})
                for (const float coord : kCoords) {
                    const GfxPixelPipe pipe = makePipe(textured, linear);
                    const GfxSpriteRect rects[] = {
                        {-far.units, -far.units, far.units, far.units, -coord, coord, 0, coord, {1, 1, 1, 1}, 0, 0},
                        {-far.units, 256, 512, far.units, coord, -coord, coord, 1, {1, 1, 1, 1}, 0, 0},
                        {100, -far.units, far.units, 2000, 0, coord, -coord, coord, {1, 1, 1, 1}, 0, 0},
                    };
                    for (const GfxSpriteRect& r : rects)
                        Gfx_SpanRectangle(pipe, r, clip);
                }
    }
    // Triangles whose set-up lies beyond the limits draw nothing.
    std::fill(target.begin(), target.end(), uint8_t{0x33});
    // All three vertices point at this one corner, so the edge numbers below are the extreme part
    // of the set-up. It must outlive each call.
    GfxSpanVertex corner{};
    corner.invW = 1;
    corner.v[3] = 1;
    // Each round plants the value in three places: the x step of edge 0, the y step of edge 1 and
    // the row start of edge 2. 2^50 times 23 columns is about 2.6e16, which still fits 64 bits, so
    // there the refusal cannot rest on an overflow.
    for (const int64_t huge : {INT64_MAX / 2, INT64_MIN / 2, int64_t{1} << 50}) {
        GfxTriangleSetup setup{};
        for (int k = 0; k < 3; ++k) {
            setup.v[k] = &corner;
            setup.stepX[k] = k == 0 ? huge : 256;
            setup.stepY[k] = k == 1 ? huge : -256;
            setup.bias[k] = 0;
            setup.row[k] = k == 2 ? huge : 1 << 20;
        }
        setup.area = 1 << 20;
        setup.left = 0, setup.right = 23, setup.top = 0, setup.bottom = 19;
        setup.affine = true;
        Gfx_SpanTriangle(makePipe(false, false), setup);
    }
    EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](uint8_t b) { return b == 0x33; }));
}
