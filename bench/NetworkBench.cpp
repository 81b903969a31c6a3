// Framed packets against raw sends of the same payloads, over one loopback
// TCP connection between two sockets of the layer: 64 payloads of 100 bytes
// are sent, then read and delivered (each delivery a data event with its
// map and buffer) until every payload byte has arrived. The framed run
// reassembles and delivers one event per packet; the raw run delivers what
// each read brought. A large packet that comes in many reads is held and
// grown in place, so it costs its size once: it is measured against the
// same bytes sent raw, which nothing holds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchSmoke.h"

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Networking/kkSocket.h"
#include "engine/Support/Support_DS_Map.h"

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

// A loopback link whose received bytes are counted in g_bytes, with the
// console quiet, for the length of one benchmark.
struct CountedLink : Link {
    explicit CountedLink(benchmark::State& state) : console(g_DebugConsole) {
        static DummyConsole quiet;
        g_DebugConsole = &quiet;
        open = Open(this);
        if (!open) {
            state.SkipWithError("no loopback connection");
            return;
        }
        Async_SetEventSink(CountBytes);
    }
    ~CountedLink() {
        if (open) {
            Async_SetEventSink(nullptr);
            DS_FreeAll();
        }
        g_DebugConsole = console;
    }
    // Reads until `total` bytes have arrived or the deadline has passed.
    void Drain(int64_t total, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (g_bytes < total && std::chrono::steady_clock::now() < deadline)
            if (!receiver->ReadStream(nullptr)) {
                pollfd p{receiver->handle, POLLIN, 0};
                poll(&p, 1, 1);
            }
    }
    tagIConsole* console;
    bool open = false;
};

void Exchange(benchmark::State& state, bool framed) {
    CountedLink link(state);
    if (!link.open) return;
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
        link.Drain(kPayloads * kPayloadSize, std::chrono::seconds(5));
        if (g_bytes < kPayloads * kPayloadSize) {
            state.SkipWithError("the payloads did not all arrive");
            break;
        }
        if (g_bytes != kPayloads * kPayloadSize) {
            state.SkipWithError("the payloads arrived changed in size");
            break;
        }
    }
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

namespace {

void LargeUnit(benchmark::State& state, bool framed) {
    CountedLink link(state);
    if (!link.open) return;
    const int32_t size = static_cast<int32_t>(Bench_Size(16 << 20, 2 << 20));
    std::vector<uint8_t> payload(static_cast<size_t>(size), 0x5A);
    for (auto _ : state) {
        g_bytes = 0;
        // The sender blocks while the receiver reads, so it has a thread.
        std::thread sender([&] {
            if (framed)
                link.sender->SendPacket(payload.data(), size);
            else
                link.sender->SendWhole(payload.data(), size);
        });
        link.Drain(size, std::chrono::seconds(30));
        sender.join();
        if (g_bytes != size) {
            state.SkipWithError("the packet did not arrive whole");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

void BM_NetworkLargePacketInManyReads(benchmark::State& state) {
    LargeUnit(state, true);
}
BENCHMARK(BM_NetworkLargePacketInManyReads)->Unit(benchmark::kMillisecond);

// The peer: the same bytes sent raw, delivered read by read.
void BM_NetworkLargeRawStream(benchmark::State& state) {
    LargeUnit(state, false);
}
BENCHMARK(BM_NetworkLargeRawStream)->Unit(benchmark::kMillisecond);
