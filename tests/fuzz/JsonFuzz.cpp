// libFuzzer target for JSON decoding: the bytes are decoded into a map,
// which is encoded and decoded again. Whatever the text, decoding answers a
// map or -1 without a crash, without touching memory it does not own, and
// without leaking; everything made is freed again.
#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Json.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
DummyConsole g_Quiet;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_DebugConsole = &g_Quiet;
    g_ReleaseConsole = &g_Quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t map = JSON_DecodeToDSMap(text.c_str(), -1);
    if (map >= 0) {
        std::string encoded;
        if (!JSON_EncodeDSMap(map, &encoded)) __builtin_trap();
        // What was written is an object: it decodes again.
        if (JSON_DecodeToDSMap(encoded.c_str(), -1) < 0) __builtin_trap();
    }
    DS_FreeAll();
    return 0;
}
