// The listener, emitters, positional plays and the falloff model (see
// Audio_Emitter.h for what must stay true).
#include "engine/Sound/Audio_Emitter.h"

#include <memory>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Enums.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

constexpr int32_t kEmitterGrowth = 8;
// Indexed by AudioFalloffModel, so the order must follow that enum: model 3 gives
// AL_LINEAR_DISTANCE. Entry 0 is OpenAL's value for no distance attenuation.
constexpr int32_t kFalloffDistanceModels[7] = {
    0,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};

// The table owns its records through unique_ptr, so growing the vector moves the pointers and not
// the emitters. Voices hold raw AudioEmitter pointers and depend on that; storing the records by
// value would break them.
struct EmitterLayerState {
    AudioListener listener;
    int32_t falloffModel = audio_falloff_none;
    std::vector<std::unique_ptr<AudioEmitter>> emitters;
};

// Made on first use and never deleted, so no destructor runs at exit and a late call still finds
// the state.
EmitterLayerState& EmitterLayer() {
    static EmitterLayerState* state = new EmitterLayerState;
    return *state;
}

bool EmittersOff() { return !Audio_IsNewSystem(); }

// Gives null while the new system is off, for an index outside the table and for a slot that has
// no record yet. It does not test active, so a freed emitter can still be read and written until
// its slot is handed out again.
AudioEmitter* EmitterAt(int32_t index) {
    auto& table = EmitterLayer().emitters;
    if (EmittersOff() || index < 0 || index >= static_cast<int32_t>(table.size())) return nullptr;
    return table[static_cast<size_t>(index)].get();
}

// Replaces the whole record, voice list included, so a reused index inherits nothing from its
// former owner. The listener mask starts from the engine's current one.
void ResetEmitter(AudioEmitter& e) {
    e = AudioEmitter{};
    e.listenerMask = Audio_GetListenerMask();
}

// A voice that still plays on this emitter (a voice slot may since have
// been reused for another play).
bool VoiceOnEmitter(const AudioVoice* v, const AudioEmitter* e) {
    // The source index must be tested before callers pass it to Audio_SourceId, and a voice whose
    // stop countdown is running no longer takes changes from the emitter.
    return v && v->active && v->emitter == e && v->stopCountdown == 0 && v->sourceIndex >= 0;
}

// Leaves the error check to the caller, which reads it once for all three values.
void SendEmitterFalloff(const AudioEmitter& e, int32_t source) {
    OAL_Sourcef(source, AL_MAX_DISTANCE, e.falloffMaximum);
    OAL_Sourcef(source, AL_REFERENCE_DISTANCE, e.falloffReference);
    OAL_Sourcef(source, AL_ROLLOFF_FACTOR, e.falloffFactor);
}

// Every active emitter moves the voices that still sound on it; a voice that
// ended by itself is dropped here, so calls on its id no longer find it.
void TickEmitters() {
    for (auto& slot : EmitterLayer().emitters) {
        AudioEmitter* e = slot.get();
        if (!e || !e->active) continue;
        // Taken by reference so that entries can be set to null in place. The list keeps its
        // length during the walk, and AttachVoice fills the empty entries later.
        for (AudioVoice*& v : e->voices) {
            if (!v) continue;
            // A voice taken over for a play elsewhere (a stolen stream voice
            // is not detached when it stops) is not this emitter's to move.
            if (v->emitter != e) {
                v = nullptr;
                continue;
            }
            if (!AudioVoice_Sounds(v)) {
                // Off the emitter here, where its list is walked: the release
                // then has no emitter to detach it from.
                v->emitter = nullptr;
                AudioVoice_Release(v);
                v = nullptr;
                continue;
            }
            // Position and velocity are sent on each tick for each sounding voice, changed or not;
            // this is how the values stored by the setters reach voices that are already playing.
            const int32_t source = Audio_SourceId(v->sourceIndex);
            OAL_Source3f(source, AL_POSITION, e->position[0], e->position[1], e->position[2]);
            OAL_Source3f(source, AL_VELOCITY, e->velocity[0], e->velocity[1], e->velocity[2]);
            if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error updating emitter\n");
        }
    }
}

// Sets entries to null and does not erase them, so the list keeps its length. The loop goes on
// after a match because a voice can stand in the list twice. The voice's own emitter pointer is
// left as it was.
void DetachVoiceFromEmitter(AudioVoice* v) {
    if (!v->emitter) return;
    for (AudioVoice*& slot : v->emitter->voices)
        if (slot == v) slot = nullptr;
}

// Destroys the records, so any emitter pointer a voice still holds is invalid afterwards. Run it
// only when voices no longer use theirs.
void ClearEmitterLayer() {
    EmitterLayerState& s = EmitterLayer();
    for (auto& e : s.emitters)
        if (e) e->voices.clear();
    s.emitters.clear();
    s.listener = AudioListener{};
    s.falloffModel = audio_falloff_none;
}

// Takes the first entry that is empty, holds an ended voice or already holds this one, and grows
// the list only when there is none: with entries null, A, B the voice goes into the first. Entries
// are read through their pointers even after the voice has ended, so voice records must outlive
// the lists that name them.
void AttachVoice(AudioEmitter* e, AudioVoice* v) {
    v->emitter = e;
    v->listenerMask = e->listenerMask;
    for (AudioVoice*& slot : e->voices) {
        if (!slot || !slot->active || slot == v) {
            slot = v;
            return;
        }
    }
    e->voices.push_back(v);
}

} // namespace

// The functions installed here are local to this file, so the engine reaches them through these
// pointers alone, apart from AudioListener_Apply.
void Audio_InstallEmitterHooks() {
    AudioTickHooks& hooks = Audio_TickHooks();
    hooks.listener = AudioListener_Apply;
    hooks.emitters = TickEmitters;
    hooks.clearEmitters = ClearEmitterLayer;
    hooks.detachEmitter = DetachVoiceFromEmitter;
}

// Listener.

const AudioListener& Audio_Listener() { return EmitterLayer().listener; }

void Audio_ListenerSetPosition(int32_t listener, float x, float y, float z) {
    if (EmittersOff() || listener != 0) return;
    float* p = EmitterLayer().listener.position;
    p[0] = x, p[1] = y, p[2] = z;
}

void Audio_ListenerSetVelocity(int32_t listener, float x, float y, float z) {
    if (EmittersOff() || listener != 0) return;
    float* v = EmitterLayer().listener.velocity;
    v[0] = x, v[1] = y, v[2] = z;
}

// The vectors are stored as given, with no check of their length or of the angle between them.
void Audio_ListenerSetOrientation(int32_t listener, float lookX, float lookY, float lookZ, float upX, float upY,
                                  float upZ) {
    if (EmittersOff() || listener != 0) return;
    AudioListener& l = EmitterLayer().listener;
    l.lookAt[0] = lookX, l.lookAt[1] = lookY, l.lookAt[2] = lookZ;
    l.up[0] = upX, l.up[1] = upY, l.up[2] = upZ;
}

int32_t Audio_GetListenerData(int32_t listener) {
    if (EmittersOff() || listener != 0) return -1;
    const AudioListener& l = EmitterLayer().listener;
    const DsMapSeed entries[] = {
        {"x", l.position[0], nullptr},      {"y", l.position[1], nullptr},      {"z", l.position[2], nullptr},
        {"vx", l.velocity[0], nullptr},     {"vy", l.velocity[1], nullptr},     {"vz", l.velocity[2], nullptr},
        {"lookat_x", l.lookAt[0], nullptr}, {"lookat_y", l.lookAt[1], nullptr}, {"lookat_z", l.lookAt[2], nullptr},
        {"up_x", l.up[0], nullptr},         {"up_y", l.up[1], nullptr},         {"up_z", l.up[2], nullptr},
    };
    // The count comes from the array itself, so a new row above needs no change here.
    return DsMap_Create(static_cast<int32_t>(sizeof entries / sizeof entries[0]), entries);
}

int32_t Audio_GetListenerInfo(int32_t listener) {
    if (listener != 0) return -1;
    // The mask is the bit of the listener's index, so listener 0 gives 1. The count passed below
    // is written by hand and must match these rows.
    const DsMapSeed entries[] = {
        {"name", 0.0, "default"},
        {"mask", static_cast<double>(1u << listener), nullptr},
        {"index", static_cast<double>(listener), nullptr},
    };
    return DsMap_Create(3, entries);
}

int32_t Audio_GetListenerCount() { return 1; }

// The error is read after each call, so a message names the step that failed and the later steps
// still run.
void AudioListener_Apply() {
    const AudioListener& l = EmitterLayer().listener;
    OAL_Listener3f(AL_POSITION, l.position[0], l.position[1], l.position[2]);
    if (const int32_t e = OAL_GetError()) g_ReleaseConsole->Output("Error setting listener position %d\n", e);
    OAL_Listener3f(AL_VELOCITY, l.velocity[0], l.velocity[1], l.velocity[2]);
    if (const int32_t e = OAL_GetError()) g_ReleaseConsole->Output("Error setting listener velocity %d\n", e);
    // AL_ORIENTATION takes six floats in one array, the look direction first and then the up
    // vector.
    const float orientation[6] = {l.lookAt[0], l.lookAt[1], l.lookAt[2], l.up[0], l.up[1], l.up[2]};
    OAL_Listenerfv(AL_ORIENTATION, orientation);
    if (const int32_t e = OAL_GetError())
        g_ReleaseConsole->Output("Error setting listener orientation %d\n", e);
}

// Falloff.

void Audio_SetFalloffModel(int32_t model) {
    EmitterLayer().falloffModel = model;
    if (model >= 0 && model <= 6) {
        OAL_DistanceModel(kFalloffDistanceModels[model]);
        return;
    }
    g_ReleaseConsole->Output("Attempting to set audio falloff to unknown model\n");
}

int32_t Audio_GetFalloffModel() { return EmitterLayer().falloffModel; }

int32_t Audio_GetDistanceModel() {
    const int32_t model = EmitterLayer().falloffModel;
    if (model >= 0 && model <= 6) return kFalloffDistanceModels[model];
    g_ReleaseConsole->Output("Audio falloff is an unknown model\n");
    return -1;
}

// Emitters.

int32_t Audio_CreateEmitter() {
    if (EmittersOff()) return -1;
    auto& table = EmitterLayer().emitters;
    for (size_t i = 0; i < table.size(); ++i) {
        // The record has to exist before its active flag is read on the next line.
        if (!table[i]) table[i] = std::make_unique<AudioEmitter>();
        if (table[i]->active) continue;
        // The reset overwrites the active flag too, so it must come before the flag is set.
        ResetEmitter(*table[i]);
        table[i]->active = true;
        return static_cast<int32_t>(i);
    }
    // The new slots stay empty until a walk reaches them: the count of
    // filled slots (the runner's resource report) is the emitters made.
    const size_t first = table.size();
    table.resize(first + kEmitterGrowth);
    table[first] = std::make_unique<AudioEmitter>();
    ResetEmitter(*table[first]);
    table[first]->active = true;
    return static_cast<int32_t>(first);
}

void Audio_FreeEmitter(int32_t index) {
    AudioEmitter* e = EmitterAt(index);
    if (!e) return;
    // A stop may detach (and null) list slots, so walk a copy.
    const std::vector<AudioVoice*> voices = e->voices;
    for (AudioVoice* v : voices)
        if (v && v->active && v->stopCountdown == 0 && v->sourceIndex >= 0) Audio_StopSound(v->voiceId);
    // Only the flag changes. The record stays where it is for voices that still point to it, the
    // tick passes over it, and Audio_CreateEmitter may give the index out again.
    e->active = false;
}

bool Audio_EmitterExists(int32_t index) {
    const AudioEmitter* e = EmitterAt(index);
    return e && e->active;
}

AudioEmitter* Audio_GetEmitter(int32_t index) { return EmitterAt(index); }

void Audio_EmitterSetPosition(int32_t index, float x, float y, float z) {
    if (AudioEmitter* e = EmitterAt(index)) e->position[0] = x, e->position[1] = y, e->position[2] = z;
}

void Audio_EmitterSetVelocity(int32_t index, float x, float y, float z) {
    if (AudioEmitter* e = EmitterAt(index)) e->velocity[0] = x, e->velocity[1] = y, e->velocity[2] = z;
}

void Audio_EmitterGetPosition(int32_t index, float out[3]) {
    const AudioEmitter* e = EmitterAt(index);
    for (int i = 0; i < 3; ++i) out[i] = e ? e->position[i] : 0.0f;
}

void Audio_EmitterGetVelocity(int32_t index, float out[3]) {
    const AudioEmitter* e = EmitterAt(index);
    for (int i = 0; i < 3; ++i) out[i] = e ? e->velocity[i] : 0.0f;
}

// Unlike position and velocity, the new falloff goes to the sounding voices at once, and later
// plays on the emitter take it from the record.
void Audio_EmitterFalloff(int32_t index, float reference, float maximum, float factor) {
    AudioEmitter* e = EmitterAt(index);
    if (!e) return;
    e->falloffReference = reference;
    e->falloffMaximum = maximum;
    e->falloffFactor = factor;
    for (AudioVoice* v : e->voices) {
        if (!VoiceOnEmitter(v, e)) continue;
        SendEmitterFalloff(*e, Audio_SourceId(v->sourceIndex));
        if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error updating emitter\n");
    }
}

// A negative gain or a NaN fails the test and leaves the old value. The gain is only stored here;
// Audio_PlaySoundOn multiplies it in when a play starts.
void Audio_EmitterSetGain(int32_t index, float gain) {
    AudioEmitter* e = EmitterAt(index);
    if (e && gain >= 0.0f) e->gain = gain;
}

float Audio_EmitterGetGain(int32_t index) {
    const AudioEmitter* e = EmitterAt(index);
    return e ? e->gain : 0.0f;
}

void Audio_EmitterSetPitch(int32_t index, float pitch) {
    AudioEmitter* e = EmitterAt(index);
    // Written as a negated comparison so that a NaN is refused as well; pitch < 0 would let it
    // through.
    if (!e || !(pitch >= 0.0f)) return;
    e->pitch = pitch;
    for (AudioVoice* v : e->voices) {
        if (!VoiceOnEmitter(v, e)) continue;
        // The sound is looked up again for each voice, and a voice whose sound is gone keeps its
        // pitch. The source gets the product, as at the start of a play: a sound at 1.5 on an
        // emitter at 2 runs at 3.
        const AudioSound* s = Audio_GetSound(v->soundId);
        if (s) OAL_Sourcef(Audio_SourceId(v->sourceIndex), AL_PITCH, s->pitch * pitch);
    }
}

float Audio_EmitterGetPitch(int32_t index) {
    const AudioEmitter* e = EmitterAt(index);
    // The neutral pitch is 1, which changes nothing when multiplied, while the gain getter answers
    // 0 for a bad index.
    return e ? e->pitch : 1.0f;
}

// Voices already attached are not touched here; AttachVoice copies the mask to a voice when its
// play begins.
void Audio_EmitterSetListenerMask(int32_t index, int32_t mask) {
    if (AudioEmitter* e = EmitterAt(index)) e->listenerMask = mask;
}

int32_t Audio_EmitterGetListenerMask(int32_t index) {
    const AudioEmitter* e = EmitterAt(index);
    return e ? e->listenerMask : 1;
}

// Counts the records made, freed ones included: after three creates and one free it still gives 3.
int32_t Audio_EmitterCount() {
    int32_t count = 0;
    for (const auto& e : EmitterLayer().emitters)
        if (e) ++count;
    return count;
}

// Positional plays.

int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float reference, float maximum, float factor,
                          int32_t loop, double priority) {
    if (EmittersOff() || g_CommandLine.noAudio) return -1;
    int32_t refused = 0;
    AudioSound* sound = Audio_SoundForPlay(soundId, 0, &refused);
    if (!sound) return refused;
    AudioVoice* v = Audio_AllocVoice(soundId, static_cast<float>(priority));
    if (!v) return -1;
    const int32_t id = Audio_FillVoice(v, soundId, static_cast<float>(priority), loop > 0);
    const int32_t source = Audio_SourceId(v->sourceIndex);
    if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error prior to playing sample\n");
    // With 0 the position counts as a point in the world and not as an offset from the listener.
    OAL_Sourcei(source, AL_SOURCE_RELATIVE, 0);
    OAL_Sourcef(source, AL_GAIN, sound->gain);
    OAL_Sourcef(source, AL_PITCH, sound->pitch);
    if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error setting sample buffer\n");
    OAL_Sourcef(source, AL_MAX_DISTANCE, maximum);
    // The distance model is given to the source itself, read from the current falloff model at the
    // moment of the play.
    OAL_Sourcei(source, AL_DISTANCE_MODEL, Audio_GetDistanceModel());
    if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error playing sample\n");
    OAL_Sourcef(source, AL_REFERENCE_DISTANCE, reference);
    OAL_Sourcef(source, AL_ROLLOFF_FACTOR, factor);
    OAL_Source3f(source, AL_POSITION, x, y, z);
    // A sound played at a point has no emitter to move it, so its velocity is fixed at zero here.
    OAL_Source3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error updating sample position\n");
    // Started last, so the first samples are already heard with the right place, gain and falloff.
    AudioVoice_Start(sound, v);
    return id;
}

int32_t Audio_PlaySoundOn(int32_t emitter, int32_t soundId, int32_t loop, double priority) {
    if (EmittersOff() || g_CommandLine.noAudio) return -1;
    // Takes an error left by earlier calls first, so the messages further down are about this
    // play.
    if (const int32_t code = OAL_GetError())
        g_ReleaseConsole->Output("Error prior to playing sample 2 %d\n", code);
    // Looks into the table directly and not through EmitterAt because the two failures differ: an
    // index outside the table gives -1 in silence, an inactive emitter gives -1 with a message.
    if (emitter < 0 || emitter >= static_cast<int32_t>(EmitterLayer().emitters.size())) return -1;
    AudioEmitter* e = EmitterLayer().emitters[static_cast<size_t>(emitter)].get();
    if (!e || !e->active) {
        g_ReleaseConsole->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitter);
        return -1;
    }
    int32_t refused = 0;
    AudioSound* sound = Audio_SoundForPlay(soundId, 0, &refused);
    if (!sound) return refused;
    AudioVoice* v = Audio_AllocVoice(soundId, static_cast<float>(priority));
    if (!v) return -1;
    const int32_t id = Audio_FillVoice(v, soundId, static_cast<float>(priority), loop > 0);
    // From here the emitter's list names the voice, so the tick can move it and Audio_FreeEmitter
    // can stop it.
    AttachVoice(e, v);
    const int32_t source = Audio_SourceId(v->sourceIndex);
    if (const int32_t code = OAL_GetError())
        g_ReleaseConsole->Output("Error prior to playing sample %d\n", code);
    OAL_Sourcei(source, AL_SOURCE_RELATIVE, 0);
    OAL_Sourcef(source, AL_MAX_DISTANCE, e->falloffMaximum);
    OAL_Sourcei(source, AL_DISTANCE_MODEL, Audio_GetDistanceModel());
    // Gains and pitches of sound and emitter multiply: a sound at 0.5 on an emitter at 0.8 starts
    // at 0.4.
    OAL_Sourcef(source, AL_GAIN, sound->gain * e->gain);
    OAL_Sourcef(source, AL_PITCH, e->pitch * sound->pitch);
    OAL_Sourcef(source, AL_REFERENCE_DISTANCE, e->falloffReference);
    OAL_Sourcef(source, AL_ROLLOFF_FACTOR, e->falloffFactor);
    // Sent now and not left to the next tick, so the sound does not begin at the place where the
    // source was last used.
    OAL_Source3f(source, AL_POSITION, e->position[0], e->position[1], e->position[2]);
    OAL_Source3f(source, AL_VELOCITY, e->velocity[0], e->velocity[1], e->velocity[2]);
    AudioVoice_Start(sound, v);
    if (const int32_t code = OAL_GetError()) g_ReleaseConsole->Output("Error playing sample %d\n", code);
    return id;
}
