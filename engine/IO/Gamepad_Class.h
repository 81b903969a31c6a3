// The gamepad slots: one process-wide table of GamepadDevice records, slots
// 0-3 filled by the XInput-style back end and 4-11 by the DirectInput-style
// one, and the value rules every reader goes through (threshold, dead zone,
// edges, half axes, codes).
//
// What must stay true:
//  - a disconnected device reads all zero;
//  - every change of the connected flag posts exactly one system event;
//  - a code outside a device's counts reads 0 or false, never out of bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGamepadMapping;

// Button and axis code bits.
constexpr int32_t GP_CODE_AXIS_AS_BUTTON = 0x1000; // button code: half axis; axis code: button as axis
constexpr int32_t GP_CODE_NEGATIVE_HALF = 0x2000;
constexpr int32_t GP_CODE_SPARE = 0x4000;
constexpr int32_t GP_CODE_NEGATE = 0x8000;

class GamepadDevice {
public:
    GamepadDevice(int32_t buttons, int32_t axes);
    ~GamepadDevice();
    GamepadDevice(const GamepadDevice&) = delete;
    GamepadDevice& operator=(const GamepadDevice&) = delete;

    void SetConnected(bool connected);
    bool Connected() const { return m_connected; }
    void SetDescription(const char* text);
    const char* Description() const { return m_description; }
    void SetGuid(const uint8_t guid[16]);
    const char* GetGuid() const { return m_guid.empty() ? nullptr : m_guid.c_str(); }
    // "" when there is no mapping.
    std::string GetMappingString() const;
    CGamepadMapping* Mapping() const { return m_mapping; }
    void TestMapping(const char* text);
    void RemoveMapping();

    int32_t ButtonCount() const { return m_connected ? m_buttonCount : 0; }
    int32_t AxisCount() const { return m_connected ? m_axisCount : 0; }
    int32_t HatCount() const { return m_connected ? m_hatCount : 0; }
    bool ButtonDown(int32_t code) const;
    bool ButtonPressed(int32_t code) const;
    bool ButtonReleased(int32_t code) const;
    float ButtonValue(int32_t code) const;
    float AxisValue(int32_t code) const;
    int32_t HatValue(int32_t index) const;

    void SetVibration(float left, float right);
    float VibrationLeft() const { return m_vibrationLeft; }
    float VibrationRight() const { return m_vibrationRight; }
    void SetColour(int32_t colour);
    float Threshold() const { return m_threshold; }
    void SetThreshold(float t) { m_threshold = t; }
    float DeadZone() const { return m_deadZone; }
    void SetDeadZone(float d) { m_deadZone = d; }
    // No option exists on this platform: look-ups and sets always fail.
    bool FindOption(const char* name) const;
    bool SetOption(const char* name);

    // Either array may be null: that kind keeps its values.
    void UpdateValues(const float* buttons, const float* axes);
    void UpdateValuesWithHats(const float* buttons, const float* axes, const int32_t* hats);
    void Resize(int32_t buttons, int32_t axes);
    void ResizeWithHats(int32_t buttons, int32_t axes, int32_t hats);
    void Clear();

private:
    // A half-axis value from the current or the previous axes.
    float HalfAxis(int32_t code, bool previous) const;
    float ReadButton(int32_t code, bool previous) const;
    void FreeUnlistedMapping();

    bool m_connected = false;
    int32_t m_buttonCount = 0;
    int32_t m_axisCount = 0;
    int32_t m_hatCount = 0;
    std::vector<float> m_prevButtons, m_buttons, m_axes, m_prevAxes;
    std::vector<int32_t> m_hats, m_prevHats;
    CGamepadMapping* m_mapping = nullptr;
    std::string m_guid;
    float m_threshold = 0.5f;
    float m_deadZone = 0.0f;
    float m_vibrationLeft = 0.0f;
    float m_vibrationRight = 0.0f;
    char m_description[512] = {};
};

// --- the table -----------------------------------------------------------------------
void Gamepad_SetCount(int32_t n);
int32_t Gamepad_Count();
// Null for a slot outside the table or one not filled.
GamepadDevice* Gamepad_Device(int32_t slot);
void Gamepad_SetDevice(int32_t slot, GamepadDevice* device);
// The slot of a device, -1 when it is in none.
int32_t Gamepad_SlotOf(const GamepadDevice* device);
void Gamepad_PollAll();
void Gamepad_DevicesChanged();
void Gamepad_Shutdown();
void Gamepad_ReadOptions();

// The system events of connections (subtype 75): the asynchronous request
// layer delivers the map (and owns it from then on). Without a poster no
// map is made.
struct GamepadHooks {
    void (*postSystemEvent)(int32_t map) = nullptr;
    // The main window is the system's active window.
    bool (*windowActive)() = nullptr;
};
GamepadHooks& Gamepad_Hooks();

// Start-up: the family registrar (built-ins, mappings, the host layer) and
// the main window's creation (the pool before the window, the back ends
// after it).
void Gamepad_RegisterBuiltins();
// Pads that come and go reach the game as asynchronous system events (done
// by the registration).
void Gamepad_InstallSystemEvents();
void Gamepad_BeforeWindow();
void Gamepad_AfterWindow();
void Gamepad_EndRun();
