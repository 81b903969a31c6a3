// The gamepad slot records and the table. The back ends (Gamepad_XInput,
// Gamepad_DInput) fill the values; everything that reads them goes through
// the rules here.
#include "engine/IO/Gamepad_Class.h"

#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/IO/Gamepad_Backends.h"
#include "engine/IO/Gamepad_Mapping.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/Joystick_Legacy.h"
#include "platform/Input/HostPads.h"
#include "engine/Runner/CommandLineSwitches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Never destroyed: a process that ends inside a run (game_end from a
// creation code) must not free the table under devices still listed in it.
std::vector<GamepadDevice*>& g_Table = *new std::vector<GamepadDevice*>;
GamepadHooks g_gamepadHooks;

void PostConnectionEvent(const char* type, int32_t slot) {
    // No map is made without a poster, because the receiver of the map becomes its owner and
    // nothing here would free it.
    if (!g_gamepadHooks.postSystemEvent) return;
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddString(map, "event_type", type);
    DsMap_AddReal(map, "pad_index", static_cast<double>(slot));
    g_gamepadHooks.postSystemEvent(map);
}

template <typename T> T At(const std::vector<T>& values, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(values.size()) ? values[static_cast<size_t>(index)] : T{};
}

} // namespace

GamepadDevice::GamepadDevice(int32_t buttons, int32_t axes) {
    Resize(buttons, axes);
}

GamepadDevice::~GamepadDevice() {
    FreeUnlistedMapping();
}

// A device owns its mapping only while the mapping is not listed; a listed one stays with the
// mapping list and may outlive the device. Each method that replaces m_mapping calls this first,
// or a parsed test mapping would leak.
void GamepadDevice::FreeUnlistedMapping() {
    if (m_mapping && !m_mapping->listed) delete m_mapping;
    m_mapping = nullptr;
}

void GamepadDevice::SetConnected(bool connected) {
    if (connected != m_connected) {
        m_connected = connected;
        // The event carries the slot found in the table, so a device has to be put in its slot
        // before it is connected; otherwise pad_index is -1. Setting the same state again posts
        // nothing.
        PostConnectionEvent(connected ? "gamepad discovered" : "gamepad lost", Gamepad_SlotOf(this));
    }
    if (!m_connected) Clear();
}

void GamepadDevice::SetDescription(const char* text) {
    // Also covers text that points at m_description itself: it compares equal, so snprintf never
    // copies the buffer onto itself. Longer text is cut to 511 characters.
    if (!text || std::strncmp(text, m_description, sizeof m_description) == 0) return;
    std::snprintf(m_description, sizeof m_description, "%s", text);
}

void GamepadDevice::SetGuid(const uint8_t guid[16]) {
    FreeUnlistedMapping();
    m_guid = Gamepad_GuidText(guid);
    m_mapping = Gamepad_FindMapping(guid);
}

std::string GamepadDevice::GetMappingString() const {
    return m_mapping ? m_mapping->ToString() : std::string();
}

void GamepadDevice::TestMapping(const char* text) {
    FreeUnlistedMapping();
    m_mapping = Gamepad_ParseMapping(text);
}

void GamepadDevice::RemoveMapping() {
    FreeUnlistedMapping();
}

float GamepadDevice::HalfAxis(int32_t code, bool previous) const {
    // Strips the flag bits to get the axis: 0x3001 is the negative half of axis 1. With a dead
    // zone of 0.2, -0.8 there reads 0.8 and +0.8 reads 0. Unlike in AxisValue, the value is not
    // rescaled.
    const int32_t index = code & ~(GP_CODE_AXIS_AS_BUTTON | GP_CODE_NEGATIVE_HALF | GP_CODE_SPARE);
    if (index >= m_axisCount) return 0.0f;
    const float v = At(previous ? m_prevAxes : m_axes, index);
    if (code & GP_CODE_NEGATIVE_HALF) return v < -m_deadZone ? std::fabs(v) : 0.0f;
    return v > m_deadZone ? v : 0.0f;
}

float GamepadDevice::ReadButton(int32_t code, bool previous) const {
    if (code < 0) return 0.0f;
    // Tested before the count, since the flag alone makes the code 0x1000 or more and the count
    // test would turn it away.
    if (code & GP_CODE_AXIS_AS_BUTTON) return HalfAxis(code, previous);
    if (code >= m_buttonCount) return 0.0f;
    return At(previous ? m_prevButtons : m_buttons, code);
}

bool GamepadDevice::ButtonDown(int32_t code) const {
    if (code < 0) return false;
    // The count is checked again because ReadButton gives 0 for a code outside it, and with a
    // threshold of 0 that would pass as down.
    return ReadButton(code, false) >= m_threshold && (code & GP_CODE_AXIS_AS_BUTTON || code < m_buttonCount);
}

bool GamepadDevice::ButtonPressed(int32_t code) const {
    return ButtonDown(code) && ReadButton(code, true) < m_threshold;
}

bool GamepadDevice::ButtonReleased(int32_t code) const {
    if (code < 0 || (!(code & GP_CODE_AXIS_AS_BUTTON) && code >= m_buttonCount)) return false;
    return ReadButton(code, false) < m_threshold && ReadButton(code, true) >= m_threshold;
}

float GamepadDevice::ButtonValue(int32_t code) const {
    return ReadButton(code, false);
}

float GamepadDevice::AxisValue(int32_t code) const {
    if (code < 0) return 0.0f;
    if (code & GP_CODE_AXIS_AS_BUTTON) {
        const int32_t index = code & ~GP_CODE_AXIS_AS_BUTTON;
        return index < m_buttonCount ? At(m_buttons, index) : 0.0f;
    }
    float sign = 1.0f;
    if (code & GP_CODE_NEGATE) {
        sign = -1.0f;
        code &= ~GP_CODE_NEGATE;
    }
    if (code >= m_axisCount) return 0.0f;
    const float v = At(m_axes, code), dz = m_deadZone;
    float result = v;
    // Beyond the dead zone the rest is stretched to the full range, so there is no jump at its
    // edge: with 0.2, -0.6 gives -(0.4 / 0.8) = -0.5. A dead zone of 1 would divide by zero, so
    // there the result is plain full deflection.
    if (dz > 0.0f) {
        if (std::fabs(v) < dz) result = 0.0f;
        else if (dz >= 1.0f) result = v >= 0.0f ? 1.0f : -1.0f;
        else result = std::copysign((std::fabs(v) - dz) / (1.0f - dz), v);
    }
    return result * sign;
}

int32_t GamepadDevice::HatValue(int32_t index) const {
    return index >= 0 && index < m_hatCount ? At(m_hats, index) : 0;
}

void GamepadDevice::SetVibration(float left, float right) {
    m_vibrationLeft = std::clamp(left, 0.0f, 1.0f);
    m_vibrationRight = std::clamp(right, 0.0f, 1.0f);
}

void GamepadDevice::SetColour(int32_t) {}

bool GamepadDevice::FindOption(const char*) const {
    return false;
}

bool GamepadDevice::SetOption(const char*) {
    return false;
}

void GamepadDevice::UpdateValues(const float* buttons, const float* axes) {
    // The shift happens on every call, even with null arrays, so a second call in one frame would
    // lose the pressed and released edges. The arrays passed in must hold at least m_buttonCount
    // and m_axisCount values.
    m_prevButtons = m_buttons;
    m_prevAxes = m_axes;
    if (buttons) m_buttons.assign(buttons, buttons + m_buttonCount);
    if (axes) m_axes.assign(axes, axes + m_axisCount);
}

void GamepadDevice::UpdateValuesWithHats(const float* buttons, const float* axes, const int32_t* hats) {
    UpdateValues(buttons, axes);
    m_prevHats = m_hats;
    if (hats) m_hats.assign(hats, hats + m_hatCount);
}

void GamepadDevice::Resize(int32_t buttons, int32_t axes) {
    ResizeWithHats(buttons, axes, m_hatCount);
}

void GamepadDevice::ResizeWithHats(int32_t buttons, int32_t axes, int32_t hats) {
    // Negative counts become 0. Values that still fit are kept, new ones start at 0, and the
    // current and previous vectors stay equally long.
    m_buttonCount = std::max(buttons, 0);
    m_axisCount = std::max(axes, 0);
    m_hatCount = std::max(hats, 0);
    m_buttons.resize(static_cast<size_t>(m_buttonCount));
    m_prevButtons.resize(static_cast<size_t>(m_buttonCount));
    m_axes.resize(static_cast<size_t>(m_axisCount));
    m_prevAxes.resize(static_cast<size_t>(m_axisCount));
    m_hats.resize(static_cast<size_t>(m_hatCount));
    m_prevHats.resize(static_cast<size_t>(m_hatCount));
}

void GamepadDevice::Clear() {
    // The previous values go too, so a button held when the pad is lost does not show up as
    // released.
    for (auto* v : {&m_buttons, &m_prevButtons, &m_axes, &m_prevAxes}) std::fill(v->begin(), v->end(), 0.0f);
    for (auto* v : {&m_hats, &m_prevHats}) std::fill(v->begin(), v->end(), 0);
}

// --- the table -----------------------------------------------------------------------

void Gamepad_SetCount(int32_t n) {
    g_ReleaseConsole->Output("Attempting to set gamepadcount to %d\n", n);
    if (n == Gamepad_Count()) return;
    // New slots start null. Shrinking drops the pointers without deleting the devices, so the
    // caller frees what it owns first, as Gamepad_Shutdown does.
    g_Table.resize(static_cast<size_t>(std::max(n, 0)), nullptr);
}

int32_t Gamepad_Count() {
    return static_cast<int32_t>(g_Table.size());
}

GamepadDevice* Gamepad_Device(int32_t slot) {
    return slot >= 0 && slot < Gamepad_Count() ? g_Table[static_cast<size_t>(slot)] : nullptr;
}

void Gamepad_SetDevice(int32_t slot, GamepadDevice* device) {
    if (slot >= 0 && slot < Gamepad_Count()) g_Table[static_cast<size_t>(slot)] = device;
}

int32_t Gamepad_SlotOf(const GamepadDevice* device) {
    for (int32_t i = 0; i < Gamepad_Count(); ++i) {
        if (g_Table[static_cast<size_t>(i)] == device) return i;
    }
    return -1;
}

GamepadHooks& Gamepad_Hooks() {
    return g_gamepadHooks;
}

void Gamepad_PostDiscovered() {
    // Repeats the event for pads already connected without touching their flags; a pad that
    // connected while no poster was set had its event dropped.
    for (int32_t i = 0; i < Gamepad_Count(); ++i) {
        const GamepadDevice* d = g_Table[static_cast<size_t>(i)];
        if (d && d->Connected()) PostConnectionEvent("gamepad discovered", i);
    }
}

void Gamepad_PollAll() {
    HostPads_Update();
    // Without a hook the window counts as active.
    const bool active = !g_gamepadHooks.windowActive || g_gamepadHooks.windowActive();
    // The DirectInput-style pads belong to the main window while it is in
    // the foreground: in the background their reads are refused, and their
    // slots keep the values (and the connection) of their last read.
    if (!g_CommandLine.noDirectInput && active) DInput_Poll();
    if (!XInput_IsLoaded() || !XInput_FeatureEnabled() || !active) return;
    for (int32_t i = 0; i < 4; ++i) {
        GamepadDevice* d = Gamepad_Device(i);
        if (d && d->Connected()) XInput_PollPad(i);
    }
}

void Gamepad_DevicesChanged() {
    Joystick_DetectPresent();
    XInput_ScanConnections();
    if (!g_CommandLine.noDirectInput) DInput_Rescan();
}

void Gamepad_Shutdown() {
    // The pool devices belong to the DirectInput side, which frees them
    // below; the XInput ones belong to their slots.
    for (int32_t i = 0; i < std::min(Gamepad_Count(), 4); ++i) delete g_Table[static_cast<size_t>(i)];
    // Emptied after the XInput-style devices are deleted and before DInput_Shutdown frees the
    // pool, so no slot is left pointing at a freed pool device. A count of 0 also lets a window
    // created after the next registration start the back ends anew.
    Gamepad_SetCount(0);
    DInput_Shutdown();
    Gamepad_EndRun();
}

void Gamepad_ReadOptions() {}
