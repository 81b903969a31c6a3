// Positional sound: the falloff models as the mixer hears them, emitters
// (slots, defaults, pitch, gain, moves on the tick, freeing) and plays on
// them.
#include "tests/engine/Sound/AudioEngineKit.h"

#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/KKOpenAL/OAL_Internal.h"

namespace {

using audiokit::DebugConsoleCapture;
using audiokit::Sine;
using audiokit::Wav16;

// Each test starts with a one-second tone of amplitude 0.5 already loaded, long enough to loop or
// to be measured in several blocks.
class AudioEmitters : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        wav = Wav16(Sine(44100, 44100, 440.0, 0.5), 1, 44100);
        sound = AddSound(wav, 101, "hum.wav");
        // A buffer id above 0 shows that the sound has a static buffer, unlike the streams that
        // some tests add for themselves.
        ASSERT_GT(Audio_GetSound(sound)->bufferId, 0);
    }
    // Gives the mixer's own source and not a copy, so a pointer kept by a test shows later changes
    // as they arrive.
    const OALSource* Source(int32_t voiceId) { return OAL_GetCurrentContext()->FindSource(SourceOfVoice(voiceId)); }
    // The loudest sample of a second block (the first carries the gain ramp).
    float Peak() {
        // The first block is rendered only to get past the ramp and is then cleared. The second,
        // 1024 frames at 44100 Hz, holds about ten cycles of the 440 Hz tone, so it is sure to
        // contain a crest.
        manual->Render(1024);
        manual->ClearOutput();
        manual->Render(1024);
        float peak = 0.0f;
        for (size_t i = 0; i < manual->SampleCount(); ++i) peak = std::fmax(peak, std::fabs(manual->Sample(i)));
        return peak;
    }
    std::vector<uint8_t> wav;
    int32_t sound = -1;
};

TEST_F(AudioEmitters, EachFalloffModelPicksItsDistanceModelAndAttenuatesByIt) {
    // Straight ahead at 150, reference 100, maximum 120, factor 0.5.
    struct Case {
        int32_t model;
        int32_t distanceModel;
        float gain;
    };
    // The model without falloff has to come first, because its peak is the measure for the others.
    // At 150 the inverse model gives 100 / (100 + 0.5 * 50) = 0.8; clamped, the distance is cut to
    // 120 and gives 100 / 110. Both linear models stop at the maximum, 1 - 0.5 * 20 / 20 = 0.5,
    // and the exponent ones use the ratios 1.5 and 1.2.
    const Case cases[] = {
        {audio_falloff_none, 0, 1.0f},
        {audio_falloff_inverse_distance, AL_INVERSE_DISTANCE, 100.0f / 125.0f},
        {audio_falloff_inverse_distance_clamped, AL_INVERSE_DISTANCE_CLAMPED, 100.0f / 110.0f},
        {audio_falloff_linear_distance, AL_LINEAR_DISTANCE, 0.5f},
        {audio_falloff_linear_distance_clamped, AL_LINEAR_DISTANCE_CLAMPED, 0.5f},
        {audio_falloff_exponent_distance, AL_EXPONENT_DISTANCE, static_cast<float>(std::pow(1.5, -0.5))},
        {audio_falloff_exponent_distance_clamped, AL_EXPONENT_DISTANCE_CLAMPED, static_cast<float>(std::pow(1.2, -0.5))},
    };
    Tick();
    float loud = 0.0f;
    for (const Case& c : cases) {
        Audio_SetFalloffModel(c.model);
        EXPECT_EQ(Audio_GetDistanceModel(), c.distanceModel) << c.model;
        EXPECT_EQ(OAL_GetCurrentContext()->distanceModel, c.distanceModel) << c.model;
        const int32_t voice = Audio_PlaySoundAt(sound, 0.0f, 0.0f, 150.0f, 100.0f, 120.0f, 0.5f, 1, 1.0);
        // Voice ids lie above 400000, so this also rules out the 0 and -1 that a refused play
        // returns.
        ASSERT_GT(voice, 400000);
        const OALSource* s = Source(voice);
        // The source carries the distance model that was set when the play began.
        EXPECT_EQ(s->distanceModel, c.distanceModel);
        EXPECT_FALSE(s->sourceRelative);
        EXPECT_FLOAT_EQ(s->referenceDistance, 100.0f);
        EXPECT_FLOAT_EQ(s->maxDistance, 120.0f);
        EXPECT_FLOAT_EQ(s->rolloffFactor, 0.5f);
        const float peak = Peak();
        // Dividing by this peak cancels the tone's own level, which leaves only the attenuation to
        // compare with the expected gain.
        if (c.model == audio_falloff_none) loud = peak;
        ASSERT_GT(loud, 0.1f);
        EXPECT_NEAR(peak / loud, c.gain, 0.02f) << "model " << c.model;
        // Without this the next model's peak would include the voice just measured, as it loops.
        Audio_StopAll(true);
    }
}

// Both complaints, the setter's and the play's, go to the output console.
TEST_F(AudioEmitters, AnUnknownFalloffModelIsKeptAndPlaysWithoutAttenuation) {
    DebugConsoleCapture console;
    kktest::ReleaseConsoleCapture output;
    Tick();
    // Measures the unattenuated peak first, at the same place and with the same falloff values,
    // for the comparison at the end.
    Audio_SetFalloffModel(audio_falloff_none);
    const int32_t near = Audio_PlaySoundAt(sound, 0.0f, 0.0f, 150.0f, 100.0f, 120.0f, 0.5f, 1, 1.0);
    const float loud = Peak();
    Audio_StopSound(near);
    Audio_StopAll(true);

    Audio_SetFalloffModel(9);
    EXPECT_TRUE(output.Has("Attempting to set audio falloff to unknown model\n"));
    EXPECT_EQ(Audio_GetFalloffModel(), 9);
    // The second complaint belongs to the play, so it must not have appeared yet when only the
    // setter has run.
    EXPECT_FALSE(output.Has("Audio falloff is an unknown model\n"));
    const int32_t voice = Audio_PlaySoundAt(sound, 0.0f, 0.0f, 150.0f, 100.0f, 120.0f, 0.5f, 1, 1.0);
    for (const char* line : {"Attempting to set audio falloff to unknown model\n", "Audio falloff is an unknown model\n"}) {
        EXPECT_TRUE(output.Has(line)) << line;
        EXPECT_FALSE(console.Has(line)) << line;
    }
    // The getter still reports 9, but the source gets -1 as its model, and the peak then matches
    // the one without falloff.
    EXPECT_EQ(Source(voice)->distanceModel, -1);
    EXPECT_NEAR(Peak() / loud, 1.0f, 0.02f);
}

TEST_F(AudioEmitters, SlotsAreReusedWithDefaultsAndTheTableGrowsByEight) {
    const int32_t e = Audio_CreateEmitter();
    EXPECT_EQ(e, 0);
    EXPECT_EQ(Audio_EmitterCount(), 1) << "the other seven new slots are empty";
    // Moves the values off their defaults, so that the checks after the slot is reused show a
    // reset and not values nobody had changed.
    Audio_EmitterFalloff(e, 5.0f, 50.0f, 3.0f);
    Audio_EmitterSetGain(e, 0.25f);
    Audio_FreeEmitter(e);
    EXPECT_FALSE(Audio_EmitterExists(e));
    EXPECT_EQ(Audio_CreateEmitter(), e);
    const AudioEmitter* rec = Audio_GetEmitter(e);
    EXPECT_FLOAT_EQ(rec->falloffReference, 100.0f);
    EXPECT_FLOAT_EQ(rec->falloffMaximum, 100000.0f);
    EXPECT_FLOAT_EQ(rec->falloffFactor, 1.0f);
    EXPECT_FLOAT_EQ(Audio_EmitterGetGain(e), 1.0f);
    // Slot 0 is in use, so these seven fill the first eight slots, and the create after them has
    // to grow the table.
    for (int32_t i = 1; i < 8; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    EXPECT_EQ(Audio_EmitterCount(), 8);
    EXPECT_FALSE(Audio_EmitterExists(8)) << "past the table";
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    // Counts the emitters in use and not the slots: nine, though the grown table has room for
    // more.
    EXPECT_EQ(Audio_EmitterCount(), 9);
    EXPECT_FALSE(Audio_EmitterExists(9)) << "an empty slot of the grown table";
    EXPECT_EQ(Audio_EmitterGetGain(9), 0.0f);

    // Bad indices: setters ignore them, getters give the neutral values.
    Audio_EmitterSetPosition(99, 1.0f, 2.0f, 3.0f);
    // Filled with 7 beforehand, so a sum of 0 shows that the getter wrote the neutral position and
    // did not just leave the array alone.
    float p[3] = {7.0f, 7.0f, 7.0f};
    Audio_EmitterGetPosition(99, p);
    EXPECT_EQ(p[0] + p[1] + p[2], 0.0f);
    // The neutral values differ: the gain of a bad index is 0, while its pitch and its listener
    // mask are 1.
    EXPECT_EQ(Audio_EmitterGetGain(-1), 0.0f);
    EXPECT_EQ(Audio_EmitterGetPitch(99), 1.0f);
    EXPECT_EQ(Audio_EmitterGetListenerMask(99), 1);
    // A negative or NaN gain or pitch is ignored.
    Audio_EmitterSetGain(e, -1.0f);
    Audio_EmitterSetPitch(e, std::nanf(""));
    EXPECT_FLOAT_EQ(Audio_EmitterGetGain(e), 1.0f);
    EXPECT_FLOAT_EQ(Audio_EmitterGetPitch(e), 1.0f);
}

TEST_F(AudioEmitters, AVoiceOnAnEmitterTakesItsPlaceFalloffGainAndPitch) {
    // The sound's own pitch and gain differ from 1, so the products below show that both factors
    // are used: 0.8 * 0.5 = 0.4 for the gain and 0.5 * 1 = 0.5 for the pitch.
    Audio_GetSound(sound)->pitch = 0.5f;
    Audio_GetSound(sound)->gain = 0.8f;
    // Chosen to differ from the emitter's mask of 3, and so that combining the two would show: 6
    // and 3 joined by AND give 2, by OR 7.
    Audio_SetListenerMask(6);
    const int32_t e = Audio_CreateEmitter();
    Audio_EmitterSetPosition(e, 10.0f, 20.0f, 30.0f);
    Audio_EmitterFalloff(e, 50.0f, 500.0f, 2.0f);
    Audio_EmitterSetGain(e, 0.5f);
    Audio_EmitterSetListenerMask(e, 3);
    const int32_t voice = Audio_PlaySoundOn(e, sound, 1, 1.0);
    ASSERT_GT(voice, 400000);
    const OALSource* s = Source(voice);
    EXPECT_FLOAT_EQ(s->position[2], 30.0f);
    EXPECT_FLOAT_EQ(s->referenceDistance, 50.0f);
    EXPECT_FLOAT_EQ(s->maxDistance, 500.0f);
    EXPECT_FLOAT_EQ(s->rolloffFactor, 2.0f);
    EXPECT_FLOAT_EQ(s->gain, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 0.5f);
    EXPECT_EQ(Audio_SoundGetListenerMask(voice), 3) << "the voice takes the emitter's mask";

    // The voice is already playing at this point: 0.5 * 2 = 1 must reach its source without a
    // tick, and so must the falloff set next.
    Audio_EmitterSetPitch(e, 2.0f);
    EXPECT_FLOAT_EQ(s->pitch, 1.0f) << "sound pitch x emitter pitch, at once";
    Audio_EmitterFalloff(e, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(s->maxDistance, 2.0f);

    // Moves and gains reach the voice on the next tick, not at once.
    Audio_EmitterSetPosition(e, -4.0f, 5.0f, 6.0f);
    Audio_EmitterSetVelocity(e, 1.0f, 0.0f, 0.0f);
    Audio_EmitterSetGain(e, 0.25f);
    // Still the old place and gain; the tick below brings the new ones, with the gain at 0.8 *
    // 0.25 = 0.2.
    EXPECT_FLOAT_EQ(s->position[0], 10.0f);
    EXPECT_FLOAT_EQ(s->gain, 0.4f);
    Tick();
    EXPECT_FLOAT_EQ(s->position[0], -4.0f);
    EXPECT_FLOAT_EQ(s->velocity[0], 1.0f);
    EXPECT_FLOAT_EQ(s->gain, 0.2f);
}

TEST_F(AudioEmitters, FreeingStopsItsVoicesAndAPlayOnItIsRefused) {
    DebugConsoleCapture console;
    kktest::ReleaseConsoleCapture runner;
    const int32_t e = Audio_CreateEmitter();
    const int32_t voice = Audio_PlaySoundOn(e, sound, 1, 1.0);
    ASSERT_TRUE(Audio_IsPlaying(voice));
    Audio_FreeEmitter(e);
    EXPECT_FALSE(Audio_IsPlaying(voice)) << "soft-stopped";
    // A soft stop takes three ticks. The voice counts as not playing from the start, but its
    // record can only be expected gone after them.
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);

    // Slot 0 exists but is empty, which is refused with -1 and a message. The indices 8 and -1
    // below lie outside the table and give -1 without one.
    EXPECT_EQ(Audio_PlaySoundOn(e, sound, 0, 1.0), -1);
    EXPECT_TRUE(runner.Has("Audio_PlaySound Attempting to play sound on inactive emitter 0\n")) << runner.text;
    EXPECT_TRUE(console.text.empty()) << console.text;
    // Emptied so that the silence of the next two plays is not hidden by the message just checked.
    runner.text.clear();
    EXPECT_EQ(Audio_PlaySoundOn(8, sound, 0, 1.0), -1);
    EXPECT_EQ(Audio_PlaySoundOn(-1, sound, 0, 1.0), -1);
    EXPECT_TRUE(runner.text.empty()) << "out of range is silent: " << runner.text;

    const int32_t again = Audio_CreateEmitter();
    // With a live emitter but no such sound the result is 0, not -1, so the two refusals can be
    // told apart. Playing at a position gives the same 0.
    EXPECT_EQ(Audio_PlaySoundOn(again, 12345, 0, 1.0), 0);
    EXPECT_TRUE(runner.Has("Error: no sound exists for soundid 12345\n"));
    EXPECT_EQ(Audio_PlaySoundAt(12345, 0, 0, 0, 1, 2, 1, 0, 1.0), 0);
}

// The tick drops a voice whose sound ended by itself; a channel-count change
// that frees the voice records leaves no emitter pointing at one.
TEST_F(AudioEmitters, TheTickDropsEndedVoicesAndAChannelChangeEmptiesTheLists) {
    // 441 samples last 0.01 s, and at the doubled pitch set below about 221 frames, well within
    // the one block of 1024 that is rendered.
    const int32_t blip = AddSound(Wav16(Sine(441, 44100, 440.0, 0.5), 1, 44100), 101, "blip.wav");
    const int32_t e = Audio_CreateEmitter();
    const int32_t ended = Audio_PlaySoundOn(e, blip, 0, 1.0);
    const int32_t looping = Audio_PlaySoundOn(e, sound, 1, 1.0);
    ASSERT_GT(ended, 400000);
    Audio_SoundSetPitch(ended, 2.0f);
    manual->Render(1024); // the blip runs out, the loop goes on
    Tick();
    EXPECT_EQ(Audio_FindVoice(ended), nullptr);
    // An id whose voice is gone still gets an answer: gain 0, pitch 1 and not playing.
    EXPECT_EQ(Audio_SoundGetGain(ended), 0.0f);
    EXPECT_EQ(Audio_SoundGetPitch(ended), 1.0f);
    EXPECT_FALSE(Audio_IsPlaying(ended));
    EXPECT_TRUE(Audio_IsPlaying(looping));
    const AudioEmitter* rec = Audio_GetEmitter(e);
    int32_t listed = 0;
    // The list can contain empty entries, so the voices are counted by their pointers and not by
    // the list's size.
    for (const AudioVoice* v : rec->voices) listed += v != nullptr;
    EXPECT_EQ(listed, 1) << "only the looping voice stays on the emitter";

    const int32_t music = AddSound(audiokit::OggSine(44100, 44100, 440.0), 102, "music.ogg");
    // Puts a stream beside the looping buffer sound, so the channel change has voices of both
    // kinds to take off the emitter.
    ASSERT_GT(Audio_PlaySoundOn(e, music, 1, 1.0), 400000);
    // The emitter's record was fetched before this and is read again after it: the change empties
    // its list but leaves the emitter in place.
    Audio_SetChannelCount(16);
    for (const AudioVoice* v : rec->voices) EXPECT_EQ(v, nullptr);
    Tick(); // walks the emitter's list
    const int32_t again = Audio_PlaySoundOn(e, blip, 1, 1.0);
    EXPECT_TRUE(Audio_IsPlaying(again));
}

// A stream on an emitter whose voice a louder stream takes: the new play is
// not on the emitter, so the tick neither moves it to the emitter nor scales
// it by the emitter's gain.
TEST_F(AudioEmitters, AStolenStreamVoiceLeavesItsEmitter) {
    // Three channels allow six voices, few enough for the test to fill them all.
    Audio_SetChannelCount(3);
    ASSERT_EQ(Audio_VoiceLimit(), 6);
    const int32_t music = AddSound(audiokit::OggSine(44100, 44100, 440.0), 102, "music.ogg");
    const int32_t e = Audio_CreateEmitter();
    Audio_EmitterSetPosition(e, 50.0f, 0.0f, 0.0f);
    Audio_EmitterSetGain(e, 0.5f);
    // The last argument ranks the play. At 0.0 the stream is below the five plays at 5.0 that take
    // the other voices, so the play at 9.0 finds none free and takes this one.
    const int32_t quiet = Audio_PlaySoundOn(e, music, 1, 0.0);
    ASSERT_GT(quiet, 400000);
    for (int i = 0; i < 5; ++i) ASSERT_GT(Audio_PlaySound(sound, 5.0, 1), 400000);
    const int32_t loud = Audio_PlaySound(music, 9.0, 1);
    ASSERT_GT(loud, 400000);
    AudioVoice* v = Audio_FindVoice(loud);
    ASSERT_NE(v, nullptr);
    // The stream on the emitter was the first play and so had source 0; finding the new voice
    // there shows which one was taken.
    ASSERT_EQ(v->sourceIndex, 0) << "the stream on the emitter was the one taken";
    // The link has to be cut on both sides: the voice no longer names the emitter, and the
    // emitter's list no longer names the voice.
    EXPECT_EQ(v->emitter, nullptr);
    for (const AudioVoice* listed : Audio_GetEmitter(e)->voices) EXPECT_NE(listed, v);
    Tick();
    const OALSource* s = Source(loud);
    ASSERT_NE(s, nullptr);
    // Still tied to the emitter, the voice would be at x = 50 with a gain of 0.5 after the tick.
    EXPECT_FLOAT_EQ(s->position[0], 0.0f);
    EXPECT_FLOAT_EQ(s->gain, 1.0f);
}

TEST_F(AudioEmitters, TheListenerIsSentOnTheTickAndDescribedInMaps) {
    Audio_ListenerSetPosition(0, 1.0f, 2.0f, 3.0f);
    Audio_ListenerSetOrientation(0, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f, 0.0f);
    // There is only one listener, so these values must not reach the mixer: the position checked
    // after the tick is the one set for index 0.
    Audio_ListenerSetPosition(1, 9.0f, 9.0f, 9.0f);
    // A reference to the mixer's live listener, so the same name shows the old position before the
    // tick and the new one after it.
    const OALListener& l = OAL_GetCurrentContext()->listener;
    EXPECT_FLOAT_EQ(l.position[0], 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(l.position[0], 1.0f);
    EXPECT_FLOAT_EQ(l.position[2], 3.0f);
    EXPECT_FLOAT_EQ(l.lookAt[2], -1.0f);
    EXPECT_FLOAT_EQ(l.up[1], -1.0f);
    // Index 1 names no listener, so both queries answer -1 instead of giving a map.
    EXPECT_EQ(Audio_GetListenerData(1), -1);
    EXPECT_EQ(Audio_GetListenerInfo(1), -1);
    EXPECT_EQ(Audio_GetListenerCount(), 1);
}

} // namespace
