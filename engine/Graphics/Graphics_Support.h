// Cameras: what part of the room a view shows and how. A camera holds a view
// and a projection matrix with their product and the three inverses, and
// beside them a plain 2-D view rectangle (x, y, width, height, angle), a
// follow target with a border and a speed limit, and three optional scripts.
// Cameras live in one process-wide table, the camera manager, and a
// camera's id is its slot there.
//
// What must stay true: the product and the inverses always belong to the
// current view and projection (only SetViewMat and SetProjMat change them);
// changing the rectangle through the built-ins only marks the camera for a
// rebuild, done before the matrices are next used; a singular matrix leaves
// its inverse equal to itself. Applying a 2-D camera flips y, so room y = 0
// is the top of the view. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"

class CInstance;
class IBuffer;
class CRoomData;
struct RoomView;

class CCamera {
public:
    CCamera();

    void Apply();
    // False when the camera's update script destroyed the camera: the
    // caller must not touch it again.
    bool FollowTarget();
    void Rebuild();
    void Build2DView(float cx, float cy);
    void Build3DView(float cx, float cy);
    void SetViewMat(const Matrix& m);
    void SetProjMat(const Matrix& m);
    void CopyFrom(const CCamera& other);
    // Takes projection, view, view-projection and the three inverses as a
    // save holds them, without recomputing anything.
    void LoadMatrices(const Matrix mats[6]);
    // False when the script destroyed the camera it ran for.
    bool RunBeginScript() { return RunScript(beginScript); }
    bool RunEndScript() { return RunScript(endScript); }

    const Matrix& GetProjMat() const { return projection; }
    const Matrix& GetViewMat() const { return view; }
    const Matrix& GetViewProjMat() const { return viewProjection; }
    const Matrix& GetInverseViewProjMat() const { return inverseViewProjection; }
    const Matrix& GetInverseViewMat() const { return inverseView; }
    const Matrix& GetInverseProjMat() const { return inverseProjection; }
    int32_t GetID() const { return id; }
    bool Is2D() const { return is2D; }
    bool NeedsUpdate() const { return needsUpdate; }

    // The plain record, read and written by the manager, the built-ins and
    // the room code (which rebuilds the matrices itself after a write).
    float viewX = 0.0f, viewY = 0.0f, viewWidth = 0.0f, viewHeight = 0.0f;
    float speedX = 0.0f, speedY = 0.0f;
    float borderX = 0.0f, borderY = 0.0f;
    float angle = 0.0f;
    int32_t target = -1; // -1 none, 100000 and above an instance id, else an object index
    int32_t id = -1;
    int32_t beginScript = -1, endScript = -1, updateScript = -1;
    bool is2D = true;
    bool needsUpdate = false;
    bool roomMade = false;
    bool kept = false;

private:
    friend class CameraManager;
    bool RunScript(int32_t script);
    void UpdateDerived();
    // Builds around the centre, 2-D or 3-D as the projection says.
    void BuildAround(float cx, float cy);
    CInstance* FindTarget() const;

    Matrix projection, view, viewProjection;
    Matrix inverseProjection, inverseView, inverseViewProjection;
};

// The view rectangle the last applied camera produced (the back end's cull
// bounds are set from the same values).
struct AppliedView {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f, angle = 0.0f;
};
const AppliedView& Camera_AppliedView();

class CameraManager {
public:
    static CCamera* CreateCamera();
    static CCamera* GetCamera(int32_t id);
    static int32_t FindSlot(int32_t id);
    static void DestroyCamera(int32_t id);
    static void AddCameraAt(CCamera* camera, int32_t slot);
    static CCamera* SetActiveCamera(int32_t id);
    static CCamera* GetActiveCamera();
    static CCamera* CloneCamera(int32_t id);
    static CCamera* CreateFromRoomView(const RoomView& view);
    static void FinishRoomCameras();
    static void RefreshViewCameras();
    static void PrepareForRoom();
    static void ReleaseRoomCameras();
    static void Clear();
    static void WriteToBuffer(IBuffer* buffer);
    static bool ReadFromBuffer(IBuffer* buffer);
    static int32_t Capacity();
    static CCamera* ViewCameraCache(int32_t entry);
    static CInstance* ScriptInstance();
};

int32_t Camera_GetDefault();
void Camera_SetDefault(int32_t id);
// Makes a camera with the construction values and keeps it as the default.
void Camera_CreateDefault();

// Registers the camera and view built-ins and plugs the cameras into room
// loading, room start and room end.
void Camera_InitBuiltins();
