// The game-state built-in variables in a running game: what they read of
// the runner's own state (the event being run, the clocks, the graphics),
// the lives and health events their setters run, and the room's instance
// list as instance_count and instance_id see it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/GameHarness.h"

namespace {

using Log = std::vector<std::string>;

constexpr int32_t kStep = 3, kOther = 7, kNoMoreLives = 6, kNoMoreHealth = 9;

ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

// Through an instance for the few that sit among the instance variables.
double Read(GameHarness& game, const char* name, int32_t index = -1, CInstance* self = nullptr) {
    const ScriptValue v = self != nullptr ? game.Get(self, name, index) : game.GetGlobal(name, index);
    EXPECT_EQ(v.Kind(), VALUE_REAL) << name;
    return v.real;
}

// Read inside a Step event of the second frame, each beside what its owner
// keeps at that moment.
TEST(GameStateVariables, ReadTheEventTheClocksAndTheGraphicsOfTheRunningGame) {
    GameHarness game;
    const int32_t o = game.Object("oReader");
    struct Seen {
        double value, owner;
    };
    std::vector<std::pair<std::string, Seen>> seen;
    game.On(o, kStep, 0, [&](CInstance* self, CInstance*) {
        if (game.FrameCount() != 1) return;
        seen = {
            {"event_type", {Read(game, "event_type"), kStep}},
            {"event_number", {Read(game, "event_number"), 0}},
            {"event_object", {Read(game, "event_object"), static_cast<double>(o)}},
            {"delta_time", {Read(game, "delta_time", -1, self), static_cast<double>(g_Frame.stepDelta)}},
            {"current_time", {Read(game, "current_time"), static_cast<double>(Timing_Microseconds() / 1000)}},
            {"application_surface", {Read(game, "application_surface"), static_cast<double>(Surface_Application().id)}},
            {"display_aa", {Read(game, "display_aa", -1, self), static_cast<double>(Display_GetAntialiasMask())}},
        };
    });
    game.Place(game.Room("rRead"), o, 0, 0);
    game.Start();
    game.Frames(3);
    ASSERT_EQ(seen.size(), 7u);
    for (const auto& [name, s] : seen)
        EXPECT_EQ(s.value, s.owner) << name;
    EXPECT_GT(g_Frame.stepDelta, 0) << "a step interval to read";
    EXPECT_GT(seen[4].second.value, 0.0) << "milliseconds since start-up";
}

// Lives falling below 1 and health to 0 or less run their other event on
// every active instance, inside the setter; the other writes run none.
TEST(GameStateVariables, LivesAndHealthRunTheirEventsOnEveryInstanceInsideTheSetter) {
    GameHarness game;
    const int32_t o = game.Object("oLife");
    game.On(o, kOther, kNoMoreLives, [&](CInstance* self, CInstance*) { game.Log("nolives", self); });
    game.On(o, kOther, kNoMoreHealth, [&](CInstance* self, CInstance*) { game.Log("nohealth", self); });
    const int32_t r = game.Room("rLife");
    game.Place(r, o, 0, 0);
    game.Place(r, o, 10, 0);
    game.Start();
    game.TakeLog();
    const struct {
        const char* name;
        std::vector<double> values;
        Log log;
    } cases[] = {
        {"lives", {3, 0}, {"nolives:100001", "nolives:100002"}},
        {"lives", {0, -1}, {}},
        {"lives", {1, 0.4}, {"nolives:100001", "nolives:100002"}},
        {"health", {10, 0.4}, {}},
        {"health", {0.4, 0}, {"nohealth:100001", "nohealth:100002"}},
    };
    for (const auto& c : cases) {
        for (double v : c.values) {
            game.Log("set " + std::to_string(v));
            game.SetGlobal(c.name, Real(v));
        }
        game.Log("done");
        Log expected;
        for (double v : c.values)
            expected.push_back("set " + std::to_string(v));
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        expected.push_back("done");
        EXPECT_EQ(game.TakeLog(), expected) << c.name << " to " << c.values.back();
    }
}

// An instance destroyed during the step stays in the room's list until the
// list is worked off, and instance_count and instance_id count it there.
TEST(GameStateVariables, InstanceCountAndIdReadTheRoomsListAsItStands) {
    GameHarness game;
    const int32_t o = game.Object("oCounted");
    std::vector<double> seen;
    game.On(o, kStep, 0, [&](CInstance* self, CInstance*) {
        if (game.FrameCount() != 0 || self->id != 100001) return;
        Instance_DestroyWithEvents(game.Find(100002));
        const double count = Read(game, "instance_count");
        seen.push_back(count);
        for (int32_t i = -1; i <= 3; ++i)
            seen.push_back(Read(game, "instance_id", i));
    });
    const int32_t r = game.Room("rCounted");
    for (int i = 0; i < 3; ++i)
        game.Place(r, o, 10 * i, 0);
    game.Start();
    game.Frames(2);
    EXPECT_EQ(seen, (std::vector<double>{3, -4, 100001, 100002, 100003, -4}));
    EXPECT_EQ(Read(game, "instance_count"), 2.0) << "gone once the step has worked off its list";
}

} // namespace
