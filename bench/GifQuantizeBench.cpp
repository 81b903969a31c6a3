// Quantising one 320 x 240 frame to 256 colours: the GIF writer's NeuQuant
// (at the default sampling of 10 and at the finest, 1) against giflib's own
// median-cut GifQuantizeBuffer on the same pixels.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <cstdint>
#include <vector>

#include "engine/Support/Support_GIF.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A frame with gradients, flat areas and a checkered patch.
const std::vector<uint32_t>& Frame() {
    // Built once, on the first call, and shared by both benchmarks. Each calls this before its
    // timed loop, so making the pixels is never measured.
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> p(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t r = static_cast<uint32_t>(x * 255 / kWidth);
                uint32_t g = static_cast<uint32_t>(y * 255 / kHeight);
                uint32_t b = static_cast<uint32_t>((x + y) & 0xFF);
                // Squares of 4 x 4 pixels alternate by the parity of their column plus row: at
                // (204, 152) 51 + 38 = 89 is odd and gives 240, at (208, 152) 90 is even and gives
                // 16.
                if (x > 200 && y > 150) {
                    r = g = b = ((x / 4 + y / 4) & 1) ? 240 : 16;
                } else if (x < 60) {
                    r = 30, g = 90, b = 200;
                }
                // Red sits in the low byte and alpha is opaque, so the flat area's 30, 90, 200 is
                // stored as 0xFFC85A1E.
                p[static_cast<size_t>(y) * kWidth + x] = r | (g << 8) | (b << 16) | 0xFF000000u;
            }
        return p;
    }();
    return pixels;
}

void BM_GifNeuQuant(benchmark::State& state) {
    const std::vector<uint32_t>& frame = Frame();
    std::vector<uint8_t> out(frame.size());
    for (auto _ : state) {
        // A new quantiser each iteration, so building the palette is timed together with mapping
        // every pixel.
        NeuQuant quant(static_cast<int32_t>(state.range(0)));
        quant.Init(frame.data(), kWidth, kHeight);
        quant.Build();
        for (size_t i = 0; i < frame.size(); ++i) {
            const uint32_t p = frame[i];
            // Map is given blue first, then green and red, the reverse of the byte order in the
            // pixel.
            out[i] = static_cast<uint8_t>(quant.Map(static_cast<int32_t>((p >> 16) & 0xFF),
                                                    static_cast<int32_t>((p >> 8) & 0xFF),
                                                    static_cast<int32_t>(p & 0xFF)));
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The flat area must map to one palette entry near its colour.
    NeuQuant check(static_cast<int32_t>(state.range(0)));
    check.Init(frame.data(), kWidth, kHeight);
    check.Build();
    uint8_t r, g, b;
    // Same blue, green, red order going in, while Colour hands back red, green, blue. Each channel
    // may be off by 10 at most.
    check.Colour(check.Map(200, 90, 30), r, g, b);
    if (r < 20 || r > 40 || g < 80 || g > 100 || b < 190 || b > 210)
        state.SkipWithError("NeuQuant mapped the flat area to a distant colour");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_GifNeuQuant)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GifQuantizeBufferPeer(benchmark::State& state) {
    const std::vector<uint32_t>& frame = Frame();
    // The peer reads separate colour planes, so the pixels are split once, outside the timing.
    std::vector<GifByteType> red(frame.size()), green(frame.size()), blue(frame.size()), out(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) {
        red[i] = static_cast<GifByteType>(frame[i] & 0xFF);
        green[i] = static_cast<GifByteType>((frame[i] >> 8) & 0xFF);
        blue[i] = static_cast<GifByteType>((frame[i] >> 16) & 0xFF);
    }
    GifColorType map[256];
    for (auto _ : state) {
        // Set again each iteration because giflib overwrites it with the number of colours it
        // really used.
        int size = 256;
        if (GifQuantizeBuffer(kWidth, kHeight, &size, red.data(), green.data(), blue.data(), out.data(), map) !=
            GIF_OK) {
            state.SkipWithError("GifQuantizeBuffer failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Counted in pixels, 76,800 an iteration, as in the NeuQuant case, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_GifQuantizeBufferPeer)->Unit(benchmark::kMillisecond);

} // namespace
