// The machine-bound map text (see Support_DS_MapSecure.h): the machine
// header, SHA-1 behind it, and the JSON form of a map with its nested lists
// and maps.
#include "engine/Support/Support_DS_MapSecure.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/Base/Base64.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

namespace {

// --- SHA-1 (FIPS 180-4) -----------------------------------------------------

uint32_t Sha1Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

void Sha1Block(uint32_t h[5], const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = Sha1Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = Sha1Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Sha1Rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

// --- the machine header -------------------------------------------------------

bool g_overridden = false;
std::string g_override;

// The recipe's two one-byte constants, chosen by whether the position is
// odd. They only have to stay the same from one run to the next.
constexpr uint8_t kOddKey = 0x5A;
constexpr uint8_t kEvenKey = 0xC3;

std::string ReadIdentifierFile(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Hex of a digest's five 32-bit words, "%08x" each.
std::string DigestWords(const std::string& text) {
    uint8_t digest[20];
    DsSecure_Sha1(text.c_str(), text.size() + 1, digest); // with its zero byte
    std::string hex;
    for (int w = 0; w < 5; ++w) {
        char group[9];
        const uint32_t word = static_cast<uint32_t>(digest[4 * w]) << 24 | static_cast<uint32_t>(digest[4 * w + 1]) << 16 |
                              static_cast<uint32_t>(digest[4 * w + 2]) << 8 | digest[4 * w + 3];
        std::snprintf(group, sizeof group, "%08x", word);
        hex += group;
    }
    return hex;
}

// --- JSON ---------------------------------------------------------------------

// Nesting deeper than this is refused on reading and written as null: marks
// may form a cycle, and a hostile text must not exhaust the stack.
constexpr int kMaxJsonDepth = 256;

void AppendEscaped(std::string& out, const char* text) {
    out += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        switch (*p) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (*p < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", *p);
                out += code;
            } else {
                out += static_cast<char>(*p);
            }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char text[40];
    if (x == std::floor(x) && std::fabs(x) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", x);
    else
        std::snprintf(text, sizeof text, "%.17g", x);
    out += text;
}

void AppendMap(std::string& out, const CDS_Map* map, int depth);
void AppendList(std::string& out, const CDS_List* list, int depth);

void AppendValue(std::string& out, const ScriptValue& v, int depth) {
    int32_t index = 0;
    if ((v.kind & DS_MARK_MAP) != 0 && DS_MarkedIndex(v, &index)) {
        AppendMap(out, DS_Maps().Get(index), depth + 1);
        return;
    }
    if ((v.kind & DS_MARK_LIST) != 0 && DS_MarkedIndex(v, &index)) {
        AppendList(out, DS_Lists().Get(index), depth + 1);
        return;
    }
    switch (v.kind & KIND_MASK) {
    case VALUE_REAL:
        AppendNumber(out, v.real);
        break;
    case VALUE_INT32:
        AppendNumber(out, v.i32);
        break;
    case VALUE_INT64:
        AppendNumber(out, static_cast<double>(v.i64));
        break;
    case VALUE_BOOL:
        out += v.real > 0.5 ? "true" : "false";
        break;
    case VALUE_STRING:
        AppendEscaped(out, v.str != nullptr && v.str->text != nullptr ? v.str->text : "");
        break;
    default:
        out += "null";
        break;
    }
}

void AppendKey(std::string& out, const ScriptValue& key) {
    if ((key.kind & KIND_MASK) == VALUE_STRING) {
        AppendEscaped(out, key.str != nullptr && key.str->text != nullptr ? key.str->text : "");
        return;
    }
    std::string number;
    AppendValue(number, key, kMaxJsonDepth);
    if (!number.empty() && number[0] == '"') {
        out += number;
        return;
    }
    AppendEscaped(out, number.c_str());
}

void AppendMap(std::string& out, const CDS_Map* map, int depth) {
    if (map == nullptr || depth > kMaxJsonDepth) {
        out += map == nullptr ? "{ }" : "null";
        return;
    }
    out += "{ ";
    bool first = true;
    map->ForEach([&](const DsMapEntry& e) {
        if (!first) out += ", ";
        first = false;
        AppendKey(out, e.key);
        out += ": ";
        AppendValue(out, e.value, depth);
    });
    out += " }";
}

void AppendList(std::string& out, const CDS_List* list, int depth) {
    if (list == nullptr || depth > kMaxJsonDepth) {
        out += list == nullptr ? "[ ]" : "null";
        return;
    }
    out += "[ ";
    for (int32_t i = 0; i < list->Size(); ++i) {
        if (i > 0) out += ", ";
        AppendValue(out, *list->GetValue(i), depth);
    }
    out += " ]";
}

// A recursive-descent reader that builds maps and lists as it goes. Every
// structure it makes is owned by its container through a mark, so dropping
// the outermost map drops everything after a failure.
class JsonReader {
public:
    explicit JsonReader(const char* text) : m_p(text) {}

    int32_t ReadTopMap() {
        Skip();
        if (*m_p != '{') return -1;
        ScriptValue top;
        if (!ReadValue(&top, 0)) {
            Drop(top);
            return -1;
        }
        Skip();
        if (*m_p != '\0') {
            Drop(top);
            return -1;
        }
        int32_t index = -1;
        DS_MarkedIndex(top, &index);
        return index;
    }

private:
    static void Drop(const ScriptValue& v) {
        if ((v.kind & DS_MARKS) != 0) DS_DestroyMarked(v);
    }

    void Skip() {
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')
            ++m_p;
    }

    bool Literal(const char* word) {
        const size_t n = std::strlen(word);
        if (std::strncmp(m_p, word, n) != 0) return false;
        m_p += n;
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    bool Hex4(uint32_t* out) {
        uint32_t c = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = *m_p++;
            c <<= 4;
            if (h >= '0' && h <= '9')
                c |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                c |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                c |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return false;
        }
        *out = c;
        return true;
    }

    bool ReadString(std::string* out) {
        if (*m_p != '"') return false;
        ++m_p;
        while (*m_p != '"') {
            const char c = *m_p++;
            if (c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                *out += c;
                continue;
            }
            const char e = *m_p++;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                *out += e;
                break;
            case 'b':
                *out += '\b';
                break;
            case 'f':
                *out += '\f';
                break;
            case 'n':
                *out += '\n';
                break;
            case 'r':
                *out += '\r';
                break;
            case 't':
                *out += '\t';
                break;
            case 'u': {
                uint32_t code = 0;
                if (!Hex4(&code)) return false;
                if (code >= 0xD800 && code < 0xDC00 && m_p[0] == '\\' && m_p[1] == 'u') {
                    m_p += 2;
                    uint32_t low = 0;
                    if (!Hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(*out, code);
                break;
            }
            default:
                return false;
            }
        }
        ++m_p;
        return true;
    }

    bool ReadNumber(ScriptValue* out) {
        const char* start = m_p;
        if (*m_p == '-') ++m_p;
        if (!(*m_p >= '0' && *m_p <= '9')) return false;
        while ((*m_p >= '0' && *m_p <= '9') || *m_p == '.' || *m_p == 'e' || *m_p == 'E' || *m_p == '+' ||
               *m_p == '-')
            ++m_p;
        const std::string text(start, m_p);
        char* end = nullptr;
        const double x = std::strtod(text.c_str(), &end);
        if (end == nullptr || *end != '\0') return false;
        ScriptValue_SetReal(out, x);
        return true;
    }

    bool ReadObject(ScriptValue* out, int depth) {
        ++m_p;
        const int32_t index = DsMap_CreateEmpty();
        ScriptValue_SetReal(out, index);
        out->kind = DS_MARK_MAP;
        CDS_Map* map = DS_Maps().Get(index);
        Skip();
        if (*m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            Skip();
            std::string key;
            if (!ReadString(&key)) return false;
            Skip();
            if (*m_p++ != ':') return false;
            ScriptValue value;
            const bool ok = ReadValue(&value, depth + 1);
            ScriptValue k;
            ScriptValue_SetString(&k, key.c_str());
            // Stored even when incomplete, so the map owns what was made.
            if (!map->Add(k, value)) Drop(value);
            if (!ok) return false;
            Skip();
            const char c = *m_p++;
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    bool ReadArray(ScriptValue* out, int depth) {
        ++m_p;
        const int32_t index = DsList_Create();
        ScriptValue_SetReal(out, index);
        out->kind = DS_MARK_LIST;
        CDS_List* list = DS_Lists().Get(index);
        Skip();
        if (*m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            ScriptValue value;
            const bool ok = ReadValue(&value, depth + 1);
            list->Add(value);
            if (!ok) return false;
            Skip();
            const char c = *m_p++;
            if (c == ']') return true;
            if (c != ',') return false;
        }
    }

    bool ReadValue(ScriptValue* out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        Skip();
        switch (*m_p) {
        case '{':
            return ReadObject(out, depth);
        case '[':
            return ReadArray(out, depth);
        case '"': {
            std::string text;
            if (!ReadString(&text)) return false;
            ScriptValue_SetString(out, text.c_str());
            return true;
        }
        case 't':
            ScriptValue_SetReal(out, 1.0);
            return Literal("true");
        case 'f':
            ScriptValue_SetReal(out, 0.0);
            return Literal("false");
        case 'n':
            ScriptValue_SetUndefined(out);
            return Literal("null");
        default:
            return ReadNumber(out);
        }
    }

    const char* m_p;
};

} // namespace

void DsSecure_Sha1(const void* data, size_t length, uint8_t digest[20]) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    for (; done + 64 <= length; done += 64)
        Sha1Block(h, bytes + done);
    uint8_t tail[128] = {};
    const size_t rest = length - done;
    if (rest > 0) std::memcpy(tail, bytes + done, rest);
    tail[rest] = 0x80;
    const size_t blocks = rest + 9 <= 64 ? 1 : 2;
    const uint64_t bits = static_cast<uint64_t>(length) * 8;
    for (int i = 0; i < 8; ++i)
        tail[blocks * 64 - 1 - static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    for (size_t b = 0; b < blocks; ++b)
        Sha1Block(h, tail + 64 * b);
    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = static_cast<uint8_t>(h[i] >> 24);
        digest[4 * i + 1] = static_cast<uint8_t>(h[i] >> 16);
        digest[4 * i + 2] = static_cast<uint8_t>(h[i] >> 8);
        digest[4 * i + 3] = static_cast<uint8_t>(h[i]);
    }
}

std::string DsMap_MachineIdentifier() {
    if (g_overridden) return g_override;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const std::string id = ReadIdentifierFile(path);
        if (!id.empty()) return id;
    }
    return "NOT SUPPORTED";
}

void DsMap_SetMachineIdentifierOverride(const char* identifier) {
    g_overridden = identifier != nullptr;
    g_override = identifier != nullptr ? identifier : "";
}

// The first character picks a position inside the identifier; the
// character there, combined with one of the two constants, gives three
// digits. Text A is the identifier with the digits inserted at that
// position, text B the digits alone.
std::string DsMap_MakeSecureHeader() {
    const std::string id = DsMap_MachineIdentifier();
    const size_t position = static_cast<unsigned char>(id[0]) % id.size();
    const uint8_t mixed = static_cast<uint8_t>(id[position]) ^ (position % 2 != 0 ? kOddKey : kEvenKey);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(mixed));
    const std::string a = id.substr(0, position) + digits + id.substr(position);
    const std::string hexA = DigestWords(a);
    const std::string hexB = DigestWords(digits);
    std::string header;
    for (int w = 0; w < 5; ++w) {
        header += hexA.substr(static_cast<size_t>(8 * w), 8);
        header += hexB.substr(static_cast<size_t>(8 * w), 8);
    }
    return header;
}

bool DsMap_CheckSecureHeader(const char* bytes, size_t length) {
    if (bytes == nullptr || length < static_cast<size_t>(kDsSecureHeaderLength)) return false;
    return DsMap_MakeSecureHeader().compare(0, kDsSecureHeaderLength, bytes, kDsSecureHeaderLength) == 0;
}

std::string DsMap_ToJson(int32_t map) {
    DsMutexGuard guard(DsMutex());
    std::string out;
    AppendMap(out, DS_Maps().Get(map), 0);
    return out;
}

int32_t DsMap_FromJson(const char* text) {
    DsMutexGuard guard(DsMutex());
    JsonReader reader(text);
    return reader.ReadTopMap();
}

std::string DsMap_MakeSecureText(int32_t map) {
    const std::string json = DsMap_ToJson(map);
    std::vector<char> base64(Base64_EncodedSize(json.size() + 1));
    Base64_Encode(json.c_str(), json.size() + 1, base64.data()); // with its zero byte
    return DsMap_MakeSecureHeader() + base64.data();
}

int32_t DsMap_ReadSecureBody(const char* base64) {
    std::vector<char> json(Base64_DecodedLength(base64) + 1, '\0');
    Base64_Decode(base64, json.data(), json.size(), true);
    return DsMap_FromJson(json.data());
}
