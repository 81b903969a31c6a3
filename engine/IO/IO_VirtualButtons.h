// Virtual buttons: rectangles in GUI coordinates that act as a key or a
// mouse button of device 0 while the pointer is down inside them. They come
// from "options.ini" and from the platform built-ins; the frame's input
// update hit-tests the pointer snapshot against them.
//
// What must stay true: a button only ever adds states (pressed, down,
// released) to the frame, never clears a real key; only records 0..31 can
// be hit (the hit mask is 32 bits); a saved block never writes past the 128
// records of the table.
#pragma once

#include <cstdint>
#include <vector>

class IniFile;
class IBuffer;

constexpr int32_t IO_VIRTUAL_BUTTON_COUNT = 128;
constexpr uint16_t VBUTTON_IN_USE = 1;
constexpr uint16_t VBUTTON_SHOWN = 2;

struct VirtualButton {
    uint16_t flags = 0;
    int16_t index = 0;
    int32_t x = 0, y = 0, right = 0, bottom = 0, w = 0, h = 0, u = 0, v = 0;
    int32_t key = 0;
    int32_t mouseButton = 0;
};

// The room renderer's window-to-GUI matrix (16 floats); identity until one
// is installed.
struct VirtualButtonHooks {
    const float* (*windowToGui)() = nullptr;
    // Draws white triangles (x, y pairs in client pixels, 3 per triangle)
    // over the game.
    void (*drawTriangles)(const std::vector<float>& xy) = nullptr;
    // The GUI size the game set (0 or less: unset, the client size).
    void (*guiSize)(int32_t* width, int32_t* height) = nullptr;
};
VirtualButtonHooks& IO_VirtualButtonHooks();

void IO_CreateVirtualButtons();
// The input's start: the table, unless the settings read with the data
// file made it already (their buttons stay).
void IO_InitVirtualButtons();
void IO_FreeVirtualButtons();
VirtualButton* IO_VirtualButtonRecord(int32_t index);
int32_t IO_FindFreeVirtualKey();
void IO_DeleteVirtualButton(int32_t index);
// Room end: every button goes, those of the settings too.
void IO_ClearVirtualButtons();
void IO_UpdateVirtualButtons();
void IO_DrawVirtualButtons();
void IO_SaveVirtualButtons(IBuffer* buffer);
bool IO_LoadVirtualButtons(IBuffer* buffer);
// virtual_key_add: the record number + 1, or -1 when all are in use.
int32_t IO_AddVirtualKey(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key);
void IO_ShowVirtualKey(int32_t id, bool shown);
