// The runner program with a joystick plugged in: a joystick of SDL's own (a
// virtual one, so no device is needed) is attached as the game makes its
// first instance, with its first button held from then on and its stick
// centred, so the legacy joystick events reach the game through the
// program's own start-up and frames.
//
//   kk_joystick_runner <the program's arguments>
#include <cstdio>

#include <SDL.h>

#include "app/WinMain.h"
#include "engine/Object/Instance_Lifecycle.h"

namespace {

SDL_Joystick* g_joystick = nullptr;

// The runner has started SDL's joystick layer by the time its first room
// makes its instances.
void Plug(CInstance*) {
    if (g_joystick != nullptr) return;
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = 2;
    d.nbuttons = 8;
    d.name = "held button joystick";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index >= 0) g_joystick = SDL_JoystickOpen(index);
    if (g_joystick == nullptr) {
        std::fprintf(stderr, "the joystick could not be attached: %s\n", SDL_GetError());
        return;
    }
    SDL_JoystickSetVirtualButton(g_joystick, 0, 1);
}

} // namespace

int main(int argc, char** argv) {
    Instance_Observer().created = Plug;
    return Runner_Main(argc, argv);
}
