// The keyboard and mouse state: the pending copy that the window procedure
// writes as messages arrive, and the current copy that every built-in,
// variable and input event reads for the whole frame. IO_Update moves the
// one into the other once per frame, with pressed and released edges.
//
// What must stay true:
//  - the window procedure writes only the pending copy; nothing but the
//    frame's update (or a playback frame) replaces the current one;
//  - out-of-range keys (outside 0..255), buttons (outside 1..3) and devices
//    (outside 0..9) are ignored by writers and read as 0 by readers;
//  - the keyboard string is always 0-terminated within its 1,025 code points.
#pragma once

#include <cstdint>

constexpr int IO_KEY_COUNT = 256;
constexpr int IO_MOUSE_DEVICES = 10;
constexpr int IO_MOUSE_BUTTONS = 3;
constexpr int IO_STRING_CAPACITY = 1025;
constexpr int IO_TOUCH_POINTS = 128;

// The frame's keyboard and mouse state. The fields a recording frame holds
// come first, in the order a recording frame stores them.
struct InputState {
    int32_t lastChar = 0;
    int32_t keyboardString[IO_STRING_CAPACITY] = {};
    int32_t lastKey = 0;
    int32_t keyboardKey = 0;
    uint8_t keyDown[IO_KEY_COUNT] = {};
    uint8_t keyReleased[IO_KEY_COUNT] = {};
    uint8_t keyPressed[IO_KEY_COUNT] = {};
    int32_t mouseLastButton[IO_MOUSE_DEVICES] = {};
    int32_t mouseButton[IO_MOUSE_DEVICES] = {};
    // [device * 3 + button - 1]
    uint8_t buttonDown[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS] = {};
    uint8_t buttonReleased[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS] = {};
    uint8_t buttonPressed[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS] = {};
    uint8_t wheelUp[IO_MOUSE_DEVICES] = {};
    uint8_t wheelDown[IO_MOUSE_DEVICES] = {};
    int32_t cursorScreenX = 0;
    int32_t cursorScreenY = 0;
    int32_t windowMouseX = 0;
    int32_t windowMouseY = 0;
    // Not part of a recording frame.
    int32_t deviceX[IO_MOUSE_DEVICES] = {};
    int32_t deviceY[IO_MOUSE_DEVICES] = {};
    int32_t keyMap[IO_KEY_COUNT] = {};
    int32_t frameCounter = 0;
};

// What the window procedure collects between two updates.
struct PendingInput {
    int32_t keyboardKey = 0;
    int32_t previousKey = 0;
    int32_t lastKey = 0;
    int32_t lastChar = 0;
    int32_t keyboardString[IO_STRING_CAPACITY] = {};
    uint8_t keyDown[IO_KEY_COUNT] = {};
    uint8_t keyPressed[IO_KEY_COUNT] = {};
    uint8_t keyReleased[IO_KEY_COUNT] = {};
    int32_t mouseButton = 0;
    int32_t mouseLastButton = 0;
    uint8_t buttonDown[IO_MOUSE_BUTTONS] = {};
    uint8_t buttonPressed[IO_MOUSE_BUTTONS] = {};
    uint8_t buttonReleased[IO_MOUSE_BUTTONS] = {};
    uint8_t wheelUp = 0;
    uint8_t wheelDown = 0;
    int32_t rawMouseX = 0;
    int32_t rawMouseY = 0;
};

// One pointer record: bit 31 of flags = down.
struct TouchPoint {
    int32_t flags = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t reserved = 0;
    int32_t extra = 0;
};
constexpr int32_t TOUCH_DOWN = int32_t(0x80000003u);

// --- the state itself, for recording and playback ------------------------------------
// The current state; a playback frame overwrites its recorded fields, a
// recording frame reads them. The pending copy likewise.
InputState& IO_Current();
PendingInput& IO_Pending();
// The live pointer table (window procedure) and the per-frame snapshot the
// virtual buttons read; the main loop copies one into the other each frame.
TouchPoint* IO_TouchPoints();
TouchPoint* IO_TouchSnapshot();
void IO_SnapshotTouches();

// Recording and playback plug in here. When `playing` answers true the
// frame's state comes from readFrame (called after the edges are cleared)
// instead of the window messages, gamepads and virtual buttons; writeFrame
// sees the finished state of every frame. open/close run in IO_Init/IO_End.
struct IORecordingHooks {
    void (*open)() = nullptr;
    void (*close)() = nullptr;
    bool (*playing)() = nullptr;
    void (*readFrame)(InputState& state) = nullptr;
    void (*writeFrame)(const InputState& state) = nullptr;
};
IORecordingHooks& IO_RecordingHooks();
// Other per-frame merges: the gamepad poll, run after the pending input is
// taken and before the virtual buttons.
struct IOPollHooks {
    void (*pollGamepads)() = nullptr;
    void (*shutdownGamepads)() = nullptr;
};
IOPollHooks& IO_PollHooks();

// --- window-message side -----------------------------------------------------------------
void IO_PostKeyDown(int32_t key, bool repeat);
void IO_PostKeyUp(int32_t key);
void IO_PostChar(int32_t ch);
void IO_PostMouseDown(int32_t button, int32_t x, int32_t y);
void IO_PostMouseUp(int32_t button, int32_t x, int32_t y);
void IO_PostWheelUp();
void IO_PostWheelDown();
void IO_PostMouseMove(int32_t x, int32_t y);

// --- frame side ----------------------------------------------------------------------------
// IO_Init, IO_Update, IO_Clear and IO_End are declared in IO_Window.h.
void IO_ClearKeys();
void IO_ClearKey(int32_t key);
void IO_ClearMouseButton(int32_t button, int32_t device);
void IO_ClearMouseDevice(int32_t device);
// Forgets the first-update copy, so the next update starts afresh: for
// tests that stand for a new process. The copy is made once per process; a
// new run of the outer loop (a restart, another game) does not make it
// again, so what such a run sets before its first update is not carried
// into the pending copy.
void IO_Reset();

bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
int32_t IO_GetKey();
int32_t IO_GetLastKey();
int32_t IO_GetLastChar();
bool IO_MouseButtonDown(int32_t button, int32_t device);
bool IO_MouseButtonPressed(int32_t button, int32_t device);
bool IO_MouseButtonReleased(int32_t button, int32_t device);
int32_t IO_GetMouseButton(int32_t device);
int32_t IO_GetMouseLastButton(int32_t device);
bool IO_MouseWheelUp(int32_t device);
bool IO_MouseWheelDown(int32_t device);
int32_t IO_GetKeyMap(int32_t key);
// The device's window position in client pixels (0 outside 0..9).
int32_t IO_DeviceWindowX(int32_t device);
int32_t IO_DeviceWindowY(int32_t device);

void IO_SetKey(int32_t key);
void IO_SetLastKey(int32_t key);
void IO_SetLastChar(int32_t ch);
void IO_SetMouseButton(int32_t button, int32_t device);
void IO_SetMouseLastButton(int32_t button, int32_t device);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();
// The pending last key and last button, which keyboard_wait and mouse_wait
// watch.
int32_t IO_PendingLastKey();
int32_t IO_PendingLastButton();
void IO_ClearLastButton();

// UTF-8 of the keyboard string; valid until the next call.
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* text);

// Keyboard and mouse built-in checks (key 0: none down, 1: any down;
// button 0: none, -1: any).
bool IO_KeyboardCheck(int32_t key);
bool IO_KeyboardCheckPressed(int32_t key);
bool IO_KeyboardCheckReleased(int32_t key);
bool IO_MouseCheck(int32_t device, int32_t button);
bool IO_MouseCheckPressed(int32_t device, int32_t button);
bool IO_MouseCheckReleased(int32_t device, int32_t button);
