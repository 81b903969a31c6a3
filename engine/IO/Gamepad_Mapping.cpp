// Mapping strings, their parser and printer, and the process-wide list.
#include "engine/IO/Gamepad_Mapping.h"

#include "engine/Base/Console.h"
#include "engine/Support/LoadSave.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Head of a singly linked list threaded through each mapping's next field; null means an empty
// list, and pushes go in front.
CGamepadMapping* g_Head = nullptr;

// Indexed by GamepadElement, so the order here must match that enum. Both the parser and ToString
// use these spellings.
const char* const kElementNames[GPE_COUNT] = {
    "a", "b", "x", "y", "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger", "guide", "start", "leftstick",
    "rightstick", "dpup", "dpdown", "dpleft", "dpright", "leftx", "lefty", "rightx", "righty", "back"};

int32_t PlatformOf(const std::string& text) {
    static const struct {
        const char* name;
        int32_t value;
    } kPlatforms[] = {{"windows", 0}, {"mac os x", 1}, {"android", 4}, {"linux", 6}};
    for (const auto& p : kPlatforms) {
        if (strcasecmp(text.c_str(), p.name) == 0) return p.value;
    }
    // An unknown word gives 0, the value Gamepad_CurrentPlatform returns, so such a mapping can
    // still be found.
    return 0;
}

const char* PlatformWord(int32_t platform) {
    switch (platform) {
    case 1: return "Mac OS X";
    case 4: return "android";
    case 6: return "linux";
    default: return "Windows";
    }
}

// The decimal number at the start of text, as the runtime's reader takes it
// (leading digits only, 0 when there are none; no overflow); end, when
// given, receives where the number's text stops.
int32_t LeadingInt(const char* text, const char** end = nullptr) {
    long long v = 0;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Once v reaches the 32-bit limit, digits are skipped but no longer added, so v cannot
        // overflow and end still lands after the whole number. "99999999999" stops growing at
        // 9999999999 and is then clamped to 2147483647.
        if (v < 0x7FFFFFFF) v = v * 10 + (*text - '0');
    }
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    if (end != nullptr) *end = text;
    return static_cast<int32_t>(negative ? -v : v);
}

// Reads a file whole through the file layer, as every read of the runner
// goes: the save folder first, then the game folder.
bool ReadMappingFile(const char* name, std::string& text) {
    if (name == nullptr || *name == '\0') return false;
    return LoadSave_ReadResourceFile(name, text);
}

} // namespace

const char* Gamepad_ElementName(int32_t element) {
    return element >= 0 && element < GPE_COUNT ? kElementNames[element] : "";
}

// An optional sign is taken first, then a letter picks the kind: "-a2" gives GPB_FLAG_MINUS,
// GPB_AXIS and index 2. An unknown letter leaves kind and index as they were, so a fresh binding
// stays unbound.
void GamepadBinding::Parse(const char* value) {
    const char* p = value;
    flags = 0;
    if (*p == '+' || *p == '-') flags = *p++ == '+' ? GPB_FLAG_PLUS : GPB_FLAG_MINUS;
    switch (*p) {
    case 'a':
        kind = GPB_AXIS;
        index = LeadingInt(p + 1);
        // Testing p[1] first keeps p[2] from reading past the terminator when the value is just
        // "a".
        if (p[1] != 0 && p[2] == '~') flags |= GPB_FLAG_INVERT;
        break;
    case 'b':
        kind = GPB_BUTTON;
        index = LeadingInt(p + 1);
        break;
    case 'h': {
        // The mask follows the hat number and one separator ("h0.4"): the
        // third character on for a one-digit hat, further on for a longer
        // number, whose own digits are no mask.
        kind = GPB_HAT;
        const char* after = nullptr;
        index = LeadingInt(p + 1, &after);
        // With "h0.4", after points at the dot and the mask is 4. With "h0" it points at the
        // terminator, so the mask is 0 and nothing beyond the end is read.
        hatMask = *after != 0 ? LeadingInt(after + 1) : 0;
        break;
    }
    default:
        g_ReleaseConsole->Output("Unable to parse gamepad mapping value - %s", value);
        break;
    }
}

// Starting from the current platform lets a string without a platform field match in
// Gamepad_FindMapping.
CGamepadMapping::CGamepadMapping(const char* g, const char* n)
    : guid(g), name(n), platform(Gamepad_CurrentPlatform()) {}

// Builds text that Gamepad_ParseMapping accepts, such as
// "GUID,name,platform:Windows,a:b0,dpup:h0.1,". Unbound elements are left out.
std::string CGamepadMapping::ToString() const {
    std::string s = guid + "," + name + ",platform:" + PlatformWord(platform) + ",";
    for (int32_t e = 0; e < GPE_COUNT; ++e) {
        const GamepadBinding& b = bindings[e];
        if (b.kind == GPB_UNBOUND) continue;
        s += kElementNames[e];
        s += ':';
        if (b.kind == GPB_AXIS) s += "a" + std::to_string(b.index);
        else if (b.kind == GPB_BUTTON) s += "b" + std::to_string(b.index);
        else s += "h" + std::to_string(b.index) + "." + std::to_string(b.hatMask);
        s += ',';
    }
    return s;
}

int32_t Gamepad_CurrentPlatform() {
    return 0;
}

CGamepadMapping* Gamepad_ParseMapping(const char* text) {
    if (!text) return nullptr;
    const std::string s = text;
    const size_t first = s.find(',');
    // A missing first comma is passed on as npos; adding 1 to it would wrap to 0 and search from
    // the start again.
    const size_t second = first == std::string::npos ? first : s.find(',', first + 1);
    if (second == std::string::npos) return nullptr;
    CGamepadMapping* m = new CGamepadMapping(s.substr(0, first).c_str(), s.substr(first + 1, second - first - 1).c_str());
    size_t pos = second + 1;
    // For "x,Pad,a:b0," pos starts at 6, then becomes 11, the text's size. The empty field found
    // there has no colon and ends the loop.
    while (pos <= s.size()) {
        size_t end = s.find(',', pos);
        if (end == std::string::npos) end = s.size();
        const std::string field = s.substr(pos, end - pos);
        const size_t colon = field.find(':');
        if (colon == std::string::npos) break;
        const std::string key = field.substr(0, colon), value = field.substr(colon + 1);
        // Must advance before the continue statements below, or a platform field or an empty value
        // would loop forever.
        pos = end + 1;
        if (strcasecmp(key.c_str(), "platform") == 0) {
            m->platform = PlatformOf(value);
            continue;
        }
        if (value.empty()) continue;
        // Unknown keys match nothing and are ignored. A repeated key is parsed into the same
        // binding again.
        for (int32_t e = 0; e < GPE_COUNT; ++e) {
            if (strcasecmp(key.c_str(), kElementNames[e]) == 0) {
                m->bindings[e].Parse(value.c_str());
                break;
            }
        }
    }
    return m;
}

// The mapping must not be in the list already: pushing the head again would make it its own
// successor, and walks of the list would not end.
void Gamepad_ListMapping(CGamepadMapping* mapping) {
    mapping->next = g_Head;
    mapping->listed = true;
    g_Head = mapping;
}

// The block needs no terminator, since length bounds the copy. Later lines are pushed in front of
// earlier ones, so the last duplicate of a GUID wins.
int32_t Gamepad_ParseMappingList(const char* block, int32_t length) {
    if (!block || length <= 0) return 0;
    const std::string text(block, static_cast<size_t>(length));
    int32_t count = 0;
    size_t pos = 0;
    bool firstLine = true;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string line = text.substr(pos, end - pos);
        // Skips a whole run of line breaks, so "\r\n" counts as one break and blank lines in
        // between vanish.
        pos = text.find_first_not_of("\r\n", end);
        if (pos == std::string::npos) pos = text.size();
        // Only a block that opens with a line break has an empty line.
        if (line.empty() && !firstLine) continue;
        firstLine = false;
        if (!line.empty() && line[0] == '#') continue;
        CGamepadMapping* m = Gamepad_ParseMapping(line.c_str());
        if (!m) {
            g_ReleaseConsole->Output("Unable to parse mapping string - %s\n", line.c_str());
            continue;
        }
        Gamepad_ListMapping(m);
        ++count;
    }
    return count;
}

std::string Gamepad_GuidText(const uint8_t guid[16]) {
    char text[33];
    // Each call writes two digits and a terminator that the next pair overwrites; the last one
    // lands at text[32], which is why the buffer holds 33.
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", guid[i]);
    return text;
}

// Walks from the head, so the first match is the newest. Case is ignored because a mapping's GUID
// is kept as typed, while the text built here is lower case.
CGamepadMapping* Gamepad_FindMapping(const uint8_t guid[16]) {
    const std::string text = Gamepad_GuidText(guid);
    for (CGamepadMapping* m = g_Head; m; m = m->next) {
        if (m->platform == Gamepad_CurrentPlatform() && strcasecmp(m->guid.c_str(), text.c_str()) == 0) return m;
    }
    return nullptr;
}

CGamepadMapping* Gamepad_MappingListHead() {
    return g_Head;
}

int32_t Gamepad_LoadMappingFile(const char* name) {
    std::string text;
    if (!ReadMappingFile(name, text)) return 0;
    return Gamepad_ParseMappingList(text.data(), static_cast<int32_t>(text.size()));
}

// The order sets precedence, as later pushes hide earlier ones: the variable beats the file, and
// the file beats the built-in database. The variable's text is parsed as one mapping and dropped
// without a message if that fails.
void Gamepad_LoadStartupMappings() {
    Gamepad_ParseMappingList(kGamepadMappingDatabase, static_cast<int32_t>(std::strlen(kGamepadMappingDatabase)));
    Gamepad_LoadMappingFile("gamecontrollerdb.txt");
    if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
        if (CGamepadMapping* m = Gamepad_ParseMapping(env)) Gamepad_ListMapping(m);
    }
}

void Gamepad_FreeMappingList() {
    while (g_Head) {
        // Taken before the delete, which destroys the next field. Pointers from
        // Gamepad_FindMapping are invalid after this call; the head ends null, so the list can be
        // filled again.
        CGamepadMapping* next = g_Head->next;
        delete g_Head;
        g_Head = next;
    }
}
