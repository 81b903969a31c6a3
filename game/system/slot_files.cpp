// The save slots' files: names, their length on the disk, and keeping a
// damaged one aside (see the header).
#include "game/system/slot_files.h"

#include "engine/Support/LoadSave.h"
#include "game/scripts/script_cells.h"

using namespace vsl;

namespace game::system::slot_files {

namespace {

game::Builtin fn_file_exists("file_exists"), fn_file_attributes("file_attributes"),
    fn_file_text_open_read("file_text_open_read"),
    fn_file_text_eof("file_text_eof"), fn_file_text_readln("file_text_readln"),
    fn_file_text_close("file_text_close");

// Whether entry 1,999 of the array is the empty text.
bool LastEntryEmpty(const ScriptValue& loaded) {
    ScriptValue last;
    ScriptValue cell = loaded;
    ScriptValue_GetIndexed(&last, &cell, kSlotLines - 1);
    return last.Kind() == VALUE_STRING && last.str != nullptr && last.str->length == 0;
}

// The lines of the file, a last one without its line end counted.
int32_t Lines(Ev& e, const ScriptValue& name) {
    const CValue file = e.call(fn_file_text_open_read, name);
    if (game::scripts::Num(file) < 0) return -1;
    int32_t lines = 0;
    while (!Truthy(e.call(fn_file_text_eof, file)) && lines <= kSlotLines) {
        e.call(fn_file_text_readln, file);
        ++lines;
    }
    e.call(fn_file_text_close, file);
    return lines;
}

const char* NameText(const ScriptValue& name) {
    return name.Kind() == VALUE_STRING && name.str != nullptr ? name.str->text : "";
}

// A path's name in the save folder, as the player knows the slot's file.
ScriptValue InSaveFolder(const std::string& path) {
    return Text(path.substr(path.find_last_of('/') + 1).c_str());
}

} // namespace

ScriptValue SlotFileName(Ev& e, const ScriptValue& slot) {
    return Text("game") + e.call(game::scripts::fn_string, slot) + Text(".sav");
}

bool Present(Ev& e, const ScriptValue& name) {
    // Its attributes are never 0, even for what cannot be read.
    return !Equal(e.call(fn_file_attributes, name, 0), 0);
}

int32_t ShortFileLines(Ev& e, const ScriptValue& slot, const ScriptValue& loaded) {
    if (!LastEntryEmpty(loaded)) return -1;
    const ScriptValue name = SlotFileName(e, slot);
    if (!Truthy(e.call(fn_file_exists, name))) return -1;
    const int32_t lines = Lines(e, name);
    return lines >= 0 && lines < kSlotLines ? lines : -1;
}

bool KeepAside(const ScriptValue& name, const char* word, ScriptValue& kept, std::string& why) {
    std::string path;
    if (!LoadSave_KeepSaveFileAside(NameText(name), word, path, why)) return false;
    kept = InSaveFolder(path);
    return true;
}

ScriptValue AsideName(const ScriptValue& name, const char* word) {
    const std::string path = LoadSave_SaveFileAsideName(NameText(name), word);
    if (path.empty()) return Text((std::string(NameText(name)) + "." + word).c_str());
    return InSaveFolder(path);
}

bool KeepShortFile(Ev& e, const ScriptValue& slot, const ScriptValue& loaded) {
    if (ShortFileLines(e, slot, loaded) < 0) return true;
    const ScriptValue name = SlotFileName(e, slot);
    ScriptValue kept;
    std::string why;
    if (KeepAside(name, "short", kept, why)) {
        game::scripts::DebugLine(e, Text("The cut save file ") + name + Text(" is kept as ") + kept +
                                        Text(" in the save folder."));
        return true;
    }
    game::scripts::DebugLine(e, Text("The cut save file ") + name + Text(" in the save folder could not be kept aside (") +
                                    Text(why.c_str()) + Text("): the save is not written over it."));
    return false;
}

} // namespace game::system::slot_files
