// Host stand-in for the runner's modal error dialog ("Code Error"): the
// error text with the buttons Copy, Clear, Abort and, when allowed, Ignore.
// Shown as an SDL2 message box when a display exists and the run is not
// head-less; otherwise the text goes to stderr and the answer is Abort, so
// a run without a display never blocks on a dialog.
#pragma once

// The buttons of the dialog. Copy and Clear leave the dialog open: the
// caller acts on them and shows it again.
enum DialogAnswer { DIALOG_IGNORE = 0, DIALOG_ABORT = 1, DIALOG_COPY = 2, DIALOG_CLEAR = 3 };

// Shows the dialog once and answers the button pressed.
int ErrorDialog_Show(const char* text, bool ignorable);
// Head-less runs never open a window, this dialog included.
void ErrorDialog_SetHeadless(bool headless);
// Puts the text on the system clipboard; does nothing without a display.
void ErrorDialog_CopyToClipboard(const char* text);
