// Sockets, framing, the handshake, servers and the built-ins, against plain
// loopback peers of ours and against the layer's own servers.
#include "tests/engine/Networking/NetTestSupport.h"

#include <sched.h>

#include <atomic>

#include "engine/Networking/Network_Handshake.h"
#include "engine/Networking/kkServer.h"
#include "engine/Runner/CommandLineSwitches.h"

using namespace nettest;

namespace {

class NetSockets : public NetFixture {};

// Copied by the constant's size, so comparisons cover each byte. The tests read 18 bytes for it,
// and a greeting of another length fails them.
std::vector<uint8_t> Greeting() {
    return std::vector<uint8_t>(kHandshakeGreeting, kHandshakeGreeting + kHandshakeGreetingSize);
}

// Lays the words out one after another through Wire_PutU32, four bytes each: three words give 12
// bytes with the third at offset 8.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out(words.size() * 4);
    size_t i = 0;
    for (uint32_t w : words)
        Wire_PutU32(out.data() + 4 * i++, w);
    return out;
}

// The third word is the reply's own length. Four words make 16 bytes, so the default is the one a
// server takes; another value gives a reply that is wrong in that word alone.
std::vector<uint8_t> Reply(uint32_t length = 16) {
    std::vector<uint8_t> r = Words({kHandshakeReplyA, kHandshakeReplyB, length, 0});
    return r;
}

} // namespace

TEST_F(NetSockets, ResolvesLocalhostAndDottedTextAndFailsUnknownHosts) {
    // Looked up first, so a missing registration fails here by name and not as a puzzling result
    // further down.
    ASSERT_TRUE(Builtin_FindByName("network_resolve") >= 0);
    builtintest::Outcome o = builtintest::CallCatching("network_resolve", {Text("localhost")});
    EXPECT_EQ(builtintest::TextOf(o.result), "127.0.0.1");
    // The result is a string value owned by the test, so it is released before the outcome is
    // assigned again.
    ScriptValue_Release(&o.result);
    char text[64];
    ASSERT_TRUE(Socket_ResolveToText("192.168.100.100", text, sizeof text));
    EXPECT_STREQ(text, "192.168.100.100");
    // The top-level name "invalid" is reserved and never resolves, so this failure does not depend
    // on the network the test runs in. The built-in answers an empty string, not an error value.
    o = builtintest::CallCatching("network_resolve", {Text("no-such-host.invalid")});
    EXPECT_EQ(builtintest::TextOf(o.result), "");
    ScriptValue_Release(&o.result);

    const double tcp = Call("network_create_socket", {Real(0)});
    // The connect blocks by default, so the failed lookup is already the call's result: -1 at
    // once, with no event to wait for.
    EXPECT_EQ(Call("network_connect", {Real(tcp), Text("no-such-host.invalid"), Real(FreePort())}), -1);
    const double udp = Call("network_create_socket", {Real(1)});
    const int32_t buffer = BufferOf(Bytes(4));
    // For a datagram the name is looked up in the send itself, so an unknown host turns the send
    // into -1 instead of the 4 bytes it would otherwise report.
    EXPECT_EQ(Call("network_send_udp_raw", {Real(udp), Text("no-such-host.invalid"), Real(4000), Real(buffer), Real(4)}),
              -1);
}

TEST_F(NetSockets, BlockingConnectToAClosedPortFailsAndTheNextConnectMakesANewHandle) {
    // Nobody listens on this port until the peer does so below. The order matters: the first
    // connect has to be refused and the second, to the same port, accepted.
    const int32_t port = FreePort();
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(s), Text("127.0.0.1"), Real(port)}), -1);
    // The failed connect gives up the system handle but keeps the table entry, so the script's
    // index stays valid for another try.
    EXPECT_EQ(SocketTable_Entry(s)->socket->handle, kInvalidHandle);
    Peer peer;
    peer.Listen(port);
    EXPECT_EQ(Call("network_connect_raw", {Real(s), Text("localhost"), Real(port)}), 0);
    EXPECT_NE(SocketTable_Entry(s)->socket->handle, kInvalidHandle);
    // The address kept is the resolved dotted text, not the name "localhost" that was passed in.
    EXPECT_STREQ(SocketTable_Entry(s)->socket->address, "127.0.0.1");
}

TEST_F(NetSockets, NonBlockingConnectsReportTheirOutcomeAsAnEvent) {
    // With parameter 1 set to 1 a connect only starts: it answers 0 and the outcome comes later as
    // an event of type 4.
    Call("network_set_config", {Real(1), Real(1)});
    Peer peer;
    const int32_t port = FreePort();
    peer.Listen(port);
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(s), Text("127.0.0.1"), Real(port)}), 0);
    // The event has to come out of a step. Even on loopback, where the connect may already be
    // finished, the call itself raises nothing.
    EXPECT_TRUE(Events().empty());
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    char expect[96];
    // The text pins the keys and their order. Both id and socket carry the connecting socket's
    // index, and the port is the one connected to.
    std::snprintf(expect, sizeof expect, "type=4 id=%d socket=%d succeeded=1 port=%d ip=127.0.0.1", s, s, port);
    EXPECT_EQ(Events()[0].Text(), expect);

    // A refused connect is a failure, never a later success.
    Events().clear();
    const int32_t refused = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    // Still 0, although nobody listens there: a refusal is not known when the call returns, and
    // only the event's succeeded key tells it.
    EXPECT_EQ(Call("network_connect_raw", {Real(refused), Text("127.0.0.1"), Real(FreePort())}), 0);
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events()[0].Real("succeeded"), 0);
}

TEST_F(NetSockets, TheTableHolds1024Sockets) {
    // Starts from an empty table, so the indices come out in order, 0 up to the last. A socket
    // left over from earlier would shift them and fail the first comparison.
    for (int i = 0; i < kSocketTableSize; ++i)
        ASSERT_EQ(Call("network_create_socket", {Real(0)}), i);
    EXPECT_EQ(Call("network_create_socket", {Real(0)}), -1);
    EXPECT_NE(lastError.find("Cannot allocate any more sockets"), std::string::npos) << lastError;
    // Freeing one index in the middle of a full table leaves a single free place, so the next
    // create has to find and reuse 17 rather than count on from the end.
    Call("network_destroy", {Real(17)});
    EXPECT_EQ(Call("network_create_socket", {Real(0)}), 17);
}

TEST_F(NetSockets, FramedPacketsAreReassembledAcrossReads) {
    Peer peer;
    const int32_t port = FreePort();
    peer.Listen(port);
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    ASSERT_EQ(Call("network_connect_raw", {Real(s), Text("127.0.0.1"), Real(port)}), 0);
    ASSERT_TRUE(peer.Accept());
    kkSocket* socket = SocketTable_Entry(s)->socket;
    // Sends one piece and steps until the socket holds no unread bytes, so that the next piece is
    // met by a later read. Sent back to back, the pieces could merge into one read and the
    // reassembly would not be exercised.
    auto sendAndRead = [&](const std::vector<uint8_t>& bytes) {
        peer.Send(bytes);
        ASSERT_TRUE(StepUntil([&] { return socket->BytesAvailable() == 0; }));
    };
    const std::vector<uint8_t> payload = Bytes(100);
    // The packet is 112 bytes, a 12-byte header and 100 of payload. The cuts fall at 20 and 70, so
    // the reads bring the header with 8 payload bytes, then 50, then the last 42; only the last
    // may raise the event.
    const std::vector<uint8_t> packet = Framed(payload);
    sendAndRead({packet.begin(), packet.begin() + 20});
    sendAndRead({packet.begin() + 20, packet.begin() + 70});
    EXPECT_TRUE(Events().empty());
    sendAndRead({packet.begin() + 70, packet.end()});
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].payload, payload);
    EXPECT_EQ(Events()[0].Real("size"), 100);
    EXPECT_EQ(Events()[0].Real("type"), 3);

    // Two packets in one chunk, one of them empty, then a short raw unit.
    Events().clear();
    std::vector<uint8_t> two = Framed(Bytes(5, 9));
    // A header with no payload is a packet of its own: it raises an event of size 0 instead of
    // being skipped or taken for the start of the next packet.
    const std::vector<uint8_t> empty = Framed({});
    two.insert(two.end(), empty.begin(), empty.end());
    sendAndRead(two);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].payload, Bytes(5, 9));
    EXPECT_EQ(Events()[1].Real("size"), 0);
    Events().clear();
    // Seven bytes are fewer than a header. They are delivered as they are, at once, and do not sit
    // waiting for more.
    sendAndRead(Bytes(7));
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].payload, Bytes(7));

    // A raw stream: each read is delivered unchanged, a header with another
    // size word included.
    Events().clear();
    const std::vector<uint8_t> odd = Words({0xDEADC0DEu, 13u, 1u, 2u});
    sendAndRead(odd);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].payload, odd);

    // Behind the debugger's header the third word is the whole unit's
    // length, a short one included; a unit of no bytes is raw.
    Events().clear();
    // Twelve bytes whose third word says 5: the first event gets bytes 0 to 4, cutting through the
    // header itself, and the remaining 7 bytes follow as a raw unit in a second event.
    const std::vector<uint8_t> shortUnit = Words({0xBE11C0DEu, 44u, 5u});
    sendAndRead(shortUnit);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].payload, std::vector<uint8_t>(shortUnit.begin(), shortUnit.begin() + 5));
    EXPECT_EQ(Events()[1].payload, std::vector<uint8_t>(shortUnit.begin() + 5, shortUnit.end()));
    Events().clear();
    // A length of 0 would consume nothing, so taking it as a unit could never move forward. All 12
    // bytes come out raw in one event instead.
    const std::vector<uint8_t> noUnit = Words({0xBE11C0DEu, 44u, 0u});
    sendAndRead(noUnit);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].payload, noUnit);
}

TEST_F(NetSockets, FramedClientAndServerOfTheLayerHandshakeExchangeAndPart) {
    const int32_t port = FreePort();
    const int32_t server = static_cast<int32_t>(Call("network_create_server", {Real(0), Real(port), Real(4)}));
    ASSERT_GE(server, 0);
    const int32_t client = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    // The blocking connect serves the layer's own server while it waits.
    ASSERT_EQ(Call("network_connect", {Real(client), Text("127.0.0.1"), Real(port)}), 0);
    EXPECT_TRUE(console.Has("synchronous handshake step 2 completed."));
    // The only event is the server's connect. The client, connecting in blocking mode, learns its
    // success from the result 0 and gets no event of type 4.
    ASSERT_EQ(Events().size(), 1u);
    const Event connected = Events()[0];
    EXPECT_EQ(connected.Real("type"), 1);
    EXPECT_EQ(connected.Real("id"), server);
    // The port in a connect event is the server's own port here, not the one the client was given
    // by the system.
    EXPECT_EQ(connected.Real("port"), port);
    EXPECT_EQ(connected.keys.at("ip"), "127.0.0.1");
    const int32_t accepted = static_cast<int32_t>(connected.Real("socket"));

    Events().clear();
    const int32_t buffer = BufferOf(Bytes(30));
    // A packet send answers the bytes on the wire, header included: 30 + 12 = 42, and 10 + 12 = 22
    // for the other direction.
    EXPECT_EQ(Call("network_send_packet", {Real(client), Real(buffer), Real(30)}), 42);
    EXPECT_EQ(Call("network_send_packet", {Real(accepted), Real(buffer), Real(10)}), 22);
    ASSERT_TRUE(StepUntil([] { return Events().size() >= 2; }));
    // The payload lengths tell the directions apart: 30 bytes went to the server's side, 10 to the
    // client. The checks by position also fix the order, the accepted socket's event before the
    // client's.
    EXPECT_EQ(Events()[0].Real("id"), accepted);
    EXPECT_EQ(Events()[0].payload, Bytes(30));
    EXPECT_EQ(Events()[1].Real("id"), client);
    EXPECT_EQ(Events()[1].payload, Bytes(10));

    Events().clear();
    Call("network_destroy", {Real(client)});
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events()[0].Real("type"), 2);
    EXPECT_EQ(Events()[0].Real("socket"), accepted);
    // The server frees the entry of a client that left, so the index named in the disconnect event
    // is no longer in use after the step.
    EXPECT_EQ(SocketTable_Entry(accepted), nullptr);
}

TEST_F(NetSockets, AChangedGreetingFailsTheAsynchronousHandshake) {
    // Non-blocking, because the peer must accept and send its greeting from this same thread after
    // the connect call has returned. A blocking connect would wait for a greeting nobody could
    // send.
    Call("network_set_config", {Real(1), Real(1)});
    Peer peer;
    const int32_t port = FreePort();
    peer.Listen(port);
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    ASSERT_EQ(Call("network_connect", {Real(s), Text("127.0.0.1"), Real(port)}), 0);
    ASSERT_TRUE(peer.Accept());
    std::vector<uint8_t> greeting = Greeting();
    // One byte is changed and the length kept at 18, so the failure comes from comparing the
    // contents and not from a greeting that is too short.
    greeting[3] = 'k';
    peer.Send(greeting);
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    // The TCP connect itself succeeded. The script still hears a failure, as the one event covers
    // connect and handshake together.
    EXPECT_EQ(Events()[0].Real("succeeded"), 0);
    char line[80];
    std::snprintf(line, sizeof line, "Socket(%d): Handshake step 1 failed (format mismatch).\n", s);
    EXPECT_TRUE(console.Has(line)) << console.m_text;
}

TEST_F(NetSockets, TheAsynchronousHandshakeWithAPeerOfOurs) {
    Call("network_set_config", {Real(1), Real(1)});
    Peer peer;
    const int32_t port = FreePort();
    peer.Listen(port);
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    ASSERT_EQ(Call("network_connect", {Real(s), Text("127.0.0.1"), Real(port)}), 0);
    ASSERT_TRUE(peer.Accept());
    peer.Send(Greeting());
    std::vector<uint8_t> reply;
    // The reply is sent by a step of the layer, so the peer reads with a short wait inside the
    // loop. One long read outside it would block with nobody stepping.
    ASSERT_TRUE(StepUntil([&] { return (reply = peer.Receive(16, 10)).size() == 16; }));
    EXPECT_EQ(reply, Reply());
    // Sending the reply is not yet success: the event waits for the peer's 12-byte confirmation.
    // The exchange is 18 bytes in, 16 out, 12 in.
    EXPECT_TRUE(Events().empty());
    peer.Send(Words({kHandshakeConfirmC, kHandshakeConfirmD, 12}));
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events()[0].Real("succeeded"), 1);
    EXPECT_TRUE(console.Has("Handshake completed."));
}

TEST_F(NetSockets, ServersRefuseBadRepliesAndClientsOverTheLimit) {
    const int32_t port = FreePort();
    const int32_t server = static_cast<int32_t>(Call("network_create_server", {Real(0), Real(port), Real(1)}));
    ASSERT_GE(server, 0);
    // A reply with the right words but length 17: no connect event.
    Peer bad;
    ASSERT_TRUE(bad.Connect(port));
    ASSERT_TRUE(StepUntil([&] { return console.Has("Connected"); }));
    EXPECT_EQ(bad.Receive(18), Greeting());
    // All four words are as expected except the length, 17 for a reply of 16 bytes. The server
    // must check that word too, and the login fails without any event.
    bad.Send(Reply(17));
    ASSERT_TRUE(StepUntil([&] { return console.Has("ERROR: login failed\n"); }));
    EXPECT_TRUE(Events().empty());

    // Limit 1: the second client hears "BX:BYE"; after the first leaves a
    // new one is served.
    Peer first, second, third;
    // The limit is 1 and the peer with the bad reply is still open on its own side, so this
    // greeting also shows that a failed login gives its place back.
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(StepUntil([&] { return first.Receive(18, 10).size() == 18; }));
    first.Send(Reply());
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    ASSERT_TRUE(second.Connect(port));
    std::vector<uint8_t> refusal;
    // A refused client gets 6 bytes where a served one gets the 18-byte greeting, so the length
    // read is enough to tell the two apart.
    ASSERT_TRUE(StepUntil([&] { return (refusal = second.Receive(6, 10)).size() == 6; }));
    EXPECT_EQ(std::string(refusal.begin(), refusal.end()), "BX:BYE");
    EXPECT_TRUE(console.Has("Client Refused: 127.0.0.1\n"));
    first.Close();
    // Waits for the disconnect, the second event after the first client's connect. The third
    // client therefore arrives when the place is known to be free.
    ASSERT_TRUE(StepUntil([] { return Events().size() == 2; }));
    EXPECT_EQ(Events()[1].Real("type"), 2);
    ASSERT_TRUE(third.Connect(port));
    ASSERT_TRUE(StepUntil([&] { return third.Receive(18, 10).size() == 18; }));

    // An accept that finds no client waiting says why.
    EXPECT_EQ(SocketTable_Entry(server)->server->mainSocket->Accept(), kInvalidHandle);
    EXPECT_TRUE(console.Has("Error (WSAEWOULDBLOCK): operation would block\n")) << console.m_text;
}

// Clients that closed their end before the server stepped again no longer
// hold their places when the next client is judged against the limit: two
// at a time against a limit of 2, round after round, none is refused.
TEST_F(NetSockets, ClosedClientsHoldNoPlaceWhenTheNextOneIsJudged) {
    const int32_t port = FreePort();
    ASSERT_GE(Call("network_create_server", {Real(0), Real(port), Real(2)}), 0);
    for (int32_t round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        Peer pair[2];
        for (Peer& p : pair) {
            ASSERT_TRUE(p.Connect(port));
            std::vector<uint8_t> heard;
            // Stops at the first bytes of any kind instead of waiting for 18. A refusal of 6 bytes
            // then ends the loop at once and shows its text in the message below.
            ASSERT_TRUE(StepUntil([&] { return !(heard = p.Receive(18, 10)).empty(); }));
            ASSERT_EQ(heard, Greeting()) << std::string(heard.begin(), heard.end());
        }
        // No step follows the closes. The next round's connect therefore reaches the server while
        // both closed clients still have their places in the table, which is the case under test.
        for (Peer& p : pair)
            p.Close();
    }
    EXPECT_FALSE(console.Has("Client Refused"));
}

// A close and a newcomer seen in one step, against a limit of 1: the
// closed client's place is free, so the newcomer is taken; the events keep
// the step's order of places (the own socket's accept before the client's
// close).
TEST_F(NetSockets, ANewcomerTakesThePlaceOfAClientClosedInTheSameStep) {
    const int32_t port = FreePort();
    // A raw server greets nobody and raises the connect event at accept, so one step is enough to
    // take the newcomer and no handshake bytes mix into the peer's stream.
    const int32_t server = static_cast<int32_t>(Call("network_create_server_raw", {Real(0), Real(port), Real(1)}));
    ASSERT_GE(server, 0);
    Peer first, second;
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(StepUntil([] { return Events().size() == 1; }));
    const double firstId = Events()[0].Real("socket");
    first.Close();
    ASSERT_TRUE(second.Connect(port));
    // Both are waiting for the server before its next step.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Exactly one step, not a loop: the close and the new connection must be met together. Two
    // steps would free the place first and the test would pass without trying the case.
    Network_Step();
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[1].Real("type"), 1) << "the newcomer's connect first";
    // The closed client's entry is still occupied when the newcomer is accepted, so the newcomer
    // gets another index. The limit counts live clients, not entries.
    EXPECT_NE(Events()[1].Real("socket"), firstId);
    EXPECT_EQ(Events()[2].Real("type"), 2);
    EXPECT_EQ(Events()[2].Real("socket"), firstId);
    EXPECT_FALSE(console.Has("Client Refused"));
    EXPECT_EQ(second.Receive(6, 50).size(), 0u) << "no BX:BYE";
}

// A client that connects and closes at once, a thousand times, a few
// ahead of the server's accepts, against a limit of 2: whatever the
// interleaving (server and client on one processor, or on any), none is
// refused, as a closed client never holds a place a newcomer needs.
TEST_F(NetSockets, AThousandQuickClientsAgainstALimitOfTwoAreNeverRefused) {
    // The mask the thread started with, put back at the end of each pass. Without that the second
    // pass, and any later test in this process, would stay on one processor.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    for (bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "on one processor" : "on any processor");
        if (pinned) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            // Set before the client thread is created, because a new thread inherits the mask of
            // the one that makes it. Both then share the processor.
            ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        }
        const int32_t port = FreePort();
        const int32_t server = static_cast<int32_t>(Call("network_create_server", {Real(0), Real(port), Real(2)}));
        ASSERT_GE(server, 0);
        // The client may run up to 4 connections ahead of what the server has judged. That is
        // twice the limit of 2, so closed clients regularly wait in the queue with newcomers
        // behind them.
        constexpr int32_t kCycles = 1000, kAhead = 4;
        // Written by the stepping thread and read by the client thread, hence atomic. The client
        // uses it to hold itself back.
        std::atomic<int32_t> handled{0};
        std::atomic<bool> failed{false};
        std::thread client([&] {
            for (int32_t i = 0; i < kCycles && !failed; ++i) {
                // The wait gives up after 10 seconds, so the client thread cannot spin for ever if
                // the server stops judging, and the join below is reached.
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (i - handled.load() >= kAhead && std::chrono::steady_clock::now() < end)
                    std::this_thread::yield();
                Peer p;
                if (!p.Connect(port)) failed = true;
            }
        });
        // Counts over the whole console text from its start, so the result is a running total and
        // not what the last step added. The text has to be cleared before the next pass.
        auto count = [&](const char* what) {
            int32_t n = 0;
            for (size_t at = console.m_text.find(what); at != std::string::npos;
                 at = console.m_text.find(what, at + 1))
                ++n;
            return n;
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int32_t accepted = 0, refused = 0;
        // Each client ends up in one of the two counts, so their sum reaches 1000 when all are
        // judged. A client that could not connect, or 60 seconds, ends the loop as well.
        while (accepted + refused < kCycles && !failed && std::chrono::steady_clock::now() < end) {
            Network_Step();
            accepted = count(") Connected: ");
            refused = count("Client Refused");
            handled = accepted + refused;
            std::this_thread::yield();
        }
        // The thread refers to locals of this block, so it is joined before they go. Keep ASSERT
        // macros out of the stretch between its creation and here: their early return would
        // destroy a joinable thread, which ends the process.
        client.join();
        EXPECT_FALSE(failed);
        EXPECT_EQ(accepted, kCycles);
        EXPECT_EQ(refused, 0);
        // Each pass makes its own server; the old one, and the log it was counted from, go before
        // the next begins.
        Call("network_destroy", {Real(server)});
        console.m_text.clear();
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    }
}

TEST_F(NetSockets, AClientLeavingBeforeItsReplyRaisesNoEvent) {
    const int32_t port = FreePort();
    ASSERT_GE(Call("network_create_server", {Real(0), Real(port), Real(5)}), 0);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(StepUntil([&] { return peer.Receive(18, 10).size() == 18; }));
    peer.Close();
    ASSERT_TRUE(StepUntil([&] { return console.Has("Disconnected: 127.0.0.1"); }));
    // The console notes the departure, but the script was never told of a connect, so it must not
    // hear of a disconnect either.
    EXPECT_TRUE(Events().empty());
}

TEST_F(NetSockets, RawServersRaiseConnectAtAcceptAndReuseTheEventMap) {
    const int32_t port = FreePort();
    const int32_t server = static_cast<int32_t>(Call("network_create_server_raw", {Real(0), Real(port), Real(5)}));
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    // Sent without waiting for the accept, so the bytes can already be there when the server takes
    // the client. The connect event must still come before the data event.
    peer.Send(Bytes(9));
    ASSERT_TRUE(StepUntil([] { return Events().size() >= 2; }));
    EXPECT_EQ(Events()[0].Real("type"), 1);
    EXPECT_EQ(Events()[0].keyCount, 6);
    EXPECT_EQ(Events()[0].Real("id"), server);
    // The same map, cleared: the data event holds none of the connect keys.
    EXPECT_EQ(Events()[1].map, Events()[0].map);
    EXPECT_EQ(Events()[1].keys.count("other_port"), 0u);
    EXPECT_EQ(Events()[1].keyCount, 6);
    EXPECT_EQ(Events()[1].payload, Bytes(9));
    // No event is running any more, so no map is current.
    EXPECT_EQ(Async_CurrentLoad(), -1);
    // Made with the size hint 8: its keys are walked in the order of eight
    // buckets.
    ASSERT_NE(DsMap_Get(Events()[0].map), nullptr);
    EXPECT_EQ(DsMap_Get(Events()[0].map)->BucketCount(), 8);
}

TEST_F(NetSockets, DatagramServersReportTheSender) {
    const int32_t port = FreePort(SOCK_DGRAM);
    const int32_t server = static_cast<int32_t>(Call("network_create_server", {Real(1), Real(port), Real(5)}));
    ASSERT_GE(server, 0);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(sender, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in from = Peer::Address(4000, "127.0.0.5");
    ASSERT_EQ(bind(sender, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    sockaddr_in to = Peer::Address(port);
    // An empty datagram first: it must not hold up the one behind it.
    sendto(sender, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    const std::vector<uint8_t> datagram = Framed(Bytes(8));
    sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // A header claiming more than the datagram holds is dropped.
    std::vector<uint8_t> lying = Framed(Bytes(8));
    // Offset 8 holds the payload size. It now claims 9 while 8 bytes follow the header; a datagram
    // has no later part to wait for, so it is dropped instead of being kept as incomplete.
    Wire_PutU32(lying.data() + 8, 9);
    sendto(sender, lying.data(), lying.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(sender);
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    // One step more, so that the count of 1 shows the false datagram was dropped and not merely
    // still unread.
    Network_Step();
    ASSERT_EQ(Events().size(), 1u);
    // The buffer's number is taken from the event itself, as it depends on what was created
    // before. All other keys are fixed, order included.
    EXPECT_EQ(Events()[0].Text(), "type=3 id=" + std::to_string(server) + " port=4000 ip=127.0.0.5 buffer=" +
                                      Events()[0].keys.at("buffer") + " size=8");
    EXPECT_EQ(Events()[0].payload, Bytes(8));
    EXPECT_TRUE(console.Has("holds only 8, dropped."));
}

TEST_F(NetSockets, BuiltinRefusalsAndTheirTexts) {
    EXPECT_EQ(Call("network_create_socket", {Real(2)}), -1);
    EXPECT_NE(lastError.find("Error: Bluetooth not yet implemented"), std::string::npos);
    EXPECT_EQ(Call("network_create_server", {Real(0), Real(FreePort()), Real(1015)}), -1);
    EXPECT_NE(lastError.find("must be less than 1014 on this platform"), std::string::npos) << lastError;
    // The largest limit accepted: 1015 is refused above and 0 below, so both ends of the range are
    // held.
    EXPECT_GE(Call("network_create_server", {Real(0), Real(FreePort()), Real(1014)}), 0);
    EXPECT_EQ(Call("network_create_server", {Real(0), Real(FreePort()), Real(0)}), -1);
    EXPECT_NE(lastError.find("cannot be less than 1"), std::string::npos);
    EXPECT_EQ(Call("network_set_config", {Real(7), Real(0)}), -1);
    EXPECT_NE(lastError.find("network_set_config : unknown parameter"), std::string::npos);

    Peer peer;
    const int32_t s = ConnectRaw(peer);
    const int32_t buffer = BufferOf(Bytes(10));
    // A size beyond the buffer's bytes is refused, not read past.
    EXPECT_EQ(Call("network_send_raw", {Real(s), Real(buffer), Real(11)}), -1);
    EXPECT_EQ(Call("network_send_raw", {Real(s), Real(buffer), Real(10)}), 10);
    Call("network_destroy", {Real(s)});
    // A send on a destroyed index answers -1 without reporting an error, and the broadcast below
    // does the same. Scripts that outlive their socket see only the result.
    EXPECT_EQ(Call("network_send_packet", {Real(s), Real(buffer), Real(10)}), -1);
    EXPECT_EQ(lastError, "");
    EXPECT_EQ(Call("network_send_broadcast", {Real(s), Real(4000), Real(buffer), Real(10)}), -1);
    EXPECT_EQ(lastError, "");
    // The same dead socket, but now an error is reported: a bad buffer is noticed even when the
    // socket is gone.
    EXPECT_EQ(Call("network_send_broadcast", {Real(s), Real(4000), Real(999), Real(10)}), -1);
    EXPECT_NE(lastError.find("Illegal Buffer ID"), std::string::npos);
    // The result is 0, the same as for a connect that worked; only the reported text tells the two
    // apart.
    EXPECT_EQ(Call("network_connect", {Real(s), Text("127.0.0.1"), Real(1)}), 0);
    EXPECT_NE(lastError.find("Illegal socket index"), std::string::npos);
}

// Every error of the network built-ins is reported without ending the
// game: the report has no "FATAL" in it, and the call still gives the
// built-in's failure result.
TEST_F(NetSockets, BuiltinErrorsAreReportedAndTheGameGoesOn) {
    // Created and destroyed again to get an index that lies within the table but is empty, unlike
    // one that is out of range.
    const int32_t free = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    Call("network_destroy", {Real(free)});
    struct Case {
        const char* name;
        std::vector<double> args;
        double result;
        const char* text;
    } cases[] = {
        {"network_create_socket", {2}, -1, "Error: Bluetooth not yet implemented"},
        {"network_create_server", {0, static_cast<double>(FreePort()), 1015}, -1,
         "Maximum number of clients for server must be less than 1014 on this platform"},
        {"network_create_server", {0, static_cast<double>(FreePort()), 0}, -1,
         "Maximum number of clients for server cannot be less than 1"},
        {"network_create_server", {2, static_cast<double>(FreePort()), 1}, -1, "Error: Bluetooth not yet implemented"},
        {"network_connect", {static_cast<double>(free), 0, 1}, 0, "Illegal socket index"},
        {"network_connect", {static_cast<double>(free), 0}, 0, "Illegal argument count"},
        // The raw form takes any argument count: a bad socket is its error.
        {"network_connect_raw", {static_cast<double>(free), 0}, 0, "Illegal socket index"},
        {"network_send_broadcast", {static_cast<double>(free), 4000, 999, 10}, -1, "Illegal Buffer ID"},
        {"network_set_config", {7, 0}, -1, "network_set_config : unknown parameter"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (double x : c.args)
            args.push_back(Real(x));
        // The cases hold numbers only, so the 0 in second place stands in for the host and is
        // replaced by text here. The test for position 0 matches the prefix and so covers the raw
        // form too.
        if (std::string(c.name).rfind("network_connect", 0) == 0) args[1] = Text("127.0.0.1");
        // No case expects -999, so a call that never gives a result, or gives one that is not a
        // number, fails the comparison at the end.
        double result = -999;
        // Pointers are taken only after the vector is complete; adding an argument later could
        // move the values and leave them dangling.
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        const std::string report = valuetest::ErrorReportOf([&] {
            ScriptValue out;
            Builtin_CallByIndex(nullptr, nullptr, out, static_cast<int>(args.size()), Builtin_FindByName(c.name),
                                pointers.data());
            result = out.Kind() == VALUE_REAL ? out.real : -999;
            ScriptValue_Release(&out);
        });
        for (ScriptValue& v : args)
            ScriptValue_Release(&v);
        EXPECT_NE(report.find(c.text), std::string::npos) << c.name << ": " << report;
        EXPECT_EQ(report.find("FATAL"), std::string::npos) << c.name << ": " << report;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST_F(NetSockets, DestroyingAServerKeepsItsClientsEntries) {
    const int32_t port = FreePort();
    const int32_t server = static_cast<int32_t>(Call("network_create_server_raw", {Real(0), Real(port), Real(5)}));
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    const int32_t client = static_cast<int32_t>(Events()[0].Real("socket"));
    ASSERT_EQ(SocketTable_Entry(client)->clientOfServer, 1);
    Call("network_destroy", {Real(server)});
    ASSERT_NE(SocketTable_Entry(client), nullptr);
    // Destroying the server takes its mark off the client, 1 to 0, but leaves the entry in place.
    EXPECT_EQ(SocketTable_Entry(client)->clientOfServer, 0);
}

TEST_F(NetSockets, AHandlerMayDestroyTheSocketItIsHearingFrom) {
    Peer peer;
    const int32_t port = FreePort();
    peer.Listen(port);
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
    ASSERT_EQ(Call("network_connect_raw", {Real(s), Text("127.0.0.1"), Real(port)}), 0);
    ASSERT_TRUE(peer.Accept());
    // The sink's lambda captures nothing, so it reaches the index through a static. It is assigned
    // apart from its declaration, as a static's initializer would run only once.
    static int32_t target;
    target = s;
    Async_SetEventSink([](int32_t subtype, int32_t map) {
        // Recorded before the destroy, while the event's map and buffer are certainly still there
        // to be copied.
        RecordEvent(subtype, map);
        SocketTable_Destroy(target);
    });
    // Both packets go out in one send, 15 and 16 bytes, so the second normally waits behind the
    // first in the same read. After the handler destroys the socket, the layer must stop there and
    // neither deliver it nor touch the freed socket.
    std::vector<uint8_t> two = Framed(Bytes(3));
    const std::vector<uint8_t> more = Framed(Bytes(4));
    two.insert(two.end(), more.begin(), more.end());
    peer.Send(two);
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    Network_Step();
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_EQ(SocketTable_Entry(s), nullptr);
}

TEST_F(NetSockets, ADataEventsBufferThatAHandlerLoadsIntoOutlivesTheEvent) {
    if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
    Peer peer;
    ConnectRaw(peer);
    static int32_t loadedInto;
    // Reset on each run, since the static keeps its value when the test is repeated in one
    // process.
    loadedInto = -1;
    Async_SetEventSink([](int32_t subtype, int32_t map) {
        RecordEvent(subtype, map);
        // The load's own event, subtype 72, passes through this sink too. Without the check it
        // would start another load in its turn.
        if (subtype != 68) return;
        loadedInto = static_cast<int32_t>(Events().back().Real("buffer"));
        builtintest::Outcome o = builtintest::CallCatching(
            "buffer_load_async", {Real(loadedInto), Text("no_such_file.bin"), Real(0), Real(-1)});
        EXPECT_EQ(o.error, "");
    });
    peer.Send(Bytes(3));
    std::string error;
    // A loop of its own instead of StepUntil, because the step that delivers the event also raises
    // the error to be caught. It stops at the first event, so the message kept is that step's; at
    // 2 ms a turn it gives up after about 2 seconds.
    for (int i = 0; i < 1000 && Events().empty(); ++i) {
        error = valuetest::ErrorMessageOf([] { Network_Step(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(Events().size(), 1u);
    // The layer deletes a data event's buffer when the event is over. The pending load still holds
    // one reference, so the delete is refused and the buffer survives.
    EXPECT_EQ(error, "Cannot delete buffer, it's in use by 1 others");
    ASSERT_NE(Buffer_Get(loadedInto), nullptr);
    // The load's own event gives the buffer back; then it can go.
    Async_Step();
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].subtype, 72);
    EXPECT_EQ(Buffer_Get(loadedInto)->refCount, 0);
    // The layer tried its delete only once, so the buffer is now the script's to delete.
    Call("buffer_delete", {Real(loadedInto)});
    EXPECT_EQ(lastError, "");
    EXPECT_EQ(Buffer_Get(loadedInto), nullptr);
}

// A server's client whose peer reads nothing: each send goes out whole or
// answers -1. A packet the system takes only in part goes out whole in
// later steps; one it takes nothing of, with nothing left waiting of an
// earlier one, answers -1 and is not sent. A raw send answers what the
// system took. The peer, reading at last, gets exactly what the sends
// answered, in order.
TEST_F(NetSockets, SendsToAPeerThatReadsNothingGoOutWholeOrAnswerMinusOne) {
    constexpr int32_t kSize = 1 << 20;
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "network_send_packet" : "network_send_raw");
        const int32_t port = FreePort();
        ASSERT_GE(Call(framed ? "network_create_server" : "network_create_server_raw", {Real(0), Real(port), Real(1)}),
                  0);
        Peer peer;
        ASSERT_TRUE(peer.Connect(port));
        // The framed server announces the client only after a valid reply, so the peer goes
        // through the handshake by hand. The raw server announces it at accept.
        if (framed) {
            ASSERT_TRUE(StepUntil([&] { return peer.Receive(18, 10).size() == 18; }));
            peer.Send(Reply());
        }
        ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
        const int32_t client = static_cast<int32_t>(Events()[0].Real("socket"));
        if (framed) {
            // Takes the 12-byte confirmation off the stream. Left there, it would stand in front
            // of the first packet and shift the comparison below.
            EXPECT_EQ(peer.Receive(12).size(), 12u);
        }
        // What a send answers when all of it is taken or queued: 1048576 bytes raw, 1048588 with
        // the header.
        const int32_t whole = framed ? kSize + 12 : kSize;
        std::vector<uint8_t> expected;
        double answer = whole;
        // Sends until an answer falls short. The system's buffers are of no known size, so the
        // loop allows up to 100 MiB.
        for (int32_t i = 0; i < 100 && answer == whole; ++i) {
            const std::vector<uint8_t> payload = Bytes(kSize, static_cast<uint8_t>(i));
            answer = Call(framed ? "network_send_packet" : "network_send_raw",
                          {Real(client), Real(BufferOf(payload)), Real(kSize)});
            // A send that answered -1 put nothing on the wire, so nothing of it may be expected.
            if (answer < 0) break;
            // A packet counts with its header and in full, even if part of it still waits in the
            // outbox. A raw send counts only up to its answer; a partial one ends the loop, as the
            // answer then differs from the whole.
            const std::vector<uint8_t> sent =
                framed ? Framed(payload) : std::vector<uint8_t>(payload.begin(), payload.begin() + int32_t(answer));
            expected.insert(expected.end(), sent.begin(), sent.end());
        }
        ASSERT_NE(answer, whole) << "the peer took 100 MiB without reading";
        kkSocket* socket = SocketTable_Entry(client)->socket;
        if (!framed) {
            EXPECT_TRUE(socket->outbox.empty()) << "a raw send queues nothing";
        }
        std::vector<uint8_t> got;
        // Steps and reads in turn, since the rest of a packet leaves the outbox only in later
        // steps, as the peer makes room. The outcome is not looked at here; the size check below
        // reports a shortfall.
        StepUntil([&] {
            const std::vector<uint8_t> more = peer.Receive(expected.size() - got.size(), 5);
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= expected.size();
        });
        Network_Step();
        // Asks for one byte beyond what the sends promised. If any came, the sizes would differ
        // and show that a refused send had gone out in part.
        const std::vector<uint8_t> more = peer.Receive(1, 20);
        got.insert(got.end(), more.begin(), more.end());
        ASSERT_EQ(got.size(), expected.size());
        // Compared as a single truth value, so a mismatch does not print megabytes of bytes.
        EXPECT_TRUE(got == expected);
        EXPECT_NE(SocketTable_Entry(client), nullptr) << "the connection goes on";
        // Closes this pass's sockets and sets the table up anew for the next. The events are
        // cleared too, because the next pass waits for the list to be no longer empty.
        Network_End();
        SocketTable_Init();
        Events().clear();
    }
}

TEST_F(NetSockets, TheTrafficDumpOfNetworkDebug) {
    Peer peer;
    const int32_t s = ConnectRaw(peer);
    // Switched on only after the connect, and off again before the checks, as the flag is global
    // and would otherwise go on dumping in later tests.
    g_CommandLine.networkDebug = true;
    // Seventeen bytes, one more than a dump row holds, so the last one starts a second row at
    // offset 00000010. The space, 0x00 and 0xFF all appear as dots in the text column.
    const std::vector<uint8_t> payload = {'a', 'B', '7', ' ', 0x00, 0xFF, 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'Z'};
    const int32_t buffer = BufferOf(payload);
    // Answers 17 + 12 = 29, yet the dump expected below begins with the payload's first byte: the
    // header is not part of what is shown.
    EXPECT_EQ(Call("network_send_packet", {Real(s), Real(buffer), Real(17)}), 29);
    peer.Send(std::string("xy"));
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    g_CommandLine.networkDebug = false;
    EXPECT_TRUE(console.Has("WRI : 00000000 ::  61 42 37 20 00 ff 63 64 65 66 67 68 69 6a 6b 6c\t a B 7 . . . c d e f g h "
                            "i j k l\n00000010 ::  5a\t Z\n"))
        << console.m_text;
    EXPECT_TRUE(console.Has("RCV : 00000000 ::  78 79\t x y\n")) << console.m_text;
}
