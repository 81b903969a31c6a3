// Escaping and cutting of text read from files (see ShownText.h).
#include "engine/Base/ShownText.h"

#include <cstdint>
#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
}

// The length of the UTF-8 character at text[at], or 0 when the bytes there
// are not one (a stray continuation byte, a cut sequence, an overlong or
// surrogate form).
size_t CharacterLength(std::string_view text, size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    const size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0) return 0;
    uint32_t value = c & (0x7Fu >> n);
    if (at + n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        const unsigned char k = static_cast<unsigned char>(text[at + i]);
        if ((k & 0xC0) != 0x80) return 0;
        value = (value << 6) | (k & 0x3F);
    }
    const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    // The C1 controls are controls too, however they are encoded.
    if (value >= 0x80 && value <= 0x9F) return 0;
    return n;
}

// Appends text up to `limit` characters (0: no limit), escaped; answers
// whether the whole text went in.
bool AppendShown(std::string& out, std::string_view text, size_t limit, bool keepLineFeeds) {
    size_t characters = 0;
    for (size_t at = 0; at < text.size();) {
        if (limit != 0 && characters == limit) return false;
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t n = CharacterLength(text, at);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            if (c == '\n' && keepLineFeeds)
                out += '\n';
            else
                AppendEscaped(out, c);
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
        ++characters;
    }
    return true;
}

} // namespace

std::string ShownName(std::string_view name) {
    std::string out;
    if (!AppendShown(out, name, kShownNameCharacters, false)) {
        char length[32];
        std::snprintf(length, sizeof length, "... (%zu bytes)", name.size());
        out += length;
    }
    return out;
}

std::string ShownName(const char* name) {
    return ShownName(name != nullptr ? std::string_view(name) : std::string_view());
}

std::string ShownWholeName(std::string_view name) {
    std::string out;
    AppendShown(out, name, 0, false);
    return out;
}

std::string ShownWholeName(const char* name) {
    return ShownWholeName(name != nullptr ? std::string_view(name) : std::string_view());
}

std::string ShownText(std::string_view text) {
    std::string out;
    AppendShown(out, text, 0, true);
    return out;
}
