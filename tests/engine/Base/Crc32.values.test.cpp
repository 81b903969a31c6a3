// CRC-32 without the final complement, against the published check values.
#include "engine/Base/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Crc32, MatchesTheCheckValueBeforeTheComplement) {
    Crc32_InitTable();
    // This is the bitwise complement of the usual check value 0xCBF43926; the next line applies
    // the ~ that callers must add themselves to get the standard CRC.
    EXPECT_EQ(Crc32_Buffer("123456789", 9), 0x340BC6D9u);
    EXPECT_EQ(~Crc32_Buffer("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(~Crc32_String("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(Crc32_String("123456789"), 0x340BC6D9u);
}

TEST(Crc32, EmptyAndMissingInputGiveTheStartValue) {
    // No byte is processed for a zero or negative length, so the all-ones start value comes back
    // as it is.
    EXPECT_EQ(Crc32_Buffer("x", 0), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_Buffer("x", -5), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_String(""), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_String(nullptr), 0xFFFFFFFFu);
}

TEST(Crc32, HighBytesIndexTheWholeTable) {
    const unsigned char bytes[] = {0x00, 0x80, 0xFF, 0x7F};
    // Worked out with the bit-by-bit definition of the reflected polynomial.
    uint32_t crc = 0xFFFFFFFFu;
    // Each byte goes into the low 8 bits, then eight right shifts follow, with the polynomial
    // mixed in whenever the bit shifted out is 1. No table is involved, so a wrong table entry
    // cannot hide in both results.
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    EXPECT_EQ(Crc32_Buffer(bytes, 4), crc);
}

} // namespace
