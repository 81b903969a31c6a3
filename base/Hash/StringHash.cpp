// The hash of a text that names are filed under: MurmurHash3 (x86, 32-bit,
// seed 0) of its bytes up to the terminating zero; a null text hashes as
// the empty one.
#include "base/Hash/StringHash.h"

#include <cstring>

namespace {

uint32_t RotateLeft(uint32_t x, int r) {
    return (x << r) | (x >> (32 - r));
}

} // namespace

uint32_t String_Hash(const char* text) {
    // MurmurHash3, x86 32-bit variant, seed 0.
    const uint32_t c1 = 0xcc9e2d51;
    const uint32_t c2 = 0x1b873593;
    size_t length = text != nullptr ? std::strlen(text) : 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    uint32_t h = 0;
    size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        std::memcpy(&k, bytes + i * 4, 4);
        k *= c1;
        k = RotateLeft(k, 15);
        k *= c2;
        h ^= k;
        h = RotateLeft(h, 13);
        h = h * 5 + 0xe6546b64;
    }
    const unsigned char* tail = bytes + blocks * 4;
    uint32_t k = 0;
    switch (length & 3) {
    case 3:
        k ^= static_cast<uint32_t>(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= static_cast<uint32_t>(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = RotateLeft(k, 15);
        k *= c2;
        h ^= k;
    }
    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}
