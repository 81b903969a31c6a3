// What the modules of the Steam services share: the interface table, the
// library's exports, the callback holders, the request ids and the event
// post, and each module's start, end and built-ins.
//
// What must stay true: a holder is registered with the library only while
// it waits for something; a call result that ran is forgotten by the
// library, so its holder unregisters nothing more; a one-shot holder is
// freed only after its handler returned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Function/Function_Args.h"
#include "platform/Steam.h"

class IBuffer;

// The interface table of a started library; unfetched interfaces are null.
struct SteamInterfaces {
    void* slots[kSteamInterfaceCount] = {};
    IHostSteamUser* user = nullptr;
    IHostSteamFriends* friends = nullptr;
    IHostSteamUtils* utils = nullptr;
    IHostSteamUserStats* userStats = nullptr;
    IHostSteamApps* apps = nullptr;
    IHostSteamRemoteStorage* remoteStorage = nullptr;
    IHostSteamScreenshots* screenshots = nullptr;
    IHostSteamUGC* ugc = nullptr;
};
SteamInterfaces& Steam_If();
const HostSteamExports& Steam_Exports();

// Callback filter: a notice of another app is ignored.
bool Steam_IsRunningApp(uint64_t gameId);
bool Steam_LoggedOn();
// A fresh id from the request counter shared with HTTP and dialogs.
int32_t Steam_TakeRequestId();
// Hands the map to the game as the Steam asynchronous event.
void Steam_PostEvent(int32_t map);
constexpr int32_t kAsyncEventSteam = 69;

IBuffer* Steam_LookupBuffer(int32_t index);
int32_t Steam_BufferUsedSize(IBuffer* buffer);

// Call-result holders that wait for a result; those still waiting at
// shutdown are freed there.
void Steam_HolderMade(CSteamCallbackBase* holder);
void Steam_HolderGone(CSteamCallbackBase* holder);
void Steam_FreeWaitingHolders();

// A callback holder, registered for its id while it lives.
template <class T> class CSteamCallback final : public CSteamCallbackBase {
public:
    CSteamCallback(int32_t id, std::function<void(const T&)> handler) : m_handler(std::move(handler)) {
        callbackId = id;
        if (Steam_Exports().registerCallback) Steam_Exports().registerCallback(this, id);
    }
    ~CSteamCallback() override {
        if (Steam_Exports().unregisterCallback) Steam_Exports().unregisterCallback(this);
    }
    CSteamCallback(const CSteamCallback&) = delete;
    CSteamCallback& operator=(const CSteamCallback&) = delete;
    void Run(const void* record, bool, uint64_t) override { m_handler(*static_cast<const T*>(record)); }

private:
    std::function<void(const T&)> m_handler;
};

// A call-result holder. The handler answers whether the holder stays (a
// retry registered it again, or it is reused); one that does not stay is
// freed after its handler.
template <class T> class CSteamCallResult final : public CSteamCallbackBase {
public:
    using Handler = std::function<bool(CSteamCallResult<T>* holder, const T& record, bool ioFailure)>;
    explicit CSteamCallResult(Handler handler) : m_handler(std::move(handler)) { Steam_HolderMade(this); }
    ~CSteamCallResult() override {
        Clear();
        Steam_HolderGone(this);
    }
    CSteamCallResult(const CSteamCallResult&) = delete;
    CSteamCallResult& operator=(const CSteamCallResult&) = delete;

    // Registers for the handle when it is non-zero, after dropping any
    // handle held before.
    void Set(uint64_t call) {
        Clear();
        m_call = call;
        if (m_call != 0 && Steam_Exports().registerCallResult) Steam_Exports().registerCallResult(this, m_call);
    }
    void Clear() {
        if (m_call != 0 && Steam_Exports().unregisterCallResult) Steam_Exports().unregisterCallResult(this, m_call);
        m_call = 0;
    }
    bool Waiting() const { return m_call != 0; }
    void Run(const void* record, bool ioFailure, uint64_t) override {
        m_call = 0;
        if (!m_handler(this, *static_cast<const T*>(record), ioFailure)) delete this;
    }

private:
    Handler m_handler;
    uint64_t m_call = 0;
};

// Starts a one-shot request: the holder is freed after its handler when the
// call gave a handle, at once when it did not (no result will ever come).
template <class T>
void Steam_Await(uint64_t call, std::function<void(const T& record, bool ioFailure)> handler) {
    auto* holder = new CSteamCallResult<T>([handler](CSteamCallResult<T>*, const T& record, bool io) {
        handler(record, io);
        return false;
    });
    if (call == 0) {
        delete holder;
        return;
    }
    holder->Set(call);
}

// A folder of the file system (not a file).
bool Steam_FolderExists(const std::string& path);
// A file name mapped to the save folder when it exists there, else to the
// game folder when it exists there; false when in neither.
bool Steam_FindLocalFile(const char* name, std::string& path);

// Modules, started and ended in the order of the start and the shutdown.
void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
void Steam_UserStats_StorePending();
void Steam_Leaderboards_Init();
void Steam_Leaderboards_Shutdown();
void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_Friends_Init();
void Steam_Friends_Shutdown();
void Steam_UGC_Init();
void Steam_UGC_Shutdown();

// The members, each called only while the services run (the registration
// table answers the not-initialised results).
KK_BUILTIN(F_SteamIsOverlayEnabled);
KK_BUILTIN(F_SteamIsOverlayActivated);
KK_BUILTIN(F_SteamGetPersonaName);
KK_BUILTIN(F_SteamInitialised);
KK_BUILTIN(F_SteamIsCloudEnabledForApp);
KK_BUILTIN(F_SteamIsCloudEnabledForAccount);
KK_BUILTIN(F_SteamFilePersisted);
KK_BUILTIN(F_SteamGetQuotaTotal);
KK_BUILTIN(F_SteamGetQuotaFree);
KK_BUILTIN(F_SteamFileWrite);
KK_BUILTIN(F_SteamFileWriteFile);
KK_BUILTIN(F_SteamFileRead);
KK_BUILTIN(F_SteamFileDelete);
KK_BUILTIN(F_SteamFileExists);
KK_BUILTIN(F_SteamFileSize);
KK_BUILTIN(F_SteamFileShare);
KK_BUILTIN(F_SteamPublishWorkshopFile);
KK_BUILTIN(F_SteamIsScreenshotRequested);
KK_BUILTIN(F_SteamSendScreenshot);
KK_BUILTIN(F_SteamIsUserLoggedOn);
KK_BUILTIN(F_SteamGetUserSteamId);
KK_BUILTIN(F_SteamCurrentGameLanguage);
KK_BUILTIN(F_SteamAvailableLanguages);
KK_BUILTIN(F_SteamActivateOverlayBrowser);
KK_BUILTIN(F_SteamActivateOverlayUser);
KK_BUILTIN(F_SteamActivateOverlayStore);
KK_BUILTIN(F_SteamGetUserPersonaName);
KK_BUILTIN(F_SteamGetAppId);
KK_BUILTIN(F_SteamGetUserAccountId);
// Reads its argument before the initialised test: registered unguarded.
KK_BUILTIN(F_SteamActivateOverlay);

KK_BUILTIN(F_SteamSetAchievement);
KK_BUILTIN(F_SteamGetAchievement);
KK_BUILTIN(F_SteamClearAchievement);
KK_BUILTIN(F_SteamSetStatInt);
KK_BUILTIN(F_SteamSetStatFloat);
KK_BUILTIN(F_SteamSetStatAvgRate);
KK_BUILTIN(F_SteamGetStatInt);
KK_BUILTIN(F_SteamGetStatFloat);
KK_BUILTIN(F_SteamGetStatAvgRate);
KK_BUILTIN(F_SteamResetAllStats);
KK_BUILTIN(F_SteamResetAllStatsAchievements);
KK_BUILTIN(F_SteamStatsReady);

KK_BUILTIN(F_SteamCreateLeaderboard);
KK_BUILTIN(F_SteamUploadScore);
KK_BUILTIN(F_SteamDownloadScoresAroundUser);
KK_BUILTIN(F_SteamDownloadScores);
KK_BUILTIN(F_SteamDownloadFriendsScores);
KK_BUILTIN(F_SteamUploadScoreBuffer);
KK_BUILTIN(F_SteamUploadScoreExt);
KK_BUILTIN(F_SteamUploadScoreBufferExt);

KK_BUILTIN(F_SteamUgcDownload);
KK_BUILTIN(F_SteamUgcCreateItem);
KK_BUILTIN(F_SteamUgcStartItemUpdate);
KK_BUILTIN(F_SteamUgcSetItemTitle);
KK_BUILTIN(F_SteamUgcSetItemDescription);
KK_BUILTIN(F_SteamUgcSetItemVisibility);
KK_BUILTIN(F_SteamUgcSetItemTags);
KK_BUILTIN(F_SteamUgcSetItemContent);
KK_BUILTIN(F_SteamUgcSetItemPreview);
KK_BUILTIN(F_SteamUgcSubmitItemUpdate);
KK_BUILTIN(F_SteamUgcGetItemUpdateProgress);
KK_BUILTIN(F_SteamUgcSubscribeItem);
KK_BUILTIN(F_SteamUgcUnsubscribeItem);
KK_BUILTIN(F_SteamUgcNumSubscribedItems);
KK_BUILTIN(F_SteamUgcGetSubscribedItems);
KK_BUILTIN(F_SteamUgcGetItemInstallInfo);
KK_BUILTIN(F_SteamUgcGetItemUpdateInfo);
KK_BUILTIN(F_SteamUgcRequestItemDetails);
KK_BUILTIN(F_SteamUgcCreateQueryUser);
KK_BUILTIN(F_SteamUgcCreateQueryUserEx);
KK_BUILTIN(F_SteamUgcCreateQueryAll);
KK_BUILTIN(F_SteamUgcCreateQueryAllEx);
KK_BUILTIN(F_SteamUgcQuerySetCloudFilenameFilter);
KK_BUILTIN(F_SteamUgcQuerySetMatchAnyTag);
KK_BUILTIN(F_SteamUgcQuerySetSearchText);
KK_BUILTIN(F_SteamUgcQuerySetRankedByTrendDays);
KK_BUILTIN(F_SteamUgcQueryAddRequiredTag);
KK_BUILTIN(F_SteamUgcQueryAddExcludedTag);
KK_BUILTIN(F_SteamUgcQuerySetReturnLongDescription);
KK_BUILTIN(F_SteamUgcQuerySetReturnTotalOnly);
KK_BUILTIN(F_SteamUgcQuerySetAllowCachedResponse);
KK_BUILTIN(F_SteamUgcSendQuery);
