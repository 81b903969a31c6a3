// Whole frames under the two heaviest screen effects, in the enemies' test
// room (the generated game with its inert neighbours), drawn as a player
// sees it: the vacuum held at count 20 by a pause (its 144 pieces pulled
// and drawn, the tunnel and the disc), and the noise's live filter (mode 2:
// the view through shader 1, the pattern and the tint, shown in the GUI
// pass). The same frame without an effect is measured beside them, as the
// peer to subtract. Each iteration is one frame; the figure is frames/s.
#include <benchmark/benchmark.h>

#include "StageBench.h"

namespace {

using vsl::Real;

enum ScreenBenchEffect { kNone = 0, kVacuum = 1, kNoiseFilter = 2 };

CInstance* ScreenBenchMake(GameHarness& game, int32_t object) {
    const ScriptValue id =
        EnemyRoomCall("instance_create_depth", {Real(0), Real(0), Real(550), Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

double ScreenBenchOf(GameHarness& game, CInstance* i, const char* name) {
    return game::scripts::Num(game.Get(i, name));
}

void BM_ScreenEffect_Frame(benchmark::State& state) {
    const auto effect = static_cast<ScreenBenchEffect>(state.range(0));
    GameHarness game;
    EnemyNeighbours n;
    if (!stagebench::EnterEnemyArena(state, game, n, {.pixels = true, .view = {{3520, 0}}})) return;
    game.Set(n.gauge, "gui_surface", Real(-1));
    game.Set(n.scroll, "pause_count", Real(0));
    CInstance* e = nullptr;
    if (effect == kVacuum) {
        e = ScreenBenchMake(game, obj_surface_vacuum_effect);
        for (int32_t f = 0; f < 200 && e != nullptr && ScreenBenchOf(game, e, "count") < 20; ++f)
            game.Frame();
        // Held at count 20: the counters stand, the Draw draws on.
        game.Set(n.input, "pause", Real(1));
    } else if (effect == kNoiseFilter) {
        e = ScreenBenchMake(game, obj_surface_noiz_effect);
        if (e != nullptr) game.Set(e, "noiz_mode", Real(2));
        game.Frames(3);
    }
    if (effect != kNone && e == nullptr) {
        state.SkipWithError("the effect was not created");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (effect == kVacuum &&
        (ScreenBenchOf(game, e, "count") != 20 || game.Get(e, "surf_array").Kind() != VALUE_ARRAY)) {
        state.SkipWithError("the vacuum did not hold its pieces at count 20");
        return;
    }
    if (effect == kNoiseFilter && ScreenBenchOf(game, e, "noiz_count") < static_cast<double>(frames)) {
        state.SkipWithError("the live filter did not run every frame");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// No effect (the peer), the vacuum at count 20, the noise's live filter.
BENCHMARK(BM_ScreenEffect_Frame)->Arg(kNone)->Arg(kVacuum)->Arg(kNoiseFilter)->Unit(benchmark::kMicrosecond);

} // namespace
