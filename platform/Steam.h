// Our stand-in for the optional Steam client library: its exports, the
// interfaces the runner fetches from its client by version string, the
// records its callbacks and call results deliver, and the holder objects
// that receive them.
//
// The shapes are ours, written from what the runner expects of the library
// (same operations, same meaning of arguments and results). A real client
// is served by an adapter that fills `HostSteamExports` and answers these
// interfaces; the runner's Steam services never see anything else.
//
// What must stay true: the product's loader never loads a foreign library
// (its exports would not have these shapes) and reports it missing with the
// runner's "module not found" code; every record keeps the field order the
// runner relies on (the leaderboard entry is copied byte for byte into an
// event's data area).
#pragma once

#include <cstdint>

// --- callbacks and call results ---------------------------------------------------------------

// Callback ids of the notices the runner listens for.
enum HostSteamCallbackId : int32_t {
    kSteamCbOverlayActivated = 331,
    kSteamCbUserStatsReceived = 1101,
    kSteamCbUserStatsStored = 1102,
    kSteamCbAchievementStored = 1103,
    kSteamCbPublishedFileSubscribed = 1321,
    kSteamCbPublishedFileUnsubscribed = 1322,
    kSteamCbScreenshotRequested = 2302,
    kSteamCbItemInstalled = 3405,
};

// A holder registered for a callback id (notices) or for a 64-bit call
// handle (results of asynchronous operations). The library runs it inside
// RunCallbacks with the record and, for call results, the I/O-failure flag.
class CSteamCallbackBase {
public:
    virtual ~CSteamCallbackBase() = default;
    virtual void Run(const void* record, bool ioFailure, uint64_t call) = 0;
    int32_t callbackId = 0;
};

struct SteamUserStatsReceived {
    uint64_t gameId;
    int32_t result;
    uint64_t steamIdUser;
};
struct SteamUserStatsStored {
    uint64_t gameId;
    int32_t result;
};
struct SteamAchievementStored {
    uint64_t gameId;
    char name[128];
};
struct SteamLeaderboardFindResult {
    uint64_t leaderboard;
    uint8_t found;
};
struct SteamLeaderboardScoreUploaded {
    uint8_t success;
    uint64_t leaderboard;
    int32_t score;
    uint8_t scoreChanged;
    int32_t globalRankNew;
    int32_t globalRankPrevious;
};
struct SteamLeaderboardScoresDownloaded {
    uint64_t leaderboard;
    uint64_t entries;
    int32_t entryCount;
};
// 32 bytes as the library writes it: id, rank, score, details count, 4 bytes
// of padding, UGC handle.
struct SteamLeaderboardEntry {
    uint64_t steamIdUser;
    int32_t globalRank;
    int32_t score;
    int32_t details;
    uint64_t ugc;
};
static_assert(sizeof(SteamLeaderboardEntry) == 32, "the entry record is 32 bytes");
struct SteamFileShareResult {
    int32_t result;
    uint64_t file;
    char fileName[260];
};
struct SteamPublishFileResult {
    int32_t result;
    uint64_t publishedFileId;
    bool legalAgreementRequired;
};
struct SteamOverlayActivated {
    uint8_t active;
};
struct SteamScreenshotRequested {
    uint8_t unused;
};
// Subscribed, unsubscribed and installed notices.
struct SteamItemNotice {
    uint64_t publishedFileId;
    uint32_t appId;
};
struct SteamCreateItemResult {
    int32_t result;
    uint64_t publishedFileId;
    bool legalAgreementRequired;
};
struct SteamSubmitItemUpdateResult {
    int32_t result;
    bool legalAgreementRequired;
};
// Subscribe and unsubscribe results.
struct SteamSubscriptionResult {
    int32_t result;
    uint64_t publishedFileId;
};
// One workshop item as the library describes it.
struct SteamUGCDetails {
    uint64_t publishedFileId;
    int32_t result;
    int32_t fileType;
    uint32_t creatorAppId;
    uint32_t consumerAppId;
    char title[129];
    char description[8000];
    uint64_t steamIdOwner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    bool banned;
    bool acceptedForUse;
    bool tagsTruncated;
    char tags[1025];
    uint64_t file;
    uint64_t previewFile;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};
struct SteamUGCDetailsResult {
    SteamUGCDetails details;
    bool cachedData;
};
struct SteamUGCQueryCompleted {
    uint64_t query;
    int32_t result;
    uint32_t numResultsReturned;
    uint32_t totalMatchingResults;
    bool cachedData;
};
struct SteamDownloadUGCResult {
    int32_t result;
    uint64_t file;
    uint32_t appId;
    int32_t sizeInBytes;
    char fileName[260];
    uint64_t steamIdOwner;
};

// --- interfaces ---------------------------------------------------------------------------------

// Version strings of the twenty interfaces, in the order they are fetched.
constexpr int kSteamInterfaceCount = 20;
extern const char* const kSteamInterfaceVersions[kSteamInterfaceCount];
enum HostSteamInterfaceSlot : int32_t {
    kSteamSlotUser = 0,
    kSteamSlotFriends = 1,
    kSteamSlotUtils = 2,
    kSteamSlotUserStats = 5,
    kSteamSlotApps = 6,
    kSteamSlotRemoteStorage = 8,
    kSteamSlotScreenshots = 9,
    kSteamSlotUGC = 13,
};

class IHostSteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual uint64_t GetSteamID() = 0;

protected:
    ~IHostSteamUser() = default;
};

class IHostSteamFriends {
public:
    virtual const char* GetPersonaName() = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, uint64_t steamId) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    virtual void ActivateGameOverlayToStore(uint32_t appId, int32_t flag) = 0;
    // True: the name is not known yet (a notice follows).
    virtual bool RequestUserInformation(uint64_t steamId, bool nameOnly) = 0;
    virtual const char* GetFriendPersonaName(uint64_t steamId) = 0;

protected:
    ~IHostSteamFriends() = default;
};

class IHostSteamUtils {
public:
    virtual uint32_t GetAppID() = 0;
    virtual bool IsOverlayEnabled() = 0;

protected:
    ~IHostSteamUtils() = default;
};

class IHostSteamUserStats {
public:
    virtual bool RequestCurrentStats() = 0;
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool GetStat(const char* name, float* value) = 0;
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float countThisSession, double sessionLength) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual uint64_t FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) = 0;
    virtual uint64_t FindLeaderboard(const char* name) = 0;
    virtual const char* GetLeaderboardName(uint64_t leaderboard) = 0;
    virtual uint64_t DownloadLeaderboardEntries(uint64_t leaderboard, int32_t kind, int32_t start, int32_t end) = 0;
    virtual bool GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index, SteamLeaderboardEntry* entry,
                                               int32_t* details, int32_t detailsMax) = 0;
    // method 1 keeps the best score, 2 forces the new one.
    virtual uint64_t UploadLeaderboardScore(uint64_t leaderboard, int32_t method, int32_t score, const int32_t* details,
                                            int32_t detailCount) = 0;

protected:
    ~IHostSteamUserStats() = default;
};

class IHostSteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;

protected:
    ~IHostSteamApps() = default;
};

class IHostSteamRemoteStorage {
public:
    virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
    virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    virtual uint64_t FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, uint32_t platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(int32_t* total, int32_t* available) = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    virtual uint64_t PublishWorkshopFile(const char* file, const char* preview, uint32_t appId, const char* title,
                                         const char* description, int32_t visibility, int32_t fileType) = 0;
    virtual uint64_t UGCDownloadToLocation(uint64_t content, const char* location, uint32_t priority) = 0;

protected:
    ~IHostSteamRemoteStorage() = default;
};

class IHostSteamScreenshots {
public:
    virtual uint32_t AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t width,
                                            int32_t height) = 0;
    virtual void HookScreenshots(bool hook) = 0;

protected:
    ~IHostSteamScreenshots() = default;
};

class IHostSteamUGC {
public:
    virtual uint64_t CreateQueryUserUGCRequest(uint32_t accountId, int32_t listType, int32_t matchingType,
                                               int32_t sortOrder, uint32_t creatorAppId, uint32_t consumerAppId,
                                               uint32_t page) = 0;
    virtual uint64_t CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType, uint32_t creatorAppId,
                                              uint32_t consumerAppId, uint32_t page) = 0;
    virtual uint64_t SendQueryUGCRequest(uint64_t query) = 0;
    virtual bool GetQueryUGCResult(uint64_t query, uint32_t index, SteamUGCDetails* details) = 0;
    virtual bool ReleaseQueryUGCRequest(uint64_t query) = 0;
    virtual bool AddRequiredTag(uint64_t query, const char* tag) = 0;
    virtual bool AddExcludedTag(uint64_t query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(uint64_t query, bool on) = 0;
    virtual bool SetReturnTotalOnly(uint64_t query, bool on) = 0;
    virtual bool SetAllowCachedResponse(uint64_t query, uint32_t maxAgeSeconds) = 0;
    virtual bool SetCloudFileNameFilter(uint64_t query, const char* fileName) = 0;
    virtual bool SetMatchAnyTag(uint64_t query, bool on) = 0;
    virtual bool SetSearchText(uint64_t query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(uint64_t query, uint32_t days) = 0;
    virtual uint64_t RequestUGCDetails(uint64_t item, uint32_t maxAgeSeconds) = 0;
    virtual uint64_t CreateItem(uint32_t consumerAppId, int32_t fileType) = 0;
    virtual uint64_t StartItemUpdate(uint32_t consumerAppId, uint64_t item) = 0;
    virtual bool SetItemTitle(uint64_t update, const char* title) = 0;
    virtual bool SetItemDescription(uint64_t update, const char* description) = 0;
    virtual bool SetItemVisibility(uint64_t update, int32_t visibility) = 0;
    virtual bool SetItemTags(uint64_t update, const char* const* tags, int32_t count) = 0;
    virtual bool SetItemContent(uint64_t update, const char* folder) = 0;
    virtual bool SetItemPreview(uint64_t update, const char* file) = 0;
    virtual uint64_t SubmitItemUpdate(uint64_t update, const char* changeNote) = 0;
    virtual int32_t GetItemUpdateProgress(uint64_t update, uint64_t* processed, uint64_t* total) = 0;
    virtual uint64_t SubscribeItem(uint64_t item) = 0;
    virtual uint64_t UnsubscribeItem(uint64_t item) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    virtual uint32_t GetSubscribedItems(uint64_t* items, uint32_t max) = 0;
    virtual uint32_t GetItemState(uint64_t item) = 0;
    virtual bool GetItemInstallInfo(uint64_t item, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                                    uint32_t* timeStamp) = 0;
    virtual bool GetItemDownloadInfo(uint64_t item, uint64_t* downloaded, uint64_t* total) = 0;

protected:
    ~IHostSteamUGC() = default;
};

using HostSteamWarningHook = void (*)(int32_t severity, const char* text);

// The client: every interface comes from it by version string (null when
// the library does not offer that version). A returned pointer points at the
// interface class of its slot above.
class IHostSteamClient {
public:
    virtual void* GetInterface(int32_t user, int32_t pipe, const char* version) = 0;
    // The utilities interface is fetched with the pipe alone.
    virtual void* GetUtilsInterface(int32_t pipe, const char* version) = 0;
    virtual void SetWarningMessageHook(HostSteamWarningHook hook) = 0;

protected:
    ~IHostSteamClient() = default;
};

// --- the library ------------------------------------------------------------------------------

// The eleven exports; a loader leaves a missing one null.
struct HostSteamExports {
    bool (*init)() = nullptr; // resolved, never called
    bool (*initSafe)() = nullptr;
    IHostSteamClient* (*client)() = nullptr;
    int32_t (*getUser)() = nullptr;
    int32_t (*getPipe)() = nullptr;
    void (*runCallbacks)() = nullptr;
    void (*shutdown)() = nullptr;
    void (*registerCallback)(CSteamCallbackBase* holder, int32_t callbackId) = nullptr;
    void (*unregisterCallback)(CSteamCallbackBase* holder) = nullptr;
    void (*registerCallResult)(CSteamCallbackBase* holder, uint64_t call) = nullptr;
    void (*unregisterCallResult)(CSteamCallbackBase* holder, uint64_t call) = nullptr;
};
// Export names, in the order of the fields above.
extern const char* const kSteamExportNames[11];

// Windows' codes for a module and an export that are not there, which the
// runner's log lines show.
constexpr uint32_t kSteamErrorModuleNotFound = 126;
constexpr uint32_t kSteamErrorProcNotFound = 127;

// Loads "steam_api.dll": true with the exports filled (some may be null),
// false with the error code when the library is not there.
using HostSteamLoader = bool (*)(HostSteamExports* exports, uint32_t* error);
bool HostSteam_Load(HostSteamExports* exports, uint32_t* error);
void HostSteam_Free();
// Tests put a client in place of the product's loader; null restores it.
void HostSteam_SetLoader(HostSteamLoader loader, void (*unload)());
// How many times a library was loaded (the product's loader counts too).
int32_t HostSteam_LoadAttempts();
