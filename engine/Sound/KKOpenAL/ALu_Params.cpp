// The per-device panning table and the per-source gains of the mixer:
// distance attenuation, cone, gain limits, doppler and panning, computed
// once per source and block. Single precision throughout, as the mixer has
// always computed them; only the exponent distance model is double.
#include <cmath>

#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL_Types.h"

namespace {

constexpr float kPanPi = 3.14159265358979323846f;

// PanStep needs `panSpeakers` and `panDegrees` in step and in ascending angle order, `panCount`
// entries of each. `order` is separate: entry i names the speaker that output channel i feeds.
struct Layout {
    int channels;
    int panCount;
    int32_t panSpeakers[8];
    float panDegrees[8];
    int32_t order[9];
};

// Panning speakers (with their angles, 0 ahead, positive to the right) and
// the output channel order of each device channel count.
const Layout kLayouts[] = {
    {1, 1, {SPEAKER_FRONT_CENTRE}, {0.0f}, {SPEAKER_FRONT_CENTRE}},
    {2, 2, {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT}, {-90.0f, 90.0f}, {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT}},
    {4,
     4,
     {SPEAKER_BACK_LEFT, SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_BACK_RIGHT},
     {-135.0f, -45.0f, 45.0f, 135.0f},
     {SPEAKER_BACK_LEFT, SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_BACK_RIGHT}},
    {6,
     5,
     {SPEAKER_BACK_LEFT, SPEAKER_FRONT_LEFT, SPEAKER_FRONT_CENTRE, SPEAKER_FRONT_RIGHT, SPEAKER_BACK_RIGHT},
     {-110.0f, -30.0f, 0.0f, 30.0f, 110.0f},
     {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_FRONT_CENTRE, SPEAKER_LOW_FREQUENCY, SPEAKER_BACK_LEFT,
      SPEAKER_BACK_RIGHT}},
    {7,
     6,
     {SPEAKER_SIDE_LEFT, SPEAKER_FRONT_LEFT, SPEAKER_FRONT_CENTRE, SPEAKER_FRONT_RIGHT, SPEAKER_SIDE_RIGHT,
      SPEAKER_BACK_CENTRE},
     {-90.0f, -30.0f, 0.0f, 30.0f, 90.0f, 180.0f},
     {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_FRONT_CENTRE, SPEAKER_LOW_FREQUENCY, SPEAKER_SIDE_LEFT,
      SPEAKER_SIDE_RIGHT, SPEAKER_BACK_CENTRE}},
    {8,
     7,
     {SPEAKER_BACK_LEFT, SPEAKER_SIDE_LEFT, SPEAKER_FRONT_LEFT, SPEAKER_FRONT_CENTRE, SPEAKER_FRONT_RIGHT,
      SPEAKER_SIDE_RIGHT, SPEAKER_BACK_RIGHT},
     {-150.0f, -90.0f, -30.0f, 0.0f, 30.0f, 90.0f, 150.0f},
     {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_FRONT_CENTRE, SPEAKER_LOW_FREQUENCY, SPEAKER_SIDE_LEFT,
      SPEAKER_SIDE_RIGHT, SPEAKER_BACK_LEFT, SPEAKER_BACK_RIGHT}},
};

// The angle that panning step j stands for.
float StepAngle(int j) {
    // The 512 steps run through four quarters of 128, each starting from the arctangent of a ratio
    // and not from even angles: step 64 is atan(64/64) = 45 degrees, but step 32 is atan(32/96),
    // about 18.4. Step 256 jumps to -180, so results lie from -180 up to just under 180.
    // OAL_CalcSourceParams picks its step by the inverse of this rule; change both together.
    const float f = static_cast<float>(j);
    if (j < 128) return std::atan(f / (128.0f - f));
    if (j < 256) return kPanPi / 2.0f + std::atan((f - 128.0f) / (256.0f - f));
    if (j < 384) return -kPanPi + std::atan((f - 256.0f) / (384.0f - f));
    return -kPanPi / 2.0f + std::atan((f - 384.0f) / (512.0f - f));
}

// Writes at most two entries of `gains`, indexed by speaker and not by output channel, so the
// caller has to clear the row first.
void PanStep(const Layout& l, const float* angles, float theta, float* gains) {
    if (l.panCount == 1) {
        gains[l.panSpeakers[0]] = 1.0f;
        return;
    }
    for (int k = 0; k + 1 < l.panCount; ++k) {
        if (angles[k] <= theta && theta < angles[k + 1]) {
            // Cosine and sine keep the sum of the squared gains at 1 between two speakers. With
            // speakers at -45 and 45 and theta 0, t is 45 degrees and both get about 0.707.
            const float t = (theta - angles[k]) * (kPanPi / 2.0f) / (angles[k + 1] - angles[k]);
            gains[l.panSpeakers[k]] = std::cos(t);
            gains[l.panSpeakers[k + 1]] = std::sin(t);
            return;
        }
    }
    // Across the back, from the last speaker round to the first.
    const int last = l.panCount - 1;
    // An angle left of the first speaker gets a full turn added so that it lies beyond the last
    // one. In stereo, -180 becomes 180, halfway along the arc from 90 to 270, and both sides get
    // 0.707.
    const float th = theta < angles[0] ? theta + 2.0f * kPanPi : theta;
    const float t = (th - angles[last]) * (kPanPi / 2.0f) / (angles[0] + 2.0f * kPanPi - angles[last]);
    gains[l.panSpeakers[last]] = std::cos(t);
    gains[l.panSpeakers[0]] = std::sin(t);
}

float Dot3(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector stays zero instead of becoming NaN.
void Normalise3(float* v) {
    const float len = std::sqrt(Dot3(v, v));
    if (len > 0.0f) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}

void Cross3(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Attenuation(const OALSource* s, float d) {
    const float ref = s->referenceDistance;
    const float max = s->maxDistance;
    const float rolloff = s->rolloffFactor;
    int32_t model = s->distanceModel;
    switch (model) {
    case AL_INVERSE_DISTANCE_CLAMPED:
    case AL_LINEAR_DISTANCE_CLAMPED:
    case AL_EXPONENT_DISTANCE_CLAMPED:
        // With the reference beyond the maximum there is no range to clamp into, so distance has
        // no effect.
        if (ref > max) return 1.0f;
        d = std::fmin(std::fmax(d, ref), max);
        model -= 1; // the plain rule that follows each clamped one
        break;
    default: break;
    }
    switch (model) {
    case AL_INVERSE_DISTANCE: {
        // Reference 1, rolloff 1 and distance 4 give 1 / 4 = 0.25. Unclamped, a distance below the
        // reference with a large rolloff can make the denominator zero or negative; the gain is
        // then 1.
        const float denom = (d - ref) * rolloff + ref;
        return ref > 0.0f && denom > 0.0f ? ref / denom : 1.0f;
    }
    case AL_LINEAR_DISTANCE:
        // Guards the division below. Reference 1, maximum 11, rolloff 1 and distance 6 give 1 - 5
        // / 10 = 0.5.
        if (max == ref) return 1.0f;
        return 1.0f - (std::fmin(d, max) - ref) * rolloff / (max - ref);
    case AL_EXPONENT_DISTANCE:
        if (d > 0.0f && ref > 0.0f)
            return static_cast<float>(std::pow(static_cast<double>(d) / ref, -static_cast<double>(rolloff)));
        return 1.0f;
    default: return 1.0f;
    }
}

// `toListener` must have unit length or be zero, as only the length of `direction` is divided out.
float ConeGain(const OALSource* s, const float* toListener, const float* direction) {
    const float len = std::sqrt(Dot3(direction, direction));
    const float cosine = len > 0.0f ? Dot3(toListener, direction) / len : 0.0f;
    // Rounding can take the cosine just past 1, where acos would return NaN.
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * (180.0f / kPanPi);
    const float inner = s->coneInnerAngle;
    const float outer = s->coneOuterAngle;
    if (inner <= angle && angle <= outer) {
        // Equal angles leave the ramp between the cones no width (0 over
        // 0): the one angle on it is the inner cone's edge, at its gain 1,
        // where a gain that is no number would reach every channel.
        if (outer == inner) return 1.0f;
        // Inner 30, outer 90 and outer gain 0.2 give 1 + 0.5 * -0.8 = 0.6 at 60 degrees.
        return 1.0f + (angle - inner) / (outer - inner) * (s->coneOuterGain - 1.0f);
    }
    if (angle > outer) return s->coneOuterGain;
    return 1.0f;
}

// The limit is speed / a, the velocity at which the doppler divisor speed - a * v reaches zero.
// Stopping one unit short leaves a divisor of a.
float ClampVelocity(float v, float limit) {
    if (v >= limit) return limit - 1.0f;
    if (v <= -limit) return 1.0f - limit;
    return v;
}

} // namespace

void ALCdevice_struct::SetupChannels() {
    const int channels = OAL_ChannelCount(format);
    // A channel count with no layout falls back to stereo, and `outputChannels` then follows the
    // layout, not the format.
    const Layout* layout = &kLayouts[1];
    for (const Layout& l : kLayouts)
        if (l.channels == channels) layout = &l;
    outputChannels = layout->channels;
    for (int i = 0; i < 9; ++i) speakers[i] = i < outputChannels ? layout->order[i] : SPEAKER_FRONT_CENTRE;
    float angles[8] = {};
    for (int k = 0; k < layout->panCount; ++k)
        angles[k] = layout->panDegrees[k] * (kPanPi / 180.0f);
    for (int j = 0; j < 512; ++j) {
        // PanStep sets only the speakers it pans to, so gains from an earlier setup would
        // otherwise stay in the row.
        for (float& g : panning[j]) g = 0.0f;
        PanStep(*layout, angles, StepAngle(j), panning[j]);
    }
}

// Works in listener space: x to the right, y up, z negative ahead. SetupChannels must have filled
// the device's panning table and speaker order before.
void OAL_CalcSourceParams(const OALSource* s, const OALContext* c, const ALCdevice_struct* device, float gain,
                          float out[10]) {
    const OALListener& l = c->listener;
    float pos[3], vel[3], dir[3], lvel[3] = {0.0f, 0.0f, 0.0f};
    // A relative source is already in listener space; `lvel` stays zero, so the listener's own
    // motion causes no doppler shift.
    if (s->sourceRelative) {
        for (int i = 0; i < 3; ++i) {
            pos[i] = s->position[i];
            vel[i] = s->velocity[i];
            dir[i] = s->direction[i];
        }
    } else {
        float a[3] = {l.lookAt[0], l.lookAt[1], l.lookAt[2]};
        float u[3] = {l.up[0], l.up[1], l.up[2]};
        Normalise3(a);
        Normalise3(u);
        float r[3];
        // Ahead (0, 0, -1) and up (0, 1, 0) give right (1, 0, 0); swapping the operands would
        // mirror left and right.
        Cross3(a, u, r);
        Normalise3(r);
        const float rel[3] = {s->position[0] - l.position[0], s->position[1] - l.position[1],
                              s->position[2] - l.position[2]};
        auto rotate = [&](const float* v, float* o) {
            o[0] = Dot3(v, r);
            o[1] = Dot3(v, u);
            o[2] = -Dot3(v, a);
        };
        rotate(rel, pos);
        rotate(s->velocity, vel);
        rotate(s->direction, dir);
        rotate(l.velocity, lvel);
    }

    const float d = std::sqrt(Dot3(pos, pos));
    float toListener[3] = {-pos[0], -pos[1], -pos[2]};
    // A source exactly at the listener keeps a zero vector, which makes both doppler velocities
    // zero.
    if (d > 0.0f)
        for (float& v : toListener) v /= d;

    const float attenuation = Attenuation(s, d);
    const float cone = ConeGain(s, toListener, dir);
    // The minimum is applied after the maximum and wins if they cross. Listener gain comes last,
    // outside both limits, so it can take the result below `minGain`.
    float g = std::fmin(attenuation * gain * cone, s->maxGain);
    g = std::fmax(g, s->minGain) * l.gain;

    // Only panning and doppler are skipped here; distance, cone and limits are already in `g`.
    if (s->noSpatialisation) {
        for (int i = 0; i < 9; ++i) out[i] = g;
        out[9] = 1.0f;
        return;
    }

    const float a = s->dopplerFactor * c->dopplerFactor;
    if (a == 0.0f) {
        out[9] = 1.0f;
    } else {
        const float speed = c->speedOfSound * c->dopplerVelocity;
        const float limit = speed / a;
        const float vs = ClampVelocity(Dot3(toListener, vel), limit);
        const float vl = ClampVelocity(Dot3(toListener, lvel), limit);
        // Both velocities are measured along the line from source to listener. At speed 340 and a
        // = 1, a source closing at 34 gives 340 / 306, about 1.11; a listener moving away lowers
        // the numerator.
        out[9] = (speed - a * vl) / (speed - a * vs);
    }

    float x = pos[0], z = pos[2];
    // Inside the reference distance the vector stays shorter than 1, which lowers `spread` below
    // and blends the sound towards all channels.
    const float scale = std::fmax(d, s->referenceDistance);
    if (scale > 0.0f) {
        x /= scale;
        z /= scale;
    }
    const float ax = std::fabs(x), az = std::fabs(z);
    // Finds the step within a quarter, then mirrors it for behind and for left: x 1, z -1 gives 64
    // (45 degrees), x 1, z 1 gives 192 (135), x -1, z -1 gives 448 (-45).
    int k = ax + az > 0.0f ? static_cast<int>(ax * 128.0f / (ax + az) + 0.5f) : 0;
    if (z > 0.0f) k = 256 - k;
    if (x < 0.0f) k = 512 - k;
    // A source a hair left of straight ahead gives 512, which has to come round to step 0.
    k &= 511;
    const float spread = std::sqrt(x * x + z * z);
    const int n = device->outputChannels;
    // Height also lowers `spread`, since y is left out: a source directly overhead has spread 0
    // and plays evenly, each of n channels at 1 / sqrt(n).
    const float even = (1.0f - spread) / std::sqrt(static_cast<float>(n));
    for (int i = 0; i < 9; ++i) {
        // The low-frequency channel is never panned and takes the whole gain. The table is looked
        // up by speaker, while `out` is in channel order.
        if (i >= n) out[i] = 0.0f;
        else if (device->speakers[i] == SPEAKER_LOW_FREQUENCY) out[i] = g;
        else out[i] = (device->panning[k][device->speakers[i]] * spread + even) * g;
    }
}
