// The companion spirit at work among 100 inert stand-in enemies (box masks,
// a combat record) spread along 1,920 pixels of the room, a third of them
// in the view, one whole frame per iteration: either the spirit's enemy
// search (asked for anew every step), or one wind shot's hit procedure (a
// new shot beside an enemy in view every step, hitting it in its first
// step), or eight homing wisps in flight (each spent one replaced by a new
// one in the next frame), or one water column falling through the lane
// (replaced at the top of the view when it has gone). The same frame with the enemies and a spirit at rest is measured
// beside them, as the peer to subtract. The hits' pop-ups and effects are
// removed after every frame, untimed.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/enemies/EnemyRoom.h"

namespace {

using vsl::Real;

constexpr int32_t kEnemies = 100;
constexpr double kLaneY = 200;

enum class Work { Rest, Search, Shot, Wisps, Column };

CInstance* ShotBenchCreate(GameHarness& game, int32_t object, double x, double y, double depth) {
    const ScriptValue id = EnemyRoomCall("instance_create_depth", {Real(x), Real(y), Real(depth), Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

// The room with the spirit; false (with the reason) when it cannot be made.
bool ShotBenchRoom(GameHarness& game, CInstance*& spirit, std::vector<int32_t>& enemies, const char** why) {
    EnemyRoomPrepare(game);
    for (const char* name : {"NSenemy_0_000", "stage_task", "enemy_status_ob"})
        game.Inert(name);
    if (!game.LoadGame(GameHarness::GameFile())) {
        *why = "the game file did not load";
        return false;
    }
    EnemyNeighbours n;
    if (!EnemyRoomPlace(game, n)) {
        *why = "view 0 has no camera of its own";
        return false;
    }
    game.BoxSprite(486, 32, 32, 16, 16);
    EnemyRoomView(game, n, 640, 0);
    for (const char* name : {"x", "_x"})
        game.Set(n.player, name, Real(960));
    for (const char* name : {"y", "_y"})
        game.Set(n.player, name, Real(kLaneY + 64));
    for (auto [name, value] : std::vector<std::pair<const char*, double>>{
             {"atk_power", 5}, {"player_dir", 1}, {"fighting_true", 0}, {"pause", 0}, {"skill00", 0},
             {"skill_stop", 0}})
        game.Set(n.player, name, Real(value));
    game.Set(n.player, "afterarray_x", EnemyRoomCall("array_create", {Real(0)}));
    game.Set(n.player, "afterarray_y", EnemyRoomCall("array_create", {Real(0)}));
    game.Set(n.gauge, "atk_plus", Real(1));
    game.Set(n.gauge, "player_level", Real(3));
    game.SetGlobal("attribute", Real(0));
    game.SetGlobal("exitem_A", Real(0));
    for (int32_t i = 0; i < kEnemies; ++i) {
        CInstance* e = ShotBenchCreate(game, obj_NSenemy_0_000, 10 + i * 19.2, kLaneY - 60 + (i % 5) * 30, 500);
        if (e == nullptr) {
            *why = "an enemy was not created";
            return false;
        }
        game.Set(e, "enemy_hp", Real(1e9));
        game.Set(e, "invincible", Real(0));
        game.Set(e, "attri_array", EnemyRoomCall("array_create", {Real(7), Real(5)}));
        enemies.push_back(e->id);
    }
    spirit = ShotBenchCreate(game, obj_fairy, 928, kLaneY, 91);
    if (spirit == nullptr) {
        *why = "the spirit was not created";
        return false;
    }
    return true;
}

// Eight wisps in flight across the view, as they leave the ring; each one
// spent is replaced.
void ShotBenchWisps(GameHarness& game) {
    for (size_t i = game.InstancesOf("wisp_bullet").size(); i < 8; ++i) {
        const double dir = 45.0 * static_cast<double>(i);
        CInstance* w = ShotBenchCreate(game, obj_wisp_bullet, 960, kLaneY - 140, 0);
        for (auto [name, value] : std::vector<std::pair<const char*, double>>{
                 {"wake_out", 1}, {"move_speed", 4}, {"move_dir", dir}, {"destination_dir", dir}, {"alpha", 1}})
            game.Set(w, name, Real(value));
    }
}

void ShotBenchArm(GameHarness& game, Work work, CInstance* spirit) {
    if (work == Work::Search) game.Set(spirit, "attack_search", Real(1));
    if (work == Work::Wisps) ShotBenchWisps(game);
    if (work == Work::Column && game.InstancesOf("undi_bullet_ob").empty())
        ShotBenchCreate(game, obj_undi_bullet_ob, 960, 0, -100);
    if (work == Work::Shot) {
        CInstance* s = ShotBenchCreate(game, obj_fairy_kaze_bullet, 950, kLaneY, -1);
        game.Set(s, "set_dir", Real(90));
    }
}

void ShotBenchClear() {
    for (int32_t object : {obj_counter_object, obj_impact_effect, obj_total_effect_ob, obj_player_bullet_effect2,
                           obj_mini_status_ob, obj_particle})
        EnemyRoomCall("instance_destroy", {Real(object)});
}

void BM_ShotHit_Step(benchmark::State& state) {
    const Work work = static_cast<Work>(state.range(0));
    GameHarness game;
    CInstance* spirit = nullptr;
    std::vector<int32_t> enemies;
    const char* why = "";
    if (!ShotBenchRoom(game, spirit, enemies, &why)) {
        state.SkipWithError(why);
        return;
    }
    int64_t frames = 0;
    for (; frames < 30; ++frames) {
        ShotBenchArm(game, work, spirit);
        game.Frame();
        ShotBenchClear();
    }
    const int64_t warmed = frames;
    for (auto _ : state) {
        ShotBenchArm(game, work, spirit);
        game.Frame();
        ++frames;
        // The pop-ups and effects of the hits live on by their own rules;
        // they are cleared untimed, so every frame holds the same room.
        state.PauseTiming();
        ShotBenchClear();
        state.ResumeTiming();
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError("the spirit or its shot raised a runtime error");
        return;
    }
    int32_t hurt = 0;
    for (int32_t id : enemies) {
        CInstance* e = game.Find(id);
        if (e == nullptr) {
            state.SkipWithError("an enemy was lost");
            return;
        }
        if (game::scripts::Num(game.Get(e, "enemy_hp")) < 1e9) ++hurt;
    }
    const bool hits = work == Work::Shot || work == Work::Wisps || work == Work::Column;
    if (hits && hurt == 0) {
        state.SkipWithError("the shots hit no enemy");
        return;
    }
    if (!hits && hurt != 0) {
        state.SkipWithError("an enemy was hurt with no shot");
        return;
    }
    if (work == Work::Search && game::scripts::Num(game.Get(spirit, "attack_enemy")) < 0) {
        state.SkipWithError("the search found no enemy");
        return;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames - warmed), benchmark::Counter::kIsRate);
}
// A spirit at rest (the peer), its search every step, one shot's hit every
// step, eight homing wisps, one falling water column.
BENCHMARK(BM_ShotHit_Step)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace
