// The debug overlay's picture (see DebugOverlay_Render.h).
#include "engine/Debug/DebugOverlay_Render.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_EmbeddedImages.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_TextDefaultFont.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Object_Class.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

// ARGB (as the bars keep it) to the batch's colour word (red first).
uint32_t OverlayColour(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

void OverlayRect(float x, float y, float w, float h, uint32_t argb) {
    const uint32_t c = OverlayColour(argb);
    const float tl[2] = {x, y}, tr[2] = {x + w, y}, br[2] = {x + w, y + h}, bl[2] = {x, y + h};
    Texture_WriteQuad(Texture_White(), tl, tr, br, bl, 0.0f, 0.0f, 1.0f, 1.0f, c, c, c, c);
}

// The overlay's own font: image 15 of the built-in image table and the
// glyph table of its face (4 bytes a code: left, top, width, height).
GRTexture* g_overlayFont = nullptr;
uint8_t g_overlayGlyphs[256][4] = {};
int g_overlayLineHeight = 0;

// The glyphs of `text` in one colour word of the batch (red first).
void OverlayGlyphs(float x, float y, uint32_t c, const char* text) {
    if (g_overlayFont == nullptr) return;
    for (const DebugOverlayQuad& q : DebugOverlay_Layout(x, text, nullptr)) {
        const uint8_t* g = g_overlayGlyphs[q.code];
        const float tl[2] = {q.x, y}, tr[2] = {q.x + g[2], y}, br[2] = {q.x + g[2], y + g[3]}, bl[2] = {q.x, y + g[3]};
        Texture_WriteQuad(g_overlayFont, tl, tr, br, bl, g[0] / 256.0f, g[1] / 128.0f, (g[0] + g[2]) / 256.0f,
                          (g[1] + g[3]) / 128.0f, c, c, c, c);
    }
}

void OverlayText(float x, float y, int32_t colour, const char* text) {
    // The script colour (red in the low byte) is already the batch's order.
    OverlayGlyphs(x, y, 0xFF000000u | (static_cast<uint32_t>(colour) & 0xFFFFFFu), text);
}

float OverlayTextWidth(const char* text) {
    float end = 0.0f;
    DebugOverlay_Layout(0.0f, text, &end);
    return end;
}


void OverlayPrintCentred(float y, float width, const char* text) {
    const float w = OverlayTextWidth(text);
    OverlayText((width - w) / 2.0f, y, 0xFFFFFF, text);
}

struct OverlayClickStep {
    int column, row, tolerance;
};
// Corners then the middle: hard to hit by chance, easy to do on purpose.
constexpr OverlayClickStep kOverlayMenuSequence[8] = {{0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1},
                                                      {4, 4, 1}, {0, 0, 1}, {9, 9, 1}, {4, 4, 1}};
constexpr OverlayClickStep kOverlayShowSequence[7] = {{0, 0, 1}, {9, 0, 1}, {0, 0, 1}, {9, 0, 1},
                                                      {0, 9, 1}, {9, 9, 1}, {4, 4, 1}};
int g_overlayMenuAt = 0;
int g_overlayShowAt = 0;

bool OverlayInside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Advances a sequence by one release at grid cell (c, r); true when it
// completes (and starts over).
template <int N> bool OverlayStep(const OverlayClickStep (&steps)[N], int* at, int c, int r) {
    auto hits = [&](const OverlayClickStep& s) {
        return (c > s.column ? c - s.column : s.column - c) <= s.tolerance &&
               (r > s.row ? r - s.row : s.row - r) <= s.tolerance;
    };
    if (hits(steps[*at])) {
        if (++*at == N) {
            *at = 0;
            return true;
        }
        return false;
    }
    // A miss starts over, counting this release as a first step if it fits.
    *at = hits(steps[0]) ? 1 : 0;
    return false;
}

} // namespace

void DebugOverlay_Init() {
    for (int code = 0; code < 256; ++code)
        Text_DefaultFontGlyph(code, g_overlayGlyphs[code]);
    if (g_overlayFont == nullptr) g_overlayFont = Texture_CreateFromEmbeddedImage(kEmbeddedFontSheet);
    g_overlayLineHeight = g_overlayGlyphs[static_cast<unsigned char>('@')][3] + 2;
}

int DebugOverlay_LineHeight() {
    return g_overlayLineHeight;
}

std::vector<DebugOverlayQuad> DebugOverlay_Layout(float x, const char* text, float* endX) {
    std::vector<DebugOverlayQuad> quads;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        const auto code = static_cast<unsigned char>(*p);
        if (code == '\t') {
            x = (static_cast<float>(static_cast<int>(x) / 64) + 1.0f) * 64.0f;
            continue;
        }
        if (code != ' ' && code <= 136) quads.push_back({x, code});
        x += g_overlayGlyphs[code][2];
    }
    if (endX != nullptr) *endX = x;
    return quads;
}

void DebugOverlay_ResetClicks() {
    g_overlayMenuAt = g_overlayShowAt = 0;
}

void DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Four copies in the outline colour a pixel off each diagonal, then the text.
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : offsets)
        OverlayGlyphs(x + o[0], y + o[1], OverlayColour(outline), text);
    OverlayGlyphs(x, y, OverlayColour(colour), text);
}

void DebugOverlay_DrawRect(float x, float y, float width, float height, uint32_t colour) {
    OverlayRect(x, y, width, height, colour);
}

int DebugOverlay_TextWidth(const char* text) {
    return static_cast<int>(OverlayTextWidth(text));
}

void DebugOverlay_Click(uint32_t* flags, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // A release on "CLOSE" hides the menu too, so it goes on to count as a
    // step of the hidden sequences below.
    if ((*flags & 1u) != 0 && OverlayInside(x, y, w - 80, 81, w - 16, 95)) *flags &= ~(1u | 8u);
    if ((*flags & 8u) != 0) {
        if (OverlayInside(x, y, 11, 11, 73, 25)) *flags ^= 2u;
        if (OverlayInside(x, y, 10, 30, 74, 46)) *flags ^= 16u;
        return;
    }
    const int column = x * 10 / w, row = y * 10 / h;
    if (OverlayStep(kOverlayMenuSequence, &g_overlayMenuAt, column, row)) *flags |= 1u | 8u;
    if ((*flags & 1u) == 0 && OverlayStep(kOverlayShowSequence, &g_overlayShowAt, column, row)) *flags |= 1u;
}

namespace {

// Drawing in window pixels (y down from the top) over the finished frame:
// the render states, matrices, viewport and draw depth are put back as
// they were when it ends.
class WindowPixels {
public:
    WindowPixels(int w, int h) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        VertexBuilder_Flush();
        StateManager::PushState();
        Matrix_Get(MATRIX_VIEW, m_view);
        Matrix_Get(MATRIX_PROJECTION, m_projection);
        Matrix_Get(MATRIX_WORLD, m_world);
        GR_GetViewportStored(&m_vx, &m_vy, &m_vw, &m_vh);
        m_depth = GR_GetDrawDepth();
        GR_D3D_SetViewportStored(0, 0, w, h);
        Matrix view, projection, world;
        Matrix_SetIdentity(view);
        Matrix_SetIdentity(world);
        view.m[12] = -fw / 2.0f, view.m[13] = -fh / 2.0f, view.m[14] = 16000.0f;
        Matrix_BuildOrtho(projection, fw, -fh, 1.0f, 32000.0f);
        Matrix_SetViewProjWorld(&world, &view, &projection);
        for (int s : {8, 1, 21, 13})
            StateManager::SetRenderState(s, 0);
        StateManager::SetRenderState(12, 1);
        GR_SetDrawDepth(0.0f);
    }
    ~WindowPixels() {
        VertexBuilder_Flush();
        GR_SetDrawDepth(m_depth);
        Matrix_SetViewProjWorld(&m_world, &m_view, &m_projection);
        GR_D3D_SetViewportStored(m_vx, m_vy, m_vw, m_vh);
        StateManager::PopState();
    }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

private:
    Matrix m_view, m_projection, m_world;
    int m_vx = 0, m_vy = 0, m_vw = 0, m_vh = 0;
    float m_depth = 0.0f;
};

} // namespace

// The points as they are, opaque white at depth 0.5, untextured: neither
// the shapes' pixel-centre offset nor the draw alpha applies.
void DebugOverlay_DrawWindowTriangles(const std::vector<float>& xy) {
    if (xy.size() < 6 || !GR_FrameOpen()) return;
    int w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    WindowPixels pixels(w, h);
    struct WindowVertex {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    static_assert(sizeof(WindowVertex) == 24, "the untextured triangle vertex is 24 bytes");
    const int n = static_cast<int>(xy.size() / 6) * 3;
    auto* out = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, nullptr, 24, n));
    if (out == nullptr) return;
    for (int i = 0; i < n; ++i) {
        const WindowVertex vertex{0.0f, 0.0f, 0xFFFFFFFFu, xy[2 * i], xy[2 * i + 1], 0.5f};
        std::memcpy(out + static_cast<size_t>(i) * sizeof vertex, &vertex, sizeof vertex);
    }
}

void DebugOverlay_InWindowPixels(void (*draw)()) {
    if (draw == nullptr || !GR_FrameOpen()) return;
    int w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    WindowPixels pixels(w, h);
    draw();
}

void DebugOverlay_Render(uint32_t flags, float lastFpsReal) {
    if ((flags & 3u) == 0 || !GR_FrameOpen()) return;
    int w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    const float fw = static_cast<float>(w);
    WindowPixels pixels(w, h);

    if ((flags & 2u) != 0) {
        // While the debugger holds the game paused the frames' timings say
        // nothing: the bars and their scale wait for it to go on.
        if (!Debug_Link().paused) {
            const int count = DebugOverlay_BarCount();
            const int64_t frameStart = count > 0 ? DebugOverlay_Bar(0).start : 0;
            for (int i = 0; i < count; ++i) {
                const DebugOverlayBar& bar = DebugOverlay_Bar(i);
                const float x0 = static_cast<float>(bar.start - frameStart) / kDebugOverlayBarScale * fw;
                const float x1 = static_cast<float>(bar.end - frameStart) / kDebugOverlayBarScale * fw;
                OverlayRect(x0, 10.0f, x1 - x0, 10.0f, bar.colour);
            }
            for (int i = 0; i <= 4; ++i)
                OverlayRect(static_cast<float>(i) * fw / 4.0f, 8.0f, 1.0f, 12.0f, 0xFFFFFFFFu);
        }
        DebugOverlay_PrintOutlined(0.0f, 0.0f, 0xFF000000u, 0xFFFFFFFFu, "%dfps\t\t(%d)(%d)", static_cast<int>(lastFpsReal), Texture_BindCount(),
                             static_cast<int>(VertexBuilder_Stats().drawCalls));
    }
    if ((flags & 1u) != 0) {
        OverlayRect(0.0f, 0.0f, fw, 100.0f, 0xC0000000u);
        char banner[128];
        std::snprintf(banner, sizeof banner, "Tavi Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908",
                      Object_SpriteMarker() != 0 ? '*' : ' ');
        OverlayPrintCentred(40.0f, fw, banner);
        if (g_GameHeader.headerRead) {
            char game[512];
            // The game's version is that of its option constants
            // "VersionMajor" and "VersionMinor".
            std::snprintf(game, sizeof game, "Game : %s v%d.%d", g_GameHeader.displayName.c_str(),
                          g_Options.versionMajor, g_Options.versionMinor);
            OverlayPrintCentred(54.0f, fw, game);
        }
        OverlayText(fw - 80.0f, 80.0f, 0xFFFFFF, "CLOSE");
        if ((flags & 8u) != 0) {
            OverlayText(10.0f, 10.0f, 0xFFFFFF, (flags & 2u) != 0 ? "FPS : ON" : "FPS : OFF");
            OverlayText(10.0f, 30.0f, 0xFFFFFF, (flags & 16u) != 0 ? "AUDIO : ON" : "AUDIO : OFF");
        }
    }
}
