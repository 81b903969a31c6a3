// Base64 encoder and decoder.
//
// What must stay true: the decoder reads only up to the text's terminating
// zero and writes only inside the bound it is given.
#include "engine/Base/Base64.h"

#include <cstdint>
#include <cstring>

namespace {

// Converts bytes to Base64 text and back, keeping no state between calls. Encoding packs three
// bytes into a 24-bit group and emits four characters; it has no bound of its own, so the caller
// must size the buffer, which Base64_EncodedSize computes. Decoding gets six bits per character
// from SextetOf and stores bytes through BoundedWriter, which drops what does not fit.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

class BoundedWriter {
public:
    BoundedWriter(void* output, size_t limit) : m_out(static_cast<uint8_t*>(output)), m_limit(limit) {}
    void Put(uint8_t byte) {
        if (m_written < m_limit) m_out[m_written++] = byte;
    }
    size_t Written() const { return m_written; }

private:
    uint8_t* m_out;
    size_t m_limit;
    size_t m_written = 0;
};

} // namespace

size_t Base64_EncodedSize(size_t length) {
    // Dividing before multiplying rounds up to whole groups: 4 bytes give 6 / 3 * 4 + 1 = 9.
    return (length + 2) / 3 * 4 + 1;
}

void Base64_Encode(const void* data, size_t length, char* output) {
    const auto* in = static_cast<const uint8_t*>(data);
    char* out = output;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    size_t rest = length - i;
    if (rest > 0) {
        uint32_t group = uint32_t(in[i]) << 16;
        if (rest == 2) group |= uint32_t(in[i + 1]) << 8;
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

size_t Base64_Decode(const char* text, void* output, size_t size, bool terminate) {
    if (!text || !output) return 0;
    // Holds back one byte for the zero; a size of 0 stays 0 instead of wrapping to a huge limit.
    size_t limit = terminate ? (size > 0 ? size - 1 : 0) : size;
    BoundedWriter writer(output, limit);
    uint32_t group = 0;
    int count = 0;
    for (const char* p = text; *p; ++p) {
        int sextet = SextetOf(*p);
        if (sextet < 0) break; // also the first "="
        group = (group << 6) | uint32_t(sextet);
        if (++count == 4) {
            writer.Put(uint8_t(group >> 16));
            writer.Put(uint8_t(group >> 8));
            writer.Put(uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    // A single leftover character carries only 6 bits, less than a byte, and is dropped. Two or
    // three are shifted to their place in a full group: "QQ" gives 1040, shifted by 12 to 4259840,
    // whose top byte is 65.
    if (count >= 2) {
        group <<= 6 * (4 - count);
        writer.Put(uint8_t(group >> 16));
        if (count == 3) writer.Put(uint8_t(group >> 8));
    }
    if (terminate && writer.Written() < size) static_cast<uint8_t*>(output)[writer.Written()] = 0;
    return writer.Written();
}

size_t Base64_DecodedLength(const char* text) {
    if (!text) return 0;
    size_t length = std::strlen(text);
    if (length == 0) return 0;
    // Start of the last group, full or partial: length 8 gives 4, length 9 gives 8.
    size_t last = (length + 3) / 4 * 4 - 4;
    size_t result = last / 4 * 3;
    // A group's first character completes no byte, so counting starts at the second: "QQ==" gives
    // 1.
    for (size_t i = last + 1; i < last + 4 && i < length && SextetOf(text[i]) >= 0; ++i)
        ++result;
    return result;
}
