// String built-ins: 1-based character positions and their clamping, byte
// access, search and overlapping counts, replacement, Unicode case mapping,
// filters, number formatting, "#" conversion and character codes.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/BuiltinTestSupport.h"

using namespace builtintest;
using valuetest::Real;
using valuetest::Str;

namespace {

// One row of a text table: the built-in's registered name, its arguments in call order, and the
// exact bytes it must return. The expected text is built from a literal, so it ends at the first
// zero byte and a row cannot expect one inside its result.
struct TextCase {
    const char* name;
    std::vector<ScriptValue> args;
    std::string expected;
};

// The expected value is a double, so character literals in the rows stand for their codes: 'a' is
// 97.
struct NumberCase {
    const char* name;
    std::vector<ScriptValue> args;
    double expected;
};

// Runs each row through the registry by name. The checks are EXPECTs, so a failing row does not
// hide the ones after it, and the trace tells apart the many rows that share a built-in.
void CheckTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.expected);
        EXPECT_EQ(CallText(c.name, c.args), c.expected);
    }
}

void CheckNumbers(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared exactly, without a tolerance, which suits results that are whole numbers:
        // counts, positions and codes.
        EXPECT_EQ(CallReal(c.name, c.args), c.expected);
    }
}

} // namespace

// Character routines count code points and byte routines count bytes: "h\xC3\xA9llo" has length 5
// but byte length 6, and its third byte is 0xA9, 169. Positions below 1 read the first element in
// both, but past the end string_ord_at gives -1 while string_byte_at falls back to the last byte.
// Matches may overlap when counted, so "aa" is found in "aaaa" at 1, 2 and 3. An empty needle is
// at position 0, yet is counted once for each of the three characters of "abc".
TEST(StringBuiltins, LengthsPositionsAndCounts) {
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // "\xA9" directly before a "b" would be read as one escape, 0xA9B.
    CheckNumbers({
        {"string_length", {Str("h\xC3\xA9llo")}, 5},
        {"string_byte_length", {Str("h\xC3\xA9llo")}, 6},
        {"string_length", {Real(123)}, 3},
        {"string_length", {Str("")}, 0},
        {"string_ord_at", {Str("abc"), Real(4)}, -1},
        {"string_ord_at", {Str("abc"), Real(0)}, 'a'},
        {"string_ord_at", {Str("a\xC3\xA9"), Real(2)}, 233},
        {"string_byte_at", {Str("abc"), Real(10)}, 'c'},
        {"string_byte_at", {Str("h\xC3\xA9llo"), Real(3)}, 169},
        {"string_byte_at", {Str("abc"), Real(-4)}, 'a'},
        {"string_byte_at", {Str(""), Real(1)}, 0},
        {"string_pos", {Str("b"), Str("abc")}, 2},
        {"string_pos", {Str(""), Str("abc")}, 0},
        {"string_pos",
         {Str("\xC3\xA9"), Str("a\xC3\xA9"
                               "b")},
         2},
        {"string_pos", {Str("x"), Str("abc")}, 0},
        {"string_count", {Str("aa"), Str("aaaa")}, 3},
        {"string_count", {Str("\xC3\xA9"), Str("\xC3\xA9\xC3\xA9")}, 2},
        {"string_count", {Str("x"), Str("")}, 0},
        {"string_count", {Str(""), Str("abc")}, 3},
        {"string_count", {Str("ab"), Str("xabyab")}, 2},
        {"ord", {Str("")}, 0},
        {"ord", {Str("\xC3\xA9")}, 233},
        {"ord", {Real(5)}, 53},
    });
}

// A start of 0 reads as 1 for string_char_at and string_copy, but string_delete leaves the text
// whole for 0 or for a start past the end. Counts that run over are cut at the end, so deleting
// 100 from position 4 of "hello" leaves "hel". string_insert puts the text before the given
// position and appends for anything past the end. string_set_byte_at keeps the low eight bits, so
// 322 writes 66, 'B', and a zero byte ends the text there.
TEST(StringBuiltins, CopyDeleteInsertAndAccess) {
    CheckTexts({
        {"string_char_at", {Str("abc"), Real(0)}, "a"},
        {"string_char_at", {Str("abc"), Real(1)}, "a"},
        {"string_char_at", {Str("abc"), Real(4)}, ""},
        {"string_char_at", {Str("a\xC3\xA9"), Real(2)}, "\xC3\xA9"},
        {"string_copy", {Str("hello"), Real(0), Real(2)}, "he"},
        {"string_copy", {Str("hello"), Real(2), Real(100)}, "ello"},
        {"string_copy", {Str("hello"), Real(2), Real(-1)}, ""},
        {"string_copy", {Str("hello"), Real(9), Real(2)}, ""},
        {"string_copy", {Real(12345), Real(2), Real(2)}, "23"},
        {"string_copy", {Str("\xC3\xA9t\xC3\xA9"), Real(2), Real(2)}, "t\xC3\xA9"},
        {"string_delete", {Str("hello"), Real(0), Real(1)}, "hello"},
        {"string_delete", {Str("hello"), Real(6), Real(1)}, "hello"},
        {"string_delete", {Str("hello"), Real(2), Real(2)}, "hlo"},
        {"string_delete", {Str("hello"), Real(4), Real(100)}, "hel"},
        {"string_delete", {Str("hello"), Real(2), Real(0)}, "hello"},
        {"string_delete",
         {Str("\xC3\xA9"
              "ab"),
          Real(1), Real(1)},
         "ab"},
        {"string_insert", {Str("X"), Str("abc"), Real(0)}, "Xabc"},
        {"string_insert", {Str("X"), Str("abc"), Real(2)}, "aXbc"},
        {"string_insert", {Str("X"), Str("abc"), Real(4)}, "abcX"},
        {"string_insert", {Str("X"), Str("abc"), Real(10)}, "abcX"},
        {"string_set_byte_at", {Str("abc"), Real(2), Real(65)}, "aAc"},
        {"string_set_byte_at", {Str("abc"), Real(2), Real(0)}, "a"},
        {"string_set_byte_at", {Str("abc"), Real(2), Real(256 + 66)}, "aBc"},
    });
}

// The two positions are the nearest invalid ones on either side of the range 1 to 3. Unlike
// reading with string_byte_at, writing does not clamp.
TEST(StringBuiltins, SetByteOutsideTheTextReports) {
    for (double index : {0.0, 4.0}) {
        Outcome o = CallCatching("string_set_byte_at", {Str("abc"), Real(index), Real(65)});
        EXPECT_EQ(o.error, "string_set_byte_at : index beyond end of string");
        // The result is set even though an error is raised: it holds the unchanged text.
        EXPECT_EQ(TextOf(o.result), "abc");
    }
}

// Replacement goes left to right and resumes after each match, so matches do not overlap as they
// do in string_count: in "aaa" the first two letters become "b" and the last "a" stays.
// string_replace changes the first match only. An empty needle changes nothing, and a repeat count
// of zero or less gives an empty text.
TEST(StringBuiltins, ReplaceAndRepeat) {
    CheckTexts({
        {"string_replace_all", {Str("aaa"), Str("aa"), Str("b")}, "ba"},
        {"string_replace_all", {Str("a.b.c"), Str("."), Str("--")}, "a--b--c"},
        {"string_replace_all", {Str("abc"), Str(""), Str("x")}, "abc"},
        {"string_replace_all", {Str(""), Str("a"), Str("x")}, ""},
        {"string_replace_all", {Str("\xC3\xA9x\xC3\xA9"), Str("\xC3\xA9"), Str("e")}, "exe"},
        {"string_replace", {Str("abab"), Str("b"), Str("xy")}, "axyab"},
        {"string_replace", {Str("abab"), Str("z"), Str("xy")}, "abab"},
        {"string_replace", {Str("abc"), Str(""), Str("x")}, "abc"},
        {"string_repeat", {Str("ab"), Real(3)}, "ababab"},
        {"string_repeat", {Str("ab"), Real(0)}, ""},
        {"string_repeat", {Str("ab"), Real(-2)}, ""},
    });
}

// The byte length can change with the case, as the Kelvin sign shows, so the size of the result
// cannot be taken from the size of the input. The built-ins leave code points above U+FFFF alone
// even though Unicode_ToLower itself maps 0x10400 to 0x10428.
TEST(StringBuiltins, CaseMappingUsesTheUnicodeTables) {
    CheckTexts({
        {"string_upper", {Str("abc")}, "ABC"},
        {"string_lower",
         {Str("\xC3\x80"
              "B")},
         "\xC3\xA0"
         "b"},                                                                           // ÀB -> àb
        {"string_lower", {Str("\xC3\x89T\xC3\x89")}, "\xC3\xA9t\xC3\xA9"},               // ÉTÉ -> été
        {"string_upper", {Str("\xCE\xB1\xCE\xB2\xCE\xB3")}, "\xCE\x91\xCE\x92\xCE\x93"}, // Greek
        {"string_lower", {Str("\xD0\x96")}, "\xD0\xB6"},                                 // Cyrillic Zhe
        {"string_upper", {Str("\xF0\x90\x90\xA8")}, "\xF0\x90\x90\xA8"}, // above U+FFFF: unchanged
        {"string_lower", {Str("\xF0\x90\x90\x80")}, "\xF0\x90\x90\x80"}, // Deseret capital, unchanged
        {"string_upper", {Str("\xC3\xBF")}, "\xC5\xB8"},                 // ÿ -> Ÿ, outside Latin-1
        {"string_lower", {Str("\xE2\x84\xAA")}, "k"}, // Kelvin sign: three bytes become one
        {"string_upper", {Str("1-x_")}, "1-X_"},
    });
}

TEST(StringBuiltins, CaseMappingLeavesTheProcessLocaleAlone) {
    // With a null locale setlocale only queries. The name is copied into a string because a later
    // setlocale call may overwrite the buffer it returns.
    std::string before = std::setlocale(LC_ALL, nullptr);
    CallText("string_upper", {Str("\xC3\xA9")});
    CallText("string_lower", {Str("\xC3\x89")});
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

// Only ASCII letters and digits pass: the two-byte \xC3\xA9 is dropped, and so is \xD9\xA3, an
// Arabic-Indic digit.
TEST(StringBuiltins, Filters) {
    CheckTexts({
        {"string_digits", {Str("a1b2")}, "12"},
        {"string_letters", {Str("\xC3\xA9-a")}, "a"},
        {"string_lettersdigits", {Str("a-1_B \xD9\xA3")}, "a1B"},
    });
}

// The width covers the places before the decimal point, and the point and decimals come on top:
// width 5 with 2 decimals gives 5 + 1 + 2 = 8 characters. A negative width or decimal count acts
// as 0, ties round to even (2.5 gives "2"), and a text argument comes back unformatted.
TEST(StringBuiltins, Format) {
    CheckTexts({
        {"string_format", {Real(3.14159), Real(5), Real(2)}, "    3.14"},
        {"string_format", {Real(7), Real(0), Real(0)}, "7"},
        {"string_format", {Real(-1.5), Real(-3), Real(-1)}, "-2"},
        {"string_format", {Real(2.5), Real(0), Real(0)}, "2"},
        {"string_format", {Str("as is"), Real(10), Real(3)}, "as is"},
    });
    // Wider than the old 256-byte buffer: printed whole.
    std::string wide = CallText("string_format", {Real(1), Real(300), Real(0)});
    // No decimals means no point either, so the total is exactly the width: 299 spaces and the
    // digit.
    EXPECT_EQ(wide.size(), 300u);
    EXPECT_EQ(wide.back(), '1');
    std::string huge = CallText("string_format", {Real(1e300), Real(0), Real(2)});
    // 1e300 has 301 digits before the point, then come the point and two decimals.
    EXPECT_EQ(huge.size(), 301u + 3u);
    // An absurd width is bounded instead of allocating gigabytes.
    std::string bounded = CallText("string_format", {Real(1), Real(2e9), Real(0)});
    // The width is capped at 1048576 characters.
    EXPECT_EQ(bounded.size(), size_t{1} << 20);
}

// A "#" becomes CR LF unless the character right before it is a backslash, and that backslash
// stays in the result. Backslashes do not cancel each other, so two of them before "#" still
// protect it, while one further back, as in a\b#, does not.
TEST(StringBuiltins, HashToNewline) {
    CheckTexts({
        {"string_hash_to_newline", {Str("a#b")}, "a\r\nb"},
        {"string_hash_to_newline", {Str("a\\#b")}, "a\\#b"},
        {"string_hash_to_newline", {Str("\\\\#")}, "\\\\#"},
        {"string_hash_to_newline", {Str("a\\b#")}, "a\\b\r\n"},
        {"string_hash_to_newline", {Str("")}, ""},
        {"string_hash_to_newline", {Real(12)}, "12"},
        {"string_hash_to_newline", {valuetest::Undefined()}, "undefined"},
    });
}

// chr encodes a code point as UTF-8, so 233 gives two bytes, while ansi_char writes one raw byte,
// 0xE9, which is not valid UTF-8 by itself. A code of 0 gives an empty text.
TEST(StringBuiltins, CharacterCodes) {
    CheckTexts({
        {"chr", {Real(65)}, "A"},
        {"chr", {Real(233)}, "\xC3\xA9"},
        {"chr", {Real(0x20AC)}, "\xE2\x82\xAC"},
        {"chr", {Real(0x1F600)}, "\xF0\x9F\x98\x80"},
        {"chr", {Real(-1)}, "\x7F"},
        {"chr", {Real(0)}, ""},
        {"ansi_char", {Real(65)}, "A"},
        {"ansi_char", {Real(233)}, "\xE9"},
        {"ansi_char", {Real(256)}, ""},
    });
}

TEST(StringBuiltins, NumbersArePrintedBeforeTheTextBuiltinsSeeThem) {
    // Both texts come from the scratch area; the first must survive the
    // printing of the second.
    EXPECT_EQ(CallReal("string_pos", {Real(23), Real(12345)}), 2.0);
    // Three printed numbers are in use at once here: "1212" with each "1" turned into "3".
    EXPECT_EQ(CallText("string_replace_all", {Real(1212), Real(1), Real(3)}), "3232");
}

// Argument numbers in the messages start at 1, and the first missing one is reported.
// string_length takes a number as text but refuses undefined, which string_hash_to_newline prints
// as "undefined".
TEST(StringBuiltins, MissingArgumentsReadAsUndefined) {
    Outcome o = CallCatching("string_copy", {Str("abc")});
    EXPECT_EQ(o.error, "string_copy argument 2 incorrect type (undefined) expecting a Number (KKGI32)");
    o = CallCatching("string_length", {});
    EXPECT_EQ(o.error, "string_length argument 1 incorrect type (undefined) expecting a String (KKGS)");
}
