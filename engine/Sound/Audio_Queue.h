// Raw samples between the game and the audio engine: buffer sounds made over
// a data buffer's bytes, play queues fed one data buffer after another (each
// played-out buffer reported by an asynchronous event), and recorders on
// capture devices delivering mono 16-bit audio at 16,000 Hz in data buffers
// about ten times a second.
//
// What must stay true:
//  - a buffer sound's audio buffer points into its data buffer (not
//    copied), which the game must keep while the sound exists;
//  - each data buffer queued on a play queue is reported exactly once:
//    played out, its voice released, or the queue freed;
//  - a recorder's device is closed when it stops or at audio shutdown.
#pragma once

#include <cstdint>

class ALCdevice_struct;
struct AudioVoice;

constexpr int32_t kAsyncEventRecording = 73;
constexpr int32_t kAsyncEventPlayQueue = 74;
constexpr int32_t kAudioRecordRate = 16000;

// Play queues (ids 200000 + slot).
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t queueId);
// Reports the buffers the voice's source has played out (and frees their
// buffer sounds); shutdown says whether the voice is being released.
void Audio_DrainQueue(AudioVoice* voice, int32_t queueId, bool shutdown);

// Recorders.
int32_t Audio_GetRecorderCount();
int32_t Audio_GetRecorderInfo(int32_t index);
int32_t Audio_StartRecording(int32_t index);
int32_t Audio_StopRecording(int32_t recorder);
void Audio_StopAllRecorders();
// Each tick: posts what every recorder has captured, when it is more than
// a tenth of a second.
void Audio_DeliverRecordings();

// Where capture devices come from: the audio layer's list and opener by
// default; tests put a device of their own in.
struct AudioCaptureSource {
    // Names each ended by NUL, the list ended by an empty name.
    const char* (*deviceList)() = nullptr;
    ALCdevice_struct* (*open)(const char* name) = nullptr;
};
void Audio_SetCaptureSource(const AudioCaptureSource& source);

// Installs the queue and recorder steps in the engine's tick and shutdown.
void AudioQueue_InstallHooks();
// audio_create_buffer_sound, audio_free_buffer_sound,
// audio_create_play_queue, audio_free_play_queue, audio_queue_sound,
// audio_get_recorder_count, audio_get_recorder_info,
// audio_start_recording and audio_stop_recording.
void AudioQueue_RegisterBuiltins();
// The four recording built-ins (they register apart from the queues).
void AudioRecording_RegisterBuiltins();
