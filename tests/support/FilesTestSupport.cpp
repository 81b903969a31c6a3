// The file area's test places and helpers.
#include "support/FilesTestSupport.h"

#include "engine/Option/Option_Main.h"
#include "engine/Support/IniFile.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Runner/RunnerProcess.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace filestest {

// Gives each test its own folder tree and points the process and runner globals at it: current
// folder, XDG data home, project name and game file. Since these outlive a test, SetUp saves the
// folder and the variable, and TearDown restores them before deleting the tree. Reading a file
// that can't be opened gives "", the same as an empty file, so Exists is needed to tell them
// apart.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

ConsoleCapture::ConsoleCapture(tagIConsole*& console) : m_console(console), m_previous(console) {
    // m_console is a reference to the console pointer itself, so this assignment redirects
    // everyone who prints through it.
    m_console = this;
}

ConsoleCapture::~ConsoleCapture() {
    m_console = m_previous;
}

void ConsoleCapture::Output(const char* format, ...) {
    // One call keeps at most 4095 characters; the rest of a longer text is dropped.
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_text += text;
}

void FilePlaces::SetUp() {
    char pattern[] = "/tmp/kkfiles.XXXXXX";
    // mkdtemp replaces the X's in pattern with the name it made, so pattern must be a writable
    // array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The places are compared after links are resolved; /tmp may be one.
    m_root = std::filesystem::canonical(pattern).string();
    std::filesystem::create_directories(Work());
    std::filesystem::create_directories(Game());
    std::filesystem::create_directories(m_root + "/data");
    char cwd[4096];
    m_oldCwd = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
    ASSERT_EQ(chdir(Work().c_str()), 0);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    m_hadXdg = xdg != nullptr;
    if (xdg != nullptr) m_oldXdg = xdg;
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    // Matches the folder name that Save() builds under the data home.
    g_Runner.projectName = "Tarnwick";
    g_Runner.gameFilePath = Game("data.win");
    // Places remembered from an earlier test are dropped, so they are worked out again from the
    // new globals.
    Runner_ResetSavePrePend();
    Runner_ClearGameFolderCache();
    BuiltinVar_ResetProgramDirectory();
    {
        ConsoleCapture quiet; // the working directory's banner
        BuiltinVar_ProgramDirectory(g_Runner.gameFilePath.c_str());
    }
    LoadSave_ClearWhitelists();
    LoadSave_SetSandboxOff(false);
    IniFile_ForgetHeld();
    LoadSave_SetLaunchingSaveFolder("");
    g_Options.noSandbox = false;
}

void FilePlaces::TearDown() {
    // Leaves the work folder before the tree holding it is removed.
    ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
    // A variable that was unset is unset again rather than left as an empty string.
    if (m_hadXdg)
        setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    g_Runner.gameFilePath.clear();
    g_Runner.projectName.clear();
    Runner_ResetSavePrePend();
    Runner_ClearGameFolderCache();
    BuiltinVar_ResetProgramDirectory();
    LoadSave_ClearWhitelists();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

} // namespace filestest
