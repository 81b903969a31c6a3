// Packet framing and the connection handshake: the 12-byte header behind
// which every framed message travels, reassembly of packets from whatever
// chunks a stream brings, delivery to the game, both ends of the greeting
// exchange and the synchronous read that the handshake waits on.
//
// What must stay true: a unit is delivered only when all of its bytes have
// arrived (a short unit with nothing held is raw bytes, delivered as they
// are); a datagram whose header claims more payload than it holds is
// dropped, never read past; a unit claiming more than the receive limit is
// refused at its header and ends the connection; held bytes grow in place,
// so a large unit costs its size once, whatever the reads it comes in.
#include <chrono>
#include <cstring>
#include <poll.h>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Networking/Network_Rely.h"
#include "engine/Networking/kkServer.h"
#include "engine/Networking/kkSocket.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

int64_t RealMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TimedOut(int64_t start, int64_t now) {
    return now - start > static_cast<int64_t>(g_ConnectTimeout) * 1000;
}

} // namespace

int32_t kkSocket::SendPacket(const void* payload, int32_t size) {
    if (g_CommandLine.networkDebug) Net_HexDump("WRI : ", static_cast<const uint8_t*>(payload), size);
    sendBuffer.resize(kPacketHeaderSize + static_cast<size_t>(size));
    Wire_PutU32(sendBuffer.data(), kPacketMagic);
    Wire_PutU32(sendBuffer.data() + 4, kPacketHeaderSize);
    Wire_PutU32(sendBuffer.data() + 8, static_cast<uint32_t>(size));
    if (size > 0) std::memcpy(sendBuffer.data() + kPacketHeaderSize, payload, static_cast<size_t>(size));
    // A packet the system takes only in part is finished later, not cut
    // short: that would break the framing of every packet after it.
    return SendWhole(sendBuffer.data(), static_cast<int32_t>(sendBuffer.size()));
}

int32_t kkSocket::SendTo(const char* host, int32_t targetPort, const void* payload, int32_t size, bool framed) {
    const int32_t h = framed ? static_cast<int32_t>(kPacketHeaderSize) : 0;
    sendBuffer.resize(static_cast<size_t>(h + size));
    if (size > 0) std::memcpy(sendBuffer.data() + h, payload, static_cast<size_t>(size));
    if (framed) {
        Wire_PutU32(sendBuffer.data(), kPacketMagic);
        Wire_PutU32(sendBuffer.data() + 4, kPacketHeaderSize);
        Wire_PutU32(sendBuffer.data() + 8, static_cast<uint32_t>(size));
    }
    const int32_t r = SendToAddress(host, targetPort, sendBuffer.data(), h + size);
    return r < 0 ? r : h + size;
}

bool kkSocket::NextPacket(const uint8_t*& cursor, const uint8_t*& end, const uint8_t** packet, int32_t* length) {
    if (!pendingPacket.data.empty()) {
        // The new bytes go after the held ones, which stay where they are.
        pendingPacket.data.insert(pendingPacket.data.end(), cursor, end);
        m_joinedPacket.swap(pendingPacket.data);
        pendingPacket.data.clear();
        cursor = m_joinedPacket.data();
        end = cursor + m_joinedPacket.size();
    }
    const size_t have = static_cast<size_t>(end - cursor);
    if (have == 0) return false;
    if (have < kPacketHeaderSize) {
        *packet = cursor;
        *length = static_cast<int32_t>(have);
        cursor = end;
        return true;
    }
    const uint32_t first = Wire_GetU32(cursor);
    const uint32_t second = Wire_GetU32(cursor + 4);
    uint64_t unit = 0;
    if (first == kPacketMagic && second == kPacketHeaderSize)
        unit = kPacketHeaderSize + static_cast<uint64_t>(Wire_GetU32(cursor + 8));
    else if (first == kDebugPacketMagic && second == kDebugPacketHeaderSize)
        unit = Wire_GetU32(cursor + 8);
    // A debugger unit claiming no bytes would never move the cursor on: it
    // is raw bytes like any other start.
    if (unit == 0) {
        *packet = cursor;
        *length = static_cast<int32_t>(have);
        cursor = end;
        return true;
    }
    if (unit > static_cast<uint64_t>(g_NetworkReceiveLimit) + kPacketHeaderSize) {
        g_DebugConsole->Output("Socket(%d): a packet of %llu bytes is more than the %d a peer may send, closing.\n", id,
                               static_cast<unsigned long long>(unit), g_NetworkReceiveLimit);
        if (kind == SOCKET_WEBSOCKET) SendWebSocketClose(1009);
        DropHeld();
        dropConnection = true;
        cursor = end;
        return false;
    }
    if (unit <= have) {
        *packet = cursor;
        *length = static_cast<int32_t>(unit);
        cursor += unit;
        return true;
    }
    if (cursor == m_joinedPacket.data()) {
        pendingPacket.data.swap(m_joinedPacket);
    } else {
        pendingPacket.data.reserve(static_cast<size_t>(unit));
        pendingPacket.data.assign(cursor, end);
    }
    cursor = end;
    return false;
}

void kkSocket::DeliverPacket(int32_t length, const uint8_t* bytes) {
    if (bytes == nullptr) bytes = receiveBuffer.data();
    if (g_CommandLine.networkDebug) Net_HexDump("RCV : ", bytes, length);
    deliveryBuffer.assign(bytes, bytes + length);
    const uint8_t* payload = deliveryBuffer.data();
    int32_t size = length;
    if (length >= static_cast<int32_t>(kPacketHeaderSize) && Wire_GetU32(payload) == kPacketMagic &&
        Wire_GetU32(payload + 4) == kPacketHeaderSize) {
        const uint32_t claimed = Wire_GetU32(payload + 8);
        if (claimed > static_cast<uint32_t>(length) - kPacketHeaderSize) {
            g_DebugConsole->Output("Socket(%d): packet of %u bytes holds only %d, dropped.\n", id, claimed,
                                   length - static_cast<int32_t>(kPacketHeaderSize));
            return;
        }
        payload += kPacketHeaderSize;
        size = static_cast<int32_t>(claimed);
    }
    const int32_t buffer = Buffer_Create(size, 0, 1);
    if (buffer < 0) return;
    if (size > 0) std::memcpy(Buffer_Get(buffer)->Data(), payload, static_cast<size_t>(size));
    const uint64_t serial = Buffer_Serial(buffer);
    NetEvent_Data(id, buffer, size);
    // As a script's own delete: a load the handler started into the buffer
    // keeps it. A handler that deleted it may have made another in its
    // slot, which is the handler's and stays.
    if (Buffer_IsSame(buffer, serial)) Buffer_DeleteUnlessInUse(buffer);
}

bool kkSocket::ReadStream(kkServer* server) {
    const int32_t n = BytesAvailable();
    if (n <= 0) return false;
    const int32_t got = ReadAvailable(n);
    if (got <= 0) return false;
    uint8_t* cursor = receiveBuffer.data();
    uint8_t* end = cursor + got;
    uint8_t* message = nullptr;
    int32_t messageLength = 0;
    while (!doomed && !dropConnection && NextWebSocketMessage(cursor, end, &message, &messageLength)) {
        const uint8_t* unitCursor = message;
        const uint8_t* unitEnd = message + messageLength;
        const uint8_t* unit = nullptr;
        int32_t unitLength = 0;
        while (!doomed && !dropConnection && NextPacket(unitCursor, unitEnd, &unit, &unitLength)) {
            if (server != nullptr)
                server->OnClientData(this, unit, unitLength);
            else
                DeliverPacket(unitLength, unit);
            if (server != nullptr && server->doomed) return true;
        }
    }
    if (dropConnection && !doomed) {
        if (server != nullptr) return false;
        dropConnection = false;
        CloseGently();
    }
    return true;
}

void kkSocket::ReadDatagrams() {
    while (!doomed && handle != kInvalidHandle) {
        const int32_t n = BytesAvailable();
        if (n > static_cast<int32_t>(receiveBuffer.size())) receiveBuffer.resize(receiveBuffer.size() + 32768);
        char sender[64] = {};
        int32_t senderPort = 0;
        // The waiting count is 0 for an empty datagram as for none: the
        // receive tells them apart, and an empty one is taken off the queue
        // (and dropped) so that it cannot hold up those behind it.
        const int32_t got = ReceiveFrom(receiveBuffer.data(), static_cast<int32_t>(receiveBuffer.size()), 0, sender,
                                        &senderPort);
        if (got < 0) break;
        if (got == 0) continue;
        std::memcpy(address, sender, sizeof address);
        port = senderPort;
        if (reliable) {
            int32_t offset = 0;
            if (Rely_Receive(id, receiveBuffer.data(), got, sender, senderPort, &offset))
                DeliverPacket(got - offset, receiveBuffer.data() + offset);
        } else {
            DeliverPacket(got, receiveBuffer.data());
        }
    }
}

bool kkSocket::CheckConnectText(int32_t timeoutMs, const uint8_t* bytes, int32_t length) {
    if (bytes == nullptr) length = ReadSync(timeoutMs, kHandshakeGreetingSize, &bytes);
    if (length != kHandshakeGreetingSize || bytes[kHandshakeGreetingSize - 1] != 0 ||
        std::strcmp(reinterpret_cast<const char*>(bytes), kHandshakeGreeting) != 0)
        return false;
    uint8_t reply[kHandshakeReplySize] = {};
    Wire_PutU32(reply, kHandshakeReplyA);
    Wire_PutU32(reply + 4, kHandshakeReplyB);
    Wire_PutU32(reply + 8, kHandshakeReplySize);
    if (kind == SOCKET_WEBSOCKET)
        SendWebSocketFrame(reply, sizeof reply, false);
    else
        SendWhole(reply, sizeof reply);
    return true;
}

bool kkSocket::CheckConnectConfirm(int32_t timeoutMs) {
    const uint8_t* bytes = nullptr;
    const int32_t length = ReadSync(timeoutMs, kHandshakeConfirmSize, &bytes);
    return length == kHandshakeConfirmSize && Wire_GetU32(bytes) == kHandshakeConfirmC &&
           Wire_GetU32(bytes + 4) == kHandshakeConfirmD && Wire_GetU32(bytes + 8) == kHandshakeConfirmSize;
}

int32_t kkSocket::ConnectAndHandshake(const char* host, int32_t targetPort, bool framed) {
    const int32_t r = Connect(host, targetPort);
    if (r != 0) return r;
    if (g_NonBlockingConnect) {
        handshakeFramed = framed;
        handshakeAfterConnect = true;
        return 0;
    }
    bool greetingNeeded = true;
    if (kind == SOCKET_WEBSOCKET) {
        SendWebSocketRequest();
        const int32_t upgraded = ReadWebSocketReply(5000, framed);
        if (upgraded == 0) {
            g_DebugConsole->Output("Socket(%d): synchronous WebSocket handshake failed.\n", id);
            return -1;
        }
        g_DebugConsole->Output("Socket(%d): synchronous WebSocket handshake completed.\n", id);
        greetingNeeded = upgraded == 1;
    }
    if (!framed) return 0;
    if (greetingNeeded && !CheckConnectText(5000, nullptr, 0)) {
        g_DebugConsole->Output("Socket(%d): synchronous handshake step 1 failed.\n", id);
        CloseHandle();
        return -1;
    }
    g_DebugConsole->Output("Socket(%d): synchronous handshake step 1 completed.\n", id);
    if (!CheckConnectConfirm(5000)) {
        g_DebugConsole->Output("Socket(%d): synchronous handshake step 2 failed.\n", id);
        CloseHandle();
        return -1;
    }
    g_DebugConsole->Output("Socket(%d): synchronous handshake step 2 completed.\n", id);
    return 0;
}

int32_t kkSocket::ProcessHandshake() {
    const int64_t now = Net_Now();
    const long long startLl = static_cast<long long>(handshakeStart);
    switch (handshakeStep) {
    case 0:
        handshakeStart = now;
        if (kind == SOCKET_WEBSOCKET) {
            g_DebugConsole->Output("Starting WebSocket handshake for socket(%d) at t=%lld\n", id,
                                   static_cast<long long>(now));
            SendWebSocketRequest();
            handshakeStep = 4;
            return 1;
        }
        if (handshakeFramed) {
            g_DebugConsole->Output("Starting BXK handshake for socket(%d) at t=%lld\n", id, static_cast<long long>(now));
            handshakeStep = 1;
            return 1;
        }
        return 2;
    case 1:
    case 3: {
        const bool first = handshakeStep == 1;
        const int32_t need = first ? kHandshakeGreetingSize : kHandshakeConfirmSize;
        const int32_t w = BytesAvailable();
        g_DebugConsole->Output("Socket(%d): Waiting for handshake step %d (have %d, need %d)\n", id, first ? 1 : 2, w,
                               need);
        if (w >= need) {
            if (first ? CheckConnectText(0, nullptr, 0) : CheckConnectConfirm(0)) {
                if (!first) {
                    g_DebugConsole->Output("Socket(%d): Handshake completed.\n", id);
                    return 2;
                }
                g_DebugConsole->Output("Socket(%d): Handshake step 1 completed.\n", id);
                handshakeStart = Net_Now();
                handshakeStep = 3;
                return 1;
            }
            g_DebugConsole->Output("Socket(%d): Handshake step %d failed (format mismatch).\n", id, first ? 1 : 2);
            CloseHandle();
            return 0;
        }
        if (TimedOut(handshakeStart, now)) {
            g_DebugConsole->Output("Socket(%d): Handshake step %d timed out (start=%lld, now=%lld).\n", id,
                                   first ? 1 : 2, startLl, static_cast<long long>(now));
            CloseHandle();
            return 0;
        }
        return 1;
    }
    case 4: {
        const int32_t w = BytesAvailable();
        g_DebugConsole->Output("Socket(%d): Waiting for websocket handshake (have %d, need %d)\n", id, w, 13);
        if (w >= 13) {
            const int32_t r = ReadWebSocketReply(0, handshakeFramed);
            if (r <= 0) return 0;
            g_DebugConsole->Output("Socket(%d): WebSocket handshake completed.\n", id);
            if (!handshakeFramed) return 2;
            handshakeStart = Net_Now();
            if (r == 1) {
                handshakeStep = 1;
                return 1;
            }
            g_DebugConsole->Output("Socket(%d): Handshake step 1 completed (was after WS handshake).\n", id);
            handshakeStep = 3;
            return 1;
        }
        if (TimedOut(handshakeStart, now)) {
            g_DebugConsole->Output("Socket(%d): WebSocket handshake expired (start=%lld, now=%lld).\n", id, startLl,
                                   static_cast<long long>(now));
            CloseHandle();
            return 0;
        }
        return 1;
    }
    default:
        return 1;
    }
}

int32_t kkSocket::ReadSync(int32_t timeoutMs, int32_t wanted, const uint8_t** bytes) {
    // The wait is on the OS, so it is measured on the real clock even while
    // the game runs on a virtual one.
    const int64_t start = RealMicroseconds();
    const bool frames = kind == SOCKET_WEBSOCKET && handshakeStep != 4;
    for (;;) {
        int32_t request = wanted;
        if (frames) request += wanted <= 125 ? 2 : (wanted < 65536 ? 4 : 10);
        int32_t obtained = 0;
        const int32_t got = handle == kInvalidHandle ? 0 : ReadAvailable(request);
        if (got > 0) {
            if (frames) {
                uint8_t* cursor = receiveBuffer.data();
                uint8_t* end = cursor + got;
                uint8_t* message = nullptr;
                int32_t length = 0;
                if (NextWebSocketMessage(cursor, end, &message, &length)) {
                    *bytes = message;
                    obtained = length;
                }
            } else {
                *bytes = receiveBuffer.data();
                obtained = got;
            }
        }
        if (obtained == 0) Network_StepServers();
        if (RealMicroseconds() - start > static_cast<int64_t>(timeoutMs) * 1000) {
            if (timeoutMs > 0) g_DebugConsole->Output("Socket(%d): Synchronous read timed out.\n", id);
            return obtained;
        }
        if (obtained > 0) return obtained;
        // A wait on the handle rather than a spin: it ends as soon as a byte
        // arrives, so the read sees nothing later than a spin would.
        if (handle != kInvalidHandle) {
            pollfd p{handle, POLLIN, 0};
            poll(&p, 1, 1);
        }
    }
}
