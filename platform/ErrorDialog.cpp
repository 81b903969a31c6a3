// The error dialog over SDL2's message box. The message box has no edit
// control, so the text is shown as its message; Copy and Clear are buttons
// that close the box and let the caller show it again.
//
// Must stay true: with no display, or head-less, nothing waits for a
// player: the text is written to stderr and the answer is Abort. The box
// never outlives the game (DialogForks.h).
#include "platform/ErrorDialog.h"

#include "platform/DialogForks.h"
#include "platform/WindowX11.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool g_headless = false;

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The message box lays out lines by LF; a CR would show as a stray glyph.
std::string WithoutCarriageReturns(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\r') out += *p;
    }
    return out;
}

int AbortOnStderr(const char* text) {
    std::fprintf(stderr, "%s\n", WithoutCarriageReturns(text).c_str());
    std::fflush(stderr);
    return DIALOG_ABORT;
}

} // namespace

void ErrorDialog_SetHeadless(bool headless) {
    g_headless = headless;
}

int ErrorDialog_Show(const char* text, bool ignorable) {
    if (!text) text = "";
    if (g_headless || !DisplayAvailable()) return AbortOnStderr(text);

    SDL_MessageBoxButtonData buttons[4];
    int count = 0;
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, DIALOG_ABORT, "Abort"};
    if (ignorable) buttons[count++] = {0, DIALOG_IGNORE, "Ignore"};
    buttons[count++] = {0, DIALOG_COPY, "Copy"};
    buttons[count++] = {0, DIALOG_CLEAR, "Clear"};

    const std::string message = WithoutCarriageReturns(text);
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = nullptr;
    data.title = "Code Error";
    data.message = message.c_str();
    data.numbuttons = count;
    data.buttons = buttons;

    int pressed = -1;
    int shown;
    {
        DialogForks forks;
        const CHostBoxFocus focus(data.title);
        shown = SDL_ShowMessageBox(&data, &pressed);
    }
    if (shown != 0) return AbortOnStderr(text);
    // Closing the box without a button counts as Abort, the safe answer.
    if (pressed < 0) return DIALOG_ABORT;
    return pressed;
}

void ErrorDialog_CopyToClipboard(const char* text) {
    if (!text || g_headless || !DisplayAvailable()) return;
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_SetClipboardText(text);
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
