// The room's physics world (see PhysicsWorld_Class.h): creation, the step,
// categories, bodies, contacts and the per-room registry.
#include "engine/Physics/PhysicsWorld_Class.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Profiler.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Timing.h"

namespace {

// Ties rooms to Box2D worlds: a body's user data points to its instance, a fixture's to filter
// words on the heap, and the instance holds a record of its body. A step moves path followers,
// drops the bodies of destroyed instances, runs the library and the particles in sub-steps, copies
// the bodies back to the instances and then plays the collision events queued by the contact
// listener. Collision pairs between objects become category slots of one bit, copied into the
// fixtures' words. Worlds are owned by a map keyed by room and can be made on first request.
constexpr int32_t kEventCollision = 4;
constexpr int32_t kEventOther = 7;
constexpr int32_t kOtherEndOfPath = 8;
// The contact array starts with this many entries and grows by as many when full: 10, 20, 30.
constexpr int32_t kContactBlock = 10;

std::map<CRoomData*, std::unique_ptr<CRoomPhysicsWorld>>& PhysicsWorlds() {
    // Built on the first call, so it does not depend on the order in which other files' statics
    // are made. The map owns the worlds; callers get raw pointers that last until the room's entry
    // is erased.
    static std::map<CRoomData*, std::unique_ptr<CRoomPhysicsWorld>> worlds;
    return worlds;
}

const char* BodyObjectName(const CInstance* in) {
    return in->objectDef != nullptr ? in->objectDef->Name() : "";
}

bool MarkedDestroyed(const CInstance* in) {
    return (in->instanceFlags & INSTANCE_DESTROYED) != 0;
}

b2Vec2 RotateOffset(float ox, float oy, float a) {
    if (ox == 0.0f && oy == 0.0f) return b2Vec2(0.0f, 0.0f);
    float c = std::cos(a);
    float s = std::sin(a);
    // The offset (10, 0) turned by a quarter of a circle becomes (0, 10).
    return b2Vec2(ox * c - oy * s, ox * s + oy * c);
}

// A body placed within ten thousand kilometres: far beyond any room, and
// well inside what the library's sums over its fixtures and contacts can
// carry in float.
bool FiniteBodyVec(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < 1.0e7f && std::fabs(v.y) < 1.0e7f;
}

} // namespace

void Physics_Report(bool fatal, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // A text longer than the buffer is cut to 1023 characters and still ends in a zero.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Error_Report(buffer, fatal);
}

void Physics_Show(bool fatal, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Error_Show(buffer, fatal);
}

// Two fixtures of the same group other than 0 are settled by its sign alone: 2 and 2 collide, -1
// and -1 do not, whatever their masks. Otherwise both sides must accept each other: category 1
// with mask 2 meets category 2 with mask 1, but not category 2 with mask 0.
bool PhysicsFilter_Collide(const PhysicsFilter& a, const PhysicsFilter& b) {
    if (a.group == b.group && a.group != 0) return a.group > 0;
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
}

// The words are allocated in BindFixture and belong to the fixture's user data; the library never
// frees them, so whoever destroys a fixture must delete them. The result is null for a fixture
// that has none.
PhysicsFilter* Physics_FixtureFilter(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsFilter*>(fixture->GetUserData().pointer);
}

bool CRunnerContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const PhysicsFilter* fa = Physics_FixtureFilter(a);
    const PhysicsFilter* fb = Physics_FixtureFilter(b);
    if (fa == nullptr || fb == nullptr) return b2ContactFilter::ShouldCollide(a, b);
    return PhysicsFilter_Collide(*fa, *fb);
}

void CRunnerContactListener::BeginContact(b2Contact* contact) {
    // Box2D does not solve contacts with a sensor, so PostSolve is not called for them and they
    // are queued here, when the touch begins. Solid contacts are left to PostSolve, which comes
    // again in every sub-step that solves them.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) m_world->RecordContact(contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    m_world->RecordContact(contact);
}

void PhysicsContact::AddManifold(const b2Manifold& manifold, const b2WorldManifold& world) {
    // A full entry keeps the manifolds it has and drops the new one.
    if (manifold_count >= kPhysicsMaxManifolds) {
        g_ReleaseConsole->Output("WARNING: Too many manifolds in collision\n");
        return;
    }
    manifolds[manifold_count] = manifold;
    world_manifolds[manifold_count] = world;
    ++manifold_count;
}

// --- creation and destruction ---------------------------------------------------------

CRoomPhysicsWorld::CRoomPhysicsWorld(float pixelsToMetres, int32_t updateSpeed)
    : update_speed(updateSpeed), pixels_to_metres(pixelsToMetres) {
    // Gravity until SetGravity replaces it.
    Init(b2Vec2(0.0f, 10.0f));
}

// Takes over the settings alone: scale, update speed, iterations and gravity. The copy starts
// without bodies, joints, particles or contacts.
std::unique_ptr<CRoomPhysicsWorld> CRoomPhysicsWorld::CopyFrom(const CRoomPhysicsWorld& source) {
    auto copy = std::make_unique<CRoomPhysicsWorld>(source.pixels_to_metres, source.update_speed);
    copy->iterations = source.iterations;
    copy->world->SetGravity(source.world->GetGravity());
    return copy;
}

void CRoomPhysicsWorld::Init(b2Vec2 gravity) {
    contacts.entries.resize(kContactBlock);
    contacts.used = 0;
    world = std::make_unique<b2World>(gravity);
    // The library clears the forces at the end of each of its steps, so a force applied between
    // game steps acts in the first sub-step only.
    world->SetAutoClearForces(true);
    particles = std::make_unique<CPhysicsParticles>(this);
    listener = std::make_unique<CRunnerContactListener>(this);
    // The library keeps bare pointers to the listener, the filter and the debug drawer. This
    // object owns all three, and they have to outlive their use by the library.
    world->SetContactListener(listener.get());
    world->SetContactFilter(&filter);
    debug_render = std::make_unique<CPhysicsDebugRender>(this);
    world->SetDebugDraw(debug_render.get());
}

CRoomPhysicsWorld::~CRoomPhysicsWorld() {
    particles.reset();
    // Destroying bodies ends their contacts, which the library reports to its listener; it is
    // detached before it is freed so that no call reaches a dead object.
    world->SetContactListener(nullptr);
    listener.reset();
    // Every instance with a body here loses its record, whichever list
    // holds it, so no record outlives its body.
    ReleaseInstanceBodies();
    PhysicsJoint_ForgetWorld(this);
    // Bodies without a record are still in the world here. Their filter words are deleted by hand,
    // because the library frees its fixtures without knowing about them.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            delete Physics_FixtureFilter(f);
    world.reset();
    // Freed after the world, which holds a bare pointer to it.
    debug_render.reset();
}

void CRoomPhysicsWorld::ReleaseInstanceBodies() {
    // Box2D frees the joints on a body along with the body, so the joints are deleted first, while
    // their library objects still exist.
    PhysicsJoint_DeleteAll(this);
    for (b2Body* body = world->GetBodyList(); body != nullptr;) {
        // Read before the record is destroyed, since the body may be gone afterwards and its link
        // with it.
        b2Body* next = body->GetNext();
        CInstance* in = Physics_BodyInstance(body);
        auto* record = in != nullptr ? dynamic_cast<CInstancePhysics*>(in->physics) : nullptr;
        // A record that belongs to another world is left alone.
        if (record != nullptr && record->world == this) {
            record->Destroy();
            delete record;
            in->physics = nullptr;
        }
        body = next;
    }
}

// --- settings -----------------------------------------------------------------------------

void CRoomPhysicsWorld::SetGravity(float gx, float gy) {
    world->SetGravity(b2Vec2(gx, gy));
    // The solver passes over sleeping bodies, so a new pull would not move them until something
    // else woke them. Zero gravity gives them no reason to move and wakes none.
    if (gx == 0.0f && gy == 0.0f) return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
}

// --- the step ------------------------------------------------------------------------------

void CRoomPhysicsWorld::Step(int32_t gameSpeed, bool advancePaths) {
    // Read once, so that Push and Pop stay paired even if an event run during the step turns the
    // profiler on or off.
    const bool profiling = Profiler::IsActive();
    if (profiling) Profiler::Push(Profiler::kRunner, Profiler::PhysicsWorldUpdate);
    // A speed of 0 or less does nothing at all, paths included, and keeps the division in
    // StepAtSpeed valid.
    if (gameSpeed > 0) StepAtSpeed(gameSpeed, advancePaths);
    if (profiling) Profiler::Pop();
}

void CRoomPhysicsWorld::StepAtSpeed(int32_t gameSpeed, bool advancePaths) {
    // Paths go on while the world is paused; the pause holds back the simulation and its contacts.
    if (advancePaths) AdvancePaths();
    if (!paused) {
        PrepareStep();
        // The number of sub-steps in one game step, with a shorter last one for the fraction. At
        // 60 updates and 40 game steps a second n is 1.5: one sub-step of 1/60 s and one of 1/120
        // s, together 1/40 s. At 60 and 30 it is 2, giving two full ones.
        float n = static_cast<float>(update_speed) / static_cast<float>(gameSpeed);
        const float dt = 1.0f / static_cast<float>(update_speed);
        while (n > 0.0f) {
            world->Step(n > 1.0f ? dt : n * dt, iterations, iterations);
            // The particles follow each library step with the same time, so they meet the fixtures
            // where that step has just put them.
            particles->Step(n > 1.0f ? dt : n * dt);
            n -= 1.0f;
        }
        world->ClearForces();
        // Instances are brought up to date before the events run, so a collision event sees
        // positions from after the step.
        UpdateInstances();
        ProcessContacts();
    }
}

void CRoomPhysicsWorld::AdvancePaths() {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    // The next instance is taken once the End Of Path event has run, from
    // the list as it then stands: this pass skips no instance made during
    // it, also one the depth order puts right behind the current one.
    for (CInstance* in = room->instances.first; in != nullptr; in = in->depthNext) {
        // Every instance with a path record takes part, on a path or not: a
        // body that is not dynamic is put where its instance stands.
        if (in->pathTimeline != nullptr) {
            if (in->AdvancePath()) Event_Perform(in, in, kEventOther, kOtherEndOfPath);
            // Looked up after the event, which may have changed or removed the instance's physics.
            auto* record = dynamic_cast<CInstancePhysics*>(in->physics);
            // Static and kinematic bodies follow their instance. A dynamic one is left to the
            // solver, and UpdateInstances later puts its instance where the body is.
            if (record != nullptr && record->body->GetType() != b2_dynamicBody)
                record->SetPosition(in->x * pixels_to_metres, in->y * pixels_to_metres);
        }
    }
}

void CRoomPhysicsWorld::PrepareStep() {
    for (b2Body* body = world->GetBodyList(); body != nullptr;) {
        // Taken first, because the body may be destroyed in this pass.
        b2Body* next = body->GetNext();
        CInstance* in = Physics_BodyInstance(body);
        if (in != nullptr) {
            auto* record = static_cast<CInstancePhysics*>(in->physics);
            // Destroyed instances lose their body before the library steps, so they neither push
            // others nor queue contacts in this step.
            if (MarkedDestroyed(in) && record != nullptr) {
                DestroyLibraryBody(body);
                delete record;
                in->physics = nullptr;
            } else if (record != nullptr) {
                // In metres, and saved once for the whole game step, not for each sub-step.
                record->previous_x = body->GetPosition().x;
                record->previous_y = body->GetPosition().y;
            }
        }
        body = next;
    }
}

void CRoomPhysicsWorld::UpdateInstances() {
    IInstanceServices* services = Instance_Services();
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* in = Physics_BodyInstance(body);
        if (in == nullptr || in->physics == nullptr) continue;
        auto* record = static_cast<CInstancePhysics*>(in->physics);
        const float a = body->GetAngle();
        // The offset is in pixels and turns with the body. BindFixture subtracted it when placing
        // the body, and here it is added back: a body at 5 m with a scale of 0.1 and an offset of
        // 4 at angle 0 puts the instance at 50 + 4 = 54.
        b2Vec2 o = RotateOffset(record->offset_x, record->offset_y, a);
        in->x = body->GetPosition().x / pixels_to_metres + o.x;
        in->y = body->GetPosition().y / pixels_to_metres + o.y;
        // Radians become degrees with the sign turned round, the reverse of BindFixture: a body
        // angle of pi/2 gives an image angle of -90.
        in->SetImageAngle(a * -180.0f / kPhysicsPi);
        in->MarkBoxDirty();
        services->CollisionMarkDirty(in);
    }
}

// --- categories ------------------------------------------------------------------------------

int32_t CRoomPhysicsWorld::CategoryObjectFor(int32_t objectIndex, int32_t partnerCount) {
    // Climbs from the object to its parents for as long as the parent takes part in as many
    // collision pairs as the object has partners, so that a family can share one slot. With 3
    // partners and a parent in 3 pairs the search moves up to the parent; with 4 partners it
    // stays. It ends at an object whose parent is missing.
    const CollisionPairList pairs = ObjectLists_CollisionPairs();
    int32_t at = objectIndex;
    for (;;) {
        CObjectDef* def = Object_Find(at);
        if (def == nullptr || def->parent_index < 0 || Object_Find(def->parent_index) == nullptr) return at;
        const int32_t parent = def->parent_index;
        int32_t count = 0;
        for (int32_t i = 0; i < pairs.count; ++i) {
            const CollisionPair& p = pairs.items[i];
            if ((p.first == parent && p.second != -1) || (p.second == parent && p.first != -1)) ++count;
        }
        if (count != partnerCount) return at;
        at = parent;
    }
}

// Slots are numbered like their bits, so slot 3 has the category bits 8. A new slot starts with an
// empty mask and meets nothing until AssignCategory links it. When all are taken, the failure is
// reported as not fatal and the result is -1.
int32_t CRoomPhysicsWorld::FindOrAddCategory(int32_t owner) {
    for (int32_t i = 0; i < kPhysicsCategoryCount; ++i)
        if (categories[i].object == owner) return i;
    for (int32_t i = 0; i < kPhysicsCategoryCount; ++i) {
        if (categories[i].object != -1) continue;
        categories[i].object = owner;
        categories[i].category_bits = 1u << i;
        categories[i].mask_bits = 0;
        return i;
    }
    const char* name = Object_Exists(owner) ? Object_GetName(owner) : "";
    Physics_Report(false,
                   "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                   "collision overheads where possible.",
                   name);
    return -1;
}

int32_t CRoomPhysicsWorld::AssignCategory(int32_t objectIndex) {
    const CollisionPairList pairs = ObjectLists_CollisionPairs();
    std::vector<int32_t> partners;
    for (int32_t i = 0; i < pairs.count; ++i) {
        const CollisionPair& p = pairs.items[i];
        // -2 marks a pair that does not name the object, and -1 a pair without a second object;
        // neither counts as a partner.
        int32_t partner = p.first == objectIndex ? p.second : p.second == objectIndex ? p.first : -2;
        if (partner == -2 || partner == -1) continue;
        partners.push_back(partner);
    }
    // An object that collides with nothing uses up no slot.
    if (partners.empty()) return -1;
    const int32_t owner = CategoryObjectFor(objectIndex, static_cast<int32_t>(partners.size()));
    const int32_t slot = FindOrAddCategory(owner);
    if (slot < 0) return -1;
    for (int32_t partner : partners) {
        for (int32_t i = 0; i < kPhysicsCategoryCount; ++i) {
            if (categories[i].object != partner) continue;
            // Both masks are set, since PhysicsFilter_Collide asks both sides. Bits are only
            // added, so linking the same two slots again changes nothing.
            categories[slot].mask_bits |= categories[i].category_bits;
            categories[i].mask_bits |= categories[slot].category_bits;
        }
    }
    return slot;
}

// Fixtures hold copies of their slot's words, and AssignCategory can widen the mask of slots
// already in use. The copies are rewritten here, and Refilter has the library judge existing
// contacts anew. The group is left as it was.
void CRoomPhysicsWorld::RefreshFilters() {
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* in = Physics_BodyInstance(body);
        if (in == nullptr || in->physics == nullptr) continue;
        const int32_t slot = static_cast<CInstancePhysics*>(in->physics)->category;
        if (slot < 0) continue;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            PhysicsFilter* filter = Physics_FixtureFilter(f);
            if (filter == nullptr) continue;
            filter->category = categories[slot].category_bits;
            filter->mask = categories[slot].mask_bits;
            f->Refilter();
        }
    }
}

// --- bodies -------------------------------------------------------------------------------

int32_t CRoomPhysicsWorld::BindFixture(CPhysicsFixtureDef* def, CInstance* instance, float ox, float oy) {
    // Adds the template's fixture to the instance's body, or makes body and record when there is
    // none, and returns the fixture's number or -1. The checks stand before the calls in which the
    // library would assert.
    const b2Shape* shape = def->FinaliseShape(BodyObjectName(instance));
    if (shape == nullptr) {
        if (def->kind == PHYSICS_SHAPE_NONE)
            Physics_Show(true, "No fixture shape data present for %s\n", BodyObjectName(instance));
        return -1;
    }
    const int32_t slot = AssignCategory(instance->objectIndex);
    PhysicsFilter filterWords = def->filter;
    // Without a slot both words are 0, so the fixture can collide only through a shared positive
    // group.
    filterWords.category = slot >= 0 ? categories[slot].category_bits : 0;
    filterWords.mask = slot >= 0 ? categories[slot].mask_bits : 0;
    // Density decides first: a template with a density of 0.5 is dynamic even when marked
    // kinematic. The kinematic flag counts only at 0 or less.
    const b2BodyType type = def->density > 0.0f ? b2_dynamicBody : def->kinematic ? b2_kinematicBody : b2_staticBody;

    b2FixtureDef fd;
    fd.shape = shape;
    fd.friction = def->friction;
    fd.restitution = def->restitution;
    fd.density = def->density;
    fd.isSensor = def->sensor;

    if (auto* record = dynamic_cast<CInstancePhysics*>(instance->physics)) {
        b2Body* body = record->body;
        // A body that has lost all its fixtures takes its type from the new one; otherwise the
        // first fixture's choice stands. The mass is checked for the type the body will have,
        // before anything is changed, so a refusal leaves the body as it was.
        const b2BodyType after = body->GetFixtureList() == nullptr ? type : body->GetType();
        if (!Physics_MassComputable(body, after, nullptr, shape, fd.density, nullptr, 0.0f)) {
            Physics_Report(false, "The physics body's mass can not be computed with this fixture");
            return -1;
        }
        if (body->GetFixtureList() == nullptr) body->SetType(type);
        // Allocated after the checks, so a refused fixture leaves nothing to free.
        auto* words = new PhysicsFilter(filterWords);
        fd.userData.pointer = reinterpret_cast<uintptr_t>(words);
        return record->AddFixture(record->body->CreateFixture(&fd));
    }

    const float a = instance->angle * -kPhysicsPi / 180.0f;
    const b2Vec2 r = RotateOffset(ox, oy, a);
    b2BodyDef bd;
    bd.type = type;
    bd.angle = a;
    bd.linearDamping = def->linear_damping;
    bd.angularDamping = def->angular_damping;
    bd.awake = def->awake;
    bd.allowSleep = true;
    bd.enabled = true;
    bd.gravityScale = 1.0f;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    // The turned offset is taken off before scaling: an instance at 54 with an offset of 4, angle
    // 0 and a scale of 0.1 gets a body at 5 m.
    bd.position.Set((instance->x - r.x) * pixels_to_metres, (instance->y - r.y) * pixels_to_metres);
    // The library asserts on the body's values; a fixture's density it
    // reads only where it computes a dynamic body's mass, which
    // Physics_MassComputable checks (one of 0 or less makes the body static
    // or kinematic, with no mass). Its friction and restitution are taken
    // whatever their value: the library steps on with one that is no number.
    if (!FiniteBodyVec(bd.position) || !std::isfinite(bd.angle) || !std::isfinite(bd.linearDamping) ||
        !std::isfinite(bd.angularDamping) || bd.linearDamping < 0.0f || bd.angularDamping < 0.0f) {
        Error_Report("The physics body can not be placed: its position or settings are out of range", false);
        return -1;
    }
    b2Body* body = world->CreateBody(&bd);
    if (!Physics_MassComputable(body, type, nullptr, shape, fd.density, nullptr, 0.0f)) {
        // The body has no fixture, joint or record yet, so the library call alone is enough.
        world->DestroyBody(body);
        Physics_Report(false, "The physics body's mass can not be computed with this fixture");
        return -1;
    }
    auto* words = new PhysicsFilter(filterWords);
    fd.userData.pointer = reinterpret_cast<uintptr_t>(words);
    b2Fixture* fixture = body->CreateFixture(&fd);
    // A record found here is of another kind than CInstancePhysics, which returned above. It is
    // replaced only now, so the failures above leave it in place.
    if (instance->physics != nullptr) {
        instance->physics->Destroy();
        delete instance->physics;
    }
    auto* record = new CInstancePhysics(this, body, slot, ox, oy);
    instance->physics = record;
    const int32_t number = record->AddFixture(fixture);
    // The new object's slot may have added bits to the masks of others, whose fixtures still carry
    // the old words.
    RefreshFilters();
    return number;
}

// The object's template is one of the table's, numbered as the built-ins'
// are, and deleted after its bind. Every point is added, also after one
// that turns the polygon the wrong way (reported at each point from it on):
// the library wraps its hull around them all.
void CRoomPhysicsWorld::CreateBody(const PhysicsFixtureDef& from, CInstance* instance, float offsetX,
                                   float offsetY) {
    CPhysicsFixtureDef& def = *PhysicsFixture_Create();
    if (from.circle) {
        def.SetCircleShape(from.radius);
    } else if (from.polygon) {
        def.SetPolygonShape();
        // The points lie as x, y, x, y; a last value without a partner is ignored, so 7 values
        // give 3 points.
        for (size_t i = 0; i + 1 < from.points.size(); i += 2) def.AddPoint(from.points[i], from.points[i + 1]);
    }
    def.linear_damping = from.linearDamping;
    def.angular_damping = from.angularDamping;
    def.sensor = from.sensor;
    def.filter.group = static_cast<int16_t>(from.collisionGroup);
    def.density = from.density;
    def.restitution = from.restitution;
    def.friction = from.friction;
    def.awake = from.awake;
    if (from.kinematic) def.kinematic = true;
    BindFixture(&def, instance, offsetX, offsetY);
    // Box2D clones the shape in CreateFixture, so the body does not need the template any longer.
    PhysicsFixture_Delete(def.fixture_id);
}

void CRoomPhysicsWorld::DestroyLibraryBody(b2Body* body) {
    // Joints go before the body, since the library would otherwise free them together with it.
    PhysicsJoint_DeleteForBody(this, body);
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        // Queued contacts may still name this fixture; they are cleared while the pointer is valid
        // for comparison.
        ForgetFixture(f);
        delete Physics_FixtureFilter(f);
        // DestroyBody still works on the fixture, and must not find a pointer to the words just
        // deleted.
        f->GetUserData().pointer = 0;
    }
    world->DestroyBody(body);
}

void CRoomPhysicsWorld::DestroyBody(CInstance* instance) {
    auto* record = dynamic_cast<CInstancePhysics*>(instance->physics);
    if (record == nullptr) return;
    record->Destroy();
    delete record;
    instance->physics = nullptr;
}

// Asks whether the first instance's shapes, placed at the given position in metres and angle in
// radians, would touch the other's body where it stands. Nothing is moved, and neither filters nor
// sensor flags are consulted. Without a body on both sides the answer is false.
bool CRoomPhysicsWorld::TestOverlap(CInstance* instance, CInstance* other, float x, float y, float angle) {
    auto* a = dynamic_cast<CInstancePhysics*>(instance->physics);
    auto* b = dynamic_cast<CInstancePhysics*>(other->physics);
    if (a == nullptr || b == nullptr) return false;
    const b2Transform ta(b2Vec2(x, y), b2Rot(angle));
    const b2Transform& tb = b->body->GetTransform();
    for (b2Fixture* fa = a->body->GetFixtureList(); fa != nullptr; fa = fa->GetNext()) {
        const b2Shape* sa = fa->GetShape();
        for (b2Fixture* fb = b->body->GetFixtureList(); fb != nullptr; fb = fb->GetNext()) {
            const b2Shape* sb = fb->GetShape();
            // A chain shape has one child for each edge, and the library tests one child at a
            // time.
            for (int32 ca = 0; ca < sa->GetChildCount(); ++ca)
                for (int32 cb = 0; cb < sb->GetChildCount(); ++cb)
                    if (b2TestOverlap(sa, ca, sb, cb, ta, tb)) return true;
        }
    }
    return false;
}

// --- contacts -----------------------------------------------------------------------------

void CRoomPhysicsWorld::RecordContact(b2Contact* contact) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    for (int32_t i = 0; i < contacts.used; ++i) {
        PhysicsContact& e = contacts.entries[static_cast<size_t>(i)];
        // The same two fixtures in either order share an entry, so a pair solved in two sub-steps
        // has one entry with two manifolds and gets its events once.
        if ((e.fixture_a == a && e.fixture_b == b) || (e.fixture_a == b && e.fixture_b == a)) {
            e.AddManifold(*contact->GetManifold(), wm);
            return;
        }
    }
    // Growing may move the entries, so the reference is taken after it.
    if (contacts.used == contacts.Capacity()) contacts.entries.resize(contacts.entries.size() + kContactBlock);
    PhysicsContact& e = contacts.entries[static_cast<size_t>(contacts.used++)];
    // Entries are reused from step to step; without this the manifolds of an earlier contact would
    // still count.
    e.manifold_count = 0;
    e.fixture_a = a;
    e.fixture_b = b;
    e.AddManifold(*contact->GetManifold(), wm);
}

void CRoomPhysicsWorld::ProcessContacts() {
    while (contacts.used > 0) {
        // Taken off the queue from the end and copied, so the events work on an entry that later
        // changes to the array cannot touch.
        PhysicsContact entry = contacts.entries[static_cast<size_t>(--contacts.used)];
        // An event of an earlier entry may have destroyed a fixture; ForgetFixture then left a
        // null here.
        if (entry.fixture_a == nullptr || entry.fixture_b == nullptr) continue;
        CInstance* a = Physics_BodyInstance(entry.fixture_a->GetBody());
        CInstance* b = Physics_BodyInstance(entry.fixture_b->GetBody());
        // Points to the local copy while its events run, so the contact queries can read it and
        // ForgetFixture can clear it. It is reset before the copy goes out of scope.
        current_contact = &entry;
        if (a != nullptr && b != nullptr && !MarkedDestroyed(a) && !MarkedDestroyed(b)) {
            // Each event meets the other instance as the object it is of
            // when that event runs: the first event may change it.
            Event_Perform(a, b, kEventCollision, b->objectIndex);
            Event_Perform(b, a, kEventCollision, a->objectIndex);
        }
        current_contact = nullptr;
    }
}

// Must run while the fixture still exists. Entries stay in the queue with a null side, which
// ProcessContacts skips, so the count and order of the others do not change.
void CRoomPhysicsWorld::ForgetFixture(b2Fixture* fixture) {
    for (int32_t i = 0; i < contacts.used; ++i) {
        PhysicsContact& e = contacts.entries[static_cast<size_t>(i)];
        if (e.fixture_a == fixture) e.fixture_a = nullptr;
        if (e.fixture_b == fixture) e.fixture_b = nullptr;
    }
    if (current_contact != nullptr) {
        if (current_contact->fixture_a == fixture) current_contact->fixture_a = nullptr;
        if (current_contact->fixture_b == fixture) current_contact->fixture_b = nullptr;
    }
}

// A fixture removed by an event of the entry is no longer asked; the
// instance of the fixture that still stands gets the contact's answers.
bool CRoomPhysicsWorld::ContactFor(CInstance* instance) const {
    // Outside a collision event there is no current contact, and the queries below answer 0 or
    // false.
    if (current_contact == nullptr) return false;
    const b2Fixture* a = current_contact->fixture_a;
    const b2Fixture* b = current_contact->fixture_b;
    return (a != nullptr && Physics_BodyInstance(a->GetBody()) == instance) ||
           (b != nullptr && Physics_BodyInstance(b->GetBody()) == instance);
}

int32_t CRoomPhysicsWorld::GetContactPointCount(CInstance* instance) {
    if (!ContactFor(instance)) return 0;
    int32_t count = 0;
    for (int32_t m = 0; m < current_contact->manifold_count; ++m) count += current_contact->manifolds[m].pointCount;
    return count;
}

bool CRoomPhysicsWorld::GetContactPoint(CInstance* instance, int32_t index, float* x, float* y) {
    if (!ContactFor(instance) || index < 0) return false;
    int32_t before = 0;
    for (int32_t m = 0; m < current_contact->manifold_count; ++m) {
        const int32_t n = current_contact->manifolds[m].pointCount;
        // The index runs on through all manifolds: with 2 points in the first and 1 in the second,
        // index 2 is point 0 of the second. Past the last point the result is false and the
        // outputs are left untouched.
        if (index < before + n) {
            const b2Vec2 p = current_contact->world_manifolds[m].points[index - before];
            *x = p.x / pixels_to_metres;
            *y = p.y / pixels_to_metres;
            return true;
        }
        before += n;
    }
    return false;
}

bool CRoomPhysicsWorld::GetContactNormal(CInstance* instance, int32_t index, float* x, float* y) {
    if (!ContactFor(instance) || index < 0) return false;
    int32_t before = 0;
    for (int32_t m = 0; m < current_contact->manifold_count; ++m) {
        const int32_t n = current_contact->manifolds[m].pointCount;
        // A manifold has one normal for all its points, so indices 0 and 1 of a two-point manifold
        // give the same one. Being a direction, it is not scaled to pixels.
        if (index < before + n) {
            *x = current_contact->world_manifolds[m].normal.x;
            *y = current_contact->world_manifolds[m].normal.y;
            return true;
        }
        before += n;
    }
    return false;
}

// --- the per-room registry ----------------------------------------------------------------------

int32_t Physics_GameSpeed() {
    // The fraction is cut off, so 59.94 gives 59.
    if (g_GameData.version2Runtime) return static_cast<int32_t>(std::trunc(g_GameClock.GetSpeed()));
    CRoomData* room = Run_Room();
    return room != nullptr ? room->speed : 0;
}

CRoomPhysicsWorld* Physics_WorldOf(CRoomData* room) {
    if (room == nullptr) return nullptr;
    auto it = PhysicsWorlds().find(room);
    // An existing world is returned whatever the room's own setting says, so one made by
    // Physics_CreateWorld is found too.
    if (it != PhysicsWorlds().end()) return it->second.get();
    if (!room->has_physics_world) return nullptr;
    // A world from the room's settings, made the first time the room is asked
    // for it. Its update speed is the one the room's entry was made with:
    // the header's game speed under the version-2 runtime, the entry's room
    // speed otherwise, whatever the clock or room_speed say by then.
    const int32_t speed = g_GameData.version2Runtime ? static_cast<int32_t>(std::trunc(g_GameData.gameSpeed))
                          : room->entry != nullptr   ? room->entry->speed
                                                     : room->speed;
    auto world = std::make_unique<CRoomPhysicsWorld>(room->pixels_to_metres, speed);
    world->SetGravity(static_cast<float>(room->gravity_x), static_cast<float>(room->gravity_y));
    CRoomPhysicsWorld* raw = world.get();
    PhysicsWorlds()[room] = std::move(world);
    return raw;
}

namespace {
// The room whose new instance is getting its body (it may not be current yet).
CRoomData* g_bodyRoom = nullptr;
}

CRoomPhysicsWorld* Physics_CurrentWorld() {
    // While an instance's body is being made its own room comes first, even if another room is
    // running.
    return Physics_WorldOf(g_bodyRoom != nullptr ? g_bodyRoom : Run_Room());
}

void Physics_CreateInstanceBody(CRoomData* room, CInstance* instance) {
    if (instance->objectDef == nullptr || instance->objectDef->Physics() == nullptr) return;
    // Kept and put back, so that a body made in the course of another's creation does not lose the
    // outer room.
    CRoomData* previous = g_bodyRoom;
    g_bodyRoom = room;
    instance->CreatePhysicsFixture();
    g_bodyRoom = previous;
}

void Physics_CreateWorld(CRoomData* room, float pixelsToMetres, int32_t updateSpeed) {
    // A world the room already has, or gets here from its settings, is changed in place and keeps
    // its bodies and gravity. Bodies keep their metres, so the new scale changes the pixels they
    // stand for: 5 m is 50 pixels at 0.1 and 100 at 0.05.
    if (CRoomPhysicsWorld* world = Physics_WorldOf(room)) {
        world->pixels_to_metres = pixelsToMetres;
        world->update_speed = updateSpeed;
        return;
    }
    PhysicsWorlds()[room] = std::make_unique<CRoomPhysicsWorld>(pixelsToMetres, updateSpeed);
}

bool Physics_HasWorld(const CRoomData* room) {
    // Looks without making: a room whose settings ask for a world has none here until it is first
    // requested.
    return PhysicsWorlds().count(const_cast<CRoomData*>(room)) != 0;
}

void Physics_RoomGone(CRoomData* room) {
    auto it = PhysicsWorlds().find(room);
    if (it == PhysicsWorlds().end()) return;
    // The world is destroyed while its entry, now null, is still in the map. A lookup for this
    // room during the teardown therefore finds null instead of making a new world; the entry goes
    // last.
    std::unique_ptr<CRoomPhysicsWorld> world = std::move(it->second);
    world.reset();
    PhysicsWorlds().erase(room);
}

bool Physics_StepHook(int32_t speed, bool anyOnPath) {
    CRoomPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr) return false;
    world->Step(speed, anyOnPath);
    // Tells that the room has a world, not that it moved: a paused one also gives true.
    return true;
}

// The library's checks are assertions compiled into it, with no hook that
// could hand them to the runner: there is nothing to install.
void Physics_EnableAssertReports() {}
