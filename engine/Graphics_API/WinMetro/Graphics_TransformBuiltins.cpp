// Script built-ins of the drawing transform. Floats are read as floats and
// kinds as 32-bit integers; booleans are returned as the reals 1 and 0.
#include "engine/Graphics_API/WinMetro/Graphics_TransformBuiltins.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"

namespace {

// Connects script calls to the transform state, the two stacks and the frustum planes, which live
// elsewhere; nothing is stored here between calls. A callback turns its arguments into floats, a
// kind or a Matrix, calls the matching engine function and writes back a real or a one-row array
// where the script expects an answer. Matrix arguments are fully checked and copied into a local
// Matrix before the engine sees them, so a rejected one cannot leave a half-written transform. The
// tables at the end pair script names with callbacks and are split by the condition under which
// they are registered.
void SetMatrixResult(ScriptValue& result, const float* m, int count) {
    // The old content of the result slot is released first, because the element writes below build
    // a new array in it.
    ScriptValue_Free(&result);
    // Counting down makes the first write name the highest index, 15 for a matrix and 2 for a
    // vertex, so the full extent of the array is known from the start.
    for (int i = count - 1; i >= 0; --i)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&result, i), m[i]);
}

void SetBool(ScriptValue& result, bool b) {
    ScriptValue_SetReal(&result, b ? 1.0 : 0.0);
}

// A negative row count is refused along with a missing array body. Zero rows still pass here, so a
// caller that needs elements must check for a first row itself, as ReadMatrix does.
bool IsArray(const ScriptValue& v) {
    return v.Kind() == VALUE_ARRAY && v.arr && v.arr->rowCount >= 0;
}

// An array whose first row holds exactly 16 elements, each taken as a real
// (a number directly, any other kind converted as a value is) and narrowed
// to a float, as every reader of a matrix value takes it.
bool ReadMatrix(const ScriptValue& v, Matrix& out) {
    // The order of the tests matters: the row count and the row pointer are checked before rows[0]
    // is read. Rows after the first are not looked at.
    if (!IsArray(v) || v.arr->rowCount < 1 || !v.arr->rows || v.arr->rows[0].count != 16) return false;
    for (int i = 0; i < 16; ++i) {
        const ScriptValue& e = v.arr->rows[0].elements[i];
        out.m[i] = static_cast<float>(e.Kind() == VALUE_REAL ? e.real : ScriptValue_ToReal(&e));
    }
    return true;
}

// The cast folds both bounds into one comparison: -1 becomes 4294967295 and fails like 3 does.
// Only view (0), projection (1) and world (2) pass; the two derived products cannot be reached
// from scripts.
bool KindInRange(int32_t kind) {
    return static_cast<uint32_t>(kind) <= 2;
}

// Matrix_Get leaves its output unwritten for a kind outside its range, so the range check is also
// what guarantees that m is filled before it is copied to the script.
void F_MatrixGet(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    int32_t kind = Arg_GetInt32(a, 0);
    if (!KindInRange(kind)) {
        Error_Report("Illegal matrix type", true);
        return;
    }
    Matrix m;
    Matrix_Get(kind, m);
    SetMatrixResult(result, m.m, 16);
}

void F_MatrixSet(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    (void)result;
    // Only the kind goes through the argument reader. The matrix is taken from args[1] directly,
    // since it has to stay an array.
    const BuiltinArgs<1> a(argc, args);
    int32_t kind = Arg_GetInt32(a, 0);
    if (!KindInRange(kind)) {
        Error_Report("Illegal matrix type", true);
        return;
    }
    Matrix m;
    // The count is tested first, so args[1] is touched only when the script really passed two
    // arguments.
    if (argc != 2 || !ReadMatrix(args[1], m)) {
        Error_Report("Illegal matrix", true);
        return;
    }
    // Cull bounds are marked here only for the world matrix; a view or projection set by this
    // route leaves the mark alone.
    if (kind == MATRIX_WORLD) GR_MarkCullBoundsDirty();
    Matrix_Set(kind, m);
}

// The first `N` arguments as floats (a missing one reads as undefined),
// read first to last: inside one call's argument list the compiler would
// choose the order, and of two arguments holding no number the later could
// be the one reported.
template <int N> struct TransformFloats {
    float v[N];
    TransformFloats(int argc, const ScriptValue* args) {
        const BuiltinArgs<N> a(argc, args);
        for (int i = 0; i < N; ++i)
            v[i] = Arg_GetFloat(a, i);
    }
    float operator[](int i) const { return v[i]; }
};

// Arguments 0-2 are the eye, 3-5 the point looked at and 6-8 the up vector. Only the view changes;
// the projection in force stays.
void F_SetProjection(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<9> a(argc, args);
    GR_SetProjection(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
}
// The first nine arguments are those of F_SetProjection, followed by the field of view in degrees,
// the aspect ratio, and the near and far distances.
void F_SetProjectionExt(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<13> a(argc, args);
    GR_SetProjectionExt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]);
}
// Takes a rectangle as x, y, width and height, then a rotation in degrees about the centre of that
// rectangle.
void F_SetProjectionOrtho(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<5> a(argc, args);
    GR_SetProjectionOrtho(a[0], a[1], a[2], a[3], a[4]);
}
void F_SetProjectionPerspective(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<5> a(argc, args);
    GR_SetProjectionPerspective(a[0], a[1], a[2], a[3], a[4]);
}

void F_SetIdentity(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    Transform_SetIdentity();
}
void F_SetTranslation(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<3> a(argc, args);
    Transform_SetTranslation(a[0], a[1], a[2]);
}
void F_AddTranslation(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<3> a(argc, args);
    Transform_AddTranslation(a[0], a[1], a[2]);
}
void F_SetScaling(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<3> a(argc, args);
    Transform_SetScaling(a[0], a[1], a[2]);
}
void F_AddScaling(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<3> a(argc, args);
    Transform_AddScaling(a[0], a[1], a[2]);
}
void F_SetRotationX(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<1> a(argc, args);
    Transform_SetRotationX(a[0]);
}
void F_AddRotationX(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<1> a(argc, args);
    Transform_AddRotationX(a[0]);
}
void F_SetRotationY(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<1> a(argc, args);
    Transform_SetRotationY(a[0]);
}
void F_AddRotationY(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<1> a(argc, args);
    Transform_AddRotationY(a[0]);
}
void F_SetRotationZ(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<1> a(argc, args);
    Transform_SetRotationZ(a[0]);
}
void F_AddRotationZ(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<1> a(argc, args);
    Transform_AddRotationZ(a[0]);
}
// The first three arguments are the axis and the fourth is the angle in degrees. The axis need not
// have unit length, because the builder normalises it.
void F_SetRotationAxis(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<4> a(argc, args);
    Transform_SetRotationAxis(a[0], a[1], a[2], a[3]);
}
void F_AddRotationAxis(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<4> a(argc, args);
    Transform_AddRotationAxis(a[0], a[1], a[2], a[3]);
}
void F_TransformVertex(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<3> a(argc, args);
    // The point is transformed in place by the current world matrix alone, so the script gets
    // world coordinates, not screen ones, as an array of three reals.
    float p[3] = {a[0], a[1], a[2]};
    Transform_TransformVertex(&p[0], &p[1], &p[2]);
    SetMatrixResult(result, p, 3);
}

void F_StackClear(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    TransformStack_Clear();
}
void F_StackEmpty(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    SetBool(r, TransformStack_IsEmpty());
}
// Saves the current world matrix and returns 0, saving nothing, once all 51 slots are in use.
void F_StackPush(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    SetBool(r, TransformStack_Push());
}
// Restores the saved world matrix and removes it. F_StackTop restores without removing, and
// F_StackDiscard removes without restoring; all three return 0 on an empty stack.
void F_StackPop(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    SetBool(r, TransformStack_Pop());
}
void F_StackTop(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    SetBool(r, TransformStack_Top());
}
void F_StackDiscard(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    SetBool(r, TransformStack_Discard());
}

void F_MatrixStackClear(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    MatrixStack_Clear();
}

// Bad arguments still raise the level, so that a script's matching pop comes back to the level it
// started from. With level 3 in force, an invalid matrix leads to level 4, and the next pop
// returns to 3.
void F_MatrixStackPush(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Testing for a full stack first means the pushes below have room, which is why their return
    // values can be ignored.
    if (MatrixStack_IsFull()) {
        Error_Report("matrix_stack_push() - stack is full", true);
        return;
    }
    if (argc < 1) {
        // With no argument the current top is duplicated, which gives the script a copy to change
        // and later pop.
        MatrixStack_Push(nullptr);
        return;
    }
    if (!IsArray(args[0])) {
        // The level still goes up; the new slot keeps what it held.
        MatrixStack_PushKeep();
        Error_Report("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    Matrix m;
    if (!ReadMatrix(args[0], m)) {
        MatrixStack_PushKeep();
        Error_Report("matrix_stack_multiply() - matrix not valid", true);
        return;
    }
    MatrixStack_Push(&m);
}

void F_MatrixStackPop(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    MatrixStack_Pop();
}

void F_MatrixStackSet(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Unlike the push, a bad argument here leaves the stack exactly as it was: neither the level
    // nor the top changes.
    if (argc != 1 || !IsArray(args[0])) {
        Error_Report("matrix_stack_set() - expects matrix", false);
        return;
    }
    Matrix m;
    if (!ReadMatrix(args[0], m)) {
        Error_Report("matrix_stack_set() - Illegal matrix", true);
        return;
    }
    MatrixStack_Set(m);
}

void F_MatrixStackTop(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // The top is copied element by element into the script array, so later pushes or pops do not
    // alter what the script holds.
    SetMatrixResult(result, MatrixStack_Top().m, 16);
}
void F_MatrixStackIsEmpty(ScriptValue& r, CInstance*, CInstance*, int, ScriptValue*) {
    SetBool(r, MatrixStack_IsEmpty());
}

// The planes are a snapshot of view and projection at this moment. A script that moves the camera
// must call this again before testing more spheres.
void F_FrustumBuild(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    Frustum_Build();
    ScriptValue_SetReal(&result, 0.0);
}
// Arguments are the centre in world coordinates and then the radius. The answer is 0 only when the
// sphere lies wholly outside at least one plane.
void F_FrustumTestSphere(ScriptValue& r, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const TransformFloats<4> a(argc, args);
    SetBool(r, Frustum_TestSphere(a[0], a[1], a[2], a[3]));
}

} // namespace

// An entry holds the script name, the callback and the declared argument count. The array sizes
// are repeated in the header, so adding an entry means changing both places.
const TransformBuiltin kTransformBuiltinsAlways[2] = {
    {"matrix_get", F_MatrixGet, 1},
    {"matrix_set", F_MatrixSet, 2},
};

const TransformBuiltin kTransformBuiltinsFrustum[2] = {
    {"frustum_build", F_FrustumBuild, 0},
    {"frustum_test_sphere", F_FrustumTestSphere, 4},
};

// The declared counts agree with the size of the TransformFloats the callbacks read, for example
// 13 for the extended projection; change the two together. The set and add forms of one transform
// take the same arguments.
const TransformBuiltin kTransformBuiltinsLegacy[24] = {
    {"d3d_set_projection", F_SetProjection, 9},
    {"d3d_set_projection_ext", F_SetProjectionExt, 13},
    {"d3d_set_projection_ortho", F_SetProjectionOrtho, 5},
    {"d3d_set_projection_perspective", F_SetProjectionPerspective, 5},
    {"d3d_transform_set_identity", F_SetIdentity, 0},
    {"d3d_transform_set_translation", F_SetTranslation, 3},
    {"d3d_transform_set_scaling", F_SetScaling, 3},
    {"d3d_transform_set_rotation_x", F_SetRotationX, 1},
    {"d3d_transform_set_rotation_y", F_SetRotationY, 1},
    {"d3d_transform_set_rotation_z", F_SetRotationZ, 1},
    {"d3d_transform_set_rotation_axis", F_SetRotationAxis, 4},
    {"d3d_transform_add_translation", F_AddTranslation, 3},
    {"d3d_transform_add_scaling", F_AddScaling, 3},
    {"d3d_transform_add_rotation_x", F_AddRotationX, 1},
    {"d3d_transform_add_rotation_y", F_AddRotationY, 1},
    {"d3d_transform_add_rotation_z", F_AddRotationZ, 1},
    {"d3d_transform_add_rotation_axis", F_AddRotationAxis, 4},
    {"d3d_transform_vertex", F_TransformVertex, 3},
    {"d3d_transform_stack_clear", F_StackClear, 0},
    {"d3d_transform_stack_empty", F_StackEmpty, 0},
    {"d3d_transform_stack_push", F_StackPush, 0},
    {"d3d_transform_stack_pop", F_StackPop, 0},
    {"d3d_transform_stack_top", F_StackTop, 0},
    {"d3d_transform_stack_discard", F_StackDiscard, 0},
};

const TransformBuiltin kTransformBuiltinsVersion2[6] = {
    {"matrix_stack_push", F_MatrixStackPush, 0}, {"matrix_stack_pop", F_MatrixStackPop, 0},
    {"matrix_stack_set", F_MatrixStackSet, 1},   {"matrix_stack_clear", F_MatrixStackClear, 0},
    {"matrix_stack_top", F_MatrixStackTop, 0},   {"matrix_stack_is_empty", F_MatrixStackIsEmpty, 0},
};
