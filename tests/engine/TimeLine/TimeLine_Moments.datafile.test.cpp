// A time line's moment that names a script runs that script of the loaded
// game.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Runner/PrepareGame.h"
#include "engine/Script/Script_Main.h"
#include "engine/TimeLine/TimeLine_Class.h"

namespace {

TEST_F(DataFileTest, AScriptMomentRunsItsScript) {
    kkfixture::Description d;
    d.code = {"vsl_Script_scr_first", "vsl_Script_scr_moment"};
    d.scripts = {{"scr_first", 0}, {"scr_moment", 1}};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d));
    ASSERT_TRUE(PrepareGame());
    ASSERT_EQ(Script_Find("scr_moment"), 1);
    Calls().clear();
    auto* line = new CTimeLine;
    line->AddMoment(4, 1);
    TimeLine_SetRecord(0, line);
    TimeLine_RunMoment(nullptr, nullptr, 0, 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].first, 1);
    TimeLine_FreeRecords();
}

} // namespace
