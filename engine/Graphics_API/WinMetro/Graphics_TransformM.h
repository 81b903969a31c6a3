// The drawing transform: view, projection and world matrices with the two
// products every vertex passes through, the projection setters, 3-D mode
// and the drawing depth, the world-transform setters and their stack, the
// script matrix stack and the frustum planes.
// What must stay true: the two products always match the three matrices
// they come from; every matrix change first flushes the vertex batch, so
// vertices already queued are drawn with the matrices they were made for.
#pragma once

#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"

enum MatrixKind {
    MATRIX_VIEW = 0,
    MATRIX_PROJECTION = 1,
    MATRIX_WORLD = 2,
    MATRIX_WORLD_VIEW = 3,
    MATRIX_WVP = 4
};

void Matrix_Get(int kind, Matrix& out);
void Matrix_Set(int kind, const Matrix& m);
void Matrix_SetViewProjWorld(const Matrix* world, const Matrix* view, const Matrix* projection);

void GR_SetProjection(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto, float xup,
                      float yup, float zup);
void GR_SetProjectionExt(float xfrom, float yfrom, float zfrom, float xto, float yto, float zto, float xup,
                         float yup, float zup, float angle, float aspect, float znear, float zfar);
void GR_SetProjectionOrtho(float x, float y, float w, float h, float angle);
// The view and projection GR_SetProjectionOrtho sets, built without setting
// them.
void GR_BuildOrthoView(float x, float y, float w, float h, float angle, Matrix& view, Matrix& projection);
void GR_SetProjectionPerspective(float x, float y, float w, float h, float angle);
// The projection record: orthographic flag and the near and far planes.
void GR_GetProjectionRecord(bool* orthographic, float* znear, float* zfar);
bool GR_GetSpriteNoCull();
// Restores the flag a surface target saved.
void GR_SetSpriteNoCull(bool on);

void GR_SetDrawDepth(float depth);
float GR_GetDrawDepth();

void Transform_SetIdentity();
void Transform_SetTranslation(float x, float y, float z);
void Transform_AddTranslation(float x, float y, float z);
void Transform_SetScaling(float x, float y, float z);
void Transform_AddScaling(float x, float y, float z);
void Transform_SetRotationX(float angle);
void Transform_AddRotationX(float angle);
void Transform_SetRotationY(float angle);
void Transform_AddRotationY(float angle);
void Transform_SetRotationZ(float angle);
void Transform_AddRotationZ(float angle);
void Transform_SetRotationAxis(float x, float y, float z, float angle);
void Transform_AddRotationAxis(float x, float y, float z, float angle);
void Transform_TransformVertex(float* x, float* y, float* z);

void TransformStack_Clear();
bool TransformStack_Push();
bool TransformStack_Pop();
bool TransformStack_Top();
bool TransformStack_Discard();
bool TransformStack_IsEmpty();

// The script matrix stack (51 slots, slot 0 the identity after a clear).
void MatrixStack_Clear();
bool MatrixStack_IsFull();
// Duplicates the top (m null) or pushes m x top; false when full.
bool MatrixStack_Push(const Matrix* m);
// Level + 1 with the new slot left as it was (a push whose argument was no
// matrix); false when full.
bool MatrixStack_PushKeep();
void MatrixStack_Pop();
void MatrixStack_Set(const Matrix& m);
const Matrix& MatrixStack_Top();
bool MatrixStack_IsEmpty();

void Frustum_ExtractPlanes(const Matrix& m);
// Planes from view x projection (the world matrix left out).
void Frustum_Build();
bool Frustum_TestSphere(float x, float y, float z, float radius);
