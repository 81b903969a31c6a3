// Consoles that keep what the runner writes to them, for the tests to read.
#pragma once

#include "engine/Base/Console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kktest {

// Keeps every line written to it, whatever its length.
class CaptureConsole : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (n > 0) {
            const size_t at = text.size();
            text.resize(at + static_cast<size_t>(n) + 1);
            std::vsnprintf(text.data() + at, static_cast<size_t>(n) + 1, format, args);
            text.resize(at + static_cast<size_t>(n));
        }
        va_end(args);
    }
    bool Has(const std::string& what) const { return text.find(what) != std::string::npos; }
    std::string text;
};

// A capture that is the debug console for its lifetime.
class DebugConsoleCapture final : public CaptureConsole {
public:
    DebugConsoleCapture() : m_saved(g_DebugConsole) { g_DebugConsole = this; }
    ~DebugConsoleCapture() override { g_DebugConsole = m_saved; }
    DebugConsoleCapture(const DebugConsoleCapture&) = delete;
    DebugConsoleCapture& operator=(const DebugConsoleCapture&) = delete;

private:
    tagIConsole* m_saved;
};

// A capture that is the runner (release) console for its lifetime.
class ReleaseConsoleCapture final : public CaptureConsole {
public:
    ReleaseConsoleCapture() : m_saved(g_ReleaseConsole) { g_ReleaseConsole = this; }
    ~ReleaseConsoleCapture() override { g_ReleaseConsole = m_saved; }
    ReleaseConsoleCapture(const ReleaseConsoleCapture&) = delete;
    ReleaseConsoleCapture& operator=(const ReleaseConsoleCapture&) = delete;

private:
    tagIConsole* m_saved;
};

} // namespace kktest
