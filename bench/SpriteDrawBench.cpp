// One frame of 2,000 draw_sprite_ext calls of a 32 x 32 sprite, half of
// them rotated, from game code (the direct entry compiled code calls) to
// pixels in a 640 x 360 target: sprite lookup, frame selection, culling,
// the page entry's quad in the vertex batch and the software device's
// rasterising. Beside it in the same run, the same picture drawn by SDL2's
// software renderer with SDL_RenderCopyEx.
#include <benchmark/benchmark.h>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Function_Sprite.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "platform/Graphics/GfxDisplay.h"

#include <SDL.h>

#include <vector>

namespace {

constexpr int kSpriteBenchW = 640, kSpriteBenchH = 360, kSpriteBenchCalls = 2000, kSpriteBenchSide = 32;

struct SpriteBenchCall {
    float x, y, angle;
};

// Scattered positions (partly over the edges); every second call turned.
std::vector<SpriteBenchCall> SpriteBenchCalls() {
    std::vector<SpriteBenchCall> calls;
    uint32_t seed = 424242;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kSpriteBenchCalls; ++i) {
        const int x = static_cast<int>(next() >> 8) % (kSpriteBenchW + kSpriteBenchSide) - kSpriteBenchSide / 2;
        const int y = static_cast<int>(next() >> 8) % (kSpriteBenchH + kSpriteBenchSide) - kSpriteBenchSide / 2;
        const float angle = (i % 2) != 0 ? static_cast<float>((i * 37) % 360) : 0.0f;
        calls.push_back({static_cast<float>(x), static_cast<float>(y), angle});
    }
    return calls;
}

// A soft disc: opaque centre fading to transparent edges (red first).
std::vector<uint32_t> SpriteBenchImage() {
    std::vector<uint32_t> texels(kSpriteBenchSide * kSpriteBenchSide);
    for (int y = 0; y < kSpriteBenchSide; ++y)
        for (int x = 0; x < kSpriteBenchSide; ++x) {
            const int dx = x - kSpriteBenchSide / 2, dy = y - kSpriteBenchSide / 2;
            int a = 255 - (dx * dx + dy * dy) * 255 / (kSpriteBenchSide * kSpriteBenchSide / 4);
            a = a < 0 ? 0 : a;
            texels[static_cast<size_t>(y * kSpriteBenchSide + x)] = 0x0040A0FFu | (static_cast<uint32_t>(a) << 24);
        }
    return texels;
}

void BM_SpriteDrawExtFromGameCode(benchmark::State& state) {
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    if (!GR_D3D_Init(nullptr, kSpriteBenchW, kSpriteBenchH, 0)) {
        state.SkipWithError("no device");
        return;
    }
    const std::vector<uint32_t> image = SpriteBenchImage();
    // Origin in the middle: turned sprites spin about their centre, as
    // SDL_RenderCopyEx turns them.
    const int32_t sprite = Sprite_AddFromPixels(image.data(), kSpriteBenchSide, kSpriteBenchSide, 1,
                                                kSpriteBenchSide / 2, kSpriteBenchSide / 2);
    if (sprite < 0) state.SkipWithError("the sprite was not made");
    const std::vector<SpriteBenchCall> calls = SpriteBenchCalls();
    Draw_ResetState();
    VertexBuilder_ResetStats();
    for (auto _ : state) {
        GR_StartFrame();
        GR_SetProjectionOrtho(0, 0, kSpriteBenchW, kSpriteBenchH, 0);
        GR_D3D_Clear(0xFF302010u, 1.0f, 1);
        for (const SpriteBenchCall& c : calls)
            draw_sprite_ext_direct(nullptr, sprite, 0, c.x + kSpriteBenchSide / 2, c.y + kSpriteBenchSide / 2, 1.0f,
                                   1.0f, c.angle, 0xFFFFFF, 1.0f);
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    state.counters["draws/frame"] =
        static_cast<double>(VertexBuilder_Stats().drawCalls) / static_cast<double>(state.iterations());
    if (VertexBuilder_Stats().drawCalls == 0) state.SkipWithError("nothing was drawn");
    Sprite_FreeAll();
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}
BENCHMARK(BM_SpriteDrawExtFromGameCode)->Unit(benchmark::kMillisecond);

void BM_SpriteDrawExtSdlRenderCopyEx(benchmark::State& state) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kSpriteBenchW, kSpriteBenchH, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        if (target) SDL_FreeSurface(target);
        return;
    }
    std::vector<uint32_t> texels = SpriteBenchImage();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kSpriteBenchSide, kSpriteBenchSide, 32,
                                                            kSpriteBenchSide * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(renderer, image);
    if (sprite == nullptr) state.SkipWithError("no SDL texture");
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    const std::vector<SpriteBenchCall> calls = SpriteBenchCalls();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0x10, 0x20, 0x30, 0xFF);
        SDL_RenderClear(renderer);
        for (const SpriteBenchCall& c : calls) {
            const SDL_FRect dest{c.x, c.y, static_cast<float>(kSpriteBenchSide), static_cast<float>(kSpriteBenchSide)};
            // SDL turns clockwise on screen, the game counter-clockwise.
            SDL_RenderCopyExF(renderer, sprite, nullptr, &dest, -c.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
    }
    SDL_DestroyTexture(sprite);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SpriteDrawExtSdlRenderCopyEx)->Unit(benchmark::kMillisecond);

} // namespace
