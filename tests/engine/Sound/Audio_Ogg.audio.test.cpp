// Ogg Vorbis in the engine: a stream's position as it plays to its end, a
// seek while paused, streams from files and their destruction, sounds
// decoded on load, sync groups, and stream files that are missing, a
// folder, cut short or damaged. Every block is mixed by the test and
// every stream thread's pass over it is awaited, so positions are exact.
#include "tests/engine/Sound/AudioEngineKit.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/MemoryManager.h"
#include "tests/support/FilesTestSupport.h"

namespace {

using audiokit::OggSine;

constexpr int32_t kFramesPerBuffer = kOggHalfBytes / 2; // mono 16-bit

using AudioStreams = AudioEngine;

TEST_F(AudioStreams, AStreamsPositionAdvancesWithTheMixAndStopsAtItsEnd) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    const int32_t sound = AddSound(ogg, 102, "music.ogg");
    const int32_t voice = Audio_PlaySound(sound, 1.0, 0);
    ASSERT_GT(voice, 400000);
    Audio_Ogg().SyncPasses();
    const int32_t source = SourceOfVoice(voice);
    ASSERT_EQ(State(source), AL_PLAYING);
    int32_t queued = 0;
    OAL_GetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 2);
    EXPECT_FLOAT_EQ(Audio_SoundLength(sound), 1.0f);

    int64_t rendered = 0;
    for (int32_t step : {4410, kFramesPerBuffer, kFramesPerBuffer, kFramesPerBuffer, kFramesPerBuffer}) {
        Render(step);
        rendered += step;
        EXPECT_FLOAT_EQ(Audio_GetTrackPos(voice), static_cast<float>(rendered) / 44100.0f) << rendered;
        EXPECT_TRUE(Audio_IsPlaying(voice));
    }
    // Past the end: the channel ends, the position holds at the length, and
    // the next tick frees the voice.
    Render(kFramesPerBuffer);
    Render(kFramesPerBuffer);
    EXPECT_EQ(State(source), AL_STOPPED);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(voice), 1.0f);
    EXPECT_TRUE(Audio_IsPlaying(voice)) << "until the tick's stream bookkeeping";
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_FALSE(Audio_FindVoice(voice));
}

TEST_F(AudioStreams, ALoopingStreamWrapsItsPosition) {
    const std::vector<uint8_t> ogg = OggSine(11025, 44100, 440.0); // 0.25 s
    const int32_t sound = AddSound(ogg, 102);
    const int32_t voice = Audio_PlaySound(sound, 1.0, 1);
    Audio_Ogg().SyncPasses();
    for (int i = 0; i < 6; ++i) Render(4410);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    EXPECT_NEAR(Audio_GetTrackPos(voice), std::fmod(6 * 4410 / 44100.0, 0.25), 1e-4);
    Audio_StopSound(voice);
    Tick();
    Tick();
    Render(4410);
    Audio_Tick();
    EXPECT_FALSE(Audio_FindVoice(voice));
    EXPECT_TRUE(Audio_Voices()[0] && !Audio_Voices()[0]->active) << "released once its channel stopped";
}

TEST_F(AudioStreams, SeekingAPausedStreamLeavesItPausedAtTheNewPlace) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    const int32_t sound = AddSound(ogg, 102);
    const int32_t voice = Audio_PlaySound(sound, 1.0, 0);
    Audio_Ogg().SyncPasses();
    const int32_t source = SourceOfVoice(voice);
    Render(4410);
    Audio_PauseSound(voice);
    EXPECT_TRUE(Audio_IsPaused(voice));
    Audio_SetTrackPos(voice, 0.5f);
    Audio_Ogg().SyncPasses();
    EXPECT_EQ(State(source), AL_PAUSED);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(voice), 0.5f);
    Render(4410);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(voice), 0.5f) << "a paused stream does not move";
    Audio_ResumeSound(voice);
    EXPECT_EQ(State(source), AL_PLAYING);
    Render(4410);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(voice), 0.5f + 4410 / 44100.0f);
}

TEST_F(AudioStreams, SoundsDecodedOnLoadPlayFromOneBuffer) {
    const std::vector<uint8_t> ogg = OggSine(22050, 44100, 440.0);
    const int32_t sound = AddSound(ogg, 103, "jingle.ogg");
    AudioSound* s = Audio_GetSound(sound);
    ASSERT_GT(s->bufferId, 0);
    int32_t size = 0;
    OAL_GetBufferi(s->bufferId, AL_SIZE, &size);
    EXPECT_EQ(size, 22050 * 2);
    EXPECT_FLOAT_EQ(Audio_SoundLength(sound), 0.5f);
    const int32_t voice = Audio_PlaySound(sound, 1.0, 0);
    EXPECT_FALSE(Audio_FindVoice(voice)->streamVoice);
    manual->Render(4410);
    float peak = 0.0f;
    for (size_t i = 0; i < manual->SampleCount(); ++i) peak = std::max(peak, std::fabs(manual->Sample(i)));
    EXPECT_GT(peak, 0.2f);

    kktest::ReleaseConsoleCapture console;
    const std::vector<uint8_t> broken = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
    const int32_t bad = AddSound(broken, 103, "broken.ogg");
    EXPECT_LE(Audio_GetSound(bad)->bufferId, 0);
    EXPECT_TRUE(console.Has("opening ogg stream for broken.ogg")) << console.text;
    const int32_t badStream = AddSound(broken, 102, "broken.ogg");
    const int32_t v = Audio_PlaySound(badStream, 1.0, 0);
    Audio_Ogg().SyncPasses();
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(v)) << "a stream that does not open frees its voice";
    EXPECT_TRUE(console.Has("ov_open_callbacks error")) << console.text;

    // One whose data entry is missing is still a sound held in memory, with
    // nothing in it: it is no file that could be looked for.
    console.text.clear();
    const int32_t empty = AddSound({}, 102, "empty.ogg");
    const int32_t w = Audio_PlaySound(empty, 1.0, 0);
    Audio_Ogg().SyncPasses();
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(w));
    EXPECT_TRUE(console.Has("ov_open_callbacks error")) << console.text;
    EXPECT_FALSE(console.Has("Could not open Ogg file")) << console.text;
}

std::string g_allocationFailure;
void NoteAllocationFailure(const char* message, bool) {
    g_allocationFailure = message;
}

// A decoded sound whose buffer the memory manager cannot give is told by
// its size and name and left without a buffer; the next one decodes.
TEST_F(AudioStreams, ASoundDecodedOnLoadWithoutMemoryForItIsToldAndLeftWithoutABuffer) {
    const std::vector<uint8_t> ogg = OggSine(22050, 44100, 440.0);
    kktest::ReleaseConsoleCapture console;
    MemoryManager::SetOutOfMemoryCallback(NoteAllocationFailure);
    MemoryManager::FailAllocationsFrom(22050 * 2);
    const int32_t sound = AddSound(ogg, 103, "jingle.ogg");
    MemoryManager::FailAllocationsFrom(0);
    MemoryManager::SetOutOfMemoryCallback(nullptr);
    EXPECT_EQ(Audio_GetSound(sound)->bufferId, 0);
    EXPECT_TRUE(console.Has("ERROR: failed to allocate buffer of 44100 bytes for sound jingle.ogg\n")) << console.text;
    EXPECT_EQ(g_allocationFailure, "Memory allocation failed: Attempting to allocate 44100 bytes\n");
    EXPECT_GT(Audio_GetSound(AddSound(ogg, 103, "jingle.ogg"))->bufferId, 0);
}

// The stream's identification header says another rate; the page's CRC is
// made again so the container takes it.
std::vector<uint8_t> WithRate(std::vector<uint8_t> ogg, uint32_t rate) {
    const size_t segments = ogg[26];
    const size_t body = 27 + segments;
    for (size_t i = 0; i < 4; ++i)
        ogg[body + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
    size_t length = body;
    for (size_t k = 0; k < segments; ++k)
        length += ogg[27 + k];
    std::memset(&ogg[22], 0, 4);
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(ogg[i]) << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        ogg[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

TEST_F(AudioStreams, AStreamOfAnyRateAboveZeroPlays) {
    kktest::ReleaseConsoleCapture console;
    const std::vector<uint8_t> ogg = WithRate(OggSine(44100, 44100, 440.0), 400000);
    const int32_t sound = AddSound(ogg, 102, "fast.ogg");
    const int32_t voice = Audio_PlaySound(sound, 1.0, 0);
    Audio_Ogg().SyncPasses();
    Audio_Tick();
    EXPECT_TRUE(Audio_IsPlaying(voice)) << console.text;
    EXPECT_EQ(State(SourceOfVoice(voice)), AL_PLAYING);
    EXPECT_EQ(Audio_GetSound(sound)->sampleRate, 0) << "not read yet";
    EXPECT_FLOAT_EQ(Audio_SoundLength(sound), 44100.0f / 400000.0f);
    EXPECT_FALSE(console.Has("nothing plays")) << console.text;
}

TEST_F(AudioStreams, ASyncGroupTakesThirtyTwoSoundsAndIgnoresASecondStart) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    const std::vector<uint8_t> wav = audiokit::Wav16(audiokit::Sine(441, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(ogg, 102);
    const int32_t plain = AddSound(wav, 101);
    kktest::ReleaseConsoleCapture console;
    const int32_t group = Audio_CreateSyncGroup(true);
    ASSERT_EQ(group, 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, plain), -1);
    EXPECT_TRUE(console.Has("Error: cannot play uncompressed sounds in a sync group\n"));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(Audio_PlayInSyncGroup(group, sound), i);
    EXPECT_FALSE(console.Has("Too many sounds"));
    // Slot numbers count on past the 32 slots; nothing is added there.
    EXPECT_EQ(Audio_PlayInSyncGroup(group, sound), 32);
    EXPECT_TRUE(console.Has("Too many sounds added to sync group, not adding this one.\n"));
    EXPECT_EQ(Audio_PlayInSyncGroup(group, sound), 33);

    EXPECT_FALSE(Audio_SyncGroupIsPlaying(group));
    Audio_StartSyncGroup(group);
    EXPECT_TRUE(Audio_SyncGroupIsPlaying(group));
    Audio_Ogg().SyncPasses();
    manual->Render(4410);
    float peak = 0.0f;
    for (size_t i = 0; i < manual->SampleCount(); ++i) peak = std::max(peak, std::fabs(manual->Sample(i)));
    EXPECT_GT(peak, 0.5f) << "32 sines in step add up";

    Audio_StartSyncGroup(group);
    Audio_Ogg().SyncPasses();
    Audio_Tick();
    EXPECT_TRUE(console.Has("(0): OggSyncThread already playing, ignoring new play request\n")) << console.text;
    Audio_StopSyncGroup(group);
    EXPECT_FALSE(Audio_SyncGroupIsPlaying(group));
    Audio_DestroySyncGroup(group);
    EXPECT_EQ(Audio_SyncGroupGetTrackPos(group), -1.0);
}

class AudioStreamFiles : public AudioEngineOn<filestest::FilePlaces> {};

// A stream's gain fades as an asset's does, tick by tick, and reaches its voice.
TEST_F(AudioStreamFiles, AStreamsGainFadesOverItsTimeToItsVoice) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    filestest::WriteAll(Game("music.ogg"), std::string(ogg.begin(), ogg.end()));
    const int32_t stream = Audio_CreateStream("music.ogg");
    ASSERT_GE(stream, 300000);
    const int32_t source = SourceOfVoice(Audio_PlaySound(stream, 1.0, 1));
    Audio_SoundSetGain(stream, 0.0f, 1000);
    Tick(500000);
    EXPECT_FLOAT_EQ(Audio_SoundGetGain(stream), 0.5f);
    EXPECT_FLOAT_EQ(Gain(source), 0.5f);
    Tick(500001);
    EXPECT_FLOAT_EQ(Audio_SoundGetGain(stream), 0.0f);
    EXPECT_FLOAT_EQ(Gain(source), 0.0f);
}

TEST_F(AudioStreamFiles, AStreamFromAFileIsFreedOnceItsChannelStops) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    filestest::WriteAll(Game("theme.ogg"), std::string(ogg.begin(), ogg.end()));
    kktest::ReleaseConsoleCapture console;
    EXPECT_EQ(Audio_CreateStream("absent.ogg"), -1);
    EXPECT_TRUE(console.Has("audio_create_stream : could not file file 'absent.ogg' "));
    const int32_t stream = Audio_CreateStream("theme.ogg");
    ASSERT_EQ(stream, 300000);
    EXPECT_EQ(Audio_GetType(stream), 1);
    EXPECT_FLOAT_EQ(Audio_SoundLength(stream), 1.0f);
    const int32_t voice = Audio_PlaySound(stream, 1.0, 1);
    Audio_Ogg().SyncPasses();
    Render(4410);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(voice), 0.1f);

    EXPECT_EQ(Audio_DestroyStream(stream), 1);
    EXPECT_EQ(Audio_GetSound(stream), nullptr) << "the id no longer resolves";
    EXPECT_EQ(Audio_DestroyStream(stream), 1) << "its slot still holds it";
    EXPECT_EQ(Audio_DestroyStream(12), -1);
    EXPECT_TRUE(console.Has("audio_destroy_stream : Invalid stream id: 12\n"));
    ASSERT_TRUE(Audio_Streams()[0]) << "kept while its channel plays";
    Audio_Ogg().SyncPasses();
    Audio_Tick();
    EXPECT_FALSE(Audio_Streams()[0]);
    EXPECT_EQ(Audio_DestroyStream(stream), -1) << "an empty slot";
    EXPECT_FALSE(Audio_FindVoice(voice));
    EXPECT_EQ(Audio_CreateStream("theme.ogg"), 300000) << "the slot is used again";
}

// A destroyed stream whose voice the next stream play takes at once: the
// thread that decodes it may be in the middle of its pass, still on the old
// channel, so the stream is freed only once that thread has moved on.
TEST_F(AudioStreamFiles, ADestroyedStreamLivesUntilItsThreadHasLeftIt) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    filestest::WriteAll(Game("theme.ogg"), std::string(ogg.begin(), ogg.end()));
    const int32_t stream = Audio_CreateStream("theme.ogg");
    const int32_t other = AddSound(ogg, 102);
    const int32_t voice = Audio_PlaySound(stream, 1.0, 1);
    Audio_Ogg().SyncPasses();
    ASSERT_EQ(Audio_FindVoice(voice)->sourceIndex, 0);
    {
        audiokit::OggPassHold hold(0);
        ASSERT_TRUE(hold.WaitReached());
        EXPECT_EQ(Audio_DestroyStream(stream), 1);
        const int32_t next = Audio_PlaySound(other, 1.0, 1);
        ASSERT_GT(next, 400000);
        EXPECT_EQ(Audio_FindVoice(next)->sourceIndex, 0) << "the destroyed stream's voice";
        Audio_Tick();
        EXPECT_TRUE(Audio_Streams()[0]) << "its thread is still in the pass that decodes it";
        hold.Release();
        Audio_Ogg().SyncPasses();
        Audio_Tick();
        EXPECT_FALSE(Audio_Streams()[0]) << "freed once its thread took the new play";
        EXPECT_TRUE(Audio_IsPlaying(next));
    }
}

} // namespace

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// A stream file the decoder refuses, and one that is not there, are each
// told once with the file's name and what is heard instead, however often
// the game tries them again (as a game restarts its music every frame).
TEST_F(AudioStreamFiles, ADamagedOrMissingStreamFileIsToldOnceByName) {
    filestest::WriteAll(Game("broken.ogg"), std::string(3000, 'x'));
    kktest::ReleaseConsoleCapture console;
    const int32_t stream = Audio_CreateStream("broken.ogg");
    ASSERT_EQ(stream, 300000) << "the file is there";
    for (int i = 0; i < 5; ++i) {
        Audio_PlaySound(stream, 1.0, 1);
        Audio_Ogg().SyncPasses();
        Audio_Tick();
    }
    EXPECT_EQ(Count(console.text, "broken.ogg"), 1u) << console.text;
    EXPECT_TRUE(console.Has("ov_open error -132: " + Game("broken.ogg") + " is not Ogg Vorbis data: nothing plays from it\n"))
        << console.text;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Audio_CreateStream("gone.ogg"), -1);
    EXPECT_EQ(Count(console.text, "gone.ogg"), 1u) << console.text;
}

namespace {

// Where each page of an Ogg file starts.
std::vector<size_t> PageStarts(const std::vector<uint8_t>& ogg) {
    std::vector<size_t> starts;
    for (size_t at = 0; at + 4 <= ogg.size(); ++at)
        if (std::memcmp(&ogg[at], "OggS", 4) == 0) starts.push_back(at);
    return starts;
}

// A stream file that stands there but cannot be read is told by its cause,
// not as missing; a file cut short or damaged inside its sound is told once,
// by name and cause, however many passes of its loop meet the damage: a cut
// one plays up to the cut, a damaged one stops at the damage.
TEST_F(AudioStreamFiles, AStreamFileThatIsAFolderCutOrDamagedIsToldOnceByItsCause) {
    std::filesystem::create_directories(Game("folder.ogg"));
    kktest::ReleaseConsoleCapture console;
    EXPECT_EQ(Audio_CreateStream("folder.ogg"), -1);
    EXPECT_TRUE(console.Has("audio_create_stream : could not file file 'folder.ogg' (a folder stands in its "
                            "place, in the game folder): no stream is made, nothing plays from it\n"))
        << console.text;

    const std::vector<uint8_t> whole = OggSine(441000, 44100, 440.0);
    const std::vector<size_t> pages = PageStarts(whole);
    ASSERT_GE(pages.size(), 6u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* told;
        bool plays;
    };
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(pages[4] + 100));
    std::vector<uint8_t> hole = whole;
    for (size_t i = pages[3] + 60; i < pages[3] + 90; ++i)
        hole[i] ^= 0x5A;
    // Three seconds whose last pages are garbled: nothing decodes.
    std::vector<uint8_t> noSound = OggSine(66150, 22050, 440.0);
    for (size_t i = noSound.size() * 3 / 4; i < noSound.size() * 3 / 4 + 200; ++i)
        noSound[i] = 'x';
    const Case cases[] = {
        {"cut.ogg", cut, " is cut short (it ends inside its sound): it plays up to the cut\n", true},
        {"hole.ogg", hole, " is damaged there: it stops playing at the damage\n", false},
        {"nosound.ogg", noSound, " gives no sound where it should (it is damaged or cut short): nothing plays from "
                                 "it\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        filestest::WriteAll(Game(c.name), std::string(c.bytes.begin(), c.bytes.end()));
        const int32_t stream = Audio_CreateStream(c.name);
        ASSERT_GE(stream, 300000);
        const int32_t voice = Audio_PlaySound(stream, 1.0, 1);
        for (int pass = 0; pass < 300; ++pass) {
            Render(4410);
            Tick();
        }
        EXPECT_EQ(Count(console.text, Game(c.name)), 1u) << console.text;
        EXPECT_TRUE(console.Has(Game(c.name) + c.told)) << console.text;
        EXPECT_EQ(Audio_FindVoice(voice) != nullptr, c.plays);
        Audio_StopSound(voice);
    }
}

} // namespace
