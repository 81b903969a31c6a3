// libFuzzer target for the packet reassembler: the input is cut into reads
// by its first byte, each read is walked into units, and every unit must lie
// within what arrived; the held bytes never exceed what came in, and a unit
// refused for its size leaves nothing held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Networking/kkSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    if (size == 0) return 0;
    const size_t cut = 1 + data[0] % 64;
    kkSocket socket(SOCKET_TCP);
    size_t arrived = 0, delivered = 0;
    for (size_t at = 1; at < size; at += cut) {
        const size_t n = size - at < cut ? size - at : cut;
        const std::vector<uint8_t> read(data + at, data + at + n);
        arrived += n;
        const uint8_t* cursor = read.data();
        const uint8_t* end = cursor + read.size();
        const uint8_t* unit = nullptr;
        int32_t length = 0;
        while (socket.NextPacket(cursor, end, &unit, &length)) {
            if (length < 0) std::abort();
            delivered += static_cast<size_t>(length);
            volatile uint8_t sum = 0;
            for (int32_t i = 0; i < length; ++i)
                sum = static_cast<uint8_t>(sum + unit[i]);
        }
        // A unit past the receive limit ends the connection with nothing held.
        if (socket.dropConnection) {
            if (!socket.pendingPacket.data.empty()) std::abort();
            return 0;
        }
        if (delivered + socket.pendingPacket.data.size() != arrived) std::abort();
    }
    return 0;
}
