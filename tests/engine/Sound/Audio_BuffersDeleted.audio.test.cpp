// Audio buffers freed while something holds them: a buffer sound while its
// voice plays (alone or on an emitter), a play queue while its buffers wait
// on its voice, and a stream while a voice or a sync group plays it. Each
// case frees the sound, then the game runs its step, the audio overlays
// draw, the room changes, the game saves and loads, and the engine shuts
// down, and after each the holder must be as its sound's end leaves it.
#include "tests/engine/Sound/AudioHolderKit.h"

#include "engine/Sound/Audio_BufferSound.h"
#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/Audio_Queue.h"

namespace {

using audioholders::Samples;
using audiokit::OggSine;

using AudioBuffersDeleted = AudioHolders;

struct Held : holders::Held {
    int32_t sound = -1, voice = -1, buffer = -1, other = -1, emitter = -1, group = -1;
};

TEST_F(AudioBuffersDeleted, EachHolderOutlivesTheSoundItPlayed) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    filestest::WriteAll(Game("theme.ogg"), std::string(ogg.begin(), ogg.end()));
    const auto bufferSound = [](Held& h) {
        h.buffer = Samples();
        h.sound = Audio_CreateBufferSound(h.buffer, 4, 44100, 0, 0, 0);
        ASSERT_GE(h.sound, kAudioBufferSoundBase);
    };
    const auto stream = [](Held& h) {
        h.sound = Audio_CreateStream("theme.ogg");
        ASSERT_GE(h.sound, kAudioStreamBase);
    };
    const std::vector<holders::Case<Held>> cases = {
        {"a looping buffer sound's voice",
         [&](Held& h) {
             bufferSound(h);
             h.voice = Audio_PlaySound(h.sound, 1.0, 1);
         },
         [&](Held& h) { EXPECT_EQ(calls.Real("audio_free_buffer_sound", {double(h.sound)}), 1.0); },
         [](Held& h, const char* phase) {
             // Stopped at once; the data buffer no longer counts the sound.
             EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
             EXPECT_EQ(Audio_GetSound(h.sound), nullptr) << phase;
             if (Buffer_Standard* b = Buffer_Get(h.buffer)) {
                 EXPECT_EQ(b->refCount, 0) << phase;
             }
         }},
        {"a buffer sound's voice on an emitter",
         [&](Held& h) {
             bufferSound(h);
             h.emitter = Audio_CreateEmitter();
             h.voice = Audio_PlaySoundOn(h.emitter, h.sound, 1, 1.0);
         },
         [&](Held& h) { EXPECT_EQ(calls.Real("audio_free_buffer_sound", {double(h.sound)}), 1.0); },
         [](Held& h, const char* phase) {
             EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
             if (const AudioEmitter* e = Audio_GetEmitter(h.emitter)) {
                 for (const AudioVoice* v : e->voices)
                     EXPECT_EQ(v, nullptr) << phase << ": the voice left it";
             }
         }},
        {"a play queue's voice with two buffers waiting",
         [](Held& h) {
             h.sound = Audio_CreatePlayQueue(4, 44100, 0);
             h.buffer = Samples();
             h.other = Samples();
             h.voice = Audio_QueueSound(h.sound, h.buffer, 0, 0);
             ASSERT_GT(Audio_QueueSound(h.sound, h.other, 0, 0), kAudioVoiceBase);
         },
         [&](Held& h) {
             audioevents::Log().clear();
             EXPECT_EQ(calls.Real("audio_free_play_queue", {double(h.sound)}), 1.0);
         },
         [](Held& h, const char* phase) {
             EXPECT_EQ(Audio_FindVoiceOfSound(h.sound), nullptr) << phase;
             if (holders::Is(phase, holders::kStep)) {
                 // Each buffer is told once, as given back at the queue's end.
                 ASSERT_EQ(audioevents::Log().size(), 2u) << phase;
                 for (const audioevents::Event& e : audioevents::Log())
                     EXPECT_EQ(e.real.at("queue_shutdown"), 1.0);
             }
             for (const int32_t b : {h.buffer, h.other})
                 if (Buffer_Standard* data = Buffer_Get(b)) {
                     EXPECT_EQ(data->refCount, 0) << phase;
                 }
         }},
        {"a stream's voice",
         [&](Held& h) {
             stream(h);
             h.voice = Audio_PlaySound(h.sound, 1.0, 1);
         },
         [&](Held& h) { EXPECT_EQ(calls.Real("audio_destroy_stream", {double(h.sound)}), 1.0); },
         [](Held& h, const char* phase) {
             EXPECT_FALSE(Audio_IsPlaying(h.voice)) << phase;
             EXPECT_EQ(Audio_GetSound(h.sound), nullptr) << phase;
             // Freed once its channel is idle.
             const size_t slot = static_cast<size_t>(h.sound - kAudioStreamBase);
             if (slot < Audio_Streams().size()) {
                 EXPECT_FALSE(Audio_Streams()[slot]) << phase;
             }
         }},
        {"a sync group that plays a stream",
         [&](Held& h) {
             stream(h);
             h.group = Audio_CreateSyncGroup(true);
             shownGroup = h.group;
             ASSERT_EQ(Audio_PlayInSyncGroup(h.group, h.sound), 0);
             Audio_StartSyncGroup(h.group);
         },
         [&](Held& h) { EXPECT_EQ(calls.Real("audio_destroy_stream", {double(h.sound)}), 1.0); },
         [&](Held& h, const char* phase) {
             EXPECT_EQ(Audio_GetSound(h.sound), nullptr) << phase << ": the id no longer names it";
             if (holders::Is(phase, holders::kEnd)) return;
             const bool held = !holders::Is(phase, holders::kSaveAndLoad);
             // The group plays on: the stream's record is kept while the
             // group holds it, and goes with the group, which the game
             // destroys after the room change.
             EXPECT_EQ(Audio_SyncGroupIsPlaying(h.group), held) << phase;
             EXPECT_EQ(static_cast<bool>(Audio_Streams()[static_cast<size_t>(h.sound - kAudioStreamBase)]),
                       held)
                 << phase;
             if (holders::Is(phase, holders::kRoomChange))
                 calls.Run("audio_destroy_sync_group", {double(h.group)});
         }},
    };
    holders::RunCases<Held>(cases, {[this] { return Hooks(); },
                                    {},
                                    [this] { Step(); },
                                    [this] {
                                        Buffer_FreeAll();
                                        shownGroup = -1;
                                    }});
}

} // namespace
