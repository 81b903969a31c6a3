// The debugger link: opening only when asked, the announcement, a debugger
// client of ours over loopback through the handshake, commands and their
// replies, the message queue, breakpoints on bytecode of a fixture data file
// and the break instruction that runs the instruction under them once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Call.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Game.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_NetworkInterface.h"
#include "Files/IO/GameData_Code.h"
#include "Files/IO/GameData_Header.h"
#include "Files/IO/LoadGame.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Networking/Network_Handshake.h"
#include "Files/Runner/Timing.h"
#include "Files/Script/Script_Main.h"
#include "Win32/CommandLine.h"
#include "support/CallsTestSupport.h"
#include "support/ChunkWalk.h"
#include "tools/fixture/Assembler.h"
#include "../Networking/NetTestSupport.h"

namespace {

int g_notes = 0;
void Note(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ++g_notes;
    ScriptValue_SetReal(&result, 0);
}

std::vector<uint8_t> Packet(uint32_t command, const std::vector<uint32_t>& words = {}) {
    std::vector<uint32_t> all = {kDebugPacketMagic, 44, static_cast<uint32_t>(16 + 4 * words.size()), command};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<uint8_t> out(all.size() * 4);
    std::memcpy(out.data(), all.data(), out.size());
    return out;
}

struct Read {
    const std::vector<uint8_t>& b;
    size_t pos = 0;
    uint32_t U32() {
        uint32_t v = 0;
        if (pos + 4 <= b.size()) std::memcpy(&v, b.data() + pos, 4);
        pos += 4;
        return v;
    }
    uint16_t U16() {
        uint16_t v = 0;
        if (pos + 2 <= b.size()) std::memcpy(&v, b.data() + pos, 2);
        pos += 2;
        return v;
    }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | static_cast<uint64_t>(U32()) << 32;
    }
    std::string String() {
        const uint32_t n = U32();
        std::string s(reinterpret_cast<const char*>(b.data() + pos), n > 0 ? n - 1 : 0);
        pos += n;
        return s;
    }
};

// One status answer read through to its end; answers the message texts.
std::vector<std::string> ReadStatus(Read& r) {
    r.U32(); // paused
    r.U32(); // a
    const uint32_t samples = r.U32();
    r.pos += 4 * samples + 4;
    r.U32();
    r.U64();
    std::vector<std::string> texts;
    const uint16_t n = r.U16();
    for (uint16_t i = 0; i < n; ++i) {
        r.U16();
        texts.push_back(r.String());
    }
    r.String(); // output
    r.U32();    // profiler report
    return texts;
}

class DebugLinkTest : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        g_notes = 0;
        g_GameHeader.formatVersion = 17;
        g_GameData.version2Runtime = true;
        g_GameData.debugImage.clear();
        VM_Install();
        VM_SetLocalsCount(8);
        JS_RegisterHooks();
        Builtin_Register("note", Note, -1);
        Timing_SetVirtualClock(true, 0);
    }
    void TearDown() override {
        Debug_CloseLink();
        Timing_SetVirtualClock(false);
        m_codes.clear();
        Scripts_Free();
        VMCode_Reset();
        GameData_ClearError();
        CallsTest::TearDown();
    }
    bool Load(const std::vector<std::string>& entries) {
        kkfixture::Description d;
        d.header.formatVersion = 17;
        for (size_t i = 0; i < entries.size(); ++i) {
            kkfixture::Bytecode b;
            std::string message;
            EXPECT_TRUE(kkfixture::Assemble(entries[i], b, message)) << message;
            b.localsCount = 8;
            d.code.push_back("gml_Script_s" + std::to_string(i));
            d.bytecode.push_back(b);
            d.scripts.push_back({"s" + std::to_string(i), static_cast<int32_t>(i)});
        }
        m_file = kkfixture::Build(d);
        return ChunkWalk(m_file, static_cast<uint32_t>(m_file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("CODE")) return Code_Load(chunk);
            if (chunk.tag == ChunkTag("SCPT")) return Scripts_LoadChunk(chunk);
            return true;
        });
    }
    void Run(int32_t index) {
        ScriptValue result;
        ScriptValue_InitUnset(&result);
        m_codes.push_back(std::make_unique<CCode>(index, 0));
        VM_ExecuteCode(m_codes.back().get(), nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        ScriptValue_Free(&result);
    }
    std::vector<uint8_t> Process(const std::vector<uint8_t>& packet) {
        std::vector<uint8_t> sent, reply;
        DebugConnection c;
        c.sent = &sent;
        ProcessDebugPacket(c, reply, packet.data(), static_cast<int32_t>(packet.size()));
        return sent;
    }
    // Breakpoint list entries {location, enable} with no condition.
    std::vector<uint8_t> Breakpoints(const std::vector<std::pair<uint64_t, uint32_t>>& list) {
        std::vector<uint32_t> w = {static_cast<uint32_t>(list.size())};
        for (auto [loc, on] : list) {
            w.push_back(static_cast<uint32_t>(loc));
            w.push_back(static_cast<uint32_t>(loc >> 32));
            w.push_back(on);
            w.push_back(0);
        }
        return Packet(9, w);
    }
    int Used() {
        int n = 0;
        for (const DebugBreakpoint& b : Debug_Link().breakpoints)
            n += b.location != ~uint64_t{0};
        return n;
    }
    std::vector<uint8_t> m_file;
    std::vector<std::unique_ptr<CCode>> m_codes;
};

TEST_F(DebugLinkTest, OnlyTheLinkSwitchOpensIt) {
    std::string game;
    struct Case {
        const char* line;
        int port;
    } cases[] = {{"kk -debug", 0}, {"kk -debuglink 6510", 6510}, {"kk -debuglink 0", 0}, {"kk -debuglink 70000", 0}, {"kk", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(CommandLine_Parse(c.line, game));
        EXPECT_EQ(g_CommandLine.debugLinkPort, c.port) << c.line;
    }
    CommandLine_Parse(nullptr, game);
    Debug_InitRemote();
    EXPECT_EQ(Debug_Link().debugServer, nullptr);
    Debug_Link().waitForDebugger = false;
    Debug_Tick();
    EXPECT_FALSE(Debug_Link().paused);
    EXPECT_FALSE(Debug_Link().pingActive);
}

TEST_F(DebugLinkTest, AnnouncesConnectsAnswersAndClosesAfterQuit) {
    nettest::ConsoleText console;
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    const int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = nettest::Peer::Address(port);
    ASSERT_EQ(bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    auto datagram = [&] {
        pollfd p{udp, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return std::string();
        char buf[64];
        const ssize_t n = recv(udp, buf, sizeof buf, 0);
        return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
    };
    Timing_AdvanceVirtualClock(500000);
    Debug_Tick();
    EXPECT_EQ(datagram(), "") << "exactly 500,000 us is not yet due";
    Timing_AdvanceVirtualClock(1);
    Debug_Tick();
    const std::string ping = datagram();
    ASSERT_EQ(ping.size(), 20u);
    EXPECT_EQ(ping.substr(12), "BXK:Ping");

    nettest::Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    std::vector<uint8_t> greeting;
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
    EXPECT_EQ(Debug_Link().pingSocket, -1);
    EXPECT_FALSE(Debug_Link().pingActive);
    peer.Receive(12, 500); // the confirmation

    // A batch of status, a sub-command without a handler and the picked instance.
    Debug_AddMessage(1, "hello");
    peer.Send(Packet(19, {3, 1, 7, 0, 99, 15}));
    std::vector<uint8_t> answer;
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
    EXPECT_EQ(ReadStatus(r), std::vector<std::string>{"hello"});
    EXPECT_EQ(r.U32(), 99u);
    EXPECT_EQ(r.U32(), 15u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.pos, answer.size());
    EXPECT_NE(console.m_text.find("Debug_ReadCommand: unknown command 99"), std::string::npos);

    // Paused, then quit: the server stays until the debugger goes.
    peer.Send(Packet(3));
    peer.Send(Packet(20));
    for (int i = 0; i < 50 && !Debug_Link().quitRequested; ++i)
        Debug_Tick();
    EXPECT_TRUE(Debug_Link().paused);
    Debug_Tick();
    EXPECT_NE(Debug_Link().debugServer, nullptr);
    EXPECT_TRUE(Debug_IsConnected());
    peer.Close();
    for (int i = 0; i < 100 && Debug_Link().debugServer != nullptr; ++i)
        Debug_Tick();
    EXPECT_EQ(Debug_Link().debugServer, nullptr);
    EXPECT_FALSE(Debug_Link().paused) << "a disconnect releases the game";
    EXPECT_NE(console.m_text.find("Killing debug server\n"), std::string::npos);
    close(udp);
}

// A client of ours through the handshake; the link is served by ticks.
void ConnectClient(nettest::Peer& peer, int32_t port) {
    ASSERT_TRUE(peer.Connect(port));
    std::vector<uint8_t> greeting;
    for (int i = 0; i < 100 && greeting.size() < 18; ++i) {
        Debug_Tick();
        auto got = peer.Receive(18 - greeting.size(), 20);
        greeting.insert(greeting.end(), got.begin(), got.end());
    }
    std::vector<uint8_t> reply(16);
    const uint32_t words[4] = {kHandshakeReplyA, kHandshakeReplyB, 16, 0};
    std::memcpy(reply.data(), words, 16);
    peer.Send(reply);
    for (int i = 0; i < 100 && !Debug_IsConnected(); ++i)
        Debug_Tick();
    ASSERT_TRUE(Debug_IsConnected());
    peer.Receive(12, 500);
}

TEST_F(DebugLinkTest, ABreakpointPausesTheRunUntilTheDebuggerReleasesIt) {
    ASSERT_TRUE(Load({"call.i #" + std::to_string(Builtin_FindByName("note")) + " 0\npopz.v"}));
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    nettest::Peer peer;
    ConnectClient(peer, port);
    const uint64_t at = Debug_CodeHandle(0);
    peer.Send(Packet(9, {1, static_cast<uint32_t>(at), static_cast<uint32_t>(at >> 32), 1, 0}));
    for (int i = 0; i < 100 && Debug_FindBreakpoint(at) == nullptr; ++i)
        Debug_Tick();
    ASSERT_NE(Debug_FindBreakpoint(at), nullptr);
    std::atomic<int> notesWhilePaused{-1};
    std::thread debugger([&] {
        // Asks for the status until it says paused, then releases.
        for (int i = 0; i < 200; ++i) {
            peer.Send(Packet(1, {0, 0}));
            const auto got = peer.Receive(4096, 50);
            if (got.size() >= 16 && got[12] == 1) {
                notesWhilePaused = g_notes;
                break;
            }
        }
        peer.Send(Packet(4));
    });
    Run(0);
    debugger.join();
    EXPECT_EQ(notesWhilePaused.load(), 0) << "the run stopped before the instruction under the breakpoint";
    EXPECT_EQ(g_notes, 1);
    EXPECT_FALSE(Debug_Link().paused);
}

TEST_F(DebugLinkTest, MessageQueueDropsPastItsLimitAndCutsLongTexts) {
    for (int i = 0; i < kDebugMessageLimit + 1; ++i)
        Debug_AddMessage(1, "m%d", i);
    EXPECT_EQ(Debug_Link().messages.size(), static_cast<size_t>(kDebugMessageLimit));
    EXPECT_TRUE(Debug_Link().messagesOverflowed);
    const std::vector<uint8_t> first = Process(Packet(1, {0, 0}));
    Read r1{first};
    r1.pos = 12;
    EXPECT_EQ(ReadStatus(r1).size(), static_cast<size_t>(kDebugMessageLimit));
    Debug_AddMessage(2, "%s", std::string(512, 'x').c_str());
    const std::vector<uint8_t> second = Process(Packet(1, {0, 0}));
    Read r2{second};
    r2.pos = 12;
    EXPECT_EQ(ReadStatus(r2), std::vector<std::string>{std::string(511, 'x')});
}

TEST_F(DebugLinkTest, DebugInformationWithoutAFileIsTwelveBytes) {
    const std::vector<uint8_t> got = Process(Packet(21));
    EXPECT_EQ(got, (std::vector<uint8_t>{0xDE, 0xC0, 0x11, 0xBE, 12, 0, 0, 0, 0, 0, 0, 0}));
    g_GameData.debugImage = {1, 2, 3};
    EXPECT_EQ(Process(Packet(21)).size(), 11u);
}

TEST_F(DebugLinkTest, BreakpointSlotsTakeOnlyInstructionStartsOfLoadedCode) {
    std::string code;
    for (int i = 0; i < 300; ++i)
        code += "push.d 1.5\npopz.d\n";
    ASSERT_TRUE(Load({code}));
    const uint64_t base = Debug_CodeHandle(0);
    Process(Breakpoints({{base, 1}, {base, 1}}));
    EXPECT_EQ(Used(), 1) << "a location given twice takes one slot";
    EXPECT_TRUE(Debug_Link().breakpointsReceived);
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
    Process(Breakpoints({{base, 0}, {base + 16 * 255, 1}}));
    EXPECT_NE(Debug_FindBreakpoint(base + 16 * 255), nullptr) << "after a removal a new one fits";
}

TEST_F(DebugLinkTest, TheInstructionUnderABreakpointRunsOncePerHit) {
    ASSERT_TRUE(Load({"call.i #" + std::to_string(Builtin_FindByName("note")) + " 0\npopz.v\npushi 1\npopz.i"}));
    VM_SetDebugLoop(true);
    VM_SetBreakHook(Debug_Break);
    const uint64_t at = Debug_CodeHandle(0);
    Debug_AddBreakpoint(at, nullptr, 0);
    Debug_ArmBreakpoints();
    uint32_t word = 0;
    std::memcpy(&word, Debug_ResolveLocation(at), 4);
    EXPECT_EQ(word, 0xFFFF0000u);
    Run(0);
    EXPECT_EQ(g_notes, 1);
    std::memcpy(&word, Debug_ResolveLocation(at), 4);
    EXPECT_EQ(word, 0xFFFF0000u) << "armed again after the hit";
    Run(0);
    EXPECT_EQ(g_notes, 2);
    Debug_RestoreBreakpoints();
    std::memcpy(&word, Debug_ResolveLocation(at), 4);
    EXPECT_EQ(word >> 24, 0xD9u) << "the call is back";
}

TEST_F(DebugLinkTest, PausedStateWithoutRunningCode) {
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
    EXPECT_EQ(Debug_Link().pendingError, "");
    Debug_Link().paused = false;
    const auto running = Process(Packet(11, {0}));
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
            r.pos += (kind & 0x0FFFFFFF) == 10 || kind == 0 ? 8 : 0;
        }
        EXPECT_EQ(r.pos, got.size()) << "kind " << c.kind << " start " << c.start;
    }
    const int32_t full = Buffer_Create(2500, 0, 1);
    const int32_t empty = Buffer_Create(0, 1, 1);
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
    };
    for (const Case& c : cases) {
        VMFrame f{};
        f.lineTable = table.get();
        f.source = c.text;
        f.pc = c.pc;
        f.depth = c.depth;
        DebugLink& link = Debug_Link();
        link.stepMode = c.mode;
        link.stepSource = source;
        link.stepLine = 1;
        link.stepDepth = 1;
        EXPECT_EQ(Debug_StepCheck(&f), c.stop) << "mode " << c.mode << " pc " << c.pc << " depth " << c.depth;
        EXPECT_EQ(link.stepMode, c.stop ? -1 : c.mode) << "a stop ends the step";
    }
    // A step asked for with no code running starts from nowhere and releases.
    Debug_Link().paused = true;
    Process(Packet(6, {1}));
    EXPECT_EQ(Debug_Link().stepMode, 1);
    EXPECT_EQ(Debug_Link().stepLine, -1);
    EXPECT_FALSE(Debug_Link().paused);
    Process(Packet(6, {7}));
    EXPECT_EQ(Debug_Link().stepMode, 1) << "an unknown mode is ignored";
}

} // namespace
