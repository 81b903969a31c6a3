// The collector thread. It sleeps on a condition variable until a batch is
// published, releases the variables of the handed-over objects into its own
// chains, marks the batch processed and then paces itself so its work stays
// within the time between frames (at most 40 ms ahead).
//
// What must stay true: the hand-over list and the two chains are touched by
// the thread only between "published" and "processed", and by the main
// thread only when the two are equal. The counters are written under the
// lock and read with acquire ordering.
#include "engine/ScriptObjects/GarbageCollectorThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "engine/ScriptObjects/KKObjectBase.h"
#include "base/Thread.h"

namespace {

struct ThreadState {
    std::mutex lock;
    std::condition_variable wake; // main -> thread: a batch or a stop request
    std::condition_variable done; // thread -> main: a batch is processed
    Thread thread;
    bool running = false;
    bool mainWaiting = false; // the main thread blocks on the next batch
    std::atomic<int32_t> published{0};
    std::atomic<int32_t> processed{0};
    KKObjectBase** list = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    KKObjectBase* objectHead = nullptr;
    KKObjectBase* objectTail = nullptr;
    ScriptValue* cellHead = nullptr;
    ScriptValue* cellTail = nullptr;
    int64_t previousStart = -1;
    bool pauseSet = false;
    double pause = 0.0;

    // A process that ends without the collector's shutdown (the head-less
    // exit after the first room's creation code, exit() anywhere) still
    // must not wait on a thread that nobody asked to stop.
    ~ThreadState() {
        {
            std::lock_guard<std::mutex> guard(lock);
            thread.RequestStop();
        }
        wake.notify_all();
        thread.Join();
    }
};

ThreadState t;

int64_t ThreadNowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool BatchPending() {
    return t.processed.load(std::memory_order_acquire) != t.published.load(std::memory_order_acquire);
}

void ProcessBatch() {
    for (int32_t i = 0; i < t.count; ++i) {
        KKObjectBase* o = t.list[i];
        o->FreeVariables(false, &t.cellHead, &t.cellTail);
        o->nextFree = t.objectHead;
        o->secondLink = 0;
        if (t.objectTail == nullptr) t.objectTail = o;
        t.objectHead = o;
    }
}

void MarkProcessed() {
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.processed.store(t.published.load(std::memory_order_acquire), std::memory_order_release);
    }
    t.done.notify_all();
}

// The pause after a batch: shrinks quickly when the time left is short, and
// creeps up slowly when there is room.
double NextPause(int64_t remaining) {
    const double r = static_cast<double>(remaining);
    if (!t.pauseSet) {
        t.pauseSet = true;
        t.pause = 0.0;
    } else if (r * 0.9 < t.pause) {
        t.pause = r * 0.9;
    } else {
        t.pause += (r - t.pause) * 0.02;
    }
    if (t.pause < 0.0) t.pause = 0.0;
    return t.pause;
}

bool StopRequested() {
    return t.thread.StopRequested();
}

int32_t ThreadMain(Thread* /*self*/) {
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(t.lock);
            t.wake.wait(guard, [] { return StopRequested() || BatchPending(); });
            if (StopRequested()) return 0;
        }
        const int64_t now = ThreadNowMicros();
        int64_t deadline = -1;
        if (t.previousStart >= 0) deadline = now + std::min<int64_t>(now - t.previousStart, 40000);
        t.previousStart = now;

        ProcessBatch();
        MarkProcessed();

        if (deadline >= 0) {
            const double pause = NextPause(deadline - now);
            std::unique_lock<std::mutex> guard(t.lock);
            // The pause spreads the thread's work between frames; it never
            // keeps the main thread waiting for a batch.
            t.wake.wait_for(guard, std::chrono::microseconds(static_cast<int64_t>(pause)),
                            [] { return StopRequested() || t.mainWaiting; });
            if (StopRequested()) return 0;
        }
    }
}

} // namespace

void GCThread_Start() {
    if (t.running) return;
    t.previousStart = -1;
    t.pauseSet = false;
    t.running = t.thread.Start(ThreadMain, nullptr, "GC Thread", 1);
}

void GCThread_Stop() {
    if (t.running) {
        {
            std::lock_guard<std::mutex> guard(t.lock);
            t.thread.RequestStop();
        }
        t.wake.notify_all();
        t.thread.Join();
        t.running = false;
    }
    if (BatchPending()) {
        ProcessBatch();
        MarkProcessed();
    }
}

bool GCThread_Running() {
    return t.running;
}

void GCThread_HandOver(KKObjectBase* object) {
    if (t.count == t.capacity) {
        t.capacity = t.capacity == 0 ? 1 : t.capacity * 2;
        t.list = static_cast<KKObjectBase**>(std::realloc(t.list, sizeof(KKObjectBase*) * t.capacity));
    }
    t.list[t.count++] = object;
}

void GCThread_Publish() {
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.published.fetch_add(1, std::memory_order_release);
    }
    t.wake.notify_one();
}

void GCThread_WaitIdle() {
    if (t.running) {
        std::unique_lock<std::mutex> guard(t.lock);
        if (!BatchPending()) return;
        t.mainWaiting = true;
        t.wake.notify_one();
        t.done.wait(guard, [] { return !BatchPending(); });
        t.mainWaiting = false;
        return;
    }
    if (BatchPending()) {
        ProcessBatch();
        MarkProcessed();
    }
}

void GCThread_SpliceChains() {
    PlainObjectFreeList_Splice(t.objectHead, t.objectTail);
    VariableCellFreeList_Splice(t.cellHead, t.cellTail);
    t.objectHead = t.objectTail = nullptr;
    t.cellHead = t.cellTail = nullptr;
    t.count = 0;
}

int32_t GCThread_HandOverCount() {
    return t.count;
}
int32_t GCThread_Published() {
    return t.published.load(std::memory_order_acquire);
}
int32_t GCThread_Processed() {
    return t.processed.load(std::memory_order_acquire);
}
