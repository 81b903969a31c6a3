// Platform services of the runner shell: temporary folder, the message box
// and file existence.
#include "engine/Support/Support_Runner.h"

#include "engine/Base/Console.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Tavi_Achievements.h"
#include "engine/Run/Run_Score.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {
std::string g_TempFolder;
bool g_Headless = false;
std::string g_Caption;
} // namespace

void TempFolder_Init() {
    const char* t = std::getenv("temp");
    if (!t || !*t) t = std::getenv("tmp");
    if (!t || !*t) t = std::getenv("TMPDIR");
    g_TempFolder = (t && *t) ? t : "/tmp";
    if (g_TempFolder.back() != '/') g_TempFolder.push_back('/');
}

const std::string& TempFolder_Get() {
    return g_TempFolder;
}

// The table starts with ten empty places; it is read from its file when
// the built-ins are registered and written back at the end when changed.
void HighScore_Init() {
    Highscore_Reset();
}
void HighScore_CreateForm() {}
void HighScore_End() {
    Highscore_Save();
}
void FileBuiltins_End() {
    File_CloseAll();
}
// The achievement cache is written back at the end of every run.
void PlatformServices_End() {
    Achievements_Shutdown();
}

void Support_SetHeadless(bool headless) {
    g_Headless = headless;
    HostDialog_SetHeadless(headless);
}
void Support_SetCaption(const char* caption) {
    g_Caption = caption ? caption : "";
}

const char* Support_GetCaption() {
    return g_Caption.c_str();
}

void Support_MessageBox(const char* text) {
    HostWindow_MessageBox(g_Caption.c_str(), text, g_Headless);
}

bool Support_ShowMessageBox(const char* caption, const char* text) {
    return !g_Headless && HostWindow_ShowMessageBox(caption, text);
}

bool File_Exists(const char* path) {
    if (!path || !*path) return false;
    // A plain file only: a folder, a device or a pipe is not one (opening a
    // pipe would wait for a writer).
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
