// Host stand-in for the runner's own dialogs: the message box, the Yes/No
// question, and the text, login and file dialogs. Message and question are
// SDL message boxes; the others are a small modal SDL window of our own,
// which also shows the dialogs that the game does not wait for.
//
// Answers may come from a queue instead of a person: whenever the queue
// holds an answer the next dialog takes it and shows nothing. A head-less
// run (or one without a display) with an empty queue answers Cancel (No
// for the question; a message box just writes its text to stderr).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HostDialogAnswer {
    bool ok = false;        // OK or Yes
    std::string text;       // the entered text, user name or chosen path
    std::string second;     // the login's password
};

enum HostDialogKind { HOSTDIALOG_MESSAGE, HOSTDIALOG_QUESTION, HOSTDIALOG_INPUT, HOSTDIALOG_LOGIN, HOSTDIALOG_OPEN, HOSTDIALOG_SAVE };

// One dialog as it was asked for (kept for the harness).
struct HostDialogShown {
    HostDialogKind kind;
    std::string caption;
    std::string text;   // message, prompt or file-dialog title
    std::string value;  // default text, user name or initial file name
};

void HostDialog_SetHeadless(bool headless);
void HostDialog_QueueAnswer(const HostDialogAnswer& answer);
void HostDialog_ClearAnswers();
int HostDialog_PendingAnswers();
const std::vector<HostDialogShown>& HostDialog_Shown();
void HostDialog_ClearShown();

void HostDialog_Message(const char* caption, const char* text);
// The box alone, for the runner's own messages (no answer queue): SDL's
// box placed by the screen, not by the game's window (across its middle, a
// third of the way down), its text laid out in the box's width; without
// SDL's fonts our own window centred on the screen. False when neither
// could be shown (no display). A quit signal closes it at once.
bool HostDialog_ShowBox(const char* caption, const char* text);
// True for Yes. Escape and the close button do nothing.
bool HostDialog_Question(const char* caption, const char* text);
// OK fills text (the default when nothing was typed), at most
// kHostDialogInputUnits UTF-16 units of it, cut between characters.
constexpr size_t kHostDialogInputUnits = 4096;
bool HostDialog_Input(const char* caption, const char* prompt, const char* value, std::string& text);
bool HostDialog_Login(const char* caption, const char* user, const char* password, std::string& userOut,
                      std::string& passwordOut);
// A path field; patterns is the filter's pattern list shown beside it.
// folder is where a relative answer is taken from; a save dialog adds the
// default extension (empty: none) to a name typed without one. As the
// system's file dialogs do, an open dialog hands back only an existing
// file ("File not found" otherwise, and it asks again), a save dialog only
// a name whose folder exists and, when the file is there, only after the
// question whether to replace it was answered Yes; a folder typed into
// either is opened and asked from again.
bool HostDialog_File(bool save, const char* caption, const char* patterns, const char* folder, const char* name,
                     const char* defaultExtension, std::string& path);

// A dialog shown without waiting (message, question, input or login; the
// login's user name is value, its password second), owned by the game's
// window (an SDL_Window*, or null), which a window manager keeps it over:
// one at a time, up while the game runs on. An answer that needs nobody
// (the queue, the responder, a head-less run, no display) is there at
// once, without a window; so is Cancel for a box that cannot be shown (a
// message: OK, its text on standard error). Closing a message box without
// OK answers Cancel.
void HostDialog_OpenModeless(HostDialogKind kind, const char* caption, const char* text, const char* value,
                             const char* second, void* owner);
// From the message pump: takes what came for the dialog's window and
// draws it; true with the answer once it has one, and then the window is
// gone.
bool HostDialog_PollModeless(HostDialogAnswer& answer);
// Whether the dialog has its answer already (one that needed nobody).
bool HostDialog_ModelessAnswered();
// Closes the dialog unanswered (nobody waits for its answer any more).
void HostDialog_CloseModeless();

// Asked for an answer when the queue is empty, before a head-less run's
// Cancel (a harness that answers while the dialog is up); null: none.
using HostDialogResponder = std::function<HostDialogAnswer(const HostDialogShown&)>;
void HostDialog_SetResponder(HostDialogResponder responder);

// A dialog text laid out as its box shows it: a new line at each line feed,
// each piece broken at spaces so that no line is wider than width (the
// spaces at a break are dropped), and a word wider than the width alone
// broken between characters. advance gives a character's width.
std::vector<std::string> HostDialog_WrapText(const std::string& text, int width,
                                             const std::function<int(uint32_t)>& advance);
// The same in the dialogs' own font (the system's DejaVu Sans at 13 pixels);
// without the font every character is 7 pixels wide.
std::vector<std::string> HostDialog_LayOutText(const std::string& text, int width);
int HostDialog_TextWidth(const std::string& text);
