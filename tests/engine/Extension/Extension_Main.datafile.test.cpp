// Extension packages from EXTN: the call tables, the engine maker's package,
// string flags, a missing library, and the language tables.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Extension/Extension_Main.h"
#include "engine/Support/Support_DLLM.h"
#include "engine/Language/Language_Manager.h"

#include <unistd.h>

#include <filesystem>

namespace {

using kkfixture::Description;
using kkfixture::ExtensionFunction;

// These tests write a description to a data file, load it, and call Extension_Prepare, which drops
// the maker's package, builds the call tables by function id and opens the libraries. Only after
// that do calls by id have anything to dispatch to. This helper gives two packages with one
// function each, under ids 9 and 3, so that a test can tell from the table size which of them
// survived.
Description WithExtensions() {
    Description d;
    // The order matters to the tests: the maker's package is index 0, and Steamworks is index 1,
    // where one test adds a second function.
    d.extensions = {
        {"TaviGames", {{"maker.dll", "", "", 1, {{"maker_fn", "MakerFn", 9, 11, 2, {}}}}}},
        {"Steamworks", {{"steam_glue.dll", "", "", 1, {{"steam_stat", "SteamStat", 3, 11, 2, {1, 2, 1}}}}}},
    };
    return d;
}

TEST_F(DataFileTest, NoExtensionsGiveOneEntryTablesThatDispatchNothing) {
    ASSERT_TRUE(Load(Description()));
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_CallTableSize(), 1);
    ScriptValue result;
    // Id 0 lies inside the one-entry table, but no function is bound there, so the call answers
    // false.
    EXPECT_FALSE(Extension_Call(0, 0, nullptr, result));
}

TEST_F(DataFileTest, TheMakersPackageIsDroppedAndOthersAreBound) {
    ASSERT_TRUE(Load(WithExtensions()));
    EXPECT_EQ(Extension_FindFunction("maker_fn"), 9); // still found before preparation
    ASSERT_TRUE(Extension_Prepare());
    // The dropped package leaves an empty slot. If the list closed up instead, index 0 would now
    // give Steamworks.
    EXPECT_EQ(Extension_Package(0), nullptr);
    EXPECT_EQ(Extension_FindFunction("maker_fn"), -1);
    EXPECT_EQ(Extension_FindFunction("steam_stat"), 3);
    // The table reaches from id 0 to the highest id still bound, here 3 + 1 = 4. Had the maker's
    // id 9 counted, the size would be 10.
    EXPECT_EQ(Extension_CallTableSize(), 4);
    EXPECT_EQ(Extension_CallKind(3), 0);
    // Ids need not be contiguous: an id inside the table that no function uses has kind -1.
    EXPECT_EQ(Extension_CallKind(2), -1);
    // The flags go by argument index and are true for type 1. The declared types 1, 2, 1 give
    // true, false, true, and index 3, which has no declared argument, stays false. The result type
    // 2 is not what stands at index 0.
    std::vector<bool> flags = Extension_StringFlags(3);
    ASSERT_EQ(flags.size(), 17u);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_TRUE(flags[2]);
    EXPECT_FALSE(flags[3]);
}

// A library that is not there fails each definition as the external-call
// layer fails it, and calls of its functions answer 0 and report nothing.
TEST_F(DataFileTest, AMissingLibraryFailsEachDefinitionAndItsCallsAnswerZero) {
    Description d = WithExtensions();
    // Id 5 goes into the same file as id 3, so one missing library has to fail two definitions.
    d.extensions[1].files[0].functions.push_back({"steam_other", "SteamOther", 5, 11, 2, {}});
    ASSERT_TRUE(Load(d));
    ASSERT_TRUE(Extension_Prepare());
    const std::string line = "LoadLibraryA failed with error code 126\n";
    const size_t first = release.text.find(line);
    ASSERT_NE(first, std::string::npos) << release.text;
    // Searching from first + 1 skips the line already found, so only a second report satisfies
    // this.
    EXPECT_NE(release.text.find(line, first + 1), std::string::npos) << "once per function: " << release.text;
    for (int32_t id : {3, 5}) {
        ScriptValue result;
        // The result starts as a string, so a call that left it untouched would fail the checks
        // below. The call still answers true, unlike one to an id without a function.
        ScriptValue_MakeString(&result, "stale");
        EXPECT_TRUE(Extension_Call(id, 0, nullptr, result));
        EXPECT_EQ(result.Kind(), VALUE_REAL);
        EXPECT_EQ(result.real, 0.0);
    }
    EXPECT_FALSE(Error_Shown());
}

// A kind-0 function whose library and symbol are found is called with its
// declared argument and result types.
TEST_F(DataFileTest, AFoundExtensionFunctionIsCalledWithItsDeclaredTypes) {
    // The process id keeps test processes that run at the same time from overwriting or removing
    // each other's copy of the library.
    const std::string name = "libkkext_" + std::to_string(getpid()) + ".so";
    // The + 1 keeps the trailing slash, so a file name can be appended directly. For a path
    // without a slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::filesystem::copy_file(KK_DLL_FIXTURE, folder + name, std::filesystem::copy_options::overwrite_existing);
    Description d;
    // Type 2 is a real and type 1 a string, for arguments and results alike: ext_mix takes real,
    // string, real and gives a real, while ext_greet takes and gives a string.
    d.extensions = {{"pkg", {{name, "", "", 1, {{"ext_mix", "kk_mix", 4, 12, 2, {2, 1, 2}},
                                               {"ext_greet", "kk_greet", 5, 12, 1, {1}}}}}}};
    ASSERT_TRUE(Load(d));
    ASSERT_TRUE(Extension_Prepare());
    ScriptValue mixArgs[3], result;
    ScriptValue_SetReal(&mixArgs[0], 1);
    ScriptValue_MakeString(&mixArgs[1], "abcd");
    ScriptValue_SetReal(&mixArgs[2], 3);
    EXPECT_TRUE(Extension_Call(4, 3, mixArgs, result));
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.real, 3401);
    ScriptValue greetArgs[1];
    ScriptValue_MakeString(&greetArgs[0], "ann");
    // The result still holds the real of the call before and has to change its kind to string
    // here.
    EXPECT_TRUE(Extension_Call(5, 1, greetArgs, result));
    ASSERT_EQ(result.Kind(), VALUE_STRING);
    EXPECT_STREQ(result.str->text, "hi ann");
    EXPECT_FALSE(Error_Shown());
    // Only the values that hold strings are freed; the reals own nothing.
    for (ScriptValue* v : {&mixArgs[1], &greetArgs[0], &result})
        ScriptValue_Free(v);
    // The records go first, then the external-call layer is reset, and the file is removed last,
    // when the test no longer needs it.
    Extensions_Free();
    DLL_Reset();
    std::filesystem::remove(folder + name);
}

TEST_F(DataFileTest, ALibraryNameThatLeavesTheGameFolderIsNeverOpened) {
    // What counts is where the whole path ends: sub/../../evil.so goes down one folder and up two,
    // so it ends one above the game folder. Backslashes separate folders just as slashes do.
    for (const char* name : {"../../lib/evil.so", "sub/../../evil.so", "sub\\..\\..\\evil.so", ".."}) {
        Description d;
        d.extensions = {{"pkg", {{name, "", "", 1, {{"f", "f", 0, 11, 2, {}}}}}}};
        // Without clearing, the refusal of an earlier name would satisfy the check for a later
        // one.
        release.text.clear();
        ASSERT_TRUE(Load(d));
        // A refused library does not fail the preparation; the refusal shows only on the release
        // console.
        ASSERT_TRUE(Extension_Prepare());
        EXPECT_NE(release.text.find("refused: the name leaves the game folder"), std::string::npos) << name;
    }
}

// A library in a folder below the game folder, or one whose name holds two
// dots, stays inside the game folder: it is loaded and its functions called.
TEST_F(DataFileTest, ALibraryNameInsideTheGameFolderIsOpened) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const std::string pid = std::to_string(getpid());
    // Two dots inside a longer name are no step to the parent folder; only a path part that is
    // exactly two dots is.
    const std::string names[] = {"sub_" + pid + "/libkkext.so", "libkk.." + pid + ".so"};
    // copy_file does not create folders, so the subfolder has to exist before the loop.
    std::filesystem::create_directories(folder + "sub_" + pid);
    for (const std::string& name : names) {
        std::filesystem::copy_file(KK_DLL_FIXTURE, folder + name,
                                   std::filesystem::copy_options::overwrite_existing);
        Description d;
        d.extensions = {{"pkg", {{name, "", "", 1, {{"ext_mix", "kk_mix", 4, 12, 2, {2, 1, 2}}}}}}};
        release.text.clear();
        ASSERT_TRUE(Load(d));
        ASSERT_TRUE(Extension_Prepare());
        EXPECT_EQ(release.text.find("refused"), std::string::npos) << release.text;
        ScriptValue args[3], result;
        ScriptValue_SetReal(&args[0], 1);
        ScriptValue_MakeString(&args[1], "abcd");
        ScriptValue_SetReal(&args[2], 3);
        EXPECT_TRUE(Extension_Call(4, 3, args, result));
        EXPECT_EQ(result.real, 3401) << name;
        ScriptValue_Free(&args[1]);
        // Both rounds bind id 4, so the first library's state is dropped before the second is
        // loaded.
        Extensions_Free();
        DLL_Reset();
    }
    std::filesystem::remove_all(folder + "sub_" + pid);
    std::filesystem::remove(folder + names[1]);
}

TEST_F(DataFileTest, AMissingInitialisationFunctionIsFatal) {
    Description d;
    d.extensions = {{"pkg", {{"x.dll", "ext_init", "", 1, {}}}}};
    ASSERT_TRUE(Load(d));
    // Preparation succeeds although neither the library nor its function exists; the fault becomes
    // fatal only when the initialisation functions are run.
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_FALSE(Extension_RunInitFunctions());
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_NE(std::string(Error_Last()).find("Could not locate initialization function ext_init"),
              std::string::npos);
}

TEST_F(DataFileTest, LanguageTablesPointAtEachLanguagesTexts) {
    Description d;
    d.languageEntries = {"a", "b", "c"};
    // Texts belong to entries by position: texts[2] of Deutsch is the text of entry c.
    d.languages = {{"English", "en", {"A", "B", "C"}}, {"Deutsch", "de", {"Ä", "Be", "Ce"}}};
    ASSERT_TRUE(Load(d));
    ASSERT_EQ(g_Languages.languageCount, 2);
    EXPECT_EQ(g_Languages.current, 0);
    EXPECT_STREQ(g_Languages.languages[1].name, "Deutsch");
    EXPECT_STREQ(g_Languages.languages[1].texts[2], "Ce");
    EXPECT_STREQ(g_Languages.entryNames[0], "a");

    // Loading again in the same test also shows that nothing of the first tables remains. With no
    // entries, even a listed language is not counted, and the current language becomes -1 instead
    // of 0.
    d.languageEntries.clear();
    d.languages = {{"English", "en", {}}};
    ASSERT_TRUE(Load(d));
    EXPECT_EQ(g_Languages.languageCount, 0);
    EXPECT_EQ(g_Languages.entryCount, 0);
    EXPECT_EQ(g_Languages.current, -1);
}

} // namespace
