// The modules behind the members, driven through a test client that is
// there: achievements and statistics, cloud files and publishing, workshop
// items, screenshots, overlay and user names, and leaderboards.
#include "engine/Steam/SteamTestFixture.h"

#include "engine/Base/Base64.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Buffer/IBuffer.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Runner/StartUp.h"
#include "support/BuiltinTestSupport.h"
#include "support/CaptureConsole.h"
#include "support/SteamTestClient.h"

#include <algorithm>
#include <cstring>

using namespace steamtest;

namespace {

// Each test starts with Steam already running against a scripted client. Set-up clears the
// client's call list and the log, so a test can compare either one whole and see only what it
// caused itself. Nothing arrives by itself: a test queues a notice or an answer on the client,
// runs a frame to have it handled, and then reads calls, log lines or delivered events.
class SteamRunning : public SteamPlaces {
protected:
    void SetUp() override {
        SteamPlaces::SetUp();
        client = std::make_unique<SteamTestClient>();
        client->achievements = {{"ACH_A", false}, {"ACH_B", false}, {"ACH_DONE", true}, {"ACH_LOCKED", false}};
        client->boards = {"lb1", "lb2"};
        ws1 = Root() + "/ws/1001";
        ws2 = Root() + "/ws/1002";
        // The folders must be listed before Steam_Init, because the start itself walks the
        // installed items and whitelists them.
        client->installed = {{1001, ws1}, {1002, ws2}};
        // Notices that carry 480 count as this game's; the tests send 481 or 999 to stand for
        // another app.
        g_appId = 480;
        Steam_Init();
        ASSERT_TRUE(Steam_IsInitialised());
        client->calls.clear();
        // The start's lines are copied before the log is cleared, since
        // InstalledItemsAreWhitelistedOnceAtStart still has to count them.
        startLog = Log().text();
        Log().Clear();
    }
    void TearDown() override {
        // The hooks outlive a test, so they are taken out here; otherwise the next test would look
        // up buffers through a function set by this one.
        Steam_SetBufferHooks(nullptr, nullptr);
        // The client goes before the base tears down, the reverse of the order in SetUp.
        client.reset();
        SteamPlaces::TearDown();
    }
    // One frame's Steam step.
    void Frame() { Steam_Process(); }
    // Result 1 for app 480 marks the statistics as arrived, but only once the frame has handled
    // the notice. Reading or changing an achievement gives 0 until then.
    void StatsArrive() {
        client->Notice(kSteamCbUserStatsReceived, SteamUserStatsReceived{480, 1, client->steamId});
        Frame();
    }
    // Calls a script function that must return a real and report no error. Functions that return
    // an int64 or undefined would fail the kind check, so tests reach those through call.Call
    // directly.
    double R(const char* name, std::vector<ScriptValue> args = {}) {
        const ScriptValue r = call.Call(name, std::move(args));
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        EXPECT_EQ(BuiltinCaller::Report(), "") << name;
        return r.real;
    }
    // Like R but for text results; it checks neither the kind nor the error report.
    std::string T(const char* name, std::vector<ScriptValue> args = {}) {
        return BuiltinCaller::Text(call.Call(name, std::move(args)));
    }
    // The board named boards[i] found on the server.
    void FindAnswered(size_t i, uint64_t call, bool found = true) {
        // The board's handle is 7000 plus its index, so "lb1" (index 0) becomes 7000 and "lb2"
        // (index 1) becomes 7001; the expected upload and download calls below rely on this. The
        // parameter named call hides the fixture's caller of the same name.
        client->Answer(call, SteamLeaderboardFindResult{7000 + i, static_cast<uint8_t>(found ? 1 : 0)});
        Frame();
    }

    std::unique_ptr<SteamTestClient> client;
    std::string ws1, ws2;
    std::string startLog;
};

// The lines of the cloud, workshop, overlay and leaderboard modules are
// the game's console lines: on the release console, none on the debug one.
TEST_F(SteamRunning, ModuleLinesGoToTheReleaseConsole) {
    // The capture has to exist before the first call, because it only holds lines written during
    // its lifetime.
    kktest::ReleaseConsoleCapture release;
    T("steam_file_read", {Text("missing.txt")});
    R("steam_ugc_set_item_content", {Int64(1), Text("nowhere")});
    client->Notice(kSteamCbOverlayActivated, SteamOverlayActivated{1});
    Frame();
    // Logged off, the upload is refused before any find is sent, and the refusal line is the last
    // of the four expected.
    client->loggedOn = false;
    R("steam_upload_score", {Text("lb1"), Real(5)});
    EXPECT_EQ(release.text, "File read failed: file does not exist\nERROR:failed to find content directory nowhere\n"
                            "Steam overlay now active\nUpload score failed: must be logged on\n");
    EXPECT_EQ(Log().text(), "") << "nothing on the debug console";
}

// --- achievements and statistics ----------------------------------------------------------------

TEST_F(SteamRunning, ChangesWaitForTheStatisticsAndAreStoredOnceInTheNextFrame) {
    EXPECT_EQ(R("steam_stats_ready"), 0);
    EXPECT_EQ(R("steam_set_achievement", {Text("ACH_A")}), 0) << "before the statistics arrived";
    EXPECT_EQ(client->Count("SetAchievement"), 0);
    // App 999 does not match 480, so this notice must neither make the statistics ready nor log
    // the line.
    client->Notice(kSteamCbUserStatsReceived, SteamUserStatsReceived{999, 1, 1});
    Frame();
    EXPECT_EQ(R("steam_stats_ready"), 0) << "another app's statistics";
    EXPECT_FALSE(Log().Has("Received stats and achievements from Steam\n"));
    StatsArrive();
    EXPECT_TRUE(Log().Has("Received stats and achievements from Steam\n"));
    EXPECT_EQ(R("steam_stats_ready"), 1);

    Log().Clear();
    // Three changes in one frame only mark a store as pending. The frame then sends a single
    // StoreStats for all of them, and the frame after that sends none.
    EXPECT_EQ(R("steam_set_achievement", {Text("ACH_A")}), 1);
    EXPECT_EQ(R("steam_set_achievement", {Text("ACH_B")}), 1);
    EXPECT_EQ(R("steam_set_stat_int", {Text("kills"), Real(3)}), 1);
    EXPECT_EQ(client->Count("StoreStats"), 0) << "the store waits for the frame";
    Frame();
    EXPECT_EQ(client->Count("StoreStats"), 1);
    EXPECT_EQ(Log().Count("StoreStats called\n"), 1);
    Frame();
    EXPECT_EQ(client->Count("StoreStats"), 1) << "nothing pending";

    // A store the library refuses is tried again each frame.
    client->storeStatsResult = false;
    // One store has been counted so far. Two refused frames bring it to 3, the first accepted one
    // to 4, and the second accepted frame adds nothing because the pending mark is gone.
    EXPECT_EQ(R("steam_set_stat_float", {Text("time"), Real(1.5)}), 1);
    Frame();
    Frame();
    EXPECT_EQ(client->Count("StoreStats"), 3);
    client->storeStatsResult = true;
    Frame();
    Frame();
    EXPECT_EQ(client->Count("StoreStats"), 4);
    // 1.5 has an exact float form, so it comes back equal after the trip through a float
    // statistic.
    EXPECT_EQ(R("steam_get_stat_float", {Text("time")}), 1.5);
    EXPECT_EQ(R("steam_get_stat_int", {Text("kills")}), 3);
    // An unknown statistic reads as 0 and reports no error, so a script cannot tell it from a real
    // zero.
    EXPECT_EQ(R("steam_get_stat_int", {Text("unknown")}), 0);

    // A change the library refuses leaves nothing pending.
    EXPECT_EQ(R("steam_set_achievement", {Text("NOT_THERE")}), 0);
    Frame();
    EXPECT_EQ(client->Count("StoreStats"), 4);
}

TEST_F(SteamRunning, AchievementReadsAndResets) {
    // The achievement is unlocked, yet it reads 0: "not arrived", "locked" and "no such name" all
    // give the same answer.
    EXPECT_EQ(R("steam_get_achievement", {Text("ACH_DONE")}), 0) << "before the statistics arrived";
    StatsArrive();
    EXPECT_EQ(R("steam_get_achievement", {Text("ACH_DONE")}), 1);
    EXPECT_EQ(R("steam_get_achievement", {Text("ACH_LOCKED")}), 0);
    EXPECT_EQ(R("steam_get_achievement", {Text("NO_SUCH_NAME")}), 0);
    EXPECT_EQ(R("steam_clear_achievement", {Text("ACH_DONE")}), 1);
    EXPECT_EQ(R("steam_get_achievement", {Text("ACH_DONE")}), 0);

    // These return undefined rather than a real, so R cannot be used for them.
    EXPECT_EQ(call.Call("steam_reset_all_stats", {}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(call.Call("steam_reset_all_stats_achievements", {}).Kind(), VALUE_UNDEFINED);
    // One function passes 0 and the other 1, the flag that says whether achievements are reset
    // along with the statistics.
    EXPECT_EQ(client->Count("ResetAllStats 0"), 1);
    EXPECT_EQ(client->Count("ResetAllStats 1"), 1);
    client->calls.clear();
    Frame();
    // The clear and both resets above are covered by one store in the next frame.
    EXPECT_EQ(client->Count("StoreStats"), 1);
}

TEST_F(SteamRunning, StoreNoticesAreLoggedForTheRunningAppOnly) {
    // Result 1 is logged as success, 8 as a failed validation and any other value tried here (2)
    // as an error. The notice for app 481 leaves no line, so six notices give five lines, in the
    // order they were sent.
    client->Notice(kSteamCbUserStatsStored, SteamUserStatsStored{480, 1});
    client->Notice(kSteamCbUserStatsStored, SteamUserStatsStored{480, 8});
    client->Notice(kSteamCbUserStatsStored, SteamUserStatsStored{480, 2});
    client->Notice(kSteamCbUserStatsStored, SteamUserStatsStored{481, 1});
    client->Notice(kSteamCbAchievementStored, SteamAchievementStored{480, "ACH_A"});
    client->Notice(kSteamCbUserStatsReceived, SteamUserStatsReceived{480, 2, 1});
    Frame();
    EXPECT_EQ(Log().text(), "StoreStats - success\nStoreStats - some failed to validate\nError storing stats\n"
                            "achievement store SUCCESS\nRequestStats - failed: 2\n");
}

// --- cloud files and publishing ---------------------------------------------------------------

TEST_F(SteamRunning, ACloudFileIsWrittenReadAndSized) {
    EXPECT_EQ(R("steam_file_write", {Text("save.txt"), Text("hello"), Real(5)}), 1);
    // The file is forgotten before it is written, and the platforms are set only after the write
    // succeeded. 4294967295 is 2^32 - 1, a mask with all 32 bits set.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"FileForget save.txt", "FileWrite save.txt",
                                                       "SetSyncPlatforms save.txt 4294967295"}));
    EXPECT_EQ(T("steam_file_read", {Text("save.txt")}), "hello");
    EXPECT_EQ(R("steam_file_size", {Text("save.txt")}), 5);
    EXPECT_EQ(R("steam_file_exists", {Text("save.txt")}), 1);

    EXPECT_EQ(T("steam_file_read", {Text("missing.txt")}), "");
    EXPECT_TRUE(Log().Has("File read failed: file does not exist\n"));
    Log().Clear();
    // A missing file and an empty one both read as "", so only the log line tells them apart.
    client->cloud["empty.txt"] = "";
    EXPECT_EQ(T("steam_file_read", {Text("empty.txt")}), "");
    EXPECT_EQ(Log().text(), "") << "an empty file is read without a line";

    // A size past the text takes the text and its terminator, nothing more.
    EXPECT_EQ(R("steam_file_write", {Text("short.txt"), Text("ab"), Real(100)}), 1);
    // The length 3 is given explicitly because a plain literal would end at the zero byte. The
    // text has 2 characters plus its terminator, so the requested 100 is cut to 3; the size 5 for
    // "hello" above left the terminator out.
    EXPECT_EQ(client->cloud["short.txt"], std::string("ab\0", 3));
    // A size below 0 goes to the library as it is, which refuses it.
    client->calls.clear();
    EXPECT_EQ(R("steam_file_write", {Text("neg.txt"), Text("xyz"), Real(-1)}), 0);
    // After a refused write the platforms are not set, so the list ends with FileWrite.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"FileForget neg.txt", "FileWrite neg.txt"}));
    EXPECT_EQ(client->cloud.count("neg.txt"), 0u);
    EXPECT_EQ(R("steam_get_quota_total"), 1000);
    EXPECT_EQ(R("steam_get_quota_free"), 600);
}

TEST_F(SteamRunning, ALocalFileIsTakenFromTheSaveFolderBeforeTheGameFolder) {
    // With only the game folder's copy present, that copy is used. Once the save folder holds a
    // file of the same name, it wins, although the script call is unchanged.
    filestest::WriteAll(Game("level.dat"), "from the game");
    EXPECT_EQ(R("steam_file_write_file", {Text("cloud.dat"), Text("level.dat")}), 1);
    EXPECT_EQ(client->cloud["cloud.dat"], "from the game");
    filestest::WriteAll(Save("level.dat"), "from the save");
    EXPECT_EQ(R("steam_file_write_file", {Text("cloud.dat"), Text("level.dat")}), 1);
    EXPECT_EQ(client->cloud["cloud.dat"], "from the save");
    EXPECT_EQ(R("steam_file_write_file", {Text("cloud.dat"), Text("nothing.dat")}), 0);
    EXPECT_TRUE(Log().Has("Failed to find local file nothing.dat\n"));
}

TEST_F(SteamRunning, APublishSharesThenPublishesAndRefusesASecondMeanwhile) {
    // The file has to be in the cloud already; a publish does not upload it, and this refusal must
    // not leave a publish marked as in progress, or the next call would fail.
    EXPECT_EQ(R("steam_publish_workshop_file", {Text("item.dat"), Text(""), Text("T"), Text("D")}), 0);
    EXPECT_TRUE(Log().Has("Write file \"item.dat\" to remote storage first\n"));
    client->cloud["item.dat"] = "x";
    EXPECT_EQ(R("steam_publish_workshop_file", {Text("item.dat"), Text(""), Text("Title"), Text("D")}), 1);
    EXPECT_EQ(client->Count("FileShare"), 1) << "no preview, one share";
    // The share's call number is kept here, as the answer below must reach this share and not some
    // later call.
    const uint64_t share = client->lastCall;
    EXPECT_EQ(R("steam_publish_workshop_file", {Text("item.dat"), Text(""), Text("Title"), Text("D")}), 0);
    EXPECT_TRUE(Log().Has("Workshop publish already in progress...\n"));

    client->Answer(share, SteamFileShareResult{1, 5, "item.dat"});
    Frame();
    // The publish is sent from the frame that handles the share's answer. The empty brackets are
    // the missing preview and 480 is the running app.
    EXPECT_EQ(client->Count("PublishWorkshopFile item.dat [] 480 Title"), 1);
    // lastCall now names the publish itself, because the frame has just sent it.
    client->Answer(client->lastCall, SteamPublishFileResult{1, 99, false});
    Frame();
    EXPECT_TRUE(Log().Has("workshop publish success\n"));
    EXPECT_EQ(R("steam_publish_workshop_file", {Text("item.dat"), Text(""), Text("Title"), Text("D")}), 1)
        << "the publish ended";
}

TEST_F(SteamRunning, AFailedPreviewShareEndsThePublish) {
    client->cloud["item.dat"] = "x";
    client->cloud["preview.png"] = "p";
    EXPECT_EQ(R("steam_publish_workshop_file", {Text("item.dat"), Text("preview.png"), Text("T"), Text("D")}), 1);
    // Two shares must have gone out, one after the other, because the item's call number is worked
    // out below as the preview's minus one.
    ASSERT_EQ(client->Count("FileShare"), 2);
    const uint64_t previewShare = client->lastCall;
    client->Answer(previewShare - 1, SteamFileShareResult{1, 5, "item.dat"});
    // The item's share succeeded, but the preview's ends with result 2. Both answers are handled
    // in the same frame, and one good share must not be enough to publish.
    client->Answer(previewShare, SteamFileShareResult{2, 6, "preview.png"});
    Frame();
    EXPECT_TRUE(Log().Has("File share failed with error: 2\n"));
    EXPECT_EQ(client->Count("PublishWorkshopFile"), 0);
    EXPECT_EQ(R("steam_publish_workshop_file", {Text("item.dat"), Text(""), Text("T"), Text("D")}), 1)
        << "the publish is no longer in progress";
}

// --- workshop items --------------------------------------------------------------------------

TEST_F(SteamRunning, InstalledItemsAreWhitelistedOnceAtStart) {
    // The start in SetUp logged both folders, once each.
    auto count = [&](const std::string& line) {
        int n = 0;
        // The search resumes one character after each hit, so each occurrence is counted and the
        // loop ends at npos.
        for (size_t at = startLog.find(line); at != std::string::npos; at = startLog.find(line, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Adding Workshop Item to whitelist: " + ws1 + "\n"), 1) << startLog;
    EXPECT_EQ(count("Adding Workshop Item to whitelist: " + ws2 + "\n"), 1);
    EXPECT_EQ(count("Found 2 subscribed items\n"), 1);
    std::string path;
    // A path inside a whitelisted folder comes back as it was given. Without the whitelist entry
    // this would not show that the item's folder is reachable.
    LoadSave_SavePath(path, (ws1 + "/mod.txt").c_str());
    EXPECT_EQ(path, ws1 + "/mod.txt") << "the folder is reachable through the file layer";
    Log().Clear();
    const int32_t map = DsMap_CreateEmpty();
    EXPECT_EQ(R("steam_ugc_get_item_install_info", {Int64(1001), Real(map)}), 1);
    EXPECT_EQ(Log().text(), "") << "allowed again: nothing added, nothing logged";
    // An item that is not installed gives 0, and a map index of -1 is accepted without an error
    // report.
    EXPECT_EQ(R("steam_ugc_get_item_install_info", {Int64(5), Real(-1)}), 0);
    const int32_t list = DsList_Create();
    EXPECT_EQ(R("steam_ugc_get_subscribed_items", {Real(list)}), 2);
}

// A legacy item's text names a file: the folder before its last separator
// is allowed, and a bare file name has no folder to allow.
TEST_F(SteamRunning, ALegacyItemAllowsTheFolderOfItsFile) {
    // Both items are added after the start, so neither folder was whitelisted then; only the
    // install info call can do it.
    client->installed.push_back({1003, "item.bin"});
    client->installed.push_back({1004, Root() + "/ws/1004/item.bin"});
    client->legacy = {1003, 1004};
    EXPECT_EQ(R("steam_ugc_get_item_install_info", {Int64(1003), Real(-1)}), 1);
    EXPECT_EQ(Log().text(), "");
    // Had the bare name been treated as a folder, this full path would now be allowed.
    EXPECT_FALSE(LoadSave_IsWhitelistedPrefix(Whitelist::Save, LoadSave_FullPath("item.bin").c_str()));
    EXPECT_EQ(R("steam_ugc_get_item_install_info", {Int64(1004), Real(-1)}), 1);
    EXPECT_EQ(Log().text(), "Adding Workshop Item to whitelist: " + Root() + "/ws/1004\n");
}

TEST_F(SteamRunning, AQueryAnswersWithItsIdAndTwentySevenKeysPerResult) {
    // The query handle is an int64, so it is fetched through call.Call and passed on with Int64.
    const ScriptValue query = call.Call("steam_ugc_create_query_all", {Real(0), Real(1), Real(1)});
    ASSERT_EQ(query.Kind(), VALUE_INT64);
    // The script gives three numbers; the module puts two app ids in front of the page, 0 for the
    // creator and 480 for the consumer.
    EXPECT_EQ(client->calls.back(), "CreateQueryAllUGCRequest 0 1 0 480 1");
    const double id = R("steam_ugc_send_query", {Int64(query.i64)});
    SteamUGCDetails item{};
    // Zeroing the whole record also ends its text fields, so only the title needs to be filled.
    item.result = 1;
    std::strcpy(item.title, "A");
    client->queryResults = {item, item};
    // The answer reports 2 results returned out of 7 matching, not cached. The two counts differ
    // on purpose of the check: num_results and total_matching must not be mixed up.
    client->Answer(client->lastCall, SteamUGCQueryCompleted{static_cast<uint64_t>(query.i64), 1, 2, 7, false});
    Frame();
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 69);
    EXPECT_EQ(events[0].reals.at("id"), id);
    EXPECT_EQ(events[0].texts.at("event_type"), "ugc_query");
    EXPECT_EQ(events[0].reals.at("num_results"), 2);
    EXPECT_EQ(events[0].reals.at("total_matching"), 7);
    EXPECT_EQ(events[0].resultKeyCounts, (std::vector<int32_t>{27, 27}));
    // The handle is released once its answer has been handled, without the script asking for it.
    EXPECT_EQ(client->Count("ReleaseQueryUGCRequest"), 1);

    // Each send gets its own id, even with the same query handle, so a script can match an event
    // to its request.
    const double second = R("steam_ugc_send_query", {Int64(query.i64)});
    EXPECT_NE(second, id);
    client->Answer(client->lastCall, SteamUGCQueryCompleted{static_cast<uint64_t>(query.i64), 1, 0, 0, true});
    Frame();
    const std::vector<SteamEventSeen> empty = SteamTest_DeliverEvents();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_FALSE(empty[0].hasResults) << "no results, no \"results_list\"";
    EXPECT_EQ(empty[0].reals.at("cached_data"), 1);
}

TEST_F(SteamRunning, TagsProgressAndDownloads) {
    ScriptValue tags;
    // The value is set up by hand as an array before its elements are stored. The number 3 in the
    // middle is skipped, which leaves "red,blue".
    tags.kind = VALUE_ARRAY;
    tags.flags = 0;
    tags.arr = ScriptArray_Create(&tags);
    ScriptValue a = Text("red"), b = Real(3), c = Text("blue");
    ScriptArray_SetElement(&tags, &a, 0);
    ScriptArray_SetElement(&tags, &b, 1);
    ScriptArray_SetElement(&tags, &c, 2);
    EXPECT_EQ(R("steam_ugc_set_item_tags", {Int64(9), tags}), 1);
    EXPECT_EQ(client->calls.back(), "SetItemTags red,blue");
    // An array without a single text is refused, and the client is not called.
    EXPECT_EQ(R("steam_ugc_set_item_tags", {Int64(9), builtintest::RealArray({1, 2})}), 0);
    EXPECT_EQ(client->Count("SetItemTags"), 1);
    // A string without text is a text all the same, read as empty.
    ScriptValue none, only;
    ScriptValue_SetString(&none, nullptr);
    only.kind = VALUE_ARRAY;
    only.flags = 0;
    only.arr = ScriptArray_Create(&only);
    ScriptArray_SetElement(&only, &none, 0);
    ScriptArray_SetElement(&only, &a, 1);
    EXPECT_EQ(R("steam_ugc_set_item_tags", {Int64(9), only}), 1);
    // The leading comma is the empty first tag: it is kept as a tag, unlike the number above,
    // which was dropped.
    EXPECT_EQ(client->calls.back(), "SetItemTags ,red");

    EXPECT_EQ(R("steam_ugc_get_item_update_progress", {Int64(9), Real(-1)}), 1);
    EXPECT_EQ(client->Count("GetItemUpdateProgress"), 1);

    const double id = R("steam_ugc_download", {Int64(4242), Text("mod.zip")});
    // The client gets the save prefix joined directly to the script's name; the last 0 is the
    // download priority.
    EXPECT_EQ(client->calls.back(), "UGCDownloadToLocation 4242 " + GetSavePrePend() + "mod.zip 0");
    SteamDownloadUGCResult done{1, 4242, 480, 10, "orig.zip", 1};
    client->Answer(client->lastCall, done);
    Frame();
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].reals.at("id"), id);
    // The event names the destination as the script gave it, without the save prefix.
    EXPECT_EQ(events[0].texts.at("dest_filename"), "mod.zip");
    EXPECT_EQ(events[0].texts.at("original_filename"), "orig.zip");
    // The handle travels as an int64, since a double cannot hold every 64-bit value above 2^53.
    EXPECT_EQ(events[0].int64s.at("ugc_handle"), 4242);

    // Only a name that climbs out of the save folder is refused; the
    // prefix goes before every other name as it stands.
    for (const char* name : {"../outside.zip", "mods/../../outside.zip", "..\\outside.zip"})
        EXPECT_EQ(R("steam_ugc_download", {Int64(4242), Text(name)}), -1) << name;
    EXPECT_EQ(client->Count("UGCDownloadToLocation"), 1) << "a name leaving the save folder never reaches the client";
    // "d..zip" holds two dots but no parent step, so looking for ".." anywhere in the name would
    // refuse it wrongly.
    for (const char* name : {"mods//a.zip", "/b.zip", "C:c.zip", "d..zip"}) {
        EXPECT_GE(R("steam_ugc_download", {Int64(4242), Text(name)}), 0) << name;
        EXPECT_EQ(client->calls.back(), "UGCDownloadToLocation 4242 " + GetSavePrePend() + name + " 0");
    }
}

TEST_F(SteamRunning, ItemNoticesPostTheirEvents) {
    client->Notice(kSteamCbPublishedFileSubscribed, SteamItemNotice{77, 480});
    client->Notice(kSteamCbPublishedFileSubscribed, SteamItemNotice{78, 999});
    Frame();
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 1u) << "another app's notice is ignored";
    EXPECT_EQ(events[0].texts.at("event_type"), "ugc_item_subscribed");
    EXPECT_EQ(events[0].int64s.at("published_file_id"), 77);
}

// --- screenshots, overlay and user names -----------------------------------------------------

TEST_F(SteamRunning, AScreenshotRequestIsAnsweredOnce) {
    EXPECT_EQ(R("steam_is_screenshot_requested"), 0);
    client->Notice(kSteamCbScreenshotRequested, SteamScreenshotRequested{});
    client->Notice(kSteamCbScreenshotRequested, SteamScreenshotRequested{});
    Frame();
    EXPECT_EQ(R("steam_is_screenshot_requested"), 1);
    // Asking clears the request, so a script that polls sees it once, however many notices came
    // before.
    EXPECT_EQ(R("steam_is_screenshot_requested"), 0) << "two requests count as one";

    filestest::WriteAll(Save("shot.png"), "png");
    EXPECT_EQ(R("steam_send_screenshot", {Text("shot.png"), Real(640), Real(360)}), 77);
    // The client is given the full path of the file in the save folder, while the script passes
    // only its name.
    EXPECT_EQ(client->calls.back(), "AddScreenshotToLibrary " + Save("shot.png") + " 640x360");
    // A missing file gives -1 and never reaches the client, as the count below confirms.
    EXPECT_EQ(R("steam_send_screenshot", {Text("gone.png"), Real(640), Real(360)}), -1);
    EXPECT_TRUE(Log().Has("steam_send_screenshot: failed to find file gone.png\n"));
    EXPECT_EQ(client->Count("AddScreenshotToLibrary"), 1);
}

TEST_F(SteamRunning, OverlayDialogsAndItsNotice) {
    // 6 and -1 lie just outside the dialog list, whose last accepted index, 5, opens
    // "Achievements".
    EXPECT_EQ(R("steam_activate_overlay", {Real(6)}), 0);
    EXPECT_EQ(R("steam_activate_overlay", {Real(-1)}), 0);
    EXPECT_EQ(client->Count("ActivateGameOverlay"), 0);
    EXPECT_EQ(R("steam_activate_overlay", {Real(5)}), 1);
    EXPECT_EQ(client->calls.back(), "ActivateGameOverlay Achievements");
    // Opening a dialog does not set the flag; only the notice that the overlay is showing does.
    EXPECT_EQ(R("steam_is_overlay_activated"), 0);
    client->Notice(kSteamCbOverlayActivated, SteamOverlayActivated{1});
    Frame();
    EXPECT_EQ(R("steam_is_overlay_activated"), 1);
    EXPECT_TRUE(Log().Has("Steam overlay now active\n"));
    EXPECT_EQ(R("steam_activate_overlay_store", {Real(480)}), 1);
    EXPECT_EQ(client->calls.back(), "ActivateGameOverlayToStore 480 0");
}

TEST_F(SteamRunning, TwoPersonaNameRequestsCarryTheirOwnIds) {
    client->personas = {{11, "Ann"}, {12, "Bob"}};
    const double first = R("steam_get_user_persona_name", {Int64(11)});
    const double second = R("steam_get_user_persona_name", {Int64(12)});
    EXPECT_NE(first, second);
    // No frame runs here: the client already knows both names, so each request posts its event at
    // once and they arrive in the order of the calls.
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].reals.at("id"), first);
    EXPECT_EQ(events[0].texts.at("persona_name"), "Ann");
    EXPECT_EQ(events[0].int64s.at("steamid"), 11);
    EXPECT_EQ(events[1].reals.at("id"), second);
    EXPECT_EQ(events[1].texts.at("persona_name"), "Bob");
    EXPECT_EQ(T("steam_get_persona_name"), "Tester");
    // The Steam id comes back as an int64, which R would reject.
    EXPECT_EQ(call.Call("steam_get_user_steam_id", {}).i64, static_cast<int64_t>(client->steamId));
    EXPECT_EQ(R("steam_get_user_account_id"), 0x42);
}

// --- leaderboards ---------------------------------------------------------------------------

TEST_F(SteamRunning, UploadsWaitForOneFindAndAForcedOneGoesWithMethodTwo) {
    const double post = R("steam_upload_score", {Text("lb1"), Real(10)});
    // Post ids count up by one per accepted upload, whether or not the board has been found yet.
    EXPECT_EQ(R("steam_upload_score_ext", {Text("lb1"), Real(20), Real(1)}), post + 1);
    EXPECT_EQ(client->Count("FindLeaderboard lb1"), 1) << "one find for two queued uploads";
    EXPECT_EQ(client->Count("UploadLeaderboardScore"), 0);
    // The queued uploads made no client calls of their own, so lastCall is still the find.
    FindAnswered(0, client->lastCall);
    EXPECT_TRUE(Log().Has("found leaderboard: lb1\n"));
    // The recorded numbers are board, method, score and count of detail words: the plain upload
    // uses method 1, the forced one method 2.
    EXPECT_EQ(client->Count("UploadLeaderboardScore 7000 1 10 0"), 1);
    EXPECT_EQ(client->Count("UploadLeaderboardScore 7000 2 20 0"), 1);
    EXPECT_TRUE(Log().Has("Sending queued LB post: lb1, 20 \n"));

    client->Answer(client->lastCall, SteamLeaderboardScoreUploaded{1, 7000, 20, 1, 1, 2});
    Frame();
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].texts.at("event_type"), "leaderboard_upload");
    EXPECT_EQ(events[0].texts.at("lb_name"), "lb1");
    EXPECT_EQ(events[0].reals.at("updated"), 1);
    EXPECT_EQ(events[0].reals.at("score"), 20);
    // Upload events carry "post_id" instead of the "id" that downloads and queries use.
    EXPECT_EQ(events[0].reals.count("id"), 0u);
    const double postId = events[0].reals.at("post_id");
    // Either of the two queued ids is accepted, so the test does not depend on the order in which
    // the queue is sent.
    EXPECT_TRUE(postId == post || postId == post + 1);

    client->loggedOn = false;
    EXPECT_EQ(R("steam_upload_score", {Text("lb1"), Real(5)}), -1);
    client->loggedOn = true;
    // The first two uploads took post and post + 1. The refused one returned -1 without using a
    // number, so this one is post + 2.
    EXPECT_EQ(R("steam_upload_score", {Text("lb1"), Real(5)}), post + 2) << "a refused upload takes no post id";
    EXPECT_EQ(client->Count("UploadLeaderboardScore 7000 1 5 0"), 1) << "a found board uploads at once";
}

// Bytes written to a buffer, read back one unsigned byte at a time.
class SteamByteBuffer final : public IBuffer {
public:
    explicit SteamByteBuffer(std::vector<uint8_t> bytes) : m_data(std::move(bytes)) {}
    bool Write(int32_t, const ScriptValue*) override { return false; }
    int32_t WriteValue(int32_t, const ScriptValue*) override { return -1; }
    // Only unsigned bytes can be read; another type, or a read at the end, returns false and
    // leaves the position alone.
    bool Read(int32_t type, ScriptValue* out) override {
        if (type != BUFFER_U8 || m_at >= m_data.size()) return false;
        ScriptValue_SetReal(out, m_data[m_at++]);
        return true;
    }
    int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count) override {
        const int64_t asked = static_cast<int64_t>(elementSize) * count;
        // Gives the smaller of what was asked and what is left, in bytes rather than elements:
        // with 10 bytes, position 8 and a request for 4, it copies 2 and returns 2. A zero or
        // negative request copies nothing.
        const size_t n = std::min<size_t>(asked > 0 ? static_cast<size_t>(asked) : 0, m_data.size() - m_at);
        if (n > 0) std::memcpy(destination, m_data.data() + m_at, n);
        m_at += n;
        return static_cast<int32_t>(n);
    }
    bool WriteString(const char*) override { return false; }
    char* ReadString() override { return nullptr; }
    void Seek(int32_t base, int32_t offset) override {
        // Base 0 counts from the start, 1 from the current position and any other value from the
        // end.
        const int64_t to = (base == 0 ? 0 : base == 1 ? static_cast<int64_t>(m_at) : static_cast<int64_t>(m_data.size())) + offset;
        // Clamping keeps the position between 0 and the size; ReadBytes subtracts it from the
        // size, and an unsigned result below zero would wrap to a huge count.
        m_at = static_cast<size_t>(std::clamp<int64_t>(to, 0, static_cast<int64_t>(m_data.size())));
    }
    int32_t Tell() const override { return static_cast<int32_t>(m_at); }
    int32_t Size() const override { return static_cast<int32_t>(m_data.size()); }

private:
    std::vector<uint8_t> m_data;
    size_t m_at = 0;
};

// These are global because the hook is a plain function that receives only an index. The vector
// owns the buffers; the hook hands out a borrowed pointer.
std::vector<std::unique_ptr<SteamByteBuffer>> g_steamTestBuffers;
IBuffer* SteamTestBuffer(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(g_steamTestBuffers.size()) ? g_steamTestBuffers[index].get()
                                                                                  : nullptr;
}

TEST_F(SteamRunning, DetailBuffersGiveWordsUpToSixtyFour) {
    g_steamTestBuffers.clear();
    // One buffer holds the bytes 1 to 10, the other 300 bytes of value 7, which is more than an
    // upload may carry.
    std::vector<uint8_t> ten, many(300, 7);
    for (uint8_t i = 1; i <= 10; ++i)
        ten.push_back(i);
    g_steamTestBuffers.push_back(std::make_unique<SteamByteBuffer>(ten));
    g_steamTestBuffers.push_back(std::make_unique<SteamByteBuffer>(many));
    Steam_SetBufferHooks(SteamTestBuffer, nullptr);
    // A first upload gets the board found, so the buffer uploads below go out at once and their
    // details can be checked without another frame.
    R("steam_upload_score", {Text("lb1"), Real(1)});
    FindAnswered(0, client->lastCall);

    EXPECT_GE(R("steam_upload_score_buffer", {Text("lb1"), Real(2), Real(0)}), 1);
    // Ten bytes round up to three 4-byte words. The lowest byte comes first, so 1, 2, 3, 4 become
    // 0x04030201.
    ASSERT_EQ(client->lastUploadDetails.size(), 3u);
    EXPECT_EQ(client->lastUploadDetails[0], 0x04030201);
    EXPECT_EQ(client->lastUploadDetails[2], 0x00000A09) << "two data bytes, two zero bytes";
    R("steam_upload_score_buffer_ext", {Text("lb1"), Real(3), Real(1), Real(1)});
    // The limit is 64 words of 4 bytes, which is 256 bytes, so 44 of the 300 are left out.
    EXPECT_EQ(client->lastUploadDetails.size(), 64u);
    EXPECT_TRUE(Log().Has("steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes\n"));
    EXPECT_EQ(client->Count("UploadLeaderboardScore 7000 2 3 64"), 1);
    // Only indexes 0 and 1 exist. The score is still uploaded, but with no details, instead of
    // those left from the call before.
    R("steam_upload_score_buffer", {Text("lb1"), Real(4), Real(9)});
    EXPECT_TRUE(Log().Has("buffer index 9 does not exist - no data will be uploaded\n"));
    EXPECT_TRUE(client->lastUploadDetails.empty());
    g_steamTestBuffers.clear();
}

// The runner's own buffers, found through the hooks that start-up connects:
// every kind gives its first bytes as they lie, whatever its alignment.
TEST_F(SteamRunning, DetailWordsAreTheFirstBytesOfEveryKindOfBuffer) {
    Runner_RegisterChunkReaders();
    R("steam_upload_score", {Text("lb1"), Real(1)});
    FindAnswered(0, client->lastCall);
    struct Case {
        int32_t kind;
        int32_t alignment;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 4}, Case{2, 8}, Case{3, 1}}) {
        SCOPED_TRACE(c.kind);
        const int32_t b = Buffer_Create(16, c.kind, c.alignment);
        ASSERT_GE(b, 0);
        const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        ASSERT_EQ(Buffer_Get(b)->WriteBytes(bytes, 1, 10), 10);
        // The buffer has room for 16 bytes but only 10 are used, so three words are expected and
        // not four.
        ASSERT_EQ(Buffer_Get(b)->UsedSize(), 10);
        // The position is moved off the start on purpose: the details must still begin at byte 0,
        // and position 3 must be there again afterwards.
        Buffer_Get(b)->Seek(0, 3);
        EXPECT_GE(R("steam_upload_score_buffer", {Text("lb1"), Real(2), Real(b)}), 1);
        EXPECT_EQ(client->lastUploadDetails, (std::vector<int32_t>{0x04030201, 0x08070605, 0x00000A09}));
        EXPECT_EQ(Buffer_Get(b)->Tell(), 3) << "the position is put back";
        Buffer_Delete(b);
    }
}

TEST_F(SteamRunning, ADownloadKeepsAHundredEntriesOfSixtyFourDetails) {
    R("steam_create_leaderboard", {Text("lb1"), Real(2), Real(1)});
    EXPECT_EQ(client->calls.back(), "FindOrCreateLeaderboard lb1 2 1");
    R("steam_create_leaderboard", {Text("lb1"), Real(2), Real(1)});
    EXPECT_EQ(client->Count("FindOrCreateLeaderboard"), 1) << "a find is pending";
    FindAnswered(0, client->lastCall);
    // The quote in the name checks that it is escaped in the entries text, which would otherwise
    // end the string early.
    client->personas[500] = "Q\"uote";
    // The client offers 70 details per entry, 6 more than are kept.
    client->downloadDetails = 70;
    const double id = R("steam_download_scores", {Text("lb1"), Real(1), Real(250)});
    // The asked range of 1 to 250 goes to the client uncut; the limit of 100 applies only when the
    // entries are read back.
    EXPECT_EQ(client->calls.back(), "DownloadLeaderboardEntries 7000 0 1 250");
    client->Answer(client->lastCall, SteamLeaderboardScoresDownloaded{7000, 55, 250});
    Frame();
    EXPECT_TRUE(Log().Has("got scores for lb:lb1 100 entries\n"));
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 1u);
    const SteamEventSeen& e = events[0];
    EXPECT_EQ(e.reals.at("id"), id);
    EXPECT_EQ(e.reals.at("status"), 0);
    EXPECT_EQ(e.texts.at("lb_name"), "lb1");
    EXPECT_EQ(e.reals.at("num_entries"), 100);
    const std::string& text = e.texts.at("entries");
    // rfind with position 0 can match only at the start, so this tests how the text begins.
    EXPECT_EQ(text.rfind("{\n\"entries\": [\n", 0), 0u);
    // The last entry has no comma after its brace, while the first entry, checked below, has one.
    EXPECT_EQ(text.substr(text.size() - 4), "}\n]}");
    int lines = 0;
    for (size_t at = text.find("{ \"name\""); at != std::string::npos; at = text.find("{ \"name\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 100);
    // The first entry's 64 words (0 .. 63) as base64.
    std::vector<int32_t> words(64);
    for (int32_t k = 0; k < 64; ++k)
        words[k] = k;
    // 64 words are 256 bytes. One more character leaves room for a terminator, and c_str() below
    // cuts the text at the first zero byte.
    std::string b64(Base64_EncodedSize(256) + 1, '\0');
    Base64_Encode(words.data(), 256, b64.data());
    EXPECT_NE(text.find("{ \"name\":\"Q\\\"uote\" , \"score\":1000 , \"rank\":1, \"data\":\"" + std::string(b64.c_str()) +
                        "\" },\n"),
              std::string::npos)
        << text.substr(0, 600);
}

TEST_F(SteamRunning, AMissingLeaderboardsDownloadFails) {
    const double id = R("steam_download_friends_scores", {Text("nope")});
    EXPECT_EQ(client->calls.back(), "FindLeaderboard nope");
    // Handle 0 with the found flag 0 means the library answered but knows no such board; this is
    // not retried.
    client->Answer(client->lastCall, SteamLeaderboardFindResult{0, 0});
    Frame();
    EXPECT_TRUE(Log().Has("Failed to find leaderboard \"nope\"\n"));
    const std::vector<SteamEventSeen> events = SteamTest_DeliverEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].reals.at("id"), id);
    EXPECT_EQ(events[0].texts.at("event_type"), "leaderboard_download");
    EXPECT_EQ(events[0].reals.at("status"), -1);
    EXPECT_EQ(events[0].reals.at("num_entries"), 0);
    // On failure "entries" and "lb_name" are the number 0, not texts, so a script has to look at
    // "status" before using them.
    EXPECT_EQ(events[0].reals.at("entries"), 0);
    EXPECT_EQ(events[0].reals.at("lb_name"), 0);
    // No call result may stay registered once its answer has been handled, on the failed path as
    // well.
    EXPECT_EQ(client->registeredCallResults(), 0);
}

TEST_F(SteamRunning, AFindThatFailsOnIOIsRetriedWithTheSameCall) {
    R("steam_create_leaderboard", {Text("lb2"), Real(1), Real(0)});
    const uint64_t first = client->lastCall;
    // The last argument marks an IO failure. It turns the same empty result into a retry instead
    // of a final "not found".
    client->Answer(first, SteamLeaderboardFindResult{0, 0}, true);
    Frame();
    EXPECT_TRUE(Log().Has("IO Error finding leaderboard \"lb2\" - retrying\n"));
    // The retry repeats the create call with its sort and display values 1 and 0, and does not
    // fall back to a plain find.
    EXPECT_EQ(client->Count("FindOrCreateLeaderboard lb2 1 0"), 2);
    FindAnswered(1, client->lastCall);
    EXPECT_TRUE(Log().Has("found leaderboard: lb2\n"));
    EXPECT_EQ(client->registeredCallResults(), 0);
}

} // namespace
