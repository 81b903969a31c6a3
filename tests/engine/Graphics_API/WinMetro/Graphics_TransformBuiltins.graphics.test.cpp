// The transform built-ins as scripts call them: matrices as one-row arrays
// of 16 reals, the kind and matrix checks with their messages, and the
// matrix stack's push with and without an argument.
#include "engine/Graphics_API/WinMetro/Graphics_TransformBuiltins.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "engine/Code/Code_Function.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using TransformBuiltins = BackEndFrame;
using valuetest::ErrorMessageOf;
using valuetest::Real;
using valuetest::Str;

// Looks the name up in four built-in tables in turn and returns the first callback whose name
// matches, so a name held by two tables resolves to the earlier one. It reads the tables directly:
// nothing needs to be registered before Call is used.
BuiltinCallback Find(const char* name) {
    for (GraphicsBuiltinList table : {GraphicsBuiltinList(kTransformBuiltinsAlways),
                                      GraphicsBuiltinList(kTransformBuiltinsFrustum),
                                      GraphicsBuiltinList(kTransformBuiltinsLegacy),
                                      GraphicsBuiltinList(kTransformBuiltinsVersion2)})
        for (const TransformBuiltin& b : table)
            if (std::strcmp(b.name, name) == 0) return b.callback;
    // ADD_FAILURE stands here because the fatal ASSERT_ macros compile only in functions that
    // return void.
    ADD_FAILURE() << name;
    return nullptr;
}

// Runs a built-in's callback directly with the two pointer parameters null, so checks made by a
// by-name dispatcher are not part of what is tested. The list may hold at most 16 values, the size
// of the local array.
ScriptValue Call(const char* name, std::initializer_list<ScriptValue> list) {
    ScriptValue args[16];
    int argc = 0;
    for (const ScriptValue& v : list)
        args[argc++] = v;
    ScriptValue result;
    Find(name)(result, nullptr, nullptr, argc, args);
    return result;
}

// Builds the array one element at a time in the matrix's storage order, so m.m[12] becomes element
// 12. Writing through ScriptArray_ElementForWrite is what turns the fresh value into an array.
ScriptValue MatrixValue(const Matrix& m) {
    ScriptValue v;
    for (int i = 0; i < 16; ++i)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, i), m.m[i]);
    return v;
}

// Reads a cell's real as it is stored, without conversion. A missing cell gives -12345.0, a number
// no expectation here uses, so a row that is too short fails the comparison instead of crashing
// it.
double Element(ScriptValue& array, int i) {
    ScriptValue* cell = ScriptArray_ElementForRead(&array, i);
    return cell ? cell->real : -12345.0;
}

TEST_F(TransformBuiltins, MatrixGetAndSetRoundTrip) {
    Matrix m;
    Matrix_SetIdentity(m);
    // Elements 12 and 13 carry the x and y translation. Both numbers are exact in a float, which
    // lets the checks below compare with EXPECT_EQ after the trip through doubles.
    m.m[12] = 5.0f, m.m[13] = -3.0f;
    Call("matrix_set", {Real(MATRIX_WORLD), MatrixValue(m)});
    ScriptValue got = Call("matrix_get", {Real(MATRIX_WORLD)});
    // Fatal, because the next line dereferences the array pointer.
    ASSERT_EQ(got.Kind(), VALUE_ARRAY);
    EXPECT_EQ(got.arr->rows[0].count, 16);
    EXPECT_EQ(Element(got, 12), 5.0);
    EXPECT_EQ(Element(got, 13), -3.0);
    EXPECT_EQ(Element(got, 0), 1.0);
    // The world matrix is shared state that outlives the calls, so it is put back for whatever
    // runs next.
    Transform_SetIdentity();
}

TEST_F(TransformBuiltins, KindAndMatrixChecks) {
    EXPECT_EQ(ErrorMessageOf([] { Call("matrix_get", {Real(3)}); }), "Illegal matrix type");
    EXPECT_EQ(ErrorMessageOf([] { Call("matrix_get", {Real(-1)}); }), "Illegal matrix type");
    EXPECT_EQ(ErrorMessageOf([] { Call("matrix_set", {Real(1), Real(0)}); }), "Illegal matrix");
    // Writing element 3 alone leaves a row far shorter than the 16 elements a matrix needs, so
    // this value is an array and is still refused.
    ScriptValue shortRow;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&shortRow, 3), 1.0);
    EXPECT_EQ(ErrorMessageOf([&] { Call("matrix_set", {Real(0), shortRow}); }), "Illegal matrix");
}

TEST_F(TransformBuiltins, TransformVertexAndStacks) {
    // The origin moves to (10, 0, 0) first and is then turned by 90 degrees about z to (0, -10,
    // 0). The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0
    // in floating point.
    Call("d3d_transform_set_translation", {Real(10), Real(0), Real(0)});
    Call("d3d_transform_add_rotation_z", {Real(90)});
    ScriptValue p = Call("d3d_transform_vertex", {Real(0), Real(0), Real(0)});
    EXPECT_NEAR(Element(p, 0), 0.0, 1e-5);
    EXPECT_NEAR(Element(p, 1), -10.0, 1e-5);
    Call("d3d_transform_stack_clear", {});
    // Popping an empty stack reports 0 rather than raising an error; a push that fits reports 1.
    EXPECT_EQ(Call("d3d_transform_stack_pop", {}).real, 0.0);
    EXPECT_EQ(Call("d3d_transform_stack_push", {}).real, 1.0);
    EXPECT_EQ(Call("d3d_transform_stack_empty", {}).real, 0.0);
    Call("d3d_transform_set_identity", {});
}

TEST_F(TransformBuiltins, MatrixStackPush) {
    Call("matrix_stack_clear", {});
    EXPECT_EQ(Call("matrix_stack_is_empty", {}).real, 1.0);
    EXPECT_EQ(ErrorMessageOf([] { Call("matrix_stack_push", {Str("no")}); }),
              "matrix_stack_push() - argument must be matrix");
    EXPECT_EQ(Call("matrix_stack_is_empty", {}).real, 0.0) << "the level went up anyway";
    // The refused push has raised the level, so the stack must be emptied again before pushes are
    // counted below.
    Call("matrix_stack_clear", {});
    Matrix m;
    Matrix_SetIdentity(m);
    m.m[0] = 2.0f;
    Call("matrix_stack_push", {MatrixValue(m)});
    ScriptValue top = Call("matrix_stack_top", {});
    EXPECT_EQ(Element(top, 0), 2.0);
    // One matrix is on the stack already, so 49 pushes without an argument bring it to 50, and the
    // next one raises the error.
    for (int i = 1; i < 50; ++i)
        Call("matrix_stack_push", {});
    EXPECT_EQ(ErrorMessageOf([] { Call("matrix_stack_push", {}); }), "matrix_stack_push() - stack is full");
    Call("matrix_stack_clear", {});
    // A pop on the emptied stack does no harm: the top is still the identity, with 1.0 in element
    // 0 rather than the 2.0 pushed earlier.
    Call("matrix_stack_pop", {});
    top = Call("matrix_stack_top", {});
    EXPECT_EQ(Element(top, 0), 1.0);
    EXPECT_EQ(ErrorMessageOf([] { Call("matrix_stack_set", {Real(1)}); }),
              "matrix_stack_set() - expects matrix");
}

// The names as the table holds them, whichever runtime the table was
// filled for.
void EnsureTransformNames() {
    // The names must be registered before CallCatching can call them. The FindByName test adds
    // just those that are not there yet, so calling this function again registers nothing twice.
    graphicstest::EnsureRegistered();
    for (const TransformBuiltin& b : kTransformBuiltinsAlways)
        if (Builtin_FindByName(b.name) < 0) Builtin_Register(b.name, b.callback, b.argc);
    for (const TransformBuiltin& b : kTransformBuiltinsFrustum)
        if (Builtin_FindByName(b.name) < 0) Builtin_Register(b.name, b.callback, b.argc);
    for (const TransformBuiltin& b : kTransformBuiltinsLegacy)
        if (Builtin_FindByName(b.name) < 0) Builtin_Register(b.name, b.callback, b.argc);
}

// Arguments are read first to last: when two of them hold no number, the
// error names the earlier. A missing argument reads as undefined.
TEST_F(TransformBuiltins, ArgumentsAreReadFirstToLast) {
    EnsureTransformNames();
    const ScriptValue x = Str("x");
    // Each name is paired with the number of arguments to pass, all of them the text "x".
    const std::pair<const char*, int> names[] = {
        {"d3d_set_projection", 9},           {"d3d_set_projection_ext", 13},
        {"d3d_set_projection_ortho", 5},     {"d3d_set_projection_perspective", 5},
        {"d3d_transform_set_translation", 3}, {"d3d_transform_add_translation", 3},
        {"d3d_transform_set_scaling", 3},    {"d3d_transform_add_scaling", 3},
        {"d3d_transform_set_rotation_axis", 4}, {"d3d_transform_add_rotation_axis", 4},
        {"frustum_test_sphere", 4}};
    for (const auto& [name, count] : names) {
        const std::string error =
            graphicstest::CallCatching(name, std::vector<ScriptValue>(static_cast<size_t>(count), x)).error;
        // With every argument bad, reading from the last would name argument 9 for
        // d3d_set_projection. The space after the 1 matters: without it "argument 13" would match
        // too.
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
        const std::string missing = graphicstest::CallCatching(name, {}).error;
        EXPECT_NE(missing.find(std::string(name) + " argument 1 incorrect type (undefined)"), std::string::npos)
            << missing;
    }
    for (const char* name : {"d3d_transform_set_rotation_z", "d3d_transform_vertex", "matrix_get"}) {
        const std::string missing = graphicstest::CallCatching(name, {}).error;
        EXPECT_NE(missing.find(std::string(name) + " argument 1 incorrect type (undefined)"), std::string::npos)
            << missing;
    }
    Transform_SetIdentity();
}

// A matrix's elements are taken as values are converted to reals, so a
// text holding a number is that number.
TEST_F(TransformBuiltins, MatrixElementsAreConvertedAsValues) {
    EnsureTransformNames();
    Matrix m;
    Matrix_SetIdentity(m);
    ScriptValue value = MatrixValue(m);
    // One cell of the identity becomes text. Element reads the real unconverted, so the -5.0 found
    // later shows that the built-in did the conversion.
    ScriptValue_SetString(ScriptArray_ElementForWrite(&value, 12), "-5");
    const graphicstest::Outcome set = graphicstest::CallCatching("matrix_set", {Real(MATRIX_WORLD), value});
    EXPECT_EQ(set.error, "");
    ScriptValue got = Call("matrix_get", {Real(MATRIX_WORLD)});
    EXPECT_EQ(Element(got, 12), -5.0);
    Transform_SetIdentity();
    // A push multiplies with the matrix below it, so the stack is cleared to make the new top
    // equal the pushed value.
    Call("matrix_stack_clear", {});
    // An empty message means that nothing was raised.
    EXPECT_EQ(ErrorMessageOf([&] { Call("matrix_stack_push", {value}); }), "");
    ScriptValue top = Call("matrix_stack_top", {});
    EXPECT_EQ(Element(top, 12), -5.0);
    Call("matrix_stack_clear", {});
}

} // namespace
