// Sockets destroyed while something holds them, against peers of ours on
// loopback: a server's client with a packet it has not sent, a packet
// waiting to go out whose buffer is deleted, a socket with data waiting to
// be read, one whose connect is still under way, a server with a client,
// and a socket that its own data event destroys; and a data event's buffer
// and the events' map, which a handler destroys and makes again. Each case
// does its deed, then the game runs its step, the room changes, the game
// saves and loads, and the game ends, and after each the holder must be as
// the deed leaves it.
#include "tests/engine/Networking/NetTestSupport.h"

#include <functional>

#include "engine/Networking/kkServer.h"
#include "support/FilesTestSupport.h"
#include "support/HolderPhases.h"

using namespace nettest;

namespace {

class NetworkDeletedWhileHeld : public filestest::FilePlaces {
protected:
    void SetUp() override {
        filestest::FilePlaces::SetUp();
        g_ConnectTimeout = 50000;
        g_NonBlockingConnect = false;
        Events().clear();
    }
    void TearDown() override {
        Network_End();
        Async_SetEventSink(nullptr);
        g_NonBlockingConnect = false;
        Buffer_FreeAll();
        DS_FreeAll();
        Events().clear();
        filestest::FilePlaces::TearDown();
    }
    double Call(const char* name, std::vector<ScriptValue> args) {
        builtintest::Outcome o = builtintest::CallCatching(name, args);
        const double r = o.result.Kind() == VALUE_REAL ? o.result.real : -999;
        ScriptValue_Release(&o.result);
        for (ScriptValue& v : args)
            ScriptValue_Release(&v);
        return r;
    }
    // Network steps (the game's own step polls too) until the condition
    // holds or three seconds pass.
    template <typename F> bool StepUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            Network_Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    holders::Hooks Hooks() {
        holders::Hooks h;
        // The runner's end of the network: every socket and server closed.
        h.end = [] { Network_End(); };
        return h;
    }
};

struct Held : holders::Held {
    Peer peer;
    int32_t socket = -1, server = -1, client = -1, buffer = -1, made = -1;
    size_t events = 0;
};

int32_t BufferOfBytes(const std::vector<uint8_t>& bytes) {
    return Buffer_CreateFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The case whose socket hears, and what its data event's handler does.
Held* g_handled = nullptr;
void (*g_handle)(Held&, int32_t map) = nullptr;

TEST_F(NetworkDeletedWhileHeld, EachHolderIsLeftAsTheSocketsEndLeavesIt) {
    const auto destroy = [&](Held& h) {
        h.events = Events().size();
        Call("network_destroy", {Real(h.socket)});
    };
    // The entry is gone and nothing more is heard from it.
    const auto gone = [&](Held& h, const char* phase) {
        EXPECT_EQ(SocketTable_Entry(h.socket), nullptr) << phase;
        EXPECT_EQ(Events().size(), h.events) << phase;
    };
    // A raw server of the game with a peer of ours as its client.
    const auto serverWithClient = [&](Held& h) {
        const int32_t port = FreePort();
        h.server = static_cast<int32_t>(Call("network_create_server_raw", {Real(0), Real(port), Real(5)}));
        ASSERT_TRUE(h.peer.Connect(port));
        ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
        h.client = h.socket = static_cast<int32_t>(Events().back().Real("socket"));
    };
    // The client sends a packet from a buffer: the peer reads nothing, so
    // the system takes part of it and the rest waits for the socket's
    // later steps.
    const auto packetWaiting = [&](Held& h) {
        serverWithClient(h);
        h.buffer = BufferOfBytes(Bytes(8 << 20));
        EXPECT_EQ(Call("network_send_packet", {Real(h.socket), Real(h.buffer), Real(8 << 20)}),
                  (8 << 20) + 12);
        ASSERT_TRUE(SocketTable_Entry(h.socket)->socket->HasOutbox());
    };
    // A raw socket of the game that hears 8 bytes from the peer, its data
    // event handled by `handle` (after the event is logged).
    const auto hears = [&](Held& h, void (*handle)(Held&, int32_t map)) {
        h.socket = ConnectRaw(h.peer);
        g_handled = &h;
        g_handle = handle;
        Async_SetEventSink([](int32_t subtype, int32_t map) {
            RecordEvent(subtype, map);
            g_handle(*g_handled, map);
        });
        h.peer.Send(Bytes(8));
        ASSERT_TRUE(StepUntil([] { return !Events().empty(); }));
    };
    const std::vector<holders::Case<Held>> cases = {
        {"a server's client with data it has not sent", packetWaiting, destroy,
         [&](Held& h, const char* phase) {
             gone(h, phase);
             // The peer meets the end of the stream after what was sent.
             if (holders::Is(phase, holders::kEnd)) {
                 EXPECT_LT(h.peer.Receive(16 << 20, 3000).size(), size_t{16 << 20}) << phase;
             }
         }},
        {"a packet waiting in a server client's outbox, its buffer deleted", packetWaiting,
         [&](Held& h) { Call("buffer_delete", {Real(h.buffer)}); },
         [&](Held& h, const char* phase) {
             if (!holders::Is(phase, holders::kStep)) return;
             // The outbox holds its own bytes: the peer, reading at last,
             // gets the whole packet.
             std::vector<uint8_t> got;
             StepUntil([&] {
                 const std::vector<uint8_t> more = h.peer.Receive((8 << 20) + 12 - got.size(), 5);
                 got.insert(got.end(), more.begin(), more.end());
                 return got.size() >= size_t{(8 << 20) + 12};
             });
             EXPECT_TRUE(got == Framed(Bytes(8 << 20))) << phase;
         }},
        {"a socket with data waiting to be read",
         [&](Held& h) {
             h.socket = ConnectRaw(h.peer);
             h.peer.Send(Bytes(64));
         },
         destroy, gone},
        {"a socket whose connect is under way",
         [&](Held& h) {
             Call("network_set_config", {Real(1), Real(1)});
             const int32_t port = FreePort();
             h.peer.Listen(port);
             h.socket = static_cast<int32_t>(Call("network_create_socket", {Real(0)}));
             EXPECT_EQ(Call("network_connect_raw", {Real(h.socket), Text("127.0.0.1"), Real(port)}), 0);
         },
         destroy, gone},
        {"a server with a client", serverWithClient,
         [&](Held& h) {
             h.socket = h.server;
             destroy(h);
         },
         [&](Held& h, const char* phase) {
             gone(h, phase);
             if (holders::Is(phase, holders::kEnd)) return;
             // The client's entry stays, no longer a server's, for the game
             // to destroy.
             ASSERT_NE(SocketTable_Entry(h.client), nullptr) << phase;
             EXPECT_EQ(SocketTable_Entry(h.client)->clientOfServer, 0) << phase;
         }},
        {"a socket that its own data event destroys",
         [&](Held& h) {
             hears(h, [](Held& held, int32_t) {
                 builtintest::CallCatching("network_destroy", {Real(held.socket)});
             });
             h.peer.Send(Bytes(8));
         },
         [](Held&) {},
         [&](Held& h, const char* phase) {
             EXPECT_EQ(SocketTable_Entry(h.socket), nullptr) << phase;
             EXPECT_EQ(Events().size(), 1u) << phase << ": nothing heard after its end";
         }},
        {"a data event's buffer, deleted by its handler, which makes another",
         [&](Held& h) {
             hears(h, [](Held& held, int32_t) {
                 held.buffer = static_cast<int32_t>(Events().back().Real("buffer"));
                 builtintest::CallCatching("buffer_delete", {Real(held.buffer)});
                 held.made = static_cast<int32_t>(
                     builtintest::CallReal("buffer_create", {Real(4), Real(1), Real(1)}));
             });
         },
         [](Held&) {},
         [&](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             // The event's own buffer went with the handler's delete; the
             // one it made in that slot is the handler's and stays.
             ASSERT_EQ(h.made, h.buffer) << phase;
             EXPECT_NE(Buffer_Get(h.made), nullptr) << phase;
         }},
        {"the events' map, destroyed by a handler, which makes a map of its own",
         [&](Held& h) {
             hears(h, [](Held& held, int32_t map) {
                 if (held.made >= 0) return;
                 builtintest::CallCatching("ds_map_destroy", {Real(map)});
                 held.made = static_cast<int32_t>(builtintest::CallReal("ds_map_create", {}));
                 builtintest::CallCatching("ds_map_add", {Real(held.made), Text("mine"), Real(7)});
             });
             ASSERT_EQ(h.made, Events()[0].map) << "the new map takes the slot";
         },
         [&](Held& h) {
             // The next event's map is one of the layer's own.
             h.peer.Send(Bytes(8));
             ASSERT_TRUE(StepUntil([] { return Events().size() == 2; }));
         },
         [&](Held& h, const char* phase) {
             if (holders::Is(phase, holders::kEnd)) return;
             EXPECT_NE(Events()[1].map, h.made) << phase;
             EXPECT_EQ(builtintest::CallReal("ds_map_size", {Real(h.made)}), 1.0) << phase;
             EXPECT_EQ(builtintest::CallReal("ds_map_find_value", {Real(h.made), Text("mine")}), 7.0)
                 << phase;
         }},
    };
    holders::RunCases<Held>(cases, {[this] { return Hooks(); },
                                    [] {
                                        Events().clear();
                                        Async_SetEventSink(RecordEvent);
                                    },
                                    {},
                                    [] {
                                        Async_SetEventSink(nullptr);
                                        g_NonBlockingConnect = false;
                                        Buffer_FreeAll();
                                        DS_FreeAll();
                                    }});
}

} // namespace
