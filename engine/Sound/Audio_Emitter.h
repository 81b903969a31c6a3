// Positional sound: the one listener, emitters that carry voices and give
// them position, velocity, falloff, gain and pitch, plays at a point or on
// an emitter, and the falloff model that picks the distance model of the
// audio layer.
//
// What must stay true:
//  - an emitter record lives until shutdown, so the pointer a voice holds
//    stays valid; an index names the same record for the whole run;
//  - position and velocity reach the voices on the next tick, never at once;
//  - bad indices are ignored by setters and give neutral values from
//    getters; everything is neutral while the new audio system is off.
#pragma once

#include <cstdint>

#include "engine/Sound/Audio_Main.h"

enum AudioFalloffModel : int32_t {
    audio_falloff_none = 0,
    audio_falloff_inverse_distance = 1,
    audio_falloff_inverse_distance_clamped = 2,
    audio_falloff_linear_distance = 3,
    audio_falloff_linear_distance_clamped = 4,
    audio_falloff_exponent_distance = 5,
    audio_falloff_exponent_distance_clamped = 6,
};

// Puts the listener, emitter and detach steps into the engine's tick hooks.
void Audio_InstallEmitterHooks();

// The listener (only index 0 exists); its master gain is the engine's
// (Audio_SetMasterGain).
struct AudioListener {
    float position[3] = {};
    float velocity[3] = {};
    float lookAt[3] = {0.0f, 0.0f, 1.0f};
    float up[3] = {0.0f, 1.0f, 0.0f};
};
const AudioListener& Audio_Listener();
void Audio_ListenerSetPosition(int32_t listener, float x, float y, float z);
void Audio_ListenerSetVelocity(int32_t listener, float x, float y, float z);
void Audio_ListenerSetOrientation(int32_t listener, float lookX, float lookY, float lookZ, float upX, float upY,
                                  float upZ);
// A new map of the listener's values, or -1.
int32_t Audio_GetListenerData(int32_t listener);
int32_t Audio_GetListenerInfo(int32_t listener);
int32_t Audio_GetListenerCount();
// Sends the listener to the audio layer (run by the tick).
void AudioListener_Apply();

// Falloff.
void Audio_SetFalloffModel(int32_t model);
int32_t Audio_GetFalloffModel();
// The layer's distance model for the current falloff model; -1 (no
// attenuation) for a model outside the table.
int32_t Audio_GetDistanceModel();

// Emitters.
int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
AudioEmitter* Audio_GetEmitter(int32_t index); // null outside the table
void Audio_EmitterSetPosition(int32_t index, float x, float y, float z);
void Audio_EmitterSetVelocity(int32_t index, float x, float y, float z);
void Audio_EmitterGetPosition(int32_t index, float out[3]);
void Audio_EmitterGetVelocity(int32_t index, float out[3]);
void Audio_EmitterFalloff(int32_t index, float reference, float maximum, float factor);
void Audio_EmitterSetGain(int32_t index, float gain);
float Audio_EmitterGetGain(int32_t index);
void Audio_EmitterSetPitch(int32_t index, float pitch);
float Audio_EmitterGetPitch(int32_t index);
void Audio_EmitterSetListenerMask(int32_t index, int32_t mask);
int32_t Audio_EmitterGetListenerMask(int32_t index);
int32_t Audio_EmitterCount();

// Positional plays; each gives the voice id (see the built-ins for the
// neutral answers).
int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float reference, float maximum, float factor,
                          int32_t loop, double priority);
int32_t Audio_PlaySoundOn(int32_t emitter, int32_t soundId, int32_t loop, double priority);
