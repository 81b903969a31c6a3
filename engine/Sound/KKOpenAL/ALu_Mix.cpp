// Mixing one block: resampling each playing source's current buffer,
// accumulating with gain ramps, converting to the device format, and
// moving the sources on afterwards.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/ALu_Resample.h"
#include "engine/Sound/KKOpenAL/OAL_Types.h"

int64_t g_AudioLastMixTime = 0;

namespace {

constexpr uint32_t kFractionBits = 14;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1u;

bool HasData(const OALBuffer* b) { return b && b->data && b->lengthFrames > 0; }

// A source on a buffer without data goes on to the next queued one that
// has some, the buffers it leaves counted as processed, and stops with
// none left. A looping source stops there: it would come round to the
// same empty buffer for ever.
bool PassEmptyBuffers(OALSource* s) {
    const OALBuffer* b = s->currentBuffer;
    if (HasData(b)) return true;
    OALBuffer* next = nullptr;
    if (!s->looping) {
        int32_t passed = b->queueOwner == s ? 1 : 0;
        next = Mix_NextWithData(s, b, &passed);
        s->buffersProcessed += passed;
    }
    if (next == nullptr) {
        s->samplePosition = 0;
        s->state = AL_STOPPED;
        return false;
    }
    s->currentBuffer = next;
    return true;
}

// A looping position past the end comes round to the loop start.
uint64_t Wrap(uint64_t p, const OALBuffer* b) {
    const uint64_t len = b->lengthFrames;
    const uint64_t start = static_cast<uint64_t>(b->loopStart) < len ? static_cast<uint64_t>(b->loopStart) : 0;
    return start + (p - len) % (len - start);
}

// Work buffers of the one mixing context; they only grow.
std::vector<float> g_Accumulator;
std::vector<float> g_RampGains; // per route, one gain per frame of the block
std::vector<OALSource*> g_Playing;

// The routes by which a source's channels feed the output channels in this
// block, with their gains: from the gains applied in the last block to the
// new ones over the ramp's frames, by sums of the per-frame step (so every
// frame has the gain a running sum gives it), then constant; a ramp whose
// step is too small to move a float stays at its start; after the ramp a
// route quieter than 0.001 adds nothing. Routes that add nothing at all
// are left out.
int32_t Mix_Routes(int32_t sourceChannels, int32_t outputChannels, const float* applied, const float* gains,
                   int32_t rampLength, int32_t count, MixRoute* routes) {
    int32_t n = 0;
    for (int32_t i = 0; i < sourceChannels; ++i) {
        for (int32_t j = 0; j < outputChannels; ++j) {
            MixRoute& route = routes[n];
            float* ramp = g_RampGains.data() + static_cast<size_t>(n) * static_cast<size_t>(count);
            const float r = sourceChannels == 1 ? 1.0f : Mix_StereoRouting(outputChannels, i, j);
            const float from = applied[j] * r;
            const float to = gains[j] * r;
            const float step = rampLength > 0 ? (to - from) / static_cast<float>(rampLength) : 0.0f;
            const int32_t frames = std::min(count, rampLength);
            float gain = from;
            route.ramped = 0;
            if (std::fabs(step) > 1.1920929e-7f) {
                for (int32_t k = 0; k < frames; ++k) {
                    ramp[k] = gain;
                    gain += step;
                }
                route.ramped = frames;
                if (frames == rampLength) gain = to;
            }
            route.sourceChannel = i;
            route.outputChannel = j;
            route.ramp = ramp;
            route.constant = gain;
            route.end = std::fabs(gain) <= 0.001f ? route.ramped : count;
            if (route.end > 0) ++n;
        }
    }
    return n;
}

void Convert(const ALCdevice_struct* device, const float* accumulator, void* output, int32_t samples) {
    const int bytes = OAL_BytesPerSample(device->format);
    if (bytes == 2) {
        auto* out = static_cast<int16_t*>(output);
        for (int32_t i = 0; i < samples; ++i) {
            const float v = std::fmax(-32768.0f, std::fmin(32767.0f, accumulator[i] * 32768.0f));
            out[i] = static_cast<int16_t>(v);
        }
    } else if (bytes == 4) {
        std::memcpy(output, accumulator, static_cast<size_t>(samples) * sizeof(float));
    }
}

// Where in the block a source that has not played yet starts: its play
// call's tick time measured from the end of the last block.
int32_t StartOffset(const OALSource* s, int32_t frames) {
    if (s->samplePosition != 0 || g_AudioLastMixTime <= 0) return 0;
    const int64_t offset =
        (s->startTime - g_AudioLastMixTime) * static_cast<int64_t>(s->currentBuffer->frequency) / 1000000;
    return offset > 0 && offset < frames ? static_cast<int32_t>(offset) : 0;
}

void MixSource(OALSource* s, const OALContext* c, const ALCdevice_struct* device, float* accumulator,
               int32_t frames) {
    const OALBuffer* b = s->currentBuffer;
    const int32_t outputChannels = device->outputChannels;
    const int32_t offset = StartOffset(s, frames);
    const int32_t mixed = frames - offset;
    s->framesMixedFirstBlock = offset > 0 ? mixed : 0;

    const bool started = s->justStarted;
    if (started) {
        s->appliedGain = s->gain;
        float first[10];
        OAL_CalcSourceParams(s, c, device, s->gain, first);
        std::copy(first, first + 9, s->appliedChannelGains);
        s->appliedPitchFactor = first[9];
        s->justStarted = false;
    }
    float params[10];
    OAL_CalcSourceParams(s, c, device, s->gain, params);
    s->pitchFactor = params[9];

    const int channels = OAL_ChannelCount(b->format);
    const int bytes = OAL_BytesPerSample(b->format);
    if (channels < 1 || channels > 2 || (bytes != 1 && bytes != 2 && bytes != 4)) {
        g_ReleaseConsole->Output("no mixing function for %d source channels %d source bytes\n", channels,
                                 bytes);
        return;
    }
    MixRoute routes[2 * 9];
    MixVoice voice;
    voice.source = s;
    voice.step = Mix_Step(s->pitchFactor, s->pitch, b->frequency, device->frequency);
    voice.outputChannels = outputChannels;
    voice.accumulator = accumulator + static_cast<size_t>(offset) * static_cast<size_t>(outputChannels);
    voice.frames = mixed;
    voice.routes = routes;
    voice.routeCount =
        Mix_Routes(channels, outputChannels, s->appliedChannelGains, params, started ? 0 : mixed, mixed, routes);
    Mix_Voice(voice);
    std::copy(params, params + 9, s->appliedChannelGains);
    s->appliedPitchFactor = params[9];
    s->appliedGain = s->gain;
}

} // namespace

uint32_t Mix_Step(float pitchFactor, float pitch, int32_t bufferFrequency, int32_t deviceFrequency) {
    const float step =
        pitchFactor * pitch * static_cast<float>(bufferFrequency) / static_cast<float>(deviceFrequency) * 16384.0f;
    // A step beyond 2^30 (a pitch no sound is played at) is held there so
    // position arithmetic stays defined.
    if (!(step > 0.0f)) return 0;
    if (step >= 1073741824.0f) return 1u << 30;
    return static_cast<uint32_t>(step);
}

float Mix_StereoRouting(int32_t outputChannels, int32_t sourceChannel, int32_t outputChannel) {
    const bool left = sourceChannel == 0;
    const int32_t j = outputChannel;
    switch (outputChannels) {
    case 1: return j == 0 ? 0.5f : 0.0f;
    case 2: return j == (left ? 0 : 1) ? 1.0f : 0.0f;
    case 4: return (left ? (j == 0 || j == 2) : (j == 1 || j == 3)) ? 1.0f : 0.0f;
    case 6:
    case 7:
    case 8:
        if (j == 2 || j == 3) return 0.5f;
        if (left ? (j == 0 || j == 4) : (j == 1 || j == 5)) return 1.0f;
        if (outputChannels == 8 && j == (left ? 6 : 7)) return 1.0f;
        // Seven channels end in a single back-centre speaker that both
        // sides share.
        if (outputChannels == 7 && j == 6) return 0.5f;
        return 0.0f;
    default: return 0.0f;
    }
}

void Audio_Mix(ALCdevice_struct* device, void* output, int32_t frames) {
    if (frames <= 0) return;
    const int32_t outputChannels = device->outputChannels;
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(outputChannels);
    OALContext* c = device->context;
    if (!c) {
        // Nothing to mix from yet: the device still gets silence.
        const int bytes = OAL_BytesPerSample(device->format);
        if (bytes == 2 || bytes == 4) std::memset(output, 0, samples * static_cast<size_t>(bytes));
        return;
    }
    std::lock_guard<Mutex> hold(c->lock);
    g_Playing.clear();
    int maxChannels = 1;
    for (OALSource* s : c->sources) {
        if (s->state != AL_PLAYING || !s->currentBuffer || (s->listenerMask & device->listenerMask) == 0 ||
            !PassEmptyBuffers(s))
            continue;
        g_Playing.push_back(s);
        maxChannels = std::max(maxChannels, OAL_ChannelCount(s->currentBuffer->format));
    }
    if (g_Accumulator.size() < samples) g_Accumulator.resize(samples);
    const size_t ramps = static_cast<size_t>(frames) * static_cast<size_t>(maxChannels) * static_cast<size_t>(outputChannels);
    if (g_RampGains.size() < ramps) g_RampGains.resize(ramps);
    std::fill(g_Accumulator.begin(), g_Accumulator.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);

    for (OALSource* s : g_Playing) MixSource(s, c, device, g_Accumulator.data(), frames);

    Convert(device, g_Accumulator.data(), output, static_cast<int32_t>(samples));
    g_AudioLastMixTime = Timing_Microseconds();
}

void Audio_AdvanceSources(ALCdevice_struct* device, int32_t frames) {
    OALContext* c = device->context;
    if (!c || frames <= 0) return;
    std::lock_guard<Mutex> hold(c->lock);
    for (OALSource* s : c->sources) {
        if (s->state != AL_PLAYING || !s->currentBuffer || !PassEmptyBuffers(s)) continue;
        OALBuffer* b = s->currentBuffer;
        const int32_t n = s->framesMixedFirstBlock > 0 ? s->framesMixedFirstBlock : frames;
        const uint64_t step = Mix_Step(s->pitchFactor, s->pitch, b->frequency, device->frequency);
        const uint64_t total = static_cast<uint64_t>(n) * step + s->sampleFraction;
        uint64_t p = s->samplePosition + (total >> kFractionBits);
        s->sampleFraction = static_cast<uint32_t>(total & kFractionMask);
        while (p >= b->lengthFrames) {
            if (s->looping) {
                p = Wrap(p, b);
                continue;
            }
            int32_t passed = b->queueOwner == s ? 1 : 0;
            OALBuffer* next = Mix_NextWithData(s, b, &passed);
            s->buffersProcessed += passed;
            if (next == nullptr) {
                p = 0;
                s->state = AL_STOPPED;
                break;
            }
            p -= b->lengthFrames;
            b = next;
            s->currentBuffer = b;
        }
        s->samplePosition = static_cast<uint32_t>(p);
    }
}
