// The settings "config.ini" keeps, as the boot screen and the input manager
// read them back: each value is one the game can play with. The file is
// the player's to edit, and a copy can be damaged; a value no setting can
// hold (not a number where one belongs, infinite, a window choice between
// two sizes, a key code no key has, a key name of thousands of characters
// or of broken text) gives the setting its default, and the default is
// what the game then writes back. Numbers the screens' own rules bring into
// range (a volume above 100, a window choice past the last one, a language
// past the list) keep those rules.
//
// Whatever the file holds that its setting does not take as written ("loud"
// for the volume, a window choice of 99) is told once, at the start, in one
// console line naming each key, its text and the value the game plays with
// (Unheld, TellUnheld); a line that is no setting at all, in one line of
// its own (TellStrayLines). The check reads the open INI's texts directly, not
// through the game's calls, so a file the game takes as written costs no
// call of its own.
//
// Reads go through the open "config.ini" (the caller opens and closes it).
#pragma once

#include <string>
#include <vector>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game::system::stored {

// "sound"/"master_gain": percent, 0 to 100 (default 50).
double Volume(Ev& e);
// "sound"/"vsync": 0 to 1, on above 0.5 (default 0); a number above 1
// is taken as 1 and one below 0 as 0.
double Vsync(Ev& e);
// "sound"/"windoww": a whole number (default 2), wrapped by the boot screen.
double WindowChoice(Ev& e);
// "sound"/"language": a whole number from 0, the list position plus 1
// (default 0, none chosen yet).
double Language(Ev& e);
// "gamepad"/"vibrate": 0 to 1 (default 1).
double Vibrate(Ev& e);

// The boot screen's rules for the window choice: below a wide display
// (`wide`, 3840 pixels and more) a stored 4 or 5 is first taken as 3; then,
// every step, the choices such a display lacks step over to the next it
// has (3 to full screen, 4 to 1280 x 720), and the list wraps round.
double CapWindowChoice(double choice, bool wide);
double WrapWindowChoice(double choice, bool wide);

// A key binding: a key code some key has (8 to 254) with a name the screens
// can show (up to 16 characters of UTF-8 text, no control characters).
bool KeyCodeUsable(const ScriptValue& code);
bool KeyNameUsable(const ScriptValue& name);
// A pad binding: a pad's named button (32769 to 32784) or a button number
// of the pad itself (0 to 255).
bool PadCodeUsable(const ScriptValue& code);

// A key of the open INI whose text its setting does not take as written:
// its name, its text and what the game plays with instead.
struct Unheld {
    std::string key, text, taken;
};
// The text of a key of the open INI, or null when it has none.
const std::string* StoredText(const char* section, const char* key);
// Whether the text is the plain form of the number (a decimal number and
// nothing else).
bool HeldAsNumber(const std::string& text, double number);
// A number as the line shows it: whole ones without a fraction.
std::string NumberText(double number);
// The five settings above, as the open INI holds them. Costs no call unless
// the window choice is not held (the display's width is then asked).
void UnheldSettings(Ev& e, std::vector<Unheld>& out);
// One console line naming them all; nothing when there are none.
void TellUnheld(Ev& e, const std::vector<Unheld>& unheld);
// One console line quoting the lines of the open INI that are no setting
// (text without "="), as TellUnheld quotes a value (escaped, a long one
// cut), the first few of many with how many more; nothing when there are
// none.
void TellStrayLines(Ev& e);

} // namespace game::system::stored
