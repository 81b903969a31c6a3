// The debugger link: a debug server on loopback that a debugger tool
// connects to, the announcement datagram while it waits, the pause loop,
// the breakpoint table, the step state and the packet processor.
//
// Must stay true: the link is open only while `debugServer` exists, and it
// exists only when the command line asked for it; a handle or code location
// from the debugger is checked against the loaded code before anything is
// read or written through it; break words are in the code only between an
// arm and the next restore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class kkServer;
class kkSocket;
struct VMFrame;

struct DebugMessage {
    int32_t kind = 0;
    std::string text;
};

struct DebugBreakpoint {
    uint64_t location = ~uint64_t{0}; // none
    uint32_t savedWord = 0;
    std::vector<uint8_t> condition;
};

constexpr int kDebugBreakpointSlots = 256; // slot 255 stays empty
constexpr int kDebugMessageLimit = 4096;
constexpr size_t kDebugOutputSize = 32768;

struct DebugLink {
    kkServer* debugServer = nullptr;
    std::string debuggerAddress = "127.0.0.1";
    int32_t debuggerPort = 0;
    int32_t pingSocket = -1;
    bool pingActive = false;
    int64_t lastPingTime = 0;
    bool connected = false;
    bool quitRequested = false;
    bool waitForDebugger = false;
    bool restartPending = false;
    bool breakpointsReceived = false;
    int64_t lastServiceTime = 0;
    bool paused = false;
    int32_t stepMode = -1;
    int32_t stepLine = -1;
    const char* stepSource = nullptr;
    int32_t stepDepth = 0;
    int32_t pickedInstance = -1;
    uint8_t lastMouseDown = 0;
    std::string pendingError;
    std::vector<DebugMessage> messages;
    bool messagesOverflowed = false;
    std::string outputText;
    std::vector<float> frameSamples;
    float legacySampleSum = 0;
    int32_t legacySampleCount = 0;
    DebugBreakpoint breakpoints[kDebugBreakpointSlots];
    kkSocket* client = nullptr;
};

DebugLink& Debug_Link();

// Opens the debug server on 127.0.0.1 at the port and starts announcing to
// 127.0.0.1 at the same port number; false when the port cannot be opened.
bool Debug_OpenLink(int32_t port);
// Closes the server and forgets all link state (tests and shutdown).
void Debug_CloseLink();

void Debug_Ping();
bool Debug_IsConnected();
void Debug_SetConnected(bool connected);
void Debug_DestroyPingSocket();
// Holds or lets go the game; let go, its window is brought to the front.
void Debug_SetPaused(bool paused);
// 1 when the debugger asked for a step, 0 when released.
int Debug_PauseLoop();
// Sets pickedInstance to the first instance under the mouse when the left
// button goes down.
void Debug_PickInstance();
void Debug_AddMessage(int32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The queue takes the game's own messages (output, graphics) only with the
// current runtime and when the data file leaves the debugger on.
bool Debug_HearsGameMessages();
void Debug_AppendOutput(const char* text);
void Debug_RearmAfterRestart();
// The "Debugger Thread" that serves the link while a modal dialog blocks
// the main thread; the dialogs call these around themselves when a
// debugger is connected.
void Debug_StartThread();
void Debug_StopThread();

// Hooks of the server for its debugger-link clients.
void Debug_OnClientConnected(kkSocket* client);
void Debug_OnClientGone(kkSocket* client);

// The packet processor's view of the debugger: where replies go (null:
// nowhere, for tests and the fuzz target).
struct DebugConnection {
    kkSocket* socket = nullptr;
    std::vector<uint8_t>* sent = nullptr; // when set, replies are appended here
    void Send(const uint8_t* bytes, int32_t count);
};
void ProcessDebugPacket(DebugConnection& connection, std::vector<uint8_t>& reply, const uint8_t* packet,
                        int32_t length);

// Breakpoints. A code location is the handle of a code buffer's bytecode
// plus a byte offset; handles are code indices, never addresses.
uint64_t Debug_CodeHandle(int32_t codeIndex);
// The address of the instruction word at the location, or null when the
// location is not an instruction start of a loaded code buffer.
uint8_t* Debug_ResolveLocation(uint64_t location);
// The location of a byte offset in a frame's current code (~0 when none).
uint64_t Debug_LocationOf(const VMFrame* frame, int32_t offset);
void Debug_AddBreakpoint(uint64_t location, const uint8_t* condition, int32_t conditionSize);
void Debug_RemoveBreakpoint(uint64_t location);
DebugBreakpoint* Debug_FindBreakpoint(uint64_t location);
void Debug_ClearBreakpoints();
void Debug_ArmBreakpoints();
void Debug_RestoreBreakpoints();
void Debug_Step(int32_t mode);

// The interpreter's side: the step check before each instruction of the
// debug loop and the break of sub-code 0.
bool Debug_StepCheck(VMFrame* frame);
uint8_t* Debug_Break(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
