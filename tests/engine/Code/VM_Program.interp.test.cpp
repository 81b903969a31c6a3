// The runner program without a display on a data file whose events are
// bytecode only: Create and Step print what they computed through
// "$PRINT" and the game ends with exit code 0; an entry with neither
// bytecode nor function is listed once; a file with a branch into an
// operand is refused with exit code 1; a runtime error names the line and
// its text from the debug companion file beside the data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunnerProgram.h"
#include "tools/fixture/Assembler.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

kkfixture::Bytecode Code(const std::string& text) {
    kkfixture::Bytecode b;
    std::string error;
    EXPECT_TRUE(kkfixture::Assemble(text, b, error)) << error;
    b.localsCount = 1;
    return b;
}

kkfixture::Description Game(const std::string& create, const std::string& step) {
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.windowWidth = 320;
    d.header.windowHeight = 240;
    d.options.present = true;
    d.options.newLayout = true;
    d.code = {"vsl_Object_oCounter_Create_0", "vsl_Object_oCounter_Step_0", "vsl_Object_oCounter_Destroy_0"};
    d.bytecode = {Code(create), Code(step)};
    d.writeVariables = true;
    d.variables = {{"score", -1, 0}, {"greeting", -5, 0}, {"t", -7, 0}};
    d.functions = {"max", "string", "$PRINT", "game_end", "string_upper"};
    runnerprogram::OneObjectRoom(d, "oCounter", {{0, 0, 0}, {3, 0, 1}, {1, 0, 2}}, "rFirst", 320, 240, 10, 20);
    return d;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

const char* const kCreate =
    // score = max(3, 9); greeting = "hello"; print both.
    "pushi 9\nconv.i.v\npushi 3\nconv.i.v\ncall.i max 2\npop.v.v self.score\n"
    "push.s \"hello \"\npop.v.s global.greeting\n"
    "push.v global.greeting\ncall.i $PRINT 1\npopz.v\n"
    "push.v self.score\ncall.i string 1\ncall.i $PRINT 1\npopz.v\n"
    "push.s \"\\n\"\npop.v.s local.t\npush.v local.t\ncall.i $PRINT 1\npopz.v\n";

const char* const kStep =
    // Prints "STEP <score>" and ends the game.
    "push.s \"step \"\npop.v.s local.t\npush.v local.t\ncall.i string_upper 1\ncall.i $PRINT 1\npopz.v\n"
    "push.v self.score\ncall.i string 1\ncall.i $PRINT 1\npopz.v\n"
    "push.s \"\\n\"\npop.v.s local.t\npush.v local.t\ncall.i $PRINT 1\npopz.v\n"
    "call.i game_end 0\npopz.v\n";

TEST(BytecodeProgram, CreateAndStepRunAsBytecodeAndTheGameEndsWithZero) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const runnerprogram::Outcome run = runnerprogram::Run(Game(kCreate, kStep), "good");
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    EXPECT_NE(run.log.find("hello 9\n"), std::string::npos) << run.log;
    EXPECT_EQ(Count(run.log, "STEP 9\n"), 1u) << run.log;
    EXPECT_EQ(run.log.find("ERROR"), std::string::npos) << run.log;
    // The Destroy entry has neither bytecode nor a function: listed once.
    EXPECT_EQ(Count(run.log, "code entries are empty (they do nothing): vsl_Object_oCounter_Destroy_0\n"), 1u)
        << run.log;
}

TEST(BytecodeProgram, ABranchIntoAnOperandIsRefusedWithExitCodeOne) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const runnerprogram::Outcome run = runnerprogram::Run(Game("b @2\npush.d 1.5\n", kStep), "bad");
    EXPECT_EQ(run.code, 1) << run.err << run.log;
    EXPECT_NE(run.err.find("Code entry 0 \"vsl_Object_oCounter_Create_0\" has broken bytecode"), std::string::npos)
        << run.err;
}

TEST(BytecodeProgram, ARuntimeErrorNamesItsSourceLineFromTheDebugCompanion) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const std::string source = "score = 1;\nscore = nothing();\n";
    kkfixture::Description d = Game(".pos 0\npushi 1\nconv.i.v\npop.v.v self.score\n.pos 11\ncall.i #99999 0\n"
                                    "pop.v.v self.score\n",
                                    kStep);
    d.bytecode[0].source = source;
    const runnerprogram::Outcome run = runnerprogram::Run(d, "lines");
    EXPECT_NE(run.code, 0) << run.err << run.log;
    EXPECT_NE(run.log.find("function id 99999 names no built-in"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(" at vsl_Object_oCounter_Create_0 (line 2) - score = nothing();\n"), std::string::npos)
        << run.log;
}

} // namespace
