// Matrix and transform stacks. The world setters compose with the builders
// of the matrix arithmetic; "add" applies the new transform after the one
// already there (world x T).
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Keeps the drawing matrices, both stacks and the frustum planes in one shared object, g_t, and
// pushes matrix changes on to the shader. The projection and world setters build a matrix and end
// in Matrix_Set, which flushes queued vertices, stores the matrix and lets Derive refresh the
// products. The world stack saves and restores the live world matrix, whereas the script matrix
// stack is separate storage that does not touch drawing by itself. Frustum planes are not
// refreshed by matrix changes; Frustum_Build must run before they reflect a new camera.
Matrix IdentityMatrix() {
    Matrix m;
    Matrix_SetIdentity(m);
    return m;
}

// The single instance of this state. The array m is indexed by MatrixKind: slots 0-2 are set by
// callers, 3 and 4 are computed from them. All five start as the identity, so the products match
// their sources from the beginning.
struct Transforms {
    Matrix m[5] = {IdentityMatrix(), IdentityMatrix(), IdentityMatrix(), IdentityMatrix(), IdentityMatrix()};
    bool orthographic = true;
    float znear = 1.0f, zfar = 32000.0f;
    // Turned on by the orthographic setter and off by the two perspective ones.
    bool spriteNoCull = false;
    float depth = 0.0f;
    Matrix worldStack[51];
    // Index of the last saved world matrix; -1 means empty. Slots 0 to worldTop hold saved
    // matrices.
    int worldTop = -1;
    // Only slot 0 starts as the identity; the others start as zeros. MatrixStack_PushKeep can
    // therefore expose an all-zero matrix, or one left by an earlier push.
    Matrix matrixStack[51] = {IdentityMatrix()};
    // Index of the current top, from 0 to 50. The bottom slot always exists, so reading the top
    // needs no empty check.
    int level = 0;
    // Rows of a, b, c, d. Until the planes are extracted they are zero, and any sphere of
    // non-negative radius passes the test.
    float frustum[6][4] = {};
};
Transforms g_t;

// Recomputes world x view, then that product x projection, and tells the shader and state manager.
// The flag may be false only when neither world nor view changed, because the stored world-view
// product is then still right.
void Derive(bool worldView) {
    // This product must come first, since the next line reads it.
    if (worldView) Matrix_Multiply(g_t.m[3], g_t.m[2], g_t.m[0]);
    Matrix_Multiply(g_t.m[4], g_t.m[3], g_t.m[1]);
    Shader_SendMatrices();
    StateManagerM::MarkDirty(StateManagerM::DIRTY_MATRICES);
}

float TransformSin(float a) {
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
float TransformCos(float a) {
    return static_cast<float>(std::cos(static_cast<double>(a)));
}

void SetWorld(const Matrix& t) {
    Matrix_Set(MATRIX_WORLD, t);
    GR_MarkCullBoundsDirty();
}

// The new transform acts on points the old one has already moved. With a world that translates x
// by 10, adding a scale of 2 takes x = 1 to 11 and then to 22; setting them the other way round
// would give 12.
void AddWorld(const Matrix& t) {
    Matrix world = g_t.m[MATRIX_WORLD], product;
    Matrix_Multiply(product, world, t);
    SetWorld(product);
}

Matrix Translation(float x, float y, float z) {
    Matrix m = IdentityMatrix();
    m.m[12] = x, m.m[13] = y, m.m[14] = z;
    return m;
}
Matrix Scaling(float x, float y, float z) {
    Matrix m = IdentityMatrix();
    m.m[0] = x, m.m[5] = y, m.m[10] = z;
    return m;
}
Matrix RotationX(float a) {
    Matrix m;
    Matrix_BuildRotationX(m, a);
    return m;
}
Matrix RotationY(float a) {
    Matrix m;
    Matrix_BuildRotationY(m, a);
    return m;
}
Matrix RotationZ(float a) {
    Matrix m;
    Matrix_BuildRotationZ(m, a);
    return m;
}
// Works on a local copy of the axis, because the builder normalises it in place. The angle is
// negated here, which the X, Y and Z helpers do not do.
Matrix RotationAxis(float x, float y, float z, float a) {
    Matrix m;
    float axis[3] = {x, y, z};
    Matrix_BuildRotationAxis(m, axis, -a);
    return m;
}

void LookAt(Matrix& view, float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy,
            float uz) {
    const float eye[3] = {ex, ey, ez}, target[3] = {tx, ty, tz}, up[3] = {ux, uy, uz};
    Matrix_BuildLookAt(view, eye, target, up);
}

} // namespace

// A kind outside 0-4 leaves the output untouched, so the caller must pass a valid kind or fill the
// matrix beforehand.
void Matrix_Get(int kind, Matrix& out) {
    if (kind >= 0 && kind < 5) out = g_t.m[kind];
}

// Does nothing without a device. A value stored in slot 3 or 4 does not last, as Derive computes
// both again at once.
void Matrix_Set(int kind, const Matrix& m) {
    if (!GR_D3D_Device() || kind < 0 || kind >= 5) return;
    // The flush has to precede the store; afterwards the queued vertices would be drawn with the
    // new matrix.
    VertexBuilder_Flush();
    g_t.m[kind] = m;
    Derive(true);
}

// Changes up to three matrices with one flush and one update of the products. A null pointer keeps
// the matrix already in force.
void Matrix_SetViewProjWorld(const Matrix* world, const Matrix* view, const Matrix* projection) {
    if (!GR_D3D_Device()) return;
    VertexBuilder_Flush();
    if (world) g_t.m[MATRIX_WORLD] = *world;
    if (view) g_t.m[MATRIX_VIEW] = *view;
    if (projection) g_t.m[MATRIX_PROJECTION] = *projection;
    Derive(world || view);
}

void GR_SetWorldIdentity() {
    Matrix_Set(MATRIX_WORLD, IdentityMatrix());
}
// The pointer refers to the live matrix, so its contents change with the next setter. A caller
// that wants to restore the matrix later must copy it.
const float* GR_GetWorldMatrix() {
    return g_t.m[MATRIX_WORLD].m;
}
const float* GR_GetViewMatrix() {
    return g_t.m[MATRIX_VIEW].m;
}
const float* GR_GetProjectionMatrix() {
    return g_t.m[MATRIX_PROJECTION].m;
}
void GR_SetViewProjection(const float view[16], const float projection[16]) {
    Matrix v, p;
    // Both inputs are copied before anything is stored, so pointers obtained from the getters
    // above may be passed in.
    std::memcpy(v.m, view, sizeof v.m);
    std::memcpy(p.m, projection, sizeof p.m);
    Matrix_SetViewProjWorld(nullptr, &v, &p);
}

void GR_SetProjection(float xf, float yf, float zf, float xt, float yt, float zt, float xu, float yu,
                      float zu) {
    Matrix view;
    LookAt(view, xf, yf, zf, xt, yt, zt, xu, yu, zu);
    Matrix_Set(MATRIX_VIEW, view);
    GR_MarkCullBoundsDirty();
}

void GR_SetProjectionExt(float xf, float yf, float zf, float xt, float yt, float zt, float xu, float yu,
                         float zu, float angle, float aspect, float znear, float zfar) {
    GR_SetProjection(xf, yf, zf, xt, yt, zt, xu, yu, zu);
    g_t.orthographic = false, g_t.znear = znear, g_t.zfar = zfar;
    Matrix projection;
    // The builder is given the field of view in radians, so the angle is converted here.
    Matrix_BuildPerspectiveFov(projection, angle * kDegToRad, aspect, znear, zfar);
    Matrix_Set(MATRIX_PROJECTION, projection);
    GR_MarkCullBoundsDirty();
    g_t.spriteNoCull = false;
}

// The eye sits at z = -16000 looking along +z with planes at 1 and 32000, so world z from -15999
// to 16000 is visible. For a 640 x 480 rectangle at the origin the centre is (320, 240); an angle
// of 90 gives an up vector of about (-1, 0, 0).
void GR_BuildOrthoView(float x, float y, float w, float h, float angle, Matrix& view, Matrix& projection) {
    float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // Multiplying by pi and then dividing by 180 rounds differently from one multiplication by
    // kDegToRad, so replacing it could change the last bits of the view.
    float a = angle * (-3.1415927f) / 180.0f;
    LookAt(view, cx, cy, -16000.0f, cx, cy, 0.0f, TransformSin(a), TransformCos(a), 0.0f);
    // The negated height flips y, so that larger y lies lower on the screen.
    Matrix_BuildOrtho(projection, w, -h, 1.0f, 32000.0f);
}

void GR_SetProjectionOrtho(float x, float y, float w, float h, float angle) {
    Matrix view, projection;
    GR_BuildOrthoView(x, y, w, h, angle, view, projection);
    Matrix_Set(MATRIX_VIEW, view);
    GR_MarkCullBoundsDirty();
    g_t.orthographic = true, g_t.znear = 1.0f, g_t.zfar = 32000.0f;
    Matrix_Set(MATRIX_PROJECTION, projection);
    GR_MarkCullBoundsDirty();
    g_t.spriteNoCull = true;
}

void GR_SetProjectionPerspective(float x, float y, float w, float h, float angle) {
    float cx = x + w * 0.5f, cy = y + h * 0.5f;
    float a = angle * -kDegToRad;
    Matrix view, projection;
    // The eye stands w in front of the z = 0 plane. With a near window 1 wide and h / w high at
    // distance 1, that plane shows exactly w by h units: for 640 x 480 the window is 1 x 0.75, and
    // 640 times farther away it covers 640 x 480.
    LookAt(view, cx, cy, -w, cx, cy, 0.0f, TransformSin(a), TransformCos(a), 0.0f);
    Matrix_Set(MATRIX_VIEW, view);
    GR_MarkCullBoundsDirty();
    g_t.orthographic = false, g_t.znear = 1.0f, g_t.zfar = 32000.0f;
    Matrix_BuildPerspective(projection, w / w, h / w, 1.0f, 32000.0f);
    Matrix_Set(MATRIX_PROJECTION, projection);
    GR_MarkCullBoundsDirty();
    g_t.spriteNoCull = false;
}

// All three pointers are written without a check, so none may be null.
void GR_GetProjectionRecord(bool* orthographic, float* znear, float* zfar) {
    *orthographic = g_t.orthographic, *znear = g_t.znear, *zfar = g_t.zfar;
}
bool GR_GetSpriteNoCull() {
    return g_t.spriteNoCull;
}
void GR_SetSpriteNoCull(bool on) {
    g_t.spriteNoCull = on;
}

// Depth counts only in the version-2 runtime or in 3-D mode, where 20000 is limited to 16000;
// otherwise it is forced to 0 whatever was asked for.
void GR_SetDrawDepth(float depth) {
    if (Graphics_Version2Runtime() || GR_Get3DMode())
        g_t.depth = std::clamp(depth, -16000.0f, 16000.0f);
    else
        g_t.depth = 0.0f;
}
float GR_GetDrawDepth() {
    return g_t.depth;
}

void Transform_SetIdentity() {
    SetWorld(IdentityMatrix());
}
void Transform_SetTranslation(float x, float y, float z) {
    SetWorld(Translation(x, y, z));
}
void Transform_AddTranslation(float x, float y, float z) {
    AddWorld(Translation(x, y, z));
}
void Transform_SetScaling(float x, float y, float z) {
    SetWorld(Scaling(x, y, z));
}
void Transform_AddScaling(float x, float y, float z) {
    AddWorld(Scaling(x, y, z));
}
void Transform_SetRotationX(float a) {
    SetWorld(RotationX(a));
}
void Transform_AddRotationX(float a) {
    AddWorld(RotationX(a));
}
void Transform_SetRotationY(float a) {
    SetWorld(RotationY(a));
}
void Transform_AddRotationY(float a) {
    AddWorld(RotationY(a));
}
void Transform_SetRotationZ(float a) {
    SetWorld(RotationZ(a));
}
void Transform_AddRotationZ(float a) {
    AddWorld(RotationZ(a));
}
void Transform_SetRotationAxis(float x, float y, float z, float a) {
    SetWorld(RotationAxis(x, y, z, a));
}
void Transform_AddRotationAxis(float x, float y, float z, float a) {
    AddWorld(RotationAxis(x, y, z, a));
}

// The pointers are both input and output. The coordinates are passed on by value and written back
// only after the whole result is known.
void Transform_TransformVertex(float* x, float* y, float* z) {
    float out[3];
    Matrix_TransformPoint(g_t.m[MATRIX_WORLD], *x, *y, *z, out);
    *x = out[0], *y = out[1], *z = out[2];
}

void TransformStack_Clear() {
    g_t.worldTop = -1;
}
bool TransformStack_Push() {
    // An index of 50 means all 51 slots are taken.
    if (g_t.worldTop >= 50) return false;
    g_t.worldStack[++g_t.worldTop] = g_t.m[MATRIX_WORLD];
    return true;
}
bool TransformStack_Pop() {
    // Top restores the matrix and also reports an empty stack, so the index is lowered only when
    // there was something to restore.
    if (!TransformStack_Top()) return false;
    --g_t.worldTop;
    return true;
}
bool TransformStack_Top() {
    if (g_t.worldTop < 0) return false;
    SetWorld(g_t.worldStack[g_t.worldTop]);
    return true;
}
bool TransformStack_Discard() {
    if (g_t.worldTop < 0) return false;
    --g_t.worldTop;
    return true;
}
bool TransformStack_IsEmpty() {
    return g_t.worldTop < 0;
}

void MatrixStack_Clear() {
    g_t.level = 0;
    g_t.matrixStack[0] = IdentityMatrix();
}
bool MatrixStack_IsFull() {
    return g_t.level >= 50;
}
// The new matrix is applied before the inherited one, so a pushed matrix works in the space of the
// level below it, like a child part attached to its parent.
bool MatrixStack_Push(const Matrix* m) {
    if (MatrixStack_IsFull()) return false;
    ++g_t.level;
    const Matrix& below = g_t.matrixStack[g_t.level - 1];
    if (m)
        Matrix_Multiply(g_t.matrixStack[g_t.level], *m, below);
    else
        g_t.matrixStack[g_t.level] = below;
    return true;
}
bool MatrixStack_PushKeep() {
    if (MatrixStack_IsFull()) return false;
    ++g_t.level;
    return true;
}
void MatrixStack_Pop() {
    // Popping at level 0 would give -1; the clear brings it back to 0 and resets the bottom slot
    // to the identity, discarding any matrix set there.
    if (--g_t.level < 0) MatrixStack_Clear();
}
void MatrixStack_Set(const Matrix& m) {
    g_t.matrixStack[g_t.level] = m;
}
// The reference points into the stack, so a later set, or a push that reuses the slot, changes
// what it shows.
const Matrix& MatrixStack_Top() {
    return g_t.matrixStack[g_t.level];
}
bool MatrixStack_IsEmpty() {
    return g_t.level == 0;
}

// With row vectors, clip x, y, z and w are the products of the point with columns 0 to 3. The
// visible conditions -w <= x <= w, -w <= y <= w and 0 <= z <= w then give the planes in the order
// left, right, top, bottom, near, far, with the inside positive.
void Frustum_ExtractPlanes(const Matrix& m) {
    auto col = [&](int j, int r) { return m.m[r * 4 + j]; };
    for (int r = 0; r < 4; ++r) {
        float c0 = col(0, r), c1 = col(1, r), c2 = col(2, r), c3 = col(3, r);
        g_t.frustum[0][r] = c3 + c0;
        g_t.frustum[1][r] = c3 - c0;
        g_t.frustum[2][r] = c3 - c1;
        g_t.frustum[3][r] = c3 + c1;
        // Near depth maps to 0 rather than -w, so this plane is column 2 alone.
        g_t.frustum[4][r] = c2;
        g_t.frustum[5][r] = c3 - c2;
    }
    // Scaling by the length of the normal, the fourth term included, turns the plane equation into
    // a true distance that can be compared with a radius.
    for (auto& p : g_t.frustum) {
        float len =
            static_cast<float>(std::sqrt(static_cast<double>(p[0] * p[0] + p[1] * p[1] + p[2] * p[2])));
        for (float& v : p)
            v /= len;
    }
}

void Frustum_Build() {
    Matrix vp;
    Matrix_Multiply(vp, g_t.m[MATRIX_VIEW], g_t.m[MATRIX_PROJECTION]);
    Frustum_ExtractPlanes(vp);
}

// A sphere fails once its centre is more than the radius behind one plane. For the plane (1, 0, 0,
// 5) and a centre at x = -8, radius 2 gives -1 and fails, while radius 3 gives 0 and passes. A
// sphere just outside a corner may still pass, so true means possibly visible.
bool Frustum_TestSphere(float x, float y, float z, float radius) {
    for (const auto& p : g_t.frustum)
        if (p[0] * x + p[1] * y + p[2] * z + p[3] + radius < 0.0f) return false;
    return true;
}
