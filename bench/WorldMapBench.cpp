// The world map of the stage camera on the generated first stage: a full
// redraw of its surface for a run that has visited every cell, against the
// same redraw of a run that has visited none (the walk over the grid
// without a tile drawn); and one play frame of the camera's Draw (the
// mini-map), against drawing the finished map surface alone.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/PlayerStage.h"
#include "game/scripts/script_cells.h"
#include "game/ui/scroll_draw.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"

extern "C" void vsl_Object_scroll_Draw_0(CInstance*, CInstance*);

namespace {

ScriptValue MapBenchCall(const char* name, std::initializer_list<ScriptValue> values) {
    std::vector<ScriptValue> args(values);
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), Builtin_FindByName(name),
                        pointers.data());
    return result;
}

double MapBenchNum(const ScriptValue& v) {
    return game::scripts::Num(v);
}

// The first stage on the software device, its save data as long as a run
// leaves it, every inner cell visited or none; its camera, or null (and
// the benchmark skipped) when that fails.
CInstance* MapBenchStage(benchmark::State& state, GameHarness& game, bool visited) {
    game.DrawPixels();
    if (!(gamestart::StartGame(game) && playerstage::EnterStage00(game, true))) {
        state.SkipWithError("the game did not load, or the first stage has no heroine");
        return nullptr;
    }
    ScriptValue mark;
    ScriptValue_SetString(&mark, "#");
    game.SetGlobal("save_temp", mark, 1999);
    game.Frames(6);
    if (game.InstancesOf("scroll").size() != 1 || !game.RuntimeErrors().empty()) {
        state.SkipWithError("the first stage has no running camera");
        return nullptr;
    }
    ScriptValue_SetString(&mark, visited ? "1" : "#");
    for (int32_t i = 301; i <= 1353; ++i)
        game.SetGlobal("save_temp", mark, i);
    return game.InstancesOf("scroll")[0];
}

void MapBenchRedraw(benchmark::State& state, bool visited) {
    GameHarness game;
    CInstance* cam = MapBenchStage(state, game, visited);
    if (cam == nullptr) return;
    game::ui::ScrollDraw d;
    d.self = cam;
    d.other = cam;
    game::ui::ScrollDraw_Locals(d);
    for (auto _ : state)
        game::ui::ScrollDraw_MapRedraw(d);
    if (!game.RuntimeErrors().empty()) state.SkipWithError(game.RuntimeErrors().front().c_str());
    const double cells = MapBenchNum(game.Get(cam, "maxmap")), seen = MapBenchNum(game.Get(cam, "truemap"));
    if (cells != 530 || seen != (visited ? 530 : 0))
        state.SkipWithError("the redraw did not count the grid's cells");
}

void BM_WorldMap_RedrawEveryCellVisited(benchmark::State& state) {
    MapBenchRedraw(state, true);
}
BENCHMARK(BM_WorldMap_RedrawEveryCellVisited);

void BM_WorldMap_RedrawNoCellVisited(benchmark::State& state) {
    MapBenchRedraw(state, false);
}
BENCHMARK(BM_WorldMap_RedrawNoCellVisited);

void BM_WorldMap_PlayFrameMiniMap(benchmark::State& state) {
    GameHarness game;
    CInstance* cam = MapBenchStage(state, game, true);
    if (cam == nullptr) return;
    ScriptValue zero;
    ScriptValue_SetReal(&zero, 0);
    game.Set(cam, "writing_true", zero);
    game.Set(cam, "pause_count", zero);
    // A play frame leaves the camera's position alone; past the mini-map it
    // would be set to 0.
    ScriptValue mark;
    ScriptValue_SetReal(&mark, -1);
    game.Set(cam, "x", mark);
    for (auto _ : state)
        vsl_Object_scroll_Draw_0(cam, cam);
    if (!game.RuntimeErrors().empty()) state.SkipWithError(game.RuntimeErrors().front().c_str());
    if (MapBenchNum(MapBenchCall("surface_exists", {game.Get(cam, "map_surf")})) == 0)
        state.SkipWithError("the camera has no map surface");
    if (MapBenchNum(game.Get(cam, "x")) != -1)
        state.SkipWithError("the play frame went on past the mini-map");
}
BENCHMARK(BM_WorldMap_PlayFrameMiniMap);

void BM_WorldMap_MapSurfaceAlone(benchmark::State& state) {
    GameHarness game;
    CInstance* cam = MapBenchStage(state, game, true);
    if (cam == nullptr) return;
    const ScriptValue surface = game.Get(cam, "map_surf");
    ScriptValue x, y;
    ScriptValue_SetReal(&x, 20);
    ScriptValue_SetReal(&y, 310);
    MapBenchCall("surface_set_target", {surface});
    MapBenchCall("surface_reset_target", {});
    for (auto _ : state)
        MapBenchCall("draw_surface", {surface, x, y});
    if (!game.RuntimeErrors().empty()) state.SkipWithError(game.RuntimeErrors().front().c_str());
}
BENCHMARK(BM_WorldMap_MapSurfaceAlone);

} // namespace
