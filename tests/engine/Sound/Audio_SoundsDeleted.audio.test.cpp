// Sounds deleted, replaced or stopped while they play: a legacy sound that
// loops on its sources or is the music playing, deleted or replaced, and
// the audio engine's stops of a looping sound, of a play queue with
// buffers waiting and of everything at once while a voice plays on an
// emitter. Each case does its deed, then the game runs its step, the
// audio overlay draws, the room changes, the game saves and loads, and the
// sound system goes down, and after each the holder must be as the deed
// leaves it.
#include "tests/engine/Sound/AudioHolderKit.h"

#include <algorithm>
#include <functional>

#include "engine/Sound/Audio_BufferSound.h"
#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/Audio_Queue.h"
#include "engine/Sound/Mci_Audio.h"
#include "support/ConversionTestSupport.h"

namespace {

using audiokit::Sine;
using audiokit::Wav16;
using valuetest::Real;
using valuetest::Str;

std::vector<std::string> g_musicCommands;

// The music player, as a player that plays whatever it opens.
int Player(const char* command, char* answer, int size) {
    g_musicCommands.emplace_back(command);
    if (answer != nullptr && size > 0) {
        const bool mode = std::string(command).find(" mode") != std::string::npos;
        std::snprintf(answer, static_cast<size_t>(size), "%s", mode ? "playing" : "");
    }
    return 0;
}

class AudioSoundsDeleted : public AudioHolders {
protected:
    void SetUp() override {
        AudioHolders::SetUp();
        Mci_SetSender(Player);
        const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
        filestest::WriteAll(Game("click.wav"), std::string(wav.begin(), wav.end()));
        filestest::WriteAll(Game("bell.wav"), std::string(wav.begin(), wav.end()));
        filestest::WriteAll(Game("theme.mp3"), "ID3");
    }
    void TearDown() override {
        Mci_SetSender(nullptr);
        AudioHolders::TearDown();
    }
};

struct Held : holders::Held {
    int32_t sound = -1, voice = -1, emitter = -1, buffer = -1;
    int32_t sources[4] = {};
};

// A case, and whether its game chose the legacy layer.
struct SoundCase {
    const char* name;
    bool legacy;
    std::function<void(Held&)> make;
    std::function<void(Held&)> deed;
    std::function<void(Held&, const char* phase)> check;
};

TEST_F(AudioSoundsDeleted, EachHolderIsLeftAsItsSoundsEndLeavesIt) {
    const std::string click = Game("click.wav");
    const auto loopLegacy = [&](Held& h) {
        h.sound = static_cast<int32_t>(calls.Call("sound_add", {Str(click.c_str()), Real(0), Real(1)}).real);
        ASSERT_EQ(h.sound, 0);
        calls.Run("sound_loop", {double(h.sound)});
        ASSERT_TRUE(SoundSlot_Sources(Sound_GetHardwareId(h.sound), h.sources));
        ASSERT_EQ(State(h.sources[0]), AL_PLAYING);
    };
    // Nothing is left that plays, and nothing can name it to stop it.
    const auto silent = [&](Held& h, const char* phase) {
        if (holders::Is(phase, holders::kEnd)) return;
        for (const int32_t s : h.sources)
            EXPECT_NE(State(s), AL_PLAYING) << phase;
    };
    const auto loopEngine = [&](Held& h) {
        h.buffer = audioholders::Samples();
        h.sound = Audio_CreateBufferSound(h.buffer, 4, 44100, 0, 0, 0);
        h.voice = static_cast<int32_t>(calls.Real("audio_play_sound", {double(h.sound), 1, 1}));
        ASSERT_GT(h.voice, kAudioVoiceBase);
    };
    const std::vector<SoundCase> cases = {
        {"a legacy sound looping on its sources, deleted", true, loopLegacy,
         [&](Held& h) { EXPECT_EQ(calls.Real("sound_delete", {double(h.sound)}), 1.0); },
         [&](Held& h, const char* phase) {
             silent(h, phase);
             if (!holders::Is(phase, holders::kEnd)) {
                 EXPECT_EQ(calls.Real("sound_exists", {double(h.sound)}), 0.0) << phase;
             }
         }},
        {"a legacy sound looping on its sources, replaced", true, loopLegacy,
         [&](Held& h) {
             EXPECT_EQ(
                 calls.Call("sound_replace", {Real(h.sound), Str(Game("bell.wav").c_str()), Real(0), Real(1)})
                     .real,
                 1.0);
         },
         [&](Held& h, const char* phase) {
             silent(h, phase);
             if (holders::Is(phase, holders::kEnd)) return;
             // The new sound plays from sources of its own.
             int32_t fresh[4] = {};
             ASSERT_TRUE(SoundSlot_Sources(Sound_GetHardwareId(h.sound), fresh)) << phase;
             EXPECT_NE(fresh[0], h.sources[0]) << phase;
         }},
        {"a legacy sound looping on its sources, loaded again and deleted", true, loopLegacy,
         [&](Held& h) {
             // Its first slot is left behind by the new load, playing.
             calls.Run("sound_restore", {double(h.sound)});
             EXPECT_EQ(calls.Real("sound_delete", {double(h.sound)}), 1.0);
         },
         silent},
        {"a legacy sound that is the music playing, deleted", true,
         [&](Held& h) {
             h.sound = static_cast<int32_t>(
                 calls.Call("sound_add", {Str(Game("theme.mp3").c_str()), Real(1), Real(1)}).real);
             calls.Run("sound_loop", {double(h.sound)});
             ASSERT_EQ(calls.Real("sound_isplaying", {double(h.sound)}), 1.0);
             g_musicCommands.clear();
         },
         [&](Held& h) { EXPECT_EQ(calls.Real("sound_delete", {double(h.sound)}), 1.0); },
         [&](Held&, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             EXPECT_EQ(LegacyMusic_CurrentName(), "") << phase;
             EXPECT_NE(std::find(g_musicCommands.begin(), g_musicCommands.end(), "stop MediaFile1"),
                       g_musicCommands.end())
                 << phase << ": the music stopped";
         }},
        {"a looping sound's voice, stopped", false, loopEngine,
         [&](Held& h) { calls.Run("audio_stop_sound", {double(h.sound)}); },
         [&](Held& h, const char* phase) {
             EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
             if (holders::Is(phase, holders::kEnd)) return;
             for (const auto& v : Audio_Voices())
                 EXPECT_FALSE(v->active && v->soundId == h.sound) << phase << ": released";
         }},
        {"a play queue with buffers waiting, stopped", false,
         [&](Held& h) {
             h.sound = Audio_CreatePlayQueue(4, 44100, 0);
             h.buffer = audioholders::Samples();
             for (int i = 0; i < 3; ++i)
                 h.voice = Audio_QueueSound(h.sound, h.buffer, 0, 0);
             calls.Run("audio_play_sound", {double(h.sound), 1, 0});
             audioevents::Log().clear();
         },
         [&](Held& h) { calls.Run("audio_stop_sound", {double(h.sound)}); },
         [&](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             // Every buffer is told once, played out or given back.
             EXPECT_EQ(audioevents::Log().size(), 3u) << phase;
             EXPECT_EQ(Buffer_Get(h.buffer)->refCount, 0) << phase;
             EXPECT_FALSE(Audio_IsPlaying(h.sound)) << phase;
         }},
        {"a voice on an emitter, everything stopped", false,
         [&](Held& h) {
             loopEngine(h);
             calls.Run("audio_stop_sound", {double(h.voice)});
             h.emitter = static_cast<int32_t>(calls.Real("audio_emitter_create", {}));
             h.voice = static_cast<int32_t>(
                 calls.Real("audio_play_sound_on", {double(h.emitter), double(h.sound), 1, 1}));
         },
         [&](Held&) { calls.Run("audio_stop_all", {}); },
         [&](Held& h, const char* phase) {
             EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
             if (holders::Is(phase, holders::kEnd)) return;
             for (const AudioVoice* v : Audio_GetEmitter(h.emitter)->voices)
                 EXPECT_TRUE(v == nullptr || !v->active) << phase << ": a stopped voice left on the emitter";
         }},
    };
    std::vector<holders::Case<Held>> run;
    for (const SoundCase& c : cases)
        run.push_back({c.name, c.make, c.deed, c.check,
                       c.legacy ? [this](Held&) { StartLegacy(); } : std::function<void(Held&)>()});
    holders::RunCases<Held>(run, {[this] { return Hooks(5); }, {}, [this] { Step(); }});
}

} // namespace
