// The network layer against peers that push it: a real WebSocket client
// (Debian's node-ws package, which the dependency script installs) that
// sends a message in fragments past the receive limit, reads slowly,
// closes, or comes two hundred at once; plain peers of ours that claim
// frames and units past the limit or break the WebSocket rules.
#include "tests/engine/Networking/NetTestSupport.h"

#include <atomic>
#include <fstream>
#include <functional>

#include "engine/Networking/Network_Handshake.h"

using namespace nettest;

namespace {

// The real client, in one of four modes, against our server at PORT; it
// prints what it saw and ends.
//  fragments: 256 KiB fragments of one message until the server closes;
//  slow: asks for eight 1 MiB messages, reads nothing for a second, then
//        checks that each came whole and in order;
//  close: sends one message, then closes with 1000 and waits for the answer;
//  large: a 6 MiB message in one frame and another in three fragments,
//         then the close;
//  many N: N clients at once, each sending its name and waiting for its echo.
constexpr const char* kClientScript = R"JS(
const WebSocket = require('ws');
const [mode, port, count] = [process.argv[2], process.argv[3], Number(process.argv[4] || 1)];
const url = 'ws://127.0.0.1:' + port + '/';
const quit = (text) => { console.log(text); process.exit(0); };
setTimeout(() => quit('timed out'), 25000);
if (mode === 'fragments') {
  const ws = new WebSocket(url);
  ws.on('open', () => {
    const piece = Buffer.alloc(256 * 1024, 7);
    const more = () => { if (ws.readyState === WebSocket.OPEN) { ws.send(piece, { fin: false }); setTimeout(more, 5); } };
    more();
  });
  ws.on('close', (code) => quit('closed ' + code));
  ws.on('error', () => {});
} else if (mode === 'slow') {
  const ws = new WebSocket(url, { maxPayload: 16 << 20 });
  const got = [];
  ws.on('open', () => {
    ws._socket.pause();
    ws.send('go');
    setTimeout(() => ws._socket.resume(), 1000);
  });
  ws.on('message', (data) => {
    got.push(data);
    if (got.length < 8) return;
    const bad = got.findIndex((m, i) => m.length !== 1 << 20 || m[0] !== i || m[m.length - 1] !== i ||
                                        m.some((b) => b !== i));
    quit(bad < 0 ? 'whole 8' : 'message ' + bad + ' is broken');
  });
  ws.on('close', (code) => quit('closed ' + code + ' after ' + got.length));
  ws.on('error', () => {});
} else if (mode === 'close') {
  const ws = new WebSocket(url);
  ws.on('open', () => { ws.send('last words'); ws.close(1000); });
  ws.on('close', (code) => quit('closed ' + code));
  ws.on('error', () => {});
} else if (mode === 'large') {
  const ws = new WebSocket(url);
  const message = (seed) => {
    const b = Buffer.alloc(6 << 20);
    for (let i = 0; i < b.length; ++i) b[i] = (i * 7 + seed) & 255;
    return b;
  };
  ws.on('open', () => {
    ws.send(message(1));
    const second = message(2), third = second.length / 3;
    ws.send(second.subarray(0, third), { fin: false });
    ws.send(second.subarray(third, 2 * third), { fin: false });
    ws.send(second.subarray(2 * third), { fin: true });
    ws.close(1000);
  });
  ws.on('close', (code) => quit('closed ' + code));
  ws.on('error', () => {});
} else if (mode === 'many') {
  let echoed = 0, ended = 0;
  for (let i = 0; i < count; ++i) {
    const ws = new WebSocket(url);
    const name = 'client ' + i;
    ws.on('open', () => ws.send(name));
    ws.on('message', (data) => { if (data.toString() === name) ++echoed; ws.close(); });
    const end = () => { if (++ended === count) quit('echoed ' + echoed); };
    ws.on('close', end);
    ws.on('error', () => {});
  }
}
)JS";

class NetPeers : public NetFixture {
protected:
    void TearDown() override {
        g_NetworkReceiveLimit = kDefaultReceiveLimit;
        NetFixture::TearDown();
    }
    // Runs the real client while the layer steps, `each` after every step;
    // its printed lines once it ends.
    std::string RunClient(const std::string& arguments, int32_t port, const std::function<void()>& each = [] {}) {
        const std::string script = ::testing::TempDir() + "ws_client_" + std::to_string(getpid()) + ".js";
        std::ofstream(script) << kClientScript;
        const std::string command =
            "NODE_PATH=/usr/share/nodejs node " + script + " " + arguments.substr(0, arguments.find(' ')) + " " +
            std::to_string(port) + (arguments.find(' ') != std::string::npos ? arguments.substr(arguments.find(' ')) : "") +
            " 2>&1";
        FILE* f = popen(command.c_str(), "r");
        std::string text;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            char chunk[512];
            while (fgets(chunk, sizeof chunk, f) != nullptr)
                text += chunk;
            done = true;
        });
        StepUntil(
            [&] {
                each();
                return done.load();
            },
            40000);
        reader.join();
        pclose(f);
        std::remove(script.c_str());
        return text;
    }
    int32_t RawWebSocketServer(int32_t limit = 8) {
        const int32_t port = FreePort();
        EXPECT_GE(Call("network_create_server_raw", {Real(6), Real(port), Real(limit)}), 0);
        return port;
    }
    // Our own peer through the upgrade of a raw WebSocket server.
    void Upgrade(Peer& peer, int32_t port) {
        ASSERT_TRUE(peer.Connect(port));
        peer.Send("GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
                  "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        std::string answer;
        ASSERT_TRUE(StepUntil([&] {
            const std::vector<uint8_t> more = peer.Receive(4096, 5);
            answer.append(more.begin(), more.end());
            return answer.find("\r\n\r\n") != std::string::npos;
        }));
        ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
        Events().clear();
    }
    // The status code of the close frame the peer got, then its end of the
    // stream; 0 when no close frame came.
    int CloseCodeAndEnd(Peer& peer) {
        std::vector<uint8_t> got;
        StepUntil([&] {
            const std::vector<uint8_t> more = peer.Receive(4, 5);
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= 4;
        });
        if (got.size() < 4 || got[0] != 0x88 || got[1] != 2) return 0;
        const bool ended = StepUntil([&] { return peer.Receive(1, 5).empty() && ReadEnded(peer.h); });
        return ended ? got[2] << 8 | got[3] : -1;
    }
    static bool ReadEnded(int h) {
        pollfd p{h, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        uint8_t byte = 0;
        return recv(h, &byte, 1, MSG_PEEK) <= 0;
    }
    size_t DataEvents() const {
        size_t n = 0;
        for (const Event& e : Events())
            n += e.Real("type") == 3 ? 1 : 0;
        return n;
    }
    bool Disconnected() const {
        for (const Event& e : Events())
            if (e.Real("type") == 2) return true;
        return false;
    }
};

} // namespace

TEST_F(NetPeers, FragmentsPastTheLimitCloseWith1009AndTheServerGoesOn) {
    g_NetworkReceiveLimit = 1 << 20;
    const int32_t port = RawWebSocketServer();
    EXPECT_EQ(RunClient("fragments", port), "closed 1009\n") << console.m_text;
    EXPECT_TRUE(Disconnected());
    EXPECT_TRUE(console.Has("message over the receive limit (262144 bytes), closing with 1009.")) << console.m_text;
    // The next client is served as before.
    EXPECT_EQ(RunClient("close", port), "closed 1000\n");
}

// Messages of many reads each, under the limit: delivered whole.
TEST_F(NetPeers, LargeMessagesInOneFrameOrInFragmentsArriveWhole) {
    const int32_t port = RawWebSocketServer();
    EXPECT_EQ(RunClient("large", port), "closed 1000\n") << console.m_text;
    ASSERT_EQ(DataEvents(), 2u);
    for (const uint8_t seed : {1, 2}) {
        const std::vector<uint8_t>& got = Events()[seed].payload;
        ASSERT_EQ(got.size(), 6u << 20);
        bool same = true;
        for (size_t i = 0; i < got.size() && same; ++i)
            same = got[i] == static_cast<uint8_t>(i * 7 + seed);
        EXPECT_TRUE(same) << "message " << int(seed);
    }
}

// Eight 1 MiB messages to a reader that reads nothing for a second, sent
// by a script that sends a refused one again in a later step: a message the
// system takes in part is finished later, one it takes nothing of answers
// -1, and the reader gets all eight whole and in order. With a limit of
// 2 MiB, one 12 MiB message leaves more than the limit waiting and the
// connection ends with its event.
TEST_F(NetPeers, ASlowReaderGetsEveryMessageWholeOrTheConnectionEnds) {
    const struct {
        int32_t limit;
        int32_t messages;
        int32_t size;
        const char* seen;
    } cases[] = {{kDefaultReceiveLimit, 8, 1 << 20, "whole 8\n"}, {2 << 20, 1, 12 << 20, "closed 1006"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        g_NetworkReceiveLimit = c.limit;
        const int32_t port = RawWebSocketServer();
        size_t mostWaiting = 0;
        int32_t client = -1, next = 0, refused = 0;
        const std::string seen = RunClient("slow", port, [&] {
            for (Event& e : Events())
                if (e.Real("type") == 1) client = static_cast<int32_t>(e.Real("socket"));
            if (client < 0 || DataEvents() != 1) return;
            while (next < c.messages && SocketTable_Entry(client) != nullptr) {
                const int32_t buffer = BufferOf(std::vector<uint8_t>(static_cast<size_t>(c.size), uint8_t(next)));
                const bool sent = Call("network_send_raw", {Real(client), Real(buffer), Real(c.size)}) >= 0;
                Buffer_Delete(buffer);
                if (SocketTable_Entry(client) != nullptr)
                    mostWaiting = std::max(mostWaiting, SocketTable_Entry(client)->socket->outbox.size());
                if (!sent) {
                    ++refused;
                    break;
                }
                ++next;
            }
        });
        EXPECT_EQ(seen.substr(0, std::strlen(c.seen)), c.seen) << console.m_text;
        EXPECT_GT(refused, 0) << "the reader was not slow enough to hold anything back";
        if (c.limit == kDefaultReceiveLimit) {
            EXPECT_GT(mostWaiting, 0u);
        }
        EXPECT_TRUE(Disconnected());
        Network_End();
        SocketTable_Init();
        Events().clear();
    }
}

TEST_F(NetPeers, AClosingClientGetsItsCloseFrameAndADisconnectEvent) {
    const int32_t port = RawWebSocketServer();
    EXPECT_EQ(RunClient("close", port), "closed 1000\n");
    // The client ends the connection once it has the answer.
    EXPECT_TRUE(StepUntil([&] { return Disconnected(); }));
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(std::string(Events()[1].payload.begin(), Events()[1].payload.end()), "last words");
    EXPECT_EQ(Events()[2].Real("type"), 2);
    EXPECT_TRUE(console.Has("Connection closed, error code 1000."));
}

// A close frame is answered with the peer's code; the rest of its read is
// dropped, and the connection stays open until the peer ends it: a later
// message is still delivered, and the disconnect comes with the peer's end.
TEST_F(NetPeers, ACloseFrameIsAnsweredAndTheConnectionLastsUntilThePeerEndsIt) {
    const int32_t port = RawWebSocketServer();
    Peer peer;
    Upgrade(peer, port);
    peer.Send(std::vector<uint8_t>{0x88, 2, 0x03, 0xE8, 0x81, 1, 'x'});
    std::vector<uint8_t> answer;
    ASSERT_TRUE(StepUntil([&] {
        const std::vector<uint8_t> more = peer.Receive(4 - answer.size(), 5);
        answer.insert(answer.end(), more.begin(), more.end());
        return answer.size() == 4;
    }));
    EXPECT_EQ(answer, (std::vector<uint8_t>{0x88, 2, 0x03, 0xE8}));
    EXPECT_TRUE(console.Has("Connection closed, error code 1000."));
    peer.Send(std::vector<uint8_t>{0x81, 2, 'h', 'i'});
    ASSERT_TRUE(StepUntil([&] { return DataEvents() == 1; }));
    EXPECT_EQ(std::string(Events()[0].payload.begin(), Events()[0].payload.end()), "hi");
    EXPECT_FALSE(Disconnected());
    peer.Close();
    EXPECT_TRUE(StepUntil([&] { return Disconnected(); }));
    EXPECT_EQ(DataEvents(), 1u);
}

TEST_F(NetPeers, TwoHundredClientsAtOnceAllGetTheirEcho) {
    const int32_t port = RawWebSocketServer(256);
    size_t answered = 0;
    const std::string seen = RunClient("many 200", port, [&] {
        for (; answered < Events().size(); ++answered) {
            const Event& e = Events()[answered];
            if (e.Real("type") != 3) continue;
            const int32_t buffer = BufferOf(e.payload);
            Call("network_send_raw", {Real(e.Real("id")), Real(buffer), Real(static_cast<double>(e.payload.size()))});
        }
    });
    EXPECT_EQ(seen, "echoed 200\n");
}

// Whatever frames a WebSocket peer sends are taken as they come: a ping of
// any size or in fragments is answered by a pong with its payload, a text
// is delivered as its bytes, a frame of an unknown kind is logged and the
// rest of its read dropped; only a claim past the receive limit closes the
// connection (1009). Messages before a closing frame are delivered.
TEST_F(NetPeers, PingsAreAnsweredTextsDeliveredAsTheyComeAndClaimsPastTheLimitClose) {
    const int32_t port = RawWebSocketServer();
    const std::string big(126, 'p');
    std::vector<uint8_t> bigPing = {0x89, 126, 0, 126};
    bigPing.insert(bigPing.end(), big.begin(), big.end());
    std::vector<uint8_t> bigPong = {0x8A, 126, 0, 126};
    bigPong.insert(bigPong.end(), big.begin(), big.end());
    std::vector<uint8_t> bigUnknown = {0x8B, 126, 0, 126};
    bigUnknown.resize(4 + 126, 'u');
    const struct {
        const char* name;
        std::vector<uint8_t> frames;
        std::vector<uint8_t> answer; // what the peer gets back (a close frame: its code is checked)
        int code;
        std::vector<std::string> delivered;
    } cases[] = {
        {"a 126-byte ping", bigPing, bigPong, 0, {}},
        {"a ping in fragments", {0x09, 2, 'h', 'i'}, {0x8A, 2, 'h', 'i'}, 0, {}},
        {"a text with C3 28", {0x81, 2, 0xC3, 0x28}, {}, 0, {"\xC3\x28"}},
        {"a text with a surrogate", {0x81, 3, 0xED, 0xA0, 0x80}, {}, 0, {"\xED\xA0\x80"}},
        {"texts with FF and C0", {0x81, 2, 'o', 'k', 0x81, 5, 'a', 'b', 'c', 'd', 0xFF, 0x81, 1, 0xC0}, {}, 0,
         {"ok", "abcd\xFF", "\xC0"}},
        {"a text in fragments that ends inside a character", {0x01, 1, 'a', 0x00, 1, 0xE2, 0x80, 1, 0x82}, {}, 0,
         {"a\xE2\x82"}},
        {"a character split over fragments", {0x01, 2, 'h', 0xC3, 0x80, 1, 0xA9}, {}, 0, {"h\xC3\xA9"}},
        {"an unknown kind over 125 bytes, then a text in the same read", [&] {
             std::vector<uint8_t> v = bigUnknown;
             v.insert(v.end(), {0x81, 2, 'n', 'o'});
             return v;
         }(), {}, 0, {}},
        {"a message claiming 2^31 - 1 bytes", {0x82, 127, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}, {}, 1009, {}},
        {"a text before a reserved kind claiming 2^64 - 1 bytes",
         {0x81, 2, 'o', 'k', 0x85, 127, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}, 1009, {"ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer;
        Upgrade(peer, port);
        console.m_text.clear();
        peer.Send(c.frames);
        if (c.code != 0) {
            EXPECT_EQ(CloseCodeAndEnd(peer), c.code) << console.m_text;
        } else {
            ASSERT_TRUE(StepUntil([&] { return DataEvents() == c.delivered.size() && peer.h >= 0; }));
            std::vector<uint8_t> answer;
            StepUntil([&] {
                const std::vector<uint8_t> more = peer.Receive(c.answer.size() + 1 - answer.size(), 5);
                answer.insert(answer.end(), more.begin(), more.end());
                return answer.size() >= c.answer.size();
            }, 200);
            Network_Step();
            const std::vector<uint8_t> more = peer.Receive(1, 20);
            answer.insert(answer.end(), more.begin(), more.end());
            EXPECT_EQ(answer, c.answer) << "nothing closes the connection";
            EXPECT_FALSE(Disconnected());
            peer.Close();
        }
        EXPECT_TRUE(StepUntil([&] { return Disconnected(); }));
        std::vector<std::string> delivered;
        for (const Event& e : Events())
            if (e.Real("type") == 3) delivered.emplace_back(e.payload.begin(), e.payload.end());
        EXPECT_EQ(delivered, c.delivered);
        if (std::string(c.name).rfind("an unknown kind", 0) == 0) {
            EXPECT_TRUE(console.Has("Unknown WebSocket opcode 11 (header is 0x8b, length is 134)")) << console.m_text;
        }
        Events().clear();
    }
}

// A peer that claims a unit past the limit and streams behind the claim is
// refused at the claim: the connection ends, the server raises the
// disconnect, and memory stays within the limit.
TEST_F(NetPeers, ClaimsPastTheLimitAreRefusedAtTheirHeader) {
    const struct {
        const char* name;
        bool webSocket;
        std::vector<uint8_t> header;
    } cases[] = {
        {"a WebSocket frame of 2^31 - 1 bytes", true, {0x82, 127, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"a framed unit of 2^31 bytes", false, {0xDE, 0xC0, 0xAD, 0xDE, 12, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t port = FreePort();
        ASSERT_GE(Call(c.webSocket ? "network_create_server_raw" : "network_create_server",
                       {Real(c.webSocket ? 6 : 0), Real(port), Real(4)}), 0);
        Peer peer;
        if (c.webSocket) {
            Upgrade(peer, port);
        } else {
            ASSERT_TRUE(peer.Connect(port));
            std::vector<uint8_t> greeting;
            ASSERT_TRUE(StepUntil([&] {
                const std::vector<uint8_t> more = peer.Receive(18 - greeting.size(), 5);
                greeting.insert(greeting.end(), more.begin(), more.end());
                return greeting.size() == 18;
            }));
            std::vector<uint8_t> reply(16);
            const uint32_t words[4] = {kHandshakeReplyA, kHandshakeReplyB, 16, 0};
            std::memcpy(reply.data(), words, 16);
            peer.Send(reply);
            ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
            Events().clear();
        }
        const size_t before = ResidentBytes();
        peer.Send(c.header);
        std::atomic<size_t> streamed{0};
        std::atomic<bool> cut{false};
        std::thread stream([&] {
            streamed = StreamUntilRefused(peer.h, 96u << 20);
            cut = true;
        });
        EXPECT_TRUE(StepUntil([&] { return Disconnected() && cut; }, 10000)) << console.m_text;
        stream.join();
        EXPECT_LT(streamed.load(), 96u << 20) << "the stream was never cut";
        const size_t after = ResidentBytes();
        EXPECT_LT(after > before ? after - before : 0, static_cast<size_t>(kDefaultReceiveLimit));
        Network_End();
        SocketTable_Init();
        Events().clear();
    }
}
