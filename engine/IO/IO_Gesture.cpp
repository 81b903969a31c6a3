// Gesture recognition (see IO_Gesture.h). One frame step: free last
// frame's events, follow the touch tracks, process every active gesture
// (each may hand over to a new one), dispatch the queued events, drop the
// finished gestures, then start new touches and look for pinches and
// rotations.
#include "engine/IO/IO_Gesture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_ListWalk.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Runner/Timing.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// One slot stays unused so that write equal to read can only mean empty, which leaves 63 readable
// samples. DetectRotate looks back through these samples, so the capacity also limits how long a
// turn it can see: at 60 steps a second that is about one second.
constexpr int32_t kGestureRing = 64;
// Devices 0 to 9 are polled for new contacts. The followed array in TouchTrack_Update is indexed
// by the same range.
constexpr int32_t kDevices = 10;
constexpr float kGesturePi = 3.14159265358979323846f;
constexpr float kDegreesPerRadian = 57.295776f;

// The values are used directly as event subtypes, both for the object lists and when an event is
// performed, and the global form of an event is 64 plus the value. Reordering or inserting an
// entry would therefore send events to the wrong handlers.
enum GestureType : int32_t {
    kTap = 0,
    kDoubleTap,
    kDragStart,
    kDragging,
    kDragEnd,
    kFlick,
    kPinchStart,
    kPinchIn,
    kPinchOut,
    kPinchEnd,
    kRotateStart,
    kRotating,
    kRotateEnd
};

GestureSettings g_Settings;
GestureMapHooks g_MapHooks;
GestureHooks g_gestureHooks;
// Map of the event being dispatched. It is -1 whenever DispatchEvents is not running handlers.
int32_t g_EventData = -1;
std::vector<std::pair<int32_t, int32_t>> g_DispatchLog;

// Maps kept here until the data-structure layer is connected.
std::map<int32_t, std::vector<std::pair<std::string, double>>> g_LocalMaps;
// Counts up and is not reset by Gesture_ClearAll, so an index kept from before a clear cannot name
// a newer local map.
int32_t g_NextLocalMap = 0;

// The result is used as a divisor, so a missing hook and a zero, negative or NaN reading all fall
// back to 96.
float DpiX() {
    const float d = g_gestureHooks.dpiX ? g_gestureHooks.dpiX() : 96.0f;
    return d > 0.0f ? d : 96.0f;
}
float DpiY() {
    const float d = g_gestureHooks.dpiY ? g_gestureHooks.dpiY() : 96.0f;
    return d > 0.0f ? d : 96.0f;
}

// The axes are scaled separately, because a screen may have different densities across and down.
// At 96 by 96, a move of 96 pixels across and 0 down is 1 inch. The distance settings are compared
// with this result, so they are in inches too.
float DistanceInches(float dx, float dy) {
    const float x = dx / DpiX(), y = dy / DpiY();
    return std::sqrt(x * x + y * y);
}

// Button 1 of a device stands for its contact: pressed means the finger is down. Tracks and
// gestures both ask here, so they agree on when a touch begins and ends.
bool Held(int32_t device) {
    return IO_MouseButtonDown(1, device);
}

// --- maps ------------------------------------------------------------------------------------

int32_t MapCreate() {
    // The create hook alone decides where maps live, and MapAdd and MapDestroy test the same hook.
    // Installing it while local maps are still queued would send their indices to the hooks
    // instead of to the local store.
    if (g_MapHooks.create) return g_MapHooks.create();
    const int32_t id = g_NextLocalMap++;
    g_LocalMaps[id];
    return id;
}
void MapAdd(int32_t map, const char* key, double value) {
    if (g_MapHooks.create) {
        if (g_MapHooks.addReal) g_MapHooks.addReal(map, key, value);
        return;
    }
    // Pairs are appended without looking for an existing key. If a key were added twice,
    // Gesture_MapValue would return the first value.
    g_LocalMaps[map].emplace_back(key, value);
}
void MapDestroy(int32_t map) {
    if (g_MapHooks.create) {
        if (g_MapHooks.destroy) g_MapHooks.destroy(map);
        return;
    }
    g_LocalMaps.erase(map);
}

// Without a hook the GUI layer is taken to match the window, pixel for pixel.
void Gui(int32_t x, int32_t y, float* gx, float* gy) {
    if (g_gestureHooks.windowToGui) {
        g_gestureHooks.windowToGui(x, y, gx, gy);
        return;
    }
    *gx = static_cast<float>(x);
    *gy = static_cast<float>(y);
}

// Room position of a window point, through the gesture's view when it has one.
void RoomOf(int32_t view, int32_t x, int32_t y, int32_t* rx, int32_t* ry) {
    *rx = x, *ry = y;
    if (view != -1)
        Window_MapThroughView(view, x, y, rx, ry);
    else
        Window_MapToRoom(x, y, rx, ry);
}

// --- touch tracks ----------------------------------------------------------------------------

struct Sample {
    // Time is in microseconds, x and y are window pixels, and ix and iy are the same point in
    // inches. Angles and pinch directions use the inches, so they stay true when the two densities
    // differ.
    int64_t time = 0;
    int32_t x = 0, y = 0;
    float ix = 0, iy = 0;
    float vx = 0, vy = 0;
};

// One contact of one device, from press to release. Pressing the same device again makes a new
// track with a new id, so a two-finger gesture cannot take the second press for the first.
struct TouchTrack {
    int32_t device = -1;
    int32_t id = 0;
    // Kept apart from the ring because the ring drops its oldest samples on a long touch, while
    // pinch detection still needs the point where the touch began.
    Sample start;
    Sample ring[kGestureRing];
    int32_t write = 0, read = 0;
    bool ended = false;
    int64_t endTime = -1;

    bool Empty() const { return write == read; }
    // The added ring size keeps the left side of the remainder from going negative once write has
    // wrapped. With write 3 and read 10 the count is (3 - 10 + 64) % 64 = 57. Back adds twice the
    // size for the same reason: write 0 and i 0 give index 63.
    int32_t Count() const { return (write - read + kGestureRing) % kGestureRing; }
    // i = 0 is the newest sample.
    const Sample& Back(int32_t i) const { return ring[(write - 1 - i + 2 * kGestureRing) % kGestureRing]; }

    void AddSample(int64_t time, int32_t x, int32_t y) {
        Sample s;
        s.time = time, s.x = x, s.y = y;
        s.ix = static_cast<float>(x) / DpiX();
        s.iy = static_cast<float>(y) / DpiY();
        if (!Empty()) {
            const Sample& p = Back(0);
            const float dt = static_cast<float>(time - p.time) / 1000000.0f;
            if (dt != 0.0f) {
                s.vx = (s.ix - p.ix) / dt;
                s.vy = (s.iy - p.iy) / dt;
            }
        }
        ring[write] = s;
        write = (write + 1) % kGestureRing;
        // When write catches up with read the ring is full, so the oldest sample is given up.
        // Without this step a full ring would look empty.
        if (write == read) read = (read + 1) % kGestureRing;
    }
};

// Ids are not reused, even after Gesture_ClearAll. Two-finger gestures store ids rather than
// pointers and rely on an old id finding nothing.
int32_t g_NextTrackId = 0;
std::vector<std::unique_ptr<TouchTrack>> g_Tracks;

// Gives null once a released track has been removed, so callers must be ready for that. The
// pointer is good only until the next TouchTrack_Update or clear and must not be stored across
// steps.
TouchTrack* FindTrack(int32_t id) {
    for (auto& t : g_Tracks)
        if (t->id == id) return t.get();
    return nullptr;
}

void TouchTrack_Update(int64_t now) {
    // A track that ended in the last step is removed only now. It therefore stays visible, with
    // its last samples, for the whole step of its release, which is when pinch and rotate notice
    // the lifted finger and send their end event.
    g_Tracks.erase(std::remove_if(g_Tracks.begin(), g_Tracks.end(), [](const auto& t) { return t->ended; }),
                   g_Tracks.end());
    // Marks devices that already have a track, so the loop below opens new ones only for fresh
    // contacts. Without it a held finger would gain another track at every step.
    bool followed[kDevices] = {};
    for (auto& t : g_Tracks) {
        if (t->device >= 0 && t->device < kDevices) followed[t->device] = true;
        if (Held(t->device)) {
            t->AddSample(now, IO_DeviceWindowX(t->device), IO_DeviceWindowY(t->device));
        } else {
            t->endTime = now;
            t->ended = true;
        }
    }
    for (int32_t d = 0; d < kDevices; ++d) {
        if (!Held(d) || followed[d]) continue;
        auto t = std::make_unique<TouchTrack>();
        t->device = d;
        t->id = g_NextTrackId++;
        t->AddSample(now, IO_DeviceWindowX(d), IO_DeviceWindowY(d));
        // The first sample must be in the ring before it is copied here, since AddSample is what
        // works out the position in inches.
        t->start = t->Back(0);
        g_Tracks.push_back(std::move(t));
    }
}

// --- queued events ------------------------------------------------------------------------------

struct GestureEvent {
    int32_t type = 0;
    int32_t map = -1;
    // Instances are kept by id, not by pointer, because handlers run later and an earlier handler
    // in the same step may have destroyed some of them.
    std::vector<int32_t> instances;
    // The map's serial when it was queued (0 for maps kept here).
    uint64_t serial = 0;
};
std::vector<GestureEvent> g_Events;

// Collects the instances under a window point whose objects are listed for the given gesture
// subtype. With keep false the list is replaced. With keep true the matches are added to it, which
// lets a gesture build one list for several subtypes.
void FindInstances(int32_t subtype, int32_t x, int32_t y, std::vector<int32_t>& list, bool keep) {
    if (!keep) list.clear();
    int32_t rx = 0, ry = 0;
    // The point goes through the general window mapping here, not through the view a gesture has
    // remembered, so it can differ from the posX and posY that RoomOf works out for the event map.
    Window_MapToRoom(x, y, &rx, &ry);
    const uint64_t stamp = Event_TakeStamp();
    const ObjectIndexList objects = ObjectLists_Get(EVENT_TYPE_GESTURE, subtype);
    for (int32_t i = 0; i < objects.count; ++i) {
        CObjectDef* def = Object_Find(objects.items[i]);
        if (def == nullptr) continue;
        for (ObjectInstanceNode* node = def->instances.head; node != nullptr; node = node->next) {
            CInstance* in = node->instance;
            if (!Event_Visitable(in, stamp)) continue;
            if (!in->CollisionPoint(static_cast<float>(rx), static_cast<float>(ry), true)) continue;
            // An instance with handlers for two of the gathered subtypes, such as drag start and
            // drag end, must appear once, or it would be looked up and offered the same event
            // twice.
            if (keep && std::find(list.begin(), list.end(), in->id) != list.end()) continue;
            list.push_back(in->id);
        }
    }
}

// Takes over the map: from here on FreeEvents is what destroys it. The instance list is copied, so
// a gesture may rebuild its own list for a later event without changing one that is already
// queued.
void Queue(int32_t type, int32_t map, const std::vector<int32_t>& instances) {
    const uint64_t serial = g_MapHooks.create && g_MapHooks.serial ? g_MapHooks.serial(map) : 0;
    g_Events.push_back(GestureEvent{type, map, instances, serial});
}

// --- gestures ------------------------------------------------------------------------------------

int32_t g_NextGestureId = 0;

// A gesture is a small state machine that Gesture_Update runs once a step. State 0 is the first
// run, -1 means finished and to be dropped after dispatch, and other values belong to the derived
// class. A gesture does not change its kind: it appends a successor and finishes itself.
class CGesture {
public:
    // A successor draws its own id, so the "gesture" value seen by handlers changes when, for
    // example, a tap gives way to a double tap.
    CGesture(int32_t cls, int64_t now) : id(g_NextGestureId++), cls(cls), startTime(now), lastUpdate(now) {}
    virtual ~CGesture() = default;
    virtual void Process(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool UsesTouch(int32_t track) const = 0;
    virtual int32_t TouchCount() const = 0;

    int32_t id;
    int32_t cls;
    std::vector<int32_t> instances;
    int32_t state = 0;
    int64_t startTime;
    int64_t lastUpdate;
};

std::vector<std::unique_ptr<CGesture>> g_Active;

// This may be called from inside a Process call. The vector may reallocate, but the gestures are
// held by pointer, so the one that is running stays where it is.
void Append(std::unique_ptr<CGesture> g) {
    g_Active.push_back(std::move(g));
}

struct GesturePoint {
    int32_t x = 0, y = 0;
    bool operator==(const GesturePoint& o) const { return x == o.x && y == o.y; }
};

class CSingleFingerGesture : public CGesture {
public:
    // Previous begins equal to current, so movement stays zero until a later position is read and
    // a new gesture cannot look as if it had jumped. Start is passed separately, because a
    // successor may inherit the point where the touch began.
    CSingleFingerGesture(int32_t cls, int64_t now, int32_t device, GesturePoint start, GesturePoint current)
        : CGesture(cls, now), device(device), current(current), previous(current), start(start) {}
    bool UsesDevice(int32_t d) const override { return d == device; }
    bool UsesTouch(int32_t) const override { return false; }
    int32_t TouchCount() const override { return 1; }

    void UpdatePosition(int64_t) {
        // After release the positions and the movement keep their last held values. The drag works
        // out its flick speed from that last movement, so clearing it here would remove flicks.
        if (!Held(device)) return;
        previous = current;
        current = GesturePoint{IO_DeviceWindowX(device), IO_DeviceWindowY(device)};
        movement = GesturePoint{current.x - previous.x, current.y - previous.y};
        // The first view found is kept for the rest of the gesture, so room positions do not jump
        // when the finger crosses into another view. While no view has been found, the search is
        // repeated at each held step.
        if (view == -1) view = Window_ViewAtPosition(current.x, current.y);
    }

    // Builds the values shared by the one-finger events. p is the point reported and q the one the
    // differences are taken from: p at 110, 50 and q at 100, 50 give rawdiffX 10 and rawdiffY 0.
    // Passing the same point twice gives zero differences. The caller must hand the map to Queue
    // so that it is freed later.
    int32_t MakeEventMap(GesturePoint p, GesturePoint q) const {
        const int32_t map = MapCreate();
        int32_t rx, ry, qx, qy, sx, sy;
        RoomOf(view, p.x, p.y, &rx, &ry);
        RoomOf(view, q.x, q.y, &qx, &qy);
        RoomOf(view, start.x, start.y, &sx, &sy);
        float gx, gy, gqx, gqy, gsx, gsy;
        Gui(p.x, p.y, &gx, &gy);
        Gui(q.x, q.y, &gqx, &gqy);
        Gui(start.x, start.y, &gsx, &gsy);
        MapAdd(map, "gesture", id);
        MapAdd(map, "touch", device);
        MapAdd(map, "posX", rx);
        MapAdd(map, "posY", ry);
        MapAdd(map, "rawposX", p.x);
        MapAdd(map, "rawposY", p.y);
        MapAdd(map, "guiposX", gx);
        MapAdd(map, "guiposY", gy);
        MapAdd(map, "diffX", rx - qx);
        MapAdd(map, "diffY", ry - qy);
        MapAdd(map, "rawdiffX", p.x - q.x);
        MapAdd(map, "rawdiffY", p.y - q.y);
        MapAdd(map, "guidiffX", gx - gqx);
        MapAdd(map, "guidiffY", gy - gqy);
        MapAdd(map, "rawstartposX", start.x);
        MapAdd(map, "rawstartposY", start.y);
        MapAdd(map, "guistartposX", gsx);
        MapAdd(map, "guistartposY", gsy);
        MapAdd(map, "viewstartposX", sx);
        MapAdd(map, "viewstartposY", sy);
        return map;
    }

    // Compares the movement of the last step, not the distance from the start. A finger that
    // drifts slowly therefore becomes a drag through dragTime instead.
    bool MovedFar() const {
        return DistanceInches(static_cast<float>(movement.x), static_cast<float>(movement.y)) >
               g_Settings.dragDistance;
    }

    int32_t device;
    int32_t view = -1;
    GesturePoint current, previous, start, movement;
};

// The first run sends the drag start, later runs send a dragging event when the finger has moved,
// and the release sends the drag end, with a flick after it when the finger was fast enough.
class CGestureDrag : public CSingleFingerGesture {
public:
    CGestureDrag(int64_t now, int32_t device, GesturePoint at)
        : CSingleFingerGesture(3, now, device, at, at) {}
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (state == 0) {
            const int32_t map = MakeEventMap(start, start);
            // The instances are chosen once, at the start point, for drag start, dragging, drag
            // end and flick together. The drag then stays with them even when the finger or the
            // instances move away.
            FindInstances(kDragStart, start.x, start.y, instances, false);
            for (int32_t t : {kDragging, kDragEnd, kFlick})
                FindInstances(t, start.x, start.y, instances, true);
            Queue(kDragStart, map, instances);
            state = 1;
            return;
        }
        if (Held(device)) {
            if (current == previous) return;
            Queue(kDragging, MakeEventMap(current, previous), instances);
            return;
        }
        // lastUpdate still holds the time of the previous step, because Gesture_Update writes it
        // after Process returns. Dividing the last movement by this gap gives pixels per second:
        // 20 pixels over 20000 microseconds is 1000, or about 10.4 inches per second at 96 dots
        // per inch. A zero gap leaves the speed at zero.
        const float dt = static_cast<float>(now - lastUpdate) / 1000000.0f;
        float vx = 0.0f, vy = 0.0f;
        if (dt != 0.0f) {
            vx = static_cast<float>(static_cast<int32_t>(static_cast<float>(movement.x) / dt));
            vy = static_cast<float>(static_cast<int32_t>(static_cast<float>(movement.y) / dt));
        }
        const bool flick = DistanceInches(vx, vy) > g_Settings.flickSpeed;
        const int32_t map = MakeEventMap(current, previous);
        MapAdd(map, "isflick", flick ? 1 : 0);
        Queue(kDragEnd, map, instances);
        if (flick) {
            // Works on a copy so that instances under the release point can receive the flick as
            // well, while the list already used for the drag end stays as it was.
            std::vector<int32_t> list = instances;
            FindInstances(kFlick, current.x, current.y, list, true);
            Queue(kFlick, MakeEventMap(current, previous), list);
        }
        state = -1;
    }
};

// A tap follows the tap counting setting it began under, and so does the
// double tap it makes: a change of the setting takes effect from the next
// tap on.
class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int32_t cls, int64_t now, int32_t device, GesturePoint start, GesturePoint current,
                bool countTaps)
        : CSingleFingerGesture(cls, now, device, start, current), counting(countTaps) {}
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (counting)
            Counting(now);
        else
            NotCounting(now);
    }

protected:
    // The instances are looked up afresh at the given point for every tap, so successive taps of
    // one counted sequence can reach different instances.
    void QueueTap(int32_t count, GesturePoint at, GesturePoint before) {
        const int32_t map = MakeEventMap(at, before);
        MapAdd(map, "tapcount", count);
        FindInstances(kTap, at.x, at.y, instances, false);
        Queue(kTap, map, instances);
    }
    // Measured from the point where the gesture began, not from the last tap. In a counted
    // sequence each further press must therefore be close to the first one, and small shifts
    // cannot add up.
    bool NearStart() const {
        return DistanceInches(static_cast<float>(current.x - start.x), static_cast<float>(current.y - start.y)) <
               g_Settings.doubleTapDistance;
    }

private:
    void Counting(int64_t now);
    void NotCounting(int64_t now);

public:
    int32_t tapCount = 0;
    const bool counting;
};

// Begins with the second press and waits for its outcome. A release sends the double tap, while
// holding too long or moving too far ends it without one.
class CGestureDoubleTap : public CGestureTap {
public:
    CGestureDoubleTap(int64_t now, int32_t device, GesturePoint at, bool countTaps)
        : CGestureTap(2, now, device, at, at, countTaps) {}
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Held(device)) {
            if (now - startTime <= g_Settings.dragTime && !MovedFar()) return;
            // A counting tap is still active beside this gesture, has already sent its first tap
            // and starts the drag itself, so doing it here too would duplicate both. Without
            // counting, the first tap has finished silently and must be sent now. Append only
            // stores the drag, whose start event is queued when it is processed, so the tap comes
            // first.
            if (!counting) {
                Append(std::make_unique<CGestureDrag>(now, device, start));
                QueueTap(1, start, start);
            }
            state = -1;
            return;
        }
        const int32_t map = MakeEventMap(current, previous);
        FindInstances(kDoubleTap, current.x, current.y, instances, false);
        Queue(kDoubleTap, map, instances);
        state = -1;
    }
};

// State 0 sends the first tap at once, state 1 waits for another press, and state 2 waits for that
// press to be released. Three quick taps in one place give tapcount 1, 2 and 3, with one double
// tap alongside the second.
void CGestureTap::Counting(int64_t now) {
    if (state == 0) {
        tapCount = 1;
        QueueTap(tapCount, current, previous);
        startTime = now;
        state = 1;
        return;
    }
    if (state == 1) {
        // startTime is the moment of the latest release here, so the waiting time begins again
        // after each tap and does not cover the whole sequence.
        if (now - startTime > g_Settings.doubleTapTime) {
            state = -1;
            return;
        }
        if (!Held(device)) return;
        if (NearStart()) {
            startTime = now;
            state = 2;
            // Only the second press of a sequence starts a double tap. Later presses just raise
            // the count.
            if (tapCount == 1) Append(std::make_unique<CGestureDoubleTap>(now, device, current, counting));
        } else {
            // A press too far away ends the sequence. This gesture is dropped before StartTouches
            // runs, so the same press begins a new touch within the same step.
            state = -1;
        }
        return;
    }
    if (Held(device)) {
        // In state 2 startTime is the moment of the press, so this is the same test of holding
        // time and movement that a first touch goes through. The tap being made is then not
        // counted and a drag takes its place.
        if (now - startTime > g_Settings.dragTime || MovedFar()) {
            Append(std::make_unique<CGestureDrag>(now, device, start));
            state = -1;
        }
        return;
    }
    tapCount += 1;
    QueueTap(tapCount, current, previous);
    startTime = now;
    state = 1;
}

// Holds the single tap back until doubleTapTime has passed since the release. A near second press
// in that time passes everything to the double tap, which sends either its own event or the
// withheld tap. The price is that a lone tap is reported late.
void CGestureTap::NotCounting(int64_t now) {
    if (now - startTime <= g_Settings.doubleTapTime) {
        if (!Held(device)) return;
        if (NearStart()) {
            Append(std::make_unique<CGestureDoubleTap>(now, device, current, counting));
        } else {
            QueueTap(1, current, previous);
        }
        state = -1;
        return;
    }
    QueueTap(1, current, previous);
    state = -1;
}

// A touch whose meaning is still open. Holding past dragTime or moving far makes it a drag from
// the original point, and letting go before that makes it a tap. It sends no event itself.
class CGestureUnknown : public CSingleFingerGesture {
public:
    CGestureUnknown(int64_t now, int32_t device, GesturePoint at)
        : CSingleFingerGesture(0, now, device, at, at) {}
    void Process(int64_t now) override {
        UpdatePosition(now);
        if (Held(device)) {
            if (now - startTime <= g_Settings.dragTime && !MovedFar()) return;
            Append(std::make_unique<CGestureDrag>(now, device, start));
        } else {
            // The tap's startTime is this moment of release, which is what its double tap window
            // is measured from.
            Append(std::make_unique<CGestureTap>(1, now, device, start, current, g_Settings.tapCount));
        }
        state = -1;
    }
};

// --- two fingers ------------------------------------------------------------------------------------

struct FingerPair {
    // Borrowed from the track list and valid for the current Process call only, so Pair looks both
    // up again at each step.
    TouchTrack* a = nullptr;
    TouchTrack* b = nullptr;
    // Both tracks still hold their newest samples (an ended track keeps
    // them for the frame after its release).
    bool Present() const { return a && b && !a->Empty() && !b->Empty(); }
    // True from the step in which either finger lifts, while both tracks can still supply
    // positions for the end event.
    bool Over() const { return !Present() || a->ended || b->ended; }
};

// Angle of the vector from p to q in inches: 0 "down", growing through
// "right" and "up" to "left".
float AngleOf(float px, float py, float qx, float qy, bool* valid) {
    // Uses the angle to the downward axis and the sign of dx to cover the full circle. From 0, 0
    // to 1, 0 gives a quarter turn, and to -1, 0 gives three quarters. Two equal points have no
    // direction and report not valid.
    const float dx = qx - px, dy = qy - py;
    const float len = std::sqrt(dx * dx + dy * dy);
    *valid = len != 0.0f;
    if (!*valid) return 0.0f;
    // Rounding can put the quotient slightly outside -1 to 1, where acos returns NaN, so it is
    // clamped first.
    float a = std::acos(std::clamp(dy / len, -1.0f, 1.0f));
    if (dx < 0.0f) a = 2.0f * kGesturePi - a;
    return a;
}

// Brings a difference of two angles to the shorter way round. Going from 350 to 10 degrees is a
// raw change of -340, which becomes +20.
float Wrap(float a) {
    while (a > kGesturePi)
        a -= 2.0f * kGesturePi;
    while (a < -kGesturePi)
        a += 2.0f * kGesturePi;
    return a;
}

class CTwoFingerGesture : public CGesture {
public:
    CTwoFingerGesture(int32_t cls, int64_t now, int32_t t1, int32_t t2) : CGesture(cls, now), track1(t1), track2(t2) {}
    // StartTouches asks this before it begins a touch, so a finger held in a pinch or rotation
    // does not start a new one-finger gesture when it has no other gesture left.
    bool UsesDevice(int32_t d) const override {
        const TouchTrack* a = FindTrack(track1);
        const TouchTrack* b = FindTrack(track2);
        return (a && a->device == d) || (b && b->device == d);
    }
    bool UsesTouch(int32_t t) const override { return t == track1 || t == track2; }
    int32_t TouchCount() const override { return 2; }

protected:
    FingerPair Pair() const { return FingerPair{FindTrack(track1), FindTrack(track2)}; }
    void AddFingers(int32_t map, const FingerPair& f) const {
        MapAdd(map, "gesture", id);
        MapAdd(map, "touch1", f.a ? f.a->device : -1);
        MapAdd(map, "touch2", f.b ? f.b->device : -1);
        const TouchTrack* tracks[2] = {f.a, f.b};
        const char* names[2][6] = {{"posX1", "posY1", "rawposX1", "rawposY1", "guiposX1", "guiposY1"},
                                   {"posX2", "posY2", "rawposX2", "rawposY2", "guiposX2", "guiposY2"}};
        for (int i = 0; i < 2; ++i) {
            // A finger whose track is missing or empty is reported at 0, 0, and a missing one has
            // device -1, so the keys exist in the map in either case.
            int32_t x = 0, y = 0;
            if (tracks[i] && !tracks[i]->Empty()) x = tracks[i]->Back(0).x, y = tracks[i]->Back(0).y;
            AddPoint(map, names[i], x, y);
        }
    }
    // The six names must come in the order room, raw and GUI, x before y. The raw values keep a
    // fraction while the mapped ones start from whole pixels: a midpoint of 100.5 is reported raw
    // as 100.5 but mapped from 100.
    void AddPoint(int32_t map, const char* const* names, float x, float y) const {
        int32_t rx, ry;
        RoomOf(view, static_cast<int32_t>(x), static_cast<int32_t>(y), &rx, &ry);
        float gx, gy;
        Gui(static_cast<int32_t>(x), static_cast<int32_t>(y), &gx, &gy);
        MapAdd(map, names[0], rx);
        MapAdd(map, names[1], ry);
        MapAdd(map, names[2], x);
        MapAdd(map, names[3], y);
        MapAdd(map, names[4], gx);
        MapAdd(map, names[5], gy);
    }
    // Compares the two newest samples, so a track with a single sample counts as not moved.
    static bool Moved(const TouchTrack* t) {
        return t->Count() >= 2 && !(t->Back(0).x == t->Back(1).x && t->Back(0).y == t->Back(1).y);
    }

    int32_t track1, track2;
    float midX = 0, midY = 0;
    int32_t view = -1;
};

// The midpoint, the view and the instance list are fixed when the pinch starts, so its events keep
// one reference point even if both fingers travel across the screen.
class CGesturePinch : public CTwoFingerGesture {
public:
    CGesturePinch(int64_t now, int32_t t1, int32_t t2) : CTwoFingerGesture(4, now, t1, t2) {}
    void Process(int64_t) override {
        const FingerPair f = Pair();
        if (state == 0) {
            // A finger lifted since the pair was found still starts the
            // gesture from its last sample; only a track that is gone
            // leaves nothing to start from.
            if (!f.Present()) {
                state = -1;
                return;
            }
            const Sample &p = f.a->Back(0), &q = f.b->Back(0);
            midX = static_cast<float>(p.x + q.x) / 2.0f;
            midY = static_cast<float>(p.y + q.y) / 2.0f;
            const int32_t mx = static_cast<int32_t>(midX), my = static_cast<int32_t>(midY);
            FindInstances(kPinchIn, mx, my, instances, false);
            for (int32_t t : {kPinchOut, kPinchStart, kPinchEnd})
                FindInstances(t, mx, my, instances, true);
            startDistance = previousDistance = DistanceInches(static_cast<float>(q.x - p.x), static_cast<float>(q.y - p.y));
            // The view has to be known before the start event is queued, because AddPoint maps the
            // positions through it.
            view = Window_ViewAtPosition(mx, my);
            QueueEvent(kPinchStart, f, 1.0f, 1.0f);
            state = 1;
            return;
        }
        if (f.Over()) {
            QueueEvent(kPinchEnd, f, 1.0f, 1.0f);
            state = -1;
            return;
        }
        if (!Moved(f.a) && !Moved(f.b)) return;
        const Sample &p = f.a->Back(0), &q = f.b->Back(0);
        const float distance = DistanceInches(static_cast<float>(q.x - p.x), static_cast<float>(q.y - p.y));
        // The absolute scale compares with the start and the relative one with the last reported
        // distance. Starting 2 inches apart, last at 3 and now at 4, the absolute scale is 2 and
        // the relative scale about 1.33.
        const float absolute = startDistance > 0.0f ? distance / startDistance : 1.0f;
        if (!(previousDistance > 0.0f)) return;
        const float relative = distance / previousDistance;
        previousDistance = distance;
        // Fingers that move side by side keep their distance, give a relative scale of 1 and send
        // neither event.
        if (relative > 1.0f) QueueEvent(kPinchOut, f, relative, absolute);
        if (relative < 1.0f) QueueEvent(kPinchIn, f, relative, absolute);
    }

private:
    void QueueEvent(int32_t type, const FingerPair& f, float relative, float absolute) {
        const int32_t map = MapCreate();
        AddFingers(map, f);
        static const char* const kMid[6] = {"midpointX", "midpointY", "rawmidpointX",
                                            "rawmidpointY", "guimidpointX", "guimidpointY"};
        AddPoint(map, kMid, midX, midY);
        MapAdd(map, "relativescale", relative);
        MapAdd(map, "absolutescale", absolute);
        Queue(type, map, instances);
    }
    float startDistance = 0, previousDistance = 0;
};

// Follows the direction from the first finger to the second. The pivot and the instances are fixed
// at the start, as for a pinch, and a turn going from down through right to up counts as positive.
class CGestureRotate : public CTwoFingerGesture {
public:
    CGestureRotate(int64_t now, int32_t t1, int32_t t2) : CTwoFingerGesture(5, now, t1, t2) {}
    void Process(int64_t) override {
        const FingerPair f = Pair();
        if (state == 0) {
            // A finger lifted since the pair was found still starts the
            // gesture from its last sample; only a track that is gone
            // leaves nothing to start from.
            if (!f.Present()) {
                state = -1;
                return;
            }
            const Sample &p = f.a->Back(0), &q = f.b->Back(0);
            midX = static_cast<float>(p.x + q.x) / 2.0f;
            midY = static_cast<float>(p.y + q.y) / 2.0f;
            const int32_t mx = static_cast<int32_t>(midX), my = static_cast<int32_t>(midY);
            FindInstances(kRotating, mx, my, instances, false);
            for (int32_t t : {kRotateStart, kRotateEnd})
                FindInstances(t, mx, my, instances, true);
            bool valid = false;
            const float a = AngleOf(p.ix, p.iy, q.ix, q.iy, &valid);
            if (valid) startAngle = previousAngle = a;
            total = 0.0f;
            view = Window_ViewAtPosition(mx, my);
            QueueEvent(kRotateStart, f, 0.0f, 0.0f);
            state = 1;
            return;
        }
        if (f.Over()) {
            QueueEvent(kRotateEnd, f, 0.0f, total);
            state = -1;
            return;
        }
        const Sample &p = f.a->Back(0), &q = f.b->Back(0);
        bool valid = false;
        const float a = AngleOf(p.ix, p.iy, q.ix, q.iy, &valid);
        // With both fingers on one point there is no direction to compare. The last good angle is
        // kept, so the turn made meanwhile is counted once they separate.
        if (!valid || a == previousAngle) return;
        const float change = Wrap(a - previousAngle);
        // The sum is not wrapped, so continued turning goes past 360 degrees. The end event
        // reports this total with a relative angle of zero.
        total += change;
        previousAngle = a;
        QueueEvent(kRotating, f, change, total);
    }

private:
    void QueueEvent(int32_t type, const FingerPair& f, float change, float sum) {
        const int32_t map = MapCreate();
        AddFingers(map, f);
        static const char* const kPivot[6] = {"pivotX", "pivotY", "rawpivotX", "rawpivotY", "guipivotX", "guipivotY"};
        AddPoint(map, kPivot, midX, midY);
        MapAdd(map, "relativeangle", change * kDegreesPerRadian);
        MapAdd(map, "absoluteangle", sum * kDegreesPerRadian);
        Queue(type, map, instances);
    }
    float startAngle = 0, previousAngle = 0, total = 0;
};

// Whether a pair is already followed: by a gesture of this class on both
// ids, or by another two-finger gesture on exactly one of them.
template <typename Kind> bool PairTaken(int32_t a, int32_t b) {
    // If a pinch follows fingers 1 and 2, the pair 1 and 3 is refused because it shares just one
    // finger, but a rotation on 1 and 2 may run beside the pinch. Gestures appended during the
    // same detection loop are seen as well, so overlapping pairs cannot both start.
    for (const auto& g : g_Active) {
        if (g->state == -1) continue;
        const bool ua = g->UsesTouch(a), ub = g->UsesTouch(b);
        if (dynamic_cast<Kind*>(g.get()) && ua && ub) return true;
        if (g->TouchCount() == 2 && ua != ub) return true;
    }
    return false;
}

// Travel from the first contact to the newest sample, in inches. A path that returns to its origin
// counts as no motion.
void Motion(const TouchTrack& t, float* mx, float* my) {
    *mx = *my = 0.0f;
    if (t.Empty()) return;
    *mx = t.Back(0).ix - t.start.ix;
    *my = t.Back(0).iy - t.start.iy;
}

void DetectPinch(int64_t now) {
    // The angles are turned into cosines once, so the tests below can compare dot products of unit
    // vectors instead of calling acos for each pair.
    const float cosT = std::cos(g_Settings.pinchAngleTowards * kGesturePi / 180.0f);
    const float cosA = std::cos(g_Settings.pinchAngleAway * kGesturePi / 180.0f);
    const float cosP = std::cos(45.0f * kGesturePi / 180.0f);
    const float d = g_Settings.pinchDistance;
    const size_t n = g_Tracks.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const TouchTrack &a = *g_Tracks[i], &b = *g_Tracks[j];
            if (a.ended || b.ended || a.Empty() || b.Empty()) continue;
            if (PairTaken<CGesturePinch>(a.id, b.id)) continue;
            float max, may, mbx, mby;
            Motion(a, &max, &may);
            Motion(b, &mbx, &mby);
            const float la = std::sqrt(max * max + may * may), lb = std::sqrt(mbx * mbx + mby * mby);
            // One finger beyond the distance is enough, which allows a pinch with the other finger
            // resting.
            if (!(la > d || lb > d)) continue;
            float ux = b.Back(0).ix - a.Back(0).ix, uy = b.Back(0).iy - a.Back(0).iy;
            const float lu = std::sqrt(ux * ux + uy * uy);
            if (lu > 0.0f) ux /= lu, uy /= lu;
            // ca is the cosine between the first finger's motion and the direction to the second.
            // cb is negated because its direction runs the other way, so for both fingers +1 means
            // straight towards the other and -1 straight away.
            const float ca = la > 0.0f ? (max / la) * ux + (may / la) * uy : 0.0f;
            const float cb = lb > 0.0f ? -((mbx / lb) * ux + (mby / lb) * uy) : 0.0f;
            auto qualifies = [&](float c) { return c > cosT || c < -cosA; };
            bool start = false;
            // A finger that has hardly moved has no useful direction, so the other one decides
            // alone. When both move, their motions must be more than 135 degrees apart, which
            // keeps a two-finger scroll from becoming a pinch. Fingers closing in from left and
            // right have a dot product of -1 and pass.
            if (la < 0.001f)
                start = qualifies(cb);
            else if (lb < 0.001f)
                start = qualifies(ca);
            else
                start = ((max / la) * (mbx / lb) + (may / la) * (mby / lb)) < -cosP && (qualifies(ca) || qualifies(cb));
            if (start) Append(std::make_unique<CGesturePinch>(now, a.id, b.id));
        }
    }
}

void DetectRotate(int64_t now) {
    const float limit = g_Settings.rotateAngle * kGesturePi / 180.0f;
    // A window a script set past the clock's range either way (a negative
    // time of any size included) reaches the clock's end, where the
    // difference would wrap.
    int64_t cutoff = 0;
    if (__builtin_sub_overflow(now, g_Settings.rotateTime, &cutoff))
        cutoff = g_Settings.rotateTime < 0 ? INT64_MAX : INT64_MIN;
    const size_t n = g_Tracks.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const TouchTrack &a = *g_Tracks[i], &b = *g_Tracks[j];
            if (a.ended || b.ended || a.Empty() || b.Empty()) continue;
            if (PairTaken<CGestureRotate>(a.id, b.id)) continue;
            // Both histories are walked from newest to oldest. The changes are therefore summed
            // backwards in time and have the opposite sign to the real turn, which does not matter
            // because only the size of the sum is tested.
            int32_t ia = 0, ib = 0;
            // Oldest sample time reached by the walk. A rotation starts only if this is at or
            // before the cutoff, so both fingers need enough shared history and a brief quick
            // twist does not qualify.
            int64_t earliest = INT64_MAX;
            float sum = 0.0f, previous = 0.0f;
            bool first = true;
            while (ia < a.Count() && ib < b.Count()) {
                const Sample &sa = a.Back(ia), &sb = b.Back(ib);
                // Must come before the break below, because the sample that ends the walk is also
                // the one that proves the history reaches back to the cutoff.
                earliest = std::min(earliest, std::min(sa.time, sb.time));
                if (sa.time < cutoff && sb.time < cutoff) break;
                bool valid = false;
                const float angle = AngleOf(sa.ix, sa.iy, sb.ix, sb.iy, &valid);
                if (valid) {
                    if (first) {
                        first = false;
                    } else {
                        const float change = Wrap(angle - previous);
                        const float next = sum + change;
                        // A sum that changes sign means the fingers turned back. With 5 degrees so
                        // far and a change of -8 the next sum would be -3, so the walk stops, and
                        // no rotation starts unless it had already reached the cutoff.
                        if ((sum > 0.0f && next < 0.0f) || (sum < 0.0f && next > 0.0f)) break;
                        sum = next;
                    }
                    previous = angle;
                }
                // Steps back in the track with the newer sample so that the compared positions
                // stay close in time. Samples taken in the same update have equal times and
                // advance together.
                if (sa.time > sb.time)
                    ++ia;
                else if (sb.time > sa.time)
                    ++ib;
                else
                    ++ia, ++ib;
            }
            if (earliest <= cutoff && std::fabs(sum) > limit)
                Append(std::make_unique<CGestureRotate>(now, a.id, b.id));
        }
    }
}

// Begins an undecided touch for each held device that no active gesture uses. It is appended after
// this step's processing, so it first runs in the next step.
void StartTouches(int64_t now) {
    for (int32_t d = 0; d < kDevices; ++d) {
        if (!Held(d)) continue;
        bool used = false;
        for (const auto& g : g_Active)
            used = used || g->UsesDevice(d);
        if (used) continue;
        const GesturePoint at{IO_DeviceWindowX(d), IO_DeviceWindowY(d)};
        Append(std::make_unique<CGestureUnknown>(now, d, at));
    }
}

// A map that game code has destroyed already is not destroyed again, nor
// is the map that may since have been given its index.
bool StillOurs(const GestureEvent& e) {
    // Without the serial hook there is nothing to compare, and the map is taken as still belonging
    // to the event.
    return !g_MapHooks.create || !g_MapHooks.serial || g_MapHooks.serial(e.map) == e.serial;
}

// Called at the start of the next step rather than after dispatch, so the maps stay readable for
// the rest of the step in which their events ran.
void FreeEvents() {
    for (const GestureEvent& e : g_Events)
        if (e.map >= 0 && StillOurs(e)) MapDestroy(e.map);
    g_Events.clear();
}

void DispatchEvents() {
    for (const GestureEvent& e : g_Events) {
        const uint64_t stamp = Event_TakeStamp();
        // Set before any handler runs, since Gesture_EventDataMap is how the current event's map
        // is found, and cleared after both the instance and the global handlers.
        g_EventData = e.map;
        g_DispatchLog.emplace_back(e.type, e.map);
        for (int32_t id : e.instances) {
            // A handler that ran earlier may have destroyed this instance, in which case the
            // lookup gives null and the event skips it.
            CInstance* in = Instance_FindById(id);
            if (in != nullptr && Event_Visitable(in, stamp))
                Event_Perform(in, in, EVENT_TYPE_GESTURE, e.type);
        }
        // Global handlers are offered the event wherever it happened: a tap, type 0, becomes
        // subtype 64 and a flick, type 5, becomes 69.
        const int32_t global = 64 + e.type;
        Event_ForEachListed(EVENT_TYPE_GESTURE, global, stamp,
                            [global](CInstance* in) { Event_Perform(in, in, EVENT_TYPE_GESTURE, global); });
        g_EventData = -1;
    }
}

} // namespace

GestureSettings& Gesture_Settings() {
    return g_Settings;
}
GestureMapHooks& Gesture_MapHooks() {
    return g_MapHooks;
}
GestureHooks& Gesture_Hooks() {
    return g_gestureHooks;
}
int32_t Gesture_EventDataMap() {
    return g_EventData;
}
std::vector<std::pair<int32_t, int32_t>>& Gesture_DispatchLog() {
    return g_DispatchLog;
}

// Looks only in the maps kept here, so it finds nothing for maps made through the create hook.
// When it returns false, out is left untouched.
bool Gesture_MapValue(int32_t map, const char* key, double* out) {
    auto it = g_LocalMaps.find(map);
    if (it == g_LocalMaps.end()) return false;
    for (const auto& [k, v] : it->second) {
        if (k == key) {
            *out = v;
            return true;
        }
    }
    return false;
}

void Gesture_Update() {
    if (!g_GameData.version2Runtime) return;
    FreeEvents();
    // The log names this step's events only: their maps go with the next.
    g_DispatchLog.clear();
    // Read once and passed on, so the samples, start times and time limits of a step refer to the
    // same moment.
    const int64_t now = Timing_Microseconds();
    // The tracks must be brought up to date before the gestures run, because pinch and rotate take
    // their positions and the release of a finger from them.
    TouchTrack_Update(now);
    std::vector<CGesture*> finished;
    // Index-based: processing may append, and what it appends is processed
    // in the same pass.
    for (size_t i = 0; i < g_Active.size(); ++i) {
        CGesture* g = g_Active[i].get();
        g->Process(now);
        g->lastUpdate = now;
        // Finished gestures are only noted here. Erasing one inside the loop would shift the rest
        // and make the index skip a gesture.
        if (g->state == -1) finished.push_back(g);
    }
    DispatchEvents();
    // Must come before StartTouches, which would otherwise see the finished gestures as still
    // using their devices and delay a new touch by a step.
    g_Active.erase(std::remove_if(g_Active.begin(), g_Active.end(),
                                  [&](const auto& g) {
                                      return std::find(finished.begin(), finished.end(), g.get()) != finished.end();
                                  }),
                   g_Active.end());
    StartTouches(now);
    DetectPinch(now);
    DetectRotate(now);
}

// Events are freed first, while their map indices are still known, so maps made through the hooks
// are destroyed too. Settings, hooks and the id counters are left alone.
void Gesture_ClearAll() {
    FreeEvents();
    g_Active.clear();
    g_Tracks.clear();
    g_LocalMaps.clear();
    g_DispatchLog.clear();
    g_EventData = -1;
}

void Gestures_End() {
    Gesture_ClearAll();
}

// --- settings built-ins -------------------------------------------------------------------------

namespace {

// A time beyond the 64-bit range (or no number at all) truncates as the
// machine's conversion does, where a plain cast would be undefined.
int64_t Micro(const ScriptValue* a) {
    // Scripts give seconds and the settings hold microseconds, to match the clock: 0.5 becomes
    // 500000. Seconds does the reverse for the getters.
    return Real_TruncToInt64(Arg_GetReal(a, 0) * 1000000.0);
}
void Seconds(ScriptValue& r, int64_t us) {
    ScriptValue_SetReal(&r, static_cast<double>(us) / 1000000.0);
}
void Single(ScriptValue& r, float v) {
    ScriptValue_SetReal(&r, v);
}

// Defines the setter and getter of one time setting together, so both use the same field and unit.
// The value is stored without a range check, so code that computes with a time must cope with
// negative and very large ones.
#define KK_GESTURE_TIME(setter, getter, field)                                                               \
    KK_BUILTIN(setter) {                                                                                     \
        BuiltinArgs<1> a(argc, args);                                                                        \
        g_Settings.field = Micro(a);                                                                         \
    }                                                                                                        \
    KK_BUILTIN(getter) { Seconds(result, g_Settings.field); }
// Stores the number with no change of unit, so distances are in inches, the flick speed in inches
// per second and the angles in degrees.
#define KK_GESTURE_FLOAT(setter, getter, field)                                                              \
    KK_BUILTIN(setter) {                                                                                     \
        BuiltinArgs<1> a(argc, args);                                                                        \
        g_Settings.field = Arg_GetFloat(a, 0);                                                               \
    }                                                                                                        \
    KK_BUILTIN(getter) { Single(result, g_Settings.field); }

KK_GESTURE_TIME(F_GestureDragTime, F_GestureGetDragTime, dragTime)
KK_GESTURE_FLOAT(F_GestureDragDistance, F_GestureGetDragDistance, dragDistance)
KK_GESTURE_FLOAT(F_GestureFlickSpeed, F_GestureGetFlickSpeed, flickSpeed)
KK_GESTURE_TIME(F_GestureDoubleTapTime, F_GestureGetDoubleTapTime, doubleTapTime)
KK_GESTURE_FLOAT(F_GestureDoubleTapDistance, F_GestureGetDoubleTapDistance, doubleTapDistance)
KK_GESTURE_FLOAT(F_GesturePinchDistance, F_GestureGetPinchDistance, pinchDistance)
KK_GESTURE_FLOAT(F_GesturePinchAngleTowards, F_GestureGetPinchAngleTowards, pinchAngleTowards)
KK_GESTURE_FLOAT(F_GesturePinchAngleAway, F_GestureGetPinchAngleAway, pinchAngleAway)
KK_GESTURE_TIME(F_GestureRotateTime, F_GestureGetRotateTime, rotateTime)
KK_GESTURE_FLOAT(F_GestureRotateAngle, F_GestureGetRotateAngle, rotateAngle)

KK_BUILTIN(F_GestureTapCount) {
    BuiltinArgs<1> a(argc, args);
    g_Settings.tapCount = Arg_GetBool(a, 0);
}
KK_BUILTIN(F_GestureGetTapCount) {
    // Reported as a real, 1 or 0, not as a boolean value.
    ScriptValue_SetReal(&result, g_Settings.tapCount ? 1.0 : 0.0);
}

} // namespace

void Gesture_RegisterBuiltins() {
    struct Entry {
        const char* name;
        BuiltinCallback callback;
        // Number of script arguments, 1 for a setter and 0 for a getter. It has to agree with the
        // BuiltinArgs size used in the function itself.
        int32_t count;
    };
    static const Entry kEntries[] = {
        {"gesture_drag_time", F_GestureDragTime, 1},
        {"gesture_drag_distance", F_GestureDragDistance, 1},
        {"gesture_flick_speed", F_GestureFlickSpeed, 1},
        {"gesture_double_tap_time", F_GestureDoubleTapTime, 1},
        {"gesture_double_tap_distance", F_GestureDoubleTapDistance, 1},
        {"gesture_pinch_distance", F_GesturePinchDistance, 1},
        {"gesture_pinch_angle_towards", F_GesturePinchAngleTowards, 1},
        {"gesture_pinch_angle_away", F_GesturePinchAngleAway, 1},
        {"gesture_rotate_time", F_GestureRotateTime, 1},
        {"gesture_rotate_angle", F_GestureRotateAngle, 1},
        {"gesture_tap_count", F_GestureTapCount, 1},
        {"gesture_get_drag_time", F_GestureGetDragTime, 0},
        {"gesture_get_drag_distance", F_GestureGetDragDistance, 0},
        {"gesture_get_flick_speed", F_GestureGetFlickSpeed, 0},
        {"gesture_get_double_tap_time", F_GestureGetDoubleTapTime, 0},
        {"gesture_get_double_tap_distance", F_GestureGetDoubleTapDistance, 0},
        {"gesture_get_pinch_distance", F_GestureGetPinchDistance, 0},
        {"gesture_get_pinch_angle_towards", F_GestureGetPinchAngleTowards, 0},
        {"gesture_get_pinch_angle_away", F_GestureGetPinchAngleAway, 0},
        {"gesture_get_rotate_time", F_GestureGetRotateTime, 0},
        {"gesture_get_rotate_angle", F_GestureGetRotateAngle, 0},
        {"gesture_get_tap_count", F_GestureGetTapCount, 0},
    };
    for (const Entry& e : kEntries)
        Builtin_Register(e.name, e.callback, e.count);
}
