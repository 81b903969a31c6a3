// The test client's answers.
#include "support/SteamTestClient.h"

#include "engine/Async/Async_Queue.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Steam/Steam_Main.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The loader's table holds plain functions without an object, so they reach the live client
// through this pointer. The constructor sets it and the destructor clears it; the functions below
// must not run outside that span.
SteamTestClient* g_steamTestClient = nullptr;

bool TestSteamInitSafe() {
    // The test chooses this answer through the client's field, while the plain init below always
    // succeeds.
    return g_steamTestClient->initSafeResult;
}
bool TestSteamInit() {
    return true;
}
IHostSteamClient* TestSteamClient() {
    return g_steamTestClient;
}
// The user and pipe handles are fixed, and differ so that a mix-up would show.
int32_t TestSteamUser() {
    return 1;
}
int32_t TestSteamPipe() {
    return 2;
}
void TestSteamRunCallbacks() {
    g_steamTestClient->RunCallbacks();
}
void TestSteamShutdown() {
    g_steamTestClient->Log("SteamAPI_Shutdown");
}
void TestSteamRegisterCallback(CSteamCallbackBase* holder, int32_t id) {
    // Several holders may listen to one callback id; DeliverNotice runs them all.
    g_steamTestClient->m_callbacks.emplace(id, holder);
}
// Drops the holder under every id it was registered for. erase returns the next entry, so the walk
// goes on from a valid place.
void TestSteamUnregisterCallback(CSteamCallbackBase* holder) {
    auto& all = g_steamTestClient->m_callbacks;
    for (auto it = all.begin(); it != all.end();)
        it = it->second == holder ? all.erase(it) : std::next(it);
}
void TestSteamRegisterCallResult(CSteamCallbackBase* holder, uint64_t call) {
    // A call has one holder; registering again for the same call replaces it.
    g_steamTestClient->m_results[call] = holder;
}
void TestSteamUnregisterCallResult(CSteamCallbackBase* holder, uint64_t call) {
    auto it = g_steamTestClient->m_results.find(call);
    // Removes the entry only while it still belongs to this holder, so a late unregister cannot
    // drop one that took its place.
    if (it != g_steamTestClient->m_results.end() && it->second == holder) g_steamTestClient->m_results.erase(it);
}

// Stands in for loading the client library: it fills the export table and reports success.
bool TestSteamLoad(HostSteamExports* e, uint32_t*) {
    e->init = TestSteamInit;
    e->initSafe = TestSteamInitSafe;
    e->client = TestSteamClient;
    e->getUser = TestSteamUser;
    e->getPipe = TestSteamPipe;
    // A test can leave this export out, to see how the services treat a library without it.
    e->runCallbacks = g_steamTestClient->missingRunCallbacks ? nullptr : TestSteamRunCallbacks;
    e->shutdown = TestSteamShutdown;
    e->registerCallback = TestSteamRegisterCallback;
    e->unregisterCallback = TestSteamUnregisterCallback;
    e->registerCallResult = TestSteamRegisterCallResult;
    e->unregisterCallResult = TestSteamUnregisterCallResult;
    return true;
}

// Nothing was loaded, so unloading just leaves a mark in the log. A test can check there that it
// came after the shutdown.
void TestSteamUnload() {
    g_steamTestClient->Log("FreeLibrary");
}

// Any other kind of value gives "", and so does a string without text.
std::string TestText(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str && v.str->text ? v.str->text : "";
}

// Copies an event's map into plain containers sorted by kind. An index without a map leaves `seen`
// as it was.
void TestReadMap(int32_t index, SteamEventSeen& seen) {
    CDS_Map* map = DsMap_Get(index);
    if (map == nullptr) return;
    // Counts all keys, including those whose kind the switch below leaves out.
    seen.keyCount = map->Size();
    // The walk goes by key: each step asks for the entry after the current one, so the map must
    // not change meanwhile.
    for (DsMapEntry* e = map->FindFirst(); e != nullptr; e = map->FindNext(e->key)) {
        const std::string key = TestText(e->key);
        switch (e->value.Kind()) {
        case VALUE_STRING: seen.texts[key] = TestText(e->value); break;
        case VALUE_REAL: seen.reals[key] = e->value.real; break;
        case VALUE_INT64: seen.int64s[key] = e->value.i64; break;
        default: break;
        }
    }
    // `results_list` is the index of a list whose elements are map indices, both kept as reals. An
    // index without a list still sets hasResults, with no counts.
    if (seen.reals.count("results_list") != 0) {
        seen.hasResults = true;
        CDS_List* list = DsList_Get(static_cast<int32_t>(seen.reals["results_list"]));
        for (int32_t i = 0; list != nullptr && i < list->Size(); ++i) {
            SteamEventSeen element;
            // Each element is read by the same function, into a record of its own. Its key count
            // is all that is kept.
            TestReadMap(static_cast<int32_t>(list->GetValue(i)->real), element);
            seen.resultKeyCounts.push_back(element.keyCount);
        }
    }
}

// Where the sink puts its events. It points at a local of SteamTest_DeliverEvents and is null
// outside that call.
std::vector<SteamEventSeen>* g_steamTestSeen = nullptr;

// Reads the map while the event is being delivered, so the test's copy does not depend on how long
// the map lives.
void TestSteamSink(int32_t subtype, int32_t map) {
    SteamEventSeen seen;
    seen.subtype = subtype;
    TestReadMap(map, seen);
    g_steamTestSeen->push_back(seen);
}

} // namespace

// Runs the async queue once and returns its events in the order they were delivered. The target is
// set before the sink, and the sink is removed before the target goes.
std::vector<SteamEventSeen> SteamTest_DeliverEvents() {
    std::vector<SteamEventSeen> seen;
    g_steamTestSeen = &seen;
    Async_SetEventSink(TestSteamSink);
    Async_ProcessQueue();
    Async_SetEventSink(nullptr);
    g_steamTestSeen = nullptr;
    return seen;
}

// Making a client puts it in force: it becomes the current one, and later loading goes through it.
// Keep one alive at a time, since a second takes over the pointer and either one's destructor
// clears it.
SteamTestClient::SteamTestClient() {
    g_steamTestClient = this;
    HostSteam_SetLoader(TestSteamLoad, TestSteamUnload);
}

// The services must not outlive the client they call.
SteamTestClient::~SteamTestClient() {
    // The shutdown calls back through the functions above, so it must come before the loader and
    // the pointer are cleared.
    if (Steam_IsInitialised()) Steam_Shutdown();
    HostSteam_SetLoader(nullptr, nullptr);
    g_steamTestClient = nullptr;
}

// Null when no client is alive.
SteamTestClient* SteamTestClient::Current() {
    return g_steamTestClient;
}

// Counts the logged calls that begin with the prefix: after "SetStat kills" and "SetStat deaths",
// Count("SetStat") is 2 and Count("SetStat kills") is 1. An empty prefix counts the whole log.
int32_t SteamTestClient::Count(const std::string& prefix) const {
    int32_t n = 0;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

// A call without detail is logged as its bare name, without a trailing space, so a test can
// compare whole entries.
void SteamTestClient::Log(const std::string& what, const std::string& detail) {
    calls.push_back(detail.empty() ? what : what + " " + detail);
}

// For requests answered later: logs the request and gives it a new handle. A test passes
// `lastCall` to DeliverResult to answer the latest one.
uint64_t SteamTestClient::NextCall(const std::string& what, const std::string& detail) {
    Log(what, detail);
    lastCall = ++m_nextCall;
    return lastCall;
}

void SteamTestClient::RunCallbacks() {
    std::vector<std::function<void()>> queue;
    // The queue is taken out before it runs. Whatever a delivery adds waits for the next call, and
    // the loop's vector does not change under it.
    queue.swap(m_queue);
    for (auto& deliver : queue)
        deliver();
}

void SteamTestClient::DeliverNotice(int32_t callbackId, const void* record) {
    // The holders are copied first, because running one may register or unregister others and so
    // change the map during the walk.
    std::vector<CSteamCallbackBase*> holders;
    auto range = m_callbacks.equal_range(callbackId);
    for (auto it = range.first; it != range.second; ++it)
        holders.push_back(it->second);
    for (CSteamCallbackBase* h : holders)
        h->Run(record, false, 0);
}

// The library forgets a call result before running it.
void SteamTestClient::DeliverResult(uint64_t call, const void* record, bool ioFailure) {
    auto it = m_results.find(call);
    // A call with no holder, because it was unregistered or already answered, is passed over in
    // silence.
    if (it == m_results.end()) return;
    // The holder is saved before the erase, which makes the iterator invalid. With the entry gone,
    // the holder may register for another call while it runs.
    CSteamCallbackBase* holder = it->second;
    m_results.erase(it);
    holder->Run(record, ioFailure, call);
}

// Finds the slot by its version string. `offered` is how many slots from the front the client
// admits to: with 3, slots 0 to 2 are answered and later ones get null, as does an unknown
// version.
void* SteamTestClient::GetInterface(int32_t, int32_t, const char* version) {
    int32_t slot = -1;
    for (int32_t i = 0; i < kSteamInterfaceCount; ++i)
        if (std::strcmp(kSteamInterfaceVersions[i], version) == 0) slot = i;
    if (slot < 0 || slot >= offered) return nullptr;
    switch (slot) {
    // The caller gets a bare void*, so the cast must pick the right base first: the interfaces are
    // separate bases of one object and may lie at different addresses.
    case kSteamSlotUser: return static_cast<IHostSteamUser*>(this);
    case kSteamSlotFriends: return static_cast<IHostSteamFriends*>(this);
    case kSteamSlotUserStats: return static_cast<IHostSteamUserStats*>(this);
    case kSteamSlotApps: return static_cast<IHostSteamApps*>(this);
    case kSteamSlotRemoteStorage: return static_cast<IHostSteamRemoteStorage*>(this);
    case kSteamSlotScreenshots: return static_cast<IHostSteamScreenshots*>(this);
    case kSteamSlotUGC: return static_cast<IHostSteamUGC*>(this);
    default: return static_cast<IHostSteamClient*>(this); // offered, never called
    }
}

void* SteamTestClient::GetUtilsInterface(int32_t, const char* version) {
    // The same rule as in GetInterface: the slot must lie below `offered`.
    if (offered <= kSteamSlotUtils || std::strcmp(version, kSteamInterfaceVersions[kSteamSlotUtils]) != 0)
        return nullptr;
    return static_cast<IHostSteamUtils*>(this);
}

void SteamTestClient::ActivateGameOverlayToUser(const char* dialog, uint64_t id) {
    Log("ActivateGameOverlayToUser", std::string(dialog) + " " + std::to_string(id));
}

void SteamTestClient::ActivateGameOverlayToStore(uint32_t app, int32_t flag) {
    Log("ActivateGameOverlayToStore", std::to_string(app) + " " + std::to_string(flag));
}

bool SteamTestClient::RequestUserInformation(uint64_t id, bool nameOnly) {
    // A request for the name alone is marked by " name" at the end of the entry.
    Log("RequestUserInformation", std::to_string(id) + (nameOnly ? " name" : ""));
    return requestUserInformationResult;
}

const char* SteamTestClient::GetFriendPersonaName(uint64_t id) {
    auto it = personas.find(id);
    // The pointer belongs to the entry in `personas` and holds while that entry is unchanged. An
    // unknown user gives "".
    return it == personas.end() ? "" : it->second.c_str();
}

// Accepts the request but sends no answer; a test sends the notice itself with DeliverNotice.
bool SteamTestClient::RequestCurrentStats() {
    Log("RequestCurrentStats");
    return true;
}

bool SteamTestClient::GetStat(const char* name, int32_t* value) {
    auto it = stats.find(name);
    if (it == stats.end()) return false;
    *value = static_cast<int32_t>(it->second);
    return true;
}

bool SteamTestClient::GetStat(const char* name, float* value) {
    auto it = stats.find(name);
    if (it == stats.end()) return false;
    *value = it->second;
    return true;
}

// Creates the stat if it is new, whereas SetAchievement refuses unknown names. The log has the
// name but not the value.
bool SteamTestClient::SetStat(const char* name, int32_t value) {
    Log("SetStat", name);
    stats[name] = static_cast<float>(value);
    return true;
}

bool SteamTestClient::SetStat(const char* name, float value) {
    Log("SetStat", name);
    stats[name] = value;
    return true;
}

bool SteamTestClient::UpdateAvgRateStat(const char* name, float count, double length) {
    Log("UpdateAvgRateStat", name);
    // Stores the rate of this one call, without averaging over earlier ones: a count of 30 over a
    // length of 60 gives 0.5.
    stats[name] = static_cast<float>(count / length);
    return true;
}

bool SteamTestClient::GetAchievement(const char* name, bool* achieved) {
    auto it = achievements.find(name);
    if (it == achievements.end()) return false;
    *achieved = it->second;
    return true;
}

// The attempt is logged even when the name is unknown and the call fails. Achievements must be put
// into the table by the test first.
bool SteamTestClient::SetAchievement(const char* name) {
    Log("SetAchievement", name);
    auto it = achievements.find(name);
    if (it == achievements.end()) return false;
    it->second = true;
    return true;
}

bool SteamTestClient::ClearAchievement(const char* name) {
    Log("ClearAchievement", name);
    auto it = achievements.find(name);
    if (it == achievements.end()) return false;
    it->second = false;
    return true;
}

bool SteamTestClient::StoreStats() {
    Log("StoreStats");
    return storeStatsResult;
}

// Just logged: the stats and achievements in the tables stay as they are.
bool SteamTestClient::ResetAllStats(bool achievementsToo) {
    Log("ResetAllStats", achievementsToo ? "1" : "0");
    return true;
}

// Returns the handle of the request, not of a board; the board's handle reaches the caller with
// the result that the test delivers.
uint64_t SteamTestClient::FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) {
    return NextCall("FindOrCreateLeaderboard", std::string(name) + " " + std::to_string(sort) + " " +
                                                   std::to_string(display));
}

uint64_t SteamTestClient::FindLeaderboard(const char* name) {
    return NextCall("FindLeaderboard", name);
}

// Names are copied into m_boardNames when first asked for, so the returned pointer does not depend
// on `boards` staying as it is.
const char* SteamTestClient::GetLeaderboardName(uint64_t board) {
    auto it = m_boardNames.find(board);
    if (it != m_boardNames.end()) return it->second.c_str();
    // Board handles are 7000 + the index of the board's name.
    const size_t i = static_cast<size_t>(board - 7000);
    // A handle below 7000 wraps round in the subtraction above, which is why it is tested here
    // before the index counts. 7002 gives boards[2].
    if (board >= 7000 && i < boards.size()) return m_boardNames.emplace(board, boards[i]).first->second.c_str();
    return "";
}

uint64_t SteamTestClient::DownloadLeaderboardEntries(uint64_t board, int32_t kind, int32_t start, int32_t end) {
    return NextCall("DownloadLeaderboardEntries", std::to_string(board) + " " + std::to_string(kind) + " " +
                                                      std::to_string(start) + " " + std::to_string(end));
}

// Entry i: user 500 + i, rank i + 1, score 1000 - i, `downloadDetails`
// detail words counting from i * 1000.
bool SteamTestClient::GetDownloadedLeaderboardEntry(uint64_t, int32_t index, SteamLeaderboardEntry* entry,
                                                    int32_t* details, int32_t detailsMax) {
    entry->steamIdUser = 500 + static_cast<uint64_t>(index);
    entry->globalRank = index + 1;
    entry->score = 1000 - index;
    // Reports the full number of details, even when the caller has room for fewer; the loop below
    // stops at whichever is smaller. Entry 2 with 3 details gets 2000, 2001 and 2002.
    entry->details = downloadDetails;
    for (int32_t k = 0; k < downloadDetails && k < detailsMax; ++k)
        details[k] = index * 1000 + k;
    return true;
}

uint64_t SteamTestClient::UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score,
                                                 const int32_t* details, int32_t count) {
    // Without details the list is emptied, so nothing stays from an earlier upload. The count is
    // logged as it was passed.
    lastUploadDetails.assign(details, details + (details ? count : 0));
    return NextCall("UploadLeaderboardScore", std::to_string(board) + " " + std::to_string(method) + " " +
                                                  std::to_string(score) + " " + std::to_string(count));
}

bool SteamTestClient::FileWrite(const char* name, const void* data, int32_t size) {
    Log("FileWrite", name);
    // A size below 0 is refused, as the client library refuses it.
    if (size < 0) return false;
    // Replaces the whole file. The size sets the length, so zero bytes inside the data are kept.
    cloud[name].assign(static_cast<const char*>(data), static_cast<size_t>(size));
    return true;
}

// Reads from the start, up to the smaller of the buffer and the file. A missing file gives 0, the
// same as an empty one.
int32_t SteamTestClient::FileRead(const char* name, void* data, int32_t size) {
    auto it = cloud.find(name);
    if (it == cloud.end()) return 0;
    const int32_t n = std::min(size, static_cast<int32_t>(it->second.size()));
    std::memcpy(data, it->second.data(), static_cast<size_t>(n));
    return n;
}

// The file stays in `cloud` and can still be read.
bool SteamTestClient::FileForget(const char* name) {
    Log("FileForget", name);
    return true;
}

bool SteamTestClient::FileDelete(const char* name) {
    // False when there was no such file. Unlike the other changes to files, this one is not
    // logged.
    return cloud.erase(name) != 0;
}

uint64_t SteamTestClient::FileShare(const char* name) {
    return NextCall("FileShare", name);
}

bool SteamTestClient::SetSyncPlatforms(const char* name, uint32_t platforms) {
    Log("SetSyncPlatforms", std::string(name) + " " + std::to_string(platforms));
    return true;
}

int32_t SteamTestClient::GetFileSize(const char* name) {
    auto it = cloud.find(name);
    return it == cloud.end() ? 0 : static_cast<int32_t>(it->second.size());
}

bool SteamTestClient::GetQuota(int32_t* total, int32_t* available) {
    *total = 1000;
    *available = 600;
    return true;
}

uint64_t SteamTestClient::PublishWorkshopFile(const char* file, const char* preview, uint32_t app, const char* title,
                                              const char*, int32_t, int32_t) {
    // The brackets keep an empty preview visible in the log, as "[]". The description and the last
    // two arguments are not logged.
    return NextCall("PublishWorkshopFile",
                    std::string(file) + " [" + preview + "] " + std::to_string(app) + " " + title);
}

uint64_t SteamTestClient::UGCDownloadToLocation(uint64_t content, const char* location, uint32_t priority) {
    return NextCall("UGCDownloadToLocation",
                    std::to_string(content) + " " + location + " " + std::to_string(priority));
}

uint32_t SteamTestClient::AddScreenshotToLibrary(const char* path, const char*, int32_t w, int32_t h) {
    Log("AddScreenshotToLibrary", std::string(path) + " " + std::to_string(w) + "x" + std::to_string(h));
    // A fixed handle, whatever the picture.
    return 77;
}

uint64_t SteamTestClient::CreateQueryUserUGCRequest(uint32_t account, int32_t list, int32_t matching, int32_t sort,
                                                    uint32_t creator, uint32_t consumer, uint32_t page) {
    Log("CreateQueryUserUGCRequest", std::to_string(account) + " " + std::to_string(list) + " " +
                                         std::to_string(matching) + " " + std::to_string(sort) + " " +
                                         std::to_string(creator) + " " + std::to_string(consumer) + " " +
                                         std::to_string(page));
    // The handle has bits set near the top and at the very bottom, so one passed through a double
    // or 32 bits would come back changed. The query over all items returns a different one, which
    // tells the two apart.
    return 0x7000000000000001ull;
}

uint64_t SteamTestClient::CreateQueryAllUGCRequest(int32_t type, int32_t matching, uint32_t creator,
                                                   uint32_t consumer, uint32_t page) {
    Log("CreateQueryAllUGCRequest", std::to_string(type) + " " + std::to_string(matching) + " " +
                                        std::to_string(creator) + " " + std::to_string(consumer) + " " +
                                        std::to_string(page));
    return 0x7000000000000002ull;
}

uint64_t SteamTestClient::SendQueryUGCRequest(uint64_t query) {
    return NextCall("SendQueryUGCRequest", std::to_string(query));
}

bool SteamTestClient::GetQueryUGCResult(uint64_t, uint32_t index, SteamUGCDetails* details) {
    // An index past the end returns false without touching the details, so a caller can read on
    // until it fails.
    if (index >= queryResults.size()) return false;
    *details = queryResults[index];
    return true;
}

bool SteamTestClient::ReleaseQueryUGCRequest(uint64_t query) {
    Log("ReleaseQueryUGCRequest", std::to_string(query));
    return true;
}

uint64_t SteamTestClient::RequestUGCDetails(uint64_t item, uint32_t maxAge) {
    return NextCall("RequestUGCDetails", std::to_string(item) + " " + std::to_string(maxAge));
}

uint64_t SteamTestClient::CreateItem(uint32_t app, int32_t type) {
    return NextCall("CreateItem", std::to_string(app) + " " + std::to_string(type));
}

uint64_t SteamTestClient::StartItemUpdate(uint32_t app, uint64_t item) {
    Log("StartItemUpdate", std::to_string(app) + " " + std::to_string(item));
    // This handle is known at once, so it does not come from NextCall, and `lastCall` keeps its
    // value.
    return 0x5000000000000009ull;
}

bool SteamTestClient::SetItemTags(uint64_t, const char* const* tags, int32_t count) {
    std::string all;
    // The tags are joined by commas without spaces, as in "a,b". With none, Log writes the bare
    // name.
    for (int32_t i = 0; i < count; ++i)
        all += (i ? "," : "") + std::string(tags[i]);
    Log("SetItemTags", all);
    return true;
}

uint64_t SteamTestClient::SubmitItemUpdate(uint64_t, const char* note) {
    return NextCall("SubmitItemUpdate", note);
}

int32_t SteamTestClient::GetItemUpdateProgress(uint64_t, uint64_t* processed, uint64_t* total) {
    Log("GetItemUpdateProgress");
    *processed = 10;
    *total = 40;
    // The progress is always 10 of 40 in state 3, whichever update is asked about.
    return 3;
}

uint64_t SteamTestClient::SubscribeItem(uint64_t item) {
    return NextCall("SubscribeItem", std::to_string(item));
}

uint64_t SteamTestClient::UnsubscribeItem(uint64_t item) {
    return NextCall("UnsubscribeItem", std::to_string(item));
}

// Writes at most `max` ids, in the order of `installed`, and returns how many it wrote.
uint32_t SteamTestClient::GetSubscribedItems(uint64_t* items, uint32_t max) {
    uint32_t n = 0;
    for (; n < max && n < installed.size(); ++n)
        items[n] = installed[n].first;
    return n;
}

// An installed item gives 5, or 7 when it is also in `legacy`. Being in `legacy` alone gives 0.
uint32_t SteamTestClient::GetItemState(uint64_t item) {
    const bool isLegacy = std::find(legacy.begin(), legacy.end(), item) != legacy.end();
    for (auto& i : installed)
        if (i.first == item) return 1 | 4 | (isLegacy ? 2 : 0); // subscribed, installed, legacy
    return 0;
}

bool SteamTestClient::GetItemInstallInfo(uint64_t item, uint64_t* size, char* folder, uint32_t folderSize,
                                         uint32_t* stamp) {
    for (auto& i : installed) {
        if (i.first != item) continue;
        *size = 1234;
        *stamp = 1;
        // Cuts the path to fit `folderSize`, closing zero included. For an item that is not
        // installed, none of the outputs is written.
        std::snprintf(folder, folderSize, "%s", i.second.c_str());
        return true;
    }
    return false;
}

bool SteamTestClient::GetItemDownloadInfo(uint64_t item, uint64_t* downloaded, uint64_t* total) {
    *downloaded = 5;
    *total = 9;
    // The figures are the same for every item and are filled in even for an unknown one; the
    // result alone tells whether the item is known.
    return GetItemState(item) != 0;
}
