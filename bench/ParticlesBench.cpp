// A particle system of 10,000 live particles in its steady state (a
// stream of 100 a step, each living 100 steps, with speed, gravity,
// wiggles and a two-colour fade): one update, and one drawing of all of
// them as small built-in disc quads through the vertex batch into a
// 640 x 360 target on the software device.
#include <benchmark/benchmark.h>

#include "engine/Base/Common.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Particle/Particle_Shapes.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "platform/Graphics/GfxDisplay.h"

namespace {

constexpr int kParticleBenchW = 640, kParticleBenchH = 360;

// The system, run until its count is steady; answers its index.
int32_t ParticleBenchSystem() {
    Particles_Reset();
    Random_SetSeed(0);
    const int32_t t = ParticleType_Create();
    ParticleType_SetShape(t, 1);
    ParticleType_SetSize(t, 0.08f, 0.12f, 0.0f, 0.02f);
    ParticleType_SetSpeed(t, 0.5f, 2.0f, -0.01f, 0.3f);
    ParticleType_SetDirection(t, 0.0f, 360.0f, 0.5f, 5.0f);
    ParticleType_SetGravity(t, 0.02f, 270.0f);
    ParticleType_SetColour2(t, 0x00FFFF, 0x0000FF);
    ParticleType_SetAlpha2(t, 1.0f, 0.0f);
    ParticleType_SetLife(t, 100, 100);
    const int32_t s = ParticleSystem_Create(-1, true);
    const int32_t e = ParticleEmitter_Create(s);
    ParticleEmitter_SetRegion(s, e, 100, 540, 60, 300, PS_SHAPE_ELLIPSE, PS_DISTR_GAUSSIAN);
    ParticleEmitter_SetStream(s, e, t, 100);
    for (int i = 0; i < 101; ++i)
        ParticleSystem_Update(s);
    return s;
}

void BM_ParticleSystemUpdate10k(benchmark::State& state) {
    const int32_t s = ParticleBenchSystem();
    for (auto _ : state) {
        ParticleSystem_Update(s);
        benchmark::DoNotOptimize(ParticleSystem_Get(s)->particles.data());
    }
    state.counters["particles"] = ParticleSystem_CountParticles(s);
    if (ParticleSystem_CountParticles(s) < 9000) state.SkipWithError("the system is not in its steady state");
    Particles_Reset();
}
BENCHMARK(BM_ParticleSystemUpdate10k)->Unit(benchmark::kMicrosecond);

void BM_ParticleSystemDraw10k(benchmark::State& state) {
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    GfxDisplay_SetNullDisplay(GfxNullDisplay());
    if (!GR_D3D_Init(nullptr, kParticleBenchW, kParticleBenchH, 0)) {
        state.SkipWithError("no device");
        return;
    }
    ParticleShapes_CreateBuiltinTextures();
    const int32_t s = ParticleBenchSystem();
    Draw_ResetState();
    for (auto _ : state) {
        GR_StartFrame();
        GR_SetProjectionOrtho(0, 0, kParticleBenchW, kParticleBenchH, 0);
        GR_D3D_Clear(0xFF000000u, 1.0f, 1);
        ParticleSystem_Draw(s);
        GR_D3D_EndScene();
        benchmark::DoNotOptimize(Texture_BackBuffer()->Level(0).texels.data());
    }
    state.counters["particles"] = ParticleSystem_CountParticles(s);
    if (ParticleSystem_CountParticles(s) < 9000) state.SkipWithError("the system is not in its steady state");
    Particles_Reset();
    ParticleShapes_FreeBuiltinTextures();
    GR_Shutdown();
    Graphics_SetOutput(nullptr, nullptr);
}
BENCHMARK(BM_ParticleSystemDraw10k)->Unit(benchmark::kMillisecond);

} // namespace
