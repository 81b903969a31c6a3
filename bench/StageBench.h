// What the benchmarks of rooms and arenas share: a stage room of the
// generated game entered through the program's start-up (the save record and
// globals of the visit, the heroine placed, the room run past its fade-in),
// the enemies' test room with its inert neighbours (EnemyRoom.h), instances
// made as game code makes them, and the measured frames with their rate.
// Each stops the benchmark (SkipWithError) with the reason when its scene
// did not come about, and returns false (or null) so the caller returns.
//
//   GameHarness game;
//   if (!stagebench::EnterStage(state, game, {.room = stagetest::kStage3Room, .heroine = {{12600, 2784}}}))
//       return;
//   CInstance* boss = stagebench::Make(game, 12800, 2784, 300, obj_NSenemy_0_140);
//   stagebench::MeasureFrames(state, game, "the fight did not run its frames cleanly");
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Room/Layer_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/EnemyRoom.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"

namespace stagebench {

using Point = std::pair<double, double>;

// How a benchmark enters a stage room.
struct StageEntry {
    int32_t room = 0;
    // The instances the room must start with, one of each.
    std::vector<const char*> with = {};
    // The save record and globals of the visit, set before the room starts.
    std::function<void(GameHarness&)> visit = {};
    // What the room holds once entered, set before the heroine is placed.
    std::function<void(GameHarness&)> entered = {};
    // Where the heroine stands; the room's own place when none.
    std::optional<Point> heroine = {};
    // The frames run after she is placed: the fade-in and the first cells.
    int32_t settle = 30;
};

// A later visit: the save record all "#" but the story's slots `seen`
// ("1"), so the room's cards and first encounters are behind her.
inline void LaterVisit(GameHarness& game, std::initializer_list<int32_t> seen) {
    for (int32_t k = 0; k < 400; ++k)
        game.SetGlobal("save_temp", vsl::Text("#"), k);
    for (const int32_t slot : seen)
        game.SetGlobal("save_temp", vsl::Text("1"), slot);
}

// The generated game started as the program starts it and the stage room
// entered as a room change enters it (entry point 0), with the inert
// neighbours' values the stage's tests give (stagetest::GiveNeighbours).
inline bool EnterStage(benchmark::State& state, GameHarness& game, const StageEntry& entry) {
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return false;
    }
    if (entry.visit) entry.visit(game);
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(entry.room)});
    game.Frame();
    bool started = stagetest::CurrentRoom() == entry.room;
    std::string missing;
    for (const char* object : entry.with)
        if (game.InstancesOf(object).size() != 1) {
            started = false;
            missing += std::string(missing.empty() ? " with " : ", ") + object;
        }
    if (!started) {
        state.SkipWithError(("room " + std::to_string(entry.room) + " did not start" + missing).c_str());
        return false;
    }
    stagetest::GiveNeighbours(game);
    if (entry.entered) entry.entered(game);
    if (entry.heroine) {
        const std::vector<CInstance*> heroine = game.InstancesOf("player");
        if (heroine.size() != 1) {
            state.SkipWithError("the room has no heroine to place");
            return false;
        }
        vsl::Set(heroine[0], game::scripts::bv_x, vsl::Real(entry.heroine->first));
        vsl::Set(heroine[0], game::scripts::bv_y, vsl::Real(entry.heroine->second));
    }
    game.Frames(entry.settle);
    return true;
}

// How a benchmark sets up the enemies' test room (EnemyRoom.h).
struct EnemyArena {
    // Drawn as a player sees it.
    bool pixels = false;
    // Objects held inert besides the neighbours.
    std::vector<const char*> inert = {};
    // After the load, before the neighbours are placed: the level's layers.
    std::function<void()> loaded = {};
    // The view's corner; the room's origin when none.
    std::optional<Point> view = {};
    // Where the heroine stands (her published place with her); far away
    // when none.
    std::optional<Point> heroine = {};
};

inline bool EnterEnemyArena(benchmark::State& state, GameHarness& game, EnemyNeighbours& n,
                            const EnemyArena& arena) {
    if (arena.pixels) game.DrawPixels();
    EnemyRoomPrepare(game);
    for (const char* held : arena.inert)
        game.Inert(held);
    if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the game file did not load");
        return false;
    }
    if (arena.loaded) arena.loaded();
    if (!EnemyRoomPlace(game, n)) {
        state.SkipWithError("view 0 has no camera of its own");
        return false;
    }
    if (arena.view) EnemyRoomView(game, n, arena.view->first, arena.view->second);
    if (arena.heroine) {
        for (const char* name : {"_x", "x"})
            game.Set(n.player, name, vsl::Real(arena.heroine->first));
        for (const char* name : {"_y", "y"})
            game.Set(n.player, name, vsl::Real(arena.heroine->second));
    }
    return true;
}

// A tile layer `name` (depth 100) over the enemies' room, columns x rows
// cells of 32 pixels, all empty, with the tile set the generated game
// lacks; answers its tile map.
inline ScriptValue TileLayer(const char* name, int32_t columns, int32_t rows) {
    if (Layer_ResourceHooks().tileset == nullptr)
        Layer_ResourceHooks().tileset = [](int32_t, TilesetInfo* out) {
            out->tileWidth = out->tileHeight = 32;
            out->tileCount = 1024;
            return true;
        };
    const ScriptValue layer = EnemyRoomCall("layer_create", {vsl::Real(100), vsl::Text(name)});
    return EnemyRoomCall("layer_tilemap_create", {layer, vsl::Real(0), vsl::Real(0), vsl::Real(0),
                                                  vsl::Real(columns), vsl::Real(rows)});
}

// An instance made as game code makes it (instance_create_depth); null when
// none was made.
inline CInstance* Make(GameHarness& game, double x, double y, double depth, int32_t object) {
    const ScriptValue id = stagetest::B("instance_create_depth",
                                        {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)});
    return game.Find(game::scripts::IdOf(id));
}

// The heroine kept alive through a long run: her hit points full and
// invincible, so a fight measured for thousands of frames stays that fight.
// False when she is gone.
inline bool HoldHeroine(GameHarness& game) {
    const std::vector<CInstance*> heroine = game.InstancesOf("player");
    if (heroine.size() != 1) return false;
    game.SetGlobal("hp", vsl::Real(1000));
    game.Set(heroine[0], "invincible", vsl::Real(1));
    return true;
}

// The measured frames: `each` before every frame (what holds the scene where
// it is measured), then the counters "frames/s" (the rate) and "instances".
// False, the benchmark stopped with `fault`, when a frame met a runtime
// error or `holds` (when given) is false after the frames.
inline bool MeasureFrames(benchmark::State& state, GameHarness& game, const char* fault,
                          const std::function<void()>& each = {}, const std::function<bool()>& holds = {}) {
    int64_t frames = 0;
    for (auto _ : state) {
        if (each) each();
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || (holds && !holds())) {
        state.SkipWithError(fault);
        return false;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
    return true;
}

} // namespace stagebench
