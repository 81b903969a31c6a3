// Head-less crash handling over POSIX signals. The handler runs on its own
// stack (a stack overflow must still be reported), writes with write(2) and
// leaves with _exit, so nothing it calls depends on the state the crash may
// have broken beyond the call-stack records it reads.
#include "app/CrashHandler.h"

#include "engine/Code/Code_CallStack.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
bool g_Installed = false;
char g_AltStack[64 * 1024];

void WriteAll(const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteText(const char* text) {
    WriteAll(text, std::strlen(text));
}

// Walks at most this many records, in case the chain itself is damaged.
constexpr int kMaxFrames = 4096;

template <typename Emit> void BuildReport(int signal, const void* address, Emit emit) {
    emit("\n");
    emit("Exception detected during headless!\n");
    emit("VSL stack frame is!\n");
    int count = 0;
    char line[512];
    // Each record as debug_get_callstack gives it, a line each.
    for (const CallStackRecord* r = CallStack_Head(); r && count < kMaxFrames; r = r->previous, ++count) {
        CallStack_RecordText(r, line, sizeof line);
        emit(line);
        emit("\n");
    }
    const CallStackRecord* head = CallStack_Head();
    if (head && head->name && head->name[0]) {
        emit("Failing function is\n");
        emit(head->name);
        emit("\n");
    }
    // Written here with the rest, not raised through the runtime-error
    // reporter: that one allocates, takes locks and may open a box, none of
    // which a fault handler can trust (the fault may have struck inside
    // them, and the report would hang the run it reports). The name above
    // ends its own line for the same reason.
    std::snprintf(line, sizeof line, "Exception happened code=%08x address=%p\n",
                  static_cast<unsigned>(signal), address);
    emit(line);
}

void OnFatalSignal(int signal, siginfo_t* info, void* /*context*/) {
    BuildReport(signal, info ? info->si_addr : nullptr, WriteText);
    _exit(1);
}

} // namespace

std::string CrashHandler_Report(int signal, const void* address) {
    std::string out;
    BuildReport(signal, address, [&out](const char* text) { out += text; });
    return out;
}

void CrashHandler_Install() {
    if (g_Installed) return;
    stack_t ss{};
    ss.ss_sp = g_AltStack;
    ss.ss_size = sizeof g_AltStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        sigaction(s, &sa, nullptr);
    g_Installed = true;
}

void CrashHandler_Uninstall() {
    if (!g_Installed) return;
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        sigaction(s, &sa, nullptr);
    g_Installed = false;
}
