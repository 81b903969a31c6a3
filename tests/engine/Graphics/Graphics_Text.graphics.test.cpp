// Text layout: line breaks (CR, LF and their pairs, the legacy "#"),
// wrapping by width, measures, alignment of the lines (logged through a
// sprite font over the stand-in store), the draw state built-ins, and the
// default font drawn as a golden picture.
#include "engine/Base/Console.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using texttest::TextFrame;
using valuetest::Real;
using valuetest::Str;

struct TextLayoutTest : TextFrame {
    // The lines as ASCII, split with the font in use (the default font:
    // every glyph 6 pixels wide, 10 high).
    static std::vector<std::string> Lines(const char* text, int32_t wrap = -1) {
        TStringList list;
        Text_SplitLines(text, wrap, list);
        std::vector<std::string> out;
        for (size_t i = 0; i < list.Count(); ++i) {
            std::string line;
            for (const uint32_t* p = list.Line(i); *p != 0; ++p)
                line += static_cast<char>(*p);
            out.push_back(line);
        }
        return out;
    }
};

using LineList = std::vector<std::string>;

TEST_F(TextLayoutTest, BreaksAtCRAndLFWithPairsCountingOnce) {
    struct Case {
        const char* text;
        LineList lines;
    };
    const Case cases[] = {
        {"A\r\nB", {"A", "B"}},          {"A\n\rB", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},      {"A\n\nB", {"A", "", "B"}},
        {"A\r\n\r\nB", {"A", "", "B"}}, {"A\n", {"A"}},
        {"\nA", {"", "A"}},              {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    struct Case {
        const char* text;
        int32_t wrap;
        LineList lines;
    };
    const Case cases[] = {
        // Seven glyphs fit exactly: the first two words and their space.
        {"abc def ghi", 42, {"abc def", "ghi"}},
        // A word wider than the width stands alone and overflows.
        {"abcdefghij", 30, {"abcdefghij"}},
        {"ab abcdefghij cd", 30, {"ab", "abcdefghij", "cd"}},
        // Not one character fits: nothing at all.
        {"A", 0, {}},
        // Under wrapping only LF breaks; CR is a character.
        {"ab\ncd", 100, {"ab", "cd"}},
        {"ab\rcd", 100, {"ab\rcd"}},
        // Spaces before a cut are left out of the line.
        {"abc   def", 30, {"abc", "  def"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << c.text << " at " << c.wrap;
}

TEST_F(TextLayoutTest, HashBreaksOnlyWithoutTheVersion2Runtime) {
    Console_SetVersion2Runtime(false);
    EXPECT_EQ(Lines("A#B"), (LineList{"A", "B"}));
    EXPECT_EQ(Lines("A\\#B"), (LineList{"A#B"}));
    Console_SetVersion2Runtime(true);
    EXPECT_EQ(Lines("A#B"), (LineList{"A#B"}));
}

TEST_F(TextLayoutTest, MeasuresUseTheFontHeightAndTheWidestLine) {
    EXPECT_EQ(graphicstest::CallReal("string_height", {Str("")}), 0.0);
    EXPECT_EQ(graphicstest::CallReal("string_height", {Str("A")}), 10.0);
    EXPECT_EQ(graphicstest::CallReal("string_height_ext", {Str("A\nB\nC"), Real(20), Real(-1)}), 50.0);
    EXPECT_EQ(graphicstest::CallReal("string_width", {Str("ab\nabcd\nabc")}), 24.0);
    EXPECT_EQ(graphicstest::CallReal("string_width_ext", {Str("abc def ghi"), Real(-1), Real(42)}), 42.0);
}

TEST_F(TextLayoutTest, DrawStateSettersStoreOnlyKnownValues) {
    graphicstest::Call("draw_set_halign", {Real(5)});
    EXPECT_EQ(graphicstest::CallReal("draw_get_halign", {}), 0.0);
    graphicstest::Call("draw_set_valign", {Real(2)});
    EXPECT_EQ(graphicstest::CallReal("draw_get_valign", {}), 2.0);
    graphicstest::Call("draw_set_font", {Real(3)}); // names no font
    EXPECT_EQ(graphicstest::CallReal("draw_get_font", {}), -1.0);
}

struct AlignedText : TextFrame {
    void SetUp() override {
        TextFrame::SetUp();
        texttest::StandInSprite s;
        s.width = 5;
        s.height = 15;
        s.extents = {{0, 5}, {0, 5}, {0, 5}};
        texttest::InstallSprites({s});
        font = Font_AddSpriteExt(0, "ABC", false, 0);
        Text_SetFont(font);
    }
    int32_t font = -1;
};

TEST_F(AlignedText, LinesArePlacedByTheAlignment) {
    // Middle: three lines of separation 15 start 22 above y.
    Text_SetVAlign(1);
    Text_SetHAlign(1);
    Text_Draw(100, 100, "A\nAB\nABC", 15, -1);
    EXPECT_EQ(texttest::Draws(), (std::vector<std::string>{
                                     "frame 0 at 98,78 scale 1,1 angle 0",  // width 5: -2
                                     "frame 0 at 95,93 scale 1,1 angle 0",  // width 10: -5
                                     "frame 1 at 100,93 scale 1,1 angle 0", //
                                     "frame 0 at 93,108 scale 1,1 angle 0", // width 15: -7
                                     "frame 1 at 98,108 scale 1,1 angle 0", //
                                     "frame 2 at 103,108 scale 1,1 angle 0",
                                 }));
    texttest::Draws().clear();
    // Bottom and right, default separation (the font's height, 15).
    Text_SetVAlign(2);
    Text_SetHAlign(2);
    Text_Draw(50, 50, "AB\nC", -1, -1);
    EXPECT_EQ(texttest::Draws(), (std::vector<std::string>{"frame 0 at 40,20 scale 1,1 angle 0",
                                                           "frame 1 at 45,20 scale 1,1 angle 0",
                                                           "frame 2 at 45,35 scale 1,1 angle 0"}));
    texttest::Draws().clear();
    // Turned a quarter left: lines step along x, glyphs along -y.
    Text_SetVAlign(0);
    Text_SetHAlign(0);
    Text_DrawTransformed(10, 10, "AB\nC", 15, -1, 1, 1, 90);
    ASSERT_EQ(texttest::Draws().size(), 3u);
    EXPECT_EQ(texttest::Draws()[0], "frame 0 at 10,10 scale 1,1 angle 90");
    EXPECT_EQ(texttest::Draws()[1], "frame 1 at 10,5 scale 1,1 angle 90");
    EXPECT_EQ(texttest::Draws()[2], "frame 2 at 25,10 scale 1,1 angle 90");
}

TEST_F(TextLayoutTest, TheDefaultFontDrawsLegibleText) {
    Clear(0);
    graphicstest::Call("draw_text", {Real(1), Real(1), Str("Hi")});
    EXPECT_EQ(Picture(0, 0, 13, 10), ".............\n"
                                     ".............\n"
                                     ".#...#...#...\n"
                                     ".#...#.......\n"
                                     ".#...#..##...\n"
                                     ".#####...#...\n"
                                     ".#...#...#...\n"
                                     ".#...#...#...\n"
                                     ".#...#..###..\n"
                                     ".............\n");
}

} // namespace
