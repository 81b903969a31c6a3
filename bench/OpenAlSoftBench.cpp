// The scene of AudioMixBench.cpp rendered by OpenAL Soft (Debian's
// libopenal) through its loopback device, which renders into memory without
// a sound card. Argument 0 keeps the library's default resampler, 1 asks for
// its linear one (what our mixer does).
#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/AudioBenchScene.h"

namespace {

void BM_AudioMix128StereoVoices_OpenALSoft(benchmark::State& state) {
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !render) {
        state.SkipWithError("no loopback device");
        return;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kBenchOutputRate, ALC_MONO_SOURCES, 0,
                                 ALC_STEREO_SOURCES, kBenchVoices, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    alcMakeContextCurrent(context);

    ALint resampler = -1;
    if (state.range(0) == 1 && alIsExtensionPresent("AL_SOFT_source_resampler")) {
        auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
        const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
        for (ALint i = 0; nameOf && i < count; ++i)
            if (std::strcmp(nameOf(AL_RESAMPLER_NAME_SOFT, i), "Linear") == 0) resampler = i;
        if (resampler < 0) {
            state.SkipWithError("no linear resampler");
            return;
        }
    }

    const std::vector<std::vector<int16_t>>& sounds = AudioBench_Sounds();
    std::vector<ALuint> sources(kBenchVoices), buffers(kBenchVoices);
    alGenSources(kBenchVoices, sources.data());
    alGenBuffers(kBenchVoices, buffers.data());
    for (int i = 0; i < kBenchVoices; ++i) {
        const auto& pcm = sounds[static_cast<size_t>(i)];
        alBufferData(buffers[static_cast<size_t>(i)], AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * 2), kBenchSoundRate);
        const ALuint s = sources[static_cast<size_t>(i)];
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers[static_cast<size_t>(i)]));
        alSourcei(s, AL_LOOPING, AL_TRUE);
        alSourcef(s, AL_GAIN, 1.0f / kBenchVoices);
        if (resampler >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, resampler);
        alSourcePlay(s);
    }
    ALint playing = 0;
    for (ALuint s : sources) {
        ALint st = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &st);
        playing += st == AL_PLAYING;
    }
    if (playing != kBenchVoices) {
        state.SkipWithError("not every voice plays");
        return;
    }

    std::vector<float> block(kBenchBlock * 2);
    for (auto _ : state) {
        for (int done = 0; done < kBenchOutputRate; done += kBenchBlock) {
            const int n = std::min(kBenchBlock, kBenchOutputRate - done);
            render(device, block.data(), n);
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    if (std::all_of(block.begin(), block.end(), [](auto x) { return x == 0; }))
        state.SkipWithError("the voices mixed to silence");
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    alDeleteSources(kBenchVoices, sources.data());
    alDeleteBuffers(kBenchVoices, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_AudioMix128StereoVoices_OpenALSoft)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
