// A server (`kkServer`): listens for TCP or WebSocket clients, or receives
// datagrams on a UDP port, gives each client a socket entry of its own, runs
// the server end of the handshake or of the WebSocket upgrade and raises the
// connect, disconnect and data events. All of it happens in its step, once a
// frame (and while a synchronous read waits).
//
// What must stay true: the master set holds the own socket and every client
// that is still served; a server destroyed by an event handler during its
// own step is freed only after the step (`busy`, `doomed`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class kkSocket;

// The sockets a server serves: 1,024 pointer slots, and their handles in
// the order select is given them.
class SocketSet {
public:
    static constexpr int32_t kCapacity = 1024;
    SocketSet() : m_sockets(kCapacity, nullptr) {}
    int32_t Add(kkSocket* socket);
    bool Remove(kkSocket* socket);
    bool Contains(const kkSocket* socket) const;
    kkSocket* At(int32_t slot) const { return m_sockets[static_cast<size_t>(slot)]; }
    std::vector<int> handles;

private:
    std::vector<kkSocket*> m_sockets;
};

class kkServer {
public:
    explicit kkServer(bool raw);
    ~kkServer();
    kkServer(const kkServer&) = delete;
    kkServer& operator=(const kkServer&) = delete;

    int32_t Open(int32_t kind, int32_t port, int32_t limit, bool debuggerLink);
    void SetId(int32_t serverId);
    void Step();
    void OnClientData(kkSocket* client, const uint8_t* bytes, int32_t length);
    bool RemoveClient(kkSocket* socket);
    void AcceptWebSocket(kkSocket* client, const uint8_t* bytes, int32_t length);

    kkSocket* mainSocket = nullptr;
    SocketSet masterSet;
    SocketSet workSet;
    std::vector<uint8_t> datagramBuffer;
    int32_t debugBufferSize = 131072;
    int32_t id = -1;
    bool raw = false;
    int32_t kind = 0;
    int32_t maxClients = 1014;
    int32_t clientCount = 0;

    int32_t busy = 0;
    bool doomed = false;

private:
    void StepStream();
    void StepDatagrams();
    void AcceptOne();
    void Refuse(kkSocket* client);
    void ServeClient(kkSocket* client);
    // The client is gone: out of the sets, its entry freed, the disconnect
    // event raised when it had connected.
    void Disconnect(kkSocket* client);
    void DropClient(kkSocket* client);
    // Frees the places of clients whose peer has closed with nothing left
    // to read, when a newcomer finds the server full; their disconnects
    // follow in their own turns.
    void FreeClosedPlaces();
    // One place fewer taken, unless the client's was freed already.
    void FreePlace(kkSocket* client);
};

// Frees a server now, or after its step when it is running.
void Server_Release(kkServer* server);
