// The keyboard and mouse built-ins of the interaction family. They answer
// from the frame's input state, not the physical device at the moment of
// the call, except keyboard_check_direct and the key-synthesis calls.
// The family also enters the window, clipboard, gesture and device-mouse
// built-ins, which read the same state.
#include "engine/Function/Function_Interaction.h"

#include <cstdio>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/Joystick_Legacy.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Support/Support_Runner.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Runner/Timing.h"
#include "platform/Window.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

bool g_DoubleClickEnabled = false;

void Real(ScriptValue& result, double v) {
    ScriptValue_SetReal(&result, v);
}
void Bool(ScriptValue& result, bool v) {
    ScriptValue_SetReal(&result, v ? 1.0 : 0.0);
}

KK_BUILTIN(F_KeyboardCheck) {
    BuiltinArgs<1> a(argc, args);
    Bool(result, IO_KeyboardCheck(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_KeyboardCheckPressed) {
    BuiltinArgs<1> a(argc, args);
    Bool(result, IO_KeyboardCheckPressed(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_KeyboardCheckReleased) {
    BuiltinArgs<1> a(argc, args);
    Bool(result, IO_KeyboardCheckReleased(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_KeyboardCheckDirect) {
    BuiltinArgs<1> a(argc, args);
    const int32_t key = Arg_GetInt32(a, 0);
    Bool(result, key >= 0 && key < 256 && HostWindow_AsyncKeyState(static_cast<uint32_t>(key)));
}
KK_BUILTIN(F_KeyboardClear) {
    BuiltinArgs<1> a(argc, args);
    Runner_PumpMessages();
    IO_ClearKey(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_IoClear) {
    Runner_PumpMessages();
    IO_Clear();
}
KK_BUILTIN(F_IoHandle) {
    Runner_PumpMessages();
}
KK_BUILTIN(F_KeyboardGetMap) {
    BuiltinArgs<1> a(argc, args);
    Real(result, IO_GetKeyMap(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_KeyboardSetMap) {
    BuiltinArgs<2> a(argc, args);
    const int32_t key = Arg_GetInt32(a, 0);
    IO_SetKeyMap(key, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_KeyboardUnsetMap) {
    IO_ResetKeyMap();
}
// A held Num Lock key reads as off, as the toggled state does while its
// key is down.
KK_BUILTIN(F_KeyboardGetNumlock) {
    Bool(result, HostWindow_NumLockOn());
}
// Into the system's input queue, or, with no window to take it, straight
// into the input layer's pending edges, as a key message would have put it.
void SendKey(uint32_t vk, bool down) {
    if (HostWindow_SendSystemKey(vk, down)) return;
    if (down)
        IO_PostKeyDown(static_cast<int32_t>(vk), false);
    else
        IO_PostKeyUp(static_cast<int32_t>(vk));
}
// A key press and release of Num Lock when its state is not the one asked
// for.
KK_BUILTIN(F_KeyboardSetNumlock) {
    BuiltinArgs<1> a(argc, args);
    if (HostWindow_NumLockOn() == Arg_GetBool(a, 0)) return;
    SendKey(VK_NUMLOCK, true);
    SendKey(VK_NUMLOCK, false);
}
// Keys sent to the system's input queue: the game reads them as the
// keyboard's own on a later frame.
KK_BUILTIN(F_KeyboardKeyPress) {
    BuiltinArgs<1> a(argc, args);
    SendKey(static_cast<uint32_t>(Arg_GetInt32(a, 0)) & 0xFFu, true);
}
KK_BUILTIN(F_KeyboardKeyRelease) {
    BuiltinArgs<1> a(argc, args);
    SendKey(static_cast<uint32_t>(Arg_GetInt32(a, 0)) & 0xFFu, false);
}
KK_BUILTIN(F_Nothing) {}

KK_BUILTIN(F_KeyboardWait) {
    IO_SetLastKey(0);
    for (;;) {
        Runner_PumpMessages();
        if (IO_PendingLastKey() != 0 || g_Runner.quitReceived) return;
        Timing_Sleep(50000);
    }
}
KK_BUILTIN(F_MouseWait) {
    IO_ClearLastButton();
    for (;;) {
        Runner_PumpMessages();
        if (IO_PendingLastButton() != 0 || g_Runner.quitReceived) return;
        Timing_Sleep(50000);
    }
}

KK_BUILTIN(F_MouseCheckButton) {
    BuiltinArgs<1> a(argc, args);
    Bool(result, IO_MouseCheck(0, Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_MouseCheckButtonPressed) {
    BuiltinArgs<1> a(argc, args);
    Bool(result, IO_MouseCheckPressed(0, Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_MouseCheckButtonReleased) {
    BuiltinArgs<1> a(argc, args);
    Bool(result, IO_MouseCheckReleased(0, Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_DeviceMouseDbclickEnable) {
    BuiltinArgs<1> a(argc, args);
    g_DoubleClickEnabled = Arg_GetBool(a, 0);
}
KK_BUILTIN(F_MouseClear) {
    BuiltinArgs<1> a(argc, args);
    Runner_PumpMessages();
    const int32_t button = Arg_GetInt32(a, 0);
    if (button == -1) {
        for (int32_t b = 1; b <= 3; ++b)
            IO_ClearMouseButton(b, 0);
        return;
    }
    IO_ClearMouseButton(button, 0);
}
KK_BUILTIN(F_MouseWheelUp) {
    Bool(result, IO_MouseWheelUp(0));
}
KK_BUILTIN(F_MouseWheelDown) {
    Bool(result, IO_MouseWheelDown(0));
}


struct Entry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

} // namespace

void Interaction_RegisterBuiltins() {
    static const Entry kEntries[] = {
        {"keyboard_check", F_KeyboardCheck, 1},
        {"keyboard_check_pressed", F_KeyboardCheckPressed, 1},
        {"keyboard_check_released", F_KeyboardCheckReleased, 1},
        {"keyboard_check_direct", F_KeyboardCheckDirect, 1},
        {"keyboard_clear", F_KeyboardClear, 1},
        {"io_clear", F_IoClear, 0},
        {"io_handle", F_IoHandle, 0},
        {"keyboard_get_map", F_KeyboardGetMap, 1},
        {"keyboard_set_map", F_KeyboardSetMap, 2},
        {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
        {"keyboard_get_numlock", F_KeyboardGetNumlock, 0},
        {"keyboard_set_numlock", F_KeyboardSetNumlock, 1},
        {"keyboard_key_press", F_KeyboardKeyPress, 1},
        {"keyboard_key_release", F_KeyboardKeyRelease, 1},
        {"keyboard_wait", F_KeyboardWait, 0},
        {"mouse_wait", F_MouseWait, 0},
        {"keyboard_virtual_show", F_Nothing, -1},
        {"keyboard_virtual_hide", F_Nothing, 0},
        {"keyboard_virtual_status", F_Nothing, 0},
        {"keyboard_virtual_height", F_Nothing, 0},
        {"mouse_check_button", F_MouseCheckButton, 1},
        {"mouse_check_button_pressed", F_MouseCheckButtonPressed, 1},
        {"mouse_check_button_released", F_MouseCheckButtonReleased, 1},
        {"mouse_clear", F_MouseClear, 1},
        {"mouse_wheel_up", F_MouseWheelUp, 0},
        {"mouse_wheel_down", F_MouseWheelDown, 0},
        {"browser_input_capture", F_Nothing, 1},
        {"gpio_set", F_Nothing, 1},
        {"gpio_clear", F_Nothing, 1},
        {"gpio_get", F_Nothing, 1},
        {"gpio_set_mode", F_Nothing, 2},
        {"F_GPIO_Set_Function", F_Nothing, -1},
        // The rest of the device mouse built-ins belong to the platform
        // family (Tavi_Functions).
        {"device_mouse_dbclick_enable", F_DeviceMouseDbclickEnable, 1},
    };
    for (const Entry& e : kEntries)
        Builtin_Register(e.name, e.callback, e.count);
}

void InteractionFamily_Register() {
    Interaction_RegisterBuiltins();
    // Dialogs are captioned with the game's name until the game sets a
    // caption of its own.
    Support_SetCaption(g_GameHeader.displayName.c_str());
    InteractionDialogs_RegisterBuiltins();
    Window_RegisterBuiltins();
    Gesture_RegisterBuiltins();
    Joystick_RegisterBuiltins();
}
