// Console objects and the switches their output reads.
//
// What must stay true: nothing here allocates at static-initialisation time,
// and the switch texts are never freed at exit, so a console still works
// while other static objects are being torn down.
#include "engine/Base/Console.h"

#include "platform/DebugOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kConsoleText = 4096;

constinit TConsole g_debugConsole(1);
constinit TConsole g_releaseConsole(0);
constinit TConsole g_startupWorking(1);
constinit DummyConsole g_startupDummy;

constinit char* g_outputFile = nullptr;
constinit char* g_debugOutputFile = nullptr;
// "-debugoutput" is on the command line, with or without a file to name.
constinit bool g_debugOutputOn = false;
constinit bool g_outputDebug = false;
constinit bool g_version2 = false;

void ReplaceName(char*& slot, const char* name) {
    char* old = slot;
    slot = (name && *name) ? strdup(name) : nullptr;
    std::free(old);
}

void AppendToFile(const char* name, const char* text) {
    if (!name) return;
    FILE* file = std::fopen(name, "a+");
    if (!file) return;
    std::fputs(text, file);
    std::fclose(file);
}

// Each "\r\n" or "\n\r" pair becomes one "\n"; lone characters are kept.
void PutReducedLineEnds(const char* text) {
    for (const char* p = text; *p; ++p) {
        if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
            std::fputc('\n', stdout);
            ++p;
        } else {
            std::fputc(*p, stdout);
        }
    }
}

} // namespace

tagIConsole* g_DebugConsole = &g_debugConsole;
tagIConsole* g_ReleaseConsole = &g_releaseConsole;
tagIConsole* g_StartupConsole = &g_startupDummy;

void TConsole::Output(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    if (!g_version2) {
        va_list copy;
        va_copy(copy, args);
        std::vprintf(format, copy);
        va_end(copy);
    }
    char text[kConsoleText];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    if (g_outputDebug) Host_OutputDebugString(text);
    AppendToFile(m_fileTarget == 1 ? g_debugOutputFile : g_outputFile, text);
    if (g_version2) PutReducedLineEnds(text);
    std::fflush(stdout);
}

void Console_PrintStdout(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

void Console_SetOutputFile(const char* name) {
    ReplaceName(g_outputFile, name);
}

void Console_SetDebugOutputFile(const char* name) {
    ReplaceName(g_debugOutputFile, name);
    // The option wakes the start-up console even when it ends the command
    // line and names no file.
    g_debugOutputOn = name != nullptr;
    g_StartupConsole = g_debugOutputOn ? static_cast<tagIConsole*>(&g_startupWorking)
                                       : static_cast<tagIConsole*>(&g_startupDummy);
}

void Console_SetOutputDebug(bool on) {
    g_outputDebug = on;
}
void Console_SetVersion2Runtime(bool on) {
    g_version2 = on;
}
bool Console_Version2Runtime() {
    return g_version2;
}
