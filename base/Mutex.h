// The runner's one lock class: a re-entrant lock (a thread that holds it
// may take it again). Every named lock of the runner is one of these.
#pragma once

#include <mutex>

class Mutex {
public:
    Mutex() = default;
    explicit Mutex(const char* name) { Initialise(name); }
    // The lock goes with its owner; it must not be held by then.
    ~Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Initialise(const char* /*name*/) {}
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }
    // So a Mutex works with std::lock_guard / std::unique_lock.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_lock;
};
