// UTF-8 routines: decoding by lead byte, encoding ranges, counting,
// comparison and search by code point, the last-of-two search, and texts
// cut short in the middle of a sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/Function/Function_Unicode.h"

TEST(UTF8, LengthAndDecode) {
    EXPECT_EQ(UTF8_Length("h\xC3\xA9llo"), 5);
    EXPECT_EQ(UTF8_Length(""), 0);
    EXPECT_EQ(UTF8_Length("\xF0\x9F\x98\x80"), 1);

    // The array has three bytes with its terminator, which is what makes the second decode below
    // valid.
    const char buffer[] = "\xC3\xA9";
    const char* p = buffer;
    EXPECT_EQ(UTF8_Decode(&p), 0xE9u);
    EXPECT_EQ(p, buffer + 2);
    // Decoding the terminator returns 0 but still steps over it, leaving the pointer past the end
    // of the text. A loop must therefore test for zero before it decodes, not after.
    EXPECT_EQ(UTF8_Decode(&p), 0u);
    EXPECT_EQ(p, buffer + 3);
}

// The values sit on both sides of each change in length, such as 0x7F with one byte and 0x80 with
// two. Each is encoded, measured and decoded back to itself.
TEST(UTF8, EncodeRanges) {
    struct {
        uint32_t c;
        int bytes;
    } cases[] = {{0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4}};
    for (const auto& c : cases) {
        char out[8] = {};
        char* w = out;
        UTF8_Encode(&w, c.c);
        EXPECT_EQ(w - out, c.bytes) << c.c;
        EXPECT_EQ(UTF8_EncodedSize(c.c), c.bytes);
        const char* r = out;
        EXPECT_EQ(UTF8_Decode(&r), c.c);
    }
}

TEST(UTF8, TruncatedSequencesStopAtTheTerminator) {
    // Lead bytes of 2-, 3- and 4-byte forms with too few bytes after them.
    const char* cut[] = {"a\xC3", "a\xE2\x82", "a\xF0\x9F\x98", "\xF0", "\xFF"};
    for (const char* text : cut) {
        SCOPED_TRACE(std::strlen(text));
        // A cut sequence counts as one character, and so does 0xFF, which cannot start a sequence:
        // the texts with a leading "a" have 2, the others 1.
        EXPECT_EQ(UTF8_Length(text), text[0] == 'a' ? 2 : 1);
        const char* p = text;
        while (*p != 0)
            UTF8_Decode(&p);
        EXPECT_EQ(p, text + std::strlen(text));
        EXPECT_EQ(UTF8_CompareN(text, text, 10), 0);
        EXPECT_EQ(UTF8_Find("x", text), -1);
        // An index past the last character gives the offset of the terminator.
        EXPECT_EQ(UTF8_ByteOffset(text, 5), static_cast<int32_t>(std::strlen(text)));
    }
}

// The count is a limit in code points, and comparison also ends at the terminator, so a limit of
// 10 is fine for "ab" and a limit of 0 makes any two texts equal.
TEST(UTF8, Compare) {
    EXPECT_EQ(UTF8_CompareN("abc", "abd", 2), 0);
    EXPECT_LT(UTF8_CompareN("abc", "abd", 3), 0);
    EXPECT_LT(UTF8_CompareN("ab", "abc", 3), 0);
    EXPECT_EQ(UTF8_CompareN("ab", "ab", 10), 0);
    EXPECT_EQ(UTF8_CompareN("x", "y", 0), 0);
    EXPECT_GT(UTF8_CompareN("\xC3\xA9", "e", 1), 0);
    EXPECT_EQ(UTF8_CompareNoCase("ABC", "abc"), 0);
    // Letters are matched without case, but the difference returned is between the characters as
    // written: 100 - 67 = 33, not 1.
    EXPECT_EQ(UTF8_CompareNoCase("abd", "ABC"), 'd' - 'C');
    EXPECT_LT(UTF8_CompareNoCase("ab", "abc"), 0);
    // Only ASCII letters fold.
    EXPECT_NE(UTF8_CompareNoCase("\xC3\x89", "\xC3\xA9"), 0);
}

// UTF8_Find returns a code point index from 0, unlike string_pos, and -1 for an empty or null
// needle. UTF8_FindSubstring returns a pointer into the searched text instead, and an empty needle
// matches at its start.
TEST(UTF8, Search) {
    EXPECT_EQ(UTF8_Find("\xC3\xA9", "a\xC3\xA9"
                                    "b"),
              1);
    EXPECT_EQ(UTF8_Find("", "abc"), -1);
    EXPECT_EQ(UTF8_Find("x", ""), -1);
    EXPECT_EQ(UTF8_Find(nullptr, "abc"), -1);
    const char* hay = "xxab";
    EXPECT_EQ(UTF8_FindSubstring(hay, "ab"), hay + 2);
    EXPECT_EQ(UTF8_FindSubstring(hay, ""), hay);
    EXPECT_EQ(UTF8_FindSubstring("", "a"), nullptr);
    EXPECT_EQ(UTF8_FindSubstring(hay, "abc"), nullptr);

    const char* dots = "a.b.c";
    EXPECT_EQ(UTF8_FindLast(dots, '.', '.'), dots + 3);
    EXPECT_EQ(UTF8_FindLast("abc", '/', '\\'), nullptr);
    const char* path = "dir\\sub/file";
    // The later of the two separators wins, whichever it is: the backslash is at 3, the slash at
    // 7.
    EXPECT_EQ(UTF8_FindLast(path, '/', '\\'), path + 7);
    EXPECT_EQ(UTF8_FindLast("\xC3\x80n", '.', '.'), nullptr);
    const char* t = "ab";
    // The terminator takes part in the search, so looking for zero finds the end of the text.
    EXPECT_EQ(UTF8_FindLast(t, '\0', '\0'), t + 2);
    // A byte of 0x80 or above never matches, even where a code point equals it.
    EXPECT_EQ(UTF8_FindLast("\xC3\xA9", '\xE9', '\xE9'), nullptr);
}

// Reserve asks for room beyond the current length. Both capacities fit one and a half times the
// total needed: (0 + 2) * 3 / 2 = 3 and (1 + 5) * 3 / 2 = 9. Text already written survives the
// growth.
TEST(UTF8, TextBuilderGrowth) {
    TextBuilder b;
    b.Reserve(2);
    EXPECT_EQ(b.capacity, 3);
    b.text[0] = 'x';
    b.length = 1;
    b.Reserve(5);
    EXPECT_EQ(b.capacity, 9);
    EXPECT_EQ(b.text[0], 'x');
    b.Free();
}

// Code points without a case pair, such as digits, emoji and ideographs, map to themselves and are
// not upper case.
TEST(UnicodeCase, ClassesAndMappings) {
    EXPECT_TRUE(Unicode_IsUpper(0xC0));
    EXPECT_FALSE(Unicode_IsUpper(0xE0));
    EXPECT_TRUE(Unicode_IsLower(0xE0));
    EXPECT_EQ(Unicode_ToLower(0xC9), 0xE9u);
    EXPECT_EQ(Unicode_ToUpper(0x3C9), 0x3A9u); // omega
    EXPECT_EQ(Unicode_ToLower('5'), static_cast<uint32_t>('5'));
    EXPECT_EQ(Unicode_ToLower(0x10400), 0x10428u); // Deseret: the tables go past U+FFFF
    EXPECT_EQ(Unicode_ToUpper(0x1F600), 0x1F600u);
    EXPECT_FALSE(Unicode_IsUpper(0x4E00));
    // The tables are sorted, so look-ups by halves find every entry.
    for (int32_t i = 1; i < g_unicodeToLowerCount; ++i)
        EXPECT_LT(g_unicodeToLower[i - 1].from, g_unicodeToLower[i].from);
    // Every entry is looked up through the function, so a misplaced or duplicate one with another
    // target would show.
    for (int32_t i = 0; i < g_unicodeToUpperCount; ++i)
        EXPECT_EQ(Unicode_ToUpper(g_unicodeToUpper[i].from), g_unicodeToUpper[i].to);
}
