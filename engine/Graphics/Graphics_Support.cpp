// Cameras and the camera manager (see Graphics_Support.h). Matrix work is
// single precision through the back end's matrix builders, so a camera
// gives the same bits wherever it is built.
#include "engine/Graphics/Graphics_Support.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// Info flag bit 15: camera scripts run on the global object.
constexpr uint32_t kInfoScriptsOnGlobal = 0x8000;
// A full turn in radians as a float, used when Apply turns an arc cosine into degrees.
constexpr float kTwoPi = 6.2831855f;

// The slots own the cameras. The active pointer and the cache only borrow them, so both must be
// cleared before a camera is freed. The last hit is a slot index used as a shortcut and is checked
// again on use.
struct Manager {
    CCamera* active = nullptr;
    std::unique_ptr<CInstance> scriptInstance;
    // Starts with one empty slot because the table grows by doubling, and doubling zero would stay
    // zero.
    std::vector<std::unique_ptr<CCamera>> slots = std::vector<std::unique_ptr<CCamera>>(1);
    CCamera* cache[9] = {};
    int32_t searchStart = 0;
    int32_t lastHit = -1;
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
Manager& M() {
    static Manager manager;
    return manager;
}

// Kept as an id rather than a pointer, so a destroyed default camera is simply not found at the
// next lookup.
int32_t g_defaultCamera = -1;
AppliedView g_applied;

// The camera scripts under way, innermost last. A script may destroy the
// camera it runs for (camera_destroy is allowed anywhere); the destroy
// marks the script's frame, and the camera's own code then leaves the
// freed record alone.
struct CameraScriptFrame {
    const CCamera* camera;
    bool destroyed;
};
// Points at frames on the stack of RunScript, which pushes and pops them in pairs. Scripts can
// nest, so the same camera may appear more than once.
std::vector<CameraScriptFrame*> g_cameraScripts;

// A null camera marks all frames, for the case where the whole table is emptied.
void MarkCameraGone(const CCamera* camera) {
    for (CameraScriptFrame* frame : g_cameraScripts)
        if (camera == nullptr || frame->camera == camera) frame->destroyed = true;
}

Matrix Identity() {
    Matrix m;
    Matrix_SetIdentity(m);
    return m;
}

// Exact zero test: a NaN counts as not zero.
bool IsZero(float x) {
    return x == 0.0f;
}

// The up vector of a view turned by the angle (degrees).
void TurnedUp(float degrees, float up[3]) {
    // The sign is turned round: 0 degrees gives up = (0, 1, 0) and 90 degrees gives about (-1, 0,
    // 0).
    const float r = degrees * -0.017453292f;
    up[0] = static_cast<float>(std::sin(static_cast<double>(r)));
    up[1] = static_cast<float>(std::cos(static_cast<double>(r)));
    up[2] = 0.0f;
}

// (x, y, 0, 1) through the inverse view-projection, w ignored.
void Unproject(const Matrix& m, float x, float y, float out[2]) {
    float p[3];
    Matrix_TransformPoint(m, x, y, 0.0f, p);
    out[0] = p[0];
    out[1] = p[1];
}

float Length(float dx, float dy) {
    const float sq = dx * dx + dy * dy;
    // A NaN fails the comparison and yields 0, so callers can test the length with a plain
    // "greater than zero".
    return sq > 0.0f ? static_cast<float>(std::sqrt(static_cast<double>(sq))) : 0.0f;
}

bool Usable(const CInstance* in) {
    return in != nullptr && (in->instanceFlags & (INSTANCE_DEACTIVATED | INSTANCE_DESTROYED)) == 0;
}

// The slot takes ownership, and a camera it held before is deleted.
void Store(std::unique_ptr<CCamera>& slot, CCamera* camera) {
    slot.reset(camera);
}

// Has to run while the camera is still alive: once it is freed, the borrowed pointers would dangle
// and a running script's frame would not know.
void ForgetReferences(CCamera* camera) {
    MarkCameraGone(camera);
    Manager& m = M();
    for (CCamera*& entry : m.cache)
        if (entry == camera) entry = nullptr;
    if (m.active == camera) m.active = nullptr;
}

// The buffer's own value serves as scratch space, so whatever it held is overwritten.
void WriteS32(IBuffer* buffer, int32_t v) {
    ScriptValue_SetReal(&buffer->value, v);
    buffer->Write(BUFFER_S32, &buffer->value);
}
void WriteF32(IBuffer* buffer, float v) {
    ScriptValue_SetReal(&buffer->value, v);
    buffer->Write(BUFFER_F32, &buffer->value);
}
bool ReadS32(IBuffer* buffer, int32_t* out) {
    // Buffers read s32 back as an int32 value; stand-ins may answer a real.
    const uint32_t kind = buffer->Read(BUFFER_S32, &buffer->value) ? buffer->value.Kind() : VALUE_UNDEFINED;
    // A failed read has been turned into the undefined kind above, so it ends here too and the
    // output stays untouched.
    if (kind != VALUE_REAL && kind != VALUE_INT32) return false;
    *out = static_cast<int32_t>(ScriptValue_ToReal(&buffer->value));
    return true;
}
bool ReadF32(IBuffer* buffer, float* out) {
    if (!buffer->Read(BUFFER_F32, &buffer->value) || buffer->value.Kind() != VALUE_REAL) return false;
    *out = static_cast<float>(buffer->value.real);
    return true;
}

// The cameras of a save: the whole record, or false when the buffer ends
// early or a count is impossible (nothing of the manager has changed then).
bool ReadCameraRecord(IBuffer* buffer, CCamera& c, int32_t* id) {
    // The matrices are gathered aside and loaded once the whole record has been read. On failure
    // the camera may be half filled, and the caller discards it.
    Matrix mats[6];
    if (!ReadS32(buffer, id)) return false;
    for (Matrix& mat : mats)
        for (float& e : mat.m)
            if (!ReadF32(buffer, &e)) return false;
    // This order and that of the integers below must match WriteToBuffer, since the stream carries
    // no field names.
    float* floats[] = {&c.viewX, &c.viewY, &c.viewWidth, &c.viewHeight, &c.speedX,
                       &c.speedY, &c.borderX, &c.borderY, &c.angle};
    for (float* f : floats)
        if (!ReadF32(buffer, f)) return false;
    int32_t* ints[] = {&c.target, &c.beginScript, &c.endScript, &c.updateScript};
    for (int32_t* i : ints)
        if (!ReadS32(buffer, i)) return false;
    int32_t is2D = 0, needsUpdate = 0;
    if (!ReadS32(buffer, &is2D) || !ReadS32(buffer, &needsUpdate)) return false;
    // Loads the stored matrices directly instead of through the setters, so inverses and products
    // keep their saved values and are not computed anew.
    c.LoadMatrices(mats);
    c.is2D = is2D != 0;
    c.needsUpdate = needsUpdate != 0;
    return true;
}

} // namespace

// --- CCamera ------------------------------------------------------------------------

CCamera::CCamera()
    : projection(Identity()), view(Identity()), viewProjection(Identity()), inverseProjection(Identity()),
      inverseView(Identity()), inverseViewProjection(Identity()) {}

// The order of the six is the order in which WriteToBuffer stores them.
void CCamera::LoadMatrices(const Matrix mats[6]) {
    projection = mats[0];
    view = mats[1];
    viewProjection = mats[2];
    inverseProjection = mats[3];
    inverseView = mats[4];
    inverseViewProjection = mats[5];
}

void CCamera::SetViewMat(const Matrix& m) {
    view = m;
    // The inverse starts as a copy of the matrix, so it holds defined values whatever the
    // inversion does with its target.
    inverseView = m;
    Matrix_Invert(inverseView, m);
    UpdateDerived();
}

void CCamera::SetProjMat(const Matrix& m) {
    projection = m;
    inverseProjection = m;
    Matrix_Invert(inverseProjection, m);
    UpdateDerived();
}

// Must follow a change of the view or the projection, because the product, its inverse and the 2D
// mark depend on both.
void CCamera::UpdateDerived() {
    Matrix_Multiply(viewProjection, view, projection);
    inverseViewProjection = viewProjection;
    Matrix_Invert(inverseViewProjection, viewProjection);
    const float* p = projection.m;
    const float* v = view.m;
    // The view counts as 2D when the projection has no perspective term and no listed term mixes
    // the axes. A NaN in one of these places makes it count as not 2D.
    is2D = IsZero(p[11]) && IsZero(p[4]) && IsZero(p[8]) && IsZero(p[1]) && IsZero(p[9]) && IsZero(p[2]) &&
           IsZero(p[6]) && IsZero(v[2]) && IsZero(v[6]);
}

void CCamera::Build2DView(float cx, float cy) {
    // The eye stands 16000 in front of the plane z = 0 and the depth range is 32000 long, which
    // puts that plane in the middle of it.
    const float eye[3] = {cx, cy, -16000.0f};
    const float at[3] = {cx, cy, 0.0f};
    float up[3];
    TurnedUp(angle, up);
    Matrix v, p;
    Matrix_BuildLookAt(v, eye, at, up);
    Matrix_BuildOrtho(p, viewWidth, viewHeight, 0.0f, 32000.0f);
    // After this call the derived matrices mix the new view with the old projection; the next one
    // brings them into line.
    SetViewMat(v);
    SetProjMat(p);
    needsUpdate = false;
}

// The eye stands as far from the plane z = 0 as the view is wide, so a wider view moves the camera
// back.
void CCamera::Build3DView(float cx, float cy) {
    const float eye[3] = {cx, cy, -viewWidth};
    const float at[3] = {cx, cy, 0.0f};
    float up[3];
    TurnedUp(angle, up);
    Matrix v, p;
    Matrix_BuildLookAt(v, eye, at, up);
    // The height to width ratio goes in with its sign turned: a view of 1024 by 768 gives -0.75.
    Matrix_BuildPerspective(p, 1.0f, -(viewHeight / viewWidth), 1.0f, 32000.0f);
    SetViewMat(v);
    SetProjMat(p);
    needsUpdate = false;
}

void CCamera::BuildAround(float cx, float cy) {
    // The projection in place decides which kind is built, so a perspective camera stays one when
    // it moves or follows a target.
    if (IsZero(projection.m[11])) {
        Build2DView(cx, cy);
    } else {
        Build3DView(cx, cy);
    }
}

void CCamera::Rebuild() {
    // The view position is the top left corner, while the builders want the centre.
    BuildAround(viewX + viewWidth * 0.5f, viewY + viewHeight * 0.5f);
}

// Takes over the matrices, the view rectangle and the angle. Id, target, scripts, speeds and
// borders remain those of the receiver.
void CCamera::CopyFrom(const CCamera& other) {
    projection = other.projection;
    view = other.view;
    viewProjection = other.viewProjection;
    inverseProjection = other.inverseProjection;
    inverseView = other.inverseView;
    inverseViewProjection = other.inverseViewProjection;
    viewX = other.viewX, viewY = other.viewY, viewWidth = other.viewWidth, viewHeight = other.viewHeight;
    angle = other.angle;
}

void CCamera::Apply() {
    // Changes still waiting must reach the matrices first, as everything below is read from them.
    if (needsUpdate) Rebuild();
    AppliedView v;
    // A perspective view has no single flat rectangle, so the size of the room is reported
    // instead, or 1 by 1 without a room.
    if (!IsZero(projection.m[11])) {
        const CRoomData* room = Run_Room();
        v.width = room != nullptr ? static_cast<float>(room->width) : 1.0f;
        v.height = room != nullptr ? static_cast<float>(room->height) : 1.0f;
    } else {
        float left[2], right[2], down[2], up[2];
        // Takes the middle of the four screen edges back into the world. The distances between
        // opposite edges are the width and height, which holds for a turned view as well.
        Unproject(inverseViewProjection, -1.0f, 0.0f, left);
        Unproject(inverseViewProjection, 1.0f, 0.0f, right);
        Unproject(inverseViewProjection, 0.0f, -1.0f, down);
        Unproject(inverseViewProjection, 0.0f, 1.0f, up);
        v.width = Length(right[0] - left[0], right[1] - left[1]);
        const float ax = up[0] - down[0], ay = up[1] - down[1];
        v.height = Length(ax, ay);
        // The last row of the inverse view is the camera's position, the centre of the view. A
        // centre of 320 and a width of 640 give a left edge of 0.
        v.x = inverseView.m[12] - v.width * 0.5f;
        v.y = inverseView.m[13] - v.height * 0.5f;
        // A degenerate axis has no direction: the quotient is NaN, and
        // std::clamp would keep it, so the angle reads as 0 instead.
        const float c = v.height > 0.0f ? std::max(-1.0f, std::min(ay / v.height, 1.0f)) : 1.0f;
        float t = static_cast<float>(std::acos(static_cast<double>(c)));
        // The arc cosine covers only 0 to 180 degrees, and the sign of ax picks the other half. If
        // ay is 0 and ax is negative, 90 becomes 270.
        if (v.height > 0.0f && ax / v.height < 0.0f) t = kTwoPi - t;
        v.angle = t / kTwoPi * 360.0f;
    }
    g_applied = v;
    GR_SetViewBounds(v.x, v.y, v.width, v.height, v.angle);
    Matrix flipY = Identity();
    // Turns the y axis over in the copy handed to the device; the camera's own projection stays as
    // scripts set it.
    flipY.m[5] = -1.0f;
    Matrix handedOn;
    Matrix_Multiply(handedOn, projection, flipY);
    Matrix_SetViewProjWorld(nullptr, &view, &handedOn);
}

// A negative target means none, a number from kInstanceIdBase up names one instance, and a smaller
// one names an object whose first usable instance is followed.
CInstance* CCamera::FindTarget() const {
    if (target < 0) return nullptr;
    if (target >= kInstanceIdBase) {
        CInstance* in = Instance_FindById(target);
        return Usable(in) ? in : nullptr;
    }
    CObjectDef* object = Object_Find(target);
    if (object == nullptr) return nullptr;
    for (ObjectInstanceNode* node = object->instances.head; node != nullptr && node->instance != nullptr;
         node = node->next)
        if (Usable(node->instance)) return node->instance;
    return nullptr;
}

namespace {

// One axis of the follow rule: keep the target border units inside the
// view, centre it when the borders overlap, stay in the room, and move no
// more than the speed (a negative speed is no limit).
float FollowAxis(float position, float size, float border, float speed, float roomSize, float t) {
    float n;
    // Size 320 with a border of 160 leaves no free band, so the target is centred. With border
    // 100, position 0 and a target at 300, the right border is crossed and the view moves to 300 +
    // 100 - 320 = 80.
    if (2.0f * border >= size) {
        n = t - size * 0.5f;
    } else if (position > t - border) {
        n = t - border;
    } else if (t + border > position + size) {
        n = t + border - size;
    } else {
        n = position;
    }
    n = std::max(0.0f, n);
    // Comes after the limit at 0 and wins over it: a view of 1200 in a room of 1000 ends at -200.
    if (n + size > roomSize) n = roomSize - size;
    // The speed limit is applied last, so a view that starts outside the room glides back over
    // several steps instead of jumping. In the case above, a speed of 5 moves it to 5 rather than
    // 80.
    if (speed >= 0.0f) {
        if (position > n && position - n > speed) n = position - speed;
        if (n > position && n - position > speed) n = position + speed;
    }
    return n;
}

} // namespace

// An update script replaces the built-in following entirely. A false result means the script
// destroyed this camera, and the caller must not touch it again.
bool CCamera::FollowTarget() {
    if (updateScript != -1) {
        if (!RunScript(updateScript)) return false;
    } else if (CInstance* in = FindTarget()) {
        if ((in->instanceFlags & INSTANCE_BBOX_STALE) != 0) in->ComputeBoundingBox(true);
        // Whole coordinates keep the view from shifting by fractions as the target moves.
        const float tx = std::floor(in->x), ty = std::floor(in->y);
        const CRoomData* room = Run_Room();
        const float roomW = room != nullptr ? static_cast<float>(room->width) : 0.0f;
        const float roomH = room != nullptr ? static_cast<float>(room->height) : 0.0f;
        const float nx = FollowAxis(viewX, viewWidth, borderX, speedX, roomW, tx);
        const float ny = FollowAxis(viewY, viewHeight, borderY, speedY, roomH, ty);
        viewX = nx;
        viewY = ny;
        BuildAround(nx + viewWidth * 0.5f, ny + viewHeight * 0.5f);
    }
    // Covers a script that changed the camera and a camera without a target. After a normal follow
    // the mark is already cleared.
    if (needsUpdate) Rebuild();
    return true;
}

// Returns false only when the camera was destroyed while its script ran. Having no script, or no
// instance to run it on, counts as success.
bool CCamera::RunScript(int32_t script) {
    if (script == -1) return true;
    CInstance* self = nullptr;
    if ((g_GameData.infoFlags & kInfoScriptsOnGlobal) != 0) {
        self = GC_GlobalAsSelf();
    } else {
        self = M().scriptInstance.get();
    }
    if (self == nullptr) return true;
    // The script finds the camera's id in the event's object index. The previous record is put
    // back afterwards, so an event already under way continues with its own values.
    const CurrentEvent saved = CurrentEvent_Get();
    CurrentEvent record = saved;
    record.objectIndex = id;
    CurrentEvent_Set(record);
    CameraScriptFrame frame{this, false};
    g_cameraScripts.push_back(&frame);
    {
        // The inner block ends the result's lifetime before the frame is popped and the event
        // restored.
        ScriptValue result;
        Script_Run(script, self, self, 0, result, nullptr);
    }
    g_cameraScripts.pop_back();
    CurrentEvent_Set(saved);
    // Reads the local frame and no member, because this object may be gone by now.
    return !frame.destroyed;
}

const AppliedView& Camera_AppliedView() {
    return g_applied;
}

// --- CameraManager ---------------------------------------------------------------------

CCamera* CameraManager::CreateCamera() {
    // The manager owns the new camera; the returned pointer is valid until the camera is
    // destroyed.
    CCamera* camera = new CCamera();
    AddCameraAt(camera, -1);
    return camera;
}

CCamera* CameraManager::GetCamera(int32_t id) {
    Manager& m = M();
    const int32_t n = static_cast<int32_t>(m.slots.size());
    // Tries the last slot found, then the view cache, and scans the table last. The id is compared
    // again since the slot may have been emptied or refilled.
    if (m.lastHit >= 0 && m.lastHit < n && m.slots[m.lastHit] && m.slots[m.lastHit]->id == id)
        return m.slots[m.lastHit].get();
    for (CCamera* c : m.cache)
        if (c != nullptr && c->id == id) return c;
    if (id == -1) return nullptr;
    for (int32_t i = 0; i < n; ++i) {
        if (m.slots[i] && m.slots[i]->id == id) {
            m.lastHit = i;
            return m.slots[i].get();
        }
    }
    return nullptr;
}

// Works like GetCamera but skips the view cache, which holds pointers and no slot numbers.
int32_t CameraManager::FindSlot(int32_t id) {
    Manager& m = M();
    if (id == -1) return -1;
    const int32_t n = static_cast<int32_t>(m.slots.size());
    if (m.lastHit >= 0 && m.lastHit < n && m.slots[m.lastHit] && m.slots[m.lastHit]->id == id) return m.lastHit;
    for (int32_t i = 0; i < n; ++i) {
        if (m.slots[i] && m.slots[i]->id == id) {
            m.lastHit = i;
            return i;
        }
    }
    return -1;
}

void CameraManager::DestroyCamera(int32_t id) {
    const int32_t slot = FindSlot(id);
    if (slot < 0) return;
    Manager& m = M();
    // References go first and the camera second, because they are found by comparing its address.
    ForgetReferences(m.slots[slot].get());
    m.slots[slot].reset();
    if (m.lastHit == slot) m.lastHit = -1;
}

// Takes ownership of the camera whatever the slot: -1 looks for a free place, and a number from 0
// up replaces the camera there.
void CameraManager::AddCameraAt(CCamera* camera, int32_t slot) {
    Manager& m = M();
    // The camera is deleted here, so a caller passing such a slot must not use its pointer
    // afterwards.
    if (slot < -1) {
        delete camera;
        return;
    }
    if (slot == -1) {
        int32_t free = -1;
        // Slots below the search start are not reused, which keeps the range of the data file's
        // cameras apart from later ones.
        for (int32_t i = std::max(0, m.searchStart); i < static_cast<int32_t>(m.slots.size()); ++i) {
            if (!m.slots[i]) {
                free = i;
                break;
            }
        }
        if (free < 0) {
            // The first new slot is the old size: a full table of 4 grows to 8 and the camera goes
            // into slot 4.
            free = static_cast<int32_t>(m.slots.size());
            m.slots.resize(m.slots.size() * 2);
        }
        slot = free;
    } else if (slot >= static_cast<int32_t>(m.slots.size())) {
        // Doubles, or goes 16 past the wanted slot if that is not enough. From size 4, slot 5
        // gives 8 and slot 40 gives 56.
        size_t grown = m.slots.size() * 2;
        if (grown <= static_cast<size_t>(slot)) grown = static_cast<size_t>(slot) + 16;
        m.slots.resize(grown);
    } else if (m.slots[slot]) {
        ForgetReferences(m.slots[slot].get());
    }
    Store(m.slots[slot], camera);
    // The id is the slot index, which is what lets a save put cameras back under their old ids.
    camera->id = slot;
    m.lastHit = slot;
}

CCamera* CameraManager::SetActiveCamera(int32_t id) {
    // An unknown id clears the active camera rather than keeping the previous one.
    M().active = GetCamera(id);
    return M().active;
}

CCamera* CameraManager::GetActiveCamera() {
    return M().active;
}

CCamera* CameraManager::CloneCamera(int32_t id) {
    CCamera* source = GetCamera(id);
    if (source == nullptr) return nullptr;
    // Copy what the clone needs before the table may grow under it.
    const CCamera copy = *source;
    CCamera* c = CreateCamera();
    c->viewX = copy.viewX, c->viewY = copy.viewY, c->viewWidth = copy.viewWidth, c->viewHeight = copy.viewHeight;
    c->speedX = copy.speedX, c->speedY = copy.speedY, c->borderX = copy.borderX, c->borderY = copy.borderY;
    c->angle = copy.angle;
    c->target = copy.target;
    c->beginScript = copy.beginScript, c->endScript = copy.endScript, c->updateScript = copy.updateScript;
    // The setters compute the inverses, the product and the 2D mark anew from the two copied
    // matrices.
    c->SetViewMat(copy.view);
    c->SetProjMat(copy.projection);
    // Marks the clone for removal with the room, unless the source was kept.
    c->roomMade = true;
    c->kept = copy.kept;
    return c;
}

CCamera* CameraManager::CreateFromRoomView(const RoomView& v) {
    CCamera* c = CreateCamera();
    // The entry holds integers; the room record keeps them as floats.
    c->viewX = static_cast<float>(static_cast<int32_t>(v.x));
    c->viewY = static_cast<float>(static_cast<int32_t>(v.y));
    c->viewWidth = static_cast<float>(static_cast<int32_t>(v.width));
    c->viewHeight = static_cast<float>(static_cast<int32_t>(v.height));
    c->borderX = static_cast<float>(v.hborder);
    c->borderY = static_cast<float>(v.vborder);
    c->speedX = static_cast<float>(v.hspeed);
    c->speedY = static_cast<float>(v.vspeed);
    c->target = v.object;
    c->angle = 0.0f;
    // Needs the view rectangle and the angle, so it comes after they are set.
    c->Build2DView(c->viewX + c->viewWidth * 0.5f, c->viewY + c->viewHeight * 0.5f);
    return c;
}

void CameraManager::FinishRoomCameras() {
    // Called once the cameras to be preserved exist: the last one made is the last hit, and later
    // searches begin at its slot. With no hit the value is -1, which users raise to 0.
    M().searchStart = M().lastHit;
}

void CameraManager::RefreshViewCameras() {
    Manager& m = M();
    // Entry 0 is the default camera and entries 1 to 8 belong to the room's views. A view given
    // another camera shows here only after the next refresh.
    m.cache[0] = g_defaultCamera >= 0 ? GetCamera(g_defaultCamera) : nullptr;
    const CRoomData* room = Run_Room();
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t id = room != nullptr ? room->views[i].camera : -1;
        m.cache[i + 1] = id != -1 ? GetCamera(id) : nullptr;
    }
}

void CameraManager::PrepareForRoom() {
    Manager& m = M();
    // An instance that already exists is kept, so calling this twice does no harm.
    if (!m.scriptInstance) m.scriptInstance = std::make_unique<CInstance>(0.0f, 0.0f, 0, -1, false);
    RefreshViewCameras();
}

void CameraManager::ReleaseRoomCameras() {
    Manager& m = M();
    m.scriptInstance.reset();
    for (int32_t i = std::max(0, m.searchStart); i < static_cast<int32_t>(m.slots.size()); ++i) {
        CCamera* c = m.slots[i].get();
        // Removes only cameras marked as made for the room and not kept. Others stay in their
        // slots with their ids.
        if (c != nullptr && c->roomMade && !c->kept) DestroyCamera(c->id);
    }
    for (CCamera*& entry : m.cache)
        entry = nullptr;
}

void CameraManager::Clear() {
    Manager& m = M();
    // Has to come before the slots are emptied, so that a camera script still running learns its
    // camera is gone.
    MarkCameraGone(nullptr);
    for (std::unique_ptr<CCamera>& slot : m.slots)
        slot.reset();
    for (CCamera*& entry : m.cache)
        entry = nullptr;
    m.active = nullptr;
    m.scriptInstance.reset();
    m.lastHit = -1;
    // Every slot is free again, so the search starts at the first: kept
    // where the last read left it, each later read of the data file (a
    // chained game) would make its cameras past that point and never use
    // the slots below it again, the table growing with every such read.
    m.searchStart = 0;
}

void CameraManager::WriteToBuffer(IBuffer* buffer) {
    Manager& m = M();
    // Writes the number of slots, empty ones included, because the reader checks ids against it.
    WriteS32(buffer, static_cast<int32_t>(m.slots.size()));
    for (const std::unique_ptr<CCamera>& slot : m.slots) {
        WriteS32(buffer, slot ? 1 : 0);
        if (!slot) continue;
        const CCamera& c = *slot;
        WriteS32(buffer, c.id);
        for (const Matrix* mat : {&c.projection, &c.view, &c.viewProjection, &c.inverseProjection, &c.inverseView,
                                  &c.inverseViewProjection})
            for (float e : mat->m)
                WriteF32(buffer, e);
        for (float f : {c.viewX, c.viewY, c.viewWidth, c.viewHeight, c.speedX, c.speedY, c.borderX, c.borderY,
                        c.angle})
            WriteF32(buffer, f);
        for (int32_t i : {c.target, c.beginScript, c.endScript, c.updateScript, c.is2D ? 1 : 0,
                          c.needsUpdate ? 1 : 0})
            WriteS32(buffer, i);
    }
}

// The save is read whole before the manager changes, so a short or damaged
// buffer leaves the cameras as they were.
bool CameraManager::ReadFromBuffer(IBuffer* buffer) {
    int32_t count = 0;
    // Every slot takes at least its 4-byte present mark.
    if (!ReadS32(buffer, &count) || count < 0 || count > buffer->Size() / 4) return false;
    std::vector<std::pair<int32_t, std::unique_ptr<CCamera>>> read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t present = 0;
        if (!ReadS32(buffer, &present)) return false;
        if (present == 0) continue;
        // Until the whole save is read, the cameras belong to this list, so an early return frees
        // them.
        auto camera = std::make_unique<CCamera>();
        int32_t id = -1;
        if (!ReadCameraRecord(buffer, *camera, &id)) return false;
        // An id must name a slot of the saved table.
        if (id < 0 || id >= count) return false;
        read.emplace_back(id, std::move(camera));
    }
    // Every camera goes; the script instance of the room under way stays.
    for (std::unique_ptr<CCamera>& slot : M().slots)
        if (slot) DestroyCamera(slot->id);
    for (auto& [id, camera] : read)
        AddCameraAt(camera.release(), id);
    // Destroying the old cameras also cleared the active pointer and the cache entries that named
    // them, and nothing here sets these again.
    return true;
}

int32_t CameraManager::Capacity() {
    return static_cast<int32_t>(M().slots.size());
}

CCamera* CameraManager::ViewCameraCache(int32_t entry) {
    return entry >= 0 && entry < 9 ? M().cache[entry] : nullptr;
}

CInstance* CameraManager::ScriptInstance() {
    return M().scriptInstance.get();
}

int32_t Camera_GetDefault() {
    return g_defaultCamera;
}

void Camera_SetDefault(int32_t id) {
    g_defaultCamera = id;
}

void Camera_CreateDefault() {
    // Stores only the id; an earlier default camera is not destroyed.
    g_defaultCamera = CameraManager::CreateCamera()->id;
}
