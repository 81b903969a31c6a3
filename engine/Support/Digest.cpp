// MD5 and SHA-1, written from their standards, and their hexadecimal forms.
#include "engine/Support/Digest.h"

#include "engine/Function/Function_UTF8.h"
#include "engine/Support/LoadSave.h"

#include <cstdio>
#include <cstring>

namespace {

// n must stay within 1 to 31: with 0, the right shift would be by the full 32 bits, which is
// undefined. The calls here pass 1, 5 and 30.
uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Folds one full 64-byte block into the running digest and sets blockIndex back to 0, so that
// SHA1_Input and SHA1_PadMessage can go on filling from the start.
void SHA1_ProcessBlock(SHA1Context* ctx) {
    static constexpr uint32_t kK[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t w[80];
    // Words are read high byte first whatever the machine's byte order: 61 62 63 80 becomes
    // 0x61626380.
    for (int t = 0; t < 16; ++t)
        w[t] = uint32_t(ctx->block[t * 4]) << 24 | uint32_t(ctx->block[t * 4 + 1]) << 16 |
               uint32_t(ctx->block[t * 4 + 2]) << 8 | uint32_t(ctx->block[t * 4 + 3]);
    for (int t = 16; t < 80; ++t)
        w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = ctx->digest[0], b = ctx->digest[1], c = ctx->digest[2], d = ctx->digest[3], e = ctx->digest[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        if (t < 20)
            f = (b & c) | (~b & d);
        else if (t < 40 || t >= 60)
            f = b ^ c ^ d;
        else
            f = (b & c) | (b & d) | (c & d);
        // temp needs the old values of a to e, so it is computed before they shift along. t / 20
        // picks one constant per 20 rounds, from index 0 up to 79 / 20 = 3. Sums wrap modulo 2^32,
        // as the algorithm requires.
        const uint32_t temp = Rotl(a, 5) + f + e + w[t] + kK[t / 20];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    // The rounds' result is added to the previous digest, not stored over it; this chains each
    // block to those before it.
    ctx->digest[0] += a;
    ctx->digest[1] += b;
    ctx->digest[2] += c;
    ctx->digest[3] += d;
    ctx->digest[4] += e;
    ctx->blockIndex = 0;
}

void SHA1_PadMessage(SHA1Context* ctx) {
    // There is always room for this marker byte: SHA1_Input processes a block as soon as it is
    // full, so blockIndex is at most 63 here.
    ctx->block[ctx->blockIndex++] = 0x80;
    // The last 8 bytes belong to the length. With 55 message bytes the marker brings the index to
    // 56 and the length still fits; with 56 it reaches 57, so this block is filled with zeros and
    // a further one carries the length.
    if (ctx->blockIndex > 56) {
        while (ctx->blockIndex < 64)
            ctx->block[ctx->blockIndex++] = 0;
        SHA1_ProcessBlock(ctx);
    }
    while (ctx->blockIndex < 56)
        ctx->block[ctx->blockIndex++] = 0;
    for (int i = 0; i < 4; ++i) {
        ctx->block[56 + i] = static_cast<uint8_t>(ctx->lengthHigh >> (24 - 8 * i));
        ctx->block[60 + i] = static_cast<uint8_t>(ctx->lengthLow >> (24 - 8 * i));
    }
    SHA1_ProcessBlock(ctx);
}

// The save folder's file is read in pieces; the game folder's whole.
template <typename Feed> bool DigestFile(const char* name, Feed feed) {
    std::string path;
    // Existence alone picks the source: a save folder file that fails to open or read gives false,
    // with no fall back to the game folder.
    if (LoadSave_SaveFileExists(name)) {
        LoadSave_SavePath(path, name);
        FILE* f = LoadSave_OpenFileUTF8(path.c_str(), "rb");
        if (f == nullptr) return false;
        uint8_t chunk[2048];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            feed(chunk, n);
        // fread returns 0 both at the end and on an error, so the stream must be asked before it
        // is closed. On false, feed may already have taken some chunks, and the caller must drop
        // its context.
        const bool ok = std::ferror(f) == 0;
        std::fclose(f);
        return ok;
    }
    std::string bytes;
    if (!LoadSave_ReadBundleFile(name, bytes)) return false;
    feed(bytes.data(), bytes.size());
    return true;
}

} // namespace

void MD5_Init(MD5Context* ctx) {
    ctx->bits[0] = ctx->bits[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xefcdab89;
    ctx->state[2] = 0x98badcfe;
    ctx->state[3] = 0x10325476;
    std::memset(ctx->input, 0, sizeof ctx->input);
    std::memset(ctx->digest, 0, sizeof ctx->digest);
}

void MD5_Update(MD5Context* ctx, const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // The fill level of input is not stored but derived from the bit count, so it has to be taken
    // before the count grows.
    size_t index = (ctx->bits[0] >> 3) & 0x3F;
    const uint64_t bits = (uint64_t(ctx->bits[1]) << 32 | ctx->bits[0]) + uint64_t(length) * 8;
    ctx->bits[0] = static_cast<uint32_t>(bits);
    ctx->bits[1] = static_cast<uint32_t>(bits >> 32);
    while (length > 0) {
        // With 60 bytes waiting and 10 arriving, 4 complete the block and the other 6 start the
        // next one at index 0.
        const size_t take = length < 64 - index ? length : 64 - index;
        std::memcpy(ctx->input + index, p, take);
        index += take;
        p += take;
        length -= take;
        if (index == 64) {
            MD5_TransformBytes(ctx->state, ctx->input);
            index = 0;
        }
    }
}

void MD5_Final(MD5Context* ctx) {
    // The length is saved before padding, because MD5_Update counts the padding bytes too. It goes
    // low byte first, unlike SHA-1's.
    uint8_t count[8];
    for (int i = 0; i < 4; ++i) {
        count[i] = static_cast<uint8_t>(ctx->bits[0] >> (8 * i));
        count[4 + i] = static_cast<uint8_t>(ctx->bits[1] >> (8 * i));
    }
    const size_t index = (ctx->bits[0] >> 3) & 0x3F;
    // Pads to 56 modulo 64, with at least one byte for the marker: index 3 takes 53, 55 takes 1,
    // and 56 takes 64, the most kPadding has to supply.
    const size_t padding = index < 56 ? 56 - index : 120 - index;
    static const uint8_t kPadding[64] = {0x80};
    MD5_Update(ctx, kPadding, padding);
    // These 8 bytes fill the block exactly, which triggers the last transform; only then is state
    // ready to copy out.
    MD5_Update(ctx, count, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            ctx->digest[i * 4 + j] = static_cast<uint8_t>(ctx->state[i] >> (8 * j));
}

void SHA1_Reset(SHA1Context* ctx) {
    ctx->lengthLow = ctx->lengthHigh = 0;
    ctx->blockIndex = 0;
    ctx->computed = ctx->corrupted = false;
    ctx->digest[0] = 0x67452301;
    ctx->digest[1] = 0xEFCDAB89;
    ctx->digest[2] = 0x98BADCFE;
    ctx->digest[3] = 0x10325476;
    ctx->digest[4] = 0xC3D2E1F0;
    std::memset(ctx->block, 0, sizeof ctx->block);
}

void SHA1_Input(SHA1Context* ctx, const void* bytes, size_t length) {
    // Empty input returns before the check below, so it does not corrupt a context whose result is
    // already computed.
    if (length == 0) return;
    if (ctx->computed || ctx->corrupted) {
        ctx->corrupted = true;
        return;
    }
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length && !ctx->corrupted; ++i) {
        ctx->block[ctx->blockIndex++] = p[i];
        ctx->lengthLow += 8;
        // The count moves in steps of 8 from 0, so a wrap lands exactly on 0 and carries into the
        // high word.
        if (ctx->lengthLow == 0 && ++ctx->lengthHigh == 0) ctx->corrupted = true;
        if (ctx->blockIndex == 64) SHA1_ProcessBlock(ctx);
    }
}

int SHA1_Result(SHA1Context* ctx) {
    if (ctx->corrupted) return 0;
    // Padding changes the digest, so it runs once; a repeated call returns 1 with the same digest.
    if (!ctx->computed) {
        SHA1_PadMessage(ctx);
        std::memset(ctx->block, 0, sizeof ctx->block);
        ctx->lengthLow = ctx->lengthHigh = 0;
        ctx->computed = true;
    }
    return 1;
}

std::string Digest_MD5Hex(const MD5Context& ctx) {
    char text[33];
    // Each call also writes a terminator, which the next pair overwrites; the last one lands in
    // text[32].
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + i * 2, 3, "%02x", ctx.digest[i]);
    return std::string(text, 32);
}

std::string Digest_SHA1Hex(const SHA1Context& ctx) {
    char text[41];
    for (int i = 0; i < 5; ++i)
        std::snprintf(text + i * 8, 9, "%08x", ctx.digest[i]);
    return std::string(text, 40);
}

std::string Digest_MD5OfBytes(const void* bytes, size_t length) {
    MD5Context ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, bytes, length);
    MD5_Final(&ctx);
    return Digest_MD5Hex(ctx);
}

std::string Digest_SHA1OfBytes(const void* bytes, size_t length) {
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    SHA1_Input(&ctx, bytes, length);
    SHA1_Result(&ctx);
    return Digest_SHA1Hex(ctx);
}

std::string Digest_UTF16Units(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    const char* p = text;
    // The loop has no step of its own and relies on UTF8_Decode to move p forward.
    while (*p != '\0') {
        const uint32_t c = UTF8_Decode(&p);
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        // 0x1F600 gives the bytes 00 F6 01 00, while 'A' gives just 41 00.
        if (c >= 0x10000) {
            out += static_cast<char>((c >> 16) & 0xFF);
            out += static_cast<char>((c >> 24) & 0xFF);
        }
    }
    return out;
}

std::string Digest_MD5OfFile(const char* name) {
    MD5Context ctx;
    MD5_Init(&ctx);
    // Capturing by reference makes all chunks reach this one context. An empty save folder file
    // still succeeds and gives the digest of zero bytes, not "".
    if (!DigestFile(name, [&](const void* p, size_t n) { MD5_Update(&ctx, p, n); })) return "";
    MD5_Final(&ctx);
    return Digest_MD5Hex(ctx);
}

std::string Digest_SHA1OfFile(const char* name) {
    SHA1Context ctx;
    SHA1_Reset(&ctx);
    if (!DigestFile(name, [&](const void* p, size_t n) { SHA1_Input(&ctx, p, n); })) return "";
    SHA1_Result(&ctx);
    return Digest_SHA1Hex(ctx);
}
