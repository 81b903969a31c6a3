// The scene both audio benchmarks mix: 128 different one-second stereo
// 16-bit sounds at 44,100 Hz, rendered at 48,000 Hz in 1,024-frame blocks.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

constexpr int kBenchVoices = 128;
constexpr int kBenchSoundRate = 44100;
constexpr int kBenchOutputRate = 48000;
constexpr int kBenchBlock = 1024;

inline const std::vector<std::vector<int16_t>>& AudioBench_Sounds() {
    static const std::vector<std::vector<int16_t>> sounds = [] {
        std::vector<std::vector<int16_t>> all(kBenchVoices);
        for (int v = 0; v < kBenchVoices; ++v) {
            const double hz = 110.0 + 7.0 * v;
            auto& pcm = all[static_cast<size_t>(v)];
            pcm.resize(static_cast<size_t>(kBenchSoundRate) * 2);
            for (int i = 0; i < kBenchSoundRate; ++i) {
                const double t = static_cast<double>(i) / kBenchSoundRate;
                pcm[2 * static_cast<size_t>(i)] = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * t));
                pcm[2 * static_cast<size_t>(i) + 1] =
                    static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * 1.5 * t));
            }
        }
        return all;
    }();
    return sounds;
}
