// The joint table and the builders (see PhysicsJoint.h).
#include "engine/Physics/PhysicsJoint.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/Physics/PhysicsWorld_Class.h"

namespace {

std::map<int32_t, std::unique_ptr<PhysicsJointRecord>>& JointTable() {
    static std::map<int32_t, std::unique_ptr<PhysicsJointRecord>> table;
    return table;
}
int32_t g_nextJointId = 0;

// Joint values that are numbers, within ten million of their unit: the
// solver multiplies lengths by lengths, masses and rates, and a product
// that leaves float's range reaches the bodies as no number, which breaks
// the world. The bound lies far beyond any room and any force a game asks
// for, and well inside the products' range.
bool JointFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1.0e7f) return false;
    return true;
}
bool JointFinite(b2Vec2 v) {
    return JointFinite({v.x, v.y});
}
// A motor's or friction's maximum force or torque only caps the impulse the
// solver finds (the impulse is the smaller of the two), so it enters no
// product: any finite one is taken.
bool JointCaps(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

float JointScale() {
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    return w != nullptr ? w->pixels_to_metres : 1.0f;
}
// 1 / update_speed as a float, so a world stepping at 0 a second asks the
// library for its values at an infinite rate.
float JointTimeStep() {
    CRoomPhysicsWorld* w = Physics_CurrentWorld();
    return w != nullptr ? 1.0f / static_cast<float>(w->update_speed) : 0.0f;
}

// A joint of a body to itself is refused with -1 and no message of its
// own: the library asserts that a joint's two bodies differ.
bool JointUsable(CInstancePhysics* a, CInstancePhysics* b) {
    if (a == nullptr || b == nullptr || a->body == nullptr || b->body == nullptr || a->body == b->body) return false;
    a->body->SetAwake(true);
    b->body->SetAwake(true);
    return true;
}

// The library's distance joint springs only between a shorter and a longer
// limit: one with a spring stretches and shrinks freely about its length,
// one without is held at it.
void HoldDistance(b2DistanceJoint* d) {
    const float length = d->GetLength();
    d->SetMinLength(0.0f);
    if (d->GetStiffness() > 0.0f) {
        d->SetMaxLength(b2_maxFloat);
    } else {
        d->SetMaxLength(length);
        d->SetMinLength(length);
    }
}

void ApplySpring(PhysicsJointRecord* r) {
    float stiffness = 0.0f, damping = 0.0f;
    b2Joint* j = r->joint;
    // A frequency of 0 or less is no spring. A negative damping ratio would
    // feed the spring energy each step until the bodies fly apart: it damps
    // as much as its size.
    const float f = std::isfinite(r->frequency) && r->frequency > 0.0f ? r->frequency : 0.0f;
    const float d = std::isfinite(r->damping_ratio) ? std::fabs(r->damping_ratio) : 0.0f;
    switch (r->kind) {
    case PHYSICS_JOINT_DISTANCE:
        b2LinearStiffness(stiffness, damping, f, d, j->GetBodyA(), j->GetBodyB());
        static_cast<b2DistanceJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2DistanceJoint*>(j)->SetDamping(damping);
        HoldDistance(static_cast<b2DistanceJoint*>(j));
        break;
    case PHYSICS_JOINT_WHEEL:
        b2LinearStiffness(stiffness, damping, f, d, j->GetBodyA(), j->GetBodyB());
        static_cast<b2WheelJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(j)->SetDamping(damping);
        break;
    case PHYSICS_JOINT_WELD:
        b2AngularStiffness(stiffness, damping, f, d, j->GetBodyA(), j->GetBodyB());
        static_cast<b2WeldJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(j)->SetDamping(damping);
        break;
    default:
        break;
    }
}

} // namespace

int32_t PhysicsJoint_Create(CRoomPhysicsWorld* world, const b2JointDef& def, int32_t kind, float frequency,
                            float dampingRatio) {
    auto record = std::make_unique<PhysicsJointRecord>();
    record->world = world;
    record->joint = world->Library()->CreateJoint(&def);
    record->joint_id = ++g_nextJointId;
    record->kind = kind;
    record->frequency = frequency;
    record->damping_ratio = dampingRatio;
    const int32_t id = record->joint_id;
    PhysicsJointRecord* raw = record.get();
    JointTable()[id] = std::move(record);
    ApplySpring(raw);
    return id;
}

PhysicsJointRecord* PhysicsJoint_Find(int32_t id) {
    auto it = JointTable().find(id);
    return it != JointTable().end() ? it->second.get() : nullptr;
}

PhysicsJointRecord* PhysicsJoint_FindByJoint(const b2Joint* joint) {
    for (auto& [id, record] : JointTable())
        if (record->joint == joint) return record.get();
    return nullptr;
}

bool PhysicsJoint_Delete(CRoomPhysicsWorld* world, int32_t id) {
    auto it = JointTable().find(id);
    if (it == JointTable().end()) return false;
    std::unique_ptr<PhysicsJointRecord> record = std::move(it->second);
    JointTable().erase(it);
    // A gear joint keeps pointers to the joints it gears, which the library
    // leaves dangling when one of them goes: the gear joints go first.
    std::vector<int32_t> gears;
    for (auto& [gid, g] : JointTable())
        if (g->kind == PHYSICS_JOINT_GEAR && g->world == record->world) {
            auto* gear = static_cast<b2GearJoint*>(g->joint);
            if (gear->GetJoint1() == record->joint || gear->GetJoint2() == record->joint) gears.push_back(gid);
        }
    for (int32_t gid : gears) PhysicsJoint_Delete(world, gid);
    record->world->Library()->DestroyJoint(record->joint);
    return true;
}

void PhysicsJoint_DeleteForBody(CRoomPhysicsWorld* world, b2Body* body) {
    for (b2JointEdge* e = body->GetJointList(); e != nullptr;) {
        b2Joint* joint = e->joint;
        PhysicsJointRecord* record = PhysicsJoint_FindByJoint(joint);
        if (record != nullptr) {
            PhysicsJoint_Delete(world, record->joint_id);
            e = body->GetJointList();
        } else {
            e = e->next;
        }
    }
}

void PhysicsJoint_DeleteAll(CRoomPhysicsWorld* world) {
    std::vector<int32_t> ids;
    for (auto& [id, record] : JointTable())
        if (record->world == world) ids.push_back(id);
    for (int32_t id : ids)
        if (PhysicsJoint_Find(id) != nullptr) PhysicsJoint_Delete(world, id);
}

void PhysicsJoint_ForgetWorld(CRoomPhysicsWorld* world) {
    for (auto it = JointTable().begin(); it != JointTable().end();)
        it = it->second->world == world ? JointTable().erase(it) : std::next(it);
}

void PhysicsJoint_Clear() {
    JointTable().clear();
}

void PhysicsJoint_EnableMotor(PhysicsJointRecord* r, bool flag) {
    b2Joint* j = r->joint;
    switch (r->kind) {
    case PHYSICS_JOINT_REVOLUTE:
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
        static_cast<b2RevoluteJoint*>(j)->EnableMotor(flag);
        break;
    case PHYSICS_JOINT_PRISMATIC:
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
        static_cast<b2PrismaticJoint*>(j)->EnableMotor(flag);
        break;
    case PHYSICS_JOINT_WHEEL:
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
        static_cast<b2WheelJoint*>(j)->EnableMotor(flag);
        break;
    default:
        break;
    }
}

double PhysicsJoint_GetValue(PhysicsJointRecord* r, int32_t value) {
    b2Joint* j = r->joint;
    const float s = JointScale();
    const float h = JointTimeStep();
    const int32_t k = r->kind;
    // Each kind's view of the joint, taken only where the kind is tested.
    auto rev = [j] { return static_cast<b2RevoluteJoint*>(j); };
    auto pri = [j] { return static_cast<b2PrismaticJoint*>(j); };
    auto whl = [j] { return static_cast<b2WheelJoint*>(j); };
    auto dis = [j] { return static_cast<b2DistanceJoint*>(j); };
    auto fri = [j] { return static_cast<b2FrictionJoint*>(j); };
    switch (value) {
    case 0: return j->GetAnchorA().x / s;
    case 1: return j->GetAnchorA().y / s;
    case 2: return j->GetAnchorB().x / s;
    case 3: return j->GetAnchorB().y / s;
    case 4: return j->GetReactionForce(h).x;
    case 5: return j->GetReactionForce(h).y;
    case 6: return j->GetReactionTorque(h);
    case 7:
        if (k == PHYSICS_JOINT_REVOLUTE) return rev()->GetMotorSpeed();
        if (k == PHYSICS_JOINT_PRISMATIC) return pri()->GetMotorSpeed();
        if (k == PHYSICS_JOINT_WHEEL) return whl()->GetMotorSpeed();
        return 0.0;
    case 8:
        if (k == PHYSICS_JOINT_REVOLUTE) return rev()->GetJointAngle();
        if (k == PHYSICS_JOINT_WELD) return static_cast<b2WeldJoint*>(j)->GetReferenceAngle();
        return 0.0;
    case 9:
        if (k == PHYSICS_JOINT_REVOLUTE) return rev()->GetMotorTorque(h);
        if (k == PHYSICS_JOINT_WHEEL) return whl()->GetMotorTorque(h);
        return 0.0;
    case 10:
        if (k == PHYSICS_JOINT_REVOLUTE) return rev()->GetMaxMotorTorque();
        if (k == PHYSICS_JOINT_WHEEL) return whl()->GetMaxMotorTorque();
        return 0.0;
    case 11:
        if (k == PHYSICS_JOINT_PRISMATIC) return pri()->GetJointTranslation() / s;
        if (k == PHYSICS_JOINT_WHEEL) return whl()->GetJointTranslation() / s;
        return 0.0;
    case 12:
        if (k == PHYSICS_JOINT_PRISMATIC) return pri()->GetJointSpeed();
        // A wheel joint's speed is the wheel's spin (body B's less body
        // A's), not its slide along the axis.
        if (k == PHYSICS_JOINT_WHEEL) return whl()->GetJointAngularSpeed();
        return 0.0;
    case 13: return k == PHYSICS_JOINT_PRISMATIC ? pri()->GetMotorForce(h) : 0.0;
    case 14: return k == PHYSICS_JOINT_PRISMATIC ? pri()->GetMaxMotorForce() : 0.0;
    case 15:
        if (k == PHYSICS_JOINT_DISTANCE) return dis()->GetLength() / s;
        if (k == PHYSICS_JOINT_PULLEY) return static_cast<b2PulleyJoint*>(j)->GetLengthA() / s;
        return 0.0;
    case 16: return k == PHYSICS_JOINT_PULLEY ? static_cast<b2PulleyJoint*>(j)->GetLengthB() / s : 0.0;
    case 17:
        return k == PHYSICS_JOINT_DISTANCE || k == PHYSICS_JOINT_WHEEL || k == PHYSICS_JOINT_WELD ? r->damping_ratio
                                                                                                  : 0.0;
    case 18:
        return k == PHYSICS_JOINT_DISTANCE || k == PHYSICS_JOINT_WHEEL || k == PHYSICS_JOINT_WELD ? r->frequency : 0.0;
    case 19: return k == PHYSICS_JOINT_REVOLUTE ? rev()->GetLowerLimit() * 180.0f / kPhysicsPi : 0.0;
    case 20: return k == PHYSICS_JOINT_REVOLUTE ? rev()->GetUpperLimit() * 180.0f / kPhysicsPi : 0.0;
    case 21: return k == PHYSICS_JOINT_REVOLUTE ? (rev()->IsLimitEnabled() ? 1.0 : 0.0) : 0.0;
    case 22: return k == PHYSICS_JOINT_ROPE ? r->rope_length / s : 0.0;
    case 23: return k == PHYSICS_JOINT_FRICTION ? fri()->GetMaxTorque() : 0.0;
    case 24: return k == PHYSICS_JOINT_FRICTION ? fri()->GetMaxForce() : 0.0;
    default: return 0.0;
    }
}

void PhysicsJoint_SetValue(PhysicsJointRecord* r, int32_t value, double to) {
    b2Joint* j = r->joint;
    const float v = static_cast<float>(to);
    const bool cap = value == 10 || value == 14 || value == 23 || value == 24;
    if (cap ? !JointCaps({v}) : !JointFinite({v})) return;
    const float s = JointScale();
    const int32_t k = r->kind;
    auto rev = [j] { return static_cast<b2RevoluteJoint*>(j); };
    auto dis = [j] { return static_cast<b2DistanceJoint*>(j); };
    switch (value) {
    case 7:
        if (k == PHYSICS_JOINT_REVOLUTE) rev()->SetMotorSpeed(v);
        if (k == PHYSICS_JOINT_PRISMATIC) static_cast<b2PrismaticJoint*>(j)->SetMotorSpeed(v);
        if (k == PHYSICS_JOINT_WHEEL) static_cast<b2WheelJoint*>(j)->SetMotorSpeed(v);
        break;
    case 10:
        if (k == PHYSICS_JOINT_REVOLUTE) rev()->SetMaxMotorTorque(v);
        if (k == PHYSICS_JOINT_WHEEL) static_cast<b2WheelJoint*>(j)->SetMaxMotorTorque(v);
        break;
    case 14:
        if (k == PHYSICS_JOINT_PRISMATIC) static_cast<b2PrismaticJoint*>(j)->SetMaxMotorForce(v);
        break;
    case 15:
        if (k == PHYSICS_JOINT_DISTANCE) {
            dis()->SetLength(v * s);
            HoldDistance(dis());
        }
        break;
    case 17:
    case 18:
        if (k == PHYSICS_JOINT_DISTANCE || k == PHYSICS_JOINT_WHEEL || k == PHYSICS_JOINT_WELD) {
            (value == 17 ? r->damping_ratio : r->frequency) = v;
            ApplySpring(r);
        }
        break;
    case 19:
    case 20:
        if (k == PHYSICS_JOINT_REVOLUTE) {
            float lower = value == 19 ? v * kPhysicsPi / 180.0f : rev()->GetLowerLimit();
            float upper = value == 20 ? v * kPhysicsPi / 180.0f : rev()->GetUpperLimit();
            // The library needs lower <= upper: a limit past the other one
            // moves both to it.
            if (lower > upper) (value == 19 ? upper : lower) = value == 19 ? lower : upper;
            rev()->SetLimits(lower, upper);
        }
        break;
    case 21:
        if (k == PHYSICS_JOINT_REVOLUTE) rev()->EnableLimit(v > 0.5f);
        break;
    case 22:
        if (k == PHYSICS_JOINT_ROPE) {
            dis()->SetMaxLength(v * s);
            dis()->SetLength(v * s);
            r->rope_length = v * s;
        }
        break;
    case 23:
        if (k == PHYSICS_JOINT_FRICTION && v >= 0.0f) static_cast<b2FrictionJoint*>(j)->SetMaxTorque(v);
        break;
    case 24:
        if (k == PHYSICS_JOINT_FRICTION && v >= 0.0f) static_cast<b2FrictionJoint*>(j)->SetMaxForce(v);
        break;
    default:
        break;
    }
}

// --- builders -------------------------------------------------------------------------------

int32_t PhysicsJoint_Distance(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchorA,
                              b2Vec2 anchorB, bool collide) {
    if (!JointUsable(a, b) || !JointFinite(anchorA) || !JointFinite(anchorB)) return -1;
    b2DistanceJointDef def;
    def.Initialize(a->body, b->body, anchorA, anchorB);
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_DISTANCE);
}

int32_t PhysicsJoint_Rope(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchorA,
                          b2Vec2 anchorB, float maxLength, bool collide) {
    if (!JointUsable(a, b) || !JointFinite(anchorA) || !JointFinite(anchorB) || !JointFinite({maxLength})) return -1;
    b2DistanceJointDef def;
    def.bodyA = a->body;
    def.bodyB = b->body;
    def.localAnchorA = a->body->GetLocalPoint(anchorA);
    def.localAnchorB = b->body->GetLocalPoint(anchorB);
    def.minLength = 0.0f;
    def.maxLength = b2Max(maxLength, b2_linearSlop);
    def.length = def.maxLength;
    def.collideConnected = collide;
    const int32_t id = PhysicsJoint_Create(w, def, PHYSICS_JOINT_ROPE);
    PhysicsJoint_Find(id)->rope_length = maxLength;
    return id;
}

int32_t PhysicsJoint_Revolute(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                              float lower, float upper, bool limit, float maxTorque, float speed, bool motor,
                              bool collide) {
    if (!JointUsable(a, b) || !JointFinite(anchor) || !JointFinite({lower, upper, speed}) || !JointCaps({maxTorque}))
        return -1;
    b2RevoluteJointDef def;
    def.Initialize(a->body, b->body, anchor);
    // The library takes limits the wrong way round here (only its setter
    // asserts their order), and they read back as given.
    def.enableLimit = limit;
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.enableMotor = motor;
    def.motorSpeed = speed;
    def.maxMotorTorque = maxTorque;
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_REVOLUTE);
}

int32_t PhysicsJoint_Prismatic(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                               b2Vec2 axis, float lower, float upper, bool limit, float maxForce, float speed,
                               bool motor, bool collide) {
    // An axis of no length makes a joint that holds nothing along it, which
    // the library takes.
    if (!JointUsable(a, b) || !JointFinite(anchor) || !JointFinite(axis) || !JointFinite({lower, upper, speed}) ||
        !JointCaps({maxForce}))
        return -1;
    b2PrismaticJointDef def;
    def.Initialize(a->body, b->body, anchor, axis);
    // The library asserts lower <= upper when it makes the joint, and no
    // value number reads them back: limits the wrong way round are swapped.
    def.enableLimit = limit;
    def.lowerTranslation = b2Min(lower, upper);
    def.upperTranslation = b2Max(lower, upper);
    def.enableMotor = motor;
    def.maxMotorForce = maxForce;
    def.motorSpeed = speed;
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_PRISMATIC);
}

int32_t PhysicsJoint_Pulley(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 groundA,
                            b2Vec2 groundB, b2Vec2 localA, b2Vec2 localB, float ratio, bool collide) {
    if (!JointUsable(a, b) || !JointFinite(groundA) || !JointFinite(groundB) || !JointFinite(localA) || !JointFinite(localB) ||
        !JointFinite({ratio}) || ratio <= b2_epsilon)
        return -1;
    // The library asserts a ratio above its epsilon; a side of no length it
    // takes (its solver leaves that side's direction out).
    const b2Vec2 anchorA = a->body->GetWorldPoint(localA);
    const b2Vec2 anchorB = b->body->GetWorldPoint(localB);
    b2PulleyJointDef def;
    def.Initialize(a->body, b->body, groundA, groundB, anchorA, anchorB, ratio);
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_PULLEY);
}

int32_t PhysicsJoint_Wheel(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                           b2Vec2 axis, bool motor, float maxTorque, float speed, float frequency, float damping,
                           bool collide) {
    if (!JointUsable(a, b) || !JointFinite(anchor) || !JointFinite(axis) ||
        !JointFinite({speed, frequency, damping}) || !JointCaps({maxTorque}))
        return -1;
    b2WheelJointDef def;
    def.Initialize(a->body, b->body, anchor, axis);
    def.enableMotor = motor;
    def.maxMotorTorque = maxTorque;
    def.motorSpeed = speed;
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_WHEEL, frequency, damping);
}

int32_t PhysicsJoint_Weld(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                          float referenceAngle, float frequency, float damping, bool collide) {
    if (!JointUsable(a, b) || !JointFinite(anchor) || !JointFinite({referenceAngle, frequency, damping})) return -1;
    b2WeldJointDef def;
    def.Initialize(a->body, b->body, anchor);
    def.referenceAngle = referenceAngle;
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_WELD, frequency, damping);
}

int32_t PhysicsJoint_Friction(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                              float maxForce, float maxTorque, bool collide) {
    // Only the library's setters assert a force or torque of 0 or more (the
    // value numbers refuse a negative one); the joint takes any.
    if (!JointUsable(a, b) || !JointFinite(anchor) || !JointCaps({maxForce, maxTorque})) return -1;
    b2FrictionJointDef def;
    def.Initialize(a->body, b->body, anchor);
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    def.collideConnected = collide;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_FRICTION);
}

int32_t PhysicsJoint_Gear(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, PhysicsJointRecord* j1,
                          PhysicsJointRecord* j2, float ratio) {
    auto gearable = [](const PhysicsJointRecord* r) {
        return r->kind == PHYSICS_JOINT_REVOLUTE || r->kind == PHYSICS_JOINT_PRISMATIC;
    };
    if (!gearable(j1) || !gearable(j2) || j1 == j2 || !JointFinite({ratio})) return -1;
    if (j1->world != w || j2->world != w || !JointUsable(a, b)) return -1;
    // The library asserts that the second body of each geared joint is
    // dynamic (it gears their motion): any other is refused like a joint
    // of the wrong kind.
    if (j1->joint->GetBodyB()->GetType() != b2_dynamicBody || j2->joint->GetBodyB()->GetType() != b2_dynamicBody)
        return -1;
    b2GearJointDef def;
    def.bodyA = a->body;
    def.bodyB = b->body;
    def.joint1 = j1->joint;
    def.joint2 = j2->joint;
    def.ratio = ratio;
    return PhysicsJoint_Create(w, def, PHYSICS_JOINT_GEAR);
}
