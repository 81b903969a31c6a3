// Saving the back buffer as a PNG image (the snapshot run-command's core).
//
// What must stay true: the image goes into the save area under a relative
// name that never climbs out with ".." nor through a link (the file layer
// maps it); it is written through the layer's one writer, to a temporary
// file made new in its folder and renamed into place only when complete, so
// a failed write leaves neither a half-written image nor a stray temporary
// file; a failed read of the back buffer writes nothing. The image is the
// back buffer from its origin over the window's client size, whatever
// rectangle the views or the GUI last drew into.
#include <string>

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/RunnerProcess.h"

bool Screen_WritePng(const std::string& target, const GRScreenGrab& grab) {
    if (grab.width < 1 || grab.height < 1 ||
        grab.pixels.size() != static_cast<size_t>(grab.width) * static_cast<size_t>(grab.height))
        return false;
    // The grab's pixels keep red in the low byte, which in memory is the
    // byte order the encoder takes: rows go out as they are.
    return PNG_WriteFile(target, reinterpret_cast<const uint8_t*>(grab.pixels.data()), grab.width, grab.height);
}

bool Screen_SaveToFile(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        Error_Report("Trying to save screen to empty image file name.", false);
        return false;
    }
    std::string relative = name;
    if (!LoadSave_IsPlainRelativeName(relative)) {
        Error_Report(("Refusing to save screen outside the save area: " + relative).c_str(), false);
        return false;
    }
    for (char& c : relative)
        if (c == '\\') c = '/';
    std::string path;
    LoadSave_SavePath(path, relative.c_str());
    if (path.empty()) return false;
    GRScreenGrab grab;
    Window_GetClientSize(&grab.width, &grab.height);
    if (grab.width < 1 || grab.height < 1) return false;
    int screenWidth = 0, screenHeight = 0;
    GR_GetScreenSize(&screenWidth, &screenHeight);
    grab.pixels = Texture_ReadScreenPixels(screenWidth, screenHeight, 0, 0, grab.width, grab.height);
    if (grab.pixels.empty()) return false;
    return Screen_WritePng(path, grab);
}
