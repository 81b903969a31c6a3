// The host's desktop over SDL2's video subsystem, or the null display when
// video is not initialised. Nothing here changes the desktop's mode; while
// the game has changed it (GfxDisplayMode.h), the first display's size,
// rate and depth are the X server's, which SDL does not read again.
#include "platform/Graphics/GfxDisplay.h"

#include <SDL.h>

#include "platform/Graphics/GfxDisplayMode.h"

namespace {
GfxNullDisplay g_null;

// The changed mode of display 0, when there is one.
bool ChangedMode(int index, GfxDisplayMode& mode) {
    return index == 0 && GfxDisplayMode_Changed() && GfxDisplayMode_Current(&mode);
}
} // namespace

void GfxDisplay_SetNullDisplay(const GfxNullDisplay& display) {
    g_null = display;
}

bool GfxDisplay_HasVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

int GfxDisplay_Count() {
    if (!GfxDisplay_HasVideo()) return g_null.isOutput ? 1 : 0;
    int n = SDL_GetNumVideoDisplays();
    return n > 0 ? n : 0;
}

bool GfxDisplay_GetOutput(int index, GfxOutputDesc* out) {
    if (index < 0 || index >= GfxDisplay_Count()) return false;
    if (!GfxDisplay_HasVideo()) {
        out->name = "null";
        out->desktop = GfxRect{0, 0, static_cast<int32_t>(g_null.width), static_cast<int32_t>(g_null.height)};
        out->displayIndex = 0;
        out->refreshRate = static_cast<float>(g_null.refreshRate);
        return true;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index, &bounds) != 0) return false;
    const char* name = SDL_GetDisplayName(index);
    out->name = name ? name : "";
    out->desktop = GfxRect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    out->displayIndex = index;
    SDL_DisplayMode mode;
    out->refreshRate =
        SDL_GetDesktopDisplayMode(index, &mode) == 0 ? static_cast<float>(mode.refresh_rate) : 0.0f;
    if (GfxDisplayMode changed; ChangedMode(index, changed)) {
        out->desktop.right = bounds.x + changed.width;
        out->desktop.bottom = bounds.y + changed.height;
        out->refreshRate = static_cast<float>(changed.refreshRate);
    }
    return true;
}

int GfxDisplay_GetBitsPerPixel() {
    if (!GfxDisplay_HasVideo()) return g_null.bitsPerPixel;
    if (GfxDisplayMode changed; ChangedMode(0, changed)) return changed.bitsPerPixel;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return -1;
    // Desktops report 24 bits of colour in a 32-bit pixel.
    int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return bits == 24 ? 32 : bits;
}

int GfxDisplay_GetFrequency(int index) {
    if (!GfxDisplay_HasVideo()) return g_null.refreshRate > 0 ? g_null.refreshRate : -1;
    if (GfxDisplayMode changed; ChangedMode(index < 0 ? 0 : index, changed)) return changed.refreshRate;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return -1;
    return mode.refresh_rate;
}

void GfxDisplay_GetScreenSize(uint32_t* width, uint32_t* height) {
    if (GfxDisplayMode changed; GfxDisplay_HasVideo() && ChangedMode(0, changed)) {
        *width = static_cast<uint32_t>(changed.width);
        *height = static_cast<uint32_t>(changed.height);
        return;
    }
    SDL_DisplayMode mode;
    if (GfxDisplay_HasVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = static_cast<uint32_t>(mode.w);
        *height = static_cast<uint32_t>(mode.h);
        return;
    }
    *width = g_null.width;
    *height = g_null.height;
}

float GfxDisplay_GetCompositorRate() {
    // The compositor draws at the primary display's rate.
    if (!GfxDisplay_HasVideo()) return g_null.compositorRate;
    int f = GfxDisplay_GetFrequency(0);
    return f > 0 ? static_cast<float>(f) : 0.0f;
}

void GfxDisplay_GetMouse(int* x, int* y) {
    *x = *y = 0;
    if (GfxDisplay_HasVideo()) SDL_GetGlobalMouseState(x, y);
}

void GfxDisplay_SetMouse(int x, int y) {
    if (GfxDisplay_HasVideo()) SDL_WarpMouseGlobal(x, y);
}
