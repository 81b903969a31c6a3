// Forwarding of the runner's start-up, frame and shutdown output to the
// consoles. Until the consoles exist this writes as they do: the text to
// standard output (line-end pairs reduced to "\n") and appended to the
// console's file, which is opened and closed for every call so a crash
// never loses the log.
#include "Files/Runner/RunnerConsole.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string g_OutputPath;
std::string g_DebugOutputPath;

void Write(const std::string& filePath, const char* format, va_list args) {
    if (!format) return;
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    if (!filePath.empty()) {
        if (FILE* f = std::fopen(filePath.c_str(), "a+")) {
            std::fwrite(text.data(), 1, static_cast<size_t>(n), f);
            std::fclose(f);
        }
    }
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        char c = text[static_cast<size_t>(i)];
        char next = i + 1 < n ? text[static_cast<size_t>(i) + 1] : '\0';
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(c);
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace

void RunnerConsole_Configure(const char* outputPath, const char* debugOutputPath) {
    g_OutputPath = outputPath ? outputPath : "";
    g_DebugOutputPath = debugOutputPath ? debugOutputPath : "";
}

void Startup_Print(const char* format, ...) {
    if (g_DebugOutputPath.empty()) return;
    va_list args;
    va_start(args, format);
    Write(g_DebugOutputPath, format, args);
    va_end(args);
}

void Debug_Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(g_DebugOutputPath, format, args);
    va_end(args);
}

void Release_Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(g_OutputPath, format, args);
    va_end(args);
}
