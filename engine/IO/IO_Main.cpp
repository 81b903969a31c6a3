// The keyboard and mouse state (see IO_Main.h).
//
// The order inside IO_Update is the contract the input events rely on:
// edges cleared, then playback or the pending input (shift polled), then
// the gamepads and the virtual buttons, then the recording frame.
#include "engine/IO/IO_Main.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/IO/IO_VirtualButtons.h"
#include "engine/IO/IO_Window.h"
#include "platform/Window.h"

namespace {

// Getters and the built-in checks read only this copy. A setter that writes here alone lasts until
// the next live update copies the pending value over it; one that must last longer writes both
// copies.
InputState g_Current;
PendingInput g_Pending;
// Shared by both copies of the keyboard string.
int32_t g_StringLength = 0;
// True until the first live take. Playback frames skip the take, so the flag stays set through
// them.
bool g_FirstTake = true;
// The mouse owns slot 0: button 1 rewrites the whole record, and each live update refreshes its
// position. Code holding the pointer from IO_TouchPoints can write the other slots.
TouchPoint g_Touches[IO_TOUCH_POINTS];
TouchPoint g_TouchSnapshot[IO_TOUCH_POINTS];
IORecordingHooks g_Recording;
IOPollHooks g_Poll;
// Four bytes per code point (code points above U+FFFF can be assigned).
char g_StringUtf8[IO_STRING_CAPACITY * 4 + 1];

bool ValidKey(int32_t key) {
    return key >= 0 && key < IO_KEY_COUNT;
}
bool ValidButton(int32_t button) {
    return button >= 1 && button <= IO_MOUSE_BUTTONS;
}
bool ValidDevice(int32_t device) {
    return device >= 0 && device < IO_MOUSE_DEVICES;
}
// Device 2 with button 3 gives 2 * 3 + 3 - 1 = 8; device 9 with button 3 gives 29, the last entry.
// Nothing is checked here, so callers must validate both values first.
int Slot(int32_t device, int32_t button) {
    return device * IO_MOUSE_BUTTONS + button - 1;
}

// The key a physical key is reported as; -1 when out of range.
int32_t Mapped(int32_t key) {
    // The key and its map entry are both checked, because IO_SetKeyMap stores any value. The post
    // functions drop a key that comes back as -1.
    if (!ValidKey(key)) return -1;
    const int32_t k = g_Current.keyMap[key];
    return ValidKey(k) ? k : -1;
}

// The size is fixed, so the array must hold the full IO_STRING_CAPACITY. g_StringLength is left
// alone and has to be set by the caller.
void ClearString(int32_t* text) {
    std::memset(text, 0, sizeof(int32_t) * IO_STRING_CAPACITY);
}

// The first update takes over whatever was set before the first frame.
void CopyCurrentToPending() {
    g_Pending.lastChar = g_Current.lastChar;
    std::memcpy(g_Pending.keyboardString, g_Current.keyboardString, sizeof g_Pending.keyboardString);
    g_Pending.lastKey = g_Current.lastKey;
    g_Pending.keyboardKey = g_Current.keyboardKey;
    // The pending copy tracks one mouse, so device 0 stands for it here. The raw mouse position
    // and previousKey are not copied and keep what the messages gave them.
    g_Pending.mouseLastButton = g_Current.mouseLastButton[0];
    g_Pending.mouseButton = g_Current.mouseButton[0];
    for (int b = 0; b < IO_MOUSE_BUTTONS; ++b) {
        g_Pending.buttonDown[b] = g_Current.buttonDown[b];
        g_Pending.buttonPressed[b] = g_Current.buttonPressed[b];
        g_Pending.buttonReleased[b] = g_Current.buttonReleased[b];
    }
    std::memcpy(g_Pending.keyDown, g_Current.keyDown, IO_KEY_COUNT);
    // IO_Update clears the current edges before it gets here, so this copy, like those of the
    // released, button and wheel edges, also empties the pending ones.
    std::memcpy(g_Pending.keyPressed, g_Current.keyPressed, IO_KEY_COUNT);
    std::memcpy(g_Pending.keyReleased, g_Current.keyReleased, IO_KEY_COUNT);
    g_Pending.wheelUp = g_Current.wheelUp[0];
    g_Pending.wheelDown = g_Current.wheelDown[0];
}

// Left and right shift come from the host's key state, once per update, so
// a tap shorter than a frame is missed on them.
void PollShift(uint32_t vk) {
    const bool down = HostWindow_KeyState(vk);
    // This must be read before TakePendingInput overwrites the current keyDown, since it is the
    // previous frame's state. Up then down gives a pressed edge; the next frame, still down, gives
    // none; down then up gives a released edge. The result replaces anything messages stored for
    // the key.
    const uint8_t was = g_Current.keyDown[vk];
    if (down) {
        g_Pending.keyDown[vk] = 1;
        g_Pending.keyReleased[vk] = 0;
        g_Pending.keyPressed[vk] = was == 0;
    } else {
        g_Pending.keyDown[vk] = 0;
        g_Pending.keyPressed[vk] = 0;
        g_Pending.keyReleased[vk] = was;
    }
}

// The order matters: the first-update copy comes first because it would overwrite later results,
// the shift poll needs the old current state, and the pending edges are cleared last, once they
// have been handed over.
void TakePendingInput() {
    if (g_FirstTake) {
        CopyCurrentToPending();
        g_FirstTake = false;
    }
    HostWindow_GetCursorPos(g_Current.cursorScreenX, g_Current.cursorScreenY);
    g_Current.deviceX[0] = g_Current.windowMouseX = g_Pending.rawMouseX;
    g_Current.deviceY[0] = g_Current.windowMouseY = g_Pending.rawMouseY;
    // Only the position changes. The flags keep the last button message's state, so a held pointer
    // moves while its down bit stays set.
    g_Touches[0].x = g_Pending.rawMouseX;
    g_Touches[0].y = g_Pending.rawMouseY;
    g_Touches[0].extra = 0;
    PollShift(VK_LSHIFT);
    PollShift(VK_RSHIFT);

    g_Current.lastChar = g_Pending.lastChar;
    std::memcpy(g_Current.keyboardString, g_Pending.keyboardString, sizeof g_Current.keyboardString);
    g_Current.lastKey = g_Pending.lastKey;
    g_Current.keyboardKey = g_Pending.keyboardKey;
    std::memcpy(g_Current.keyDown, g_Pending.keyDown, IO_KEY_COUNT);
    // Down states are copied, but edges are merged in as ones. A key pressed and released between
    // two updates arrives with both edges set and keyDown 0, so a short tap is still seen.
    for (int k = 0; k < IO_KEY_COUNT; ++k) {
        if (g_Pending.keyPressed[k]) g_Current.keyPressed[k] = 1;
        if (g_Pending.keyReleased[k]) g_Current.keyReleased[k] = 1;
    }
    g_Current.mouseLastButton[0] = g_Pending.mouseLastButton;
    g_Current.mouseButton[0] = g_Pending.mouseButton;
    for (int b = 0; b < IO_MOUSE_BUTTONS; ++b) {
        g_Current.buttonDown[b] = g_Pending.buttonDown[b];
        if (g_Pending.buttonPressed[b]) g_Current.buttonPressed[b] = 1;
        if (g_Pending.buttonReleased[b]) g_Current.buttonReleased[b] = 1;
    }
    g_Current.wheelUp[0] = g_Pending.wheelUp;
    g_Current.wheelDown[0] = g_Pending.wheelDown;

    // Edges are handed over once; left set, one press would be reported again on every following
    // update. The down states stay, because a held key must last until its up message.
    std::memset(g_Pending.keyPressed, 0, IO_KEY_COUNT);
    std::memset(g_Pending.keyReleased, 0, IO_KEY_COUNT);
    std::memset(g_Pending.buttonPressed, 0, IO_MOUSE_BUTTONS);
    std::memset(g_Pending.buttonReleased, 0, IO_MOUSE_BUTTONS);
    g_Pending.wheelUp = g_Pending.wheelDown = 0;
}

// Runs on playback frames too. The button arrays cover ten devices with three buttons each, hence
// sizeof, while the wheel arrays hold one byte per device.
void ClearEdges() {
    std::memset(g_Current.keyPressed, 0, IO_KEY_COUNT);
    std::memset(g_Current.keyReleased, 0, IO_KEY_COUNT);
    std::memset(g_Current.buttonPressed, 0, sizeof g_Current.buttonPressed);
    std::memset(g_Current.buttonReleased, 0, sizeof g_Current.buttonReleased);
    std::memset(g_Current.wheelUp, 0, IO_MOUSE_DEVICES);
    std::memset(g_Current.wheelDown, 0, IO_MOUSE_DEVICES);
}

// One code point from UTF-8, never reading past the terminator; a broken
// sequence gives its lead byte.
uint32_t DecodeOne(const unsigned char*& p) {
    uint32_t c = *p++;
    // The lead byte tells how many bytes follow. For C3 A9, extra is 1, the mask is 3F >> 1 = 1F,
    // the lead leaves 3, and 3 << 6 | 29 gives E9 (all hexadecimal).
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0) return c;
    uint32_t v = c & (0x3Fu >> extra);
    // All continuation bytes are checked before p moves past them. The terminator fails the test,
    // which stops the read there, and after a broken sequence the next call starts at the byte
    // following the lead.
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return c;
    }
    for (int i = 0; i < extra; ++i)
        v = v << 6 | (*p++ & 0x3Fu);
    return v;
}

// Writes one to four bytes without a terminator and returns the next free position, so the caller
// needs four bytes of room. The longest form holds 21 bits (3 + 6 + 6 + 6).
char* EncodeOne(char* out, uint32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool Check(const uint8_t* states, int32_t key) {
    // 0 and 1 are questions about the whole array, not keys. With only key 65 set, 1 gives true, 0
    // gives false and 65 gives true.
    if (key == 0 || key == 1) {
        bool any = false;
        for (int k = 0; k < IO_KEY_COUNT && !any; ++k)
            any = states[k] != 0;
        return key == 1 ? any : !any;
    }
    return key >= 2 && key < IO_KEY_COUNT && states[key] != 0;
}

bool CheckButton(const uint8_t* states, int32_t device, int32_t button) {
    if (!ValidDevice(device)) return false;
    // Narrows the table to one device's three buttons; device 2 starts at index 6. An invalid
    // device has already answered false, even for button 0, which asks for no button.
    const uint8_t* s = states + device * IO_MOUSE_BUTTONS;
    const bool any = s[0] || s[1] || s[2];
    if (button == 0) return !any;
    if (button == -1) return any;
    return ValidButton(button) && s[button - 1] != 0;
}

} // namespace

InputState& IO_Current() {
    return g_Current;
}
PendingInput& IO_Pending() {
    return g_Pending;
}
TouchPoint* IO_TouchPoints() {
    return g_Touches;
}
TouchPoint* IO_TouchSnapshot() {
    return g_TouchSnapshot;
}
// IO_Update does not do this itself, so the caller must take the snapshot before the virtual
// buttons are updated. Messages arriving later in the frame change only the live table.
void IO_SnapshotTouches() {
    std::copy(std::begin(g_Touches), std::end(g_Touches), g_TouchSnapshot);
}
// Both tables are emptied, so a cleared pointer does not linger in the snapshot until the next
// copy.
void IO_ClearTouches() {
    std::fill(std::begin(g_Touches), std::end(g_Touches), TouchPoint{});
    std::fill(std::begin(g_TouchSnapshot), std::end(g_TouchSnapshot), TouchPoint{});
}
IORecordingHooks& IO_RecordingHooks() {
    return g_Recording;
}
IOPollHooks& IO_PollHooks() {
    return g_Poll;
}

// --- window-message side -----------------------------------------------------------------

void IO_PostKeyDown(int32_t key, bool repeat) {
    const int32_t k = Mapped(key);
    if (k < 0) return;
    // Remembers one key back, so that releasing the newest key can fall back to it. Hold 65, press
    // 66, release 66: keyboardKey returns to 65 if that key is still down.
    g_Pending.previousKey = g_Pending.keyboardKey;
    g_Pending.lastKey = k;
    g_Pending.keyboardKey = k;
    // Auto-repeat updates lastKey and keyboardKey but gives no new pressed edge; that takes a key
    // that was up and a message not marked as a repeat.
    if (g_Pending.keyDown[k] != 1 && !repeat) g_Pending.keyPressed[k] = 1;
    g_Pending.keyDown[k] = 1;
}

void IO_PostKeyUp(int32_t key) {
    const int32_t k = Mapped(key);
    if (k < 0) return;
    if (k == g_Pending.keyboardKey) {
        const int32_t prev = g_Pending.previousKey;
        // A repeat message can leave previousKey equal to the key itself; the last test then gives
        // 0 rather than the key being released.
        g_Pending.keyboardKey = (ValidKey(prev) && g_Pending.keyDown[prev] && prev != k) ? prev : 0;
    }
    g_Pending.keyDown[k] = 0;
    g_Pending.keyReleased[k] = 1;
}

void IO_PostChar(int32_t ch) {
    int32_t* text = g_Pending.keyboardString;
    g_Pending.lastChar = ch;
    // At 1,023 code points the string restarts from its last one before the new character is
    // handled. A further letter therefore leaves a length of 2. This keeps room for the new code
    // point and its terminator.
    if (g_StringLength >= IO_STRING_CAPACITY - 2) {
        const int32_t last = g_StringLength > 0 ? text[g_StringLength - 1] : 0;
        ClearString(text);
        text[0] = last;
        g_StringLength = 1;
    }
    // Backspace removes the last code point, if there is one. Codes from 32 up are appended; other
    // control codes change only lastChar.
    if (ch == 8) {
        if (text[0] != 0 && g_StringLength > 0) {
            g_StringLength -= 1;
            text[g_StringLength] = 0;
        }
    } else if (ch >= 32) {
        text[g_StringLength] = ch;
        g_StringLength += 1;
        text[g_StringLength] = 0;
    } else {
        text[g_StringLength] = 0;
    }
}

void IO_PostMouseDown(int32_t button, int32_t x, int32_t y) {
    if (!ValidButton(button)) return;
    g_Pending.mouseLastButton = g_Pending.mouseButton = button;
    if (g_Pending.buttonDown[button - 1] == 0) g_Pending.buttonPressed[button - 1] = 1;
    g_Pending.buttonDown[button - 1] = 1;
    // x and y go only into the touch record. The device position comes from IO_PostMouseMove and
    // replaces them at the next live update.
    if (button == 1) g_Touches[0] = TouchPoint{TOUCH_DOWN, x, y, 0, 0};
}

void IO_PostMouseUp(int32_t button, int32_t x, int32_t y) {
    if (!ValidButton(button)) return;
    // Becomes 0 whichever button is released, while mouseLastButton keeps its value.
    g_Pending.mouseButton = 0;
    g_Pending.buttonDown[button - 1] = 0;
    // Unlike a key, a button that goes down and up between two updates reports only the release.
    g_Pending.buttonPressed[button - 1] = 0;
    g_Pending.buttonReleased[button - 1] = 1;
    if (button == 1) g_Touches[0] = TouchPoint{0, x, y, 0, 0};
}

// A flag, not a count: several wheel steps between two updates are reported as one.
void IO_PostWheelUp() {
    g_Pending.wheelUp = 1;
}
void IO_PostWheelDown() {
    g_Pending.wheelDown = 1;
}
void IO_PostMouseMove(int32_t x, int32_t y) {
    g_Pending.rawMouseX = x;
    g_Pending.rawMouseY = y;
}

// --- frame side ----------------------------------------------------------------------------

void IO_Init() {
    for (TouchPoint& t : g_TouchSnapshot)
        t = TouchPoint{};
    IO_Clear();
    // The map starts out all zero, which would report every key as key 0, so it must be reset
    // before key messages are posted.
    IO_ResetKeyMap();
    // Hooks are tested for null where they are called, so an open hook has to be set before
    // IO_Init to take part.
    if (g_Recording.open) g_Recording.open();
    IO_InitVirtualButtons();
    IO_InstallEvents();
}

// The pointer snapshot the virtual buttons read is the frame's, taken as
// the frame began (IO_SnapshotTouches), not here.
void IO_Update() {
    g_Current.frameCounter += 1;
    ClearEdges();
    // During playback the pending copy is neither read nor cleared. Without a readFrame hook, the
    // down states simply stay as they were, with the edges cleared.
    if (g_Recording.playing && g_Recording.playing()) {
        if (g_Recording.readFrame) g_Recording.readFrame(g_Current);
    } else {
        TakePendingInput();
        if (g_Poll.pollGamepads) g_Poll.pollGamepads();
        IO_UpdateVirtualButtons();
    }
    // Comes last so that it sees the gamepad and virtual button results; it also runs on playback
    // frames.
    if (g_Recording.writeFrame) g_Recording.writeFrame(g_Current);
}

void IO_End() {
    if (g_Poll.shutdownGamepads) g_Poll.shutdownGamepads();
    if (g_Recording.close) g_Recording.close();
    IO_FreeVirtualButtons();
}

void IO_Reset() {
    g_FirstTake = true;
}

void IO_Clear() {
    ClearString(g_Current.keyboardString);
    ClearString(g_Pending.keyboardString);
    // Both strings share this length, so they have to be emptied together with it. Of the mouse
    // devices, only device 0 is cleared here.
    g_StringLength = 0;
    IO_ClearKeys();
    IO_ClearMouseDevice(0);
}

void IO_ClearKeys() {
    g_Current.keyboardKey = g_Current.lastKey = g_Current.lastChar = 0;
    g_Pending.keyboardKey = g_Pending.lastKey = g_Pending.lastChar = g_Pending.previousKey = 0;
    // Both copies are cleared; if the pending one kept its down states, the next update would
    // bring the keys back.
    for (uint8_t* a : {g_Current.keyDown, g_Current.keyPressed, g_Current.keyReleased, g_Pending.keyDown,
                       g_Pending.keyPressed, g_Pending.keyReleased})
        std::memset(a, 0, IO_KEY_COUNT);
}

// Takes the key as it stands, without the key map, and leaves keyboardKey and lastKey alone.
void IO_ClearKey(int32_t key) {
    if (!ValidKey(key)) return;
    g_Current.keyDown[key] = g_Current.keyPressed[key] = g_Current.keyReleased[key] = 0;
    g_Pending.keyDown[key] = g_Pending.keyPressed[key] = g_Pending.keyReleased[key] = 0;
}

void IO_ClearMouseButton(int32_t button, int32_t device) {
    if (!ValidButton(button) || !ValidDevice(device)) return;
    const int s = Slot(device, button);
    g_Current.buttonDown[s] = g_Current.buttonPressed[s] = g_Current.buttonReleased[s] = 0;
    // Only device 0 has a pending counterpart. Clearing just the current copy would last no longer
    // than the next live update.
    if (device == 0) {
        g_Pending.buttonDown[button - 1] = g_Pending.buttonPressed[button - 1] = 0;
        g_Pending.buttonReleased[button - 1] = 0;
    }
}

void IO_ClearMouseDevice(int32_t device) {
    if (!ValidDevice(device)) return;
    g_Current.mouseButton[device] = g_Current.mouseLastButton[device] = 0;
    for (int32_t b = 1; b <= IO_MOUSE_BUTTONS; ++b)
        IO_ClearMouseButton(b, device);
    g_Current.wheelUp[device] = g_Current.wheelDown[device] = 0;
    if (device == 0) {
        g_Pending.mouseButton = g_Pending.mouseLastButton = 0;
        g_Pending.wheelUp = g_Pending.wheelDown = 0;
    }
}

// --- readers and writers ---------------------------------------------------------------------

bool IO_KeyDown(int32_t key) {
    return ValidKey(key) && g_Current.keyDown[key];
}
bool IO_KeyPressed(int32_t key) {
    return ValidKey(key) && g_Current.keyPressed[key];
}
bool IO_KeyReleased(int32_t key) {
    return ValidKey(key) && g_Current.keyReleased[key];
}
int32_t IO_GetKey() {
    return g_Current.keyboardKey;
}
int32_t IO_GetLastKey() {
    return g_Current.lastKey;
}
int32_t IO_GetLastChar() {
    return g_Current.lastChar;
}
bool IO_MouseButtonDown(int32_t button, int32_t device) {
    // The range checks must stay in front: Slot would turn a bad button or device into an index
    // for another button or outside the array.
    return ValidButton(button) && ValidDevice(device) && g_Current.buttonDown[Slot(device, button)];
}
bool IO_MouseButtonPressed(int32_t button, int32_t device) {
    return ValidButton(button) && ValidDevice(device) && g_Current.buttonPressed[Slot(device, button)];
}
bool IO_MouseButtonReleased(int32_t button, int32_t device) {
    return ValidButton(button) && ValidDevice(device) && g_Current.buttonReleased[Slot(device, button)];
}
int32_t IO_GetMouseButton(int32_t device) {
    return ValidDevice(device) ? g_Current.mouseButton[device] : 0;
}
int32_t IO_GetMouseLastButton(int32_t device) {
    return ValidDevice(device) ? g_Current.mouseLastButton[device] : 0;
}
bool IO_MouseWheelUp(int32_t device) {
    return ValidDevice(device) && g_Current.wheelUp[device];
}
bool IO_MouseWheelDown(int32_t device) {
    return ValidDevice(device) && g_Current.wheelDown[device];
}
int32_t IO_GetKeyMap(int32_t key) {
    // An out-of-range key comes back as itself, not as 0 as in the other readers.
    return ValidKey(key) ? g_Current.keyMap[key] : key;
}
int32_t IO_DeviceWindowX(int32_t device) {
    return ValidDevice(device) ? g_Current.deviceX[device] : 0;
}
int32_t IO_DeviceWindowY(int32_t device) {
    return ValidDevice(device) ? g_Current.deviceY[device] : 0;
}

void IO_SetKey(int32_t key) {
    // Written to the current copy only, so the next live update replaces it with the pending key.
    if (ValidKey(key)) g_Current.keyboardKey = key;
}
void IO_SetLastKey(int32_t key) {
    // Stored in both copies without a range check, so it survives the next update. Clearing the
    // pending keyboardKey makes the current one 0 at that update unless a new key message arrives
    // first.
    g_Current.lastKey = g_Pending.lastKey = key;
    g_Pending.keyboardKey = 0;
}
void IO_SetLastChar(int32_t ch) {
    g_Current.lastChar = g_Pending.lastChar = ch;
}
void IO_SetMouseButton(int32_t button, int32_t device) {
    // Button 0 is rejected, so this cannot clear the value; IO_ClearMouseDevice does that.
    if (ValidButton(button) && ValidDevice(device)) g_Current.mouseButton[device] = button;
}
void IO_SetMouseLastButton(int32_t button, int32_t device) {
    if (ValidButton(button) && ValidDevice(device)) g_Current.mouseLastButton[device] = button;
}
void IO_SetKeyMap(int32_t key, int32_t value) {
    // The value is not checked here. An entry outside 0..255 makes Mapped return -1, which turns
    // the key off for messages.
    if (ValidKey(key)) g_Current.keyMap[key] = value;
}
void IO_ResetKeyMap() {
    for (int k = 0; k < IO_KEY_COUNT; ++k)
        g_Current.keyMap[k] = k;
}
int32_t IO_PendingLastKey() {
    // Reads the pending copy, so a wait loop sees a new key as soon as its message is handled,
    // without an IO_Update.
    return g_Pending.lastKey;
}
int32_t IO_PendingLastButton() {
    return g_Pending.mouseLastButton;
}
void IO_ClearLastButton() {
    g_Current.mouseLastButton[0] = g_Pending.mouseLastButton = 0;
}

const char* IO_GetKeyboardString() {
    char* out = g_StringUtf8;
    // The mask limits a code point to 21 bits and so to four bytes; 1,025 of them plus the
    // terminator exactly fill the buffer.
    for (int i = 0; i < IO_STRING_CAPACITY && g_Current.keyboardString[i] != 0; ++i)
        out = EncodeOne(out, static_cast<uint32_t>(g_Current.keyboardString[i]) & 0x1FFFFFu);
    *out = 0;
    return g_StringUtf8;
}

void IO_SetKeyboardString(const char* text) {
    int32_t n = 0;
    if (text != nullptr) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        // Takes at most 1,024 code points, leaving the last entry for the terminator; the rest of
        // a longer text is dropped. Null gives an empty string.
        while (*p && n < IO_STRING_CAPACITY - 1)
            g_Current.keyboardString[n++] = static_cast<int32_t>(DecodeOne(p));
    }
    g_Current.keyboardString[n] = 0;
    g_StringLength = n;
    // Both copies and the shared length must agree. Otherwise the next update would restore the
    // old text, and IO_PostChar would append at the wrong place.
    std::memcpy(g_Pending.keyboardString, g_Current.keyboardString, sizeof g_Pending.keyboardString);
}

bool IO_KeyboardCheck(int32_t key) {
    return Check(g_Current.keyDown, key);
}
bool IO_KeyboardCheckPressed(int32_t key) {
    // On edge arrays, key 0 asks whether no key at all was pressed this frame, not whether none is
    // held.
    return Check(g_Current.keyPressed, key);
}
bool IO_KeyboardCheckReleased(int32_t key) {
    return Check(g_Current.keyReleased, key);
}
// The device comes first here, the reverse of IO_MouseButtonDown; swapped integers would compile
// without complaint.
bool IO_MouseCheck(int32_t device, int32_t button) {
    return CheckButton(g_Current.buttonDown, device, button);
}
bool IO_MouseCheckPressed(int32_t device, int32_t button) {
    return CheckButton(g_Current.buttonPressed, device, button);
}
bool IO_MouseCheckReleased(int32_t device, int32_t button) {
    return CheckButton(g_Current.buttonReleased, device, button);
}
