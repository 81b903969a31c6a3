// The data structures' lock: held by one thread at a time, re-entrant on
// the thread that holds it (a built-in that calls another takes it again),
// and let go only by the last of its holder's releases.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/Function/Function_DS_Registry.h"

namespace {

TEST(DsLock, ReEntrantOnItsThreadAndGivenUpOnlyByTheLastRelease) {
    std::atomic<bool> entered{false};
    DsMutex_Lock();
    {
        DsMutexGuard again(DsMutex()); // the holder takes it again at once
    }
    DsMutex_Lock();
    std::thread other([&] {
        DsMutexGuard guard(DsMutex());
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered) << "taken by another thread while held twice";
    DsMutex_Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered) << "taken by another thread while still held once";
    DsMutex_Unlock();
    other.join();
    EXPECT_TRUE(entered);
}

// Threads that each add to a plain counter under the lock, taken twice,
// kRounds times; the main thread with them when asked. Only the lock keeps
// the additions whole, and no two threads are ever inside at once.
void CountUnderTheLock(int threadCount, bool alsoOnTheMainThread) {
    constexpr int kRounds = 20000;
    int count = 0;
    std::atomic<int> inside{0}, overlaps{0};
    auto rounds = [&] {
        for (int i = 0; i < kRounds; ++i) {
            DsMutexGuard guard(DsMutex());
            if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
            {
                DsMutexGuard nested(DsMutex());
                ++count;
            }
            inside.fetch_sub(1);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(rounds);
    if (alsoOnTheMainThread) rounds();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(count, (threadCount + (alsoOnTheMainThread ? 1 : 0)) * kRounds);
}

TEST(DsLock, ThreadsThatShareItNeverOverlap) {
    CountUnderTheLock(4, false);
}

// The main thread, which takes the lock on its own fast path, against
// threads that take it the other way: it waits for a holder of theirs, and
// never overlaps them.
TEST(DsLock, TheMainThreadWaitsForOtherThreadsAndNeverOverlapsThem) {
    std::atomic<bool> held{false}, release{false}, mainIn{false};
    std::thread holder([&] {
        DsMutexGuard guard(DsMutex());
        held = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!held)
        std::this_thread::yield();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(mainIn) << "the main thread took it while another thread held it";
        release = true;
    });
    {
        DsMutexGuard guard(DsMutex());
        mainIn = true;
        EXPECT_TRUE(release);
    }
    releaser.join();
    holder.join();
    CountUnderTheLock(3, true);
}

} // namespace
