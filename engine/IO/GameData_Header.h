// The header chunk (GEN8; GEN7 and GENL read the same way): the format
// version that the other readers consult, names, window size and info
// flags, id counters, feature bits, the room order and the game speed.
//
// What must stay true: the values start from their defaults on every load;
// pass 1 reads only what it needs before the window exists, pass 2 re-reads
// the fields the format says it re-reads; every field is read only when the
// chunk is long enough to hold it (a short header is a broken file).
#pragma once

#include <cstdint>
#include <string>

#include "engine/IO/GameData_Image.h"

constexpr uint32_t kInfoFlagFullScreen = 1u << 0;
constexpr uint32_t kInfoFlagSteam = 1u << 12;
constexpr uint32_t kInfoFlagRoamingSaves = 1u << 13;
constexpr uint32_t kInfoFlagObjectModel = 1u << 15;

struct GameHeader {
    bool debuggerOff = false; // byte 0 is not 0
    uint32_t firstWord = 0;   // debug_mode reads its bit 0
    int32_t formatVersion = 0;
    std::string configName;
    bool hasConfigName = false;
    std::string projectName;
    std::string displayName = "Made with Brennix: Kanvas";
    int32_t gameId = 0;
    uint8_t identifier[16] = {};
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    int32_t runtimeMajor = 0;
    int32_t runtimeMinor = 0; // format version 8 and later
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
    uint32_t infoFlags = 2;
    uint64_t featureBits = ~uint64_t{0};
    int32_t steamAppId = 0;
    double gameSpeed = 60.0;
    bool hasGameSpeed = false;
    bool headerRead = false; // pass 2 has read it
    // Load switches.
    bool version2Runtime = false;
    bool objectModel = false; // info flag bit 15
    bool newCodeFormat = false;
    int32_t compatibilityLevel = 0;
    bool steam = false;
};

extern GameHeader g_GameHeader;

void Header_Reset();
// The room order count's offset in the payload for a format version.
uint32_t Header_RoomOrderOffset(int32_t formatVersion);
// Pass 1 (inline in the first pass); false on a header too short for its
// version.
bool Header_ReadPass1(const CChunk& chunk, bool inAWindow, bool chained);
// Pass 2 (`Header_Load`).
bool Header_Load(const CChunk& chunk, bool inAWindow);
// The header's id counters: the last instance id and the last tile id the
// data file gave out. Each is kept in the header and hands the room
// system's allocator its start, so ids made at run time follow the file's.
void Header_SetLastInstanceId(int32_t id);
void Header_SetLastTileId(int32_t id);
bool Room_LoadOrder(const CChunk& chunk, int32_t formatVersion);
