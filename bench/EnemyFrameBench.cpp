// One stage step of 200 enemies running the common enemy frame: the
// generated game with a stage-sized collision layer (160 x 23 cells of 32
// pixels: floor and blocks, as LevelCollisionBench builds it), the
// inert neighbours every enemy reads, and 100 hovering fliers and 100
// ground walkers spread along the stage, a quarter of them in the view and
// some of those shaking from a hit. Beside it 100 of the third stage's
// walkers (the warping shooter, the knife thrower, the tailed walker and
// the volley walker, 25 each) in the same way. Each iteration is one whole
// frame (steps and draws); the figure is enemies stepped per second. The
// same frame without enemies is measured beside them, as the peer to
// subtract.
#include <benchmark/benchmark.h>

#include <vector>

#include "StageBench.h"

namespace {

using vsl::Real;

constexpr int32_t kColumns = 160, kRows = 23;
constexpr double kFloorTop = (kRows - 2) * 32.0;

// The stage's collision layer, and the tile set the generated game lacks.
double EnemyBenchStage() {
    const ScriptValue tiles = stagebench::TileLayer("collision_map", kColumns, kRows);
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = kRows - 2; r < kRows; ++r)
            EnemyRoomCall("tilemap_set", {tiles, Real(1), Real(c), Real(r)});
        if (c % 8 == 7) EnemyRoomCall("tilemap_set", {tiles, Real(1), Real(c), Real(kRows - 3)});
    }
    for (int32_t i = 0; i < 13; ++i)
        vsl::SetGlobal(game::scripts::collision_array, Real(12 + i), i);
    return game::scripts::Num(tiles);
}

// An enemy kind of the room: its object and the height of its origin.
struct EnemyBenchKind {
    int32_t object;
    double y;
    bool terrain;
};
// The first stages' hovering flier and ground walker, taken in turn.
const std::vector<EnemyBenchKind> kFirstKinds = {{obj_NSenemy_0_000, kFloorTop - 150, false},
                                                 {obj_NSenemy_0_001, kFloorTop - 32, true}};
// The third stage's walkers, taken in turn.
const std::vector<EnemyBenchKind> kStageThreeKinds = {{obj_NSenemy_0_150, kFloorTop - 32, true},
                                                      {obj_NSenemy_0_151, kFloorTop - 32, true},
                                                      {obj_NSenemy_0_153, kFloorTop - 16, true},
                                                      {obj_NSenemy_0_154, kFloorTop - 32, true}};

// The room with `enemies` enemies of the kinds in turn; false (with the
// reason) when it cannot be made.
bool EnemyBenchRoom(GameHarness& game, int32_t enemies, const std::vector<EnemyBenchKind>& kinds,
                    std::vector<CInstance*>& made, const char** why) {
    game.DrawPixels(); // a whole frame, drawn as a player sees it
    EnemyRoomPrepare(game);
    if (!game.LoadGame(GameHarness::GameFile())) {
        *why = "the game file did not load";
        return false;
    }
    const double tiles = EnemyBenchStage();
    EnemyNeighbours n;
    if (!EnemyRoomPlace(game, n)) {
        *why = "view 0 has no camera of its own";
        return false;
    }
    // The view over the first quarter of the stage; the heroine in it.
    EnemyRoomView(game, n, 0, kFloorTop - 300);
    for (const char* name : {"_x", "x"})
        game.Set(n.player, name, Real(320));
    for (const char* name : {"_y", "y"})
        game.Set(n.player, name, Real(kFloorTop - 32));
    const int32_t each = static_cast<int32_t>(kinds.size());
    for (int32_t i = 0; i < enemies; ++i) {
        const EnemyBenchKind& kind = kinds[static_cast<size_t>(i % each)];
        // Spread over the first 2,560 pixels: a quarter of them in the view.
        const double x = 40 + (i / each) * 2560.0 / (enemies / each) + (i % each) * 12;
        const double y = kind.terrain ? kind.y : kind.y - (i % 7) * 10;
        const ScriptValue id =
            EnemyRoomCall("instance_create_depth", {Real(x), Real(y), Real(500), Real(kind.object)});
        CInstance* e = game.Find(game::scripts::IdOf(id));
        if (e == nullptr) {
            *why = "an enemy was not created";
            return false;
        }
        if (kind.terrain) game.Set(e, "collision_Tiles", Real(tiles));
        made.push_back(e);
    }
    game.Frames(2);
    return true;
}

// Keeps a few enemies in view shaking (and flashing), as after hits.
void EnemyBenchHits(GameHarness& game, const std::vector<CInstance*>& enemies, int64_t frame) {
    if (frame % 20 != 0) return;
    for (size_t i = 0; i < enemies.size() / 4; i += 5) {
        game.Set(enemies[i], "dmage_shockwave", Real(6));
        game.Set(enemies[i], "damage_flash", Real(1));
    }
}

void BM_EnemyFrame_StageStep200Enemies(benchmark::State& state) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    GameHarness game;
    std::vector<CInstance*> enemies;
    const char* why = "";
    if (!EnemyBenchRoom(game, count, kFirstKinds, enemies, &why)) {
        state.SkipWithError(why);
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        EnemyBenchHits(game, enemies, frames);
        game.Frame();
        ++frames;
    }
    const std::vector<CInstance*> left = game.InstancesOf("NSenemy_0_001");
    if (count > 0 && (left.size() != static_cast<size_t>(count / 2) || game.InstancesOf("NSenemy_0_000").empty())) {
        state.SkipWithError("the enemies did not all live through the run");
        return;
    }
    if (count > 0 && game::scripts::Num(game.Get(left[0], "count")) < 1) {
        state.SkipWithError("the walkers' behaviour never ran");
        return;
    }
    state.counters["enemies/s"] =
        benchmark::Counter(static_cast<double>(frames) * count, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// 200 enemies, and the same frame without them.
BENCHMARK(BM_EnemyFrame_StageStep200Enemies)->Arg(200)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_EnemyFrame_StageStep100StageThreeWalkers(benchmark::State& state) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    GameHarness game;
    std::vector<CInstance*> enemies;
    const char* why = "";
    if (!EnemyBenchRoom(game, count, kStageThreeKinds, enemies, &why)) {
        state.SkipWithError(why);
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        EnemyBenchHits(game, enemies, frames);
        game.Frame();
        ++frames;
    }
    size_t left = 0;
    for (const char* kind : {"NSenemy_0_150", "NSenemy_0_151", "NSenemy_0_153", "NSenemy_0_154"})
        left += game.InstancesOf(kind).size();
    if (left != static_cast<size_t>(count)) {
        state.SkipWithError("the walkers did not all live through the run");
        return;
    }
    if (count > 0 && game::scripts::Num(game.Get(enemies[0], "count")) < 1) {
        state.SkipWithError("the walkers' behaviour never ran");
        return;
    }
    state.counters["enemies/s"] =
        benchmark::Counter(static_cast<double>(frames) * count, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// 100 of the third stage's walkers; the peer without enemies is the
// 200-enemy case's run with none.
BENCHMARK(BM_EnemyFrame_StageStep100StageThreeWalkers)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
