// The preparation steps: their log lines in order, the global
// initialisation code on the global object, the scripts' top level with
// the object model, and a failing step.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Option/Option_Main.h"
#include "engine/Runner/PrepareGame.h"
#include "engine/Support/Support_Runner.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "support/RunnerProgram.h"

namespace {

using kkfixture::Description;

TEST_F(DataFileTest, PreparationPrintsEveryStepInOrder) {
    ASSERT_TRUE(Load(Description()));
    debug.text.clear();
    ASSERT_TRUE(PrepareGame());
    EXPECT_EQ(debug.text, "Extension_Prepare() \n"
                          "Code_Constant_Prepare() \n"
                          "Script_Prepare() \n"
                          "TimeLine_Prepare() \n"
                          "Object_Prepare() \n"
                          "Preparing 0 objects:\n"
                          "Room_Prepare() \n"
                          "Sound_Prepare() \n"
                          "InitGraphics() \n"
                          "Finished PrepareGame() \n");
}

TEST_F(DataFileTest, GlobalInitialisationCodeRunsOnTheGlobalObject) {
    Description d;
    d.code = {"vsl_Script_a",          "vsl_Object_x_Create_0", "vsl_Object_y_Step_0",
              "vsl_RoomCC_r_1_Create", "vsl_Object_z_Step_0",   "vsl_Object_init_Other_0"};
    d.globalInit = {5, 2};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d));
    ASSERT_NE(Global(), nullptr);
    EXPECT_TRUE(Calls().empty()); // loading runs nothing
    ASSERT_TRUE(PrepareGame());
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].first, 5);
    EXPECT_EQ(Calls()[1].first, 2);
    EXPECT_EQ(reinterpret_cast<KKObjectBase*>(Calls()[0].second), Global());
}

TEST_F(DataFileTest, AGlobalInitialisationIdOutsideTheTableRunsNothing) {
    Description d;
    d.code = {"vsl_Object_x_Create_0"};
    d.globalInit = {7, -1};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d));
    EXPECT_TRUE(PrepareGame());
    EXPECT_TRUE(Calls().empty());
}

// The time lines are walked moment by moment with the current event set to
// each moment: an error raised before the first event names the last
// moment of the last time line.
TEST_F(DataFileTest, TimeLinePreparationLeavesTheLastMomentCurrent) {
    Description d;
    d.timeLines = {"tl_a", "tl_b", "tl_empty"};
    ASSERT_TRUE(Load(d));
    TimeLine_Record(0)->AddMoment(2, 0);
    TimeLine_Record(1)->AddMoment(3, 0);
    TimeLine_Record(1)->AddMoment(7, 0);
    ASSERT_TRUE(PrepareGame());
    EXPECT_EQ(CurrentEvent_Get().objectIndex, 2);
    Error_Report("probe", false);
    EXPECT_NE(std::string(Error_Last()).find("at time step7\nof time line"), std::string::npos) << Error_Last();
}

TEST_F(DataFileTest, AnInvalidConstantNameStopsPreparation) {
    Description d;
    d.options.constants = {{"good_name", "1"}, {"2bad", "1"}};
    ASSERT_TRUE(Load(d));
    debug.text.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareGame());
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Constant name 2bad  is not valid.\nFailed to define the constants.\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(debug.text.find("Script_Prepare()"), std::string::npos);
}

// With the object model each script of the data file's bytecode runs its
// top level once at preparation, before the first room starts; a script
// whose entry starts inside another entry's code (a function that script
// defines) does not run.
TEST(PreparedProgram, ObjectModelScriptsRunTheirTopLevelOnceBeforeTheFirstRoom) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    runnerprogram::ScriptText create, top, outer, shared;
    create.Call("$PRINT", {"create\n"}).Call("game_end", {});
    top.Call("$PRINT", {"top\n"});
    outer.Call("$PRINT", {"outer\n"});
    shared.Call("$PRINT", {"outer\n"}).Call("$PRINT", {"inner\n"});
    Description d;
    d.header.infoFlags |= 1u << 15; // the object model
    d.header.windowWidth = d.header.windowHeight = 64;
    d.code = {"vsl_Object_oProbe_Create_0", "vsl_Script_scr_top", "vsl_Script_scr_inner"};
    d.scripts = {{"scr_top", 1}, {"scr_inner", 2}};
    runnerprogram::UseScripts(d, {&create, &top, &shared});
    // scr_inner's entry starts at its second call, inside the code before it.
    d.bytecode[2].entryOffset = static_cast<int32_t>(outer.Code().words.size() * 4);
    runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}}, "rProbe", 64, 64, 0, 0);
    const runnerprogram::Outcome run = runnerprogram::Run(d, "scripttoplevel");
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    const size_t ran = run.log.find("top\n");
    ASSERT_NE(ran, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("top\n", ran + 1), std::string::npos) << "once: " << run.log;
    EXPECT_LT(ran, run.log.find("create\n")) << run.log;
    EXPECT_EQ(run.log.find("inner\n"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("outer\n"), std::string::npos) << run.log;
}

} // namespace
