// The heroine's weapons at work, one whole frame per iteration: 100 inert
// stand-in enemies (box masks, a combat record) spread along 1,920 pixels
// of the room, a third of them in the view, and either a big sword swing
// sweeping its three lanes through those in view (a new one whenever the
// last has ended, so every step tests its lanes), or a volley of 20
// bouncing arrows kept in flight among them. The same frame with the
// enemies and no weapon is measured beside them, as the peer to subtract.
#include <benchmark/benchmark.h>

#include <vector>

#include "StageBench.h"

namespace {

using vsl::Real;

constexpr int32_t kEnemies = 100;
constexpr double kLaneY = 200;

enum class Weapon { None, Swing, Arrows };

// An empty collision layer and front layer over the room (the arrows test
// every pixel of their flight against them); answers the collision map.
double WeaponBenchTiles(double* front) {
    *front = game::scripts::Num(stagebench::TileLayer("tile_map1_front", 60, 12));
    return game::scripts::Num(stagebench::TileLayer("collision_map", 60, 12));
}

CInstance* WeaponBenchCreate(GameHarness& game, int32_t object, double x, double y, double depth) {
    const ScriptValue id = EnemyRoomCall("instance_create_depth", {Real(x), Real(y), Real(depth), Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

// The room; false (with the reason) when it cannot be made.
bool WeaponBenchRoom(GameHarness& game, EnemyNeighbours& n, CInstance*& stage, std::vector<int32_t>& enemies,
                     double* tiles, const char** why) {
    EnemyRoomPrepare(game);
    for (const char* name : {"NSenemy_0_000", "stage_task", "enemy_status_ob"})
        game.Inert(name);
    if (!game.LoadGame(GameHarness::GameFile())) {
        *why = "the game file did not load";
        return false;
    }
    if (!EnemyRoomPlace(game, n)) {
        *why = "view 0 has no camera of its own";
        return false;
    }
    game.BoxSprite(486, 32, 32, 16, 16);
    tiles[0] = WeaponBenchTiles(&tiles[1]);
    EnemyRoomView(game, n, 640, 0);
    stage = WeaponBenchCreate(game, obj_stage_task, 0, 0, 0);
    for (const char* name : {"x", "_x"})
        game.Set(n.player, name, Real(960));
    for (const char* name : {"y", "_y"})
        game.Set(n.player, name, Real(kLaneY + 42));
    for (auto [name, value] : std::vector<std::pair<const char*, double>>{
             {"atk_power", 5}, {"sw_atk", 5}, {"sw_extra_attri", -1}, {"sw_speed", 4}, {"sw_pose", 1},
             {"sw_reach", 110}, {"sw_reach_temp", 110}, {"bw_extra_attri", -1}, {"bw_speed", 4}, {"pause", 0},
             {"attack_dir", 0}, {"ground_D", 0}, {"gravity_C", 0}})
        game.Set(n.player, name, Real(value));
    game.Set(n.player, "knife_array", EnemyRoomCall("array_create", {Real(1), Real(30)}));
    for (const char* name : {"dice_D", "dice_E"})
        game.Set(n.gauge, name, Real(0));
    game.Set(n.gauge, "atk_plus", Real(1));
    game.Set(n.vision, "image_xscale", Real(1));
    for (int32_t i = 0; i < kEnemies; ++i) {
        CInstance* e = WeaponBenchCreate(game, obj_NSenemy_0_000, 10 + i * 19.2, kLaneY - 60 + (i % 5) * 30, 500);
        if (e == nullptr) {
            *why = "an enemy was not created";
            return false;
        }
        game.Set(e, "enemy_hp", Real(1e9));
        game.Set(e, "invincible", Real(0));
        game.Set(e, "attri_array", EnemyRoomCall("array_create", {Real(7), Real(5)}));
        enemies.push_back(e->id);
    }
    return true;
}

// Keeps the weapon at work: a new big swing once the last has ended, or
// the volley topped up to 20 arrows, flying through the enemies in view.
void WeaponBenchArm(GameHarness& game, Weapon weapon, const double* tiles) {
    if (weapon == Weapon::Swing && game.InstancesOf("player_bullet").empty()) {
        CInstance* s = WeaponBenchCreate(game, obj_player_bullet, 1020, kLaneY, 101);
        game.Set(s, "dir", Real(0));
        game.Set(s, "image_dir", Real(1));
        game.Set(s, "bigattack_mode", Real(1));
    }
    if (weapon == Weapon::Arrows)
        for (size_t i = game.InstancesOf("bounding_arrow").size(); i < 20; ++i) {
            CInstance* a = WeaponBenchCreate(game, obj_bounding_arrow, 660 + 30 * i, 20, 110);
            game.Set(a, "set_dir", Real(i % 2 == 0 ? 10 : 350));
            game.Set(a, "attribute", Real(-1));
            game.Set(a, "bow_atk", Real(4));
            game.Set(a, "collision_Tiles", Real(tiles[0]));
            game.Set(a, "collision_Tiles2", Real(tiles[1]));
        }
}

void BM_WeaponHit_Step(benchmark::State& state) {
    const Weapon weapon = static_cast<Weapon>(state.range(0));
    GameHarness game;
    EnemyNeighbours n;
    CInstance* stage = nullptr;
    std::vector<int32_t> enemies;
    double tiles[2] = {-1, -1};
    const char* why = "";
    if (!WeaponBenchRoom(game, n, stage, enemies, tiles, &why)) {
        state.SkipWithError(why);
        return;
    }
    // A few frames first, so that even a one-iteration run has seen hits.
    int64_t frames = 0;
    for (; frames < 30; ++frames) {
        game.Set(stage, "count", Real(static_cast<double>(frames)));
        WeaponBenchArm(game, weapon, tiles);
        game.Frame();
    }
    const int64_t warmed = frames;
    for (auto _ : state) {
        game.Set(stage, "count", Real(static_cast<double>(frames)));
        WeaponBenchArm(game, weapon, tiles);
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError("the weapons raised a runtime error");
        return;
    }
    int32_t hurt = 0, hurtOutOfView = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        CInstance* e = game.Find(enemies[i]);
        if (e == nullptr) {
            state.SkipWithError("an enemy was lost");
            return;
        }
        if (game::scripts::Num(game.Get(e, "enemy_hp")) < 1e9) {
            ++hurt;
            const double x = game::scripts::Num(game.Get(e, "x"));
            if (x <= 630 || x >= 1290) ++hurtOutOfView;
        }
    }
    if (weapon != Weapon::None && hurt == 0) {
        state.SkipWithError("the weapon hit no enemy");
        return;
    }
    if (hurtOutOfView > 0) {
        state.SkipWithError("an enemy out of view was hurt");
        return;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames - warmed), benchmark::Counter::kIsRate);
}
// Without a weapon (the peer), with a big swing, with a volley of 20 arrows.
BENCHMARK(BM_WeaponHit_Step)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
