// The scene both audio benchmarks mix: 128 different one-second stereo
// 16-bit sounds at 44,100 Hz, rendered at 48,000 Hz in 1,024-frame blocks,
// and the checks that a mixer really mixed it.
#pragma once

#include <algorithm>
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

// Whether a mixed block of the scene carries sound on both channels: a
// mixer that drops its voices renders silence, and its time says nothing.
// (The 128 sines at a gain of 1/128 each add up to pulses seven times a
// second; between them a block still peaks near 0.003.)
inline bool AudioBench_Audible(const std::vector<float>& block) {
    float peak[2] = {0.0f, 0.0f};
    for (size_t i = 0; i < block.size(); ++i)
        peak[i % 2] = std::max(peak[i % 2], std::fabs(block[i]));
    return peak[0] > 0.0005f && peak[1] > 0.0005f;
}

class ALCdevice_struct;

// One second of the scene, block by block, through `mix(block, frames)`.
template <typename Mix> void AudioBench_MixOneSecond(std::vector<float>& block, Mix&& mix) {
    for (int done = 0; done < kBenchOutputRate; done += kBenchBlock)
        mix(block.data(), std::min(kBenchBlock, kBenchOutputRate - done));
}

// The scene on our mixer, driven as the host's audio thread drives it: mix
// a block, then move the sources on. Ok() is false when the audio layer
// could not start or a voice does not play.
class OurMixerScene {
public:
    OurMixerScene();
    ~OurMixerScene();
    OurMixerScene(const OurMixerScene&) = delete;
    OurMixerScene& operator=(const OurMixerScene&) = delete;

    bool Ok() const { return m_ok; }
    void MixOneSecond(std::vector<float>& block);

private:
    ALCdevice_struct* m_device = nullptr;
    bool m_started = false, m_ok = false;
};
