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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/IO/GameData_Image.h"

// Display orientations allowed by "options.ini" (kept for the display
// built-ins; locking them does nothing on this platform).
struct OrientationOptions {
    bool landscape = true;
    bool landscapeFlipped = true;
    bool portrait = true;
    bool portraitFlipped = true;
};

// The data file's bytes. The file is read straight into storage of its
// size whose bytes are not set first: zeroing megabytes only to overwrite
// them costs about half as much again as the read itself.
class GameImageBytes {
public:
    GameImageBytes() = default;
    GameImageBytes(const GameImageBytes& other) { assign(other.begin(), other.end()); }
    GameImageBytes& operator=(const GameImageBytes& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    GameImageBytes(GameImageBytes&&) noexcept = default;
    GameImageBytes& operator=(GameImageBytes&&) noexcept = default;

    const uint8_t* data() const { return m_bytes.get(); }
    uint8_t* data() { return m_bytes.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const uint8_t* begin() const { return m_bytes.get(); }
    const uint8_t* end() const { return m_bytes.get() + m_size; }
    // Room for `size` bytes, not set; what was held goes. False, holding
    // nothing, when there is not that much memory.
    bool Allocate(size_t size) {
        m_bytes.reset(size != 0 ? new (std::nothrow) uint8_t[size] : nullptr);
        m_size = m_bytes ? size : 0;
        return m_size == size;
    }
    // Keeps the first `size` bytes only.
    void Shrink(size_t size) {
        if (size < m_size) m_size = size;
    }
    bool assign(const uint8_t* first, const uint8_t* last) {
        const size_t size = static_cast<size_t>(last - first);
        if (!Allocate(size)) return false;
        if (size != 0) std::memcpy(m_bytes.get(), first, size);
        return true;
    }
    void clear() { Allocate(0); }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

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
// beside it first. The file of the game file path's name is looked for in
// the game folder, then in the save area, and the one found becomes the game
// file path. Returns false, with a message, when there is no data file to
// run (the caller then ends the pass with exit code 1).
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
// After a pass refused the data file: the message box a player who started
// the game from a launcher sees, with the text the terminal has (the file
// and what is wrong with it). Not head-less, where the terminal is all.
void GameData_ShowRefusal();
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
