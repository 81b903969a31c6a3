// Paths deleted, emptied, replaced or cut while an instance walks them:
// the instance names its path by index, stops where it stood when the path
// has gone or has no length left, and follows the new points of a path
// that changed; the game steps, draws, changes room, saves, loads and ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ResourceSweep.h"

namespace {

constexpr int32_t kCreate = 0, kOther = 7, kEndOfPath = 8;
// The game's paths: the walked one and another.
constexpr int32_t kWalked = 0, kOtherPath = 1;

using sweep::Game;

// The walker, by the id the case keeps.
CInstance* Walker(const sweep::Log& log) {
    return Instance_FindById(static_cast<int32_t>(log.kept.at("walker")));
}

int32_t PathIndex(const CInstance* in) {
    return in != nullptr && in->pathTimeline != nullptr ? in->pathTimeline->pathIndex : -2;
}

// Two paths along y = 0 and y = 50, a hundred pixels long, and a walker
// that starts along the first as it is made, two pixels a frame.
void Build(Game& g, sweep::Log& log) {
    g.d.paths = {"pWalked", "pOther"};
    const int32_t walker = g.Object("oWalker");
    g.On(walker, kCreate, 0, [](CInstance* self) {
        for (int32_t p : {kWalked, kOtherPath}) {
            Game::Call("path_add_point", {p, 0, 50 * p, 100});
            Game::Call("path_add_point", {p, 100, 50 * p, 100});
        }
        Game::Call("path_start", {kWalked, 2, 0, 1}, self);
    });
    g.On(walker, kOther, kEndOfPath, [&log](CInstance* self) { log.Add("end", self); });
    log.kept["walker"] = g.Place(g.Room("rFirst"), walker, 0, 0);
}

const std::vector<sweep::Case> kPathCases = {
    {"path_delete while an instance walks the path",
     [](Game& g, sweep::Log& log) -> Game::Check {
         Build(g, log);
         g.Act([&log](CInstance*) {
             EXPECT_EQ(Walker(log)->x, 2.0f) << "the walker is not on its path";
             EXPECT_EQ(Game::Real("path_delete", {kWalked}), 1.0);
             // A path added now takes an index of its own.
             EXPECT_EQ(Game::Real("path_add", {}), 2.0);
         });
         return [&log](const char* after) {
             EXPECT_EQ(Game::Real("path_exists", {kWalked}), 0.0);
             if (std::string(after) == "room change") return;
             // Still naming the index, it stands where the path left it.
             EXPECT_EQ(PathIndex(Walker(log)), kWalked);
             EXPECT_EQ(Walker(log)->x, 2.0f);
             EXPECT_EQ(log.Count("end"), 0);
         };
     }},
    {"path_clear_points while an instance walks the path",
     [](Game& g, sweep::Log& log) -> Game::Check {
         Build(g, log);
         g.Act([](CInstance*) { Game::Call("path_clear_points", {kWalked}); });
         return [&log](const char* after) {
             EXPECT_EQ(Game::Real("path_get_number", {kWalked}), 0.0);
             if (std::string(after) == "room change") return;
             EXPECT_EQ(Walker(log)->x, 2.0f);
             EXPECT_EQ(log.Count("end"), 0);
         };
     }},
    {"path_assign over the walked path, and path_delete_point of its last point",
     [](Game& g, sweep::Log& log) -> Game::Check {
         Build(g, log);
         g.Act([](CInstance*) {
             Game::Call("path_assign", {kWalked, kOtherPath});
             Game::Call("path_delete_point", {kOtherPath, 1});
         });
         return [&log](const char* after) {
             EXPECT_EQ(Game::Real("path_get_point_y", {kWalked, 0}), 50.0);
             EXPECT_EQ(Game::Real("path_get_number", {kOtherPath}), 1.0);
             if (std::string(after) != "step and draw") return;
             // The walk goes on along the points the path has now, from
             // where it started (a path is walked relative to its first
             // point).
             EXPECT_EQ(PathIndex(Walker(log)), kWalked);
             EXPECT_GT(Walker(log)->x, 2.0f);
             EXPECT_EQ(Walker(log)->y, 0.0f);
         };
     }},
    {"path_delete from the walker's own end of path event",
     [](Game& g, sweep::Log& log) -> Game::Check {
         g.d.paths = {"pShort"};
         const int32_t walker = g.Object("oWalker");
         g.On(walker, kCreate, 0, [](CInstance* self) {
             Game::Call("path_add_point", {kWalked, 0, 0, 100});
             Game::Call("path_add_point", {kWalked, 3, 0, 100});
             // Around and around: the end comes in the second frame.
             Game::Call("path_start", {kWalked, 2, 1, 1}, self);
         });
         g.On(walker, kOther, kEndOfPath, [&log](CInstance* self) {
             log.Add("end", self);
             if (Game::Real("path_exists", {kWalked}) == 1.0) {
                 EXPECT_EQ(Game::Real("path_delete", {kWalked}), 1.0);
             }
         });
         log.kept["walker"] = g.Place(g.Room("rFirst"), walker, 0, 0);
         return [&log](const char* after) {
             EXPECT_EQ(Game::Real("path_exists", {kWalked}), 0.0);
             if (std::string(after) == "step and draw") {
                 EXPECT_EQ(log.Count("end"), 1);
             }
         };
     }},
};

TEST(PathInUse, AnInstanceOnADeletedClearedOrReplacedPathStaysSound) {
    sweep::RunCases(kPathCases);
}

} // namespace
