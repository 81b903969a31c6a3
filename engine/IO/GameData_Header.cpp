// The header chunk. The layout grew with the format version; the offset
// of the room order is the one place where every version differs, so it
// comes from one table.
#include "engine/IO/GameData_Header.h"

#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Main.h"

#include <cstring>

GameHeader g_GameHeader;

namespace {

bool ReadText(const CChunk& chunk, uint32_t at, std::string& out, bool* present) {
    uint32_t offset = 0;
    if (!chunk.U32(at, offset)) return GameData_Fail(chunk, "the header ends before offset %u", at);
    const char* text = nullptr;
    if (!chunk.image.Text(offset, text))
        return GameData_Fail(chunk, "a header text at file offset %u lies outside the file", offset);
    if (present) *present = text != nullptr;
    if (text) out = text;
    return true;
}

bool Need(const CChunk& chunk, uint32_t end) {
    if (chunk.Has(0, end)) return true;
    return GameData_Fail(chunk, "the header is %u bytes long, its format needs %u", chunk.length, end);
}

} // namespace

void Header_Reset() {
    g_GameHeader = GameHeader();
}

uint32_t Header_RoomOrderOffset(int32_t formatVersion) {
    if (formatVersion <= 7) return 36;
    if (formatVersion <= 9) return 100;
    if (formatVersion == 10) return 104;
    if (formatVersion == 11) return 112;
    if (formatVersion == 12) return 120;
    if (formatVersion == 13) return 124;
    return 128;
}

bool Header_ReadPass1(const CChunk& chunk, bool inAWindow, bool chained) {
    GameHeader& h = g_GameHeader;
    if (!Need(chunk, 40)) return false;
    const uint8_t* p = chunk.Payload();
    h.debuggerOff = p[0] != 0;
    chunk.U32(0, h.firstWord);
    h.formatVersion = p[1];
    if (!ReadText(chunk, 8, h.configName, &h.hasConfigName)) return false;
    chunk.I32(20, h.gameId);
    // Files up to version 7 keep their room order where these two words sit
    // in later versions; they are still read, when the chunk holds them.
    if (chunk.Has(40, 4) && !ReadText(chunk, 40, h.projectName, nullptr)) return false;
    chunk.I32(44, h.runtimeMajor);
    const int32_t v = h.formatVersion;
    if (v >= 8) {
        if (!Need(chunk, 72)) return false;
        chunk.I32(48, h.runtimeMinor);
        chunk.I32(60, h.windowWidth);
        chunk.I32(64, h.windowHeight);
        chunk.U32(68, h.infoFlags);
        if (inAWindow) h.infoFlags &= ~kInfoFlagFullScreen;
    }
    // Taken from the flags just read: tested before them, bit 12 would
    // never turn the switch on.
    if ((h.infoFlags & kInfoFlagSteam) != 0 || chained) h.steam = true;
    if (v >= 10) {
        if (!Need(chunk, 104)) return false;
        uint32_t offset = 0;
        chunk.U32(100, offset);
        if (offset != 0 && !ReadText(chunk, 100, h.displayName, nullptr)) return false;
    }
    h.featureBits = ~uint64_t{0};
    if (v >= 12) {
        if (!Need(chunk, 120)) return false;
        uint32_t low = 0, high = 0;
        chunk.U32(112, low);
        chunk.U32(116, high);
        h.featureBits = static_cast<uint64_t>(low) | static_cast<uint64_t>(high) << 32;
    }
    if (v >= 13) {
        if (!Need(chunk, 124)) return false;
        chunk.I32(120, h.steamAppId);
    }
    h.objectModel = (h.infoFlags & kInfoFlagObjectModel) != 0;
    h.compatibilityLevel = 800;
    h.newCodeFormat = v >= 15;
    h.version2Runtime = h.runtimeMajor >= 2;
    return true;
}

bool Room_LoadOrder(const CChunk& chunk, int32_t formatVersion) {
    const uint32_t at = Header_RoomOrderOffset(formatVersion);
    uint32_t count = 0;
    if (!chunk.U32(at, count)) return GameData_Fail(chunk, "the header ends before its room order");
    if (!chunk.Has(at + 4, static_cast<uint64_t>(count) * 4))
        return GameData_Fail(chunk, "the room order of %u rooms runs past the header", count);
    std::vector<int32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        chunk.I32(at + 4 + 4 * static_cast<uint64_t>(i), order[i]);
    Room_SetOrder(order);
    return true;
}

void Header_SetLastInstanceId(int32_t id) {
    g_GameHeader.lastInstanceId = id;
    Instance_SetLastId(id);
}

void Header_SetLastTileId(int32_t id) {
    g_GameHeader.lastTileId = id;
    Tile_SetLastId(id);
}

bool Header_Load(const CChunk& chunk, bool inAWindow) {
    GameHeader& h = g_GameHeader;
    if (!Need(chunk, 40)) return false;
    h.formatVersion = chunk.Payload()[1];
    chunk.I32(20, h.gameId);
    std::memcpy(h.identifier, chunk.Payload() + 24, 16);
    int32_t lastInstance = 0, lastTile = 0;
    chunk.I32(12, lastInstance);
    chunk.I32(16, lastTile);
    Header_SetLastInstanceId(lastInstance);
    Header_SetLastTileId(lastTile);
    if (h.formatVersion >= 8) {
        if (!Need(chunk, 72)) return false;
        chunk.I32(60, h.windowWidth);
        chunk.I32(64, h.windowHeight);
        chunk.U32(68, h.infoFlags);
        if (inAWindow) h.infoFlags &= ~kInfoFlagFullScreen;
    }
    if (!Room_LoadOrder(chunk, h.formatVersion)) return false;
    h.headerRead = true;
    if (h.formatVersion >= 14 && h.version2Runtime) {
        uint32_t count = 0;
        const uint32_t at = Header_RoomOrderOffset(h.formatVersion);
        chunk.U32(at, count);
        const uint64_t speedAt = at + 44 + 4 * static_cast<uint64_t>(count);
        uint32_t bits = 0;
        if (!chunk.U32(speedAt, bits)) return GameData_Fail(chunk, "the header ends before its game speed");
        float speed = 0.0f;
        std::memcpy(&speed, &bits, sizeof speed);
        h.gameSpeed = static_cast<double>(speed);
        h.hasGameSpeed = true;
    }
    return true;
}
