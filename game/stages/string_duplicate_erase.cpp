// string_duplicate_erase: a developer tool placed in a room by hand. At its
// creation it reads every line of "data/font_source.txt", joins them and
// writes each of their characters once, in order of first appearance, to
// "font.txt": the glyph list of a sprite font.
//
// Must stay true: characters are those of the runtime's strings (code
// points of the UTF-8 text); line breaks never enter the list; with no
// source to read nothing is written.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::string_duplicate_erase {
using namespace game::scripts;

game::Var load_txt("load_txt"), set_string("set_string"), true_string("true_string");
game::Builtin fn_file_text_open_read("file_text_open_read"), fn_file_text_eof("file_text_eof"),
    fn_file_text_read_string("file_text_read_string"), fn_file_text_readln("file_text_readln"),
    fn_file_text_close("file_text_close"), fn_file_exists("file_exists"), fn_file_delete("file_delete"),
    fn_file_text_open_append("file_text_open_append"), fn_file_text_write_string("file_text_write_string");

constexpr const char* kSourceName = "data/font_source.txt";
constexpr const char* kListName = "font.txt";

int32_t Length(Ev& e, const ScriptValue& text) {
    return static_cast<int32_t>(Num(e.call(fn_string_length, text)));
}

ScriptValue CharAt(Ev& e, const ScriptValue& text, int32_t at) {
    return e.call(fn_string_char_at, text, at);
}

void ReadLines(Ev& e, const ScriptValue& file) {
    while (!e.call(fn_file_text_eof, file)) {
        e[load_txt][game::ArrayLength(e[load_txt])] = e.call(fn_file_text_read_string, file);
        e.call(fn_file_text_readln, file);
    }
}

// Keeps each character of set_string the first time it occurs.
void EraseDuplicates(Ev& e) {
    const ScriptValue source = e[set_string];
    const int32_t length = Length(e, source);
    for (int32_t p = 1; p <= length; ++p) {
        const ScriptValue c = CharAt(e, source, p);
        if (Equal(e[true_string], Text(""))) e[true_string] = e[true_string].value() + c;
        const ScriptValue list = e[true_string];
        bool found = false;
        const int32_t listLength = Length(e, list);
        for (int32_t q = 1; q <= listLength; ++q)
            if (Equal(c, CharAt(e, list, q))) found = true;
        if (!found) e[true_string] = list + c;
    }
}

// The glyph lister adds nothing to its parent's pre-creation.
KK_EVENT_OF(string_duplicate_erase, PreCreate_0, e.call(fn_event_inherited))

// Reads the source text and writes its distinct characters to the list
// file, replacing an older list.
extern "C" void vsl_Object_string_duplicate_erase_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const CValue file = e.call(fn_file_text_open_read, Text(kSourceName));
    e.line(2);
    e[load_txt] = game::ArrayLiteral({});
    e[set_string] = "";
    e[true_string] = "";
    // Without a source there is no list to make: an older list stays as it
    // was and no empty one takes its place.
    if (Num(file) < 0) return;
    e.line(3);
    ReadLines(e, file);
    e.line(4);
    e.call(fn_file_text_close, file);
    e.line(5);
    const int32_t lines = game::ArrayLength(e[load_txt]);
    for (int32_t i = 0; i < lines; ++i)
        e[set_string] = e[set_string].value() + e[load_txt][i].value();
    e.line(6);
    EraseDuplicates(e);
    e.line(7);
    if (e.call(fn_file_exists, Text(kListName))) e.call(fn_file_delete, Text(kListName));
    e.line(8);
    const CValue list = e.call(fn_file_text_open_append, Text(kListName));
    e.call(fn_file_text_write_string, list, e[true_string]);
    e.call(fn_file_text_close, list);
}

} // namespace game::stages::string_duplicate_erase
