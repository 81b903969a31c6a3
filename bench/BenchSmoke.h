// The benchmarks' smoke run (bench/smoke_share.sh, part of the test
// command) runs every benchmark once, to prove that it still runs and that
// what it measures still holds (its checks stop it with SkipWithError); it
// times nothing. There a fixture that is large only so that it times well
// is small: the smoke script sets KK_BENCH_SMOKE=1, and Bench_Size gives
// the smoke size in that run and the full size in every other.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline bool Bench_Smoke() {
    static const bool smoke = [] {
        const char* value = std::getenv("KK_BENCH_SMOKE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return smoke;
}

inline int64_t Bench_Size(int64_t full, int64_t smoke) {
    return Bench_Smoke() ? std::min(full, smoke) : full;
}
