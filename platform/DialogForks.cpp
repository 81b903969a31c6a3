// The dialogs' forks tied to the game's life (see DialogForks.h).
#include "platform/DialogForks.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

// The process whose dialog is up (0: none). A child forked while it is set
// is the dialog's: it is told to die with its parent, and dies at once when
// the parent is already gone (the parent died between the fork and the call).
std::atomic<pid_t> g_dialogParent{0};

void DialogChildEndsWithParent() {
    const pid_t parent = g_dialogParent.load(std::memory_order_relaxed);
    if (parent == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
}

} // namespace

// The fork handler is installed once and does nothing while no dialog is up.
DialogForks::DialogForks() {
    static const bool installed = pthread_atfork(nullptr, nullptr, DialogChildEndsWithParent) == 0;
    if (installed) g_dialogParent.store(getpid(), std::memory_order_relaxed);
}

DialogForks::~DialogForks() {
    g_dialogParent.store(0, std::memory_order_relaxed);
}
