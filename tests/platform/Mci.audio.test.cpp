// The multimedia command interpreter's "mpegvideo" device through the
// mixer: an MP3 is heard at its volume, its position and mode follow what
// has been heard, a repeating play goes round, and what the interpreter
// refuses comes back with the system's codes.
#include "tests/engine/Sound/MciTestKit.h"

namespace {

// Each test starts with a one-second 440 Hz tone of peak 0.5, opened under the alias tune, with
// positions in milliseconds. The lengths, levels and positions expected below follow from these.
class MciMpeg : public MciMixerTest {
protected:
    void SetUp() override {
        MciMixerTest::SetUp();
        mp3 = (folder / "tone.mp3").string();
        ASSERT_TRUE(mcikit::WriteMp3(mp3, 1.0, 440.0, 0.5)) << "the MP3 encoder (lame) is needed";
        // The path is quoted because a folder name may contain spaces, which would otherwise end
        // the file name.
        ASSERT_EQ(Code("open \"" + mp3 + "\" type mpegvideo alias tune"), 0);
        ASSERT_EQ(Code("set tune time format milliseconds"), 0);
    }
    std::string mp3;
};

TEST_F(MciMpeg, AFileIsHeardAtItsVolumeUntilItsEnd) {
    EXPECT_EQ(Send("status tune length"), "1000");
    EXPECT_EQ(Send("status tune mode"), "stopped");
    ASSERT_EQ(Code("play tune"), 0);
    EXPECT_EQ(Send("status TUNE mode"), "playing") << "names are matched without regard to case";
    Render(0.5);
    mcikit::Tone t = Last(0.4);
    EXPECT_NEAR(t.hz, 440.0, 5.0);
    // A sine of peak 0.5 has an RMS level of 0.5 / 1.414, about 0.354. Full volume is 1000, so the
    // setting of 500 below brings it to about 0.177.
    EXPECT_NEAR(t.rms, 0.5 / std::sqrt(2.0), 0.02) << "a mono file on both channels at full volume";
    EXPECT_EQ(Send("status tune position"), "500");

    ASSERT_EQ(Code("setaudio tune volume to 500"), 0);
    EXPECT_EQ(Send("status tune volume"), "500");
    Render(0.3);
    t = Last(0.25);
    EXPECT_NEAR(t.rms, 0.25 / std::sqrt(2.0), 0.01) << "half the volume, half the level";

    // 0.5 + 0.3 + 0.5 makes 1.3 seconds rendered, 0.3 past the end, so the last 0.2 seconds hold
    // silence alone. The position stays at the length and does not run on to 1300.
    Render(0.5); // past the end
    EXPECT_EQ(Send("status tune mode"), "stopped");
    EXPECT_EQ(Send("status tune position"), "1000");
    EXPECT_LT(Last(0.2).rms, 1e-4) << "nothing after the end";
}

TEST_F(MciMpeg, ARepeatingPlayGoesRoundAndPauseAndStopHoldTheirPlace) {
    // A repeat goes back to the from position, not to the start of the file. 2000 ms make two
    // whole rounds of 800 ms and 400 ms more, so the position ends at 200 + 400 = 600.
    ASSERT_EQ(Code("play tune from 200 repeat"), 0);
    Render(2.0);
    EXPECT_EQ(Send("status tune mode"), "playing");
    EXPECT_NEAR(Last(0.5).hz, 440.0, 5.0) << "still heard twice the file's length later";
    EXPECT_EQ(Send("status tune position"), "600") << "200 + 2000 ms, round the 800 ms from 200 to the end";

    ASSERT_EQ(Code("pause tune"), 0);
    EXPECT_EQ(Send("status tune mode"), "paused");
    const std::string paused = Send("status tune position");
    // Rendering goes on during the pause, so an unchanged position shows that the device holds its
    // place and not that no time passed.
    Render(0.3);
    EXPECT_LT(Last(0.25).rms, 1e-4);
    EXPECT_EQ(Send("status tune position"), paused);
    ASSERT_EQ(Code("resume tune"), 0);
    Render(0.2);
    EXPECT_NEAR(Last(0.15).hz, 440.0, 8.0);

    ASSERT_EQ(Code("stop tune"), 0);
    EXPECT_EQ(Send("status tune mode"), "stopped");
    ASSERT_EQ(Code("seek tune to start"), 0);
    EXPECT_EQ(Send("status tune position"), "0");
    ASSERT_EQ(Code("seek tune to 750"), 0);
    EXPECT_EQ(Send("status tune position"), "750");
    // Closing frees the alias, so the name then gets the same code as one that was never opened.
    ASSERT_EQ(Code("close tune"), 0);
    EXPECT_EQ(Code("status tune mode"), HOSTMCI_ERR_INVALID_DEVICE_NAME);
}

TEST_F(MciMpeg, WhatTheInterpreterRefusesComesBackWithItsCode) {
    const std::string text = (folder / "words.mp3").string();
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the open command reads the file.
    std::ofstream(text) << "These are words, not MPEG audio frames.\n";
    const struct {
        std::string command;
        int code;
    } cases[] = {
        {"", 267},                                                          // no command
        {"fly tune", HOSTMCI_ERR_UNRECOGNIZED_COMMAND},                     // unknown verb
        {"status nobody mode", HOSTMCI_ERR_INVALID_DEVICE_NAME},            // not open
        {"status tune colour", HOSTMCI_ERR_UNRECOGNIZED_KEYWORD},           // unknown item
        {"open \"" + (folder / "gone.mp3").string() + "\" type mpegvideo alias g", HOSTMCI_ERR_FILE_NOT_FOUND},
        {"open \"" + text + "\" type mpegvideo alias w", HOSTMCI_ERR_INVALID_FILE},
        {"open \"" + mp3 + "\" type mpegvideo alias tune", 289},            // the alias is taken
        {"open \"" + mp3, 294},                                             // the quote is never closed
        {"open \"" + mp3 + "\"x type mpegvideo", 305},                      // stuck to the quote
        {"open song.wav", 281},                                             // no type for the extension
        {"play tune from 5000", 282},                                       // past the end
        {"play tune from 800 to 100", 282},
        {"play tune from", 273},
        {"setaudio tune volume to loud", 270},
        {"set tune time format tmsf", 293},                                 // a file has no tracks
        {"set tune door open", HOSTMCI_ERR_UNRECOGNIZED_KEYWORD},
    };
    for (const auto& c : cases) {
        // Reset for each case, so that a code left by the case before cannot pass for this one. A
        // refusal must also leave the answer empty.
        int code = 0;
        const std::string answer = Send(c.command, &code);
        EXPECT_EQ(code, c.code) << c.command;
        EXPECT_EQ(answer, "") << c.command;
    }
    EXPECT_EQ(Code("status nobody mode wait"), HOSTMCI_ERR_INVALID_DEVICE_NAME) << "wait is taken anywhere";
    // "stopped" needs eight bytes with its terminator. The buffer of four must come back as an
    // empty string, not as a cut-off "sto".
    char small[4];
    EXPECT_EQ(HostMci_SendString("status tune mode", small, sizeof small), 268) << "\"stopped\" does not fit";
    EXPECT_STREQ(small, "");
    char text275[256];
    HostMci_ErrorText(HOSTMCI_ERR_FILE_NOT_FOUND, text275, sizeof text275);
    EXPECT_STREQ(text275, "Cannot find the specified file. Make sure the path and filename are correct.");
}

} // namespace
