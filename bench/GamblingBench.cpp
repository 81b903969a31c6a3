// The whole frame (game step and draw, through the game harness) of the
// dice table's betting board: stage 1's room with the table open on its
// board beside its host, its 50 bet buttons made and a stake on every
// category, so the board draws all its chips; beside the same room without
// the table and the empty debug room's frame, the floor every frame pays.
// The counter "frames/s" is the rate the frames run at.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/GameTestValues.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

namespace {

constexpr int32_t kEmptyRoom = 10;

// The table opened at the host and brought to its board, the heroine
// already at the counter; null (the benchmark stopped) when it did not
// reach its board with its buttons.
CInstance* BoardWithStakes(benchmark::State& state, GameHarness& game) {
    const std::vector<CInstance*> hosts = game.InstancesOf("ex_mentor02");
    if (hosts.size() != 1) {
        state.SkipWithError("stage 1 has no gambling host");
        return nullptr;
    }
    game.SetGlobal("gold", vsl::Real(100000));
    const ScriptValue id = stagetest::B(
        "instance_create_depth", {game.Get(hosts[0], "x"), game.Get(hosts[0], "y"), vsl::Real(0), vsl::Real(obj_gambling)});
    CInstance* table = game.Find(game::scripts::IdOf(id));
    if (table == nullptr) {
        state.SkipWithError("the table was not made");
        return nullptr;
    }
    const int32_t tableId = table->id;
    game.Set(table, "gambling_cate", vsl::Real(2));
    game.Set(table, "game_start_anim", vsl::Real(1));
    for (int32_t guard = 0; guard < 120; ++guard) {
        game.Frame();
        if (game.Find(tableId) == nullptr) break;
        if (gametest::Real(game.Get(table, "move_on")) == 1 && gametest::Real(game.Get(table, "gambling_temp")) == 2)
            break;
    }
    if (game.Find(tableId) == nullptr || game.InstancesOf("gambling_button_ob").size() != 50) {
        state.SkipWithError("the table did not open its board with its 50 buttons");
        return nullptr;
    }
    for (int32_t i = 0; i < 50; ++i)
        game.Set(table, "bet_array", vsl::Real(10 + 10 * i), i);
    game.Set(table, "gold_temp", vsl::Real(100000 - 12750));
    return table;
}

// 0: the empty room; 1: stage 1 without the table; 2: stage 1 with the
// board and its stakes.
void BM_GamblingBoardFrame(benchmark::State& state) {
    const int64_t which = state.range(0);
    const int32_t room = which == 0 ? kEmptyRoom : stagetest::kStage1Room;
    GameHarness game;
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return;
    }
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(room)});
    game.Frame();
    if (stagetest::CurrentRoom() != room) {
        state.SkipWithError(("room " + std::to_string(room) + " did not start").c_str());
        return;
    }
    stagetest::GiveNeighbours(game);
    game.Frames(30);
    CInstance* table = nullptr;
    if (which == 2 && (table = BoardWithStakes(state, game)) == nullptr) return;
    const int32_t tableId = table != nullptr ? table->id : -1;
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || stagetest::CurrentRoom() != room ||
        (which == 2 && (game.Find(tableId) == nullptr || game.InstancesOf("gambling_button_ob").size() != 50))) {
        state.SkipWithError("the frames did not run cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
BENCHMARK(BM_GamblingBoardFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
