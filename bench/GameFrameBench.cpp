// The project's frame-cost figure: one whole frame of the generated game as
// a player has it (the game step with its draw, the application surface
// stretched onto the back buffer, and present) at the game's default
// 1280 x 720 window, on the software device. Argument 0 is the boot room
// (the settings screen the game starts on), 1 the generated file's first
// stage with the heroine standing in it, entered from the boot, 2 the
// second stage (room 6) with its enemies and the heroine's picture leaving
// its after-images (one every fifteen steps, five alive at once), 3 the
// third stage (room 7) in the cell of the elevator with the longest rope,
// its chain of links on screen, and 4 the fourth stage (room 8) in its
// busiest cell, the one its controller fills with the most instances. The
// cells of rooms 7 and 8 are found in their controllers' cell tables, so
// the cases follow the rooms when their layout changes. The paced cases
// play the four stage cases at the game's 60 frames a second, as the real
// program's window does.
//
// The benchmark fails loudly when the frame it measures is not the one a
// player sees: the window must have taken its default size, every
// iteration must present a frame on the software device, and a cell case
// must show its cell with what the case is about.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "platform/Graphics/GfxSwapChain.h"
#include "game/player/PlayerStage.h"
#include "game/stages/StagesFixture.h"
#include "game/stages/stage02_cells.h"
#include "game/stages/stage03_cells.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"
#include "StageBench.h"

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
// The boot screen gives the window its size on its first steps; the
// display change it asks for lands a few frames later.
constexpr int kSettleFrames = 30;

// Frames the software device presented; none on a null device, which draws
// no pixel.
uint64_t PresentedFrames() {
    const auto& chain = GR_D3D_SwapChain();
    const auto& device = GR_D3D_Device();
    return chain && device && !device->IsNull() ? chain->PresentCount() : 0;
}

// The second stage entered as its room change enters it, after the boot.
bool EnterStage01(GameHarness& game) {
    if (!gamestart::StartGame(game)) return false;
    game.SetGlobal("mapchange_pos", vsl::Real(0));
    stagetest::B("room_goto", {vsl::Real(stagetest::kStage1Room)});
    game.Frame();
    if (stagetest::CurrentRoom() != stagetest::kStage1Room || game.InstancesOf("player").size() != 1) return false;
    stagetest::GiveNeighbours(game);
    return true;
}

// A cell of a stage and the place the heroine is put to show it.
struct CellScene {
    std::string cell;
    double x = 0, y = 0;
};

// The length of a spawn's rope (its rope_array's segments); 0 for none.
double RopeLength(const game::stages::CellSpawn& spawn) {
    double length = 0;
    for (const game::stages::CellSetting& setting : spawn.settings)
        if (setting.var == &game::scripts::rope_array && setting.kind == game::stages::CellSetting::Kind::Array)
            for (size_t i = 0; i + 1 < setting.values.size(); i += 2)
                length += std::hypot(setting.values[i], setting.values[i + 1]);
    return length;
}

// Stage 2's elevator with the longest rope: the most chain links on screen.
// The heroine stands at the cabin's place.
std::optional<CellScene> LongestElevatorCell() {
    std::optional<CellScene> best;
    double longest = 0;
    const game::stages::StageCells& cells = game::stage02::Stage2Cells();
    for (const auto* group : {&cells.group1, &cells.group2})
        for (const game::stages::CellSpawn& spawn : *group)
            if (spawn.object == obj_gimmick_elevator && spawn.requiredSlot < 0 && RopeLength(spawn) > longest) {
                longest = RopeLength(spawn);
                best = CellScene{spawn.cell, spawn.x, spawn.y};
            }
    return best;
}

// Stage 3's cell that its controller fills with the most instances; the
// heroine stands at the middle one of them (by height), where its enemies
// are.
std::optional<CellScene> BusiestCell() {
    std::map<std::string, std::vector<const game::stages::CellSpawn*>> byCell;
    const game::stages::StageCells& cells = game::stage03::Stage3Cells();
    for (const auto* group : {&cells.group1, &cells.group2})
        for (const game::stages::CellSpawn& spawn : *group)
            if (spawn.requiredSlot < 0) byCell[spawn.cell].push_back(&spawn);
    const auto busiest = std::max_element(byCell.begin(), byCell.end(), [](const auto& a, const auto& b) {
        return a.second.size() < b.second.size();
    });
    if (busiest == byCell.end()) return std::nullopt;
    std::vector<const game::stages::CellSpawn*> spawns = busiest->second;
    std::sort(spawns.begin(), spawns.end(), [](const auto* a, const auto* b) { return a->y < b->y; });
    const game::stages::CellSpawn* middle = spawns[spawns.size() / 2];
    return CellScene{busiest->first, middle->x, middle->y};
}

// View 0's rectangle holds the point.
bool InView(double x, double y) {
    const ScriptValue camera = stagetest::B("view_get_camera", {vsl::Real(0)});
    const double vx = stagetest::Num(stagetest::B("camera_get_view_x", {camera}));
    const double vy = stagetest::Num(stagetest::B("camera_get_view_y", {camera}));
    const double vw = stagetest::Num(stagetest::B("camera_get_view_width", {camera}));
    const double vh = stagetest::Num(stagetest::B("camera_get_view_height", {camera}));
    return x >= vx && x < vx + vw && y >= vy && y < vy + vh;
}

// The controller's settled cell is the scene's, and `shown` holds.
bool InCell(GameHarness& game, const char* controller, const CellScene& scene, const std::function<bool()>& shown) {
    const std::vector<CInstance*> task = game.InstancesOf(controller);
    return task.size() == 1 && vsl::Equal(game.Get(task[0], "map_string_temp"), vsl::Text(scene.cell.c_str())) &&
           shown();
}

// The stage room entered from the boot with the heroine at the scene's
// place, held there (full health, invincible) so that the camera stays in
// the cell; false (the benchmark stopped) when the room did not start or
// the cell with what `shown` asks for is not on screen once there.
bool EnterCell(benchmark::State& state, GameHarness& game, int32_t room, const char* controller,
               const std::optional<CellScene>& scene, const std::function<bool()>& shown, const char* fault) {
    if (!scene) {
        state.SkipWithError("the stage's cell table has no such cell");
        return false;
    }
    if (!stagebench::EnterStage(
            state, game, {.room = room, .with = {"player", controller}, .heroine = {{scene->x, scene->y}}, .settle = 0}))
        return false;
    for (int32_t f = 0; f < 90; ++f) {
        stagebench::HoldHeroine(game);
        game.Frame();
    }
    if (!InCell(game, controller, *scene, shown)) {
        state.SkipWithError(("cell " + scene->cell + ": " + fault).c_str());
        return false;
    }
    return true;
}

// An elevator of the room whose rope is on screen: its cabin in view, its
// rope of at least two segments.
bool ElevatorChainShown(GameHarness& game) {
    for (CInstance* lift : game.InstancesOf("gimmick_elevator")) {
        const double x = stagetest::Num(game.Get(lift, "x")), y = stagetest::Num(game.Get(lift, "y"));
        const double pairs = stagetest::Num(stagetest::B("array_length_1d", {game.Get(lift, "rope_array")})) / 2;
        if (pairs >= 2 && InView(x, y) && InView(x, y - 32)) return true;
    }
    return false;
}

// One case of the frame; paced, each frame starts a 60th of a second after
// the one before, as the real program's frame loop starts them, and the
// wait between (the loop's sleep) is not timed.
void GameFrame(benchmark::State& state, bool paced) {
    const int64_t scene = state.range(0);
    const bool stage = scene != 0;
    const bool second = scene == 2;
    GameHarness game;
    game.DrawPixels();
    std::function<void()> each = [] {};
    // What a cell case shows, checked again after the measured frames.
    std::function<bool()> holds = [] { return true; };
    std::string label;
    if (scene == 3) {
        const std::optional<CellScene> lift = LongestElevatorCell();
        const auto shown = [&] { return ElevatorChainShown(game); };
        if (!EnterCell(state, game, stagetest::kStage2Room, "stage02_task", lift, shown,
                       "no elevator's chain is on screen"))
            return;
        holds = [&, lift, shown] { return InCell(game, "stage02_task", *lift, shown); };
        label = "third stage (room " + std::to_string(stagetest::kStage2Room) + "), the elevator's chain";
    } else if (scene == 4) {
        const std::optional<CellScene> busiest = BusiestCell();
        const auto shown = [&] { return game.Instances().size() > 40; };
        if (!EnterCell(state, game, stagetest::kStage3Room, "stage03_task", busiest, shown,
                       "the cell holds few instances"))
            return;
        holds = [&, busiest, shown] { return InCell(game, "stage03_task", *busiest, shown); };
        label = "fourth stage (room " + std::to_string(stagetest::kStage3Room) + "), cell " + busiest->cell;
    } else if (second) {
        if (!EnterStage01(game)) {
            state.SkipWithError("the game did not load, or the second stage has no heroine");
            return;
        }
        // Past the room's fade-in, with the after-images of five turns of
        // the picture's count alive.
        game.Frames(90);
    } else if (stage) {
        // Entered from the boot as the game enters it, the heroine's
        // neighbours set as the stage trace sets them.
        if (!(gamestart::StartGame(game) && playerstage::EnterStage00(game, true))) {
            state.SkipWithError("the game did not load, or the first stage has no heroine");
            return;
        }
    } else if (!game.LoadGame(GameHarness::GameFile())) {
        state.SkipWithError("the game file did not load");
        return;
    }
    if (scene >= 3) each = [&] { stagebench::HoldHeroine(game); };
    for (int32_t f = 0; f < kSettleFrames; ++f) {
        each();
        game.Frame();
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError(game.RuntimeErrors().front().c_str());
        return;
    }
    if (Display_GetWindowWidth() != kWindowWidth || Display_GetWindowHeight() != kWindowHeight) {
        state.SkipWithError("the window did not take its default 1280 x 720 size");
        return;
    }
    const size_t afterImages = game.InstancesOf("after_effect_ob").size();
    if (second && afterImages < 3) {
        state.SkipWithError("the heroine's picture left fewer than three after-images");
        return;
    }
    const uint64_t before = PresentedFrames(), drawsBefore = VertexBuilder_Stats().drawCalls;
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    Clock::time_point frameStart = Clock::now();
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            std::this_thread::sleep_until(frameStart + period);
            frameStart = Clock::now();
            state.ResumeTiming();
        }
        each();
        game.Frame();
    }
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError(game.RuntimeErrors().front().c_str());
        return;
    }
    if (PresentedFrames() - before != static_cast<uint64_t>(state.iterations())) {
        state.SkipWithError("frames were not presented on the software device");
        return;
    }
    if (!holds()) {
        state.SkipWithError("the measured frames left the cell they were to show");
        return;
    }
    if (label.empty())
        label = second  ? "second stage (room " + std::to_string(stagetest::kStage1Room) + ")"
                : stage ? "first stage (room " + std::to_string(playerstage::kStage00) + ")"
                        : "boot room";
    state.SetLabel(label);
    state.counters["after-images"] = static_cast<double>(afterImages);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
    state.counters["draws"] = static_cast<double>(VertexBuilder_Stats().drawCalls - drawsBefore) /
                              static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}
void BM_GameFrame1280x720(benchmark::State& state) {
    GameFrame(state, false);
}
BENCHMARK(BM_GameFrame1280x720)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The stage cases at the game's pace. Frames back to back find the last
// frame's pixels, textures and instances still in the processor's caches;
// at 60 frames a second, other work on the machine has taken the caches in
// the 14 ms or so between two frames, and every frame starts cold, as it
// does in the real program. The difference between the two is what a
// frame in the window costs more than a frame back to back.
void BM_GameFramePaced1280x720(benchmark::State& state) {
    GameFrame(state, true);
}
BENCHMARK(BM_GameFramePaced1280x720)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
