// The game harness's input and picture (see GameHarness.h): scripted keys
// posted as the window procedure posts them, scripted pads standing in for
// the host's controllers, and the head-less graphics device: the null
// device, or the software device whose memory presenter keeps the last
// frame.
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/Gamepad_Backends.h"
#include "engine/IO/Gamepad_Class.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "platform/Graphics/GfxPresenters.h"
#include "platform/Window.h"

namespace {

constexpr int32_t kPadSlots = HOST_XPAD_USERS;

bool g_padScripted[kPadSlots] = {};
void (*g_savedPoll)() = nullptr;

// The device profile the harness replaced while its game runs.
GfxDeviceProfile g_savedProfile;
bool g_profileReplaced = false;

// The pads' part of the frame's input update: the scripted slots are read
// through the real back end's per-frame read; the host's own controllers
// stay out of scripted games.
void PollScriptedPads() {
    for (int32_t slot = 0; slot < kPadSlots; ++slot)
        if (g_padScripted[slot]) XInput_PollPad(slot);
}

void Quiet(const char*) {}

} // namespace

void GameHarness::HoldKey(int32_t key, int32_t from, int32_t to) {
    if (key < 0 || key >= IO_KEY_COUNT) ADD_FAILURE() << "no key " << key;
    m_keyHolds.push_back(KeyHold{key, from, to});
}

void GameHarness::HoldPad(int32_t slot, const HostXPadState& state, int32_t from, int32_t to) {
    if (slot < 0 || slot >= kPadSlots) {
        ADD_FAILURE() << "pad slot " << slot << " is not one of 0.." << kPadSlots - 1;
        return;
    }
    m_padHolds.push_back(PadHold{slot, state, from, to});
}

void GameHarness::MouseAt(int32_t x, int32_t y, int32_t from, int32_t to) {
    m_mouseHolds.push_back(MouseHold{x, y, from, to});
}

void GameHarness::HoldMouse(int32_t button, int32_t from, int32_t to) {
    if (button >= 1 && button <= 3) m_buttonHolds.push_back(KeyHold{button, from, to});
}

void GameHarness::InjectInput() {
    const int32_t frame = m_frames;
    for (const MouseHold& h : m_mouseHolds) {
        if (frame < h.from || frame > h.to || (h.x == m_mouseX && h.y == m_mouseY)) continue;
        IO_PostMouseMove(h.x, h.y);
        m_mouseX = h.x;
        m_mouseY = h.y;
    }
    bool buttons[4] = {};
    for (const KeyHold& h : m_buttonHolds)
        if (frame >= h.from && frame <= h.to) buttons[h.key] = true;
    for (int32_t b = 1; b < 4; ++b) {
        if (buttons[b] == m_buttonsDown[b]) continue;
        const int32_t x = m_mouseX < 0 ? 0 : m_mouseX, y = m_mouseY < 0 ? 0 : m_mouseY;
        if (buttons[b]) IO_PostMouseDown(b, x, y);
        else IO_PostMouseUp(b, x, y);
        m_buttonsDown[b] = buttons[b];
    }
    // Holds that have ended are dropped: a long scripted run holds keys
    // frame by frame.
    std::erase_if(m_keyHolds, [frame](const KeyHold& h) { return h.to < frame; });
    uint8_t down[IO_KEY_COUNT] = {};
    for (const KeyHold& h : m_keyHolds)
        if (h.key >= 0 && h.key < IO_KEY_COUNT && frame >= h.from && frame <= h.to) down[h.key] = 1;
    for (int32_t key = 0; key < IO_KEY_COUNT; ++key) {
        if (down[key] == m_keysDown[key]) continue;
        if (down[key] != 0) IO_PostKeyDown(key, false);
        else IO_PostKeyUp(key);
        m_keysDown[key] = down[key];
    }

    HostXPadState pads[kPadSlots];
    for (const PadHold& h : m_padHolds) {
        g_padScripted[h.slot] = true;
        if (frame < h.from || frame > h.to) continue;
        HostXPadState& p = pads[h.slot];
        const uint16_t buttons = p.buttons | h.state.buttons;
        p = h.state;
        p.buttons = buttons;
    }
    if (m_padHolds.empty()) return;
    if (IO_PollHooks().pollGamepads != PollScriptedPads) {
        g_savedPoll = IO_PollHooks().pollGamepads;
        IO_PollHooks().pollGamepads = PollScriptedPads;
    }
    if (Gamepad_Count() < kPadSlots) Gamepad_SetCount(kPadSlots);
    for (int32_t slot = 0; slot < kPadSlots; ++slot) {
        if (!g_padScripted[slot]) continue;
        HostXPad_SetStandIn(slot, &pads[slot]);
        GamepadDevice* device = Gamepad_Device(slot);
        if (device == nullptr) {
            device = new GamepadDevice(16, 4);
            Gamepad_SetDevice(slot, device);
            m_padsOwned = true;
        }
        if (!device->Connected()) {
            device->SetConnected(true);
            XInput_SetDescription(slot);
        }
    }
}

void GameHarness::StartGraphicsAndInput() {
    // As the runner starts up head-less: the null window's presenter keeps
    // frames in memory. The harness does not pace, so no vertical sync.
    Graphics_SetOutput(Quiet, Quiet);
    Display_ResetSyncState();
    Display_SetChangeCountdown(0);
    // The device is chosen here, once; a device made again after a loss or
    // a display reset is of the same kind.
    g_savedProfile = Gfx_GetDeviceProfile();
    g_profileReplaced = true;
    GfxDeviceProfile profile = g_savedProfile;
    profile.drawsTexels = m_drawPixels;
    Gfx_SetDeviceProfile(profile);
    // The head-less run's null window, which the window built-ins read.
    Window_Create(g_GameData.windowWidth, g_GameData.windowHeight, "", true);
    m_graphics = GR_D3D_Init(HostWindow_NativeHandle(Window_Handle()), g_GameData.windowWidth,
                             g_GameData.windowHeight, g_GameData.infoFlags & ~static_cast<uint32_t>(DISPLAY_VSYNC));
    if (!m_graphics) ADD_FAILURE() << "the head-less graphics device did not start";
    IO_Init();
}

void GameHarness::ReleasePads(bool freeDevices) {
    for (int32_t slot = 0; slot < kPadSlots; ++slot) {
        HostXPad_SetStandIn(slot, nullptr);
        g_padScripted[slot] = false;
    }
    if (IO_PollHooks().pollGamepads == PollScriptedPads) IO_PollHooks().pollGamepads = g_savedPoll;
    if (m_padsOwned && freeDevices) {
        for (int32_t slot = 0; slot < kPadSlots; ++slot) {
            delete Gamepad_Device(slot);
            Gamepad_SetDevice(slot, nullptr);
        }
        Gamepad_SetCount(0);
    }
    m_padsOwned = false;
}

void GameHarness::EndInput() {
    // The window's mouse outlives a game: a scripted one goes back to where
    // a fresh process has it, so the next game in this process starts there.
    if (m_mouseX != -1 || m_mouseY != -1) IO_PostMouseMove(0, 0);
    // The gamepad family's shutdown, when registered, frees the slots' pads.
    const bool tableFreed = IO_PollHooks().shutdownGamepads != nullptr;
    ReleasePads(!tableFreed);
    IO_End();
    IO_Clear();
}

void GameHarness::EndGraphics() {
    if (m_graphics) GR_Shutdown();
    Window_Destroy();
    if (g_profileReplaced) Gfx_SetDeviceProfile(g_savedProfile);
    g_profileReplaced = false;
    m_graphics = false;
    Graphics_SetOutput(nullptr, nullptr);
}

const GfxNullRecord* GameHarness::NullDeviceRecord() const {
    const auto& device = GR_D3D_Device();
    return m_graphics && device && device->IsNull() ? &device->NullRecord() : nullptr;
}

void GameHarness::CheckPixelReads() {
    const GfxNullRecord* record = NullDeviceRecord();
    if (record == nullptr || record->texelReads == 0 || m_pixelReadReported) return;
    m_pixelReadReported = true;
    ADD_FAILURE() << "pixels were read back by frame " << m_frames
                  << ", but the null device drew none: call DrawPixels() before LoadGame";
}

GameHarness::Capture GameHarness::CaptureFrame() const {
    Capture out;
    if (m_graphics && !m_drawPixels) {
        ADD_FAILURE() << "no frame to capture: the null device draws no pixels; call DrawPixels() before LoadGame";
        return out;
    }
    if (!m_graphics || !GR_D3D_SwapChain()) return out;
    const auto* memory = dynamic_cast<const CMemoryPresenter*>(GR_D3D_SwapChain()->GetPresenter().get());
    if (memory == nullptr || memory->Presents() == 0) return out;
    out.width = static_cast<int32_t>(memory->Width());
    out.height = static_cast<int32_t>(memory->Height());
    const std::vector<uint8_t>& bgra = memory->Bgra();
    out.rgba.resize(bgra.size());
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        out.rgba[i] = bgra[i + 2];
        out.rgba[i + 1] = bgra[i + 1];
        out.rgba[i + 2] = bgra[i];
        out.rgba[i + 3] = bgra[i + 3];
    }
    return out;
}
