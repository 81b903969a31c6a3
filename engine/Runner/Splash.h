// The splash screen shown while the game loads: the built-in picture
// (image 17 of the image table) when bit 16 of the header's info flags is
// set, else "splash.png" of the game folder; never in head-less runs.
#pragma once

#include <cstdint>

struct GRTexture;

// The start-up step "Splash!": five frames of the picture fitted into the
// window on black; every frame after the first the process drew waits
// 500 ms first.
void Runner_ShowSplash();
// One splash frame's picture: the texture fitted into a window of the size,
// keeping its aspect ratio (the margins stay as cleared).
void Splash_DrawFrame(GRTexture* texture, int windowWidth, int windowHeight);
