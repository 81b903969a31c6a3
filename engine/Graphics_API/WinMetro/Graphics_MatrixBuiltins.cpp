// The matrix built-ins that build and combine matrices as script arrays
// without touching the drawing state. A matrix in a script is an array
// whose first row holds its 16 elements in storage order.
#include <cstdio>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"

namespace {

// Turns script arguments into matrices and hands the products back as arrays of 16 reals. Each
// built-in reads its arguments as floats, or copies a matrix out of an array's first row, then
// calls a builder or product from Graphics_MatrixM on a local Matrix and writes the outcome to
// result. Where a function reports an error itself, it returns before result is written. The table
// at the end ties each script name to its function and argument count.
void MatrixResult(ScriptValue& result, const Matrix& m) {
    double values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = m.m[i];
    Result_SetRealArray(result, values, 16);
}

// The first row of an array value holding at least `need` elements.
const ScriptArrayRow* MatrixRowOf(const ScriptValue& v, int32_t need) {
    // The checks run from the outside in, so rows is read only once the value is known to be an
    // array with storage and at least one row.
    if (v.Kind() != VALUE_ARRAY || v.arr == nullptr || v.arr->rowCount < 1 || v.arr->rows == nullptr)
        return nullptr;
    const ScriptArrayRow* row = &v.arr->rows[0];
    return row->count >= need ? row : nullptr;
}

// The caller must have checked that the row holds 16 elements, as the loop tests no bounds.
// MatrixRowOf with a need of 16 does that.
void MatrixFromRow(const ScriptArrayRow& row, Matrix& out) {
    for (int i = 0; i < 16; ++i) {
        const ScriptValue& e = row.elements[i];
        out.m[i] = static_cast<float>(e.Kind() == VALUE_REAL ? e.real : ScriptValue_ToReal(&e));
    }
}

KK_BUILTIN(F_MatrixBuild) {
    if (argc != 9) {
        Error_Report("Illegal argument count or type", true);
        return;
    }
    float v[9];
    Arg_GetFloats(args, 0, 9, v);
    Matrix m;
    // Angles arrive in degrees and the builder takes radians. The minus signs make a script angle
    // turn the same way as Matrix_BuildRotationX, Y and Z: a z angle of 90 gives m[1] = -1 and
    // m[4] = 1, as Matrix_BuildRotationZ does.
    Matrix_BuildTransform(m, v[0], v[1], v[2], -v[3] * kDegToRad, -v[4] * kDegToRad, -v[5] * kDegToRad, v[6], v[7],
                          v[8]);
    MatrixResult(result, m);
}

KK_BUILTIN(F_MatrixBuildIdentity) {
    Matrix m;
    Matrix_SetIdentity(m);
    MatrixResult(result, m);
}

KK_BUILTIN(F_MatrixBuildLookAt) {
    BuiltinArgs<9> a(argc, args);
    float v[9];
    Arg_GetFloats(a, 0, 9, v);
    Matrix m;
    // The nine floats are three packed vectors: eye at 0, target at 3, up at 6.
    Matrix_BuildLookAt(m, v, v + 3, v + 6);
    MatrixResult(result, m);
}

KK_BUILTIN(F_MatrixBuildOrtho) {
    BuiltinArgs<4> a(argc, args);
    float v[4];
    Arg_GetFloats(a, 0, 4, v);
    Matrix m;
    Matrix_BuildOrtho(m, v[0], v[1], v[2], v[3]);
    MatrixResult(result, m);
}

KK_BUILTIN(F_MatrixBuildPerspective) {
    BuiltinArgs<4> a(argc, args);
    const float w = Arg_GetFloat(a, 0), h = Arg_GetFloat(a, 1);
    // A zero size is reported here, while equal near and far distances pass this test and come
    // back from the builder as the identity without a message.
    if (w == 0.0f || h == 0.0f) {
        Error_Report("matrix_build_projection_perspective() - can't have width or height of zero", true);
        return;
    }
    const float zn = Arg_GetFloat(a, 2), zf = Arg_GetFloat(a, 3);
    Matrix m;
    Matrix_BuildPerspective(m, w, h, zn, zf);
    MatrixResult(result, m);
}

KK_BUILTIN(F_MatrixBuildPerspectiveFov) {
    BuiltinArgs<4> a(argc, args);
    const float fov = Arg_GetFloat(a, 0), aspect = Arg_GetFloat(a, 1);
    if (fov == 0.0f || aspect == 0.0f) {
        Error_Report("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero", true);
        return;
    }
    const float zn = Arg_GetFloat(a, 2), zf = Arg_GetFloat(a, 3);
    Matrix m;
    // The zero test above works on degrees; only the builder's argument is converted, and unlike
    // in matrix_build the sign is kept.
    Matrix_BuildPerspectiveFov(m, fov * kDegToRad, aspect, zn, zf);
    MatrixResult(result, m);
}

KK_BUILTIN(F_MatrixMultiply) {
    if (argc != 2) {
        VM_Error("Illegal argument count expected 2 got %d", argc);
        return;
    }
    Matrix in[2];
    for (int i = 0; i < 2; ++i) {
        if (args[i].Kind() != VALUE_ARRAY) {
            VM_Error("Illegal argument type expected array");
            return;
        }
        const ScriptArrayRow* row = MatrixRowOf(args[i], 16);
        // MatrixRowOf also accepts longer rows, so the second test is what holds the operands to
        // exactly 16 elements.
        if (row == nullptr || row->count != 16) {
            VM_Error("Illegal matrix expected array with 16 elements");
            return;
        }
        MatrixFromRow(*row, in[i]);
    }
    Matrix out;
    // Both operands are copies by now, and out is a separate matrix because Matrix_Multiply reads
    // its inputs while it writes. The first argument is the transform that acts first on a vertex.
    Matrix_Multiply(out, in[0], in[1]);
    MatrixResult(result, out);
}

KK_BUILTIN(F_MatrixTransformVertex) {
    BuiltinArgs<4> a(argc, args);
    // A shorter array is refused like a value that is no array: nothing
    // past its end is read.
    const ScriptArrayRow* row = MatrixRowOf(a[0], 16);
    // Rows longer than 16 pass here, unlike in matrix_multiply; the extra elements are ignored.
    if (row == nullptr) {
        Error_Report("Illegal argument type", true);
        return;
    }
    Matrix m;
    MatrixFromRow(*row, m);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), z = Arg_GetFloat(a, 3);
    float point[3];
    Matrix_TransformPoint(m, x, y, z, point);
    Result_SetRealArray(result, {point[0], point[1], point[2]});
}

// The last column must match the count its function reads, for instance 9 for the three vectors of
// the look-at matrix.
const GraphicsBuiltin kMatrixBuildBuiltins[] = {
    {"matrix_build_identity", F_MatrixBuildIdentity, 0},
    {"matrix_build", F_MatrixBuild, 9},
    {"matrix_build_lookat", F_MatrixBuildLookAt, 9},
    {"matrix_build_projection_ortho", F_MatrixBuildOrtho, 4},
    {"matrix_build_projection_perspective", F_MatrixBuildPerspective, 4},
    {"matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4},
    {"matrix_multiply", F_MatrixMultiply, 2},
    {"matrix_transform_vertex", F_MatrixTransformVertex, 4},
};

} // namespace

GraphicsBuiltinList Matrix_BuildBuiltins() {
    return kMatrixBuildBuiltins;
}
