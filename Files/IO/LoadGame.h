// Finding and reading the game data file, and the two passes over its
// chunks. The first pass (before the window exists) reads the header,
// registers the built-in families once per header chunk and reads the
// code, string and variable chunks; the second pass (after graphics are up)
// empties the managers, makes the global-variables object, reads every
// chunk in file order into its reader, and resolves the compiled code's
// names.
//
// What must stay true: the image is read whole before any pass runs and
// stays in memory for the whole run (names point into it); a broken file
// (size field, a chunk past the end, an offset or count outside the file
// or past its chunk) fails the load with a clear message, never a partial
// success; an unknown tag is reported and the walk goes on, then the load
// fails; every later subsystem's chunk is handed to the one reader
// registered for its tag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Files/IO/GameData_Image.h"

// Display orientations allowed by "options.ini" (kept for the display
// built-ins; locking them does nothing on this platform).
struct OrientationOptions {
    bool landscape = true;
    bool landscapeFlipped = true;
    bool portrait = true;
    bool portraitFlipped = true;
};

// An allocator whose new elements are left unset: the data file is read
// straight into its storage, so filling megabytes with zeros first would
// only be overwritten.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The data file's bytes as read.
using GameImageBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// What start-up, the frame and the game start read of the loaded game.
struct GameDataState {
    GameImageBytes image; // empty: no data file read
    bool containerValid = false;
    bool headerSeen = false;
    bool version2Runtime = true;
    bool debuggerOff = false;
    int windowWidth = 800;
    int windowHeight = 480;
    uint32_t infoFlags = 2;
    bool showCursor = true;
    bool interpolate = false;
    double gameSpeed = 60.0;
    bool optionsIniRead = false;
    OrientationOptions orientation;
    // The debug companion file (".kkdebug") and what its chunks point at.
    std::vector<uint8_t> debugImage;
    uint32_t debugInfo = 0;    // DBGI payload + 4, 0 without
    uint32_t debugScripts = 0; // SCPT payload + 4
    uint32_t debugInstances = 0;
    uint32_t texturePageList = 0; // TPAG payload
};

extern GameDataState g_GameData;

// Finds and reads the data file, "options.ini" and the debug companion
// beside it first. Returns false, with a message, when there is no data file
// to run (the caller then ends the pass with exit code 1).
bool RunnerLoadGame();
// The open-file dialog with a filter of "description|pattern" pairs: the
// chosen path (UTF-8, whole), or false when cancelled.
bool Runner_OpenFileDialog(const char* filter, std::string& path);
// Asks for the data file ("All Files (*.*)"); the empty text when
// cancelled.
std::string Runner_AskForGameFile();
// The data file's bytes as the program embedding the runner already holds
// them (a test harness loading one file many times): RunnerLoadGame copies
// them instead of reading the file, whose path still names the game folder.
// Null (the default) reads the file. The bytes must outlive the load.
void GameData_HoldImage(const std::vector<uint8_t>* image);
// First pass. False when the file is not a well-formed chunk container or
// a chunk it reads is broken.
bool GameData_ReadHeaderChunks();
// Prints "LoadGameData()" and runs the second pass.
bool LoadGameData();
bool GameData_ProcessChunks();
void GameData_Free();
// Empties every manager the second pass fills, as that pass does first (a
// caller timing loads gives back the previous load's resources apart).
void GameData_EmptyManagers();
bool DebugInfo_ReadChunks(const uint8_t* image, uint32_t size);

// A reader for a chunk whose records belong to another subsystem (sprites,
// backgrounds, fonts, texture pages, shaders, sounds, rooms, objects...).
// `reset` (may be null) empties that subsystem's manager at the start of
// every second pass. A reader answers false after GameData_Fail on broken
// data. Registering a tag again replaces its reader.
using ChunkReaderFunction = bool (*)(const CChunk& chunk);
using ChunkResetFunction = void (*)();
bool GameData_SetChunkReader(const char* tag, ChunkReaderFunction reader, ChunkResetFunction reset);
// The tags whose readers other subsystems register.
const std::vector<std::string>& GameData_PluggableTags();

// What the first pass calls at each header chunk (the built-in families by
// default); tests count the calls.
void GameData_SetBuiltinRegistration(void (*registerFamilies)());
