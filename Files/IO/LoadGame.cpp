// The game data file: finding it, reading it whole, "options.ini", and the
// chunk passes. The chunk readers are not here yet: the first pass checks
// the container and registers the built-in families at the header chunk;
// the second pass only announces itself.
#include "Files/IO/LoadGame.h"

#include "Files/Base/Console.h"
#include "Files/Runner/StartUp.h"
#include "Files/Support/IniFile.h"
#include "Files/Support/Support_Runner.h"
#include "Files/IO/IO_Window.h"
#include "Win32/CommandLine.h"
#include "Win32/WinMain.h"

#include <cstdio>
#include <cstring>
#include <string>

// Brings the game data file into memory and checks its container before anything else uses it.
// RunnerLoadGame clears the shared state, applies options.ini and reads the file whole into the
// image. GameData_ReadHeaderChunks then checks the outer length, walks the chunks and registers
// the built-in families at a header chunk. LoadGameData comes last and refuses to go on unless the
// container check has passed.
GameDataState g_GameData;

namespace {

// Gathers the file in a local buffer and swaps it in at the end, so out keeps its old contents
// when opening or reading fails.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    // fread answers 0 both at the end of the file and on an error; only this test tells a complete
    // file from one cut short.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    out.swap(data);
    return true;
}

// Builds the value byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters. The bytes 10 02 00 00 in hex give 0x210, which is 528.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// "True" is 1, "False" 0, anything else its decimal value made 0 or 1;
// false when the key is absent.
bool ReadFlag(const IniFile& ini, const char* key, bool& flag) {
    // A missing key leaves flag untouched, so the orientation settings keep the value they already
    // had.
    const IniKey* k = ini.FindKey("DEFAULT", key);
    if (!k) return false;
    if (k->value == "True") {
        flag = true;
    } else if (k->value == "False") {
        flag = false;
    } else {
        int value = 0;
        ini.GetInt("DEFAULT", key, value);
        flag = value != 0;
    }
    return true;
}

void Options_ReadIniDefaults(const IniFile& ini) {
    Options_ReadIni(ini);
    OrientationOptions& o = g_GameData.orientation;
    ReadFlag(ini, "OrientLandscape", o.landscape);
    ReadFlag(ini, "OrientLandscapeFlipped", o.landscapeFlipped);
    ReadFlag(ini, "OrientPortrait", o.portrait);
    ReadFlag(ini, "OrientPortraitFlipped", o.portraitFlipped);
    bool on = false;
    // Debug and Trace can only be switched on here. A "False" in the file does not undo a setting
    // that is already on, for instance from the command line.
    if (ReadFlag(ini, "Debug", on) && on) {
        g_CommandLine.debug = true;
        g_CommandLine.debugOverlayFlags = 2;
    }
    on = false;
    if (ReadFlag(ini, "Trace", on) && on) g_CommandLine.trace = true;
}

// Looks for options.ini in the folder of the game file. The backslash is tried only when the path
// has no forward slash: "C:\games\data.win" leads to "C:\games/options.ini". A bare file name has
// no folder part, so no options are read for it.
void ReadOptionsIni(const std::string& gamePath) {
    size_t sep = gamePath.find_last_of('/');
    if (sep == std::string::npos) sep = gamePath.find_last_of('\\');
    if (sep == std::string::npos) return;
    std::string iniPath = gamePath.substr(0, sep) + "/options.ini";
    g_StartupConsole->Output("Checking if INIFile exists at %s\n", iniPath.c_str());
    if (!File_Exists(iniPath.c_str())) return;
    g_StartupConsole->Output("INIFile %s Exists, loading....\n", iniPath.c_str());
    IniFile ini(iniPath.c_str(), true);
    IO_ReadVirtualButtons(ini);
    Options_ReadIniDefaults(ini);
    g_GameData.optionsIniRead = true;
}

} // namespace

bool RunnerLoadGame() {
    GameDataState fresh;
    // Drops the image and flags of an earlier load. This has to come before options.ini is read,
    // because the orientation settings and the optionsIniRead mark are written into this same
    // state.
    g_GameData = fresh;
    std::string path = g_Runner.gameFilePath;
    g_DebugConsole->Output("RunnerLoadGame: %s\n", path.c_str());
    if (path.empty()) {
        // No open-file dialog here: with no data file the runner says so.
        std::fprintf(stderr, "No game data file: there is no \"data.win\" beside the program and no -game "
                             "argument naming one.\n");
        std::fflush(stderr);
        return false;
    }
    g_DebugConsole->Output("RunnerLoadGame() - %s\n", path.c_str());
    g_DebugConsole->Output("KKG Game launching. Game file: %s\n", path.c_str());
    // The options are applied before the image is read, so they hold even when the file then turns
    // out to be missing.
    ReadOptionsIni(path);
    g_DebugConsole->Output("Reading File %s\n", path.c_str());
    // An empty file counts as a failed load, the same as one that cannot be opened.
    if (!ReadWhole(path, g_GameData.image) || g_GameData.image.empty()) {
        g_GameData.image.clear();
        g_DebugConsole->Output("FAILED to load File %s\n", path.c_str());
        std::string text = "Unable to find game!!: " + path;
        Support_MessageBox(text.c_str());
        return false;
    }
    g_DebugConsole->Output("Loaded File %s(%d)\n", path.c_str(), static_cast<int>(g_GameData.image.size()));
    const uint8_t* img = g_GameData.image.data();
    // This only reports the tag. A file without it still answers true here and is turned down
    // later by GameData_ReadHeaderChunks.
    if (g_GameData.image.size() >= 4 &&
        (std::memcmp(img, "FORM", 4) == 0 || std::memcmp(img, "MROF", 4) == 0)) {
        g_DebugConsole->Output("IFF wad found\n");
    }
    return true;
}

bool GameData_ReadHeaderChunks() {
    const std::vector<uint8_t>& data = g_GameData.image;
    const size_t size = data.size();
    // The size test comes first, so the tag and length are read only when those 8 bytes exist. The
    // length leaves out the 8 bytes of its own header and must match exactly: a file of 1000 bytes
    // has to hold 992.
    if (size < 8 || (std::memcmp(data.data(), "FORM", 4) != 0 && std::memcmp(data.data(), "MROF", 4) != 0) ||
        static_cast<uint64_t>(ReadU32(data.data() + 4)) + 8u != size) {
        std::fprintf(stderr, "The game data file \"%s\" is not a game data container.\n",
                     g_Runner.gameFilePath.c_str());
        std::fflush(stderr);
        return false;
    }
    g_GameData.containerValid = true;
    // Chunk offsets are checked against the file in 64 bits: a length field
    // can never walk the reader past the image.
    uint64_t pos = 8;
    // A chunk header takes 8 bytes, so the walk ends when fewer remain; leftover bytes of that
    // kind are passed over without an error.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data.data() + pos;
        uint64_t length = ReadU32(chunk + 4);
        // The whole chunk must fit before its contents are looked at. In a file of 100 bytes, a
        // chunk at 8 with length 100 would end at 116 and is refused, while length 84 ends exactly
        // at 100 and passes.
        if (pos + 8 + length > size) {
            std::fprintf(stderr, "The game data file \"%s\" is broken: a chunk runs past its end.\n",
                         g_Runner.gameFilePath.c_str());
            std::fflush(stderr);
            return false;
        }
        // A header chunk of length 0 is skipped like an unknown one, so it neither sets headerSeen
        // nor registers the families.
        if (length != 0 && (std::memcmp(chunk, "GEN8", 4) == 0 || std::memcmp(chunk, "GEN7", 4) == 0 ||
                            std::memcmp(chunk, "GENL", 4) == 0)) {
            g_StartupConsole->Output("Get Header Information\n");
            g_GameData.headerSeen = true;
            Console_SetVersion2Runtime(g_GameData.version2Runtime);
            g_StartupConsole->Output("InitVSLFunctions\n");
            Runner_RegisterBuiltinFamilies();
        }
        // Steps over header and contents together: from 8, a chunk of length 20 leads to 36. Even
        // an empty chunk moves on by 8, so the walk always ends.
        pos += 8 + length;
    }
    return true;
}

bool LoadGameData() {
    g_DebugConsole->Output("LoadGameData()\n");
    if (!g_GameData.containerValid) return false;
    g_DebugConsole->Output("initialise everything!\n");
    return true;
}

void GameData_Free() {}
