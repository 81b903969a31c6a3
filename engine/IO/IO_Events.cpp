// The per-step keyboard and mouse events: key, key-press and key-release
// events per key with the "no key"/"any key" pair, mouse-button events on
// the instances under the cursor and to all, mouse enter and leave, the
// wheel, and the touch gestures at the start of the mouse events.
//
// What must stay true: every pass takes its stamp before it starts, so an
// instance created by a handler waits for the next pass; each step fires
// exactly one of subtypes 0 and 1 for each of the three keyboard kinds.
#include "engine/IO/IO_Events.h"

#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_ListWalk.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Run/GameStep.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

constexpr int32_t kKeyboard = 5;
constexpr int32_t kMouse = 6;
constexpr int32_t kKeyPress = 9;
constexpr int32_t kKeyRelease = 10;
constexpr int32_t kMouseEnter = 10;
constexpr int32_t kMouseLeave = 11;

int32_t g_MouseX = 0, g_MouseY = 0;
int32_t g_PreviousMouseX = 0, g_PreviousMouseY = 0;

void PerformAll(int32_t type, int32_t subtype) {
    const uint64_t stamp = Event_TakeStamp();
    Event_ForEachListed(type, subtype, stamp, [&](CInstance* in) { Event_Perform(in, in, type, subtype); });
}

bool UnderCursor(CInstance* in) {
    return in->CollisionPoint(static_cast<float>(g_MouseX), static_cast<float>(g_MouseY), true);
}

void HeldButtons() {
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonDown(b, 0) && !IO_MouseButtonPressed(b, 0)) continue;
        any = true;
        Event_PerformMouseUnderCursor(b - 1);
        Event_PerformAllMouse(49 + b);
    }
    if (!any) Event_PerformMouseUnderCursor(3);
}

} // namespace

void Event_PerformAllKeyboard(int32_t subtype) {
    PerformAll(kKeyboard, subtype);
}
void Event_PerformAllKeyPress(int32_t subtype) {
    PerformAll(kKeyPress, subtype);
}
void Event_PerformAllKeyRelease(int32_t subtype) {
    PerformAll(kKeyRelease, subtype);
}
void Event_PerformAllMouse(int32_t subtype) {
    PerformAll(kMouse, subtype);
}

void Event_PerformMouseUnderCursor(int32_t subtype) {
    const uint64_t stamp = Event_TakeStamp();
    Event_ForEachListed(kMouse, subtype, stamp, [&](CInstance* in) {
        if (UnderCursor(in)) Event_Perform(in, in, kMouse, subtype);
    });
}

void Event_PerformMouseEnterLeave() {
    const uint64_t v = Event_TakeStamp();
    auto examine = [&](CInstance* in) {
        if (in->creationPass >= v) return;
        in->creationPass = v;
        const int32_t s = UnderCursor(in) ? 1 : 2;
        const int32_t old = in->field16 & 3;
        in->field16 = static_cast<int16_t>(((old ^ s) << 2) | s);
    };
    // The examination visits each instance once even when its object has
    // both events; the stamp it leaves is the pass's own.
    for (int32_t subtype : {kMouseEnter, kMouseLeave}) {
        const ObjectIndexList list = ObjectLists_Get(kMouse, subtype);
        for (int32_t i = 0; i < list.count; ++i) {
            CObjectDef* def = Object_Find(list.items[i]);
            if (def == nullptr) continue;
            for (ObjectInstanceNode* node = def->instances.head; node != nullptr; node = node->next) {
                if ((node->instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0)
                    examine(node->instance);
            }
        }
    }
    const uint64_t u = Event_TakeStamp();
    Event_ForEachListed(kMouse, kMouseEnter, u, [&](CInstance* in) {
        if ((in->field16 & 5) == 5) Event_Perform(in, in, kMouse, kMouseEnter);
    });
    const uint64_t w = Event_TakeStamp();
    Event_ForEachListed(kMouse, kMouseLeave, w, [&](CInstance* in) {
        if ((in->field16 & 10) == 10) Event_Perform(in, in, kMouse, kMouseLeave);
    });
}

void Input_PerformKeyboardEvents() {
    bool anyHeld = false, anyPressed = false, anyReleased = false;
    for (int32_t k = 8; k < IO_KEY_COUNT; ++k) {
        const bool pressed = IO_KeyPressed(k);
        if (IO_KeyDown(k) || pressed) {
            Event_PerformAllKeyboard(k);
            if (pressed) Event_PerformAllKeyPress(k);
            anyHeld = true;
            anyPressed = anyPressed || pressed;
        }
        if (IO_KeyReleased(k)) {
            Event_PerformAllKeyRelease(k);
            anyReleased = true;
        }
    }
    Event_PerformAllKeyboard(anyHeld ? 1 : 0);
    Event_PerformAllKeyPress(anyPressed ? 1 : 0);
    Event_PerformAllKeyRelease(anyReleased ? 1 : 0);
}

void Input_PerformMouseEvents() {
    const bool profiling = Profiler::IsActive();
    if (profiling) Profiler::Push(Profiler::kRunner, Profiler::HandleMouse);
    Gesture_Update();
    g_PreviousMouseX = g_MouseX;
    g_PreviousMouseY = g_MouseY;
    IO_DeviceMouseXY(0, &g_MouseX, &g_MouseY);
    const bool version2 = g_GameData.version2Runtime;
    if (!version2) HeldButtons();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonPressed(b, 0)) continue;
        Event_PerformMouseUnderCursor(3 + b);
        Event_PerformAllMouse(12);
        Event_PerformAllMouse(52 + b);
    }
    if (version2) HeldButtons();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_MouseButtonReleased(b, 0)) continue;
        Event_PerformMouseUnderCursor(6 + b);
        Event_PerformAllMouse(13);
        Event_PerformAllMouse(55 + b);
    }
    Event_PerformMouseEnterLeave();
    if (IO_MouseWheelUp(0)) Event_PerformAllMouse(60);
    if (IO_MouseWheelDown(0)) Event_PerformAllMouse(61);
    if (profiling) Profiler::Pop();
}

void IO_InstallEvents() {
    // Two phases of the step, each followed by its own apply and check:
    // the joystick events run between them.
    GameStep_Hooks().keyboardEvents = Input_PerformKeyboardEvents;
    GameStep_Hooks().mouseEvents = Input_PerformMouseEvents;
}
