// Sound start-up, the frame's sound step and shutdown, whichever sound
// system the data file chose: the output device is opened for both and
// closed at the end; "-noaudio" opens nothing and the frame's step does
// nothing, but the game still hears that audio is available.
#pragma once

#include "engine/Sound/Audio_Main.h"

// The sound chunks go to the sound system the options chose: SOND and AUDO
// to the audio engine or to the legacy layer's table, AGRP to the audio
// engine only. A new pass empties both.
void Sound_RegisterChunkReaders();

// The sound step of the game's preparation: opens the output and starts the
// audio engine (Sound_CreateHardware), then prepares the sounds.
void Sound_PrepareGame();
void Sound_CreateHardware();
bool Sound_HardwareStarted();
// Per frame, unless "-noaudio": the legacy layer's tick, then Audio_Tick.
void Audio_FrameTick();
// After the game starts: the "audio_system_status" system event.
void Audio_QueueSystemStatus();
// The legacy layer's end (its layer fills it in).
void LegacySound_End();
// Shuts the audio engine down and closes the output device (and its
// thread); does nothing with "-noaudio" or when nothing was started.
void SoundHardware_End();

// The legacy layer's own steps, installed by that layer.
struct LegacySoundHooks {
    void (*clearSlots)() = nullptr;
    void (*prepare)() = nullptr;
    void (*tick)() = nullptr;
    void (*end)() = nullptr;
};
LegacySoundHooks& Sound_LegacyHooks();
