// POSIX threads behind the Thread wrapper.
//
// Priorities map onto the nice value of the thread, which an unprivileged
// process may raise (lower priority) but not lower; a refused change leaves
// the thread at the default priority, which is what the caller gets for any
// unknown priority value too.
#include "base/Thread.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

thread_local int t_mainThreadSlot = 0;

void ApplyPriority(int priority) {
    int delta = 0;
    if (priority == 0)
        delta = 1; // below normal
    else if (priority == 2)
        delta = -5; // time critical: only granted with privileges
    if (delta == 0) return;
    auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    int current = getpriority(PRIO_PROCESS, tid);
    if (errno != 0) return;
    (void)setpriority(PRIO_PROCESS, tid, current + delta);
}

} // namespace

void* Thread_Entry(void* record) {
    auto* thread = static_cast<Thread*>(record);
    t_mainThreadSlot = 0;
    if (thread->m_name[0]) pthread_setname_np(pthread_self(), thread->m_name);
    ApplyPriority(thread->m_priority);
    thread->m_result = thread->m_function(thread);
    thread->m_running.store(false);
    return nullptr;
}

Thread::~Thread() {
    // The thread polls the stop request; without it the join could wait
    // for ever.
    RequestStop();
    Join();
}

bool Thread::Start(Function function, void* userData, const char* name, int priority) {
    if (!function) return false;
    if (m_joinable) {
        // A record serves one thread at a time: a second would share its
        // stop request and running flag. One that has ended is joined, and
        // the record serves the next.
        if (m_running.load()) {
            m_lastError = EBUSY;
            return false;
        }
        Join();
    }
    m_function = function;
    m_userData = userData;
    m_priority = priority;
    m_lastError = 0;
    m_stopRequest.store(false);
    std::memset(m_name, 0, sizeof m_name);
    if (name) std::strncpy(m_name, name, sizeof m_name - 1);
    m_running.store(true);
    int error = pthread_create(&m_handle, nullptr, Thread_Entry, this);
    if (error != 0) {
        m_lastError = error;
        m_running.store(false);
        return false;
    }
    m_joinable = true;
    return true;
}

void Thread::Join() {
    if (!m_joinable) return;
    pthread_join(m_handle, nullptr);
    m_joinable = false;
}

void Thread_MarkMainThread() {
    t_mainThreadSlot = 1;
}
bool Thread_IsMainThread() {
    return t_mainThreadSlot == 1;
}

void Thread_Sleep(uint32_t milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
