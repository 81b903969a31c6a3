// The debugger link: server, announcement, per-frame service, pause loop,
// messages and captured output, breakpoints and steps.
#include "engine/Debug/Debug_NetworkInterface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Disassemble.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Profiler.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/LoadGame.h"
#include "engine/Networking/kkServer.h"
#include "engine/Networking/kkSocket.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/StartUp.h"
#include "base/Thread.h"
#include "engine/Runner/Timing.h"
#include "base/MemoryManager.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

#include <chrono>
#include <new>
#include <thread>

namespace {

DebugLink g_link;

void ServiceFromInterpreter() {
    if (g_link.debugServer == nullptr) return;
    if (Timing_Microseconds() - g_link.lastServiceTime > 500000) Debug_Tick();
}

void StepServer() {
    if (g_link.debugServer != nullptr) g_link.debugServer->Step();
}

// The game's own debugger messages (restart, saving, loading, room changes).
void QueueGameMessage(int32_t kind, const char* text) {
    Debug_AddMessage(kind, "%s", text);
}

} // namespace

DebugLink& Debug_Link() {
    return g_link;
}

bool Debug_OpenLink(int32_t port) {
    if (g_link.debugServer != nullptr) return true;
    auto* server = new kkServer(false);
    if (server->Open(SOCKET_TCP, port, 1, true) != 0) {
        g_DebugConsole->Output("Debug link: cannot open port %d\n", port);
        delete server;
        return false;
    }
    g_link.debugServer = server;
    g_link.debuggerAddress = "127.0.0.1";
    g_link.debuggerPort = port;
    g_link.pingSocket = SocketTable_Alloc();
    if (g_link.pingSocket >= 0) {
        // Bound to loopback before its first send, like the listener, so
        // that nothing from another interface reaches it.
        auto* s = new kkSocket(SOCKET_UDP);
        s->isDebugLink = true;
        s->CreateHandle();
        if (s->handle != kInvalidHandle && s->Bind(0) != 0) s->CloseHandle();
        SocketTable_Entry(g_link.pingSocket)->socket = s;
    }
    g_link.pingActive = true;
    g_link.lastPingTime = 0;
    VM_SetDebugLoop(true);
    VM_SetDebugHooks(Debug_StepCheck, ServiceFromInterpreter);
    VM_SetBreakHook(Debug_Break);
    Game_SetDebugMessageSink(QueueGameMessage);
    Debug_HandlesReset();
    return true;
}

void Debug_CloseLink() {
    Debug_StopThread();
    if (g_link.debugServer != nullptr) {
        Debug_RestoreBreakpoints();
        Server_Release(g_link.debugServer);
    }
    if (g_link.pingSocket >= 0) SocketTable_Destroy(g_link.pingSocket);
    VM_SetDebugLoop(false);
    VM_SetDebugHooks(nullptr, nullptr);
    VM_SetBreakHook(nullptr);
    Game_SetDebugMessageSink(nullptr);
    Debug_HandlesReset();
    g_link.~DebugLink();
    new (&g_link) DebugLink();
}

void Debug_InitRemote() {
    // A game run for a debugger waits for it before its first room, so that
    // breakpoints can be set in the code that starts the game.
    const int32_t port = g_CommandLine.debugLinkPort;
    if (port > 0 && Debug_OpenLink(port)) g_link.waitForDebugger = true;
}

void Debug_Ping() {
    const int64_t now = Timing_Microseconds();
    if (now - g_link.lastPingTime <= 500000) return;
    g_link.lastPingTime = now;
    g_DebugConsole->Output("PingIP %s Port:%d\n", g_link.debuggerAddress.c_str(), g_link.debuggerPort);
    SocketEntry* e = SocketTable_Entry(g_link.pingSocket);
    if (e == nullptr || e->socket == nullptr) return;
    const int32_t sent = e->socket->SendTo(g_link.debuggerAddress.c_str(), g_link.debuggerPort, "BXK:Ping", 8, true);
    g_DebugConsole->Output("---sent= %d\n", sent);
}

void Debug_Tick() {
    if (g_link.debugServer == nullptr) return;
    g_link.lastServiceTime = Timing_Microseconds();
    // A frame ran since the last service: what earlier replies named may
    // be gone.
    if (!g_link.paused) Debug_HandlesNewRound();
    Debug_RestoreBreakpoints();
    StepServer();
    Debug_ArmBreakpoints();
    if (g_link.waitForDebugger && !g_link.paused) {
        // Released: the game starts, unless it waited during script
        // preparation (the collector's games), where it starts as usual.
        g_link.waitForDebugger = false;
        if (!g_GameHeader.objectModel) Runner_StartFirstRoom();
        g_link.paused = false;
    }
    if (g_link.pingActive) Debug_Ping();
    if (g_link.paused) Debug_PickInstance();
    if (!g_link.paused) {
        if (g_GameData.version2Runtime) {
            if (g_link.frameSamples.size() < 128) g_link.frameSamples.push_back(static_cast<float>(DebugOverlay_FpsReal()));
        } else {
            g_link.legacySampleSum += static_cast<float>(DebugOverlay_FpsReal());
            ++g_link.legacySampleCount;
        }
    }
    if (!g_link.connected && g_link.quitRequested) {
        g_DebugConsole->Output("Killing debug server\n");
        g_link.quitRequested = false;
        Debug_RestoreBreakpoints();
        Server_Release(g_link.debugServer);
        g_link.debugServer = nullptr;
        VM_SetDebugLoop(false);
        VM_SetBreakHook(nullptr);
        Game_SetDebugMessageSink(nullptr);
    }
}

bool Debug_IsConnected() {
    return g_link.connected;
}

void Debug_SetConnected(bool connected) {
    g_link.connected = connected;
    if (connected) {
        g_DebugConsole->Output("Debugger connected\n");
    } else {
        g_DebugConsole->Output("Debugger disconnected\n");
        g_Frame.pacing = true;
        Profiler::SetEnabled(false);
    }
}

void Debug_DestroyPingSocket() {
    if (g_link.pingSocket != -1) {
        g_DebugConsole->Output("DebuggerDestroyIPSocket %d\n", g_link.pingSocket);
        SocketTable_Destroy(g_link.pingSocket);
        g_link.pingSocket = -1;
    }
    g_link.pingActive = false;
}

void Debug_SetPaused(bool paused) {
    Profiler::SetDebugPaused(paused);
    g_link.paused = paused;
    g_link.stepLine = -1;
    g_link.stepSource = nullptr;
    // However the game is let go (the debugger's go-on, or the debugger
    // gone), its window comes back in front of the debugger's.
    if (!paused) Window_BringToFront();
}

int Debug_PauseLoop() {
    g_link.paused = true;
    Debug_HandlesNewRound();
    int result = 0;
    for (;;) {
        Debug_PickInstance();
        g_link.lastServiceTime = Timing_Microseconds();
        VM_PumpMessagesHook();
        StepServer();
        if (g_link.stepMode >= 0) {
            result = 1;
            break;
        }
        if (!g_link.paused || g_link.debugServer == nullptr || g_Runner.quitReceived) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Debug_HandlesNewRound();
    return result;
}

void Debug_PickInstance() {
    const bool down = IO_MouseButtonDown(1, 0);
    if (down == (g_link.lastMouseDown != 0)) return;
    g_link.lastMouseDown = down ? 1 : 0;
    if (!down) return;
    g_link.pickedInstance = -1;
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    int32_t x = 0, y = 0;
    Window_MapToRoom(IO_Current().windowMouseX, IO_Current().windowMouseY, &x, &y);
    for (CInstance* i = room->instances.first; i != nullptr; i = i->depthNext) {
        if ((i->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) != 0) continue;
        if (i->CollisionPoint(static_cast<float>(x), static_cast<float>(y), true)) {
            g_link.pickedInstance = i->id;
            return;
        }
    }
}

namespace {
Thread* g_debugThread = nullptr;

int32_t Debug_ThreadProc(Thread* thread) {
    while (!thread->StopRequested()) {
        StepServer();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 0;
}
} // namespace

void Debug_StartThread() {
    Profiler::SetDebugPaused(true);
    if (g_debugThread != nullptr) return;
    g_debugThread = new Thread();
    if (!g_debugThread->Start(Debug_ThreadProc, nullptr, "Debugger Thread", 1)) {
        delete g_debugThread;
        g_debugThread = nullptr;
    }
}

void Debug_StopThread() {
    Profiler::SetDebugPaused(false);
    if (g_debugThread == nullptr) return;
    g_debugThread->RequestStop();
    g_debugThread->Join();
    delete g_debugThread;
    g_debugThread = nullptr;
}

void Debug_AddMessage(int32_t kind, const char* format, ...) {
    if (static_cast<int>(g_link.messages.size()) >= kDebugMessageLimit) {
        g_link.messagesOverflowed = true;
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_link.messages.push_back(DebugMessage{kind, text});
}

bool Debug_HearsGameMessages() {
    return g_GameHeader.version2Runtime && !g_GameHeader.debuggerOff;
}

void Debug_AppendOutput(const char* text) {
    if (text == nullptr) return;
    const size_t n = std::strlen(text);
    if (g_link.outputText.size() + n > kDebugOutputSize - 2) return;
    // The block is made whole at the first text; the memory figure leaves
    // it out.
    if (g_link.outputText.capacity() < kDebugOutputSize) g_link.outputText.reserve(kDebugOutputSize);
    g_link.outputText += text;
}

void Debug_RearmAfterRestart() {
    if (g_link.debugServer != nullptr && g_link.restartPending) {
        g_link.restartPending = false;
        Debug_ArmBreakpoints();
    }
}

void Debug_OnClientConnected(kkSocket* client) {
    g_link.client = client;
    Debug_DestroyPingSocket();
    Debug_SetConnected(true);
}

void Debug_OnClientGone(kkSocket* client) {
    if (g_link.client == client) g_link.client = nullptr;
    Debug_ClearBreakpoints();
    Debug_SetPaused(false);
    Debug_SetConnected(false);
    Debug_HandlesReset();
}

void DebugConnection::Send(const uint8_t* bytes, int32_t count) {
    if (sent != nullptr) sent->insert(sent->end(), bytes, bytes + count);
    if (socket != nullptr) socket->SendQueued(bytes, count);
}

// --- breakpoints ---------------------------------------------------------------------

uint64_t Debug_CodeHandle(int32_t codeIndex) {
    return static_cast<uint64_t>(codeIndex + 1) << 32;
}

uint8_t* Debug_ResolveLocation(uint64_t location) {
    const uint64_t high = location >> 32;
    if (high == 0 || high > 0x7FFFFFFF) return nullptr;
    const VMCodeEntry* entry = VMCode_Get(static_cast<int32_t>(high - 1));
    if (entry == nullptr || entry->buffer == nullptr || entry->buffer->code == nullptr) return nullptr;
    const VMBuffer* b = entry->buffer;
    const uint32_t offset = static_cast<uint32_t>(location);
    for (int32_t at = 0; at + 4 <= b->length;) {
        if (static_cast<uint32_t>(at) == offset) return b->code + at;
        if (static_cast<uint32_t>(at) > offset) return nullptr;
        uint32_t word = 0;
        std::memcpy(&word, b->code + at, 4);
        at += VM_InstructionSize(word);
    }
    return nullptr;
}

uint64_t Debug_LocationOf(const VMFrame* frame, int32_t offset) {
    if (frame == nullptr || frame->buffer == nullptr || offset < 0) return ~uint64_t{0};
    for (int32_t i = 0, n = VMCode_Count(); i < n; ++i) {
        const VMCodeEntry* e = VMCode_Get(i);
        if (e != nullptr && e->buffer == frame->buffer) return Debug_CodeHandle(i) + static_cast<uint32_t>(offset);
    }
    return ~uint64_t{0};
}

DebugBreakpoint* Debug_FindBreakpoint(uint64_t location) {
    for (int i = 0; i < kDebugBreakpointSlots - 1; ++i)
        if (g_link.breakpoints[i].location == location) return &g_link.breakpoints[i];
    return nullptr;
}

void Debug_AddBreakpoint(uint64_t location, const uint8_t* condition, int32_t conditionSize) {
    if (location == ~uint64_t{0} || Debug_FindBreakpoint(location) != nullptr) return;
    // A location that is no instruction start of loaded code is ignored.
    const uint8_t* word = Debug_ResolveLocation(location);
    if (word == nullptr) return;
    for (int i = 0; i < kDebugBreakpointSlots - 1; ++i) {
        DebugBreakpoint& slot = g_link.breakpoints[i];
        if (slot.location != ~uint64_t{0}) continue;
        slot.location = location;
        std::memcpy(&slot.savedWord, word, 4);
        slot.condition.assign(condition, condition + (conditionSize > 0 ? conditionSize : 0));
        return;
    }
}

void Debug_RemoveBreakpoint(uint64_t location) {
    DebugBreakpoint* slot = Debug_FindBreakpoint(location);
    if (slot == nullptr) return;
    if (uint8_t* word = Debug_ResolveLocation(location)) std::memcpy(word, &slot->savedWord, 4);
    *slot = DebugBreakpoint();
}

void Debug_ClearBreakpoints() {
    Debug_RestoreBreakpoints();
    for (DebugBreakpoint& slot : g_link.breakpoints)
        slot = DebugBreakpoint();
}

void Debug_ArmBreakpoints() {
    if (g_link.restartPending) return;
    static const uint32_t kBreakWord = 0xFFFF0000u;
    for (const DebugBreakpoint& slot : g_link.breakpoints)
        if (slot.location != ~uint64_t{0})
            if (uint8_t* word = Debug_ResolveLocation(slot.location)) std::memcpy(word, &kBreakWord, 4);
}

void Debug_RestoreBreakpoints() {
    for (const DebugBreakpoint& slot : g_link.breakpoints)
        if (slot.location != ~uint64_t{0})
            if (uint8_t* word = Debug_ResolveLocation(slot.location)) {
                uint32_t now = 0;
                std::memcpy(&now, word, 4);
                if (now == 0xFFFF0000u) std::memcpy(word, &slot.savedWord, 4);
            }
}

// --- steps -----------------------------------------------------------------------------

namespace {

int32_t LineOf(const VMFrame* f, int32_t offset) {
    const VMLineEntry* entry = Debug_FindLineEntry(f->lineTable, offset);
    if (entry == nullptr || f->source == nullptr) return -1;
    char* name = nullptr;
    const int32_t line = Debug_SourceLine(entry, f->source, &name);
    MemoryManager::Release(name);
    return line;
}

int32_t DepthOf(const VMFrame* f) {
    int32_t depth = 0;
    for (; f != nullptr; f = f->caller)
        depth += f->depth + 1;
    return depth;
}

} // namespace

void Debug_Step(int32_t mode) {
    const VMFrame* f = VM_CurrentFrame();
    if (f != nullptr) {
        g_link.stepLine = LineOf(f, f->instrStart);
        g_link.stepSource = f->source;
        g_link.stepDepth = DepthOf(f);
    } else {
        g_link.stepLine = -1;
        g_link.stepSource = nullptr;
        g_link.stepDepth = 0;
    }
    g_link.stepMode = mode;
    g_link.paused = false;
}

bool Debug_StepCheck(VMFrame* f) {
    if (g_link.stepMode < 0 || f->source == nullptr) return false;
    const int32_t line = LineOf(f, f->pc);
    if (f->source == g_link.stepSource && line == g_link.stepLine) return false;
    // Over (1) runs on through deeper calls; out (2) through deeper calls
    // and the rest of the starting source; into (0), and any other mode,
    // stops at the next line: the mode is the debugger's request, and the
    // link runs on only where a mode asks it to.
    const int32_t depth = DepthOf(f);
    bool stop = true;
    if (g_link.stepMode == 2)
        stop = depth <= g_link.stepDepth && f->source != g_link.stepSource;
    else if (g_link.stepMode == 1)
        stop = depth <= g_link.stepDepth;
    if (stop) g_link.stepMode = -1;
    return stop;
}

uint8_t* Debug_Break(uint32_t, uint8_t* sp, const uint8_t*, VMFrame* f) {
    const int32_t at = f->pc - 4;
    bool stop = true;
    if (g_GameData.version2Runtime) {
        const DebugBreakpoint* slot = Debug_FindBreakpoint(Debug_LocationOf(f, at));
        if (slot != nullptr && !slot->condition.empty()) {
            stop = Debug_ConditionStops(slot->condition.data(), slot->condition.size());
            // The condition's errors, and any before it, are spent.
            Error_ClearOccurred();
        }
    }
    if (stop) Profiler::SetDebugPaused(true);
    f->pc = at;
    Debug_RestoreBreakpoints();
    if (stop && g_link.debugServer != nullptr) Debug_PauseLoop();
    if (f->pc < 0 || f->pc + 4 > f->size) return sp;
    uint32_t word = 0;
    std::memcpy(&word, f->code + f->pc, 4);
    const uint8_t* operand = f->code + f->pc + 4;
    f->pc += VM_InstructionSize(word);
    VMFrame*& current = VM_CurrentFrame();
    current = f;
    uint8_t* result = sp;
    // A break word met again (a stop at a real break instruction) only
    // steps over it.
    if ((word >> 24) != 0xFF || (word & 0xFFFF) != 0) result = VM_TableHandler(static_cast<int>((word >> 24) & 0x1F))(word, sp, operand, f);
    current = f;
    Debug_ArmBreakpoints();
    return result;
}
