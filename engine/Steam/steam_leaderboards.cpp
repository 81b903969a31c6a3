// Leaderboards: the table of known boards, the queue of uploads and
// downloads waiting for their board to be found, score uploads with detail
// words from a buffer, and downloads whose entries reach the game as text.
//
// What must stay true: a board is looked for once however many requests
// wait for it; a board the server does not have drops its queued requests,
// and a dropped download still gives its (failed) event; a download keeps
// at most 100 entries of at most 64 detail words each.
#include "engine/Async/Async_Queue.h"
#include "engine/Base/Base64.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/IBuffer.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Steam/Steam_Main.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// These limits size the download area and also bound what is written into it, so the clamps in
// LbOnDownloaded and the layout below change together.
constexpr int32_t kLbMaxEntries = 100;
constexpr int32_t kLbMaxDetails = 64;
constexpr size_t kLbNameBytes = 128;
// The download's data area: handle, name, count, then 100 entry records and
// 100 detail blocks (count and 64 words).
constexpr size_t kLbAtName = 8;
// The name starts at 8 and takes 128 bytes, which puts the count at 136. The count ends at 140,
// and the entries start at 144.
constexpr size_t kLbAtCount = 136;
constexpr size_t kLbAtEntries = 144;
// One block is a 4-byte count and 64 words of 4 bytes, 260 bytes in all, whatever number of words
// an entry really has.
constexpr size_t kLbDetailBlock = 4 + 4 * kLbMaxDetails;
// 144 plus 100 records of 32 bytes gives 3344 for the first detail block. The block of entry 1 is
// then at 3604.
constexpr size_t kLbAtDetails = kLbAtEntries + 32 * kLbMaxEntries;
constexpr size_t kLbDownloadArea = kLbAtDetails + kLbDetailBlock * kLbMaxEntries;
static_assert(kLbDownloadArea == 29344, "the download area is 29,344 bytes");

// The handle means something only once found is true. A slot that is not found stands for a board
// whose search has yet to succeed, and its requests wait in g_lbQueue under the same name.
struct LeaderboardSlot {
    uint64_t handle = 0;
    std::string name;
    bool found = false;
    bool findPending = false;
};

// One record serves both directions. Uploads use score, postId, forceUpdate and details; downloads
// use kind, the range and downloadId.
struct LeaderboardRequest {
    std::string name;
    bool isUpload = false;
    int32_t kind = 0;
    int32_t score = 0;
    int32_t rangeStart = 0;
    int32_t rangeEnd = 0;
    int32_t downloadId = -1; // the download's request record, looked up by id
    int32_t postId = 0;
    bool forceUpdate = false;
    std::vector<int32_t> details;
};

// Kept by value in the find's callback, so that a retry can repeat the very same call after the
// starting function has returned.
struct LeaderboardFindArgs {
    std::string name;
    bool created = false;
    int32_t sortMethod = 0;
    int32_t displayType = 0;
};

std::vector<LeaderboardSlot> g_lbSlots;
// Oldest first; the queue is walked newest first.
std::vector<LeaderboardRequest> g_lbQueue;
// Init and Shutdown leave this counter alone, so a post id is not handed out again when the
// service is started a second time.
int32_t g_lbPostId = 1;

// The cut name is the key for slots, queue and search alike, so every entry point must pass its
// name through here. Names that differ only after byte 128 share one board. Null becomes an empty
// name.
std::string LbName(const char* name) {
    std::string s = name ? name : "";
    if (s.size() > kLbNameBytes) s.resize(kLbNameBytes);
    return s;
}

// The pointer is good only until g_lbSlots grows, is cleared or loses a slot, so callers use it at
// once and do not store it.
LeaderboardSlot* LbSlot(const std::string& name) {
    for (LeaderboardSlot& slot : g_lbSlots)
        if (slot.name == name) return &slot;
    return nullptr;
}

void LbStartFind(const LeaderboardFindArgs& args);

// Copied byte by byte because the area is a plain byte vector. The offset is not checked here: the
// caller must keep at + 4 inside the area.
void LbPut32(std::vector<uint8_t>& area, size_t at, int32_t v) {
    std::memcpy(area.data() + at, &v, 4);
}
int32_t LbGet32(const std::vector<uint8_t>& area, size_t at) {
    int32_t v;
    std::memcpy(&v, area.data() + at, 4);
    return v;
}

// Walks the async list under its mutex. Downloads carry the id instead of a pointer because the
// record may be gone by the time the answer comes; null then means that nothing is left to fill.
HttpReqContext* LbFindRecord(int32_t requestId) {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    for (HttpReqContext* e = Async_Head(); e != nullptr; e = e->next)
        if (e->id == requestId) return e;
    return nullptr;
}

void LbSendUpload(uint64_t handle, const LeaderboardRequest& r);
void LbSendDownload(uint64_t handle, int32_t requestId, int32_t kind, int32_t start, int32_t end);

// Every queued request whose board is now found goes out.
void LbSendQueued() {
    // Counting down by index allows erasing on the way, since an erase moves only the elements
    // already visited. With A1, B1, A2 queued and board A found, A2 is sent, then A1, and B1
    // stays.
    for (size_t i = g_lbQueue.size(); i-- > 0;) {
        LeaderboardSlot* slot = LbSlot(g_lbQueue[i].name);
        // Requests for boards still being searched for stay queued, and the answer for their own
        // board brings this function back.
        if (slot == nullptr || !slot->found) continue;
        // Moved out before the erase, which destroys the queue's element while the request is
        // still needed for sending.
        LeaderboardRequest r = std::move(g_lbQueue[i]);
        g_lbQueue.erase(g_lbQueue.begin() + static_cast<std::ptrdiff_t>(i));
        const char* name = Steam_If().userStats->GetLeaderboardName(slot->handle);
        if (r.isUpload) {
            g_ReleaseConsole->Output("Sending queued LB post: %s, %d \n", name ? name : "", r.score);
            LbSendUpload(slot->handle, r);
        } else {
            g_ReleaseConsole->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", name ? name : "",
                                     r.downloadId, r.kind, r.rangeStart, r.rangeEnd);
            LbSendDownload(slot->handle, r.downloadId, r.kind, r.rangeStart, r.rangeEnd);
        }
    }
}

// A board the server does not have: its uploads vanish, its downloads fail.
void LbDropQueued(const std::string& name) {
    for (size_t i = g_lbQueue.size(); i-- > 0;) {
        if (g_lbQueue[i].name != name) continue;
        // Only a download has a record to finish. An upload leaves the queue without an event,
        // though its post id was already returned to the game.
        if (HttpReqContext* record = g_lbQueue[i].isUpload ? nullptr : LbFindRecord(g_lbQueue[i].downloadId)) {
            // The failure is stored before the record is marked done, because LbDownloadEvent
            // chooses the failed form of the event by this value.
            record->httpStatus = -1;
            record->status = ASYNC_DONE;
        }
        g_lbQueue.erase(g_lbQueue.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Handles the answer to a board search: repeat it after an I/O failure, send the waiting requests
// when found, or drop them and forget the board. The return value says whether the holder is
// waiting for a further answer.
bool LbOnFindResult(CSteamCallResult<SteamLeaderboardFindResult>* holder, const LeaderboardFindArgs& args,
                    const SteamLeaderboardFindResult& r, bool ioFailure) {
    LeaderboardSlot* slot = LbSlot(args.name);
    // The table may have been cleared by Init or Shutdown while the search was under way; then
    // there is no slot to fill.
    if (slot == nullptr) {
        g_ReleaseConsole->Output("ERROR: failed to find entry for leaderboard: %s\n", args.name.c_str());
        return false;
    }
    IHostSteamUserStats* stats = Steam_If().userStats;
    if (ioFailure) {
        g_ReleaseConsole->Output("IO Error finding leaderboard \"%s\" - retrying\n", args.name.c_str());
        // The same holder takes the new call, with the arguments of the first one. Slot and queue
        // stay as they are, so waiting requests survive the retry.
        holder->Set(args.created ? stats->FindOrCreateLeaderboard(args.name.c_str(), args.sortMethod, args.displayType)
                                 : stats->FindLeaderboard(args.name.c_str()));
        return holder->Waiting();
    }
    if (r.found != 0) {
        g_ReleaseConsole->Output("found leaderboard: %s\n", args.name.c_str());
        // Handle and found must both be set before LbSendQueued, which skips boards not marked
        // found and reads the handle from the slot.
        slot->handle = r.leaderboard;
        slot->found = true;
        LbSendQueued();
        return false;
    }
    g_ReleaseConsole->Output("Failed to find leaderboard \"%s\"\n", args.name.c_str());
    LbDropQueued(args.name);
    const size_t at = static_cast<size_t>(slot - g_lbSlots.data());
    // The last slot fills the hole and the end is cut off: A, B, C without A becomes C, B. The
    // order of slots has no meaning. With the slot gone, the next request for this name starts a
    // new search.
    if (g_lbSlots.size() > 1) g_lbSlots[at] = std::move(g_lbSlots.back());
    g_lbSlots.pop_back();
    return false;
}

void LbStartFind(const LeaderboardFindArgs& args) {
    IHostSteamUserStats* stats = Steam_If().userStats;
    const uint64_t call = args.created
                              ? stats->FindOrCreateLeaderboard(args.name.c_str(), args.sortMethod, args.displayType)
                              : stats->FindLeaderboard(args.name.c_str());
    // On the heap because the answer arrives long after this function has returned. The arguments
    // are captured by value for the same reason.
    auto* holder = new CSteamCallResult<SteamLeaderboardFindResult>(
        [args](CSteamCallResult<SteamLeaderboardFindResult>* h, const SteamLeaderboardFindResult& r, bool io) {
            return LbOnFindResult(h, args, r, io);
        });
    holder->Set(call);
    // When Set leaves nothing to wait for, no answer will come to end the holder's life, so it is
    // freed here.
    if (!holder->Waiting()) delete holder;
}

// The board's handle once found; an unknown board starts its find.
bool LbLookup(const std::string& name, uint64_t& handle) {
    // For a known board the result is its found flag. While that is false the handle is still 0
    // and must not be used; the caller queues its request instead.
    if (LeaderboardSlot* slot = LbSlot(name)) {
        handle = slot->handle;
        return slot->found;
    }
    LeaderboardSlot slot;
    slot.name = name;
    // The slot goes in before the search starts, because LbOnFindResult looks it up by name and
    // gives up when it is missing.
    g_lbSlots.push_back(slot);
    LeaderboardFindArgs args;
    args.name = name;
    // The arguments keep created at false, so a plain upload or download only looks for a board
    // and never creates one on the server.
    LbStartFind(args);
    return false;
}

// Posts one event for every answer, failed ones included. A success of 1 with updated 0 means that
// the server took the upload but kept the earlier score.
void LbOnUploaded(int32_t postId, const SteamLeaderboardScoreUploaded& r, bool ioFailure) {
    const char* n = Steam_If().userStats->GetLeaderboardName(r.leaderboard);
    const std::string name = n ? n : "";
    int32_t success = 0, updated = 0;
    if (ioFailure) {
        g_ReleaseConsole->Output("IO Error uploading score %d to \"%s\"\n", r.score, name.c_str());
    } else if (r.success != 0) {
        g_ReleaseConsole->Output(r.scoreChanged ? "uploaded score %d to lb %s - score was updated\n"
                                                : "uploaded score %d to lb %s - score was not updated\n",
                                 r.score, name.c_str());
        success = 1;
        updated = r.scoreChanged ? 1 : 0;
    } else {
        g_ReleaseConsole->Output("Failed to upload score %d to \"%s\"\n", r.score, name.c_str());
    }
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddString(map, "event_type", "leaderboard_upload");
    DsMap_AddString(map, "lb_name", name.c_str());
    DsMap_AddReal(map, "success", success);
    DsMap_AddReal(map, "updated", updated);
    DsMap_AddReal(map, "post_id", postId);
    DsMap_AddReal(map, "score", r.score);
    Steam_PostEvent(map);
}

void LbSendUpload(uint64_t handle, const LeaderboardRequest& r) {
    // Method 2 replaces the stored score in any case, method 1 keeps the better one. The details
    // are counted in words, not bytes, and an empty list goes as a null pointer with count 0.
    const uint64_t call = Steam_If().userStats->UploadLeaderboardScore(
        handle, r.forceUpdate ? 2 : 1, r.score, r.details.empty() ? nullptr : r.details.data(),
        static_cast<int32_t>(r.details.size()));
    // Copied out because the request may be a local of the caller and is gone when the answer
    // arrives.
    const int32_t postId = r.postId;
    Steam_Await<SteamLeaderboardScoreUploaded>(
        call, [postId](const SteamLeaderboardScoreUploaded& res, bool io) { LbOnUploaded(postId, res, io); });
}

// Turns the library's answer into the flat area laid out at the top, from which LbDownloadEvent
// later builds the event without asking for the entries again.
void LbOnDownloaded(int32_t requestId, const SteamLeaderboardScoresDownloaded& r, bool ioFailure) {
    HttpReqContext* record = LbFindRecord(requestId);
    if (record == nullptr) {
        g_ReleaseConsole->Output("ERROR: failed to identify context for leaderboard download result\n");
        return;
    }
    if (ioFailure) {
        record->httpStatus = -1;
        g_ReleaseConsole->Output("Download leaderboard scores: IO Failure\n");
    } else {
        record->httpStatus = 1;
        std::vector<uint8_t>& area = record->body;
        // Kept within 0 and 100: 250 becomes 100 and -1 becomes 0. The area has room for 100
        // records, so a larger count would write past its end.
        const int32_t count = r.entryCount < kLbMaxEntries ? (r.entryCount > 0 ? r.entryCount : 0) : kLbMaxEntries;
        std::memcpy(area.data(), &r.leaderboard, 8);
        const char* name = Steam_If().userStats->GetLeaderboardName(r.leaderboard);
        const size_t n = name ? strnlen(name, kLbNameBytes) : 0;
        if (n > 0) std::memcpy(area.data() + kLbAtName, name, n);
        // A name of the full 128 bytes has no terminator, since the byte after it lies outside the
        // name field. Readers must therefore bound their scan by kLbNameBytes.
        if (n < kLbNameBytes) area[kLbAtName + n] = 0;
        LbPut32(area, kLbAtCount, count);
        g_ReleaseConsole->Output("got scores for lb:%s %d entries\n", name ? name : "", count);
        for (int32_t i = 0; i < count; ++i) {
            // Record and words start as zeros, so whatever the library leaves unwritten is stored
            // as zero and not as stray memory.
            SteamLeaderboardEntry entry{};
            int32_t words[kLbMaxDetails] = {};
            const size_t block = kLbAtDetails + kLbDetailBlock * static_cast<size_t>(i);
            Steam_If().userStats->GetDownloadedLeaderboardEntry(r.entries, i, &entry, words, kLbMaxDetails);
            // The stride of 32 must match kLbAtDetails and the read in LbEntriesText.
            std::memcpy(area.data() + kLbAtEntries + 32 * static_cast<size_t>(i), &entry, 32);
            std::memcpy(area.data() + block + 4, words, sizeof words);
            // The library can report more words than the 64 it was given room for, so the stored
            // count is capped. A negative count passes here and is raised to 0 by LbEntriesText.
            LbPut32(area, block, entry.details < kLbMaxDetails ? entry.details : kLbMaxDetails);
        }
    }
    // Marked done last, when the body and httpStatus are complete, and on the I/O failure path
    // too, so that the game gets its event either way.
    record->status = ASYNC_DONE;
}

void LbSendDownload(uint64_t handle, int32_t requestId, int32_t kind, int32_t start, int32_t end) {
    // Kind 0 asks for global ranks, 1 for ranks around the user and 2 for friends. How start and
    // end are read depends on it.
    const uint64_t call = Steam_If().userStats->DownloadLeaderboardEntries(handle, kind, start, end);
    Steam_Await<SteamLeaderboardScoresDownloaded>(
        call, [requestId](const SteamLeaderboardScoresDownloaded& res, bool io) { LbOnDownloaded(requestId, res, io); });
}

// The user's name as it goes between double quotes.
std::string LbEscaped(const char* name) {
    // A quote or backslash in a name would end or distort the JSON string around it, so each gets
    // a backslash in front. A null name gives an empty text.
    std::string out;
    for (const char* p = name ? name : ""; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\') out.push_back('\\');
        out.push_back(*p);
    }
    return out;
}

// Builds JSON with one object per entry, holding name, score, rank and, when there are detail
// words, their bytes in Base64. A count of 0 still gives a valid object with an empty array.
std::string LbEntriesText(const std::vector<uint8_t>& area, int32_t count) {
    std::string text = "{\n\"entries\": [\n";
    for (int32_t i = 0; i < count; ++i) {
        SteamLeaderboardEntry entry;
        std::memcpy(&entry, area.data() + kLbAtEntries + 32 * static_cast<size_t>(i), 32);
        const size_t block = kLbAtDetails + kLbDetailBlock * static_cast<size_t>(i);
        int32_t details = LbGet32(area, block);
        // A negative count turned into size_t below would become an enormous length.
        if (details < 0) details = 0;
        IHostSteamFriends* friends = Steam_If().friends;
        const std::string name = LbEscaped(friends ? friends->GetFriendPersonaName(entry.steamIdUser) : "");
        // Enough for the longest case: 18 fixed characters, two numbers of at most 11 each and the
        // terminator make 41.
        char head[64];
        std::snprintf(head, sizeof head, "\"score\":%d , \"rank\":%d", entry.score, entry.globalRank);
        text += "{ \"name\":\"" + name + "\" , " + head;
        if (details == 0) {
            text += " }";
        } else {
            // Two words are 8 bytes and become 12 Base64 characters. The string has one spare zero
            // byte, and the copy through c_str cuts it at the terminator.
            const size_t bytes = 4 * static_cast<size_t>(details);
            std::string b64(Base64_EncodedSize(bytes) + 1, '\0');
            Base64_Encode(area.data() + block + 4, bytes, b64.data());
            text += ", \"data\":\"" + std::string(b64.c_str()) + "\" }";
        }
        // No comma after the last entry, as JSON does not allow one there.
        text += i + 1 < count ? ",\n" : "\n";
    }
    return text + "]}";
}

// Makes the event map of a finished download. In the failed form lb_name and entries are the
// number 0 and not strings, so a script has to test status first. A success has status 0 here,
// although the record keeps 1.
int32_t LbDownloadEvent(HttpReqContext* record, void*, int32_t* out) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddReal(map, "id", record->id);
    DsMap_AddString(map, "event_type", "leaderboard_download");
    if (record->httpStatus < 0) {
        DsMap_AddReal(map, "status", -1);
        DsMap_AddReal(map, "lb_name", 0);
        DsMap_AddReal(map, "num_entries", 0);
        DsMap_AddReal(map, "entries", 0);
    } else {
        const std::vector<uint8_t>& area = record->body;
        const int32_t count = LbGet32(area, kLbAtCount);
        const std::string name(reinterpret_cast<const char*>(area.data() + kLbAtName),
                               strnlen(reinterpret_cast<const char*>(area.data() + kLbAtName), kLbNameBytes));
        DsMap_AddReal(map, "status", 0);
        DsMap_AddString(map, "lb_name", name.c_str());
        DsMap_AddReal(map, "num_entries", count);
        DsMap_AddString(map, "entries", LbEntriesText(area, count).c_str());
    }
    *out = map;
    return kAsyncEventSteam;
}

// The first used bytes of the buffer (at most 256) as little-endian words,
// the last padded with zero bytes.
std::vector<int32_t> LbDetailsFromBuffer(int32_t index) {
    std::vector<int32_t> words;
    IBuffer* buffer = Steam_LookupBuffer(index);
    if (buffer == nullptr) {
        g_ReleaseConsole->Output("buffer index %d does not exist - no data will be uploaded\n", index);
        return words;
    }
    int32_t size = Steam_BufferUsedSize(buffer);
    // An empty buffer is no error: the score still goes up, just without details.
    if (size < 1) return words;
    if (size > 256) {
        g_ReleaseConsole->Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 "
            "bytes\n",
            size);
        size = 256;
    }
    // The bytes as they lie from the start, whatever the buffer's kind and
    // alignment; the buffer's position is put back.
    uint8_t area[256] = {};
    const int32_t at = buffer->Tell();
    buffer->Seek(0, 0);
    buffer->ReadBytes(area, 1, size);
    buffer->Seek(0, at);
    // Rounded up to whole words: 5 bytes give 2 words, the second holding the fifth byte and three
    // zeros. The limit of 256 bytes gives 64 words, the same as kLbMaxDetails.
    words.resize(static_cast<size_t>((size + 3) / 4));
    std::memcpy(words.data(), area, words.size() * 4);
    return words;
}

int32_t LbUploadScore(const char* nameText, int32_t score, int32_t bufferIndex, bool force) {
    if (!Steam_LoggedOn() || Steam_If().userStats == nullptr) {
        g_ReleaseConsole->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    LeaderboardRequest r;
    r.name = LbName(nameText);
    r.isUpload = true;
    r.score = score;
    r.forceUpdate = force;
    // The buffer is read now and not when the board is found, so the game may change or delete it
    // right after the call. A negative index means no details.
    if (bufferIndex >= 0) r.details = LbDetailsFromBuffer(bufferIndex);
    // Taken for queued uploads as well as sent ones. The game gets this number at once and finds
    // it again as post_id in the event.
    r.postId = g_lbPostId++;
    uint64_t handle = 0;
    if (LbLookup(r.name, handle))
        LbSendUpload(handle, r);
    else
        g_lbQueue.push_back(std::move(r));
    return g_lbPostId - 1;
}

int32_t LbDownloadScores(const char* nameText, int32_t kind, int32_t start, int32_t end) {
    if (!Steam_LoggedOn() || Steam_If().userStats == nullptr) {
        g_ReleaseConsole->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    // The record is made before the board is looked up, since its id is both the result and the
    // only link between the later answer and this request. A refusal above returns -1 without a
    // record, so no event follows.
    auto* record = new HttpReqContext(nullptr, static_cast<int32_t>(kLbDownloadArea), LbDownloadEvent, nullptr,
                                      nullptr, true);
    const int32_t id = record->id;
    const std::string name = LbName(nameText);
    uint64_t handle = 0;
    if (LbLookup(name, handle)) {
        LbSendDownload(handle, id, kind, start, end);
    } else {
        LeaderboardRequest r;
        r.name = name;
        r.kind = kind;
        r.rangeStart = start;
        r.rangeEnd = end;
        r.downloadId = id;
        g_lbQueue.push_back(std::move(r));
    }
    return id;
}

void LbReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

} // namespace

void Steam_Leaderboards_Init() {
    g_lbSlots.clear();
    // Room for 64 boards up front saves moving the table as it fills; it is not a limit.
    g_lbSlots.reserve(64);
    g_lbQueue.clear();
}

void Steam_Leaderboards_Shutdown() {
    // Searches still under way find no slot when they answer, and LbOnFindResult then stops
    // without a retry.
    g_lbSlots.clear();
    g_lbQueue.clear();
}

// A result of 1 means that the board is known or its search was started, not that it exists on the
// server. Unlike an upload, this search creates a missing board with the given sort method and
// display type.
KK_BUILTIN(F_SteamCreateLeaderboard) {
    BuiltinArgs<3> a(argc, args);
    TextArg nameText(a, 0);
    const int32_t sortMethod = Arg_GetInt32(a, 1);
    const int32_t displayType = Arg_GetInt32(a, 2);
    if (!Steam_LoggedOn() || Steam_If().userStats == nullptr) {
        g_ReleaseConsole->Output("Create leaderboard failed: must be logged on\n");
        return LbReal(result, 0);
    }
    const std::string name = LbName(nameText);
    LeaderboardSlot* slot = LbSlot(name);
    if (slot == nullptr) {
        g_lbSlots.push_back(LeaderboardSlot{});
        slot = &g_lbSlots.back();
        slot->name = name;
    } else if (slot->found || slot->findPending) {
        return LbReal(result, 1);
    }
    // Set before the search starts, so that a second create call for the same name returns 1
    // without starting another.
    slot->findPending = true;
    LbStartFind(LeaderboardFindArgs{name, true, sortMethod, displayType});
    LbReal(result, 1);
}

KK_BUILTIN(F_SteamUploadScore) {
    BuiltinArgs<2> a(argc, args);
    TextArg name(a, 0);
    const int32_t score = Arg_GetInt32(a, 1);
    // The index -1 stands for no buffer, and without force the server keeps the better score.
    LbReal(result, LbUploadScore(name, score, -1, false));
}

KK_BUILTIN(F_SteamUploadScoreExt) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    const int32_t score = Arg_GetInt32(a, 1);
    const bool force = Arg_GetBool(a, 2);
    LbReal(result, LbUploadScore(name, score, -1, force));
}

KK_BUILTIN(F_SteamUploadScoreBuffer) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    const int32_t score = Arg_GetInt32(a, 1);
    const int32_t buffer = Arg_GetInt32(a, 2);
    LbReal(result, LbUploadScore(name, score, buffer, false));
}

KK_BUILTIN(F_SteamUploadScoreBufferExt) {
    BuiltinArgs<4> a(argc, args);
    TextArg name(a, 0);
    const int32_t score = Arg_GetInt32(a, 1);
    const int32_t buffer = Arg_GetInt32(a, 2);
    const bool force = Arg_GetBool(a, 3);
    LbReal(result, LbUploadScore(name, score, buffer, force));
}

KK_BUILTIN(F_SteamDownloadScores) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    const int32_t start = Arg_GetInt32(a, 1);
    const int32_t end = Arg_GetInt32(a, 2);
    // With kind 0 the range is in absolute ranks, beginning at 1.
    LbReal(result, LbDownloadScores(name, 0, start, end));
}

KK_BUILTIN(F_SteamDownloadScoresAroundUser) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    const int32_t start = Arg_GetInt32(a, 1);
    const int32_t end = Arg_GetInt32(a, 2);
    // With kind 1 the range is relative to the user's own rank: -4 to 5 asks for ten entries, four
    // before the user and five after.
    LbReal(result, LbDownloadScores(name, 1, start, end));
}

KK_BUILTIN(F_SteamDownloadFriendsScores) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    // The library ignores the range for friends, so zeros are passed.
    LbReal(result, LbDownloadScores(name, 2, 0, 0));
}
