// Runtime errors: every error that script code causes goes through
// VM_Error, which builds the report (event, object, line and the script call
// stack), shows it and ends the game. While errors are being captured (the
// debugger evaluating an expression) they only set a flag. Built-ins and
// subsystems report their own errors through Error_Report, fatal or not.
//
// Must stay true: once a fatal error has been shown no further report is
// shown; every report sets the exit code to 1; report texts are never used
// as format strings.
#pragma once

#include "engine/Base/Console.h"

#include <cstdarg>
#include <cstdint>
#include <string>

// Raises a runtime error (always fatal). Returns only in capture mode, when
// a chained game ends instead of the process, or never: the process exits
// with code 1 (a test sees ProcessExitRequest, base/ProcessExit.h).
void VM_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VM_ErrorV(const char* format, va_list args);
// Builds the report for the text in the current context and shows it.
void Error_Report(const char* text, bool fatal);
// Shows a finished report: dialog, console line, error_last, quit if fatal.
void Error_Show(const char* report, bool fatal);
// Shows the report in the error dialog (or hands it to a connected
// debugger); answers whether the player aborted.
bool Error_Dialog(const char* report, bool mayIgnore);
// The dialog's text for a report: a CR LF, 43 underscores and CR LF, then
// the report's lines each ended by CR LF, a tab shown as seven spaces.
std::string Error_DialogText(const char* report);

// Capture mode and the flags read by the dispatcher and the debugger.
void Error_SetCaptureMode(bool on);
bool Error_CaptureMode();
bool Error_Occurred();
void Error_SetOccurred();
void Error_ClearOccurred();
bool Error_Shown();
bool Error_FatalShown();
// The last shown report, read by the error_last built-in variable.
const char* Error_Last();
// Replaces the last report's text (the error_last built-in variable).
void Error_SetLast(const char* text);
// Forgets every flag and the last report.
void Error_Reset();
// Lets reports be shown again after a fatal one ended the game (the game
// that "-exit" names starts next); the last report and the flags stay.
void Error_ClearGameEnding();

// Runner switches the error path obeys; start-up sets them from the command
// line and the game's options.
struct ErrorSwitches {
    bool headless = false;        // "-headless": never a dialog
    bool dialogsEnabled = true;   // off with "-noerrors"
    bool everyErrorFatal = false; // the game's option making every error fatal
    bool gameEndOnError = false;  // a chained game ends its game, not the process
};
ErrorSwitches& Error_Switches();

// Context codes of the current-event record besides event kinds.
constexpr int32_t ERROR_CONTEXT_SHADER = -1;
constexpr int32_t ERROR_CONTEXT_ROOM_CODE = -2;
constexpr int32_t ERROR_CONTEXT_TIME_LINE = 100000;

// What was running when an error came: kept by the event dispatcher, the
// room start, the time lines and the shader compiler.
struct CurrentEvent {
    int32_t contextCode = 0;  // event kind, or an ERROR_CONTEXT_ code
    int32_t subtype = 0;      // event subtype, or the time line's step
    int32_t objectIndex = -1; // object, or time line
    int32_t room = -1;
    int32_t actionIndex = 0;
    std::string shaderName;
    bool fragmentShader = false;
};
const CurrentEvent& CurrentEvent_Get();
// Replaces the whole record: how a caller restores what it saved.
void CurrentEvent_Set(const CurrentEvent& record);
void CurrentEvent_SetEvent(int32_t kind, int32_t subtype, int32_t objectIndex);
void CurrentEvent_SetTimeLine(int32_t timeLine, int32_t step);
void CurrentEvent_SetRoomCode(int32_t room);
void CurrentEvent_SetShader(const char* name, bool fragment);
void CurrentEvent_SetRoom(int32_t room);
void CurrentEvent_SetAction(int32_t actionIndex);

// The interpreter frame that is running, as far as the report names it.
struct ErrorFrameInfo {
    const char* codeName = nullptr;     // the code entry's name
    const char* fragmentName = nullptr; // the fragment's name when it has line information
    int32_t line = 0;
    const char* sourceLine = nullptr;
    bool hasLineInfo = false;
};

// Services of other subsystems that the error path calls. Each is optional:
// unset, the step is skipped.
struct ErrorHooks {
    bool (*interpreterFrame)(ErrorFrameInfo* out) = nullptr; // true when a frame is current
    bool (*debuggerConnected)() = nullptr;
    void (*debuggerPause)(const char* text) = nullptr; // the debugger's pause loop
    void (*beforeModalDialog)() = nullptr;
    void (*clearInput)() = nullptr;
    void (*gameEnd)() = nullptr;
    void (*setPendingRoom)(int32_t room) = nullptr;
    void (*postQuit)() = nullptr;
    tagIConsole* console = nullptr; // the console the report line goes to; the release console when unset
};
ErrorHooks& Error_Hooks();

// The pending-room code that quits the game.
constexpr int32_t ROOM_QUIT = -400;
