// "config.ini" damaged or edited by hand, on the generated game: each file
// starts the game, which plays with the defaults for what was bad (at rest
// no action is held, the default keys of the bad bindings work, the window
// takes an offered size), tells in one line which keys took which values,
// and the file written back when the boot screen is left holds those
// defaults; what was good is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Support/LoadSave.h"
#include "game/GameTestValues.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

namespace {

using namespace gametest;

// key -> value of one section of an INI text as the game writes it
// (key="value" lines under [section]); the first of a repeated key wins.
std::map<std::string, std::string> Section(const std::string& text, const std::string& name) {
    std::map<std::string, std::string> keys;
    bool inside = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        const size_t eq = line.find("=\"");
        if (inside && eq != std::string::npos && line.size() >= eq + 3 && line.back() == '"')
            keys.emplace(line.substr(0, eq), line.substr(eq + 2, line.size() - eq - 3));
    }
    return keys;
}

// Bytes of every value, the same on every run (a small linear congruential
// generator), with line ends and the INI's own signs among them.
std::string RandomBytes(size_t n) {
    std::string bytes;
    uint32_t state = 12345;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
        if (i % 97 == 0) bytes += "\n[sound]\n=";
    }
    return bytes;
}

class StoredSettings : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> game;
    CInstance* input = nullptr;
    // The console from the game's start on.
    std::optional<filestest::ConsoleCapture> console;

    void SetUp() override {
        filestest::FilePlaces::SetUp();
        // The system language (for a language not chosen yet) is English.
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override {
        console.reset();
        game.reset();
        unsetenv("LC_ALL");
        filestest::FilePlaces::TearDown();
    }

    std::string ConfigPath() const {
        std::string path;
        LoadSave_SavePath(path, "config.ini");
        return path;
    }

    // Starts the game on the file and runs the boot screen's first steps
    // (the input manager made, the settings read and the window sized).
    void Start(const std::string& config) {
        console.reset();
        game.emplace();
        game->StandInAudio();
        game->StandInOver("display_get_width", [](int, const ScriptValue*) { return Number(1920); });
        game->LogCalls({"window_set_size", "window_set_fullscreen"});
        ASSERT_TRUE(game->LoadGame(GameHarness::GameFile()));
        console.emplace();
        filestest::WriteAll(ConfigPath(), config);
        game->Frames(2);
        ASSERT_EQ(game->InstancesOf("input_task").size(), 1u);
        input = game->InstancesOf("input_task")[0];
    }
    double Global(const char* name) { return Real(game->GetGlobal(name)); }
    double Own(const char* name, int32_t index = -1) { return Real(game->Get(input, name, index)); }

    // The size the window was given last: "640x360" and so on, or "full".
    std::string WindowSize() {
        std::string size = "none";
        for (const GameHarness::BuiltinCall& call : game->calls) {
            if (call.name == "window_set_fullscreen" && Real(call.args[0]) == 1) size = "full";
            if (call.name == "window_set_size")
                size = std::to_string(static_cast<int>(Real(call.args[0]))) + "x" +
                       std::to_string(static_cast<int>(Real(call.args[1])));
        }
        return size;
    }
};

} // namespace

TEST_F(StoredSettings, BadValuesPlayAreToldAndAreWrittenBackAsTheirDefaults) {
    const std::string kTold = "The settings file config.ini in the save folder holds values no setting can take: ";
    const std::string longName(5000, 'q');
    const std::string cutName = std::string(100, 'q') + "... (5000 bytes)";
    struct Case {
        const char* name;
        std::string config;
        // What the game plays with and writes back (the key's default
        // binding is checked by pressing it).
        double sound, vsync, screen, language, vibrate;
        const char* window;
        std::map<std::string, std::string> keyconfig;
        // The one line that tells what the file's values were taken as
        // (after its opening words), or none.
        std::string told;
    };
    const Case cases[] = {
        {"an empty file", "", 50, 0, 2, 1, 1, "1280x720", {}, ""},
        {"random bytes", RandomBytes(4096), 50, 0, 2, 1, 1, "1280x720", {}, ""},
        {"values out of range",
         "[sound]\nmaster_gain=250\nvsync=-7\nwindoww=1.5\nlanguage=-3\n[gamepad]\nvibrate=9\n"
         "[keyconfig]\nk00=0\nk01=-7\nk02=255\nb00=-7\nb01=40000\n",
         100, 0, 2, 1, 1, "1280x720",
         {{"k00", "90.000000"}, {"k01", "88.000000"}, {"k02", "65.000000"}, {"b00", "32769.000000"},
          {"b01", "32770.000000"}},
         "master_gain \"250\" is taken as 100, vsync \"-7\" as 0, windoww \"1.5\" as 2 (1280 x 720), language "
         "\"-3\" as 0, vibrate \"9\" as 1, b00 \"-7\" as 32769, b01 \"40000\" as 32770, k00 \"0\" as 90, k01 "
         "\"-7\" as 88 and k02 \"255\" as 65."},
        {"not a number",
         "[sound]\nmaster_gain=nan\nvsync=nan\nwindoww=nan\nlanguage=nan\n[gamepad]\nvibrate=nan\n"
         "[keyconfig]\nk00=nan\nkup=nan\nb02=nan\n",
         50, 0, 2, 1, 1, "1280x720", {{"k00", "90.000000"}, {"kup", "38.000000"}, {"b02", "32771.000000"}},
         "master_gain \"nan\" is taken as 50, vsync \"nan\" as 0, windoww \"nan\" as 2 (1280 x 720), language "
         "\"nan\" as 0, vibrate \"nan\" as 1, b02 \"nan\" as 32771, kup \"nan\" as 38 and k00 \"nan\" as 90."},
        {"huge numbers and names",
         "[sound]\nmaster_gain=1e999\nvsync=1e15\nlanguage=1e15\n[keyconfig]\nk01=1e15\nk02c=" + longName +
             "\nk03=67\nk03c=" + longName + "\nb03=1e15\n",
         100, 1, 2, 2, 1, "1280x720",
         {{"k01", "88.000000"}, {"k02", "65.000000"}, {"k02c", "a"}, {"k03", "83.000000"}, {"k03c", "s"},
          {"b03", "32772.000000"}},
         "master_gain \"1e999\" is taken as 100, vsync \"1e15\" as 1, language \"1e15\" as 3, b03 \"1e15\" as "
         "32772, k01 \"1e15\" as 88, k02c \"" + cutName + "\" as \"a\", k03 \"67\" as 83 and k03c \"" + cutName +
             "\" as \"s\"."},
        // A v-sync above 0.5 counts as on, however large.
        {"v-sync on as a number past 1", "[sound]\nvsync=2\n", 50, 1, 2, 1, 1, "1280x720", {},
         "vsync \"2\" is taken as 1."},
        {"broken text for a key's name", "[keyconfig]\nk05=67\nk05c=\"\xC3\x28\x01\"\n", 50, 0, 2, 1, 1,
         "1280x720", {{"k05", "90.000000"}, {"k05c", "z"}},
         "k05 \"67\" is taken as 90 and k05c \"\\xC3(\\x01\" as \"z\"."},
        {"good values beside bad ones kept",
         "[sound]\nmaster_gain=30\nwindoww=1\nlanguage=nan\n[keyconfig]\nk04=32\nk04c=Space\nk00=1e15\nb04=32777\n",
         30, 0, 1, 1, 1, "960x540",
         {{"k04", "32.000000"}, {"k04c", "Space"}, {"k00", "90.000000"}, {"b04", "32777.000000"}},
         "language \"nan\" is taken as 0 and k00 \"1e15\" as 90."},
        {"words and a size past the list", "[sound]\nmaster_gain=\"loud\"\nwindoww=\"99\"\n", 0, 0, 5, 1, 1, "full", {},
         "master_gain \"loud\" is taken as 0 and windoww \"99\" as 5 (full screen)."},
    };
    // The default keys of the first four actions: sword, jump, skill, bow.
    const int32_t actionKeys[] = {90, 88, 65, 83};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.config);
        const std::string& text = console->Text();
        std::string told;
        for (size_t at = 0; (at = text.find(kTold, at)) != std::string::npos; at += kTold.size())
            told += text.substr(at + kTold.size(), text.find('\n', at) - at - kTold.size()) + "|";
        EXPECT_EQ(told, c.told.empty() ? "" : c.told + "|") << "one line, or none for a file taken as written";
        EXPECT_EQ(Global("sound"), c.sound);
        EXPECT_EQ(Global("vsync"), c.vsync);
        EXPECT_EQ(Global("screen_num"), c.screen);
        EXPECT_EQ(Global("language"), c.language);
        EXPECT_EQ(Global("vibrate"), c.vibrate);
        EXPECT_EQ(WindowSize(), c.window);
        // At rest nothing is held; then each action's key holds its button
        // (the first key also leaves the boot screen, which writes the
        // settings back).
        for (int32_t a = 0; a < 9; ++a)
            EXPECT_EQ(Own(("button0" + std::to_string(a)).c_str()), 0) << "action " << a << " held at rest";
        for (int32_t a = 0; a < 4; ++a) {
            const auto stored = c.keyconfig.find("k0" + std::to_string(a));
            const int32_t key = stored != c.keyconfig.end() ? std::stoi(stored->second) : actionKeys[a];
            game->PressKey(key);
            game->Frame();
            EXPECT_EQ(Own(("button0" + std::to_string(a)).c_str()), 1) << "action " << a << " on key " << key;
            game->Frame();
        }
        EXPECT_TRUE(game->RuntimeErrors().empty());
        ASSERT_EQ(Real(game->Get(game->InstancesOf("on_game")[0], "goto")), 1);

        const std::string written = filestest::ReadAll(ConfigPath());
        const auto sound = Section(written, "sound");
        const auto number = [](double v) {
            char text[64];
            std::snprintf(text, sizeof text, "%f", v);
            return std::string(text);
        };
        EXPECT_EQ(sound.at("master_gain"), number(c.sound));
        EXPECT_EQ(sound.at("vsync"), number(c.vsync));
        EXPECT_EQ(sound.at("windoww"), number(c.screen));
        EXPECT_EQ(sound.at("language"), number(c.language + 1));
        EXPECT_EQ(Section(written, "gamepad").at("vibrate"), number(c.vibrate));
        const auto keyconfig = Section(written, "keyconfig");
        EXPECT_EQ(keyconfig.size(), 35u) << "every binding once";
        for (const auto& [key, value] : c.keyconfig)
            EXPECT_EQ(keyconfig.at(key), value) << key;
    }
}

// A line that is no setting (text without "=", control bytes in it) is
// told in one line of its own, escaped as a value is; of many, the first
// three and how many more. The settings around it play as written.
TEST_F(StoredSettings, LinesThatAreNoSettingAreToldEscapedInOneLine) {
    const std::string kTold = "The settings file config.ini in the save folder holds ";
    struct Case {
        const char* name;
        std::string config;
        std::string told;
    };
    const Case cases[] = {
        {"control bytes and text", "[sound]\r\nvsync=\"1\"\r\n\x01\x1b[31mjunk text\r\n",
         "a line that is no setting: \"\\x01\\x1B[31mjunk text\"."},
        {"two, and comments and blank lines that are none",
         "; my settings\r\n[sound]\r\n\r\n  \t\r\nvsync=\"1\"\r\nloud\r\n# a note\r\n[gamepad]\r\n\x07\r\n",
         "2 lines that are no setting: \"loud\" and \"\\x07\"."},
        {"many, one of them long",
         "[sound]\nvsync=1\nfirst\n" + std::string(300, 'z') + "\nthird\nfourth\nfifth\n",
         "5 lines that are no setting: \"first\", \"" + std::string(100, 'z') +
             "... (300 bytes)\", \"third\" and 2 more."},
        {"none", "[sound]\nvsync=1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.config);
        const std::string& text = console->Text();
        std::string told;
        for (size_t at = 0; (at = text.find(kTold, at)) != std::string::npos; at += kTold.size())
            if (text.compare(at + kTold.size(), 13, "values no set") != 0)
                told += text.substr(at + kTold.size(), text.find('\n', at) - at - kTold.size()) + "|";
        EXPECT_EQ(told, c.told.empty() ? "" : c.told + "|") << text;
        EXPECT_EQ(Global("vsync"), 1);
        EXPECT_TRUE(game->RuntimeErrors().empty());
    }
}
