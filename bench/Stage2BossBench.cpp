// The stage-2 bosses' heaviest frames (game step and draw, through the game
// harness) in the lower arena of the generated stage-2 room: boss 110's
// final orb in its rain, its falling orbs alive, and in its thunder, its
// sparks and column zones alive. Run beside BM_StageRoomFrame/10, the empty
// room's frame, to see what the fight adds. The orb is held in its phase by
// setting its counters back, so every frame measured is one of that phase.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"

namespace {

enum Phase { kRain = 0, kThunder = 1 };

CInstance* Made(GameHarness& game, double x, double y, double depth, int32_t object) {
    const ScriptValue id = stagetest::B("instance_create_depth",
                                        {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

void BM_Stage2BossFinalOrb(benchmark::State& state) {
    const auto phase = static_cast<Phase>(state.range(0));
    GameHarness game;
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return;
    }
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(stagetest::kStage2Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage2Room || game.InstancesOf("player").size() != 1) {
        state.SkipWithError("room 7 did not start with the heroine");
        return;
    }
    stagetest::GiveNeighbours(game);
    // She stands in the lower arena, right of its middle; the boss waits
    // there with its final orb above it.
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, vsl::Real(2100));
    vsl::Set(heroine, game::scripts::bv_y, vsl::Real(3168));
    game.Frames(30);
    CInstance* boss = Made(game, 1840, 3168, 110, obj_NSenemy_0_110);
    CInstance* orb = Made(game, 1840, 3104, 109, obj_vesh_final_bullet);
    if (boss == nullptr || orb == nullptr) {
        state.SkipWithError("the boss or its final orb was not made");
        return;
    }
    const int32_t orbId = orb->id;
    // Into the phase: the rain's middle, or the thunder once its zones stand.
    const auto count = [&](const char* name) { return game::scripts::Num(game.Get(orb, name)); };
    for (int32_t f = 0; f < 700 && game.Find(orbId) != nullptr; ++f) {
        if (phase == kRain ? count("count") >= 300 : count("count2") >= 35) break;
        game.Frame();
    }
    const bool ready = phase == kRain ? !game.InstancesOf("NSenemy_0_115").empty()
                                      : game.InstancesOf("NSenemy_0_116").size() == 4 &&
                                            !game.InstancesOf("majin_thunder_par").empty();
    if (game.Find(orbId) == nullptr || !ready) {
        state.SkipWithError(("the final orb did not reach its phase: " +
                             std::to_string(game.InstancesOf("NSenemy_0_116").size()) + " zones, " +
                             std::to_string(game.InstancesOf("majin_thunder_par").size()) + " sparks, orb " +
                             (game.Find(orbId) ? std::to_string(count("count")) : std::string("gone")))
                                .c_str());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
        if (phase == kRain && count("count") >= 500) {
            game.Set(orb, "count", vsl::Real(300));
            game.Set(orb, "set_rot", vsl::Real(300));
        }
        if (phase == kThunder && count("count2") >= 55) game.Set(orb, "count2", vsl::Real(31));
    }
    if (!game.RuntimeErrors().empty() || game.Find(orbId) == nullptr) {
        state.SkipWithError("the fight did not run its frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
BENCHMARK(BM_Stage2BossFinalOrb)->Arg(kRain)->Arg(kThunder)->Unit(benchmark::kMillisecond);

} // namespace
