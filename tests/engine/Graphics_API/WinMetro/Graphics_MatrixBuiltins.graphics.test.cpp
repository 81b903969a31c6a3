// The matrix built-ins: script arrays built and combined without touching
// the drawing state, and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using valuetest::Real;

// Empty for a value that is not an array or has no row. The size assertions and comparisons then
// fail cleanly before any element is indexed.
std::vector<double> Row(const ScriptValue& v) {
    std::vector<double> out;
    if (v.Kind() != VALUE_ARRAY || v.arr == nullptr || v.arr->rowCount < 1) return out;
    for (int32_t i = 0; i < v.arr->rows[0].count; ++i)
        out.push_back(v.arr->rows[0].elements[i].real);
    return out;
}

// Fills from the last index down, so the first write already covers the full length. The size is
// converted to int because the loop ends when i reaches -1, which an unsigned index could not do.
// An empty list leaves a value that is not an array.
ScriptValue ArrayOf(const std::vector<double>& values) {
    ScriptValue v;
    for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, i), values[static_cast<size_t>(i)]);
    return v;
}

const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(MatrixBuiltins, BuildRotatesClockwiseOnScreenAndTransformsWithoutDividing) {
    const ScriptValue m = Call(
        "matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(90), Real(1), Real(1), Real(1)});
    const std::vector<double> e = Row(m);
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ(e[1], -1);
    EXPECT_EQ(e[4], 1);
    EXPECT_EQ(e[10], 1);
    // The cosine of 90 degrees in float is not exactly 0, hence the tolerance, whereas the sine
    // elements do come out as exactly 1 and -1.
    EXPECT_LT(std::fabs(e[0]), 1e-6);
    // A vertex is a row multiplied from the left, so (1, 0, 0) picks out the first four elements:
    // x' is e[0], about 0, and y' is e[1], which is -1.
    const std::vector<double> p = Row(Call("matrix_transform_vertex", {m, Real(1), Real(0), Real(0)}));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_LT(std::fabs(p[0]), 1e-6);
    EXPECT_EQ(p[1], -1);

    const ScriptValue perspective =
        Call("matrix_build_projection_perspective", {Real(2), Real(2), Real(1), Real(3)});
    // With width and height 2, near 1 and far 3, x and y are scaled by 2 * 1 / 2 = 1 and z' = (2 -
    // 1) * 3 / (3 - 1) = 1.5. Here w is 2, so a divided result would have been 0.5, 0.5, 0.75.
    const std::vector<double> q =
        Row(Call("matrix_transform_vertex", {perspective, Real(1), Real(1), Real(2)}));
    EXPECT_EQ(q, (std::vector<double>{1, 1, 1.5})) << "x', y', z' as they are, not divided by w";
    EXPECT_EQ(Row(Call("matrix_build_identity", {})), kIdentity);
}

TEST(MatrixBuiltins, DegenerateProjectionsAndBadArgumentsAreRefusedAsTheyShouldBe) {
    // An orthographic projection with no width, or with near equal to far, quietly becomes the
    // identity. The perspective built-ins below raise an error for a zero size instead, so scripts
    // see two different behaviours.
    EXPECT_EQ(Row(Call("matrix_build_projection_ortho", {Real(0), Real(100), Real(1), Real(10)})), kIdentity);
    EXPECT_EQ(Row(Call("matrix_build_projection_ortho", {Real(640), Real(480), Real(5), Real(5)})),
              kIdentity);
    EXPECT_EQ(
        CallCatching("matrix_build_projection_perspective", {Real(640), Real(0), Real(1), Real(10)}).error,
        "matrix_build_projection_perspective() - can't have width or height of zero");
    EXPECT_EQ(
        CallCatching("matrix_build_projection_perspective_fov", {Real(0), Real(1), Real(1), Real(10)}).error,
        "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    EXPECT_EQ(CallCatching("matrix_build", {Real(0)}).error, "Illegal argument count or type");

    std::vector<double> a(16, 0.1);
    // The product is computed in float, so 0.1 comes back as 0.1f widened to double, which is not
    // equal to the double 0.1. The expected value goes through the same conversion to allow an
    // exact comparison.
    EXPECT_EQ(Row(Call("matrix_multiply", {ArrayOf(a), ArrayOf(kIdentity)})),
              std::vector<double>(16, static_cast<double>(0.1f)));
    // The three refusals of matrix_multiply each have their own text: wrong length, not an array,
    // wrong count. matrix_transform_vertex reports a matrix of the wrong length only as a wrong
    // type.
    EXPECT_EQ(
        CallCatching("matrix_multiply", {ArrayOf(std::vector<double>(15, 0)), ArrayOf(kIdentity)}).error,
        "Illegal matrix expected array with 16 elements");
    EXPECT_EQ(CallCatching("matrix_multiply", {Real(1), ArrayOf(kIdentity)}).error,
              "Illegal argument type expected array");
    EXPECT_EQ(CallCatching("matrix_multiply", {ArrayOf(kIdentity)}).error,
              "Illegal argument count expected 2 got 1");
    EXPECT_EQ(CallCatching("matrix_transform_vertex", {ArrayOf({1, 2}), Real(0), Real(0), Real(0)}).error,
              "Illegal argument type");
}

// Arguments are read first to last: when two of them hold no number, the
// error names the earlier.
TEST(MatrixBuiltins, ArgumentsAreReadFirstToLast) {
    const ScriptValue x = valuetest::Str("x");
    // Each entry holds a call with at least two unreadable arguments and the start of the error
    // expected for the earlier one. The two perspective entries pass 1 for the first pair, so the
    // zero check has nothing to object to and the order of the last two arguments is what gets
    // tested.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* first;
    } calls[] = {
        {"matrix_build", std::vector<ScriptValue>(9, x), "matrix_build argument 1 "},
        {"matrix_build_lookat", std::vector<ScriptValue>(9, x), "matrix_build_lookat argument 1 "},
        {"matrix_build_projection_ortho", std::vector<ScriptValue>(4, x), "matrix_build_projection_ortho argument 1 "},
        {"matrix_build_projection_perspective",
         {Real(1), Real(1), x, x},
         "matrix_build_projection_perspective argument 3 "},
        {"matrix_build_projection_perspective_fov",
         {Real(1), Real(1), x, x},
         "matrix_build_projection_perspective_fov argument 3 "},
    };
    for (const auto& c : calls) {
        const std::string error = CallCatching(c.name, c.args).error;
        // The search text ends in a space, so the argument number has to match as a whole.
        EXPECT_NE(error.find(c.first), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
