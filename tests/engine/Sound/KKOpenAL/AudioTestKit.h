// A started audio layer on the manual test device, for one test, on the
// runner's virtual clock; and small buffers to play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Runner/Timing.h"
#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "base/MemoryManager.h"

class AudioLayer : public ::testing::Test {
protected:
    // Also called by tests that want another device, after they have shut the running layer down.
    // The clock is set to 1,000,000 microseconds and the audio times to 0 before the layer starts,
    // so each test begins from the same moment.
    void Start(int32_t format = AL_FORMAT_STEREO_FLOAT32, int32_t frequency = 48000) {
        Timing_SetVirtualClock(true, 1000000);
        g_AudioTickTime = 0;
        g_AudioLastMixTime = 0;
        device = new ALCdevice_manual(format, frequency);
        device->SetupChannels();
        ASSERT_TRUE(OAL_StartupOnDevice(device));
        // Discards an error left by the start, so that a test's first read reports its own calls.
        OAL_GetError();
    }
    void SetUp() override { Start(); }
    // The times are globals and would otherwise leak into the next test.
    void TearDown() override {
        OAL_Shutdown();
        Timing_SetVirtualClock(false);
        g_AudioLastMixTime = 0;
        g_AudioTickTime = 0;
    }

    int32_t NewSource() {
        int32_t id = 0;
        OAL_GenSources(1, &id);
        return id;
    }
    // A buffer of the given samples (kept alive by the test).
    template <typename T>
    int32_t NewBuffer(const std::vector<T>& samples, int32_t format, int32_t frequency) {
        int32_t id = 0;
        OAL_GenBuffers(1, &id);
        OAL_BufferData(id, format, samples.data(), static_cast<int32_t>(samples.size() * sizeof(T)), frequency);
        return id;
    }
    int32_t State(int32_t source) {
        int32_t v = 0;
        OAL_GetSourcei(source, AL_SOURCE_STATE, &v);
        return v;
    }
    int32_t Offset(int32_t source) {
        // Starts at -1, which is not a valid position, so a query that writes nothing is noticed.
        int32_t v = -1;
        OAL_GetSourcei(source, AL_SAMPLE_OFFSET, &v);
        return v;
    }
    OALSource* Record(int32_t source) { return OAL_GetCurrentContext()->FindSource(source); }

    ALCdevice_manual* device = nullptr;
};
