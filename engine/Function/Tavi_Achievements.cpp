// The achievement and cloud built-ins and the achievement cache. The
// service behind them is unavailable on this system, so the built-ins
// check their arguments and give their fixed results; the cache keeps
// whatever earlier runs left in it and writes it back at game end.
#include "engine/Function/Tavi_Achievements.h"

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Tavi_OS.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/LoadSave.h"

#include <cstring>
#include <list>
#include <mutex>

namespace {

// The size is compared before an entry is added, so a list of 2048 still takes one more and 2049
// is the most it holds.
constexpr size_t kAchCacheLimit = 2048; // refused once the list holds more
// Counted in calls of AchievementCache_Step that find the service available and the list filled.
// After the delay is set, 600 such calls count it down, the next returns to ACH_IDLE and the one
// after that sends.
constexpr int32_t kAchRetryDelayFrames = 600;

// AchievementCache_Step acts on these: ACH_IDLE sends the front entry, ACH_WAITING does nothing,
// ACH_POSTED drops the front entry, ACH_FAILED moves it to the back and starts the delay, and
// ACH_DELAYING counts down to ACH_IDLE.
enum AchStepState { ACH_IDLE = 0, ACH_WAITING = 1, ACH_POSTED = 2, ACH_FAILED = 3, ACH_DELAYING = 4 };

// The front of entries is the record being sent, and new ones join at the back. dirty marks a
// change not yet written, which lets AchWriteLocked tell a list that became empty from one that
// was empty all along.
struct AchievementCacheState {
    std::list<AchievementCacheRecord> entries;
    bool dirty = false;
    int32_t stepState = ACH_IDLE;
    bool sending = false;
    int32_t delay = 0;
};

// Guarded by g_AchCacheLock. The helpers whose names end in Locked take no lock themselves and
// expect their caller to hold it.
AchievementCacheState g_AchCache;
// "comsachievementcache" and "comsvslcallbacks".
std::recursive_mutex g_AchCacheLock;
// Held for the whole of Platform_RunScriptCallbacks, script runs included. It is not recursive, so
// a callback must not enter that function again on the same thread.
std::mutex g_AchCallbackLock;
bool g_AchAvailable = false;
// A negative value means that no queue is set, and Platform_RunScriptCallbacks then returns at
// once.
int32_t g_AchCallbackQueue = -1;

std::string AchCacheFileName() {
    // Each user has a separate file. The id must not be null here, since a std::string cannot be
    // built from a null pointer; AchievementCache_Load and AchievementCache_Save test it
    // beforehand.
    return std::string(Achievements_GetUserId()) + "achievementcache.dat";
}

void AchPutU32(std::string& out, uint32_t v) {
    // Writes the lowest byte first whatever the byte order of the machine: 0x01020304 is stored as
    // 04 03 02 01. AchGetU32 reads the same order, so the two must change together.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t AchGetU32(const uint8_t* p) {
    // Each byte is widened before its shift; otherwise it would be promoted to a signed int, and a
    // high byte shifted by 24 could reach the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The back end's cached posts; no service takes them here.
bool Achievements_PostCached(uint32_t, const char*, uint32_t) {
    return false;
}
bool Achievements_PostCachedScore(uint32_t, const char*, uint32_t) {
    return false;
}

// --- built-ins -------------------------------------------------------------------------------------

void AchRealResult(ScriptValue& result, double value) {
    ScriptValue_SetReal(&result, value);
}

// The two-argument posts: a name (string) and a number (real).
bool AchCheckPost(int argc, const ScriptValue* args) {
    // The count is checked first so that args[1] is not read when it was not passed.
    if (argc != 2) {
        Error_Report("Illegal argument count", false);
        return false;
    }
    if (args[0].Kind() != VALUE_STRING || args[1].Kind() != VALUE_REAL) {
        Error_Report("Illegal argument type", false);
        return false;
    }
    return true;
}

KK_BUILTIN(F_AchievementAvailable) {
    AchRealResult(result, g_AchAvailable ? 1 : 0);
}
KK_BUILTIN(F_AchievementPost) {
    // Set before the checks, so every early return leaves 0 as the result.
    AchRealResult(result, 0);
    // The arguments are checked before availability, so a wrong call is reported even while the
    // service is unavailable.
    if (!AchCheckPost(argc, args) || !g_AchAvailable) return;
    // The back end would receive the name and the value as a float.
    (void)Arg_GetFloat(args, 1);
}
KK_BUILTIN(F_AchievementPostScore) {
    AchRealResult(result, 0);
    if (!AchCheckPost(argc, args) || !g_AchAvailable) return;
    (void)Arg_GetInt32(args, 1);
}
// Leaves result as the caller prepared it, which differs from the built-ins that set a 0.
KK_BUILTIN(F_AchievementNothing) {}
KK_BUILTIN(F_AchievementLoginStatus) {
    AchRealResult(result, 0);
}
KK_BUILTIN(F_AchievementEvent) {
    g_ReleaseConsole->Output("Calling F_Tavi_AchievementEvent\n");
    AchRealResult(result, 0);
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
}
// Reads its text arguments (their conversion errors are the only effect)
// and gives 0.
template <int N, bool kZero> void AchReadTexts(ScriptValue& result, int argc, ScriptValue* args) {
    // With kZero false the result is left untouched; the flag keeps the built-ins that return 0
    // apart from those that set nothing.
    if (kZero) AchRealResult(result, 0);
    BuiltinArgs<N> a(argc, args);
    for (int i = 0; i < N; ++i)
        TextArg text(a, i);
}
KK_BUILTIN(F_AchievementGetInfo) {
    AchReadTexts<1, true>(result, argc, args);
}
KK_BUILTIN(F_AchievementGetPic) {
    AchReadTexts<1, false>(result, argc, args);
}
KK_BUILTIN(F_AchievementLoadLeaderboard) {
    AchRealResult(result, 0);
    BuiltinArgs<4> a(argc, args);
    TextArg id(a, 0);
    for (int i = 1; i < 4; ++i)
        (void)Arg_GetInt32(a, i);
}
KK_BUILTIN(F_AchievementLoadProgress) {
    AchRealResult(result, 0);
}
KK_BUILTIN(F_AchievementSendChallenge) {
    AchRealResult(result, 0);
    BuiltinArgs<5> a(argc, args);
    TextArg to(a, 0);
    TextArg id(a, 1);
    (void)Arg_GetInt32(a, 2);
    (void)Arg_GetInt32(a, 3);
    TextArg message(a, 4);
}
KK_BUILTIN(F_AchievementShow) {
    BuiltinArgs<2> a(argc, args);
    (void)Arg_GetInt32(a, 0);
    TextArg id(a, 1);
    // The third argument is optional: a holds just the first two, so this one is read from args,
    // and only when argc shows that it was passed.
    if (argc > 2) (void)Arg_GetInt32(args, 2);
}
KK_BUILTIN(F_AchievementShowChallengeNotifications) {
    BuiltinArgs<3> a(argc, args);
    for (int i = 0; i < 3; ++i)
        (void)Arg_GetInt32(a, i);
}
KK_BUILTIN(F_AchievementMapAchievement) {
    AchReadTexts<2, false>(result, argc, args);
}
KK_BUILTIN(F_AchievementMapLeaderboard) {
    BuiltinArgs<2> a(argc, args);
    TextArg first(a, 0);
    TextArg second(a, 1);
    // The back end gets the third value only when exactly three are passed.
    const int32_t kind = argc == 3 ? Arg_GetInt32(args, 2) : 1;
    (void)kind;
}
KK_BUILTIN(F_OpenfeintThreeTexts) {
    AchReadTexts<3, false>(result, argc, args);
}
KK_BUILTIN(F_OpenfeintSendResult) {
    BuiltinArgs<2> a(argc, args);
    (void)Arg_GetInt32(a, 0);
    TextArg text(a, 1);
}
KK_BUILTIN(F_OpenfeintOneText) {
    AchReadTexts<1, false>(result, argc, args);
}
KK_BUILTIN(F_OpenfeintAcceptChallenge) {
    ScriptValue_SetString(&result, "");
}

// The cloud saves: both arguments checked; the result is the id the
// asynchronous list's next entry would get (no request is made here).
bool AchCheckCloudArgs(int argc, const ScriptValue* args) {
    if (argc != 2) {
        Error_Report("Illegal argument count", false);
        return false;
    }
    if (args[0].Kind() != VALUE_STRING && args[1].Kind() != VALUE_STRING) {
        Error_Report("Illegal argument type", false);
        return false;
    }
    return true;
}
KK_BUILTIN(F_CloudFileSave) {
    AchRealResult(result, 0);
    if (!AchCheckCloudArgs(argc, args)) return;
    TextArg name(args, 0);
    std::string path;
    // The save area is tried before the bundle, so a saved file hides a bundled one of the same
    // name.
    if (LoadSave_SaveFileExists(name)) {
        LoadSave_SavePath(path, name);
    } else if (LoadSave_BundleFileExists(name)) {
        LoadSave_BundlePath(path, name);
    } else {
        g_ReleaseConsole->Output("ERROR!!! :: Failed to open file: %s\n", name.c_str());
        return;
    }
    std::string bytes;
    // The contents are read only to find out whether the file can be opened; bytes is not used
    // afterwards. An empty path counts as a failure as well.
    if (path.empty() || !LoadSave_ReadFileUTF8(path.c_str(), bytes)) {
        g_ReleaseConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    AchRealResult(result, Async_PeekNextId());
}
KK_BUILTIN(F_CloudStringSave) {
    AchRealResult(result, 0);
    if (!AchCheckCloudArgs(argc, args)) return;
    // The id is only peeked at, not taken, so repeated calls can give the same number until a
    // request is added to the list.
    AchRealResult(result, Async_PeekNextId());
}
KK_BUILTIN(F_CloudSynchronise) {
    AchRealResult(result, Async_PeekNextId());
}

// One row per script name. Several names may share a callback, and count is the argument count
// handed to Builtin_Register.
struct AchEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

// clang-format off
const AchEntry kAchievementBuiltins[] = {
    {"achievement_available", F_AchievementAvailable, 0},
    {"Tavi_AchievementsAvailable", F_AchievementAvailable, 0},
    {"achievement_post", F_AchievementPost, 2},
    {"Tavi_PostAchievement", F_AchievementPost, 2},
    {"achievement_increment", F_AchievementPost, 2},
    {"achievement_post_score", F_AchievementPostScore, 2},
    {"Tavi_PostScore", F_AchievementPostScore, 2},
    {"achievement_login", F_AchievementNothing, 0},
    {"Tavi_LoginAchievements", F_AchievementNothing, 0},
    {"achievement_logout", F_AchievementNothing, 0},
    {"Tavi_LogoutAchievements", F_AchievementNothing, 0},
    {"achievement_reset", F_AchievementNothing, 0},
    {"achievement_show_achievements", F_AchievementNothing, 0},
    {"achievement_show_leaderboards", F_AchievementNothing, 0},
    {"achievement_load_friends", F_AchievementNothing, 0},
    {"achievement_get_challenges", F_AchievementNothing, 0},
    {"achievement_login_status", F_AchievementLoginStatus, 0},
    {"Tavi_OF_IsOnline", F_AchievementLoginStatus, 0},
    {"achievement_event", F_AchievementEvent, 1},
    {"achievement_get_info", F_AchievementGetInfo, 1},
    {"achievement_get_pic", F_AchievementGetPic, 1},
    {"achievement_load_leaderboard", F_AchievementLoadLeaderboard, 4},
    {"achievement_load_progress", F_AchievementLoadProgress, 0},
    {"achievement_send_challenge", F_AchievementSendChallenge, 5},
    {"achievement_show", F_AchievementShow, 2},
    {"achievement_show_challenge_notifications", F_AchievementShowChallengeNotifications, 3},
    {"achievement_map_achievement", F_AchievementMapAchievement, 2},
    {"Tavi_OF_AddAchievement", F_AchievementMapAchievement, 2},
    {"achievement_map_leaderboard", F_AchievementMapLeaderboard, 3},
    {"Tavi_OF_AddLeaderboard", F_AchievementMapLeaderboard, 3},
    {"openfeint_send_challenge", F_OpenfeintThreeTexts, 3},
    {"Tavi_OF_SendChallenge", F_OpenfeintThreeTexts, 3},
    {"openfeint_send_social", F_OpenfeintThreeTexts, 3},
    {"Tavi_OF_SendSocial", F_OpenfeintThreeTexts, 3},
    {"openfeint_send_result", F_OpenfeintSendResult, 2},
    {"Tavi_OF_SendChallengeResult", F_OpenfeintSendResult, 2},
    {"openfeint_send_invite", F_OpenfeintOneText, 1},
    {"Tavi_OF_SendInvite", F_OpenfeintOneText, 1},
    {"openfeint_set_url", F_OpenfeintOneText, 1},
    {"Tavi_OF_SetURL", F_OpenfeintOneText, 1},
    {"openfeint_start", F_AchievementNothing, 0},
    {"Tavi_OF_StartDashboard", F_AchievementNothing, 0},
    {"openfeint_accept_challenge", F_OpenfeintAcceptChallenge, 0},
    {"Tavi_OF_AcceptChallenge", F_OpenfeintAcceptChallenge, 0},
    {"cloud_file_save", F_CloudFileSave, 2},
    {"cloud_string_save", F_CloudStringSave, 2},
    {"cloud_synchronise", F_CloudSynchronise, 0},
};
// clang-format on

void AchWriteLocked() {
    // AchievementCache_Encode takes a vector, so the list is copied; the order is kept, which
    // makes the file start with the next record to send.
    std::vector<AchievementCacheRecord> records(g_AchCache.entries.begin(), g_AchCache.entries.end());
    const std::string bytes = AchievementCache_Encode(records);
    // An empty list is written too once it changed: the posts it held were
    // sent, and the old file would bring them back at the next start.
    if (!bytes.empty() || g_AchCache.dirty) LoadSave_WriteSaveFile(AchCacheFileName().c_str(), bytes.data(), bytes.size());
    g_AchCache.dirty = false;
}

void AchRemoveFirstLocked() {
    if (g_AchCache.entries.empty()) return;
    // The entry goes before the file is written, so that a record already dealt with does not
    // return at the next load. dirty must also be set first, or removing the last entry would not
    // rewrite the file.
    g_AchCache.entries.pop_front();
    g_AchCache.dirty = true;
    g_AchCache.sending = false;
    AchWriteLocked();
}

void AchSendFirstLocked() {
    // The list must not be empty here; AchievementCache_Step checks that before calling.
    const AchievementCacheRecord& first = g_AchCache.entries.front();
    g_AchCache.sending = true;
    // Set before the kind is looked at, because the branch for unknown kinds replaces it with
    // ACH_DELAYING.
    g_AchCache.stepState = ACH_WAITING;
    if (first.kind == 1) {
        Achievements_PostCached(first.kind, first.name.c_str(), first.value);
    } else if (first.kind == 2 || first.kind == 3) {
        Achievements_PostCachedScore(first.kind, first.name.c_str(), first.value);
    } else {
        // An entry of unknown kind cannot be posted and would hold up those behind it, so it is
        // dropped. The removal destroys the record that first refers to, so first must not be read
        // after this call.
        AchRemoveFirstLocked();
        g_AchCache.delay = kAchRetryDelayFrames;
        g_AchCache.stepState = ACH_DELAYING;
    }
}

} // namespace

std::vector<AchievementCacheRecord> AchievementCache_Decode(const void* bytes, size_t size) {
    std::vector<AchievementCacheRecord> records;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    size_t at = 0;
    // A record is a 4-byte kind, the name, a zero byte and a 4-byte value, so 9 bytes is the
    // smallest, with an empty name. at never passes size, which keeps the unsigned subtraction
    // from wrapping.
    while (size - at >= 9) {
        const uint8_t* nameStart = data + at + 4;
        // The search is bounded by the bytes left after the kind, so a name without its zero ends
        // the decoding instead of running past the buffer.
        const void* zero = std::memchr(nameStart, 0, size - at - 4);
        if (zero == nullptr) break;
        const size_t nameLength = static_cast<size_t>(static_cast<const uint8_t*>(zero) - nameStart);
        const size_t recordSize = nameLength + 9;
        // The zero was found but the value behind it may be cut off. Decoding stops there and the
        // complete records before it are kept.
        if (size - at < recordSize) break;
        AchievementCacheRecord record;
        record.kind = AchGetU32(data + at);
        record.name.assign(reinterpret_cast<const char*>(nameStart), nameLength);
        record.value = AchGetU32(nameStart + nameLength + 1);
        records.push_back(std::move(record));
        // The name "abc" makes a record of 3 + 9 = 12 bytes, so the next one starts 12 bytes
        // further on.
        at += recordSize;
    }
    return records;
}

std::string AchievementCache_Encode(const std::vector<AchievementCacheRecord>& records) {
    std::string out;
    for (const AchievementCacheRecord& r : records) {
        // Mirrors AchievementCache_Decode. Kind 1, name "ab" and value 5 become 01 00 00 00 61 62
        // 00 05 00 00 00, which is 11 bytes.
        AchPutU32(out, r.kind);
        out.append(r.name.c_str()); // the name ends at its first zero byte, as the file stores it
        out.push_back(0);
        AchPutU32(out, r.value);
    }
    return out;
}

void AchievementCache_Create() {
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    // Resets the sending state and the delay along with the list. The file is left alone, so
    // AchievementCache_Load can bring its records back.
    g_AchCache = AchievementCacheState{};
}

void AchievementCache_Clear() {
    AchievementCache_Create();
}

void AchievementCache_Load() {
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    // Loads only into an empty list; otherwise the records of the file would be added behind
    // entries that may already be the same ones.
    if (!g_AchCache.entries.empty() || Achievements_GetUserId() == nullptr) return;
    std::string bytes;
    if (!LoadSave_ReadSaveFile(AchCacheFileName().c_str(), bytes)) return;
    bool added = false;
    for (AchievementCacheRecord& r : AchievementCache_Decode(bytes.data(), bytes.size())) {
        // Records beyond the limit are left out, and the write below then drops them from the file
        // too.
        if (g_AchCache.entries.size() > kAchCacheLimit) break;
        g_AchCache.entries.push_back(std::move(r));
        added = true;
    }
    // Each addition rewrites the file; one write of the result is the same.
    if (added) {
        g_AchCache.dirty = true;
        AchWriteLocked();
    }
}

void AchievementCache_Save() {
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    if (Achievements_GetUserId() != nullptr) AchWriteLocked();
    // Cleared even without a user id, when nothing has been written.
    g_AchCache.dirty = false;
}

bool AchievementCache_Add(uint32_t kind, const char* name, uint32_t value) {
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    // A full list refuses the record before anything changes, so a false result leaves both the
    // list and the file as they were.
    if (g_AchCache.entries.size() > kAchCacheLimit) return false;
    AchievementCacheRecord record;
    record.kind = kind;
    record.name = name != nullptr ? name : "";
    record.value = value;
    g_AchCache.entries.push_back(std::move(record));
    g_AchCache.dirty = true;
    // Written at once rather than at game end, so an entry does not depend on an orderly shutdown.
    AchWriteLocked();
    return true;
}

std::vector<AchievementCacheRecord> AchievementCache_Entries() {
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    // Returns a copy made under the lock, which the caller can go through while the list changes.
    return {g_AchCache.entries.begin(), g_AchCache.entries.end()};
}

void AchievementCache_RemoveFirst() {
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    AchRemoveFirstLocked();
}

void AchievementCache_Step() {
    // While the service is unavailable nothing is sent and no delay runs down; the entries simply
    // stay in the list.
    if (!g_AchAvailable) return;
    std::lock_guard<std::recursive_mutex> lock(g_AchCacheLock);
    if (g_AchCache.entries.empty()) return;
    switch (g_AchCache.stepState) {
    case ACH_IDLE:
        AchSendFirstLocked();
        break;
    case ACH_POSTED:
        // The posted record is still at the front, since new ones are added at the back. The next
        // one goes out in the following step.
        AchRemoveFirstLocked();
        g_AchCache.stepState = ACH_IDLE;
        break;
    case ACH_FAILED:
        g_AchCache.delay = kAchRetryDelayFrames;
        g_AchCache.stepState = ACH_DELAYING;
        // Moves the front node to the back without copying it, so one failing record does not
        // block the rest: A, B, C becomes B, C, A. A single entry stays in place.
        g_AchCache.entries.splice(g_AchCache.entries.end(), g_AchCache.entries, g_AchCache.entries.begin());
        g_AchCache.dirty = true;
        AchWriteLocked();
        g_AchCache.sending = false;
        break;
    case ACH_DELAYING:
        if (g_AchCache.delay > 0) {
            --g_AchCache.delay;
        } else {
            g_AchCache.stepState = ACH_IDLE;
        }
        break;
    default:
        break;
    }
}

void Achievements_SetAvailable(bool available) {
    g_AchAvailable = available;
}

bool Achievements_Available() {
    return g_AchAvailable;
}

void Achievements_Init() {
    // Until Achievements_SetAvailable(true) is called, the post built-ins give 0 and
    // AchievementCache_Step returns at once.
    Achievements_SetAvailable(false);
}

void Achievements_Shutdown() {
    AchievementCache_Save();
}

void Platform_SetCallbackQueue(int32_t queue) {
    g_AchCallbackQueue = queue;
}

void Platform_RunScriptCallbacks() {
    std::lock_guard<std::mutex> lock(g_AchCallbackLock);
    if (g_AchCallbackQueue < 0) return;
    // A callback is queued as a script index, an argument count and then that many arguments. Each
    // pass takes one whole group, so the order of the dequeues must match the order in which they
    // were queued.
    while (DsQueue_Size(g_AchCallbackQueue) > 0) {
        ScriptValue first;
        DsQueue_Dequeue(g_AchCallbackQueue, &first);
        // A value that cannot be a script index is dropped alone, and the next one is tried as the
        // start of a group.
        if (first.Kind() != VALUE_REAL || first.real < 0) {
            ScriptValue_Free(&first);
            continue;
        }
        ScriptValue count;
        DsQueue_Dequeue(g_AchCallbackQueue, &count);
        // A count that is not a positive real means no arguments, and a fraction is cut off, so
        // 2.7 takes two.
        const int32_t n = count.Kind() == VALUE_REAL && count.real > 0 ? static_cast<int32_t>(count.real) : 0;
        ScriptValue_Free(&count);
        std::vector<ScriptValue> arguments(static_cast<size_t>(n));
        for (ScriptValue& argument : arguments)
            DsQueue_Dequeue(g_AchCallbackQueue, &argument);
        ScriptValue result;
        // All arguments have left the queue before the script runs, so anything it queues itself
        // is handled as a later group by the same loop.
        Script_Run(static_cast<int32_t>(first.real), nullptr, nullptr, n, result, arguments.data());
        ScriptValue_Free(&result);
        // An error the script left behind is told, and the queue goes on.
        if (Error_Occurred()) Error_Report(Error_Last(), false);
    }
}

void Achievements_RegisterBuiltins() {
    for (const AchEntry& e : kAchievementBuiltins)
        Builtin_Register(e.name, e.callback, e.count);
}
