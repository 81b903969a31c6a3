// The per-step keyboard and mouse events and the one-subtype passes they
// are made of (see IO_Events.cpp).
#pragma once

#include <cstdint>

void Input_PerformKeyboardEvents();
// The gestures first, then the button, enter/leave and wheel events.
void Input_PerformMouseEvents();
void Event_PerformAllKeyboard(int32_t subtype);
void Event_PerformAllKeyPress(int32_t subtype);
void Event_PerformAllKeyRelease(int32_t subtype);
void Event_PerformAllMouse(int32_t subtype);
// Only the instances that contain the current mouse room position.
void Event_PerformMouseUnderCursor(int32_t subtype);
void Event_PerformMouseEnterLeave();
