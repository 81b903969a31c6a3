// The error form: what it keeps of a text, and its Copy/Clear/Abort/Ignore
// loop with the dialog captured.
#include "base/ProcessExit.h"
#include "engine/Runner/ErrorForm.h"

#include <gtest/gtest.h>

namespace {

// The tests put a capture in place of the real dialog and the real process exit, so button presses
// come from a queue and an exit arrives as an exception. Each BeginCapture is paired with checks
// on what the form returned or the capture recorded.
TEST(ErrorForm, SetTextTrimsControlAndBlankBytes) {
    struct Case {
        const char* text;
        const char* kept;
    };
    // Only the ends are trimmed: the inner line break in the fourth case stays, as do 0x7F and
    // bytes above it.
    const Case cases[] = {
        {nullptr, ""},        {"", ""},
        {" \t\r\n\x01 ", ""}, {"\r\n__\r\nmsg\r\n", "__\r\nmsg"},
        {"  a b  ", "a b"},   {"\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},
        {"x\x7F", "x\x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        ErrorForm form;
        // The earlier text proves that null and blank input replace it rather than leave it.
        form.SetText("old");
        form.SetText(c.text);
        EXPECT_TRUE(form.HasText());
        EXPECT_EQ(form.Text(), c.kept);
    }
}

TEST(ErrorForm, ClearForgetsTheTextAndTheDialogStaysUntilAbortOrIgnore) {
    Process_BeginCapture(DIALOG_ABORT);
    Process_QueueDialogAnswer(DIALOG_COPY);
    Process_QueueDialogAnswer(DIALOG_CLEAR);
    Process_QueueDialogAnswer(DIALOG_COPY);
    ErrorForm form;
    form.SetText("report");
    EXPECT_EQ(form.ShowModal(), DIALOG_ABORT);
    // Three queued answers are used first, then the default Abort ends the loop: four dialogs.
    EXPECT_EQ(Process_CapturedDialogCount(), 4);
    EXPECT_FALSE(form.HasText());
    // With its text cleared, the form shows a single space.
    EXPECT_EQ(Process_LastDialogText(), " ");

    // Ignore is only an answer when the form allows it.
    Process_BeginCapture(DIALOG_IGNORE);
    form.SetText("report");
    EXPECT_EQ(form.ShowModal(), DIALOG_ABORT);
    form.SetIgnorable(true);
    EXPECT_EQ(form.ShowModal(), DIALOG_IGNORE);
    EXPECT_TRUE(Process_LastDialogIgnorable());
    Process_EndCapture();
}

TEST(ProcessExit, CaptureTurnsExitIntoAnException) {
    Process_BeginCapture();
    try {
        Process_Exit(3);
        FAIL() << "Process_Exit returned";
    } catch (const ProcessExitRequest& exit) {
        EXPECT_EQ(exit.code, 3);
    }
    Process_EndCapture();
    EXPECT_FALSE(Process_Capturing());
}

} // namespace
