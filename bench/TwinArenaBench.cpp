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

#include "Files/Room/Layer_Main.h"
#include "game/enemies/EnemyRoom.h"

namespace {

using vsl::Real;

constexpr double kFloor = 3552, kViewX = 6080, kViewY = kFloor - 260;

double TwinBenchFloor() {
    if (Layer_ResourceHooks().tileset == nullptr)
        Layer_ResourceHooks().tileset = [](int32_t, TilesetInfo* out) {
            out->tileWidth = out->tileHeight = 32;
            out->tileCount = 1024;
            return true;
        };
    const ScriptValue layer = EnemyRoomCall("layer_create", {Real(100), vsl::Text("collision_map")});
    const ScriptValue tiles =
        EnemyRoomCall("layer_tilemap_create", {layer, Real(0), Real(0), Real(0), Real(220), Real(113)});
    for (int32_t c = 182; c < 218; ++c)
        for (int32_t r = 111; r < 113; ++r)
            EnemyRoomCall("tilemap_set", {tiles, Real(1), Real(c), Real(r)});
    return game::scripts::Num(tiles);
}

CInstance* Make(GameHarness& game, int32_t object, double x, double y, double depth) {
    const ScriptValue id =
        EnemyRoomCall("instance_create_depth", {Real(x), Real(y), Real(depth), Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

// The rings, the big tornado and the row of flames, made as their twins
// make them; the ones left over removed first.
void TwinBenchHazards(GameHarness& game, double tiles) {
    for (const int32_t object : {obj_NSenemy_0_051, obj_NSenemy_0_052, obj_NSenemy_0_061})
        EnemyRoomCall("instance_destroy", {Real(object)});
    for (const double cx : {6250.0, 6550.0})
        for (int32_t i = 0; i < 32; ++i) {
            CInstance* s = Make(game, obj_NSenemy_0_052, cx, kFloor - 150, 390);
            game.Set(s, "attribute", Real(cx > 6400 ? 1 : 0));
            game.Set(s, "set_dir", Real(11.25 * i));
            game.Set(s, "collision_Tiles", Real(tiles));
        }
    CInstance* big = Make(game, obj_NSenemy_0_051, 6400, kFloor, 390);
    game.Set(big, "big_mode", Real(1));
    game.Set(big, "collision_Tiles", Real(tiles));
    for (int32_t i = 0; i < 11; ++i)
        Make(game, obj_NSenemy_0_061, kViewX + 640 - 64 * i, kFloor, 101);
}

void BM_TwinArenaFrame(benchmark::State& state) {
    GameHarness game;
    game.DrawPixels();
    EnemyRoomPrepare(game);
    for (const char* held :
         {"bomb_maker", "boss_destroy_ring", "mp_get_ob", "NSdestroy_0_050", "NSdestroy_0_060"})
        game.Inert(held);
    if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the game file did not load");
        return;
    }
    const double tiles = TwinBenchFloor();
    EnemyNeighbours n;
    if (!EnemyRoomPlace(game, n)) {
        state.SkipWithError("view 0 has no camera of its own");
        return;
    }
    EnemyRoomView(game, n, kViewX, kViewY);
    for (const char* name : {"_x", "x"})
        game.Set(n.player, name, Real(6400));
    for (const char* name : {"_y", "y"})
        game.Set(n.player, name, Real(kFloor - 1));
    game.Set(n.player, "wind_move", Real(0));
    game.Set(n.gauge, "boss_mode", Real(0));
    CInstance* wind = Make(game, obj_NSenemy_0_050, 6248, 3416, 400);
    CInstance* fire = Make(game, obj_NSenemy_0_060, 6552, 3416, 400);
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
    int64_t frames = 0;
    for (auto _ : state) {
        if (game.InstancesOf("NSenemy_0_061").empty()) {
            state.PauseTiming();
            TwinBenchHazards(game, tiles);
            state.ResumeTiming();
        }
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError("the arena did not run its frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
BENCHMARK(BM_TwinArenaFrame)->Unit(benchmark::kMillisecond);

} // namespace
