// The water's two heaviest pieces, in the enemies' test room (the generated
// game with its inert neighbours):
//   - the Step of a pool 640 pixels wide (xscale 10, 160 surface points)
//     with a wave running (a push every 30 steps), called as the runner
//     calls it; the same pool settled at rest is measured beside it;
//   - whole frames drawn through the software device while the game is
//     paused, with a waterfall of yscale 16 (512 pixels, 128 bands) in the
//     view: its Step stops at the pause, its Draw runs; the same frame
//     without the waterfall is measured beside it, as the peer to subtract.
#include <benchmark/benchmark.h>

#include <cmath>

#include "StageBench.h"

extern "C" void vsl_Object_water_ob_Step_0(CInstance*, CInstance*);

namespace {

using vsl::Real;

bool WaterBenchRoom(GameHarness& game, EnemyNeighbours& n, bool pixels, benchmark::State& state) {
    if (!stagebench::EnterEnemyArena(state, game, n, {.pixels = pixels})) return false;
    for (const char* name : {"in_water", "gravity_C", "velocity_A"})
        game.Set(n.player, name, Real(0));
    for (const char* name : {"volume_1018", "loop_audio_40"})
        game.Set(n.audio, name, Real(0));
    return true;
}

CInstance* WaterBenchMake(GameHarness& game, int32_t object, double x, double y) {
    const ScriptValue id =
        EnemyRoomCall("instance_create_depth", {Real(x), Real(y), Real(500), Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

double WaterBenchOf(GameHarness& game, CInstance* i, const char* name, int32_t index = -1) {
    return game::scripts::Num(game.Get(i, name, index));
}

// Arg 0: the pool at rest; 1: with a wave running.
void BM_Water_PoolStep(benchmark::State& state) {
    const bool wave = state.range(0) == 1;
    GameHarness game;
    EnemyNeighbours n;
    if (!WaterBenchRoom(game, n, false, state)) return;
    CInstance* pool = WaterBenchMake(game, obj_water_ob, 0, 200);
    if (pool == nullptr) {
        state.SkipWithError("the pool was not created");
        return;
    }
    game.Set(pool, "xscale", Real(10));
    game.Frame(); // its set-up
    if (WaterBenchOf(game, pool, "firston") != 1) {
        state.SkipWithError("the pool did not set itself up");
        return;
    }
    int64_t steps = 0;
    double moved = 0;
    for (auto _ : state) {
        if (wave && steps % 30 == 0)
            game.Set(pool, "suimen_power", Real(3), static_cast<int32_t>(steps / 30 % 150) + 5);
        vsl_Object_water_ob_Step_0(pool, pool);
        ++steps;
        if (wave && steps % 30 == 15) moved += std::fabs(WaterBenchOf(game, pool, "suimen_array", 80));
    }
    if (wave && steps >= 30 && moved == 0) {
        state.SkipWithError("the wave did not run");
        return;
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Water_PoolStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: the paused frame alone (the peer); 1: with the waterfall drawn.
void BM_Water_WaterfallFrame(benchmark::State& state) {
    const bool fall = state.range(0) == 1;
    GameHarness game;
    EnemyNeighbours n;
    if (!WaterBenchRoom(game, n, true, state)) return;
    game.Set(n.gauge, "gui_surface", Real(-1));
    game.Set(n.scroll, "pause_count", Real(0));
    CInstance* sheet = nullptr;
    if (fall) {
        sheet = WaterBenchMake(game, obj_wall_water_ob, 320, 0);
        if (sheet == nullptr) {
            state.SkipWithError("the waterfall was not created");
            return;
        }
        game.Set(sheet, "yscale", Real(16));
        game.Frames(40); // its rows built and wobbling
    }
    game.Set(n.input, "pause", Real(1));
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (fall &&
        (WaterBenchOf(game, sheet, "begin_on") != 1 ||
         game::scripts::Num(EnemyRoomCall("array_height_2d", {game.Get(sheet, "array_left")})) < 129)) {
        state.SkipWithError("the waterfall did not build its rows");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Water_WaterfallFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
