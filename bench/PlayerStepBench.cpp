// The heroine's cost on the generated first stage, in one run: a whole
// frame (game step and draw) with her running and jumping on held keys,
// the same room's frame without her instances, and her Step alone (the
// stage's enemies taken out in each). The
// difference of the first two is what she adds to a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/player/PlayerStage.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"

extern "C" void vsl_Object_player_Step_0(CInstance*, CInstance*);

namespace {

using vsl::Real;

constexpr int32_t kStepBenchLeft = 37, kStepBenchRight = 39, kStepBenchJump = 'X';

double StepBenchNum(GameHarness& game, CInstance* who, const char* name) {
    return game::scripts::Num(game.Get(who, name));
}

// The first stage started from the boot, with what her neighbours would
// hold set by name; false (and the benchmark skipped) when it fails.
bool StepBenchStage(benchmark::State& state, GameHarness& game) {
    game.DrawPixels(); // whole frames, drawn as a player sees them
    if (!(gamestart::StartGame(game) && playerstage::EnterStage00(game, true))) {
        state.SkipWithError("the game did not load, or the first stage has no heroine");
        return false;
    }
    game.Set(game.InstancesOf("player")[0], "x", Real(400));
    // The stage's enemies go, in every run: a touch would lay her down for
    // good while her picture, which gets her up, does not run.
    playerstage::ClearEnemies(game);
    // The input manager starts its counters as held; a few free frames
    // make the first press of the pattern a press.
    game.Frames(3);
    return true;
}

// Her pattern from frame `start` on: 60 frames right, 60 left, a jump held
// for 12 frames every 30.
void StepBenchKeys(GameHarness& game, int32_t start) {
    const int32_t frame = game.FrameCount();
    const int32_t t = frame - start;
    if (t % 60 != 0) return;
    game.HoldKey((t / 60) % 2 == 0 ? kStepBenchRight : kStepBenchLeft, frame, frame + 59);
    game.HoldKey(kStepBenchJump, frame, frame + 11);
    game.HoldKey(kStepBenchJump, frame + 30, frame + 41);
}

void BM_PlayerStep_StageFrameWithHer(benchmark::State& state) {
    GameHarness game;
    if (!StepBenchStage(state, game)) return;
    CInstance* heroine = game.InstancesOf("player")[0];
    double travelled = 0, risen = 0;
    const int32_t start = game.FrameCount();
    for (auto _ : state) {
        StepBenchKeys(game, start);
        const double x = StepBenchNum(game, heroine, "x");
        game.Frame();
        travelled += std::fabs(StepBenchNum(game, heroine, "x") - x);
        risen += StepBenchNum(game, heroine, "ground_D") == 1 ? 1 : 0;
    }
    if (!game.RuntimeErrors().empty())
        state.SkipWithError(game.RuntimeErrors().front().c_str());
    else if (travelled == 0 || risen == 0)
        state.SkipWithError("she did not run and jump");
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerStep_StageFrameWithHer);

void BM_PlayerStep_StageFrameWithoutHer(benchmark::State& state) {
    GameHarness game;
    if (!StepBenchStage(state, game)) return;
    // Her objects stay in the room, for the enemies and the camera read her,
    // but run no code: the frame costs what the rest of the room costs.
    for (const char* hers : {"player", "player_under", "player_vision"})
        game.Inert(hers);
    CInstance* heroine = game.InstancesOf("player")[0];
    const double x = StepBenchNum(game, heroine, "x");
    const int32_t start = game.FrameCount();
    for (auto _ : state) {
        StepBenchKeys(game, start);
        game.Frame();
    }
    if (!game.RuntimeErrors().empty()) state.SkipWithError("a frame failed");
    if (StepBenchNum(game, heroine, "x") != x) state.SkipWithError("her code still ran");
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerStep_StageFrameWithoutHer);

// Her Step event alone, the input manager's buttons set as her pattern
// holds them.
void BM_PlayerStep_HerStepAlone(benchmark::State& state) {
    GameHarness game;
    if (!StepBenchStage(state, game)) return;
    CInstance* heroine = game.InstancesOf("player")[0];
    CInstance* input = game.InstancesOf("input_task")[0];
    CInstance* vision = game.InstancesOf("player_vision")[0];
    int64_t step = 0;
    double counts[3] = {};
    const char* const names[3] = {"button_right", "button_left", "button01"};
    const std::string countNames[3] = {"button_right_count", "button_left_count", "button01_count"};
    double travelled = 0;
    for (auto _ : state) {
        const bool right = (step / 60) % 2 == 0;
        const bool jump = step % 30 < 12;
        const bool held[3] = {right, !right, jump};
        for (int32_t b = 0; b < 3; ++b) {
            counts[b] = held[b] ? counts[b] + 1 : 0;
            game.Set(input, names[b], Real(held[b] ? 1 : 0));
            game.Set(input, countNames[b].c_str(), Real(counts[b]));
        }
        const double x = StepBenchNum(game, heroine, "x");
        vsl_Object_player_Step_0(heroine, heroine);
        // Her picture shows the pose she asked for from the next step on.
        game.Set(vision, "sprite_index", game.Get(vision, "sprite_anim"));
        travelled += std::fabs(StepBenchNum(game, heroine, "x") - x);
        ++step;
    }
    if (travelled == 0) state.SkipWithError("she did not move");
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerStep_HerStepAlone);

} // namespace
