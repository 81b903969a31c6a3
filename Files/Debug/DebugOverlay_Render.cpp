// The debug overlay's picture (see DebugOverlay_Render.h).
#include "Files/Debug/DebugOverlay_Render.h"

#include <cstdarg>
#include <cstdio>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "Files/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/Graphics_API/WinMetro/TexturesM.h"
#include "Files/Graphics_API/WinMetro/VertexBuilderM.h"
#include "Files/Runner/Caption.h"

namespace {

// ARGB (as the bars keep it) to the batch's colour word (red first).
uint32_t OverlayColour(uint32_t argb) {
    // Alpha and green stay where they are while red and blue change places: 0xC0102030 becomes
    // 0xC0302010.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

void OverlayRect(float x, float y, float w, float h, uint32_t argb) {
    const uint32_t c = OverlayColour(argb);
    const float tl[2] = {x, y}, tr[2] = {x + w, y}, br[2] = {x + w, y + h}, bl[2] = {x, y + h};
    Texture_WriteQuad(Texture_White(), tl, tr, br, bl, 0.0f, 0.0f, 1.0f, 1.0f, c, c, c, c);
}

void OverlayText(float x, float y, int32_t colour, const char* text) {
    Text_DrawColour(x, y, text, -1, -1, colour, colour, colour, colour, 1.0f);
}

// Four black copies a pixel off each diagonal, then the white text.
void OverlayPrintOutlined(float x, float y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The text is formatted once into a fixed buffer, where vsnprintf cuts anything longer than 2047
// characters. The black copies must be drawn first so that the white one lies on top.
void OverlayPrintOutlined(float x, float y, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& o : offsets)
        OverlayText(x + o[0], y + o[1], 0x000000, text);
    OverlayText(x, y, 0xFFFFFF, text);
}

// The width is measured with the font set at that moment, so the font has to be chosen before the
// call. A text 200 wide in an 800 pixel window starts at x = 300.
void OverlayPrintCentred(float y, float width, const char* text) {
    const float w = static_cast<float>(Text_Width(text, -1, -1));
    OverlayText((width - w) / 2.0f, y, 0xFFFFFF, text);
}

// One expected release, as a cell of a 10 by 10 grid over the window. A tolerance of 1 also
// accepts the neighbouring cells, diagonals included.
struct OverlayClickStep {
    int column, row, tolerance;
};
// Corners then the middle: hard to hit by chance, easy to do on purpose.
constexpr OverlayClickStep kOverlayMenuSequence[8] = {{0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1},
                                                      {4, 4, 1}, {0, 0, 1}, {9, 9, 1}, {4, 4, 1}};
constexpr OverlayClickStep kOverlayShowSequence[7] = {{0, 0, 1}, {9, 0, 1}, {0, 0, 1}, {9, 0, 1},
                                                      {0, 9, 1}, {9, 9, 1}, {4, 4, 1}};
// Index of the step each sequence waits for next. It stays below the sequence's length because
// OverlayStep sets it back to 0 on completion.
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

void DebugOverlay_ResetClicks() {
    g_overlayMenuAt = g_overlayShowAt = 0;
}

// Handles one release at window pixel (x, y). The close label comes first, then the open menu, and
// the hidden sequences only see what is left, so using the menu never advances them.
void DebugOverlay_Click(uint32_t* flags, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // The box follows the "CLOSE" label, which Render draws from (w - 80, 80). Closing clears the
    // banner and menu bits but keeps the bars (2) and audio (16) choices.
    if ((*flags & 1u) != 0 && OverlayInside(x, y, w - 80, 81, w - 16, 95)) {
        *flags &= ~(1u | 8u);
        return;
    }
    if ((*flags & 8u) != 0) {
        // These boxes match the "FPS" and "AUDIO" labels that Render places at (10, 10) and (10,
        // 30); move both together.
        if (OverlayInside(x, y, 11, 11, 73, 25)) *flags ^= 2u;
        if (OverlayInside(x, y, 10, 30, 74, 46)) *flags ^= 16u;
        return;
    }
    // Scales pixels to grid cells 0 to 9 for positions inside the window: with w = 800, x = 799
    // gives 7990 / 800 = 9.
    const int column = x * 10 / w, row = y * 10 / h;
    // Both sequences can progress on the same release. Completing this one sets bit 1, which makes
    // the next test skip the other sequence.
    if (OverlayStep(kOverlayMenuSequence, &g_overlayMenuAt, column, row)) *flags |= 1u | 8u;
    if ((*flags & 1u) == 0 && OverlayStep(kOverlayShowSequence, &g_overlayShowAt, column, row)) *flags |= 1u;
}

// Everything changed below is saved first and put back at the end, so an early return is only
// possible before the first change.
void DebugOverlay_Render(uint32_t flags, float lastFpsReal) {
    if ((flags & 3u) == 0 || !GR_FrameOpen()) return;
    int w = 0, h = 0;
    GR_GetScreenSize(&w, &h);
    if (w <= 0 || h <= 0) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    // Vertices already batched belong to the game's picture and must go out under its own states
    // and matrices.
    VertexBuilder_Flush();
    StateManager::PushState();
    Matrix savedView, savedProjection, savedWorld;
    Matrix_Get(MATRIX_VIEW, savedView);
    Matrix_Get(MATRIX_PROJECTION, savedProjection);
    Matrix_Get(MATRIX_WORLD, savedWorld);
    int vx, vy, vw, vh;
    GR_GetViewportStored(&vx, &vy, &vw, &vh);
    const float savedDepth = GR_GetDrawDepth();
    const int32_t savedFont = Text_GetFont(), savedH = Text_GetHAlign(), savedV = Text_GetVAlign();

    GR_D3D_SetViewportStored(0, 0, w, h);
    // Window pixels, y down from the top.
    Matrix view, projection, world;
    Matrix_SetIdentity(view);
    Matrix_SetIdentity(world);
    // The shift puts the window's centre at the origin, and the negative height in the projection
    // turns y downwards. In an 800 by 600 window, pixel (0, 0) moves to (-400, -300). The depth of
    // 16000 lies inside the 1 to 32000 range.
    view.m[12] = -fw / 2.0f, view.m[13] = -fh / 2.0f, view.m[14] = 16000.0f;
    Matrix_BuildOrtho(projection, fw, -fh, 1.0f, 32000.0f);
    Matrix_SetViewProjWorld(&world, &view, &projection);
    for (int s : {8, 1, 21, 13})
        StateManager::SetRenderState(s, 0);
    StateManager::SetRenderState(12, 1);
    GR_SetDrawDepth(0.0f);
    Text_SetFont(-1);
    Text_SetHAlign(0);
    Text_SetVAlign(0);

    if ((flags & 2u) != 0) {
        const int count = DebugOverlay_BarCount();
        // Bars are placed relative to the start of the first one, which therefore begins at the
        // left edge.
        const int64_t frameStart = count > 0 ? DebugOverlay_Bar(0).start : 0;
        for (int i = 0; i < count; ++i) {
            const DebugOverlayBar& bar = DebugOverlay_Bar(i);
            // A bar starting 33333 microseconds after the first begins at half the window width.
            const float x0 = static_cast<float>(bar.start - frameStart) / kDebugOverlayBarScale * fw;
            const float x1 = static_cast<float>(bar.end - frameStart) / kDebugOverlayBarScale * fw;
            OverlayRect(x0, 10.0f, x1 - x0, 10.0f, bar.colour);
        }
        // Tick marks a quarter of the width apart, which is one sixtieth of a second each on the
        // bar scale.
        for (int i = 0; i <= 4; ++i)
            OverlayRect(static_cast<float>(i) * fw / 4.0f, 8.0f, 1.0f, 12.0f, 0xFFFFFFFFu);
        OverlayPrintOutlined(0.0f, 0.0f, "%dfps\t\t(%d)(%d)", static_cast<int>(lastFpsReal), 0,
                             static_cast<int>(VertexBuilder_Stats().drawCalls));
    }
    if ((flags & 1u) != 0) {
        OverlayRect(0.0f, 0.0f, fw, 100.0f, 0xC0000000u);
        char banner[128];
        std::snprintf(banner, sizeof banner, "Tavi Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908", ' ');
        OverlayPrintCentred(40.0f, fw, banner);
        OverlayText(fw - 80.0f, 80.0f, 0xFFFFFF, "CLOSE");
        // The menu labels need both bits: bit 8 without bit 1 draws nothing.
        if ((flags & 8u) != 0) {
            OverlayText(10.0f, 10.0f, 0xFFFFFF, (flags & 2u) != 0 ? "FPS : ON" : "FPS : OFF");
            OverlayText(10.0f, 30.0f, 0xFFFFFF, (flags & 16u) != 0 ? "AUDIO : ON" : "AUDIO : OFF");
        }
    }

    // The overlay's own vertices must be drawn before its font, matrices and viewport are replaced
    // by the saved ones.
    VertexBuilder_Flush();
    Text_SetFont(savedFont);
    Text_SetHAlign(savedH);
    Text_SetVAlign(savedV);
    GR_SetDrawDepth(savedDepth);
    Matrix_SetViewProjWorld(&savedWorld, &savedView, &savedProjection);
    GR_D3D_SetViewportStored(vx, vy, vw, vh);
    StateManager::PopState();
}
