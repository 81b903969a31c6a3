// The least of the data structures, buffers and networking subsystem that
// start-up, the frame and shutdown call (the debugger link included). That
// subsystem fills these in; their meaning stays.
#pragma once

// Starts the debugger link: only on loopback, and only when asked for.
void Debug_InitRemote();
void Debug_Tick();
void DataStructures_End();
void Network_End();
