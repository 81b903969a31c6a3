// The platform-service family: the built-ins through which game code
// reaches the system it runs on (URLs, system and device information, the
// GUI layer's size, virtual keys, digests and base64), the platform
// constants and read-only variables, and the per-frame pause event. Most
// services of other systems are stubs (Tavi_OtherPlatforms.cpp); the
// achievement and cloud services report themselves unavailable
// (Tavi_Achievements.cpp).
//
// What must stay true: the family registers 499 names, aliases on the same
// callbacks as their main names; os_is_paused reads 1 for exactly the one
// frame after the window lost its activation to another program.
#pragma once

#include <cstdint>

// The GUI layer's size and placement that the GUI pass of the room renderer
// reads. A width or height below 0 follows the window's client size; the
// offset kGuiOffsetUnset centres.
constexpr float kGuiOffsetUnset = 2147483648.0f;
struct GUISettings {
    int32_t width = -1;
    int32_t height = -1;
    float xOffset = kGuiOffsetUnset;
    float yOffset = kGuiOffsetUnset;
    float xScale = 1.0f;
    float yScale = 1.0f;
    bool maximise = false;
};
GUISettings& Platform_GUISettings();
// display_set_gui_size and display_set_gui_maximise (up to four values: x
// scale, y scale, x offset, y offset): the settings, and while the GUI pass
// runs its bounds at once.
void Platform_SetGuiSize(int32_t width, int32_t height);
void Platform_SetGuiMaximise(int32_t count, const float* values);

// The application surface's switches that the frame reads.
struct AppSurfaceFlags {
    bool drawEnabled = true;
    int32_t savedWidth = -1;
    int32_t savedHeight = -1;
};
AppSurfaceFlags& Platform_AppSurfaceFlags();

// Start-up's registration of the family (the "Tavi.." step).
void Platform_RegisterBuiltins();
// The six read-only variables (os_type, ...), at the end of the built-in
// variable registration.
void Platform_RegisterVariables();
// The platform constants, at the end of the constant table's construction.
void Platform_RegisterConstants();
// Once per frame after the input update: platform tick, achievement cache
// step, pause event.
void Platform_FrameStep();
// The window procedure's request: another program took the activation.
void Platform_RequestPauseEvent();
// Back to the state before registration (tests and a new outer-loop pass).
void Platform_Reset();

// The window-to-GUI matrix applied to a window position (no rounding).
void IO_WindowToGUI(float x, float y, float* gx, float* gy);
// A device's window position for devices 0..9, 0 for any other number.
int32_t IO_DeviceMouseRawX(int32_t device);
int32_t IO_DeviceMouseRawY(int32_t device);

// The other platforms' names (Tavi_OtherPlatforms.cpp): those with their
// own routines (Windows Phone tiles, advertising, analytics, clickable
// overlays, store rating), the 324 sharing one stub, the Windows 8 and UWP
// family and the push-notification family.
void OtherPlatforms_RegisterOwn();
void OtherPlatforms_RegisterSharedStubs();
void Win8_RegisterBuiltins();
void Push_RegisterBuiltins();
