// The legacy sound layer, for data files that chose the older sound system:
// a table of sounds each played through four sources of the audio layer in
// turn, music files (".mp3", .mid, .midi) through the music player, and
// volume fades counted in frames.
//
// What must stay true:
//  - while the audio engine is chosen, or with "-noaudio", the table stays
//    empty and every sound_ built-in does nothing;
//  - a play slot, once taken, is never given back (a sound keeps its slot
//    until it is deleted or replaced);
//  - a sound's hardware sound plays its four sources round-robin, so a
//    fifth play restarts the first.
#pragma once

#include <cstdint>
#include <string>

struct CChunk;

// Loading: the legacy forms of the SOND and AUDO chunks.
void Sound_Free();
bool Sound_Init(const CChunk& chunk);
bool Wave_Init(const CChunk& chunk);
// Takes the sounds with the preload flag into play slots.
void Sound_Prepare();

// Resource back ends.
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index); // "<undefined>" for none
int32_t Sound_FindByName(const char* name);
int32_t Sound_Count();
int32_t Sound_Add(const char* file, int32_t kind, bool preload);
bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload);
bool Sound_Delete(int32_t index);
void Sound_DeleteAll();
// The stored kind (-1 for none) and preload flag (false for none).
int32_t Sound_GetKind(int32_t index);
bool Sound_GetPreload(int32_t index);
// sound_discard: the sound lets its hardware sound go (its play slot, never
// given back, stays taken); sound_restore loads it again.
void Sound_Discard(int32_t index);
void Sound_Restore(int32_t index);

// Slot operations.
void SoundSlot_ClearAll();
void SoundSlot_Play(const char* fileName, int32_t slot, bool loop);
bool SoundSlot_IsPlaying(const char* fileName, int32_t slot);
void SoundSlot_Stop(const char* fileName, int32_t slot);
void SoundSlot_StopAll();
void SoundSlot_SetVolume(int32_t slot, float volume, int32_t milliseconds);
void SoundSlot_SetMasterVolume(float volume);

// The legacy sound's play slot (loading it first), or -1.
int32_t Sound_GetHardwareId(int32_t index);
// The audio layer's source ids of a slot's hardware sound (4), or false.
bool SoundSlot_Sources(int32_t slot, int32_t out[4]);
// Fade steps left on a slot's hardware sound, and its volume.
int32_t SoundSlot_FadeSteps(int32_t slot);
float SoundSlot_Volume(int32_t slot);
// The sound start-up forgets the music file a run before left playing, so
// the first play of the new run stops nothing.
void LegacyMusic_Forget();
int32_t LegacyMusic_FadeSteps();
float LegacyMusic_Volume();
const std::string& LegacyMusic_CurrentName();

// Once per frame.
void SoundHardware_Tick();

// Installs the layer's steps in the sound start-up and frame step.
void LegacySound_InstallHooks();
// The 23 sound_ built-ins.
void LegacySound_RegisterBuiltins();
