// Test helpers for the file area: a fresh set of places for each test (a
// working folder that becomes the current folder, a game folder with the
// data file's path, and a save folder under its own XDG data home), small
// file helpers, and a console that keeps what was printed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Base/Console.h"

namespace filestest {

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Keeps every line printed on a console (the release console unless
// another is named) while it lives.
class ConsoleCapture : public tagIConsole {
public:
    explicit ConsoleCapture(tagIConsole*& console = g_ReleaseConsole);
    ~ConsoleCapture() override;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    tagIConsole*& m_console;
    tagIConsole* m_previous;
    std::string m_text;
};

// root/work (the current folder), root/game (data.win's folder) and
// root/data/Tarnwick (the save folder); everything is removed afterwards.
class FilePlaces : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Work(const std::string& rest = "") const { return m_root + "/work" + Slash(rest); }
    std::string Game(const std::string& rest = "") const { return m_root + "/game" + Slash(rest); }
    std::string Save(const std::string& rest = "") const { return m_root + "/data/Tarnwick" + Slash(rest); }
    std::string Root() const { return m_root; }

private:
    static std::string Slash(const std::string& rest) { return rest.empty() ? "" : "/" + rest; }
    std::string m_root;
    std::string m_oldCwd;
    std::string m_oldXdg;
    bool m_hadXdg = false;
};

} // namespace filestest
