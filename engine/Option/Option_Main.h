// The runner options of the game (OPTN chunk) and its option constants.
// Two layouts exist: the old one is one word per option, the new one a
// flag word with the options as bits; both fill the same record.
//
// What must stay true: Options_Reset gives the defaults before every
// second pass, except the options that keep their values across passes
// (new audio, touch, fast collision, creation order, no sandbox); the two
// constants the runner takes for itself never appear among the kept ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/IO/GameData_Image.h"

struct GameOptions {
    bool fullScreen = false;
    bool newAudio = false;
    bool showCursor = true;
    bool changeDisplayMode = false;
    bool fullScreenKey = true;
    bool pauseInBackground = false;
    bool showProgress = true;
    bool loadingBarTransparent = false;
    bool scaleProgress = true;
    bool writeErrors = false;
    bool abortOnErrors = false;
    bool variableErrors = false;
    bool displayErrors = true;
    bool creationEventOrder = false;
    bool touch0 = false;
    bool touch1 = false;
    bool fastCollision = false;
    bool fastCollisionCompat = false;
    bool noSandbox = false;
    uint32_t newLayoutFlags = 0; // the flag word as read (new layout)
    int32_t scale = 100;
    uint32_t windowColour = 0xFFFFFF;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    int32_t verticalSync = 0;
    int32_t processPriority = 0;
    const char* loadingBarImage = nullptr; // points into the data image
    int32_t loadingBarAlpha = 255;
    // Taken from the constants.
    bool hasSleepMargin = false;
    int32_t sleepMargin = 0;
    bool hasDrawColour = false;
    uint32_t drawColour = 0;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    std::vector<std::string> constantNames;
    std::vector<std::string> constantValues;
};

extern GameOptions g_Options;

void Options_Reset();
// False when the new layout carries a version other than 2 (nothing is read)
// or the chunk is broken (the load's error is set).
bool Options_LoadChunk(const CChunk& chunk, int32_t formatVersion, bool version2Runtime, bool inAWindow);
// The first pass's look at the chunk: only whether the game asks for a
// display mode at start and which (the graphics start, which changes it,
// comes before the second pass reads the options); a chunk that is short
// or of another version changes nothing. The reset gives the defaults
// before the first pass.
void Options_ResetStartDisplayMode();
void Options_ReadStartDisplayMode(const CChunk& chunk);
// The "@@DrawColour" form: unsigned, base from the prefix (0x hex, 0 octal).
uint32_t Options_ParseUnsigned(const char* text);
