// The whole frame (game step and draw, through the game harness) with the
// four-legged beast of stage 3 in mid-stream of its curving shots: the
// beast, its six hit parts, its front body and about 200 shots in the
// enemies' test room, the view on the arena; beside it the same frame of
// the empty debug room (10) as the floor every frame pays. Each iteration
// keeps the stream going (one shot made, the oldest removed), so the shots
// stay about 200. The counter "frames/s" is the rate the frames run at.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/enemies/EnemyRoom.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"

namespace {

using vsl::Real;

constexpr double kEmptyRoom = 10;

bool EmptyRoom(GameHarness& game, const char** why) {
    if (!gamestart::StartGame(game)) {
        *why = "the generated game did not start";
        return false;
    }
    game.SetGlobal("mapchange_pos", Real(0));
    stagetest::B("room_goto", {Real(kEmptyRoom)});
    game.Frame();
    if (stagetest::CurrentRoom() != kEmptyRoom) {
        *why = "the empty room did not start";
        return false;
    }
    game.Frames(30);
    return true;
}

// The beast landed, its entrance over, in attack 2 with its first stream
// of 200 shots out.
CInstance* BeastRoom(GameHarness& game, const char** why) {
    EnemyRoomPrepare(game);
    for (const char* held : {"nasu_front_body_ob", "NSenemy_0_131", "textbox", "bomb_maker", "smoke",
                             "mp_get_ob", "counter_object", "boss_brock_ob"})
        game.Inert(held);
    if (!game.LoadGame(GameHarness::GameFile())) {
        *why = "the game file did not load";
        return nullptr;
    }
    EnemyNeighbours n;
    if (!EnemyRoomPlace(game, n)) {
        *why = "view 0 has no camera of its own";
        return nullptr;
    }
    EnemyRoomView(game, n, 1600, 1760);
    for (const char* name : {"_x", "x"})
        game.Set(n.player, name, Real(2300));
    for (const char* name : {"_y", "y"})
        game.Set(n.player, name, Real(2080));
    game.SetGlobal("notsave", Real(9));
    game.SetGlobal("boss_hp1", Real(0));
    game.Set(n.gauge, "boss_mode", Real(0));
    const ScriptValue id =
        EnemyRoomCall("instance_create_depth", {Real(1600), Real(1336), Real(500), Real(obj_NSenemy_0_130a)});
    CInstance* beast = game.Find(game::scripts::IdOf(id));
    if (beast == nullptr) {
        *why = "the beast was not created";
        return nullptr;
    }
    game.Frames(33 + 210);
    game.Set(beast, "attack_number", Real(2));
    for (int32_t f = 0; f < 1200 && game::scripts::Num(game.Get(beast, "attack_00b")) < 309; ++f)
        game.Frame();
    if (game.InstancesOf("NSenemy_0_131").size() != 200) {
        *why = "the first stream is not 200 shots";
        return nullptr;
    }
    return beast;
}

void BM_Boss130Frame(benchmark::State& state) {
    const bool beastRoom = state.range(0) == 130;
    GameHarness game;
    const char* why = "";
    CInstance* beast = nullptr;
    if (beastRoom) {
        beast = BeastRoom(game, &why);
        if (beast == nullptr) {
            state.SkipWithError(why);
            return;
        }
    } else if (!EmptyRoom(game, &why)) {
        state.SkipWithError(why);
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        if (beastRoom) {
            // One more shot of the stream, and the oldest gone.
            game.Set(beast, "attack_00b", Real(299));
            const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_131");
            if (!shots.empty()) stagetest::B("instance_destroy", {Real(shots.front()->id), Real(0)});
        }
        game.Frame();
        ++frames;
    }
    if (beastRoom && (game.InstancesOf("NSenemy_0_130b").size() != 6 ||
                      game::scripts::Num(game.Get(beast, "attack_number")) != 2 ||
                      game.InstancesOf("NSenemy_0_131").size() != 200)) {
        state.SkipWithError("the beast left its stream");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Boss130Frame)->Arg(10)->Arg(130)->Unit(benchmark::kMillisecond);

} // namespace
