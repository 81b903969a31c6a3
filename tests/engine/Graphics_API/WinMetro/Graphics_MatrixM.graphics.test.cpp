// Matrix builders: the handedness, element order and degenerate cases the
// rest of the graphics code relies on.
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares exactly, without a tolerance, because the degenerate cases are expected to set the
// identity rather than compute something near it. A NaN element is unequal to everything and so
// makes this false.
bool IsIdentity(const Matrix& m) {
    Matrix id;
    Matrix_SetIdentity(id);
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != id.m[i]) return false;
    return true;
}

TEST(Matrix, TransformWithAZRotationOfNinetyDegrees) {
    Matrix m;
    // As matrix_build(0, 0, 0, 0, 0, 90, 1, 1, 1) passes it: negated, in radians.
    Matrix_BuildTransform(m, 0, 0, 0, -0.0f * kDegToRad, -0.0f * kDegToRad, -90.0f * kDegToRad, 1, 1, 1);
    EXPECT_FLOAT_EQ(m.m[1], -1.0f);
    EXPECT_FLOAT_EQ(m.m[4], 1.0f);
    EXPECT_FLOAT_EQ(m.m[10], 1.0f);
    EXPECT_NEAR(m.m[0], 0.0f, 1e-7f);
    EXPECT_NEAR(m.m[5], 0.0f, 1e-7f);
    float p[3];
    // Points are row vectors: (1, 0, 0) yields the first row, so x' is m[0] and y' is m[1]. The z
    // row is untouched by this rotation, which lets z be compared exactly.
    Matrix_TransformPoint(m, 1, 0, 0, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(p[1], -1.0f);
    EXPECT_EQ(p[2], 0.0f);
}

TEST(Matrix, DegenerateProjectionsAreTheIdentity) {
    Matrix m;
    // The cases in turn are no width, near equal to far, no height, and no field of view. Each
    // would otherwise divide by zero.
    Matrix_BuildOrtho(m, 0, 100, 1, 10);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildOrtho(m, 100, 100, 5, 5);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildPerspective(m, 640, 0, 1, 10);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildPerspectiveFov(m, 0, 1, 1, 10);
    EXPECT_TRUE(IsIdentity(m));
    Matrix_BuildOrtho(m, NAN, 100, 1, 10); // NaN is not 0
    EXPECT_FALSE(IsIdentity(m));
}

TEST(Matrix, ProjectionsMapNearAndFarOntoZeroAndOne) {
    Matrix m;
    float p[3];
    Matrix_BuildOrtho(m, 200, 100, 1, 11);
    // Half the width and half the height land on 1: 100 * 2 / 200 and 50 * 2 / 100. Depth is (z -
    // near) / (far - near), so 1 gives 0 and 11 gives 10 / 10 = 1.
    Matrix_TransformPoint(m, 100, 50, 1, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    EXPECT_FLOAT_EQ(p[2], 0.0f);
    Matrix_TransformPoint(m, 0, 0, 11, p);
    EXPECT_FLOAT_EQ(p[2], 1.0f);
    // Perspective: returned undivided; w = z.
    Matrix_BuildPerspective(m, 2, 2, 1, 100);
    Matrix_TransformPoint(m, 1, 1, 10, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    // z' is (10 - 1) * 100 / 99, about 9.09; divided by w = 10 that is a depth of about 0.909.
    EXPECT_FLOAT_EQ(p[2] / 10.0f, (10.0f - 1.0f) * 100.0f / 99.0f / 10.0f);
    Matrix_BuildPerspectiveFov(m, 90.0f * kDegToRad, 2.0f, 1, 100);
    // Half of 90 degrees has a tangent of 1, so the y scale is 1, and the aspect of 2 halves it
    // for x. The 1 in m[11] and the 0 in m[15] are what make w equal to z.
    EXPECT_NEAR(m.m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[0], 0.5f, 1e-6f);
    EXPECT_EQ(m.m[11], 1.0f);
    EXPECT_EQ(m.m[15], 0.0f);
}

TEST(Matrix, MultiplyAppliesTheLeftMatrixFirst) {
    Matrix a, id, out;
    for (int i = 0; i < 16; ++i)
        a.m[i] = 0.1f * static_cast<float>(i + 1);
    Matrix_SetIdentity(id);
    Matrix_Multiply(out, a, id);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.m[i], a.m[i]);
    Matrix move, turn;
    Matrix_SetIdentity(move);
    move.m[12] = 10.0f;
    Matrix_BuildRotationZ(turn, 90.0f);
    // The origin moves to (10, 0, 0) and is then turned onto the y axis. In the other order it
    // would stay at (10, 0, 0), so x near 0 proves which matrix acts first. The absolute value
    // below leaves the direction of the turn out of this test.
    Matrix_Multiply(out, move, turn); // move, then turn
    float p[3];
    Matrix_TransformPoint(out, 0, 0, 0, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(std::fabs(p[1]), 10.0f);
}

TEST(Matrix, AxisRotationNormalisesAndTurnsTheOtherWay) {
    float axis[3] = {0, 0, 2};
    Matrix around, z;
    // The axis is normalised in the caller's own array: length 2 becomes 1. Both rotation builders
    // take degrees, unlike Matrix_BuildTransform, which takes radians, and the angle has the
    // opposite sign to that of Matrix_BuildRotationZ.
    Matrix_BuildRotationAxis(around, axis, -30.0f);
    EXPECT_EQ(axis[0], 0.0f);
    EXPECT_EQ(axis[1], 0.0f);
    EXPECT_EQ(axis[2], 1.0f);
    Matrix_BuildRotationZ(z, 30.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(around.m[i], z.m[i], 1e-6f) << i;
}

TEST(Matrix, LookAtIsLeftHanded) {
    const float eye[3] = {0, 0, -10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    Matrix m;
    Matrix_BuildLookAt(m, eye, target, up);
    float p[3];
    // The eye stands at z = -10, so a point at z = 0 is 10 in front of it, and x and y keep their
    // signs.
    Matrix_TransformPoint(m, 1, 2, 0, p);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    EXPECT_FLOAT_EQ(p[2], 10.0f) << "looks along +z";
}

TEST(Matrix, InverseUndoesATransform) {
    Matrix m, inv, both;
    Matrix_BuildTransform(m, 5, -3, 2, 0.3f, 0.2f, 0.1f, 2, 3, 4);
    ASSERT_TRUE(Matrix_Invert(inv, m));
    Matrix_Multiply(both, m, inv);
    // Indices 0, 5, 10 and 15 are the diagonal, so i % 5 == 0 selects where the identity has its
    // ones.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(both.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
    Matrix zero{};
    // A matrix of zeros has determinant 0 and no inverse; the return value is the only thing
    // checked, and inv is not read after it.
    EXPECT_FALSE(Matrix_Invert(inv, zero));
}

} // namespace
