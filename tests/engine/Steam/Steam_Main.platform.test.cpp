// Starting the Steam services (no app id, a positive and a negative one,
// the product's absent library, a second start, a client that is there),
// the 82 members without the services, and the ordered shutdown.
#include "engine/Steam/SteamTestFixture.h"

#include "engine/Code/Code_Error.h"
#include "engine/Run/GameStep.h"
#include "platform/Steam.h"
#include "support/CaptureConsole.h"
#include "support/SteamTestClient.h"

using namespace steamtest;

namespace {

class SteamStart : public SteamPlaces {};

// The lines in this order in the text (others may lie between them).
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t from = 0;
    for (const std::string& line : lines) {
        const size_t at = text.find(line, from);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "'" << line << "' missing or out of order in:\n" << text;
        from = at + line.size();
    }
    return ::testing::AssertionSuccess();
}

std::string AppIdFile() {
    return g_programFolder + "/steam_appid.txt";
}

} // namespace

TEST_F(SteamStart, AppIdZeroWritesNothingLoadsNothingAndShutdownSaysSo) {
    const int32_t loads = HostSteam_LoadAttempts();
    Steam_Init();
    EXPECT_FALSE(filestest::Exists(AppIdFile()));
    EXPECT_EQ(HostSteam_LoadAttempts(), loads);
    EXPECT_EQ(call.Real("steam_initialised", {}), 0);
    EXPECT_EQ(Log().text(), "");
    Steam_Shutdown();
    EXPECT_EQ(Log().text(), "Not shutting down steam as it is not initialised\n");
    EXPECT_TRUE(g_waits.empty());
}

TEST_F(SteamStart, APositiveAppIdFileHoldsExactlyItsDigits) {
    g_appId = 480;
    Steam_Init();
    EXPECT_EQ(filestest::ReadAll(AppIdFile()), "480");
    EXPECT_TRUE(Log().Has("steamfile:" + AppIdFile() + "\n"));
}

TEST_F(SteamStart, ANegativeAppIdWritesNoFileAndLogsItsMagnitude) {
    const struct {
        int32_t appId;
        const char* magnitude;
    } cases[] = {{-480, "480"}, {INT32_MIN, "2147483648"}};
    for (const auto& c : cases) {
        Steam_ResetState();
        Log().Clear();
        g_appId = c.appId;
        Steam_Init();
        EXPECT_FALSE(filestest::Exists(AppIdFile())) << c.appId;
        EXPECT_TRUE(Log().Has(std::string("Steam being initialised with appId ") + c.magnitude + "\n")) << Log().text();
    }
}

// The file is opened for writing in place: a longer old one is cut to the
// digits, and one that cannot be opened is told by the one line.
TEST_F(SteamStart, TheAppIdFileIsWrittenInPlaceAndAFailedOpenIsOneLine) {
    filestest::WriteAll(AppIdFile(), "1234567");
    g_appId = 480;
    Steam_Init();
    EXPECT_EQ(filestest::ReadAll(AppIdFile()), "480");

    Steam_ResetState();
    Log().Clear();
    g_programFolder = Root() + "/no such folder";
    Steam_Init();
    EXPECT_TRUE(InOrder(Log().text(), {"steamfile:" + AppIdFile() + "\n", "Failed to open " + AppIdFile() + "\n",
                                       "Steam_Init\n"}));
    const size_t from = Log().text().find("steamfile:");
    const size_t to = Log().text().find("Steam_Init\n");
    EXPECT_EQ(Log().text().substr(from, to - from),
              "steamfile:" + AppIdFile() + "\nFailed to open " + AppIdFile() + "\n");
}

TEST_F(SteamStart, TheAbsentLibraryLogsItsThreeLinesAndASecondStartOnlySaysSo) {
    g_appId = 480;
    const int32_t loads = HostSteam_LoadAttempts();
    Steam_Init();
    EXPECT_TRUE(InOrder(Log().text(), {"Steam_Init\n", "ERROR: Failed to load steam_api.dll error 126\n",
                                       "Failed LoadSteamLib() call: Error loading steam_api.dll\n",
                                       "SteamInit failed: Error loading steam_api.dll\n"}));
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(HostSteam_LoadAttempts(), loads + 1);
    Log().Clear();
    Steam_Init();
    EXPECT_EQ(Log().text(), "Steam already initialised\n");
    EXPECT_EQ(HostSteam_LoadAttempts(), loads + 1);
}

TEST_F(SteamStart, AClientThatRefusesToStartOrLacksAnExportFails) {
    SteamTestClient client;
    g_appId = 480;
    client.initSafeResult = false;
    Steam_Init();
    EXPECT_TRUE(InOrder(Log().text(), {"Steam - SteamAPI_InitSafe\n", "SteamAPI_InitSafe() failed\n",
                                       "SteamInit failed: Steam must be running to play this game "
                                       "(SteamAPI_InitSafe() failed)\n"}));
    EXPECT_EQ(client.calls.back(), "FreeLibrary");
    EXPECT_FALSE(Steam_IsInitialised());

    Steam_ResetState();
    Log().Clear();
    client.initSafeResult = true;
    client.missingRunCallbacks = true;
    Steam_Init();
    EXPECT_TRUE(InOrder(Log().text(), {"ERROR: Failed to find function SteamAPI_RunCallbacks error 127\n",
                                       "Failed LoadSteamLib() call: Failed to find steam api functions\n",
                                       "SteamInit failed: Failed to find steam api functions\n"}));
    EXPECT_FALSE(Steam_IsInitialised());
}

// Every member, registered in order with its argument count, gives its
// not-initialised result from the product's stand-in without an error and
// without reaching for the library.
TEST_F(SteamStart, EveryMemberGivesItsNotInitialisedResult) {
    enum Want { kMinus1, kZero, kEmpty, kUndefined, kInt64Minus1 };
    struct Member {
        const char* name;
        int32_t argc;
        Want want;
        bool game; // the game itself calls it
    };
    const Member members[] = {
        {"steam_activate_overlay", 1, kMinus1, false},
        {"steam_is_overlay_enabled", 0, kMinus1, false},
        {"steam_is_overlay_activated", 0, kMinus1, false},
        {"steam_get_persona_name", 0, kEmpty, false},
        {"steam_initialised", 0, kZero, true},
        {"steam_is_cloud_enabled_for_app", 0, kMinus1, false},
        {"steam_is_cloud_enabled_for_account", 0, kMinus1, false},
        {"steam_file_persisted", 1, kMinus1, false},
        {"steam_get_quota_total", 0, kMinus1, false},
        {"steam_get_quota_free", 0, kMinus1, false},
        {"steam_file_write", 3, kMinus1, false},
        {"steam_file_write_file", 2, kMinus1, false},
        {"steam_file_read", 1, kEmpty, false},
        {"steam_file_delete", 1, kMinus1, false},
        {"steam_file_exists", 1, kMinus1, false},
        {"steam_file_size", 1, kMinus1, false},
        {"steam_file_share", 1, kMinus1, false},
        {"steam_publish_workshop_file", 4, kMinus1, false},
        {"steam_is_screenshot_requested", 0, kMinus1, true},
        {"steam_send_screenshot", 3, kMinus1, true},
        {"steam_is_user_logged_on", 0, kMinus1, false},
        {"steam_get_user_steam_id", 0, kInt64Minus1, false},
        {"steam_current_game_language", 1, kEmpty, false},
        {"steam_available_languages", 1, kEmpty, false},
        {"steam_activate_overlay_browser", 1, kZero, false},
        {"steam_activate_overlay_user", 2, kZero, false},
        {"steam_activate_overlay_store", 1, kZero, false},
        {"steam_get_user_persona_name", 1, kZero, false},
        {"steam_set_achievement", 1, kMinus1, true},
        {"steam_get_achievement", 1, kMinus1, true},
        {"steam_clear_achievement", 1, kMinus1, true},
        {"steam_set_stat_int", 2, kMinus1, false},
        {"steam_set_stat_float", 2, kMinus1, false},
        {"steam_set_stat_avg_rate", 3, kMinus1, false},
        {"steam_get_stat_int", 1, kMinus1, false},
        {"steam_get_stat_float", 1, kMinus1, false},
        {"steam_get_stat_avg_rate", 1, kMinus1, false},
        {"steam_reset_all_stats", 0, kUndefined, false},
        {"steam_reset_all_stats_achievements", 0, kUndefined, false},
        {"steam_stats_ready", 0, kMinus1, true},
        {"steam_create_leaderboard", 3, kMinus1, false},
        {"steam_upload_score", 2, kMinus1, false},
        {"steam_download_scores_around_user", 3, kMinus1, false},
        {"steam_download_scores", 3, kMinus1, false},
        {"steam_download_friends_scores", 1, kMinus1, false},
        {"steam_upload_score_buffer", 3, kMinus1, false},
        {"steam_upload_score_ext", 3, kMinus1, false},
        {"steam_upload_score_buffer_ext", 4, kMinus1, false},
        {"steam_get_app_id", 0, kMinus1, false},
        {"steam_get_user_account_id", 0, kMinus1, false},
        {"steam_ugc_download", 2, kMinus1, false},
        {"steam_ugc_create_item", 2, kMinus1, false},
        {"steam_ugc_start_item_update", 2, kUndefined, false},
        {"steam_ugc_set_item_title", 2, kMinus1, false},
        {"steam_ugc_set_item_description", 2, kMinus1, false},
        {"steam_ugc_set_item_visibility", 2, kMinus1, false},
        {"steam_ugc_set_item_tags", 2, kMinus1, false},
        {"steam_ugc_set_item_content", 2, kMinus1, false},
        {"steam_ugc_set_item_preview", 2, kMinus1, false},
        {"steam_ugc_submit_item_update", 2, kMinus1, false},
        {"steam_ugc_get_item_update_progress", 2, kMinus1, false},
        {"steam_ugc_subscribe_item", 1, kMinus1, false},
        {"steam_ugc_unsubscribe_item", 1, kMinus1, false},
        {"steam_ugc_num_subscribed_items", 0, kMinus1, false},
        {"steam_ugc_get_subscribed_items", 1, kMinus1, false},
        {"steam_ugc_get_item_install_info", 2, kMinus1, false},
        {"steam_ugc_get_item_update_info", 2, kMinus1, false},
        {"steam_ugc_request_item_details", 2, kMinus1, false},
        {"steam_ugc_create_query_user", 4, kInt64Minus1, false},
        {"steam_ugc_create_query_user_ex", 7, kInt64Minus1, false},
        {"steam_ugc_create_query_all", 3, kInt64Minus1, false},
        {"steam_ugc_create_query_all_ex", 5, kInt64Minus1, false},
        {"steam_ugc_query_set_cloud_filename_filter", 2, kMinus1, false},
        {"steam_ugc_query_set_match_any_tag", 2, kMinus1, false},
        {"steam_ugc_query_set_search_text", 2, kMinus1, false},
        {"steam_ugc_query_set_ranked_by_trend_days", 2, kMinus1, false},
        {"steam_ugc_query_add_required_tag", 2, kMinus1, false},
        {"steam_ugc_query_add_excluded_tag", 2, kMinus1, false},
        {"steam_ugc_query_set_return_long_description", 2, kMinus1, false},
        {"steam_ugc_query_set_return_total_only", 2, kMinus1, false},
        {"steam_ugc_query_set_allow_cached_response", 2, kMinus1, false},
        {"steam_ugc_send_query", 1, kMinus1, false},
    };
    ASSERT_EQ(std::size(members), 82u);
    g_appId = 480;
    Steam_Init();
    ASSERT_FALSE(Steam_IsInitialised());
    const int32_t loads = HostSteam_LoadAttempts();
    const int32_t first = Builtin_FindByName(members[0].name);
    int games = 0;
    for (size_t i = 0; i < std::size(members); ++i) {
        const Member& m = members[i];
        SCOPED_TRACE(m.name);
        const int32_t index = Builtin_FindByName(m.name);
        EXPECT_EQ(index, first + static_cast<int32_t>(i)) << "registration order";
        BuiltinFunction* entry = Builtin_Entry(index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->argumentCount, m.argc);
        std::vector<ScriptValue> args;
        for (int32_t k = 0; k < m.argc; ++k)
            args.push_back(k == 0 ? Real(1) : Text("name"));
        const ScriptValue r = call.Call(m.name, args);
        EXPECT_EQ(BuiltinCaller::Report(), "");
        switch (m.want) {
        case kMinus1:
            ASSERT_EQ(r.Kind(), VALUE_REAL);
            EXPECT_EQ(r.real, -1);
            break;
        case kZero:
            ASSERT_EQ(r.Kind(), VALUE_REAL);
            EXPECT_EQ(r.real, 0);
            break;
        case kEmpty:
            ASSERT_EQ(r.Kind(), VALUE_STRING);
            EXPECT_EQ(BuiltinCaller::Text(r), "");
            break;
        case kUndefined: EXPECT_EQ(r.Kind(), VALUE_UNDEFINED); break;
        case kInt64Minus1:
            ASSERT_EQ(r.Kind(), VALUE_INT64);
            EXPECT_EQ(r.i64, -1);
            break;
        }
        games += m.game ? 1 : 0;
    }
    EXPECT_EQ(games, 7);
    EXPECT_EQ(HostSteam_LoadAttempts(), loads) << "no member reaches for the library";
    EXPECT_EQ(Async_Count(), 0) << "no member queues a request";
}

TEST_F(SteamStart, TheRegistrarStartsFirstAndHooksTheFrameStep) {
    g_appId = 480;
    GameStep_Hooks().steamCallbacks = nullptr;
    Builtin_Clear();
    Steam_RegisterBuiltins();
    EXPECT_EQ(Builtin_Count(), 82);
    EXPECT_TRUE(Log().Has("SteamInit failed: Error loading steam_api.dll\n"));
    EXPECT_EQ(GameStep_Hooks().steamCallbacks, &Steam_Process);
}

// A client that is there: the start's lines in order, the modules started,
// and at the end the nine shutdown lines with the one-second wait between
// freeing the library and going on.
TEST_F(SteamStart, AStartedClientShutsDownWithNineLinesAndAOneSecondWait) {
    SteamTestClient client;
    g_appId = 480;
    Steam_Init();
    ASSERT_TRUE(Steam_IsInitialised());
    EXPECT_TRUE(InOrder(Log().text(),
                        {"Steam_Init\n", "Steam - SteamAPI_InitSafe\n", "Steam - SteamClient()->SetWarningMessageHook()\n",
                         "Steam - Steam_UserStats_Init()\n", "Steam - Steam_RemoteStorage_Init()\n",
                         "Steam - Steam_Screenshots_Init()\n", "Steam - Steam_Friends_Init()\n",
                         "Steam - Steam_UGC_Init()\n", "g_bSteamInitialised being set to true", "Steam_Init\n",
                         "LoadSteamLib and _steamInit both ok\n"}));
    ASSERT_NE(client.warningHook, nullptr);
    client.warningHook(2, "a warning\n");
    EXPECT_TRUE(Log().Has("a warning\n"));
    EXPECT_EQ(call.Real("steam_initialised", {}), 1);
    EXPECT_EQ(client.Count("RequestCurrentStats"), 1);
    EXPECT_EQ(client.Count("HookScreenshots 1"), 1);
    EXPECT_EQ(client.registeredCallbacks(), 8) << "three statistics, screenshot, overlay, three item notices";

    Log().Clear();
    client.calls.clear();
    Steam_Shutdown();
    EXPECT_EQ(Log().text(), "Steam_Shutdown1\nSteam_Shutdown2\nSteam_Shutdown3\nSteam_Shutdown4\nSteam_Shutdown5\n"
                            "Steam_Shutdown6\nSteam_Shutdown7\nSteam_Shutdown8\nSteam_Shutdown9\n");
    EXPECT_EQ(client.calls, (std::vector<std::string>{"SteamAPI_Shutdown", "FreeLibrary"}));
    EXPECT_EQ(client.registeredCallbacks(), 0) << "every module unregistered its holders";
    EXPECT_EQ(g_waits, std::vector<int64_t>{1000000});
    EXPECT_EQ(g_clockUs, 1000000);
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(call.Real("steam_initialised", {}), 0);
}

TEST_F(SteamStart, TheFetchStopsAtTheFirstMissingInterface) {
    SteamTestClient client;
    client.offered = kSteamSlotUserStats; // user, friends, utilities and two more
    g_appId = 480;
    Steam_Init();
    ASSERT_TRUE(Steam_IsInitialised()) << "the fetch's outcome is ignored";
    EXPECT_EQ(client.Count("RequestCurrentStats"), 0);
    EXPECT_TRUE(Log().Has("SteamUGC is NULL, stopping init\n"));
    EXPECT_EQ(call.Call("steam_file_exists", {Text("a")}).real, 0) << "no remote storage: a failure, never a crash";
    EXPECT_EQ(call.Call("steam_set_achievement", {Text("a")}).real, 0);
    EXPECT_EQ(call.Real("steam_is_overlay_enabled", {}), 1);
}

// The start and the statistics lines are the runner's console lines; only
// the library's warnings go to the debug console.
TEST_F(SteamStart, StartAndStatisticsLinesGoToTheRunnersConsole) {
    SteamTestClient client;
    client.achievements = {{"ACH_A", false}};
    g_appId = 480;
    kktest::ReleaseConsoleCapture release;
    Steam_Init();
    ASSERT_TRUE(Steam_IsInitialised());
    EXPECT_TRUE(InOrder(release.text, {"steamfile:", "Steam_Init\n", "Steam - SteamAPI_InitSafe\n",
                                       "Steam - Steam_UGC_Init()\n", "g_bSteamInitialised being set to true",
                                       "LoadSteamLib and _steamInit both ok\n"}));
    client.warningHook(2, "a warning\n");
    client.Notice(kSteamCbUserStatsReceived, SteamUserStatsReceived{480, 1, client.steamId});
    Steam_Process();
    EXPECT_EQ(call.Call("steam_set_achievement", {Text("ACH_A")}).real, 1);
    Steam_Process();
    EXPECT_TRUE(InOrder(release.text, {"Received stats and achievements from Steam\n", "StoreStats called\n"}));
    EXPECT_EQ(Log().text(), "a warning\n") << "the debug console holds the warning alone";
}
