// Asynchronous buffer saves and loads: files queued by script code, alone
// or gathered into a named group, worked off at the next asynchronous step
// of the frame loop and reported by the save/load event.
#pragma once

#include <cstdint>

#include "engine/Function/Function_Args.h"

// The asynchronous event subtype of a finished save or load.
constexpr int32_t kAsyncEventSaveLoad = 72;

KK_BUILTIN(F_buffer_save_async);
KK_BUILTIN(F_buffer_load_async);
KK_BUILTIN(F_buffer_async_group_begin);
KK_BUILTIN(F_buffer_async_group_end);
KK_BUILTIN(F_buffer_async_group_option);

// The group state back to its start (no open group, nothing pending, the
// options at their defaults): a game restart, tests.
void BufferAsync_Reset();
