// The world's particle store (see PhysicsParticles.h).
#include "engine/Physics/PhysicsParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsWorld_Class.h"

namespace {
// Positions and velocities the store takes: finite and within a thousand
// kilometres.
bool UsableParticleVec(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < 1.0e6f && std::fabs(v.y) < 1.0e6f;
}
} // namespace

PhysicsParticle* CPhysicsParticles::Get(int32_t index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &m_particles[static_cast<size_t>(index)];
}

int32_t CPhysicsParticles::Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, const uint8_t colour[4],
                                  int32_t category) {
    if (max_count > 0 && Count() >= max_count) return -1;
    if (!UsableParticleVec(position) || !UsableParticleVec(velocity)) return -1;
    PhysicsParticle p;
    p.flags = flags;
    p.position = position;
    p.velocity = velocity;
    std::copy(colour, colour + 4, p.colour);
    p.category = category;
    m_particles.push_back(p);
    return Count() - 1;
}

void CPhysicsParticles::Destroy(int32_t index) {
    if (index < 0 || index >= Count()) return;
    m_dead.assign(m_particles.size(), 0);
    m_dead[static_cast<size_t>(index)] = 1;
    Compact();
}

void CPhysicsParticles::DestroyInShape(const b2Shape& shape, const b2Transform& transform) {
    m_dead.assign(m_particles.size(), 0);
    bool any = false;
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (shape.TestPoint(transform, m_particles[i].position)) m_dead[i] = 1, any = true;
    if (any) Compact();
}

// Removes the particles marked dead, keeping the order, and renumbers the
// groups' runs; a group left empty is removed with its slot.
void CPhysicsParticles::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (m_dead[i] == 0) m_particles[out++] = m_particles[i];
    m_particles.resize(out);
    m_dead.clear();
    for (auto& slot : m_slots)
        if (slot) slot->count = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const int32_t g = m_particles[i].group;
        if (g < 0 || g >= static_cast<int32_t>(m_slots.size()) || !m_slots[static_cast<size_t>(g)]) continue;
        PhysicsParticleGroup& group = *m_slots[static_cast<size_t>(g)];
        if (group.count == 0) group.first = static_cast<int32_t>(i);
        ++group.count;
    }
    for (auto& slot : m_slots)
        if (slot && slot->count == 0) slot.reset();
}

PhysicsParticleGroup* CPhysicsParticles::Group(int32_t group) {
    if (group < 0 || group >= static_cast<int32_t>(m_slots.size())) return nullptr;
    return m_slots[static_cast<size_t>(group)].get();
}

int32_t CPhysicsParticles::EndGroup() {
    const PhysicsParticleGroupDef& d = group_def;
    // The particles of the shape: a grid of the particle diameter over the
    // shape's box, kept where the shape (placed by the definition) holds it.
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape* shape = nullptr;
    if (d.shape == 0 && d.radius > 0.0f && std::isfinite(d.radius)) {
        circle.m_radius = d.radius;
        shape = &circle;
    } else if (d.shape == 1 && std::isfinite(d.half.x) && std::isfinite(d.half.y) && d.half.x > 0.0f &&
               d.half.y > 0.0f) {
        polygon.SetAsBox(d.half.x, d.half.y);
        shape = &polygon;
    } else if (d.shape == 2) {
        std::vector<b2Vec2> pts = d.points;
        // Points given clockwise or not: the library wants them turning left.
        float area = 0.0f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const b2Vec2& a = pts[i];
            const b2Vec2& b = pts[(i + 1) % pts.size()];
            area += a.x * b.y - a.y * b.x;
        }
        if (area < 0.0f) std::reverse(pts.begin(), pts.end());
        if (Physics_ValidPolygon(pts.data(), static_cast<int32_t>(pts.size()))) {
            polygon.Set(pts.data(), static_cast<int32_t>(pts.size()));
            shape = &polygon;
        }
    }
    const b2Transform xf(d.position, b2Rot(d.angle));
    if (shape == nullptr || !UsableParticleVec(d.position) || !UsableParticleVec(d.linear_velocity) || !std::isfinite(d.angle) ||
        !std::isfinite(d.angular_velocity))
        return -1;
    b2AABB box;
    shape->ComputeAABB(&box, xf, 0);
    const float stride = 2.0f * radius;
    if (!(stride > 0.0f) || !std::isfinite(stride)) return -1;
    const double cells = (double(box.upperBound.x - box.lowerBound.x) / stride + 1.0) *
                         (double(box.upperBound.y - box.lowerBound.y) / stride + 1.0);
    if (cells > 4.0e6) return -1;

    size_t slot = 0;
    while (slot < m_slots.size() && m_slots[slot]) ++slot;
    if (slot == m_slots.size()) {
        const size_t grown = (m_slots.size() * 3 + 3) / 2;
        m_slots.resize(grown);
    }
    auto group = std::make_unique<PhysicsParticleGroup>();
    group->group_flags = d.group_flags;
    group->first = Count();
    group->angle = d.angle;
    group->angular_velocity = d.angular_velocity;
    group->position = d.position;
    group->linear_velocity = d.linear_velocity;
    const b2Vec2 centre = d.position;
    for (float y = std::floor(box.lowerBound.y / stride) * stride; y <= box.upperBound.y; y += stride) {
        for (float x = std::floor(box.lowerBound.x / stride) * stride; x <= box.upperBound.x; x += stride) {
            const b2Vec2 at(x, y);
            if (!shape->TestPoint(xf, at)) continue;
            if (max_count > 0 && Count() >= max_count) break;
            const b2Vec2 r = at - centre;
            const b2Vec2 v = d.linear_velocity + b2Cross(d.angular_velocity, r);
            PhysicsParticle p;
            p.flags = d.flags;
            p.position = at;
            p.velocity = v;
            std::copy(d.colour, d.colour + 4, p.colour);
            p.category = d.category;
            p.group = static_cast<int32_t>(slot);
            m_particles.push_back(p);
        }
    }
    group->count = Count() - group->first;
    m_slots[slot] = std::move(group);
    return static_cast<int32_t>(slot);
}

void CPhysicsParticles::JoinGroups(int32_t to, int32_t from) {
    PhysicsParticleGroup* a = Group(to);
    PhysicsParticleGroup* b = Group(from);
    if (a == nullptr || b == nullptr || a == b) return;
    // The joined particles follow the group they join, so a group stays one run.
    std::stable_partition(m_particles.begin(), m_particles.end(), [&](const PhysicsParticle& p) {
        return p.group != from;
    });
    for (auto& p : m_particles)
        if (p.group == from) p.group = to;
    std::stable_sort(m_particles.begin(), m_particles.end(), [](const PhysicsParticle& x, const PhysicsParticle& y) {
        return x.group < y.group;
    });
    m_slots[static_cast<size_t>(from)].reset();
    m_dead.assign(m_particles.size(), 0);
    Compact();
}

void CPhysicsParticles::DeleteGroup(int32_t group) {
    if (Group(group) == nullptr) return;
    m_dead.assign(m_particles.size(), 0);
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (m_particles[i].group == group) m_dead[i] = 1;
    m_slots[static_cast<size_t>(group)].reset();
    Compact();
}

b2Vec2 CPhysicsParticles::GroupCentre(int32_t group) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    if (g == nullptr || g->count == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = g->first; i < g->first + g->count; ++i) sum += m_particles[static_cast<size_t>(i)].position;
    return (1.0f / static_cast<float>(g->count)) * sum;
}

float CPhysicsParticles::GroupMass(int32_t group) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    const float stride = 2.0f * radius;
    return g != nullptr ? static_cast<float>(g->count) * density * stride * stride : 0.0f;
}

float CPhysicsParticles::GroupInertia(int32_t group) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    if (g == nullptr) return 0.0f;
    const b2Vec2 c = GroupCentre(group);
    const float stride = 2.0f * radius;
    const float m = density * stride * stride;
    float inertia = 0.0f;
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        inertia += m * b2DistanceSquared(m_particles[static_cast<size_t>(i)].position, c);
    return inertia;
}

void CPhysicsParticles::Clear() {
    m_particles.clear();
    m_slots.clear();
}

namespace {

// The fixtures near a particle's path.
class NearFixtures final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        if (!fixture->IsSensor()) found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> found;
};

// Pushes a point inside a shape out through its nearest side: the side's
// outward normal and the depth. False when the point is not inside or the
// shape has no inside (edges and chains).
bool PushOutOfFixture(const b2Fixture* fixture, b2Vec2 p, b2Vec2* normal, float* depth) {
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 c = b2Mul(xf, circle->m_p);
        b2Vec2 d = p - c;
        const float len = d.Length();
        if (len >= circle->m_radius) return false;
        *normal = len > b2_epsilon ? (1.0f / len) * d : b2Vec2(0.0f, -1.0f);
        *depth = circle->m_radius - len;
        return true;
    }
    if (shape->GetType() != b2Shape::e_polygon) return false;
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    const b2Vec2 local = b2MulT(xf, p);
    float best = -b2_maxFloat;
    int32 side = 0;
    for (int32 i = 0; i < poly->m_count; ++i) {
        const float s = b2Dot(poly->m_normals[i], local - poly->m_vertices[i]);
        if (s > 0.0f) return false;
        if (s > best) best = s, side = i;
    }
    *normal = b2Mul(xf.q, poly->m_normals[side]);
    *depth = -best;
    return true;
}

} // namespace

// Moves a particle from its position by its velocity over dt, stopping it
// at the first fixture surface on the way and pushing it out of any shape
// it still is inside; velocity into a surface is taken away.
void CPhysicsParticles::Collide(PhysicsParticle& p, float dt) {
    const b2Vec2 from = p.position;
    b2Vec2 to = from + dt * p.velocity;
    const float margin = 0.05f * radius;
    NearFixtures near;
    b2AABB box;
    box.lowerBound = b2Min(from, to) - b2Vec2(radius, radius);
    box.upperBound = b2Max(from, to) + b2Vec2(radius, radius);
    m_world->world->QueryAABB(&near, box);
    if (near.found.empty()) {
        p.position = to;
        return;
    }
    if (b2DistanceSquared(from, to) > b2_epsilon * b2_epsilon) {
        float first = 1.0f;
        b2Vec2 normal(0.0f, 0.0f);
        for (b2Fixture* f : near.found) {
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2RayCastInput in{from, to, 1.0f};
                b2RayCastOutput out;
                if (f->RayCast(&out, in, child) && out.fraction < first) first = out.fraction, normal = out.normal;
            }
        }
        if (first < 1.0f) {
            to = from + first * (to - from) + margin * normal;
            const float vn = b2Dot(p.velocity, normal);
            if (vn < 0.0f) p.velocity -= vn * normal;
        }
    }
    for (b2Fixture* f : near.found) {
        b2Vec2 normal;
        float depth = 0.0f;
        if (!PushOutOfFixture(f, to, &normal, &depth)) continue;
        to += (depth + margin) * normal;
        const float vn = b2Dot(p.velocity, normal);
        if (vn < 0.0f) p.velocity -= vn * normal;
    }
    p.position = to;
}

void CPhysicsParticles::Step(float dt) {
    if (m_particles.empty() || !(dt > 0.0f)) return;
    const b2Vec2 g = gravity_scale * m_world->world->GetGravity();
    const float keep = std::max(0.0f, 1.0f - dt * damping);
    const size_t n = m_particles.size();

    // Rigid groups move as one: every particle takes the group's mean
    // velocity and its turn about the group's centre.
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        PhysicsParticleGroup* group = m_slots[slot].get();
        if (group == nullptr || (group->group_flags & kGroupRigid) == 0 || group->count == 0) continue;
        b2Vec2 mean(0.0f, 0.0f);
        for (int32_t i = group->first; i < group->first + group->count; ++i) mean += m_particles[size_t(i)].velocity;
        mean = (1.0f / static_cast<float>(group->count)) * mean;
        const b2Vec2 c = GroupCentre(static_cast<int32_t>(slot));
        for (int32_t i = group->first; i < group->first + group->count; ++i) {
            PhysicsParticle& q = m_particles[size_t(i)];
            q.velocity = mean + b2Cross(group->angular_velocity, q.position - c);
        }
        group->position = c;
        group->linear_velocity = mean;
        group->angle += group->angular_velocity * dt;
    }

    for (PhysicsParticle& q : m_particles) {
        if ((q.flags & kParticleWall) != 0) {
            q.velocity.SetZero();
            continue;
        }
        q.velocity = keep * (q.velocity + dt * g);
    }

    // Neighbours from a grid of cells one diameter wide: each particle
    // meets the particles of its own and the eight cells around it.
    const float d = 2.0f * radius;
    const float inv = 1.0f / d;
    // Cells far out are clamped to the grid's edge (they only meet less often).
    auto cellOf = [inv](b2Vec2 p) {
        auto cell = [inv](float v) {
            const float c = std::floor(v * inv);
            const float limit = float(1 << 29);
            return static_cast<int64_t>(c > -limit ? (c < limit ? c : limit) : -limit) + (1 << 30);
        };
        return (static_cast<uint64_t>(cell(p.y)) << 32) | static_cast<uint64_t>(cell(p.x));
    };
    m_cells.resize(n);
    for (size_t i = 0; i < n; ++i) m_cells[i] = {cellOf(m_particles[i].position), static_cast<int32_t>(i)};
    std::sort(m_cells.begin(), m_cells.end());
    m_pairs.clear();
    for (size_t k = 0; k < n; ++k) {
        const int32_t i = m_cells[k].second;
        const b2Vec2 pi = m_particles[size_t(i)].position;
        const uint64_t key = m_cells[k].first;
        // Cells (x, y), (x + 1, y) and the three of the row below: each pair once.
        const uint64_t row = 1ull << 32;
        const uint64_t keys[4] = {key, key + 1, key + row - 1, key + row};
        for (int32_t c = 0; c < 4; ++c) {
            auto it = std::lower_bound(m_cells.begin(), m_cells.end(), std::make_pair(keys[c], int32_t(-1)));
            for (; it != m_cells.end() && it->first == keys[c]; ++it) {
                const int32_t j = it->second;
                if (c == 0 && j <= i) continue;
                const b2Vec2 delta = m_particles[size_t(j)].position - pi;
                const float dist2 = delta.LengthSquared();
                if (dist2 >= d * d) continue;
                const float dist = std::sqrt(dist2);
                const float w = 1.0f - dist / d;
                const b2Vec2 normal = dist > b2_epsilon ? (1.0f / dist) * delta : b2Vec2(0.0f, 1.0f);
                m_pairs.push_back(ParticlePair{i, j, w, normal});
            }
        }
    }

    // Pressure pushes overlapping particles apart, a share of the overlap
    // each step; damping takes away half their speed of approach. A wall
    // particle pushes but is not pushed.
    for (const ParticlePair& pair : m_pairs) {
        PhysicsParticle& a = m_particles[size_t(pair.a)];
        PhysicsParticle& b = m_particles[size_t(pair.b)];
        if (a.group >= 0 && a.group == b.group && Group(a.group) != nullptr &&
            (Group(a.group)->group_flags & kGroupRigid) != 0)
            continue;
        const b2Vec2 rel = b.velocity - a.velocity;
        const float vn = b2Dot(rel, pair.normal);
        float push = 0.05f * pair.w * d / dt;
        if (vn < 0.0f) push -= 0.5f * vn;
        b2Vec2 impulse = push * pair.normal;
        // Neighbours share their velocities a little (more for viscous ones).
        const float share = ((a.flags | b.flags) & kParticleViscous) != 0 ? 0.25f : 0.1f;
        impulse -= share * pair.w * rel;
        const bool aFixed = (a.flags & kParticleWall) != 0, bFixed = (b.flags & kParticleWall) != 0;
        if (!aFixed) a.velocity -= (bFixed ? 2.0f : 1.0f) * impulse;
        if (!bFixed) b.velocity += (aFixed ? 2.0f : 1.0f) * impulse;
    }

    // A velocity that would cross more than a diameter in a step is cut, as
    // the library caps its particles' speed.
    const float maxSpeed = d / dt;
    for (PhysicsParticle& q : m_particles) {
        if ((q.flags & kParticleWall) != 0) continue;
        const float speed = q.velocity.Length();
        if (speed > maxSpeed) q.velocity = (maxSpeed / speed) * q.velocity;
        if (!std::isfinite(q.velocity.x) || !std::isfinite(q.velocity.y)) q.velocity.SetZero();
        Collide(q, dt);
    }

    // Zombie particles go at the end of the step.
    bool zombies = false;
    m_dead.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if ((m_particles[i].flags & kParticleZombie) != 0) m_dead[i] = 1, zombies = true;
    if (zombies) Compact();
}
