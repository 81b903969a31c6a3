// The whole frame (game step and draw, through the game harness) of each
// stage room of the generated game, with the game code that exists, beside
// the same frame of the empty debug room as the floor every frame pays.
// The counter "frames/s" is the rate a room's frames run at.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "Files/Variable/Variable_BuiltIn.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"
#include "game/GameTestValues.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"

namespace {

// The measured frames of a room that has been set up: the loop, then the
// rate and the instance count, or an error when a frame stopped in a
// runtime error or left the room. False on the error.
bool MeasureFrames(benchmark::State& state, GameHarness& game, int32_t room) {
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || stagetest::CurrentRoom() != room) {
        state.SkipWithError("the room did not run its frames cleanly");
        return false;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
    return true;
}

// Room 10 is the empty debug room; 5 to 8 are the stages.
void BM_StageRoomFrame(benchmark::State& state) {
    const int32_t room = static_cast<int32_t>(state.range(0));
    GameHarness game;
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return;
    }
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(room)});
    game.Frame();
    if (stagetest::CurrentRoom() != room) {
        state.SkipWithError(("room " + std::to_string(room) + " did not start").c_str());
        return;
    }
    stagetest::GiveNeighbours(game);
    // Past the room's fade-in and first cell change.
    game.Frames(30);
    MeasureFrames(state, game, room);
}
BENCHMARK(BM_StageRoomFrame)->Arg(10)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// Stage 0 in its opening's cells: the far backdrop, the inori group, the
// drifting object and the thirty fireflies in view (drawn only there),
// beside the same room at its own start above.
void BM_Stage0SceneryFrame(benchmark::State& state) {
    GameHarness game;
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return;
    }
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(stagetest::kStage0Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage0Room || game.InstancesOf("player").size() != 1) {
        state.SkipWithError("room 5 did not start with the heroine");
        return;
    }
    stagetest::GiveNeighbours(game);
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, vsl::Real(5440));
    vsl::Set(heroine, game::scripts::bv_y, vsl::Real(1440));
    game.Frames(60);
    const std::vector<CInstance*> controller = game.InstancesOf("stage00_task");
    if (controller.size() != 1 || !vsl::Equal(game.Get(controller[0], "map_string_temp"), vsl::Text("a")) ||
        game.InstancesOf("stage00_hotaru_ob").size() != 30) {
        state.SkipWithError("the camera did not reach the opening's cells with their fireflies");
        return;
    }
    MeasureFrames(state, game, stagetest::kStage0Room);
}
BENCHMARK(BM_Stage0SceneryFrame)->Unit(benchmark::kMillisecond);

// Stage 2 with cell "J" filled (its 26 spawned instances) about the
// heroine, beside the same room at its own start above. The cell is found
// on the camera's world map.
void BM_Stage2CellJFrame(benchmark::State& state) {
    GameHarness game;
    if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the generated game did not load");
        return;
    }
    game.Frame();
    const std::vector<CInstance*> boot = game.InstancesOf("on_game");
    if (boot.empty()) {
        state.SkipWithError("the boot object did not start");
        return;
    }
    vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]);
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(stagetest::kStage2Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage2Room || game.InstancesOf("scroll").size() != 1 ||
        game.InstancesOf("player").size() != 1) {
        state.SkipWithError("room 7 did not start with its camera and the heroine");
        return;
    }
    stagetest::GiveNeighbours(game);
    // The stage's corner of the world map is (3, 13); its cells are 640 x 360.
    CInstance* camera = game.InstancesOf("scroll")[0];
    double cellX = -1, cellY = -1;
    for (int32_t row = 13; row < 25 && cellX < 0; ++row) {
        const std::string line = gametest::TextOf(game.Get(camera, "maps", row));
        for (int32_t column = 3; column < 25 && column < static_cast<int32_t>(line.size()); ++column)
            if (line[static_cast<size_t>(column)] == 'J') {
                cellX = (column - 3) * 640 + 320;
                cellY = (row - 13) * 360 + 300;
                break;
            }
    }
    if (cellX < 0) {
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
    MeasureFrames(state, game, stagetest::kStage2Room);
}
BENCHMARK(BM_Stage2CellJFrame)->Unit(benchmark::kMillisecond);

// Stage 3's room with the heroine on the sword fighter's arena floor in
// "H" and the camera on her, the arena already begun so that the stage
// makes no boss of its own; false (the benchmark stopped) when the room
// did not start with the heroine and the status display.
bool EnterSwordArena(benchmark::State& state, GameHarness& game) {
    if (!gamestart::StartGame(game)) {
        state.SkipWithError("the generated game did not start");
        return false;
    }
    game.SetGlobal("save_temp", vsl::Text("1"), 237);
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(stagetest::kStage3Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage3Room || game.InstancesOf("player").size() != 1 ||
        game.InstancesOf("gauge").size() != 1) {
        state.SkipWithError("room 8 did not start with the heroine and the status display");
        return false;
    }
    stagetest::GiveNeighbours(game);
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, vsl::Real(12600));
    vsl::Set(heroine, game::scripts::bv_y, vsl::Real(2784));
    game.Frames(60);
    return true;
}

// Stage 3's sword fighter in its arena in "H", held in the hold of its
// rope lash (the rope cast, its 20 links drawn) with its after-image
// history full, the heroine on the arena floor and the camera on her,
// beside the empty room's frame above.
void BM_Stage3SwordFighterFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterSwordArena(state, game)) return;
    const ScriptValue id =
        stagetest::B("instance_create_depth",
                     {vsl::Real(12800), vsl::Real(2784), vsl::Real(300), vsl::Real(obj_NSenemy_0_140)});
    CInstance* boss = game.Find(game::scripts::IdOf(id));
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
    int64_t frames = 0;
    for (auto _ : state) {
        hold();
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || game.Find(bossId) == nullptr ||
        stagetest::Num(game.Get(boss, "sprite_index")) != 539) {
        state.SkipWithError("the lash did not run its frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
BENCHMARK(BM_Stage3SwordFighterFrame)->Unit(benchmark::kMillisecond);

// The sword fighter in its orb barrage in "H": both orbs out, the five
// homing pairs and the fire made, and a great sword stuck in the arena
// floor with its gear, beside the empty room's frame above. The barrage
// ends on its own, so a fixed count of frames is measured inside it.
void BM_Stage3SwordFighterOrbsFrame(benchmark::State& state) {
    GameHarness game;
    if (!EnterSwordArena(state, game)) return;
    const auto make = [&](double x, double y, double depth, int32_t object) {
        return game.Find(game::scripts::IdOf(stagetest::B(
            "instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)})));
    };
    CInstance* boss = make(12800, 2784, 300, obj_NSenemy_0_140);
    CInstance* sword = make(13000, 2784 - 128, 310, obj_NSenemy_0_141);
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
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame();
        ++frames;
    }
    if (!game.RuntimeErrors().empty() || !inBarrage()) {
        state.SkipWithError("the barrage did not run its frames cleanly");
        return;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
}
BENCHMARK(BM_Stage3SwordFighterOrbsFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

// Room 7 on a later visit (the story card seen), past its fade-in, with
// the heroine at (x, y) for 60 frames: false (with the reason) when it did
// not start so.
bool Stage2LaterVisit(benchmark::State& state, GameHarness& game, double x, double y) {
    if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the generated game did not load");
        return false;
    }
    game.Frame();
    const std::vector<CInstance*> boot = game.InstancesOf("on_game");
    if (boot.empty()) {
        state.SkipWithError("the boot object did not start");
        return false;
    }
    vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]);
    for (int32_t k = 0; k < 400; ++k)
        game.SetGlobal("save_temp", vsl::Text("#"), k);
    game.SetGlobal("save_temp", vsl::Text("1"), 231);
    for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
        game.SetGlobal(zero, vsl::Real(0));
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(stagetest::kStage2Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage2Room || game.InstancesOf("player").size() != 1 ||
        game.InstancesOf("stage_task").size() != 1) {
        state.SkipWithError("room 7 did not start with the heroine");
        return false;
    }
    stagetest::GiveNeighbours(game);
    game.Set(game.InstancesOf("stage_task")[0], "count", vsl::Real(10));
    game.Set(game.InstancesOf("stage_task")[0], "blackcount", vsl::Real(0));
    CInstance* heroine = game.InstancesOf("player")[0];
    vsl::Set(heroine, game::scripts::bv_x, vsl::Real(x));
    vsl::Set(heroine, game::scripts::bv_y, vsl::Real(y));
    game.Frames(60);
    return true;
}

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
        stagetest::B("instance_create_depth", {vsl::Real(x), vsl::Real(x == 4160.0 ? 3800 : 3864),
                                               vsl::Real(500), vsl::Real(obj_NSenemy_0_083)});
    game.Frames(10);
    if (!InCell(game, "d", "NSenemy_0_080", 2) || game.InstancesOf("NSenemy_0_083").size() != 3) {
        state.SkipWithError("the camera did not reach cell d with its two six-armed enemies");
        return;
    }
    if (game.InstancesOf("NSenemy_0_081").empty()) {
        state.SkipWithError("the six-armed enemies laid out no arms");
        return;
    }
    if (!MeasureFrames(state, game, stagetest::kStage2Room)) return;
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
    stagetest::B("instance_create_depth",
                 {vsl::Real(5300), vsl::Real(2700), vsl::Real(500), vsl::Real(obj_NSenemy_0_086)});
    game.Frames(10);
    if (!InCell(game, "s", "NSenemy_0_084", 3) || game.InstancesOf("NSenemy_0_086").size() != 1) {
        state.SkipWithError("the camera did not reach cell s with its three dragons");
        return;
    }
    MeasureFrames(state, game, stagetest::kStage2Room);
}
BENCHMARK(BM_Stage2DragonsAndCreatureFrame)->Unit(benchmark::kMillisecond);

} // namespace
