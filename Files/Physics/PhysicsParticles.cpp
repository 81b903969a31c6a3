// The world's particle store (see PhysicsParticles.h).
#include "Files/Physics/PhysicsParticles.h"

#include <algorithm>
#include <cmath>

#include "Files/Physics/PhysicsWorld_Class.h"

// Holds the world's particles in one packed array and their groups in numbered slots, where a
// group names one unbroken run of the array by first index and count. Creation appends at the end;
// removals mark particles in m_dead, then Compact closes the gaps and recounts the runs that the
// group queries walk. Particle indices shift on a removal or a join, and a pointer from Get can
// also go stale when a particle is added, whereas a living group keeps its slot number.
PhysicsParticle* CPhysicsParticles::Get(int32_t index) {
    if (index < 0 || index >= Count()) return nullptr;
    return &m_particles[static_cast<size_t>(index)];
}

int32_t CPhysicsParticles::Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, const uint8_t colour[4],
                                  int32_t category) {
    // A max_count of 0 or less means no limit.
    if (max_count > 0 && Count() >= max_count) return -1;
    // One NaN or infinite coordinate would spread into sums such as GroupCentre, so such a
    // particle is refused with -1, the same answer as for a full store.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(velocity.x) ||
        !std::isfinite(velocity.y))
        return -1;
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
    // Later particles move down by one: destroying index 2 of 5 turns 3 and 4 into 2 and 3.
    m_dead[static_cast<size_t>(index)] = 1;
    Compact();
}

void CPhysicsParticles::DestroyInShape(const b2Shape& shape, const b2Transform& transform) {
    m_dead.assign(m_particles.size(), 0);
    bool any = false;
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (shape.TestPoint(transform, m_particles[i].position)) m_dead[i] = 1, any = true;
    // Without a hit the array and the runs are already right, so the pass over all particles is
    // saved.
    if (any) Compact();
}

// Removes the particles marked dead, keeping the order, and renumbers the
// groups' runs; a group left empty is removed with its slot.
void CPhysicsParticles::Compact() {
    size_t out = 0;
    // Copying in place works because out never runs ahead of i.
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (m_dead[i] == 0) m_particles[out++] = m_particles[i];
    m_particles.resize(out);
    m_dead.clear();
    // Counts go to zero first, since the loop below takes a count of 0 as the sign that it has met
    // the group's first particle.
    for (auto& slot : m_slots)
        if (slot) slot->count = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const int32_t g = m_particles[i].group;
        // Particles without a group, or whose slot is already empty, belong to no run.
        if (g < 0 || g >= static_cast<int32_t>(m_slots.size()) || !m_slots[static_cast<size_t>(g)]) continue;
        PhysicsParticleGroup& group = *m_slots[static_cast<size_t>(g)];
        if (group.count == 0) group.first = static_cast<int32_t>(i);
        ++group.count;
    }
    // The slot is emptied but not erased, so the numbers of the other groups stay valid and
    // EndGroup can reuse this one.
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
    // Both shapes live on the stack for the whole call because shape points at one of them.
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
        // Works on a copy, as the order may be reversed and the definition must stay as it was
        // given.
        std::vector<b2Vec2> pts = d.points;
        // Points given clockwise or not: the library wants them turning left.
        float area = 0.0f;
        // Sums twice the signed area, which is negative for clockwise points: (0,0), (0,1), (1,0)
        // gives -1 and is reversed.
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
    // Covers an unknown shape kind, bad sizes and a refused polygon, which all leave shape null,
    // and stops a non-finite placement before the box is computed from it.
    if (shape == nullptr || !std::isfinite(d.position.x) || !std::isfinite(d.position.y) || !std::isfinite(d.angle))
        return -1;
    b2AABB box;
    shape->ComputeAABB(&box, xf, 0);
    const float stride = 2.0f * radius;
    if (!(stride > 0.0f) || !std::isfinite(stride)) return -1;
    // Bounds the work of the grid loops before anything is changed. A 10 by 10 box with radius 0.5
    // has stride 1 and counts 11 * 11 = 121 cells. Doubles keep the product from overflowing.
    const double cells = (double(box.upperBound.x - box.lowerBound.x) / stride + 1.0) *
                         (double(box.upperBound.y - box.lowerBound.y) / stride + 1.0);
    if (cells > 4.0e6) return -1;

    size_t slot = 0;
    while (slot < m_slots.size() && m_slots[slot]) ++slot;
    // With every slot taken, slot equals the old size and so names the first of the new empty
    // ones. Sizes grow 0, 1, 3, 6, 10.
    if (slot == m_slots.size()) {
        const size_t grown = (m_slots.size() * 3 + 3) / 2;
        m_slots.resize(grown);
    }
    auto group = std::make_unique<PhysicsParticleGroup>();
    group->group_flags = d.group_flags;
    // The new particles are appended without a break from here on, which makes them a single run.
    group->first = Count();
    group->angle = d.angle;
    group->angular_velocity = d.angular_velocity;
    group->position = d.position;
    group->linear_velocity = d.linear_velocity;
    const b2Vec2 centre = d.position;
    // Starts on a multiple of the stride, not at the box edge: a lower bound of 2.3 with stride
    // 0.5 starts at 2.0. Groups made with the same radius thus share one grid.
    for (float y = std::floor(box.lowerBound.y / stride) * stride; y <= box.upperBound.y; y += stride) {
        for (float x = std::floor(box.lowerBound.x / stride) * stride; x <= box.upperBound.x; x += stride) {
            const b2Vec2 at(x, y);
            if (!shape->TestPoint(xf, at)) continue;
            // Leaves the current row only; later rows stop at their first inside point, and the
            // group keeps the particles it already has.
            if (max_count > 0 && Count() >= max_count) break;
            const b2Vec2 r = at - centre;
            // The spin adds a velocity at right angles to r: an angular velocity of 2 at r = (1,
            // 0) adds (0, 2).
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
    // Relabelled only after the partition, which tells the two groups apart by the old number.
    for (auto& p : m_particles)
        if (p.group == from) p.group = to;
    // Being stable, the sort keeps the joined particles behind those of the group they join. With
    // to 0 and from 1, groups 0 0 1 1 2 become 0 0 2 1 1, then 0 0 2 0 0, then 0 0 0 0 2.
    std::stable_sort(m_particles.begin(), m_particles.end(), [](const PhysicsParticle& x, const PhysicsParticle& y) {
        return x.group < y.group;
    });
    m_slots[static_cast<size_t>(from)].reset();
    // Nothing is marked dead; Compact is called here just to recount the runs after the
    // reordering.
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

// The plain average of the positions, as all particles weigh the same; an unknown or empty group
// gives the origin.
b2Vec2 CPhysicsParticles::GroupCentre(int32_t group) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    if (g == nullptr || g->count == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = g->first; i < g->first + g->count; ++i) sum += m_particles[static_cast<size_t>(i)].position;
    return (1.0f / static_cast<float>(g->count)) * sum;
}

// A particle weighs as much as a square one diameter wide: with density 1 and radius 0.5, ten
// particles weigh 10.
float CPhysicsParticles::GroupMass(int32_t group) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    const float stride = 2.0f * radius;
    return g != nullptr ? static_cast<float>(g->count) * density * stride * stride : 0.0f;
}

// Sums mass times squared distance from the group's centre, so two particles of mass 1 placed 2
// apart give 1 + 1 = 2.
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

void CPhysicsParticles::Collide(PhysicsParticle&) {}

void CPhysicsParticles::Step(float) {
    (void)m_world;
}
