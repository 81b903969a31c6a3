// The frame loop: one call of Runner_Frame per pass of the main loop.
//
// Order of a frame: scratch reset; clock; target rate; pacing wait; frame
// rate count; audio; then, unless the debugger holds the game, the display
// change, the rendered frame around the game step, present, and the action
// on the pending room code.
#include "engine/Runner/Frame.h"

#include "engine/Code/Runtime_Runner.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Debug/Profiler.h"
#include "engine/Extension/Extension_Runner.h"
#include "engine/Graphics/Graphics_Runner.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Caption.h"
#include "engine/Base/Console.h"
#include "engine/Runner/StartUp.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"

#include <ctime>
#include <string>

FrameTiming g_Frame;
int32_t g_PendingRoom = ROOM_NONE;

namespace {

struct TargetRate {
    int rate;
    bool known;
    bool noSleep;
};

TargetRate ComputeTargetRate() {
    if (g_GameData.version2Runtime) {
        g_GameClock.Tick();
        if (g_GameClock.TargetSpeed() > 0.0) return {g_GameClock.GetWholeRate(), true, false};
        return {60, false, true};
    }
    if (Room_Current() >= 0) return {Room_CurrentSpeed(), true, false};
    return {60, true, false};
}

int FrameResultRate() {
    if (g_GameData.version2Runtime) return g_GameClock.GetWholeRate();
    if (Room_Current() >= 0) return Room_CurrentSpeed();
    return 60;
}

} // namespace

void Runner_CountFrameRate() {
    FrameTiming& f = g_Frame;
    if (f.lastFrameStart < f.secondStart) f.secondStart = f.lastFrameStart;
    if (f.lastFrameStart / 1000000 > f.secondStart / 1000000) {
        f.realFrameRate = static_cast<int32_t>(f.framesThisSecond);
        f.framesThisSecond = 0;
        f.secondStart = f.lastFrameStart;
    }
    f.framesThisSecond += 1;
}

FrameObserver& Runner_FrameObserver() {
    static FrameObserver observer;
    return observer;
}

void Runner_MainLoopBegin() {
    int64_t now = Timing_Microseconds();
    g_Frame.lastFrameStart = now;
    g_Frame.secondStart = now;
    g_Frame.realFrameRate = 0;
    g_Frame.framesThisSecond = 0;
    Runner_PumpMessages();
    g_ReleaseConsole->Output("**********************************.\n");
    g_ReleaseConsole->Output("Entering main loop.\n");
    g_ReleaseConsole->Output("**********************************.\n");
    g_Frame.stepTime = Timing_Microseconds();
}

int Runner_Frame() {
    FrameTiming& f = g_Frame;
    IO_SnapshotTouches();
    TempStrings_Reset();
    Profiler::BeginFrame();

    f.frameStartNow = Timing_Microseconds();
    if (f.frameStartNow < f.lastFrameStart) f.lastFrameStart = f.frameStartNow;

    TargetRate target = ComputeTargetRate();
    f.currentFrameRate = target.rate;
    f.currentTime = static_cast<int64_t>(std::time(nullptr));
    f.elapsed = f.frameStartNow - f.lastFrameStart;
    if (Profiler::IsActive()) f.elapsed -= Profiler::LastFrameOverhead();

    PacingInput in;
    in.rate = target.rate;
    in.rateKnown = target.known;
    in.noSleep = target.noSleep;
    in.elapsed = f.elapsed;
    in.refreshRate = Display_GetRefreshRate();
    in.vsync = Display_GetVsync();
    in.timingMethod = Display_GetTimingMethod();
    in.alternateSyncPending = Display_SyncFallback();
    in.presentInterval = Graphics_GetVBlanksPerFrame();
    PacingResult pace = Pacing_Compute(in);
    f.wait = pace.wait;
    if (f.pacing) {
        Graphics_SetFramePacing(target.rate, pace.presentInterval);
        DebugOverlay_BeginTiming(BAR_TIMING_WAIT, "TimingWait");
        if (Profiler::IsActive()) Profiler::Push(Profiler::kRunner, Profiler::RoomSpeedSync);
        Timing_Sleep(f.wait);
        if (Profiler::IsActive()) Profiler::Pop();
        DebugOverlay_EndTiming();
    }

    if (!g_Runner.running) {
        Profiler::EndFrame();
        return 60;
    }

    f.lastFrameStart = Timing_Microseconds();
    Runner_CountFrameRate();

    // With "-noaudio" the sound step does nothing, not even its marker.
    if (!g_CommandLine.noAudio) {
        if (Profiler::IsActive()) Profiler::Push(Profiler::kRunner, Profiler::SoundTick);
        Audio_FrameTick();
        if (Profiler::IsActive()) Profiler::Pop();
    }

    if (!Debug_Link().paused) {
        Runner_TickDisplayChange();
        GR_StartFrame();
        Profiler::BeginStep();
        Runner_GameStep();
        Profiler::EndStep();
        VirtualKeys_Draw();
        GR_EndFrame(g_PendingRoom < 0 && Draw_Flags().drawEvent);

        if (!Runner_ActOnPendingRoom()) return 60;
        if (Runner_FrameObserver().frameEnd != nullptr) Runner_FrameObserver().frameEnd();
    }
    Profiler::EndFrame();
    Debug_Tick();
    return FrameResultRate();
}

void Runner_TickDisplayChange() {
    // While a change counts down, the window is held at its own place with
    // the size the change is for, and the frame is drawn at that size.
    const int countdown = Display_GetChangeCountdown();
    if (countdown > 1) {
        Display_RestoreWindowRect();
        Display_SetChangeCountdown(countdown - 1);
    } else if (countdown == 1) {
        GR_ApplyDisplayChange();
        Display_SetChangeCountdown(0);
    }
}

bool Runner_ActOnPendingRoom() {
    if (!g_Runner.nextGamePath.empty()) g_PendingRoom = ROOM_QUIT_GAME;
    switch (g_PendingRoom) {
    case ROOM_END_GAME:
    case ROOM_QUIT_GAME:
        g_Runner.running = false;
        return false;
    case ROOM_RESTART_GAME:
        Runner_EndSession();
        Gamepad_PostDiscovered();
        Debug_RearmAfterRestart();
        StartGame();
        break;
    case ROOM_LOAD_GAME:
        // Nothing queues a game load from a file; the code is ignored.
        g_PendingRoom = ROOM_NONE;
        break;
    case ROOM_NONE:
        break;
    default:
        Room_Switch(g_PendingRoom);
        break;
    }
    return true;
}

void Room_Switch(int32_t index) {
    const std::string text =
        std::string("Room switch from ") + Room_GetName(Room_Current()) + " to " + Room_GetName(index);
    Game_DebugMessage(text.c_str());
    Room_End(false);
    // Room start clears the pending room first, so a request its events or
    // creation code make (for this very room too) is acted on next frame.
    Room_Start(index, false);
}

void Runner_EndSession() {
    Room_End(true);
    RunningRooms_Clear();
    if (!Extension_FinaliseAll()) return;
    Window_SetCursor(0);
    Audio_StopAll(true);
    DrawState_ResetColour();
    StateManager::SetDefaults();
    Collision_ResetTree();
    GC_CollectAll();
}
