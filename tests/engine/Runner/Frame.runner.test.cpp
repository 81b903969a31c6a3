// The frame loop on a virtual clock: pacing against the display, the game
// step between start and present, and the pending room codes acted on after
// the present; the message pump's quit; the overlay's bar limit.
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "platform/Graphics/GfxDisplay.h"
#include "platform/Graphics/GfxPresenters.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/LoadGame.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Debug/Profiler.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/StartUp.h"
#include "engine/Runner/Timing.h"
#include "platform/Window.h"
#include "engine/Runner/RunnerProcess.h"

#include <gtest/gtest.h>

#include "support/BuiltinCallSupport.h"

#include <string>
#include <vector>

namespace {

void Quiet(const char*) {}

uint64_t PresentCount() {
    return dynamic_cast<CMemoryPresenter&>(*GR_D3D_SwapChain()->GetPresenter()).Presents();
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timing_SetVirtualClock(true, 1000000);
        HostWindow_Startup();
        Graphics_SetOutput(Quiet, Quiet);
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
        Display_ResetSyncState();
        Display_SetChangeCountdown(0);
        Graphics_SetFramePacing(60, 1);
        ASSERT_TRUE(GR_D3D_Init(nullptr, 64, 48, DISPLAY_VSYNC));
        g_GameData = GameDataState();
        g_GameData.version2Runtime = false;
        g_Runner.running = true;
        g_Runner.nextGamePath.clear();
        g_PendingRoom = ROOM_NONE;
        g_Frame = FrameTiming();
        g_Frame.lastFrameStart = Timing_Microseconds();
        g_GameState = RunnerGameState();
    }
    void TearDown() override {
        // A room change starts a room that would pace later frames at its
        // own speed.
        RunningRooms_Clear();
        GR_Shutdown();
        Graphics_SetOutput(nullptr, nullptr);
        HostWindow_Shutdown();
        Timing_SetVirtualClock(false);
        g_Runner.running = false;
        g_Runner.nextGamePath.clear();
        g_PendingRoom = ROOM_NONE;
    }
};

TEST_F(FrameTest, SixtyFramesTakeAboutASecond) {
    uint64_t presents = PresentCount();
    int64_t start = Timing_Microseconds();
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(Runner_Frame(), 60);
    EXPECT_EQ(PresentCount() - presents, 60u);
    EXPECT_EQ(g_GameState.stepCounter, 60u);
    // Whether the frame sleeps or the present waits for the display, sixty
    // frames at 60 take about one second of the clock.
    int64_t spent = Timing_Microseconds() - start;
    EXPECT_GE(spent, 58 * 16666);
    EXPECT_LE(spent, 62 * 16667);
}

// The sound step runs inside the profiler's marker; with "-noaudio" it
// does nothing, and no marker is counted for it.
TEST_F(FrameTest, TheSoundStepIsProfiledOnlyWhenAudioIsOn) {
    const uint32_t soundKey = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::SoundTick);
    for (const bool noAudio : {false, true}) {
        g_CommandLine.noAudio = noAudio;
        Profiler::Start(nullptr, 0);
        Profiler::SetEnabled(true);
        Runner_Frame();
        int64_t calls = 0;
        for (int i = 0; i < Profiler::NodeCount(); ++i)
            if (Profiler::GetNode(i).key == soundKey) calls += Profiler::GetNode(i).calls;
        EXPECT_EQ(calls, noAudio ? 0 : 1) << "noaudio " << noAudio;
        Profiler::Shutdown();
    }
    g_CommandLine.noAudio = false;
}

// The start and the end of the frame each run inside their own marker.
TEST_F(FrameTest, TheFramesStartAndEndAreProfiled) {
    const uint32_t start = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::Start_Frame);
    const uint32_t end = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::End_Frame);
    Profiler::Start(nullptr, 0);
    Profiler::SetEnabled(true);
    Runner_Frame();
    int64_t starts = 0, ends = 0;
    for (int i = 0; i < Profiler::NodeCount(); ++i) {
        if (Profiler::GetNode(i).key == start) starts += Profiler::GetNode(i).calls;
        if (Profiler::GetNode(i).key == end) ends += Profiler::GetNode(i).calls;
    }
    Profiler::Shutdown();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

// The overlay's frame is the scene: its "Total" bar opens as the scene
// begins, after the pacing wait (whose bar goes with the frame before),
// and closes as the scene ends, so fps_real measures the frame's own work.
TEST_F(FrameTest, TheOverlaysFrameRunsFromTheSceneStartToItsEnd) {
    Runner_Frame();
    ASSERT_GE(DebugOverlay_BarCount(), 1);
    EXPECT_STREQ(DebugOverlay_Bar(0).label, "Total");
    for (int i = 0; i < DebugOverlay_BarCount(); ++i)
        EXPECT_STRNE(DebugOverlay_Bar(i).label, "TimingWait") << i;
    // A frame drawn outside the main loop (a splash, a redraw) has its
    // overlay too.
    Timing_AdvanceVirtualClock(5000);
    ASSERT_TRUE(GR_StartFrame());
    const int64_t opened = DebugOverlay_Bar(0).start;
    Timing_AdvanceVirtualClock(20000);
    ASSERT_TRUE(GR_EndFrame(false));
    EXPECT_EQ(DebugOverlay_Bar(0).end - opened, 20000);
    EXPECT_FLOAT_EQ(DebugOverlay_FpsReal(), 50.0f);
}

TEST_F(FrameTest, QuitAndEndCodesStopTheLoopAfterPresent) {
    for (int32_t code : {ROOM_QUIT_GAME, ROOM_END_GAME}) {
        g_Runner.running = true;
        g_PendingRoom = code;
        uint64_t presents = PresentCount();
        Runner_Frame();
        EXPECT_FALSE(g_Runner.running) << code;
        EXPECT_EQ(PresentCount(), presents + 1) << code;
    }
}

TEST_F(FrameTest, RoomChangeFrameIsNotPresented) {
    g_PendingRoom = 2;
    uint64_t presents = PresentCount();
    Runner_Frame();
    EXPECT_EQ(PresentCount(), presents);
    EXPECT_TRUE(g_Runner.running);
    EXPECT_EQ(g_PendingRoom, ROOM_NONE);
}

// With drawing switched off by draw_enable_drawevent the frame draws no
// room and presents nothing; the step still runs.
TEST_F(FrameTest, DrawingSwitchedOffSkipsTheRoomDrawAndThePresent) {
    if (Builtin_FindByName("draw_enable_drawevent") < 0) Graphics_RegisterBuiltins();
    static int draws;
    draws = 0;
    const GameStepHooks saved = GameStep_Hooks();
    GameStep_Hooks().drawRoom = [] { ++draws; };
    BuiltinCaller builtins;
    builtins.Run("draw_enable_drawevent", {0});
    uint64_t presents = PresentCount();
    const uint32_t steps = g_GameState.stepCounter;
    Runner_Frame();
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(PresentCount(), presents);
    EXPECT_EQ(g_GameState.stepCounter, steps + 1);
    builtins.Run("draw_enable_drawevent", {1});
    Runner_Frame();
    GameStep_Hooks() = saved;
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(PresentCount(), presents + 1);
}

TEST_F(FrameTest, ChainedGameQuitsEvenWithARoomChangePending) {
    g_Runner.nextGamePath = "/games/next.win";
    g_PendingRoom = 3;
    Runner_Frame();
    EXPECT_EQ(g_PendingRoom, ROOM_QUIT_GAME);
    EXPECT_FALSE(g_Runner.running);
}

// The restart ends the game (its draw colour and render states back at
// their defaults) and starts it again.
TEST_F(FrameTest, RestartStartsTheGameAgain) {
    Runner_Frame();
    Runner_Frame();
    ASSERT_EQ(g_GameState.stepCounter, 2u);
    g_GameState.score = 50;
    const uint32_t cull = StateManager::GetRenderState(RS_CULL);
    StateManager::SetRenderState(RS_CULL, cull + 1);
    Draw_SetColour(0x0000FF);
    g_PendingRoom = ROOM_RESTART_GAME;
    Runner_Frame();
    EXPECT_TRUE(g_Runner.running);
    EXPECT_EQ(g_GameState.score, 0);
    EXPECT_EQ(g_GameState.stepCounter, 0u);
    EXPECT_EQ(g_PendingRoom, ROOM_NONE);
    EXPECT_EQ(StateManager::GetRenderState(RS_CULL), cull);
    EXPECT_EQ(Draw_GetPackedColour(), 0xFF000000u);
}

// A game of the version-2 runtime starts with the default draw colour of
// its options, also after a restart.
TEST_F(FrameTest, AVersionTwoGameStartsWithItsDefaultDrawColour) {
    g_GameData.version2Runtime = true;
    g_Options.drawColour = 0x10A0F0;
    Draw_SetColour(0x0000FF);
    g_PendingRoom = ROOM_RESTART_GAME;
    Runner_Frame();
    g_Options.drawColour = 0;
    EXPECT_EQ(Draw_GetPackedColour(), 0xFF10A0F0u);
}

// A room change tells an attached debugger both rooms' names, a missing
// room's as "<undefined>".
TEST_F(FrameTest, ARoomSwitchTellsTheDebuggerTheRoomsNames) {
    static std::vector<std::string> told;
    told.clear();
    Game_SetDebugMessageSink([](int32_t kind, const char* text) {
        if (kind == 2) told.emplace_back(text);
    });
    const GameHeader saved = g_GameHeader;
    g_GameHeader.version2Runtime = true;
    g_GameHeader.debuggerOff = false;
    g_PendingRoom = 7;
    Runner_Frame();
    g_GameHeader = saved;
    Game_SetDebugMessageSink(nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"Room switch from <undefined> to <undefined>"}));
}

TEST_F(FrameTest, ClockGoingBackwardsResetsTheReference) {
    g_Frame.lastFrameStart = Timing_Microseconds() + 5000000;
    Runner_Frame();
    EXPECT_EQ(g_Frame.elapsed, 0);
    EXPECT_LE(g_Frame.wait, 1000000);
}

TEST_F(FrameTest, QuitMessageEndsTheMainLoop) {
    HostWindow_PostQuitMessage(0);
    Runner_PumpMessages();
    EXPECT_FALSE(g_Runner.running);
    EXPECT_TRUE(g_Runner.quitReceived);
    g_Runner.quitReceived = false;
}

// A quit that arrives during start-up (while the splash shows) is not
// forgotten when the game starts: the loop never runs a frame.
TEST_F(FrameTest, QuitDuringStartUpIsKeptWhenTheGameStarts) {
    g_GameData.debuggerOff = true;
    for (const bool quit : {false, true}) {
        g_Runner.running = false;
        g_Runner.quitReceived = quit;
        Run_Start();
        EXPECT_EQ(g_Runner.running, !quit) << quit;
    }
    g_Runner.quitReceived = false;
}

TEST(DebugOverlay, BarsBeyondTheLimitAreNotRecordedAndFpsIsMeasured) {
    Timing_SetVirtualClock(true, 0);
    DebugOverlay_BeginFrame();
    for (int i = 0; i < DEBUG_OVERLAY_MAX_BARS + 10; ++i) {
        DebugOverlay_BeginTiming(0xFFFFFFFF, "bar");
        DebugOverlay_EndTiming();
    }
    EXPECT_EQ(DebugOverlay_BarCount(), DEBUG_OVERLAY_MAX_BARS);
    Timing_AdvanceVirtualClock(20000);
    DebugOverlay_Draw();
    EXPECT_FLOAT_EQ(DebugOverlay_FpsReal(), 50.0f);
    Timing_SetVirtualClock(false);
}

} // namespace
