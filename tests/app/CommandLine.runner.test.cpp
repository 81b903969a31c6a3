// The command-line tokenizer and options: quoting, the parameter limit, the
// token limit, option order, the launch-URL form, and "options.ini" keys
// losing to the command line.
#include "engine/Runner/Timing.h"
#include "engine/Support/IniFile.h"
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test hands a whole line to CommandLine_Parse and then reads what it left behind: the
// parameter list, the game path written through the second argument, and the switches in
// g_CommandLine. That state is global, so a result must be read before the next parse replaces it.
// Where ini keys matter, Options_ReadIni runs after the parse, once it is settled what the command
// line gave. The helper here copies the parameter list into strings, so a whole line can be
// compared at once.
std::vector<std::string> Params() {
    std::vector<std::string> out;
    for (int i = 0; i < CommandLine_ParameterCount(); ++i)
        out.emplace_back(CommandLine_Parameter(i));
    return out;
}

struct TokenCase {
    const char* line;
    std::vector<std::string> tokens;
};

TEST(CommandLine, TokenizerTable) {
    // Quotes may open and close inside a token: a"b c"d gives the single token "ab cd". A quoted
    // nothing is still a token, while blanks alone give none, and a quote left open runs to the
    // end of the line.
    const TokenCase cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"prog", {"prog"}},
        {"prog -game \"C:/My Games/data.win\"", {"prog", "-game", "C:/My Games/data.win"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"  -noaudio\t\t-headless  ", {"-noaudio", "-headless"}},
        {"\"\" x", {"", "x"}},
        {"\"unterminated quote", {"unterminated quote"}},
    };
    for (const TokenCase& c : cases) {
        std::string game;
        ASSERT_TRUE(CommandLine_Parse(c.line, game)) << c.line;
        EXPECT_EQ(Params(), c.tokens) << c.line;
    }
}

// An option's value is the next token and a parameter like any other, an
// empty one at the end of the line.
TEST(CommandLine, AnOptionsValueIsAParameterEvenAtTheEnd) {
    const TokenCase cases[] = {
        {"prog -game", {"prog", "-game", ""}},
        {"prog -profiledump dump.txt", {"prog", "-profiledump", "dump.txt", ""}},
        {"prog -output o.txt -noaudio", {"prog", "-output", "o.txt", "-noaudio"}},
    };
    for (const TokenCase& c : cases) {
        std::string game = "kept.win";
        ASSERT_TRUE(CommandLine_Parse(c.line, game)) << c.line;
        EXPECT_EQ(Params(), c.tokens) << c.line;
    }
    // The path starts non-empty to show that a missing value overwrites it with empty text instead
    // of leaving it alone.
    std::string game = "kept.win";
    ASSERT_TRUE(CommandLine_Parse("prog -game", game));
    EXPECT_EQ(game, "");
}

TEST(CommandLine, QuotedGamePathWithSpacesIsOneToken) {
    std::string game;
    ASSERT_TRUE(CommandLine_Parse("prog -game \"/tmp/my game/data one.win\" -noaudio", game));
    EXPECT_EQ(game, "/tmp/my game/data one.win");
    EXPECT_TRUE(g_CommandLine.noAudio);
}

TEST(CommandLine, KeepsAtMostOneHundredParameters) {
    std::string line;
    // The tokens run from t0 to t100, one over the limit. The parse still succeeds: t99 is the
    // last one kept, and reading index 100 gives empty text.
    for (int i = 0; i < 101; ++i)
        line += "t" + std::to_string(i) + " ";
    std::string game;
    ASSERT_TRUE(CommandLine_Parse(line.c_str(), game));
    EXPECT_EQ(CommandLine_ParameterCount(), 100);
    EXPECT_STREQ(CommandLine_Parameter(99), "t99");
    EXPECT_STREQ(CommandLine_Parameter(100), "");
    // A new parse counts from 0 again.
    ASSERT_TRUE(CommandLine_Parse("one", game));
    EXPECT_EQ(CommandLine_ParameterCount(), 1);
}

TEST(CommandLine, TokenTooLongForTheBufferIsRefused) {
    std::string game;
    // The longest token accepted is one character shorter than the buffer. One character more
    // makes the parse return false instead of cutting the token.
    std::string fits(COMMANDLINE_TOKEN_BUFFER - 1, 'x');
    EXPECT_TRUE(CommandLine_Parse(("prog " + fits).c_str(), game));
    EXPECT_EQ(std::string(CommandLine_Parameter(1)).size(), COMMANDLINE_TOKEN_BUFFER - 1);
    std::string tooLong(COMMANDLINE_TOKEN_BUFFER, 'x');
    EXPECT_FALSE(CommandLine_Parse(("-game " + tooLong).c_str(), game));
}

TEST(CommandLine, LaunchUrlForms) {
    const char* lines[] = {"razodudi://word/", "razodudi:word/", "razodudi:word"};
    for (const char* line : lines) {
        std::string game;
        // All three forms expect the same word, so a value left by the form before would hide a
        // failure.
        g_CommandLine.launchArgs.clear();
        ASSERT_TRUE(CommandLine_Parse(line, game));
        EXPECT_EQ(g_CommandLine.launchArgs, "word") << line;
    }
}

TEST(CommandLine, DebugCountsOnlyBeforeAGameIsKnown) {
    std::string game;
    ASSERT_TRUE(CommandLine_Parse("-debug -game x.win", game));
    EXPECT_TRUE(g_CommandLine.debug);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 2u);

    // The path is input as well as output: the "x.win" left by the first parse would already count
    // as a known game.
    game.clear();
    ASSERT_TRUE(CommandLine_Parse("-game x.win -debug", game));
    EXPECT_FALSE(g_CommandLine.debug);

    // A path set before the call is enough to make "-debug" ignored, even with no "-game" on the
    // line.
    game = "/beside/data.win";
    ASSERT_TRUE(CommandLine_Parse("-debug", game));
    EXPECT_FALSE(g_CommandLine.debug);
}

TEST(CommandLine, LastTextValueWinsAndSwitchesReset) {
    std::string game;
    ASSERT_TRUE(CommandLine_Parse("-game a.win -game b.win -oldexec -audiodebug -output o.txt", game));
    EXPECT_EQ(game, "b.win");
    EXPECT_FALSE(g_CommandLine.codeDispatch);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0x10u);
    EXPECT_TRUE(g_CommandLine.outputFile);
    EXPECT_EQ(g_CommandLine.outputPath, "o.txt");
    // A line without switches must bring back the defaults, undoing both "-oldexec" and
    // "-audiodebug".
    ASSERT_TRUE(CommandLine_Parse("prog", game));
    EXPECT_TRUE(g_CommandLine.codeDispatch);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0u);
}

struct MarginCase {
    const char* line;
    const char* ini;
    int expected;
};

TEST(CommandLine, SleepMarginFromCommandLineBeatsOptionsIni) {
    // A margin of 0 on the command line still counts as given, so the ini's 4 loses to it. A
    // negative ini value becomes 0, and a key in another section leaves the starting 10.
    const MarginCase cases[] = {
        {"-sleepmargin 0", "[Windows]\nSleepMargin=4\n", 0},
        {"-sleepmargin 7", "[Windows]\nSleepMargin=4\n", 7},
        {"prog", "[Windows]\nSleepMargin=4\n", 4},
        {"prog", "[Windows]\nSleepMargin=-3\n", 0},
        {"prog", "[Other]\nSleepMargin=4\n", 10},
        // Kept as given, as display_set_sleep_margin keeps it; the wait
        // treats it as 0.
        {"-sleepmargin -5", "", -5},
    };
    for (const MarginCase& c : cases) {
        // Set again for each row, because the margin is a global and the "[Other]" row would
        // otherwise see the 0 of the row before.
        g_SleepMarginMs = 10;
        std::string game;
        ASSERT_TRUE(CommandLine_Parse(c.line, game));
        Options_ReadIni(IniFile::FromText(c.ini));
        EXPECT_EQ(g_SleepMarginMs, c.expected) << c.line << " / " << c.ini;
    }
    g_SleepMarginMs = 10;
}

TEST(CommandLine, VertexBufferMethodFromIniUnlessGiven) {
    std::string game;
    ASSERT_TRUE(CommandLine_Parse("prog", game));
    Options_ReadIni(IniFile::FromText("[Windows]\nVertexBufferMethod=2\n"));
    EXPECT_EQ(g_CommandLine.vertexBufferMethod, 2);
    EXPECT_TRUE(g_CommandLine.noBuffer);
    // The new parse must replace the 2 taken from the ini above; "-multivb" selects 1, and neither
    // ini read below changes it.
    ASSERT_TRUE(CommandLine_Parse("-multivb", game));
    Options_ReadIni(IniFile::FromText("[Windows]\nVertexBufferMethod=0\n"));
    EXPECT_EQ(g_CommandLine.vertexBufferMethod, 1);
    Options_ReadIni(IniFile::FromText("[Windows]\nVertexBufferMethod=9\n"));
    EXPECT_EQ(g_CommandLine.vertexBufferMethod, 1);
}

TEST(CommandLine, FromArgvQuotesArgumentsWithBlanks) {
    // The empty last argument has to come out as a pair of quotes, or it would vanish when the
    // joined line is split again.
    char a0[] = "/bin/prog", a1[] = "-game", a2[] = "/tmp/a b/data.win", a3[] = "";
    char* argv[] = {a0, a1, a2, a3};
    std::string line = CommandLine_FromArgv(4, argv);
    EXPECT_EQ(line, "/bin/prog -game \"/tmp/a b/data.win\" \"\"");
    std::string game;
    ASSERT_TRUE(CommandLine_Parse(line.c_str(), game));
    EXPECT_EQ(game, "/tmp/a b/data.win");
}

} // namespace
