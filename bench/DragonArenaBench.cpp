// The whole frame (game step and draw, through the game harness) of the
// dragon's arena in the generated stage-1 room: the dragon standing in its
// arena with its body, its fire drops streaming from the swaying head
// (pattern 2, held inside its firing window) and its bubbles streaming as
// pattern 6 breathes them (one from the head every 6 frames, set as the
// dragon sets them). Compare with BM_StageRoomFrame/10 (StageRoomBench.cpp),
// the empty debug room, in the same run:
//   kk_bench --benchmark_filter='BM_DragonArenaFrame|BM_StageRoomFrame/10'
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/GameTestValues.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"
#include "StageBench.h"

namespace {

using stagebench::Make;
using vsl::Real;

void BM_DragonArenaFrame(benchmark::State& state) {
    GameHarness game;
    // A later visit with the dragon's arrival behind her: the controller
    // makes no dragon of its own.
    const auto visit = [](GameHarness& g) {
        stagebench::LaterVisit(g, {222, 226});
        g.SetGlobal("notsave", Real(4));
    };
    if (!stagebench::EnterStage(
            state, game,
            {.room = stagetest::kStage1Room, .with = {"player"}, .visit = visit, .heroine = {{1280, 4600}}}))
        return;
    CInstance* heroine = game.InstancesOf("player")[0];
    CInstance* dragon = Make(game, 1280, 4736, 700, obj_NSenemy_0_070);
    if (dragon == nullptr || game.InstancesOf("red_dragon_body_ob").size() != 1) {
        state.SkipWithError("the dragon did not come with its body");
        return;
    }
    for (const auto& [name, value] : {std::pair<const char*, double>{"appearance", 1},
                                      {"jump_mode", 0},
                                      {"gravity_C", 0},
                                      {"head_size", 1},
                                      {"body_type", 0},
                                      {"free_move", 0},
                                      {"temp_y", 4497},
                                      {"y", 4497},
                                      {"attack_number", 2},
                                      {"attack_00a", 100}})
        game.Set(dragon, name, Real(value));
    // Held in pattern 2's firing window, the heroine's blows kept off.
    const auto hold = [&]() {
        if (stagetest::Num(game.Get(dragon, "attack_00a")) > 380) game.Set(dragon, "attack_00a", Real(100));
        game.SetGlobal("hp", Real(1000));
        game.Set(heroine, "invincible", Real(1));
    };
    int64_t frame = 0;
    const auto bubble = [&]() {
        if (frame++ % 6 != 0) return;
        const double x = stagetest::Num(game.Get(dragon, "x")), y = stagetest::Num(game.Get(dragon, "y"));
        CInstance* b = Make(game, x, y + 57, 400, obj_NSenemy_0_075);
        if (b == nullptr) return;
        game.Set(b, "velocity_X", Real(2 * std::sin(static_cast<double>(frame) * 0.05)));
        game.Set(b, "end_bottom", Real(4640));
    };
    // Until both streams are full.
    for (int32_t f = 0; f < 200; ++f) {
        hold();
        bubble();
        game.Frame();
    }
    if (game.InstancesOf("NSenemy_0_071").size() < 5 || game.InstancesOf("NSenemy_0_075").size() < 15) {
        state.SkipWithError("the streams of drops and bubbles did not fill");
        return;
    }
    const bool measured = stagebench::MeasureFrames(
        state, game, "the arena did not run its frames cleanly",
        [&] {
            hold();
            bubble();
        },
        [&] {
            return stagetest::CurrentRoom() == stagetest::kStage1Room &&
                   game.InstancesOf("NSenemy_0_070").size() == 1;
        });
    if (!measured) return;
    state.counters["drops"] = static_cast<double>(game.InstancesOf("NSenemy_0_071").size());
    state.counters["bubbles"] = static_cast<double>(game.InstancesOf("NSenemy_0_075").size());
}
BENCHMARK(BM_DragonArenaFrame)->Unit(benchmark::kMillisecond);

} // namespace
