// One frame of a busy scene: 2,000 alpha-blended 32 x 32 textured quads over
// a 640 x 360 target, drawn by our back end (vertex batch, software device,
// built-in textured shader, normal blending) and, for comparison in the
// same run, by SDL2's own software renderer drawing the same quads and by
// our device with its span kernels off.
#include <benchmark/benchmark.h>

#include "Files/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "Files/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "Files/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "Files/Graphics_API/WinMetro/VertexBuilderM.h"
#include "Host/Graphics/GfxDisplay.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 360, kQuads = 2000, kSide = 32;

struct Spot {
    int x, y;
};

// The same scattered positions for both renderers, partly off the edges.
std::vector<Spot> Spots() {
    std::vector<Spot> spots;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kQuads; ++i) {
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
            int a = 255 - (dx * dx + dy * dy) * 255 / (kSide * kSide / 4);
            a = a < 0 ? 0 : a;
            texels[static_cast<size_t>(y * kSide + x)] =
                0x0040A0FFu | (static_cast<uint32_t>(a) << 24); // red, green, blue, alpha
        }
    return texels;
}

void BackEndQuads(benchmark::State& state, bool spanKernels) {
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
    GfxSubresourceData init{texels.data(), kSide * 4};
    GR_D3D_Device()->CreateTexture2D(desc, &init, &sprite.texture);
    GR_D3D_Device()->CreateShaderResourceView(sprite.texture, &sprite.view);
    const std::vector<Spot> spots = Spots();
    GR_D3D_Context()->SetSpanKernels(spanKernels);
    VertexBuilder_ResetStats();
    for (auto _ : state) {
        GR_StartFrame();
        GR_SetProjectionOrtho(0, 0, kWidth, kHeight, 0);
        GR_D3D_Clear(0xFF302010u, 1.0f, 1);
        for (const Spot& s : spots) {
            auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, &sprite, 24, 6));
            const float x0 = static_cast<float>(s.x), y0 = static_cast<float>(s.y);
            const float x1 = x0 + kSide, y1 = y0 + kSide;
            const float c[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1},
                                   {x1, y1, 1, 1}, {x0, y1, 0, 1}, {x0, y0, 0, 0}};
            const uint32_t colour = 0xFFFFFFFFu;
            for (const auto& p : c) {
                const float uv[2] = {p[2], p[3]}, pos[3] = {p[0], p[1], 0.0f};
                std::memcpy(v, uv, 8);
                std::memcpy(v + 8, &colour, 4);
                std::memcpy(v + 12, pos, 12);
                v += 24;
            }
        }
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    state.counters["draws/frame"] =
        static_cast<double>(VertexBuilder_Stats().drawCalls) / static_cast<double>(state.iterations());
    GR_D3D_Context()->SetSpanKernels(true);
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}

void BM_RasterBackEndQuads(benchmark::State& state) {
    BackEndQuads(state, true);
}
BENCHMARK(BM_RasterBackEndQuads)->Unit(benchmark::kMillisecond);

// The same frame with every fragment on the general path: what the span
// kernels save.
void BM_RasterBackEndQuadsGeneralPath(benchmark::State& state) {
    BackEndQuads(state, false);
}
BENCHMARK(BM_RasterBackEndQuadsGeneralPath)->Unit(benchmark::kMillisecond);

void BM_RasterSdlSoftwareQuads(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        if (target) SDL_FreeSurface(target);
        return;
    }
    std::vector<uint32_t> texels = Sprite();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kSide, kSide, 32, kSide * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    const std::vector<Spot> spots = Spots();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0x10, 0x20, 0x30, 0xFF);
        SDL_RenderClear(renderer);
        for (const Spot& s : spots) {
            SDL_Rect dest{s.x, s.y, kSide, kSide};
            SDL_RenderCopy(renderer, sprite, nullptr, &dest);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
    }
    SDL_DestroyTexture(sprite);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_RasterSdlSoftwareQuads)->Unit(benchmark::kMillisecond);

} // namespace
