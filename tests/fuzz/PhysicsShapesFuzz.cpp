// libFuzzer target for the physics glue (the program of PhysicsProgram.h):
// whatever the numbers (NaN, infinities, huge, degenerate shapes), no check
// of the library may fire and nothing may crash or leak.
#include "fuzz/PhysicsProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PhysicsProgram_Run(data, size);
    return 0;
}
