// INI files held in memory: a list of sections, each a list of key and value
// texts, parsed with the runner's own grammar and written back in one fixed
// form ("[name]" lines and name="value" lines, CR LF ends).
//
// Lists are kept newest first: parsing and writing both put a new section or
// key at the head, lookups take the first match from the head, and the text
// form walks from the head. A file loaded and saved again therefore comes
// out with its sections and keys reversed; that is the stored format's
// behaviour, kept as it is.
//
// What must stay true: parsing never reads past the text and a broken text
// gives whatever sections and keys came before the break, never a crash; a
// named INI reaches the disk only by a serialisation while dirty, written
// whole into the save folder; a failed write is answered false and the INI
// stays dirty. A named INI whose write failed, or whose file in the save
// folder stands there but cannot be read (told once, in one console line),
// is held in memory for the rest of the run: opening it again gives what
// the run stored last, and a file that could not be read is never written
// over (the game folder's copy gives the settings meanwhile). A file in the
// save folder that holds no INI line at all (not blank, yet no "[section]",
// "key=value" or comment line of text in it) reads as an empty INI, and its
// first write keeps it beside it first, told in one line; one that cannot
// be kept aside is held as one that cannot be read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct IniKey {
    std::string name;
    std::string value;
};

struct IniSection {
    std::string name;
    std::vector<IniKey> keys; // oldest first: the list's head is the back
};

// Forgets the INIs held in memory (a new start of the runner).
void IniFile_ForgetHeld();

class IniFile {
public:
    // Reads the named file through the save-location rules (the save folder
    // first, else the game folder) and parses it; a missing file gives an
    // empty INI. `preload` is accepted and changes nothing.
    IniFile(const char* name, bool preload);
    // A nameless INI parsed from a copy of the text; never written.
    static IniFile FromText(const std::string& text);
    // The runner's own files ("options.ini"): read from the path as it
    // stands, never written.
    static IniFile FromPath(const char* path);

    bool Loaded() const { return m_loaded; }
    const std::string& Name() const { return m_name; }
    bool Dirty() const { return m_dirty; }

    // Names compare exactly; the first match from the head wins.
    const IniSection* FindSection(const char* section) const;
    const IniKey* FindKey(const char* section, const char* key) const;
    std::string ReadString(const char* section, const char* key, const char* fallback) const;
    int ReadInt(const char* section, const char* key, int fallback) const;
    // The key's value as a decimal integer; false (value untouched) when the
    // key is missing or does not start with a number.
    bool GetInt(const char* section, const char* key, int& value) const;

    // Section "SYSTEM_COMMAND", key "INI_FILE_FLUSH", value "NOW" writes the
    // file at once (answering whether that write worked) and stores nothing.
    bool Write(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    // The lines of the text it was read from that are no setting, in file
    // order: not blank, no comment, no section ("[" first) and no "=" in
    // them. The grammar passes over such a line, or reads it into the name
    // of the key on the line after it.
    const std::vector<std::string>& StrayLines() const { return m_strayLines; }

    // The text form; when dirty and named it is also written into the save
    // folder (`written` tells whether that happened and worked; true when
    // there was nothing to write).
    std::string Serialise(bool* written = nullptr);

private:
    IniFile() = default;
    void Parse(const std::string& text);
    bool ParseSection(const std::string& text, size_t& pos);
    bool ParseKey(const std::string& text, size_t& pos, IniKey& key);
    void SkipSpaceAndComments(const std::string& text, size_t& pos);
    IniSection* FindSectionMutable(const char* section);
    bool KeepAside() const;

    std::string m_name;
    std::vector<IniSection> m_sections; // oldest first: the list's head is the back
    std::vector<std::string> m_strayLines;
    int m_lines = 0;
    bool m_dirty = false;
    bool m_loaded = false;
};
