// One frame of a busy scene: 2,000 alpha-blended 32 x 32 textured quads over
// a 640 x 360 target, drawn by our back end (vertex batch, software device,
// built-in textured shader, normal blending) with its kernels in each form
// (AVX2 where the processor has it, SSE2 and scalar forced) and, for
// comparison in the same run, by SDL2's own software renderer drawing the
// same quads and by our device on its general per-pixel path. Then the same
// quads rotated and scaled, ours against SDL_RenderCopyEx, and present's
// stretch of a 640 x 360 frame to 1280 x 720.
#include <benchmark/benchmark.h>

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "TexturedQuad.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Graphics/GfxKernels.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Both renderers and the present benchmarks share these sizes, so their times compare only while
// they all read them from here. Sprite() also derives the disc's radius from kSide, and Spots()
// derives its range of positions from all of them.
constexpr int kWidth = 640, kHeight = 360, kQuads = 2000, kSide = 32;

struct Spot {
    int x, y;
};

// The same scattered positions for both renderers, partly off the edges.
std::vector<Spot> Spots() {
    // The fixed seed gives the same list on each call, so all the quad benchmarks draw the same
    // positions in the same order. The order matters because overlapping quads are blended.
    std::vector<Spot> spots;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kQuads; ++i) {
        // The shift drops the generator's weak low bits and leaves 24 bits, so the cast to int
        // cannot go negative and neither can the remainder. x runs from -16 to 655 and y from -16
        // to 375: a quad at -16 is half cut off, and one at x = 640 or more lies wholly outside.
        int x = static_cast<int>(next() >> 8) % (kWidth + kSide) - kSide / 2;
        int y = static_cast<int>(next() >> 8) % (kHeight + kSide) - kSide / 2;
        spots.push_back({x, y});
    }
    return spots;
}

// A soft disc: opaque centre fading to transparent edges, RGBA bytes.
std::vector<uint32_t> Sprite() {
    std::vector<uint32_t> texels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int dx = x - kSide / 2, dy = y - kSide / 2;
            // Alpha falls with the squared distance from (16, 16), and the divisor 256 is the
            // radius squared. The centre gets 255, the middle of the left edge 255 - 256 * 255 /
            // 256 = 0, and the corner (0, 0) 255 - 510 = -255, which the next line raises to 0.
            int a = 255 - (dx * dx + dy * dy) * 255 / (kSide * kSide / 4);
            a = a < 0 ? 0 : a;
            texels[static_cast<size_t>(y * kSide + x)] =
                0x0040A0FFu | (static_cast<uint32_t>(a) << 24); // red, green, blue, alpha
        }
    return texels;
}

// Rotation (degrees) and scale of quad i in the rotated scene.
float Angle(size_t i) {
    // 37 shares no factor with 360, so 360 quads in a row get 360 different whole-degree angles
    // before the sequence repeats.
    return static_cast<float>((i * 37) % 360);
}
float Scale(size_t i) {
    // Seven sizes in turn, from 0.5 to 2.0 in steps of 0.25, so sides run from 16 to 64 pixels.
    return 0.5f + static_cast<float>(i % 7) * 0.25f;
}

// Times whole frames, from GR_StartFrame to GR_D3D_EndScene. The device, texture and positions are
// made before the loop and stay out of the time. The kernel choices are set once the device exists
// and put back before shutdown.
void BackEndQuads(benchmark::State& state, bool spanKernels, GfxKernelIsa isa, bool rotated) {
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    if (!GR_D3D_Init(nullptr, kWidth, kHeight, 0)) {
        state.SkipWithError("no device");
        return;
    }
    GRTexture sprite;
    std::vector<uint32_t> texels = Sprite();
    GfxTexture2DDesc desc;
    desc.width = desc.height = kSide;
    desc.format = GfxFormat::R8G8B8A8_UNorm;
    desc.bindFlags = GFX_BIND_SHADER_RESOURCE;
    // The second value is the row pitch: 32 texels of 4 bytes, 128 bytes a row.
    GfxSubresourceData init{texels.data(), kSide * 4};
    GR_D3D_Device()->CreateTexture2D(desc, &init, &sprite.texture);
    GR_D3D_Device()->CreateShaderResourceView(sprite.texture, &sprite.view);
    // No return is needed here: a skipped state runs no iterations, and the clean-up below still
    // happens.
    if (sprite.texture == nullptr || sprite.view == nullptr) state.SkipWithError("the sprite texture was not made");
    const std::vector<Spot> spots = Spots();
    GR_D3D_Context()->SetSpanKernels(spanKernels);
    Gfx_ForceKernelIsa(isa);
    // The library may call this function several times while it settles the iteration count, so
    // the draw counter starts afresh for each call.
    VertexBuilder_ResetStats();
    for (auto _ : state) {
        GR_StartFrame();
        GR_SetProjectionOrtho(0, 0, kWidth, kHeight, 0);
        GR_D3D_Clear(0xFF302010u, 1.0f, 1);
        for (size_t i = 0; i < spots.size(); ++i) {
            const Spot& s = spots[i];
            auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, &sprite, 24, 6));
            float corner[4][2];
            if (rotated) {
                // About the quad's centre, as SDL_RenderCopyEx turns it (clockwise on screen).
                const float half = kSide * Scale(i) * 0.5f;
                // The quad grows and turns about the centre of its unscaled square, so its spot
                // still fixes where it lies.
                const float cx = static_cast<float>(s.x) + kSide * 0.5f, cy = static_cast<float>(s.y) + kSide * 0.5f;
                const double a = Angle(i) * 3.14159265358979 / 180.0;
                const float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
                const float offset[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
                for (int k = 0; k < 4; ++k) {
                    // With y pointing down this turns clockwise: at 90 degrees the top left offset
                    // (-half, -half) becomes (half, -half), the top right.
                    corner[k][0] = cx + offset[k][0] * cs - offset[k][1] * sn;
                    corner[k][1] = cy + offset[k][0] * sn + offset[k][1] * cs;
                }
            } else {
                const float x0 = static_cast<float>(s.x), y0 = static_cast<float>(s.y);
                const float square[4][2] = {{x0, y0}, {x0 + kSide, y0}, {x0 + kSide, y0 + kSide}, {x0, y0 + kSide}};
                std::memcpy(corner, square, sizeof corner);
            }
            // Each row is x, y, u, v. A triangle list shares no vertices, so the four corners
            // become six: 0, 1, 2 and 2, 3, 0, meeting along one diagonal.
            const float c[6][4] = {{corner[0][0], corner[0][1], 0, 0}, {corner[1][0], corner[1][1], 1, 0},
                                   {corner[2][0], corner[2][1], 1, 1}, {corner[2][0], corner[2][1], 1, 1},
                                   {corner[3][0], corner[3][1], 0, 1}, {corner[0][0], corner[0][1], 0, 0}};
            PutTexturedQuad(v, c, 0xFFFFFFFFu);
        }
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    // Draw calls per frame, not quads: 2,000 quads gathered into a single call would show as 1.
    state.counters["draws/frame"] =
        static_cast<double>(VertexBuilder_Stats().drawCalls) / static_cast<double>(state.iterations());
    if (VertexBuilder_Stats().drawCalls == 0) state.SkipWithError("nothing was drawn");
    GR_D3D_Context()->SetSpanKernels(true);
    // This setting is made without naming a device or context, so it is put back here lest a
    // forced form carry over into the next benchmark.
    Gfx_ForceKernelIsa(GfxKernelIsa::Auto);
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}

void BM_RasterBackEndQuads(benchmark::State& state) {
    BackEndQuads(state, true, GfxKernelIsa::Auto, false);
    // Auto leaves the choice to the processor, so the label records which form the time belongs
    // to.
    state.SetLabel(Gfx_CpuHasAvx2() ? "avx2" : "sse2");
}
BENCHMARK(BM_RasterBackEndQuads)->Unit(benchmark::kMillisecond);

void BM_RasterBackEndQuadsSse2(benchmark::State& state) {
    BackEndQuads(state, true, GfxKernelIsa::Sse2, false);
}
BENCHMARK(BM_RasterBackEndQuadsSse2)->Unit(benchmark::kMillisecond);

void BM_RasterBackEndQuadsScalar(benchmark::State& state) {
    BackEndQuads(state, true, GfxKernelIsa::Scalar, false);
}
BENCHMARK(BM_RasterBackEndQuadsScalar)->Unit(benchmark::kMillisecond);

// The same frame with every fragment on the general per-pixel path.
void BM_RasterBackEndQuadsGeneralPath(benchmark::State& state) {
    // The kernel form stays on Auto; only the span kernels are switched off, so the gap to the
    // first benchmark is what they save.
    BackEndQuads(state, false, GfxKernelIsa::Auto, false);
}
BENCHMARK(BM_RasterBackEndQuadsGeneralPath)->Unit(benchmark::kMillisecond);

void BM_RasterBackEndRotatedQuads(benchmark::State& state) {
    BackEndQuads(state, true, GfxKernelIsa::Auto, true);
    state.SetLabel(Gfx_CpuHasAvx2() ? "avx2" : "sse2");
}
BENCHMARK(BM_RasterBackEndRotatedQuads)->Unit(benchmark::kMillisecond);

void BM_RasterBackEndRotatedQuadsSse2(benchmark::State& state) {
    BackEndQuads(state, true, GfxKernelIsa::Sse2, true);
}
BENCHMARK(BM_RasterBackEndRotatedQuadsSse2)->Unit(benchmark::kMillisecond);

void SdlQuads(benchmark::State& state, bool rotated) {
    // On a little-endian machine this format lays bytes out as red, green, blue, alpha, the order
    // Sprite() writes.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        if (target) SDL_FreeSurface(target);
        return;
    }
    std::vector<uint32_t> texels = Sprite();
    // The surface borrows the texel memory instead of copying it, so the vector must outlive it.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kSide, kSide, 32, kSide * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(renderer, image);
    if (sprite == nullptr) state.SkipWithError("no SDL texture");
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    const std::vector<Spot> spots = Spots();
    for (auto _ : state) {
        // The same background as the other renderer's 0xFF302010, whose low byte is red.
        SDL_SetRenderDrawColor(renderer, 0x10, 0x20, 0x30, 0xFF);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < spots.size(); ++i) {
            const Spot& s = spots[i];
            if (rotated) {
                const float side = kSide * Scale(i);
                // Moving the corner by half the change in size keeps the centre in place: a side
                // of 64 starts 16 pixels further left and up.
                const SDL_FRect dest{static_cast<float>(s.x) + (kSide - side) * 0.5f,
                                     static_cast<float>(s.y) + (kSide - side) * 0.5f, side, side};
                // A null centre point makes SDL turn the quad about the middle of dest.
                SDL_RenderCopyExF(renderer, sprite, nullptr, &dest, Angle(i), nullptr, SDL_FLIP_NONE);
            } else {
                SDL_Rect dest{s.x, s.y, kSide, kSide};
                SDL_RenderCopy(renderer, sprite, nullptr, &dest);
            }
        }
        // SDL may queue its draw commands; the flush makes it rasterize them within the timed
        // iteration.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
    }
    // The texture goes before the renderer that owns it, and the target surface last, because the
    // renderer draws into it.
    SDL_DestroyTexture(sprite);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

void BM_RasterSdlSoftwareQuads(benchmark::State& state) {
    SdlQuads(state, false);
}
BENCHMARK(BM_RasterSdlSoftwareQuads)->Unit(benchmark::kMillisecond);

void BM_RasterSdlSoftwareRotatedQuads(benchmark::State& state) {
    SdlQuads(state, true);
}
BENCHMARK(BM_RasterSdlSoftwareRotatedQuads)->Unit(benchmark::kMillisecond);

// Present's stretch of a 640 x 360 frame onto a 1280 x 720 window buffer of
// the other byte order, linear and nearest, and the plain copy at equal sizes.
void PresentBlit(benchmark::State& state, uint32_t width, uint32_t height, bool linear) {
    Gfx_SetDeviceProfile(GfxDeviceProfile());
    const GfxFeatureLevel level = GfxFeatureLevel::Level_11_0;
    std::shared_ptr<CGfxDevice> device;
    std::shared_ptr<CGfxContext> context;
    Gfx_CreateDevice(GfxDriverType::Warp, &level, 1, &device, nullptr, &context);
    GfxTexture2DDesc d;
    d.width = kWidth, d.height = kHeight, d.format = GfxFormat::R8G8B8A8_UNorm;
    d.bindFlags = GFX_BIND_RENDER_TARGET | GFX_BIND_SHADER_RESOURCE;
    std::shared_ptr<CGfxTexture2D> frame, window;
    device->CreateTexture2D(d, nullptr, &frame);
    // The description is reused with only size and format changed. Red and blue trade places
    // between the two formats, so even the equal-size copy has to reorder bytes.
    d.width = width, d.height = height, d.format = GfxFormat::B8G8R8A8_UNorm;
    device->CreateTexture2D(d, nullptr, &window);
    if (frame == nullptr || window == nullptr) {
        state.SkipWithError("the textures were not made");
        return;
    }
    uint32_t seed = 1;
    // Repeatable noise from the generator's top byte, so neighbouring pixels differ and the blit
    // does not work on a flat image.
    for (uint8_t& b : frame->Level(0).texels)
        b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    for (auto _ : state) {
        // The destination comes first. Only this call is timed; no device presents anything to a
        // screen.
        context->BlitTexture(window.get(), frame.get(), linear);
        benchmark::DoNotOptimize(window->Level(0).texels.data());
    }
}

void BM_PresentLinear1280x720(benchmark::State& state) {
    PresentBlit(state, 1280, 720, true);
}
BENCHMARK(BM_PresentLinear1280x720)->Unit(benchmark::kMillisecond);

void BM_PresentNearest1280x720(benchmark::State& state) {
    PresentBlit(state, 1280, 720, false);
}
BENCHMARK(BM_PresentNearest1280x720)->Unit(benchmark::kMillisecond);

void BM_PresentCopy640x360(benchmark::State& state) {
    // Equal sizes leave nothing to stretch, so this is the base against which the two scaled runs
    // can be read.
    PresentBlit(state, kWidth, kHeight, false);
}
BENCHMARK(BM_PresentCopy640x360)->Unit(benchmark::kMillisecond);

} // namespace
