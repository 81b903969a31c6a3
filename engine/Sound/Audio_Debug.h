// The audio engine's two debug overlays: one row per source of the audio
// layer (its buffers, gain, position and queue), and the state of one sync
// group. `audio_debug` and `audio_sync_group_debug` choose between them by
// replacing the runner's whole debug flag word (0x10 and 0x20).
//
// The overlays draw through a canvas of outlined text, filled rectangles and
// text widths; the default one is the debug overlay's own drawing, and the
// overlay step runs them in its window pixels, so whatever view, GUI size
// or render state the game's drawing left does not move or change them.
#pragma once

#include <cstdint>

constexpr unsigned kAudioDebugSourcesFlag = 0x10;
constexpr unsigned kAudioDebugSyncGroupFlag = 0x20;

struct AudioDebugCanvas {
    // Colours are 0xAARRGGBB.
    void (*printOutlined)(float x, float y, uint32_t outline, uint32_t colour, const char* text) = nullptr;
    void (*drawRect)(float x, float y, float width, float height, uint32_t colour) = nullptr;
    int32_t (*textWidth)(const char* text) = nullptr;
    int32_t (*lineHeight)() = nullptr;
};
AudioDebugCanvas& AudioDebug_Canvas();
// The canvas over the debug overlay's text, rectangles and line height.
AudioDebugCanvas AudioDebug_DefaultCanvas();

// audio_debug: the whole flag word becomes 0x10 when on, 0 when off.
void Audio_SetDebug(bool on);
// The source overlay (nothing without a current context of the audio layer).
void Audio_DrawDebug();
// The sync-group overlay of the group audio_sync_group_debug chose.
void Audio_DrawSyncDebug();
// The overlays the flag word asks for (the runner's overlay step).
void AudioDebug_DrawOverlays();

// Registers audio_debug at its place among the audio built-ins.
void AudioDebug_RegisterBuiltins();
