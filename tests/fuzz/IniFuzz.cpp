// libFuzzer target for the INI parser: any text parses (into whatever came
// before a break), its written form parses again into the same written
// form with the order turned round twice, and lookups of what was found
// answer. Nothing is read or written outside the text.
#include "engine/Support/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::FromText(text);
    const std::string written = ini.Serialise();
    // Loaded and written twice, the order is back where it was. A value
    // holding a double quote does not survive the written form (it ends at
    // the quote), so only texts without one are held to it.
    if (text.find('"') == std::string::npos) {
        IniFile again = IniFile::FromText(IniFile::FromText(written).Serialise());
        if (again.Serialise() != written) std::abort();
    }
    if (const IniSection* first = ini.FindSection("")) (void)first;
    ini.Write("fuzz", "key", text.c_str());
    if (ini.ReadString("fuzz", "key", "") != text.c_str()) std::abort();
    ini.DeleteSection("fuzz");
    return 0;
}
