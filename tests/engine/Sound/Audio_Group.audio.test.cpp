// Audio groups: a group's sounds cannot play until "audiogroup%d.dat" is
// loaded on its thread; the progress steps by sound and the end comes as
// one asynchronous event; unloading waits for the group's voices.
#include "tests/engine/Sound/AudioEngineKit.h"
#include "tests/engine/Sound/AudioEventLog.h"

#include <condition_variable>
#include <mutex>

#include "engine/Code/Code_Function.h"
#include "engine/IO/GameData_Image.h"
#include "engine/Sound/Audio_Group.h"
#include "tests/support/BuiltinCallSupport.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using audiokit::FindChunk;
using audiokit::Wav16;

// The load thread waits after each sound until the test has read the
// progress, so every step is seen.
struct Pacer {
    // Guards both fields below, which the load thread and the test's thread share.
    std::mutex lock;
    std::condition_variable wake;
    int32_t reported = -1;
    // Starts true, meaning nothing is waiting to be read, so the test's first wait lasts until the
    // load thread reports.
    bool read = true;
};
// The hook is a plain function with no argument for a context, so it finds the test's Pacer here.
// This must be set before the hook is installed.
Pacer* g_groupPacer = nullptr;

// Runs on the load thread after a sound: it posts the percentage, wakes the test and stays until
// the test sets read again.
void PaceLoad(int32_t /*group*/, int32_t percent) {
    std::unique_lock<std::mutex> hold(g_groupPacer->lock);
    g_groupPacer->reported = percent;
    g_groupPacer->read = false;
    g_groupPacer->wake.notify_all();
    // The wait lets go of the lock while it sleeps, so the test can take it. The condition is
    // tested again on each wake, so a spurious one does not let the load run ahead.
    g_groupPacer->wake.wait(hold, [] { return g_groupPacer->read; });
}

// Sets up five sounds, one in group 0 and four in group 1, and builds group 1's file in memory
// only. A test that needs the file on disk writes it itself, so the missing file can be tested
// too.
class AudioGroups : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        audioevents::Log().clear();
        Async_SetEventSink(audioevents::Record);
        const std::vector<uint8_t> wav = Wav16(audiokit::Sine(4410, 44100, 440.0, 0.5), 1, 44100);
        kkfixture::Description d;
        d.audioFiles = {wav}; // group 0's sample, in the data file
        d.audioGroups = {"audiogroup_default", "grpVoices"};
        const char* names[] = {"sndClick", "sndA", "sndB", "sndC", "sndD"};
        for (int32_t i = 0; i < 5; ++i) {
            kkfixture::Sound s;
            s.name = names[i];
            s.fileName = std::string(names[i]) + ".wav";
            s.group = i == 0 ? 0 : 1;
            // The index counts within the group's own file: sndClick is entry 0 of the data file,
            // while sndA to sndD (i from 1 to 4) are entries 0 to 3 of the group's.
            s.audioFile = i == 0 ? 0 : i - 1;
            d.sounds.push_back(s);
        }
        LoadSounds(d);
        groupFile = kkfixture::BuildAudioGroupFile({wav, wav, wav, wav});
    }
    // The data file's sounds and groups, read and prepared as start-up does.
    void LoadSounds(const kkfixture::Description& d) {
        dataFile = kkfixture::Build(d);
        ASSERT_TRUE(Audio_Load(FindChunk(dataFile, "SOND")));
        ASSERT_TRUE(AudioGroup_Load(FindChunk(dataFile, "AGRP")));
        ASSERT_TRUE(Audio_LoadAudioChunk(FindChunk(dataFile, "AUDO")));
        AudioGroup_CollectSounds();
        Audio_PrepareAssets();
    }
    void TearDown() override {
        // The hook goes before the engine shuts down, because the Pacer it used lived on the
        // test's stack and is gone by now.
        AudioGroup_SetProgressHook(nullptr);
        AudioEngine::TearDown();
        // Cleared after the engine has stopped, so events still queued from the test or its
        // shutdown do not reach the next one.
        Async_Clear();
        Async_SetEventSink(nullptr);
        DS_FreeAll();
    }
    // A loop cannot run out by itself, so when its voice ends the unload was the cause.
    int32_t PlayLoop(int32_t sound) { return Audio_PlaySound(sound, 1.0, 1); }

    std::vector<uint8_t> dataFile;
    std::vector<uint8_t> groupFile;
    audioevents::GameFolder folder{"agrp"};
};

TEST_F(AudioGroups, LoadStepsThroughEverySoundAndEndsWithOneEvent) {
    folder.Write("audiogroup1.dat", groupFile);
    kktest::ReleaseConsoleCapture console;
    EXPECT_STREQ(AudioGroup_GetName(1), "grpVoices");
    EXPECT_STREQ(AudioGroup_GetName(2), "<undefined>");
    EXPECT_EQ(AudioGroup_GetProgress(0), 100);
    EXPECT_EQ(AudioGroup_GetProgress(1), 0);
    EXPECT_GT(Audio_PlaySound(0, 1.0, 0), kAudioVoiceBase) << "group 0 is always loaded";
    EXPECT_EQ(Audio_PlaySound(1, 1.0, 0), -1);
    EXPECT_TRUE(console.Has("sndA.wav: Audio Group 1 is not loaded\n"));

    Pacer pacer;
    g_groupPacer = &pacer;
    AudioGroup_SetProgressHook(PaceLoad);
    // Emptied so that the text below can be compared whole, without the message of the refused
    // play.
    console.text.clear();
    ASSERT_TRUE(AudioGroup_StartLoad(1));
    EXPECT_EQ(console.text, "Audio group 1 -> Loading...\nAudio_WAVs()\n")
        << "its file's list is read as the data file's";
    // Certain to find the group still loading, since the load thread cannot get past its first
    // report until the loop below lets it.
    EXPECT_FALSE(AudioGroup_StartLoad(1)) << "a loading group is not loaded again";
    std::vector<int32_t> seen;
    // Four sounds make four steps of 100 / 4 = 25 percent.
    for (int step = 0; step < 4; ++step) {
        std::unique_lock<std::mutex> hold(pacer.lock);
        pacer.wake.wait(hold, [&] { return !pacer.read; });
        // Read while the load thread is held in the hook, so the percentage cannot change under
        // the test.
        seen.push_back(AudioGroup_GetProgress(1));
        // Holds even at 100 percent: the state becomes loaded only later, so progress alone does
        // not show that the group can be used.
        EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_LOADING);
        pacer.read = true;
        pacer.wake.notify_all();
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{25, 50, 75, 100}));
    while (AudioGroup_State(1) != AUDIOGROUP_LOADED)
        Tick();
    EXPECT_TRUE(console.Has("Audio group 1 -> Loaded\n"));
    EXPECT_EQ(AudioGroup_GetProgress(1), 100);
    audioevents::Deliver();
    ASSERT_EQ(audioevents::Log().size(), 1u);
    EXPECT_EQ(audioevents::Log()[0].subtype, 72);
    EXPECT_EQ(audioevents::Log()[0].text["type"], "audiogroup_load");
    EXPECT_EQ(audioevents::Log()[0].real["group_id"], 1.0);
    for (int32_t s = 1; s <= 4; ++s) {
        EXPECT_GT(Audio_GetSound(s)->bufferId, 0) << s;
        EXPECT_GT(Audio_PlaySound(s, 1.0, 0), kAudioVoiceBase) << s;
    }
    g_groupPacer = nullptr;
}

TEST_F(AudioGroups, UnloadWaitsForTheGroupsVoices) {
    folder.Write("audiogroup1.dat", groupFile);
    ASSERT_TRUE(AudioGroup_StartLoad(1));
    while (AudioGroup_State(1) != AUDIOGROUP_LOADED)
        Tick();
    const int32_t voice = PlayLoop(2);
    ASSERT_GT(voice, kAudioVoiceBase);
    // Taken while the voice still plays, so that the source can be checked after the unload.
    const int32_t source = SourceOfVoice(voice);
    kktest::ReleaseConsoleCapture console;
    // Group 0, the default group, cannot be unloaded.
    EXPECT_FALSE(AudioGroup_Unload(0));
    ASSERT_TRUE(AudioGroup_Unload(1));
    EXPECT_TRUE(console.Has("Audio group 1 -> Unloading...\n"));
    EXPECT_FLOAT_EQ(Gain(source), 0.0f) << "the loop is silenced at once";
    Tick();
    EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_UNLOADING) << "its voice is still being released";
    // The voice is let go over several frames, and the group's data may be freed only after that.
    for (int frame = 0; frame < 4; ++frame)
        Tick();
    EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_UNLOADED);
    EXPECT_TRUE(console.Has("Audio group 1 -> Unloaded\n"));
    EXPECT_LE(Audio_GetSound(2)->bufferId, 0);
    EXPECT_EQ(Audio_PlaySound(2, 1.0, 0), -1);
    EXPECT_EQ(AudioGroup_GetProgress(1), 0);
}

// A streamed sound of the group whose voice the next stream play takes at
// once: its thread may be in the middle of a pass, still decoding from the
// group's file, so the file stays until that thread has moved on.
TEST_F(AudioGroups, UnloadWaitsForAStreamThreadStillOnTheGroupsData) {
    const std::vector<uint8_t> ogg = audiokit::OggSine(44100, 44100, 440.0);
    const std::vector<uint8_t> wav = Wav16(audiokit::Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    kkfixture::Description d;
    d.audioFiles = {wav, ogg};
    d.audioGroups = {"audiogroup_default", "grpMusic"};
    const struct {
        const char* name;
        // musGroup is entry 0 of the group's file and musDefault entry 1 of the data file, so the
        // second can stream whatever becomes of group 1.
        int32_t kind, group, audioFile;
    } sounds[] = {{"sndClick", 101, 0, 0}, {"musGroup", 102, 1, 0}, {"musDefault", 102, 0, 1}};
    for (const auto& one : sounds) {
        kkfixture::Sound s;
        s.name = one.name;
        s.fileName = std::string(one.name) + ".ogg";
        s.kind = one.kind;
        s.group = one.group;
        s.audioFile = one.audioFile;
        d.sounds.push_back(s);
    }
    Audio_ResetAssets(); // the data file of the fixture's set-up goes
    LoadSounds(d);
    // An ASSERT inside LoadSounds returns only from that function, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    folder.Write("audiogroup1.dat", kkfixture::BuildAudioGroupFile({ogg}));
    ASSERT_TRUE(AudioGroup_StartLoad(1));
    while (AudioGroup_State(1) != AUDIOGROUP_LOADED)
        Tick();
    const int32_t voice = PlayLoop(1);
    Audio_Ogg().SyncPasses();
    // The hold below is on stream 0, so the group's sound must be on that voice for the case to
    // mean anything.
    ASSERT_EQ(Audio_FindVoice(voice)->sourceIndex, 0);
    {
        audiokit::OggPassHold hold(0);
        // From here the stream's thread is known to be stopped within a pass, so the unload and
        // the next play do happen in the middle of one.
        ASSERT_TRUE(hold.WaitReached());
        ASSERT_TRUE(AudioGroup_Unload(1));
        for (int frame = 0; frame < 3; ++frame)
            Tick(); // the soft stop's countdown, then the hard stop
        const int32_t next = PlayLoop(2);
        ASSERT_GT(next, kAudioVoiceBase);
        EXPECT_EQ(Audio_FindVoice(next)->sourceIndex, 0) << "the group's sound's voice";
        // The old voice is gone by now, so a check of voices alone would let the unload finish
        // here; the thread has to be waited for as well.
        Tick();
        EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_UNLOADING) << "its thread may still decode the group's file";
        hold.Release();
        // Waits for the thread's pass to end before the next frame; without it the state check
        // would race with the thread.
        Audio_Ogg().SyncPasses();
        Tick();
        EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_UNLOADED) << "once its thread took the new play";
        // The unload must not stop the new sound, which took over the voice but belongs to group
        // 0.
        EXPECT_TRUE(Audio_IsPlaying(next));
    }
}

TEST_F(AudioGroups, MissingAndMalformedFilesLeaveTheGroupUnloaded) {
    kktest::ReleaseConsoleCapture console;
    // No file has been written yet, so this is the missing file case.
    EXPECT_FALSE(AudioGroup_StartLoad(1));
    EXPECT_TRUE(console.Has("Failed to load audiogroup1.dat\n"));
    std::vector<uint8_t> broken = groupFile;
    // Bytes 8 to 11 are the name of the first chunk, after the 8-byte file header, so the loader
    // does not find its AUDO chunk.
    std::memcpy(broken.data() + 8, "AUDX", 4);
    folder.Write("audiogroup1.dat", broken);
    EXPECT_FALSE(AudioGroup_StartLoad(1));
    EXPECT_TRUE(console.Has("Format error loading audiogroup1.dat\n"));
    // Starts again from the good file, so that the entry's offset is the only damage.
    broken = groupFile;
    broken[20] = 0xF0; // the first entry's offset now points past the file
    // The offset is little-endian, so byte 23 is its highest: 0x7F there makes it at least
    // 2,130,706,432, far past the end of the file.
    broken[23] = 0x7F;
    folder.Write("audiogroup1.dat", broken);
    EXPECT_FALSE(AudioGroup_StartLoad(1));
    EXPECT_EQ(AudioGroup_State(1), AUDIOGROUP_UNLOADED);
    EXPECT_FALSE(AudioGroup_StartLoad(0));
    // There are only groups 0 and 1, so 7 is out of range and must be refused as well.
    EXPECT_FALSE(AudioGroup_StartLoad(7));
    // A frame is run and the events are delivered before looking, so an event queued by a failed
    // load would show up in the log.
    Tick();
    audioevents::Deliver();
    EXPECT_TRUE(audioevents::Log().empty());
}

// audio_group_set_gain reads group, gain and time first to last: with
// none of them a number, the error names the group.
TEST_F(AudioGroups, TheGroupGainReadsItsArgumentsFirstToLast) {
    Builtin_Clear();
    // Registers this one built-in by itself, into a table just emptied.
    AudioGroup_RegisterSetGain();
    BuiltinCaller caller;
    ExpectArgumentsReadInOrder("audio_group_set_gain", BuiltinCaller::Reals({1, 0.5, 0}), nullptr);
    Builtin_Clear();
}

} // namespace
