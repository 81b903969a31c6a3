// Compiled shaders on the software device: the assembled pass-through,
// grey, tint and texture-sample shaders drawn and read back pixel by pixel;
// a compiled vertex shader feeding a built-in pixel shader; per-lane
// branches, discard and derivatives over 2 x 2 quads; integer instructions
// reading both their sources; a loop without end
// that still finishes; and damaged or unsupported blobs refused with the
// reason.
#include "Host/Graphics/GfxDevice.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

using namespace shaderasm;

namespace {

// With eight pixels to a side, one pixel step is exactly 1/8 of the texture range, and the target
// divides evenly into 2 x 2 quads.
constexpr uint32_t kSide = 8;

// The input layout in UseVertexShader names these offsets by number: position at 0, colour at 12,
// texture coordinates at 16. A change here must be made there too.
struct BcVertex {
    float x, y, z;
    uint32_t colour; // red in bits 0-7
    float u, v;
};

// Each test gets a fresh software device with an 8 x 8 target and the pass-through vertex shader
// bound. It then sets a pixel shader, draws one quad over the whole target and reads pixels back.
struct Bytecode : ::testing::Test {
    void SetUp() override {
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
        // The clear sets every pixel to 0, alpha included, so a pixel that was discarded or never
        // drawn reads as 0.
        context->ClearRenderTargetView(view.get(), black);
        GfxBlendDesc blend;
        std::shared_ptr<CGfxBlendState> state;
        ASSERT_EQ(device->CreateBlendState(blend, &state), GFX_OK);
        context->OMSetBlendState(state, black);
        GfxRasterizerDesc rs;
        // The two triangles of a strip are drawn whichever way they wind, so a test need not care
        // about facing.
        rs.cull = GfxCull::None;
        std::shared_ptr<CGfxRasterizerState> raster;
        ASSERT_EQ(device->CreateRasterizerState(rs, &raster), GFX_OK);
        context->RSSetState(raster);
        // This comes last because it needs the device and the context created above.
        UseVertexShader(PassThroughVertexShader());
    }
    void UseVertexShader(const std::vector<uint8_t>& blob) {
        std::shared_ptr<CGfxVertexShader> vs;
        std::string error;
        ASSERT_EQ(device->CreateVertexShader(blob.data(), blob.size(), &vs, &error), GFX_OK) << error;
        const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                          {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
                                          {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 16}};
        std::shared_ptr<CGfxInputLayout> il;
        // The layout is checked against the signature of the shader just created, so the shader
        // has to exist first.
        ASSERT_EQ(device->CreateInputLayout(layout, 3, vs->Signature(), &il), GFX_OK);
        context->VSSetShader(vs);
        context->IASetInputLayout(il);
    }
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
        // Constants go to slot 0, the one that a shader reads as cb0.
        context->PSSetConstantBuffer(0, buffer);
    }
    // The whole target, texture coordinates 0..1 left to right and top to
    // bottom, colours per corner.
    void DrawQuad(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
        // The order is top left, top right, bottom left, bottom right, as a strip needs: the first
        // three corners form one triangle and the last three the other.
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
    // Colours go in with red in the low byte but are read back with blue there, so the expected
    // values have red and blue swapped: 0xFF0000FF drawn as red reads as 0xFFFF0000.
    uint32_t Pixel(uint32_t x, uint32_t y) const { return target->ReadArgb(x, y); }

    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    std::shared_ptr<CGfxTexture2D> target;
    std::shared_ptr<CGfxRenderTargetView> view;
};

TEST_F(Bytecode, GreyShaderTakesTheLuminanceOfTheColour) {
    UsePixelShader(GreyPixelShader());
    // Red: 0.299 * 255 = 76.2; green: 0.587 * 255 = 149.7, alpha kept.
    DrawQuad(0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu);
    // 76.2 rounds to 76, which is 0x4C in all three colour channels.
    EXPECT_EQ(Pixel(3, 0), 0xFF4C4C4Cu);
    DrawQuad(0x8000FF00u, 0x8000FF00u, 0x8000FF00u, 0x8000FF00u);
    // 149.7 rounds to 150, or 0x96, and the half-transparent alpha passes through as 0x80.
    EXPECT_EQ(Pixel(3, kSide - 1), 0x80969696u);
    // Red on top fading to green below: the grey follows the blend.
    DrawQuad(0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u);
    const uint32_t top = Pixel(0, 0) & 0xFF, bottom = Pixel(0, kSide - 1) & 0xFF;
    EXPECT_GT(bottom, top);
    // Multiplying by 0x010101 copies the low byte into all three channels, so this checks that the
    // blended pixel is still a pure grey.
    EXPECT_EQ(Pixel(0, kSide - 1) & 0xFFFFFFu, bottom * 0x010101u);
}

TEST_F(Bytecode, TintMultipliesByTheUniformAndSaturates) {
    UsePixelShader(TintPixelShader());
    const float tint[4] = {0.25f, 2.0f, 0.0f, 1.0f};
    PixelConstants(tint, sizeof tint);
    DrawQuad(0xFFFF80FFu, 0xFFFF80FFu, 0xFFFF80FFu, 0xFFFF80FFu);
    // Red 255 * 0.25, green 128 * 2 saturated to 255, blue 0.
    EXPECT_EQ(Pixel(0, 0), 0xFF40FF00u);
    EXPECT_EQ(Pixel(kSide - 1, kSide - 1), 0xFF40FF00u);
}

TEST_F(Bytecode, SampleReadsTheBoundTextureAndSampler) {
    UsePixelShader(SamplePixelShader());
    const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}; // bytes R G B A
    GfxTexture2DDesc d;
    d.width = d.height = 2;
    d.format = GfxFormat::R8G8B8A8_UNorm;
    d.bindFlags = GFX_BIND_SHADER_RESOURCE;
    // The pitch is 8 bytes: two texels of four bytes per row.
    GfxSubresourceData init{texels, 8};
    std::shared_ptr<CGfxTexture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(d, &init, &texture), GFX_OK);
    std::shared_ptr<CGfxShaderResourceView> srv;
    ASSERT_EQ(device->CreateShaderResourceView(texture, &srv), GFX_OK);
    GfxSamplerDesc sd;
    // Point filtering returns one texel unblended, so the results can be compared exactly.
    sd.filter = GfxFilter::Point;
    std::shared_ptr<CGfxSamplerState> sampler;
    ASSERT_EQ(device->CreateSamplerState(sd, &sampler), GFX_OK);
    context->PSSetShaderResource(0, srv);
    context->PSSetSampler(0, sampler);
    DrawQuad(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // The centre of pixel 1 is at 1.5 / 8 = 0.19 and that of pixel 6 at 6.5 / 8 = 0.81, so the
    // four pixels fall into the four different texels, red at the top left.
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(6, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 6), 0xFF0000FFu);
    EXPECT_EQ(Pixel(6, 6), 0xFFFFFFFFu);
    // Without a texture the sample reads transparent black.
    context->PSSetShaderResource(0, nullptr);
    DrawQuad(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // The same pixel was opaque white after the draw before, so 0 shows that the second draw
    // really wrote transparent black.
    EXPECT_EQ(Pixel(6, 6), 0u);
}

TEST_F(Bytecode, CompiledVertexShaderFeedsTheBuiltInPixelShader) {
    std::shared_ptr<CGfxPixelShader> ps;
    ASSERT_EQ(device->CreatePixelShader(GfxBuiltinShader::ColourC, &ps), GFX_OK);
    context->PSSetShader(ps);
    DrawQuad(0xFF112233u, 0xFF112233u, 0xFF112233u, 0xFF112233u);
    // The low byte, 0x33, is red going in and moves to bits 16-23 when read back.
    EXPECT_EQ(Pixel(4, 4), 0xFF332211u);
}

TEST_F(Bytecode, BranchesAndDiscardAreDecidedPerPixel) {
    // Left half red, right half green, and the top row discarded.
    CShaderAssembler a(true);
    // The entries are semantic name, semantic index, register and component mask; the last value
    // marks the input as the position the rasterizer supplies.
    a.Input({"SV_Position", 0, 0, 0xF, 1});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.Temps(1);
    // Pixel centres lie at halves: column 3 is at 3.5 and takes the first branch, column 4 at 4.5
    // takes the other. The comparison leaves its mask in r0.x for the branch.
    a.Op(kLt, {Dst(kTemp, 0, "x"), Src(kInput, 0, "xxxx"), Imm(4, 4, 4, 4)});
    // The final flag makes the test pass on a non-zero value; the discard and breakc instructions
    // in these tests use it in the same way.
    a.Op(kIf, {Src(kTemp, 0, "xxxx")}, false, true);
    a.Op(kMov, {Dst(kOutput, 0), Imm(1, 0, 0, 1)});
    a.Op(kElse, {});
    a.Op(kMov, {Dst(kOutput, 0), Imm(0, 1, 0, 1)});
    a.Op(kEndIf, {});
    // Only row 0, with its centre at 0.5, lies below 1. The temporary is free for reuse because
    // the branch has already been closed.
    a.Op(kLt, {Dst(kTemp, 0, "x"), Src(kInput, 0, "yyyy"), Imm(1, 1, 1, 1)});
    a.Op(kDiscard, {Src(kTemp, 0, "xxxx")}, false, true);
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    for (uint32_t x = 0; x < kSide; ++x) {
        // Discarded pixels keep the cleared value, even though the shader had already written a
        // colour for them.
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
    // A derivative is the difference between neighbouring pixels of a 2 x 2 quad, so the four
    // pixels have to run in step for it to be known.
    a.Op(kDerivX, {Dst(kTemp, 0, "x"), Src(kInput, 2, "xxxx")});
    a.Op(kDerivY, {Dst(kTemp, 0, "y"), Src(kInput, 2, "yyyy")});
    // Only x and y are written here; blue and alpha are filled in by the next instruction, or they
    // would be left unset.
    a.Op(kMul, {Dst(kOutput, 0, "xy"), Src(kTemp, 0), Imm(8, 8, 0, 0)});
    a.Op(kMov, {Dst(kOutput, 0, "zw"), Imm(0, 0, 0, 1)});
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFF00u);
    // The second pixel sits in an odd column and an even row, unlike the first, so both columns of
    // a quad are checked.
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
    // This leaves 0 as the last second operand read. A shift that used it would leave 0x8000
    // unshifted, and an xor would leave 0x0F unchanged.
    a.Op(kAdd, {Dst(kTemp, 1, "x"), Imm(0, 0, 0, 0), Imm(0, 0, 0, 0)});
    a.Op(85, {Dst(kTemp, 0, "x"), Imm(bits(0x8000), 0, 0, 0), Imm(bits(8), 0, 0, 0)});       // ushr: 0x80
    // The result goes to y, so the operands are given in y as well as x.
    a.Op(87, {Dst(kTemp, 0, "y"), Imm(bits(0x0F), bits(0x0F), 0, 0), Imm(bits(0x70), bits(0x70), 0, 0)}); // xor: 0x7F
    a.Op(86, {Dst(kTemp, 0, "xy"), Src(kTemp, 0)}); // utof
    // The converted values are 128 and 127. Divided by 255, they come back as the bytes 0x80 and
    // 0x7F in red and green.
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
    // The colour is written before the loop, as nothing after an endless loop could be relied on
    // to run.
    a.Op(kMov, {Dst(kOutput, 0), Imm(0, 0, 1, 1)});
    a.Op(kMov, {Dst(kTemp, 0), Imm(0, 0, 0, 0)});
    a.Op(kLoop, {});
    a.Op(kAdd, {Dst(kTemp, 0, "x"), Src(kTemp, 0, "xxxx"), Imm(1, 1, 1, 1)});
    a.Op(kEndLoop, {});
    UsePixelShader(a.Finish());
    DrawQuad(0, 0, 0, 0);
    // The output is blue with full alpha, which shows that ending the loop did not throw away the
    // pixel.
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);

    // A counted loop with breakc sums to its count.
    CShaderAssembler b(true);
    b.Output({"SV_Target", 0, 0, 0xF});
    b.Temps(2);
    b.Op(kMov, {Dst(kTemp, 0), Imm(0, 0, 0, 0)});
    b.Op(kLoop, {});
    // The test comes before the addition, so the loop leaves with exactly 0.75 after six steps of
    // 0.125. Both numbers are exact in binary, so no rounding adds a seventh step.
    b.Op(kGe, {Dst(kTemp, 1, "x"), Src(kTemp, 0, "xxxx"), Imm(0.75f, 0, 0, 0)});
    b.Op(kBreakC, {Src(kTemp, 1, "xxxx")}, false, true);
    b.Op(kAdd, {Dst(kTemp, 0, "x"), Src(kTemp, 0, "xxxx"), Imm(0.125f, 0, 0, 0)});
    b.Op(kEndLoop, {});
    b.Op(kMov, {Dst(kOutput, 0), Src(kTemp, 0, "xxxx")});
    UsePixelShader(b.Finish());
    DrawQuad(0, 0, 0, 0);
    // 0.75 * 255 = 191.25 rounds to 191, or 0xBF, and the swizzle copies it to all four channels,
    // alpha included.
    EXPECT_EQ(Pixel(2, 2), 0xBFBFBFBFu);
}

// One refused blob: the flag selects which create call it goes to, and the message has to match
// the reported error in full.
struct BadBlob {
    const char* name;
    std::vector<uint8_t> blob;
    bool vertex;
    const char* message;
};

// Builds a pixel shader that is well formed apart from what the body adds, so each case fails for
// its own reason. The body is a plain function pointer, so the lambdas passed in cannot capture
// anything.
std::vector<uint8_t> PixelWith(void (*body)(CShaderAssembler&)) {
    CShaderAssembler a(true);
    a.Output({"SV_Target", 0, 0, 0xF});
    body(a);
    return a.Finish();
}

TEST_F(Bytecode, DamagedAndUnsupportedBlobsAreRefusedWithTheReason) {
    std::vector<uint8_t> grey = GreyPixelShader();
    // The header still states the full size, so the missing 12 bytes show up as a mismatch.
    std::vector<uint8_t> truncated(grey.begin(), grey.end() - 12);
    std::vector<uint8_t> badChunk = grey;
    const uint32_t far = 0x7FFFFFFF;
    // Offset 32 holds the place of the first chunk. The blob keeps its length, so the size check
    // passes and the chunk check is the one that refuses it.
    std::memcpy(&badChunk[32], &far, 4);
    std::vector<uint8_t> notBlob = {'N', 'O', 'P', 'E'};
    // The padding gives the blob a plausible length, leaving the wrong first four bytes as the
    // reason.
    notBlob.resize(64);
    const BadBlob cases[] = {
        {"not a blob", notBlob, false, "blob is not a compiled shader"},
        {"truncated", truncated, false, "blob size does not match its header"},
        {"chunk outside", badChunk, false, "chunk lies outside the blob"},
        {"wrong stage", grey, true, "blob is not a vertex shader"},
        {"unknown instruction", PixelWith([](CShaderAssembler& a) { a.Op(110, {Dst(kOutput, 0)}); }), false,
         "instruction 110 is not supported"},
        {"undeclared temp", PixelWith([](CShaderAssembler& a) {
             // One temporary declares r0 only, so r1 is the first register outside.
             a.Temps(1);
             a.Op(kMov, {Dst(kTemp, 1), Imm(0, 0, 0, 0)});
         }),
         false, "temporary register r1 is not declared"},
        {"constant outside buffer", PixelWith([](CShaderAssembler& a) {
             // Two vectors are declared, cb0[0] and cb0[1], so index 2 is just past the end.
             a.ConstantBuffer(0, 2);
             a.Op(kMov, {Dst(kOutput, 0), Cb(0, 2)});
         }),
         false, "cb0[2] lies outside the declared buffer"},
        {"relative index", PixelWith([](CShaderAssembler& a) {
             a.Temps(1);
             // Written as raw tokens: a move of five tokens, matching the length in its first one,
             // whose source operand asks for a relative index.
             a.Raw({54u | (5u << 24), 2u | (0xFu << 4) | (2u << 12) | (1u << 20), 0, 2u | (1u << 2) | (0xE4u << 4) | (1u << 20) | (2u << 22), 0});
         }),
         false, "relative register indexing is not supported"},
        {"texture slot", PixelWith([](CShaderAssembler& a) { a.Texture2D(9); }), false,
         "texture or sampler slot is out of range"},
        {"open if", PixelWith([](CShaderAssembler& a) { a.Op(kIf, {Imm(0, 0, 0, 0)}); }), false,
         "control flow is not closed"},
        {"break outside loop", PixelWith([](CShaderAssembler& a) { a.Op(kBreak, {}); }), false,
         "break or continue outside a loop"},
        {"length past end", PixelWith([](CShaderAssembler& a) { a.Raw({54u | (100u << 24)}); }), false,
         "instruction length does not fit the program"},
        {"vertex without position", [] {
             // Built in place because PixelWith makes pixel shaders only. The single output is a
             // colour, so nothing tells the rasterizer where the vertex lies.
             CShaderAssembler a(false);
             a.Output({"COLOR", 0, 0, 0xF});
             return a.Finish();
         }(),
         true, "vertex shader writes no position"},
    };
    for (const BadBlob& c : cases) {
        // A new string for each case keeps one message from being taken for the next one's.
        std::string error;
        GfxResult hr;
        if (c.vertex) {
            std::shared_ptr<CGfxVertexShader> vs;
            hr = device->CreateVertexShader(c.blob.data(), c.blob.size(), &vs, &error);
            // A refused blob must leave the caller's pointer empty as well as return an error
            // code.
            EXPECT_EQ(vs, nullptr) << c.name;
        } else {
            std::shared_ptr<CGfxPixelShader> ps;
            hr = device->CreatePixelShader(c.blob.data(), c.blob.size(), &ps, &error);
            EXPECT_EQ(ps, nullptr) << c.name;
        }
        EXPECT_EQ(hr, GFX_E_INVALIDARG) << c.name;
        // The text is compared whole, so a blob refused for some other reason fails the test.
        EXPECT_EQ(error, c.message) << c.name;
    }
}

} // namespace
