// The debug overlay's picture: the frame's timing bars with the frame-rate
// line (flag bit 1) and the banner with its "CLOSE" label (bit 0), drawn
// over the finished frame in window pixels before it is presented.
//
// What must stay true: the overlay leaves the render states, matrices,
// viewport and text state as it found them; nothing is drawn without a
// device or with both bits clear.
#pragma once

#include <cstdint>
#include <vector>

// Bar scale: the full window width stands for this many microseconds
// (four sixtieths of a second).
constexpr float kDebugOverlayBarScale = 66666.664f;

// At graphics start: makes the overlay's font texture from image 15 of
// the built-in image table when there is none, with its glyph table, and
// sets the line height ('@' glyph height + 2).
void DebugOverlay_Init();
int DebugOverlay_LineHeight();

// The overlay font's glyph rules: a tab moves x to the next multiple of 64,
// a space or a code above 136 only advances by its glyph width, any other
// character is one quad (its glyph) and advances by its width.
struct DebugOverlayQuad {
    float x;
    unsigned char code;
};
// The quads of `text` drawn from x, and where x ends.
std::vector<DebugOverlayQuad> DebugOverlay_Layout(float x, const char* text, float* endX);

void DebugOverlay_Render(uint32_t flags, float lastFpsReal);
// Runs `draw` in the overlay's window pixels over the finished frame (the
// same state rules hold); nothing without an open frame.
void DebugOverlay_InWindowPixels(void (*draw)());
// The overlay's own drawing, for what draws in its window pixels: text in
// the overlay font with a one-pixel outline, a filled rectangle and the
// width of a text. Colours are 0xAARRGGBB.
void DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void DebugOverlay_DrawRect(float x, float y, float width, float height, uint32_t colour);
int DebugOverlay_TextWidth(const char* text);
// White triangles (x, y pairs in window pixels, 3 per triangle) over the
// finished frame, the virtual keys' picture; the same state rules hold.
void DebugOverlay_DrawWindowTriangles(const std::vector<float>& xy);

// The overlay's clicks, from this frame's left-button release at (x, y) of
// a space w x h (the room's size, DebugOverlay_ClickSpace): "CLOSE" (80 to
// 16 from the right, y 81 to 95) hides the banner and the menu,
// the menu's two switches toggle the timing strip (bit 1) and the audio
// display (bit 4), and two fixed sequences of releases on a 10 x 10 grid
// over that space open the menu (8 releases) or, while it is hidden, the
// banner (7). Changes `flags` in place.
void DebugOverlay_Click(uint32_t* flags, int x, int y, int w, int h);
// Back to the start of both sequences (tests, a new game).
void DebugOverlay_ResetClicks();
