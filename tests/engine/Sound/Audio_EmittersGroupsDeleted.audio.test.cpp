// Emitters freed and audio groups unloaded while their sounds play: an
// emitter that carries a looping voice or a stream's voice, and a group
// whose sound loops on a voice, streams on a voice or plays in a sync
// group. Each case frees or unloads, then the game runs its step, the audio
// overlays draw, the room changes, the game saves and loads, and the engine
// shuts down, and after each the holder must be as the end of its emitter
// or group leaves it.
#include "tests/engine/Sound/AudioHolderKit.h"

#include <chrono>
#include <thread>

#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/Audio_Group.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using audiokit::FindChunk;
using audiokit::OggSine;
using audiokit::Sine;
using audiokit::Wav16;

// Sound 0 (group 0) and sound 1 are WAV loops, sound 2 is compressed Ogg;
// sounds 1 and 2 are group 1's, in "audiogroup1.dat".
constexpr int32_t kClick = 0, kVoice = 1, kTheme = 2;

class AudioEmittersGroupsDeleted : public AudioHolders {
protected:
    void SetUp() override {
        AudioHolders::SetUp();
        const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
        // A fifth of a second, so a loop comes round (and reads its data
        // again) within a case's frames.
        const std::vector<uint8_t> ogg = OggSine(8820, 44100, 440.0);
        kkfixture::Description d;
        d.audioFiles = {wav};
        d.audioGroups = {"audiogroup_default", "grpLevel"};
        const struct {
            const char* name;
            int32_t group, file, kind;
        } sounds[] = {{"sndClick", 0, 0, 101}, {"sndVoice", 1, 0, 101}, {"sndTheme", 1, 1, 102}};
        for (const auto& s : sounds) {
            kkfixture::Sound sound;
            sound.name = s.name;
            sound.fileName = std::string(s.name) + (s.kind == 102 ? ".ogg" : ".wav");
            sound.group = s.group;
            sound.audioFile = s.file;
            sound.kind = s.kind;
            d.sounds.push_back(sound);
        }
        dataFile = kkfixture::Build(d);
        const std::vector<uint8_t> group = kkfixture::BuildAudioGroupFile({wav, ogg});
        filestest::WriteAll(Game("audiogroup1.dat"), std::string(group.begin(), group.end()));
    }
    // The data file's sounds and groups, as its load reads them, with
    // group 1 loaded.
    void LoadSounds() {
        ASSERT_TRUE(Audio_Load(FindChunk(dataFile, "SOND")));
        ASSERT_TRUE(AudioGroup_Load(FindChunk(dataFile, "AGRP")));
        ASSERT_TRUE(Audio_LoadAudioChunk(FindChunk(dataFile, "AUDO")));
        AudioGroup_CollectSounds();
        Audio_PrepareAssets();
        ASSERT_TRUE(AudioGroup_StartLoad(1));
        // The load thread prepares the sounds while the game's frames go by.
        for (int i = 0; i < 5000 && AudioGroup_State(1) != AUDIOGROUP_LOADED; ++i) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(AudioGroup_State(1), AUDIOGROUP_LOADED);
    }
    std::vector<uint8_t> dataFile;
};

struct Held : holders::Held {
    int32_t voice = -1, source = 0, emitter = -1, sync = -1;
};

TEST_F(AudioEmittersGroupsDeleted, EachHolderEndsWithItsEmitterOrGroup) {
    const auto freeEmitter = [&](Held& h) {
        calls.Run("audio_emitter_free", {double(h.emitter)});
        EXPECT_EQ(Gain(h.source), 0.0f) << "silenced at once";
    };
    const auto emitterLeft = [&](Held& h, const char* phase) {
        EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
        if (holders::Is(phase, holders::kEnd)) return;
        EXPECT_EQ(calls.Real("audio_emitter_exists", {double(h.emitter)}), 0.0) << phase;
        EXPECT_EQ(calls.Real("audio_play_sound_on", {double(h.emitter), double(kClick), 0, 1}), -1.0)
            << phase;
        for (const AudioVoice* v : Audio_GetEmitter(h.emitter)->voices)
            if (v != nullptr) {
                EXPECT_NE(v->emitter, Audio_GetEmitter(h.emitter)) << phase << ": a voice left on it";
            }
    };
    const auto unload = [&](Held&) { EXPECT_EQ(calls.Real("audio_group_unload", {1}), 1.0); };
    // Unloaded within the step's frames; its sounds no longer play.
    const auto groupGone = [&](Held& h, const char* phase) {
        EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
        if (holders::Is(phase, holders::kEnd)) return;
        EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_UNLOADED) << phase;
        EXPECT_LE(calls.Real("audio_play_sound", {double(kVoice), 1, 0}), 0.0) << phase;
    };
    const std::vector<holders::Case<Held>> cases = {
        {"an emitter carrying a looping voice",
         [&](Held& h) {
             h.emitter = static_cast<int32_t>(calls.Real("audio_emitter_create", {}));
             h.voice =
                 static_cast<int32_t>(calls.Real("audio_play_sound_on", {double(h.emitter), kClick, 1, 1}));
             h.source = SourceOfVoice(h.voice);
         },
         freeEmitter, emitterLeft},
        {"an emitter carrying a stream's voice",
         [&](Held& h) {
             h.emitter = static_cast<int32_t>(calls.Real("audio_emitter_create", {}));
             h.voice =
                 static_cast<int32_t>(calls.Real("audio_play_sound_on", {double(h.emitter), kTheme, 1, 1}));
             h.source = SourceOfVoice(h.voice);
         },
         freeEmitter, emitterLeft},
        {"a group whose sound loops on a voice",
         [&](Held& h) {
             h.voice = static_cast<int32_t>(calls.Real("audio_play_sound", {kVoice, 1, 1}));
         },
         unload, groupGone},
        {"a group whose compressed sound streams on a voice",
         [&](Held& h) {
             h.voice = static_cast<int32_t>(calls.Real("audio_play_sound", {kTheme, 1, 1}));
         },
         unload, groupGone},
        {"a group whose compressed sound plays in a sync group",
         [&](Held& h) {
             h.sync = static_cast<int32_t>(calls.Real("audio_create_sync_group", {1}));
             shownGroup = h.sync;
             EXPECT_EQ(calls.Real("audio_play_in_sync_group", {double(h.sync), kTheme}), 0.0);
             calls.Run("audio_start_sync_group", {double(h.sync)});
         },
         unload,
         [&](Held& h, const char* phase) {
             // The sync group is stopped with the group's voices, and the
             // group's data goes once the group's thread decodes no more.
             groupGone(h, phase);
             if (!holders::Is(phase, holders::kEnd)) {
                 EXPECT_EQ(calls.Real("audio_sync_group_is_playing", {double(h.sync)}), 0.0) << phase;
             }
         }},
    };
    holders::RunCases<Held>(cases, {[this] { return Hooks(5); }, [this] { LoadSounds(); }, [this] { Step(); },
                                    [this] { shownGroup = -1; }});
}

} // namespace
