// MD5 (RFC 1321) and SHA-1 (FIPS 180-1, RFC 3174) as incremental contexts
// with start, feed and finish operations, and the hexadecimal digests of
// byte runs, texts and files that the built-ins hand to game code.
//
// What must stay true: feeding a message in any number of pieces gives the
// same digest as feeding it at once; the results are the published digests.
#pragma once

#include "platform/Md5Block.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct MD5Context {
    uint32_t bits[2];     // message length in bits, low word first
    uint32_t state[4];    // A, B, C, D
    uint8_t input[64];
    uint8_t digest[16];   // filled by MD5_Final
};

void MD5_Init(MD5Context* ctx);
void MD5_Update(MD5Context* ctx, const void* bytes, size_t length);
void MD5_Final(MD5Context* ctx);

struct SHA1Context {
    uint32_t digest[5];   // H0..H4; the digest once computed
    uint32_t lengthLow;   // message length in bits
    uint32_t lengthHigh;
    uint8_t block[64];
    int blockIndex;
    bool computed;
    bool corrupted;       // input after the result, or a length past 64 bits
};

void SHA1_Reset(SHA1Context* ctx);
void SHA1_Input(SHA1Context* ctx, const void* bytes, size_t length);
// 1, or 0 when the context is corrupted. Later calls leave the digest.
int SHA1_Result(SHA1Context* ctx);

// Lower-case hexadecimal texts: MD5 32 digits, SHA-1 40.
std::string Digest_MD5Hex(const MD5Context& ctx);
std::string Digest_SHA1Hex(const SHA1Context& ctx);
std::string Digest_MD5OfBytes(const void* bytes, size_t length);
std::string Digest_SHA1OfBytes(const void* bytes, size_t length);
// The text as 16-bit units, little-endian: a code point past 0xFFFF becomes
// its low 16 bits and then its high 16 bits (the stored digests of older
// games were made so; it is not a surrogate pair).
std::string Digest_UTF16Units(const char* text);
// A file of the save folder, else of the game folder; "" when it is in
// neither.
std::string Digest_MD5OfFile(const char* name);
std::string Digest_SHA1OfFile(const char* name);
