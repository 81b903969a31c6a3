// UTF-8 decoding, encoding, counting, comparison and search by code point.
//
// What must stay true: every walk checks each continuation byte for the
// terminator before reading the next one, so a text cut short in the middle
// of a sequence is never read past its end.
#include "engine/Function/Function_UTF8.h"

#include <cstring>

namespace {

const uint8_t* Bytes(const char* text) {
    return reinterpret_cast<const uint8_t*>(text);
}

// Number of bytes of the character at p, stopping early at a terminator
// inside the sequence.
int32_t SafeLength(const uint8_t* p) {
    // Returns the distance to an early terminator, so adding the result to p lands on it and ends
    // the caller's loop. The bytes E2 82 00 give 2, although the lead byte asks for 3. At the
    // terminator itself the result is 1, so callers test for 0 first.
    int32_t n = UTF8_SequenceLength(p[0]);
    for (int32_t i = 1; i < n; ++i) {
        if (p[i] == 0) return i;
    }
    return n;
}

uint32_t Peek(const char* text) {
    // Decodes through the by-value parameter, so the caller's pointer stays where it is.
    return UTF8_Decode(&text);
}

uint32_t AsciiLower(uint32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

} // namespace

int32_t UTF8_SequenceLength(uint8_t b) {
    if (b < 0x80) return 1;
    // This test has to come before the next one, because a lead byte such as F0 also has bit 0x20
    // set and would be taken for a three-byte character.
    if ((b & 0xF8) == 0xF0) return 4;
    if (b & 0x20) return 3;
    return 2;
}

uint32_t UTF8_Decode(const char** text) {
    const uint8_t* p = Bytes(*text);
    uint32_t b = p[0];
    int32_t n = UTF8_SequenceLength(static_cast<uint8_t>(b));
    // The terminator takes this path too and is stepped over, so loops must test for 0 before they
    // decode.
    if (n == 1) {
        *text += 1;
        return b;
    }
    uint32_t c = 0;
    switch (n) {
    case 4:
        c = b & 7;
        break;
    case 3:
        c = b & 0x0F;
        break;
    default:
        c = b & 0x1F;
        break;
    }
    int32_t i = 1;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    for (; i < n && p[i] != 0; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    // A cut sequence is read as if the missing bytes were zero bits.
    for (int32_t k = i; k < n; ++k)
        c <<= 6;
    *text += i;
    return c;
}

int32_t UTF8_EncodedSize(uint32_t c) {
    // The limits follow from the payload bits of each form: 7, 11 and 16 bits for one, two and
    // three bytes.
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
}

void UTF8_Encode(char** out, uint32_t c) {
    // No size is checked here; the caller must have UTF8_EncodedSize(c) bytes free at *out.
    auto* p = reinterpret_cast<uint8_t*>(*out);
    if (c < 0x80) {
        *p++ = static_cast<uint8_t>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<uint8_t>(0xC0 | ((c >> 6) & 0x1F));
        *p++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<uint8_t>(0xE0 | ((c >> 12) & 0x0F));
        *p++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<uint8_t>(0xF0 | ((c >> 18) & 7));
        *p++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    }
    *out = reinterpret_cast<char*>(p);
}

int32_t UTF8_Length(const char* text) {
    if (text == nullptr) return 0;
    const uint8_t* p = Bytes(text);
    int32_t count = 0;
    while (*p != 0) {
        p += SafeLength(p);
        ++count;
    }
    return count;
}

int32_t UTF8_CompareN(const char* a, const char* b, int32_t n) {
    if (n <= 0) return 0;
    while (*a != 0 && *b != 0 && n > 0) {
        uint32_t ca = UTF8_Decode(&a);
        uint32_t cb = UTF8_Decode(&b);
        // The unsigned difference wraps and turns negative in the cast, so "a" against "b" gives
        // -1.
        if (ca != cb) return static_cast<int32_t>(ca - cb);
        --n;
    }
    if (n == 0) return 0;
    // At least one text has ended and decodes as 0, so the shorter one sorts first: "ab" against
    // "abc" with n = 3 gives 0 - 99 = -99.
    return static_cast<int32_t>(Peek(a) - Peek(b));
}

int32_t UTF8_CompareNoCase(const char* a, const char* b) {
    while (*a != 0 && *b != 0) {
        // Decoding moves a and b, so the starts are kept to work out the result from the unfolded
        // characters: "A" against "b" gives 65 - 98 = -33.
        const char* at = a;
        const char* bt = b;
        uint32_t ca = UTF8_Decode(&a);
        uint32_t cb = UTF8_Decode(&b);
        if (AsciiLower(ca) != AsciiLower(cb)) return static_cast<int32_t>(Peek(at) - Peek(bt));
    }
    return static_cast<int32_t>(Peek(a) - Peek(b));
}

int32_t UTF8_Find(const char* needle, const char* haystack) {
    if (needle == nullptr || haystack == nullptr || *needle == 0 || *haystack == 0) return -1;
    int32_t n = UTF8_Length(needle);
    const char* p = haystack;
    for (int32_t index = 0; *p != 0; ++index) {
        // A haystack tail shorter than the needle differs at its terminator, so no separate length
        // check is needed. Looking for "lo" in "hello" gives 3.
        if (UTF8_CompareN(p, needle, n) == 0) return index;
        UTF8_Decode(&p);
    }
    return -1;
}

const char* UTF8_FindSubstring(const char* haystack, const char* needle) {
    if (haystack == nullptr || needle == nullptr) return nullptr;
    int32_t positions = UTF8_Length(haystack);
    int32_t n = UTF8_Length(needle);
    const char* p = haystack;
    for (int32_t i = 0; i < positions; ++i) {
        if (UTF8_CompareN(p, needle, n) == 0) return p;
        UTF8_Decode(&p);
    }
    return nullptr;
}

const char* UTF8_FindLast(const char* text, char c1, char c2) {
    if (text == nullptr) return nullptr;
    // A byte of 0x80 or above becomes -1, which no decoded character can equal, as decoding yields
    // at most 21 bits.
    auto wanted = [](char c) { return static_cast<uint8_t>(c) < 0x80 ? static_cast<int32_t>(c) : -1; };
    const int32_t w1 = wanted(c1), w2 = wanted(c2);
    const char* p = text + std::strlen(text);
    for (;;) {
        auto c = static_cast<int32_t>(Peek(p));
        if (c == w1 || c == w2) return p;
        if (p == text) return nullptr;
        --p;
        // Backs up over continuation bytes (10xxxxxx) so that p rests on a lead byte before it is
        // decoded again.
        while (p > text && (static_cast<uint8_t>(*p) & 0xC0) == 0x80)
            --p;
    }
}

int32_t UTF8_ByteOffset(const char* text, int32_t index) {
    const uint8_t* p = Bytes(text);
    for (int32_t i = 0; i < index && *p != 0; ++i)
        p += SafeLength(p);
    return static_cast<int32_t>(p - Bytes(text));
}
