// Test helper: a library preloaded into the program (LD_PRELOAD) that gives
// the disk's failures on demand, for the runs of the real program that show
// what a player sees when the disk lets the game down. Each is asked for by
// an environment variable; without them every call goes through unchanged.
//   KK_FAULT_FULL=<folder>        writes into files of the folder fail, the
//                                 disk full (ENOSPC)
//   KK_FAULT_NO_WRITE=<folder>    no file can be made in the folder (EACCES)
//   KK_FAULT_UNREADABLE=<path>    opening the file fails (EACCES), as a
//                                 file without read permission does for a
//                                 user who is not its owner
//   KK_FAULT_SLOW_FSYNC=<folder>:<seconds>
//                                 a flush of a file of the folder first
//                                 waits that long, as a slow disk does; the
//                                 wait begins with the line "slow flush" on
//                                 standard error
// A folder is matched by the path of the file's folder, exactly.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string PathOfDescriptor(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

bool InFolder(const std::string& path, const char* variable) {
    const std::string folder = Env(variable);
    return !folder.empty() && FolderOf(path) == folder;
}

bool Unreadable(const char* path) {
    const std::string wanted = Env("KK_FAULT_UNREADABLE");
    return path != nullptr && !wanted.empty() && wanted == path;
}

using OpenFn = int (*)(const char*, int, ...);

int OpenWith(OpenFn next, const char* path, int flags, va_list args) {
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
    if (Unreadable(path)) {
        errno = EACCES;
        return -1;
    }
    return next(path, flags, mode);
}

using FopenFn = FILE* (*)(const char*, const char*);

FILE* FopenWith(FopenFn next, const char* path, const char* mode) {
    if (Unreadable(path)) {
        errno = EACCES;
        return nullptr;
    }
    return next(path, mode);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    static const OpenFn next = Next<OpenFn>("open");
    const int fd = OpenWith(next, path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    static const OpenFn next = Next<OpenFn>("open64");
    const int fd = OpenWith(next, path, flags, args);
    va_end(args);
    return fd;
}

FILE* fopen(const char* path, const char* mode) {
    static const FopenFn next = Next<FopenFn>("fopen");
    return FopenWith(next, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static const FopenFn next = Next<FopenFn>("fopen64");
    return FopenWith(next, path, mode);
}

int mkostemp(char* pattern, int flags) {
    using MkostempFn = int (*)(char*, int);
    static const MkostempFn next = Next<MkostempFn>("mkostemp");
    if (InFolder(pattern, "KK_FAULT_NO_WRITE")) {
        errno = EACCES;
        return -1;
    }
    return next(pattern, flags);
}

ssize_t write(int fd, const void* data, size_t size) {
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const WriteFn next = Next<WriteFn>("write");
    if (fd > 2 && !Env("KK_FAULT_FULL").empty() && InFolder(PathOfDescriptor(fd), "KK_FAULT_FULL")) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, data, size);
}

int fsync(int fd) {
    using FsyncFn = int (*)(int);
    static const FsyncFn next = Next<FsyncFn>("fsync");
    const std::string slow = Env("KK_FAULT_SLOW_FSYNC");
    const size_t colon = slow.rfind(':');
    if (colon != std::string::npos) {
        const std::string folder = slow.substr(0, colon);
        const std::string path = PathOfDescriptor(fd);
        if (!path.empty() && FolderOf(path) == folder) {
            static const char kLine[] = "slow flush\n";
            using WriteFn = ssize_t (*)(int, const void*, size_t);
            static const WriteFn say = Next<WriteFn>("write");
            say(2, kLine, sizeof kLine - 1);
            sleep(static_cast<unsigned>(std::atoi(slow.c_str() + colon + 1)));
        }
    }
    return next(fd);
}

} // extern "C"
