// The container, the two chunk passes, the header in its format versions,
// the options layouts, and every broken variant of the fixture builder.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Base/Console.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Language/Language_Manager.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Room_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Timing.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

using kkfixture::Break;
using kkfixture::Description;

Description Game() {
    Description d;
    d.header.roomOrder = {0, 2, 1};
    d.rooms = {{"rm_first"}, {"rm_second"}, {"rm_third"}};
    d.scripts = {{"scr_first", 0}, {"scr_second", 1}};
    d.code = {"vsl_Script_scr_first", "vsl_Script_scr_second"};
    return d;
}

std::vector<uint8_t> WithChunks(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    for (const auto& [tag, payload] : chunks) {
        out.insert(out.end(), tag.begin(), tag.end());
        const uint32_t n = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(n >> (8 * i)));
        out.insert(out.end(), payload.begin(), payload.end());
    }
    const uint32_t size = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

// A ROOM chunk of empty room slots: enough rooms for a raw header's order.
std::vector<uint8_t> EmptyRoomSlots(uint32_t count) {
    std::vector<uint8_t> payload(4 + 4 * static_cast<size_t>(count), 0);
    std::memcpy(payload.data(), &count, 4);
    return payload;
}

TEST_F(DataFileTest, AWellFormedFileLoadsIntoTheManagers) {
    ASSERT_TRUE(Load(Game()));
    EXPECT_EQ(RegistrationCount(), 1);
    EXPECT_EQ(Script_Count(), 2);
    EXPECT_STREQ(Script_GetName(1), "scr_second");
    EXPECT_EQ(Room_Order(), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(g_GameHeader.projectName, "Fixture");
    EXPECT_EQ(g_GameData.windowWidth, 640);
    EXPECT_NE(debug.text.find("Process Chunk: SCPT   "), std::string::npos);
    EXPECT_TRUE(GameData_Error().empty());
}

TEST_F(DataFileTest, BuiltinsAreRegisteredOncePerHeaderChunk) {
    const std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    EXPECT_TRUE(LoadBytes(WithChunks({{"GEN8", header}})));
    EXPECT_EQ(RegistrationCount(), 1);
    RegistrationCount() = 0;
    EXPECT_TRUE(LoadBytes(WithChunks({{"GEN8", header}, {"GENL", header}})));
    EXPECT_EQ(RegistrationCount(), 2);
    EXPECT_EQ(g_GameHeader.compatibilityLevel, 700); // GENL was read last by pass 2
    RegistrationCount() = 0;
    EXPECT_TRUE(LoadBytes(WithChunks({{"GEN8", {}}})));
    EXPECT_EQ(RegistrationCount(), 0); // a zero-length header is skipped by both passes
}

TEST_F(DataFileTest, RoomOrderSitsWhereEachFormatPutsIt) {
    struct Case {
        int version;
        uint32_t at;
    };
    const Case cases[] = {{6, 36},   {7, 36},   {8, 100},  {9, 100},  {10, 104},
                          {11, 112}, {12, 120}, {13, 124}, {14, 128}, {17, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(Header_RoomOrderOffset(c.version), c.at);
        ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", RawHeaderPayload(c.version, 2, {4, 1, 3})}, {"ROOM", EmptyRoomSlots(5)}})));
        EXPECT_EQ(Room_Order(), (std::vector<int32_t>{4, 1, 3}));
        EXPECT_EQ(Room_First(), 4);
    }
}

TEST_F(DataFileTest, ARoomOrderNamingAMissingRoomFailsTheLoad) {
    struct Case {
        std::vector<int32_t> order;
        uint32_t slots;
        bool withRooms;
    };
    const Case cases[] = {{{0}, 0, false}, {{1, 5}, 5, true}, {{2147483647}, 3, true}, {{-1}, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.back());
        std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {{"GEN8", RawHeaderPayload(17, 2, c.order)}};
        if (c.withRooms) chunks.push_back({"ROOM", EmptyRoomSlots(c.slots)});
        EXPECT_FALSE(LoadBytes(WithChunks(chunks)));
        EXPECT_NE(GameData_Error().find("of the room order names room"), std::string::npos) << GameData_Error();
    }
}

TEST_F(DataFileTest, OldFormatsKeepTheDefaultWindowAndLaterOnesReadIt) {
    ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", RawHeaderPayload(7, 0, {1})}, {"ROOM", EmptyRoomSlots(5)}})));
    EXPECT_EQ(g_GameHeader.windowWidth, 800);
    EXPECT_EQ(g_GameHeader.windowHeight, 480);
    EXPECT_EQ(g_GameHeader.infoFlags, 2u);
    EXPECT_EQ(g_GameHeader.featureBits, ~uint64_t{0});
    ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", RawHeaderPayload(13, 2, {1})}, {"ROOM", EmptyRoomSlots(5)}})));
    EXPECT_EQ(g_GameHeader.windowWidth, 640);
    EXPECT_FALSE(g_GameHeader.hasGameSpeed); // version 13 has no game speed
    ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", RawHeaderPayload(14, 1, {1})}, {"ROOM", EmptyRoomSlots(5)}})));
    EXPECT_FALSE(g_GameHeader.hasGameSpeed); // nor has a version-1 runtime
    ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", RawHeaderPayload(14, 2, {1, 2}, 30.0f)}, {"ROOM", EmptyRoomSlots(5)}})));
    EXPECT_TRUE(g_GameHeader.hasGameSpeed);
    EXPECT_EQ(g_GameHeader.gameSpeed, 30.0);
    EXPECT_EQ(g_GameClock.TargetSpeed(), 30.0) << "the game clock runs at the game's speed from the load on";
    EXPECT_TRUE(g_GameData.version2Runtime);
}

// The header's runtime version reaches the drawing layer as well as the
// console: a version-2 game's surface targets keep its cameras' views.
TEST_F(DataFileTest, TheRuntimeVersionReachesTheConsoleAndTheDrawingLayer) {
    for (const int32_t major : {2, 1, 2}) {
        ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", RawHeaderPayload(14, major, {1})}, {"ROOM", EmptyRoomSlots(5)}})));
        EXPECT_EQ(Graphics_Version2Runtime(), major >= 2) << major;
        EXPECT_EQ(Console_Version2Runtime(), major >= 2) << major;
    }
}

TEST_F(DataFileTest, NewOptionsLayoutReadsFlagsAndTakesTheRunnersConstants) {
    Description d = Game();
    d.options.flags = (1u << 2) | (1u << 15) | (1u << 21);
    d.options.scale = 150;
    d.options.windowColour = 0x123456;
    d.options.constants = {{"@@SleepMargin", "12"}, {"@@DrawColour", "0x10"}, {"max_hp", "5"}};
    const int savedMargin = g_SleepMarginMs;
    const uint32_t savedColour = Window_GetColour();
    ASSERT_TRUE(Load(d));
    const int loadedMargin = g_SleepMarginMs;
    g_SleepMarginMs = savedMargin;
    const uint32_t loadedColour = Window_GetColour();
    Window_SetColour(savedColour);
    EXPECT_TRUE(g_Options.newAudio);
    EXPECT_FALSE(g_Options.showCursor);
    EXPECT_TRUE(g_Options.pauseInBackground);
    EXPECT_TRUE(g_Options.abortOnErrors);
    EXPECT_TRUE(g_Options.fastCollision); // forced on by the version-2 runtime
    EXPECT_EQ(g_Options.scale, 150);
    EXPECT_EQ(g_Options.sleepMargin, 12);
    EXPECT_EQ(loadedMargin, 12) << "the sleep margin of the frame's wait";
    EXPECT_EQ(g_Options.drawColour, 0x10u);
    EXPECT_EQ(g_Options.constantNames, (std::vector<std::string>{"max_hp"}));
    EXPECT_EQ(loadedColour, 0x123456u) << "the window's colour, handed on at once";
}

// The game's option to abort on every error reaches the error path: a
// report made as one the player may ignore offers no Ignore and ends the
// game. The next game, loaded without the option, may be ignored again.
TEST_F(DataFileTest, TheOptionToAbortOnEveryErrorMakesEveryReportFatal) {
    for (const bool abort : {true, false}) {
        SCOPED_TRACE(abort);
        Description d = Game();
        if (abort) d.options.flags |= 1u << 21;
        ASSERT_TRUE(Load(d));
        Error_Reset();
        Error_Switches().headless = false;
        Process_QueueDialogAnswer(DIALOG_IGNORE);
        Error_Report("Cannot apply sqrt to negative number.", false);
        Error_Switches().headless = true;
        EXPECT_EQ(Process_LastDialogIgnorable(), !abort);
        EXPECT_EQ(Error_FatalShown(), abort);
    }
}

TEST_F(DataFileTest, NewOptionsLayoutWithAnotherVersionIsRejectedAndDefaultsStay) {
    Description d = Game();
    d.options.version = 3;
    d.options.scale = 150;
    d.options.constants = {{"max_hp", "5"}};
    ASSERT_TRUE(Load(d));
    EXPECT_EQ(g_Options.scale, 100);
    EXPECT_TRUE(g_Options.constantNames.empty());
}

TEST_F(DataFileTest, OldOptionsLayoutReadsOneWordPerOption) {
    Description d = Game();
    d.options.newLayout = false;
    d.options.flags = 1u | (1u << 4);
    d.options.scale = 75;
    d.options.constants = {{"VersionMajor", "3"}, {"VersionMinor", "7"}};
    ASSERT_TRUE(Load(d));
    EXPECT_TRUE(g_Options.fullScreen);
    EXPECT_TRUE(g_Options.showCursor);
    EXPECT_FALSE(g_Options.newAudio);
    EXPECT_EQ(g_Options.scale, 75);
    EXPECT_EQ(g_Options.versionMajor, 3);
    EXPECT_EQ(g_Options.versionMinor, 7);
    EXPECT_EQ(g_Options.constantNames.size(), 2u);
}

TEST_F(DataFileTest, UnknownTagFailsTheLoadButLaterChunksAreRead) {
    EXPECT_FALSE(Load(Game(), Break::UnknownTag));
    EXPECT_NE(release.text.find("unknown Chunk XBAD:"), std::string::npos);
    EXPECT_EQ(Script_Count(), 2); // SCPT comes after the unknown chunk
}

TEST_F(DataFileTest, ZeroLengthChunkIsSkippedButStillLogged) {
    ASSERT_TRUE(Load(Game(), Break::ZeroLengthChunk));
    EXPECT_NE(debug.text.find("Process Chunk: LANG   0\n"), std::string::npos);
    EXPECT_EQ(g_Languages.current, -1);
}

// "options.ini" beside the data file is read at every load, but a chained
// game keeps the options file of the game that started it.
TEST_F(DataFileTest, AChainedGameKeepsTheOptionsFileOfTheGameBeforeIt) {
    const std::string base = ::testing::TempDir() + "chained_options_" + std::to_string(getpid());
    const std::string first = base + "/first", next = base + "/next";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(next);
    const std::vector<uint8_t> bytes = kkfixture::Build(Game());
    ASSERT_TRUE(kkfixture::WriteFile(first + "/data.win", bytes));
    ASSERT_TRUE(kkfixture::WriteFile(next + "/data.win", bytes));
    std::ofstream(first + "/options.ini") << "[Windows]\nSleepMargin=4\n";
    std::ofstream(next + "/options.ini") << "[Windows]\nSleepMargin=7\n";
    const int savedMargin = g_SleepMarginMs;
    struct Load {
        const std::string& folder;
        bool chained;
        int margin;
    };
    for (const Load& load : {Load{first, false, 4}, Load{next, true, 4}, Load{next, false, 7}}) {
        g_Runner.chainedGame = load.chained;
        g_Runner.gameFilePath = load.folder + "/data.win";
        ASSERT_TRUE(RunnerLoadGame());
        EXPECT_EQ(g_SleepMarginMs, load.margin) << load.folder << (load.chained ? " chained" : "");
    }
    g_Runner.chainedGame = false;
    g_Runner.gameFilePath = path;
    g_SleepMarginMs = savedMargin;
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

// The lines of the load name no console of their own: they are the debug
// console's, which speaks without "-debugoutput", not the start-up one's.
TEST_F(DataFileTest, TheLoadsOwnLinesGoToTheDebugConsole) {
    const std::string folder = ::testing::TempDir() + "load_lines_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/options.ini") << "[Windows]\n";
    g_Runner.gameFilePath = folder + "/data.win";
    Description d = Game();
    d.writeVariables = true;
    ASSERT_TRUE(kkfixture::WriteFile(g_Runner.gameFilePath, kkfixture::Build(d)));
    ASSERT_TRUE(RunnerLoadGame());
    ASSERT_TRUE(GameData_ReadHeaderChunks());
    for (const char* line : {"Checking if INIFile exists at ", "Exists, loading....\n", "Get Header Information\n",
                             "InitVSLFunctions\n", "Code_Load()\n", "ID_STRG\n", "VARI_Load()\n"}) {
        EXPECT_TRUE(debug.Has(line)) << line;
        EXPECT_FALSE(startup.Has(line)) << line;
    }
    g_Runner.gameFilePath = path;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A game file that is not there: the failed read's line and the message
// box (standard error, head-less) have the runner's own texts.
TEST_F(DataFileTest, AMissingGameFileIsToldInTheRunnersWords) {
    std::remove(path.c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to find game!!: " + path + "\n");
    EXPECT_NE(release.text.find("FAILED to load File " + path + "\n"), std::string::npos) << release.text;
    // A name too long for the message's 1,024 bytes is cut there.
    std::string deep = ::testing::TempDir() + "absent";
    while (deep.size() < 1100)
        deep += "/folder";
    g_Runner.gameFilePath = deep + "/data.win";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              ("Unable to find game!!: " + g_Runner.gameFilePath).substr(0, 1023) + "\n");
    g_Runner.gameFilePath = path;
}

// working_directory is the folder of the file the load chose.
TEST_F(DataFileTest, TheWorkingDirectoryIsTheGameFilesFolder) {
    ASSERT_TRUE(Load(Game()));
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    EXPECT_EQ(std::string(BuiltinVar_WorkingDirectory()), folder);
    BuiltinVar_ResetProgramDirectory();
}

TEST_F(DataFileTest, MrofIsAcceptedAsTheContainerMagic) {
    ASSERT_TRUE(Load(Game(), Break::Mrof));
    EXPECT_EQ(Script_Count(), 2);
}

// The first word is not checked: a file whose size field and chunks hold is
// read whatever it says there; one whose size field does not hold either is
// said to be no game data file.
TEST_F(DataFileTest, AnotherContainerMagicIsReadWhenTheContainerHolds) {
    std::vector<uint8_t> bytes = kkfixture::Build(Game());
    std::memcpy(bytes.data(), "XXXX", 4);
    ASSERT_TRUE(LoadBytes(bytes)) << GameData_Error();
    EXPECT_EQ(Script_Count(), 2);
    bytes.push_back(0);
    GameData_ClearError();
    EXPECT_FALSE(LoadBytes(bytes));
    EXPECT_NE(GameData_Error().find("is not a game data file"), std::string::npos) << GameData_Error();
}

// A chunk without payload is passed over, also one whose tag no reader
// knows; its line is still printed.
TEST_F(DataFileTest, AnEmptyChunkOfAnUnknownTagIsPassedOver) {
    const std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    ASSERT_TRUE(LoadBytes(WithChunks({{"GEN8", header}, {"XBAD", {}}}))) << GameData_Error();
    EXPECT_NE(debug.text.find("Process Chunk: XBAD   0\n"), std::string::npos);
    EXPECT_EQ(release.text.find("unknown Chunk"), std::string::npos);
}

TEST_F(DataFileTest, BrokenVariantsFailWithTheirError) {
    struct Case {
        Break variant;
        const char* error;
    };
    const Case cases[] = {
        {Break::WrongSize, "size field says"},
        {Break::ChunkPastEnd, "runs 64 bytes past the end of the file"},
        {Break::ShortChunk, "chunk SCPT at offset"},
        {Break::OffsetOutside, "the name of script 0 lies outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kkfixture::BreakName(c.variant));
        EXPECT_FALSE(Load(Game(), c.variant));
        EXPECT_NE(GameData_Error().find(c.error), std::string::npos) << GameData_Error();
    }
}

TEST_F(DataFileTest, CountsAndOffsetsOutsideTheirChunkAreRefused) {
    const std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    std::vector<uint8_t> shortHeader(header.begin(), header.begin() + 20);
    EXPECT_FALSE(LoadBytes(WithChunks({{"GEN8", shortHeader}})));
    EXPECT_NE(GameData_Error().find("the header is 20 bytes long"), std::string::npos);

    std::vector<uint8_t> rooms = RawHeaderPayload(17, 2, {});
    rooms[128] = 0xFF; // a room count of 255 in a header that holds none
    EXPECT_FALSE(LoadBytes(WithChunks({{"GEN8", rooms}})));
    EXPECT_NE(GameData_Error().find("room order of 255 rooms"), std::string::npos);

    const std::vector<uint8_t> paths = {1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F};
    EXPECT_FALSE(LoadBytes(WithChunks({{"GEN8", header}, {"PATH", paths}})));
    EXPECT_NE(GameData_Error().find("entry 0 lies outside the file"), std::string::npos);

    const std::vector<uint8_t> lang = {0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    EXPECT_FALSE(LoadBytes(WithChunks({{"GEN8", header}, {"LANG", lang}})));
    EXPECT_NE(GameData_Error().find("255 languages of 255 entries"), std::string::npos);
}

// A resource or code count that its chunk cannot hold is refused, naming
// the chunk, before anything is sized by it (such a count used to reach the
// allocator and end the process as out of memory).
TEST_F(DataFileTest, ResourceAndCodeCountsPastTheirChunkAreRefusedByName) {
    Runner_RegisterChunkReaders();
    const std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    // Every chunk whose payload opens with a list count.
    for (const char* tag : {"OBJT", "SPRT", "ROOM", "SOND", "CODE", "BGND", "PATH", "SCPT", "FONT", "TMLN", "AUDO",
                            "TPAG", "TXTR", "SHDR", "EMBI", "TGIN", "EXTN", "GLOB", "STRG", "FUNC", "LANG"}) {
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(tag) + " " + std::to_string(count));
            std::vector<uint8_t> payload(8, 0); // the count and one entry offset
            for (int i = 0; i < 4; ++i)
                payload[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
            GameData_ClearError();
            EXPECT_FALSE(LoadBytes(WithChunks({{"GEN8", header}, {tag, payload}})));
            EXPECT_NE(GameData_Error().find(tag), std::string::npos) << GameData_Error();
        }
    }
    for (const char* tag : {"SOND", "AUDO", "AGRP", "SPRT", "BGND", "FONT", "SHDR", "TGIN", "EMBI", "TXTR"})
        GameData_SetChunkReader(tag, nullptr, nullptr);
    RoomsObjects_RegisterChunkReaders();
}

TEST_F(DataFileTest, ChunksOfLaterSubsystemsGoToTheirRegisteredReader) {
    static int sprites = 0;
    static int resets = 0;
    sprites = resets = 0;
    ASSERT_TRUE(GameData_SetChunkReader(
        "SPRT", [](const CChunk& c) { return ++sprites, c.length == 4; }, [] { ++resets; }));
    EXPECT_FALSE(GameData_SetChunkReader("XBAD", nullptr, nullptr)); // only the known tags plug in
    const std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    EXPECT_TRUE(LoadBytes(WithChunks({{"GEN8", header}, {"SPRT", {0, 0, 0, 0}}, {"ROOM", {0, 0, 0, 0}}})));
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(resets, 1);
    GameData_SetChunkReader("SPRT", nullptr, nullptr);
}

// A game file that tells no size (a pipe) is read in blocks to its end,
// however its writer cuts it up.
TEST_F(DataFileTest, AGameFileThatIsAPipeIsReadWholeToItsEnd) {
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::thread writer([&] {
        FILE* f = std::fopen(path.c_str(), "wb"); // waits for the reader
        if (f == nullptr) return;
        for (size_t at = 0, piece = 1000; at < bytes.size(); at += piece, piece = piece * 3 % 90001 + 1)
            std::fwrite(bytes.data() + at, 1, std::min(piece, bytes.size() - at), f), std::fflush(f);
        std::fclose(f);
    });
    const bool read = RunnerLoadGame();
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_TRUE(std::equal(g_GameData.image.begin(), g_GameData.image.end(), bytes.begin(), bytes.end()));
}

TEST_F(DataFileTest, RoomOrderWalks) {
    Room_SetOrder({5, 2, 9});
    EXPECT_EQ(Room_Next(5), 2);
    EXPECT_EQ(Room_Next(9), -1); // the last room
    EXPECT_EQ(Room_Next(7), -1); // not in the order
    EXPECT_EQ(Room_Previous(2), 5);
    EXPECT_EQ(Room_Previous(5), -1);
    EXPECT_EQ(Room_Last(), 9);
    Room_SetOrder({5});
    EXPECT_EQ(Room_Next(5), -1);
    EXPECT_EQ(Room_Previous(5), -1);
    Room_ClearOrder();
}

} // namespace
