// Start, frame step and shutdown of the Steam services, with the start
// state, the interface table and what the modules share.
#include "engine/Steam/Steam_Main.h"

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/IBuffer.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Runner/Timing.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/RunnerProcess.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace {

// Brings the Steam client library up, drives it once per frame and takes it down again, while
// owning the state that the other Steam modules reach through accessors. A start writes the app id
// file, loads the library, checks its exports, fetches the interfaces and starts the modules; a
// failure on the way frees the library and is remembered. Each frame step runs the library's
// callbacks and then the pending stats work. Shutdown ends the modules and frees waiting holders
// before it stops and unloads the library, because those steps still call its exports. The flags
// here record how far a start came.
struct SteamStartState {
    bool requested = false;
    bool initialised = false;
    bool failed = false;
    const char* errorText = nullptr;
    bool loaded = false;
};

SteamStartState g_steamStart;
HostSteamExports g_steamExports;
SteamInterfaces g_steamInterfaces;
// Every living call-result holder, entered by its constructor and removed by its destructor, so
// shutdown can find the ones whose result never came.
std::set<CSteamCallbackBase*> g_steamHolders;
// Both buffer hooks stay null until Steam_SetBufferHooks is called, and the two functions that use
// them cope with that.
IBuffer* (*g_steamBufferLookup)(int32_t) = nullptr;
int32_t (*g_steamBufferUsedSize)(IBuffer*) = nullptr;

int32_t SteamHeaderAppId() {
    return g_GameHeader.steamAppId;
}

// Cuts at the last separator of either kind: "/opt/game/run" gives "/opt/game", and a bare "run"
// gives "." for the current folder.
std::string SteamProgramFolder() {
    const std::string& exe = Runner_GetExePath();
    size_t cut = exe.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : exe.substr(0, cut);
}

void SteamPumpingWait(int64_t us) {
    Timing_WaitMicroseconds(us);
}

// Called by the library with its own text, which is passed as an argument to "%s" so that a
// percent sign in it is not read as a format.
void SteamWarningHook(int32_t /*severity*/, const char* text) {
    g_DebugConsole->Output("%s", text ? text : "");
}

// Beside the program, the client library reads the app id a game started
// outside the client runs as.
void SteamWriteAppIdFile(int32_t appId) {
    std::string path = Steam_Hooks().programFolder() + "/steam_appid.txt";
    if (path.size() > 1023) path.resize(1023);
    g_ReleaseConsole->Output("steamfile:%s\n", path.c_str());
    // Set before the outcome is known: a file that cannot be written does not stop the start.
    g_steamStart.requested = true;
    // A negative id asks for a start without the file: -1200 logs 1200, writes nothing, and
    // Steam_Init still goes on to load the library.
    if (appId < 0) {
        // Widened first: the lowest app id has no positive twin in 32 bits.
        g_ReleaseConsole->Output("Steam being initialised with appId %lld\n", -static_cast<long long>(appId));
        return;
    }
    FILE* file = LoadSave_OpenFileUTF8(path.c_str(), "wb");
    if (file == nullptr) {
        g_ReleaseConsole->Output("Failed to open %s\n", path.c_str());
        return;
    }
    std::fprintf(file, "%d", appId);
    std::fclose(file);
}

// Every export must be there; each missing one is named.
bool LoadSteamLib() {
    uint32_t error = 0;
    if (!HostSteam_Load(&g_steamExports, &error)) {
        g_ReleaseConsole->Output("ERROR: Failed to load steam_api.dll error %d\n", static_cast<int>(error));
        g_steamStart.errorText = "Error loading steam_api.dll";
        // Drops whatever a failed load may have filled in. The loaded flag is still false here, so
        // the later clean-up frees nothing.
        g_steamExports = HostSteamExports{};
        return false;
    }
    // Set before the exports are checked, so that a library with a missing export is still freed
    // by SteamStartFailed.
    g_steamStart.loaded = true;
    // The order must match kSteamExportNames, since the same index picks the name for the error
    // line.
    void* const fields[11] = {
        reinterpret_cast<void*>(g_steamExports.init),
        reinterpret_cast<void*>(g_steamExports.initSafe),
        reinterpret_cast<void*>(g_steamExports.client),
        reinterpret_cast<void*>(g_steamExports.getUser),
        reinterpret_cast<void*>(g_steamExports.getPipe),
        reinterpret_cast<void*>(g_steamExports.runCallbacks),
        reinterpret_cast<void*>(g_steamExports.shutdown),
        reinterpret_cast<void*>(g_steamExports.registerCallback),
        reinterpret_cast<void*>(g_steamExports.unregisterCallback),
        reinterpret_cast<void*>(g_steamExports.registerCallResult),
        reinterpret_cast<void*>(g_steamExports.unregisterCallResult),
    };
    bool all = true;
    for (int i = 0; i < 11; ++i) {
        // Goes on after a missing export so that one run logs them all.
        if (fields[i] != nullptr) continue;
        g_ReleaseConsole->Output("ERROR: Failed to find function %s error %d\n", kSteamExportNames[i],
                               static_cast<int>(kSteamErrorProcNotFound));
        all = false;
    }
    if (!all) g_steamStart.errorText = "Failed to find steam api functions";
    return all;
}

// The first interface that is not offered ends the fetch; the rest stay null.
void SteamFetchInterfaces() {
    g_steamInterfaces = SteamInterfaces{};
    IHostSteamClient* client = g_steamExports.client();
    // A missing client leaves the table all null but does not fail the start, so code that uses
    // Steam_If() must test its pointer even while the services run.
    if (client == nullptr) return;
    const int32_t user = g_steamExports.getUser();
    const int32_t pipe = g_steamExports.getPipe();
    for (int i = 0; i < kSteamInterfaceCount; ++i) {
        // The utils interface belongs to the pipe alone, so it has a call of its own without the
        // user.
        void* p = i == kSteamSlotUtils ? client->GetUtilsInterface(pipe, kSteamInterfaceVersions[i])
                                       : client->GetInterface(user, pipe, kSteamInterfaceVersions[i]);
        if (p == nullptr) break;
        g_steamInterfaces.slots[i] = p;
    }
    SteamInterfaces& s = g_steamInterfaces;
    // The slots hold untyped pointers, and each cast must name the interface its slot was asked
    // for. A slot that was not reached gives a null pointer.
    s.user = static_cast<IHostSteamUser*>(s.slots[kSteamSlotUser]);
    s.friends = static_cast<IHostSteamFriends*>(s.slots[kSteamSlotFriends]);
    s.utils = static_cast<IHostSteamUtils*>(s.slots[kSteamSlotUtils]);
    s.userStats = static_cast<IHostSteamUserStats*>(s.slots[kSteamSlotUserStats]);
    s.apps = static_cast<IHostSteamApps*>(s.slots[kSteamSlotApps]);
    s.remoteStorage = static_cast<IHostSteamRemoteStorage*>(s.slots[kSteamSlotRemoteStorage]);
    s.screenshots = static_cast<IHostSteamScreenshots*>(s.slots[kSteamSlotScreenshots]);
    s.ugc = static_cast<IHostSteamUGC*>(s.slots[kSteamSlotUGC]);
}

// Runs only after LoadSteamLib found every export, which is why initSafe and client are called
// without a null test.
bool SteamStartLibrary() {
    g_ReleaseConsole->Output("Steam - SteamAPI_InitSafe\n");
    if (!g_steamExports.initSafe()) {
        g_ReleaseConsole->Output("SteamAPI_InitSafe() failed\n");
        g_steamStart.errorText = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";
        return false;
    }
    // Comes before the modules start, so the table behind Steam_If() is already filled for them.
    SteamFetchInterfaces();
    g_ReleaseConsole->Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (IHostSteamClient* client = g_steamExports.client()) client->SetWarningMessageHook(SteamWarningHook);
    g_ReleaseConsole->Output("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    g_ReleaseConsole->Output("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    g_ReleaseConsole->Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    g_ReleaseConsole->Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    g_ReleaseConsole->Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    // Set last: until here the built-ins give their fallbacks and the frame step does nothing.
    g_steamStart.initialised = true;
    g_ReleaseConsole->Output("g_bSteamInitialised being set to true");
    return true;
}

// The loaded flag makes a second call do nothing. Clearing both tables leaves no pointer into the
// unloaded library, and a holder destroyed later finds a null export and skips its unregistering.
void SteamFreeLibrary() {
    if (!g_steamStart.loaded) return;
    HostSteam_Free();
    g_steamStart.loaded = false;
    g_steamExports = HostSteamExports{};
    g_steamInterfaces = SteamInterfaces{};
}

// The failed flag outlasts this call, so later calls of Steam_Init return early until
// Steam_ResetState clears it.
void SteamStartFailed() {
    g_steamStart.failed = true;
    if (g_steamStart.errorText)
        g_ReleaseConsole->Output("SteamInit failed: %s\n", g_steamStart.errorText);
    else
        g_ReleaseConsole->Output("SteamInit failed with no msg\n");
    SteamFreeLibrary();
}

} // namespace

// The hooks are built with these defaults on first use and returned by reference, so a caller can
// replace one before Steam_Init reads it.
SteamRunnerHooks& Steam_Hooks() {
    static SteamRunnerHooks hooks{
        .appId = SteamHeaderAppId, .programFolder = SteamProgramFolder, .wait = SteamPumpingWait};
    return hooks;
}

// Only forgets: it neither shuts down nor unloads the library, and it leaves the holders and
// buffer hooks as they are.
void Steam_ResetState() {
    g_steamStart = SteamStartState{};
    g_steamExports = HostSteamExports{};
    g_steamInterfaces = SteamInterfaces{};
}

void Steam_SetBufferHooks(IBuffer* (*lookup)(int32_t index), int32_t (*usedSize)(IBuffer* buffer)) {
    g_steamBufferLookup = lookup;
    g_steamBufferUsedSize = usedSize;
}

IBuffer* Steam_LookupBuffer(int32_t index) {
    return g_steamBufferLookup ? g_steamBufferLookup(index) : nullptr;
}

// Without a hook the buffer's full size stands in for its used size. A null buffer counts as 0
// bytes.
int32_t Steam_BufferUsedSize(IBuffer* buffer) {
    if (buffer == nullptr) return 0;
    return g_steamBufferUsedSize ? g_steamBufferUsedSize(buffer) : buffer->Size();
}

void Steam_Init() {
    if (g_steamStart.initialised || g_steamStart.failed) {
        g_ReleaseConsole->Output("Steam already initialised\n");
        return;
    }
    const int32_t appId = Steam_Hooks().appId();
    if (appId != 0) SteamWriteAppIdFile(appId);
    // With app id 0 and no earlier request nothing is loaded and no flag is set, so a later call
    // may try again. The request survives a shutdown, so a restart passes here even if the id is
    // then 0.
    if (!g_steamStart.requested) return;
    g_ReleaseConsole->Output("Steam_Init\n");
    if (!LoadSteamLib()) {
        // LoadSteamLib sets the error text on both of its failing paths, so there is always a text
        // to print.
        g_ReleaseConsole->Output("Failed LoadSteamLib() call: %s\n", g_steamStart.errorText);
        SteamStartFailed();
        return;
    }
    if (!SteamStartLibrary()) {
        SteamStartFailed();
        return;
    }
    g_ReleaseConsole->Output("Steam_Init\n");
    g_ReleaseConsole->Output("LoadSteamLib and _steamInit both ok\n");
}

bool Steam_IsInitialised() {
    return g_steamStart.initialised;
}

void Steam_Process() {
    if (!g_steamStart.initialised) return;
    // Handlers of callbacks and call results run inside this call, before the pending stats work
    // below.
    g_steamExports.runCallbacks();
    Steam_UserStats_StorePending();
}

// Modules end in the order they started. Nothing runs, not even the wait at the end, when the
// services are not up.
void Steam_Shutdown() {
    if (!g_steamStart.initialised) {
        g_ReleaseConsole->Output("Not shutting down steam as it is not initialised\n");
        return;
    }
    g_ReleaseConsole->Output("Steam_Shutdown1\n");
    Steam_UserStats_Shutdown();
    g_ReleaseConsole->Output("Steam_Shutdown2\n");
    Steam_RemoteStorage_Shutdown();
    g_ReleaseConsole->Output("Steam_Shutdown3\n");
    Steam_Screenshots_Shutdown();
    g_ReleaseConsole->Output("Steam_Shutdown4\n");
    Steam_Friends_Shutdown();
    g_ReleaseConsole->Output("Steam_Shutdown5\n");
    Steam_UGC_Shutdown();
    // Must precede the library's shutdown and the clearing of the exports: a holder that still
    // waits unregisters its call through them as it is destroyed.
    Steam_FreeWaitingHolders();
    g_ReleaseConsole->Output("Steam_Shutdown6\n");
    g_steamExports.shutdown();
    g_ReleaseConsole->Output("Steam_Shutdown7\n");
    g_steamStart.initialised = false;
    g_ReleaseConsole->Output("Steam_Shutdown8\n");
    SteamFreeLibrary();
    g_ReleaseConsole->Output("Steam_Shutdown9\n");
    // One second, through the hook so that the host can supply its own way of waiting.
    Steam_Hooks().wait(1000000);
}

void Steam_HolderMade(CSteamCallbackBase* holder) {
    g_steamHolders.insert(holder);
}

void Steam_HolderGone(CSteamCallbackBase* holder) {
    g_steamHolders.erase(holder);
}

// Requests whose results never came: the library forgets them with its
// shutdown, so their holders go first.
void Steam_FreeWaitingHolders() {
    // Takes the first entry anew each time, because the destructor removes the holder from this
    // set and would invalidate an iterator kept across the delete. That removal is also what ends
    // the loop.
    while (!g_steamHolders.empty())
        delete *g_steamHolders.begin();
}

SteamInterfaces& Steam_If() {
    return g_steamInterfaces;
}

const HostSteamExports& Steam_Exports() {
    return g_steamExports;
}

bool Steam_IsRunningApp(uint64_t gameId) {
    if (g_steamInterfaces.utils == nullptr) return false;
    // Compared in 64 bits, so a game id with any upper bits set does not match a plain app id.
    return gameId == static_cast<uint64_t>(g_steamInterfaces.utils->GetAppID());
}

bool Steam_LoggedOn() {
    return g_steamInterfaces.user != nullptr && g_steamInterfaces.user->BLoggedOn();
}

int32_t Steam_TakeRequestId() {
    return Async_TakeId();
}

void Steam_PostEvent(int32_t map) {
    Async_PostDSMapEvent(map, kAsyncEventSteam);
}

bool Steam_FolderExists(const std::string& path) {
    struct stat st {};
    // An empty path or a failed stat counts as no folder. stat follows links, so a link to a
    // folder counts as one.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Steam_FindLocalFile(const char* name, std::string& path) {
    // Cleared first because an empty path is how "found in neither" is told at the end. The save
    // folder is asked first, so its copy wins when both have the file.
    path.clear();
    if (LoadSave_SaveFileExists(name)) {
        LoadSave_SavePath(path, name);
    } else if (LoadSave_BundleFileExists(name)) {
        LoadSave_BundlePath(path, name);
    }
    if (path.size() > 1023) path.resize(1023);
    return !path.empty();
}
