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
// Reads go through the open "config.ini" (the caller opens and closes it).
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game::system::stored {

// "sound"/"master_gain": percent, 0 to 100 (default 50).
double Volume(Ev& e);
// "sound"/"vsync": 0 to 1, on above 0.5 (default 0).
double Vsync(Ev& e);
// "sound"/"windoww": a whole number (default 2), wrapped by the boot screen.
double WindowChoice(Ev& e);
// "sound"/"language": a whole number from 0, the list position plus 1
// (default 0, none chosen yet).
double Language(Ev& e);
// "gamepad"/"vibrate": 0 to 1 (default 1).
double Vibrate(Ev& e);

// A key binding: a key code some key has (8 to 254) with a name the screens
// can show (up to 16 characters of UTF-8 text, no control characters).
bool KeyCodeUsable(const ScriptValue& code);
bool KeyNameUsable(const ScriptValue& name);
// A pad binding: a pad's named button (32769 to 32784) or a button number
// of the pad itself (0 to 255).
bool PadCodeUsable(const ScriptValue& code);

} // namespace game::system::stored
