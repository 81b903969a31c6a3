// The thread wrapper every worker thread of the runner is started through,
// the thread-local main-thread slot and the sleep helper.
//
// What must stay true: a Thread record outlives its thread (the owner joins
// before destroying it; the destructor asks the thread to stop and joins as
// a last resort), "running" is
// set before the thread can observe it and cleared only after the thread
// function has returned, and asking for a priority never makes Start fail.
#pragma once

#include <atomic>
#include <cstdint>
#include <pthread.h>

class Thread {
public:
    using Function = int32_t (*)(Thread* thread);

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    // Priority: 0 below normal, 1 normal, 2 time critical, anything else
    // leaves the default. The name (first 15 characters) is shown by the OS.
    // False, with the reason in LastError, when no thread was made: EBUSY
    // while the record's last thread still runs.
    bool Start(Function function, void* userData, const char* name, int priority);
    void Join();

    void RequestStop() { m_stopRequest.store(true); }
    bool StopRequested() const { return m_stopRequest.load(); }
    bool IsRunning() const { return m_running.load(); }
    void* UserData() const { return m_userData; }
    int32_t LastError() const { return m_lastError; }

private:
    friend void* Thread_Entry(void* record);

    pthread_t m_handle{};
    bool m_joinable = false;
    int32_t m_lastError = 0;
    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_running{false};
    void* m_userData = nullptr;
    Function m_function = nullptr;
    int m_priority = 1;
    char m_name[16] = {};
    int32_t m_result = 0;
};

// Start routine of every Thread: marks the thread as a worker, applies the
// name and priority, runs the function and clears "running".
void* Thread_Entry(void* record);

// The main thread calls this once at start-up; worker threads are marked by Thread_Entry.
void Thread_MarkMainThread();
bool Thread_IsMainThread();

void Thread_Sleep(uint32_t milliseconds);
