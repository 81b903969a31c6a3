// WELL512a generator state and the seeding expansion.
//
// What must stay true: the state at program load equals the state after
// Random_SetSeed(0) (it is computed at compile time, so no static
// initialisation order can observe anything else), and the seeding wraps
// around exactly as 32-bit two's-complement arithmetic does.
#include "engine/Base/Common.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint32_t kMaskCurrent = 0xDA442D24u;
constexpr uint32_t kMaskOld = 0xDA442D20u;

struct RandomState {
    std::array<uint32_t, 16> words{};
    uint32_t index = 0;
    uint32_t seed = 0;
    uint32_t mask = kMaskCurrent;
};

constexpr void Seed(RandomState& s, uint32_t seed) {
    s.seed = seed;
    uint32_t x = seed;
    for (uint32_t& word : s.words) {
        // The product is taken modulo 2^32 and then shifted arithmetically,
        // as a signed 32-bit value would be.
        uint32_t product = x * 214013u + 2531011u;
        uint32_t shifted = product >> 16;
        if (product & 0x80000000u) shifted |= 0xFFFF0000u;
        x = shifted & 0x7FFFFFFFu;
        word = x;
    }
    s.index = 0;
}

constexpr RandomState Seeded(uint32_t seed) {
    RandomState s;
    Seed(s, seed);
    return s;
}

constinit RandomState g_random = Seeded(0);

} // namespace

uint32_t Random_SetSeed(uint32_t seed) {
    Seed(g_random, seed);
    return seed;
}

uint32_t Random_GetSeed() {
    return g_random.seed;
}

uint32_t Random_StateWord(int i) {
    return g_random.words[static_cast<size_t>(i) & 15];
}

void Random_SetVariant(int old) {
    g_random.mask = old ? kMaskOld : kMaskCurrent;
}

uint32_t Random_Next() {
    auto& s = g_random.words;
    uint32_t& index = g_random.index;
    uint32_t a = s[index];
    uint32_t c = s[(index + 13) & 15];
    uint32_t b = a ^ (a << 16) ^ c ^ (c << 15);
    c = s[(index + 9) & 15];
    c ^= c >> 11;
    a = s[index] = b ^ c;
    uint32_t d = a ^ ((a << 5) & g_random.mask);
    index = (index + 15) & 15;
    a = s[index];
    s[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return s[index];
}

uint32_t Random_Below(int32_t n) {
    uint32_t bound = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    if (bound == 0) return 0;
    return Random_Next() % bound;
}

double Random_Real(double x) {
    double unit = static_cast<double>(Random_Next()) / 4294967296.0;
    return x == 1.0 ? unit : unit * x;
}
