// The debugger link: opening only when asked, the announcement, a debugger
// client of ours over loopback through the handshake, commands and their
// replies, the message queue, breakpoints on bytecode of a fixture data file
// and the break instruction that runs the instruction under them once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Call.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Misc.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Debug/Profiler.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_World.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Priority.h"
#include "engine/Support/Support_DS_Queue.h"
#include "engine/Support/Support_DS_Stack.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"
#include <algorithm>
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/Script/Script_Class.h"
#include "engine/Script/Script_Main.h"
#include "app/CommandLine.h"
#include "platform/Window.h"
#include "support/CallsTestSupport.h"
#include "support/ChunkWalk.h"
#include "tools/fixture/Assembler.h"
#include "../Networking/NetTestSupport.h"
#include "DebugLinkClient.h"

namespace {

using debugwire::ConnectClient;
using debugwire::Packet;
using debugwire::PutString;
using debugwire::PutU32;
using debugwire::RawPacket;
using debugwire::Read;

// Counts runs of the "note" builtin. SetUp sets it back to 0, so a test that places a breakpoint
// on the call can tell "not yet run" (0), "run once" (1) and "run twice" apart after the hit.
int g_notes = 0;
void Note(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ++g_notes;
    ScriptValue_SetReal(&result, 0);
}

// One status answer read through to its end; answers the message texts.
std::vector<std::string> StatusTexts(Read& r) {
    // The reader is taken by reference and left behind the status. A caller whose reply holds more
    // can read on from there, and one that got a whole packet must first move pos past the 12
    // header bytes.
    std::vector<std::string> texts;
    for (const DebugMessage& m : debugwire::ReadStatus(r))
        texts.push_back(m.text);
    return texts;
}

// Fixture for the link's tests. Process feeds one packet straight into the command handler without
// a socket, Load turns assembler texts into a loaded data file, and Run executes one of its codes.
// Tests that need the real transport open the link on a free port and call Debug_Tick themselves,
// since nothing else here drives it except a run held at a breakpoint.
class DebugLinkTest : public CallsTest {
protected:
    // The base fixture comes first, then the link is closed before any of its state is set. The
    // header and runtime fields are written before VM_Install, so the interpreter is installed
    // with the format the tests expect.
    void SetUp() override {
        CallsTest::SetUp();
        Debug_CloseLink(); // no messages or state of an earlier test
        g_notes = 0;
        g_GameHeader.formatVersion = 17;
        // Breakpoint conditions are evaluated just in this format; the conditions test switches
        // the flag off for one case to show the other behaviour.
        g_GameData.version2Runtime = true;
        // The reply to command 21 ends with these bytes when there are some, so an image left by
        // another test would change its size.
        g_GameData.debugImage.clear();
        VM_Install();
        // The paused-state test counts on this number: a locals block there has 8 entries, unset
        // slots included.
        VM_SetLocalsCount(8);
        JS_RegisterHooks();
        Builtin_Register("note", Note, -1);
        // The clock starts at 0 and moves just when a test advances it, which lets the
        // announcement test check the 500,000 microsecond limit to the microsecond without
        // sleeping.
        Timing_SetVirtualClock(true, 0);
    }
    // Undoes SetUp with the base fixture last. The CCode records are dropped before Scripts_Free
    // and VMCode_Reset take away the scripts and bytecode that the records were made for by index;
    // the array index test clears up in the same order between its cases.
    void TearDown() override {
        Debug_CloseLink();
        Debug_FreeWatchInstance();
        Timing_SetVirtualClock(false);
        m_codes.clear();
        Scripts_Free();
        VMCode_Reset();
        GameData_ClearError();
        CallsTest::TearDown();
    }
    // Builds and loads a data file from assembler texts. Entry i becomes both code i and script
    // "s" + i, so Run(i), Debug_CodeHandle(i) and Script_Get(i) speak of the same text. With two
    // entries the second is code 1, script "s1". Answers false when the chunk walk fails, so
    // callers wrap it in ASSERT_TRUE.
    bool Load(const std::vector<std::string>& entries) {
        kkfixture::Description d;
        d.header.formatVersion = 17;
        for (size_t i = 0; i < entries.size(); ++i) {
            kkfixture::Bytecode b;
            std::string message;
            // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot
            // stand in a function that answers a bool.
            EXPECT_TRUE(kkfixture::Assemble(entries[i], b, message)) << message;
            b.localsCount = 8;
            d.code.push_back("vsl_Script_s" + std::to_string(i));
            d.bytecode.push_back(b);
            d.scripts.push_back({"s" + std::to_string(i), static_cast<int32_t>(i)});
        }
        // Kept in the fixture and not in a local, so the image's bytes stay in place after Load
        // returns, until the next Load or the end of the test.
        m_file = kkfixture::Build(d);
        // Chunks other than CODE and SCPT are passed over by answering true; the result of the two
        // loaders goes back to the walk.
        return ChunkWalk(m_file, static_cast<uint32_t>(m_file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("CODE")) return Code_Load(chunk);
            if (chunk.tag == ChunkTag("SCPT")) return Scripts_LoadChunk(chunk);
            return true;
        });
    }
    // Executes code `index` from its start with no self, no other and no arguments, and throws the
    // result away. Tests judge a run by its side effects, such as g_notes or the breakpoints hit.
    void Run(int32_t index) {
        ScriptValue result;
        ScriptValue_InitUnset(&result);
        // The record is owned by m_codes and outlives the call, so a breakpoint or a later reply
        // that refers to the code does not meet a record that is gone.
        m_codes.push_back(std::make_unique<CCode>(index, 0));
        VM_ExecuteCode(m_codes.back().get(), nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        ScriptValue_Free(&result);
    }
    // Hands one packet to the command handler and answers the bytes it sent. Setting `sent` on the
    // connection makes it collect the output in a vector. Most answers open with three words
    // (magic, whole size, command), which is why the tests start reading at position 12. The
    // connection is new on each call, so what carries over between two calls lives in
    // Debug_Link().
    std::vector<uint8_t> Process(const std::vector<uint8_t>& packet) {
        std::vector<uint8_t> sent, reply;
        DebugConnection c;
        c.sent = &sent;
        ProcessDebugPacket(c, reply, packet.data(), static_cast<int32_t>(packet.size()));
        return sent;
    }
    // Breakpoint list entries {location, enable} with no condition.
    std::vector<uint8_t> Breakpoints(const std::vector<std::pair<uint64_t, uint32_t>>& list) {
        // The count leads, then four words per entry. The location is split with its low half
        // first, the order in which Read::U64 joins it: 0x100000010 travels as 0x10 and then 1.
        // The final 0 is the length of the condition.
        std::vector<uint32_t> w = {static_cast<uint32_t>(list.size())};
        for (auto [loc, on] : list) {
            w.push_back(static_cast<uint32_t>(loc));
            w.push_back(static_cast<uint32_t>(loc >> 32));
            w.push_back(on);
            w.push_back(0);
        }
        return Packet(9, w);
    }
    // Counts the occupied breakpoint slots. A free slot is marked by a location of all ones and
    // not by 0.
    int Used() {
        int n = 0;
        for (const DebugBreakpoint& b : Debug_Link().breakpoints)
            n += b.location != ~uint64_t{0};
        return n;
    }
    std::vector<uint8_t> m_file;
    std::vector<std::unique_ptr<CCode>> m_codes;
    std::vector<uint8_t> m_scratch;
};

TEST_F(DebugLinkTest, OnlyTheLinkSwitchOpensIt) {
    std::string game;
    struct Case {
        // The port must be from 1 to 65535: 6510 is taken, while 0 and 70000 leave the setting at
        // 0, which means no link. The plain -debug switch does not open it either.
        const char* line;
        int port;
    } cases[] = {{"kk -debug", 0}, {"kk -debuglink 6510", 6510}, {"kk -debuglink 0", 0}, {"kk -debuglink 70000", 0}, {"kk", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(CommandLine_Parse(c.line, game));
        EXPECT_EQ(g_CommandLine.debugLinkPort, c.port) << c.line;
    }
    CommandLine_Parse(nullptr, game);
    // With the port at 0 this must create no server, and the tick below must then neither pause
    // the game nor start announcing it.
    Debug_InitRemote();
    EXPECT_EQ(Debug_Link().debugServer, nullptr);
    Debug_Link().waitForDebugger = false;
    Debug_Tick();
    EXPECT_FALSE(Debug_Link().paused);
    EXPECT_FALSE(Debug_Link().pingActive);
}

// Follows one session from announcement to shutdown on a single thread. The link moves on just
// inside Debug_Tick, so each wait is a loop that ticks and then looks, with an upper bound that
// turns a lost reply into a failed check and not a hang.
TEST_F(DebugLinkTest, AnnouncesConnectsAnswersAndClosesAfterQuit) {
    nettest::ConsoleText console;
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    // UDP and TCP have separate port spaces, so this socket can be bound to the number the link's
    // TCP server already listens on. It receives the announcements sent to that port.
    const int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = nettest::Peer::Address(port);
    ASSERT_EQ(bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Waits up to 200 ms for one announcement and answers its bytes, or an empty text when none
    // came. The empty text is what the "not yet due" check compares with.
    auto datagram = [&] {
        pollfd p{udp, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return std::string();
        char buf[64];
        const ssize_t n = recv(udp, buf, sizeof buf, 0);
        return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
    };
    // The interval must be exceeded and not just reached: at 500,000 the tick sends nothing, and
    // the one microsecond added below makes it 500,001 and the announcement leaves.
    Timing_AdvanceVirtualClock(500000);
    Debug_Tick();
    EXPECT_EQ(datagram(), "") << "exactly 500,000 us is not yet due";
    Timing_AdvanceVirtualClock(1);
    Debug_Tick();
    const std::string ping = datagram();
    // 12 leading bytes and the 8 characters of "BXK:Ping" make 20. The size is asserted first
    // because substr(12) throws on a shorter text.
    ASSERT_EQ(ping.size(), 20u);
    EXPECT_EQ(ping.substr(12), "BXK:Ping");

    nettest::Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    std::vector<uint8_t> greeting;
    // Asks for no more than what is missing of the 18 bytes, so nothing that follows the greeting
    // is swallowed. TCP may deliver it in pieces, hence the appending. The check below compares
    // the 17 characters of the text and leaves the last byte alone.
    for (int i = 0; i < 100 && greeting.size() < 18; ++i) {
        Debug_Tick();
        auto got = peer.Receive(18 - greeting.size(), 20);
        greeting.insert(greeting.end(), got.begin(), got.end());
    }
    ASSERT_EQ(std::string(greeting.begin(), greeting.begin() + 17), "BX:Kanvas-Connect");
    std::vector<uint8_t> reply(16);
    const uint32_t words[4] = {kHandshakeReplyA, kHandshakeReplyB, 16, 0};
    std::memcpy(reply.data(), words, 16);
    peer.Send(reply);
    for (int i = 0; i < 100 && !Debug_IsConnected(); ++i)
        Debug_Tick();
    ASSERT_TRUE(Debug_IsConnected());
    // Once a debugger is connected the announcing ends and its socket is given up.
    EXPECT_EQ(Debug_Link().pingSocket, -1);
    EXPECT_FALSE(Debug_Link().pingActive);
    // These 12 bytes have to be taken off the stream here. Left in place they would stand in front
    // of the next answer, and its magic and size would be read from the wrong bytes.
    peer.Receive(12, 500); // the confirmation

    // A batch of status, a sub-command without a handler and the picked instance.
    Debug_AddMessage(1, "hello");
    // Three sub-commands in one packet: 1 with the arguments 7 and 0, then 99 and 15 without
    // arguments. The answer repeats the count and each number: 1 is followed by a status, 99 by
    // nothing, and 15 by one word of all ones because no instance is picked. An unknown
    // sub-command thus does not end the batch.
    peer.Send(Packet(19, {3, 1, 7, 0, 99, 15}));
    std::vector<uint8_t> answer;
    // Stops as soon as the 12 header bytes are there. The comparison of the size word with
    // answer.size() below then shows that the whole packet had arrived.
    for (int i = 0; i < 100 && answer.size() < 12; ++i) {
        Debug_Tick();
        auto got = peer.Receive(4096, 20);
        answer.insert(answer.end(), got.begin(), got.end());
    }
    Read r{answer};
    EXPECT_EQ(r.U32(), kDebugPacketMagic);
    EXPECT_EQ(r.U32(), answer.size());
    EXPECT_EQ(r.U32(), 19u);
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(StatusTexts(r), std::vector<std::string>{"hello"});
    EXPECT_EQ(r.U32(), 99u);
    EXPECT_EQ(r.U32(), 15u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    // Read moves its position on even when bytes are missing and it answers zero. Comparing the
    // position with the size therefore catches an answer that is too short as well as one with
    // bytes left over; the other tests end their reading the same way.
    EXPECT_EQ(r.pos, answer.size());
    EXPECT_NE(console.m_text.find("Debug_ReadCommand: unknown command 99"), std::string::npos);

    // Paused, then quit: the server stays until the debugger goes.
    peer.Send(Packet(3));
    peer.Send(Packet(20));
    for (int i = 0; i < 50 && !Debug_Link().quitRequested; ++i)
        Debug_Tick();
    EXPECT_TRUE(Debug_Link().paused);
    // One more tick after the quit was noted: a quit alone must not take the server down while the
    // debugger is still connected.
    Debug_Tick();
    EXPECT_NE(Debug_Link().debugServer, nullptr);
    EXPECT_TRUE(Debug_IsConnected());
    peer.Close();
    // Closing the peer is what completes the quit. The link notices the disconnect in a tick, lets
    // the paused game go and then removes the server.
    for (int i = 0; i < 100 && Debug_Link().debugServer != nullptr; ++i)
        Debug_Tick();
    EXPECT_EQ(Debug_Link().debugServer, nullptr);
    EXPECT_FALSE(Debug_Link().paused) << "a disconnect releases the game";
    EXPECT_NE(console.m_text.find("Killing debug server\n"), std::string::npos);
    close(udp);
}

// The announcement leaves from loopback only, and a debugger packet that
// claims more than a peer may send ends that link at its header, with the
// game's memory within the limit; the next debugger is answered.
TEST_F(DebugLinkTest, TheLinkKeepsToLoopbackAndRefusesPacketsPastTheLimit) {
    nettest::ConsoleText console;
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // The announcing socket is looked up through the socket table, so that getsockname can tell
    // which local address it was really bound to. The address comes in network order and needs
    // ntohl; the port is just compared with 0, where the byte order does not matter.
    const SocketEntry* ping = SocketTable_Entry(Debug_Link().pingSocket);
    ASSERT_NE(ping, nullptr);
    ASSERT_EQ(getsockname(ping->socket->handle, reinterpret_cast<sockaddr*>(&bound), &size), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK) << "bound before its first send";
    EXPECT_NE(bound.sin_port, 0);
    // The two claims fail in different ways if handled carelessly: 0xFFFFFFFF is -1 when taken as
    // a signed size, and 0x7FFFFFFF is the largest positive one. Both must end the connection.
    for (const uint32_t claimed : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
        SCOPED_TRACE(claimed);
        nettest::Peer peer;
        ConnectClient(peer, port);
        // Measured after the handshake, so that the growth checked below comes from the oversized
        // packet and not from setting up the connection.
        const size_t before = nettest::ResidentBytes();
        // The header is written by hand because RawPacket fills in the true size; here the size
        // word has to claim bytes that the packet does not have.
        std::vector<uint8_t> head;
        PutU32(head, kDebugPacketMagic);
        PutU32(head, 44);
        PutU32(head, claimed);
        PutU32(head, 1);
        peer.Send(head);
        std::atomic<size_t> streamed{0};
        std::atomic<bool> cut{false};
        // The stream needs a thread of its own. A send blocks once the socket buffers are full,
        // and the side that empties or cuts the connection runs in the ticks of the loop below.
        // `streamed` is written before `cut`, so the count is final when the loop sees the flag.
        std::thread stream([&] {
            streamed = nettest::StreamUntilRefused(peer.h, 96u << 20);
            cut = true;
        });
        // Goes on ticking until the link has dropped the peer and the sender has given up. Leaving
        // on the first of the two could stop the ticks while the sender still waits, and the join
        // would then block.
        for (int i = 0; i < 5000 && (Debug_IsConnected() || !cut); ++i) {
            Debug_Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stream.join();
        EXPECT_FALSE(Debug_IsConnected()) << console.m_text;
        EXPECT_LT(streamed.load(), 96u << 20) << "the stream was never cut";
        const size_t after = nettest::ResidentBytes();
        // The sizes are unsigned, so a process that shrank in the meantime would give a huge
        // difference; such a case counts as 0.
        EXPECT_LT(after > before ? after - before : 0, static_cast<size_t>(kDefaultReceiveLimit));
        EXPECT_NE(Debug_Link().debugServer, nullptr) << "the game goes on serving the link";
    }
    // A third debugger on the same port shows that two refused peers leave nothing behind that
    // blocks the next handshake or its first command.
    nettest::Peer next;
    ConnectClient(next, port);
    next.Send(Packet(1, {0, 0}));
    std::vector<uint8_t> answer;
    for (int i = 0; i < 100 && answer.size() < 12; ++i) {
        Debug_Tick();
        const std::vector<uint8_t> got = next.Receive(4096, 20);
        answer.insert(answer.end(), got.begin(), got.end());
    }
    Read r{answer};
    EXPECT_EQ(r.U32(), kDebugPacketMagic);
    EXPECT_EQ(r.U32(), answer.size());
    EXPECT_EQ(r.U32(), 1u);
}

// Only a unit behind the debugger's header is a command: ordinary framed
// packets from the debugger's peer, whose payloads read as the pause,
// restart and quit commands, arrive as data events and change nothing.
TEST_F(DebugLinkTest, FramedPacketsFromTheDebuggerArriveAsDataNotCommands) {
    nettest::ConsoleText console;
    // The recorder's list is shared by the tests that use it, so it is emptied before the sink is
    // set and again at the end.
    nettest::Events().clear();
    Async_SetEventSink(nettest::RecordEvent);
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    nettest::Peer peer;
    ConnectClient(peer, port);
    const uint8_t commands[] = {3, 14, 20};
    // As a little-endian word each payload reads as a command number, for example {20, 0, 0, 0} as
    // 20. What differs from a real command is the framing alone, and the framing must decide.
    for (uint8_t c : commands)
        peer.Send(nettest::Framed({c, 0, 0, 0}));
    // Waits for all three events before looking at the link's flags. Checked earlier, the flags
    // could be clear merely because the packets had not been handled yet.
    for (int i = 0; i < 100 && nettest::Events().size() < 3; ++i) {
        Debug_Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(nettest::Events().size(), 3u) << console.m_text;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nettest::Events()[i].Real("type"), 3.0);
        EXPECT_EQ(nettest::Events()[i].payload, (std::vector<uint8_t>{commands[i], 0, 0, 0}));
    }
    EXPECT_FALSE(Debug_Link().paused);
    EXPECT_FALSE(Debug_Link().restartPending);
    EXPECT_FALSE(Debug_Link().quitRequested);
    // The debugger's own pause still pauses.
    peer.Send(Packet(3));
    for (int i = 0; i < 100 && !Debug_Link().paused; ++i)
        Debug_Tick();
    EXPECT_TRUE(Debug_Link().paused);
    // The sink is global, so it is taken off again and later tests do not record into this list.
    Async_SetEventSink(nullptr);
    nettest::Events().clear();
}

// Runs the game on the main thread and the debugger on a second one. The run stops inside the
// interpreter at the breakpoint and serves the link from there, so nobody on the main thread could
// send the release.
TEST_F(DebugLinkTest, ABreakpointPausesTheRunUntilTheDebuggerReleasesIt) {
    ASSERT_TRUE(Load({"call.i #" + std::to_string(Builtin_FindByName("note")) + " 0\npopz.v"}));
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    nettest::Peer peer;
    ConnectClient(peer, port);
    const uint64_t at = Debug_CodeHandle(0);
    peer.Send(Packet(9, {1, static_cast<uint32_t>(at), static_cast<uint32_t>(at >> 32), 1, 0}));
    // The breakpoint must be in place before the run starts; otherwise the code would finish
    // without stopping and the debugger thread would wait for a pause that does not come.
    for (int i = 0; i < 100 && Debug_FindBreakpoint(at) == nullptr; ++i)
        Debug_Tick();
    ASSERT_NE(Debug_FindBreakpoint(at), nullptr);
    // Starts at -1, so "never saw a paused status" differs from the expected 0, which means paused
    // with the call not yet run.
    std::atomic<int> notesWhilePaused{-1};
    std::thread debugger([&] {
        // Asks for the status until it says paused, then releases.
        for (int i = 0; i < 200; ++i) {
            peer.Send(Packet(1, {0, 0}));
            const auto got = peer.Receive(4096, 50);
            // Byte 12 is the first one behind the header, the low byte of the status's paused
            // word. Replies that came before the stop have 0 there, and the loop asks again.
            if (got.size() >= 16 && got[12] == 1) {
                notesWhilePaused = g_notes;
                break;
            }
        }
        // Sent also when no paused status was seen, so that a failed attempt still asks for the
        // release and the main thread has a chance to come back from Run.
        peer.Send(Packet(4));
    });
    Run(0);
    debugger.join();
    EXPECT_EQ(notesWhilePaused.load(), 0) << "the run stopped before the instruction under the breakpoint";
    EXPECT_EQ(g_notes, 1);
    EXPECT_FALSE(Debug_Link().paused);
}

// However the debugger lets the game go, by its go-on command or by going
// away, the game's window comes back in front: a window of SDL's off-screen
// driver (no display needed), hidden while the debugger held the game, is
// shown again each time.
TEST_F(DebugLinkTest, LettingTheGameGoBringsItsWindowToTheFront) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because getenv's pointer need not survive the setenv below, and the old
    // setting is wanted at the end.
    const std::string previous = driver != nullptr ? driver : "";
    // Has to come before the startup: SDL picks its video driver when video is initialised, and a
    // later change would have no effect on this window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    HostWindow_Startup();
    ASSERT_TRUE(Window_Create(64, 48, "held", false));
    auto* window = static_cast<SDL_Window*>(HostWindow_NativeHandle(Window_Handle()));
    ASSERT_NE(window, nullptr) << "the off-screen driver made a window";
    auto shown = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0; };

    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    // Pauses through the debugger and then hides the window, so that a window found visible later
    // was shown by the release. An ASSERT in here leaves just the lambda, not the test.
    auto holdAndHide = [&](nettest::Peer& peer) {
        peer.Send(Packet(3));
        for (int i = 0; i < 100 && !Debug_Link().paused; ++i)
            Debug_Tick();
        ASSERT_TRUE(Debug_Link().paused);
        SDL_HideWindow(window);
        ASSERT_FALSE(shown());
    };
    {
        nettest::Peer peer;
        ConnectClient(peer, port);
        holdAndHide(peer);
        peer.Send(Packet(4));
        for (int i = 0; i < 100 && Debug_Link().paused; ++i)
            Debug_Tick();
        EXPECT_FALSE(Debug_Link().paused);
        EXPECT_TRUE(shown()) << "the go-on command";

        // The same peer is used for the second hold, which also shows that the go-on command
        // released the game without ending the connection.
        holdAndHide(peer);
        peer.Close();
        for (int i = 0; i < 100 && Debug_IsConnected(); ++i)
            Debug_Tick();
        EXPECT_FALSE(Debug_IsConnected());
        EXPECT_FALSE(Debug_Link().paused);
        EXPECT_TRUE(shown()) << "the debugger gone";
    }
    Debug_CloseLink();
    Window_Destroy();
    HostWindow_Shutdown();
    // The environment belongs to the whole process. A variable that was not set before is removed
    // again, since an empty value is not the same as none.
    if (driver != nullptr)
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST_F(DebugLinkTest, MessageQueueDropsPastItsLimitAndCutsLongTexts) {
    // One message more than fits: "m0" up to the one numbered limit - 1 are kept, the last one is
    // dropped and the overflow flag is set.
    for (int i = 0; i < kDebugMessageLimit + 1; ++i)
        Debug_AddMessage(1, "m%d", i);
    EXPECT_EQ(Debug_Link().messages.size(), static_cast<size_t>(kDebugMessageLimit));
    EXPECT_TRUE(Debug_Link().messagesOverflowed);
    // A status takes the messages out of the queue. That makes room for the next one, and the
    // second status below therefore holds the long text alone.
    const std::vector<uint8_t> first = Process(Packet(1, {0, 0}));
    Read r1{first};
    r1.pos = 12;
    EXPECT_EQ(StatusTexts(r1).size(), static_cast<size_t>(kDebugMessageLimit));
    // 512 characters are one too many: the text arrives with 511.
    Debug_AddMessage(2, "%s", std::string(512, 'x').c_str());
    const std::vector<uint8_t> second = Process(Packet(1, {0, 0}));
    Read r2{second};
    r2.pos = 12;
    EXPECT_EQ(StatusTexts(r2), std::vector<std::string>{std::string(511, 'x')});
}

TEST_F(DebugLinkTest, DebugInformationWithoutAFileIsTwelveBytes) {
    // This answer has no command word. It is the magic, the whole size (12) and a zero word when
    // there is no debug file; with the three image bytes below it is 8 + 3 = 11 bytes.
    const std::vector<uint8_t> got = Process(Packet(21));
    EXPECT_EQ(got, (std::vector<uint8_t>{0xDE, 0xC0, 0x11, 0xBE, 12, 0, 0, 0, 0, 0, 0, 0}));
    g_GameData.debugImage = {1, 2, 3};
    EXPECT_EQ(Process(Packet(21)).size(), 11u);
}

TEST_F(DebugLinkTest, BreakpointSlotsTakeOnlyInstructionStartsOfLoadedCode) {
    // 300 pairs of a 12-byte and a 4-byte instruction make 4,800 bytes. Instruction i of the push
    // kind starts at 16 * i, which gives far more valid places than there are slots.
    std::string code;
    for (int i = 0; i < 300; ++i)
        code += "push.d 1.5\npopz.d\n";
    ASSERT_TRUE(Load({code}));
    const uint64_t base = Debug_CodeHandle(0);
    Process(Breakpoints({{base, 1}, {base, 1}}));
    EXPECT_EQ(Used(), 1) << "a location given twice takes one slot";
    EXPECT_TRUE(Debug_Link().breakpointsReceived);
    // An entry with enable 0 removes the breakpoint at its location.
    Process(Breakpoints({{base, 0}}));
    EXPECT_EQ(Used(), 0);
    // Inside push.d's operand, past the end, and in code that is not loaded.
    Process(Breakpoints({{base + 4, 1}, {base + 16 * 300, 1}, {Debug_CodeHandle(5), 1}, {0x1234, 1}}));
    EXPECT_EQ(Used(), 0);
    std::vector<std::pair<uint64_t, uint32_t>> many;
    for (int i = 0; i < 256; ++i)
        many.push_back({base + 16 * static_cast<uint64_t>(i), 1}); // push.d is 12 bytes, popz.d 4
    Process(Breakpoints(many));
    EXPECT_EQ(Used(), 255) << "the 256th breakpoint is ignored";
    EXPECT_EQ(Debug_FindBreakpoint(base + 16 * 255), nullptr);
    // The entries of one packet are applied in order, so the slot freed by the first is there for
    // the second. In the reverse order the table would still be full when the new location came.
    Process(Breakpoints({{base, 0}, {base + 16 * 255, 1}}));
    EXPECT_NE(Debug_FindBreakpoint(base + 16 * 255), nullptr) << "after a removal a new one fits";
}

// Follows the word at the breakpoint through its life: replaced when armed, executed in its
// original form during a hit, replaced again afterwards, and put back by the restore.
TEST_F(DebugLinkTest, TheInstructionUnderABreakpointRunsOncePerHit) {
    ASSERT_TRUE(Load({"call.i #" + std::to_string(Builtin_FindByName("note")) + " 0\npopz.v\npushi 1\npopz.i"}));
    // A hit needs both settings: the interpreter's debug loop and a hook that handles the break
    // word. Debug_Break sees to it that the replaced instruction runs.
    VM_SetDebugLoop(true);
    VM_SetBreakHook(Debug_Break);
    const uint64_t at = Debug_CodeHandle(0);
    Debug_AddBreakpoint(at, nullptr, 0);
    // Adding a breakpoint records it, and arming writes the break word over the instruction in the
    // loaded code. The word read back next is therefore the break instruction and not the call.
    Debug_ArmBreakpoints();
    uint32_t word = 0;
    std::memcpy(&word, Debug_ResolveLocation(at), 4);
    EXPECT_EQ(word, 0xFFFF0000u);
    Run(0);
    EXPECT_EQ(g_notes, 1);
    std::memcpy(&word, Debug_ResolveLocation(at), 4);
    EXPECT_EQ(word, 0xFFFF0000u) << "armed again after the hit";
    // The second run shows that the first hit neither used up the breakpoint nor left the call
    // unprotected by it, and that the call still runs exactly once per pass.
    Run(0);
    EXPECT_EQ(g_notes, 2);
    Debug_RestoreBreakpoints();
    std::memcpy(&word, Debug_ResolveLocation(at), 4);
    EXPECT_EQ(word >> 24, 0xD9u) << "the call is back";
}

TEST_F(DebugLinkTest, PausedStateWithoutRunningCode) {
    // The pause is set by hand, since the long form of the state reply is sent while paused. No
    // interpreter frame exists, so the location is all ones and the lists are empty.
    Debug_Link().paused = true;
    Debug_Link().pendingError = "boom";
    const auto got = Process(Packet(11, {0}));
    Read r{got};
    r.pos = 12;
    EXPECT_EQ(r.U32(), 1u);
    r.U32(); // memory figure
    EXPECT_EQ(r.U64(), 0u);
    EXPECT_EQ(r.U64(), ~uint64_t{0}) << "no interpreter frame";
    EXPECT_EQ(r.U32(), 0u) << "globals";
    EXPECT_EQ(r.String(), "");
    r.pos += 24; // the six data-structure counts
    EXPECT_EQ(r.U32(), 0u) << "instance list";
    EXPECT_EQ(r.U32(), 0u) << "render state";
    EXPECT_EQ(r.U32(), 0u) << "surfaces";
    EXPECT_EQ(r.String(), "boom");
    EXPECT_EQ(r.pos, got.size());
    // A pending error goes out with one paused reply and is cleared by it, so the debugger is not
    // told of it again.
    EXPECT_EQ(Debug_Link().pendingError, "");
    Debug_Link().paused = false;
    const auto running = Process(Packet(11, {0}));
    // While running the reply is short: 12 header bytes, the paused word, the count of globals,
    // six counts of 4 bytes and the length of the instance list, 48 bytes in all.
    EXPECT_EQ(running.size(), 12u + 4 + 4 + 24 + 4);
}

TEST_F(DebugLinkTest, PagesOfListsGridsAndBuffers) {
    const int32_t big = DsList_Create();
    for (int i = 0; i < 120; ++i)
        DsList_AddInt64(big, i);
    const int32_t small = DsList_Create();
    for (int i = 0; i < 30; ++i)
        DsList_AddInt64(small, i);
    const int32_t g20 = DsGrid_Create(20, 20);
    const int32_t g21 = DsGrid_Create(21, 20);
    // A list page starts at `start` and holds what is left: 120 - 100 = 20 values, and none from
    // 40 on in a list of 30. Start -1 asks for the totals. A grid with start -1 comes whole at 20
    // * 20 = 400 cells but without columns at 21 * 20 = 420, and start 3 asks for that one column
    // of 20. An index without a structure answers a total of all ones and ends there.
    struct Case {
        uint32_t kind;
        int32_t index, start;
        std::vector<uint32_t> head; // total and count (lists); width, height, columns (grids)
        uint32_t values;            // values that follow
    } cases[] = {
        {0, big, -1, {120, 0}, 0},   {0, big, 100, {120, 20}, 20}, {0, small, 40, {30, 0}, 0},
        {5, g20, -1, {20, 20, 20}, 400}, {5, g21, -1, {21, 20, 0}, 0}, {5, g20, 3, {20, 20, 1}, 20},
        {0, 999, 0, {0xFFFFFFFFu}, 0},
    };
    for (const Case& c : cases) {
        const auto got = Process(Packet(13, {1, c.kind, static_cast<uint32_t>(c.index), static_cast<uint32_t>(c.start)}));
        Read r{got};
        r.pos = 12;
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), c.kind);
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(c.index));
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(c.start < 0 ? 0 : c.start));
        for (uint32_t h : c.head)
            EXPECT_EQ(r.U32(), h) << "kind " << c.kind << " start " << c.start;
        for (uint32_t v = 0; v < c.values; ++v) {
            const uint32_t kind = r.U32();
            // Steps over one value by its kind. The top four bits are masked off before the
            // comparison with 10, the kind of the 64-bit integers put into the lists; those and
            // reals (kind 0) carry 8 bytes.
            r.pos += (kind & 0x0FFFFFFF) == 10 || kind == 0 ? 8 : 0;
        }
        EXPECT_EQ(r.pos, got.size()) << "kind " << c.kind << " start " << c.start;
    }
    const int32_t full = Buffer_Create(2500, 0, 1);
    const int32_t empty = Buffer_Create(0, 1, 1);
    // Pages are 1,024 bytes. A buffer of 2,500 has the pages 0 to 2, so page 5 is brought back to
    // the last one: offset 2,048 with 2,500 - 2,048 = 452 bytes. An empty buffer answers offset 0
    // and no bytes, not an error.
    struct BufferCase {
        int32_t index;
        uint32_t page, offset, count;
    } buffers[] = {{full, 5, 2048, 452}, {full, 1, 1024, 1024}, {empty, 0, 0, 0}};
    for (const BufferCase& c : buffers) {
        const auto got = Process(Packet(16, {1, static_cast<uint32_t>(c.index), c.page}));
        Read r{got};
        r.pos = 12;
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(c.index));
        r.pos += 16; // size, type, alignment, position
        EXPECT_EQ(r.U32(), c.offset);
        EXPECT_EQ(r.U32(), c.count);
        EXPECT_EQ(got.size(), r.pos + c.count);
    }
    Buffer_Delete(full);
    Buffer_Delete(empty);
    DS_FreeAll();
}

TEST_F(DebugLinkTest, StepDecisionsByModeLineSourceAndDepth) {
    const int32_t lines[] = {0, 0, 8, 2, 16, 4}; // offsets 0-7 line 1, 8-15 line 2, 16- line 3
    std::unique_ptr<VMBuffer> table(VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(lines), sizeof lines));
    const char* source = "a\nb\nc\n";
    const char* callee = "d\ne\n";
    struct Case {
        int32_t mode;
        const char* text;
        int32_t pc, depth;
        bool stop;
    } cases[] = {
        {0, source, 4, 0, false}, // the line the step started on
        {0, source, 8, 0, true},  // into: the next line
        {0, callee, 0, 1, true},  // into: the first line of a callee
        {1, callee, 0, 1, false}, // over: deeper than the start runs on
        {1, source, 8, 0, true},  // over: the next line of the caller
        {2, source, 8, 0, false}, // out: still in the starting source
        {2, callee, 8, 0, true},  // out: back at the depth, another source
        {0, nullptr, 8, 0, false}, // code without a source text never stops
        {7, callee, 0, 1, true},  // a mode of no meaning steps as into does: a callee's first line stops
        {7, source, 8, 0, true},  // and at the next line of the caller
    };
    for (const Case& c : cases) {
        // A frame made by hand with just the fields the decision needs. No code runs, so the table
        // can put together any pc, source and depth.
        VMFrame f{};
        f.lineTable = table.get();
        f.source = c.text;
        f.pc = c.pc;
        f.depth = c.depth;
        DebugLink& link = Debug_Link();
        // Set anew for each case, because a stop writes -1 into stepMode and would switch the
        // following cases off.
        link.stepMode = c.mode;
        link.stepSource = source;
        link.stepLine = 1;
        // One more than the depth of the frame the step started in. A frame of depth 0 is thus
        // still on the starting level, and one of depth 1 counts as deeper.
        link.stepDepth = 1;
        EXPECT_EQ(Debug_StepCheck(&f), c.stop) << "mode " << c.mode << " pc " << c.pc << " depth " << c.depth;
        EXPECT_EQ(link.stepMode, c.stop ? -1 : c.mode) << "a stop ends the step";
    }
    // A step asked for with no code running starts from nowhere and releases.
    Debug_Link().paused = true;
    // With no frame to take a line from, the start line is stored as -1, which is no line of a
    // source, and the game is let go as with other steps.
    Process(Packet(6, {1}));
    EXPECT_EQ(Debug_Link().stepMode, 1);
    EXPECT_EQ(Debug_Link().stepLine, -1);
    EXPECT_FALSE(Debug_Link().paused);
    // A mode of no meaning is kept as the debugger sent it.
    Debug_Link().paused = true;
    Process(Packet(6, {7}));
    EXPECT_EQ(Debug_Link().stepMode, 7);
    EXPECT_FALSE(Debug_Link().paused);
    Debug_Link().stepMode = -1;
}

// --- code blobs, the game structure and the state replies ---------------------------------

// A code blob as the debugger sends it: name, bytecode, variable, function
// and string fix-ups.
struct BlobVar {
    // One name the blob's bytecode uses. `offset` is the byte offset of the instruction whose
    // operand gets the variable's slot when the blob is bound.
    std::string name;
    uint32_t kind, offset;
};
// The constructor has defaults for everything but the code, so the test tables can write a plain
// blob as {"push.d 2.5"}.
struct Blob {
    Blob(std::string text, std::vector<BlobVar> vars = {}, std::vector<std::string> texts = {},
         std::vector<uint32_t> refs = {})
        : code(std::move(text)), variables(std::move(vars)), strings(std::move(texts)), stringRefs(std::move(refs)) {}
    std::string code; // assembler text
    std::vector<BlobVar> variables;
    std::vector<std::string> strings;
    // Byte offsets of the words that get a string. With the code "word, word" the offset 4 means
    // the second word, and 40 lies outside the 8 bytes.
    std::vector<uint32_t> stringRefs;
};

// Writes a blob in the order the link reads it. Each part is led by its count, and the code by its
// length in bytes, four times the number of words. An empty part still sends its count of 0, or
// the parts behind it would be read from the wrong place.
std::vector<uint8_t> BlobBytes(const Blob& b) {
    kkfixture::Bytecode code;
    std::string message;
    EXPECT_TRUE(kkfixture::Assemble(b.code, code, message)) << message;
    std::vector<uint8_t> out;
    PutString(out, "blob");
    PutU32(out, static_cast<uint32_t>(code.words.size() * 4));
    for (uint32_t w : code.words)
        PutU32(out, w);
    PutU32(out, static_cast<uint32_t>(b.variables.size()));
    for (const BlobVar& v : b.variables) {
        PutString(out, v.name);
        PutU32(out, 1);
        PutU32(out, v.kind);
        PutU32(out, v.offset);
    }
    PutU32(out, 0); // functions
    PutU32(out, static_cast<uint32_t>(b.strings.size()));
    for (const std::string& s : b.strings)
        PutString(out, s);
    PutU32(out, static_cast<uint32_t>(b.stringRefs.size()));
    for (uint32_t r : b.stringRefs)
        PutU32(out, r);
    return out;
}

// One watch answer: its id and value (a real or a text).
struct WatchResult {
    // `id` is the number the request gave the watch. Of the two values just the one that matches
    // `kind` is filled: `real` for 0, `text` for 1, and neither for other kinds.
    uint32_t id;
    uint32_t kind;
    double real;
    std::string text;
};
std::vector<WatchResult> ReadWatches(const std::vector<uint8_t>& got) {
    Read r{got};
    r.pos = 12;
    std::vector<WatchResult> out;
    const uint32_t n = r.U32();
    // The position is checked besides the count, because Read answers zeros past the end and a cut
    // reply with a large count would otherwise yield results that were not sent.
    for (uint32_t i = 0; i < n && r.pos < got.size(); ++i) {
        // The order of the two reads is guaranteed: the parts of a braced list are evaluated from
        // left to right, so the id is read before the kind.
        WatchResult w{r.U32(), r.U32(), 0, ""};
        if (w.kind == 0) {
            const uint64_t bits = r.U64();
            std::memcpy(&w.real, &bits, 8);
        } else if (w.kind == 1) {
            w.text = r.String();
        }
        out.push_back(w);
    }
    return out;
}

TEST_F(DebugLinkTest, WatchesRunWithTheirNamesAndStringsBound) {
    // The name is bound to slot 2 of the globals and the value 42 put there. The blob asks for
    // "points" with an operand of 0, so reading 42 shows that the name was looked up and slot 2
    // patched in.
    VarName_Reset(4, 4, 0);
    VarName_Register("points", -5, 2);
    ScriptValue_SetReal(GC_GlobalObject()->GetSlot(2), 42);
    struct Case {
        Blob blob;
        uint32_t kind;
        double real;
        std::string text;
    } cases[] = {
        {{"push.d 2.5"}, 0, 2.5, ""},
        {{"push.v global.#0", {{"points", 1, 0}}}, 0, 42, ""},
        {{"push.v global.#0", {{"no_such_name", 1, 0}}}, 1, 0, "Unable to evaluate"},
        {{"word 0xC0060000\nword 0", {}, {"hello"}, {4}}, 1, 0, "hello"},
        {{"word 0xC0060000\nword 0", {}, {"hello"}, {40}}, 1, 0, "Unable to evaluate"}, // a fix-up outside the code
        {{"push.d 1\npopz.v\npopz.v"}, 1, 0, "Unable to evaluate"},                          // a run-time error
        {{"top: pushi 1\nbt top\npush.d 3"}, 1, 0, "Unable to evaluate"},                    // a loop would never end
        {{"b @0"}, 1, 0, "Unable to evaluate"},                                                // nor would a branch to itself
        {{"pushi 0\nbf no\npush.d 1\nb end\nno: push.d 2\nend:"}, 0, 2, ""},              // forward branches run
        {{"; no code"}, 0xFFFFFF, 0, ""},                                                     // nothing ran: unset
    };
    // Starts at a value other than 0 and grows with the cases, so an answer that did not carry
    // back the id it was asked with would be noticed.
    uint32_t id = 7;
    for (const Case& c : cases) {
        std::vector<uint8_t> payload;
        PutU32(payload, 1);
        PutU32(payload, id);
        const std::vector<uint8_t> blob = BlobBytes(c.blob);
        payload.insert(payload.end(), blob.begin(), blob.end());
        const auto results = ReadWatches(Process(RawPacket(10, payload)));
        ASSERT_EQ(results.size(), 1u) << c.blob.code;
        EXPECT_EQ(results[0].id, id);
        EXPECT_EQ(results[0].kind, c.kind) << c.blob.code;
        EXPECT_EQ(results[0].real, c.real) << c.blob.code;
        EXPECT_EQ(results[0].text, c.text) << c.blob.code;
        ++id;
    }
    // Failed watches are among the cases, and their temporary frames must be gone too. Otherwise
    // the link would take the game for running code.
    EXPECT_EQ(VM_CurrentFrame(), nullptr);
    EXPECT_FALSE(Error_CaptureMode()) << "the error switches are as they were";
    // A blob cut short answers nothing more and stops the batch.
    std::vector<uint8_t> cut = {1, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(Process(RawPacket(10, cut)).size(), 16u);
}

// With the collector on, the instance that watches run on while no code
// runs is one of its roots: what one watch stores in its self is there for
// the next after a collection, which finds the instance in no room list.
TEST_F(DebugLinkTest, TheWatchInstanceOutlivesCollections) {
    VarName_Reset(4, 4, 0);
    VarName_Register("mark", -1, 1);
    GC_SetThreadedFreeing(false);
    GC_Load(true, 4, 4);
    // Installing and uninstalling the room world both change which world is in use, so the
    // fixture's own is set again after each of them.
    RoomWorld_Install();
    Instance_SetWorld(&world);
    Target_SetWorld(&world);
    // Sends one watch with id 1 and answers its result. Without an answer the kind is 99, which no
    // check accepts, so a lost reply fails the test and does not read as 0.
    auto watch = [&](const Blob& blob) {
        std::vector<uint8_t> payload;
        PutU32(payload, 1);
        PutU32(payload, 1);
        const std::vector<uint8_t> bytes = BlobBytes(blob);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        const auto results = ReadWatches(Process(RawPacket(10, payload)));
        return results.empty() ? WatchResult{0, 99, 0, ""} : results[0];
    };
    // The fix-up stands at byte 12 because push.d takes 12 bytes and the store follows it. The
    // second watch begins with its load and has the fix-up at 0.
    watch({"push.d 5\npop.v.d self.#0", {{"mark", 0, 12}}});
    // A collection of the youngest generation, as a frame of a room makes,
    // and a full one, as a restart makes.
    CRoomData room;
    // A room has to be current for this collection and is taken off right after it, since it is a
    // local object and must not stay current past the test.
    Run_SetRoom(&room);
    GC_Collect(0, 0, true);
    Run_SetRoom(nullptr);
    GC_FullCollect(nullptr);
    // A new watch with a frame of its own reads the variable back. It finds 5 just if both ran on
    // the same instance and the collections left that instance alone.
    const WatchResult read = watch({"push.v self.#0", {{"mark", 0, 0}}});
    EXPECT_EQ(read.kind, 0u) << read.text;
    EXPECT_EQ(read.real, 5);
    RoomWorld_Uninstall();
    Instance_SetWorld(&world);
}

TEST_F(DebugLinkTest, ConditionsStopAboveOneHalfOrOnFailureAndOnlyInTheCurrentFormat) {
    ASSERT_TRUE(Load({"call.i #" + std::to_string(Builtin_FindByName("note")) + " 0\npopz.v"}));
    VM_SetDebugLoop(true);
    VM_SetBreakHook(Debug_Break);
    const uint64_t at = Debug_CodeHandle(0);
    // The limit itself does not stop: 0.5 goes on, 0.51 stops. A condition that fails stops, so
    // that a mistake in it is noticed, while one that yields no value goes on.
    struct Case {
        std::string condition; // "" for none
        bool version2;
        bool stops;
    } cases[] = {
        {"", true, true},
        {"push.d 0.5", true, false},
        {"push.d 0.51", true, true},
        {"push.i 1\nconv.i.v", true, true}, // integer values by their number
        {"push.i 0\nconv.i.v", true, false},
        {"push.l 1\nconv.l.v", true, true},
        {"popz.v", true, true},      // fails to evaluate
        {"; no code", true, false},  // runs nothing: unset is not above one half
        {"push.d 0.5", false, true}, // the legacy format ignores conditions
    };
    for (const Case& c : cases) {
        g_GameData.version2Runtime = c.version2;
        const std::vector<uint8_t> blob = c.condition.empty() ? std::vector<uint8_t>{} : BlobBytes({c.condition});
        // The location is the same in all cases, so the old breakpoint with its old condition has
        // to go before the next one is added.
        Debug_ClearBreakpoints();
        Debug_AddBreakpoint(at, blob.data(), static_cast<int32_t>(blob.size()));
        Debug_ArmBreakpoints();
        // The flag stays set after a run that stopped and is read once Run has returned, so it is
        // cleared before each case.
        Profiler::SetDebugPaused(false);
        const int before = g_notes;
        // Raised on purpose before the run. Evaluating a condition clears the flag, which would
        // not be visible if it were clear from the start.
        Error_SetOccurred();
        Run(0);
        EXPECT_EQ(Profiler::IsDebugPaused(), c.stops) << c.condition << " v2 " << c.version2;
        EXPECT_EQ(g_notes, before + 1) << "the call under the breakpoint ran once";
        // A condition that was evaluated leaves the error flag clear.
        EXPECT_EQ(Error_Occurred(), c.condition.empty() || !c.version2) << c.condition << " v2 " << c.version2;
        Error_ClearOccurred();
    }
    Profiler::SetDebugPaused(false);
    Debug_ClearBreakpoints();
}

TEST_F(DebugLinkTest, TheArrayIndexCheckOfTheBreakInstruction) {
    struct Case {
        int32_t index;
        const char* error;
    } cases[] = {{-1, "Array index must be positive"}, {32000, "Array index must be < 32000"}, {31999, ""}};
    for (const Case& c : cases) {
        // The break word with all bits set looks at the index on the stack and leaves it there for
        // the popz.i behind it. -1 and 32000 are refused and 31999 is the last index to pass.
        ASSERT_TRUE(Load({"push.i " + std::to_string(c.index) + "\nword 0xFFFFFFFF\npopz.i"}));
        const std::string error = CallsTest_ErrorOf([&] { Run(0); });
        if (c.error[0] == '\0')
            EXPECT_EQ(error, "") << c.index;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.index << ": " << error;
        // Each case loads its text as code 0 again, so the code and script of the case before must
        // be gone first.
        m_codes.clear();
        Scripts_Free();
        VMCode_Reset();
    }
}

// Walks a game-structure packet section by section.
struct Structure {
    struct Code {
        uint32_t index;
        std::string name;
        std::vector<uint8_t> bytes; // with the padding
        uint32_t length;
    };
    std::vector<Code> code;
    std::vector<std::vector<uint32_t>> objectEventCounts;
    struct Event {
        int32_t type, sub, code;
        bool operator==(const Event&) const = default;
    };
    std::vector<std::vector<Event>> objectEvents; // in the packet's order
    std::vector<std::pair<int32_t, std::string>> scripts;
    std::vector<std::pair<int32_t, std::string>> globals;
    std::vector<uint32_t> roomCodes;
    std::vector<uint32_t> roomInstanceCounts;
    // Where reading ended. It equals the packet's size when no section was longer or shorter than
    // assumed.
    size_t end = 0;
};

// Takes a whole answer to command 2, header included. The sections have no length of their own, so
// each one has to be read exactly to reach the next; the marker words checked between them show in
// which section the reading went astray.
Structure ReadStructure(const std::vector<uint8_t>& got) {
    Structure s;
    Read r{got};
    r.pos = 12;
    EXPECT_EQ(r.U32(), 0x5645525Fu);
    EXPECT_EQ(r.U32(), 9u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 0x434F4445u);
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        // Index, name and length are read in this order because a braced list is evaluated from
        // left to right. The bytes are filled in below, once the length is known.
        Structure::Code c{r.U32(), r.String(), {}, r.U32()};
        // Rounded up to whole words: 5 bytes take 8, 8 stay 8, and 0 stays 0. `length` keeps the
        // true size.
        const size_t padded = (c.length + 3) / 4 * 4;
        c.bytes.assign(got.begin() + static_cast<long>(r.pos), got.begin() + static_cast<long>(r.pos + padded));
        r.pos += padded;
        s.code.push_back(c);
    }
    EXPECT_EQ(r.U32(), 0x4F424A5Fu);
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.pos += 24;
        r.String();
        std::vector<uint32_t> counts;
        std::vector<Structure::Event> events;
        // One count for each of the 15 event types, a 0 for a type without handlers, and the
        // handlers right behind their count. Each has its subtype, its code, 8 bytes of location
        // and a name.
        for (int t = 0; t < 15; ++t) {
            const uint32_t n = r.U32();
            counts.push_back(n);
            for (uint32_t e = 0; e < n; ++e) {
                const int32_t sub = static_cast<int32_t>(r.U32());
                const int32_t code = static_cast<int32_t>(r.U32());
                r.U64();
                r.String();
                events.push_back({t, sub, code});
            }
        }
        s.objectEventCounts.push_back(counts);
        s.objectEvents.push_back(events);
    }
    EXPECT_EQ(r.U32(), 0x53435254u);
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        const int32_t code = static_cast<int32_t>(r.U32());
        // The 16 bytes are there just for a script that has code. One with code -1 goes straight
        // on to its name.
        if (code >= 0) r.pos += 16;
        s.scripts.push_back({code, r.String()});
    }
    EXPECT_EQ(r.U32(), 0x46554E43u);
    for (uint32_t i = 0, n = r.U32(); i < n; ++i)
        r.String();
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        const int32_t index = static_cast<int32_t>(r.U32());
        s.globals.push_back({index, r.String()});
    }
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.U32();
        r.String();
    }
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.String();
        for (uint32_t k = 0, m = r.U32(); k < m; ++k) {
            r.U32();
            r.String();
        }
    }
    EXPECT_EQ(r.U32(), 0x43434F44u);
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.String();
        const uint32_t code = r.U32();
        s.roomCodes.push_back(code);
        // As with the scripts, a room without code has no location behind the word of all ones.
        if (code != 0xFFFFFFFFu) r.U64();
        const uint32_t count = r.U32();
        s.roomInstanceCounts.push_back(count);
        for (uint32_t k = 0; k < count; ++k) {
            r.pos += 12;
            r.String();
            r.U32();
        }
    }
    EXPECT_EQ(r.U32(), 0x544D4C4Eu);
    r.U32(); // no timelines in these tests
    s.end = r.pos;
    return s;
}

TEST_F(DebugLinkTest, TheGameStructurePacket) {
    VarName_Reset(3, 2, 0);
    VarName_Register("coins", -5, 1);
    kkfixture::Description d;
    // The file is put together by hand and not by Load, because it needs an entry offset and a
    // script without code.
    d.header.formatVersion = 17;
    for (const char* text : {"pushi 1\npopz.i", "pushi 2\npopz.i\npushi 3\npopz.i"}) {
        kkfixture::Bytecode b;
        std::string message;
        ASSERT_TRUE(kkfixture::Assemble(text, b, message)) << message;
        d.bytecode.push_back(b);
    }
    d.bytecode[1].entryOffset = 8; // code that starts inside its bytecode
    d.code = {"vsl_Script_first", "vsl_Script_second"};
    d.scripts = {{"first", 0}, {"second", 1}, {"textonly", -1}};
    m_file = kkfixture::Build(d);
    ASSERT_TRUE(ChunkWalk(m_file, static_cast<uint32_t>(m_file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("CODE")) return Code_Load(chunk);
        if (chunk.tag == ChunkTag("SCPT")) return Scripts_LoadChunk(chunk);
        return true;
    }));
    m_codes.push_back(std::make_unique<CCode>(0, 0));
    m_codes.push_back(std::make_unique<CCode>(1, 0));
    // Two records share code 0, but the packet must list that code once; hence the check for two
    // entries with three records alive.
    m_codes.push_back(std::make_unique<CCode>(0, 0)); // a second record of code 0
    const int32_t object = Object_Add();
    // Handed over to the room table, whose Rooms_Free at the end of the test releases it.
    auto* room = new CRoomData();
    room->name = "plain";
    const int32_t roomIndex = Rooms_Add(room);

    nettest::ConsoleText console;
    const std::vector<uint8_t> got = Process(Packet(2));
    ASSERT_GE(got.size(), 12u);
    Read head{got};
    EXPECT_EQ(head.U32(), kDebugPacketMagic);
    EXPECT_EQ(head.U32(), got.size());
    EXPECT_EQ(head.U32(), 2u);
    const Structure s = ReadStructure(got);
    EXPECT_EQ(s.end, got.size());
    ASSERT_EQ(s.code.size(), 2u) << "one entry per code index";
    for (const Structure::Code& c : s.code) {
        if (c.index == 0) {
            // pushi and popz.i take 4 bytes each, so the code is 8 bytes long and its first word
            // has the opcode of pushi in its top byte.
            EXPECT_EQ(c.length, 8u);
            uint32_t first = 0;
            std::memcpy(&first, c.bytes.data(), 4);
            EXPECT_EQ(first >> 24, 0x84u) << "the bytecode itself";
        } else {
            EXPECT_EQ(c.length, 0u) << "code starting inside its bytecode sends no bytes";
        }
    }
    ASSERT_EQ(s.objectEventCounts.size(), 1u);
    EXPECT_EQ(s.objectEventCounts[0], std::vector<uint32_t>(15, 0));
    ASSERT_EQ(s.scripts.size(), 3u);
    EXPECT_EQ(s.scripts[2], (std::pair<int32_t, std::string>{-1, "textonly"})) << "no handles without code";
    EXPECT_EQ(s.globals, (std::vector<std::pair<int32_t, std::string>>{{1, "coins"}}));
    ASSERT_EQ(s.roomCodes.size(), 1u);
    EXPECT_EQ(s.roomCodes[0], 0xFFFFFFFFu);
    EXPECT_EQ(s.roomInstanceCounts[0], 0u);
    EXPECT_NE(console.m_text.find("Debug_SendGameStructure: packet size"), std::string::npos);

    // The globals the packet named travel later without their names; one
    // added afterwards carries its name once.
    EXPECT_FALSE(Debug_MarkSent(1));
    EXPECT_TRUE(Debug_MarkSent(2));
    EXPECT_FALSE(Debug_MarkSent(2));
    EXPECT_TRUE(Debug_MarkSent(500));
    EXPECT_TRUE(Debug_MarkSent(100000));

    // Five bytes of code travel padded to eight.
    std::vector<uint8_t> five;
    DebugWriter w{five};
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    Debug_WriteCodeBytes(w, bytes, 5);
    // The length word says 5, and three zero bytes fill the second word: 4 + 8 = 12 bytes.
    // ReadStructure's rounding expects just this.
    EXPECT_EQ(five, (std::vector<uint8_t>{5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
    (void)object;
    (void)roomIndex;
    Rooms_Free();
    Objects_Free();
}

// An object's entry lists every handler of its event table: its own, those
// it inherits and the collision handlers linked to a target's children, in
// the table's order.
TEST_F(DebugLinkTest, TheObjectSectionSendsTheWholeEventTableInItsOrder) {
    const int32_t wall = Object_Add();
    const int32_t brick = Object_Add();
    const int32_t parent = Object_Add();
    const int32_t child = Object_Add();
    Object_Find(brick)->parent_index = wall;
    Object_Find(child)->parent_index = parent;
    CObjectDef* p = Object_Find(parent);
    // The parent handles create (code 3), step (code 4) and the collision with the wall (code 5).
    // The child has a step of its own with code 6, which must hide the inherited one.
    ASSERT_TRUE(p->AddEventIfMissing(Event_Key(0, 0), Objects_NewEvent(parent, 3)));
    ASSERT_TRUE(p->AddEventIfMissing(Event_Key(3, 0), Objects_NewEvent(parent, 4)));
    ASSERT_TRUE(p->AddEventIfMissing(Event_Key(4, wall), Objects_NewEvent(parent, 5)));
    ASSERT_TRUE(Object_Find(child)->AddEventIfMissing(Event_Key(3, 0), Objects_NewEvent(child, 6)));
    // Fills in the inherited handlers and links collisions to the target's children. Before this
    // call the child's table holds its own step alone.
    Objects_Prepare();
    const Structure s = ReadStructure(Process(Packet(2)));
    ASSERT_EQ(s.objectEvents.size(), 4u);
    // The child: its own step, the inherited create and both collisions.
    std::vector<uint32_t> expected(15, 0);
    // The child has one create from the parent, one step because its own replaces the parent's,
    // and two collisions: the wall's and the one linked to the brick.
    expected[0] = 1;
    expected[3] = 1;
    expected[4] = 2;
    EXPECT_EQ(s.objectEventCounts[3], expected);
    for (const int32_t index : {parent, child}) {
        const CObjectDef* o = Object_Find(index);
        std::vector<Structure::Event> table;
        // Repeats the sending order: by type on the outside and by slot of the hash table within
        // it. Slots with hash 0 are empty. Comparing whole vectors also catches handlers sent in
        // another order.
        for (int32_t type = 0; type < 15; ++type)
            for (int32_t i = 0; i < o->events->capacity; ++i) {
                const auto& e = o->events->entries[i];
                if (e.hash != 0 && Event_KeyType(e.key) == type)
                    table.push_back({type, Event_KeySubtype(e.key), e.value->code->index});
            }
        EXPECT_EQ(s.objectEvents[static_cast<size_t>(index)], table) << Object_GetName(index);
    }
    EXPECT_NE(std::find(s.objectEvents[3].begin(), s.objectEvents[3].end(), Structure::Event{0, 0, 3}),
              s.objectEvents[3].end())
        << "the inherited create";
    EXPECT_NE(std::find(s.objectEvents[3].begin(), s.objectEvents[3].end(), Structure::Event{4, brick, 5}),
              s.objectEvents[3].end())
        << "the collision linked to the wall's child";
    Objects_Free();
}

// The status carries the frames counted in the last second; the counts of
// a state reply are the tables' slots, so the debugger pages every index
// below them, the freed ones included.
TEST_F(DebugLinkTest, StatusSendsFpsAndStateCountsTheTablesSlots) {
    // The frame record is shared by the whole program, so the old rate is kept and written back
    // after the status has been read.
    const int32_t saved = g_Frame.realFrameRate;
    g_Frame.realFrameRate = 60;
    Debug_Link().frameSamples = {500.0f};
    const auto status = Process(Packet(1, {0, 0}));
    Read r{status};
    r.pos = 12 + 8;
    ASSERT_EQ(r.U32(), 1u) << "one sample of fps_real";
    // Read has no function for 32-bit floats, so the bits are taken as a word and copied into one.
    const uint32_t bits = r.U32();
    float sample = 0;
    std::memcpy(&sample, &bits, 4);
    EXPECT_EQ(sample, 500.0f);
    EXPECT_EQ(r.U32(), 60u) << "fps, not fps_real";
    g_Frame.realFrameRate = saved;

    int32_t lists[3];
    for (int32_t& l : lists)
        l = DsList_Create();
    // Frees the first list by hand and leaves its slot empty. The table's count does not shrink,
    // so it remains above the last index and the debugger still asks for that slot.
    delete DS_Lists().items[lists[0]];
    DS_Lists().items[lists[0]] = nullptr;
    const auto state = Process(Packet(11, {0}));
    Read c{state};
    c.pos = 12 + 4 + 4; // running, no globals
    for (const int32_t slots : {DS_Lists().count, DS_Stacks().count, DS_Maps().count, DS_Queues().count,
                                DS_Priorities().count, DS_Grids().count})
        EXPECT_EQ(c.U32(), static_cast<uint32_t>(slots));
    EXPECT_GT(DS_Lists().count, lists[2]);
    DS_FreeAll();
}

void SeventyOne(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, 71);
}

// A struct's members are what a for-in over it names, its prototype's
// included, each with the value reading it gives (an accessor's getter),
// for a plain struct and for an object of the object runtime alike.
TEST_F(DebugLinkTest, StructMembersAreWhatAForInReads) {
    // Runs the same members through both kinds of object. The names and their values must not
    // depend on which of the two a game has made.
    VarName_Reset(4, 4, 0);
    JS_InitPrototypes();
    for (const bool runtimeObject : {false, true}) {
        SCOPED_TRACE(runtimeObject);
        ScriptValue s, proto;
        if (runtimeObject) {
            JS_NewPlainObject(&s);
            JS_NewPlainObject(&proto);
        } else {
            ScriptValue_MakeStruct(&s);
            ScriptValue_MakeStruct(&proto);
        }
        const uint32_t open = JS_PROP_ENUMERABLE | JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE;
        s.obj->AddReal("hp", 3, open);
        proto.obj->AddReal("level", 5, open);
        proto.obj->AddReal("hp", 8, open);          // shadowed by the struct's own
        proto.obj->AddReal("hidden", 9, JS_PROP_WRITABLE); // not enumerable
        KKObjectBase* pair = JS_NewAccessorPair();
        JS_SetAccessorFunction(pair, 0, JS_NewNativeFunction(SeventyOne, 0));
        s.obj->AddObject("computed", pair, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE);
        JS_SetPrototypeOf(s.obj, proto.obj);
        m_scratch.clear();
        DebugWriter w{m_scratch};
        // Writing a value that is an object yields its kind and a handle. The members can be asked
        // for just with such a handle, so this write stands in for a state reply that named the
        // struct.
        Debug_WriteValue(w, &s);
        Read v{m_scratch};
        v.U32();
        const uint64_t handle = v.U64();
        const auto got = Process(Packet(8, {1, static_cast<uint32_t>(handle), static_cast<uint32_t>(handle >> 32)}));
        Read m{got};
        m.pos = 12 + 4 + 8;
        ASSERT_EQ(m.U32(), 1u) << "found";
        // A map, because the order in which the members are sent is not what is tested.
        std::map<std::string, double> members;
        for (uint32_t i = 0, n = m.U32(); i < n && m.pos < got.size(); ++i) {
            const std::string name = m.String();
            EXPECT_EQ(m.U32(), static_cast<uint32_t>(VALUE_REAL)) << name;
            members[name] = m.F64();
        }
        EXPECT_EQ(m.pos, got.size());
        // hp is 3, since the struct's own member hides the prototype's 8. level comes from the
        // prototype, computed is the getter's 71, and hidden is missing because it is not
        // enumerable.
        EXPECT_EQ(members, (std::map<std::string, double>{{"computed", 71}, {"hp", 3}, {"level", 5}}));
        ScriptValue_Free(&s);
        ScriptValue_Free(&proto);
    }
    // Drops the prototypes made by JS_InitPrototypes, so later tests start without them.
    JS_Protos() = JS_Prototypes{};
}

TEST_F(DebugLinkTest, PagesOfMapsStacksQueuesAndPriorityQueues) {
    const int32_t map = DsMap_CreateEmpty();
    for (int i = 0; i < 3; ++i)
        DsMap_AddReal(map, ("k" + std::to_string(i)).c_str(), i);
    // A structure made by hand: the table gives out a slot and then owns the object put into it,
    // which DS_FreeAll releases.
    const int32_t stack = DS_Stacks().AllocIndex();
    DS_Stacks().items[stack] = new CDS_Stack();
    const int32_t queue = DS_Queues().AllocIndex();
    DS_Queues().items[queue] = new CDS_Queue();
    const int32_t pq = DS_Priorities().AllocIndex();
    DS_Priorities().items[pq] = new CDS_Priority();
    for (int i = 0; i < 60; ++i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, i);
        DS_Stacks().items[stack]->Push(v);
        DS_Queues().items[queue]->Enqueue(v);
        ScriptValue p;
        ScriptValue_SetReal(&p, 100 + i);
        if (i < 5) DS_Priorities().items[pq]->Add(v, p);
    }
    // A page holds up to 50 items. The stack is sent from its top: item 0 is 59, item 55 is 59 -
    // 55 = 4. The queue is sent from its head, so start 10 gives 10. The priority queue and the
    // map come whole even with start -1. A first of -1 means that it is not compared, as for the
    // map.
    struct Case {
        uint32_t kind;
        int32_t index, start;
        uint32_t total, count;
        double first; // the first item's value
    } cases[] = {
        {2, stack, -1, 60, 0, 0},  {2, stack, 0, 60, 50, 59}, {2, stack, 55, 60, 5, 4},
        {3, queue, 10, 60, 50, 10}, {3, queue, 60, 60, 0, 0}, {4, pq, -1, 5, 5, 0},
        {1, map, -1, 3, 3, -1},
    };
    for (const Case& c : cases) {
        const auto got = Process(Packet(13, {1, c.kind, static_cast<uint32_t>(c.index), static_cast<uint32_t>(c.start)}));
        Read r{got};
        // Behind the 12 header bytes come four words that repeat the request: the number of pages,
        // the kind, the index and the start.
        r.pos = 28;
        EXPECT_EQ(r.U32(), c.total) << c.kind << " " << c.start;
        EXPECT_EQ(r.U32(), c.count) << c.kind << " " << c.start;
        if (c.count == 0 || c.first < 0) continue;
        EXPECT_EQ(r.U32(), 0u);
        const uint64_t bits = r.U64();
        double first = 0;
        std::memcpy(&first, &bits, 8);
        EXPECT_EQ(first, c.first) << c.kind << " " << c.start;
    }
    // Element sets: inside and one past the end.
    struct Set {
        uint32_t kind;
        int32_t index, position;
        uint32_t answer;
    } sets[] = {{3, queue, 59, 1}, {3, queue, 60, 0}, {2, stack, 0, 1}, {2, stack, -1, 0}, {4, pq, 4, 1},
                {1, map, 2, 1},    {1, map, 3, 0},    {0, 999, 0, 0}};
    for (const Set& s : sets) {
        std::vector<uint8_t> payload;
        for (uint32_t v : {s.kind, static_cast<uint32_t>(s.index), static_cast<uint32_t>(s.position), 0u, 0u})
            PutU32(payload, v);
        const double x = 7.5;
        const auto* b = reinterpret_cast<const uint8_t*>(&x);
        payload.insert(payload.end(), b, b + 8);
        const auto got = Process(RawPacket(17, payload));
        Read r{got};
        r.pos = 12;
        EXPECT_EQ(r.U32(), s.answer) << s.kind << " at " << s.position;
    }
    // Position 59 of the queue is its tail and position 0 of the stack its top, the same counting
    // the pages use.
    EXPECT_EQ(DS_Queues().items[queue]->Tail()->real, 7.5);
    EXPECT_EQ(DS_Stacks().items[stack]->Top()->real, 7.5);
    DS_FreeAll();
}

TEST_F(DebugLinkTest, InstancesTheirRecordsAndTheInstanceList) {
    const int32_t object = Object_Add();
    auto* room = new CRoomData();
    Run_SetRoom(room);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(static_cast<uint32_t>(room->CreateInstance(10.0f * i, 5, object)->id));
    // The running state's instance list.
    auto list = Process(Packet(11, {1}));
    Read r{list};
    r.pos = 12;
    EXPECT_EQ(r.U32(), 0u) << "running";
    EXPECT_EQ(r.U32(), 0u) << "no globals asked";
    r.pos += 24;
    ASSERT_EQ(r.U32(), 3u);
    std::vector<uint32_t> listed;
    for (int i = 0; i < 3; ++i) {
        listed.push_back(r.U32());
        EXPECT_EQ(r.U32(), static_cast<uint32_t>(object));
    }
    // The list promises no order, so it is sorted before the comparison. The ids were given out
    // rising and need no sorting.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, ids);
    // One record, one id that names nothing.
    const auto got = Process(Packet(7, {2, ids[1], 0x7FFFFFF0u}));
    Read rec{got};
    rec.pos = 12;
    EXPECT_EQ(rec.U32(), 2u);
    EXPECT_EQ(rec.U32(), ids[1]);
    EXPECT_EQ(rec.U32(), 1u);
    const size_t record = rec.pos;
    // Rows count from 1, so row n lies 4 * (n - 1) bytes into the record: row 1 at 0, row 35 at
    // 136. `real` reads the same place as a float.
    auto word = [&](int row) {
        uint32_t v = 0;
        std::memcpy(&v, got.data() + record + 4 * (row - 1), 4);
        return v;
    };
    auto real = [&](int row) {
        float v = 0;
        std::memcpy(&v, got.data() + record + 4 * (row - 1), 4);
        return v;
    };
    EXPECT_EQ(word(1), ids[1]);
    EXPECT_EQ(word(2), static_cast<uint32_t>(object));
    EXPECT_EQ(real(3), 10.0f);
    EXPECT_EQ(real(4), 5.0f);
    EXPECT_EQ(word(35), 0xFFFFFFFFu) << "no path";
    for (int row = 53; row <= 74; ++row)
        EXPECT_EQ(word(row), 0u) << "row " << row;
    EXPECT_EQ(word(75), 0xFFFFFFFFu) << "no timeline";
    EXPECT_EQ(real(77), -1.0f);
    EXPECT_EQ(real(78), -1.0f);
    // The fixed part of the record has 80 rows, 320 bytes; the instance's own variables follow. An
    // id that names nothing has just its id and a 0, with no record behind them.
    rec.pos = record + 80 * 4;
    EXPECT_EQ(rec.U32(), 0u) << "no own variables";
    EXPECT_EQ(rec.U32(), 0x7FFFFFF0u);
    EXPECT_EQ(rec.U32(), 0u) << "not found";
    EXPECT_EQ(rec.pos, got.size());
    // The room is taken off before it is deleted, so the state reply below finds no current room
    // and not one that is gone.
    Run_SetRoom(nullptr);
    delete room;
    const auto none = Process(Packet(11, {1}));
    EXPECT_EQ(none.size(), 12u + 4 + 4 + 24 + 4) << "no room: an empty list";
    Objects_Free();
}

TEST_F(DebugLinkTest, HandlesNameLiveObjectsOnlyInTheRoundThatSentThem) {
    VarName_Reset(4, 4, 0);
    VarName_Register("data", -5, 0);
    ScriptValue s;
    ScriptValue_MakeStruct(&s);
    s.obj->AddReal("hp", 3, JS_PROP_ENUMERABLE | JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
    *GC_GlobalObject()->GetSlot(0) = s;
    Debug_Link().paused = true;
    const auto state = Process(Packet(11, {8}));
    Read r{state};
    r.pos = 12 + 4 + 4 + 8 + 8; // paused, memory, u64 0, no frame
    ASSERT_EQ(r.U32(), 1u) << "one global";
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.String(), "data") << "its name travels the first time";
    EXPECT_EQ(r.U32(), static_cast<uint32_t>(VALUE_OBJECT));
    const uint64_t handle = r.U64();
    // The top bit is set in handles given out for objects. The made-up one further down has it too
    // and is still refused, so the bit alone does not make a handle valid.
    EXPECT_NE(handle >> 63, 0u);
    // Asks for the members of the handle and answers the first name, or "gone" when the reply says
    // not found. It runs once in the round that sent the handle and once after it.
    auto members = [&] {
        const auto got = Process(Packet(8, {1, static_cast<uint32_t>(handle), static_cast<uint32_t>(handle >> 32)}));
        Read m{got};
        m.pos = 12;
        EXPECT_EQ(m.U32(), 1u);
        EXPECT_EQ(m.U64(), handle);
        if (m.U32() == 0) return std::string("gone");
        EXPECT_EQ(m.U32(), 1u);
        return m.String();
    };
    EXPECT_EQ(members(), "hp");
    Debug_Link().paused = false;
    // The struct is still alive in the global at this point. What makes the handle unusable is the
    // new round, not the end of the object.
    Debug_HandlesNewRound(); // a frame ran
    EXPECT_EQ(members(), "gone") << "a handle of an earlier round is not followed";
    const uint64_t bogus = (uint64_t{1} << 63) | 12345;
    const auto got = Process(Packet(12, {1, static_cast<uint32_t>(bogus), static_cast<uint32_t>(bogus >> 32), 0}));
    Read a{got};
    a.pos = 12 + 4 + 8;
    EXPECT_EQ(a.U32(), 0u) << "an unknown array handle has no rows";
    ScriptValue_Free(GC_GlobalObject()->GetSlot(0));
    ScriptValue_Free(&s);
}

int32_t g_stepMode = -1;
void StepNow(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // Asked for while bytecode runs, so the step starts from the line, source and depth of the
    // calling code. The table in the test sets the mode beforehand.
    Debug_Step(g_stepMode);
    ScriptValue_SetReal(&result, 0);
}
std::vector<uint64_t> g_stops;
uint8_t* RecordingBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    // The interpreter has already moved pc past the 4-byte word when it calls the hook, so the
    // instruction that stopped lies 4 bytes back. The real handler is called afterwards and does
    // its usual work.
    g_stops.push_back(Debug_LocationOf(f, f->pc - 4));
    return Debug_Break(word, sp, operand, f);
}

TEST_F(DebugLinkTest, StepsFromALineOverIntoAndOutOfACall) {
    Builtin_Register("stepnow", StepNow, -1);
    // Line 1 asks for the step and calls s1; line 2 follows.
    ASSERT_TRUE(Load({"call.i #" + std::to_string(Builtin_FindByName("stepnow")) +
                          " 0\npopz.v\ncall.i #100001 0\npopz.v\npushi 1\npopz.i",
                      "pushi 5\npopz.i"}));
    const int32_t callerLines[] = {0, 0, 24, 2};
    const int32_t calleeLines[] = {0, 0};
    std::unique_ptr<VMBuffer> callerTable(
        VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(callerLines), sizeof callerLines));
    std::unique_ptr<VMBuffer> calleeTable(
        VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(calleeLines), sizeof calleeLines));
    static const char callerSource[] = "a\nb\n";
    static const char calleeSource[] = "c\n";
    // The scripts are linked first, since the line table and the source are set on the code
    // records they get from it.
    Script_Get(0)->Link();
    Script_Get(1)->Link();
    CCode* caller = Script_Get(0)->GetCode();
    CCode* callee = Script_Get(1)->GetCode();
    caller->lineTable = callerTable.get();
    caller->source = callerSource;
    callee->lineTable = calleeTable.get();
    callee->source = calleeSource;
    VM_SetDebugLoop(true);
    VM_SetDebugHooks(Debug_StepCheck, nullptr);
    VM_SetBreakHook(RecordingBreak);
    // The stops expected for each mode. For over it is the caller's offset 24 and for into the
    // callee's offset 0. Stepping out has no code above the caller to stop in, so the run ends
    // without a stop.
    struct Case {
        int32_t mode;
        std::vector<uint64_t> stops;
    } cases[] = {
        {1, {Debug_CodeHandle(0) + 24}}, // over: the call runs whole, the next line of the caller
        {0, {Debug_CodeHandle(1) + 0}},  // into: the callee's first instruction
        {2, {}},                         // out: nothing outside the starting source at its depth
    };
    for (const Case& c : cases) {
        g_stepMode = c.mode;
        g_stops.clear();
        ScriptValue result;
        VM_ExecuteCode(caller, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        ScriptValue_Free(&result);
        EXPECT_EQ(g_stops, c.stops) << "mode " << c.mode;
        // A stop ends the step and leaves -1. A step that found no place to stop is still pending
        // after the run, so the line below clears it for the next case.
        EXPECT_EQ(Debug_Link().stepMode, c.stops.empty() ? c.mode : -1);
        Debug_Link().stepMode = -1;
    }
    // The tables belong to this test and go away with it, while the code records live on until
    // TearDown; they must not keep pointers to them.
    caller->lineTable = callee->lineTable = nullptr;
    caller->source = callee->source = nullptr;
    Profiler::SetDebugPaused(false);
}

std::vector<uint8_t> g_snapshot;
void Snapshot(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // Builds a paused state from inside a running call without a pause loop: the flag is set just
    // for this one packet, because a running game would answer with the short form.
    Debug_Link().paused = true;
    std::vector<uint8_t> reply;
    DebugConnection c;
    c.sent = &g_snapshot;
    // Globals, locals, self's record and the call stack.
    const std::vector<uint8_t> packet = Packet(11, {8 | 16 | 32 | 64});
    ProcessDebugPacket(c, reply, packet.data(), static_cast<int32_t>(packet.size()));
    Debug_Link().paused = false;
    ScriptValue_SetReal(&result, 0);
}

// Skips one locals block, answering its count.
uint32_t SkipLocals(Read& r) {
    // Each entry has an index and a kind, and then as many bytes as the kind needs: 8 for 0, 10
    // and 13, 4 for 7, none for the rest, which covers unset slots.
    const uint32_t n = r.U32();
    for (uint32_t i = 0; i < n; ++i) {
        r.U32();
        const uint32_t kind = r.U32() & 0x0FFFFFFF;
        if (kind == 0 || kind == 13 || kind == 10) r.pos += 8;
        if (kind == 7) r.pos += 4;
    }
    return n;
}

TEST_F(DebugLinkTest, PausedStateInsideACallHasItsFrameLocalsArgumentsAndCaller) {
    Builtin_Register("snapshot", Snapshot, -1);
    // s0 calls s1 with the argument 4, and s1 calls snapshot. The reply is thus made two calls
    // deep and has one current frame and one caller to show.
    ASSERT_TRUE(Load({"pushi 4\nconv.i.v\ncall.i #100001 1\npopz.v",
                      "call.i #" + std::to_string(Builtin_FindByName("snapshot")) + " 0\npopz.v"}));
    Script_Get(0)->Link();
    Script_Get(1)->Link();
    g_snapshot.clear();
    ScriptValue result;
    VM_ExecuteCode(Script_Get(0)->GetCode(), nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    ScriptValue_Free(&result);
    ASSERT_GT(g_snapshot.size(), 12u);
    Read r{g_snapshot};
    r.pos = 12;
    EXPECT_EQ(r.U32(), 1u);
    r.U32(); // memory figure
    EXPECT_EQ(r.U64(), 0u);
    EXPECT_EQ(r.U64(), Debug_CodeHandle(1)) << "the callee's code";
    EXPECT_EQ(r.U32(), 0u) << "at the call of snapshot";
    EXPECT_EQ(r.U32(), 0u) << "no self";
    EXPECT_EQ(r.U32(), 0u) << "no other";
    EXPECT_EQ(SkipLocals(r), 8u) << "every local slot, unset ones too";
    EXPECT_EQ(r.U32(), 0u) << "no self record without an instance";
    ASSERT_EQ(r.U32(), 1u) << "the callee's one argument";
    EXPECT_EQ(r.U32(), 0u);
    const uint64_t bits = r.U64();
    double arg = 0;
    std::memcpy(&arg, &bits, 8);
    EXPECT_EQ(arg, 4.0);
    ASSERT_EQ(r.U32(), 1u) << "one caller";
    EXPECT_EQ(r.U64(), Debug_CodeHandle(0));
    // pushi and conv take 4 bytes each and the call 8, so the caller goes on at 4 + 4 + 8 = 16.
    // The current frame shows offset 0, the call itself.
    EXPECT_EQ(r.U32(), 16u) << "the caller resumes after its call";
    r.pos += 8; // self and other
    EXPECT_EQ(r.U32(), 0u) << "the caller ran without arguments";
    EXPECT_EQ(SkipLocals(r), 8u);
    EXPECT_EQ(r.U32(), 0u) << "no globals set";
    EXPECT_EQ(r.String(), "");
    r.pos += 24;
    EXPECT_EQ(r.U32(), 0u) << "instance list";
    r.pos += 8; // render state, surfaces
    EXPECT_EQ(r.String(), "");
    EXPECT_EQ(r.pos, g_snapshot.size());
}

// Watches asked for while bytecode runs (as the pause loop does between
// two instructions), and what they answered.
std::vector<std::vector<uint8_t>> g_watchBlobs;
std::vector<WatchResult> g_watched;
bool g_caught = false;
// Sends each blob as a packet of its own from inside a builtin, so the watches are evaluated while
// the calling bytecode still has its frame, locals and try records on the stack.
void WatchNow(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    for (const std::vector<uint8_t>& blob : g_watchBlobs) {
        std::vector<uint8_t> payload;
        PutU32(payload, 1);
        PutU32(payload, 1);
        payload.insert(payload.end(), blob.begin(), blob.end());
        const std::vector<uint8_t> packet = RawPacket(10, payload);
        std::vector<uint8_t> sent, reply;
        DebugConnection c;
        c.sent = &sent;
        ProcessDebugPacket(c, reply, packet.data(), static_cast<int32_t>(packet.size()));
        for (const WatchResult& w : ReadWatches(sent))
            g_watched.push_back(w);
    }
    ScriptValue_SetReal(&result, 0);
}

// A watch sees the call it stopped in as it stands, and leaves it so: the
// call's arguments, its locals (slot 0 too, where the collector's games keep
// a call's arguments object) and its try records, which a throw of the
// watch's own does not reach.
TEST_F(DebugLinkTest, AWatchSeesTheRunningCallAndLeavesItAsItWas) {
    Builtin_Register("watchnow", WatchNow, 0);
    Builtin_Register("caught", [](ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
        g_caught = true;
        ScriptValue_SetReal(&result, 0);
    }, 0);
    auto fn = [](const char* name) { return "#" + std::to_string(Builtin_FindByName(name)); };
    // s1(4): local 0 = 9; try { watchnow() } catch { caught() }
    std::string callee = "push.i -1\nconv.i.v\npush.i CATCH\nconv.i.v\ncall.i " + fn("@@try_hook@@") +
                         " 2\npopz.v\npushi 9\nconv.i.v\npop.v.v local.#100000\ncall.i " + fn("watchnow") +
                         " 0\npopz.v\ncall.i " + fn("@@try_unhook@@") + " 0\npopz.v\nb end\ncatch: popz.v\ncall.i " +
                         fn("caught") + " 0\npopz.v\ncall.i " + fn("@@finish_catch@@") + " 0\npopz.v\nend: pushi 0\npopz.i";
    // Assembled once just to learn where the catch label ends up. The label counts words and the
    // try hook wants bytes, hence the factor 4. Putting the number in place of CATCH must not
    // change the length of the code, or the label would move.
    kkfixture::Bytecode probe;
    std::string message;
    ASSERT_TRUE(kkfixture::Assemble(callee, probe, message)) << message;
    callee.replace(callee.find("CATCH"), 5, std::to_string(4 * probe.labels.at("catch")));
    ASSERT_TRUE(Load({"pushi 4\nconv.i.v\ncall.i #100001 1\npopz.v", callee}));
    Script_Get(0)->Link();
    Script_Get(1)->Link();
    // Switched on after loading and off again right after the run, as it is a setting of the whole
    // program. It selects the mode in which slot 0 has a special use.
    g_GameHeader.objectModel = true;
    // The first two read the argument and local 0 of the call. The third calls a value that is not
    // a function, which throws while the call's own try block is open.
    g_watchBlobs = {BlobBytes({"push.v arg.#0"}), BlobBytes({"push.v local.#100000"}),
                    BlobBytes({"pushi 1\nconv.i.v\npushi 2\nconv.i.v\ncall.v 0"})};
    g_watched.clear();
    g_caught = false;
    ScriptValue result;
    VM_ExecuteCode(Script_Get(0)->GetCode(), nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    ScriptValue_Free(&result);
    g_GameHeader.objectModel = false;
    g_watchBlobs.clear();
    ASSERT_EQ(g_watched.size(), 3u);
    EXPECT_EQ(g_watched[0].kind, 0u);
    EXPECT_EQ(g_watched[0].real, 4) << "the call's argument";
    EXPECT_EQ(g_watched[1].kind, 0u);
    EXPECT_EQ(g_watched[1].real, 9) << "the call's local of slot 0";
    // Were the call's try records visible to the watch, its throw would have jumped to the catch
    // block and run "caught". No exception may be left in flight either.
    EXPECT_FALSE(g_caught) << "the watch's throw went to no catch of the call";
    EXPECT_FALSE(JS_ExceptionInFlight());
}

TEST_F(DebugLinkTest, ArrayRowsByHandle) {
    VarName_Reset(4, 4, 0);
    VarName_Register("grid", -5, 0);
    ScriptValue* cell = GC_GlobalObject()->GetSlot(0);
    // Twelve rows of uneven length: row r has r % 3 + 1 columns, and each cell holds row * 10 +
    // column, so row 4 holds 40 and 41. A value from the wrong row or column shows at once.
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col <= row % 3; ++col) {
            ScriptValue x;
            ScriptValue_SetReal(&x, row * 10 + col);
            ScriptArray_SetElement(cell, &x, row * ARRAY_INDEX_ROW_STRIDE + col);
        }
    Debug_Link().paused = true;
    const auto state = Process(Packet(11, {8}));
    Read g{state};
    g.pos = 12 + 4 + 4 + 8 + 8;
    ASSERT_EQ(g.U32(), 1u);
    g.U32();
    g.String();
    EXPECT_EQ(g.U32(), static_cast<uint32_t>(VALUE_ARRAY));
    const uint64_t handle = g.U64();
    // A page holds up to 10 rows, so start 10 gives the remaining 2 and start 20 none. Start -1
    // asks for the number of rows alone and is shown as 0.
    struct Case {
        int32_t start;
        uint32_t shownStart, count;
    } cases[] = {{-1, 0, 0}, {0, 0, 10}, {10, 10, 2}, {20, 20, 0}};
    for (const Case& c : cases) {
        const auto got = Process(Packet(12, {1, static_cast<uint32_t>(handle), static_cast<uint32_t>(handle >> 32),
                                             static_cast<uint32_t>(c.start)}));
        Read r{got};
        r.pos = 12;
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U64(), handle);
        EXPECT_EQ(r.U32(), 12u) << "rows";
        EXPECT_EQ(r.U32(), c.shownStart);
        EXPECT_EQ(r.U32(), c.count) << c.start;
        for (uint32_t row = c.shownStart; row < c.shownStart + c.count; ++row) {
            // Asserted and not just expected, because the cells are read by this count; with a
            // wrong one the rest of the reply would be misread.
            ASSERT_EQ(r.U32(), row % 3 + 1) << "row " << row;
            for (uint32_t col = 0; col <= row % 3; ++col) {
                EXPECT_EQ(r.U32(), 0u);
                const uint64_t bits = r.U64();
                double x = 0;
                std::memcpy(&x, &bits, 8);
                EXPECT_EQ(x, row * 10 + col);
            }
        }
        EXPECT_EQ(r.pos, got.size());
    }
    Debug_Link().paused = false;
    // The array lives in a global slot, which outlasts the test, so it is released here.
    ScriptValue_Free(cell);
}

TEST_F(DebugLinkTest, TheGamesOwnMessagesOnlyWithTheCurrentFormatAndTheDebuggerOn) {
    struct Case {
        // A message is queued just when both conditions hold: the current format, and the debugger
        // not switched off. Each of the other two cases breaks one of them.
        bool version2, debuggerOff;
        size_t queued;
    } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    // Both header fields are restored at the end, since the cases leave them at their last values.
    const bool savedVersion = g_GameHeader.version2Runtime;
    const bool savedOff = g_GameHeader.debuggerOff;
    for (const Case& c : cases) {
        Debug_Link().messages.clear();
        g_GameHeader.version2Runtime = c.version2;
        g_GameHeader.debuggerOff = c.debuggerOff;
        ScriptValue text;
        ScriptValue_SetString(&text, "hello there");
        ShowDebugMessageDirect(text);
        ScriptValue_Free(&text);
        ASSERT_EQ(Debug_Link().messages.size(), c.queued) << c.version2 << c.debuggerOff;
        if (c.queued == 1) {
            EXPECT_EQ(Debug_Link().messages[0].kind, 1);
            EXPECT_EQ(Debug_Link().messages[0].text, "hello there");
        }
    }
    g_GameHeader.version2Runtime = savedVersion;
    g_GameHeader.debuggerOff = savedOff;
    Debug_Link().messages.clear();
}

TEST_F(DebugLinkTest, ImagesThatCannotBeReadAnswerMinusOne) {
    // A texture of the texture table (no read-back here) and a surface id
    // that names nothing.
    const auto got = Process(Packet(18, {2, 0, 1, 12345, 0}));
    Read r{got};
    r.pos = 12;
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.pos, got.size());
}

} // namespace
