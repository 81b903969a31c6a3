// The display rectangle, the view-mapping table and the mappings between
// window, view port and room (see Graphics_Window.h).
//
// Window to view and window to room run in single precision, as the
// renderer's own view arithmetic does; "nearest" rounds ties to even.
#include "engine/Graphics/Graphics_Window.h"

#include <cmath>
#include <cstdio>

#include "engine/Base/Console.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Runner/Caption.h"
#include "platform/Window.h"

namespace {

constexpr int32_t kMappings = 32;

struct ViewMapping {
    bool active = false;
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    float portX = 0, portY = 0, portW = 0, portH = 0;
    float angle = 0;
    int32_t word = 0;
    int32_t camera = -1;
};

ViewMapping g_Mappings[kMappings];
WindowMappingHooks g_Hooks;

int32_t Nearest(float v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// The size the mapping divides by: the display's window size once the
// display runs, else the window's own client size.
void MappingSize(float* w, float* h) {
    int32_t ww = Display_GetWindowWidth(), wh = Display_GetWindowHeight();
    if (ww <= 0 || wh <= 0) {
        ww = Window_GetClientWidth();
        wh = Window_GetClientHeight();
    }
    *w = static_cast<float>(ww);
    *h = static_cast<float>(wh);
}

// The frame's surface, as the last draw had it: a script that switches it
// off or on changes the mapping only with the next frame drawn.
bool SurfaceInUse(float* w, float* h) {
    int32_t sw = g_GameState.appSurfaceWidth, sh = g_GameState.appSurfaceHeight;
    bool inUse = RoomDraw_AppSurfaceInUse() && sw > 0 && sh > 0;
    if (g_Hooks.surface) inUse = g_Hooks.surface(&sw, &sh);
    *w = static_cast<float>(sw);
    *h = static_cast<float>(sh);
    return inUse;
}

// The surface size the mapping scales by; the window size when there is no
// surface.
void SurfaceSize(float* w, float* h) {
    if (!SurfaceInUse(w, h) || *w <= 0.0f || *h <= 0.0f) MappingSize(w, h);
}

bool KeepAspect() {
    return g_Hooks.keepAspect ? g_Hooks.keepAspect() : Display_KeepAspect();
}

bool Usable(int32_t index) {
    return index >= 0 && index < kMappings && g_Mappings[index].active;
}

// A view of the running room that the mouse can be in: its mapping is
// active and it is shown straight to the screen.
bool Qualifies(const CRoomData* room, int32_t index) {
    if (!Usable(index) || index >= 8) return false;
    const RoomView& v = room->views[index];
    return v.visible && v.surface == -1;
}

bool Accepts(int32_t index, int32_t x, int32_t y, int32_t rx, int32_t ry) {
    const ViewMapping& m = g_Mappings[index];
    if (g_GameData.version2Runtime) {
        float sw, sh, ww, wh;
        SurfaceSize(&sw, &sh);
        MappingSize(&ww, &wh);
        int32_t left, top, right, bottom;
        Window_GetDisplayRect(&left, &top, &right, &bottom);
        const float ox = static_cast<float>(left), oy = static_cast<float>(top);
        const float gx = static_cast<float>(static_cast<int32_t>(sw / (ww - 2 * ox) * static_cast<float>(x)));
        const float gy = static_cast<float>(static_cast<int32_t>(sh / (wh - 2 * oy) * static_cast<float>(y)));
        return gx >= m.portX && gx < m.portX + m.portW && gy >= m.portY && gy < m.portY + m.portH;
    }
    const float fx = static_cast<float>(rx), fy = static_cast<float>(ry);
    return fx >= m.viewX && fx < m.viewX + m.viewW && fy >= m.viewY && fy < m.viewY + m.viewH;
}

// The highest qualifying view that accepts the point; -1 when none does.
// The outputs hold the last view's mapping either way.
int32_t Search(const CRoomData* room, int32_t x, int32_t y, int32_t* outX, int32_t* outY, bool* any) {
    *any = false;
    for (int32_t i = kMappings - 1; i >= 0; --i) {
        if (!Qualifies(room, i)) continue;
        *any = true;
        Window_MapThroughView(i, x, y, outX, outY);
        if (Accepts(i, x, y, *outX, *outY)) return i;
    }
    return -1;
}

// The window position scaled to the whole room, as when no view takes it.
void MapWithoutView(const CRoomData* room, int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    float ww, wh;
    MappingSize(&ww, &wh);
    int32_t left, top, right, bottom;
    Window_GetDisplayRect(&left, &top, &right, &bottom);
    const float ox = static_cast<float>(left), oy = static_cast<float>(top);
    const float spanX = ww - 2 * ox, spanY = wh - 2 * oy;
    // Without a room, or before the window has an area to scale from, the
    // position is only moved by the display rectangle.
    if (room == nullptr || spanX <= 0.0f || spanY <= 0.0f) {
        *outX = static_cast<int32_t>(static_cast<float>(x) - ox);
        *outY = static_cast<int32_t>(static_cast<float>(y) - oy);
        return;
    }
    *outX = static_cast<int32_t>((static_cast<float>(x) - ox) * static_cast<float>(room->width) / spanX);
    *outY = static_cast<int32_t>((static_cast<float>(y) - oy) * static_cast<float>(room->height) / spanY);
}

// The host's query fails only where there is no window at all (before the
// window is made, after it is destroyed; a head-less run has its null
// window); that is the system's invalid-window-handle failure.
constexpr int32_t kInvalidWindowHandle = 1400;

bool ClientRect(HostRect& r) {
    if (HostWindow_GetClientRect(Window_State().handle, r)) return true;
    if (g_ReleaseConsole != nullptr) g_ReleaseConsole->Output("GetClientRect failed (%d)\n", kInvalidWindowHandle);
    return false;
}

} // namespace

WindowMappingHooks& Window_MappingHooks() {
    return g_Hooks;
}

int32_t Window_GetClientWidth() {
    HostRect r;
    return ClientRect(r) ? r.right - r.left : 0;
}

int32_t Window_GetClientHeight() {
    HostRect r;
    return ClientRect(r) ? r.bottom - r.top : 0;
}

void Window_GetClientSize(int32_t* width, int32_t* height) {
    HostRect r;
    const bool known = ClientRect(r);
    *width = known ? r.right - r.left : 0;
    *height = known ? r.bottom - r.top : 0;
}

void Window_GetDisplayRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
    float cw, ch, sw, sh;
    MappingSize(&cw, &ch);
    if (SurfaceInUse(&sw, &sh) && KeepAspect() && sw > 0.0f && sh > 0.0f) {
        const float r = sw / sh;
        if (ch > cw / r) {
            const float h = cw * sh / sw;
            *top = static_cast<int32_t>((ch - h) * 0.5f);
            *left = 0;
            *right = static_cast<int32_t>(cw);
            *bottom = static_cast<int32_t>(static_cast<float>(*top) + h);
        } else {
            const float w = ch * r;
            *left = static_cast<int32_t>((cw - w) * 0.5f);
            *top = 0;
            *right = static_cast<int32_t>(static_cast<float>(*left) + w);
            *bottom = static_cast<int32_t>(ch);
        }
        return;
    }
    *left = *top = 0;
    *right = static_cast<int32_t>(cw);
    *bottom = static_cast<int32_t>(ch);
}

void Window_InitViewMappings() {
    for (ViewMapping& m : g_Mappings)
        m = ViewMapping{};
}

void Window_SetViewMapping(int32_t index, float portX, float portY, float portW, float portH, float viewX,
                           float viewY, float viewW, float viewH, float angle, int32_t word, int32_t camera) {
    if (index < 0 || index >= kMappings) return;
    g_Mappings[index] = ViewMapping{true, viewX, viewY, viewW, viewH, portX, portY, portW, portH, angle, word, camera};
}

void Window_ClearViewMapping(int32_t index) {
    if (index >= 0 && index < kMappings) g_Mappings[index].active = false;
}

void Window_MapThroughView(int32_t index, int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    if (!Usable(index)) return;
    const ViewMapping& m = g_Mappings[index];
    if (m.portW == 0.0f || m.portH == 0.0f) return;
    float sw, sh, ww, wh;
    SurfaceSize(&sw, &sh);
    MappingSize(&ww, &wh);
    int32_t left, top, right, bottom;
    Window_GetDisplayRect(&left, &top, &right, &bottom);
    const float ox = static_cast<float>(left), oy = static_cast<float>(top);
    int32_t px = static_cast<int32_t>(sw / (ww - 2 * ox) * (static_cast<float>(x) - ox));
    int32_t py = static_cast<int32_t>(sh / (wh - 2 * oy) * (static_cast<float>(y) - oy));
    px -= static_cast<int32_t>(m.portX);
    py -= static_cast<int32_t>(m.portY);
    *outX = px;
    *outY = py;
    if (g_GameData.version2Runtime) {
        float vp[16], inv[16];
        if (!g_Hooks.camera || !g_Hooks.camera(m.camera, vp, inv)) return;
        const float nx = static_cast<float>(px) / m.portW * 2.0f - 1.0f;
        const float ny = static_cast<float>(py) / m.portH * 2.0f - 1.0f;
        *outX = static_cast<int32_t>(inv[0] * nx + inv[4] * ny + inv[12] + 0.5f);
        *outY = static_cast<int32_t>(inv[1] * nx + inv[5] * ny + inv[13] + 0.5f);
        return;
    }
    const float sx = static_cast<float>(px) * m.viewW / m.portW;
    const float sy = static_cast<float>(py) * m.viewH / m.portH;
    if (std::fabs(m.angle) < 0.0001f) {
        *outX = Nearest(m.viewX + sx);
        *outY = Nearest(m.viewY + sy);
        return;
    }
    const float a = -m.angle * kPi / 180.0f, hw = m.viewW / 2.0f, hh = m.viewH / 2.0f;
    const float dx = sx - hw, dy = sy - hh;
    *outX = Nearest(std::cos(a) * dx + m.viewX + hw + std::sin(a) * dy);
    *outY = Nearest(m.viewY + hh - std::sin(a) * dx + std::cos(a) * dy);
}

void Window_MapRoomToView(int32_t index, float x, float y, int32_t* outX, int32_t* outY) {
    *outX = Nearest(x);
    *outY = Nearest(y);
    if (!Usable(index)) return;
    const ViewMapping& m = g_Mappings[index];
    if (m.viewW == 0.0f || m.viewH == 0.0f) return;
    if (g_GameData.version2Runtime) {
        float vp[16], inv[16];
        if (!g_Hooks.camera || !g_Hooks.camera(m.camera, vp, inv)) return;
        const float cx = vp[0] * x + vp[4] * y + vp[12];
        const float cy = vp[1] * x + vp[5] * y + vp[13];
        const float cw = vp[3] * x + vp[7] * y + vp[15];
        *outX = static_cast<int32_t>((cx / cw * 0.5f + 0.5f) * m.portW + m.portX);
        *outY = static_cast<int32_t>((cy / cw * 0.5f + 0.5f) * m.portH + m.portY);
        return;
    }
    const float dx = (x - m.viewX) * m.portW / m.viewW, dy = (y - m.viewY) * m.portH / m.viewH;
    if (std::fabs(m.angle) < 0.01f) {
        *outX = Nearest(m.portX + dx);
        *outY = Nearest(m.portY + dy);
        return;
    }
    const float a = m.angle * kPi / 180.0f, hw = m.portW / 2.0f, hh = m.portH / 2.0f;
    *outX = Nearest(std::cos(a) * (dx - hw) + m.portX + hw + std::sin(a) * (dy - hh));
    *outY = Nearest(m.portY + hh - std::sin(a) * (dx - hw) + std::cos(a) * (dy - hh));
}

void Window_MapToRoom(int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    const CRoomData* room = Run_Room();
    // The position as no view maps it comes first: a view tried with a port
    // of no size writes nothing, and where only such views qualify the
    // search would leave the outputs as the caller had them.
    MapWithoutView(room, x, y, outX, outY);
    bool any = false;
    if (room != nullptr) Search(room, x, y, outX, outY, &any);
}

int32_t Window_ViewAtPosition(int32_t x, int32_t y) {
    const CRoomData* room = Run_Room();
    if (room == nullptr) return -1;
    int32_t rx = 0, ry = 0;
    bool any = false;
    return Search(room, x, y, &rx, &ry, &any);
}

void IO_DeviceMouseXY(int32_t device, int32_t* x, int32_t* y) {
    if (device < 0 || device >= IO_MOUSE_DEVICES) {
        *x = *y = 0;
        return;
    }
    const int32_t wx = IO_DeviceWindowX(device), wy = IO_DeviceWindowY(device);
    if (Run_Room() == nullptr) {
        *x = wx;
        *y = wy;
        return;
    }
    Window_MapToRoom(wx, wy, x, y);
}

int32_t IO_DeviceMouseX(int32_t device) {
    int32_t x, y;
    IO_DeviceMouseXY(device, &x, &y);
    return x;
}

int32_t IO_DeviceMouseY(int32_t device) {
    int32_t x, y;
    IO_DeviceMouseXY(device, &x, &y);
    return y;
}

// A view's mapping of device 0 when the view has no active mapping: the
// window position itself, so the built-in never answers an unset value.
int32_t Window_ViewMouseX(int32_t view) {
    int32_t x = IO_DeviceWindowX(0), y = IO_DeviceWindowY(0);
    Window_MapThroughView(view, IO_DeviceWindowX(0), IO_DeviceWindowY(0), &x, &y);
    return x;
}

int32_t Window_ViewMouseY(int32_t view) {
    int32_t x = IO_DeviceWindowX(0), y = IO_DeviceWindowY(0);
    Window_MapThroughView(view, IO_DeviceWindowX(0), IO_DeviceWindowY(0), &x, &y);
    return y;
}
