// The block resampler and its kernels (see ALu_Resample.h for what must stay
// true). A frame's value is (1 - w) * a + w * z in single precision, the
// products and sums kept in that order in every form: the SSE2 and AVX2
// kernels compute four or eight frames' values with the same operations
// lane by lane, so all forms give the same bits.
#include "engine/Sound/KKOpenAL/ALu_Resample.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

#include "engine/Sound/KKOpenAL/OAL_Types.h"

// Named inside the unnamed namespace: the mixer's own file has helpers of
// the same names, and unity batches put the two files together.
namespace {
namespace resample {

constexpr uint32_t kFractionBits = 14;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1u;
constexpr float kFractionScale = 1.0f / 16384.0f;

std::atomic<MixIsa> g_forced{MixIsa::Auto};

MixIsa ActiveIsa() {
    const MixIsa forced = g_forced.load(std::memory_order_relaxed);
    if (forced == MixIsa::Scalar || forced == MixIsa::Sse2) return forced;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? MixIsa::Avx2 : MixIsa::Sse2;
}

// Scaling by the reciprocal of a power of two gives exactly the quotient.
inline float SampleToFloat(uint8_t v) { return static_cast<float>(static_cast<int>(v) - 128) * (1.0f / 128.0f); }
inline float SampleToFloat(int16_t v) { return static_cast<float>(v) * (1.0f / 32768.0f); }
inline float SampleToFloat(float v) { return v; }

bool HasData(const OALBuffer* b) { return b && b->data && b->lengthFrames > 0; }

// A looping position past the end comes round to the loop start.
uint64_t Wrap(uint64_t p, const OALBuffer* b) {
    const uint64_t len = b->lengthFrames;
    const uint64_t start = static_cast<uint64_t>(b->loopStart) < len ? static_cast<uint64_t>(b->loopStart) : 0;
    return start + (p - len) % (len - start);
}

// Adds one frame's channel values through every route that is still on.
void AddFrame(const MixVoice& v, int32_t frame, const float* values) {
    float* out = v.accumulator + static_cast<size_t>(frame) * static_cast<size_t>(v.outputChannels);
    for (int32_t r = 0; r < v.routeCount; ++r) {
        const MixRoute& route = v.routes[r];
        if (frame < route.end) out[route.outputChannel] += route.Gain(frame) * values[route.sourceChannel];
    }
}

// The value of channel c at a position inside a run: sample index and
// 14-bit fraction, the next sample the one after.
template <typename T, int C> inline void RunValues(const T* data, uint32_t position, float* values) {
    const size_t at = static_cast<size_t>(position >> kFractionBits) * C;
    const float w = static_cast<float>(position & kFractionMask) * kFractionScale;
    for (int c = 0; c < C; ++c)
        values[c] = (1.0f - w) * SampleToFloat(data[at + c]) + w * SampleToFloat(data[at + C + c]);
}

// ---- the 16-bit kernels: a stereo output fed by the two routes of a mono
// or stereo source, both adding over the whole range ----

// One route's gains over a kernel's range: per frame from `ramp`, or one.
struct KernelGain {
    const float* ramp = nullptr;
    float constant = 0.0f;
};

namespace kernel_sse2 {

inline __m128 Gains(const KernelGain& g, int32_t i) {
    return g.ramp ? _mm_loadu_ps(g.ramp + i) : _mm_set1_ps(g.constant);
}

// Adds the two channels' products of four frames to eight interleaved
// accumulator values.
inline void Accumulate(float* acc, __m128 left, __m128 right) {
    _mm_storeu_ps(acc, _mm_add_ps(_mm_loadu_ps(acc), _mm_unpacklo_ps(left, right)));
    _mm_storeu_ps(acc + 4, _mm_add_ps(_mm_loadu_ps(acc + 4), _mm_unpackhi_ps(left, right)));
}

inline __m128i Positions(uint32_t position, uint32_t step) {
    return _mm_setr_epi32(static_cast<int32_t>(position), static_cast<int32_t>(position + step),
                          static_cast<int32_t>(position + 2 * step), static_cast<int32_t>(position + 3 * step));
}

inline __m128 Weights(__m128i positions) {
    const __m128i fraction = _mm_and_si128(positions, _mm_set1_epi32(static_cast<int32_t>(kFractionMask)));
    return _mm_mul_ps(_mm_cvtepi32_ps(fraction), _mm_set1_ps(kFractionScale));
}

// Four 16-bit samples (a frame and the next, left and right) as floats.
inline __m128 StereoFrame(const int16_t* at) {
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16)), _mm_set1_ps(1.0f / 32768.0f));
}

// Frames [0, n) of a run of 16-bit stereo, from `position`; answers how
// many it did (whole groups of four).
int32_t Stereo16(const int16_t* data, uint32_t position, uint32_t step, int32_t n, KernelGain gl, KernelGain gr,
                 float* acc) {
    const __m128 one = _mm_set1_ps(1.0f);
    __m128i positions = Positions(position, step);
    const __m128i advance = _mm_set1_epi32(static_cast<int32_t>(4 * step));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        alignas(16) uint32_t index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_srli_epi32(positions, kFractionBits));
        __m128 aL = StereoFrame(data + 2 * static_cast<size_t>(index[0]));
        __m128 aR = StereoFrame(data + 2 * static_cast<size_t>(index[1]));
        __m128 zL = StereoFrame(data + 2 * static_cast<size_t>(index[2]));
        __m128 zR = StereoFrame(data + 2 * static_cast<size_t>(index[3]));
        _MM_TRANSPOSE4_PS(aL, aR, zL, zR); // rows of frames become left, right, next left, next right
        const __m128 w = Weights(positions), rest = _mm_sub_ps(one, w);
        const __m128 left = _mm_add_ps(_mm_mul_ps(rest, aL), _mm_mul_ps(w, zL));
        const __m128 right = _mm_add_ps(_mm_mul_ps(rest, aR), _mm_mul_ps(w, zR));
        Accumulate(acc + 2 * i, _mm_mul_ps(Gains(gl, i), left), _mm_mul_ps(Gains(gr, i), right));
        positions = _mm_add_epi32(positions, advance);
    }
    return i;
}

// The same for 16-bit mono, its value fed to both channels.
int32_t Mono16(const int16_t* data, uint32_t position, uint32_t step, int32_t n, KernelGain gl, KernelGain gr,
               float* acc) {
    const __m128 one = _mm_set1_ps(1.0f), scale = _mm_set1_ps(1.0f / 32768.0f);
    __m128i positions = Positions(position, step);
    const __m128i advance = _mm_set1_epi32(static_cast<int32_t>(4 * step));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        alignas(16) uint32_t index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_srli_epi32(positions, kFractionBits));
        int32_t pairs[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&pairs[k], data + index[k], 4);
        const __m128i x = _mm_setr_epi32(pairs[0], pairs[1], pairs[2], pairs[3]); // a0 z0 a1 z1 ...
        const __m128 lo = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16)), scale);
        const __m128 hi = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16)), scale);
        const __m128 a = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 z = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 w = Weights(positions);
        const __m128 value = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, w), a), _mm_mul_ps(w, z));
        Accumulate(acc + 2 * i, _mm_mul_ps(Gains(gl, i), value), _mm_mul_ps(Gains(gr, i), value));
        positions = _mm_add_epi32(positions, advance);
    }
    return i;
}

} // namespace kernel_sse2

// clang knows no GCC target pragmas: its attribute pragma gives the same
// functions the same target.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace kernel_avx2 {

inline __m256 Gains(const KernelGain& g, int32_t i) {
    return g.ramp ? _mm256_loadu_ps(g.ramp + i) : _mm256_set1_ps(g.constant);
}

// Products of frames 0-3 in the low halves and 4-7 in the high ones: added
// to sixteen interleaved accumulator values.
inline void Accumulate(float* acc, __m256 left, __m256 right) {
    const __m256 lo = _mm256_unpacklo_ps(left, right), hi = _mm256_unpackhi_ps(left, right);
    _mm256_storeu_ps(acc, _mm256_add_ps(_mm256_loadu_ps(acc), _mm256_permute2f128_ps(lo, hi, 0x20)));
    _mm256_storeu_ps(acc + 8, _mm256_add_ps(_mm256_loadu_ps(acc + 8), _mm256_permute2f128_ps(lo, hi, 0x31)));
}

inline __m256i Positions(uint32_t position, uint32_t step) {
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(position)),
                            _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int32_t>(step)),
                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

inline __m256 Weights(__m256i positions) {
    const __m256i fraction = _mm256_and_si256(positions, _mm256_set1_epi32(static_cast<int32_t>(kFractionMask)));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(fraction), _mm256_set1_ps(kFractionScale));
}

// The four samples of frames j and j + 4, as floats in the two halves.
inline __m256 StereoFrames(const int16_t* first, const int16_t* second) {
    const __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(x)), _mm256_set1_ps(1.0f / 32768.0f));
}

int32_t Stereo16(const int16_t* data, uint32_t position, uint32_t step, int32_t n, KernelGain gl, KernelGain gr,
                 float* acc) {
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256i positions = Positions(position, step);
    const __m256i advance = _mm256_set1_epi32(static_cast<int32_t>(8 * step));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        alignas(32) uint32_t index[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(index), _mm256_srli_epi32(positions, kFractionBits));
        auto at = [&](int k) { return data + 2 * static_cast<size_t>(index[k]); };
        __m256 r0 = StereoFrames(at(0), at(4)), r1 = StereoFrames(at(1), at(5));
        __m256 r2 = StereoFrames(at(2), at(6)), r3 = StereoFrames(at(3), at(7));
        // The 4 x 4 transpose in each half: left, right, next left, next right.
        const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
        const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
        const __m256 aL = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 aR = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 zL = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 zR = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 w = Weights(positions), rest = _mm256_sub_ps(one, w);
        const __m256 left = _mm256_add_ps(_mm256_mul_ps(rest, aL), _mm256_mul_ps(w, zL));
        const __m256 right = _mm256_add_ps(_mm256_mul_ps(rest, aR), _mm256_mul_ps(w, zR));
        Accumulate(acc + 2 * i, _mm256_mul_ps(Gains(gl, i), left), _mm256_mul_ps(Gains(gr, i), right));
        positions = _mm256_add_epi32(positions, advance);
    }
    _mm256_zeroupper();
    return i;
}

int32_t Mono16(const int16_t* data, uint32_t position, uint32_t step, int32_t n, KernelGain gl, KernelGain gr,
               float* acc) {
    const __m256 one = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(1.0f / 32768.0f);
    __m256i positions = Positions(position, step);
    const __m256i advance = _mm256_set1_epi32(static_cast<int32_t>(8 * step));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        alignas(32) uint32_t index[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(index), _mm256_srli_epi32(positions, kFractionBits));
        int32_t pairs[8];
        for (int k = 0; k < 8; ++k)
            std::memcpy(&pairs[k], data + index[k], 4);
        // Frames 0, 1 | 4, 5 and 2, 3 | 6, 7, each a sample and the next.
        const __m256 x = _mm256_mul_ps(
            _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_setr_epi32(pairs[0], pairs[1], pairs[4], pairs[5]))), scale);
        const __m256 y = _mm256_mul_ps(
            _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_setr_epi32(pairs[2], pairs[3], pairs[6], pairs[7]))), scale);
        const __m256 a = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 z = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(3, 1, 3, 1));
        const __m256 w = Weights(positions);
        const __m256 value = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, w), a), _mm256_mul_ps(w, z));
        Accumulate(acc + 2 * i, _mm256_mul_ps(Gains(gl, i), value), _mm256_mul_ps(Gains(gr, i), value));
        positions = _mm256_add_epi32(positions, advance);
    }
    _mm256_zeroupper();
    return i;
}

} // namespace kernel_avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

using KernelFn = int32_t (*)(const int16_t*, uint32_t, uint32_t, int32_t, KernelGain, KernelGain, float*);

// The kernel for a source of C channels of T on this voice, null when the
// voice is not a 16-bit source on a stereo output fed by exactly its two
// direct routes.
template <typename T, int C> KernelFn KernelFor(const MixVoice& v) {
    if constexpr (!std::is_same_v<T, int16_t>) {
        return nullptr;
    } else {
        const MixIsa isa = ActiveIsa();
        if (isa == MixIsa::Scalar || v.outputChannels != 2 || v.routeCount != 2) return nullptr;
        const MixRoute& l = v.routes[0];
        const MixRoute& r = v.routes[1];
        if (l.outputChannel != 0 || r.outputChannel != 1 || l.sourceChannel != 0 || r.sourceChannel != C - 1)
            return nullptr;
        if constexpr (C == 2) return isa == MixIsa::Avx2 ? kernel_avx2::Stereo16 : kernel_sse2::Stereo16;
        return isa == MixIsa::Avx2 ? kernel_avx2::Mono16 : kernel_sse2::Mono16;
    }
}

// Frames [0, m) of a run: frame i at fixed-point `position` + i * step from
// `data`, the block's frame `first` + i. The kernel takes the stretches
// where both its routes add with one kind of gain each; the rest, frame by
// frame.
template <typename T, int C>
void MixRun(const MixVoice& v, KernelFn kernel, const T* data, uint32_t position, uint32_t step, int32_t m,
            int32_t first) {
    int32_t i = 0;
    if (kernel) {
        const MixRoute& l = v.routes[0];
        const MixRoute& r = v.routes[1];
        const int32_t end = std::min({l.end, r.end}) - first;
        while (i < std::min(m, end)) {
            // Up to where either route's gain changes kind.
            const int32_t frame = first + i;
            int32_t stop = std::min(m, end);
            for (int32_t bound : {l.ramped - first, r.ramped - first})
                if (bound > i && bound < stop) stop = bound;
            const KernelGain gl{frame < l.ramped ? l.ramp + frame : nullptr, l.constant};
            const KernelGain gr{frame < r.ramped ? r.ramp + frame : nullptr, r.constant};
            const int32_t done = kernel(reinterpret_cast<const int16_t*>(data), position + static_cast<uint32_t>(i) * step,
                                        step, stop - i, gl, gr, v.accumulator + 2 * static_cast<size_t>(frame));
            i += done;
            if (i < stop) break; // fewer than a kernel's group left in this stretch
        }
    }
    for (; i < m; ++i) {
        float values[C];
        RunValues<T, C>(data, position + static_cast<uint32_t>(i) * step, values);
        AddFrame(v, first + i, values);
    }
}

template <typename T, int C> int32_t MixVoiceOf(const MixVoice& v) {
    const OALSource* s = v.source;
    const OALBuffer* b = s->currentBuffer;
    uint64_t p = s->samplePosition;
    uint32_t f = s->sampleFraction;
    const uint32_t step = v.step;
    auto moveOn = [&]() -> bool {
        while (p >= b->lengthFrames) {
            if (s->looping) {
                p = Wrap(p, b);
            } else {
                const OALBuffer* next = Mix_NextWithData(s, b);
                if (next == nullptr) return false;
                p = p - b->lengthFrames + static_cast<uint64_t>(next->loopStart);
                b = next;
            }
        }
        return true;
    };
    if (!moveOn()) return 0;
    const KernelFn kernel = KernelFor<T, C>(v);
    int32_t k = 0;
    while (k < v.frames) {
        const T* data = static_cast<const T*>(b->data);
        const uint64_t len = b->lengthFrames;
        if (p + 1 < len) {
            // A run: every frame whose next sample is the one after its own,
            // with offsets from p that fit 32 bits.
            const uint64_t room = (len - 1 - p) << kFractionBits;
            uint64_t m = static_cast<uint64_t>(v.frames - k);
            if (step > 0) {
                m = std::min(m, (room - f + step - 1) / step);
                m = std::min<uint64_t>(m, (0xFFFFFFFFull - f) / step + 1);
            }
            MixRun<T, C>(v, kernel, data + p * C, f, step, static_cast<int32_t>(m), k);
            const uint64_t total = static_cast<uint64_t>(f) + m * step;
            p += total >> kFractionBits;
            f = static_cast<uint32_t>(total & kFractionMask);
            k += static_cast<int32_t>(m);
        } else {
            // Near the end: the next sample by the general rule.
            const uint64_t next = p + 1 < len ? p + 1 : (s->looping ? Wrap(p + 1, b) : p);
            const float w = static_cast<float>(f) * kFractionScale;
            float values[C];
            for (int c = 0; c < C; ++c)
                values[c] = (1.0f - w) * SampleToFloat(data[p * C + c]) + w * SampleToFloat(data[next * C + c]);
            AddFrame(v, k, values);
            const uint64_t total = static_cast<uint64_t>(f) + step;
            p += total >> kFractionBits;
            f = static_cast<uint32_t>(total & kFractionMask);
            ++k;
        }
        // The frame whose step runs off the end of the last buffer is mixed
        // and counted too: leaving it out would drop the last sample of
        // every sound played at the device's rate (a one-frame sound would
        // not be heard at all).
        if (!moveOn()) return k;
    }
    return k;
}

} // namespace resample
} // namespace

OALBuffer* Mix_NextWithData(const OALSource* s, const OALBuffer* b, int32_t* passed) {
    OALBuffer* next = b->queueOwner == s ? b->queueNext : nullptr;
    for (; next != nullptr && !resample::HasData(next); next = next->queueOwner == s ? next->queueNext : nullptr)
        if (passed != nullptr) ++*passed;
    return next;
}

int32_t Mix_Voice(const MixVoice& v) {
    using namespace resample;
    const OALBuffer* b = v.source->currentBuffer;
    const int channels = OAL_ChannelCount(b->format);
    const int bytes = OAL_BytesPerSample(b->format);
    if (channels == 1) {
        if (bytes == 1) return MixVoiceOf<uint8_t, 1>(v);
        if (bytes == 2) return MixVoiceOf<int16_t, 1>(v);
        if (bytes == 4) return MixVoiceOf<float, 1>(v);
    } else if (channels == 2) {
        if (bytes == 1) return MixVoiceOf<uint8_t, 2>(v);
        if (bytes == 2) return MixVoiceOf<int16_t, 2>(v);
        if (bytes == 4) return MixVoiceOf<float, 2>(v);
    }
    return 0;
}

void Mix_ForceIsa(MixIsa isa) {
    resample::g_forced.store(isa, std::memory_order_relaxed);
}
