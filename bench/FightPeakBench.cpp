// The whole frame (game step and draw, through the game harness) at the
// fullest moments of two boss fights of the road, in their stage rooms,
// beside the stage rooms' own frames (StageRoomBench.cpp; the sword
// fighter's fullest moment, its orb barrage, is BM_Stage3SwordFighterOrbsFrame
// there):
//   - the winged boss's fall in stage 2's upper arena: its defeat sequence
//     in the middle of its chain of explosions, some fifteen blasts and a
//     dozen sparks alive (the road's step 114 of the fall);
//   - the four-legged beast of stage 3 hovering with its great back part,
//     the seven fires it threw resting on their spots, each trailing smoke
//     every step: some five hundred smoke wisps alive (the road holds 513).
// Neither moment can be held still, so each measures a fixed count of
// frames from where the road's fullest frame lies; "instances" is the
// room's count after them.
#include <benchmark/benchmark.h>

#include <string>

#include "StageBench.h"

namespace {

using stagebench::EnterStage;
using stagebench::Make;
using stagebench::MeasureFrames;
using vsl::Real;

double Get(GameHarness& game, CInstance* who, const char* name) {
    return game::scripts::Num(game.Get(who, name));
}

// Boss 100 awake in the upper arena, the heroine on its floor, then felled:
// its own defeat leaves the sequence in its place. Measured for 60 steps
// from the first with a dozen blasts alive (the road's fullest step of the
// fall, 114, holds 15).
void BM_Stage2WingedBossFallFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterStage(state, game,
                    {.room = stagetest::kStage2Room, .with = {"player"}, .heroine = {{3960, 640}}}))
        return;
    game.SetGlobal("notsave", Real(8));
    CInstance* boss = Make(game, 3760, 544, 110, obj_NSenemy_0_100);
    if (boss == nullptr) {
        state.SkipWithError("boss 100 was not made");
        return;
    }
    game.Set(game.InstancesOf("gauge")[0], "boss_mode", Real(1));
    game.Frames(150);
    stagebench::HoldHeroine(game);
    game.Set(boss, "enemy_hp", Real(0));
    for (int32_t f = 0; f < 20 && game.InstancesOf("NSdestroy_0_100").empty(); ++f)
        game.Frame();
    if (game.InstancesOf("NSdestroy_0_100").size() != 1) {
        state.SkipWithError("boss 100 did not fall");
        return;
    }
    // The sequence stands still while the game holds the boss's last hit,
    // then its blasts come one after another, overlapping.
    for (int32_t f = 0; f < 300 && game.InstancesOf("bomb").size() < 12; ++f)
        game.Frame();
    const auto falling = [&] {
        return game.InstancesOf("NSdestroy_0_100").size() == 1 && !game.InstancesOf("bomb").empty();
    };
    if (game.InstancesOf("bomb").size() < 12 || !falling()) {
        state.SkipWithError("the fall raised no dozen blasts at once");
        return;
    }
    MeasureFrames(
        state, game, "the fall did not run its frames cleanly", [&] { stagebench::HoldHeroine(game); },
        falling);
}
BENCHMARK(BM_Stage2WingedBossFallFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

// The beast made where the stage makes it, in its arena "t" begun (so the
// stage makes none of its own), the heroine on the arena floor, put into
// its hover (attack 7) until its fires rest and their smoke stands at 450
// wisps or more; then 40 frames measured.
void BM_Stage3BeastSmokeFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterStage(state, game,
                    {.room = stagetest::kStage3Room,
                     .with = {"player", "gauge"},
                     .visit = [](GameHarness& g) { g.SetGlobal("save_temp", vsl::Text("1"), 236); },
                     .heroine = {{2300, 2064}},
                     .settle = 60}))
        return;
    game.SetGlobal("notsave", Real(9));
    CInstance* beast = Make(game, 1600, 1336, 500, obj_NSenemy_0_130a);
    if (beast == nullptr) {
        state.SkipWithError("the beast was not made");
        return;
    }
    const int32_t beastId = beast->id;
    game.Set(game.InstancesOf("gauge")[0], "boss_mode", Real(1));
    game.Frames(33 + 210);
    game.Set(beast, "attack_number", Real(7));
    const auto smoke = [&] { return game.InstancesOf("black_smoke_effect_ob").size(); };
    for (int32_t f = 0; f < 3000 && game.Find(beastId) != nullptr && smoke() < 450; ++f) {
        stagebench::HoldHeroine(game);
        game.Frame();
    }
    if (game.Find(beastId) == nullptr || smoke() < 450) {
        state.SkipWithError(
            ("the beast's fires raised " + std::to_string(smoke()) + " smoke wisps, not 450").c_str());
        return;
    }
    const auto hovering = [&] {
        return game.Find(beastId) != nullptr && Get(game, beast, "attack_number") == 7;
    };
    if (!MeasureFrames(
            state, game, "the hover did not run its frames cleanly", [&] { stagebench::HoldHeroine(game); },
            hovering))
        return;
    state.counters["smoke"] = static_cast<double>(smoke());
}
BENCHMARK(BM_Stage3BeastSmokeFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
