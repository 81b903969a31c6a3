// The child processes of a dialog die with the game. SDL shows a message box
// from a process of its own, forked while the box is up; a box the game
// left behind (the game ended by a signal, or by its own error) would stay
// on the screen until someone clicked it. While a DialogForks lives, every
// fork of the process is told to die with its parent, and dies at once
// when the parent is already gone.
//
// Use one around every call that shows a message box.
//
// What must stay true: DialogForks_EndDialog is safe in a signal handler.
#pragma once

class DialogForks {
public:
    DialogForks();
    ~DialogForks();
    DialogForks(const DialogForks&) = delete;
    DialogForks& operator=(const DialogForks&) = delete;
};

// Ends the dialog's process now, if a dialog is up (the call that shows it
// then returns its failure): a quit signal's handler calls it, so that the
// game ends as fast with a box up as without. Safe in a signal handler.
void DialogForks_EndDialog();
