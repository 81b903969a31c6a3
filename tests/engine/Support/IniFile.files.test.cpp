// INI files: the grammar (comments, quotes, keys without values, sections
// before keys, a broken header), the written form and its order, the
// built-ins with their errors and the flush command, a failed write being
// told and the run's settings held, an unreadable file never written over,
// and a rewrite killed at random moments never leaving a partial file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_File.h"
#include "engine/Support/IniFile.h"
#include "engine/Support/LoadSave.h"
#include "support/BuiltinTestSupport.h"
#include "support/FilesTestSupport.h"

using namespace filestest;
using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

TEST(IniGrammar, TextsParseIntoTheirWrittenForm) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"[sound]\r\nmaster_gain=0.5\r\n", "[sound]\r\nmaster_gain=\"0.5\"\r\n"},
        {"[s]\na = hello world   ; a comment\n", "[s]\r\na=\"hello world\"\r\n"},
        // A key whose value is on a later line is dropped; at the very end
        // it is kept with an empty value.
        {"[s]\na=\nb=2\n", "[s]\r\nb=\"2\"\r\n"},
        {"[s]\nb=2\na=", "[s]\r\na=\"\"\r\nb=\"2\"\r\n"},
        {"[s]\na=#not a value\nb=1", "[s]\r\nb=\"1\"\r\n"},
        {"[s]\na=;not a value\r\nb=1", "[s]\r\nb=\"1\"\r\n"},
        {"x=1\ny=2\n[s]\nz=3", "[s]\r\nz=\"3\"\r\n"},
        {"; one\r\n[s]\r\n# two\r\nk=v\r\n", "[s]\r\nk=\"v\"\r\n"},
        {"; one\n[s]\n# two\nk=v\n", "[s]\r\nk=\"v\"\r\n"},
        {"[a]\nk=1\n[b]\nk=2\n", "[b]\r\nk=\"2\"\r\n[a]\r\nk=\"1\"\r\n"},
        {"[s]\nq=\"a;b\" rest of line\nr='x\"y'\n", "[s]\r\nr=\"x\"y\"\r\nq=\"a;b\"\r\n"},
        {"[s]\nq=\"unclosed\nr=1", "[s]\r\nr=\"1\"\r\nq=\"unclosed\"\r\n"},
        {"\xEF\xBB\xBF[s]\nk=v", "[s]\r\nk=\"v\"\r\n"},
        {"[s]\nk=v\n[broken\nm=1", "[s]\r\nk=\"v\"\r\n"},
        {"[multi\nline]\nk = v \t\n", "[multi\nline]\r\nk=\"v\"\r\n"},
        {"no sections at all", ""},
        {"", ""},
        {"[s]\nno equals sign", "[s]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini = IniFile::FromText(c.text);
        EXPECT_EQ(ini.Serialise(), c.written);
    }
}

// The lines that are no setting, in file order: neither blank, a comment,
// a section nor holding "=" (the one after them is read into a key's name).
TEST(IniGrammar, LinesThatAreNoSettingAreKeptInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> stray;
    };
    const Case cases[] = {
        {"[s]\r\nk=v\r\n; note\r\n# note\r\n\r\n \t\r\n[t]\r\n", {}},
        {"before\n[s]\n\x01\x1b[31mjunk\r\nk=v\nafter", {"before", "\x01\x1b[31mjunk", "after"}},
        {"\xEF\xBB\xBFword\n[s", {"word"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniFile::FromText(c.text).StrayLines(), c.stray);
    }
}

TEST(IniGrammar, LookupsFindTheLastOfDuplicatesAndEditsGoToTheHead) {
    IniFile ini = IniFile::FromText("[s]\nk=1\nk=2\n[t]\nn=12abc\n[s]\nk=3\n");
    EXPECT_EQ(ini.ReadString("s", "k", "none"), "3");
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "none") << "names compare exactly";
    EXPECT_EQ(ini.ReadInt("t", "n", 0), 12);
    EXPECT_EQ(ini.ReadInt("t", "missing", -4), -4);
    EXPECT_FALSE(ini.Dirty());
    ini.Write("new", "a", "1");
    ini.Write("s", "k", "4");
    EXPECT_TRUE(ini.Dirty());
    EXPECT_EQ(ini.Serialise(),
              "[new]\r\na=\"1\"\r\n[s]\r\nk=\"4\"\r\n[t]\r\nn=\"12abc\"\r\n[s]\r\nk=\"2\"\r\nk=\"1\"\r\n");
    EXPECT_TRUE(ini.DeleteKey("s", "k"));
    EXPECT_EQ(ini.ReadString("s", "k", "none"), "none") << "the section seen first has no k left";
    EXPECT_TRUE(ini.DeleteSection("s"));
    EXPECT_EQ(ini.ReadString("s", "k", "none"), "2");
    EXPECT_FALSE(ini.DeleteSection("absent"));
}

namespace {

class IniBuiltins : public FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("ini_open") < 0) FileFamily_Register();
    }
    void TearDown() override {
        if (Ini_Current() != nullptr) CallCatching("ini_close", {});
        File_CloseAll();
        FilePlaces::TearDown();
    }
};

} // namespace

TEST_F(IniBuiltins, AMissingFileReadsDefaultsAndIsWrittenAtTheClose) {
    WriteAll(Game("config.ini"), "[sound]\r\nmaster_gain=0.5\r\n[unlock]\r\nall_clear=12abc\r\n");
    Call("ini_open", {Str("config.ini")});
    EXPECT_EQ(CallText("ini_read_string", {Str("sound"), Str("master_gain"), Str("1")}), "0.5");
    EXPECT_EQ(CallText("ini_read_string", {Str("sound"), Str("vsync"), Real(5)}), "5");
    EXPECT_EQ(CallReal("ini_read_real", {Str("unlock"), Str("all_clear"), Real(0)}), 12);
    EXPECT_EQ(CallReal("ini_read_real", {Str("unlock"), Str("none"), Real(3)}), 3);
    EXPECT_EQ(CallReal("ini_key_exists", {Str("sound"), Str("master_gain")}), 1);
    EXPECT_EQ(CallReal("ini_section_exists", {Str("gamepad")}), 0);
    Call("ini_write_real", {Str("gamepad"), Str("vibrate"), Real(1)});
    Call("ini_write_string", {Str("keyconfig"), Str("jump"), Str("say \"hi\" now")});
    // An empty name leaves the open INI as it is.
    Call("ini_open", {Str("")});
    EXPECT_EQ(CallReal("ini_key_exists", {Str("gamepad"), Str("vibrate")}), 1);
    const std::string text = CallText("ini_close", {});
    EXPECT_EQ(text, "[keyconfig]\r\njump=\"say \"hi\" now\"\r\n[gamepad]\r\nvibrate=\"1.000000\"\r\n"
                    "[unlock]\r\nall_clear=\"12abc\"\r\n[sound]\r\nmaster_gain=\"0.5\"\r\n");
    EXPECT_EQ(ReadAll(Save("config.ini")), text);
    EXPECT_EQ(ReadAll(Game("config.ini")), "[sound]\r\nmaster_gain=0.5\r\n[unlock]\r\nall_clear=12abc\r\n");
    Call("ini_open", {Str("config.ini")});
    EXPECT_EQ(CallText("ini_read_string", {Str("keyconfig"), Str("jump"), Str("")}), "say ");
    Call("ini_key_delete", {Str("keyconfig"), Str("jump")});
    Call("ini_section_delete", {Str("sound")});
    Call("ini_close", {});
    EXPECT_EQ(ReadAll(Save("config.ini")),
              "[unlock]\r\nall_clear=\"12abc\"\r\n[gamepad]\r\nvibrate=\"1.000000\"\r\n[keyconfig]\r\n")
        << "loaded and saved again, the order turns round";
    EXPECT_EQ(CallText("ini_close", {}), "");
}

TEST_F(IniBuiltins, TheFlushCommandWritesAtOnceAndStoresNothing) {
    Call("ini_open", {Str("flush.ini")});
    Call("ini_write_string", {Str("a"), Str("b"), Str("c")});
    EXPECT_FALSE(Exists(Save("flush.ini")));
    Call("ini_write_string", {Str("SYSTEM_COMMAND"), Str("INI_FILE_FLUSH"), Str("NOW")});
    EXPECT_EQ(ReadAll(Save("flush.ini")), "[a]\r\nb=\"c\"\r\n");
    EXPECT_EQ(CallReal("ini_section_exists", {Str("SYSTEM_COMMAND")}), 0);
    Call("ini_close", {});
    Call("ini_open_from_string", {Str("[x]\ny=1")});
    EXPECT_EQ(CallText("ini_read_string", {Str("x"), Str("y"), Str("")}), "1");
    Call("ini_write_string", {Str("x"), Str("y"), Str("2")});
    EXPECT_EQ(CallText("ini_close", {}), "[x]\r\ny=\"2\"\r\n");
}

TEST_F(IniBuiltins, WithNoneOpenTheBuiltinsReportTheirErrors) {
    EXPECT_EQ(CallCatching("ini_read_string", {Str("a"), Str("b"), Str("c")}).error,
              "Trying to read from undefined INI file");
    builtintest::Outcome real = CallCatching("ini_read_real", {Str("a"), Str("b"), Real(7)});
    EXPECT_EQ(real.error, "Trying to read from undefined INI file");
    EXPECT_EQ(real.result.real, 7);
    EXPECT_EQ(CallCatching("ini_write_real", {Str("a"), Str("b"), Real(1)}).error,
              "Trying to write to undefined INI file");
    EXPECT_EQ(CallCatching("ini_section_delete", {Str("a")}).error, "Trying to change undefined INI file");
}

// A write that fails is one console line, not an error; the run's settings
// stay held, so opening the file again gives them, and a later write
// retries the disk.
TEST_F(IniBuiltins, AFailedWriteIsToldAndTheRunKeepsItsSettings) {
    WriteAll(Save("taken.ini"), "[a]\r\nb=\"old\"\r\n");
    Call("ini_open", {Str("taken.ini")});
    Call("ini_write_string", {Str("a"), Str("b"), Str("new")});
    // The file goes and a folder takes its place before the write.
    std::filesystem::remove(Save("taken.ini"));
    std::filesystem::create_directories(Save("taken.ini/inner"));
    ConsoleCapture console;
    EXPECT_EQ(CallCatching("ini_close", {}).error, "");
    EXPECT_EQ(console.Text(), "The file '" + Save("taken.ini") +
                                  "' could not be written (a folder stands where the file belongs): nothing is "
                                  "written.\n");
    console.Clear();
    Call("ini_open", {Str("taken.ini")});
    EXPECT_EQ(CallText("ini_read_string", {Str("a"), Str("b"), Str("")}), "new");
    EXPECT_EQ(CallCatching("ini_close", {}).error, "");
    EXPECT_EQ(console.Text(), "");
    // The folder gone, the next write of a change reaches the disk.
    std::filesystem::remove_all(Save("taken.ini"));
    Call("ini_open", {Str("taken.ini")});
    Call("ini_write_string", {Str("a"), Str("c"), Str("more")});
    Call("ini_close", {});
    EXPECT_EQ(ReadAll(Save("taken.ini")), "[a]\r\nc=\"more\"\r\nb=\"new\"\r\n");
}

// An INI that stands in the save folder but cannot be read (a folder in its
// place here; a file without read permission alike) is told once, with its
// path and reason; the run goes on with the game folder's copy, keeps what
// it writes in memory, and never writes over what stands there.
TEST_F(IniBuiltins, AnUnreadableIniIsToldOnceAndNeverWrittenOver) {
    std::filesystem::create_directories(Save("config.ini/inner"));
    WriteAll(Game("config.ini"), "[sound]\r\nmaster_gain=\"20\"\r\n");
    ConsoleCapture console;
    Call("ini_open", {Str("config.ini")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("sound"), Str("master_gain"), Real(50)}), 20);
    Call("ini_write_real", {Str("sound"), Str("master_gain"), Real(70)});
    EXPECT_EQ(CallCatching("ini_close", {}).error, "");
    Call("ini_open", {Str("config.ini")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("sound"), Str("master_gain"), Real(50)}), 70);
    Call("ini_close", {});
    EXPECT_EQ(console.Text(), "The settings file '" + Save("config.ini") +
                                  "' cannot be read (a folder stands in its place): this run uses the game's "
                                  "own settings and leaves the file as it is.\n");
    EXPECT_TRUE(std::filesystem::is_directory(Save("config.ini/inner")));
    // With no copy in the game folder the run starts from the defaults.
    IniFile_ForgetHeld();
    std::filesystem::remove(Game("config.ini"));
    console.Clear();
    Call("ini_open", {Str("config.ini")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("sound"), Str("master_gain"), Real(50)}), 50);
    Call("ini_close", {});
    EXPECT_EQ(console.Text(), "The settings file '" + Save("config.ini") +
                                  "' cannot be read (a folder stands in its place): this run uses the default "
                                  "settings and leaves the file as it is.\n");
}

// A settings file in the save folder that holds no INI line at all (bytes
// of every value with no "[section]" or "key=value" line of text among
// them) reads as no settings; the first write keeps it beside it, whole
// and never over a file kept before, told in one line, then writes the
// run's own. One INI line among the bytes makes it an INI, read as the
// grammar reads it, a comment or text in an 8-bit code page included; a
// blank file holds nothing to keep.
TEST_F(IniBuiltins, AFileHoldingNoIniLineIsKeptBesideItBeforeTheFirstWriteOverIt) {
    std::string noise;
    uint32_t state = 7;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 16));
    }
    struct Case {
        std::string text;
        bool kept;
        double gain;
    };
    for (const Case& c : {Case{noise, true, 50}, Case{noise + "\n[sound]\nmaster_gain=\"20\"\n", false, 20},
                          Case{" \r\n\t\r\n", false, 50}, Case{"; my notes\r\n# more\r\n", false, 50},
                          Case{"[sound]\r\nmaster_gain=7\xE9\r\n", false, 7}}) {
        SCOPED_TRACE(c.kept ? "noise" : "not noise");
        IniFile_ForgetHeld();
        std::filesystem::remove(Save("config.ini.unreadable2"));
        WriteAll(Save("config.ini"), c.text);
        WriteAll(Save("config.ini.unreadable"), "kept before");
        ConsoleCapture console;
        Call("ini_open", {Str("config.ini")});
        const double read = CallReal("ini_read_real", {Str("sound"), Str("master_gain"), Real(50)});
        Call("ini_write_real", {Str("sound"), Str("vsync"), Real(1)});
        Call("ini_close", {});
        EXPECT_EQ(ReadAll(Save("config.ini.unreadable")), "kept before");
        EXPECT_EQ(read, c.gain);
        if (!c.kept) {
            EXPECT_EQ(console.Text(), "");
            EXPECT_FALSE(Exists(Save("config.ini.unreadable2")));
            continue;
        }
        EXPECT_EQ(ReadAll(Save("config.ini.unreadable2")), c.text);
        EXPECT_EQ(ReadAll(Save("config.ini")), "[sound]\r\nvsync=\"1.000000\"\r\n");
        EXPECT_EQ(console.Text(), "The settings file '" + Save("config.ini") +
                                      "' holds no settings the game can read: it is kept as '" +
                                      Save("config.ini.unreadable2") +
                                      "', and the game writes its own in its place.\n");
        // Written once, it is an INI like any other.
        console.Clear();
        Call("ini_open", {Str("config.ini")});
        Call("ini_write_real", {Str("sound"), Str("vsync"), Real(0)});
        Call("ini_close", {});
        EXPECT_EQ(console.Text(), "");
        EXPECT_FALSE(Exists(Save("config.ini.unreadable3")));
    }
}

namespace {

std::string BigIni(const char* value) {
    IniFile ini = IniFile::FromText("");
    for (int s = 0; s < 200; ++s)
        for (int k = 0; k < 40; ++k)
            ini.Write(("section" + std::to_string(s)).c_str(), ("key" + std::to_string(k)).c_str(),
                      (std::string(value) + std::string(90, 'x') + std::to_string(s * 40 + k)).c_str());
    return ini.Serialise();
}

// The child writes its INI for as long as it lives, saying once when its
// first write begins.
[[noreturn]] void RewriteForever(int ready, IniFile& ini) {
    const char go = 1;
    if (write(ready, &go, 1) != 1) _exit(2);
    const std::string value = ini.ReadString("section0", "key0", "");
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < stop) {
        ini.Serialise();
        ini.Write("section0", "key0", value.c_str());
    }
    _exit(0);
}

} // namespace

TEST_F(IniBuiltins, ARewriteKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    const std::string oldText = BigIni("old");
    ASSERT_GT(oldText.size(), 800000u);
    ASSERT_TRUE(LoadSave_WriteSaveFile("big.ini", oldText.data(), oldText.size()));
    // The rewrite is made ready before each child starts, so a child only
    // writes: every new value over the loaded file.
    IniFile rewrite("big.ini", true);
    const IniFile fresh = IniFile::FromText(BigIni("new"));
    for (int s = 0; s < 200; ++s)
        for (int k = 0; k < 40; ++k) {
            const std::string section = "section" + std::to_string(s), key = "key" + std::to_string(k);
            rewrite.Write(section.c_str(), key.c_str(), fresh.ReadString(section.c_str(), key.c_str(), "").c_str());
        }
    // One whole rewrite, timed: the kills fall anywhere within twice that.
    const auto t0 = std::chrono::steady_clock::now();
    IniFile once = rewrite;
    const std::string expectedNew = once.Serialise();
    const int64_t window = std::max<int64_t>(
        1000, 2 * std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    ASSERT_EQ(ReadAll(Save("big.ini")), expectedNew);
    ASSERT_NE(oldText, expectedNew);

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(LoadSave_WriteSaveFile("big.ini", oldText.data(), oldText.size()));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            RewriteForever(pipeEnds[1], rewrite);
        }
        close(pipeEnds[1]);
        char go = 0;
        ASSERT_EQ(read(pipeEnds[0], &go, 1), 1);
        close(pipeEnds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = ReadAll(Save("big.ini"));
        if (now == oldText) {
            ++sawOld;
        } else {
            ASSERT_EQ(now.size(), expectedNew.size()) << "round " << round;
            ASSERT_TRUE(now == expectedNew) << "round " << round;
            ++sawNew;
        }
    }
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
}
