#include "engine/Runner/Splash.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Graphics/Graphics_EmbeddedImages.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

constexpr uint32_t kInfoBuiltinSplash = 1u << 16;
// Set once the process has drawn a splash frame.
bool g_splashDrawn = false;

// The game folder with '/' separators ("splash.png" lies beside the data file).
std::string SplashPath() {
    const std::string& game = g_Runner.gameFilePath;
    size_t slash = game.find_last_of('/');
    if (slash == std::string::npos) slash = game.find_last_of('\\');
    return (slash == std::string::npos ? std::string() : game.substr(0, slash + 1)) + "splash.png";
}

// The whole file, or false when it cannot be read (a missing file among
// them: the game simply has no splash).
bool ReadSplashFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !out.empty();
}

} // namespace

void Splash_DrawFrame(GRTexture* texture, int windowWidth, int windowHeight) {
    if (texture == nullptr || windowWidth <= 0 || windowHeight <= 0 || texture->width <= 0 || texture->height <= 0)
        return;
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float windowAspect = w / h;
    const float imageAspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
    float left = 0.0f, top = 0.0f, right = w, bottom = h;
    if (windowAspect > imageAspect) {
        const float margin = (1.0f - imageAspect / windowAspect) / 2.0f * w;
        left = margin, right = w - margin;
    } else if (windowAspect < imageAspect) {
        const float margin = (1.0f - windowAspect / imageAspect) / 2.0f * h;
        top = margin, bottom = h - margin;
    }
    // Window pixels, y down from the top, depth range 1 to 32,000.
    Matrix view, projection, world;
    Matrix_SetIdentity(view);
    Matrix_SetIdentity(world);
    view.m[12] = -w / 2.0f, view.m[13] = -h / 2.0f, view.m[14] = 16000.0f;
    Matrix_BuildOrtho(projection, w, -h, 1.0f, 32000.0f);
    Matrix_SetViewProjWorld(&world, &view, &projection);
    const float tl[2] = {left, top}, tr[2] = {right, top}, br[2] = {right, bottom}, bl[2] = {left, bottom};
    Texture_WriteQuad(texture, tl, tr, br, bl, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                      0xFFFFFFFFu);
    VertexBuilder_Flush();
}

void Runner_ShowSplash() {
    if (g_CommandLine.headless) return;
    std::vector<uint8_t> file;
    GRTexture* texture = nullptr;
    if ((g_GameHeader.infoFlags & kInfoBuiltinSplash) != 0) {
        texture = Texture_CreateFromEmbeddedImage(kEmbeddedSplashWide);
    } else {
        const std::string path = SplashPath();
        if (ReadSplashFile(path, file)) texture = Texture_CreateFromImage(file.data(), file.size(), nullptr, true);
        if (texture != nullptr) {
            texture->sourceName = "the splash picture";
            texture->sourceFile = path;
        }
    }
    if (texture == nullptr) return;
    const bool savedFilter = GPU_GetTexFilter();
    GPU_SetTexFilter(true);
    for (int i = 0; i < 5; ++i) {
        if (g_splashDrawn) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!GR_StartFrame()) break;
        GR_D3D_Clear(0xFF000000u, 1.0f, 7);
        int w = 0, h = 0;
        GR_GetScreenSize(&w, &h);
        Splash_DrawFrame(texture, w, h);
        GR_EndFrame(true);
        Runner_PumpMessages();
        g_splashDrawn = true;
    }
    GPU_SetTexFilter(savedFilter);
    Texture_Destroy(texture);
}
