// Screenshots handed to the client, the overlay, and what the client says
// about the user, the app and its languages.
#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Steam/Steam_Main.h"

#include <memory>

namespace {

// Several requests between two tests count as one.
bool g_steamScreenshotRequested = false;
// Holds what the last overlay notification said and is not a live query. It is false from
// Steam_Friends_Init until the client first reports the overlay open.
bool g_steamOverlayActive = false;
// Both holders exist from their Init to their Shutdown, and the lambdas given to them are what
// write the two flags above.
std::unique_ptr<CSteamCallback<SteamScreenshotRequested>> g_steamScreenshotHolder;
std::unique_ptr<CSteamCallback<SteamOverlayActivated>> g_steamOverlayHolder;

// The script's dialog number is the index here, 0 for Friends up to 5 for Achievements. A change
// of order changes what existing games open, and a change of length must go with the bound in
// F_SteamActivateOverlay.
const char* const kSteamOverlayDialogs[6] = {"Friends", "Community", "Players", "Settings", "OfficialGameGroup",
                                             "Achievements"};

void SteamFriendsReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// The game matches this event to its request by id, so the id must be the one the built-in
// returns.
void SteamPostPersonaName(int32_t id, const char* name, uint64_t steamId) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddReal(map, "id", id);
    DsMap_AddString(map, "event_type", "user_persona_name");
    DsMap_AddString(map, "persona_name", name ? name : "");
    DsMap_AddInt64(map, "steamid", static_cast<int64_t>(steamId));
    Steam_PostEvent(map);
}

} // namespace

void Steam_Screenshots_Init() {
    g_steamScreenshotRequested = false;
    g_steamScreenshotHolder = std::make_unique<CSteamCallback<SteamScreenshotRequested>>(
        kSteamCbScreenshotRequested, [](const SteamScreenshotRequested&) { g_steamScreenshotRequested = true; });
    // Hooking tells the client that the game takes its own screenshots, so the hotkey sends a
    // request instead of capturing. The holder is made first so that there is a listener for that
    // request.
    if (Steam_If().screenshots) Steam_If().screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown() {
    g_steamScreenshotHolder.reset();
    g_steamScreenshotRequested = false;
}

void Steam_Friends_Init() {
    g_steamOverlayActive = false;
    g_steamOverlayHolder = std::make_unique<CSteamCallback<SteamOverlayActivated>>(
        kSteamCbOverlayActivated, [](const SteamOverlayActivated& r) {
            g_steamOverlayActive = r.active != 0;
            g_ReleaseConsole->Output(r.active != 0 ? "Steam overlay now active\n"
                                                   : "Steam overlay now inactive\n");
        });
}

void Steam_Friends_Shutdown() {
    g_steamOverlayHolder.reset();
    g_steamOverlayActive = false;
}

KK_BUILTIN(F_SteamIsScreenshotRequested) {
    SteamFriendsReal(result, g_steamScreenshotRequested ? 1 : 0);
    // Reading consumes the request: a script that asks twice in a row gets 1 and then 0, so it
    // should test once per step.
    g_steamScreenshotRequested = false;
}

// The result is -1 when the file is not found, 0 when there is no screenshot interface, and
// otherwise the handle the library gives. Width and height are passed on as the script states
// them, not compared with the image.
KK_BUILTIN(F_SteamSendScreenshot) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    const int32_t width = Arg_GetInt32(a, 1);
    const int32_t height = Arg_GetInt32(a, 2);
    std::string path;
    if (!Steam_FindLocalFile(name, path)) {
        g_ReleaseConsole->Output("steam_send_screenshot: failed to find file %s\n", name.c_str());
        SteamFriendsReal(result, -1);
        return;
    }
    IHostSteamScreenshots* shots = Steam_If().screenshots;
    SteamFriendsReal(result, shots ? shots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height) : 0);
}

// Enabled means that the overlay can be used at all. Whether it is open at the moment is the flag
// behind F_SteamIsOverlayActivated.
KK_BUILTIN(F_SteamIsOverlayEnabled) {
    IHostSteamUtils* utils = Steam_If().utils;
    SteamFriendsReal(result, utils != nullptr && utils->IsOverlayEnabled() ? 1 : 0);
}

KK_BUILTIN(F_SteamIsOverlayActivated) {
    SteamFriendsReal(result, g_steamOverlayActive ? 1 : 0);
}

KK_BUILTIN(F_SteamActivateOverlay) {
    BuiltinArgs<1> a(argc, args);
    // The unsigned cast lets one comparison catch both ends of the range: -1 becomes 4294967295,
    // which is above 5 and gives 0.
    const uint32_t dialog = static_cast<uint32_t>(Arg_GetInt32(a, 0));
    // This member tells two failures apart: -1 without a started Steam, 0 for a bad dialog number
    // or a missing interface.
    if (!Steam_IsInitialised()) {
        SteamFriendsReal(result, -1);
        return;
    }
    IHostSteamFriends* friends = Steam_If().friends;
    if (dialog > 5 || friends == nullptr) {
        SteamFriendsReal(result, 0);
        return;
    }
    friends->ActivateGameOverlay(kSteamOverlayDialogs[dialog]);
    SteamFriendsReal(result, 1);
}

KK_BUILTIN(F_SteamActivateOverlayBrowser) {
    BuiltinArgs<1> a(argc, args);
    TextArg url(a, 0);
    // Only the interface pointer is tested, and 1 means that the request was handed over, not that
    // a page opened.
    if (Steam_If().friends == nullptr) return SteamFriendsReal(result, 0);
    Steam_If().friends->ActivateGameOverlayToWebPage(url);
    SteamFriendsReal(result, 1);
}

KK_BUILTIN(F_SteamActivateOverlayStore) {
    BuiltinArgs<1> a(argc, args);
    if (Steam_If().friends == nullptr) return SteamFriendsReal(result, 0);
    Steam_If().friends->ActivateGameOverlayToStore(static_cast<uint32_t>(Arg_GetInt32(a, 0)), 0);
    SteamFriendsReal(result, 1);
}

KK_BUILTIN(F_SteamActivateOverlayUser) {
    BuiltinArgs<2> a(argc, args);
    TextArg dialog(a, 0);
    const int64_t user = Arg_GetInt64(a, 1);
    if (Steam_If().friends == nullptr) return SteamFriendsReal(result, 0);
    Steam_If().friends->ActivateGameOverlayToUser(dialog, static_cast<uint64_t>(user));
    SteamFriendsReal(result, 1);
}

KK_BUILTIN(F_SteamGetPersonaName) {
    IHostSteamFriends* friends = Steam_If().friends;
    // Without the interface the name is the text Unknown, while a null name from the library
    // becomes an empty string.
    const char* name = friends ? friends->GetPersonaName() : "Unknown";
    ScriptValue_SetString(&result, name ? name : "");
}

KK_BUILTIN(F_SteamGetUserPersonaName) {
    BuiltinArgs<1> a(argc, args);
    const uint64_t user = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    IHostSteamFriends* friends = Steam_If().friends;
    if (friends == nullptr) return SteamFriendsReal(result, 0);
    // True means that the client has to fetch the user's data first, so no name can be posted here
    // and only a request id is returned.
    if (friends->RequestUserInformation(user, true)) {
        SteamFriendsReal(result, Steam_TakeRequestId());
        return;
    }
    // The name is already at hand, so the event is posted at once. The id is taken one time and
    // kept, which makes the event and the result agree.
    const int32_t id = Steam_TakeRequestId();
    SteamPostPersonaName(id, friends->GetFriendPersonaName(user), user);
    SteamFriendsReal(result, id);
}

KK_BUILTIN(F_SteamGetUserSteamId) {
    IHostSteamUser* user = Steam_If().user;
    // A 64-bit Steam id needs more than the 53 bits a real holds exactly, so it is returned as an
    // integer. Without a user the result is -1.
    ScriptValue_SetInt64(&result, user ? static_cast<int64_t>(user->GetSteamID()) : -1);
}

KK_BUILTIN(F_SteamGetUserAccountId) {
    IHostSteamUser* user = Steam_If().user;
    // The account id is the low 32 bits of the Steam id: 76561197960265729 gives 1. Every 32-bit
    // value fits a real exactly, so no integer result is needed here.
    SteamFriendsReal(result, user ? static_cast<uint32_t>(user->GetSteamID() & 0xFFFFFFFFu) : 0);
}

KK_BUILTIN(F_SteamIsUserLoggedOn) {
    SteamFriendsReal(result, Steam_LoggedOn() ? 1 : 0);
}

KK_BUILTIN(F_SteamGetAppId) {
    IHostSteamUtils* utils = Steam_If().utils;
    SteamFriendsReal(result, utils ? utils->GetAppID() : 0);
}

KK_BUILTIN(F_SteamCurrentGameLanguage) {
    // A missing interface and a null answer both end as an empty string, so the script gets a
    // string in either case.
    const char* text = Steam_If().apps ? Steam_If().apps->GetCurrentGameLanguage() : nullptr;
    ScriptValue_SetString(&result, text ? text : "");
}

KK_BUILTIN(F_SteamAvailableLanguages) {
    const char* text = Steam_If().apps ? Steam_If().apps->GetAvailableGameLanguages() : nullptr;
    ScriptValue_SetString(&result, text ? text : "");
}

KK_BUILTIN(F_SteamInitialised) {
    SteamFriendsReal(result, Steam_IsInitialised() ? 1 : 0);
}
