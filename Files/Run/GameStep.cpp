// The game step: one per frame, between the start and the end of the
// rendered frame. Only the phases that exist run here yet: the step clock,
// the collector, input, and the step counter; the event passes join them as
// instances and rooms arrive.
#include "Files/Code/Runtime_Runner.h"
#include "Platform/ScriptObjects/GarbageCollector.h"
#include "Files/IO/IO_Window.h"
#include "Files/Runner/Caption.h"
#include "Files/Runner/Frame.h"
#include "Files/Runner/Timing.h"

void Runner_GameStep() {
    int64_t now = Timing_Microseconds();
    g_Frame.stepDelta = now - g_Frame.stepTime;
    g_Frame.stepTime = now;
    DebugOverlay_BeginTiming(0xFF808080, "Garbage Collector");
    GC_FrameStep();
    DebugOverlay_EndTiming();
    DebugOverlay_BeginTiming(0xFF00FF00, "IO&Tavi");
    IO_Update();
    DebugOverlay_EndTiming();
    g_GameState.stepCounter += 1;
}
