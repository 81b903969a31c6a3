// The older joystick interface over the host's system joysticks.
#include "engine/IO/Joystick_Legacy.h"

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/IO/IO_Events.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Run/GameStep.h"
#include "platform/Input/HostPads.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// The low two bits of g_Presence say which joysticks answered the last probe. Bit 16 is separate
// from them and asks the next event pass that has events to send to probe first.
constexpr uint32_t kPresent1 = 1u, kPresent2 = 2u, kTestPending = 1u << 16;
constexpr int32_t kMouseEvents = 6;

uint32_t g_Presence = kTestPending;
// Once set, the answer in g_UseEvents stands until Joystick_Reset, so the object lists are counted
// once and not in every step.
bool g_UseComputed = false;
bool g_UseEvents = false;

// Argument 2 selects the second joystick; anything else the first.
int JoystickId(const ScriptValue* args) {
    return Arg_GetInt32(args, 0) == 2 ? 1 : 0;
}

bool GetPos(const ScriptValue* args, HostSysJoyPos* pos) {
    return HostSysJoy_GetPos(JoystickId(args), pos);
}

KK_BUILTIN(F_JoystickExists) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyPos pos;
    ScriptValue_SetReal(&result, GetPos(a, &pos) ? 1.0 : 0.0);
}
KK_BUILTIN(F_JoystickName) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyCaps caps;
    ScriptValue_SetString(&result, HostSysJoy_GetCaps(JoystickId(a), &caps) ? caps.name.c_str() : "");
}
KK_BUILTIN(F_JoystickAxes) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyCaps caps;
    ScriptValue_SetReal(&result, HostSysJoy_GetCaps(JoystickId(a), &caps) ? caps.axes : 0);
}
KK_BUILTIN(F_JoystickButtons) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyCaps caps;
    ScriptValue_SetReal(&result, HostSysJoy_GetCaps(JoystickId(a), &caps) ? caps.buttons : 0);
}
KK_BUILTIN(F_JoystickHasPov) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyCaps caps;
    ScriptValue_SetReal(&result, HostSysJoy_GetCaps(JoystickId(a), &caps) && caps.flags != 0 ? 1.0 : 0.0);
}

// Sorts an axis reading into low, middle or high: 19999 gives 0, 20000 and 44000 give 1, 44001
// gives 2. FireFor tests the same bounds, so the direction built-in and the direction events
// agree.
int32_t Column(uint32_t v) {
    return v <= 19999 ? 0 : v <= 44000 ? 1 : 2;
}

// Codes run from 97 to 105, three to a row, with the lowest y readings in the highest row. Axes 0
// and 0 give 97 + 0 + 6 = 103, and a centred stick gives 97 + 1 + 3 = 101, which is also the
// answer when the joystick cannot be read.
KK_BUILTIN(F_JoystickDirection) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyPos pos;
    if (!GetPos(a, &pos)) return ScriptValue_SetReal(&result, 101);
    static const int32_t kRow[3] = {6, 3, 0};
    ScriptValue_SetReal(&result, 97 + Column(pos.axes[0]) + kRow[Column(pos.axes[1])]);
}
KK_BUILTIN(F_JoystickCheckButton) {
    BuiltinArgs<2> a(argc, args);
    // The joystick is read before the button, whatever the button's number.
    const int id = JoystickId(a);
    const int32_t button = Arg_GetInt32(a, 1);
    HostSysJoyPos pos;
    // The range test comes first, so a button number outside 1 to 32 gives 0 without a position
    // read, and the shift below stays within 0 to 31.
    if (button < 1 || button > 32 || !HostSysJoy_GetPos(id, &pos)) return ScriptValue_SetReal(&result, 0);
    ScriptValue_SetReal(&result, (pos.buttons >> (button - 1)) & 1u ? 1.0 : 0.0);
}

template <int Axis> KK_BUILTIN(F_JoystickAxis) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyPos pos;
    if (!GetPos(a, &pos)) return ScriptValue_SetReal(&result, 0);
    // Maps 0 to -1, 32767 to 0 and 65534 to 1; a reading of 65535 lands just above 1. A failed
    // read gives 0, the same as a centred axis.
    ScriptValue_SetReal(&result, static_cast<float>(pos.axes[Axis]) / 32767.0f - 1.0f);
}
KK_BUILTIN(F_JoystickPov) {
    BuiltinArgs<1> a(argc, args);
    HostSysJoyPos pos;
    if (!GetPos(a, &pos)) return ScriptValue_SetReal(&result, -1);
    // The reading is in hundredths of a degree: 9000 gives 90, while 65535 gives 655.35, which is
    // past 360 and so becomes -1.
    const double degrees = static_cast<double>(pos.pov) / 100.0;
    ScriptValue_SetReal(&result, degrees > 360.0 ? -1.0 : degrees);
}

const struct {
    const char* name;
    BuiltinCallback callback;
    int32_t argc;
} kLegacyBuiltins[] = {
    {"joystick_exists", F_JoystickExists, 1},
    {"joystick_name", F_JoystickName, 1},
    {"joystick_axes", F_JoystickAxes, 1},
    {"joystick_buttons", F_JoystickButtons, 1},
    {"joystick_has_pov", F_JoystickHasPov, 1},
    {"joystick_direction", F_JoystickDirection, 1},
    {"joystick_check_button", F_JoystickCheckButton, 2},
    {"joystick_xpos", F_JoystickAxis<0>, 1},
    {"joystick_ypos", F_JoystickAxis<1>, 1},
    {"joystick_zpos", F_JoystickAxis<2>, 1},
    {"joystick_rpos", F_JoystickAxis<3>, 1},
    {"joystick_upos", F_JoystickAxis<4>, 1},
    {"joystick_vpos", F_JoystickAxis<5>, 1},
    {"joystick_pov", F_JoystickPov, 1},
};

// Counts subtypes 16 to 19 and 21 to 28 for the first joystick, 31 to 34 and 36 to 43 for the
// second. These are the ones FireFor can send; 20 and 35 are skipped in both places.
bool AnyJoystickEvent() {
    int32_t total = 0;
    for (int32_t first : {16, 31}) {
        for (int32_t s = first; s < first + 4; ++s) total += ObjectLists_Get(kMouseEvents, s).count;
        for (int32_t s = first + 5; s < first + 13; ++s) total += ObjectLists_Get(kMouseEvents, s).count;
    }
    return total > 0;
}

// One position read serves the whole pass. Directions are tested independently, so a diagonal
// sends two events, and a held button sends its event on every call.
void FireFor(int id, int32_t firstSubtype) {
    HostSysJoyPos pos;
    if (!HostSysJoy_GetPos(id, &pos)) return;
    if (pos.axes[0] < 20000) Event_PerformAllMouse(firstSubtype);
    if (pos.axes[0] > 44000) Event_PerformAllMouse(firstSubtype + 1);
    if (pos.axes[1] < 20000) Event_PerformAllMouse(firstSubtype + 2);
    if (pos.axes[1] > 44000) Event_PerformAllMouse(firstSubtype + 3);
    for (int32_t k = 1; k <= 8; ++k) {
        // Buttons start five past the first subtype: button 3 of the second joystick sends 31 + 4
        // + 3 = 38.
        if ((pos.buttons >> (k - 1)) & 1u) Event_PerformAllMouse(firstSubtype + 4 + k);
    }
}

} // namespace

void Joystick_RegisterBuiltins() {
    for (const auto& b : kLegacyBuiltins)
        Builtin_Register(b.name, b.callback, b.argc);
    GameStep_Hooks().joystickEvents = Joystick_DispatchEvents;
}

void Joystick_DetectPresent() {
    // Until an event pass has found joystick events in use, a call leaves the presence word as it
    // was.
    if (!g_UseEvents) return;
    HostSysJoyPos pos;
    // Only the two presence bits are replaced; a pending probe request survives.
    g_Presence = (g_Presence & ~(kPresent1 | kPresent2)) | (HostSysJoy_GetPos(0, &pos) ? kPresent1 : 0u) |
                 (HostSysJoy_GetPos(1, &pos) ? kPresent2 : 0u);
}

void Joystick_DispatchEvents() {
    if (g_CommandLine.noDirectInput) return;
    if (!g_UseComputed) {
        g_UseEvents = AnyJoystickEvent();
        g_UseComputed = true;
    }
    if (!g_UseEvents) return;
    if (g_Presence & kTestPending) {
        // The request is dropped before probing, so later passes rely on the stored bits until
        // Joystick_Reset raises it again.
        g_Presence &= ~kTestPending;
        Joystick_DetectPresent();
    }
    if (g_Presence & kPresent1) FireFor(0, 16);
    if (g_Presence & kPresent2) FireFor(1, 31);
}

// All three go back together: a kept g_UseComputed would apply the last game's event count to the
// next one.
void Joystick_Reset() {
    g_Presence = kTestPending;
    g_UseComputed = false;
    g_UseEvents = false;
}
