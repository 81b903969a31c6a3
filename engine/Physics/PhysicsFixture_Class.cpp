// Fixture templates (see PhysicsFixture_Class.h).
#include "engine/Physics/PhysicsFixture_Class.h"

#include <cmath>
#include <map>

#include "engine/Code/Code_Error.h"

namespace {

std::map<int32_t, std::unique_ptr<CPhysicsFixtureDef>>& TemplateTable() {
    static std::map<int32_t, std::unique_ptr<CPhysicsFixtureDef>> table;
    return table;
}
int32_t g_nextFixtureId = 0;

// The bound of every shape point and box half size, in metres: the power
// of ten below the first fault. The library's time of impact asserts
// (b2SeparationFunction::Initialize, `0 < count && count < 3`) as bodies
// move against the face of a box of half size 3e9 m, whose far corners lie
// thousands of metres apart in a float; and a point that is no number
// fails b2CollideEdgeAndCircle's `den > 0.0f`.
constexpr float kMaxCoordinate = 1.0e9f;
// The bound of a circle's radius, in metres, the power of ten below the
// first fault. The library asserts nothing of a radius when it makes the
// shape, but a circle's contacts are computed from surface points that lie
// a float's step of its radius apart, and from about 1e15 m the fast bodies
// that strike it end at positions that are no number.
constexpr float kMaxRadius = 1.0e14f;

// The bound of a body's position, in metres: bodies this far apart still
// have squared distances that fit a float, which the time of impact needs
// (b2SeparationFunction::Initialize asserts from about 2e19 m apart).
constexpr float kMaxPosition = 1.0e18f;

bool FiniteShapeValue(float v) {
    return std::isfinite(v) && std::fabs(v) < kMaxCoordinate;
}
// A position that is no number is taken, as the library takes it.
bool BodyPositionValue(float v) {
    return !(std::fabs(v) >= kMaxPosition);
}

// The area b2PolygonShape::ComputeMass sums for its vertices, summed as it
// does: triangles fanned from the first vertex.
float PolygonMassArea(const b2PolygonShape& polygon) {
    const b2Vec2 s = polygon.m_vertices[0];
    float area = 0.0f;
    for (int32_t i = 0; i < polygon.m_count; ++i) {
        const b2Vec2 e1 = polygon.m_vertices[i] - s;
        const b2Vec2 e2 = i + 1 < polygon.m_count ? polygon.m_vertices[i + 1] - s : polygon.m_vertices[0] - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

} // namespace

bool Physics_ValidLength(float value) {
    return FiniteShapeValue(value) && value > b2_linearSlop;
}

// b2PolygonShape::Set, step by step as the library takes it, stopping where
// it asserts: points closer than half the linear slop are welded into one,
// and at least 3 must be left; the hull (its gift wrap, which drops the
// middle one of points on a line and takes any order) must have 3 corners
// or more and close within 8; its area, summed as b2PolygonShape's
// centroid sums it, must be above b2_epsilon.
bool Physics_ValidPolygon(const b2Vec2* points, int32_t count) {
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    b2Vec2 ps[b2_maxPolygonVertices];
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!FiniteShapeValue(points[i].x) || !FiniteShapeValue(points[i].y)) return false;
        bool unique = true;
        for (int32_t j = 0; j < n && unique; ++j)
            unique = !(b2DistanceSquared(points[i], ps[j]) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop));
        if (unique) ps[n++] = points[i];
    }
    if (n < 3) return false;

    int32_t i0 = 0;
    float x0 = ps[0].x;
    for (int32_t i = 1; i < n; ++i) {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int32_t hull[b2_maxPolygonVertices];
    int32_t m = 0;
    for (int32_t ih = i0;;) {
        if (m >= b2_maxPolygonVertices) return false;
        hull[m] = ih;
        int32_t ie = 0;
        for (int32_t j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;

    b2PolygonShape shape;
    shape.m_count = m;
    for (int32_t i = 0; i < m; ++i) {
        shape.m_vertices[i] = ps[hull[i]];
        const b2Vec2 edge = ps[hull[i + 1 < m ? i + 1 : 0]] - ps[hull[i]];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
    }
    return PolygonMassArea(shape) > b2_epsilon;
}

CPhysicsFixtureDef* PhysicsFixture_Create() {
    int32_t id = ++g_nextFixtureId;
    auto def = std::make_unique<CPhysicsFixtureDef>(id);
    CPhysicsFixtureDef* raw = def.get();
    TemplateTable()[id] = std::move(def);
    return raw;
}

CPhysicsFixtureDef* PhysicsFixture_Find(int32_t id) {
    auto it = TemplateTable().find(id);
    return it != TemplateTable().end() ? it->second.get() : nullptr;
}

bool PhysicsFixture_Delete(int32_t id) {
    return TemplateTable().erase(id) != 0;
}

void PhysicsFixture_Clear() {
    TemplateTable().clear();
}

void CPhysicsFixtureDef::SetCircleShape(float r) {
    points.clear();
    kind = PHYSICS_FIXTURE_CIRCLE;
    radius = r;
}

void CPhysicsFixtureDef::SetBoxShape(float halfWidth, float halfHeight) {
    points.clear();
    kind = PHYSICS_FIXTURE_POLYGON;
    m_box = true;
    box_half.Set(halfWidth, halfHeight);
}

void CPhysicsFixtureDef::SetEdgeShape(float x1, float y1, float x2, float y2) {
    points.assign({b2Vec2(x1, y1), b2Vec2(x2, y2)});
    kind = PHYSICS_FIXTURE_EDGE;
    m_box = false;
}

void CPhysicsFixtureDef::SetPolygonShape() {
    points.clear();
    points.reserve(8);
    kind = PHYSICS_FIXTURE_POLYGON;
    m_box = false;
}

void CPhysicsFixtureDef::SetChainShape(bool loop) {
    points.clear();
    points.reserve(8);
    kind = PHYSICS_FIXTURE_CHAIN;
    closed = loop;
    m_box = false;
}

bool CPhysicsFixtureDef::AddPoint(float x, float y) {
    if (kind == PHYSICS_SHAPE_NONE) {
        VM_Error("physics_fixture_add_point called without shape having been set");
        return false;
    }
    // A box keeps no point list (its shape is made whole), so a point added
    // to it is refused rather than written where no list is.
    if (kind == PHYSICS_FIXTURE_POLYGON && !m_box) {
        if (points.size() >= 8) return false;
        points.emplace_back(x, y);
        return CheckConvex();
    }
    if (kind == PHYSICS_FIXTURE_CHAIN) {
        points.emplace_back(x, y);
        return true;
    }
    return false;
}

bool CPhysicsFixtureDef::CheckConvex() {
    const size_t count = points.size();
    if (count <= 2) return true;
    for (size_t i = 0; i < count; ++i) {
        size_t n = (i + 1) % count;
        for (size_t j = 0; j < count; ++j) {
            if (j == i || j == n) continue;
            float c = (points[j].y - points[i].y) * (points[n].x - points[i].x) -
                      (points[j].x - points[i].x) * (points[n].y - points[i].y);
            if (c <= -0.00001f) {
                Physics_Report(false, "ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise",
                               fixture_id);
                return false;
            }
        }
    }
    return true;
}

const b2Shape* CPhysicsFixtureDef::FinaliseShape(const char* objectName) {
    switch (kind) {
    case PHYSICS_FIXTURE_CIRCLE:
        // A radius of 0 is a point, and one below 0 is taken as its size. A
        // radius that is no number fails b2TimeOfImpact's `target >
        // tolerance` (b2Max gives the NaN back) as soon as a body moves
        // against it; an infinite one, and any beyond the radius bound,
        // puts the bodies touching it at positions that are no number.
        if (!std::isfinite(radius) || std::fabs(radius) > kMaxRadius) {
            Error_Report("Physics fixture has an invalid circle radius", false);
            return nullptr;
        }
        m_circle.m_p.SetZero();
        m_circle.m_radius = radius;
        return &m_circle;
    case PHYSICS_FIXTURE_POLYGON:
        if (m_box) {
            // Making a box asserts nothing; a box too small to have area
            // asserts only when its mass is computed, which
            // Physics_MassComputable refuses before the library does.
            if (!FiniteShapeValue(box_half.x) || !FiniteShapeValue(box_half.y)) {
                Error_Report("Physics fixture has an invalid box size", false);
                return nullptr;
            }
            m_polygon.SetAsBox(box_half.x, box_half.y);
            return &m_polygon;
        }
        if (points.size() <= 2) {
            Physics_Report(true, "Too few vertices in polygon shape fixture for %s", objectName);
            return nullptr;
        }
        if (!Physics_ValidPolygon(points.data(), static_cast<int32_t>(points.size()))) {
            Physics_Report(false,
                           "The polygon shape for fixture %d has no area: its points lie on one line or on "
                           "one another",
                           fixture_id);
            return nullptr;
        }
        m_polygon.Set(points.data(), static_cast<int32_t>(points.size()));
        return &m_polygon;
    case PHYSICS_FIXTURE_EDGE:
        // b2EdgeShape::SetTwoSided asserts nothing, and an edge of any
        // length collides: of no length it is a point (b2CollideEdgeAndCircle
        // takes it as its first vertex before its `den > 0.0f`). Only points
        // outside the bound of every shape's points are refused.
        if (!FiniteShapeValue(points[0].x) || !FiniteShapeValue(points[0].y) || !FiniteShapeValue(points[1].x) ||
            !FiniteShapeValue(points[1].y)) {
            Error_Report("Physics fixture has an invalid edge", false);
            return nullptr;
        }
        m_edge.SetTwoSided(points[0], points[1]);
        return &m_edge;
    case PHYSICS_FIXTURE_CHAIN: {
        // b2ChainShape::CreateChain asserts `count >= 2` and CreateLoop
        // `count >= 3`; both assert that each point lies more than the 5 mm
        // slop from the one before it (`b2DistanceSquared(v1, v2) >
        // b2_linearSlop * b2_linearSlop`). A loop's last point is held to
        // its first as well: the fixture clones the shape through
        // CreateChain over the closed list of points.
        const int32_t n = static_cast<int32_t>(points.size());
        bool ok = n >= (closed ? 3 : 2);
        for (int32_t i = 0; ok && i < n; ++i) {
            ok = FiniteShapeValue(points[i].x) && FiniteShapeValue(points[i].y);
            if (ok && i > 0)
                ok = b2DistanceSquared(points[i - 1], points[i]) > b2_linearSlop * b2_linearSlop;
        }
        if (ok && closed) ok = b2DistanceSquared(points[n - 1], points[0]) > b2_linearSlop * b2_linearSlop;
        if (!ok) {
            Error_Report("Physics fixture has an invalid chain", false);
            return nullptr;
        }
        m_chain.Clear();
        if (closed)
            m_chain.CreateLoop(points.data(), n);
        else
            m_chain.CreateChain(points.data(), n, points[0], points[n - 1]);
        return &m_chain;
    }
    default:
        return nullptr;
    }
}

// --- mass checks ----------------------------------------------------------------------------------

bool Physics_MassComputable(b2Body* body, b2BodyType type, const b2Fixture* without, const b2Shape* with,
                            float withDensity, const b2Fixture* changed, float changedDensity, bool rotating) {
    if (type != b2_dynamicBody) return true;
    // The library's own sums (b2Body::ResetMassData), in the same order.
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    bool computable = true;
    auto add = [&](const b2Shape* shape, float density) {
        if (density == 0.0f) return;
        // b2PolygonShape::ComputeMass asserts an area above b2_epsilon (a
        // box of no size, or one whose halves differ in sign).
        if (shape->GetType() == b2Shape::e_polygon &&
            !(PolygonMassArea(*static_cast<const b2PolygonShape*>(shape)) > b2_epsilon)) {
            computable = false;
            return;
        }
        b2MassData md;
        shape->ComputeMass(&md, density);
        mass += md.mass;
        centre += md.mass * md.center;
        inertia += md.I;
    };
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (f == without) continue;
        add(f->GetShape(), f == changed ? changedDensity : f->GetDensity());
    }
    if (with != nullptr) add(with, withDensity);
    if (!computable) return false;
    if (!std::isfinite(mass) || !std::isfinite(inertia) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    if (mass > 0.0f) {
        centre *= 1.0f / mass;
    } else {
        mass = 1.0f;
    }
    if (inertia > 0.0f && (rotating || !body->IsFixedRotation())) return inertia - mass * b2Dot(centre, centre) > 0.0f;
    return true;
}

// --- the instance's physics record -------------------------------------------------------------

CInstancePhysics::CInstancePhysics(CRoomPhysicsWorld* w, b2Body* b, int32_t slot, float ox, float oy)
    : world(w), body(b), offset_x(ox), offset_y(oy), previous_x(b->GetPosition().x),
      previous_y(b->GetPosition().y), category(slot) {}

void CInstancePhysics::Destroy() {
    // The world that made the body is alive while the record is: its own
    // destruction releases every record it leaves.
    if (world != nullptr && body != nullptr) world->DestroyLibraryBody(body);
    body = nullptr;
    fixtures.clear();
}

int32_t CInstancePhysics::AddFixture(b2Fixture* fixture) {
    const int32_t number = next_fixture++;
    if (fixture != nullptr && fixture->GetBody() == body) fixtures[number] = fixture;
    return number;
}

b2Fixture* CInstancePhysics::FindFixture(int32_t number) const {
    auto it = fixtures.find(number);
    return it != fixtures.end() ? it->second : nullptr;
}

bool CInstancePhysics::RemoveFixture(int32_t number) {
    b2Fixture* fixture = FindFixture(number);
    if (fixture == nullptr) return false;
    if (!Physics_MassComputable(body, body->GetType(), fixture, nullptr, 0.0f, nullptr, 0.0f)) {
        Physics_Report(false, "The physics body's mass can not be computed without this fixture");
        return false;
    }
    world->ForgetFixture(fixture);
    delete Physics_FixtureFilter(fixture);
    body->DestroyFixture(fixture);
    fixtures.erase(number);
    return true;
}

float CInstancePhysics::GetDensity(int32_t number) const {
    b2Fixture* f = FindFixture(number);
    return f != nullptr ? f->GetDensity() : 0.0f;
}
float CInstancePhysics::GetFriction(int32_t number) const {
    b2Fixture* f = FindFixture(number);
    return f != nullptr ? f->GetFriction() : 0.0f;
}
float CInstancePhysics::GetRestitution(int32_t number) const {
    b2Fixture* f = FindFixture(number);
    return f != nullptr ? f->GetRestitution() : 0.0f;
}
void CInstancePhysics::SetDensity(int32_t number, float value) {
    b2Fixture* f = FindFixture(number);
    // The library asserts on a density below 0 or that is no number.
    if (f == nullptr || !std::isfinite(value) || value < 0.0f) return;
    if (!Physics_MassComputable(body, body->GetType(), nullptr, nullptr, 0.0f, f, value)) {
        Physics_Report(false, "The physics body's mass can not be computed with this density");
        return;
    }
    f->SetDensity(value);
    body->ResetMassData();
}
void CInstancePhysics::SetFriction(int32_t number, float value) {
    if (b2Fixture* f = FindFixture(number)) f->SetFriction(value);
}
void CInstancePhysics::SetRestitution(int32_t number, float value) {
    if (b2Fixture* f = FindFixture(number)) f->SetRestitution(value);
}

namespace {
bool FiniteBodyValues(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
} // namespace

// Forces, impulses, velocities, the angle and the materials are taken
// whatever their value: the library steps on with one that is no number or
// infinite (the body loses its place), as it does with such a gravity.
// Each force, impulse and torque wakes its body afresh (its time at rest
// starts again), also one that is awake: the library's own wake leaves an
// awake body's time at rest running, and a body pushed gently on every step
// would fall asleep.
void CInstancePhysics::ApplyForce(float px, float py, float fx, float fy) {
    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}
void CInstancePhysics::ApplyImpulse(float px, float py, float ix, float iy) {
    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}
void CInstancePhysics::ApplyLocalForce(float lx, float ly, float fx, float fy) {
    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    body->ApplyForce(body->GetWorldVector(b2Vec2(fx, fy)), body->GetWorldPoint(b2Vec2(lx, ly)), true);
}
void CInstancePhysics::ApplyLocalImpulse(float lx, float ly, float ix, float iy) {
    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    body->ApplyLinearImpulse(body->GetWorldVector(b2Vec2(ix, iy)), body->GetWorldPoint(b2Vec2(lx, ly)), true);
}
void CInstancePhysics::ApplyTorque(float torque) {
    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    body->ApplyTorque(torque, true);
}
void CInstancePhysics::ApplyAngularImpulse(float impulse) {
    if (body->GetType() != b2_dynamicBody) return;
    body->SetAwake(true);
    body->ApplyAngularImpulse(impulse, true);
}

void CInstancePhysics::SetMassData(float mass, float cx, float cy, float inertia) {
    // The library asserts on mass data that is no number.
    if (!FiniteBodyValues({mass, cx, cy, inertia})) return;
    b2MassData data;
    data.mass = mass;
    data.center.Set(cx, cy);
    data.I = inertia;
    // The library asserts a positive inertia about the centre: a value it
    // cannot take is left out and the body keeps its own.
    // (a mass of 0 or less counts as 1 there, as the library takes it).
    if (body->GetType() != b2_dynamicBody) return;
    const float m = mass > 0.0f ? mass : 1.0f;
    if (data.I > 0.0f && !body->IsFixedRotation() && !(data.I - m * b2Dot(data.center, data.center) > 0.0f)) return;
    body->SetMassData(&data);
}

float CInstancePhysics::Inertia() const {
    b2Vec2 c = body->GetLocalCenter();
    return body->GetInertia() - body->GetMass() * b2Dot(c, c);
}
void CInstancePhysics::LocalCenter(float* x, float* y) const {
    *x = body->GetLocalCenter().x;
    *y = body->GetLocalCenter().y;
}
void CInstancePhysics::WorldCenter(float* x, float* y) const {
    *x = body->GetWorldCenter().x;
    *y = body->GetWorldCenter().y;
}
void CInstancePhysics::Position(float* x, float* y) const {
    *x = body->GetPosition().x;
    *y = body->GetPosition().y;
}
void CInstancePhysics::PreviousPosition(float* x, float* y) const {
    *x = previous_x;
    *y = previous_y;
}
void CInstancePhysics::LinearVelocity(float* x, float* y) const {
    *x = body->GetLinearVelocity().x;
    *y = body->GetLinearVelocity().y;
}

void CInstancePhysics::SetFixedRotation(bool flag) {
    // Turning rotation back on recomputes the inertia: only when it can be.
    if (!flag && body->IsFixedRotation()) {
        if (!Physics_MassComputable(body, body->GetType(), nullptr, nullptr, 0.0f, nullptr, 0.0f, true)) return;
    }
    body->SetFixedRotation(flag);
}

void CInstancePhysics::SetPosition(float x, float y) {
    if (!BodyPositionValue(x) || !BodyPositionValue(y)) return;
    body->SetTransform(b2Vec2(x, y), body->GetAngle());
    body->SetAwake(true);
}
void CInstancePhysics::SetRotation(float degrees) {
    const float a = degrees * kPhysicsPi / 180.0f;
    body->SetTransform(body->GetPosition(), a);
    body->SetAwake(true);
}
void CInstancePhysics::SetLinearVelocity(float vx, float vy) {
    const bool moving = vx != 0.0f || vy != 0.0f;
    if (moving && body->GetType() == b2_staticBody) body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(vx, vy));
    body->SetAwake(true);
}
void CInstancePhysics::SetAngularVelocity(float degreesPerSecond) {
    const float w = degreesPerSecond * kPhysicsPi / 180.0f;
    if (body->GetType() != b2_staticBody) body->SetAngularVelocity(w);
    body->SetAwake(true);
}
