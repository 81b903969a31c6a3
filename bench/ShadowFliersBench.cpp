// One frame (steps and draws, drawn as a player sees it) of 19 shadow
// fliers awake in and about the view, as many as the second stage's cell
// "J" holds, each with its dark circle, under their one darkness with the
// heroine's picture over it, on the generated game with the inert
// neighbours every enemy reads. Run it beside BM_StageRoomFrame/10 (the
// empty room's frame): kk_bench --benchmark_filter='ShadowFliers|StageRoomFrame/10'.
#include <benchmark/benchmark.h>

#include "game/enemies/EnemyRoom.h"

namespace {

using vsl::Real;

void BM_ShadowFliersFrame(benchmark::State& state) {
    GameHarness game;
    game.DrawPixels();
    EnemyRoomPrepare(game);
    if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the game file did not load");
        return;
    }
    EnemyNeighbours n;
    if (!EnemyRoomPlace(game, n)) {
        state.SkipWithError("view 0 has no camera of its own");
        return;
    }
    for (const char* name : {"_x", "x"})
        game.Set(n.player, name, Real(320));
    for (const char* name : {"_y", "y"})
        game.Set(n.player, name, Real(300));
    game.Set(n.player, "player_poison", Real(0));
    game.Set(n.vision, "player_surface", Real(-1));
    for (int32_t i = 0; i < 19; ++i) {
        const double x = 40 + (i % 10) * 64, y = 60 + (i / 10) * 140;
        EnemyRoomCall("instance_create_depth", {Real(x), Real(y), Real(500), Real(obj_NSenemy_0_090)});
    }
    game.Frames(2);
    if (game.InstancesOf("shade_enemy_black_circle").size() != 19 ||
        game.InstancesOf("shade_enemy_black_solid").size() != 1) {
        state.SkipWithError("the fliers did not make their circles and one darkness");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError("the fliers did not run their frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
BENCHMARK(BM_ShadowFliersFrame)->Unit(benchmark::kMillisecond);

} // namespace
