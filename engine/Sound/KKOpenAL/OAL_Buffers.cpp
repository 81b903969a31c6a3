// Buffers of the audio layer: numbered records that point at sample data.
// The layer does not copy the data; a buffer marked as owning it frees it
// through the memory manager when deleted.
#include <cstring>

#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Internal.h"
#include "base/MemoryManager.h"

OALBuffer::~OALBuffer() {
    if ((flags & 1u) && data) MemoryManager::Release(const_cast<void*>(data));
}

namespace {

// A deleted buffer must not stay reachable from a source: it leaves every
// queue and every source that plays it stops.
void DetachFromSources(OALContext* c, OALBuffer* b) {
    if (OALSource* owner = b->queueOwner) {
        OAL_UnlinkFromQueue(b);
        --owner->buffersQueued;
        if (owner->buffersProcessed > owner->buffersQueued) owner->buffersProcessed = owner->buffersQueued;
    }
    for (const auto& s : c->allSources) {
        if (s->currentBuffer != b) continue;
        s->currentBuffer = nullptr;
        s->samplePosition = 0;
        s->sampleFraction = 0;
        if (s->state == AL_PLAYING || s->state == AL_PAUSED) s->state = AL_STOPPED;
    }
}

} // namespace

void OAL_GenBuffers(int32_t count, int32_t* ids) {
    OALCallLock call;
    OALContext* c = call.context;
    if (!c || !ids) return;
    for (int32_t i = 0; i < count; ++i) {
        c->buffers.push_back(std::make_unique<OALBuffer>());
        c->buffers.back()->id = c->nextBufferId++;
        ids[i] = c->buffers.back()->id;
    }
}

void OAL_DeleteBuffers(int32_t count, const int32_t* ids) {
    OALCallLock call;
    OALContext* c = call.context;
    if (!c || !ids) return;
    for (int32_t i = 0; i < count; ++i) {
        for (auto it = c->buffers.begin(); it != c->buffers.end(); ++it) {
            if ((*it)->id != ids[i] || (*it)->inUse != 0) continue;
            DetachFromSources(c, it->get());
            c->buffers.erase(it);
            break;
        }
    }
}

void OAL_BufferData(int32_t id, int32_t format, const void* data, int32_t size, int32_t frequency) {
    OALCallLock call;
    OALBuffer* b = call.context ? call.context->FindBuffer(id) : nullptr;
    if (!b) return;
    if (size <= 0 || b->inUse != 0) {
        OAL_SetError(AL_INVALID_VALUE);
        return;
    }
    if (!OAL_IsBufferFormat(format)) {
        OAL_SetError(AL_INVALID_ENUM);
        return;
    }
    const int32_t frameBytes = OAL_BytesPerSample(format) * OAL_ChannelCount(format);
    // Refused: without data the mixer would read out of nothing, and at
    // a rate of 0 or less its source would step by nothing and never end, so
    // its voice would never be freed.
    if (size % frameBytes != 0 || data == nullptr || frequency <= 0) {
        OAL_SetError(AL_INVALID_VALUE);
        return;
    }
    if ((b->flags & 1u) && b->data && b->data != data) MemoryManager::Release(const_cast<void*>(b->data));
    b->data = data;
    b->format = format;
    b->size = size;
    b->frequency = frequency;
    b->originalFormat = format;
    b->originalSize = size;
    b->bytesPerFrame = frameBytes;
    b->lengthFrames = static_cast<uint32_t>(size / frameBytes);
    b->loopStart = 0;
}

void OAL_SetBufferOwnsData(int32_t id) {
    OALCallLock call;
    OALBuffer* b = call.context ? call.context->FindBuffer(id) : nullptr;
    if (b) b->flags |= 1u;
}

void OAL_SetBufferName(int32_t id, const char* text) {
    OALCallLock call;
    OALBuffer* b = call.context ? call.context->FindBuffer(id) : nullptr;
    if (b) b->debugName = text ? text : "";
}

bool OAL_IsBuffer(int32_t id) {
    OALCallLock call;
    return call.context && call.context->FindBuffer(id) != nullptr;
}

void OAL_GetBufferi(int32_t id, int32_t parameter, int32_t* out) {
    OALCallLock call;
    if (!call.context) return;
    OALBuffer* b = call.context->FindBuffer(id);
    if (!b) {
        OAL_SetError(out ? AL_INVALID_NAME : AL_INVALID_VALUE);
        return;
    }
    if (!out) {
        OAL_SetError(AL_INVALID_VALUE);
        return;
    }
    switch (parameter) {
    case AL_FREQUENCY: *out = b->frequency; break;
    case AL_BITS: *out = OAL_BytesPerSample(b->format) * 8; break;
    case AL_CHANNELS: *out = OAL_ChannelCount(b->format); break;
    case AL_SIZE: *out = b->size; break;
    default: OAL_SetError(AL_INVALID_ENUM); break;
    }
}
