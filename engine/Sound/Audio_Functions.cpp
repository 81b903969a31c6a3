// The audio_ built-ins: each converts its arguments, calls one operation of
// the audio engine and turns the answer into the result. With "-noaudio"
// every one returns at once with its result left undefined, except
// audio_system_is_available and audio_sound_is_playable.
#include "engine/Sound/Audio_Functions.h"

#include <cstdint>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Sound/Audio_BufferSound.h"
#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// The common shape: return at once with audio off, else read the arguments
// through a view that never runs past the caller's array.
#define KK_AUDIO_BUILTIN(fname, count)                                                                            \
    void fname##_Body(ScriptValue& result, const ScriptValue* a);                                                \
    KK_BUILTIN(fname) {                                                                                          \
        if (g_CommandLine.noAudio) return;                                                                       \
        BuiltinArgs<(count > 0 ? count : 1)> view(argc, args);                                                                     \
        fname##_Body(result, view);                                                                              \
    }                                                                                                            \
    void fname##_Body(ScriptValue& result, const ScriptValue* a)

// Turns script calls into audio engine calls and registers them under their script names.
// KK_AUDIO_BUILTIN splits a built-in in two: a callback that tests the no-audio switch and wraps
// the arguments in a view, and a body that reads them and calls the engine. A body that reads
// arguments and answers with a number writes 0 before its first read, then overwrites it with the
// answer. Arguments are read from left to right. The state kept here is the slot table, which
// other layers must fill before Sound_RegisterBuiltins walks it.
void AudioFnReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }
void AudioFnMask(ScriptValue& result, int32_t mask) {
    // The detour through uint32_t keeps a mask with its top bit set from turning negative: -1, all
    // 32 bits set, comes out as 4294967295, and 0x80000000 as 2147483648. A double holds each
    // 32-bit value exactly, so no bit is lost on the way to the script.
    ScriptValue_SetReal(&result, static_cast<double>(static_cast<uint32_t>(mask)));
}
int32_t AudioFnInt(const ScriptValue* a, int i) { return Arg_GetInt32(a, i); }
double AudioFnDouble(const ScriptValue* a, int i) { return Arg_GetReal(a, i); }
// Reads a double and narrows it here, so precision is lost at this point: 16777217 becomes
// 16777216, since a float has 24 significant bits. The sound gain, pitch and track position
// setters go through Arg_GetFloat instead, so a change made here does not reach them.
float AudioFnRealF(const ScriptValue* a, int i) { return static_cast<float>(Arg_GetReal(a, i)); }

// Playing.

KK_AUDIO_BUILTIN(F_audio_play_sound, 3) {
    // This 0 is what the script gets if control leaves the body before the engine has answered,
    // for instance on an argument that cannot be converted. It sits in the body, behind the switch
    // test, so with audio off the result is still undefined and not 0.
    AudioFnReal(result, 0);
    const int32_t sound = AudioFnInt(a, 0);
    const double priority = AudioFnDouble(a, 1);
    // The loop flag stays an integer and is handed on unchanged; it is not reduced to 0 or 1 here,
    // unlike the flag of audio_create_sync_group.
    const int32_t loop = AudioFnInt(a, 2);
    AudioFnReal(result, Audio_PlaySound(sound, priority, loop));
}

KK_AUDIO_BUILTIN(F_audio_play_sound_at, 9) {
    AudioFnReal(result, 0);
    const int32_t sound = AudioFnInt(a, 0);
    // Several declarators in one statement are still initialised from left to right, so x, y and z
    // are read in argument order. Moving these reads into the call below would lose that
    // guarantee.
    const float x = AudioFnRealF(a, 1), y = AudioFnRealF(a, 2), z = AudioFnRealF(a, 3);
    const float reference = AudioFnRealF(a, 4), maximum = AudioFnRealF(a, 5), factor = AudioFnRealF(a, 6);
    const int32_t loop = AudioFnInt(a, 7);
    // Loop and priority stand in the opposite order to audio_play_sound: here loop is argument 7
    // and priority argument 8. Both are numbers that convert into each other silently, so a swap
    // would compile without an error.
    const double priority = AudioFnDouble(a, 8);
    AudioFnReal(result, Audio_PlaySoundAt(sound, x, y, z, reference, maximum, factor, loop, priority));
}

KK_AUDIO_BUILTIN(F_audio_play_sound_on, 4) {
    AudioFnReal(result, 0);
    // The emitter comes first and the sound second, both as plain int32_t. The compiler cannot
    // tell them apart, so this order has to match the parameters of Audio_PlaySoundOn.
    const int32_t emitter = AudioFnInt(a, 0);
    const int32_t sound = AudioFnInt(a, 1);
    const int32_t loop = AudioFnInt(a, 2);
    const double priority = AudioFnDouble(a, 3);
    AudioFnReal(result, Audio_PlaySoundOn(emitter, sound, loop, priority));
}

KK_AUDIO_BUILTIN(F_audio_play_in_sync_group, 2) {
    AudioFnReal(result, 0);
    const int32_t group = AudioFnInt(a, 0);
    const int32_t sound = AudioFnInt(a, 1);
    AudioFnReal(result, Audio_PlayInSyncGroup(group, sound));
}

// Stopping, pausing and resuming.

KK_AUDIO_BUILTIN(F_audio_stop_sound, 1) { Audio_StopSound(AudioFnInt(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_pause_sound, 1) { Audio_PauseSound(AudioFnInt(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_resume_sound, 1) { Audio_ResumeSound(AudioFnInt(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_stop_all, 0) {
    // The test keeps the call from reaching the engine unless the new audio system is in use;
    // audio_channel_num has the same guard. The other bodies here call the engine without asking,
    // so any such check for them has to be made by the engine function.
    if (Audio_IsNewSystem()) Audio_StopAll(false);
}
KK_AUDIO_BUILTIN(F_audio_pause_all, 0) { Audio_PauseAll(); }
KK_AUDIO_BUILTIN(F_audio_resume_all, 0) { Audio_ResumeAll(); }
KK_AUDIO_BUILTIN(F_audio_group_stop_all, 1) { Audio_GroupStopAll(AudioFnInt(a, 0)); }

// Queries.

KK_AUDIO_BUILTIN(F_audio_is_playing, 1) {
    AudioFnReal(result, 0);
    // Scripts get their truth values as numbers here, so the bool is spelled out as 1 or 0.
    AudioFnReal(result, Audio_IsPlaying(AudioFnInt(a, 0)) ? 1 : 0);
}
KK_AUDIO_BUILTIN(F_audio_is_paused, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_IsPaused(AudioFnInt(a, 0)) ? 1 : 0);
}
KK_AUDIO_BUILTIN(F_audio_exists, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_SoundExists(AudioFnInt(a, 0)) ? 1 : 0);
}
// Written out by hand because KK_AUDIO_BUILTIN returns before its body can touch the result. Here
// the 0 must be in place before the switch is tested, so that a script run with audio off gets a
// plain "no" instead of undefined. With audio on, the answer is the same as that of audio_exists.
KK_BUILTIN(F_audio_sound_is_playable) {
    ScriptValue_SetReal(&result, 0);
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Audio_SoundExists(Arg_GetInt32(a, 0)) ? 1 : 0);
}
KK_AUDIO_BUILTIN(F_audio_get_type, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_GetType(AudioFnInt(a, 0)));
}
// The answer is a string, so no 0 is written first: if the argument cannot be read, the result
// stays as it was on entry.
KK_AUDIO_BUILTIN(F_audio_get_name, 1) { ScriptValue_SetString(&result, Audio_GetName(AudioFnInt(a, 0))); }
KK_AUDIO_BUILTIN(F_audio_sound_length, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_SoundLength(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_sound_get_track_position, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_GetTrackPos(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_sound_set_track_position, 2) {
    // The id is read before the position so that a call with two bad arguments reports the first.
    // The result is never written, as in the other plain setters, and the script sees undefined.
    const int32_t id = AudioFnInt(a, 0);
    const float seconds = Arg_GetFloat(a, 1);
    Audio_SetTrackPos(id, seconds);
}
KK_AUDIO_BUILTIN(F_audio_system, 0) { AudioFnReal(result, Audio_IsNewSystem() ? 1 : 0); }
// The switch is deliberately not consulted: this answers 1 even with audio off. A script that
// wants to know whether a sound can be played has to ask audio_sound_is_playable.
KK_BUILTIN(F_audio_system_is_available) { ScriptValue_SetReal(&result, 1); }

// Gain and pitch.

KK_AUDIO_BUILTIN(F_audio_sound_gain, 3) {
    const int32_t id = AudioFnInt(a, 0);
    const float gain = Arg_GetFloat(a, 1);
    const int32_t ms = AudioFnInt(a, 2);
    Audio_SoundSetGain(id, gain, ms);
}
KK_AUDIO_BUILTIN(F_audio_sound_pitch, 2) {
    const int32_t id = AudioFnInt(a, 0);
    // One read may stay inside the call, because the id has already been fetched above and nothing
    // is left for the compiler to reorder. With both reads in the call, the order would be open.
    Audio_SoundSetPitch(id, Arg_GetFloat(a, 1));
}
KK_AUDIO_BUILTIN(F_audio_sound_get_gain, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_SoundGetGain(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_sound_get_pitch, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_SoundGetPitch(AudioFnInt(a, 0)));
}
// The short form for listener 0: audio_master_gain(0.5) does the same as audio_set_master_gain(0,
// 0.5). The listener_position, listener_velocity and listener_orientation built-ins fix the
// listener in the same way.
KK_AUDIO_BUILTIN(F_audio_master_gain, 1) { Audio_SetMasterGain(0, AudioFnRealF(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_set_master_gain, 2) {
    const int32_t listener = AudioFnInt(a, 0);
    Audio_SetMasterGain(listener, AudioFnRealF(a, 1));
}
KK_AUDIO_BUILTIN(F_audio_get_master_gain, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_GetMasterGain(AudioFnInt(a, 0)));
}

// Listener and listener masks.

KK_AUDIO_BUILTIN(F_audio_listener_position, 3) {
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const float v0 = AudioFnRealF(a, 0);
    const float v1 = AudioFnRealF(a, 1);
    const float v2 = AudioFnRealF(a, 2);
    Audio_ListenerSetPosition(0, v0, v1, v2);
}
KK_AUDIO_BUILTIN(F_audio_listener_set_position, 4) {
    // The listener takes argument 0, so the vector moves up by one compared with
    // audio_listener_position: its components are arguments 1 to 3, and the locals are numbered
    // after the arguments they come from.
    const int32_t listener = AudioFnInt(a, 0);
    const float v1 = AudioFnRealF(a, 1);
    const float v2 = AudioFnRealF(a, 2);
    const float v3 = AudioFnRealF(a, 3);
    Audio_ListenerSetPosition(listener, v1, v2, v3);
}
KK_AUDIO_BUILTIN(F_audio_listener_velocity, 3) {
    const float v0 = AudioFnRealF(a, 0);
    const float v1 = AudioFnRealF(a, 1);
    const float v2 = AudioFnRealF(a, 2);
    Audio_ListenerSetVelocity(0, v0, v1, v2);
}
KK_AUDIO_BUILTIN(F_audio_listener_set_velocity, 4) {
    const int32_t listener = AudioFnInt(a, 0);
    const float v1 = AudioFnRealF(a, 1);
    const float v2 = AudioFnRealF(a, 2);
    const float v3 = AudioFnRealF(a, 3);
    Audio_ListenerSetVelocity(listener, v1, v2, v3);
}
KK_AUDIO_BUILTIN(F_audio_listener_orientation, 6) {
    float v[6];
    // The loop gives the six reads a fixed order, as the separate statements do in the shorter
    // built-ins. The array then feeds the call, where the order of evaluation no longer matters
    // because nothing is converted there.
    for (int i = 0; i < 6; ++i) v[i] = AudioFnRealF(a, i);
    Audio_ListenerSetOrientation(0, v[0], v[1], v[2], v[3], v[4], v[5]);
}
KK_AUDIO_BUILTIN(F_audio_listener_set_orientation, 7) {
    const int32_t listener = AudioFnInt(a, 0);
    float v[6];
    // The shift by one skips the listener: v[0] comes from argument 1 and v[5] from argument 6,
    // the last of the seven the view covers. Without it the listener number would be taken as the
    // first component.
    for (int i = 0; i < 6; ++i) v[i] = AudioFnRealF(a, i + 1);
    Audio_ListenerSetOrientation(listener, v[0], v[1], v[2], v[3], v[4], v[5]);
}
KK_AUDIO_BUILTIN(F_audio_listener_get_data, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_GetListenerData(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_get_listener_count, 0) { AudioFnReal(result, Audio_GetListenerCount()); }
KK_AUDIO_BUILTIN(F_audio_get_listener_info, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_GetListenerInfo(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_get_listener_mask, 0) { AudioFnMask(result, Audio_GetListenerMask()); }
KK_AUDIO_BUILTIN(F_audio_set_listener_mask, 1) { Audio_SetListenerMask(AudioFnInt(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_sound_get_listener_mask, 1) {
    AudioFnReal(result, 0);
    // The placeholder goes through AudioFnReal, but the answer must go through AudioFnMask; sent
    // as a plain real, a mask with its top bit set would reach the script as a negative number.
    AudioFnMask(result, Audio_SoundGetListenerMask(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_sound_set_listener_mask, 2) {
    const int32_t voice = AudioFnInt(a, 0);
    Audio_SoundSetListenerMask(voice, AudioFnInt(a, 1));
}
KK_AUDIO_BUILTIN(F_audio_emitter_get_listener_mask, 1) {
    AudioFnReal(result, 0);
    AudioFnMask(result, Audio_EmitterGetListenerMask(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_emitter_set_listener_mask, 2) {
    const int32_t emitter = AudioFnInt(a, 0);
    Audio_EmitterSetListenerMask(emitter, AudioFnInt(a, 1));
}

// Emitters.

KK_AUDIO_BUILTIN(F_audio_emitter_create, 0) { AudioFnReal(result, Audio_CreateEmitter()); }
KK_AUDIO_BUILTIN(F_audio_emitter_free, 1) { Audio_FreeEmitter(AudioFnInt(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_emitter_exists, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_EmitterExists(AudioFnInt(a, 0)) ? 1 : 0);
}
KK_AUDIO_BUILTIN(F_audio_emitter_position, 4) {
    const int32_t emitter = AudioFnInt(a, 0);
    const float v1 = AudioFnRealF(a, 1);
    const float v2 = AudioFnRealF(a, 2);
    const float v3 = AudioFnRealF(a, 3);
    Audio_EmitterSetPosition(emitter, v1, v2, v3);
}
KK_AUDIO_BUILTIN(F_audio_emitter_velocity, 4) {
    const int32_t emitter = AudioFnInt(a, 0);
    const float v1 = AudioFnRealF(a, 1);
    const float v2 = AudioFnRealF(a, 2);
    const float v3 = AudioFnRealF(a, 3);
    Audio_EmitterSetVelocity(emitter, v1, v2, v3);
}
KK_AUDIO_BUILTIN(F_audio_emitter_gain, 2) {
    const int32_t emitter = AudioFnInt(a, 0);
    Audio_EmitterSetGain(emitter, AudioFnRealF(a, 1));
}
KK_AUDIO_BUILTIN(F_audio_emitter_pitch, 2) {
    const int32_t emitter = AudioFnInt(a, 0);
    Audio_EmitterSetPitch(emitter, AudioFnRealF(a, 1));
}
KK_AUDIO_BUILTIN(F_audio_emitter_falloff, 4) {
    const int32_t emitter = AudioFnInt(a, 0);
    // Reference, maximum and factor keep the order they have in audio_play_sound_at, where the
    // same three are arguments 4 to 6.
    const float reference = AudioFnRealF(a, 1), maximum = AudioFnRealF(a, 2), factor = AudioFnRealF(a, 3);
    Audio_EmitterFalloff(emitter, reference, maximum, factor);
}
KK_AUDIO_BUILTIN(F_audio_emitter_get_gain, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_EmitterGetGain(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_emitter_get_pitch, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_EmitterGetPitch(AudioFnInt(a, 0)));
}

// One body serves six script names: Velocity picks the getter and Axis the component, so <1, true>
// is registered as audio_emitter_get_vy. Axis must be 0, 1 or 2, as it indexes a three-element
// array. The macro cannot be used, since a template prefix in front of it would apply only to the
// first declaration it expands to.
template <int Axis, bool Velocity> KK_BUILTIN(F_audio_emitter_component) {
    if (g_CommandLine.noAudio) return;
    // Set after the switch test, so these getters behave like the ones made by the macro:
    // undefined with audio off, and 0 if the argument cannot be read.
    ScriptValue_SetReal(&result, 0);
    BuiltinArgs<1> a(argc, args);
    float v[3];
    if (Velocity) Audio_EmitterGetVelocity(Arg_GetInt32(a, 0), v);
    else Audio_EmitterGetPosition(Arg_GetInt32(a, 0), v);
    ScriptValue_SetReal(&result, v[Axis]);
}

KK_AUDIO_BUILTIN(F_audio_falloff_set_model, 1) { Audio_SetFalloffModel(AudioFnInt(a, 0)); }
KK_AUDIO_BUILTIN(F_audio_channel_num, 1) {
    if (Audio_IsNewSystem()) Audio_SetChannelCount(AudioFnInt(a, 0));
}

// Streams and sync groups.

KK_AUDIO_BUILTIN(F_audio_create_stream, 1) {
    AudioFnReal(result, 0);
    // The text is held in a named local, so it lives until the end of the body and therefore
    // outlasts the call that uses it.
    const TextArg name(a, 0);
    AudioFnReal(result, Audio_CreateStream(name));
}
KK_AUDIO_BUILTIN(F_audio_destroy_stream, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_DestroyStream(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_create_sync_group, 1) {
    AudioFnReal(result, 0);
    // The comparison makes a strict flag of the number: 1 or 5 gives true, 0 and negative values
    // such as -1 give false.
    AudioFnReal(result, Audio_CreateSyncGroup(AudioFnInt(a, 0) > 0));
}
KK_AUDIO_BUILTIN(F_audio_destroy_sync_group, 1) {
    // There is no answer to report, so this 0 is the final result. The start, pause, resume, stop
    // and debug built-ins for sync groups do likewise, while audio_stop_sound and its neighbours
    // leave undefined.
    AudioFnReal(result, 0);
    Audio_DestroySyncGroup(AudioFnInt(a, 0));
}
KK_AUDIO_BUILTIN(F_audio_start_sync_group, 1) {
    AudioFnReal(result, 0);
    Audio_StartSyncGroup(AudioFnInt(a, 0));
}
KK_AUDIO_BUILTIN(F_audio_pause_sync_group, 1) {
    AudioFnReal(result, 0);
    Audio_PauseSyncGroup(AudioFnInt(a, 0));
}
KK_AUDIO_BUILTIN(F_audio_resume_sync_group, 1) {
    AudioFnReal(result, 0);
    Audio_ResumeSyncGroup(AudioFnInt(a, 0));
}
KK_AUDIO_BUILTIN(F_audio_stop_sync_group, 1) {
    AudioFnReal(result, 0);
    Audio_StopSyncGroup(AudioFnInt(a, 0));
}
KK_AUDIO_BUILTIN(F_audio_sync_group_get_track_pos, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_SyncGroupGetTrackPos(AudioFnInt(a, 0)));
}
KK_AUDIO_BUILTIN(F_audio_sync_group_is_playing, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_SyncGroupIsPlaying(AudioFnInt(a, 0)) ? 1 : 0);
}
KK_AUDIO_BUILTIN(F_audio_sync_group_debug, 1) {
    AudioFnReal(result, 0);
    Audio_SyncGroupDebug(AudioFnInt(a, 0));
}

// Buffer sounds.

KK_AUDIO_BUILTIN(F_audio_create_buffer_sound, 6) {
    AudioFnReal(result, 0);
    int32_t v[6];
    // The six integers are read in ascending order before the engine is called, so a bad one is
    // met before any buffer sound has been created.
    for (int i = 0; i < 6; ++i) v[i] = AudioFnInt(a, i);
    AudioFnReal(result, Audio_CreateBufferSound(v[0], v[1], v[2], v[3], v[4], v[5]));
}
KK_AUDIO_BUILTIN(F_audio_free_buffer_sound, 1) {
    AudioFnReal(result, 0);
    AudioFnReal(result, Audio_FreeBufferSound(AudioFnInt(a, 0)));
}

// Retired music built-ins: they only say so.

KK_AUDIO_BUILTIN(F_audio_play_music, 0) { g_DebugConsole->Output("audio_play_music :: deprecated function\n"); }
// The name stays registered, so a script that still calls it gets a console line and an undefined
// result. The switch is tested first here too, so with audio off not even the message appears.
KK_AUDIO_BUILTIN(F_audio_stop_music, 0) { g_DebugConsole->Output("audio_stop_music :: deprecated function\n"); }
KK_AUDIO_BUILTIN(F_audio_pause_music, 0) { g_DebugConsole->Output("audio_pause_music :: deprecated function\n"); }
KK_AUDIO_BUILTIN(F_audio_resume_music, 0) {
    g_DebugConsole->Output("audio_resume_music :: deprecated function\n");
}
KK_AUDIO_BUILTIN(F_audio_music_is_playing, 0) {
    // Of the retired built-ins, this one alone writes a result, because callers test it: 0 reads
    // as "not playing", whatever else is sounding.
    AudioFnReal(result, 0);
    g_DebugConsole->Output("audio_music_is_playing :: deprecated function\n");
}
KK_AUDIO_BUILTIN(F_audio_music_gain, 0) { g_DebugConsole->Output("audio_music_gain :: deprecated function\n"); }

#undef KK_AUDIO_BUILTIN

// A slot that no layer has filled is a null pointer, and calling it would crash; the test makes an
// empty slot a step that does nothing.
void RunSoundSlot(void (*slot)()) {
    if (slot) slot();
}

} // namespace

// The table is a local static, built on the first call. A layer may therefore fill its slot even
// from a static initialiser in another source file, without depending on the order in which those
// run. Each caller gets a reference to the same object, so a write here is what registration later
// reads.
SoundBuiltinSlots& Sound_BuiltinSlots() {
    static SoundBuiltinSlots slots;
    return slots;
}

void Sound_RegisterBuiltins() {
    // The slots are read while registration runs. A slot assigned afterwards has no effect,
    // because nothing goes back to look at it again.
    const SoundBuiltinSlots& slots = Sound_BuiltinSlots();
    RunSoundSlot(slots.legacySound);
    RunSoundSlot(slots.cdAudio);

    Builtin_Register("audio_play_sound", F_audio_play_sound, 3);
    Builtin_Register("audio_play_sound_at", F_audio_play_sound_at, 9);
    Builtin_Register("audio_play_sound_on", F_audio_play_sound_on, 4);
    Builtin_Register("audio_play_in_sync_group", F_audio_play_in_sync_group, 4);

    // The last number is given to the registry on its own; the count in KK_AUDIO_BUILTIN only
    // sizes the view. Nothing ties the two together, so a built-in that gains an argument has to
    // be changed in both places.
    Builtin_Register("audio_stop_sound", F_audio_stop_sound, 1);
    Builtin_Register("audio_pause_sound", F_audio_pause_sound, 1);
    Builtin_Register("audio_resume_sound", F_audio_resume_sound, 1);
    Builtin_Register("audio_stop_all", F_audio_stop_all, 0);
    Builtin_Register("audio_pause_all", F_audio_pause_all, 0);
    Builtin_Register("audio_resume_all", F_audio_resume_all, 0);
    Builtin_Register("audio_group_stop_all", F_audio_group_stop_all, 1);

    Builtin_Register("audio_is_playing", F_audio_is_playing, 1);
    Builtin_Register("audio_is_paused", F_audio_is_paused, 1);
    Builtin_Register("audio_exists", F_audio_exists, 1);
    Builtin_Register("audio_sound_is_playable", F_audio_sound_is_playable, 1);
    Builtin_Register("audio_get_type", F_audio_get_type, 1);
    Builtin_Register("audio_get_name", F_audio_get_name, 1);
    Builtin_Register("audio_sound_length", F_audio_sound_length, 1);
    Builtin_Register("audio_sound_get_track_position", F_audio_sound_get_track_position, 1);
    Builtin_Register("audio_sound_set_track_position", F_audio_sound_set_track_position, 2);
    Builtin_Register("audio_system", F_audio_system, 0);
    Builtin_Register("audio_system_is_available", F_audio_system_is_available, 0);

    Builtin_Register("audio_sound_gain", F_audio_sound_gain, 3);
    Builtin_Register("audio_sound_pitch", F_audio_sound_pitch, 2);
    Builtin_Register("audio_sound_get_gain", F_audio_sound_get_gain, 1);
    Builtin_Register("audio_sound_get_pitch", F_audio_sound_get_pitch, 1);
    Builtin_Register("audio_master_gain", F_audio_master_gain, 1);
    Builtin_Register("audio_set_master_gain", F_audio_set_master_gain, 2);
    Builtin_Register("audio_get_master_gain", F_audio_get_master_gain, 1);
    // This slot is separate from audioGroups because its built-in belongs among the gain
    // functions, while the rest of the group built-ins come after audio_channel_num. One callback
    // could not register at two places in the order.
    RunSoundSlot(slots.groupSetGain);

    Builtin_Register("audio_listener_position", F_audio_listener_position, 3);
    Builtin_Register("audio_listener_set_position", F_audio_listener_set_position, 4);
    Builtin_Register("audio_listener_velocity", F_audio_listener_velocity, 3);
    Builtin_Register("audio_listener_set_velocity", F_audio_listener_set_velocity, 4);
    Builtin_Register("audio_listener_orientation", F_audio_listener_orientation, 6);
    Builtin_Register("audio_listener_set_orientation", F_audio_listener_set_orientation, 7);
    Builtin_Register("audio_listener_get_data", F_audio_listener_get_data, 1);
    Builtin_Register("audio_get_listener_count", F_audio_get_listener_count, 0);
    Builtin_Register("audio_get_listener_info", F_audio_get_listener_info, 1);
    Builtin_Register("audio_get_listener_mask", F_audio_get_listener_mask, 0);
    Builtin_Register("audio_set_listener_mask", F_audio_set_listener_mask, 1);
    Builtin_Register("audio_sound_get_listener_mask", F_audio_sound_get_listener_mask, 1);
    Builtin_Register("audio_sound_set_listener_mask", F_audio_sound_set_listener_mask, 2);
    Builtin_Register("audio_emitter_get_listener_mask", F_audio_emitter_get_listener_mask, 1);
    Builtin_Register("audio_emitter_set_listener_mask", F_audio_emitter_set_listener_mask, 2);

    Builtin_Register("audio_emitter_create", F_audio_emitter_create, 0);
    Builtin_Register("audio_emitter_free", F_audio_emitter_free, 1);
    Builtin_Register("audio_emitter_exists", F_audio_emitter_exists, 1);
    Builtin_Register("audio_emitter_position", F_audio_emitter_position, 4);
    Builtin_Register("audio_emitter_velocity", F_audio_emitter_velocity, 4);
    Builtin_Register("audio_emitter_gain", F_audio_emitter_gain, 2);
    Builtin_Register("audio_emitter_pitch", F_audio_emitter_pitch, 2);
    Builtin_Register("audio_emitter_falloff", F_audio_emitter_falloff, 4);
    Builtin_Register("audio_emitter_get_gain", F_audio_emitter_get_gain, 1);
    Builtin_Register("audio_emitter_get_pitch", F_audio_emitter_get_pitch, 1);
    // The template arguments alone tell these six apart: 0, 1 and 2 stand for x, y and z, with
    // false for position and true for velocity. A wrong pair would still compile and would return
    // another component.
    Builtin_Register("audio_emitter_get_x", F_audio_emitter_component<0, false>, 1);
    Builtin_Register("audio_emitter_get_y", F_audio_emitter_component<1, false>, 1);
    Builtin_Register("audio_emitter_get_z", F_audio_emitter_component<2, false>, 1);
    Builtin_Register("audio_emitter_get_vx", F_audio_emitter_component<0, true>, 1);
    Builtin_Register("audio_emitter_get_vy", F_audio_emitter_component<1, true>, 1);
    Builtin_Register("audio_emitter_get_vz", F_audio_emitter_component<2, true>, 1);
    Builtin_Register("audio_falloff_set_model", F_audio_falloff_set_model, 1);
    Builtin_Register("audio_channel_num", F_audio_channel_num, 1);

    RunSoundSlot(slots.audioGroups);

    Builtin_Register("audio_create_stream", F_audio_create_stream, 1);
    Builtin_Register("audio_destroy_stream", F_audio_destroy_stream, 1);

    Builtin_Register("audio_create_sync_group", F_audio_create_sync_group, 1);
    Builtin_Register("audio_destroy_sync_group", F_audio_destroy_sync_group, 1);
    Builtin_Register("audio_start_sync_group", F_audio_start_sync_group, 1);
    Builtin_Register("audio_pause_sync_group", F_audio_pause_sync_group, 1);
    Builtin_Register("audio_resume_sync_group", F_audio_resume_sync_group, 1);
    Builtin_Register("audio_stop_sync_group", F_audio_stop_sync_group, 1);
    Builtin_Register("audio_sync_group_get_track_pos", F_audio_sync_group_get_track_pos, 1);
    Builtin_Register("audio_sync_group_is_playing", F_audio_sync_group_is_playing, 1);
    Builtin_Register("audio_sync_group_debug", F_audio_sync_group_debug, 1);

    Builtin_Register("audio_create_buffer_sound", F_audio_create_buffer_sound, 6);
    Builtin_Register("audio_free_buffer_sound", F_audio_free_buffer_sound, 1);
    RunSoundSlot(slots.playQueues);
    RunSoundSlot(slots.recording);
    RunSoundSlot(slots.debug);

    Builtin_Register("audio_play_music", F_audio_play_music, 2);
    Builtin_Register("audio_stop_music", F_audio_stop_music, 0);
    Builtin_Register("audio_pause_music", F_audio_pause_music, 0);
    Builtin_Register("audio_resume_music", F_audio_resume_music, 0);
    Builtin_Register("audio_music_is_playing", F_audio_music_is_playing, 0);
    Builtin_Register("audio_music_gain", F_audio_music_gain, 2);
}
