// The pass memo: a composition redrawn every frame from a picture that has
// not changed (cleared, the picture drawn grey, multiplied by a tint, then
// added onto a scene) is skipped while nothing it reads has changed, and
// drawn again the moment anything differs or anyone looks. Each case runs
// the same calls on a device with the memo and on one without, and the
// texels, and what was read along the way, must be the same bytes.
#include "platform/Graphics/GfxDevice.h"
#include "tests/platform/Graphics/GfxVertexSetup.h"
#include "tools/shaderasm/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace shaderasm;

namespace {

struct MemoVertex {
    float x, y, z;
    uint32_t colour; // red in bits 0-7
    float u, v;
};

struct MemoSurface {
    std::shared_ptr<CGfxTexture2D> texture;
    std::shared_ptr<CGfxRenderTargetView> target;
    std::shared_ptr<CGfxShaderResourceView> view;
};

// How one frame draws; a case changes some of it for its later frames.
struct MemoFrame {
    uint32_t tint = 0xFFFFC5A9u;
    float tintConstant = 1.0f;
    float clearAlpha = 0.0f;
    bool extraDraw = false;
    bool secondDraw = true;
    bool samplesItself = false;
    bool depthTest = false;
};

// One device and the surfaces of the composition: a picture (drawn once),
// the composition rebuilt from it each frame, the scene it is added onto.
struct MemoRig {
    explicit MemoRig(bool memo) {
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
        EXPECT_EQ(Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context), GFX_OK);
        context->SetPassMemo(memo);
        GfxRasterizerDesc rs;
        rs.cull = GfxCull::None;
        std::shared_ptr<CGfxRasterizerState> raster;
        EXPECT_EQ(device->CreateRasterizerState(rs, &raster), GFX_OK);
        context->RSSetState(raster);
        Gfx_TestUseVertexShader(*device, *context, PassThroughVertexShader());
        grey = Compiled(TimeStopPixelShader());
        sample = Compiled(SamplePixelShader());
        tinted = Compiled(TintPixelShader());
        colour = Compiled(ColourPixelShader());
        GfxBufferDesc cb;
        cb.byteWidth = 16;
        cb.bindFlags = GFX_BIND_CONSTANT_BUFFER;
        EXPECT_EQ(device->CreateBuffer(cb, nullptr, &constants), GFX_OK);
        // Bound for good, as the runner keeps its constant buffers bound.
        context->PSSetConstantBuffer(0, constants);
        GfxTexture2DDesc dd;
        dd.width = dd.height = 32;
        dd.format = GfxFormat::D24_UNorm_S8_UInt;
        dd.bindFlags = GFX_BIND_DEPTH_STENCIL;
        EXPECT_EQ(device->CreateTexture2D(dd, nullptr, &depthTexture), GFX_OK);
        EXPECT_EQ(device->CreateDepthStencilView(depthTexture, &depth), GFX_OK);
        picture = Make(32, 32);
        comp = Make(32, 32);
        scene = Make(48, 40);
        DrawPicture();
    }
    std::shared_ptr<CGfxPixelShader> Compiled(const std::vector<uint8_t>& blob) {
        std::shared_ptr<CGfxPixelShader> ps;
        std::string error;
        EXPECT_EQ(device->CreatePixelShader(blob.data(), blob.size(), &ps, &error), GFX_OK) << error;
        return ps;
    }
    MemoSurface Make(uint32_t width, uint32_t height) {
        MemoSurface s;
        GfxTexture2DDesc d;
        d.width = width;
        d.height = height;
        d.format = GfxFormat::R8G8B8A8_UNorm;
        d.bindFlags = GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE;
        EXPECT_EQ(device->CreateTexture2D(d, nullptr, &s.texture), GFX_OK);
        EXPECT_EQ(device->CreateRenderTargetView(s.texture, &s.target), GFX_OK);
        EXPECT_EQ(device->CreateShaderResourceView(s.texture, &s.view), GFX_OK);
        return s;
    }
    void Target(const MemoSurface& s, bool withDepth = false) {
        context->OMSetRenderTargets(1, &s.target, withDepth ? depth : nullptr);
        const GfxTexture2DDesc& d = s.texture->GetDesc();
        context->RSSetViewport(GfxViewport{0, 0, static_cast<float>(d.width), static_cast<float>(d.height), 0, 1});
    }
    // Made anew for every draw, as the runner makes its states.
    void Blend(GfxBlend src, GfxBlend dest, bool depthTest = false) {
        GfxBlendDesc desc;
        desc.target[0].enable = true;
        desc.target[0].src = desc.target[0].srcAlpha = src;
        desc.target[0].dest = desc.target[0].destAlpha = dest;
        std::shared_ptr<CGfxBlendState> state;
        ASSERT_EQ(device->CreateBlendState(desc, &state), GFX_OK);
        context->OMSetBlendState(state, nullptr);
        GfxDepthStencilDesc ds;
        ds.depthEnable = depthTest;
        std::shared_ptr<CGfxDepthStencilState> depthState;
        ASSERT_EQ(device->CreateDepthStencilState(ds, &depthState), GFX_OK);
        context->OMSetDepthStencilState(depthState, 0);
        GfxSamplerDesc sd;
        sd.filter = GfxFilter::Point;
        std::shared_ptr<CGfxSamplerState> sampler;
        ASSERT_EQ(device->CreateSamplerState(sd, &sampler), GFX_OK);
        context->PSSetSampler(0, sampler);
    }
    // A rectangle in pixels of `onto`, texture coordinates 0..1 over it.
    void Quad(const MemoSurface& onto, float x, float y, float w, float h, uint32_t c) {
        const GfxTexture2DDesc& d = onto.texture->GetDesc();
        auto at = [&](float px, float py, float u, float v) {
            return MemoVertex{2.0f * px / static_cast<float>(d.width) - 1.0f,
                              1.0f - 2.0f * py / static_cast<float>(d.height), 0.5f, c, u, v};
        };
        std::vector<MemoVertex> vs = {at(x, y, 0, 0),         at(x + w, y, 1, 0),     at(x, y + h, 0, 1),
                                      at(x, y + h, 0, 1),     at(x + w, y, 1, 0),     at(x + w, y + h, 1, 1)};
        // The vertices go through one buffer the processor rewrites for
        // every draw, as the runner's batches do.
        if (!vertices) {
            GfxBufferDesc desc;
            desc.byteWidth = 64 * sizeof(MemoVertex);
            desc.usage = GfxUsage::Dynamic;
            desc.cpuAccess = GFX_CPU_ACCESS_WRITE;
            desc.bindFlags = GFX_BIND_VERTEX_BUFFER;
            ASSERT_EQ(device->CreateBuffer(desc, nullptr, &vertices), GFX_OK);
        }
        GfxMappedSubresource mapped;
        ASSERT_EQ(context->Map(vertices.get(), 0, GfxMap::WriteDiscard, &mapped), GFX_OK);
        std::memcpy(mapped.data, vs.data(), vs.size() * sizeof(MemoVertex));
        context->Unmap(vertices.get(), 0);
        context->IASetVertexBuffer(vertices, sizeof(MemoVertex), 0);
        context->IASetPrimitiveTopology(GfxTopology::TriangleList);
        context->Draw(6, 0);
    }
    void DrawPicture() {
        const float clear[4] = {1, 1, 1, 0};
        context->ClearRenderTargetView(picture.target.get(), clear);
        Target(picture);
        context->PSSetShader(colour);
        Blend(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha);
        Quad(picture, 6, 4, 14, 20, 0xC04080F0u);
        Quad(picture, 12, 10, 12, 12, 0xFF20E060u);
    }
    // One frame: the composition rebuilt and added onto the scene; `middle`
    // runs after the composition's first draw.
    void Frame(const MemoFrame& f, const std::function<void()>& middle) {
        const float tint[4] = {f.tintConstant, 0.75f, 0.5f, 1};
        context->UpdateSubresource(constants.get(), 0, nullptr, tint, 16);
        Target(comp, f.depthTest);
        const float clear[4] = {1, 1, 1, f.clearAlpha};
        context->ClearRenderTargetView(comp.target.get(), clear);
        if (f.depthTest) context->ClearDepthStencilView(depth.get(), GFX_CLEAR_DEPTH | GFX_CLEAR_STENCIL, 1, 0);
        context->PSSetShader(grey);
        context->PSSetShaderResource(0, f.samplesItself ? comp.view : picture.view);
        Blend(GfxBlend::One, GfxBlend::Zero, f.depthTest);
        Quad(comp, 0, 0, 32, 32, 0xFFFFFFFFu);
        if (middle) middle();
        if (f.secondDraw) {
            context->PSSetShader(tinted);
            Blend(GfxBlend::Zero, GfxBlend::SrcColour, f.depthTest);
            Quad(comp, 0, 0, 32, 32, f.tint);
        }
        if (f.extraDraw) Quad(comp, 8, 8, 4, 4, 0x80FFFFFFu);
        Target(scene);
        context->PSSetShader(sample);
        context->PSSetShaderResource(0, comp.view);
        Blend(GfxBlend::SrcAlpha, GfxBlend::One);
        Quad(scene, 9, 5, 32, 32, 0x80FFFFFFu);
        context->PSSetShaderResource(0, nullptr);
    }
    static std::vector<uint8_t> Texels(const MemoSurface& s) {
        const CGfxTexture2D& t = *s.texture;
        return t.Level(0).texels;
    }

    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    std::shared_ptr<CGfxPixelShader> grey, sample, tinted, colour;
    std::shared_ptr<CGfxBuffer> constants, vertices;
    std::shared_ptr<CGfxTexture2D> depthTexture;
    std::shared_ptr<CGfxDepthStencilView> depth;
    MemoSurface picture, comp, scene;
};

} // namespace

// Three frames: the first is noted; the second, unchanged, is skipped
// unless the pass cannot be noted; the third is the case's change (with
// what it does between the frames and in the middle of the pass), the
// fourth the changed frame again, which is skipped once more where it can
// be noted (not after the picture changed behind the draw that read it).
TEST(PassMemo, ACompositionIsSkippedOnlyWhileEverythingItReadsIsUnchanged) {
    struct Case {
        const char* name;
        MemoFrame changed;
        std::function<void(MemoRig&)> between;
        std::function<void(MemoRig&, std::vector<uint32_t>&)> middle;
        bool notable = true;  // frames 2 and 4 skipped
        bool changes = true;  // frame 3 drawn
        bool later = true;    // frame 4 skipped where the pass is noted
    };
    MemoFrame tint, constant, clear, extra, fewer, itself, depth;
    tint.tint = 0xFF3594FFu;
    constant.tintConstant = 0.25f;
    clear.clearAlpha = 1.0f;
    extra.extraDraw = true;
    fewer.secondDraw = false;
    itself.samplesItself = true;
    depth.depthTest = true;
    const Case cases[] = {
        {"nothing changed, states made anew", MemoFrame(), nullptr, nullptr, true, false},
        {"the picture drawn again alike", MemoFrame(), [](MemoRig& r) { r.DrawPicture(); }, nullptr},
        {"the picture written by the processor", MemoFrame(),
         [](MemoRig& r) {
             const uint32_t texel = 0xFF0000FFu;
             const GfxBox one{3, 3, 0, 4, 4, 1};
             r.context->UpdateSubresource(r.picture.texture.get(), 0, &one, &texel, 4);
         },
         nullptr},
        {"the picture freed and made again alike", MemoFrame(),
         [](MemoRig& r) {
             r.picture = r.Make(32, 32);
             r.DrawPicture();
         },
         nullptr},
        {"the composition freed and made again", MemoFrame(), [](MemoRig& r) { r.comp = r.Make(32, 32); }, nullptr},
        {"the tint changed", tint, nullptr, nullptr},
        {"the tint's constant changed", constant, nullptr, nullptr},
        {"the clear changed", clear, nullptr, nullptr},
        {"a draw more", extra, nullptr, nullptr},
        {"a draw fewer", fewer, nullptr, nullptr},
        {"the composition looked at in the middle", MemoFrame(), nullptr,
         [](MemoRig& r, std::vector<uint32_t>& seen) {
             seen.push_back(r.comp.texture->ReadArgb(10, 12));
             seen.push_back(r.comp.texture->ReadArgb(31, 31));
         }},
        {"the composition copied out in the middle", MemoFrame(), nullptr,
         [](MemoRig& r, std::vector<uint32_t>& seen) {
             MemoSurface copy = r.Make(32, 32);
             r.context->CopyResource(copy.texture.get(), r.comp.texture.get());
             seen.push_back(copy.texture->ReadArgb(14, 8));
         }},
        {"the picture written in the middle, a draw more after", extra, nullptr,
         [](MemoRig& r, std::vector<uint32_t>&) {
             const uint32_t texel = 0xFFFF00FFu;
             const GfxBox one{12, 12, 0, 13, 13, 1};
             r.context->UpdateSubresource(r.picture.texture.get(), 0, &one, &texel, 4);
         },
         true, true, false},
        {"a pass that samples its own target", itself, nullptr, nullptr, false},
        {"a pass that tests depth", depth, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoRig memo(true), plain(false);
        std::vector<uint32_t> seenMemo, seenPlain;
        for (int frame = 1; frame <= 4; ++frame) {
            const MemoFrame& f = frame >= 3 || !c.notable ? c.changed : MemoFrame();
            if (frame == 3 && c.between) {
                c.between(memo);
                c.between(plain);
            }
            auto middle = [&](MemoRig& r, std::vector<uint32_t>& seen) -> std::function<void()> {
                if (frame != 3 || !c.middle) return nullptr;
                return [&c, &r, &seen] { c.middle(r, seen); };
            };
            const uint64_t skipped = Gfx_SkippedPassCount();
            memo.Frame(f, middle(memo, seenMemo));
            plain.Frame(f, middle(plain, seenPlain));
            const bool wasSkipped = Gfx_SkippedPassCount() != skipped;
            const bool expected = frame == 3 ? !c.changes : frame == 4 ? c.notable && c.later : frame == 2 && c.notable;
            EXPECT_EQ(wasSkipped, expected) << "frame " << frame;
            ASSERT_EQ(MemoRig::Texels(memo.comp), MemoRig::Texels(plain.comp)) << "frame " << frame;
            ASSERT_EQ(MemoRig::Texels(memo.scene), MemoRig::Texels(plain.scene)) << "frame " << frame;
        }
        EXPECT_EQ(seenMemo, seenPlain);
    }
}
