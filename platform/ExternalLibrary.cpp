// dlopen-backed libraries for extension packages.
#include "platform/ExternalLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>

struct HostLibrary {
    void* handle;
};

HostLibrary* HostLibrary_Open(const std::string& folder, const std::string& fileName, std::string& why) {
    // Without a separator only ".." itself leads out of the folder; a name
    // such as "a..b.so" stays in it.
    if (fileName.empty() || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos || fileName == "..") {
        why = "refused: the name leaves the game folder";
        return nullptr;
    }
    const std::string path = folder + fileName;
    // A Windows library (its "MZ" header) cannot be loaded here, whatever
    // the loader would say of it.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char magic[2] = {};
        const bool windows = std::fread(magic, 1, 2, file) == 2 && magic[0] == 'M' && magic[1] == 'Z';
        std::fclose(file);
        if (windows) {
            why = "a Windows library, which this system cannot load";
            return nullptr;
        }
    }
    // The library loads with its own folder current, so that what its
    // start-up code opens by a relative name is found beside it; the folder
    // that was current is made current again afterwards. A folder that
    // cannot be entered leaves the current one as it is.
    std::string before;
    if (!folder.empty()) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr) before = cwd;
    }
    const std::string loaded = path[0] == '/' || before.empty() ? path : before + "/" + path;
    const bool entered = !before.empty() && chdir(folder.c_str()) == 0;
    void* handle = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (entered && chdir(before.c_str()) != 0) {
        // The folder that was current is gone; there is nothing to go back to.
    }
    if (handle == nullptr) {
        const char* error = dlerror();
        why = error ? error : "not found";
        return nullptr;
    }
    return new HostLibrary{handle};
}

void* HostLibrary_Symbol(HostLibrary* library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    return dlsym(library->handle, name);
}

void HostLibrary_Close(HostLibrary* library) {
    if (library == nullptr) return;
    dlclose(library->handle);
    delete library;
}
