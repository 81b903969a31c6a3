// The sound systems for the tables of holders whose sounds, buffers,
// emitters and groups go while they play: the audio engine on the manual
// device inside the file places (streams and group files are read from the
// game folder), or the legacy layer on the same kind of device, with a
// canvas that takes the audio overlays' drawing and the asynchronous
// events logged; and the phases' hooks of the sound: a mixed block, the
// stream threads' passes and a tick after every frame, the overlays as the
// draw, and the sound's end as the game's (started again for the next
// case).
#pragma once

#include "tests/engine/Sound/AudioEngineKit.h"
#include "tests/engine/Sound/AudioEventLog.h"

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Sound/Audio_Debug.h"
#include "engine/Sound/Legacy_Sound.h"
#include "tests/support/BuiltinCallSupport.h"
#include "tests/support/FilesTestSupport.h"
#include "tests/support/HolderPhases.h"

namespace audioholders {

inline void NoText(float, float, uint32_t, uint32_t, const char*) {}
inline void NoRect(float, float, float, float, uint32_t) {}
inline int32_t EightWide(const char*) {
    return 8;
}
inline int32_t TenHigh() {
    return 10;
}

// A data buffer of 0.1 s of 16-bit samples.
inline int32_t Samples() {
    const std::vector<int16_t> pcm = audiokit::Sine(4410, 44100, 440.0, 0.5);
    return Buffer_CreateFromBytes(pcm.data(), static_cast<int32_t>(pcm.size() * 2));
}

} // namespace audioholders

class AudioHolders : public AudioEngineOn<filestest::FilePlaces> {
protected:
    void SetUp() override {
        AudioEngineOn<filestest::FilePlaces>::SetUp();
        saved = AudioDebug_Canvas();
        AudioDebug_Canvas() = {audioholders::NoText, audioholders::NoRect, audioholders::EightWide,
                               audioholders::TenHigh};
        Async_SetEventSink(audioevents::Record);
    }
    void TearDown() override {
        AudioDebug_Canvas() = saved;
        Audio_SyncGroupDebug(-1);
        g_CommandLine.debugOverlayFlags = 0;
        AudioEngineOn<filestest::FilePlaces>::TearDown();
        Async_Clear();
        Async_SetEventSink(nullptr);
        Buffer_FreeAll();
        DS_FreeAll();
    }
    // The legacy layer in place of the engine, for a case whose game chose
    // it; the case's end starts the engine again.
    void StartLegacy() {
        TearDownEngine();
        ASSERT_TRUE(audiokit::StartLegacyLayer(manual));
        SoundSlot_ClearAll();
    }
    // One block mixed, every stream thread's pass over it, and the tick of
    // the system the game chose.
    void Step() {
        Render(4410);
        Audio_Ogg().SyncPasses();
        if (g_Options.newAudio)
            Tick();
        else
            SoundHardware_Tick();
    }
    // A step of several frames checks holders that let go over a few (a
    // soft stop takes three ticks).
    holders::Hooks Hooks(int32_t stepFrames = 1) {
        holders::Hooks h;
        h.frame = [this] { Step(); };
        h.stepFrames = stepFrames;
        h.draw = [this] {
            Audio_SetDebug(true);
            Audio_DrawDebug();
            Audio_SyncGroupDebug(shownGroup);
            Audio_DrawSyncDebug();
            Audio_SyncGroupDebug(-1);
        };
        // The runner's end: the legacy table and slots go, then the engine
        // and the output.
        h.end = [this] {
            const bool legacy = !g_Options.newAudio;
            Sound_DeleteAll();
            SoundSlot_ClearAll();
            if (legacy) {
                OAL_Shutdown();
                g_Options.newAudio = true;
            } else {
                TearDownEngine();
            }
            manual = new ALCdevice_manual(AL_FORMAT_STEREO16, 44100);
            StartOn(manual);
        };
        return h;
    }
    // The sync group whose overlay the draw shows too (-1 none).
    int32_t shownGroup = -1;
    AudioDebugCanvas saved;
    BuiltinCaller calls;
};
