// Framed packets against raw sends of the same payloads, over one loopback
// TCP connection between two sockets of the layer: 64 payloads of 100 bytes
// are sent, then read and delivered (each delivery a data event with its
// map and buffer) until every payload byte has arrived. The framed run
// reassembles and delivers one event per packet; the raw run delivers what
// each read brought.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Files/Async/Async_Queue.h"
#include "Files/Base/Console.h"
#include "Files/Code/ScriptValue.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/kkSocket.h"
#include "Files/Support/Support_DS_Map.h"

namespace {

constexpr int kPayloads = 64;
constexpr int kPayloadSize = 100;

int64_t g_bytes = 0;

void CountBytes(int32_t, int32_t map) {
    ScriptValue key;
    ScriptValue_SetString(&key, "size");
    const DsMapEntry* found = DsMap_Get(map)->Find(key);
    ScriptValue_Release(&key);
    g_bytes += static_cast<int64_t>(found->value.real);
}

struct Link {
    std::unique_ptr<kkSocket> sender;
    std::unique_ptr<kkSocket> receiver;
};

bool Open(Link* link) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(listener);
        return false;
    }
    link->sender = std::make_unique<kkSocket>(SOCKET_TCP);
    const bool connected = link->sender->Connect("127.0.0.1", ntohs(a.sin_port)) == 0;
    const int accepted = connected ? accept(listener, nullptr, nullptr) : -1;
    close(listener);
    if (accepted < 0) return false;
    link->receiver = std::make_unique<kkSocket>(accepted, SOCKET_TCP, true);
    return true;
}

void Exchange(benchmark::State& state, bool framed) {
    static DummyConsole quiet;
    tagIConsole* console = g_DebugConsole;
    g_DebugConsole = &quiet;
    Link link;
    if (!Open(&link)) {
        g_DebugConsole = console;
        state.SkipWithError("no loopback connection");
        return;
    }
    Async_SetEventSink(CountBytes);
    std::vector<uint8_t> payload(kPayloadSize, 0x5A);
    for (auto _ : state) {
        g_bytes = 0;
        for (int i = 0; i < kPayloads; ++i) {
            const int32_t sent = framed ? link.sender->SendPacket(payload.data(), kPayloadSize)
                                        : link.sender->Send(payload.data(), kPayloadSize);
            if (sent <= 0) {
                state.SkipWithError("a send failed");
                break;
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (g_bytes < kPayloads * kPayloadSize) {
            if (!link.receiver->ReadStream(nullptr)) {
                pollfd p{link.receiver->handle, POLLIN, 0};
                poll(&p, 1, 1);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                state.SkipWithError("the payloads did not all arrive");
                break;
            }
        }
        if (g_bytes != kPayloads * kPayloadSize) {
            state.SkipWithError("the payloads arrived changed in size");
            break;
        }
    }
    Async_SetEventSink(nullptr);
    DS_FreeAll();
    g_DebugConsole = console;
    state.SetItemsProcessed(state.iterations() * kPayloads);
}

void BM_NetworkFramedPackets(benchmark::State& state) {
    Exchange(state, true);
}
BENCHMARK(BM_NetworkFramedPackets);

// The peer: the same payloads sent raw.
void BM_NetworkRawSends(benchmark::State& state) {
    Exchange(state, false);
}
BENCHMARK(BM_NetworkRawSends);

} // namespace
