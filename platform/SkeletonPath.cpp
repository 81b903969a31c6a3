// Posing bones along paths (see Skeleton.h): a path attachment's Bezier
// curves in world space, the point and direction at a distance along them,
// and the path constraint that places, turns and stretches its bones there.
//
// What must stay true: a path constraint moves nothing unless its target
// slot shows a path attachment of some length; every distance gives a
// point (a closed path wraps round; an open one runs on straight before its
// start and after its end); the bones below the constrained ones follow
// them, the constrained ones keep what the constraint gave them.
#include "platform/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {

constexpr float kSkelPathPi = 3.1415927f;
constexpr float kSkelPathDegRad = kSkelPathPi / 180.0f;
constexpr float kSkelPathTiny = 1.0e-5f;
// At constant speed each curve is measured in this many chords; within a
// chord a distance is found in at most this many steps.
constexpr size_t kSkelPathChords = 8;
constexpr int kSkelPathSteps = 12;

// One cubic Bezier: x0, y0 (its start), the two handles, x3, y3 (its end).
struct SkelCubic {
    const float* p;

    void At(float t, float* x, float* y) const {
        const float u = 1.0f - t;
        const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
        *x = w0 * p[0] + w1 * p[2] + w2 * p[4] + w3 * p[6];
        *y = w0 * p[1] + w1 * p[3] + w2 * p[5] + w3 * p[7];
    }

    void Velocity(float t, float* dx, float* dy) const {
        const float u = 1.0f - t;
        *dx = 3.0f * u * u * (p[2] - p[0]) + 6.0f * u * t * (p[4] - p[2]) + 3.0f * t * t * (p[6] - p[4]);
        *dy = 3.0f * u * u * (p[3] - p[1]) + 6.0f * u * t * (p[5] - p[3]) + 3.0f * t * t * (p[7] - p[5]);
    }

    // The direction of travel at t, in radians.
    float Angle(float t) const {
        float dx = 0.0f, dy = 0.0f;
        Velocity(t, &dx, &dy);
        if (dx * dx + dy * dy < 1.0e-12f) {
            // A handle on its point stops the curve there for an instant:
            // the way it moves just around t.
            float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
            At(std::max(t - 1.0e-3f, 0.0f), &x0, &y0);
            At(std::min(t + 1.0e-3f, 1.0f), &x1, &y1);
            dx = x1 - x0, dy = y1 - y0;
            if (dx * dx + dy * dy < 1.0e-12f) dx = p[6] - p[0], dy = p[7] - p[1];
        }
        return std::atan2(dy, dx);
    }
};

struct SkelPathPlace {
    float x, y, angle;
};

// A posed path: its curves from the attachment's world vertices, and where
// each curve ends along it.
class SkelPathWalk {
public:
    SkelPathWalk(const Attachment& path, PathConstraint& c)
        : m_closed(path.closed), m_constant(path.constantSpeed), m_curves(c.curves), m_measures(c.measures) {
        const size_t points = path.vertexCount / 3, count = path.CurveCount();
        const float* w = c.world.data();
        m_curves.resize(count * 8);
        for (size_t i = 0; i < count; ++i) {
            // A point's vertices: the handle before it, the point, the handle after it.
            const size_t next = (i + 1) % points;
            const float corners[8] = {w[(i * 3 + 1) * 2],    w[(i * 3 + 1) * 2 + 1], w[(i * 3 + 2) * 2],
                                      w[(i * 3 + 2) * 2 + 1], w[next * 3 * 2],        w[next * 3 * 2 + 1],
                                      w[(next * 3 + 1) * 2],  w[(next * 3 + 1) * 2 + 1]};
            std::copy(corners, corners + 8, m_curves.begin() + static_cast<std::ptrdiff_t>(i * 8));
        }
        if (!m_constant) {
            m_ends = &path.lengths;
        } else {
            // The distance from the path's start to the end of each chord.
            m_measures.resize(count * kSkelPathChords);
            float along = 0.0f;
            for (size_t i = 0; i < count; ++i) {
                const SkelCubic curve{&m_curves[i * 8]};
                float x0 = m_curves[i * 8], y0 = m_curves[i * 8 + 1];
                for (size_t k = 1; k <= kSkelPathChords; ++k) {
                    float x1 = 0.0f, y1 = 0.0f;
                    curve.At(static_cast<float>(k) / static_cast<float>(kSkelPathChords), &x1, &y1);
                    along += std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
                    m_measures[i * kSkelPathChords + k - 1] = along;
                    x0 = x1, y0 = y1;
                }
            }
            m_ends = &m_measures;
        }
        m_length = m_ends->empty() ? 0.0f : m_ends->back();
    }

    float Length() const { return m_length; }

    SkelPathPlace At(float distance) const {
        const size_t count = m_curves.size() / 8;
        if (m_closed) {
            distance = std::fmod(distance, m_length);
            if (distance < 0.0f) distance += m_length;
        } else if (distance < 0.0f) {
            return Straight(Curve(0), 0.0f, distance);
        } else if (distance > m_length) {
            return Straight(Curve(count - 1), 1.0f, distance - m_length);
        }
        const std::vector<float>& ends = *m_ends;
        const size_t at = std::min(static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), distance) - ends.begin()),
                                   ends.size() - 1);
        const float before = at > 0 ? ends[at - 1] : 0.0f;
        const size_t index = m_constant ? at / kSkelPathChords : at;
        const SkelCubic curve = Curve(index);
        float t = 0.0f;
        if (!m_constant) {
            t = ends[at] > before ? (distance - before) / (ends[at] - before) : 0.0f;
        } else {
            // Within chord k: the parameter whose point lies the distance
            // left from the chord's start.
            const size_t k = at % kSkelPathChords;
            const float step = 1.0f / static_cast<float>(kSkelPathChords);
            t = ChordParameter(curve, static_cast<float>(k) * step, step, distance - before, ends[at] - before);
        }
        SkelPathPlace place{0.0f, 0.0f, curve.Angle(t)};
        curve.At(t, &place.x, &place.y);
        return place;
    }

private:
    SkelCubic Curve(size_t i) const { return SkelCubic{&m_curves[i * 8]}; }

    // The parameter within the chord from `low` (`span` long in parameter,
    // `chord` long on the path) whose point lies `wanted` from the chord's
    // start: Newton's steps on the distance, kept inside the part of the
    // chord that holds the answer, else halving it.
    static float ChordParameter(const SkelCubic& curve, float low, float span, float wanted, float chord) {
        if (!(chord > 0.0f)) return low;
        float high = low + span;
        float x0 = 0.0f, y0 = 0.0f;
        curve.At(low, &x0, &y0);
        const float close = std::max(chord * 1.0e-5f, 1.0e-6f);
        float t = low + span * std::clamp(wanted / chord, 0.0f, 1.0f);
        for (int i = 0; i < kSkelPathSteps; ++i) {
            float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f;
            curve.At(t, &x, &y);
            const float dx = x - x0, dy = y - y0, reach = std::sqrt(dx * dx + dy * dy), miss = reach - wanted;
            if (std::fabs(miss) <= close) break;
            (miss < 0.0f ? low : high) = t;
            curve.Velocity(t, &vx, &vy);
            const float rate = reach > 0.0f ? (dx * vx + dy * vy) / reach : 0.0f;
            const float next = rate > 0.0f ? t - miss / rate : low;
            t = next > low && next < high ? next : 0.5f * (low + high);
        }
        return t;
    }

    // On the straight line through the curve's end at t, `beyond` further on.
    static SkelPathPlace Straight(const SkelCubic& curve, float t, float beyond) {
        SkelPathPlace place{0.0f, 0.0f, curve.Angle(t)};
        curve.At(t, &place.x, &place.y);
        place.x += beyond * std::cos(place.angle);
        place.y += beyond * std::sin(place.angle);
        return place;
    }

    bool m_closed, m_constant;
    std::vector<float>& m_curves;
    std::vector<float>& m_measures;
    const std::vector<float>* m_ends = nullptr;
    float m_length = 0.0f;
};

// The distance from bone i's place to the next one's. `share` is the bone's
// part of the spacing in proportional mode (1 for a bone of average length).
float SkelPathGap(const PathConstraint& c, const BoneData& bone, float worldLength, float pathLength, float share) {
    switch (c.data->spacingMode) {
    case PathSpacingMode::Length:
        // The bone's length and the spacing, both as the bone is scaled.
        return bone.length > kSkelPathTiny ? (bone.length + c.spacing) * worldLength / bone.length : c.spacing;
    case PathSpacingMode::Fixed:
        return c.spacing;
    case PathSpacingMode::Percent:
        return c.spacing * pathLength;
    case PathSpacingMode::Proportional:
        return c.spacing * pathLength * share;
    }
    return c.spacing;
}

} // namespace

void Skeleton::ApplyPathConstraint(PathConstraint& c) {
    const PathConstraintData& d = *c.data;
    const float rotateMix = c.rotateMix, translateMix = c.translateMix;
    if (rotateMix == 0.0f && translateMix == 0.0f) return;
    const Slot& slot = slots[static_cast<size_t>(d.target)];
    const Attachment* path = slot.attachment;
    if (path == nullptr || path->type != AttachmentType::Path) return;
    c.world.resize(path->WorldFloats());
    ComputeWorldVertices(*path, slot, c.world.data());
    const SkelPathWalk walk(*path, c);
    const float length = walk.Length();
    if (!(length > kSkelPathTiny)) return; // a path of no length has nowhere to put a bone

    // The places: one per bone, and in the chain modes one more for the
    // last bone to point at.
    const size_t n = d.bones.size();
    const bool tangent = d.rotateMode == PathRotateMode::Tangent;
    const size_t places = tangent ? n : n + 1;
    c.boneLengths.resize(n);
    float gapBones = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Bone& b = bones[static_cast<size_t>(d.bones[i])];
        c.boneLengths[i] = b.data->length * std::sqrt(b.a * b.a + b.c * b.c);
        if (i + 1 < places) gapBones += c.boneLengths[i];
    }
    const float gaps = static_cast<float>(places - 1);
    c.places.resize(places * 3);
    float along = d.positionMode == PathPositionMode::Percent ? c.position * length : c.position;
    for (size_t k = 0; k < places; ++k) {
        if (k > 0) {
            const size_t i = k - 1;
            const float share = gapBones > kSkelPathTiny ? c.boneLengths[i] * gaps / gapBones : 1.0f;
            along += SkelPathGap(c, *bones[static_cast<size_t>(d.bones[i])].data, c.boneLengths[i], length, share);
        }
        const SkelPathPlace p = walk.At(along);
        c.places[k * 3] = p.x, c.places[k * 3 + 1] = p.y, c.places[k * 3 + 2] = p.angle;
    }

    // A rotation offset turns the way the skeleton turns: against the
    // world's angles when the path's bone shows y up on the y-down screen.
    const Bone& pathBone = bones[static_cast<size_t>(slot.data->bone)];
    const float offset =
        d.offsetRotation * kSkelPathDegRad * (pathBone.a * pathBone.d - pathBone.b * pathBone.c > 0.0f ? 1.0f : -1.0f);
    // In chain mode, bones that point along the path stay joined: each
    // starts where the one before it ends.
    const bool joined = d.rotateMode == PathRotateMode::Chain && d.offsetRotation == 0.0f;
    float baseX = c.places[0], baseY = c.places[1];
    for (size_t i = 0; i < n; ++i) {
        Bone& b = bones[static_cast<size_t>(d.bones[i])];
        const float* here = &c.places[i * 3];
        if (tangent) baseX = here[0], baseY = here[1];
        b.worldX += (baseX - b.worldX) * translateMix;
        b.worldY += (baseY - b.worldY) * translateMix;
        float angle = here[2];
        if (!tangent) {
            const float* next = here + 3;
            const float dx = next[0] - baseX, dy = next[1] - baseY, reach = std::sqrt(dx * dx + dy * dy);
            angle = reach > kSkelPathTiny ? std::atan2(dy, dx) : next[2];
            if (d.rotateMode == PathRotateMode::ChainScale && c.boneLengths[i] > kSkelPathTiny) {
                const float s = (reach / c.boneLengths[i] - 1.0f) * rotateMix + 1.0f;
                b.a *= s;
                b.c *= s;
            }
            float nextX = next[0], nextY = next[1];
            if (joined) {
                nextX += (baseX + c.boneLengths[i] * std::cos(angle) - nextX) * rotateMix;
                nextY += (baseY + c.boneLengths[i] * std::sin(angle) - nextY) * rotateMix;
            }
            baseX = nextX, baseY = nextY;
        }
        if (rotateMix != 0.0f) {
            float r = angle + offset - std::atan2(b.c, b.a);
            r -= std::round(r / (2.0f * kSkelPathPi)) * 2.0f * kSkelPathPi;
            r *= rotateMix;
            const float cos = std::cos(r), sin = std::sin(r);
            const float a = b.a, bb = b.b, cc = b.c, dd = b.d;
            b.a = cos * a - sin * cc;
            b.b = cos * bb - sin * dd;
            b.c = sin * a + cos * cc;
            b.d = sin * bb + cos * dd;
        }
    }
    UpdateBelowMoved(d.bones);
}

} // namespace skel
