// Case mapping and case classes of 16-bit characters, from the simple case
// mappings of the Unicode Character Database (the generated tables of
// Function_UnicodeCase.cpp). These stand in for the wide-character tables of
// a locale: the process-wide locale is never touched.
//
// What must stay true: a character is upper case exactly when it has a
// lower-case mapping other than itself (and lower case likewise); code points
// above U+FFFF have no mapping and belong to neither class.
#pragma once

#include <cstdint>

struct UnicodeCasePair {
    uint16_t from;
    uint16_t to;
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
