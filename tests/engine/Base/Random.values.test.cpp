// The generator against sequences worked out by hand from the algorithm
// (seeding expansion and WELL512a step), and the range helpers.
#include "engine/Base/Common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct SeedCase {
    uint32_t seed;
    // The first eight draws after seeding, in order.
    uint32_t outputs[8];
};

// seed 12345 and 0xFFFFFFFF exercise the wrap-around and the arithmetic
// shift of a negative product in the seeding.
const SeedCase kCases[] = {
    {0, {0xcdc05dcf, 0xf6780aef, 0x41457df1, 0xa5bc7f31, 0xe07406e7, 0x89d19ea2, 0x3125810e, 0x693cbb3d}},
    {12345, {0x6645f496, 0x2034eb28, 0x82082b01, 0x7a69ecf3, 0x6ce1a31e, 0x0ab9b14f, 0xa65886a8, 0xc419f280}},
};

TEST(Random, SeedZeroStartsFromThirtyEight) {
    Random_SetSeed(0);
    EXPECT_EQ(Random_StateWord(0), 38u);
    EXPECT_EQ(Random_StateWord(1), 162u);
    EXPECT_EQ(Random_StateWord(2), 567u);
    // The seed is reported as it was given, not as the first state word, which is 38 here.
    EXPECT_EQ(Random_GetSeed(), 0u);
}

TEST(Random, SequencesMatchTheOracle) {
    for (const SeedCase& c : kCases) {
        EXPECT_EQ(Random_SetSeed(c.seed), c.seed);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Random_Next(), c.outputs[i]) << "seed " << c.seed << " draw " << i;
    }
    Random_SetSeed(0xFFFFFFFFu);
    // The largest seed also has to come back unsigned and unchanged from Random_GetSeed after the
    // draws.
    const uint32_t allOnes[4] = {0x9720e69d, 0x97b8085d, 0xeda9cde8, 0xcb5884db};
    for (uint32_t expected : allOnes)
        EXPECT_EQ(Random_Next(), expected);
    EXPECT_EQ(Random_GetSeed(), 0xFFFFFFFFu);
}

TEST(Random, ReseedingRepeatsTheSequenceAcrossTheStateWrap) {
    Random_SetSeed(77);
    // WELL512a keeps 16 state words, so 40 draws pass the end of the state twice. Reseeding must
    // reset the position as well as the words, or the second run would differ.
    uint32_t first[40];
    for (uint32_t& v : first)
        v = Random_Next();
    Random_SetSeed(77);
    for (uint32_t v : first)
        EXPECT_EQ(Random_Next(), v);
}

TEST(Random, BelowUsesTheMagnitudeAndZeroGivesZero) {
    Random_SetSeed(5);
    uint32_t positive[16];
    for (uint32_t& v : positive)
        v = Random_Below(6);
    // The same seed gives the same raw draws, so any difference between 6 and -6 would come from
    // the range step alone.
    Random_SetSeed(5);
    for (uint32_t v : positive) {
        EXPECT_EQ(Random_Below(-6), v);
        EXPECT_LT(v, 6u);
    }
    // Zero is a case of its own, since a remainder by zero is undefined.
    EXPECT_EQ(Random_Below(0), 0u);
    // INT32_MIN has no positive int32 counterpart; its magnitude is 2^31.
    Random_SetSeed(0);
    // The first draw for seed 0 is 0xcdc05dcf, and its remainder modulo 2^31 is 0x4dc05dcf.
    EXPECT_EQ(Random_Below(std::numeric_limits<int32_t>::min()), 0xcdc05dcfu % 0x80000000u);
}

TEST(Random, RealStaysBelowItsBound) {
    Random_SetSeed(0);
    // A draw is divided by 2^32, so even the largest one stays below 1; this one gives about
    // 0.804.
    EXPECT_DOUBLE_EQ(Random_Real(1.0), 0xcdc05dcf / 4294967296.0);
    // For a negative bound the range is mirrored: -2.0 gives values above -2 and up to 0, with the
    // bound itself still excluded.
    for (double x : {1.0, 3.5, 1e9, -2.0}) {
        for (int i = 0; i < 200; ++i) {
            double r = Random_Real(x);
            if (x > 0) {
                EXPECT_GE(r, 0.0);
                EXPECT_LT(r, x);
            } else {
                EXPECT_LE(r, 0.0);
                EXPECT_GT(r, x);
            }
        }
    }
}

} // namespace
