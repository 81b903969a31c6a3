// One frame (steps and draws, drawn as a player sees it) of the twins'
// arena at its busiest: both twins released with their 52 magic-circle
// pieces, two rings of 32 orbiting shots, a big tornado and a row of 11
// ground flames, on the generated game with the arena's floor as a
// collision layer and the inert neighbours every enemy reads. The shots and
// flames are made anew (outside the timing) whenever the flames have burnt
// out. Run it beside BM_StageRoomFrame/10 (the empty room's frame, the
// floor every frame pays): kk_bench --benchmark_filter='TwinArena|StageRoomFrame/10'.
#include <benchmark/benchmark.h>

#include <vector>

#include "StageBench.h"

namespace {

using stagebench::Make;
using vsl::Real;

constexpr double kFloor = 3552, kViewX = 6080, kViewY = kFloor - 260;

double TwinBenchFloor() {
    const ScriptValue tiles = stagebench::TileLayer("collision_map", 220, 113);
    for (int32_t c = 182; c < 218; ++c)
        for (int32_t r = 111; r < 113; ++r)
            EnemyRoomCall("tilemap_set", {tiles, Real(1), Real(c), Real(r)});
    return game::scripts::Num(tiles);
}

// The rings, the big tornado and the row of flames, made as their twins
// make them; the ones left over removed first.
void TwinBenchHazards(GameHarness& game, double tiles) {
    for (const int32_t object : {obj_NSenemy_0_051, obj_NSenemy_0_052, obj_NSenemy_0_061})
        EnemyRoomCall("instance_destroy", {Real(object)});
    for (const double cx : {6250.0, 6550.0})
        for (int32_t i = 0; i < 32; ++i) {
            CInstance* s = Make(game, cx, kFloor - 150, 390, obj_NSenemy_0_052);
            game.Set(s, "attribute", Real(cx > 6400 ? 1 : 0));
            game.Set(s, "set_dir", Real(11.25 * i));
            game.Set(s, "collision_Tiles", Real(tiles));
        }
    CInstance* big = Make(game, 6400, kFloor, 390, obj_NSenemy_0_051);
    game.Set(big, "big_mode", Real(1));
    game.Set(big, "collision_Tiles", Real(tiles));
    for (int32_t i = 0; i < 11; ++i)
        Make(game, kViewX + 640 - 64 * i, kFloor, 101, obj_NSenemy_0_061);
}

void BM_TwinArenaFrame(benchmark::State& state) {
    GameHarness game;
    EnemyNeighbours n;
    double tiles = 0;
    if (!stagebench::EnterEnemyArena(
            state, game, n,
            {.pixels = true,
             .inert = {"bomb_maker", "boss_destroy_ring", "mp_get_ob", "NSdestroy_0_050", "NSdestroy_0_060"},
             .loaded = [&] { tiles = TwinBenchFloor(); },
             .view = {{kViewX, kViewY}},
             .heroine = {{6400, kFloor - 1}}}))
        return;
    game.Set(n.player, "wind_move", Real(0));
    game.Set(n.gauge, "boss_mode", Real(0));
    CInstance* wind = Make(game, 6248, 3416, 400, obj_NSenemy_0_050);
    CInstance* fire = Make(game, 6552, 3416, 400, obj_NSenemy_0_060);
    if (wind == nullptr || fire == nullptr) {
        state.SkipWithError("the twins were not made");
        return;
    }
    // Released: the circles run down and the bodies show.
    for (CInstance* boss : {wind, fire})
        game.Set(boss, "line_mode", Real(0));
    for (const char* set : {"boss_kaze_par_ob", "boss_fire_par_ob"})
        for (CInstance* piece : game.InstancesOf(set))
            game.Set(piece, "line_mode", Real(0));
    game.Frames(112);
    if (game.InstancesOf("boss_kaze_par_ob").size() + game.InstancesOf("boss_fire_par_ob").size() != 52 ||
        game::scripts::Num(game.Get(wind, "body_alpha")) < 0.99) {
        state.SkipWithError("the twins did not show with their 52 pieces");
        return;
    }
    TwinBenchHazards(game, tiles);
    // The hazards made anew, outside the timing, once the flames burnt out.
    const auto renew = [&] {
        if (!game.InstancesOf("NSenemy_0_061").empty()) return;
        state.PauseTiming();
        TwinBenchHazards(game, tiles);
        state.ResumeTiming();
    };
    stagebench::MeasureFrames(state, game, "the arena did not run its frames cleanly", renew);
}
BENCHMARK(BM_TwinArenaFrame)->Unit(benchmark::kMillisecond);

} // namespace
