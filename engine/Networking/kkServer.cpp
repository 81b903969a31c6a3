// Servers: the stream server's accept, handshake and read pass, the
// datagram server's read pass, and the client sets they keep.
#include "engine/Networking/kkServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

#include "engine/Base/Console.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Networking/kkSocket.h"

int32_t SocketSet::Add(kkSocket* socket) {
    if (Contains(socket)) return 0;
    for (size_t i = 0; i < m_sockets.size(); ++i)
        if (m_sockets[i] == nullptr) {
            m_sockets[i] = socket;
            if (std::find(handles.begin(), handles.end(), socket->handle) == handles.end() &&
                handles.size() < static_cast<size_t>(kCapacity))
                handles.push_back(socket->handle);
            return 0;
        }
    return -1;
}

bool SocketSet::Remove(kkSocket* socket) {
    for (kkSocket*& slot : m_sockets)
        if (slot == socket) {
            slot = nullptr;
            auto h = std::find(handles.begin(), handles.end(), socket->handle);
            if (h != handles.end()) handles.erase(h);
            return true;
        }
    return false;
}

bool SocketSet::Contains(const kkSocket* socket) const {
    return std::find(m_sockets.begin(), m_sockets.end(), socket) != m_sockets.end();
}

kkServer::kkServer(bool isRaw) : raw(isRaw) {
    if (!g_NetworkStarted) Socket_StartNetwork();
}

kkServer::~kkServer() {
    // Debugger-link clients have no socket-table entry that would free them.
    for (int32_t slot = 0; slot < SocketSet::kCapacity; ++slot) {
        kkSocket* s = masterSet.At(slot);
        if (s == nullptr || s == mainSocket || !s->isDebugLink) continue;
        s->CloseHandle();
        Socket_Release(s);
    }
    delete mainSocket;
}

void Server_Release(kkServer* server) {
    if (server == nullptr) return;
    if (server->busy > 0) {
        server->doomed = true;
        return;
    }
    delete server;
}

int32_t kkServer::Open(int32_t serverKind, int32_t port, int32_t limit, bool debuggerLink) {
    maxClients = limit;
    kind = serverKind;
    const bool stream = kind == 0 || kind == 3 || kind == 6;
    const bool datagram = kind == 1 || kind == 4 || kind == 5;
    if (!stream && !datagram) return -1;
    delete mainSocket;
    mainSocket = nullptr;
    auto* own = new kkSocket(kind);
    own->isDebugLink = debuggerLink;
    own->CreateForServer();
    if (own->handle == kInvalidHandle) {
        g_DebugConsole->Output("Error: Can't open main server socket\n");
        delete own;
        return -1;
    }
    int32_t rc = own->Bind(port);
    if (rc != 0) {
        g_DebugConsole->Output("cannot bind port ");
        delete own;
        return rc;
    }
    if (stream) {
        // The system's own backlog, not five: with five, clients arriving
        // together beyond the first few are refused (or stalled for seconds)
        // while the server still has places for them.
        rc = own->Listen(SOMAXCONN);
        if (rc != 0) {
            g_DebugConsole->Output("cannot listen on selected port");
            delete own;
            return rc;
        }
    } else {
        datagramBuffer.assign(65536, 0);
    }
    mainSocket = own;
    mainSocket->port = port;
    masterSet = SocketSet();
    masterSet.Add(mainSocket);
    workSet = SocketSet();
    return 0;
}

void kkServer::SetId(int32_t serverId) {
    id = serverId;
    if (mainSocket != nullptr) mainSocket->id = serverId;
}

bool kkServer::RemoveClient(kkSocket* socket) {
    if (socket == mainSocket || !masterSet.Remove(socket)) return false;
    FreePlace(socket);
    return true;
}

void kkServer::FreePlace(kkSocket* client) {
    if (client->placeFreed) return;
    client->placeFreed = true;
    --clientCount;
}

void kkServer::Step() {
    if (mainSocket == nullptr) return;
    Socket_StepClosing();
    ++busy;
    if (kind == 1 || kind == 4 || kind == 5)
        StepDatagrams();
    else
        StepStream();
    --busy;
}

namespace {

// The handles among the set's that have something to read (or closed).
std::vector<int> ReadyHandles(const std::vector<int>& handles) {
    std::vector<pollfd> fds;
    fds.reserve(handles.size());
    for (int h : handles)
        fds.push_back(pollfd{h, POLLIN, 0});
    std::vector<int> ready;
    const int n = poll(fds.data(), fds.size(), 0);
    // A failed poll ends the pass after its log line: going on as if every
    // handle were ready would read idle clients, find nothing and drop them.
    if (n < 0) Socket_LogLastError();
    if (n <= 0) return ready;
    for (const pollfd& p : fds)
        if (p.revents != 0) ready.push_back(p.fd);
    return ready;
}

} // namespace

void kkServer::StepStream() {
    workSet = masterSet;
    // Output that waited for a slow reader goes on; a client whose output
    // passed the limit, or whose connection failed, is let go.
    for (int32_t slot = 0; slot < SocketSet::kCapacity && !doomed; ++slot) {
        kkSocket* s = workSet.At(slot);
        if (s == nullptr || s == mainSocket || !masterSet.Contains(s)) continue;
        if (s->HasOutbox() && !s->FlushOutbox()) s->dropConnection = true;
        if (s->dropConnection) Disconnect(s);
    }
    if (doomed) return;
    // One pass over the places in their order: the own socket takes one
    // waiting client, each client is read.
    workSet = masterSet;
    const std::vector<int> ready = ReadyHandles(workSet.handles);
    if (ready.empty()) return;
    for (int32_t slot = 0; slot < SocketSet::kCapacity && !doomed; ++slot) {
        kkSocket* s = workSet.At(slot);
        if (s == nullptr || !masterSet.Contains(s)) continue;
        if (std::find(ready.begin(), ready.end(), s->handle) == ready.end()) continue;
        if (s == mainSocket)
            AcceptOne();
        else
            ServeClient(s);
    }
}

namespace {

// The peer has closed its end (or the connection failed) and nothing is
// left to read from it.
bool PeerClosed(int handle) {
    pollfd p{handle, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
    char byte = 0;
    const ssize_t n = recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

} // namespace

void kkServer::FreeClosedPlaces() {
    for (int32_t slot = 0; slot < SocketSet::kCapacity; ++slot) {
        kkSocket* s = masterSet.At(slot);
        if (s == nullptr || s == mainSocket || s->placeFreed) continue;
        if (PeerClosed(s->handle)) FreePlace(s);
    }
}

void kkServer::Refuse(kkSocket* client) {
    client->ReadPeerAddress();
    g_DebugConsole->Output("Client Refused: %s\n", client->address);
    if (client->Send(kHandshakeRefusal, kHandshakeRefusalSize) != kHandshakeRefusalSize)
        g_DebugConsole->Output("send error");
    client->CloseHandle();
    delete client;
}

void kkServer::AcceptOne() {
    const int h = mainSocket->Accept();
    if (h == kInvalidHandle) return;
    auto* client = new kkSocket(h, kind, true);
    client->owner = this;
    // A client that has closed holds no place, though its own turn may not
    // have come yet: a newcomer is never refused while one is free.
    if (clientCount >= maxClients) FreeClosedPlaces();
    if (clientCount >= maxClients) {
        Refuse(client);
        return;
    }
    int32_t entry = -1;
    if (mainSocket->isDebugLink) {
        client->isDebugLink = true;
    } else {
        entry = SocketTable_Alloc();
        if (entry < 0) {
            Refuse(client);
            return;
        }
        SocketEntry* e = SocketTable_Entry(entry);
        e->socket = client;
        e->clientOfServer = 1;
    }
    ++clientCount;
    masterSet.Add(client);
    client->ReadPeerAddress();
    g_DebugConsole->Output("Client(%d) Connected: %s\n", entry, client->address);
    client->port = mainSocket->port;
    if (entry >= 0) client->id = entry;
    if (!raw && kind != SOCKET_WEBSOCKET) {
        client->state = 1;
        if (client->SendWhole(kHandshakeGreeting, kHandshakeGreetingSize) != kHandshakeGreetingSize) {
            // A client that cannot be greeted is gone: it gives its place
            // and its entry back rather than holding them for good.
            g_DebugConsole->Output("send error");
            DropClient(client);
            return;
        }
    }
    if (kind == SOCKET_WEBSOCKET) {
        client->state = 4;
    } else if (raw) {
        client->state = 2;
        NetEvent_Connection(1, id, client->id, client->port, client->otherPort, client->address);
    }
}

void kkServer::ServeClient(kkSocket* client) {
    SocketUse use(client);
    const bool alive = client->ReadStream(this);
    if (alive || client->doomed || doomed) return;
    Disconnect(client);
}

void kkServer::Disconnect(kkSocket* client) {
    SocketUse use(client);
    g_DebugConsole->Output("Client(%d) Disconnected: %s\n", client->id, client->address);
    const int32_t noted = client->state;
    const int32_t port = client->port;
    const int32_t otherPort = client->otherPort;
    char address[64];
    std::memcpy(address, client->address, sizeof address);
    FreePlace(client);
    masterSet.Remove(client);
    // A connection this side ends keeps its last frames; one the peer
    // ended has nothing more to read.
    if (client->dropConnection)
        client->CloseGently();
    else
        client->CloseHandle();
    client->state = 3;
    if (client->isDebugLink) {
        Debug_OnClientGone(client);
        Socket_Release(client);
        return;
    }
    const int32_t former = SocketTable_DeleteSocket(client);
    if (noted >= 2) NetEvent_Connection(2, id, former, port, otherPort, address);
}

void kkServer::DropClient(kkSocket* client) {
    RemoveClient(client);
    if (SocketTable_DeleteSocket(client) < 0) Socket_Release(client);
}

void kkServer::OnClientData(kkSocket* client, const uint8_t* bytes, int32_t length) {
    const bool datagram = kind == 1 || kind == 4 || kind == 5;
    if (!datagram && client->state == 4) return AcceptWebSocket(client, bytes, length);
    if (!datagram && client->state == 1) {
        if (length >= 12 && Wire_GetU32(bytes) == kHandshakeReplyA && Wire_GetU32(bytes + 4) == kHandshakeReplyB &&
            Wire_GetU32(bytes + 8) == static_cast<uint32_t>(kHandshakeReplySize)) {
            uint8_t confirm[kHandshakeConfirmSize];
            Wire_PutU32(confirm, kHandshakeConfirmC);
            Wire_PutU32(confirm + 4, kHandshakeConfirmD);
            Wire_PutU32(confirm + 8, kHandshakeConfirmSize);
            if (kind == SOCKET_WEBSOCKET)
                client->SendWebSocketFrame(confirm, sizeof confirm, false);
            else
                client->SendWhole(confirm, sizeof confirm);
            client->state = 2;
            if (client->isDebugLink)
                Debug_OnClientConnected(client);
            else
                NetEvent_Connection(1, id, client->id, client->port, client->otherPort, client->address);
            return;
        }
        g_DebugConsole->Output("ERROR: login failed\n");
        DropClient(client);
        return;
    }
    if (!datagram && client->state != 2) return;
    // Only a unit behind the debugger's own header is a debugger command;
    // anything else a debugger-link peer sends is data like any client's.
    if (client->isDebugLink && length >= 8 && Wire_GetU32(bytes) == kDebugPacketMagic &&
        Wire_GetU32(bytes + 4) == kDebugPacketHeaderSize) {
        DebugConnection connection;
        connection.socket = client;
        std::vector<uint8_t> reply;
        ProcessDebugPacket(connection, reply, bytes, length);
        return;
    }
    client->DeliverPacket(length, bytes);
}

void kkServer::StepDatagrams() {
    workSet = masterSet;
    if (ReadyHandles(workSet.handles).empty()) return;
    kkSocket* own = mainSocket;
    SocketUse use(own);
    while (!doomed) {
        const int32_t n = own->BytesAvailable();
        if (n > static_cast<int32_t>(datagramBuffer.size())) datagramBuffer.resize(datagramBuffer.size() + 32768);
        char sender[64] = {};
        int32_t senderPort = 0;
        // An empty datagram (waiting count 0, like none) is taken off the
        // queue and dropped, so it cannot hold up those behind it.
        const int32_t got = own->ReceiveFrom(datagramBuffer.data(), static_cast<int32_t>(datagramBuffer.size()), 0,
                                             sender, &senderPort);
        if (got < 0) break;
        if (got == 0) continue;
        std::memcpy(own->address, sender, sizeof own->address);
        own->port = senderPort;
        own->otherPort = senderPort;
        OnClientData(own, datagramBuffer.data(), got);
    }
}
