// The mixer against worked results: resampling steps, start alignment,
// panning, ramps, clamping, the end of a sound, distance and doppler.
#include "tests/Files/Sound/KKOpenAL/AudioTestKit.h"

#include <cmath>

namespace {

using Mixer = AudioLayer;

// A source that plays `buffer` with every output channel at the source gain.
int32_t Flat(int32_t source, int32_t buffer) {
    // With spatialisation off, position and panning tables stay out of the result, so a test can
    // compare samples with plain numbers. The source comes back to the caller so that creation and
    // setup fit in one expression.
    OAL_Sourcei(source, AL_NO_SPATIALISATION, 1);
    OAL_Sourcei(source, AL_BUFFER, buffer);
    return source;
}

// The left channel rises by 100 per frame and the right one mirrors it, so a mix-up of channels
// shows as a wrong sign and a wrong step as a wrong height.
TEST_F(Mixer, HalfRateStereoAdvancesHalfAStepPerOutputFrame) {
    std::vector<int16_t> in;
    for (int k = 0; k < 100; ++k) {
        in.push_back(static_cast<int16_t>(k * 100));
        in.push_back(static_cast<int16_t>(-k * 100));
    }
    const int32_t s = Flat(NewSource(), NewBuffer(in, AL_FORMAT_STEREO16, 24000));
    // A whole source frame is 16384 in the step's fixed-point form, so 24000 Hz played at 48000 Hz
    // steps by half of that, 8192.
    EXPECT_EQ(Mix_Step(1.0f, 1.0f, 24000, 48000), 8192u);
    OAL_SourcePlay(s);
    device->Render(40);
    // Two output frames come from each source frame, and each output frame holds two samples,
    // hence the stride of 4. For k = 3, samples 12 and 13 are source frame 3 (300 and -300), and
    // samples 14 and 15 lie midway to frame 4 (350 and -350), all over 32768.
    for (int k = 0; k < 20; ++k) {
        const float whole = static_cast<float>(k * 100) / 32768.0f;
        const float half = 0.5f * whole + 0.5f * static_cast<float>((k + 1) * 100) / 32768.0f;
        EXPECT_FLOAT_EQ(device->Sample(4 * k), whole) << k;
        EXPECT_FLOAT_EQ(device->Sample(4 * k + 1), -whole) << k;
        EXPECT_FLOAT_EQ(device->Sample(4 * k + 2), half) << k;
        EXPECT_FLOAT_EQ(device->Sample(4 * k + 3), -half) << k;
    }
    // 40 output frames at half a step use exactly 20 source frames, so no fraction is left over.
    EXPECT_EQ(Offset(s), 20);
    EXPECT_EQ(Record(s)->sampleFraction, 0u);
    // One more output frame moves only half a source frame: the whole position stays at 20 and the
    // half is kept in the fraction for the next block.
    device->Render(1);
    EXPECT_EQ(Offset(s), 20);
    EXPECT_EQ(Record(s)->sampleFraction, 8192u);
}

TEST_F(Mixer, LateStartBeginsInsideTheBlock) {
    // One second of sound outlasts every block below, so silence can only come from the start
    // time.
    const std::vector<float> ones(48000, 0.5f);
    device->Render(480); // sets the last-mix time to now (1 s on the virtual clock)
    device->ClearOutput();
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    // 5,000 us after the last mix is 240 frames at 48000 Hz. Frames 0 to 239 stay silent, and 1600
    // - 240 = 1360 frames are taken from the buffer.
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
    // The first source would still be sounding at 0.5 and add to the second one's samples, so it
    // is stopped before the output is checked again.
    OAL_SourceStop(s);
    device->ClearOutput();
    g_AudioTickTime = g_AudioLastMixTime + 40000; // 1,920 frames on: beyond this block
    OAL_SourcePlay(t);
    device->Render(1600);
    EXPECT_EQ(device->Sample(0), 0.5f);
    EXPECT_EQ(Offset(t), 1600);
}

// Equal power means that the squares of the two gains add up to 1: 0.7071 squared is 0.5 on each
// side.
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
    device->ClearOutput();
    device->Render(200); // a whole block ramps over to the new gains
    // The left gain falls from 0.7071 to 0 over the 200 frames, so halfway, at frame 100, half of
    // it is left.
    EXPECT_NEAR(device->Sample(2 * 100), 0.70710677f * 0.5f, 1e-5f);
    device->Render(10);
    // Blocks are appended to the output until it is cleared, so frame 200 is the first frame of
    // the 10-frame block, where the ramp is complete.
    EXPECT_NEAR(device->Sample(2 * 200), 0.0f, 1e-6f);
    EXPECT_NEAR(device->Sample(2 * 200 + 1), 1.0f, 1e-6f);
}

TEST_F(Mixer, GainChangeRampsAcrossTheNextBlock) {
    const std::vector<float> ones(4800, 1.0f);
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    OAL_SourcePlay(s);
    device->Render(100);
    EXPECT_EQ(device->Sample(0), 1.0f) << "the first block starts at its gains, no ramp";
    OAL_Sourcef(s, AL_GAIN, 0.5f);
    device->ClearOutput();
    device->Render(100);
    // The ramp spans the whole block and reaches its target only as the next one begins: frame 50
    // has 0.75 and frame 99 still has 0.505.
    for (int k : {0, 25, 50, 99}) EXPECT_NEAR(device->Sample(2 * k), 1.0f - 0.5f * k / 100.0f, 1e-5f) << k;
    device->ClearOutput();
    device->Render(10);
    EXPECT_EQ(device->Sample(0), 0.5f);
    float applied = 0.0f;
    // The getter answers the gain the mixer applied, so it is read after the ramp has finished.
    OAL_GetSourcef(s, AL_GAIN, &applied);
    EXPECT_EQ(applied, 0.5f);
}

// Clamping needs a 16-bit device, so this test starts its own instead of using the fixture, and
// must undo the shared state itself at the end.
TEST(MixerClamp, SixteenBitOutputClampsAtFullScale) {
    Timing_SetVirtualClock(true, 1000000);
    auto* device = new ALCdevice_manual(AL_FORMAT_STEREO16, 48000);
    device->SetupChannels();
    ASSERT_TRUE(OAL_StartupOnDevice(device));
    const std::vector<float> up(100, 0.75f), down(100, -0.75f);
    int32_t src[4], buf[2];
    OAL_GenSources(4, src);
    OAL_GenBuffers(2, buf);
    // The size is in bytes: 100 floats of 4 bytes each.
    OAL_BufferData(buf[0], AL_FORMAT_MONO_FLOAT32, up.data(), 400, 48000);
    OAL_BufferData(buf[1], AL_FORMAT_MONO_FLOAT32, down.data(), 400, 48000);
    for (int i = 0; i < 2; ++i) {
        Flat(src[i], buf[0]);
        OAL_SourcePlay(src[i]);
    }
    device->Render(10);
    // The positive pair has to stop before the negative pair starts, or the four sources would add
    // up to 0 and nothing would clamp.
    for (int i = 0; i < 2; ++i) OAL_SourceStop(src[i]);
    for (int i = 2; i < 4; ++i) {
        Flat(src[i], buf[1]);
        OAL_SourcePlay(src[i]);
    }
    device->Render(10);
    EXPECT_EQ(device->Sample(0), 32767.0f);  // 1.5
    // The first block filled samples 0 to 19, so sample 21 is the right channel of the second
    // block's first frame. The limits are not symmetric: the negative one reaches one step
    // further.
    EXPECT_EQ(device->Sample(21), -32768.0f); // -1.5
    OAL_Shutdown();
    Timing_SetVirtualClock(false);
    // The clock and the last-mix time are globals that outlive the device. Left as they are, they
    // would shift start times in the next test.
    g_AudioLastMixTime = 0;
}

// The block is 600 frames longer than the sound: frame 999 is the last one heard, the rest is
// silence, and the stopped source has its position back at 0.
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

TEST_F(Mixer, LoopingWrapsToTheLoopStart) {
    std::vector<float> ramp;
    // Sixteenths are exact in binary floating point, so the samples can be compared for equality.
    for (int k = 0; k < 10; ++k) ramp.push_back(static_cast<float>(k) / 16.0f);
    const int32_t s = Flat(NewSource(), NewBuffer(ramp, AL_FORMAT_MONO_FLOAT32, 48000));
    OAL_Sourcei(s, AL_LOOPING, 1);
    OAL_SourcePlay(s);
    device->Render(25);
    // The loop is 10 frames long, so output frame 12 is source frame 2, and after 25 frames the
    // source stands at 25 - 20 = 5.
    EXPECT_EQ(device->Sample(2 * 12), 2.0f / 16.0f);
    EXPECT_EQ(State(s), AL_PLAYING);
    EXPECT_EQ(Offset(s), 5);
}

TEST_F(Mixer, DopplerFactorZeroLeavesPitchAtOne) {
    const int32_t s = NewSource();
    OAL_Source3f(s, AL_POSITION, 10.0f, 0.0f, 0.0f);
    OAL_Source3f(s, AL_VELOCITY, -100.0f, 0.0f, 0.0f); // closing in fast
    OALContext* c = OAL_GetCurrentContext();
    float out[10];
    OAL_CalcSourceParams(Record(s), c, device, 1.0f, out);
    // Slot 9 of the result holds the pitch. With 343.3 as the speed of sound and an approach at
    // 100, it is 343.3 / 243.3, about 1.411.
    EXPECT_NEAR(out[9], 343.3f / (343.3f - 100.0f), 1e-4f);
    // The factor is set on the source itself and removes the whole shift, so the pitch is exactly
    // 1 although the velocity is unchanged.
    OAL_Sourcef(s, AL_DOPPLER_FACTOR, 0.0f);
    OAL_CalcSourceParams(Record(s), c, device, 1.0f, out);
    EXPECT_EQ(out[9], 1.0f);
}

TEST_F(Mixer, DistanceModels) {
    struct Case {
        int32_t model;
        float distance, reference, maxDistance, rolloff, expected;
    };
    // Columns are model, distance, reference, maximum, rolloff and expected gain. Inverse at 2: 1
    // / (1 + (2 - 1)) = 0.5; clamped at 200 the distance is held at 4, giving 0.25. Linear at 6: 1
    // - 5 / 10 = 0.5, while equal reference and maximum leave no range to divide by and give 1.
    // Exponent at 2 with rolloff 2: 2 to the power -2 = 0.25. Model 0 does not attenuate.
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
    // Turning spatialisation off removes panning but not distance attenuation, so slot 0 is the
    // distance gain alone.
    OAL_Sourcei(s, AL_NO_SPATIALISATION, 1);
    for (const Case& c : cases) {
        // One source serves all the cases, so each pass sets every distance property again and
        // nothing carries over from the case before.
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
    // 180 lies halfway between 90 and 270, so the gain is halfway between 1 and the outer gain: 1
    // - 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(out[0], 0.6f, 1e-6f);
    // With the outer angle at 120, the listener is wholly outside the cone and gets the outer gain
    // unblended.
    OAL_Sourcef(s, AL_CONE_OUTER_ANGLE, 120.0f);
    OAL_CalcSourceParams(Record(s), OAL_GetCurrentContext(), device, 1.0f, out);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    OAL_Sourcef(s, AL_MIN_GAIN, 0.5f);
    OAL_Listenerf(AL_GAIN, 0.5f);
    OAL_CalcSourceParams(Record(s), OAL_GetCurrentContext(), device, 1.0f, out);
    // The order shows here: the minimum first lifts 0.2 to 0.5, then the listener gain halves it.
    // The other way round, the result would be 0.5.
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
}

TEST(MixerPanning, SurroundTablesPutEachSpeakerWhereItStands) {
    ALCdevice_struct device;
    device.format = AL_FORMAT_51CHN32;
    device.SetupChannels();
    EXPECT_EQ(device.outputChannels, 6);
    EXPECT_EQ(device.speakers[3], SPEAKER_LOW_FREQUENCY);
    EXPECT_NEAR(device.panning[0][SPEAKER_FRONT_CENTRE], 1.0f, 1e-6f); // straight ahead
    // The table splits a full turn into 512 directions, so entry 128 is a quarter turn, hard
    // right, shared between the front and back right speakers.
    EXPECT_NEAR(device.panning[128][SPEAKER_FRONT_RIGHT] + device.panning[128][SPEAKER_BACK_RIGHT], 1.30f, 0.1f);
    // The squares add up to 1 in every direction, so a sound circling the listener keeps its
    // loudness.
    for (int j = 0; j < 512; ++j) {
        float power = 0.0f;
        for (float g : device.panning[j]) power += g * g;
        ASSERT_NEAR(power, 1.0f, 1e-5f) << j;
    }
    device.format = AL_FORMAT_MONO16;
    device.SetupChannels();
    EXPECT_EQ(device.outputChannels, 1);
    EXPECT_EQ(device.panning[300][SPEAKER_FRONT_CENTRE], 1.0f);
    // The first argument is a channel count, the second a stereo side and the third a channel of
    // that layout. A single channel takes half of a side; channel 4 of six takes side 0 in full
    // and nothing of side 1; a count of three gives 0.
    EXPECT_EQ(Mix_StereoRouting(1, 1, 0), 0.5f);
    EXPECT_EQ(Mix_StereoRouting(6, 0, 4), 1.0f);
    EXPECT_EQ(Mix_StereoRouting(6, 1, 4), 0.0f);
    EXPECT_EQ(Mix_StereoRouting(8, 1, 7), 1.0f);
    EXPECT_EQ(Mix_StereoRouting(3, 0, 0), 0.0f);
}

TEST_F(Mixer, SourcesOutsideTheDeviceMaskAreNotMixed) {
    const std::vector<float> ones(100, 1.0f);
    const int32_t s = Flat(NewSource(), NewBuffer(ones, AL_FORMAT_MONO_FLOAT32, 48000));
    // The mask is set to a bit the new source does not carry, so the mixer leaves it out of the
    // output.
    OAL_SetPlayListenerMask(2);
    OAL_SourcePlay(s);
    device->Render(10);
    EXPECT_EQ(device->Sample(0), 0.0f);
    EXPECT_EQ(Offset(s), 10) << "it still moves on";
}

} // namespace
