// Process entry of the runner: the "@" file moves, then the restartable
// outer loop, one pass per game (parse, pre-initialise, start, run frames,
// end, shut down, prepare a restart). The process state the passes share
// lives in the engine (engine/Runner/RunnerProcess.h); this entry fills it.
//
// The "@" moves only ever move a file to a place inside the current folder:
// a name whose parts would lead out of it stays where it is.
#include "app/WinMain.h"

#include "app/CommandLine.h"
#include "app/CrashHandler.h"
#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/IO/IO_Window.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Runner/StartUp.h"
#include "engine/Support/Support_DLLM.h"
#include "base/ProcessExit.h"
#include "platform/Window.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The full path of the data file, made lexically: joined to the current
// folder with "." and ".." folded, links left as they are. A data file that
// is a link keeps the folder it was named in as the game folder; what game
// code may reach below that folder is still checked link by link where its
// files are opened (engine/Support/LoadSave.cpp).
std::string FullPath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    return failed ? path : full.lexically_normal().string();
}

bool CanOpen(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// One pass of the outer loop. Returns whether the loop should go on.
void RunPass() {
    g_Runner.restart = false;

    const std::string& exe = Runner_GetExePath();
    size_t cut = exe.find_last_of('/');
    std::string beside = (cut == std::string::npos ? std::string() : exe.substr(0, cut + 1)) + "data.win";
    if (CanOpen(beside)) g_Runner.gameFilePath = beside;

    if (!CommandLine_Parse(g_Runner.commandLine.c_str(), g_Runner.gameFilePath)) {
        Process_SetExitCode(1);
        return;
    }
    Console_SetOutputFile(g_CommandLine.outputFile ? g_CommandLine.outputPath.c_str() : nullptr);
    Console_SetDebugOutputFile(g_CommandLine.debugOutputFile ? g_CommandLine.debugOutputPath.c_str()
                                                             : nullptr);
    if (!g_CommandLine.exitGamePath.empty()) g_Runner.exitGamePath = g_CommandLine.exitGamePath;
    if (g_CommandLine.headless) CrashHandler_Install();
    if (!g_Runner.gameFilePath.empty()) g_Runner.gameFilePath = FullPath(g_Runner.gameFilePath);

    if (!Runner_PreInit()) return;
    HostWindow_Startup();
    if (Runner_StartUp()) HostWindow_SetFocus(g_Runner.mainWindow);

    while (g_Runner.running) {
        Runner_Frame();
        Runner_PumpMessages();
    }
    HostWindow_QuitSignalTaken();

    Runner_EndSession();
    Runner_EndInputAndSound();
    Runner_PostQuit();
    Runner_Shutdown();
    HostWindow_Shutdown();
    Runner_PrepareRestart();
    Runner_ResetGlobals();
}

// Splits "a@b@c" into its parts; false when the path they make would not
// stay inside the folder: an empty first part (the path would start at the
// root) or a ".." that climbs above the folder. Empty and "." parts further
// on stand for the folder they are in, as doubled separators do.
bool SplitAtName(const std::string& name, std::vector<std::string>& parts) {
    parts.clear();
    int depth = 0;
    size_t start = 0;
    for (;;) {
        size_t at = name.find('@', start);
        parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        const std::string& part = parts.back();
        if (part.empty() && parts.size() == 1) return false;
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (at == std::string::npos) return true;
        start = at + 1;
    }
}

// Moves a file, but never over an existing one: the file already there is
// somebody's data.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != ENOSYS && errno != EINVAL) return false;
    // File systems without the no-replace rename: a hard link fails on an
    // existing target just the same.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

} // namespace

int Runner_Main(int argc, char** argv) {
    HostWindow_CatchQuitSignals();
    Process_SetExitCode(0);
    Runner_MarkMainThread();
    g_Runner.commandLine = CommandLine_FromArgv(argc, argv);
    if (argc > 0 && argv[0]) {
        // Before the first pass, so a program started by a relative path
        // still finds itself after the working folder is used.
        Runner_GetExePath();
    }
    Runner_MoveAtFiles(".");
    g_Runner.restart = true;
    while (g_Runner.restart) {
        RunPass();
        g_Runner.restarted = false;
    }
    // The external functions defined by every pass, and their libraries.
    DLL_Reset();
    return Process_ExitCode();
}

int Runner_MoveAtFiles(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return 0;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir))
        names.emplace_back(e->d_name);
    closedir(dir);

    int moved = 0;
    const std::string base = std::string(folder) + "/";
    std::vector<std::string> parts;
    for (const std::string& name : names) {
        if (name.find('@') == std::string::npos) continue;
        struct stat st {};
        if (lstat((base + name).c_str(), &st) != 0) continue;
        // Everything but a folder moves, links as themselves (never
        // followed); a link that leads to a folder stays as a folder does,
        // and so do hidden names and read-only files.
        bool folder = S_ISDIR(st.st_mode);
        if (S_ISLNK(st.st_mode)) {
            struct stat target {};
            folder = stat((base + name).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        }
        if (folder || name[0] == '.' || (st.st_mode & S_IWUSR) == 0) continue;
        if (!SplitAtName(name, parts)) {
            g_DebugConsole->Output("\"%s\" is not moved: it would leave the folder.\n", ShownName(name).c_str());
            continue;
        }
        std::string target = base;
        bool ok = true;
        for (size_t i = 0; i + 1 < parts.size() && ok; ++i) {
            target += parts[i];
            struct stat ds {};
            if (lstat(target.c_str(), &ds) == 0) {
                ok = S_ISDIR(ds.st_mode);
            } else {
                ok = mkdir(target.c_str(), 0777) == 0 || errno == EEXIST;
            }
            target += "/";
        }
        target += parts.back();
        if (ok && MoveWithoutReplacing(base + name, target)) ++moved;
    }
    return moved;
}
