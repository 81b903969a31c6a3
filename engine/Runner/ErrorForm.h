// The error form: the runner's one modal error dialog ("Code Error"). It
// owns the text it shows and whether the player may ignore the error.
// Showing goes through Process_ShowErrorDialog, so tests capture it.
//
// Must stay true: the stored text never begins or ends with bytes 1 to 32;
// after Clear the form holds no text and Copy does nothing.
#pragma once

#include <string>

class ErrorForm {
public:
    // Stores a copy of the text without its leading and trailing bytes of
    // codes 1 to 32; null, empty or blank text stores the empty text.
    void SetText(const char* text);
    void SetIgnorable(bool ignorable) { m_ignorable = ignorable; }

    // Runs the dialog until the player aborts (1) or ignores (0). Copy puts
    // the text on the clipboard and Clear forgets it; both keep the dialog.
    int ShowModal();

    bool HasText() const { return m_hasText; }
    const std::string& Text() const { return m_text; }
    bool Ignorable() const { return m_ignorable; }

private:
    std::string m_text;
    bool m_hasText = false;
    bool m_ignorable = false;
};

// The form made at start-up ("Create Error Form").
ErrorForm& ErrorForm_Get();

// debug_event "BreakOnError": the dialog first stops in an attached native
// debugger.
void ErrorForm_SetBreakOnError(bool on);

// Pumps the window's messages before the dialog opens, so the window is
// settled under it; installed by the window layer, nothing until then.
void ErrorForm_SetMessagePump(void (*pump)());
