// Achievements and statistics: the three notices of the user-statistics
// module, the change and read built-ins, and the store that the frame step
// makes once for any number of changes.
//
// What must stay true: nothing reaches the library before the user's
// statistics arrived; a store the library refuses stays pending and is
// tried again next frame.
#include "engine/Base/Console.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Steam/Steam_Main.h"

#include <memory>

namespace {

struct UserStatCallbacks {
    CSteamCallback<SteamUserStatsStored> stored;
    CSteamCallback<SteamAchievementStored> achievementStored;
    CSteamCallback<SteamUserStatsReceived> received;
    UserStatCallbacks();
};

bool g_steamStatsReady = false;
bool g_steamStorePending = false;
std::unique_ptr<UserStatCallbacks> g_steamStatCallbacks;

void OnUserStatsStored(const SteamUserStatsStored& r) {
    if (!Steam_IsRunningApp(r.gameId)) return;
    if (r.result == 1)
        g_ReleaseConsole->Output("StoreStats - success\n");
    else if (r.result == 8)
        g_ReleaseConsole->Output("StoreStats - some failed to validate\n");
    else
        g_ReleaseConsole->Output("Error storing stats\n");
}

void OnAchievementStored(const SteamAchievementStored& r) {
    if (!Steam_IsRunningApp(r.gameId)) return;
    g_ReleaseConsole->Output("achievement store SUCCESS\n");
}

void OnUserStatsReceived(const SteamUserStatsReceived& r) {
    if (!Steam_IsRunningApp(r.gameId)) return;
    if (r.result == 1) {
        g_ReleaseConsole->Output("Received stats and achievements from Steam\n");
        g_steamStatsReady = true;
    } else {
        g_ReleaseConsole->Output("RequestStats - failed: %d\n", r.result);
    }
}

UserStatCallbacks::UserStatCallbacks()
    : stored(kSteamCbUserStatsStored, OnUserStatsStored),
      achievementStored(kSteamCbAchievementStored, OnAchievementStored),
      received(kSteamCbUserStatsReceived, OnUserStatsReceived) {}

// The statistics interface, when the statistics are there to change.
IHostSteamUserStats* ReadyStats() {
    return g_steamStatsReady ? Steam_If().userStats : nullptr;
}

void StatsReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// A change the library accepted is stored in the next frame.
void StatsChanged(ScriptValue& result, bool accepted) {
    if (accepted) g_steamStorePending = true;
    StatsReal(result, accepted ? 1 : 0);
}

} // namespace

void Steam_UserStats_Init() {
    g_steamStatCallbacks = std::make_unique<UserStatCallbacks>();
    Steam_Leaderboards_Init();
    g_steamStatsReady = false;
    g_steamStorePending = false;
    if (Steam_If().userStats) Steam_If().userStats->RequestCurrentStats();
}

void Steam_UserStats_Shutdown() {
    g_steamStatCallbacks.reset();
    Steam_Leaderboards_Shutdown();
    g_steamStatsReady = false;
    g_steamStorePending = false;
}

void Steam_UserStats_StorePending() {
    if (!g_steamStatsReady || !g_steamStorePending || Steam_If().userStats == nullptr) return;
    g_ReleaseConsole->Output("StoreStats called\n");
    g_steamStorePending = !Steam_If().userStats->StoreStats();
}

KK_BUILTIN(F_SteamSetAchievement) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    IHostSteamUserStats* stats = ReadyStats();
    StatsChanged(result, stats != nullptr && stats->SetAchievement(name));
}

KK_BUILTIN(F_SteamClearAchievement) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    IHostSteamUserStats* stats = ReadyStats();
    StatsChanged(result, stats != nullptr && stats->ClearAchievement(name));
}

KK_BUILTIN(F_SteamGetAchievement) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    IHostSteamUserStats* stats = ReadyStats();
    bool achieved = false;
    StatsReal(result, stats != nullptr && stats->GetAchievement(name, &achieved) && achieved ? 1 : 0);
}

KK_BUILTIN(F_SteamSetStatInt) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    const int32_t value = Arg_GetInt32(a, 1);
    IHostSteamUserStats* stats = ReadyStats();
    StatsChanged(result, stats != nullptr && stats->SetStat(name, value));
}

KK_BUILTIN(F_SteamSetStatFloat) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    const float value = static_cast<float>(Arg_GetReal(a, 1));
    IHostSteamUserStats* stats = ReadyStats();
    StatsChanged(result, stats != nullptr && stats->SetStat(name, value));
}

KK_BUILTIN(F_SteamSetStatAvgRate) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    const float count = static_cast<float>(Arg_GetReal(a, 1));
    const double length = Arg_GetReal(a, 2);
    IHostSteamUserStats* stats = ReadyStats();
    StatsChanged(result, stats != nullptr && stats->UpdateAvgRateStat(name, count, length));
}

KK_BUILTIN(F_SteamGetStatInt) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    IHostSteamUserStats* stats = ReadyStats();
    int32_t value = 0;
    StatsReal(result, stats != nullptr && stats->GetStat(name, &value) ? value : 0);
}

KK_BUILTIN(F_SteamGetStatFloat) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    IHostSteamUserStats* stats = ReadyStats();
    float value = 0.0f;
    StatsReal(result, stats != nullptr && stats->GetStat(name, &value) ? static_cast<double>(value) : 0.0);
}

KK_BUILTIN(F_SteamGetStatAvgRate) {
    F_SteamGetStatFloat(result, self, other, argc, args);
}

// The result stays undefined whether or not the reset worked.
KK_BUILTIN(F_SteamResetAllStats) {
    IHostSteamUserStats* stats = ReadyStats();
    if (stats == nullptr) return;
    stats->ResetAllStats(false);
    g_steamStorePending = true;
}

KK_BUILTIN(F_SteamResetAllStatsAchievements) {
    IHostSteamUserStats* stats = ReadyStats();
    if (stats == nullptr) return;
    stats->ResetAllStats(true);
    g_steamStorePending = true;
}

KK_BUILTIN(F_SteamStatsReady) {
    StatsReal(result, g_steamStatsReady ? 1 : 0);
}
