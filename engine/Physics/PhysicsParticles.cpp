// The world's particle store (see PhysicsParticles.h).
#include "engine/Physics/PhysicsParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/Physics/PhysicsFixture_Class.h"
#include "engine/Physics/PhysicsWorld_Class.h"

namespace {
// Positions and velocities the store takes: finite and within a thousand
// kilometres.
constexpr float kParticleReach = 1.0e6f;
bool UsableParticleVec(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kParticleReach &&
           std::fabs(v.y) < kParticleReach;
}

// A group lays its particles one diameter apart, so its neighbours start
// at exactly one diameter. Pairs join the neighbours along the grid's axes
// (not its diagonals); triads join the triangles whose sides are at most a
// diagonal of the grid, all four of each grid square, so a shape has no
// preferred diagonal. In diameters:
constexpr float kPairReach = 1.2f;
constexpr float kTriadReach = 1.5f;
// A particle has at most this many connection candidates (the grid gives
// eight; a crowd of overlapping particles more, of which the first count).
constexpr size_t kMostCandidates = 16;

// The share of a spring's error each end takes a pass, and of a triad's
// each corner, at strength 1; the passes a step.
constexpr float kSpringShare = 0.5f;
constexpr float kElasticShare = 0.5f;
constexpr int32_t kSpringPasses = 4;
constexpr int32_t kElasticPasses = 2;

// Powder pushes four times as hard as liquid's pressure, and its contacts
// (with each other and with fixtures) slide only when the tangential
// impulse passes this share of the normal one.
constexpr float kPowderPush = 0.2f;
constexpr float kPowderFriction = 0.6f;

// Tensile liquid draws a neighbour in where the two are sparse (the sum of
// their neighbour weights under the rest sum: a drop's surface), the more
// the sparser, up to this share of a diameter a step at the edge of their
// reach; its inside, crowded, stays liquid and cannot collapse.
constexpr float kTension = 0.05f;
constexpr float kTensionRest = 2.0f;

// Particles of other groups are pushed out of a solid group this hard (a
// share of their overlap times the depth they reached, a step).
constexpr float kEjection = 0.5f;

// Neighbours of the same colour-mixing kind move this share (of 256) of
// their difference toward each other a step.
constexpr int32_t kColourMix = 128;

// The cell key of a point for cells of 1 / inv metres: rows in the high
// half, so the cells of a row sort together. Cells far out are clamped to
// the grid's edge (they only meet less often).
uint64_t CellKey(b2Vec2 p, float inv) {
    auto cell = [inv](float v) {
        const float c = std::floor(v * inv);
        const float limit = float(1 << 29);
        return static_cast<int64_t>(c > -limit ? (c < limit ? c : limit) : -limit) + (1 << 30);
    };
    return (static_cast<uint64_t>(cell(p.y)) << 32) | static_cast<uint64_t>(cell(p.x));
}
constexpr uint64_t kCellRow = 1ull << 32;
constexpr float kGridHalfCells = float(1 << 29);
// A radius is a length as a shape's is, below a billion metres.
constexpr float kMostRadius = 1.0e9f;

float Cross(b2Vec2 a, b2Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
} // namespace

// The particles the store takes lie inside the neighbour grid's cells (a
// diameter wide, 2^29 each way) only while a diameter is at least their
// reach over 2^29, about 1.9 mm: a smaller one crowds the far particles
// into the grid's edge cells, where each meets every other one each step.
bool CPhysicsParticles::UsableRadius(float metres) {
    return std::isfinite(metres) && 2.0f * metres * kGridHalfCells >= kParticleReach && metres < kMostRadius;
}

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
    m_depth.push_back(0.0f);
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
// groups' runs and the connections; a group left empty is removed with its
// slot.
void CPhysicsParticles::Compact() {
    m_renumber.assign(m_particles.size(), -1);
    size_t out = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        if (m_dead[i] != 0) continue;
        m_depth[out] = m_depth[i];
        m_renumber[i] = static_cast<int32_t>(out);
        m_particles[out++] = m_particles[i];
    }
    m_particles.resize(out);
    m_depth.resize(out);
    m_dead.clear();
    Renumber(m_renumber);
    std::vector<int32_t> counts(m_slots.size(), 0);
    for (size_t g = 0; g < m_slots.size(); ++g)
        if (m_slots[g]) counts[g] = m_slots[g]->count, m_slots[g]->count = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const int32_t g = m_particles[i].group;
        if (g < 0 || g >= static_cast<int32_t>(m_slots.size()) || !m_slots[static_cast<size_t>(g)]) continue;
        PhysicsParticleGroup& group = *m_slots[static_cast<size_t>(g)];
        if (group.count == 0) group.first = static_cast<int32_t>(i);
        ++group.count;
    }
    // A solid group that lost particles has a new surface.
    for (size_t g = 0; g < m_slots.size(); ++g) {
        if (m_slots[g] && m_slots[g]->count != counts[g]) m_slots[g]->depth_known = false;
        if (m_slots[g] && m_slots[g]->count == 0) m_slots[g].reset();
    }
}

// The connections follow their particles to their new indices (to[old],
// -1 for a removed one); those of a removed particle go.
void CPhysicsParticles::Renumber(const std::vector<int32_t>& to) {
    auto gone = [&](int32_t& i) {
        i = to[static_cast<size_t>(i)];
        return i < 0;
    };
    std::erase_if(m_springs, [&](Spring& s) {
        const bool a = gone(s.a), b = gone(s.b);
        return a || b;
    });
    std::erase_if(m_triads, [&](Triad& t) {
        const bool a = gone(t.a), b = gone(t.b), c = gone(t.c);
        return a || b || c;
    });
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
    group->strength = std::isfinite(d.strength) ? std::max(0.0f, d.strength) : 0.0f;
    const b2Vec2 centre = d.position;
    // Powder is laid in staggered rows, each touching the two below it: a
    // stack of grains in exact columns would stand like a wall.
    const bool staggered = (d.flags & kParticlePowder) != 0;
    const float rowStride = staggered ? 0.8660254f * stride : stride;
    for (float y = std::floor(box.lowerBound.y / rowStride) * rowStride; y <= box.upperBound.y; y += rowStride) {
        const float shift = staggered && (int64_t(std::floor(y / rowStride + 0.5f)) & 1) != 0 ? 0.5f * stride : 0.0f;
        for (float x = std::floor(box.lowerBound.x / stride) * stride + shift; x <= box.upperBound.x; x += stride) {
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
            m_depth.push_back(0.0f);
        }
    }
    group->count = Count() - group->first;
    const int32_t first = group->first;
    m_slots[slot] = std::move(group);
    Connect(first, Count(), nullptr);
    return static_cast<int32_t>(slot);
}

void CPhysicsParticles::JoinGroups(int32_t to, int32_t from) {
    PhysicsParticleGroup* a = Group(to);
    PhysicsParticleGroup* b = Group(from);
    if (a == nullptr || b == nullptr || a == b) return;
    // The joined particles follow the group they join, so a group stays one
    // run: the order of the particles sorted by group, those of `from` last
    // in it.
    const size_t n = m_particles.size();
    std::vector<int32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i);
    auto groupOf = [&](int32_t i) {
        const int32_t g = m_particles[size_t(i)].group;
        return g == from ? to : g;
    };
    std::stable_partition(order.begin(), order.end(), [&](int32_t i) { return m_particles[size_t(i)].group != from; });
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return groupOf(x) < groupOf(y); });
    std::vector<PhysicsParticle> particles(n);
    std::vector<float> depth(n);
    std::vector<uint8_t> side(n, 0);
    m_renumber.assign(n, -1);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = size_t(order[k]);
        particles[k] = m_particles[i];
        depth[k] = m_depth[i];
        side[k] = particles[k].group == from ? 1 : 0;
        if (particles[k].group == from) particles[k].group = to;
        m_renumber[i] = static_cast<int32_t>(k);
    }
    m_particles.swap(particles);
    m_depth.swap(depth);
    Renumber(m_renumber);
    m_slots[static_cast<size_t>(from)].reset();
    m_dead.assign(m_particles.size(), 0);
    Compact();
    // The two parts are tied where they meet, as a group is tied inside.
    if (PhysicsParticleGroup* g = Group(to)) {
        g->depth_known = false;
        Connect(g->first, g->first + g->count, &side);
    }
}

void CPhysicsParticles::DeleteGroup(int32_t group) {
    if (Group(group) == nullptr) return;
    m_dead.assign(m_particles.size(), 0);
    for (size_t i = 0; i < m_particles.size(); ++i)
        if (m_particles[i].group == group) m_dead[i] = 1;
    m_slots[static_cast<size_t>(group)].reset();
    Compact();
}

b2Vec2 CPhysicsParticles::GroupMean(int32_t group, b2Vec2 PhysicsParticle::*field) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    if (g == nullptr || g->count == 0) return b2Vec2(0.0f, 0.0f);
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = g->first; i < g->first + g->count; ++i) sum += m_particles[static_cast<size_t>(i)].*field;
    return (1.0f / static_cast<float>(g->count)) * sum;
}

b2Vec2 CPhysicsParticles::GroupCentre(int32_t group) const {
    return GroupMean(group, &PhysicsParticle::position);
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

b2Vec2 CPhysicsParticles::GroupVelocity(int32_t group) const {
    return GroupMean(group, &PhysicsParticle::velocity);
}

// Every particle weighs the same, so the spin is the sum of each one's turn
// (its offset from the centre across its velocity relative to the group's)
// over the sum of its squared offsets.
float CPhysicsParticles::GroupAngularVelocity(int32_t group) const {
    const PhysicsParticleGroup* g = const_cast<CPhysicsParticles*>(this)->Group(group);
    if (g == nullptr || g->count == 0) return 0.0f;
    const b2Vec2 c = GroupCentre(group);
    const b2Vec2 v = GroupVelocity(group);
    float turn = 0.0f, spread = 0.0f;
    for (int32_t i = g->first; i < g->first + g->count; ++i) {
        const PhysicsParticle& p = m_particles[static_cast<size_t>(i)];
        const b2Vec2 r = p.position - c;
        turn += b2Cross(r, p.velocity - v);
        spread += b2Dot(r, r);
    }
    return spread > 0.0f ? turn / spread : 0.0f;
}

void CPhysicsParticles::Clear() {
    m_particles.clear();
    m_depth.clear();
    m_slots.clear();
    m_springs.clear();
    m_triads.clear();
}

// --- connections -------------------------------------------------------------------------------

// What may be tied: wall, spring and elastic particles and those of rigid
// groups, never one that is going.
bool CPhysicsParticles::Connectable(const PhysicsParticle& p) {
    if ((p.flags & kParticleZombie) != 0) return false;
    if ((p.flags & (kParticleWall | kParticleSpring | kParticleElastic)) != 0) return true;
    const PhysicsParticleGroup* g = Group(p.group);
    return g != nullptr && (g->group_flags & kGroupRigid) != 0;
}

// Ties the particles first .. end - 1 where their flags ask for it: a pair
// of near neighbours when either is a spring particle, a triad of mutually
// near ones when any is elastic. With a side (one byte a particle, indexed
// like the particles), only connections across two sides are made.
void CPhysicsParticles::Connect(int32_t first, int32_t end, const std::vector<uint8_t>* side) {
    uint32_t flags = 0;
    for (int32_t i = first; i < end; ++i) flags |= m_particles[size_t(i)].flags;
    if ((flags & (kParticleSpring | kParticleElastic)) == 0) return;
    const float d = 2.0f * radius;
    const float reach = ((flags & kParticleElastic) != 0 ? kTriadReach : kPairReach) * d;
    const float pairReach2 = kPairReach * kPairReach * d * d, reach2 = reach * reach;
    const float inv = 1.0f / reach;
    std::vector<std::pair<uint64_t, int32_t>> cells;
    for (int32_t i = first; i < end; ++i)
        if (Connectable(m_particles[size_t(i)])) cells.emplace_back(CellKey(m_particles[size_t(i)].position, inv), i);
    std::sort(cells.begin(), cells.end());
    auto strengthOf = [&](int32_t i) {
        const PhysicsParticleGroup* g = Group(m_particles[size_t(i)].group);
        return g != nullptr ? g->strength : 1.0f;
    };
    auto across = [&](std::initializer_list<int32_t> ids) {
        if (side == nullptr) return true;
        for (int32_t i : ids)
            if ((*side)[size_t(i)] != (*side)[size_t(*ids.begin())]) return true;
        return false;
    };
    std::vector<int32_t> near;
    for (const auto& [key, i] : cells) {
        const PhysicsParticle& p = m_particles[size_t(i)];
        // The candidates of higher index in the 3 x 3 cells around, so that
        // each connection is found once, from its lowest index.
        near.clear();
        for (int64_t dy = -1; dy <= 1; ++dy) {
            const uint64_t lo = key + uint64_t(dy) * kCellRow - 1;
            for (auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(lo, int32_t(-1)));
                 it != cells.end() && it->first <= lo + 2; ++it)
                if (it->second > i && near.size() < kMostCandidates &&
                    b2DistanceSquared(p.position, m_particles[size_t(it->second)].position) < reach2)
                    near.push_back(it->second);
        }
        std::sort(near.begin(), near.end());
        for (int32_t j : near) {
            const PhysicsParticle& q = m_particles[size_t(j)];
            const float dist2 = b2DistanceSquared(p.position, q.position);
            if (((p.flags | q.flags) & kParticleSpring) != 0 && dist2 < pairReach2 && across({i, j}))
                m_springs.push_back(Spring{i, j, std::min(strengthOf(i), strengthOf(j)), std::sqrt(dist2)});
        }
        for (size_t x = 0; x < near.size(); ++x) {
            for (size_t y = x + 1; y < near.size(); ++y) {
                const int32_t j = near[x], k = near[y];
                const PhysicsParticle& q = m_particles[size_t(j)];
                const PhysicsParticle& r = m_particles[size_t(k)];
                if (((p.flags | q.flags | r.flags) & kParticleElastic) == 0 ||
                    b2DistanceSquared(q.position, r.position) >= reach2 || !across({i, j, k}))
                    continue;
                // Three in a line keep no shape.
                if (std::fabs(Cross(q.position - p.position, r.position - p.position)) < 0.1f * d * d) continue;
                const b2Vec2 c = (1.0f / 3.0f) * (p.position + q.position + r.position);
                const float strength = std::min(strengthOf(i), std::min(strengthOf(j), strengthOf(k)));
                m_triads.push_back(Triad{i, j, k, strength, p.position - c, q.position - c, r.position - c});
            }
        }
    }
}

float CPhysicsParticles::ConnectionStrain() const {
    float most = 0.0f;
    auto strain = [&](int32_t a, int32_t b, float made) {
        const float length = b2Distance(m_particles[size_t(a)].position, m_particles[size_t(b)].position);
        if (made > 0.0f) most = std::max(most, std::fabs(length - made) / made);
    };
    for (const Spring& s : m_springs) strain(s.a, s.b, s.length);
    for (const Triad& t : m_triads) {
        strain(t.a, t.b, b2Distance(t.ra, t.rb));
        strain(t.b, t.c, b2Distance(t.rb, t.rc));
        strain(t.c, t.a, b2Distance(t.rc, t.ra));
    }
    return most;
}

// The depth of each particle of a solid group: zero on its surface (a
// particle with fewer neighbours than those inside have), then one
// diameter more for each neighbour step inward.
void CPhysicsParticles::MeasureDepth(int32_t first, int32_t end) {
    const float d = 2.0f * radius;
    const float inv = 1.0f / d;
    const float reach2 = kPairReach * kPairReach * d * d;
    std::vector<std::pair<uint64_t, int32_t>> cells;
    for (int32_t i = first; i < end; ++i) cells.emplace_back(CellKey(m_particles[size_t(i)].position, inv), i);
    std::sort(cells.begin(), cells.end());
    // The neighbours of each particle, as runs in one list.
    const size_t n = size_t(end - first);
    std::vector<int32_t> start(n + 1, 0), links;
    for (size_t k = 0; k < n; ++k) {
        const int32_t i = first + int32_t(k);
        const b2Vec2 p = m_particles[size_t(i)].position;
        const uint64_t key = CellKey(p, inv);
        start[k] = int32_t(links.size());
        for (int64_t dy = -1; dy <= 1; ++dy) {
            const uint64_t lo = key + uint64_t(dy) * kCellRow - 1;
            for (auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(lo, int32_t(-1)));
                 it != cells.end() && it->first <= lo + 2; ++it)
                if (it->second != i && b2DistanceSquared(p, m_particles[size_t(it->second)].position) < reach2)
                    links.push_back(it->second - first);
        }
    }
    start[n] = int32_t(links.size());
    std::vector<int32_t> queue;
    std::vector<float> depth(n, -1.0f);
    int32_t full = 0;
    for (size_t k = 0; k < n; ++k) full = std::max(full, start[k + 1] - start[k]);
    for (size_t k = 0; k < n; ++k)
        if (start[k + 1] - start[k] < full) depth[k] = 0.0f, queue.push_back(int32_t(k));
    for (size_t q = 0; q < queue.size(); ++q) {
        const int32_t k = queue[q];
        for (int32_t l = start[size_t(k)]; l < start[size_t(k) + 1]; ++l) {
            const size_t m = size_t(links[size_t(l)]);
            if (depth[m] >= 0.0f) continue;
            depth[m] = depth[size_t(k)] + d;
            queue.push_back(int32_t(m));
        }
    }
    for (size_t k = 0; k < n; ++k) m_depth[size_t(first) + k] = std::max(0.0f, depth[k]);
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

// Takes away the velocity a particle has into a surface of that normal;
// powder also loses speed along the surface, as friction does.
void StopAt(PhysicsParticle& p, b2Vec2 normal) {
    const float vn = b2Dot(p.velocity, normal);
    if (vn >= 0.0f) return;
    p.velocity -= vn * normal;
    if ((p.flags & kParticlePowder) == 0) return;
    const float speed = p.velocity.Length();
    const float grip = -kPowderFriction * vn;
    p.velocity = (speed > grip ? 1.0f - grip / speed : 0.0f) * p.velocity;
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
            StopAt(p, normal);
        }
    }
    for (b2Fixture* f : near.found) {
        b2Vec2 normal;
        float depth = 0.0f;
        if (!PushOutOfFixture(f, to, &normal, &depth)) continue;
        to += (depth + margin) * normal;
        StopAt(p, normal);
    }
    p.position = to;
}

void CPhysicsParticles::Step(float dt) {
    if (m_particles.empty() || !(dt > 0.0f)) return;
    const b2Vec2 g = gravity_scale * m_world->world->GetGravity();
    const float keep = std::max(0.0f, 1.0f - dt * damping);

    // Rigid groups move as one: every particle takes the group's mean
    // velocity and its turn about the group's centre. Solid groups measure
    // their depths when made or changed.
    bool solid = false;
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        PhysicsParticleGroup* group = m_slots[slot].get();
        if (group == nullptr || group->count == 0) continue;
        if ((group->group_flags & kGroupSolid) != 0) {
            solid = true;
            if (!group->depth_known) MeasureDepth(group->first, group->first + group->count);
            group->depth_known = true;
        }
        if ((group->group_flags & kGroupRigid) == 0) continue;
        b2Vec2 mean(0.0f, 0.0f);
        for (int32_t i = group->first; i < group->first + group->count; ++i) mean += m_particles[size_t(i)].velocity;
        mean = (1.0f / static_cast<float>(group->count)) * mean;
        const b2Vec2 c = GroupCentre(static_cast<int32_t>(slot));
        for (int32_t i = group->first; i < group->first + group->count; ++i) {
            PhysicsParticle& q = m_particles[size_t(i)];
            q.velocity = mean + b2Cross(group->angular_velocity, q.position - c);
        }
        // The group's transform moves as its particles do: its origin turns
        // about the centre and goes with the mean velocity, so x and y keep
        // reading the origin the group was made at, not its centre.
        group->position = c + dt * mean + b2Mul(b2Rot(group->angular_velocity * dt), group->position - c);
        group->linear_velocity = mean;
        group->angle += group->angular_velocity * dt;
    }

    uint32_t flags = 0;
    for (PhysicsParticle& q : m_particles) {
        flags |= q.flags;
        if ((q.flags & kParticleWall) != 0) {
            q.velocity.SetZero();
            continue;
        }
        q.velocity = keep * (q.velocity + dt * g);
    }

    FindNeighbours();
    SolvePairs(dt, (flags & kParticleTensile) != 0);
    if (solid) SolveSolid(dt);
    if ((flags & kParticleColourMixing) != 0) MixColours();
    // Connections go last, on the velocities everything else left.
    if (!m_springs.empty() || !m_triads.empty()) SolveConnections(dt);

    // A velocity that would cross more than a diameter in a step is cut, as
    // the library caps its particles' speed.
    const float maxSpeed = 2.0f * radius / dt;
    for (PhysicsParticle& q : m_particles) {
        if ((q.flags & kParticleWall) != 0) continue;
        const float speed = q.velocity.Length();
        if (speed > maxSpeed) q.velocity = (maxSpeed / speed) * q.velocity;
        if (!std::isfinite(q.velocity.x) || !std::isfinite(q.velocity.y)) q.velocity.SetZero();
        Collide(q, dt);
    }

    // Zombie particles go at the end of the step.
    if ((flags & kParticleZombie) == 0) return;
    const size_t n = m_particles.size();
    m_dead.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if ((m_particles[i].flags & kParticleZombie) != 0) m_dead[i] = 1;
    Compact();
}

// Neighbours from a grid of cells one diameter wide: each particle meets
// those after it in its own cell, in the next cell of its row and in the
// three cells below, so each pair is met once. The cells are sorted, so the
// first two are the run after the particle and the three below one run
// whose start only moves on.
void CPhysicsParticles::FindNeighbours() {
    const size_t n = m_particles.size();
    const float d = 2.0f * radius;
    const float inv = 1.0f / d;
    m_cells.resize(n);
    for (size_t i = 0; i < n; ++i) m_cells[i] = {CellKey(m_particles[i].position, inv), static_cast<int32_t>(i)};
    std::sort(m_cells.begin(), m_cells.end());
    m_pairs.clear();
    auto meet = [&](int32_t i, b2Vec2 pi, int32_t j) {
        const b2Vec2 delta = m_particles[size_t(j)].position - pi;
        const float dist2 = delta.LengthSquared();
        if (dist2 >= d * d) return;
        const float dist = std::sqrt(dist2);
        const float w = 1.0f - dist / d;
        const b2Vec2 normal = dist > b2_epsilon ? (1.0f / dist) * delta : b2Vec2(0.0f, 1.0f);
        m_pairs.push_back(ParticlePair{i, j, w, normal});
    };
    size_t below = 0;
    for (size_t k = 0; k < n; ++k) {
        const int32_t i = m_cells[k].second;
        const b2Vec2 pi = m_particles[size_t(i)].position;
        const uint64_t key = m_cells[k].first;
        for (size_t e = k + 1; e < n && m_cells[e].first <= key + 1; ++e) meet(i, pi, m_cells[e].second);
        while (below < n && m_cells[below].first < key + kCellRow - 1) ++below;
        for (size_t e = below; e < n && m_cells[e].first <= key + kCellRow + 1; ++e) meet(i, pi, m_cells[e].second);
    }
}

// What touching neighbours do to each other's velocity. Liquid: pressure
// pushes overlapping particles apart, a share of the overlap each step,
// and damping takes away their speed of approach; neighbours share their
// velocities a little (more for viscous ones). Tensile liquid also draws
// sparse neighbours in and takes away their speed of parting, so its
// surface holds. Powder pushes harder, shares nothing, never draws in and
// holds by friction, so it heaps. A wall particle pushes but is not pushed.
void CPhysicsParticles::SolvePairs(float dt, bool tensile) {
    const float d = 2.0f * radius;
    if (tensile) {
        m_weight.assign(m_particles.size(), 0.0f);
        for (const ParticlePair& pair : m_pairs) m_weight[size_t(pair.a)] += pair.w, m_weight[size_t(pair.b)] += pair.w;
    }
    for (const ParticlePair& pair : m_pairs) {
        PhysicsParticle& a = m_particles[size_t(pair.a)];
        PhysicsParticle& b = m_particles[size_t(pair.b)];
        if (a.group >= 0 && a.group == b.group && Group(a.group) != nullptr &&
            (Group(a.group)->group_flags & kGroupRigid) != 0)
            continue;
        const b2Vec2 rel = b.velocity - a.velocity;
        const float vn = b2Dot(rel, pair.normal);
        b2Vec2 impulse;
        if ((a.flags & b.flags & kParticlePowder) != 0) {
            float push = kPowderPush * pair.w * d / dt;
            if (vn < 0.0f) push -= 0.5f * vn;
            const b2Vec2 slide = rel - vn * pair.normal;
            const float speed = slide.Length();
            const float grip = std::min(0.5f * speed, kPowderFriction * push);
            impulse = push * pair.normal;
            if (speed > b2_epsilon) impulse -= (grip / speed) * slide;
        } else {
            float push = 0.05f * pair.w * d / dt;
            if (vn < 0.0f) push -= 0.5f * vn;
            if (((a.flags | b.flags) & kParticleTensile) != 0) {
                if (vn > 0.0f) push -= 0.5f * vn;
                const float crowd = m_weight[size_t(pair.a)] + m_weight[size_t(pair.b)];
                push -= kTension * std::max(0.0f, 1.0f - crowd / kTensionRest) * (1.0f - pair.w) * d / dt;
            }
            impulse = push * pair.normal;
            const float share = ((a.flags | b.flags) & kParticleViscous) != 0 ? 0.25f : 0.1f;
            impulse -= share * pair.w * rel;
        }
        const bool aFixed = (a.flags & kParticleWall) != 0, bFixed = (b.flags & kParticleWall) != 0;
        if (!aFixed) a.velocity -= (bFixed ? 2.0f : 1.0f) * impulse;
        if (!bFixed) b.velocity += (aFixed ? 2.0f : 1.0f) * impulse;
    }
}

// A particle of another group that has come into a solid group is pushed
// out, the harder the deeper it reached.
void CPhysicsParticles::SolveSolid(float dt) {
    auto depth = [&](const PhysicsParticle& p, int32_t i) {
        const PhysicsParticleGroup* g = Group(p.group);
        return g != nullptr && (g->group_flags & kGroupSolid) != 0 ? m_depth[size_t(i)] : 0.0f;
    };
    for (const ParticlePair& pair : m_pairs) {
        PhysicsParticle& a = m_particles[size_t(pair.a)];
        PhysicsParticle& b = m_particles[size_t(pair.b)];
        if (a.group == b.group) continue;
        const float h = depth(a, pair.a) + depth(b, pair.b);
        if (!(h > 0.0f)) continue;
        const b2Vec2 impulse = (kEjection * pair.w * h / dt) * pair.normal;
        if ((a.flags & kParticleWall) == 0) a.velocity -= impulse;
        if ((b.flags & kParticleWall) == 0) b.velocity += impulse;
    }
}

// Touching colour-mixing particles move their colours toward each other.
void CPhysicsParticles::MixColours() {
    for (const ParticlePair& pair : m_pairs) {
        PhysicsParticle& a = m_particles[size_t(pair.a)];
        PhysicsParticle& b = m_particles[size_t(pair.b)];
        if ((a.flags & b.flags & kParticleColourMixing) == 0) continue;
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t move = kColourMix * (int32_t(b.colour[c]) - int32_t(a.colour[c])) / 256;
            a.colour[c] = uint8_t(int32_t(a.colour[c]) + move);
            b.colour[c] = uint8_t(int32_t(b.colour[c]) - move);
        }
    }
}

// Springs and triads, on where their particles are going: a spring moves
// its ends toward its length, a triad its corners toward its shape turned
// as the corners have turned (the rotation that best fits them), each by a
// share of the error a pass; the particles' velocities then take them
// where they were moved. A wall particle stays; the other end of its spring
// takes both shares.
void CPhysicsParticles::SolveConnections(float dt) {
    const size_t n = m_particles.size();
    m_ahead.resize(n);
    for (size_t i = 0; i < n; ++i) m_ahead[i] = m_particles[i].position + dt * m_particles[i].velocity;
    auto fixed = [&](int32_t i) { return (m_particles[size_t(i)].flags & kParticleWall) != 0; };
    for (int32_t pass = 0; pass < kSpringPasses; ++pass) {
        for (const Spring& s : m_springs) {
            b2Vec2& pa = m_ahead[size_t(s.a)];
            b2Vec2& pb = m_ahead[size_t(s.b)];
            const b2Vec2 delta = pb - pa;
            const float length = delta.Length();
            if (!(length > b2_epsilon)) continue;
            const bool aFixed = fixed(s.a), bFixed = fixed(s.b);
            const b2Vec2 move = (std::min(0.5f, kSpringShare * s.strength) * (length - s.length) / length) * delta;
            if (!aFixed) pa += (bFixed ? 2.0f : 1.0f) * move;
            if (!bFixed) pb -= (aFixed ? 2.0f : 1.0f) * move;
        }
    }
    for (int32_t pass = 0; pass < kElasticPasses; ++pass) {
        for (const Triad& t : m_triads) {
            b2Vec2& pa = m_ahead[size_t(t.a)];
            b2Vec2& pb = m_ahead[size_t(t.b)];
            b2Vec2& pc = m_ahead[size_t(t.c)];
            const b2Vec2 centre = (1.0f / 3.0f) * (pa + pb + pc);
            const b2Vec2 qa = pa - centre, qb = pb - centre, qc = pc - centre;
            const float sine = Cross(t.ra, qa) + Cross(t.rb, qb) + Cross(t.rc, qc);
            const float cosine = b2Dot(t.ra, qa) + b2Dot(t.rb, qb) + b2Dot(t.rc, qc);
            const float norm = std::sqrt(sine * sine + cosine * cosine);
            if (!(norm > b2_epsilon)) continue;
            const float k = std::min(1.0f, kElasticShare * t.strength);
            b2Rot turn;
            turn.s = sine / norm;
            turn.c = cosine / norm;
            if (!fixed(t.a)) pa += k * (b2Mul(turn, t.ra) - qa);
            if (!fixed(t.b)) pb += k * (b2Mul(turn, t.rb) - qb);
            if (!fixed(t.c)) pc += k * (b2Mul(turn, t.rc) - qc);
        }
    }
    // A particle no connection moved keeps its velocity exactly.
    const float inv = 1.0f / dt;
    for (size_t i = 0; i < n; ++i) {
        PhysicsParticle& p = m_particles[i];
        p.velocity += inv * (m_ahead[i] - (p.position + dt * p.velocity));
    }
}
