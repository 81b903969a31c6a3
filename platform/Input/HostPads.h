// Game controllers for the runner's two pad back ends, over SDL2.
//
// The runner reads pads through two query paths: four user indices whose
// state is a fixed layout (buttons word, trigger bytes, signed thumbs with
// y up) over SDL game controllers, and plain joysticks read object by
// object (axes in -1000..1000, point-of-view values in hundredths of a
// degree, button bytes) for everything SDL does not know as a game
// controller. Nothing else in the program includes SDL's joystick headers.
//
// What must stay true:
//  - a game controller is served only through a user index, a plain
//    joystick only through the joystick path, never both;
//  - a user index changes hands only in HostXPad_Refresh, so per-frame
//    reads never connect a pad;
//  - SDL's stick y grows downwards; the user-index state reports it growing
//    upwards, as the runner's logic expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starts the controller subsystem; false when it is not available.
bool HostPads_Startup();
// Test seam: the subsystem answers that it is not available (true) until
// this is called with false.
void HostPads_SetUnavailable(bool unavailable);
void HostPads_Shutdown();
bool HostPads_Started();
// Brings every open device's state (and SDL's hot-plug list) up to date.
void HostPads_Update();

// --- user-index pads -------------------------------------------------------------
constexpr int HOST_XPAD_USERS = 4;
constexpr uint32_t HOST_XPAD_OK = 0;
constexpr uint32_t HOST_XPAD_NOT_CONNECTED = 1167;

struct HostXPadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};
// Bits of HostXPadState::buttons.
enum : uint16_t {
    HOST_XPAD_DPAD_UP = 0x0001,
    HOST_XPAD_DPAD_DOWN = 0x0002,
    HOST_XPAD_DPAD_LEFT = 0x0004,
    HOST_XPAD_DPAD_RIGHT = 0x0008,
    HOST_XPAD_START = 0x0010,
    HOST_XPAD_BACK = 0x0020,
    HOST_XPAD_LEFT_THUMB = 0x0040,
    HOST_XPAD_RIGHT_THUMB = 0x0080,
    HOST_XPAD_LEFT_SHOULDER = 0x0100,
    HOST_XPAD_RIGHT_SHOULDER = 0x0200,
    HOST_XPAD_A = 0x1000,
    HOST_XPAD_B = 0x2000,
    HOST_XPAD_X = 0x4000,
    HOST_XPAD_Y = 0x8000,
};

// Drops detached controllers from their user indices and gives newly
// attached ones the lowest free index.
void HostXPad_Refresh();
uint32_t HostXPad_GetState(int user, HostXPadState* state);
// The capability subtype (1 standard gamepad, 2 wheel, 3 arcade stick, 4
// flight stick, 5 dance pad, 6 guitar, 8 drum kit, 19 arcade pad).
uint32_t HostXPad_GetSubtype(int user, uint8_t* subtype);
uint32_t HostXPad_SetState(int user, uint16_t leftMotor, uint16_t rightMotor);
// A stand-in for the controller at a user index (tests that script pad
// input): while set, the index reads as a connected standard gamepad with
// this state and ignores rumble, whatever the host has attached. Null
// hands the index back to the host. The state is copied.
void HostXPad_SetStandIn(int user, const HostXPadState* state);

// --- plain joysticks -------------------------------------------------------------
constexpr int HOST_JOY_AXES = 8;
constexpr int HOST_JOY_POVS = 4;
constexpr int HOST_JOY_BUTTONS = 128;
constexpr uint32_t HOST_JOY_POV_CENTRED = 0xFFFFFFFFu;

struct HostJoyInfo {
    int32_t instance = -1;       // unique for as long as the device stays attached
    uint8_t productGuid[16] = {}; // vendor, product (little-endian), six zeros, "PIDVID"
    std::string instanceName;
    std::string productName;
};
struct HostJoyState {
    int32_t axes[HOST_JOY_AXES] = {};
    uint32_t pov[HOST_JOY_POVS] = {HOST_JOY_POV_CENTRED, HOST_JOY_POV_CENTRED, HOST_JOY_POV_CENTRED,
                                   HOST_JOY_POV_CENTRED};
    uint8_t buttons[HOST_JOY_BUTTONS] = {};
};
struct HostJoy;

// Attached joysticks that are not game controllers, in SDL's device order.
std::vector<HostJoyInfo> HostJoy_Enumerate();
HostJoy* HostJoy_Open(int32_t instance);
void HostJoy_Close(HostJoy* joy);
// Object counts as the standard joystick format holds them (at most 8 axes,
// 4 points of view and 128 buttons).
void HostJoy_Counts(const HostJoy* joy, int32_t* buttons, int32_t* axes, int32_t* hats);
// False when the device has gone.
bool HostJoy_Read(HostJoy* joy, HostJoyState* state);

// --- the two system joysticks of the older interface -------------------------------
// Joystick 0 and 1 are the first two attached devices of any kind. Axes
// read 0..65535 (centre about 32768), the point of view in hundredths of a
// degree or 0xFFFF when centred.
struct HostSysJoyPos {
    uint32_t axes[6] = {}; // x, y, z, r, u, v
    uint32_t buttons = 0;  // bit n: button n + 1
    uint32_t pov = 0xFFFF;
};
struct HostSysJoyCaps {
    std::string name;
    uint32_t axes = 0;
    uint32_t buttons = 0;
    uint32_t flags = 0; // 1 z, 2 r, 4 u, 8 v, 16 point of view
};
bool HostSysJoy_GetPos(int id, HostSysJoyPos* pos);
bool HostSysJoy_GetCaps(int id, HostSysJoyCaps* caps);
