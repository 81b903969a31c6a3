// The game program on its generated data file with standard controllers of
// SDL's own (virtual joysticks: no device is needed) plugged in and out
// while it runs, as a player plugs a pad:
//   - the first pad, plugged in as the game starts its first room, connects
//     on slot 0 through the window's device-change message, and the input
//     manager the boot screen then makes counts it;
//   - its face button, its left stick and its pad reach the game's buttons,
//     and letting go of them releases them;
//   - a second pad plugged in later takes slot 1;
//   - the first one unplugged while its button is held leaves no button of
//     the game held.
// Each step is checked at the end of its frame and logged; the exit code is
// 1 when a check failed or the run ended before all of them, else the
// program's own.
//
//   kk_pad_game <the program's arguments>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/WinMain.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Variable.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/code_table.h"
#include "tests/support/VirtualController.h"

namespace {

struct Run {
    SDL_JoystickID first = -1, second = -1;
    int32_t frame = 0;
    int32_t passed = 0, failures = 0;
    bool done = false;
};
Run g_run;

// A standard controller: every axis and button SDL's controller layout has.
SDL_JoystickID Plug(const char* name) {
    const int index = VirtualController_Attach(name);
    if (index < 0) {
        std::printf("FAIL: %s could not be attached: %s\n", name, SDL_GetError());
        ++g_run.failures;
        return -1;
    }
    std::printf("plugged in: %s\n", name);
    return SDL_JoystickGetDeviceInstanceID(index);
}

void Unplug(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            std::printf("unplugged\n");
            return;
        }
}

// The pad's state as the player holds it: button A, the left stick pushed
// right and the pad's up, or nothing.
void Hold(SDL_JoystickID id, bool button, bool stick, bool up) {
    SDL_Joystick* js = SDL_JoystickFromInstanceID(id);
    if (js == nullptr) return;
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, button ? 1 : 0);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, stick ? 32767 : 0);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_UP, up ? 1 : 0);
}

void Check(bool ok, const std::string& what) {
    if (ok) ++g_run.passed;
    std::printf("frame %d: %s %s\n", g_run.frame, ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_run.failures;
}

CInstance* InputManager() {
    const int32_t object = Object_FindByName("input_task");
    CRoomData* room = Run_Room();
    if (object < 0 || room == nullptr) return nullptr;
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if (at->objectIndex == object && (at->instanceFlags & INSTANCE_DESTROYED) == 0) return at;
    return nullptr;
}

double Variable(CInstance* instance, const char* name) {
    ScriptValue out;
    const int32_t id = VarName_IdOfName(name, 3);
    if (instance == nullptr || id < 0 || !Instance_GetVariable(instance, id, ARRAY_INDEX_NONE, &out))
        return -1;
    return out.Kind() == VALUE_REAL ? out.real : -1;
}

bool Connected(int32_t slot) {
    const GamepadDevice* d = Gamepad_Device(slot);
    return d != nullptr && d->Connected();
}

// The game's buttons: each named state is 1 when it should be held.
void Buttons(const std::vector<std::pair<const char*, double>>& expected) {
    CInstance* task = InputManager();
    for (const auto& [name, value] : expected)
        Check(Variable(task, name) == value,
              std::string(name) + " = " + std::to_string(static_cast<int>(value)));
}

// The first instance of the first room: the game has started.
void Created(CInstance*) {
    if (g_run.first >= 0 || g_run.frame > 0) return;
    g_run.first = Plug("first pad");
}

void FrameEnd() {
    switch (g_run.frame) {
    case 0:
        Check(Connected(0), "the first pad is connected on slot 0");
        Check(!Connected(1), "slot 1 is empty");
        Check(Gamepad_Device(0) != nullptr &&
                  std::strcmp(Gamepad_Device(0)->Description(), "XInput STANDARD GAMEPAD") == 0,
              "slot 0 is a standard gamepad");
        Check(Variable(InputManager(), "total_device") == 1, "the input manager counts one pad");
        Hold(g_run.first, true, true, true);
        break;
    case 1:
        Buttons({{"button00", 1},
                 {"button05", 1},
                 {"button_right", 1},
                 {"button_up", 1},
                 {"button01", 0},
                 {"button_left", 0},
                 {"button_down", 0}});
        Hold(g_run.first, false, false, false);
        g_run.second = Plug("second pad");
        break;
    case 2:
        Buttons({{"button00", 0}, {"button_right", 0}, {"button_up", 0}});
        Check(Connected(0), "the first pad stays on slot 0");
        Check(Connected(1), "the second pad is connected on slot 1");
        Hold(g_run.first, true, false, false);
        break;
    case 3:
        Buttons({{"button00", 1}});
        Unplug(g_run.first);
        break;
    case 4:
    case 5:
        Check(!Connected(0), "slot 0 is empty again");
        Check(Connected(1), "the second pad stays on slot 1");
        Buttons({{"button00", 0}, {"button00_count", 0}, {"button05", 0}});
        break;
    default:
        g_run.done = true;
        g_Runner.running = false;
        break;
    }
    ++g_run.frame;
}

} // namespace

int main(int argc, char** argv) {
    Instance_Observer().created = Created;
    Runner_FrameObserver().frameEnd = FrameEnd;
    game::InstallCodeTables();
    const int code = Runner_Main(argc, argv);
    if (!g_run.done) {
        std::printf("FAIL: the run ended after %d frames, before its last check\n", g_run.frame);
        ++g_run.failures;
    }
    std::printf("%d passed, %d failed\n", g_run.passed, g_run.failures);
    return g_run.failures > 0 ? 1 : code;
}
