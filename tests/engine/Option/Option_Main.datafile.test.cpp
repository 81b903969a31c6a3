// The options chunk's collision options reach the collisions: an instance
// at a fractional position gets box edges truncated when the collision tree
// is on (fast collision, or the version-2 runtime) without its
// compatibility option, else rounded to the nearest pixel. The new layout
// turns both options on for the version-2 runtime; the old layout keeps
// them as they were.
#include "support/RunnerProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CollisionOptions, TheOptionsChunkDecidesHowBoxEdgesAreRounded) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    runnerprogram::ScriptText probe, box;
    probe.Call("instance_create_depth", {10.6, 20.6, 0, 1}).Call("game_end", {});
    for (const char* edge : {"bbox_left", "bbox_top", "bbox_right"})
        box.Call("$PRINT", {(std::string(edge) + "=").c_str()}).Print("string", {runnerprogram::Arg::Builtin(edge)});
    const char* rounded = "bbox_left=11\nbbox_top=21\nbbox_right=14\n";
    const char* truncated = "bbox_left=10\nbbox_top=20\nbbox_right=13\n";
    struct Case {
        const char* what;
        int32_t runtimeMajor;
        bool newLayout;
        uint32_t flags; // fast collision (26) and its compatibility (27)
        const char* expected;
    } cases[] = {
        {"version 2, new layout", 2, true, 0, rounded},
        {"version 2, old layout", 2, false, 0, truncated},
        {"version 1, fast collision", 1, true, 1u << 26, truncated},
        {"version 1, fast collision and compatibility", 1, true, 3u << 26, rounded},
        {"version 1, no fast collision", 1, true, 0, rounded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kkfixture::Description d;
        d.header.windowWidth = d.header.windowHeight = 64;
        d.header.runtimeMajor = c.runtimeMajor;
        d.options.newLayout = c.newLayout;
        d.options.flags |= c.flags;
        d.code = {"vsl_Object_oProbe_Create_0", "vsl_Object_oBox_Create_0"};
        runnerprogram::UseScripts(d, {&probe, &box});
        runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}}, "rProbe", 64, 64, 0, 0);
        kkfixture::Sprite sprite;
        sprite.name = "sprBox";
        sprite.width = sprite.height = 4;
        sprite.bboxRight = sprite.bboxBottom = 3;
        d.sprites = {sprite};
        kkfixture::Object object;
        object.name = "oBox";
        object.sprite = 0;
        object.events = {{0, 0, 1}};
        d.objects.push_back(object);
        const runnerprogram::Outcome run = runnerprogram::Run(d, "collisionoptions");
        EXPECT_EQ(run.code, 0) << run.err << run.log;
        EXPECT_NE(run.log.find(c.expected), std::string::npos) << run.log;
    }
}

} // namespace
