// The dialogue text table: load_text reads the text file of the chosen
// language into global.txt, one element a line with "*" made a line break,
// sets the two text fonts of the language, publishes the action tokens and
// saves the display and sound settings; dial_find asks whether the open
// message window shows a given line.
#include <iterator>
#include <string>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"
#include "game/ui/menu_common.h"

using namespace vsl;

namespace game::text::load_text {
using namespace game::scripts;
using namespace game::text;

game::Builtin fn_file_text_open_read("file_text_open_read"), fn_file_text_eof("file_text_eof"),
    fn_file_text_read_string("file_text_read_string"), fn_file_text_readln("file_text_readln"),
    fn_file_text_close("file_text_close"), fn_file_exists("file_exists"), fn_buffer_load("buffer_load"),
    fn_buffer_get_size("buffer_get_size"), fn_buffer_peek("buffer_peek"), fn_buffer_delete("buffer_delete"),
    fn_file_attributes("file_attributes");

constexpr double kBufferU8 = 1;

// The text file of each language, and the fonts it sets (-1: unchanged).
struct Language {
    const char* file;
    int32_t font0x;
    int32_t font5x;
};
constexpr Language kLanguages[] = {
    {"data/dial.txt", 0, 2},     {"data/dial_e.txt", 0, 2},   {"data/dial_c.txt", 1, 3},
    {"data/dial_k.txt", -1, -1}, {"data/dial_f.txt", -1, -1}, {"data/dial_g.txt", -1, -1},
};
constexpr const char* kChineseEditionFile = "data/dial_sc.txt";

// What the player sees without a language's texts (and the way out of
// it), and with a part of them.
constexpr const char* kBlankTexts =
    "its messages and menu labels stay blank; another language can be chosen in the settings";
constexpr const char* kCutTexts = "the texts after the cut are missing and stay blank";

// One line on the console that names the file, says what is wrong with it
// and what the game does instead.
void TellAboutFile(Ev& e, const char* name, const std::string& trouble, const char* consequence) {
    const std::string line = std::string("Dialogue file ") + name + " " + trouble + ": " + consequence + ".";
    game::scripts::DebugLine(e, Text(line.c_str()));
}

const char* TextOf(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

// A line that opens a message: "#s" or "#t" and two characters, or "#ra"
// and a number. The message runs to the first line that begins "#end".
bool OpensMessage(const std::string& line) {
    if (line.size() == 4 && line[0] == '#' && (line[1] == 's' || line[1] == 't')) return true;
    if (line.size() < 4 || line.compare(0, 3, "#ra") != 0) return false;
    for (size_t i = 3; i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

// Whether a line reads as text: UTF-8 throughout, and no control
// character but the tab.
bool IsTextLine(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i++]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
        const int extra = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) > line.size()) return false;
        for (int k = 0; k < extra; ++k)
            if ((static_cast<unsigned char>(line[i++]) & 0xC0) != 0x80) return false;
    }
    return true;
}

// Whether the file's last byte ends a line (a file cut at random almost
// always ends inside one); an empty file gives its size 0.
bool EndsItsLastLine(Ev& e, const char* name, double& size) {
    const ScriptValue buffer = e.call(fn_buffer_load, Text(name));
    size = Num(buffer) >= 0 ? Num(e.call(fn_buffer_get_size, buffer)) : 0;
    const bool ended = size > 0 && Num(e.call(fn_buffer_peek, buffer, size - 1, kBufferU8)) == '\n';
    if (Num(buffer) >= 0) e.call(fn_buffer_delete, buffer);
    return ended;
}

// Why a file the text loader cannot open is not there for it: nothing at
// its name, a folder in its place, or a file it may not read.
std::string Absence(Ev& e, const char* name) {
    constexpr double kFolderBit = 16;
    const double bits = Num(e.call(fn_file_attributes, Text(name), 0));
    if (bits == 0) return "is missing (in neither the save folder nor the game folder)";
    if (static_cast<int32_t>(bits) & static_cast<int32_t>(kFolderBit)) return "is a folder, not a file";
    return "cannot be read";
}

void SaveTextSettings(Ev& e) {
    e.call(fn_ini_open, "config.ini");
    e.call(fn_ini_write_real, "sound", "master_gain", global[sound]);
    if (game::scripts::Exists(e.self, obj_on_game)) {
        e.call(fn_ini_write_real, "sound", "vsync", global[vsync]);
        e.call(fn_ini_write_real, "sound", "windoww", global[screen_num]);
    }
    e.call(fn_ini_write_real, "sound", "language", global[language] + 1);
    e.call(fn_ini_write_real, "gamepad", "vibrate", global[vibrate]);
    e.call(fn_ini_close);
}

} // namespace game::text::load_text

// Appends the language's text file to the text table and saves the
// settings. A missing file adds nothing; the settings are saved anyway. A
// file that is missing, a folder, unreadable, empty, not text or cut short
// is told in one console line.
ScriptValue& vsl_Script_load_text(CInstance* self, CInstance* other, ScriptValue& result, int,
                                  ScriptValue**) {
    using namespace game::text::load_text;
    Script e(self, other, __func__);
    e.line(1);
    game::Value file = -1;
    const char* opened = nullptr;
    const ScriptValue lang = global[language];
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kLanguages)); ++i) {
        if (!Equal(lang, i)) continue;
        const char* name = kLanguages[i].file;
        if (i == 2 && global[steam_china]) name = kChineseEditionFile;
        // A file that is not there to read is told here, with why and what
        // the player sees instead, rather than by the runner's bare failure
        // to open it.
        if (e.call(fn_file_exists, Text(name))) {
            file = e.call(fn_file_text_open_read, Text(name));
            opened = name;
        } else {
            TellAboutFile(e, name, Absence(e, name), kBlankTexts);
        }
        if (kLanguages[i].font0x >= 0) {
            global[font0x] = kLanguages[i].font0x;
            global[font5x] = kLanguages[i].font5x;
        }
        global[inst_b] =
            game::ArrayLiteral({Text(kActionTokens[0]), Text(kActionTokens[1]), Text(kActionTokens[2]),
                                Text(kActionTokens[3]), Text(kActionTokens[4]), Text(kActionTokens[5]),
                                Text(kActionTokens[6]), Text(kActionTokens[7]), Text(kActionTokens[8])});
    }
    e.line(2);
    if (Num(file) >= 0) {
        // The message still open at the end, if the file ends inside one;
        // and whether the lines hold text and every byte of the file (the
        // lines lose what no text has: NUL bytes).
        std::string unclosed;
        bool text = true;
        double bytes = 0, lines = 0;
        while (!e.call(fn_file_text_eof, file)) {
            const CValue line = e.call(fn_file_text_read_string, file);
            const int32_t n = TxtTableLength();
            global[txt][n] = e.call(fn_string_replace_all, line, "*", "\n");
            e.call(fn_file_text_readln, file);
            const std::string shown = TextOf(line);
            if (OpensMessage(shown)) unclosed = shown;
            if (shown.compare(0, 4, "#end") == 0) unclosed.clear();
            text = text && IsTextLine(shown);
            bytes += static_cast<double>(shown.size());
            ++lines;
        }
        e.line(3);
        e.call(fn_file_text_close, file);
        double size = 0;
        const bool ended = EndsItsLastLine(e, opened, size);
        // At most a byte-order mark and a CR LF a line besides the lines.
        constexpr double kMark = 3, kLineEnd = 2;
        if (size == 0)
            TellAboutFile(e, opened, "is empty", kBlankTexts);
        else if (!text || size > bytes + kLineEnd * lines + kMark)
            TellAboutFile(e, opened, "is not a text file", kBlankTexts);
        else if (!unclosed.empty())
            TellAboutFile(e, opened, "ends inside message " + unclosed + ", so it is cut short", kCutTexts);
        else if (!ended)
            TellAboutFile(e, opened, "ends inside a line, so it is cut short", kCutTexts);
    }
    e.line(4);
    SaveTextSettings(e);
    // The input manager and the pause screen keep places in the table (the
    // key configuration's help lines, the action labels) that they looked
    // up when they were made, which at the boot screen is before any text
    // was loaded: they look them up again in the table just loaded.
    game::menus::RereadTexts(e);
    return Answer(result, 0);
}

// Whether the open window shows message `serial` and its current line
// (header and end lines included) starts like `text`; the text's last
// character is not compared.
ScriptValue& vsl_Script_dial_find(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                  ScriptValue** args) {
    using namespace game::text::load_text;
    Script e(self, nullptr, __func__);
    const ScriptValue& text = Arg(argc, args, 0);
    const ScriptValue& serial = Arg(argc, args, 1);
    const int32_t n = TxtLength(e, text) - 1;
    double found = 0;
    if (game::scripts::Exists(self, obj_textbox) && Equal(e.of(obj_textbox)[stringserial_H], serial)) {
        const ScriptValue shown = TxtTableLine(static_cast<int32_t>(e.of(obj_textbox)[readnumber]));
        found = Equal(TxtLeft(e, shown, n), TxtLeft(e, text, n)) ? 1 : 0;
    }
    return Answer(result, found);
}
