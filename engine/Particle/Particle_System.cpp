// The particle system table, emitters, particle creation and the per-step
// update, and the systems' places in rooms.
//
// Random numbers come from the runner's one generator, and the order of the
// draws below is part of the behaviour: a new particle draws speed,
// direction, orientation, life, colour, size, subimage and seed in that
// order, each range only when it is not empty.
#include "engine/Particle/Particle_System.h"

#include "engine/Base/Common.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/LoadGame.h"
#include "engine/Particle/Particle_Effects.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Run/Run_Deferred.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

std::vector<std::unique_ptr<ParticleSystem>> g_particleSystems;
// Version-2 runtime: the layer each surviving system left at room end, by
// system index ("" for none), read at the next room start.
std::vector<std::string> g_particleSavedLayers;

// Particles that one update's spawning may add. Types that spawn each other
// (or die into each other with a life of one step) would otherwise keep the
// update's loop going for ever, since particles born in the loop are
// visited by it.
constexpr size_t kParticleSpawnBudget = 100000;

constexpr float kParticlePi = 3.1415927f;

bool ParticleVersion2() {
    return g_GameData.version2Runtime;
}

float ParticleRandom1() {
    return static_cast<float>(Random_Real(1.0));
}

// a + random(1) x (b - a), or a without a draw for an empty range.
float ParticleRange(float lo, float hi) {
    const float r = hi - lo;
    return r > 0.0f ? lo + ParticleRandom1() * r : lo;
}

// irandom(|n|), safe for the most negative int.
int32_t ParticleIRandomAbs(int32_t n) {
    const int32_t m = n == INT32_MIN ? INT32_MAX : (n < 0 ? -n : n);
    return static_cast<int32_t>(Random_Below(m));
}

// One chance in |n| (n < 0): the truncated random(1) x |n| is 0.
bool ParticleOneIn(int32_t n) {
    const double m = n == INT32_MIN ? 2147483648.0 : static_cast<double>(n < 0 ? -n : n);
    return std::trunc(static_cast<double>(ParticleRandom1()) * m) == 0.0;
}

float ParticleRandomInRange(float lo, float hi, int32_t distribution) {
    const float r = hi - lo;
    if (r <= 0.0f) return lo;
    if (distribution == PS_DISTR_GAUSSIAN || distribution == PS_DISTR_INVGAUSSIAN) {
        float x = 0.0f;
        for (;;) {
            x = (ParticleRandom1() - 0.5f) * 6.0f;
            const float e = std::exp(-(x * x) / 2.0f);
            if (e > ParticleRandom1()) break;
        }
        if (distribution == PS_DISTR_GAUSSIAN) return (x + 3.0f) * 0.16666667f * r + lo;
        if (x < 0.0f) x += 6.0f;
        return x * 0.16666667f * r + lo;
    }
    return ParticleRandom1() * r + lo;
}

// The ends of a channel's range near the ends of int32 round, as floats,
// past them: the draw is held inside int32.
int32_t ParticleTruncRange(int32_t lo, int32_t hi) {
    return Real_TruncToInt32Clamped(ParticleRange(static_cast<float>(lo), static_cast<float>(hi)));
}

void ParticleFirstColour(Particle& p, const ParticleType& t) {
    switch (t.colourMode) {
    case PARTICLE_COLOUR_ONE:
    case PARTICLE_COLOUR_TWO:
    case PARTICLE_COLOUR_THREE:
        p.colour = t.colour[0];
        break;
    case PARTICLE_COLOUR_RGB: {
        const int32_t r = ParticleTruncRange(t.colour[0], t.colour[1]);
        const int32_t g = ParticleTruncRange(t.colour[2], t.colour[3]);
        const int32_t b = ParticleTruncRange(t.colour[4], t.colour[5]);
        // Channels a script gave past 0-255 carry into the next one, and
        // the sum wraps as a 32-bit colour does, where it overflowed int.
        p.colour = static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                        static_cast<uint32_t>(b) * 65536u);
        break;
    }
    case PARTICLE_COLOUR_HSV: {
        auto byte = [](int32_t v) { return static_cast<float>(std::clamp(v, 0, 255)); };
        const float h = byte(ParticleTruncRange(t.colour[0], t.colour[1]));
        const float s = byte(ParticleTruncRange(t.colour[2], t.colour[3]));
        const float v = byte(ParticleTruncRange(t.colour[4], t.colour[5]));
        p.colour = Colour_FromHSV(HSVColour{h, s, v});
        break;
    }
    case PARTICLE_COLOUR_MIX:
        p.colour = Colour_Merge(t.colour[0], t.colour[1], ParticleRandom1());
        break;
    default:
        break;
    }
}

void ParticleInit(Particle& p, float x, float y, int32_t typeIndex, const ParticleType& t) {
    p = Particle{};
    p.alive = true;
    p.type = typeIndex;
    p.x = p.xPrevious = x;
    p.y = p.yPrevious = y;
    p.age = 0;
    p.speed = ParticleRange(t.speedMin, t.speedMax);
    p.direction = ParticleRange(t.directionMin, t.directionMax);
    p.orientation = ParticleRange(t.orientationMin, t.orientationMax);
    p.life = ParticleTruncRange(t.lifeMin, t.lifeMax);
    ParticleFirstColour(p, t);
    p.alpha = t.alpha1;
    p.size = ParticleRange(t.sizeMin, t.sizeMax);
    p.subimageOffset = t.randomSubimage ? static_cast<int32_t>(Random_Below(10000)) : 0;
    p.seed = static_cast<int32_t>(Random_Below(100000));
}

// Room for `more` particles: at least 100 slots more, and half the count
// more for large systems, so that creating many one by one stays linear.
void ParticleReserve(ParticleSystem& s, size_t more) {
    const size_t count = s.particles.size();
    if (count + more <= s.particles.capacity()) return;
    s.particles.reserve(std::max({count + more, count + 100, count + count / 2}));
}

void ParticleAppend(ParticleSystem& s, float x, float y, int32_t typeIndex, const ParticleType& t, int32_t n,
                    const int32_t* colour) {
    if (n <= 0) return;
    ParticleReserve(s, static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        Particle p;
        ParticleInit(p, x, y, typeIndex, t);
        if (colour != nullptr) p.colour = *colour;
        s.particles.push_back(p);
    }
}

// --- the update's phases ------------------------------------------------------------------

struct ParticleSpawnBudget {
    size_t left = kParticleSpawnBudget;
    bool reported = false;
    bool Take(int32_t system, int32_t n) {
        if (n <= 0) return false;
        if (static_cast<size_t>(n) <= left) {
            left -= static_cast<size_t>(n);
            return true;
        }
        if (!reported)
            g_DebugConsole->Output(
                "particle system %d: more than %zu particles spawned in one step, spawning stops\n", system,
                kParticleSpawnBudget);
        reported = true;
        return false;
    }
};

void ParticleSpawnDeath(int32_t index, float x, float y, const ParticleType& t, ParticleSpawnBudget& budget) {
    int32_t n = t.deathNumber;
    // A negative death number follows the step rule: one particle with a
    // chance of 1/|n|.
    if (n < 0) n = ParticleOneIn(n) ? 1 : 0;
    if (n > 0 && budget.Take(index, n)) ParticleSystem_CreateParticles(index, x, y, t.deathType, n);
}

void ParticleSpawnStep(int32_t index, const Particle& p, const ParticleType& t, ParticleSpawnBudget& budget) {
    if (t.stepNumber == 0) return;
    // The chance of a negative number is drawn first: a refused spawn of
    // the particle's own type takes its number from the sequence too.
    const int32_t n = t.stepNumber > 0 ? t.stepNumber : (ParticleOneIn(t.stepNumber) ? 1 : 0);
    if (t.stepType == p.type) {
        Error_Report("Error: a particle cannot spawn another of the same type", false);
        return;
    }
    if (n > 0 && budget.Take(index, n)) ParticleSystem_CreateParticles(index, p.x, p.y, t.stepType, n);
}

void ParticleAgeAndSpawn(int32_t index, ParticleSystem& s) {
    ParticleSpawnBudget budget;
    // Spawning appends to the array: the count is read again every turn
    // and what the spawn needs of the particle copied before anything is
    // created.
    for (size_t i = 0; i < s.particles.size(); ++i) {
        Particle& ref = s.particles[i];
        ++ref.age;
        if (ref.age >= ref.life) ref.alive = false;
        const ParticleType* t = ParticleType_Get(ref.type);
        if (t == nullptr) continue;
        if (!ref.alive) {
            if (t->deathNumber != 0) ParticleSpawnDeath(index, ref.x, ref.y, *t, budget);
        } else if (t->stepNumber != 0) {
            const Particle p = ref;
            ParticleSpawnStep(index, p, *t, budget);
        }
    }
    std::erase_if(s.particles, [](const Particle& p) { return !p.alive; });
}

void ParticleVectorToMotion(float vx, float vy, Particle& p) {
    if (vx == 0.0f) {
        if (vy > 0.0f) {
            p.direction = 270.0f;
        } else if (vy < 0.0f) {
            p.direction = 90.0f;
        }
    } else {
        const float t = std::atan2(vy, vx) * 180.0f / kParticlePi;
        p.direction = t <= 0.0f ? -t : 360.0f - t;
    }
    p.direction = p.direction - std::trunc(std::floor(p.direction / 360.0f)) * 360.0f;
    p.speed = std::sqrt(vx * vx + vy * vy);
}

// A type's gravity as the two terms every particle of it adds to its
// motion, worked out once for a run of particles of that type: the same
// products each particle would make.
struct ParticleGravity {
    const ParticleType* type = nullptr;
    float amount = 0.0f, direction = 0.0f;
    float x = 0.0f, y = 0.0f;
    void For(const ParticleType& t) {
        if (type == &t && amount == t.gravityAmount && direction == t.gravityDirection) return;
        type = &t, amount = t.gravityAmount, direction = t.gravityDirection;
        const float a = t.gravityDirection * kParticlePi / 180.0f;
        x = std::cos(a) * t.gravityAmount;
        y = std::sin(a) * t.gravityAmount;
    }
};

// The motion wiggles' waves at every step of their cycles (24 steps of a
// sixth, 20 of a fifth), made once with the same arithmetic: the update
// looks the float up instead of dividing on every particle's way to its
// direction.
struct ParticleWiggleWaves {
    float direction[24], speed[20];
    ParticleWiggleWaves() {
        for (int32_t k = 0; k < 24; ++k)
            direction[k] = Particle_Wave(static_cast<float>(k) / 6.0f);
        for (int32_t k = 0; k < 20; ++k)
            speed[k] = Particle_Wave(static_cast<float>(k) / 5.0f);
    }
};
const ParticleWiggleWaves g_wiggleWaves;

// Particle_Wave(k / 6) and Particle_Wave(k / 5) for a step k of the cycle
// (negative only for phases no particle is given).
float ParticleDirectionWave(int32_t k) {
    return k >= 0 ? g_wiggleWaves.direction[k] : Particle_Wave(static_cast<float>(k) / 6.0f);
}
float ParticleSpeedWave(int32_t k) {
    return k >= 0 ? g_wiggleWaves.speed[k] : Particle_Wave(static_cast<float>(k) / 5.0f);
}

void ParticleMove(ParticleSystem& s) {
    ParticleGravity gravity;
    for (Particle& p : s.particles) {
        const ParticleType* t = ParticleType_Get(p.type);
        if (t == nullptr) continue;
        p.xPrevious = p.x;
        p.yPrevious = p.y;
        p.speed += t->speedIncrease;
        if (p.speed < 0.0f) p.speed = 0.0f;
        p.direction += t->directionIncrease;
        p.orientation += t->orientationIncrease;
        if (t->gravityAmount != 0.0f) {
            const float d = p.direction * kParticlePi / 180.0f;
            gravity.For(*t);
            const float vx = std::cos(d) * p.speed + gravity.x;
            const float vy = -std::sin(d) * p.speed - gravity.y;
            ParticleVectorToMotion(vx, vy, p);
        }
        const float w1 = ParticleDirectionWave((p.age + 3 * p.seed) % 24);
        const float w2 = ParticleSpeedWave((p.age + 4 * p.seed) % 20);
        const float direction = (t->directionWiggle * w1 + p.direction) * kParticlePi / 180.0f;
        const float speed = w2 * t->speedWiggle + p.speed;
        p.x += std::cos(direction) * speed;
        p.y -= std::sin(direction) * speed;
    }
}

void ParticleUpdateColour(Particle& p, const ParticleType& t) {
    if (p.age <= 0 || p.life <= 0) {
        ParticleFirstColour(p, t);
        return;
    }
    const float age = static_cast<float>(p.age), life = static_cast<float>(p.life);
    if (t.colourMode == PARTICLE_COLOUR_TWO) {
        p.colour = Colour_Merge(t.colour[0], t.colour[1], std::min(1.0f, age / life));
    } else if (t.colourMode == PARTICLE_COLOUR_THREE) {
        const float f = std::min(2.0f, 2.0f * age / life);
        p.colour = f < 1.0f ? Colour_Merge(t.colour[0], t.colour[1], f)
                            : Colour_Merge(t.colour[1], t.colour[2], f - 1.0f);
    }
}

// A particle's alpha at its age: from the first alpha to the second over
// the first half of its life, to the third over the second half.
float ParticleAlphaAt(const Particle& p, const ParticleType& t) {
    if (p.life <= 0) return t.alpha2;
    const float f = 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
    return f < 1.0f ? (1.0f - f) * t.alpha1 + f * t.alpha2 : (2.0f - f) * t.alpha2 + (f - 1.0f) * t.alpha3;
}

// The fade of the last particle looked at: particles of one type, age and
// life (a stream's particles of one step, which stand side by side) take
// the same colour and alpha, so a run of them works them out once. Only
// the fades that draw no random number are kept.
struct ParticleFade {
    const ParticleType* type = nullptr;
    int32_t age = 0, life = 0;
    int32_t colour = 0;
    float alpha = 0.0f;
    bool Holds(const Particle& p, const ParticleType& t) const {
        return type == &t && age == p.age && life == p.life;
    }
};

void ParticleUpdateLook(ParticleSystem& s) {
    ParticleFade fade;
    for (Particle& p : s.particles) {
        const ParticleType* t = ParticleType_Get(p.type);
        if (t == nullptr) continue;
        p.size += t->sizeIncrease;
        if (p.size < 0.0f) p.size = 0.0f;
        const bool merged = (t->colourMode == PARTICLE_COLOUR_TWO || t->colourMode == PARTICLE_COLOUR_THREE) &&
                            p.age > 0 && p.life > 0;
        if (merged && fade.Holds(p, *t)) {
            p.colour = fade.colour;
            p.alpha = fade.alpha;
            continue;
        }
        ParticleUpdateColour(p, *t);
        p.alpha = ParticleAlphaAt(p, *t);
        if (merged) fade = {t, p.age, p.life, p.colour, p.alpha};
    }
}

void ParticleStreams(int32_t index, ParticleSystem& s) {
    for (size_t i = 0; i < s.emitters.size(); ++i) {
        const ParticleEmitter& e = s.emitters[i];
        if (e.inUse && e.streamNumber != 0)
            ParticleEmitter_Burst(index, static_cast<int32_t>(i), e.streamType, e.streamNumber);
    }
}

// --- layer elements (version-2 runtime) --------------------------------------------------

CLayerParticleElement* ParticleNewElement(int32_t index) {
    auto* e = static_cast<CLayerParticleElement*>(Layer_NewElement(LAYER_ELEMENT_PARTICLES));
    if (e != nullptr) e->particle_system = index;
    return e;
}

void ParticleDeleteElement(ParticleSystem& s) {
    if (s.layerElement != -1) {
        if (CRoomData* room = Run_Room()) Layer_DeleteElement(room, s.layerElement, true, false);
    }
    s.layerElement = -1;
}

// Puts the system's new element on the current room's layer at its depth.
void ParticleAttachAtDepth(int32_t index, ParticleSystem& s) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    CLayerParticleElement* e = ParticleNewElement(index);
    s.layerElement = Layer_AddElementAtDepth(room, Layer_TruncDepth(s.depth), e, true, true);
}

int32_t ParticleFreeSlot() {
    size_t slot = 0;
    while (slot < g_particleSystems.size() && g_particleSystems[slot])
        ++slot;
    if (slot == g_particleSystems.size()) g_particleSystems.emplace_back();
    return static_cast<int32_t>(slot);
}

void ParticleUpdateAllHook() {
    const bool profiling = Profiler::g_Active;
    if (profiling) Profiler::Push(Profiler::kRunner, Profiler::ParticleSystem_UpdateAll);
    ParticleSystems_UpdateAll();
    if (profiling) Profiler::Pop();
}

void ParticleRoomStartHook(CRoomData* room) {
    if (ParticleVersion2()) ParticleSystems_OnRoomStart(room);
}

void ParticleRoomEndHook(CRoomData* room) {
    if (ParticleVersion2()) ParticleSystems_OnRoomEnd(room);
}

} // namespace

// --- systems ----------------------------------------------------------------------------------

ParticleSystem* ParticleSystem_Get(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_particleSystems.size())) return nullptr;
    return g_particleSystems[static_cast<size_t>(index)].get();
}

bool ParticleSystem_Exists(int32_t index) {
    return ParticleSystem_Get(index) != nullptr;
}

int32_t ParticleSystem_Create(int32_t layerId, bool persistent) {
    CRoomData* current = Run_Room();
    CRoomLayer* layer = nullptr;
    bool onLayer = false;
    if (ParticleVersion2() && layerId != -1) {
        CRoomData* target = Layer_GetTargetRoom();
        if (target == nullptr) return -1;
        layer = Layer_FindById(target, layerId);
        if (layer == nullptr) return -1;
        onLayer = target == current;
    }
    // The new record starts at the cleared values without being cleared: a
    // clear deletes the record's layer element, and a zeroed record would
    // name element 0 of the current room, whatever that is.
    const int32_t index = ParticleFreeSlot();
    g_particleSystems[static_cast<size_t>(index)] = std::make_unique<ParticleSystem>();
    ParticleSystem& s = *g_particleSystems[static_cast<size_t>(index)];
    if (!ParticleVersion2() || current == nullptr) return index;

    CLayerParticleElement* e = ParticleNewElement(index);
    s.layerElement = onLayer ? Layer_AddElement(current, layer, e, true)
                             : Layer_AddElementAtDepth(current, 0, e, true, true);
    s.destroyAtRoomEnd = !persistent;
    if (layerId != -1 && e->layer != nullptr) s.depth = static_cast<float>(e->layer->depth);
    return index;
}

void ParticleSystem_Clear(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    s->particles = {};
    s->emitters = {};
    s->oldestFirst = true;
    s->depth = 0.0f;
    s->x = s->y = 0.0f;
    s->automaticUpdate = s->automaticDraw = true;
    if (ParticleVersion2()) {
        ParticleDeleteElement(*s);
        s->destroyAtRoomEnd = false;
    }
}

void ParticleSystem_Destroy(int32_t index) {
    if (!ParticleSystem_Exists(index)) return;
    Deferred_RemoveParticleDepthChange(index);
    ParticleSystem_Clear(index);
    g_particleSystems[static_cast<size_t>(index)].reset();
    Effect_ForgetSystem(index);
}

void ParticleSystem_DestroyAll() {
    for (size_t i = 0; i < g_particleSystems.size(); ++i)
        ParticleSystem_Destroy(static_cast<int32_t>(i));
    g_particleSystems.clear();
    g_particleSystems.shrink_to_fit();
    g_particleSavedLayers.clear();
}

int32_t ParticleSystem_Count() {
    int32_t n = 0;
    for (const auto& s : g_particleSystems)
        if (s) ++n;
    return n;
}

int32_t ParticleSystem_TableLength() {
    return static_cast<int32_t>(g_particleSystems.size());
}

void ParticleSystem_SetDrawOrder(int32_t index, bool oldestFirst) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->oldestFirst = oldestFirst;
}

void ParticleSystem_SetDepth(int32_t index, float depth) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    s->depth = depth;
    Deferred_AddParticleDepthChange(index);
}

void ParticleSystem_SetPosition(int32_t index, float x, float y) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->x = x, s->y = y;
}

void ParticleSystem_SetAutomaticUpdate(int32_t index, bool on) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->automaticUpdate = on;
}

void ParticleSystem_SetAutomaticDraw(int32_t index, bool on) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->automaticDraw = on;
}

void ParticleSystem_ReattachAtDepth(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || !ParticleVersion2()) return;
    ParticleDeleteElement(*s);
    ParticleAttachAtDepth(index, *s);
}

void ParticleSystem_SetLayer(int32_t index, int32_t layerId) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || !ParticleVersion2()) return;
    ParticleDeleteElement(*s);
    CRoomData* target = Layer_GetTargetRoom();
    CRoomData* current = Run_Room();
    if (target == nullptr || current == nullptr) return;
    CRoomLayer* layer = Layer_FindById(target, layerId);
    if (layer != nullptr && target == current) {
        s->layerElement = Layer_AddElement(current, layer, ParticleNewElement(index), true);
        s->depth = static_cast<float>(layer->depth);
        return;
    }
    ParticleAttachAtDepth(index, *s);
}

int32_t ParticleSystem_GetLayer(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || s->layerElement == -1) return -1;
    CRoomLayer* layer = nullptr;
    Layer_FindElement(Run_Room(), s->layerElement, &layer);
    return layer != nullptr ? layer->id : -1;
}

void ParticleSystem_CreateParticles(int32_t index, float x, float y, int32_t type, int32_t n) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) {
        g_ReleaseConsole->Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    const ParticleType* t = ParticleType_Get(type);
    if (t == nullptr) {
        g_ReleaseConsole->Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    ParticleAppend(*s, x, y, type, *t, n, nullptr);
}

void ParticleSystem_CreateParticlesColour(int32_t index, float x, float y, int32_t type, int32_t colour,
                                          int32_t n) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) {
        g_ReleaseConsole->Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    const ParticleType* t = ParticleType_Get(type);
    if (t == nullptr) {
        g_ReleaseConsole->Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    ParticleAppend(*s, x, y, type, *t, n, &colour);
}

void ParticleSystem_ClearParticles(int32_t index) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->particles = {};
}

int32_t ParticleSystem_CountParticles(int32_t index) {
    const ParticleSystem* s = ParticleSystem_Get(index);
    return s != nullptr ? static_cast<int32_t>(s->particles.size()) : 0;
}

// --- emitters ---------------------------------------------------------------------------------

namespace {

ParticleEmitter* ParticleEmitterSlot(int32_t system, int32_t emitter) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr || emitter < 0 || emitter >= static_cast<int32_t>(s->emitters.size())) return nullptr;
    return &s->emitters[static_cast<size_t>(emitter)];
}

ParticleEmitter* ParticleEmitterInUse(int32_t system, int32_t emitter) {
    ParticleEmitter* e = ParticleEmitterSlot(system, emitter);
    return e != nullptr && e->inUse ? e : nullptr;
}

} // namespace

int32_t ParticleEmitter_Create(int32_t system) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return -1;
    size_t slot = 0;
    while (slot < s->emitters.size() && s->emitters[slot].inUse)
        ++slot;
    if (slot == s->emitters.size()) s->emitters.emplace_back();
    s->emitters[slot] = ParticleEmitter{};
    return static_cast<int32_t>(slot);
}

void ParticleEmitter_Destroy(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = ParticleEmitterSlot(system, emitter)) e->inUse = false;
}

void ParticleEmitter_DestroyAll(int32_t system) {
    if (ParticleSystem* s = ParticleSystem_Get(system)) s->emitters = {};
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter) {
    return ParticleEmitterInUse(system, emitter) != nullptr;
}

void ParticleEmitter_Clear(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = ParticleEmitterInUse(system, emitter)) *e = ParticleEmitter{};
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin,
                               float yMax, int32_t shape, int32_t distribution) {
    if (ParticleEmitter* e = ParticleEmitterInUse(system, emitter)) {
        e->xMin = xMin, e->xMax = xMax, e->yMin = yMin, e->yMax = yMax;
        e->shape = shape;
        e->distribution = distribution;
    }
}

void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    if (!ParticleSystem_Exists(system)) {
        g_ReleaseConsole->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    ParticleEmitter* e = ParticleEmitterSlot(system, emitter);
    if (e == nullptr) {
        g_ReleaseConsole->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    e->streamType = type;
    e->streamNumber = number;
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    const ParticleEmitter* found = ParticleEmitterInUse(system, emitter);
    if (found == nullptr) return;
    const ParticleEmitter e = *found;
    int32_t n = number;
    if (n < 0) {
        if (ParticleIRandomAbs(n) != 0) return;
        n = 1;
    }
    ParticleSystem& s = *ParticleSystem_Get(system);
    if (n > 0 && s.particles.size() + static_cast<size_t>(n) >= s.particles.capacity())
        s.particles.reserve(s.particles.size() + static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        float u = 0.0f, v = 0.0f;
        for (;;) {
            u = ParticleRandomInRange(0.0f, 1.0f, e.distribution);
            v = ParticleRandomInRange(0.0f, 1.0f, e.distribution);
            // The inverse gaussian alone would gather points in the corners;
            // one axis uniform puts them along the edges.
            if (e.distribution == PS_DISTR_INVGAUSSIAN && e.shape != PS_SHAPE_LINE) {
                if (ParticleRandom1() < 0.5f) {
                    u = ParticleRandom1();
                } else {
                    v = ParticleRandom1();
                }
            }
            const float du = u - 0.5f, dv = v - 0.5f;
            if (e.shape == PS_SHAPE_ELLIPSE && du * du + dv * dv > 0.25f) continue;
            if (e.shape == PS_SHAPE_DIAMOND && std::fabs(du) + std::fabs(dv) > 0.5f) continue;
            if (e.shape == PS_SHAPE_LINE) v = u;
            break;
        }
        ParticleSystem_CreateParticles(system, e.xMin + (e.xMax - e.xMin) * u, e.yMin + (e.yMax - e.yMin) * v,
                                       type, 1);
    }
}

int32_t ParticleEmitter_CountInUse() {
    int32_t n = 0;
    for (const auto& s : g_particleSystems)
        if (s)
            for (const ParticleEmitter& e : s->emitters)
                if (e.inUse) ++n;
    return n;
}

// --- the step ---------------------------------------------------------------------------------

void ParticleSystem_Update(int32_t index) {
    ParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    ParticleAgeAndSpawn(index, *s);
    ParticleMove(*s);
    ParticleUpdateLook(*s);
    ParticleStreams(index, *s);
}

void ParticleSystems_UpdateAll() {
    for (size_t i = 0; i < g_particleSystems.size(); ++i) {
        const ParticleSystem* s = g_particleSystems[i].get();
        if (s != nullptr && s->automaticUpdate) ParticleSystem_Update(static_cast<int32_t>(i));
    }
}

// --- rooms and the process --------------------------------------------------------------------

namespace {

// Takes every system off the room's layers, keeping for the room that
// takes them next the name of each one's layer (unless it was made
// automatically or has none); when the room ends, the systems made for it
// go with it.
void ParticleLeaveRoom(CRoomData* room, bool roomEnds) {
    g_particleSavedLayers.assign(g_particleSystems.size(), std::string());
    for (size_t i = 0; i < g_particleSystems.size(); ++i) {
        ParticleSystem* s = g_particleSystems[i].get();
        if (s == nullptr) continue;
        std::string layerName;
        if (s->layerElement != -1 && room != nullptr) {
            CRoomLayer* layer = nullptr;
            if (Layer_FindElement(room, s->layerElement, &layer) != nullptr && layer != nullptr) {
                if (!layer->dynamic && layer->name != nullptr) layerName = layer->name;
                Layer_DeleteElement(room, s->layerElement, false, false);
            }
        }
        s->layerElement = -1;
        if (roomEnds && s->destroyAtRoomEnd) {
            ParticleSystem_Destroy(static_cast<int32_t>(i));
        } else {
            g_particleSavedLayers[i] = layerName;
        }
    }
}

} // namespace

void ParticleSystems_OnRoomEnd(CRoomData* room) {
    ParticleLeaveRoom(room, true);
}

void ParticleSystems_OnRoomStart(CRoomData* room) {
    if (room == nullptr) return;
    for (size_t i = 0; i < g_particleSystems.size(); ++i) {
        ParticleSystem* s = g_particleSystems[i].get();
        if (s == nullptr || s->layerElement != -1) continue;
        CRoomLayer* layer = nullptr;
        if (i < g_particleSavedLayers.size() && !g_particleSavedLayers[i].empty()) {
            const char* name = g_particleSavedLayers[i].c_str();
            layer = Layer_FindByName(room, name);
            if (layer == nullptr) layer = Layer_Create(room, Layer_TruncDepth(s->depth), name);
        }
        CLayerParticleElement* e = ParticleNewElement(static_cast<int32_t>(i));
        int32_t id = layer != nullptr ? Layer_AddElement(room, layer, e, true) : -1;
        if (id == -1) id = Layer_AddElementAtDepth(room, Layer_TruncDepth(s->depth), e, true, true);
        s->layerElement = id;
    }
    g_particleSavedLayers.clear();
}

void ParticleSystems_BeforeLoad() {
    if (ParticleVersion2()) ParticleLeaveRoom(Run_Room(), false);
}

void ParticleSystems_AfterLoad() {
    if (ParticleVersion2()) ParticleSystems_OnRoomStart(Run_Room());
}

void Particles_Reset() {
    ParticleSystem_DestroyAll();
    ParticleType_DestroyAll();
    Effect_Reset();
}

void Particles_InstallHooks() {
    GameStep_Hooks().particlesUpdate = ParticleUpdateAllHook;
    RoomLifeHooks& life = Room_LifeHooks();
    life.particlesClearEffects = Effect_Clear;
    life.particlesAttach = ParticleRoomStartHook;
    life.particlesDetach = ParticleRoomEndHook;
    Deferred_SetParticleDepthHandler(ParticleSystem_ReattachAtDepth);
    RoomDraw_Hooks().drawParticleSystem = ParticleSystem_DrawIfAutomatic;
}
