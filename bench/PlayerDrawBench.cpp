// What her picture costs on the generated first stage, in one run: the whole
// frame (game step and draw, drawn for real) with her picture drawn in a
// mantled pose, poisoned (the status shader and the two tinted copies) and
// with an outline ring running, against the same frame with her picture
// invisible (its Step still runs, its Draw does not). The difference of the
// two is what drawing her adds to a frame.
#include <benchmark/benchmark.h>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/PlayerStage.h"
#include "game/scripts/script_cells.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"

namespace {

using vsl::Real;

double DrawBenchNum(GameHarness& game, CInstance* who, const char* name) {
    return game::scripts::Num(game.Get(who, name));
}

bool DrawBenchStage(benchmark::State& state, GameHarness& game) {
    game.DrawPixels();
    if (!(gamestart::StartGame(game) && playerstage::EnterStage00(game, true)) || game.InstancesOf("player_vision").size() != 1 ||
        game.InstancesOf("gauge").empty()) {
        state.SkipWithError("the game did not load, or the first stage lacks her or her picture");
        return false;
    }
    playerstage::ClearEnemies(game);
    game.Frames(3);
    return true;
}

// Her look for the next frame: standing (a pose with a mantle), poisoned,
// the element's colour at full strength, an outline ring held.
void DrawBenchLook(GameHarness& game, CInstance* heroine, CInstance* vision, CInstance* display) {
    game.Set(heroine, "player_poison", Real(1));
    game.Set(heroine, "poison_count", Real(1));
    game.Set(vision, "sprite_anim", Real(10));
    game.Set(vision, "outline", Real(10));
    game.Set(vision, "outline_true", Real(0));
    game.Set(display, "gauge_color_change", Real(1));
}

void RunDrawBench(benchmark::State& state, bool drawn) {
    GameHarness game;
    if (!DrawBenchStage(state, game)) return;
    CInstance* heroine = game.InstancesOf("player")[0];
    CInstance* vision = game.InstancesOf("player_vision")[0];
    CInstance* display = game.InstancesOf("gauge")[0];
    game.Set(vision, "visible", Real(drawn ? 1 : 0));
    game.Set(vision, "arc_point_x", Real(-1));
    for (auto _ : state) {
        DrawBenchLook(game, heroine, vision, display);
        game.Frame();
    }
    const bool pointMoved = DrawBenchNum(game, vision, "arc_point_x") != -1;
    if (!game.RuntimeErrors().empty())
        state.SkipWithError(game.RuntimeErrors().front().c_str());
    else if (DrawBenchNum(game, vision, "sprite_index") != 10)
        state.SkipWithError("she is not in the mantled pose");
    else if (pointMoved != drawn)
        state.SkipWithError(drawn ? "her picture was not drawn" : "her picture was drawn while invisible");
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_PlayerDraw_StageFrameHerPictureDrawn(benchmark::State& state) {
    RunDrawBench(state, true);
}
BENCHMARK(BM_PlayerDraw_StageFrameHerPictureDrawn)->Unit(benchmark::kMillisecond);

void BM_PlayerDraw_StageFrameHerPictureInvisible(benchmark::State& state) {
    RunDrawBench(state, false);
}
BENCHMARK(BM_PlayerDraw_StageFrameHerPictureInvisible)->Unit(benchmark::kMillisecond);

} // namespace
