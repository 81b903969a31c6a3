// 4 x 4 float matrices: row vectors multiplied from the left, translation in
// elements 12-14, left-handed (the look-at looks along +z, projections map
// z between near and far onto 0..1). Angles in degrees become radians
// through the float nearest 0.017453292; trigonometry and square roots run
// in double from the float argument and round back to float.
// What must stay true: every result is single precision, computed in the
// order given here, so that the same inputs give the same bits everywhere.
#pragma once

struct Matrix {
    float m[16];
};

void Matrix_SetIdentity(Matrix& out);
void Matrix_BuildRotationX(Matrix& out, float degrees);
void Matrix_BuildRotationY(Matrix& out, float degrees);
void Matrix_BuildRotationZ(Matrix& out, float degrees);
// Normalises the caller's axis in place.
void Matrix_BuildRotationAxis(Matrix& out, float axis[3], float degrees);
void Matrix_BuildTransform(Matrix& out, float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                           float sy, float sz);
void Matrix_BuildLookAt(Matrix& out, const float eye[3], const float target[3], const float up[3]);
void Matrix_BuildOrtho(Matrix& out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspective(Matrix& out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspectiveFov(Matrix& out, float fov, float aspect, float znear, float zfar);
// out = A x B (A applied first). out must differ from both inputs.
Matrix& Matrix_Multiply(Matrix& out, const Matrix& a, const Matrix& b);
// (x, y, z, 1) x M without the division by w.
void Matrix_TransformPoint(const Matrix& m, float x, float y, float z, float out[3]);
// General inverse; false (and out untouched) when the matrix is singular.
bool Matrix_Invert(Matrix& out, const Matrix& in);

constexpr float kDegToRad = 0.017453292f;
constexpr float kPi = 3.1415927f;
