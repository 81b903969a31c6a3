// Voices, their allocation and stealing, stops, pauses, fades, pitch,
// positions and the per-frame tick (see Audio_Main.h for what must stay
// true).
#include "engine/Sound/Audio_Main.h"

#include <cmath>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/Audio_BufferSound.h"
#include "engine/Sound/Audio_Emitter.h"
#include "engine/Sound/Audio_Ogg.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Internal.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// This is also the starting voice limit, since each voice record is paired with one source of the
// same index.
constexpr int32_t kAudioStartSources = 128;
// A soft-stopped voice takes this priority, so the search in Audio_AllocVoice picks it as a victim
// ahead of voices with ordinary priorities.
constexpr float kAudioStolenPriority = -1000000000.0f;
constexpr float kAudioMaxDistance = 100000.0f;

// Audio_AllocVoice gives a new record its position in voices as its sourceIndex, and that index
// also selects the entry in sourceIds. Removing or reordering records would break the pairing, so
// ended voices stay in place and are reused.
struct AudioEngineState {
    std::vector<int32_t> sourceIds;
    int32_t sourceCount = 0;
    int32_t voiceLimit = 0;
    int32_t nextVoiceId = kAudioVoiceBase + 1;
    int32_t listenerMask = 1;
    float masterGain = 1.0f;
    std::vector<std::unique_ptr<AudioVoice>> voices;
    AudioTickHooks hooks;
};

// Built on first use and not deleted, so the state can still be reached while other static objects
// are torn down at exit.
AudioEngineState& Engine() {
    static AudioEngineState* state = new AudioEngineState;
    return *state;
}

bool AudioOff() { return !Audio_IsNewSystem(); }

// An index outside the table answers 0, OpenAL's name for no source, so callers need no check
// before sources exist or after they are freed.
int32_t SourceOf(const AudioVoice* v) {
    const auto& ids = Engine().sourceIds;
    return v->sourceIndex >= 0 && v->sourceIndex < static_cast<int32_t>(ids.size())
               ? ids[static_cast<size_t>(v->sourceIndex)]
               : 0;
}

// The answer starts as AL_INITIAL, so a query that writes nothing makes the source look as if it
// had not played.
int32_t SourceState(const AudioVoice* v) {
    int32_t state = AL_INITIAL;
    OAL_GetSourcei(SourceOf(v), AL_SOURCE_STATE, &state);
    return state;
}

bool IsQueueId(int32_t id) { return id >= kAudioQueueBase && id < kAudioStreamBase; }

void TellMissingSound(int32_t soundId) {
    g_ReleaseConsole->Output("Error: no sound exists for soundid %d\n", soundId);
}

// The gain a voice's source gets: voice x sound x emitter.
void SendVoiceGain(AudioVoice* v) {
    // With a voice gain of 0.5, a sound gain of 0.8 and an emitter gain of 0.5, the source gets
    // 0.2. The product is rebuilt from its parts each time, so none of the stored gains is altered
    // by sending it.
    if (v->sourceIndex < 0) return;
    const AudioSound* s = Audio_GetSound(v->soundId);
    float gain = v->gain * (s && !g_CommandLine.noAudio ? s->gain : 1.0f);
    if (v->emitter) gain *= v->emitter->gain;
    OAL_Sourcef(SourceOf(v), AL_GAIN, gain);
}


// The hook runs while v->emitter is still set, so it can tell which emitter's list to take the
// voice from. A second call finds a null emitter and does nothing, which lets several stop paths
// call this for the same voice.
void DetachFromEmitter(AudioVoice* v) {
    if (v->emitter && Engine().hooks.detachEmitter) Engine().hooks.detachEmitter(v);
    v->emitter = nullptr;
}

// One step of a fade: the gain at the tick time, or the target after the end.
template <typename T> void StepFade(T& owner, float& gain, int64_t now) {
    // An end time of 0 means no fade is running. The owner may be a sound or a voice, as both
    // carry the same fade fields.
    if (owner.fadeEndTime <= 0) return;
    if (now > owner.fadeEndTime) {
        gain = owner.fadeTargetGain;
        owner.fadeEndTime = 0;
        return;
    }
    const int64_t t = now < owner.fadeEndTime ? now : owner.fadeEndTime;
    // A fade from 1.0 to 0.0 that starts at 1000000 and ends at 2000000 has a part of 0.25 at
    // 1250000, so the gain is 0.75. The divisor is not zero because both callers of BeginFade turn
    // a time of 0 ms away first.
    const double part = static_cast<double>(t - owner.fadeStartTime) /
                        static_cast<double>(owner.fadeEndTime - owner.fadeStartTime);
    gain = owner.fadeStartGain + static_cast<float>(part) * (owner.fadeTargetGain - owner.fadeStartGain);
}

// Records the fade without touching the gain itself; the tick moves it through StepFade. Starting
// from the current gain lets a new fade take over from a running one without a jump.
template <typename T> void BeginFade(T& owner, float current, float target, int32_t ms) {
    const int64_t now = Timing_Microseconds();
    owner.fadeStartGain = current;
    owner.fadeTargetGain = target;
    owner.fadeStartTime = now;
    // Widened before multiplying: 500 ms becomes 500000 microseconds, but a 32-bit product would
    // overflow above 2147483 ms, about 36 minutes.
    owner.fadeEndTime = now + static_cast<int64_t>(ms) * 1000;
}

// A stream is paused through the Ogg player, which is addressed by source index, so its decoding
// side knows of the pause. Other voices are paused directly, and just while their source plays.
void PauseVoice(AudioVoice* v) {
    if (!v->active) return;
    if (v->streamVoice) {
        Audio_Ogg().Pause(v->sourceIndex);
        return;
    }
    if (SourceState(v) != AL_PLAYING) return;
    OAL_SourcePause(SourceOf(v));
    if (const int32_t e = OAL_GetError())
        g_ReleaseConsole->Output("Error pausing sound %d error code %d\n", v->soundId, e);
}

void ResumeVoice(AudioVoice* v) {
    if (!v->active) return;
    if (v->streamVoice) {
        Audio_Ogg().Resume(v->sourceIndex);
        return;
    }
    // A stopped source must not pass here, since playing it would start the sound again from its
    // beginning rather than resume it.
    if (SourceState(v) != AL_PAUSED) return;
    OAL_SetPlayListenerMask(v->listenerMask);
    OAL_SourcePlay(SourceOf(v));
    if (const int32_t e = OAL_GetError())
        g_ReleaseConsole->Output("Error resuming sound %d error code %d\n", v->soundId, e);
}

// Every voice an id names: the one voice of a voice id, or every voice of a
// sound id.
template <typename F> void ForEachVoiceOf(int32_t id, F f) {
    // The two paths differ in what they hand out. A voice id yields an active voice that is not
    // being soft-stopped; a sound id also yields inactive records and voices on their way out, so
    // the function passed in must test active itself.
    if (id > kAudioVoiceBase) {
        if (AudioVoice* v = Audio_FindVoice(id)) f(v);
        return;
    }
    for (auto& v : Engine().voices)
        if (v->soundId == id) f(v.get());
}

// Sources are stopped and their buffers detached before they are deleted. The voice records die
// here too, so emitters must have let go of them before this call. With the limit at 0,
// Audio_AllocVoice returns null until sources are created again.
void FreeSourcesAndVoices() {
    AudioEngineState& e = Engine();
    for (int32_t id : e.sourceIds) {
        OAL_SourceStop(id);
        OAL_Sourcei(id, AL_BUFFER, 0);
    }
    if (!e.sourceIds.empty()) OAL_DeleteSources(static_cast<int32_t>(e.sourceIds.size()), e.sourceIds.data());
    e.sourceIds.clear();
    e.voices.clear();
    e.sourceCount = 0;
    e.voiceLimit = 0;
}

} // namespace

// A paused voice counts as sounding. For a stream, being active is enough and its source is not
// asked, while a plain sound that has run to its end is seen from the source state even before its
// record is released.
bool AudioVoice_Sounds(const AudioVoice* v) {
    if (!v->active) return false;
    const AudioSound* s = Audio_GetSound(v->soundId);
    if (!s) return false;
    if (s->IsStream()) return true;
    const int32_t state = SourceState(v);
    return state == AL_PLAYING || state == AL_PAUSED;
}

int32_t Audio_CheckError(const char* tag) {
    const int32_t code = OAL_GetError();
    if (code == 0) return 0;
    if (tag)
        g_ReleaseConsole->Output("OpenAL error: %d (%s)\n", code, tag);
    else
        g_ReleaseConsole->Output("OpenAL error: %d\n", code);
    // The code is returned so a caller can give up on its result, as Audio_SoundLength does after
    // reading a buffer's properties.
    return code;
}

bool Audio_IsNewSystem() { return g_Options.newAudio && !g_CommandLine.noAudio; }
int32_t Audio_SourceCount() { return Engine().sourceCount; }
int32_t Audio_VoiceLimit() { return Engine().voiceLimit; }
std::vector<std::unique_ptr<AudioVoice>>& Audio_Voices() { return Engine().voices; }
AudioTickHooks& Audio_TickHooks() { return Engine().hooks; }
// Hands out the next id and moves the counter on, for code that fills a voice itself;
// Audio_PeekVoiceId looks without using the id up.
int32_t Audio_TakeVoiceId() { return Engine().nextVoiceId++; }
int32_t Audio_PeekVoiceId() { return Engine().nextVoiceId; }

int32_t Audio_SourceId(int32_t sourceIndex) {
    const auto& ids = Engine().sourceIds;
    return sourceIndex >= 0 && sourceIndex < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(sourceIndex)]
                                                                               : 0;
}

void Audio_Init() {
    if (g_CommandLine.noAudio) {
        // Clearing the option as well makes code that tests just the option agree with the command
        // line.
        g_Options.newAudio = false;
        return;
    }
    if (!g_Options.newAudio) return;
    // Voice ids go on from where the last pass of the outer loop left
    // them: a chained game's voices never take an id handed out before.
    Engine().listenerMask = 1;
    Engine().masterGain = 1.0f;
    Audio_CreateSources(kAudioStartSources);
    OAL_DistanceModel(AL_INVERSE_DISTANCE);
    Audio_InstallEmitterHooks();
    OAL_Listener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    // The first three numbers are the facing direction and the last three the up direction. The
    // listener looks along +Z, the opposite of OpenAL's default of -Z, with +Y up.
    const float orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    OAL_Listenerfv(AL_ORIENTATION, orientation);
    Audio_CheckError("Audio_Init");
}

// Expects the earlier sources to be gone: the id table is overwritten here without deleting what
// it held. Audio_SetChannelCount therefore frees them before it calls this.
void Audio_CreateSources(int32_t count) {
    AudioEngineState& e = Engine();
    e.sourceCount = count;
    e.voiceLimit = count - 1;
    e.sourceIds.assign(static_cast<size_t>(count), 0);
    OAL_GenSources(count, e.sourceIds.data());
    if (const int32_t code = OAL_GetError())
        g_ReleaseConsole->Output("Error creating audio sources %d\n", code);
    Audio_Ogg().Init(4, e.sourceIds.data(), count);
    // The final limit is one voice for each source. With 128 sources the last record gets index
    // 127, still inside the id table.
    e.voiceLimit = count;
    Audio_CheckError("Audio_CreateSources");
}

// The order matters. Voices are asked to stop and the Ogg player is shut down before the groups
// go, because streams decode from the groups' file bytes. Sources and voice records are freed
// after the buffer sounds, and the assets are reset last since stopping a voice may still look its
// sound up.
void Audio_Shutdown() {
    AudioEngineState& e = Engine();
    if (e.hooks.stopRecorders) e.hooks.stopRecorders();
    for (auto& v : e.voices) AudioVoice_Stop(v.get(), true);
    Audio_Ogg().Shutdown();
    if (e.hooks.destroyGroups) e.hooks.destroyGroups();
    if (e.hooks.clearEmitters) e.hooks.clearEmitters();
    // The emitters were cleared just above, so the pointers are dropped directly instead of
    // through the detach hook, which would work on emitters that no longer exist.
    for (auto& v : e.voices) v->emitter = nullptr;
    Audio_FreeAllBufferSounds();
    FreeSourcesAndVoices();
    Audio_ResetAssets();
}

void Audio_SetChannelCount(int32_t count) {
    if (count < 2) count = 2;
    count += count % 4;
    AudioEngineState& e = Engine();
    // Compared after the adjustment, so a request that ends up at the present count leaves the
    // playing sounds alone. Any other count stops them all, and voice ids handed out before then
    // find nothing.
    if (count == e.sourceCount) return;
    g_ReleaseConsole->Output("Audio setting channel count to %d\n", count);
    for (auto& v : e.voices) AudioVoice_Stop(v.get(), true);
    Audio_Ogg().Shutdown();
    // The voice records go now: a hard-stopped stream voice is still on its
    // emitter (its channel would have released it later), so every voice
    // leaves its emitter first and no emitter's list is left pointing at a
    // freed record.
    for (auto& v : e.voices) DetachFromEmitter(v.get());
    FreeSourcesAndVoices();
    Audio_CreateSources(count);
}

// A soft-stopped voice is hidden from its id at once, although its muted source runs on for two
// more ticks. To the game the sound has ended as soon as it is stopped.
AudioVoice* Audio_FindVoice(int32_t voiceId) {
    for (auto& v : Engine().voices)
        if (v->active && v->stopCountdown == 0 && v->voiceId == voiceId) return v.get();
    return nullptr;
}

// Unlike Audio_FindVoice this does not ask for an active voice, so a queue finds the record it
// used before even when nothing is playing on it.
AudioVoice* Audio_FindVoiceOfSound(int32_t soundId) {
    for (auto& v : Engine().voices)
        if (v->stopCountdown == 0 && v->soundId == soundId) return v.get();
    return nullptr;
}

// Looks for a voice in order of cost: the queue's own record, a free or finished one, a new one
// while there are sources left, and last the voice of lowest priority. Null means that nothing
// could be taken. The caller must fill and start the voice, since a returned record still holds
// values of its former play.
AudioVoice* Audio_AllocVoice(int32_t soundId, float priority) {
    AudioEngineState& e = Engine();
    const AudioSound* wanted = Audio_GetSound(soundId);
    const bool wantStream = wanted && wanted->IsStream();
    // A queue goes back to the voice it already has, because its buffers are queued on that
    // voice's source.
    if (IsQueueId(soundId))
        if (AudioVoice* v = Audio_FindVoiceOfSound(soundId)) return v;
    for (auto& slot : e.voices) {
        AudioVoice* v = slot.get();
        if (IsQueueId(v->soundId)) {
            int32_t queued = 0;
            OAL_GetSourcei(SourceOf(v), AL_BUFFERS_QUEUED, &queued);
            // While buffers remain queued on its source, a queue's record is kept from other
            // sounds, even when it is inactive.
            if (queued > 0) continue;
        }
        if (!v->active) return v;
        if (!v->streamVoice) {
            const int32_t state = SourceState(v);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                // A plain sound that has run out is noticed here. It is released first, so that it
                // leaves its emitter and its source lets go of the old buffer. Playing and paused
                // sources are passed over.
                AudioVoice_Release(v);
                return v;
            }
            continue;
        }
        // A stream voice that was asked to stop stays active until its channel lets it go. Another
        // stream may take it over in the meantime, since it goes through the same channel; a plain
        // sound may not.
        if (v->stopRequested && wantStream && v->stopCountdown == 0) {
            DetachFromEmitter(v);
            return v;
        }
    }
    if (static_cast<int32_t>(e.voices.size()) < e.voiceLimit) {
        auto v = std::make_unique<AudioVoice>();
        // The index is the position the record is about to get, so it must be read before the
        // push.
        v->sourceIndex = static_cast<int32_t>(e.voices.size());
        e.voices.push_back(std::move(v));
        return e.voices.back().get();
    }
    AudioVoice* victim = nullptr;
    for (auto& slot : e.voices) {
        AudioVoice* v = slot.get();
        // A plain sound cannot steal from a stream, whose hard stop returns before the channel has
        // given up the source.
        if (v->streamVoice && !wantStream) continue;
        // An equal priority is not enough to steal. With voices at 5, 2 and 2, a request at 3
        // takes the first 2, while a request at 2 gets null. The negated test also makes a NaN
        // priority steal nothing.
        if (!(v->priority < priority)) continue;
        if (!victim || v->priority < victim->priority) victim = v;
    }
    if (victim) {
        AudioVoice_Stop(victim, true);
        // A stolen voice leaves its emitter with its old sound: a stream
        // voice's hard stop only asks its channel to stop, and the new play
        // must not be moved or scaled by the emitter of the one it replaced.
        DetachFromEmitter(victim);
    }
    return victim;
}

// Writes answer just on failure, with 0 for a missing sound and unloadedAnswer for one whose group
// is not loaded, so that each play function can keep its own return value for the second case.
AudioSound* Audio_SoundForPlay(int32_t soundId, int32_t unloadedAnswer, int32_t* answer) {
    AudioSound* sound = Audio_GetSound(soundId);
    if (!sound) {
        TellMissingSound(soundId);
        *answer = 0;
        return nullptr;
    }
    if (!Audio_GroupIsLoaded(sound->group)) {
        g_ReleaseConsole->Output("%s: Audio Group %d is not loaded\n", ShownName(sound->name).c_str(),
                                 sound->group);
        *answer = unloadedAnswer;
        return nullptr;
    }
    return sound;
}

// Returns the new voice id, 0 for a missing sound, and -1 when audio is off, the group is not
// loaded, no voice can be had or the queue is already playing.
int32_t Audio_PlaySound(int32_t soundId, double priority, int32_t loop) {
    if (AudioOff()) return -1;
    int32_t refused = 0;
    AudioSound* sound = Audio_SoundForPlay(soundId, -1, &refused);
    if (!sound) return refused;
    AudioVoice* v = Audio_AllocVoice(soundId, static_cast<float>(priority));
    if (!v) return -1;
    // This can be tested only after the allocation, which returns the queue's existing voice. Its
    // source still playing means the queue is already running.
    if (sound->isQueue && SourceState(v) == AL_PLAYING) return -1;
    if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error before playing sample %d\n", soundId);
    return Audio_StartVoice(v, soundId, sound, static_cast<float>(priority), loop > 0);
}

// Plays a sound without position. The source may come from a play that had an emitter, so gain,
// pitch, position and velocity are all set afresh before the start.
int32_t Audio_StartVoice(AudioVoice* v, int32_t soundId, AudioSound* sound, float priority, bool loop) {
    Audio_FillVoice(v, soundId, priority, loop);
    v->listenerMask = Engine().listenerMask;
    const int32_t source = SourceOf(v);
    OAL_Sourcef(source, AL_MAX_DISTANCE, kAudioMaxDistance);
    OAL_Sourcef(source, AL_GAIN, sound->gain);
    OAL_Sourcef(source, AL_PITCH, sound->pitch);
    // Relative to the listener at offset zero, the sound stays with the listener wherever it
    // moves, so distance does not weaken it.
    OAL_Sourcei(source, AL_SOURCE_RELATIVE, 1);
    OAL_Source3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    OAL_Source3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    AudioVoice_Start(sound, v);
    if (const int32_t code = OAL_GetError())
        g_ReleaseConsole->Output("Error playing simple sound %d\n", code);
    return v->voiceId;
}

int32_t Audio_FillVoice(AudioVoice* v, int32_t soundId, float priority, bool loop) {
    // A fresh id makes the id of the slot's earlier play stale, so a game still holding the old
    // one cannot stop or change the new sound by mistake.
    v->voiceId = Engine().nextVoiceId++;
    v->soundId = soundId;
    v->gain = 1.0f;
    // Without this, a fade left over from the slot's last play would pull the new gain of 1
    // towards the old target at the next tick.
    v->fadeEndTime = 0;
    v->loop = loop;
    v->priority = priority;
    // A stream voice taken while it fades out after a soft stop keeps its
    // countdown through the hard stop (its channel releases it later): the
    // new play would be hidden from its id and stopped two ticks later.
    v->stopCountdown = 0;
    // A reused slot would otherwise keep the pitch of its last play, and
    // audio_sound_get_pitch would answer that for the new one (its source
    // plays at the sound's pitch).
    v->pitch = 1.0f;
    return v->voiceId;
}

// There are three ways to start: a queue has its buffers on the source already, a stream is handed
// to the Ogg player, and a plain sound gets its buffer attached here. A sound that fits none of
// them is not started, and the answer is false.
bool AudioVoice_Start(AudioSound* sound, AudioVoice* v) {
    const int32_t source = SourceOf(v);
    bool started = false;
    if (sound->isQueue) {
        OAL_SourcePlay(source);
        started = true;
    } else if (sound->IsStream()) {
        // The path is looked up on the first play, and just for a streamed sound that has no
        // compressed data in memory.
        if (sound->streamed && !(sound->compressedData && sound->compressedSize > 0) && sound->resolvedPath.empty())
            Audio_ResolveStreamPath(sound);
        // The last argument is the sync group, with -1 for none. An answer of -1 means the player
        // did not start the stream.
        started = Audio_Ogg().PlaySound(v->sourceIndex, sound, v->loop, sound->startOffset, v->listenerMask, -1) != -1;
    } else if (sound->bufferId > 0) {
        OAL_Sourcei(source, AL_BUFFER, sound->bufferId);
        OAL_SetBufferName(sound->bufferId, sound->name.c_str());
        if (OAL_GetError() != 0) g_ReleaseConsole->Output("Error setting sample buffer\n");
        OAL_Sourcei(source, AL_LOOPING, v->loop ? 1 : 0);
        if (sound->startOffset > 0.0f) {
            OAL_Sourcef(source, AL_SEC_OFFSET, sound->startOffset);
            Audio_CheckError("set track position offset failed");
        }
        OAL_SetPlayListenerMask(v->listenerMask);
        OAL_SourcePlay(source);
        // This layer's play starts a stopped source from its beginning, which
        // would lose the start offset the sound asks for: it is set again
        // once the source plays.
        if (sound->startOffset > 0.0f) OAL_Sourcef(source, AL_SEC_OFFSET, sound->startOffset);
        started = true;
    }
    if (started) {
        // A stream voice taken over while stopping still has this flag set. Left on, it would make
        // Audio_StopSound pass the new play by and Audio_GetTrackPos answer 0 for it.
        v->stopRequested = false;
        v->streamVoice = sound->IsStream();
        v->active = true;
    } else {
        // A voice that did not start leaves its emitter, which would otherwise go on holding a
        // voice with nothing to play.
        DetachFromEmitter(v);
    }
    return started;
}

// A soft stop mutes the voice now and leaves the real stop to the tick. A hard stop ends a plain
// sound and releases its record before returning, but for a stream it just asks the channel, and
// the record stays active for a while.
void AudioVoice_Stop(AudioVoice* v, bool hard) {
    // An inactive queue voice is let through because buffers may still be queued on its source,
    // and the release that follows a hard stop drains them.
    if (!v->active && !IsQueueId(v->soundId)) return;
    if (!hard) {
        // Repeated soft stops are ignored; setting the countdown back to 1 each frame would keep
        // the voice from reaching its hard stop.
        if (v->stopCountdown != 0) return;
        v->stopCountdown = 1;
        v->gain = 0.0f;
        v->priority = kAudioStolenPriority;
        OAL_Sourcef(SourceOf(v), AL_GAIN, 0.0f);
        return;
    }
    v->stopRequested = true;
    if (v->streamVoice) {
        Audio_Ogg().Stop(v->sourceIndex);
        return;
    }
    OAL_SourceStop(SourceOf(v));
    if (const int32_t code = OAL_GetError())
        g_ReleaseConsole->Output("Error stopping sound %d error code %d\n", v->soundId, code);
    AudioVoice_Release(v);
}

// Call this with the source stopped or finished, since OpenAL refuses a change of buffer on a
// playing source. The sound id is left in the record, and the queue test below depends on it.
void AudioVoice_Release(AudioVoice* v) {
    v->active = false;
    v->stopCountdown = 0;
    v->stopRequested = false;
    DetachFromEmitter(v);
    // The queue is drained before the buffer is set to 0, so the hook still finds the queued
    // buffers on the source.
    if (IsQueueId(v->soundId) && Engine().hooks.drainQueue) Engine().hooks.drainQueue(v);
    OAL_Sourcei(SourceOf(v), AL_BUFFER, 0);
}

// Both kinds of id lead to a soft stop. By sound id, voices that already have a hard stop
// requested are skipped.
void Audio_StopSound(int32_t id) {
    if (AudioOff()) return;
    if (id > kAudioVoiceBase) {
        if (AudioVoice* v = Audio_FindVoice(id)) AudioVoice_Stop(v, false);
        return;
    }
    for (auto& v : Engine().voices)
        if (v->soundId == id && !v->stopRequested) AudioVoice_Stop(v.get(), false);
}

void Audio_StopAll(bool hard) {
    for (auto& v : Engine().voices) AudioVoice_Stop(v.get(), hard);
}

// The stops are soft, so the group's plain voices stay active for two more ticks, and streams
// until their channels release them. An unload has to wait for that.
void Audio_GroupStopAll(int32_t group) {
    if (AudioOff()) return;
    for (auto& v : Engine().voices) {
        const AudioSound* s = v->active ? Audio_GetSound(v->soundId) : nullptr;
        if (s && s->group == group) AudioVoice_Stop(v.get(), false);
    }
}

void Audio_PauseSound(int32_t id) {
    if (AudioOff()) return;
    ForEachVoiceOf(id, [](AudioVoice* v) { PauseVoice(v); });
}

void Audio_ResumeSound(int32_t id) {
    if (AudioOff()) return;
    ForEachVoiceOf(id, [](AudioVoice* v) { ResumeVoice(v); });
}

void Audio_PauseAll() {
    if (AudioOff()) return;
    for (auto& v : Engine().voices) PauseVoice(v.get());
}

void Audio_ResumeAll() {
    if (AudioOff()) return;
    for (auto& v : Engine().voices) ResumeVoice(v.get());
}

// Paused voices count as playing, and soft-stopped ones do not. For a sound id, one sounding voice
// is enough.
bool Audio_IsPlaying(int32_t id) {
    if (AudioOff()) return false;
    if (id > kAudioVoiceBase) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v && AudioVoice_Sounds(v);
    }
    for (auto& v : Engine().voices)
        if (v->soundId == id && v->stopCountdown == 0 && AudioVoice_Sounds(v.get())) return true;
    return false;
}

bool Audio_IsPaused(int32_t id) {
    if (AudioOff()) return false;
    bool paused = false;
    // The source state is read for streams as well, so the answer rests on what the source does
    // and not on a flag in the record.
    ForEachVoiceOf(id, [&](AudioVoice* v) { paused = paused || (v->active && SourceState(v) == AL_PAUSED); });
    return paused;
}

bool Audio_SoundExists(int32_t id) {
    if (AudioOff()) return false;
    if (id > kAudioVoiceBase) return Audio_IsPlaying(id);
    // Queue and stream ids are answered by their range alone, without a look at whether the slot
    // is filled.
    if (id >= kAudioQueueBase && id < kAudioVoiceBase) return true;
    if (id >= 0 && id < kAudioBufferSoundBase) return Audio_GetSound(id) != nullptr;
    return false;
}

const char* Audio_GetName(int32_t id) {
    if (AudioOff()) return "<undefined>";
    if (id > kAudioVoiceBase) {
        const AudioVoice* v = Audio_FindVoice(id);
        // A voice id is turned into the id of its sound. A voice that has ended gives -1, which
        // falls through to "<undefined>", so the result is not null.
        id = v ? v->soundId : -1;
    }
    const char* name = id >= 0 && id < kAudioBufferSoundBase ? Audio_GetSoundName(id) : nullptr;
    return name ? name : "<undefined>";
}

int32_t Audio_GetType(int32_t id) {
    if (AudioOff()) return -1;
    const AudioSound* s = Audio_GetSound(id);
    if (!s) return -1;
    return s->streamed ? 1 : 0;
}

// A voice id changes that one play, while any other id changes the sound and so scales each of its
// voices. Negative gains become 0, and there is no upper limit. With a time given, just the fade
// is set up here.
void Audio_SoundSetGain(int32_t id, float gain, int32_t ms) {
    if (AudioOff()) return;
    if (gain < 0.0f) gain = 0.0f;
    if (id > kAudioVoiceBase) {
        AudioVoice* v = Audio_FindVoice(id);
        if (!v) return;
        if (ms != 0) {
            BeginFade(*v, v->gain, gain, ms);
            return;
        }
        v->gain = gain;
        // A running fade is cancelled, or the next tick would overwrite the gain just set.
        v->fadeEndTime = 0;
        SendVoiceGain(v);
        return;
    }
    AudioSound* s = Audio_GetSound(id);
    if (!s) return;
    if (ms != 0) {
        BeginFade(*s, s->gain, gain, ms);
        return;
    }
    // An equal gain may be skipped only when no fade is running, because a fade would go on to
    // move the gain away from the value asked for.
    if (gain == s->gain && s->fadeEndTime == 0) return;
    s->gain = gain;
    s->fadeEndTime = 0;
    for (auto& v : Engine().voices)
        if (v->active && v->stopCountdown == 0 && v->soundId == id) SendVoiceGain(v.get());
}

float Audio_SoundGetGain(int32_t id) {
    if (AudioOff()) return 0.0f;
    if (id > kAudioVoiceBase) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v ? v->gain : 0.0f;
    }
    const AudioSound* s = Audio_GetSound(id);
    return s ? s->gain : 0.0f;
}

void Audio_SoundSetPitch(int32_t id, float pitch) {
    if (AudioOff()) return;
    // The range is about 1/256 to 256, eight octaves down or up. The inner fmax also turns a NaN
    // into the lower limit.
    pitch = std::fmin(std::fmax(pitch, 0.0039f), 256.0f);
    if (id > kAudioVoiceBase) {
        AudioVoice* v = Audio_FindVoice(id);
        if (!v) return;
        v->pitch = pitch;
        OAL_Sourcef(SourceOf(v), AL_PITCH, pitch);
        return;
    }
    AudioSound* s = Audio_GetSound(id);
    if (!s) return;
    s->pitch = pitch;
    for (auto& v : Engine().voices) {
        if (!v->active || v->stopCountdown != 0 || v->soundId != id) continue;
        // A sound pitch of 1.5 on an emitter with pitch 2 reaches the source as 3.
        OAL_Sourcef(SourceOf(v.get()), AL_PITCH, pitch * (v->emitter ? v->emitter->pitch : 1.0f));
    }
}

float Audio_SoundGetPitch(int32_t id) {
    if (AudioOff()) return 1.0f;
    if (id > kAudioVoiceBase) {
        const AudioVoice* v = Audio_FindVoice(id);
        return v ? v->pitch : 1.0f;
    }
    const AudioSound* s = Audio_GetSound(id);
    return s ? s->pitch : 1.0f;
}

void Audio_SetTrackPos(int32_t id, float seconds) {
    if (AudioOff()) return;
    // Written as a negated test so that NaN becomes 0 along with the negative values.
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    if (id > kAudioVoiceBase) {
        AudioVoice* v = Audio_FindVoice(id);
        if (!v) return;
        if (v->streamVoice) {
            Audio_Ogg().Seek(v->sourceIndex, seconds);
        } else if (AudioVoice_Sounds(v)) {
            OAL_Sourcef(SourceOf(v), AL_SEC_OFFSET, seconds);
            Audio_CheckError("Set track position failed");
        }
        return;
    }
    if (IsQueueId(id)) {
        g_ReleaseConsole->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    AudioSound* s = Audio_GetSound(id);
    // For a sound this sets where later plays start; voices already playing are not moved. An
    // unknown length of -1 refuses each offset, as does one at or past the end.
    if (s && seconds < Audio_SoundLength(id)) s->startOffset = seconds;
}

// A sound asset answers its stored start offset, and a queue or voice id the position now playing.
// A plain source knows its own offset, but a stream's source sees just the buffers queued on it,
// so the rest is worked out from the channel's counts.
float Audio_GetTrackPos(int32_t id) {
    if (AudioOff()) return 0.0f;
    AudioVoice* v = nullptr;
    if (id >= 0 && id < kAudioBufferSoundBase) {
        const AudioSound* s = Audio_GetSound(id);
        return s ? s->startOffset : 0.0f;
    }
    if (IsQueueId(id)) v = Audio_FindVoiceOfSound(id);
    else if (id > kAudioVoiceBase) v = Audio_FindVoice(id);
    if (!v) return 0.0f;
    AudioSound* s = Audio_GetSound(v->soundId);
    const int32_t source = SourceOf(v);
    if (!s || !s->IsStream()) {
        float offset = 0.0f;
        OAL_GetSourcef(source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    if (v->stopRequested) return 0.0f;
    // The rate may not be known until the stream's header has been read, and the position cannot
    // be turned into seconds without it.
    if (s->sampleRate == 0) Audio_Ogg().ReadInfo(s);
    if (s->sampleRate <= 0) return 0.0f;
    int32_t consumed = 0;
    float startOffset = 0.0f;
    Audio_Ogg().ChannelPosition(v->sourceIndex, consumed, startOffset);
    int32_t processed = 0, sampleOffset = 0;
    OAL_GetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    OAL_GetSourcei(source, AL_SAMPLE_OFFSET, &sampleOffset);
    // Samples are 16 bits, so one frame takes two bytes for each channel.
    const int64_t framesPerBuffer = kOggHalfBytes / (s->channels * 2);
    // Whole buffers are counted in frames. With 4096 frames in a buffer, 10 consumed, 1 processed
    // and a sample offset of 2048, that is 47104 frames, or about 1.07 seconds at 44100 Hz, plus
    // the offset the stream started from.
    float position = static_cast<float>((static_cast<int64_t>(consumed + processed) * framesPerBuffer + sampleOffset)) /
                         static_cast<float>(s->sampleRate) +
                     startOffset;
    // The count runs on past the end when a stream loops. For a length of 60, a position of 65
    // becomes 5 when looping and 60 otherwise.
    if (s->length > 0.0f && position > s->length)
        position = v->loop ? std::fmod(position, s->length) : s->length;
    return position;
}

// The length is worked out once and kept in the sound. A stream's comes from its header and a
// plain sound's from its buffer; -1 means that it could not be found.
float Audio_SoundLength(int32_t id) {
    if (AudioOff()) return -1.0f;
    if (id > kAudioVoiceBase) {
        const AudioVoice* v = Audio_FindVoice(id);
        if (!v) return -1.0f;
        id = v->soundId;
    }
    AudioSound* s = Audio_GetSound(id);
    if (!s) return -1.0f;
    if (s->length > 0.0f) return s->length;
    if (s->IsStream()) return Audio_Ogg().ReadInfo(s) ? s->length : -1.0f;
    if (s->bufferId > 0) {
        int32_t size = 0, bits = 0, channels = 0, frequency = 0;
        OAL_GetBufferi(s->bufferId, AL_SIZE, &size);
        OAL_GetBufferi(s->bufferId, AL_BITS, &bits);
        OAL_GetBufferi(s->bufferId, AL_CHANNELS, &channels);
        OAL_GetBufferi(s->bufferId, AL_FREQUENCY, &frequency);
        // Fewer than 8 bits would make the division below one by zero, so it is refused together
        // with missing channels or frequency.
        if (Audio_CheckError("Audio_SoundLength") != 0 || channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
        // A buffer of 176400 bytes with 2 channels and 16 bits holds 44100 frames, which is 1
        // second at 44100 Hz.
        s->length = static_cast<float>(size / channels / (bits / 8)) / static_cast<float>(frequency);
    }
    return s->length;
}

void Audio_SetMasterGain(int32_t listener, float gain) {
    if (AudioOff() || listener != 0) return;
    Engine().masterGain = gain < 0.0f ? 0.0f : gain;
    OAL_Listenerf(AL_GAIN, Engine().masterGain);
}

float Audio_GetMasterGain(int32_t listener) {
    if (AudioOff() || listener != 0) return 0.0f;
    return Engine().masterGain;
}

void Audio_SetListenerMask(int32_t mask) {
    // Voices copy this mask when they start, so a change reaches later plays and leaves the ones
    // already playing as they are.
    if (!AudioOff()) Engine().listenerMask = mask;
}
int32_t Audio_GetListenerMask() { return AudioOff() ? 0 : Engine().listenerMask; }

void Audio_SoundSetListenerMask(int32_t voiceId, int32_t mask) {
    if (AudioOff() || voiceId <= kAudioVoiceBase) return;
    AudioVoice* v = Audio_FindVoice(voiceId);
    if (!v) return;
    // Kept in the record as well as sent, because a later resume hands the record's mask to the
    // source again.
    v->listenerMask = mask;
    OAL_SetSourceListenerMask(SourceOf(v), mask);
}

int32_t Audio_SoundGetListenerMask(int32_t voiceId) {
    const AudioVoice* v = AudioOff() ? nullptr : Audio_FindVoice(voiceId);
    return v ? v->listenerMask : 1;
}

// Streams.

void Audio_ResolveStreamPath(AudioSound* sound) {
    std::string path, why;
    LoadSave_BundlePath(path, sound->name.c_str());
    // A file there that cannot be read keeps its path, so its opening says why.
    const bool there = LoadSave_FileExistsUTF8(path.c_str()) || LoadSave_FileUnreadableUTF8(path.c_str(), why);
    // An empty path means not found. AudioVoice_Start tests for that, so the file is looked for
    // again at the next play.
    sound->resolvedPath = !path.empty() && there ? path : std::string();
}

int32_t Audio_CreateStream(const char* fileName) {
    // A stream is made whichever sound system the data file chose.
    if (g_CommandLine.noAudio || !fileName) return -1;
    std::string path, savePath, why;
    LoadSave_SavePath(savePath, fileName);
    LoadSave_BundlePath(path, fileName);
    // A file in the save folder wins over one of the same name in the game folder.
    if (!savePath.empty() && LoadSave_FileExistsUTF8(savePath.c_str())) path = savePath;
    if (path.empty() || !LoadSave_FileExistsUTF8(path.c_str())) {
        // Kept in this form (the runner's rule for a missing or damaged game
        // file: one line naming it, its cause and what happens instead): what
        // stands at the name and cannot be read is named with its reason, in
        // the folder it was found in; nothing at all is missing. Told once a
        // run, the line starting with the runner's own words: a game that
        // asks again every frame would fill the log without end.
        std::string where = "in neither the save folder nor the game folder";
        if (LoadSave_FileUnreadableUTF8(savePath.c_str(), why))
            where = why + ", in the save folder";
        else if (LoadSave_FileUnreadableUTF8(path.c_str(), why))
            where = why + ", in the game folder";
        if (Ogg_FirstReportOf(fileName))
            g_ReleaseConsole->Output(
                "audio_create_stream : could not file file '%s' (%s): no stream is made, nothing "
                "plays from it\n",
                fileName, where.c_str());
        return -1;
    }
    auto& streams = Audio_Streams();
    // The first empty slot is reused, so the id of a freed stream can come back for a new one.
    size_t slot = 0;
    while (slot < streams.size() && streams[slot]) ++slot;
    if (slot == streams.size()) streams.emplace_back();
    auto s = std::make_unique<AudioSound>();
    s->bufferId = 0;
    s->channels = 1;
    // A length of 0 stands for not known yet and makes Audio_SoundLength read it from the file.
    s->length = 0.0f;
    s->streamed = true;
    s->compressed = true;
    s->name = path;
    s->resolvedPath = path;
    streams[slot] = std::move(s);
    const int32_t id = kAudioStreamBase + static_cast<int32_t>(slot);
    g_ReleaseConsole->Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id) {
    if (id < kAudioStreamBase || id >= kAudioVoiceBase) {
        g_ReleaseConsole->Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    // The slot, not the id's lookup: a stream waiting to be freed is still
    // in its slot, and destroying it again is answered as the first time.
    auto& streams = Audio_Streams();
    const size_t slot = static_cast<size_t>(id - kAudioStreamBase);
    AudioSound* s = slot < streams.size() ? streams[slot].get() : nullptr;
    if (!s) return -1;
    for (auto& v : Engine().voices)
        if (v->soundId == id) AudioVoice_Stop(v.get(), true);
    // The sound is marked and not freed here, since a hard stop just asks the channel to end and a
    // stream thread may still be reading from the sound.
    s->destroyPending = true;
    return 1;
}

// Sync groups.

int32_t Audio_CreateSyncGroup(bool looping) {
    if (AudioOff()) return -1;
    const int32_t index = Audio_Ogg().CreateSyncGroup(looping);
    Audio_CheckError("Audio_CreateSyncGroup");
    return index;
}

void Audio_DestroySyncGroup(int32_t group) {
    if (!AudioOff()) Audio_Ogg().DestroySyncGroup(group);
}

// Takes the same checks as a normal play but makes no voice record, so the result is the Ogg
// player's answer and not a voice id.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId) {
    if (AudioOff()) return -1;
    AudioSound* s = Audio_GetSound(soundId);
    if (!s) {
        TellMissingSound(soundId);
        return -1;
    }
    if (!s->IsStream()) {
        g_ReleaseConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!Audio_GroupIsLoaded(s->group)) {
        g_ReleaseConsole->Output("%s: Audio Group %d is not loaded\n", ShownName(s->name).c_str(), s->group);
        return -1;
    }
    if (s->streamed && !(s->compressedData && s->compressedSize > 0) && s->resolvedPath.empty())
        Audio_ResolveStreamPath(s);
    // There is no source index of its own, hence the -1. Looping is off here because it belongs to
    // the whole group and was given when the group was created.
    return Audio_Ogg().PlaySound(-1, s, false, 0.0f, 1, group);
}

void Audio_StartSyncGroup(int32_t group) {
    if (!AudioOff()) Audio_Ogg().StartSyncGroup(group);
}
void Audio_StopSyncGroup(int32_t group) {
    if (!AudioOff()) Audio_Ogg().StopSyncGroup(group);
}
void Audio_PauseSyncGroup(int32_t group) {
    if (!AudioOff()) Audio_Ogg().PauseSyncGroup(group);
}
void Audio_ResumeSyncGroup(int32_t group) {
    if (!AudioOff()) Audio_Ogg().ResumeSyncGroup(group);
}
bool Audio_SyncGroupIsPlaying(int32_t group) { return !AudioOff() && Audio_Ogg().IsSyncGroupPlaying(group); }
double Audio_SyncGroupGetTrackPos(int32_t group) { return AudioOff() ? -1.0 : Audio_Ogg().GetSyncGroupPos(group); }
void Audio_SyncGroupDebug(int32_t group) {
    // The whole flag word is replaced: the source overlay goes.
    g_CommandLine.debugOverlayFlags = group == -1 ? 0u : 0x20u;
    Audio_Ogg().SetDebugGroup(group);
}

// The tick.

void Audio_Tick() {
    if (AudioOff()) return;
    AudioEngineState& e = Engine();
    // One time is read for the whole tick, so fades that began together stay in step.
    const int64_t now = Timing_Microseconds();
    {
        // Stream threads start sources (which read the tick time) and the
        // mixer reads both times, all under the context lock.
        OALCallLock hold;
        // A mix time of 0 means no tick has run yet. It is set once here, so the mixer does not
        // see the whole time since zero as elapsed.
        if (g_AudioLastMixTime == 0) g_AudioLastMixTime = now;
        g_AudioTickTime = now;
    }
    if (e.hooks.groups) e.hooks.groups();
    if (e.hooks.listener) e.hooks.listener();
    Audio_CheckError("Audio_Tick Start");
    // The Ogg player gets the voice records before the fades and countdowns below, so a voice it
    // marks inactive here is skipped by this tick's loop.
    Audio_Ogg().Update(e.voices);
    // A stream's fade too: audio_sound_gain takes a time for a stream as for
    // any sound, and a fade left unstepped would keep the music where it was.
    for (auto* table : {&Audio_Sounds(), &Audio_BufferSounds(), &Audio_Queues(), &Audio_Streams()})
        for (auto& s : *table)
            if (s) StepFade(*s, s->gain, now);
    // Sound fades have been stepped by now, so the gain sent for each voice already uses this
    // tick's sound gain.
    for (auto& slot : e.voices) {
        AudioVoice* v = slot.get();
        if (!v->active) continue;
        if (v->stopCountdown != 0) {
            // A soft stop sets 1, the next tick makes it 2, and the one after makes it 3 and stops
            // the voice hard. A plain voice is then released and back at 0. A stream still held by
            // its channel goes from 3 to 4 and so to 0, after which Audio_AllocVoice may give it
            // to another stream.
            ++v->stopCountdown;
            if (v->stopCountdown > 3) v->stopCountdown = 0;
            if (v->stopCountdown == 3) AudioVoice_Stop(v, true);
            continue;
        }
        StepFade(*v, v->gain, now);
        // Sent each tick even when the voice itself is not fading, since the gain of its sound or
        // its emitter may have changed.
        SendVoiceGain(v);
    }
    if (e.hooks.emitters) e.hooks.emitters();
    if (e.hooks.recorders) e.hooks.recorders();
    if (e.hooks.queues) e.hooks.queues();
    Audio_CheckError("Audio_Tick End");
}
