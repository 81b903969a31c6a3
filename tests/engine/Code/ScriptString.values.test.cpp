// The runtime's text routines, the scratch area of temporary texts and the
// hash of names.
#include "engine/Code/ScriptValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(VMString, CopyAndConcatHandleNullTexts) {
    EXPECT_EQ(VM_StringCopy(nullptr), nullptr);
    int32_t length = -1;
    // Length starts at -1, so the 0 below shows that the call writes it for a null text too.
    EXPECT_EQ(VM_StringCopyLength(nullptr, &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(VM_StringConcat(nullptr, nullptr), nullptr);

    const char* abc = "abc";
    char* copy = VM_StringConcat(nullptr, abc);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, abc);
    EXPECT_STREQ(copy, "abc");
    VM_MemFree(copy);
    copy = VM_StringConcat(abc, nullptr);
    EXPECT_STREQ(copy, "abc");
    VM_MemFree(copy);

    char* joined = VM_StringConcat("ab", "cde");
    EXPECT_STREQ(joined, "abcde");
    CString_Free(joined);
    // The accented letter takes two bytes in UTF-8, so the count is 1 + 2 + 3 = 6.
    char* sized = VM_StringCopyLength("h\xc3\xa9llo", &length);
    EXPECT_EQ(length, 6); // bytes, not characters
    CString_Free(sized);
}

TEST(VMString, BoundedLengthAndTheSharedEmptyText) {
    // No zero ends this array, so the limit alone has to stop the scan at 4; reading on would
    // leave the array.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(CString_BoundedLength(unterminated, 4), 4u);
    EXPECT_EQ(CString_BoundedLength("ab\0cd", 5), 2u);
    EXPECT_EQ(CString_BoundedLength("", 0), 0u);
    EXPECT_STREQ(CString_Empty(), "");
    EXPECT_EQ(CString_Empty(), CString_Empty());

    char* block = CString_Alloc(4);
    std::memcpy(block, "abc", 4);
    block = CString_Resize(block, 4000);
    EXPECT_STREQ(block, "abc");
    CString_Free(block);
    CString_Free(nullptr);
}

TEST(ScriptStringRecord, LengthConstructorLeavesRoomForTheTerminator) {
    auto* record = new ScriptString(5);
    EXPECT_EQ(record->length, 5);
    EXPECT_EQ(record->refCount, 1);
    // Six bytes go in, five digits and the zero, so a record of length 5 must hold length + 1
    // bytes.
    std::memcpy(record->text, "12345", 6);
    record->AddRef();
    // The count goes 1, 2, 1: this release must leave the text readable for the reference that
    // remains.
    record->ReleaseAndDelete(false);
    EXPECT_STREQ(record->text, "12345");
    record->ReleaseAndDelete(false); // the last reference frees it, flag or not
}

TEST(TempStrings, GrowsForOversizedRequestsAndResetsToBase) {
    TempStrings_Reset();
    char* first = TempStrings_Alloc(16);
    std::memset(first, 'a', 16);
    // Far more than 3/2 of anything the area held so far.
    char* big = TempStrings_Alloc(1 << 20);
    std::memset(big, 'b', 1 << 20); // the sanitizer build checks the whole span
    EXPECT_EQ(big[(1 << 20) - 1], 'b');
    char* next = TempStrings_Alloc(8);
    // Requests are laid end to end, so this one starts on the byte after the big block.
    EXPECT_EQ(next, big + (1 << 20));

    TempStrings_Reset();
    char* again = TempStrings_Alloc(4);
    // The first request took 16 bytes, so big started 16 past the base; the same sum holding now
    // shows that the reset kept the grown area.
    EXPECT_EQ(again + 16, big); // back at the base, no reallocation needed
    TempStrings_Reset();
}

TEST(StringHash, MurmurHash3X86With32BitResultAndSeedZero) {
    struct Case {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 0u},
        {"hello", 0x248bfa47u},
        {"The quick brown fox jumps over the lazy dog", 0x2e4ff723u},
    };
    // The hash takes four bytes at a time: "hello" is one block with 1 byte over, the sentence of
    // 43 bytes is ten blocks with 3 over.
    for (const Case& c : cases)
        EXPECT_EQ(String_Hash(c.text), c.hash) << c.text;
}

TEST(RealClassification, NaNAndInfinity) {
    EXPECT_TRUE(Real_IsNaN(std::nan("")));
    EXPECT_FALSE(Real_IsNaN(1e308));
    EXPECT_TRUE(Real_IsInfinite(-HUGE_VAL));
    EXPECT_FALSE(Real_IsInfinite(std::nan("")));
}
