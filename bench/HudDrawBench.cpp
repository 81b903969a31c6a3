// The status display's Draw on the generated first stage, in one run: the
// whole Draw of `gauge` (the HUD painted into its 640 x 360 surface, then
// laid over the view with the banner), against drawing that finished
// surface alone. Their difference is the painting of the HUD.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/PlayerStage.h"
#include "game/scripts/script_cells.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"

extern "C" void vsl_Object_gauge_Draw_0(CInstance*, CInstance*);

namespace {

ScriptValue HudBenchCall(const char* name, std::initializer_list<ScriptValue> values) {
    std::vector<ScriptValue> args(values);
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                        pointers.data());
    return result;
}

// The first stage with its gauge drawn once, on the software device; null
// (and the benchmark skipped) when that fails.
CInstance* HudBenchStage(benchmark::State& state, GameHarness& game) {
    game.DrawPixels();
    if (!(gamestart::StartGame(game) && playerstage::EnterStage00(game, true))) {
        state.SkipWithError("the game did not load, or the first stage has no heroine");
        return nullptr;
    }
    game.Frames(3);
    if (game.InstancesOf("gauge").size() != 1 || !game.RuntimeErrors().empty()) {
        state.SkipWithError("the first stage has no running gauge");
        return nullptr;
    }
    CInstance* gauge = game.InstancesOf("gauge")[0];
    if (game::scripts::Num(HudBenchCall("surface_exists", {game.Get(gauge, "gui_surface")})) == 0) {
        state.SkipWithError("the gauge has no HUD surface");
        return nullptr;
    }
    return gauge;
}

void BM_HudDraw_GaugeDraw(benchmark::State& state) {
    GameHarness game;
    CInstance* gauge = HudBenchStage(state, game);
    if (gauge == nullptr) return;
    for (auto _ : state)
        vsl_Object_gauge_Draw_0(gauge, gauge);
    if (!game.RuntimeErrors().empty()) state.SkipWithError(game.RuntimeErrors().front().c_str());
    if (game::scripts::Num(game.Get(gauge, "x")) != game::scripts::Num(game.Get(gauge, "xx")) + 32)
        state.SkipWithError("the Draw did not publish the view's corner");
}
BENCHMARK(BM_HudDraw_GaugeDraw);

void BM_HudDraw_FinishedSurfaceAlone(benchmark::State& state) {
    GameHarness game;
    CInstance* gauge = HudBenchStage(state, game);
    if (gauge == nullptr) return;
    const ScriptValue surface = game.Get(gauge, "gui_surface");
    const ScriptValue x = game.Get(gauge, "xx"), y = game.Get(gauge, "yy");
    // The Draw lays its surface down right after resetting the target from
    // it, which sets the target's own projection; do the same, so both
    // figures draw the same pixels (the frame's end leaves another one).
    HudBenchCall("surface_set_target", {surface});
    HudBenchCall("surface_reset_target", {});
    for (auto _ : state)
        HudBenchCall("draw_surface", {surface, x, y});
    if (!game.RuntimeErrors().empty()) state.SkipWithError(game.RuntimeErrors().front().c_str());
}
BENCHMARK(BM_HudDraw_FinishedSurfaceAlone);

} // namespace
