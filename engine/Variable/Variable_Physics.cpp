// The physics built-in variables (phy_...): an instance's body read and
// steered in the script's pixels, degrees and steps, converted to the
// engine's metres, radians and seconds in single precision.
//
// What must stay true: getters never report errors (no record or no world:
// undefined; no contact point: the preset unset value stays); setters check
// the room's world (where needed) and then the instance's record before they
// convert the value, and change nothing when either is missing.
#include <cmath>

#include "engine/Code/Code_Error.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Kept as a float so that the angle conversions stay in single precision; a double constant would
// promote them and alter the last digits.
constexpr float kPhysicsPi = 3.1415927f;


// Returns true because an undefined value is still an answer: the getter succeeded. The payload
// and flags are cleared so that nothing of the earlier value remains beside the new kind.
bool Undefined(ScriptValue* out) {
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    return true;
}

// Looked up afresh at each use and not cached. It is null when the room has no physics, so callers
// test it, or rely on CanSet having done so.
IPhysicsWorld* World() {
    return Instance_Services()->RoomPhysicsWorld();
}

// Used to turn speeds per second into speeds per step and back. A version 2 runtime has one game
// speed; otherwise the running room's own speed counts, or 0 without a room.
float StepsPerSecond() {
    // Needs no null test: BuiltinVar_Rooms gives a default object when no real one has been set.
    IRoomVariables* rooms = BuiltinVar_Rooms();
    if (rooms->Version2Runtime()) return static_cast<float>(rooms->GameSpeed());
    RoomVariableFields* room = rooms->CurrentRoom();
    return room != nullptr ? static_cast<float>(room->speed) : 0.0f;
}

// The setter's checks, in order: the room's world (when needed), then the
// instance's record.
bool CanSet(CInstance* in, bool needsWorld) {
    // The world is tested before the record, so if both are missing the script gets the error
    // about the room. Setters that do no scaling pass false and work without this test.
    if (needsWorld && World() == nullptr) {
        VM_Error("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    if (in->physics == nullptr) {
        // An instance without an object definition is reported under an empty name, which keeps a
        // null pointer out of the message's %s.
        const char* name = in->objectDef != nullptr ? in->objectDef->Name() : "";
        VM_Error(
            "Can not set the physics property for object \"%s\", as physics have not been enabled for this "
            "object.",
            name);
        return false;
    }
    return true;
}

using BodyRead = float (*)(const IInstancePhysics* body, float scale);

// A getter of a value of the body; with needsWorld the world's scale too.
bool Read(CInstance* in, ScriptValue* out, bool needsWorld, BodyRead read) {
    IPhysicsWorld* world = World();
    // A missing record always gives undefined; a missing world does so only for values that need
    // the scale.
    if (in->physics == nullptr || (needsWorld && world == nullptr)) return Undefined(out);
    // Without a world the scale is passed as 0. A reader registered with needsWorld false must
    // therefore not use that argument, and the ones here leave it unnamed; dividing by it would
    // give infinity or NaN.
    return BuiltinVar_SetReal(out, read(in->physics, world != nullptr ? world->Scale() : 0.0f));
}

// The body's getters fill both coordinates at once. This picks one, with the getter named by a
// member pointer, so that a reader can be a single expression. Its twin below returns the other.
float X(void (IInstancePhysics::*get)(float*, float*) const, const IInstancePhysics* b) {
    float x = 0.0f, y = 0.0f;
    (b->*get)(&x, &y);
    return x;
}
float Y(void (IInstancePhysics::*get)(float*, float*) const, const IInstancePhysics* b) {
    float x = 0.0f, y = 0.0f;
    (b->*get)(&x, &y);
    return y;
}

} // namespace

// --- body values -----------------------------------------------------------------------------

bool GV_PhyRotation(CInstance* in, int32_t, ScriptValue* out) {
    // Radians to degrees: an angle of 1.5707964 times 180 divided by pi reads as 90.
    return Read(in, out, false, [](const IInstancePhysics* b, float) { return b->Angle() * 180.0f / kPhysicsPi; });
}
bool SV_PhyRotation(CInstance* in, int32_t, const ScriptValue* v) {
    // CanSet has to come first: it reports the error and proves in->physics is set, which the next
    // line dereferences without a test. The other setters depend on it in the same way.
    if (!CanSet(in, false)) return false;
    in->physics->SetRotation(BuiltinVar_Single(v));
    return true;
}
bool GV_PhyAngularVelocity(CInstance* in, int32_t, ScriptValue* out) {
    // The same factor turns radians per second into degrees per second. It is a rate per second
    // and is not divided by the step rate, unlike the phy_speed values.
    return Read(in, out, false,
                [](const IInstancePhysics* b, float) { return b->AngularVelocity() * 180.0f / kPhysicsPi; });
}
bool SV_PhyAngularVelocity(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, false)) return false;
    in->physics->SetAngularVelocity(BuiltinVar_Single(v));
    return true;
}
bool GV_PhyAngularDamping(CInstance* in, int32_t, ScriptValue* out) {
    // Damping has no length or angle in it, so it passes both ways without conversion and needs no
    // world.
    return Read(in, out, false, [](const IInstancePhysics* b, float) { return b->AngularDamping(); });
}
bool SV_PhyAngularDamping(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, false)) return false;
    in->physics->SetAngularDamping(BuiltinVar_Single(v));
    return true;
}
bool GV_PhyLinearDamping(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, false, [](const IInstancePhysics* b, float) { return b->LinearDamping(); });
}
bool SV_PhyLinearDamping(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, false)) return false;
    in->physics->SetLinearDamping(BuiltinVar_Single(v));
    return true;
}
bool GV_PhyMass(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, false, [](const IInstancePhysics* b, float) { return b->Mass(); });
}
bool GV_PhyInertia(CInstance* in, int32_t, ScriptValue* out) {
    // Applies the parallel axis rule: mass times the squared distance of the mass centre from the
    // body's origin is added, which moves an inertia about the centre to one about the origin.
    // With inertia 2, mass 3 and centre (1, 2) the result is 2 + 3 * 5 = 17.
    return Read(in, out, false, [](const IInstancePhysics* b, float) {
        float cx = 0.0f, cy = 0.0f;
        b->LocalCenter(&cx, &cy);
        return b->Inertia() + b->Mass() * (cx * cx + cy * cy);
    });
}
bool GV_PhyDynamic(CInstance* in, int32_t, ScriptValue* out) {
    // Body type 2 is dynamic and 1 is kinematic. A body of another type reads 0 from both this
    // getter and the next.
    return Read(in, out, false,
                [](const IInstancePhysics* b, float) { return b->BodyType() == 2 ? 1.0f : 0.0f; });
}
bool GV_PhyKinematic(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, false,
                [](const IInstancePhysics* b, float) { return b->BodyType() == 1 ? 1.0f : 0.0f; });
}
bool GV_PhySleeping(CInstance* in, int32_t, ScriptValue* out) {
    // Reports the opposite of the body's own flag: awake reads 0 and asleep reads 1.
    return Read(in, out, false, [](const IInstancePhysics* b, float) { return b->Awake() ? 0.0f : 1.0f; });
}

// The setter compares the unrounded number with 0.5, so 0.5 is off, 0.6 is on, and negative values
// and NaN are off. A huge value such as 1e10 is on here, while BuiltinVar_Switch would round it to
// 0.
#define KK_BODY_FLAG(Name, getter, setter)                                                                   \
    bool GV_##Name(CInstance* in, int32_t, ScriptValue* out) {                                               \
        return Read(in, out, false,                                                                          \
                    [](const IInstancePhysics* b, float) { return b->getter() ? 1.0f : 0.0f; });             \
    }                                                                                                        \
    bool SV_##Name(CInstance* in, int32_t, const ScriptValue* v) {                                           \
        if (!CanSet(in, false)) return false;                                                                \
        in->physics->setter(BuiltinVar_Real(v) > 0.5);                                                       \
        return true;                                                                                         \
    }
KK_BODY_FLAG(PhyBullet, Bullet, SetBullet)
KK_BODY_FLAG(PhyFixedRotation, FixedRotation, SetFixedRotation)
KK_BODY_FLAG(PhyActive, Active, SetActive)
#undef KK_BODY_FLAG

// --- positions and velocities (need the room's world) --------------------------------------------------

bool GV_PhyPositionX(CInstance* in, int32_t, ScriptValue* out) {
    // The scale is metres per pixel, so reading divides and writing multiplies. With a scale of
    // 0.1 a body at 5 metres reads as 50 pixels, and writing 50 puts it back at 5.
    return Read(in, out, true,
                [](const IInstancePhysics* b, float s) { return X(&IInstancePhysics::Position, b) / s; });
}
bool GV_PhyPositionY(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true,
                [](const IInstancePhysics* b, float s) { return Y(&IInstancePhysics::Position, b) / s; });
}
bool SV_PhyPositionX(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, true)) return false;
    // SetPosition needs both coordinates. The untouched one comes straight from the body, already
    // in metres, so it must not be scaled. World() can be dereferenced because CanSet was asked to
    // check it.
    in->physics->SetPosition(BuiltinVar_Single(v) * World()->Scale(),
                             Y(&IInstancePhysics::Position, in->physics));
    return true;
}
bool SV_PhyPositionY(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, true)) return false;
    // The mirror case: x is kept in metres as the body has it, and only the script's value is
    // scaled.
    in->physics->SetPosition(X(&IInstancePhysics::Position, in->physics),
                             BuiltinVar_Single(v) * World()->Scale());
    return true;
}
bool GV_PhyPositionXprevious(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true, [](const IInstancePhysics* b, float s) {
        return X(&IInstancePhysics::PreviousPosition, b) / s;
    });
}
bool GV_PhyPositionYprevious(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true, [](const IInstancePhysics* b, float s) {
        return Y(&IInstancePhysics::PreviousPosition, b) / s;
    });
}
bool GV_PhyComX(CInstance* in, int32_t, ScriptValue* out) {
    // This is the centre of mass in the world, which differs from the body's position when the
    // mass is not centred on its origin.
    return Read(in, out, true,
                [](const IInstancePhysics* b, float s) { return X(&IInstancePhysics::WorldCenter, b) / s; });
}
bool GV_PhyComY(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true,
                [](const IInstancePhysics* b, float s) { return Y(&IInstancePhysics::WorldCenter, b) / s; });
}
bool GV_PhyLinearVelocityX(CInstance* in, int32_t, ScriptValue* out) {
    // Gives pixels per second. GV_PhySpeedX reports the same velocity per step, so the two differ
    // by the step rate.
    return Read(in, out, true, [](const IInstancePhysics* b, float s) {
        return X(&IInstancePhysics::LinearVelocity, b) / s;
    });
}
bool GV_PhyLinearVelocityY(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true, [](const IInstancePhysics* b, float s) {
        return Y(&IInstancePhysics::LinearVelocity, b) / s;
    });
}
bool SV_PhyLinearVelocityX(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, true)) return false;
    // Replaces one component and reads the other from the body, so setting x does not stop
    // movement along y.
    in->physics->SetLinearVelocity(BuiltinVar_Single(v) * World()->Scale(),
                                   Y(&IInstancePhysics::LinearVelocity, in->physics));
    return true;
}
bool SV_PhyLinearVelocityY(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, true)) return false;
    in->physics->SetLinearVelocity(X(&IInstancePhysics::LinearVelocity, in->physics),
                                   BuiltinVar_Single(v) * World()->Scale());
    return true;
}

namespace {
float SpeedX(const IInstancePhysics* b, float s) {
    return X(&IInstancePhysics::LinearVelocity, b) / s / StepsPerSecond();
}
float SpeedY(const IInstancePhysics* b, float s) {
    return Y(&IInstancePhysics::LinearVelocity, b) / s / StepsPerSecond();
}
} // namespace

bool GV_PhySpeedX(CInstance* in, int32_t, ScriptValue* out) {
    // SpeedX has the signature Read expects and is passed directly; GV_PhySpeed calls the same
    // function, so the three speeds agree.
    return Read(in, out, true, SpeedX);
}
bool GV_PhySpeedY(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true, SpeedY);
}
bool GV_PhySpeed(CInstance* in, int32_t, ScriptValue* out) {
    return Read(in, out, true, [](const IInstancePhysics* b, float s) {
        float x = SpeedX(b, s);
        float y = SpeedY(b, s);
        // Both parts are already in pixels per step, so the length needs no further conversion: 3
        // and 4 give 5. The result is never negative, and the direction is lost.
        return static_cast<float>(std::sqrt(x * x + y * y));
    });
}
bool SV_PhySpeedX(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, true)) return false;
    // Undoes SpeedX: 0.5 pixels per step times 0.1 times 60 gives 3 metres per second. The other
    // component stays in the body's own unit and gets neither factor.
    in->physics->SetLinearVelocity(BuiltinVar_Single(v) * World()->Scale() * StepsPerSecond(),
                                   Y(&IInstancePhysics::LinearVelocity, in->physics));
    return true;
}
bool SV_PhySpeedY(CInstance* in, int32_t, const ScriptValue* v) {
    if (!CanSet(in, true)) return false;
    in->physics->SetLinearVelocity(X(&IInstancePhysics::LinearVelocity, in->physics),
                                   BuiltinVar_Single(v) * World()->Scale() * StepsPerSecond());
    return true;
}

// --- the contact being reported
// ------------------------------------------------------------------------------

bool GV_PhyCollisionPoints(CInstance* in, int32_t, ScriptValue* out) {
    // Only the world is needed here. The count is asked for by instance, so in->physics is not
    // tested, unlike in the getters built on Read.
    IPhysicsWorld* world = World();
    if (world == nullptr) return Undefined(out);
    return BuiltinVar_SetReal(out, world->GetContactPointCount(in));
}

namespace {
// Contact point and normal look-ups; a negative index is no point at all.
bool Contact(CInstance* in, int32_t index, ScriptValue* out, bool normal, bool wantY) {
    IPhysicsWorld* world = World();
    if (world == nullptr) return Undefined(out);
    // Returning true without writing leaves the caller's preset value in out. The index must not
    // reach the world's look-ups when it is negative.
    if (index < 0) return true;
    float x = 0.0f, y = 0.0f;
    // One call fetches both coordinates, and wantY chooses between them afterwards. They are
    // handed out as the world gives them, with no scale applied here.
    bool found =
        normal ? world->GetContactNormal(in, index, &x, &y) : world->GetContactPoint(in, index, &x, &y);
    // If the look-up finds nothing, for example because the index is past the last contact, out is
    // left alone and the zeros above are not reported as a real position.
    if (found) BuiltinVar_SetReal(out, wantY ? y : x);
    return true;
}
} // namespace

bool GV_PhyCollisionX(CInstance* in, int32_t index, ScriptValue* out) {
    // The two flags select the look-up and then the coordinate: normal first, wantY second. The
    // four getters cover the four combinations.
    return Contact(in, index, out, false, false);
}
bool GV_PhyCollisionY(CInstance* in, int32_t index, ScriptValue* out) {
    return Contact(in, index, out, false, true);
}
bool GV_PhyColNormalX(CInstance* in, int32_t index, ScriptValue* out) {
    return Contact(in, index, out, true, false);
}
bool GV_PhyColNormalY(CInstance* in, int32_t index, ScriptValue* out) {
    return Contact(in, index, out, true, true);
}
