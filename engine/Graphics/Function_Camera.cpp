// The camera_* and view_* built-ins, and the cameras' part in room loading,
// room start and room end. Camera ids, scripts and targets are read as
// 32-bit integers, coordinates and angles as floats; every camera built-in
// but camera_set_default answers -1 unless it has something better.
#include <cstdio>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Variable/Variable_Table.h"

namespace {

// Reports a wrong count with the built-in's message; true when it is right.
bool CountIs(int argc, int wanted, const char* name) {
    // The match is exact, so surplus arguments are refused as well as missing ones.
    // F_CameraCreateView does its own check because it takes a varying number.
    if (argc == wanted) return true;
    char text[128];
    // snprintf never writes past the buffer and always ends the text with a zero, so an overlong
    // name would be cut short.
    std::snprintf(text, sizeof text, "%s() - wrong number of arguments", name);
    Error_Show(text, false);
    return false;
}

// The camera of argument 0 after the count check, or null.
CCamera* CameraArg(ScriptValue& result, int argc, ScriptValue* args, int wanted, const char* name) {
    // The -1 is stored before any check, so every early return in the callers already has its
    // answer. Getters overwrite it on success, while setters leave it, so a setter answers -1 even
    // when it worked.
    ScriptValue_SetReal(&result, -1);
    if (!CountIs(argc, wanted, name)) return nullptr;
    // An id that finds no camera gives null without a report here, unlike a wrong count. Callers
    // must test the pointer before use.
    return CameraManager::GetCamera(Arg_GetInt32(args, 0));
}

void SetMatrixResult(ScriptValue& result, const Matrix& m) {
    // The entries are widened from float to double one by one and keep the order of m, which is
    // the order MatrixArg reads them back in.
    double values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = m.m[i];
    Result_SetRealArray(result, values, 16);
}

// A one-row array of exactly 16 entries, read as floats; otherwise the
// built-in's report and false.
bool MatrixArg(const ScriptValue& v, const char* name, Matrix& out) {
    char text[160];
    // The tests run left to right, so arr is not looked at until the value is known to be an
    // array, and rows[0] below is reached only when there is at least one row.
    if (v.Kind() != VALUE_ARRAY || v.arr == nullptr || v.arr->rowCount < 1 || v.arr->rows == nullptr) {
        std::snprintf(text, sizeof text, "%s() - array invalid (has it been created properly?)", name);
        Error_Report(text, false);
        return false;
    }
    // Only the first row is considered. A nested array of four rows with four entries each fails
    // here, because its first row has 4 entries and not 16.
    if (v.arr->rows[0].count != 16) {
        std::snprintf(text, sizeof text, "%s() - must be 16 entries in array", name);
        Error_Report(text, false);
        return false;
    }
    // The matrix is written only once both checks have passed, so a refused array leaves out
    // untouched.
    for (int i = 0; i < 16; ++i)
        out.m[i] = Arg_GetFloat(v.arr->rows[0].elements, i);
    return true;
}

KK_BUILTIN(F_CameraCreate) {
    ScriptValue_SetReal(&result, -1);
    if (argc != 0) {
        Error_Show("camera_create() - doesn't take any arguments", false);
        return;
    }
    // The new id replaces the -1 stored at the start.
    ScriptValue_SetReal(&result, CameraManager::CreateCamera()->GetID());
}

KK_BUILTIN(F_CameraCreateView) {
    ScriptValue_SetReal(&result, -1);
    // Four is a minimum, not an exact count. Arguments past the tenth are not read.
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    // Optional values past the fourth: angle, target, speeds, borders.
    float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1);
    float w = Arg_GetFloat(args, 2), h = Arg_GetFloat(args, 3);
    // Each default depends on argc alone, so a later value can be given only together with those
    // before it. A call with six arguments sets angle and target, and leaves both speeds at -1 and
    // both borders at 0.
    float angle = argc > 4 ? Arg_GetFloat(args, 4) : 0.0f;
    int32_t target = argc > 5 ? Arg_GetInt32(args, 5) : -1;
    float speedX = argc > 6 ? Arg_GetFloat(args, 6) : -1.0f;
    float speedY = argc > 7 ? Arg_GetFloat(args, 7) : -1.0f;
    float borderX = argc > 8 ? Arg_GetFloat(args, 8) : 0.0f;
    float borderY = argc > 9 ? Arg_GetFloat(args, 9) : 0.0f;
    // All arguments are converted before this point, so a conversion problem is met before any
    // camera exists.
    CCamera* c = CameraManager::CreateCamera();
    c->viewX = x, c->viewY = y, c->viewWidth = w, c->viewHeight = h, c->angle = angle;
    c->target = target;
    c->speedX = speedX, c->speedY = speedY, c->borderX = borderX, c->borderY = borderY;
    // The matrices are built at once from the fields just set, instead of marking the camera for a
    // later rebuild as the setters do.
    c->Rebuild();
    ScriptValue_SetReal(&result, c->GetID());
}

KK_BUILTIN(F_CameraDestroy) {
    ScriptValue_SetReal(&result, -1);
    if (!CountIs(argc, 1, "camera_destroy")) return;
    // The result stays -1 whether or not a camera had this id.
    CameraManager::DestroyCamera(Arg_GetInt32(args, 0));
}

KK_BUILTIN(F_CameraApply) {
    if (CCamera* c = CameraArg(result, argc, args, 1, "camera_apply")) c->Apply();
}

KK_BUILTIN(F_CameraGetActive) {
    // Takes no arguments and, unlike camera_create, does not complain if some are given. Having no
    // active camera answers -1.
    CCamera* c = CameraManager::GetActiveCamera();
    ScriptValue_SetReal(&result, c != nullptr ? c->GetID() : -1);
}

KK_BUILTIN(F_CameraGetDefault) {
    // The default is remembered as an id and not as a pointer, so it is looked up anew each time.
    // If that camera is gone, the answer is -1.
    CCamera* c = CameraManager::GetCamera(Camera_GetDefault());
    ScriptValue_SetReal(&result, c != nullptr ? c->GetID() : -1);
}

KK_BUILTIN(F_CameraSetDefault) {
    BuiltinArgs<1> a(argc, args);
    CCamera* c = CameraManager::GetCamera(Arg_GetInt32(a, 0));
    // An id that finds no camera leaves the previous default in place.
    if (c != nullptr) Camera_SetDefault(c->GetID());
}

// Shared by both matrix setters, which differ only in the name used in messages and in viewMatrix,
// the choice of matrix to replace.
void SetMatrix(ScriptValue& result, int argc, ScriptValue* args, const char* name, bool viewMatrix) {
    CCamera* c = CameraArg(result, argc, args, 2, name);
    if (c == nullptr) return;
    Matrix m;
    // The array is checked before the camera is touched, so a bad one changes nothing and triggers
    // no rebuild.
    if (!MatrixArg(args[1], name, m)) return;
    // A pending rebuild has to happen first. After camera_set_view_pos the camera is still marked,
    // and without this step the next camera_get_view_mat would rebuild from the position and
    // overwrite the matrix given here.
    if (c->NeedsUpdate()) c->Rebuild();
    if (viewMatrix) {
        c->SetViewMat(m);
    } else {
        c->SetProjMat(m);
    }
}
KK_BUILTIN(F_CameraSetViewMat) {
    SetMatrix(result, argc, args, "camera_set_view_mat", true);
}
KK_BUILTIN(F_CameraSetProjMat) {
    SetMatrix(result, argc, args, "camera_set_proj_mat", false);
}

// The field argument is a bare member name pasted after the arrow, so it must be an integer member
// of CCamera. No rebuild is marked, since script ids and the target are not position, size or
// angle.
#define KK_CAMERA_SET_INT(Fn, name, field)                                                                    \
    KK_BUILTIN(Fn) {                                                                                         \
        if (CCamera* c = CameraArg(result, argc, args, 2, name)) c->field = Arg_GetInt32(args, 1);          \
    }
KK_CAMERA_SET_INT(F_CameraSetUpdateScript, "camera_set_update_script", updateScript)
KK_CAMERA_SET_INT(F_CameraSetBeginScript, "camera_set_begin_script", beginScript)
KK_CAMERA_SET_INT(F_CameraSetEndScript, "camera_set_end_script", endScript)
KK_CAMERA_SET_INT(F_CameraSetViewTarget, "camera_set_view_target", target)

// Position, size and angle change the matrices, so they mark a rebuild;
// speed and border only steer the follow rule.
#define KK_CAMERA_SET_PAIR(Fn, name, a, b, rebuild)                                                          \
    KK_BUILTIN(Fn) {                                                                                         \
        CCamera* c = CameraArg(result, argc, args, 3, name);                                                 \
        if (c == nullptr) return;                                                                            \
        c->a = Arg_GetFloat(args, 1);                                                                        \
        c->b = Arg_GetFloat(args, 2);                                                                        \
        if (rebuild) c->needsUpdate = true;                                                                  \
    }
KK_CAMERA_SET_PAIR(F_CameraSetViewPos, "camera_set_view_pos", viewX, viewY, true)
KK_CAMERA_SET_PAIR(F_CameraSetViewSize, "camera_set_view_size", viewWidth, viewHeight, true)
KK_CAMERA_SET_PAIR(F_CameraSetViewSpeed, "camera_set_view_speed", speedX, speedY, false)
KK_CAMERA_SET_PAIR(F_CameraSetViewBorder, "camera_set_view_border", borderX, borderY, false)

KK_BUILTIN(F_CameraSetViewAngle) {
    // Written out by hand because the angle is a single value, while the macro above stores two.
    CCamera* c = CameraArg(result, argc, args, 2, "camera_set_view_angle");
    if (c == nullptr) return;
    c->angle = Arg_GetFloat(args, 1);
    // Marking instead of rebuilding lets a script change position, size and angle in turn and pay
    // for one rebuild, made when a matrix is next asked for.
    c->needsUpdate = true;
}

KK_BUILTIN(F_CameraGetViewMat) {
    CCamera* c = CameraArg(result, argc, args, 1, "camera_get_view_mat");
    if (c == nullptr) return;
    // The setters only mark the camera, so without this the script would get the matrix from
    // before its last change.
    if (c->NeedsUpdate()) c->Rebuild();
    SetMatrixResult(result, c->GetViewMat());
}

KK_BUILTIN(F_CameraGetProjMat) {
    CCamera* c = CameraArg(result, argc, args, 1, "camera_get_proj_mat");
    if (c == nullptr) return;
    if (c->NeedsUpdate()) c->Rebuild();
    // The flip is applied to a separate matrix, so the camera's own projection keeps its sign and
    // repeated calls give the same answer.
    Matrix flipY, handedOn;
    Matrix_SetIdentity(flipY);
    // Index 5 is the second entry on the diagonal of a 4 by 4 matrix (1 * 4 + 1), the y scale. The
    // product turns a projection entry of 0.5 there into -0.5.
    flipY.m[5] = -1.0f;
    Matrix_Multiply(handedOn, c->GetProjMat(), flipY);
    SetMatrixResult(result, handedOn);
}

// Getters read the plain record without rebuilding first.
#define KK_CAMERA_GET(Fn, name, field)                                                                       \
    KK_BUILTIN(Fn) {                                                                                         \
        if (CCamera* c = CameraArg(result, argc, args, 1, name)) ScriptValue_SetReal(&result, c->field);     \
    }
// The fields are current even while a rebuild is pending: after camera_set_view_pos,
// camera_get_view_x gives the new x at once. Only the matrices wait. Integer fields such as script
// ids go back to the script as reals.
KK_CAMERA_GET(F_CameraGetUpdateScript, "camera_get_update_script", updateScript)
KK_CAMERA_GET(F_CameraGetBeginScript, "camera_get_begin_script", beginScript)
KK_CAMERA_GET(F_CameraGetEndScript, "camera_get_end_script", endScript)
KK_CAMERA_GET(F_CameraGetViewX, "camera_get_view_x", viewX)
KK_CAMERA_GET(F_CameraGetViewY, "camera_get_view_y", viewY)
KK_CAMERA_GET(F_CameraGetViewWidth, "camera_get_view_width", viewWidth)
KK_CAMERA_GET(F_CameraGetViewHeight, "camera_get_view_height", viewHeight)
KK_CAMERA_GET(F_CameraGetViewSpeedX, "camera_get_view_speed_x", speedX)
KK_CAMERA_GET(F_CameraGetViewSpeedY, "camera_get_view_speed_y", speedY)
KK_CAMERA_GET(F_CameraGetViewBorderX, "camera_get_view_border_x", borderX)
KK_CAMERA_GET(F_CameraGetViewBorderY, "camera_get_view_border_y", borderY)
KK_CAMERA_GET(F_CameraGetViewAngle, "camera_get_view_angle", angle)
KK_CAMERA_GET(F_CameraGetViewTarget, "camera_get_view_target", target)

// The view_get_/view_set_ pairs go through the room's view variables, so
// they behave exactly as the variables do (an index outside 0-7 is view 0).
void GetViewVariable(ScriptValue& result, CInstance* self, int argc, ScriptValue* args, const char* variable) {
    // The view index is passed on as read; bringing it into range is left to the variable's own
    // getter.
    BuiltinArgs<1> a(argc, args);
    const int32_t view = Arg_GetInt32(a, 0);
    const int32_t id = BuiltinVar_Find(variable);
    // If no variable has this name, the result stays as the caller passed it.
    if (id < 0) return;
    ScriptValue out;
    g_BuiltinVars[id].getter(self, view, &out);
    result = out;
}
void SetViewVariable(CInstance* self, int argc, ScriptValue* args, const char* variable) {
    BuiltinArgs<2> a(argc, args);
    const int32_t view = Arg_GetInt32(a, 0);
    ScriptValue value;
    // Whatever the script gave is turned into a real first, so every view setter receives a
    // number, even for ids and the visible flag.
    ScriptValue_SetReal(&value, Arg_GetReal(a, 1));
    const int32_t id = BuiltinVar_Find(variable);
    // A variable without a setter cannot be written, so the call quietly does nothing. The id test
    // must come first, as a negative id may not index the table.
    if (id < 0 || g_BuiltinVars[id].setter == nullptr) return;
    g_BuiltinVars[id].setter(self, view, &value);
}
#define KK_VIEW_PAIR(Get, Set, variable)                                                                     \
    KK_BUILTIN(Get) {                                                                                        \
        GetViewVariable(result, self, argc, args, variable);                                                 \
    }                                                                                                        \
    KK_BUILTIN(Set) {                                                                                        \
        SetViewVariable(self, argc, args, variable);                                                         \
    }
// The string is looked up at run time, so a misspelt variable name would still compile and leave
// both built-ins without effect.
KK_VIEW_PAIR(F_ViewGetCamera, F_ViewSetCamera, "view_camera")
KK_VIEW_PAIR(F_ViewGetVisible, F_ViewSetVisible, "view_visible")
KK_VIEW_PAIR(F_ViewGetXport, F_ViewSetXport, "view_xport")
KK_VIEW_PAIR(F_ViewGetYport, F_ViewSetYport, "view_yport")
KK_VIEW_PAIR(F_ViewGetWport, F_ViewSetWport, "view_wport")
KK_VIEW_PAIR(F_ViewGetHport, F_ViewSetHport, "view_hport")
KK_VIEW_PAIR(F_ViewGetSurfaceId, F_ViewSetSurfaceId, "view_surface_id")

const GraphicsBuiltin kCameraBuiltins[] = {
    {"camera_create", F_CameraCreate, 0},
    {"camera_create_view", F_CameraCreateView, 4},
    {"camera_destroy", F_CameraDestroy, 1},
    {"camera_apply", F_CameraApply, 1},
    {"camera_get_active", F_CameraGetActive, 0},
    {"camera_get_default", F_CameraGetDefault, 0},
    {"camera_set_default", F_CameraSetDefault, 1},
    {"camera_set_view_mat", F_CameraSetViewMat, 2},
    {"camera_set_proj_mat", F_CameraSetProjMat, 2},
    {"camera_set_update_script", F_CameraSetUpdateScript, 2},
    {"camera_set_begin_script", F_CameraSetBeginScript, 2},
    {"camera_set_end_script", F_CameraSetEndScript, 2},
    {"camera_set_view_pos", F_CameraSetViewPos, 3},
    {"camera_set_view_size", F_CameraSetViewSize, 3},
    {"camera_set_view_speed", F_CameraSetViewSpeed, 3},
    {"camera_set_view_border", F_CameraSetViewBorder, 3},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2},
    {"camera_set_view_target", F_CameraSetViewTarget, 2},
    {"camera_get_view_mat", F_CameraGetViewMat, 1},
    {"camera_get_proj_mat", F_CameraGetProjMat, 1},
    {"camera_get_update_script", F_CameraGetUpdateScript, 1},
    {"camera_get_begin_script", F_CameraGetBeginScript, 1},
    {"camera_get_end_script", F_CameraGetEndScript, 1},
    {"camera_get_view_x", F_CameraGetViewX, 1},
    {"camera_get_view_y", F_CameraGetViewY, 1},
    {"camera_get_view_width", F_CameraGetViewWidth, 1},
    {"camera_get_view_height", F_CameraGetViewHeight, 1},
    {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1},
    {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1},
    {"camera_get_view_border_x", F_CameraGetViewBorderX, 1},
    {"camera_get_view_border_y", F_CameraGetViewBorderY, 1},
    {"camera_get_view_angle", F_CameraGetViewAngle, 1},
    {"camera_get_view_target", F_CameraGetViewTarget, 1},
    {"view_get_camera", F_ViewGetCamera, 1},
    {"view_get_visible", F_ViewGetVisible, 1},
    {"view_get_xport", F_ViewGetXport, 1},
    {"view_get_yport", F_ViewGetYport, 1},
    {"view_get_wport", F_ViewGetWport, 1},
    {"view_get_hport", F_ViewGetHport, 1},
    {"view_get_surface_id", F_ViewGetSurfaceId, 1},
    {"view_set_camera", F_ViewSetCamera, 2},
    {"view_set_visible", F_ViewSetVisible, 2},
    {"view_set_xport", F_ViewSetXport, 2},
    {"view_set_yport", F_ViewSetYport, 2},
    {"view_set_wport", F_ViewSetWport, 2},
    {"view_set_hport", F_ViewSetHport, 2},
    {"view_set_surface_id", F_ViewSetSurfaceId, 2},
};

// --- the rooms' side -------------------------------------------------------------------

int32_t CameraFromView(const RoomView& view) {
    // Rooms store cameras by id, so the pointer goes no further than this function.
    return CameraManager::CreateFromRoomView(view)->GetID();
}

int32_t CameraClone(int32_t id) {
    CCamera* c = CameraManager::CloneCamera(id);
    // When there is nothing to clone, the answer is -1, the same value the built-ins use for no
    // camera.
    return c != nullptr ? c->GetID() : -1;
}

void CamerasPrepareRoom(CRoomData*) {
    // The room is left unnamed because preparation works on the cameras as a whole.
    CameraManager::PrepareForRoom();
}

// A persistent room keeps the cameras its views name.
void CamerasEndRoom(CRoomData* room) {
    // The flag is assigned both ways: leaving a room that is not persistent clears a mark set
    // earlier. Views whose id finds no camera are skipped, and two views naming the same camera
    // just store the same value twice.
    for (const RoomView& view : room->views)
        if (CCamera* c = CameraManager::GetCamera(view.camera)) c->kept = room->persistent;
    // Must come after the loop, so that the release sees the marks for the room being left and not
    // those of an earlier one.
    CameraManager::ReleaseRoomCameras();
}

// Before the chunks are read: no cameras, then, with the version-2
// runtime, the default camera, the first of them (camera 0), so the rooms'
// cameras follow it. A version-1 game has none.
void CamerasReset(bool version2) {
    // Clearing has to come before the default camera is created, or the new camera would be
    // removed with the old ones.
    CameraManager::Clear();
    // The remembered id belonged to a camera just cleared. Resetting it keeps a version-1 game,
    // which creates no default, from holding on to a stale id.
    Camera_SetDefault(-1);
    if (version2) Camera_CreateDefault();
}

} // namespace

GraphicsBuiltinList Camera_Builtins() {
    return kCameraBuiltins;
}

void Camera_InitBuiltins() {
    // Registers the same table that Camera_Builtins hands out, so a new built-in needs only a row
    // there. For camera_create_view the row says 4, its minimum, though the function reads up to
    // ten.
    for (const GraphicsBuiltin& entry : kCameraBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argc);
    // Both hook tables are taken by reference, so these assignments change the shared ones. They
    // have to be in place before a data file is loaded, because the camera reset and the reading
    // of room cameras are reached through them.
    RoomHooks& hooks = Room_Hooks();
    hooks.cameraFromView = CameraFromView;
    hooks.cameraClone = CameraClone;
    hooks.camerasReset = CamerasReset;
    hooks.camerasRoomsRead = CameraManager::FinishRoomCameras;
    // This second table covers a room's start and end during play, while the first serves loading
    // and copying.
    RoomLifeHooks& life = Room_LifeHooks();
    life.camerasPrepareRoom = CamerasPrepareRoom;
    life.camerasEndRoom = CamerasEndRoom;
}
