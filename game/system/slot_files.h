// The save slots' files on the disk, beside the save script that reads and
// writes them (load_save_data): a slot file's name, whether one is shorter
// than a save, and a file kept aside under a name that says what is wrong
// with it, before anything is written over it.
//
// A slot file holds 2,000 lines. One cut short (a copy broken off, a disk
// that filled) still reads as far as it goes: every entry past its end
// reads as the empty text, entry 1,999 among them, which no save of the
// game leaves empty. Only a loaded slot whose last entry is empty is
// therefore counted on the disk, so a whole slot costs no call of its own.
#pragma once

#include <string>

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

namespace game::system::slot_files {

constexpr int32_t kSlotLines = 2000;

// "game<slot>.sav".
ScriptValue SlotFileName(Ev& e, const ScriptValue& slot);
// Whether something stands at the name in the save folder, even what cannot
// be read.
bool Present(Ev& e, const ScriptValue& name);
// The number of lines of slot `slot`'s file when a save array loaded from it
// (`loaded`) says it may be shorter than a save and it is; else -1.
int32_t ShortFileLines(Ev& e, const ScriptValue& slot, const ScriptValue& loaded);
// Moves the save folder's file `name` aside as "<name>.<word>", or
// "<name>.<word>2" and so on, never over another file: true with the name it
// now has in `kept`, false with the reason in `why`.
bool KeepAside(const ScriptValue& name, const char* word, ScriptValue& kept, std::string& why);
// The name KeepAside would give the file now ("<name>.<word>", or the first
// of "<name>.<word>2" and on that nothing stands at), as the player knows
// it in the save folder; "<name>.<word>" when none is free.
ScriptValue AsideName(const ScriptValue& name, const char* word);
// Keeps slot `slot`'s file aside as "<name>.short" when the save array in
// play (`loaded`) came from a file shorter than a save and that file is
// still there; says so in one console line. False when it is there and
// could not be moved: nothing may be written over it then.
bool KeepShortFile(Ev& e, const ScriptValue& slot, const ScriptValue& loaded);

} // namespace game::system::slot_files
