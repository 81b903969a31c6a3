// Matrix builders and products. Each formula keeps its operation order: the
// build flags forbid contraction, and reordering would change results.
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"

#include <cmath>
#include <cstring>

namespace {

// Builds, multiplies, applies and inverts 4 x 4 float matrices for row vectors: a point is
// multiplied from the left, elements 12 to 14 hold the translation, and in a product the left
// matrix acts first. The builders set all 16 elements, so out needs no preparation. Trigonometry
// and square roots are computed in double and narrowed to float at once, while the remaining
// arithmetic is written in float. No state is kept between calls.
float MatrixSin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float MatrixCos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
float TanF(float a) {
    return static_cast<float>(std::tan(static_cast<double>(a)));
}
float Sqrt(float a) {
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

// Scales v in place to length 1: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The length must
// not be zero, since the reciprocal would be infinite and zero times infinity is NaN.
void Normalise(float v[3]) {
    float l = 1.0f / Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] *= l;
    v[1] *= l;
    v[2] *= l;
}

// out must be a different array from a and b: out[0] is stored before a[0] and b[0] are read for
// the next two components.
void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Zero(Matrix& out) {
    std::memset(out.m, 0, sizeof(out.m));
}

// Projections give the identity for a zero size or an empty depth range.
bool Degenerate(float a, float b, float zn, float zf) {
    // These are the values the projections divide by, where a and b are width and height or field
    // of view and aspect. The comparisons are exact, so negative sizes and a reversed depth range
    // go through.
    return a == 0.0f || b == 0.0f || zn == zf;
}

} // namespace

void Matrix_SetIdentity(Matrix& out) {
    Zero(out);
    out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1.0f;
}

// Takes degrees, unlike Matrix_BuildTransform. At 90 the point (0, 1, 0) goes to (0, 0, -1).
void Matrix_BuildRotationX(Matrix& out, float degrees) {
    float a = degrees * kDegToRad, s = MatrixSin(a), c = MatrixCos(a);
    Matrix_SetIdentity(out);
    out.m[5] = c;
    out.m[6] = -s;
    out.m[9] = s;
    out.m[10] = c;
}

// The sine signs are mirrored against the X and Z versions because the pair sits at 2 and 8: at 90
// the point (1, 0, 0) goes to (0, 0, 1).
void Matrix_BuildRotationY(Matrix& out, float degrees) {
    float a = degrees * kDegToRad, s = MatrixSin(a), c = MatrixCos(a);
    Matrix_SetIdentity(out);
    out.m[0] = c;
    out.m[2] = s;
    out.m[8] = -s;
    out.m[10] = c;
}

void Matrix_BuildRotationZ(Matrix& out, float degrees) {
    float a = degrees * kDegToRad, s = MatrixSin(a), c = MatrixCos(a);
    Matrix_SetIdentity(out);
    out.m[0] = c;
    out.m[1] = -s;
    out.m[4] = s;
    out.m[5] = c;
}

// The caller's axis array is itself normalised, so it holds a unit vector afterwards. The turn
// runs opposite to the single-axis builders for the same angle: axis (0, 0, 1) at 90 degrees gives
// m[1] = 1, where Matrix_BuildRotationZ gives -1.
void Matrix_BuildRotationAxis(Matrix& out, float axis[3], float degrees) {
    Normalise(axis);
    float x = axis[0], y = axis[1], z = axis[2];
    float a = degrees * kDegToRad, c = MatrixCos(a), s = MatrixSin(a), t = 1.0f - c;
    float* m = out.m;
    m[0] = x * t * x + c, m[1] = x * t * y + s * z, m[2] = x * t * z - s * y, m[3] = 0.0f;
    m[4] = x * t * y - s * z, m[5] = y * t * y + c, m[6] = t * y * z + x * s, m[7] = 0.0f;
    m[8] = x * t * z + s * y, m[9] = t * y * z - x * s, m[10] = z * t * z + c, m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

// Angles are in radians. The elements are the written-out product of rotations about y, then x,
// then z, followed by the scale and last the translation, so changing one term breaks the match
// with that product.
void Matrix_BuildTransform(Matrix& out, float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                           float sy, float sz) {
    float sX = MatrixSin(rx), cX = MatrixCos(rx), sY = MatrixSin(ry), cY = MatrixCos(ry), sZ = MatrixSin(rz), cZ = MatrixCos(rz);
    float* m = out.m;
    // Each scale factor multiplies a whole column and so stretches along the output axes after
    // rotation. The translation stays unscaled: with no rotation, sx = 2 and tx = 10, the point
    // (1, 0, 0) lands at x = 12.
    m[0] = (cZ * cY - sZ * sX * sY) * sx, m[1] = (sZ * cY + cZ * sX * sY) * sy, m[2] = -sY * cX * sz,
    m[3] = 0.0f;
    m[4] = -sZ * cX * sx, m[5] = cZ * cX * sy, m[6] = sX * sz, m[7] = 0.0f;
    m[8] = (sZ * sX * cY + cZ * sY) * sx, m[9] = (sZ * sY - cZ * sX * cY) * sy, m[10] = cY * cX * sz,
    m[11] = 0.0f;
    m[12] = tx, m[13] = ty, m[14] = tz, m[15] = 1.0f;
}

void Matrix_BuildLookAt(Matrix& out, const float eye[3], const float target[3], const float up[3]) {
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    Normalise(z);
    // Copied because Normalise works in place and up is const.
    float u[3] = {up[0], up[1], up[2]};
    Normalise(u);
    float x[3], y[3];
    // The operand order fixes the handedness: up (0, 1, 0) and forward (0, 0, 1) give x = (1, 0,
    // 0). Swapping them would negate x, and y with it. The up vector must not be parallel to the
    // view direction, or the product has no length to normalise.
    Cross(u, z, x);
    Normalise(x);
    Cross(z, x, y);
    Normalise(y);
    float* m = out.m;
    m[0] = x[0], m[1] = y[0], m[2] = z[0], m[3] = 0.0f;
    m[4] = x[1], m[5] = y[1], m[6] = z[1], m[7] = 0.0f;
    m[8] = x[2], m[9] = y[2], m[10] = z[2], m[11] = 0.0f;
    // Moves the eye to the origin, measured along the new axes. With the eye at (0, 0, -10)
    // looking at the origin, m[14] is 10, so the target ends up at depth 10.
    m[12] = -Dot(x, eye), m[13] = -Dot(y, eye), m[14] = -Dot(z, eye), m[15] = 1.0f;
}

void Matrix_BuildOrtho(Matrix& out, float w, float h, float zn, float zf) {
    if (Degenerate(w, h, zn, zf)) return Matrix_SetIdentity(out);
    Zero(out);
    out.m[0] = 2.0f / w;
    out.m[5] = 2.0f / h;
    // Together with m[14] this maps zn to 0 and zf to 1: for 1 and 5 the values are 0.25 and
    // -0.25, so z = 1 gives 0 and z = 5 gives 1.
    out.m[10] = 1.0f / (zf - zn);
    out.m[14] = zn / (zn - zf);
    out.m[15] = 1.0f;
}

void Matrix_BuildPerspective(Matrix& out, float w, float h, float zn, float zf) {
    if (Degenerate(w, h, zn, zf)) return Matrix_SetIdentity(out);
    Zero(out);
    // w and h measure the view at the near distance: x = w / 2 at z = zn gives zn, which is 1
    // after the divide by w.
    out.m[0] = 2.0f * zn / w;
    out.m[5] = 2.0f * zn / h;
    out.m[10] = zf / (zf - zn);
    // Copies view z into the output w, and m[15] stays 0, so the later divide by w shrinks things
    // with distance. For zn = 1 and zf = 5, m[10] is 1.25 and m[14] is -1.25: z = 5 gives 5 / 5 =
    // 1 and z = 1 gives 0.
    out.m[11] = 1.0f;
    out.m[14] = -(zn * zf / (zf - zn));
}

void Matrix_BuildPerspectiveFov(Matrix& out, float fov, float aspect, float zn, float zf) {
    if (Degenerate(fov, aspect, zn, zf)) return Matrix_SetIdentity(out);
    Zero(out);
    // fov is the full vertical angle in radians. At 90 degrees the half-angle tangent is 1, so
    // m[5] is 1, and an aspect of 2 makes m[0] 0.5. m[5] has to be set first because m[0] is
    // derived from it.
    out.m[5] = 1.0f / TanF(fov * 0.5f);
    out.m[0] = out.m[5] / aspect;
    out.m[10] = zf / (zf - zn);
    out.m[11] = 1.0f;
    out.m[14] = -(zn * zf / (zf - zn));
}

// out must not be a or b, since cells are stored while later sums still read the inputs. Order
// matters: a move by 1 in x times a scale by 2 puts 2 in m[12], the reverse order puts 1 there.
Matrix& Matrix_Multiply(Matrix& out, const Matrix& a, const Matrix& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * i + k] * b.m[4 * k + j];
            out.m[4 * i + j] = sum;
        }
    return out;
}

// The point's w is taken as 1 and the fourth column is not read, so there is no perspective
// divide.
void Matrix_TransformPoint(const Matrix& m, float x, float y, float z, float out[3]) {
    out[0] = x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12];
    out[1] = x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13];
    out[2] = x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14];
}

bool Matrix_Invert(Matrix& out, const Matrix& in) {
    // Cofactor expansion, as the usual 4 x 4 inverse.
    const float* a = in.m;
    // Results gather in a local array, so out may be the same matrix as in, and out keeps its old
    // contents when false is returned. The entries are cofactors already transposed: inv[4]
    // belongs to a[1].
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row, reusing the four cofactors that belong to it. For a diagonal of
    // 2, 4, 5, 1, inv[0] is 20 and det is 40, so the first element of the inverse becomes 20 / 40
    // = 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A determinant of no finite value is refused as a zero one is: its
    // reciprocal would fill the inverse with NaN or infinities, which a
    // camera's view rectangle and the cull bounds made from it then turn
    // into integers.
    if (det == 0.0f || !std::isfinite(det)) return false;
    float r = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * r;
    return true;
}
