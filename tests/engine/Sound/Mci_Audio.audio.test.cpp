// The CD built-ins and MCI_command over the command interpreter, against a
// disc image the test writes: tracks, lengths and positions in both time
// formats, play, pause, seek and stop heard through the mixer; without a
// drive, the neutral answers. And the legacy music player's commands for a
// path of its own and for a file that ended.
#include "tests/engine/Sound/MciTestKit.h"
#include "tests/support/BuiltinCallSupport.h"
#include "tests/support/CaptureConsole.h"

#include "engine/Sound/Mci_Audio.h"

namespace {

// Track 1: 2 s at 440 Hz, track 2: 3 s at 880 Hz, track 3: 1.5 s at 660 Hz
// (the first after the two-second lead-in, so at 2,000 ms of the disc).
class CdBuiltins : public MciMixerTest {
protected:
    void SetUp() override {
        MciMixerTest::SetUp();
        if (Builtin_FindByName("cd_present") < 0) CdAudio_RegisterBuiltins();
        cue = mcikit::WriteDisc(folder, "disc", {{150, 440.0}, {225, 880.0}, {112, 660.0}});
        HostMci_SetCdSource(cue.c_str());
        call.Run("cd_init", {});
    }
    void TearDown() override {
        HostMci_SetCdSource("");
        MciMixerTest::TearDown();
    }
    double Real(const char* name, std::initializer_list<double> args = {}) { return call.Real(name, args); }
    std::string Command(const char* text) {
        std::vector<ScriptValue> arg(1);
        ScriptValue_SetString(&arg[0], text);
        return BuiltinCaller::Text(call.Call("MCI_command", arg));
    }

    std::string cue;
    BuiltinCaller call;
};

TEST_F(CdBuiltins, TheDiscsTracksLengthsAndPositions) {
    EXPECT_EQ(Real("cd_present"), 1);
    EXPECT_EQ(Real("cd_number"), 3);
    EXPECT_EQ(Real("cd_length"), 6493) << "487 sectors";
    const double lengths[][2] = {{0, 0}, {1, 2000}, {2, 3000}, {3, 1493}, {4, 0}, {-1, 0}};
    for (const auto& l : lengths)
        EXPECT_EQ(Real("cd_track_length", {l[0]}), l[1]) << "track " << l[0];
    EXPECT_EQ(Real("cd_position"), 2000) << "the first track starts after the lead-in";
    EXPECT_EQ(Real("cd_track"), 1) << "the tmsf format is back after cd_length and cd_position";
    EXPECT_EQ(Command("status cdaudio time format"), "tmsf");
    EXPECT_EQ(Command("status cdaudio position"), "01:00:00:00");
    EXPECT_EQ(Command("status cdaudio length track 2"), "00:03:00");
    EXPECT_EQ(Command("status cdaudio position track 3"), "03:00:00:00");
    EXPECT_EQ(Command("status cdaudio type track 1"), "audio");
    EXPECT_EQ(Command("status cdaudio number of tracks"), "3");
    EXPECT_EQ(Command("fetch cdaudio"), "") << "an unknown command answers nothing";
    EXPECT_EQ(Command("status cdaudio volume of the moon"), "");

    // Seeking while stopped: by milliseconds on the disc, and by track,
    // minutes and seconds (cd_set_track_position on track 2).
    call.Run("cd_set_position", {3000});
    EXPECT_EQ(Real("cd_position"), 3000);
    EXPECT_EQ(Real("cd_track"), 1);
    EXPECT_EQ(Real("cd_track_position"), 1000);
    call.Run("cd_set_position", {4500});
    EXPECT_EQ(Real("cd_track"), 2);
    call.Run("cd_set_track_position", {1500});
    EXPECT_EQ(Command("status cdaudio position"), "02:00:01:00") << "seek cdaudio to 2:0:1";
    EXPECT_EQ(Real("cd_track_position"), 1000);
    EXPECT_EQ(Real("cd_playing"), 0);
    EXPECT_EQ(Real("cd_paused"), 1) << "a stopped disc counts as paused";
}

TEST_F(CdBuiltins, PlayPauseResumeAndStopAreHeard) {
    call.Run("cd_play", {2, 2});
    EXPECT_EQ(Real("cd_playing"), 1);
    Render(1.0);
    EXPECT_NEAR(Last(0.8).hz, 880.0, 5.0) << "track 2 from its start";
    EXPECT_NEAR(Last(0.8).rms, 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(Real("cd_track"), 2);
    EXPECT_EQ(Real("cd_track_position"), 1000);
    EXPECT_EQ(Real("cd_position"), 5000);

    call.Run("cd_pause", {});
    EXPECT_EQ(Real("cd_paused"), 1);
    EXPECT_EQ(Real("cd_playing"), 0);
    Render(0.3);
    EXPECT_LT(Last(0.25).rms, 1e-4);
    EXPECT_EQ(Real("cd_position"), 5000);
    call.Run("cd_resume", {});
    Render(0.5);
    EXPECT_EQ(Real("cd_playing"), 1);
    EXPECT_NEAR(Last(0.4).hz, 880.0, 5.0);

    // Track 2 played to its end alone: the play stops at track 3's start.
    Render(2.0);
    EXPECT_EQ(Real("cd_playing"), 1) << "resumed without an end: on to the end of the disc";
    EXPECT_NEAR(Last(0.4).hz, 660.0, 5.0);
    call.Run("cd_stop", {});
    EXPECT_EQ(Real("cd_playing"), 0);
    EXPECT_EQ(Real("cd_paused"), 1);
    Render(0.2);
    EXPECT_LT(Last(0.15).rms, 1e-4);

    call.Run("cd_play", {1, 1});
    Render(2.3);
    EXPECT_EQ(Real("cd_playing"), 0) << "track 1 alone ends at track 2's start";
    EXPECT_EQ(Real("cd_track"), 2);
    EXPECT_LT(Last(0.2).rms, 1e-4);
}

TEST_F(CdBuiltins, ThePlayRangesOfTheEdgeCases) {
    // 0 and 0: from track 1 to track 1, nothing.
    call.Run("cd_play", {0, 0});
    Render(0.2);
    EXPECT_EQ(Real("cd_playing"), 0);
    EXPECT_LT(Last(0.15).rms, 1e-4);
    // The last track below the first: nothing either.
    call.Run("cd_play", {3, 2});
    EXPECT_EQ(Real("cd_playing"), 0);
    // A last track past the count: from the first to the end of the disc.
    call.Run("cd_play", {3, 9});
    Render(1.0);
    EXPECT_NEAR(Last(0.8).hz, 660.0, 5.0);
    Render(0.7);
    EXPECT_EQ(Real("cd_playing"), 0) << "the disc has ended";
    // While playing, cd_set_position plays on from there.
    call.Run("cd_play", {1, 3});
    call.Run("cd_set_position", {4200});
    EXPECT_EQ(Real("cd_playing"), 1);
    Render(0.3);
    EXPECT_NEAR(Last(0.25).hz, 880.0, 8.0);
}

TEST_F(CdBuiltins, TheDoorTakesTheDiscAway) {
    call.Run("cd_open_door", {});
    EXPECT_EQ(Real("cd_present"), 0);
    EXPECT_EQ(Command("status cdaudio mode"), "open");
    EXPECT_EQ(Real("cd_number"), 0);
    call.Run("cd_close_door", {});
    EXPECT_EQ(Real("cd_present"), 1);
    EXPECT_EQ(Real("cd_number"), 3);
}

TEST(CdAudio, WithoutADriveEveryAnswerIsNeutral) {
    if (Builtin_FindByName("cd_present") < 0) CdAudio_RegisterBuiltins();
    Mci_SetSender(nullptr);
    HostMci_SetCdSource("");
    BuiltinCaller call;
    call.Run("cd_init", {});
    for (const char* name : {"cd_present", "cd_number", "cd_playing", "cd_paused", "cd_track", "cd_length",
                             "cd_position", "cd_track_position"})
        EXPECT_EQ(call.Real(name, {}), 0.0) << name;
    EXPECT_EQ(call.Real("cd_track_length", {1}), 0.0);
    call.Run("cd_play", {1, 2});
    call.Run("cd_set_track_position", {1000});
    std::vector<ScriptValue> command(1);
    ScriptValue_SetString(&command[0], "open cdaudio");
    EXPECT_EQ(BuiltinCaller::Text(call.Call("MCI_command", command)), "");
    char text[256];
    EXPECT_EQ(HostMci_SendString("open cdaudio", text, sizeof text), HOSTMCI_ERR_DEVICE_NOT_INSTALLED);
}

// The music player's commands, heard: a name that begins with "/" is the
// path; a file that has ended leaves its alias open, and the next play
// opens the next one; a close starts the count again.
class MusicPlayer : public MciMixerTest {};

TEST_F(MusicPlayer, APathOfItsOwnAndAnAliasLeftOpenAfterItsEnd) {
    Mci_SetSender(nullptr);
    const std::string path = (folder / "short.mp3").string();
    ASSERT_TRUE(mcikit::WriteMp3(path, 0.5, 660.0, 0.5));
    kktest::DebugConsoleCapture console;
    MciMusic_Play(path.c_str(), false, 0.5f);
    EXPECT_EQ(console.text, "") << "every command of the play succeeded";
    const int first = MciMusic_Alias();
    EXPECT_TRUE(MciMusic_IsPlaying());
    Render(0.3);
    EXPECT_NEAR(Last(0.2).hz, 660.0, 5.0);
    EXPECT_NEAR(Last(0.2).rms, 0.25 / std::sqrt(2.0), 0.01) << "at the music volume given";
    Render(0.4);
    EXPECT_FALSE(MciMusic_IsPlaying());
    EXPECT_FALSE(MciMusic_IsActive());
    MciMusic_Stop();
    EXPECT_EQ(MciMusic_Alias(), first) << "an ended alias is not closed";
    char mode[64];
    const std::string status = "status MediaFile" + std::to_string(first) + " mode";
    EXPECT_EQ(HostMci_SendString(status.c_str(), mode, sizeof mode), 0);
    EXPECT_STREQ(mode, "stopped");
    MciMusic_Play(path.c_str(), true, 1.0f);
    EXPECT_EQ(MciMusic_Alias(), first + 1);
    EXPECT_TRUE(MciMusic_IsPlaying());
    MciMusic_Stop();
    EXPECT_EQ(MciMusic_Alias(), 0) << "a playing alias is closed";
    const std::string second = "status MediaFile" + std::to_string(first + 1) + " mode";
    EXPECT_EQ(HostMci_SendString(second.c_str(), mode, sizeof mode), HOSTMCI_ERR_INVALID_DEVICE_NAME);

    // That close starts the count again from 1, past every number whose
    // alias is still open: the next play is heard, not the ended file.
    int next = 1;
    while (Code("status MediaFile" + std::to_string(next) + " mode") == 0) ++next;
    ASSERT_NE(next, first);
    const std::string other = (folder / "other.mp3").string();
    ASSERT_TRUE(mcikit::WriteMp3(other, 1.0, 880.0, 0.5));
    MciMusic_Play(other.c_str(), false, 1.0f);
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(MciMusic_Alias(), next);
    Render(0.3);
    EXPECT_NEAR(Last(0.2).hz, 880.0, 5.0);
    MciMusic_Stop();
    // Closed while it played, its number is the next play's again.
    MciMusic_Play(other.c_str(), false, 1.0f);
    EXPECT_EQ(MciMusic_Alias(), next);
    EXPECT_TRUE(MciMusic_IsPlaying());
    MciMusic_Stop();

    // A file that is not there: each command's message, and the player
    // goes on.
    const std::string gone = (folder / "gone.mp3").string();
    MciMusic_Play(gone.c_str(), false, 1.0f);
    EXPECT_TRUE(console.Has("error opening mp3 file " + gone +
                            " - Cannot find the specified file. Make sure the path and filename are correct.\n"));
    EXPECT_TRUE(console.Has("error playing file for " + gone + " - The specified device is not open"));
    EXPECT_FALSE(MciMusic_IsPlaying());
}

// The end of a run closes every device, an ended music alias with them: the
// alias number then names none, so the next run sends nothing to it.
TEST_F(MusicPlayer, OnceEveryDeviceIsClosedTheAliasNumberNamesNone) {
    Mci_SetSender(nullptr);
    const std::string path = (folder / "short.mp3").string();
    ASSERT_TRUE(mcikit::WriteMp3(path, 0.3, 660.0, 0.5));
    kktest::DebugConsoleCapture console;
    MciMusic_Play(path.c_str(), false, 1.0f);
    Render(0.5);
    ASSERT_FALSE(MciMusic_IsActive()) << "the file has ended";
    ASSERT_NE(MciMusic_Alias(), 0) << "its alias is left open";
    MciStream_Shutdown();
    MciStream_Install();
    EXPECT_EQ(MciMusic_Alias(), 0);
    console.text.clear();
    MciMusic_SetVolume(0.5f);
    EXPECT_EQ(console.text, "") << "no volume sent to a closed alias";
}

} // namespace
