// Without a display, or head-less, the error dialog never waits: the text
// goes to stderr (without CRs) and the answer is Abort, even when Ignore
// would be allowed.
#include "platform/ErrorDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorDialog, HeadlessPrintsToStderrAndAborts) {
    ErrorDialog_SetHeadless(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorDialog_Show("line one\r\nline two\r\n", true), DIALOG_ABORT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "line one\nline two\n\n");
    ErrorDialog_CopyToClipboard("nothing happens");
    ErrorDialog_SetHeadless(false);
}

} // namespace
