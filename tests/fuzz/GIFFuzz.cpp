// libFuzzer target of the GIF decoder: any bytes give pixels or an
// error result, never a crash, a read outside the data or a process exit.
#include <cstddef>
#include <cstdint>

#include "engine/Base/Console.h"
#include "engine/Graphics_API/Image_Codecs.h"

namespace {
DummyConsole g_Quiet;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_DebugConsole = &g_Quiet; // decoders report failures there; keep the run quiet
    int32_t w = 0, h = 0;
    GIF_Decode(data, size, &w, &h);
    return 0;
}
