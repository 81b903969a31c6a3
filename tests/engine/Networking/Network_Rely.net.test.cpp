// Reliable UDP between two sockets of the layer, on the virtual clock; a
// relay of ours stands between them where a datagram must be damaged,
// repeated or made up.
#include "tests/engine/Networking/NetTestSupport.h"

#include "engine/Base/Crc32.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Runner/Timing.h"

using namespace nettest;

namespace {

class NetRely : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        Crc32_InitTable();
        Rely_Reset();
        Timing_SetVirtualClock(true, 1000000);
        portA = FreePort(SOCK_DGRAM);
        portB = FreePort(SOCK_DGRAM);
        a = static_cast<int32_t>(Call("network_create_socket_ext", {Real(1), Real(portA)}));
        b = static_cast<int32_t>(Call("network_create_socket_ext", {Real(1), Real(portB)}));
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        Call("network_set_config", {Real(2), Real(a)});
        Call("network_set_config", {Real(2), Real(b)});
    }
    void TearDown() override {
        if (relay >= 0) close(relay);
        Timing_SetVirtualClock(false);
        NetFixture::TearDown();
    }
    double SendAB(size_t size, int32_t to = -1) {
        const int32_t buffer = BufferOf(Bytes(size, static_cast<uint8_t>(Events().size())));
        return Call("network_send_udp", {Real(a), Text("127.0.0.1"), Real(to < 0 ? portB : to), Real(buffer),
                                         Real(static_cast<double>(size))});
    }
    void Advance(double seconds) { Timing_AdvanceVirtualClock(static_cast<int64_t>(seconds * 1000000)); }
    // A UDP socket of ours between the two.
    int32_t OpenRelay() {
        relay = socket(AF_INET, SOCK_DGRAM, 0);
        relayPort = FreePort(SOCK_DGRAM);
        sockaddr_in at = Peer::Address(relayPort);
        EXPECT_EQ(bind(relay, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        return relayPort;
    }
    std::vector<uint8_t> RelayReceive() {
        pollfd p{relay, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return {};
        uint8_t bytes[2048];
        const ssize_t n = recv(relay, bytes, sizeof bytes, 0);
        return std::vector<uint8_t>(bytes, bytes + (n > 0 ? n : 0));
    }
    void RelayToB(const std::vector<uint8_t>& datagram) {
        sockaddr_in to = Peer::Address(portB);
        sendto(relay, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    static std::vector<uint8_t> Made(uint32_t type, uint32_t sequence, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> d(12);
        Wire_PutU32(d.data() + 4, type);
        Wire_PutU32(d.data() + 8, sequence);
        d.insert(d.end(), payload.begin(), payload.end());
        Wire_PutU32(d.data(), Crc32_Buffer(d.data() + 4, static_cast<int>(d.size() - 4)));
        return d;
    }
    std::string From(const char* text) const {
        char line[160];
        std::snprintf(line, sizeof line, text, relayPort);
        return line;
    }
    int32_t portA = 0, portB = 0, a = -1, b = -1;
    int relay = -1;
    int32_t relayPort = 0;
};

} // namespace

TEST_F(NetRely, FiveDatagramsFiveEventsOneAcknowledgement) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SendAB(10), 10);
    ASSERT_TRUE(StepUntil([] { return Events().size() == 5; }));
    for (const Event& e : Events()) {
        EXPECT_EQ(e.Real("id"), b);
        EXPECT_EQ(e.Real("size"), 10);
        EXPECT_EQ(e.Real("port"), portA);
    }
    EXPECT_EQ(Rely_PendingCount(), 5);
    Advance(0.9);
    Network_Step();
    EXPECT_EQ(Rely_PendingCount(), 5); // not yet a second
    Advance(0.2);
    Network_Step();
    EXPECT_EQ(Rely_PendingCount(), 6); // one acknowledgement for all five
    ASSERT_TRUE(StepUntil([] { return Rely_PendingCount() == 1; }));
    EXPECT_EQ(Events().size(), 5u);
}

TEST_F(NetRely, ADamagedDatagramIsResentAndDeliveredOnceAndARepeatIsDropped) {
    const int32_t via = OpenRelay();
    EXPECT_EQ(SendAB(16, via), 16);
    std::vector<uint8_t> datagram = RelayReceive();
    ASSERT_EQ(datagram.size(), 28u);
    std::vector<uint8_t> damaged = datagram;
    damaged[20] ^= 0xFF;
    RelayToB(damaged);
    ASSERT_TRUE(StepUntil([&] { return console.Has("does not match"); }));
    EXPECT_TRUE(console.Has(From("RELY: crc on incoming packet from 127.0.0.1:%d does not match, discarding!\n")));
    EXPECT_TRUE(Events().empty());

    Advance(3.1);
    Network_Step(); // the sender's resend
    const std::vector<uint8_t> again = RelayReceive();
    EXPECT_EQ(again, datagram);
    RelayToB(again);
    ASSERT_TRUE(StepUntil([] { return Events().size() == 1; }));
    EXPECT_EQ(Events()[0].payload, Bytes(16, 0));
    RelayToB(again);
    ASSERT_TRUE(StepUntil([&] { return console.Has("Already received"); }));
    EXPECT_TRUE(console.Has(From("Already received packet 1 from 127.0.0.1:%d\n")));
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(NetRely, UnknownTypesAndShortDatagramsAreDroppedWithALine) {
    OpenRelay();
    RelayToB({}); // an empty datagram is dropped and holds up nothing
    RelayToB(Made(7, 1, Bytes(4)));
    ASSERT_TRUE(StepUntil([&] { return console.Has("unknown type"); }));
    EXPECT_TRUE(console.Has(From("RELY: malformed packet from 127.0.0.1:%d (unknown type).  discarding!\n")));
    std::vector<uint8_t> shortOne = Made(1, 2, {});
    shortOne.resize(10);
    RelayToB(shortOne);
    ASSERT_TRUE(StepUntil([&] { return console.Has("short packet"); }));
    // Type 0 is unsequenced: its payload starts at offset 8.
    std::vector<uint8_t> plain(8);
    Wire_PutU32(plain.data() + 4, 0);
    plain.push_back('x');
    Wire_PutU32(plain.data(), Crc32_Buffer(plain.data() + 4, 5));
    RelayToB(plain);
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].payload, std::vector<uint8_t>{'x'});
}

TEST_F(NetRely, The254thDatagramIsAcknowledgedAtOnce) {
    for (int i = 0; i < 254; ++i)
        SendAB(4);
    ASSERT_TRUE(StepUntil([] { return Events().size() == 254; }));
    EXPECT_EQ(Rely_PendingCount(), 255); // the acknowledgement went out without the timer
    ASSERT_TRUE(StepUntil([] { return Rely_PendingCount() == 1; }));
}

TEST_F(NetRely, RecordsAreBounded) {
    // A datagram nobody acknowledges goes after kRelyMaxResends resends.
    SendAB(4, FreePort(SOCK_DGRAM));
    for (int i = 0; i < kRelyMaxResends; ++i) {
        Advance(3.1);
        Network_Step();
        ASSERT_EQ(Rely_PendingCount(), 1) << i;
    }
    Advance(3.1);
    Network_Step();
    EXPECT_EQ(Rely_PendingCount(), 0);

    // A peer keeps a window of its last 255 sequence numbers: an old number
    // outside it counts as new, and the record does not grow.
    OpenRelay();
    for (uint32_t n = 1; n <= 300; ++n) {
        RelayToB(Made(1, n, {}));
        if (n % 25 == 0) {
            ASSERT_TRUE(StepUntil([&] { return Events().size() == n; }));
        }
    }
    RelayToB(Made(1, 1, {}));
    ASSERT_TRUE(StepUntil([] { return Events().size() == 301; }));
    EXPECT_EQ(Rely_PeerCount(), 1);

    // At most kRelyMaxPeers peers are kept. The senders stay open until all
    // have sent, so each has a port of its own.
    std::vector<int> senders;
    for (int i = 0; i < kRelyMaxPeers + 1; ++i) {
        senders.push_back(socket(AF_INET, SOCK_DGRAM, 0));
        const std::vector<uint8_t> d = Made(1, 1, {});
        sockaddr_in to = Peer::Address(portB);
        sendto(senders.back(), d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (i % 16 == 15) {
            ASSERT_TRUE(StepUntil([&] { return Events().size() == static_cast<size_t>(302 + i); }));
        }
    }
    ASSERT_TRUE(StepUntil([] { return Events().size() == static_cast<size_t>(301 + kRelyMaxPeers + 1); }));
    EXPECT_EQ(Rely_PeerCount(), kRelyMaxPeers);
    for (int h : senders)
        close(h);
}

// The sequence counter and the peer records last the whole program: after a
// game run ends (its sockets closed) the next send goes on counting, and the
// senders seen are still known.
TEST_F(NetRely, TheSequenceAndThePeersOutliveAGameRun) {
    const int32_t via = OpenRelay();
    EXPECT_EQ(SendAB(4, via), 4);
    const std::vector<uint8_t> first = RelayReceive();
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(Wire_GetU32(first.data() + 8), 1u);
    RelayToB(Made(1, 1, {}));
    ASSERT_TRUE(StepUntil([] { return Events().size() == 1; }));
    ASSERT_EQ(Rely_PeerCount(), 1);
    Network_End();
    EXPECT_EQ(Rely_PendingCount(), 0) << "its socket went with the run";
    EXPECT_EQ(Rely_PeerCount(), 1);
    a = static_cast<int32_t>(Call("network_create_socket_ext", {Real(1), Real(portA)}));
    ASSERT_GE(a, 0);
    Call("network_set_config", {Real(2), Real(a)});
    EXPECT_EQ(SendAB(4, via), 4);
    const std::vector<uint8_t> next = RelayReceive();
    ASSERT_EQ(next.size(), 16u);
    EXPECT_EQ(Wire_GetU32(next.data() + 8), 2u) << "the counter goes on";
}
