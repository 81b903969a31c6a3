// The software mixer: turns the playing sources of the audio layer into one
// block of output samples in the device's format.
//
// Per source and block it computes one gain per output channel and a
// doppler pitch factor (OAL_CalcSourceParams), works out the routes from
// the source's channels to the output channels with a gain ramp from the
// gains of the last block to the new ones, and resamples the current buffer
// with a 14-bit fixed-point step and linear interpolation straight into a
// float accumulator (ALu_Resample.h); then the accumulator becomes the
// device's format.
//
// What must stay true:
//  - Audio_Mix only reads source positions; Audio_AdvanceSources moves them,
//    with the same fixed-point step, so positions never drift;
//  - both run under the context lock for their whole run;
//  - no allocation happens in a block once the work buffers are large
//    enough.
#pragma once

#include <cstdint>

struct OALSource;
struct OALContext;
class ALCdevice_struct;

// Microseconds: set at the end of every Audio_Mix; 0 until the first mix
// (the audio engine seeds it on its first tick).
extern int64_t g_AudioLastMixTime;

void Audio_Mix(ALCdevice_struct* device, void* output, int32_t frames);
void Audio_AdvanceSources(ALCdevice_struct* device, int32_t frames);
// Writes 9 channel gains and then the pitch factor.
void OAL_CalcSourceParams(const OALSource* source, const OALContext* context, const ALCdevice_struct* device,
                          float gain, float out[10]);

// The resampler's fixed-point step (14-bit fraction) of a source in a block.
uint32_t Mix_Step(float pitchFactor, float pitch, int32_t bufferFrequency, int32_t deviceFrequency);
// Factor by which source channel `sourceChannel` of a stereo source feeds
// `outputChannel` on a device with `outputChannels` channels.
float Mix_StereoRouting(int32_t outputChannels, int32_t sourceChannel, int32_t outputChannel);
