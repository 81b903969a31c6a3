// One frame (steps and draws) of the items at their busiest: a boss reward
// sequence with its 64 orbs, and 40 homing orbs with full trails chasing
// the heroine, in the enemies' test room (its inert neighbours, the view at
// the room's origin), drawn as a player sees it. The figure is frames per
// second; the same frame without the items is measured beside it, as the
// peer to subtract. The items are made anew every 100 frames (untimed, with
// six untimed frames so the trails are full), before the orbs end.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/enemies/EnemyRoom.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

constexpr int32_t kHomingOrbs = 40;
constexpr int64_t kRenew = 100;

bool ItemsBenchRoom(GameHarness& game, EnemyNeighbours& n, const char** why) {
    game.DrawPixels();
    EnemyRoomPrepare(game);
    if (!game.LoadGame(GameHarness::GameFile())) {
        *why = "the game file did not load";
        return false;
    }
    if (!EnemyRoomPlace(game, n)) {
        *why = "view 0 has no camera of its own";
        return false;
    }
    // Far below the view, so that the orbs chase her without reaching her.
    for (const char* name : {"_x", "x"})
        game.Set(n.player, name, Real(320));
    for (const char* name : {"_y", "y"})
        game.Set(n.player, name, Real(4000));
    return true;
}

// The reward sequence and the homing orbs made anew; false when either
// is missing.
bool ItemsBenchRenew(GameHarness& game) {
    for (const char* name : {"boss_item_create", "item_obe_effect_par", "mp_get_ob"})
        for (CInstance* i : game.InstancesOf(name))
            EnemyRoomCall("instance_destroy", {Real(i->id), Real(0)});
    game.Frame();
    EnemyRoomCall("instance_create_depth", {Real(320), Real(180), Real(0), Real(obj_boss_item_create)});
    for (int32_t i = 0; i < kHomingOrbs; ++i)
        EnemyRoomCall("instance_create_depth", {Real(40 + i * 14), Real(90 + (i % 5) * 40), Real(0), Real(obj_mp_get_ob)});
    game.Frames(6);
    return game.InstancesOf("item_obe_effect_par").size() == 64 &&
           game.InstancesOf("mp_get_ob").size() == static_cast<size_t>(kHomingOrbs);
}

void BM_ItemsFrame_RewardAndHomingOrbs(benchmark::State& state) {
    const bool items = state.range(0) != 0;
    GameHarness game;
    EnemyNeighbours n;
    const char* why = "";
    if (!ItemsBenchRoom(game, n, &why)) {
        state.SkipWithError(why);
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        if (items && frames % kRenew == 0) {
            state.PauseTiming();
            const bool made = ItemsBenchRenew(game);
            state.ResumeTiming();
            if (!made) {
                state.SkipWithError("the reward orbs or the homing orbs were not made");
                return;
            }
        }
        game.Frame();
        ++frames;
    }
    if (items) {
        const std::vector<CInstance*> orbs = game.InstancesOf("mp_get_ob");
        if (orbs.empty() || game::ArrayLength(game.Get(orbs[0], "x_array")) != 6) {
            state.SkipWithError("the homing orbs' trails are not full");
            return;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
// With the items, and the same frame without them.
BENCHMARK(BM_ItemsFrame_RewardAndHomingOrbs)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
