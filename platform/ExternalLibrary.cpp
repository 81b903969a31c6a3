// dlopen-backed libraries for extension packages.
#include "platform/ExternalLibrary.h"

#include <dlfcn.h>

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
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
