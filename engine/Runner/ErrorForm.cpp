// The error form's text handling and its modal loop.
#include "engine/Runner/ErrorForm.h"

#include "platform/NativeDebugger.h"
#include "base/ProcessExit.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Cleans the text of an error and runs the modal dialog that shows it. SetText stores the trimmed
// text, and ShowModal then reopens the dialog until an answer ends it. The two values here are
// process-wide, set through the functions at the end and read each time a form is shown.
void (*g_pumpMessages)() = nullptr;
bool g_breakOnError = false;

bool IsTrimmed(unsigned char c) {
    return c >= 1 && c <= 32;
}

void SettleWindow() {
    // A dialog that nobody sees needs no settled window.
    if (Process_Capturing()) return;
    // Two rounds take at least 200 ms, even with no pump installed.
    for (int i = 0; i < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (g_pumpMessages) g_pumpMessages();
    }
}

} // namespace

void ErrorForm::SetText(const char* text) {
    m_text.clear();
    m_hasText = true;
    if (!text) return;
    // Read as unsigned, bytes above 127 (UTF-8 text) stay above 32 and are kept.
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + std::strlen(text);
    while (begin < end && IsTrimmed(*begin))
        ++begin;
    while (end > begin && IsTrimmed(end[-1]))
        --end;
    m_text.assign(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
}

int ErrorForm::ShowModal() {
    if (g_breakOnError) Host_BreakIntoDebugger();
    SettleWindow();
    for (;;) {
        const int answer = Process_ShowErrorDialog(m_hasText ? m_text.c_str() : " ", m_ignorable);
        if (answer == DIALOG_COPY) {
            if (m_hasText) ErrorDialog_CopyToClipboard(m_text.c_str());
        } else if (answer == DIALOG_CLEAR) {
            m_text.clear();
            m_hasText = false;
        } else if (answer == DIALOG_IGNORE && m_ignorable) {
            // Ignore on an error that may not be ignored falls through to abort.
            return DIALOG_IGNORE;
        } else {
            return DIALOG_ABORT;
        }
    }
}

ErrorForm& ErrorForm_Get() {
    static ErrorForm form;
    return form;
}

void ErrorForm_SetBreakOnError(bool on) {
    g_breakOnError = on;
}
void ErrorForm_SetMessagePump(void (*pump)()) {
    g_pumpMessages = pump;
}
