// The stored settings brought to values the game can play with (see the
// header for which values take their default), and the line that tells
// what a damaged file's values were taken as.
#include "game/system/stored_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/Base/ShownText.h"
#include "engine/Function/Function_File.h"
#include "engine/Support/IniFile.h"
#include "game/scripts/script_cells.h"

namespace game::system::stored {

using namespace vsl;
using game::scripts::Num;

namespace {

game::Builtin fn_display_get_width("display_get_width");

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
constexpr double kLanguages = 3;

// The rules, on the number each key reads as.
double VolumeOf(double v) {
    if (std::isnan(v)) return 50;
    return v < 0 ? 0 : v > 100 ? 100 : v;
}
// A stored v-sync counts as on above 0.5, whatever its size: one past the
// ends is taken as the end it counts as.
double VsyncOf(double v) {
    if (std::isnan(v)) return 0;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}
double WindowChoiceOf(double v) {
    return Whole(v) ? v : 2;
}
double LanguageOf(double v) {
    return Whole(v) && v >= 0 ? v : 0;
}
double VibrateOf(double v) {
    return v >= 0 && v <= 1 ? v : 1;
}

// The most lines that are no setting one line quotes.
constexpr size_t kShownStrayLines = 3;

// A text for the line, as a message shows a name read from a file.
std::string Quoted(const std::string& text) {
    return "\"" + ShownName(text) + "\"";
}

constexpr const char* kWindowSizes[] = {"640 x 360",   "960 x 540",   "1280 x 720",
                                        "1920 x 1080", "2560 x 1440", "full screen"};

// What the boot screen makes of a stored window choice in its first step.
double WindowChoiceTaken(Ev& e, double stored) {
    const bool wide = Num(e.callIfPresent(fn_display_get_width)) >= 3840;
    return WrapWindowChoice(CapWindowChoice(WindowChoiceOf(stored), wide), wide);
}

} // namespace

double Volume(Ev& e) {
    return VolumeOf(ReadNumber(e, "master_gain", 50));
}

double Vsync(Ev& e) {
    return VsyncOf(ReadNumber(e, "vsync", 0));
}

double WindowChoice(Ev& e) {
    return WindowChoiceOf(ReadNumber(e, "windoww", 2));
}

double Language(Ev& e) {
    return LanguageOf(ReadNumber(e, "language", 0));
}

double Vibrate(Ev& e) {
    return VibrateOf(ReadNumber(e, "vibrate", 1, "gamepad"));
}

double CapWindowChoice(double choice, bool wide) {
    return !wide && choice >= 4 ? 3 : choice;
}

double WrapWindowChoice(double choice, bool wide) {
    if (!wide) {
        if (choice == 3) choice = 5;
        if (choice == 4) choice = 2;
    }
    if (choice < 0) choice = 5;
    if (choice > 5) choice = 0;
    return choice;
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

const std::string* StoredText(const char* section, const char* key) {
    const IniFile* ini = Ini_Current();
    const IniKey* k = ini != nullptr ? ini->FindKey(section, key) : nullptr;
    return k != nullptr ? &k->value : nullptr;
}

bool HeldAsNumber(const std::string& text, double number) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    return error == std::errc() && stop == end && std::isfinite(v) && v == number;
}

std::string NumberText(double number) {
    char text[32];
    std::snprintf(text, sizeof text, Whole(number) && std::fabs(number) < 1e15 ? "%.0f" : "%g", number);
    return text;
}

void UnheldSettings(Ev& e, std::vector<Unheld>& out) {
    struct Setting {
        const char* section;
        const char* key;
        double fallback;
        double (*rule)(double);
    };
    static constexpr Setting kSettings[] = {
        {"sound", "master_gain", 50, VolumeOf},
        {"sound", "vsync", 0, VsyncOf},
        {"sound", "windoww", 2, nullptr},
        {"sound", "language", 0, [](double v) { return std::fmin(LanguageOf(v), kLanguages); }},
        {"gamepad", "vibrate", 1, VibrateOf},
    };
    for (const Setting& s : kSettings) {
        const std::string* text = StoredText(s.section, s.key);
        if (text == nullptr) continue;
        const double read = ini_read_real_direct(s.section, s.key, s.fallback);
        if (s.rule != nullptr) {
            const double taken = s.rule(read);
            if (!HeldAsNumber(*text, taken)) out.push_back({s.key, *text, NumberText(taken)});
            continue;
        }
        // The window choice: any whole choice of the list is held; what the
        // screen makes of another depends on the display.
        if (Whole(read) && read >= 0 && read <= 5 && HeldAsNumber(*text, read)) continue;
        const double taken = WindowChoiceTaken(e, read);
        out.push_back({s.key, *text, NumberText(taken) + " (" + kWindowSizes[static_cast<int32_t>(taken)] + ")"});
    }
}

void TellUnheld(Ev& e, const std::vector<Unheld>& unheld) {
    if (unheld.empty()) return;
    std::string line = "The settings file config.ini in the save folder holds values no setting can take: ";
    for (size_t i = 0; i < unheld.size(); ++i) {
        if (i > 0) line += i + 1 == unheld.size() ? " and " : ", ";
        line += unheld[i].key + " " + Quoted(unheld[i].text) + (i == 0 ? " is taken as " : " as ") + unheld[i].taken;
    }
    game::scripts::DebugLine(e, Text((line + ".").c_str()));
}

void TellStrayLines(Ev& e) {
    const IniFile* ini = Ini_Current();
    if (ini == nullptr || ini->StrayLines().empty()) return;
    const std::vector<std::string>& lines = ini->StrayLines();
    const size_t shown = std::min(lines.size(), kShownStrayLines);
    std::string line = "The settings file config.ini in the save folder holds ";
    line += lines.size() == 1 ? std::string("a line") : std::to_string(lines.size()) + " lines";
    line += lines.size() == 1 ? " that is no setting: " : " that are no setting: ";
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) line += i + 1 == lines.size() ? " and " : ", ";
        line += Quoted(lines[i]);
    }
    if (shown < lines.size()) line += " and " + std::to_string(lines.size() - shown) + " more";
    game::scripts::DebugLine(e, Text((line + ".").c_str()));
}

} // namespace game::system::stored
