// One socket of the network layer (`kkSocket`) and the table of sockets and
// servers (`SocketTable`) whose index is the socket id that scripts hold.
// Everything runs on the main thread during a built-in call or the per-frame
// network step; the layer polls: reads happen only when the OS reports
// waiting bytes, connects run non-blocking (a blocking connect waits for
// them with a time-out) and a server's sockets stay non-blocking.
//
// What must stay true:
//  - nothing is read past the bytes that arrived: a unit, frame or datagram
//    that claims more than it holds waits for the rest or is dropped;
//  - no peer makes a connection hold more than g_NetworkReceiveLimit bytes:
//    a unit, frame or message claiming more is refused at its header and
//    the connection ends, and output a slow reader leaves waiting past it
//    ends the connection too;
//  - a stream send puts whole frames and units on the wire: the rest of one
//    the system takes only in part waits in `outbox` and goes out in later
//    steps, and while it waits the game's sends answer -1 (the debugger
//    link's replies queue behind it);
//  - a socket or server that an event handler destroys while the layer is
//    reading it is closed at once but freed only when the read is over
//    (`busy` and `doomed`), so no reader walks freed memory;
//  - the table's 1,024 entries are the only owners of sockets and servers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Base/ReceiveLimit.h"

class kkServer;

enum SocketKind : int32_t {
    SOCKET_TCP = 0,
    SOCKET_UDP = 1,
    SOCKET_BLUETOOTH = 2,
    SOCKET_WEBSOCKET = 6,
};

constexpr int kInvalidHandle = -1;
constexpr int32_t kSocketTableSize = 1024;

// Globals of the layer, set through network_set_config.
extern int32_t g_ConnectTimeout;   // ms: the connect wait and every handshake step's time-out
extern bool g_NonBlockingConnect;
extern int32_t g_LastSocketResult; // the last connect's result or the resolver's error code
extern bool g_NetworkStarted;


// Bytes carried to the next read: an unfinished packet or frame.
struct PendingBytes {
    std::vector<uint8_t> data;
};

class kkSocket {
public:
    explicit kkSocket(int32_t kind);
    kkSocket(int handle, int32_t kind, bool withBuffer);
    ~kkSocket();
    kkSocket(const kkSocket&) = delete;
    kkSocket& operator=(const kkSocket&) = delete;

    void Reset(int32_t kind);
    void AllocReceiveBuffer(int32_t size);
    int CreateHandle();
    int32_t CreateForServer();
    int32_t Connect(const char* host, int32_t port);
    void Poll();
    int32_t Bind(int32_t port);
    int32_t Listen(int32_t backlog);
    int Accept();
    int32_t Send(const void* bytes, int32_t length);
    // A stream send of one whole unit (a packet, frame or handshake
    // message): the length when the system took it, all of it now or part
    // now and the rest queued for FlushOutbox; -1 when it took nothing (the
    // rest of an earlier unit still waiting included), the socket is closed,
    // or the rest would pass the limit (the connection is then to be
    // dropped).
    int32_t SendWhole(const void* bytes, int32_t length);
    // The same, but what the system does not take now is queued behind
    // whatever waits (the debugger link's replies, which may not be lost).
    int32_t SendQueued(const void* bytes, int32_t length);
    // A raw stream send: Send's result, or -1 while the rest of a unit
    // still waits (the bytes may not go out before it).
    int32_t SendStream(const void* bytes, int32_t length);
    // Writes what the queue holds as far as the system takes it; false when
    // the connection failed.
    bool FlushOutbox();
    bool HasOutbox() const { return outboxSent < outbox.size(); }
    int32_t Receive(void* buffer, int32_t length, int32_t flags);
    int32_t ReceiveFrom(void* buffer, int32_t length, int32_t flags, char* senderText, int32_t* senderPort);
    int32_t SendToAddress(const char* host, int32_t port, const void* bytes, int32_t length);
    int32_t SendBroadcast(int32_t port, const void* bytes, int32_t length);
    int32_t BytesAvailable() const;
    int32_t ReadAvailable(int32_t n);
    void ReadPeerAddress();
    int32_t SetTimeouts(int32_t readMs, int32_t writeMs);
    int32_t SetHardClose();
    void CloseHandle();
    // Ends the connection without a reset: writing ends now, and the
    // handle is read to its end (bounded) by Socket_StepClosing.
    void CloseGently();

    // Framing and handshake.
    int32_t SendPacket(const void* payload, int32_t size);
    int32_t SendTo(const char* host, int32_t port, const void* payload, int32_t size, bool framed);
    bool NextPacket(const uint8_t*& cursor, const uint8_t*& end, const uint8_t** packet, int32_t* length);
    void DeliverPacket(int32_t length, const uint8_t* bytes);
    bool ReadStream(kkServer* server);
    void ReadDatagrams();
    int32_t ConnectAndHandshake(const char* host, int32_t port, bool framed);
    int32_t ProcessHandshake();
    bool CheckConnectText(int32_t timeoutMs, const uint8_t* bytes, int32_t length);
    bool CheckConnectConfirm(int32_t timeoutMs);
    int32_t ReadSync(int32_t timeoutMs, int32_t wanted, const uint8_t** bytes);

    // WebSocket.
    void SendWebSocketRequest();
    int32_t ReadWebSocketReply(int32_t timeoutMs, bool framed);
    int32_t SendWebSocketFrame(const void* payload, int32_t size, bool withHeader);
    bool NextWebSocketMessage(uint8_t*& cursor, uint8_t*& end, uint8_t** message, int32_t* length);
    // Sends a close frame with the status code (none for 0).
    void SendWebSocketClose(uint16_t code);
    // Ends the connection on a frame it cannot take: a close frame with the
    // code, held bytes freed, dropConnection set.
    void FailWebSocket(uint16_t code, const char* reason, unsigned long long size);
    // Frees whatever unfinished unit, frame or message the socket holds.
    void DropHeld();

    int handle = kInvalidHandle;
    int broadcastHandle = kInvalidHandle;
    int32_t kind = SOCKET_TCP;
    int32_t ioFlags = 0;
    int32_t state = 0; // a server's client: 0 new, 1 awaiting the reply, 2 connected, 3 closed, 4 awaiting the upgrade
    bool isDebugLink = false;
    bool connecting = false;
    bool handshakeAfterConnect = false;
    bool handshakeFramed = false;
    bool handshaking = false;
    bool reliable = false;
    int32_t handshakeStep = 0;
    int64_t handshakeStart = 0;
    int64_t connectStart = 0;
    std::vector<uint8_t> receiveBuffer;
    std::vector<uint8_t> sendBuffer;
    std::vector<uint8_t> deliveryBuffer;
    PendingBytes pendingPacket;
    PendingBytes pendingFrame;
    std::vector<uint8_t> fragmentBuffer;
    // Bytes of whole frames and units waiting to be written, and how many of
    // them are out.
    std::vector<uint8_t> outbox;
    size_t outboxSent = 0;
    int32_t id = -1;
    char address[64] = {};
    int32_t port = 0;
    int32_t otherPort = 0;
    int32_t readTimeout = 120;
    int32_t writeTimeout = 120;
    kkServer* owner = nullptr;

    // Reading in progress (see the file's note) and destroyed meanwhile.
    int32_t busy = 0;
    bool doomed = false;
    // The connection is to be ended: a frame or unit past the limit, output
    // past the limit, or a connection that failed while output waited.
    bool dropConnection = false;
    // A server's client whose close was seen while a newcomer was judged
    // against the limit: its place is free already, and its disconnect
    // waits for its own turn in the server's step.
    bool placeFreed = false;

private:
    int32_t SendOrQueue(const void* bytes, int32_t length, bool queueWhenRefused);

    std::vector<uint8_t> m_joinedPacket;
    std::vector<uint8_t> m_joinedFrame;
    std::vector<uint8_t> m_fragmentMessage;
};

// Holds a socket while the layer reads it; frees it afterwards when it was
// destroyed meanwhile.
class SocketUse {
public:
    explicit SocketUse(kkSocket* socket) : m_socket(socket) { ++socket->busy; }
    // Kept out of line: inlined into a caller that releases the socket while
    // the use holds it (which only dooms it), g++ takes the release's delete
    // for one that may already have happened and warns of a use after free.
    [[gnu::noinline]] ~SocketUse();
    SocketUse(const SocketUse&) = delete;
    SocketUse& operator=(const SocketUse&) = delete;

private:
    kkSocket* m_socket;
};

struct SocketEntry {
    uint8_t used = 0;
    uint8_t clientOfServer = 0;
    kkSocket* socket = nullptr;
    kkServer* server = nullptr;
};

void Socket_StartNetwork();
// The peer's IPv4 address in network order; false when it cannot be resolved.
bool Socket_ResolveAddress(const char* host, uint32_t* address);
// The dotted text of the address; false when it cannot be resolved.
bool Socket_ResolveToText(const char* host, char* text, int32_t size);
void Socket_LogLastError();
// The last socket error as the runner's error numbers (10004 and on).
int32_t Socket_LastError();
void Net_HexDump(const char* title, const uint8_t* bytes, int32_t length);
int64_t Net_Now();

void SocketTable_Init();
int32_t SocketTable_Alloc();
void SocketTable_Destroy(int32_t id);
int32_t SocketTable_DeleteSocket(kkSocket* socket);
SocketEntry* SocketTable_Entry(int32_t id); // null outside 0..1023 or for a free entry
void Network_CloseAll();
// Frees a socket now, or when its reader is done with it.
void Socket_Release(kkSocket* socket);

// The events of the built-in layer.
void NetEvent_Connection(int32_t type, int32_t serverId, int32_t socketId, int32_t port, int32_t otherPort,
                         const char* ip);
void NetEvent_Data(int32_t id, int32_t buffer, int32_t size);
void NetEvent_ConnectResult(int32_t id, bool succeeded);
// Every server's step (while a synchronous read waits).
void Network_StepServers();
// Reads off and closes the connections ended by CloseGently, each step.
void Socket_StepClosing();
void Socket_CloseAllClosing();
