// The DirectInput-style back end: slots 4 to 11, fed by the host's plain
// joysticks (those it does not serve as game controllers). Each slot holds
// one of eight pool devices for the whole run; binding only decides which
// physical joystick feeds it. A joystick whose product GUID has a mapping
// is read through it into the standard layout.
//
// What must stay true: the device list is newest first, so the joystick
// enumerated last takes slot 4; a freed pool device is the next one taken.
#include "engine/Base/Console.h"
#include "engine/IO/Gamepad_Backends.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/Gamepad_Mapping.h"
#include "platform/Input/HostPads.h"
#include "engine/Runner/CommandLineSwitches.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

struct DInputDevice {
    HostJoyInfo info;
    HostJoy* joy = nullptr;
    GamepadDevice* slotDevice = nullptr;
    int32_t buttonCount = 0;
    int32_t axisCount = 0;
    int32_t hatCount = 0;
};

// Never destroyed, like the slot table: the process may end inside a run.
std::deque<DInputDevice*>& g_Devices = *new std::deque<DInputDevice*>; // newest first
GamepadDevice* g_Pool[DINPUT_POOL_SIZE] = {};
std::vector<GamepadDevice*>& g_Free = *new std::vector<GamepadDevice*>; // popped from the back

void Release(DInputDevice* record) {
    HostJoy_Close(record->joy);
    delete record;
}

// Enumerated joysticks, newest first, each with its device open.
std::deque<DInputDevice*> Enumerate() {
    std::deque<DInputDevice*> list;
    for (const HostJoyInfo& info : HostJoy_Enumerate()) {
        DInputDevice* record = new DInputDevice;
        record->info = info;
        list.push_front(record);
    }
    return list;
}

bool Setup(DInputDevice* record) {
    record->joy = HostJoy_Open(record->info.instance);
    if (!record->joy) return false;
    HostJoy_Counts(record->joy, &record->buttonCount, &record->axisCount, &record->hatCount);
    return true;
}

void Bind(DInputDevice* record) {
    if (g_Free.empty()) return;
    GamepadDevice* device = g_Free.back();
    g_Free.pop_back();
    record->slotDevice = device;
    device->SetGuid(record->info.productGuid);
    device->SetDescription(device->Mapping() ? device->Mapping()->name.c_str() : record->info.productName.c_str());
}

void ReadInto(DInputDevice* record, const HostJoyState& state) {
    std::vector<float> buttons(static_cast<size_t>(record->buttonCount)), axes(static_cast<size_t>(record->axisCount));
    std::vector<int32_t> hats(static_cast<size_t>(record->hatCount));
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i] = state.buttons[i] ? 1.0f : 0.0f;
    for (size_t i = 0; i < axes.size(); ++i) axes[i] = static_cast<float>(static_cast<int16_t>(state.axes[i])) / 1000.0f;
    for (size_t i = 0; i < hats.size(); ++i) hats[i] = DInput_HatMask(state.pov[i]);
    GamepadDevice* device = record->slotDevice;
    if (device->Mapping()) {
        DInput_ApplyMapping(device, axes.data(), record->axisCount, buttons.data(), record->buttonCount, hats.data(),
                            record->hatCount);
    } else {
        device->ResizeWithHats(record->buttonCount, record->axisCount, record->hatCount);
        device->UpdateValuesWithHats(buttons.data(), axes.data(), hats.data());
    }
}

// An element read as a button or as an axis; marks what it used.
float MappedValue(const GamepadBinding& b, bool asButton, const float* axes, int32_t axisCount,
                  std::vector<bool>& axisUsed, const float* buttons, int32_t buttonCount,
                  std::vector<bool>& buttonUsed, const int32_t* hats, int32_t hatCount) {
    switch (b.kind) {
    case GPB_BUTTON:
        if (b.index < 0 || b.index >= buttonCount) return 0.0f;
        if (asButton) buttonUsed[static_cast<size_t>(b.index)] = true;
        return buttons[b.index];
    case GPB_AXIS:
        if (b.index < 0 || b.index >= axisCount) return 0.0f;
        if (asButton) return (axes[b.index] + 1.0f) / 2.0f;
        axisUsed[static_cast<size_t>(b.index)] = true;
        return axes[b.index];
    case GPB_HAT:
        if (b.index < 0 || b.index >= hatCount) return 0.0f;
        return (hats[b.index] & b.hatMask) != 0 ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

} // namespace

int32_t DInput_HatMask(uint32_t pov) {
    if ((pov & 0xFFFFu) == 0xFFFFu) return 0;
    static const int32_t kMasks[8] = {1, 3, 2, 6, 4, 12, 8, 9};
    return kMasks[((pov + 2250u) % 36000u) / 4500u];
}

void DInput_ApplyMapping(GamepadDevice* device, const float* axes, int32_t axisCount, const float* buttons,
                         int32_t buttonCount, const int32_t* hats, int32_t hatCount) {
    const CGamepadMapping* m = device->Mapping();
    std::vector<bool> buttonUsed(static_cast<size_t>(std::max(buttonCount, 0)));
    std::vector<bool> axisUsed(static_cast<size_t>(std::max(axisCount, 0)));
    std::vector<float> outButtons, outAxes;
    auto read = [&](int32_t element, bool asButton) {
        return MappedValue(m->bindings[element], asButton, axes, axisCount, axisUsed, buttons, buttonCount,
                           buttonUsed, hats, hatCount);
    };
    for (int32_t e = 0; e < 16; ++e) outButtons.push_back(read(e, true));
    outButtons.push_back(read(GPE_BACK, true));
    for (int32_t e = GPE_LEFTX; e <= GPE_RIGHTY; ++e) outAxes.push_back(read(e, false));
    for (int32_t i = 0; i < buttonCount; ++i) {
        if (!buttonUsed[static_cast<size_t>(i)]) outButtons.push_back(buttons[i]);
    }
    for (int32_t i = 0; i < axisCount; ++i) {
        if (!axisUsed[static_cast<size_t>(i)]) outAxes.push_back(axes[i]);
    }
    device->Resize(static_cast<int32_t>(outButtons.size()), static_cast<int32_t>(outAxes.size()));
    device->UpdateValues(outButtons.data(), outAxes.data());
}

void DInput_CreatePadPool() {
    g_Free.clear();
    for (int32_t i = DINPUT_POOL_SIZE - 1; i >= 0; --i) {
        if (!g_Pool[i]) g_Pool[i] = new GamepadDevice(128, 40);
        g_Free.push_back(g_Pool[i]);
    }
}

int32_t DInput_Init() {
    if (g_CommandLine.noDirectInput) {
        XInput_CreatePads(0);
        return -1;
    }
    int32_t kept = 0;
    // A new run of the outer loop finds the host layer ended with the last
    // window; the library itself stays loaded.
    if (XInput_IsLoaded()) HostPads_Startup();
    // Without the host's controller layer there are no devices to read,
    // plain joysticks or game controllers: no table is made, and no pad of
    // either kind is ever reported.
    if (!HostPads_Started()) return -1;
    for (DInputDevice* record : Enumerate()) {
        if (Setup(record)) {
            g_Devices.push_back(record);
            ++kept;
        } else {
            Release(record);
        }
    }
    XInput_CreatePads(DINPUT_POOL_SIZE);
    return kept;
}

void DInput_BindPads(int32_t firstSlot, int32_t n) {
    int32_t bound = 0;
    for (DInputDevice* record : g_Devices) {
        if (bound++ >= n) break;
        Bind(record);
    }
    for (int32_t i = 0; i < n && i < DINPUT_POOL_SIZE; ++i) Gamepad_SetDevice(firstSlot + i, g_Pool[i]);
}

void DInput_Poll() {
    for (DInputDevice* record : g_Devices) {
        HostJoyState state;
        if (HostJoy_Read(record->joy, &state)) {
            if (!record->slotDevice) continue;
            ReadInto(record, state);
            record->slotDevice->SetConnected(true);
        } else {
            if (record->slotDevice) record->slotDevice->SetConnected(false);
            g_ReleaseConsole->Output("Lost device -> %s - %08x\n", record->info.instanceName.c_str(), 0x8007001Eu);
        }
    }
}

void DInput_Rescan() {
    if (!HostPads_Started()) return;
    std::deque<DInputDevice*> fresh = Enumerate();
    std::deque<DInputDevice*> old = std::move(g_Devices);
    std::deque<DInputDevice*> kept;
    for (DInputDevice* record : fresh) {
        auto match = std::find_if(old.begin(), old.end(),
                                  [&](const DInputDevice* o) { return o->info.instance == record->info.instance; });
        if (match != old.end()) {
            kept.push_front(*match);
            old.erase(match);
            Release(record);
        } else if (Setup(record)) {
            kept.push_front(record);
            Bind(record);
        } else {
            Release(record);
        }
    }
    for (DInputDevice* lost : old) {
        if (lost->slotDevice) {
            lost->slotDevice->SetConnected(false);
            lost->slotDevice->SetDescription("");
            g_Free.push_back(lost->slotDevice);
        }
        Release(lost);
    }
    g_Devices = std::move(kept);
}

void DInput_Shutdown() {
    for (DInputDevice* record : g_Devices) Release(record);
    g_Devices.clear();
    g_Free.clear();
    for (GamepadDevice*& device : g_Pool) {
        delete device;
        device = nullptr;
    }
}
