// The game data file: finding it, reading it whole, "options.ini", the debug
// companion, and the two chunk passes with their table of readers.
#include "engine/IO/LoadGame.h"
#include "engine/IO/Gamepad_Class.h"

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Collision/Collision.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_DebugInfo.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Link.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Window.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Language/Language_Manager.h"
#include "engine/Option/Option_Main.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Main.h"
#include "engine/Runner/StartUp.h"
#include "engine/Runner/Timing.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/IniFile.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_Runner.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

#include <optional>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

GameDataState g_GameData;

namespace {

struct PluggedReader {
    uint32_t tag;
    ChunkReaderFunction reader;
    ChunkResetFunction reset;
};

// The tags of later subsystems, in the order their managers are emptied.
const char* const kPluggableTags[] = {"SOND", "AUDO", "AGRP", "SPRT", "BGND", "FONT",
                                      "SHDR", "OBJT", "ROOM", "TGIN", "EMBI", "TXTR"};

std::vector<PluggedReader>& Plugged() {
    static std::vector<PluggedReader> readers;
    return readers;
}

void (*g_RegisterFamilies)() = Runner_RegisterBuiltinFamilies;
CompiledCodeInfo g_CompiledInfo;
bool g_HaveCompiledInfo = false;
CDataImage g_Image;
const std::vector<uint8_t>* g_HeldImage = nullptr;

// Reads into [at, at + size) until it is full or the file ends; the bytes
// read, or -1 on an error.
ssize_t ReadFully(int fd, uint8_t* at, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, at + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// A regular file is read in one piece into storage of the size it has when
// opened: one that shrinks meanwhile gives what was there, one that grows
// gives its first bytes (the container check then judges them). Anything
// else (a pipe, a file that tells no size) is read in blocks to its end.
bool ReadWhole(const std::string& path, GameImageBytes& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    GameImageBytes data;
    bool failed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // A file too large for the memory there is fails like an unreadable one.
        const bool room = data.Allocate(static_cast<size_t>(st.st_size));
        if (!room) errno = ENOMEM;
        const ssize_t got = room ? ReadFully(fd, data.data(), data.size()) : -1;
        failed = got < 0;
        if (!failed) data.Shrink(static_cast<size_t>(got));
    } else {
        std::vector<uint8_t> blocks;
        uint8_t block[65536];
        for (ssize_t n; !failed && (n = ReadFully(fd, block, sizeof block)) != 0;) {
            failed = n < 0;
            if (!failed) blocks.insert(blocks.end(), block, block + n);
        }
        if (!failed && !data.assign(blocks.data(), blocks.data() + blocks.size())) {
            errno = ENOMEM;
            failed = true;
        }
    }
    // The reason of a failure outlives the close.
    const int why = errno;
    ::close(fd);
    errno = why;
    if (failed) return false;
    out = std::move(data);
    return true;
}

// "True" is 1, "False" 0, anything else its decimal value made 0 or 1;
// false when the key is absent.
bool ReadFlag(const IniFile& ini, const char* key, bool& flag) {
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
    // The physics library here has no hook for its failed checks, so the
    // debug switch has nothing to route to the runner's output.
    if (ReadFlag(ini, "Debug", on) && on) {
        g_CommandLine.debug = true;
        g_CommandLine.debugOverlayFlags = 2;
    }
    on = false;
    if (ReadFlag(ini, "Trace", on) && on) g_CommandLine.trace = true;
}

void ReadOptionsIni(const std::string& gamePath) {
    size_t sep = gamePath.find_last_of('/');
    if (sep == std::string::npos) sep = gamePath.find_last_of('\\');
    if (sep == std::string::npos) return;
    std::string iniPath = gamePath.substr(0, sep) + "/options.ini";
    g_DebugConsole->Output("Checking if INIFile exists at %s\n", ShownText(iniPath).c_str());
    if (!File_Exists(iniPath.c_str())) return;
    g_DebugConsole->Output("INIFile %s Exists, loading....\n", ShownText(iniPath).c_str());
    // Kept for extension_get_string. A chained game keeps the options of
    // the game that started it.
    static std::optional<IniFile> kept;
    if (!(kept.has_value() && g_Runner.chainedGame)) kept.emplace(IniFile::FromPath(iniPath.c_str()));
    const IniFile& ini = *kept;
    Extension_SetOptions(&ini);
    IO_ReadVirtualButtons(ini);
    Gamepad_ReadOptions();
    Options_ReadIniDefaults(ini);
    g_GameData.optionsIniRead = true;
}

void ReadDebugCompanion(const std::string& gamePath) {
    const size_t dot = gamePath.find_last_of('.');
    if (dot == std::string::npos) return;
    const std::string name = gamePath.substr(0, dot) + ".kkdebug";
    if (!File_Exists(name.c_str())) return;
    GameImageBytes bytes;
    if (!ReadWhole(name, bytes)) return;
    g_GameData.debugImage.assign(bytes.begin(), bytes.end());
    DebugInfo_ReadChunks(g_GameData.debugImage.data(), static_cast<uint32_t>(g_GameData.debugImage.size()));
}

// The runner's own message for a game file it did not find, in its 1,024
// bytes.
std::string NotFoundText(const std::string& path) {
    std::string text = "Unable to find game!!: " + ShownText(path);
    if (text.size() > 1023) {
        // Cut as the message's buffer cuts it, but not inside a character.
        size_t cut = 1023;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

// Why a game file could not be used, in the player's terms. A file that is
// not there gets the runner's own message; one that is there but cannot be
// used says why instead, as that message would call a file missing that was
// found.
std::string UnusableGameText(const std::string& path, int why) {
    const std::string shown = ShownText(path);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return NotFoundText(path);
        return "Unable to read the game data file " + shown + ": " + std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) return "The game data file " + shown + " is a folder, not a file.";
    if (!S_ISREG(st.st_mode)) return "The game data file " + shown + " is not a plain file.";
    if (st.st_size == 0) return "The game data file " + shown + " is empty.";
    // `why` is the error of the read that failed.
    return "Unable to read the game data file " + shown + ": " +
           (why != 0 ? std::strerror(why) : "the file could not be read whole") + ".";
}

// Where the data file of a name is read from: the game folder's file of
// that name, else the save area's; empty when neither place has it. The
// game folder is the named file's own folder, so its file is the name
// itself. A game the player named (on the command line, beside the program
// or in the file dialog) is his own choice and is read as he named it, a
// link that leads elsewhere too. A chained game was named by the game that
// started it, so it is looked for as every name of game code is: a name
// that leaves the game folder or the save area, by a link among them, is
// refused, never followed.
std::string LocateGameFile(const std::string& named) {
    const bool inGameFolder = g_Runner.chainedGame ? LoadSave_BundleFileExists(named.c_str())
                                                   : LoadSave_FileExistsUTF8(named.c_str());
    if (inGameFolder) return named;
    // A save area is known once a game has named it: a chained game's is
    // the folder its launch gave it. Without one there is nowhere else.
    if (GetSavePrePend().empty()) return std::string();
    std::string saved;
    LoadSave_SavePath(saved, named.c_str());
    return LoadSave_FileExistsUTF8(saved.c_str()) ? saved : std::string();
}

// The data file's path becomes the game file path, and the game folder and
// the directory built-ins follow it. working_directory is made afresh for
// the path the load settles on, not kept from the name as given: a file
// found in the save area holds its game there, where the name's own folder
// does not.
void SetGameFile(const std::string& path) {
    g_Runner.gameFilePath = path;
    Runner_ClearGameFolderCache();
    BuiltinVar_ResetProgramDirectory();
    BuiltinVar_ProgramDirectory(path.c_str());
}

// Every room the order names must exist: the order's entries index the
// running-room table, so an entry past the rooms would size that table.
bool CheckRoomOrder() {
    const std::vector<int32_t>& order = Room_Order();
    const int32_t rooms = Rooms_Count();
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] < 0 || order[i] >= rooms)
            return GameData_FailFile("entry %zu of the room order names room %d, but the file holds %d rooms", i,
                                     order[i], rooms);
    }
    return true;
}

void SetImage() {
    g_Image.data = g_GameData.image.data();
    g_Image.size = static_cast<uint32_t>(g_GameData.image.size());
}

bool IsHeaderTag(uint32_t tag) {
    return tag == ChunkTag("GEN8") || tag == ChunkTag("GEN7") || tag == ChunkTag("GENL");
}

// The container check both passes share. The first word is not looked at
// ("FORM", or "MROF", names the container, but a file whose size field and
// chunks hold is read whatever it says); a file larger than 4 GiB, a size
// field that does not match, or a chunk that runs past the end is broken.
// A file whose size field does not match loads nothing, so it is refused
// with its reason, not started as an empty game.
bool CheckContainer() {
    const GameImageBytes& data = g_GameData.image;
    const char* path = g_Runner.gameFilePath.c_str();
    const bool formMagic = data.size() >= 4 && (std::memcmp(data.data(), "FORM", 4) == 0 ||
                                                std::memcmp(data.data(), "MROF", 4) == 0);
    if (data.size() < 8) return GameData_FailFile("\"%s\" is not a game data file (no FORM container)", path);
    if (data.size() > 0xFFFFFFFFu) return GameData_FailFile("\"%s\" is larger than 4 GiB", path);
    const uint64_t formSize = ReadLE32(data.data() + 4);
    if (formSize + 8 != data.size() && !formMagic)
        return GameData_FailFile("\"%s\" is not a game data file (no FORM container)", path);
    if (formSize + 8 != data.size())
        return GameData_FailFile("\"%s\": the container's size field says %llu bytes, the file holds %llu",
                                 path, static_cast<unsigned long long>(formSize),
                                 static_cast<unsigned long long>(data.size() - 8));
    for (uint64_t pos = 8; pos < data.size();) {
        if (pos + 8 > data.size())
            return GameData_FailFile("\"%s\": a chunk header at offset %llu is cut short", path,
                                     static_cast<unsigned long long>(pos));
        const uint64_t length = ReadLE32(data.data() + pos + 4);
        if (pos + 8 + length > data.size())
            return GameData_FailFile(
                "\"%s\": chunk %s at offset %llu runs %llu bytes past the end of the file", path,
                ChunkTag_Text(ReadLE32(data.data() + pos)).c_str(), static_cast<unsigned long long>(pos),
                static_cast<unsigned long long>(pos + 8 + length - data.size()));
        pos += 8 + length;
    }
    return true;
}

template <typename Visit> void WalkChunks(Visit visit) {
    for (uint64_t pos = 8; pos + 8 <= g_Image.size;) {
        CChunk chunk;
        chunk.image = g_Image;
        chunk.tag = ReadLE32(g_Image.data + pos);
        chunk.length = ReadLE32(g_Image.data + pos + 4);
        chunk.payload = static_cast<uint32_t>(pos + 8);
        visit(chunk);
        pos += 8 + uint64_t{chunk.length};
    }
}

void SyncGameData() {
    const GameHeader& h = g_GameHeader;
    g_GameData.headerSeen = true;
    g_GameData.version2Runtime = h.version2Runtime;
    g_GameData.debuggerOff = h.debuggerOff;
    g_GameData.windowWidth = h.windowWidth;
    g_GameData.windowHeight = h.windowHeight;
    g_GameData.infoFlags = h.infoFlags;
    g_GameData.gameSpeed = h.gameSpeed;
    g_Runner.projectName = h.projectName;
    g_Runner.useRoamingAppData = (h.infoFlags & kInfoFlagRoamingSaves) != 0;
}

// --- second-pass readers ---------------------------------------------------

bool ReadHeader2(const CChunk& chunk) {
    if (chunk.tag != ChunkTag("GEN8")) g_GameHeader.compatibilityLevel = 700;
    if (!Header_Load(chunk, g_CommandLine.inAWindow)) return false;
    SyncGameData();
    // The game's speed holds from here on: the global initialisation code,
    // which runs before the game starts, already reads it.
    if (g_GameHeader.hasGameSpeed) g_GameClock.SetSpeed(g_GameHeader.gameSpeed);
    // The prototype library belongs to the script object model (info flag
    // bit 15): a game without it gets none.
    if (g_GameHeader.objectModel && GameData_Runtime().initPrototypes != nullptr)
        GameData_Runtime().initPrototypes();
    return true;
}
bool ReadCode2(const CChunk& chunk) {
    return Code_ConvertChunk(chunk, g_GameHeader.formatVersion);
}
bool ReadFunctions(const CChunk& chunk) {
    return FUNC_Load(chunk, g_GameHeader.formatVersion);
}
bool ReadGlobalInit(const CChunk& chunk) {
    return CodeList_Load(chunk, g_CodeTables.globalInitCode);
}
bool ReadGameEnd(const CChunk& chunk) {
    return CodeList_Load(chunk, g_CodeTables.gameEndCode);
}
bool ReadOptions(const CChunk& chunk) {
    // A rejected layout version is not a broken file: the defaults stay.
    Options_LoadChunk(chunk, g_GameHeader.formatVersion, g_GameHeader.version2Runtime,
                      g_CommandLine.inAWindow);
    g_GameData.showCursor = g_Options.showCursor;
    // The collision tree's switch follows the fast-collision option just
    // read.
    Collision_TakeTreeOption();
    // The game's own choice that no error may be ignored.
    Error_Switches().everyErrorFatal = g_Options.abortOnErrors;
    Window_SetColour(g_Options.windowColour);
    if (g_Options.hasSleepMargin) g_SleepMarginMs = g_Options.sleepMargin;
    return true;
}
bool ReadExtensions(const CChunk& chunk) {
    Extensions_LoadChunk(chunk);
    return true;
}
// The entries' reader checks the list and every entry before it changes
// anything; the list is known once they are read.
bool ReadTexturePages(const CChunk& chunk) {
    if (!TexturePages_LoadEntries(chunk)) return false;
    g_GameData.texturePageList = chunk.payload;
    return true;
}
bool Ignored(const CChunk&) {
    return true;
}

struct TagReader {
    const char tag[5];
    ChunkReaderFunction read;
};

// Second pass: one row per tag this loader reads itself. Pluggable tags
// come from Plugged(); any other tag is unknown.
const TagReader kPass2Readers[] = {
    {"GEN8", ReadHeader2},
    {"GEN7", ReadHeader2},
    {"GENL", ReadHeader2},
    {"CODE", ReadCode2},
    {"GLOB", ReadGlobalInit},
    {"FUNC", ReadFunctions},
    {"BXEN", ReadGameEnd},
    {"OPTN", ReadOptions},
    {"LANG", Language_LoadChunk},
    {"EXTN", ReadExtensions},
    {"PATH", Paths_LoadChunk},
    {"SCPT", Scripts_LoadChunk},
    {"TMLN", TimeLines_LoadChunk},
    {"TPAG", ReadTexturePages},
    {"STRG", Ignored},
    {"VARI", Ignored},
    {"DAFL", Ignored},
    {"HELP", Ignored},
    {"RASP", Ignored},
    {"PSPS", Ignored},
    {"STAT", Ignored},
};

enum class Lookup { Read, Pluggable, Unknown };

Lookup FindReader(uint32_t tag, ChunkReaderFunction& read) {
    for (const TagReader& row : kPass2Readers) {
        if (ChunkTag(row.tag) == tag) {
            read = row.read;
            return Lookup::Read;
        }
    }
    for (const char* name : kPluggableTags) {
        char text[5] = {};
        std::memcpy(text, name, 4);
        if (ChunkTag(text) != tag) continue;
        read = nullptr;
        for (const PluggedReader& p : Plugged())
            if (p.tag == tag) read = p.reader;
        return Lookup::Pluggable;
    }
    return Lookup::Unknown;
}

void EmptyManagers() {
    Scripts_Free();
    Paths_Free();
    TimeLines_Free();
    Room_ClearOrder();
    Options_Reset();
    // A game without options (or a chained one) does not inherit the last
    // game's choice on errors.
    Error_Switches().everyErrorFatal = g_Options.abortOnErrors;
    Extensions_Free();
    Language_Free();
    for (const PluggedReader& p : Plugged())
        if (p.reset) p.reset();
}

} // namespace

const CDataImage& GameData_Image() {
    return g_Image;
}

bool GameData_SetChunkReader(const char* tag, ChunkReaderFunction reader, ChunkResetFunction reset) {
    if (tag == nullptr || std::strlen(tag) != 4) return false;
    bool pluggable = false;
    for (const char* name : kPluggableTags)
        pluggable = pluggable || std::strcmp(name, tag) == 0;
    if (!pluggable) return false;
    char text[5] = {};
    std::memcpy(text, tag, 4);
    const uint32_t value = ChunkTag(text);
    for (PluggedReader& p : Plugged()) {
        if (p.tag == value) {
            p.reader = reader;
            p.reset = reset;
            return true;
        }
    }
    Plugged().push_back({value, reader, reset});
    return true;
}

const std::vector<std::string>& GameData_PluggableTags() {
    static const std::vector<std::string> tags(std::begin(kPluggableTags), std::end(kPluggableTags));
    return tags;
}

void GameData_SetBuiltinRegistration(void (*registerFamilies)()) {
    g_RegisterFamilies = registerFamilies;
}

void GameData_HoldImage(const std::vector<uint8_t>* image) {
    g_HeldImage = image;
}

bool Runner_OpenFileDialog(const char* filter, std::string& path) {
    const std::string f = filter ? filter : "";
    // The patterns are the second text of each description|pattern pair.
    std::string patterns;
    size_t start = 0;
    for (int piece = 0;; ++piece) {
        const size_t bar = f.find('|', start);
        const std::string part = f.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (piece % 2 == 1 && !part.empty()) patterns += (patterns.empty() ? "" : ";") + part;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (patterns.empty()) patterns = f;
    char cwd[4096];
    const char* folder = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
    if (!HostDialog_File(false, "Open", patterns.c_str(), folder, "", "", path)) return false;
    return true;
}

std::string Runner_AskForGameFile() {
    std::string path;
    // The path comes back as UTF-8 and is kept whole.
    if (!Runner_OpenFileDialog("All Files (*.*)|*.*", path)) return "";
    return path;
}

bool RunnerLoadGame() {
    // Script objects find their property slots in the game's variable-name
    // tables: connected before the header's reader makes the prototype
    // library, on every load (the program, a chained game, the tools).
    VarName_InstallForObjects();
    g_GameData = GameDataState();
    GameData_ClearError();
    std::string path = g_Runner.gameFilePath;
    // Every line that names the file shows it as the error lines do: a
    // name can hold any byte, an escape among them.
    g_DebugConsole->Output("RunnerLoadGame: %s\n", ShownText(path).c_str());
    g_CompiledInfo = CompiledCodeInfo{};
    g_HaveCompiledInfo = CompiledCodeInfo_Get(&g_CompiledInfo);
    CompiledCode_SetInfo(g_HaveCompiledInfo ? &g_CompiledInfo : nullptr);
    g_CodeTables.codeEntryCount = g_HaveCompiledInfo ? g_CompiledInfo.compiledFunctionCount : 0;
    Code_SetEntryCount(g_CodeTables.codeEntryCount);
    // With no data file known a windowed run asks for one; "-headless"
    // never waits for a person.
    if (path.empty() && !g_CommandLine.headless) path = Runner_AskForGameFile();
    if (path.empty() && HostWindow_QuitSignalled()) return false;
    if (path.empty()) {
        // A head-less run asked nobody: without this line it would end
        // with code 1 and not a word of why. A cancelled chooser needs none.
        if (g_CommandLine.headless) {
            std::fprintf(stderr, "No game data file: there is no \"data.win\" beside the program and no -game "
                                 "argument naming one.\n");
            std::fflush(stderr);
        }
        return false;
    }
    // The game folder and working_directory the lookup maps the name by
    // are the named file's.
    SetGameFile(path);
    const std::string found = g_HeldImage != nullptr ? path : LocateGameFile(path);
    if (!found.empty() && found != path) {
        path = found;
        SetGameFile(path);
    }
    const std::string shown = ShownText(path);
    g_DebugConsole->Output("RunnerLoadGame() - %s\n", shown.c_str());
    g_DebugConsole->Output("KKG Game launching. Game file: %s\n", shown.c_str());
    ReadOptionsIni(path);
    ReadDebugCompanion(path);
    g_DebugConsole->Output("Reading File %s\n", shown.c_str());
    if (g_HeldImage != nullptr)
        g_GameData.image.assign(g_HeldImage->data(), g_HeldImage->data() + g_HeldImage->size());
    // A file the player named is read even when the lookup did not find it
    // (a folder, a file that does not open), so the message says why.
    const bool read = !found.empty() || !g_Runner.chainedGame;
    errno = 0;
    if ((g_HeldImage == nullptr && (!read || !ReadWhole(path, g_GameData.image))) ||
        g_GameData.image.empty()) {
        const int why = errno;
        g_GameData.image.clear();
        g_ReleaseConsole->Output("FAILED to load File %s\n", shown.c_str());
        std::string text = read ? UnusableGameText(path, why) : NotFoundText(path);
        Support_MessageBox(text.c_str());
        return false;
    }
    SetImage();
    g_DebugConsole->Output("Loaded File %s(%d)\n", shown.c_str(), static_cast<int>(g_GameData.image.size()));
    const uint8_t* img = g_GameData.image.data();
    if (g_GameData.image.size() >= 4 &&
        (std::memcmp(img, "FORM", 4) == 0 || std::memcmp(img, "MROF", 4) == 0))
        g_DebugConsole->Output("IFF wad found\n");
    return true;
}

bool DebugInfo_ReadChunks(const uint8_t* image, uint32_t size) {
    if (size < 8 || uint64_t{ReadLE32(image + 4)} + 8 != size) return true;
    for (uint64_t pos = 8; pos + 8 <= size;) {
        const uint32_t tag = ReadLE32(image + pos);
        const uint64_t length = ReadLE32(image + pos + 4);
        if (pos + 8 + length > size) break; // the companion is optional: stop at a broken chunk
        g_DebugConsole->Output("Process Chunk: %s   %d\n", ChunkTag_Text(tag).c_str(),
                               static_cast<int>(length));
        if (length >= 4) {
            const uint32_t at = static_cast<uint32_t>(pos + 8 + 4);
            if (tag == ChunkTag("DBGI")) g_GameData.debugInfo = at;
            if (tag == ChunkTag("SCPT")) g_GameData.debugScripts = at;
            if (tag == ChunkTag("INST")) g_GameData.debugInstances = at - 4;
        }
        pos += 8 + length;
    }
    return true;
}

bool GameData_ReadHeaderChunks() {
    SetImage();
    Header_Reset();
    Code_Reset();
    Options_ResetStartDisplayMode();
    g_CodeTables.codeEntryCount = g_HaveCompiledInfo ? g_CompiledInfo.compiledFunctionCount : 0;
    if (!CheckContainer()) return false;
    g_GameData.containerValid = true;
    bool ok = true;
    WalkChunks([&](const CChunk& chunk) {
        if (!ok || chunk.length == 0) return;
        if (IsHeaderTag(chunk.tag)) {
            g_DebugConsole->Output("Get Header Information\n");
            ok = Header_ReadPass1(chunk, g_CommandLine.inAWindow, g_Runner.chainedGame);
            if (!ok) return;
            if (g_GameHeader.steam) g_CommandLine.sandbox = true;
            SyncGameData();
            VarName_SetFormatVersion(g_GameHeader.formatVersion);
            Console_SetVersion2Runtime(g_GameHeader.version2Runtime);
            Graphics_SetVersion2Runtime(g_GameHeader.version2Runtime);
            g_DebugConsole->Output("InitVSLFunctions\n");
            if (g_RegisterFamilies) g_RegisterFamilies();
        } else if (chunk.tag == ChunkTag("CODE")) {
            g_DebugConsole->Output("Code_Load()\n");
            ok = Code_Load(chunk);
        } else if (chunk.tag == ChunkTag("STRG")) {
            g_DebugConsole->Output("ID_STRG\n");
            ok = Strings_Load(chunk);
        } else if (chunk.tag == ChunkTag("VARI")) {
            g_DebugConsole->Output("VARI_Load()\n");
            VARI_Load(chunk, g_GameHeader.formatVersion, g_GameHeader.objectModel);
            ok = !GameData_Broken();
        } else if (chunk.tag == ChunkTag("OPTN")) {
            // The display mode asked for at start is read here too: the
            // graphics start comes before the second pass, which would read
            // it too late to take effect.
            Options_ReadStartDisplayMode(chunk);
        }
    });
    if (!ok || GameData_Broken()) return false;
    DebugInfo_AttachToCode();
    return true;
}

void GameData_ShowRefusal() {
    const std::string detail = GameData_RefusalLine(GameData_Broken() ? GameData_Error() : "it could not be loaded");
    Support_ShowMessageBox("Broken game data file", ("Broken game data file: " + detail).c_str());
}

bool LoadGameData() {
    g_DebugConsole->Output("LoadGameData()\n");
    return GameData_ProcessChunks();
}

bool GameData_ProcessChunks() {
    g_DebugConsole->Output("initialise everything!\n");
    EmptyManagers();
    GameData_InstallNameFinders();
    Script_SetDataHasCodeChunk(g_CodeTables.codeChunkSeen);
    if (g_Image.data == nullptr || !g_GameData.containerValid) return false;
    Binding_VariableStep();
    GameDataRuntime& rt = GameData_Runtime();
    if (rt.globalObject() == nullptr) {
        const CompiledCodeInfo* info = CompiledCode_Info();
        // Without a code table, or with one that gives no counts, the data
        // file's own variable chunk sizes it (bytecode entries address
        // globals by its slots).
        int32_t globals = VarName_GlobalCount();
        int32_t instances = VarName_InstanceCount();
        if (info != nullptr) CompiledCode_VariableCounts(info, &globals, &instances);
        rt.createGlobalObject(g_GameHeader.objectModel, globals, instances);
    }
    bool result = true;
    bool objectsRead = false;
    WalkChunks([&](const CChunk& chunk) {
        const std::string tag = ChunkTag_Text(chunk.tag);
        g_DebugConsole->Output("Process Chunk: %s   %d\n", tag.c_str(), static_cast<int>(chunk.length));
        // A chunk without payload is passed over, whatever its tag.
        if (chunk.length == 0) return;
        ChunkReaderFunction read = nullptr;
        const Lookup found = FindReader(chunk.tag, read);
        if (found == Lookup::Unknown) {
            g_ReleaseConsole->Output("unknown Chunk %s:%d\n", tag.c_str(), static_cast<int>(chunk.tag));
            GameData_FailFile("chunk %s has a tag this runner does not know", tag.c_str());
            result = false;
            return;
        }
        if (read == nullptr) return;
        if (chunk.tag == ChunkTag("OBJT")) objectsRead = true;
        if (!read(chunk)) result = false;
    });
    Binding_ResolveNames();
    // The "resource" object names every resource read above; it goes on the
    // global object the header's reader gave the prototype library.
    if (result && !GameData_Broken() && g_GameHeader.objectModel && rt.createResourceObject != nullptr &&
        rt.initPrototypes != nullptr && JS_GlobalObject() == rt.globalObject())
        rt.createResourceObject();
    if (result && !GameData_Broken()) CheckRoomOrder();
    if (result && !GameData_Broken() && !Binding_CheckNames(objectsRead)) result = false;
    return result && !GameData_Broken();
}

void GameData_EmptyManagers() {
    EmptyManagers();
}

void GameData_Free() {
    Scripts_Free();
    VMCode_Reset();
    Rooms_Free();
    // Its records are the placed instances' code of the rooms just freed.
    CodeTable_Clear();
    Paths_Free();
    Grid_DestroyAll();
    TimeLines_Free();
    Extensions_Free();
    Language_Free();
    Textures_FreeDataFile();
    VertexFormat_DeleteAll();
    CompiledCode_SetInfo(nullptr);
    g_HaveCompiledInfo = false;
    g_GameData.debugImage.clear();
    g_GameData.debugInfo = g_GameData.debugScripts = g_GameData.debugInstances = 0;
    // The image itself stays: names handed out during the run point into it.
}
