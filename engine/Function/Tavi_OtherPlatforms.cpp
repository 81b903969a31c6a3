// The built-ins of services other systems have (consoles, phones, store
// applications, push notifications, advertising, analytics, clickable
// overlays): registered so that scripts written for several systems load
// and run here unchanged, each with its fixed result and, for some
// families, a console line naming the missing service. Where a family
// checks its arguments, the checks are those of the systems that have it.
#include "engine/Function/Tavi_Functions.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"

#include <string>
#include <vector>

namespace {

// A row for the tables in which one callback serves the whole table: the script name and the
// argument count handed to Builtin_Register. The callback is left out because the registering loop
// supplies it, so moving a row to another table also changes its result and its console line. A
// count of -1 stands for a varying number of arguments, as with xboxone_fire_event.
struct OtherPlatformName {
    const char* name;
    int32_t count;
};

// A row that carries its own callback, for names whose routines differ from their neighbours.
// Several rows may share a callback and still declare different counts: ads_disable and
// Tavi_DisableAds both run F_AdsDisable, one with 1 argument and the other with 0, so a callback
// has to cope with the counts of the rows that point at it.
struct OtherPlatformEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

// Gives the stubs their numeric result as a real, so a script sees 0 or -1 as an ordinary number.
// The stubs that don't call it leave result exactly as the caller passed it in.
void OtherReal(ScriptValue& result, double value) {
    ScriptValue_SetReal(&result, value);
}

// The one routine behind every name of the shared list.
KK_BUILTIN(F_OtherPlatformStub) {
    // Reads no argument, so the declared counts in the shared list, from 0 to 8 or -1, make no
    // difference here. The answer is silent: a script that polls one of these names each frame
    // doesn't fill the console.
    OtherReal(result, -1);
}

// Serves the whole win8_ table. The arguments are not looked at, and the console line is written
// on each call, not just the first. A query such as win8_device_touchscreen_available therefore
// reads 0 and also logs.
KK_BUILTIN(F_Win8Stub) {
    OtherReal(result, 0);
    g_ReleaseConsole->Output("Windows8 functionality not supported\n");
}
// The same behaviour for the uwp_ names of kOtherPlatformUwp, with its own wording. The six uwp_
// names in the shared list, such as uwp_is_suspending, don't come here: they answer -1 without a
// line.
KK_BUILTIN(F_UwpStub) {
    OtherReal(result, 0);
    g_ReleaseConsole->Output("Windows UWP functionality not supported\n");
}

// --- push notifications ------------------------------------------------------------------------------

KK_BUILTIN(F_PushLocalNotification) {
    // 0 here, against -1 from the other five push names, which print nothing. Only the request to
    // post a notification is worth a line in the console.
    OtherReal(result, 0);
    g_ReleaseConsole->Output("Push notification functionality not supported on this platform\n");
}
// Shared by the queries, the cancel and the badge number names of the push family, registered with
// 0 or 1 arguments; none of them are read.
KK_BUILTIN(F_PushMinusOne) {
    OtherReal(result, -1);
}

// --- Windows Phone tiles -----------------------------------------------------------------------------

void WinphoneLine() {
    // The one place that holds the Windows Phone wording. The tile routines call it once a call
    // counts as well formed; a refused call prints its "incorrect arguments" line instead, so a
    // single call never prints both.
    g_ReleaseConsole->Output("Windows Phone functionality not supported on this platform\n");
}
// Used by the tile count and by both spellings of the background colour. It leaves result
// untouched, unlike the other tile routines, which set it to 0.
KK_BUILTIN(F_WinphoneLineOnly) {
    WinphoneLine();
}
// Registered with two arguments but checks neither, so it has no refusal path: whatever is passed,
// the result is 0 and the console gets the standard line.
KK_BUILTIN(F_WinphoneTileWideContent) {
    OtherReal(result, 0);
    WinphoneLine();
}

// Pairs a built-in's name with the word its refusal message prints between the brackets. It
// affects that message only; the accepted argument is one string for all of these names.
struct WinphoneTextName {
    const char* name;
    const char* parameter;
};
// Its names have to match the F_WinphoneTileText rows of kOtherPlatformOwn letter for letter,
// because the lookup compares the running built-in's name with them. A name that is registered but
// absent here still works, but its refusal falls back to the word "title".
const WinphoneTextName kWinphoneTextNames[] = {
    {"winphone_tile_title", "title"},
    {"winphone_tile_back_title", "title"},
    {"winphone_tile_back_content", "content"},
    {"winphone_tile_back_content_wide", "content"},
    {"winphone_tile_front_image", "filename"},
    {"winphone_tile_front_image_small", "filename"},
    {"winphone_tile_front_image_wide", "filename"},
    {"winphone_tile_back_image", "filename"},
    {"winphone_tile_back_image_wide", "filename"},
    {"winphone_tile_icon_image", "filename"},
    {"winphone_tile_small_icon_image", "filename"},
    {"winphone_tile_small_background_image", "filename"},
};

// One routine for the twelve one-text names: the running built-in's name
// says which parameter word the refusal shows.
KK_BUILTIN(F_WinphoneTileText) {
    // Set before the argument check, so that the accepted and the refused call both return 0 and
    // neither exit has to repeat it.
    OtherReal(result, 0);
    // The count is tested first, so args[0] is read only when there is an argument. Numbers are
    // not converted to text here: one argument of another kind takes the refusal path below.
    if (argc == 1 && args[0].Kind() == VALUE_STRING) {
        WinphoneLine();
        return;
    }
    // The callback isn't told which of its names was called, so it asks for the name of the
    // built-in now running. The code allows for a null answer: the lookup then matches nothing and
    // the message prints an empty name.
    const char* name = Builtin_CurrentName();
    // The default when no row matches, which keeps parameter a valid string for the %s below in
    // every case.
    const char* parameter = "title";
    // The null test comes before the std::string is built, since constructing one from a null
    // pointer is undefined. There is no break: the names in the table are distinct, so at most one
    // row can set the word.
    for (const WinphoneTextName& n : kWinphoneTextNames)
        if (name != nullptr && std::string(name) == n.name) parameter = n.parameter;
    // For example, winphone_tile_back_image called with a number finds the word "filename" and
    // prints "incorrect arguments to winphone_tile_back_image( filename )". The script isn't
    // stopped from here: this path writes a console line and raises no error, unlike the
    // cycle-images routine.
    g_ReleaseConsole->Output("incorrect arguments to %s( %s )\n", name != nullptr ? name : "", parameter);
}
// Registered with -1, so the routine checks the number of file names itself. As with the one-text
// names, the result is 0 on both paths.
KK_BUILTIN(F_WinphoneTileCycleImages) {
    OtherReal(result, 0);
    // Accepts 1 to 9 arguments, of which only the first has to be a string. The order of the tests
    // matters: with no arguments, argc >= 1 fails and args[0] is not touched.
    if (argc >= 1 && argc <= 9 && args[0].Kind() == VALUE_STRING) {
        // Later arguments are read only if they are strings; others are passed over without a
        // message. With ("a.png", 5, "b.png"), indexes 0 and 2 are read, index 1 is skipped and
        // the call still counts as accepted.
        for (int i = 0; i < argc; ++i)
            if (args[i].Kind() == VALUE_STRING) TextArg text(args, i);
        // Printed once for the whole call, however many file names were given.
        WinphoneLine();
        return;
    }
    // Reached by a count outside 1..9, such as 10 names, and by a first argument that isn't a
    // string. The name is written into the text because this routine serves a single built-in and
    // needs no lookup.
    g_ReleaseConsole->Output(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    // Raised in addition to the console line above, so this refusal also goes through the runtime
    // error path that the one-text tile names don't use.
    Error_Report("Illegal argument count", false);
}

// --- advertising ----------------------------------------------------------------------------------------

// Slots 0..4; another number is refused.
bool AdsSlotValid(int32_t slot) {
    // Both ends are tested because the slot arrives as a signed number from the script: -1 and 5
    // are refused, 0 and 4 pass.
    if (slot < 0 || slot > 4) {
        // The message is part of the check, so a caller doesn't report again. The callers here
        // discard the returned value, since no step follows that would depend on a valid slot.
        Error_Report("Illegal advertising slot number", false);
        return false;
    }
    // A valid slot passes silently; there is no table of slots behind it, and nothing is
    // remembered about a slot between calls.
    return true;
}
// Reads its three arguments as whole numbers in order and drops them. Reading is the point: an
// argument goes through the same conversion as it would where the service exists. No slot is
// tested here, in contrast to ads_move and ads_disable, and result is left as it came.
KK_BUILTIN(F_AdsEnable) {
    BuiltinArgs<3> a(argc, args);
    for (int i = 0; i < 3; ++i)
        (void)Arg_GetInt32(a, i);
}
// Kept apart from F_AdsEnable because it reads a different number of values: the first two only,
// although its row in the table declares five arguments.
KK_BUILTIN(F_TaviEnableAds) {
    BuiltinArgs<2> a(argc, args);
    (void)Arg_GetInt32(a, 0);
    (void)Arg_GetInt32(a, 1);
}
KK_BUILTIN(F_AdsDisable) {
    // This guard is what lets Tavi_DisableAds, registered with no arguments, share the routine.
    // Without it args[0] would be read on a call that has none. So Tavi_DisableAds() returns at
    // once without a slot test, while ads_disable(7) goes on to report the illegal slot number.
    if (argc < 1) return;
    (void)AdsSlotValid(Arg_GetInt32(args, 0));
}
// The slot is the last of the three arguments, not the first, so index 2 goes to the slot check.
// The first two are read before it, which fixes the order in which complaints about the arguments
// appear.
KK_BUILTIN(F_AdsMove) {
    BuiltinArgs<3> a(argc, args);
    (void)Arg_GetInt32(a, 0);
    (void)Arg_GetInt32(a, 1);
    (void)AdsSlotValid(Arg_GetInt32(a, 2));
}
// One routine for both the width and the height, as the answer is the same for either.
KK_BUILTIN(F_AdsGetDisplaySize) {
    BuiltinArgs<1> a(argc, args);
    // Set before the slot is checked, so a refused slot, say 9, raises the error and the script
    // still gets a size of 0.
    OtherReal(result, 0);
    (void)AdsSlotValid(Arg_GetInt32(a, 0));
}
// For the ads names whose first argument is a text. That argument is read and released again when
// the routine returns. ads_setup is declared with two arguments; its second is not read here.
KK_BUILTIN(F_AdsOneText) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
}
// Neither reads the arguments nor writes result. The reward callback, the engagement launch and
// all the clickable names use it. clickable_exists is among them, so, unlike the ads_ availability
// queries, it is not given an explicit 0.
KK_BUILTIN(F_OtherNothing) {}
// For names whose caller is expected to look at the answer, such as ads_interstitial_available: 0
// is written explicitly and nothing is logged. The declared counts differ (0 or 1), which doesn't
// matter because no argument is read.
KK_BUILTIN(F_OtherZero) {
    OtherReal(result, 0);
}

// --- analytics and the store rating -------------------------------------------------------------------

KK_BUILTIN(F_AnalyticsEvent) {
    // Reads the event name as text and ends there: no console line is printed and result stays as
    // it came.
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
}

// The pairs that the event-with-parameters operation would send; empty
// pairs mean the plain event operation. Nothing is sent on this system.
KK_BUILTIN(F_AnalyticsEventExt) {
    // The holder covers only the event name. The pairs after it vary in number, so they are taken
    // straight from args, within the bounds that argc gives.
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    // The name takes index 0 and the rest is divided into twos. With argc 5, (5 - 1) / 2 = 2
    // pairs; with argc 4, 3 / 2 rounds down to 1, and the last argument is left without a partner
    // and ignored. With argc 1 there are no pairs and the loop doesn't run.
    const int pairs = argc > 1 ? (argc - 1) / 2 : 0;
    std::vector<std::pair<std::string, double>> kept;
    // Collected over the whole loop instead of being reported at once, so that a call with several
    // bad pairs shows one message.
    bool malformed = false;
    for (int p = 0; p < pairs; ++p) {
        // Pair p has its key at 1 + 2p and its value at 2 + 2p: pair 0 uses args 1 and 2, pair 1
        // uses args 3 and 4. Since pairs is rounded down, the highest index, 2 * pairs, is at most
        // argc - 1. Both are references into args, so nothing is copied for the kind test.
        const ScriptValue& key = args[1 + 2 * p];
        const ScriptValue& value = args[2 + 2 * p];
        // The kinds are tested strictly, without conversion: a key must be a string and a value
        // must be VALUE_REAL. This test also has to come before value.real is read, as that member
        // holds the number only for a value of that kind.
        if (key.Kind() == VALUE_STRING && value.Kind() == VALUE_REAL) {
            kept.emplace_back(Arg_GetString(args, 1 + 2 * p), value.real);
        } else {
            // The bad pair is skipped and the loop goes on, so the good pairs after it are still
            // gathered. For ("level", 3, 7, 1) as pairs, the first is kept and the second, whose
            // key is a number, sets the flag.
            malformed = true;
        }
    }
    // Uses Error_Show, whereas the slot and argument-count refusals use Error_Report. An odd
    // argument left over at the end doesn't count as malformed and gives no message.
    if (malformed) Error_Show("malformed analytics parameter must be string, number pair", false);
}
// Reads four texts in argument order, each released before the next is read. Both of its names,
// shop_leave_rating and Tavi_LeaveRating, declare four arguments, so they behave alike.
KK_BUILTIN(F_ShopLeaveRating) {
    BuiltinArgs<4> a(argc, args);
    for (int i = 0; i < 4; ++i)
        TextArg text(a, i);
}

// clang-format off
const OtherPlatformEntry kOtherPlatformOwn[] = {
    {"winphone_tile_count", F_WinphoneLineOnly, 1},
    {"winphone_tile_background_color", F_WinphoneLineOnly, 1},
    {"winphone_tile_background_colour", F_WinphoneLineOnly, 1},
    {"winphone_tile_wide_content", F_WinphoneTileWideContent, 2},
    {"winphone_tile_title", F_WinphoneTileText, 1},
    {"winphone_tile_back_title", F_WinphoneTileText, 1},
    {"winphone_tile_back_content", F_WinphoneTileText, 1},
    {"winphone_tile_back_content_wide", F_WinphoneTileText, 1},
    {"winphone_tile_front_image", F_WinphoneTileText, 1},
    {"winphone_tile_front_image_small", F_WinphoneTileText, 1},
    {"winphone_tile_front_image_wide", F_WinphoneTileText, 1},
    {"winphone_tile_back_image", F_WinphoneTileText, 1},
    {"winphone_tile_back_image_wide", F_WinphoneTileText, 1},
    {"winphone_tile_icon_image", F_WinphoneTileText, 1},
    {"winphone_tile_small_icon_image", F_WinphoneTileText, 1},
    {"winphone_tile_small_background_image", F_WinphoneTileText, 1},
    {"winphone_tile_cycle_images", F_WinphoneTileCycleImages, -1},
    {"ads_enable", F_AdsEnable, 3},
    {"Tavi_EnableAds", F_TaviEnableAds, 5},
    {"ads_disable", F_AdsDisable, 1},
    {"Tavi_DisableAds", F_AdsDisable, 0},
    {"ads_move", F_AdsMove, 3},
    {"ads_get_display_width", F_AdsGetDisplaySize, 1},
    {"ads_get_display_height", F_AdsGetDisplaySize, 1},
    {"ads_event", F_AdsOneText, 1},
    {"ads_event_preload", F_AdsOneText, 1},
    {"ads_setup", F_AdsOneText, 2},
    {"ads_set_reward_callback", F_OtherNothing, 1},
    {"ads_engagement_launch", F_OtherNothing, 1},
    {"ads_interstitial_available", F_OtherZero, 0},
    {"ads_interstitial_display", F_OtherZero, 0},
    {"ads_engagement_available", F_OtherZero, 1},
    {"ads_engagement_active", F_OtherZero, 1},
    {"analytics_event", F_AnalyticsEvent, 1},
    {"analytics_event_ext", F_AnalyticsEventExt, -1},
    {"clickable_add", F_OtherNothing, 6},
    {"clickable_add_ext", F_OtherNothing, 8},
    {"clickable_change", F_OtherNothing, 4},
    {"clickable_change_ext", F_OtherNothing, 5},
    {"clickable_delete", F_OtherNothing, 1},
    {"clickable_exists", F_OtherNothing, 1},
    {"clickable_set_style", F_OtherNothing, 2},
    {"shop_leave_rating", F_ShopLeaveRating, 4},
    {"Tavi_LeaveRating", F_ShopLeaveRating, 4},
    {"Tavi_GetSessionKey", F_OtherZero, 0},
};

// In registration order. One name keeps the space that scripts of the
// system that has it call it by.
const OtherPlatformName kOtherPlatformShared[] = {
    // PlayStation 4 share and touch pad (3)
    {"ps4_share_screenshot_enable", 1},
    {"ps4_share_video_enable", 1},
    {"ps4_touchpad_mouse_enable", 1},
    // Xbox One (66)
    {"xboxone_get_user_count", 0},
    {"xboxone_get_user", 1},
    {"xboxone_get_activating_user", 1},
    {"xboxone_user_is_active", 1},
    {"xboxone_user_is_guest", 1},
    {"xboxone_user_is_signed_in", 1},
    {"xboxone_user_is_remote", 1},
    {"xboxone_gamedisplayname_for_user", 1},
    {"xboxone_appdisplayname_for_user", 1},
    {"xboxone_user_id_for_user", 1},
    {"xboxone_agegroup_for_user", 1},
    {"xboxone_gamerscore_for_user", 1},
    {"xboxone_reputation_for_user", 1},
    {"xboxone_user_for_pad", 1},
    {"xboxone_pad_count_for_user", 1},
    {"xboxone_pad_for_user", 2},
    {"xboxone_sponsor_for_user", 2},
    {"xboxone_show_account_picker", 2},
    {"xboxone_sprite_add_from_gamerpicture", 4},
    {"xboxone_show_profile_card_for_user", 2},
    {"xboxone_generate_player_session_id", 0},
    {"xboxone_set_savedata_user", 1},
    {"xboxone_get_savedata_user", 0},
    {"xboxone_get_file_error", 0},
    {"xboxone_was_terminated", 0},
    {"xboxone_is_suspending", 0},
    {"xboxone_is_constrained", 0},
    {"xboxone_suspend", 0},
    {"xboxone_show_help", 1},
    {"xboxone_check_privilege", 3},
    {"xboxone_fire_event", -1},
    {"xboxone_get_stats_for_user", -1},
    {"xboxone_stats_setup", 2},
    {"xboxone_stats_set_stat_real", 3},
    {"xboxone_stats_set_stat_int", 3},
    {"xboxone_stats_set_stat_string", 3},
    {"xboxone_stats_delete_stat", 2},
    {"xboxone_stats_get_stat", 2},
    {"xboxone_stats_get_stat_names", 1},
    {"xboxone_stats_add_user", 1},
    {"xboxone_stats_remove_user", 1},
    {"xboxone_stats_flush_user", 2},
    {"xboxone_stats_get_leaderboard", 6},
    {"xboxone_stats_get_social_leaderboard", 7},
    {"xboxone_achievements_set_progress", 3},
    {"xboxone_set_rich_presence", 3},
    {"xboxone_matchmaking_create", 4},
    {"xboxone_matchmaking_find", 3},
    {"xboxone_matchmaking_start", 1},
    {"xboxone_matchmaking_stop", 1},
    {"xboxone_matchmaking_session_get_users", 1},
    {"xboxone_matchmaking_session_leave", 1},
    {"xboxone_matchmaking_send_invites", 3},
    {"xboxone_matchmaking_set_joinable_session", 2},
    {"xboxone_matchmaking_join_invite", 4},
    {"xboxone_matchmaking_join_session", 3},
    {"xboxone_matchmaking_set_find_timeout", 1},
    {"xboxone_chat_add_user_to_channel", 2},
    {"xboxone_chat_remove_user_from_channel", 2},
    {"xboxone_chat_set_muted", 2},
    {"xboxone_chat_get_muted", 1},
    {"xboxone_chat_add_user", 1},
    {"xboxone_chat_remove_user", 1},
    {"xboxone_chat_set_communication_relationship", 3},
    {"xboxone_set_service_configuration_id", 1},
    {"xboxone_read_player_leaderboard", 4},
    // Xbox Live (62)
    {"xboxlive_get_user_count", 0},
    {"xboxlive_get_user", 1},
    {"xboxlive_get_activating_user", 1},
    {"xboxlive_user_is_active", 1},
    {"xboxlive_user_is_guest", 1},
    {"xboxlive_user_is_signed_in", 1},
    {"xboxlive_user_is_signing_in", 1},
    {"xboxlive_user_is_remote", 1},
    {"xboxlive_gamedisplayname_for_user", 1},
    {"xboxlive_appdisplayname_for_user", 1},
    {"xboxlive_gamertag_for_user", -1},
    {"xboxlive_user_id_for_user", 1},
    {"xboxlive_agegroup_for_user", 1},
    {"xboxlive_gamerscore_for_user", 1},
    {"xboxlive_reputation_for_user", 1},
    {"xboxlive_user_for_pad", 1},
    {"xboxlive_pad_count_for_user", 1},
    {"xboxlive_pad_for_user", 2},
    {"xboxlive_sponsor_for_user", 2},
    {"xboxlive_show_account_picker", 2},
    {"xboxlive_sprite_add_from_gamerpicture", 4},
    {"xboxlive_show_profile_card_for_user", 2},
    {"xboxlive_generate_player_session_id", 0},
    {"xboxlive_read_player_leaderboard", 4},
    {"xboxlive_set_savedata_user", 1},
    {"xboxlive_get_savedata_user", 0},
    {"xboxlive_get_file_error", 0},
    {"xboxlive_fire_event", -1},
    {"xboxlive_get_stats_for_user", -1},
    {"xboxlive_stats_setup", 2},
    {"xboxlive_stats_set_stat_real", 3},
    {"xboxlive_stats_set_stat_int", 3},
    {"xboxlive_stats_set_stat_string", 3},
    {"xboxlive_stats_delete_stat", 2},
    {"xboxlive_stats_get_stat", 2},
    {"xboxlive_stats_get_stat_names", 1},
    {"xboxlive_stats_add_user", 1},
    {"xboxlive_stats_remove_user", 1},
    {"xboxlive_stats_flush_user", 2},
    {"xboxlive_stats_get_leaderboard", 6},
    {"xboxlive_stats_get_social_leaderboard", 7},
    {"xboxlive_achievements_set_progress", 3},
    {"xboxlive_set_rich_presence", 3},
    {"xboxlive_matchmaking_create", -1},
    {"xboxlive_matchmaking_find", -1},
    {"xboxlive_matchmaking_start", 1},
    {"xboxlive_matchmaking_stop", 1},
    {"xboxlive_matchmaking_session_get_users", 1},
    {"xboxlive_matchmaking_session_leave", 1},
    {"xboxlive_matchmaking_send_invites", 3},
    {"xboxlive_matchmaking_set_joinable_session", 2},
    {"xboxlive_matchmaking_join_invite", 4},
    {"xboxlive_matchmaking_join_session", 3},
    {"xboxlive_matchmaking_set_find_timeout", 1},
    {"xboxlive_chat_add_user_to_channel", 2},
    {"xboxlive_chat_remove_user_from_channel", 2},
    {"xboxlive_chat_set_muted", 2},
    {"xboxlive_chat_get_muted", 1},
    {"xboxlive_chat_add_user", 1},
    {"xboxlive_chat_remove_user", 1},
    {"xboxlive_chat_set_communication_relationship", 3},
    {"xboxlive_set_service_configuration_id", 1},
    // UWP application state (6)
    {"uwp_was_terminated", 0},
    {"uwp_is_suspending", 0},
    {"uwp_is_constrained", 0},
    {"uwp_suspend", 0},
    {"uwp_show_help", 1},
    {"uwp_check_privilege", 3},
    // PlayStation Network (32)
    {"psn_get_leaderboard_score_range", 4},
    {"psn_default_user_name", 0},
    {"psn_name_for_pad", 1},
    {"psn_unlock_trophy", 2},
    {"psn_get_trophy_unlock_state", 1},
    {"psn_init_np_libs", 3},
    {"psn_exit_np_libs", 0},
    {"psn_get_leaderboard_score", 2},
    {"psn_post_leaderboard_score", 3},
    {"psn_post_leaderboard_score_comment", 4},
    {"psn_check_np_availability", 2},
    {"psn_tick_error_dialog", 0},
    {"psn_get_friends_scores", 4},
    {"psn_name_for_user", 1},
    {"psn_default_user", 0},
    {"psn_user_for_pad", 1},
    {"psn_set_content_restriction", 1},
    {"psn_load_modules", 0},
    {"psn_get_avatar_url", 1},
    {"psn_get_tus_data", 2},
    {"psn_set_tus_data", 4},
    {"psn_get_tus_variable", 2},
    {"psn_set_tus_variable", 3},
    {"psn_delete_tus_data", 2},
    {"psn_content_restriction_add", 2},
    {"psn_net_check", 1},
    {"psn_setup_trophies", 0},
    {"psn_tick", 0},
    {"psn_init_trophy", 1},
    {"psn_np_status", 1},
    {"psn_show_error_dialog", 1},
    {"psn_check_free_space", 2},
    // matchmaking (21)
    {"matchmaking_reset_create_params", 0},
    {"matchmaking_add_create_param", 2},
    {"matchmaking_session_create", 2},
    {"matchmaking_session_get_users", 1},
    {"matchmaking_session_get_owner", 1},
    {"matchmaking_session_set_closed", 1},
    {"matchmaking_session_set_open", 1},
    {"matchmaking_session_set_hidden", 1},
    {"matchmaking_reset_find_params", 0},
    {"matchmaking_add_find_param", 3},
    {"matchmaking_session_find", 0},
    {"matchmaking_session_join", 1},
    {"matchmaking_session_leave", 1},
    {"matchmaking_session_update", 1},
    {"matchmaking_start", 2},
    {"matchmaking_stop", 0},
    {"matchmaking_session_invite_start", 1},
    {"matchmaking_send_invites_no_ui", 4},
    {"matchmaking_send_invites", 3},
    {"matchmaking_tick_invites", 0},
    {"matchmaking_join_invite", 1},
    // video playback (4)
    {"video_open", 1},
    {"video_close", 0},
    {"video_draw", 0},
    {"video_set_volume", 1},
    // Nintendo Switch (130)
    {"switch_get_operation_mode", 0},
    {"switch_get_performance_mode", 0},
    {"switch_set_performance_config", 2},
    {"switch_set_cpu_boost_mode", 1},
    {"switch_get_performance_config", 1},
    {"switch_language_get_desired_language", 0},
    {"switch_set_local_network_mode", 1},
    {"switch_controller_vibration_permitted", 0},
    {"switch_controller_show_strap_guide", 0},
    {"switch_controller_support_show", 0},
    {"switch_controller_support_set_defaults", 0},
    {"switch_controller_support_set_all", 8},
    {"switch_controller_support_set_identification_color", 2},
    {"switch_controller_support_set_identification_colour", 2},
    {"switch_controller_support_set_show_explain_text", 1},
    {"switch_controller_support_set_show_identification_colors", 1},
    {"switch_controller_support_set_show_identification_colours", 1},
    {"switch_controller_support_set_left_justify", 1},
    {"switch_controller_support_set_permit_joycon_dual", 1},
    {"switch_controller_support_set_singleplayer_only", 1},
    {"switch_controller_support_set_maintain_connections", 1},
    {"switch_controller_support_set_player_min", 1},
    {"switch_controller_support_set_player_max", 1},
    {"switch_controller_support_set_explain_text", 2},
    {"switch_controller_support_get_player_count", 0},
    {"switch_controller_support_get_selected_id", 0},
    {"switch_controller_joycon_set_holdtype", 1},
    {"switch_controller_joycon_get_holdtype", 0},
    {"switch_controller_joycon_left_connected", 1},
    {"switch_controller_joycon_right_connected", 1},
    {"switch_controller_set_supported_styles", 1},
    {"switch_controller_get_supported_styles", 0},
    {"switch_controller_set_handheld_activation_mode", 1},
    {"switch_controller_get_handheld_activation_mode", 0},
    {"switch_controller_vibrate_hd", 6},
    {"switch_controller_acceleration", -1},
    {"switch_controller_angular_velocity", -1},
    {"switch_controller_direction", -1},
    {"switch_controller_angle", -1},
    {"switch_controller_is_at_rest", -1},
    {"switch_controller_get_sixaxis_handle_count", 1},
    {"switch_controller_set_gyro_zero_drift_mode", 2},
    {"switch_controller_get_gyro_zero_drift_mode", 3},
    {"switch_controller_is_sensor_fusion_enabled", 2},
    {"switch_controller_enable_sensor_fusion", 3},
    {"switch_controller_set_sensor_fusion_params", 4},
    {"switch_controller_get_sensor_fusion_params", 2},
    {"switch_controller_reset_sensor_fusion_params", 2},
    {"switch_screenshot_disable", 0},
    {"switch_screenshot_enable", 0},
    {"switch_screenshot_set_orientation", 1},
    {"switch_recording_enable", 0},
    {"switch_recording_disable", 0},
    {"switch_save_data_mount", 1},
    {"switch_save_data_commit", 0},
    {"switch_save_data_unmount", 0},
    {"switch_theme_set", 1},
    {"switch_add_ssl_certificate", 2},
    {"switch_accounts_get_accounts", 0},
    {"switch_accounts_get_nickname", 1},
    {"switch_accounts_open_preselected_user", 0},
    {"switch_accounts_open_user", 1},
    {"switch_accounts_close_user", 1},
    {"switch_accounts_login_user", 1},
    {"switch_accounts_is_user_open", 1},
    {"switch_accounts_is_user_online", 1},
    {"switch_accounts_select_account", 3},
    {"switch_accounts_get_online_token", 1},
    {"switch_irsensor_get_mode", 1},
    {"switch_irsensor_set_mode", 2},
    {"switch_irsensor_common_config_set_all", 5},
    {"switch_irsensor_common_config_set_exposure_time", 2},
    {"switch_irsensor_common_config_set_light_target", 2},
    {"switch_irsensor_common_config_set_gain", 2},
    {"switch_irsensor_common_config_is_negative_image_used", 2},
    {"switch_irsensor_cluster_config_set_defaults", 1},
    {"switch_irsensor_cluster_config_set_window_of_interest", 5},
    {"switch_irsensor_cluster_config_set_object_pixel_count_min", 2},
    {"switch_irsensor_cluster_config_set_object_pixel_count_max", 2},
    {"switch_irsensor_cluster_config_set_object_intensity_min", 2},
    {"switch_irsensor_cluster_config_set_external_light_filtering", 2},
    {"switch_irsensor_cluster_create_state_buffer", 1},
    {"switch_irsensor_moment_config_set_defaults", 1},
    {"switch_irsensor_moment_config_set_window_of_interest", 5},
    {"switch_irsensor_moment_config_set_preprocess", 2},
    {"switch_irsensor_moment_config_set_preprocess_intensity_threshold", 2},
    {"switch_irsensor_moment_create_state_buffer", 1},
    {"switch_irsensor_image_config_set_defaults", 1},
    {"switch_irsensor_image_config_set_format", 2},
    {"switch_irsensor_image_config_set_orig_format", 2},
    {"switch_irsensor_image_config_set_trimming_format", 2},
    {"switch_irsensor_image_config_set_trimming_start", 3},
    {"switch_irsensor_image_config_set_external_light_filtering", 2},
    {"switch_irsensor_image_create_state_buffers", 1},
    {"switch_irsensor_hand_config_set_mode", 2},
    {"switch_irsensor_hand_create_state_buffers", 1},
    {"switch_bnvib_load", 1},
    {"switch_bnvib_unload", 1},
    {"switch_bnvib_get_value", 2},
    {"switch_bnvib_is_looping", 1},
    {"switch_bnvib_get_loop_end_position", 1},
    {"switch_bnvib_get_loop_interval", 1},
    {"switch_bnvib_get_loop_start_position", 1},
    {"switch_bnvib_get_length", 1},
    {"switch_bnvib_get_sampling_rate", 1},
    {"switch_matchmaking_start", 1},
    {"switch_matchmaking_stop", 1},
    {"switch_matchmaking_session_create", 6},
    {"switch_matchmaking_session_leave", 2},
    {"switch_matchmaking_session_find", 3},
    {"switch_matchmaking_session_join", 2},
    {"switch_matchmaking_session_autojoin", 3},
    {"switch_gameserver_login_user", 3},
    {"switch_gameserver_logout_user", 1},
    {"switch_controller_get_default joycon_assignment", 0},
    {"switch_controller_set_default_joycon_assignment", 1},
    {"switch_controller_start_lr_assignment", 0},
    {"switch_controller_stop_lr_assignment", 0},
    {"switch_leaderboard_get_scores", -1},
    {"switch_leaderboard_post_score", 3},
    {"switch_leaderboard_post_common_data", -1},
    {"switch_error_show_os_code", 1},
    {"switch_show_store", 1},
    {"switch_error_get_os_code_info", 1},
    {"switch_error_begin", 0},
    {"switch_error_end", 0},
    {"switch_error_set_application_code", 1},
    {"switch_error_set_dialog_message", 1},
    {"switch_error_set_fullscreen_message", 1},
    {"switch_error_set_language_code", 1},
};

// These 33 names are bound to F_Win8Stub. The counts are not copies of the uwp_ ones and have to
// be kept apart: win8_appbar_add_element takes 6 arguments where uwp_appbar_add_element takes 7.
const OtherPlatformName kOtherPlatformWin8[] = {
    {"win8_livetile_tile_notification", 4},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1},
    {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6},
    {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_file", 3},
    {"win8_share_url", 3},
    {"win8_share_text", 3},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_search_enable", 1},
    {"win8_search_disable", 0},
    {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};

// These 21 names are bound to F_UwpStub. The set differs from the win8_ table as well: it has
// uwp_secondarytile_tile_clear and uwp_livetile_notification_template_add but no share, search or
// settings names, so one table can't be derived from the other by changing the prefix.
const OtherPlatformName kOtherPlatformUwp[] = {
    {"uwp_livetile_tile_clear", 0},
    {"uwp_livetile_badge_notification", 1},
    {"uwp_livetile_badge_clear", 0},
    {"uwp_livetile_queue_enable", 1},
    {"uwp_secondarytile_pin", 8},
    {"uwp_secondarytile_delete", 1},
    {"uwp_secondarytile_badge_notification", 2},
    {"uwp_secondarytile_tile_clear", 1},
    {"uwp_secondarytile_badge_clear", 1},
    {"uwp_livetile_notification_begin", 1},
    {"uwp_livetile_notification_secondary_begin", 2},
    {"uwp_livetile_notification_expiry", 1},
    {"uwp_livetile_notification_tag", 1},
    {"uwp_livetile_notification_text_add", 1},
    {"uwp_livetile_notification_image_add", 1},
    {"uwp_livetile_notification_end", 0},
    {"uwp_livetile_notification_template_add", 1},
    {"uwp_appbar_enable", 1},
    {"uwp_appbar_add_element", 7},
    {"uwp_appbar_remove_element", 1},
    {"uwp_device_touchscreen_available", 0},
};
// clang-format on

} // namespace

// Registers the 45 names that have callbacks of their own, in table order. With the shared list
// (324), the win8_ and uwp_ names (54) and the push names (6), this file supplies 429 of the 499
// names the family counts, so adding or removing a row changes that total.
void OtherPlatforms_RegisterOwn() {
    for (const OtherPlatformEntry& e : kOtherPlatformOwn)
        Builtin_Register(e.name, e.callback, e.count);
}

// Binds every row to the same callback; only the name and the count differ. A name that needs
// another answer than -1 belongs in kOtherPlatformOwn, and its row here has to go, or the name
// would be registered twice.
void OtherPlatforms_RegisterSharedStubs() {
    for (const OtherPlatformName& n : kOtherPlatformShared)
        Builtin_Register(n.name, F_OtherPlatformStub, n.count);
}

// Covers both tables despite its name, the win8_ names first and then the uwp_ names, each table
// with its own stub so that the console line names the right system.
void Win8_RegisterBuiltins() {
    for (const OtherPlatformName& n : kOtherPlatformWin8)
        Builtin_Register(n.name, F_Win8Stub, n.count);
    for (const OtherPlatformName& n : kOtherPlatformUwp)
        Builtin_Register(n.name, F_UwpStub, n.count);
}

void Push_RegisterBuiltins() {
    // Written while registering, not when a script calls something, so g_ReleaseConsole has to be
    // set up before this function runs. The other three registration functions don't print.
    g_ReleaseConsole->Output("InitPushFunctions...\n");
    // The only push name with the logging callback, and the only one that declares four arguments.
    Builtin_Register("push_local_notification", F_PushLocalNotification, 4);
    // The first and next queries both give -1, so a script that walks the notifications gets that
    // same answer from either call, with no state kept between them.
    Builtin_Register("push_get_first_local_notification", F_PushMinusOne, 1);
    Builtin_Register("push_get_next_local_notification", F_PushMinusOne, 1);
    Builtin_Register("push_cancel_local_notification", F_PushMinusOne, 1);
    // Reading the badge number takes no argument and setting it takes one. The setter stores
    // nothing, so a read after a write still gives -1.
    Builtin_Register("push_get_application_badge_number", F_PushMinusOne, 0);
    Builtin_Register("push_set_application_badge_number", F_PushMinusOne, 1);
}
