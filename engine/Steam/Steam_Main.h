// The Steam services: the start attempted while the built-in families are
// registered, the per-frame step and the shutdown, and the start state that
// every Steam built-in consults first.
//
// What must stay true: a game without a Steam app id never loads the client
// library; a start that failed stays failed for the run; whatever the start
// gave, the 82 built-ins are registered and each answers its
// not-initialised result without touching the library.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

void Steam_Init();
bool Steam_IsInitialised();
// After the network events of the frame step: the library's callbacks, then
// the store of pending statistics.
void Steam_Process();
void Steam_Shutdown();
// The family registrar: tries the start, then registers the members.
void Steam_RegisterBuiltins();

// What the services need of the runner, replaceable by tests.
struct SteamRunnerHooks {
    // The running app id (the data file header's).
    int32_t (*appId)() = nullptr;
    // The folder of the program file, without a trailing separator.
    std::string (*programFolder)() = nullptr;
    // The message-pumping wait of the shutdown.
    void (*wait)(int64_t microseconds) = nullptr;
};
SteamRunnerHooks& Steam_Hooks();
// Back to the state at load (not requested, nothing loaded), for tests and
// for a new process's first game; the hooks stay.
void Steam_ResetState();

// The buffer table as the score uploads read it: the buffer of an index (null
// when there is none) and its used size (bytes written; null: its size).
// Unset, every buffer index is missing and uploads go without details.
void Steam_SetBufferHooks(IBuffer* (*lookup)(int32_t index), int32_t (*usedSize)(IBuffer* buffer));
