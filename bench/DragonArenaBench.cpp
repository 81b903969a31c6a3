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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/GameTestValues.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

namespace {

using vsl::Real;

void BM_DragonArenaFrame(benchmark::State& state) {
    GameHarness game;
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return;
    }
    // A later visit with the dragon's arrival behind her: the controller
    // makes no dragon of its own.
    for (int32_t k = 0; k < 400; ++k)
        game.SetGlobal("save_temp", vsl::Text("#"), k);
    for (const int32_t seen : {222, 226})
        game.SetGlobal("save_temp", vsl::Text("1"), seen);
    game.SetGlobal("notsave", Real(4));
    game.SetGlobal("mapchange_pos", Real(0));
    stagetest::B("room_goto", {Real(stagetest::kStage1Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage1Room || game.InstancesOf("player").size() != 1) {
        state.SkipWithError("room 6 did not start with the heroine");
        return;
    }
    stagetest::GiveNeighbours(game);
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, Real(1280));
    vsl::Set(heroine, game::scripts::bv_y, Real(4600));
    game.Frames(30);
    const auto make = [&](double x, double y, double depth, int32_t object) {
        return game.Find(game::scripts::IdOf(
            stagetest::B("instance_create_depth", {Real(x), Real(y), Real(depth), Real(object)})));
    };
    CInstance* dragon = make(1280, 4736, 700, obj_NSenemy_0_070);
    if (dragon == nullptr || game.InstancesOf("red_dragon_body_ob").size() != 1) {
        state.SkipWithError("the dragon did not come with its body");
        return;
    }
    for (const auto& [name, value] : {std::pair<const char*, double>{"appearance", 1}, {"jump_mode", 0},
                                      {"gravity_C", 0}, {"head_size", 1}, {"body_type", 0}, {"free_move", 0},
                                      {"temp_y", 4497}, {"y", 4497}, {"attack_number", 2}, {"attack_00a", 100}})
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
        CInstance* b = make(x, y + 57, 400, obj_NSenemy_0_075);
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
    int64_t frames = 0;
    for (auto _ : state) {
        hold();
        bubble();
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || stagetest::CurrentRoom() != stagetest::kStage1Room ||
        game.InstancesOf("NSenemy_0_070").size() != 1) {
        state.SkipWithError("the arena did not run its frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
    state.counters["drops"] = static_cast<double>(game.InstancesOf("NSenemy_0_071").size());
    state.counters["bubbles"] = static_cast<double>(game.InstancesOf("NSenemy_0_075").size());
}
BENCHMARK(BM_DragonArenaFrame)->Unit(benchmark::kMillisecond);

} // namespace
