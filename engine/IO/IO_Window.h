// The least of the window and input subsystem that start-up, the frame and
// shutdown call: the main window's creation and destruction over the host
// window, its procedure, the cursor, and the input start, per-frame update
// and end. The window and input subsystem fills these in; their meaning
// stays.
#pragma once

#include <cstdint>

struct HostWindow;
class IniFile;

// Creates the main window (a null window when head-less or without a
// display) captioned with the game's display name.
// An empty caption gives the header's display name.
bool Window_Create(int width, int height, const char* caption, bool headless);
// The procedure the host window dispatches to.
int64_t Window_MessageProc(HostWindow* window, uint32_t message, uint64_t wParam, int64_t lParam);
void Window_Destroy();
HostWindow* Window_Handle();
void Window_SetCursor(int cursor);

void IO_Init();
// The pointer records as the frame begins, for the virtual buttons: taken
// before the frame waits for its time (messages of the wait come next frame).
void IO_SnapshotTouches();
// Both pointer tables zeroed (pre-initialisation): no touch is held when a
// game of the process starts, whatever the one before it left.
void IO_ClearTouches();
void IO_Update();
void IO_Clear();
void IO_End();
void IO_ReadVirtualButtons(const IniFile& ini);
void VirtualKeys_Draw();
void Gamepad_PostDiscovered();
void Gestures_End();
// Puts the per-step keyboard and mouse events into the game step.
void IO_InstallEvents();
