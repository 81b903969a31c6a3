// INI files: sections of "key=value" lines, read whole and parsed once.
//
// This is the least the runner's start-up needs ("options.ini"); the file
// and INI built-ins extend it. What must stay true: a broken or missing file
// gives an empty table, never a partial one that points into freed text.
#pragma once

#include <string>
#include <vector>

struct IniKey {
    std::string section;
    std::string name;
    std::string value;
};

class IniFile {
public:
    // Reads and parses the file; `preload` is accepted for the callers that
    // pass it and changes nothing (the file is always read whole).
    IniFile(const char* path, bool preload);
    // Parses text already in memory.
    static IniFile FromText(const std::string& text);

    bool Loaded() const { return m_loaded; }
    // Section and key names compare without regard to ASCII case, as the
    // system's own INI reader does. Null when absent.
    const IniKey* FindKey(const char* section, const char* key) const;
    // The key's value as a decimal integer; false (value untouched) when the
    // key is missing or does not start with a number.
    bool GetInt(const char* section, const char* key, int& value) const;

private:
    IniFile() = default;
    void Parse(const std::string& text);

    std::vector<IniKey> m_keys;
    bool m_loaded = false;
};
