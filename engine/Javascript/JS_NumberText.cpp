// Number text of the object runtime. Decimal digits come from std::to_chars,
// which gives both forms the layout needs: the shortest digits that read
// back as the same double, and n correctly rounded significant digits. Its
// scientific form is taken apart into a digit string and a decimal point
// position, then laid out the ECMAScript way by NumberText_Layout.
#include "engine/Javascript/JS_NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

const char kJSDigitsLower[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const char kJSDigitsUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Appends text while it fits (one byte stays for the NUL).
struct Writer {
    char* at;
    char* end;
    bool Put(char c) {
        if (at + 1 >= end) return false;
        *at++ = c;
        return true;
    }
    bool Put(const char* text) {
        for (; *text != '\0'; ++text)
            if (!Put(*text)) return false;
        return true;
    }
    char* Finish() {
        *at = '\0';
        return at;
    }
};

constexpr int kMaxSignificantDigits = 780;

// Splits |value| (finite, not zero) into significant digits without
// trailing zeros and the decimal point position: value = 0.d1d2... * 10^p.
int DecimalDigits(double magnitude, int digitCount, char* digits, int* pointPosition) {
    // A double has at most 767 significant decimal digits; more are zeros,
    // which are stripped below anyway.
    if (digitCount > kMaxSignificantDigits) digitCount = kMaxSignificantDigits;
    char text[kMaxSignificantDigits + 16];
    std::to_chars_result r = digitCount > 0
                                 ? std::to_chars(text, text + sizeof text, magnitude,
                                                 std::chars_format::scientific, digitCount - 1)
                                 : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    *r.ptr = '\0';
    int n = 0;
    const char* c = text;
    for (; *c != '\0' && *c != 'e'; ++c)
        if (*c != '.') digits[n++] = *c;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    digits[n] = '\0';
    *pointPosition = std::atoi(c + 1) + 1;
    return n;
}

} // namespace

char* NumberText_Layout(char* buffer, const char* digits, const char* digitsEnd, int p, bool negative,
                        int bufferSize) {
    const int k = static_cast<int>(digitsEnd - digits);
    if (k <= 0 || bufferSize < k + 6) return nullptr;
    Writer w{buffer, buffer + bufferSize};
    if (negative && !w.Put('-')) return nullptr;
    if (p <= -6 || p > k + 20) {
        if (!w.Put(digits[0])) return nullptr;
        if (k > 1) {
            if (!w.Put('.')) return nullptr;
            for (int i = 1; i < k; ++i)
                if (!w.Put(digits[i])) return nullptr;
        }
        const int e = p - 1;
        char exponent[16];
        std::to_chars_result r = std::to_chars(exponent, exponent + sizeof exponent - 1, e < 0 ? -e : e);
        *r.ptr = '\0';
        if (!w.Put('e') || !w.Put(e < 0 ? '-' : '+') || !w.Put(exponent)) return nullptr;
    } else if (p > 0) {
        for (int i = 0; i < k; ++i) {
            if (i == p && !w.Put('.')) return nullptr;
            if (!w.Put(digits[i])) return nullptr;
        }
        for (int i = k; i < p; ++i)
            if (!w.Put('0')) return nullptr;
    } else {
        if (!w.Put("0.")) return nullptr;
        for (int i = 0; i < -p; ++i)
            if (!w.Put('0')) return nullptr;
        for (int i = 0; i < k; ++i)
            if (!w.Put(digits[i])) return nullptr;
    }
    return w.Finish();
}

char* NumberText_Format(char* buffer, double value, int digitCount, int bufferSize) {
    // The first bound follows the count as given, a count below 0 (which
    // asks for the shortest form as 0 does) included.
    if (static_cast<int64_t>(bufferSize) < static_cast<int64_t>(digitCount) + 10) return nullptr;
    Writer w{buffer, buffer + bufferSize};
    if (Dtoa_IsSpecial(value)) {
        if (bufferSize < 10) return nullptr;
        if (std::isnan(value)) return w.Put("NaN") ? w.Finish() : nullptr;
        if (value < 0 && !w.Put('-')) return nullptr;
        return w.Put("Infinity") ? w.Finish() : nullptr;
    }
    if (value == 0.0) {
        if (!Number_SignBitClear(value) && !w.Put('-')) return nullptr;
        return w.Put('0') ? w.Finish() : nullptr;
    }
    char digits[kMaxSignificantDigits + 16];
    int p = 0;
    const int k = DecimalDigits(std::fabs(value), digitCount, digits, &p);
    return NumberText_Layout(buffer, digits, digits + k, p, value < 0, bufferSize);
}

void NumberText_IntegerDigits(double value, char* destination, int radix) {
    char local[kRadixIntegerDigitsMax + 1];
    int n = 0;
    if (value <= 0) local[n++] = '0';
    while (value > 0 && n < kRadixIntegerDigitsMax) {
        local[n++] = kJSDigitsLower[static_cast<int>(std::fmod(value, radix))];
        value = std::floor(value / radix);
    }
    for (int i = 0; i < n; ++i)
        destination[i] = local[n - 1 - i];
    destination[n] = '\0';
}

void NumberText_FractionDigits(double fraction, char* destination, int radix) {
    int n = 0;
    while (fraction > 0 && n < kRadixFractionDigitsMax) {
        double whole = 0;
        fraction = std::modf(radix * fraction, &whole);
        destination[n++] = kJSDigitsLower[static_cast<int>(whole)];
    }
    destination[n] = '\0';
}

int NumberText_DigitValue(int character, int radix) {
    for (int i = 0; i < radix && i < 36; ++i)
        if (kJSDigitsLower[i] == character || kJSDigitsUpper[i] == character) return i;
    return -1;
}

bool NumberText_IsDigit(int character, int radix) {
    return NumberText_DigitValue(character, radix) >= 0;
}

bool NumberText_IsWhiteSpace(uint32_t c) {
    switch (c) {
    case 0x20: case 0x09: case 0x0A: case 0x0D: case 0x0B: case 0xA0: case 0x0C: case 0x2028:
        return true;
    default:
        break;
    }
    if (c <= 0xA0 || c > 0x10FFFF) return false;
    int lo = 0, hi = g_jsWhiteSpaceRangeCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (c < g_jsWhiteSpaceRanges[mid].first) hi = mid - 1;
        else if (c > g_jsWhiteSpaceRanges[mid].last) lo = mid + 1;
        else return true;
    }
    return false;
}

bool Dtoa_IsSpecial(double value) {
    return (Bits(value) & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

bool Number_SignBitClear(double value) {
    return (Bits(value) >> 63) == 0;
}
