// Cost of an instance's motion step (friction, gravity and the move) and of
// a box-against-box collision test between two instances whose boxes are
// current.
#include <benchmark/benchmark.h>

#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// A one-frame sprite whose collision box ends at pixel 15 on both axes. Geometry() returns a
// reference into this object, so the sprite must outlive its readers.
class BenchSprite : public ISprite {
public:
    BenchSprite() {
        geometry.bboxRight = 15;
        geometry.bboxBottom = 15;
        geometry.frameCount = 1;
    }
    const SpriteGeometry& Geometry() const override { return geometry; }
    SpriteGeometry geometry;
};

class BenchServices : public IInstanceServices {
public:
    // Index 0 is the one sprite on offer; other indices give null. The pointer stays owned by this
    // object.
    ISprite* GetSprite(int32_t index) override { return index == 0 ? &sprite : nullptr; }
    BenchSprite sprite;
};

BenchServices g_services;

struct Scene {
    Scene() {
        Instance_SetServices(&g_services);
        GC_Load(false, 0, 0);
    }
};

void BM_InstanceMotionStep(benchmark::State& state) {
    // Static, since the library may call this function repeatedly while choosing an iteration
    // count; the setup then runs once.
    static Scene scene;
    CInstance* in = new CInstance(100.0f, 100.0f, 100001, -100, false);
    in->SetSpriteIndex(0);
    in->friction = 0.01f;
    in->gravity = 0.2f;
    in->SetDirection(30.0f);
    for (auto _ : state) {
        // Speed goes back to 4 before each step; friction of 0.01 alone would use it up in 400
        // passes.
        in->SetSpeed(4.0f);
        in->ApplyFrictionGravity();
        in->SetPosition(in->x + in->hSpeed, in->y + in->vSpeed);
        // Keeps y bounded however many passes run.
        if (in->y > 10000.0f) in->SetPosition(in->x, 0.0f);
        benchmark::DoNotOptimize(in->x);
    }
    if (in->speed <= 0.0f) state.SkipWithError("the instance did not move");
    delete in;
}
BENCHMARK(BM_InstanceMotionStep);

void BM_CollisionBoxBox(benchmark::State& state) {
    static Scene scene;
    CInstance* a = new CInstance(0.0f, 0.0f, 100001, -100, false);
    // An offset of 8 against box edges at 15 makes the boxes overlap.
    CInstance* b = new CInstance(8.0f, 8.0f, 100002, -100, false);
    a->SetSpriteIndex(0);
    b->SetSpriteIndex(0);
    a->ComputeBoundingBox(false);
    b->ComputeBoundingBox(false);
    bool always = true;
    for (auto _ : state) {
        const bool hit = a->CollisionInstance(b, false);
        benchmark::DoNotOptimize(hit);
        // A single miss leaves this false to the end.
        always &= hit;
    }
    if (!always) state.SkipWithError("overlapping boxes did not collide");
    delete a;
    delete b;
}
BENCHMARK(BM_CollisionBoxBox);

} // namespace
