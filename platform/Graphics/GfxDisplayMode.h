// The desktop's display mode on the primary output of the X server that
// the game's window is on, over the X server's resize and rotate extension
// (its library and the X library loaded at run time, as the window layer
// loads the X library): read it, change it to one of the modes the output
// offers, and put the desktop's own mode back.
//
// What must stay true: only a mode the output lists is ever set; the
// desktop's own mode is taken before the first change and put back by
// GfxDisplayMode_Restore, which every end of the program calls (and a
// thread of ours, woken from the handler, when a quit signal ends the
// process by itself); without an X server under the window (no display,
// head-less, another video system) nothing is read and every change is
// refused.
#pragma once

struct GfxDisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0; // Hz, rounded; 0 when the mode does not tell
    int bitsPerPixel = 0;
};

// The primary output's current mode; false when it cannot be read.
bool GfxDisplayMode_Current(GfxDisplayMode* out);
// Changes the primary output's mode, or with `testOnly` only answers
// whether it could: each field above 0 is asked for, the others stay as
// they are. True when the output took (or could take) it.
bool GfxDisplayMode_Change(int width, int height, int refreshRate, int bitsPerPixel, bool testOnly);
// Whether the mode is changed from the desktop's own now.
bool GfxDisplayMode_Changed();
// Puts the desktop's own mode back when it was changed.
void GfxDisplayMode_Restore();
