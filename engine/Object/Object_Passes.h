// The per-frame event passes that the game step calls: begin step, step and
// end step, the alarms, the outside-room, boundary and view events, and the
// asynchronous events. Each pass takes a stamp from the pass counter before
// it starts and visits only instances created up to that stamp, so an
// instance made by a handler waits for the next pass.
//
// What must stay true: a pass walks the per-event object list in ascending
// object index and each object's own instance list from head to tail,
// taking a node's successor before dispatching; destroyed and deactivated
// instances are skipped at the moment the walk reaches them; an alarm
// counts down only where its object has a handler for it.
#pragma once

#include <cstdint>

// The outside-room latch: set while an instance is outside the room, so
// the event fires once per leaving.
constexpr uint32_t INSTANCE_OUTSIDE_ROOM = 0x2000;

constexpr int32_t EVENT_STEP_NORMAL = 0;
constexpr int32_t EVENT_STEP_BEGIN = 1;
constexpr int32_t EVENT_STEP_END = 2;

// Takes the pass counter's value and moves the counter on by one.
uint64_t Event_TakeStamp();

// (3, row) to every instance that handles it.
void Event_PerformStep(int32_t row);
// (2, n) for every alarm that reaches zero, alarm 0 first.
void Event_PerformAlarms();
// Outside room (7, 0), intersect boundary (7, 1), outside view (7, 40 + v)
// and boundary view (7, 50 + v).
void Event_PerformOutsideEvents();

// The shape of a view as the view events test it: four corners, integer
// bounds and a marker (0 for an unrotated view).
struct ViewShape {
    double px[4];
    double py[4];
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    float marker;
};
// The shape of view v of the current room; bounds 0 and marker 0 when the
// view is not shown.
ViewShape Event_ViewShape(int32_t view);

// The asynchronous event step: what the platform installs here (its
// cross-thread call queue) runs first, then the request list is drained.
struct AsyncHooks {
    // Drains the platform's cross-thread call queue and the finished
    // requests, delivering their events through Async_PerformEvent.
    void (*drain)() = nullptr;
};
AsyncHooks& Async_Hooks();
void Async_ProcessQueue();
// (7, subtype) on every instance that handles it, without the room-change
// gate; subtypes that are not asynchronous events are ignored.
void Async_PerformEvent(int32_t subtype);
// (7, subtype) on every instance that handles it, whatever the subtype (the
// networking event, which is delivered at once rather than queued).
void Event_PerformOther(int32_t subtype);
