// Time lines deleted, cleared or cut while an instance runs them: from the
// code of the moment that runs (read by the interpreter as it goes), and
// from another instance's step. The instance keeps its time line index,
// runs no moment of what is gone, and the game steps, draws, changes room,
// saves, loads and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object/Instance_Lifecycle.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ResourceSweep.h"

namespace {

constexpr int32_t kCreate = 0;
// The game's one time line.
constexpr int32_t kLine = 0;

using sweep::Game;
using sweep::Log;

// The game's one time line, with its moments: step and code.
int32_t TimeLine(Game& g, const std::vector<kkfixture::Description::TimeLineMoment>& moments) {
    g.d.timeLines.push_back("tlSweep");
    g.d.timeLineMoments.push_back(moments);
    return static_cast<int32_t>(g.d.timeLines.size()) - 1;
}

// An object whose instance starts running the time line as it is made, at
// position 0, one step a frame: frame 0 passes step 0, frame 1 step 1.
int32_t Runner(Game& g, int32_t line) {
    const int32_t runner = g.Object("oRunner");
    g.On(runner, kCreate, 0, [line](CInstance* self) {
        self->SetTimelineIndex(line);
        self->PathRecord()->timelineSpeed = 1.0f;
        self->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
    });
    return runner;
}

int32_t Index(CInstance* in) {
    return in != nullptr && in->pathTimeline != nullptr ? in->pathTimeline->timelineIndex : -2;
}

// A moment of bytecode that calls the built-in on the time line (and the
// step, for timeline_moment_clear), then goes on.
runnerprogram::ScriptText CallOnLine(const char* name, int32_t line, int32_t step = -1) {
    runnerprogram::ScriptText s;
    if (step >= 0)
        s.Call(name, {line, step});
    else
        s.Call(name, {line});
    return s.Call("timeline_exists", {line});
}

const std::vector<sweep::Case> kTimeLineCases = {
    {"timeline_delete from the code of its running moment",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t remove = g.Bytecode(CallOnLine("timeline_delete", kLine));
         const int32_t later = g.Code([&log](CInstance*) { log.lines.push_back("later moment"); });
         TimeLine(g, {{1, remove}, {1000, later}});
         const int32_t runner = Runner(g, kLine);
         const int32_t r = g.Place(g.Room("rFirst"), runner, 10, 10);
         return [&log, r](const char* after) {
             EXPECT_EQ(Game::Real("timeline_exists", {kLine}), 0.0);
             EXPECT_EQ(log.Count("later moment"), 0) << log.Text();
             if (std::string(after) == "room change") return;
             // It still names the index, which names no time line.
             EXPECT_EQ(Index(Instance_FindById(r)), kLine);
         };
     }},
    {"timeline_clear from the code of its running moment",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t clear = g.Bytecode(CallOnLine("timeline_clear", kLine));
         const int32_t next = g.Code([&log](CInstance*) { log.lines.push_back("next moment"); });
         TimeLine(g, {{1, clear}, {2, next}});
         g.Place(g.Room("rFirst"), Runner(g, kLine), 10, 10);
         return [&log](const char*) {
             EXPECT_EQ(Game::Real("timeline_exists", {kLine}), 1.0);
             EXPECT_EQ(Game::Real("timeline_size", {kLine}), 0.0);
             EXPECT_EQ(log.Count("next moment"), 0) << log.Text();
         };
     }},
    {"timeline_moment_clear of the moment that runs, from its own code",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t cut = g.Bytecode(CallOnLine("timeline_moment_clear", kLine, 1));
         const int32_t next = g.Code([&log](CInstance*) { log.lines.push_back("next moment"); });
         TimeLine(g, {{1, cut}, {2, next}});
         g.Place(g.Room("rFirst"), Runner(g, kLine), 10, 10);
         return [&log](const char* after) {
             EXPECT_EQ(Game::Real("timeline_size", {kLine}), 1.0);
             EXPECT_EQ(Game::Real("timeline_max_moment", {kLine}), 2.0);
             if (std::string(after) == "step and draw") {
                 EXPECT_EQ(log.Count("next moment"), 1) << log.Text();
             }
         };
     }},
    {"timeline_delete from another instance's step while an instance runs it",
     [](Game& g, Log& log) -> Game::Check {
         const int32_t each = g.Code([&log](CInstance*) { log.lines.push_back("moment"); });
         TimeLine(g, {{0, each}, {1, each}, {2, each}, {3, each}});
         const int32_t r = g.Place(g.Room("rFirst"), Runner(g, kLine), 10, 10);
         g.Act([&log](CInstance*) {
             EXPECT_EQ(Game::Real("timeline_delete", {kLine}), 1.0);
             // A time line added now takes an index of its own.
             EXPECT_NE(Game::Real("timeline_add", {}), static_cast<double>(kLine));
             log.lines.push_back("deleted");
         });
         return [&log, r](const char* after) {
             EXPECT_EQ(Game::Real("timeline_exists", {kLine}), 0.0);
             const auto deleted = std::find(log.lines.begin(), log.lines.end(), "deleted");
             ASSERT_NE(deleted, log.lines.end()) << log.Text();
             EXPECT_EQ(std::count(deleted, log.lines.end(), "moment"), 0) << log.Text();
             if (std::string(after) != "room change") {
                 EXPECT_EQ(Index(Instance_FindById(r)), kLine);
             }
         };
     }},
};

TEST(TimeLineInUse, AnInstanceRunningADeletedClearedOrCutTimeLineStaysSound) {
    sweep::RunCases(kTimeLineCases);
}

} // namespace
