// The runner program playing the multimedia devices, heard through SDL's
// disk audio driver. On a data file of the legacy sound system: a looping
// MP3 at the sound's volume, its end at sound_stop, a .mid name that plays
// its .mp3 once, an MP3 named by its own path, and a missing and a damaged
// file, each of which says so while the game runs on; sound_isplaying
// follows the player's mode as the game prints it; the same game on the
// null output device answers the same, and with "-noaudio" plays nothing
// and runs on. With a disc image in the drive: the CD built-ins play,
// pause, resume, stop and play another track, heard as they go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/Sound/MciTestKit.h"
#include "tests/support/RunnerProgram.h"
#include "tools/fixture/Assembler.h"

namespace {

namespace fs = std::filesystem;

// Step code that runs `body` once, on frame `frame` (the global n counts
// the frames from 1).
std::string AtFrame(int frame, const std::string& body) {
    const std::string skip = "past" + std::to_string(frame);
    return "push.v global.n\npushi " + std::to_string(frame) + "\nconv.i.v\nset.v.v eq\nbf " + skip + "\n" + body +
           skip + ":\n";
}
// Prints "<label> <the value that `value` leaves on the stack>".
std::string Print(const std::string& label, const std::string& value) {
    return "push.s \"" + label + " \"\nconv.s.v\n" + value +
           "call.i string 1\nadd.v.v\ncall.i show_debug_message 1\npopz.v\n";
}
std::string Call1(const char* builtin, int sound) {
    return "pushi " + std::to_string(sound) + "\nconv.i.v\ncall.i " + builtin + " 1\n";
}
// A built-in of no arguments, its result dropped or left.
std::string Call0(const char* builtin) { return std::string("call.i ") + builtin + " 0\n"; }
std::string Run0(const char* builtin) { return Call0(builtin) + "popz.v\n"; }

// A game of one 320 x 240 room at 60 steps a second with one instance of
// the object, whose Create and Step run the two bytecode texts.
kkfixture::Description TwoEventGame(const char* object, const std::string& create, const std::string& step) {
    kkfixture::Description d; // the builder's header and options
    d.code = {std::string("vsl_Object_") + object + "_Create_0", std::string("vsl_Object_") + object + "_Step_0"};
    for (const std::string* text : {&create, &step}) {
        kkfixture::Bytecode& b = d.bytecode.emplace_back();
        std::string error;
        EXPECT_TRUE(kkfixture::Assemble(*text, b, error)) << error;
        b.localsCount = 1;
    }
    d.writeVariables = true;
    runnerprogram::OneObjectRoom(d, object, {{0, 0, 0}, {3, 0, 1}}, "rFirst", 320, 240, 0, 0);
    d.rooms[0].speed = 60;
    return d;
}

// Sound 0 loops from the start; it is asked at 2.5 s and stopped at 3 s
// (its alias closed, so the count starts again); sound 1 (a .mid name)
// plays at 3.5 s under the same alias and has ended at 4.5 s, its alias
// still open; the missing and the damaged file are played at 4.7 and
// 4.8 s; the MP3 of its own path plays at 5 s; the game prints "alive" and
// ends at 6.5 s.
kkfixture::Description Game(const std::string& ownPath) {
    const std::string create = "pushi 0\nconv.i.v\npop.v.v global.n\n" + Call1("sound_loop", 0) + "popz.v\n";
    const std::string step =
        "push.v global.n\npushi 1\nconv.i.v\nadd.v.v\npop.v.v global.n\n" +
        AtFrame(150, Print("looping", Call1("sound_isplaying", 0))) +
        AtFrame(180, Call1("sound_stop", 0) + "popz.v\n") +
        AtFrame(181, Print("stopped", Call1("sound_isplaying", 0))) +
        AtFrame(210, Call1("sound_play", 1) + "popz.v\n" + Print("theme", Call1("sound_isplaying", 1))) +
        AtFrame(270, Print("ended", Call1("sound_isplaying", 1)) +
                         Print("alias", "push.s \"status MediaFile1 mode\"\nconv.s.v\ncall.i MCI_command 1\n")) +
        AtFrame(282, Call1("sound_play", 2) + "popz.v\n") + AtFrame(288, Call1("sound_play", 3) + "popz.v\n") +
        AtFrame(300, Call1("sound_play", 4) + "popz.v\n") +
        AtFrame(312, Print("own", Call1("sound_isplaying", 4))) +
        AtFrame(390, "push.s \"alive\"\nconv.s.v\ncall.i show_debug_message 1\npopz.v\ncall.i game_end 0\npopz.v\n");
    kkfixture::Description d = TwoEventGame("oMusic", create, step);
    d.variables = {{"n", -5, 0}, {"t", -7, 0}};
    d.functions = {"sound_loop", "sound_play", "sound_stop", "sound_isplaying", "show_debug_message",
                   "string", "MCI_command", "game_end"};
    auto music = [](const char* name, int kind, const char* extension, const std::string& file, float volume) {
        kkfixture::Sound s;
        s.legacy = true;
        s.name = name;
        s.kind = kind;
        s.extension = extension;
        s.fileName = file;
        s.volume = volume;
        return s;
    };
    d.sounds = {music("music", 1, ".mp3", "music.mp3", 0.5f), music("theme", 1, ".mid", "theme.mid", 1.0f),
                music("gone", 1, ".mp3", "gone.mp3", 1.0f), music("broken", 1, ".mp3", "broken.mp3", 1.0f),
                music("own", 1, ".mp3", ownPath, 1.0f)};
    return d;
}

// What the disk driver wrote: 32-bit float stereo at 48,000 Hz.
struct Heard {
    std::vector<float> left;
    // The level and pitch over [from, to) seconds of the file.
    mcikit::Tone At(double from, double to) const {
        mcikit::Tone t;
        const size_t a = static_cast<size_t>(from * 48000), b = std::min(left.size(), static_cast<size_t>(to * 48000));
        if (a + 1 >= b) return t;
        double sum = 0.0;
        int crossings = 0;
        for (size_t i = a; i < b; ++i) {
            sum += static_cast<double>(left[i]) * left[i];
            if (i > a && left[i - 1] < 0.0f && left[i] >= 0.0f) ++crossings;
        }
        t.rms = std::sqrt(sum / static_cast<double>(b - a));
        t.hz = crossings * 48000.0 / static_cast<double>(b - a);
        return t;
    }
    // A stretch of what was heard, from the first sound on: a tone of that
    // pitch and level, or (hz 0) silence.
    struct Span {
        double from, to, hz, rms;
        const char* what;
    };
    void Expect(const std::vector<Span>& spans) const {
        const double t0 = Start();
        ASSERT_GE(t0, 0.0) << "nothing was heard";
        for (const Span& s : spans) {
            const mcikit::Tone t = At(t0 + s.from, t0 + s.to);
            if (s.hz == 0.0) {
                EXPECT_LT(t.rms, 1e-3) << s.what;
                continue;
            }
            EXPECT_NEAR(t.hz, s.hz, 0.02 * s.hz) << s.what;
            EXPECT_NEAR(t.rms, s.rms, 0.1 * s.rms) << s.what;
        }
    }
    // Where the first sound starts, in seconds.
    double Start() const {
        for (size_t i = 0; i < left.size(); ++i)
            if (std::fabs(left[i]) > 0.05f) return static_cast<double>(i) / 48000.0;
        return -1.0;
    }
};

Heard ReadRaw(const fs::path& path) {
    Heard h;
    std::ifstream in(path, std::ios::binary);
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        h.left.push_back(frame[0]);
    return h;
}

// A program built beside the test programs.
std::string TestProgram(const char* name) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path path = self.parent_path() / name;
    return access(path.c_str(), X_OK) == 0 ? path.string() : "";
}

std::string ReadText(const fs::path& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

TEST(LegacyMusicProgram, TheMusicIsHeardLoopedStoppedAndReplacedAndBadFilesAreToldOf) {
    const std::string runner = runnerprogram::RunnerPath();
    if (runner.empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const fs::path work = fs::temp_directory_path() / ("kk_legacy_music_" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "elsewhere");
    ASSERT_TRUE(mcikit::WriteMp3(work / "music.mp3", 1.0, 440.0, 0.5)) << "the MP3 encoder (lame) is needed";
    ASSERT_TRUE(mcikit::WriteMp3(work / "theme.mp3", 0.5, 660.0, 0.5));
    ASSERT_TRUE(mcikit::WriteMp3(work / "elsewhere" / "own.mp3", 0.5, 880.0, 0.5));
    std::ofstream(work / "broken.mp3") << "ID3 but nothing after it that an MPEG decoder could play\n";
    const std::string own = (work / "elsewhere" / "own.mp3").string();
    ASSERT_TRUE(kkfixture::WriteFile((work / "game.win").string(), kkfixture::Build(Game(own))));

    // Three runs side by side: the disk driver, the null device (an audio
    // driver that does not exist) and "-noaudio".
    const struct {
        const char* name;
        const char* environment;
        const char* switches;
    } runs[] = {{"disk", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=disk.raw", ""},
                {"null", "SDL_AUDIODRIVER=nothing_here", ""},
                {"silent", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=silent.raw", "-noaudio"}};
    std::string command = "cd '" + work.string() + "' || exit 1;";
    for (const auto& r : runs)
        command += " (env -u DISPLAY XDG_DATA_HOME=saves_" + std::string(r.name) + " " + r.environment +
                   " timeout 120 '" + runner + "' -headless " + r.switches + " -game game.win > " + r.name +
                   ".out 2>&1; echo $? > " + r.name + ".rc) &";
    command += " wait";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string gone = (work / "gone.mp3").string(), broken = (work / "broken.mp3").string();
    for (const auto& r : runs) {
        const std::string out = ReadText(work / (std::string(r.name) + ".out"));
        EXPECT_EQ(ReadText(work / (std::string(r.name) + ".rc")), "0\n") << r.name << "\n" << out;
        EXPECT_NE(out.find("alive\n"), std::string::npos) << r.name << "\n" << out;
        if (std::string(r.name) == "silent") {
            EXPECT_EQ(out.find("looping 1"), std::string::npos) << "the sound built-ins do nothing\n" << out;
            EXPECT_EQ(out.find("error opening mp3"), std::string::npos) << out;
            continue;
        }
        for (const char* line : {"looping 1\n", "stopped 0\n", "theme 1\n", "ended 0\n", "alias stopped\n", "own 1\n"})
            EXPECT_NE(out.find(line), std::string::npos) << r.name << ": " << line << out;
        EXPECT_NE(out.find("error opening mp3 file " + gone +
                           " - Cannot find the specified file. Make sure the path and filename are correct.\n"),
                  std::string::npos)
            << r.name << "\n" << out;
        EXPECT_NE(out.find("error opening mp3 file " + broken +
                           " - The specified file cannot be played on the specified MCI device."),
                  std::string::npos)
            << r.name << "\n" << out;
        EXPECT_NE(out.find("error playing file for " + broken + " - "), std::string::npos) << out;
    }

    // Heard, from where the first sound starts (the game's first frame).
    const double level = 0.5 / std::sqrt(2.0);
    ReadRaw(work / "disk.raw")
        .Expect({
            {0.3, 0.9, 440.0, level / 2, "the music at its volume 0.5"},
            {1.2, 2.8, 440.0, level / 2, "the one-second file round again"},
            {3.2, 3.4, 0.0, 0.0, "nothing after sound_stop"},
            {3.6, 3.9, 660.0, level / 2, "the .mid name's .mp3, at the music volume"},
            {4.15, 4.6, 0.0, 0.0, "nothing after its end"},
            {5.1, 5.4, 880.0, level, "the file of its own path, at its volume 1"},
        });
    EXPECT_LT(ReadRaw(work / "silent.raw").At(0.0, 1e9).rms, 1e-6) << "-noaudio opens no output at all";
    fs::remove_all(work);
}

// Track 1: 1 s at 440 Hz, track 2: 3 s at 880 Hz, track 3: 1.5 s at 660 Hz.
// Track 2 plays from the start, is paused at 1.5 s and resumed at 2 s,
// stopped at 2.5 s; track 3 plays from 3 s to its end; the game prints
// what the built-ins answer on the way and ends at 5 s.
TEST(CdProgram, ADiscImageInTheDriveIsHeardTrackByTrack) {
    const std::string program = TestProgram("kk_cd_game");
    if (program.empty()) GTEST_SKIP() << "the CD program is not built beside the tests";
    const fs::path work = fs::temp_directory_path() / ("kk_cd_program_" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string cue = mcikit::WriteDisc(work, "disc", {{75, 440.0}, {225, 880.0}, {112, 660.0}});
    const std::string play = "pushi 2\nconv.i.v\npushi 2\nconv.i.v\ncall.i cd_play 2\npopz.v\n";
    const std::string step =
        "push.v global.n\npushi 1\nconv.i.v\nadd.v.v\npop.v.v global.n\n" +
        AtFrame(60, Print("track", Call0("cd_track")) + Print("playing", Call0("cd_playing"))) +
        AtFrame(90, Run0("cd_pause")) + AtFrame(120, Print("paused", Call0("cd_paused")) + Run0("cd_resume")) +
        AtFrame(150, Run0("cd_stop")) +
        AtFrame(180, "pushi 3\nconv.i.v\npushi 3\nconv.i.v\ncall.i cd_play 2\npopz.v\n") +
        AtFrame(300, Print("ended", Call0("cd_playing")) + Print("tracks", Call0("cd_number")) + Run0("game_end"));
    kkfixture::Description d = TwoEventGame("oDisc", "pushi 0\nconv.i.v\npop.v.v global.n\n" + play, step);
    d.variables = {{"n", -5, 0}};
    d.functions = {"cd_play", "cd_track", "cd_playing", "cd_pause", "cd_paused", "cd_resume", "cd_stop",
                   "cd_number", "show_debug_message", "string", "game_end"};
    ASSERT_TRUE(kkfixture::WriteFile((work / "game.win").string(), kkfixture::Build(d)));
    const std::string command = "cd '" + work.string() + "' && env -u DISPLAY XDG_DATA_HOME=saves SDL_AUDIODRIVER=disk "
                                "SDL_DISKAUDIOFILE=disc.raw timeout 120 '" + program + "' '" + cue +
                                "' -headless -game game.win > disc.out 2>&1";
    const int rc = std::system(command.c_str());
    const std::string out = ReadText(work / "disc.out");
    EXPECT_EQ(rc, 0) << out;
    for (const char* line : {"track 2\n", "playing 1\n", "paused 1\n", "ended 0\n", "tracks 3\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;

    // Half scale, at full volume.
    const double level = 0.5 / std::sqrt(2.0);
    ReadRaw(work / "disc.raw")
        .Expect({
            {0.2, 1.3, 880.0, level, "track 2 from its start"},
            {1.65, 1.85, 0.0, 0.0, "nothing while paused"},
            {2.15, 2.35, 880.0, level, "track 2 again, resumed"},
            {2.65, 2.85, 0.0, 0.0, "nothing after the stop"},
            {3.15, 4.35, 660.0, level, "track 3"},
            {4.65, 4.85, 0.0, 0.0, "nothing after its end"},
        });
    fs::remove_all(work);
}

} // namespace
