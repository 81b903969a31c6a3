// The audio engine's voices: one voice slot per source of the audio layer,
// the rules by which a play request finds or steals one, stopping (soft and
// hard), pausing, gains with timed fades, pitch, play positions, streams,
// sync groups and the per-frame tick. The audio built-ins sit directly on
// these calls; each takes a sound id (every voice of that sound) or a voice
// id (400001 and up, that one instance).
//
// What must stay true:
//  - everything here runs on the main thread; stream channels are reached
//    only through COggAudio's requests;
//  - a voice id is handed out once per run and names one play; a voice slot
//    is never deleted until shutdown or a channel-count change;
//  - every operation gives its neutral result while the new audio system is
//    off (legacy data file, or "-noaudio");
//  - the gain sent to a voice's source is voice gain x sound gain x emitter
//    gain.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct AudioSound;

// A point that carries voices (Audio_Emitter.h owns the records).
struct AudioVoice;
struct AudioEmitter {
    float position[3] = {};
    float velocity[3] = {};
    bool active = false;
    float falloffReference = 100.0f;
    float falloffMaximum = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    int32_t listenerMask = 1;
    // A slot is null or may hold a voice that is no longer active.
    std::vector<AudioVoice*> voices;
};

struct AudioVoice {
    bool loop = false;
    bool active = false;
    int32_t stopCountdown = 0;
    bool streamVoice = false;
    bool stopRequested = false;
    int32_t sourceIndex = -1;
    int32_t voiceId = 0;
    int32_t soundId = -1;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    int32_t syncGroup = -1;
    int32_t listenerMask = 1;
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int64_t fadeStartTime = 0;
    int64_t fadeEndTime = 0;
    AudioEmitter* emitter = nullptr;
};

// Start-up and shutdown.
void Audio_Init();
void Audio_CreateSources(int32_t count);
void Audio_Shutdown();
void Audio_SetChannelCount(int32_t count);
bool Audio_IsNewSystem();
int32_t Audio_SourceCount();
int32_t Audio_VoiceLimit();
int32_t Audio_SourceId(int32_t sourceIndex);
std::vector<std::unique_ptr<AudioVoice>>& Audio_Voices();

// Playing.
// The sound a play names, or null after its message; *answer is then what
// the play gives: 0 for no such sound, `unloadedAnswer` when its audio
// group is not loaded.
AudioSound* Audio_SoundForPlay(int32_t soundId, int32_t unloadedAnswer, int32_t* answer);
int32_t Audio_PlaySound(int32_t soundId, double priority, int32_t loop);
AudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
// The next voice id, for a voice filled without Audio_StartVoice. Ids go
// up for the whole process, over every pass of the outer loop.
int32_t Audio_TakeVoiceId();
// The id the next voice will get.
int32_t Audio_PeekVoiceId();
bool AudioVoice_Start(AudioSound* sound, AudioVoice* voice);
// Fills a voice for a play and starts it; the positional plays share this.
// Gives the voice id (also when the sound could not start: the voice then
// stays inactive).
int32_t Audio_StartVoice(AudioVoice* voice, int32_t soundId, AudioSound* sound, float priority, bool loop);
// The common part of every play: a new voice id, the sound, loop and
// priority, gain 1 without a fade, pitch 1 and no stop under way (the
// listener mask is left as it was). Gives the id.
int32_t Audio_FillVoice(AudioVoice* voice, int32_t soundId, float priority, bool loop);

// Stopping, pausing, state.
void AudioVoice_Stop(AudioVoice* voice, bool hard);
void AudioVoice_Release(AudioVoice* voice);
// Whether a voice still sounds: it is active, its sound is there, and a
// stream plays or its source plays or is paused.
bool AudioVoice_Sounds(const AudioVoice* voice);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool hard);
// Soft stop of every active voice whose sound belongs to the audio group.
void Audio_GroupStopAll(int32_t group);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_SoundExists(int32_t id);
const char* Audio_GetName(int32_t id);
int32_t Audio_GetType(int32_t id);
AudioVoice* Audio_FindVoice(int32_t voiceId);
AudioVoice* Audio_FindVoiceOfSound(int32_t soundId);

// Gain, pitch, position.
void Audio_SoundSetGain(int32_t id, float gain, int32_t milliseconds);
float Audio_SoundGetGain(int32_t id);
void Audio_SoundSetPitch(int32_t id, float pitch);
float Audio_SoundGetPitch(int32_t id);
void Audio_SetTrackPos(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
float Audio_SoundLength(int32_t id);
void Audio_SetMasterGain(int32_t listener, float gain);
float Audio_GetMasterGain(int32_t listener);
void Audio_SetListenerMask(int32_t mask);
int32_t Audio_GetListenerMask();
void Audio_SoundSetListenerMask(int32_t voiceId, int32_t mask);
int32_t Audio_SoundGetListenerMask(int32_t voiceId);

// Streams from files and sync groups.
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t id);
// Finds a streamed sound's file in the game folder; empty when it is not there.
void Audio_ResolveStreamPath(AudioSound* sound);
int32_t Audio_CreateSyncGroup(bool looping);
void Audio_DestroySyncGroup(int32_t group);
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
bool Audio_SyncGroupIsPlaying(int32_t group);
double Audio_SyncGroupGetTrackPos(int32_t group);
void Audio_SyncGroupDebug(int32_t group);

// The per-frame step and the hooks of the layers above (audio groups, the
// listener, emitters, recorders, play queues): each runs at its place in
// the tick, at shutdown, or when a voice leaves its emitter or is released.
struct AudioTickHooks {
    void (*groups)() = nullptr;
    void (*listener)() = nullptr;
    void (*emitters)() = nullptr;
    void (*recorders)() = nullptr;
    void (*queues)() = nullptr;
    void (*stopRecorders)() = nullptr;
    void (*destroyGroups)() = nullptr;
    void (*clearEmitters)() = nullptr;
    void (*detachEmitter)(AudioVoice* voice) = nullptr;
    // A queue voice's processed buffers, reported as shut down.
    void (*drainQueue)(AudioVoice* voice) = nullptr;
};
AudioTickHooks& Audio_TickHooks();
void Audio_Tick();

// Prints "OpenAL error: ..." for a pending layer error and returns its code.
int32_t Audio_CheckError(const char* tag);
