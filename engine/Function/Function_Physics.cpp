// The physics built-ins: the world, fixture templates and bodies, joints,
// particles and debug drawing, in the script's pixels and degrees.
//
// What must stay true: every built-in checks the room's world and the
// calling instance's record before it converts a value; a message is a
// non-fatal report unless the shape of the call makes it fatal (a bind
// without shape or with too few polygon points).
#include "engine/Function/Function_Physics.h"

#include <cmath>
#include <cstdio>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/GameStep.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Turns script calls into calls on the room's physics world, on fixture templates, on an
// instance's physics record and on joints. A built-in looks up its targets first; when one is
// missing it reports one of the texts below and leaves, so the result stays at the default set
// before. Positions and lengths are multiplied by the world's pixels_to_metres on the way in,
// which is why many built-ins need the world even when they change something else. Templates are
// filled in over several calls and then bound to instances, while joints are made between two
// instances that already have records. The registration function at the end ties the built-ins to
// their script names and sets the hooks through which the step and room code reach physics.
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoFixture = "The physics fixture does not exist";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
constexpr const char* kNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";
constexpr const char* kNoJoint = "A joint does not exist";

// The false passed on makes the report non-fatal, so control comes back here and the caller has to
// leave by itself. Built-ins do both in one statement by returning this void call.
void ReportPhysics(const char* text) {
    Error_Report(text, false);
}

// A friction below 0 becomes 0; any other value, one that is no number
// too, is kept.
float NotNegative(float v) {
    return v < 0.0f ? 0.0f : v;
}

// Results go back to the script as reals, so ids, flags and the -1 of a failure all pass through a
// double.
void SetPhysicsResult(ScriptValue& result, double value) {
    ScriptValue_SetReal(&result, value);
}

// The identity test has to come first, because the flags may be read only once the pointer is
// known to be an instance. Either flag alone, destroyed or deactivated, rules the instance out.
bool UsableInstance(const CInstance* in) {
    return Instance_IsInstance(in) && (in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

// Gives null in three cases: the pointer is no instance, the instance has no physics object, or
// that object is of another type than CInstancePhysics. Callers therefore need one null check.
// Destroyed and deactivated instances are not filtered here; loops that care ask UsableInstance as
// well.
CInstancePhysics* PhysicsRecordOf(CInstance* in) {
    return Instance_IsInstance(in) ? dynamic_cast<CInstancePhysics*>(in->physics) : nullptr;
}

// --- the world ---------------------------------------------------------------------------------

KK_BUILTIN(F_PhysicsWorldCreate) {
    BuiltinArgs<1> a(argc, args);
    CRoomData* room = Run_Room();
    // The world belongs to a room, so without a room there is nothing to attach it to, and
    // argument 0 is not even read.
    if (room == nullptr) return ReportPhysics(kNoRoom);
    Physics_CreateWorld(room, Arg_GetFloat(a, 0), Physics_GameSpeed());
}

// Tells two failures apart: no room at all, and a room without a world. The room is tested first
// so that the more basic cause is the one reported. At most one message is given, and a null
// return means it has been given already, so callers stay silent.
CRoomPhysicsWorld* WorldOrReport() {
    if (Run_Room() == nullptr) {
        ReportPhysics(kNoRoom);
        return nullptr;
    }
    CRoomPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr) ReportPhysics(kNoWorld);
    return world;
}

KK_BUILTIN(F_PhysicsWorldGravity) {
    BuiltinArgs<2> a(argc, args);
    // Any gravity is taken, one without a finite size too: the library
    // steps on with it (the bodies it moves lose their place, nothing more).
    if (CRoomPhysicsWorld* w = WorldOrReport()) {
        // Each component is read in a statement of its own, which fixes the order of conversion;
        // as arguments of one call they could be evaluated in either order. The values go on
        // without the pixel scale.
        const float gx = Arg_GetFloat(a, 0);
        const float gy = Arg_GetFloat(a, 1);
        w->SetGravity(gx, gy);
    }
}
KK_BUILTIN(F_PhysicsWorldUpdateSpeed) {
    BuiltinArgs<1> a(argc, args);
    // The number is stored as the script gave it, zero and negative values included; no range is
    // applied here.
    if (CRoomPhysicsWorld* w = WorldOrReport()) w->update_speed = Arg_GetInt32(a, 0);
}
KK_BUILTIN(F_PhysicsWorldUpdateIterations) {
    BuiltinArgs<1> a(argc, args);
    if (CRoomPhysicsWorld* w = WorldOrReport()) w->iterations = Arg_GetInt32(a, 0);
}
KK_BUILTIN(F_PhysicsPauseEnable) {
    BuiltinArgs<1> a(argc, args);
    // Asks for the current world directly instead of through WorldOrReport, so a missing room and
    // a missing world give the same message, one that carries the built-in's name.
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    if (w == nullptr) return ReportPhysics("physics_pause_enable() The current room does not have a physics world representation");
    w->paused = Arg_GetBool(a, 0);
}

KK_BUILTIN(F_PhysicsWorldDrawDebug) {
    BuiltinArgs<1> a(argc, args);
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    if (w == nullptr) return ReportPhysics(kNoWorld);
    w->DrawDebug(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_PhysicsDrawDebug) {
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    if (w == nullptr) return ReportPhysics(kNoWorld);
    // The record gets the inverse of the scale to go from metres back to pixels: with
    // pixels_to_metres at 0.1 it is handed 10. The world check above has to stay ahead of this
    // division. A caller without a physics record draws nothing and gets no message.
    if (CInstancePhysics* r = PhysicsRecordOf(self)) r->DrawDebug(1.0f / w->pixels_to_metres);
}

// --- fixture templates ----------------------------------------------------------------------------

KK_BUILTIN(F_PhysicsFixtureCreate) {
    // The script receives only the template's number. Later fixture built-ins find the template
    // again through PhysicsFixture_Find with that number as argument 0.
    SetPhysicsResult(result, PhysicsFixture_Create()->fixture_id);
}
KK_BUILTIN(F_PhysicsFixtureDelete) {
    BuiltinArgs<1> a(argc, args);
    PhysicsFixture_Delete(Arg_GetInt32(a, 0));
}

// The template of argument 0, and with needWorld the current world too.
CPhysicsFixtureDef* TemplateArg(const ScriptValue* a, bool needWorld, CRoomPhysicsWorld** world) {
    // The template is looked up before the world, so a call with a bad id in a room without a
    // world reports the missing fixture, not the missing world.
    CPhysicsFixtureDef* def = PhysicsFixture_Find(Arg_GetInt32(a, 0));
    if (def == nullptr) {
        ReportPhysics(kNoFixture);
        return nullptr;
    }
    // With needWorld false the world pointer is never written, which is why such callers may pass
    // null for it. With needWorld true it must point to a variable, and a non-null return then
    // guarantees that the variable holds a world.
    if (!needWorld) return def;
    *world = Physics_CurrentWorld();
    if (*world == nullptr) {
        ReportPhysics(kNoWorld);
        return nullptr;
    }
    return def;
}

KK_BUILTIN(F_PhysicsFixtureSetCircleShape) {
    BuiltinArgs<2> a(argc, args);
    CRoomPhysicsWorld* w = nullptr;
    // The radius is stored in metres: 32 pixels at a scale of 0.1 become 3.2. The conversion uses
    // the world of this moment, so a world has to exist before the shape is set, not just before
    // the bind.
    if (CPhysicsFixtureDef* d = TemplateArg(a, true, &w)) d->SetCircleShape(Arg_GetFloat(a, 1) * w->pixels_to_metres);
}
KK_BUILTIN(F_PhysicsFixtureSetBoxShape) {
    BuiltinArgs<3> a(argc, args);
    CRoomPhysicsWorld* w = nullptr;
    if (CPhysicsFixtureDef* d = TemplateArg(a, true, &w)) {
        // Both values are half sizes, measured from the centre of the box. A box of 64 by 32
        // pixels is given as 32 and 16, which a scale of 0.1 turns into 3.2 and 1.6.
        const float halfWidth = Arg_GetFloat(a, 1), halfHeight = Arg_GetFloat(a, 2);
        d->SetBoxShape(halfWidth * w->pixels_to_metres, halfHeight * w->pixels_to_metres);
    }
}
KK_BUILTIN(F_PhysicsFixtureSetEdgeShape) {
    BuiltinArgs<5> a(argc, args);
    CRoomPhysicsWorld* w = nullptr;
    if (CPhysicsFixtureDef* d = TemplateArg(a, true, &w)) {
        const float s = w->pixels_to_metres;
        // The four coordinates are converted in argument order, the first end point and then the
        // second, each scaled on its own.
        const float x1 = Arg_GetFloat(a, 1) * s, y1 = Arg_GetFloat(a, 2) * s;
        const float x2 = Arg_GetFloat(a, 3) * s, y2 = Arg_GetFloat(a, 4) * s;
        d->SetEdgeShape(x1, y1, x2, y2);
    }
}
KK_BUILTIN(F_PhysicsFixtureSetPolygonShape) {
    BuiltinArgs<1> a(argc, args);
    // Only the kind of shape is chosen here, so no length is scaled and no world is asked for. The
    // corners follow through physics_fixture_add_point, which does need a world.
    if (CPhysicsFixtureDef* d = TemplateArg(a, false, nullptr)) d->SetPolygonShape();
}
KK_BUILTIN(F_PhysicsFixtureSetChainShape) {
    BuiltinArgs<2> a(argc, args);
    if (CPhysicsFixtureDef* d = TemplateArg(a, false, nullptr)) d->SetChainShape(Arg_GetBool(a, 1));
}
KK_BUILTIN(F_PhysicsFixtureAddPoint) {
    BuiltinArgs<3> a(argc, args);
    CRoomPhysicsWorld* w = nullptr;
    CPhysicsFixtureDef* d = TemplateArg(a, true, &w);
    // TemplateArg has already reported the cause. Past this line both d and w are set, so the
    // scale can be read without a further check.
    if (d == nullptr) return;
    const float s = w->pixels_to_metres;
    const float x = Arg_GetFloat(a, 1) * s, y = Arg_GetFloat(a, 2) * s;
    // AddPoint says only whether it took the point, so this one text covers every reason for a
    // refusal. The report is not fatal, and the script runs on with the template as AddPoint left
    // it.
    if (!d->AddPoint(x, y))
        ReportPhysics("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}

// Makes a whole built-in from one assignment. The body is expanded where d is the template found
// and a holds the arguments, so it must use exactly these names. No world is required, because the
// values set this way are not lengths. The macro is undefined again after its last use.
#define KK_FIXTURE_SETTER(Name, body)                                                                        \
    KK_BUILTIN(Name) {                                                                                       \
        BuiltinArgs<2> a(argc, args);                                                                        \
        CPhysicsFixtureDef* d = TemplateArg(a, false, nullptr);                                                 \
        if (d == nullptr) return;                                                                            \
        body;                                                                                                \
    }
// These change the template alone; nothing here reaches out to instances. Three details differ
// between them: friction is clamped at 0 from below, the collision group is cut to 16 bits, so
// that 32768 ends up as -32768, and the kinematic setter reads no value and can only switch its
// flag on.
KK_FIXTURE_SETTER(F_PhysicsFixtureSetDensity, d->density = Arg_GetFloat(a, 1))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetRestitution, d->restitution = Arg_GetFloat(a, 1))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetFriction, d->friction = NotNegative(Arg_GetFloat(a, 1)))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetCollisionGroup, d->filter.group = static_cast<int16_t>(Arg_GetInt32(a, 1)))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetSensor, d->sensor = Arg_GetBool(a, 1))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetLinearDamping, d->linear_damping = Arg_GetFloat(a, 1))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetAngularDamping, d->angular_damping = Arg_GetFloat(a, 1))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetAwake, d->awake = Arg_GetBool(a, 1))
KK_FIXTURE_SETTER(F_PhysicsFixtureSetKinematic, d->kinematic = true)
#undef KK_FIXTURE_SETTER

int32_t BindTemplate(CInstance* self, CInstance* other, int32_t id, int32_t target, float ox, float oy) {
    // As in TemplateArg the template is checked before the world, but a missing world is reported
    // with the text meant for binding. Both failures return -1, which the two bind built-ins hand
    // to the script.
    CPhysicsFixtureDef* def = PhysicsFixture_Find(id);
    if (def == nullptr) {
        ReportPhysics(kNoFixture);
        return -1;
    }
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    if (w == nullptr) {
        ReportPhysics(kNoBindWorld);
        return -1;
    }
    // Stays at -1 when the target matches no usable instance. When it matches several, each gets
    // the fixture and the number returned is that of the last one bound: three matches whose binds
    // give 4, 5 and 6 return 6.
    int32_t number = -1;
    CInstanceIterator it;
    // The calling instance is both self and other, so -2 names it too.
    it.Begin(target, self, self, false);
    for (CInstance* in = it.Current(); in != nullptr; it.Advance(), in = it.Current()) {
        // The target may cover instances that are destroyed or deactivated; these are passed over
        // so that they get no fixture.
        if (!UsableInstance(in)) continue;
        number = w->BindFixture(def, in, ox, oy);
    }
    return number;
}

KK_BUILTIN(F_PhysicsFixtureBind) {
    BuiltinArgs<2> a(argc, args);
    // The two arguments are converted in separate initialisers, hence in order, before
    // BindTemplate looks at anything. This form is the extended one with both offsets at 0.
    const int32_t id = Arg_GetInt32(a, 0), target = Arg_GetInt32(a, 1);
    SetPhysicsResult(result, BindTemplate(self, other, id, target, 0.0f, 0.0f));
}
KK_BUILTIN(F_PhysicsFixtureBindExt) {
    BuiltinArgs<4> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0), target = Arg_GetInt32(a, 1);
    // The offsets are handed on as the script gave them, without the scale that the shape
    // built-ins apply, so BindFixture receives them in the script's units.
    const float ox = Arg_GetFloat(a, 2), oy = Arg_GetFloat(a, 3);
    SetPhysicsResult(result, BindTemplate(self, other, id, target, ox, oy));
}

KK_BUILTIN(F_PhysicsRemoveFixture) {
    BuiltinArgs<2> a(argc, args);
    // Three outcomes can reach the script: -1 when there is no world or no matching instance with
    // a record, 0 when the removal found nothing to do, and 1 when it succeeded. With several
    // matches the last one decides.
    SetPhysicsResult(result, -1.0);
    if (Physics_CurrentWorld() == nullptr) return ReportPhysics(kNoBindWorld);
    CInstanceIterator it;
    it.Begin(Arg_GetInt32(a, 0), self, other, false);
    const int32_t number = Arg_GetInt32(a, 1);
    for (CInstance* in = it.Current(); in != nullptr; it.Advance(), in = it.Current()) {
        CInstancePhysics* r = PhysicsRecordOf(in);
        // An instance without a record is skipped silently here, unlike in the built-ins that act
        // on the caller, since a target may well mix instances with and without physics.
        if (!UsableInstance(in) || r == nullptr) continue;
        SetPhysicsResult(result, r->RemoveFixture(number) ? 1.0 : 0.0);
    }
}

// --- bodies -------------------------------------------------------------------------------------------

CInstancePhysics* SelfRecord(CInstance* self) {
    // Used by the built-ins that act on the calling instance. It reports a missing record itself,
    // so a null return only needs the caller to stop.
    CInstancePhysics* r = PhysicsRecordOf(self);
    if (r == nullptr) ReportPhysics(kNoBody);
    return r;
}

KK_BUILTIN(F_PhysicsGetDensity) {
    BuiltinArgs<1> a(argc, args);
    // Set first so that a caller without a record still returns -1. The same pattern holds for the
    // friction and restitution getters.
    SetPhysicsResult(result, -1.0);
    if (CInstancePhysics* r = SelfRecord(self)) SetPhysicsResult(result, r->GetDensity(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_PhysicsGetFriction) {
    BuiltinArgs<1> a(argc, args);
    SetPhysicsResult(result, -1.0);
    if (CInstancePhysics* r = SelfRecord(self)) SetPhysicsResult(result, r->GetFriction(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_PhysicsGetRestitution) {
    BuiltinArgs<1> a(argc, args);
    SetPhysicsResult(result, -1.0);
    if (CInstancePhysics* r = SelfRecord(self)) SetPhysicsResult(result, r->GetRestitution(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_PhysicsSetDensity) {
    BuiltinArgs<2> a(argc, args);
    // The result is 0 whether or not a record was found, so a script cannot tell from it if the
    // value was set.
    SetPhysicsResult(result, 0.0);
    if (CInstancePhysics* r = SelfRecord(self)) {
        const int32_t number = Arg_GetInt32(a, 0);
        r->SetDensity(number, Arg_GetFloat(a, 1));
    }
}
KK_BUILTIN(F_PhysicsSetFriction) {
    BuiltinArgs<2> a(argc, args);
    SetPhysicsResult(result, 0.0);
    if (CInstancePhysics* r = SelfRecord(self)) {
        const int32_t number = Arg_GetInt32(a, 0);
        // The same clamp as for a template's friction, so -0.5 is stored as 0 on either route.
        r->SetFriction(number, NotNegative(Arg_GetFloat(a, 1)));
    }
}
KK_BUILTIN(F_PhysicsSetRestitution) {
    BuiltinArgs<2> a(argc, args);
    SetPhysicsResult(result, 0.0);
    if (CInstancePhysics* r = SelfRecord(self)) {
        const int32_t number = Arg_GetInt32(a, 0);
        r->SetRestitution(number, Arg_GetFloat(a, 1));
    }
}

// The record of self and the world, with the body built-ins' messages.
bool BodyAndWorld(CInstance* self, CInstancePhysics** r, CRoomPhysicsWorld** w) {
    *r = SelfRecord(self);
    // The record is checked before the world, so a caller lacking both gets the message about its
    // body. When this returns false, one message has been given and w may still be null.
    if (*r == nullptr) return false;
    *w = Physics_CurrentWorld();
    if (*w == nullptr) {
        ReportPhysics(kNoWorld);
        return false;
    }
    return true;
}

// Selects the record's method in ApplyPush, so that the four push built-ins share one set of
// checks and conversions. A new kind needs a case in the switch there as well as a built-in of its
// own.
enum class Push { Force, Impulse, LocalForce, LocalImpulse };
void ApplyPush(CInstance* self, int argc, const ScriptValue* args, Push kind) {
    BuiltinArgs<4> a(argc, args);
    CInstancePhysics* r = nullptr;
    CRoomPhysicsWorld* w = nullptr;
    if (!BodyAndWorld(self, &r, &w)) return;
    const float s = w->pixels_to_metres;
    // Only the point is a length and takes the scale; the vector after it goes through unchanged.
    // At a scale of 0.1 the call (320, 240, 5, 0) pushes at (32, 24) with (5, 0). This holds for
    // the local kinds too.
    const float px = Arg_GetFloat(a, 0) * s, py = Arg_GetFloat(a, 1) * s;
    const float fx = Arg_GetFloat(a, 2), fy = Arg_GetFloat(a, 3);
    switch (kind) {
    case Push::Force: r->ApplyForce(px, py, fx, fy); break;
    case Push::Impulse: r->ApplyImpulse(px, py, fx, fy); break;
    case Push::LocalForce: r->ApplyLocalForce(px, py, fx, fy); break;
    case Push::LocalImpulse: r->ApplyLocalImpulse(px, py, fx, fy); break;
    }
}
KK_BUILTIN(F_PhysicsApplyForce) { ApplyPush(self, argc, args, Push::Force); }
KK_BUILTIN(F_PhysicsApplyImpulse) { ApplyPush(self, argc, args, Push::Impulse); }
KK_BUILTIN(F_PhysicsApplyLocalForce) { ApplyPush(self, argc, args, Push::LocalForce); }
KK_BUILTIN(F_PhysicsApplyLocalImpulse) { ApplyPush(self, argc, args, Push::LocalImpulse); }
KK_BUILTIN(F_PhysicsApplyTorque) {
    BuiltinArgs<1> a(argc, args);
    // The torque takes no scale, so the record alone is enough and the world is not asked for. The
    // angular impulse below takes none either, but it does report a missing world.
    if (CInstancePhysics* r = SelfRecord(self)) r->ApplyTorque(Arg_GetFloat(a, 0));
}
KK_BUILTIN(F_PhysicsApplyAngularImpulse) {
    BuiltinArgs<1> a(argc, args);
    CInstancePhysics* r = nullptr;
    CRoomPhysicsWorld* w = nullptr;
    if (BodyAndWorld(self, &r, &w)) r->ApplyAngularImpulse(Arg_GetFloat(a, 0));
}
KK_BUILTIN(F_PhysicsMassProperties) {
    BuiltinArgs<4> a(argc, args);
    CInstancePhysics* r = nullptr;
    CRoomPhysicsWorld* w = nullptr;
    if (!BodyAndWorld(self, &r, &w)) return;
    const float s = w->pixels_to_metres;
    // The centre is a position and is scaled; the mass and the last value are passed on as given.
    const float mass = Arg_GetFloat(a, 0), cx = Arg_GetFloat(a, 1) * s, cy = Arg_GetFloat(a, 2) * s;
    r->SetMassData(mass, cx, cy, Arg_GetFloat(a, 3));
}
KK_BUILTIN(F_PhysicsTestOverlap) {
    BuiltinArgs<4> a(argc, args);
    // Any early exit below, a missing record or world included, answers 0, the same as no overlap.
    SetPhysicsResult(result, 0.0);
    CInstancePhysics* r = nullptr;
    CRoomPhysicsWorld* w = nullptr;
    if (!BodyAndWorld(self, &r, &w)) return;
    const float s = w->pixels_to_metres;
    const float x = Arg_GetFloat(a, 0) * s, y = Arg_GetFloat(a, 1) * s;
    // Degrees become radians and keep their sign: 90 gives about 1.571.
    const float angle = Arg_GetFloat(a, 2) * kPhysicsPi / 180.0f;
    int32_t target = Arg_GetInt32(a, 3);
    // The self target is replaced by the caller's own id, so the iterator is started with a plain
    // instance id. Reading the id is possible here because BodyAndWorld has already shown that
    // self is an instance.
    if (target == kTargetSelf) target = self->id;
    CInstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* in = it.Current(); in != nullptr; it.Advance(), in = it.Current()) {
        if (!UsableInstance(in)) continue;
        // The first hit settles the answer, so the remaining instances are not tested. The
        // position and angle are those from the call, while self supplies the body to test with.
        if (w->TestOverlap(self, in, x, y, angle)) return SetPhysicsResult(result, 1.0);
    }
}

// --- joints ---------------------------------------------------------------------------------------------

CInstance* JointInstance(int32_t value, CInstance* self, CInstance* other) {
    if (value == kTargetSelf) return Instance_IsInstance(self) ? self : nullptr;
    if (value == kTargetOther) return Instance_IsInstance(other) ? other : nullptr;
    if (value >= 0 && value < kInstanceIdBase) {
        CObjectDef* def = Object_Find(value);
        // An unknown object and an object without instances are treated alike. Otherwise the head
        // of the object's list stands for it, so with several instances only that one gets the
        // joint.
        if (def == nullptr || def->instances_all.head == nullptr) return nullptr;
        return def->instances_all.head->instance;
    }
    return value >= kInstanceIdBase ? Instance_FindById(value) : nullptr;
}

// Steps 1 to 4 of every builder: both instances, both records, the world.
bool JointPair(const char* name, const ScriptValue* a, CInstance* self, CInstance* other, CInstancePhysics** ra,
               CInstancePhysics** rb, CRoomPhysicsWorld** w) {
    // Both ends are resolved before any output is written. The first that fails is reported with
    // the number the script passed, and the second is then not looked at. The same instance given
    // twice passes these checks.
    for (int32_t i = 0; i < 2; ++i) {
        if (JointInstance(Arg_GetInt32(a, i), self, other) == nullptr) {
            char text[256];
            std::snprintf(text, sizeof text, "Unable to find instance: %d", Arg_GetInt32(a, i));
            ReportPhysics(text);
            return false;
        }
    }
    *ra = PhysicsRecordOf(JointInstance(Arg_GetInt32(a, 0), self, other));
    *rb = PhysicsRecordOf(JointInstance(Arg_GetInt32(a, 1), self, other));
    *w = Physics_CurrentWorld();
    if (*ra == nullptr || *rb == nullptr) {
        // When a record and the world are both missing, the world is named as the cause. The
        // built-in's own name appears only in the message about a record, so that a script with
        // many joints shows which call failed.
        if (*w == nullptr) {
            ReportPhysics(kNoWorld);
        } else {
            char text[256];
            std::snprintf(text, sizeof text, "%s: An instance does not have an associated physics representation",
                          name);
            ReportPhysics(text);
        }
        return false;
    }
    if (*w == nullptr) {
        ReportPhysics(kNoWorld);
        return false;
    }
    return true;
}

// A builder's values after its two instances, read first to last, one
// statement each: inside one call's argument list the users' compiler reads
// them last to first.
class JointArgs {
public:
    // Scale is the world's pixels_to_metres and is applied by Length and Point alone. The argument
    // array is only pointed to, so it has to outlive this reader.
    JointArgs(const ScriptValue* a, float scale) : m_args(a), m_scale(scale) {}
    // Every read moves the position on by one, and all the other readers are built from Value and
    // Flag. The order of calls in a builder is therefore the order of the script's arguments;
    // swapping two reads swaps their values.
    float Value() { return Arg_GetFloat(m_args, m_next++); }
    bool Flag() { return Arg_GetBool(m_args, m_next++); }
    float Length() { return Value() * m_scale; }
    float Radians() { return Value() * kPhysicsPi / 180.0f; }
    // A room position, in metres.
    b2Vec2 Point() {
        // The x is read in its own statement because the order of evaluation between two
        // constructor arguments is not fixed, and both reads move the same counter.
        const float x = Length();
        return b2Vec2(x, Length());
    }
    // A direction or a local point, taken as it is.
    b2Vec2 Vector() {
        const float x = Value();
        return b2Vec2(x, Value());
    }

private:
    const ScriptValue* m_args;
    float m_scale;
    // Arguments 0 and 1 are the two instances, which JointPair has already dealt with.
    int32_t m_next = 2;
};

// Steps 1 to 4, then the body that follows the macro makes the joint from
// the world, both records and the values.
#define KK_JOINT_BUILDER(Fn, name, count)                                                                    \
    int32_t Fn##Make(CRoomPhysicsWorld* w, CInstancePhysics* ra, CInstancePhysics* rb, JointArgs& v);        \
    KK_BUILTIN(Fn) {                                                                                         \
        BuiltinArgs<count> a(argc, args);                                                                    \
        SetPhysicsResult(result, -1.0);                                                                      \
        CInstancePhysics* ra = nullptr;                                                                      \
        CInstancePhysics* rb = nullptr;                                                                      \
        CRoomPhysicsWorld* w = nullptr;                                                                      \
        if (!JointPair(name, a, self, other, &ra, &rb, &w)) return;                                          \
        JointArgs values(a, w->pixels_to_metres);                                                            \
        SetPhysicsResult(result, Fn##Make(w, ra, rb, values));                                               \
    }                                                                                                        \
    int32_t Fn##Make(CRoomPhysicsWorld* w, CInstancePhysics* ra, CInstancePhysics* rb, JointArgs& v)

// The count in the macro is 2 for the instances plus what the body reads: two points of two values
// and a flag make 7. In this and the following builders a final Flag may sit inside the call,
// because it is the only read left there and the others are already in locals.
KK_JOINT_BUILDER(F_PhysicsJointDistanceCreate, "physics_joint_distance_create", 7) {
    const b2Vec2 anchor1 = v.Point(), anchor2 = v.Point();
    return PhysicsJoint_Distance(w, ra, rb, anchor1, anchor2, v.Flag());
}
KK_JOINT_BUILDER(F_PhysicsJointRopeCreate, "physics_joint_rope_create", 8) {
    const b2Vec2 anchor1 = v.Point(), anchor2 = v.Point();
    // The length has to be read before the call, as the flag behind it is read within the call's
    // arguments.
    const float maxLength = v.Length();
    return PhysicsJoint_Rope(w, ra, rb, anchor1, anchor2, maxLength, v.Flag());
}
KK_JOINT_BUILDER(F_PhysicsJointRevoluteCreate, "physics_joint_revolute_create", 11) {
    const b2Vec2 anchor = v.Point();
    // The limits are angles and are turned from degrees into radians: -45 and 45 become about
    // -0.785 and 0.785. The torque and speed below go through unconverted.
    const float lower = v.Radians(), upper = v.Radians();
    const bool limit = v.Flag();
    const float maxTorque = v.Value(), speed = v.Value();
    const bool motor = v.Flag();
    return PhysicsJoint_Revolute(w, ra, rb, anchor, lower, upper, limit, maxTorque, speed, motor, v.Flag());
}
KK_JOINT_BUILDER(F_PhysicsJointPrismaticCreate, "physics_joint_prismatic_create", 13) {
    // The anchor is a room position and is scaled, while the axis is a direction and is not. The
    // limits of this joint are distances along that axis, so they use Length where the revolute
    // joint uses Radians.
    const b2Vec2 anchor = v.Point(), axis = v.Vector();
    const float lower = v.Length(), upper = v.Length();
    const bool limit = v.Flag();
    const float maxForce = v.Value(), speed = v.Value();
    const bool motor = v.Flag();
    return PhysicsJoint_Prismatic(w, ra, rb, anchor, axis, lower, upper, limit, maxForce, speed, motor, v.Flag());
}
KK_JOINT_BUILDER(F_PhysicsJointPulleyCreate, "physics_joint_pulley_create", 12) {
    // The ground points are room positions and take the scale; the two local points are passed on
    // as the script gave them. The reads add up to 4 points, a ratio and a flag, which with both
    // instances makes 12.
    const b2Vec2 ground1 = v.Point(), ground2 = v.Point(), local1 = v.Vector(), local2 = v.Vector();
    const float ratio = v.Value();
    return PhysicsJoint_Pulley(w, ra, rb, ground1, ground2, local1, local2, ratio, v.Flag());
}
KK_JOINT_BUILDER(F_PhysicsJointWheelCreate, "physics_joint_wheel_create", 12) {
    const b2Vec2 anchor = v.Point(), axis = v.Vector();
    const bool motor = v.Flag();
    // All four are read as plain values, in the order in which the script lists them.
    const float maxTorque = v.Value(), speed = v.Value(), frequency = v.Value(), damping = v.Value();
    return PhysicsJoint_Wheel(w, ra, rb, anchor, axis, motor, maxTorque, speed, frequency, damping, v.Flag());
}
// The reference angle is in degrees in the image_angle sense, as a body's
// angle is.
KK_JOINT_BUILDER(F_PhysicsJointWeldCreate, "physics_joint_weld_create", 8) {
    const b2Vec2 anchor = v.Point();
    // The minus sign turns the script's sense of rotation into the library's: a reference of 30
    // degrees is passed as about -0.524 radians.
    const float reference = -v.Radians(), frequency = v.Value(), damping = v.Value();
    return PhysicsJoint_Weld(w, ra, rb, anchor, reference, frequency, damping, v.Flag());
}
KK_JOINT_BUILDER(F_PhysicsJointFrictionCreate, "physics_joint_friction_create", 7) {
    const b2Vec2 anchor = v.Point();
    const float maxForce = v.Value(), maxTorque = v.Value();
    return PhysicsJoint_Friction(w, ra, rb, anchor, maxForce, maxTorque, v.Flag());
}
#undef KK_JOINT_BUILDER

// Written out without the builder macro because two of its arguments are ids of existing joints,
// which need a lookup and a message of their own. Both joints must be created before the gear that
// links them.
KK_BUILTIN(F_PhysicsJointGearCreate) {
    BuiltinArgs<5> a(argc, args);
    SetPhysicsResult(result, -1.0);
    CInstancePhysics* ra = nullptr;
    CInstancePhysics* rb = nullptr;
    CRoomPhysicsWorld* w = nullptr;
    if (!JointPair("physics_joint_gear_create", a, self, other, &ra, &rb, &w)) return;
    PhysicsJointRecord* j1 = PhysicsJoint_Find(Arg_GetInt32(a, 2));
    PhysicsJointRecord* j2 = PhysicsJoint_Find(Arg_GetInt32(a, 3));
    // One message covers either joint missing. The result is still -1 at this point.
    if (j1 == nullptr || j2 == nullptr) return ReportPhysics(kNoJoint);
    SetPhysicsResult(result, PhysicsJoint_Gear(w, ra, rb, j1, j2, Arg_GetFloat(a, 4)));
}

KK_BUILTIN(F_PhysicsJointEnableMotor) {
    BuiltinArgs<2> a(argc, args);
    PhysicsJointRecord* r = PhysicsJoint_Find(Arg_GetInt32(a, 0));
    // Joints are found by id alone, so the built-ins that switch, read or set a joint need neither
    // a world nor a record of the calling instance.
    if (r == nullptr) return ReportPhysics(kNoJoint);
    PhysicsJoint_EnableMotor(r, Arg_GetBool(a, 1));
}
KK_BUILTIN(F_PhysicsJointGetValue) {
    BuiltinArgs<2> a(argc, args);
    PhysicsJointRecord* r = PhysicsJoint_Find(Arg_GetInt32(a, 0));
    // Nothing is written to the result on this path, so it keeps whatever it held when the call
    // began.
    if (r == nullptr) return ReportPhysics(kNoJoint);
    SetPhysicsResult(result, PhysicsJoint_GetValue(r, Arg_GetInt32(a, 1)));
}
KK_BUILTIN(F_PhysicsJointSetValue) {
    BuiltinArgs<3> a(argc, args);
    PhysicsJointRecord* r = PhysicsJoint_Find(Arg_GetInt32(a, 0));
    if (r == nullptr) return ReportPhysics(kNoJoint);
    const int32_t number = Arg_GetInt32(a, 1);
    // The value is read as a real and is not narrowed to float here, unlike the values used to
    // create a joint. The number before it selects which of the joint's values is set.
    PhysicsJoint_SetValue(r, number, Arg_GetReal(a, 2));
}
KK_BUILTIN(F_PhysicsJointDelete) {
    BuiltinArgs<1> a(argc, args);
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    // Deleting does need the world, which is passed down to the joint code. The bool that
    // DeleteJoint returns is dropped, so an id that matches no joint passes without a message from
    // here.
    if (w == nullptr) return ReportPhysics(kNoWorld);
    w->DeleteJoint(Arg_GetInt32(a, 0));
}

} // namespace

// Lets code that holds a world delete a joint by id; the work and the meaning of the returned bool
// are those of PhysicsJoint_Delete.
bool CRoomPhysicsWorld::DeleteJoint(int32_t id) {
    return PhysicsJoint_Delete(this, id);
}

// Must run before scripts use these names and before the step and room code rely on the hooks.
void Physics_RegisterBuiltins() {
    // The hooks are plain assignments: a second registration sets the same functions again, and a
    // hook set elsewhere before is replaced.
    GameStep_Hooks().physicsStep = Physics_StepHook;
    Room_Hooks().physicsRoomGone = Physics_RoomGone;
    Room_Hooks().physicsHasWorld = Physics_HasWorld;
    Room_Hooks().physicsCreateBody = Physics_CreateInstanceBody;

    // Each entry gives the script name, the function and the number of arguments. When a built-in
    // starts to read a further argument, its count here has to grow with it.
    Builtin_Register("physics_world_create", F_PhysicsWorldCreate, 1);
    Builtin_Register("physics_world_gravity", F_PhysicsWorldGravity, 2);
    Builtin_Register("physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1);
    Builtin_Register("physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1);
    Builtin_Register("physics_pause_enable", F_PhysicsPauseEnable, 1);
    Builtin_Register("physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1);
    Builtin_Register("physics_draw_debug", F_PhysicsDrawDebug, 0);

    Builtin_Register("physics_fixture_create", F_PhysicsFixtureCreate, 0);
    Builtin_Register("physics_fixture_delete", F_PhysicsFixtureDelete, 1);
    Builtin_Register("physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2);
    Builtin_Register("physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3);
    Builtin_Register("physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5);
    Builtin_Register("physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1);
    Builtin_Register("physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2);
    Builtin_Register("physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3);
    Builtin_Register("physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2);
    Builtin_Register("physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2);
    Builtin_Register("physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2);
    Builtin_Register("physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2);
    Builtin_Register("physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2);
    Builtin_Register("physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2);
    Builtin_Register("physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2);
    Builtin_Register("physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2);
    Builtin_Register("physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1);
    Builtin_Register("physics_fixture_bind", F_PhysicsFixtureBind, 2);
    Builtin_Register("physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4);
    Builtin_Register("physics_remove_fixture", F_PhysicsRemoveFixture, 2);

    Builtin_Register("physics_get_density", F_PhysicsGetDensity, 1);
    Builtin_Register("physics_get_friction", F_PhysicsGetFriction, 1);
    Builtin_Register("physics_get_restitution", F_PhysicsGetRestitution, 1);
    Builtin_Register("physics_set_density", F_PhysicsSetDensity, 2);
    Builtin_Register("physics_set_friction", F_PhysicsSetFriction, 2);
    Builtin_Register("physics_set_restitution", F_PhysicsSetRestitution, 2);
    Builtin_Register("physics_apply_force", F_PhysicsApplyForce, 4);
    Builtin_Register("physics_apply_impulse", F_PhysicsApplyImpulse, 4);
    Builtin_Register("physics_apply_local_force", F_PhysicsApplyLocalForce, 4);
    Builtin_Register("physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4);
    Builtin_Register("physics_apply_torque", F_PhysicsApplyTorque, 1);
    Builtin_Register("physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1);
    Builtin_Register("physics_mass_properties", F_PhysicsMassProperties, 4);
    Builtin_Register("physics_test_overlap", F_PhysicsTestOverlap, 4);

    // The counts here repeat those given to the joint builder macro, so a change to a builder's
    // values has to be made in both places.
    Builtin_Register("physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7);
    Builtin_Register("physics_joint_rope_create", F_PhysicsJointRopeCreate, 8);
    Builtin_Register("physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11);
    Builtin_Register("physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13);
    Builtin_Register("physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12);
    Builtin_Register("physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12);
    Builtin_Register("physics_joint_weld_create", F_PhysicsJointWeldCreate, 8);
    Builtin_Register("physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7);
    Builtin_Register("physics_joint_gear_create", F_PhysicsJointGearCreate, 5);
    Builtin_Register("physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2);
    Builtin_Register("physics_joint_get_value", F_PhysicsJointGetValue, 2);
    Builtin_Register("physics_joint_set_value", F_PhysicsJointSetValue, 3);
    Builtin_Register("physics_joint_delete", F_PhysicsJointDelete, 1);

    // The particle built-ins register themselves, so this one call brings in the whole physics
    // family.
    PhysicsParticles_RegisterBuiltins();
}
