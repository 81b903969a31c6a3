// libFuzzer target for the reliable-UDP reader: the input is a run of
// datagrams, each with a one-byte length; a datagram is read within its
// bytes, and a delivered payload lies within the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Base/Crc32.h"
#include "engine/Networking/Network_Rely.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    static bool started = false;
    if (!started) {
        Crc32_InitTable();
        started = true;
    }
    Rely_Reset();
    size_t at = 0;
    while (at < size) {
        const size_t n = data[at] < size - at - 1 ? data[at] : size - at - 1;
        std::vector<uint8_t> datagram(data + at + 1, data + at + 1 + n);
        at += 1 + n;
        int32_t offset = -1;
        if (Rely_Receive(-1, datagram.data(), static_cast<int32_t>(datagram.size()), "127.0.0.1", 4000, &offset) &&
            (offset < 0 || static_cast<size_t>(offset) > datagram.size()))
            std::abort();
    }
    return 0;
}
