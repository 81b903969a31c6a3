// Mixing one block: resampling each playing source's current buffer,
// accumulating with gain ramps, converting to the device format, and
// moving the sources on afterwards.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Runner/Timing.h"
#include "Files/Sound/KKOpenAL/ALCdevice.h"
#include "Files/Sound/KKOpenAL/ALu.h"
#include "Files/Sound/KKOpenAL/OAL_Types.h"

// Mixes the playing sources of a device's context into one output block, then moves them on.
// Audio_Mix picks the sources, resamples each to floats, adds them into a shared accumulator with
// gain ramps and converts the sum. Audio_AdvanceSources follows with the same frame count, because
// it relies on the pitch factor and first-block count that the mix left in each source. Both hold
// the context's lock, but the work buffers are shared by all contexts, so only one mix may run at
// a time. This time stamp, 0 before the first mix, places newly started sources within a block.
int64_t g_AudioLastMixTime = 0;

namespace {

// Work buffers of the one mixing context; they only grow.
std::vector<float> g_Accumulator;
// Holds one source at a time, interleaved by that source's own channel count.
std::vector<float> g_Resampled;
// Refilled for each block; the pointers are used only while the context's lock is held.
std::vector<OALSource*> g_Playing;

constexpr uint32_t kFractionBits = 14;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1u;

// Scaling by the reciprocal of a power of two gives exactly the quotient,
// without a division per sample.
inline float SampleToFloat(uint8_t v) { return static_cast<float>(static_cast<int>(v) - 128) * (1.0f / 128.0f); }
// Maps -32768 to -1 and 32767 to just under 1.
inline float SampleToFloat(int16_t v) { return static_cast<float>(v) * (1.0f / 32768.0f); }
inline float SampleToFloat(float v) { return v; }

// The zero length check matters: an empty buffer would keep the position loops turning and leave
// Wrap a remainder by zero.
bool HasData(const OALBuffer* b) { return b && b->data && b->lengthFrames > 0; }

// The queue link counts only for the source that owns the buffer; for another source the buffer
// has no successor.
OALBuffer* NextQueued(const OALSource* s, const OALBuffer* b) {
    return b->queueOwner == s ? b->queueNext : nullptr;
}

// A looping position past the end comes round to the loop start.
uint64_t Wrap(uint64_t p, const OALBuffer* b) {
    // Needs p at or past the end, as the subtraction is unsigned. With length 100 and loop start
    // 20, p = 105 gives 20 + 5 % 80 = 25. A loop start outside the buffer counts as 0, which keeps
    // the divisor above zero.
    const uint64_t len = b->lengthFrames;
    const uint64_t start = static_cast<uint64_t>(b->loopStart) < len ? static_cast<uint64_t>(b->loopStart) : 0;
    return start + (p - len) % (len - start);
}

// Produces up to `frames` interleaved frames from the source's current
// position; reports how many it produced (fewer when a buffer without a
// successor ends). Reads only.
template <typename T, int C>
int32_t Resample(const OALSource* s, uint32_t step, float* out, int32_t frames) {
    const OALBuffer* b = s->currentBuffer;
    // Works on copies of the position, as the source itself is moved later by
    // Audio_AdvanceSources.
    uint64_t p = s->samplePosition;
    uint32_t f = s->sampleFraction;
    auto moveOn = [&]() -> bool {
        // A loop, not a single test, since one large step can pass several short queued buffers.
        // Looping is asked first, so a looping source never goes on to its queue.
        while (p >= b->lengthFrames) {
            if (s->looping) {
                p = Wrap(p, b);
            } else {
                const OALBuffer* next = NextQueued(s, b);
                if (!HasData(next)) return false;
                p = p - b->lengthFrames + static_cast<uint64_t>(next->loopStart);
                b = next;
            }
        }
        return true;
    };
    if (!moveOn()) return 0;
    for (int32_t i = 0; i < frames; ++i) {
        const T* data = static_cast<const T*>(b->data);
        const uint64_t len = b->lengthFrames;
        // The second frame for the interpolation. At the last frame a looping source takes the one
        // at the loop start, while others repeat the last frame, so nothing is read past the data.
        const uint64_t next = p + 1 < len ? p + 1 : (s->looping ? Wrap(p + 1, b) : p);
        // The factor must match kFractionBits: a fraction of 4096 gives weight 0.25 to the next
        // frame.
        const float w = static_cast<float>(f) * (1.0f / 16384.0f);
        for (int c = 0; c < C; ++c) {
            const float a = SampleToFloat(data[p * C + c]);
            const float z = SampleToFloat(data[next * C + c]);
            out[i * C + c] = (1.0f - w) * a + w * z;
        }
        // Whole frames carry into p and the rest stays: fraction 10000 plus step 24576 is 34576,
        // which moves 2 frames and leaves 1808.
        const uint64_t total = static_cast<uint64_t>(f) + step;
        p += total >> kFractionBits;
        f = static_cast<uint32_t>(total & kFractionMask);
        // Frame i is already written, so it counts although the sound ends here.
        if (!moveOn()) return i + 1;
    }
    return frames;
}

using Resampler = int32_t (*)(const OALSource*, uint32_t, float*, int32_t);

// By source channels (rows 0..2) and bytes per sample (columns 0..4).
const Resampler kResamplers[3][5] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {nullptr, Resample<uint8_t, 1>, Resample<int16_t, 1>, nullptr, Resample<float, 1>},
    {nullptr, Resample<uint8_t, 2>, Resample<int16_t, 2>, nullptr, Resample<float, 2>},
};

// Adds to the accumulator rather than overwriting it, so sources sum up. Each output's gain runs
// in a line from applied to gains over rampLength frames; a rampLength of 0 holds the applied gain
// for the whole block.
void Mix_Accumulate(int32_t sourceChannels, const float* samples, int32_t outputChannels, float* accumulator,
                    const float* applied, const float* gains, int32_t rampLength, int32_t count) {
    for (int32_t i = 0; i < sourceChannels; ++i) {
        for (int32_t j = 0; j < outputChannels; ++j) {
            // A mono source reaches each output at that output's own gain; stereo sides are first
            // shared out by the routing.
            const float r = sourceChannels == 1 ? 1.0f : Mix_StereoRouting(outputChannels, i, j);
            const float from = applied[j] * r;
            const float to = gains[j] * r;
            const float step = rampLength > 0 ? (to - from) / static_cast<float>(rampLength) : 0.0f;
            const int32_t n = std::min(count, rampLength);
            float gain = from;
            int32_t k = 0;
            // A gain that hardly changes skips the ramp and is held at its starting value. From 0
            // to 1 over 4 frames the gains are 0, 0.25, 0.5 and 0.75, and 1 from then on.
            if (std::fabs(step) > 1.1920929e-7f) {
                for (; k < n; ++k) {
                    accumulator[k * outputChannels + j] += gain * samples[k * sourceChannels + i];
                    gain += step;
                }
                // Sets the exact target, dropping the rounding gathered by the repeated additions.
                if (n == rampLength) gain = to;
            }
            // Skips only what follows the ramp; a fade to silence has already been added above.
            if (std::fabs(gain) <= 0.001f) continue;
            for (; k < count; ++k) accumulator[k * outputChannels + j] += gain * samples[k * sourceChannels + i];
        }
    }
}

void Convert(const ALCdevice_struct* device, const float* accumulator, void* output, int32_t samples) {
    const int bytes = OAL_BytesPerSample(device->format);
    if (bytes == 2) {
        auto* out = static_cast<int16_t*>(output);
        for (int32_t i = 0; i < samples; ++i) {
            // Limited before the conversion, since a float outside the 16-bit range has no defined
            // result there: 1.0 becomes 32767. Float output is copied without limits.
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
    // A start outside this block counts as 0, so the source begins with the block.
    return offset > 0 && offset < frames ? static_cast<int32_t>(offset) : 0;
}

void MixSource(OALSource* s, const OALContext* c, const ALCdevice_struct* device, float* accumulator,
               int32_t frames) {
    const OALBuffer* b = s->currentBuffer;
    const int32_t outputChannels = device->outputChannels;
    const int32_t offset = StartOffset(s, frames);
    const int32_t mixed = frames - offset;
    // Tells Audio_AdvanceSources how far to move after a late start: 512 frames with offset 100
    // store 412. 0 stands for a full block.
    s->framesMixedFirstBlock = offset > 0 ? mixed : 0;

    const bool started = s->justStarted;
    // A new source takes its present gains as already applied, so it does not fade in from values
    // left by earlier play.
    if (started) {
        s->appliedGain = s->gain;
        // Entries 0 to 8 are the output gains and entry 9 is the pitch factor.
        float first[10];
        OAL_CalcSourceParams(s, c, device, s->gain, first);
        std::copy(first, first + 9, s->appliedChannelGains);
        s->appliedPitchFactor = first[9];
        s->justStarted = false;
    }
    float params[10];
    OAL_CalcSourceParams(s, c, device, s->gain, params);
    // Stored because Audio_AdvanceSources computes its step from it and must get the same one as
    // this mix.
    s->pitchFactor = params[9];

    const int channels = OAL_ChannelCount(b->format);
    const int bytes = OAL_BytesPerSample(b->format);
    // The limits keep the index inside the table, and its null cells mark layouts that cannot be
    // mixed.
    const Resampler resample = channels <= 2 && bytes <= 4 ? kResamplers[channels][bytes] : nullptr;
    if (!resample) {
        g_DebugConsole->Output("no mixing function for %d source channels %d source bytes\n", channels, bytes);
        return;
    }
    const int32_t produced =
        resample(s, Mix_Step(s->pitchFactor, s->pitch, b->frequency, device->frequency), g_Resampled.data(), mixed);
    // The ramp spans the whole planned length even when the sound ends early, so its slope does
    // not depend on how much was produced.
    Mix_Accumulate(channels, g_Resampled.data(), outputChannels, accumulator + offset * outputChannels,
                   s->appliedChannelGains, params, started ? 0 : mixed, std::min(produced, mixed));
    // The gains reached here start the next block's ramp, so the volume does not jump between
    // blocks.
    std::copy(params, params + 9, s->appliedChannelGains);
    s->appliedPitchFactor = params[9];
    s->appliedGain = s->gain;
}

} // namespace

uint32_t Mix_Step(float pitchFactor, float pitch, int32_t bufferFrequency, int32_t deviceFrequency) {
    // At pitch 1, a 22050 Hz buffer on a 44100 Hz device gives 8192, half a frame per output
    // frame. A result that is zero, negative or NaN makes the step 0, which holds the position
    // still.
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
    // Each side gives half, so a stereo pair sums to its average.
    case 1: return j == 0 ? 0.5f : 0.0f;
    case 2: return j == (left ? 0 : 1) ? 1.0f : 0.0f;
    case 4: return (left ? (j == 0 || j == 2) : (j == 1 || j == 3)) ? 1.0f : 0.0f;
    case 6:
    case 7:
    case 8:
        // Outputs 2 and 3 are shared by both sides at half strength.
        if (j == 2 || j == 3) return 0.5f;
        if (left ? (j == 0 || j == 4) : (j == 1 || j == 5)) return 1.0f;
        if (outputChannels == 8 && j == (left ? 6 : 7)) return 1.0f;
        // Seven channels end in a single back-centre speaker that both
        // sides share.
        if (outputChannels == 7 && j == 6) return 0.5f;
        return 0.0f;
    // Output counts without a case get nothing from a stereo source.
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
    // Held for the whole block, as the playing list and the buffers' queue links are used until
    // the last source is mixed.
    std::lock_guard<Mutex> hold(c->lock);
    g_Playing.clear();
    int maxChannels = 1;
    for (OALSource* s : c->sources) {
        // A source is heard only if it shares at least one mask bit with the device.
        if (s->state != AL_PLAYING || !HasData(s->currentBuffer) || (s->listenerMask & device->listenerMask) == 0)
            continue;
        g_Playing.push_back(s);
        maxChannels = std::max(maxChannels, OAL_ChannelCount(s->currentBuffer->format));
    }
    // Sized before mixing, since MixSource writes without checking. The buffer may be longer than
    // this block needs, so only the part in use is cleared.
    if (g_Accumulator.size() < samples) g_Accumulator.resize(samples);
    const size_t resampled = static_cast<size_t>(frames) * static_cast<size_t>(maxChannels);
    if (g_Resampled.size() < resampled) g_Resampled.resize(resampled);
    std::fill(g_Accumulator.begin(), g_Accumulator.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);

    for (OALSource* s : g_Playing) MixSource(s, c, device, g_Accumulator.data(), frames);

    Convert(device, g_Accumulator.data(), output, static_cast<int32_t>(samples));
    // Taken after the conversion, so it marks the end of this block, from which StartOffset
    // measures the next.
    g_AudioLastMixTime = Timing_Microseconds();
}

void Audio_AdvanceSources(ALCdevice_struct* device, int32_t frames) {
    OALContext* c = device->context;
    if (!c || frames <= 0) return;
    std::lock_guard<Mutex> hold(c->lock);
    for (OALSource* s : c->sources) {
        OALBuffer* b = s->currentBuffer;
        if (s->state != AL_PLAYING || !b) continue;
        if (!HasData(b)) {
            // A buffer that never got data plays as an empty sound.
            s->samplePosition = 0;
            s->state = AL_STOPPED;
            continue;
        }
        // Moves only as far as was mixed, or a sound that began inside the block would lose its
        // first frames.
        const int32_t n = s->framesMixedFirstBlock > 0 ? s->framesMixedFirstBlock : frames;
        const uint64_t step = Mix_Step(s->pitchFactor, s->pitch, b->frequency, device->frequency);
        // One multiplication gives the same total as the frame-by-frame additions in Resample, in
        // 64 bits to avoid overflow: 512 frames at step 24576 move 768 frames.
        const uint64_t total = static_cast<uint64_t>(n) * step + s->sampleFraction;
        uint64_t p = s->samplePosition + (total >> kFractionBits);
        s->sampleFraction = static_cast<uint32_t>(total & kFractionMask);
        while (p >= b->lengthFrames) {
            if (s->looping) {
                p = Wrap(p, b);
                continue;
            }
            OALBuffer* next = NextQueued(s, b);
            // Counted before the successor is looked at, so the last buffer of a queue counts as
            // processed too.
            if (b->queueOwner == s) ++s->buffersProcessed;
            if (!HasData(next)) {
                // Position 0 makes a later start play the current buffer from its beginning.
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
