// The runtime-error path end to end: the exact report text, what is shown,
// printed and kept, and how the game ends, with the process exit and the
// dialog captured.
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_ErrStream.h"
#include "engine/Runner/Runner_EventNames.h"
#include "base/ProcessExit.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both rulers hold 92 characters and a line break, 93 in all. The tests use these sizes as offsets
// into a report, so the break has to stay part of the string.
const std::string kHash = std::string(92, '#') + "\n";
const std::string kDash = std::string(92, '-') + "\n";

std::string g_console;

// Keeps what the error path prints.
class CapturingConsole final : public tagIConsole {
public:
    // The attribute counts the implicit object as argument 1, so the format is argument 2 and the
    // values start at 3.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        va_list args, measure;
        va_start(args, format);
        // Measuring consumes an argument list, and the text is formatted in a second pass, so the
        // first pass runs on a copy.
        va_copy(measure, args);
        const int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        // A negative length from vsnprintf means a formatting failure; it becomes zero here,
        // because a cast to size_t would ask for a huge string.
        std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
        // The size passed counts the terminator, which lands on the string's own closing null.
        // Passing text.size() alone would lose the last character.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        va_end(args);
        g_console += text;
    }
};
CapturingConsole g_capturingConsole;
// The hook lambdas in SetUp capture nothing, so what they record lives in these variables, and
// SetUp puts the counters back to zero before each test.
int g_pendingRoom = 0;
int g_quitPosts = 0;
int g_gameEnds = 0;
int g_inputClears = 0;
// Copied out while g_frameCurrent is true. SetUp clears the flag but not this record, so a test
// that raises the flag has to fill the record itself.
ErrorFrameInfo g_frame;
bool g_frameCurrent = false;

// Indexes 3 and 7 have names; others, such as the 99 in the header test, give the text expected
// for an unknown object.
const char* ObjectName(int index) {
    switch (index) {
    case 3:
        return "obj_player";
    case 7:
        return "obj_enemy";
    default:
        return "<undefined>";
    }
}
const char* RoomName(int index) {
    return index == 2 ? "rm_title" : "<undefined>";
}
const char* TimeLineName(int index) {
    return index == 1 ? "tl_intro" : "<undefined>";
}

// Gives each test the same start: an empty report, default switches, a blank event context, a
// running capture and hooks that count calls instead of acting on a game.
class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        Process_BeginCapture();
        Process_SetExitCode(0);
        Error_Reset();
        Error_Switches() = ErrorSwitches{};
        CurrentEvent_Set(CurrentEvent{});
        g_console.clear();
        g_pendingRoom = 0;
        g_quitPosts = g_gameEnds = g_inputClears = 0;
        g_frameCurrent = false;
        ErrorHooks& hooks = Error_Hooks();
        // Default hooks are assigned first, so a debugger hook installed by one test is gone
        // before the next.
        hooks = ErrorHooks{};
        hooks.console = &g_capturingConsole;
        hooks.setPendingRoom = [](int32_t room) { g_pendingRoom = room; };
        hooks.postQuit = [] { ++g_quitPosts; };
        hooks.gameEnd = [] { ++g_gameEnds; };
        hooks.clearInput = [] { ++g_inputClears; };
        // The return value says whether interpreter code is running. When it is false, the output
        // record is left untouched.
        hooks.interpreterFrame = [](ErrorFrameInfo* out) {
            if (g_frameCurrent) *out = g_frame;
            return g_frameCurrent;
        };
        Names_SetObjectLookup(ObjectName);
        Names_SetRoomLookup(RoomName);
        Names_SetTimeLineLookup(TimeLineName);
    }
    void TearDown() override {
        Process_EndCapture();
        Error_Reset();
        Error_Switches() = ErrorSwitches{};
        Error_Hooks() = ErrorHooks{};
        CurrentEvent_Set(CurrentEvent{});
        Names_SetObjectLookup(nullptr);
        Names_SetRoomLookup(nullptr);
        Names_SetTimeLineLookup(nullptr);
    }

    // Runs a VM_Error two compiled functions deep; answers the exit code
    // the error asked for, or -99 when VM_Error returned.
    static int RaiseTwoDeep(const char* message) {
        // The try block encloses both records. An exit request thrown by VM_Error therefore
        // destroys script and then event before the handler runs, which is why callers can expect
        // an empty call stack afterwards.
        try {
            CCallStackEntry event("vsl_Object_obj_player_Create_0");
            event.SetLine(4);
            CCallStackEntry script("vsl_Script_scr_hurt");
            script.SetLine(2);
            // The message goes in as an argument, so a percent sign in it is not read as a
            // conversion.
            VM_Error("%s", message);
        } catch (const ProcessExitRequest& exit) {
            return exit.code;
        }
        return -99;
    }
};

TEST_F(ErrorReport, FatalErrorTwoCallsDeepGivesTheExactReportAndEndsTheProcess) {
    CurrentEvent_SetEvent(EVENT_CREATE, 0, 3);
    EXPECT_EQ(RaiseTwoDeep("unable to add a number to string"), 1);

    // The layout is header and message between two hash lines, then the dash line, then the calls
    // with the innermost first. Actions are stored from zero and printed from one, so the
    // untouched action 0 reads "action number 1".
    const std::string expected =
        kHash +
        "FATAL ERROR in\naction number 1\nof Create Event\nfor object obj_player:\n\n\n"
        "unable to add a number to string\n" +
        kHash + kDash +
        "called from - vsl_Script_scr_hurt (line 2)\n"
        "called from - vsl_Object_obj_player_Create_0 (line 4)\n";
    EXPECT_EQ(Error_Last(), expected);
    EXPECT_EQ(g_console, "ERROR!!! :: " + expected + "\n");
    EXPECT_EQ(Process_CapturedDialogCount(), 1);
    EXPECT_FALSE(Process_LastDialogIgnorable());
    // The form keeps the dialog text without its framing line breaks.
    const std::string dialog = Error_DialogText(expected.c_str());
    // Two characters go from each end, the opening and closing "\r\n". For the report "one" the
    // dialog text has 47 + 5 = 52 characters, of which 48 remain.
    EXPECT_EQ(Process_LastDialogText(), dialog.substr(2, dialog.size() - 4));
    EXPECT_EQ(Process_ExitCode(), 1);
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_EQ(g_pendingRoom, ROOM_QUIT);
    EXPECT_EQ(g_quitPosts, 1);
    EXPECT_EQ(g_inputClears, 1);
    // The records unwound with their functions.
    EXPECT_EQ(CallStack_Head(), nullptr);
}

TEST_F(ErrorReport, NonFatalErrorIgnoredLetsTheGameGoOn) {
    // Starts the capture again with Ignore as the player's answer. Under the plain capture from
    // SetUp, a non-fatal report counts as aborted and turns fatal.
    Process_BeginCapture(DIALOG_IGNORE);
    CurrentEvent_SetEvent(EVENT_STEP, 1, 7);
    CurrentEvent_SetAction(2);
    {
        // The inner block keeps this record alive while the report is written. After it closes,
        // the second report below has no calls to list.
        CCallStackEntry event("vsl_Object_obj_enemy_Step_1");
        event.SetLine(7);
        Error_Report("Cannot apply sqrt to negative number.", false);
    }
    const std::string expected = kHash +
                                 "ERROR in\naction number 3\nof  Step Event1\nfor object obj_enemy:\n\n\n"
                                 "Cannot apply sqrt to negative number.\n" +
                                 kHash + kDash + "called from - vsl_Object_obj_enemy_Step_1 (line 7)\n";
    EXPECT_EQ(Error_Last(), expected);
    EXPECT_EQ(g_console, "ERROR!!! :: " + expected + "\n");
    EXPECT_TRUE(Process_LastDialogIgnorable());
    EXPECT_TRUE(Error_Shown());
    EXPECT_FALSE(Error_FatalShown());
    EXPECT_EQ(g_pendingRoom, 0);
    EXPECT_EQ(g_quitPosts, 0);
    // The exit code is already 1 although the error was ignored and no quit was posted.
    EXPECT_EQ(Process_ExitCode(), 1);

    // A later report is still shown.
    Error_Report("second", false);
    EXPECT_EQ(Process_CapturedDialogCount(), 2);
}

TEST_F(ErrorReport, NonFatalErrorBecomesFatalOnAbortOrByTheGameOption) {
    Error_Report("aborted by the player", false);
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_EQ(g_pendingRoom, ROOM_QUIT);

    // Without this reset the next report would stay silent, since a fatal error has been shown.
    Error_Reset();
    // The answer is Ignore this time, so the fatal outcome below can come from the switch alone.
    Process_BeginCapture(DIALOG_IGNORE);
    Error_Switches().everyErrorFatal = true;
    Error_Report("every error is fatal", false);
    EXPECT_FALSE(Process_LastDialogIgnorable());
    EXPECT_TRUE(Error_FatalShown());
}

TEST_F(ErrorReport, CaptureModeOnlySetsTheFlag) {
    Error_SetCaptureMode(true);
    // In capture mode VM_Error returns to its caller instead of asking for the process to exit, so
    // no handler is needed here.
    VM_Error("unable to add %s", "x");
    EXPECT_TRUE(Error_Occurred());
    EXPECT_EQ(g_console, "");
    EXPECT_EQ(Process_CapturedDialogCount(), 0);
    EXPECT_EQ(Process_ExitCode(), 0);
    EXPECT_STREQ(Error_Last(), "");
    Error_ClearOccurred();
    EXPECT_FALSE(Error_Occurred());
    // Switched off by hand, because neither SetUp nor TearDown calls Error_SetCaptureMode.
    Error_SetCaptureMode(false);
}

TEST_F(ErrorReport, SecondFatalErrorShowsNothingMore) {
    EXPECT_EQ(RaiseTwoDeep("first"), 1);
    const std::string first = Error_Last();
    const std::string console = g_console;
    // The second error still asks for exit code 1; what it skips is the dialog, the console text,
    // the kept report and another quit post.
    EXPECT_EQ(RaiseTwoDeep("second"), 1);
    Error_Report("third", false);
    EXPECT_EQ(Process_CapturedDialogCount(), 1);
    EXPECT_EQ(g_console, console);
    EXPECT_EQ(Error_Last(), first);
    EXPECT_EQ(g_quitPosts, 1);
}

TEST_F(ErrorReport, LongMessageIsCutAt1023Characters) {
    const std::string message(5000, 'x');
    RaiseTwoDeep(message.c_str());
    const std::string report = Error_Last();
    // The line breaks on both sides make the match exact: 1022 or 1024 characters in the report
    // would not fit this pattern.
    const std::string kept = ":\n\n\n" + std::string(1023, 'x') + "\n" + kHash;
    EXPECT_NE(report.find(kept), std::string::npos);
}

TEST_F(ErrorReport, ReportsSizeTheirTextFromContent) {
    // Error_Report takes any length; only the header is limited, to 32,767.
    const std::string message(40000, 'y');
    Error_Report(message.c_str(), false);
    const std::string report = Error_Last();
    // The opening hash line has no line break before it, so this finds the closing one. Taking off
    // the 93 characters of the opening line leaves the length of the header text, which includes
    // the words before the message.
    const size_t header = report.find("\n" + kHash);
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(header - kHash.size(), 32767u);

    // A call stack longer than the console's first capacity is kept whole.
    Error_Reset();
    std::string name(300, 'f');
    name = "vsl_Script_" + name;
    // Call stack records are linked by address, so each entry has its own allocation; when the
    // vector grows it moves the pointers and not the entries.
    std::vector<std::unique_ptr<CCallStackEntry>> frames;
    // Each call prints 14 + 311 + 10 = 335 characters, so 500 of them make 167,500, well past the
    // first capacity of 102,400.
    for (int i = 0; i < 500; ++i)
        frames.push_back(std::make_unique<CCallStackEntry>(name.c_str()));
    Error_Report("deep", false);
    const std::string deep = Error_Last();
    size_t lines = 0;
    for (size_t at = deep.find("called from - "); at != std::string::npos;
         at = deep.find("called from - ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 500u);
    EXPECT_NE(deep.find("called from - " + name + " (line 0)\n"), std::string::npos) << "names are not cut";
    // Entries are destroyed newest first, the order in which nested functions would leave the
    // stack. Clearing the vector would not promise that order.
    while (!frames.empty())
        frames.pop_back();
    EXPECT_EQ(CallStack_Head(), nullptr);
}

TEST_F(ErrorReport, NoErrorsAndHeadlessStillPrintAndEndWithoutADialog) {
    // Pass 0 turns dialogs off with headless false, and pass 1 leaves them on with headless true,
    // so each switch is shown to suppress the dialog by itself.
    for (int headless = 0; headless < 2; ++headless) {
        SCOPED_TRACE(headless ? "-headless" : "-noerrors");
        Error_Reset();
        g_console.clear();
        Process_BeginCapture();
        Error_Switches().dialogsEnabled = headless != 0;
        Error_Switches().headless = headless != 0;
        EXPECT_EQ(RaiseTwoDeep("no dialog"), 1);
        EXPECT_EQ(Process_CapturedDialogCount(), 0);
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a prefix check.
        EXPECT_EQ(g_console.rfind("ERROR!!! :: " + kHash + "FATAL ERROR in\n", 0), 0u);
        EXPECT_TRUE(Error_FatalShown());
    }
}

TEST_F(ErrorReport, ChainedGameEndsItsGameInsteadOfTheProcess) {
    Error_Switches().gameEndOnError = true;
    // The answer -99 shows that VM_Error came back: the gameEnd hook ran in place of the exit
    // request.
    EXPECT_EQ(RaiseTwoDeep("in a chained game"), -99);
    EXPECT_EQ(g_gameEnds, 1);
    EXPECT_TRUE(Error_FatalShown());
}

TEST_F(ErrorReport, ReportWithoutScriptCodeEndsWithTheDashLine) {
    // Error_Report returns even for a fatal error. The exit request seen in other tests comes
    // through VM_Error.
    Error_Report("outside code", true);
    const std::string report = Error_Last();
    // A shorter report would make the subtraction below wrap around, so the test stops here first.
    ASSERT_GE(report.size(), kDash.size());
    EXPECT_EQ(report.substr(report.size() - kDash.size()), kDash);
    EXPECT_EQ(report.find("called from"), std::string::npos);
}

TEST_F(ErrorReport, FunctionNamesWithPercentAreCopiedUnchanged) {
    {
        CCallStackEntry script("vsl_Script_100%_%s_%n_%d");
        CCallStackEntry builtin("string_format%x");
        builtin.SetLine(-1);
        Error_Report("message with %s and %n", false);
    }
    const std::string report = Error_Last();
    EXPECT_NE(report.find("\n\n\nmessage with %s and %n\n"), std::string::npos);
    EXPECT_NE(report.find("called from - string_format%x\ncalled from - vsl_Script_100%_%s_%n_%d (line 0)\n"),
              std::string::npos);
}

TEST_F(ErrorReport, HeaderFollowsTheContextCode) {
    struct Case {
        const char* what;
        void (*set)();
        bool fatal;
        std::string header;
    };
    // The fatal flag puts "FATAL " before the room text, which already begins with "FATAL ERROR",
    // hence the doubled word. Both shader rows read the same "FATAL ERROR" whether fatal or not.
    // Event and time line rows gain the word just when fatal.
    const Case cases[] = {
        {"room creation code", [] { CurrentEvent_SetRoomCode(2); }, true,
         "FATAL FATAL ERROR in Room Creation Code for room rm_title\n\n\nmsg\n"},
        {"room creation code, not fatal", [] { CurrentEvent_SetRoomCode(9); }, false,
         "FATAL ERROR in Room Creation Code for room <undefined>\n\n\nmsg\n"},
        {"fragment shader", [] { CurrentEvent_SetShader("sh_glow", true); }, true,
         "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_glow\n\n\nmsg\n"},
        {"vertex shader", [] { CurrentEvent_SetShader("sh_wave", false); }, false,
         "FATAL ERROR in Vertex Shader compilation\n\nShaderName: sh_wave\n\n\nmsg\n"},
        {"time line",
         [] {
             CurrentEvent_SetTimeLine(1, 30);
             CurrentEvent_SetAction(4);
         },
         false, "ERROR in\naction number 5\nat time step30\nof time line tl_intro:\n\n\nmsg"},
        {"unknown object",
         [] {
             CurrentEvent_SetEvent(EVENT_OTHER, 62, 99);
             CurrentEvent_SetAction(0);
         },
         true, "FATAL ERROR in\naction number 1\nof Async Event: HTTP\nfor object <undefined>:\n\n\nmsg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fatal rows would silence the rows after them without this reset.
        Error_Reset();
        CurrentEvent_Set(CurrentEvent{});
        c.set();
        Error_Report("msg", c.fatal);
        EXPECT_EQ(Error_Last(), kHash + c.header + "\n" + kHash + kDash);
    }
}

TEST_F(ErrorReport, InterpreterFrameNamesTheLineAndTheAction) {
    CurrentEvent_SetEvent(EVENT_CREATE, 0, 3);
    g_frameCurrent = true;
    g_frame = ErrorFrameInfo{};
    g_frame.codeName = "vsl_Object_obj_player_Create";
    // The action number is the part of this name that follows codeName: "_12" gives action 12,
    // although the event context still holds action 0.
    g_frame.fragmentName = "vsl_Object_obj_player_Create_12";
    g_frame.line = 5;
    g_frame.sourceLine = "x = y + 1;";
    g_frame.hasLineInfo = true;
    Error_Report("msg", false);
    EXPECT_EQ(Error_Last(),
              kHash + "ERROR in\naction number 12\nof Create Event\nfor object obj_player:\n\n\nmsg\n" +
                  " at vsl_Object_obj_player_Create_12 (line 5) - x = y + 1;\n" + kHash + kDash);

    Error_Reset();
    // Without line information the fragment, line and source text are ignored even though they are
    // still set. The action falls back to the context's 1, and codeName alone is printed.
    g_frame.hasLineInfo = false;
    Error_Report("msg", false);
    EXPECT_EQ(Error_Last(),
              kHash + "ERROR in\naction number 1\nof Create Event\nfor object obj_player:\n\n\nmsg\n" +
                  "at vsl_Object_obj_player_Create\n" + kHash + kDash);
}

TEST_F(ErrorReport, ConnectedDebuggerGetsTheTextInsteadOfTheDialog) {
    // A static can be named in a lambda without a capture. It also outlives the test, so it is
    // cleared before use.
    static std::string handed;
    handed.clear();
    Error_Hooks().debuggerConnected = [] { return true; };
    Error_Hooks().debuggerPause = [](const char* text) { handed = text; };
    Error_Report("paused", false);
    EXPECT_EQ(Process_CapturedDialogCount(), 0);
    EXPECT_EQ(handed, Error_DialogText(Error_Last()));
    // With the plain capture a dialog would have turned this report fatal, so this also shows that
    // no answer was taken.
    EXPECT_FALSE(Error_FatalShown());

    // It stands in for the dialog, so where no dialog is shown the report
    // only goes to the console.
    for (int headless = 0; headless < 2; ++headless) {
        SCOPED_TRACE(headless ? "-headless" : "-noerrors");
        Error_Reset();
        handed.clear();
        g_console.clear();
        Error_Switches().dialogsEnabled = headless != 0;
        Error_Switches().headless = headless != 0;
        Error_Report("not paused", false);
        EXPECT_EQ(handed, "");
        EXPECT_NE(g_console.find("not paused"), std::string::npos);
    }
}

TEST(ErrorDialogText, BreaksTabsAndFrame) {
    const std::string frame = "\r\n" + std::string(43, '_') + "\r\n";
    struct Case {
        const char* report;
        std::string dialog;
    };
    // The frame comes first even for an empty report, a missing final break is added, "\n" becomes
    // "\r\n" and a tab becomes seven spaces.
    const Case cases[] = {
        {"", frame},
        {"one", frame + "one\r\n"},
        {"one\ntwo\n", frame + "one\r\ntwo\r\n"},
        {"a\r\nb", frame + "a\r\nb\r\n"},
        // A pair of break characters is one break; a third starts an empty line.
        {"a\n\nb", frame + "a\r\nb\r\n"},
        {"a\n\n\nb", frame + "a\r\n\r\nb\r\n"},
        {"\tx\t", frame + "       x       \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(Error_DialogText(c.report), c.dialog);
    }
    // Tabs grow the text sevenfold: far past twice the report plus 256.
    const std::string tabs(10000, '\t');
    EXPECT_EQ(Error_DialogText(tabs.c_str()), frame + std::string(70000, ' ') + "\r\n");
}

TEST(ErrStreamConsole, GrowsAndKeepsEarlierText) {
    TErrStreamConsole console;
    EXPECT_EQ(console.Capacity(), 102400);
    EXPECT_STREQ(console.Text(), "");
    console.Output("head %d|", 1);
    const std::string big(120000, 'z');
    console.Output("%s", big.c_str());
    // Growth adds the length of the new text plus 1024 to the old capacity, giving 223,424 here.
    EXPECT_EQ(console.Capacity(), 102400 + 120000 + 1024);
    EXPECT_EQ(std::string(console.Text()), "head 1|" + big);
    EXPECT_EQ(console.Length(), static_cast<int32_t>(7 + big.size()));
    // Append copies its text as it stands, whereas Output would treat "%s" as a conversion.
    console.Append("%s");
    EXPECT_EQ(std::string(console.Text()).substr(console.Length() - 2), "%s");
}

TEST(CallStack, PushPopAndRestore) {
    // A record left behind by an earlier test would upset the depths and the final null head, so
    // the test stops at once.
    ASSERT_EQ(CallStack_Head(), nullptr);
    CallStackRecord outer, inner;
    CallStack_Push(&outer, "vsl_Script_a");
    CallStack_Push(&inner, "vsl_Script_b");
    EXPECT_EQ(CallStack_Head(), &inner);
    EXPECT_EQ(inner.previous, &outer);
    EXPECT_EQ(inner.line, 0);
    EXPECT_EQ(CallStack_Depth(), 2);
    CallStack_Pop(&inner);
    EXPECT_EQ(CallStack_Head(), &outer);
    // Restoring to a record removes that record too: the head becomes what preceded outer, here
    // null, and not outer itself.
    CallStack_Restore(&outer);
    EXPECT_EQ(CallStack_Head(), nullptr);
    EXPECT_EQ(CallStack_Depth(), 0);
}

} // namespace
