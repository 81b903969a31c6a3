// The process-wide joint table: numbered records of the joints the physics
// built-ins made, their kinds, the value numbers they read and write, motors
// and deletion.
//
// What must stay true: a record never outlives its library joint (bodies and
// worlds take their joints out of the table before the library destroys
// them); a rope is the library's distance joint with a minimum length of 0
// and keeps kind 10 and its maximum length as given (the library holds it
// at its slop or more); spring frequency and damping ratio are kept as
// given and handed to the library as stiffness and damping.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

class CRoomPhysicsWorld;
class CInstancePhysics;

enum PhysicsJointKind : int32_t {
    PHYSICS_JOINT_REVOLUTE = 1,
    PHYSICS_JOINT_PRISMATIC = 2,
    PHYSICS_JOINT_DISTANCE = 3,
    PHYSICS_JOINT_PULLEY = 4,
    PHYSICS_JOINT_GEAR = 6,
    PHYSICS_JOINT_WHEEL = 7,
    PHYSICS_JOINT_WELD = 8,
    PHYSICS_JOINT_FRICTION = 9,
    PHYSICS_JOINT_ROPE = 10,
};

struct PhysicsJointRecord {
    CRoomPhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    int32_t joint_id = 0;
    int32_t kind = 0;
    float frequency = 0.0f;
    float damping_ratio = 0.0f;
    float rope_length = 0.0f; // metres
};

int32_t PhysicsJoint_Create(CRoomPhysicsWorld* world, const b2JointDef& def, int32_t kind, float frequency = 0.0f,
                            float dampingRatio = 0.0f);
PhysicsJointRecord* PhysicsJoint_Find(int32_t id);
PhysicsJointRecord* PhysicsJoint_FindByJoint(const b2Joint* joint);
bool PhysicsJoint_Delete(CRoomPhysicsWorld* world, int32_t id);
double PhysicsJoint_GetValue(PhysicsJointRecord* record, int32_t value);
void PhysicsJoint_SetValue(PhysicsJointRecord* record, int32_t value, double to);
void PhysicsJoint_EnableMotor(PhysicsJointRecord* record, bool flag);
// Joints of the body, and every joint of the world, out of the table and
// the library world.
void PhysicsJoint_DeleteForBody(CRoomPhysicsWorld* world, b2Body* body);
void PhysicsJoint_DeleteAll(CRoomPhysicsWorld* world);
// Drops the world's records without touching the library (its world is
// being destroyed with them).
void PhysicsJoint_ForgetWorld(CRoomPhysicsWorld* world);
void PhysicsJoint_Clear();

// The builders; values already in metres and radians. -1 when the library
// could not take them.
int32_t PhysicsJoint_Distance(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchorA,
                              b2Vec2 anchorB, bool collide);
int32_t PhysicsJoint_Rope(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchorA,
                          b2Vec2 anchorB, float maxLength, bool collide);
int32_t PhysicsJoint_Revolute(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                              float lower, float upper, bool limit, float maxTorque, float speed, bool motor,
                              bool collide);
int32_t PhysicsJoint_Prismatic(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                               b2Vec2 axis, float lower, float upper, bool limit, float maxForce, float speed,
                               bool motor, bool collide);
int32_t PhysicsJoint_Pulley(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 groundA,
                            b2Vec2 groundB, b2Vec2 localA, b2Vec2 localB, float ratio, bool collide);
int32_t PhysicsJoint_Wheel(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                           b2Vec2 axis, bool motor, float maxTorque, float speed, float frequency, float damping,
                           bool collide);
int32_t PhysicsJoint_Weld(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                          float referenceAngle, float frequency, float damping, bool collide);
int32_t PhysicsJoint_Friction(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, b2Vec2 anchor,
                              float maxForce, float maxTorque, bool collide);
int32_t PhysicsJoint_Gear(CRoomPhysicsWorld* w, CInstancePhysics* a, CInstancePhysics* b, PhysicsJointRecord* j1,
                          PhysicsJointRecord* j2, float ratio);
