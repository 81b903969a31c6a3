// One path: control points (position and a speed factor in percent), the
// polyline sampled from them (straight from point to point, or smoothed
// into quadratic curves), and that polyline's length and time.
//
// What must stay true: the samples, length and time always belong to the
// current points, kind, closed flag and precision (every change ends in
// Recompute); a sample's length is the polyline length from the first
// sample to it, so lengths never decrease along the samples; positions
// are fractions of the length, clamped to 0 .. 1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/IO/GameData_Image.h"
#include "engine/ScriptObjects/InstanceServices.h"

struct PathPoint {
    float x;
    float y;
    float speed; // percent: 100 is the path speed unchanged
};

struct PathSample {
    float x;
    float y;
    float speed;
    float length;
};

// The PATH entry: name offset, kind, closed, precision, point count, then
// the points (12 bytes each).
constexpr uint32_t kPathEntryHeaderBytes = 20;

class CPathData final : public IPath {
public:
    CPathData() = default;

    // Reads the entry at entryOffset; false (path unchanged) when its points
    // do not fit the image.
    bool LoadFromChunk(const CDataImage& image, uint32_t entryOffset);
    void Assign(const CPathData& other);
    void Append(const CPathData* other);

    int32_t AddPoint(float x, float y, float speed);
    void InsertPoint(int32_t index, float x, float y, float speed);
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    void Clear();
    // The path becomes straight and open with these points (the planners'
    // routes), sampled once.
    void SetRoute(std::vector<PathPoint> points);
    void SetKind(uint32_t value);
    void SetClosed(bool value);
    void SetPrecision(int32_t value);

    void Shift(float dx, float dy);
    void Flip();
    void Mirror();
    void Rotate(float angle);
    void Rescale(float xscale, float yscale);
    void Reverse();

    int32_t GetNumber() const { return static_cast<int32_t>(m_points.size()); }
    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    float GetLength() const { return m_length; }
    float GetTime() const { return m_time; }
    // Out-of-range indices give a shared point (0, 0) with speed 1.
    const PathPoint& GetPointPtr(int32_t index) const;
    PathSample GetPosition(float t) const;
    float GetX(float t) const { return GetPosition(t).x; }
    float GetY(float t) const { return GetPosition(t).y; }
    float GetSpeed(float t) const { return GetPosition(t).speed; }
    const std::vector<PathSample>& Samples() const { return m_samples; }
    // The number of line segments a drawing of the path uses (a quarter of
    // the length, halves to even).
    int32_t DrawSegmentCount() const;
    // The line strip a drawing of the path is: x, y of each vertex in turn,
    // one vertex per segment and one more on a closed path, each at its
    // share of the way round (so the last falls a step short of the end);
    // at the path's own place shifted by (x, y) when absolute, else moved
    // so that it starts at (x, y). Empty when there is no segment.
    std::vector<float> DrawVertices(float x, float y, bool absolute) const;

    // IPath: what a following instance reads.
    float Length() const override { return m_length; }
    void GetPosition(float position, float* x, float* y, float* pointSpeed) const override;

private:
    void Recompute();
    void ComputeStraight();
    void ComputeSmooth();
    void SubdivideCurve(int32_t depth, const PathSample& p0, const PathSample& p1, const PathSample& p2);
    void ComputeLength();
    void Centre(float* cx, float* cy) const;

    std::vector<PathPoint> m_points;
    std::vector<PathSample> m_samples;
    int32_t m_kind = 0;
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0.0f;
    float m_time = 0.0f;
};
