// The save-location rules: which name maps where for reading and for
// writing, what is refused (outside names, "..", links out of a place, a
// folder name that only begins like a place), the whitelists, and the
// memory-buffered file handle with its whole-file write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "support/FilesTestSupport.h"

using namespace filestest;

namespace {

class LoadSaveMapping : public FilePlaces {};

std::string Bundle(const std::string& name) {
    std::string out;
    LoadSave_BundlePath(out, name.c_str());
    return out;
}

std::string SaveOf(const std::string& name) {
    std::string out;
    LoadSave_SavePath(out, name.c_str());
    return out;
}

} // namespace

TEST_F(LoadSaveMapping, NamesMapToTheGameFolderForReadingAndTheSaveFolderForWriting) {
    struct Case {
        std::string name, bundle, save;
    };
    const Case cases[] = {
        {"config.ini", Game("config.ini"), Save("config.ini")},
        {"./a/../config.ini", Game("config.ini"), Save("config.ini")},
        {"data\\dial.txt", Game("data/dial.txt"), Save("data/dial.txt")},
        {Work("slots/game1.sav"), Game("slots/game1.sav"), Save("slots/game1.sav")},
        // Under the working directory (the data file's folder).
        {Game("data/staff.txt"), Game("data/staff.txt"), Save("data/staff.txt")},
        // The save folder is read through the save mapping only.
        {Save("game2.sav"), "", Save("game2.sav")},
        // Outside every place.
        {"/etc/passwd", "", ""},
        {"../outside.txt", "", ""},
        {"a/../../../outside.txt", "", ""},
        // A sibling whose name begins with a place's name is not inside it.
        {Root() + "/workshop/x.txt", "", ""},
        {Root() + "/gameplay/x.txt", "", ""},
        {Root() + "/data/Tarnwick2/x.txt", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bundle(c.name), c.bundle);
        EXPECT_EQ(SaveOf(c.name), c.save);
    }
    std::string out = "left over";
    EXPECT_EQ(LoadSave_BundlePath(out, nullptr), -1);
    EXPECT_EQ(out, "");
}

// Started from a folder that holds the save folder (the home folder, with
// the saves under it): a name maps into the save folder once, and a path
// already in it stays where it is, however often it is mapped.
TEST_F(LoadSaveMapping, ASaveFolderInsideTheCurrentFolderKeepsItsOwnPaths) {
    ASSERT_EQ(chdir(Root().c_str()), 0);
    EXPECT_EQ(SaveOf("game0.sav"), Save("game0.sav"));
    EXPECT_EQ(SaveOf(Save("game0.sav")), Save("game0.sav"));
    EXPECT_EQ(SaveOf(SaveOf("game0.sav")), Save("game0.sav"));
    EXPECT_EQ(SaveOf("data/Tarnwick/game0.sav"), Save("game0.sav"));
}

TEST_F(LoadSaveMapping, AnOutsideNameIsRefusedWithItsMessageForWritingAndSilentlyForReading) {
    ConsoleCapture console;
    EXPECT_EQ(Bundle("/etc/hosts"), "");
    EXPECT_EQ(console.Text(), "");
    EXPECT_EQ(SaveOf("/etc/hosts"), "");
    EXPECT_EQ(console.Text(), "Error! not allowing file operation with filename '/etc/hosts'.\n");
    EXPECT_FALSE(LoadSave_WriteSaveFile("/etc/kk-should-not-exist", "x", 1));
    EXPECT_FALSE(Exists("/etc/kk-should-not-exist"));
}

TEST_F(LoadSaveMapping, LinksOutOfAPlaceAreRefusedAndLinksWithinItFollowed) {
    std::filesystem::create_directories(Root() + "/outside");
    std::filesystem::create_directories(Save("real"));
    std::filesystem::create_directory_symlink(Root() + "/outside", Save("out"));
    std::filesystem::create_directory_symlink(Root() + "/outside", Game("out"));
    std::filesystem::create_directory_symlink(Save("real"), Save("alias"));
    ConsoleCapture console;
    EXPECT_EQ(SaveOf("out/x.txt"), "");
    EXPECT_NE(console.Text().find("not allowing"), std::string::npos);
    EXPECT_EQ(Bundle("out/x.txt"), "");
    EXPECT_EQ(SaveOf("alias/x.txt"), Save("alias/x.txt"));
    EXPECT_FALSE(LoadSave_WriteSaveFile("out/x.txt", "x", 1));
    EXPECT_FALSE(Exists(Root() + "/outside/x.txt"));
}

// A place's real folder is kept between mappings: a place that comes to
// name another folder is looked up again, and what lies below a place is
// walked at every mapping.
TEST_F(LoadSaveMapping, APlaceThatChangesIsLookedUpAgainAndWhatLiesBelowItEveryTime) {
    namespace fs = std::filesystem;
    fs::create_directories(Root() + "/a/sub");
    fs::create_directories(Root() + "/b");
    WriteAll(Root() + "/a/h", "a");
    WriteAll(Root() + "/b/f", "b");
    fs::create_symlink(Root() + "/b/f", Root() + "/a/f"); // from a into b
    fs::create_symlink("../a/h", Root() + "/b/h");        // from b into a
    const std::string place = Root() + "/launch";
    fs::create_directory_symlink(Root() + "/a", place);
    LoadSave_SetLaunchingSaveFolder(place);
    ConsoleCapture console;
    EXPECT_EQ(SaveOf(place + "/f"), "") << "a link out of the place";
    EXPECT_EQ(SaveOf(place + "/h"), place + "/h");
    EXPECT_EQ(SaveOf(place + "/sub/g"), place + "/sub/g");
    fs::create_symlink(Root() + "/b/f", Root() + "/a/sub/g");
    EXPECT_EQ(SaveOf(place + "/sub/g"), "") << "a link planted below the place since the last mapping";
    fs::remove(place);
    fs::create_directory_symlink(Root() + "/b", place);
    EXPECT_EQ(SaveOf(place + "/f"), place + "/f");
    EXPECT_EQ(SaveOf(place + "/h"), "") << "the place is b now, and h leads out of it";
    // A place not made yet: names below it stay inside it.
    LoadSave_SetLaunchingSaveFolder(Root() + "/later/still");
    EXPECT_EQ(SaveOf(Root() + "/later/still/x.sav"), Root() + "/later/still/x.sav");
    LoadSave_SetLaunchingSaveFolder("");
}

// A known place keeps its folder open between mappings: when another folder
// has taken the place's name since (the first moved away), that one is
// walked, and the first again once it is back.
TEST_F(LoadSaveMapping, AFolderThatTookAKnownPlacesNameIsTheOneWalked) {
    namespace fs = std::filesystem;
    const std::string place = Root() + "/launch";
    fs::create_directories(place + "/inner");
    fs::create_directories(Root() + "/outside");
    fs::create_directory_symlink("inner", place + "/f");
    LoadSave_SetLaunchingSaveFolder(place);
    ConsoleCapture console;
    EXPECT_EQ(SaveOf(place + "/f/x.sav"), place + "/f/x.sav");
    fs::rename(place, Root() + "/moved");
    fs::create_directories(place);
    fs::create_directory_symlink(Root() + "/outside", place + "/f");
    EXPECT_EQ(SaveOf(place + "/f/x.sav"), "") << "f leads out of the folder now named by the place";
    fs::remove_all(place);
    fs::rename(Root() + "/moved", place);
    EXPECT_EQ(SaveOf(place + "/f/x.sav"), place + "/f/x.sav");
    LoadSave_SetLaunchingSaveFolder("");
}

TEST_F(LoadSaveMapping, WhitelistsAllowChosenFilesAndFoldersOnlyAtASeparator) {
    const std::string picked = Root() + "/picked/save.txt";
    LoadSave_AddToWhitelist(Whitelist::Save, picked.c_str(), false);
    LoadSave_AddToWhitelist(Whitelist::Save, (Root() + "/temp").c_str(), true);
    LoadSave_AddToWhitelist(Whitelist::Bundle, (Root() + "/opened.txt").c_str(), false);
    ConsoleCapture console;
    EXPECT_EQ(SaveOf(picked), picked);
    EXPECT_EQ(SaveOf(Root() + "/temp/a/b.bin"), Root() + "/temp/a/b.bin");
    EXPECT_EQ(SaveOf(Root() + "/PICKED/save.txt"), "");
    EXPECT_EQ(SaveOf(Root() + "/tempest/b.bin"), "") << "a folder entry is matched at a separator";
    EXPECT_EQ(Bundle(Root() + "/opened.txt"), Root() + "/opened.txt");
    EXPECT_EQ(Bundle(picked), "") << "the lists are separate";
    EXPECT_TRUE(LoadSave_IsWhitelistedPrefix(Whitelist::Save, (Root() + "/temp").c_str()));
    EXPECT_FALSE(LoadSave_IsWhitelistedPrefix(Whitelist::Save, picked.c_str()));
    console.Clear();
    // A whitelisted name under the current folder is still re-rooted, with the warning.
    LoadSave_AddToWhitelist(Whitelist::Save, Work("chosen.txt").c_str(), false);
    EXPECT_EQ(SaveOf(Work("chosen.txt")), Save("chosen.txt"));
    EXPECT_EQ(console.Text(), "Warning! Save location - redirected to: '" + Save("chosen.txt") + "'\n");
}

TEST_F(LoadSaveMapping, SandboxOffAndTheLaunchingGamesFolderAllowTheirNames) {
    LoadSave_SetLaunchingSaveFolder(Root() + "/parent");
    EXPECT_EQ(SaveOf(Root() + "/parent/x.sav"), Root() + "/parent/x.sav");
    EXPECT_EQ(SaveOf(Root() + "/parentx/x.sav"), "");
    LoadSave_SetSandboxOff(true);
    EXPECT_EQ(SaveOf("/var/tmp/x"), "/var/tmp/x");
    EXPECT_EQ(Bundle("/var/tmp/x"), "/var/tmp/x");
    LoadSave_SetSandboxOff(false);
}

TEST_F(LoadSaveMapping, WritesLandWholeWithNoTemporaryFileLeftAndFailuresAreReported) {
    ASSERT_TRUE(LoadSave_WriteSaveFile("deep/er/file.bin", "abc", 3));
    EXPECT_EQ(ReadAll(Save("deep/er/file.bin")), "abc");
    ASSERT_TRUE(LoadSave_WriteSaveFile("deep/er/file.bin", "xy", 2));
    EXPECT_EQ(ReadAll(Save("deep/er/file.bin")), "xy");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(Save("deep/er"))) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // A folder stands where the file should go: the write fails, says so,
    // and leaves nothing behind.
    std::filesystem::create_directories(Save("taken/inner"));
    ConsoleCapture console;
    EXPECT_FALSE(LoadSave_WriteSaveFile("taken", "new", 3));
    EXPECT_EQ(console.Text(), "The file '" + Save("taken") +
                                  "' could not be written (a folder stands where the file belongs): nothing is "
                                  "written.\n");
    int left = 0;
    for (const auto& e : std::filesystem::directory_iterator(Save())) {
        if (e.path().filename().string().rfind(".taken", 0) == 0) ++left;
    }
    EXPECT_EQ(left, 0);
}

// A write killed before its rename leaves its hidden temporary file; the
// next write of that name removes every such leftover of our own naming
// whose writer is gone, and nothing else beside it.
TEST_F(LoadSaveMapping, TheNextWriteOfANameRemovesTheTemporaryFilesAKilledWriteLeft) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(LoadSave_WriteSaveFile("game0.sav", "old", 3));
    struct Entry {
        const char* name;
        bool stays;
    };
    const Entry entries[] = {
        {".game0.sav.writing-a1B2c3", false}, // left by a killed write of game0.sav
        {".game0.sav.writing-ZZZZZZ", false}, // and another
        {".game0.sav.writing-a1B2c", true},   // five letters: not ours
        {".game0.sav.writing-a1B2c3d", true}, // seven
        {".game0.sav.writing-a1-2c3", true},  // not a letter or digit
        {".game0.sav.a1B2c3", true},          // no mark: the game's own file
        {".game0.sav.backup", true},          // nor here
        {".game1.sav.writing-a1B2c3", true},  // another slot's, for its own next write
        {"game0.sav.writing-a1B2c3", true},   // not hidden
    };
    for (const Entry& e : entries)
        WriteAll(Save(e.name), "partial");
    // A folder and a link of our naming are not temporary files of ours.
    fs::create_directories(Save(".game0.sav.writing-dir000"));
    fs::create_symlink(Save("game0.sav"), Save(".game0.sav.writing-link00"));
    // A temporary whose writer still holds its lock is a write under way
    // (another copy of the game saving into the same folder): it stays.
    const std::string being = Save(".game0.sav.writing-Live00");
    WriteAll(being, "being written");
    const int live = ::open(being.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(LoadSave_WriteSaveFile("game0.sav", "new", 3));
    EXPECT_EQ(ReadAll(Save("game0.sav")), "new");
    for (const Entry& e : entries)
        EXPECT_EQ(fs::exists(Save(e.name)), e.stays) << e.name;
    EXPECT_TRUE(fs::is_directory(Save(".game0.sav.writing-dir000")));
    EXPECT_TRUE(fs::is_symlink(Save(".game0.sav.writing-link00")));
    EXPECT_EQ(ReadAll(being), "being written");
    // Once its writer is gone, the next write removes it.
    ::close(live);
    ASSERT_TRUE(LoadSave_WriteSaveFile("game0.sav", "newer", 5));
    EXPECT_FALSE(fs::exists(being));
}

// The game's start removes what killed writes of any name left in the save
// folder, by the same rule: a temporary whose writer still holds its lock
// stays, and nothing but the names the writer makes goes (a hidden file of
// the game's with a six-letter extension is the game's).
TEST_F(LoadSaveMapping, TheStartRemovesTheTemporaryFilesKilledWritesOfEveryNameLeft) {
    namespace fs = std::filesystem;
    struct Entry {
        std::string name;
        bool stays;
    };
    const std::string longest(32, 'n'), tooLong(33, 'n');
    const Entry entries[] = {
        {".game0.sav.writing-a1B2c3", false},
        {".game2.sav.writing-ZZZZZZ", false},
        {".config.ini.writing-x9Y8z7", false},
        {".x.writing-a1B2c3", false},
        {"." + longest + ".writing-a1B2c3", false},
        {"." + tooLong + ".writing-a1B2c3", true}, // the writer cuts a leaf to 32 bytes
        {".game0.sav.writing-a1B2c", true},
        {"game1.sav.writing-a1B2c3", true},
        {".writing-a1B2c3", true},
        {".x.y.backup", true},
        {".game0.sav.a1B2c3", true},
        {"game0.sav.unreadable", true},
    };
    for (const Entry& e : entries)
        WriteAll(Save(e.name), "partial");
    const std::string being = Save(".game1.sav.writing-Live00");
    WriteAll(being, "being written");
    const int live = ::open(being.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    LoadSave_ClearLeftTemporaries();
    for (const Entry& e : entries)
        EXPECT_EQ(fs::exists(Save(e.name)), e.stays) << e.name;
    EXPECT_EQ(ReadAll(being), "being written");
    ::close(live);
}

// A save folder that cannot be made (a file stands at its name) is told
// once, with its name, why, and what is lost, however many files the game
// goes on writing there; none of them is written.
TEST_F(LoadSaveMapping, ASaveFolderThatCannotBeMadeIsToldOnceForAllItsFiles) {
    std::filesystem::remove_all(Save());
    WriteAll(Save(), "a file where the folder belongs");
    ConsoleCapture console;
    for (const char* name : {"config.ini", "game0.sav", "config.ini"})
        EXPECT_FALSE(LoadSave_WriteSaveFile(name, "x", 1)) << name;
    EXPECT_EQ(console.Text(), "The save folder '" + Save() +
                                  "' cannot be made (a file stands where it or a folder above it belongs): "
                                  "'config.ini' and whatever else the game saves are not kept this run.\n");
    EXPECT_EQ(ReadAll(Save()), "a file where the folder belongs");
}

TEST_F(LoadSaveMapping, TheBufferedHandleReadsWholeSkipsTheMarkInTextModeAndWritesOnClose) {
    WriteAll(Save("bom.txt"), "\xEF\xBB\xBFhi");
    LoadSaveFile* text = LoadSave_fopen(Save("bom.txt").c_str(), "rt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(LoadSave_fgetc(text), 'h');
    LoadSave_fclose(text);
    LoadSaveFile* binary = LoadSave_fopen(Save("bom.txt").c_str(), "rb");
    EXPECT_EQ(LoadSave_fgetc(binary), 0xEF);
    LoadSave_fclose(binary);

    // "a+" keeps the contents; closing without a write leaves the file as it was.
    LoadSaveFile* append = LoadSave_fopen(Save("bom.txt").c_str(), "a+");
    EXPECT_EQ(LoadSave_ftell(append), 5);
    EXPECT_TRUE(LoadSave_fclose(append));
    EXPECT_EQ(ReadAll(Save("bom.txt")), "\xEF\xBB\xBFhi");

    LoadSaveFile* write = LoadSave_fopen(Save("bom.txt").c_str(), "w");
    EXPECT_EQ(LoadSave_fputs(write, "a\nb\r\nc"), 7u);
    EXPECT_EQ(ReadAll(Save("bom.txt")), "\xEF\xBB\xBFhi") << "nothing reaches the disk before the close";
    EXPECT_TRUE(LoadSave_fclose(write));
    EXPECT_EQ(ReadAll(Save("bom.txt")), "a\r\nb\r\nc");

    LoadSaveFile* read = LoadSave_fopen(Save("bom.txt").c_str(), "r");
    LoadSave_fseek(read, 0, 2);
    EXPECT_EQ(LoadSave_fgetc(read), -1);
    EXPECT_TRUE(LoadSave_feof(read));
    EXPECT_EQ(LoadSave_fseek(read, 100, 2), 0);
    EXPECT_EQ(LoadSave_fseek(read, -5, 0), 0);
    LoadSave_fclose(read);
    EXPECT_EQ(LoadSave_fopen(Save("missing.txt").c_str(), "r"), nullptr);
}

TEST_F(LoadSaveMapping, ReadRealSkipsBlanksAndNeverReadsPastTheContents) {
    LoadSaveFile* f = LoadSave_fopenMemory(" \r\n 12.5e1x 7", 13);
    double x = 0;
    EXPECT_EQ(LoadSave_ReadReal(f, x), 6);
    EXPECT_EQ(x, 125.0);
    EXPECT_EQ(LoadSave_ReadReal(f, x), 0);
    EXPECT_EQ(x, 0.0);
    LoadSave_fclose(f);
    // A number that runs to the very end of the contents, with no terminator.
    LoadSaveFile* g = LoadSave_fopenMemory("4242", 2);
    EXPECT_EQ(LoadSave_ReadReal(g, x), 2);
    EXPECT_EQ(x, 42.0);
    LoadSave_fclose(g);
    // However many digits a number is written with, it is read whole.
    const std::string digits = std::string(600, '0') + "17 3";
    LoadSaveFile* h = LoadSave_fopenMemory(digits.data(), digits.size());
    EXPECT_EQ(LoadSave_ReadReal(h, x), 602);
    EXPECT_EQ(x, 17.0);
    EXPECT_EQ(LoadSave_ReadReal(h, x), 1);
    EXPECT_EQ(x, 3.0);
    LoadSave_fclose(h);
}

TEST_F(LoadSaveMapping, BeforeTheWorkingDirectoryIsSetTheGameFolderStandsForIt) {
    BuiltinVar_ResetProgramDirectory();
    WriteAll(Game("data/dial.txt"), "text");
    EXPECT_EQ(Bundle(Game("data/dial.txt")), Game("data/dial.txt"));
    EXPECT_EQ(SaveOf(Game("data/dial.txt")), Save("data/dial.txt"));
    LoadSaveFile* f = LoadSave_fopen(Game("data/dial.txt").c_str(), "rt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->data, "text");
    LoadSave_fclose(f);
}
