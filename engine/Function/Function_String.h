// Text helpers of the string built-ins, on NUL-terminated UTF-8 texts held in
// memory-manager blocks (CString_Alloc / CString_Free). Positions and counts
// are in characters.
//
// What must stay true: every routine leaves a terminated block the caller
// frees, and never reads past the terminator of its input.
#pragma once

#include <cstdint>

// Deletes count characters from the 1-based index in place; nothing happens
// when count <= 0 or the index is outside 1..length.
void Text_DeleteChars(char* text, int32_t index, int32_t count);
// Frees *out, then stores a new block with up to n characters of text from
// the 0-based character start (empty when start is past the end).
void Text_CopyChars(char** out, const char* text, int32_t start, int32_t n);
// Replaces *block by its contents followed by text (a null block is empty).
void Text_Append(char** block, const char* text);
// *out becomes source with the first (or every) occurrence of find replaced,
// left to right without overlap. An empty find never matches.
void Text_Replace(char** out, const char* source, const char* find, const char* replacement, bool all);
