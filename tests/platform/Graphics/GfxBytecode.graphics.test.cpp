// Compiled shaders on the software device: the assembled pass-through,
// grey, tint and texture-sample shaders drawn and read back pixel by pixel;
// a compiled vertex shader feeding a built-in pixel shader; per-lane
// branches, discard and derivatives over 2 x 2 quads; integer instructions
// reading both their sources; a loop without end
// that still finishes; and damaged or unsupported blobs refused with the
// reason.
#include "platform/Graphics/GfxBytecode.h"
#include "platform/Graphics/GfxDevice.h"
#include "tests/platform/Graphics/GfxVertexSetup.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace shaderasm;

namespace {

// Small and a power of two: one pixel is exactly 1/8 in texture coordinates and 1/4 in clip space,
// and pixel centres lie at 0.5 to 7.5, which the expected values below rely on.
constexpr uint32_t kSide = 8;

// Uploaded byte for byte with sizeof(BcVertex), 24 bytes, as the stride, so the order and size of
// the fields are part of what the vertex shader reads. A change here must be matched by the vertex
// input set-up.
struct BcVertex {
    float x, y, z;
    uint32_t colour; // red in bits 0-7
    float u, v;
};

// SetUp leaves a software device with an 8 x 8 target bound and cleared, and the compiled
// pass-through vertex shader in place. A test adds a pixel shader, draws, and reads the target
// back with Pixel.
struct Bytecode : ::testing::Test {
    void SetUp() override {
        // The profile is set outside any device object, so it is put back to its defaults before
        // the device is made.
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
        GfxTexture2DDesc d;
        d.width = d.height = kSide;
        d.format = GfxFormat::R8G8B8A8_UNorm;
        d.bindFlags = GFX_BIND_RENDER_TARGET;
        ASSERT_EQ(device->CreateTexture2D(d, nullptr, &target), GFX_OK);
        ASSERT_EQ(device->CreateRenderTargetView(target, &view), GFX_OK);
        context->OMSetRenderTargets(1, &view, nullptr);
        context->RSSetViewport(GfxViewport{0, 0, kSide, kSide, 0, 1});
        const float black[4] = {0, 0, 0, 0};
        // Pixels that are never drawn, or are discarded, keep this transparent black and read as
        // 0.
        context->ClearRenderTargetView(view.get(), black);
        GfxBlendDesc blend;
        std::shared_ptr<CGfxBlendState> state;
        ASSERT_EQ(device->CreateBlendState(blend, &state), GFX_OK);
        context->OMSetBlendState(state, black);
        GfxRasterizerDesc rs;
        // Both windings must draw: the random triangles below are made without regard to their
        // order of corners.
        rs.cull = GfxCull::None;
        std::shared_ptr<CGfxRasterizerState> raster;
        ASSERT_EQ(device->CreateRasterizerState(rs, &raster), GFX_OK);
        context->RSSetState(raster);
        UseVertexShader(PassThroughVertexShader());
    }
    void UseVertexShader(const std::vector<uint8_t>& blob) { Gfx_TestUseVertexShader(*device, *context, blob); }
    // A failed ASSERT returns from this helper but not from the test that called it; the shader
    // bound before then stays bound.
    void UsePixelShader(const std::vector<uint8_t>& blob) {
        std::shared_ptr<CGfxPixelShader> ps;
        std::string error;
        ASSERT_EQ(device->CreatePixelShader(blob.data(), blob.size(), &ps, &error), GFX_OK) << error;
        context->PSSetShader(ps);
    }
    void PixelConstants(const void* data, uint32_t size) {
        GfxBufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = GFX_BIND_CONSTANT_BUFFER;
        GfxSubresourceData init{data, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        context->PSSetConstantBuffer(0, buffer);
    }
    // The whole target, texture coordinates 0..1 left to right and top to
    // bottom, colours per corner.
    void DrawQuad(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
        // In strip order the corners make the triangles (tl, tr, bl) and (tr, bl, br). Clip space
        // y points up and v points down, so y = 1 goes with v = 0. The target is not cleared
        // first, so a second draw replaces the pixels of the first.
        const BcVertex vs[4] = {{-1, 1, 0, tl, 0, 0}, {1, 1, 0, tr, 1, 0}, {-1, -1, 0, bl, 0, 1}, {1, -1, 0, br, 1, 1}};
        GfxBufferDesc desc;
        desc.byteWidth = sizeof vs;
        desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
        GfxSubresourceData init{vs, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        context->IASetVertexBuffer(buffer, sizeof(BcVertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleStrip);
        context->Draw(4, 0);
    }
    // The result has alpha on top, then red, green and blue, while vertex colours and texels here
    // hold red in the lowest byte. Red is thus 0xFF0000FF going in and 0xFFFF0000 coming out.
    uint32_t Pixel(uint32_t x, uint32_t y) const { return target->ReadArgb(x, y); }
    // A 2 x 2 texture of R8G8B8A8 texels and a sampler, bound to slot 0.
    void BindTexture2x2(const uint32_t texels[4], const GfxSamplerDesc& sd) {
        GfxTexture2DDesc d;
        d.width = d.height = 2;
        d.format = GfxFormat::R8G8B8A8_UNorm;
        d.bindFlags = GFX_BIND_SHADER_RESOURCE;
        // The row pitch is 8 bytes, two texels of 4 bytes.
        GfxSubresourceData init{texels, 8};
        std::shared_ptr<CGfxTexture2D> texture;
        ASSERT_EQ(device->CreateTexture2D(d, &init, &texture), GFX_OK);
        std::shared_ptr<CGfxShaderResourceView> srv;
        ASSERT_EQ(device->CreateShaderResourceView(texture, &srv), GFX_OK);
        std::shared_ptr<CGfxSamplerState> sampler;
        ASSERT_EQ(device->CreateSamplerState(sd, &sampler), GFX_OK);
        context->PSSetShaderResource(0, srv);
        context->PSSetSampler(0, sampler);
    }

    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    std::shared_ptr<CGfxTexture2D> target;
    std::shared_ptr<CGfxRenderTargetView> view;
};

TEST_F(Bytecode, GreyShaderTakesTheLuminanceOfTheColour) {
    UsePixelShader(GreyPixelShader());
    // Red: 0.299 * 255 = 76.2; green: 0.587 * 255 = 149.7, alpha kept.
    DrawQuad(0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu);
    // 76.2 rounds to 76 = 0x4C, and below 149.7 rounds to 150 = 0x96 with the alpha 0x80 passed
    // through.
    EXPECT_EQ(Pixel(3, 0), 0xFF4C4C4Cu);
    DrawQuad(0x8000FF00u, 0x8000FF00u, 0x8000FF00u, 0x8000FF00u);
    EXPECT_EQ(Pixel(3, kSide - 1), 0x80969696u);
    // Red on top fading to green below: the grey follows the blend.
    DrawQuad(0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u);
    // The centres of the first and last rows lie half a pixel inside the quad, so neither row has
    // a pure corner colour. The order of the two greys is tested rather than exact values.
    const uint32_t top = Pixel(0, 0) & 0xFF, bottom = Pixel(0, kSide - 1) & 0xFF;
    EXPECT_GT(bottom, top);
    // Multiplying by 0x010101 repeats the byte in all three channels, so this fails if red, green
    // and blue differ.
    EXPECT_EQ(Pixel(0, kSide - 1) & 0xFFFFFFu, bottom * 0x010101u);
}

TEST_F(Bytecode, TintMultipliesByTheUniformAndSaturates) {
    UsePixelShader(TintPixelShader());
    const float tint[4] = {0.25f, 2.0f, 0.0f, 1.0f};
    PixelConstants(tint, sizeof tint);
    // The colour's bytes are red FF, green 80, blue FF, alpha FF. Red becomes 63.75, rounded to 64
    // = 0x40; green reaches 256 and is held at 255.
    DrawQuad(0xFFFF80FFu, 0xFFFF80FFu, 0xFFFF80FFu, 0xFFFF80FFu);
    // Red 255 * 0.25, green 128 * 2 saturated to 255, blue 0.
    EXPECT_EQ(Pixel(0, 0), 0xFF40FF00u);
    EXPECT_EQ(Pixel(kSide - 1, kSide - 1), 0xFF40FF00u);
}

TEST_F(Bytecode, SampleReadsTheBoundTextureAndSampler) {
    UsePixelShader(SamplePixelShader());
    const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}; // bytes R G B A
    GfxSamplerDesc sd;
    sd.filter = GfxFilter::Point;
    BindTexture2x2(texels, sd);
    // White corners leave the texel unchanged in the product. Pixel 1 has its centre at 1.5 / 8 =
    // 0.1875, in the first texel of a row, and pixel 6 at 0.8125, in the second.
    DrawQuad(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(6, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 6), 0xFF0000FFu);
    EXPECT_EQ(Pixel(6, 6), 0xFFFFFFFFu);
    // Without a texture the sample reads transparent black.
    context->PSSetShaderResource(0, nullptr);
    // The white left at (6, 6) by the draw before must be overwritten, which shows that the shader
    // wrote zeros and was not skipped.
    DrawQuad(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(6, 6), 0u);
}

// Comparison samples test each texel's red against the reference with the
// sampler's function (here LessEqual: 0.3 <= red passes): a 2 x 2 texture
// of reds 0, 64 / 128, 255 drawn over 8 x 8 pixels, point sampled; the
// gather of comparisons reads the footprint's lower right (green); the
// level of detail of a texture magnified four times is log2(1/4) = -2
// before its clamps (blue: (-2 + 4) / 8).
TEST_F(Bytecode, ComparisonSamplesAndTheLevelOfDetail) {
    CShaderAssembler a(true);
    // The gather of comparisons needs shader model 5.0, so the assembler's model is raised before
    // anything else is emitted.
    a.Model(5, 0);
    a.Input({"SV_Position", 0, 0, 0xF, kSvPosition, kInterpNoPerspective});
    a.Input({"COLOR", 0, 1, 0xF});
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.Texture2D(0);
    // The second argument declares the sampler for comparison, as sample_c and gather4_c require.
    a.Sampler(0, true);
    a.Temps(3);
    a.Op(kSampleC, {Dst(kTemp, 0, "x"), Src(kInput, 2, "xyxx"), Tex(0, "xxxx"), Smp(0), Imm(0.3f, 0, 0, 0)});
    a.Op(kGather4C, {Dst(kTemp, 1), Src(kInput, 2, "xyxx"), Tex(0), SmpSelect(0, 'x'), Imm(0.3f, 0, 0, 0)});
    // The y component of the result is the level before clamping, which is why y and not x is read
    // below; x would have the clamps applied.
    a.Op(kLod, {Dst(kTemp, 2), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
    a.Op(kMov, {Dst(kOutput, 0, "x"), Src(kTemp, 0, "xxxx")});
    a.Op(kMov, {Dst(kOutput, 0, "y"), Src(kTemp, 1, "yyyy")});
    // -2 x 0.125 + 0.5 = 0.25, stored as 64 = 0x40. The offset and scale bring a negative level
    // into the range that the target can hold.
    a.Op(kMad, {Dst(kOutput, 0, "z"), Src(kTemp, 2, "yyyy"), Imm(0.125f, 0.125f, 0.125f, 0), Imm(0.5f, 0.5f, 0.5f, 0)});
    a.Op(kMov, {Dst(kOutput, 0, "w"), Imm(1, 1, 1, 1)});
    UsePixelShader(a.Finish());
    const uint32_t texels[4] = {0xFF000000u, 0xFF000040u, 0xFF000080u, 0xFF0000FFu}; // reds 0, 64, 128, 255
    GfxSamplerDesc sd;
    sd.filter = GfxFilter::Point;
    sd.comparison = GfxComparison::LessEqual;
    BindTexture2x2(texels, sd);
    DrawQuad(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // Pixel (1, 1) reads red 0 and its footprint clamps to it; (3, 3) reads
    // red 0 with red 255 at its footprint's lower right; (6, 6) reads 255.
    EXPECT_EQ(Pixel(1, 1), 0xFF000040u);
    // The centre 3.5 / 8 is 0.875 in texels, nearest to texel 0, so the plain comparison sees red
    // 0 and fails. The footprint starts at 0.875 - 0.5 = 0.375 and spans texels 0 and 1 both ways,
    // so its lower right is the red 255, which passes.
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF40u);
    EXPECT_EQ(Pixel(6, 1), 0xFF000040u); // red 64: 0.3 > 0.25 fails
    EXPECT_EQ(Pixel(6, 6), 0xFFFFFF40u);
}

TEST_F(Bytecode, CompiledVertexShaderFeedsTheBuiltInPixelShader) {
    std::shared_ptr<CGfxPixelShader> ps;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &ps), GFX_OK);
    context->PSSetShader(ps);
    // The colours are given as blue, green, red from the top down, so 0x112233 reads back as
    // 0x332211. A vertex output linked to the wrong input would not give this value.
    DrawQuad(0xFF112233u, 0xFF112233u, 0xFF112233u, 0xFF112233u);
    EXPECT_EQ(Pixel(4, 4), 0xFF332211u);
}

TEST_F(Bytecode, BranchesAndDiscardAreDecidedPerPixel) {
    // Left half red, right half green, and the top row discarded.
    CShaderAssembler a(true);
    a.Input({"SV_Position", 0, 0, 0xF, 1});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.Temps(1);
    // The position input holds pixel centres: 3.5 < 4 is true for the fourth column and 4.5 < 4 is
    // false for the fifth. A true comparison writes all ones, and the if below tests for nonzero.
    a.Op(kLt, {Dst(kTemp, 0, "x"), Src(kInput, 0, "xxxx"), Imm(4, 4, 4, 4)});
    a.Op(kIf, {Src(kTemp, 0, "xxxx")}, false, true);
    a.Op(kMov, {Dst(kOutput, 0), Imm(1, 0, 0, 1)});
    a.Op(kElse, {});
    a.Op(kMov, {Dst(kOutput, 0), Imm(0, 1, 0, 1)});
    a.Op(kEndIf, {});
    // Row 0 has its centre at 0.5 and is the one row below 1. The discard comes after the colour
    // was written, so the test also shows that such an output is dropped.
    a.Op(kLt, {Dst(kTemp, 0, "x"), Src(kInput, 0, "yyyy"), Imm(1, 1, 1, 1)});
    a.Op(kDiscard, {Src(kTemp, 0, "xxxx")}, false, true);
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    for (uint32_t x = 0; x < kSide; ++x) {
        EXPECT_EQ(Pixel(x, 0), 0u) << x;
        EXPECT_EQ(Pixel(x, 1), x < 4 ? 0xFFFF0000u : 0xFF00FF00u) << x;
    }
}

TEST_F(Bytecode, DerivativesReadTheNeighboursOfTheQuad) {
    // d(u)/dx = 1/8 across the target, d(v)/dy = 1/8 down it: written
    // scaled by 8 into red and green.
    CShaderAssembler a(true);
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.Temps(2);
    a.Op(kDerivX, {Dst(kTemp, 0, "x"), Src(kInput, 2, "xxxx")});
    a.Op(kDerivY, {Dst(kTemp, 0, "y"), Src(kInput, 2, "yyyy")});
    // 1/8 per pixel times 8 is exactly 1, so both channels read 255. A missing neighbour, or a
    // difference taken over two pixels, would change that.
    a.Op(kMul, {Dst(kOutput, 0, "xy"), Src(kTemp, 0), Imm(8, 8, 0, 0)});
    a.Op(kMov, {Dst(kOutput, 0, "zw"), Imm(0, 0, 0, 1)});
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFF00u);
    // A pixel in the right-hand column of its quad, where (0, 0) is in the left-hand one; both
    // must get the same difference.
    EXPECT_EQ(Pixel(5, 6), 0xFFFFFF00u);
}

TEST_F(Bytecode, IntegerPairsNumberedPastSampleReadTheirSecondSource) {
    // ushr, xor and utof number above the sample instructions; the first
    // two must shift and mix by their own second operand, not by the one
    // the instruction before them read (0 here).
    auto bits = [](uint32_t v) { return std::bit_cast<float>(v); };
    CShaderAssembler a(true);
    a.Input({"SV_Position", 0, 0, 0xF, 1});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.Temps(2);
    a.Op(kAdd, {Dst(kTemp, 1, "x"), Imm(0, 0, 0, 0), Imm(0, 0, 0, 0)});
    // With a second source of 0 the shift would leave 0x8000, which saturates to FF in red, and
    // the xor would leave 0x0F in green. The right results 0x80 and 0x7F differ from both.
    a.Op(85, {Dst(kTemp, 0, "x"), Imm(bits(0x8000), 0, 0, 0), Imm(bits(8), 0, 0, 0)});       // ushr: 0x80
    a.Op(87, {Dst(kTemp, 0, "y"), Imm(bits(0x0F), bits(0x0F), 0, 0), Imm(bits(0x70), bits(0x70), 0, 0)}); // xor: 0x7F
    a.Op(86, {Dst(kTemp, 0, "xy"), Src(kTemp, 0)}); // utof
    // utof gives 128 and 127; dividing by 255 makes the target store these same numbers, 0x80 and
    // 0x7F.
    a.Op(kMul, {Dst(kOutput, 0, "xy"), Src(kTemp, 0), Imm(1.0f / 255.0f, 1.0f / 255.0f, 0, 0)});
    a.Op(kMov, {Dst(kOutput, 0, "zw"), Imm(0, 0, 0, 1)});
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF807F00u);
    EXPECT_EQ(Pixel(kSide - 1, kSide - 1), 0xFF807F00u);
}

TEST_F(Bytecode, LoopsEndEvenWithoutABreak) {
    // A loop that never leaves runs to the instruction budget; the draw
    // finishes and keeps what was written before it.
    CShaderAssembler a(true);
    a.Output({"SV_Target", 0, 0, 0xF});
    a.Temps(1);
    // The colour is written before the loop, since nothing after an endless loop can be counted on
    // to run.
    a.Op(kMov, {Dst(kOutput, 0), Imm(0, 0, 1, 1)});
    a.Op(kMov, {Dst(kTemp, 0), Imm(0, 0, 0, 0)});
    a.Op(kLoop, {});
    a.Op(kAdd, {Dst(kTemp, 0, "x"), Src(kTemp, 0, "xxxx"), Imm(1, 1, 1, 1)});
    a.Op(kEndLoop, {});
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);

    // A counted loop with breakc sums to its count.
    CShaderAssembler b(true);
    b.Output({"SV_Target", 0, 0, 0xF});
    b.Temps(2);
    b.Op(kMov, {Dst(kTemp, 0), Imm(0, 0, 0, 0)});
    b.Op(kLoop, {});
    // The sum grows by 0.125 and reaches 0.75 after six rounds. Both numbers are exact in binary,
    // so the comparison does not depend on rounding, and 0.75 x 255 = 191.25 is stored as 0xBF.
    b.Op(kGe, {Dst(kTemp, 1, "x"), Src(kTemp, 0, "xxxx"), Imm(0.75f, 0, 0, 0)});
    b.Op(kBreakC, {Src(kTemp, 1, "xxxx")}, false, true);
    b.Op(kAdd, {Dst(kTemp, 0, "x"), Src(kTemp, 0, "xxxx"), Imm(0.125f, 0, 0, 0)});
    b.Op(kEndLoop, {});
    b.Op(kMov, {Dst(kOutput, 0), Src(kTemp, 0, "xxxx")});
    UsePixelShader(b.Finish());
    DrawQuad(0, 0, 0, 0);
    EXPECT_EQ(Pixel(2, 2), 0xBFBFBFBFu);
}

// The quads a compiled pixel shader is run on cover exactly the pixels the
// general per-pixel path covers, with the same interpolated colours: random
// triangles (both windings, edges through pixel centres among them) drawn
// through the compiled colour shader and through the built-in one.
TEST_F(Bytecode, QuadsCoverAndColourWhatThePixelPathDoes) {
    // A fixed seed makes a failing trial number enough to find the same triangle again.
    std::mt19937 rng(5);
    // Coordinates run past the clip edges at -1 and 1, so many triangles are cut by the border of
    // the target.
    auto coordinate = [&] {
        const float v = std::uniform_real_distribution<float>(-1.3f, 1.3f)(rng);
        // A pixel is 1/4 wide in clip space, so multiples of 1/8 fall exactly on pixel edges and
        // centres, where the rule for shared edges decides coverage.
        return rng() % 3 == 0 ? std::round(v * 8.0f) / 8.0f : v; // often on pixel edges and centres
    };
    std::shared_ptr<CGfxVertexShader> builtinVs;
    std::shared_ptr<CGfxPixelShader> builtinPs;
    ASSERT_EQ(device->CreateVertexShader(GfxBuiltinShader::ColourC, &builtinVs), GFX_OK);
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &builtinPs), GFX_OK);
    // Three 4 x 4 matrices in a row; the step of 5 walks down the diagonal of each. The built-in
    // vertex shader gets its matrices from this buffer, and with identities its positions equal
    // those of the pass-through shader.
    float identity[48] = {};
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 4; ++i)
            identity[m * 16 + i * 5] = 1.0f;
    GfxBufferDesc cd;
    cd.byteWidth = sizeof identity;
    cd.bindFlags = GFX_BIND_CONSTANT_BUFFER;
    GfxSubresourceData cinit{identity, 0};
    std::shared_ptr<CGfxBuffer> matrices;
    ASSERT_EQ(device->CreateBuffer(cd, &cinit, &matrices), GFX_OK);
    context->VSSetConstantBuffer(0, matrices);
    // Keeps the built-in shader off the span kernels, so that the reference picture comes from the
    // general per-pixel path.
    context->SetSpanKernels(false);
    const std::vector<uint8_t> colourPs = ColourPixelShader(), passVs = PassThroughVertexShader();
    const float black[4] = {0, 0, 0, 0};
    for (int trial = 0; trial < 200; ++trial) {
        BcVertex tri[3];
        for (BcVertex& v : tri)
            v = {coordinate(), coordinate(), 0.0f, static_cast<uint32_t>(rng()), 0.0f, 0.0f};
        GfxBufferDesc desc;
        desc.byteWidth = sizeof tri;
        desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
        GfxSubresourceData init{tri, 0};
        std::shared_ptr<CGfxBuffer> buffer;
        ASSERT_EQ(device->CreateBuffer(desc, &init, &buffer), GFX_OK);
        context->IASetVertexBuffer(buffer, sizeof(BcVertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleList);
        std::vector<uint32_t> pictures[2];
        for (int compiled = 0; compiled < 2; ++compiled) {
            if (compiled) {
                UseVertexShader(passVs);
                UsePixelShader(colourPs);
            } else {
                context->VSSetShader(builtinVs);
                context->PSSetShader(builtinPs);
            }
            // Both pictures start from the same cleared target; without this, the second would
            // hold the first one's pixels wherever it failed to draw.
            context->ClearRenderTargetView(view.get(), black);
            context->Draw(3, 0);
            for (uint32_t y = 0; y < kSide; ++y)
                for (uint32_t x = 0; x < kSide; ++x)
                    pictures[compiled].push_back(Pixel(x, y));
        }
        // Whole pictures are compared, so a pixel drawn by one path alone counts as a difference
        // just like a wrong colour.
        ASSERT_EQ(pictures[1], pictures[0]) << "trial " << trial;
    }
    context->SetSpanKernels(true);
}

// ---- random shaders ----

// Random programs over temporaries, the colour and texture coordinate, a
// constant buffer and immediates (special values and any bits among them),
// with random write masks, swizzles, modifiers and saturation, straight or
// with branches, discards and derivatives. Float results go to r0 and r1,
// integer ones to r2 and r3: which of two NaNs an operation passes on is
// not something the language fixes, so no integer instruction reads a
// float result's bits (conversions and comparisons do not depend on them).
struct RandomShader {
    // One stream gives the program and afterwards the inputs it is run on, so a seed identifies
    // the whole case. Adding or removing a draw anywhere changes what every later draw yields.
    std::mt19937 rng;
    explicit RandomShader(uint32_t seed) : rng(seed) {}
    // n must not be 0. The result lies in 0 to n - 1.
    uint32_t Int(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    // True once in inN draws on average: Coin() is an even chance, Coin(12) one in twelve.
    bool Coin(uint32_t inN = 2) { return Int(inN) == 0; }
    // A third of the values come from the table, a sixth are arbitrary bits and the other half are
    // ordinary numbers from -4 to 4. The table holds both zeros, a denormal, values close to the
    // largest float, the infinities and a NaN.
    float Special() {
        static const float kValues[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 2.0f, 1e-40f, -3.0e38f, 3.4e38f,
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN()};
        if (Coin(3)) return kValues[Int(sizeof kValues / sizeof kValues[0])];
        if (Coin(4)) return std::bit_cast<float>(static_cast<uint32_t>(rng())); // any bits, integers too
        return std::uniform_real_distribution<float>(-4.0f, 4.0f)(rng);
    }
    std::string Mask() {
        // The full mask is listed twice and so comes up two times in eleven.
        static const char* kMasks[] = {"x", "y", "z", "w", "xy", "xz", "yw", "xyz", "yzw", "xyzw", "xyzw"};
        return kMasks[Int(sizeof kMasks / sizeof kMasks[0])];
    }
    std::string Swizzle() {
        std::string s;
        for (int k = 0; k < 4; ++k)
            s += "xyzw"[Int(4)];
        return s;
    }
    // A source of the float (r0, r1) or integer (r2, r3) temporaries, or an
    // input, constant or immediate.
    Tokens Source(bool floats) {
        const std::string swizzle = Swizzle();
        Tokens t;
        // Temporaries take two of the five numbers, so that later instructions often use earlier
        // results.
        switch (Int(5)) {
        // The float pair starts at r0 and the integer pair at r2, which keeps the two kinds apart
        // as described above.
        case 0: case 1: t = Src(kTemp, (floats ? 0 : 2) + Int(2), swizzle.c_str()); break;
        // Gives v1 or v2, the colour and the texture coordinate that Make declares.
        case 2: t = Src(kInput, 1 + Int(2), swizzle.c_str()); break;
        // The index 0 to 3 must stay within the four registers that Make declares for cb0, or the
        // reader would refuse the program.
        case 3: t = Cb(0, Int(4), swizzle.c_str()); break;
        default: { // drawn in order: the compiler chooses the order of a call's arguments
            const float x = Special(), y = Special(), z = Special(), w = Special();
            t = Imm(x, y, z, w);
            break;
        }
        }
        // Negated, absolute, or both (one modifier token with both bits).
        switch (Int(8)) {
        case 0: case 1: return Neg(t);
        case 2: return Abs(t);
        case 3: {
            Tokens both = Neg(t);
            // Neg has put its modifier token at index 1 with the value 1 in the field at bit 6;
            // adding 2 there gives 3, negation of the absolute value. This relies on Neg returning
            // that second token.
            both[1] |= 2u << 6;
            return both;
        }
        default: return t;
        }
    }
    Tokens Dest(bool floats) {
        // Drawn in a statement of its own, so that the mask comes before the register number
        // whatever order the compiler evaluates arguments in.
        const std::string mask = Mask();
        return Dst(kTemp, (floats ? 0 : 2) + Int(2), mask.c_str());
    }
    // The kind of result decides the register pair: Dest(true) for floats, Dest(false) for
    // integers and comparison masks. The operands stand in a braced list, which C++ evaluates from
    // left to right, so their draws keep a fixed order.
    void Instruction(CShaderAssembler& a) {
        // Drawn for every instruction, but passed on just where the result is a float; saturating
        // an integer result would have no meaning.
        const bool sat = Coin(4);
        switch (Int(10)) {
        case 0: { // one float source, float result
            static const uint32_t kOps[] = {54, 75, 68, 26, 25, 47, 64, 65, 66, 67, 11, 12};
            a.Op(kOps[Int(sizeof kOps / 4)], {Dest(true), Source(true)}, sat);
            break;
        }
        case 1: case 2: { // two float sources, float result
            // Entries 0 and 56 appear twice, so each of them is drawn two times in ten.
            static const uint32_t kOps[] = {0, 14, 15, 16, 17, 51, 52, 56, 56, 0};
            a.Op(kOps[Int(sizeof kOps / 4)], {Dest(true), Source(true), Source(true)}, sat);
            break;
        }
        case 3: // mad, and movc choosing between floats by an integer
            if (Coin())
                a.Op(50, {Dest(true), Source(true), Source(true), Source(true)}, sat);
            else
                a.Op(55, {Dest(true), Source(false), Source(true), Source(true)}, sat);
            break;
        case 4: // conversions both ways, and sine and cosine
            if (Coin(3))
                a.Op(77, {Dest(true), Dest(true), Source(true)});
            else if (Coin())
                a.Op(Coin() ? 43 : 86, {Dest(true), Source(false)}, sat);
            else
                a.Op(Coin() ? 27 : 28, {Dest(false), Source(true)});
            break;
        // A comparison yields all ones or zero, whatever bits a NaN operand has, so its result may
        // go to the integer pair.
        case 5: { // float comparisons: integer masks
            static const uint32_t kOps[] = {24, 29, 49, 57};
            a.Op(kOps[Int(4)], {Dest(false), Source(true), Source(true)});
            break;
        }
        case 6: { // one integer source
            static const uint32_t kOps[] = {40, 59};
            a.Op(kOps[Int(2)], {Dest(false), Source(false)});
            break;
        }
        case 7: // imad
            a.Op(35, {Dest(false), Source(false), Source(false), Source(false)});
            break;
        default: { // two integer sources
            static const uint32_t kOps[] = {1, 30, 32, 33, 34, 36, 37, 39, 41, 42, 60, 79, 80, 83, 84, 85, 87};
            a.Op(kOps[Int(sizeof kOps / 4)], {Dest(false), Source(false), Source(false)});
            break;
        }
        }
    }
    std::vector<uint8_t> Make(bool branches) {
        CShaderAssembler a(true);
        a.Input({"COLOR", 0, 1, 0xF});
        a.Input({"TEXCOORD", 0, 2, 0x3});
        a.Output({"SV_Target", 0, 0, 0xF});
        a.ConstantBuffer(0, 4);
        // Covers r0 to r3, the registers that Source and Dest choose from.
        a.Temps(4);
        std::vector<bool> open; // the if blocks open, and whether each is in its else part
        // From 6 to 25 steps. An opened, switched or closed block counts as a step too.
        const int count = 6 + static_cast<int>(Int(20));
        for (int i = 0; i < count; ++i) {
            // Blocks nest at most two deep. With branches false the condition stops before Coin
            // draws, so straight programs use up no numbers here.
            if (branches && open.size() < 2 && Coin(6)) {
                a.Op(kIf, {Source(Coin())}, false, Coin());
                open.push_back(false);
            } else if (!open.empty() && Coin(5)) {
                // An else is possible once per block; when the block is already in its else part,
                // the only step left is to close it.
                if (!open.back() && Coin()) {
                    a.Op(kElse, {});
                    open.back() = true;
                } else {
                    a.Op(kEndIf, {});
                    open.pop_back();
                }
            } else if (branches && Coin(12)) {
                a.Op(kDiscard, {Source(Coin())}, false, Coin());
            } else {
                Instruction(a);
            }
        }
        // Blocks still open are closed here, since a program with unclosed control flow is
        // refused.
        for (; !open.empty(); open.pop_back())
            a.Op(kEndIf, {});
        // Any of the four temporaries may become the output, the integer ones as raw bits. This
        // makes results from both register pairs visible to the comparison.
        a.Op(kMov, {Dst(kOutput, 0), Src(kTemp, Int(4), Swizzle().c_str())}, Coin(3));
        return a.Finish();
    }
};

// Equal bits, or two NaNs.
bool SameValue(float a, float b) {
    // Comparing bits tells 0 from -0, which == would not; a value unequal to itself is a NaN, and
    // two of those count as equal whatever their bits.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (a != a && b != b);
}

// The interpreter as it runs (four lanes at once, components nothing reads
// left out) gives the values of its lane-by-lane forms running the whole
// program, on random programs and random inputs.
TEST(BytecodeRandom, FastFormsAgreeWithTheLaneByLaneFormsOnRandomShaders) {
    int straight = 0;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        RandomShader r(seed);
        // Every third seed, 333 of the 1000, may contain branches and discards; the other 667 have
        // neither.
        const std::vector<uint8_t> blob = r.Make(seed % 3 == 0);
        GfxBytecodeProgram fast;
        std::string error;
        ASSERT_TRUE(Gfx_ReadShaderBytecode(blob.data(), blob.size(), GfxShaderStage::Pixel, fast, error))
            << "seed " << seed << ": " << error;
        straight += fast.straight;
        // A copy of the program that was read, resolved again with false, so that the slow machine
        // runs the whole program, including components nothing reads.
        GfxBytecodeProgram slow = fast;
        Gfx_ResolveBytecode(slow, false);
        CGfxBcMachine a(fast);
        // Scalar forms are forced just while the second machine is built, and the setting is put
        // back at once. The first machine must be built before this, or both would use the same
        // forms and the comparison would show nothing.
        Gfx_ForceKernelIsa(GfxKernelIsa::Scalar);
        CGfxBcMachine b(slow);
        Gfx_ForceKernelIsa(GfxKernelIsa::Auto);
        a.LinkPixelInputs(nullptr);
        b.LinkPixelInputs(nullptr);
        // Sixteen floats fill the four registers of cb0 exactly.
        float cb[16];
        for (float& f : cb)
            f = r.Special();
        GfxBcConstants constants;
        constants.bytes[0] = reinterpret_cast<const uint8_t*>(cb);
        constants.size[0] = sizeof cb;
        GfxTextureUnit units[kGfxTextureUnits];
        // The same two machines run three quads in a row, so values left over from one quad that
        // change the next would show up as well.
        for (int quad = 0; quad < 3; ++quad) {
            float varyings[4][kGfxVaryings], position[4][4], fromFast[4][4], fromSlow[4][4];
            for (auto& lane : varyings)
                for (float& f : lane)
                    f = r.Special();
            for (auto& lane : position)
                for (float& f : lane)
                    f = r.Special();
            const unsigned keptFast = a.RunQuad(varyings, position, constants, units, fromFast);
            const unsigned keptSlow = b.RunQuad(varyings, position, constants, units, fromSlow);
            // The lanes that survive the discards are compared before the colours. The loops below
            // then check all four lanes, discarded ones included.
            ASSERT_EQ(keptFast, keptSlow) << "seed " << seed;
            for (int lane = 0; lane < 4; ++lane)
                for (int k = 0; k < 4; ++k)
                    ASSERT_TRUE(SameValue(fromFast[lane][k], fromSlow[lane][k]))
                        << "seed " << seed << " quad " << quad << " lane " << lane << " component " << k << ": "
                        << std::hex << std::bit_cast<uint32_t>(fromFast[lane][k]) << " against "
                        << std::bit_cast<uint32_t>(fromSlow[lane][k]);
        }
    }
    // Guards the test itself: if a change made every program straight, or hardly any, one of the
    // two ways of running would go untested while the values still agreed.
    EXPECT_GT(straight, 500); // both runs of the interpreter were taken
    EXPECT_LT(straight, 1000);
}

// A texture sampled at input components and multiplied by input
// components runs without the interpreter, with the lane-by-lane forms'
// values: the plain textured shader, swapped operands and swizzles, the
// pixel position as coordinates, a factor linked to nothing, a partial
// mask; the texel weighed into one sum by immediates first (the grey
// shader, a partial sample, operands swapped, later products overwriting
// earlier ones); shapes it must not take (saturated, a further step, the
// sum written over the texel or read where it was not written) agree too.
TEST_F(Bytecode, SampleTimesInputsAgreesWithTheInterpreter) {
    // Wraps the instructions of a case in the same declarations, so the cases differ in their
    // instructions alone. Register 0 is the position, 1 the colour, 2 and 3 the coordinates.
    auto shader = [](auto body) {
        CShaderAssembler a(true);
        a.Input({"SV_Position", 0, 0, 0xF, 1});
        a.Input({"COLOR", 0, 1, 0xF});
        a.Input({"TEXCOORD", 0, 2, 0x3});
        a.Input({"TEXCOORD", 1, 3, 0xF}); // the built-in vertex programs pass no second set
        a.Output({"SV_Target", 0, 0, 0xF});
        a.Texture2D(0);
        a.Sampler(0);
        a.Temps(2);
        body(a);
        return a.Finish();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> blob;
        // Whether the direct form is expected to take this shader. It is checked beside the
        // values, since a shader that quietly fell back to the interpreter would agree as well.
        bool direct;
    };
    const Case cases[] = {
        {"plain", SamplePixelShader(), true},
        {"swapped", shader([](CShaderAssembler& a) {
             a.Op(kSample, {Dst(kTemp, 1), Src(kInput, 2, "yxxx"), Tex(0), Smp(0)});
             a.Op(kMul, {Dst(kOutput, 0), Src(kInput, 1, "wzyx"), Src(kTemp, 1, "zzxw")});
         }), true},
        {"position", shader([](CShaderAssembler& a) {
             // Samples x and w alone, and the product reads just these two. The output's x and z
             // are never written, and both machines must agree on them too.
             a.Op(kSample, {Dst(kTemp, 0, "xw"), Src(kInput, 0, "xyxx"), Tex(0), Smp(0)});
             a.Op(kMul, {Dst(kOutput, 0, "yw"), Src(kTemp, 0, "xxxw"), Src(kInput, 1)});
         }), true},
        {"unlinked", shader([](CShaderAssembler& a) {
             a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             a.Op(kMul, {Dst(kOutput, 0), Src(kTemp, 0), Src(kInput, 3)});
         }), true},
        {"saturated", shader([](CShaderAssembler& a) {
             a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             // The true saturates the product. It is the one difference from the plain shape, and
             // enough to leave the direct form.
             a.Op(kMul, {Dst(kOutput, 0), Src(kTemp, 0), Src(kInput, 1)}, true);
         }), false},
        {"glow", GlowPixelShader(), false},
        {"grey", TimeStopPixelShader(), true},
        {"weighed", shader([](CShaderAssembler& a) {
             a.Op(kSample, {Dst(kTemp, 0, "xyw"), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             // The sum is -0.5 w + 2 y + 0.25 x + 0.001 x of the texel, written to both y and z.
             // The swizzle avoids z, which the sample did not write.
             a.Op(kDp4, {Dst(kTemp, 1, "yz"), Imm(-0.5f, 2.0f, 0.25f, 1e-3f), Src(kTemp, 0, "wyxx")});
             a.Op(kMul, {Dst(kOutput, 0, "xz"), Src(kInput, 1), Src(kTemp, 1, "zzyy")});
             // Writes z again after the product above, so the final z comes from this line. A
             // direct form that applied the products in another order would give the wrong blue.
             a.Op(kMul, {Dst(kOutput, 0, "zw"), Src(kTemp, 0, "xxxw"), Src(kInput, 0)});
         }), true},
        {"weighed into the texel", shader([](CShaderAssembler& a) {
             a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             // The sum replaces the texel's red, so the product reads a mixture of sum and texel.
             a.Op(kDp3, {Dst(kTemp, 0, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});
             a.Op(kMul, {Dst(kOutput, 0), Src(kTemp, 0), Src(kInput, 1)});
         }), false},
        {"sum never written", shader([](CShaderAssembler& a) {
             a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});
             a.Op(kDp3, {Dst(kTemp, 1, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});
             // Reads y of r1, though the weighing wrote just x.
             a.Op(kMul, {Dst(kOutput, 0), Src(kTemp, 1, "xyxx"), Src(kInput, 1)});
         }), false},
        {"red", RedPixelShader(), false},
    };
    const uint32_t texels[9] = {0xFF0000FFu, 0x8000FF00u, 0x00FF0000u, 0xFFFFFFFFu, 0x12345678u,
                                0x9ABCDEF0u, 0x00000000u, 0x7F7F7F7Fu, 0xFF00FF00u};
    GfxTexture2DDesc d;
    d.width = d.height = 3;
    d.format = GfxFormat::R8G8B8A8_UNorm;
    d.bindFlags = GFX_BIND_SHADER_RESOURCE;
    // The pitch is 12 bytes, three texels of 4 bytes. A side of 3 keeps the texel borders off
    // simple binary fractions.
    GfxSubresourceData init{texels, 12};
    std::shared_ptr<CGfxTexture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(d, &init, &texture), GFX_OK);
    std::mt19937 rng(54);
    // Goes well outside 0 to 1, so the sampler's handling of coordinates beyond the texture is
    // compared too.
    std::uniform_real_distribution<float> spread(-1.5f, 2.5f);
    const float kSpecial[] = {0.0f, -0.0f, 1.0f, 0.5f, 1e-40f, 3.4e38f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (const Case& c : cases)
        for (const GfxFilter filter : {GfxFilter::Point, GfxFilter::Linear}) {
            GfxBytecodeProgram program;
            std::string error;
            ASSERT_TRUE(Gfx_ReadShaderBytecode(c.blob.data(), c.blob.size(), GfxShaderStage::Pixel, program, error))
                << c.name << ": " << error;
            CGfxBcMachine direct(program);
            // As above, the forced setting covers the construction of the reference alone; a
            // machine built with scalar forms does not take the direct path, which is checked
            // below.
            Gfx_ForceKernelIsa(GfxKernelIsa::Scalar);
            CGfxBcMachine reference(program);
            Gfx_ForceKernelIsa(GfxKernelIsa::Auto);
            EXPECT_EQ(direct.SamplesTimesInputs(), c.direct) << c.name;
            EXPECT_FALSE(reference.SamplesTimesInputs());
            direct.LinkPixelInputs(nullptr);
            reference.LinkPixelInputs(nullptr);
            GfxTextureUnit units[kGfxTextureUnits];
            // A plain pointer: the shared pointer above must outlive the runs, as it does by
            // standing outside the loops.
            units[0].texture = texture.get();
            units[0].sampler.filter = filter;
            GfxBcConstants constants;
            for (int quad = 0; quad < 40; ++quad) {
                float varyings[4][kGfxVaryings], position[4][4], fromDirect[4][4], fromReference[4][4];
                // Quads 7, 15, 23, 31 and 39 take all their varyings from the special values, so
                // infinities and NaNs arrive as coordinates and factors. The remainder of 8
                // matches the size of the table.
                for (auto& lane : varyings)
                    for (float& f : lane)
                        f = quad % 8 == 7 ? kSpecial[rng() % 8] : spread(rng);
                for (auto& lane : position)
                    for (float& f : lane)
                        f = spread(rng);
                ASSERT_EQ(direct.RunQuad(varyings, position, constants, units, fromDirect),
                          reference.RunQuad(varyings, position, constants, units, fromReference));
                for (int lane = 0; lane < 4; ++lane)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_TRUE(SameValue(fromDirect[lane][k], fromReference[lane][k]))
                            << c.name << " quad " << quad << " lane " << lane << " component " << k << ": "
                            << fromDirect[lane][k] << " against " << fromReference[lane][k];
            }
        }
}

// The vertex flag picks the creation call the blob is handed to, which need not be the stage it
// was built for: the wrong-stage case gives a pixel shader to the vertex call.
struct BadBlob {
    const char* name;
    std::vector<uint8_t> blob;
    bool vertex;
    const char* message;
};

// Takes a plain function pointer, so a lambda passed as body cannot capture anything. No
// temporaries are declared here; a body that needs some must declare them itself.
std::vector<uint8_t> PixelWith(void (*body)(CShaderAssembler&)) {
    CShaderAssembler a(true);
    a.Output({"SV_Target", 0, 0, 0xF});
    body(a);
    return a.Finish();
}

TEST_F(Bytecode, DamagedAndUnsupportedBlobsAreRefusedWithTheReason) {
    std::vector<uint8_t> grey = GreyPixelShader();
    // Twelve bytes are cut off while the size in the header still names the full length.
    std::vector<uint8_t> truncated(grey.begin(), grey.end() - 12);
    std::vector<uint8_t> badChunk = grey;
    const uint32_t far = 0x7FFFFFFF;
    // Byte 32 follows the signature, checksum, version, size and chunk count of the container, and
    // so holds the offset of the first chunk.
    std::memcpy(&badChunk[32], &far, 4);
    // The checksum is made to fit the changed bytes; otherwise the blob would be refused for its
    // checksum and the chunk bounds would never be looked at.
    Seal(badChunk);
    // One byte of the program changed and the checksum left as it was.
    std::vector<uint8_t> changed = grey;
    changed[changed.size() - 5] ^= 1;
    std::vector<uint8_t> notBlob = {'N', 'O', 'P', 'E'};
    // Padded to 64 bytes so that the blob is longer than a header and is refused for its first
    // four bytes, not for being too short.
    notBlob.resize(64);
    const BadBlob cases[] = {
        {"not a blob", notBlob, false, "blob is not a compiled shader"},
        {"truncated", truncated, false, "blob size does not match its header"},
        {"chunk outside", badChunk, false, "chunk lies outside the blob"},
        {"one byte changed", changed, false, "blob's checksum does not match its contents"},
        {"wrong stage", grey, true, "blob is a pixel shader, not a vertex shader"},
        {"unknown instruction", PixelWith([](CShaderAssembler& a) { a.Op(112, {Dst(kOutput, 0)}); }), false,
         "instruction 112 is not one the device knows"},
        {"undeclared temp", PixelWith([](CShaderAssembler& a) {
             // Declares r0 alone, which makes r1 the first register past the end. The constant
             // buffer case works the same way: two registers are cb0[0] and cb0[1], and cb0[2] is
             // read.
             a.Temps(1);
             a.Op(kMov, {Dst(kTemp, 1), Imm(0, 0, 0, 0)});
         }),
         false, "temporary register r1 is not declared"},
        {"constant outside buffer", PixelWith([](CShaderAssembler& a) {
             a.ConstantBuffer(0, 2);
             a.Op(kMov, {Dst(kOutput, 0), Cb(0, 2)});
         }),
         false, "cb0[2] lies outside the declared buffer"},
        {"temporary indexed by a register", PixelWith([](CShaderAssembler& a) {
             a.Temps(2);
             a.Op(kMov, {Dst(kOutput, 0), SrcRel(kTemp, 0, 1, 'x')});
         }),
         false, "temporary registers cannot be indexed by a register"},
        {"texture slot", PixelWith([](CShaderAssembler& a) { a.Texture2D(128); }), false,
         "texture or buffer slot is out of range"},
        {"open if", PixelWith([](CShaderAssembler& a) { a.Op(kIf, {Imm(0, 0, 0, 0)}); }), false,
         "control flow is not closed"},
        {"break outside loop", PixelWith([](CShaderAssembler& a) { a.Op(kBreak, {}); }), false,
         "break or continue outside a loop"},
        {"length past end", PixelWith([](CShaderAssembler& a) { a.Raw({54u | (100u << 24)}); }), false,
         "instruction length does not fit the program"},
        {"vertex without position", [] {
             CShaderAssembler a(false);
             a.Output({"COLOR", 0, 0, 0xF});
             return a.Finish();
         }(),
         true, "vertex shader writes no position"},
    };
    for (const BadBlob& c : cases) {
        std::string error;
        GfxResult hr;
        if (c.vertex) {
            std::shared_ptr<CGfxVertexShader> vs;
            hr = device->CreateVertexShader(c.blob.data(), c.blob.size(), &vs, &error);
            EXPECT_EQ(vs, nullptr) << c.name;
        } else {
            std::shared_ptr<CGfxPixelShader> ps;
            hr = device->CreatePixelShader(c.blob.data(), c.blob.size(), &ps, &error);
            EXPECT_EQ(ps, nullptr) << c.name;
        }
        EXPECT_EQ(hr, GFX_E_INVALIDARG) << c.name;
        // The full text is compared, so rewording a message in the reader means changing it here
        // as well.
        EXPECT_EQ(error, c.message) << c.name;
    }
}

// A feature-flags chunk's payload.
std::vector<uint8_t> FeatureFlags(uint64_t bits) {
    // The payload is one 64-bit word of flag bits, copied in the machine's own byte order.
    std::vector<uint8_t> chunk(8);
    std::memcpy(chunk.data(), &bits, 8);
    return chunk;
}

// What the device would still refuse is refused with a message naming what
// is missing: another stage, a shader model or feature above the device's
// feature level, interfaces and debugging instructions the runner never
// makes use of, registers past the level's limits.
TEST(BytecodeRefusals, NameWhatTheDeviceLacks) {
    using Body = void (*)(CShaderAssembler&);
    // The body runs after the declarations and before Finish, so it can add instructions, raise
    // the model, change the program type or append a chunk.
    auto pixel = [](Body body) {
        CShaderAssembler a(true);
        a.Input({"COLOR", 0, 1, 0xF});
        a.Output({"SV_Target", 0, 0, 0xF});
        body(a);
        return a.Finish();
    };
    auto vertex = [](Body body) {
        CShaderAssembler a(false);
        a.Input({"POSITION", 0, 0, 0x7});
        a.Output({"SV_Position", 0, 0, 0xF, kSvPosition});
        // The position is written before the body runs, so that no vertex case is refused for
        // lacking one.
        a.Op(kMov, {Dst(kOutput, 0), Src(kInput, 0)});
        body(a);
        return a.Finish();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> blob;
        bool vertex;
        GfxFeatureLevel level;
        // With a null message the shader must be created and the error text stay empty. Such cases
        // stand beside a refused one to show that the limit is not drawn too tightly.
        const char* message; // null: made
    };
    using L = GfxFeatureLevel;
    const Case cases[] = {
        {"geometry", pixel([](CShaderAssembler& a) { a.ProgramType(2); }), false, L::Level_11_1,
         "blob is a geometry shader, not a pixel shader"},
        {"compute", pixel([](CShaderAssembler& a) { a.ProgramType(5); }), true, L::Level_11_1,
         "blob is a compute shader, not a vertex shader"},
        {"5.0 at 10.1", pixel([](CShaderAssembler& a) { a.Model(5, 0); }), false, L::Level_10_1,
         "shader model 5.0 needs feature level 11.0 (the device has 10.1)"},
        {"4.1 at 10.0", pixel([](CShaderAssembler& a) { a.Model(4, 1); }), false, L::Level_10_0,
         "shader model 4.1 needs feature level 10.1 (the device has 10.0)"},
        {"4.0 at 9.3", pixel([](CShaderAssembler&) {}), false, L::Level_9_3,
         "shader model 4.0 without a level-9 program needs feature level 10.0 (the device has 9.3)"},
        {"4.0 with its level-9 program at 9.1", pixel([](CShaderAssembler& a) { a.Chunk("Aon9", {0, 0, 0, 0}); }),
         false, L::Level_9_1, nullptr},
        {"a view in the vertex stage at 11.0", vertex([](CShaderAssembler& a) {
             a.Model(5, 0);
             // The same body is used at 11.0 and at 11.1, so the feature level alone turns the
             // refusal into success.
             a.RawView(0);
         }), true, L::Level_11_0, "an unordered-access view in the vertex stage needs feature level 11.1 (the device has 11.0)"},
        {"a view in the vertex stage at 11.1", vertex([](CShaderAssembler& a) {
             a.Model(5, 0);
             a.RawView(0);
         }), true, L::Level_11_1, nullptr},
        {"u8 at 11.0", pixel([](CShaderAssembler& a) {
             a.Model(5, 0);
             // Eight slots are u0 to u7, so u8 is the first one beyond them.
             a.RawView(8);
         }), false, L::Level_11_0, "unordered-access view u8 lies beyond the device's 8 slots"},
        {"stencil reference", pixel([](CShaderAssembler& a) { a.Chunk("SFI0", FeatureFlags(0x200)); }), false, L::Level_11_1,
         "the shader needs stencil-reference output, which the device (feature level 11.1) does not give"},
        {"64 views at 11.0", pixel([](CShaderAssembler& a) { a.Chunk("SFI0", FeatureFlags(0x8)); }), false, L::Level_11_0,
         "the shader needs 64 unordered-access views, which the device (feature level 11.0) does not give"},
        {"interfaces", pixel([](CShaderAssembler& a) { a.Chunk("IFCE", {0, 0, 0, 0}); }), false, L::Level_11_1,
         "interfaces need class instances, which the runner never binds"},
        {"emit", vertex([](CShaderAssembler& a) { a.Op(19, {}); }), true, L::Level_11_1,
         "emit belongs to the geometry stage"},
        {"hull phase", pixel([](CShaderAssembler& a) {
             // The model is raised to 5.0 so that the stage, and not the shader model, is what
             // gets refused.
             a.Model(5, 0);
             a.Op(114, {});
         }), false, L::Level_11_1, "hs_control_point_phase belongs to the hull stage"},
        {"abort", pixel([](CShaderAssembler& a) {
             a.Model(5, 0);
             a.Op(207, {});
         }), false, L::Level_11_1, "abort needs a debuggable device, which the runner never creates"},
        {"derivative in the vertex stage", vertex([](CShaderAssembler& a) {
             // The temporary is declared, or the undeclared register could be reported instead of
             // the stage.
             a.Temps(1);
             a.Op(kDerivX, {Dst(kTemp, 0), Src(kInput, 0)});
         }), true, L::Level_11_1, "deriv_rtx is not allowed in the vertex stage"},
        {"gather4 of model 4.0", pixel([](CShaderAssembler& a) {
             // Texture and sampler are declared properly and the model is left at 4.0, which
             // leaves the model as the one thing wrong.
             a.Texture2D(0);
             a.Sampler(0);
             a.Op(kGather4, {Dst(kOutput, 0), Src(kInput, 1), Tex(0), Smp(0)});
         }), false, L::Level_11_1, "gather4 needs shader model 4.1"},
        {"o20 at 10.0", [] {
             CShaderAssembler a(false);
             a.Output({"SV_Position", 0, 0, 0xF, kSvPosition});
             // Sixteen registers are o0 to o15, so o20 is past the limit, while the position at o0
             // is in order.
             a.Output({"TEXCOORD", 0, 20, 0xF});
             return a.Finish();
         }(), true, L::Level_10_0, "vertex output o20 lies beyond the 16 registers of feature level 10.0"},
        {"a vertex shader writing the target array index", [] {
             CShaderAssembler a(false);
             a.Output({"SV_Position", 0, 0, 0xF, kSvPosition});
             a.Output({"SV_RenderTargetArrayIndex", 0, 1, 0x1, 4});
             return a.Finish();
         }(), true, L::Level_11_1,
         "a vertex shader writing the target array or viewport index needs feature level 11.3 (the device has 11.1)"},
        {"stencil reference output", [] {
             CShaderAssembler a(true);
             a.Output({"SV_StencilRef", 0, 1, 0x1, 69});
             return a.Finish();
         }(), false, L::Level_11_1, "the shader needs stencil-reference output, which the device does not give"},
        {"call of a missing label", pixel([](CShaderAssembler& a) { a.Op(kCall, {Label(3)}); }), false, L::Level_11_1,
         "call of label l3, which the program lacks"},
        {"instruction before the first case", pixel([](CShaderAssembler& a) {
             a.Op(kSwitch, {ImmU(0, 0, 0, 0)});
             // Stands between the switch and its first label, where no case could ever reach it.
             a.Op(kMov, {Dst(kOutput, 0), Src(kInput, 1)});
             a.Op(kDefault, {});
             a.Op(kEndSwitch, {});
         }), false, L::Level_11_1, "a switch has instructions before its first case"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<CGfxDevice> device;
        std::shared_ptr<CGfxContext> context;
        // A new device for each case, since the feature level is fixed when the device is created.
        ASSERT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &c.level, 1, &device, nullptr, &context), GFX_OK) << c.name;
        std::string error;
        GfxResult hr;
        if (c.vertex) {
            std::shared_ptr<CGfxVertexShader> vs;
            hr = device->CreateVertexShader(c.blob.data(), c.blob.size(), &vs, &error);
        } else {
            std::shared_ptr<CGfxPixelShader> ps;
            hr = device->CreatePixelShader(c.blob.data(), c.blob.size(), &ps, &error);
        }
        EXPECT_EQ(hr, c.message ? GFX_E_INVALIDARG : GFX_OK) << c.name;
        // The null message is turned into an empty string before the comparison, so a shader that
        // is accepted must leave no text behind.
        EXPECT_EQ(error, c.message ? c.message : "") << c.name;
    }
}

} // namespace
