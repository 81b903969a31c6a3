// A time line's moment that names a script runs that script of the loaded
// game; an error raised in a moment names the time line and the step.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Code/Code_Error.h"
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
    // Drops any calls recorded while the game was loaded and prepared, so the count below is the
    // moment's alone.
    Calls().clear();
    auto* line = new CTimeLine;
    // Step 4 runs script 1. The script is deliberately not number 0, so a lookup that fell back to
    // the first entry would show.
    line->AddMoment(4, 1);
    TimeLine_SetRecord(0, line);
    // The last argument is the moment's place in the list, 0, and not its step, 4.
    TimeLine_RunMoment(nullptr, nullptr, 0, 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].first, 1);
    TimeLine_FreeRecords();
}

// Has the signature of a compiled script, so it can stand in the function table; it raises an
// error and hands its result back untouched.
ScriptValue& FailingMoment(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    Error_Report("boom", false);
    return result;
}

TEST_F(DataFileTest, AnErrorInAMomentNamesItsTimeLine) {
    kkfixture::Description d;
    d.code = {"vsl_Script_scr_fail"};
    d.scripts = {{"scr_fail", 0}};
    d.timeLines = {"tl_quake"};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    // Replaces the linked function before the game is loaded, so script 0 leads to the failing
    // one.
    compiled.functions[0].function = reinterpret_cast<void*>(FailingMoment);
    ASSERT_TRUE(Load(d));
    ASSERT_TRUE(PrepareGame());
    auto* line = new CTimeLine;
    line->AddMoment(12, 0);
    TimeLine_SetRecord(0, line);
    // Has to come before the moment runs, so that the error's dialog is captured instead of
    // holding up the test.
    Process_BeginCapture(DIALOG_IGNORE);
    TimeLine_RunMoment(nullptr, nullptr, 0, 0);
    const std::string report = Error_Last();
    // The report gives the step, 12, and not the list place, 0, and takes the name from entry 0 of
    // the time lines. The text is matched to the letter, line breaks included.
    EXPECT_NE(report.find("ERROR in\naction number 1\nat time step12\nof time line tl_quake:\n\n\nboom\n"),
              std::string::npos)
        << report;
    TimeLine_FreeRecords();
}

} // namespace
