// WebSocket against a real peer (the python3-websockets package) in both
// directions, and the request checks against plain peers of ours.
#include "tests/engine/Networking/NetTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "engine/Networking/Network_Handshake.h"

using namespace nettest;

namespace {

// The real peer (Debian's python3 with its websockets package, which the
// dependency script installs): as client of our server ("client PORT") or as server for
// our client ("server PORT"). Either side sends 125, 126 and 65,536-byte
// messages, a message in three fragments and a ping, then prints the sizes
// of the three messages it gets back.
constexpr const char* kPeerScript = R"PY(
import asyncio, sys, websockets

async def exchange(ws):
    for n in (125, 126, 65536):
        await ws.send(bytes((i * 7 + n) % 256 for i in range(n)))
    await ws.send([b"ab", b"cd", b"ef"])
    pong = await ws.ping(b"ping-data")
    await asyncio.wait_for(pong, 5)
    print("pong ok", flush=True)
    for _ in range(3):
        message = await asyncio.wait_for(ws.recv(), 10)
        print("got", len(message), flush=True)

async def serve(port):
    done = asyncio.get_running_loop().create_future()
    async def handler(ws, path=None):
        try:
            await exchange(ws)
        finally:
            done.set_result(True)
    async with websockets.serve(handler, "127.0.0.1", port, max_size=None, close_timeout=0.2, compression=None):
        print("ready", flush=True)
        await asyncio.wait_for(done, 20)

async def client(port):
    async with websockets.connect("ws://127.0.0.1:%d/" % port, max_size=None, close_timeout=0.2,
                                  compression=None) as ws:
        await exchange(ws)

mode, port = sys.argv[1], int(sys.argv[2])
asyncio.run(serve(port) if mode == "server" else client(port))
)PY";

// Mirrors the formula in kPeerScript, so the two must change together. For n = 125 the bytes start
// 125, 132, 139; for n = 65536 they start 0, 7, 14, because n % 256 is 0.
std::vector<uint8_t> PeerMessage(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7 + n) % 256);
    return v;
}

class NetWebSocket : public NetFixture {
protected:
    // Error output is merged into the pipe, so a Python traceback ends up in the text the tests
    // compare. The process id in the file name keeps test processes running side by side from
    // overwriting each other's script.
    FILE* StartPeer(const char* mode, int32_t port) {
        script = ::testing::TempDir() + "ws_peer_" + std::to_string(getpid()) + ".py";
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before Python opens it.
        std::ofstream(script) << kPeerScript;
        const std::string command = "/usr/bin/python3 " + script + " " + mode + " " + std::to_string(port) + " 2>&1";
        return popen(command.c_str(), "r");
    }
    // The peer's output once it ends, while the layer keeps stepping.
    std::string Finish(FILE* f) {
        std::string text;
        std::atomic<bool> done{false};
        // fgets blocks, and the peer can only finish while the network layer is stepped, so the
        // reading needs a thread of its own.
        std::thread reader([&] {
            char chunk[512];
            while (fgets(chunk, sizeof chunk, f) != nullptr)
                text += chunk;
            // Set after the last append. The text itself is read only after the join, so it needs
            // no lock.
            done = true;
        });
        StepUntil([&] { return done.load(); }, 30000);
        reader.join();
        pclose(f);
        // pclose has waited for the process to exit, so the script is no longer in use here.
        std::remove(script.c_str());
        return text;
    }
    // Set by StartPeer and needed by Finish to delete the file, so a test can have one peer at a
    // time.
    std::string script;
    // The four messages the peer sends, as events of the socket.
    void ExpectPeerMessages() {
        // Expects the messages from index 0, so a caller must first remove any connect event. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(StepUntil([] { return Events().size() >= 4; }, 10000)) << console.m_text;
        EXPECT_EQ(Events()[0].payload, PeerMessage(125));
        EXPECT_EQ(Events()[1].payload, PeerMessage(126));
        EXPECT_EQ(Events()[2].payload, PeerMessage(65536));
        // The three fragments arrive as one event with their payloads joined.
        EXPECT_EQ(std::string(Events()[3].payload.begin(), Events()[3].payload.end()), "abcdef");
    }
    void SendThreeSizes(int32_t socket) {
        for (int n : {125, 126, 65536}) {
            const std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(n));
            const int32_t buffer = BufferOf(bytes);
            // The result counts the frame header too, so it has to be larger than the payload
            // size.
            EXPECT_GT(Call("network_send_raw", {Real(socket), Real(buffer), Real(n)}), n);
        }
    }
    // Sends the request by hand and gathers the answer up to its blank line. Peer and server share
    // this thread, so the short receives alternate with steps of the layer. On a timeout the
    // partial answer comes back and the caller's check shows it.
    std::string Handshake(Peer& peer, const std::string& key) {
        peer.Send("GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                  "\r\nSec-WebSocket-Version: 13\r\n\r\n");
        std::vector<uint8_t> answer;
        StepUntil([&] {
            const std::vector<uint8_t> more = peer.Receive(4096, 5);
            answer.insert(answer.end(), more.begin(), more.end());
            return answer.size() >= 4 && std::string(answer.end() - 4, answer.end()) == "\r\n\r\n";
        });
        return std::string(answer.begin(), answer.end());
    }
};

} // namespace

TEST_F(NetWebSocket, OurServerWithTheRealClient) {
    const int32_t port = FreePort();
    // The server has to listen before the peer starts, since the script tries to connect only
    // once.
    ASSERT_GE(Call("network_create_server_raw", {Real(6), Real(port), Real(4)}), 0);
    FILE* peer = StartPeer("client", port);
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }, 10000)) << console.m_text;
    ASSERT_EQ(Events()[0].Real("type"), 1);
    const int32_t client = static_cast<int32_t>(Events()[0].Real("socket"));
    // Without this the connect event would sit at index 0, where ExpectPeerMessages looks for the
    // 125-byte message.
    Events().erase(Events().begin());
    ExpectPeerMessages();
    SendThreeSizes(client);
    // "pong ok" comes first because the script waits for the pong before it reads any message,
    // even though our three are already sent.
    EXPECT_EQ(Finish(peer), "pong ok\ngot 125\ngot 126\ngot 65536\n");
}

TEST_F(NetWebSocket, OurClientWithTheRealServer) {
    const int32_t port = FreePort();
    FILE* peer = StartPeer("server", port);
    char line[64] = {};
    // The script prints this line once it listens, so connecting earlier could be refused. Reading
    // it here also keeps it out of the text that Finish returns.
    ASSERT_NE(fgets(line, sizeof line, peer), nullptr);
    ASSERT_STREQ(line, "ready\n");
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(6)}));
    ASSERT_EQ(Call("network_connect_raw", {Real(s), Text("127.0.0.1"), Real(port)}), 0) << console.m_text;
    EXPECT_TRUE(console.Has("synchronous WebSocket handshake completed."));
    // Nothing is erased first: on the connecting side the first event is already a message.
    ExpectPeerMessages();
    // Our pong to the peer's ping goes out as we read it.
    SendThreeSizes(s);
    EXPECT_EQ(Finish(peer), "pong ok\ngot 125\ngot 126\ngot 65536\n");
}

TEST_F(NetWebSocket, TheServerAnswersAndFramesWithTheThreeLengthForms) {
    const int32_t port = FreePort();
    ASSERT_GE(Call("network_create_server_raw", {Real(6), Real(port), Real(4)}), 0);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    // This key and the accept value below are the example pair of RFC 6455, so the digest is
    // checked against the standard and not against our own code.
    const std::string answer = Handshake(peer, "dGhlIHNhbXBsZSBub25jZQ==");
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n"), std::string::npos) << answer;
    ASSERT_FALSE(Events().empty());
    const int32_t client = static_cast<int32_t>(Events()[0].Real("socket"));
    // 0x82 is a final binary frame. Up to 125 the length fits the second byte; 126 announces a
    // 16-bit length and 127 a 64-bit one, both big-endian, so 65536 ends in 0, 1, 0, 0. The mask
    // bit is clear because servers send unmasked.
    const struct {
        int size;
        std::vector<uint8_t> head;
    } forms[] = {{125, {0x82, 125}}, {126, {0x82, 126, 0, 126}}, {65536, {0x82, 127, 0, 0, 0, 0, 0, 1, 0, 0}}};
    for (const auto& form : forms) {
        const int32_t buffer = BufferOf(Bytes(static_cast<size_t>(form.size)));
        Call("network_send_raw", {Real(client), Real(buffer), Real(form.size)});
        // Reads exactly one frame, so that the next form starts at its own header.
        const std::vector<uint8_t> frame = peer.Receive(form.head.size() + static_cast<size_t>(form.size));
        ASSERT_EQ(frame.size(), form.head.size() + static_cast<size_t>(form.size));
        EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + static_cast<long>(form.head.size())), form.head);
    }
    // A frame claiming more than 2^32 bytes drops the connection.
    Events().clear();
    // 0xFF is the mask bit plus 127, the next eight bytes are 2^32 = 4294967296, and 1, 2, 3, 4 is
    // the masking key. No payload follows, so the header alone must trigger the close.
    peer.Send(std::vector<uint8_t>{0x82, 0xFF, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4});
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events()[0].Real("type"), 2);
    EXPECT_TRUE(console.Has("message over the receive limit (4294967296 bytes), closing with 1009."));
}

TEST_F(NetWebSocket, RequestChecks) {
    const int32_t port = FreePort();
    ASSERT_GE(Call("network_create_server_raw", {Real(6), Real(port), Real(8)}), 0);
    // The first case shows that header names are matched with their case. In the second the key
    // arrives in a later packet and does not count, because the first packet is judged alone.
    const struct {
        std::vector<std::string> parts;
        const char* reason;
    } cases[] = {
        {{"GET / HTTP/1.1\r\nupgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: abc\r\n\r\n"},
         "'Upgrade' was not sent"},
        {{"GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n", "Sec-WebSocket-Key: abc\r\n\r\n"},
         "'Sec-WebSocket-Key' was not sent"},
        {{"GET / HTTP/1.1\r\nUpgrade: h2c\r\n\r\n"}, "'Upgrade' is not 'websocket'"},
        {{"POST"}, "first packet isn't a HTTP request"},
    };
    for (const auto& c : cases) {
        Peer peer;
        ASSERT_TRUE(peer.Connect(port));
        for (const std::string& part : c.parts) {
            peer.Send(part);
            ASSERT_TRUE(StepUntil([&] { return console.Has("Connected"); }));
            // Gives the part time to arrive, so the step reads it before the next one is sent and
            // the two do not merge.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Network_Step();
        }
        EXPECT_TRUE(console.Has(std::string("WS handshake failed (") + c.reason + ").")) << console.m_text;
        // A refused client gets no bytes back, not even an error reply.
        EXPECT_TRUE(peer.Receive(1, 200).empty());
        // Otherwise the old "Connected" would end the next case's wait before its peer is
        // accepted.
        console.m_text.clear();
    }
    // Failed handshakes raise neither a connect nor a disconnect event.
    EXPECT_TRUE(Events().empty());
}

TEST_F(NetWebSocket, AClientClosingBeforeItsRequestStillRaisesADisconnect) {
    const int32_t port = FreePort();
    ASSERT_GE(Call("network_create_server", {Real(6), Real(port), Real(4)}), 0);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    // The server must have accepted the connection before the peer closes it, or the test would
    // not exercise the loss of an accepted client.
    ASSERT_TRUE(StepUntil([&] { return console.Has("Connected"); }));
    peer.Close();
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events()[0].Real("type"), 2);
}

TEST_F(NetWebSocket, AReplyWithoutTheBlankLineIsAccepted) {
    Peer server;
    const int32_t port = FreePort();
    server.Listen(port);
    // The connect call waits for the handshake reply, so the answering side has to run on another
    // thread.
    std::thread answer([&] {
        if (!server.Accept()) return;
        server.Receive(4096, 500);
        // A status line alone, without an accept header, is enough for the connect to return 0.
        server.Send("HTTP/1.1 101 Switching Protocols\r\n");
    });
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(6)}));
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still joinable,
    // which terminates the process.
    EXPECT_EQ(Call("network_connect_raw", {Real(s), Text("127.0.0.1"), Real(port)}), 0);
    answer.join();
}

TEST_F(NetWebSocket, FramedConnectionOverWebSocketBetweenOurOwnEnds) {
    const int32_t port = FreePort();
    const int32_t server = static_cast<int32_t>(Call("network_create_server", {Real(6), Real(port), Real(4)}));
    ASSERT_GE(server, 0);
    const int32_t s = static_cast<int32_t>(Call("network_create_socket", {Real(6)}));
    ASSERT_EQ(Call("network_connect", {Real(s), Text("127.0.0.1"), Real(port)}), 0) << console.m_text;
    ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    EXPECT_EQ(Events()[0].Real("type"), 1);
    const int32_t client = static_cast<int32_t>(Events()[0].Real("socket"));
    Events().clear();
    const int32_t buffer = BufferOf(Bytes(40));
    // The bound is the payload plus 12 bytes, 40 + 12 = 52 here and 20 + 12 = 32 below. The result
    // must exceed it because the WebSocket header comes on top.
    EXPECT_GT(Call("network_send_packet", {Real(s), Real(buffer), Real(40)}), 52);
    EXPECT_GT(Call("network_send_packet", {Real(client), Real(buffer), Real(20)}), 32);
    ASSERT_TRUE(StepUntil([] { return Events().size() >= 2; }));
    EXPECT_EQ(Events()[0].payload, Bytes(40));
    // The second packet took the first 20 bytes of the same buffer, so this relies on Bytes(20)
    // being a prefix of Bytes(40).
    EXPECT_EQ(Events()[1].payload, Bytes(20));
}
