// One frame (steps and draws, drawn as a player sees it) of 19 shadow
// fliers awake in and about the view, as many as the second stage's cell
// "J" holds, each with its dark circle, under their one darkness with the
// heroine's picture over it, on the generated game with the inert
// neighbours every enemy reads. Run it beside BM_StageRoomFrame/10 (the
// empty room's frame): kk_bench --benchmark_filter='ShadowFliers|StageRoomFrame/10'.
#include <benchmark/benchmark.h>

#include "StageBench.h"

namespace {

using vsl::Real;

void BM_ShadowFliersFrame(benchmark::State& state) {
    GameHarness game;
    EnemyNeighbours n;
    if (!stagebench::EnterEnemyArena(state, game, n, {.pixels = true, .heroine = {{320, 300}}})) return;
    game.Set(n.player, "player_poison", Real(0));
    game.Set(n.vision, "player_surface", Real(-1));
    for (int32_t i = 0; i < 19; ++i) {
        const double x = 40 + (i % 10) * 64, y = 60 + (i / 10) * 140;
        stagebench::Make(game, x, y, 500, obj_NSenemy_0_090);
    }
    game.Frames(2);
    if (game.InstancesOf("shade_enemy_black_circle").size() != 19 ||
        game.InstancesOf("shade_enemy_black_solid").size() != 1) {
        state.SkipWithError("the fliers did not make their circles and one darkness");
        return;
    }
    stagebench::MeasureFrames(state, game, "the fliers did not run their frames cleanly");
}
BENCHMARK(BM_ShadowFliersFrame)->Unit(benchmark::kMillisecond);

} // namespace
