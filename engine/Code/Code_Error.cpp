// The runtime-error path: formatting the report, showing it, and ending the
// game. The report is assembled in two error consoles: the call stack first
// (so it can follow the framed header), then the framed header with the
// call stack appended as plain text.
//
// Must stay true: names and messages are only ever arguments of "%s", never
// formats; texts are sized from their content (only VM_Error's message is
// cut, at 1,023 characters, and the header at 32,767).
#include "engine/Code/Code_Error.h"

#include "engine/Base/ShownText.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_ErrStream.h"
#include "engine/Runner/Runner_EventNames.h"
#include "base/ProcessExit.h"
#include "engine/Runner/ErrorForm.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The flags steer the whole error path. While capture is on, VM_ErrorV only sets occurred; once
// fatalShown is set, Error_Show returns at once. shown and last record that a report went through
// and stay until Error_Reset, though last can also be replaced alone.
struct ErrorState {
    bool capture = false;
    bool occurred = false;
    bool shown = false;
    bool fatalShown = false;
    std::string last;
};

ErrorState g_state;
ErrorSwitches g_switches;
ErrorHooks g_errorHooks;
CurrentEvent g_event;

constexpr size_t kMessageSize = 1024;
constexpr size_t kHeaderLimit = 32767;
const std::string kDashLine = std::string(92, '-') + "\n";
const std::string kHashLine = std::string(92, '#') + "\n";
const std::string kUnderscores(43, '_');

std::string FormatV(const char* format, va_list args) {
    va_list measure;
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the second pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The size passed is one more than the string's length because vsnprintf also writes a
    // terminator, which lands on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

bool CurrentFrame(ErrorFrameInfo* frame) {
    return g_errorHooks.interpreterFrame && g_errorHooks.interpreterFrame(frame);
}

// The number at the end of a compiled object event's name
// ("vsl_Object_<object>_<Event>_<n>") is its action number.
int TrailingNumber(const char* name) {
    const char* end = name + std::strlen(name);
    const char* digits = end;
    // Steps back over the digits at the end: a name ending in "_Step_12" stops at "12" and gives
    // 12, while a name with no digit at its end gives 0. The cast is needed because isdigit is
    // undefined for negative char values.
    while (digits > name && std::isdigit(static_cast<unsigned char>(digits[-1])))
        --digits;
    return digits < end ? std::atoi(digits) : 0;
}

// A running compiled object event carries its action number in its fragment name. In other cases
// the record's zero-based index is used, so an actionIndex of 2 is reported as 3.
int ActionNumber() {
    ErrorFrameInfo frame;
    if (CurrentFrame(&frame) && frame.hasLineInfo && frame.fragmentName &&
        std::strncmp(frame.fragmentName, "vsl_Object", 10) == 0) {
        return TrailingNumber(frame.fragmentName);
    }
    return g_event.actionIndex + 1;
}

// Names (of functions, objects, rooms, time lines, shaders) may come from a
// damaged data file: they reach the report escaped (ShownWholeName), since a
// control byte in one would drive the terminal the report is printed on, but
// whole: the report names what was running as it is named.
void WriteCallStack(TErrStreamConsole& console) {
    console.Append(kDashLine.c_str());
    for (const CallStackRecord* r = CallStack_Head(); r; r = r->previous) {
        const std::string name = ShownWholeName(r->name);
        // A negative line marks a record without a line number, so only the name is printed.
        if (r->line < 0) {
            console.Output("called from - %s\n", name.c_str());
        } else {
            console.Output("called from - %s (line %d)\n", name.c_str(), r->line);
        }
    }
}

std::string BuildHeader(const char* text, bool fatal) {
    const char* prefix = fatal ? "FATAL " : "";
    std::string header;
    // Context codes are negative or 100000, and a plain event kind falls through to the default
    // case. For a time line, subtype holds the step and objectIndex the time line, as
    // CurrentEvent_SetTimeLine stores them.
    switch (g_event.contextCode) {
    case ERROR_CONTEXT_ROOM_CODE:
        header = Format("%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", prefix,
                        ShownWholeName(Names_Room(g_event.room)).c_str(), text);
        break;
    case ERROR_CONTEXT_SHADER:
        header = Format("%s%s\n\n\n%s\n",
                        g_event.fragmentShader ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                               : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                        ShownWholeName(g_event.shaderName).c_str(), text);
        break;
    case ERROR_CONTEXT_TIME_LINE:
        header = Format("%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix,
                        ActionNumber(), g_event.subtype,
                        ShownWholeName(Names_TimeLine(g_event.objectIndex)).c_str(), text);
        break;
    default:
        header = Format("%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix, ActionNumber(),
                        Event_GetName(g_event.contextCode, g_event.subtype),
                        ShownWholeName(Names_Object(g_event.objectIndex)).c_str(), text);
        break;
    }
    // Only the header is held to the limit. The frame line and the call stack are added later and
    // stay whole.
    if (header.size() > kHeaderLimit) header.resize(kHeaderLimit);
    return header;
}

void WriteFramedHeader(TErrStreamConsole& console, const std::string& header) {
    console.Append(kHashLine.c_str());
    console.Output("%s\n", header.c_str());
    ErrorFrameInfo frame;
    if (CurrentFrame(&frame)) {
        const std::string codeName = ShownWholeName(frame.codeName);
        if (frame.hasLineInfo) {
            // The temporary string made for the fragment name lives until this whole statement
            // ends, so its c_str() stays valid during the call. Without a fragment name the code
            // entry's name stands in.
            console.Output(" at %s (line %d) - %s\n",
                           frame.fragmentName ? ShownWholeName(frame.fragmentName).c_str() : codeName.c_str(), frame.line,
                           frame.sourceLine ? frame.sourceLine : "");
        } else {
            console.Output("at %s\n", codeName.c_str());
        }
    }
    console.Append(kHashLine.c_str());
}

void PrintOnConsole(const char* report) {
    tagIConsole* console = g_errorHooks.console ? g_errorHooks.console : g_ReleaseConsole;
    console->Output("ERROR!!! :: %s\n", report);
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

void VM_ErrorV(const char* format, va_list args) {
    // Nothing is formatted or shown here and control goes back to the caller, which must then
    // continue with its own fallback result.
    if (g_state.capture) {
        g_state.occurred = true;
        return;
    }
    char message[kMessageSize];
    std::vsnprintf(message, sizeof message, format, args);
    Error_Report(message, true);
    // With this switch on, VM_ErrorV returns even outside capture mode, so code after a VM_Error
    // call can still run.
    if (g_switches.gameEndOnError) {
        if (g_errorHooks.gameEnd) g_errorHooks.gameEnd();
        return;
    }
    Process_Exit(1);
}

void VM_Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    VM_ErrorV(format, args);
    va_end(args);
}

void Error_Report(const char* text, bool fatal) {
    // Set before anything is built or shown, so the exit code is 1 even when an earlier fatal
    // report keeps this one from being displayed.
    Process_SetExitCode(1);
    if (!text) text = "";
    const std::string header = BuildHeader(text, fatal);

    TErrStreamConsole callStack;
    WriteCallStack(callStack);
    TErrStreamConsole report;
    WriteFramedHeader(report, header);
    report.Append(callStack.Text());

    if (!g_state.fatalShown) Error_Show(report.Text(), fatal);
}

void Error_Show(const char* report, bool fatal) {
    if (g_state.fatalShown) return;
    if (!report) report = "";
    // Must come before the dialog, whose ignore choice is offered only while fatal is false.
    if (g_switches.everyErrorFatal) fatal = true;

    // The dialog (or an attached debugger in its place, Error_Dialog) only
    // where dialogs are shown at all.
    if (!g_switches.headless && g_switches.dialogsEnabled) {
        if (g_errorHooks.beforeModalDialog) g_errorHooks.beforeModalDialog();
        const bool aborted = Error_Dialog(report, !fatal);
        // Aborting an ignorable error makes it fatal, so it takes the quit path below.
        if (aborted) fatal = true;
    }
    if (g_errorHooks.clearInput) g_errorHooks.clearInput();
    g_state.last = report;
    // Capture mode silences only the console line; last and shown are still updated for a report
    // that arrives through Error_Report.
    if (!g_state.capture) PrintOnConsole(report);
    g_state.shown = true;

    if (fatal) {
        // Set ahead of the quit hooks, so an error raised inside them cannot show a second report.
        g_state.fatalShown = true;
        if (g_errorHooks.setPendingRoom) g_errorHooks.setPendingRoom(ROOM_QUIT);
        if (g_errorHooks.postQuit) g_errorHooks.postQuit();
    }
}

// A pair of consecutive break characters (CR LF, LF LF, ...) is one break.
std::string Error_DialogText(const char* report) {
    if (!report) report = "";
    std::string text = "\r\n" + kUnderscores + "\r\n";
    // A lone break grows from one byte to two, hence the doubling, and the last 2 covers the
    // closing break. Tabs need seven bytes and may make the string grow further.
    text.reserve(text.size() + std::strlen(report) * 2 + 2);
    bool lineOpen = false;
    for (const char* p = report; *p; ++p) {
        if (IsLineBreak(*p)) {
            text += "\r\n";
            lineOpen = false;
            // Reading p[1] is in bounds because it is at worst the terminator. With "a", three LFs
            // and "b", the first two LFs give one break and the third another, so one blank line
            // remains.
            if (IsLineBreak(p[1])) ++p;
        } else if (*p == '\t') {
            text.append(7, ' ');
            lineOpen = true;
        } else {
            text += *p;
            lineOpen = true;
        }
    }
    // Closes a last line that has no break of its own; an empty report adds nothing.
    if (lineOpen) text += "\r\n";
    return text;
}

bool Error_Dialog(const char* report, bool mayIgnore) {
    const std::string text = Error_DialogText(report);
    if (g_errorHooks.debuggerConnected && g_errorHooks.debuggerConnected()) {
        if (g_errorHooks.debuggerPause) g_errorHooks.debuggerPause(text.c_str());
        // A debugger pause never counts as an abort, so the error stays as fatal as the caller
        // passed it.
        return false;
    }
    ErrorForm& form = ErrorForm_Get();
    form.SetText(text.c_str());
    form.SetIgnorable(mayIgnore);
    return form.ShowModal() == DIALOG_ABORT;
}

void Error_SetCaptureMode(bool on) {
    // Leaves occurred alone: a flag from an earlier capture lasts until Error_ClearOccurred or
    // Error_Reset.
    g_state.capture = on;
}
bool Error_CaptureMode() {
    return g_state.capture;
}
bool Error_Occurred() {
    return g_state.occurred;
}
void Error_SetOccurred() {
    g_state.occurred = true;
}
void Error_ClearOccurred() {
    g_state.occurred = false;
}
bool Error_Shown() {
    return g_state.shown;
}
bool Error_FatalShown() {
    return g_state.fatalShown;
}
const char* Error_Last() {
    // The pointer is into the stored string, so it must not be kept across the next shown report,
    // Error_SetLast or Error_Reset.
    return g_state.last.c_str();
}
void Error_SetLast(const char* text) {
    g_state.last = text != nullptr ? text : "";
}
void Error_Reset() {
    // This also turns capture mode off. Switches, hooks and the current-event record are not
    // touched.
    g_state = ErrorState{};
}

void Error_ClearGameEnding() {
    g_state.fatalShown = false;
}

ErrorSwitches& Error_Switches() {
    return g_switches;
}
ErrorHooks& Error_Hooks() {
    return g_errorHooks;
}

const CurrentEvent& CurrentEvent_Get() {
    // This refers to the live record, so a caller that means to restore it must take a copy first.
    return g_event;
}
void CurrentEvent_Set(const CurrentEvent& record) {
    g_event = record;
}

void CurrentEvent_SetEvent(int32_t kind, int32_t subtype, int32_t objectIndex) {
    // Room and actionIndex keep their earlier values; the action is set separately through
    // CurrentEvent_SetAction.
    g_event.contextCode = kind;
    g_event.subtype = subtype;
    g_event.objectIndex = objectIndex;
}

void CurrentEvent_SetTimeLine(int32_t timeLine, int32_t step) {
    g_event.contextCode = ERROR_CONTEXT_TIME_LINE;
    g_event.subtype = step;
    // Overwrites the object index, which is lost unless the record was saved.
    g_event.objectIndex = timeLine;
}

void CurrentEvent_SetRoomCode(int32_t room) {
    g_event.contextCode = ERROR_CONTEXT_ROOM_CODE;
    g_event.room = room;
}

void CurrentEvent_SetShader(const char* name, bool fragment) {
    g_event.contextCode = ERROR_CONTEXT_SHADER;
    // The name is copied, so the caller's text need not outlive the call.
    g_event.shaderName = name ? name : "";
    g_event.fragmentShader = fragment;
}

void CurrentEvent_SetRoom(int32_t room) {
    // Unlike CurrentEvent_SetRoomCode, this leaves the context code alone, so the report's wording
    // does not change.
    g_event.room = room;
}
void CurrentEvent_SetAction(int32_t actionIndex) {
    g_event.actionIndex = actionIndex;
}
