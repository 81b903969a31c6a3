// Runtime errors: every error that script code causes goes through
// VM_Error, which builds the report (event, object, line and the script call
// stack), shows it and ends the game. While errors are being captured (the
// debugger evaluating an expression) they only set a flag.
#pragma once

#include <cstdarg>

// Raises a runtime error (always fatal). Returns only in capture mode, or
// when a test has taken over the process exit (see Platform/ProcessExit.h).
void VM_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error_Report(const char* text, bool fatal);
void Error_Show(const char* report, bool fatal);

// Capture mode and the flags read by the dispatcher and the debugger.
void Error_SetCaptureMode(bool on);
bool Error_CaptureMode();
bool Error_Occurred();
void Error_ClearOccurred();
