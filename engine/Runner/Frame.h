// The frame loop: pacing, the game step between the start and the end of a
// rendered frame, present, and the action on the pending room code.
//
// What must stay true: a frame waits at most 1,000,000 µs; the pending
// room code is acted on only after the frame is presented; -100 and -400
// end the main loop, -200 restarts the game, a room index changes room.
#pragma once

#include <cstdint>

constexpr int32_t ROOM_NONE = -1;
constexpr int32_t ROOM_END_GAME = -100;
constexpr int32_t ROOM_RESTART_GAME = -200;
constexpr int32_t ROOM_LOAD_GAME = -300;
constexpr int32_t ROOM_QUIT_GAME = -400;

struct FrameTiming {
    int64_t lastFrameStart = 0;
    int64_t frameStartNow = 0;
    int64_t elapsed = 0;
    int64_t wait = 0;
    int64_t secondStart = 0;
    uint32_t framesThisSecond = 0;
    int32_t realFrameRate = 0; // fps
    int32_t currentFrameRate = 60;
    int64_t currentTime = 0; // seconds since 1970
    int64_t stepTime = 0;
    int64_t stepDelta = 0; // delta_time
    bool pacing = true;
};

extern FrameTiming g_Frame;
extern int32_t g_PendingRoom;

void Runner_MainLoopBegin();
int Runner_Frame();
// A watcher of the frame loop (a trace of a run): `frameEnd` is called at the
// end of every frame that the loop goes on from, after the pending room code
// has been acted on. It may end the loop (g_Runner.running = false).
struct FrameObserver {
    void (*frameEnd)() = nullptr;
};
FrameObserver& Runner_FrameObserver();
// Counts the frame that started at g_Frame.lastFrameStart: when it starts a
// new whole second, the frames of the last one become the measured rate
// (the built-in variable fps).
void Runner_CountFrameRate();
// After the frame is presented: ends the loop (false), restarts the game or
// changes room as the pending room code says.
// Counts a pending display change down and applies it when it is due;
// every frame runs it before drawing.
void Runner_TickDisplayChange();
bool Runner_ActOnPendingRoom();
void Room_Switch(int32_t index);
void Runner_EndSession();
// The game step (one per frame).
void Runner_GameStep();
