// A trace kept as a baseline file beside its test (per-frame positions,
// creation logs): compared line by line, the first differing line
// reported with what its columns are; with KK_RECORD_BASELINE=1 in the
// environment the file is written anew instead and the test is skipped.
//
//   ExpectBaselineFile(path, trace.str(), "frame, x, y");   // last in a test
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline void ExpectBaselineFile(const std::string& path, const std::string& trace, const char* columns) {
    if (const char* record = std::getenv("KK_RECORD_BASELINE"); record != nullptr && record[0] == '1') {
        std::ofstream(path) << trace;
        GTEST_SKIP() << "baseline written to " << path;
    }
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << "no baseline at " << path;
    std::istringstream actual(trace);
    std::string want, got;
    for (int32_t line = 1; std::getline(file, want); ++line) {
        ASSERT_TRUE(std::getline(actual, got)) << "the trace ends before line " << line;
        ASSERT_EQ(got, want) << "first difference at line " << line << " (" << columns << ")";
    }
    EXPECT_FALSE(std::getline(actual, got)) << "the trace runs past the baseline";
}
