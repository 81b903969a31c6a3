// The world's particles: a small store of our own beside the rigid-body
// world (the library has no particle system). Particles carry flags,
// position and velocity in metres, a colour and a category; groups are
// numbered slots over contiguous runs of particles. Each world sub-step
// integrates them under the world's gravity, resolves them against the
// world's fixtures with the library's own queries, moves rigid groups as one
// and applies, from a uniform grid of neighbours, what each kind of particle
// does: liquid pressure and viscosity, the short-range repulsion and
// friction of powder, the cohesion of tensile liquid, the ejection of other
// particles from solid groups and colour mixing. Spring and elastic
// particles are tied by connections made when their group is made (or
// joined): pairs that keep their length and triads that keep their
// triangle's shape.
//
// What must stay true: the neighbour search is bounded by the grid (no
// pass over all pairs); a particle never ends a step inside a fixture it was
// pushed out of; indices handed to the built-ins are checked before use;
// every connection names live particles (removal and reordering renumber
// them, and drop those of removed particles).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CRoomPhysicsWorld;

// Flags of a particle and of a group (the built-ins pass them through).
constexpr uint32_t kParticleWater = 0;
constexpr uint32_t kParticleZombie = 1u << 1;
constexpr uint32_t kParticleWall = 1u << 2;
constexpr uint32_t kParticleSpring = 1u << 3;
constexpr uint32_t kParticleElastic = 1u << 4;
constexpr uint32_t kParticleViscous = 1u << 5;
constexpr uint32_t kParticlePowder = 1u << 6;
constexpr uint32_t kParticleTensile = 1u << 7;
constexpr uint32_t kParticleColourMixing = 1u << 8;
constexpr uint32_t kGroupSolid = 1u << 0;
constexpr uint32_t kGroupRigid = 1u << 1;

struct PhysicsParticle {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};
    uint8_t colour[4] = {0, 0, 0, 0};
    int32_t category = 0;
    int32_t group = -1; // slot number, -1 for none
};

struct PhysicsParticleGroup {
    uint32_t group_flags = 0;
    int32_t first = 0;
    int32_t count = 0;
    float angle = 0.0f;
    float angular_velocity = 0.0f;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 linear_velocity{0.0f, 0.0f};
    float strength = 1.0f; // of the group's connections
    bool depth_known = false; // a solid group's depths are measured
};

// The pending group definition of physics_particle_group_begin.
struct PhysicsParticleGroupDef {
    uint32_t flags = 0;
    uint32_t group_flags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linear_velocity{0.0f, 0.0f};
    float angular_velocity = 0.0f;
    uint8_t colour[4] = {0, 0, 0, 0};
    float strength = 1.0f;
    int32_t category = 0;
    // -1 none, 0 circle, 1 box, 2 polygon
    int32_t shape = -1;
    float radius = 0.0f;
    b2Vec2 half{0.0f, 0.0f};
    std::vector<b2Vec2> points;
};

class CPhysicsParticles {
public:
    explicit CPhysicsParticles(CRoomPhysicsWorld* world) : m_world(world) {}
    // A particle radius in metres the neighbour grid can carry.
    static bool UsableRadius(float metres);

    int32_t Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, const uint8_t colour[4], int32_t category);
    void Destroy(int32_t index);
    // Destroys the particles inside a shape placed by the transform.
    void DestroyInShape(const b2Shape& shape, const b2Transform& transform);
    int32_t Count() const { return static_cast<int32_t>(m_particles.size()); }
    PhysicsParticle* Get(int32_t index);

    int32_t EndGroup();
    void JoinGroups(int32_t to, int32_t from);
    void DeleteGroup(int32_t group);
    PhysicsParticleGroup* Group(int32_t group);
    // The group's centre of mass, mass and inertia.
    b2Vec2 GroupCentre(int32_t group) const;
    float GroupMass(int32_t group) const;
    float GroupInertia(int32_t group) const;
    // The group's velocity and spin, its particles' mean velocity and their
    // mean turn about its centre.
    b2Vec2 GroupVelocity(int32_t group) const;
    float GroupAngularVelocity(int32_t group) const;

    // One sub-step of dt seconds.
    void Step(float dt);
    void Clear();

    PhysicsParticleGroupDef group_def;
    int32_t max_count = 0; // 0: no limit
    float radius = 1.0f;
    float density = 1.0f;
    float damping = 0.0f;
    float gravity_scale = 1.0f;

    // The connections alive, and the largest share by which a spring, or a
    // side of a triad, is longer or shorter than it was made.
    size_t PairCount() const { return m_springs.size(); }
    size_t TriadCount() const { return m_triads.size(); }
    float ConnectionStrain() const;

private:
    // The mean of one vector field over the group's particles, 0 for an
    // empty or invalid slot.
    b2Vec2 GroupMean(int32_t group, b2Vec2 PhysicsParticle::*field) const;
    void Compact();
    void Renumber(const std::vector<int32_t>& to);
    bool Connectable(const PhysicsParticle& p);
    void Connect(int32_t first, int32_t end, const std::vector<uint8_t>* side);
    void MeasureDepth(int32_t first, int32_t end);
    void FindNeighbours();
    void SolvePairs(float dt, bool tensile);
    void SolveSolid(float dt);
    void MixColours();
    void SolveConnections(float dt);
    void Collide(PhysicsParticle& p, float dt);
    CRoomPhysicsWorld* m_world;
    std::vector<PhysicsParticle> m_particles;
    std::vector<std::unique_ptr<PhysicsParticleGroup>> m_slots;
    std::vector<uint8_t> m_dead;
    // The neighbour grid of a step: cell keys sorted with particle indices.
    std::vector<std::pair<uint64_t, int32_t>> m_cells;
    struct ParticlePair {
        int32_t a;
        int32_t b;
        float w;
        b2Vec2 normal;
    };
    std::vector<ParticlePair> m_pairs;
    // A spring keeps the length its pair had when it was made; a triad
    // keeps its triangle's shape (the corners about their centre, as made).
    struct Spring {
        int32_t a;
        int32_t b;
        float strength;
        float length;
    };
    struct Triad {
        int32_t a;
        int32_t b;
        int32_t c;
        float strength;
        b2Vec2 ra;
        b2Vec2 rb;
        b2Vec2 rc;
    };
    std::vector<Spring> m_springs;
    std::vector<Triad> m_triads;
    // How deep each particle lies inside its solid group (metres; 0 for the
    // particles of other groups), beside m_particles.
    std::vector<float> m_depth;
    // The sum of each particle's neighbour weights in a step (tensile worlds).
    std::vector<float> m_weight;
    std::vector<int32_t> m_renumber;
    // Where each particle is going in a step, moved by the connections.
    std::vector<b2Vec2> m_ahead;
};
