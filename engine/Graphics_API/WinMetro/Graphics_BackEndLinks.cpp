// The least each neighbouring area must do for the device's life cycle to
// hold, until that area takes its entry points over: the console and message
// box go to standard output and standard error; shaders and surfaces have
// nothing to make yet.
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"

#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintToStdout(const char* text) {
    std::fputs(text, stdout);
    // Flushed on each call, so text is already out if the process ends before stdio would empty
    // its buffer.
    std::fflush(stdout);
}
void MessageToStderr(const char* text) {
    // The newline is added here because message texts come without one, while console texts passed
    // to PrintToStdout carry their own.
    std::fprintf(stderr, "%s\n", text);
}

GraphicsTextSink g_print = PrintToStdout;
GraphicsTextSink g_debugPrint = PrintToStdout;
GraphicsTextSink g_messageBox = MessageToStderr;
int g_frameRate = 60;
int g_vblanks = 1;
bool g_windowActive = true;
int g_maxTextureSize = 2048;

std::string FormatLine(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string FormatLine(const char* format, va_list args) {
    va_list copy;
    // A va_list can be walked once. The measuring pass uses up the copy, which leaves args intact
    // for the writing pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A format error (negative n) gives an empty string. For "%d" with 42, n is 2: the string gets
    // two characters, and the writing pass is given 3 so that its terminator lands on the string's
    // own.
    std::string text(n > 0 ? static_cast<size_t>(n) : 0u, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace

void Graphics_Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatLine(format, args);
    va_end(args);
    g_print(text.c_str());
}

void Graphics_DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatLine(format, args);
    va_end(args);
    g_debugPrint(text.c_str());
}

void Graphics_MessageBox(const char* text) {
    g_messageBox(text);
}

void Graphics_SetOutput(GraphicsTextSink print, GraphicsTextSink messageBox, GraphicsTextSink debugPrint) {
    g_print = print ? print : PrintToStdout;
    // Runs after g_print is settled, so a null debug sink follows the new console sink, or stdout
    // if that was null too.
    g_debugPrint = debugPrint ? debugPrint : g_print;
    g_messageBox = messageBox ? messageBox : MessageToStderr;
}

// Plain storage without a range check. A vblank count of 0 has a meaning: GR_D3D_Present can then
// present with interval 0.
void Graphics_SetFramePacing(int framesPerSecond, int vblanksPerFrame) {
    g_frameRate = framesPerSecond;
    g_vblanks = vblanksPerFrame;
}
int Graphics_GetFrameRate() {
    return g_frameRate;
}
int Graphics_GetVBlanksPerFrame() {
    return g_vblanks;
}
void Graphics_SetWindowActive(bool active) {
    g_windowActive = active;
}
bool Graphics_WindowActive() {
    return g_windowActive;
}

void Texture_SetMaxSizeForFeatureLevel(GfxFeatureLevel level) {
    switch (level) {
    case GfxFeatureLevel::Level_9_3:
        g_maxTextureSize = 4096;
        break;
    case GfxFeatureLevel::Level_10_0:
    case GfxFeatureLevel::Level_10_1:
        g_maxTextureSize = 8192;
        break;
    case GfxFeatureLevel::Level_11_0:
    case GfxFeatureLevel::Level_11_1:
        g_maxTextureSize = 16384;
        break;
    default:
        // Level_9_1 and Level_9_2 land here, on the same limit that holds before a device exists.
        g_maxTextureSize = 2048;
    }
}
int Texture_GetMaxSize() {
    return g_maxTextureSize;
}

