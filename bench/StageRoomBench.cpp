// The whole frame (game step and draw, through the game harness) of each
// stage room of the generated game, with the game code that exists, beside
// the same frame of the empty debug room as the floor every frame pays.
// The counter "frames/s" is the rate a room's frames run at.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"
#include "game/GameTestValues.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"
#include "StageBench.h"

namespace {

using stagebench::EnterStage;
using stagebench::Make;
using stagebench::MeasureFrames;

// The frames of a room measured, the heroine (where there is one) kept
// alive so that a long run among the enemies stays in the room: false
// (stopped) when a frame met a runtime error or left the room.
bool MeasureRoomFrames(benchmark::State& state, GameHarness& game, int32_t room) {
    return MeasureFrames(
        state, game, "the room did not run its frames cleanly", [&] { stagebench::HoldHeroine(game); },
        [&] { return stagetest::CurrentRoom() == room; });
}

// Room 10 is the empty debug room; 5 to 8 are the stages.
void BM_StageRoomFrame(benchmark::State& state) {
    const auto room = static_cast<int32_t>(state.range(0));
    GameHarness game;
    // Past the room's fade-in and first cell change.
    if (!EnterStage(state, game, {.room = room})) return;
    MeasureRoomFrames(state, game, room);
}
BENCHMARK(BM_StageRoomFrame)->Arg(10)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// Stage 0 in its opening's cells: the far backdrop, the inori group, the
// drifting object and the thirty fireflies in view (drawn only there),
// beside the same room at its own start above.
void BM_Stage0SceneryFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterStage(
            state, game,
            {.room = stagetest::kStage0Room, .with = {"player"}, .heroine = {{5440, 1440}}, .settle = 60}))
        return;
    const std::vector<CInstance*> controller = game.InstancesOf("stage00_task");
    if (controller.size() != 1 || !vsl::Equal(game.Get(controller[0], "map_string_temp"), vsl::Text("a")) ||
        game.InstancesOf("stage00_hotaru_ob").size() != 30) {
        state.SkipWithError("the camera did not reach the opening's cells with their fireflies");
        return;
    }
    MeasureRoomFrames(state, game, stagetest::kStage0Room);
}
BENCHMARK(BM_Stage0SceneryFrame)->Unit(benchmark::kMillisecond);

// The middle of the first cell `letter` on the camera's world map of a
// stage whose corner on the map is (column0, row0); false when none. The
// cells are 640 x 360.
bool CellOnTheMap(GameHarness& game, char letter, int32_t column0, int32_t row0, double* x, double* y) {
    CInstance* camera = game.InstancesOf("scroll")[0];
    for (int32_t row = row0; row < row0 + 12; ++row) {
        const std::string line = gametest::TextOf(game.Get(camera, "maps", row));
        for (int32_t column = column0; column < 25 && column < static_cast<int32_t>(line.size()); ++column)
            if (line[static_cast<size_t>(column)] == letter) {
                *x = (column - column0) * 640 + 320;
                *y = (row - row0) * 360 + 300;
                return true;
            }
    }
    return false;
}

// Stage 2 with cell "J" filled (its 26 spawned instances) about the
// heroine, beside the same room at its own start above. The cell is found
// on the camera's world map.
void BM_Stage2CellJFrame(benchmark::State& state) {
    GameHarness game;
    double cellX = -1, cellY = -1;
    bool found = false;
    // The stage's corner of the world map is (3, 13).
    const auto findCell = [&](GameHarness& g) { found = CellOnTheMap(g, 'J', 3, 13, &cellX, &cellY); };
    if (!EnterStage(
            state, game,
            {.room = stagetest::kStage2Room, .with = {"scroll", "player"}, .entered = findCell, .settle = 0}))
        return;
    if (!found) {
        state.SkipWithError("no cell J on the world map");
        return;
    }
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, vsl::Real(cellX));
    vsl::Set(heroine, game::scripts::bv_y, vsl::Real(cellY));
    game.Frames(60);
    const std::vector<CInstance*> controller = game.InstancesOf("stage02_task");
    if (controller.size() != 1 || !vsl::Equal(game.Get(controller[0], "map_string_temp"), vsl::Text("J")) ||
        game.InstancesOf("NSenemy_0_090").size() < 19) {
        state.SkipWithError("the camera did not reach cell J with its spawns");
        return;
    }
    MeasureRoomFrames(state, game, stagetest::kStage2Room);
}
BENCHMARK(BM_Stage2CellJFrame)->Unit(benchmark::kMillisecond);

// Stage 3's room with the heroine on the sword fighter's arena floor in
// "H" and the camera on her, the arena already begun so that the stage
// makes no boss of its own; false (the benchmark stopped) when the room
// did not start with the heroine and the status display.
bool EnterSwordArena(benchmark::State& state, GameHarness& game) {
    return EnterStage(state, game,
                      {.room = stagetest::kStage3Room,
                       .with = {"player", "gauge"},
                       .visit = [](GameHarness& g) { g.SetGlobal("save_temp", vsl::Text("1"), 237); },
                       .heroine = {{12600, 2784}},
                       .settle = 60});
}

// Stage 3's sword fighter in its arena in "H", held in the hold of its
// rope lash (the rope cast, its 20 links drawn) with its after-image
// history full, the heroine on the arena floor and the camera on her,
// beside the empty room's frame above.
void BM_Stage3SwordFighterFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterSwordArena(state, game)) return;
    CInstance* boss = Make(game, 12800, 2784, 300, obj_NSenemy_0_140);
    if (boss == nullptr) {
        state.SkipWithError("the boss was not made");
        return;
    }
    const int32_t bossId = boss->id;
    game.Set(boss, "appearance", vsl::Real(1));
    game.Set(game.InstancesOf("gauge")[0], "boss_mode", vsl::Real(1));
    // The lash's hold: the rope out at full length and held, its count kept.
    const auto hold = [&] {
        for (const auto& [name, value] : {std::pair<const char*, double>{"attack_number", 3},
                                          {"attack_01h", 10},
                                          {"attack_01a", 50},
                                          {"attack_01b", 16},
                                          {"attack_01c", 1},
                                          {"attack_01e", 1},
                                          {"attack_01f", 0},
                                          {"sprite_anim", 539}})
            game.Set(boss, name, vsl::Real(value));
    };
    for (int32_t f = 0; f < 20; ++f) {
        hold();
        game.Frame();
    }
    const double history = stagetest::Num(stagetest::B("array_length_1d", {game.Get(boss, "afterarray_x")}));
    if (game.Find(bossId) == nullptr || history < 16 ||
        !vsl::Truthy(
            stagetest::B("point_in_rectangle",
                         {vsl::Real(12800), vsl::Real(2784), game.Get(game.InstancesOf("gauge")[0], "xx"),
                          game.Get(game.InstancesOf("gauge")[0], "yy"),
                          vsl::Real(stagetest::Num(game.Get(game.InstancesOf("gauge")[0], "xx")) + 640),
                          vsl::Real(stagetest::Num(game.Get(game.InstancesOf("gauge")[0], "yy")) + 360)}))) {
        state.SkipWithError("the boss is not in view in its lash with a full history");
        return;
    }
    MeasureFrames(state, game, "the lash did not run its frames cleanly", hold, [&] {
        return game.Find(bossId) != nullptr && stagetest::Num(game.Get(boss, "sprite_index")) == 539;
    });
}
BENCHMARK(BM_Stage3SwordFighterFrame)->Unit(benchmark::kMillisecond);

// The sword fighter in its orb barrage in "H": both orbs out, the five
// homing pairs and the fire made, and a great sword stuck in the arena
// floor with its gear, beside the empty room's frame above. The barrage
// ends on its own, so a fixed count of frames is measured inside it.
void BM_Stage3SwordFighterOrbsFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterSwordArena(state, game)) return;
    CInstance* boss = Make(game, 12800, 2784, 300, obj_NSenemy_0_140);
    CInstance* sword = Make(game, 13000, 2784 - 128, 310, obj_NSenemy_0_141);
    if (boss == nullptr || sword == nullptr) {
        state.SkipWithError("the boss or its sword was not made");
        return;
    }
    const int32_t bossId = boss->id, swordId = sword->id;
    game.Set(boss, "appearance", vsl::Real(1));
    game.Set(sword, "set_dir", vsl::Real(-45));
    game.Set(game.InstancesOf("gauge")[0], "boss_mode", vsl::Real(1));
    for (int32_t f = 0;
         f < 40 && game.Find(swordId) != nullptr && stagetest::Num(game.Get(sword, "landing")) != 1; ++f)
        game.Frame();
    if (game.Find(swordId) == nullptr || stagetest::Num(game.Get(sword, "landing")) != 1) {
        state.SkipWithError("the sword did not stick in the floor");
        return;
    }
    const int32_t gearId = static_cast<int32_t>(stagetest::Num(game.Get(sword, "end_ob")));
    game.Set(boss, "attack_number", vsl::Real(6));
    game.Set(boss, "attack_interval", vsl::Real(0));
    const auto inBarrage = [&] {
        return game.Find(bossId) != nullptr && game.Find(swordId) != nullptr &&
               game.Find(gearId) != nullptr && stagetest::Num(game.Get(boss, "attack_number")) == 6 &&
               stagetest::Num(game.Get(boss, "obe_on")) == 1 && !game.InstancesOf("NSenemy_0_025").empty();
    };
    for (int32_t f = 0; f < 300 && game.InstancesOf("NSenemy_0_027").size() < 10; ++f)
        game.Frame();
    if (game.InstancesOf("NSenemy_0_027").size() < 10 || !inBarrage()) {
        state.SkipWithError("the barrage did not put out its orbs, five homing pairs and fire");
        return;
    }
    MeasureFrames(state, game, "the barrage did not run its frames cleanly", {}, inBarrage);
}
BENCHMARK(BM_Stage3SwordFighterOrbsFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

// A stage room on a later visit (the story card's slot `card` seen), past
// its fade-in, with the heroine at (x, y) for 60 frames: false (with the
// reason) when it did not start so.
bool LaterVisitTo(benchmark::State& state, GameHarness& game, int32_t room, int32_t card, double x,
                  double y) {
    const auto visit = [card](GameHarness& g) {
        stagebench::LaterVisit(g, {card});
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
            g.SetGlobal(zero, vsl::Real(0));
    };
    const auto pastTheFadeIn = [](GameHarness& g) {
        g.Set(g.InstancesOf("stage_task")[0], "count", vsl::Real(10));
        g.Set(g.InstancesOf("stage_task")[0], "blackcount", vsl::Real(0));
    };
    return EnterStage(state, game,
                      {.room = room,
                       .with = {"player", "stage_task"},
                       .visit = visit,
                       .entered = pastTheFadeIn,
                       .heroine = {{x, y}},
                       .settle = 60});
}

// Room 7 so, the story card of its second visit seen.
bool Stage2LaterVisit(benchmark::State& state, GameHarness& game, double x, double y) {
    return LaterVisitTo(state, game, stagetest::kStage2Room, 231, x, y);
}

// Stage 3's cell "h" as its controller fills it about the heroine at
// (7200, 3552): the twelve coiled body rings, the two seven-body heads,
// the two tailed walkers and the helix flier, measured in the flier's
// burst (its volleys and orbiting pairs streaming) with both heads
// releasing their homing orbs; beside the empty room 10 above. The burst is
// held inside its firing window, a release of both heads called every 100
// frames (each is 30 steps, its orbs live 100), and the heroine's blows
// and her hit points kept off the scene.
void BM_Stage3CellHFrame(benchmark::State& state) {
    GameHarness game;
    if (!LaterVisitTo(state, game, stagetest::kStage3Room, 235, 7200, 3552)) return;
    const std::vector<CInstance*> controller = game.InstancesOf("stage03_task");
    const std::vector<CInstance*> heads = game.InstancesOf("NSenemy_0_156");
    const std::vector<CInstance*> flier = game.InstancesOf("NSenemy_0_158");
    if (controller.size() != 1 || !vsl::Equal(game.Get(controller[0], "map_string_temp"), vsl::Text("h")) ||
        heads.size() != 2 || flier.size() != 1) {
        state.SkipWithError("the camera did not reach cell h with its two heads and the helix flier");
        return;
    }
    const int32_t ids[] = {heads[0]->id, heads[1]->id, flier[0]->id};
    const auto present = [&] {
        for (const int32_t id : ids)
            if (game.Find(id) == nullptr) return false;
        return true;
    };
    const auto num = [&](CInstance* who, const char* name) { return stagetest::Num(game.Get(who, name)); };
    int64_t frame = 0;
    const auto hold = [&] {
        stagebench::HoldHeroine(game);
        if (!present()) return;
        game.Set(flier[0], "attack", vsl::Real(1));
        if (num(flier[0], "attack_count") >= 290) game.Set(flier[0], "attack_count", vsl::Real(60));
        if (frame++ % 100 == 0)
            for (CInstance* head : heads)
                game.Set(head, "attack_on", vsl::Real(1));
    };
    const auto inTheBurst = [&] {
        return present() && num(flier[0], "attack") == 1 && num(flier[0], "attack_count") >= 50 &&
               !game.InstancesOf("NSenemy_0_158a").empty() && game.InstancesOf("NSenemy_0_156b").size() >= 60;
    };
    for (int32_t f = 0; f < 120 && !inTheBurst(); ++f) {
        hold();
        game.Frame();
    }
    if (!inTheBurst()) {
        state.SkipWithError("the flier's burst and the heads' orbs did not come out");
        return;
    }
    if (!MeasureFrames(state, game, "the cell did not run its frames in the burst", hold, inTheBurst)) return;
    state.counters["orbs"] = static_cast<double>(game.InstancesOf("NSenemy_0_156b").size());
    state.counters["shots"] = static_cast<double>(game.InstancesOf("NSenemy_0_158a").size() +
                                                  game.InstancesOf("NSenemy_0_158b").size());
}
BENCHMARK(BM_Stage3CellHFrame)->Unit(benchmark::kMillisecond);

// Is the controller's cell `letter`, with `count` of `object` made?
bool InCell(GameHarness& game, const char* letter, const char* object, size_t count) {
    const std::vector<CInstance*> controller = game.InstancesOf("stage02_task");
    return controller.size() == 1 &&
           vsl::Equal(game.Get(controller[0], "map_string_temp"), vsl::Text(letter)) &&
           game.InstancesOf(object).size() == count;
}

// Stage 2 with its controller's two six-armed enemies of cell "d" about the
// heroine (arms, chains and hit boxes laid out, in view) and the three
// serpents of cell "A" standing where the controller places them, off
// screen, composing their surfaces every frame all the same; beside the
// empty room 10 above.
void BM_Stage2ArmsAndSerpentsFrame(benchmark::State& state) {
    GameHarness game;
    // Between the two six-armed enemies of cell "d" (10120, 3792 and 10880,
    // 3768), on their floor.
    if (!Stage2LaterVisit(state, game, 10500, 3900)) return;
    for (const double x : {3680.0, 4640.0, 4160.0})
        Make(game, x, x == 4160.0 ? 3800 : 3864, 500, obj_NSenemy_0_083);
    game.Frames(10);
    if (!InCell(game, "d", "NSenemy_0_080", 2) || game.InstancesOf("NSenemy_0_083").size() != 3) {
        state.SkipWithError("the camera did not reach cell d with its two six-armed enemies");
        return;
    }
    if (game.InstancesOf("NSenemy_0_081").empty()) {
        state.SkipWithError("the six-armed enemies laid out no arms");
        return;
    }
    if (!MeasureRoomFrames(state, game, stagetest::kStage2Room)) return;
    state.counters["hit boxes"] = static_cast<double>(game.InstancesOf("NSenemy_0_081").size());
}
BENCHMARK(BM_Stage2ArmsAndSerpentsFrame)->Unit(benchmark::kMillisecond);

// Stage 2 with its controller's three walking dragons of cell "s" about the
// heroine and a rooted creature beside them, all four composing their
// surfaces in view; beside the empty room 10 above.
void BM_Stage2DragonsAndCreatureFrame(benchmark::State& state) {
    GameHarness game;
    // Among the dragons of cell "s" (4480, 5120 and 5760 at y 2752).
    if (!Stage2LaterVisit(state, game, 5120, 2800)) return;
    Make(game, 5300, 2700, 500, obj_NSenemy_0_086);
    game.Frames(10);
    if (!InCell(game, "s", "NSenemy_0_084", 3) || game.InstancesOf("NSenemy_0_086").size() != 1) {
        state.SkipWithError("the camera did not reach cell s with its three dragons");
        return;
    }
    MeasureRoomFrames(state, game, stagetest::kStage2Room);
}
BENCHMARK(BM_Stage2DragonsAndCreatureFrame)->Unit(benchmark::kMillisecond);

} // namespace
