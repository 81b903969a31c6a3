// The achievement and cloud built-ins and the achievement cache: argument
// errors, the cloud ids, and the cache file read at start and written back
// whole at game end (an emptied list as an empty file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Tavi_Achievements.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Script/Script_Main.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/OneScriptChunk.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::CallCatching;
using builtintest::CallReal;
using valuetest::Real;
using valuetest::Str;

namespace {

using Achievements = platformtest::PlatformPlaces;

// Builds one cache record as the file holds it: four bytes of kind, low byte first, the name, a
// zero byte that ends it, then four bytes of value, low byte first. Record(1, "a", i) is therefore
// 4 + 1 + 1 + 4 = 10 bytes long, a size the list limit test counts on.
std::string Record(uint32_t kind, const std::string& name, uint32_t value) {
    std::string r;
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<char>(kind >> (8 * i)));
    r += name;
    r.push_back('\0');
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<char>(value >> (8 * i)));
    return r;
}

// A callback script that counts its arguments and leaves an error behind
// it, as a failed run does.
int g_callbackArguments = -1;
// Sets both the error text and the occurred flag, and hands back the result untouched. The
// argument count is kept in a global because the signature leaves no other way to pass it to the
// test.
ScriptValue& LeavesAnError(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue**) {
    g_callbackArguments = argc;
    Error_SetLast("the callback's own error");
    Error_SetOccurred();
    return result;
}
const CompiledFunction kLeavesAnError[] = {{"vsl_Script_leaves", reinterpret_cast<void*>(&LeavesAnError)}};
CompiledCodeInfo g_leavesInfo{0, 0, 1, nullptr, nullptr, kLeavesAnError, nullptr};

} // namespace

TEST_F(Achievements, PostsCheckTheirArgumentsAndTheServiceIsUnavailable) {
    EXPECT_EQ(CallReal("achievement_available", {}), 0);
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
    };
    const Case cases[] = {
        {"achievement_post", {Str("first_blood"), Real(100)}, ""},
        {"achievement_post", {Real(100), Str("first_blood")}, "Illegal argument type"},
        {"achievement_post", {Str("first_blood")}, "Illegal argument count"},
        {"achievement_increment", {Str("a"), Str("b")}, "Illegal argument type"},
        {"achievement_post_score", {Str("board"), Real(5), Real(1)}, "Illegal argument count"},
        {"cloud_string_save", {Real(1), Real(2)}, "Illegal argument type"},
        {"cloud_file_save", {Str("a")}, "Illegal argument count"},
    };
    // The result is 0 for the accepted post as well as for the refused calls, so only the error
    // text tells them apart.
    for (const Case& c : cases) {
        const auto outcome = CallCatching(c.name, c.args);
        EXPECT_EQ(outcome.error, c.error) << c.name;
        EXPECT_EQ(outcome.result.real, 0) << c.name;
    }
    // Even the well-formed achievement_post above leaves no entry in the cache.
    EXPECT_TRUE(AchievementCache_Entries().empty());
    // With two arguments the leaderboard kind is 1; nothing is reported.
    EXPECT_EQ(builtintest::Call("achievement_map_leaderboard", {Str("a"), Str("b")}).Kind(), VALUE_UNDEFINED);
    // The capture starts only here, so the exact comparison below covers the output of
    // achievement_event alone.
    kktest::ReleaseConsoleCapture lines;
    EXPECT_EQ(CallReal("achievement_event", {Str("e")}), 0);
    EXPECT_EQ(lines.text, "Calling F_Tavi_AchievementEvent\n");
    EXPECT_EQ(builtintest::CallText("openfeint_accept_challenge", {}), "");
}

TEST_F(Achievements, CloudSavesAnswerTheNextRequestIdWithoutTakingIt) {
    kktest::ReleaseConsoleCapture lines;
    // A file that can't be opened is not a script error: the call answers 0 and prints a line.
    EXPECT_EQ(CallReal("cloud_file_save", {Str("missing.sav"), Str("slot")}), 0);
    EXPECT_EQ(lines.text, "ERROR!!! :: Failed to open file: missing.sav\n");
    filestest::WriteAll(Save("slot1.sav"), "data");
    // Peeking doesn't use the id up, and neither do the saves. That is why four calls in a row are
    // all expected to answer this same number.
    const double id = Async_PeekNextId();
    EXPECT_EQ(CallReal("cloud_file_save", {Str("slot1.sav"), Str("slot")}), id);
    EXPECT_EQ(CallReal("cloud_file_save", {Str("slot1.sav"), Str("slot")}), id);
    EXPECT_EQ(CallReal("cloud_string_save", {Str("text"), Real(0)}), id);
    EXPECT_EQ(CallReal("cloud_synchronise", {}), id);
}

TEST_F(Achievements, ACacheOfTwoRecordsIsWrittenBackByteForByte) {
    // The first value has zero bytes at its low end, directly after the zero that ends the name. A
    // reader that skipped zeros or took the value for text would lose its place before the second
    // record.
    const std::string bytes = Record(1, "first_blood", 0x42C80000u) + Record(2, "board", 1234);
    filestest::WriteAll(Save("playerachievementcache.dat"), bytes);
    AchievementCache_Load();
    const std::vector<AchievementCacheRecord> entries = AchievementCache_Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, 1u);
    EXPECT_EQ(entries[0].name, "first_blood");
    EXPECT_EQ(entries[0].value, 0x42C80000u);
    EXPECT_EQ(entries[1].kind, 2u);
    EXPECT_EQ(entries[1].value, 1234u);
    // The input file is removed first, so the bytes compared below can only come from the write at
    // shutdown.
    std::remove(Save("playerachievementcache.dat").c_str());
    Achievements_Shutdown();
    EXPECT_EQ(filestest::ReadAll(Save("playerachievementcache.dat")), bytes);
}

TEST_F(Achievements, ACutShortLastRecordYieldsOnlyTheWholeOnes) {
    const std::string whole = Record(1, "a", 1) + Record(3, "bb", 2);
    const std::string cut = Record(2, "cccc", 3);
    // The cut record is 4 + 4 + 1 + 4 = 13 bytes long, and each length stops in a different place:
    // 1 inside the kind, 4 before the name, 7 after three of its four letters with no ending zero,
    // and 12 one byte short of the whole value.
    for (size_t keep : {size_t{1}, size_t{4}, size_t{7}, cut.size() - 1}) {
        // Starts each pass from an empty list, so entries of the pass before can't add to the
        // count of 2.
        AchievementCache_Clear();
        filestest::WriteAll(Save("playerachievementcache.dat"), whole + cut.substr(0, keep));
        AchievementCache_Load();
        EXPECT_EQ(AchievementCache_Entries().size(), 2u) << keep;
        Achievements_Shutdown();
        // The leftover bytes are dropped from the file too, not carried along behind the whole
        // records.
        EXPECT_EQ(filestest::ReadAll(Save("playerachievementcache.dat")), whole) << keep;
    }
}

TEST_F(Achievements, AnEmptiedListLeavesAnEmptyFileAndNoListWritesNone) {
    // Nothing has been loaded or added yet, so this shutdown must not create a file.
    Achievements_Shutdown();
    EXPECT_FALSE(filestest::Exists(Save("playerachievementcache.dat")));
    filestest::WriteAll(Save("playerachievementcache.dat"), Record(1, "sent", 1));
    AchievementCache_Load();
    ASSERT_EQ(AchievementCache_Entries().size(), 1u);
    // Taking out the only record leaves a list that exists but is empty. Shutdown must still write
    // it, or the old file would bring the removed record back at the next load.
    AchievementCache_RemoveFirst();
    Achievements_Shutdown();
    EXPECT_TRUE(filestest::Exists(Save("playerachievementcache.dat")));
    EXPECT_EQ(filestest::ReadAll(Save("playerachievementcache.dat")), "");
}

TEST_F(Achievements, TheListHoldsAtMost2049Entries) {
    std::string bytes;
    // One record more than the list holds, each with its own value, so it shows which one is left
    // out.
    for (uint32_t i = 0; i < 2050; ++i)
        bytes += Record(1, "a", i);
    filestest::WriteAll(Save("playerachievementcache.dat"), bytes);
    AchievementCache_Load();
    EXPECT_EQ(AchievementCache_Entries().size(), 2049u);
    EXPECT_FALSE(AchievementCache_Add(1, "a", 0));
    // The first 2049 * 10 = 20490 bytes remain, so it is the last record that was dropped. No
    // shutdown is called in this test: the file is already cut down by this point.
    EXPECT_EQ(filestest::ReadAll(Save("playerachievementcache.dat")), bytes.substr(0, 2049u * 10));
    // One free place is enough for the next add to succeed, and the new entry goes to the end.
    AchievementCache_RemoveFirst();
    EXPECT_TRUE(AchievementCache_Add(2, "b", 7));
    EXPECT_EQ(AchievementCache_Entries().back().name, "b");
}

// The asynchronous step drains the platform's callback queue: each script
// runs with its arguments, and an error it leaves is reported, not fatal.
TEST_F(Achievements, ACallbackScriptsPendingErrorIsReported) {
    if (Builtin_FindByName("ds_queue_create") < 0) DS_RegisterBuiltins();
    std::vector<uint8_t> image;
    ASSERT_TRUE(LinkOneScript(image, "scr_leaves", &g_leavesInfo));
    const double queue = CallReal("ds_queue_create", {});
    // One callback lies flat in the queue: script 0, the argument count 2, then the two arguments
    // themselves.
    for (const ScriptValue& v : {Real(0), Real(2), Str("a"), Real(5)})
        builtintest::Call("ds_queue_enqueue", {Real(queue), v});
    Platform_SetCallbackQueue(static_cast<int32_t>(queue));
    // No run can leave -1 here, so the 2 expected below proves that the script was called.
    g_callbackArguments = -1;
    const std::string report = valuetest::ErrorReportOf([] { Async_ProcessQueue(); });
    // The queue, the error flag and the linked script are global, so they are put back before the
    // checks and later tests don't inherit them.
    Platform_SetCallbackQueue(-1);
    Error_ClearOccurred();
    Scripts_Free();
    EXPECT_EQ(g_callbackArguments, 2);
    EXPECT_NE(report.find("the callback's own error"), std::string::npos) << report;
    EXPECT_EQ(report.find("FATAL"), std::string::npos) << report;
    // All four values were taken out, although the script left an error.
    EXPECT_EQ(CallReal("ds_queue_size", {Real(queue)}), 0);
}
