// INI files: a line-oriented parser over text read whole.
//
// Lines are "[section]", "key=value" or comments (';' or '#'). Blanks around
// names and values are dropped; a value in double quotes loses the quotes.
// Lines outside any section belong to the section "".
#include "Files/Support/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

// Carriage return counts as blank because Parse splits on '\n' alone, so lines ending in "\r\n"
// lose the '\r' here. A string of blanks gives "".
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

} // namespace

// Loaded() stays false for a null path, a failed open or a read error, and text read before the
// error is dropped unparsed. An empty file still counts as loaded.
IniFile::IniFile(const char* path, bool /*preload*/) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return;
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return;
    Parse(text);
    m_loaded = true;
}

IniFile IniFile::FromText(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    ini.m_loaded = true;
    return ini;
}

void IniFile::Parse(const std::string& text) {
    std::string section;
    size_t pos = 0;
    // A UTF-8 byte-order mark is not part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without ']' leaves the previous section in force, so the keys below it join
            // that section.
            if (close != std::string::npos) section = Trim(line.substr(1, close - 1));
            continue;
        }
        // The first '=' splits the line: "a=b=c" gives the name "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = Trim(line.substr(eq + 1));
        // The size test keeps a lone quote from serving as both ends. Blanks inside the quotes
        // survive, since trimming came before.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        m_keys.push_back({section, Trim(line.substr(0, eq)), value});
    }
}

// Parse keeps duplicates in text order, so the first one wins here. The pointer leads into m_keys
// and is good only while this object lives.
const IniKey* IniFile::FindKey(const char* section, const char* key) const {
    for (const IniKey& k : m_keys) {
        if (strcasecmp(k.section.c_str(), section) == 0 && strcasecmp(k.name.c_str(), key) == 0) return &k;
    }
    return nullptr;
}

bool IniFile::GetInt(const char* section, const char* key, int& value) const {
    const IniKey* k = FindKey(section, key);
    if (!k) return false;
    const char* text = k->value.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // a good number.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    // Where long has 64 bits, 3000000000 converts without ERANGE, so the range of int is tested as
    // well; the result is 2147483647.
    if (errno == ERANGE || v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    value = static_cast<int>(v);
    return true;
}
