// Shared set-up of the platform family's tests: the family registered once
// (as start-up would), fresh file places for each test, and a console that
// keeps what the family printed on the runner's console.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Tavi_Functions.h"
#include "support/FilesTestSupport.h"

namespace platformtest {

class DebugLines final : public tagIConsole {
public:
    DebugLines() : m_previous(g_DebugConsole) { g_DebugConsole = this; }
    ~DebugLines() override { g_DebugConsole = m_previous; }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_text += text;
    }
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    tagIConsole* m_previous;
    std::string m_text;
};

inline void RegisterPlatformFamilyOnce() {
    if (Builtin_FindByName("push_local_notification") < 0) Push_RegisterBuiltins();
    if (Builtin_FindByName("url_open") < 0) Platform_RegisterBuiltins();
    if (Builtin_FindByName("win8_share_url") < 0) Win8_RegisterBuiltins();
}

class PlatformPlaces : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        DebugLines quiet;
        RegisterPlatformFamilyOnce();
        Platform_Reset();
    }
    void TearDown() override {
        Platform_Reset();
        FilePlaces::TearDown();
    }
};

} // namespace platformtest
