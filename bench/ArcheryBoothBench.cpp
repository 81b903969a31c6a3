// One whole frame (game step and draw, through the game harness) of the
// archery booth late in a game: the booth's machinery, its targets, a
// block with arrows in it, live rank, label and score pop-ups with their
// surfaces, and a front screen holding 30 recorded hits, beside the empty
// debug room's frame (room 10) in the same run. The counter "frames/s" is
// the rate the frames run at.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/GameTestValues.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"

namespace {

using vsl::Real;

CInstance* MakeIn(GameHarness& game, const char* object, double x, double y, double depth) {
    return game.Find(game::scripts::IdOf(stagetest::B(
        "instance_create_depth",
        {Real(x), Real(y), Real(depth), stagetest::B("asset_get_index", {vsl::Text(object)})})));
}

// The heroine in the booth's cell, the booth's game running at play step
// 1950 (its targets, blocks and rotating targets of the schedule made on
// the way), 30 hits recorded and a hit's pop-ups alive. False when the
// booth did not come up.
bool BoothLateInPlay(benchmark::State& state, GameHarness& game) {
    game.SetGlobal("mapchange_pos", Real(0));
    stagetest::B("room_goto", {Real(stagetest::kStage2Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage2Room || game.InstancesOf("player").size() != 1) {
        state.SkipWithError("room 7 did not start with the heroine");
        return false;
    }
    stagetest::GiveNeighbours(game);
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, Real(1120));
    vsl::Set(heroine, game::scripts::bv_y, Real(3560));
    game.Frames(60);
    const std::vector<CInstance*> booth = game.InstancesOf("arc_test_ob");
    if (booth.size() != 1 || game.InstancesOf("arc_test_front_vision").size() != 1) {
        state.SkipWithError("the booth and its front screen did not come up in cell %");
        return false;
    }
    game.Set(booth[0], "ui_on", Real(0));
    game.Set(booth[0], "game_start", Real(1));
    game.Set(booth[0], "game_start_count", Real(120));
    game.Set(booth[0], "test_count", Real(1600));
    game.Frames(350);
    CInstance* front = game.InstancesOf("arc_test_front_vision")[0];
    ScriptValue hits = game::ArrayLiteral({});
    for (int32_t i = 0; i < 30; ++i)
        for (int32_t f = 0; f < 8; ++f) {
            const double v[8] = {static_cast<double>(i % 27 - 13), static_cast<double>(i % 3), static_cast<double>(i % 4),
                                 static_cast<double>(i % 2), static_cast<double>(10 * i - 45), 20.0 * i, 0, 100};
            const ScriptValue value = Real(v[f]);
            ScriptValue_SetIndexed(&hits, &value, 8 * i + f);
        }
    game.Set(front, "target_array", hits);
    game.Set(front, "target_max", Real(30));
    CInstance* rank = MakeIn(game, "arc_test_rank_ob", 900, 3400, 0);
    game.Set(rank, "ricochet", Real(1));
    game.Set(rank, "hit_count", Real(2));
    MakeIn(game, "arc_test_score_ob", 900, 3384, 0);
    game.Frames(12);
    if (game.InstancesOf("arc_test_target_ob").empty() || game.InstancesOf("arc_test_status_ob").size() < 2) {
        state.SkipWithError("the booth's targets and pop-ups are not there");
        return false;
    }
    return true;
}

void BM_ArcheryBoothFrame(benchmark::State& state) {
    const bool booth = state.range(0) != 0;
    GameHarness game;
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return;
    }
    const std::vector<CInstance*> boot = game.InstancesOf("on_game");
    if (!boot.empty()) vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]);
    int32_t room = 10;
    if (booth) {
        if (!BoothLateInPlay(state, game)) return;
        room = stagetest::kStage2Room;
    } else {
        game.SetGlobal("mapchange_pos", Real(0));
        stagetest::B("room_goto", {Real(room)});
        game.Frames(30);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || stagetest::CurrentRoom() != room) {
        state.SkipWithError("the room did not run its frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
// 0: the empty debug room; 1: the booth late in play.
BENCHMARK(BM_ArcheryBoothFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
