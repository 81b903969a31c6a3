// The host output device as the engine uses it: the layer started on the
// system's output, a tone mixed into it. Under SDL's disk driver the mixed
// samples land in a file that AudioDiskSine.sh measures; without
// KK_AUDIO_DISK_FILE the case has nothing to write to and is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/Runner/Timing.h"
#include "engine/Sound/KKOpenAL/ALCdevice_host.h"
#include "engine/Sound/KKOpenAL/OAL.h"

namespace {

TEST(HostAudioDisk, ToneReachesTheDiskDriver) {
    const char* file = std::getenv("KK_AUDIO_DISK_FILE");
    if (!file) GTEST_SKIP() << "KK_AUDIO_DISK_FILE not set";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file, 1);

    ASSERT_TRUE(OAL_Startup(nullptr, nullptr));
    auto* device = dynamic_cast<ALCdevice_host*>(OAL_GetContextsDevice(OAL_GetCurrentContext()));
    ASSERT_NE(device, nullptr) << "fell back to the null device";
    EXPECT_STREQ(device->DriverName(), "disk");
    // The measuring script reads the file as this format.
    EXPECT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);
    EXPECT_EQ(device->frequency, 48000);

    // One second of a 440 Hz sine at half scale: exactly 440 cycles, so it
    // loops without a seam.
    std::vector<int16_t> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(std::lround(16384.0 * std::sin(2.0 * M_PI * 440.0 * i / 48000.0)));
    int32_t source = 0, buffer = 0;
    OAL_GenSources(1, &source);
    OAL_GenBuffers(1, &buffer);
    OAL_BufferData(buffer, AL_FORMAT_MONO16, tone.data(), static_cast<int32_t>(tone.size() * 2), 48000);
    OAL_Sourcei(source, AL_BUFFER, buffer);
    OAL_Sourcei(source, AL_LOOPING, 1);
    OAL_Source3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f); // ahead: 0.7071 of it on each channel
    g_AudioTickTime = Timing_Microseconds();
    OAL_SourcePlay(source);
    EXPECT_EQ(OAL_GetError(), 0);

    // The disk driver writes in real time; wait (bounded) for a second of
    // tone beyond the start, however busy the machine is.
    const std::uintmax_t wanted = 48000u * 8u * 6u / 5u;
    for (int i = 0; i < 200; ++i) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) >= wanted && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int32_t state = 0;
    OAL_GetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    int32_t offset = 0;
    OAL_GetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    EXPECT_GT(offset, 0) << "the device thread moves the source on";
    EXPECT_TRUE(OAL_Shutdown());
}

} // namespace

namespace {

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? old : "", old != nullptr});
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
            else unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> m_saved;
};

TEST(HostAudioDisk, CaptureFromTheDiskDriverFillsTheRing) {
    // Half a second of a constant 0.5 at 16,000 Hz mono float, as the
    // recorder asks the device for it.
    const std::string input = ::testing::TempDir() + "kk_capture_in_" + std::to_string(getpid()) + ".raw";
    {
        std::vector<float> samples(8000, 0.5f);
        FILE* f = std::fopen(input.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(samples.data(), sizeof(float), samples.size(), f);
        std::fclose(f);
    }
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILEIN", input.c_str());

    const char* list = OAL_GetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list[0], '\0') << "the disk driver offers a capture device";
    ALCdevice_struct* device = OAL_CaptureOpenDevice(list, 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    OAL_CaptureStart(device);
    int32_t available = 0;
    for (int i = 0; i < 300 && available < 12000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        OAL_GetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    }
    OAL_CaptureStop(device);
    ASSERT_GE(available, 12000);
    std::vector<int16_t> got(static_cast<size_t>(available));
    OAL_CaptureSamples(device, got.data(), available);
    OAL_CaptureCloseDevice(device);
    std::remove(input.c_str());

    // What was recorded is the tone converted to 16 bits; silence around it.
    int tone = 0;
    for (int16_t v : got) {
        if (v == 0) continue;
        ASSERT_EQ(v, 16383);
        ++tone;
    }
    EXPECT_GT(tone, 1000);
    EXPECT_LE(tone, 8000);
}

} // namespace
