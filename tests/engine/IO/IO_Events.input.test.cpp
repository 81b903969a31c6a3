// The per-step keyboard and mouse events in a running game: which subtypes
// fire, and in which order, for the frame's input.
#include "engine/IO/IO_Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "platform/Window.h"
#include "support/GameHarness.h"

namespace {

using Log = std::vector<std::string>;
// Each test feeds window messages to a running game with one listening object, steps a frame and
// compares the handlers' log with the exact expected order. Handlers only append their name, so
// the log shows both which events fired and their sequence. Messages sent before a frame belong to
// that frame, and taking the log empties it for the next.
constexpr int32_t kKeyboard = 5, kMouse = 6, kKeyPress = 9, kKeyRelease = 10;

class InputEvents : public ::testing::Test {
protected:
    void SetUp() override {
        object = game.Object("oListener");
        struct Handler {
            // The table has no entry for some subtypes, such as the release of B or a release of
            // the right button alone, so these leave no name in the log.
            int32_t type, subtype;
            const char* name;
        } handlers[] = {
            {kKeyboard, 0, "kb-none"}, {kKeyboard, 1, "kb-any"},   {kKeyboard, 'A', "kb-A"},
            {kKeyboard, 'B', "kb-B"},  {kKeyPress, 0, "kp-none"},  {kKeyPress, 1, "kp-any"},
            {kKeyPress, 'A', "kp-A"},  {kKeyPress, 'B', "kp-B"},   {kKeyRelease, 0, "kr-none"},
            {kKeyRelease, 1, "kr-any"}, {kKeyRelease, 'A', "kr-A"}, {kMouse, 12, "global-press"},
            {kMouse, 13, "global-release"}, {kMouse, 50, "global-left"}, {kMouse, 51, "global-right"},
            {kMouse, 53, "global-left-press"}, {kMouse, 54, "global-right-press"},
            {kMouse, 56, "global-left-release"}, {kMouse, 60, "wheel-up"}, {kMouse, 61, "wheel-down"},
        };
        for (const Handler& h : handlers) {
            std::string name = h.name;
            game.On(object, h.type, h.subtype, [this, name](CInstance*, CInstance*) { game.Log(name); });
        }
        const int32_t room = game.Room("rMain");
        game.Place(room, object, 0, 0);
        game.Start();
        IO_Init();
        game.Frame(); // the first update takes the state over whole
        game.TakeLog();
    }
    void TearDown() override { IO_End(); }
    // The default 1 is a key message's repeat count. Mouse messages carry the position there, so
    // the tests pass 0 for the corner.
    void Send(uint32_t message, uint64_t wParam, int64_t lParam = 1) {
        Window_MessageProc(nullptr, message, wParam, lParam);
    }

    GameHarness game;
    int32_t object = 0;
};

TEST_F(InputEvents, WithoutInputEveryStepSendsTheNoKeyEvents) {
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"kb-none", "kp-none", "kr-none"}));
}

TEST_F(InputEvents, KeysFireInAscendingOrderThenTheAnyKeyEvents) {
    // B goes down first, yet A's events lead: the order follows key codes, not arrival.
    Send(WM_KEYDOWN, 'B');
    Send(WM_KEYDOWN, 'A');
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"kb-A", "kp-A", "kb-B", "kp-B", "kb-any", "kp-any", "kr-none"}));
    Send(WM_KEYUP, 'A');
    game.Frame();
    // B is still held without a new message, so it keeps its keyboard event but has no press. Each
    // of the three groups picks its none or any event by itself.
    EXPECT_EQ(game.TakeLog(), (Log{"kr-A", "kb-B", "kb-any", "kp-none", "kr-any"}));
}

TEST_F(InputEvents, ButtonPressReleaseAndWheelOrder) {
    Send(WM_LBUTTONDOWN, 0, 0);
    Send(WM_RBUTTONDOWN, 0, 0);
    // The high word holds the wheel's turn; 120 is one notch forward.
    Send(WM_MOUSEWHEEL, static_cast<uint64_t>(120) << 16);
    game.Frame();
    EXPECT_EQ(game.TakeLog(), (Log{"kb-none", "kp-none", "kr-none", "global-press", "global-left-press",
                                   "global-press", "global-right-press", "global-left", "global-right",
                                   "wheel-up"}));
    Send(WM_RBUTTONUP, 0, 0);
    Send(WM_LBUTTONUP, 0, 0);
    game.Frame();
    // Right was let go first, but left is still reported first. The second "global-release" is the
    // right button's.
    EXPECT_EQ(game.TakeLog(), (Log{"kb-none", "kp-none", "kr-none", "global-release", "global-left-release",
                                   "global-release"}));
}

} // namespace
