// The project's frame-cost figure: one whole frame of the generated game as
// a player has it (the game step with its draw, the application surface
// stretched onto the back buffer, and present) at the game's default
// 1280 x 720 window, on the software device. Argument 0 is the boot room
// (the settings screen the game starts on), 1 the generated file's first
// stage with the heroine standing in it, entered from the boot.
//
// The benchmark fails loudly when the frame it measures is not the one a
// player sees: the window must have taken its default size and every
// iteration must present a frame on the software device.
#include <benchmark/benchmark.h>

#include <string>

#include "Files/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "Host/Graphics/GfxSwapChain.h"
#include "game/player/PlayerStage.h"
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

void BM_GameFrame1280x720(benchmark::State& state) {
    const bool stage = state.range(0) != 0;
    GameHarness game;
    game.DrawPixels();
    if (stage) {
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
    state.SetLabel(stage ? "first stage (room " + std::to_string(playerstage::kStage00) + ")" : "boot room");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameFrame1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
