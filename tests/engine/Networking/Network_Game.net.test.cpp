// Networking through the real game step: one instance opens a server in
// its Create event, another connects to it; they exchange framed packets
// through the handshake and part. Every networking event each of them gets
// is logged with its map's keys and values and kept as a baseline.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/Async/Async_Queue.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "engine/Networking/Network_Builtins.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BaselineFile.h"
#include "support/BuiltinTestSupport.h"
#include "support/GameHarness.h"
#include "tests/engine/Networking/NetTestSupport.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

constexpr int32_t kCreate = 0, kOther = 7, kNetworking = 68;

double CallReal(const char* name, std::vector<ScriptValue> args) {
    const int32_t index = Builtin_FindByName(name);
    EXPECT_GE(index, 0) << name;
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
    for (ScriptValue& v : args)
        ScriptValue_Release(&v);
    return result.Kind() == VALUE_REAL ? result.real : -999;
}

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/engine/Networking/NetworkGame.txt";
}

} // namespace

TEST(NetGame, TwoInstancesConnectExchangeAndPart) {
    using nettest::Real;
    using nettest::Text;
    GameHarness game;
    const int32_t port = nettest::FreePort();
    std::ostringstream trace;
    int32_t serverId = -1, socketId = -1;
    bool parted = false;
    // Ports and the client's own port change from run to run; the trace
    // names them.
    auto logEvent = [&](const char* who) {
        nettest::Events().clear();
        nettest::RecordEvent(kNetworking, Async_CurrentLoad());
        nettest::Event e = nettest::Events()[0];
        for (const char* key : {"port", "other_port"})
            if (e.keys.count(key)) {
                const int32_t value = static_cast<int32_t>(e.Real(key));
                e.keys[key] = value == port ? "PORT" : "PEERPORT";
            }
        if (e.keys.count("buffer")) e.keys["buffer"] = "B";
        trace << who << ": " << e.Text() << " keys=" << e.keyCount;
        if (!e.payload.empty()) trace << " payload=" << std::string(e.payload.begin(), e.payload.end());
        trace << "\n";
        return e;
    };
    auto sendText = [&](int32_t socket, const char* text) {
        const int32_t buffer = Buffer_CreateFromBytes(text, static_cast<int32_t>(std::strlen(text)));
        EXPECT_EQ(CallReal("network_send_packet", {Real(socket), Real(buffer), Real(std::strlen(text))}),
                  12 + static_cast<double>(std::strlen(text)));
        Buffer_Delete(buffer);
    };

    const int32_t server = game.Object("oServer");
    game.On(server, kCreate, 0, [&](CInstance*, CInstance*) {
        serverId = static_cast<int32_t>(CallReal("network_create_server", {Real(0), Real(port), Real(4)}));
        trace << "server: created " << serverId << "\n";
    });
    // Both objects get every networking event; each acts on its own.
    auto mine = [&](bool serverSide) {
        const CDS_Map* map = DsMap_Get(Async_CurrentLoad());
        EXPECT_NE(map, nullptr);
        ScriptValue key;
        ScriptValue_SetString(&key, "id");
        const double id = map->Find(key)->value.real;
        ScriptValue_Release(&key);
        return serverSide ? id != socketId : id == socketId;
    };
    game.On(server, kOther, kNetworking, [&](CInstance*, CInstance*) {
        if (!mine(true)) return;
        const nettest::Event e = logEvent("server");
        if (e.Real("type") == 3) sendText(static_cast<int32_t>(e.Real("id")), "world");
        if (e.Real("type") == 2) parted = true;
    });
    const int32_t client = game.Object("oClient");
    game.On(client, kCreate, 0, [&](CInstance*, CInstance*) {
        CallReal("network_set_config", {Real(1), Real(1)});
        socketId = static_cast<int32_t>(CallReal("network_create_socket", {Real(0)}));
        trace << "client: connect " << CallReal("network_connect", {Real(socketId), Text("127.0.0.1"), Real(port)})
              << "\n";
    });
    game.On(client, kOther, kNetworking, [&](CInstance*, CInstance*) {
        if (!mine(false)) return;
        const nettest::Event e = logEvent("client");
        if (e.Real("type") == 4 && e.Real("succeeded") == 1) sendText(socketId, "hello");
        if (e.Real("type") == 3) CallReal("network_destroy", {Real(socketId)});
    });
    const int32_t room = game.Room("rNet");
    game.Place(room, server, 0, 0);
    game.Place(room, client, 0, 0);
    if (Builtin_FindByName("network_create_socket") < 0) Network_RegisterBuiltins();
    Async_SetEventSink(nullptr);
    game.Start();
    ASSERT_EQ(GameStep_Hooks().networkEvents, Network_Step);
    for (int i = 0; i < 500 && !parted; ++i) {
        game.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(parted) << trace.str();
    EXPECT_EQ(Async_CurrentLoad(), -1);
    Network_End();
    ExpectBaselineFile(BaselinePath(), trace.str(), "who: the event's keys and values");
}
