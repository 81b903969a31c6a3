// Process entry of the runner: the "@" file moves, then the restartable
// outer loop, one pass per game (parse, pre-initialise, start, run frames,
// end, shut down, prepare a restart), and the process-wide helpers.
//
// The "@" moves only ever move a file to a place inside the current folder:
// every part between "@" signs must be a plain name.
#include "Win32/WinMain.h"

#include "Files/IO/IO_Window.h"
#include "Files/Code/Code_Error.h"
#include "Files/Runner/Frame.h"
#include "Files/Base/Console.h"
#include "Files/Runner/StartUp.h"
#include "Host/Window.h"
#include "Platform/ProcessExit.h"
#include "Win32/CommandLine.h"
#include "Win32/CrashHandler.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs one or more games in a single process, each as a pass that parses a command line, starts
// the game, runs its frames and shuts it down. g_Runner carries the state from pass to pass:
// Runner_RequestChainedGame records which game comes next, Runner_PrepareRestart turns that into a
// new command line, and the next RunPass parses it as if the user had typed it. The executable
// path, game folder and save prefix are worked out on first use and then cached, so the last two
// must be cleared when the values they come from change.
RunnerProcessState g_Runner;

namespace {

std::thread::id g_MainThread;
// Until Runner_Main records the thread, Runner_IsMainThread answers true for every caller.
bool g_MainThreadKnown = false;
std::string g_ExePath;
std::string g_GameFolder;
bool g_GameFolderCached = false;
std::string g_SavePrefix;

std::string FullPath(const std::string& path) {
    std::vector<char> buf(PATH_MAX + 1);
    // realpath resolves links but fails for a path that does not exist. The fallbacks then keep an
    // absolute path as it is, or join a relative one to the working folder without checking it.
    if (realpath(path.c_str(), buf.data())) return buf.data();
    if (!path.empty() && path[0] == '/') return path;
    if (getcwd(buf.data(), buf.size())) return std::string(buf.data()) + "/" + path;
    return path;
}

bool CanOpen(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// One pass of the outer loop. Returns whether the loop should go on.
void RunPass() {
    // Cleared first, so a pass that returns early ends the outer loop unless something sets the
    // flag again during the pass.
    g_Runner.restart = false;

    const std::string& exe = Runner_GetExePath();
    size_t cut = exe.find_last_of('/');
    std::string beside = (cut == std::string::npos ? std::string() : exe.substr(0, cut + 1)) + "data.win";
    // Must come before the parse: "-game" can still replace this path, while "-debug" is ignored
    // once a path is set. For "/opt/run/runner" the file tried is "/opt/run/data.win".
    if (CanOpen(beside)) g_Runner.gameFilePath = beside;

    if (!CommandLine_Parse(g_Runner.commandLine.c_str(), g_Runner.gameFilePath)) {
        Process_SetExitCode(1);
        return;
    }
    Console_SetOutputFile(g_CommandLine.outputFile ? g_CommandLine.outputPath.c_str() : nullptr);
    Console_SetDebugOutputFile(g_CommandLine.debugOutputFile ? g_CommandLine.debugOutputPath.c_str()
                                                             : nullptr);
    // Copied only when given, so a line without "-exit" leaves the return path in g_Runner alone.
    if (!g_CommandLine.exitGamePath.empty()) g_Runner.exitGamePath = g_CommandLine.exitGamePath;
    if (g_CommandLine.headless) CrashHandler_Install();
    if (!g_Runner.gameFilePath.empty()) g_Runner.gameFilePath = FullPath(g_Runner.gameFilePath);

    if (!Runner_PreInit()) return;
    HostWindow_Startup();
    if (Runner_StartUp()) HostWindow_SetFocus(g_Runner.mainWindow);

    while (g_Runner.running) {
        // The pump runs after the frame, so a quit message lets the current frame finish before
        // the loop ends.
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

bool IsPlainPart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    // Read as unsigned, so bytes from 0x80 up, as in UTF-8 names, pass instead of counting as
    // negative control characters.
    for (unsigned char c : part) {
        if (c < 0x20 || c == '/' || c == '\\') return false;
    }
    return true;
}

// Splits "a@b@c" into its parts; false when any part is not a plain name.
bool SplitAtName(const std::string& name, std::vector<std::string>& parts) {
    parts.clear();
    size_t start = 0;
    for (;;) {
        size_t at = name.find('@', start);
        parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (!IsPlainPart(parts.back())) return false;
        if (at == std::string::npos) return true;
        start = at + 1;
    }
}

// Moves a file, but never over an existing one: the file already there is
// somebody's data.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, an existing target among them, are final. Only these two lead to the hard-link
    // attempt.
    if (errno != ENOSYS && errno != EINVAL) return false;
    // File systems without the no-replace rename: a hard link fails on an
    // existing target just the same.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    // The old name goes only after the new one exists, so the data has a name at every moment.
    unlink(from.c_str());
    return true;
}

} // namespace

int Runner_Main(int argc, char** argv) {
    HostWindow_CatchQuitSignals();
    Process_SetExitCode(0);
    g_MainThread = std::this_thread::get_id();
    g_MainThreadKnown = true;
    g_Runner.commandLine = CommandLine_FromArgv(argc, argv);
    if (argc > 0 && argv[0]) {
        // Before the first pass, so a program started by a relative path
        // still finds itself after the working folder is used.
        Runner_GetExePath();
    }
    // Done once, before the first pass, so the first game already finds its files in their
    // folders.
    Runner_MoveAtFiles(".");
    g_Runner.restart = true;
    while (g_Runner.restart) {
        RunPass();
        g_Runner.restarted = false;
    }
    return Process_ExitCode();
}

bool Runner_IsMainThread() {
    return !g_MainThreadKnown || std::this_thread::get_id() == g_MainThread;
}

void Runner_PumpMessages() {
    if (!Runner_IsMainThread()) return;
    HostMessage msg;
    while (HostWindow_PeekMessage(msg)) {
        if (msg.message == WM_QUIT) {
            // Ends the frame loop in RunPass; messages still queued behind the quit are not
            // dispatched here.
            g_Runner.running = false;
            g_Runner.quitReceived = true;
            return;
        }
        HostWindow_DispatchMessage(msg);
    }
}

void Runner_PostQuit() {
    HostWindow_PostQuitMessage(0);
}

const std::string& Runner_GetExePath() {
    if (g_ExePath.empty()) {
        std::vector<char> buf(PATH_MAX + 1);
        // readlink writes no terminator, so the string is built from the returned count. On
        // failure the cache stays empty and the next call tries again.
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
        if (n > 0) g_ExePath.assign(buf.data(), static_cast<size_t>(n));
    }
    return g_ExePath;
}

const std::string& Runner_GetGameFolder() {
    if (!g_GameFolderCached) {
        const std::string& path = g_Runner.gameFilePath;
        size_t sep = path.find_last_of('/');
        // A backslash counts only when the path has no "/". "/games/a/data.win" gives "/games/a/",
        // and "data.win" gives "./".
        if (sep == std::string::npos) sep = path.find_last_of('\\');
        // Folders handed to game code end in '/'; a path with no folder part
        // means the working folder, never the root.
        g_GameFolder = sep == std::string::npos ? std::string("./") : path.substr(0, sep) + "/";
        g_GameFolderCached = true;
    }
    return g_GameFolder;
}

// Needed after gameFilePath changes, or Runner_GetGameFolder keeps answering with the earlier
// folder.
void Runner_ClearGameFolderCache() {
    g_GameFolder.clear();
    g_GameFolderCached = false;
}

bool Runner_IsSafeFolderName(const std::string& name) {
    return IsPlainPart(name);
}

bool Runner_GetEnv(const char* name, std::string& value) {
    const char* v = name ? std::getenv(name) : nullptr;
    // `value` stays untouched when the variable is unset. A variable set to nothing returns true
    // with an empty value, so callers test for that themselves.
    if (!v) return false;
    value = v;
    return true;
}

const std::string& GetSavePrePend() {
    // Only a finished prefix is cached. An empty result means no prefix could be formed, and the
    // next call works it out again.
    if (!g_SavePrefix.empty()) return g_SavePrefix;
    const std::string& name =
        g_Runner.savePrefixOverride.empty() ? g_Runner.projectName : g_Runner.savePrefixOverride;
    if (name.empty()) return g_SavePrefix;
    // The name becomes a folder below the data folder, so ".." or a separator would put saves
    // somewhere else.
    if (!Runner_IsSafeFolderName(name)) {
        g_DebugConsole->Output("Save folder name \"%s\" is refused: it must be a plain folder name.\n",
                               name.c_str());
        return g_SavePrefix;
    }
    std::string base;
    // A relative XDG_DATA_HOME is passed over and HOME is tried instead.
    if (Runner_GetEnv("XDG_DATA_HOME", base) && !base.empty() && base[0] == '/') {
        // XDG_DATA_HOME is used as it stands.
    } else if (Runner_GetEnv("HOME", base) && !base.empty()) {
        base += "/.local/share";
    } else {
        return g_SavePrefix;
    }
    // Avoids a doubled separator: "/data/" and "Game" give "/data/Game/".
    if (base.back() == '/') base.pop_back();
    g_SavePrefix = base + "/" + name + "/";
    g_StartupConsole->Output("SavePrePend = %s\n", g_SavePrefix.c_str());
    return g_SavePrefix;
}

void Runner_ResetSavePrePend() {
    g_SavePrefix.clear();
}

int Runner_MoveAtFiles(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return 0;
    std::vector<std::string> names;
    // All names are collected before anything moves, so the moves cannot disturb the listing.
    while (dirent* e = readdir(dir))
        names.emplace_back(e->d_name);
    closedir(dir);

    int moved = 0;
    const std::string base = std::string(folder) + "/";
    std::vector<std::string> parts;
    for (const std::string& name : names) {
        if (name.find('@') == std::string::npos) continue;
        struct stat st {};
        // Only plain files move: no folders, links or hidden names.
        // Read-only and hidden files stay too, as they always have.
        if (lstat((base + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || name[0] == '.' ||
            (st.st_mode & S_IWUSR) == 0) {
            continue;
        }
        if (!SplitAtName(name, parts)) {
            g_DebugConsole->Output("\"%s\" is not moved: its parts must be plain names.\n", name.c_str());
            continue;
        }
        std::string target = base;
        bool ok = true;
        for (size_t i = 0; i + 1 < parts.size() && ok; ++i) {
            target += parts[i];
            struct stat ds {};
            // lstat does not follow links, so a link standing where a folder is needed stops the
            // move instead of leading it elsewhere.
            if (lstat(target.c_str(), &ds) == 0) {
                ok = S_ISDIR(ds.st_mode);
            } else {
                // EEXIST is accepted because another process may create the folder between the
                // check and this call.
                ok = mkdir(target.c_str(), 0777) == 0 || errno == EEXIST;
            }
            target += "/";
        }
        target += parts.back();
        if (ok && MoveWithoutReplacing(base + name, target)) ++moved;
    }
    return moved;
}

bool Runner_IsRestartedGame() {
    return !g_Runner.restarted;
}

void Runner_AfterRoomCreationCode() {
    // With "-headless" the run ends here, with the exit code recorded so far.
    if (g_CommandLine.headless) Process_Exit(Process_ExitCode());
}

void Runner_RequestChainedGame(const char* nextGamePath, const char* saveFolderName) {
    // Only records the request; Runner_PrepareRestart acts on it once the pass has ended. A null
    // or empty path leaves no next game, so the current one, stored as the exit game below, is
    // started again.
    g_Runner.nextGamePath = nextGamePath ? nextGamePath : "";
    g_Runner.exitGamePath = g_Runner.gameFilePath;
    g_Runner.saveFolderName = saveFolderName ? saveFolderName : "";
    g_Runner.savePrefixOverride = g_Runner.saveFolderName;
    g_DebugConsole->Output("Launching game from kkg_player_run..\n");
}

void Runner_PrepareRestart() {
    if (!g_Runner.nextGamePath.empty()) {
        // The quotes keep a path with blanks as one token. If a.win asks for b.win, the line is
        // -game "b.win" -exit "a.win" with full or given paths; when b.win ends without a request
        // of its own, the branch below starts a.win again.
        std::string line = "-game \"" + g_Runner.nextGamePath + "\"";
        if (!g_Runner.exitGamePath.empty()) line += " -exit \"" + g_Runner.exitGamePath + "\"";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        g_Runner.commandLine = line;
        g_Runner.chainedGame = true;
        g_Runner.restart = true;
        // Cleared so the request is served once. The exit path comes back through "-exit" when the
        // new line is parsed.
        g_Runner.nextGamePath.clear();
        g_Runner.exitGamePath.clear();
        g_SavePrefix.clear();
        if (Runner_IsSafeFolderName(g_Runner.saveFolderName)) {
            g_Runner.savePrefixOverride = g_Runner.saveFolderName;
        } else {
            // Without an override, GetSavePrePend falls back to the project name.
            g_Runner.savePrefixOverride.clear();
        }
    } else if (!g_Runner.exitGamePath.empty()) {
        Error_Reset();
        g_Runner.commandLine = "-game \"" + g_Runner.exitGamePath + "\"";
        g_Runner.chainedGame = false;
        g_Runner.savePrefixOverride.clear();
        g_Runner.restart = true;
        g_Runner.exitGamePath.clear();
        // This switch outlives a parse, so a leftover value would be copied back into g_Runner by
        // the next pass and start the same game again each time it ended.
        g_CommandLine.exitGamePath.clear();
        g_SavePrefix.clear();
        g_Runner.projectName.clear();
    }
}
