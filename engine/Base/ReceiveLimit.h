// The one receive limit: the most that any one piece of outside input may
// make the runner hold at once. A peer's packet, debugger packet or
// WebSocket message, the output waiting for a slow reader, and the values
// a data structure's text form makes beyond the bytes that back them are
// all held under it; a claim past it is refused before anything is
// allocated.
#pragma once

#include <cstdint>

// The largest unit the game's buffers take.
constexpr int32_t kDefaultReceiveLimit = 64 << 20;
// The limit in force (tests lower it to reach it cheaply).
extern int32_t g_NetworkReceiveLimit;
