// Helpers of the buffer tests: values, byte views and built-in calls that
// capture the runtime error they raise.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "support/ConversionTestSupport.h"
#include "support/NamedCallSupport.h"

namespace buffertest {

using namedcall::R;
using namedcall::S;
using namedcall::Text;

// Copies n bytes out of the storage with no range check, so from + n must lie within the buffer.
inline std::vector<uint8_t> Bytes(const Buffer_Standard& b, int32_t from, int32_t n) {
    return std::vector<uint8_t>(b.Data() + from, b.Data() + from + n);
}

// Writes straight into the storage, not through the built-ins. The bytes must fit behind at, as
// nothing is checked here.
inline void Put(Buffer_Standard& b, const std::vector<uint8_t>& bytes, int32_t at = 0) {
    std::memcpy(b.Data() + at, bytes.data(), bytes.size());
}

using namedcall::Outcome;

inline void EnsureBuffers() {
    // Looking up one name first makes repeated calls harmless: the built-ins are registered only
    // while buffer_create is unknown.
    if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
}
using BuffersCalls = namedcall::Caller<EnsureBuffers>;
// These are function pointers, and default arguments do not carry over to a pointer, so a call
// without arguments still has to pass {}.
inline constexpr auto CallCatching = &BuffersCalls::CallCatching;
inline constexpr auto Call = &BuffersCalls::Call;
inline constexpr auto Real = &BuffersCalls::Real;

} // namespace buffertest
