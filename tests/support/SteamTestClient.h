// A Steam client for tests: it reports the library present, answers the
// interfaces the runner fetches, keeps a log of every call made to it, and
// delivers notices and call results inside RunCallbacks when a test queues
// them, as the real client does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Steam.h"

class SteamTestClient final : public IHostSteamClient,
                              public IHostSteamUser,
                              public IHostSteamFriends,
                              public IHostSteamUtils,
                              public IHostSteamUserStats,
                              public IHostSteamApps,
                              public IHostSteamRemoteStorage,
                              public IHostSteamScreenshots,
                              public IHostSteamUGC {
public:
    // Installs itself as the library's loader; the destructor restores the
    // product's loader.
    SteamTestClient();
    ~SteamTestClient();
    SteamTestClient(const SteamTestClient&) = delete;
    SteamTestClient& operator=(const SteamTestClient&) = delete;

    // --- what the test controls
    bool initSafeResult = true;
    bool missingRunCallbacks = false;
    bool loggedOn = true;
    uint64_t steamId = 0x0110000100000042ull;
    uint32_t appId = 480;
    bool storeStatsResult = true;
    std::map<std::string, bool> achievements; // known names, unlocked or not
    std::map<std::string, std::string> cloud;
    std::map<uint64_t, std::string> personas;
    bool requestUserInformationResult = false;
    // The board names the server has.
    std::vector<std::string> boards;
    // Installed subscribed items: id and install folder.
    std::vector<std::pair<uint64_t, std::string>> installed;
    // Installed items of the legacy kind: their install text names a file.
    std::vector<uint64_t> legacy;
    // Entries the next download result describes (count, details each).
    int32_t downloadDetails = 0;
    std::vector<SteamUGCDetails> queryResults;

    // Every call into the client, in order ("StoreStats", "FindLeaderboard
    // lb1", ...).
    std::vector<std::string> calls;
    int32_t Count(const std::string& prefix) const;
    // The last handle an asynchronous call returned.
    uint64_t lastCall = 0;
    int32_t registeredCallResults() const { return static_cast<int32_t>(m_results.size()); }
    int32_t registeredCallbacks() const { return static_cast<int32_t>(m_callbacks.size()); }

    // Queued for the next RunCallbacks.
    template <class T> void Notice(int32_t callbackId, const T& record) {
        m_queue.push_back([this, callbackId, record] { DeliverNotice(callbackId, &record); });
    }
    template <class T> void Answer(uint64_t call, const T& record, bool ioFailure = false) {
        m_queue.push_back([this, call, record, ioFailure] { DeliverResult(call, &record, ioFailure); });
    }

    // --- exports
    static SteamTestClient* Current();
    void RunCallbacks();
    std::multimap<int32_t, CSteamCallbackBase*> m_callbacks;
    std::map<uint64_t, CSteamCallbackBase*> m_results;

    // --- client
    void* GetInterface(int32_t user, int32_t pipe, const char* version) override;
    void* GetUtilsInterface(int32_t pipe, const char* version) override;
    void SetWarningMessageHook(HostSteamWarningHook hook) override { warningHook = hook; }
    HostSteamWarningHook warningHook = nullptr;
    // Versions offered; the fetch stops at the first one missing.
    int32_t offered = kSteamInterfaceCount;

    // --- user, friends, utilities, apps
    bool BLoggedOn() override { return loggedOn; }
    uint64_t GetSteamID() override { return steamId; }
    const char* GetPersonaName() override { return "Tester"; }
    void ActivateGameOverlay(const char* dialog) override { Log("ActivateGameOverlay", dialog); }
    void ActivateGameOverlayToUser(const char* dialog, uint64_t id) override;
    void ActivateGameOverlayToWebPage(const char* url) override { Log("ActivateGameOverlayToWebPage", url); }
    void ActivateGameOverlayToStore(uint32_t app, int32_t flag) override;
    bool RequestUserInformation(uint64_t id, bool nameOnly) override;
    const char* GetFriendPersonaName(uint64_t id) override;
    uint32_t GetAppID() override { return appId; }
    bool IsOverlayEnabled() override { return true; }
    const char* GetCurrentGameLanguage() override { return "english"; }
    const char* GetAvailableGameLanguages() override { return "english,german"; }

    // --- user statistics
    bool RequestCurrentStats() override;
    bool GetStat(const char* name, int32_t* value) override;
    bool GetStat(const char* name, float* value) override;
    bool SetStat(const char* name, int32_t value) override;
    bool SetStat(const char* name, float value) override;
    bool UpdateAvgRateStat(const char* name, float count, double length) override;
    bool GetAchievement(const char* name, bool* achieved) override;
    bool SetAchievement(const char* name) override;
    bool ClearAchievement(const char* name) override;
    bool StoreStats() override;
    bool ResetAllStats(bool achievementsToo) override;
    uint64_t FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) override;
    uint64_t FindLeaderboard(const char* name) override;
    const char* GetLeaderboardName(uint64_t board) override;
    uint64_t DownloadLeaderboardEntries(uint64_t board, int32_t kind, int32_t start, int32_t end) override;
    bool GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index, SteamLeaderboardEntry* entry,
                                       int32_t* details, int32_t detailsMax) override;
    uint64_t UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score, const int32_t* details,
                                    int32_t count) override;
    std::vector<int32_t> lastUploadDetails;
    std::map<std::string, float> stats;

    // --- remote storage
    bool FileWrite(const char* name, const void* data, int32_t size) override;
    int32_t FileRead(const char* name, void* data, int32_t size) override;
    bool FileForget(const char* name) override;
    bool FileDelete(const char* name) override;
    uint64_t FileShare(const char* name) override;
    bool SetSyncPlatforms(const char* name, uint32_t platforms) override;
    bool FileExists(const char* name) override { return cloud.count(name) != 0; }
    bool FilePersisted(const char* name) override { return cloud.count(name) != 0; }
    int32_t GetFileSize(const char* name) override;
    bool GetQuota(int32_t* total, int32_t* available) override;
    bool IsCloudEnabledForAccount() override { return true; }
    bool IsCloudEnabledForApp() override { return true; }
    uint64_t PublishWorkshopFile(const char* file, const char* preview, uint32_t app, const char* title,
                                 const char* description, int32_t visibility, int32_t fileType) override;
    uint64_t UGCDownloadToLocation(uint64_t content, const char* location, uint32_t priority) override;

    // --- screenshots
    uint32_t AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t w, int32_t h) override;
    void HookScreenshots(bool hook) override { Log("HookScreenshots", hook ? "1" : "0"); }

    // --- workshop items
    uint64_t CreateQueryUserUGCRequest(uint32_t account, int32_t list, int32_t matching, int32_t sort,
                                       uint32_t creator, uint32_t consumer, uint32_t page) override;
    uint64_t CreateQueryAllUGCRequest(int32_t type, int32_t matching, uint32_t creator, uint32_t consumer,
                                      uint32_t page) override;
    uint64_t SendQueryUGCRequest(uint64_t query) override;
    bool GetQueryUGCResult(uint64_t query, uint32_t index, SteamUGCDetails* details) override;
    bool ReleaseQueryUGCRequest(uint64_t query) override;
    bool AddRequiredTag(uint64_t, const char* tag) override { return Log("AddRequiredTag", tag), true; }
    bool AddExcludedTag(uint64_t, const char* tag) override { return Log("AddExcludedTag", tag), true; }
    bool SetReturnLongDescription(uint64_t, bool) override { return true; }
    bool SetReturnTotalOnly(uint64_t, bool) override { return true; }
    bool SetAllowCachedResponse(uint64_t, uint32_t) override { return true; }
    bool SetCloudFileNameFilter(uint64_t, const char*) override { return true; }
    bool SetMatchAnyTag(uint64_t, bool) override { return true; }
    bool SetSearchText(uint64_t, const char*) override { return true; }
    bool SetRankedByTrendDays(uint64_t, uint32_t) override { return true; }
    uint64_t RequestUGCDetails(uint64_t item, uint32_t maxAge) override;
    uint64_t CreateItem(uint32_t app, int32_t type) override;
    uint64_t StartItemUpdate(uint32_t app, uint64_t item) override;
    bool SetItemTitle(uint64_t, const char* title) override { return Log("SetItemTitle", title), true; }
    bool SetItemDescription(uint64_t, const char*) override { return true; }
    bool SetItemVisibility(uint64_t, int32_t) override { return true; }
    bool SetItemTags(uint64_t update, const char* const* tags, int32_t count) override;
    bool SetItemContent(uint64_t, const char* folder) override { return Log("SetItemContent", folder), true; }
    bool SetItemPreview(uint64_t, const char* file) override { return Log("SetItemPreview", file), true; }
    uint64_t SubmitItemUpdate(uint64_t update, const char* note) override;
    int32_t GetItemUpdateProgress(uint64_t update, uint64_t* processed, uint64_t* total) override;
    uint64_t SubscribeItem(uint64_t item) override;
    uint64_t UnsubscribeItem(uint64_t item) override;
    uint32_t GetNumSubscribedItems() override { return static_cast<uint32_t>(installed.size()); }
    uint32_t GetSubscribedItems(uint64_t* items, uint32_t max) override;
    uint32_t GetItemState(uint64_t item) override;
    bool GetItemInstallInfo(uint64_t item, uint64_t* size, char* folder, uint32_t folderSize,
                            uint32_t* stamp) override;
    bool GetItemDownloadInfo(uint64_t item, uint64_t* downloaded, uint64_t* total) override;

    void Log(const std::string& what, const std::string& detail = "");

private:
    uint64_t NextCall(const std::string& what, const std::string& detail = "");
    void DeliverNotice(int32_t callbackId, const void* record);
    void DeliverResult(uint64_t call, const void* record, bool ioFailure);

    std::vector<std::function<void()>> m_queue;
    std::map<uint64_t, std::string> m_boardNames;
    uint64_t m_nextCall = 1000;
};

// One delivered Steam event, its map read at delivery.
struct SteamEventSeen {
    int32_t subtype = 0;
    std::map<std::string, std::string> texts;
    std::map<std::string, double> reals;
    std::map<std::string, int64_t> int64s;
    int32_t keyCount = 0;
    // "results_list": one key count per element map; -1 when absent.
    std::vector<int32_t> resultKeyCounts;
    bool hasResults = false;
};
// Delivers the asynchronous events now and gives what they carried.
std::vector<SteamEventSeen> SteamTest_DeliverEvents();
