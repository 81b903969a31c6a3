// The calls of the audio layer: what each accepts, what it records as an
// error, and the life of sources and buffers.
#include "tests/engine/Sound/KKOpenAL/AudioTestKit.h"

#include <functional>
#include <string>

#include "tests/support/CaptureConsole.h"

namespace {

using AudioCalls = AudioLayer;

// One row of the table: a label for failure messages, the call to make, and the error it should
// leave, where 0 means none.
struct CallCase {
    const char* what;
    std::function<void(int32_t source, int32_t buffer)> call;
    int32_t error;
};

// Covers the limits of each parameter and which calls accept which parameter. The same name can be
// valid in one call and not in another: pitch is settable as a float but gives AL_INVALID_ENUM as
// an integer.
TEST_F(AudioCalls, EachCallRecordsItsErrorOrNone) {
    // Eight 16-bit samples, 16 bytes in all. Being static, they can be used by the lambdas without
    // a capture. Six bytes of 16-bit stereo would be one and a half frames, which is why that size
    // is refused.
    static const std::vector<int16_t> mono(8, 0);
    // Some rows fix the order of the checks. A missing out pointer is reported before an unknown
    // buffer name, hence AL_INVALID_VALUE for the row that has both. Setting or playing an unknown
    // source is ignored without an error, whereas querying one records AL_INVALID_NAME. A source
    // takes any number as its distance model, but the call for the whole context checks the range.
    const std::vector<CallCase> cases = {
        {"pitch 0", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_PITCH, 0.0f); }, 0},
        {"pitch -1", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_PITCH, -1.0f); }, AL_INVALID_VALUE},
        {"gain -0.5", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_GAIN, -0.5f); }, AL_INVALID_VALUE},
        {"gain 4", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_GAIN, 4.0f); }, 0},
        {"cone inner 361", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_CONE_INNER_ANGLE, 361.0f); }, AL_INVALID_VALUE},
        {"cone outer 360", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_CONE_OUTER_ANGLE, 360.0f); }, 0},
        {"min gain 1.5", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_MIN_GAIN, 1.5f); }, AL_INVALID_VALUE},
        {"max gain -0.1", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_MAX_GAIN, -0.1f); }, AL_INVALID_VALUE},
        {"cone outer gain 2", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_CONE_OUTER_GAIN, 2.0f); }, AL_INVALID_VALUE},
        {"rolloff -1", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_ROLLOFF_FACTOR, -1.0f); }, AL_INVALID_VALUE},
        {"doppler 1.5", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_DOPPLER_FACTOR, 1.5f); }, AL_INVALID_VALUE},
        {"sec offset -1", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_SEC_OFFSET, -1.0f); }, AL_INVALID_VALUE},
        {"byte offset 4", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_BYTE_OFFSET, 4.0f); }, 0},
        {"float looping", [](int32_t s, int32_t) { OAL_Sourcef(s, AL_LOOPING, 1.0f); }, AL_INVALID_ENUM},
        {"looping 2", [](int32_t s, int32_t) { OAL_Sourcei(s, AL_LOOPING, 2); }, AL_INVALID_VALUE},
        {"relative 1", [](int32_t s, int32_t) { OAL_Sourcei(s, AL_SOURCE_RELATIVE, 1); }, 0},
        {"int pitch", [](int32_t s, int32_t) { OAL_Sourcei(s, AL_PITCH, 1); }, AL_INVALID_ENUM},
        {"any distance model", [](int32_t s, int32_t) { OAL_Sourcei(s, AL_DISTANCE_MODEL, 77); }, 0},
        {"no spatialisation 5", [](int32_t s, int32_t) { OAL_Sourcei(s, AL_NO_SPATIALISATION, 5); }, 0},
        {"3f gain", [](int32_t s, int32_t) { OAL_Source3f(s, AL_GAIN, 1, 2, 3); }, AL_INVALID_ENUM},
        {"3f velocity", [](int32_t s, int32_t) { OAL_Source3f(s, AL_VELOCITY, 1, 2, 3); }, 0},
        {"get from no source", [](int32_t, int32_t) { float v; OAL_GetSourcef(999, AL_GAIN, &v); }, AL_INVALID_NAME},
        {"get without out", [](int32_t s, int32_t) { OAL_GetSourcef(s, AL_GAIN, nullptr); }, AL_INVALID_VALUE},
        {"get bad parameter", [](int32_t s, int32_t) { float v; OAL_GetSourcef(s, AL_SOURCE_STATE, &v); }, AL_INVALID_ENUM},
        {"geti state", [](int32_t s, int32_t) { int32_t v; OAL_GetSourcei(s, AL_SOURCE_STATE, &v); }, 0},
        {"geti no source", [](int32_t, int32_t) { int32_t v; OAL_GetSourcei(999, AL_LOOPING, &v); }, AL_INVALID_NAME},
        {"buffer size 0", [](int32_t, int32_t b) { OAL_BufferData(b, AL_FORMAT_MONO16, mono.data(), 0, 48000); }, AL_INVALID_VALUE},
        {"buffer half frame", [](int32_t, int32_t b) { OAL_BufferData(b, AL_FORMAT_STEREO16, mono.data(), 6, 48000); }, AL_INVALID_VALUE},
        {"buffer quad", [](int32_t, int32_t b) { OAL_BufferData(b, AL_FORMAT_QUAD16, mono.data(), 16, 48000); }, AL_INVALID_ENUM},
        {"buffer not a format", [](int32_t, int32_t b) { OAL_BufferData(b, 0x1234, mono.data(), 16, 48000); }, AL_INVALID_ENUM},
        {"buffer mono16", [](int32_t, int32_t b) { OAL_BufferData(b, AL_FORMAT_MONO16, mono.data(), 16, 48000); }, 0},
        {"buffer no name", [](int32_t, int32_t) { int32_t v; OAL_GetBufferi(999, AL_SIZE, &v); }, AL_INVALID_NAME},
        {"buffer no name, no out", [](int32_t, int32_t) { OAL_GetBufferi(999, AL_SIZE, nullptr); }, AL_INVALID_VALUE},
        {"buffer bad parameter", [](int32_t, int32_t b) { int32_t v; OAL_GetBufferi(b, AL_PITCH, &v); }, AL_INVALID_ENUM},
        {"distance model 0", [](int32_t, int32_t) { OAL_DistanceModel(0); }, 0},
        {"distance model exp clamped", [](int32_t, int32_t) { OAL_DistanceModel(AL_EXPONENT_DISTANCE_CLAMPED); }, 0},
        {"distance model bad", [](int32_t, int32_t) { OAL_DistanceModel(AL_EXPONENT_DISTANCE_CLAMPED + 1); }, AL_INVALID_VALUE},
        {"listener gain -1", [](int32_t, int32_t) { OAL_Listenerf(AL_GAIN, -1.0f); }, AL_INVALID_VALUE},
        {"listener pitch", [](int32_t, int32_t) { OAL_Listenerf(AL_PITCH, 1.0f); }, AL_INVALID_ENUM},
        {"listener 3f gain", [](int32_t, int32_t) { OAL_Listener3f(AL_GAIN, 0, 0, 0); }, AL_INVALID_ENUM},
        {"listener fv direction", [](int32_t, int32_t) { const float v[6] = {}; OAL_Listenerfv(AL_DIRECTION, v); }, AL_INVALID_ENUM},
        {"unqueue 1 of 0 processed", [](int32_t s, int32_t) { int32_t id; OAL_SourceUnqueueBuffers(s, 1, &id); }, AL_INVALID_VALUE},
        {"calls on no source", [](int32_t, int32_t) { OAL_Sourcef(999, AL_GAIN, -1.0f); OAL_SourcePlay(999); }, 0},
    };
    for (const CallCase& c : cases) {
        // Each row gets a fresh source and buffer, so a value set by one row cannot influence the
        // next.
        const int32_t source = NewSource();
        int32_t buffer = 0;
        OAL_GenBuffers(1, &buffer);
        // Makes sure that creating them left no error, which would otherwise be blamed on the call
        // under test.
        ASSERT_EQ(OAL_GetError(), 0) << c.what;
        c.call(source, buffer);
        EXPECT_EQ(OAL_GetError(), c.error) << c.what;
        EXPECT_EQ(OAL_GetError(), 0) << c.what << ": reading the error resets it";
    }
}

TEST_F(AudioCalls, RefusedValuesKeepTheOldOneAndTinyPitchIsRaised) {
    const int32_t s = NewSource();
    // A valid value is set first, so that the refused one after it has something to overwrite if
    // the check fails to hold it back.
    OAL_Sourcef(s, AL_PITCH, 2.0f);
    OAL_Sourcef(s, AL_PITCH, -1.0f);
    float v = 0.0f;
    OAL_GetSourcef(s, AL_PITCH, &v);
    EXPECT_EQ(v, 2.0f);
    // A pitch between 0 and the smallest usable one is no error: 0.0005 is accepted and stored as
    // 0.001, so reading a pitch back need not return what was set.
    OAL_Sourcef(s, AL_PITCH, 0.0005f);
    OAL_GetSourcef(s, AL_PITCH, &v);
    EXPECT_EQ(v, 0.001f);
    // A query that fails leaves its out value alone.
    v = 123.0f;
    OAL_GetSourcef(999, AL_PITCH, &v);
    EXPECT_EQ(v, 123.0f);
}

// A successful call does not clear an earlier error, so a caller may make several calls and check
// once at the end.
TEST_F(AudioCalls, AnErrorWaitsThroughLaterSuccessfulCalls) {
    const int32_t s = NewSource();
    OAL_Sourcef(s, AL_GAIN, -1.0f);
    OAL_Sourcef(s, AL_GAIN, 0.5f);
    EXPECT_EQ(OAL_GetError(), AL_INVALID_VALUE);
    EXPECT_EQ(OAL_GetError(), 0);
    // Reading the error does not wipe the code stored in the context. Code that wants to know
    // whether something new went wrong must therefore use OAL_GetError and not this field.
    EXPECT_EQ(OAL_GetCurrentContext()->error, AL_INVALID_VALUE);
}

// A source that plays or is paused still has a position in its buffer, so replacing the buffer is
// refused until it is stopped, and the old one stays attached.
TEST_F(AudioCalls, BufferIsRefusedWhilePlayingOrPaused) {
    static const std::vector<int16_t> data(4800, 1000);
    const int32_t s = NewSource();
    const int32_t b1 = NewBuffer(data, AL_FORMAT_MONO16, 48000);
    const int32_t b2 = NewBuffer(data, AL_FORMAT_MONO16, 48000);
    OAL_Sourcei(s, AL_BUFFER, b1);
    OAL_SourcePlay(s);
    // The first pass tests the playing source and then pauses it, so the second pass tests the
    // paused one.
    for (int pass = 0; pass < 2; ++pass) {
        OAL_Sourcei(s, AL_BUFFER, b2);
        EXPECT_EQ(OAL_GetError(), AL_INVALID_VALUE);
        EXPECT_EQ(Record(s)->currentBuffer->id, b1);
        OAL_SourcePause(s);
    }
    OAL_SourceStop(s);
    OAL_Sourcei(s, AL_BUFFER, b2);
    EXPECT_EQ(OAL_GetError(), 0);
    EXPECT_EQ(Record(s)->currentBuffer->id, b2);
    // Buffer 0 detaches whatever is attached. The result variable starts at 1 so that the 0 read
    // back must come from the query.
    OAL_Sourcei(s, AL_BUFFER, 0);
    int32_t has = 1;
    OAL_GetSourcei(s, AL_BUFFER, &has);
    EXPECT_EQ(has, 0);
}

// Play means two things: a paused source goes on from where it was, and a stopped one starts again
// at 0.
TEST_F(AudioCalls, PausedResumesAndStoppedRestarts) {
    static const std::vector<int16_t> data(48000, 1000);
    const int32_t s = NewSource();
    OAL_Sourcei(s, AL_BUFFER, NewBuffer(data, AL_FORMAT_MONO16, 48000));
    OAL_SourcePlay(s);
    device->Render(1000);
    EXPECT_EQ(Offset(s), 1000);
    OAL_SourcePause(s);
    // Rendering while the source is paused must leave the position at 1,000 frames.
    device->Render(1000);
    EXPECT_EQ(State(s), AL_PAUSED);
    EXPECT_EQ(Offset(s), 1000);
    OAL_SourcePlay(s);
    EXPECT_EQ(Offset(s), 1000);
    device->Render(500);
    EXPECT_EQ(Offset(s), 1500);
    OAL_SourceStop(s);
    EXPECT_EQ(Offset(s), 0) << "a stopped source reports no position";
    OAL_SourcePlay(s);
    EXPECT_EQ(Offset(s), 0);
    float seconds = -1.0f;
    // 2,400 frames at 48000 Hz are 0.05 seconds.
    device->Render(2400);
    OAL_GetSourcef(s, AL_SEC_OFFSET, &seconds);
    EXPECT_FLOAT_EQ(seconds, 0.05f);
}

// Ids count up from 1. A deleted source is kept aside and handed out again before a new id is
// made, so id 2 returns here and the next new source gets 4.
TEST_F(AudioCalls, DeletedSourceComesBackWithItsIdAndParameters) {
    int32_t ids[3] = {};
    OAL_GenSources(3, ids);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[2], 3);
    OAL_Sourcef(ids[1], AL_GAIN, 0.25f);
    OAL_DeleteSources(1, &ids[1]);
    float v = 0.0f;
    // To queries the deleted id is unknown, although its record will be used again.
    OAL_GetSourcef(ids[1], AL_PITCH, &v);
    EXPECT_EQ(OAL_GetError(), AL_INVALID_NAME);
    const int32_t again = NewSource();
    EXPECT_EQ(again, ids[1]);
    // The gain set before the deletion is still there. Code that generates a source must therefore
    // set each parameter it relies on and not expect defaults.
    EXPECT_EQ(Record(again)->gain, 0.25f);
    EXPECT_EQ(NewSource(), 4);
    // Live sources stay in creation order, the revived one at the tail.
    const auto& list = OAL_GetCurrentContext()->sources;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->id, 1);
    EXPECT_EQ(list[1]->id, 3);
    EXPECT_EQ(list[2]->id, 2);
}

TEST_F(AudioCalls, QueueCountsAndUnqueueTakesFromTheHead) {
    static const std::vector<int16_t> data(100, 0);
    const int32_t s = NewSource();
    int32_t b[3] = {NewBuffer(data, AL_FORMAT_MONO16, 48000), NewBuffer(data, AL_FORMAT_MONO16, 48000),
                    NewBuffer(data, AL_FORMAT_MONO16, 48000)};
    // Id 0 and the unknown id 999 are skipped without ending the call, so two of these four
    // entries are queued and the next call brings the count to 3.
    const int32_t withUnknown[4] = {b[0], 0, 999, b[1]};
    OAL_SourceQueueBuffers(s, 4, withUnknown);
    OAL_SourceQueueBuffers(s, 1, &b[2]);
    int32_t queued = 0, processed = -1;
    OAL_GetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 3);
    // Queueing onto a source that has no buffer makes the head of the queue its current one.
    EXPECT_EQ(Record(s)->currentBuffer->id, b[0]);

    OAL_SourcePlay(s);
    // 150 frames use up the first buffer of 100 and half of the second, so one is processed and
    // the offset within the second is 50.
    device->Render(150); // through the first buffer into the second
    OAL_GetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(Record(s)->currentBuffer->id, b[1]);
    EXPECT_EQ(Offset(s), 50);

    int32_t out[2] = {};
    // Two are asked for while one is processed. The call does not hand out the one it could; it
    // refuses the whole request.
    OAL_SourceUnqueueBuffers(s, 2, out);
    EXPECT_EQ(OAL_GetError(), AL_INVALID_VALUE);
    OAL_GetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 3) << "a refused unqueue removes nothing";
    OAL_SourceUnqueueBuffers(s, 1, out);
    EXPECT_EQ(out[0], b[0]);
    OAL_GetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    // The processed count covers buffers that are still queued, so it drops back to 0 once the
    // finished one has been taken off.
    OAL_GetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(queued, 2);
    EXPECT_EQ(processed, 0);

    // 50 + 100 = 150 frames remain, fewer than the 250 rendered, so the source stops inside this
    // block and both remaining buffers count as processed.
    device->Render(250); // the rest of the second and all of the third
    EXPECT_EQ(State(s), AL_STOPPED);
    OAL_GetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(processed, 2);
}

// One source holds its buffer directly and the other through a queue, because deletion has to find
// and release the buffer in either place.
TEST_F(AudioCalls, DeletingABufferThatPlaysStopsItsSource) {
    static const std::vector<int16_t> data(4800, 1000);
    const int32_t s = NewSource();
    const int32_t q = NewSource();
    const int32_t b = NewBuffer(data, AL_FORMAT_MONO16, 48000);
    const int32_t c = NewBuffer(data, AL_FORMAT_MONO16, 48000);
    OAL_Sourcei(s, AL_BUFFER, b);
    OAL_SourceQueueBuffers(q, 1, &c);
    OAL_SourcePlay(s);
    OAL_SourcePlay(q);
    device->Render(100);
    // Both buffers are deleted in the middle of playing, 100 frames into 4,800, when the mixer
    // would otherwise read them again in the next block.
    OAL_DeleteBuffers(1, &b);
    OAL_DeleteBuffers(1, &c);
    EXPECT_FALSE(OAL_IsBuffer(b));
    EXPECT_EQ(State(s), AL_STOPPED);
    EXPECT_EQ(State(q), AL_STOPPED);
    // Starts at -1 so that the 0 must come from the query: the deleted buffer has left the queue
    // too.
    int32_t queued = -1;
    OAL_GetSourcei(q, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 0);
    device->Render(100); // nothing left that points at the freed buffers
}

TEST_F(AudioCalls, BufferQueriesAndOwnedData) {
    // This memory comes from MemoryManager because the buffer is going to free it. The other tests
    // pass the data of vectors, which free it themselves, and so do not mark their buffers as
    // owners.
    auto* owned = static_cast<int16_t*>(MemoryManager::Allocate(400, __FILE__, __LINE__, true));
    int32_t b = 0;
    OAL_GenBuffers(1, &b);
    OAL_BufferData(b, AL_FORMAT_STEREO16, owned, 400, 22050);
    // From here on the data belongs to the buffer, and the test must not free it.
    OAL_SetBufferOwnsData(b);
    OAL_SetBufferName(b, "shot");
    int32_t v[4] = {};
    OAL_GetBufferi(b, AL_FREQUENCY, &v[0]);
    OAL_GetBufferi(b, AL_BITS, &v[1]);
    OAL_GetBufferi(b, AL_CHANNELS, &v[2]);
    OAL_GetBufferi(b, AL_SIZE, &v[3]);
    EXPECT_EQ(v[0], 22050);
    EXPECT_EQ(v[1], 16);
    EXPECT_EQ(v[2], 2);
    EXPECT_EQ(v[3], 400);
    // 400 bytes at 4 bytes per 16-bit stereo frame make 100 frames.
    EXPECT_EQ(OAL_GetCurrentContext()->FindBuffer(b)->lengthFrames, 100u);
    EXPECT_EQ(OAL_GetCurrentContext()->FindBuffer(b)->debugName, "shot");
    OAL_DeleteBuffers(1, &b); // frees the data (the leak checker would say otherwise)
    EXPECT_FALSE(OAL_IsBuffer(b));
}

// What the layer and its mixer say goes to the runner's console (which
// "-output" copies into its file), none of it to the debug console.
TEST_F(AudioCalls, ItsLinesGoToTheRunnersConsole) {
    // Both captures have to exist before the first call that prints, or its line would be missed.
    kktest::ReleaseConsoleCapture runner;
    kktest::DebugConsoleCapture debug;
    int32_t samples = -1;
    // An unsupported parameter prints a line and leaves the out value at -1. Numbers are printed
    // in decimal: 0x1234 appears as 4660, and 0x4321 further down as 17185.
    OAL_GetIntegerv(device, 0x1234, 1, &samples);
    EXPECT_EQ(samples, -1);
    EXPECT_EQ(OAL_GetString(device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    EXPECT_EQ(OAL_GetString(device, 0x4321), nullptr);
    // The layer accepts a buffer of 8-byte samples, but the mixer has no function for them. The
    // complaint therefore appears while rendering and not when the data is set.
    static const std::vector<double> doubles(64, 0.25);
    const int32_t s = NewSource();
    OAL_Sourcei(s, AL_BUFFER, NewBuffer(doubles, AL_FORMAT_MONO_DOUBLE_EXT, 48000));
    OAL_SourcePlay(s);
    device->Render(16);
    EXPECT_EQ(runner.text, "KKOpenAl alcGetIntegerv currently does not support parameter 4660\n"
                           "KKOpenAl alcGetString currently does not support getting the name of a device\n"
                           "KKOpenAl alcGetIntegerv currently does not support parameter 17185\n"
                           "no mixing function for 1 source channels 8 source bytes\n");
    EXPECT_EQ(debug.text, "");
}

// Runs without the fixture because it checks the layer before it is started and after it is shut
// down.
TEST(AudioLayerStartUp, RefusesASecondStartAndHalfGivenArguments) {
    const int32_t attributes[1] = {0};
    // A device name and an attribute list are refused when just one of them is given. These calls
    // come before the layer runs, so it is the arguments that fail and not a second start.
    EXPECT_FALSE(OAL_Startup("device", nullptr));
    EXPECT_FALSE(OAL_Startup(nullptr, attributes));
    auto* device = new ALCdevice_manual();
    device->SetupChannels();
    ASSERT_TRUE(OAL_StartupOnDevice(device));
    // The same call with neither argument fails here because a layer is already running.
    EXPECT_FALSE(OAL_Startup(nullptr, nullptr));
    EXPECT_STREQ(OAL_GetString(device, ALC_DEVICE_SPECIFIER), "KKOpenAL Device");
    EXPECT_EQ(OAL_GetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    EXPECT_EQ(OAL_GetContextsDevice(OAL_GetCurrentContext()), device);
    EXPECT_TRUE(OAL_Shutdown());
    // With nothing left to shut down the second call reports false, and there is no current
    // context any more.
    EXPECT_FALSE(OAL_Shutdown());
    EXPECT_EQ(OAL_GetCurrentContext(), nullptr);
}

// An unknown format gives 0 bytes and 0 channels, so a caller must check for that before dividing
// by a frame size.
TEST(AudioFormats, SizesChannelsAndMixFormats) {
    struct Row {
        int32_t format;
        int bytes, channels;
    };
    const Row rows[] = {{AL_FORMAT_MONO8, 1, 1},          {AL_FORMAT_STEREO16, 2, 2},
                        {AL_FORMAT_QUAD32, 4, 4},         {AL_FORMAT_51CHN16, 2, 6},
                        {AL_FORMAT_61CHN8, 1, 7},         {AL_FORMAT_71CHN32, 4, 8},
                        {AL_FORMAT_QUAD16_LOKI, 2, 4},    {AL_FORMAT_STEREO_FLOAT32, 4, 2},
                        {AL_FORMAT_MONO_DOUBLE_EXT, 8, 1}, {0x1234, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(OAL_BytesPerSample(r.format), r.bytes) << std::hex << r.format;
        EXPECT_EQ(OAL_ChannelCount(r.format), r.channels) << std::hex << r.format;
    }
    // The arguments are the channel count, whether samples are float, and the bits per sample.
    // Combinations without a format of their own fall back: three channels of 16 bits become
    // 16-bit mono, and 24-bit stereo becomes float stereo.
    EXPECT_EQ(OAL_FormatFromMixFormat(2, true, 32), AL_FORMAT_STEREO_FLOAT32);
    EXPECT_EQ(OAL_FormatFromMixFormat(6, false, 16), AL_FORMAT_51CHN16);
    EXPECT_EQ(OAL_FormatFromMixFormat(8, false, 8), AL_FORMAT_71CHN8);
    EXPECT_EQ(OAL_FormatFromMixFormat(3, false, 16), AL_FORMAT_MONO16);
    EXPECT_EQ(OAL_FormatFromMixFormat(2, false, 24), AL_FORMAT_STEREO_FLOAT32);
}

} // namespace
