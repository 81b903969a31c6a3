// The records of the audio layer: buffers of sample data, sources that play
// them, and the one context that holds both with the listener.
//
// What must stay true:
//  - a buffer is in at most one source queue; its queue links are null
//    when it is in none;
//  - every source record the context ever made stays owned by it: deleting
//    a source only parks it on the free list, with its id and parameters;
//  - the mixer and every call of the layer touch these records only under
//    the context lock.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sound/KKOpenAL/OAL_Enums.h"
#include "base/Mutex.h"

class ALCdevice_struct;

struct OALBuffer {
    // Queue links; null while the buffer is in no source queue.
    OALBuffer* queueNext = nullptr;
    OALBuffer* queuePrev = nullptr;
    struct OALSource* queueOwner = nullptr;

    const void* data = nullptr; // the caller's memory unless the buffer owns it
    int32_t size = 0;
    int32_t format = 0;
    int32_t frequency = 0;
    int32_t originalFormat = 0;
    int32_t originalSize = 0;
    int32_t bytesPerFrame = 0;
    int32_t loopStart = 0;
    uint32_t lengthFrames = 0;
    int32_t inUse = 0;
    uint32_t flags = 0; // bit 0: owns its data
    int32_t id = 0;
    std::string debugName = "test";

    ~OALBuffer();
};

struct OALSource {
    OALBuffer* queueHead = nullptr;
    OALBuffer* queueTail = nullptr;
    int32_t buffersQueued = 0;
    int32_t buffersProcessed = 0;
    int32_t listenerMask = 1;
    int32_t id = 0;
    int32_t state = AL_INITIAL;
    bool paramsChanged = false;
    bool justStarted = false;
    bool noSpatialisation = false;
    float appliedChannelGains[9] = {};
    float appliedPitchFactor = 1.0f;
    int64_t startTime = 0;
    int32_t framesMixedFirstBlock = 0;
    float pitch = 1.0f;
    float appliedGain = 1.0f;
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = FLT_MAX;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    bool sourceRelative = false;
    bool looping = false;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t samplePosition = 0;
    uint32_t sampleFraction = 0; // 14 bits
    float dopplerFactor = 1.0f;
    OALBuffer* currentBuffer = nullptr;
    int32_t sourceType = AL_UNDETERMINED;
    float pitchFactor = 1.0f;
};

struct OALListener {
    float position[3] = {};
    float velocity[3] = {};
    float up[3] = {0.0f, 1.0f, 0.0f};
    float lookAt[3] = {0.0f, 0.0f, -1.0f};
    float gain = 1.0f;
};

struct OALContext {
    int32_t error = 0;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    OALListener listener;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    int32_t nextPlayListenerMask = 1;
    Mutex lock{"ALC"};

    // Live sources in creation order; parked ones on the free list, the
    // most recently deleted first. `allSources` owns every record.
    std::vector<OALSource*> sources;
    std::vector<OALSource*> freeSources;
    std::vector<std::unique_ptr<OALSource>> allSources;
    int32_t nextSourceId = 1;

    std::vector<std::unique_ptr<OALBuffer>> buffers;
    int32_t nextBufferId = 1;

    ALCdevice_struct* device = nullptr;

    OALSource* FindSource(int32_t id) const;
    OALBuffer* FindBuffer(int32_t id) const;
};
