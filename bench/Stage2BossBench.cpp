// The stage-2 bosses' heaviest frames (game step and draw, through the game
// harness) in the arenas of the generated stage-2 room: boss 110's
// final orb in its rain, its falling orbs alive, and in its thunder, its
// sparks and column zones alive; boss 120 with its hold on the heroine and
// its leaping add in the air; in the upper arena boss 100 with sixteen fan
// shots, its hovering add, two thunder pods and three blood wakes alive.
// Run beside BM_StageRoomFrame/10, the empty room's frame, to see what the
// fight adds. The orb is held in its phase by setting its counters back,
// and boss 120's hold and add and boss 100's adds and wakes are made again
// as they end, so every frame measured is one of that scene.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"
#include "StageBench.h"

namespace {

enum Phase { kRain = 0, kThunder = 1 };

using stagebench::Make;

// The generated game in room 7 with the heroine in the lower arena, right
// of its middle (or at (x, y)); false when it did not get there.
bool InTheArena(GameHarness& game, benchmark::State& state, double x = 2100, double y = 3168) {
    return stagebench::EnterStage(
        state, game, {.room = stagetest::kStage2Room, .with = {"player"}, .heroine = {{x, y}}});
}

void BM_Stage2BossFinalOrb(benchmark::State& state) {
    const auto phase = static_cast<Phase>(state.range(0));
    GameHarness game;
    if (!InTheArena(game, state)) return;
    // The boss waits in the arena with its final orb above it.
    CInstance* boss = Make(game, 1840, 3168, 110, obj_NSenemy_0_110);
    CInstance* orb = Make(game, 1840, 3104, 109, obj_vesh_final_bullet);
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
    // The phase held: its counters set back before they leave it.
    const auto held = [&] {
        stagebench::HoldHeroine(game);
        if (game.Find(orbId) == nullptr) return;
        if (phase == kRain && count("count") >= 500) {
            game.Set(orb, "count", vsl::Real(300));
            game.Set(orb, "set_rot", vsl::Real(300));
        }
        if (phase == kThunder && count("count2") >= 55) game.Set(orb, "count2", vsl::Real(31));
    };
    stagebench::MeasureFrames(state, game, "the fight did not run its frames cleanly", held,
                              [&] { return game.Find(orbId) != nullptr; });
}
BENCHMARK(BM_Stage2BossFinalOrb)->Arg(kRain)->Arg(kThunder)->Unit(benchmark::kMillisecond);

// Boss 120 past its entrance (a second meeting), its hold on the heroine
// and its leaping add thrown level; each made again when it has ended.
void BM_Stage2BossMeleeHold(benchmark::State& state) {
    GameHarness game;
    if (!InTheArena(game, state)) return;
    game.SetGlobal("notsave", vsl::Real(6));
    CInstance* boss = Make(game, 1840, 3168, 110, obj_NSenemy_0_120);
    if (boss == nullptr) {
        state.SkipWithError("boss 120 was not made");
        return;
    }
    game.Set(boss, "image_xscale", vsl::Real(-1));
    const auto keep = [&] {
        if (!stagebench::HoldHeroine(game)) return;
        CInstance* heroine = game.InstancesOf("player")[0];
        if (game.InstancesOf("NSenemy_0_121").empty())
            Make(game, game::scripts::Num(game.Get(heroine, "x")), game::scripts::Num(game.Get(heroine, "y")),
                 0, obj_NSenemy_0_121);
        if (game.InstancesOf("NSenemy_0_122").empty()) {
            CInstance* add = Make(game, 1883, 3157, 109, obj_NSenemy_0_122);
            if (add != nullptr) game.Set(add, "set_dir", vsl::Real(90));
        }
    };
    keep();
    game.Frames(10);
    if (game.InstancesOf("NSenemy_0_121").size() != 1 || game.InstancesOf("NSenemy_0_122").size() != 1) {
        state.SkipWithError("the hold or the add did not stay");
        return;
    }
    stagebench::MeasureFrames(state, game, "the fight did not run its frames cleanly", keep,
                              [&] { return game.InstancesOf("player").size() == 1; });
}
BENCHMARK(BM_Stage2BossMeleeHold)->Unit(benchmark::kMillisecond);

// Boss 100 awake in the upper arena, idle, with its adds of one fight
// around it: sixteen fan shots, the hovering add, two thunder pods and three
// blood wakes; each made again when it has ended, the runners the wakes
// raise taken away.
void BM_Stage2BossWinged(benchmark::State& state) {
    GameHarness game;
    if (!InTheArena(game, state, 3960, 640)) return;
    game.SetGlobal("notsave", vsl::Real(8));
    CInstance* boss = Make(game, 3760, 544, 110, obj_NSenemy_0_100);
    if (boss == nullptr) {
        state.SkipWithError("boss 100 was not made");
        return;
    }
    const int32_t bossId = boss->id;
    game.Set(game.InstancesOf("gauge")[0], "boss_mode", vsl::Real(1));
    game.Frames(140);
    const auto keep = [&] {
        stagebench::HoldHeroine(game);
        game.Set(boss, "attack_interval", vsl::Real(-1e6));
        game.Set(boss, "enemy_hp", vsl::Real(4500));
        game.Set(boss, "blood_count", vsl::Real(4500));
        game.Set(boss, "cube_hp_temp", vsl::Real(4500));
        for (int32_t k = static_cast<int32_t>(game.InstancesOf("NSenemy_0_101").size()); k < 16; ++k) {
            CInstance* shot = Make(game, 3700 + 8 * k, 520, 0, obj_NSenemy_0_101);
            if (shot != nullptr) {
                game.Set(shot, "set_dir", vsl::Real(k < 8 ? -80 + 10 * k : 80 - 10 * (k - 8)));
                game.Set(shot, "image_angle", game.Get(shot, "set_dir"));
            }
        }
        if (game.InstancesOf("NSenemy_0_104").empty()) {
            CInstance* add = Make(game, 3696, 528, 0, obj_NSenemy_0_104);
            if (add != nullptr) game.Set(add, "image_yscale", vsl::Real(0));
        }
        for (int32_t k = static_cast<int32_t>(game.InstancesOf("NSenemy_0_102").size()); k < 2; ++k) {
            CInstance* pod = Make(game, 3731 + 58 * k, 507, 0, obj_NSenemy_0_102);
            if (pod != nullptr) game.Set(pod, "serial_number", vsl::Real(k));
        }
        for (int32_t k = static_cast<int32_t>(game.InstancesOf("majin_blood_wake_ob").size()); k < 3; ++k) {
            CInstance* wake = Make(game, 3700 + 60 * k, 560, 0, obj_majin_blood_wake_ob);
            if (wake != nullptr) game.Set(wake, "y_set_bottom", vsl::Real(672));
        }
        for (CInstance* runner : game.InstancesOf("NSenemy_0_002"))
            stagetest::B("instance_destroy", {vsl::Real(runner->id), vsl::Real(0)});
    };
    keep();
    game.Frame();
    if (game.Find(bossId) == nullptr || game.InstancesOf("NSenemy_0_101").size() != 16 ||
        game.InstancesOf("majin_blood_wake_ob").size() != 3 || !game.RuntimeErrors().empty()) {
        state.SkipWithError("boss 100's scene did not stand");
        return;
    }
    // The scene made whole again before every frame.
    stagebench::MeasureFrames(state, game, "the fight did not run its frames cleanly", keep,
                              [&] { return game.Find(bossId) != nullptr; });
}
BENCHMARK(BM_Stage2BossWinged)->Unit(benchmark::kMillisecond);

} // namespace
