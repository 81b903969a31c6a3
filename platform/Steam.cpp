// The Steam client library's loader. The product has no client library on
// this platform: its loader answers "module not found" without touching the
// disk, and the runner takes its not-initialised paths.
#include "platform/Steam.h"

const char* const kSteamInterfaceVersions[kSteamInterfaceCount] = {
    "SteamUser018",
    "SteamFriends015",
    "SteamUtils007",
    "SteamMatchMaking009",
    "SteamMatchMakingServers002",
    "STEAMUSERSTATS_INTERFACE_VERSION011",
    "STEAMAPPS_INTERFACE_VERSION007",
    "SteamNetworking005",
    "STEAMREMOTESTORAGE_INTERFACE_VERSION013",
    "STEAMSCREENSHOTS_INTERFACE_VERSION002",
    "STEAMHTTP_INTERFACE_VERSION002",
    "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001",
    "SteamController003",
    "STEAMUGC_INTERFACE_VERSION007",
    "STEAMAPPLIST_INTERFACE_VERSION001",
    "STEAMMUSIC_INTERFACE_VERSION001",
    "STEAMMUSICREMOTE_INTERFACE_VERSION001",
    "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
    "STEAMINVENTORY_INTERFACE_V001",
    "STEAMVIDEO_INTERFACE_V001",
};

const char* const kSteamExportNames[11] = {
    "SteamAPI_Init",          "SteamAPI_InitSafe",          "SteamClient",
    "SteamAPI_GetHSteamUser", "SteamAPI_GetHSteamPipe",     "SteamAPI_RunCallbacks",
    "SteamAPI_Shutdown",      "SteamAPI_RegisterCallback",  "SteamAPI_UnregisterCallback",
    "SteamAPI_RegisterCallResult", "SteamAPI_UnregisterCallResult",
};

namespace {

// A client library built for the other platform's interfaces could not be
// called safely through ours, so the product never opens one.
bool ProductSteamLoader(HostSteamExports* /*exports*/, uint32_t* error) {
    *error = kSteamErrorModuleNotFound;
    return false;
}

HostSteamLoader g_steamLoader = ProductSteamLoader;
void (*g_steamUnload)() = nullptr;
int32_t g_steamLoadAttempts = 0;

} // namespace

bool HostSteam_Load(HostSteamExports* exports, uint32_t* error) {
    ++g_steamLoadAttempts;
    *exports = HostSteamExports{};
    *error = 0;
    return g_steamLoader(exports, error);
}

void HostSteam_Free() {
    if (g_steamUnload) g_steamUnload();
}

void HostSteam_SetLoader(HostSteamLoader loader, void (*unload)()) {
    g_steamLoader = loader ? loader : ProductSteamLoader;
    g_steamUnload = loader ? unload : nullptr;
}

int32_t HostSteam_LoadAttempts() {
    return g_steamLoadAttempts;
}
