// How the dialogs lay out their texts: line feeds, breaks at spaces within
// the width, words wider than the width broken between characters, and the
// same rules in the dialogs' own font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace {

using Lines = std::vector<std::string>;

// Every character 10 pixels wide.
Lines Wrap(const std::string& text, int width) {
    return HostDialog_WrapText(text, width, [](uint32_t) { return 10; });
}

} // namespace

TEST(DialogText, LinesBreakAtSpacesWithinTheWidth) {
    struct Case {
        std::string text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"abc def ghi", 70, {"abc def", "ghi"}},
        {"abc def ghi", 69, {"abc", "def", "ghi"}},
        {"abc def ghi", 200, {"abc def ghi"}},
        // The spaces at a break are dropped; leading spaces stay.
        {"abc    def", 50, {"abc", "def"}},
        {"  abc def", 50, {"  abc", "def"}},
        // Line feeds always break; an empty piece is an empty line.
        {"ab\n\ncd ef", 50, {"ab", "", "cd ef"}},
        {"ab\n", 50, {"ab", ""}},
        {"", 50, {""}},
        // A word wider than the width is broken where it stops fitting.
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij cd", 40, {"ab", "abcd", "efgh", "ij", "cd"}},
        // Nor inside a run of dots: a cut name's "..." stays whole.
        {"abcdefgh... (9)", 50, {"abcde", "fgh", "...", "(9)"}},
        {"abcdefg...", 40, {"abcd", "efg", "..."}},
        // Dots alone wider than the width are still broken.
        {".....", 30, {"...", ".."}},
        // No character fits: one per line, never none.
        {"ab c", 5, {"a", "b", "c"}},
        // A character of several bytes is not split.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 20, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << testing::PrintToString(c.text) << " in " << c.width;
}

TEST(DialogText, TheDialogFontKeepsEveryLineWithinTheWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog near the riverbank while "
                             "Incomprehensibilities keep piling up in the margin\nSecond paragraph";
    const int width = 160;
    const Lines lines = HostDialog_LayOutText(text, width);
    ASSERT_GE(lines.size(), 4u);
    std::string words;
    for (const std::string& line : lines) {
        EXPECT_LE(HostDialog_TextWidth(line), width) << line;
        EXPECT_FALSE(line.empty());
        words += (words.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(lines.back(), "Second paragraph");
    // Nothing is lost but the spaces at the breaks and the line feed.
    std::string expected = text;
    expected[expected.find('\n')] = ' ';
    EXPECT_EQ(words, expected);
    // The same text is one line in a width that holds it.
    EXPECT_EQ(HostDialog_LayOutText("short text", 400), Lines{"short text"});
}
