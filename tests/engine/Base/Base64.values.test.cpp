// Base64 against RFC 4648 vectors, the decoder's output bound and the
// length estimate.
#include "engine/Base/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The buffer takes its length from Base64_EncodedSize and starts full of '#', so the strlen check
// holds only if the text and its terminating NUL fill it exactly: "ab" needs 4 characters plus 1.
std::string Encode(const std::string& data) {
    std::vector<char> out(Base64_EncodedSize(data.size()), '#');
    Base64_Encode(data.data(), data.size(), out.data());
    EXPECT_EQ(std::strlen(out.data()) + 1, out.size()) << "output must fill exactly the advertised size";
    return out.data();
}

TEST(Base64, EncodesTheRfcVectors) {
    // Plain lengths of every remainder modulo 3 occur, which gives "==", "=" or no padding. The
    // last row has bytes above 0x7F: they split into the 6-bit values 63, 63, 59 and 61, so a
    // sign-extended char would show here.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
    };
    for (auto [plain, coded] : cases)
        EXPECT_EQ(Encode(plain), coded) << plain;
}

TEST(Base64, DecodesWhatItEncodes) {
    // Byte 0 is part of the data, so lengths come from size() and the comparison from memcmp. 256
    // is 85 groups of three plus one byte, so the padded tail is covered too.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::string text = Encode(all);
    std::vector<unsigned char> out(all.size());
    EXPECT_EQ(Base64_Decode(text.c_str(), out.data(), out.size(), false), all.size());
    EXPECT_EQ(std::memcmp(out.data(), all.data(), all.size()), 0);
    EXPECT_EQ(Base64_DecodedLength(text.c_str()), all.size());
}

TEST(Base64, DecodeRespectsTheBound) {
    struct Case {
        const char* text;
        // The limit handed to the decoder; the real buffer below has 8 bytes in every case.
        size_t size;
        bool terminate;
        const char* expected; // bytes written, then the rest of the buffer stays '#'
        // The expected return value, which leaves out the terminating NUL.
        size_t written;
    };
    // With terminate set, the NUL takes one byte of the limit: "YWJj" into 3 bytes gives "ab" and
    // a NUL and returns 2, into 1 byte just the NUL. A limit of 0 writes nothing at all.
    const Case cases[] = {
        {"YQ==", 8, false, "a#######", 1},
        {"YWJj", 4, true, "abc\0", 3},
        {"YWJj", 3, true, "ab\0", 2},
        {"YWJj", 2, false, "ab", 2},
        {"YWJj", 1, true, "\0", 0},
        {"YWJj", 0, true, "", 0},
        {"YWI", 4, true, "ab\0#", 2},   // a final group of 3 characters gives 2 bytes
        {"Y", 4, false, "####", 0},     // a lone character gives nothing
        {"YW*Jj", 4, false, "a###", 1}, // stops at the first character outside the alphabet
        {"YQ==YWJj", 8, false, "a#######", 1},
    };
    for (const Case& c : cases) {
        char out[8];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(Base64_Decode(c.text, out, c.size, c.terminate), c.written) << c.text << " " << c.size;
        size_t check = c.size < 8 ? c.size : 8;
        EXPECT_EQ(std::memcmp(out, c.expected, check), 0) << c.text << " " << c.size;
        for (size_t i = check; i < sizeof out; ++i)
            EXPECT_EQ(out[i], '#') << "wrote past the bound: " << c.text;
    }
}

TEST(Base64, DecodedLengthFollowsTheLastGroup) {
    // A final group counts by its characters, padded or not: "YQ" adds 1 byte, and the lone fifth
    // character of "YWJjY" adds none.
    const std::pair<const char*, size_t> cases[] = {
        {"", 0}, {"YWJj", 3}, {"YWI=", 2}, {"YWJjYQ==", 4}, {"YQ", 1}, {"YWJjY", 3}, {"Zm9vYmFy", 6},
    };
    for (auto [text, length] : cases)
        EXPECT_EQ(Base64_DecodedLength(text), length) << text;
}

} // namespace
