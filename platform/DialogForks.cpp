// The dialogs' forks tied to the game's life (see DialogForks.h).
#include "platform/DialogForks.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <new>

namespace {

// The process whose dialog is up (0: none). A child forked while it is set
// is the dialog's: it is told to die with its parent, and dies at once when
// the parent is already gone (the parent died between the fork and the call).
std::atomic<pid_t> g_dialogParent{0};

// Shared with the dialog's process across the fork: its process id, which
// it writes there itself, and whether the dialog is being ended.
struct SharedDialog {
    std::atomic<pid_t> child{0};
    std::atomic<int> ending{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "read and written from a signal handler");
SharedDialog* g_shared = nullptr;

void DialogChildEndsWithParent() {
    const pid_t parent = g_dialogParent.load(std::memory_order_relaxed);
    if (parent == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    if (g_shared == nullptr) return;
    g_shared->child.store(getpid());
    // A quit that came between the fork and the line above found no
    // process to end: the dialog ends itself.
    if (g_shared->ending.load() != 0) _exit(1);
}

} // namespace

// The fork handler is installed once and does nothing while no dialog is up.
DialogForks::DialogForks() {
    static const bool installed = [] {
        void* page = mmap(nullptr, sizeof(SharedDialog), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) g_shared = new (page) SharedDialog();
        return pthread_atfork(nullptr, nullptr, DialogChildEndsWithParent) == 0;
    }();
    if (g_shared != nullptr) {
        g_shared->child.store(0);
        g_shared->ending.store(0);
    }
    if (installed) g_dialogParent.store(getpid(), std::memory_order_relaxed);
}

DialogForks::~DialogForks() {
    g_dialogParent.store(0, std::memory_order_relaxed);
    if (g_shared != nullptr) g_shared->child.store(0);
}

void DialogForks_EndDialog() {
    if (g_dialogParent.load() == 0 || g_shared == nullptr) return;
    g_shared->ending.store(1);
    const pid_t child = g_shared->child.load();
    // The dialog's process runs the game's own signal handlers: only a
    // kill ends it.
    if (child > 0) kill(child, SIGKILL);
}
