// The system debug-output channel: standard error, written whole per call.
#include "platform/DebugOutput.h"

#include <cstdio>

void Host_OutputDebugString(const char* text) {
    if (!text) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}
