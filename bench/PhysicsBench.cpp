// The physics world: one game step of 500 dynamic boxes falling into a pit
// through the glue (the whole game step of a physics room) against the
// library's own step of the same scene, steps of 5,000 and 10,000 liquid
// particles in a box, whose cost must grow about linearly, and steps of a
// soft body of 2,000 elastic (or spring) particles resting on a floor.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/Function/Function_Physics.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BuiltinCallSupport.h"
#include "support/GameHarness.h"

namespace {

constexpr int32_t kBoxes = 500;
constexpr int32_t kStepsPerRound = 30;
constexpr float kScale = 0.1f;

// The scene in pixels: a floor and two walls around a pit 300 pixels wide,
// boxes of 8 x 8 pixels in 25 columns above it.
struct Piece {
    float x, y, hw, hh;
};
const Piece kWalls[] = {{320, 470, 170, 10}, {140, 300, 10, 170}, {500, 300, 10, 170}};
b2Vec2 BoxAt(int32_t i) {
    return b2Vec2((170.0f + 12.0f * float(i % 25)) * kScale, (440.0f - 12.0f * float(i / 25)) * kScale);
}

void BM_Physics_GlueGameStep500(benchmark::State& state) {
    GameHarness game;
    const int32_t wall = game.Object("oWall");
    const int32_t crate = game.Object("oCrate");
    const int32_t room = game.Room("rPit");
    CRoomData* r = game.RoomResource(room);
    r->has_physics_world = true;
    r->pixels_to_metres = kScale;
    r->gravity_y = 10;
    for (const Piece& p : kWalls) game.Place(room, wall, int32_t(p.x), int32_t(p.y));
    for (int32_t i = 0; i < kBoxes; ++i) game.Place(room, crate, int32_t(BoxAt(i).x / kScale), int32_t(BoxAt(i).y / kScale));
    game.Start();
    Physics_RegisterBuiltins();
    BuiltinCaller calls;
    std::vector<CInstance*> walls = game.InstancesOf("oWall");
    for (size_t i = 0; i < walls.size(); ++i) {
        const double f = calls.Real("physics_fixture_create", {});
        calls.Run("physics_fixture_set_box_shape", {f, kWalls[i].hw, kWalls[i].hh});
        calls.Real("physics_fixture_bind", {f, -1}, walls[i]);
    }
    const double box = calls.Real("physics_fixture_create", {});
    calls.Run("physics_fixture_set_box_shape", {box, 4, 4});
    calls.Run("physics_fixture_set_density", {box, 1});
    std::vector<CInstance*> crates = game.InstancesOf("oCrate");
    for (CInstance* c : crates) calls.Real("physics_fixture_bind", {box, -1}, c);
    CRoomPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr || crates.size() != size_t(kBoxes) || crates[0]->physics == nullptr) {
        state.SkipWithError("the pit was not built");
        return;
    }
    world->update_speed = Physics_GameSpeed(); // one library step a game step
    float fell = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < kBoxes; ++i) {
            auto* body = static_cast<CInstancePhysics*>(crates[size_t(i)]->physics)->body;
            body->SetTransform(BoxAt(i), 0.0f);
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            body->SetAngularVelocity(0.0f);
            body->SetAwake(true);
        }
        state.ResumeTiming();
        for (int32_t s = 0; s < kStepsPerRound; ++s) game.Frame();
        fell = crates.back()->y - BoxAt(kBoxes - 1).y / kScale;
    }
    float bx = 0.0f, by = 0.0f;
    crates.back()->physics->Position(&bx, &by);
    if (!(fell > 1.0f) || std::fabs(crates.back()->y - by / kScale) > 0.01f)
        state.SkipWithError("the boxes' instances did not follow their bodies down");
    state.SetItemsProcessed(state.iterations() * kStepsPerRound);
    state.counters["game steps/s"] =
        benchmark::Counter(double(state.iterations() * kStepsPerRound), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Physics_GlueGameStep500)->Unit(benchmark::kMillisecond);

// The peer: the same scene in a bare library world, stepped with the same
// time step and iterations.
void BM_Physics_LibraryStep500(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, 10.0f));
    for (const Piece& p : kWalls) {
        b2BodyDef def;
        def.position.Set(p.x * kScale, p.y * kScale);
        b2PolygonShape shape;
        shape.SetAsBox(p.hw * kScale, p.hh * kScale);
        world.CreateBody(&def)->CreateFixture(&shape, 0.0f);
    }
    std::vector<b2Body*> bodies;
    b2PolygonShape square;
    square.SetAsBox(0.4f, 0.4f);
    for (int32_t i = 0; i < kBoxes; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = BoxAt(i);
        bodies.push_back(world.CreateBody(&def));
        bodies.back()->CreateFixture(&square, 1.0f);
    }
    const float dt = 1.0f / 60.0f;
    float fell = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < kBoxes; ++i) {
            bodies[size_t(i)]->SetTransform(BoxAt(i), 0.0f);
            bodies[size_t(i)]->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            bodies[size_t(i)]->SetAngularVelocity(0.0f);
            bodies[size_t(i)]->SetAwake(true);
        }
        const float before = bodies.back()->GetPosition().y;
        state.ResumeTiming();
        for (int32_t s = 0; s < kStepsPerRound; ++s) world.Step(dt, 10, 10);
        fell = bodies.back()->GetPosition().y - before;
    }
    if (!(fell > 0.1f)) state.SkipWithError("the boxes did not fall");
    state.SetItemsProcessed(state.iterations() * kStepsPerRound);
    state.counters["game steps/s"] =
        benchmark::Counter(double(state.iterations() * kStepsPerRound), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Physics_LibraryStep500)->Unit(benchmark::kMillisecond);

// --- liquid particles ----------------------------------------------------------------------

// A world with a static box and a block of water particles of about the
// count, already stepped a second so that the water lies in the box.
std::unique_ptr<CRoomPhysicsWorld> WaterWorld(int32_t count) {
    auto world = std::make_unique<CRoomPhysicsWorld>(kScale, 60);
    const float width = 0.04f * float(count) + 100.0f; // pixels, so the water lies a few dozen deep
    const Piece parts[] = {{0, 500, width / 2 + 20, 10}, {-width / 2 - 10, 250, 10, 250}, {width / 2 + 10, 250, 10, 250}};
    for (const Piece& p : parts) {
        b2BodyDef def;
        def.position.Set(p.x * kScale, p.y * kScale);
        b2PolygonShape shape;
        shape.SetAsBox(p.hw * kScale, p.hh * kScale);
        world->world->CreateBody(&def)->CreateFixture(&shape, 0.0f);
    }
    CPhysicsParticles& ps = world->Particles();
    ps.radius = 0.2f;
    PhysicsParticleGroupDef& d = ps.group_def;
    d.shape = 1;
    const float rows = float(count) / (width / 4.0f);
    d.half.Set(width / 2 * kScale - 0.2f, rows * 0.2f);
    d.position.Set(0.0f, 49.0f - rows * 0.2f - 0.2f);
    ps.EndGroup();
    for (int32_t i = 0; i < 60; ++i) world->Step(60, false);
    return world;
}

void BM_Physics_LiquidStep(benchmark::State& state) {
    auto world = WaterWorld(int32_t(state.range(0)));
    const int32_t count = world->Particles().Count();
    for (auto _ : state) world->Step(60, false);
    if (world->Particles().Count() != count) state.SkipWithError("particles were lost");
    state.counters["particles"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Physics_LiquidStep)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The scaling check in one run: the step of twice the particles may cost
// at most 2.5 times as much. Both are timed on the thread's own processor
// clock, so a machine busy with other work does not tip the ratio, and the
// best of the runs counts.
void BM_Physics_LiquidScaling(benchmark::State& state) {
    auto small = WaterWorld(5000);
    auto large = WaterWorld(10000);
    double ratio = 0.0;
    for (auto _ : state) {
        auto time = [](CRoomPhysicsWorld& w) {
            const auto now = [] {
                timespec t{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
            };
            const double start = now();
            for (int32_t i = 0; i < 10; ++i) w.Step(60, false);
            return now() - start;
        };
        const double a = time(*small);
        const double b = time(*large);
        const double r = b / a * double(small->Particles().Count()) * 2.0 / double(large->Particles().Count());
        if (ratio == 0.0 || r < ratio) ratio = r;
    }
    state.counters["10000/5000 time ratio"] = ratio;
    if (ratio > 2.5) state.SkipWithError("the particle step grows faster than linearly");
}
BENCHMARK(BM_Physics_LiquidScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- soft bodies ------------------------------------------------------------------------------

// How far the particles are from the shape they were made in, at best
// turned and moved onto it: the mean distance in metres.
float ShapeError(const std::vector<b2Vec2>& made, const CPhysicsParticles& ps) {
    const size_t n = made.size();
    b2Vec2 a(0.0f, 0.0f), b(0.0f, 0.0f);
    for (size_t i = 0; i < n; ++i) a += made[i], b += const_cast<CPhysicsParticles&>(ps).Get(int32_t(i))->position;
    a *= 1.0f / float(n);
    b *= 1.0f / float(n);
    float s = 0.0f, c = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const b2Vec2 p = made[i] - a, q = const_cast<CPhysicsParticles&>(ps).Get(int32_t(i))->position - b;
        s += p.x * q.y - p.y * q.x;
        c += p.x * q.x + p.y * q.y;
    }
    const float len = std::sqrt(s * s + c * c);
    const b2Rot turn(std::atan2(s / len, c / len));
    float error = 0.0f;
    for (size_t i = 0; i < n; ++i)
        error += b2Distance(b + b2Mul(turn, made[i] - a), const_cast<CPhysicsParticles&>(ps).Get(int32_t(i))->position);
    return error / float(n);
}

// A box of 2,000 particles of the flags (50 by 40, 20 x 16 metres) on a
// floor, stepped two seconds so that it has landed and rocks there; made is
// where its particles were made.
std::unique_ptr<CRoomPhysicsWorld> SoftBodyWorld(uint32_t flags, std::vector<b2Vec2>* made) {
    auto world = std::make_unique<CRoomPhysicsWorld>(kScale, 60);
    b2BodyDef def;
    def.position.Set(0.0f, 50.0f);
    b2PolygonShape floor;
    floor.SetAsBox(60.0f, 1.0f);
    world->world->CreateBody(&def)->CreateFixture(&floor, 0.0f);
    CPhysicsParticles& ps = world->Particles();
    ps.radius = 0.2f;
    PhysicsParticleGroupDef& d = ps.group_def;
    d.flags = flags;
    d.shape = 1;
    d.half.Set(9.9f, 7.9f); // grid points at 0.4 metres: 50 x 40 of them
    d.position.Set(0.2f, 41.0f);
    ps.EndGroup();
    for (int32_t i = 0; i < ps.Count(); ++i) made->push_back(ps.Get(i)->position);
    for (int32_t i = 0; i < 120; ++i) world->Step(60, false);
    return world;
}

void BM_Physics_SoftBodyStep(benchmark::State& state) {
    const uint32_t flags = uint32_t(state.range(0));
    std::vector<b2Vec2> made;
    auto world = SoftBodyWorld(flags, &made);
    CPhysicsParticles& ps = world->Particles();
    const int32_t count = ps.Count();
    if (count != 2000) {
        state.SkipWithError("the soft body was not made of 2,000 particles");
        return;
    }
    for (auto _ : state) world->Step(60, false);
    // A working solver keeps an elastic body within two diameters of its
    // shape (it sags under its weight and rocks as it settles) and a spring
    // body (a net, which folds) its springs within two fifths of their
    // lengths; without its connections either would spread metres over the
    // floor as liquid.
    const float error = ShapeError(made, ps), strain = ps.ConnectionStrain();
    state.counters["shape error (m)"] = error;
    state.counters["connection strain"] = strain;
    state.counters["connections"] = double(ps.PairCount() + ps.TriadCount());
    if (ps.Count() != count) state.SkipWithError("particles were lost");
    else if (ps.PairCount() + ps.TriadCount() == 0) state.SkipWithError("the soft body has no connections");
    else if ((flags & kParticleElastic) != 0 && !(error < 0.8f)) state.SkipWithError("the elastic body lost its shape");
    else if ((flags & kParticleElastic) == 0 && !(strain < 0.4f)) state.SkipWithError("the springs of the body gave way");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Physics_SoftBodyStep)->Arg(kParticleElastic)->Arg(kParticleSpring)->Unit(benchmark::kMillisecond);

} // namespace
