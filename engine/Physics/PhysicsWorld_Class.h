// A room's physics world over the rigid-body library: the scale between
// pixels and metres, the step settings and the sub-step rule, instances
// following their bodies, the 32 collision categories with their 32-bit
// filter words, the contact stack that becomes collision events, the joint
// table, the particle store and the debug renderer.
//
// What must stay true: no shape, joint value or step setting reaches the
// library unchecked (its assertions never end the program); a body is never
// destroyed without its fixtures leaving the contact stack and its joints
// leaving the joint table first; the world is touched on the main thread
// only.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/InstanceServices.h"

class CRoomData;
class CRoomPhysicsWorld;
class CPhysicsFixtureDef;
class CPhysicsParticles;

constexpr float kPhysicsPi = 3.1415927f;
constexpr int32_t kPhysicsCategoryCount = 32;
constexpr int32_t kPhysicsMaxManifolds = 8;

// The filter every fixture carries: 32-bit category and mask words and the
// group index. The library's own words are 16 bits wide, so the world's
// contact filter reads these instead (kept as the fixture's user data).
struct PhysicsFilter {
    uint32_t category = 1;
    uint32_t mask = 0xFFFF;
    int16_t group = 0;
};
// Two filters collide: equal positive groups always, equal negative groups
// never, otherwise when each mask holds a bit of the other's category.
bool PhysicsFilter_Collide(const PhysicsFilter& a, const PhysicsFilter& b);

struct PhysicsCategory {
    int32_t object = -1;
    uint32_t category_bits = 0;
    uint32_t mask_bits = 0;
};

struct PhysicsContact {
    int32_t manifold_count = 0;
    b2Fixture* fixture_a = nullptr;
    b2Fixture* fixture_b = nullptr;
    b2Manifold manifolds[kPhysicsMaxManifolds];
    b2WorldManifold world_manifolds[kPhysicsMaxManifolds];
    void AddManifold(const b2Manifold& manifold, const b2WorldManifold& world);
};

// Grows by 10 entries when full; entries are pushed and popped at the end.
struct PhysicsContactStack {
    std::vector<PhysicsContact> entries;
    int32_t used = 0;
    int32_t Capacity() const { return static_cast<int32_t>(entries.size()); }
};

class CRunnerContactListener final : public b2ContactListener {
public:
    explicit CRunnerContactListener(CRoomPhysicsWorld* world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CRoomPhysicsWorld* m_world;
};

class CRunnerContactFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

class CPhysicsDebugRender final : public b2Draw {
public:
    explicit CPhysicsDebugRender(CRoomPhysicsWorld* world) : m_world(world) {}
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& transform) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    CRoomPhysicsWorld* m_world;
};

// The instance's side of its body.
class CInstancePhysics final : public IInstancePhysics {
public:
    CInstancePhysics(CRoomPhysicsWorld* world, b2Body* body, int32_t category, float offsetX, float offsetY);
    ~CInstancePhysics() override = default;
    // The record's end with its instance: joints, then the body.
    void Destroy() override;

    int32_t AddFixture(b2Fixture* fixture);
    bool RemoveFixture(int32_t number);
    b2Fixture* FindFixture(int32_t number) const;
    float GetDensity(int32_t number) const;
    float GetFriction(int32_t number) const;
    float GetRestitution(int32_t number) const;
    void SetDensity(int32_t number, float value);
    void SetFriction(int32_t number, float value);
    void SetRestitution(int32_t number, float value);
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float lx, float ly, float fx, float fy);
    void ApplyLocalImpulse(float lx, float ly, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);
    void SetMassData(float mass, float cx, float cy, float inertia);
    void DrawDebug(float k);

    // IInstancePhysics
    float Angle() const override { return body->GetAngle(); }
    float AngularVelocity() const override { return body->GetAngularVelocity(); }
    float AngularDamping() const override { return body->GetAngularDamping(); }
    float LinearDamping() const override { return body->GetLinearDamping(); }
    float Mass() const override { return body->GetMass(); }
    float Inertia() const override;
    void LocalCenter(float* x, float* y) const override;
    void WorldCenter(float* x, float* y) const override;
    int32_t BodyType() const override { return static_cast<int32_t>(body->GetType()); }
    bool Awake() const override { return body->IsAwake(); }
    bool Bullet() const override { return body->IsBullet(); }
    bool FixedRotation() const override { return body->IsFixedRotation(); }
    bool Active() const override { return body->IsEnabled(); }
    void Position(float* x, float* y) const override;
    void PreviousPosition(float* x, float* y) const override;
    void LinearVelocity(float* x, float* y) const override;
    void SetActive(bool flag) override { body->SetEnabled(flag); }
    void SetFixedRotation(bool flag) override;
    void SetBullet(bool flag) override { body->SetBullet(flag); }
    void SetAngularDamping(float value) override { body->SetAngularDamping(value); }
    void SetLinearDamping(float value) override { body->SetLinearDamping(value); }
    void SetRotation(float degrees) override;
    void SetAngularVelocity(float degreesPerSecond) override;
    void SetPosition(float x, float y) override;
    void SetLinearVelocity(float vx, float vy) override;

    CRoomPhysicsWorld* world;
    b2Body* body;
    float offset_x;
    float offset_y;
    float previous_x;
    float previous_y;
    int32_t category;
    int32_t next_fixture = 0;
    std::unordered_map<int32_t, b2Fixture*> fixtures;
};

class CRoomPhysicsWorld final : public IPhysicsWorld {
public:
    CRoomPhysicsWorld(float pixelsToMetres, int32_t updateSpeed);
    // A world with the source's settings and gravity, without its bodies.
    static std::unique_ptr<CRoomPhysicsWorld> CopyFrom(const CRoomPhysicsWorld& source);
    ~CRoomPhysicsWorld() override;
    CRoomPhysicsWorld(const CRoomPhysicsWorld&) = delete;
    CRoomPhysicsWorld& operator=(const CRoomPhysicsWorld&) = delete;

    // IPhysicsWorld
    float Scale() const override { return pixels_to_metres; }
    void CreateBody(const PhysicsFixtureDef& def, CInstance* instance, float offsetX, float offsetY) override;
    void DestroyBody(CInstance* instance) override;
    int32_t GetContactPointCount(CInstance* instance) override;
    bool GetContactPoint(CInstance* instance, int32_t index, float* x, float* y) override;
    bool GetContactNormal(CInstance* instance, int32_t index, float* x, float* y) override;

    void Step(int32_t gameSpeed, bool advancePaths);
    void SetGravity(float gx, float gy);
    int32_t AssignCategory(int32_t objectIndex);
    void RefreshFilters();
    int32_t BindFixture(CPhysicsFixtureDef* def, CInstance* instance, float ox, float oy);
    bool TestOverlap(CInstance* instance, CInstance* other, float x, float y, float angle);

    void RecordContact(b2Contact* contact);
    void ProcessContacts();
    void ForgetFixture(b2Fixture* fixture);
    // Destroys a body after taking its fixtures off the contact stack and
    // its joints out of the joint table.
    void DestroyLibraryBody(b2Body* body);
    bool DeleteJoint(int32_t id);
    // Every joint, then every instance's body and record.
    void ReleaseInstanceBodies();
    void DrawDebug(int32_t flags);
    // The particles that match the flags and category, with the sprite's
    // frame: as they are, or scaled, turned and tinted.
    void DrawParticles(uint32_t flags, int32_t category, int32_t sprite, int32_t frame);
    void DrawParticlesExt(uint32_t flags, int32_t category, int32_t sprite, int32_t frame, float xscale,
                          float yscale, float angle, uint32_t colour, float alpha);

    b2World* Library() { return world.get(); }
    CPhysicsParticles& Particles() { return *particles; }

    PhysicsContactStack contacts;
    PhysicsContact* current_contact = nullptr;
    std::unique_ptr<b2World> world;
    std::unique_ptr<CPhysicsParticles> particles;
    std::unique_ptr<CPhysicsDebugRender> debug_render;
    std::unique_ptr<CRunnerContactListener> listener;
    CRunnerContactFilter filter;
    int32_t update_speed;
    int32_t iterations = 10;
    float pixels_to_metres;
    bool paused = false;
    PhysicsCategory categories[kPhysicsCategoryCount];

private:
    void Init(b2Vec2 gravity);
    int32_t CategoryObjectFor(int32_t objectIndex, int32_t partnerCount);
    int32_t FindOrAddCategory(int32_t owner);
    // The step's work for a game speed above 0, inside its profiler marker.
    void StepAtSpeed(int32_t gameSpeed, bool advancePaths);
    void AdvancePaths();
    void PrepareStep();
    void UpdateInstances();
    bool ContactFor(CInstance* instance) const;
};

// The fixture's filter record (its user data), or null.
PhysicsFilter* Physics_FixtureFilter(b2Fixture* fixture);
// The instance owning a body (its user data), or null.
inline CInstance* Physics_BodyInstance(const b2Body* body) {
    return reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// A report through the runtime-error path: Error_Report (non-fatal unless
// asked) or, with show, Error_Show of the finished text.
void Physics_Report(bool fatal, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Physics_Show(bool fatal, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The current room's world (made from the room's settings the first time
// it is asked for), or null.
CRoomPhysicsWorld* Physics_CurrentWorld();
CRoomPhysicsWorld* Physics_WorldOf(CRoomData* room);
// physics_world_create's work on the current room (the update speed given).
void Physics_CreateWorld(CRoomData* room, float pixelsToMetres, int32_t updateSpeed);
// A new instance of the room gets its body from its object.
void Physics_CreateInstanceBody(CRoomData* room, CInstance* instance);
// Whether a world was made for the room (from its settings or by
// physics_world_create).
bool Physics_HasWorld(const CRoomData* room);
// The room is going: its world is destroyed with the room current.
void Physics_RoomGone(CRoomData* room);
// The game step's hook: false when the room has no world.
bool Physics_StepHook(int32_t speed, bool anyOnPath);
// The library's failed checks become runtime errors (debug mode).
void Physics_EnableAssertReports();
// The game speed the world steps at: the clock's speed truncated under the
// version-2 runtime, the room's speed otherwise.
int32_t Physics_GameSpeed();
