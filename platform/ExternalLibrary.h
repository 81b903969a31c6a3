// Our stand-in for loading a library and finding an exported function in it
// at run time (what the runner does with DLLs named by extension packages).
// Backed by dlopen/dlsym.
//
// What must stay true: a library name that could leave its folder (a
// separator in the file name, or the name "..") is never opened; failures
// answer null and leave a text that says why.
#pragma once

#include <string>

struct HostLibrary;

// Opens `folder` + `fileName` with `folder` the current folder while it
// loads (an empty folder: the system's loader looks the bare name up, from
// the current folder as it is); null when the name is refused, the file is
// a Windows library or does not load (`why` says which).
HostLibrary* HostLibrary_Open(const std::string& folder, const std::string& fileName, std::string& why);
void* HostLibrary_Symbol(HostLibrary* library, const char* name);
void HostLibrary_Close(HostLibrary* library);
