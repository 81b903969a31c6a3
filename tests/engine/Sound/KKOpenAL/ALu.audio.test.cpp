// The mixer against worked results: resampling steps, start alignment,
// panning, ramps, clamping, the end of a sound, distance and doppler.
#include "tests/engine/Sound/KKOpenAL/AudioTestKit.h"

#include "engine/Sound/KKOpenAL/ALu_Resample.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

using Mixer = AudioLayer;

// A source that plays `buffer` with every output channel at the source gain.
int32_t Flat(int32_t source, int32_t buffer) {
    // Spatialisation is off, so neither position nor panning reaches the channel gains and a test
    // can compare output samples directly with buffer samples. The source id is returned so that
    // the call can wrap NewSource().
    OAL_Sourcei(source, AL_NO_SPATIALISATION, 1);
    OAL_Sourcei(source, AL_BUFFER, buffer);
    return source;
}

// A 24000 Hz buffer on a 48000 Hz device moves half an input frame per output frame. The step is a
// fixed-point number in which 16384 is one whole frame, so a half is 8192. Even output frames land
// on an input frame and odd ones on the mean of two neighbours: for k = 1 the left channel gives
// 100/32768 and then 150/32768.
TEST_F(Mixer, HalfRateStereoAdvancesHalfAStepPerOutputFrame) {
    std::vector<int16_t> in;
    for (int k = 0; k < 100; ++k) {
        in.push_back(static_cast<int16_t>(k * 100));
        in.push_back(static_cast<int16_t>(-k * 100));
    }
    const int32_t s = Flat(NewSource(), NewBuffer(in, AL_FORMAT_STEREO16, 24000));
    EXPECT_EQ(Mix_Step(1.0f, 1.0f, 24000, 48000), 8192u);
    OAL_SourcePlay(s);
    device->Render(40);
    // Output is interleaved stereo, so input frame k covers four samples: 4k and 4k + 1 are the
    // exact frame, 4k + 2 and 4k + 3 the interpolated one. The right channel holds the negated
    // ramp, which would expose swapped or mixed channels.
    for (int k = 0; k < 20; ++k) {
        const float whole = static_cast<float>(k * 100) / 32768.0f;
        const float half = 0.5f * whole + 0.5f * static_cast<float>((k + 1) * 100) / 32768.0f;
        EXPECT_FLOAT_EQ(device->Sample(4 * k), whole) << k;
        EXPECT_FLOAT_EQ(device->Sample(4 * k + 1), -whole) << k;
        EXPECT_FLOAT_EQ(device->Sample(4 * k + 2), half) << k;
        EXPECT_FLOAT_EQ(device->Sample(4 * k + 3), -half) << k;
    }
    // Forty output frames use up exactly 20 input frames, which leaves no fraction. One more
    // output frame adds half a step: the whole position stays at 20 and the fraction carries 8192
    // into the next block.
    EXPECT_EQ(Offset(s), 20);
    EXPECT_EQ(Record(s)->sampleFraction, 0u);
    device->Render(1);
    EXPECT_EQ(Offset(s), 20);
    EXPECT_EQ(Record(s)->sampleFraction, 8192u);
}

TEST_F(Mixer, LateStartBeginsInsideTheBlock) {
    const std::vector<float> ones(48000, 0.5f);
    device->Render(480); // sets the last-mix time to now (1 s on the virtual clock)
    device->ClearOutput();
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    // The start lies 5,000 microseconds after the last mix, which is 240 frames at 48000 Hz.
    // Frames 0 to 239 therefore stay silent and 1600 - 240 = 1360 frames are mixed. The tick time
    // has to be set before the play call for the start to fall there.
    g_AudioTickTime = 1000000 + 5000;
    OAL_SourcePlay(s);
    device->Render(1600);
    EXPECT_EQ(device->Sample(2 * 239), 0.0f);
    EXPECT_EQ(device->Sample(2 * 240), 0.5f);
    EXPECT_EQ(device->Sample(2 * 1599 + 1), 0.5f);
    EXPECT_EQ(Record(s)->framesMixedFirstBlock, 1360);
    EXPECT_EQ(Offset(s), 1360);

    // Started at or before the last mix (or later than the block): from frame 0.
    const int32_t t = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    // The first source is stopped because it would add its own 0.5 to each frame and the sum would
    // read 1.0 instead of 0.5.
    OAL_SourceStop(s);
    device->ClearOutput();
    // A start of 1,920 frames does not fit in a block of 1,600, so the mixer drops the delay
    // instead of carrying it into the next block, and the whole block is heard.
    g_AudioTickTime = g_AudioLastMixTime + 40000; // 1,920 frames on: beyond this block
    OAL_SourcePlay(t);
    device->Render(1600);
    EXPECT_EQ(device->Sample(0), 0.5f);
    EXPECT_EQ(Offset(t), 1600);
}

// With equal power panning the squares of the channel gains add up to 1, so a centred source has
// the square root of 0.5 on each side, not 0.5. Ahead of the default listener is negative z, and
// at one unit the distance takes nothing off.
TEST_F(Mixer, CentredSourceGetsEqualPowerOnBothChannels) {
    const std::vector<float> ones(4800, 1.0f);
    const int32_t s = NewSource();
    OAL_Sourcei(s, AL_BUFFER, NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    OAL_Source3f(s, AL_POSITION, 0.0f, 0.0f, -1.0f); // one unit ahead of the listener
    OAL_SourcePlay(s);
    device->Render(16);
    EXPECT_NEAR(device->Sample(0), 0.70710677f, 1e-6f);
    EXPECT_NEAR(device->Sample(1), 0.70710677f, 1e-6f);

    // Hard right: all of it on the right channel.
    OAL_Source3f(s, AL_POSITION, 1.0f, 0.0f, 0.0f);
    // Render appends to the output, so clearing it makes the sample indexes below count from the
    // first frame of the ramping block.
    device->ClearOutput();
    // The left gain falls in a straight line from 0.7071 to 0 over the 200 frames, so frame 100
    // holds half of it, about 0.3536. The final gains are in force from the first frame of the
    // following block, index 200.
    device->Render(200); // a whole block ramps over to the new gains
    EXPECT_NEAR(device->Sample(2 * 100), 0.70710677f * 0.5f, 1e-5f);
    device->Render(10);
    EXPECT_NEAR(device->Sample(2 * 200), 0.0f, 1e-6f);
    EXPECT_NEAR(device->Sample(2 * 200 + 1), 1.0f, 1e-6f);
}

// A gain change is spread over the length of the next block to avoid a step in the signal. From
// 1.0 to 0.5 over 100 frames, frame 50 reads 0.75 and frame 99 reads 0.505; the target itself is
// first heard at frame 0 of the block after that. A source's first block has no earlier gains to
// come from and so does not ramp.
TEST_F(Mixer, GainChangeRampsAcrossTheNextBlock) {
    const std::vector<float> ones(4800, 1.0f);
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    OAL_SourcePlay(s);
    device->Render(100);
    EXPECT_EQ(device->Sample(0), 1.0f) << "the first block starts at its gains, no ramp";
    OAL_Sourcef(s, AL_GAIN, 0.5f);
    device->ClearOutput();
    device->Render(100);
    for (int k : {0, 25, 50, 99}) EXPECT_NEAR(device->Sample(2 * k), 1.0f - 0.5f * k / 100.0f, 1e-5f) << k;
    device->ClearOutput();
    device->Render(10);
    EXPECT_EQ(device->Sample(0), 0.5f);
    float applied = 0.0f;
    OAL_GetSourcef(s, AL_GAIN, &applied);
    EXPECT_EQ(applied, 0.5f);
}

// This test starts its own layer because it needs 16-bit output, while the fixture starts with
// float output by default. Whatever the fixture's TearDown would reset is therefore reset by hand
// at the end.
TEST(MixerClamp, SixteenBitOutputClampsAtFullScale) {
    Timing_SetVirtualClock(true, 1000000);
    auto* device = new ALCdevice_manual(AL_FORMAT_STEREO16, 48000);
    device->SetupChannels();
    ASSERT_TRUE(OAL_StartupOnDevice(device));
    const std::vector<float> up(100, 0.75f), down(100, -0.75f);
    int32_t src[4], buf[2];
    OAL_GenSources(4, src);
    OAL_GenBuffers(2, buf);
    // Sizes are in bytes: 100 mono floats of 4 bytes make 400.
    OAL_BufferData(buf[0], AL_FORMAT_MONO_FLOAT32, up.data(), 400, 48000);
    OAL_BufferData(buf[1], AL_FORMAT_MONO_FLOAT32, down.data(), 400, 48000);
    for (int i = 0; i < 2; ++i) {
        Flat(src[i], buf[0]);
        OAL_SourcePlay(src[i]);
    }
    device->Render(10);
    // The positive pair must be stopped before the negative pair plays, or 1.5 and -1.5 would
    // cancel to 0 and the lower limit would not be reached.
    for (int i = 0; i < 2; ++i) OAL_SourceStop(src[i]);
    for (int i = 2; i < 4; ++i) {
        Flat(src[i], buf[1]);
        OAL_SourcePlay(src[i]);
    }
    device->Render(10);
    EXPECT_EQ(device->Sample(0), 32767.0f);  // 1.5
    // Each block has 10 stereo frames, or 20 samples, so index 21 is the right channel of the
    // second block's first frame. The limits are not symmetric: 32767 above and -32768 below.
    EXPECT_EQ(device->Sample(21), -32768.0f); // -1.5
    OAL_Shutdown();
    Timing_SetVirtualClock(false);
    g_AudioLastMixTime = 0;
}

// The buffer covers 1,000 of the block's 1,600 frames. Frame 999 is the last with sound, the rest
// of the block stays silent, and the source stops within that same render call with its position
// back at 0.
TEST_F(Mixer, SingleBufferEndingMidBlockStops) {
    const std::vector<float> ones(1000, 0.5f);
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    OAL_SourcePlay(s);
    device->Render(1600);
    EXPECT_EQ(device->Sample(2 * 999), 0.5f);
    EXPECT_EQ(device->Sample(2 * 1000), 0.0f);
    EXPECT_EQ(State(s), AL_STOPPED);
    EXPECT_EQ(Record(s)->samplePosition, 0u);
}

// A queued buffer that holds no data plays as nothing: the source goes on
// to the next one that holds some, at the head of the queue as between
// two buffers, and each one passed counts as processed.
TEST_F(Mixer, QueuedBuffersWithoutDataArePassedOver) {
    const std::vector<float> halves(100, 0.5f), quarters(100, 0.25f);
    int32_t empty[2] = {0, 0};
    OAL_GenBuffers(2, empty);
    // The empty buffers were generated but given no data. One stands at the head and one between
    // the two sounds, so both places where the mixer moves to a next buffer are covered.
    const int32_t queue[4] = {empty[0], NewBuffer(halves, AL_FORMAT_MONO_FLOAT32, 48000), empty[1],
                              NewBuffer(quarters, AL_FORMAT_MONO_FLOAT32, 48000)};
    const int32_t s = NewSource();
    OAL_Sourcei(s, AL_NO_SPATIALISATION, 1);
    OAL_SourceQueueBuffers(s, 4, queue);
    OAL_SourcePlay(s);
    device->Render(150);
    EXPECT_EQ(device->Sample(0), 0.5f);
    EXPECT_EQ(device->Sample(2 * 99), 0.5f);
    EXPECT_EQ(device->Sample(2 * 100), 0.25f);
    EXPECT_EQ(device->Sample(2 * 149), 0.25f);
    EXPECT_EQ(State(s), AL_PLAYING);
    // The offset counts within the current buffer, not from the head of the queue: 150 frames less
    // the 100 of the first sound leave 50. The three processed buffers are the two empty ones and
    // the first sound.
    EXPECT_EQ(Offset(s), 50);
    int32_t processed = 0;
    OAL_GetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    EXPECT_EQ(processed, 3);
    // The last buffer has 50 frames left for a block of 100, so the sound ends at output frame 200
    // and the source stops because the queue has run out.
    device->Render(100);
    EXPECT_EQ(device->Sample(2 * 199), 0.25f);
    EXPECT_EQ(device->Sample(2 * 200), 0.0f);
    EXPECT_EQ(State(s), AL_STOPPED);
}

// Ten frames loop under a block of 25, so the wrap happens twice inside one render call. Output
// frame 12 is input frame 12 - 10 = 2, and the position ends at 25 - 20 = 5. Sixteenths are exact
// in binary floating point, which allows the comparison for equality.
TEST_F(Mixer, LoopingWrapsToTheLoopStart) {
    std::vector<float> ramp;
    for (int k = 0; k < 10; ++k) ramp.push_back(static_cast<float>(k) / 16.0f);
    const int32_t s = Flat(NewSource(), NewBuffer(ramp, AL_FORMAT_MONO_FLOAT32, 48000));
    OAL_Sourcei(s, AL_LOOPING, 1);
    OAL_SourcePlay(s);
    device->Render(25);
    EXPECT_EQ(device->Sample(2 * 12), 2.0f / 16.0f);
    EXPECT_EQ(State(s), AL_PLAYING);
    EXPECT_EQ(Offset(s), 5);
}

// The parameters are worked out directly, without mixing. Index 9 of the result is the pitch; the
// lower indexes read in the tests below are channel gains. A source closing in at 100 units a
// second against a sound speed of 343.3 gives 343.3 / 243.3, about 1.411, and a factor of 0 takes
// the shift out altogether.
TEST_F(Mixer, DopplerFactorZeroLeavesPitchAtOne) {
    const int32_t s = NewSource();
    OAL_Source3f(s, AL_POSITION, 10.0f, 0.0f, 0.0f);
    OAL_Source3f(s, AL_VELOCITY, -100.0f, 0.0f, 0.0f); // closing in fast
    OALContext* c = OAL_GetCurrentContext();
    float out[10];
    OAL_CalcSourceParams(Record(s), c, device, 1.0f, out);
    EXPECT_NEAR(out[9], 343.3f / (343.3f - 100.0f), 1e-4f);
    OAL_Sourcef(s, AL_DOPPLER_FACTOR, 0.0f);
    OAL_CalcSourceParams(Record(s), c, device, 1.0f, out);
    EXPECT_EQ(out[9], 1.0f);
}

// Inverse distance gives reference / (reference + rolloff * (distance - reference)), so 2 units
// give 1/2. The clamped forms first hold the distance between reference and maximum: 200 held at 4
// gives 1/4, where the unclamped form gives 1/200. Linear gives 1 - 5/10 = 0.5 at 6 units, and
// exponent gives 2 to the power -2 = 0.25. A reference equal to the maximum would divide by zero
// in the linear model and yields gain 1 instead. Model 0 does not attenuate.
TEST_F(Mixer, DistanceModels) {
    struct Case {
        int32_t model;
        float distance, reference, maxDistance, rolloff, expected;
    };
    const Case cases[] = {
        {AL_INVERSE_DISTANCE_CLAMPED, 2.0f, 1.0f, 100.0f, 1.0f, 0.5f},
        {AL_INVERSE_DISTANCE_CLAMPED, 0.5f, 1.0f, 100.0f, 1.0f, 1.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 200.0f, 1.0f, 4.0f, 1.0f, 0.25f},
        {AL_INVERSE_DISTANCE, 200.0f, 1.0f, 4.0f, 1.0f, 1.0f / 200.0f},
        {AL_INVERSE_DISTANCE, 0.5f, 1.0f, 4.0f, 1.0f, 1.0f}, // 2, held at the maximum gain
        {AL_LINEAR_DISTANCE_CLAMPED, 6.0f, 1.0f, 11.0f, 1.0f, 0.5f},
        {AL_LINEAR_DISTANCE, 6.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {AL_EXPONENT_DISTANCE, 2.0f, 1.0f, 100.0f, 2.0f, 0.25f},
        {AL_EXPONENT_DISTANCE_CLAMPED, 2.0f, 4.0f, 1.0f, 2.0f, 1.0f}, // reference beyond maximum
        {0, 50.0f, 1.0f, 100.0f, 1.0f, 1.0f},
    };
    const int32_t s = NewSource();
    // Turning spatialisation off removes the panning but not the distance gain, so the expected
    // value appears unchanged and equal on both channels.
    OAL_Sourcei(s, AL_NO_SPATIALISATION, 1);
    // One source serves every case, so each pass sets all the parameters a case depends on; one
    // left out would keep its value from the case before.
    for (const Case& c : cases) {
        OAL_Sourcei(s, AL_DISTANCE_MODEL, c.model);
        OAL_Sourcef(s, AL_REFERENCE_DISTANCE, c.reference);
        OAL_Sourcef(s, AL_MAX_DISTANCE, c.maxDistance);
        OAL_Sourcef(s, AL_ROLLOFF_FACTOR, c.rolloff);
        OAL_Source3f(s, AL_POSITION, 0.0f, 0.0f, -c.distance);
        float out[10];
        OAL_CalcSourceParams(Record(s), OAL_GetCurrentContext(), device, 1.0f, out);
        EXPECT_NEAR(out[0], c.expected, 1e-6f) << std::hex << c.model << std::dec << " at " << c.distance;
        EXPECT_EQ(out[0], out[1]);
    }
}

// Between the two cone angles the gain is interpolated from 1 to the outer gain. The angle of 180
// lies halfway from 90 to 270, which gives 1 - 0.8 * 0.5 = 0.6. With the outer angle at 120 the
// listener is outside the cone and gets the outer gain, 0.2.
TEST_F(Mixer, ConeAndGainLimits) {
    const int32_t s = NewSource();
    OAL_Sourcei(s, AL_NO_SPATIALISATION, 1);
    OAL_Source3f(s, AL_POSITION, 0.0f, 0.0f, -1.0f);
    OAL_Source3f(s, AL_DIRECTION, 0.0f, 0.0f, -1.0f); // facing away: 180 degrees
    OAL_Sourcef(s, AL_CONE_INNER_ANGLE, 90.0f);
    OAL_Sourcef(s, AL_CONE_OUTER_ANGLE, 270.0f);
    OAL_Sourcef(s, AL_CONE_OUTER_GAIN, 0.2f);
    float out[10];
    OAL_CalcSourceParams(Record(s), OAL_GetCurrentContext(), device, 1.0f, out);
    EXPECT_NEAR(out[0], 0.6f, 1e-6f);
    OAL_Sourcef(s, AL_CONE_OUTER_ANGLE, 120.0f);
    OAL_CalcSourceParams(Record(s), OAL_GetCurrentContext(), device, 1.0f, out);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    // The order of the last steps shows here. The source's minimum lifts 0.2 to 0.5 first, and the
    // listener gain then halves it to 0.25. Were the listener gain applied before the limit, the
    // result would be 0.5.
    OAL_Sourcef(s, AL_MIN_GAIN, 0.5f);
    OAL_Listenerf(AL_GAIN, 0.5f);
    OAL_CalcSourceParams(Record(s), OAL_GetCurrentContext(), device, 1.0f, out);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
}

// The panning table has 512 entries for a full turn, with 0 straight ahead and 128 a quarter turn
// to the right. There the sound is shared by front right and back right: with squares that add up
// to 1, a sum near 1.3 is possible only if more than one speaker takes part.
TEST(MixerPanning, SurroundTablesPutEachSpeakerWhereItStands) {
    ALCdevice_struct device;
    device.format = AL_FORMAT_51CHN32;
    device.SetupChannels();
    EXPECT_EQ(device.outputChannels, 6);
    EXPECT_EQ(device.speakers[3], SPEAKER_LOW_FREQUENCY);
    EXPECT_NEAR(device.panning[0][SPEAKER_FRONT_CENTRE], 1.0f, 1e-6f); // straight ahead
    EXPECT_NEAR(device.panning[128][SPEAKER_FRONT_RIGHT] + device.panning[128][SPEAKER_BACK_RIGHT], 1.30f, 0.1f);
    for (int j = 0; j < 512; ++j) {
        float power = 0.0f;
        for (float g : device.panning[j]) power += g * g;
        ASSERT_NEAR(power, 1.0f, 1e-5f) << j;
    }
    // The same device record is set up a second time, so SetupChannels must replace the surround
    // layout completely and not add to it.
    device.format = AL_FORMAT_MONO16;
    device.SetupChannels();
    EXPECT_EQ(device.outputChannels, 1);
    EXPECT_EQ(device.panning[300][SPEAKER_FRONT_CENTRE], 1.0f);
    // The arguments are the number of output channels, the source channel and the output channel.
    // On a mono device each stereo side counts half, so two full-scale sides add up to 1 and not
    // 2. With six outputs, channel 4 takes the left side only, and a layout of three outputs gets
    // nothing.
    EXPECT_EQ(Mix_StereoRouting(1, 1, 0), 0.5f);
    EXPECT_EQ(Mix_StereoRouting(6, 0, 4), 1.0f);
    EXPECT_EQ(Mix_StereoRouting(6, 1, 4), 0.0f);
    EXPECT_EQ(Mix_StereoRouting(8, 1, 7), 1.0f);
    EXPECT_EQ(Mix_StereoRouting(3, 0, 0), 0.0f);
}

// Random scenes: every device layout, sources of every sample format at
// other rates and pitches (beyond the buffer's frames per output frame
// too), short buffers that loop from a loop start, end, or run on through a
// queue, sources started inside a block, and gains and positions that
// change between blocks so that blocks ramp. The output is hashed (FNV-1a
// over its bytes); the hashes are those of the mixer as it first was, which
// resampled into a scratch buffer frame by frame and then accumulated, so
// any change to what the mixer adds shows.
struct MixerScenes : AudioLayer {
    uint64_t MixScene(uint32_t seed);
};

// The scene is a pure function of the seed, and the draws form one sequence: adding, removing or
// reordering a single draw changes each later value and with it the hash. The C++ standard fixes
// the output of mt19937 but not that of uniform_real_distribution, so the hashes also depend on
// the standard library.
uint64_t MixerScenes::MixScene(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // Drawn one after the other: the order a call's arguments are worked
    // out in is the compiler's to choose.
    auto place = [&](int32_t id) {
        const float x = real(-3.0f, 3.0f), y = real(-1.0f, 1.0f), z = real(-3.0f, 3.0f);
        OAL_Source3f(id, AL_POSITION, x, y, z);
    };
    static const int32_t kFormats[] = {AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_MONO_FLOAT32,
                                       AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32};
    static const int32_t kRates[] = {8000, 22050, 44100, 48000, 96000};
    static std::vector<std::vector<uint8_t>> data; // kept alive: buffers read the caller's memory
    // This releases the samples of the previous scene. The caller has shut the layer down by then,
    // so no live buffer still points at them.
    data.clear();
    data.reserve(64);
    std::vector<int32_t> sources;
    for (int n = 0; n < 6; ++n) {
        int32_t id = 0;
        OAL_GenSources(1, &id);
        sources.push_back(id);
        const int32_t format = kFormats[pick(6)];
        const int32_t bytes = (format == AL_FORMAT_MONO8 || format == AL_FORMAT_STEREO8) ? 1
                              : (format == AL_FORMAT_MONO16 || format == AL_FORMAT_STEREO16) ? 2
                                                                                             : 4;
        // The test leans on the numeric order of the constants: the 8 and 16-bit mono formats lie
        // below the stereo ones, but mono float lies above them and has to be excluded by name.
        const int32_t channels = format >= AL_FORMAT_STEREO8 && format != AL_FORMAT_MONO_FLOAT32 ? 2 : 1;
        const int32_t queued = pick(3) == 0 ? 2 + static_cast<int32_t>(pick(2)) : 1;
        for (int q = 0; q < queued; ++q) {
            // One buffer in four has just 1 to 8 frames, so that loops and queue changes happen
            // many times within a block; the others have 10 to 3,009.
            const uint32_t frames = pick(4) == 0 ? 1 + pick(8) : 10 + pick(3000);
            std::vector<uint8_t> samples(frames * static_cast<uint32_t>(channels * bytes));
            for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(bytes)) {
                // Float samples are drawn as values, slightly beyond full scale, because random
                // bytes could form NaN or infinity. For integer formats any byte pattern is a
                // valid sample.
                if (bytes == 4) {
                    const float f = real(-1.2f, 1.2f);
                    std::memcpy(&samples[i], &f, 4);
                } else {
                    for (int32_t b = 0; b < bytes; ++b)
                        samples[i + static_cast<size_t>(b)] = static_cast<uint8_t>(rng());
                }
            }
            // The samples move into the kept list before their address is passed on, because the
            // local vector ends with this pass of the loop.
            data.push_back(std::move(samples));
            int32_t buffer = 0;
            OAL_GenBuffers(1, &buffer);
            OAL_BufferData(buffer, format, data.back().data(), static_cast<int32_t>(data.back().size()),
                           kRates[pick(5)]);
            if (queued == 1)
                OAL_Sourcei(id, AL_BUFFER, buffer);
            else
                OAL_SourceQueueBuffers(id, 1, &buffer);
        }
        OAL_Sourcei(id, AL_LOOPING, pick(2));
        // One source in eight is pitched 20 to 80 times up. At such steps a single output frame
        // can pass over the whole of a short buffer, so wrapping has to cope with more than one
        // length at once.
        OAL_Sourcef(id, AL_PITCH, pick(8) == 0 ? real(20.0f, 80.0f) : real(0.25f, 4.0f));
        OAL_Sourcef(id, AL_GAIN, real(0.0f, 1.0f));
        if (pick(2)) {
            OAL_Sourcei(id, AL_NO_SPATIALISATION, 1);
        } else {
            place(id);
        }
        // Each source gets its own start within 30 ms of the last mix, so the sources begin at
        // different frames.
        g_AudioTickTime = g_AudioLastMixTime + static_cast<int64_t>(pick(30000));
        OAL_SourcePlay(id);
        // Loop starts inside the buffer (the layer's calls leave them at 0).
        for (OALBuffer* b = Record(id)->currentBuffer; b; b = b->queueOwner ? b->queueNext : nullptr)
            if (pick(2)) b->loopStart = static_cast<int32_t>(pick(b->lengthFrames + 2));
    }
    for (int block = 0; block < 8; ++block) {
        device->Render(1 + static_cast<int32_t>(pick(2000)));
        for (int32_t id : sources) {
            if (pick(3) == 0) OAL_Sourcef(id, AL_GAIN, pick(4) == 0 ? 0.0005f : real(0.0f, 1.0f));
            if (pick(3) == 0) place(id);
            if (pick(6) == 0) OAL_Sourcef(id, AL_PITCH, real(0.25f, 4.0f));
        }
    }
    uint64_t hash = 1469598103934665603ull;
    // Nothing clears the output between the blocks, so the hash covers all eight of them. Each
    // byte is mixed into the running value, which makes the result depend on order as well as
    // content.
    for (uint8_t byte : device->Output())
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

TEST_F(MixerScenes, RandomScenesMixAsTheyAlwaysHave) {
    // The table is indexed by seed and must have as many entries as the loop below has seeds.
    static const uint64_t kExpected[] = {
        0xe0dcd2bb5994dd77ull,
        0x91ad13a847281aecull,
        0xa10984083751c505ull,
        0xe444554e16f339a8ull,
        0x049fa2d1e742dd6bull,
        0xd6e57b8612dceb4full,
        0x1553d48d084113c4ull,
        0xef40eb1caa2be1feull,
        0xfd704e70be3d80a0ull,
        0xeb61a345150f971bull,
        0xfa39fa954050a94dull,
        0x1f848c1c0f98bcf5ull,
        0x04dc23e708de80ffull,
        0xfd6b70b112f5ed9aull,
        0xe276c0ede1a98d08ull,
        0x676c2a24fb33b539ull,
        0x5598b9044792d5f1ull,
        0x96b2a517663babaeull,
        0xaffc4e9545a32dadull,
        0x61c6da560dea9e4cull,
        0x082700bfaa27a4faull,
        0x56819d6ab2f150dbull,
        0xb3736ade4d780431ull,
        0xe0eb2b5730e84ce4ull,
        0x0aed44a3baa88c2full,
        0x13c720bbf7785f39ull,
        0x65e88b2b3ea4e838ull,
        0x315eba78583c232dull,
    };
    // Every kernel form, and none (frame by frame).
    std::vector<MixIsa> forms = {MixIsa::Scalar, MixIsa::Sse2};
    // SSE2 is taken as given, but AVX2 is tried only where the processor has it, since running its
    // instructions elsewhere would end the process.
    if (__builtin_cpu_supports("avx2")) forms.push_back(MixIsa::Avx2);
    for (MixIsa form : forms) {
        Mix_ForceIsa(form);
        for (uint32_t seed = 0; seed < 28; ++seed) {
            // The fixture or the previous scene has left a layer running, and a second start is
            // refused, so it is shut down first.
            OAL_Shutdown();
            static const int32_t kDevices[] = {AL_FORMAT_STEREO_FLOAT32, AL_FORMAT_STEREO16, AL_FORMAT_MONO16,
                                               AL_FORMAT_QUAD32,         AL_FORMAT_51CHN32,  AL_FORMAT_61CHN32,
                                               AL_FORMAT_71CHN16};
            // Seven layouts and two rates alternate with the seed, so 28 seeds cover the 14
            // combinations twice: seed 8, for example, runs 16-bit stereo at 48000 Hz.
            Start(kDevices[seed % 7], seed % 2 ? 44100 : 48000);
            // Each kernel form is held to the same hash, so the forms must agree to the last bit,
            // not just closely. A faster kernel that rounds differently fails here.
            EXPECT_EQ(MixScene(seed), kExpected[seed]) << "scene " << seed << " form " << static_cast<int>(form);
        }
    }
    // The forced form outlives the fixture, so it is put back for the tests that run afterwards.
    Mix_ForceIsa(MixIsa::Auto);
}

TEST_F(Mixer, SourcesOutsideTheDeviceMaskAreNotMixed) {
    const std::vector<float> ones(100, 1.0f);
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    // The mask is set before the play call. The source's position must advance even though nothing
    // is heard.
    OAL_SetPlayListenerMask(2);
    OAL_SourcePlay(s);
    device->Render(10);
    EXPECT_EQ(device->Sample(0), 0.0f);
    EXPECT_EQ(Offset(s), 10) << "it still moves on";
}

} // namespace
