// Look-ups in the generated case tables (sorted by code point).
#include "engine/Function/Function_Unicode.h"

#include <algorithm>

namespace {

uint32_t CaseLookup(const UnicodeCasePair* table, int32_t count, uint32_t c) {
    const UnicodeCasePair* end = table + count;
    // The binary search gives the first pair whose from is not below c, which may be a later
    // character or the end. Both must be ruled out before it->to is used.
    const UnicodeCasePair* it = std::lower_bound(
        table, end, c, [](const UnicodeCasePair& pair, uint32_t key) { return pair.from < key; });
    return (it != end && it->from == c) ? it->to : c;
}

} // namespace

uint32_t Unicode_ToLower(uint32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return CaseLookup(g_unicodeToLower, g_unicodeToLowerCount, c);
}

uint32_t Unicode_ToUpper(uint32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return CaseLookup(g_unicodeToUpper, g_unicodeToUpperCount, c);
}

bool Unicode_IsUpper(uint32_t c) {
    // Characters without case, such as digits, map to themselves both ways and are therefore
    // neither upper nor lower.
    return Unicode_ToLower(c) != c;
}

bool Unicode_IsLower(uint32_t c) {
    return Unicode_ToUpper(c) != c;
}
