// The preparation steps: their log lines in order, the global
// initialisation code on the global object, and a failing step.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Option/Option_Main.h"
#include "engine/Runner/PrepareGame.h"
#include "engine/Support/Support_Runner.h"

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

} // namespace
