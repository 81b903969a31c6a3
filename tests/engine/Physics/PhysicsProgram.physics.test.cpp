// Pseudo-random programs of the fuzz target's kind (bad shapes, NaN and
// huge values, joints between the same bodies, steps) run under the
// sanitizers: none may reach a check of the library or leak.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzz/PhysicsProgram.h"

TEST(PhysicsProgram, RandomProgramsNeverTripTheLibrary) {
    std::mt19937 random(93);
    std::vector<uint8_t> bytes;
    for (int32_t run = 0; run < 300; ++run) {
        bytes.resize(64 + random() % 512);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        // Most programs start by making and binding templates, so the rest
        // has bodies to work on.
        bytes[1] = 0;
        bytes[3] = 1;
        PhysicsProgram_Run(bytes.data(), bytes.size());
    }
    SUCCEED();
}
