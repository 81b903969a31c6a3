// The keyboard and mouse built-in variables read and write the input
// layer's frame state unless a game environment says otherwise.
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/IO/IO_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"

int32_t IGameVariables::EventData() {
    // A skeleton's animation event hands its map over while it runs.
    const int32_t skeletonMap = Skeleton_EventDataMap();
    return skeletonMap >= 0 ? skeletonMap : Gesture_EventDataMap();
}
double IGameVariables::MouseX() {
    return IO_DeviceMouseX(0);
}
double IGameVariables::MouseY() {
    return IO_DeviceMouseY(0);
}
int32_t IGameVariables::MouseButton() {
    return IO_GetMouseButton(0);
}
void IGameVariables::SetMouseButton(int32_t button) {
    IO_SetMouseButton(button, 0);
}
int32_t IGameVariables::MouseLastButton() {
    return IO_GetMouseLastButton(0);
}
void IGameVariables::SetMouseLastButton(int32_t button) {
    IO_SetMouseLastButton(button, 0);
}
int32_t IGameVariables::Key() {
    return IO_GetKey();
}
void IGameVariables::SetKey(int32_t key) {
    IO_SetKey(key);
}
int32_t IGameVariables::LastKey() {
    return IO_GetLastKey();
}
void IGameVariables::SetLastKey(int32_t key) {
    IO_SetLastKey(key);
}
int32_t IGameVariables::LastChar() {
    return IO_GetLastChar();
}
// The first byte of the assigned text, sign-extended.
void IGameVariables::SetLastChar(int8_t ch) {
    IO_SetLastChar(ch);
}
const char* IGameVariables::KeyboardString() {
    return IO_GetKeyboardString();
}
void IGameVariables::SetKeyboardString(const char* text) {
    IO_SetKeyboardString(text);
}
