// What the tests' debugger clients write and read on the link: packets
// with the link's header, values put into a payload, and a reader of
// replies that never reads past their end (missing bytes read as zero).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Networking/Network_Handshake.h"

namespace debugwire {

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + 4);
}
// A text as the link sends it: its length with the terminating zero, then
// the bytes and the zero.
inline void PutString(std::vector<uint8_t>& out, const std::string& s) {
    PutU32(out, static_cast<uint32_t>(s.size() + 1));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}
// A packet: magic, header size, whole size, command, payload.
inline std::vector<uint8_t> RawPacket(uint32_t command, const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> out;
    PutU32(out, kDebugPacketMagic);
    PutU32(out, 44);
    PutU32(out, static_cast<uint32_t>(16 + payload.size()));
    PutU32(out, command);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
// A packet whose payload is 32-bit words.
inline std::vector<uint8_t> Packet(uint32_t command, const std::vector<uint32_t>& words = {}) {
    std::vector<uint8_t> payload;
    for (uint32_t w : words)
        PutU32(payload, w);
    return RawPacket(command, payload);
}

struct Read {
    const std::vector<uint8_t>& b;
    size_t pos = 0;
    uint32_t U32() {
        uint32_t v = 0;
        if (pos + 4 <= b.size()) std::memcpy(&v, b.data() + pos, 4);
        pos += 4;
        return v;
    }
    uint16_t U16() {
        uint16_t v = 0;
        if (pos + 2 <= b.size()) std::memcpy(&v, b.data() + pos, 2);
        pos += 2;
        return v;
    }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | static_cast<uint64_t>(U32()) << 32;
    }
    double F64() {
        const uint64_t bits = U64();
        double x = 0;
        std::memcpy(&x, &bits, 8);
        return x;
    }
    std::string String() {
        const uint32_t n = U32();
        std::string s;
        if (n > 0 && pos + n <= b.size()) s.assign(reinterpret_cast<const char*>(b.data() + pos), n - 1);
        pos += n;
        return s;
    }
};

} // namespace debugwire
