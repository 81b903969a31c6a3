// A tracer shows up as a non-zero TracerPid in the process status.
#include "platform/NativeDebugger.h"

#include <csignal>
#include <cstdio>
#include <cstring>

// Scans the process status line by line for the tracer's pid; the break function raises its trap
// only when that scan finds one.
bool Host_NativeDebuggerAttached() {
    FILE* status = std::fopen("/proc/self/status", "r");
    // With no status to read the answer is no, so nothing is raised.
    if (!status) return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            int pid = 0;
            attached = std::sscanf(line + 10, "%d", &pid) == 1 && pid != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

void Host_BreakIntoDebugger() {
    if (Host_NativeDebuggerAttached()) std::raise(SIGTRAP);
}
