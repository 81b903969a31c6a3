// libFuzzer target for packets from a debugger: any bytes after the packet
// prefix go through the packet processor as one command, against one small
// loaded code buffer. Nothing may read or write outside the game's own
// objects: once the breakpoints are cleared the code is as it was loaded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Networking/Network_Handshake.h"

namespace {

class QuietConsole final : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

// pushi.e 1; popz.i; push.d 1.5; popz.d
const uint32_t kCode[] = {0x840F0001u, 0x9E020000u, 0xC0000000u, 0u, 0x3FF80000u, 0x9E000000u};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietConsole quiet;
    g_DebugConsole = &quiet;
    static bool loaded = false;
    if (!loaded) {
        VMCodeEntry entry;
        entry.buffer = VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(kCode), sizeof kCode);
        VMCode_Set(0, entry);
        // The code store owns the buffer; it is given back when the run ends.
        std::atexit(VMCode_Reset);
        loaded = true;
    }
    if (size < 4) return 0;
    std::vector<uint8_t> packet(16);
    const uint32_t prefix[3] = {kDebugPacketMagic, 44, static_cast<uint32_t>(size + 12)};
    std::memcpy(packet.data(), prefix, 12);
    packet.resize(12);
    packet.insert(packet.end(), data, data + size);
    // The command is taken modulo 24 so that every handler is reached often.
    uint32_t command = 0;
    std::memcpy(&command, packet.data() + 12, 4);
    command %= 24;
    std::memcpy(packet.data() + 12, &command, 4);
    std::vector<uint8_t> sent, reply;
    DebugConnection connection;
    connection.sent = &sent;
    ProcessDebugPacket(connection, reply, packet.data(), static_cast<int32_t>(packet.size()));
    Debug_ArmBreakpoints();
    Debug_ClearBreakpoints();
    if (std::memcmp(VMCode_Get(0)->buffer->code, kCode, sizeof kCode) != 0) std::abort();
    Debug_Link().messages.clear();
    Debug_Link().quitRequested = false;
    Debug_Link().paused = false;
    Debug_Link().stepMode = -1;
    return 0;
}
