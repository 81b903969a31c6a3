// The main window's state and the operations behind the window built-ins,
// and the geometry that turns a window position into a room position: the
// display rectangle where the game image lies inside the client area, the
// table of view mappings the room renderer fills for every view it draws,
// and the mappings between window, view port and room.
//
// What must stay true: window moves and sizes never resize the display at
// once, they record the new size and start the display-change countdown;
// a mapping through an inactive record, a zero-sized port or a missing
// camera leaves its outputs untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostWindow;

// The window state of the window procedure and its back ends.
struct WindowState {
    HostWindow* handle = nullptr;
    // Windowed style: 0 fixed (caption, system menu, minimise), 1 sizeable,
    // 2 borderless.
    int32_t style = 0;
    int32_t requestedWidth = 0, requestedHeight = 0;
    int32_t outerWidth = 0, outerHeight = 0;
    int32_t headerWidth = 0, headerHeight = 0;
    int32_t restoreWidth = -1, restoreHeight = -1;
    int32_t minWidth = -1, maxWidth = -1, minHeight = -1, maxHeight = -1;
    int32_t cursorConstant = 0;
    int32_t cursorSlot = 0; // 1 = none
    int32_t captureCount = 0;
    bool sizing = false;
    bool skipFirstSize = true;
    bool focus = true;
    int32_t quitWord = 0;
    // The display's resized flag and new client size (-1 x -1: no size).
    bool resized = false;
    int32_t newClientWidth = -1, newClientHeight = -1;
    uint32_t colour = 0xFFFFFFFFu;
    std::string caption;
};
WindowState& Window_State();
// Back to the state before creation (tests and a new outer-loop pass).
void Window_ResetState();

// --- what the mapping reads of the display and the renderer ---------------------------
struct WindowMappingHooks {
    // The application surface's size and whether it is drawn to this frame.
    // Optional: unset, the game state's surface switch and size are used.
    bool (*surface)(int32_t* width, int32_t* height) = nullptr;
    // The display's keep-aspect setting. Optional: unset, the display's own.
    bool (*keepAspect)() = nullptr;
    // A camera's view-projection and inverse view-projection matrices (16
    // floats, storage order), brought up to date; false for no camera.
    bool (*camera)(int32_t id, float viewProjection[16], float inverse[16]) = nullptr;
    // The pause event for the next frame (another program took the focus).
    void (*requestPauseEvent)() = nullptr;
    // A chained game's Alt+F4: ends it; false when no chained game runs.
    bool (*endChainedGame)() = nullptr;
    // The gamepad layer's re-probe on a device change.
    void (*devicesChanged)() = nullptr;
    // The data file's switch that lets Alt+Enter leave full screen.
    bool (*fullscreenSwitchAllowed)() = nullptr;
};
WindowMappingHooks& Window_MappingHooks();

// --- display rectangle and view mappings ---------------------------------------------------
void Window_GetDisplayRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
// Both in one query of the window (0, 0 when there is none); the screen
// snapshot's size.
void Window_GetClientSize(int32_t* width, int32_t* height);
void Window_InitViewMappings();
void Window_SetViewMapping(int32_t index, float portX, float portY, float portW, float portH, float viewX,
                           float viewY, float viewW, float viewH, float angle, int32_t word, int32_t camera);
void Window_ClearViewMapping(int32_t index);
void Window_MapThroughView(int32_t index, int32_t x, int32_t y, int32_t* outX, int32_t* outY);
void Window_MapRoomToView(int32_t index, float x, float y, int32_t* outX, int32_t* outY);
void Window_MapToRoom(int32_t x, int32_t y, int32_t* outX, int32_t* outY);
int32_t Window_ViewAtPosition(int32_t x, int32_t y);
// Device positions in room coordinates (the window position without a room).
int32_t IO_DeviceMouseX(int32_t device);
int32_t IO_DeviceMouseY(int32_t device);
void IO_DeviceMouseXY(int32_t device, int32_t* x, int32_t* y);

// --- window back ends ------------------------------------------------------------------------
int32_t Window_GetClientScreenX();
int32_t Window_GetClientScreenY();
void Window_SetPosition(int32_t x, int32_t y);
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void Window_Center();
bool Window_GetFullscreen();
void Window_SetFullscreen(bool on);
int32_t Window_GetCursor();
uint32_t Window_GetColour();
void Window_SetColour(uint32_t colour);
int32_t Window_GetRequestedWidth();
int32_t Window_GetRequestedHeight();
void Window_SetMinWidth(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxHeight(int32_t value);
const char* Window_GetCaption();
void Window_SetCaption(const char* text);
int32_t Window_GetMouseX();
int32_t Window_GetMouseY();
void Window_SetMousePosition(int32_t x, int32_t y);
int32_t Window_ViewMouseX(int32_t view);
int32_t Window_ViewMouseY(int32_t view);
bool Window_HasFocus();
void Window_BringToFront();
// One record per output: the visible part of the rectangle (left, top,
// right, bottom) then the output's desktop rectangle.
std::vector<double> Window_GetVisibleRects(double x1, double y1, double x2, double y2);

// Registers the clipboard, title, priority and handle built-ins; the
// window names (Window_Builtins) go with the graphics built-ins.
void Window_RegisterBuiltins();
