// The audio engine started for one test on a device the test drives (the
// manual device, or the null device on a clock the test owns), and the
// sounds the tests play: WAV images and Ogg Vorbis sines encoded here with
// the Vorbis encoder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/IO/GameData_Image.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Ogg.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Types.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "tests/support/CaptureConsole.h"
#include "tests/support/SoundEncoders.h"

namespace audiokit {

// The chunk of a built data file with the given tag.
inline CChunk FindChunk(const std::vector<uint8_t>& file, const char (&tag)[5]) {
    CChunk chunk;
    chunk.image.data = file.data();
    chunk.image.size = static_cast<uint32_t>(file.size());
    for (size_t at = 8; at + 8 <= file.size();) {
        const uint32_t length = ReadLE32(file.data() + at + 4);
        if (ReadLE32(file.data() + at) == ChunkTag(tag)) {
            chunk.tag = ChunkTag(tag);
            chunk.payload = static_cast<uint32_t>(at + 8);
            chunk.length = length;
            return chunk;
        }
        at += 8 + length;
    }
    ADD_FAILURE() << "no chunk " << tag;
    return chunk;
}

using soundenc::OggSine;
using soundenc::Sine;
using soundenc::Wav16;

// Keeps every line the debug console prints while it lives.
using kktest::DebugConsoleCapture;

// The output on a new manual device, for the legacy layer (the data file
// chose it: the engine stays off); false when the device does not start.
inline bool StartLegacyLayer(ALCdevice_manual*& device) {
    g_CommandLine.noAudio = false;
    g_Options.newAudio = false;
    device = new ALCdevice_manual(AL_FORMAT_STEREO16, 44100);
    device->SetupChannels();
    if (!OAL_StartupOnDevice(device)) return false;
    OAL_GetError();
    return true;
}

// Holds stream thread `thread` in its next pass, after it has taken its
// requests and before it serves its channels, until Release (or the end of
// the holder): what the main thread does meanwhile meets a thread in the
// middle of its work.
class OggPassHold {
public:
    explicit OggPassHold(int32_t thread) {
        State& s = Shared();
        std::lock_guard<std::mutex> hold(s.lock);
        s.thread = thread;
        s.armed = true;
        s.reached = false;
        s.released = false;
        Ogg_SetPassHook(&OggPassHold::Pass);
    }
    ~OggPassHold() {
        Release();
        Ogg_SetPassHook(nullptr);
    }
    OggPassHold(const OggPassHold&) = delete;
    OggPassHold& operator=(const OggPassHold&) = delete;
    // True once the thread waits in the hold (false after 10 s).
    bool WaitReached() {
        State& s = Shared();
        std::unique_lock<std::mutex> hold(s.lock);
        return s.wake.wait_for(hold, std::chrono::seconds(10), [&] { return s.reached; });
    }
    void Release() {
        State& s = Shared();
        std::lock_guard<std::mutex> hold(s.lock);
        s.armed = false;
        s.released = true;
        s.wake.notify_all();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        int32_t thread = 0;
        bool armed = false, reached = false, released = false;
    };
    static State& Shared() {
        static State state;
        return state;
    }
    static void Pass(int32_t thread) {
        State& s = Shared();
        std::unique_lock<std::mutex> hold(s.lock);
        if (!s.armed || thread != s.thread) return;
        s.armed = false;
        s.reached = true;
        s.wake.notify_all();
        s.wake.wait(hold, [&] { return s.released; });
    }
};

} // namespace audiokit

// The engine on the manual device (or a device the test makes); sounds are
// added to the asset table straight from the test's bytes. `Base` is the
// test's own fixture (file places, ...).
template <typename Base = ::testing::Test> class AudioEngineOn : public Base {
protected:
    void StartOn(ALCdevice_struct* device) {
        Timing_SetVirtualClock(true, 1000000);
        g_AudioTickTime = 0;
        g_AudioLastMixTime = 0;
        g_CommandLine.noAudio = false;
        g_Options.newAudio = true;
        device->SetupChannels();
        ASSERT_TRUE(OAL_StartupOnDevice(device));
        OAL_GetError();
        Audio_Init();
    }
    void SetUp() override {
        Base::SetUp();
        manual = new ALCdevice_manual(AL_FORMAT_STEREO16, 44100);
        StartOn(manual);
    }
    void TearDown() override {
        TearDownEngine();
        Base::TearDown();
    }
    void TearDownEngine() {
        Audio_Shutdown();
        OAL_Shutdown();
        Timing_SetVirtualClock(false);
        g_AudioLastMixTime = 0;
        g_AudioTickTime = 0;
        g_Options.newAudio = false;
    }

    // An asset over a copy of the bytes that lives until the engine is down
    // (a stream's worker may still read it after the test body has ended);
    // prepared as `kind` gives.
    int32_t AddSound(const std::vector<uint8_t>& source, int32_t kind, const char* name = "snd") {
        const std::vector<uint8_t>& bytes = soundBytes.emplace_back(source);
        auto s = std::make_unique<AudioSound>();
        s->name = name;
        s->streamed = kind >= 1 && kind <= 100;
        s->compressed = s->streamed || kind == 102;
        s->decodeOnLoad = kind == 103;
        s->bufferId = 0;
        s->data = bytes.data();
        s->dataSize = static_cast<uint32_t>(bytes.size());
        AudioSound_Prepare(s.get(), 0);
        Audio_Sounds().push_back(std::move(s));
        return static_cast<int32_t>(Audio_Sounds().size()) - 1;
    }
    int32_t SourceOfVoice(int32_t voiceId) {
        AudioVoice* v = Audio_FindVoice(voiceId);
        return v ? Audio_SourceId(v->sourceIndex) : 0;
    }
    int32_t State(int32_t source) {
        int32_t v = 0;
        OAL_GetSourcei(source, AL_SOURCE_STATE, &v);
        return v;
    }
    // The gain last set on the source (the layer's getter answers the gain
    // the mixer applied).
    float Gain(int32_t source) {
        const OALSource* s = OAL_GetCurrentContext()->FindSource(source);
        return s ? s->gain : -1.0f;
    }
    // One block mixed, then every stream worker's pass over it.
    void Render(int32_t frames) {
        manual->Render(frames);
        Audio_Ogg().SyncPasses();
    }
    void Tick(int64_t advanceUs = 16667) {
        Timing_AdvanceVirtualClock(advanceUs);
        Audio_Tick();
    }

    ALCdevice_manual* manual = nullptr;
    // The bytes behind the added sounds, freed after TearDown.
    std::deque<std::vector<uint8_t>> soundBytes;
};

using AudioEngine = AudioEngineOn<>;
