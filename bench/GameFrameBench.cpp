// The project's frame-cost figure: one whole frame of the generated game as
// a player has it (the game step with its draw, the application surface
// stretched onto the back buffer, and present) at the game's default
// 1280 x 720 window, on the software device. Argument 0 is the boot room
// (the settings screen the game starts on), 1 the generated file's first
// stage with the heroine standing in it, entered from the boot, and 2 the
// second stage (room 6) with its enemies and the heroine's picture leaving
// its after-images (one every fifteen steps, five alive at once).
//
// The benchmark fails loudly when the frame it measures is not the one a
// player sees: the window must have taken its default size and every
// iteration must present a frame on the software device.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "platform/Graphics/GfxSwapChain.h"
#include "game/player/PlayerStage.h"
#include "game/stages/StagesFixture.h"
#include "game/system/GameStart.h"
#include "support/GameHarness.h"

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

void BM_GameFrame1280x720(benchmark::State& state) {
    const bool stage = state.range(0) != 0;
    const bool second = state.range(0) == 2;
    GameHarness game;
    game.DrawPixels();
    if (second) {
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
    game.Frames(kSettleFrames);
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
    const uint64_t before = PresentedFrames();
    for (auto _ : state)
        game.Frame();
    if (!game.RuntimeErrors().empty()) {
        state.SkipWithError(game.RuntimeErrors().front().c_str());
        return;
    }
    if (PresentedFrames() - before != static_cast<uint64_t>(state.iterations())) {
        state.SkipWithError("frames were not presented on the software device");
        return;
    }
    state.SetLabel(second  ? "second stage (room " + std::to_string(stagetest::kStage1Room) + ")"
                   : stage ? "first stage (room " + std::to_string(playerstage::kStage00) + ")"
                           : "boot room");
    state.counters["after-images"] = static_cast<double>(afterImages);
    state.counters["instances"] = static_cast<double>(game.Instances().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameFrame1280x720)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
