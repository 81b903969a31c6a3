// The runner's process state: what outlives one game of the restartable
// outer loop (the command line text, the game file path, the loop's
// switches, the main window) and the small process-wide helpers that read
// it (executable path, game folder, save-area prefix, message pump, the
// chained and "-exit" games). The program's entry (app/WinMain.cpp) fills
// it at start-up and runs the loop; the engine only reads and updates it.
//
// What must stay true:
//  - the message pump does nothing on any thread but the main thread;
//  - after the command line is parsed the game file path is either empty
//    (no data file known) or a full path;
//  - the exit code lives with the process-exit seam (Process_ExitCode);
//  - a chained game or an "-exit" game replaces the command line with
//    exactly "-game \"<path>\"" (and " -exit \"<path>\"" when one is set).
#pragma once

#include <cstdint>
#include <string>

struct HostWindow;

struct RunnerProcessState {
    std::string commandLine;
    std::string gameFilePath; // empty: no data file known
    bool running = false;
    bool quitReceived = false;
    bool restart = true;
    bool restarted = true; // cleared at the end of every pass
    bool chainedGame = false;
    std::string nextGamePath; // set by kkg_player_run
    // The game "-exit" named: where this chained game returns when it ends.
    std::string exitGamePath;
    // kkg_player_run's game to return to once the next game ends: the
    // game that asked for the launch, kept apart from "-exit" so that a
    // launch that never starts does not turn this game's quit into a
    // restart.
    std::string nextReturnPath;
    // kkg_player_run's save folder for the next game, a folder path inside
    // this game's save folder (empty: the next game keeps its own); it
    // becomes the save-area prefix of the restarted runner.
    std::string nextSaveFolder;
    std::string savePrefixOverride;
    std::string projectName;        // from the data file header
    bool useRoamingAppData = false; // header info flag bit 13
    HostWindow* mainWindow = nullptr;
    bool windowDestroyed = false;
};

extern RunnerProcessState g_Runner;

// The entry calls this first: the thread it runs on is the main thread.
void Runner_MarkMainThread();

void Runner_PumpMessages();
void Runner_PostQuit();
bool Runner_IsMainThread();

const std::string& Runner_GetExePath();
// The text of the game file path before its last '/' (or, with none, its
// last '\\'), followed by '/'; "./" when it has no separator.
const std::string& Runner_GetGameFolder();
void Runner_ClearGameFolderCache();
const std::string& GetSavePrePend();
void Runner_ResetSavePrePend();
// Whether a project name may name the save folder: not empty, no separator,
// no "." or ".." and no control characters.
bool Runner_IsSafeFolderName(const std::string& name);
// The value of an environment variable; false when unset.
bool Runner_GetEnv(const char* name, std::string& value);

// After the subsystems are shut down: sets up a chained game or the "-exit"
// game for the next pass, or nothing.
void Runner_PrepareRestart();

// `kkg_player_restarted`: false in the first game of the process, true in
// every game the outer loop started after it.
bool Runner_IsRestartedGame();

// Room start calls this once the creation code of a newly started room has
// run: a head-less run ends there, with the current exit code.
void Runner_AfterRoomCreationCode();

// `kkg_player_run`: queues the next game for the end of this frame, with
// the folder it saves into (a path its caller has mapped into the save
// area; empty for the next game's own) and this game, which the next one
// returns to when it ends.
void Runner_RequestChainedGame(const char* nextGamePath, const char* nextSaveFolder);
