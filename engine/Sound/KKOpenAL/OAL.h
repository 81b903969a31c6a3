// The calls of the engine's audio layer: device and context, sources,
// buffers, the listener and the error word. Everything above the layer
// talks to it only through these.
//
// What must stay true:
//  - every call takes the context lock for its whole run, so the mixer on
//    the device thread never sees a half-changed source;
//  - a failing call records its code in the process-wide last-error word
//    (and the context's copy); nothing else reports failure, and a query
//    that fails leaves its out value untouched;
//  - a call naming a source or buffer that does not exist does nothing
//    unless its rule says otherwise.
#pragma once

#include <cstdint>

#include "engine/Sound/KKOpenAL/OAL_Types.h"

// The audio tick time (microseconds): the audio engine's per-frame tick
// writes it; a source that starts playing takes it as its start time, so
// the mixer can place the start inside the next block.
extern int64_t g_AudioTickTime;

// Device and context.
bool OAL_Startup(const char* name, const int32_t* attributes);
// Starts the layer on a device that the caller made (the manual test
// device, or a device chosen elsewhere); the layer owns it from here on.
bool OAL_StartupOnDevice(ALCdevice_struct* device);
bool OAL_Shutdown();
bool OAL_IsStarted();
OALContext* OAL_CreateContext(ALCdevice_struct* device);
void OAL_DestroyContext(OALContext* context);
bool OAL_MakeContextCurrent(OALContext* context);
OALContext* OAL_GetCurrentContext();
ALCdevice_struct* OAL_GetContextsDevice(OALContext* context);
void OAL_GetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t count, int32_t* out);
const char* OAL_GetString(ALCdevice_struct* device, int32_t parameter);

// Capture.
ALCdevice_struct* OAL_CaptureOpenDevice(const char* name, int32_t frequency, int32_t format, int32_t bufferSize);
void OAL_CaptureStart(ALCdevice_struct* device);
void OAL_CaptureStop(ALCdevice_struct* device);
void OAL_CaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples);
void OAL_CaptureCloseDevice(ALCdevice_struct* device);

// Sources.
void OAL_GenSources(int32_t count, int32_t* ids);
void OAL_DeleteSources(int32_t count, const int32_t* ids);
void OAL_Sourcef(int32_t id, int32_t parameter, float value);
void OAL_Sourcei(int32_t id, int32_t parameter, int32_t value);
void OAL_Source3f(int32_t id, int32_t parameter, float x, float y, float z);
void OAL_GetSourcef(int32_t id, int32_t parameter, float* out);
void OAL_GetSourcei(int32_t id, int32_t parameter, int32_t* out);
void OAL_SourcePlay(int32_t id);
void OAL_SourcePause(int32_t id);
void OAL_SourceStop(int32_t id);
void OAL_SourceQueueBuffers(int32_t id, int32_t count, const int32_t* bufferIds);
void OAL_SourceUnqueueBuffers(int32_t id, int32_t count, int32_t* bufferIds);
void OAL_SetSourceListenerMask(int32_t id, int32_t mask);
void OAL_SetPlayListenerMask(int32_t mask);
void OAL_DistanceModel(int32_t model);

// Buffers.
void OAL_GenBuffers(int32_t count, int32_t* ids);
void OAL_DeleteBuffers(int32_t count, const int32_t* ids);
void OAL_BufferData(int32_t id, int32_t format, const void* data, int32_t size, int32_t frequency);
void OAL_SetBufferOwnsData(int32_t id);
void OAL_SetBufferName(int32_t id, const char* text);
bool OAL_IsBuffer(int32_t id);
void OAL_GetBufferi(int32_t id, int32_t parameter, int32_t* out);

// Listener.
void OAL_Listener3f(int32_t parameter, float x, float y, float z);
void OAL_Listenerf(int32_t parameter, float value);
void OAL_Listenerfv(int32_t parameter, const float* values);

// Returns the last-error word and resets it to 0.
int32_t OAL_GetError();
// Records an error in the last-error word and the current context.
void OAL_SetError(int32_t code);
