// Process exit and the error dialog, with the test capture that replaces
// both. Main thread only, like everything that reports errors.
#include "base/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <vector>

#include "base/Thread.h"
#include "platform/Window.h"

namespace {

// Holds the switch, the scripted answers and the record together, so assigning a fresh Capture{}
// resets all of them; a new field needs only a default value here.
struct Capture {
    bool on = false;
    int answer = DIALOG_ABORT;
    std::deque<int> queued;
    int dialogs = 0;
    std::string lastText;
    std::string lastCaption;
    bool lastIgnorable = false;
};

Capture g_capture;
int g_exitCode = 0;
std::vector<void (*)()> g_exitSteps;

} // namespace

void Process_AddExitStep(void (*step)()) {
    if (step != nullptr && std::find(g_exitSteps.begin(), g_exitSteps.end(), step) == g_exitSteps.end())
        g_exitSteps.push_back(step);
}

void Process_Exit(int code) {
    // Thrown before the exit steps are touched, so they stay registered for a later real exit.
    if (g_capture.on) throw ProcessExitRequest{code};
    // The steps stop threads and may join them: never from one of those
    // threads.
    if (Thread_IsMainThread()) {
        // The list is emptied before any step runs, so a step that itself calls Process_Exit
        // cannot start the same steps again. A step added meanwhile is not run by this loop.
        std::vector<void (*)()> steps;
        steps.swap(g_exitSteps);
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            (*step)();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

void Process_SetExitCode(int code) {
    // Only stored: Process_Exit uses its own argument and does not read this.
    g_exitCode = code;
}
int Process_ExitCode() {
    return g_exitCode;
}

int Process_ShowErrorDialog(const char* text, bool ignorable) {
    if (g_capture.on) {
        ++g_capture.dialogs;
        g_capture.lastText = text ? text : "";
        g_capture.lastCaption.clear();
        g_capture.lastIgnorable = ignorable;
        int answer = g_capture.answer;
        if (!g_capture.queued.empty()) {
            answer = g_capture.queued.front();
            g_capture.queued.pop_front();
        }
        // A queued DIALOG_IGNORE for a dialog that is not ignorable is used up and comes back as
        // DIALOG_ABORT.
        if (answer == DIALOG_IGNORE && !ignorable) return DIALOG_ABORT;
        return answer;
    }
    const int answer = ErrorDialog_Show(text, ignorable);
    if (answer == DIALOG_IGNORE && !ignorable) return DIALOG_ABORT;
    return answer;
}

void Process_ShowMessageBox(const char* caption, const char* text) {
    if (g_capture.on) {
        // Shares the counter with error dialogs but takes no queued answer.
        ++g_capture.dialogs;
        g_capture.lastText = text ? text : "";
        g_capture.lastCaption = caption ? caption : "";
        g_capture.lastIgnorable = false;
        return;
    }
    HostWindow_MessageBox(caption, text, false);
}

void Process_BeginCapture(int dialogAnswer) {
    // Discards answers queued earlier, so queue them after this call.
    g_capture = Capture{};
    g_capture.on = true;
    g_capture.answer = dialogAnswer;
}

void Process_QueueDialogAnswer(int answer) {
    g_capture.queued.push_back(answer);
}

void Process_EndCapture() {
    // Clears the record too; read the count and texts first.
    g_capture = Capture{};
}
bool Process_Capturing() {
    return g_capture.on;
}
int Process_CapturedDialogCount() {
    return g_capture.dialogs;
}
const std::string& Process_LastDialogText() {
    // Refers to the live record, which the next captured dialog overwrites; copy it to compare
    // dialogs.
    return g_capture.lastText;
}
const std::string& Process_LastDialogCaption() {
    return g_capture.lastCaption;
}
bool Process_LastDialogIgnorable() {
    return g_capture.lastIgnorable;
}
