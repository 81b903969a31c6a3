// Audio groups: the sound assets are split into groups; group 0 lives in the
// data file and is always loaded, every other group keeps its samples in
// "audiogroup%d.dat" beside the game and is prepared on request by a worker
// thread, the game hearing of the end through an asynchronous event.
//
// What must stay true:
//  - a group's state changes only on the main thread; the load thread
//    writes only the progress percent (under the group's lock);
//  - a group's file bytes stay alive while it is loading, loaded or
//    unloading, since its sounds point into them;
//  - a group unloads only once no active voice plays one of its sounds and
//    no stream or sync-group thread may still decode one from its file.
#pragma once

#include <cstdint>

struct CChunk;

enum AudioGroupState : int32_t {
    AUDIOGROUP_UNLOADED = 0,
    AUDIOGROUP_LOADING = 1,
    AUDIOGROUP_LOADED = 2,
    AUDIOGROUP_UNLOADING = 3,
};

constexpr int32_t kAsyncEventAudioGroup = 72;

// The AGRP chunk reader (registered by AudioGroup_RegisterChunkReaders,
// which also installs the group hooks of the engine).
bool AudioGroup_Load(const CChunk& chunk);
void AudioGroup_RegisterChunkReaders();
// Forgets every group (waiting for a load thread) and frees their data.
void AudioGroup_DestroyAll();

int32_t AudioGroup_Count();
int32_t AudioGroup_State(int32_t index);
bool AudioGroup_IsLoaded(int32_t index);
bool AudioGroup_StartLoad(int32_t index);
bool AudioGroup_Unload(int32_t index);
int32_t AudioGroup_GetProgress(int32_t index);
// The group's name, or "<undefined>" for a bad index.
const char* AudioGroup_GetName(int32_t index);
// Fills each group's sound list from the asset table (start-up).
void AudioGroup_CollectSounds();
// The per-frame step (run by the engine's tick).
void AudioGroup_Update();
void Audio_GroupSetGain(int32_t group, float gain, int32_t milliseconds);

// Called on the load thread after each prepared sound, with the new
// percent (tests pace the thread with it); null for none.
void AudioGroup_SetProgressHook(void (*hook)(int32_t group, int32_t percent));

// audio_group_load, _unload, _is_loaded, _load_progress, _name,
// _set_gain and _stop_all.
void AudioGroup_RegisterBuiltins();
// audio_group_set_gain, which registers apart from the other group names.
void AudioGroup_RegisterSetGain();
