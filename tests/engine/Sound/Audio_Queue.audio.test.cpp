// Play queues report each data buffer once (played out, or the queue
// freed), and a recorder delivers what its capture device recorded about
// ten times a second.
#include "tests/engine/Sound/AudioEngineKit.h"
#include "tests/engine/Sound/AudioEventLog.h"

#include "base/ProcessExit.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Error.h"
#include "engine/Sound/Audio_BufferSound.h"
#include "engine/Sound/Audio_Queue.h"
#include "support/ConversionTestSupport.h"

namespace {

// Drives play queues and a recorder with a clock and output that move only when a test moves them.
// RenderSeconds pushes playback on, Tick lets the engine act on what has changed, and
// audioevents::Deliver hands the waiting events to the sink, so tests that expect events work in
// that order before they read the log. The sink writes into one log shared by all these tests,
// which is why set-up empties it. The recorder test swaps in a fake microphone and a sink that
// also looks into each event's buffer.
class AudioQueues : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        AudioQueue_InstallHooks();
        audioevents::Log().clear();
        Async_SetEventSink(audioevents::Record);
    }
    void TearDown() override {
        // The engine closes before the event queue is cleared, so an event posted while it closes
        // cannot reach the next test.
        AudioEngine::TearDown();
        Audio_SetCaptureSource(AudioCaptureSource{});
        Async_Clear();
        Async_SetEventSink(nullptr);
        DS_FreeAll();
        Buffer_FreeAll();
    }
    // A data buffer of `samples` 16-bit mono samples of a quiet tone.
    int32_t SampleBuffer(int32_t samples) {
        std::vector<int16_t> pcm(static_cast<size_t>(samples));
        // The tone is a ramp from 0 to 7800 in steps of 200 that starts again every 40 samples: at
        // 16,000 samples a second, 400 times a second.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>((i % 40) * 200);
        return Buffer_CreateFromBytes(pcm.data(), samples * 2);
    }
    void RenderSeconds(double seconds) {
        const int32_t frames = static_cast<int32_t>(seconds * 44100);
        // Renders whole blocks, so the time is rounded up: 0.5 seconds is 22,050 frames, which
        // takes 22 blocks, or 22,528 frames.
        for (int32_t done = 0; done < frames; done += 1024)
            manual->Render(1024);
    }
};

TEST_F(AudioQueues, ThreeQueuedBuffersGiveThreeEventsInQueueOrder) {
    const int32_t queue = Audio_CreatePlayQueue(4, 16000, 0);
    ASSERT_EQ(queue, kAudioQueueBase);
    const int32_t buffers[3] = {SampleBuffer(1600), SampleBuffer(1600), SampleBuffer(1600)};
    int32_t voice = -1;
    for (int32_t b : buffers)
        voice = Audio_QueueSound(queue, b, 0, 0);
    ASSERT_GT(voice, kAudioVoiceBase);
    // Nothing has been rendered or played yet, so a full tick and delivery must leave the log
    // empty.
    Tick();
    audioevents::Deliver();
    EXPECT_TRUE(audioevents::Log().empty()) << "queuing does not start playback";

    const int32_t played = Audio_PlaySound(queue, 1.0, 0);
    ASSERT_GT(played, voice) << "playing the queue gives its voice a new id";
    EXPECT_EQ(Audio_PlaySound(queue, 1.0, 0), -1) << "a queue that plays is not started again";
    // Three buffers of 1600 samples at 16,000 a second last 0.3 seconds, so half a second plays
    // them all out.
    RenderSeconds(0.5);
    Tick();
    audioevents::Deliver();
    ASSERT_EQ(audioevents::Log().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const audioevents::Event& e = audioevents::Log()[i];
        EXPECT_EQ(e.subtype, 74);
        EXPECT_EQ(e.real.at("queue_id"), queue);
        EXPECT_EQ(e.real.at("buffer_id"), buffers[i]) << i;
        EXPECT_EQ(e.real.at("queue_shutdown"), 0.0);
    }
    EXPECT_EQ(Audio_GetSound(kAudioBufferSoundBase), nullptr) << "played buffer sounds are freed";
}

TEST_F(AudioQueues, FreeingAQueueReportsItsUnplayedBuffersAsShutDown) {
    const int32_t queue = Audio_CreatePlayQueue(4, 16000, 0);
    const int32_t a = SampleBuffer(800), b = SampleBuffer(800);
    Audio_QueueSound(queue, a, 0, 0);
    Audio_QueueSound(queue, b, 0, 0);
    EXPECT_EQ(Audio_FreePlayQueue(queue), 1);
    EXPECT_EQ(Audio_FreePlayQueue(queue), 0);
    // No tick is needed here: freeing the queue posts the events itself, in queue order, and
    // queue_shutdown tells them from buffers that were played.
    audioevents::Deliver();
    ASSERT_EQ(audioevents::Log().size(), 2u);
    EXPECT_EQ(audioevents::Log()[0].real.at("buffer_id"), a);
    EXPECT_EQ(audioevents::Log()[1].real.at("buffer_id"), b);
    for (const auto& e : audioevents::Log())
        EXPECT_EQ(e.real.at("queue_shutdown"), 1.0);
    EXPECT_EQ(Audio_CreatePlayQueue(4, 16000, 0), queue) << "the slot is reused";
}

TEST_F(AudioQueues, QueueAndBufferSoundArgumentsAreChecked) {
    audiokit::DebugConsoleCapture console;
    kktest::ReleaseConsoleCapture runner;
    const int32_t fast = Audio_CreatePlayQueue(4, 96000, 0);
    const int32_t slow = Audio_CreatePlayQueue(1, 500, 1);
    // Rates are clamped, not refused: 96,000 comes down to 48,000 and 500 goes up to 1000.
    EXPECT_EQ(Audio_GetSound(fast)->sampleRate, 48000);
    EXPECT_EQ(Audio_GetSound(slow)->sampleRate, 1000);
    EXPECT_TRUE(runner.Has("create queue 200001\n"));
    EXPECT_EQ(Audio_QueueSound(kAudioQueueBase + 9, SampleBuffer(10), 0, 0), -1);
    EXPECT_TRUE(runner.Has("audio_queue_buffer_sound : Invalid queue id: 200009\n"));
    const int32_t data = SampleBuffer(100);
    // The buffer holds 100 samples, 200 bytes. Offset 150 plus length 100 ends at 250, past its
    // end, while the length of -5 below gets past that check and fails later with another message.
    EXPECT_EQ(Audio_CreateBufferSound(data, 4, 16000, 150, 100, 0), -1);
    EXPECT_TRUE(runner.Has("not enough data in buffer to create sound with offset 150 length 100"));
    EXPECT_EQ(Audio_CreateBufferSound(data, 4, 16000, 0, -5, 0), -1);
    EXPECT_TRUE(runner.Has("can't create buffer from this data - please check the parameters"))
        << "a negative length is refused by the audio layer";
    EXPECT_EQ(Audio_CreateBufferSound(data + 50, 4, 16000, 0, 0, 0), -1);
    EXPECT_TRUE(runner.Has("audio_create_buffer_sound: Invalid buffer id"));
    const int32_t id = Audio_CreateBufferSound(data, 4, 16000, 0, 0, 0);
    // Getting the first id shows that the refused calls above used none up.
    ASSERT_EQ(id, kAudioBufferSoundBase);
    // A length of 0 takes the whole buffer: 200 bytes at two bytes a sample and 16,000 samples a
    // second is 0.00625 seconds.
    EXPECT_FLOAT_EQ(Audio_GetSound(id)->length, 200.0f / 16000.0f / 2.0f);
    EXPECT_EQ(Audio_FreeBufferSound(id), 1);
    EXPECT_EQ(Audio_CreateBufferSound(data, 4, 16000, 0, 0, 0), kAudioBufferSoundBase) << "ids are reused";
}

// A queue of a layout or format it cannot play is told to the game as an
// error it goes on after, its message shown as it stands (no report header
// or call stack, no failing exit code), and makes no queue.
TEST_F(AudioQueues, ABadLayoutOrFormatIsAnErrorTheGameGoesOnAfter) {
    // Each row has one bad value beside a good one, so the message shows which argument was
    // refused.
    const struct {
        int32_t format, channels;
        const char* message;
    } cases[] = {
        {4, 3, "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d"},
        {4, -1, "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d"},
        {2, 0, "audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)"},
    };
    for (const auto& c : cases) {
        // Both start at the opposite of what is expected, so a call that never ran would fail the
        // checks.
        int32_t id = 0;
        bool fatal = true;
        // The exit code belongs to the whole process; it is zeroed for the check and put back
        // afterwards, so this case neither sees nor changes the result of others.
        const int exitCode = Process_ExitCode();
        Process_SetExitCode(0);
        const std::string report = valuetest::ErrorReportOf([&] {
            id = Audio_CreatePlayQueue(c.format, 16000, c.channels);
            fatal = Error_FatalShown();
        });
        EXPECT_EQ(id, -1) << c.message;
        EXPECT_EQ(report, c.message);
        EXPECT_FALSE(fatal) << c.message;
        EXPECT_EQ(Process_ExitCode(), 0) << c.message;
        Process_SetExitCode(exitCode);
    }
    EXPECT_EQ(Audio_GetSound(kAudioQueueBase), nullptr) << "no queue was made";
}

// A microphone that records 16,000 samples each second of the test's clock.
class FakeMicrophone final : public ALCdevice_struct {
public:
    void StartCapture() override {
        recording = true;
        m_start = Timing_Microseconds();
    }
    void StopCapture() override { recording = false; }
    int32_t AvailableSamples() override {
        if (!recording) return 0;
        // Counts from the start of the recording, not from the last call, so fractions are not
        // lost: a tick of 16,667 microseconds makes 266 samples, but three make 800, not 798.
        const int64_t made = (Timing_Microseconds() - m_start) * kAudioRecordRate / 1000000;
        return static_cast<int32_t>(made - m_taken);
    }
    void CaptureSamples(void* destination, int32_t samples) override {
        auto* out = static_cast<int16_t*>(destination);
        // Each sample's value is its own index in the recording, which lets a test see a lost or
        // repeated sample from the value alone.
        for (int32_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(m_taken + i);
        m_taken += samples;
    }
    bool recording = false;

private:
    int64_t m_start = 0;
    // Samples handed out so far, and so also the value of the next one.
    int64_t m_taken = 0;
};

int g_microphonesOpened = 0;
// Device names each end in a zero and an empty name ends the list.
const char* FakeDeviceList() { return "Fake Microphone\0\0"; }
ALCdevice_struct* OpenFakeMicrophone(const char* name) {
    if (std::string(name) != "Fake Microphone") return nullptr;
    ++g_microphonesOpened;
    // Every opening gives a new object, so its count of samples starts again from zero.
    return new FakeMicrophone;
}

// What each recording event's buffer held while the event was handled.
struct RecordedBuffer {
    int32_t used, readPosition, firstSample;
};
std::vector<RecordedBuffer> g_recordedBuffers;
// The buffer has to be read here, inside the sink, because it is gone once the event has been
// handled. Record runs first, so the log's last entry is this event.
void RecordWithBuffer(int32_t subtype, int32_t map) {
    audioevents::Record(subtype, map);
    const auto& real = audioevents::Log().back().real;
    if (!real.count("buffer_id")) return;
    Buffer_Standard* b = Buffer_Get(static_cast<int32_t>(real.at("buffer_id")));
    ASSERT_NE(b, nullptr);
    int16_t first = 0;
    std::memcpy(&first, b->Data(), sizeof first);
    g_recordedBuffers.push_back({b->UsedSize(), b->Tell(), first});
}

TEST_F(AudioQueues, ARecorderDeliversAboutTenBuffersASecond) {
    g_microphonesOpened = 0;
    g_recordedBuffers.clear();
    Async_SetEventSink(RecordWithBuffer);
    Audio_SetCaptureSource(AudioCaptureSource{FakeDeviceList, OpenFakeMicrophone});
    kktest::ReleaseConsoleCapture console;
    ASSERT_EQ(Audio_GetRecorderCount(), 1);
    EXPECT_EQ(Audio_GetRecorderInfo(1), -1);
    EXPECT_TRUE(console.Has("audio_get_recorder_info: device 1 no longer attached\n"));
    const int32_t info = Audio_GetRecorderInfo(0);
    ASSERT_GE(info, 0);
    // The info is a map, so it is passed straight to Record to read its keys; the log is cleared
    // afterwards to keep this entry out of the recording events counted below.
    audioevents::Record(0, info);
    EXPECT_EQ(audioevents::Log().back().text["name"], "Fake Microphone");
    EXPECT_EQ(audioevents::Log().back().real["sample_rate"], 16000.0);
    EXPECT_EQ(audioevents::Log().back().real["data_format"], 4.0);
    audioevents::Log().clear();

    const int32_t recorder = Audio_StartRecording(0);
    ASSERT_EQ(recorder, 0);
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_TRUE(console.Has("audio_start_recording: device 0 already recording\n"));
    // Sixty ticks of 16,667 microseconds make one second, or 16,000 samples.
    for (int frame = 0; frame < 60; ++frame) {
        Tick(16667);
        audioevents::Deliver();
    }
    int64_t total = 0;
    ASSERT_EQ(g_recordedBuffers.size(), audioevents::Log().size());
    for (size_t i = 0; i < g_recordedBuffers.size(); ++i) {
        const auto& e = audioevents::Log()[i];
        EXPECT_EQ(e.subtype, 73);
        EXPECT_EQ(e.real.at("channel_index"), recorder);
        // Six ticks make 1600 samples, exactly 3200 bytes, which is not yet enough; the seventh
        // brings 1866 samples, 3732 bytes.
        EXPECT_GT(e.real.at("data_len"), 3200.0) << "only more than a tenth of a second is delivered";
        // The buffer holds every sample, to be read from its start.
        EXPECT_EQ(g_recordedBuffers[i].used, e.real.at("data_len")) << i;
        EXPECT_EQ(g_recordedBuffers[i].readPosition, 0) << i;
        // Half the bytes delivered so far is the index of the next sample, so a match means no gap
        // or overlap between buffers: after 3732 bytes the next buffer starts with 1866.
        EXPECT_EQ(g_recordedBuffers[i].firstSample, static_cast<int16_t>(total / 2)) << i;
        total += static_cast<int64_t>(e.real.at("data_len"));
    }
    EXPECT_GE(audioevents::Log().size(), 8u);
    EXPECT_LE(audioevents::Log().size(), 10u);
    // What has not yet passed the threshold stays undelivered. A buffer every seventh tick gives
    // eight in sixty ticks, 29,866 bytes of the 32,000 recorded, within the margin.
    EXPECT_NEAR(static_cast<double>(total), 32000.0, 3400.0);
    EXPECT_EQ(Buffer_Count(), 0) << "each event's buffer goes with the event";

    EXPECT_EQ(Audio_StopRecording(recorder), 0);
    EXPECT_EQ(Audio_StopRecording(recorder), -1);
    EXPECT_TRUE(console.Has("audio_stop_recording : recorder 0 is not currently recording\n"));
    EXPECT_EQ(Audio_StartRecording(0), 0) << "the slot is free again";
    EXPECT_EQ(g_microphonesOpened, 2);
}

} // namespace
