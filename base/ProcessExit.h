// The one way out of the process, and the one way a modal error dialog is
// shown. Fatal errors end the process through Process_Exit and every error
// dialog goes through Process_ShowErrorDialog (the box a fatal error shows
// before the end through Process_ShowMessageBox), so a test can switch both
// to capture: Process_Exit then throws ProcessExitRequest instead of ending
// the process, and dialogs are recorded and answered without any window.
//
// Must stay true: nothing else in the runner calls std::exit or shows an
// error dialog directly.
#pragma once

#include "platform/ErrorDialog.h"

#include <string>

// Thrown by Process_Exit while capture is on; carries the exit code.
struct ProcessExitRequest {
    int code;
};

// Ends the process with the code (std::exit), or throws ProcessExitRequest
// while capture is on. Before a real exit from the main thread the exit
// steps run, last added first.
[[noreturn]] void Process_Exit(int code);

// A step that must run before the process ends by Process_Exit: stopping
// threads that would otherwise run on while static data is destroyed. Each
// step is added once (adding it again does nothing) and runs at most once.
void Process_AddExitStep(void (*step)());

// The code the runner's entry returns when the game ends normally; error
// reports set it to 1.
void Process_SetExitCode(int code);
int Process_ExitCode();

// Shows the error dialog once with the text (CR LF line breaks) and answers
// the button pressed (DialogAnswer). DIALOG_IGNORE only comes back when
// ignorable is set.
int Process_ShowErrorDialog(const char* text, bool ignorable);

// Shows a message box with one OK button and the caption, and waits for it;
// on standard error when no box can be shown (no display).
void Process_ShowMessageBox(const char* caption, const char* text);

// Test capture. While on, Process_Exit throws, and dialogs are recorded and
// answered with the given answer (DIALOG_ABORT unless set otherwise).
void Process_BeginCapture(int dialogAnswer = DIALOG_ABORT);
// Answers the next dialog with this answer before falling back to the
// default; answers queue up in order.
void Process_QueueDialogAnswer(int answer);
void Process_EndCapture();
bool Process_Capturing();
// What capture has seen since it began.
int Process_CapturedDialogCount();
const std::string& Process_LastDialogText();
// The caption of the last message box ("" for the error dialog).
const std::string& Process_LastDialogCaption();
bool Process_LastDialogIgnorable();
