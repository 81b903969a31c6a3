// Cameras: the view a camera applies (size, position, the derived angle and
// which way y runs), the follow rule against a room and a target instance,
// the built-ins' checks, the manager's ids, and the save format read back.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Link.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Room/Room_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/MemoryBuffer.h"
#include "support/OneScriptChunk.h"
#include "support/RoomsTestSupport.h"

namespace {

using graphicstest::CallCatching;
using graphicstest::CallReal;
using valuetest::Real;

// Exercises CameraManager and its cameras both directly and through the script built-ins, in a
// room 1000 wide and 600 high. The manager's state is static and outlives a test, so the fixture
// clears it before and after each one. Moving a camera through a built-in only marks it as needing
// an update; FollowTarget or the view matrix getter then rebuilds its matrices. The manager owns
// the cameras, so a pointer is good only until its camera is destroyed, released or cleared, and
// tests that go past that point keep an id or a copy. The last tests run native functions as
// camera scripts, which report or take their input through globals.
class Cameras : public roomstest::RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        CameraManager::Clear();
        room->width = 1000;
        room->height = 600;
    }
    void TearDown() override {
        CameraManager::Clear();
        RoomsTest::TearDown();
    }
    // Creates the camera through the built-in, then looks its id up for direct access to its
    // fields. The pointer is borrowed from the manager and must not be deleted.
    static CCamera* ViewCamera(float x, float y, float w, float h, float angle = 0.0f) {
        const double id = CallReal("camera_create_view", {Real(x), Real(y), Real(w), Real(h), Real(angle)});
        return CameraManager::GetCamera(static_cast<int32_t>(id));
    }
};

TEST_F(Cameras, A320By180ViewAppliesWithYDownFromTheTop) {
    CCamera* c = ViewCamera(0, 0, 320, 180);
    ASSERT_NE(c, nullptr);
    c->Apply();
    const AppliedView& v = Camera_AppliedView();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.width, 320.0f, 1e-3f);
    EXPECT_NEAR(v.height, 180.0f, 1e-3f);
    EXPECT_NEAR(v.angle, 0.0f, 1e-3f);
    // With the projection as the camera hands it on, room (0, 0) lands on
    // the top-left corner of clip space: room y grows downwards.
    ScriptValue handedOn = CallCatching("camera_get_proj_mat", {Real(c->GetID())}).result;
    ASSERT_EQ(handedOn.Kind(), VALUE_ARRAY);
    Matrix projection, wvp;
    // The built-in returns the matrix as a flat script array of 16 reals in row 0, which is copied
    // back into a Matrix for the multiplication.
    for (int i = 0; i < 16; ++i)
        projection.m[i] = static_cast<float>(handedOn.arr->rows[0].elements[i].real);
    // The translation sits in m[12] to m[14], so points multiply from the left and the view has to
    // come before the projection.
    Matrix_Multiply(wvp, c->GetViewMat(), projection);
    float topLeft[3], bottomRight[3];
    Matrix_TransformPoint(wvp, 0, 0, 0, topLeft);
    Matrix_TransformPoint(wvp, 320, 180, 0, bottomRight);
    EXPECT_NEAR(topLeft[0], -1.0f, 1e-5f);
    EXPECT_NEAR(topLeft[1], 1.0f, 1e-5f);
    EXPECT_NEAR(bottomRight[0], 1.0f, 1e-5f);
    EXPECT_NEAR(bottomRight[1], -1.0f, 1e-5f);
}

TEST_F(Cameras, DerivedAngleIs360MinusTheCameraAngle) {
    // Pairs of the angle given and the angle derived: 30 comes back as 360 - 30 = 330. Position
    // and size must come back unchanged, as the turn must not leak into the rectangle.
    const float cases[][2] = {{30, 330}, {90, 270}, {180, 180}, {270, 90}};
    for (const auto& c : cases) {
        CCamera* cam = ViewCamera(100, 50, 320, 180, c[0]);
        cam->Apply();
        const AppliedView& v = Camera_AppliedView();
        EXPECT_NEAR(v.angle, c[1], 1e-2f) << c[0];
        EXPECT_NEAR(v.x, 100.0f, 1e-2f) << c[0];
        EXPECT_NEAR(v.y, 50.0f, 1e-2f) << c[0];
        EXPECT_NEAR(v.width, 320.0f, 1e-2f) << c[0];
        EXPECT_NEAR(v.height, 180.0f, 1e-2f) << c[0];
    }
}

TEST_F(Cameras, FollowRules) {
    LoadObjects({roomstest::ObjectSpec{"target"}});
    // The fraction is deliberate: the expected positions count from 500, so they show that the
    // follow rule drops it.
    CInstance* target = room->CreateInstance(500.7f, 300.0f, 0);
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* what;
        float viewX, width, border, speed, targetX;
        float expectedX;
    };
    // A speed of -1 sets no limit. Borders of 200 on both sides of a width of 320 overlap, so the
    // view centres: 500 - 160 = 340. With a border of 32 and the view at 100, the right limit is
    // 100 + 320 - 32 = 388; the target at 500 is past it and the view moves to 212. In the last
    // case centring gives 500 - 600 = -100, yet -200 is expected: the limit at the room's right
    // edge wins over the one at 0.
    const Case cases[] = {
        {"borders overlap: centred", 0, 320, 200, -1, 500.7f, 500 - 160},
        {"inside the border: no move", 400, 320, 32, -1, 500.7f, 400},
        {"10 inside the left edge: to 32", 490, 320, 32, -1, 500.7f, 500 - 32},
        {"same, at most the speed", 490, 320, 32, 5, 500.7f, 485},
        {"near the right edge", 100, 320, 32, -1, 500.7f, 500 + 32 - 320},
        {"stays in the room", 0, 320, 200, -1, 20.0f, 0},
        {"wider than the room ends below 0", 0, 1200, 700, -1, 500.7f, 1000 - 1200},
    };
    for (const Case& c : cases) {
        target->x = c.targetX;
        CCamera* cam = ViewCamera(c.viewX, 200, c.width, 180);
        cam->target = 0; // the object's first instance
        cam->borderX = c.border;
        cam->speedX = c.speed;
        cam->FollowTarget();
        EXPECT_FLOAT_EQ(cam->viewX, c.expectedX) << c.what;
        // FollowTarget rebuilds the matrices itself, so no update may be left pending after the
        // move.
        EXPECT_FALSE(cam->NeedsUpdate());
        // The matrices follow the rectangle.
        EXPECT_NEAR(cam->GetInverseViewMat().m[12], c.expectedX + c.width * 0.5f, 1e-2f) << c.what;
    }
    // By instance id, and a missing target leaves the view alone.
    CCamera* cam = ViewCamera(0, 0, 320, 180);
    cam->target = target->id;
    cam->borderX = 200;
    target->x = 700;
    cam->FollowTarget();
    // Twice the border, 400, exceeds the width of 320, so the view is centred on 700. It gets
    // there from 0 in one step, as this camera has no speed limit by default.
    EXPECT_FLOAT_EQ(cam->viewX, 700 - 160);
    // No instance has this id. The view must stay at 540 and not fall back to another target.
    cam->target = target->id + 1;
    cam->FollowTarget();
    EXPECT_FLOAT_EQ(cam->viewX, 700 - 160);
}

TEST_F(Cameras, UpdateScriptReplacesFollowingButRebuildStays) {
    LoadObjects({roomstest::ObjectSpec{"target"}});
    room->CreateInstance(900, 300, 0);
    CCamera* cam = ViewCamera(0, 0, 320, 180);
    cam->target = 0;
    // Having an update script set is enough to switch following off, even when the id names no
    // script. Otherwise the target at x 900 would pull the view away from 40.
    cam->updateScript = 12345; // no such script: nothing runs
    graphicstest::Call("camera_set_view_pos", {Real(cam->GetID()), Real(40), Real(0)});
    EXPECT_TRUE(cam->NeedsUpdate());
    cam->FollowTarget();
    EXPECT_FLOAT_EQ(cam->viewX, 40);
    EXPECT_FALSE(cam->NeedsUpdate());
    // The rebuild still happens: the inverse view matrix holds the view's centre, 40 + 320 / 2 =
    // 200.
    EXPECT_NEAR(cam->GetInverseViewMat().m[12], 200.0f, 1e-2f);
}

TEST_F(Cameras, BuiltinsCheckTheirArguments) {
    CCamera* cam = ViewCamera(0, 0, 320, 180);
    const double id = cam->GetID();
    auto outcome = CallCatching("camera_set_view_mat", {Real(id), valuetest::Real(3)});
    EXPECT_NE(outcome.error.find("camera_set_view_mat() - array invalid (has it been created properly?)"),
              std::string::npos);
    // A copy, taken before the refused call, so that the comparison below can show that the call
    // left the camera's matrix alone.
    const Matrix before = cam->GetViewMat();
    ScriptValue fifteen;
    // Writing through ElementForWrite makes the empty value an array and extends it. Fifteen
    // entries are one short of a 4 x 4 matrix, so this passes the array check and fails on the
    // count.
    for (int i = 0; i < 15; ++i)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&fifteen, i), 1.0);
    outcome = CallCatching("camera_set_view_mat", {Real(id), fifteen});
    EXPECT_NE(outcome.error.find("camera_set_view_mat() - must be 16 entries in array"), std::string::npos);
    EXPECT_EQ(std::memcmp(before.m, cam->GetViewMat().m, sizeof before.m), 0);
    outcome = CallCatching("camera_get_view_x", {});
    EXPECT_EQ(outcome.error, "camera_get_view_x() - wrong number of arguments");
    EXPECT_EQ(outcome.result.real, -1.0);
    outcome = CallCatching("camera_create", {Real(1)});
    EXPECT_EQ(outcome.error, "camera_create() - doesn't take any arguments");
    // An id without a camera gives -1 as the result.
    EXPECT_EQ(CallReal("camera_get_view_width", {Real(999)}), -1.0);

    // Getters never rebuild; the matrix getter does.
    graphicstest::Call("camera_set_view_pos", {Real(id), Real(100), Real(20)});
    // The new position is readable at once, while the matrices still belong to the old one.
    EXPECT_EQ(CallReal("camera_get_view_x", {Real(id)}), 100);
    EXPECT_TRUE(cam->NeedsUpdate());
    ScriptValue view = CallCatching("camera_get_view_mat", {Real(id)}).result;
    EXPECT_FALSE(cam->NeedsUpdate());
    ASSERT_EQ(view.Kind(), VALUE_ARRAY);
    EXPECT_EQ(view.arr->rows[0].count, 16);
    EXPECT_FLOAT_EQ(static_cast<float>(view.arr->rows[0].elements[12].real), cam->GetViewMat().m[12]);
}

TEST_F(Cameras, IdsAreSlotsAndAreReused) {
    CCamera* a = CameraManager::CreateCamera();
    CCamera* b = CameraManager::CreateCamera();
    EXPECT_EQ(a->GetID(), 0);
    EXPECT_EQ(b->GetID(), 1);
    // Camera 0 is made active before it is destroyed, so that the manager has to drop its
    // reference too; the built-in then reports -1.
    CameraManager::SetActiveCamera(0);
    graphicstest::Call("camera_destroy", {Real(0)});
    EXPECT_EQ(CameraManager::GetActiveCamera(), nullptr);
    EXPECT_EQ(CallReal("camera_get_active", {}), -1);
    // The freed slot 0 is handed out again, although camera 1 is still alive.
    EXPECT_EQ(CameraManager::CreateCamera()->GetID(), 0);
}

TEST_F(Cameras, AClearedManagerNumbersItsCamerasFromTheStartAgain) {
    // A room's own cameras are made past the ones made before it.
    CameraManager::CreateCamera();
    // The room's camera takes slot 1, after the plain camera in slot 0, so the next one made is 2.
    CameraManager::CreateFromRoomView(RoomView{});
    CameraManager::FinishRoomCameras();
    EXPECT_EQ(CameraManager::CreateCamera()->GetID(), 2);
    // A new game (or a test's next game in the same process) starts afresh.
    CameraManager::Clear();
    EXPECT_EQ(CameraManager::CreateCamera()->GetID(), 0);
}

// The loader's order: no cameras, then (version-2 runtime only) the
// default camera, camera 0, then the rooms' own after it.
TEST_F(Cameras, TheDefaultCameraComesFirstInTheVersion2RuntimeOnly) {
    graphicstest::EnsureRegistered();
    for (bool version2 : {true, false}) {
        SCOPED_TRACE(version2 ? "version-2 runtime" : "version-1 runtime");
        // The second pass starts with the cameras of the first still in place. Getting id 0 at its
        // end shows that the reset removed them.
        Room_Hooks().camerasReset(version2);
        EXPECT_EQ(CallReal("camera_get_default", {}), version2 ? 0 : -1);
        if (version2) {
            EXPECT_EQ(Room_Hooks().cameraFromView(RoomView{}), 1);
            EXPECT_EQ(Room_Hooks().cameraFromView(RoomView{}), 2);
        }
        Room_Hooks().camerasRoomsRead();
        EXPECT_EQ(CallReal("camera_get_default", {}), version2 ? 0 : -1);
        // In version 2 the default camera is 0 and the two room cameras are 1 and 2, leaving 3. In
        // version 1 nothing has been made yet, so the first id is 0.
        EXPECT_EQ(CallReal("camera_create", {}), version2 ? 3 : 0);
    }
}

TEST_F(Cameras, SaveAndRestore) {
    CCamera* a = ViewCamera(10, 20, 320, 180, 30);
    a->target = 100005;
    a->beginScript = 3;
    a->roomMade = true;
    a->kept = true;
    CameraManager::CreateCamera();
    CCamera* c = CameraManager::CreateCamera();
    // Leaves a hole between slots 0 and 2. The save has to keep it, because scripts hold cameras
    // by id and a closed gap would renumber camera 2.
    CameraManager::DestroyCamera(1);
    // A pending rebuild is part of the saved state and is expected back on camera 2.
    c->needsUpdate = true;
    // Copies, because Clear below ends the camera that a points to. After it neither a nor c may
    // be used.
    const Matrix view = a->GetViewMat(), inverse = a->GetInverseViewProjMat();

    CMemoryBuffer buffer;
    CameraManager::WriteToBuffer(&buffer);
    CameraManager::Clear();
    CameraManager::CreateCamera()->viewX = 77; // replaced by the load
    CameraManager::PrepareForRoom();
    // Taken after PrepareForRoom and compared after the load: reading cameras back must replace
    // the cameras but not this instance.
    CInstance* scripts = CameraManager::ScriptInstance();
    // Writing left the position at the end of the buffer, so it has to be rewound before reading.
    buffer.Seek(0, 0);
    ASSERT_TRUE(CameraManager::ReadFromBuffer(&buffer));
    // The room under way keeps the instance its camera scripts run on.
    EXPECT_EQ(CameraManager::ScriptInstance(), scripts);
    EXPECT_NE(scripts, nullptr);

    CCamera* ra = CameraManager::GetCamera(0);
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(CameraManager::GetCamera(1), nullptr);
    ASSERT_NE(CameraManager::GetCamera(2), nullptr);
    EXPECT_TRUE(CameraManager::GetCamera(2)->NeedsUpdate());
    EXPECT_EQ(std::memcmp(ra->GetViewMat().m, view.m, sizeof view.m), 0);
    EXPECT_EQ(std::memcmp(ra->GetInverseViewProjMat().m, inverse.m, sizeof inverse.m), 0);
    EXPECT_EQ(ra->viewX, 10);
    EXPECT_EQ(ra->angle, 30);
    EXPECT_EQ(ra->target, 100005);
    EXPECT_EQ(ra->beginScript, 3);
    // Both flags were set before saving and come back false, so they are not restored with the
    // camera.
    EXPECT_FALSE(ra->roomMade);
    EXPECT_FALSE(ra->kept);

    // A save cut short changes nothing.
    CMemoryBuffer cut;
    CameraManager::WriteToBuffer(&cut);
    cut.data.resize(cut.data.size() - 10);
    cut.Seek(0, 0);
    // Changed after the second save was written, which still holds 10. If the reader replaced
    // cameras before finding the data too short, 55 would be lost.
    ra->viewX = 55;
    EXPECT_FALSE(CameraManager::ReadFromBuffer(&cut));
    EXPECT_EQ(CameraManager::GetCamera(0)->viewX, 55);
}

TEST_F(Cameras, RoomCamerasAreClonedAndReleased) {
    RoomView entry;
    entry.x = 16, entry.y = 8, entry.width = 320, entry.height = 180;
    entry.hborder = 40, entry.vspeed = 4, entry.object = 2;
    // The entry's fields are spread over the camera: hborder becomes borderX, vspeed becomes
    // speedY and object becomes the target to follow.
    CCamera* fromRoom = CameraManager::CreateFromRoomView(entry);
    CameraManager::FinishRoomCameras();
    EXPECT_EQ(fromRoom->borderX, 40);
    EXPECT_EQ(fromRoom->speedY, 4);
    EXPECT_EQ(fromRoom->target, 2);
    CCamera* clone = CameraManager::CloneCamera(fromRoom->GetID());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->roomMade);
    EXPECT_EQ(std::memcmp(clone->GetViewMat().m, fromRoom->GetViewMat().m, sizeof(Matrix)), 0);
    // The view has to name the clone before PrepareForRoom, which sets up the cache that is read
    // next.
    room->views[0].camera = clone->GetID();
    CameraManager::PrepareForRoom();
    EXPECT_EQ(CameraManager::ViewCameraCache(1), clone);
    EXPECT_NE(CameraManager::ScriptInstance(), nullptr);
    // The id is kept because the release below frees the clone, after which its pointer may not be
    // read.
    const int32_t cloneId = clone->GetID();
    CameraManager::ReleaseRoomCameras();
    EXPECT_EQ(CameraManager::GetCamera(cloneId), nullptr);
    // Only the clone goes. The camera made from the room's entry stays and can be cloned again,
    // and the cache is emptied so that it holds no pointer to the freed clone.
    EXPECT_NE(CameraManager::GetCamera(fromRoom->GetID()), nullptr);
    EXPECT_EQ(CameraManager::ViewCameraCache(1), nullptr);
}

// Set by the script function below to the instance it was run on; the test sets it to null before
// each run.
CInstance* g_cameraScriptSelf = nullptr;

ScriptValue& RecordCameraScriptSelf(CInstance* self, CInstance*, ScriptValue& result, int, ScriptValue**) {
    g_cameraScriptSelf = self;
    return result;
}

// The entry is found by name: the script called "cam" links to "vsl_Script_cam".
const CompiledFunction kCameraScript[] = {
    {"vsl_Script_cam", reinterpret_cast<void*>(&RecordCameraScriptSelf)}};
CompiledCodeInfo g_cameraScriptInfo{0, 0, 1, nullptr, nullptr, kCameraScript, nullptr};

// With the header's global-object switch a camera's scripts run on the
// global object; without it on the cameras' own script instance.
TEST_F(Cameras, ScriptsRunOnTheGlobalObjectWhenTheHeaderSaysSo) {
    std::vector<uint8_t> image;
    ASSERT_TRUE(LoadOneScriptChunk(image, "cam"));
    // The function table must be in place before Link, which looks the script's function up in it.
    CompiledCode_SetInfo(&g_cameraScriptInfo);
    ASSERT_TRUE(Script_Get(0)->Link());

    CCamera* c = ViewCamera(0, 0, 320, 180);
    c->beginScript = 0;
    // The header flags are global, so they are kept here and put back at the end for the tests
    // that follow.
    const uint32_t saved = g_GameData.infoFlags;
    g_GameData.infoFlags |= 0x8000;
    g_cameraScriptSelf = nullptr;
    c->RunBeginScript();
    EXPECT_EQ(g_cameraScriptSelf, GC_GlobalAsSelf());
    EXPECT_NE(g_cameraScriptSelf, nullptr);
    g_GameData.infoFlags = saved & ~0x8000u;
    // The cameras' script instance is made here. The second run needs it, as the flag is now off.
    CameraManager::PrepareForRoom();
    // Without this reset the global object from the first run would still be there if the script
    // failed to run.
    g_cameraScriptSelf = nullptr;
    c->RunBeginScript();
    EXPECT_EQ(g_cameraScriptSelf, CameraManager::ScriptInstance());
    EXPECT_NE(g_cameraScriptSelf, nullptr);
    g_GameData.infoFlags = saved;
    Scripts_Free();
    // Takes the table away again once the scripts that link to it are freed.
    CompiledCode_SetInfo(nullptr);
}


// The camera a script destroys, and what the script saw of it.
int32_t g_doomedCamera = -1;

// Destroys whichever camera the global names, so one script serves both for ending its own camera
// and for leaving it alone.
ScriptValue& DestroyDoomedCamera(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    CameraManager::DestroyCamera(g_doomedCamera);
    return result;
}

const CompiledFunction kDestroyingScript[] = {
    {"vsl_Script_doom", reinterpret_cast<void*>(&DestroyDoomedCamera)}};
CompiledCodeInfo g_destroyingScriptInfo{0, 0, 1, nullptr, nullptr, kDestroyingScript, nullptr};

// A camera script may destroy its own camera: the follow and the script's
// caller then leave the freed camera alone (the sanitizer build stops at
// any touch of it) and say it is gone.
TEST_F(Cameras, AScriptThatDestroysItsCameraLeavesItAlone) {
    std::vector<uint8_t> image;
    ASSERT_TRUE(LinkOneScript(image, "doom", &g_destroyingScriptInfo));
    // Makes the instance the camera scripts run on, as no room start has done so here.
    CameraManager::PrepareForRoom();

    // The update script: the follow stops there, before the rebuild it
    // would make for the moved rectangle.
    CCamera* c = ViewCamera(0, 0, 320, 180);
    c->updateScript = 0;
    // Gives the follow a reason to rebuild, so that going on after the script would touch the
    // freed camera.
    c->needsUpdate = true;
    // The id is stored before the run because c dangles once the script returns; the check
    // afterwards goes by id alone.
    g_doomedCamera = c->GetID();
    EXPECT_FALSE(c->FollowTarget());
    EXPECT_EQ(CameraManager::GetCamera(g_doomedCamera), nullptr);

    // A begin script says so too; one that leaves its camera says it is
    // still there.
    CCamera* d = ViewCamera(0, 0, 320, 180);
    d->beginScript = 0;
    // One past the camera's id names no camera, so the script runs but destroys nothing, and the
    // result has to be true.
    g_doomedCamera = d->GetID() + 1;
    EXPECT_TRUE(d->RunBeginScript());
    g_doomedCamera = d->GetID();
    EXPECT_FALSE(d->RunBeginScript());
    EXPECT_EQ(CameraManager::GetCamera(g_doomedCamera), nullptr);
    Scripts_Free();
}

} // namespace
