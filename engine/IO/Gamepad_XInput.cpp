// The XInput-style back end: slots 0 to 3, one per user index of the host's
// game controllers, with the fixed layout of 16 buttons and 4 axes. Pads
// connect only in a connection scan (start and device changes); per-frame
// reads only disconnect them.
#include "engine/Base/Console.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/IO/Gamepad_Backends.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/GameData_Header.h"
#include "platform/Input/HostPads.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

bool g_Loaded = false;
bool g_Warned = false;

const char* SubtypeDescription(uint8_t subtype) {
    switch (subtype) {
    case 1: return "XInput STANDARD GAMEPAD";
    case 2: return "XInput WHEEL";
    case 3: return "XInput ARCADE STICK";
    case 4: return "XInput FLIGHT STICK";
    case 5: return "XInput DANCE PAD";
    case 6: case 7: case 11: return "XInput GUITAR";
    case 8: return "XInput DRUM KIT";
    case 19: return "XInput ARCADE PAD";
    default: return "XInput device";
    }
}

// gp_face1 .. gp_padr in order, as raw buttons of the fixed layout.
constexpr int32_t kButtonOfConstant[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
constexpr int32_t kFirstConstant = 32769;
constexpr int32_t kFirstAxisConstant = 32785;

// A level as a motor speed, truncated to 16 bits; a level that is no number
// (the clamp keeps it) gives 0, as the machine's conversion does.
uint16_t MotorSpeed(float level) {
    return static_cast<uint16_t>(Real_TruncToInt64(level * 65535.0f));
}

} // namespace

void XInput_Load() {
    g_Loaded = HostPads_Startup();
}

bool XInput_IsLoaded() {
    return g_Loaded;
}

bool XInput_FeatureEnabled() {
    return (g_GameHeader.featureBits & 4u) != 0;
}

void XInput_WarnMissing() {
    if (g_Loaded || g_Warned) return;
    g_ReleaseConsole->Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
    g_Warned = true;
}

void XInput_CreatePads(int32_t n) {
    Gamepad_SetCount(n + 4);
    for (int32_t i = 0; i < 4; ++i) Gamepad_SetDevice(i, new GamepadDevice(16, 4));
    if (!g_CommandLine.noDirectInput) DInput_BindPads(4, n);
    if (g_Loaded && XInput_FeatureEnabled()) {
        HostXPad_Refresh();
        XInput_ScanConnections();
    }
}

void XInput_ScanConnections() {
    if (!g_Loaded || !XInput_FeatureEnabled()) return;
    HostXPad_Refresh();
    for (int32_t i = 0; i < 4; ++i) {
        GamepadDevice* d = Gamepad_Device(i);
        if (!d) continue;
        HostXPadState state;
        if (HostXPad_GetState(i, &state) != HOST_XPAD_OK) {
            if (d->Connected()) d->SetDescription("");
            d->SetConnected(false);
        } else if (!d->Connected()) {
            d->SetConnected(true);
            XInput_SetDescription(i);
        }
    }
}

void XInput_SetDescription(int32_t slot) {
    GamepadDevice* d = Gamepad_Device(slot);
    uint8_t subtype = 0;
    if (d && HostXPad_GetSubtype(slot, &subtype) == HOST_XPAD_OK) d->SetDescription(SubtypeDescription(subtype));
}

void XInput_PollPad(int32_t slot) {
    GamepadDevice* d = Gamepad_Device(slot);
    if (!d) return;
    HostXPadState state;
    if (HostXPad_GetState(slot, &state) != HOST_XPAD_OK) {
        d->SetDescription("");
        d->SetConnected(false);
        return;
    }
    float buttons[16];
    for (int32_t b = 0; b < 16; ++b) buttons[b] = (state.buttons >> b) & 1u ? 1.0f : 0.0f;
    buttons[10] = static_cast<float>(state.leftTrigger) / 256.0f;
    buttons[11] = static_cast<float>(state.rightTrigger) / 256.0f;
    const float axes[4] = {static_cast<float>(state.thumbLX) / 32768.0f, static_cast<float>(state.thumbLY) / 32768.0f,
                           static_cast<float>(state.thumbRX) / 32768.0f, static_cast<float>(state.thumbRY) / 32768.0f};
    d->UpdateValues(buttons, axes);
    HostXPad_SetState(slot, MotorSpeed(d->VibrationLeft()), MotorSpeed(d->VibrationRight()));
}

int32_t XInput_MapButtonCode(int32_t slot, int32_t code) {
    if (code < 32768) return code;
    const bool known = code >= kFirstConstant && code < kFirstConstant + 16;
    if (slot >= 4) return known ? code - kFirstConstant : code;
    return known ? kButtonOfConstant[code - kFirstConstant] : 0;
}

int32_t XInput_MapAxisCode(int32_t slot, int32_t code) {
    if (code < 32768) return code;
    const bool known = code >= kFirstAxisConstant && code < kFirstAxisConstant + 4;
    if (slot >= 4) return known ? code - kFirstAxisConstant : code;
    // Vertical axes are negated so that down reads positive.
    static const int32_t kAxisOfConstant[4] = {0, GP_CODE_NEGATE | 1, 2, GP_CODE_NEGATE | 3};
    return known ? kAxisOfConstant[code - kFirstAxisConstant] : 0;
}
