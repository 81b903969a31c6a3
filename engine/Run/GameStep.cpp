// The game step: one per frame, between the start and the end of the
// rendered frame. Phases in their fixed order: the step clock, the
// collector, render states, a queued load, input, previous positions and
// animation, layers, begin step, network, time lines, alarms, keyboard
// events, joystick events, mouse events (the gestures first), step,
// motion, outside and view events, asynchronous events, collisions, end
// step, particles, drawing, scrolling and the step count.
//
// What must stay true: after every phase from Begin Step on the deferred
// changes are applied, and a pending room change (or restart or end) ends
// the step there; the step counter moves only when the step ran to its end.
#include "engine/Run/GameStep.h"

#include <cmath>

#include "engine/Code/Runtime_Runner.h"
#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

constexpr int32_t kStepEventOther = 7;
constexpr int32_t kOtherAnimationEnd = 7;
constexpr int32_t kOtherEndOfPath = 8;

GameStepHooks g_stepHooks;

void Call(void (*hook)()) {
    if (hook != nullptr) hook();
}

// Applies the deferred changes; true when the step must end here.
bool DeferredAndCheck() {
    Runner_ApplyDeferred();
    return g_PendingRoom != ROOM_NONE;
}

struct Walk {
    bool anyTimeLine = false;
    bool anyOnPath = false;
};

Walk UpdatePreviousAndAnimate() {
    Walk walk;
    CRoomData* room = Run_Room();
    if (room == nullptr) return walk;
    for (CInstance* in = room->instances.first; in != nullptr;) {
        CInstance* next = in->depthNext;
        in->xPrevious = in->x;
        in->yPrevious = in->y;
        if (in->pathTimeline != nullptr) {
            in->pathTimeline->pathPositionPrevious = in->pathTimeline->pathPosition;
            if (in->pathTimeline->pathIndex >= 0) walk.anyOnPath = true;
        }
        Instance_AnimateImage(in);
        if ((in->instanceFlags & INSTANCE_TIMELINE_RUNNING) != 0) walk.anyTimeLine = true;
        in = next;
    }
    return walk;
}

// The phases from Begin Step on; answers when a pending room change ended
// the step early.
bool EventPhases(const Walk& walk) {
    Event_PerformStep(EVENT_STEP_BEGIN);
    if (DeferredAndCheck()) return true;
    Call(g_stepHooks.networkEvents);
    Call(g_stepHooks.steamCallbacks);
    if (DeferredAndCheck()) return true;
    if (walk.anyTimeLine) TimeLine_UpdateAll();
    if (DeferredAndCheck()) return true;
    Event_PerformAlarms();
    if (DeferredAndCheck()) return true;
    // The input events in three phases: a room change asked for by a
    // keyboard event ends the step before the joystick and mouse events.
    Call(g_stepHooks.keyboardEvents);
    if (DeferredAndCheck()) return true;
    Call(g_stepHooks.joystickEvents);
    if (DeferredAndCheck()) return true;
    Call(g_stepHooks.mouseEvents);
    if (DeferredAndCheck()) return true;
    Event_PerformStep(EVENT_STEP_NORMAL);
    if (DeferredAndCheck()) return true;
    const bool physicsStepped = Motion_Update(walk.anyOnPath);
    if (DeferredAndCheck()) return true;
    Event_PerformOutsideEvents();
    if (DeferredAndCheck()) return true;
    Async_ProcessQueue();
    if (DeferredAndCheck()) return true;
    if (!physicsStepped) Call(g_stepHooks.collisionEvents);
    if (DeferredAndCheck()) return true;
    Event_PerformStep(EVENT_STEP_END);
    if (DeferredAndCheck()) return true;
    return false;
}

} // namespace

GameStepHooks& GameStep_Hooks() {
    return g_stepHooks;
}

void Instance_AnimateImage(CInstance* in) {
    float speed = 1.0f;
    int32_t kind = 1;
    const bool hasSprite =
        g_stepHooks.spriteSpeed != nullptr && g_stepHooks.spriteSpeed(in->spriteIndex, &speed, &kind);
    if (g_GameData.version2Runtime && hasSprite) {
        if (kind == 1) {
            in->imageIndex += speed * in->imageSpeed;
        } else {
            // The clock's speed is a double, so the step is worked out in
            // double precision and rounded once, as it is added.
            const double g = g_GameClock.GetSpeed();
            if (g != 0.0) in->imageIndex = static_cast<float>(in->imageIndex + (speed / g) * in->imageSpeed);
        }
    } else {
        in->imageIndex += in->imageSpeed;
    }
    // Without frames (no sprite) n is 0: the index never wraps, and every
    // step ends an animation.
    const float n = static_cast<float>(in->GetImageNumber());
    if (in->imageIndex >= n) {
        in->imageIndex -= n;
        Event_Perform(in, in, kStepEventOther, kOtherAnimationEnd);
    } else if (in->imageIndex < 0.0f) {
        in->imageIndex += n;
        Event_Perform(in, in, kStepEventOther, kOtherAnimationEnd);
    }
}

bool Motion_Update(bool anyOnPath) {
    const bool active = Profiler::IsActive();
    if (active) Profiler::Push(Profiler::kRunner, Profiler::HandleInstanceMovement);
    bool stepped = false;
    if (g_stepHooks.physicsStep != nullptr) {
        const int32_t speed = g_GameData.version2Runtime ? g_GameClock.GetWholeRate()
                                                         : (Run_Room() != nullptr ? Run_Room()->speed : 0);
        stepped = g_stepHooks.physicsStep(speed, anyOnPath);
    }
    CRoomData* room = Run_Room();
    if (!stepped && room != nullptr) {
        const uint64_t stamp = Event_TakeStamp();
        // Every instance of the active list moves, also one destroyed or
        // deactivated earlier in the step: the list lets go of those only
        // at the draw phase and at the next apply.
        for (CInstance* in = room->instances.first; in != nullptr;) {
            CInstance* next = in->depthNext;
            in->ApplyFrictionGravity();
            if (in->pathTimeline != nullptr && in->pathTimeline->pathIndex >= 0 && in->AdvancePath() &&
                in->creationPass <= stamp)
                Event_Perform(in, in, kStepEventOther, kOtherEndOfPath);
            in->SetPosition(in->x + in->hSpeed, in->y + in->vSpeed);
            in = next;
        }
    }
    if (active) Profiler::Pop();
    return stepped;
}

void Runner_GameStep() {
    int64_t now = Timing_Microseconds();
    g_Frame.stepDelta = now - g_Frame.stepTime;
    g_Frame.stepTime = now;
    DebugOverlay_BeginTiming(0xFF808080, "Garbage Collector");
    GC_FrameStep();
    DebugOverlay_EndTiming();
    Call(g_stepHooks.applyRenderStates);
    Call(g_stepHooks.applyQueuedLoad);
    DebugOverlay_BeginTiming(0xFF00FF00, "IO&Tavi");
    IO_Update();
    Call(g_stepHooks.registerPauseEvent);
    DebugOverlay_EndTiming();
    if (g_stepHooks.pausedInactive != nullptr && g_stepHooks.pausedInactive()) return;

    DebugOverlay_BeginTiming(0xFF0000FF, "Update");
    const Walk walk = UpdatePreviousAndAnimate();
    if (g_GameData.version2Runtime) Call(g_stepHooks.layersStep);
    const bool endedEarly = EventPhases(walk);
    if (!endedEarly) Call(g_stepHooks.particlesUpdate);
    DebugOverlay_EndTiming();
    if (endedEarly) return;

    DebugOverlay_BeginTiming(0xFF00FFFF, "Draw");
    if (CRoomData* room = Run_Room()) room->RemoveDestroyedInstances();
    if (Draw_Flags().drawEvent) {
        Call(g_stepHooks.drawRoom);
        Runner_ApplyDeferred();
    }
    DebugOverlay_EndTiming();

    DebugOverlay_BeginTiming(0xFF008080, "Scroll");
    if (CRoomData* room = Run_Room()) room->ScrollBackgrounds();
    Runner_ApplyDeferred();
    g_GameState.stepCounter += 1;
    DebugOverlay_EndTiming();
}
