// The Steam built-in family: the 82 members in their registration order,
// each behind the test every member makes first, with the result it gives
// while the services do not run.
#include "engine/Code/Code_Function.h"
#include "engine/Run/GameStep.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Steam/Steam_Main.h"

namespace {

// Exposes the Steam services to game scripts and keeps each call harmless while those services are
// down. A table pairs every script name with a callback and an argument count, and the
// registration function starts Steam, hooks its per-frame step and hands the rows over. Except for
// one row, the callback is a small generated wrapper that asks for the start state at call time
// and then either forwards to the real member or writes a fixed answer. This enum names those
// fixed answers, chosen per row, since scripts expect a different kind of value from different
// members.
enum class SteamNotInit { MinusOne, Zero, EmptyText, Undefined, Int64MinusOne };

// Each pair of member and fallback makes its own function with the plain callback signature, so
// the table can hold it like a hand-written built-in. Both values are template arguments because a
// bare function pointer has no room to carry them at run time.
template <BuiltinCallback Member, SteamNotInit Fallback> KK_BUILTIN(SteamGuarded) {
    // Tested on every call and not once at registration, so the same callback changes its answer
    // when the services start or shut down.
    if (Steam_IsInitialised()) {
        // The arguments go through untouched and the member writes the result itself. The return
        // below keeps the fallback from overwriting it.
        Member(result, self, other, argc, args);
        return;
    }
    switch (Fallback) {
    // A real -1 marks failure for members whose good answers may include 0, so a script can tell
    // the two apart.
    case SteamNotInit::MinusOne: ScriptValue_SetReal(&result, -1.0); break;
    // Zero reads as false: steam_initialised answers 0 here. Note that steam_get_user_persona_name
    // also gives a number, while steam_get_persona_name gives text.
    case SteamNotInit::Zero: ScriptValue_SetReal(&result, 0.0); break;
    case SteamNotInit::EmptyText: ScriptValue_SetString(&result, ""); break;
    // Writes nothing, so the result stays as the caller prepared it. steam_reset_all_stats and
    // steam_ugc_start_item_update use this.
    case SteamNotInit::Undefined: break;
    // For the user id and the query handles: the script gets a 64-bit integer -1 and not a real,
    // the same number as MinusOne but another value kind.
    case SteamNotInit::Int64MinusOne: ScriptValue_SetInt64(&result, -1); break;
    }
}

// One row of the table. The name points at a string literal, so it stays valid for the whole run
// and the row owns nothing.
struct SteamMember {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

using SteamNI = SteamNotInit;
// Lets a row give only the bare fallback name: MinusOne becomes SteamNI::MinusOne, and the member
// becomes a template argument of the wrapper. A new member should go through this macro unless it
// makes the start test itself.
#define KK_STEAM(name, member, argc, fallback) {name, SteamGuarded<member, SteamNI::fallback>, argc}

// The first row is entered without the wrapper because that member reads its argument before it
// tests the start state; wrapping it would skip that read while Steam is down. The rows are
// registered from top to bottom, so moving one changes the registration order.
const SteamMember kSteamMembers[] = {
    {"steam_activate_overlay", F_SteamActivateOverlay, 1},
    KK_STEAM("steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0, MinusOne),
    KK_STEAM("steam_is_overlay_activated", F_SteamIsOverlayActivated, 0, MinusOne),
    KK_STEAM("steam_get_persona_name", F_SteamGetPersonaName, 0, EmptyText),
    KK_STEAM("steam_initialised", F_SteamInitialised, 0, Zero),
    KK_STEAM("steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0, MinusOne),
    KK_STEAM("steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0, MinusOne),
    KK_STEAM("steam_file_persisted", F_SteamFilePersisted, 1, MinusOne),
    KK_STEAM("steam_get_quota_total", F_SteamGetQuotaTotal, 0, MinusOne),
    KK_STEAM("steam_get_quota_free", F_SteamGetQuotaFree, 0, MinusOne),
    KK_STEAM("steam_file_write", F_SteamFileWrite, 3, MinusOne),
    KK_STEAM("steam_file_write_file", F_SteamFileWriteFile, 2, MinusOne),
    KK_STEAM("steam_file_read", F_SteamFileRead, 1, EmptyText),
    KK_STEAM("steam_file_delete", F_SteamFileDelete, 1, MinusOne),
    KK_STEAM("steam_file_exists", F_SteamFileExists, 1, MinusOne),
    KK_STEAM("steam_file_size", F_SteamFileSize, 1, MinusOne),
    KK_STEAM("steam_file_share", F_SteamFileShare, 1, MinusOne),
    KK_STEAM("steam_publish_workshop_file", F_SteamPublishWorkshopFile, 4, MinusOne),
    KK_STEAM("steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0, MinusOne),
    KK_STEAM("steam_send_screenshot", F_SteamSendScreenshot, 3, MinusOne),
    KK_STEAM("steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0, MinusOne),
    KK_STEAM("steam_get_user_steam_id", F_SteamGetUserSteamId, 0, Int64MinusOne),
    KK_STEAM("steam_current_game_language", F_SteamCurrentGameLanguage, 1, EmptyText),
    KK_STEAM("steam_available_languages", F_SteamAvailableLanguages, 1, EmptyText),
    KK_STEAM("steam_activate_overlay_browser", F_SteamActivateOverlayBrowser, 1, Zero),
    KK_STEAM("steam_activate_overlay_user", F_SteamActivateOverlayUser, 2, Zero),
    KK_STEAM("steam_activate_overlay_store", F_SteamActivateOverlayStore, 1, Zero),
    KK_STEAM("steam_get_user_persona_name", F_SteamGetUserPersonaName, 1, Zero),
    KK_STEAM("steam_set_achievement", F_SteamSetAchievement, 1, MinusOne),
    KK_STEAM("steam_get_achievement", F_SteamGetAchievement, 1, MinusOne),
    KK_STEAM("steam_clear_achievement", F_SteamClearAchievement, 1, MinusOne),
    KK_STEAM("steam_set_stat_int", F_SteamSetStatInt, 2, MinusOne),
    KK_STEAM("steam_set_stat_float", F_SteamSetStatFloat, 2, MinusOne),
    KK_STEAM("steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3, MinusOne),
    KK_STEAM("steam_get_stat_int", F_SteamGetStatInt, 1, MinusOne),
    KK_STEAM("steam_get_stat_float", F_SteamGetStatFloat, 1, MinusOne),
    KK_STEAM("steam_get_stat_avg_rate", F_SteamGetStatAvgRate, 1, MinusOne),
    KK_STEAM("steam_reset_all_stats", F_SteamResetAllStats, 0, Undefined),
    KK_STEAM("steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0, Undefined),
    KK_STEAM("steam_stats_ready", F_SteamStatsReady, 0, MinusOne),
    KK_STEAM("steam_create_leaderboard", F_SteamCreateLeaderboard, 3, MinusOne),
    KK_STEAM("steam_upload_score", F_SteamUploadScore, 2, MinusOne),
    KK_STEAM("steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3, MinusOne),
    KK_STEAM("steam_download_scores", F_SteamDownloadScores, 3, MinusOne),
    KK_STEAM("steam_download_friends_scores", F_SteamDownloadFriendsScores, 1, MinusOne),
    KK_STEAM("steam_upload_score_buffer", F_SteamUploadScoreBuffer, 3, MinusOne),
    KK_STEAM("steam_upload_score_ext", F_SteamUploadScoreExt, 3, MinusOne),
    KK_STEAM("steam_upload_score_buffer_ext", F_SteamUploadScoreBufferExt, 4, MinusOne),
    KK_STEAM("steam_get_app_id", F_SteamGetAppId, 0, MinusOne),
    KK_STEAM("steam_get_user_account_id", F_SteamGetUserAccountId, 0, MinusOne),
    KK_STEAM("steam_ugc_download", F_SteamUgcDownload, 2, MinusOne),
    KK_STEAM("steam_ugc_create_item", F_SteamUgcCreateItem, 2, MinusOne),
    KK_STEAM("steam_ugc_start_item_update", F_SteamUgcStartItemUpdate, 2, Undefined),
    KK_STEAM("steam_ugc_set_item_title", F_SteamUgcSetItemTitle, 2, MinusOne),
    KK_STEAM("steam_ugc_set_item_description", F_SteamUgcSetItemDescription, 2, MinusOne),
    KK_STEAM("steam_ugc_set_item_visibility", F_SteamUgcSetItemVisibility, 2, MinusOne),
    KK_STEAM("steam_ugc_set_item_tags", F_SteamUgcSetItemTags, 2, MinusOne),
    KK_STEAM("steam_ugc_set_item_content", F_SteamUgcSetItemContent, 2, MinusOne),
    KK_STEAM("steam_ugc_set_item_preview", F_SteamUgcSetItemPreview, 2, MinusOne),
    KK_STEAM("steam_ugc_submit_item_update", F_SteamUgcSubmitItemUpdate, 2, MinusOne),
    KK_STEAM("steam_ugc_get_item_update_progress", F_SteamUgcGetItemUpdateProgress, 2, MinusOne),
    KK_STEAM("steam_ugc_subscribe_item", F_SteamUgcSubscribeItem, 1, MinusOne),
    KK_STEAM("steam_ugc_unsubscribe_item", F_SteamUgcUnsubscribeItem, 1, MinusOne),
    KK_STEAM("steam_ugc_num_subscribed_items", F_SteamUgcNumSubscribedItems, 0, MinusOne),
    KK_STEAM("steam_ugc_get_subscribed_items", F_SteamUgcGetSubscribedItems, 1, MinusOne),
    KK_STEAM("steam_ugc_get_item_install_info", F_SteamUgcGetItemInstallInfo, 2, MinusOne),
    KK_STEAM("steam_ugc_get_item_update_info", F_SteamUgcGetItemUpdateInfo, 2, MinusOne),
    KK_STEAM("steam_ugc_request_item_details", F_SteamUgcRequestItemDetails, 2, MinusOne),
    KK_STEAM("steam_ugc_create_query_user", F_SteamUgcCreateQueryUser, 4, Int64MinusOne),
    KK_STEAM("steam_ugc_create_query_user_ex", F_SteamUgcCreateQueryUserEx, 7, Int64MinusOne),
    KK_STEAM("steam_ugc_create_query_all", F_SteamUgcCreateQueryAll, 3, Int64MinusOne),
    KK_STEAM("steam_ugc_create_query_all_ex", F_SteamUgcCreateQueryAllEx, 5, Int64MinusOne),
    KK_STEAM("steam_ugc_query_set_cloud_filename_filter", F_SteamUgcQuerySetCloudFilenameFilter, 2, MinusOne),
    KK_STEAM("steam_ugc_query_set_match_any_tag", F_SteamUgcQuerySetMatchAnyTag, 2, MinusOne),
    KK_STEAM("steam_ugc_query_set_search_text", F_SteamUgcQuerySetSearchText, 2, MinusOne),
    KK_STEAM("steam_ugc_query_set_ranked_by_trend_days", F_SteamUgcQuerySetRankedByTrendDays, 2, MinusOne),
    KK_STEAM("steam_ugc_query_add_required_tag", F_SteamUgcQueryAddRequiredTag, 2, MinusOne),
    KK_STEAM("steam_ugc_query_add_excluded_tag", F_SteamUgcQueryAddExcludedTag, 2, MinusOne),
    KK_STEAM("steam_ugc_query_set_return_long_description", F_SteamUgcQuerySetReturnLongDescription, 2, MinusOne),
    KK_STEAM("steam_ugc_query_set_return_total_only", F_SteamUgcQuerySetReturnTotalOnly, 2, MinusOne),
    KK_STEAM("steam_ugc_query_set_allow_cached_response", F_SteamUgcQuerySetAllowCachedResponse, 2, MinusOne),
    KK_STEAM("steam_ugc_send_query", F_SteamUgcSendQuery, 1, MinusOne),
};
#undef KK_STEAM

// Stops the build when a row is lost or added without changing the count. It does not notice
// swapped rows, a wrong argument count or a wrong fallback.
static_assert(sizeof(kSteamMembers) / sizeof(kSteamMembers[0]) == 82, "the family has 82 members");

} // namespace

// Registration does not depend on whether Steam started: the names exist either way, and scripts
// that use them then get the fallbacks.
void Steam_RegisterBuiltins() {
    Steam_Init();
    // Set even after a failed start, since Steam_Process returns at once while the services do not
    // run.
    GameStep_Hooks().steamCallbacks = Steam_Process;
    for (const SteamMember& m : kSteamMembers)
        Builtin_Register(m.name, m.callback, m.argumentCount);
}
