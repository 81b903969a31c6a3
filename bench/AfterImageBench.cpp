// What the heroine's after-images cost on the generated first stage, in one
// run: the whole frame (game step and draw, drawn for real) with her
// dashing on the held key and about 25 after-images alive (one every third
// step of the dash, one every fifteen of her picture's), against the same
// frame with her dashing and none made (her dash's and her picture's
// after-image counters held back). She is put back at the same place every
// frame so that the dash never meets a wall.
#include <benchmark/benchmark.h>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/PlayerStage.h"
#include "game/scripts/script_cells.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"

namespace {

using vsl::Real;

constexpr int32_t kAfterBenchRight = 39;

void RunAfterImageBench(benchmark::State& state, bool images) {
    GameHarness game;
    game.DrawPixels();
    if (!(gamestart::StartGame(game) && playerstage::EnterStage00(game, true))) {
        state.SkipWithError("the game did not load, or the first stage lacks her");
        return;
    }
    playerstage::ClearEnemies(game);
    CInstance* heroine = game.InstancesOf("player")[0];
    CInstance* vision = game.InstancesOf("player_vision")[0];
    game.SetGlobal("exaction", Real(5));
    game.SetGlobal("attribute", Real(0));
    game.SetGlobal("hp", Real(100));
    const int32_t t0 = game.FrameCount();
    game.HoldKey(kAfterBenchRight, t0 + 1, t0 + 1);
    game.HoldKey(kAfterBenchRight, t0 + 3, t0 + 1000000);
    const auto frame = [&] {
        game.Set(heroine, "x", Real(300));
        game.Set(vision, "visible", Real(1));
        if (!images) {
            game.Set(heroine, "dash_after", Real(-100));
            game.Set(vision, "zanzou_count", Real(-100));
        }
        game.Frame();
    };
    for (int32_t f = 0; f < 90; ++f)
        frame();
    const size_t alive = game.InstancesOf("after_effect_ob").size();
    for (auto _ : state)
        frame();
    if (!game.RuntimeErrors().empty())
        state.SkipWithError(game.RuntimeErrors().front().c_str());
    else if (game::scripts::Num(game.Get(heroine, "dash_mode")) != 1)
        state.SkipWithError("she is not dashing");
    else if (images ? alive < 20 : alive != 0)
        state.SkipWithError(images ? "fewer than 20 after-images alive" : "after-images were made");
    state.counters["after-images"] = static_cast<double>(alive);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AfterImage_StageFrameDashingWithAfterImages(benchmark::State& state) {
    RunAfterImageBench(state, true);
}
BENCHMARK(BM_AfterImage_StageFrameDashingWithAfterImages)->Unit(benchmark::kMillisecond);

void BM_AfterImage_StageFrameDashingWithout(benchmark::State& state) {
    RunAfterImageBench(state, false);
}
BENCHMARK(BM_AfterImage_StageFrameDashingWithout)->Unit(benchmark::kMillisecond);

} // namespace
