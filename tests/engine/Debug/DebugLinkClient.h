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

} // namespace debugwire
