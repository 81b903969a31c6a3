// SDL2 behind the runner's pad queries. See HostPads.h for the contract.
#include "platform/Input/HostPads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

// Belongs to the caller from HostJoy_Open to HostJoy_Close. The SDL handle inside can die earlier,
// when SDL is ended, so reading and closing ask SubsystemAlive before they use it.
struct HostJoy {
    SDL_Joystick* joystick = nullptr;
};

namespace {

// Says that HostPads_Startup succeeded, not that SDL is still running; SubsystemAlive checks both.
bool g_padsStarted = false;
// The longest rumble SDL keeps going without another request.
constexpr uint32_t kRumbleHoldMs = 0xFFFF;
bool g_unavailable = false;
// The array position is the user index. A pad keeps its position while it stays attached, and null
// marks a free one.
SDL_GameController* g_Users[HOST_XPAD_USERS] = {};
SDL_Joystick* g_System[2] = {};
bool g_StandInSet[HOST_XPAD_USERS] = {};
HostXPadState g_StandIn[HOST_XPAD_USERS];

bool StandIn(int user) {
    return user >= 0 && user < HOST_XPAD_USERS && g_StandInSet[user];
}

// SDL's quit may have run under us (the window layer ends SDL as a whole);
// then the handles are gone already and must only be forgotten.
bool SubsystemAlive() {
    return g_padsStarted && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

SDL_GameController* UserPad(int user) {
    if (user < 0 || user >= HOST_XPAD_USERS || !SubsystemAlive()) return nullptr;
    SDL_GameController* pad = g_Users[user];
    // A detached pad counts as absent at once, but its handle stays in the slot until
    // HostXPad_Refresh closes it.
    if (pad && !SDL_GameControllerGetAttached(pad)) return nullptr;
    return pad;
}

// Compares instance ids, which stay with a device while it is connected; device indices shift when
// another one is plugged in or pulled out.
bool HeldByUser(SDL_JoystickID id) {
    for (SDL_GameController* pad : g_Users) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
    }
    return false;
}

// SDL's vertical axes grow downwards; the state handed out grows upwards.
int16_t FlipY(int16_t y) {
    // -32768 has no positive twin in 16 bits.
    return y == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-y);
}

// Maps 0..32767 onto 0..255, rounding down: 16384 gives 127 and 32767 gives 255. Negative values
// count as released.
uint8_t TriggerByte(int16_t v) {
    return v <= 0 ? 0 : static_cast<uint8_t>((static_cast<int32_t>(v) * 255) / 32767);
}

// Directions are in hundredths of a degree, clockwise from up. The centre and any combination not
// listed give the centred value.
uint32_t PovOfHat(uint8_t hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return HOST_JOY_POV_CENTRED;
    }
}

} // namespace

bool HostPads_Startup() {
    // The devices are read as they stand whatever window has the focus:
    // the older joystick interface reads them on demand, and a pad's slot
    // read after the window comes back sees what is held then. Without this
    // SDL drops presses (and moves away from the centre) while no window of
    // ours has the keyboard focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SubsystemAlive()) return true;
    // SDL as a whole may have been ended with the window; its handles went
    // with it.
    for (SDL_GameController*& pad : g_Users) pad = nullptr;
    for (SDL_Joystick*& js : g_System) js = nullptr;
    g_padsStarted = false;
    // After a refusal nothing is marked as started, so a later call tries again. The unavailable
    // flag is looked at here, past the early return, and so does not stop a subsystem that is
    // already running.
    if (g_unavailable || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    g_padsStarted = true;
    return true;
}

void HostPads_Shutdown() {
    if (!g_padsStarted) return;
    // Taken once, before anything is closed. Handles are closed while the subsystem still runs,
    // since quitting it frees what they point to; if SDL has already ended, they are merely
    // forgotten.
    const bool alive = SubsystemAlive();
    for (SDL_GameController*& pad : g_Users) {
        if (pad && alive) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    for (SDL_Joystick*& js : g_System) {
        if (js && alive) SDL_JoystickClose(js);
        js = nullptr;
    }
    if (alive) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_padsStarted = false;
}

void HostPads_SetUnavailable(bool unavailable) {
    g_unavailable = unavailable;
}

bool HostPads_Started() {
    return g_padsStarted;
}

void HostPads_Update() {
    if (SubsystemAlive()) SDL_JoystickUpdate();
}

// --- user-index pads -------------------------------------------------------------

void HostXPad_Refresh() {
    if (!SubsystemAlive()) return;
    // Brings SDL's device list and attachment states up to date before both loops rely on them.
    SDL_JoystickUpdate();
    // Lost pads go first, so their slots can be filled in the same call. If the pad in slot 0 is
    // pulled out and another plugged in, the new one takes slot 0 while the pad in slot 1 keeps
    // its number.
    for (SDL_GameController*& pad : g_Users) {
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // Devices without a controller mapping are left to the plain joystick functions, and a pad
        // already open must not take a second slot.
        if (!SDL_IsGameController(i) || HeldByUser(SDL_JoystickGetDeviceInstanceID(i))) continue;
        SDL_GameController** free = std::find(g_Users, g_Users + HOST_XPAD_USERS, nullptr);
        // With all slots taken, further pads wait until a refresh finds one free. A pad that fails
        // to open leaves its slot null and is tried again next time.
        if (free == g_Users + HOST_XPAD_USERS) break;
        *free = SDL_GameControllerOpen(i);
    }
}

void HostXPad_SetStandIn(int user, const HostXPadState* state) {
    if (user < 0 || user >= HOST_XPAD_USERS) return;
    g_StandInSet[user] = state != nullptr;
    g_StandIn[user] = state != nullptr ? *state : HostXPadState{};
}

uint32_t HostXPad_GetState(int user, HostXPadState* state) {
    if (StandIn(user)) {
        if (!state) return HOST_XPAD_NOT_CONNECTED;
        *state = g_StandIn[user];
        return HOST_XPAD_OK;
    }
    SDL_GameController* pad = UserPad(user);
    if (!pad || !state) return HOST_XPAD_NOT_CONNECTED;
    static const struct {
        SDL_GameControllerButton button;
        uint16_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, HOST_XPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, HOST_XPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, HOST_XPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, HOST_XPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, HOST_XPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, HOST_XPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, HOST_XPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, HOST_XPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, HOST_XPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, HOST_XPAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, HOST_XPAD_A},
        {SDL_CONTROLLER_BUTTON_B, HOST_XPAD_B},
        {SDL_CONTROLLER_BUTTON_X, HOST_XPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, HOST_XPAD_Y},
    };
    // Gathered in a local and copied out whole at the end, so the caller's state is untouched when
    // no pad answers.
    HostXPadState s;
    for (const auto& b : kButtons) {
        if (SDL_GameControllerGetButton(pad, b.button)) s.buttons |= b.bit;
    }
    s.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    s.thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    s.thumbLY = FlipY(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    s.thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    s.thumbRY = FlipY(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    *state = s;
    return HOST_XPAD_OK;
}

uint32_t HostXPad_GetSubtype(int user, uint8_t* subtype) {
    if (StandIn(user)) {
        if (!subtype) return HOST_XPAD_NOT_CONNECTED;
        *subtype = 1;
        return HOST_XPAD_OK;
    }
    SDL_GameController* pad = UserPad(user);
    if (!pad || !subtype) return HOST_XPAD_NOT_CONNECTED;
    switch (SDL_JoystickGetType(SDL_GameControllerGetJoystick(pad))) {
    case SDL_JOYSTICK_TYPE_WHEEL: *subtype = 2; break;
    case SDL_JOYSTICK_TYPE_ARCADE_STICK: *subtype = 3; break;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK: *subtype = 4; break;
    case SDL_JOYSTICK_TYPE_DANCE_PAD: *subtype = 5; break;
    case SDL_JOYSTICK_TYPE_GUITAR: *subtype = 6; break;
    case SDL_JOYSTICK_TYPE_DRUM_KIT: *subtype = 8; break;
    case SDL_JOYSTICK_TYPE_ARCADE_PAD: *subtype = 19; break;
    default: *subtype = 1; break;
    }
    return HOST_XPAD_OK;
}

uint32_t HostXPad_SetState(int user, uint16_t leftMotor, uint16_t rightMotor) {
    if (StandIn(user)) return HOST_XPAD_OK;
    SDL_GameController* pad = UserPad(user);
    if (!pad) return HOST_XPAD_NOT_CONNECTED;
    // The levels hold until the next send, also while the pad is not read
    // (the window inactive). SDL ends any rumble after at most 65,535 ms, so
    // that is as long as levels can hold without a send.
    SDL_GameControllerRumble(pad, leftMotor, rightMotor, kRumbleHoldMs);
    return HOST_XPAD_OK;
}

// --- plain joysticks -------------------------------------------------------------

std::vector<HostJoyInfo> HostJoy_Enumerate() {
    std::vector<HostJoyInfo> list;
    if (!SubsystemAlive()) return list;
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // Devices with a controller mapping are served through the user slots, so the same device
        // is not offered in both ways.
        if (SDL_IsGameController(i)) continue;
        HostJoyInfo info;
        info.instance = SDL_JoystickGetDeviceInstanceID(i);
        const uint16_t vendor = SDL_JoystickGetDeviceVendor(i), product = SDL_JoystickGetDeviceProduct(i);
        // Both ids are stored low byte first: vendor 0x1234 becomes 34 12. With "PIDVID" in the
        // last six bytes this is the layout of a DirectInput product GUID.
        info.productGuid[0] = static_cast<uint8_t>(vendor & 0xFF);
        info.productGuid[1] = static_cast<uint8_t>(vendor >> 8);
        info.productGuid[2] = static_cast<uint8_t>(product & 0xFF);
        info.productGuid[3] = static_cast<uint8_t>(product >> 8);
        std::memcpy(info.productGuid + 10, "PIDVID", 6);
        const char* name = SDL_JoystickNameForIndex(i);
        info.productName = name ? name : "";
        info.instanceName = info.productName;
        list.push_back(info);
    }
    return list;
}

HostJoy* HostJoy_Open(int32_t instance) {
    if (!SubsystemAlive()) return nullptr;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // The device is searched for by instance, because its index may have moved since the list
        // was made.
        if (SDL_JoystickGetDeviceInstanceID(i) != instance) continue;
        SDL_Joystick* js = SDL_JoystickOpen(i);
        if (!js) return nullptr;
        return new HostJoy{js};
    }
    return nullptr;
}

void HostJoy_Close(HostJoy* joy) {
    if (!joy) return;
    // If SDL has ended, its handle is gone already and just the wrapper is freed.
    if (SubsystemAlive()) SDL_JoystickClose(joy->joystick);
    delete joy;
}

// The upper limits are the sizes HostJoy_Read relies on to stay inside its arrays. The lower limit
// turns SDL's negative error result into 0, and a null joystick has 0 of everything.
void HostJoy_Counts(const HostJoy* joy, int32_t* buttons, int32_t* axes, int32_t* hats) {
    SDL_Joystick* js = joy ? joy->joystick : nullptr;
    *buttons = js ? std::clamp(SDL_JoystickNumButtons(js), 0, HOST_JOY_BUTTONS) : 0;
    *axes = js ? std::clamp(SDL_JoystickNumAxes(js), 0, HOST_JOY_AXES) : 0;
    *hats = js ? std::clamp(SDL_JoystickNumHats(js), 0, HOST_JOY_POVS) : 0;
}

bool HostJoy_Read(HostJoy* joy, HostJoyState* state) {
    // Nothing is polled here: the values are those of the latest SDL update, so HostPads_Update
    // has to run before a round of reads. On false the caller's state is left alone.
    if (!joy || !SubsystemAlive() || !SDL_JoystickGetAttached(joy->joystick)) return false;
    int32_t buttons = 0, axes = 0, hats = 0;
    HostJoy_Counts(joy, &buttons, &axes, &hats);
    HostJoyState s;
    for (int i = 0; i < axes; ++i) {
        // The range the runner asks its devices for: -1000..1000.
        const int32_t v = SDL_JoystickGetAxis(joy->joystick, i);
        // The negative side has one step more, so each side has its own divisor: -32768 gives
        // -1000, 32767 gives 1000 and 16384 gives 500.
        s.axes[i] = v < 0 ? (v * 1000) / 32768 : (v * 1000) / 32767;
    }
    for (int i = 0; i < hats; ++i) s.pov[i] = PovOfHat(SDL_JoystickGetHat(joy->joystick, i));
    for (int i = 0; i < buttons; ++i) s.buttons[i] = SDL_JoystickGetButton(joy->joystick, i) ? 0x80 : 0;
    *state = s;
    return true;
}

// --- the two system joysticks ------------------------------------------------------

namespace {

// The device at index id, kept open between calls and reopened when the
// device at that index has changed.
SDL_Joystick* SystemJoystick(int id) {
    if (id < 0 || id > 1 || !SubsystemAlive()) return nullptr;
    // A reference, so closing and opening below change the kept handle itself.
    SDL_Joystick*& js = g_System[id];
    const SDL_JoystickID wanted = id < SDL_NumJoysticks() ? SDL_JoystickGetDeviceInstanceID(id) : -1;
    // When the device at index 0 is pulled out, the one behind it moves up to 0. The kept handle
    // then no longer matches and is closed, and the device now at that index is opened below.
    if (js && (!SDL_JoystickGetAttached(js) || SDL_JoystickInstanceID(js) != wanted)) {
        SDL_JoystickClose(js);
        js = nullptr;
    }
    if (!js && wanted >= 0) js = SDL_JoystickOpen(id);
    return js;
}

} // namespace

bool HostSysJoy_GetPos(int id, HostSysJoyPos* pos) {
    SDL_Joystick* js = SystemJoystick(id);
    if (!js || !pos) return false;
    SDL_JoystickUpdate();
    HostSysJoyPos p;
    const int axes = std::min(SDL_JoystickNumAxes(js), 6);
    // Shifts -32768..32767 to 0..65535, so the centre is 32768; axes the device lacks read as
    // centred.
    for (int i = 0; i < 6; ++i) p.axes[i] = i < axes ? static_cast<uint32_t>(SDL_JoystickGetAxis(js, i) + 32768) : 32768u;
    // The buttons go into a 32-bit mask, button 0 in the lowest bit; later ones are left out.
    const int buttons = std::min(SDL_JoystickNumButtons(js), 32);
    for (int i = 0; i < buttons; ++i) {
        if (SDL_JoystickGetButton(js, i)) p.buttons |= 1u << i;
    }
    // Just the first hat is reported. Directions reach 31500 at most and pass the 16-bit mask
    // unchanged; the centred value is cut to its low 16 bits.
    if (SDL_JoystickNumHats(js) > 0) p.pov = PovOfHat(SDL_JoystickGetHat(js, 0)) & 0xFFFFu;
    *pos = p;
    return true;
}

bool HostSysJoy_GetCaps(int id, HostSysJoyCaps* caps) {
    SDL_Joystick* js = SystemJoystick(id);
    if (!js || !caps) return false;
    const char* name = SDL_JoystickName(js);
    // The name is cut to 31 bytes, and a device without one gets an empty name.
    caps->name = std::string(name ? name : "").substr(0, 31);
    const int axes = std::max(SDL_JoystickNumAxes(js), 0);
    caps->axes = static_cast<uint32_t>(std::min(axes, 6));
    caps->buttons = static_cast<uint32_t>(std::max(SDL_JoystickNumButtons(js), 0));
    caps->flags = 0;
    // The first two axes are taken for granted; the third to sixth set bits 0 to 3. Five axes give
    // 1 + 2 + 4 = 7, and a hat adds 16, which makes 23.
    for (int i = 2; i < 6; ++i) {
        if (axes > i) caps->flags |= 1u << (i - 2);
    }
    if (SDL_JoystickNumHats(js) > 0) caps->flags |= 16u;
    return true;
}
