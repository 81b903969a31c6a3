// The INI built-ins: one INI file open at a time.
//
// What must stay true: opening another INI (or closing) first writes the
// open one when it is dirty and named; a write that fails is told in one
// console line naming the file and the reason, and the game plays on.
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_FileInternal.h"

#include "engine/Code/Code_Error.h"
#include "engine/Support/IniFile.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>

namespace {

std::unique_ptr<IniFile> g_Ini;

// Serialises (writing when dirty and named) and frees the open INI.
std::string CloseOpenIni() {
    if (!g_Ini) return "";
    // A write that fails is told on the console by the file layer; the
    // settings stay held for the rest of the run (see IniFile.h).
    std::string text = g_Ini->Serialise();
    g_Ini.reset();
    return text;
}

bool NoneOpen(const char* message) {
    if (g_Ini) return false;
    Error_Report(message, false);
    return true;
}

constexpr const char* kReadError = "Trying to read from undefined INI file";
constexpr const char* kWriteError = "Trying to write to undefined INI file";
constexpr const char* kChangeError = "Trying to change undefined INI file";

// atof: the longest leading decimal number, with "." as the point.
double ToReal(const std::string& text) {
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

std::string FormatReal(double x) {
    char text[256];
    std::snprintf(text, sizeof text, "%f", x);
    return text;
}

} // namespace

IniFile* Ini_Current() {
    return g_Ini.get();
}

void Ini_CloseCurrent() {
    CloseOpenIni();
}

void ini_open_direct(const char* name) {
    if (name == nullptr || *name == '\0') return;
    CloseOpenIni();
    g_Ini = std::make_unique<IniFile>(name, true);
}

double ini_read_real_direct(const char* section, const char* key, double fallback) {
    if (NoneOpen(kReadError)) return fallback;
    const IniKey* k = g_Ini->FindKey(section, key);
    return k != nullptr ? ToReal(k->value) : fallback;
}

void ini_write_real_direct(const char* section, const char* key, double value) {
    if (NoneOpen(kWriteError)) return;
    g_Ini->Write(section, key, FormatReal(value).c_str());
}

KK_BUILTIN(F_ini_open) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    ini_open_direct(name);
}

KK_BUILTIN(F_ini_open_from_string) {
    BuiltinArgs<1> a(argc, args);
    const std::string text = argc > 0 ? TextArg(a, 0).c_str() : "";
    CloseOpenIni();
    g_Ini = std::make_unique<IniFile>(IniFile::FromText(text));
}

KK_BUILTIN(F_ini_close) {
    FileResult_Text(result, CloseOpenIni());
}

KK_BUILTIN(F_ini_read_string) {
    BuiltinArgs<3> a(argc, args);
    if (NoneOpen(kReadError)) return;
    TextArg section(a, 0), key(a, 1), fallback(a, 2);
    FileResult_Text(result, g_Ini->ReadString(section, key, fallback));
}

KK_BUILTIN(F_ini_read_real) {
    BuiltinArgs<3> a(argc, args);
    TextArg section(a, 0), key(a, 1);
    const double fallback = Arg_GetReal(a, 2);
    FileResult_Real(result, ini_read_real_direct(section, key, fallback));
}

KK_BUILTIN(F_ini_write_string) {
    BuiltinArgs<3> a(argc, args);
    if (NoneOpen(kWriteError)) return;
    TextArg section(a, 0), key(a, 1), value(a, 2);
    g_Ini->Write(section, key, value);
}

KK_BUILTIN(F_ini_write_real) {
    BuiltinArgs<3> a(argc, args);
    TextArg section(a, 0), key(a, 1);
    ini_write_real_direct(section, key, Arg_GetReal(a, 2));
}

KK_BUILTIN(F_ini_key_exists) {
    BuiltinArgs<2> a(argc, args);
    if (NoneOpen(kReadError)) return;
    TextArg section(a, 0), key(a, 1);
    FileResult_Real(result, g_Ini->FindKey(section, key) != nullptr ? 1 : 0);
}

KK_BUILTIN(F_ini_section_exists) {
    BuiltinArgs<1> a(argc, args);
    if (NoneOpen(kReadError)) return;
    TextArg section(a, 0);
    FileResult_Real(result, g_Ini->FindSection(section) != nullptr ? 1 : 0);
}

KK_BUILTIN(F_ini_key_delete) {
    BuiltinArgs<2> a(argc, args);
    if (NoneOpen(kChangeError)) return;
    TextArg section(a, 0), key(a, 1);
    g_Ini->DeleteKey(section, key);
}

KK_BUILTIN(F_ini_section_delete) {
    BuiltinArgs<1> a(argc, args);
    if (NoneOpen(kChangeError)) return;
    TextArg section(a, 0);
    g_Ini->DeleteSection(section);
}
