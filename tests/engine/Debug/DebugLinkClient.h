// A debugger client of the tests' own over a real loopback socket, taken
// through the link's handshake while the link is served by ticks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Networking/Network_Handshake.h"
#include "tests/engine/Debug/DebugWireSupport.h"
#include "tests/engine/Networking/NetTestSupport.h"

namespace debugwire {

inline void ConnectClient(nettest::Peer& peer, int32_t port) {
    ASSERT_TRUE(peer.Connect(port));
    std::vector<uint8_t> greeting;
    for (int i = 0; i < 100 && greeting.size() < 18; ++i) {
        Debug_Tick();
        auto got = peer.Receive(18 - greeting.size(), 20);
        greeting.insert(greeting.end(), got.begin(), got.end());
    }
    std::vector<uint8_t> reply(16);
    const uint32_t words[4] = {kHandshakeReplyA, kHandshakeReplyB, 16, 0};
    std::memcpy(reply.data(), words, 16);
    peer.Send(reply);
    for (int i = 0; i < 100 && !Debug_IsConnected(); ++i)
        Debug_Tick();
    ASSERT_TRUE(Debug_IsConnected());
    peer.Receive(12, 500); // the confirmation
}

// One status answer read through to its end (the current runtime's
// layout); answers its messages, kind and text.
inline std::vector<DebugMessage> ReadStatus(Read& r) {
    r.U32(); // paused
    r.U32(); // a
    const uint32_t samples = r.U32();
    r.pos += 4 * samples + 4;
    r.U32();
    r.U64();
    std::vector<DebugMessage> messages;
    const uint16_t n = r.U16();
    for (uint16_t i = 0; i < n; ++i) {
        DebugMessage m;
        m.kind = r.U16();
        m.text = r.String();
        messages.push_back(m);
    }
    r.String(); // output
    r.U32();    // profiler report
    return messages;
}

// The messages queued since the last status, as the debugger asks for them:
// a batch of one status request, served by ticks, and its answer read.
inline std::vector<DebugMessage> RequestStatus(nettest::Peer& peer) {
    peer.Send(Packet(19, {1, 1, 0, 0}));
    std::vector<uint8_t> answer;
    uint32_t size = 0;
    for (int i = 0; i < 200 && (size == 0 || answer.size() < size); ++i) {
        Debug_Tick();
        auto got = peer.Receive(65536, 20);
        answer.insert(answer.end(), got.begin(), got.end());
        if (answer.size() >= 8) std::memcpy(&size, answer.data() + 4, 4);
    }
    Read r{answer};
    EXPECT_EQ(r.U32(), kDebugPacketMagic);
    EXPECT_EQ(r.U32(), answer.size());
    EXPECT_EQ(r.U32(), 19u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 1u);
    return ReadStatus(r);
}

} // namespace debugwire
