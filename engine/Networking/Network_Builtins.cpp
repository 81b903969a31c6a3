// The scripts' view of networking: the network built-ins, the per-frame
// network step the game step calls, and the networking events (other event
// 68) through which scripts learn of connections, disconnections, data and
// the outcome of non-blocking connects.
//
// What must stay true: one map serves every networking event of a run and
// is cleared before each; async_load names it only during the event; a
// send never reads past the bytes its buffer holds.
#include <cstdio>
#include <cstring>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Networking/Network_Builtins.h"
#include "engine/Networking/Network_Rely.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Networking/kkServer.h"
#include "engine/Networking/kkSocket.h"
#include "engine/Run/GameStep.h"

namespace {

constexpr int32_t kNetworkEventSubtype = 68;
constexpr int32_t kMaxServerClients = 1014;
// The events' map is made with this size hint, its bucket count: the order
// in which a script walks its keys follows from it.
constexpr int32_t kEventMapBuckets = 8;

int32_t g_eventMap = -1;
// The map's serial: a handler may destroy the map and make one of its own,
// which takes the slot and is not the layer's to clear.
uint64_t g_eventMapSerial = 0;

// The network built-ins' errors are reported and the game goes on: the
// script gets the built-in's failure result.
void Report(const char* text) {
    Error_Report(text, false);
}

void StartNetwork() {
    if (!g_NetworkStarted) Socket_StartNetwork();
}

// The entry's socket: its own, or a server's own socket.
kkSocket* SocketOf(int32_t id) {
    SocketEntry* e = SocketTable_Entry(id);
    if (e == nullptr) return nullptr;
    if (e->socket != nullptr) return e->socket;
    return e->server != nullptr ? e->server->mainSocket : nullptr;
}

// The first size bytes of the buffer; null when there is no such buffer or
// the size asks for more than it holds.
const uint8_t* BufferBytes(int32_t index, int32_t size) {
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr || size < 0 || size > buffer->Size()) return nullptr;
    return buffer->Data();
}

// A map a script destroyed is made again: the event names a live map, and
// the adds do not go to an index that no longer holds one.
int32_t PrepareEventMap() {
    if (g_eventMap >= 0 && DsMap_IsSame(g_eventMap, g_eventMapSerial)) {
        DsMap_Clear(g_eventMap);
    } else {
        g_eventMap = DsMap_CreateEmptyWithBuckets(kEventMapBuckets);
        g_eventMapSerial = DsMap_Serial(g_eventMap);
    }
    return g_eventMap;
}

void Raise(int32_t map) {
    Async_FireNow(kNetworkEventSubtype, map);
}

KK_BUILTIN(F_NetworkCreateSocket) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Network_CreateSocket(Arg_GetInt32(a, 0), false, 0));
}

KK_BUILTIN(F_NetworkCreateSocketExt) {
    BuiltinArgs<2> a(argc, args);
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t v0 = Arg_GetInt32(a, 0);
    const int32_t v1 = Arg_GetInt32(a, 1);
    ScriptValue_SetReal(&result, Network_CreateSocket(v0, true, v1));
}

KK_BUILTIN(F_NetworkCreateServer) {
    BuiltinArgs<3> a(argc, args);
    const int32_t v0 = Arg_GetInt32(a, 0);
    const int32_t v1 = Arg_GetInt32(a, 1);
    const int32_t v2 = Arg_GetInt32(a, 2);
    ScriptValue_SetReal(&result, Network_CreateServer(v0, v1, v2, false));
}

KK_BUILTIN(F_NetworkCreateServerRaw) {
    BuiltinArgs<3> a(argc, args);
    const int32_t v0 = Arg_GetInt32(a, 0);
    const int32_t v1 = Arg_GetInt32(a, 1);
    const int32_t v2 = Arg_GetInt32(a, 2);
    ScriptValue_SetReal(&result, Network_CreateServer(v0, v1, v2, true));
}

// network_connect checks its argument count; network_connect_raw takes
// what it is given (missing arguments read as undefined).
void Connect(ScriptValue& result, int argc, ScriptValue* args, bool framed) {
    ScriptValue_SetReal(&result, 0.0);
    if (framed && argc != 3) {
        Report("Illegal argument count");
        return;
    }
    BuiltinArgs<3> a(argc, args);
    StartNetwork();
    SocketEntry* e = SocketTable_Entry(Arg_GetInt32(a, 0));
    if (e == nullptr || e->socket == nullptr) {
        Report("Illegal socket index");
        return;
    }
    TextArg host(a, 1);
    kkSocket* s = e->socket;
    const int32_t port = Arg_GetInt32(a, 2);
    int32_t r = 0;
    if (framed || s->kind == SOCKET_WEBSOCKET)
        r = s->ConnectAndHandshake(host.c_str(), port, framed);
    else
        r = s->Connect(host.c_str(), port);
    ScriptValue_SetReal(&result, r);
}

KK_BUILTIN(F_NetworkConnect) {
    Connect(result, argc, args, true);
}

KK_BUILTIN(F_NetworkConnectRaw) {
    Connect(result, argc, args, false);
}

void SendOnStream(ScriptValue& result, int argc, ScriptValue* args, bool framed) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    kkSocket* s = SocketOf(Arg_GetInt32(a, 0));
    const int32_t size = Arg_GetInt32(a, 2);
    const uint8_t* bytes = BufferBytes(Arg_GetInt32(a, 1), size);
    if (s == nullptr || bytes == nullptr) return;
    int32_t r = 0;
    if (s->kind == SOCKET_WEBSOCKET)
        r = s->SendWebSocketFrame(bytes, size, framed);
    else
        r = framed ? s->SendPacket(bytes, size) : s->SendStream(bytes, size);
    ScriptValue_SetReal(&result, r);
}

KK_BUILTIN(F_NetworkSendPacket) {
    SendOnStream(result, argc, args, true);
}

KK_BUILTIN(F_NetworkSendRaw) {
    SendOnStream(result, argc, args, false);
}

KK_BUILTIN(F_NetworkSendBroadcast) {
    BuiltinArgs<4> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    StartNetwork();
    const int32_t bufferIndex = Arg_GetInt32(a, 2);
    if (Buffer_Get(bufferIndex) == nullptr) {
        Report("Illegal Buffer ID");
        return;
    }
    kkSocket* s = SocketOf(Arg_GetInt32(a, 0));
    const int32_t size = Arg_GetInt32(a, 3);
    const uint8_t* bytes = BufferBytes(bufferIndex, size);
    if (s == nullptr || bytes == nullptr) return;
    const int32_t r = s->SendBroadcast(Arg_GetInt32(a, 1), bytes, size);
    ScriptValue_SetReal(&result, r == 0 ? size : r);
}

void SendUdp(ScriptValue& result, int argc, ScriptValue* args, bool framed) {
    BuiltinArgs<5> a(argc, args);
    TextArg host(a, 1);
    const int32_t size = Arg_GetInt32(a, 4);
    const uint8_t* bytes = BufferBytes(Arg_GetInt32(a, 3), size);
    int32_t r = -1;
    if (bytes != nullptr) {
        const int32_t socket = Arg_GetInt32(a, 0);
        const int32_t port = Arg_GetInt32(a, 2);
        r = Network_SendUdpBytes(socket, host.c_str(), port, bytes, size, framed);
    }
    ScriptValue_SetReal(&result, r);
}

KK_BUILTIN(F_NetworkSendUdp) {
    SendUdp(result, argc, args, true);
}

KK_BUILTIN(F_NetworkSendUdpRaw) {
    SendUdp(result, argc, args, false);
}

KK_BUILTIN(F_NetworkResolve) {
    BuiltinArgs<1> a(argc, args);
    StartNetwork();
    TextArg host(a, 0);
    char text[64] = {};
    if (!Socket_ResolveToText(host.c_str(), text, sizeof text)) text[0] = '\0';
    ScriptValue_SetString(&result, text);
}

KK_BUILTIN(F_NetworkDestroy) {
    BuiltinArgs<1> a(argc, args);
    SocketTable_Destroy(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_NetworkSetTimeout) {
    BuiltinArgs<3> a(argc, args);
    kkSocket* s = SocketOf(Arg_GetInt32(a, 0));
    if (s == nullptr) {
        ScriptValue_SetReal(&result, 0);
        return;
    }
    const int32_t readMs = Arg_GetInt32(a, 1);
    const int32_t writeMs = Arg_GetInt32(a, 2);
    ScriptValue_SetReal(&result, s->SetTimeouts(readMs, writeMs));
}

KK_BUILTIN(F_NetworkSetConfig) {
    BuiltinArgs<2> a(argc, args);
    const int32_t parameter = Arg_GetInt32(a, 0);
    ScriptValue_SetReal(&result, 0.0);
    kkSocket* s = nullptr;
    switch (parameter) {
    case 0: g_ConnectTimeout = Arg_GetInt32(a, 1); break;
    case 1: g_NonBlockingConnect = Arg_GetBool(a, 1); break;
    case 2:
    case 3:
        s = SocketOf(Arg_GetInt32(a, 1));
        if (s != nullptr) s->reliable = parameter == 2;
        break;
    case 4:
        s = SocketOf(Arg_GetInt32(a, 1));
        if (s != nullptr) ScriptValue_SetReal(&result, s->SetHardClose());
        break;
    default:
        Report("network_set_config : unknown parameter");
        ScriptValue_SetReal(&result, -1.0);
        break;
    }
}

struct NetworkBuiltin {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

const NetworkBuiltin kBuiltins[] = {
    {"network_create_socket", F_NetworkCreateSocket, 1},
    {"network_create_socket_ext", F_NetworkCreateSocketExt, 2},
    {"network_create_server", F_NetworkCreateServer, 3},
    {"network_create_server_raw", F_NetworkCreateServerRaw, 3},
    {"network_connect", F_NetworkConnect, 3},
    {"network_connect_raw", F_NetworkConnectRaw, 3},
    {"network_send_packet", F_NetworkSendPacket, 3},
    {"network_send_raw", F_NetworkSendRaw, 3},
    {"network_send_broadcast", F_NetworkSendBroadcast, 4},
    {"network_send_udp", F_NetworkSendUdp, 5},
    {"network_send_udp_raw", F_NetworkSendUdpRaw, 5},
    {"network_resolve", F_NetworkResolve, 1},
    {"network_destroy", F_NetworkDestroy, 1},
    {"network_set_timeout", F_NetworkSetTimeout, 3},
    {"network_set_config", F_NetworkSetConfig, 2},
};

} // namespace

int32_t Network_CreateSocket(int32_t kind, bool bound, int32_t port) {
    StartNetwork();
    if (kind == SOCKET_BLUETOOTH) {
        Report("Error: Bluetooth not yet implemented");
        return -1;
    }
    const int32_t id = SocketTable_Alloc();
    if (id < 0) {
        Report("Cannot allocate any more sockets");
        return -1;
    }
    auto* s = new kkSocket(kind);
    SocketTable_Entry(id)->socket = s;
    s->id = id;
    s->AllocReceiveBuffer(65536);
    if (bound) {
        s->CreateHandle();
        if (kind != 3 && s->Bind(port) != 0) {
            SocketTable_Destroy(id);
            return -1;
        }
    } else if (kind == 1 || kind == 4 || kind == 5) {
        s->CreateHandle();
    }
    return id;
}

int32_t Network_CreateServer(int32_t kind, int32_t port, int32_t maxClients, bool raw) {
    StartNetwork();
    if (maxClients > kMaxServerClients) {
        char text[96];
        std::snprintf(text, sizeof text, "Maximum number of clients for server must be less than %d on this platform",
                      kMaxServerClients);
        Report(text);
        return -1;
    }
    if (maxClients < 1) {
        Report("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (kind == SOCKET_BLUETOOTH) Report("Error: Bluetooth not yet implemented");
    const int32_t id = SocketTable_Alloc();
    if (id < 0) {
        Report("Cannot allocate anymore sockets");
        return -1;
    }
    auto* server = new kkServer(raw);
    SocketTable_Entry(id)->server = server;
    if (server->Open(kind, port, maxClients, false) < 0) {
        SocketTable_Destroy(id);
        return -1;
    }
    server->SetId(id);
    return id;
}

int32_t Network_SendUdpBytes(int32_t socketId, const char* host, int32_t port, const uint8_t* bytes, int32_t size,
                             bool framed) {
    kkSocket* s = SocketOf(socketId);
    if (s == nullptr) return -1;
    if (framed && s->reliable && SocketTable_Entry(socketId)->socket == s) return Rely_Send(socketId, host, port, bytes, size);
    return s->SendTo(host, port, bytes, size, framed);
}

void NetEvent_Connection(int32_t type, int32_t serverId, int32_t socketId, int32_t port, int32_t otherPort,
                         const char* ip) {
    const int32_t map = PrepareEventMap();
    DsMap_AddReal(map, "type", type);
    DsMap_AddReal(map, "id", serverId);
    DsMap_AddReal(map, "socket", socketId);
    DsMap_AddReal(map, "port", port);
    DsMap_AddReal(map, "other_port", otherPort);
    DsMap_AddString(map, "ip", ip);
    Raise(map);
}

void NetEvent_Data(int32_t id, int32_t buffer, int32_t size) {
    const int32_t map = PrepareEventMap();
    const kkSocket* s = SocketOf(id);
    DsMap_AddReal(map, "type", 3);
    DsMap_AddReal(map, "id", id);
    DsMap_AddReal(map, "buffer", buffer);
    DsMap_AddReal(map, "size", size);
    DsMap_AddString(map, "ip", s != nullptr ? s->address : "");
    DsMap_AddReal(map, "port", s != nullptr ? s->port : 0);
    Raise(map);
}

void NetEvent_ConnectResult(int32_t id, bool succeeded) {
    const int32_t map = PrepareEventMap();
    const kkSocket* s = SocketOf(id);
    DsMap_AddReal(map, "type", 4);
    DsMap_AddReal(map, "socket", id);
    DsMap_AddReal(map, "id", id);
    DsMap_AddReal(map, "succeeded", succeeded ? 1 : 0);
    DsMap_AddString(map, "ip", s != nullptr ? s->address : "");
    DsMap_AddReal(map, "port", s != nullptr ? s->port : 0);
    Raise(map);
}

namespace {

void StepServer(kkServer* server) {
    if (server->busy > 0) return;
    server->Step();
    if (server->doomed) delete server;
}

} // namespace

void Network_StepServers() {
    for (int32_t id = 0; id < kSocketTableSize; ++id) {
        SocketEntry* e = SocketTable_Entry(id);
        if (e != nullptr && e->server != nullptr) StepServer(e->server);
    }
}

void Network_Step() {
    Socket_StepClosing();
    for (int32_t id = 0; id < kSocketTableSize; ++id) {
        SocketEntry* e = SocketTable_Entry(id);
        if (e == nullptr) continue;
        if (e->socket != nullptr) {
            kkSocket* s = e->socket;
            SocketUse use(s);
            s->Poll();
            if (s->doomed) continue;
            e = SocketTable_Entry(id);
            if (e == nullptr) continue;
        }
        if (e->server != nullptr) {
            StepServer(e->server);
            continue;
        }
        kkSocket* s = e->socket;
        if (s != nullptr && !e->clientOfServer) {
            // A server writes its clients' waiting output in its own step.
            if (s->HasOutbox() && !s->FlushOutbox()) s->dropConnection = true;
            if (s->dropConnection) {
                g_DebugConsole->Output("Socket(%d): connection ended.\n", s->id);
                s->dropConnection = false;
                s->CloseGently();
                continue;
            }
        }
        if (s == nullptr || s->receiveBuffer.empty() || e->clientOfServer || s->connecting || s->handshaking) continue;
        SocketUse use(s);
        if (s->kind == 0 || s->kind == 3 || s->kind == 6)
            s->ReadStream(nullptr);
        else if (s->kind == 1 || s->kind == 4 || s->kind == 5)
            s->ReadDatagrams();
    }
    Rely_Timers();
}

int32_t Network_EventMap() {
    return g_eventMap;
}

void Network_RegisterBuiltins() {
    SocketTable_Init();
    g_eventMap = -1;
    GameStep_Hooks().networkEvents = Network_Step;
    for (const NetworkBuiltin& b : kBuiltins)
        Builtin_Register(b.name, b.callback, b.argumentCount);
}

void Network_End() {
    Network_CloseAll();
    Rely_EndRun();
    g_eventMap = -1;
}
