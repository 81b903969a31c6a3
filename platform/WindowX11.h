// What the window layer asks of an X server directly, where SDL has no call
// for it: whether a window manager runs there, the window's icon at several
// sizes, whether another program destroyed the window, keys sent into the
// server's input queue (its test extension, as a keyboard sends them) and
// the state of Num Lock there. The X libraries are loaded at run time (as
// SDL loads them), so the program does not link them.
//
// What must stay true: on another video system, or when the library cannot
// be loaded, every call answers that it could not and changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

enum class HostX11WindowManager { Unknown, Running, Absent };
// Whether the X server of the window has a window manager, by the
// desktop's own test: the root names a window of the manager's that names
// itself back. Unknown when the window is not on X.
HostX11WindowManager HostX11_WindowManager(SDL_Window* window);

// Sets the window's icon property: images one after another, each its width,
// its height and then its pixels as 0xAARRGGBB, row by row (32-bit values,
// which the X library takes as longs). False when it could not.
bool HostX11_SetIcons(SDL_Window* window, const std::vector<long>& images);

// Presses or releases the key of a virtual-key code through the X server of
// the window, which hands it to the focused window as the keyboard would.
// False when the window is not on X, the test extension or the X library
// cannot be loaded, or the code names no key of the server's keyboard.
bool HostX11_SendKey(SDL_Window* window, uint32_t vk, bool down);
// Whether Num Lock is locked on the window's X server; false when it
// cannot tell (the answer is then left as it was).
bool HostX11_NumLockState(SDL_Window* window, bool& on);
// Whether the X server of the window holds the key of a virtual-key code
// down now, whichever window has the keyboard (generic Shift, Ctrl and Alt:
// either side); false when it cannot tell (the answer is then left as it
// was): off X, without the X library, or for a code that names no key.
bool HostX11_KeyDown(SDL_Window* window, uint32_t vk, bool& down);
// The pixels per inch that the desktop of the window's X server lays its
// text out at (its "Xft.dpi" resource; 96, the desktop's own default, when
// it sets none), not the figure the monitor's size gives; false off X or
// without the X library.
bool HostX11_LogicalDpi(SDL_Window* window, float& dpi);
// Watches the window for its destruction by another program (not a request
// to close it, which comes as an event): the X server's errors about it are
// taken as the sign, and they, and every error after it, no longer end the
// process as the X library's own handler does. Other errors go on to the
// handler there was. One window is watched at a time.
void HostX11_WatchWindow(SDL_Window* window);
void HostX11_StopWatching();
// Whether the watched window has been destroyed from outside.
bool HostX11_WindowDestroyed();
// Destroys the window (SDL_DestroyWindow); when it was destroyed from
// outside already, the server's answers to what is freed with it are
// waited for here, while the watch still takes them, rather than met by
// the X library's own handler when the display closes.
void HostX11_DestroyWindow(SDL_Window* window);

// While it lives, the box that another process shows under `title` (SDL's
// message box is drawn by a fork of its own) is given the keyboard focus
// once it is up, on an X server without a window manager, where nobody else
// gives it: Return then answers the box wherever the pointer rests. Under a
// manager (which gives new windows their focus itself), off X, or without
// the X library it does nothing. Made on the thread that shows the box,
// before the box's process is forked; a thread of its own watches the
// server's top-level windows until the box is up or the object goes.
class CHostBoxFocus {
public:
    explicit CHostBoxFocus(const char* title);
    ~CHostBoxFocus();
    CHostBoxFocus(const CHostBoxFocus&) = delete;
    CHostBoxFocus& operator=(const CHostBoxFocus&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};
