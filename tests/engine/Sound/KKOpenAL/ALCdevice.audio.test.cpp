// Output and capture devices: the null device's blocks on its clock, the
// fallback when the system has no output, the capture ring and the capture
// conversion.
#include "tests/engine/Sound/KKOpenAL/AudioTestKit.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Sound/KKOpenAL/ALCdevice_host.h"
#include "engine/Sound/KKOpenAL/RingBuffer.h"

namespace {

std::atomic<int64_t> g_FakeNow{5000000};
int64_t FakeClock() { return g_FakeNow.load(); }

// Waits (bounded) until the null device has mixed `blocks` blocks.
bool WaitForBlocks(const ALCdevice_null* device, int64_t blocks) {
    for (int i = 0; i < 5000 && device->BlocksMixed() < blocks; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return device->BlocksMixed() == blocks;
}

TEST(NullDevice, MixesWholeBlocksOfSixteenHundredFramesOnItsClock) {
    auto* device = new ALCdevice_null(&FakeClock);
    device->SetupChannels();
    ASSERT_TRUE(OAL_StartupOnDevice(device));
    std::vector<int16_t> sound(1000, 8000);
    int32_t s = 0, b = 0;
    OAL_GenSources(1, &s);
    OAL_GenBuffers(1, &b);
    OAL_BufferData(b, AL_FORMAT_MONO16, sound.data(), 2000, 48000);
    OAL_Sourcei(s, AL_BUFFER, b);
    OAL_Sourcei(s, AL_NO_SPATIALISATION, 1);
    OAL_SourcePlay(s);
    device->StartPlayback();

    g_FakeNow += 33000; // 1,584 frames: not yet a block
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device->BlocksMixed(), 0);
    g_FakeNow += 100000 - 33000; // 4,800 frames due: three blocks
    EXPECT_TRUE(WaitForBlocks(device, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device->BlocksMixed(), 3);
    const std::vector<uint8_t> last = device->LastBlock();
    EXPECT_EQ(last.size(), 6400u);

    // The one-shot sound ended in the first block and its source stopped.
    int32_t state = 0;
    OAL_GetSourcei(s, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_TRUE(OAL_Shutdown());
}

std::atomic<int32_t> g_RestingReads{0};
int64_t RestingClock() {
    g_RestingReads.fetch_add(1);
    return 7000000;
}

// With no block due the thread sleeps until one would be (a block is
// 33 ms), instead of waking every millisecond to look at the clock.
TEST(NullDevice, SleepsUntilItsNextBlockIsDue) {
    ALCdevice_null device(&RestingClock);
    device.SetupChannels();
    device.StartPlayback();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(g_RestingReads.load(), 12) << "the thread looked at the clock more often than once a block";
    device.StopPlayback();
    EXPECT_EQ(device.BlocksMixed(), 0);
}

TEST(OutputDeviceChoice, FallsBackToTheNullDeviceWithoutAnOutput) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "kk-no-such-driver", 1);
    ALCdevice_struct* device = OAL_OpenDevice();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(device->frequency, 48000);
    EXPECT_EQ(device->updateSize, 1600);
    EXPECT_EQ(device->outputChannels, 2);
    OAL_CloseDevice(device);
    EXPECT_EQ(OAL_GetError(), AL_INVALID_VALUE) << "the refused output is the layer's error until it is read";
}

TEST(CaptureRing, HoldsOneByteLessThanItsCapacity) {
    RingBuffer ring(64000);
    std::vector<uint8_t> in(70000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(ring.Write(in.data(), 70000), 63999u);
    EXPECT_EQ(ring.Available(), 63999u);
    EXPECT_EQ(ring.Free(), 0u);
    EXPECT_EQ(ring.Write(in.data(), 1), 0u) << "a full ring drops the newest bytes";

    // Read part, write across the end of the block, read it all back in order.
    std::vector<uint8_t> out(64000);
    EXPECT_EQ(ring.Read(out.data(), 60000), 60000u);
    EXPECT_EQ(ring.Write(in.data() + 63999, 6001), 6001u);
    EXPECT_EQ(ring.Read(out.data(), 64000), 10000u);
    for (size_t i = 0; i < 10000; ++i) ASSERT_EQ(out[i], in[60000 + i]) << i;
    EXPECT_EQ(ring.Available(), 0u);
}

TEST(CaptureConversion, FloatStreamsBecomeSixteenKilohertzMono) {
    // One second of 48,000 Hz mono float in 10 ms packets.
    std::vector<float> packet(480);
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = i % 3 == 0 ? 0.5f : -0.25f;
    int16_t out[2048];
    int32_t total = 0;
    for (int p = 0; p < 100; ++p) {
        const int32_t n = Capture_Convert(packet.data(), 480, 1, 32, 48000, out, 2048);
        EXPECT_EQ(n, 160);
        total += n;
    }
    EXPECT_EQ(total, 16000);
    EXPECT_EQ(out[0], 16383); // trunc(0.5 × 32767), the nearest earlier input every third frame
    EXPECT_EQ(out[1], 16383);

    const float stereo[4] = {0.5f, -0.5f, 1.0f, 0.0f};
    EXPECT_EQ(Capture_Convert(stereo, 2, 2, 32, 16000, out, 2048), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 16383);

    const int16_t pcm[3] = {1, -2, 3};
    EXPECT_EQ(Capture_Convert(pcm, 3, 1, 16, 44100, out, 2048), 3) << "16-bit mono is taken as it is";
    EXPECT_EQ(out[1], -2);
    EXPECT_EQ(Capture_Convert(pcm, 1, 3, 16, 16000, out, 2048), 0);
    const float loud[1] = {4.0f};
    Capture_Convert(loud, 1, 1, 32, 16000, out, 2048);
    EXPECT_EQ(out[0], 32767);
}

TEST(CaptureDevices, AnUnknownNameOpensNothing) {
    EXPECT_EQ(OAL_CaptureOpenDevice("kk no such microphone", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    const char* list = OAL_GetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(list, nullptr);
    // Names each ended by NUL, the list by an empty name.
    size_t at = 0;
    while (list[at] != '\0') at += std::char_traits<char>::length(list + at) + 1;
    EXPECT_LT(at, 1024u);
}

} // namespace
