// A modal dialog with a debugger connected over loopback: while the main
// thread waits in the dialog, only the debugger thread can answer the
// debugger's packets; once the dialog is closed that thread is gone and
// the link waits for the frame loop again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/LoadGame.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Support/Support_Runner.h"
#include "platform/Dialog.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "tests/engine/Debug/DebugLinkClient.h"

using valuetest::Real;
using valuetest::Str;

namespace {

using debugwire::Packet;

// A batch of one status read (no flags: pacing and the profiler as they are
// by default).
std::vector<uint8_t> StatusPacket() {
    return Packet(19, {1, 1, 0, 0});
}

// One reply packet, or nothing within ms.
std::vector<uint8_t> ReadReply(nettest::Peer& peer, int ms) {
    std::vector<uint8_t> reply = peer.Receive(8, ms);
    if (reply.size() < 8) return {};
    uint32_t length = 0;
    std::memcpy(&length, reply.data() + 4, 4);
    if (length > 8) {
        const std::vector<uint8_t> rest = peer.Receive(length - 8, 2000);
        reply.insert(reply.end(), rest.begin(), rest.end());
    }
    return reply;
}

bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

class DialogDebugger : public ::testing::Test {
protected:
    void SetUp() override {
        if (Builtin_FindByName("show_message") < 0) InteractionDialogs_RegisterBuiltins();
        InteractionDialogs_Reset();
        HostDialog_SetHeadless(true);
        HostDialog_ClearShown();
        Support_SetCaption("Tarnwick");
        g_GameHeader.version2Runtime = true;
        g_GameHeader.debuggerOff = false;
        g_GameData.version2Runtime = true;
        const int32_t port = nettest::FreePort();
        ASSERT_TRUE(Debug_OpenLink(port));
        debugwire::ConnectClient(peer, port);
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        HostDialog_SetResponder(nullptr);
        Async_Clear();
        peer.Close();
        Debug_CloseLink();
        InteractionDialogs_Reset();
        g_GameHeader.version2Runtime = version2;
        g_GameHeader.debuggerOff = debuggerOff;
        g_GameData.version2Runtime = dataVersion2;
    }
    // A status read sent while nothing ticks the link: answered only when
    // the debugger thread serves it (waited for up to ms). An unanswered one
    // is answered by ticks afterwards, so the next exchange starts clean.
    std::string Exchange(int ms) {
        peer.Send(StatusPacket());
        const std::vector<uint8_t> reply = ReadReply(peer, ms);
        if (reply.empty()) {
            std::vector<uint8_t> late;
            for (int i = 0; i < 100 && late.empty(); ++i) {
                Debug_Tick();
                late = ReadReply(peer, 20);
            }
            EXPECT_FALSE(late.empty());
            return "unserved";
        }
        return Holds(reply, "Show modal dialog") ? "served, announced" : "served";
    }

    nettest::Peer peer;
    bool version2 = g_GameHeader.version2Runtime;
    bool debuggerOff = g_GameHeader.debuggerOff;
    bool dataVersion2 = g_GameData.version2Runtime;
};

} // namespace

TEST_F(DialogDebugger, ModalDialogsKeepTheLinkServedWhileTheyAreUp) {
    // A served read comes back at once; one that nobody serves is given
    // time enough to show it is not.
    constexpr int kServedWait = 5000, kUnservedWait = 300;
    std::vector<std::string> steps;
    HostDialog_SetResponder([&](const HostDialogShown& shown) {
        steps.push_back(shown.text + " up: " + Exchange(shown.text == "async" ? kUnservedWait : kServedWait));
        return HostDialogAnswer{true, "7", ""};
    });
    steps.push_back("before: " + Exchange(kUnservedWait));
    builtintest::Call("show_message", {Str("message")});
    steps.push_back("after message: " + Exchange(kUnservedWait));
    builtintest::Call("show_question", {Str("question")});
    builtintest::Call("get_integer", {Str("number"), Real(0)});
    builtintest::Call("get_string", {Str("text"), Str("")});
    steps.push_back("after input: " + Exchange(kUnservedWait));
    // An asynchronous box does not block the game: the frame loop serves it.
    builtintest::Call("show_message_async", {Str("async")});
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "before: unserved",
                         "message up: served, announced",
                         "after message: unserved",
                         "question up: served, announced",
                         "number up: served",
                         "text up: served",
                         "after input: unserved",
                         "async up: unserved",
                     }));
}
