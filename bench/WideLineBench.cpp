// The wide-line path as a hanging chain draws it: 300 links, each an outer
// line 4 pixels wide and an inner one 2 wide over 2 pixels of the rope
// (a third of the rope straight down, a third slanted, a third across),
// every line its own triangle fan and so its own draw, into a 640 x 360
// target on the software device. Beside it in the same run, the same
// vertices written as one triangle list in one draw: what the lines cost
// without their draws. A frame that draws nothing fails the benchmark.
#include <benchmark/benchmark.h>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "TexturedQuad.h"
#include "platform/Graphics/GfxDisplay.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kLineBenchW = 640, kLineBenchH = 360, kLinks = 300;

struct LinkLine {
    float x1, y1, x2, y2, w;
    uint32_t colour;
};

// The links' lines in drawing order, outer then inner for each link.
std::vector<LinkLine> ChainLines() {
    std::vector<LinkLine> lines;
    float x = 100.5f, y = 20.5f;
    for (int i = 0; i < kLinks; ++i) {
        const int third = i * 3 / kLinks;
        const float ux = third == 0 ? 0.0f : third == 1 ? 0.6f : 1.0f;
        const float uy = third == 0 ? 1.0f : third == 1 ? 0.8f : 0.0f;
        const float x2 = x + 2 * ux, y2 = y + 2 * uy;
        lines.push_back({x, y, x2, y2, 4, 0xFF303030u});
        lines.push_back({x, y, x2, y2, 2, 0xFF909090u});
        x += 5 * ux;
        y += 5 * uy;
    }
    return lines;
}

bool LineBenchDevice(benchmark::State& state) {
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    if (!GR_D3D_Init(nullptr, kLineBenchW, kLineBenchH, 0)) {
        state.SkipWithError("no device");
        return false;
    }
    Draw_ResetState();
    return true;
}

// A frame of the line benchmarks begun: the back buffer's projection and
// its clear.
void LineBenchFrame() {
    GR_StartFrame();
    GR_SetProjectionOrtho(0, 0, kLineBenchW, kLineBenchH, 0);
    GR_D3D_Clear(0xFF102030u, 1.0f, 1);
}

void LineBenchEnd(benchmark::State& state) {
    const double draws =
        static_cast<double>(VertexBuilder_Stats().drawCalls) / static_cast<double>(state.iterations());
    state.counters["draws/frame"] = draws;
    if (draws < 1) state.SkipWithError("nothing was drawn");
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}

void BM_WideLineChain(benchmark::State& state) {
    if (!LineBenchDevice(state)) return;
    const std::vector<LinkLine> lines = ChainLines();
    VertexBuilder_ResetStats();
    for (auto _ : state) {
        LineBenchFrame();
        for (const LinkLine& l : lines)
            Draw_LineWidthColour(l.x1, l.y1, l.x2, l.y2, l.w, l.colour, l.colour);
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    LineBenchEnd(state);
}
BENCHMARK(BM_WideLineChain)->Unit(benchmark::kMicrosecond);

// The same fans' triangles (0, 1, 2) and (0, 2, 3) of every line as one list.
void BM_WideLineChainOneList(benchmark::State& state) {
    if (!LineBenchDevice(state)) return;
    const std::vector<LinkLine> lines = ChainLines();
    VertexBuilder_ResetStats();
    for (auto _ : state) {
        LineBenchFrame();
        auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, Texture_GetTexture(GR_GetWhiteTexture()),
                                                                  16, static_cast<int>(6 * lines.size())));
        for (const LinkLine& l : lines) {
            const float len = std::sqrt((l.x2 - l.x1) * (l.x2 - l.x1) + (l.y2 - l.y1) * (l.y2 - l.y1));
            const float h = l.w / 2.0f, px = (l.y2 - l.y1) * h / len, py = (l.x2 - l.x1) * h / len;
            const float corner[4][2] = {{l.x1 + 1 - px, l.y1 + 1 + py},
                                        {l.x2 + 1 - px, l.y2 + 1 + py},
                                        {l.x2 + 1 + px, l.y2 + 1 - py},
                                        {l.x1 + 1 + px, l.y1 + 1 - py}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                const float pos[3] = {corner[k][0], corner[k][1], 0.0f};
                std::memcpy(v, pos, 12);
                std::memcpy(v + 12, &l.colour, 4);
                v += 16;
            }
        }
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    LineBenchEnd(state);
}
BENCHMARK(BM_WideLineChainOneList)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Strips of a sprite two pixels wide drawn side by side, as the lava's
// wavy surface draws itself: 576 quads of 2 x 96 pixels from a 1024 x 1024
// page, each its own rectangle of the batch, normal blending.
void BM_SpriteStrips(benchmark::State& state) {
    if (!LineBenchDevice(state)) return;
    constexpr int kPage = 1024, kStrips = 576;
    GRTexture page;
    std::vector<uint32_t> texels(static_cast<size_t>(kPage) * kPage);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    GfxTexture2DDesc desc;
    desc.width = desc.height = kPage;
    desc.format = GfxFormat::R8G8B8A8_UNorm;
    desc.bindFlags = GFX_BIND_SHADER_RESOURCE;
    GfxSubresourceData init{texels.data(), kPage * 4};
    GR_D3D_Device()->CreateTexture2D(desc, &init, &page.texture);
    GR_D3D_Device()->CreateShaderResourceView(page.texture, &page.view);
    if (page.texture == nullptr || page.view == nullptr) {
        state.SkipWithError("the page texture was not made");
        return;
    }
    VertexBuilder_ResetStats();
    for (auto _ : state) {
        LineBenchFrame();
        for (int i = 0; i < kStrips; ++i) {
            auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, &page, 24, 6));
            const float x0 = static_cast<float>(2 * (i % 320)), y0 = 200.0f + static_cast<float>((i * 7) % 5);
            const float u0 = static_cast<float>(2 * (i % 192)) / kPage, u1 = u0 + 2.0f / kPage;
            const float c[6][4] = {{x0, y0, u0, 0},        {x0 + 2, y0, u1, 0},          {x0 + 2, y0 + 96, u1, 96.0f / kPage},
                                   {x0 + 2, y0 + 96, u1, 96.0f / kPage}, {x0, y0 + 96, u0, 96.0f / kPage}, {x0, y0, u0, 0}};
            PutTexturedQuad(v, c, 0xFFFFFFFFu);
        }
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    LineBenchEnd(state);
}
BENCHMARK(BM_SpriteStrips)->Unit(benchmark::kMicrosecond);

} // namespace
