// The debug overlay's picture: the frame's timing bars with the frame-rate
// line (flag bit 1) and the banner with its "CLOSE" label (bit 0), drawn
// over the finished frame in window pixels before it is presented.
//
// What must stay true: the overlay leaves the render states, matrices,
// viewport and text state as it found them; nothing is drawn without a
// device or with both bits clear.
#pragma once

#include <cstdint>

// Bar scale: the full window width stands for this many microseconds
// (four sixtieths of a second).
constexpr float kDebugOverlayBarScale = 66666.664f;

void DebugOverlay_Render(uint32_t flags, float lastFpsReal);
