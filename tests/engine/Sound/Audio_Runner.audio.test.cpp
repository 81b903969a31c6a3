// Sound start-up and shutdown: "-noaudio" opens nothing and ticks nothing
// but still tells the game that audio is available; otherwise the output
// opens, the engine starts with its sources and everything closes again.
#include "tests/engine/Sound/AudioEngineKit.h"

#include <cstdlib>

#include "engine/Async/Async_Queue.h"
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sound/Mci_Audio.h"
#include "engine/Support/Support_DS_Map.h"
#include "support/FilesTestSupport.h"

namespace {

struct StatusEvent {
    int32_t subtype;
    std::string type, status;
};
std::vector<StatusEvent> g_audioStatusEvents;

void RecordStatus(int32_t subtype, int32_t map) {
    StatusEvent e{subtype, "", ""};
    const CDS_Map* m = DsMap_Get(map);
    for (const DsMapEntry* entry = m->FindFirst(); entry; entry = m->FindNext(entry->key)) {
        const std::string key = Arg_GetString(&entry->key, 0);
        if (key == "event_type") e.type = Arg_GetString(&entry->value, 0);
        if (key == "status") e.status = Arg_GetString(&entry->value, 0);
    }
    g_audioStatusEvents.push_back(e);
}

class SoundStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        g_audioStatusEvents.clear();
        Async_SetEventSink(RecordStatus);
        Timing_SetVirtualClock(true, 1000000);
        g_AudioTickTime = 0; // whatever engine ticked before this test
    }
    void TearDown() override {
        SoundHardware_End();
        Async_Clear();
        Async_SetEventSink(nullptr);
        DS_FreeAll();
        g_CommandLine.noAudio = false;
        g_Options.newAudio = false;
        Timing_SetVirtualClock(false);
    }
};

TEST_F(SoundStartUp, NoAudioOpensNothingYetPostsTheStatusEvent) {
    g_CommandLine.noAudio = true;
    g_Options.newAudio = true;
    Sound_PrepareGame();
    EXPECT_FALSE(OAL_IsStarted());
    EXPECT_FALSE(Sound_HardwareStarted());
    EXPECT_FALSE(g_Options.newAudio) << "the data file's choice is cleared";
    EXPECT_FALSE(Audio_IsNewSystem());
    EXPECT_EQ(Audio_SourceCount(), 0);
    Audio_FrameTick();
    EXPECT_EQ(g_AudioTickTime, 0) << "the engine's tick never ran";
    EXPECT_FALSE(Audio_SoundExists(0));
    EXPECT_EQ(Audio_PlaySound(0, 1.0, 0), -1);

    Audio_QueueSystemStatus();
    Async_ProcessQueue();
    ASSERT_EQ(g_audioStatusEvents.size(), 1u);
    EXPECT_EQ(g_audioStatusEvents[0].subtype, 75);
    EXPECT_EQ(g_audioStatusEvents[0].type, "audio_system_status");
    EXPECT_EQ(g_audioStatusEvents[0].status, "available");
    SoundHardware_End();
    EXPECT_FALSE(OAL_IsStarted());
}

TEST_F(SoundStartUp, TheOutputOpensForTheEngineAndClosesAtShutdown) {
    // SDL's silent driver stands in for a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_Options.newAudio = true;
    Sound_PrepareGame();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(OAL_IsStarted());
    EXPECT_TRUE(Sound_HardwareStarted());
    EXPECT_TRUE(Audio_IsNewSystem());
    EXPECT_EQ(Audio_SourceCount(), 128);
    const std::vector<uint8_t> wav = audiokit::Wav16(audiokit::Sine(441, 44100, 440.0, 0.5), 1, 44100);
    auto s = std::make_unique<AudioSound>();
    s->data = wav.data();
    s->dataSize = static_cast<uint32_t>(wav.size());
    s->bufferId = 0;
    Audio_Sounds().push_back(std::move(s));
    Audio_PrepareAssets();
    EXPECT_GT(Audio_GetSound(0)->bufferId, 0);
    EXPECT_GT(Audio_PlaySound(0, 1.0, 1), 400000);
    Audio_FrameTick();
    EXPECT_NE(g_AudioTickTime, 0);

    SoundHardware_End();
    EXPECT_FALSE(OAL_IsStarted());
    EXPECT_EQ(Audio_SourceCount(), 0);
    EXPECT_TRUE(Audio_Sounds().empty());
    SoundHardware_End(); // a second end does nothing
}

// The sound start-up of the next pass of the outer loop (a chained game, a
// restart) goes on numbering voices where the pass before left them.
TEST_F(SoundStartUp, VoiceIdsGoOnOverTheNextPassOfTheOuterLoop) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_Options.newAudio = true;
    Sound_PrepareGame();
    ASSERT_TRUE(Audio_IsNewSystem());
    const int32_t last = Audio_TakeVoiceId();
    EXPECT_GT(last, 400000);
    SoundHardware_End();
    g_Options.newAudio = true;
    Sound_PrepareGame();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(Audio_IsNewSystem());
    EXPECT_EQ(Audio_PeekVoiceId(), last + 1);
    SoundHardware_End();
}

// On a machine without a sound card the start-up plays into the null
// device: it says so, then reports the refused output as the audio layer's
// error, once, which leaves no error behind for a later check; nothing else
// is said of the refusal.
TEST_F(SoundStartUp, WithoutASoundCardTheNullDevicePlaysAndTheRefusedOutputIsReported) {
    setenv("SDL_AUDIODRIVER", "kk-no-such-driver", 1);
    filestest::ConsoleCapture debug(g_DebugConsole);
    filestest::ConsoleCapture release(g_ReleaseConsole);
    Sound_PrepareGame();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(OAL_IsStarted());
    const std::string text = release.Text();
    const size_t fallback = text.find("Could not initialize audio output device.  Falling back to use dummy output.\n");
    const size_t error = text.find("AL Error : 0000a003(40963)\n");
    ASSERT_NE(fallback, std::string::npos) << text;
    ASSERT_NE(error, std::string::npos) << text;
    EXPECT_LT(fallback, error) << text;
    EXPECT_EQ(text.find("AL Error", error + 1), std::string::npos) << "reported once: " << text;
    EXPECT_EQ(text.find("OpenAL error"), std::string::npos) << text;
    EXPECT_EQ(debug.Text().find("output"), std::string::npos) << debug.Text();
    EXPECT_EQ(OAL_GetError(), 0);
}

// A run of a legacy-layer game whose music file played to its end leaves
// that alias open until the shutdown closes it with every device; the next
// run's start-up forgets the music, so its first music play opens its file
// straight away, with no stop of the old one.
std::vector<std::string> g_startUpMci;
int RecordStartUpMci(const char* command, char* answer, int size) {
    g_startUpMci.emplace_back(command);
    if (answer && size > 0) std::snprintf(answer, static_cast<size_t>(size), "%s", "stopped");
    return 0;
}

TEST_F(SoundStartUp, ARunStartsWithNoMusicLeftFromTheRunBefore) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mci_SetSender(RecordStartUpMci);
    Sound_PrepareGame();
    SoundSlot_Play("first.mp3", -1, false);
    ASSERT_NE(MciMusic_Alias(), 0);
    LegacySound_End(); // the file has ended: its alias stays open
    SoundHardware_End();
    EXPECT_EQ(MciMusic_Alias(), 0) << "the shutdown closed every alias";

    Sound_PrepareGame();
    g_startUpMci.clear();
    SoundSlot_Play("second.mp3", -1, false);
    ASSERT_FALSE(g_startUpMci.empty());
    EXPECT_EQ(g_startUpMci[0].rfind("open \"", 0), 0u) << g_startUpMci[0];
    SoundSlot_StopAll();
    Mci_SetSender(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
