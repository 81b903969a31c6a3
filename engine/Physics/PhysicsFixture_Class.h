// Fixture templates: process-wide records addressed by number that hold a
// shape with its points (metres), the material values, the filter and the
// body settings that binding gives a new body.
//
// What must stay true: a template's shape is checked before it is handed
// to the library, so the library's assertions are never reached through a
// template: polygons of 3 to 8 points whose hull has area, as the library
// makes it; circles of any radius up to 1e14 m, and boxes of any size
// (a polygon's mass, which asserts an area, is computed only when it has
// one); edges of any length, chains whose neighbouring points lie more than
// the library's 5 mm slop apart; points and box half sizes within 1e9 m,
// short of where the library's time of impact asserts. A shape the library
// takes is bound.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Physics/PhysicsWorld_Class.h"

enum PhysicsShapeKind : int32_t {
    PHYSICS_SHAPE_NONE = -1,
    PHYSICS_FIXTURE_CIRCLE = 0,
    PHYSICS_FIXTURE_EDGE = 1,
    PHYSICS_FIXTURE_POLYGON = 2,
    PHYSICS_FIXTURE_CHAIN = 3,
};

class CPhysicsFixtureDef {
public:
    explicit CPhysicsFixtureDef(int32_t id) : fixture_id(id) {}

    bool AddPoint(float x, float y);
    bool CheckConvex();
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetCircleShape(float radius);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // The library shape for a bind, or null after reporting why there is
    // none (the object's name in the messages).
    const b2Shape* FinaliseShape(const char* objectName);

    float linear_damping = 0.0f;
    float angular_damping = 0.0f;
    bool awake = true;
    std::vector<b2Vec2> points;
    bool kinematic = false;
    bool closed = false;
    int32_t fixture_id;
    PhysicsShapeKind kind = PHYSICS_SHAPE_NONE;
    float radius = 0.0f;
    b2Vec2 box_half{0.0f, 0.0f};
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool sensor = false;
    PhysicsFilter filter;

private:
    b2CircleShape m_circle;
    b2PolygonShape m_polygon;
    b2EdgeShape m_edge;
    b2ChainShape m_chain;
    bool m_box = false;
};

CPhysicsFixtureDef* PhysicsFixture_Create();
CPhysicsFixtureDef* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
// Frees every template (process exit, tests).
void PhysicsFixture_Clear();

// Shape checks shared with the particle groups: b2PolygonShape::Set takes
// the points without asserting (3 to 8 points, not welded into fewer than
// 3, whose hull has area; their order and points on one line do not
// matter, the library wraps a hull around them).
bool Physics_ValidPolygon(const b2Vec2* points, int32_t count);
// Whether the library can compute a body's mass after a change (a fixture
// left out, one added, one's density changed) as a body of the type: every
// dense polygon must have area, and its rotational inertia about the
// centre of mass must stay positive, which tiny or far-off shapes can
// break through rounding. With rotating, as if
// the body's rotation were not fixed.
bool Physics_MassComputable(b2Body* body, b2BodyType type, const b2Fixture* without, const b2Shape* with,
                            float withDensity, const b2Fixture* changed, float changedDensity,
                            bool rotating = false);
// A length the library can take (finite, above its linear slop).
bool Physics_ValidLength(float value);
