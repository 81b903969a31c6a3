// The screen save built-ins (see Graphics_ScreenSave.h).
#include "engine/Graphics/Graphics_ScreenSave.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Support/LoadSave.h"

namespace {

// The client area's size; a head-less run has no window, and its display
// size stands in.
void ScreenSaveClientSize(int32_t* width, int32_t* height) {
    *width = Window_GetClientWidth();
    *height = Window_GetClientHeight();
    if (*width > 0 && *height > 0) return;
    *width = Display_GetWindowWidth();
    *height = Display_GetWindowHeight();
}

// Reads the rectangle of the back buffer (batched drawing first) and writes
// it as an opaque PNG. The rectangle is cut to the back buffer, so a client
// area larger than the picture never saves invented pixels.
void ScreenSaveWrite(const char* name, int32_t x, int32_t y, int32_t width, int32_t height) {
    std::string relative = name != nullptr ? name : "";
    if (!LoadSave_IsPlainRelativeName(relative)) {
        Error_Report(("Refusing to save screen outside the save area: " + relative).c_str(), false);
        return;
    }
    GRTexture* back = Texture_BackBufferObject();
    if (back == nullptr || x < 0 || y < 0) return;
    width = std::min(width, back->width - x);
    height = std::min(height, back->height - y);
    if (width < 1 || height < 1) return;
    std::vector<uint8_t> pixels = GR_D3D_ReadTexturePixels(back, x, y, width, height);
    if (pixels.empty()) return;
    Pixels_SetOpaque(pixels.data(), width, height);
    write_png_file(relative.c_str(), pixels.data(), width, height);
}

KK_BUILTIN(F_ScreenSave) {
    BuiltinArgs<1> a(argc, args);
    const TextArg name(a, 0);
    int32_t left, top, right, bottom;
    Window_GetDisplayRect(&left, &top, &right, &bottom);
    ScreenSaveWrite(name, left, top, right - left, bottom - top);
}

KK_BUILTIN(F_ScreenSavePart) {
    BuiltinArgs<5> a(argc, args);
    const TextArg name(a, 0);
    int32_t x = Arg_GetInt32(a, 1), y = Arg_GetInt32(a, 2), w = Arg_GetInt32(a, 3), h = Arg_GetInt32(a, 4);
    int32_t clientW, clientH;
    ScreenSaveClientSize(&clientW, &clientH);
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    w = std::min(w, clientW - x);
    h = std::min(h, clientH - y);
    if (w > 0 && h > 0) ScreenSaveWrite(name, x, y, w, h);
}

const GraphicsBuiltin kScreenSaveBuiltins[] = {
    {"screen_save", F_ScreenSave, 1},
    {"screen_save_part", F_ScreenSavePart, 5},
};

} // namespace

GraphicsBuiltinList Graphics_ScreenSaveBuiltins() {
    return kScreenSaveBuiltins;
}
