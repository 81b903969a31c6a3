// One second of output at 48,000 Hz from 128 voices of looping stereo
// 16-bit sound at 44,100 Hz (so every voice is resampled), mixed by our
// mixer into float stereo in 1,024-frame blocks, as the host device asks
// for them. OpenAlSoftBench.cpp renders the same scene with OpenAL Soft in
// the same run, and times the two against each other. The "x_realtime"
// counter says how many seconds of output one second of work mixes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "bench/AudioBenchScene.h"

OurMixerScene::OurMixerScene() {
    if (OAL_IsStarted()) return; // the layer belongs to someone else
    auto* device = new ALCdevice_struct();
    device->format = AL_FORMAT_STEREO_FLOAT32;
    device->frequency = kBenchOutputRate;
    device->SetupChannels();
    if (!OAL_StartupOnDevice(device)) return; // the layer closed it
    m_device = device;
    m_started = true;
    const std::vector<std::vector<int16_t>>& sounds = AudioBench_Sounds();
    std::vector<int32_t> sources(kBenchVoices), buffers(kBenchVoices);
    OAL_GenSources(kBenchVoices, sources.data());
    OAL_GenBuffers(kBenchVoices, buffers.data());
    int playing = 0;
    for (int i = 0; i < kBenchVoices; ++i) {
        const auto& pcm = sounds[static_cast<size_t>(i)];
        OAL_BufferData(buffers[static_cast<size_t>(i)], AL_FORMAT_STEREO16, pcm.data(),
                       static_cast<int32_t>(pcm.size() * 2), kBenchSoundRate);
        const int32_t s = sources[static_cast<size_t>(i)];
        OAL_Sourcei(s, AL_BUFFER, buffers[static_cast<size_t>(i)]);
        OAL_Sourcei(s, AL_LOOPING, 1);
        OAL_Sourcef(s, AL_GAIN, 1.0f / kBenchVoices);
        OAL_SourcePlay(s);
        int32_t st = 0;
        OAL_GetSourcei(s, AL_SOURCE_STATE, &st);
        playing += st == AL_PLAYING;
    }
    m_ok = playing == kBenchVoices;
}

OurMixerScene::~OurMixerScene() {
    if (m_started) OAL_Shutdown();
}

void OurMixerScene::MixOneSecond(std::vector<float>& block) {
    AudioBench_MixOneSecond(block, [&](float* out, int frames) {
        Audio_Mix(m_device, out, frames);
        Audio_AdvanceSources(m_device, frames);
    });
}

namespace {

void BM_AudioMix128StereoVoices_Ours(benchmark::State& state) {
    OurMixerScene mixer;
    if (!mixer.Ok()) {
        state.SkipWithError("the audio layer did not start, or a voice does not play");
        return;
    }
    std::vector<float> block(kBenchBlock * 2);
    for (auto _ : state) {
        mixer.MixOneSecond(block);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    if (!AudioBench_Audible(block)) {
        state.SkipWithError("the mix is silent");
        return;
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AudioMix128StereoVoices_Ours)->Unit(benchmark::kMillisecond);

} // namespace
