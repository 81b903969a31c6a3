// With no data file known, a windowed run asks for one in the file dialog
// (answered from the host's queue): a chosen path, non-ASCII folder
// included, is loaded; a cancel fails without a word; "-headless" never
// asks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/IO/LoadGame.h"
#include "platform/Dialog.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"
#include "support/FilesTestSupport.h"

namespace {

// Both tests change the global game path and the headless switch, so the fixture saves them before
// each test and puts them back after it.
class AskForGame : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        m_oldPath = g_Runner.gameFilePath;
        m_oldHeadless = g_CommandLine.headless;
        // This is the dialog layer's own switch; g_CommandLine.headless, which each test sets for
        // itself, decides whether the loader asks at all.
        HostDialog_SetHeadless(true);
        HostDialog_ClearAnswers();
        HostDialog_ClearShown();
        g_Runner.gameFilePath.clear();
        Runner_ClearGameFolderCache();
    }
    void TearDown() override {
        HostDialog_ClearAnswers();
        g_Runner.gameFilePath = m_oldPath;
        g_CommandLine.headless = m_oldHeadless;
        // Cleared after the path is put back, so no folder worked out from this test's path
        // outlives it.
        Runner_ClearGameFolderCache();
        FilePlaces::TearDown();
    }

private:
    std::string m_oldPath;
    bool m_oldHeadless = false;
};

} // namespace

TEST_F(AskForGame, AChosenPathIsLoadedWhole) {
    const std::string folder = Root() + "/Spiele \xC3\xA9t\xC3\xA9 \xE6\x97\xA5";
    std::filesystem::create_directories(folder);
    // The explicit 8 keeps the four zero bytes: built from the bare literal, the string would end
    // at the first of them and hold only "FORM".
    filestest::WriteAll(folder + "/game.win", std::string("FORM\0\0\0\0", 8));
    g_CommandLine.headless = false;
    HostDialog_QueueAnswer(HostDialogAnswer{true, folder + "/game.win", ""});
    ASSERT_TRUE(RunnerLoadGame());
    EXPECT_EQ(g_Runner.gameFilePath, folder + "/game.win");
    EXPECT_EQ(Runner_GetGameFolder(), folder + "/");
    // A fatal check, because the lines below index element 0.
    ASSERT_EQ(HostDialog_Shown().size(), 1u);
    EXPECT_EQ(HostDialog_Shown()[0].kind, HOSTDIALOG_OPEN);
    EXPECT_EQ(HostDialog_Shown()[0].text, "*.*");
}

TEST_F(AskForGame, ACancelOrAHeadlessRunHasNoGame) {
    g_CommandLine.headless = false;
    // A default-made answer, with nothing chosen, plays the cancel.
    HostDialog_QueueAnswer(HostDialogAnswer{});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a cancelled chooser ends the start without a word";
    EXPECT_EQ(HostDialog_Shown().size(), 1u);
    g_CommandLine.headless = true;
    // This answer is bait: were the dialog opened, it would be used up. The list of shown dialogs
    // is not cleared between the halves, so it must stay at 1 while one answer stays pending.
    HostDialog_QueueAnswer(HostDialogAnswer{true, Root() + "/x.win", ""});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("No game data file: there is no \"data.win\""))
        << "a head-less run that asked nobody says why it ends";
    EXPECT_EQ(HostDialog_Shown().size(), 1u) << "a head-less run never asks";
    EXPECT_EQ(HostDialog_PendingAnswers(), 1);
}
