// The thread wrapper, the main-thread slot and the re-entrant lock.
#include "base/Mutex.h"
#include "base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Starts threads through the wrapper and compares what the body saw inside the thread with what
// the test sees outside it. A body gets its data through UserData(), writes into a record on the
// test's stack and returns. The test reads plain fields such as those of Seen only after Join(),
// so they need no lock and the record outlives the thread. Data shared while threads run is either
// atomic, as in SpinUntilStopped, or touched only under the mutex, as in CountUnderLock.
struct Seen {
    void* userData = nullptr;
    bool mainThread = true;
    bool runningInside = false;
    std::string name;
    int nice = 0;
};

int NiceOfThisThread() {
    errno = 0;
    // On Linux, PRIO_PROCESS with a kernel thread id gives the nice value of that one thread, so a
    // worker can differ from the main thread.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

int32_t Observe(Thread* thread) {
    auto* seen = static_cast<Seen*>(thread->UserData());
    seen->userData = thread->UserData();
    seen->mainThread = Thread_IsMainThread();
    seen->runningInside = thread->IsRunning();
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    seen->name = name;
    seen->nice = NiceOfThisThread();
    return 7;
}

TEST(Thread, RunsWithItsRecordNameAndWorkerSlot) {
    // Marks the calling thread, so the same query must give true here and false inside the worker.
    Thread_MarkMainThread();
    Seen seen;
    Thread thread;
    ASSERT_TRUE(thread.Start(Observe, &seen, "Audio group load thread", 1));
    thread.Join();
    EXPECT_EQ(seen.userData, &seen);
    EXPECT_FALSE(seen.mainThread);
    EXPECT_TRUE(Thread_IsMainThread());
    EXPECT_TRUE(seen.runningInside);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(seen.name, "Audio group loa"); // the OS keeps 15 characters
    EXPECT_EQ(thread.LastError(), 0);
}

TEST(Thread, PrioritiesNeverFail) {
    int mainNice = NiceOfThisThread();
    struct Case {
        int priority;
        int niceDelta; // what an unprivileged process gets
    };
    // Priorities 1, 3 and -1 leave the nice value alone; 0 raises it by one, so a main thread at 0
    // gives a worker at 1.
    for (Case c : {Case{1, 0}, Case{3, 0}, Case{-1, 0}, Case{0, 1}}) {
        Seen seen;
        Thread thread;
        ASSERT_TRUE(thread.Start(Observe, &seen, "GC Thread", c.priority)) << c.priority;
        thread.Join();
        EXPECT_EQ(seen.name, "GC Thread");
        // 19 is the highest nice value, so the case that adds one could not be met from there.
        if (mainNice < 19) {
            EXPECT_EQ(seen.nice, mainNice + c.niceDelta) << c.priority;
        }
    }
    Seen seen;
    Thread critical;
    EXPECT_TRUE(critical.Start(Observe, &seen, "OggThread", 2));
    critical.Join();
    // A process with the right to do so may get a lower value, another keeps its own; only the
    // upper bound holds for both.
    EXPECT_LE(seen.nice, mainNice);
}

int32_t SpinUntilStopped(Thread* thread) {
    auto* turns = static_cast<std::atomic<int>*>(thread->UserData());
    while (!thread->StopRequested()) {
        ++*turns;
        Thread_Sleep(1);
    }
    return 0;
}

TEST(Thread, StopRequestEndsTheLoop) {
    std::atomic<int> turns{0};
    Thread thread;
    ASSERT_TRUE(thread.Start(SpinUntilStopped, &turns, nullptr, 1));
    // Waits for the first turn, so the checks below meet a thread that is inside its loop.
    while (turns.load() == 0)
        Thread_Sleep(1);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start(SpinUntilStopped, &turns, nullptr, 1)) << "one thread per record";
    EXPECT_EQ(thread.LastError(), EBUSY);
    EXPECT_TRUE(thread.IsRunning()) << "the first thread runs on";
    thread.RequestStop();
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
}

// A record whose thread has ended starts the next one, joined or not.
TEST(Thread, ARecordWhoseThreadEndedStartsAnother) {
    Seen first, second;
    Thread thread;
    ASSERT_TRUE(thread.Start(Observe, &first, "GC Thread", 1));
    // Polls without joining, so the second Start() meets a record whose thread has ended but was
    // not joined.
    while (thread.IsRunning())
        Thread_Sleep(1);
    EXPECT_TRUE(thread.Start(Observe, &second, "GC Thread", 1));
    thread.Join();
    EXPECT_EQ(second.userData, &second);
    EXPECT_EQ(thread.LastError(), 0);
}

struct Shared {
    Mutex lock{"DsMutex"};
    long counter = 0;
};

int32_t CountUnderLock(Thread* thread) {
    auto* shared = static_cast<Shared*>(thread->UserData());
    for (int i = 0; i < 20000; ++i) {
        shared->lock.Lock();
        shared->lock.Lock(); // re-entrant on the same thread
        ++shared->counter;
        // The lock is still held once after this call; only the second Unlock() lets another
        // thread in.
        shared->lock.Unlock();
        shared->lock.Unlock();
    }
    return 0;
}

TEST(Mutex, IsReentrantAndExcludesOtherThreads) {
    Shared shared;
    Thread threads[4];
    for (Thread& t : threads)
        ASSERT_TRUE(t.Start(CountUnderLock, &shared, "worker", 1));
    for (Thread& t : threads)
        t.Join();
    // The counter is a plain long, so two threads inside the lock at once could lose increments
    // and leave less than 80000.
    EXPECT_EQ(shared.counter, 4 * 20000);
}

} // namespace
