// The runner's process state and its helpers: the message pump, the paths
// the runner derives from the executable and the game file, the save-area
// prefix, and the chained and "-exit" games that the next pass of the outer
// loop starts.
#include "engine/Runner/RunnerProcess.h"
#include "engine/Support/LoadSave.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Interaction.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "base/ProcessExit.h"
#include "platform/Window.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

RunnerProcessState g_Runner;

namespace {

std::thread::id g_MainThread;
bool g_MainThreadKnown = false;
std::string g_ExePath;
std::string g_GameFolder;
bool g_GameFolderCached = false;
std::string g_SavePrefix;

bool IsPlainPart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part) {
        if (c < 0x20 || c == '/' || c == '\\') return false;
    }
    return true;
}

} // namespace

void Runner_MarkMainThread() {
    g_MainThread = std::this_thread::get_id();
    g_MainThreadKnown = true;
}

bool Runner_IsMainThread() {
    return !g_MainThreadKnown || std::this_thread::get_id() == g_MainThread;
}

void Runner_PumpMessages() {
    if (!Runner_IsMainThread()) return;
    // The dialogs the game does not wait for are served with the window.
    InteractionDialogs_Poll();
    HostMessage msg;
    while (HostWindow_PeekMessage(msg)) {
        if (msg.message == WM_QUIT) {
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
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
        if (n > 0) g_ExePath.assign(buf.data(), static_cast<size_t>(n));
    }
    return g_ExePath;
}

const std::string& Runner_GetGameFolder() {
    if (!g_GameFolderCached) {
        const std::string& path = g_Runner.gameFilePath;
        size_t sep = path.find_last_of('/');
        if (sep == std::string::npos) sep = path.find_last_of('\\');
        // Folders handed to game code end in '/'; a path with no folder part
        // means the working folder, never the root.
        g_GameFolder = sep == std::string::npos ? std::string("./") : path.substr(0, sep) + "/";
        g_GameFolderCached = true;
    }
    return g_GameFolder;
}

void Runner_ClearGameFolderCache() {
    g_GameFolder.clear();
    g_GameFolderCached = false;
}

bool Runner_IsSafeFolderName(const std::string& name) {
    return IsPlainPart(name);
}

bool Runner_GetEnv(const char* name, std::string& value) {
    const char* v = name ? std::getenv(name) : nullptr;
    if (!v) return false;
    value = v;
    return true;
}

const std::string& GetSavePrePend() {
    if (!g_SavePrefix.empty()) return g_SavePrefix;
    if (!g_Runner.savePrefixOverride.empty()) {
        // The folder the launching game named, mapped into its own save
        // area: it stands as the prefix already made, so it is not told.
        g_SavePrefix = g_Runner.savePrefixOverride;
        if (g_SavePrefix.back() != '/') g_SavePrefix += '/';
        return g_SavePrefix;
    }
    const std::string& name = g_Runner.projectName;
    if (name.empty()) return g_SavePrefix;
    if (!Runner_IsSafeFolderName(name)) {
        g_DebugConsole->Output("Save folder name \"%s\" is refused: it must be a plain folder name.\n",
                               name.c_str());
        return g_SavePrefix;
    }
    std::string base;
    if (Runner_GetEnv("XDG_DATA_HOME", base) && !base.empty() && base[0] == '/') {
        // XDG_DATA_HOME is used as it stands.
    } else if (Runner_GetEnv("HOME", base) && !base.empty()) {
        base += "/.local/share";
    } else {
        return g_SavePrefix;
    }
    if (base.back() == '/') base.pop_back();
    g_SavePrefix = base + "/" + name + "/";
    g_StartupConsole->Output("SavePrePend = %s\n", g_SavePrefix.c_str());
    return g_SavePrefix;
}

void Runner_ResetSavePrePend() {
    g_SavePrefix.clear();
}

bool Runner_IsRestartedGame() {
    return !g_Runner.restarted;
}

void Runner_AfterRoomCreationCode() {
    if (g_CommandLine.headless) Process_Exit(Process_ExitCode());
}

void Runner_RequestChainedGame(const char* nextGamePath, const char* nextSaveFolder) {
    g_Runner.nextGamePath = nextGamePath ? nextGamePath : "";
    g_Runner.nextReturnPath = g_Runner.gameFilePath;
    g_Runner.nextSaveFolder = nextSaveFolder ? nextSaveFolder : "";
    g_ReleaseConsole->Output("Launching game from kkg_player_run..\n");
}

void Runner_PrepareRestart() {
    if (!g_Runner.nextGamePath.empty()) {
        std::string line = "-game \"" + g_Runner.nextGamePath + "\"";
        if (!g_Runner.nextReturnPath.empty()) {
            line += " -exit \"" + g_Runner.nextReturnPath + "\"";
            // The line that holds the way back is told to whoever started
            // the process too.
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        g_Runner.commandLine = line;
        g_Runner.chainedGame = true;
        g_Runner.restart = true;
        g_Runner.nextGamePath.clear();
        g_Runner.nextReturnPath.clear();
        g_Runner.exitGamePath.clear();
        g_SavePrefix.clear();
        g_Runner.savePrefixOverride = g_Runner.nextSaveFolder;
        g_Runner.nextSaveFolder.clear();
    } else if (!g_Runner.exitGamePath.empty()) {
        // Back to the first game, which no game launched.
        LoadSave_SetLaunchingSaveFolder("");
        Error_ClearGameEnding();
        g_Runner.commandLine = "-game \"" + g_Runner.exitGamePath + "\"";
        g_Runner.chainedGame = false;
        g_Runner.savePrefixOverride.clear();
        g_Runner.restart = true;
        g_Runner.exitGamePath.clear();
        g_CommandLine.exitGamePath.clear();
        g_SavePrefix.clear();
        g_Runner.projectName.clear();
    }
}
