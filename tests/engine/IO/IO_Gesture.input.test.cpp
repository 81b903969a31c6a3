// Gesture recognition from pointer events on a virtual clock: tap, double
// tap (with and without tap counting), drag and flick, with the settings'
// defaults (96 pixels per inch: 0.1 inch is 9.6 pixels).
#include "engine/IO/IO_Gesture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Function/Function_Resource.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Runner/Timing.h"
#include "engine/Object/Object_Events.h"
#include "platform/Window.h"
#include "support/GameHarness.h"

namespace {

constexpr int64_t kFrame = 16000;

struct Seen {
    int32_t type;
    std::vector<std::pair<std::string, double>> values;
};

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        // The maps are kept here, where the test reads them, even when a
        // start-up earlier in this program connected the data structures.
        savedMaps = Gesture_MapHooks();
        Gesture_MapHooks() = GestureMapHooks{};
        Timing_SetVirtualClock(true, 1000000);
        ASSERT_TRUE(Window_Create(640, 480, "gestures", true));
        IO_Init();
        IO_Update();
        Gesture_Settings() = GestureSettings{};
    }
    void TearDown() override {
        Gesture_ClearAll();
        Gesture_Settings() = GestureSettings{};
        IO_End();
        Window_Destroy();
        Timing_SetVirtualClock(false);
        g_GameData.version2Runtime = true;
        Gesture_MapHooks() = savedMaps;
    }
    GestureMapHooks savedMaps;
    static int64_t Point(int x, int y) { return (static_cast<int64_t>(y) << 16) | x; }
    void Down(int x, int y) {
        Window_MessageProc(Window_Handle(), WM_MOUSEMOVE, 0, Point(x, y));
        Window_MessageProc(Window_Handle(), WM_LBUTTONDOWN, 0, Point(x, y));
    }
    void Move(int x, int y) { Window_MessageProc(Window_Handle(), WM_MOUSEMOVE, 0, Point(x, y)); }
    void Up(int x, int y) { Window_MessageProc(Window_Handle(), WM_LBUTTONUP, 0, Point(x, y)); }
    // One frame after `us`: the input update, then the gesture step; the
    // events it dispatched with the map values asked for.
    std::vector<Seen> Frame(int64_t us = kFrame, std::vector<const char*> keys = {"tapcount", "isflick"}) {
        Timing_AdvanceVirtualClock(us);
        IO_Update();
        Gesture_DispatchLog().clear();
        Gesture_Update();
        std::vector<Seen> seen;
        for (const auto& [type, map] : Gesture_DispatchLog()) {
            Seen s{type, {}};
            for (const char* k : keys) {
                double v = 0;
                if (Gesture_MapValue(map, k, &v)) s.values.emplace_back(k, v);
            }
            seen.push_back(s);
        }
        return seen;
    }
    static std::vector<int32_t> Types(const std::vector<Seen>& seen) {
        std::vector<int32_t> t;
        for (const Seen& s : seen)
            t.push_back(s.type);
        return t;
    }
    static double Value(const Seen& s, const char* key) {
        for (const auto& [k, v] : s.values)
            if (k == key) return v;
        ADD_FAILURE() << "no " << key;
        return -1;
    }
};

TEST_F(Gestures, QuickTouchIsOneTapOnRelease) {
    Down(100, 100);
    EXPECT_TRUE(Frame().empty());
    Up(100, 100);
    const auto seen = Frame();
    ASSERT_EQ(Types(seen), std::vector<int32_t>{0});
    EXPECT_EQ(Value(seen[0], "tapcount"), 1);
    EXPECT_TRUE(Frame(200000).empty()) << "the tap ends quietly after the double tap time";
}

TEST_F(Gestures, SecondTouchNearbyCountsAndDoubleTaps) {
    Down(100, 100);
    Frame();
    Up(100, 100);
    Frame();
    Down(103, 102);
    EXPECT_TRUE(Frame().empty());
    Up(103, 102);
    const auto seen = Frame();
    ASSERT_EQ(Types(seen), (std::vector<int32_t>{0, 1})) << "tap with count 2, then the double tap";
    EXPECT_EQ(Value(seen[0], "tapcount"), 2);
}

TEST_F(Gestures, SecondTouchTooFarOrTooLateIsANewTap) {
    Down(100, 100);
    Frame();
    Up(100, 100);
    Frame();
    Down(140, 100); // 40 pixels: beyond 0.1 inch
    Frame();
    Up(140, 100);
    auto seen = Frame();
    ASSERT_EQ(Types(seen), std::vector<int32_t>{0});
    EXPECT_EQ(Value(seen[0], "tapcount"), 1);
}

TEST_F(Gestures, WithoutTapCountingOnlyTheDoubleTapIsSent) {
    Gesture_Settings().tapCount = false;
    Down(100, 100);
    Frame();
    Up(100, 100);
    EXPECT_TRUE(Frame().empty()) << "the tap waits for the double tap time";
    Down(101, 101);
    EXPECT_TRUE(Frame().empty());
    Up(101, 101);
    EXPECT_EQ(Types(Frame()), std::vector<int32_t>{1});

    Down(300, 300);
    Frame();
    Up(300, 300);
    EXPECT_TRUE(Frame().empty());
    const auto seen = Frame(120000);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{0}) << "a lone tap is sent once the double tap time passed";
    EXPECT_EQ(Value(seen[0], "tapcount"), 1);
}

// Tap counting changed while a tap waits for its double tap time changes
// the taps after it: the waiting tap ends as it began.
TEST_F(Gestures, TapCountingChangesFromTheNextTapOn) {
    Down(100, 100);
    Frame();
    Up(100, 100);
    ASSERT_EQ(Types(Frame()), std::vector<int32_t>{0}) << "a counted tap is sent on release";
    Gesture_Settings().tapCount = false;
    EXPECT_TRUE(Frame(200000).empty()) << "it ends quietly after the double tap time";

    Down(300, 300);
    Frame();
    Up(300, 300);
    EXPECT_TRUE(Frame().empty()) << "the next tap waits, uncounted";
    Gesture_Settings().tapCount = true;
    EXPECT_TRUE(Frame().empty()) << "and goes on waiting";
    const auto seen = Frame(120000);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{0}) << "until the double tap time passed";
    EXPECT_EQ(Value(seen[0], "tapcount"), 1);
}

TEST_F(Gestures, HeldTouchBecomesADragAfterTheDragTime) {
    Down(200, 200);
    Frame();
    EXPECT_TRUE(Frame(100000).empty());
    EXPECT_EQ(Types(Frame(70000)), std::vector<int32_t>{2}) << "drag start after 0.16 s";
    Move(203, 200);
    EXPECT_EQ(Types(Frame(100000)), std::vector<int32_t>{3});
    EXPECT_TRUE(Frame(100000).empty()) << "no dragging event without movement";
    Move(204, 200);
    Frame(100000);
    Up(204, 200);
    const auto seen = Frame(100000);
    ASSERT_EQ(Types(seen), std::vector<int32_t>{4}) << "a slow release is no flick";
    EXPECT_EQ(Value(seen[0], "isflick"), 0);
}

TEST_F(Gestures, MovingTouchDragsAtOnceAndAFastReleaseFlicks) {
    Down(100, 100);
    Frame();
    Move(130, 100);
    EXPECT_EQ(Types(Frame()), (std::vector<int32_t>{2})) << "moving past the drag distance starts a drag";
    Move(170, 100);
    EXPECT_EQ(Types(Frame()), std::vector<int32_t>{3});
    Up(170, 100);
    const auto seen = Frame();
    ASSERT_EQ(Types(seen), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(Value(seen[0], "isflick"), 1);

    Gesture_Settings().flickSpeed = 1000.0f; // inches per second: no release is that fast
    Down(100, 300);
    Frame();
    Move(130, 300);
    Frame();
    Move(170, 300);
    Frame();
    Up(170, 300);
    EXPECT_EQ(Types(Frame()), std::vector<int32_t>{4});
}

TEST_F(Gestures, EventMapsCarryPositions) {
    Down(50, 60);
    Frame();
    Up(50, 60);
    const auto seen = Frame(kFrame, {"rawposX", "rawposY", "touch", "posX", "rawstartposY"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Value(seen[0], "rawposX"), 50);
    EXPECT_EQ(Value(seen[0], "rawposY"), 60);
    EXPECT_EQ(Value(seen[0], "touch"), 0);
    EXPECT_EQ(Value(seen[0], "posX"), 50) << "no room: the window position";
    EXPECT_EQ(Value(seen[0], "rawstartposY"), 60);
}

// Device 1 is fed directly, as a playback frame would feed it.
void Finger1(bool down, int x, int y) {
    InputState& s = IO_Current();
    s.buttonDown[3] = down ? 1 : 0;
    s.deviceX[1] = x;
    s.deviceY[1] = y;
}

std::vector<Seen> TwoFinger(const std::vector<Seen>& seen) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.type >= 6) out.push_back(s);
    return out;
}

TEST_F(Gestures, FingersMovingApartPinchOut) {
    Down(200, 200);
    Finger1(true, 300, 200);
    Frame();
    Move(180, 200);
    Finger1(true, 320, 200);
    EXPECT_TRUE(TwoFinger(Frame()).empty()) << "a pinch starts after the frame that detects it";
    auto seen = TwoFinger(Frame(kFrame, {"relativescale", "absolutescale"}));
    ASSERT_EQ(Types(seen), std::vector<int32_t>{6});
    EXPECT_EQ(Value(seen[0], "relativescale"), 1);
    Move(160, 200);
    Finger1(true, 340, 200);
    seen = TwoFinger(Frame(kFrame, {"relativescale", "absolutescale"}));
    ASSERT_EQ(Types(seen), std::vector<int32_t>{8});
    EXPECT_GT(Value(seen[0], "relativescale"), 1.0);
    Move(170, 200);
    Finger1(true, 330, 200);
    EXPECT_EQ(Types(TwoFinger(Frame())), std::vector<int32_t>{7});
    Finger1(false, 330, 200);
    EXPECT_EQ(Types(TwoFinger(Frame())), std::vector<int32_t>{9}) << "lifting a finger ends the pinch";
    EXPECT_TRUE(TwoFinger(Frame()).empty());
}

TEST_F(Gestures, AFingerLiftedRightAfterThePinchIsFoundStillStartsAndEndsIt) {
    Down(200, 200);
    Finger1(true, 300, 200);
    Frame();
    Move(180, 200);
    Finger1(true, 320, 200);
    EXPECT_TRUE(TwoFinger(Frame()).empty()); // the pinch is found here
    Finger1(false, 320, 200);
    EXPECT_EQ(Types(TwoFinger(Frame())), std::vector<int32_t>{6}) << "its track is ended, not gone yet";
    EXPECT_EQ(Types(TwoFinger(Frame())), std::vector<int32_t>{9});
    EXPECT_TRUE(TwoFinger(Frame()).empty());
}

// The log of dispatched events holds the last step's only, as the maps it
// names go with the next step: a long run of touches does not grow it.
TEST_F(Gestures, TheDispatchLogHoldsTheLastStepsEventsOnly) {
    Down(100, 100);
    Frame();
    Up(100, 100);
    ASSERT_EQ(Types(Frame()), std::vector<int32_t>{0});
    Timing_AdvanceVirtualClock(kFrame);
    IO_Update();
    Gesture_Update();
    EXPECT_TRUE(Gesture_DispatchLog().empty());
}

TEST_F(Gestures, OlderRuntimeRecognisesNothing) {
    g_GameData.version2Runtime = false;
    Down(100, 100);
    Frame();
    Up(100, 100);
    EXPECT_TRUE(Frame().empty());
}

} // namespace

namespace {

// The global gesture events walk the objects listed for them as the step
// passes do: the list's count is read once, each entry from the list as it
// stands, so a handler that builds the lists again (two parent changes, the
// second taking in the object that the first gave the handler) leaves the
// walk on the new list. Five objects take the global tap; the first
// handler gives two more objects its object as parent.
TEST_F(Gestures, AGlobalGestureGoesOnFromTheListsAsItsHandlersLeftThem) {
    GameHarness game;
    std::vector<int32_t> objects;
    for (const char* name : {"oA", "oB", "oC", "oD", "oE"})
        objects.push_back(game.Object(name));
    const int32_t late = game.Object("oLate");
    const int32_t later = game.Object("oLater");
    bool acted = false;
    for (int32_t o : objects) {
        game.On(o, EVENT_TYPE_GESTURE, 64, [&, o](CInstance* self, CInstance*) {
            game.Log(std::to_string(self->id));
            if (acted) return;
            acted = true;
            Object_SetParentChecked(late, o);
            Object_SetParentChecked(later, o);
        });
    }
    const int32_t r = game.Room("rMain");
    for (int32_t o : objects)
        game.Place(r, o, 0, 0);
    game.Place(r, late, 0, 0);
    game.Start();
    // The input and the clock as the fixture set them up; gestures are a
    // version-2 runtime's.
    Timing_SetVirtualClock(true, 1000000);
    IO_Init();
    IO_Update();
    g_GameData.version2Runtime = true;
    game.TakeLog();
    Down(100, 100);
    Frame();
    Up(100, 100);
    ASSERT_EQ(Types(Frame()), std::vector<int32_t>{0});
    EXPECT_EQ(game.TakeLog(), (std::vector<std::string>{"100001", "100002", "100003", "100004", "100005"}));
}

} // namespace

// Two fingers turning about their midpoint start a rotation within the
// rotation window; a window a script set negative, of any size, finds none
// (its start reaches the clock's end instead of wrapping round).
TEST_F(Gestures, TurningFingersRotateOnlyWithinAWindowOfTime) {
    struct Case {
        int64_t window;
        bool rotates;
    };
    for (const Case c : {Case{GestureSettings{}.rotateTime, true}, Case{-1, false}, Case{INT64_MIN, false}}) {
        SCOPED_TRACE(c.window);
        Gesture_ClearAll();
        Gesture_Settings().rotateTime = c.window;
        bool started = false;
        for (int step = 0; step <= 20; ++step) {
            const double a = step * 5.0 * 3.14159265358979 / 180.0;
            const int dx = static_cast<int>(std::lround(60 * std::cos(a)));
            const int dy = static_cast<int>(std::lround(60 * std::sin(a)));
            if (step == 0) Down(250 - dx, 200 - dy);
            else Move(250 - dx, 200 - dy);
            Finger1(true, 250 + dx, 200 + dy);
            for (const int32_t t : Types(TwoFinger(Frame())))
                started = started || t == 10;
        }
        Up(250, 140);
        Finger1(false, 250, 260);
        Frame();
        Frame();
        EXPECT_EQ(started, c.rotates);
    }
}
