// libFuzzer target for the object runtime's text-to-number reading: the bytes
// become a NUL-ended text read as ECMAScript reads a number. Whatever the
// text, the read answers without reading past the text; and a number that
// came out prints in its shortest form and reads back to the same bits.
#include "engine/Javascript/JS_NumberText.h"
#include "engine/Javascript/JS_Runtime.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double x = JS_TextToNumber(text.c_str());
    if (std::isnan(x)) return 0;
    char buffer[kNumberTextBufferSize];
    if (NumberText_Format(buffer, x, 0, sizeof buffer) == nullptr) std::abort();
    const double back = JS_TextToNumber(buffer);
    uint64_t a = 0, b = 0;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &back, sizeof b);
    if (a != b) std::abort();
    return 0;
}
