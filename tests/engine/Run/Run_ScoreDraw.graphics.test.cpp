// draw_highscore through a sprite font whose every glyph draw is logged:
// each place's name at the left edge and its score ending at the right
// edge, place after place, a tenth of the height apart.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Run/Run_Score.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

namespace {

using valuetest::Real;
using valuetest::Str;

// Glyph i of the font is kGlyphs[i]; every glyph is 5 pixels wide.
const char* const kGlyphs = "0123456789<>bdnoyAB";

struct HighscoreDrawing : texttest::TextFrame {
    void SetUp() override {
        TextFrame::SetUp();
        if (Builtin_FindByName("draw_highscore") < 0) HighScore_RegisterBuiltins();
        Highscore_Reset();
        texttest::StandInSprite s;
        s.width = 5;
        s.height = 10;
        s.extents.assign(std::string(kGlyphs).size(), {0, 5});
        texttest::InstallSprites({s});
        Text_SetFont(Font_AddSpriteExt(0, kGlyphs, false, 0));
    }
    void TearDown() override {
        Highscore_Reset();
        TextFrame::TearDown();
    }
    // The logged glyph draws joined into runs of text: glyphs on one line,
    // each 5 pixels after the one before, make one "text at x,y".
    static std::vector<std::string> Runs() {
        std::vector<std::string> runs;
        std::string text;
        int startX = 0, lastX = 0, lastY = 0;
        auto flush = [&] {
            if (!text.empty())
                runs.push_back(text + " at " + std::to_string(startX) + "," + std::to_string(lastY));
            text.clear();
        };
        for (const std::string& draw : texttest::Draws()) {
            int frame = 0, x = 0, y = 0;
            if (std::sscanf(draw.c_str(), "frame %d at %d,%d", &frame, &x, &y) != 3) {
                ADD_FAILURE() << draw;
                continue;
            }
            if (text.empty() || y != lastY || x != lastX + 5) {
                flush();
                startX = x;
            }
            text += kGlyphs[frame];
            lastX = x;
            lastY = y;
        }
        flush();
        return runs;
    }
};

} // namespace

TEST_F(HighscoreDrawing, NamesAtTheLeftScoresEndingAtTheRightPlaceByPlace) {
    graphicstest::Call("highscore_add", {Str("B"), Real(20)});
    graphicstest::Call("highscore_add", {Str("AB"), Real(300)});
    // 105 pixels for ten places: 10 apart (integer division).
    graphicstest::Call("draw_highscore", {Real(10), Real(20), Real(200), Real(125)});
    std::vector<std::string> expected = {"AB at 10,20", "300 at 185,20", "B at 10,30", "20 at 190,30"};
    for (int y = 40; y <= 110; y += 10) {
        expected.push_back("<nobody> at 10," + std::to_string(y));
        expected.push_back("0 at 195," + std::to_string(y));
    }
    EXPECT_EQ(Runs(), expected);
}

// Corners a script put past the range of pixels, or NaN, are held inside it
// for the step between the places: NaN as 0 (the ten places 2 pixels apart,
// up from 20 to 2), and a table 6e9 pixels high steps a whole 2^32 / 10
// without overflow.
TEST_F(HighscoreDrawing, CornersPastTheRangeOfPixelsStepWholePlaces) {
    graphicstest::Call("draw_highscore", {Real(10), Real(20), Real(200), Real(std::nan(""))});
    const std::vector<std::string> runs = Runs();
    ASSERT_EQ(runs.size(), 20u);
    EXPECT_EQ(runs[0], "<nobody> at 10,20");
    EXPECT_EQ(runs[18], "<nobody> at 10,2");
    graphicstest::Call("draw_highscore", {Real(10), Real(-3e9), Real(200), Real(3e9)});
    EXPECT_FALSE(Runs().empty());
}
