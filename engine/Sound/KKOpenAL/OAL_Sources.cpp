// Sources and the listener of the audio layer: creation and parking,
// parameters with their range checks, play state, buffer queues.
#include <cmath>

#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Internal.h"

namespace {

// Both ends are allowed, and a NaN fails both comparisons, so it is rejected like a value outside
// the range.
bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }


} // namespace

// When b has no neighbour on one side it was that end of the queue, so the source's own head or
// tail moves instead: taking A out of A-B leaves B as head and tail. The source's counts and
// currentBuffer are not touched here; the queueing calls below correct those themselves after each
// unlink.
void OAL_UnlinkFromQueue(OALBuffer* b) {
    OALSource* s = b->queueOwner;
    if (!s) return;
    if (b->queuePrev) b->queuePrev->queueNext = b->queueNext;
    else s->queueHead = b->queueNext;
    if (b->queueNext) b->queueNext->queuePrev = b->queuePrev;
    else s->queueTail = b->queuePrev;
    b->queueNext = b->queuePrev = nullptr;
    b->queueOwner = nullptr;
}

// Parked records are used before new ones are made. Nothing is reset on reuse, so a recycled
// source comes back with its old id, gain, pitch and other parameters, and a caller must set
// whatever it relies on.
void OAL_GenSources(int32_t count, int32_t* ids) {
    OALCallLock call;
    OALContext* c = call.context;
    if (!c || !ids) return;
    for (int32_t i = 0; i < count; ++i) {
        OALSource* s;
        if (!c->freeSources.empty()) {
            s = c->freeSources.back();
            c->freeSources.pop_back();
        } else {
            // The record is held through a unique_ptr so that the raw pointers in the live and
            // free lists stay valid when this vector grows.
            c->allSources.push_back(std::make_unique<OALSource>());
            s = c->allSources.back().get();
            s->id = c->nextSourceId++;
        }
        c->sources.push_back(s);
        ids[i] = s->id;
    }
}

// An id that matches no live source is passed over without an error. Parking does not change the
// play state, so a source that must fall silent has to be stopped before it is deleted.
void OAL_DeleteSources(int32_t count, const int32_t* ids) {
    OALCallLock call;
    OALContext* c = call.context;
    if (!c || !ids) return;
    for (int32_t i = 0; i < count; ++i) {
        for (auto it = c->sources.begin(); it != c->sources.end(); ++it) {
            if ((*it)->id != ids[i]) continue;
            c->freeSources.push_back(*it);
            c->sources.erase(it);
            // The erase has invalidated the iterator, so the search must end here.
            break;
        }
    }
}

void OAL_Sourcef(int32_t id, int32_t parameter, float value) {
    OALCallLock call;
    OALSource* s = call.context ? call.context->FindSource(id) : nullptr;
    if (!s) return;
    // A refused value records the error and leaves the old one in force; an accepted one also
    // raises paramsChanged.
    auto set = [&](float& field, bool ok) {
        if (!ok) {
            OAL_SetError(AL_INVALID_VALUE);
            return;
        }
        field = value;
        s->paramsChanged = true;
    };
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: set(s->coneInnerAngle, InRange(value, 0.0f, 360.0f)); break;
    case AL_CONE_OUTER_ANGLE: set(s->coneOuterAngle, InRange(value, 0.0f, 360.0f)); break;
    case AL_PITCH:
        // Pitches from 0 up to 0.001 are raised to 0.001, so 0 is accepted and stored as 0.001. A
        // negative pitch passes this line unchanged and is refused by the check that follows.
        if (value >= 0.0f && value < 0.001f) value = 0.001f;
        set(s->pitch, value >= 0.0f);
        break;
    // Gain has no upper limit here, unlike the minimum and maximum gains, which must lie within 0
    // to 1.
    case AL_GAIN: set(s->gain, value >= 0.0f); break;
    case AL_MIN_GAIN: set(s->minGain, InRange(value, 0.0f, 1.0f)); break;
    case AL_MAX_GAIN: set(s->maxGain, InRange(value, 0.0f, 1.0f)); break;
    case AL_CONE_OUTER_GAIN: set(s->coneOuterGain, InRange(value, 0.0f, 1.0f)); break;
    case AL_REFERENCE_DISTANCE: set(s->referenceDistance, value >= 0.0f); break;
    case AL_ROLLOFF_FACTOR: set(s->rolloffFactor, value >= 0.0f); break;
    case AL_MAX_DISTANCE: set(s->maxDistance, value >= 0.0f); break;
    case AL_DOPPLER_FACTOR: set(s->dopplerFactor, InRange(value, 0.0f, 1.0f)); break;
    case AL_SEC_OFFSET:
    case AL_SAMPLE_OFFSET:
    case AL_BYTE_OFFSET:
        // Written as a negated comparison so that a NaN is refused together with negative offsets;
        // it could not be converted to a frame number below.
        if (!(value >= 0.0f)) {
            OAL_SetError(AL_INVALID_VALUE);
            return;
        }
        s->paramsChanged = true;
        // A byte offset is range-checked and flagged but does not move the play position.
        if (parameter == AL_BYTE_OFFSET) return;
        {
            // The position is kept in frames, so seconds are multiplied by the current buffer's
            // frequency: 0.5 s at 44100 Hz becomes frame 22050. Without a buffer there is no
            // frequency, and seconds give 0. The limit used below is the largest float under 2^32;
            // converting anything larger to uint32_t would be undefined.
            float frames = value;
            if (parameter == AL_SEC_OFFSET)
                frames = s->currentBuffer ? static_cast<float>(s->currentBuffer->frequency) * value : 0.0f;
            // Beyond what a position can hold is the end of any buffer.
            s->samplePosition = frames >= 4294967040.0f ? 0xFFFFFF00u : static_cast<uint32_t>(frames);
        }
        break;
    default: OAL_SetError(AL_INVALID_ENUM); break;
    }
}

void OAL_Sourcei(int32_t id, int32_t parameter, int32_t value) {
    OALCallLock call;
    OALContext* c = call.context;
    OALSource* s = c ? c->FindSource(id) : nullptr;
    if (!s) return;
    // The two flag parameters take exactly 0 or 1. In this switch a `break` means a refused value
    // and reaches the AL_INVALID_VALUE at the end, while accepted values return straight away.
    const bool boolean = value == 0 || value == 1;
    switch (parameter) {
    case AL_SOURCE_RELATIVE:
        if (!boolean) break;
        s->sourceRelative = value != 0;
        s->paramsChanged = true;
        return;
    case AL_LOOPING:
        if (!boolean) break;
        s->looping = value != 0;
        return;
    case AL_BUFFER:
        // The buffer can be exchanged only while the source is stopped or has not played yet; a
        // playing or paused source keeps its buffer and the call records AL_INVALID_VALUE.
        if (s->state != AL_STOPPED && s->state != AL_INITIAL) break;
        s->currentBuffer = value != 0 ? c->FindBuffer(value) : nullptr;
        if (s->currentBuffer) {
            s->samplePosition = static_cast<uint32_t>(s->currentBuffer->loopStart);
        } else {
            s->samplePosition = 0;
            s->buffersProcessed = 0;
        }
        s->sampleFraction = 0;
        return;
    case AL_DISTANCE_MODEL: s->distanceModel = value; return;
    case AL_NO_SPATIALISATION: s->noSpatialisation = value != 0; return;
    default: OAL_SetError(AL_INVALID_ENUM); return;
    }
    OAL_SetError(AL_INVALID_VALUE);
}

// The parameter picks which three-float array is written, and another parameter leaves the source
// unchanged. The components themselves are not range-checked.
void OAL_Source3f(int32_t id, int32_t parameter, float x, float y, float z) {
    OALCallLock call;
    OALSource* s = call.context ? call.context->FindSource(id) : nullptr;
    if (!s) return;
    float* field = parameter == AL_POSITION    ? s->position
                   : parameter == AL_DIRECTION ? s->direction
                   : parameter == AL_VELOCITY  ? s->velocity
                                               : nullptr;
    if (!field) {
        OAL_SetError(AL_INVALID_ENUM);
        return;
    }
    field[0] = x;
    field[1] = y;
    field[2] = z;
    s->paramsChanged = true;
}

namespace {

// The float parameters both getters answer; false for another parameter.
bool SourceFloat(const OALSource* s, int32_t parameter, float& v) {
    // Offsets are reported only for a playing or paused source; in the other states they read as 0
    // even if samplePosition still holds a value.
    const bool positioned = s->state == AL_PLAYING || s->state == AL_PAUSED;
    switch (parameter) {
    case AL_CONE_INNER_ANGLE: v = s->coneInnerAngle; return true;
    case AL_CONE_OUTER_ANGLE: v = s->coneOuterAngle; return true;
    case AL_PITCH: v = s->pitch; return true;
    // This answers with appliedGain, not with the gain that OAL_Sourcef stores, so reading it back
    // need not give the value just set.
    case AL_GAIN: v = s->appliedGain; return true;
    case AL_MIN_GAIN: v = s->minGain; return true;
    case AL_MAX_GAIN: v = s->maxGain; return true;
    case AL_REFERENCE_DISTANCE: v = s->referenceDistance; return true;
    case AL_ROLLOFF_FACTOR: v = s->rolloffFactor; return true;
    case AL_CONE_OUTER_GAIN: v = s->coneOuterGain; return true;
    case AL_MAX_DISTANCE: v = s->maxDistance; return true;
    case AL_SEC_OFFSET:
        // The reverse of setting seconds: frame 22050 at 44100 Hz reads as 0.5. The frequency test
        // keeps a buffer without a rate from causing a division by zero.
        v = positioned && s->currentBuffer && s->currentBuffer->frequency > 0
                ? static_cast<float>(s->samplePosition) / static_cast<float>(s->currentBuffer->frequency)
                : 0.0f;
        return true;
    case AL_SAMPLE_OFFSET: v = positioned ? static_cast<float>(s->samplePosition) : 0.0f; return true;
    case AL_BYTE_OFFSET: v = 0.0f; return true;
    case AL_DOPPLER_FACTOR: v = s->dopplerFactor; return true;
    default: return false;
    }
}

// The integer-only parameters of OAL_GetSourcei.
bool SourceInt(const OALSource* s, int32_t parameter, int32_t& v) {
    switch (parameter) {
    case AL_SOURCE_RELATIVE: v = s->sourceRelative ? 1 : 0; return true;
    case AL_LOOPING: v = s->looping ? 1 : 0; return true;
    // Tells only whether a buffer is attached, as 1 or 0, not which one.
    case AL_BUFFER: v = s->currentBuffer ? 1 : 0; return true;
    case AL_SOURCE_STATE: v = s->state; return true;
    case AL_BUFFERS_QUEUED: v = s->buffersQueued; return true;
    case AL_BUFFERS_PROCESSED: v = s->buffersProcessed; return true;
    case AL_SOURCE_TYPE: v = s->sourceType; return true;
    case AL_DISTANCE_MODEL: v = s->distanceModel; return true;
    default: return false;
    }
}

// Looks the source up for a getter, recording the getter errors.
OALSource* GetterSource(OALContext* c, int32_t id, const void* out) {
    // An unknown id is reported before a null output pointer. With no current context nothing is
    // recorded, and the getter just returns.
    OALSource* s = c ? c->FindSource(id) : nullptr;
    if (!s) {
        if (c) OAL_SetError(AL_INVALID_NAME);
        return nullptr;
    }
    if (!out) {
        OAL_SetError(AL_INVALID_VALUE);
        return nullptr;
    }
    return s;
}

} // namespace

void OAL_GetSourcef(int32_t id, int32_t parameter, float* out) {
    OALCallLock call;
    OALSource* s = GetterSource(call.context, id, out);
    if (!s) return;
    float v = 0.0f;
    // The caller's variable is written only on success; an unknown parameter leaves it as it was.
    if (SourceFloat(s, parameter, v)) *out = v;
    else OAL_SetError(AL_INVALID_ENUM);
}

void OAL_GetSourcei(int32_t id, int32_t parameter, int32_t* out) {
    OALCallLock call;
    OALSource* s = GetterSource(call.context, id, out);
    if (!s) return;
    float f = 0.0f;
    int32_t v = 0;
    // Integer parameters are tried first, then the float ones, cut toward zero: a pitch of 1.75
    // reads as 1. The cap is the largest float below 2^31; without it the default maximum
    // distance, FLT_MAX, would overflow the conversion to int32_t.
    if (SourceInt(s, parameter, v)) *out = v;
    else if (SourceFloat(s, parameter, f)) *out = static_cast<int32_t>(std::fmin(f, 2147483520.0f));
    else OAL_SetError(AL_INVALID_ENUM);
}

void OAL_SourcePlay(int32_t id) {
    OALCallLock call;
    OALContext* c = call.context;
    OALSource* s = c ? c->FindSource(id) : nullptr;
    if (!s) return;
    // Only a paused source resumes where it was. From any other state, playing included, the sound
    // starts again at frame 0.
    if (s->state != AL_PAUSED) {
        s->samplePosition = 0;
        s->sampleFraction = 0;
    }
    s->state = AL_PLAYING;
    // The mask is copied at the moment of play, so a later OAL_SetPlayListenerMask does not affect
    // a source already started.
    s->listenerMask = c->nextPlayListenerMask;
    s->startTime = g_AudioTickTime;
    s->justStarted = true;
    s->framesMixedFirstBlock = 0;
}

void OAL_SourcePause(int32_t id) {
    OALCallLock call;
    OALSource* s = call.context ? call.context->FindSource(id) : nullptr;
    // The position is left alone, and OAL_SourcePlay recognises this state to continue from it.
    if (s) s->state = AL_PAUSED;
}

void OAL_SourceStop(int32_t id) {
    OALCallLock call;
    OALSource* s = call.context ? call.context->FindSource(id) : nullptr;
    if (!s) return;
    s->state = AL_STOPPED;
    // Every queued buffer counts as processed after a stop, which lets OAL_SourceUnqueueBuffers
    // take the whole queue back.
    s->buffersProcessed = s->buffersQueued;
}

void OAL_SourceQueueBuffers(int32_t id, int32_t count, const int32_t* bufferIds) {
    OALCallLock call;
    OALContext* c = call.context;
    OALSource* s = c ? c->FindSource(id) : nullptr;
    if (!s || !bufferIds) return;
    for (int32_t i = 0; i < count; ++i) {
        // Ids that name no buffer are skipped, and the rest of the list is still queued.
        OALBuffer* b = bufferIds[i] != 0 ? c->FindBuffer(bufferIds[i]) : nullptr;
        if (!b) continue;
        // A buffer lives in one queue at a time: queueing it again moves it.
        if (b->queueOwner) {
            OALSource* old = b->queueOwner;
            OAL_UnlinkFromQueue(b);
            // The unlink does not adjust the former owner's counts. With 3 queued and 3 processed,
            // losing one leaves 2 queued, and the processed count is lowered to 2 so that it never
            // exceeds the queue. When the owner is this same source, the increment below restores
            // the count and the buffer just moves to the tail.
            --old->buffersQueued;
            if (old->buffersProcessed > old->buffersQueued) old->buffersProcessed = old->buffersQueued;
            if (old->currentBuffer == b) old->currentBuffer = nullptr;
        }
        b->queueOwner = s;
        b->queuePrev = s->queueTail;
        if (s->queueTail) s->queueTail->queueNext = b;
        else s->queueHead = b;
        s->queueTail = b;
        ++s->buffersQueued;
    }
    // A source with no buffer to play starts with the oldest one in its queue; a current buffer is
    // not replaced.
    if (!s->currentBuffer) s->currentBuffer = s->queueHead;
}

void OAL_SourceUnqueueBuffers(int32_t id, int32_t count, int32_t* bufferIds) {
    OALCallLock call;
    OALSource* s = call.context ? call.context->FindSource(id) : nullptr;
    if (!s) return;
    // The request is granted whole or refused whole: asking for 3 when 2 are processed removes
    // nothing.
    if (count > s->buffersProcessed) {
        OAL_SetError(AL_INVALID_VALUE);
        return;
    }
    for (int32_t i = 0; i < count && s->queueHead; ++i) {
        OALBuffer* b = s->queueHead;
        OAL_UnlinkFromQueue(b);
        // Buffers leave from the head, so the ids come back in the order they were queued. The
        // array may be null when the caller does not need them.
        if (bufferIds) bufferIds[i] = b->id;
        if (s->currentBuffer == b) s->currentBuffer = nullptr;
        --s->buffersQueued;
        --s->buffersProcessed;
    }
}

void OAL_SetSourceListenerMask(int32_t id, int32_t mask) {
    OALCallLock call;
    OALSource* s = call.context ? call.context->FindSource(id) : nullptr;
    if (s) s->listenerMask = mask;
}

void OAL_SetPlayListenerMask(int32_t mask) {
    OALCallLock call;
    if (call.context) call.context->nextPlayListenerMask = mask;
}

void OAL_DistanceModel(int32_t model) {
    OALCallLock call;
    if (!call.context) return;
    // Zero switches the distance model off. The range test relies on the six model values being
    // consecutive, from 0xD001 to 0xD006.
    if (model == 0 || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED))
        call.context->distanceModel = model;
    else
        OAL_SetError(AL_INVALID_VALUE);
}

void OAL_Listener3f(int32_t parameter, float x, float y, float z) {
    OALCallLock call;
    if (!call.context) return;
    OALListener& l = call.context->listener;
    float* field = parameter == AL_POSITION ? l.position : parameter == AL_VELOCITY ? l.velocity : nullptr;
    if (!field) {
        OAL_SetError(AL_INVALID_ENUM);
        return;
    }
    field[0] = x;
    field[1] = y;
    field[2] = z;
}

void OAL_Listenerf(int32_t parameter, float value) {
    OALCallLock call;
    if (!call.context) return;
    if (parameter != AL_GAIN) OAL_SetError(AL_INVALID_ENUM);
    else if (!(value >= 0.0f)) OAL_SetError(AL_INVALID_VALUE);
    else call.context->listener.gain = value;
}

// How many floats are read from v depends on the parameter: one for gain, three for position or
// velocity, six for orientation. The array must be at least that long.
void OAL_Listenerfv(int32_t parameter, const float* v) {
    OALCallLock call;
    if (!call.context) return;
    if (!v) {
        OAL_SetError(AL_INVALID_VALUE);
        return;
    }
    OALListener& l = call.context->listener;
    switch (parameter) {
    case AL_POSITION:
    case AL_VELOCITY: {
        float* field = parameter == AL_POSITION ? l.position : l.velocity;
        for (int i = 0; i < 3; ++i) field[i] = v[i];
        break;
    }
    case AL_GAIN:
        if (v[0] >= 0.0f) l.gain = v[0];
        else OAL_SetError(AL_INVALID_VALUE);
        break;
    // The first three floats are the viewing direction and the last three the up vector.
    case AL_ORIENTATION:
        for (int i = 0; i < 3; ++i) {
            l.lookAt[i] = v[i];
            l.up[i] = v[3 + i];
        }
        break;
    default: OAL_SetError(AL_INVALID_ENUM); break;
    }
}
