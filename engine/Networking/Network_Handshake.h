// The engine's own wire constants: the packet header, the words of the
// connection handshake and the texts the server side sends. Both ends of a
// connection compare these exactly, so every build uses the same values.
#pragma once

#include <cstdint>

constexpr uint32_t kPacketMagic = 0xDEADC0DEu;
constexpr uint32_t kPacketHeaderSize = 12;
constexpr uint32_t kDebugPacketMagic = 0xBE11C0DEu;
constexpr uint32_t kDebugPacketHeaderSize = 44;

// The client's reply to the greeting and the server's confirmation.
constexpr uint32_t kHandshakeReplyA = 0x564E414Bu;
constexpr uint32_t kHandshakeReplyB = 0x00010002u;
constexpr uint32_t kHandshakeConfirmC = 0x59414B4Fu;
constexpr uint32_t kHandshakeConfirmD = 0x00010002u;

constexpr char kHandshakeGreeting[] = "BX:Kanvas-Connect"; // sent with its zero byte: 18 bytes
constexpr int32_t kHandshakeGreetingSize = 18;
constexpr int32_t kHandshakeReplySize = 16;
constexpr int32_t kHandshakeConfirmSize = 12;
constexpr char kHandshakeRefusal[] = "BX:BYE"; // sent without a terminator: 6 bytes
constexpr int32_t kHandshakeRefusalSize = 6;

inline void Wire_PutU32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}
inline uint32_t Wire_GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}
