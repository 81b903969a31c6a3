// The scene of AudioMixBench.cpp rendered by OpenAL Soft (Debian's
// libopenal) through its loopback device, which renders into memory without
// a sound card. Argument 0 keeps the library's default resampler, 1 asks for
// its linear one (what our mixer does).
//
// The head-to-head benchmark mixes one second with each mixer in turn in
// every iteration, so both see the same machine load. Both render on the
// calling thread (the loopback device has no mixing thread of its own), so
// each is timed by the thread's processor time, which other programs on a
// busy machine do not inflate: the benchmark's time is ours, and its
// "vs_openal" counter is our time over OpenAL Soft's over the whole run
// (below 1 when ours is faster).
#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "bench/AudioBenchScene.h"

namespace {

// The scene on a loopback device of OpenAL Soft; Error() says what failed,
// null when every voice plays.
class OpenAlSoftScene {
public:
    explicit OpenAlSoftScene(bool linear) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        m_device = openLoopback ? openLoopback(nullptr) : nullptr;
        if (!m_device || !m_render) {
            m_error = "no loopback device";
            return;
        }
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, kBenchOutputRate, ALC_MONO_SOURCES, 0,
                                     ALC_STEREO_SOURCES, kBenchVoices, 0};
        m_context = alcCreateContext(m_device, attributes);
        if (!m_context || !alcMakeContextCurrent(m_context)) {
            m_error = "no context on the loopback device";
            return;
        }
        ALint resampler = -1;
        if (linear) {
            if (alIsExtensionPresent("AL_SOFT_source_resampler")) {
                auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
                const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
                for (ALint i = 0; nameOf && i < count; ++i)
                    if (std::strcmp(nameOf(AL_RESAMPLER_NAME_SOFT, i), "Linear") == 0) resampler = i;
            }
            if (resampler < 0) {
                m_error = "no linear resampler";
                return;
            }
        }
        const std::vector<std::vector<int16_t>>& sounds = AudioBench_Sounds();
        m_sources.resize(kBenchVoices);
        m_buffers.resize(kBenchVoices);
        alGenSources(kBenchVoices, m_sources.data());
        alGenBuffers(kBenchVoices, m_buffers.data());
        ALint playing = 0;
        for (size_t i = 0; i < m_sources.size(); ++i) {
            const auto& pcm = sounds[i];
            alBufferData(m_buffers[i], AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                         kBenchSoundRate);
            const ALuint s = m_sources[i];
            alSourcei(s, AL_BUFFER, static_cast<ALint>(m_buffers[i]));
            alSourcei(s, AL_LOOPING, AL_TRUE);
            alSourcef(s, AL_GAIN, 1.0f / kBenchVoices);
            if (resampler >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, resampler);
            alSourcePlay(s);
            ALint st = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &st);
            playing += st == AL_PLAYING;
        }
        if (playing != kBenchVoices) m_error = "not every voice plays";
    }
    ~OpenAlSoftScene() {
        if (!m_sources.empty()) alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
        if (!m_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
        if (m_context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_context);
        }
        if (m_device) alcCloseDevice(m_device);
    }
    OpenAlSoftScene(const OpenAlSoftScene&) = delete;
    OpenAlSoftScene& operator=(const OpenAlSoftScene&) = delete;

    const char* Error() const { return m_error; }
    void MixOneSecond(std::vector<float>& block) {
        AudioBench_MixOneSecond(block, [&](float* out, int frames) { m_render(m_device, out, frames); });
    }

private:
    LPALCRENDERSAMPLESSOFT m_render = nullptr;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::vector<ALuint> m_sources, m_buffers;
    const char* m_error = nullptr;
};

void BM_AudioMix128StereoVoices_OpenALSoft(benchmark::State& state) {
    OpenAlSoftScene mixer(state.range(0) == 1);
    if (mixer.Error()) {
        state.SkipWithError(mixer.Error());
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
BENCHMARK(BM_AudioMix128StereoVoices_OpenALSoft)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AudioMix128StereoVoices_OursVsOpenALSoft(benchmark::State& state) {
    OurMixerScene ours;
    OpenAlSoftScene peer(state.range(0) == 1);
    if (!ours.Ok()) {
        state.SkipWithError("the audio layer did not start, or a voice does not play");
        return;
    }
    if (peer.Error()) {
        state.SkipWithError(peer.Error());
        return;
    }
    std::vector<float> ourBlock(kBenchBlock * 2), peerBlock(kBenchBlock * 2);
    double ourSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        ours.MixOneSecond(ourBlock);
        benchmark::DoNotOptimize(ourBlock.data());
        benchmark::ClobberMemory();
        const double between = ThreadSeconds();
        peer.MixOneSecond(peerBlock);
        benchmark::DoNotOptimize(peerBlock.data());
        benchmark::ClobberMemory();
        const double end = ThreadSeconds();
        ourSeconds += between - start;
        peerSeconds += end - between;
        state.SetIterationTime(between - start);
    }
    if (!AudioBench_Audible(ourBlock) || !AudioBench_Audible(peerBlock)) {
        state.SkipWithError("a mix is silent");
        return;
    }
    state.counters["openal_ms"] = 1000.0 * peerSeconds / static_cast<double>(state.iterations());
    state.counters["vs_openal"] = peerSeconds > 0 ? ourSeconds / peerSeconds : 0.0;
}
BENCHMARK(BM_AudioMix128StereoVoices_OursVsOpenALSoft)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
