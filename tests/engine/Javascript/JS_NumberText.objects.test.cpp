// Number text: the ECMAScript layout of shortest and n-digit forms, radix
// digits with the fraction cut-off, digit values, the white-space table, and
// a randomised round trip of printed doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/Javascript/JS_NumberText.h"

namespace {

// Checks number-to-text conversion at the level of its C functions, with no game or object runtime
// loaded. Decimal text goes through a helper that passes the buffer's true size and turns a null
// answer into "<null>", so a failed conversion shows up as a text mismatch; a digit count of 0
// asks for the shortest form. Radix text is put together from separate whole and fraction digits.
// The remaining tests call the functions directly to probe buffer bounds, digit and white-space
// classes, and exact round trips.
std::string Print(double x, int digits = 0) {
    char buffer[kNumberTextBufferSize];
    return NumberText_Format(buffer, x, digits, sizeof buffer) != nullptr ? buffer : "<null>";
}

// Number.prototype.toString's assembly of a radix text.
std::string Radix(double x, int radix) {
    char buffer[kRadixTextBufferSize] = {};
    // The sign is written first and then removed, so the digit functions get only magnitudes. For
    // -10.25 in radix 2, "-" is followed by "1010" for 10, a point, and "01" for 0.25.
    std::string text = x < 0 ? "-" : "";
    x = std::fabs(x);
    double whole = 0;
    const double fraction = std::modf(x, &whole);
    char digits[kRadixIntegerDigitsMax + 1];
    NumberText_IntegerDigits(whole, digits, radix);
    text += digits;
    // A whole number gets no point: 255 in radix 16 is just "ff".
    if (fraction != 0) {
        NumberText_FractionDigits(fraction, buffer, radix);
        text += ".";
        text += buffer;
    }
    return text;
}

TEST(NumberText, LayoutOfShortestForms) {
    // The number of zeros to be filled in decides the large forms: 1e21 would need 21 and takes an
    // exponent, while 1.23e22 needs 20 and is written out. On the small side 0.000001 is written
    // out and 1e-7 is not.
    const struct {
        double value;
        const char* text;
    } kCases[] = {
        {1e21, "1e+21"},
        {1.23e22, "12300000000000000000000"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {123.456, "123.456"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1.5e-10, "1.5e-10"},
        {-0.0, "-0"},
        {0.0, "0"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {NAN, "NaN"},
        {-INFINITY, "-Infinity"},
        {INFINITY, "Infinity"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Print(c.value), c.text) << c.text;
}

TEST(NumberText, NDigitFormsAreCorrectlyRounded) {
    // Places between the kept digits and the point are filled with zeros.
    EXPECT_EQ(Print(123456, 3), "123000");
    EXPECT_EQ(Print(2.6, 1), "3");
    EXPECT_EQ(Print(0.126, 2), "0.13");
    // Rounding carries through all three digits, and the text ends without a point or trailing
    // zeros.
    EXPECT_EQ(Print(99.96, 3), "100");
    EXPECT_EQ(Print(1.0 / 3, 5), "0.33333");
    EXPECT_EQ(Print(1e21, 2), "1e+21");
}

TEST(NumberText, TooSmallBuffersGiveNull) {
    char buffer[32];
    EXPECT_EQ(NumberText_Format(buffer, 1.5, 0, 9), nullptr);
    EXPECT_EQ(NumberText_Format(buffer, 1.5, 25, 32), nullptr); // needs digit count + 10
    // Twelve bytes meet the count + 10 bound, but the text has 23 characters, so the refusal comes
    // from its real length.
    EXPECT_EQ(NumberText_Format(buffer, 1.7976931348623157e308, 0, 12), nullptr);
    // A count below 0 is the shortest form, and the bound is that count + 10;
    // infinity and NaN need 10 bytes whatever the count.
    ASSERT_NE(NumberText_Format(buffer, 1.5, -2, 8), nullptr);
    EXPECT_STREQ(buffer, "1.5");
    EXPECT_EQ(NumberText_Format(buffer, 1.5, -2, 7), nullptr);
    EXPECT_EQ(NumberText_Format(buffer, NAN, -5, 9), nullptr);
    const char digits[] = "123";
    // With the point after place 10 the text would be "1230000000", whose ten characters leave no
    // room for the terminator.
    EXPECT_EQ(NumberText_Layout(buffer, digits, digits + 3, 10, false, 10), nullptr);
    // "1.23" with its terminator would fit in 8 bytes, so the required size is more than the
    // finished text's length.
    EXPECT_EQ(NumberText_Layout(buffer, digits, digits + 3, 1, false, 8), nullptr);
    // The flag adds the minus sign, and the returned pointer stands on the terminator, where a
    // caller can append.
    char* end = NumberText_Layout(buffer, digits, digits + 3, 1, true, 32);
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(buffer, "-1.23");
    EXPECT_EQ(*end, '\0');
}

TEST(NumberText, RadixDigits) {
    EXPECT_EQ(Radix(0.5, 2), "0.1");
    EXPECT_EQ(Radix(255, 16), "ff");
    EXPECT_EQ(Radix(0, 7), "0");
    EXPECT_EQ(Radix(-10.25, 2), "-1010.01");
    EXPECT_EQ(Radix(35, 36), "z");
    // The largest double in radix 2: 1,024 digits, all inside the buffer.
    EXPECT_EQ(Radix(1.7976931348623157e308, 2), std::string(53, '1') + std::string(971, '0'));
    // A fraction that never ends in radix 3 stops at the fixed count.
    char digits[kRadixFractionDigitsMax + 1];
    NumberText_FractionDigits(0.1, digits, 3);
    EXPECT_EQ(std::strlen(digits), static_cast<size_t>(kRadixFractionDigitsMax));
    // A zero fraction gives an empty text, not "0".
    NumberText_FractionDigits(0, digits, 10);
    EXPECT_STREQ(digits, "");
    // The smallest denormal ends within the count in radix 2.
    NumberText_FractionDigits(5e-324, digits, 2);
    // 5e-324 is 2 to the power -1074, so its single 1 is the 1074th binary place.
    EXPECT_EQ(std::strlen(digits), 1074u);
}

TEST(NumberText, DigitValues) {
    EXPECT_EQ(NumberText_DigitValue('F', 16), 15);
    EXPECT_EQ(NumberText_DigitValue('f', 16), 15);
    // The letter g stands for 16, and a digit must be below its radix; letter case makes no
    // difference.
    EXPECT_EQ(NumberText_DigitValue('g', 16), -1);
    EXPECT_EQ(NumberText_DigitValue('z', 36), 35);
    EXPECT_EQ(NumberText_DigitValue('2', 2), -1);
    EXPECT_TRUE(NumberText_IsDigit('9', 10));
    EXPECT_FALSE(NumberText_IsDigit(' ', 36));
}

TEST(NumberText, WhiteSpaceByCategory) {
    // The class is wider than blanks: a combining mark (0x0903), a surrogate (0xD800) and
    // private-use characters count, while the controls 0x1F and 0x85 do not. 0x110000 is one past
    // the last code point.
    const struct {
        uint32_t c;
        bool space;
    } kCases[] = {
        {0x20, true},     {0x09, true},  {0x0B, true},    {0xA0, true},     {0x2028, true},
        {0x2029, true},   {0x3000, true}, {0x0903, true},  {0x200B, true},   {0xFEFF, true},
        {0xE000, true},   {0xD800, true}, {0x10FFFD, true}, {0x0085, false},  {0x001F, false},
        {0x41, false},    {0x4E00, false}, {0x110000, false}, {0xA1, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(NumberText_IsWhiteSpace(c.c), c.space) << std::hex << c.c;
}

TEST(NumberText, SpecialAndSign) {
    EXPECT_TRUE(Dtoa_IsSpecial(NAN));
    EXPECT_TRUE(Dtoa_IsSpecial(-INFINITY));
    EXPECT_FALSE(Dtoa_IsSpecial(1.7976931348623157e308));
    // The two zeros compare equal, so only the sign bit separates them.
    EXPECT_TRUE(Number_SignBitClear(0.0));
    EXPECT_FALSE(Number_SignBitClear(-0.0));
}

// Every finite double printed in its shortest form reads back to the same
// bits.
TEST(NumberText, RandomDoublesRoundTrip) {
    std::mt19937_64 random(20261217);
    char buffer[kNumberTextBufferSize];
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        // Random bits can form NaN or an infinity, about one pattern in 2048, and these have no
        // digits to read back.
        if (Dtoa_IsSpecial(x)) continue;
        ASSERT_NE(NumberText_Format(buffer, x, 0, sizeof buffer), nullptr);
        const double back = std::strtod(buffer, nullptr);
        uint64_t backBits = 0;
        std::memcpy(&backBits, &back, sizeof back);
        // Bits are compared rather than values, so a lost sign on zero would count as a failure.
        ASSERT_EQ(backBits, bits) << buffer;
        ++checked;
    }
    // Guards against a loop that passes because it skipped nearly everything.
    EXPECT_GT(checked, 190000);
}

} // namespace
