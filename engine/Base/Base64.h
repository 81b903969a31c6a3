// Base64 as in RFC 4648: the standard alphabet with "=" padding. Decoding is
// lenient about where the text ends (the first "=" or character outside the
// alphabet ends it) and strict about where it writes (never past the size
// it is given).
#pragma once

#include <cstddef>

// Writes 4 * ceil(length / 3) characters and a terminating zero to output.
void Base64_Encode(const void* data, size_t length, char* output);
// Bytes needed by Base64_Encode's output for length input bytes (with the zero).
size_t Base64_EncodedSize(size_t length);
// Decodes into at most size bytes (size - 1 and a zero byte with terminate);
// bytes beyond the bound are dropped. Returns the data bytes written.
size_t Base64_Decode(const char* text, void* output, size_t size, bool terminate);
// The number of bytes Base64_Decode would produce for text, judged from its length.
size_t Base64_DecodedLength(const char* text);
