// Case mapping and case classes of code points, from the simple case
// mappings of the Unicode Character Database (the generated tables of
// Function_UnicodeCase.cpp). These stand in for the wide-character tables of
// a locale: the process-wide locale is never touched.
//
// What must stay true: a character is upper case exactly when it has a
// lower-case mapping other than itself (and lower case likewise), over the
// whole range below U+110000. Callers that map 16-bit characters only leave
// the code points above U+FFFF alone themselves.
#pragma once

#include <cstdint>

struct UnicodeCasePair {
    uint32_t from;
    uint32_t to;
};

extern const UnicodeCasePair g_unicodeToLower[];
extern const int32_t g_unicodeToLowerCount;
extern const UnicodeCasePair g_unicodeToUpper[];
extern const int32_t g_unicodeToUpperCount;

bool Unicode_IsUpper(uint32_t c);
bool Unicode_IsLower(uint32_t c);
// The mapped character, or c itself when it has no mapping.
uint32_t Unicode_ToLower(uint32_t c);
uint32_t Unicode_ToUpper(uint32_t c);
