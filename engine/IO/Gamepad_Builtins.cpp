// The gamepad built-ins: the script interface to the slot table. A slot
// outside the table is never an error; the built-in leaves the result it has
// set by then.
#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/Gamepad_Backends.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/Gamepad_Mapping.h"
#include "engine/IO/IO_Main.h"

namespace {

// Null both for a number outside the table and for a slot inside it that holds no device, so
// callers test the pointer before using it.
GamepadDevice* SlotArg(const ScriptValue* args) {
    return Gamepad_Device(Arg_GetInt32(args, 0));
}

KK_BUILTIN(F_GamepadIsSupported) {
    ScriptValue_SetReal(&result, XInput_IsLoaded() ? 1.0 : 0.0);
}
// Counts the slots of the table, filled or not, connected or not. A script loops from 0 to count -
// 1 and asks gamepad_is_connected for each slot.
KK_BUILTIN(F_GamepadGetDeviceCount) {
    ScriptValue_SetReal(&result, Gamepad_Count());
}
KK_BUILTIN(F_GamepadIsConnected) {
    BuiltinArgs<1> a(argc, args);
    const GamepadDevice* d = SlotArg(a);
    ScriptValue_SetReal(&result, d && d->Connected() ? 1.0 : 0.0);
}
KK_BUILTIN(F_GamepadGetDescription) {
    BuiltinArgs<1> a(argc, args);
    const GamepadDevice* d = SlotArg(a);
    ScriptValue_SetString(&result, d ? d->Description() : "");
}
KK_BUILTIN(F_GamepadGetButtonThreshold) {
    BuiltinArgs<1> a(argc, args);
    const GamepadDevice* d = SlotArg(a);
    ScriptValue_SetReal(&result, d ? d->Threshold() : 0.0);
}
KK_BUILTIN(F_GamepadSetButtonThreshold) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    GamepadDevice* d = SlotArg(a);
    if (!d) return;
    const float t = Arg_GetFloat(a, 1);
    // Both ends count as valid. A NaN fails both comparisons and so ends at the message as well;
    // the old threshold then stays in force.
    if (t >= 0.0f && t <= 1.0f) d->SetThreshold(t);
    else Error_Show("Button threshold is outside the accepted range", false);
}
KK_BUILTIN(F_GamepadGetAxisDeadzone) {
    BuiltinArgs<1> a(argc, args);
    const GamepadDevice* d = SlotArg(a);
    ScriptValue_SetReal(&result, d ? d->DeadZone() : 0.0);
}
KK_BUILTIN(F_GamepadSetAxisDeadzone) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    GamepadDevice* d = SlotArg(a);
    if (!d) return;
    const float z = Arg_GetFloat(a, 1);
    // Same inclusive range as the threshold. The value 1 can be let through because
    // GamepadDevice::AxisValue handles it apart, before its division by 1 - dead zone.
    if (z >= 0.0f && z <= 1.0f) d->SetDeadZone(z);
    else Error_Show("Axis dead zone is outside the accepted range", false);
}
KK_BUILTIN(F_GamepadButtonCount) {
    BuiltinArgs<1> a(argc, args);
    // A slot outside the table leaves the result undefined.
    if (const GamepadDevice* d = SlotArg(a)) ScriptValue_SetReal(&result, d->ButtonCount());
}

// The four button readers differ only in the device operation.
template <typename Read> void ReadButton(ScriptValue& result, int argc, ScriptValue* args, Read read) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    XInput_WarnMissing();
    // The slot number is kept beside the device because codes are translated per slot: the
    // script's button code goes through XInput_MapButtonCode before the device reads it.
    const int32_t slot = Arg_GetInt32(a, 0);
    const GamepadDevice* d = Gamepad_Device(slot);
    if (!d) return;
    ScriptValue_SetReal(&result, read(*d, XInput_MapButtonCode(slot, Arg_GetInt32(a, 1))));
}
KK_BUILTIN(F_GamepadButtonCheck) {
    ReadButton(result, argc, args, [](const GamepadDevice& d, int32_t c) { return d.ButtonDown(c) ? 1.0 : 0.0; });
}
// Pressed and released compare the last two value updates of the device, so with an unchanged
// threshold the answer stays the same until the next update, however often a script asks.
KK_BUILTIN(F_GamepadButtonCheckPressed) {
    ReadButton(result, argc, args, [](const GamepadDevice& d, int32_t c) { return d.ButtonPressed(c) ? 1.0 : 0.0; });
}
KK_BUILTIN(F_GamepadButtonCheckReleased) {
    ReadButton(result, argc, args, [](const GamepadDevice& d, int32_t c) { return d.ButtonReleased(c) ? 1.0 : 0.0; });
}
// Gives the value without the threshold: a button at 0.3 reads 0.3 here, while
// gamepad_button_check with the default threshold of 0.5 says 0.
KK_BUILTIN(F_GamepadButtonValue) {
    ReadButton(result, argc, args, [](const GamepadDevice& d, int32_t c) { return double(d.ButtonValue(c)); });
}
KK_BUILTIN(F_GamepadAxisCount) {
    BuiltinArgs<1> a(argc, args);
    // A slot outside the table leaves the result undefined.
    if (const GamepadDevice* d = SlotArg(a)) ScriptValue_SetReal(&result, d->AxisCount());
}
KK_BUILTIN(F_GamepadAxisValue) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    XInput_WarnMissing();
    const int32_t slot = Arg_GetInt32(a, 0);
    const GamepadDevice* d = Gamepad_Device(slot);
    if (d) ScriptValue_SetReal(&result, d->AxisValue(XInput_MapAxisCode(slot, Arg_GetInt32(a, 1))));
}
KK_BUILTIN(F_GamepadHatValue) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    XInput_WarnMissing();
    // Hat indexes are not translated: the script's number goes to the device as it is, so no
    // separate slot number is needed.
    const GamepadDevice* d = SlotArg(a);
    if (d) ScriptValue_SetReal(&result, d->HatValue(Arg_GetInt32(a, 1)));
}
KK_BUILTIN(F_GamepadHatCount) {
    BuiltinArgs<1> a(argc, args);
    // A slot outside the table leaves the result undefined.
    if (const GamepadDevice* d = SlotArg(a)) ScriptValue_SetReal(&result, d->HatCount());
}
KK_BUILTIN(F_GamepadRemoveMapping) {
    BuiltinArgs<1> a(argc, args);
    // Leaves the result untouched. The mapping is freed only if the device owns it; one from the
    // mapping list stays there.
    if (GamepadDevice* d = SlotArg(a)) d->RemoveMapping();
}
KK_BUILTIN(F_GamepadTestMapping) {
    BuiltinArgs<2> a(argc, args);
    GamepadDevice* d = SlotArg(a);
    if (!d) return;
    TextArg text(a, 1);
    // The parsed mapping goes to this device alone and is not entered in the list, unlike with
    // gamepad_add_hardware_mapping_from_string.
    d->TestMapping(text);
}
KK_BUILTIN(F_GamepadGetMapping) {
    BuiltinArgs<1> a(argc, args);
    const GamepadDevice* d = SlotArg(a);
    if (!d) return ScriptValue_SetString(&result, "device index out of range");
    // The mapping is tested first because GetMappingString gives an empty string without one. The
    // temporary string lives until the full expression ends, so its c_str() stays valid throughout
    // the call.
    ScriptValue_SetString(&result, d->Mapping() ? d->GetMappingString().c_str() : "no mapping");
}
KK_BUILTIN(F_GamepadGetGuid) {
    BuiltinArgs<1> a(argc, args);
    const GamepadDevice* d = SlotArg(a);
    if (!d) return ScriptValue_SetString(&result, "device index out of range");
    ScriptValue_SetString(&result, d->GetGuid() ? d->GetGuid() : "none");
}
KK_BUILTIN(F_GamepadSetVibration) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    XInput_WarnMissing();
    GamepadDevice* d = SlotArg(a);
    if (!d) return;
    // One after the other: the left level is read (and reported) first.
    const float left = Arg_GetFloat(a, 1);
    const float right = Arg_GetFloat(a, 2);
    // SetVibration clamps each level to 0..1, so 1.5 is stored as 1 instead of being refused the
    // way a threshold is.
    d->SetVibration(left, right);
}
KK_BUILTIN(F_GamepadAddMappingFromString) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    // A null result means the text could not be parsed, and nothing is listed. Otherwise the
    // mapping is handed to the list, and devices must not free it once it is marked as listed.
    if (CGamepadMapping* m = Gamepad_ParseMapping(text)) Gamepad_ListMapping(m);
    else g_ReleaseConsole->Output("Unable to parse mapping string - %s\n", text.c_str());
}
KK_BUILTIN(F_GamepadAddMappingFromFile) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    ScriptValue_SetReal(&result, Gamepad_LoadMappingFile(name));
}
KK_BUILTIN(F_GamepadGetHardwareMappings) {
    std::string all;
    // Each entry ends with a newline, the last one too, and an empty list gives an empty string.
    for (const CGamepadMapping* m = Gamepad_MappingListHead(); m; m = m->next) all += m->ToString() + "\n";
    ScriptValue_SetString(&result, all.c_str());
}
KK_BUILTIN(F_GamepadSetColour) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    XInput_WarnMissing();
    GamepadDevice* d = SlotArg(a);
    if (!d) return;
    // Keeps the low 24 bits and forces bit 24 on: 0xFF8040 becomes 0x1FF8040, and 0 becomes
    // 0x1000000. Whatever the script put above bit 23 is dropped, so the cast to int32_t cannot
    // turn negative.
    const uint32_t colour = (Arg_GetUInt32(a, 1) & 0xFFFFFFu) | 0x1000000u;
    g_ReleaseConsole->Output("setting pad color to 0x%x\n", colour);
    d->SetColour(static_cast<int32_t>(colour));
}
KK_BUILTIN(F_GamepadSetOption) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetBool(&result, false);
    XInput_WarnMissing();
    const int32_t slot = Arg_GetInt32(a, 0);
    GamepadDevice* d = Gamepad_Device(slot);
    if (!d) return;
    // Only a real string is taken as the option name. A number is not converted; it counts as a
    // failed set and shows as an empty name in the message.
    const char* key = a[1].Kind() == VALUE_STRING ? Arg_GetString(a, 1) : nullptr;
    if (key && d->SetOption(key)) ScriptValue_SetBool(&result, true);
    else g_ReleaseConsole->Output("Failed to set option '%s' for gamepad %d.\n", key ? key : "", slot);
}
KK_BUILTIN(F_GamepadGetOption) {
    BuiltinArgs<2> a(argc, args);
    XInput_WarnMissing();
    const int32_t slot = Arg_GetInt32(a, 0);
    const GamepadDevice* d = Gamepad_Device(slot);
    if (!d) return;
    TextArg key(a, 1);
    if (!d->FindOption(key))
        g_ReleaseConsole->Output("Could not get option '%s' for gamepad %d.\n", key.c_str(), slot);
}

// One Builtin_Register call per row. The count in a row has to agree with what its handler reads
// through BuiltinArgs; both spellings of colour lead to the same handler.
const struct {
    const char* name;
    BuiltinCallback callback;
    int32_t argc;
} kBuiltins[] = {
    {"gamepad_is_supported", F_GamepadIsSupported, 0},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
    {"gamepad_is_connected", F_GamepadIsConnected, 1},
    {"gamepad_get_description", F_GamepadGetDescription, 1},
    {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
    {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
    {"gamepad_button_count", F_GamepadButtonCount, 1},
    {"gamepad_button_check", F_GamepadButtonCheck, 2},
    {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2},
    {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2},
    {"gamepad_button_value", F_GamepadButtonValue, 2},
    {"gamepad_axis_count", F_GamepadAxisCount, 1},
    {"gamepad_axis_value", F_GamepadAxisValue, 2},
    {"gamepad_hat_value", F_GamepadHatValue, 2},
    {"gamepad_hat_count", F_GamepadHatCount, 1},
    {"gamepad_remove_mapping", F_GamepadRemoveMapping, 1},
    {"gamepad_test_mapping", F_GamepadTestMapping, 2},
    {"gamepad_get_mapping", F_GamepadGetMapping, 1},
    {"gamepad_get_guid", F_GamepadGetGuid, 1},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3},
    {"gamepad_add_hardware_mapping_from_string", F_GamepadAddMappingFromString, 1},
    {"gamepad_add_hardware_mapping_from_file", F_GamepadAddMappingFromFile, 1},
    {"gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0},
    {"gamepad_set_color", F_GamepadSetColour, 2},
    {"gamepad_set_colour", F_GamepadSetColour, 2},
    {"gamepad_set_option", F_GamepadSetOption, 3},
    {"gamepad_get_option", F_GamepadGetOption, 2},
};

// The window creation of a run that registered no gamepad family (tests of
// other areas) makes no table. The end of a run forgets the registration;
// the next run registers its families again.
bool g_Registered = false;

bool WindowActive() {
    return Window_State().focus;
}

} // namespace

// The asynchronous system event's subtype.
constexpr int32_t kAsyncSystemEvent = 75;

void Gamepad_InstallSystemEvents() {
    // The lambda captures nothing, so it converts to the plain function pointer of the hook. Until
    // a poster is set, PostConnectionEvent returns without making a map.
    Gamepad_Hooks().postSystemEvent = [](int32_t map) { Async_PostDSMapEvent(map, kAsyncSystemEvent); };
}

void Gamepad_RegisterBuiltins() {
    for (const auto& b : kBuiltins) Builtin_Register(b.name, b.callback, b.argc);
    // Every registration (each pass of the outer loop) lists the database,
    // the game's mapping file and the variable again, newest first, so a
    // chained game reads its own file; the list keeps what earlier passes
    // listed. The host layer is loaded once per process.
    Gamepad_LoadStartupMappings();
    static bool loaded = false;
    if (!loaded) {
        XInput_Load();
        loaded = true;
    }
    g_Registered = true;
    IO_PollHooks().pollGamepads = Gamepad_PollAll;
    IO_PollHooks().shutdownGamepads = Gamepad_Shutdown;
    Window_MappingHooks().devicesChanged = Gamepad_DevicesChanged;
    Gamepad_InstallSystemEvents();
    // Filled only when empty, so a window test installed earlier survives each new registration.
    if (!Gamepad_Hooks().windowActive) Gamepad_Hooks().windowActive = WindowActive;
}

// Clears only the flag; the hooks set at registration stay in place. Until the next registration,
// creating a window starts no back end.
void Gamepad_EndRun() {
    g_Registered = false;
}

void Gamepad_BeforeWindow() {
    // A table that already has slots means the back ends were started before, so creating another
    // window must not build a second pool.
    if (g_Registered && Gamepad_Count() == 0) DInput_CreatePadPool();
}

void Gamepad_AfterWindow() {
    // The table still has to be empty after Gamepad_BeforeWindow for this to run. If DInput_Init
    // makes no table, the count stays 0 and the next window creation tries again.
    if (g_Registered && Gamepad_Count() == 0) DInput_Init();
}
