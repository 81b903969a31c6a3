// The collision tree's switch as the runner program takes it from the data
// file: a version-1 game has the tree only when its options ask for fast
// collisions, and without the tree the collision pass still finds its
// pairs (through the object pairs' list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunnerProgram.h"

namespace {

using runnerprogram::ScriptText;

struct TreeSwitchCase {
    const char* name;
    bool fastCollision;
    const char* boxLeft; // bbox_left of the box at x = 10.6
};

class CollisionTreeSwitch : public ::testing::TestWithParam<TreeSwitchCase> {};

// Edges are rounded without the tree and truncated with it; the two
// overlapping instances collide either way.
TEST_P(CollisionTreeSwitch, AVersionOneGameHasTheTreeWhenItsOptionsAskForIt) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const TreeSwitchCase& c = GetParam();
    ScriptText create, collide, endStep;
    create.Call("variable_instance_set", {100001, "x", 10.6})
        .Call("$PRINT", {"left "})
        .Print("variable_instance_get", {100001, "bbox_left"});
    collide.Call("$PRINT", {"hit\n"});
    endStep.Call("game_end", {});
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 1;
    d.header.windowWidth = d.header.windowHeight = 64;
    if (c.fastCollision) d.options.flags |= 1u << 26;
    d.code = {"vsl_Object_oHit_Create_0", "vsl_Object_oHit_Collision_1", "vsl_Object_oHit_Step_2"};
    runnerprogram::UseScripts(d, {&create, &collide, &endStep});
    // The box in the entry form that the version-1 runtime reads.
    runnerprogram::BoxSprite(d, true);
    runnerprogram::OneObjectRoom(d, "oHit", {{0, 0, 0}, {4, 1, 1}, {3, 2, 2}}, "rHit", 64, 64, 10, 10);
    kkfixture::Object target;
    target.name = "oTarget";
    target.sprite = 0;
    d.objects[0].sprite = 0;
    d.objects.push_back(target);
    d.rooms[0].instances.push_back({14, 14, 1, 100002});
    const runnerprogram::Outcome run = runnerprogram::Run(d, std::string("treeswitch") + c.name);
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    EXPECT_NE(run.log.find(std::string("left ") + c.boxLeft + "\n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("hit\n"), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Options, CollisionTreeSwitch,
                         ::testing::Values(TreeSwitchCase{"off", false, "11"}, TreeSwitchCase{"on", true, "10"}),
                         [](const ::testing::TestParamInfo<TreeSwitchCase>& info) { return info.param.name; });

} // namespace
