// Scripts whose code is bytecode run where the runner runs a script by its
// index: script_execute, with its arguments, and a time line's script
// moment.
#include <gtest/gtest.h>

#include "engine/ScriptObjects/CInstance.h"
#include "support/ResourceSweep.h"

namespace {

using runnerprogram::Arg;
using runnerprogram::ScriptText;
using sweep::Game;

// Each script adds a number to the list that the caller's Create makes
// first (list 0), so the list says which ran, with what, in which order.
TEST(BytecodeScripts, RunFromScriptExecuteAndFromATimeLineMoment) {
    Game g;
    ScriptText add;
    add.Call("ds_list_add", {0, Arg::Builtin("argument0")});
    ScriptText tick;
    tick.Call("ds_list_add", {0, 7});
    g.d.scripts = {{"scrAdd", g.Bytecode(add)}, {"scrTick", g.Bytecode(tick)}};
    const int32_t o = g.Object("oCaller");
    g.On(o, 0, 0, [](CInstance* self) {
        ASSERT_EQ(Game::Real("ds_list_create", {}), 0);
        Game::Call("script_execute", {0, 5}, self);
        // Script 1 at step 1 of a time line the instance runs from now on.
        const double line = Game::Real("timeline_add", {});
        Game::Call("timeline_moment_add_script", {line, 1, 1});
        self->SetTimelineIndex(static_cast<int32_t>(line));
        self->PathRecord()->timelineSpeed = 1.0f;
        self->instanceFlags |= INSTANCE_TIMELINE_RUNNING;
    });
    const int32_t room = g.Room("rFirst");
    g.Place(room, o, 10, 10);
    g.d.header.roomOrder = {room};
    g.d.header.lastInstanceId = 100001;
    g.harness.OwnCode();
    ASSERT_TRUE(g.harness.LoadGame(kkfixture::Build(g.d)));
    g.harness.Frames(3);
    ASSERT_EQ(Game::Real("ds_list_size", {0}), 2);
    EXPECT_EQ(Game::Real("ds_list_find_value", {0, 0}), 5);
    EXPECT_EQ(Game::Real("ds_list_find_value", {0, 1}), 7);
    EXPECT_TRUE(g.harness.RuntimeErrors().empty());
    Game::Call("ds_list_destroy", {0});
}

} // namespace
