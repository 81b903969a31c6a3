// Voices of the audio engine: playing a WAV asset until its voice is free
// again, stealing by priority, fades, soft stops, and the null device.
#include "tests/engine/Sound/AudioEngineKit.h"

#include <chrono>
#include <thread>

namespace {

using audiokit::Sine;
using audiokit::Wav16;

using AudioVoices = AudioEngine;

std::atomic<int64_t> g_nullClockNow{0};
int64_t NullClock() { return g_nullClockNow.load(); }

class AudioOnNullDevice : public AudioEngine {
protected:
    void SetUp() override {
        ::testing::Test::SetUp();
        g_nullClockNow = 1000000;
        device = new ALCdevice_null(&NullClock);
        StartOn(device);
        device->StartPlayback();
    }
    // Moves the device's clock on and waits until it has mixed `blocks` in
    // all; the wait is for the thread, the amount is set by the clock.
    void MixUntil(int64_t blocks) {
        g_nullClockNow += 1600 * 1000000LL / device->frequency * (blocks - device->BlocksMixed()) + 1000;
        for (int i = 0; i < 20000 && device->BlocksMixed() < blocks; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(device->BlocksMixed(), blocks);
    }
    ALCdevice_null* device = nullptr;
};

TEST_F(AudioOnNullDevice, WavAssetPlaysToItsEndAndItsVoiceIsFreedForTheNextPlay) {
    // 0.05 s at the device rate: shorter than two blocks.
    const std::vector<uint8_t> wav = Wav16(Sine(2400, 48000, 440.0, 0.5), 1, 48000);
    const int32_t sound = AddSound(wav, 101, "beep.wav");
    ASSERT_GT(Audio_GetSound(sound)->bufferId, 0);

    Audio_Tick();
    const int32_t first = Audio_PeekVoiceId();
    EXPECT_GT(first, 400000);
    const int32_t voice = Audio_PlaySound(sound, 1.0, 0);
    EXPECT_EQ(voice, first);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    EXPECT_TRUE(Audio_IsPlaying(sound));

    MixUntil(1);
    bool heard = false;
    const std::vector<uint8_t> block = device->LastBlock();
    for (size_t i = 0; i + 3 < block.size(); i += 4) {
        float v = 0.0f;
        std::memcpy(&v, block.data() + i, 4);
        heard = heard || std::fabs(v) > 0.1f;
    }
    EXPECT_TRUE(heard) << "the first block carries the tone";
    EXPECT_TRUE(Audio_IsPlaying(voice));

    MixUntil(3);
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_FALSE(Audio_IsPlaying(sound));

    // The ended voice's slot is the one the next play gets.
    const int32_t again = Audio_PlaySound(sound, 1.0, 0);
    EXPECT_EQ(again, first + 1);
    ASSERT_EQ(Audio_Voices().size(), 1u);
    EXPECT_EQ(Audio_FindVoice(again)->sourceIndex, 0);
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);
}

TEST_F(AudioVoices, AFullTableStealsTheFirstLowestPriorityBelowTheRequest) {
    const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(wav, 101);
    ASSERT_EQ(Audio_VoiceLimit(), 128);
    std::vector<int32_t> ids;
    for (int i = 0; i < 128; ++i) {
        const double priority = (i == 7 || i == 9) ? 2.0 : 5.0;
        ids.push_back(Audio_PlaySound(sound, priority, 1));
        ASSERT_GT(ids.back(), 400000) << i;
    }
    struct Case {
        double priority;
        int32_t expectSlot; // -1: no voice
    };
    const Case cases[] = {
        {2.0, -1}, // equal to the lowest: nothing is stolen
        {3.0, 7},  // 7 and 9 are lowest; the first in slot order goes
        {3.0, 9},
        {3.0, -1}, // 7 and 9 now hold 3, the rest 5
        {4.0, 7},
        {6.0, 9},  // 9 still holds 3, the lowest
    };
    for (const Case& c : cases) {
        const int32_t got = Audio_PlaySound(sound, c.priority, 1);
        if (c.expectSlot < 0) {
            EXPECT_EQ(got, -1) << c.priority;
            continue;
        }
        ASSERT_GT(got, 400000) << c.priority;
        EXPECT_EQ(Audio_FindVoice(got)->sourceIndex, c.expectSlot) << c.priority;
        EXPECT_EQ(Audio_FindVoice(ids[static_cast<size_t>(c.expectSlot)]), nullptr) << "the stolen voice is gone";
        ids[static_cast<size_t>(c.expectSlot)] = got;
    }
    EXPECT_EQ(Audio_Voices().size(), 128u);
}

TEST_F(AudioVoices, AStreamVoiceIsStolenOnlyForAStream) {
    Audio_SetChannelCount(3);
    ASSERT_EQ(Audio_SourceCount(), 6);
    const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    const std::vector<uint8_t> ogg = audiokit::OggSine(44100, 44100, 440.0);
    const int32_t sfx = AddSound(wav, 101);
    const int32_t music = AddSound(ogg, 102);
    const int32_t stream = Audio_PlaySound(music, 0.0, 1);
    for (int i = 0; i < 5; ++i) ASSERT_GT(Audio_PlaySound(sfx, 1.0, 1), 400000);
    // Every voice is taken and the stream has the lowest priority, yet a
    // sound effect takes the first lowest of the others.
    const int32_t effect = Audio_PlaySound(sfx, 9.0, 1);
    ASSERT_GT(effect, 400000);
    EXPECT_EQ(Audio_FindVoice(effect)->sourceIndex, 1);
    EXPECT_NE(Audio_FindVoice(stream), nullptr) << "a sound effect never takes a stream's voice";
    const int32_t second = Audio_PlaySound(music, 1.0, 1);
    ASSERT_GT(second, 400000);
    EXPECT_EQ(Audio_FindVoice(second)->sourceIndex, 0) << "a stream takes the lowest stream voice";
}

// A stream voice that is fading out after a soft stop is the first a full
// table gives away; the play that takes it starts with no stop of its own.
TEST_F(AudioVoices, AStreamVoiceTakenWhileItStopsPlaysTheNewStream) {
    Audio_SetChannelCount(2);
    ASSERT_EQ(Audio_SourceCount(), 4);
    const std::vector<uint8_t> ogg = audiokit::OggSine(44100, 44100, 440.0);
    const int32_t music = AddSound(ogg, 102);
    std::vector<int32_t> voices;
    for (int i = 0; i < 4; ++i) voices.push_back(Audio_PlaySound(music, 1.0, 1));
    Audio_Ogg().SyncPasses();
    Audio_StopSound(voices[2]);
    const int32_t taken = Audio_PlaySound(music, 1.0, 1);
    ASSERT_GT(taken, 400000);
    ASSERT_NE(Audio_FindVoice(taken), nullptr) << "the new play is found by its id";
    EXPECT_EQ(Audio_FindVoice(taken)->sourceIndex, 2);
    for (int frame = 0; frame < 4; ++frame) {
        Render(4410);
        Tick();
    }
    EXPECT_TRUE(Audio_IsPlaying(taken)) << "the old voice's stop does not end the new play";
    EXPECT_EQ(State(SourceOfVoice(taken)), AL_PLAYING);
}

TEST_F(AudioVoices, AOneSecondFadeIsHalfWayAtHalfTimeAndExactAfterTheEnd) {
    const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(wav, 101);
    Audio_SoundSetGain(sound, 0.5f, 0); // the sound's own gain scales the voice
    const int32_t voice = Audio_PlaySound(sound, 1.0, 1);
    const int32_t source = SourceOfVoice(voice);
    Audio_SoundSetGain(voice, 0.0f, 1000);
    struct Step {
        int64_t advanceUs;
        float voiceGain;
    };
    const Step steps[] = {{250000, 0.75f}, {250000, 0.5f}, {500000, 0.0f}, {1, 0.0f}};
    for (const Step& s : steps) {
        Tick(s.advanceUs);
        EXPECT_FLOAT_EQ(Audio_SoundGetGain(voice), s.voiceGain);
        EXPECT_FLOAT_EQ(Gain(source), s.voiceGain * 0.5f);
    }
    // A sound's fade reaches every voice of it the same way.
    Audio_SoundSetGain(voice, 1.0f, 0);
    Audio_SoundSetGain(sound, 1.0f, 1000);
    Tick(500000);
    EXPECT_FLOAT_EQ(Audio_SoundGetGain(sound), 0.75f);
    EXPECT_FLOAT_EQ(Gain(source), 0.75f);
}

TEST_F(AudioVoices, ASoftStopIsSilentAtOnceAndStopsTheSourceOnTheSecondTick) {
    const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(wav, 101);
    const int32_t voice = Audio_PlaySound(sound, 1.0, 1);
    const int32_t source = SourceOfVoice(voice);
    AudioVoice* v = Audio_FindVoice(voice);
    Audio_StopSound(voice);
    std::vector<std::string> log;
    auto note = [&](const char* when) {
        log.push_back(std::string(when) + (State(source) == AL_PLAYING ? " playing" : " stopped") +
                      (v->active ? " active" : " free") + " gain " + std::to_string(Gain(source)) +
                      (Audio_IsPlaying(sound) ? " is-playing" : ""));
    };
    note("stop");
    Tick();
    note("tick 1");
    Tick();
    note("tick 2");
    const std::vector<std::string> expected = {
        "stop playing active gain 0.000000",
        "tick 1 playing active gain 0.000000",
        "tick 2 stopped free gain 0.000000",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);
}

TEST_F(AudioVoices, PitchIsClampedAndChannelCountsRoundUp) {
    const std::vector<uint8_t> wav = Wav16(Sine(441, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(wav, 101);
    const int32_t voice = Audio_PlaySound(sound, 1.0, 1);
    Audio_SoundSetPitch(voice, 1000.0f);
    EXPECT_FLOAT_EQ(Audio_SoundGetPitch(voice), 256.0f);
    Audio_SoundSetPitch(voice, 0.0f);
    EXPECT_FLOAT_EQ(Audio_SoundGetPitch(voice), 0.0039f);
    for (auto [asked, got] : {std::pair{2, 4}, {3, 6}, {5, 6}, {7, 10}, {8, 8}, {0, 4}}) {
        Audio_SetChannelCount(asked);
        EXPECT_EQ(Audio_SourceCount(), got) << asked;
    }
    EXPECT_FALSE(Audio_IsPlaying(voice)) << "a channel-count change stops every voice";
    EXPECT_FLOAT_EQ(Audio_SoundLength(sound), 0.01f);
}

TEST_F(AudioVoices, MissingSoundsAndTheOldSystemGiveNeutralResults) {
    kktest::ReleaseConsoleCapture console;
    // Every play of a missing sound is told, however often it is asked for;
    // a sync group's play is told the same way.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(Audio_PlaySound(5, 1.0, 0), 0);
        EXPECT_EQ(Audio_PlaySound(-1, 1.0, 0), 0);
    }
    const int32_t group = Audio_CreateSyncGroup(false);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 5), -1);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 5), -1);
    Audio_DestroySyncGroup(group);
    const char* five = "Error: no sound exists for soundid 5\n";
    const char* minusOne = "Error: no sound exists for soundid -1\n";
    std::string expected;
    for (const char* line : {five, minusOne, five, minusOne, five, five})
        expected += line;
    EXPECT_EQ(console.text, expected);
    EXPECT_STREQ(Audio_GetName(5), "<undefined>");
    EXPECT_EQ(Audio_GetType(5), -1);
    g_Options.newAudio = false;
    const std::vector<uint8_t> wav = Wav16(Sine(441, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(wav, 101);
    EXPECT_EQ(Audio_PlaySound(sound, 1.0, 0), -1);
    EXPECT_FALSE(Audio_IsPlaying(sound));
    EXPECT_EQ(Audio_SoundGetGain(sound), 0.0f);
    // Queries too: no sound, stream or queue exists, and no mask is kept.
    for (int32_t id : {sound, 250000, 350000}) EXPECT_FALSE(Audio_SoundExists(id)) << id;
    EXPECT_EQ(Audio_GetType(sound), -1);
    Audio_SetListenerMask(6);
    EXPECT_EQ(Audio_GetListenerMask(), 0);
    g_Options.newAudio = true;
    EXPECT_EQ(Audio_GetListenerMask(), 1) << "the mask was not set while the engine was off";
}

} // namespace
