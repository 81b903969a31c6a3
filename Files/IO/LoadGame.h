// Finding and reading the game data file, and the two passes over its
// chunks. For now the passes only check the container: a "FORM" (or
// "MROF") block whose size field matches the file. The data-file loader
// fills in the chunk readers here; the callers' view stays.
//
// What must stay true: the image is read whole before any pass runs, and a
// broken container is refused with a clear message, never half-read.
#pragma once

#include <cstdint>
#include <vector>

// Display orientations allowed by "options.ini" (kept for the display
// built-ins; locking them does nothing on this platform).
struct OrientationOptions {
    bool landscape = true;
    bool landscapeFlipped = true;
    bool portrait = true;
    bool portraitFlipped = true;
};

struct GameDataState {
    std::vector<uint8_t> image; // empty: no data file read
    bool containerValid = false;
    bool headerSeen = false;
    bool version2Runtime = true;
    bool debuggerOff = false;
    int windowWidth = 640;
    int windowHeight = 480;
    uint32_t infoFlags = 0;
    bool showCursor = true;
    bool interpolate = false;
    double gameSpeed = 60.0;
    bool optionsIniRead = false;
    OrientationOptions orientation;
};

extern GameDataState g_GameData;

// Finds and reads the data file, "options.ini" beside it first. Returns
// false, with a message, when there is no data file to run (the caller then
// ends the pass with exit code 1).
bool RunnerLoadGame();
// First pass: the header, then the built-in families. False when the file
// is not a chunk container.
bool GameData_ReadHeaderChunks();
// Second pass into the resource managers.
bool LoadGameData();
void GameData_Free();
