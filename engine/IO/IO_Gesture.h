// Touch gestures on up to ten touch points (mouse devices 0..9 with button
// 1 held): tap with a running tap count, double tap, drag start, dragging,
// drag end and flick with one finger; pinch and rotate with two. Events go
// to the instances under the gesture's start point (local subtype t) and
// to every instance with the global subtype 64 + t, each with a map of
// values that event code reads through `event_data`.
//
// What must stay true: thresholds are inches and seconds (window pixels
// over the screen's pixels per inch); gestures made while the active list
// is processed are processed in the same pass; event maps live until the
// start of the next frame's gesture step.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct GestureSettings {
    int64_t dragTime = 160000;
    float dragDistance = 0.1f;
    float flickSpeed = 2.0f;
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;
    float pinchAngleAway = 45.0f;
    int64_t rotateTime = 160000;
    float rotateAngle = 5.0f;
    bool tapCount = true;
};
GestureSettings& Gesture_Settings();

// Event maps: made through the data-structure layer once it is connected,
// else kept here (ids from 0).
struct GestureMapHooks {
    int32_t (*create)() = nullptr;
    void (*addReal)(int32_t map, const char* key, double value) = nullptr;
    void (*destroy)(int32_t map) = nullptr;
    // Tells the map at an index from a later one at the same index (0 when
    // there is none): game code may destroy an event's map before the step
    // that would, and the index may then hold a map of its own.
    uint64_t (*serial)(int32_t map) = nullptr;
};
GestureMapHooks& Gesture_MapHooks();
// A value of a map kept here; false when the map or key is unknown.
bool Gesture_MapValue(int32_t map, const char* key, double* out);

struct GestureHooks {
    // Screen pixels per inch (96 when unset).
    float (*dpiX)() = nullptr;
    float (*dpiY)() = nullptr;
    // The window position in GUI coordinates (the position itself when unset).
    void (*windowToGui)(int32_t x, int32_t y, float* gx, float* gy) = nullptr;
};
GestureHooks& Gesture_Hooks();

// The map of the gesture event being performed; -1 outside one.
int32_t Gesture_EventDataMap();

// Test seam: every event the last step dispatched, in order, as (type, map).
std::vector<std::pair<int32_t, int32_t>>& Gesture_DispatchLog();

void Gesture_Update();
void Gesture_ClearAll();
void Gesture_RegisterBuiltins();
