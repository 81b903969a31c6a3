// The resampler of the software mixer: one source's current buffer over one
// block, resampled with its 14-bit fixed-point step and linear
// interpolation and added straight into the block's accumulator, with no
// scratch buffer between.
//
// The block is taken in runs: while every frame of a run reads a sample
// and the one after it inside the buffer, the run's positions are 32-bit
// fixed-point offsets from its first frame and nothing is tested per frame;
// the frames near a buffer's end (where the next sample is the loop start,
// the same sample, or another buffer) take the general rule one at a time.
// 16-bit mono and stereo sources on a stereo output run in SSE2 or AVX2
// kernels chosen when the process starts; everything else frame by frame.
//
// What must stay true: every frame's value and every addition into the
// accumulator is the one the mixer has always made, in the same order:
// value = (1 - w) * a + w * z with w = fraction / 16384, and for each
// accumulator element the additions of a source's channels in channel
// order, gain * value, with the gains of the routes below.
#pragma once

#include <cstdint>

struct OALSource;

// How one source channel feeds one output channel over a block: gains that
// ramp over the first `ramped` frames (`ramp`, one per frame), then the
// constant gain; frames from `end` on add nothing (a contribution too quiet
// to matter after the ramp).
struct MixRoute {
    int32_t sourceChannel = 0, outputChannel = 0;
    const float* ramp = nullptr;
    int32_t ramped = 0;
    float constant = 0.0f;
    int32_t end = 0;
    float Gain(int32_t frame) const { return frame < ramped ? ramp[frame] : constant; }
};

struct MixVoice {
    const OALSource* source = nullptr;
    uint32_t step = 0;          // 14-bit fixed point
    int32_t outputChannels = 2;
    float* accumulator = nullptr; // at the source's first frame of the block
    int32_t frames = 0;
    const MixRoute* routes = nullptr; // in source channel, then output channel order
    int32_t routeCount = 0;
};

// Mixes the source into the accumulator; answers the frames it produced
// (fewer when a buffer without a successor ends). Reads the source only:
// Audio_AdvanceSources moves it.
int32_t Mix_Voice(const MixVoice& voice);

// The buffer a source goes on to after `b`: the next of its queue that
// holds data, or null. An empty buffer plays as nothing and is passed
// over; `passed`, when given, counts those.
struct OALBuffer;
OALBuffer* Mix_NextWithData(const OALSource* source, const OALBuffer* b, int32_t* passed = nullptr);

// The kernel forms; Auto takes AVX2 where the processor has it. Tests
// force each form to compare them.
enum class MixIsa : uint8_t { Auto, Scalar, Sse2, Avx2 };
void Mix_ForceIsa(MixIsa isa);
