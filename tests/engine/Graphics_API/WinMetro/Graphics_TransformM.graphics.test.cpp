// The drawing transform: world setters composed in the right order, the
// world-transform and script matrix stacks at their limits, the drawing
// depth, the derived products, and queued vertices keeping the matrices
// they were made for.
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"

#include <cmath>

namespace {

using Transforms = BackEndFrame;

// Transforms in place, so the coordinates are copied into `out` first and the caller reads the
// result there.
void Vertex(float x, float y, float z, float out[3]) {
    out[0] = x, out[1] = y, out[2] = z;
    Transform_TransformVertex(&out[0], &out[1], &out[2]);
}

TEST_F(Transforms, WorldSettersComposeInOrder) {
    float p[3];
    Transform_SetIdentity();
    Transform_AddRotationZ(90);
    Vertex(1, 0, 0, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p[1], -1.0f, 1e-6f);
    // Setting replaces the matrix. Had this rotation been added to the 90 degrees already there,
    // (1, 0, 0) would end at (-1, 0, 0).
    Transform_SetRotationAxis(0, 0, 1, 90);
    Vertex(1, 0, 0, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p[1], -1.0f, 1e-6f);
    // The translation was there first, so it is applied first.
    Transform_SetTranslation(10, 0, 0);
    // The origin goes to (10, 0, 0) and then turns to (0, -10, 0). In the other order it would
    // stay at (10, 0, 0).
    Transform_AddRotationZ(90);
    Vertex(0, 0, 0, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-5f);
    EXPECT_NEAR(p[1], -10.0f, 1e-5f);
    Transform_SetScaling(2, 3, 4);
    // (1, 1, 1) is scaled to (2, 3, 4) and then moved to (3, 4, 5); moving first would give (4, 6,
    // 8). Small whole numbers are exact in floats, hence EXPECT_EQ.
    Transform_AddTranslation(1, 1, 1);
    Vertex(1, 1, 1, p);
    EXPECT_EQ(p[0], 3.0f);
    EXPECT_EQ(p[1], 4.0f);
    EXPECT_EQ(p[2], 5.0f);
    Transform_SetIdentity();
}

TEST_F(Transforms, DerivedProductsFollowEveryChange) {
    Matrix m;
    Matrix_SetIdentity(m);
    m.m[0] = 5.0f;
    Matrix_Set(MATRIX_WVP, m); // overwritten by the recomputation
    Matrix world, view, projection, wv, expect, got;
    Matrix_Get(MATRIX_WORLD, world);
    Matrix_Get(MATRIX_VIEW, view);
    Matrix_Get(MATRIX_PROJECTION, projection);
    // World times view comes first, then projection. The elements are compared exactly, and float
    // products may differ in their last bits when grouped otherwise.
    Matrix_Multiply(wv, world, view);
    Matrix_Multiply(expect, wv, projection);
    Matrix_Get(MATRIX_WVP, got);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(got.m[i], expect.m[i]) << i;
}

TEST_F(Transforms, QueuedVerticesKeepTheirMatrices) {
    // One and zero make the source replace the target, so pixels read back as the colours drawn.
    GPU_SetBlendModeExt(BM_ONE, BM_ZERO);
    Clear(0u);
    Rect16(0, 0, 2, 2, 0xFF0000FFu);
    Transform_SetTranslation(10, 5, 0);
    // The same corners as the first square. If queued vertices took the matrix in force when
    // drawn, both squares would land at the origin and pixel (11, 6) would stay empty.
    Rect16(0, 0, 2, 2, 0xFF00FF00u);
    Transform_SetIdentity();
    EXPECT_EQ(Pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(Pixel(11, 6), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 6), 0u);
}

TEST_F(Transforms, WorldTransformStackLimits) {
    TransformStack_Clear();
    EXPECT_TRUE(TransformStack_IsEmpty());
    Transform_SetTranslation(7, 0, 0);
    EXPECT_FALSE(TransformStack_Pop()) << "empty";
    // The refused pop leaves the world matrix as it was.
    EXPECT_EQ(GR_GetWorldMatrix()[12], 7.0f);
    // This stack takes 51 pushes and refuses the 52nd, one more than the script matrix stack
    // takes.
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(TransformStack_Push()) << i;
    EXPECT_FALSE(TransformStack_Push());
    // The world is changed first, so the 7 found afterwards must have come from the stack.
    Transform_SetIdentity();
    EXPECT_TRUE(TransformStack_Top());
    EXPECT_EQ(GR_GetWorldMatrix()[12], 7.0f);
    EXPECT_TRUE(TransformStack_Discard());
    TransformStack_Clear();
    EXPECT_FALSE(TransformStack_Top());
    Transform_SetIdentity();
}

TEST_F(Transforms, ScriptMatrixStack) {
    MatrixStack_Clear();
    EXPECT_TRUE(MatrixStack_IsEmpty());
    Matrix t;
    Matrix_SetIdentity(t);
    t.m[12] = 3.0f;
    ASSERT_TRUE(MatrixStack_Push(&t));
    EXPECT_FALSE(MatrixStack_IsEmpty());
    Matrix s;
    Matrix_SetIdentity(s);
    s.m[0] = 2.0f;
    ASSERT_TRUE(MatrixStack_Push(&s)); // s x previous top: scale first, then move
    EXPECT_EQ(MatrixStack_Top().m[0], 2.0f);
    // The move keeps its 3; with the product the other way round it would be scaled to 6.
    EXPECT_EQ(MatrixStack_Top().m[12], 3.0f);
    // Two matrices are on the stack, so 48 more fill its 50 places.
    for (int i = 2; i < 50; ++i)
        ASSERT_TRUE(MatrixStack_Push(nullptr)) << i;
    EXPECT_FALSE(MatrixStack_Push(nullptr)) << "51st push";
    MatrixStack_Clear();
    MatrixStack_Pop();
    EXPECT_TRUE(MatrixStack_IsEmpty());
    EXPECT_EQ(MatrixStack_Top().m[0], 1.0f);
    EXPECT_EQ(MatrixStack_Top().m[12], 0.0f);
}

TEST_F(Transforms, DrawDepthOnlyIn3DModeOrVersion2) {
    Graphics_SetVersion2Runtime(false);
    // Outside 3D mode and with the version 2 flag off, the depth still reads 0 after this call.
    GR_SetDrawDepth(300);
    EXPECT_EQ(GR_GetDrawDepth(), 0.0f);
    EXPECT_TRUE(GR_Set3DMode(true));
    // Depths are held within -16000 to 16000.
    GR_SetDrawDepth(20000);
    EXPECT_EQ(GR_GetDrawDepth(), 16000.0f);
    GR_SetDrawDepth(-20000);
    EXPECT_EQ(GR_GetDrawDepth(), -16000.0f);
    EXPECT_TRUE(GR_Set3DMode(false));
    Graphics_SetVersion2Runtime(true);
    GR_SetDrawDepth(-5);
    EXPECT_EQ(GR_GetDrawDepth(), -5.0f);
    // The flag is global, so it is switched off again for later tests.
    Graphics_SetVersion2Runtime(false);
}

TEST_F(Transforms, FrustumUsesThePlanesOfTheLastBuild) {
    GR_SetProjectionOrtho(0, 0, 100, 100, 0);
    Frustum_Build();
    EXPECT_TRUE(Frustum_TestSphere(50, 50, 0, 1));
    // The view spans x from 0 to 100, so a sphere of radius 1 at 500 is outside. The second
    // projection spans 400 to 600 and contains it, but that counts only after the next build.
    EXPECT_FALSE(Frustum_TestSphere(500, 50, 0, 1));
    GR_SetProjectionOrtho(400, 0, 200, 100, 0); // not built: the old planes stand
    EXPECT_FALSE(Frustum_TestSphere(500, 50, 0, 1));
    Frustum_Build();
    EXPECT_TRUE(Frustum_TestSphere(500, 50, 0, 1));
}

} // namespace
