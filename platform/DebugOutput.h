// Stand-in for the system debugger's output channel. The runner sends text
// here only when the output-debug switch is on; on this platform the channel
// is standard error, which a debugger or a log collector can capture without
// mixing it into the game's standard output.
#pragma once

void Host_OutputDebugString(const char* text);
