// Path records: sampling, length, positions and the geometric edits.
#include "engine/Path/Path_Class.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Code/Code_Conversions.h"

namespace {

// Turns a path's control points into a list of samples and answers position, length and drawing
// queries from that list. Each edit changes the points or settings and then calls Recompute, which
// rebuilds the samples as straight lines or curves and afterwards measures them. Queries read only
// the samples and the stored length, so an edit that skipped Recompute would leave them answering
// for the old path. Every edit resamples the whole path, which makes one SetRoute much cheaper
// than adding many points singly.
constexpr float kPathPi = 3.1415927f;

// The data file stores precision unchecked, and a curve is refined while its
// pieces are longer than 4 pixels, its samples doubling with each level. A
// damaged file's precision on a curve far larger than any room would ask
// for more samples than memory holds, and with coordinates so large that
// halving a piece no longer shortens it the refinement never ends. So a
// path takes at most this many samples (64 MiB), which no path of a room's
// size comes near, and a curve goes no deeper than 64 levels: a curve that
// halves its pieces has filled the samples long before, so the depth only
// bounds the recursion of one whose pieces stay long.
constexpr size_t kMaxPathSamples = size_t{1} << 22;
constexpr int32_t kMaxSubdivisionDepth = 64;

PathSample Sample(const PathPoint& p) {
    return PathSample{p.x, p.y, p.speed, 0.0f};
}

// The speed is averaged along with the position. The length stays 0 until ComputeLength fills it
// in.
PathSample Mid(const PathSample& a, const PathSample& b) {
    return PathSample{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.speed + b.speed) * 0.5f, 0.0f};
}

// Compares squares to avoid a root: 16 is 4 squared, and points exactly 4 apart do not count as
// farther.
bool FartherThan4(const PathSample& a, const PathSample& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy > 16.0f;
}

} // namespace

bool CPathData::LoadFromChunk(const CDataImage& image, uint32_t entryOffset) {
    // All reads and checks come before the first member is written, so a failed load leaves the
    // path as it was.
    if (!image.Record(entryOffset, kPathEntryHeaderBytes)) return false;
    uint32_t kind = 0, closed = 0, precision = 0, count = 0;
    image.U32(entryOffset + 4ull, kind);
    image.U32(entryOffset + 8ull, closed);
    image.U32(entryOffset + 12ull, precision);
    image.U32(entryOffset + 16ull, count);
    const uint64_t pointsAt = entryOffset + static_cast<uint64_t>(kPathEntryHeaderBytes);
    // The count is widened to 64 bits before the multiplication, so a huge count cannot wrap round
    // to a small size and pass.
    if (!image.Contains(pointsAt, static_cast<uint64_t>(count) * 12u)) return false;
    std::vector<PathPoint> points(count);
    // Copies straight into the vector, which relies on PathPoint being exactly three packed
    // floats, 12 bytes, in file order.
    if (count != 0) std::memcpy(points.data(), image.data + pointsAt, static_cast<size_t>(count) * 12u);
    m_points = std::move(points);
    m_kind = static_cast<int32_t>(kind);
    m_closed = closed != 0;
    // Unlike SetPrecision this does not clamp to 0 to 8; ComputeSmooth limits the depth itself,
    // and a negative value acts as depth 0.
    m_precision = static_cast<int32_t>(precision);
    Recompute();
    return true;
}

void CPathData::Assign(const CPathData& other) {
    if (&other == this) return;
    m_kind = other.m_kind;
    m_closed = other.m_closed;
    m_precision = other.m_precision;
    m_points = other.m_points;
    // Only points and settings are copied; the samples are built anew from them.
    Recompute();
}

void CPathData::Append(const CPathData* other) {
    if (other == nullptr || other->m_points.empty()) return;
    // Inserting a vector's own range into itself would read from storage that the insert may move,
    // hence the copy.
    const std::vector<PathPoint> added = other->m_points; // other may be this path
    m_points.insert(m_points.end(), added.begin(), added.end());
    Recompute();
}

int32_t CPathData::AddPoint(float x, float y, float speed) {
    InsertPoint(GetNumber(), x, y, speed);
    return GetNumber() - 1;
}

void CPathData::InsertPoint(int32_t index, float x, float y, float speed) {
    // An index equal to the count is allowed and appends, which AddPoint depends on.
    if (index < 0 || index > GetNumber()) return;
    m_points.insert(m_points.begin() + index, PathPoint{x, y, speed});
    Recompute();
}

void CPathData::ChangePoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= GetNumber()) return;
    m_points[static_cast<size_t>(index)] = PathPoint{x, y, speed};
    Recompute();
}

void CPathData::DeletePoint(int32_t index) {
    if (index < 0 || index >= GetNumber()) return;
    m_points.erase(m_points.begin() + index);
    Recompute();
}

// Kind, closed flag and precision survive; Recompute then sets length and time to 0.
void CPathData::Clear() {
    m_points.clear();
    m_points.shrink_to_fit();
    m_samples.clear();
    m_samples.shrink_to_fit();
    Recompute();
}

void CPathData::SetRoute(std::vector<PathPoint> points) {
    m_points = std::move(points);
    m_kind = 0;
    m_closed = false;
    Recompute();
}

void CPathData::SetKind(uint32_t value) {
    // Only 0 and 1 are kinds; anything else, including a negative number converted to unsigned,
    // becomes 0, straight.
    m_kind = value > 1 ? 0 : static_cast<int32_t>(value);
    Recompute();
}

void CPathData::SetClosed(bool value) {
    m_closed = value;
    Recompute();
}

void CPathData::SetPrecision(int32_t value) {
    m_precision = std::clamp(value, 0, 8);
    Recompute();
}

// --- geometry ------------------------------------------------------------------------

void CPathData::Centre(float* cx, float* cy) const {
    if (m_points.empty()) {
        *cx = *cy = 0.0f;
        return;
    }
    float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (const PathPoint& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    *cx = (minX + maxX) / 2.0f;
    *cy = (minY + maxY) / 2.0f;
}

void CPathData::Shift(float dx, float dy) {
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Recompute();
}

void CPathData::Flip() {
    float cx = 0.0f, cy = 0.0f;
    // Taken before the loop, since moving points would shift the box being measured.
    Centre(&cx, &cy);
    for (PathPoint& p : m_points)
        p.y = -(p.y - cy) + cy;
    Recompute();
}

void CPathData::Mirror() {
    float cx = 0.0f, cy = 0.0f;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points)
        p.x = -(p.x - cx) + cx;
    Recompute();
}

void CPathData::Rotate(float angle) {
    float cx = 0.0f, cy = 0.0f;
    Centre(&cx, &cy);
    const float a = angle * kPathPi / 180.0f;
    const float c = static_cast<float>(std::cos(static_cast<double>(a)));
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));
    for (PathPoint& p : m_points) {
        // Both new coordinates need both old ones, so the offsets are saved before p is
        // overwritten. With y growing downwards a positive angle turns counter-clockwise: at 90
        // degrees the offset (1, 0) becomes (0, -1).
        const float x = p.x - cx;
        const float y = p.y - cy;
        p.x = c * x + s * y + cx;
        p.y = c * y - s * x + cy;
    }
    Recompute();
}

void CPathData::Rescale(float xscale, float yscale) {
    float cx = 0.0f, cy = 0.0f;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points) {
        // A factor of 2 about centre 5 moves x from 10 to 15; a negative factor also mirrors.
        p.x = (p.x - cx) * xscale + cx;
        p.y = (p.y - cy) * yscale + cy;
    }
    Recompute();
}

void CPathData::Reverse() {
    std::reverse(m_points.begin(), m_points.end());
    Recompute();
}

// --- sampling ------------------------------------------------------------------------

void CPathData::Recompute() {
    m_samples.clear();
    if (m_kind == 1)
        ComputeSmooth();
    else
        ComputeStraight();
    ComputeLength();
}

void CPathData::ComputeStraight() {
    if (m_points.empty()) return;
    m_samples.reserve(m_points.size() + 11);
    for (const PathPoint& p : m_points)
        m_samples.push_back(Sample(p));
    // Repeating the first point makes the closing edge count towards length and positions.
    if (m_closed) m_samples.push_back(Sample(m_points[0]));
}

void CPathData::ComputeSmooth() {
    const int32_t n = GetNumber();
    if (n == 0) return;
    const int32_t depth = std::min(m_precision, kMaxSubdivisionDepth);
    // Wraps the index round the points, so a closed path's last curve can use points 0 and 1.
    auto at = [this, n](int32_t i) { return Sample(m_points[static_cast<size_t>(((i % n) + n) % n)]); };
    if (!m_closed) m_samples.push_back(at(0));
    // Each curve runs between the midpoints of neighbouring edges, with point i as its control
    // point. An open path curves only at inner points and is joined to its two ends by straight
    // pieces: three points give one curve, two give none. A closed path has a curve at every
    // point.
    const int32_t last = m_closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        const PathSample b = at(i);
        SubdivideCurve(depth, Mid(at(i - 1), b), b, Mid(b, at(i + 1)));
    }
    if (!m_closed) {
        m_samples.push_back(at(n - 1));
    } else if (!m_samples.empty()) {
        m_samples.push_back(m_samples.front());
    } else {
        // A closed curve of depth 0 has no curve samples to close; it is
        // followed and drawn as its control polygon.
        ComputeStraight();
    }
}

// Halves a quadratic curve at its middle point m, emitting the left half, then m, then the right
// half, so samples come out in path order. For (0, 0), (10, 0), (10, 10) m is (7.5, 2.5), and the
// left half has controls (0, 0), (5, 0) and m. A depth of 4 gives at most 15 samples per curve.
void CPathData::SubdivideCurve(int32_t depth, const PathSample& p0, const PathSample& p1, const PathSample& p2) {
    if (depth <= 0 || m_samples.size() >= kMaxPathSamples) return;
    const PathSample m{(p0.x + 2.0f * p1.x + p2.x) * 0.25f, (p0.y + 2.0f * p1.y + p2.y) * 0.25f,
                       (p0.speed + 2.0f * p1.speed + p2.speed) * 0.25f, 0.0f};
    if (FartherThan4(p0, p1)) SubdivideCurve(depth - 1, p0, Mid(p0, p1), m);
    // The left half may have reached the cap, so it is checked again before adding m.
    if (m_samples.size() >= kMaxPathSamples) return;
    m_samples.push_back(m);
    if (FartherThan4(p2, p1)) SubdivideCurve(depth - 1, m, Mid(p1, p2), p2);
}

void CPathData::ComputeLength() {
    m_length = 0.0f;
    m_time = 0.0f;
    if (m_samples.empty()) return;
    m_samples[0].length = 0.0f;
    for (size_t i = 1; i < m_samples.size(); ++i) {
        const PathSample& a = m_samples[i - 1];
        PathSample& b = m_samples[i];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        b.length = a.length + d;
        // Speed is a percentage averaged over the segment: 100 pixels at a speed of 50 add 200 to
        // the time.
        m_time += d / ((a.speed + b.speed) * 0.5f / 100.0f);
    }
    m_length = m_samples.back().length;
}

// --- positions -----------------------------------------------------------------------

const PathPoint& CPathData::GetPointPtr(int32_t index) const {
    static const PathPoint kNone{0.0f, 0.0f, 1.0f};
    if (index < 0 || index >= GetNumber()) return kNone;
    return m_points[static_cast<size_t>(index)];
}

PathSample CPathData::GetPosition(float t) const {
    if (m_samples.empty()) return PathSample{0.0f, 0.0f, 100.0f, 0.0f};
    // A path of no length has no direction to move along, so every position is its first sample.
    if (m_samples.size() == 1 || m_length == 0.0f) return m_samples.front();
    t = std::clamp(t, 0.0f, 1.0f);
    if (t == 0.0f) return m_samples.front();
    if (t == 1.0f) return m_samples.back();
    const float l = m_length * t;
    size_t i = 0;
    // Stops at the last segment so that i + 1 stays valid, and steps over zero-length segments on
    // the way. With lengths 0, 10 and 30, t = 0.5 gives l = 15, segment 1 and f = 0.25.
    while (i + 2 < m_samples.size() && l >= m_samples[i + 1].length)
        ++i;
    const PathSample& a = m_samples[i];
    const PathSample& b = m_samples[i + 1];
    const float span = b.length - a.length;
    // Avoids dividing by zero when the chosen segment has coinciding ends.
    if (span == 0.0f) return a;
    const float f = (l - a.length) / span;
    return PathSample{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f, l};
}

void CPathData::GetPosition(float position, float* x, float* y, float* pointSpeed) const {
    const PathSample s = GetPosition(position);
    *x = s.x;
    *y = s.y;
    *pointSpeed = s.speed;
}

// A path a script made longer than 2^33 pixels has as many segments as a
// count holds, where its quarter length would not fit one.
int32_t CPathData::DrawSegmentCount() const {
    // A length of 10 gives 2.5 and so 2 segments; a length of 2 or less gives 0 and nothing is
    // drawn.
    return Real_TruncToInt32Clamped(std::rint(m_length / 4.0f));
}

std::vector<float> CPathData::DrawVertices(float x, float y, bool absolute) const {
    std::vector<float> xy;
    const int32_t segments = DrawSegmentCount();
    if (segments <= 0) return xy;
    float dx = x, dy = y;
    if (!absolute) {
        const PathSample start = GetPosition(0.0f);
        // Cancels the path's own start: one starting at (100, 50) and wanted at (10, 20) is
        // shifted by (-90, -30).
        dx -= start.x;
        dy -= start.y;
    }
    const int32_t count = segments + (m_closed ? 1 : 0);
    xy.reserve(static_cast<size_t>(count) * 2);
    for (int32_t k = 0; k < count; ++k) {
        // Dividing by count never reaches 1: a length of 16 gives an open path vertices at 0,
        // 0.25, 0.5 and 0.75, and a closed one five vertices 0.2 apart.
        const PathSample at = GetPosition(static_cast<float>(k) / static_cast<float>(count));
        xy.push_back(at.x + dx);
        xy.push_back(at.y + dy);
    }
    return xy;
}
