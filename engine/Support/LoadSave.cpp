// Save locations, the whitelists, whole-file reads and writes and the
// memory-buffered file handle.
//
// The places are read afresh at every mapping (the current folder can
// change). A mapping first folds the name lexically, then checks the result
// against the real folder it was mapped into, so a symbolic link inside a
// place that points out of it is refused like "..". The real path of a place
// folder is kept, and the folder held open, while the folder stays the same,
// so that check walks only the part of the name below the place; the part
// below is walked afresh every time.
#include "engine/Support/LoadSave.h"

#include "engine/Base/Console.h"
#include "engine/Option/Option_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Runner/RunnerProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct WhitelistEntry {
    std::string path;
    bool prefix;
};

// Newest first, as the lists are searched.
std::vector<WhitelistEntry> g_BundleWhitelist;
std::vector<WhitelistEntry> g_SaveWhitelist;
bool g_SandboxOff = false;
std::string g_LaunchingSaveFolder;

std::vector<WhitelistEntry>& ListOf(Whitelist list) {
    return list == Whitelist::Bundle ? g_BundleWhitelist : g_SaveWhitelist;
}

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
    return buffer;
}

// Lexical folding of an absolute path: no empty, "." or ".." parts remain.
// Built in one string: every mapping folds several paths.
std::string Fold(const std::string& absolute) {
    std::string out;
    out.reserve(absolute.size() + 1);
    const size_t size = absolute.size();
    size_t start = 0;
    while (start <= size) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = size;
        const char* part = absolute.data() + start;
        const size_t length = end - start;
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            const size_t last = out.find_last_of('/');
            if (last != std::string::npos) out.erase(last);
        } else if (length != 0 && !(length == 1 && part[0] == '.')) {
            out += '/';
            out.append(part, length);
        }
        start = end + 1;
    }
    if (out.empty()) out = "/";
    return out;
}

// The rest of `path` after `folder` (both folded), starting with "/" or
// empty; false when the path is not the folder or below it. Only at a
// separator: a bare byte prefix would take "/a/bc/x" as under "/a/b" and
// map it to the file "c/x" of the place, a file the name never named (and
// let a whitelisted folder's sibling through).
bool Under(const std::string& path, const std::string& folder, std::string& rest) {
    if (folder.empty()) return false;
    if (folder == "/") {
        rest = path == "/" ? "" : path;
        return true;
    }
    if (path.compare(0, folder.size(), folder) != 0) return false;
    if (path.size() != folder.size() && path[folder.size()] != '/') return false;
    rest = path.substr(folder.size());
    return true;
}

bool Under(const std::string& path, const std::string& folder) {
    std::string rest;
    return Under(path, folder, rest);
}

std::string Join(const std::string& folder, const std::string& rest) {
    if (folder == "/") return rest.empty() ? "/" : rest;
    return folder + rest;
}

// The parts of a path between separators, "." and empty ones dropped.
std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start && path.compare(start, end - start, ".") != 0) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Closes a descriptor when it goes out of scope, unless it was only
// borrowed (a known folder's, which its owner closes).
struct Descriptor {
    int fd;
    bool owned = true;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0 && owned) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void Reset(int f) {
        if (fd >= 0 && owned) ::close(fd);
        fd = f;
        owned = true;
    }
    void Borrow(int f) {
        Reset(f);
        owned = false;
    }
};

int OpenFolderForWalk(const std::string& folder) {
    return ::open(folder.empty() ? "/" : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Follows the parts still to walk (a stack: the next part at the back)
// from the folder open as `dir`, whose real path is `done` ("" is the root):
// every symbolic link of the existing part is followed and the part that
// does not exist yet is appended as it stands. Empty when the links loop.
// The walk goes forward one part at a time, each step looked up from the
// folder the last one reached, so a deep name costs one short lookup per
// part rather than a whole-path lookup per part. `followed` (may be null)
// says whether a link was followed.
std::string Walk(std::string done, Descriptor& dir, std::vector<std::string> todo, bool* followed = nullptr) {
    constexpr int kMaxLinks = 40; // as the kernel allows
    int links = 0;
    while (!todo.empty() && dir.fd >= 0) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        if (part == "..") {
            done.erase(std::min(done.size(), done.find_last_of('/')));
            dir.Reset(OpenFolderForWalk(done));
            continue;
        }
        struct stat st {};
        if (::fstatat(dir.fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            todo.push_back(part);
            break; // the rest does not exist yet
        }
        if (S_ISLNK(st.st_mode)) {
            if (followed != nullptr) *followed = true;
            if (++links > kMaxLinks) return std::string();
            std::vector<char> target(static_cast<size_t>(PATH_MAX) + 1);
            const ssize_t n = ::readlinkat(dir.fd, part.c_str(), target.data(), target.size() - 1);
            if (n < 0 || static_cast<size_t>(n) >= target.size() - 1) return std::string();
            const std::string text(target.data(), static_cast<size_t>(n));
            std::vector<std::string> more = Parts(text);
            todo.insert(todo.end(), more.rbegin(), more.rend());
            if (!text.empty() && text[0] == '/') {
                done.clear();
                dir.Reset(OpenFolderForWalk(done));
            }
            continue;
        }
        done += '/';
        done += part;
        if (!S_ISDIR(st.st_mode)) break; // a file: nothing can lie below it
        dir.Reset(::openat(dir.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    for (auto p = todo.rbegin(); p != todo.rend(); ++p)
        done += "/" + *p;
    return Fold(done);
}

std::vector<std::string> WalkOrder(const std::string& path) {
    std::vector<std::string> todo = Parts(path);
    std::reverse(todo.begin(), todo.end());
    return todo;
}

// The path with every symbolic link of its existing part followed, walked
// from the root.
std::string Resolve(const std::string& path) {
    Descriptor dir(OpenFolderForWalk(""));
    return Walk("", dir, WalkOrder(path));
}

// The real paths of the place folders, so that mapping a name walks only
// the part below its place. An entry holds while its folder text opens the
// same folder, unchanged since (device, file number and change time: a
// rename of the folder changes the last), and its real path still names
// that folder. The entry keeps that folder open: while the text still names
// it, a mapping walks from the open folder and asks the system only for the
// text's folder (a stat) rather than opening it anew. Shared, so that a
// walk under way keeps the descriptor when the entry is replaced.
struct KnownFolder {
    std::string folder;
    std::string real;
    dev_t device;
    ino_t number;
    struct timespec changed;
    std::shared_ptr<const Descriptor> held;
};

bool SameFolder(const KnownFolder& k, const struct stat& st) {
    return k.device == st.st_dev && k.number == st.st_ino && k.changed.tv_sec == st.st_ctim.tv_sec &&
           k.changed.tv_nsec == st.st_ctim.tv_nsec;
}

bool NamesFolder(const std::string& path, const struct stat& folder) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
}

std::mutex g_KnownLock;
std::vector<KnownFolder> g_KnownFolders; // the few places, newest last
constexpr size_t kKnownFolders = 8;

// The real path of the folder that `dir` has open (opened by the name
// `folder`, described by `st`); empty when it is not known for sure.
std::string RealFolder(const std::string& folder, const struct stat& st, int dir) {
    {
        std::lock_guard<std::mutex> lock(g_KnownLock);
        for (const KnownFolder& k : g_KnownFolders)
            if (k.folder == folder && SameFolder(k, st) && (k.real == folder || NamesFolder(k.real, st)))
                return k.real;
    }
    const std::string real = Resolve(folder);
    // The folder may have been swapped meanwhile: only a real path naming
    // the folder that was opened is kept and used.
    if (real.empty() || !NamesFolder(real, st)) return std::string();
    std::lock_guard<std::mutex> lock(g_KnownLock);
    std::erase_if(g_KnownFolders, [&](const KnownFolder& k) { return k.folder == folder; });
    if (g_KnownFolders.size() == kKnownFolders) g_KnownFolders.erase(g_KnownFolders.begin());
    auto held = std::make_shared<const Descriptor>(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    g_KnownFolders.push_back(KnownFolder{folder, real, st.st_dev, st.st_ino, st.st_ctim, std::move(held)});
    return real;
}

// The nearest folder at or above `folder` that exists, as OpenNearestFolder
// finds it (its name in `base`, the path under it in `below`), when that is
// a known folder still the same: its real path and its open descriptor.
// False for anything else, which is then opened and looked up afresh.
bool NearestKnownFolder(const std::string& folder, std::string& base, std::string& below, std::string& real,
                        std::shared_ptr<const Descriptor>& held) {
    std::string at = folder;
    below.clear();
    struct stat st {};
    while (::stat(at.c_str(), &st) != 0) {
        const size_t cut = at.find_last_of('/');
        if (errno != ENOENT || at == "/" || cut == std::string::npos) return false;
        below = at.substr(cut) + below;
        at = cut == 0 ? "/" : at.substr(0, cut);
    }
    if (!S_ISDIR(st.st_mode)) return false;
    std::lock_guard<std::mutex> lock(g_KnownLock);
    for (const KnownFolder& k : g_KnownFolders) {
        if (k.folder != at || !SameFolder(k, st) || k.held == nullptr || k.held->fd < 0) continue;
        if (k.real != at && !NamesFolder(k.real, st)) return false;
        base = at;
        real = k.real;
        held = k.held;
        return true;
    }
    return false;
}

// Opens the nearest folder at or above `folder` that exists (a place folder
// may not have been made yet) and answers its name; `below` gets the path
// of `folder` under it ("" when the folder itself exists). -1 in `dir` when
// none could be opened.
std::string OpenNearestFolder(const std::string& folder, Descriptor& dir, std::string& below) {
    std::string at = folder;
    below.clear();
    for (;;) {
        dir.Reset(::open(at.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (dir.fd >= 0 || errno != ENOENT || at == "/") return at;
        const size_t cut = at.find_last_of('/');
        if (cut == std::string::npos) return at;
        below = at.substr(cut) + below;
        at = cut == 0 ? "/" : at.substr(0, cut);
    }
}

// A mapped path stays inside the folder it was mapped into even after its
// links are followed. A path named below its folder is walked from the real
// path of that folder (or of the nearest one above it that exists) as kept;
// anything else from the root.
bool StaysInside(const std::string& path, const std::string& folder) {
    std::string rest;
    if (Under(path, folder, rest)) {
        Descriptor dir(-1);
        std::string base, below, realBase;
        std::shared_ptr<const Descriptor> held;
        if (NearestKnownFolder(folder, base, below, realBase, held)) {
            dir.Borrow(held->fd);
        } else {
            base = OpenNearestFolder(folder, dir, below);
            struct stat st {};
            if (dir.fd >= 0 && ::fstat(dir.fd, &st) == 0) realBase = RealFolder(base, st, dir.fd);
        }
        if (!realBase.empty()) {
            const std::string start = realBase == "/" ? "" : realBase;
            bool followed = false;
            const std::string real = Walk(start, dir, WalkOrder(below + rest), &followed);
            // With no link on the way the folder's own walk, the first steps
            // of that one, is the plain join; else it is walked by itself.
            std::string realFolder = Fold(start + below);
            if (followed && !below.empty()) {
                Descriptor again(OpenFolderForWalk(start));
                realFolder = again.fd >= 0 ? Walk(start, again, WalkOrder(below)) : std::string();
            }
            return !real.empty() && !realFolder.empty() && Under(real, realFolder);
        }
    }
    const std::string real = Resolve(path);
    return !real.empty() && Under(real, Resolve(folder));
}

// LoadSave_FullPath with the current folder already known.
std::string FullPathFrom(const char* name, const std::string& current) {
    const char* given = name != nullptr ? name : "";
    std::string text;
    if (given[0] != '/' && given[0] != '\\') {
        text.reserve(current.size() + 1 + std::strlen(given));
        text = current;
        text += '/';
    }
    const size_t from = text.size();
    text += given;
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] == '\\') text[i] = '/';
    return Fold(text);
}

// The places, relative names taken from `current`: one mapping reads the
// current folder once and maps everything against that one answer.
std::string GameFolder(const std::string& current) {
    return FullPathFrom(Runner_GetGameFolder().c_str(), current);
}

std::string SaveFolder(const std::string& current) {
    const std::string& prefix = GetSavePrePend();
    return prefix.empty() ? std::string() : FullPathFrom(prefix.c_str(), current);
}

// The data file's folder as game code sees it; until the runner has set
// it, the game folder, which is the same folder by its definition.
std::string WorkingFolder(const std::string& current) {
    const char* wd = BuiltinVar_WorkingDirectory();
    if (wd != nullptr && *wd != '\0') return FullPathFrom(wd, current);
    return g_Runner.gameFilePath.empty() ? std::string() : GameFolder(current);
}

// The longest mapped path handed out: the system's limit, less room for the
// temporary name a write makes beside the file. A longer name is refused
// before anything touches the disk.
constexpr size_t kMaxMappedPath = PATH_MAX - 64;

bool SandboxOff() {
    return g_SandboxOff || g_Options.noSandbox;
}

void Refuse(std::string& dst, const std::string& full) {
    dst.clear();
    g_ReleaseConsole->Output("Error! not allowing file operation with filename '%s'.\n", full.c_str());
}

// Opens a plain file and nothing else: a folder, a pipe or a device named
// like a file fails at once instead of blocking the game (the open never
// waits, and the file is checked before anything is read or written).
// Answers the descriptor, blocking again for its reads and writes, or -1.
int OpenRegular(const char* path, int flags) {
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool IsDirectory(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

void EnsureCapacity(LoadSaveFile* f, int64_t end) {
    if (end > static_cast<int64_t>(f->data.size())) f->data.resize(static_cast<size_t>(end), '\0');
}

size_t WriteAt(LoadSaveFile* f, const void* src, size_t n) {
    if (n == 0) return 0;
    EnsureCapacity(f, f->position + static_cast<int64_t>(n));
    std::memcpy(&f->data[static_cast<size_t>(f->position)], src, n);
    f->position += static_cast<int64_t>(n);
    return n;
}

} // namespace

// --- places and whitelists --------------------------------------------------------------------------

bool LoadSave_IsWhitelisted(Whitelist list, const char* path) {
    if (path == nullptr) return false;
    const std::string p = path;
    for (const WhitelistEntry& e : ListOf(list)) {
        // The file system is case-sensitive, so an exact entry names one file.
        if (e.prefix ? Under(p, e.path) : p == e.path) return true;
    }
    return false;
}

bool LoadSave_IsWhitelistedPrefix(Whitelist list, const char* path) {
    if (path == nullptr) return false;
    for (const WhitelistEntry& e : ListOf(list))
        if (e.prefix && Under(path, e.path)) return true;
    return false;
}

void LoadSave_AddToWhitelist(Whitelist list, const char* path, bool prefix) {
    // An empty text names no file or folder: kept as a prefix it would let
    // every path of the disk through.
    if (path == nullptr || *path == '\0') return;
    // Stored folded, so that a test is a plain comparison at separators.
    ListOf(list).insert(ListOf(list).begin(), WhitelistEntry{LoadSave_FullPath(path), prefix});
}

void LoadSave_ClearWhitelists() {
    g_BundleWhitelist.clear();
    g_SaveWhitelist.clear();
}

void LoadSave_SetSandboxOff(bool off) {
    g_SandboxOff = off;
}

void LoadSave_SetLaunchingSaveFolder(const std::string& folder) {
    g_LaunchingSaveFolder = folder.empty() ? std::string() : LoadSave_FullPath(folder.c_str());
}

std::string LoadSave_FullPath(const char* name) {
    return FullPathFrom(name, CurrentFolder());
}

int LoadSave_BundlePath(std::string& dst, const char* name) {
    dst.clear();
    if (name == nullptr) return -1;
    const std::string current = CurrentFolder();
    const std::string full = FullPathFrom(name, current);
    if (full.size() > kMaxMappedPath) return 0;
    const std::string game = GameFolder(current);
    const std::string working = WorkingFolder(current);
    std::string rest;
    if (Under(full, current, rest)) {
        dst = Under(full, game) ? full : Join(game, rest);
    } else if (!working.empty() && Under(full, working, rest)) {
        dst = Join(game, rest);
    } else {
        if (SandboxOff() || LoadSave_IsWhitelisted(Whitelist::Bundle, full.c_str())) dst = full;
        return 0;
    }
    if (dst.size() > kMaxMappedPath || !StaysInside(dst, game)) dst.clear();
    return 0;
}

int LoadSave_SavePath(std::string& dst, const char* name) {
    dst.clear();
    if (name == nullptr) return -1;
    const std::string current = CurrentFolder();
    const std::string full = FullPathFrom(name, current);
    if (full.size() > kMaxMappedPath) {
        Refuse(dst, full);
        return 0;
    }
    const bool whitelisted = LoadSave_IsWhitelisted(Whitelist::Save, full.c_str());
    const std::string save = SaveFolder(current);
    const std::string working = WorkingFolder(current);
    std::string rest;
    std::string root;
    const char* warning = "Warning! Save location - redirected to: '%s'\n";
    if (!save.empty() && Under(full, current, rest)) {
        // A save folder inside the current folder (a game started from the
        // home folder) keeps the names already in it, as the game folder
        // does: mapped twice, a path must not move into a copy of itself.
        dst = Under(full, save) ? full : Join(save, rest);
        root = save;
    } else if (!save.empty() && !working.empty() && Under(full, working, rest)) {
        dst = Join(save, rest);
        root = save;
    } else if (!save.empty() && Under(full, save)) {
        dst = full;
        root = save;
    } else if (!g_LaunchingSaveFolder.empty() && Under(full, g_LaunchingSaveFolder)) {
        dst = full;
        root = g_LaunchingSaveFolder;
        warning = "Warning! Save location - redirected to  parent app working dir: '%s'\n";
    } else if (SandboxOff() || whitelisted) {
        dst = full;
        return 0;
    } else {
        Refuse(dst, full);
        return 0;
    }
    if (dst.size() > kMaxMappedPath || !StaysInside(dst, root)) {
        Refuse(dst, full);
        return 0;
    }
    if (whitelisted) g_ReleaseConsole->Output(warning, dst.c_str());
    return 0;
}

bool LoadSave_IsPlaceFolder(const std::string& path) {
    if (path.empty()) return false;
    const std::string current = CurrentFolder();
    const std::string lexical = FullPathFrom(path.c_str(), current);
    const std::string real = Resolve(lexical);
    const std::string places[] = {GameFolder(current), WorkingFolder(current), current};
    for (const std::string& place : places) {
        if (place.empty()) continue;
        if (Under(place, lexical) || (!real.empty() && Under(Resolve(place), real))) return true;
    }
    return real.empty(); // a loop of links: nothing to say it is harmless
}

// --- whole files ------------------------------------------------------------------------------------

bool LoadSave_FileExistsUTF8(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    Descriptor fd(OpenRegular(path, O_RDONLY));
    return fd.fd >= 0;
}

bool LoadSave_ReadFileUTF8(const char* path, std::string& out) {
    out.clear();
    if (path == nullptr || *path == '\0') return false;
    Descriptor fd(OpenRegular(path, O_RDONLY));
    if (fd.fd < 0) return false;
    std::string data;
    char chunk[32768];
    while (true) {
        const ssize_t n = ::read(fd.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        data.append(chunk, static_cast<size_t>(n));
    }
    out.swap(data);
    return true;
}

namespace {

// One whole-file write of this process at a time.
std::mutex g_WriteLock;

// A temporary name of our own for a target: a dot, the target's leaf (its
// first 32 bytes), the mark ".writing-" and mkostemp's six letters or
// digits (".game0.sav.writing-Ab12Cd"). The mark keeps the clean-ups off
// the files the game itself names like a hidden leaf, a dot and six
// letters (".a.b.backup"): only names of this form are ever removed.
constexpr size_t kTemporaryLeaf = 32;
constexpr char kTemporaryMark[] = ".writing-";
constexpr size_t kTemporaryMarkSize = sizeof kTemporaryMark - 1;

std::string TemporaryPrefix(const std::string& leaf) {
    return "." + leaf.substr(0, kTemporaryLeaf) + kTemporaryMark;
}

bool SixLettersOrDigits(const char* rest) {
    for (int i = 0; i < 6; ++i) {
        const char c = rest[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return rest[6] == '\0';
}

bool IsTemporaryOf(const char* entry, const std::string& prefix) {
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
    return SixLettersOrDigits(entry + prefix.size());
}

// A temporary of our naming for any target: a dot, a leaf of 1 to 32
// bytes, the mark and six letters or digits.
bool IsAnyTemporary(const char* entry) {
    const size_t n = std::strlen(entry);
    constexpr size_t kFixed = 1 + kTemporaryMarkSize + 6;
    if (n < kFixed + 1 || n > kFixed + kTemporaryLeaf || entry[0] != '.') return false;
    const char* mark = entry + n - 6 - kTemporaryMarkSize;
    return std::strncmp(mark, kTemporaryMark, kTemporaryMarkSize) == 0 && SixLettersOrDigits(entry + n - 6);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary on a disk that takes no advisory locks is old enough to be
// left over when it has not changed for this long: no write takes so long.
constexpr time_t kUnlockedTemporaryAge = 600;

// A write that never reached its rename (the process was killed, the power
// went) leaves its temporary file behind; the next write of the same name
// removes it, and so does the game's start (for every name). A write holds
// an advisory lock on its temporary from the moment it makes it until its
// rename, and the system drops the lock when the writer ends however it
// ends: a temporary whose lock can be taken has no writer left, and one
// whose lock is held belongs to a write under way (of another copy of the
// game writing into the same folder) and stays. Only plain files of
// exactly our naming go, and only the file that was locked (not one made
// under the same name since).
template <typename Ours>
void RemoveStaleTemporaries(const std::string& folder, Ours&& ours) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int at = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (!ours(e->d_name)) continue;
        Descriptor fd(::openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (fd.fd < 0 || ::fstat(fd.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK || errno == EINTR) continue; // its writer is at work
            if (std::time(nullptr) - opened.st_mtime < kUnlockedTemporaryAge) continue;
        }
        struct stat named {};
        if (::fstatat(at, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened))
            ::unlinkat(at, e->d_name, 0);
    }
    ::closedir(dir);
}

// Makes the write's temporary file, locked, in `name` (the template in,
// the name made out). Another write's clean-up may take the lock between
// the making and the locking, and remove the file: the name then no
// longer leads to the file made, and another is made.
int MakeLockedTemporary(std::vector<char>& name) {
    const std::vector<char> pattern = name;
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = pattern;
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A disk that takes no advisory locks is written unlocked.
        const bool locked = ::flock(fd, LOCK_EX) == 0;
        struct stat made {}, named {};
        if (!locked || (::fstat(fd, &made) == 0 && ::lstat(name.data(), &named) == 0 && SameFile(made, named)))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The folder's entries (the new name) on the disk too, so that a power loss
// after the write finds the new file under its name.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Why the disk refused a write, or (`making`) the making of a folder, in
// the player's terms.
std::string Refusal(int why, bool making) {
    switch (why) {
    case ENOSPC: return "its disk is full";
    case EDQUOT: return "its disk quota is used up";
    case EACCES:
    case EPERM: return making ? "no permission to make it" : "no permission to write there";
    case EROFS: return "its disk is read-only";
    case EISDIR: return "a folder stands where the file belongs";
    case ENOTDIR: return making ? "a file stands where it or a folder above it belongs"
                                : "a file stands where its folder belongs";
    default: return std::strerror(why);
    }
}

// The failed writes told since the file was last written, by path and
// reason (under g_WriteLock): the game writes its settings again and again,
// and one line says all there is until something changes.
std::set<std::pair<std::string, int>> g_toldFailures;

bool FirstFailure(const std::string& path, int why) {
    return g_toldFailures.insert({path, why}).second;
}

void ForgetFailures(const std::string& path) {
    for (auto it = g_toldFailures.lower_bound({path, INT_MIN}); it != g_toldFailures.end() && it->first == path;)
        it = g_toldFailures.erase(it);
}

} // namespace

bool LoadSave_WriteFileUTF8(const char* path, const void* data, size_t size) {
    if (path == nullptr || *path == '\0') return false;
    // A name that spells the save folder itself names no file: written, it
    // would stand in the folder's place while the folder is gone.
    const std::string current = CurrentFolder();
    const std::string save = SaveFolder(current);
    if (!save.empty() && FullPathFrom(path, current) == save) {
        const std::lock_guard<std::mutex> one(g_WriteLock);
        if (FirstFailure(path, EISDIR))
            g_ReleaseConsole->Output("The file '%s' could not be written (%s): nothing is written.\n", path,
                                     Refusal(EISDIR, false).c_str());
        return false;
    }
    const std::lock_guard<std::mutex> one(g_WriteLock);
    const std::string target = path;
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
    // Hidden and unique in the target's own folder, so the rename is atomic;
    // made new (never an existing name, never through a link), and short
    // enough to fit wherever the target's own name fits.
    const std::string prefix = TemporaryPrefix(leaf);
    RemoveStaleTemporaries(folder, [&](const char* entry) { return IsTemporaryOf(entry, prefix); });
    std::string temp = folder + "/" + prefix + "XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = MakeLockedTemporary(name);
    bool ok = fd >= 0;
    int why = errno;
    // Each step runs only after the last one worked; the first that fails
    // gives the reason.
    const auto step = [&](bool done) {
        if (ok && !done) why = errno;
        ok = ok && done;
    };
    if (ok) {
        const char* p = static_cast<const char*>(data);
        size_t left = size;
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) errno = ENOSPC;
            step(n > 0);
            if (ok) {
                p += n;
                left -= static_cast<size_t>(n);
            }
        }
        // The bytes are on the disk before the name points at them.
        if (ok) step(fsync(fd) == 0);
        // The rename replaces whatever stands at the name, a link included;
        // it never writes through one. The lock is held through it, so no
        // clean-up of another copy takes the file before it has its name.
        if (ok) step(std::rename(name.data(), path) == 0);
        if (!ok) ::unlink(name.data());
        // After the bytes reached the disk and the name, nothing is left
        // for the close to report.
        ::close(fd);
        if (ok) SyncFolder(folder);
    }
    if (ok) {
        ForgetFailures(target);
    } else if (FirstFailure(target, why)) {
        struct stat st {};
        const bool kept = ::lstat(path, &st) == 0 && S_ISREG(st.st_mode);
        g_ReleaseConsole->Output("The file '%s' could not be written (%s): %s.\n", path, Refusal(why, false).c_str(),
                                 kept ? "the file as it was is kept" : "nothing is written");
    }
    return ok;
}

void LoadSave_ClearLeftTemporaries() {
    std::string folder = GetSavePrePend();
    if (folder.empty()) return;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::lock_guard<std::mutex> one(g_WriteLock);
    RemoveStaleTemporaries(folder, IsAnyTemporary);
}

namespace {

// The names a file is kept aside under, in the order they are tried.
constexpr int kAsideNames = 99;
std::string AsideName(const std::string& path, const char* word, int n) {
    return path + "." + word + (n > 1 ? std::to_string(n) : std::string());
}

} // namespace

std::string LoadSave_SaveFileAsideName(const char* name, const char* word) {
    std::string path;
    LoadSave_SavePath(path, name);
    if (path.empty() || word == nullptr) return std::string();
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string to = AsideName(path, word, n);
        struct stat st {};
        if (::lstat(to.c_str(), &st) != 0 && errno == ENOENT) return to;
    }
    return std::string();
}

bool LoadSave_KeepSaveFileAside(const char* name, const char* word, std::string& kept, std::string& why) {
    std::string path;
    LoadSave_SavePath(path, name);
    kept.clear();
    why.clear();
    if (path.empty() || word == nullptr) {
        why = "its name is refused";
        return false;
    }
    const std::lock_guard<std::mutex> one(g_WriteLock);
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string to = AsideName(path, word, n);
        // Never over a file kept before: a name taken moves on to the next.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            kept = to;
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL) {
            // A disk that cannot refuse a taken name itself: it is looked at
            // first.
            struct stat st {};
            if (::lstat(to.c_str(), &st) == 0) continue;
            if (std::rename(path.c_str(), to.c_str()) == 0) {
                kept = to;
                return true;
            }
        }
        why = Refusal(errno, false);
        return false;
    }
    why = "every name beside it is taken";
    return false;
}

FILE* LoadSave_OpenFileUTF8(const char* path, const char* mode) {
    if (path == nullptr || *path == '\0' || mode == nullptr) return nullptr;
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = plus ? O_RDWR : O_RDONLY;
    if (mode[0] == 'w' || mode[0] == 'a') flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT;
    if (mode[0] == 'a') flags |= O_APPEND;
    const int fd = OpenRegular(path, flags);
    if (fd < 0) return nullptr;
    // Truncated only once it is known to be a plain file.
    if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* f = ::fdopen(fd, mode);
    if (f == nullptr) ::close(fd);
    return f;
}

bool LoadSave_BundleFileExists(const char* name) {
    std::string path;
    LoadSave_BundlePath(path, name);
    return LoadSave_FileExistsUTF8(path.c_str());
}

bool LoadSave_SaveFileExists(const char* name) {
    std::string path;
    LoadSave_SavePath(path, name);
    return LoadSave_FileExistsUTF8(path.c_str());
}

bool LoadSave_ReadBundleFile(const char* name, std::string& out) {
    std::string path;
    LoadSave_BundlePath(path, name);
    return LoadSave_ReadFileUTF8(path.c_str(), out);
}

bool LoadSave_ReadSaveFile(const char* name, std::string& out) {
    std::string path;
    LoadSave_SavePath(path, name);
    return LoadSave_ReadFileUTF8(path.c_str(), out);
}

bool LoadSave_ReadResourceFile(const char* name, std::string& out) {
    if (name == nullptr) return false;
    if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, out);
    return LoadSave_BundleFileExists(name) && LoadSave_ReadBundleFile(name, out);
}

bool LoadSave_SaveFileUnreadable(const char* name, std::string& why) {
    std::string path;
    LoadSave_SavePath(path, name);
    return LoadSave_FileUnreadableUTF8(path.c_str(), why);
}

bool LoadSave_FileUnreadableUTF8(const char* path, std::string& why) {
    struct stat st {};
    if (path == nullptr || *path == '\0' || ::lstat(path, &st) != 0) return false;
    Descriptor fd(OpenRegular(path, O_RDONLY));
    int error = errno;
    if (fd.fd >= 0) {
        char byte;
        if (::read(fd.fd, &byte, 1) >= 0) return false;
        error = errno;
    }
    switch (error) {
    case EISDIR: why = "a folder stands in its place"; break;
    case EINVAL: why = "it is not a plain file"; break;
    case EACCES:
    case EPERM: why = "no permission to read it"; break;
    default: why = std::strerror(error); break;
    }
    return true;
}

namespace {

// Removes folders a call made (deepest last in the list) when the call
// failed after all; a folder something else filled since stays.
void RemoveMade(const std::vector<std::string>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        ::rmdir(folder->c_str());
}

// Creates the folder with all missing parents, walking forward from the
// root (or the current folder) one part at a time, each part made and
// entered from the last, so a deep name costs one short step per part.
// What it made is named in `made`; on failure it is removed again, so a
// failed call leaves nothing behind.
bool CreateFolders(std::string text, std::vector<std::string>* made) {
    for (char& c : text)
        if (c == '\\') c = '/';
    const bool absolute = !text.empty() && text[0] == '/';
    Descriptor dir(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string walked = absolute ? "" : ".";
    std::vector<std::string> mine;
    bool ok = dir.fd >= 0;
    for (const std::string& part : Parts(text)) {
        if (!ok) break;
        walked += "/" + part;
        if (::mkdirat(dir.fd, part.c_str(), 0777) == 0)
            mine.push_back(walked);
        else if (errno != EEXIST)
            ok = false;
        // Links on the way were checked by the mapping that made the name.
        if (ok) dir.Reset(::openat(dir.fd, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ok = ok && dir.fd >= 0;
    }
    if (!ok) {
        const int why = errno;
        RemoveMade(mine);
        errno = why;
        return false;
    }
    if (made != nullptr) made->insert(made->end(), mine.begin(), mine.end());
    return true;
}

// The folders that could not be made, each told once a run: every setting
// and save the game writes there would repeat the line.
std::mutex g_unmadeLock;
std::set<std::string> g_unmadeFolders;

bool FirstTimeUnmade(const std::string& folder) {
    std::lock_guard<std::mutex> hold(g_unmadeLock);
    return g_unmadeFolders.insert(folder).second;
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos) cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

} // namespace

bool LoadSave_WriteSaveFile(const char* name, const void* data, size_t size) {
    std::string path;
    LoadSave_SavePath(path, name);
    if (path.empty()) return false;
    std::vector<std::string> made;
    const std::string folder = FolderOf(path);
    if (!folder.empty() && !CreateFolders(folder, &made)) {
        const int why = errno;
        if (FirstTimeUnmade(folder))
            g_ReleaseConsole->Output("The save folder '%s' cannot be made (%s): '%s' and whatever else the game "
                                     "saves are not kept this run.\n",
                                     folder.c_str(), Refusal(why, true).c_str(), name);
        return false;
    }
    if (LoadSave_WriteFileUTF8(path.c_str(), data, size)) return true;
    RemoveMade(made);
    return false;
}

bool LoadSave_DeleteSaveFile(const char* name) {
    std::string path;
    LoadSave_SavePath(path, name);
    return !path.empty() && !IsDirectory(path.c_str()) && ::unlink(path.c_str()) == 0;
}

void File_CreateDirectoryForPath(const char* path) {
    if (path == nullptr) return;
    const std::string folder = FolderOf(path);
    if (!folder.empty()) File_CreateDirectoryTree(folder.c_str());
}

bool File_CreateDirectoryTree(const char* folder) {
    if (folder == nullptr || *folder == '\0') return false;
    return CreateFolders(folder, nullptr);
}

// --- the memory-buffered file handle ----------------------------------------------------------------

LoadSaveFile* LoadSave_fopen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    const bool append = std::strchr(mode, 'a') != nullptr;
    const bool writing = append || std::strchr(mode, 'w') != nullptr || std::strchr(mode, '+') != nullptr;
    const bool reading = append || std::strchr(mode, 'r') != nullptr;
    const bool text = std::strchr(mode, 't') != nullptr;
    LoadSaveFile* file = nullptr;
    std::string bytes;
    if (reading && (LoadSave_ReadBundleFile(path, bytes) || LoadSave_ReadSaveFile(path, bytes))) {
        file = new LoadSaveFile;
        file->data.swap(bytes);
        if (text && file->data.size() >= 3 && file->data.compare(0, 3, "\xEF\xBB\xBF") == 0) file->position = 3;
    }
    if (writing) {
        if (file == nullptr) {
            file = new LoadSaveFile;
        } else if (append) {
            file->position = static_cast<int64_t>(file->data.size());
        }
        file->path = path;
        file->writeBack = true;
    }
    if (file != nullptr) file->textMode = text;
    return file;
}

LoadSaveFile* LoadSave_fopenMemory(const char* bytes, size_t size) {
    LoadSaveFile* file = new LoadSaveFile;
    if (bytes != nullptr) file->data.assign(bytes, size);
    return file;
}

bool LoadSave_fclose(LoadSaveFile* file) {
    if (file == nullptr) return false;
    bool ok = true;
    if (file->writeBack) ok = LoadSave_WriteSaveFile(file->path.c_str(), file->data.data(), file->data.size());
    delete file;
    return ok;
}

int LoadSave_fgetc(LoadSaveFile* file) {
    if (file == nullptr) return -1;
    if (file->position < static_cast<int64_t>(file->data.size()))
        return static_cast<unsigned char>(file->data[static_cast<size_t>(file->position++)]);
    ++file->position;
    return -1;
}

size_t LoadSave_fputs(LoadSaveFile* file, const char* text) {
    if (file == nullptr || text == nullptr || *text == '\0') return 0;
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n' && (p == text || p[-1] != '\r')) out += '\r';
        out += *p;
    }
    return WriteAt(file, out.data(), out.size());
}

size_t LoadSave_fread(void* dst, size_t size, size_t count, LoadSaveFile* file) {
    if (file == nullptr || dst == nullptr) return 0;
    const int64_t have = static_cast<int64_t>(file->data.size()) - file->position;
    if (have <= 0) return 0;
    size_t n = size * count;
    if (static_cast<int64_t>(n) > have) n = static_cast<size_t>(have);
    std::memcpy(dst, &file->data[static_cast<size_t>(file->position)], n);
    file->position += static_cast<int64_t>(n);
    return n;
}

size_t LoadSave_fwrite(const void* src, size_t size, size_t count, LoadSaveFile* file) {
    if (file == nullptr || src == nullptr) return 0;
    return WriteAt(file, src, size * count);
}

int64_t LoadSave_fseek(LoadSaveFile* file, int64_t offset, int origin) {
    if (file == nullptr) return 0;
    const int64_t size = static_cast<int64_t>(file->data.size());
    switch (origin) {
    case 0: file->position = offset < 0 ? 0 : offset; break;
    case 1: file->position = file->position + offset < 0 ? 0 : file->position + offset; break;
    case 2: {
        int64_t p = size - offset;
        file->position = p < 0 ? 0 : (p > size ? size : p);
        break;
    }
    default: break;
    }
    return file->position;
}

int64_t LoadSave_ftell(const LoadSaveFile* file) {
    return file != nullptr ? file->position : 0;
}

bool LoadSave_feof(const LoadSaveFile* file) {
    return file == nullptr || file->position >= static_cast<int64_t>(file->data.size());
}

bool LoadSave_AtEndOfLine(const LoadSaveFile* file) {
    if (LoadSave_feof(file)) return true;
    const char c = file->data[static_cast<size_t>(file->position)];
    return c == '\r' || c == '\n';
}

int LoadSave_ReadReal(LoadSaveFile* file, double& out) {
    out = 0.0;
    if (file == nullptr) return 0;
    const int64_t size = static_cast<int64_t>(file->data.size());
    while (file->position < size) {
        const char c = file->data[static_cast<size_t>(file->position)];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') break;
        ++file->position;
    }
    if (file->position >= size) return 0;
    // A copy with a terminator, so the conversion stops at the contents'
    // end: the run of bytes a number can be written with ("nan(...)" and hex
    // included), however long.
    size_t take = 0;
    for (size_t at = static_cast<size_t>(file->position); at < file->data.size(); ++at, ++take) {
        const unsigned char c = static_cast<unsigned char>(file->data[at]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.' && c != '_' && c != '(' && c != ')') break;
    }
    const std::string text = file->data.substr(static_cast<size_t>(file->position), take);
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, c);
    const int consumed = static_cast<int>(end - text.c_str());
    if (consumed <= 0) return 0;
    out = value;
    file->position += consumed;
    return consumed;
}

bool LoadSave_IsPlainRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (end == start) return false; // an empty component: "a//b" or a trailing separator
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool LoadSave_HasParentPart(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}
