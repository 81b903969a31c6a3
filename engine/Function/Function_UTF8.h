// The UTF-8 routines every text built-in counts and indexes characters with.
//
// None of them validates: the lead byte alone says how long a character is.
// What must stay true: no routine reads or steps past the terminating 0. A
// sequence cut short by the terminator counts as one character that ends the
// text (the pointer stops on the terminator). The growable text buffer these
// routines pair with is TextBuilder (engine/Code/Code_Print.h).
#pragma once

#include <cstdint>

// Bytes of the character whose lead byte is b (1 to 4).
int32_t UTF8_SequenceLength(uint8_t b);
// Decodes the character at *text and moves past it; at the terminator gives 0
// and moves one byte.
uint32_t UTF8_Decode(const char** text);
// Writes c (no terminator) and moves the write pointer past it.
void UTF8_Encode(char** out, uint32_t c);
// Bytes UTF8_Encode writes for c.
int32_t UTF8_EncodedSize(uint32_t c);
// Characters before the terminator, counted by lead bytes.
int32_t UTF8_Length(const char* text);
// Compares up to n characters by code point.
int32_t UTF8_CompareN(const char* a, const char* b, int32_t n);
// Compares with the ASCII letters folded; the result is the difference of the
// code points as decoded where the texts part.
int32_t UTF8_CompareNoCase(const char* a, const char* b);
// 0-based character index of the first occurrence of needle in haystack, or
// -1 (also for a null or empty text).
int32_t UTF8_Find(const char* needle, const char* haystack);
// Pointer to the first occurrence, or null; an empty needle matches at once,
// an empty haystack never.
const char* UTF8_FindSubstring(const char* haystack, const char* needle);
// The last character equal to the ASCII byte c1 or c2 (the terminator itself
// included), or null. Bytes of 0x80 and above never match.
const char* UTF8_FindLast(const char* text, char c1, char c2);
// Byte offset of the 0-based character index (the terminator's offset when
// the text is shorter).
int32_t UTF8_ByteOffset(const char* text, int32_t index);
