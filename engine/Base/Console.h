// The runner's output consoles. Every runner diagnostic is a printf-style
// call on one of three console objects: the debug console, the release
// console and the start-up console. A working console copies its text to
// standard output, to the system debug output when that is switched on, and
// to the log file named by "-debugoutput" (debug console) or "-output"
// (release console). The start-up console prints nothing unless
// "-debugoutput" was given, in which case it works like the debug console.
//
// What must stay true: the console objects exist before any other static
// initialisation runs (they are constant-initialised), log files are opened
// in append mode for each call so a crash never loses what was printed, and
// consoles take no lock (lines of worker threads may interleave).
#pragma once

#include <cstdint>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole final : public tagIConsole {
public:
    // File target 1 writes to the "-debugoutput" file, 0 to the "-output" file.
    constexpr explicit TConsole(uint8_t fileTarget) : m_fileTarget(fileTarget) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

private:
    uint8_t m_fileTarget;
};

class DummyConsole final : public tagIConsole {
public:
    constexpr DummyConsole() = default;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {}
};

extern tagIConsole* g_DebugConsole;
extern tagIConsole* g_ReleaseConsole;
extern tagIConsole* g_StartupConsole;

// Formats straight to standard output and flushes (crash and out-of-memory paths).
void Console_PrintStdout(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Command-line switches. A null name turns the switch off; an empty one
// leaves it on with no file to write to.
void Console_SetOutputFile(const char* name);      // "-output"
void Console_SetDebugOutputFile(const char* name); // "-debugoutput"; also wakes the start-up console
// debug_event "OutputDebugOn" / "OutputDebugOff".
void Console_SetOutputDebug(bool on);
// Set from the data file's header: the version-2 runtime reduces line ends.
void Console_SetVersion2Runtime(bool on);
bool Console_Version2Runtime();
