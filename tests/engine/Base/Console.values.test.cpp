// The three consoles: where each one's text goes under the "-output" and
// "-debugoutput" switches, line-end reduction in the version-2 runtime, and
// the debug-output channel.
#include "engine/Base/Console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class ConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side off each other's
        // files.
        std::string base = testing::TempDir() + "console_" + std::to_string(getpid()) + "_";
        m_output = base + "output.log";
        m_debugOutput = base + "debug.log";
        // The output file is appended to, so a leftover from an earlier run would end up in the
        // compared text.
        std::remove(m_output.c_str());
        std::remove(m_debugOutput.c_str());
    }
    void TearDown() override {
        // The switches are global and outlive a test. Each one goes back to off here, or the next
        // test would start with redirected or altered output.
        Console_SetOutputFile(nullptr);
        Console_SetDebugOutputFile(nullptr);
        Console_SetVersion2Runtime(false);
        Console_SetOutputDebug(false);
        std::remove(m_output.c_str());
        std::remove(m_debugOutput.c_str());
    }
    // A file that does not exist reads as an empty string, so comparing with "" also covers a file
    // that was never created. Binary mode keeps "\r" and "\n" as they were written.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string m_output, m_debugOutput;
};

TEST_F(ConsoleTest, StartupConsoleSpeaksOnlyWithDebugOutput) {
    testing::internal::CaptureStdout();
    g_StartupConsole->Output("Create Window\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Naming a debug file has two effects on the start-up console: its text now reaches stdout,
    // and a copy goes to the file.
    Console_SetDebugOutputFile(m_debugOutput.c_str());
    testing::internal::CaptureStdout();
    g_StartupConsole->Output("Create Window\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Create Window\n");
    EXPECT_EQ(Read(m_debugOutput), "Create Window\n");

    // Null turns the console silent again, unlike the empty string further down, which leaves it
    // speaking without a file.
    Console_SetDebugOutputFile(nullptr);
    testing::internal::CaptureStdout();
    g_StartupConsole->Output("Create Window\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // "-debugoutput" as the last word of the command line names no file:
    // the start-up console speaks all the same.
    Console_SetDebugOutputFile("");
    testing::internal::CaptureStdout();
    g_StartupConsole->Output("Create Window\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Create Window\n");
}

TEST_F(ConsoleTest, OutputFileTakesOnlyReleaseTextAndAppends) {
    {
        // The inner scope closes the stream, so the earlier line is on disk before the console
        // opens the same file.
        std::ofstream earlier(m_output);
        earlier << "earlier run\n";
    }
    Console_SetOutputFile(m_output.c_str());
    testing::internal::CaptureStdout();
    g_ReleaseConsole->Output("Entering main loop.\n");
    // This line sits between two release lines, so the file check below shows that debug text is
    // left out while stdout keeps all three in order.
    g_DebugConsole->Output("debug only %d\n", 1);
    g_ReleaseConsole->Output("Total %s\n", "memory");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Entering main loop.\ndebug only 1\nTotal memory\n");
    EXPECT_EQ(Read(m_output), "earlier run\nEntering main loop.\nTotal memory\n");
    // The debug file was not handed to the console in this test, so nothing may have been written
    // there.
    EXPECT_EQ(Read(m_debugOutput), "");
}

TEST_F(ConsoleTest, Version2RuntimeReducesLineEndPairsOnStdoutOnly) {
    Console_SetVersion2Runtime(true);
    Console_SetOutputFile(m_output.c_str());
    // Both "\r\n" and "\n\r" become one "\n", while "\r\r", "\n\n" and the single "\r" at the end
    // stay. The file gets the bytes unreduced.
    const char* format = "a\r\nb\n\rc\r\rd\n\ne\r";
    testing::internal::CaptureStdout();
    g_ReleaseConsole->Output("%s", format);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb\nc\r\rd\n\ne\r");
    EXPECT_EQ(Read(m_output), format);
}

TEST_F(ConsoleTest, LongTextIsCutAndNullFormatPrintsNothing) {
    Console_SetVersion2Runtime(true);
    Console_SetOutputFile(m_output.c_str());
    // The text has no line ends, so the version-2 reduction changes nothing and the cut from 5000
    // to 4095 characters is the only difference, on stdout and in the file alike.
    std::string longText(5000, 'x');
    testing::internal::CaptureStdout();
    g_ReleaseConsole->Output("%s", longText.c_str());
    // The null format goes through a variable. Its call must add nothing, so the totals below stay
    // at 4095.
    const char* none = nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    g_ReleaseConsole->Output(none);
#pragma GCC diagnostic pop
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(4095, 'x'));
    EXPECT_EQ(Read(m_output), std::string(4095, 'x'));
}

TEST_F(ConsoleTest, OutputDebugSwitchCopiesToTheDebugChannel) {
    // The debug channel is seen here as stderr. "quiet" is printed before the switch is on and
    // must not appear there.
    testing::internal::CaptureStderr();
    g_DebugConsole->Output("quiet\n");
    Console_SetOutputDebug(true);
    g_DebugConsole->Output("loud %d\n", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud 2\n");
}

TEST_F(ConsoleTest, PrintStdoutFormatsDirectly) {
    testing::internal::CaptureStdout();
    // Variadic arguments are not converted to the format's type, so the cast makes the literal
    // match %zu.
    Console_PrintStdout("Out of Memory allocating %zu bytes\n", static_cast<size_t>(12));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Out of Memory allocating 12 bytes\n");
}

} // namespace
