// Reliable UDP records: one peer record per sender (its ring of received
// sequence numbers doubles as the duplicate window) and one pending record
// per datagram awaiting acknowledgement, kept in time order of last send.
#include "engine/Networking/Network_Rely.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Base/Crc32.h"
#include "engine/Networking/Network_Builtins.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Networking/kkSocket.h"


namespace {

constexpr int64_t kAckDelayUs = 1000000;
constexpr int64_t kResendDelayUs = 3000000;

struct RelyPeer {
    std::string address;
    int32_t port = 0;
    int32_t socketId = -1;
    uint32_t ring[kRelyRingSize] = {};
    uint8_t readIndex = 0;
    uint8_t writeIndex = 0;
    int64_t lastAck = 0;
};

struct RelyPending {
    uint32_t sequence = 0;
    // The whole datagram, kept here rather than in a buffer of the buffer
    // table: there script code could delete it while it awaits its
    // acknowledgement, or, once its slot is taken again, have another
    // buffer resent to the peer in its place.
    std::vector<uint8_t> datagram;
    std::string address;
    int32_t port = 0;
    int32_t socketId = -1;
    int64_t lastSend = 0;
    int32_t resends = 0;
};

std::list<RelyPeer> g_peers;
std::list<RelyPending> g_pending;
uint32_t g_sequence = 1;

bool Later(int64_t since, int64_t delay) {
    // Compared as single-precision seconds, "greater than" the delay.
    const float elapsed = static_cast<float>(Net_Now() - since) / 1000000.0f;
    return elapsed > static_cast<float>(delay) / 1000000.0f;
}

int32_t SendSequenced(int32_t socketId, const char* host, int32_t port, uint32_t type, const uint8_t* payload,
                      int32_t size) {
    const uint32_t sequence = g_sequence++;
    std::vector<uint8_t> datagram(static_cast<size_t>(kRelyHeaderSize + size));
    Wire_PutU32(datagram.data() + 4, type);
    Wire_PutU32(datagram.data() + 8, sequence);
    if (size > 0) std::memcpy(datagram.data() + kRelyHeaderSize, payload, static_cast<size_t>(size));
    Wire_PutU32(datagram.data(), Crc32_Buffer(datagram.data() + 4, static_cast<int>(datagram.size() - 4)));
    const int32_t r = Network_SendUdpBytes(socketId, host, port, datagram.data(), static_cast<int32_t>(datagram.size()),
                                           false);
    RelyPending pending;
    pending.sequence = sequence;
    pending.datagram = std::move(datagram);
    pending.address = host;
    pending.port = port;
    pending.socketId = socketId;
    pending.lastSend = Net_Now();
    g_pending.push_back(std::move(pending));
    return r;
}

int32_t PendingAcks(const RelyPeer& peer) {
    return (peer.writeIndex - peer.readIndex + kRelyRingSize) % kRelyRingSize;
}

void FlushAcks(RelyPeer& peer) {
    const int32_t count = PendingAcks(peer);
    if (count == 0) return;
    std::vector<uint8_t> list(static_cast<size_t>(count) * 4);
    int32_t at = peer.readIndex;
    for (int32_t i = 0; i < count; ++i) {
        Wire_PutU32(list.data() + i * 4, peer.ring[at]);
        at = (at + 1) % kRelyRingSize;
    }
    SendSequenced(peer.socketId, peer.address.c_str(), peer.port, 2, list.data(), static_cast<int32_t>(list.size()));
    peer.readIndex = peer.writeIndex;
    peer.lastAck = Net_Now();
}

RelyPeer* FindPeer(const char* sender, int32_t port, int32_t socketId) {
    for (RelyPeer& p : g_peers)
        if (p.port == port && p.socketId == socketId && p.address == sender) return &p;
    return nullptr;
}

} // namespace

int32_t Rely_Send(int32_t socketId, const char* host, int32_t port, const uint8_t* payload, int32_t size) {
    const int32_t r = SendSequenced(socketId, host, port, 1, payload, size);
    if (r > kRelyHeaderSize) return r - kRelyHeaderSize;
    if (r >= 0) return -4;
    return r;
}

bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t senderPort, uint32_t sequence) {
    RelyPeer* peer = FindPeer(sender, senderPort, socketId);
    if (peer == nullptr) {
        if (static_cast<int32_t>(g_peers.size()) >= kRelyMaxPeers) g_peers.pop_front();
        g_peers.emplace_back();
        peer = &g_peers.back();
        peer->address = sender;
        peer->port = senderPort;
        peer->socketId = socketId;
        peer->lastAck = Net_Now();
    } else {
        for (uint32_t seen : peer->ring)
            if (seen == sequence) {
                g_DebugConsole->Output("Already received packet %d from %s:%d\n", static_cast<int32_t>(sequence), sender,
                                       senderPort);
                return false;
            }
    }
    peer->ring[peer->writeIndex] = sequence;
    peer->writeIndex = static_cast<uint8_t>((peer->writeIndex + 1) % kRelyRingSize);
    if (PendingAcks(*peer) == kRelyRingSize - 1) FlushAcks(*peer);
    return true;
}

bool Rely_Acknowledge(uint32_t sequence) {
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it)
        if (it->sequence == sequence) {
            g_pending.erase(it);
            return true;
        }
    return false;
}

bool Rely_Receive(int32_t socketId, uint8_t* datagram, int32_t length, const char* sender, int32_t senderPort,
                  int32_t* payloadOffset) {
    const uint8_t type = length >= 8 ? datagram[4] : 0xFF;
    const int32_t needed = type == 0 ? 8 : kRelyHeaderSize;
    if (length < needed) {
        g_DebugConsole->Output("RELY: short packet from %s:%d (%d bytes), discarding!\n", sender, senderPort, length);
        return false;
    }
    if (Crc32_Buffer(datagram + 4, length - 4) != Wire_GetU32(datagram)) {
        g_DebugConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", sender,
                               senderPort);
        return false;
    }
    switch (type) {
    case 0: *payloadOffset = 8; return true;
    case 1:
        if (!Rely_RecordReceived(socketId, sender, senderPort, Wire_GetU32(datagram + 8))) return false;
        *payloadOffset = kRelyHeaderSize;
        return true;
    case 2:
        if (Rely_RecordReceived(socketId, sender, senderPort, Wire_GetU32(datagram + 8)))
            for (int32_t i = 0; i < (length - kRelyHeaderSize) / 4; ++i)
                Rely_Acknowledge(Wire_GetU32(datagram + kRelyHeaderSize + i * 4));
        return false;
    default:
        g_DebugConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, senderPort);
        return false;
    }
}

void Rely_Timers() {
    for (RelyPeer& peer : g_peers)
        if (PendingAcks(peer) > 0 && Later(peer.lastAck, kAckDelayUs)) FlushAcks(peer);
    while (!g_pending.empty() && Later(g_pending.front().lastSend, kResendDelayUs)) {
        RelyPending record = std::move(g_pending.front());
        g_pending.pop_front();
        if (record.resends >= kRelyMaxResends) continue;
        const int32_t r = Network_SendUdpBytes(record.socketId, record.address.c_str(), record.port,
                                               record.datagram.data(), static_cast<int32_t>(record.datagram.size()),
                                               false);
        if (r < 0) continue;
        ++record.resends;
        record.lastSend = Net_Now();
        g_pending.push_back(std::move(record));
    }
}

void Rely_EndRun() {
    // A resend through a closed socket fails and drops its record; these go
    // at once, so none leaves through an unrelated socket of the next run
    // that happens to take the same id: from another port the peer would
    // take it for a new datagram and deliver it twice, and a stream socket
    // would put it into its own connection.
    g_pending.clear();
}

void Rely_Reset() {
    g_peers.clear();
    g_pending.clear();
    g_sequence = 1;
}

int32_t Rely_PendingCount() {
    return static_cast<int32_t>(g_pending.size());
}

int32_t Rely_PeerCount() {
    return static_cast<int32_t>(g_peers.size());
}
