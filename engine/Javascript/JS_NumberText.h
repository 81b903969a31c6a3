// Number text of the object runtime: the shortest (and n-digit) decimal form
// of a double laid out as ECMAScript prints numbers, digits in radix 2 to 36,
// and the character tests the number reader uses.
//
// What must stay true: every text written here reads back (strtod) as the
// double it came from when the shortest form was asked for; no routine
// writes past the buffer size it was given; the radix routines never write
// more than their fixed maxima (callers size their buffers by them).
#pragma once

#include <cstdint>

// Digit alphabets; a digit's value is its position.
extern const char kJSDigitsLower[];
extern const char kJSDigitsUpper[];

// The buffer F_JS_ToString prints a number into.
constexpr int kNumberTextBufferSize = 256;
// NumberText_IntegerDigits writes at most this many digits (plus the NUL):
// the largest double has 1,024 binary digits.
constexpr int kRadixIntegerDigitsMax = 1100;
// NumberText_FractionDigits stops after this many digits (plus the NUL). A
// double's fraction ends within 1,074 binary digits, so powers-of-two radices
// always finish before it; other radices may repeat for ever and are cut
// here. With a sign, at most 53 integer digits (a fraction exists only below
// 2^53) and the point, the text stays inside the 1,280-byte radix buffer.
constexpr int kRadixFractionDigitsMax = 1100;
// The buffer Number.prototype.toString assembles a radix text in.
constexpr int kRadixTextBufferSize = 1280;

// Prints value; digitCount <= 0 asks for the shortest round-trip digits, a
// positive count for that many correctly rounded significant digits. The
// end of the text (at its NUL), or null when the buffer is too small.
char* NumberText_Format(char* buffer, double value, int digitCount, int bufferSize);
// Lays out digits [digits, digitsEnd) with the decimal point after position
// p (may be negative or past the digits). Null when the buffer is too small.
char* NumberText_Layout(char* buffer, const char* digits, const char* digitsEnd, int p, bool negative,
                        int bufferSize);
// Digits of a non-negative integral value, most significant first, NUL
// ended; destination needs kRadixIntegerDigitsMax + 1 bytes.
void NumberText_IntegerDigits(double value, char* destination, int radix);
// Digits of 0 <= fraction < 1 after the point, NUL ended; destination needs
// kRadixFractionDigitsMax + 1 bytes.
void NumberText_FractionDigits(double fraction, char* destination, int radix);
int NumberText_DigitValue(int character, int radix);
bool NumberText_IsDigit(int character, int radix);
bool NumberText_IsWhiteSpace(uint32_t codePoint);
bool Dtoa_IsSpecial(double value);
bool Number_SignBitClear(double value);

// The generated table of white-space code points above U+00A0.
struct JS_CodePointRange {
    uint32_t first;
    uint32_t last;
};
extern const JS_CodePointRange g_jsWhiteSpaceRanges[];
extern const int32_t g_jsWhiteSpaceRangeCount;
