// The two back ends that fill the gamepad slots: the XInput-style one owns
// slots 0-3 (fixed layout, game controllers of the host), the
// DirectInput-style one slots 4-11 (plain joysticks through their mapping).
//
// What must stay true: a back end connects and disconnects only its own
// slots, and only through GamepadDevice::SetConnected.
#pragma once

#include <cstdint>

class GamepadDevice;

// --- XInput-style, slots 0 to 3 ----------------------------------------------------------
void XInput_Load();
bool XInput_IsLoaded();
// Bit 2 of the game's feature mask.
bool XInput_FeatureEnabled();
void XInput_WarnMissing();
// The table with n DirectInput-style slots after the four XInput-style ones.
void XInput_CreatePads(int32_t n);
void XInput_ScanConnections();
// One per-frame read of a connected slot (0..3).
void XInput_PollPad(int32_t slot);
void XInput_SetDescription(int32_t slot);
int32_t XInput_MapButtonCode(int32_t slot, int32_t code);
int32_t XInput_MapAxisCode(int32_t slot, int32_t code);

// --- DirectInput-style, slots 4 to 11 ----------------------------------------------------
constexpr int32_t DINPUT_POOL_SIZE = 8;
void DInput_CreatePadPool();
// The number of devices kept, or -1: with DirectInput switched off (the
// four XInput-style slots only), or without the host's controller layer (no
// table at all).
int32_t DInput_Init();
void DInput_BindPads(int32_t firstSlot, int32_t n);
void DInput_Poll();
void DInput_Rescan();
void DInput_Shutdown();
// A point-of-view value (hundredths of a degree, low 16 bits all ones when
// centred) as a hat mask: 1 up, 2 right, 4 down, 8 left.
int32_t DInput_HatMask(uint32_t pov);
// The mapped layout of one read: 17 mapped buttons, 4 mapped axes, then the
// raw buttons and axes the mapping left unused.
void DInput_ApplyMapping(GamepadDevice* device, const float* axes, int32_t axisCount, const float* buttons,
                         int32_t buttonCount, const int32_t* hats, int32_t hatCount);
