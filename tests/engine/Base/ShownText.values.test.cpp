// Text read from a file as messages show it: control bytes and bytes that
// are no UTF-8 escaped, valid characters kept, long names cut.
#include <gtest/gtest.h>

#include "engine/Base/ShownText.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(ShownText, NamesHoldNoControlBytesAndNoLongRuns) {
    const std::string longShown = Repeat("a", 100) + Repeat("... (3060 bytes)", 1);
    const std::string wideShown = Repeat("\xc3\xa9", 100) + Repeat("... (202 bytes)", 1);
    const struct {
        std::string name, shown;
    } cases[] = {
        {"spr_player", "spr_player"},
        {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},     // a terminal's colour codes
        {"two\nlines\r\ttab", "two\\x0Alines\\x0D\\x09tab"}, // no line of its own in a name
        {"\x7f", "\\x7F"},
        {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},                  // a C1 control, however it is encoded
        {"\xff\xfe", "\\xFF\\xFE"},                         // no UTF-8
        {"\xe3\x81", "\\xE3\\x81"},                         // a character cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                         // an overlong form
        {"\xe6\x95\xb5\xe3\x81\xae\xe5\xbc\xbe", "\xe6\x95\xb5\xe3\x81\xae\xe5\xbc\xbe"}, // kept whole
        {std::string(100, 'a'), std::string(100, 'a')},
        {std::string(3060, 'a'), longShown},
        // Characters are counted, not bytes: 101 of them, two bytes each.
        {Repeat("\xc3\xa9", 101), wideShown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
    EXPECT_EQ(ShownName(static_cast<const char*>(nullptr)), "");
}

TEST(ShownText, AMessageKeepsItsLinesAndItsLength) {
    const std::string filler(500, 'x');
    EXPECT_EQ(ShownText("first\nsecond \x1b[2J\n" + filler), "first\nsecond \\x1B[2J\n" + filler);
}

} // namespace
