// libFuzzer target for the WebSocket side: the input's first byte picks the
// role. As a client socket the rest is cut into reads and parsed into
// messages, which must lie within what arrived; as a server's client still
// awaiting its upgrade the rest is judged as an upgrade request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Networking/kkServer.h"
#include "engine/Networking/kkSocket.h"

namespace {

void Frames(const uint8_t* data, size_t size, size_t cut) {
    kkSocket socket(SOCKET_WEBSOCKET);
    std::vector<uint8_t> read;
    for (size_t at = 0; at < size; at += cut) {
        const size_t n = size - at < cut ? size - at : cut;
        read.assign(data + at, data + at + n);
        uint8_t* cursor = read.data();
        uint8_t* end = cursor + read.size();
        uint8_t* message = nullptr;
        int32_t length = 0;
        while (socket.NextWebSocketMessage(cursor, end, &message, &length)) {
            if (length < 0) std::abort();
            volatile uint8_t sum = 0;
            for (int32_t i = 0; i < length; ++i)
                sum = static_cast<uint8_t>(sum + message[i]);
        }
        if (socket.dropConnection) return;
    }
}

void Request(const uint8_t* data, size_t size, bool raw) {
    kkServer server(raw);
    server.kind = SOCKET_WEBSOCKET;
    auto* client = new kkSocket(SOCKET_WEBSOCKET);
    client->owner = &server;
    client->state = 4;
    ++client->busy; // a dropped client is then only marked, as while it is read
    server.AcceptWebSocket(client, data, static_cast<int32_t>(size));
    delete client;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    Async_SetEventSink([](int32_t, int32_t) {});
    if (size == 0) return 0;
    if (data[0] & 1)
        Frames(data + 1, size - 1, 1 + (data[0] >> 1) % 64);
    else
        Request(data + 1, size - 1, (data[0] & 2) != 0);
    return 0;
}
