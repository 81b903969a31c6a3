// The Steam tests' places: the file places of the file area, a program
// folder of its own for the app id file, a clock stand-in for the shutdown
// wait, every console line kept in order, and the family registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Steam/Steam_Main.h"
#include "support/BuiltinCallSupport.h"
#include "support/FilesTestSupport.h"

namespace steamtest {

inline int32_t g_appId = 0;
inline std::string g_programFolder;
inline int64_t g_clockUs = 0;
inline std::vector<int64_t> g_waits;

inline int32_t AppId() {
    return g_appId;
}
inline std::string ProgramFolder() {
    return g_programFolder;
}
inline void ClockWait(int64_t us) {
    g_waits.push_back(us);
    g_clockUs += us;
}

// Both consoles into one text, so lines keep their order across them.
class BothConsoles : public tagIConsole {
public:
    BothConsoles() : m_debug(g_DebugConsole), m_release(g_ReleaseConsole) {
        g_DebugConsole = this;
        g_ReleaseConsole = this;
    }
    ~BothConsoles() override {
        g_DebugConsole = m_debug;
        g_ReleaseConsole = m_release;
    }
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char text[8192];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_text += text;
    }
    std::string text() const { return m_text; }
    void Clear() { m_text.clear(); }
    bool Has(const std::string& line) const { return m_text.find(line) != std::string::npos; }
    int Count(const std::string& line) const {
        int n = 0;
        for (size_t at = m_text.find(line); at != std::string::npos; at = m_text.find(line, at + 1))
            ++n;
        return n;
    }

private:
    tagIConsole* m_debug;
    tagIConsole* m_release;
    std::string m_text;
};

class SteamPlaces : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        m_saved = Steam_Hooks();
        Steam_ResetState();
        g_appId = 0;
        g_programFolder = Root() + "/bin";
        std::filesystem::create_directories(g_programFolder);
        g_clockUs = 0;
        g_waits.clear();
        Steam_Hooks().appId = AppId;
        Steam_Hooks().programFolder = ProgramFolder;
        Steam_Hooks().wait = ClockWait;
        if (Builtin_FindByName("steam_initialised") < 0) {
            BothConsoles quiet;
            Steam_RegisterBuiltins();
        }
        if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
        m_console = std::make_unique<BothConsoles>();
    }
    void TearDown() override {
        if (Steam_IsInitialised()) Steam_Shutdown();
        m_console.reset();
        Steam_ResetState();
        Steam_Hooks() = m_saved;
        Async_Clear();
        DS_FreeAll();
        FilePlaces::TearDown();
    }
    BothConsoles& Log() { return *m_console; }

    static ScriptValue Text(const char* text) {
        ScriptValue v;
        ScriptValue_SetString(&v, text);
        return v;
    }
    static ScriptValue Real(double x) {
        ScriptValue v;
        ScriptValue_SetReal(&v, x);
        return v;
    }
    static ScriptValue Int64(int64_t n) {
        ScriptValue v;
        ScriptValue_SetInt64(&v, n);
        return v;
    }

    BuiltinCaller call;

private:
    SteamRunnerHooks m_saved;
    std::unique_ptr<BothConsoles> m_console;
};

} // namespace steamtest
