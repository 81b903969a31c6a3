// A full-screen 640 x 360 quad through a compiled 20-instruction pixel
// shader on the interpreter (texture sample, tint, greyscale mix, a
// vignette), and for comparison the same quad through the built-in
// textured shader.
#include <benchmark/benchmark.h>

#include "platform/Graphics/GfxDevice.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <algorithm>
#include <vector>

namespace {

using namespace shaderasm;

// Draws one textured quad over the whole target per iteration, either through bytecode assembled
// here or through the built-in shaders. Both variants share the target, texture, states, buffers
// and geometry, so the shader pair and the span setting are what differ. Shaders must exist before
// the input layout, which is made from the vertex shader's signature. After the loop the target is
// checked for any non-zero byte, so a draw that produced nothing is reported instead of timed.
constexpr uint32_t kBenchWidth = 640, kBenchHeight = 360;

// Register numbers tie the program to its declarations: input 1 is the vertex colour, input 2 the
// texture coordinate, and constant buffer 0 has two registers, tint then mix amount. Temp 0
// carries the colour from the sample to the output, while temps 1 to 3 hold intermediate results.
std::vector<uint8_t> TwentyInstructionShader() {
    CShaderAssembler a(true);
    a.Input({"SV_Position", 0, 0, 0xF, 1});
    a.Input({"COLOR", 0, 1, 0xF});
    a.Input({"TEXCOORD", 0, 2, 0x3});
    a.Output({"SV_Target", 0, 0, 0xF});
    a.ConstantBuffer(0, 2);
    a.Texture2D(0);
    a.Sampler(0);
    a.Temps(4);
    a.Op(kSample, {Dst(kTemp, 0), Src(kInput, 2, "xyxx"), Tex(0), Smp(0)});                    // 1
    a.Op(kMul, {Dst(kTemp, 0), Src(kTemp, 0), Src(kInput, 1)});                                 // 2
    a.Op(kMul, {Dst(kTemp, 0, "xyz"), Src(kTemp, 0), Cb(0, 0)});                                // 3
    // Weighted sum of red, green and blue gives the brightness as one grey value in temp 1.
    a.Op(kDp3, {Dst(kTemp, 1, "x"), Src(kTemp, 0), Imm(0.299f, 0.587f, 0.114f, 0)});           // 4
    // With the next instruction this is a linear blend: grey minus colour, scaled by the mix
    // amount, added back to the colour. For a channel of 0.8, a grey of 0.4 and a mix of 0.5 the
    // result is 0.8 - 0.2 = 0.6.
    a.Op(kAdd, {Dst(kTemp, 2, "xyz"), Neg(Src(kTemp, 0)), Src(kTemp, 1, "xxxx")});              // 5
    a.Op(kMad, {Dst(kTemp, 0, "xyz"), Cb(0, 1, "xxxx"), Src(kTemp, 2), Src(kTemp, 0)});         // 6
    // Moves the origin to the middle of the quad. The next step widens x by 16:9, so distances are
    // round on a 640 x 360 target.
    a.Op(kAdd, {Dst(kTemp, 2, "xy"), Src(kInput, 2, "xyxx"), Imm(-0.5f, -0.5f, 0, 0)});        // 7
    a.Op(kMul, {Dst(kTemp, 2, "xy"), Src(kTemp, 2), Imm(1.7778f, 1, 0, 0)});                   // 8
    // The swizzle feeds x in twice, so the dot product has one x squared too many, and the next
    // instruction takes it off. At the corner, x = 0.889 and y = 0.5 give 1.830, then 1.040.
    a.Op(kDp3, {Dst(kTemp, 3, "x"), Src(kTemp, 2, "xyxx"), Src(kTemp, 2, "xyxx")});           // 9 (x2 + y2 + x2)
    a.Op(kMad, {Dst(kTemp, 3, "x"), Src(kTemp, 2, "xxxx"), Neg(Src(kTemp, 2, "xxxx")), Src(kTemp, 3, "xxxx")}); // 10
    a.Op(kSqrt, {Dst(kTemp, 3, "x"), Src(kTemp, 3, "xxxx")});                                    // 11
    // Darkening factor of 1.1 - 0.8 times the distance. At a corner the distance is 1.020, which
    // leaves about 0.284 of the colour.
    a.Op(kMad, {Dst(kTemp, 3, "x"), Src(kTemp, 3, "xxxx"), Imm(-0.8f, 0, 0, 0), Imm(1.1f, 0, 0, 0)}, true); // 12
    a.Op(kMul, {Dst(kTemp, 0, "xyz"), Src(kTemp, 0), Src(kTemp, 3, "xxxx")});                   // 13
    // This maximum and the minimum after it hold the colour between 0 and 1.
    a.Op(kMax, {Dst(kTemp, 0, "xyz"), Src(kTemp, 0), Imm(0, 0, 0, 0)});                         // 14
    a.Op(kMin, {Dst(kTemp, 0, "xyz"), Src(kTemp, 0), Imm(1, 1, 1, 1)});                         // 15
    // The comparison leaves a mask that the conditional move uses to replace an alpha below 0.01
    // with 0 and keep any other.
    a.Op(kLt, {Dst(kTemp, 1, "y"), Src(kTemp, 0, "wwww"), Imm(0.01f, 0, 0, 0)});                // 16
    a.Op(kMovC, {Dst(kTemp, 0, "w"), Src(kTemp, 1, "yyyy"), Imm(0, 0, 0, 0), Src(kTemp, 0, "wwww")}); // 17
    // Multiplies the colour by its alpha. The texels and vertex colours here are opaque, so the
    // work is done but the values do not change.
    a.Op(kMul, {Dst(kTemp, 0, "xyz"), Src(kTemp, 0), Src(kTemp, 0, "wwww")});                   // 18
    a.Op(kMov, {Dst(kOutput, 0, "xyz"), Src(kTemp, 0)}, true);                                   // 19
    a.Op(kMov, {Dst(kOutput, 0, "w"), Src(kTemp, 0, "wwww")});                                   // 20
    return a.Finish();
}

// Read by byte offset: position at 0, colour at 12, texture coordinate at 16, 24 bytes in all. The
// input layout below repeats these offsets, so a change to the fields must be made in both places.
struct BenchVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

void BM_BytecodeFullScreenQuad(benchmark::State& state) {
    const bool compiled = state.range(0) != 0;
    const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context);
    GfxTexture2DDesc d;
    d.width = kBenchWidth, d.height = kBenchHeight;
    d.format = GfxFormat::B8G8R8A8_UNorm;
    d.bindFlags = GFX_BIND_RENDER_TARGET;
    std::shared_ptr<CGfxTexture2D> target;
    device->CreateTexture2D(d, nullptr, &target);
    std::shared_ptr<CGfxRenderTargetView> view;
    device->CreateRenderTargetView(target, &view);
    context->OMSetRenderTargets(1, &view, nullptr);
    context->RSSetViewport(GfxViewport{0, 0, kBenchWidth, kBenchHeight, 0, 1});

    std::vector<uint32_t> texels(64 * 64);
    // A multiplicative hash gives neighbouring texels unrelated colours. For i = 1 the product
    // 0x9E3779B1 shifted right by 8 is 0x9E3779, and the OR makes it 0xFF9E3779, fully opaque.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    GfxTexture2DDesc td;
    td.width = td.height = 64;
    td.format = GfxFormat::R8G8B8A8_UNorm;
    td.bindFlags = GFX_BIND_SHADER_RESOURCE;
    // The second value is the row pitch: 64 texels of 4 bytes.
    GfxSubresourceData init{texels.data(), 64 * 4};
    std::shared_ptr<CGfxTexture2D> texture;
    device->CreateTexture2D(td, &init, &texture);
    std::shared_ptr<CGfxShaderResourceView> srv;
    device->CreateShaderResourceView(texture, &srv);
    GfxSamplerDesc sd;
    std::shared_ptr<CGfxSamplerState> sampler;
    device->CreateSamplerState(sd, &sampler);
    context->PSSetShaderResource(0, srv);
    context->PSSetSampler(0, sampler);
    GfxBlendDesc blend;
    std::shared_ptr<CGfxBlendState> bs;
    device->CreateBlendState(blend, &bs);
    const float zero[4] = {0, 0, 0, 0};
    context->OMSetBlendState(bs, zero);
    GfxRasterizerDesc rs;
    // With culling off, the winding of the strip's triangles cannot make half of the quad vanish.
    rs.cull = GfxCull::None;
    std::shared_ptr<CGfxRasterizerState> raster;
    device->CreateRasterizerState(rs, &raster);
    context->RSSetState(raster);

    std::shared_ptr<CGfxVertexShader> vs;
    std::shared_ptr<CGfxPixelShader> ps;
    const std::vector<uint8_t> vsBlob = PassThroughVertexShader(), psBlob = TwentyInstructionShader();
    if (compiled) {
        device->CreateVertexShader(vsBlob.data(), vsBlob.size(), &vs);
        device->CreatePixelShader(psBlob.data(), psBlob.size(), &ps);
    } else {
        device->CreateVertexShader(GfxBuiltinShader::TexturedD, &vs);
        device->CreatePixelShader(GfxBuiltinShader::TexturedD, &ps);
        context->SetSpanKernels(false); // the general per-pixel path, as the interpreter takes
    }
    // Catches a refusal from either branch before the vertex shader's signature is used below.
    if (!vs || !ps) {
        state.SkipWithError("shader refused");
        return;
    }
    const GfxInputElement layout[] = {{GfxSemantic::Position, 0, GfxElementFormat::R32G32B32_Float, 0},
                                      {GfxSemantic::Colour, 0, GfxElementFormat::R8G8B8A8_UNorm, 12},
                                      {GfxSemantic::TexCoord, 0, GfxElementFormat::R32G32_Float, 16}};
    std::shared_ptr<CGfxInputLayout> il;
    device->CreateInputLayout(layout, 3, vs->Signature(), &il);
    context->VSSetShader(vs);
    context->PSSetShader(ps);
    context->IASetInputLayout(il);
    // Two registers of four floats, matching the shader's declaration. The first tints red, green
    // and blue by 1.0, 0.9 and 0.8, with its fourth value not used; the second holds the mix
    // amount of 0.5 in x.
    const float constants[8] = {1.0f, 0.9f, 0.8f, 1.0f, 0.5f, 0, 0, 0};
    GfxBufferDesc cd;
    cd.byteWidth = sizeof constants;
    cd.bindFlags = GFX_BIND_CONSTANT_BUFFER;
    GfxSubresourceData cinit{constants, 0};
    std::shared_ptr<CGfxBuffer> cb;
    device->CreateBuffer(cd, &cinit, &cb);
    context->PSSetConstantBuffer(0, cb);
    // The built-in vertex shader takes matrices: identity keeps clip space.
    float matrices[48] = {};
    // Fills the diagonals of three 4 x 4 matrices stored one after another. For m = 1 the ones
    // land at 16, 21, 26 and 31.
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 4; ++i)
            matrices[m * 16 + i * 5] = 1.0f;
    GfxBufferDesc md;
    md.byteWidth = sizeof matrices;
    md.bindFlags = GFX_BIND_CONSTANT_BUFFER;
    GfxSubresourceData minit{matrices, 0};
    std::shared_ptr<CGfxBuffer> mb;
    device->CreateBuffer(md, &minit, &mb);
    context->VSSetConstantBuffer(0, mb);
    // Strip order is top left, top right, bottom left, bottom right, so the two triangles share
    // the diagonal and cover clip space from -1 to 1. White vertices leave the texel colours as
    // they are.
    const BenchVertex quad[4] = {{-1, 1, 0, 0xFFFFFFFFu, 0, 0},
                                 {1, 1, 0, 0xFFFFFFFFu, 1, 0},
                                 {-1, -1, 0, 0xFFFFFFFFu, 0, 1},
                                 {1, -1, 0, 0xFFFFFFFFu, 1, 1}};
    GfxBufferDesc vd;
    vd.byteWidth = sizeof quad;
    vd.bindFlags = GFX_BIND_VERTEX_BUFFER;
    GfxSubresourceData vinit{quad, 0};
    std::shared_ptr<CGfxBuffer> vb;
    device->CreateBuffer(vd, &vinit, &vb);
    context->IASetVertexBuffer(vb, sizeof(BenchVertex), 0);
    context->IASetPrimitiveTopology(GfxTopology::TriangleStrip);
    for (auto _ : state) {
        context->Draw(4, 0);
        benchmark::DoNotOptimize(target->Level(0).texels.data());
    }
    const std::vector<uint8_t>& drawn = target->Level(0).texels;
    if (std::all_of(drawn.begin(), drawn.end(), [](uint8_t b) { return b == 0; }))
        state.SkipWithError("the quad left the target empty");
    // Items are pixels, 230,400 per iteration, so the two variants compare by pixels per second.
    state.SetItemsProcessed(state.iterations() * kBenchWidth * kBenchHeight);
    state.SetLabel(compiled ? "compiled 20-instruction shader" : "built-in textured shader, general path");
}
BENCHMARK(BM_BytecodeFullScreenQuad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
