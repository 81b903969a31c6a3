// The network built-ins, the per-frame network step and the entry points
// that the debugger link and tests share with them.
#pragma once

#include <cstdint>

// Registers the network built-ins (clearing the socket table) and installs
// the network step in the game step.
void Network_RegisterBuiltins();
// Once a frame, right after the begin-step events.
void Network_Step();
int32_t Network_CreateSocket(int32_t kind, bool bound, int32_t port);
int32_t Network_CreateServer(int32_t kind, int32_t port, int32_t maxClients, bool raw);
int32_t Network_SendUdpBytes(int32_t socketId, const char* host, int32_t port, const uint8_t* bytes, int32_t size,
                             bool framed);
// The map every networking event fills, -1 before the first.
int32_t Network_EventMap();
