// A boss's great explosion on the generated first stage, in one run: a
// whole frame (game step and draw) while a big explosion plays (21 large
// blasts, their sparks, the white flash and the defeat ring, set off anew
// every 41 frames, the ring's life), against the same room's frame without
// one. The difference is what the explosion adds to a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/effects/ExplosionStage.h"

namespace {

using vsl::Real;

constexpr int32_t kBlastCycle = 41;

bool BlastBenchStage(benchmark::State& state, GameHarness& game) {
    game.DrawPixels(); // whole frames, drawn as a player sees them
    if (!explosionstage::Enter(game)) {
        state.SkipWithError("the game did not load, or the first stage has no heroine");
        return false;
    }
    game.Frames(3);
    return true;
}

// The defeat sequence's explosion: a big bomb_maker, the flash, the ring.
void BlastBenchSetOff(GameHarness& game) {
    for (CInstance* flash : game.InstancesOf("hyper_bomb"))
        EnemyRoomCall("instance_destroy", {Real(flash->id)});
    explosionstage::SetOff(game, 400, 560);
}

void BM_Explosion_StageFrameWithABigExplosion(benchmark::State& state) {
    GameHarness game;
    if (!BlastBenchStage(state, game)) return;
    int64_t frame = 0;
    size_t blasts = 0, sparks = 0, rings = 0;
    for (auto _ : state) {
        if (frame % kBlastCycle == 0) BlastBenchSetOff(game);
        game.Frame();
        if (frame % kBlastCycle == 16) {
            // Mid-course: the blasts, sparks and ring are all there.
            blasts += game.InstancesOf("big_bomb").size();
            sparks += game.InstancesOf("particle").size();
            rings += game.InstancesOf("boss_destroy_ring").size();
        }
        ++frame;
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError(game.RuntimeErrors().front().c_str());
    } else if (frame > kBlastCycle && (blasts == 0 || sparks == 0 || rings == 0)) {
        state.SkipWithError("the explosion made no blasts, sparks or ring");
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Explosion_StageFrameWithABigExplosion);

void BM_Explosion_StageFrameWithout(benchmark::State& state) {
    GameHarness game;
    if (!BlastBenchStage(state, game)) return;
    for (auto _ : state)
        game.Frame();
    if (!game.RuntimeErrors().empty()) state.SkipWithError(game.RuntimeErrors().front().c_str());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Explosion_StageFrameWithout);

} // namespace
