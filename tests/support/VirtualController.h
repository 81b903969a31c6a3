// A standard controller of SDL's own, as the tests and the test programs
// plug one in: a virtual joystick (no device is needed) with every axis and
// button of SDL's controller layout, which SDL serves as a game controller.
#pragma once

#include <SDL2/SDL.h>

// The new device's index, or -1 (SDL_GetError says why). Its rumble
// requests go to `rumble` with `userdata` when one is given.
inline int VirtualController_Attach(const char* name, void* userdata = nullptr,
                                    int(SDLCALL* rumble)(void*, Uint16, Uint16) = nullptr) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name;
    d.userdata = userdata;
    d.Rumble = rumble;
    return SDL_JoystickAttachVirtualEx(&d);
}
