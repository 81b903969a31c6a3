// The whole frame (game step and draw, through the game harness) with the
// four-legged beast of stage 3 in the enemies' test room, the view on its
// arena, in three of its attacks: (2) in mid-stream of its curving shots,
// the beast, its six hit parts, its front limbs and the shots in flight;
// (5) its mouth beam open with its hit box and its eight helix shots; (7)
// its hover with the great back part, the seven fire columns and a
// sweeping beam. Beside them the same frame of the empty debug room (10)
// as the floor every frame pays. Each case runs 300 frames from the same
// start, the attack held where it is measured; the counter "frames/s" is
// the rate, "adds" the instances of the fight beside the beast.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "StageBench.h"

namespace {

using vsl::Real;

constexpr int32_t kEmptyRoom = 10;

double Get(GameHarness& game, CInstance* who, const char* name) {
    return game::scripts::Num(game.Get(who, name));
}

int32_t Adds(GameHarness& game) {
    int32_t n = 0;
    for (const char* object :
         {"NSenemy_0_131", "NSenemy_0_132", "NSenemy_0_133", "NSenemy_0_134", "NSenemy_0_135",
          "nasu_beam_bullet_ob", "nasu_bigback_ob", "nasu_front_body_ob", "NSenemy_0_130b"})
        n += static_cast<int32_t>(game.InstancesOf(object).size());
    return n;
}

// The beast landed, its entrance over, brought to the moment an attack is
// measured at: (2) its first stream half out, (5) its beam open with all
// eight helix shots made, (7) its great back part gone up again with the
// seven columns standing and its first beam open.
CInstance* BeastRoom(benchmark::State& state, GameHarness& game, int32_t attack) {
    EnemyNeighbours n;
    if (!stagebench::EnterEnemyArena(
            state, game, n,
            {.inert = {"textbox", "bomb_maker", "smoke", "mp_get_ob", "counter_object", "boss_brock_ob"},
             .view = {{1600, 1760}},
             .heroine = {{2300, 2080}}}))
        return nullptr;
    for (const char* name : {"left_room_end", "right_room_end"})
        game.Set(n.scroll, name, Real(1920));
    game.Set(n.scroll, "bottom_room_end", Real(1940));
    game.SetGlobal("notsave", Real(9));
    game.SetGlobal("boss_hp1", Real(0));
    game.Set(n.gauge, "boss_mode", Real(0));
    CInstance* beast = stagebench::Make(game, 1600, 1336, 500, obj_NSenemy_0_130a);
    if (beast == nullptr) {
        state.SkipWithError("the beast was not created");
        return nullptr;
    }
    game.Frames(33 + 210);
    game.Set(beast, "attack_number", Real(attack));
    bool ready = false;
    for (int32_t f = 0; f < 2000 && !ready; ++f) {
        game.Frame();
        if (attack == 2) ready = Get(game, beast, "attack_00b") >= 200;
        if (attack == 5) ready = Get(game, beast, "attack_03a") >= 240;
        if (attack == 7) ready = !game.InstancesOf("NSenemy_0_135").empty();
    }
    if (!ready || Get(game, beast, "attack_number") != attack) {
        state.SkipWithError("the beast did not reach the measured moment of its attack");
        return nullptr;
    }
    return beast;
}

void BM_Boss130Frame(benchmark::State& state) {
    const int32_t which = static_cast<int32_t>(state.range(0));
    GameHarness game;
    CInstance* beast = nullptr;
    if (which != kEmptyRoom) {
        beast = BeastRoom(state, game, which);
        if (beast == nullptr) return;
    } else if (!stagebench::EnterStage(state, game, {.room = kEmptyRoom})) {
        return;
    }
    // The attack held where it is measured: the stream's timer, the open
    // beam's, the hover's.
    const char* held = which == 2 ? "attack_00b" : which == 5 ? "attack_03a" : "attack_05b";
    const double at = beast != nullptr ? Get(game, beast, held) : 0;
    int64_t frames = 0, adds = 0;
    const auto hold = [&] {
        if (frames++ > 0) adds += Adds(game);
        if (beast != nullptr) game.Set(beast, held, Real(at - 1));
    };
    const auto inTheAttack = [&] {
        return beast == nullptr ||
               (game.InstancesOf("NSenemy_0_130b").size() == 6 && Get(game, beast, "attack_number") == which);
    };
    if (!stagebench::MeasureFrames(state, game, "the beast left the attack it is measured in", hold,
                                   inTheAttack))
        return;
    adds += Adds(game);
    state.counters["adds"] = frames > 0 ? static_cast<double>(adds) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_Boss130Frame)->Arg(10)->Arg(2)->Arg(5)->Arg(7)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
