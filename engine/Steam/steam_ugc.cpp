// Workshop items: creating and updating items, subscriptions, install and
// download state, queries, downloads, the three item notices, and the rule
// that makes every installed item's folder reachable through the file layer.
//
// What must stay true: every asynchronous request answers with the id it
// gave, as the "id" of its event; an install folder is added to the save
// whitelist once; a query handle that got its result is released.
#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Steam/Steam_Main.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/RunnerProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kUgcStateLegacy = 2;
constexpr uint32_t kUgcStateInstalled = 4;
constexpr uint32_t kUgcStateNeedsUpdate = 8;
constexpr uint32_t kUgcStateDownloading = 16;
constexpr uint32_t kUgcStateDownloadPending = 32;

struct CUGCCallbacks {
    CSteamCallback<SteamItemNotice> subscribed;
    CSteamCallback<SteamItemNotice> unsubscribed;
    CSteamCallback<SteamItemNotice> installed;
    CUGCCallbacks();
};
std::unique_ptr<CUGCCallbacks> g_ugcCallbacks;

IHostSteamUGC* Ugc() {
    return Steam_If().ugc;
}

void UgcReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

int32_t UgcEventMap(int32_t id, const char* type) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddReal(map, "id", id);
    DsMap_AddString(map, "event_type", type);
    return map;
}

void UgcNotice(const char* type, uint64_t item) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddString(map, "event_type", type);
    DsMap_AddInt64(map, "published_file_id", static_cast<int64_t>(item));
    Steam_PostEvent(map);
}

// A legacy item's text names a file: the folder before its last separator
// is the one allowed, an empty text when it has none. An empty folder allows
// nothing and is not told: as a prefix it would cover every path.
void UgcAllowFolder(std::string folder, uint32_t state) {
    if (state & kUgcStateLegacy) {
        const size_t cut = folder.find_last_of("/\\");
        folder.resize(cut != std::string::npos ? cut : 0);
    }
    if (folder.empty()) return;
    if (LoadSave_IsWhitelistedPrefix(Whitelist::Save, folder.c_str())) return;
    g_ReleaseConsole->Output("Adding Workshop Item to whitelist: %s\n", folder.c_str());
    LoadSave_AddToWhitelist(Whitelist::Save, folder.c_str(), true);
}

void UGC_AllowInstallFolder(uint64_t item) {
    const uint32_t state = Ugc()->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = {};
    if (!Ugc()->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp)) return;
    folder[sizeof folder - 1] = '\0';
    UgcAllowFolder(folder, state);
}

CUGCCallbacks::CUGCCallbacks()
    : subscribed(kSteamCbPublishedFileSubscribed,
                 [](const SteamItemNotice& r) {
                     if (!Steam_IsRunningApp(r.appId)) return;
                     g_ReleaseConsole->Output("Steam UGC - an item was subscribed (%ld)\n",
                                              static_cast<long>(r.publishedFileId));
                     UgcNotice("ugc_item_subscribed", r.publishedFileId);
                 }),
      unsubscribed(kSteamCbPublishedFileUnsubscribed,
                   [](const SteamItemNotice& r) {
                       if (!Steam_IsRunningApp(r.appId)) return;
                       g_ReleaseConsole->Output("Steam UGC - an item was unsubscribed (%ld)\n",
                                                static_cast<long>(r.publishedFileId));
                       UgcNotice("ugc_item_unsubscribed", r.publishedFileId);
                   }),
      installed(kSteamCbItemInstalled, [](const SteamItemNotice& r) {
          if (!Steam_IsRunningApp(r.appId)) return;
          g_ReleaseConsole->Output("SteamUGC - an item was installed (%x)\n",
                                   static_cast<unsigned>(r.publishedFileId));
          if (Ugc()) UGC_AllowInstallFolder(r.publishedFileId);
          UgcNotice("ugc_item_installed", r.publishedFileId);
      }) {}

void UGC_ItemDetailsToMap(int32_t map, const SteamUGCDetails& d) {
    DsMap_AddInt64(map, "published_file_id", static_cast<int64_t>(d.publishedFileId));
    DsMap_AddReal(map, "result", d.result);
    DsMap_AddReal(map, "file_type", d.fileType);
    DsMap_AddReal(map, "creator_app_id", d.creatorAppId);
    DsMap_AddReal(map, "consumer_app_id", d.consumerAppId);
    DsMap_AddString(map, "title", d.title);
    DsMap_AddString(map, "description", d.description);
    DsMap_AddInt64(map, "steam_id_owner", static_cast<int64_t>(d.steamIdOwner));
    DsMap_AddReal(map, "time_created", d.timeCreated);
    DsMap_AddReal(map, "time_updated", d.timeUpdated);
    DsMap_AddReal(map, "time_added_to_user_list", d.timeAddedToUserList);
    DsMap_AddReal(map, "visibility", d.visibility);
    DsMap_AddReal(map, "banned", d.banned ? 1 : 0);
    DsMap_AddReal(map, "accepted_for_use", d.acceptedForUse ? 1 : 0);
    DsMap_AddReal(map, "tags_truncated", d.tagsTruncated ? 1 : 0);
    DsMap_AddString(map, "tags", d.tags);
    DsMap_AddInt64(map, "handle_file", static_cast<int64_t>(d.file));
    DsMap_AddInt64(map, "handle_preview_file", static_cast<int64_t>(d.previewFile));
    DsMap_AddString(map, "filename", d.fileName);
    DsMap_AddReal(map, "file_size", d.fileSize);
    DsMap_AddReal(map, "preview_file_size", d.previewFileSize);
    DsMap_AddString(map, "url", d.url);
    DsMap_AddReal(map, "votes_up", d.votesUp);
    DsMap_AddReal(map, "votes_down", d.votesDown);
    DsMap_AddReal(map, "score", static_cast<double>(d.score));
    DsMap_AddReal(map, "num_children", d.numChildren);
    DsMap_AddReal(map, "account_id_owner", static_cast<uint32_t>(d.steamIdOwner & 0xFFFFFFFFu));
}

// Takes the id, makes the call and awaits its result; the handler fills
// the event's map after "id" and "event_type".
template <class T>
int32_t UgcRequest(const char* type, uint64_t call, void (*fill)(int32_t map, const T& r, bool io)) {
    const int32_t id = Steam_TakeRequestId();
    const std::string eventType = type;
    Steam_Await<T>(call, [id, eventType, fill](const T& r, bool io) {
        const int32_t map = UgcEventMap(id, eventType.c_str());
        fill(map, r, io);
        Steam_PostEvent(map);
    });
    return id;
}

double UgcResult(int32_t result, bool io) {
    return io ? 0 : result;
}

void UgcFillCreateItem(int32_t map, const SteamCreateItemResult& r, bool io) {
    DsMap_AddReal(map, "result", UgcResult(r.result, io));
    DsMap_AddReal(map, "legal_agreement_required", r.legalAgreementRequired ? 1 : 0);
    DsMap_AddInt64(map, "published_file_id", static_cast<int64_t>(r.publishedFileId));
}

void UgcFillSubmitUpdate(int32_t map, const SteamSubmitItemUpdateResult& r, bool io) {
    DsMap_AddReal(map, "result", UgcResult(r.result, io));
    DsMap_AddReal(map, "legal_agreement_required", r.legalAgreementRequired ? 1 : 0);
}

void UgcFillSubscription(int32_t map, const SteamSubscriptionResult& r, bool io) {
    DsMap_AddReal(map, "result", UgcResult(r.result, io));
    DsMap_AddInt64(map, "published_file_id", static_cast<int64_t>(r.publishedFileId));
}

void UgcFillItemDetails(int32_t map, const SteamUGCDetailsResult& r, bool io) {
    const double result = UgcResult(r.details.result, io);
    DsMap_AddReal(map, "result", result);
    DsMap_AddReal(map, "cached_data", r.cachedData ? 1 : 0);
    if (result == 1) UGC_ItemDetailsToMap(map, r.details);
}

void UgcFillQuery(int32_t map, const SteamUGCQueryCompleted& r, bool io) {
    const double result = UgcResult(r.result, io);
    DsMap_AddReal(map, "result", result);
    DsMap_AddReal(map, "num_results", r.numResultsReturned);
    DsMap_AddReal(map, "total_matching", r.totalMatchingResults);
    DsMap_AddInt64(map, "ugc_query_handle", static_cast<int64_t>(r.query));
    DsMap_AddReal(map, "cached_data", r.cachedData ? 1 : 0);
    if (result == 1 && r.numResultsReturned > 0 && Ugc()) {
        const int32_t list = DsList_Create();
        DsMap_AddList(map, "results_list", list);
        auto details = std::make_unique<SteamUGCDetails>();
        for (uint32_t i = 0; i < r.numResultsReturned; ++i) {
            *details = SteamUGCDetails{};
            if (!Ugc()->GetQueryUGCResult(r.query, i, details.get())) continue;
            const int32_t item = DsMap_CreateEmpty();
            UGC_ItemDetailsToMap(item, *details);
            DsList_AddMap(list, item);
        }
    }
    if (Ugc()) Ugc()->ReleaseQueryUGCRequest(r.query);
}

// Whether the save prefix followed by the name could point out of the save
// folder: a ".." part (either separator) climbs out of it, and with no save
// folder to start from an absolute name is taken as it stands.
bool UgcLeavesSaveFolder(const std::string& prefix, const std::string& name) {
    if (prefix.empty() && !name.empty() && name[0] == '/') return true;
    return LoadSave_HasParentPart(name);
}

// The name the game gave travels with the download's holder.
// A name that could leave the save folder is refused: the library would
// write wherever the path points.
int32_t UgcDownload(uint64_t handle, const char* name) {
    const std::string& prefix = GetSavePrePend();
    if (UgcLeavesSaveFolder(prefix, name)) {
        g_ReleaseConsole->Output("steam_ugc_download: refused destination %s\n", name);
        return -1;
    }
    const int32_t id = Steam_TakeRequestId();
    std::string path = prefix + name;
    if (path.size() > 2047) path.resize(2047);
    std::string dest = name;
    if (dest.size() > 1023) dest.resize(1023);
    const uint64_t call = Steam_If().remoteStorage->UGCDownloadToLocation(handle, path.c_str(), 0);
    Steam_Await<SteamDownloadUGCResult>(call, [id, dest](const SteamDownloadUGCResult& r, bool io) {
        const int32_t map = UgcEventMap(id, "ugc_download");
        DsMap_AddReal(map, "result", UgcResult(r.result, io));
        DsMap_AddString(map, "original_filename", r.fileName);
        DsMap_AddString(map, "dest_filename", dest.c_str());
        DsMap_AddInt64(map, "ugc_handle", static_cast<int64_t>(r.file));
        Steam_PostEvent(map);
    });
    return id;
}

// The array's first row, its texts only; a string without text is the
// empty text.
std::vector<const char*> UgcTags(const ScriptValue& arg) {
    std::vector<const char*> tags;
    if (arg.Kind() != VALUE_ARRAY || arg.arr == nullptr || arg.arr->rowCount < 1 || arg.arr->rows == nullptr)
        return tags;
    const ScriptArrayRow& row = arg.arr->rows[0];
    for (int32_t i = 0; i < row.count; ++i) {
        const ScriptValue& v = row.elements[i];
        if (v.Kind() != VALUE_STRING) continue;
        tags.push_back(v.str != nullptr && v.str->text != nullptr ? v.str->text : "");
    }
    return tags;
}

const char* UgcStatusText(int32_t status) {
    static const char* const kNames[] = {"Invalid", "PreparingConfig", "PreparingContent", "UploadingContent",
                                         "UploadingPreviewFile", "CommittingChanges"};
    return status >= 0 && status <= 5 ? kNames[status] : "unknown";
}

uint32_t UgcAppId() {
    return Steam_If().utils ? Steam_If().utils->GetAppID() : 0;
}

} // namespace

void Steam_UGC_Init() {
    g_ugcCallbacks = std::make_unique<CUGCCallbacks>();
    if (Steam_LoggedOn())
        g_ReleaseConsole->Output("Logged in steam user id %ld\n",
                                 static_cast<long>(Steam_If().user->GetSteamID()));
    if (Ugc() == nullptr) {
        g_ReleaseConsole->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = Ugc()->GetNumSubscribedItems();
    g_ReleaseConsole->Output("Found %d subscribed items\n", static_cast<int>(count));
    if (count == 0) return;
    std::vector<uint64_t> items(count);
    const uint32_t got = Ugc()->GetSubscribedItems(items.data(), count);
    for (uint32_t i = 0; i < got && i < count; ++i)
        UGC_AllowInstallFolder(items[i]);
}

void Steam_UGC_Shutdown() {
    g_ugcCallbacks.reset();
}

// Without the UGC interface the members give 0 (the handle makers int64 0).
#define KK_NEED_UGC()                                                                                        \
    if (Ugc() == nullptr) return UgcReal(result, 0)

KK_BUILTIN(F_SteamUgcCreateItem) {
    BuiltinArgs<2> a(argc, args);
    const int32_t app = Arg_GetInt32(a, 0);
    const int32_t type = Arg_GetInt32(a, 1);
    KK_NEED_UGC();
    UgcReal(result, UgcRequest<SteamCreateItemResult>("ugc_create_item", Ugc()->CreateItem(app, type), UgcFillCreateItem));
}

KK_BUILTIN(F_SteamUgcStartItemUpdate) {
    BuiltinArgs<2> a(argc, args);
    const int32_t app = Arg_GetInt32(a, 0);
    const int64_t item = Arg_GetInt64(a, 1);
    if (Ugc() == nullptr) return ScriptValue_SetInt64(&result, 0);
    ScriptValue_SetInt64(&result, static_cast<int64_t>(Ugc()->StartItemUpdate(app, static_cast<uint64_t>(item))));
}

#define KK_UGC_SETTER(fn, call)                                                                              \
    KK_BUILTIN(fn) {                                                                                         \
        BuiltinArgs<2> a(argc, args);                                                                        \
        const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));                                   \
        TextArg text(a, 1);                                                                                  \
        KK_NEED_UGC();                                                                                       \
        UgcReal(result, Ugc()->call(handle, text) ? 1 : 0);                                                  \
    }
KK_UGC_SETTER(F_SteamUgcSetItemTitle, SetItemTitle)
KK_UGC_SETTER(F_SteamUgcSetItemDescription, SetItemDescription)
KK_UGC_SETTER(F_SteamUgcQuerySetCloudFilenameFilter, SetCloudFileNameFilter)
KK_UGC_SETTER(F_SteamUgcQuerySetSearchText, SetSearchText)
KK_UGC_SETTER(F_SteamUgcQueryAddRequiredTag, AddRequiredTag)
KK_UGC_SETTER(F_SteamUgcQueryAddExcludedTag, AddExcludedTag)
#undef KK_UGC_SETTER

#define KK_UGC_INT_SETTER(fn, expr)                                                                          \
    KK_BUILTIN(fn) {                                                                                         \
        BuiltinArgs<2> a(argc, args);                                                                        \
        const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));                                   \
        const int32_t value = Arg_GetInt32(a, 1);                                                            \
        KK_NEED_UGC();                                                                                       \
        UgcReal(result, (expr) ? 1 : 0);                                                                     \
    }
KK_UGC_INT_SETTER(F_SteamUgcSetItemVisibility, Ugc()->SetItemVisibility(handle, value))
KK_UGC_INT_SETTER(F_SteamUgcQuerySetMatchAnyTag, Ugc()->SetMatchAnyTag(handle, value != 0))
KK_UGC_INT_SETTER(F_SteamUgcQuerySetRankedByTrendDays, Ugc()->SetRankedByTrendDays(handle, static_cast<uint32_t>(value)))
KK_UGC_INT_SETTER(F_SteamUgcQuerySetReturnLongDescription, Ugc()->SetReturnLongDescription(handle, value != 0))
KK_UGC_INT_SETTER(F_SteamUgcQuerySetReturnTotalOnly, Ugc()->SetReturnTotalOnly(handle, value != 0))
KK_UGC_INT_SETTER(F_SteamUgcQuerySetAllowCachedResponse,
                  Ugc()->SetAllowCachedResponse(handle, static_cast<uint32_t>(value)))
#undef KK_UGC_INT_SETTER

KK_BUILTIN(F_SteamUgcSetItemTags) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    KK_NEED_UGC();
    const std::vector<const char*> tags = UgcTags(a[1]);
    if (tags.empty()) return UgcReal(result, 0);
    UgcReal(result, Ugc()->SetItemTags(handle, tags.data(), static_cast<int32_t>(tags.size())) ? 1 : 0);
}

KK_BUILTIN(F_SteamUgcSetItemContent) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    TextArg name(a, 1);
    KK_NEED_UGC();
    std::string path;
    LoadSave_SavePath(path, name);
    if (!Steam_FolderExists(path)) {
        LoadSave_BundlePath(path, name);
        if (!Steam_FolderExists(path)) {
            g_ReleaseConsole->Output("ERROR:failed to find content directory %s\n", name.c_str());
            return UgcReal(result, 0);
        }
    }
    g_ReleaseConsole->Output("Found content directory: %s\n", path.c_str());
    const bool ok = Ugc()->SetItemContent(handle, path.c_str());
    g_ReleaseConsole->Output("SetItemContent result=%d\n", ok ? 1 : 0);
    UgcReal(result, ok ? 1 : 0);
}

KK_BUILTIN(F_SteamUgcSetItemPreview) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    TextArg name(a, 1);
    KK_NEED_UGC();
    std::string path;
    if (!Steam_FindLocalFile(name, path)) {
        g_ReleaseConsole->Output("ERROR:failed to find preview file %s\n", name.c_str());
        return UgcReal(result, 0);
    }
    g_ReleaseConsole->Output("found preview file: %s\n", path.c_str());
    const bool ok = Ugc()->SetItemPreview(handle, path.c_str());
    g_ReleaseConsole->Output("SetItemPreview result=%d\n", ok ? 1 : 0);
    UgcReal(result, ok ? 1 : 0);
}

KK_BUILTIN(F_SteamUgcSubmitItemUpdate) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    TextArg note(a, 1);
    KK_NEED_UGC();
    UgcReal(result, UgcRequest<SteamSubmitItemUpdateResult>("ugc_update_item", Ugc()->SubmitItemUpdate(handle, note),
                                                             UgcFillSubmitUpdate));
}

KK_BUILTIN(F_SteamUgcGetItemUpdateProgress) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    const int32_t map = Arg_GetInt32(a, 1);
    KK_NEED_UGC();
    uint64_t processed = 0, total = 0;
    const int32_t status = Ugc()->GetItemUpdateProgress(handle, &processed, &total);
    if (map >= 0) {
        DsMap_Clear(map);
        DsMap_AddReal(map, "status_code", status);
        DsMap_AddString(map, "status_string", UgcStatusText(status));
        DsMap_AddReal(map, "bytes_processed", static_cast<double>(processed));
        DsMap_AddReal(map, "bytes_total", static_cast<double>(total));
    }
    UgcReal(result, 1);
}

KK_BUILTIN(F_SteamUgcSubscribeItem) {
    BuiltinArgs<1> a(argc, args);
    const uint64_t item = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    KK_NEED_UGC();
    UgcReal(result,
            UgcRequest<SteamSubscriptionResult>("ugc_subscribe_item", Ugc()->SubscribeItem(item), UgcFillSubscription));
}

KK_BUILTIN(F_SteamUgcUnsubscribeItem) {
    BuiltinArgs<1> a(argc, args);
    const uint64_t item = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    KK_NEED_UGC();
    UgcReal(result, UgcRequest<SteamSubscriptionResult>("ugc_unsubscribe_item", Ugc()->UnsubscribeItem(item),
                                                         UgcFillSubscription));
}

KK_BUILTIN(F_SteamUgcNumSubscribedItems) {
    KK_NEED_UGC();
    UgcReal(result, Ugc()->GetNumSubscribedItems());
}

KK_BUILTIN(F_SteamUgcGetSubscribedItems) {
    BuiltinArgs<1> a(argc, args);
    const int32_t list = Arg_GetInt32(a, 0);
    KK_NEED_UGC();
    const uint32_t count = Ugc()->GetNumSubscribedItems();
    if (list < 0) return UgcReal(result, 0);
    DsList_Clear(list);
    if (count == 0) return UgcReal(result, 0);
    std::vector<uint64_t> items(count);
    uint32_t got = Ugc()->GetSubscribedItems(items.data(), count);
    if (got > count) got = count;
    for (uint32_t i = 0; i < got; ++i)
        DsList_AddInt64(list, static_cast<int64_t>(items[i]));
    UgcReal(result, got);
}

KK_BUILTIN(F_SteamUgcGetItemInstallInfo) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t item = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    const int32_t map = Arg_GetInt32(a, 1);
    KK_NEED_UGC();
    const uint32_t state = Ugc()->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = {};
    const bool installed = Ugc()->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp);
    folder[sizeof folder - 1] = '\0';
    if (map >= 0) {
        DsMap_Clear(map);
        if (!installed) return UgcReal(result, 0);
        DsMap_AddReal(map, "size_on_disk", static_cast<double>(size));
        DsMap_AddReal(map, "legacy_item", (state & kUgcStateLegacy) ? 1 : 0);
        DsMap_AddString(map, "folder", folder);
    }
    if (installed) UgcAllowFolder(folder, state);
    UgcReal(result, installed ? 1 : 0);
}

KK_BUILTIN(F_SteamUgcGetItemUpdateInfo) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t item = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    const int32_t map = Arg_GetInt32(a, 1);
    KK_NEED_UGC();
    uint64_t downloaded = 0, total = 0;
    const bool known = Ugc()->GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = Ugc()->GetItemState(item);
    if (map >= 0) {
        DsMap_Clear(map);
        if (known) {
            DsMap_AddReal(map, "needs_update", (state & kUgcStateNeedsUpdate) ? 1 : 0);
            DsMap_AddReal(map, "is_downloading", (state & kUgcStateDownloading) ? 1 : 0);
            DsMap_AddReal(map, "bytes_downloaded", static_cast<double>(downloaded));
            DsMap_AddReal(map, "bytes_total", static_cast<double>(total));
            DsMap_AddReal(map, "is_legacy", (state & kUgcStateLegacy) ? 1 : 0);
            DsMap_AddReal(map, "is_download_pending", (state & kUgcStateDownloadPending) ? 1 : 0);
            DsMap_AddReal(map, "is_installed", (state & kUgcStateInstalled) ? 1 : 0);
        }
    }
    UgcReal(result, known ? 1 : 0);
}

KK_BUILTIN(F_SteamUgcRequestItemDetails) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t item = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    const int32_t maxAge = Arg_GetInt32(a, 1);
    KK_NEED_UGC();
    UgcReal(result, UgcRequest<SteamUGCDetailsResult>(
                        "ugc_item_details", Ugc()->RequestUGCDetails(item, static_cast<uint32_t>(maxAge)),
                        UgcFillItemDetails));
}

KK_BUILTIN(F_SteamUgcCreateQueryUser) {
    BuiltinArgs<4> a(argc, args);
    const int32_t list = Arg_GetInt32(a, 0), matching = Arg_GetInt32(a, 1), sort = Arg_GetInt32(a, 2),
                  page = Arg_GetInt32(a, 3);
    if (Ugc() == nullptr) return ScriptValue_SetInt64(&result, 0);
    const uint32_t account = Steam_If().user ? static_cast<uint32_t>(Steam_If().user->GetSteamID()) : 0;
    ScriptValue_SetInt64(&result, static_cast<int64_t>(Ugc()->CreateQueryUserUGCRequest(
                                      account, list, matching, sort, 0, UgcAppId(), static_cast<uint32_t>(page))));
}

KK_BUILTIN(F_SteamUgcCreateQueryUserEx) {
    BuiltinArgs<7> a(argc, args);
    const int32_t list = Arg_GetInt32(a, 0), matching = Arg_GetInt32(a, 1), sort = Arg_GetInt32(a, 2),
                  page = Arg_GetInt32(a, 3), account = Arg_GetInt32(a, 4), creator = Arg_GetInt32(a, 5),
                  consumer = Arg_GetInt32(a, 6);
    if (Ugc() == nullptr) return ScriptValue_SetInt64(&result, 0);
    ScriptValue_SetInt64(&result, static_cast<int64_t>(Ugc()->CreateQueryUserUGCRequest(
                                      static_cast<uint32_t>(account), list, matching, sort,
                                      static_cast<uint32_t>(creator), static_cast<uint32_t>(consumer),
                                      static_cast<uint32_t>(page))));
}

KK_BUILTIN(F_SteamUgcCreateQueryAll) {
    BuiltinArgs<3> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0), matching = Arg_GetInt32(a, 1), page = Arg_GetInt32(a, 2);
    if (Ugc() == nullptr) return ScriptValue_SetInt64(&result, 0);
    ScriptValue_SetInt64(&result, static_cast<int64_t>(Ugc()->CreateQueryAllUGCRequest(
                                      type, matching, 0, UgcAppId(), static_cast<uint32_t>(page))));
}

KK_BUILTIN(F_SteamUgcCreateQueryAllEx) {
    BuiltinArgs<5> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0), matching = Arg_GetInt32(a, 1), page = Arg_GetInt32(a, 2),
                  creator = Arg_GetInt32(a, 3), consumer = Arg_GetInt32(a, 4);
    if (Ugc() == nullptr) return ScriptValue_SetInt64(&result, 0);
    ScriptValue_SetInt64(&result, static_cast<int64_t>(Ugc()->CreateQueryAllUGCRequest(
                                      type, matching, static_cast<uint32_t>(creator), static_cast<uint32_t>(consumer),
                                      static_cast<uint32_t>(page))));
}

KK_BUILTIN(F_SteamUgcSendQuery) {
    BuiltinArgs<1> a(argc, args);
    const uint64_t query = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    KK_NEED_UGC();
    UgcReal(result, UgcRequest<SteamUGCQueryCompleted>("ugc_query", Ugc()->SendQueryUGCRequest(query), UgcFillQuery));
}

KK_BUILTIN(F_SteamUgcDownload) {
    BuiltinArgs<2> a(argc, args);
    const uint64_t handle = static_cast<uint64_t>(Arg_GetInt64(a, 0));
    TextArg name(a, 1);
    if (Steam_If().remoteStorage == nullptr) return UgcReal(result, 0);
    UgcReal(result, UgcDownload(handle, name));
}
#undef KK_NEED_UGC
