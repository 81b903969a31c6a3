// INI files: the parser, lookups, edits and the text form.
//
// The grammar: everything before the first "[" is skipped; "[" starts a
// section name that runs to the next "]" (line ends included); a key runs to
// the next "=" and loses trailing blanks and comment characters; a value that
// starts on the key's line is either quoted (to the same quote or the line's
// end, kept exactly) or runs to a line end or a comment character and loses
// trailing blanks. "#" and ";" start comments to the end of their line.
#include "engine/Support/IniFile.h"

#include "engine/Base/Console.h"
#include "engine/Support/LoadSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

namespace {

bool IsSpaceOrComment(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '#' || c == ';';
}

const char* Text(const char* s) {
    return s != nullptr ? s : "";
}

} // namespace

namespace {

// The named INIs of this run held in memory in place of their files: one
// whose file in the save folder could not be read (it is never written over
// this run, so nothing the player had is lost), one whose last write failed
// (the next write tries the disk again), and one whose file holds no INI
// line at all (random bytes, another kind of file), which the first write
// keeps beside it before it writes the run's own. Opening one again gives
// what the run last stored, so the settings of the run hold all through it.
struct HeldIni {
    std::string text;
    bool unreadable = false;
    bool keepAside = false;
};
std::mutex g_heldLock;
std::map<std::string, HeldIni> g_held;

// One line of text an INI holds: a "[section]", a "key=value" or a comment
// (";" or "#" first), with no control character but the tab. Bytes above
// 0x7F are text whatever their encoding: a file of comments, or one written
// in an 8-bit code page, is an INI, not one to keep aside.
bool IsIniLine(const std::string& line) {
    size_t from = 0, to = line.size();
    while (from < to && (line[from] == ' ' || line[from] == '\t'))
        ++from;
    while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t'))
        --to;
    if (from == to) return false;
    for (size_t i = from; i < to; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    }
    if (line[from] == ';' || line[from] == '#') return true;
    if (line[from] == '[') return line[to - 1] == ']';
    const size_t equals = line.find('=', from);
    return equals != std::string::npos && equals > from && equals < to;
}

// A line that is no setting: text that is neither a comment nor a
// section and holds no "=".
bool IsStrayLine(const std::string& line) {
    const size_t from = line.find_first_not_of(" \t");
    if (from == std::string::npos) return false;
    const char first = line[from];
    return first != '[' && first != ';' && first != '#' && line.find('=') == std::string::npos;
}

// Whether a text that is not blank holds not one INI line.
bool HoldsNoIniLine(const std::string& text) {
    bool blank = true;
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (IsIniLine(line)) return false;
        if (line.find_first_not_of(" \t") != std::string::npos) blank = false;
        start = end + 1;
    }
    return !blank;
}

} // namespace

void IniFile_ForgetHeld() {
    std::lock_guard<std::mutex> hold(g_heldLock);
    g_held.clear();
}

IniFile::IniFile(const char* name, bool /*preload*/) : m_name(Text(name)) {
    m_loaded = true;
    std::string text;
    {
        std::lock_guard<std::mutex> hold(g_heldLock);
        const auto held = g_held.find(m_name);
        if (held != g_held.end()) {
            Parse(held->second.text);
            return;
        }
    }
    std::string why;
    if (LoadSave_ReadSaveFile(name, text)) {
        if (HoldsNoIniLine(text)) {
            std::lock_guard<std::mutex> hold(g_heldLock);
            g_held[m_name] = HeldIni{"", false, true};
            return;
        }
        Parse(text);
        return;
    }
    const bool unreadable = LoadSave_SaveFileUnreadable(name, why);
    const bool shipped = LoadSave_ReadBundleFile(name, text);
    if (shipped) Parse(text);
    if (!unreadable) return;
    // What stands in the save folder is never written over this run; the
    // game folder's copy, when there is one, gives the settings meanwhile.
    std::string path;
    LoadSave_SavePath(path, name);
    g_ReleaseConsole->Output("The settings file '%s' cannot be read (%s): this run uses the %s settings and "
                             "leaves the file as it is.\n",
                             path.c_str(), why.c_str(), shipped ? "game's own" : "default");
    std::lock_guard<std::mutex> hold(g_heldLock);
    g_held[m_name] = HeldIni{shipped ? text : std::string(), true};
}

IniFile IniFile::FromText(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    ini.m_loaded = true;
    return ini;
}

IniFile IniFile::FromPath(const char* path) {
    IniFile ini;
    std::string text;
    if (!LoadSave_ReadFileUTF8(path, text)) return ini;
    ini.Parse(text);
    ini.m_loaded = true;
    return ini;
}

void IniFile::SkipSpaceAndComments(const std::string& text, size_t& pos) {
    const size_t size = text.size();
    while (pos < size && IsSpaceOrComment(text[pos])) {
        const char c = text[pos];
        if (c == '#' || c == ';') {
            while (pos < size && text[pos] != '\r' && text[pos] != '\n')
                ++pos;
            const size_t lineEnd = pos;
            if (pos < size && text[pos] == '\r') ++pos;
            if (pos < size && text[pos] == '\n') ++pos;
            if (pos != lineEnd) ++m_lines;
            continue;
        }
        if (c == '\n') ++m_lines;
        ++pos;
    }
}

bool IniFile::ParseSection(const std::string& text, size_t& pos) {
    SkipSpaceAndComments(text, pos);
    const size_t open = text.find('[', pos);
    if (open == std::string::npos) {
        pos = text.size();
        return false;
    }
    const size_t close = text.find(']', open + 1);
    if (close == std::string::npos) {
        pos = text.size();
        return false;
    }
    m_sections.push_back(IniSection{text.substr(open + 1, close - open - 1), {}});
    pos = close + 1;
    return true;
}

bool IniFile::ParseKey(const std::string& text, size_t& pos, IniKey& key) {
    const size_t size = text.size();
    SkipSpaceAndComments(text, pos);
    if (pos >= size || text[pos] == '[') return false;
    const size_t equals = text.find('=', pos);
    if (equals == std::string::npos) {
        pos = size;
        return false;
    }
    size_t end = equals;
    while (end > pos && IsSpaceOrComment(text[end - 1]))
        --end;
    key.name = text.substr(pos, end - pos);
    pos = equals + 1;
    const int linesBefore = m_lines;
    SkipSpaceAndComments(text, pos);
    // A value on a later line (or a comment in its place) leaves the key out.
    if (m_lines != linesBefore) return false;
    key.value.clear();
    if (pos >= size) return true;
    const char quote = text[pos];
    if (quote == '"' || quote == '\'') {
        size_t stop = pos + 1;
        while (stop < size && text[stop] != quote && text[stop] != '\r' && text[stop] != '\n')
            ++stop;
        key.value = text.substr(pos + 1, stop - pos - 1);
        pos = stop;
        if (pos < size && text[pos] == quote) {
            while (pos < size && text[pos] != '\r' && text[pos] != '\n')
                ++pos;
        }
        return true;
    }
    size_t stop = pos;
    while (stop < size && text[stop] != '\r' && text[stop] != '\n' && text[stop] != '#' && text[stop] != ';')
        ++stop;
    size_t last = stop;
    while (last > pos && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    key.value = text.substr(pos, last - pos);
    pos = stop;
    return true;
}

void IniFile::Parse(const std::string& text) {
    size_t pos = text.size() > 2 && text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    m_lines = 0;
    m_strayLines.clear();
    for (size_t start = pos; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (IsStrayLine(line)) m_strayLines.push_back(std::move(line));
        start = end + 1;
    }
    if (!ParseSection(text, pos)) return;
    while (pos < text.size()) {
        IniKey key;
        if (ParseKey(text, pos, key)) {
            m_sections.back().keys.push_back(std::move(key));
        } else if (pos < text.size() && text[pos] == '[') {
            if (!ParseSection(text, pos)) return;
        }
    }
}

const IniSection* IniFile::FindSection(const char* section) const {
    const char* name = Text(section);
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

IniSection* IniFile::FindSectionMutable(const char* section) {
    return const_cast<IniSection*>(FindSection(section));
}

const IniKey* IniFile::FindKey(const char* section, const char* key) const {
    const IniSection* s = FindSection(section);
    if (s == nullptr) return nullptr;
    const char* name = Text(key);
    for (auto it = s->keys.rbegin(); it != s->keys.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::string IniFile::ReadString(const char* section, const char* key, const char* fallback) const {
    const IniKey* k = FindKey(section, key);
    return k != nullptr ? k->value : std::string(Text(fallback));
}

int IniFile::ReadInt(const char* section, const char* key, int fallback) const {
    const IniKey* k = FindKey(section, key);
    if (k == nullptr) return fallback;
    // atoi's result, without its undefined behaviour on overflow.
    const long v = std::strtol(k->value.c_str(), nullptr, 10);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

bool IniFile::GetInt(const char* section, const char* key, int& value) const {
    const IniKey* k = FindKey(section, key);
    if (k == nullptr) return false;
    const char* text = k->value.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    if (errno == ERANGE || v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    value = static_cast<int>(v);
    return true;
}

bool IniFile::Write(const char* section, const char* key, const char* value) {
    m_dirty = true;
    if (std::strcmp(Text(section), "SYSTEM_COMMAND") == 0) {
        if (std::strcmp(Text(key), "INI_FILE_FLUSH") != 0 || std::strcmp(Text(value), "NOW") != 0) return true;
        bool written = true;
        Serialise(&written);
        return written;
    }
    IniKey* k = const_cast<IniKey*>(FindKey(section, key));
    if (k == nullptr) {
        IniSection* s = FindSectionMutable(section);
        if (s == nullptr) {
            m_sections.push_back(IniSection{Text(section), {}});
            s = &m_sections.back();
        }
        s->keys.push_back(IniKey{Text(key), {}});
        k = &s->keys.back();
    }
    k->value = Text(value);
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    IniSection* s = FindSectionMutable(section);
    if (s == nullptr) return false;
    const char* name = Text(key);
    for (auto it = s->keys.rbegin(); it != s->keys.rend(); ++it) {
        if (it->name == name) {
            s->keys.erase(std::next(it).base());
            m_dirty = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* section) {
    const char* name = Text(section);
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (it->name == name) {
            m_sections.erase(std::next(it).base());
            m_dirty = true;
            return true;
        }
    }
    return false;
}

std::string IniFile::Serialise(bool* written) {
    size_t length = 0;
    for (const IniSection& s : m_sections) {
        length += s.name.size() + 4;
        for (const IniKey& k : s.keys)
            length += k.name.size() + k.value.size() + 5;
    }
    std::string text;
    text.reserve(length);
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        text += "[" + s->name + "]\r\n";
        for (auto k = s->keys.rbegin(); k != s->keys.rend(); ++k)
            text += k->name + "=\"" + k->value + "\"\r\n";
    }
    bool ok = true;
    if (m_dirty && !m_name.empty()) {
        std::lock_guard<std::mutex> hold(g_heldLock);
        const auto held = g_held.find(m_name);
        if (held != g_held.end() && held->second.keepAside && !KeepAside()) {
            held->second = HeldIni{"", true, false};
        }
        if (held != g_held.end() && held->second.unreadable) {
            held->second.text = text;
            m_dirty = false;
        } else {
            ok = LoadSave_WriteSaveFile(m_name.c_str(), text.data(), text.size());
            // A failed write keeps the changes pending, so the next flush
            // retries, and held for the rest of the run.
            if (ok) {
                m_dirty = false;
                if (held != g_held.end()) g_held.erase(held);
            } else {
                g_held[m_name] = HeldIni{text, false};
            }
        }
    }
    if (written != nullptr) *written = ok;
    return text;
}

// Under g_heldLock. The file stands aside before the first write over it;
// false when it could not be moved (it is then never written over).
bool IniFile::KeepAside() const {
    std::string path, kept, why;
    LoadSave_SavePath(path, m_name.c_str());
    if (!LoadSave_SaveFileExists(m_name.c_str())) return true;
    if (LoadSave_KeepSaveFileAside(m_name.c_str(), "unreadable", kept, why)) {
        g_ReleaseConsole->Output("The settings file '%s' holds no settings the game can read: it is kept as '%s', "
                                 "and the game writes its own in its place.\n",
                                 path.c_str(), kept.c_str());
        return true;
    }
    g_ReleaseConsole->Output("The settings file '%s' holds no settings the game can read and cannot be kept aside "
                             "(%s): this run uses the default settings and leaves the file as it is.\n",
                             path.c_str(), why.c_str());
    return false;
}
