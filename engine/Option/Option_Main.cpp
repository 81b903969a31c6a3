// Reading OPTN. The layout is told by the sign of the first word; each
// layout is one table-like function so the two can be compared by eye.
#include "engine/Option/Option_Main.h"

#include <cstdlib>
#include <cstring>

// The one record that both layout loaders fill. They write into it field by field, so a load that
// fails midway leaves the fields read so far in place.
GameOptions g_Options;

// Builds a default record, copies the carried options into it and assigns the whole, so a field
// added to GameOptions falls back to its default here unless it is also listed. The constant lists
// and the values taken from them are emptied the same way.
void Options_Reset() {
    GameOptions fresh;
    // These keep their values from the last pass.
    fresh.newAudio = g_Options.newAudio;
    fresh.touch0 = g_Options.touch0;
    fresh.touch1 = g_Options.touch1;
    fresh.fastCollision = g_Options.fastCollision;
    fresh.fastCollisionCompat = g_Options.fastCollisionCompat;
    fresh.creationEventOrder = g_Options.creationEventOrder;
    fresh.noSandbox = g_Options.noSandbox;
    g_Options = fresh;
}

// Base 0 lets strtoul choose the base: "0x10" gives 16, "010" gives 8 and "10" gives 10. Null is
// read as empty text, which gives 0.
uint32_t Options_ParseUnsigned(const char* text) {
    return static_cast<uint32_t>(std::strtoul(text ? text : "", nullptr, 0));
}

namespace {

// The bit number must lie in 0 to 31, as a wider shift is undefined. With flags 0x84, bits 2 and 7
// answer true and the others false.
bool Bit(uint32_t flags, int bit) {
    return ((flags >> bit) & 1u) != 0;
}

bool LoadNew(const CChunk& chunk, bool version2Runtime, uint32_t& constantsAt) {
    // The 64 bytes take in the constant count at offset 60, so the fixed reads below go without
    // checks of their own.
    if (!chunk.Has(0, 64)) return GameData_Fail(chunk, "the options (new layout) need 64 bytes");
    GameOptions& o = g_Options;
    uint32_t flags = 0;
    chunk.U32(8, flags);
    o.newLayoutFlags = flags;
    o.fullScreen = Bit(flags, 0);
    o.newAudio = Bit(flags, 2);
    o.showCursor = Bit(flags, 4);
    o.changeDisplayMode = Bit(flags, 7);
    o.fullScreenKey = Bit(flags, 9);
    o.pauseInBackground = Bit(flags, 15);
    o.showProgress = Bit(flags, 16);
    o.loadingBarTransparent = Bit(flags, 17);
    o.scaleProgress = Bit(flags, 18);
    o.writeErrors = Bit(flags, 20);
    o.abortOnErrors = Bit(flags, 21);
    o.variableErrors = Bit(flags, 22);
    o.creationEventOrder = Bit(flags, 23);
    o.touch0 = Bit(flags, 24);
    o.touch1 = Bit(flags, 25);
    // A version 2 runtime forces both fast-collision options on, whatever their bits say.
    o.fastCollision = Bit(flags, 26) || version2Runtime;
    o.fastCollisionCompat = Bit(flags, 27) || version2Runtime;
    o.noSandbox = Bit(flags, 28);
    chunk.I32(16, o.scale);
    chunk.U32(20, o.windowColour);
    chunk.I32(24, o.colourDepthCode);
    chunk.I32(28, o.resolutionCode);
    chunk.I32(32, o.frequencyCode);
    chunk.I32(36, o.verticalSync);
    chunk.I32(40, o.processPriority);
    uint32_t image = 0;
    chunk.U32(52, image);
    if (!chunk.image.Text(image, o.loadingBarImage))
        return GameData_Fail(chunk, "the loading-bar image offset %u lies outside the file", image);
    int32_t alpha = 0;
    chunk.I32(56, alpha);
    o.loadingBarAlpha = alpha != 0 ? 1 : 0;
    constantsAt = 60;
    return true;
}

bool LoadOld(const CChunk& chunk, int32_t formatVersion, uint32_t& constantsAt) {
    if (!chunk.Has(0, 144)) return GameData_Fail(chunk, "the options (old layout) need 144 bytes");
    GameOptions& o = g_Options;
    // Relies on the 144-byte check above: each offset passed in must be at most 140.
    auto word = [&](uint32_t at) {
        int32_t v = 0;
        chunk.I32(at, v);
        return v;
    };
    o.fullScreen = word(0) != 0;
    o.newAudio = word(8) != 0;
    o.showCursor = word(16) != 0;
    o.scale = word(20);
    o.windowColour = static_cast<uint32_t>(word(32));
    o.changeDisplayMode = word(36) != 0;
    o.colourDepthCode = word(40);
    o.resolutionCode = word(44);
    o.frequencyCode = word(48);
    o.verticalSync = word(56);
    o.fullScreenKey = word(60) != 0;
    o.processPriority = word(84);
    o.pauseInBackground = word(88) != 0;
    o.showProgress = word(92) != 0;
    uint32_t image = static_cast<uint32_t>(word(104));
    if (!chunk.image.Text(image, o.loadingBarImage))
        return GameData_Fail(chunk, "the loading-bar image offset %u lies outside the file", image);
    o.loadingBarTransparent = word(108) != 0;
    o.loadingBarAlpha = word(112) != 0 ? 1 : 0;
    o.scaleProgress = word(116) != 0;
    o.writeErrors = word(124) != 0;
    o.abortOnErrors = word(128) != 0;
    o.variableErrors = word(132) != 0;
    // Below format 5 the word is not consulted and the option keeps the value it had, which
    // Options_Reset carries over.
    if (formatVersion >= 5) o.creationEventOrder = word(136) != 0;
    // Touch has no word in this layout, so a value carried over by the reset must be cleared by
    // hand.
    o.touch0 = false;
    o.touch1 = false;
    constantsAt = 140;
    return true;
}

bool LoadConstants(const CChunk& chunk, uint32_t at) {
    uint32_t count = 0;
    chunk.U32(at, count);
    // The count is widened to 64 bits before the multiplication so that a huge one cannot wrap
    // past the check. Two constants with the count at 60 need 16 bytes from 64: names at 64 and
    // 72, values at 68 and 76.
    if (!chunk.Has(at + 4, static_cast<uint64_t>(count) * 8))
        return GameData_Fail(chunk, "%u option constants run past the chunk", count);
    GameOptions& o = g_Options;
    // All pairs are resolved before the record is touched, so a bad text offset leaves the earlier
    // constants as they were.
    std::vector<std::pair<const char*, const char*>> pairs;
    pairs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameAt = 0, valueAt = 0;
        chunk.U32(at + 4 + 8 * static_cast<uint64_t>(i), nameAt);
        chunk.U32(at + 8 + 8 * static_cast<uint64_t>(i), valueAt);
        const char* name = nullptr;
        const char* value = nullptr;
        if (!chunk.image.Text(nameAt, name) || !chunk.image.Text(valueAt, value))
            return GameData_Fail(chunk, "option constant %u names text outside the file", i);
        pairs.emplace_back(name ? name : "", value ? value : "");
    }
    o.constantNames.clear();
    o.constantValues.clear();
    // A repeated runner constant overwrites the earlier value, while repeated ordinary names are
    // each appended. The two lists grow together, so one index serves both.
    for (const auto& [name, value] : pairs) {
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            o.hasSleepMargin = true;
            o.sleepMargin = std::atoi(value);
        } else if (std::strcmp(name, "@@DrawColour") == 0) {
            o.hasDrawColour = true;
            o.drawColour = Options_ParseUnsigned(value);
        } else {
            // The version numbers are picked out but also stay among the kept constants, unlike
            // the two names above.
            if (std::strcmp(name, "VersionMajor") == 0) o.versionMajor = std::atoi(value);
            if (std::strcmp(name, "VersionMinor") == 0) o.versionMinor = std::atoi(value);
            o.constantNames.emplace_back(name);
            o.constantValues.emplace_back(value);
        }
    }
    return true;
}

} // namespace

void Options_ResetStartDisplayMode() {
    const GameOptions defaults;
    g_Options.changeDisplayMode = defaults.changeDisplayMode;
    g_Options.colourDepthCode = defaults.colourDepthCode;
    g_Options.resolutionCode = defaults.resolutionCode;
    g_Options.frequencyCode = defaults.frequencyCode;
}

// Reads the same offsets as LoadNew and LoadOld, so a layout change has to be made here too. The
// size checks end at the last field needed (32 + 4 = 36, 48 + 4 = 52) and come before the first
// write, and no load error is set.
void Options_ReadStartDisplayMode(const CChunk& chunk) {
    GameOptions& o = g_Options;
    int32_t first = 0;
    uint32_t version = 0, flags = 0;
    if (!chunk.I32(0, first)) return;
    if (first < 0) {
        if (!chunk.U32(4, version) || version != 2 || !chunk.Has(0, 36)) return;
        chunk.U32(8, flags);
        o.changeDisplayMode = Bit(flags, 7);
        chunk.I32(24, o.colourDepthCode);
        chunk.I32(28, o.resolutionCode);
        chunk.I32(32, o.frequencyCode);
    } else {
        if (!chunk.Has(0, 52)) return;
        int32_t change = 0;
        chunk.I32(36, change);
        o.changeDisplayMode = change != 0;
        chunk.I32(40, o.colourDepthCode);
        chunk.I32(44, o.resolutionCode);
        chunk.I32(48, o.frequencyCode);
    }
}

bool Options_LoadChunk(const CChunk& chunk, int32_t formatVersion, bool version2Runtime, bool inAWindow) {
    int32_t first = 0;
    if (!chunk.I32(0, first)) return GameData_Fail(chunk, "the options chunk is shorter than one word");
    uint32_t constantsAt = 0;
    if (first < 0) {
        uint32_t version = 0;
        if (!chunk.U32(4, version)) return GameData_Fail(chunk, "the options chunk ends in its header");
        if (version != 2) return false;
        if (!LoadNew(chunk, version2Runtime, constantsAt)) return false;
    } else if (!LoadOld(chunk, formatVersion, constantsAt)) {
        return false;
    }
    // Has to follow the loaders, since both of them write fullScreen.
    if (inAWindow) g_Options.fullScreen = false;
    return LoadConstants(chunk, constantsAt);
}
