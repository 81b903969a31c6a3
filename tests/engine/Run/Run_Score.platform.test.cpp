// The high-score table: ordering of additions, the places outside the
// table, the stored file's record layout, and reading damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Run/Run_Score.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

namespace {

class Highscores : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("highscore_add") < 0) HighScore_RegisterBuiltins();
        Highscore_Reset();
    }
    void TearDown() override {
        Highscore_Reset();
        FilePlaces::TearDown();
    }
    static std::vector<int32_t> Scores() {
        std::vector<int32_t> s;
        for (int i = 1; i <= kHighscorePlaces; ++i)
            s.push_back(Highscore_Value(i));
        return s;
    }
};

std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

} // namespace

TEST_F(Highscores, AdditionsKeepTheTableOrderedAndTiesGoAfter) {
    EXPECT_FALSE(Highscore_Changed());
    builtintest::Call("highscore_add", {Str("ann"), Real(100)});
    builtintest::Call("highscore_add", {Str("bob"), Real(300)});
    builtintest::Call("highscore_add", {Real(7), Real(200)});
    EXPECT_TRUE(Highscore_Changed());
    EXPECT_EQ(Scores(), (std::vector<int32_t>{300, 200, 100, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CallText("highscore_name", {Real(1)}), "bob");
    EXPECT_EQ(CallText("highscore_name", {Real(2)}), "7");
    EXPECT_EQ(CallText("highscore_name", {Real(4)}), "<nobody>");
    // A score equal to place 3 lands at place 4.
    builtintest::Call("highscore_add", {Str("tie"), Real(100)});
    EXPECT_EQ(CallText("highscore_name", {Real(3)}), "ann");
    EXPECT_EQ(CallText("highscore_name", {Real(4)}), "tie");
    // Outside the table: 0 and the empty name.
    for (double place : {0.0, 11.0, -1.0, 1e9}) {
        EXPECT_EQ(CallReal("highscore_value", {Real(place)}), 0) << place;
        EXPECT_EQ(CallText("highscore_name", {Real(place)}), "") << place;
    }
}

TEST_F(Highscores, ZeroOnAClearedTableAddsNothingAndClearingDoesNotMarkChanged) {
    builtintest::Call("highscore_set_strings", {Str("Best"), Str("-"), Str("esc")});
    builtintest::Call("highscore_clear", {});
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(CallText("highscore_name", {Real(10)}), "-");
    builtintest::Call("highscore_add", {Str("z"), Real(0)});
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(CallText("highscore_name", {Real(1)}), "-");
    // Eleven additions: the lowest falls off the end.
    for (int i = 1; i <= 11; ++i)
        Highscore_Add("p", i);
    EXPECT_EQ(Highscore_Value(1), 11);
    EXPECT_EQ(Highscore_Value(10), 2);
}

TEST_F(Highscores, TheFileRoundTripsWithPaddedRecords) {
    Highscore_Add("abcde", 42);
    Highscore_Add("", 5);
    const std::string bytes = Highscore_Serialise();
    // Place 1: 4 length bytes, 5 name bytes and three 0xF0, then the score.
    ASSERT_GE(bytes.size(), 8u + 16u);
    EXPECT_EQ(bytes.substr(0, 4), "HISC");
    EXPECT_EQ(bytes.substr(4, 4), U32(static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(bytes.substr(8, 16), U32(5) + "abcde" + "\xF0\xF0\xF0" + U32(42));
    EXPECT_EQ(bytes.substr(24, 8), U32(0) + U32(5));
    EXPECT_EQ(bytes.substr(32, 16), U32(8) + "<nobody>" + U32(0));

    const std::string path = Save("hiscore.dat");
    ASSERT_TRUE(Highscore_WriteFile(path.c_str()));
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(filestest::ReadAll(path), bytes);
    Highscore_Reset();
    Highscore_Add("other", 1);
    Highscore_ReadFile(path.c_str());
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(Highscore_Serialise(), bytes);
    EXPECT_EQ(Highscore_Name(1), "abcde");
    EXPECT_EQ(Highscore_Name(2), "");
    EXPECT_EQ(Highscore_Value(2), 5);
}

TEST_F(Highscores, DamagedFilesLeaveTheTableAsItWas) {
    Highscore_Add("keep", 9);
    const std::string before = Highscore_Serialise();
    std::string longer = before;
    longer.replace(4, 4, U32(static_cast<uint32_t>(before.size() + 1)));
    std::string foreign = before;
    foreign[0] = 'X';
    for (const std::string& bad : {longer, foreign, std::string("HISC"), std::string()}) {
        filestest::WriteAll(Save("hiscore.dat"), bad);
        Highscore_ReadFile(Save("hiscore.dat").c_str());
        EXPECT_EQ(Highscore_Serialise(), before);
    }
    // A missing file changes nothing either and clears the changed flag.
    Highscore_ReadFile(Save("missing.dat").c_str());
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(Highscore_Serialise(), before);
}

TEST_F(Highscores, ReadingStopsAtAnImpossibleNameOrTheDataEnd) {
    Highscore_Add("old", 5);
    Highscore_Add("old", 4);
    Highscore_Add("old", 3);
    // Place 1 is read; place 2's length is above 256 so it and the rest stay.
    std::string bad = "HISC" + U32(0) + U32(1) + "n\xF0\xF0\xF0" + U32(77) + U32(257) + U32(1);
    bad.replace(4, 4, U32(static_cast<uint32_t>(bad.size())));
    ASSERT_TRUE(Highscore_Parse(bad));
    EXPECT_EQ(Highscore_Name(1), "n");
    EXPECT_EQ(Highscore_Value(1), 77);
    EXPECT_EQ(Highscore_Value(2), 4);
    // The length field ends the data: place 1's name runs past it.
    std::string cut = "HISC" + U32(0) + U32(200) + "abc";
    cut.replace(4, 4, U32(static_cast<uint32_t>(cut.size())));
    ASSERT_TRUE(Highscore_Parse(cut));
    EXPECT_EQ(Highscore_Name(1), "n");
    // A stored length shorter than the records read stops there too.
    std::string shortLength = "HISC" + U32(12) + U32(0) + U32(99);
    ASSERT_TRUE(Highscore_Parse(shortLength));
    EXPECT_EQ(Highscore_Value(1), 77);
    // A nameless record (length 0) reads as the empty name.
    std::string nameless = "HISC" + U32(16) + U32(0) + U32(12);
    ASSERT_TRUE(Highscore_Parse(nameless));
    EXPECT_EQ(Highscore_Name(1), "");
    EXPECT_EQ(Highscore_Value(1), 12);
}

// A write that fails is told once, by the file layer; the table adds no
// line of its own and its changes are given up, as a write that worked
// leaves nothing more to write either.
TEST_F(Highscores, AFailedWriteIsToldByTheFileLayerAlone) {
    Highscore_Add("a", 1);
    filestest::WriteAll(Save("blocker"), "x");
    kktest::DebugConsoleCapture debug;
    kktest::ReleaseConsoleCapture release;
    EXPECT_FALSE(Highscore_WriteFile(Save("blocker/hiscore.dat").c_str()));
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(debug.text, "");
    EXPECT_EQ(release.text.rfind("The file '" + Save("blocker/hiscore.dat") + "' could not be written", 0), 0u)
        << release.text;
    EXPECT_EQ(release.text.find('\n'), release.text.size() - 1) << "one line";
    EXPECT_EQ(filestest::ReadAll(Save("blocker")), "x");
    // The save at the end writes a changed table into the save folder, and
    // nothing once it is written.
    Highscore_Add("b", 2);
    Highscore_Save();
    EXPECT_FALSE(Highscore_Changed());
    EXPECT_EQ(filestest::ReadAll(Save("hiscore.dat")), Highscore_Serialise());
}

TEST_F(Highscores, LookSettingsAreStored) {
    builtintest::Call("highscore_show_ext", {Real(0), Real(3), Real(0), Real(0xFF00), Real(0x00FF), Str("Sans"), Real(20)});
    builtintest::Call("highscore_set_font", {Real(5), Real(40), Real(0)});
    builtintest::Call("highscore_set_colors", {Real(1), Real(2), Real(3)});
    const HighscoreLook& look = Highscore_Look();
    EXPECT_EQ(look.background, 3);
    EXPECT_FALSE(look.border);
    EXPECT_EQ(look.fontName, "Sans");
    EXPECT_EQ(look.fontSize, 20);
    EXPECT_EQ(look.backColour, 1);
    EXPECT_EQ(look.newColour, 2);
    EXPECT_EQ(look.otherColour, 3);
    builtintest::Call("highscore_set_font", {Str("Mono"), Real(9), Real(1)});
    EXPECT_EQ(Highscore_Look().fontName, "Mono");
    EXPECT_EQ(Highscore_Look().fontSize, 9);
}
