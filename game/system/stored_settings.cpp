// The stored settings brought to values the game can play with (see the
// header for which values take their default).
#include "game/system/stored_settings.h"

#include <cmath>

#include "game/scripts/script_cells.h"

namespace game::system::stored {

using namespace vsl;
using game::scripts::Num;

namespace {

bool Whole(double v) {
    return std::isfinite(v) && v == std::floor(v);
}

double ReadNumber(Ev& e, const char* key, double fallback, const char* section = "sound") {
    return Num(e.call(game::scripts::fn_ini_read_real, section, key, fallback));
}

// The number of UTF-8 characters of a text, or -1 when it is not UTF-8 or
// holds a control character.
int32_t PrintableCharacters(const char* text, int32_t length) {
    int32_t count = 0;
    for (int32_t i = 0; i < length; ++count) {
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        if (c < 0x20 || c == 0x7F) return -1;
        const int32_t extra = c < 0x80 ? 0 : c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : -1;
        if (extra < 0 || i + extra > length) return -1;
        for (int32_t k = 0; k < extra; ++k)
            if ((static_cast<unsigned char>(text[i++]) & 0xC0) != 0x80) return -1;
    }
    return count;
}

constexpr int32_t kLongestKeyName = 16;

} // namespace

double Volume(Ev& e) {
    const double v = ReadNumber(e, "master_gain", 50);
    if (std::isnan(v)) return 50;
    return v < 0 ? 0 : v > 100 ? 100 : v;
}

double Vsync(Ev& e) {
    const double v = ReadNumber(e, "vsync", 0);
    return v >= 0 && v <= 1 ? v : 0;
}

double WindowChoice(Ev& e) {
    const double v = ReadNumber(e, "windoww", 2);
    return Whole(v) ? v : 2;
}

double Language(Ev& e) {
    const double v = ReadNumber(e, "language", 0);
    return Whole(v) && v >= 0 ? v : 0;
}

double Vibrate(Ev& e) {
    const double v = ReadNumber(e, "vibrate", 1, "gamepad");
    return v >= 0 && v <= 1 ? v : 1;
}

bool KeyCodeUsable(const ScriptValue& code) {
    const double v = Num(code);
    return Whole(v) && v >= 8 && v <= 254;
}

bool KeyNameUsable(const ScriptValue& name) {
    if (name.Kind() != VALUE_STRING || name.str == nullptr || name.str->text == nullptr) return false;
    const int32_t n = PrintableCharacters(name.str->text, name.str->length);
    return n >= 0 && n <= kLongestKeyName;
}

bool PadCodeUsable(const ScriptValue& code) {
    const double v = Num(code);
    return Whole(v) && ((v >= 0 && v <= 255) || (v >= 32769 && v <= 32784));
}

} // namespace game::system::stored
