// One second of output at 48,000 Hz from 128 voices of looping stereo
// 16-bit sound at 44,100 Hz (so every voice is resampled), mixed by our
// mixer into float stereo in 1,024-frame blocks, as the host device asks
// for them. OpenAlSoftBench.cpp renders the same scene with OpenAL Soft in
// the same run. The "x_realtime" counter says how many seconds of output
// one second of work mixes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/Sound/KKOpenAL/ALCdevice.h"
#include "Files/Sound/KKOpenAL/ALu.h"
#include "Files/Sound/KKOpenAL/OAL.h"
#include "bench/AudioBenchScene.h"

namespace {

void BM_AudioMix128StereoVoices_Ours(benchmark::State& state) {
    auto* device = new ALCdevice_struct();
    device->format = AL_FORMAT_STEREO_FLOAT32;
    device->frequency = kBenchOutputRate;
    device->SetupChannels();
    if (!OAL_StartupOnDevice(device)) {
        state.SkipWithError("the audio layer is already started");
        return;
    }
    const std::vector<std::vector<int16_t>>& sounds = AudioBench_Sounds();
    std::vector<int32_t> sources(kBenchVoices), buffers(kBenchVoices);
    OAL_GenSources(kBenchVoices, sources.data());
    OAL_GenBuffers(kBenchVoices, buffers.data());
    for (int i = 0; i < kBenchVoices; ++i) {
        const auto& pcm = sounds[static_cast<size_t>(i)];
        OAL_BufferData(buffers[i], AL_FORMAT_STEREO16, pcm.data(), static_cast<int32_t>(pcm.size() * 2),
                       kBenchSoundRate);
        OAL_Sourcei(sources[i], AL_BUFFER, buffers[i]);
        OAL_Sourcei(sources[i], AL_LOOPING, 1);
        OAL_Sourcef(sources[i], AL_GAIN, 1.0f / kBenchVoices);
        OAL_SourcePlay(sources[i]);
    }
    std::vector<float> block(kBenchBlock * 2);
    for (auto _ : state) {
        for (int done = 0; done < kBenchOutputRate; done += kBenchBlock) {
            const int n = std::min(kBenchBlock, kBenchOutputRate - done);
            Audio_Mix(device, block.data(), n);
            Audio_AdvanceSources(device, n);
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    if (std::all_of(block.begin(), block.end(), [](float x) { return x == 0.0f; }))
        state.SkipWithError("the voices mixed to silence");
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    OAL_Shutdown();
}
BENCHMARK(BM_AudioMix128StereoVoices_Ours)->Unit(benchmark::kMillisecond);

} // namespace
